#include <QScopedValueRollback>

#include "components/QrmClasses.h"
#include "numeric/MathCore.h"
#include "statcomponents/StatTools.h"
#include "statcomponents/StatToolsDialogs.h"

namespace orb {

void TQrmStatComponent::SetAutoUpdate(bool Value) {
  autoUpdate_ = Value;
  if (Value && !IsLoading()) Recalc();
}

void TQrmStatComponent::Recalc() {
  computed_ = false;
  Compute();
  computed_ = true;
  dirty_ = false;
}

// The results are never read from a stream, so after a load that does not
// recalculate they belong to other inputs than the ones just read, whatever
// the stored Dirty said.
void TQrmStatComponent::Loaded() {
  TQrmComponent::Loaded();
  if (autoUpdate_ && !quietLoad_)
    Recalc();
  else
    dirty_ = true;
}

void TQrmStatComponent::AssignInputs(const TQrmComponent* Source) {
  const QScopedValueRollback quiet(quietLoad_, true);
  Assign(Source);
  dirty_ = true;
}

template <class D>
void TQrmStatComponent::StoreDataImpl(D& Own, const D* Value, const char* Property) {
  if (Value == nullptr) ERaise(ClassName() + ": " + Property + " = nil");
  const bool foreign = Value != &Own;
  NoteChange(foreign);
  if (foreign) Own.Assign(*Value);
}

void TQrmStatComponent::StoreData(TVec& Own, TDataArg<TVec> Value, const char* Property) {
  StoreDataImpl(Own, Value.Get(), Property);
}

void TQrmStatComponent::StoreData(TQrm& Own, TDataArg<TQrm> Value, const char* Property) {
  StoreDataImpl(Own, Value.Get(), Property);
}

void RegisterKesmarClasses() {
  RegisterComponentClass<TQrmNonLinReg>();
  RegisterComponentClass<TQrmMulLinReg>();
  RegisterComponentClass<TQrmHypothesisTest>();
  RegisterComponentClass<TQrmAnova>();
  RegisterComponentClass<TQrmPCA>();
  RegisterComponentClass<TQrmLogistReg>();
  RegisterStatEditorForms();
}

}  // namespace orb
