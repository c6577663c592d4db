// The design-time registrations of the statistics components, exercised
// through an in-memory designer.
#include <gtest/gtest.h>

#include <QObject>

#include "components/OrbanumEdit.h"
#include "components/QrmClasses.h"
#include "statcomponents/StatHypTestEditor.h"
#include "statcomponents/StatMulLinRegEditor.h"
#include "statcomponents/design/StatToolsReg.h"
#include "support/EditorTestSupport.h"
#include "support/ScriptedDialogs.h"

namespace orb {
namespace {

using testing::ProcessDeletes;

class TMemoryDesigner : public TDesignerHooks {
 public:
  void Modified() override { ++modified; }
  int modified = 0;
};

class StatToolsReg : public ::testing::Test {
 protected:
  // The class registration runs before Register fills the registry; the palette test then creates
  // every palette class by its name.
  StatToolsReg() {
    RegisterKesmarClasses();
    Register(registry_);
  }
  // Deletions left pending by a test are processed before the fixture is destroyed.
  ~StatToolsReg() override { ProcessDeletes(); }
  // Returns null for a component class with no registered editor, as the TQrmPCA case shows; the
  // caller owns the result.
  std::unique_ptr<TComponentEditor> EditorOf(TQrmComponent& c) {
    return registry_.CreateComponentEditor(c, &designer_);
  }

