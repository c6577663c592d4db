/*
 * Implements the float edit and its up/down button. TTimerSpeedButton is one auto-repeating arrow
 * half. TUDButton stacks two halves, hands the focus to its focus control on a press and re-emits
 * their clicks as OnUpClick and OnDownClick, which the edit turns into Step. The edit keeps no
 * value apart from its text: reads parse the text through CurrentValue, and setters, steps and
 * limit changes show a value through ShowValue, which clamps and formats it. Keys, input-method
 * text, pastes, drops and middle-click pastes all pass the IsValidChar or AcceptsText filters, and
 * the settings move to and from the registry in Loaded and in the destructor.
 */
#include "components/QrmComCtrls.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>

#include "components/ExceptionHandler.h"
#include "components/ModalDialogs.h"
#include "components/QrmStepEdit.h"
#include "components/UserSettings.h"
#include "numeric/NumberText.h"

namespace orb {

namespace {

// The std::string is read as UTF-8.
QString Q(const std::string& S) { return QString::fromStdString(S); }

}  // namespace

// ---------------------------------------------------------------------------
// The up/down button.

TTimerSpeedButton::TTimerSpeedButton(Qt::ArrowType Arrow, QWidget* Parent)
    : QAbstractButton(Parent), arrow_(Arrow) {
  // A click on an arrow leaves the focus, and so the caret, in the edit.
  setFocusPolicy(Qt::NoFocus);
  // While the button is held, clicked fires again after InitRepeatPause (400 ms) and then every
  // RepeatPause (100 ms), so each repeat is one more step.
  setAutoRepeat(true);
  setAutoRepeatDelay(InitRepeatPause);
  setAutoRepeatInterval(RepeatPause);
}

void TTimerSpeedButton::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  QStyleOptionButton panel;
  panel.initFrom(this);
  panel.rect = rect();
  panel.state |= isDown() ? QStyle::State_Sunken : QStyle::State_Raised;
  style()->drawPrimitive(QStyle::PE_PanelButtonBevel, &panel, &painter, this);
  QStyleOption arrow;
  arrow.initFrom(this);
  // The arrow is inset 3 px left and right and 1 px top and bottom, and while pressed it moves one
  // pixel down and right so that it looks pushed in.
  arrow.rect = rect().adjusted(3, 1, -3, -1);
  if (isDown()) arrow.rect.translate(1, 1);
  style()->drawPrimitive(
      arrow_ == Qt::UpArrow ? QStyle::PE_IndicatorArrowUp : QStyle::PE_IndicatorArrowDown, &arrow,
      &painter, this);
}

TUDButton::TUDButton(QWidget* Parent)
    : QWidget(Parent),
      up_(new TTimerSpeedButton(Qt::UpArrow, this)),
      down_(new TTimerSpeedButton(Qt::DownArrow, this)) {
  setFocusPolicy(Qt::NoFocus);
  resize(DefaultWidth, DefaultHeight);
  // A disabled focus control, or a missing one, is left alone.
  const auto focus = [this] {
    if (focusControl_ != nullptr && focusControl_->isEnabled()) focusControl_->setFocus();
  };
  connect(up_, &QAbstractButton::pressed, this, focus);
  connect(down_, &QAbstractButton::pressed, this, focus);
  // Clicked, not pressed, drives the step; with auto-repeat it fires again at every repeat.
  connect(up_, &QAbstractButton::clicked, this, &TUDButton::OnUpClick);
  connect(down_, &QAbstractButton::clicked, this, &TUDButton::OnDownClick);
}

void TUDButton::resizeEvent(QResizeEvent*) {
  // With an odd height such as 17, the up half gets rows 0 to 7 and the down half gets the other 9
  // rows.
  const int half = height() / 2;
  up_->setGeometry(0, 0, width(), half);
  down_->setGeometry(0, half, width(), height() - half);
}

// ---------------------------------------------------------------------------
// The float edit.

