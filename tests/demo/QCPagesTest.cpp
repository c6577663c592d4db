// The control-chart pages, headless, on data files in a temporary current
// folder. Reference limits from mpmath at 30 digits (z = sqrt(2)
// erfinv(2p - 1), c4 from the gamma function).
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>
#include <cmath>
#include <functional>
#include <utility>

#include "PageTestSupport.h"
#include "components/OrbanumEdit.h"
#include "components/QrmClasses.h"
#include "components/chart/ChartEditor.h"
#include "components/chart/StatSeries.h"
#include "demo/ChartPageRules.h"
#include "demo/EWMA_Demo.h"
#include "demo/PageRegistry.h"
#include "demo/QCDemoData.h"
#include "demo/QC_Attr.h"
#include "demo/QC_CP.h"
#include "demo/QC_Pareto.h"
#include "demo/QC_XR.h"
#include "numeric/Orbanum.h"
#include "numeric/Qrm.h"
#include "statistics/ControlCharts.h"
#include "support/ScriptedDialogs.h"
#include "support/TempSettings.h"

namespace orb {
namespace {

using testing::ShowPage;
using testing::SnapshotPage;
using testing::TCurrentFolder;
using testing::TReported;
using testing::Type;
using testing::WithModal;

// Four subgroups of three: means 11, 11, 13, 9; standard deviations 1, 2,
// sqrt(3), 1; ranges 2, 4, 3, 2.
void WriteSmallSubgroups(const TCurrentFolder& folder, const char* name) {
  // The twelve values fill the four rows in order: {10, 12, 11}, {9, 13, 11}, {12, 12, 15}, {8,
  // 10, 9}, each row being one subgroup of three.
  TQrm m;
  m.SetIt(4, 3, false, {10, 12, 11, 9, 13, 11, 12, 12, 15, 8, 10, 9});
  // Written into the temporary current folder, which is where the page looks for the file named by
  // the constant.
  m.SaveToFile(folder.File(name));
}

std::vector<double> Ys(const TChartSeries& s) {
  return {s.YValues().Values().begin(), s.YValues().Values().end()};
}
std::vector<double> Xs(const TChartSeries& s) {
  return {s.XValues().Values().begin(), s.XValues().Values().end()};
}

// The marks the series would draw, by point.
QStringList Marks(TChartSeries& s) {
  // One entry per point, an empty string where no mark is drawn, so the expected value is a
  // QStringList of Count() entries with only the marked indices filled in.
  QStringList marks;
  for (int i = 0; i < s.Count(); ++i) marks << s.GetMarkText(i);
  return marks;
}

// folder_ is declared first, so the temporary folder is already current while the other members
// are built; each test writes its files into it before building and showing its page.
class QCPages : public ::testing::Test {
 protected:
  void SetUp() override { RegisterQrmToolsClasses(); }
  TCurrentFolder folder_;
  TReported reported_;
  testing::TTempSettings settings_;
  testing::TScriptedDialogsScope dialogs_;
};

// Builds a fresh registry and looks each class up by its name string, so a page renamed or left
// out of RegisterDemoPages fails here.
TEST(QCPagesRegistry, EveryControlChartPageOfTheCatalogueIsRegistered) {
  TPageRegistry pages;
  RegisterDemoPages(pages);
  for (const char* name : {"TfrmQCXR", "TfrmQCAttr", "TfrmQCCP", "TfrmParetoChart", "TfrmEWMA"})
    EXPECT_TRUE(pages.Contains(name)) << name;
}

// ============================================================ variables

TEST_F(QCPages, VariablesChartsAtTheDefault998Percent) {
  // Writes the four small subgroups under the variables page's file name.
  WriteSmallSubgroups(folder_, kQCXRFile);
  TfrmQCXR page;
  // The default confidence is already in force and shown in the edit before the page is shown.
  EXPECT_EQ(page.Edit1->text(), "99.80");
  EXPECT_EQ(page.Confidence(), 99.8);
  ShowPage(page);
  // Each case names a radio item, the chart title it gives, the three limits, and the expected
  // point values.
  struct Case {
    int item;
    const char* title;
    double cl, ucl, lcl;
    std::vector<double> points;
  } cases[] = {
      {0, "<X> Chart", 11.0, 13.884932128484183, 8.115067871515817, {11, 11, 13, 9}},
      {1, "R Chart", 2.75, 6.883614389731328, -1.383614389731328, {2, 4, 3, 2}},
      // The S chart's LCL of -0.8818 is raised to 0.
      {2, "S Chart", 1.4330127018922193, 3.7478098833084075, 0.0, {1, 2, std::sqrt(3.0), 1}},
  };
  for (const Case& c : cases) {
    // Clicking a radio item switches the chart and recomputes its limits at once.
    page.RadioGroup1->Item(c.item)->click();
    EXPECT_EQ(page.Chart1->Title().Text().value(0), c.title);
    EXPECT_NEAR(page.Series1->CL(), c.cl, 1e-13);
    EXPECT_NEAR(page.Series1->UCL(), c.ucl, 1e-13);
    EXPECT_NEAR(page.Series1->LCL(), c.lcl, 1e-13);
    ASSERT_EQ(page.Series1->Count(), 4);
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(page.Series1->YValues()[i], c.points[i], 1e-14);
    // Points are placed at their subgroup index, starting from 0.
    EXPECT_EQ(Xs(*page.Series1), (std::vector<double>{0, 1, 2, 3}));
  }
  EXPECT_TRUE(reported_.Messages.isEmpty()) << reported_.Messages.join('\n').toStdString();
}

TEST_F(QCPages, PointsBeyondTheLimitsOfTheDemoDataAreMarkedWithTheirIndex) {
  std::string error;
  // WriteQCDataFiles returns false and fills error when it cannot write; the error text is then
  // printed with the failed assertion.
  ASSERT_TRUE(WriteQCDataFiles(folder_.Path().toStdString(), error)) << error;
  TfrmQCXR page;
  ShowPage(page);
  EXPECT_TRUE(page.Series1->Marks().Visible());
  EXPECT_TRUE(page.Series1->Marks().Font().Bold());
  EXPECT_FALSE(page.Series1->Marks().Arrow().Visible());
  // The demo data has 25 subgroups, and on the X chart only subgroups 9 and 17 fall outside the
  // limits.
  QStringList expected(25);
  expected[9] = "9";
  expected[17] = "17";
  EXPECT_EQ(Marks(*page.Series1), expected);
  SnapshotPage(page, "qc_xr");
  // On the R chart a different subgroup, 21, is the only one outside.
  page.RadioGroup1->Item(1)->click();
  QStringList r(25);
  r[21] = "21";
  EXPECT_EQ(Marks(*page.Series1), r);
  SnapshotPage(page, "qc_xr_r");
}

TEST_F(QCPages, ConfidenceTextsThatAreNoNumberCountAs998) {
  WriteSmallSubgroups(folder_, kQCXRFile);
  TfrmQCXR page;
  ShowPage(page);
  // Type ends with Return, so the 95 takes effect right away.
  Type(page.Edit1, "95");
  EXPECT_EQ(page.Confidence(), 95.0);
  // z2 = 1.95996398454005 at 0.975: h = z2 s / (sqrt(3) c4(3)).
  EXPECT_NEAR(page.Series1->UCL(),
              11.0 + 1.959963984540054 * 1.4330127018922193 / (std::sqrt(3.0) * 0.886226925452758),
              1e-13);
  // An empty edit and a non-numeric text are handled differently: clearing keeps 95, while "abc"
  // returns the page to the default 99.8 and rewrites the edit as "99.80".
  page.Edit1->clear();
  emit page.Edit1->editingFinished();
  EXPECT_EQ(page.Confidence(), 95.0);  // an empty edit changes nothing
  EXPECT_EQ(page.Edit1->text(), "95");
  page.Edit1->setText("abc");
  emit page.Edit1->editingFinished();
  EXPECT_EQ(page.Confidence(), 99.8);
  EXPECT_EQ(page.Edit1->text(), "99.80");  // the edit shows the value in force
  // The UCL goes back to the same value as at the default in the first variables test.
  EXPECT_NEAR(page.Series1->UCL(), 13.884932128484183, 1e-13);
  EXPECT_TRUE(reported_.Messages.isEmpty());
}

// Typing alone computes nothing: a setting applies when editing finishes.
TEST_F(QCPages, SettingsApplyWhenEditingFinishes) {
  WriteSmallSubgroups(folder_, kQCXRFile);
  TfrmQCXR page;
  ShowPage(page);
  // finish is false, so no Return is sent and editingFinished is never emitted.
  Type(page.Edit1, "9", false);
  EXPECT_EQ(page.Confidence(), 99.8);
  // 9 lies inside the open range (0, 100), so it is taken even though it is a low confidence.
  emit page.Edit1->editingFinished();
  EXPECT_EQ(page.Confidence(), 9.0);
}

// A value that the setting cannot mean is reported with the field and its
// range, and the value in force stays, in the page and in its edit.
TEST_F(QCPages, SettingsOutOfRangeAreReportedAndTheValueInForceStays) {
  WriteSmallSubgroups(folder_, kQCXRFile);
  WriteSmallSubgroups(folder_, kEWMADataFile);
  std::string error;
  ASSERT_TRUE(WriteQCDataFiles(folder_.Path().toStdString(), error)) << error;
  TfrmQCXR xr;
  TfrmQCAttr attr;
  TfrmEWMA ewma;
  TfrmQCCP cp;
  // All four pages are shown before any edit is typed.
  for (QWidget* page : std::initializer_list<QWidget*>{&xr, &attr, &ewma, &cp}) ShowPage(*page);
  struct Case {
    QLineEdit* edit;
    const char* text;
    // Each page exposes its value through a different getter, so each case carries a function that
    // reads the right one.
    std::function<double()> value;
    double inForce;
    const char* message;
  };
  const char* confidence = "Confidence (%) must be greater than 0 and less than 100.";
  const char* ewmaConfidence = "Confidence must be greater than 0 and less than 1.";
  const char* r = "r must be greater than 0 and at most 1.";
  const char* alpha = "Alpha must be greater than 0 and less than 1.";
  const auto xrConfidence = [&] { return xr.Confidence(); };
  const auto attrConfidence = [&] { return attr.Confidence(); };
  const auto weight = [&] { return ewma.EwmaWeight(); };
  const auto eConfidence = [&] { return ewma.Confidence(); };
  const auto cpAlpha = [&] { return cp.Alpha(); };
  // The ranges are open at 0, and 1 for an EWMA confidence or 100 for a percentage; r alone may be
  // 1. For example, an EWMA confidence of 1 is refused, and 99.87 is refused because it is written
  // as a percentage.
  const Case cases[] = {
      {xr.Edit1, "-5", xrConfidence, 99.8, confidence},
      {xr.Edit1, "0", xrConfidence, 99.8, confidence},
      {xr.Edit1, "100", xrConfidence, 99.8, confidence},
      {xr.Edit1, "1e308", xrConfidence, 99.8, confidence},
      {attr.Edit1, "150", attrConfidence, 99.8, confidence},
      {ewma.Edit1, "-1", weight, 0.35, r},
      {ewma.Edit1, "0", weight, 0.35, r},
      {ewma.Edit1, "1.5", weight, 0.35, r},
      {ewma.Edit2, "1", eConfidence, 0.9987, ewmaConfidence},
      {ewma.Edit2, "99.87", eConfidence, 0.9987, ewmaConfidence},
      {ewma.Edit2, "-0.5", eConfidence, 0.9987, ewmaConfidence},
      {cp.Edit1, "-1", cpAlpha, 0.05, alpha},
      {cp.Edit1, "1e308", cpAlpha, 0.05, alpha},
      {cp.Edit1, "0", cpAlpha, 0.05, alpha},
      {cp.Edit1, "1", cpAlpha, 0.05, alpha},
  };
  for (const Case& c : cases) {
    reported_.Messages.clear();
    // The text before typing is kept, to check that the edit is put back to the value in force.
    const QString before = c.edit->text();
    Type(c.edit, c.text);
    EXPECT_EQ(c.value(), c.inForce) << c.text;
    EXPECT_EQ(c.edit->text(), before) << c.text;
    EXPECT_EQ(reported_.Messages, QStringList{c.message}) << c.text;
  }
  // The limits of the range itself are values in force.
  reported_.Messages.clear();
  // The upper end r = 1 is inclusive, and 99.99 lies just inside the open percentage range.
  Type(ewma.Edit1, "1");
  EXPECT_EQ(ewma.EwmaWeight(), 1.0);
  Type(xr.Edit1, "99.99");
  EXPECT_EQ(xr.Confidence(), 99.99);
  // Even at 99.99 % the quantile stays finite, and so does the UCL.
  EXPECT_TRUE(std::isfinite(xr.Series1->UCL()));
  EXPECT_TRUE(reported_.Messages.isEmpty());
}

TEST_F(QCPages, EditDataRecomputesTheVariablesChartAtOnce) {
  WriteSmallSubgroups(folder_, kQCXRFile);
  TfrmQCXR page;
  ShowPage(page);
  // The last subgroup becomes {20, 10, 9}, whose mean is 13; the data is changed before the edit
  // window opens.
  page.Data()(3, 0) = 20;  // as if edited in the window: mean 13
  std::string caption;
  // The first inspector records the title only when the window is a TOrbanumEditForm; the second
  // records whatever window opens.
  EXPECT_TRUE(WithModal([&] { page.Button2->click(); },
                        [&](QWidget* w) {
                          if (auto* f = qobject_cast<TOrbanumEditForm*>(w))
                            caption = f->windowTitle().toStdString();
                        }));
  // Closing the edit window is enough: the point is recomputed with no other action.
  EXPECT_NEAR(page.Series1->YValues()[3], 13.0, 1e-14);
  page.Data().SetCaption("Subgroups");
  // The caption given with SetCaption appears as the edit window's title.
  WithModal([&] { page.Button2->click(); },
            [&](QWidget* w) { caption = w ? w->windowTitle().toStdString() : ""; });
  EXPECT_EQ(caption, "Subgroups");
}

TEST_F(QCPages, EditSeriesOpensTheControlChartEditorOnSeries1) {
  TfrmQCXR page;
  ShowPage(page);
  QObject* edited = nullptr;
  EXPECT_TRUE(WithModal([&] { page.Button1->click(); },
                        [&](QWidget* w) {
                          // Page() may be null, in which case edited stays nullptr and the final
                          // check fails.
                          if (auto* e = qobject_cast<TSeriesEditor*>(w))
                            if (e->Page()) edited = e->Page()->EditedObject();
                        }));
  EXPECT_EQ(edited, page.Series1);
}

TEST_F(QCPages, WithoutItsFileTheVariablesPageShowsAnEmptyChart) {
  TfrmQCXR page;
  ShowPage(page);
  // With no data file the series is simply empty.
  EXPECT_EQ(page.Series1->Count(), 0);
  // The S chart is chosen and drawn with no points, and that must raise no message.
  page.RadioGroup1->Item(2)->click();
  page.Chart1->Draw();
  EXPECT_TRUE(reported_.Messages.isEmpty()) << reported_.Messages.join('\n').toStdString();
}

// ============================================================ attributes

TEST_F(QCPages, AttributeChartsOfTheDemoCountsAt998Percent) {
  std::string error;
  ASSERT_TRUE(WriteQCDataFiles(folder_.Path().toStdString(), error)) << error;
  TfrmQCAttr page;
  // The series title is checked before the page is shown.
  EXPECT_EQ(page.Series1->Title(), "TQCSeries");
  ShowPage(page);
  // The default sample size is 100.
  EXPECT_EQ(page.Edit2->text(), "100");
  // 101 defects in 2000 items; z1 = 2.87816173909548 at 0.998.
  struct Case {
    int item;
    const char* title;
    double cl, ucl;
  } cases[] = {
      {0, "P Chart", 0.0505, 0.11352434911391802},
      {1, "NP Chart", 5.05, 11.352434911391802},
      {2, "U Chart", 0.0505, 0.11517864078023389},
      {3, "C Chart", 5.05, 11.517864078023389},
  };
  for (const Case& c : cases) {
    page.RadioGroup1->Item(c.item)->click();
    EXPECT_EQ(page.Chart1->Title().Text().value(0), c.title);
    // The tolerances are relative, because the centre lines range from 0.05 to 5.
    EXPECT_NEAR(page.Series1->CL(), c.cl, 1e-14 * c.cl * 10);
    EXPECT_NEAR(page.Series1->UCL(), c.ucl, 1e-13 * c.ucl);
    // The LCL is mirrored about CL and may be negative; for example on the P chart 0.101 - 0.1135
    // = -0.0125.
    EXPECT_NEAR(page.Series1->LCL(), 2 * c.cl - c.ucl, 1e-13 * c.ucl);  // not clamped at 0
    QStringList marks(20);
    marks[10] = "10";
    // All four charts mark the same sample, index 10, as the only one out of limits.
    EXPECT_EQ(Marks(*page.Series1), marks) << c.title;
  }
  page.RadioGroup1->Item(0)->click();
  SnapshotPage(page, "qc_attr");
}

TEST_F(QCPages, SampleSizesBelowOneOrNoIntegerAreRefusedAndTheOldSizeKept) {
  std::string error;
  ASSERT_TRUE(WriteQCDataFiles(folder_.Path().toStdString(), error)) << error;
  TfrmQCAttr page;
  ShowPage(page);
  // The UCL at size 100 is kept, to show that refused sizes leave the limits alone.
  const double ucl100 = page.Series1->UCL();
  // Each refused text leaves the size at 100, puts "100" back into the edit, and raises exactly
  // one message.
  for (const char* bad : {"0", "-5", "abc"}) {
    reported_.Messages.clear();
    page.Edit2->setText(bad);
    emit page.Edit2->editingFinished();
    EXPECT_EQ(page.SampleSize(), 100) << bad;
    EXPECT_EQ(page.Edit2->text(), "100") << bad;
    EXPECT_EQ(page.Series1->UCL(), ucl100) << bad;
    ASSERT_EQ(reported_.Messages.size(), 1) << bad;
  }
  // After the loop, only the message for the last text, "abc", is left, because the list is
  // cleared at each pass.
  EXPECT_EQ(reported_.Messages[0], "'abc' is not a valid integer value.");
  // Zero gets a message of its own, different from the message for a non-integer text.
  page.Edit2->setText("0");
  reported_.Messages.clear();
  emit page.Edit2->editingFinished();
  EXPECT_EQ(reported_.Messages.value(0), "Sample size must be at least 1.");
  // A valid size applies when editing finishes.
  page.Edit2->setText("200");
  EXPECT_EQ(page.SampleSize(), 100);
  emit page.Edit2->editingFinished();
  EXPECT_EQ(page.SampleSize(), 200);
  // 20 samples of 200 make 4000 items, over which the 101 defects are spread.
  EXPECT_NEAR(page.Series1->CL(), 101.0 / 4000, 1e-15);
}

// The P and NP charts count defective units of each sample: a size below
// the largest count is refused there (the old size stays), and the U and C
// charts, which count defects per unit, take it.
TEST_F(QCPages, PAndNPChartsNeedASampleSizeOfAtLeastTheLargestCount) {
  TVec counts;
  // Three samples, the largest count being 12.
  counts.SetIt(false, {3, 12, 7});
  counts.SaveToFile(folder_.File(kQCAttributeFile));
  TfrmQCAttr page;
  ShowPage(page);
  const double ucl = page.Series1->UCL();
  // The page starts on the P chart, where 10 is below the largest count of 12 and is therefore
  // refused.
  Type(page.Edit2, "10");
  EXPECT_EQ(
      reported_.Messages,
      QStringList{"Sample size must be at least 12, the largest count, for a P or NP chart."});
  EXPECT_EQ(page.SampleSize(), 100);
  EXPECT_EQ(page.Edit2->text(), "100");
  EXPECT_EQ(page.Series1->UCL(), ucl);
  reported_.Messages.clear();
  // The U chart counts defects per unit, so a size of 10 is taken there.
  page.RadioGroup1->Item(2)->click();  // U chart
  Type(page.Edit2, "10");
  EXPECT_TRUE(reported_.Messages.isEmpty());
  EXPECT_EQ(page.SampleSize(), 10);
  // 3 + 12 + 7 = 22 defects over 3 × 10 = 30 units.
  EXPECT_NEAR(page.Series1->CL(), 22.0 / 30, 1e-15);  // defects per unit
  // Switching to NP while a size of 10 is in force raises the same message at once.
  page.RadioGroup1->Item(1)->click();                 // NP chart
  EXPECT_EQ(
      reported_.Messages,
      QStringList{"Sample size must be at least 12, the largest count, for a P or NP chart."});
  // 12 equals the largest count, so it is accepted.
  Type(page.Edit2, "12");
  EXPECT_EQ(page.SampleSize(), 12);
  EXPECT_TRUE(std::isfinite(page.Series1->UCL()));
}

TEST_F(QCPages, EditDataOnTheAttributePageLeavesTheChartStaleUntilASettingChanges) {
  std::string error;
  ASSERT_TRUE(WriteQCDataFiles(folder_.Path().toStdString(), error)) << error;
  TfrmQCAttr page;
  ShowPage(page);
  const std::vector<double> before = Ys(*page.Series1);
  // The first count is changed before the edit window opens.
  page.Counts()[0] = 50;
  std::string caption;
  EXPECT_TRUE(WithModal([&] { page.Button2->click(); },
                        [&](QWidget* w) { caption = w ? w->windowTitle().toStdString() : ""; }));
  EXPECT_EQ(caption, "Data vector");
  EXPECT_EQ(Ys(*page.Series1), before);  // kept as specified: the old counts
  // Choosing a chart recomputes it from the current counts, so the C chart now shows the 50.
  page.RadioGroup1->Item(3)->click();
  EXPECT_EQ(page.Series1->YValues()[0], 50);
}

// ============================================================ capability

// Pixels between the highest value of a series and the top of the plot.
double RoomAbove(TChartSeries& s) {
  // Pixel positions grow downward, so the distance from a value's position to IStartPos is the gap
  // above it.
  TChartAxis& axis = *s.GetVertAxis();
  return axis.CalcPosValue(s.MaxYValue()) - axis.IStartPos();
}

TEST_F(QCPages, CapabilityPeaksStayBelowTheBorder) {
  std::string error;
  ASSERT_TRUE(WriteQCDataFiles(folder_.Path().toStdString(), error)) << error;
  TfrmQCCP page;
  ShowPage(page);
  page.Chart1->Draw();
  // One pixel is allowed for rounding of the positions.
  EXPECT_GE(RoomAbove(*page.Series1), kValueRoom - 1);  // the tallest bar
  EXPECT_GE(RoomAbove(*page.Series2), kValueRoom - 1);  // the top of the bell curve
  EXPECT_EQ(page.Chart1->LeftAxis().Minimum(), 0);      // the bars stand on the bottom
}

TEST_F(QCPages, CapabilityOfTheDemoMeasurements) {
  std::string error;
  ASSERT_TRUE(WriteQCDataFiles(folder_.Path().toStdString(), error)) << error;
  TfrmQCCP page;
  ShowPage(page);
  // The measurements are rebuilt and flattened into one vector of 125 values, which the page's
  // data must match in length.
  TQrm m;
  MakeQCXRData(m);
  TVec all;
  all.CopyQrm(m);
  ASSERT_EQ(page.Data().Length(), 125);
  // The histogram: 10 bins of the 125 values.
  ASSERT_EQ(page.Series1->Count(), 10);
  double total = 0;
  for (double c : Ys(*page.Series1)) total += c;
  EXPECT_EQ(total, 125);
  // 10 equal bins span the range from the minimum to the maximum; the first bar stands at the
  // centre of the first bin.
  const double width = (all.Max() - all.Min()) / 10;
  EXPECT_NEAR(page.Series1->XValues()[0], all.Min() + width / 2, 1e-12);
  // The lower limit line starts one unit to the right of the first bin's centre, and the upper one
  // one unit to the left of the last bin's centre.
  EXPECT_NEAR(page.ChartTool1->Value(), all.Min() + width / 2 + 1, 1e-12);
  EXPECT_NEAR(page.ChartTool2->Value(), all.Max() - width / 2 - 1, 1e-12);
  // The data axis extends 10 units beyond the data on each side.
  EXPECT_EQ(page.Chart1->BottomAxis().Minimum(), all.Min() - 10);
  EXPECT_EQ(page.Chart1->BottomAxis().Maximum(), all.Max() + 10);
  EXPECT_EQ(page.Chart1->LeftAxis().Minimum(), 0);
  EXPECT_EQ(page.Series2->Count(), 500);
  EXPECT_EQ(page.Series2->VertAxisIndex(), 3);
  // The labels say what ProcessCapability says for the two lines.
  double p, cp, cpk;
  std::array<double, 2> cpCI{}, cpkCI{};
  // The labels are compared with what ProcessCapability gives at alpha 0.05, the page's default,
  // for the current line positions.
  ProcessCapability(all, p, cp, page.ChartTool1->Value(), page.ChartTool2->Value(), cpk, cpCI,
                    cpkCI, 0.05);
  const TCapabilityTexts t = CapabilityTexts(p, cp, cpCI, cpk, cpkCI);
  EXPECT_EQ(page.Label1->text(), t.FractionOut);
  EXPECT_EQ(page.Label3->text(), t.Cp);
  EXPECT_EQ(page.Label4->text(), t.CpCI);
  EXPECT_EQ(page.Label5->text(), t.Cpk);
  EXPECT_EQ(page.Label6->text(), t.CpkCI);
  EXPECT_TRUE(page.Label4->text().startsWith("CP CI = ["));
  SnapshotPage(page, "qc_cp");
}

TEST_F(QCPages, DraggedLimitLinesStayDistinctAndOrdered) {
  std::string error;
  ASSERT_TRUE(WriteQCDataFiles(folder_.Path().toStdString(), error)) << error;
  TfrmQCCP page;
  ShowPage(page);
  const double upper = page.ChartTool2->Value();
  // The lower line is dragged 3 units past the upper one.
  page.ChartTool1->SetValue(upper + 3);
  // Emitted by hand, as if the user let go of the line.
  emit page.ChartTool1->OnEndDragLine(page.ChartTool1);
  // The lower line is pulled back to the largest double below the upper line, so the two limits
  // stay distinct.
  EXPECT_EQ(page.ChartTool1->Value(), std::nextafter(upper, -INF));
  // A NaN is the only value that differs from itself, so this checks that Cp stays a number.
  EXPECT_EQ(page.Cp(), page.Cp());  // a number: the limits differ
  const double lower = page.ChartTool1->Value();
  page.ChartTool2->SetValue(lower);
  emit page.ChartTool2->OnEndDragLine(page.ChartTool2);
  // The upper line, dropped onto the lower one, is moved to the next double above it.
  EXPECT_EQ(page.ChartTool2->Value(), std::nextafter(lower, INF));
  EXPECT_LT(page.ChartTool1->Value(), page.ChartTool2->Value());
  // A line let go on its own side stays.
  page.ChartTool1->SetValue(45);
  emit page.ChartTool1->OnEndDragLine(page.ChartTool1);
  EXPECT_EQ(page.ChartTool1->Value(), 45);
  EXPECT_TRUE(reported_.Messages.isEmpty());
}

TEST_F(QCPages, AlphaAppliesWhenEditingFinishesAndTheBellCurveCanBeHidden) {
  std::string error;
  ASSERT_TRUE(WriteQCDataFiles(folder_.Path().toStdString(), error)) << error;
  TfrmQCCP page;
  // The default alpha is shown with three decimals before the page is shown.
  EXPECT_EQ(page.Edit1->text(), "0.050");
  ShowPage(page);
  const QString ci95 = page.Label4->text();
  page.Edit1->setText("0.1");
  emit page.Edit1->editingFinished();
  EXPECT_EQ(page.Alpha(), 0.1);
  EXPECT_NE(page.Label4->text(), ci95);
  page.Edit1->setText("x");
  emit page.Edit1->editingFinished();
  // Unlike the variables page, which falls back to its default confidence, invalid text here keeps
  // 0.1 and reports a message prefixed with the field name.
  EXPECT_EQ(page.Alpha(), 0.1);
  EXPECT_EQ(page.Edit1->text(), "0.1");
  EXPECT_EQ(reported_.Messages, QStringList{"Alpha : 'x' is not a valid floating point value."});
  const int points = page.Series2->Count();
  // The checkbox only hides the bell curve; its points are kept as they were.
  page.CheckBox1->click();
  EXPECT_FALSE(page.Series2->Active());
  EXPECT_EQ(page.Series2->Count(), points);  // hidden, not recomputed
  page.CheckBox1->click();
  EXPECT_TRUE(page.Series2->Active());
}

TEST_F(QCPages, WithoutItsFileTheCapabilityPageKeepsItsDesignLabels) {
  TfrmQCCP page;
  ShowPage(page);
  // With no file every result label keeps its design text "p = ".
  for (QLabel* l : {page.Label1, page.Label3, page.Label4, page.Label5, page.Label6})
    EXPECT_EQ(l->text(), "p = ");
  EXPECT_EQ(page.Series1->Count(), 0);
  EXPECT_TRUE(reported_.Messages.isEmpty());
}

// ============================================================ Pareto

TEST_F(QCPages, ParetoRegularShowsBarMarksAndCumulativeShowsPercentages) {
  std::string error;
  ASSERT_TRUE(WriteQCDataFiles(folder_.Path().toStdString(), error)) << error;
  TfrmParetoChart page;
  ShowPage(page);
  // The demo counts are plotted sorted descending, at category positions 0 to 7.
  EXPECT_EQ(Ys(*page.Series1), (std::vector<double>{57, 31, 18, 12, 9, 6, 4, 2}));
  EXPECT_EQ(Xs(*page.Series1), (std::vector<double>{0, 1, 2, 3, 4, 5, 6, 7}));
  EXPECT_TRUE(page.Series1->Marks().Visible());
  EXPECT_FALSE(page.Series2->Active());
  SnapshotPage(page, "qc_pareto");
  page.RadioGroup1->Item(1)->click();
  EXPECT_TRUE(page.Series2->Active());
  EXPECT_FALSE(page.Series1->Marks().Visible());
  // Running sums of the same counts: 57, 57 + 31 = 88, 88 + 18 = 106, up to the total of 139.
  EXPECT_EQ(Ys(*page.Series2), (std::vector<double>{57, 88, 106, 118, 127, 133, 137, 139}));
  // The scale turns a running sum into a percentage of the total of 139.
  EXPECT_DOUBLE_EQ(page.PercentScale(), 100.0 / 139);
  const QStringList marks = Marks(*page.Series2);
  // 57 × 100/139 = 41.007, shown with two decimals as "41.01".
  EXPECT_EQ(marks.first(), "41.01");
  EXPECT_EQ(marks.last(), "100.00");
  SnapshotPage(page, "qc_pareto_cumulative");
  page.RadioGroup1->Item(0)->click();
  EXPECT_FALSE(page.Series2->Active());
  EXPECT_TRUE(page.Series1->Marks().Visible());
}

// Whole numbers only: the axis counts categories.
bool WholeNumbers(const QVector<double>& ticks) {
  // Any tick with a fractional part fails the check.
  for (double t : ticks)
    if (t != std::floor(t)) return false;
  // An axis with no ticks counts as a failure too.
  return !ticks.isEmpty();
}

TEST_F(QCPages, ParetoPercentagesHaveTheirOwnAxis) {
  std::string error;
  ASSERT_TRUE(WriteQCDataFiles(folder_.Path().toStdString(), error)) << error;
  TfrmParetoChart page;
  ShowPage(page);
  page.Chart1->Draw();
  EXPECT_TRUE(WholeNumbers(page.Chart1->BottomAxis().TickValues()));
  page.RadioGroup1->Item(1)->click();
  page.Chart1->Draw();
  EXPECT_TRUE(WholeNumbers(page.Chart1->BottomAxis().TickValues()));
  // The line runs against the right axis, whose ends are 0 and the total
  // (139) and whose labels read 0 % to 100 % in steps of 10.
  TChartAxis& right = page.Chart1->RightAxis();
  EXPECT_EQ(page.Series2->GetVertAxis(), &right);
  EXPECT_TRUE(right.Shown());
  EXPECT_EQ(right.Minimum(), 0);
  // The right axis runs from 0 to 139, the total, so that its labels can read as percentages of
  // that total.
  EXPECT_EQ(right.Maximum(), 139);
  EXPECT_EQ(right.TickLabels(), (QVector<QString>{"0 %", "10 %", "20 %", "30 %", "40 %", "50 %",
                                                  "60 %", "70 %", "80 %", "90 %", "100 %"}));
  ASSERT_EQ(right.TickValues().size(), 11);
  // The ticks step by 139/10 = 13.9, so the fifth tick lies at 69.5.
  EXPECT_NEAR(right.TickValues()[5], 69.5, 1e-9);
  // The last point, 100 %, lies on the top of the plot.
  EXPECT_NEAR(right.CalcPosValue(page.Series2->YValues()[7]), right.IStartPos(), 1);
}

TEST_F(QCPages, EditDataOnTheParetoPageLeavesTheChartStale) {
  std::string error;
  ASSERT_TRUE(WriteQCDataFiles(folder_.Path().toStdString(), error)) << error;
  TfrmParetoChart page;
  ShowPage(page);
  // One count is changed before the edit window opens.
  page.Data()[1] = 100;
  std::string caption;
  WithModal([&] { page.Button2->click(); },
            [&](QWidget* w) { caption = w ? w->windowTitle().toStdString() : ""; });
  // The edit window's title is the data's caption.
  EXPECT_EQ(caption, "Data");
  // The bars keep the old counts after the window closes.
  EXPECT_EQ(page.Series1->YValues()[0], 57);
  page.RadioGroup1->Item(1)->click();
  // Switching mode re-sorts the counts, so the 100 now comes first.
  EXPECT_EQ(page.Series1->YValues()[0], 100);
}

// ============================================================ EWMA

TEST_F(QCPages, EWMAAsymptoticAndExactLimits) {
  WriteSmallSubgroups(folder_, kEWMADataFile);
  TfrmEWMA page;
  // The default weight and confidence are shown before the page is shown.
  EXPECT_EQ(page.Edit1->text(), "0.35");
  EXPECT_EQ(page.Edit2->text(), "0.9987");
  ShowPage(page);
  // In asymptotic mode the chart holds only the control-chart series, and no legend is shown.
  ASSERT_EQ(page.Chart1->SeriesCount(), 1);
  auto* qc = qobject_cast<TQCSeries*>(page.Chart1->Series(0));
  ASSERT_NE(qc, nullptr);
  EXPECT_FALSE(page.Chart1->Legend().Visible());
  // z1 = 3.01145375849978 at 0.9987, sigma = s z1 / c4(3), h = sqrt(0.35 /
  // (1.65 * 3)) sigma.
  EXPECT_NEAR(qc->CL(), 11.0, 1e-14);
  // h = √(0.35/4.95) · 1.4330 · 3.0115/0.8862 = 0.2659 · 4.8695 = 1.2948 on either side of 11.
  EXPECT_NEAR(qc->UCL(), 12.294829903867987, 1e-13);
  EXPECT_NEAR(qc->LCL(), 9.705170096132013, 1e-13);
  // Each value is 0.35 times the subgroup mean plus 0.65 times the previous value, starting at 11:
  // 0.35·13 + 0.65·11 = 11.7, then 0.35·9 + 0.65·11.7 = 10.755.
  const std::vector<double> ewma{11.0, 11.0, 11.7, 10.755};
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(qc->YValues()[i], ewma[i], 1e-13);

  // Exact mode replaces the single series with three: the data, then UCL, then LCL.
  page.RadioGroup1->Item(1)->click();
  ASSERT_EQ(page.Chart1->SeriesCount(), 3);
  EXPECT_TRUE(page.Chart1->Legend().Visible());
  EXPECT_EQ(page.Chart1->Series(0)->Title(), "Data");
  EXPECT_EQ(page.Chart1->Series(1)->Title(), "UCL");
  EXPECT_EQ(page.Chart1->Series(2)->Title(), "LCL");
  // The exact limits widen with each point and approach the asymptotic 12.2948 from below.
  const std::vector<double> ucl{11.98398553707439, 12.17358581775112, 12.24504551661126,
                                12.27403335323682};
  for (int i = 0; i < 4; ++i) {
    EXPECT_NEAR(page.Chart1->Series(1)->YValues()[i], ucl[i], 1e-13);
    // The LCL mirrors the UCL about the centre 11, so the two always add up to 22.
    EXPECT_NEAR(page.Chart1->Series(2)->YValues()[i], 22.0 - ucl[i], 1e-13);
    EXPECT_NEAR(page.Chart1->Series(0)->YValues()[i], ewma[i], 1e-13);
  }
}

TEST_F(QCPages, EWMAExactModeDrawsTheCentreLineOnTheCanvas) {
  std::string error;
  ASSERT_TRUE(WriteQCDataFiles(folder_.Path().toStdString(), error)) << error;
  TfrmEWMA page;
  ShowPage(page, 900, 650);
  // The line's row within the plot: pure blue across the plot's width.
  const auto blueRun = [&page] {
    page.Chart1->Draw();
    const QImage img = page.Chart1->grab().toImage();
    const QRect plot = page.Chart1->ChartRect();
    // The centre line's pixel row, rounded from its position on the left axis.
    const int y =
        static_cast<int>(std::lround(page.Chart1->LeftAxis().CalcPosValue(page.CenterLine())));
    int n = 0;
    for (int x = plot.left(); x <= plot.right(); ++x)
      for (int dy = -1; dy <= 1; ++dy) {
        const QColor c = img.pixelColor(x, std::clamp(y + dy, 0, img.height() - 1));
        // A pixel counts as blue when its blue channel exceeds both red and green by more than
        // 100.
        if (c.blue() > c.red() + 100 && c.blue() > c.green() + 100) {
          ++n;
          break;
        }
      }
    return n * 1.0 / plot.width();
  };
  page.RadioGroup1->Item(1)->click();
  // In exact mode the blue line must cover over 80 % of the plot's width.
  EXPECT_GT(blueRun(), 0.8);
  SnapshotPage(page, "ewma_exact");
  page.RadioGroup1->Item(0)->click();
  SnapshotPage(page, "ewma_asymptote");
  page.Chart1->FreeAllSeries();  // only the page's own line could remain
  // With the series gone, under 20 % blue shows that in asymptotic mode the page draws no line of
  // its own on the canvas.
  EXPECT_LT(blueRun(), 0.2);
}

TEST_F(QCPages, EWMASettingsThatAreNoNumberFallBackToTheirDefaults) {
  WriteSmallSubgroups(folder_, kEWMADataFile);
  TfrmEWMA page;
  ShowPage(page);
  Type(page.Edit1, "0.5");
  EXPECT_EQ(page.EwmaWeight(), 0.5);
  // "r" is no number, so the weight falls back to 0.35 and the edit is rewritten with it.
  Type(page.Edit1, "r");
  EXPECT_EQ(page.EwmaWeight(), 0.35);
  EXPECT_EQ(page.Edit1->text(), "0.35");
  Type(page.Edit2, "0.99");
  EXPECT_EQ(page.Confidence(), 0.99);
  // Unlike the variables page, where an empty edit changes nothing, an empty confidence edit here
  // restores the default 0.9987.
  page.Edit2->clear();
  emit page.Edit2->editingFinished();
  EXPECT_EQ(page.Confidence(), 0.9987);
  EXPECT_EQ(page.Edit2->text(), "0.9987");
  auto* qc = qobject_cast<TQCSeries*>(page.Chart1->Series(0));
  ASSERT_NE(qc, nullptr);
  // With both settings back at their defaults, the UCL equals the value from
  // EWMAAsymptoticAndExactLimits.
  EXPECT_NEAR(qc->UCL(), 12.294829903867987, 1e-13);
  EXPECT_TRUE(reported_.Messages.isEmpty());
}

TEST_F(QCPages, EditDataOnTheEWMAPageLeavesTheChartStale) {
  WriteSmallSubgroups(folder_, kEWMADataFile);
  TfrmEWMA page;
  ShowPage(page);
  // The first subgroup becomes {40, 12, 11}, whose mean is 21; the data is changed before the edit
  // window opens.
  page.Data()(0, 0) = 40;
  std::string caption;
  WithModal([&] { page.Button1->click(); },
            [&](QWidget* w) { caption = w ? w->windowTitle().toStdString() : ""; });
  EXPECT_EQ(caption, "EWMA data");
  // The chart still shows the old first value after the window closes.
  EXPECT_NEAR(page.Chart1->Series(0)->YValues()[0], 11.0, 1e-13);
  page.RadioGroup1->Item(1)->click();
  // Switching mode recomputes the chart from the changed data, which lifts the first value well
  // above 11.
  EXPECT_GT(page.Chart1->Series(0)->YValues()[0], 11.5);
}

}  // namespace
}  // namespace orb
