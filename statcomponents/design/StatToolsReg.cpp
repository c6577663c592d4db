/*
 * Provides the statistics package's design-time registrations and the component editors they
 * create. Each editor offers two verbs, a separator and an edit verb. ExecuteVerb runs the
 * subclass's EditAction for the edit verb and then reports the change to the designer; Edit goes
 * through the same path. The ANOVA editor copies Data before showing it and marks the component
 * dirty only when the values differ afterwards.
 */
#include "statcomponents/design/StatToolsReg.h"

#include <algorithm>

#include "components/OrbanumEdit.h"
#include "statcomponents/StatToolsDialogs.h"

namespace orb {

namespace {

// Equal only with the same shape, the same complexity and every row equal element by element.
bool SameValues(const TQrm& A, const TQrm& B) {
  if (A.Rows() != B.Rows() || A.Cols() != B.Cols() || A.Complex() != B.Complex()) return false;
  for (int r = 0; r < A.Rows(); ++r) {
    const auto a = A.Row(r);
    const auto b = B.Row(r);
    if (!std::equal(a.begin(), a.end(), b.begin())) return false;
  }
  return true;
}

template <class Editor>
TDesignRegistry::TComponentEditorFactory EditorFactory() {
  return [](TQrmComponent& Component, TDesignerHooks* Designer) {
    return std::make_unique<Editor>(Component, Designer);
  };
}

}  // namespace

std::string TStatComponentEditor::GetVerb(int Index) const {
  switch (Index) {
    case 0:
      return "-";
    case EditVerb:
      return editCaption_;
    default:
      return {};
  }
}

void TStatComponentEditor::ExecuteVerb(int Index) {
  TComponentEditor::ExecuteVerb(Index);
  // Out-of-range indices do nothing, but index 0 (the separator) still reaches the Modified call
  // below.
  if (Index < 0 || Index >= GetVerbCount()) return;
  if (Index == EditVerb) EditAction();
  if (Designer() != nullptr) Designer()->Modified();
}

void TStatComponentEditor::Edit() {
  TComponentEditor::Edit();
  ExecuteVerb(EditVerb);
}

void TMulLinRegEditor::EditAction() {
  // A component of another class is left untouched, though ExecuteVerb still reports a change.
  if (auto* c = dynamic_cast<TQrmMulLinReg*>(&Component())) ShowDialog(c);
}

void THypTestEditor::EditAction() {
  if (auto* c = dynamic_cast<TQrmHypothesisTest*>(&Component())) ShowDialog(c);
}

std::string TAnovaGridEditor::ValueWindowCaption(const TQrmComponent& Component) {
  const QObject* owner = Component.parent();
  std::string caption;
  if (owner != nullptr && !owner->objectName().isEmpty())
    caption = owner->objectName().toStdString() + ".";
  // For example, owner "Form1" and name "Anova1" give "Form1.Anova1 - TQrm".
  return caption + Component.Name() + " - TQrm";
}

void TAnovaGridEditor::EditAction() {
  auto* c = dynamic_cast<TQrmAnova*>(&Component());
  if (c == nullptr) return;
  // Copy taken before the value window opens, so edits made in it can be detected afterwards.
  TQrm before;
  before.Assign(c->Data());
  ViewValues(c->Data(), ValueWindowCaption(*c), true, false);
  // The table belongs to the data it was computed from.
  if (!SameValues(before, c->Data())) c->SetDirty(true);
}

void Register(TDesignRegistry& Registry) {
  Registry.RegisterComponents(
      StatisticsPalettePage,
      {TQrmNonLinReg::StaticClassInfo().Name(), TQrmMulLinReg::StaticClassInfo().Name(),
       TQrmHypothesisTest::StaticClassInfo().Name(), TQrmAnova::StaticClassInfo().Name(),
       TQrmPCA::StaticClassInfo().Name(), TQrmLogistReg::StaticClassInfo().Name()});
  // Empty class and property name: this editor serves every TRegStatsClass property on any
  // component.
  Registry.RegisterPropertyEditor("TRegStatsClass", "", "",
                                  [](TQrmComponent* Component, const std::string& Name) {
                                    return std::make_unique<TRegresStatProperty>(Component, Name);
                                  });
  Registry.RegisterComponentEditor(TQrmMulLinReg::StaticClassInfo().Name(),
                                   EditorFactory<TMulLinRegEditor>());
  Registry.RegisterComponentEditor(TQrmAnova::StaticClassInfo().Name(),
                                   EditorFactory<TAnovaGridEditor>());
  Registry.RegisterComponentEditor(TQrmHypothesisTest::StaticClassInfo().Name(),
                                   EditorFactory<THypTestEditor>());
}

}  // namespace orb

extern "C" void DclOrvaneRegister(orb::TDesignRegistry* Registry) {
  // A null registry is ignored.
  if (Registry != nullptr) orb::Register(*Registry);
}
