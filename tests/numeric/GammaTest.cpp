#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <vector>

#include "numeric/MathCore.h"

namespace orb {
namespace {

// Error of a double result in units of 2^-52 relative to a long double
// reference (absolute below 1, where LnGamma has its zeros).
double UlpError(double value, long double reference, bool absoluteBelowOne) {
  long double scale = std::fabs(reference);
  if (absoluteBelowOne && scale < 1) scale = 1;
  return static_cast<double>(std::fabs(value - reference) / scale / DBL_EPSILON);
}

// Grid points plus both neighbours of every branch threshold of the
// algorithms (recurrence, small-argument series, Stirling, reflection).
std::vector<double> GridWithThresholds(double from, double to, double step) {
  std::vector<double> xs;
  for (double x = from; x <= to; x += step) xs.push_back(x);
  for (double t : {-34.0, -13.0, -0.03125, 0.03125, 1.0, 2.0, 3.0, 13.0, 34.0}) {
    xs.push_back(std::nextafter(t, -INF));
    xs.push_back(std::nextafter(t, INF));
  }
  return xs;
}

struct Case {
  double x, expected;
};

void ExpectCases(double (*f)(double), const std::vector<Case>& cases, double maxUlps) {
  for (const Case& c : cases) {
    const double r = f(c.x);
    if (IsNan(c.expected))
      EXPECT_TRUE(IsNan(r)) << c.x;
    else if (IsInf(c.expected) || c.expected == 0)
      EXPECT_EQ(r, c.expected) << c.x;
    else
      EXPECT_LE(UlpError(r, c.expected, false), maxUlps) << c.x << " gives " << r;
  }
}

TEST(Gamma, PolesAndSpecialValues) {
  const std::vector<Case> cases = {
      {0.0, -INF},
      {-0.0, -INF},
      {-1, INF},
      {-2, -INF},
      {-3, INF},
      // Parity by floating truncation, beyond the int32 range.
      {-2147483648.0, -INF},
      {-2147483649.0, INF},
      {-4294967297.0, INF},
      {-3e15, -INF},
      {-1e300, -INF},
      {INF, INF},
      {-INF, NaN},
      {NaN, NaN},
      {172, INF},
      {1e-310, INF},
  };
  ExpectCases(Gamma, cases, 0);
  // The recurrence ends exactly at 2.
  EXPECT_EQ(Gamma(5), 24.0);
  EXPECT_EQ(Gamma(1), 1.0);
  EXPECT_EQ(Gamma(2), 1.0);
  EXPECT_EQ(Gamma(11), 3628800.0);
}

// References: mpmath 1.3.0 gamma at 200 bits of the double argument,
// rounded to double.
TEST(Gamma, ValuesAcrossTheBranches) {
  const std::vector<Case> cases = {
      {0.5, 1.772453850905516},           {-0.5, -3.544907701811032},
      {2.5, 1.329340388179137},           {-2.5, -0.9453087204829419},
      {0.03125, 31.45283517707606},       {-0.03125, -32.60904080181356},
      {1e-5, 99999.42279422555},          {-1e-5, -100000.57722555555},
      {12.999, 477793190.33416706},       {13.5, 1710542068.3195732},
      {-13.5, 1.360449247303171e-10},     {-20.5, -2.834656574391335e-19},
      {30.25, 2.0628053137753467e+31},    {34.5, 5.044620868349451e+37},
      {100.5, 9.320963104082716e+156},    {171.5, 9.4833675668248e+307},
      {-170.5, -3.3127395215386074e-308},
  };
  ExpectCases(Gamma, cases, 2);
}

// Gamma of a negative non-integer beyond 2^31 underflows; only the sign is
// left, (-1)^(n+1) on (-n-1, -n).
TEST(Gamma, ReflectionSignBeyondInt32) {
  const double a = Gamma(-2147483648.5);  // n = 2^31: negative
  EXPECT_EQ(a, 0.0);
  EXPECT_TRUE(std::signbit(a));
  const double b = Gamma(-2147483649.5);  // n = 2^31 + 1: positive
  EXPECT_EQ(b, 0.0);
  EXPECT_FALSE(std::signbit(b));
  EXPECT_EQ(GammaSign(-2147483648.5), -1);
  EXPECT_EQ(GammaSign(-2147483649.5), 1);
  EXPECT_EQ(GammaSign(-0.5), -1);
  EXPECT_EQ(GammaSign(-1.5), 1);
  EXPECT_EQ(GammaSign(7), 1);
}

TEST(Gamma, AgreesWithTgammalOverAGrid) {
  double worst = 0, worstAt = 0;
  for (double x : GridWithThresholds(-60, 171.6, 0.0173)) {
    if (Frac(x) == 0) continue;
    const long double ref = std::tgamma(static_cast<long double>(x));
    if (ref == 0 || std::isinf(static_cast<double>(ref))) continue;
    const double e = UlpError(Gamma(x), ref, false);
    if (e > worst) worst = e, worstAt = x;
  }
  EXPECT_LE(worst, 2.0) << "at " << worstAt;
}

TEST(LnGamma, PolesAndSpecialValues) {
  const std::vector<Case> cases = {
      {0.0, -INF},  {-3, -INF}, {-1, -INF},  {-2147483650.0, -INF},
      {3e305, INF}, {INF, INF}, {-INF, INF}, {NaN, NaN},
  };
  ExpectCases(LnGamma, cases, 0);
  EXPECT_FALSE(IsNanOrInf(LnGamma(MAXLNGAMMA)));
  EXPECT_EQ(LnGamma(1), 0.0);
  EXPECT_EQ(LnGamma(2), 0.0);
}

// References: mpmath 1.3.0 log|gamma| at 200 bits, rounded to double.
TEST(LnGamma, ValuesAcrossTheBranches) {
  const std::vector<Case> cases = {
      {0.5, 0.5723649429247001},           {-0.5, 1.2655121234846454},
      {-2.5, -0.056243716497674054},       {3.5, 1.2009736023470743},
      {0.03125, 3.4484891277979584},       {1e-300, 690.7755278982137},
      {1.0000001, -5.772155829918507e-08}, {1.9999999, -4.2278430309861296e-08},
      {35.5, 90.35493026581838},           {-34.5, -89.21020037996898},
      {-40.5, -111.02964715732848},        {-2147483648.5, -43996705686.46514},
      {1e10, 220258509288.81058},          {1e20, 4.505170185988091e+21},
      {2.5e305, 1.7555118602376452e+308},
  };
  ExpectCases(LnGamma, cases, 2);
}

// Relative accuracy for positive arguments, also through the zeros at 1 and
// 2; for negative ones absolute below 1, since the zeros between the poles
// are not resolved relatively.
TEST(LnGamma, AgreesWithLgammalOverAGrid) {
  std::vector<double> xs = GridWithThresholds(-60, 200, 0.0173);
  for (double x = 200; x < 1e305; x *= 1.7) xs.push_back(x);
  for (double d = 1e-15; d < 0.1; d *= 1.3) {
    for (double x0 : {1.0, 2.0}) {
      xs.push_back(x0 - d);
      xs.push_back(x0 + d);
    }
  }
  double worst = 0, worstAt = 0;
  for (double x : xs) {
    if (Frac(x) == 0) continue;
    const double e = UlpError(LnGamma(x), std::lgamma(static_cast<long double>(x)), x < 0);
    if (e > worst) worst = e, worstAt = x;
  }
  EXPECT_LE(worst, 2.0) << "at " << worstAt;
}

}  // namespace
}  // namespace orb
