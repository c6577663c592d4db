// The base form of the component editors: a client area above a bar with
// OK, Cancel and the Options menu (Live, Stay on top, Dock, Save settings,
// Load settings).
//
// It also carries the editor protocol that every component editor shares,
// so that an editor only fills its pages and shows its component:
//   - UpdateEditor(CopyBack) takes the component from the form's Tag (set by
//     TQrmDialog), with CopyBack keeps a copy of it for Cancel, shows the
//     first page and runs UpdateDisplay;
//   - UpdateDisplay runs DisplayValues (the editor's override) with Updating
//     True, so that change handlers that would redisplay can skip;
//   - closing through Cancel gives the component back the copy, and every
//     close ends the component's EditorActive;
//   - Save settings and Load settings run SaveConfiguration and LoadTemplate
//     on the component (a load shows it again).
// An editor adds its pages with AddPage, its bar buttons with AddBarButton,
// and overrides DisplayValues (and ToggleLive to hide its Recalculate button).
#pragma once

#include <QPointer>
#include <QWidget>
#include <memory>

#include "components/QrmBaseComp.h"

class QAction;
class QFrame;
class QMenu;
class QTabWidget;
class QToolBar;
class QToolButton;

namespace orb {

// The host's form style, drag kind and close actions, as far as they are used.
enum TFormStyle : int { fsNormal, fsStayOnTop };
enum TDragKind : int { dkDrag, dkDock };
enum TCloseAction : int { caNone, caHide, caFree, caMinimize };

class TParametersEditForm : public QWidget {
  Q_OBJECT

 public:
  // A window of its own without Parent; the launcher embeds it by parenting.
  explicit TParametersEditForm(QWidget* Parent = nullptr);
  ~TParametersEditForm() override;

  // Where an editor puts its controls (empty here, without a layout).
  QWidget* ClientArea;
  QFrame* EditPanel;
  QToolBar* EditBar;
  QToolButton* ButtonOK;
  QToolButton* ButtonCancel;
  QToolButton* ButtonOptions;
  QMenu* WindowEditMenu;
  QAction* LiveItem;
  QAction* N1;
  QAction* StayOnTopItem;
  QAction* DockItem;
  QAction* N2;
  QAction* Savesettings1;
  QAction* Loadsettings1;
  // True when the form was closed through Cancel.
  bool Cancelled = false;

  // The edited component, set by the launcher.
  TQrmComponent* Tag() const;
  void SetTag(TQrmComponent* Component);

  // Stay-on-top applies to a form that is a window of its own; an embedded
  // form keeps the setting for when it is one.
  TFormStyle FormStyle() const { return formStyle_; }
  void SetFormStyle(TFormStyle Value);
  // Kept for the editors; there are no dock sites to drop a form on.
  TDragKind DragKind() const { return dragKind_; }
  void SetDragKind(TDragKind Value) { dragKind_ = Value; }

  // The page control filling ClientArea, made on first use.
  QTabWidget* PageControl();
  // A new last page of PageControl, named Name, with tab Caption.
  QWidget* AddPage(const QString& Name, const QString& Caption);
  // A new button (or separator) at the end of EditBar, as wide as OK.
  QToolButton* AddBarButton(const QString& Name, const QString& Caption);
  void AddBarSeparator();

  // The component taken by the last UpdateEditor, and its copy for Cancel.
  TQrmComponent* Component() const { return component_; }
  TQrmComponent* Backup() const { return backup_.get(); }
  bool Updating() const { return updating_; }

  // See the head of this file. The copy is an object of the component's
  // registered class (RegisterComponentClass); an unregistered class raises
  // "Class <name> not found".
  virtual void UpdateEditor(bool CopyBack);
  void UpdateDisplay();
  // Each sets its menu check and what it stands for.
  virtual void ToggleLive(bool Value);
  virtual void ToggleStayOnTop(bool Value);
  virtual void ToggleDock(bool Value);

  // The close handler: Cancel's copy back, the end of EditorActive, the
  // action caFree (the form frees itself), then OnBeforeClose. Overrides
  // call it last.
  virtual void FormClose(TCloseAction& Action);
  void ButtonOKClick();
  void ButtonCancelClick();
  // The menu handlers run after a click has toggled the item's check.
  virtual void LiveItemClick();
  virtual void StayOnTopBoxClick();
  virtual void DockBoxClick();
  virtual void Savesettings1Click();
  virtual void Loadsettings1Click();

 signals:
  void OnBeforeClose(QObject* Sender);
  // For the editors; nothing here fires it.
  void OnUpdate(QObject* Sender);

 protected:
  // The editor's redisplay of its component; empty here.
  virtual void DisplayValues() {}
  // How the backup takes the component's state and Cancel gives it back:
  // Assign here; an editor whose components compute while loading copies
  // without computing.
  virtual void CopyComponent(TQrmComponent& Dest, const TQrmComponent& Source);
  void closeEvent(QCloseEvent* Event) override;
  void showEvent(QShowEvent* Event) override;

 private:
  QPointer<TQrmComponent> component_;
  std::unique_ptr<TQrmComponent> backup_;
  QTabWidget* pageControl_ = nullptr;
  TFormStyle formStyle_ = fsNormal;
  TDragKind dragKind_ = dkDrag;
  bool updating_ = false;
  bool shown_ = false;
};

}  // namespace orb
