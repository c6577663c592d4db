/*
 * Builds the base editor form, a client area above a bevelled panel that holds the OK, Cancel and
 * Options buttons, and runs the editor protocol on it. UpdateEditor takes the component from the
 * form's link and, when asked, copies it into a backup of the same registered class. It then calls
 * UpdateDisplay, which runs DisplayValues with the updating flag raised. A close goes from
 * closeEvent to FormClose, which copies the backup back only after Cancel, ends the component's
 * EditorActive and asks for caFree, so the form deletes itself later. Button and menu clicks reach
 * their handlers through Guarded wrappers.
 */
#include "components/QrmParametersEdit.h"

#include <QAction>
#include <QCloseEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QMenu>
#include <QScopedValueRollback>
#include <QScreen>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "components/ExceptionHandler.h"
#include "components/FormStyle.h"
#include "components/QrmClasses.h"
#include "components/QrmDialogs.h"
#include "numeric/MathCore.h"

namespace orb {

namespace {

// Adds an action with the given object name and check state to the end of Menu, so the order of
// the calls below is the order of the menu.
QAction* MenuItem(QMenu* Menu, const char* Name, const QString& Caption, bool Checkable,
                  bool Checked) {
  QAction* item = Menu->addAction(Caption);
  item->setObjectName(Name);
  item->setCheckable(Checkable);
  item->setChecked(Checked);
  return item;
}

QAction* Separator(QMenu* Menu, const char* Name) {
  QAction* item = Menu->addSeparator();
  item->setObjectName(Name);
  return item;
}

}  // namespace

// The initialisers depend on the order in which the members are declared: EditBar needs EditPanel,
// and ButtonOptions needs EditBar. ButtonOK and ButtonCancel start null and are made by
// AddBarButton in the body.
TParametersEditForm::TParametersEditForm(QWidget* Parent)
    : QWidget(Parent),
      ClientArea(new QWidget(this)),
      EditPanel(new QFrame(this)),
      EditBar(new QToolBar(EditPanel)),
      ButtonOK(nullptr),
      ButtonCancel(nullptr),
      ButtonOptions(new QToolButton(EditBar)),
      WindowEditMenu(new QMenu(this)) {
  setObjectName("ParametersEditForm");
  setWindowTitle("ParametersEditForm");
  // The form is designed at 120 pixels per inch in a font of 14 pixels.
  SetPixelFont(this, From120ppi(this, 14));
  resize(From120ppi(this, 498), From120ppi(this, 306));

  ClientArea->setObjectName("ClientArea");
  EditPanel->setObjectName("EditPanel");
  EditPanel->setFixedHeight(From120ppi(this, 43));
  EditPanel->setFrameStyle(QFrame::Panel | QFrame::Raised);  // the host panel's bevel
  EditBar->setObjectName("EditBar");
  EditBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
  EditBar->setMovable(false);
  EditBar->setFloatable(false);
  EditBar->setStyleSheet("QToolBar { border: none; }");
  auto* panel = new QHBoxLayout(EditPanel);
  // The bar sits 17 design pixels from the left and 8 from the top of the 43-pixel panel, and the
  // stretch keeps it at the left.
  panel->setContentsMargins(From120ppi(this, 17), From120ppi(this, 8), 0, 0);
  panel->addWidget(EditBar, 0, Qt::AlignTop);
  panel->addStretch(1);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  // ClientArea takes all the extra height (stretch 1), and the panel keeps its fixed height at the
  // bottom.
  layout->addWidget(ClientArea, 1);
  layout->addWidget(EditPanel);

  ButtonOK = AddBarButton("ButtonOK", "OK");
  ButtonCancel = AddBarButton("ButtonCancel", "Cancel");
  LiveItem = MenuItem(WindowEditMenu, "LiveItem", "Live", true, false);
  N1 = Separator(WindowEditMenu, "N1");
  StayOnTopItem = MenuItem(WindowEditMenu, "StayOnTopItem", "Stay on top", true, true);
  DockItem = MenuItem(WindowEditMenu, "DockItem", "Dock", true, true);
  N2 = Separator(WindowEditMenu, "N2");
  Savesettings1 = MenuItem(WindowEditMenu, "Savesettings1", "Save settings", false, false);
  Loadsettings1 = MenuItem(WindowEditMenu, "Loadsettings1", "Load settings", false, false);
  WindowEditMenu->setObjectName("WindowEditMenu");
  ButtonOptions->setObjectName("ButtonOptions");
  ButtonOptions->setText("        Options    ");
  ButtonOptions->setAutoRaise(true);
  // Options copies OK's size, which AddBarButton fixed at 89 by 24 design pixels, so OK must exist
  // before this line.
  ButtonOptions->setFixedSize(ButtonOK->size());
  ButtonOptions->setMenu(WindowEditMenu);
  ButtonOptions->setPopupMode(QToolButton::InstantPopup);
  EditBar->addWidget(ButtonOptions);

  // Checkable actions emit triggered after their check has toggled, so the handlers read the new
  // state.
  connect(ButtonOK, &QToolButton::clicked, this, Guarded([this] { ButtonOKClick(); }));
  connect(ButtonCancel, &QToolButton::clicked, this, Guarded([this] { ButtonCancelClick(); }));
  connect(LiveItem, &QAction::triggered, this, Guarded([this] { LiveItemClick(); }));
  connect(StayOnTopItem, &QAction::triggered, this, Guarded([this] { StayOnTopBoxClick(); }));
  connect(DockItem, &QAction::triggered, this, Guarded([this] { DockBoxClick(); }));
  connect(Savesettings1, &QAction::triggered, this, Guarded([this] { Savesettings1Click(); }));
  connect(Loadsettings1, &QAction::triggered, this, Guarded([this] { Loadsettings1Click(); }));
}

TParametersEditForm::~TParametersEditForm() = default;

TQrmComponent* TParametersEditForm::Tag() const { return EditorFormComponent(*this); }

void TParametersEditForm::SetTag(TQrmComponent* Component) {
  SetEditorFormComponent(*this, Component);
}

void TParametersEditForm::SetFormStyle(TFormStyle Value) {
  formStyle_ = Value;
  if (!isWindow()) return;
  const bool on = Value == fsStayOnTop;
  // Returning when the flag already matches avoids the hide and show again that setWindowFlag
  // would cause.
  if (windowFlags().testFlag(Qt::WindowStaysOnTopHint) == on) return;
  // New window flags hide a window; it shows again where it was.
  const bool visible = isVisible();
  setWindowFlag(Qt::WindowStaysOnTopHint, on);
  if (visible) show();
}

QTabWidget* TParametersEditForm::PageControl() {
  // The tab widget is made and set to fill ClientArea once; later calls return the same one.
  if (pageControl_ == nullptr) {
    pageControl_ = new QTabWidget(ClientArea);
    pageControl_->setObjectName("PageControl1");
    FillWithChild(ClientArea, pageControl_);
  }
  return pageControl_;
}

QWidget* TParametersEditForm::AddPage(const QString& Name, const QString& Caption) {
  auto* page = new QWidget;
  page->setObjectName(Name);
  // addTab reparents the page into the tab widget, which then owns it.
  PageControl()->addTab(page, Caption);
  return page;
}

QToolButton* TParametersEditForm::AddBarButton(const QString& Name, const QString& Caption) {
  auto* button = new QToolButton(EditBar);
  button->setObjectName(Name);
  button->setText(Caption);
  button->setAutoRaise(true);
  button->setFixedSize(From120ppi(this, 89), From120ppi(this, 24));
  EditBar->addWidget(button);
  return button;
}

void TParametersEditForm::AddBarSeparator() { EditBar->addSeparator(); }

void TParametersEditForm::UpdateEditor(bool CopyBack) {
  component_ = Tag();
  if (component_ == nullptr) return;
  if (CopyBack) {
    // A new backup is made only when there is none or the component's class differs from it;
    // otherwise the old object is reused and overwritten.
    if (backup_ == nullptr || backup_->ClassName() != component_->ClassName()) {
      const std::string& name = component_->ClassName();
      backup_ = ComponentClasses().Create(name, nullptr);
      // A Create that yields nothing leaves backup_ null, and FormClose then skips the copy back.
      if (backup_ == nullptr) ERaise("Class " + name + " not found");
    }
    CopyComponent(*backup_, *component_);
  }
  // Each UpdateEditor returns to the first page, when there are pages.
  if (pageControl_ != nullptr && pageControl_->count() > 0) pageControl_->setCurrentIndex(0);
  UpdateDisplay();
}

void TParametersEditForm::CopyComponent(TQrmComponent& Dest, const TQrmComponent& Source) {
  Dest.Assign(&Source);
}

void TParametersEditForm::UpdateDisplay() {
  // The rollback restores the earlier updating_ value on leaving, also when DisplayValues throws,
  // so in nested calls the flag stays true until the outermost returns.
  const QScopedValueRollback updating(updating_, true);
  DisplayValues();
}

void TParametersEditForm::ToggleLive(bool Value) { LiveItem->setChecked(Value); }

void TParametersEditForm::ToggleStayOnTop(bool Value) {
  StayOnTopItem->setChecked(Value);
  SetFormStyle(Value ? fsStayOnTop : fsNormal);
}

void TParametersEditForm::ToggleDock(bool Value) {
  DockItem->setChecked(Value);
  SetDragKind(Value ? dkDock : dkDrag);
}

void TParametersEditForm::FormClose(TCloseAction& Action) {
  // Only a Cancel restores: the backup taken by UpdateEditor(true) overwrites the component. A
  // component that is gone (component_ then reads null) or a missing backup skips the copy.
  if (Cancelled && backup_ != nullptr && component_ != nullptr)
    CopyComponent(*component_, *backup_);
  ReleaseEditorActive(*this);
  // caFree makes closeEvent accept the close and schedule the deletion.
  Action = caFree;
  emit OnBeforeClose(this);
}

void TParametersEditForm::ButtonOKClick() {
  Cancelled = false;
  close();
}

void TParametersEditForm::ButtonCancelClick() {
  Cancelled = true;
  close();
}

void TParametersEditForm::LiveItemClick() { ToggleLive(LiveItem->isChecked()); }

void TParametersEditForm::StayOnTopBoxClick() { ToggleStayOnTop(StayOnTopItem->isChecked()); }

void TParametersEditForm::DockBoxClick() { ToggleDock(DockItem->isChecked()); }

void TParametersEditForm::Savesettings1Click() {
  if (component_ != nullptr) SaveConfiguration(component_);
}

void TParametersEditForm::Loadsettings1Click() {
  // A load the user cancels returns false and changes nothing. A load that succeeds redisplays
  // without a new backup, so Cancel still goes back to the state from before the editor opened.
  if (component_ != nullptr && LoadTemplate(component_)) UpdateEditor(false);
}

void TParametersEditForm::closeEvent(QCloseEvent* Event) {
  // caHide is the action when FormClose leaves Action alone; only caNone keeps the window open.
  TCloseAction action = caHide;
  std::exception_ptr error;
  try {
    FormClose(action);
  } catch (...) {
    // The form still closes and frees itself; the error is reported after.
    error = std::current_exception();
    // FormClose may throw before its own release, so the EditorActive is ended here as well.
    ReleaseEditorActive(*this);
    action = caFree;
  }
  if (action == caNone) {
    Event->ignore();
  } else {
    Event->accept();
    if (action == caFree) deleteLater();
  }
  // The error reaches HandleException only after the event is settled, so the close and the
  // deletion happen either way.
  if (error) HandleException(error);
}

void TParametersEditForm::showEvent(QShowEvent* Event) {
  QWidget::showEvent(Event);
  // shown_ limits the centring to the first show; a later show leaves the window where it was.
  if (shown_) return;
  shown_ = true;
  // Centred on the screen when it first shows as a window of its own.
  if (isWindow()) {
    // Falls back to the primary screen while the widget has no screen; with neither, the form
    // stays where it is.
    if (const QScreen* screen =
            this->screen() ? this->screen() : QGuiApplication::primaryScreen()) {
      QRect frame = frameGeometry();
      // frameGeometry includes the window frame, so the whole frame is centred in the screen's
      // available area.
      frame.moveCenter(screen->availableGeometry().center());
      move(frame.topLeft());
    }
  }
}

}  // namespace orb