TQrmFloatEdit::TQrmFloatEdit(QWidget* Parent) : QLineEdit(Parent), button_(new TUDButton(this)) {
  // Presses on the arrows move the focus to this edit.
  button_->SetFocusControl(this);
  connect(button_, &TUDButton::OnUpClick, this, Guarded([this] { UpClick(); }));
  connect(button_, &TUDButton::OnDownClick, this, Guarded([this] { DownClick(); }));
  // Text never runs under the button.
  setTextMargins(0, 0, TUDButton::DefaultWidth + 2, 0);
  // The minimum height depends on the fonts, so changeEvent recomputes it on a FontChange.
  UpdateMinimumHeight();
  resize(90, sizeHint().height());
  // With min and max both zero at this point, the first text shown is zero in the default formats.
  ShowValue(C_ZERO);
}

TQrmFloatEdit::~TQrmFloatEdit() {
  try {
    WriteToRegistry();
  } catch (...) {
    // Nothing may leave a destructor; a value that cannot be stored is not
    // remembered, as with a read-only settings file.
  }
}

std::string TQrmFloatEdit::Name() const { return objectName().toStdString(); }

void TQrmFloatEdit::SetName(const std::string& Value) { setObjectName(Q(Value)); }

std::string TQrmFloatEdit::Value() const { return text().toStdString(); }

void TQrmFloatEdit::SetValue(const std::string& Value) {
  if (Value.empty()) return;
  TCplx z = C_ZERO;
  try {
    StrToCplx(Value, z);
  } catch (const std::exception&) {
    return;
  }
  ShowValue(z);
}

TCplx TQrmFloatEdit::CurrentValue() const {
  const std::string t = Value();
  TCplx z = C_ZERO;
  if (t.empty()) return z;
  try {
    StrToCplx(t, z);
  } catch (const std::exception&) {
    z = C_ZERO;
  }
  return z;
}

double TQrmFloatEdit::Position() const { return CurrentValue().re; }

void TQrmFloatEdit::SetPosition(double Value) { ShowValue(TCplx{Value, 0.0}); }

std::int32_t TQrmFloatEdit::IntPosition() const { return Round(Position()); }

void TQrmFloatEdit::SetIntPosition(std::int32_t Value) { ShowValue(TCplx{double(Value), 0.0}); }

std::string TQrmFloatEdit::MinValue() const { return CplxToStr(min_); }

// There is no try here: a limit text that does not parse lets StrToCplx's exception out and leaves
// the limit unchanged.
void TQrmFloatEdit::SetLimit(TCplx& Limit, const std::string& Value) {
  TCplx z = C_ZERO;
  StrToCplx(Value, z);
  Limit = z;
  // Shows the value again so that it meets the new limit: with min 0 and the text 5,
  // SetMaxValue("3") shows 3.
  ShowValue(CurrentValue());
}

void TQrmFloatEdit::SetMinValue(const std::string& Value) { SetLimit(min_, Value); }

std::string TQrmFloatEdit::MaxValue() const { return CplxToStr(max_); }

void TQrmFloatEdit::SetMaxValue(const std::string& Value) { SetLimit(max_, Value); }

std::string TQrmFloatEdit::Increment() const { return CplxToStr(increment_); }

void TQrmFloatEdit::SetIncrement(const std::string& Value) {
  TCplx z = C_ZERO;
  try {
    StrToCplx(Value, z);
  } catch (const std::exception&) {
    z = C_ZERO;
  }
  // A parse failure arrives here as 0 and goes through the same zero-step handling as a typed 0.
  increment_ = StepIncrement(z, integerIncrement_);
}

void TQrmFloatEdit::SetIntegerIncrement(bool Value) {
  integerIncrement_ = Value;
  // Takes the stored step back through its text form, so StepIncrement sees it again under the new
  // switch.
  SetIncrement(Increment());
}

void TQrmFloatEdit::SetReFormat(const std::string& Value) {
  reFormat_ = Value;
  ShowValue(CurrentValue());
}

void TQrmFloatEdit::SetImFormat(const std::string& Value) {
  imFormat_ = Value;
  ShowValue(CurrentValue());
}

void TQrmFloatEdit::ShowValue(const TCplx& Z) {
  // While the display is locked, limit and format setters still store their values, but the text
  // stays; the next ShowValue after unlocking uses them.
  if (lockDisplay_) return;
  const TCplx shown = ClampCplx(Z, min_, max_);
  setText(Q(scientific_ ? CplxToStr(shown) : FormatCplx(shown, reFormat_, imFormat_)));
}

