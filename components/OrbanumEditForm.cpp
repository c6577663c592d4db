/*
 * A window for viewing and editing numbers. It holds a private working copy of a caller's matrix
 * or vector and shows it in a table through a grid model, with menu commands to load, save, copy,
 * paste, resize and transform the values. Every command goes through RunCommand, which turns a
 * std::exception into an error dialog and rebuilds the grid afterwards unless told not to. Grid
 * edits reach the working copy only through ReadBack, which the commands that read values call
 * first. A static registry of chart plug-in classes fills the Chart menu whenever the form is
 * shown by the program. ViewValues creates the form, fills it, applies SetUp and then shows it or
 * runs it modally; a modal, editable form copies the values back to the caller when it closes.
 */
#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QFileInfo>
#include <QHeaderView>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QScreen>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>
#include <optional>

#include "components/ModalDialogs.h"
#include "components/OrbanumEdit.h"
#include "components/SettingRules.h"
#include "components/StringGrid.h"
#include "components/UserSettings.h"
#include "components/ValueEditorRules.h"
#include "components/ValueGridModel.h"
#include "numeric/ByteStream.h"
#include "numeric/NumberText.h"
#include "numeric/Orbanum.h"

namespace orb {

namespace {

// The settings group of the form: the group in ReadSettings and WriteSettings, and the key prefix
// when SetUp reads FormStyle.
const char* const kSection = "OrbanumEditor";

// A function-local static, so registration works whatever order static initialisation runs in. An
// empty optional means nothing was ever registered, which differs from a list whose entries were
// all removed again.
std::optional<std::vector<TQrmEditTeeItemClass>>& ItemList() {
  static std::optional<std::vector<TQrmEditTeeItemClass>> list;
  return list;
}

// QFile::encodeName gives the name in the local 8-bit file-name encoding.
std::string FileNameOf(const QString& name) { return QFile::encodeName(name).toStdString(); }

QString Q(const std::string& s) { return QString::fromStdString(s); }

// A Length x 1 matrix of V's kind holding V.
void ColumnOf(const TVec& V, TQrm& Dst) {
  // Copies the doubles one after another. Dst must hold as many doubles as V for the same length
  // and kind.
  Dst.Size(V.Length(), 1, V.Complex());
  const std::span<const double> src = V.Doubles();
  std::copy(src.begin(), src.end(), Dst.Doubles().begin());
}

std::vector<std::string> ReadTextLines(const std::string& file) {
  TFileStream stream(file, fmOpenRead);
  const std::int64_t size = stream.Size();
  // A negative size is clamped to 0 before the cast, so it cannot wrap to a huge unsigned count.
  return TextToLines(stream.ReadChars(static_cast<std::size_t>(std::max<std::int64_t>(size, 0))));
}

QRect ScreenRect(const QWidget* w) {
  // Falls back to the primary screen before the widget is placed on a screen, and to a fixed
  // 1024x768 rectangle when there is no screen at all.
  const QScreen* screen = w->screen() ? w->screen() : QGuiApplication::primaryScreen();
  return screen ? screen->geometry() : QRect(0, 0, 1024, 768);
}

}  // namespace

// ------------------------------------------------------------------ plug-ins

TQrmEditTeeItem::TQrmEditTeeItem(TOrbanumEditForm& Form)
    : form_(Form), action_(new QAction(&Form)) {
  // The plug-in's Execute runs through RunCommand with rebuild false: an exception shows as an
  // error dialog, and the grid is not rebuilt.
  QObject::connect(action_, &QAction::triggered, &Form,
                   [this] { form_.RunCommand([this] { Execute(); }, false); });
}

// Deleting the action also removes it from the Chart menu, so clearing chartItems_ empties that
// menu.
TQrmEditTeeItem::~TQrmEditTeeItem() { delete action_; }

void RegisterEditTeeItem(TQrmEditTeeItemClass ItemClass) {
  if (!ItemList()) ItemList().emplace();
  // Duplicates are kept, so a class registered twice gives two menu items.
  ItemList()->push_back(ItemClass);
}

void UnRegisterEditTeeItem(TQrmEditTeeItemClass ItemClass) {
  if (!ItemList()) return;
  auto& list = *ItemList();
  // Only the first matching entry is removed.
  const auto it = std::find(list.begin(), list.end(), ItemClass);
  if (it != list.end()) list.erase(it);
}

const std::vector<TQrmEditTeeItemClass>* EditTeeItems() {
  return ItemList() ? &*ItemList() : nullptr;
}

// ------------------------------------------------------------------ the form

TOrbanumEditForm::TOrbanumEditForm() : QWidget(nullptr, Qt::Window), working_(new TQrm) {
  // The form deletes itself when it closes, so no caller may keep a pointer to it past that point.
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(QStringLiteral("View values"));
  resize(217, 205);
  setMinimumWidth(180);
  // The form's "MS Sans Serif" -11 maps to an Arial-metric face.
  QFont f = font();
  f.setFamily(QStringLiteral("Arial"));
  f.setStyleHint(QFont::SansSerif);
  f.setPixelSize(11);
  setFont(f);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  menuBar_ = new QMenuBar(this);
  layout->setMenuBar(menuBar_);

  grid_ = new QTableView(this);
  grid_->setObjectName(QStringLiteral("StringGrid1"));
  // The model refers to *working_, so working_ must outlive model_; the destructor relies on this
  // order.
  model_ = new TValueGridModel(*working_, this);
  grid_->setModel(model_);
  grid_->setShowGrid(true);
  grid_->setWordWrap(false);
  grid_->setSelectionMode(QAbstractItemView::ContiguousSelection);
  grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid_->setHorizontalScrollMode(QAbstractItemView::ScrollPerItem);
  grid_->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
  // Fixed sections: a header of a million rows then costs nothing per row.
  for (QHeaderView* h : {grid_->horizontalHeader(), grid_->verticalHeader()}) {
    h->setSectionResizeMode(QHeaderView::Fixed);
    h->setMinimumSectionSize(4);
    h->setHighlightSections(false);
    h->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  }
  grid_->verticalHeader()->setDefaultSectionSize(kDefaultRowHeight + 1);
  grid_->horizontalHeader()->setFixedHeight(kDefaultRowHeight + 1);
  grid_->setCornerButtonEnabled(false);
  // The corner button is the first QAbstractButton child of the view. The event filter replaces
  // its painting with PaintCorner, and the button is disabled, so clicking it does not select
  // everything.
  if ((corner_ = grid_->findChild<QAbstractButton*>())) corner_->installEventFilter(this);
  // New header data can change the rows-by-columns text, so the corner is repainted.
  connect(model_, &QAbstractItemModel::headerDataChanged, this, [this] {
    if (corner_) corner_->update();
  });
  layout->addWidget(grid_);
  CreateActions();
  // Keeps Paste enabled or disabled as the clipboard's contents change.
  connect(QApplication::clipboard(), &QClipboard::dataChanged, this,
          &TOrbanumEditForm::UpdateActions);
  // Built once here so that the grid and the actions are consistent before SetUp. SetUp builds
  // again after reading the settings.
  BuildGrid();
}

TOrbanumEditForm::~TOrbanumEditForm() {
  try {
    // A destructor must not throw, so every failure to store the settings is swallowed.
    WriteSettings();
  } catch (...) {
    // Settings are a convenience; failing to keep them never ends the program.
  }
  // The chart items hold a reference to the form, so they go before the grid and model are torn
  // down.
  chartItems_.clear();
  // The model reads the working copy; it goes first.
  grid_->setModel(nullptr);
  delete model_;
}

TCellGrid& TOrbanumEditForm::Grid() { return *model_; }

QAction* TOrbanumEditForm::AddAction(QMenu* menu, const char* caption,
                                     void (TOrbanumEditForm::*effect)(),
                                     const QKeySequence& shortcut) {
  QAction* a = menu->addAction(QString::fromUtf8(caption));
  if (!shortcut.isEmpty()) a->setShortcut(shortcut);
  // The member pointer is captured by value, and each action calls its own command.
  connect(a, &QAction::triggered, this, [this, effect] { (this->*effect)(); });
  return a;
}

void TOrbanumEditForm::CreateActions() {
  QMenu* file = menuBar_->addMenu(QStringLiteral("&File"));
  actLoad_ = AddAction(file, "Load", &TOrbanumEditForm::DoLoad);
  actSave_ = AddAction(file, "Save", &TOrbanumEditForm::DoSave);
  file->addSeparator();
  actClose_ = AddAction(file, "Close", &TOrbanumEditForm::DoClose);

  QMenu* edit = menuBar_->addMenu(QStringLiteral("&Edit"));
  actCopy_ = AddAction(edit, "&Copy", &TOrbanumEditForm::DoCopyPlain, QKeySequence("Ctrl+C"));
  actCopyAsReal_ = AddAction(edit, "Copy as real", &TOrbanumEditForm::DoCopyAsReal);
  edit->addSeparator();
  actPaste_ = AddAction(edit, "Paste", &TOrbanumEditForm::DoPastePlain, QKeySequence("Ctrl+V"));
  actPasteAsComplex_ = AddAction(edit, "Paste as complex", &TOrbanumEditForm::DoPasteAsComplex);
  edit->addSeparator();
  actSize_ = AddAction(edit, "&Size", &TOrbanumEditForm::DoSize, QKeySequence("Ctrl+S"));
  actZero_ =
      AddAction(edit, "Initialize to zero", &TOrbanumEditForm::DoZero, QKeySequence("Ctrl+I"));
  QMenu* ops = edit->addMenu(QStringLiteral("Operations"));
  actTransp_ = AddAction(ops, "Transp", &TOrbanumEditForm::DoTransp);
  actAdjung_ = AddAction(ops, "Adjung", &TOrbanumEditForm::DoAdjung);
  actRealPart_ = AddAction(ops, "Real part", &TOrbanumEditForm::DoRealPart);
  actImagPart_ = AddAction(ops, "Imag part", &TOrbanumEditForm::DoImagPart);
  actMag_ = AddAction(ops, "Mag", &TOrbanumEditForm::DoMag);

  QMenu* options = menuBar_->addMenu(QStringLiteral("&Options"));
  actEditable_ = AddAction(options, "Editable", &TOrbanumEditForm::DoEditable);
  actEditable_->setCheckable(true);
  options->addSeparator();
  actColumnWidth_ = AddAction(options, "Column width", &TOrbanumEditForm::DoColumnWidth);
  // "#9" is how the delimiter is written for a tab, the default. DoDelimiter replaces this caption
  // with the chosen one.
  actDelimiter_ = AddAction(options, "Delimiter = #9", &TOrbanumEditForm::DoDelimiter);
  options->addSeparator();
  actStringFormat_ = AddAction(options, "String format", &TOrbanumEditForm::DoStringFormat);
  actScientific_ = AddAction(options, "Use scientific format", &TOrbanumEditForm::DoScientific);
  actScientific_->setCheckable(true);
  actScientific_->setVisible(false);

  chartMenu_ = menuBar_->addMenu(QStringLiteral("Chart"));
  // Enabling is recomputed each time any menu opens, since clipboard and matrix kind can change in
  // between.
  for (QMenu* m : {file, edit, ops, options, chartMenu_})
    connect(m, &QMenu::aboutToShow, this, &TOrbanumEditForm::UpdateActions);
}

// ---- settings

void TOrbanumEditForm::ReadSettings() {
  auto s = UserSettings(QStringLiteral("Orbanum"));
  s->beginGroup(kSection);
  // A stored value that is not an integer reads as the fallback, just like a missing one.
  auto integer = [&](const char* key, int fallback) {
    bool ok = false;
    const int v = s->value(key, fallback).toInt(&ok);
    return ok ? v : fallback;
  };
  const QRect screen = ScreenRect(this);
  // Position 4 means the form is centred on its screen in SetUp.
  formPosition_ = integer("FormPosition", 4);
  move(integer("FormLeft", x()), integer("FormTop", y()));
  delimiter_ = s->value("Delimiter", QStringLiteral("\t")).toString().toStdString();
  // An empty delimiter would run the numbers of a row together.
  if (delimiter_.empty()) delimiter_.assign(1, '\t');
  stringFormat_ = s->value("StringFormat", QStringLiteral("0.0000")).toString().toStdString();
  columnWidth_ = integer("ColumnWidth", 64);
  // A stored width below 4 is replaced: for example, 2 becomes 64.
  if (columnWidth_ < 4) columnWidth_ = 64;
  scientific_ = s->value("Scientific", false).toBool();
  lastSaveDir_ = s->value("LastSaveDir", QString()).toString();
  lastOpenDir_ = s->value("LastOpenDir", QString()).toString();
  resize(integer("Width", screen.width() / 2), integer("Height", screen.height() / 2));
  actScientific_->setChecked(scientific_);
}

void TOrbanumEditForm::WriteSettings() const {
  auto s = UserSettings(QStringLiteral("Orbanum"));
  s->beginGroup(kSection);
  // FormStyle is written here but read back in SetUp, not in ReadSettings.
  s->setValue("FormStyle", formStyle_);
  s->setValue("FormPosition", formPosition_);
  s->setValue("FormLeft", x());
  s->setValue("FormTop", y());
  s->setValue("Delimiter", Q(delimiter_));
  s->setValue("StringFormat", Q(stringFormat_));
  s->setValue("ColumnWidth", columnWidth_);
  s->setValue("Scientific", scientific_);
  s->setValue("LastSaveDir", lastSaveDir_);
  s->setValue("LastOpenDir", lastOpenDir_);
  s->setValue("Width", width());
  s->setValue("Height", height());
}

void TOrbanumEditForm::SetUp(const std::string& caption, bool modal, bool stayOnTop) {
  modal_ = modal;
  {
    auto s = UserSettings(QStringLiteral("Orbanum"));
    bool ok = false;
    const int stored = s->value(QString(kSection) + "/FormStyle", 0).toInt(&ok);
    // StayOnTop forces style 3; otherwise the stored style is used, or 0 when it is unreadable.
    // Style 3 adds the stay-on-top flag.
    formStyle_ = stayOnTop ? 3 : (ok ? stored : 0);
  }
  if (formStyle_ == 3) setWindowFlag(Qt::WindowStaysOnTopHint, true);
  if (!caption.empty()) setWindowTitle(Q(caption));
  ReadSettings();
  BuildGrid();
  // Centring comes after BuildGrid, so the frame that is centred already has its final size.
  if (formPosition_ == 4) {
    QRect frame = frameGeometry();
    frame.moveCenter(ScreenRect(this).center());
    move(frame.topLeft());
  }
  setUp_ = true;
}

// ---- the grid

void TOrbanumEditForm::BuildGrid() {
  // In scientific mode the model gets an empty format string instead of stringFormat_.
  model_->Rebuild(scientific_ ? std::string() : stringFormat_);
  const TValueGridShape shape =
      ValueGridShape(working_->Rows(), working_->Cols(), working_->Complex());
  fixedRows_ = shape.FixedRows;
  fixedCols_ = shape.FixedCols;
  QHeaderView* top = grid_->horizontalHeader();
  QHeaderView* left = grid_->verticalHeader();
  // A header is hidden when the shape has no fixed row or column for it.
  top->setVisible(fixedRows_ > 0);
  left->setVisible(fixedCols_ > 0);
  top->setDefaultSectionSize(columnWidth_ + 1);
  // The fixed column has the default width of the others.
  left->setFixedWidth(columnWidth_ + 1);
  grid_->setEditTriggers(editable_ ? QAbstractItemView::AllEditTriggers
                                   : QAbstractItemView::NoEditTriggers);
  model_->SetEditable(editable_);
  {
    const QRect screen = ScreenRect(this);
    const int w =
        ValueEditorWidth(columnWidth_, shape.ColCount, x() - screen.left(), screen.width());
    const int h =
        ValueEditorHeight(kDefaultRowHeight, shape.RowCount, menuBar_->sizeHint().height(),
                          y() - screen.top(), screen.height());
    // Never narrower than the minimum width of 180 set in the constructor.
    resize(std::max(w, minimumWidth()), h);
  }
  if (corner_) corner_->update();
  UpdateActions();
}

bool TOrbanumEditForm::eventFilter(QObject* watched, QEvent* event) {
  if (watched == corner_ && event->type() == QEvent::Paint) {
    PaintCorner(corner_);
    // Returning true stops the button's own painting, so only the corner text is drawn.
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

// The "RxC" text in the corner where the header row and column meet.
void TOrbanumEditForm::PaintCorner(QWidget* corner) {
  PaintHeaderCorner(corner, Q(model_->DisplayText(0, 0)));
}

void TOrbanumEditForm::ReadBack() {
  // A read-only form, or one without edits, never parses grid text again.
  if (!editable_ || !model_->Edited()) return;
  // Parses the grid back into the working copy, keeping its complex kind. A cell that is not a
  // number raises.
  working_->GridToValues(*model_, working_->Complex(), true);
}

void TOrbanumEditForm::UpdateActions() {
  const bool cplx = working_->Complex();
  const QMimeData* mime = QApplication::clipboard()->mimeData();
  const bool text = mime && mime->hasText();
  actCopyAsReal_->setEnabled(cplx);
  actPaste_->setEnabled(text);
  actPasteAsComplex_->setEnabled(text);
  // Transposing and the adjoint are disabled in vector mode, where the values form a single
  // column.
  actTransp_->setEnabled(!VectorMode());
  actAdjung_->setEnabled(!VectorMode());
  actRealPart_->setEnabled(cplx);
  actImagPart_->setEnabled(cplx);
  actMag_->setEnabled(cplx);
  // Each plug-in item sets its own enabled state.
  for (const auto& item : chartItems_) item->Update();
}

void TOrbanumEditForm::RunCommand(const std::function<void()>& effect, bool rebuild) {
  try {
    effect();
    // The grid is rebuilt only when the effect succeeded; an exception skips the rebuild.
    if (rebuild) BuildGrid();
  } catch (const std::exception& e) {
    // Only std::exception is caught; any other exception passes on to the caller.
    ModalDialogs().ShowError(this, QString::fromUtf8(e.what()));
  }
}

// ---- showing and closing

void TOrbanumEditForm::showEvent(QShowEvent* e) {
  QWidget::showEvent(e);
  // Spontaneous shows come from the window system, such as restoring a minimised window. Only a
  // show by the program rebuilds the Chart menu.
  if (!e->spontaneous()) FillChartMenu();
}

void TOrbanumEditForm::FillChartMenu() {
  const std::vector<TQrmEditTeeItemClass>* classes = EditTeeItems();
  // Without a registry the menu stays as it was built: empty, but visible.
  if (!classes) return;
  // The old items, and their actions with them, are deleted before the new ones are made.
  chartItems_.clear();
  chartMenu_->menuAction()->setVisible(!classes->empty());
  for (TQrmEditTeeItemClass make : *classes) {
    std::unique_ptr<TQrmEditTeeItem> item = make(*this);
    chartMenu_->addAction(item->Action());
    chartItems_.push_back(std::move(item));
  }
  UpdateActions();
}

void TOrbanumEditForm::WriteBack() {
  ReadBack();
  // A vector caller takes precedence; at most one of the two pointers is set by ViewValues.
  if (callerVec_) {
    callerVec_->CopyQrm(*working_);
  } else if (callerQrm_) {
    callerQrm_->Copy(*working_);
  }
}

void TOrbanumEditForm::closeEvent(QCloseEvent* e) {
  // Only a modal, editable form writes back. Edits in a non-modal or read-only form stay in the
  // working copy.
  if (modal_ && editable_) {
    try {
      WriteBack();
    } catch (const std::exception& error) {
      // A cell that is no number keeps the window open, so that it can be
      // mended (or editing switched off) instead of losing every change.
      ModalDialogs().ShowError(this, QString::fromUtf8(error.what()));
      // Ignoring the event keeps the window open.
      e->ignore();
      return;
    }
  }
  e->accept();
}

// ---- commands

void TOrbanumEditForm::DoLoad() {
  RunCommand([this] {
    TFileDialogRequest r;
    r.Title = QStringLiteral("Open");
    r.InitialDir = lastOpenDir_;
    r.Filters = FileDialogFilters(kValueEditorOpenFilter);
    // ViewValues sets the starting filter to vfQrm or vfVec, matching the caller's kind.
    r.FilterIndex = filterIndex_;
    if (!ModalDialogs().OpenFileName(this, r)) return;
    lastOpenDir_ = QFileInfo(r.FileName).absolutePath();
    const std::string file = FileNameOf(r.FileName);
    // Each reader fills a temporary: a failed load leaves the working copy
    // as it was.
    CachedQrm loaded;
    // The chosen filter picks the reader; any filter other than vfQrm and vfVec reads delimited
    // text with the current delimiter.
    switch (r.FilterIndex) {
      case vfQrm:
        loaded->LoadFromFile(file);
        break;
      case vfVec: {
        CachedVec v;
        v->LoadFromFile(file);
        ColumnOf(*v, *loaded);
        break;
      }
      default:
        loaded->StringsToValues(ReadTextLines(file), delimiter_);
        break;
    }
    working_->Copy(*loaded);
  });
}

void TOrbanumEditForm::DoSave() {
  RunCommand(
      [this] {
        TFileDialogRequest r;
        r.Title = QStringLiteral("Save As");
        r.InitialDir = lastSaveDir_;
        r.Filters = FileDialogFilters(kValueEditorSaveFilter);
        r.FilterIndex = filterIndex_;
        if (!ModalDialogs().SaveFileName(this, r)) return;
        // The chosen name passes through SaveFileNameForFilter with the chosen filter before it is
        // used for both the directory and the file.
        const QString name = Q(SaveFileNameForFilter(r.FileName.toStdString(), r.FilterIndex));
        lastSaveDir_ = QFileInfo(name).absolutePath();
        // Pending grid edits are read back first, so the file holds what the grid shows.
        ReadBack();
        const std::string file = FileNameOf(name);
        switch (r.FilterIndex) {
          case vfVec: {
            CachedVec v;
            v->CopyQrm(*working_);
            v->SaveToFile(file);
            break;
          }
          case vfText: {
            std::vector<std::string> lines;
            working_->ValuesToStrings(lines, delimiter_, "", "");
            const std::string text = JoinTextLines(lines);
            WriteFileAtomically(file, [&](TByteStream& s) { s.WriteChars(text); });
            break;
          }
          case vfMatrixMarket:
            working_->SaveToMatrixMarketFile(file);
            break;
          default:
            working_->SaveToFile(file);
            break;
        }
      },
      false);
}

void TOrbanumEditForm::DoClose() { close(); }

// The default number formats of text exchange are the general format with
// 15 significant digits: text copied or saved keeps the values, whatever the
// grid's display format.
void TOrbanumEditForm::DoCopy(bool asReal) {
  RunCommand(
      [this, asReal] {
        ReadBack();
        std::vector<std::string> lines;
        if (asReal) {
          CachedQrm real;
          real->Copy(*working_);
          // Only the temporary copy changes kind; the working copy stays complex.
          real->SetComplex(false);
          real->ValuesToStrings(lines, delimiter_, "", "");
        } else {
          working_->ValuesToStrings(lines, delimiter_, "", "");
        }
        // Setting the clipboard emits dataChanged, which enables Paste.
        QApplication::clipboard()->setText(Q(JoinTextLines(lines)));
      },
      false);
}

void TOrbanumEditForm::DoPaste(bool asComplex) {
  RunCommand([this, asComplex] {
    const std::vector<std::string> lines =
        TextToLines(QApplication::clipboard()->text().toStdString());
    CachedQrm pasted;
    pasted->StringsToValues(lines, delimiter_);
    if (asComplex) {
      // Pairs of columns become complex columns; an odd last column gets a
      // zero imaginary part instead of shifting every following row.
      if (!pasted->Complex() && pasted->Cols() % 2 != 0)
        pasted->Resize(pasted->Rows(), pasted->Cols() + 1);
      pasted->SetComplex(true);
    }
    working_->Copy(*pasted);
  });
}

void TOrbanumEditForm::DoSize() {
  RunCommand([this] {
    auto ask = [this](const char* caption, const char* prompt, int current) {
      QString answer = QString::number(current);
      // Cancel answers the value the box was prefilled with, as the host's
      // input box did.
      ModalDialogs().InputQuery(this, QString::fromUtf8(caption), QString::fromUtf8(prompt),
                                answer);
      // StrToInt raises on a non-number. RunCommand then shows the message, and the size stays as
      // it was.
      return StrToInt(answer.toStdString());
    };
    int rows, cols;
    if (VectorMode()) {
      // In vector mode only the length is asked, and the column count is fixed at 1.
      rows = ask("New vector length", "Length:", working_->Rows());
      cols = 1;
    } else {
      rows = ask("New number of rows", "Rows:", working_->Rows());
      // Both answers are taken before anything is resized, so a bad column answer leaves the rows
      // unchanged too.
      cols = ask("New number of cols", "Cols:", working_->Cols());
    }
    working_->Resize(rows, cols);
  });
}

void TOrbanumEditForm::DoZero() {
  // No ReadBack here: grid edits not yet read back are lost along with the old values.
  RunCommand([this] { working_->SetZero(); });
}

void TOrbanumEditForm::DoTransp() {
  RunCommand([this] {
    ReadBack();
    working_->Transp();
  });
}

void TOrbanumEditForm::DoAdjung() {
  RunCommand([this] {
    ReadBack();
    working_->Adjung();
  });
}

// Working copy := a part of itself, through a pooled temporary.
void TOrbanumEditForm::ReplaceByPart(TQrm& (TQrm::*part)(const TQrm&)) {
  RunCommand([this, part] {
    ReadBack();
    CachedQrm t;
    ((*t).*part)(*working_);
    working_->Copy(*t);
  });
}

void TOrbanumEditForm::DoRealPart() { ReplaceByPart(&TQrm::RealPart); }
void TOrbanumEditForm::DoImagPart() { ReplaceByPart(&TQrm::ImagPart); }
void TOrbanumEditForm::DoMag() { ReplaceByPart(&TQrm::Mag); }

void TOrbanumEditForm::DoEditable() {
  // Qt toggles the checked state before triggered fires. The rebuild that follows switches the
  // edit triggers and the model.
  RunCommand([this] { editable_ = actEditable_->isChecked(); });
}

void TOrbanumEditForm::DoColumnWidth() {
  RunCommand([this] {
    QString answer = QString::number(columnWidth_);
    ModalDialogs().InputQuery(this, QStringLiteral("Column width selection"),
                              QStringLiteral("New column width:"), answer);
    const int width = StrToInt(answer.toStdString());
    // Below 4 pixels a column cannot be seen; such a width reads as 64, as
    // a stored one does.
    columnWidth_ = width < 4 ? 64 : width;
  });
}

void TOrbanumEditForm::DoDelimiter() {
  RunCommand([this] {
    // The box is always prefilled with "#9", whatever the current delimiter.
    QString answer = QStringLiteral("#9");
    ModalDialogs().InputQuery(this, QStringLiteral("Set new delimiter"),
                              QStringLiteral("Delimiter:"), answer);
    const TDelimiterChoice choice = DelimiterFromAnswer(answer.toStdString());
    // ERaise raises, so an empty answer keeps the old delimiter and caption.
    if (!choice.Accepted) ERaise("The delimiter must not be empty");
    delimiter_ = choice.Delimiter;
    actDelimiter_->setText(Q(choice.Caption));
  });
}

void TOrbanumEditForm::DoStringFormat() {
  RunCommand([this] {
    QString answer = Q(stringFormat_);
    ModalDialogs().InputQuery(this, QStringLiteral("String format selection"),
                              QStringLiteral("New string format:"), answer);
    // A format without digits would show every value as its literal text.
    CheckNumberFormat("String format", answer.toStdString());
    stringFormat_ = answer.toStdString();
  });
}

void TOrbanumEditForm::DoScientific() {
  // In scientific mode BuildGrid hands the model an empty format.
  RunCommand([this] { scientific_ = actScientific_->isChecked(); });
}

// ------------------------------------------------------------------ ViewValues

namespace {

// A modal run returns nullptr, because the form deletes itself when it closes.
TOrbanumEditForm* Present(TOrbanumEditForm* form, bool modal) {
  if (!modal) {
    form->show();
    return form;
  }
  ModalDialogs().ExecModal(*form);
  return nullptr;
}

}  // namespace

// A window without owner; Fill makes the working copy and names the caller.
template <class Fill>
TOrbanumEditForm* Open(const std::string& caption, bool modal, bool stayOnTop, Fill&& fill) {
  // The form is held by unique_ptr until presentation, so a throwing fill or SetUp frees it.
  auto form = std::make_unique<TOrbanumEditForm>();
  fill(*form);
  form->SetUp(caption, modal, stayOnTop);
  // From here on the form owns itself and is freed when it closes.
  return Present(form.release(), modal);
}

TOrbanumEditForm* ViewValues(TQrm& A, const std::string& Caption, bool Modal, bool StayOnTop) {
  // An empty caption falls back to the matrix's own caption.
  return Open(Caption.empty() ? A.Caption() : Caption, Modal, StayOnTop, [&A](TOrbanumEditForm& f) {
    // The form edits a copy; A changes only through WriteBack when a modal, editable form closes.
    f.working_->Copy(A);
    f.callerQrm_ = &A;
    f.filterIndex_ = vfQrm;
  });
}

TOrbanumEditForm* ViewValues(TVec& V, const std::string& Caption, bool Modal, bool StayOnTop) {
  return Open(Caption.empty() ? V.Caption() : Caption, Modal, StayOnTop, [&V](TOrbanumEditForm& f) {
    // A vector is shown as a column of Length rows and 1 column.
    ColumnOf(V, *f.working_);
    f.callerVec_ = &V;
    f.filterIndex_ = vfVec;
  });
}

}  // namespace orb
