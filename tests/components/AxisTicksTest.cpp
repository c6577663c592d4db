// Tick choice of the axes as plain arithmetic.
#include <gtest/gtest.h>

#include "components/chart/AxisTicks.h"
#include "components/chart/ChartAxis.h"

namespace orb {
namespace {

TEST(AxisTicks, NiceStepsAreOneTwoFiveTimesAPowerOfTen) {
  const std::pair<double, double> cases[] = {{0.7, 1}, {1, 1},          {1.01, 2},   {2.5, 5},
                                             {7, 10},  {0.0031, 0.005}, {4200, 5000}};
  for (const auto& [raw, nice] : cases) EXPECT_DOUBLE_EQ(NiceStep(raw), nice) << raw;
  EXPECT_EQ(NiceStep(0), 1);
  EXPECT_EQ(NiceStep(-3), 1);
  EXPECT_EQ(NiceStep(std::numeric_limits<double>::quiet_NaN()), 1);
  EXPECT_DOUBLE_EQ(NextNiceStep(2), 5);
  EXPECT_DOUBLE_EQ(NextNiceStep(5), 10);
}

TEST(AxisTicks, MultiplesAreExactAndZeroIsZero) {
  const std::vector<double> t = StepMultiples(-0.3, 0.3, 0.1);
  ASSERT_EQ(t.size(), 7u);
  EXPECT_EQ(t[3], 0.0);
  EXPECT_EQ(t[6], 3 * 0.1);
  EXPECT_TRUE(StepMultiples(0, 1, 0).empty());
  EXPECT_TRUE(StepMultiples(0, 1e9, 1).empty());  // more than 5000
}

TEST(AxisTicks, NarrowLogRangesHoldFewerThanTwoPowersOfTen) {
  const struct {
    double lo, hi;
    bool narrow;
  } cases[] = {{2, 6, true},     {3, 40, true},    {0.02, 0.09, true}, {1, 10, false},
               {0.9, 11, false}, {1, 1000, false}, {0, 5, false},      {5, 5, false}};
  for (const auto& c : cases)
    EXPECT_EQ(IsNarrowLogRange(c.lo, c.hi), c.narrow) << c.lo << " " << c.hi;
}

// On a logarithmic axis of L pixels over [lo, hi], v lies at
// L * ln(v / lo) / ln(hi / lo). Over [2, 6] on 300 pixels with labels of
// 20 pixels, steps of 0.5 leave 300 ln(6/5.5) / ln 3 = 23.8 pixels between
// the last two ticks, steps of 0.2 only 300 ln(6/5.8) / ln 3 = 9.3.
TEST(AxisTicks, NarrowLogRangeGetsTheDensestTicksWhoseLabelsKeepApart) {
  const auto twenty = [](double) { return 20.0; };
  EXPECT_EQ(NarrowLogTicks(2, 6, 300, twenty),
            (std::vector<double>{2, 2.5, 3, 3.5, 4, 4.5, 5, 5.5, 6}));
  // On 100 pixels steps of 1 leave 100 ln(6/5) / ln 3 = 16.6 pixels: too
  // few; steps of 2 leave 100 ln(6/4) / ln 3 = 36.9.
  EXPECT_EQ(NarrowLogTicks(2, 6, 100, twenty), (std::vector<double>{2, 4, 6}));
  // Over [3, 40] on 400 pixels 9 and 10 lie 400 ln(10/9) / ln(40/3) = 16.3
  // pixels apart, so the mantissas 1..9 do not fit; steps of 5 leave
  // 400 ln(40/35) / ln(40/3) = 20.6 between 35 and 40.
  EXPECT_EQ(NarrowLogTicks(3, 40, 400, twenty),
            (std::vector<double>{5, 10, 15, 20, 25, 30, 35, 40}));
  // A long axis over [2, 60]: the whole mantissa series, 9 and 10 lying
  // 1000 ln(10/9) / ln 30 = 31.0 pixels apart.
  EXPECT_EQ(NarrowLogTicks(2, 60, 1000, twenty),
            (std::vector<double>{2, 3, 4, 5, 6, 7, 8, 9, 10, 20, 30, 40, 50, 60}));
  EXPECT_TRUE(NarrowLogTicks(0, 6, 300, twenty).empty());
  EXPECT_TRUE(NarrowLogTicks(6, 2, 300, twenty).empty());
}

TEST(AxisTicks, BarsOnALogarithmicAxisStandOnItsMinimum) {
  const struct {
    double base;
    bool log;
    double foot;
  } cases[] = {{0, true, 1.5}, {-2, true, 1.5}, {0.5, true, 0.5}, {0, false, 0}, {-2, false, -2}};
  for (const auto& c : cases) EXPECT_EQ(BarFootValue(c.base, c.log, 1.5), c.foot) << c.base;
  EXPECT_EQ(BarFootValue(std::numeric_limits<double>::quiet_NaN(), true, 1.5), 1.5);
}

}  // namespace
}  // namespace orb