void TQrmFloatEdit::Step(double Sign) {
  if (isReadOnly()) {
    ModalDialogs().Beep();
    return;
  }
  // The step starts from the parsed text, so a value typed but not yet left counts: the text 1
  // with a step of 0.1 gives 1.1 before clamping and formatting, and the imaginary part moves by
  // the step's imaginary part.
  const TCplx z = CurrentValue();
  ShowValue(TCplx{z.re + Sign * increment_.re, z.im + Sign * increment_.im});
}

void TQrmFloatEdit::UpClick() { Step(1.0); }

void TQrmFloatEdit::DownClick() { Step(-1.0); }

void TQrmFloatEdit::ReadFromRegistry() {
  if (!storeInRegistry_ || registryPath_.empty()) return;
  const auto settings = OpenRegistryKey(registryPath_, Name());
  // Each default is the control's current setting, so a missing key leaves that setting as it is.
  const auto read = [&settings](const char* Key, const std::string& Default) {
    return settings->value(Key, Q(Default)).toString().toStdString();
  };
  // Value comes first and is first shown in the old formats; Scientific is set before the two
  // format setters, whose redisplay then shows the value in the new look.
  SetValue(read("Value", Value()));
  SetScientific(settings->value("Scientific", scientific_).toBool());
  SetReFormat(read("ReFormat", reFormat_));
  SetImFormat(read("ImFormat", imFormat_));
  SetIncrement(read("Increment", Increment()));
}

void TQrmFloatEdit::WriteToRegistry() {
  if (!storeInRegistry_ || registryPath_.empty()) return;
  const auto settings = OpenRegistryKey(registryPath_, Name());
  // The text is stored as shown, not reparsed.
  settings->setValue("Value", text());
  settings->setValue("Scientific", scientific_);
  settings->setValue("ReFormat", Q(reFormat_));
  settings->setValue("ImFormat", Q(imFormat_));
  settings->setValue("Increment", Q(Increment()));
  FlushRegistryKey(*settings);
}

void TQrmFloatEdit::Loaded() { ReadFromRegistry(); }

bool TQrmFloatEdit::IsValidChar(char32_t Key) const {
  return IsFloatEditChar(Key, DecimalSeparator());
}

void TQrmFloatEdit::OpenStepEditor() {
  if (stepEditorActive_) ERaise(Name() + ": Editor is already active!");
  // Owned by the control; it frees itself when it closes.
  auto* form = new TQrmStepEditForm(*this);
  // The flag is raised before ExecModal, so a further Ctrl + double-click while the dialog is open
  // raises instead of opening a second form.
  stepEditorActive_ = true;
  ModalDialogs().ExecModal(*form);
}

bool TQrmFloatEdit::AcceptsText(const QString& Text) const {
  // A paste needs both the permission (EditorEnabled and not ReadOnly) and a number text.
  return MayCutOrPaste() && IsNumberPasteText(Text.toStdU32String(), DecimalSeparator());
}

bool TQrmFloatEdit::RefusesTyped(const QString& Text) {
  // A single refused character refuses the whole text; an empty text, as from Shift or an arrow
  // key, is never refused.
  for (const char32_t c : Text.toStdU32String()) {
    if (!IsValidChar(c)) {
      ModalDialogs().Beep();
      return true;
    }
  }
  return false;
}

bool TQrmFloatEdit::AcceptsDrop(const QDropEvent& Event) const {
  return Event.mimeData()->hasText() && AcceptsText(Event.mimeData()->text());
}

void TQrmFloatEdit::PasteNumber() {
  const QString t = QGuiApplication::clipboard()->text();
  if (!AcceptsText(t)) {
    ModalDialogs().Beep();
    return;
  }
  // Trimming keeps surrounding blanks and line breaks from the clipboard out of the text; insert
  // replaces any selection.
  insert(t.trimmed());
}

