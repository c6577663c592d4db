// Box plots: percentiles by the statistics library's definition, the box
// statistics from raw values, extents and what is drawn.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "ChartTestSupport.h"
#include "components/chart/BoxSeries.h"

namespace orb {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// Nodes at (k - 0.5)/n with the extremes held beyond the outer nodes; the
// same values as R's quantile(x, p, type = 5).
TEST(ChartBox, PercentileDefinition) {
  const std::vector<double> x = {1, 2, 3, 4};
  struct Case {
    double p, expected;
  } cases[] = {{0, 1},     {0.1, 1},    {0.125, 1}, {0.25, 1.5}, {0.375, 2},
               {0.5, 2.5}, {0.75, 3.5}, {0.875, 4}, {0.9, 4},    {1, 4}};
  for (const Case& c : cases) EXPECT_NEAR(BoxPercentile(x, c.p), c.expected, 1e-14) << c.p;
  EXPECT_EQ(BoxPercentile(std::vector<double>{7}, 0.3), 7);
  EXPECT_TRUE(std::isnan(BoxPercentile({}, 0.5)));
  EXPECT_TRUE(std::isnan(BoxPercentile(x, -0.01)));
  EXPECT_TRUE(std::isnan(BoxPercentile(x, 1.01)));
  EXPECT_TRUE(std::isnan(BoxPercentile(x, kNaN)));
}

// Worked by hand from the definition for n = 11, h = 1/11:
//   sorted -12 1 2 3 4 5 6 7 8 9 30
//   Q1: p3 = 2.5/11 < 0.25 <= p4, 2 + (3 - 2)(0.25 - 2.5/11)*11 = 2.25
//   median: p6 = 0.5 exactly, the 6th value, 5
//   Q3: p8 < 0.75 <= p9, 7 + (8 - 7)(0.75 - 7.5/11)*11 = 7.75
//   IQR 5.5, inner fences -6 and 16, outer fences -14.25 and 24.25.
TEST(ChartBox, StatisticsFromRawValues) {
  const std::vector<double> data = {5, 1, 30, 2, 3, kNaN, 4, 6, -12, 7, 8, kInf, 9};
  const TBoxStatistics s = ComputeBoxStatistics(data);
  EXPECT_EQ(s.Count, 11);
  EXPECT_EQ(s.Min, -12);
  EXPECT_EQ(s.Max, 30);
  EXPECT_NEAR(s.Q1, 2.25, 1e-13);
  EXPECT_NEAR(s.Median, 5, 1e-13);
  EXPECT_NEAR(s.Q3, 7.75, 1e-13);
  EXPECT_NEAR(s.IQR, 5.5, 1e-13);
  EXPECT_NEAR(s.InnerLow, -6, 1e-12);
  EXPECT_NEAR(s.InnerHigh, 16, 1e-12);
  EXPECT_NEAR(s.OuterLow, -14.25, 1e-12);
  EXPECT_NEAR(s.OuterHigh, 24.25, 1e-12);
  EXPECT_EQ(s.WhiskerLow, 1);
  EXPECT_EQ(s.WhiskerHigh, 9);
  EXPECT_EQ(s.MildOutliers, std::vector<double>{-12});
  EXPECT_EQ(s.ExtremeOutliers, std::vector<double>{30});
}

TEST(ChartBox, StatisticsEdgeCases) {
  const TBoxStatistics none = ComputeBoxStatistics(std::vector<double>{kNaN});
  EXPECT_EQ(none.Count, 0);
  const TBoxStatistics one = ComputeBoxStatistics(std::vector<double>{3});
  EXPECT_EQ(one.Count, 1);
  EXPECT_EQ(one.Q1, 3);
  EXPECT_EQ(one.Q3, 3);
  EXPECT_EQ(one.WhiskerLow, 3);
  EXPECT_EQ(one.WhiskerHigh, 3);
  // No spread in the middle: everything else is an outlier, the whiskers
  // stay at the box.
  const TBoxStatistics flat = ComputeBoxStatistics(std::vector<double>{5, 5, 5, 5, 5, 5, 100});
  EXPECT_EQ(flat.IQR, 0);
  EXPECT_EQ(flat.WhiskerHigh, 5);
  EXPECT_EQ(flat.ExtremeOutliers, std::vector<double>{100});
  const TBoxStatistics wide = ComputeBoxStatistics(std::vector<double>{1, 2, 3, 4, 100}, 100);
  EXPECT_TRUE(wide.MildOutliers.empty() && wide.ExtremeOutliers.empty());
  EXPECT_EQ(wide.WhiskerHigh, 100);
}

TEST(ChartBox, SeriesStatisticsFollowTheValues) {
  TBoxSeries s;
  s.SetY(std::vector<double>{1, 2, 3, 4, 5, 6, 7, 8});
  EXPECT_NEAR(s.Statistics().Median, 4.5, 1e-14);
  // n = 9: Q1 = 2.75, Q3 = 7.25, outer fence 20.75.
  s.AddXY(8, 100);
  EXPECT_EQ(s.Statistics().Count, 9);
  EXPECT_NEAR(s.Statistics().Q3, 7.25, 1e-13);
  EXPECT_EQ(s.Statistics().ExtremeOutliers, std::vector<double>{100});
  s.YValues().Values()[8] = 9;
  s.RefreshSeries();
  EXPECT_TRUE(s.Statistics().ExtremeOutliers.empty());
}

TEST(ChartBox, VerticalAndHorizontalExtents) {
  TBoxSeries v;
  v.SetPosition(2);
  v.SetY(std::vector<double>{-3, 1, 8});
  EXPECT_EQ(v.MinXValue(), 1.5);
  EXPECT_EQ(v.MaxXValue(), 2.5);
  EXPECT_EQ(v.MinYValue(), -3);
  EXPECT_EQ(v.MaxYValue(), 8);
  THorizBoxSeries h;
  h.SetPosition(1);
  h.SetY(std::vector<double>{-3, 1, 8});
  EXPECT_EQ(h.MinXValue(), -3);
  EXPECT_EQ(h.MaxXValue(), 8);
  EXPECT_EQ(h.MinYValue(), 0.5);
  EXPECT_EQ(h.MaxYValue(), 1.5);
  TBoxSeries empty;
  EXPECT_TRUE(std::isnan(empty.MinYValue()));
}

TEST(ChartBox, BoxIsDrawnWhereItsQuartilesAre) {
  TChart chart;
  chart.resize(400, 400);
  chart.BottomAxis().Grid().SetVisible(false);
  chart.LeftAxis().Grid().SetVisible(false);
  auto* s = new THorizBoxSeries(&chart);
  s->SetPosition(0);
  s->Pointer().Brush().SetColor(Qt::yellow);
  s->Pen().SetColor(Qt::red);
  s->SetSeriesColor(Qt::red);
  s->SetY(std::vector<double>{1, 2, 3, 4, 5, 6, 7, 8, 9, 30, -12});
  chart.AddSeries(s);
  const QImage img = testing::Render(chart);
  testing::Snapshot(img, "hbox");
  const TChartAxis& b = chart.BottomAxis();
  const int y = static_cast<int>(std::lround(chart.LeftAxis().CalcPosValue(0)));
  // Inside the box between Q1 and the median, and between the median and Q3.
  EXPECT_TRUE(testing::Near(img, static_cast<int>(b.CalcPosValue(3.5)), y - 5, Qt::yellow));
  EXPECT_TRUE(testing::Near(img, static_cast<int>(b.CalcPosValue(6.5)), y + 5, Qt::yellow));
  // Beyond Q3 only the whisker line, no box.
  EXPECT_FALSE(testing::Near(img, static_cast<int>(b.CalcPosValue(8.5)), y - 5, Qt::yellow));
  EXPECT_GT(testing::CountIf(img, QRect(static_cast<int>(b.CalcPosValue(8.5)), y - 1, 1, 3),
                             testing::Reddish),
            0);
  // The extreme outlier is marked, beyond the whisker.
  const int xo = static_cast<int>(std::lround(b.CalcPosValue(30)));
  EXPECT_GT(testing::CountIf(img, QRect(xo - 3, y - 3, 7, 7), testing::Reddish), 0);
  EXPECT_EQ(b.Minimum() <= -12 && b.Maximum() >= 30, true);
}

}  // namespace
}  // namespace orb
