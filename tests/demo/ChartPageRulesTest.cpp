// The widget-free rules of the control-chart and probability-plot pages, and
// the data that the control-chart pages read.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "demo/ChartPageRules.h"
#include "demo/ChartStyle.h"
#include "demo/QCDemoData.h"
#include "numeric/Orbanum.h"
#include "numeric/Qrm.h"
#include "statistics/ControlCharts.h"
#include "support/ErrorMessage.h"
#include "support/NumericChecks.h"

namespace orb {
namespace {

using testing::ErrorMessage;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

TEST(QCMarkText, OnlyPointsBeyondALimitAreMarkedWithTheirIndex) {
  struct Case {
    int index;
    double y, ucl, lcl;
    const char* mark;
  } cases[] = {
      {3, 10.0, 10.0, -2.0, ""},  // on UCL: inside
      {4, -2.0, 10.0, -2.0, ""},  // on LCL: inside
      {5, std::nextafter(10.0, 11.0), 10.0, -2.0, "5"},
      {12, -2.5, 10.0, -2.0, "12"},
      {0, 4.0, 10.0, -2.0, ""},
      {7, 1e300, kNaN, kNaN, ""},  // limits of a confidence outside (0, 100)
      {8, kNaN, 10.0, -2.0, ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(QCMarkText(c.index, c.y, c.ucl, c.lcl), QString(c.mark)) << c.index;
}

TEST(PageSettings, NumbersOrTheirDefault) {
  EXPECT_EQ(NumberOrDefault("95", 99.8), 95.0);
  EXPECT_EQ(NumberOrDefault(" 99.5 ", 99.8), 99.5);
  EXPECT_EQ(NumberOrDefault("abc", 99.8), 99.8);
  EXPECT_EQ(NumberOrDefault("1,5", 0.35), 0.35);  // the program's separator is "."
  EXPECT_EQ(NumberOrDefault("", 0.9987), 0.9987);
}

TEST(PageSettings, AttributeSampleSizeRefusesNonIntegersAndSizesBelowOne) {
  EXPECT_EQ(AttributeSampleSize("100"), 100);
  EXPECT_EQ(AttributeSampleSize("1"), 1);
  EXPECT_EQ(AttributeSampleSize("2147483647"), 2147483647);
  EXPECT_EQ(ErrorMessage([] { AttributeSampleSize("0"); }), "Sample size must be at least 1");
  EXPECT_EQ(ErrorMessage([] { AttributeSampleSize("-20"); }), "Sample size must be at least 1");
  EXPECT_EQ(ErrorMessage([] { AttributeSampleSize("abc"); }), "'abc' is not a valid integer value");
  EXPECT_EQ(ErrorMessage([] { AttributeSampleSize("12.5"); }),
            "'12.5' is not a valid integer value");
}

TEST(PageSettings, PlotSampleSizeFallsBackTo100) {
  struct Case {
    const char* reply;
    int size;
  } cases[] = {
      {"100", 100},        {"250", 250},         {"0", 0},
      {"-5", 100},         {"ten", 100},         {"", 100},
      {"2.5", 100},        {"1000000", 1000000}, {"1000001", 100},
      {"2147483647", 100}, {"99999999999", 100}, {" 42", 42},
  };
  for (const Case& c : cases) EXPECT_EQ(PlotSampleSize(c.reply), c.size) << c.reply;
}

// The two lines stay distinct and ordered wherever they are let go; the
// nearest double on the line's own side is the only place that keeps both.
TEST(DragGuard, LinesStayDistinctForEveryValue) {
  const double values[] = {0.0, 1.0, 4.0, 1e6, -3.5, 1e300, -1e300, 5e-324, 2.5e-310};
  for (double v : values) {
    const double beyond = std::abs(v) * 0.5 + 1.0;
    // The lower line let go on or above the upper line at V.
    for (double lower : {v, v + beyond}) {
      const double l = LowerLimitAfterDrag(lower, v);
      EXPECT_LT(l, v) << lower << " " << v;
      EXPECT_EQ(l, std::nextafter(v, -INF));
    }
    // The upper line let go on or below the lower line at V.
    for (double upper : {v, v - beyond}) {
      const double u = UpperLimitAfterDrag(v, upper);
      EXPECT_GT(u, v) << upper << " " << v;
      EXPECT_EQ(u, std::nextafter(v, INF));
    }
  }
  // At 4 and above 2^-52 is below half an ulp; the guard still parts them.
  EXPECT_EQ(LowerLimitAfterDrag(5.0, 4.0), 4.0 - 0x1p-51);
  // A line on its own side stays where it was let go.
  EXPECT_EQ(LowerLimitAfterDrag(-3.0, 7.0), -3.0);
  EXPECT_EQ(UpperLimitAfterDrag(-3.0, 7.0), 7.0);
}

TEST(CapabilityTexts, FourDecimalsInTheLabelsOfThePage) {
  const TCapabilityTexts t = CapabilityTexts(0.0123456, 1.33335, {1.1, 1.56789}, kNaN, {-1, 2});
  EXPECT_EQ(t.FractionOut, "p = 0.0123");
  EXPECT_EQ(t.Cp, "CP = 1.3334");  // ties away from zero
  EXPECT_EQ(t.CpCI, "CP CI = [1.1000 ; 1.5679]");
  EXPECT_EQ(t.Cpk, "CPK = NAN");
  EXPECT_EQ(t.CpkCI, "CPK CI = [-1.0000 ; 2.0000]");
}

TEST(Pareto, BarsDescendAndTheCumulativeMarksEndAt100) {
  TVec data, bars, cumulative;
  data.SetIt(false, {18, 4, 57, 9, 31, 2, 12, 6});
  ParetoBars(data, bars);
  EXPECT_EQ(testing::Doubles(bars), (std::vector<double>{57, 31, 18, 12, 9, 6, 4, 2}));
  const double scale = ParetoCumulative(bars, cumulative);
  EXPECT_EQ(testing::Doubles(cumulative),
            (std::vector<double>{57, 88, 106, 118, 127, 133, 137, 139}));
  // 5700/139 = 41.0072, 8800/139 = 63.3094, 13700/139 = 98.5612.
  EXPECT_EQ(ParetoPercentMark(cumulative[0], scale), "41.01");
  EXPECT_EQ(ParetoPercentMark(cumulative[1], scale), "63.31");
  EXPECT_EQ(ParetoPercentMark(cumulative[6], scale), "98.56");
  EXPECT_EQ(ParetoPercentMark(cumulative[7], scale), "100.00");
  // Totals that are no exact binary fraction end at 100.00 too.
  data.SetIt(false, {0.1, 0.7, 0.2, 1.3, 0.3});
  ParetoBars(data, bars);
  const double s2 = ParetoCumulative(bars, cumulative);
  EXPECT_EQ(ParetoPercentMark(cumulative[4], s2), "100.00");
}

TEST(Pareto, NoDataGiveNoBars) {
  TVec data, bars, cumulative;
  ParetoBars(data, bars);
  EXPECT_EQ(bars.Length(), 0);
  EXPECT_TRUE(std::isnan(ParetoCumulative(bars, cumulative)));
  EXPECT_EQ(cumulative.Length(), 0);
}

// Observations in the order of a NIST file (Chwirut2 starts 0.5, 1, 1.75,
// 3.75, 5.75, 0.875): the fitted curve is drawn from left to right.
TEST(CurveInXOrder, PairsFollowTheirX) {
  TVec x, y, sx, sy;
  x.SetIt(false, {0.5, 1, 1.75, 3.75, 5.75, 0.875, 1});
  y.SetIt(false, {5, 10, 17.5, 37.5, 57.5, 8.75, 10});
  CurveInXOrder(x, y, sx, sy);
  EXPECT_EQ(testing::Doubles(sx), (std::vector<double>{0.5, 0.875, 1, 1, 1.75, 3.75, 5.75}));
  EXPECT_EQ(testing::Doubles(sy), (std::vector<double>{5, 8.75, 10, 10, 17.5, 37.5, 57.5}));
  y.Size(3, false);
  EXPECT_EQ(ErrorMessage([&] { CurveInXOrder(x, y, sx, sy); }), "X.Length or Y.Length");
}

// WCAG 2.x reference values: black on white 21:1, #767676 on white 4.54:1
// (the lightest grey that passes 4.5:1), equal colours 1:1.
TEST(ContrastRatio, ReferenceValues) {
  EXPECT_NEAR(ContrastRatio(Qt::black, Qt::white), 21, 1e-9);
  EXPECT_NEAR(ContrastRatio(Qt::white, Qt::black), 21, 1e-9);
  EXPECT_NEAR(ContrastRatio(QColor(0x76, 0x76, 0x76), Qt::white), 4.54, 0.01);
  EXPECT_NEAR(ContrastRatio(QColor(0x77, 0x77, 0x77), Qt::white), 4.48, 0.01);
  EXPECT_DOUBLE_EQ(ContrastRatio(QColor(10, 200, 30), QColor(10, 200, 30)), 1);
  // White on the pale end of the page charts' gradient fails as text.
  EXPECT_LT(ContrastRatio(Qt::white, QColor(0x80, 0x80, 0xFF)), 4.5);
}

// ------------------------------------------------------------ the data files

// Indices of the points that the page marks.
std::vector<int> Marked(const TVec& v, double ucl, double lcl) {
  std::vector<int> marked;
  for (int i = 0; i < v.Length(); ++i)
    if (!QCMarkText(i, v[i], ucl, lcl).isEmpty()) marked.push_back(i);
  return marked;
}

TEST(QCDemoData, SubgroupsShowOutOfLimitMarksOnAllThreeVariablesCharts) {
  TQrm data;
  MakeQCXRData(data);
  ASSERT_EQ(data.Rows(), 25);
  ASSERT_EQ(data.Cols(), 5);
  TVec draw;
  double cl, ucl, lcl;
  XChart(data, draw, cl, ucl, lcl, 0.998);
  EXPECT_NEAR(cl, 50, 1.5);  // on a scale of tens
  EXPECT_EQ(Marked(draw, ucl, lcl), (std::vector<int>{9, 17}));
  RChart(data, draw, cl, ucl, lcl, 0.998);
  EXPECT_EQ(Marked(draw, ucl, lcl), (std::vector<int>{21}));
  SChart(data, draw, cl, ucl, lcl, 0.998);
  EXPECT_EQ(Marked(draw, ucl, lcl), (std::vector<int>{21}));
  for (int i = 0; i < data.Rows(); ++i)
    for (int j = 0; j < data.Cols(); ++j)
      EXPECT_EQ(data(i, j), std::round(data(i, j) * 100) / 100);  // two decimals
}

TEST(QCDemoData, OneSampleAboveTheUpperLimitOfEveryAttributeChart) {
  TVec counts, draw;
  MakeQCAttributeData(counts);
  ASSERT_EQ(counts.Length(), 20);
  double cl, ucl, lcl;
  PChart(counts, 100, draw, cl, ucl, lcl, 0.998);
  EXPECT_EQ(Marked(draw, ucl, lcl), (std::vector<int>{10}));
  NPChart(counts, 100, draw, cl, ucl, lcl, 0.998);
  EXPECT_EQ(Marked(draw, ucl, lcl), (std::vector<int>{10}));
  UChart(counts, 100, draw, cl, ucl, lcl, 0.998);
  EXPECT_EQ(Marked(draw, ucl, lcl), (std::vector<int>{10}));
  CChart(counts, draw, cl, ucl, lcl, 0.998);
  EXPECT_EQ(Marked(draw, ucl, lcl), (std::vector<int>{10}));
  EXPECT_GT(draw[10], ucl);
}

TEST(QCDemoData, TheEWMAOfTheShiftedProcessLeavesItsLimitsOnlyAfterTheShift) {
  TQrm data;
  MakeEWMAData(data);
  ASSERT_EQ(data.Rows(), 40);
  TVec draw, uclv, lclv;
  double cl, ucl, lcl;
  EWMAChart(data, draw, cl, ucl, lcl, 0.35, 0.9987);
  const std::vector<int> marked = Marked(draw, ucl, lcl);
  ASSERT_GE(marked.size(), 4u);
  for (int i : marked) {
    EXPECT_GE(i, 32) << i;
    EXPECT_GT(draw[i], ucl) << i;
  }
  // The X-bar chart of the same data barely sees the shift.
  TVec means;
  XChart(data, means, cl, ucl, lcl, 0.9987);
  EXPECT_LE(Marked(means, ucl, lcl).size(), 2u);
}

TEST(QCDemoData, FilesAreWrittenWithTheLibrarysWritersAndReadBack) {
  QTemporaryDir dir;
  std::string error;
  ASSERT_TRUE(WriteQCDataFiles(dir.path().toStdString(), error)) << error;
  TQrm expected, read;
  MakeQCXRData(expected);
  read.LoadFromFile((dir.path() + "/QC_XR.qrm").toStdString());
  ASSERT_EQ(read.Rows(), expected.Rows());
  ASSERT_EQ(read.Cols(), expected.Cols());
  for (int i = 0; i < read.Rows(); ++i)
    for (int j = 0; j < read.Cols(); ++j) EXPECT_EQ(read(i, j), expected(i, j));
  TVec counts;
  counts.LoadFromFile((dir.path() + "/QC_Attribute.vec").toStdString());
  EXPECT_EQ(counts.Length(), 20);
  counts.LoadFromFile((dir.path() + "/QC_Pareto.vec").toStdString());
  EXPECT_EQ(counts.Length(), 8);
  read.LoadFromFile((dir.path() + "/ewma_data.qrm").toStdString());
  EXPECT_EQ(read.Rows(), 40);
  // A folder that cannot be written to is reported, naming the file.
  EXPECT_FALSE(WriteQCDataFiles((dir.path() + "/missing/sub").toStdString(), error));
  EXPECT_NE(error.find("QC_XR.qrm"), std::string::npos) << error;
}

}  // namespace
}  // namespace orb
