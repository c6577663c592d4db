// The design-time package of the statistics components: their palette page,
// the component editors of the regression, ANOVA and hypothesis-test
// components, and the property editor of the regression statistics.
//
// Nothing in the runtime libraries or the demo calls this unit: a form
// designer loads the DclOrvane library and calls Register (or the C entry
// point DclOrvaneRegister) with its registry.
#pragma once

#include <string>

#include "statcomponents/StatTools.h"
#include "statcomponents/design/DesignIntf.h"

namespace orb {

inline constexpr const char* StatisticsPalettePage = "Corvanta Statistics";

// The verbs of the three component editors: a separator, then the edit verb.
// Every verb then tells the designer that the form has changed.
class TStatComponentEditor : public TComponentEditor {
 public:
  static constexpr int EditVerb = 1;

  int GetVerbCount() const override { return 2; }
  std::string GetVerb(int Index) const override;
  void ExecuteVerb(int Index) override;
  // ExecuteVerb with the edit verb.
  void Edit() override;

 protected:
  TStatComponentEditor(TQrmComponent& Component, TDesignerHooks* Designer, std::string EditCaption)
      : TComponentEditor(Component, Designer), editCaption_(std::move(EditCaption)) {}
  virtual void EditAction() = 0;

 private:
  std::string editCaption_;
};

// "&Edit": the regression editor, modally.
class TMulLinRegEditor : public TStatComponentEditor {
 public:
  TMulLinRegEditor(TQrmComponent& Component, TDesignerHooks* Designer)
      : TStatComponentEditor(Component, Designer, "&Edit") {}

 protected:
  void EditAction() override;
};

// "Edit data": the value window on Data, modally; the edited values go back
// into Data.
class TAnovaGridEditor : public TStatComponentEditor {
 public:
  TAnovaGridEditor(TQrmComponent& Component, TDesignerHooks* Designer)
      : TStatComponentEditor(Component, Designer, "Edit data") {}
  // "<owner>.<name> - TQrm", or "<name> - TQrm" for a component without an
  // owner (or whose owner has no name).
  static std::string ValueWindowCaption(const TQrmComponent& Component);

 protected:
  void EditAction() override;
};

// "&Edit": the hypothesis-test editor, modally.
class THypTestEditor : public TStatComponentEditor {
 public:
  THypTestEditor(TQrmComponent& Component, TDesignerHooks* Designer)
      : TStatComponentEditor(Component, Designer, "&Edit") {}

 protected:
  void EditAction() override;
};

// Every property of type TRegStatsClass: an expandable, read-only entry.
class TRegresStatProperty : public TPropertyEditor {
 public:
  using TPropertyEditor::TPropertyEditor;
  TPropertyAttributes GetAttributes() const override { return {paSubProperties, paReadOnly}; }
};

// The package's registrations: the six components on the palette page
// StatisticsPalettePage, TRegresStatProperty for TRegStatsClass, and the
// three component editors.
void Register(TDesignRegistry& Registry);

}  // namespace orb

// For a designer that loads the library by name.
extern "C" void DclOrvaneRegister(orb::TDesignRegistry* Registry);
