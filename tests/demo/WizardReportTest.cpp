// The text reports of the two wizards, built without a widget. Reference
// values: R 4.x, lm / confint / acf / cor / prcomp on the stackloss data
// (Brownlee 1965, as shipped with R), quoted where they are used.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <regex>
#include <string>
#include <vector>

#include "StackLoss.h"
#include "demo/MLRegReport.h"
#include "demo/PCAReport.h"
#include "numeric/NumberText.h"
#include "numeric/Orbanum.h"
#include "statcomponents/StatTools.h"

namespace orb {
namespace {

using testing::LoadStackLoss;

// Splits a report line into its tab-separated cells; an empty line gives one empty cell and a
// trailing tab gives a trailing empty cell.
std::vector<std::string> Cells(const std::string& line) {
  std::vector<std::string> cells;
  std::size_t start = 0;
  for (;;) {
    const std::size_t tab = line.find('\t', start);
    // When no tab is left, tab is npos and tab - start exceeds the rest of the line, so substr
    // takes all that remains.
    cells.push_back(line.substr(start, tab - start));
    if (tab == std::string::npos) return cells;
    start = tab + 1;
  }
}

// The numbers of a line after its first Skip cells.
std::vector<double> Numbers(const std::string& line, std::size_t skip) {
  std::vector<double> x;
  const std::vector<std::string> cells = Cells(line);
  // Each cell is read with StrToFloat, so the label cells must be skipped or they would be parsed
  // too.
  for (std::size_t i = skip; i < cells.size(); ++i) x.push_back(StrToFloat(cells[i]));
  return x;
}

// Compares a line's numbers with reference values within a tolerance that is relative above
// magnitude 1 and absolute below it.
void ExpectNumbers(const std::string& line, std::size_t skip, const std::vector<double>& ref,
                   double relTol) {
  SCOPED_TRACE(line);
  const std::vector<double> x = Numbers(line, skip);
  // Stops before the loop when the counts differ, so a missing cell is reported once rather than
  // as an out-of-range read.
  ASSERT_EQ(x.size(), ref.size());
  for (std::size_t i = 0; i < x.size(); ++i)
    EXPECT_NEAR(x[i], ref[i], relTol * std::max(1.0, std::fabs(ref[i]))) << "cell " << i;
}

// The index of the first line equal to Text, or -1.
int Find(const std::vector<std::string>& lines, const std::string& text) {
  // The index returned is the first match only, so headings must be unique lines in a report.
  const auto it = std::find(lines.begin(), lines.end(), text);
  return it == lines.end() ? -1 : static_cast<int>(it - lines.begin());
}

// Format passed to the report builders; tests that use it compare numbers through ExpectNumbers
// rather than exact text.
constexpr const char* kScientific = "0.0000000000E+00";

// ---------------------------------------------------------------------------
// Multiple regression

TEST(MulLinRegReportTest, SerialCorrelationOfAlternatingResiduals) {
  // Autocorrelations of (1, -1, 1, -1, 1) over their sum of squares 5:
  // -4/5, 3/5, -2/5, 1/5; Durbin-Watson approximated by 2·(1 + 0.8).
  TVec r;
  r.SetIt(false, {1, -1, 1, -1, 1});
  TWizardReport report;
  // Five residuals give only four lags, so the section lists lags 1 to 4 before the blank line and
  // the Durbin-Watson value.
  AddSerialCorrelationSection(report, r, "0.0000");
  ASSERT_EQ(report.Blocks.size(), 1u);
  // Two tabbed columns, Lag and Correlation.
  EXPECT_EQ(report.Blocks[0].TabCount, 2);
  const std::vector<TReportLine> expected = {{rlHeading, "Serial correlation (up to 10th lag)"},
                                             {rlColumns, "Lag\tCorrelation"},
                                             {rlText, "1\t-0.8000"},
                                             {rlText, "2\t0.6000"},
                                             {rlText, "3\t-0.4000"},
                                             {rlText, "4\t0.2000"},
                                             {rlText, ""},
                                             {rlText, "Durbin-Watson value : 3.6000"},
                                             {rlText, ""}};
  EXPECT_EQ(report.Lines(), expected);
}

TEST(MulLinRegReportTest, SerialCorrelationStopsAtTheTenthLagAndOnOneResidual) {
  TVec r;
  // Thirty residuals are more than ten, so the listing must stop at lag 10.
  r.Size(30, false).Ramp(-1, 0.1);
  TWizardReport report;
  AddSerialCorrelationSection(report, r, "0.0000");
  const std::vector<std::string> lines = report.Texts();
  EXPECT_EQ(Cells(lines[11])[0], "10");
  EXPECT_EQ(lines[12], "");
  EXPECT_EQ(lines[13].rfind("Durbin-Watson value : ", 0), 0u);

  // One residual has no lag: neither lag lines nor a Durbin-Watson value.
  r.SetIt(false, {2});
  // A second report keeps the earlier lines from mixing with the single-residual case.
  TWizardReport single;
  AddSerialCorrelationSection(single, r, "0.0000");
  EXPECT_EQ(single.Texts(), (std::vector<std::string>{"Serial correlation (up to 10th lag)",
                                                      "Lag\tCorrelation", ""}));
}

TEST(MulLinRegReportTest, ConfidenceHeadersFollowAlpha) {
  EXPECT_EQ(ConfidencePercentText(0.05), "95.00 %");
  EXPECT_EQ(ConfidencePercentText(0.01), "99.00 %");
  // The percentage is (1 - alpha) times 100 with two decimals: 0.025 gives 97.50 %.
  EXPECT_EQ(ConfidencePercentText(0.025), "97.50 %");

  TQrmMulLinReg reg;
  LoadStackLoss(reg);
  reg.Recalc();
  TWizardReport report;
  // 21 is the number of observations, which with the coefficient count sets the degrees of freedom
  // for the p values and intervals.
  AddCoefficientsSection(report, reg.RegressResult(), 21, 0.05, "0.0000");
  // Seven columns: variable name, coefficient, deviation, t, p and the two interval bounds.
  EXPECT_EQ(report.Blocks[0].TabCount, 7);
  const std::vector<TReportLine> lines = report.Lines();
  // Heading, two column-header lines, four coefficient rows (the constant and three variables) and
  // a closing blank line.
  ASSERT_EQ(lines.size(), 8u);
  EXPECT_EQ(lines[0], (TReportLine{rlHeading, "Regression coefficients"}));
  EXPECT_EQ(lines[1],
            (TReportLine{rlColumns,
                         "Independent\tRegression\tStandard\tT Value\tP Value\tLower\tUpper"}));
  // The second header line leaves the P Value column empty, hence the two adjacent tabs.
  EXPECT_EQ(lines[2], (TReportLine{rlColumns,
                                   "variable\tcoefficient\tdeviation\tHo: B=0\t\t"
                                   "95.00 % CI\t95.00 % CI"}));
  // R: summary(lm(stack.loss ~ .)) and confint(level = 0.95).
  EXPECT_EQ(lines[3].Text, "Variable 0\t-39.9197\t11.8960\t-3.3557\t0.0038\t-65.0180\t-14.8213");
  EXPECT_EQ(lines[4].Text, "Variable 1\t0.7156\t0.1349\t5.3066\t0.0001\t0.4311\t1.0002");
  EXPECT_EQ(lines[5].Text, "Variable 2\t1.2953\t0.3680\t3.5196\t0.0026\t0.5188\t2.0717");
  EXPECT_EQ(lines[6].Text, "Variable 3\t-0.1521\t0.1563\t-0.9733\t0.3440\t-0.4819\t0.1776");
  EXPECT_EQ(lines[7].Text, "");
}

TEST(MulLinRegReportTest, FullReportAgreesWithR) {
  TQrmMulLinReg reg;
  LoadStackLoss(reg);
  // An alpha of 0.01 must make the interval headers and bounds 99 %.
  reg.SetAlpha(0.01);
  reg.Recalc();
  TWizardReport report;
  BuildMulLinRegReport(reg, TMulLinRegReportOptions{}, kScientific, report);
  const std::vector<std::string> lines = report.Texts();
  ASSERT_GE(lines.size(), 3u);
  EXPECT_EQ(report.Lines()[0], (TReportLine{rlTitle, "Multiple linear regression"}));
  EXPECT_EQ(lines[1], "");
  EXPECT_EQ(lines[2], "");

  // Sections in the fixed order.
  const int coeff = Find(lines, "Regression coefficients");
  const int resid = Find(lines, "Residuals");
  const int stats = Find(lines, "Basic regression statistics");
  const int desc = Find(lines, "Descriptive Statistics");
  const int corr = Find(lines, "Correlation matrix");
  const int serial = Find(lines, "Serial correlation (up to 10th lag)");
  EXPECT_EQ(coeff, 3);
  EXPECT_LT(coeff, resid);
  EXPECT_LT(resid, stats);
  EXPECT_LT(stats, desc);
  EXPECT_LT(desc, corr);
  EXPECT_LT(corr, serial);

  // Estimate, Std. Error, t value, Pr(>|t|), confint(level = 0.99).
  EXPECT_NE(lines[coeff + 2].find("99.00 % CI\t99.00 % CI"), std::string::npos);
  const double tol = 1e-8;
  // Skip 1 leaves out the variable name cell.
  ExpectNumbers(lines[coeff + 3], 1,
                {-3.991967442e+01, 1.189599685e+01, -3.355723351e+00, 3.750306832e-03,
                 -74.3970155546, -5.4423332856},
                tol);
  ExpectNumbers(lines[coeff + 4], 1,
                {7.156402005e-01, 1.348581854e-01, 5.306613007e+00, 5.799024724e-05, 0.3247900919,
                 1.1064903091},
                tol);
  ExpectNumbers(lines[coeff + 5], 1,
                {1.295286124e+00, 3.680242653e-01, 3.519567177e+00, 2.630054396e-03, 0.2286669668,
                 2.3619052820},
                tol);
  ExpectNumbers(lines[coeff + 6], 1,
                {-1.521225191e-01, 1.562940432e-01, -9.733097691e-01, 3.440460967e-01,
                 -0.6050986853, 0.3008536470},
                tol);

  // Actual, fitted(m), residuals(m) of the first observations.
  EXPECT_EQ(lines[resid + 1], "Actual\tPredicted\tResidual");
  ExpectNumbers(lines[resid + 2], 0, {42, 38.765362773, 3.234637227}, tol);
  ExpectNumbers(lines[resid + 4], 0, {37, 32.444467003, 4.555532997}, tol);
  EXPECT_EQ(lines[resid + 23], "");

  // sigma^2, R^2, adjusted R^2, F and its upper tail.
  EXPECT_EQ(report.Blocks[3].FixedStop, 100);
  // Labels are compared as whole cells, trailing spaces included, since Cells splits on tabs only.
  EXPECT_EQ(Cells(lines[stats + 1])[0], "Residuals variance : ");
  ExpectNumbers(lines[stats + 1], 1, {10.5194095058}, tol);
  EXPECT_EQ(Cells(lines[stats + 2])[0], "R squared : ");
  ExpectNumbers(lines[stats + 2], 1, {0.913576904461}, tol);
  EXPECT_EQ(Cells(lines[stats + 3])[0], "Adjusted R squared :");
  ExpectNumbers(lines[stats + 3], 1, {0.898325769954}, tol);
  EXPECT_EQ(Cells(lines[stats + 4])[0], "F value : ");
  ExpectNumbers(lines[stats + 4], 1, {59.9022258997}, tol);
  EXPECT_EQ(Cells(lines[stats + 5])[0], "Probability of F : ");
  // The reference is near 3e-9, so ExpectNumbers' absolute tolerance applies; 1e-8 would pass
  // almost any small value.
  ExpectNumbers(lines[stats + 5], 1, {3.01632724342e-09}, 1e-15);

  // mean, sd, min, max of each column.
  EXPECT_EQ(lines[desc + 1], "Variable\tMean\tStd.Dev.\tMin\tMax");
  // Predictors are named "A column" with an index and the response "Y column".
  EXPECT_EQ(Cells(lines[desc + 2])[0], "A column 0");
  ExpectNumbers(lines[desc + 2], 1, {60.428571429, 9.168268258, 50, 80}, tol);
  ExpectNumbers(lines[desc + 3], 1, {21.095238095, 3.160771455, 17, 27}, tol);
  ExpectNumbers(lines[desc + 4], 1, {86.285714286, 5.358571238, 72, 93}, tol);
  EXPECT_EQ(Cells(lines[desc + 5])[0], "Y column");
  ExpectNumbers(lines[desc + 5], 1, {17.52380952, 10.17162252, 7, 42}, tol);

  // cor(cbind(A, Y)).
  ExpectNumbers(lines[corr + 1], 0, {1, 0.7818523330, 0.5001428749, 0.9196634529}, tol);
  ExpectNumbers(lines[corr + 2], 0, {0.7818523330, 1, 0.3909395378, 0.8755044044}, tol);
  ExpectNumbers(lines[corr + 3], 0, {0.5001428749, 0.3909395378, 1, 0.3998295871}, tol);
  ExpectNumbers(lines[corr + 4], 0, {0.9196634529, 0.8755044044, 0.3998295871, 1}, tol);
  EXPECT_EQ(lines[corr + 5], "");

  // acf(residuals(m), lag.max = 10): the residuals of a fit with a constant
  // have mean 0, so acf's centring changes nothing.
  const double acf[10] = {0.081716261846,  -0.103992138820, -0.035021582666, -0.005219685717,
                          -0.253682693236, -0.276315813067, 0.052674994677,  0.155637087736,
                          -0.107475943105, -0.120264844901};
  // serial + 1 is the column line, so lag k sits at serial + 1 + k, followed by a blank line at
  // serial + 12.
  for (int k = 1; k <= 10; ++k) {
    EXPECT_EQ(Cells(lines[serial + 1 + k])[0], std::to_string(k));
    ExpectNumbers(lines[serial + 1 + k], 1, {acf[k - 1]}, 1e-9);
  }
  const std::string dw = lines[serial + 13];
  ASSERT_EQ(dw.rfind("Durbin-Watson value : ", 0), 0u);
  // 22 is the length of the "Durbin-Watson value : " prefix.
  EXPECT_NEAR(StrToFloat(dw.substr(22)), 1.836567476, 1e-9);
  // Every report ends with an empty line.
  EXPECT_EQ(lines.back(), "");
}

TEST(MulLinRegReportTest, WithoutInterceptPValuesUseTheIntervalsDegreesOfFreedom) {
  // R: lm(stack.loss ~ 0 + .): 21 - 3 = 18 residual degrees of freedom for
  // both the p values and confint.
  TQrmMulLinReg reg;
  LoadStackLoss(reg);
  // Without the constant only three coefficients remain.
  reg.SetConstant(false);
  reg.Recalc();
  TWizardReport report;
  AddCoefficientsSection(report, reg.RegressResult(), 21, 0.05, kScientific);
  const std::vector<std::string> lines = report.Texts();
  // Heading, two header lines, three coefficient rows and a blank line.
  ASSERT_EQ(lines.size(), 7u);
  const double tol = 1e-8;
  ExpectNumbers(lines[3], 1,
                {7.967652023e-01, 1.662421765e-01, 4.792798189e+00, 1.456699885e-04, 0.4475033498,
                 1.1460270548},
                tol);
  ExpectNumbers(lines[4], 1,
                {1.111422459e+00, 4.560010450e-01, 2.437324369e+00, 2.539942346e-02, 0.1533998133,
                 2.0694451049},
                tol);
  ExpectNumbers(lines[5], 1,
                {-6.249932600e-01, 8.471421706e-02, -7.377666721e+00, 7.613254672e-07,
                 -0.8029712258, -0.4470152943},
                tol);
}

TEST(MulLinRegReportTest, AllSectionsOffLeavesTheTitleAndTwoEmptyLines) {
  TQrmMulLinReg reg;
  LoadStackLoss(reg);
  reg.Recalc();
  TWizardReport report;
  // All six section flags are off, so only the title and its two blank lines are left.
  BuildMulLinRegReport(reg, TMulLinRegReportOptions{false, false, false, false, false, false},
                       "0.0000", report);
  const std::vector<TReportLine> expected = {
      {rlTitle, "Multiple linear regression"}, {rlText, ""}, {rlText, ""}};
  EXPECT_EQ(report.Lines(), expected);

  // The PCA object holds no data and is never recalculated; with every section off the builder
  // still writes the title alone.
  TQrmPCA pca;
  TWizardReport pcaReport;
  BuildPCAReport(pca, TPCAReportOptions{false, false, false, false, false, false}, "0.0000",
                 pcaReport);
  const std::vector<TReportLine> pcaExpected = {
      {rlTitle, "Principal Components Analysis"}, {rlText, ""}, {rlText, ""}};
  EXPECT_EQ(pcaReport.Lines(), pcaExpected);
}

// ---------------------------------------------------------------------------
// PCA

TEST(PCAReportTest, LnOfTheDeterminantOfACorrelationOfZeroPointSix) {
  // cor((1..5), (2, 1, 5, 3, 4)) = 0.6 exactly: ln(1 - 0.36) = -0.4462871026.
  TQrm data;
  // The ten values are given row by row, forming two columns of five observations.
  data.SetIt(5, 2, false, {1, 2, 2, 1, 3, 5, 4, 3, 5, 4});
  TWizardReport report;
  AddPCAMatrixSection(report, data, PCACorrMat, "0.0000");
  // The correlation matrix has two columns, so two tab columns.
  EXPECT_EQ(report.Blocks[0].TabCount, 2);
  const std::vector<TReportLine> expected = {
      {rlHeading, "Correlation matrix"}, {rlText, "1.0000\t0.6000"},
      {rlText, "0.6000\t1.0000"},        {rlText, ""},
      {rlText, "Ln(R) = -0.4463"},       {rlText, ""}};
  EXPECT_EQ(report.Lines(), expected);
}

TEST(PCAReportTest, CovarianceModeUsesTheUnbiasedCovariance) {
  // cov(stackloss) (divisor n - 1); log(det(cov)) = 11.04842474.
  TQrm data;
  LoadStackLoss(data);
  TWizardReport report;
  AddPCAMatrixSection(report, data, PCACovMat, kScientific);
  const std::vector<std::string> lines = report.Texts();
  // Heading, four rows, a blank line, the Ln(R) line and a final blank line.
  ASSERT_EQ(lines.size(), 8u);
  EXPECT_EQ(lines[0], "Covariance matrix");
  const double tol = 1e-9;
  ExpectNumbers(lines[1], 0, {84.057142857, 22.657142857, 24.571428571, 85.764285714}, tol);
  ExpectNumbers(lines[2], 0, {22.657142857, 9.990476190, 6.621428571, 28.147619048}, tol);
  ExpectNumbers(lines[3], 0, {24.571428571, 6.621428571, 28.714285714, 21.792857143}, tol);
  ExpectNumbers(lines[4], 0, {85.764285714, 28.147619048, 21.792857143, 103.461904762}, tol);
  ASSERT_EQ(lines[6].rfind("Ln(R) = ", 0), 0u);
  // 8 is the length of the "Ln(R) = " prefix; in covariance mode the value is the log of the
  // covariance determinant.
  EXPECT_NEAR(StrToFloat(lines[6].substr(8)), 11.04842474, 1e-8);
}

TEST(PCAReportTest, FullReportAgreesWithR) {
  TQrmPCA pca;
  LoadStackLoss(pca.Data());
  pca.Recalc();
  TWizardReport report;
  BuildPCAReport(pca, TPCAReportOptions{}, "0.0000", report);
  const std::vector<std::string> lines = report.Texts();
  EXPECT_EQ(report.Lines()[0], (TReportLine{rlTitle, "Principal Components Analysis"}));
  const int desc = Find(lines, "Descriptive Statistics");
  const int corr = Find(lines, "Correlation matrix");
  const int bart = Find(lines, "Barlett test for dimensionality of data");
  const int eig = Find(lines, "Eigenvalues");
  const int pc = Find(lines, "Principal components (Eigenvectors)");
  const int z = Find(lines, "Z Scores");
  // The first section follows the title and two blank lines.
  EXPECT_EQ(desc, 3);
  EXPECT_LT(desc, corr);
  EXPECT_LT(corr, bart);
  EXPECT_LT(bart, eig);
  EXPECT_LT(eig, pc);
  EXPECT_LT(pc, z);

  // In PCA every data column is named "A column" with its index, including the fourth.
  EXPECT_EQ(lines[desc + 5], "A column 3\t17.5238\t10.1716\t7.0000\t42.0000");
  // log(det(cor(stackloss))) = -3.681302594.
  EXPECT_EQ(lines[corr + 1], "1.0000\t0.7819\t0.5001\t0.9197");
  EXPECT_EQ(lines[corr + 6], "Ln(R) = -3.6813");
  // Bartlett's statistic from prcomp's eigenvalues and pchisq: significances
  // 1.078e-10, 6.866e-05, 0.01751, all below 0.05, so all four components.
  EXPECT_EQ(lines[bart + 1], "Barlett test (Alpha = 0.05 ) = 4");
  EXPECT_EQ(lines[bart + 2], "Variable\tSignif. probability");
  // Significances print in the wizard's format, so 1.078e-10 shows as 0.0000.
  EXPECT_EQ(lines[bart + 3], "0\t0.0000");
  EXPECT_EQ(lines[bart + 4], "1\t0.0001");
  EXPECT_EQ(lines[bart + 5], "2\t0.0175");
  // prcomp(scale. = TRUE)$sdev^2 and their percentages.
  EXPECT_EQ(lines[eig + 1], "Variable\tEigenvalue\tPercentage");
  // The eigenvalues of a 4 by 4 correlation matrix sum to 4, so the percentage of 2.9975 is 2.9975
  // / 4 times 100, 74.9368.
  EXPECT_EQ(lines[eig + 2], "0\t2.9975\t74.9368");
  EXPECT_EQ(lines[eig + 3], "1\t0.7340\t18.3511");
  EXPECT_EQ(lines[eig + 4], "2\t0.2153\t5.3828");
  EXPECT_EQ(lines[eig + 5], "3\t0.0532\t1.3293");

  // prcomp's rotation, up to the sign of each column, in " 0.###;-0.###".
  const double rotation[4][4] = {{0.546640774, 0.082868624, 0.620107076, 0.556582312},
                                 {0.524133848, 0.256612170, 0.757943358, 0.291471730},
                                 {0.349834350, 0.926675100, 0.105632989, 0.087925298},
                                 {0.551437668, 0.261832474, 0.172715813, 0.773000325}};
  // A sign or space, digits, and at most three decimals: components use their own format instead
  // of the "0.0000" passed in.
  const std::regex cell("[ -][0-9]+(\\.[0-9]{1,3})?");
  for (int i = 0; i < 4; ++i) {
    const std::vector<std::string> cells = Cells(lines[pc + 1 + i]);
    ASSERT_EQ(cells.size(), 4u);
    for (int j = 0; j < 4; ++j) {
      EXPECT_TRUE(std::regex_match(cells[j], cell)) << cells[j];
      // An eigenvector's sign is arbitrary, so only magnitudes are compared, within 0.0005 for
      // three-decimal rounding.
      EXPECT_NEAR(std::fabs(StrToFloat(cells[j])), rotation[i][j], 0.0005);
    }
  }
  // The scores have no column line: 21 rows follow the heading, then the blank line.
  EXPECT_EQ(lines[z + 22], "");
}

TEST(PCAReportTest, ComponentsAndScoresIgnoreTheWizardsFormat) {
  // prcomp(cbind(1:5, c(2, 1, 5, 3, 4)), scale. = TRUE): rotation entries
  // +-0.7071068, scores +-1.3416408, +-0.4472136, +-0.8944272.
  TQrm data;
  data.SetIt(5, 2, false, {1, 2, 2, 1, 3, 5, 4, 3, 5, 4});
  TQrmPCA pca;
  pca.SetData(data);
  pca.Recalc();
  TWizardReport report;
  // Only the components and scores sections stay on, as the expected lines show; the eight-decimal
  // format must not reach them.
  BuildPCAReport(pca, TPCAReportOptions{false, false, false, true, true, false}, "0.00000000",
                 report);
  const std::vector<std::string> lines = report.Texts();
  // Title block 3 lines, components 4 (heading, two rows, blank) and scores 7 (heading, five rows,
  // blank).
  ASSERT_EQ(lines.size(), 3u + 4 + 7);
  EXPECT_EQ(lines[3], "Principal components (Eigenvectors)");
  EXPECT_EQ(report.Blocks[1].TabCount, 2);
  const std::regex pcLine("[ -]0\\.707\t[ -]0\\.707");
  EXPECT_TRUE(std::regex_match(lines[4], pcLine)) << lines[4];
  EXPECT_TRUE(std::regex_match(lines[5], pcLine)) << lines[5];
  EXPECT_EQ(lines[7], "Z Scores");
  const double scores[5][2] = {{1.3416408, 0.4472136},
                               {1.3416408, 0.4472136},
                               {0.8944272, 0.8944272},
                               {0.4472136, 0.4472136},
                               {1.3416408, 0.4472136}};
  // Scores also print with three decimals whatever format the wizard passes.
  const std::regex scoreCell("[ -][0-9]\\.[0-9]{3}");
  for (int i = 0; i < 5; ++i) {
    const std::vector<std::string> cells = Cells(lines[8 + i]);
    ASSERT_EQ(cells.size(), 2u);
    for (int j = 0; j < 2; ++j) {
      EXPECT_TRUE(std::regex_match(cells[j], scoreCell)) << cells[j];
      EXPECT_NEAR(std::fabs(StrToFloat(cells[j])), scores[i][j], 0.0005);
    }
  }
}

// Results without meaning are named with their cause, never printed as
// tables of NAN nor as a component count that no significance supports.
TEST(PCAReportTest, UndefinedResultsSayWhy) {
  struct TCase {
    const char* Name;
    TPCAMode Mode;
    double Bad;  // placed at (3, 2) when not 0
    const char* Reason;
  };
  const TCase cases[] = {
      {"zeros, correlation", PCACorrMat, 0,
       "column 0 is constant, so its correlations are undefined"},
      {"zeros, covariance", PCACovMat, 0, "the data have no variance (every column is constant)"},
      {"NaN", PCACorrMat, NaN, "the data hold NAN or INF values"},
      {"INF", PCACovMat, INF, "the data hold NAN or INF values"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TQrmPCA pca;
    // Sixty rows of zeros make every column constant for the two zero cases.
    pca.Data().Size(60, 4, false);
    pca.Data().SetZero();
    if (c.Bad != 0) {
      for (int i = 0; i < 60; ++i)
        for (int j = 0; j < 4; ++j) pca.Data()(i, j) = (i * 7 + j * 3) % 11;
      pca.Data()(3, 2) = c.Bad;
    }
    pca.SetPCAMode(c.Mode);
    pca.Recalc();
    TWizardReport report;
    BuildPCAReport(pca, TPCAReportOptions{}, "0.0000", report);
    const std::vector<std::string> lines = report.Texts();
    const std::string undefined = std::string("undefined: ") + c.Reason;
    // The reason goes right after the title, before any section heading.
    EXPECT_EQ(lines[3], "The principal components are " + undefined);
    const int bart = Find(lines, "Barlett test for dimensionality of data");
    ASSERT_GE(bart, 0);
    // Even the Bartlett count is replaced by a reason rather than a number.
    EXPECT_EQ(lines[bart + 1], "Barlett test (Alpha = 0.05 ) = undefined: a significance is NAN");
    // Each of these sections prints only the reason and a blank line under its heading.
    for (const char* heading : {"Eigenvalues", "Principal components (Eigenvectors)", "Z Scores"}) {
      const int at = Find(lines, heading);
      ASSERT_GE(at, 0) << heading;
      EXPECT_EQ(lines[at + 1], undefined) << heading;
      EXPECT_EQ(lines[at + 2], "") << heading;
    }
  }
}

TEST(PCAReportTest, AFailedSectionKeepsWhatWasBuilt) {
  // Complex data: Bartlett's test raises after the earlier sections stand.
  TQrmPCA pca;
  // Three rows of two columns, made complex only after they are set.
  pca.Data().SetIt(3, 2, false, {1, 2, 3, 5, 4, 4});
  TWizardReport report;
  pca.Data().SetComplex(true);
  // Only the Bartlett section is on, and it must throw.
  EXPECT_THROW(BuildPCAReport(pca, TPCAReportOptions{false, false, false, false, false, true},
                              "0.0000", report),
               std::exception);
  ASSERT_GE(report.Texts().size(), 4u);
  // The Bartlett heading was written before the throw and stays in the report.
  EXPECT_EQ(report.Texts()[3], "Barlett test for dimensionality of data");
}

}  // namespace
}  // namespace orb
