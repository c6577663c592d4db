// The editor forms of the hypothesis test and of the multiple regression,
// their launchers and ShowDialog.
//
// References:
//   R 4: x <- c(1.2, 2.3, 1.9, 2.8, 1.6); t.test(x, mu = 1.5):
//     p-value 0.17183830367353439, 95 % interval [1.1915714785754359,
//     2.7284285214245640].
//   R 4: a <- c(1, 2, 3, 4); y <- c(2.1, 3.9, 6.2, 7.8); m <- lm(y ~ a):
//     coefficients 0.15000000000000124, 1.93999999999999972; standard errors
//     0.24799193535274522, 0.09055385138137427; confint(m) (95 %):
//     [-0.9170231776013400, 1.2170231776013425],
//     [1.5503782241646027, 2.3296217758353968]; fitted 2.09, 4.03, 5.97, 7.91;
//     residuals 0.01, -0.13, 0.23, -0.11; R^2 0.99566137566137558, adjusted
//     0.99349206349206343, F 458.97560975609639, sigma^2 0.041000000000000099,
//     p 0.0021716702451389865; sd(a) 1.2909944487358056, sd(y)
//     2.5099800796022267.
#include <gtest/gtest.h>

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QToolButton>
#include <initializer_list>
#include <utility>
#include <vector>

#include "components/QrmComCtrls.h"
#include "components/StringGrid.h"
#include "statcomponents/StatEditorSupport.h"
#include "statcomponents/StatHypTestEditor.h"
#include "statcomponents/StatMulLinRegEditor.h"
#include "statcomponents/StatToolsDialogs.h"
#include "support/EditorTestSupport.h"
#include "support/ScriptedDialogs.h"

namespace orb {
namespace {

using testing::ProcessDeletes;

// Counts the widgets of type Form that still exist, by scanning every widget QApplication knows.
// The tests count only after ProcessDeletes, so a form that is closed but still awaiting deletion
// is not taken for one left open.
template <class Form>
int FormsAlive() {
  int n = 0;
  for (QWidget* w : QApplication::allWidgets())
    if (dynamic_cast<Form*>(w) != nullptr) ++n;
  return n;
}

// The caption helpers take the confidence level as a percent already computed from alpha, so alpha
// 0.05 is passed as (1 - 0.05) * 100 = 95. The whole-form caption prints two decimals ("95.00"), a
// column caption prints one ("95.0"), and each interval bound prints four; NaN bounds print as
// "NAN".
TEST(StatEditorTexts, CaptionsIntervalsAndResults) {
  EXPECT_EQ("95.00 % confidence interval", ConfidenceCaption((1 - 0.05) * 100));
  EXPECT_EQ("[1.5000 , 2.2500]", IntervalText(1.5, 2.25));
  EXPECT_EQ("[NAN , NAN]", IntervalText(NAN, NAN));
  EXPECT_EQ("Lower 95.0 % CI", IntervalColumnCaption(true, (1 - 0.05) * 100));
  EXPECT_EQ("Upper 97.5 % CI", IntervalColumnCaption(false, (1 - 0.025) * 100));
  EXPECT_EQ("Hypothesis not rejected", HypothesisResultText(hrNotReject));
  EXPECT_EQ("Hypothesis rejected", HypothesisResultText(hrReject));
  EXPECT_EQ("NAN", HypothesisResultText(hrNan));
}

// Each row lists which controls a method needs: Data2 is the second data grid, Pars the parameter
// group, and Par0 and Par1 its two edits. In every row Data2 and Pars are opposite. The z test is
// the only method that shows both edits, and the chi-square test is the only one that hides Par0.
TEST(StatEditorTexts, VisibilityByMethod) {
  struct Row {
    THypothesisMethod method;
    bool data2, pars, par0, par1;
  };
  const Row table[] = {
      {hmSignTest, false, true, true, false},      {hmSignTestPaired, true, false, true, false},
      {hmWilcoxonSign, false, true, true, false},  {hmWilcoxonSignPaired, true, false, true, false},
      {hmZTest, false, true, true, true},          {hmTTest1, false, true, true, false},
      {hmTTest2Pooled, true, false, true, false},  {hmTTest2Paired, true, false, true, false},
      {hmChiSquareTest, false, true, false, true}, {hmFTest, true, false, true, false},
  };
  for (const Row& r : table) {
    const THypEditorVisibility v = HypEditorVisibility(r.method);
    // Streaming the method value into each expectation names the failing row of the table.
    EXPECT_EQ(r.data2, v.Data2) << r.method;
    EXPECT_EQ(r.pars, v.Pars) << r.method;
    EXPECT_EQ(r.par0, v.Par0) << r.method;
    EXPECT_EQ(r.par1, v.Par1) << r.method;
  }
}

// ---------------------------------------------------------------------------

class HypEditor : public ::testing::Test {
 protected:
  // Classes are registered before the dialog can build a form, and the dialog is bound to the
  // fixture's own component, so every test edits comp_.
  HypEditor() {
    RegisterKesmarClasses();
    dialog_.SetSource(&comp_);
  }
  // Any form still open is closed and its deletion processed here, so no editor outlives its test
  // into the next one.
  ~HypEditor() override {
    if (Form() != nullptr) Form()->close();
    ProcessDeletes();
  }
  // Execute(false) opens the editor without a modal loop and returns at once, which lets the test
  // click the form's controls directly.
  THypothesisTestEditor* Open() {
    dialog_.Execute(false);
    return Form();
  }
  // This is null when the dialog holds no form, or holds one of another type.
  THypothesisTestEditor* Form() { return dynamic_cast<THypothesisTestEditor*>(dialog_.Form()); }

