// Distribution fits.
//
// References:
// - Closed forms: computed with Python 3's standard library (exact fractions
//   for means and deviations; quantiles by bisection on closed-form
//   distribution functions: gamma(n, 1) and chi-square of even degrees as
//   finite sums, Student's t of even degrees by its trigonometric series,
//   binomial, Poisson and negative binomial by exact sums;
//   statistics.NormalDist for the normal quantile). The Clopper-Pearson
//   limits for 3 of 10 agree with R's binom.test(3, 10): 0.06673951,
//   0.65245285.
// - Likelihood fits: the maximum-likelihood equations solved independently
//   in this test (digamma and trigamma series of its own, bisection or
//   Newton's method), and the Wald standard errors from the analytic scores.
// - Exact intervals: their coverage over many samples of the generators.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "statistics/Statistics.h"
#include "support/ErrorMessage.h"
#include "support/NumericChecks.h"

namespace orb {
namespace {

using orb::testing::ErrorMessage;

void Set(TVec& v, const std::vector<double>& x) { v.SetIt(false, x); }

// =================================================================== messages

TEST(DistFitMessages, ComplexAndParameterChecks) {
  CachedVec c, r, p, lo, hi, n, neg, few;
  c->Size(3, true);
  r->SetIt(false, {1, 2, 3});
  n->SetIt(false, {10, 10});
  neg->SetIt(false, {1, -1, 3});
  few->SetIt(false, {10, 10, 2});
  double a, b;
  std::int32_t k;
  TConfInt i1, i2;
  struct Case {
    std::function<void()> call;
    std::string message;
  };
  const std::vector<Case> cases = {
      {[&] { BetaFit(*c, a, b, 10, 1e-6); }, "BetaFit: X.Complex=True"},
      {[&] { BetaFit(*c, a, b, i1, i2, 10, 1e-6, 0.05); }, "BetaFit: X.Complex=True"},
      {[&] { BinomFit(*r, 0, *p); }, "BinomFit: n cannot be zero!"},
      {[&] { BinomFit(*r, NaN, *p); }, "BinomFit: n cannot be zero!"},
      {[&] { BinomFit(*c, 10, *p); }, "BinomFit: X.Complex=True"},
      {[&] { BinomFit(*r, *n, *p); }, "BinomFit: X and n must match in size!"},
      {[&] { BinomFit(*c, *c, *p); }, "BinomFit: X and n must match in size!"},
      {[&] { BinomFit(*c, 10, *p, *lo, *hi, 0.05); }, "BinomFit : BinomFit: X.Complex=True"},
      {[&] { BinomFit(*r, 0, *p, *lo, *hi, 0.05); }, "BinomFit : BinomFit: n cannot be zero!"},
      // Counts outside 0 .. N: 3 of 2 attempts once gave P = 1.5.
      {[&] { BinomFit(*r, 2, *p); }, "BinomFit: X must lie in 0..n!"},
      {[&] { BinomFit(*neg, 10, *p); }, "BinomFit: X must lie in 0..n!"},
      {[&] { BinomFit(*r, *few, *p); }, "BinomFit: X must lie in 0..n!"},
      {[&] { BinomFit(*r, 2, *p, *lo, *hi, 0.05); }, "BinomFit : BinomFit: X must lie in 0..n!"},
      {[&] { ExponentFit(*c, a); }, "ExponentFit: X.Complex=True"},
      {[&] { ExponentFit(*c, a, i1, 0.05); }, "ExponentFit: A.Complex=True"},
      {[&] { GammaFit(*c, a, b, 10, 1e-6); }, "GammaFit: X.Complex=True"},
      {[&] { GammaFit(*c, a, b, i1, i2, 10, 1e-6, 0.05); }, "GammaFit: X.Complex=True"},
      {[&] { GeometricFit(*c, a); }, "GeometricFit: X.Complex=True"},
      {[&] { GeometricFit(*c, a, i1, 0.05); }, "GeometricFit: X.Complex=True"},
      {[&] { NormalFit(*c, a, b); }, "NormalFit: X.Complex=True"},
      {[&] { NormalFit(*c, a, b, i1, i2, 0.05); }, "NormalFit: X.Complex=True"},
      {[&] { PoissonFit(*c, a); }, "PoissonFit: X.Complex=True"},
      {[&] { PoissonFit(*c, a, i1, 0.05); }, "PoissonFit: X.Complex=True"},
      {[&] { RayleighFit(*c, a); }, "RayleighFit: X.Complex=True"},
      {[&] { RayleighFit(*c, a, i1, 0.05); }, "RayleighFit: X.Complex=True"},
      {[&] { UniformDFit(*c, k); }, "UniformDFit: X.Complex=True"},
      {[&] { UniformDFit(*c, k, i1, 0.1); }, "UniformDFit: X.Complex=True"},
      {[&] { UniformFit(*c, a, b); }, "UniformFit: X.Complex=True"},
      {[&] { UniformFit(*c, a, b, i1, i2, 0.05); }, "UniformFit: X.Complex=True"},
      {[&] { WeibullFit(*c, a, b, 10, 1e-6); }, "WeibullFit : WeibullFit: X.Complex=True"},
      {[&] { WeibullFit(*c, a, b, i1, i2, 10, 1e-6, 0.05); }, "WeibullFit: X.Complex=True"},
  };
  for (const Case& t : cases) EXPECT_EQ(ErrorMessage(t.call), t.message);
}

// A failure inside a quantile comes behind the routine's prefix: the gamma
// inverse gives up on a probability so close to 0 that its Newton steps
// cannot reach it.
TEST(DistFitMessages, QuantileFailureIsPrefixed) {
  CachedVec x;
  x->SetIt(false, {1, 2, 3});
  double mu;
  TConfInt ci;
  const std::string msg = ErrorMessage([&] { ExponentFit(*x, mu, ci, 1e-300); });
  if (msg != "(no exception)") {
    EXPECT_EQ(msg.rfind("ExponentFit : ", 0), 0u) << msg;
  }
}

// =================================================================== closed forms

TEST(ExponentFit, EstimateAndExactInterval) {
  CachedVec x;
  Set(*x, {0.8, 2.3, 0.4, 1.7, 3.1});
  double mu;
  TConfInt ci;
  ExponentFit(*x, mu, ci, 0.05);
  EXPECT_REL(mu, 1.66, 1e-15);
  EXPECT_REL(ci[0], 0.810421142955425, 1e-12);
  EXPECT_REL(ci[1], 5.112454314689128, 1e-12);
}

TEST(RayleighFit, EstimateAndInterval) {
  CachedVec x;
  Set(*x, {1.2, 0.7, 2.5, 1.9, 0.3});
  double b, b2;
  TConfInt ci;
  RayleighFit(*x, b2);
  RayleighFit(*x, b, ci, 0.05);
  EXPECT_EQ(b, b2);
  EXPECT_REL(b, 1.089954127475097, 1e-15);
  EXPECT_REL(ci[0], 0.7615695262231241, 1e-12);
  EXPECT_REL(ci[1], 1.9127970634477005, 1e-12);
}

TEST(NormalFit, EstimatesAndIntervals) {
  CachedVec x;
  Set(*x, {4.1, 5.3, 3.8, 6.2, 5.0, 4.7, 5.9, 4.4, 5.6, 3.9, 5.1});
  double mu, sigma;
  TConfInt cm, cs;
  NormalFit(*x, mu, sigma, cm, cs, 0.05);
  EXPECT_REL(mu, 4.909090909090909, 1e-15);
  EXPECT_REL(sigma, 0.80802790230851, 1e-14);
  EXPECT_REL(cm[0], 4.366250378000977, 1e-12);
  EXPECT_REL(cm[1], 5.451931440180841, 1e-12);
  // The larger chi-square quantile gives the lower bound.
  EXPECT_REL(cs[0], 0.5645828675025745, 1e-12);
  EXPECT_REL(cs[1], 1.4180352730072456, 1e-12);
}

// Near the largest double the sum of the sample overflows, its mean and
// deviation do not. References: R 4.2 (mean, sd, qt, qchisq on x / 1e300,
// scaled back), sigma also mpmath at 50 digits.
TEST(NormalFit, SampleNearTheLargestDouble) {
  CachedVec x;
  Set(*x, {1.0e308, 1.2e308, 1.4e308, 1.6e308, 1.7e308});
  double mu, sigma;
  TConfInt cm, cs;
  NormalFit(*x, mu, sigma, cm, cs, 0.05);
  EXPECT_REL(mu, 1.38e308, 1e-15);
  EXPECT_REL(sigma, 2.8635642126552705e307, 1e-14);
  EXPECT_REL(cm[0], 1.0244415410601245e308, 1e-12);
  EXPECT_REL(cm[1], 1.7355584589398757e308, 1e-12);
  EXPECT_REL(cs[0], 1.7156562158403363e307, 1e-12);
  EXPECT_REL(cs[1], 8.2286110768203109e307, 1e-12);
  double lambda;
  PoissonFit(*x, lambda);
  EXPECT_REL(lambda, 1.38e308, 1e-15);
}

TEST(PoissonFit, PoissonQuantilesBelowAHundredNormalFromAHundred) {
  CachedVec x;
  Set(*x, {1, 2, 0, 3, 1});  // n·Lambda = 7
  double lambda;
  TConfInt ci;
  PoissonFit(*x, lambda, ci, 0.05);
  EXPECT_EQ(lambda, 1.4);
  EXPECT_EQ(ci[0], 0.4);  // Poisson(7) quantiles 2 and 13, divided by n = 5
  EXPECT_EQ(ci[1], 2.6);
  // n·Lambda = 100 exactly: the normal form.
  std::vector<double> v(20, 5.0);
  Set(*x, v);
  PoissonFit(*x, lambda, ci, 0.05);
  EXPECT_REL(ci[0], 4.020018007729973, 1e-14);
  EXPECT_REL(ci[1], 5.979981992270027, 1e-14);
  // n·Lambda = 99: still the Poisson quantiles, which are whole counts.
  v.back() = 4;
  Set(*x, v);
  PoissonFit(*x, lambda, ci, 0.05);
  EXPECT_EQ(ci[0] * 20, std::round(ci[0] * 20));
  EXPECT_EQ(ci[1] * 20, std::round(ci[1] * 20));
}

TEST(GeometricFit, EstimateAndIntervalOfTheMeanCount) {
  CachedVec x;
  Set(*x, {0, 2, 1, 0, 3, 1});
  double p, p2;
  TConfInt ci;
  GeometricFit(*x, p2);
  GeometricFit(*x, p, ci, 0.05);
  EXPECT_EQ(p, p2);
  EXPECT_REL(p, 6.0 / 13, 1e-15);
  // Negative binomial (6, 6/13) quantiles 1 and 16, divided by 6.
  EXPECT_REL(ci[0], 1.0 / 6, 1e-15);
  EXPECT_REL(ci[1], 16.0 / 6, 1e-15);
  // Counts with mean 1: P = 1/2, and the interval brackets the mean count.
  Set(*x, {0, 1, 2, 1, 0, 2});
  GeometricFit(*x, p, ci, 0.05);
  EXPECT_EQ(p, 0.5);
  EXPECT_LT(ci[0], 1);
  EXPECT_GT(ci[1], 1);
}

TEST(BinomFit, ProportionsAndClopperPearsonLimits) {
  auto [x, p, lo, hi] = TakeVecs<4>();
  Set(*x, {0, 3, 10});
  BinomFit(*x, 10, *p, *lo, *hi, 0.05);
  ASSERT_EQ(p->Length(), 3);
  ASSERT_EQ(lo->Length(), 3);
  ASSERT_EQ(hi->Length(), 3);
  EXPECT_EQ((*p)[1], 0.3);
  EXPECT_EQ((*lo)[0], 0);
  EXPECT_REL((*hi)[0], 0.3084971078187607, 1e-12);
  EXPECT_REL((*lo)[1], 0.06673951117773441, 1e-12);
  EXPECT_REL((*hi)[1], 0.6524528500599973, 1e-12);
  EXPECT_REL((*lo)[2], 0.6915028921812392, 1e-12);
  EXPECT_EQ((*hi)[2], 1);
}

// The counts may be overwritten by any of the results.
TEST(BinomFit, ResultsInPlaceOfTheCounts) {
  auto [x, lo, hi] = TakeVecs<3>();
  for (int k = 0; k < 3; ++k) {
    auto [p] = TakeVecs<1>();
    Set(*x, {0, 3, 10});
    TVec& out0 = k == 0 ? *x : *p;
    TVec& out1 = k == 1 ? *x : *lo;
    TVec& out2 = k == 2 ? *x : *hi;
    BinomFit(*x, 10, out0, out1, out2, 0.05);
    // R binom.test(3, 10)$conf.int.
    EXPECT_REL(out0[1], 0.3, 1e-15);
    EXPECT_REL(out1[1], 0.06673951117773441, 1e-12);
    EXPECT_REL(out2[1], 0.6524528500599973, 1e-12);
    EXPECT_EQ(out1[0], 0);
    EXPECT_EQ(out2[2], 1);
  }
}

TEST(BinomFit, VectorOfAttempts) {
  auto [x, n, p] = TakeVecs<3>();
  Set(*x, {1, 4, 0});
  Set(*n, {2, 5, 7});
  BinomFit(*x, *n, *p);
  EXPECT_EQ((*p)[0], 0.5);
  EXPECT_EQ((*p)[1], 0.8);
  EXPECT_EQ((*p)[2], 0);
}

TEST(UniformDFit, EstimateAndExactInterval) {
  CachedVec x;
  Set(*x, {2.9, 7.6, 4.0});
  std::int32_t n;
  TConfInt ci;
  UniformDFit(*x, n, ci, 0.1);
  EXPECT_EQ(n, 7);
  // The largest U with 3·ln(7/U) > ln 0.1: U < 7·0.1^(-1/3) = 15.08.
  EXPECT_EQ(ci[0], 7);
  EXPECT_EQ(ci[1], 15);
  UniformDFit(*x, n, ci, 0);
  EXPECT_EQ(ci[1], INF);
  UniformDFit(*x, n, ci, 1);
  EXPECT_EQ(ci[1], 7);
  UniformDFit(*x, n, ci, 1.5);
  EXPECT_TRUE(std::isnan(ci[0]) && std::isnan(ci[1]));
  // Bounds past 2^52, where whole numbers are no longer apart, end the
  // search: U = N·Alpha^(-1/n).
  Set(*x, {2e9});
  UniformDFit(*x, n, ci, 1e-12);
  EXPECT_EQ(n, 2000000000);
  EXPECT_REL(ci[1], 2e21, 1e-12);
}

TEST(UniformFit, EstimatesAndExactIntervals) {
  CachedVec x;
  Set(*x, {2.5, 3.1, 4.8, 3.9, 2.7});
  double a, b;
  TConfInt ca, cb;
  UniformFit(*x, a, b, ca, cb, 0.05);
  EXPECT_EQ(a, 2.5);
  EXPECT_EQ(b, 4.8);
  EXPECT_REL(ca[0], -0.06390781182659477, 1e-13);
  EXPECT_EQ(ca[1], 2.5);
  EXPECT_EQ(cb[0], 4.8);
  EXPECT_REL(cb[1], 7.363907811826595, 1e-14);
  UniformFit(*x, a, b, ca, cb, 0);
  EXPECT_EQ(ca[0], -INF);
  EXPECT_EQ(cb[1], INF);
  UniformFit(*x, a, b, ca, cb, -0.1);
  EXPECT_TRUE(std::isnan(ca[0]) && std::isnan(cb[1]));
}

TEST(DistFitEdges, EmptySamples) {
  CachedVec x;
  double m, s, a, b;
  ExponentFit(*x, m);
  EXPECT_EQ(m, 0);
  PoissonFit(*x, m);
  EXPECT_EQ(m, 0);
  NormalFit(*x, m, s);
  EXPECT_EQ(m, 0);
  EXPECT_EQ(s, 0);
  UniformFit(*x, a, b);
  EXPECT_TRUE(std::isnan(a));
  EXPECT_TRUE(std::isnan(b));
  // One value gives no standard errors (NaN intervals), an empty sample no
  // start either (NaN estimates); neither raises.
  TConfInt ca, cb;
  const std::vector<std::function<void()>> fits = {
      [&] { BetaFit(*x, a, b, ca, cb, 50, 1e-8, 0.05); },
      [&] { GammaFit(*x, a, b, ca, cb, 50, 1e-8, 0.05); },
      [&] { WeibullFit(*x, a, b, ca, cb, 50, 1e-8, 0.05); }};
  for (const int n : {1, 0}) {
    Set(*x, std::vector<double>(n, 0.4));
    for (const auto& fit : fits) {
      a = b = 0;
      ca = cb = {0, 0};
      EXPECT_EQ(ErrorMessage(fit), "(no exception)");
      if (n == 0) {
        EXPECT_TRUE(std::isnan(a) && std::isnan(b));
      }
      EXPECT_TRUE(std::isnan(ca[0]) && std::isnan(ca[1]) && std::isnan(cb[0]) && std::isnan(cb[1]));
    }
  }
}

// A value outside the support leaves nothing to maximise: NaN estimates and
// intervals, never the start values passed off as a fit.
TEST(DistFitEdges, ValueOutsideTheSupport) {
  CachedVec x;
  double a, b;
  TConfInt ca, cb;
  using Fit = void (*)(const TVec&, double&, double&, TConfInt&, TConfInt&, int, double, double);
  const struct {
    Fit fit;
    std::vector<double> data;
  } cases[] = {
      {BetaFit, {0.2, 0.5, 1.0}},     {BetaFit, {0.0, 0.5, 0.7}},    {BetaFit, {0.2, NaN, 0.7}},
      {GammaFit, {1.0, -2.0, 3.0}},   {GammaFit, {1.0, 0.0, 3.0}},   {GammaFit, {1.0, INF, 3.0}},
      {WeibullFit, {1.0, -2.0, 3.0}}, {WeibullFit, {1.0, INF, 3.0}}, {WeibullFit, {1.0, 0.0, 3.0}},
  };
  for (const auto& c : cases) {
    Set(*x, c.data);
    a = b = 0;
    ca = cb = {0, 0};
    c.fit(*x, a, b, ca, cb, 200, 1e-8, 0.05);
    EXPECT_TRUE(std::isnan(a) && std::isnan(b)) << c.data[0] << " " << c.data[1];
    EXPECT_TRUE(std::isnan(ca[0]) && std::isnan(ca[1]) && std::isnan(cb[0]) && std::isnan(cb[1]));
  }
}

// Coverage of the exact intervals over many samples of the generators: 1 -
// Alpha within 5 binomial standard errors (at least that for the discrete
// law, whose interval is conservative).
TEST(DistFitCoverage, ExactIntervalsCoverTheParameter) {
  const int reps = 2000, n = 8;
  const double alpha = 0.05;
  const double tol = 5 * std::sqrt(alpha * (1 - alpha) / reps);
  SeedHostRandomForTesting(99);
  CachedVec x;
  x->Size(n, false);
  int uni = 0, unid = 0, expo = 0, ray = 0;
  for (int r = 0; r < reps; ++r) {
    double a, b, mu;
    TConfInt ca, cb, ci;
    RandomUniform(-2, 5, *x);
    UniformFit(*x, a, b, ca, cb, alpha);
    uni += ca[0] <= -2 && -2 <= ca[1];
    uni += cb[0] <= 5 && 5 <= cb[1];
    std::int32_t nn;
    RandomUniformD(37, *x);
    UniformDFit(*x, nn, ci, alpha);
    unid += ci[0] <= 37 && 37 <= ci[1];
    RandomExponent(3, *x);
    ExponentFit(*x, mu, ci, alpha);
    expo += ci[0] <= 3 && 3 <= ci[1];
    RandomRayleigh(1.5, *x);
    RayleighFit(*x, mu, ci, alpha);
    ray += ci[0] <= 1.5 && 1.5 <= ci[1];
  }
  EXPECT_NEAR(uni / (2.0 * reps), 1 - alpha, tol / std::sqrt(2.0));
  EXPECT_GE(unid / double(reps), 1 - alpha - tol);
  EXPECT_NEAR(expo / double(reps), 1 - alpha, tol);
  EXPECT_NEAR(ray / double(reps), 1 - alpha, tol);
}

// =================================================================== likelihood

// Digamma and trigamma: recurrence up to 10, then the asymptotic series.
long double Digamma(long double x) {
  long double r = 0;
  while (x < 10) r -= 1 / x, x += 1;
  const long double f = 1 / (x * x);
  return r + std::log(x) - 0.5L / x -
         f * (1.0L / 12 - f * (1.0L / 120 - f * (1.0L / 252 - f * (1.0L / 240 - f / 132))));
}
long double Trigamma(long double x) {
  long double r = 0;
  while (x < 10) r += 1 / (x * x), x += 1;
  const long double f = 1 / (x * x);
  return r + 1 / x + f / 2 +
         f / x * (1.0L / 6 - f * (1.0L / 30 - f * (1.0L / 42 - f * (1.0L / 30 - f * 5 / 66))));
}

const std::vector<double> kGammaData = {
    2.2491, 4.4381, 3.4922, 0.8064, 0.6415, 0.8907, 2.7914, 1.2216, 4.2176, 3.7966,
    1.3344, 2.1707, 1.5264, 4.3231, 3.5767, 0.8182, 4.742,  2.1996, 2.9587, 6.388,
    1.8468, 3.4181, 5.3364, 2.755,  1.3759, 0.6565, 5.8568, 4.9094, 3.8184, 7.4458};
const std::vector<double> kBetaData = {
    0.4843, 0.2543, 0.5178, 0.2857, 0.1336, 0.0841, 0.568,  0.3236, 0.1515, 0.0196,
    0.2449, 0.5867, 0.1521, 0.3608, 0.0401, 0.2046, 0.5314, 0.1126, 0.0425, 0.2986,
    0.6212, 0.1315, 0.1403, 0.4002, 0.1937, 0.0681, 0.7434, 0.1304, 0.5601, 0.5566};
const std::vector<double> kWeibullData = {
    1.1263, 2.113,  3.029,  1.245,  1.2553, 2.7727, 1.9088, 0.7921, 0.6861, 0.7471,
    2.5079, 2.1301, 0.7349, 2.1933, 3.1659, 1.7537, 1.1601, 1.5321, 0.6964, 0.2469,
    3.0186, 1.7373, 1.4896, 2.6757, 1.3155, 2.3578, 2.1922, 0.8836, 0.9687, 1.0503};

// Standard errors from the outer product of the analytic scores.
void OpgStdErrors(const std::vector<std::array<long double, 2>>& scores, double se[2]) {
  long double s00 = 0, s01 = 0, s11 = 0;
  for (const auto& s : scores) {
    s00 += s[0] * s[0];
    s01 += s[0] * s[1];
    s11 += s[1] * s[1];
  }
  const long double det = s00 * s11 - s01 * s01;
  se[0] = static_cast<double>(std::sqrt(s11 / det));
  se[1] = static_cast<double>(std::sqrt(s00 / det));
}

void ExpectWald(const TConfInt& ci, double estimate, double se, const std::string& what) {
  const double z = 1.9599639845400536;  // statistics.NormalDist().inv_cdf(0.975)
  EXPECT_REL((ci[1] - ci[0]) / (2 * z), se, 1e-5) << what + " standard error";
  EXPECT_REL((ci[0] + ci[1]) / 2, estimate, 1e-12) << what + " centre";
}

void ExpectWaldIntervals(const std::vector<std::array<long double, 2>>& scores, const TConfInt& ca,
                         double a, const TConfInt& cb, double b) {
  double se[2];
  OpgStdErrors(scores, se);
  ExpectWald(ca, a, se[0], "A");
  ExpectWald(cb, b, se[1], "B");
}

// ln A - digamma(A) = ln(mean) - mean(ln x), B = mean/A.
TEST(GammaFit, MaximumLikelihoodAndWaldIntervals) {
  const auto& x = kGammaData;
  long double mean = 0, meanLog = 0;
  for (const double v : x) mean += v, meanLog += std::log(static_cast<long double>(v));
  mean /= x.size();
  meanLog /= x.size();
  const long double s = std::log(mean) - meanLog;
  long double lo = 1e-3, hi = 1e3;
  for (int i = 0; i < 200; ++i) {
    const long double mid = std::sqrt(lo * hi);
    (std::log(mid) - Digamma(mid) > s ? lo : hi) = mid;
  }
  const double aRef = static_cast<double>(lo), bRef = static_cast<double>(mean / lo);

  CachedVec v;
  Set(*v, x);
  double a, b;
  TConfInt ca, cb;
  GammaFit(*v, a, b, ca, cb, 5000, 1e-12, 0.05);
  EXPECT_REL(a, aRef, 1e-7) << "A";
  EXPECT_REL(b, bRef, 1e-7) << "B";
  std::vector<std::array<long double, 2>> scores;
  for (const double xi : x)
    scores.push_back(
        {std::log(static_cast<long double>(xi)) - Digamma(a) - std::log((long double)b),
         xi / ((long double)b * b) - a / (long double)b});
  ExpectWaldIntervals(scores, ca, a, cb, b);
}

// digamma(A) - digamma(A + B) = mean(ln x), digamma(B) - digamma(A + B) =
// mean(ln(1 - x)), by Newton's method.
TEST(BetaFit, MaximumLikelihoodAndWaldIntervals) {
  const auto& x = kBetaData;
  long double l1 = 0, l2 = 0;
  for (const double v : x) l1 += std::log((long double)v), l2 += std::log1p(-(long double)v);
  l1 /= x.size();
  l2 /= x.size();
  long double a = 2, b = 5;
  for (int i = 0; i < 100; ++i) {
    const long double g1 = Digamma(a) - Digamma(a + b) - l1;
    const long double g2 = Digamma(b) - Digamma(a + b) - l2;
    const long double t = Trigamma(a + b);
    const long double j11 = Trigamma(a) - t, j22 = Trigamma(b) - t, j12 = -t;
    const long double det = j11 * j22 - j12 * j12;
    a -= (j22 * g1 - j12 * g2) / det;
    b -= (j11 * g2 - j12 * g1) / det;
  }
  CachedVec v;
  Set(*v, x);
  double fa, fb;
  TConfInt ca, cb;
  BetaFit(*v, fa, fb, ca, cb, 5000, 1e-12, 0.05);
  EXPECT_REL(fa, static_cast<double>(a), 1e-7) << "A";
  EXPECT_REL(fb, static_cast<double>(b), 1e-7) << "B";
  std::vector<std::array<long double, 2>> scores;
  const long double d = Digamma((long double)fa + fb);
  for (const double xi : x)
    scores.push_back({std::log((long double)xi) - Digamma(fa) + d,
                      std::log1p(-(long double)xi) - Digamma(fb) + d});
  ExpectWaldIntervals(scores, ca, fa, cb, fb);
}

// With f = A·B·x^(B-1)·exp(-A·x^B): A = n/sum x^B, and B solves
// 1/B + mean(ln x) - sum x^B ln x / sum x^B = 0 (decreasing in B).
TEST(WeibullFit, MaximumLikelihoodAndWaldIntervals) {
  const auto& x = kWeibullData;
  const auto g = [&](long double B) {
    long double s = 0, sl = 0, ml = 0;
    for (const double v : x) {
      const long double lv = std::log((long double)v), p = std::exp(B * lv);
      s += p, sl += p * lv, ml += lv;
    }
    return 1 / B + ml / x.size() - sl / s;
  };
  long double lo = 1e-2, hi = 1e2;
  for (int i = 0; i < 200; ++i) {
    const long double mid = std::sqrt(lo * hi);
    (g(mid) > 0 ? lo : hi) = mid;
  }
  long double sum = 0;
  for (const double v : x) sum += std::pow((long double)v, lo);
  const double bRef = static_cast<double>(lo), aRef = static_cast<double>(x.size() / sum);

  CachedVec v;
  Set(*v, x);
  double a, b, a2, b2;
  TConfInt ca, cb;
  WeibullFit(*v, a2, b2, 5000, 1e-12);
  WeibullFit(*v, a, b, ca, cb, 5000, 1e-12, 0.05);
  EXPECT_EQ(a, a2);
  EXPECT_EQ(b, b2);
  EXPECT_REL(a, aRef, 1e-7) << "A";
  EXPECT_REL(b, bRef, 1e-7) << "B";
  std::vector<std::array<long double, 2>> scores;
  for (const double xi : x) {
    const long double lx = std::log((long double)xi), p = std::exp(b * lx);
    scores.push_back({1 / (long double)a - p, 1 / (long double)b + lx - a * p * lx});
  }
  ExpectWaldIntervals(scores, ca, a, cb, b);
}

// On large samples of the generators the estimates come close to the laws'
// parameters (within a few standard errors of the interval forms).
TEST(DistFitLikelihood, RecoversGeneratorParameters) {
  CachedVec x;
  x->Size(5000, false);
  SeedHostRandomForTesting(5);
  struct Case {
    std::string name;
    std::function<void(TVec&)> draw;
    std::function<void(const TVec&, double&, double&, TConfInt&, TConfInt&)> fit;
    double a, b;
  };
  const std::vector<Case> cases = {
      {"gamma", [](TVec& v) { RandomGamma(0.7, 3, v); },
       [](const TVec& v, double& a, double& b, TConfInt& ca, TConfInt& cb) {
         GammaFit(v, a, b, ca, cb, 2000, 1e-10, 0.05);
       },
       0.7, 3},
      // A large scale: an absolute score step would drown in rounding.
      {"gamma large scale", [](TVec& v) { RandomGamma(1.8, 1e9, v); },
       [](const TVec& v, double& a, double& b, TConfInt& ca, TConfInt& cb) {
         GammaFit(v, a, b, ca, cb, 2000, 1e-10, 0.05);
       },
       1.8, 1e9},
      {"beta", [](TVec& v) { RandomBeta(0.8, 2.5, v); },
       [](const TVec& v, double& a, double& b, TConfInt& ca, TConfInt& cb) {
         BetaFit(v, a, b, ca, cb, 2000, 1e-10, 0.05);
       },
       0.8, 2.5},
      // A small A (x^B large): the relative score step keeps its standard
      // error meaningful.
      {"weibull", [](TVec& v) { RandomWeibull(1e-4, 2.5, v); },
       [](const TVec& v, double& a, double& b, TConfInt& ca, TConfInt& cb) {
         WeibullFit(v, a, b, ca, cb, 2000, 1e-12, 0.05);
       },
       1e-4, 2.5},
  };
  for (const Case& c : cases) {
    c.draw(*x);
    double a, b;
    TConfInt ca, cb;
    c.fit(*x, a, b, ca, cb);
    const double seA = (ca[1] - ca[0]) / (2 * 1.96), seB = (cb[1] - cb[0]) / (2 * 1.96);
    EXPECT_GT(seA, 0) << c.name;
    EXPECT_NEAR(a, c.a, 5 * seA) << c.name;
    EXPECT_NEAR(b, c.b, 5 * seB) << c.name;
    EXPECT_GT(seB, 0) << c.name;
    EXPECT_LT(seA, 0.25 * c.a) << c.name;
    EXPECT_LT(seB, 0.25 * c.b) << c.name;
  }
}

// Small shapes put the likelihood's optimum near the edge A = 0, and the
// Simplex expansions step across it; beyond it the log-gamma terms stay finite
// and the likelihood would fall without bound to negative shapes. The fits
// stay in the domain and reach the optimum.
TEST(DistFitLikelihood, ObjectivesRejectParametersOutsideTheDomain) {
  CachedVec x;
  x->Size(2000, false);
  SeedHostRandomForTesting(3);
  RandomBeta(0.1, 2, *x);
  double a, b;
  BetaFit(*x, a, b, 500, 1e-10);
  EXPECT_NEAR(a, 0.1, 0.02);
  EXPECT_NEAR(b, 2, 0.4);

  x->Size(10, false);
  RandomGamma(0.03, 2, *x);
  GammaFit(*x, a, b, 500, 1e-12);
  ASSERT_GT(a, 0);
  ASSERT_GT(b, 0);
  // The gamma likelihood equation ln A - digamma(A) = ln(mean) - mean(ln x).
  long double mean = 0, meanLog = 0;
  for (const double v : x->Values()) mean += v, meanLog += std::log((long double)v);
  mean /= 10;
  meanLog /= 10;
  EXPECT_REL(static_cast<double>(std::log((long double)a) - Digamma(a)),
             static_cast<double>(std::log(mean) - meanLog), 1e-6)
      << "gamma A";
  EXPECT_REL(b, static_cast<double>(mean / a), 1e-6) << "gamma B";
}

}  // namespace
}  // namespace orb