QMenu* TQrmFloatEdit::CreateNumberContextMenu() {
  // The items of the standard edit menu, made here so that Cut and Paste
  // follow this control's rules.
  auto* menu = new QMenu(this);
  // The native shortcut follows the caption after a tab; UnknownKey gives no keys, so Delete shows
  // its caption alone. Slots are connected with the edit, the menu's parent, as context, so a
  // connection ends when the edit is destroyed.
  const auto item = [menu](const char* Name, const QString& Caption, QKeySequence::StandardKey Key,
                           bool Enabled, auto Slot) {
    const QString keys = QKeySequence(Key).toString(QKeySequence::NativeText);
    QAction* action = menu->addAction(keys.isEmpty() ? Caption : Caption + '\t' + keys);
    action->setObjectName(Name);
    action->setEnabled(Enabled);
    QObject::connect(action, &QAction::triggered, menu->parent(), Slot);
    return action;
  };
  const bool selected = hasSelectedText();
  // Cut and Copy are offered only in Normal echo mode.
  const bool normal = echoMode() == QLineEdit::Normal;
  const bool clipboardText = !QGuiApplication::clipboard()->text().isEmpty();
  item("edit-undo", tr("&Undo"), QKeySequence::Undo, !isReadOnly() && isUndoAvailable(),
       [this] { undo(); });
  item("edit-redo", tr("&Redo"), QKeySequence::Redo, !isReadOnly() && isRedoAvailable(),
       [this] { redo(); });
  menu->addSeparator();
  item("edit-cut", tr("Cu&t"), QKeySequence::Cut, selected && normal && MayCutOrPaste(),
       [this] { cut(); });
  item("edit-copy", tr("&Copy"), QKeySequence::Copy, selected && normal, [this] { copy(); });
  item("edit-paste", tr("&Paste"), QKeySequence::Paste, clipboardText && MayCutOrPaste(),
       [this] { PasteNumber(); });
  item("edit-delete", tr("Delete"), QKeySequence::UnknownKey, selected && !isReadOnly(),
       [this] { del(); });
  menu->addSeparator();
  item("select-all", tr("Select All"), QKeySequence::SelectAll, !text().isEmpty(),
       [this] { selectAll(); });
  return menu;
}

void TQrmFloatEdit::keyPressEvent(QKeyEvent* Event) {
  // The arrow keys step first and then still reach the base class.
  if (Event->key() == Qt::Key_Up || Event->key() == Qt::Key_Down) {
    if (Event->key() == Qt::Key_Up)
      UpClick();
    else
      DownClick();
    QLineEdit::keyPressEvent(Event);
    return;
  }
  // Paste goes through PasteNumber, so the base class's own paste, which skips the number test,
  // never runs.
  if (Event->matches(QKeySequence::Paste)) {
    PasteNumber();
    Event->accept();
    return;
  }
  if (Event->matches(QKeySequence::Cut)) {
    // The key is accepted even when cutting is not allowed, so the base class never cuts either.
    if (MayCutOrPaste()) cut();
    Event->accept();
    return;
  }
  // A refused character is swallowed, so that Enter never reaches a
  // dialog's default button either.
  if (RefusesTyped(Event->text())) {
    Event->accept();
    return;
  }
  QLineEdit::keyPressEvent(Event);
}

void TQrmFloatEdit::inputMethodEvent(QInputMethodEvent* Event) {
  // Committed input-method text passes the same character filter as typed keys.
  if (RefusesTyped(Event->commitString())) {
    Event->accept();
    return;
  }
  QLineEdit::inputMethodEvent(Event);
}

void TQrmFloatEdit::focusInEvent(QFocusEvent* Event) {
  // The mouse state is read before the base handler runs: focus taken by a left click keeps the
  // caret where the user clicked.
  const bool leftDown = (QGuiApplication::mouseButtons() & Qt::LeftButton) != 0;
  QLineEdit::focusInEvent(Event);
  if (autoSelect_ && !leftDown)
    selectAll();
  else if (!autoSelect_)
    deselect();
}

void TQrmFloatEdit::focusOutEvent(QFocusEvent* Event) {
  QLineEdit::focusOutEvent(Event);
  // A context menu of the control's own takes the focus only for a moment.
  if (Event->reason() == Qt::PopupFocusReason) return;
  // A value within the limits keeps the text as typed.
  const TCplx z = CurrentValue();
  // SetValue(Value()) parses the text again and shows it clamped: with min 0 and max 10, leaving
  // the text 12 shows 10.
  if (!SameCplx(ClampCplx(z, min_, max_), z)) SetValue(Value());
}

void TQrmFloatEdit::mousePressEvent(QMouseEvent* Event) {
  // Press and double-click record Ctrl and whether this is a double-click; the release then
  // decides whether the dialog opens.
  lastPressCtrl_ = (Event->modifiers() & Qt::ControlModifier) != 0;
  lastPressDouble_ = false;
  QLineEdit::mousePressEvent(Event);
}

