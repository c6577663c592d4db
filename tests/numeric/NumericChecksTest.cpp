// The measures the other tests judge numbers by: a measure that let a NaN
// pass would make every accuracy test above it pass on NaN.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "numeric/Orbanum.h"
#include "support/NumericChecks.h"

namespace orb {
namespace {

using testing::Doubles;
using testing::LogRelError;
using testing::RelError;

TEST(NumericChecks, LogRelErrorCountsAgreeingDigits) {
  // References: mpmath at 50 digits, -log10(|a - e| / |e|).
  const struct {
    double actual, expected, cap, digits;
  } cases[] = {
      {1.0, 1.0, 15, 15},                               // exact: the cap
      {2.0, 2.5, 15, 0.69897000433601880479},           // -log10(0.2)
      {1.0 + 0x1p-20, 1.0, 15, 6.0205999132796239042},  // 20 log10(2)
      {1.0 + 0x1p-52, 1.0, 15, 15},                     // 15.65 digits, capped
      {1.0 + 0x1p-20, 1.0, 5, 5},                       // a smaller cap
      {0.5, 0.0, 15, 0.30102999566398119521},           // zero reference: -log10|a|
      {10.0, 1.0, 15, 0},                               // wrong by more than itself
      {INFINITY, INFINITY, 15, 15},                     // equal infinities agree
  };
  for (const auto& c : cases)
    EXPECT_NEAR(LogRelError(c.actual, c.expected, c.cap), c.digits, 1e-14)
        << c.actual << " against " << c.expected;
}

TEST(NumericChecks, NaNAndInfinityAgreeInNoDigit) {
  EXPECT_EQ(LogRelError(NaN, 1.0), 0.0);
  EXPECT_EQ(LogRelError(1.0, NaN), 0.0);
  EXPECT_EQ(LogRelError(NaN, NaN), 0.0);
  EXPECT_EQ(LogRelError(NaN, 0.0), 0.0);
  EXPECT_EQ(LogRelError(INFINITY, 1.0), 0.0);
  EXPECT_EQ(LogRelError(-INFINITY, 1e300), 0.0);
  EXPECT_EQ(LogRelError(1.0, INFINITY), 0.0);
  EXPECT_EQ(LogRelError(-INFINITY, INFINITY), 0.0);
  EXPECT_EQ(RelError(NaN, 1.0), INFINITY);
  EXPECT_EQ(RelError(INFINITY, 1.0), INFINITY);
  EXPECT_EQ(RelError(1.0, INFINITY), INFINITY);
  EXPECT_EQ(RelError(-0.0, 0.0), 0.0);
}

// What an accuracy test of a routine that returns NaN reports: a failure.
TEST(NumericChecks, AnAccuracyDemandFailsOnNaN) {
  const double certified = 2.0;
  EXPECT_NONFATAL_FAILURE(EXPECT_GE(LogRelError(NaN, certified), 10.0), "LogRelError");
  EXPECT_NONFATAL_FAILURE(EXPECT_REL(NaN, certified, 1e-3), "relative error");
  EXPECT_NONFATAL_FAILURE(EXPECT_REL(INFINITY, certified, 1e-3), "relative error");
  EXPECT_NONFATAL_FAILURE(EXPECT_REL(NaN, 0.0, 1e-3), "relative error");
  const std::vector<double> values{2.0, NaN}, expected{2.0, 2.0};
  EXPECT_NONFATAL_FAILURE(EXPECT_REL(values, expected, 1e-3), "[1] nan against 2");
  EXPECT_NONFATAL_FAILURE(EXPECT_VALUES_NEAR(values, expected, 1e-3), "[1] nan against 2");
}

// The reference is the second argument: the error is taken relative to it.
TEST(NumericChecks, RelativeToTheSecondArgument) {
  EXPECT_REL(1.0 + 1e-14, 1.0, 1e-13);
  EXPECT_REL(1.0, 1.1, 0.095);  // |1 - 1.1| / 1.1 = 0.0909
  EXPECT_NONFATAL_FAILURE(EXPECT_REL(1.1, 1.0, 0.095), "differs from 1.0 = 1 by");  // 0.1
  EXPECT_REL(0.0, 0.0, 0);
  EXPECT_NONFATAL_FAILURE(EXPECT_REL(1e-300, 0.0, 0.5), "differs from 0.0 = 0 by");
  EXPECT_REL(INFINITY, INFINITY, 0);
}

TEST(NumericChecks, VectorsAndMatricesAsLists) {
  TVec v, z;
  v.SetIt(false, {1.5, -2, 3});
  z.SetIt(true, {1, 2, 3, 4});
  EXPECT_EQ(Doubles(v), (std::vector<double>{1.5, -2, 3}));
  EXPECT_EQ(Doubles(z), (std::vector<double>{1, 2, 3, 4}));  // (re, im) pairs
  TQrm q;
  q.SetIt(2, 2, false, {1, 2, 3, 4});
  EXPECT_EQ(Doubles(q), (std::vector<double>{1, 2, 3, 4}));
  EXPECT_REL(v, (std::vector<double>{1.5 * (1 + 1e-15), -2, 3}), 1e-14);
  EXPECT_REL(q, (std::vector<double>{1, 2, 3, 4}), 0);
  EXPECT_NONFATAL_FAILURE(EXPECT_REL(v, (std::vector<double>{1.5, -2}), 1e-14), "has 3 values");
  EXPECT_NONFATAL_FAILURE(EXPECT_REL(v, (std::vector<double>{1.5, -2.5, 3}), 0.1),
                          "[1] -2 against -2.5");
}

// Absolute up to a reference of magnitude 1, relative beyond.
TEST(NumericChecks, ValuesNearScalesTheToleranceAboveOne) {
  EXPECT_VALUES_NEAR((std::vector<double>{1e-15, 100 + 1e-12}), (std::vector<double>{0, 100}),
                     1e-14);
  EXPECT_NONFATAL_FAILURE(
      EXPECT_VALUES_NEAR((std::vector<double>{1e-13, 100}), (std::vector<double>{0, 100}), 1e-14),
      "[0] ");
  EXPECT_NONFATAL_FAILURE(EXPECT_VALUES_NEAR((std::vector<double>{0, 100 + 1e-11}),
                                             (std::vector<double>{0, 100}), 1e-14),
                          "[1] ");
}

}  // namespace
}  // namespace orb
