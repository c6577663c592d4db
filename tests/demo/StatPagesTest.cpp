// The statistics-component pages headless: the data files the build writes
// for them, the logistic page's fit against an independent one, the ANOVA
// page's table and boxes, and the embedded wizards with and without their
// data files.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolButton>
#include <cmath>
#include <filesystem>
#include <memory>

#include "PageTestSupport.h"
#include "components/QrmComCtrls.h"
#include "components/StringGrid.h"
#include "components/chart/BoxSeries.h"
#include "components/chart/Chart.h"
#include "demo/ANOVA1_Box.h"
#include "demo/Hypothesis_Test.h"
#include "demo/LogReg_Demo.h"
#include "demo/MLR_Editor.h"
#include "demo/MLRegWizard.h"
#include "demo/PCAWizard.h"
#include "demo/StatDemoData.h"
#include "demo/Wizard_MLReg.h"
#include "demo/Wizard_PCA.h"
#include "numeric/Orbanum.h"
#include "statcomponents/StatHypTestEditor.h"
#include "statcomponents/StatMulLinRegEditor.h"
#include "statcomponents/StatTools.h"
#include "statcomponents/StatToolsDialogs.h"
#include "support/NumericChecks.h"

namespace orb {
namespace {

using testing::SnapshotPage;
using testing::TCurrentFolder;
using testing::TReported;

// Plain arithmetic mean of column j over every row; with no rows the sum 0 is divided by 0 and the
// result is NaN.
double ColumnMean(const TQrm& a, int j) {
  double s = 0;
  for (int i = 0; i < a.Rows(); ++i) s += a(i, j);
  return s / a.Rows();
}

// Pearson correlation from centred sums: the cross-product over the root of the product of both
// sums of squares. For columns (1, 2, 3) and (2, 4, 6) the means are 2 and 4, sjk = 4, sjj = 2,
// skk = 8, and r = 4 / sqrt(16) = 1. A constant column makes the denominator 0, so the result is
// NaN or infinite.
double ColumnCorrelation(const TQrm& a, int j, int k) {
  const double mj = ColumnMean(a, j), mk = ColumnMean(a, k);
  double sjk = 0, sjj = 0, skk = 0;
  for (int i = 0; i < a.Rows(); ++i) {
    const double dj = a(i, j) - mj, dk = a(i, k) - mk;
    sjk += dj * dk;
    sjj += dj * dj;
    skk += dk * dk;
  }
  return sjk / std::sqrt(sjj * skk);
}

// The generated regression data must suit a textbook fit: three weakly related columns, enough
// rows for them, and a fit that explains most of Y with a very small significance value.
TEST(StatDemoDataTest, RegressionHasIndependentColumnsAndAStrongFit) {
  TVec y;
  TQrm a;
  MakeMulLinRegData(y, a);
  ASSERT_EQ(a.Cols(), 3);
  ASSERT_EQ(y.Length(), a.Rows());
  // Ten rows per column plus one: with 3 columns, at least 40 rows.
  EXPECT_GE(a.Rows(), 10 * (a.Cols() + 1));
  for (int j = 0; j < a.Cols(); ++j)
    for (int k = j + 1; k < a.Cols(); ++k)
      EXPECT_LT(std::abs(ColumnCorrelation(a, j, k)), 0.5) << j << "," << k;
  TQrmMulLinReg reg;
  reg.SetY(y);
  reg.SetA(a);
  // Recalc runs only on a system whose A and Y agree; the assertion stops the test before it runs
  // on anything else.
  ASSERT_TRUE(reg.ValidSystem());
  reg.Recalc();
  EXPECT_GT(reg.RegressStatistics().R2, 0.8);
  EXPECT_LT(reg.RegressStatistics().Signif, 1e-6);
}

// Each group's mean lies more than 1.5 above the one before, so the one-way ANOVA on the three
// columns must give p below 1e-6.
TEST(StatDemoDataTest, AnovaGroupsHaveClearlyDifferentMeans) {
  TQrm data;
  MakeANOVA1Data(data);
  ASSERT_EQ(data.Cols(), 3);
  EXPECT_GE(data.Rows(), 10);
  EXPECT_LT(ColumnMean(data, 0) + 1.5, ColumnMean(data, 1));
  EXPECT_LT(ColumnMean(data, 1) + 1.5, ColumnMean(data, 2));
  TQrmAnova anova;
  anova.SetData(data);
  anova.Recalc();
  EXPECT_LT(anova.P(), 1e-6);
}

// Columns 0 and 1, and columns 2 and 3, move together, yet no column is exactly determined by the
// others, so every eigenvalue stays clearly above zero.
TEST(StatDemoDataTest, PcaColumnsAreCorrelatedButOfFullRank) {
  TQrm data;
  MakePCAData(data);
  ASSERT_EQ(data.Cols(), 4);
  EXPECT_GE(data.Rows(), 40);
  EXPECT_GT(ColumnCorrelation(data, 0, 1), 0.6);
  EXPECT_GT(ColumnCorrelation(data, 2, 3), 0.6);
  TQrmPCA pca;
  pca.SetData(data);
  pca.Recalc();
  ASSERT_EQ(pca.EigValues().Length(), 4);
  // lo starts at infinity so the first eigenvalue replaces it; hi starts at 0, below the 1.5 the
  // test asks for.
  double lo = INFINITY, hi = 0;
  for (int i = 0; i < 4; ++i) {
    lo = std::min(lo, pca.EigValues()[i]);
    hi = std::max(hi, pca.EigValues()[i]);
  }
  EXPECT_GT(hi, 1.5);   // a common factor
  EXPECT_GT(lo, 0.05);  // no column is a combination of the others
}

// The regression files are compared with the generated data by exact equality, so the written text
// must reproduce every double; the ANOVA and PCA files need only load without throwing and hold
// some cells.
TEST(StatDemoDataTest, FilesReadBackAsMade) {
  TCurrentFolder folder;
  std::string error;
  ASSERT_TRUE(WriteStatDataFiles(folder.Path().toStdString(), error)) << error;
  TVec y, yFile;
  TQrm a, aFile;
  MakeMulLinRegData(y, a);
  yFile.LoadFromFile(kMulLinRegYFile);
  aFile.LoadFromFile(kMulLinRegAFile);
  ASSERT_EQ(yFile.Length(), y.Length());
  ASSERT_EQ(aFile.Rows(), a.Rows());
  ASSERT_EQ(aFile.Cols(), a.Cols());
  for (int i = 0; i < y.Length(); ++i) EXPECT_EQ(yFile[i], y[i]);
  for (int i = 0; i < a.Rows(); ++i)
    for (int j = 0; j < a.Cols(); ++j) EXPECT_EQ(aFile(i, j), a(i, j));
  for (const char* name : {kANOVA1DataFile, kPCADataFile}) {
    TQrm m;
    EXPECT_NO_THROW(m.LoadFromFile(name)) << name;
    EXPECT_GT(m.Rows() * m.Cols(), 0) << name;
  }
}

// A path below a folder that does not exist: writing fails, the function returns false, and the
// error text must name the Y file.
TEST(StatDemoDataTest, AnUnwritableFolderIsReported) {
  TCurrentFolder folder;
  const std::string missing = folder.File("no/such/folder");
  std::string error;
  EXPECT_FALSE(WriteStatDataFiles(missing, error));
  EXPECT_NE(error.find(kMulLinRegYFile), std::string::npos) << error;
}

// ---- logistic regression

// R 4 glm(y ~ c0 + c1 + c2, family = binomial) on the page's 27 rows, with
// glm.control(epsilon = 1e-14): the intercept b0 is minus the threshold of
// P(Y <= 0) = logistic(theta - a.B); the deviance is -2 ln L.
constexpr double kGlmIntercept = 67.63390612811055, kGlmInterceptSE = 56.88754734717519;
// Slopes of the three columns in column order; kGlmBSE holds their standard errors in the same
// order.
constexpr double kGlmB[3] = {9.65215222462206, 3.86710032908392, -82.07377427954023};
constexpr double kGlmBSE[3] = {7.75107586200394, 1.77827772175707, 61.71238213233998};
constexpr double kGlmDeviance = 21.953368109419;

TEST(LogRegPageTest, FitAgreesWithAnIndependentBinaryFit) {
  TfrmLogReg page;
  TQrmLogistReg& reg = *page.QrmLogReg;
  EXPECT_EQ(reg.Tolerance(), 1.4901161194e-8);
  ASSERT_EQ(reg.A().Rows(), 27);
  ASSERT_EQ(reg.A().Cols(), 3);
  EXPECT_TRUE(page.Memo2->toPlainText().isEmpty());  // nothing computed yet
  page.Button3->click();
  // BStdDev holds Theta's standard error first and then one per B, so the error of B[j] sits at
  // index 1 + j.
  ASSERT_EQ(reg.Theta().Length(), 1);
  ASSERT_EQ(reg.B().Length(), 3);
  ASSERT_EQ(reg.BStdDev().Length(), 4);
  // The minimizer stops at a relative tolerance of 1.49e-8; the estimates
  // and their standard errors agree with R to about 1e-7 of their size.
  EXPECT_NEAR(reg.FMin(), kGlmDeviance, 1e-9);
  // The tolerance scales with the reference: 1e-6 × 67.63 ≈ 6.8e-5 for the intercept.
  EXPECT_NEAR(reg.Theta()[0], -kGlmIntercept, 1e-6 * kGlmIntercept);
  EXPECT_NEAR(reg.BStdDev()[0], kGlmInterceptSE, 1e-6 * kGlmInterceptSE);
  for (int j = 0; j < 3; ++j) {
    EXPECT_REL(reg.B()[j], kGlmB[j], 1e-6) << j;
    EXPECT_NEAR(reg.BStdDev()[1 + j], kGlmBSE[j], 1e-6 * kGlmBSE[j]) << j;
  }
  EXPECT_EQ(reg.StopReason(), srConverged);
}

TEST(LogRegPageTest, ReportHasOneThetaLineAndOneBLinePerColumn) {
  TfrmLogReg page;
  page.Button3Click();
  const QStringList lines = page.Memo2->toPlainText().split('\n');
  const QString rule(80, '-');
  ASSERT_EQ(lines.size(), 16);
  EXPECT_EQ(lines[0], "Logistic regression report");
  EXPECT_EQ(lines[1], "Number of independent variables : 3");
  EXPECT_EQ(lines[2], "");
  EXPECT_EQ(lines[3], rule);
  EXPECT_EQ(lines[4], "Regression coefficients - Theta (constant term):");
  EXPECT_EQ(lines[5], "Theta\t\tTheta Std.Err");
  EXPECT_EQ(lines[7], "Regression coefficients - B:");
  EXPECT_EQ(lines[8], "B\t\tB Std.Err");
  EXPECT_EQ(lines[12], rule);
  EXPECT_EQ(lines[13], "Additional parameters returned: ");
  // Only the deviance's first four decimals are checked, through the prefix; later digits are left
  // to the report's format.
  EXPECT_TRUE(lines[14].startsWith("Log-likehood function, evaluated at minimum : 21.9533"));
  EXPECT_EQ(lines[15], "Number of iterations needed to converge : " +
                           QString::number(page.QrmLogReg->Iterations()));
  // Each value line: estimate, two tabs, its standard error; the B lines
  // take the deviations that follow Theta's.
  auto check = [&](int line, double estimate, double se) {
    const QStringList cells = lines[line].split("\t\t");
    ASSERT_EQ(cells.size(), 2) << line;
    EXPECT_REL(cells[0].toDouble(), estimate, 1e-3) << line;
    EXPECT_NEAR(cells[1].toDouble(), se, 1e-3 * se) << line;
    // section('.', 1) keeps the text after the first dot, so a size of 5 means five decimals, e.g.
    // "56.88755" gives "88755".
    EXPECT_EQ(cells[1].section('.', 1).size(), 5) << line;  // "0.00000"
  };
  check(6, -kGlmIntercept, kGlmInterceptSE);
  for (int j = 0; j < 3; ++j) check(9 + j, kGlmB[j], kGlmBSE[j]);
}

TEST(LogRegPageTest, ReportOfAResultWithoutDeviationsShowsNaN) {
  TQrmLogistReg reg;
  LoadRemissionSample(reg);
  reg.SetAutoInitEstimates(false);
  reg.SetTheta(TVec().SetIt(false, {0.0}));
  reg.SetB(TVec().SetIt(false, {0.0, 0.0, 0.0}));
  const QStringList lines = LogRegReportLines(reg);  // not fitted: no deviations
  ASSERT_EQ(lines.size(), 16);
  EXPECT_EQ(lines[6], "0.00000\t\tNAN");
  EXPECT_EQ(lines[11], "0.00000\t\tNAN");
}

// WithModal passes the modal widget to the callback, or null when none opened; then the title
// stays empty and the comparison fails.
TEST(LogRegPageTest, ButtonsOpenTheValueEditorWithTheirCaptions) {
  TfrmLogReg page;
  testing::ShowPage(page);
  for (auto [button, caption] : {std::pair{page.Button1, "Grouping variable"},
                                 std::pair{page.Button2, "Independent variables"}}) {
    QString title;
    // The button pointer is copied into the capture, so the click lambda holds this iteration's
    // button.
    EXPECT_TRUE(testing::WithModal([b = button] { b->click(); },
                                   [&title](QWidget* w) { title = w ? w->windowTitle() : ""; }));
    EXPECT_EQ(title, caption);
  }
  page.Button3->click();
  SnapshotPage(page, "LogReg");
}

// ---- one-way ANOVA

// Three groups of five (columns); R 4: anova(lm(y ~ g)) gives SS between
// 27.8973333333, within 17.452, F = 9.59110703644284 on 2 and 12 degrees of
// freedom, p = 0.00324822260085927, qf(0.95, 2, 12) = 3.88529383465239.
void WriteAnovaSample(const TCurrentFolder& folder) {
  TQrm m;
  // Values fill row by row: column 0 is 6.9, 5.4, 5.8, 4.6, 4.0 (median 5.4), column 1 is 8.3,
  // 6.8, 7.8, 9.2, 6.5 (median 7.8), and column 2 is 8.0, 10.5, 8.1, 6.9, 9.3 (median 8.1).
  m.SetIt(5, 3, false,
          {6.9, 8.3, 8.0, 5.4, 6.8, 10.5, 5.8, 7.8, 8.1, 4.6, 9.2, 6.9, 4.0, 6.5, 9.3});
  m.SaveToFile(folder.File(kANOVA1DataFile));
}

TEST(AnovaPageTest, ShowsTheTableAndOneHorizontalBoxPerGroup) {
  TCurrentFolder folder;
  WriteAnovaSample(folder);
  TfrmANOVA1Box page;
  EXPECT_EQ(page.Chart1->SeriesCount(), 0);  // computed when shown
  testing::ShowPage(page);
  EXPECT_EQ(page.Edit1->text(), "0.05");
  const TStringGrid& grid = *page.StringGrid1;
  // Grid columns as read below: 0 the row label, 1 the sum of squares, 2 the degrees of freedom, 4
  // P, 5 F and 6 the critical value. Row 1 is between groups and row 2 within; values are shown
  // with four decimals, so p = 0.003248… appears as "0.0032".
  ASSERT_EQ(grid.ColCount(), 7);
  ASSERT_EQ(grid.RowCount(), 4);
  EXPECT_EQ(grid.Cells(0, 1), "Between grp.");
  EXPECT_EQ(grid.Cells(1, 1), "27.8973");
  EXPECT_EQ(grid.Cells(1, 2), "17.4520");
  EXPECT_EQ(grid.Cells(2, 1), "2");
  EXPECT_EQ(grid.Cells(2, 2), "12");
  EXPECT_EQ(grid.Cells(4, 1), "0.0032");
  EXPECT_EQ(grid.Cells(5, 1), "9.5911");
  EXPECT_EQ(grid.Cells(6, 1), "3.8853");
  ASSERT_EQ(page.Chart1->SeriesCount(), 3);
  const double medians[3] = {5.4, 7.8, 8.1};
  for (int i = 0; i < 3; ++i) {
    auto* s = dynamic_cast<THorizBoxSeries*>(page.Chart1->Series(i));
    ASSERT_NE(s, nullptr) << i;
    EXPECT_EQ(s->Title(), "Column " + QString::number(i));
    EXPECT_EQ(s->Position(), i);
    EXPECT_EQ(s->parent(), page.Chart1);
    EXPECT_EQ(s->Statistics().Count, 5);
    EXPECT_DOUBLE_EQ(s->Statistics().Median, medians[i]);
    EXPECT_EQ(s->Pointer().Brush().Color(), QColor(255, 255, 0));  // yellow box
    EXPECT_EQ(s->Pen().Color(), QColor(255, 0, 0));                // red outline
  }
  EXPECT_EQ(page.Chart1->Title().Text(), QStringList{"One-way ANOVA (Box plot)"});
  EXPECT_EQ(page.Chart1->BottomAxis().Title().Caption(), "Values");
  EXPECT_EQ(page.Chart1->LeftAxis().Title().Caption(), "Group");
  SnapshotPage(page, "ANOVA1Box");
}

// One cell near the largest double: the sums overflow and read INF, the
// F test is still computed, and the axis spans all three boxes.
TEST(AnovaPageTest, AHugeCellKeepsTheTestAndTheBoxes) {
  TCurrentFolder folder;
  TQrm m;
  // Row-wise filling gives the groups (1, 2, 3), (4, 5, 6) and (7, 8, 1e308); only the last group
  // holds the huge value.
  m.SetIt(3, 3, false, {1, 4, 7, 2, 5, 8, 3, 6, 1e308});
  m.SaveToFile(folder.File(kANOVA1DataFile));
  TfrmANOVA1Box page;
  testing::ShowPage(page);
  const TStringGrid& grid = *page.StringGrid1;
  EXPECT_EQ(grid.Cells(1, 1), "INF");     // SS between
  EXPECT_EQ(grid.Cells(1, 2), "INF");     // SS within
  EXPECT_EQ(grid.Cells(5, 1), "1.0000");  // F (mpmath: exactly 1)
  // With 2 and 6 degrees of freedom, P(F > f) = (1 + 2f/6)^(-3); for f = 1 that is (4/3)^(-3) =
  // 27/64 = 0.421875.
  EXPECT_EQ(grid.Cells(4, 1), "0.4219");  // P = 27/64
  EXPECT_EQ(grid.Cells(6, 1), "5.1433");  // qf(0.95, 2, 6)
  ASSERT_EQ(page.Chart1->SeriesCount(), 3);
  // Drawing first gives the axis the range and pixel positions that the checks below read.
  page.Chart1->Draw();
  TChartAxis& values = page.Chart1->BottomAxis();
  EXPECT_LE(values.Minimum(), 1);
  EXPECT_GE(values.Maximum(), 1e308);
  EXPECT_TRUE(std::isfinite(values.CalcPosValue(1e308)));
  // Over a range reaching 1e308, the values 1 and 8 fall within one pixel of each other, but both
  // still map to finite positions.
  EXPECT_NEAR(values.CalcPosValue(1), values.CalcPosValue(8), 1);  // squeezed, not gone
  SnapshotPage(page, "ANOVA1Box_huge");
}

// Alpha is shown with two decimals, so 0.025 reads "0.03" while the model keeps 0.025; the
// critical value uses 0.025, hence qf(0.975, 2, 12).
TEST(AnovaPageTest, AlphaWaitsForRecalculateAndShowingNeverRoundsIt) {
  TCurrentFolder folder;
  WriteAnovaSample(folder);
  TfrmANOVA1Box page;
  page.QrmAnova->SetAlpha(0.025);
  testing::ShowPage(page);
  EXPECT_EQ(page.Edit1->text(), "0.03");
  EXPECT_EQ(page.QrmAnova->Alpha(), 0.025);
  // R 4: qf(0.975, 2, 12) = 5.09586657630146.
  EXPECT_EQ(page.StringGrid1->Cells(6, 1), "5.0959");
  // Typing changes Alpha at once, but the table keeps the old critical value until Button2
  // recalculates.
  testing::Type(page.Edit1, "0.01");
  EXPECT_EQ(page.QrmAnova->Alpha(), 0.01);
  EXPECT_EQ(page.StringGrid1->Cells(6, 1), "5.0959");
  page.Button2->click();
  // R 4: qf(0.99, 2, 12) = 6.9266081401913.
  EXPECT_EQ(page.StringGrid1->Cells(6, 1), "6.9266");
}

// Alpha is a probability strictly between 0 and 1: beyond it the message
// names the field, and Alpha and its edit keep the value in force. A text
// that is no number is left aside; "Recalculate" applies a text still being
// typed.
TEST(AnovaPageTest, AlphaOutOfRangeIsReportedAndRecalculateAppliesTheTypedText) {
  TCurrentFolder folder;
  WriteAnovaSample(folder);
  TReported reported;
  TfrmANOVA1Box page;
  testing::ShowPage(page);
  // Negative, zero, one and a huge number are all outside (0, 1); each one is refused with exactly
  // one message, and both Alpha and the edit go back to 0.05.
  for (const char* text : {"-1", "0", "1", "1e308"}) {
    reported.Messages.clear();
    testing::Type(page.Edit1, text);
    EXPECT_EQ(page.QrmAnova->Alpha(), 0.05) << text;
    EXPECT_EQ(page.Edit1->text(), "0.05") << text;
    EXPECT_EQ(reported.Messages, QStringList{"Alpha must be greater than 0 and less than 1."})
        << text;
  }
  reported.Messages.clear();
  testing::Type(page.Edit1, "abc");
  EXPECT_EQ(page.QrmAnova->Alpha(), 0.05);
  EXPECT_EQ(page.Edit1->text(), "0.05");
  EXPECT_TRUE(reported.Messages.isEmpty());
  testing::Type(page.Edit1, "0.01", false);
  page.Button2->click();
  EXPECT_EQ(page.QrmAnova->Alpha(), 0.01);
  // R 4: qf(0.99, 2, 12) = 6.9266081401913.
  EXPECT_EQ(page.StringGrid1->Cells(6, 1), "6.9266");
}

// The smallest and largest values (whiskers or outliers) keep clear of the
// left and right ends of the plot.
TEST(AnovaPageTest, ExtremeValuesStayOffThePlotBorder) {
  TCurrentFolder folder;
  WriteAnovaSample(folder);
  TfrmANOVA1Box page;
  testing::ShowPage(page);
  page.Chart1->Draw();
  TChartAxis& h = page.Chart1->BottomAxis();
  ASSERT_EQ(page.Chart1->SeriesCount(), 3);
  // lo and hi start at opposite infinities, so the first series sets both; 4.0 comes from column 0
  // and 10.5 from column 2.
  double lo = INFINITY, hi = -INFINITY;
  for (int i = 0; i < 3; ++i) {
    lo = std::min(lo, page.Chart1->Series(i)->MinXValue());
    hi = std::max(hi, page.Chart1->Series(i)->MaxXValue());
  }
  EXPECT_EQ(lo, 4.0);
  EXPECT_EQ(hi, 10.5);
  // Within a pixel of rounding at either end.
  EXPECT_GE(h.CalcPosValue(lo) - h.IStartPos(), kValueRoom - 2);
  EXPECT_GE(h.IEndPos() - h.CalcPosValue(hi), kValueRoom - 2);
}

// With no data file, the chart stays without series while the grid keeps its row labels, and
// nothing is reported.
TEST(AnovaPageTest, WithoutItsFileThePageIsEmptyAndQuiet) {
  TCurrentFolder folder;
  TReported reported;
  TfrmANOVA1Box page;
  testing::ShowPage(page);
  EXPECT_EQ(page.Chart1->SeriesCount(), 0);
  EXPECT_EQ(page.StringGrid1->Cells(0, 1), "Between grp.");
  EXPECT_TRUE(reported.Messages.isEmpty()) << reported.Messages.join('\n').toStdString();
}

TEST(AnovaPageTest, EditDataOpensTheValueEditorWithoutRecalculating) {
  TCurrentFolder folder;
  WriteAnovaSample(folder);
  TfrmANOVA1Box page;
  testing::ShowPage(page);
  QString title;
  EXPECT_TRUE(testing::WithModal([&] { page.Button1->click(); },
                                 [&title](QWidget* w) { title = w ? w->windowTitle() : ""; }));
  EXPECT_EQ(title, "Editing data ...");
  EXPECT_TRUE(testing::WithModal([&] { page.Button3->click(); }));
}

// ---- the embedded wizards

TEST(WizardPagesTest, RegressionWizardStartsWithTheFilesData) {
  // The regression wizard sits inside Panel1 as a child, not as a window, with Cancel hidden;
  // Edit1 and Edit2 show the 40 rows and 3 columns loaded from the files.
  TCurrentFolder folder;
  std::string error;
  ASSERT_TRUE(WriteStatDataFiles(folder.Path().toStdString(), error)) << error;
  TfrmShowMLRWizard page;
  testing::ShowPage(page, 900, 700);
  TfrmMulLinRegWiz& w = *page.Wizard;
  EXPECT_EQ(w.parentWidget(), page.Panel1);
  EXPECT_FALSE(w.isWindow());
  EXPECT_FALSE(w.btnCancel->isVisibleTo(&w));
  EXPECT_EQ(w.QrmMulLinReg->A().Rows(), 40);
  EXPECT_EQ(w.Edit1->text(), "40");
  EXPECT_EQ(w.Edit2->text(), "3");
  EXPECT_TRUE(w.btnNext->isEnabled());
  SnapshotPage(page, "ShowMLRWizard");
  // Two clicks on Next move from the first wizard page to the one at index 2.
  w.btnNext->click();
  w.btnNext->click();
  EXPECT_EQ(w.PageControl->currentIndex(), 2);
  SnapshotPage(page, "ShowMLRWizardReport");
}

TEST(WizardPagesTest, RegressionWizardWithoutItsFilesKeepsNextDisabled) {
  TCurrentFolder folder;
  TReported reported;
  TfrmShowMLRWizard page;
  testing::ShowPage(page, 900, 700);
  EXPECT_FALSE(page.Wizard->btnNext->isEnabled());
  EXPECT_TRUE(reported.Messages.isEmpty());
}

// Only A is written: with Y missing, A is not loaded either, so the wizard has no system and Next
// stays disabled.
TEST(WizardPagesTest, AMissingYLeavesAUnloaded) {
  TCurrentFolder folder;
  TQrm a;
  TVec y;
  MakeMulLinRegData(y, a);
  a.SaveToFile(folder.File(kMulLinRegAFile));
  TfrmShowMLRWizard page;
  testing::ShowPage(page, 900, 700);
  EXPECT_EQ(page.Wizard->QrmMulLinReg->A().Rows(), 0);
  EXPECT_FALSE(page.Wizard->btnNext->isEnabled());
}

TEST(WizardPagesTest, PcaWizardStartsWithTheFilesDataOrDisabled) {
  {
    TCurrentFolder folder;
    std::string error;
    ASSERT_TRUE(WriteStatDataFiles(folder.Path().toStdString(), error)) << error;
    TfrmShowPCAWizard page;
    testing::ShowPage(page, 900, 700);
    TfrmPCAWiz& w = *page.Wizard;
    EXPECT_FALSE(w.isWindow());
    EXPECT_FALSE(w.btnCancel->isVisibleTo(&w));
    EXPECT_EQ(w.QrmPCA->Data().Cols(), 4);
    EXPECT_TRUE(w.btnNext->isEnabled());
    SnapshotPage(page, "ShowPCAWizard");
  }
  TCurrentFolder empty;
  TfrmShowPCAWizard page;
  testing::ShowPage(page, 900, 700);
  EXPECT_FALSE(page.Wizard->btnNext->isEnabled());
}

// ---- the embedded editors

double SampleMean(const TVec& v) {
  // Divides by Length, so an empty vector would give NaN; the callers first assert that both
  // samples hold 50 values.
  double s = 0;
  for (int i = 0; i < v.Length(); ++i) s += v[i];
  return s / v.Length();
}

TEST(EditorPagesTest, HypothesisEditorOnTwoSamplesWithoutOkAndCancel) {
  TReported reported;
  // The page lives on the heap so that reset can destroy it while a QPointer watches its editor.
  auto page = std::make_unique<TfrmHypTest>();
  testing::ShowPage(*page, 900, 700);
  const TQrmHypothesisTest& test = *page->QrmHypTest;
  ASSERT_EQ(test.DataVec1().Length(), 50);
  ASSERT_EQ(test.DataVec2().Length(), 50);
  // Means 5 and 3 with a standard deviation of 0.2: five standard errors.
  EXPECT_NEAR(SampleMean(test.DataVec1()), 5, 5 * 0.2 / std::sqrt(50.0));
  EXPECT_NEAR(SampleMean(test.DataVec2()), 3, 5 * 0.2 / std::sqrt(50.0));
  EXPECT_EQ(test.Mean(), 5);
  EXPECT_EQ(test.Sigma(), 0.2);
  EXPECT_EQ(test.Alpha(), 0.05);
  auto* form = dynamic_cast<THypothesisTestEditor*>(page->Dialog->Form());
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(form->parentWidget(), page->Panel1);
  EXPECT_FALSE(form->isWindow());
  EXPECT_TRUE(form->isVisible());
  EXPECT_EQ(form->ComboBox1->currentIndex(), static_cast<int>(hmZTest));
  EXPECT_EQ(form->EditPar0->text(), "5.00");
  EXPECT_EQ(form->EditPar1->text(), "0.20");
  EXPECT_FALSE(form->ButtonOK->isVisibleTo(form));
  EXPECT_FALSE(form->ButtonCancel->isVisibleTo(form));
  // Either the recalculate button is shown, or AutoUpdate holds; either one lets the test pass.
  EXPECT_TRUE(form->ButtonRecalc->isVisibleTo(form) || test.AutoUpdate());
  EXPECT_TRUE(form->ButtonOptions->isVisibleTo(form));
  SnapshotPage(*page, "HypTest");
  // The editor goes with the page.
  QPointer<QWidget> alive(form);
  page.reset();
  // Deletions queued as deferred-delete events run only when those events are sent; sending them
  // lets the QPointer show whether the editor is gone.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(alive.isNull());
  EXPECT_TRUE(reported.Messages.isEmpty()) << reported.Messages.join('\n').toStdString();
}

// The regression editor takes the 40 × 3 matrix and the 40 values of Y from the files and keeps
// alpha at 0.05, with OK and Cancel hidden inside the page.
TEST(EditorPagesTest, RegressionEditorStartsWithTheFilesData) {
  TCurrentFolder folder;
  std::string error;
  ASSERT_TRUE(WriteStatDataFiles(folder.Path().toStdString(), error)) << error;
  TReported reported;
  TfrmMLREditor page;
  testing::ShowPage(page, 900, 700);
  EXPECT_EQ(page.QrmMulLinReg->A().Rows(), 40);
  EXPECT_EQ(page.QrmMulLinReg->A().Cols(), 3);
  EXPECT_EQ(page.QrmMulLinReg->Y().Length(), 40);
  EXPECT_EQ(page.QrmMulLinReg->Alpha(), 0.05);
  auto* form = dynamic_cast<TMulLinRegressEditor*>(page.Dialog->Form());
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(form->parentWidget(), page.Panel1);
  EXPECT_FALSE(form->ButtonOK->isVisibleTo(form));
  EXPECT_FALSE(form->ButtonCancel->isVisibleTo(form));
  EXPECT_TRUE(reported.Messages.isEmpty()) << reported.Messages.join('\n').toStdString();
  SnapshotPage(page, "MLREditor");
}

TEST(EditorPagesTest, RegressionEditorWithoutYStartsEmpty) {
  TCurrentFolder folder;
  TQrm a;
  TVec y;
  MakeMulLinRegData(y, a);
  a.SaveToFile(folder.File(kMulLinRegAFile));
  TReported reported;
  TfrmMLREditor page;
  testing::ShowPage(page, 900, 700);
  EXPECT_EQ(page.QrmMulLinReg->Y().Length(), 0);
  EXPECT_EQ(page.QrmMulLinReg->A().Rows(), 0);  // a failure on Y leaves A unloaded
  // The editor form is still built when nothing could be loaded.
  EXPECT_NE(page.Dialog->Form(), nullptr);
  EXPECT_TRUE(reported.Messages.isEmpty()) << reported.Messages.join('\n').toStdString();
}

}  // namespace
}  // namespace orb
