// Random generators: messages, edge cases, and the laws of the samples.
//
// Each law is checked on a sample drawn from a fixed program-wide seed: the
// sample mean within 5 standard errors of the distribution moments (MV*
// routines, whose closed forms have their own tests), the sample variance
// within 5 standard errors (estimated from the sample's fourth central
// moment), and the Kolmogorov-Smirnov distance to the distribution function
// below 1.95/sqrt(n), the 0.1 % point of the limiting Kolmogorov law
// (conservative for the counting laws, where it is taken over every integer
// of the sample's range).
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "numeric/Probabilities.h"
#include "statistics/Statistics.h"
#include "support/ErrorMessage.h"
#include "support/HangGuard.h"
#include "support/NumericChecks.h"

namespace orb {
namespace {

using orb::testing::ErrorMessage;
using orb::testing::ReturnsWithin;

using testing::Doubles;

// Reseeds the program-wide host stream before every sample, so two calls with the same seed and
// generators that consume the stream alike return identical vectors; the exact-equality tests
// below (gamma against exponential, NegBinom of one success against geometric) depend on this. The
// default seed 12 is also the seed the gamma fingerprints were recorded with.
std::vector<double> Draw(int n, const std::function<void(TVec&)>& fill, std::uint64_t seed = 12) {
  SeedHostRandomForTesting(seed);
  CachedVec v;
  v->Size(n, false);
  fill(*v);
  // The generators fill the vector they are given and must not resize it; a mismatch is reported,
  // but the sample is still returned so the caller's own checks also run.
  EXPECT_EQ(v->Length(), n);
  return Doubles(*v);
}

// ================================================================ messages

struct MessageCase {
  // message is compared by exact equality, so each generator's own spacing, punctuation and
  // repeated prefixes are part of what is tested.
  std::function<void(TVec&)> call;
  std::string message;
};

// Each generator is called with an invalid parameter on a real, non-empty result. The NaN cases
// expect the same message as the out-of-range values, so the checks must also reject NaN rather
// than let it through to the sampling loop.
TEST(RandomMessages, ParameterChecks) {
  const std::vector<MessageCase> cases = {
      {[](TVec& r) { RandomBeta(0, 1, r); }, "RandomBeta: (A<=0) or (B<=)"},
      {[](TVec& r) { RandomBeta(1, NaN, r); }, "RandomBeta: (A<=0) or (B<=)"},
      {[](TVec& r) { RandomBeta(INF, 1, r); }, "RandomBeta: A = INF or B = INF"},
      {[](TVec& r) { RandomBinom(5, -0.1, r); }, "RandomBinom: (p < 0) or ( p > 1)"},
      {[](TVec& r) { RandomBinom(5, 1.1, r); }, "RandomBinom: (p < 0) or ( p > 1)"},
      {[](TVec& r) { RandomBinom(5, NaN, r); }, "RandomBinom: (p < 0) or ( p > 1)"},
      {[](TVec& r) { RandomChiSquare(0, r); }, "RandomChiSquare : RandomGamma: A<=0 or B<=0 "},
      {[](TVec& r) { RandomExponent(0, r); }, "RandomExponent: mu <= 0!"},
      {[](TVec& r) { RandomExponent(NaN, r); }, "RandomExponent: mu <= 0!"},
      {[](TVec& r) { RandomF(0, 3, r); }, "RandomF:(ANu1<=0) or (ANu2<=0)"},
      {[](TVec& r) { RandomF(3, -1, r); }, "RandomF:(ANu1<=0) or (ANu2<=0)"},
      {[](TVec& r) { RandomGamma(-1, 1, r); }, "RandomGamma: A<=0 or B<=0 "},
      {[](TVec& r) { RandomGamma(1, 0, r); }, "RandomGamma: A<=0 or B<=0 "},
      {[](TVec& r) { RandomGamma(INF, 1, r); }, "RandomGamma: A = INF"},
      {[](TVec& r) { RandomGeometric(-0.5, r); }, "RandomGeometric: (p < 0 ) or (p >= 1)"},
      {[](TVec& r) { RandomGeometric(1.5, r); }, "RandomGeometric: (p < 0 ) or (p >= 1)"},
      {[](TVec& r) { RandomGeometric(NaN, r); }, "RandomGeometric: (p < 0 ) or (p >= 1)"},
      {[](TVec& r) { RandomGeometric(0, r); }, "RandomGeometric: p = 0"},
      {[](TVec& r) { RandomHypGeometric(10, 3, 14, r); },
       "RandomHypGeometric : RandomHypGeometric: N > M + K"},
      {[](TVec& r) { RandomHypGeometric(10, 3, 13, r); },
       "RandomHypGeometric : RandomHypGeometric: (N > M) or (K > M)"},
      {[](TVec& r) { RandomHypGeometric(10, 11, 3, r); },
       "RandomHypGeometric : RandomHypGeometric: (N > M) or (K > M)"},
      {[](TVec& r) { RandomHypGeometric(10, -1, 3, r); },
       "RandomHypGeometric : RandomHypGeometric: M, K or N < 0"},
      {[](TVec& r) { RandomLogNormal(0, -1, r); }, "RandomLogNormal: sigma < 0"},
      {[](TVec& r) { RandomNegBinom(0, 0.5, r); }, "RandomNegBinom: (p < 0 ) or (p >= 1)"},
      {[](TVec& r) { RandomNegBinom(2, 1.5, r); }, "RandomNegBinom: (p < 0 ) or (p >= 1)"},
      {[](TVec& r) { RandomNegBinom(2, NaN, r); }, "RandomNegBinom: (p < 0 ) or (p >= 1)"},
      {[](TVec& r) { RandomNegBinom(2, 0, r); }, "RandomNegBinom: p = 0"},
      {[](TVec& r) { RandomNormal(0, -1, r); }, "RandomNormal: sigma < 0"},
      {[](TVec& r) { RandomNormal(0, NaN, r); }, "RandomNormal: sigma < 0"},
      {[](TVec& r) { RandomPoisson(0, r); }, "RandomPoisson: lambda <= 0"},
      {[](TVec& r) { RandomPoisson(NaN, r); }, "RandomPoisson: lambda <= 0"},
      {[](TVec& r) { RandomPoisson(INF, r); }, "RandomPoisson: lambda = INF"},
      {[](TVec& r) { RandomRayleigh(-1, r); }, "RandomRayleigh : RandomNormal: sigma < 0"},
      {[](TVec& r) { RandomStudent(0, r); }, "RandomStudent: v <= 0"},
      {[](TVec& r) { RandomUniform(2, 1, r); }, "RandomUniform: a > b"},
      {[](TVec& r) { RandomUniformD(-1, r); }, "RandomUniformD: N < 0"},
      {[](TVec& r) { RandomWeibull(0, 1, r); }, "RandomWeibull: (a<=0) or (b<=0)"},
      {[](TVec& r) { RandomWeibull(1, NaN, r); }, "RandomWeibull: (a<=0) or (b<=0)"},
  };
  // Real and non-empty, so the complex-result check cannot be what raises and only the parameter
  // check is exercised.
  CachedVec r;
  r->Size(5, false);
  // ErrorMessage runs the lambda and returns the text of what it threw, or "(no exception)" when
  // nothing was thrown, as the empty-result test below relies on.
  for (const MessageCase& c : cases) EXPECT_EQ(ErrorMessage([&] { c.call(*r); }), c.message);
}

// Valid parameters on a complex result: every generator must refuse it. The prefixes differ in
// spacing from one generator to the next, and RandomHypGeometric names itself twice.
TEST(RandomMessages, ComplexResults) {
  const std::vector<MessageCase> cases = {
      {[](TVec& r) { RandomBeta(1, 1, r); }, "RandomBeta: Results.Complex=true"},
      {[](TVec& r) { RandomBinom(5, 0.5, r); }, "RandomBinom: Results.Complex=true"},
      {[](TVec& r) { RandomChiSquare(3, r); }, "RandomChiSquare : Results.Complex=true"},
      {[](TVec& r) { RandomExponent(1, r); }, "RandomExponent : Results.Complex=true"},
      {[](TVec& r) { RandomF(2, 3, r); }, "RandomF : Results.Complex=true"},
      {[](TVec& r) { RandomGamma(2, 1, r); }, "RandomGamma : Results.Complex=true"},
      {[](TVec& r) { RandomGeometric(0.5, r); }, "RandomGeometric : Results.Complex=true"},
      {[](TVec& r) { RandomHypGeometric(10, 3, 4, r); },
       "RandomHypGeometric : RandomHypGeometric : Results.Complex=true"},
      {[](TVec& r) { RandomLogNormal(0, 1, r); }, "RandomLogNormal : Results.Complex=true"},
      {[](TVec& r) { RandomNegBinom(2, 0.5, r); }, "RandomNegBinom : Results.Complex=true"},
      {[](TVec& r) { RandomNormal(0, 1, r); }, "RandomNormal : Results.Complex=true"},
      {[](TVec& r) { RandomPoisson(1, r); }, "RandomPoisson : Results.Complex=true"},
      {[](TVec& r) { RandomRayleigh(1, r); }, "RandomRayleigh : Results.Complex=true"},
      {[](TVec& r) { RandomStudent(3, r); }, "RandomStudent : Results.Complex=true"},
      {[](TVec& r) { RandomUniform(0, 1, r); }, "RandomUniform : Results.Complex=true"},
      {[](TVec& r) { RandomUniformD(6, r); }, "RandomUniformD : Results.Complex=true"},
      {[](TVec& r) { RandomWeibull(1, 2, r); }, "RandomWeibull : Results.Complex=true"},
  };
  CachedVec r;
  // The second argument of Size makes the vector complex, which is the only thing wrong with these
  // calls.
  r->Size(5, true);
  for (const MessageCase& c : cases) EXPECT_EQ(ErrorMessage([&] { c.call(*r); }), c.message);
}

// Parameters without a law that once hung the generators: every draw of a
// uniform on an infinite interval was infinite and was drawn again; a gamma
// scale of INF makes 0·INF of the samples that underflow.
TEST(RandomMessages, InfiniteParameters) {
  // The RandomUniform(INF, 0) case expects the "a > b" message, so the ordering check of the
  // bounds must run before the check for infinite bounds.
  const std::vector<MessageCase> cases = {
      {[](TVec& r) { RandomUniform(0, INF, r); }, "RandomUniform: a or b is infinite"},
      {[](TVec& r) { RandomUniform(-INF, 0, r); }, "RandomUniform: a or b is infinite"},
      {[](TVec& r) { RandomUniform(-INF, INF, r); }, "RandomUniform: a or b is infinite"},
      {[](TVec& r) { RandomUniform(INF, 0, r); }, "RandomUniform: a > b"},
      {[](TVec& r) { RandomGamma(0.01, INF, r); }, "RandomGamma: B = INF"},
  };
  CachedVec r;
  r->Size(5, false);
  for (const MessageCase& c : cases) {
    std::string message;
    // The call runs under ReturnsWithin, so a generator that loops forever on these parameters
    // fails this test instead of stalling the whole run.
    ReturnsWithin([&] { message = ErrorMessage([&] { c.call(*r); }); });
    EXPECT_EQ(message, c.message);
  }
}

// The parameter check comes before the complex check.
TEST(RandomMessages, ParameterCheckFirst) {
  // Complex and also carrying invalid parameters: only the parameter message may appear.
  CachedVec r;
  r->Size(3, true);
  EXPECT_EQ(ErrorMessage([&] { RandomGamma(0, 1, *r); }), "RandomGamma: A<=0 or B<=0 ");
  EXPECT_EQ(ErrorMessage([&] { RandomUniform(1, 0, *r); }), "RandomUniform: a > b");
}

// RandomHypGeometric must have cleared its results by the time its parameter check raises.
TEST(RandomHypGeometric, ZeroesResultsBeforeItsChecksFail) {
  CachedVec r;
  r->Size(4, false);
  // Every element starts at 7, so any 7 left afterwards marks an element that was not reset.
  r->SetVal(7);
  // Only requires some error; its exact text is checked in ParameterChecks.
  EXPECT_NE(ErrorMessage([&] { RandomHypGeometric(10, 3, 14, *r); }), "(no exception)");
  EXPECT_EQ(Doubles(*r), std::vector<double>(4, 0.0));
}

// ================================================================ edge cases

TEST(RandomEdges, EmptyResultsReturnWithoutError) {
  // Gamma and Student appear with several parameters, so each of those settings is also run on an
  // empty result.
  const std::vector<std::function<void(TVec&)>> calls = {
      [](TVec& r) { RandomBeta(0.5, 2, r); },
      [](TVec& r) { RandomBinom(5, 0.5, r); },
      [](TVec& r) { RandomChiSquare(3, r); },
      [](TVec& r) { RandomExponent(1, r); },
      [](TVec& r) { RandomF(2, 3, r); },
      [](TVec& r) { RandomGamma(2.5, 1, r); },
      [](TVec& r) { RandomGamma(0.5, 1, r); },
      [](TVec& r) { RandomGeometric(0.5, r); },
      [](TVec& r) { RandomHypGeometric(10, 3, 4, r); },
      [](TVec& r) { RandomLogNormal(0, 1, r); },
      [](TVec& r) { RandomNegBinom(3, 0.5, r); },
      [](TVec& r) { RandomNormal(0, 1, r); },
      [](TVec& r) { RandomPoisson(3, r); },
      [](TVec& r) { RandomRayleigh(1, r); },
      [](TVec& r) { RandomStudent(1, r); },
      [](TVec& r) { RandomStudent(2, r); },
      [](TVec& r) { RandomStudent(7, r); },
      [](TVec& r) { RandomUniform(0, 1, r); },
      [](TVec& r) { RandomUniformD(6, r); },
      [](TVec& r) { RandomWeibull(2, 3, r); },
  };
  CachedVec r;
  for (const auto& call : calls) {
    // Resized to zero before every call, so a generator that grew its result cannot affect the
    // next case.
    r->Size(0, false);
    EXPECT_EQ(ErrorMessage([&] { call(*r); }), "(no exception)");
    // An empty result must stay empty: generators fill what they are given and never resize it.
    EXPECT_EQ(r->Length(), 0);
  }
}

// Same seed for both draws. Exact equality means RandomGamma at shape 1 must consume the uniform
// stream exactly as RandomExponent does and apply its scale the same way.
TEST(RandomEdges, GammaOfShapeOneIsTheExponential) {
  const auto gamma = Draw(
      1000, [](TVec& r) { RandomGamma(1, 2.5, r); }, 5);
  const auto expo = Draw(
      1000, [](TVec& r) { RandomExponent(2.5, r); }, 5);
  EXPECT_EQ(gamma, expo);
  // Chi-square with two degrees of freedom is gamma(1, 2).
  const auto chi2 = Draw(
      1000, [](TVec& r) { RandomChiSquare(2, r); }, 5);
  const auto expo2 = Draw(
      1000, [](TVec& r) { RandomExponent(2, r); }, 5);
  // Exact equality again, so RandomChiSquare(2) must reduce to the same draws as
  // RandomExponent(2).
  EXPECT_EQ(chi2, expo2);
}

// Identical seeds give identical samples; successive calls must continue the stream.
TEST(RandomEdges, SameSeedSameSampleNextCallAnotherOne) {
  const auto a = Draw(
      100, [](TVec& r) { RandomGamma(2.5, 1, r); }, 9);
  const auto b = Draw(
      100, [](TVec& r) { RandomGamma(2.5, 1, r); }, 9);
  EXPECT_EQ(a, b);
  // Reseeded by hand, then two calls on one vector: the second overwrites the first. If a
  // generator reseeded itself on every call, v would equal a.
  SeedHostRandomForTesting(9);
  CachedVec v;
  v->Size(100, false);
  RandomGamma(2.5, 1, *v);
  RandomGamma(2.5, 1, *v);  // a fresh stream: not the first sample again
  EXPECT_NE(Doubles(*v), a);
}

// p = 0 and p = 1 give constant counts, and a trial count of 0 or a negative one gives zeros
// rather than an error.
TEST(RandomEdges, BinomialAtTheEndsOfP) {
  EXPECT_EQ(Draw(50, [](TVec& r) { RandomBinom(7, 0, r); }), std::vector<double>(50, 0.0));
  EXPECT_EQ(Draw(50, [](TVec& r) { RandomBinom(7, 1, r); }), std::vector<double>(50, 7.0));
  EXPECT_EQ(Draw(50, [](TVec& r) { RandomBinom(0, 0.5, r); }), std::vector<double>(50, 0.0));
  EXPECT_EQ(Draw(50, [](TVec& r) { RandomBinom(-3, 0.5, r); }), std::vector<double>(50, 0.0));
  // The same beyond the N passes.
  for (const std::int32_t n : {50, 2147483647}) {
    EXPECT_EQ(Draw(50, [n](TVec& r) { RandomBinom(n, 0, r); }), std::vector<double>(50, 0.0));
    // The int converts to double exactly; 2147483647 is below 2^53.
    EXPECT_EQ(Draw(50, [n](TVec& r) { RandomBinom(n, 1, r); }), std::vector<double>(50, n));
  }
}

// RandomUniformD(N) yields the whole numbers 1 to N, and N = 0 gives zeros.
TEST(RandomEdges, DiscreteUniformValues) {
  EXPECT_EQ(Draw(50, [](TVec& r) { RandomUniformD(0, r); }), std::vector<double>(50, 0.0));
  // With 600 draws, the chance that one of the six faces never appears is about 6·(5/6)^600, far
  // too small to matter; the fixed seed makes the outcome repeatable anyway.
  auto x = Draw(600, [](TVec& r) { RandomUniformD(6, r); });
  std::sort(x.begin(), x.end());
  EXPECT_EQ(x.front(), 1);
  EXPECT_EQ(x.back(), 6);
  // After the sort, unique leaves one copy of each value drawn, which must be exactly 1 to 6.
  x.erase(std::unique(x.begin(), x.end()), x.end());
  EXPECT_EQ(x, (std::vector<double>{1, 2, 3, 4, 5, 6}));
}

// Equal bounds are allowed (only a > b raises) and give a constant sample.
TEST(RandomEdges, UniformWithEqualBoundsIsConstant) {
  EXPECT_EQ(Draw(20, [](TVec& r) { RandomUniform(2.5, 2.5, r); }), std::vector<double>(20, 2.5));
}

// P = 1 gives zero counts: a mean of (1 - P)/P = 0.
TEST(RandomEdges, GeometricAtPOneAndTinyP) {
  EXPECT_EQ(Draw(50, [](TVec& r) { RandomGeometric(1, r); }), std::vector<double>(50, 0.0));
  EXPECT_EQ(Draw(50, [](TVec& r) { RandomNegBinom(3, 1, r); }), std::vector<double>(50, 0.0));
  // Counts far beyond the int32 range stay whole numbers of the right size
  // (mean (1 - P)/P = 1e12).
  const auto x = Draw(2000, [](TVec& r) { RandomGeometric(1e-12, r); });
  double sum = 0;
  for (const double v : x) {
    // Counts above 2^31 must still be whole numbers, so the count cannot pass through a 32-bit
    // integer.
    EXPECT_EQ(v, std::trunc(v));
    EXPECT_GE(v, 0);
    sum += v;
  }
  // For mean 1e12, P(X > 4e12) ≈ exp(-4) ≈ 0.018, so about 37 of the 2000 draws are expected above
  // 4e12; finding none has a probability near exp(-37).
  EXPECT_GT(*std::max_element(x.begin(), x.end()), 4.0e12);
  // The geometric law's standard deviation is about its mean here, so the standard error is
  // 1e12/sqrt(2000) ≈ 2.24e10 and the tolerance about 1.1e11.
  EXPECT_NEAR(sum / 2000, 1e12, 5 * 1e12 / std::sqrt(2000.0));
}

// Exact equality: RandomNegBinom with one success must use the stream exactly as RandomGeometric
// does.
TEST(RandomEdges, NegBinomOfOneSuccessIsTheGeometric) {
  const auto a = Draw(
      500, [](TVec& r) { RandomNegBinom(1, 0.3, r); }, 4);
  const auto b = Draw(
      500, [](TVec& r) { RandomGeometric(0.3, r); }, 4);
  EXPECT_EQ(a, b);
}

// Arguments are population M, successes K and sample N (mean N·K/M). Drawing the whole population
// of 10 with 4 successes always gives 4.
TEST(RandomEdges, HypGeometricLimitsOfThePopulation) {
  // No successes in the population, or every member drawn.
  EXPECT_EQ(Draw(30, [](TVec& r) { RandomHypGeometric(10, 0, 10, r); }),
            std::vector<double>(30, 0.0));
  EXPECT_EQ(Draw(30, [](TVec& r) { RandomHypGeometric(10, 4, 10, r); }),
            std::vector<double>(30, 4.0));
  EXPECT_EQ(Draw(30, [](TVec& r) { RandomHypGeometric(10, 4, 0, r); }),
            std::vector<double>(30, 0.0));
}

// Up to a standard deviation of 20 the table gives the counts of the scalar
// inverse on the same draws (the uniform draws are replayed from the same
// program-wide seed); beyond, the ratio of uniforms takes over (its law is
// tested in RandomCountsTest.cpp).
TEST(RandomEdges, HypGeometricEqualsTheScalarInverse) {
  // Small and large populations, a support that starts above 0 (N + K > M),
  // and one whose probabilities underflow to 0 well before min(N, K); the
  // scalar inverse walks up from 0 for every value, so the large cases
  // compare only the first values.
  struct Params {
    // compared counts how many leading values are checked against the scalar inverse; len values
    // are always drawn.
    int m, k, n, compared;
  };
  for (const Params p :
       {Params{50, 20, 15, 3000}, Params{1000, 30, 900, 3000}, Params{20, 5, 10, 3000},
        Params{7, 7, 3, 3000}, Params{2000, 1200, 1000, 300}, Params{100000, 60000, 1600, 10},
        Params{2147483647, 600, 1073741824, 10}}) {
    const int len = 3000;
    const auto x = Draw(
        len, [&](TVec& r) { RandomHypGeometric(p.m, p.k, p.n, r); }, 21);
    // Reseeding with 21 and drawing uniforms on [2^-52, 1 - 2^-52] reproduces the uniforms the
    // generator used. The exact comparison therefore holds only if the generator consumes one
    // uniform per value, with these bounds and in this order.
    SeedHostRandomForTesting(21);
    CachedVec u;
    u->Size(len, false);
    u->RandUniform(0x1p-52, 1 - 0x1p-52);
    for (int i = 0; i < p.compared; ++i) {
      // Exact equality between the generator's count and the inverse distribution function at the
      // same uniform.
      ASSERT_EQ(x[static_cast<std::size_t>(i)], HypGeometricCDFInv((*u)[i], p.m, p.k, p.n))
          << p.m << " " << p.k << " " << p.n << " at " << i << " u = " << (*u)[i];
    }
  }
}

// At tiny shapes many gamma and beta draws underflow. Each value must still be a number and
// non-negative, and the beta values must not become 0/0.
TEST(RandomEdges, TinyShapesGiveNoNaN) {
  for (const auto& x : {Draw(5000, [](TVec& r) { RandomGamma(0.01, 1, r); }),
                        Draw(5000, [](TVec& r) { RandomBeta(0.01, 0.01, r); }),
                        Draw(5000, [](TVec& r) { RandomBeta(0.005, 3, r); })}) {
    for (const double v : x) {
      ASSERT_FALSE(std::isnan(v));
      ASSERT_GE(v, 0);
    }
  }
  // beta(0.01, 0.01) piles up at both ends, about half at each.
  const auto b = Draw(5000, [](TVec& r) { RandomBeta(0.01, 0.01, r); });
  // Counts the values in each tail: below 1e-6 and above 1 - 1e-6.
  const auto low = std::count_if(b.begin(), b.end(), [](double v) { return v < 1e-6; });
  const auto high = std::count_if(b.begin(), b.end(), [](double v) { return v > 1 - 1e-6; });
  // P(V < 1e-6) = P(V > 1 - 1e-6) = I(1e-6; 0.01, 0.01), about 0.4355.
  const double p = BetaCDF(1e-6, 0.01, 0.01);
  // Binomial spread of such a count: with p ≈ 0.4355, 5000·p ≈ 2177.5 and sd =
  // sqrt(5000·0.4355·0.5645) ≈ 35.1, so each tail count may lie within about 175 of 2177.5.
  const double sd = std::sqrt(5000 * p * (1 - p));
  EXPECT_NEAR(static_cast<double>(low), 5000 * p, 5 * sd);
  EXPECT_NEAR(static_cast<double>(high), 5000 * p, 5 * sd);
}

// Same seed. The comparison allows four units in the last place rather than exact equality, so the
// two generators may compute the same draw with different arithmetic.
TEST(RandomEdges, WeibullOfOneAndOneIsTheUnitExponential) {
  const auto w = Draw(
      1000, [](TVec& r) { RandomWeibull(1, 1, r); }, 8);
  const auto e = Draw(
      1000, [](TVec& r) { RandomExponent(1, r); }, 8);
  for (std::size_t i = 0; i < w.size(); ++i) EXPECT_DOUBLE_EQ(w[i], e[i]);
}

// SetSubRange(3, 4) limits the vector to the four elements at indices 3 to 6. Both generators must
// write only there and leave the -1 markers elsewhere untouched.
TEST(RandomEdges, ResultsOnASubRangeStayInIt) {
  CachedVec v;
  v->Size(10, false);
  v->SetVal(-1);
  v->SetSubRange(3, 4);
  RandomGamma(2.5, 1, *v);
  RandomPoisson(3, *v);
  // Restores the full range before reading, so indices address the whole vector again.
  v->SetFullRange();
  for (const int i : {0, 1, 2, 7, 8, 9}) EXPECT_EQ((*v)[i], -1);
  for (const int i : {3, 4, 5, 6}) EXPECT_GE((*v)[i], 0);
}

// ================================================================ laws

struct Law {
  // Used as the parameter name by gtest, so it must be unique and contain only letters, digits and
  // underscores; hence "p" for the point and "m" for minus.
  std::string name;
  std::function<void(TVec&)> draw;
  double mean, variance;  // NaN: the moment does not exist, no test
  // P(X <= x). For counting laws it is called at whole numbers only.
  std::function<double(double)> cdf;
  // Counting law: its values must be whole numbers, and the Kolmogorov distance is taken over
  // every integer of the sample's range.
  bool discrete;
};

// Lets gtest print a Law by its name when a parameterised case fails.
std::ostream& operator<<(std::ostream& os, const Law& law) { return os << law.name; }

std::vector<Law> Laws() {
  // Turns an MV* routine, which writes the mean and the variance through references, into the pair
  // that add takes.
  const auto mv = [](auto f) {
    double m, v;
    f(m, v);
    return std::pair<double, double>(m, v);
  };
  std::vector<Law> laws;
  // Appends one law. discrete defaults to false, so only counting laws pass true.
  const auto add = [&](std::string name, std::function<void(TVec&)> draw,
                       std::pair<double, double> mom, std::function<double(double)> cdf,
                       bool discrete = false) {
    laws.push_back(
        {std::move(name), std::move(draw), mom.first, mom.second, std::move(cdf), discrete});
  };
  add(
      "Beta_2_3", [](TVec& r) { RandomBeta(2, 3, r); },
      mv([](double& m, double& v) { MVBeta(2, 3, m, v); }),
      [](double x) { return BetaCDF(x, 2, 3); });
  add(
      "Beta_0p5_0p7", [](TVec& r) { RandomBeta(0.5, 0.7, r); },
      mv([](double& m, double& v) { MVBeta(0.5, 0.7, m, v); }),
      [](double x) { return BetaCDF(x, 0.5, 0.7); });
  add(
      "Beta_1_4", [](TVec& r) { RandomBeta(1, 4, r); },
      mv([](double& m, double& v) { MVBeta(1, 4, m, v); }),
      [](double x) { return BetaCDF(x, 1, 4); });
  add(
      "Binom_20_0p3", [](TVec& r) { RandomBinom(20, 0.3, r); },
      mv([](double& m, double& v) { MVBinom(20, 0.3, m, v); }),
      [](double k) { return k < 0 ? 0.0 : BinomCDF(k, 20, 0.3); }, true);
  for (const int nu : {1, 2, 7}) {
    add(
        "ChiSquare_" + std::to_string(nu), [nu](TVec& r) { RandomChiSquare(nu, r); },
        mv([nu](double& m, double& v) { MVChiSquare(nu, m, v); }),
        [nu](double x) { return ChiSquareCDF(x, nu); });
  }
  add(
      "Exponent_2p5", [](TVec& r) { RandomExponent(2.5, r); },
      mv([](double& m, double& v) { MVExponent(2.5, m, v); }),
      [](double x) { return x <= 0 ? 0.0 : -std::expm1(-x / 2.5); });
  add(
      "F_5_12", [](TVec& r) { RandomF(5, 12, r); },
      mv([](double& m, double& v) { MVF(5, 12, m, v); }), [](double x) { return FCDF(x, 5, 12); });
  // Names use ten times the shape, truncated: 2.5 gives Gamma_25 and 50 gives Gamma_500, which
  // keeps the names distinct.
  for (const double a : {0.3, 1.0, 2.5, 50.0}) {
    add(
        "Gamma_" + std::to_string(static_cast<int>(a * 10)),
        [a](TVec& r) { RandomGamma(a, 1.5, r); },
        mv([a](double& m, double& v) { MVGamma(a, 1.5, m, v); }),
        [a](double x) { return GammaCDF(x, a, 1.5); });
  }
  // P(X <= k) = 1 - (1 - p)^(k + 1), written as -expm1((k + 1)·log1p(-p)) so small probabilities
  // keep their digits; at k = 0 it gives 0.3.
  add(
      "Geometric_0p3", [](TVec& r) { RandomGeometric(0.3, r); },
      mv([](double& m, double& v) { MVGeometric(0.3, m, v); }),
      [](double k) { return k < 0 ? 0.0 : -std::expm1((k + 1) * std::log1p(-0.3)); }, true);
  add(
      "HypGeometric_50_20_15", [](TVec& r) { RandomHypGeometric(50, 20, 15, r); },
      mv([](double& m, double& v) { MVHypGeometric(50, 20, 15, m, v); }),
      [](double k) {
        // Sums the mass at 0, 1, ..., floor(k); for negative k the loop does not run and the
        // result is 0.
        double c = 0;
        for (int j = 0; j <= k; ++j) c += HypGeometricPDF(j, 50, 20, 15);
        return c;
      },
      true);
  {
    // No MV routine here: closed-form moments, mean exp(0.5 + 0.08) ≈ 1.786 and variance (e^0.16 -
    // 1)·e^1.16 ≈ 0.553.
    const double mu = 0.5, s = 0.4;
    add(
        "LogNormal_0p5_0p4", [=](TVec& r) { RandomLogNormal(mu, s, r); },
        {std::exp(mu + s * s / 2), std::expm1(s * s) * std::exp(2 * mu + s * s)},
        [=](double x) { return x <= 0 ? 0.0 : NormalCDF(std::log(x), mu, s); });
  }
  for (const int rr : {1, 4}) {
    add(
        "NegBinom_" + std::to_string(rr), [rr](TVec& r) { RandomNegBinom(rr, 0.35, r); },
        mv([rr](double& m, double& v) { MVNegBinom(rr, 0.35, m, v); }),
        [rr](double k) { return k < 0 ? 0.0 : static_cast<double>(IncBeta(0.35L, rr, k + 1)); },
        true);
  }
  add(
      "Normal_m3_2", [](TVec& r) { RandomNormal(-3, 2, r); },
      mv([](double& m, double& v) { MVNormal(-3, 2, m, v); }),
      [](double x) { return NormalCDF(x, -3, 2); });
  // Names are Poisson_5 and Poisson_200, from ten times lambda.
  for (const double lambda : {0.5, 20.0}) {
    add(
        "Poisson_" + std::to_string(static_cast<int>(lambda * 10)),
        [lambda](TVec& r) { RandomPoisson(lambda, r); },
        mv([lambda](double& m, double& v) { MVPoisson(lambda, m, v); }),
        [lambda](double k) {
          return k < 0 ? 0.0 : static_cast<double>(IncGammaUpper(k + 1, lambda));
        },
        true);
  }
  add(
      "Rayleigh_1p5", [](TVec& r) { RandomRayleigh(1.5, r); },
      mv([](double& m, double& v) { MVRayleigh(1.5, m, v); }),
      [](double x) { return x <= 0 ? 0.0 : -std::expm1(-x * x / (2 * 1.5 * 1.5)); });
  for (const int nu : {1, 2, 5}) {
    add(
        "Student_" + std::to_string(nu), [nu](TVec& r) { RandomStudent(nu, r); },
        mv([nu](double& m, double& v) { MVStudent(nu, m, v); }),
        [nu](double x) { return StudentCDF(x, nu); });
  }
  add(
      "Uniform_m1_3", [](TVec& r) { RandomUniform(-1, 3, r); },
      mv([](double& m, double& v) { MVUniform(-1, 3, m, v); }),
      [](double x) { return std::clamp((x + 1) / 4, 0.0, 1.0); });
  // Values are 1 to 6, so P(X <= k) = floor(k)/6, clamped to [0, 1].
  add(
      "UniformD_6", [](TVec& r) { RandomUniformD(6, r); },
      mv([](double& m, double& v) { MVUniformD(6, m, v); }),
      [](double k) { return std::clamp(std::floor(k) / 6, 0.0, 1.0); }, true);
  add(
      "Weibull_1_1", [](TVec& r) { RandomWeibull(1, 1, r); },
      mv([](double& m, double& v) { MVWeibull(1, 1, m, v); }),
      [](double x) { return x <= 0 ? 0.0 : -std::expm1(-x); });
  // The distribution function 1 - exp(-a·x^b) fixes the parametrisation tested: the first argument
  // multiplies the power and the second is its exponent.
  add(
      "Weibull_2_0p7", [](TVec& r) { RandomWeibull(2, 0.7, r); },
      mv([](double& m, double& v) { MVWeibull(2, 0.7, m, v); }),
      [](double x) { return x <= 0 ? 0.0 : -std::expm1(-2 * std::pow(x, 0.7)); });
  return laws;
}

// sup |F_n - F|: at the order statistics for a continuous law, at every
// integer from below the smallest count to the largest for a counting law.
double KolmogorovDistance(std::vector<double> x, const std::function<double(double)>& cdf,
                          bool discrete) {
  std::sort(x.begin(), x.end());
  const double n = static_cast<double>(x.size());
  double d = 0;
  if (!discrete) {
    for (std::size_t i = 0; i < x.size(); ++i) {
      const double f = cdf(x[i]);
      // Continuous law: the empirical function jumps from i/n to (i + 1)/n at x[i], so both
      // one-sided gaps at every order statistic are taken.
      d = std::max({d, (static_cast<double>(i) + 1) / n - f, f - static_cast<double>(i) / n});
    }
    return d;
  }
  // below counts the sample values <= k. The walk starts one below the smallest value, so the gap
  // where the empirical function is still 0 is included, and it steps by 1, which assumes
  // whole-number values.
  std::size_t below = 0;
  for (double k = x.front() - 1; k <= x.back(); k += 1) {
    while (below < x.size() && x[below] <= k) ++below;
    d = std::max(d, std::fabs(static_cast<double>(below) / n - cdf(k)));
  }
  return d;
}

class RandomLaw : public ::testing::TestWithParam<Law> {};

TEST_P(RandomLaw, MomentsAndDistribution) {
  const Law& law = GetParam();
  // With 20000 values the Kolmogorov bound 1.95/sqrt(n) is about 0.0138.
  const int n = 20000;
  const auto x = Draw(n, law.draw, 20240611);
  double mean = 0;
  for (const double v : x) {
    ASSERT_FALSE(std::isnan(v));
    mean += v;
  }
  mean /= n;
  double m2 = 0, m4 = 0;
  for (const double v : x) {
    const double d2 = (v - mean) * (v - mean);
    m2 += d2;
    m4 += d2 * d2;
  }
  // var is the unbiased sample variance and m4 the fourth central moment about the sample mean;
  // (m4 - var²)/n estimates the variance of var.
  const double var = m2 / (n - 1);
  m4 /= n;
  // Without a finite variance there is no standard error for either test, so both the mean and the
  // variance tests are skipped and only the Kolmogorov distance is checked.
  if (!std::isnan(law.variance)) {
    if (!std::isnan(law.mean)) {
      // Five standard errors of the mean, computed from the law's variance rather than the
      // sample's.
      EXPECT_NEAR(mean, law.mean, 5 * std::sqrt(law.variance / n));
    }
    EXPECT_NEAR(var, law.variance, 5 * std::sqrt((m4 - var * var) / n));
  }
  if (law.discrete) {
    // Checked before the distance, whose discrete walk steps through whole numbers only.
    for (const double v : x) ASSERT_EQ(v, std::trunc(v));
  }
  EXPECT_LT(KolmogorovDistance(x, law.cdf, law.discrete), 1.95 / std::sqrt(n));
}

// Each Law becomes one test case, named by its name field.
INSTANTIATE_TEST_SUITE_P(Generators, RandomLaw, ::testing::ValuesIn(Laws()),
                         [](const ::testing::TestParamInfo<Law>& info) { return info.param.name; });

// The gamma draws of a seed are kept bit for bit from one version to the next
// (saved experiments replay them): FNV-1a fingerprints of the bits of 3000
// draws (three blocks) per shape, recorded when they were introduced.
std::uint64_t Fingerprint(const std::vector<double>& v) {
  // FNV-1a over 64 bits: each byte is XORed in, then multiplied by the prime. Bytes go from low to
  // high in each value's bit pattern, so the result depends on the exact bits, including the sign
  // of zero.
  std::uint64_t h = 14695981039346656037ull;
  for (const double x : v) {
    const auto bits = std::bit_cast<std::uint64_t>(x);
    for (int i = 0; i < 8; ++i) h = (h ^ ((bits >> (8 * i)) & 0xFF)) * 1099511628211ull;
  }
  return h;
}

TEST(RandomGammaStream, DrawsOfASeedStayTheSameBits) {
  // Shapes on both sides of small values, moderate ones and very large ones, with fingerprints of
  // their recorded draws.
  const struct {
    double a;
    std::uint64_t fingerprint;
  } cases[] = {{1.5, 9028419173797762241ull},  {2.5, 544127088492690168ull},
               {7.25, 8739320757838923500ull}, {100, 1242462073990244341ull},
               {1e6, 17395317486421052286ull}, {3e15, 12155875860991533631ull}};
  for (const auto& c : cases) {
    // Seed 12, 3000 values. Any change to the generator's arithmetic or to how many uniforms it
    // consumes changes these fingerprints.
    const auto v = Draw(
        3000, [&](TVec& r) { RandomGamma(c.a, 1, r); }, 12);
    EXPECT_EQ(Fingerprint(v), c.fingerprint) << c.a;
  }
}

}  // namespace
}  // namespace orb