void TQrmFloatEdit::mouseDoubleClickEvent(QMouseEvent* Event) {
  lastPressCtrl_ = (Event->modifiers() & Qt::ControlModifier) != 0;
  lastPressDouble_ = true;
  QLineEdit::mouseDoubleClickEvent(Event);
}

void TQrmFloatEdit::mouseReleaseEvent(QMouseEvent* Event) {
  if (Event->button() == Qt::LeftButton && lastPressCtrl_ && lastPressDouble_) {
    // Cleared so that the next plain release does not open the dialog again.
    lastPressDouble_ = false;
    Event->accept();
    try {
      OpenStepEditor();
    } catch (...) {
      // An exception from OpenStepEditor, such as a dialog that is already active, is handled here
      // and does not leave the event handler.
      HandleException();
    }
    return;
  }
  // The X11 selection paste, under the rules of every other paste.
  if (Event->button() == Qt::MiddleButton && QGuiApplication::clipboard()->supportsSelection()) {
    Event->accept();
    // On a read-only control a middle click is swallowed without a beep.
    if (isReadOnly()) return;
    const QString t = QGuiApplication::clipboard()->text(QClipboard::Selection);
    if (!AcceptsText(t)) {
      ModalDialogs().Beep();
      return;
    }
    // The paste goes in at the cursor and does not replace the current selection.
    deselect();
    insert(t.trimmed());
    return;
  }
  QLineEdit::mouseReleaseEvent(Event);
}

void TQrmFloatEdit::contextMenuEvent(QContextMenuEvent* Event) {
  QMenu* menu = CreateNumberContextMenu();
  // popup does not block, so the menu must outlive this call; it is deleted once it closes.
  menu->setAttribute(Qt::WA_DeleteOnClose);
  menu->popup(Event->globalPos());
}

void TQrmFloatEdit::dragEnterEvent(QDragEnterEvent* Event) {
  // Enter, move and drop each test the text again, so refused text is never dropped.
  if (AcceptsDrop(*Event))
    QLineEdit::dragEnterEvent(Event);
  else
    Event->ignore();
}

void TQrmFloatEdit::dragMoveEvent(QDragMoveEvent* Event) {
  if (AcceptsDrop(*Event))
    QLineEdit::dragMoveEvent(Event);
  else
    Event->ignore();
}

void TQrmFloatEdit::dropEvent(QDropEvent* Event) {
  if (AcceptsDrop(*Event))
    QLineEdit::dropEvent(Event);
  else
    Event->ignore();
}

void TQrmFloatEdit::resizeEvent(QResizeEvent* Event) {
  QLineEdit::resizeEvent(Event);
  PlaceButton();
}

void TQrmFloatEdit::changeEvent(QEvent* Event) {
  QLineEdit::changeEvent(Event);
  // A font change moves both the minimum height and the button; a style change, which may change
  // the frame width, moves only the button.
  if (Event->type() == QEvent::FontChange) UpdateMinimumHeight();
  if (Event->type() == QEvent::FontChange || Event->type() == QEvent::StyleChange) PlaceButton();
}

void TQrmFloatEdit::UpdateMinimumHeight() {
  // A window border of the host is one pixel.
  setMinimumHeight(FloatEditMinHeight(QFontMetrics(font()).height(),
                                      QFontMetrics(QApplication::font()).height(), 1));
}

void TQrmFloatEdit::PlaceButton() {
  int frame = 0;
  if (hasFrame()) {
    QStyleOptionFrame option;
    initStyleOption(&option);
    // The frame width comes from the style, so the button sits inside the frame.
    frame = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, this);
  }
  const TPixelRect r = SpinButtonRect(width(), height(), frame, TUDButton::DefaultWidth);
  button_->setGeometry(r.Left, r.Top, r.Width, r.Height);
}

QSize TQrmFloatEdit::sizeHint() const {
  // The width is a fixed 90; the height is never less than the minimum height.
  return QSize(90, std::max(minimumHeight(), QLineEdit::sizeHint().height()));
}

QSize TQrmFloatEdit::minimumSizeHint() const {
  // Leaves 20 px of text beside the button.
  return QSize(TUDButton::DefaultWidth + 20, minimumHeight());
}

}  // namespace orb
