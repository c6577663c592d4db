// Domain rules, fixed results, failures and termination of the distributions.
#include <gtest/gtest.h>

#include <bit>
#include <boost/math/distributions/negative_binomial.hpp>
#include <boost/math/distributions/poisson.hpp>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>

#include "numeric/MathCore.h"
#include "numeric/Probabilities.h"

namespace orb {
namespace {

// Equal, with NaN equal to NaN and infinities by sign.
void ExpectSame(double expected, double actual, const std::string& what) {
  if (std::isnan(expected))
    EXPECT_TRUE(std::isnan(actual)) << what << " = " << actual << ", expected NaN";
  else
    EXPECT_EQ(expected, actual) << what;
}

void ExpectRaises(const std::function<void()>& f, const std::string& message) {
  try {
    f();
    ADD_FAILURE() << "expected \"" << message << "\"";
  } catch (const Exception& e) {
    EXPECT_EQ(message, e.what());
  }
}

TEST(ProbEdgeCases, LargeIsAFewUnitsBelowTheLargestDouble) {
  EXPECT_EQ(0x7FEFFFFFFFFFFFFBu, std::bit_cast<std::uint64_t>(LARGE));
}

// The fixed results of the rule tables, each tested in its stated order.
TEST(ProbEdgeCases, FixedResultsOfTheRules) {
  struct Case {
    const char* what;
    double actual, expected;
  };
  const double tanLow = std::tan(-0.2 * PI);
  const Case cases[] = {
      {"NormalCDFInv(0, 0, 1)", NormalCDFInv(0, 0, 1), -INF},
      {"NormalCDFInv(1, 0, 1)", NormalCDFInv(1, 0, 1), INF},
      {"NormalCDFInv(0.5, 0, 1)", NormalCDFInv(0.5, 0, 1), 0},
      {"NormalCDFInv(-0.1, 0, 1)", NormalCDFInv(-0.1, 0, 1), NaN},
      {"NormalCDFInv(0.3, 0, 0)", NormalCDFInv(0.3, 0, 0), NaN},
      {"NormalCDF(1, 0, -1)", NormalCDF(1, 0, -1), NaN},
      {"NormalCDF(INF)", NormalCDF(INF), 1},
      {"NormalCDF(-INF)", NormalCDF(-INF), 0},
      {"GammaCDFInv(1, 2, 3)", GammaCDFInv(1, 2, 3), INF},
      {"GammaCDFInv(0, 2, 3)", GammaCDFInv(0, 2, 3), 0},
      {"GammaCDFInv(0, 0.5, 3)", GammaCDFInv(0, 0.5, 3), 0},
      {"GammaCDFInv(0.4, 0, 1)", GammaCDFInv(0.4, 0, 1), NaN},
      {"GammaCDFInv(1.2, 2, 1)", GammaCDFInv(1.2, 2, 1), NaN},
      {"ChiSquareCDFInv(0.4, 0)", ChiSquareCDFInv(0.4, 0), NaN},
      {"ChiSquareCDFInv(0.4, -1)", ChiSquareCDFInv(0.4, -1), NaN},
      {"ChiSquareCDF(1, 0)", ChiSquareCDF(1, 0), NaN},
      {"FCDFInv(1.5, 2, 3)", FCDFInv(1.5, 2, 3), 0},
      {"FCDFInv(-0.5, 2, 3)", FCDFInv(-0.5, 2, 3), 0},
      {"FCDFInv(0, 2, 3)", FCDFInv(0, 2, 3), 0},
      {"FCDFInv(1, 2, 3)", FCDFInv(1, 2, 3), INF},
      {"FCDFInv(0.5, 0, 3)", FCDFInv(0.5, 0, 3), NaN},
      {"FCDF(-1, 2, 3)", FCDF(-1, 2, 3), 0},
      {"FCDF(1, 2, 0)", FCDF(1, 2, 0), NaN},
      {"StudentCDFInv(0, 5)", StudentCDFInv(0, 5), -1.797693134862315e308},
      {"StudentCDFInv(1, 5)", StudentCDFInv(1, 5), 1.797693134862315e308},
      {"StudentCDFInv(0.5, 5)", StudentCDFInv(0.5, 5), 0},
      {"StudentCDFInv(0.5, 0.5)", StudentCDFInv(0.5, 0.5), NaN},
      {"StudentCDFInv(1.1, 5)", StudentCDFInv(1.1, 5), NaN},
      {"StudentCDF(0, 1)", StudentCDF(0, 1), 0.5},
      {"StudentCDF(0, 1.5)", StudentCDF(0, 1.5), 0.5},
      {"StudentCDF(0, 2)", StudentCDF(0, 2), 0.5},
      {"StudentCDF(0, 250)", StudentCDF(0, 250), 0.5},
      {"StudentCDF(1, 0.5)", StudentCDF(1, 0.5), NaN},
      {"BetaPDF(0, 0.5, 2)", BetaPDF(0, 0.5, 2), INF},
      {"BetaPDF(1, 2, 0.5)", BetaPDF(1, 2, 0.5), INF},
      {"BetaPDF(0, 2, 2)", BetaPDF(0, 2, 2), 0},
      {"BetaPDF(1.5, 2, 2)", BetaPDF(1.5, 2, 2), NaN},
      {"BetaPDF(0, -1, 2)", BetaPDF(0, -1, 2), INF},
      {"BetaPDF(0.5, -1, 2)", BetaPDF(0.5, -1, 2), NaN},
      {"BetaCDF(0.5, 0, 2)", BetaCDF(0.5, 0, 2), NaN},
      {"BetaCDF(1.5, 2, 2)", BetaCDF(1.5, 2, 2), 1},
      {"BetaCDF(-0.5, 2, 2)", BetaCDF(-0.5, 2, 2), 0},
      {"GammaPDF(0, 1, 4)", GammaPDF(0, 1, 4), 0.25},
      {"GammaPDF(0, 0.5, 4)", GammaPDF(0, 0.5, 4), INF},
      {"GammaPDF(0, 0.5, -4)", GammaPDF(0, 0.5, -4), INF},
      {"GammaPDF(-1, 2, 1)", GammaPDF(-1, 2, 1), 0},
      {"GammaPDF(0, 2, 1)", GammaPDF(0, 2, 1), 0},
      {"GammaPDF(1, 2, 0)", GammaPDF(1, 2, 0), NaN},
      {"GammaCDF(-1, 2, 1)", GammaCDF(-1, 2, 1), 0},
      {"GammaCDF(1, -2, 1)", GammaCDF(1, -2, 1), NaN},
      {"BinomCDF(0, 10, 0.5)", BinomCDF(0, 10, 0.5), 1.0 / 1024},
      {"BinomCDF(10, 10, 0.3)", BinomCDF(10, 10, 0.3), 1},
      {"BinomCDF(11, 10, 0.3)", BinomCDF(11, 10, 0.3), NaN},
      {"BinomCDF(3.7, 10, 0.3)", BinomCDF(3.7, 10, 0.3), BinomCDF(3, 10, 0.3)},
      {"BinomCDF(3, 0, 0.3)", BinomCDF(3, 0, 0.3), NaN},
      {"BinomCDF(3, 10, 1.3)", BinomCDF(3, 10, 1.3), NaN},
      {"BinomCDF(3, 10, 1)", BinomCDF(3, 10, 1), 0},
      {"BinomCDF(3, 10, 0)", BinomCDF(3, 10, 0), 1},
      {"HypGeometricPDF(3, 10, 2, 5)", HypGeometricPDF(3, 10, 2, 5), NaN},
      {"HypGeometricPDF(6, 10, 8, 5)", HypGeometricPDF(6, 10, 8, 5), NaN},
      {"HypGeometricPDF(1, 10, 8, 11)", HypGeometricPDF(1, 10, 8, 11), NaN},
      {"HypGeometricPDF(-1, 10, 2, 5)", HypGeometricPDF(-1, 10, 2, 5), 0},
      // 1 success among 9 draws leaves 8 failures, but the population holds 2.
      {"HypGeometricPDF(1, 10, 8, 9)", HypGeometricPDF(1, 10, 8, 9), 0},
      {"HypGeometricCDFInv(0, 20, 5, 10)", HypGeometricCDFInv(0, 20, 5, 10), 0},
      {"HypGeometricCDFInv(1, 20, 5, 10)", HypGeometricCDFInv(1, 20, 5, 10), 5},
      {"HypGeometricCDFInv(0.5, 20, 5, 30)", HypGeometricCDFInv(0.5, 20, 5, 30), NaN},
      {"HypGeometricCDFInv(-0.5, 20, 5, 10)", HypGeometricCDFInv(-0.5, 20, 5, 10), NaN},
      {"BetaCDFInv(0, 2, 3)", BetaCDFInv(0, 2, 3), 0},
      {"BetaCDFInv(1, 2, 3)", BetaCDFInv(1, 2, 3), 1},
      {"BetaCDFInv(0.5, 0, 3)", BetaCDFInv(0.5, 0, 3), NaN},
      {"BetaCDFInv(1.5, 2, 3)", BetaCDFInv(1.5, 2, 3), NaN},
      {"ErfInv(1)", static_cast<double>(ErfInv(1)), 1.797693134862315e308},
      {"ErfInv(-1)", static_cast<double>(ErfInv(-1)), -1.797693134862315e308},
      {"ErfInv(0)", static_cast<double>(ErfInv(0)), 0},
  };
  for (const Case& c : cases) ExpectSame(c.expected, c.actual, c.what);
  EXPECT_NEAR(tanLow, StudentCDFInv(0.3, 1), 1e-15);
}

TEST(ProbEdgeCases, FailuresRaiseTheirMessages) {
  ExpectRaises([] { ErfInv(1.5); }, "abs(y) > 0");
  ExpectRaises([] { ErfInv(-1.0000001L); }, "abs(y) > 0");
  // Far in the lower tail the Newton steps shrink x tenfold at a time and
  // reach their cap of 100 before the quantile (about 1e-200).
  ExpectRaises([] { BetaCDFInv(1e-100, 0.5, 0.5); }, "Failed to converge!");
  ExpectRaises([] { GammaCDFInv(1e-100, 0.5, 0.5); }, "Failed to converge!");
  ExpectRaises([] { ChiSquareCDFInv(1e-100, 1); }, "Failed to converge!");
  ExpectRaises([] { StudentCDFInv(1e-100, 3); }, "Failed to converge!");
  ExpectRaises([] { FCDFInv(1e-100, 1, 1); }, "Failed to converge!");
}

// The cases where the plain formulas of the rules go wrong.
TEST(ProbEdgeCases, TailsAndSmallQuantilesKeepTheirDigits) {
  // mpmath, 30 digits: -sqrt(2) erfinv(1 - 2e-20)
  EXPECT_NEAR(-9.2623400897984075737, NormalCDFInv(1e-20), 9.27e-13);
  // mpmath: ncdf(-20), ncdf(-37.5) (the latter below the normal range)
  EXPECT_NEAR(2.75362411860623369507e-89, NormalCDF(-20), 2.76e-89 * 1e-14);
  EXPECT_NEAR(4.60535300958195484383e-308, NormalCDF(-37.5), 4.61e-308 * 1e-13);
  EXPECT_NEAR(4.60535300958195484383e-308, NormalCDF(37.5, 75), 4.61e-308 * 1e-13);
  // mpmath: erfinv(1e-5)^2, the P = 1e-5 quantile of the gamma law with A = 1/2
  EXPECT_NEAR(7.85398163438571661e-11, GammaCDFInv(1e-5, 0.5, 1), 7.85e-11 * 1e-13);
  EXPECT_NEAR(7.85398163438571661e-11 * 2, ChiSquareCDFInv(1e-5, 1), 1.58e-10 * 1e-13);
  // mpmath: root of 1 - I(10/(10 + t^2); 5, 1/2)/2 = P at the doubles nearest
  // 0.50001 and 0.49999 (2.5699780352416853e-5 at the decimal 0.50001)
  EXPECT_NEAR(2.5699780352299892646e-5, StudentCDFInv(0.50001, 10), 2.57e-5 * 1e-13);
  EXPECT_NEAR(-2.5699780352442555086e-5, StudentCDFInv(0.49999, 10), 2.57e-5 * 1e-13);
  // Cauchy law: arctan(-1/X)/pi below zero; tan(pi P) from P in the tails.
  EXPECT_NEAR(1 / (1e12 * PI), StudentCDF(-1e12, 1), 1e-13 / (1e12 * PI));
  EXPECT_NEAR(-1 / (1e-12 * PI), StudentCDFInv(1e-12, 1), 1e-13 / (1e-12 * PI));
  // Far upper tail of the F law (1,1): 1 - (2/pi) arctan(1/sqrt(x)), mpmath.
  EXPECT_NEAR(1 - 1.0592537957876402460e-10, FCDF(3.6121035173931483e+19, 1, 1), 1e-16);
}

TEST(ProbEdgeCases, BinomCDFBelowZeroIsZero) {
  for (double x : {-0.5, -1.0, -1e9, -INF}) ExpectSame(0, BinomCDF(x, 10, 0.3), "BinomCDF below 0");
  // mpmath: sum of the binomial(10, 0.3) probabilities of 0..3
  EXPECT_NEAR(0.6496107184, BinomCDF(3, 10, 0.3), 1e-15);
}

// The discrete quantiles return the smallest count whose distribution
// function reaches P, also where P is itself a value of it.
TEST(ProbEdgeCases, DiscreteQuantilesAtTheJumps) {
  namespace bm = boost::math;
  bm::poisson_distribution<long double> pois(3);
  const double atTwo = static_cast<double>(bm::cdf(pois, 2));  // 0.42319008112684353
  EXPECT_EQ(2, PoissonCDFInv(atTwo, 3));
  EXPECT_EQ(3, PoissonCDFInv(std::nextafter(atTwo, 1.0) + 1e-12, 3));
  EXPECT_EQ(3, PoissonCDFInv(0.5, 3));
  EXPECT_EQ(1000000, PoissonCDFInv(0.5, 1e6));
  ExpectSame(0, PoissonCDFInv(0, 3), "PoissonCDFInv(0, 3)");
  ExpectSame(0, PoissonCDFInv(0.7, 0), "PoissonCDFInv(0.7, 0)");
  ExpectSame(INF, PoissonCDFInv(1, 3), "PoissonCDFInv(1, 3)");
  ExpectSame(NaN, PoissonCDFInv(0.5, -1), "PoissonCDFInv(0.5, -1)");
  ExpectSame(NaN, PoissonCDFInv(1.5, 3), "PoissonCDFInv(1.5, 3)");
  ExpectSame(NaN, PoissonCDFInv(0.5, INF), "PoissonCDFInv(0.5, INF)");

  // Geometric failures: CDF(k) = 1 - 2^-(k+1).
  EXPECT_EQ(0, NegBinomCDFInv(0.5, 1, 0.5));
  EXPECT_EQ(2, NegBinomCDFInv(0.875, 1, 0.5));
  EXPECT_EQ(3, NegBinomCDFInv(0.9, 1, 0.5));
  // Far out and with a small success probability: O(log k) evaluations.
  bm::negative_binomial_distribution<long double> nb(2, 1e-6);
  EXPECT_EQ(static_cast<double>(bm::quantile(nb, 0.999L)), NegBinomCDFInv(0.999, 2, 1e-6));
  ExpectSame(0, NegBinomCDFInv(0.5, 0, 0.3), "NegBinomCDFInv(0.5, 0, 0.3)");
  ExpectSame(0, NegBinomCDFInv(0.5, 4, 1), "NegBinomCDFInv(0.5, 4, 1)");
  ExpectSame(INF, NegBinomCDFInv(1, 4, 0.3), "NegBinomCDFInv(1, 4, 0.3)");
  ExpectSame(NaN, NegBinomCDFInv(0.5, 4, 0), "NegBinomCDFInv(0.5, 4, 0)");
  ExpectSame(NaN, NegBinomCDFInv(0.5, -1, 0.3), "NegBinomCDFInv(0.5, -1, 0.3)");
}

TEST(ProbEdgeCases, IncompleteFunctionsGiveNaNForNaNAndTheirLimitsForInfinity) {
  const long double inf = INF, nan = NaN;
  EXPECT_TRUE(std::isnan(IncGamma(nan, 1)));
  EXPECT_TRUE(std::isnan(IncGamma(1, nan)));
  EXPECT_EQ(1, IncGamma(2, inf));
  EXPECT_EQ(0, IncGamma(inf, 3));
  EXPECT_TRUE(std::isnan(IncGamma(inf, inf)));
  EXPECT_EQ(0, IncGamma(2, -inf));
  EXPECT_EQ(0, IncGammaUpper(2, inf));
  EXPECT_EQ(1, IncGammaUpper(inf, 3));
  EXPECT_TRUE(std::isnan(IncBeta(nan, 2, 3)));
  EXPECT_TRUE(std::isnan(IncBeta(0.5, nan, 3)));
  EXPECT_TRUE(std::isnan(IncBeta(0.5, 2, nan)));
  EXPECT_EQ(0, IncBeta(0.5, inf, 3));
  EXPECT_EQ(1, IncBeta(0.5, 2, inf));
  EXPECT_TRUE(std::isnan(IncBeta(0.5, inf, inf)));
  EXPECT_EQ(0, IncBeta(inf, 2, 3));
  EXPECT_TRUE(std::isnan(Erf(nan)));
  EXPECT_EQ(1, Erf(inf));
  EXPECT_EQ(-1, Erf(-inf));
  EXPECT_EQ(0, Erfc(inf));
  EXPECT_EQ(2, Erfc(-inf));
  EXPECT_TRUE(std::isnan(ErfInv(nan)));
}

// Shapes so large that the expansions would need millions of terms end at
// the iteration cap with NaN instead of running on.
TEST(ProbEdgeCases, ExpansionsStopAtTheirCap) { EXPECT_TRUE(std::isnan(IncGamma(1e12L, 1e12L))); }

// Every routine returns (no hang) for every combination of special values,
// and a NaN probability or abscissa gives NaN.
TEST(ProbEdgeCases, SpecialValuesTerminate) {
  const double v[] = {NaN, INF, -INF, -1, 0, 0.5, 1, 3};
  const std::int32_t n[] = {-1, 0, 1, 5};
  auto call = [](const std::function<double()>& f) {
    try {
      return f();
    } catch (const Exception&) {
      return 0.0;  // a raised failure is a result too
    }
  };
  for (double a : v)
    for (double b : v)
      for (double c : v) {
        call([&] { return BetaPDF(a, b, c); });
        call([&] { return BetaCDF(a, b, c); });
        call([&] { return BetaCDFInv(a, b, c); });
        call([&] { return GammaPDF(a, b, c); });
        call([&] { return GammaCDF(a, b, c); });
        call([&] { return GammaCDFInv(a, b, c); });
        call([&] { return NormalCDF(a, b, c); });
        call([&] { return NormalCDFInv(a, b, c); });
        call([&] { return StudentCDF(a, b); });
        call([&] { return StudentCDFInv(a, b); });
        call([&] { return PoissonCDFInv(a, b); });
        for (std::int32_t k : n) {
          call([&] { return BinomCDF(a, k, b); });
          call([&] { return ChiSquareCDF(a, k); });
          call([&] { return ChiSquareCDFInv(a, k); });
          call([&] { return FCDF(a, k, 3); });
          call([&] { return FCDFInv(a, 3, k); });
          call([&] { return NegBinomCDFInv(a, k, b); });
          call([&] { return HypGeometricPDF(a, 10, k, 4); });
          call([&] { return HypGeometricCDFInv(a, 10, k, 4); });
        }
      }
  for (double b : {0.5, 2.0})
    for (double c : {0.5, 2.0}) {
      EXPECT_TRUE(std::isnan(BetaCDF(NaN, b, c)));
      EXPECT_TRUE(std::isnan(BetaCDFInv(NaN, b, c)));
      EXPECT_TRUE(std::isnan(BetaPDF(NaN, b, c)));
      EXPECT_TRUE(std::isnan(GammaCDF(NaN, b, c)));
      EXPECT_TRUE(std::isnan(GammaCDFInv(NaN, b, c)));
      EXPECT_TRUE(std::isnan(GammaPDF(NaN, b, c)));
      EXPECT_TRUE(std::isnan(NormalCDF(NaN, b, c)));
      EXPECT_TRUE(std::isnan(NormalCDFInv(NaN, b, c)));
      EXPECT_TRUE(std::isnan(StudentCDF(NaN, 1 + b)));
      EXPECT_TRUE(std::isnan(StudentCDFInv(NaN, 1 + b)));
    }
  EXPECT_TRUE(std::isnan(BinomCDF(NaN, 5, 0.5)));
  EXPECT_TRUE(std::isnan(FCDF(NaN, 2, 3)));
  EXPECT_TRUE(std::isnan(FCDFInv(NaN, 2, 3)));
  EXPECT_TRUE(std::isnan(ChiSquareCDF(NaN, 2)));
  EXPECT_TRUE(std::isnan(ChiSquareCDFInv(NaN, 2)));
  EXPECT_TRUE(std::isnan(HypGeometricPDF(NaN, 10, 3, 4)));
  EXPECT_TRUE(std::isnan(HypGeometricCDFInv(NaN, 10, 3, 4)));
  EXPECT_TRUE(std::isnan(PoissonCDFInv(NaN, 3)));
  EXPECT_TRUE(std::isnan(NegBinomCDFInv(NaN, 3, 0.5)));
}

}  // namespace
}  // namespace orb