  // Members are destroyed in reverse order, so this scope is declared first. The scripted dialogs
  // then stay in force while the dialog and the component are torn down.
  testing::TScriptedDialogsScope dialogs_;
  TQrmHypothesisTest comp_;
  // Declared after comp_, so the dialog is destroyed before the component it points to.
  THypothesisTestDialog dialog_;
};

TEST_F(HypEditor, ShowsTheComponentWithItsCaptionsAndFormats) {
  THypothesisTestEditor* f = Open();
  ASSERT_NE(f, nullptr);
  EXPECT_EQ("Hypothesis testing", f->windowTitle());
  EXPECT_EQ(10, f->ComboBox1->count());
  EXPECT_EQ("t Test (two-sample paired)", f->ComboBox1->itemText(7));
  // The combo index is compared directly with an enum value, so the items must follow the order of
  // THypothesisMethod. The same holds for the button ids against the hypothesis types.
  EXPECT_EQ(hmZTest, f->ComboBox1->currentIndex());
  EXPECT_EQ(htTwoTailed, f->HypTypeButtons->checkedId());
  EXPECT_EQ("Two tailed (Alt. hyp: data mean is not equal to value)",
            f->HypTypeButtons->button(0)->text());
  EXPECT_EQ(" Test hypothesis parameters ", f->GroupBoxPars->title());
  // The hypothesis form shows alpha with three decimals; the regression form shows it with two.
  EXPECT_EQ("0.050", f->EditAlpha->text());
  EXPECT_EQ("95.00 % confidence interval", f->lblConfInt->text());
  // A component never computed has no result yet: nothing is shown for it.
  EXPECT_EQ("", f->STHypResult->text());
  EXPECT_EQ("", f->STSignif->text());
  EXPECT_EQ("", f->STConfInt->text());
  EXPECT_EQ(0, f->PageControl()->currentIndex());
  EXPECT_EQ("Data size", f->ButtonDataSize->text());
  EXPECT_EQ("Variance : ", f->lblPar1->text());
  EXPECT_TRUE(f->EditPar1->toolTip().contains("standard deviation"));
}

// Choosing an item writes the method into the component at once, with no OK, and reapplies the
// visibility table: chi-square hides Par0, and the paired test hides the whole parameter group and
// shows the second grid.
TEST_F(HypEditor, VisibilityFollowsTheMethodChosen) {
  THypothesisTestEditor* f = Open();
  f->ComboBox1->setCurrentIndex(hmChiSquareTest);
  EXPECT_EQ(hmChiSquareTest, comp_.HypothesisMethod());
  EXPECT_TRUE(f->lblPar0->isHidden());
  EXPECT_TRUE(f->EditPar0->isHidden());
  EXPECT_FALSE(f->EditPar1->isHidden());
  EXPECT_FALSE(f->GroupBoxPars->isHidden());
  EXPECT_TRUE(f->StringGridData2->isHidden());

  f->ComboBox1->setCurrentIndex(hmZTest);
  EXPECT_FALSE(f->EditPar0->isHidden());
  EXPECT_FALSE(f->EditPar1->isHidden());

  f->ComboBox1->setCurrentIndex(hmTTest2Paired);
  EXPECT_FALSE(f->StringGridData2->isHidden());
  EXPECT_FALSE(f->lblData2->isHidden());
  EXPECT_TRUE(f->GroupBoxPars->isHidden());

  f->HypTypeButtons->button(htRightTailed)->click();
  EXPECT_EQ(htRightTailed, comp_.HypothesisType());
}

// Answering 5 to the size prompt gives six grid rows: one fixed header row plus one row per value.
// Cells are addressed as (column, row), so the i-th value sits at column 1, row i + 1. For the
// mean 1.96 against 1.5, p = 0.1718 is above alpha 0.05, so the hypothesis is not rejected.
TEST_F(HypEditor, RecalculateReadsTheGridsAndShowsTheResult) {
  comp_.SetHypothesisMethod(hmTTest1);
  comp_.SetMean(1.5);
  THypothesisTestEditor* f = Open();
  dialogs_->Inputs.push_back(QString("5"));
  f->ButtonDataSize->click();
  ASSERT_EQ(6, f->StringGridData1->RowCount());
  const char* typed[] = {"1.2", "2.3", "1.9", "2.8", "1.6"};
  for (int i = 0; i < 5; ++i) f->StringGridData1->SetCells(1, i + 1, typed[i]);
  f->ButtonRecalc->click();
  EXPECT_TRUE(dialogs_->Errors.empty());
  EXPECT_EQ(5, comp_.DataVec1().Length());
  EXPECT_EQ("0.1718", f->STSignif->text());
  EXPECT_EQ("[1.1916 , 2.7284]", f->STConfInt->text());
  EXPECT_EQ("Hypothesis not rejected", f->STHypResult->text());
  // After Recalculate the grid is rewritten in display format: four decimals with a leading space.
  EXPECT_EQ(" 2.3000", f->StringGridData1->Cells(1, 2));
}

// "2,x" sits in grid row 2, which the message reports as "row 1": the row is counted from the
// first value, after the header row. The failed parse stops everything, so the component keeps 2
// at that index and its result stays hrNan.
TEST_F(HypEditor, ACellThatIsNoNumberIsReportedAndNothingIsComputed) {
  comp_.SetHypothesisMethod(hmTTest1);
  comp_.DataVec1().SetIt(false, {1, 2, 3});
  THypothesisTestEditor* f = Open();
  f->StringGridData1->SetCells(1, 2, "2,x");
  f->ButtonRecalc->click();
  ASSERT_EQ(1u, dialogs_->Errors.size());
  EXPECT_TRUE(dialogs_->Errors[0].contains("Data (1)")) << dialogs_->Errors[0].toStdString();
  EXPECT_TRUE(dialogs_->Errors[0].contains("\"2,x\"")) << dialogs_->Errors[0].toStdString();
  EXPECT_TRUE(dialogs_->Errors[0].contains("row 1")) << dialogs_->Errors[0].toStdString();
  EXPECT_EQ(2, comp_.DataVec1()[1]);
  EXPECT_EQ(hrNan, comp_.Result());
}

// The grid shows 1/3 as " 0.3333". Recalculate must not parse that rounded text back for cells
// nobody edited; otherwise 1/3 and 0.123456789 would lose precision while only the middle value
// was meant to change.
TEST_F(HypEditor, RecalculateKeepsTheExactValuesOfCellsLeftAlone) {
  comp_.SetHypothesisMethod(hmTTest1);
  comp_.DataVec1().SetIt(false, {1.0 / 3, 2.0 / 3, 0.123456789});
  THypothesisTestEditor* f = Open();
  EXPECT_EQ(" 0.3333", f->StringGridData1->Cells(1, 1));
  f->StringGridData1->SetCells(1, 2, "5");
  f->ButtonRecalc->click();
  ASSERT_EQ(3, comp_.DataVec1().Length());
  EXPECT_EQ(1.0 / 3, comp_.DataVec1()[0]);
  EXPECT_EQ(5, comp_.DataVec1()[1]);
  EXPECT_EQ(0.123456789, comp_.DataVec1()[2]);
}

// One size prompt resizes both data vectors to the same length. It is prefilled with the current
// length, 0 for a fresh component. Cancel and negative answers leave length and values alone, and
// shrinking keeps the leading values.
TEST_F(HypEditor, DataSizeResizesBothVectorsAndCancelChangesNothing) {
  THypothesisTestEditor* f = Open();
  dialogs_->Inputs.push_back(QString("7"));
  f->ButtonDataSize->click();
  ASSERT_EQ(1u, dialogs_->InputsAsked.size());
  EXPECT_EQ("Data vector length", dialogs_->InputsAsked[0].first);
  EXPECT_EQ("Length:", dialogs_->InputsAsked[0].second);
  EXPECT_EQ("0", dialogs_->InputsPrefilled[0]);
  EXPECT_EQ(7, comp_.DataVec1().Length());
  EXPECT_EQ(7, comp_.DataVec2().Length());
  // A sum of 0 at each index checks the new elements of both vectors in one expectation.
  for (int i = 0; i < 7; ++i) EXPECT_EQ(0, comp_.DataVec1()[i] + comp_.DataVec2()[i]);
  EXPECT_EQ(8, f->StringGridData1->RowCount());
  EXPECT_EQ(1, f->StringGridData1->FixedRows());
  EXPECT_EQ(1, f->StringGridData1->FixedCols());
  EXPECT_EQ(8, f->StringGridData2->RowCount());
  // New cells show as zero in display format.
  EXPECT_EQ(" 0.0000", f->StringGridData1->Cells(1, 1));

  comp_.DataVec1()[0] = 4.5;
  dialogs_->Inputs.push_back(std::nullopt);  // Cancel
  f->ButtonDataSize->click();
  EXPECT_EQ(7, comp_.DataVec1().Length());
  EXPECT_EQ(4.5, comp_.DataVec1()[0]);

  dialogs_->Inputs.push_back(QString("-2"));
  f->ButtonDataSize->click();
  ASSERT_EQ(1u, dialogs_->Errors.size());
  EXPECT_TRUE(dialogs_->Errors[0].contains("must not be negative"));
  EXPECT_EQ(7, comp_.DataVec1().Length());

  // Shrinking from 7 to 3 keeps the prefix, so the 4.5 set by hand survives.
  dialogs_->Inputs.push_back(QString("3"));
  f->ButtonDataSize->click();
  EXPECT_EQ(3, comp_.DataVec1().Length());
  EXPECT_EQ(4.5, comp_.DataVec1()[0]);
}

// A length beyond what the grids show is asked about first; the grids then
// show the first values, and the others stay through an edit and
// Recalculate.
TEST_F(HypEditor, ALengthBeyondTheGridsAsksAndKeepsWhatIsNotShown) {
  // Two values give a grid of three rows, the header plus two.
  comp_.DataVec1().SetIt(false, {4, 5});
  THypothesisTestEditor* f = Open();
  // Five more values than the grid has data rows, so the confirmation is required.
  const int n = kEditorGridRows + 5;
  dialogs_->Inputs.push_back(QString::number(n));
  dialogs_->Confirms.push_back(false);
  f->ButtonDataSize->click();
  ASSERT_EQ(1u, dialogs_->ConfirmsAsked.size());
  EXPECT_TRUE(dialogs_->ConfirmsAsked[0].second.contains(QString::number(n)));
  EXPECT_EQ(2, comp_.DataVec1().Length());  // declined: nothing changed
  // After a declined confirmation the grid is not rebuilt either.
  EXPECT_EQ(3, f->StringGridData1->RowCount());

  dialogs_->Inputs.push_back(QString::number(n));
  dialogs_->Confirms.push_back(true);
  f->ButtonDataSize->click();
  ASSERT_EQ(n, comp_.DataVec1().Length());
  // The grid stops at kEditorGridRows data rows plus the header, while the vector holds all n
  // values.
  EXPECT_EQ(kEditorGridRows + 1, f->StringGridData1->RowCount());
  // The last element has no grid cell. Recalculate must merge the visible rows into the vector
  // without truncating it to the grid's size.
  comp_.DataVec1().Values()[std::size_t(n - 1)] = 9;  // beyond the grid
  f->StringGridData1->SetCells(1, 2, "6.5");
  f->ButtonRecalc->click();
  ASSERT_TRUE(dialogs_->Errors.empty()) << dialogs_->Errors[0].toStdString();
  ASSERT_EQ(n, comp_.DataVec1().Length());
  EXPECT_EQ(4, comp_.DataVec1()[0]);
  EXPECT_EQ(6.5, comp_.DataVec1()[1]);
  EXPECT_EQ(9, comp_.DataVec1()[n - 1]);
  EXPECT_EQ(" 6.5000", f->StringGridData1->Cells(1, 2));
}

// Cancel restores the state the component had when the form opened: alpha, mean, method and the
// three data values, undoing the resize to 2. Because the edits had already reached the component,
// the earlier Recalc result is no longer trusted, which is why the component is marked dirty.
TEST_F(HypEditor, CancelGivesBackInputsAndDataAndMarksTheResultsStale) {
  comp_.SetAlpha(0.05);
  comp_.SetMean(2);
  comp_.DataVec1().SetIt(false, {1, 2, 3});
  comp_.Recalc();
  THypothesisTestEditor* f = Open();
  f->EditAlpha->setText("0.1");
  f->EditPar0->setText("7");
  // Typed settings reach the component while typing, before OK or Cancel.
  EXPECT_EQ(0.1, comp_.Alpha());
  EXPECT_EQ(7, comp_.Mean());
  dialogs_->Inputs.push_back(QString("2"));
  f->ButtonDataSize->click();
  f->ComboBox1->setCurrentIndex(hmTTest1);
  f->ButtonCancel->click();
  // The form's pending deletion is processed so the count below can reach zero.
  ProcessDeletes();
  EXPECT_EQ(0.05, comp_.Alpha());
  EXPECT_EQ(2, comp_.Mean());
  EXPECT_EQ(hmZTest, comp_.HypothesisMethod());
  ASSERT_EQ(3, comp_.DataVec1().Length());
  EXPECT_EQ(3, comp_.DataVec1()[2]);
  EXPECT_TRUE(comp_.Dirty());
  EXPECT_FALSE(comp_.EditorActive());
  EXPECT_EQ(0, FormsAlive<THypothesisTestEditor>());
}

// Alpha 0.025 fits the three-decimal display exactly; mean 1.234 shows as "1.23". Changing the
// method redisplays every edit, and if the redisplay fired the edit's change handling, Mean would
// become 1.23.
TEST_F(HypEditor, ARedisplayNeverWritesARoundedValueBack) {
  comp_.SetAlpha(0.025);
  comp_.SetMean(1.234);
  THypothesisTestEditor* f = Open();
  EXPECT_EQ("0.025", f->EditAlpha->text());
  EXPECT_EQ("1.23", f->EditPar0->text());
  f->ComboBox1->setCurrentIndex(hmTTest1);  // redisplays
  EXPECT_EQ(1.234, comp_.Mean());
  // Text on its way to a number waits; the number then applies.
  f->EditPar0->setText("-");
  // A lone "-" may still become a number, so it is neither applied nor reported.
  EXPECT_EQ(1.234, comp_.Mean());
  EXPECT_TRUE(dialogs_->Errors.empty());
  f->EditPar0->setText("-0.5");
  EXPECT_EQ(-0.5, comp_.Mean());
}

// The buttons step by hundredths; a step onto 1, which is no significance
// level, is not taken, and leaving the edit says so.
TEST_F(HypEditor, AlphaStepsByHundredthsWithinZeroAndOne) {
  THypothesisTestEditor* f = Open();
  // One step from 0.05 gives 0.06, compared with DOUBLE_EQ because the sum is not exact in binary.
  f->EditAlpha->UpClick();
  EXPECT_DOUBLE_EQ(0.06, comp_.Alpha());
  f->EditAlpha->setText("0.995");
  f->EditAlpha->UpClick();
  // From 0.995 a step reaches the text "1.00", outside (0, 1), so the component keeps 0.995 and
  // finishing the edit puts that value back into the text.
  EXPECT_EQ("1.00", f->EditAlpha->text());
  EXPECT_EQ(0.995, comp_.Alpha());
  emit f->EditAlpha->editingFinished();
  EXPECT_EQ("0.995", f->EditAlpha->text());
  EXPECT_EQ(0.995, comp_.Alpha());
}

// Text that does not become a number in range is waited for while typing,
// reported naming the field when editing finishes, and replaced by the value
// the component kept; an empty edit shows it again without a word.
TEST_F(HypEditor, SettingsThatAreNoNumberOrOutOfRangeAreReportedWhenEditingFinishes) {
  // Each case types a text, checks that nothing is reported yet, then finishes the edit. The text
  // must fall back to what it showed before, exactly the listed messages must appear, and none of
  // the three settings may change. EditPar1 feeds Sigma, whose bound is strictly above 0.
  comp_.SetHypothesisMethod(hmZTest);
  comp_.SetAlpha(0.05);
  comp_.SetMean(2);
  comp_.SetSigma(0.5);
  THypothesisTestEditor* f = Open();
  struct Case {
    TQrmFloatEdit* edit;
    const char* text;
    const char* message;  // nullptr: none
  };
  const char* alpha = "Alpha must be greater than 0 and less than 1.";
  const Case cases[] = {
      {f->EditAlpha, "1308", alpha},
      {f->EditAlpha, "0", alpha},
      {f->EditAlpha, "1", alpha},
      {f->EditAlpha, "-0.5", alpha},
      {f->EditAlpha, "-", "Alpha : '-' is not a valid floating point value."},
      {f->EditAlpha, "0.0.5", "Alpha : '0.0.5' is not a valid floating point value."},
      {f->EditAlpha, "", nullptr},
      {f->EditPar0, "+", "Mean : '+' is not a valid floating point value."},
      {f->EditPar0, "1i", "Mean : '1i' is not a valid floating point value."},
      {f->EditPar1, "-1", "Variance must be greater than 0."},
      {f->EditPar1, "0", "Variance must be greater than 0."},
      {f->EditPar1, "--", "Variance : '--' is not a valid floating point value."},
  };
  for (const Case& c : cases) {
    dialogs_->Errors.clear();
    // The text before typing is what editingFinished is expected to restore from the value the
    // component kept.
    const QString before = c.edit->text();
    c.edit->setText(c.text);
    EXPECT_TRUE(dialogs_->Errors.empty()) << c.text;  // typing waits
    emit c.edit->editingFinished();
    EXPECT_EQ(before, c.edit->text()) << c.text;
    // Comparing whole vectors checks both the wording and that exactly one message, or none, was
    // raised.
    const std::vector<QString> expected =
        c.message ? std::vector<QString>{c.message} : std::vector<QString>{};
    EXPECT_EQ(expected, dialogs_->Errors) << c.text;
    // All three settings are checked after every case, so a rejected text in one edit cannot leak
    // into another setting.
    EXPECT_EQ(0.05, comp_.Alpha()) << c.text;
    EXPECT_EQ(2, comp_.Mean()) << c.text;
    EXPECT_EQ(0.5, comp_.Sigma()) << c.text;
  }
  // A large mean is a mean.
  f->EditPar0->setText("1308");
  emit f->EditPar0->editingFinished();
  EXPECT_EQ(1308, comp_.Mean());
  // A small positive sigma passes, because the only bound is above 0.
  f->EditPar1->setText("1e-3");
  emit f->EditPar1->editingFinished();
  EXPECT_EQ(1e-3, comp_.Sigma());
}

// "Recalculate" ends no editing: a text still out of range is reported
// first, shown as the value in force, and nothing is computed.
TEST_F(HypEditor, RecalculateReportsASettingStillBeingTyped) {
  // With the variance edit at "0", Recalculate reports it and resets the text to the kept 0.5,
  // shown with two decimals. The second click then computes the z test on {1, 2, 3}, which clears
  // Dirty.
  comp_.SetHypothesisMethod(hmZTest);
  comp_.DataVec1().SetIt(false, {1, 2, 3});
  comp_.SetMean(2);
  comp_.SetSigma(0.5);
  THypothesisTestEditor* f = Open();
  f->EditPar1->setText("0");
  f->ButtonRecalc->click();
  EXPECT_EQ(std::vector<QString>{"Variance must be greater than 0."}, dialogs_->Errors);
  EXPECT_EQ("0.50", f->EditPar1->text());
  EXPECT_TRUE(comp_.Dirty());  // nothing computed
  dialogs_->Errors.clear();
  f->ButtonRecalc->click();
  EXPECT_TRUE(dialogs_->Errors.empty());
  EXPECT_FALSE(comp_.Dirty());
}

// The dialog's ShowLive option starts the form with its Live item checked. While it stays checked,
// the Recalculate button is hidden; unchecking it brings the button back.
TEST_F(HypEditor, LiveHidesRecalculate) {
  dialog_.SetShowLive(true);
  THypothesisTestEditor* f = Open();
  EXPECT_TRUE(f->LiveItem->isChecked());
  EXPECT_TRUE(f->ButtonRecalc->isHidden());
  f->LiveItem->trigger();
  QApplication::processEvents();  // the bar lays its buttons out anew
  EXPECT_FALSE(f->ButtonRecalc->isHidden());
}

// Turning AutoUpdate on for the paired test with only the first vector filled throws, yet leaves
// AutoUpdate on. Opening and cancelling must then compute nothing: a compute here would throw out
// of Open or the click.
TEST_F(HypEditor, OpeningAndCancellingNeverComputes) {
  // An input that makes the test raise, with AutoUpdate on.
  comp_.SetHypothesisMethod(hmTTest2Paired);
  comp_.DataVec1().SetIt(false, {1, 2, 3});
  EXPECT_ANY_THROW(comp_.SetAutoUpdate(true));
  ASSERT_TRUE(comp_.AutoUpdate());
  THypothesisTestEditor* f = nullptr;
  ASSERT_NO_THROW(f = Open());
  ASSERT_NE(f, nullptr);
  ASSERT_NO_THROW(f->ButtonCancel->click());
  EXPECT_TRUE(dialogs_->Errors.empty());
  EXPECT_FALSE(comp_.EditorActive());
}

// OnModal runs in place of the modal loop and receives the form. Alpha typed there and confirmed
// with OK stays in the component, and the form is gone afterwards.
TEST_F(HypEditor, ShowDialogIsModalAndOpensNothingWhileAnEditorIsOpen) {
  QString title;
  dialogs_->OnModal = [&](QWidget& form) {
    title = form.windowTitle();
    auto* editor = dynamic_cast<THypothesisTestEditor*>(&form);
    // An ASSERT inside the lambda returns only from the lambda, so on failure the clicks are
    // skipped but the checks after ShowDialog still run.
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(editor->isWindow());
    editor->show();  // as the modal loop does
    editor->EditAlpha->setText("0.01");
    editor->ButtonOK->click();
  };
  ShowDialog(&comp_);
  ProcessDeletes();
  EXPECT_EQ("Hypothesis testing", title);
  EXPECT_EQ(0.01, comp_.Alpha());
  EXPECT_FALSE(comp_.EditorActive());
  EXPECT_EQ(0, FormsAlive<THypothesisTestEditor>());

  Open();
  ASSERT_EQ(1, FormsAlive<THypothesisTestEditor>());
  // Clearing the record means the check below sees only the second ShowDialog call. With a
  // non-modal editor already open for this component, that call shows nothing and builds no second
  // form.
  dialogs_->ModalShown.clear();
  ShowDialog(&comp_);
  EXPECT_TRUE(dialogs_->ModalShown.empty());
  EXPECT_EQ(1, FormsAlive<THypothesisTestEditor>());
}

// StayOnTop reaches both the form style and the Qt window flag, and Docking off gives dkDrag. Each
// menu item toggles its own setting: Dock switches to dkDock, and StayOnTop switches back to
// fsNormal.
TEST_F(HypEditor, TheDialogsOptionsReachTheForm) {
  dialog_.SetStayOnTop(true);
  dialog_.SetDocking(false);
  THypothesisTestEditor* f = Open();
  EXPECT_TRUE(f->StayOnTopItem->isChecked());
  EXPECT_EQ(fsStayOnTop, f->FormStyle());
  EXPECT_TRUE(f->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
  EXPECT_FALSE(f->DockItem->isChecked());
  EXPECT_EQ(dkDrag, f->DragKind());
  EXPECT_FALSE(f->LiveItem->isChecked());
  EXPECT_FALSE(f->ButtonRecalc->isHidden());
  f->DockItem->trigger();
  EXPECT_EQ(dkDock, f->DragKind());
  f->StayOnTopItem->trigger();
  EXPECT_EQ(fsNormal, f->FormStyle());
}

// Executed with a parent widget, the form becomes that page's child instead of a window, and it
// still counts as the component's active editor.
TEST_F(HypEditor, EmbeddedInAPage) {
  QWidget page;
  dialog_.Execute(false, &page);
  THypothesisTestEditor* f = Form();
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(&page, f->parentWidget());
  EXPECT_FALSE(f->isWindow());
  EXPECT_TRUE(comp_.EditorActive());
}

// ---------------------------------------------------------------------------

class MLREditor : public ::testing::Test {
 protected:
  // Same setup as the hypothesis fixture, with the regression dialog bound to its own component.
  MLREditor() {
    RegisterKesmarClasses();
    dialog_.SetSource(&comp_);
  }
  ~MLREditor() override {
    if (Form() != nullptr) Form()->close();
    ProcessDeletes();
  }
  TMulLinRegressEditor* Open() {
    dialog_.Execute(false);
    return Form();
  }
  TMulLinRegressEditor* Form() { return dynamic_cast<TMulLinRegressEditor*>(dialog_.Form()); }
  // A is set as a 4 x 1 matrix, row-major, holding one regressor. With the constant term, mean a =
  // 2.5, mean y = 5, Sxx = 5 and Sxy = 9.7, so the slope is 9.7 / 5 = 1.94 and the intercept is 5
  // - 1.94 * 2.5 = 0.15.
  void FourPointLine() {
    comp_.A().SetIt(4, 1, false, {1, 2, 3, 4});
    comp_.Y().SetIt(false, {2.1, 3.9, 6.2, 7.8});
  }

  testing::TScriptedDialogsScope dialogs_;
  TQrmMulLinReg comp_;
  TMulLinRegDialog dialog_;
};

// The component was computed before opening, so the first display already carries the interval
// captions for alpha 0.05 in coefficient columns 2 and 3.
TEST_F(MLREditor, TheFirstDisplayShowsTheIntervalCaptions) {
  FourPointLine();
  comp_.Recalc();
  TMulLinRegressEditor* f = Open();
  ASSERT_NE(f, nullptr);
  EXPECT_EQ("Multiple linear regression", f->windowTitle());
  EXPECT_EQ("A size (r x c)", f->ButtonDataSize->text());
  EXPECT_EQ("Lower 95.0 % CI", f->StringGridCoeff->Cells(2, 0));
  EXPECT_EQ("Upper 95.0 % CI", f->StringGridCoeff->Cells(3, 0));
  EXPECT_EQ("Coefficient", f->StringGridCoeff->Cells(0, 0));
  EXPECT_EQ("0.05", f->EditAlpha->text());
  EXPECT_TRUE(f->chkConstant->isChecked());
  EXPECT_FALSE(f->chkUseWeights->isChecked());
}

// The five statistics labels stay empty until a fit exists, and are filled by the first
// Recalculate.
TEST_F(MLREditor, StatisticsAreEmptyUntilAFitIsComputed) {
  FourPointLine();
  TMulLinRegressEditor* f = Open();
  for (QLabel* label : {f->lblFStat, f->lblR2Stat, f->lblSignif, f->lblResVar, f->lblAdjustedR2})
    EXPECT_EQ("", label->text()) << label->objectName().toStdString();
  f->ButtonRecalc->click();
  EXPECT_EQ("0.996", f->lblR2Stat->text());
}

// Grid A has a header row plus 4 data rows, and a header column plus 1 regressor column. The
// coefficient rows hold the intercept and the slope, each as estimate, standard error, lower bound
// and upper bound. The residual rows hold actual, fitted and residual values, for example 2.1 -
// (0.15 + 1.94 * 1) = 0.01.
TEST_F(MLREditor, RecalculateShowsTheFitAndItsStatistics) {
  FourPointLine();
  TMulLinRegressEditor* f = Open();
  ASSERT_EQ(5, f->StringGridA->RowCount());
  ASSERT_EQ(2, f->StringGridA->ColCount());
  f->ButtonRecalc->click();
  ASSERT_TRUE(dialogs_->Errors.empty()) << dialogs_->Errors[0].toStdString();
  const TStringGrid& c = *f->StringGridCoeff;
  ASSERT_EQ(3, c.RowCount());
  const char* coeff[2][4] = {{"0.1500", "0.2480", "-0.9170", "1.2170"},
                             {"1.9400", "0.0906", "1.5504", "2.3296"}};
  for (int r = 0; r < 2; ++r)
    for (int col = 0; col < 4; ++col) EXPECT_EQ(coeff[r][col], c.Cells(col, r + 1)) << r << col;
  const TStringGrid& res = *f->StringGridRes;
  ASSERT_EQ(5, res.RowCount());
  EXPECT_EQ("Actual", res.Cells(0, 0));
  const char* rows[4][3] = {{"2.1000", "2.0900", "0.0100"},
                            {"3.9000", "4.0300", "-0.1300"},
                            {"6.2000", "5.9700", "0.2300"},
                            {"7.8000", "7.9100", "-0.1100"}};
  for (int r = 0; r < 4; ++r)
    for (int col = 0; col < 3; ++col) EXPECT_EQ(rows[r][col], res.Cells(col, r + 1)) << r << col;
  EXPECT_EQ("0.996", f->lblR2Stat->text());
  EXPECT_EQ("0.993", f->lblAdjustedR2->text());
  EXPECT_EQ("458.976", f->lblFStat->text());
  EXPECT_EQ("0.041", f->lblResVar->text());
  EXPECT_EQ("0.002", f->lblSignif->text());
  // Descriptive rows hold name, mean, standard deviation, minimum and maximum, one per A column
  // and one for Y.
  const TStringGrid& d = *f->StringGridDescStat;
  ASSERT_EQ(3, d.RowCount());
  const char* desc[2][5] = {{"A column 0", "2.5000", "1.2910", "1.0000", "4.0000"},
                            {"Y column", "5.0000", "2.5100", "2.1000", "7.8000"}};
  for (int r = 0; r < 2; ++r)
    for (int col = 0; col < 5; ++col) EXPECT_EQ(desc[r][col], d.Cells(col, r + 1)) << r << col;
  EXPECT_EQ("Variable", d.Cells(0, 0));
}

// Alpha 0.025 shows as "0.03" at two decimals, while the caption uses the exact 97.5 %. A
// redisplay must not store 0.03. ConfPercent is (1 - alpha) * 100, close to but not exactly 90 for
// alpha 0.1, hence EXPECT_NEAR.
TEST_F(MLREditor, AlphaShownRoundedStaysAsItWas) {
  FourPointLine();
  comp_.Recalc();
  comp_.SetAlpha(0.025);
  TMulLinRegressEditor* f = Open();
  EXPECT_EQ("0.03", f->EditAlpha->text());
  EXPECT_EQ("Lower 97.5 % CI", f->StringGridCoeff->Cells(2, 0));
  f->chkUseWeights->click();  // redisplays
  EXPECT_EQ(0.025, comp_.Alpha());
  f->EditAlpha->setText("0.1");
  EXPECT_EQ(0.1, comp_.Alpha());
  EXPECT_NEAR(90, f->ConfPercent(), 1e-12);
}

// The regression form follows the same rule: the text reverts to "0.05", and both the alpha and
// the confidence percent keep their values.
TEST_F(MLREditor, AlphaOutOfRangeOrNoNumberIsReportedWhenEditingFinishes) {
  FourPointLine();
  comp_.SetAlpha(0.05);
  TMulLinRegressEditor* f = Open();
  for (const auto& [text, message] : std::initializer_list<std::pair<const char*, const char*>>{
           {"1308", "Alpha must be greater than 0 and less than 1."},
           {"-1", "Alpha must be greater than 0 and less than 1."},
           {"-", "Alpha : '-' is not a valid floating point value."}}) {
    dialogs_->Errors.clear();
    f->EditAlpha->setText(text);
    emit f->EditAlpha->editingFinished();
    EXPECT_EQ("0.05", f->EditAlpha->text()) << text;
    EXPECT_EQ(0.05, comp_.Alpha()) << text;
    EXPECT_NEAR(95, f->ConfPercent(), 1e-12) << text;
    EXPECT_EQ(std::vector<QString>{message}, dialogs_->Errors) << text;
  }
}

// "Use weights" on data without weights gives weights of 0, which would
// leave every result undefined: Recalculate says so and computes nothing.
TEST_F(MLREditor, UseWeightsNeedsWeightsThatWeigh) {
  // Checking "Use weights" sizes the weights like Y, with zeros. Recalculate rejects all zeros and
  // also a negative weight; B of length 0 means no fit was made. Equal weights of 1 are accepted,
  // and B then holds the intercept and the slope.
  FourPointLine();
  TMulLinRegressEditor* f = Open();
  f->chkUseWeights->click();
  ASSERT_TRUE(comp_.UseWeights());
  ASSERT_EQ(4, comp_.Weights().Length());
  f->ButtonRecalc->click();
  const std::vector<QString> message{
      "Weights must be at least 0, and not all 0, while \"Use weights\" is checked."};
  EXPECT_EQ(message, dialogs_->Errors);
  EXPECT_EQ(0, comp_.RegressResult().B().Length());
  dialogs_->Errors.clear();
  f->StringGridW->SetCells(1, 1, "1");
  f->StringGridW->SetCells(1, 2, "-1");
  f->ButtonRecalc->click();
  EXPECT_EQ(message, dialogs_->Errors);
  dialogs_->Errors.clear();
  for (int r = 1; r <= 4; ++r) f->StringGridW->SetCells(1, r, "1");
  f->ButtonRecalc->click();
  EXPECT_TRUE(dialogs_->Errors.empty());
  ASSERT_EQ(2, comp_.RegressResult().B().Length());
  // Equal weights give the unweighted fit: slope Sxy / Sxx = 9.7 / 5.
  EXPECT_NEAR(1.94, comp_.RegressResult().B()[1], 1e-12);
}

// Resizing 3 x 2 to 4 x 1 keeps the overlapping block: column 0 of the first three rows (1, 3, 5),
// with a new row of 0. Y and the weights follow the new row count and keep their leading values.
// The rows prompt is prefilled with the current 3.
TEST_F(MLREditor, ResizeKeepsTheOverlappingBlock) {
  comp_.A().SetIt(3, 2, false, {1, 2, 3, 4, 5, 6});
  comp_.Y().SetIt(false, {7, 8, 9});
  comp_.Weights().SetIt(false, {1, 1, 2});
  TMulLinRegressEditor* f = Open();
  dialogs_->Inputs.push_back(QString("4"));
  dialogs_->Inputs.push_back(QString("1"));
  f->ButtonDataSize->click();
  ASSERT_EQ(2u, dialogs_->InputsAsked.size());
  EXPECT_EQ("New number of rows", dialogs_->InputsAsked[0].first);
  EXPECT_EQ("3", dialogs_->InputsPrefilled[0]);
  EXPECT_EQ("New number of cols", dialogs_->InputsAsked[1].first);
  EXPECT_EQ("Cols:", dialogs_->InputsAsked[1].second);
  ASSERT_EQ(4, comp_.A().Rows());
  ASSERT_EQ(1, comp_.A().Cols());
  EXPECT_EQ(1, comp_.A()(0, 0));
  EXPECT_EQ(3, comp_.A()(1, 0));
  EXPECT_EQ(5, comp_.A()(2, 0));
  EXPECT_EQ(0, comp_.A()(3, 0));
  ASSERT_EQ(4, comp_.Y().Length());
  EXPECT_EQ(9, comp_.Y()[2]);
  EXPECT_EQ(0, comp_.Y()[3]);
  ASSERT_EQ(4, comp_.Weights().Length());
  EXPECT_EQ(2, comp_.Weights()[2]);
  EXPECT_EQ(5, f->StringGridA->RowCount());
  EXPECT_EQ(2, f->StringGridA->ColCount());

  // Cancel at the second question changes nothing.
  dialogs_->Inputs.push_back(QString("2"));
  // A cancel at the columns prompt also discards the rows answer, so the row count stays 4 instead
  // of becoming 2.
  dialogs_->Inputs.push_back(std::nullopt);
  f->ButtonDataSize->click();
  EXPECT_EQ(4, comp_.A().Rows());
  EXPECT_EQ(4, comp_.Y().Length());
}

// Only one column past what the grid shows is enough to ask first. Declining leaves both the
// matrix and the grid as they were.
TEST_F(MLREditor, ASizeBeyondTheGridsAsksFirst) {
  FourPointLine();
  TMulLinRegressEditor* f = Open();
  dialogs_->Inputs.push_back(QString("4"));
  dialogs_->Inputs.push_back(QString::number(kEditorGridCols + 1));
  dialogs_->Confirms.push_back(false);
  f->ButtonDataSize->click();
  ASSERT_EQ(1u, dialogs_->ConfirmsAsked.size());
  EXPECT_EQ(1, comp_.A().Cols());
  EXPECT_EQ(2, f->StringGridA->ColCount());
  // A size the grids show in full is not asked about.
  dialogs_->Inputs.push_back(QString("6"));
  dialogs_->Inputs.push_back(QString("2"));
  f->ButtonDataSize->click();
  EXPECT_EQ(1u, dialogs_->ConfirmsAsked.size());
  EXPECT_EQ(7, f->StringGridA->RowCount());
}

// Opening with weights in use extends the two stored weights to the length of Y, keeping them and
// padding with 0.
TEST_F(MLREditor, OpeningWithWeightsInUseSizesThemLikeY) {
  FourPointLine();
  comp_.SetUseWeights(true);
  comp_.Weights().SetIt(false, {2, 3});
  TMulLinRegressEditor* f = Open();
  EXPECT_TRUE(f->chkUseWeights->isChecked());
  ASSERT_EQ(4, comp_.Weights().Length());
  EXPECT_EQ(3, comp_.Weights()[1]);
  EXPECT_EQ(0, comp_.Weights()[3]);
  EXPECT_EQ(5, f->StringGridW->RowCount());
}

// Two weights for four rows do not fit, so AutoUpdate throws; opening and cancelling must still
// compute nothing. Cancel undoes the cell edit, the constant flag, the resize and even the weights
// resize made on opening, leaving the component dirty.
TEST_F(MLREditor, CancelRestoresDataAndNeverComputes) {
  FourPointLine();
  comp_.Weights().SetIt(false, {1, 2});  // a system that does not fit
  comp_.SetUseWeights(true);
  EXPECT_ANY_THROW(comp_.SetAutoUpdate(true));
  TMulLinRegressEditor* f = nullptr;
  ASSERT_NO_THROW(f = Open());
  f->StringGridA->SetCells(1, 1, "10");
  f->chkConstant->click();
  EXPECT_FALSE(comp_.Constant());
  dialogs_->Inputs.push_back(QString("2"));
  dialogs_->Inputs.push_back(QString("3"));
  f->ButtonDataSize->click();
  ASSERT_NO_THROW(f->ButtonCancel->click());
  ProcessDeletes();
  EXPECT_TRUE(comp_.Constant());
  ASSERT_EQ(4, comp_.A().Rows());
  ASSERT_EQ(1, comp_.A().Cols());
  EXPECT_EQ(1, comp_.A()(0, 0));
  EXPECT_EQ(7.8, comp_.Y()[3]);
  ASSERT_EQ(2, comp_.Weights().Length());
  EXPECT_TRUE(comp_.Dirty());
  EXPECT_FALSE(comp_.EditorActive());
}

// Cells left untouched keep their exact values through Recalculate: 1/3 in A and 7.80001 in Y,
// which the grid shows rounded to four decimals.
TEST_F(MLREditor, RecalculateKeepsTheExactValuesOfCellsLeftAlone) {
  comp_.A().SetIt(4, 1, false, {1.0 / 3, 2, 3, 4});
  comp_.Y().SetIt(false, {2.1, 3.9, 6.2, 7.80001});
  TMulLinRegressEditor* f = Open();
  f->StringGridA->SetCells(1, 2, "2.5");
  f->ButtonRecalc->click();
  EXPECT_EQ(1.0 / 3, comp_.A()(0, 0));
  EXPECT_EQ(2.5, comp_.A()(1, 0));
  EXPECT_EQ(7.80001, comp_.Y()[3]);
}

// "abc" sits at grid column 1, row 3, reported as "row 2, column 0": both are counted from the
// first data cell, past the header row and the header column.
TEST_F(MLREditor, ACellThatIsNoNumberIsReported) {
  FourPointLine();
  TMulLinRegressEditor* f = Open();
  f->StringGridA->SetCells(1, 3, "abc");
  f->ButtonRecalc->click();
  ASSERT_EQ(1u, dialogs_->Errors.size());
  const std::string e = dialogs_->Errors[0].toStdString();
  EXPECT_NE(std::string::npos, e.find("\"abc\"")) << e;
  EXPECT_NE(std::string::npos, e.find("row 2, column 0")) << e;
  EXPECT_EQ(0, comp_.RegressResult().B().Length());
}

TEST_F(MLREditor, ShowDialogOpensTheEditorModally) {
  FourPointLine();
  dialogs_->OnModal = [&](QWidget& form) {
    auto* editor = dynamic_cast<TMulLinRegressEditor*>(&form);
    ASSERT_NE(editor, nullptr);
    editor->ButtonRecalc->click();
    editor->ButtonOK->click();
  };
  ShowDialog(&comp_);
  ProcessDeletes();
  ASSERT_EQ(1u, dialogs_->ModalShown.size());
  ASSERT_EQ(2, comp_.RegressResult().B().Length());
  // The slope is compared with the reference value to within 1e-12.
  EXPECT_NEAR(1.93999999999999972, comp_.RegressResult().B()[1], 1e-12);
  EXPECT_FALSE(comp_.Dirty());
  EXPECT_EQ(0, FormsAlive<TMulLinRegressEditor>());
}

}  // namespace
}  // namespace orb
