// Probability-plot points and reference lines against scipy and numpy:
// scipy.stats.norm.ppf((i + 0.5)/n) for the normal positions,
// numpy.log(-numpy.log1p(-p)) for the Weibull ones, and
// numpy.percentile(..., method='hazen') for the quartiles the line passes
// through (Hazen's positions (k - 0.5)/n are those of Percentile).
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "statistics/ProbabilityPlots.h"
#include "support/ErrorMessage.h"
#include "support/NumericChecks.h"

namespace orb {
namespace {

using orb::testing::ErrorMessage;

const std::vector<double> kSample = {2.3, 1.1, 3.7, 0.4, 2.9, 1.8, 4.2, 2.2, 3.1, 1.5};
const std::vector<double> kSorted = {0.4, 1.1, 1.5, 1.8, 2.2, 2.3, 2.9, 3.1, 3.7, 4.2};

using testing::Doubles;

class Plot : public ::testing::Test {
 protected:
  CachedVec data, x, y;
  double x0 = -1, x1 = -1, y0 = -1, y1 = -1;
};

TEST_F(Plot, NormalPositionsAndLine) {
  // scipy: norm.ppf((i + 0.5)/10); hazen quartiles x (1.5, 3.1), y (-0.6745,
  // 0.6745); the line's values at 0.4 and 4.2.
  data->SetIt(false, kSample);
  StatNormalPlot(*data, *x, *y, x0, x1, y0, y1);
  EXPECT_EQ(Doubles(*x), kSorted);
  EXPECT_VALUES_NEAR(
      Doubles(*y),
      (std::vector<double>{-1.6448536269514729, -1.0364333894937898, -0.67448975019608171,
                           -0.38532046640756773, -0.12566134685507402, 0.12566134685507416,
                           0.38532046640756773, 0.67448975019608171, 1.0364333894937898,
                           1.6448536269514722}),
      1e-15);
  EXPECT_EQ(x0, 0.4);
  EXPECT_EQ(x1, 4.2);
  EXPECT_NEAR(y0, -1.6019131567156939, 1e-14);
  EXPECT_NEAR(y1, 1.6019131567156943, 1e-14);
  EXPECT_EQ(Doubles(*data), kSample);  // the data stay as they were
}

TEST_F(Plot, NormalOfFourValuesAndOfPresortedData) {
  // scipy: norm.ppf([0.125, 0.375, 0.625, 0.875]).
  data->SetIt(false, {4, 3, 2, 1});
  StatNormalPlot(*data, *x, *y, x0, x1, y0, y1, true);  // taken as it is
  EXPECT_EQ(Doubles(*x), (std::vector<double>{4, 3, 2, 1}));
  EXPECT_EQ(x0, 4);
  EXPECT_EQ(x1, 1);
  EXPECT_VALUES_NEAR(Doubles(*y),
                     (std::vector<double>{-1.1503493803760079, -0.31863936396437514,
                                          0.31863936396437514, 1.1503493803760079}),
                     1e-15);
  // One value: equal quartiles, a slope of 0/0.
  data->SetIt(false, {5});
  StatNormalPlot(*data, *x, *y, x0, x1, y0, y1);
  EXPECT_EQ(Doubles(*y), std::vector<double>{0});
  EXPECT_TRUE(std::isnan(y0));
}

TEST_F(Plot, WeibullPositionsAndLine) {
  // numpy: log(-log1p(-(i + 0.5)/10)); the line through (ln 1.5, q1y) and
  // (ln 3.1, q3y) at ln 0.4 and ln 4.2.
  data->SetIt(false, kSample);
  StatWeibullPlot(*data, *x, *y, x0, x1, y0, y1);
  EXPECT_EQ(Doubles(*x), kSorted);
  EXPECT_VALUES_NEAR(
      Doubles(*y),
      (std::vector<double>{-2.9701952490421646, -1.8169607947796105, -1.2458993237072382,
                           -0.84215099072473287, -0.51443713617380316, -0.22501067302940861,
                           0.048620744579389266, 0.32663425997828088, 0.64033693876074771,
                           1.0971887003649483}),
      1e-15);
  EXPECT_EQ(x0, 0.4);
  EXPECT_EQ(x1, 4.2);
  EXPECT_NEAR(y0, -4.1091029324482511, 1e-14);
  EXPECT_NEAR(y1, 0.98447480571014734, 1e-14);
}

TEST_F(Plot, WeibullPositionsOfALongSampleKeepTheirDigits) {
  // mpmath: ln(-ln(1 - 0.5e-6)) = -14.508657488524167, the first of 10^6.
  data->Size(1000000, false);
  data->Ramp(1, 1);
  StatWeibullPlot(*data, *x, *y, x0, x1, y0, y1, true);
  EXPECT_NEAR((*y)[0], -14.508657488524167, 1e-14 * 14.5);
}

TEST_F(Plot, QuantileQuantile) {
  // Hazen quartiles: x (1.5, 3.1), y (1.6, 2.8); the line at 0.4 and 4.2.
  CachedVec other;
  data->SetIt(false, kSample);
  other->SetIt(false, {1.9, 2.8, 0.7, 3.3, 2.1, 1.2, 2.6, 3.9, 1.6, 2.4});
  StatQQPlot(*data, *other, *x, *y, x0, x1, y0, y1);
  EXPECT_EQ(Doubles(*x), kSorted);
  EXPECT_EQ(Doubles(*y), (std::vector<double>{0.7, 1.2, 1.6, 1.9, 2.1, 2.4, 2.6, 2.8, 3.3, 3.9}));
  EXPECT_NEAR(y0, 0.775, 1e-14);
  EXPECT_NEAR(y1, 3.625, 1e-14);
  // Two equal samples: y = x through the extremes.
  StatQQPlot(*data, *data, *x, *y, x0, x1, y0, y1);
  EXPECT_EQ(x0, 0.4);
  EXPECT_EQ(x1, 4.2);
  EXPECT_DOUBLE_EQ(y0, 0.4);
  EXPECT_DOUBLE_EQ(y1, 4.2);
}

TEST_F(Plot, Errors) {
  CachedVec cplx, two, empty;
  cplx->SetIt(true, {1, 2});
  two->SetIt(false, {1, 2});
  EXPECT_EQ(ErrorMessage([&] { StatNormalPlot(*cplx, *x, *y, x0, x1, y0, y1); }),
            "StatNormalPlot: (Data.Complex)");
  EXPECT_EQ(ErrorMessage([&] { StatNormalPlot(*empty, *x, *y, x0, x1, y0, y1); }),
            "StatNormalPlot: Data.Length < 1");
  EXPECT_EQ(ErrorMessage([&] { StatWeibullPlot(*cplx, *x, *y, x0, x1, y0, y1); }),
            "StatWeibullPlot: (Data.Complex)");
  EXPECT_EQ(ErrorMessage([&] { StatWeibullPlot(*empty, *x, *y, x0, x1, y0, y1); }),
            "StatWeibullPlot: Data.Length < 1");
  EXPECT_EQ(ErrorMessage([&] { StatQQPlot(*two, *cplx, *x, *y, x0, x1, y0, y1); }),
            "StatQQPlot: (XData.Complex) or YData.Complex");
  data->SetIt(false, {1, 2, 3});
  EXPECT_EQ(ErrorMessage([&] { StatQQPlot(*two, *data, *x, *y, x0, x1, y0, y1); }),
            "StatQQPlot: (XData.Length <> YData.Length");
  EXPECT_EQ(ErrorMessage([&] { StatQQPlot(*empty, *empty, *x, *y, x0, x1, y0, y1); }),
            "StatQQPlot: XData.Length < 1");
}

}  // namespace
}  // namespace orb
