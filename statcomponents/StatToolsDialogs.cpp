/*
 * Implements the two statistics editor launchers and their helpers. Each dialog's Source casts the
 * base dialog's component back to its own type, and InternalExecute passes an open parameters form
 * to ApplyEditorOptions. ShowDialog creates a launcher, hands it the component and runs it
 * modally. The register pair adds and removes the two editor form classes by name.
 */
#include "statcomponents/StatToolsDialogs.h"

#include <memory>

#include "components/QrmClasses.h"
#include "components/QrmParametersEdit.h"
#include "statcomponents/StatHypTestEditor.h"
#include "statcomponents/StatMulLinRegEditor.h"

namespace orb {

namespace {

template <class Dialog, class Component>
void ShowModally(Component* Source) {
  // The launcher lives only for this call: unique_ptr destroys it once Execute returns.
  const auto dialog = std::make_unique<Dialog>();
  dialog->SetSource(Source);
  dialog->Execute(true, nullptr);
}

}  // namespace

TQrmHypothesisTest* THypothesisTestDialog::Source() const {
  // Null when the base dialog holds no component or one of another class.
  return dynamic_cast<TQrmHypothesisTest*>(TQrmDialog::Source());
}

void THypothesisTestDialog::InternalExecute(bool) {
  // qobject_cast gives null when there is no form or it is not a parameters editor form; then
  // nothing is applied.
  if (auto* form = qobject_cast<TParametersEditForm*>(Form())) ApplyEditorOptions(*form);
}

TQrmMulLinReg* TMulLinRegDialog::Source() const {
  return dynamic_cast<TQrmMulLinReg*>(TQrmDialog::Source());
}

void TMulLinRegDialog::InternalExecute(bool) {
  if (auto* form = qobject_cast<TParametersEditForm*>(Form())) ApplyEditorOptions(*form);
}

void ShowDialog(TQrmHypothesisTest* Component) { ShowModally<THypothesisTestDialog>(Component); }

void ShowDialog(TQrmMulLinReg* Component) { ShowModally<TMulLinRegDialog>(Component); }

void RegisterStatEditorForms() {
  EditorFormClasses().Register<THypothesisTestEditor>("THypothesisTestEditor");
  EditorFormClasses().Register<TMulLinRegressEditor>("TMulLinRegressEditor");
}

void UnregisterStatEditorForms() {
  // Uses the same names as RegisterStatEditorForms, so the two calls undo each other.
  EditorFormClasses().Unregister("THypothesisTestEditor");
  EditorFormClasses().Unregister("TMulLinRegressEditor");
}

}  // namespace orb