  // Declared first, so it is constructed before and destroyed after the registry and the designer.
  // Tests set OnModal to act on each modal window, and ModalShown records the windows shown.
  testing::TScriptedDialogsScope dialogs_;
  TDesignRegistry registry_;
  TMemoryDesigner designer_;
};

TEST_F(StatToolsReg, ThePalettePageListsTheSixComponentsInOrder) {
  EXPECT_EQ(std::vector<std::string>{"Corvanta Statistics"}, registry_.PalettePages());
  const std::vector<std::string> expected = {"TQrmNonLinReg", "TQrmMulLinReg", "TQrmHypothesisTest",
                                             "TQrmAnova",     "TQrmPCA",       "TQrmLogistReg"};
  ASSERT_EQ(expected, registry_.Palette("Corvanta Statistics"));
  // Every class on the palette can be made by its name.
  for (const std::string& name : expected)
    EXPECT_NE(nullptr, ComponentClasses().Create(name, nullptr)) << name;
  // Only three of the six palette classes get component editors, listed in this order.
  EXPECT_EQ((std::vector<std::string>{"TQrmMulLinReg", "TQrmAnova", "TQrmHypothesisTest"}),
            registry_.ComponentEditorClasses());
}

TEST_F(StatToolsReg, VerbCaptionsOfTheThreeEditors) {
  TQrmMulLinReg m;
  TQrmAnova a;
  TQrmHypothesisTest h;
  TQrmPCA p;
  struct Row {
    TQrmComponent* component;
    const char* edit;
  };
  // Each editor has two verbs: verb 0 is the separator "-", and verb 1 is the edit caption, which
  // is "Edit data" only for the Anova. The indices 2 and -1 are out of range and give empty
  // strings.
  for (const Row& r : {Row{&m, "&Edit"}, Row{&a, "Edit data"}, Row{&h, "&Edit"}}) {
    const std::unique_ptr<TComponentEditor> e = EditorOf(*r.component);
    ASSERT_NE(nullptr, e) << r.component->ClassName();
    EXPECT_EQ(2, e->GetVerbCount());
    EXPECT_EQ("-", e->GetVerb(0));
    EXPECT_EQ(r.edit, e->GetVerb(1));
    EXPECT_EQ("", e->GetVerb(2));
    EXPECT_EQ("", e->GetVerb(-1));
  }
  EXPECT_EQ(nullptr, EditorOf(p));
}

// Verb 0 raises the modified count from 0 to 1 without showing any modal window. Verb 7 does not
// exist, so the count stays at 1.
TEST_F(StatToolsReg, TheSeparatorVerbOnlyMarksTheFormModified) {
  TQrmMulLinReg m;
  const std::unique_ptr<TComponentEditor> e = EditorOf(m);
  e->ExecuteVerb(0);
  EXPECT_EQ(1, designer_.modified);
  EXPECT_TRUE(dialogs_->ModalShown.empty());
  e->ExecuteVerb(7);  // no such verb
  EXPECT_EQ(1, designer_.modified);
}

TEST_F(StatToolsReg, EditOpensTheRegressionAndTheHypothesisEditorsModally) {
  TQrmMulLinReg m;
  TQrmHypothesisTest h;
  std::vector<std::string> opened;
  // Records which editor type each modal form is, then closes the form so that Edit returns.
  dialogs_->OnModal = [&](QWidget& form) {
    if (dynamic_cast<TMulLinRegressEditor*>(&form) != nullptr) opened.push_back("regression");
    if (dynamic_cast<THypothesisTestEditor*>(&form) != nullptr) opened.push_back("hypothesis");
    form.close();
  };
  EditorOf(m)->Edit();
  EXPECT_EQ(1, designer_.modified);
  // ExecuteVerb with EditVerb takes the same path as Edit, so each call adds exactly one Modified.
  EditorOf(h)->ExecuteVerb(TStatComponentEditor::EditVerb);
  EXPECT_EQ(2, designer_.modified);
  EXPECT_EQ((std::vector<std::string>{"regression", "hypothesis"}), opened);
  // After their modal windows have closed, neither component reports an active editor.
  EXPECT_FALSE(m.EditorActive());
  EXPECT_FALSE(h.EditorActive());
}

TEST_F(StatToolsReg, EditOnTheAnovaOpensTheValueWindowOnItsData) {
  QObject form;
  form.setObjectName("Form1");
  TQrmAnova a(&form);
  a.SetName("AnovaA");
  a.Data().SetIt(2, 2, false, {1, 2, 3, 4});
  // Dirty is cleared here so that the asserts below can see whether Edit sets it.
  a.SetDirty(false);
  QString caption;
  dialogs_->OnModal = [&](QWidget& w) {
    caption = w.windowTitle();
    w.close();
  };
  EditorOf(a)->Edit();
  // The caption is the owner's object name, a dot, the component name and " - TQrm".
  EXPECT_EQ("Form1.AnovaA - TQrm", caption);
  // Also when nothing changed.
  EXPECT_EQ(1, designer_.modified);
  // Opening and closing the window without a change still calls Modified once, but leaves Dirty
  // false.
  EXPECT_FALSE(a.Dirty());

  // Values edited in the window go back into Data, whose table is then stale.
  dialogs_->OnModal = [&](QWidget& w) {
    auto* f = qobject_cast<TOrbanumEditForm*>(&w);
    ASSERT_NE(f, nullptr);
    // Edit mode is switched on before cell (1, 1) of the working copy is set to 40; after the grid
    // is rebuilt and the window closed, the value reaches Data and sets Dirty.
    f->ActionEditable()->trigger();
    f->WorkingCopy()(1, 1) = 40;
    f->BuildGrid();
    f->close();
  };
  EditorOf(a)->Edit();
  EXPECT_EQ(40, a.Data()(1, 1));
  EXPECT_TRUE(a.Dirty());
}

TEST_F(StatToolsReg, TheValueWindowCaptionOfAComponentWithoutOwner) {
  TQrmAnova a;
  a.SetName("AnovaA");
  // With no owner the caption has no prefix, and an owner with an empty object name also adds
  // none.
  EXPECT_EQ("AnovaA - TQrm", TAnovaGridEditor::ValueWindowCaption(a));
  QObject unnamed;
  TQrmAnova b(&unnamed);
  b.SetName("AnovaB");
  EXPECT_EQ("AnovaB - TQrm", TAnovaGridEditor::ValueWindowCaption(b));
}

TEST_F(StatToolsReg, TheRegressionStatisticsPropertyIsExpandableAndReadOnly) {
  TQrmPCA any;
  const std::unique_ptr<TPropertyEditor> p =
      registry_.CreatePropertyEditor("TRegStatsClass", &any, "AnyName");
  ASSERT_NE(nullptr, p);
  EXPECT_EQ((TPropertyAttributes{paSubProperties, paReadOnly}), p->GetAttributes());
  EXPECT_EQ("AnyName", p->PropertyName());
  // Only TRegStatsClass has a property editor; TRegResultClass gets null.
  EXPECT_EQ(nullptr, registry_.CreatePropertyEditor("TRegResultClass", &any, "AnyName"));
  // The regression component publishes its statistics nowhere.
  for (const TClassInfo* c : TQrmMulLinReg::StaticClassInfo().Chain())
    for (const TPropInfo& prop : c->OwnProperties())
      EXPECT_NE(prop.Name, "RegressStatistics") << c->Name();
}

TEST(StatToolsRegEntry, TheCEntryPointFillsTheRegistry) {
  TDesignRegistry r;
  DclOrvaneRegister(&r);
  // The call with a null registry must not fail; the count below comes from the first call alone.
  DclOrvaneRegister(nullptr);
  EXPECT_EQ(6u, r.Palette(StatisticsPalettePage).size());
}

}  // namespace
}  // namespace orb
