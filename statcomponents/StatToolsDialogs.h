// The launchers of the two statistics editors and the one-call ShowDialog
// that opens an editor modally on a component.
//
// A page that embeds an editor keeps a launcher and calls
// Execute(false, Parent); ShowDialog is the modal form without a parent.
#pragma once

#include "components/QrmDialogs.h"
#include "statcomponents/StatTools.h"

namespace orb {

class THypothesisTestDialog : public TQrmDialog {
  Q_OBJECT

 public:
  using TQrmDialog::TQrmDialog;
  TQrmHypothesisTest* Source() const;
  void SetSource(TQrmHypothesisTest* Value) { TQrmDialog::SetSource(Value); }
  // The form takes the component (with a backup for Cancel) and the
  // dialog's Docking, ShowLive and StayOnTop.
  void InternalExecute(bool ShowModal) override;
};

class TMulLinRegDialog : public TQrmDialog {
  Q_OBJECT

 public:
  using TQrmDialog::TQrmDialog;
  TQrmMulLinReg* Source() const;
  void SetSource(TQrmMulLinReg* Value) { TQrmDialog::SetSource(Value); }
  void InternalExecute(bool ShowModal) override;
};

// Opens the component's editor modally and returns when it has closed.
// While an editor of the component is open, nothing new opens.
void ShowDialog(TQrmHypothesisTest* Component);
void ShowDialog(TQrmMulLinReg* Component);

// Registers the two editor forms under the names the components' EditorClass
// gives ("THypothesisTestEditor", "TMulLinRegressEditor"); RegisterKesmarClasses
// calls it. Repeated calls change nothing.
void RegisterStatEditorForms();
void UnregisterStatEditorForms();

}  // namespace orb
