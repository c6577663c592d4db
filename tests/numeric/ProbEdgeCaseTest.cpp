// Domain rules, fixed results, failures and termination of the distributions.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <boost/math/distributions/negative_binomial.hpp>
#include <boost/math/distributions/poisson.hpp>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "numeric/MathCore.h"
#include "numeric/Orbanum.h"
#include "numeric/Probabilities.h"
#include "support/NumericChecks.h"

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
  // At shapes of 1e300 the incomplete beta function gives NaN, and the
  // inverse cannot converge.
  ExpectRaises([] { BetaCDFInv(0.3, 1e300, 1e300); }, "Failed to converge!");
}

// Far in the lower tail the Newton steps used to shrink x tenfold at a time
// and reach their cap of 100 before the quantile; every P converges now.
TEST(ProbEdgeCases, NewtonInversesConvergeFarInTheLowerTail) {
  struct Case {
    const char* what;
    double actual, expected;
  };
  // mpmath, 60 digits: the roots of betainc(0.5, 0.5, 0, x) = 1e-100 (x =
  // sin(pi 1e-100/2)^2), gammainc(0.5, 0, x) = 1e-100 (x = erfinv(1e-100)^2),
  // of the t law with 3 and the F law with (1, 1) degrees of freedom.
  const Case cases[] = {
      {"BetaCDFInv(1e-100, 0.5, 0.5)", BetaCDFInv(1e-100, 0.5, 0.5), 2.4674011002723397534e-200},
      {"GammaCDFInv(1e-100, 0.5, 0.5)", GammaCDFInv(1e-100, 0.5, 0.5), 3.9269908169872417e-201},
      {"ChiSquareCDFInv(1e-100, 1)", ChiSquareCDFInv(1e-100, 1), 1.5707963267948967e-200},
      {"StudentCDFInv(1e-100, 3)", StudentCDFInv(1e-100, 3), -2.225769823822442e+33},
      {"FCDFInv(1e-100, 1, 1)", FCDFInv(1e-100, 1, 1), 2.4674011002723397534e-200},
  };
  for (const Case& c : cases) EXPECT_REL(c.actual, c.expected, 1e-13) << c.what;
}

// Every distribution function, density and inverse at infinite arguments
// and parameters and on the edges of its domain: the law's limits there,
// never NaN where the limit exists.
TEST(ProbEdgeCases, InfiniteAndBoundaryArgumentsOfEveryFunction) {
  struct Case {
    const char* what;
    double actual, expected;
  };
  // One-element vector forms.
  const auto vec = [](auto f, double x) {
    TVec in, out;
    in.SetIt(false, {x});
    f(in, out);
    return out[0];
  };
  const Case cases[] = {
      {"BetaPDF(INF, 2, 3)", BetaPDF(INF, 2, 3), NaN},
      {"BetaPDF(-INF, 2, 3)", BetaPDF(-INF, 2, 3), NaN},
      {"BetaPDF(0.5, INF, 3)", BetaPDF(0.5, INF, 3), 0},
      {"BetaPDF(0.5, 2, INF)", BetaPDF(0.5, 2, INF), 0},
      {"BetaPDF(0.5, INF, INF)", BetaPDF(0.5, INF, INF), NaN},
      // At an end with the shape 1 the density is its limit there.
      {"BetaPDF(0, 1, 3)", BetaPDF(0, 1, 3), 3},
      {"BetaPDF(1, 2, 1)", BetaPDF(1, 2, 1), 2},
      {"BetaPDF(0, 1, 1)", BetaPDF(0, 1, 1), 1},
      {"BetaPDF(1, 0.5, 0.5)", BetaPDF(1, 0.5, 0.5), INF},
      {"BetaCDF(INF, 2, 3)", BetaCDF(INF, 2, 3), 1},
      {"BetaCDF(-INF, 2, 3)", BetaCDF(-INF, 2, 3), 0},
      {"BetaCDF(0.5, INF, 3)", BetaCDF(0.5, INF, 3), 0},
      {"BetaCDF(0.5, 2, INF)", BetaCDF(0.5, 2, INF), 1},
      {"BetaCDF(0.5, INF, INF)", BetaCDF(0.5, INF, INF), NaN},
      {"BetaCDF(0, 2, 3)", BetaCDF(0, 2, 3), 0},
      {"BetaCDF(1, 2, 3)", BetaCDF(1, 2, 3), 1},
      {"BetaCDFInv(INF, 2, 3)", BetaCDFInv(INF, 2, 3), NaN},
      {"BetaCDFInv(0.5, INF, 3)", BetaCDFInv(0.5, INF, 3), 1},
      {"BetaCDFInv(0.5, 2, INF)", BetaCDFInv(0.5, 2, INF), 0},
      {"BetaCDFInv(0.5, INF, INF)", BetaCDFInv(0.5, INF, INF), NaN},
      {"BetaCDFInv(0.5, 1e-3, 1e-3)", BetaCDFInv(0.5, 1e-3, 1e-3), 0.5},
      {"BetaCDFInv(0.5, 1e6, 1e6)", BetaCDFInv(0.5, 1e6, 1e6), 0.5},
      // The quantiles of P = 0.3 and 0.9 lie within 1e-500 of 0 and 1.
      {"BetaCDFInv(0.3, 1e-3, 2)", BetaCDFInv(0.3, 1e-3, 2), 0},
      {"BetaCDFInv(0.9, 1e-3, 1e-3)", BetaCDFInv(0.9, 1e-3, 1e-3), 1},
      {"BinomCDF(INF, 10, 0.3)", BinomCDF(INF, 10, 0.3), NaN},
      {"BinomCDF(-INF, 10, 0.3)", BinomCDF(-INF, 10, 0.3), 0},
      {"BinomCDF(0, 10, 0)", BinomCDF(0, 10, 0), 1},
      {"BinomCDF(0, 10, 1)", BinomCDF(0, 10, 1), 0},
      {"BinomCDF(9, 10, 1)", BinomCDF(9, 10, 1), 0},
      {"BinomCDF(0, 2147483647, 0)", BinomCDF(0, 2147483647, 0), 1},
      {"ChiSquareCDF(INF, 3)", ChiSquareCDF(INF, 3), 1},
      {"ChiSquareCDF(-INF, 3)", ChiSquareCDF(-INF, 3), 0},
      {"ChiSquareCDF(0, 3)", ChiSquareCDF(0, 3), 0},
      {"ChiSquareCDFInv(0, 3)", ChiSquareCDFInv(0, 3), 0},
      {"ChiSquareCDFInv(1, 3)", ChiSquareCDFInv(1, 3), INF},
      {"ChiSquareCDFInv(INF, 3)", ChiSquareCDFInv(INF, 3), NaN},
      {"ChiSquareCDFInv(-INF, 3)", ChiSquareCDFInv(-INF, 3), NaN},
      {"FCDF(INF, 2, 3)", FCDF(INF, 2, 3), 1},
      {"FCDF(-INF, 2, 3)", FCDF(-INF, 2, 3), 0},
      {"FCDF(0, 2, 3)", FCDF(0, 2, 3), 0},
      {"FCDFInv(INF, 2, 3)", FCDFInv(INF, 2, 3), 0},
      {"FCDFInv(-INF, 2, 3)", FCDFInv(-INF, 2, 3), 0},
      {"FCDFInv(1, 2147483647, 1)", FCDFInv(1, 2147483647, 1), INF},
      {"GammaPDF(INF, 2, 3)", GammaPDF(INF, 2, 3), 0},
      {"GammaPDF(INF, 0.5, 3)", GammaPDF(INF, 0.5, 3), 0},
      {"GammaPDF(-INF, 2, 3)", GammaPDF(-INF, 2, 3), 0},
      {"GammaPDF(1, INF, 3)", GammaPDF(1, INF, 3), 0},
      {"GammaPDF(1, 2, INF)", GammaPDF(1, 2, INF), 0},
      {"GammaPDF(0, 1, INF)", GammaPDF(0, 1, INF), 0},
      {"GammaCDF(INF, 2, 3)", GammaCDF(INF, 2, 3), 1},
      {"GammaCDF(-INF, 2, 3)", GammaCDF(-INF, 2, 3), 0},
      {"GammaCDF(1, INF, 3)", GammaCDF(1, INF, 3), 0},
      {"GammaCDF(1, 2, INF)", GammaCDF(1, 2, INF), 0},
      {"GammaCDF(INF, INF, 3)", GammaCDF(INF, INF, 3), NaN},
      {"GammaCDFInv(INF, 2, 3)", GammaCDFInv(INF, 2, 3), NaN},
      {"GammaCDFInv(0.5, INF, 3)", GammaCDFInv(0.5, INF, 3), INF},
      {"GammaCDFInv(0.5, 2, INF)", GammaCDFInv(0.5, 2, INF), INF},
      // exp(-ln 2 / 1e-6): far below the smallest double.
      {"GammaCDFInv(0.5, 1e-6, 1)", GammaCDFInv(0.5, 1e-6, 1), 0},
      {"HypGeometricPDF(INF, 10, 3, 4)", HypGeometricPDF(INF, 10, 3, 4), NaN},
      {"HypGeometricPDF(-INF, 10, 3, 4)", HypGeometricPDF(-INF, 10, 3, 4), 0},
      {"HypGeometricPDF(0, 0, 0, 0)", HypGeometricPDF(0, 0, 0, 0), 1},
      {"HypGeometricPDF(4, 10, 10, 4)", HypGeometricPDF(4, 10, 10, 4), 1},
      {"HypGeometricPDF(0, 10, 0, 4)", HypGeometricPDF(0, 10, 0, 4), 1},
      {"HypGeometricPDF(4, 10, 4, 10)", HypGeometricPDF(4, 10, 4, 10), 1},
      {"HypGeometricCDFInv(INF, 10, 3, 4)", HypGeometricCDFInv(INF, 10, 3, 4), NaN},
      {"HypGeometricCDFInv(-INF, 10, 3, 4)", HypGeometricCDFInv(-INF, 10, 3, 4), NaN},
      {"HypGeometricCDFInv(0, 10, 3, 4)", HypGeometricCDFInv(0, 10, 3, 4), 0},
      {"HypGeometricCDFInv(1, 10, 3, 4)", HypGeometricCDFInv(1, 10, 3, 4), 3},
      {"HypGeometricCDFInv(0.5, 10, 10, 4)", HypGeometricCDFInv(0.5, 10, 10, 4), 4},
      {"HypGeometricCDFInv(0.5, 0, 0, 0)", HypGeometricCDFInv(0.5, 0, 0, 0), 0},
      {"NormalCDF(INF, 3, 2)", NormalCDF(INF, 3, 2), 1},
      {"NormalCDF(-INF, 3, 2)", NormalCDF(-INF, 3, 2), 0},
      {"NormalCDF(5, INF, 1)", NormalCDF(5, INF, 1), 0},
      {"NormalCDF(3, 3, 2)", NormalCDF(3, 3, 2), 0.5},
      {"NormalCDFInv(INF)", NormalCDFInv(INF), NaN},
      {"NormalCDFInv(-INF)", NormalCDFInv(-INF), NaN},
      {"NormalCDFInv(0.5, 3, 2)", NormalCDFInv(0.5, 3, 2), 3},
      {"StudentCDF(INF, 2)", StudentCDF(INF, 2), 1},
      {"StudentCDF(-INF, 2)", StudentCDF(-INF, 2), 0},
      {"StudentCDF(INF, 5.5)", StudentCDF(INF, 5.5), 1},
      {"StudentCDF(-INF, 5.5)", StudentCDF(-INF, 5.5), 0},
      {"StudentCDF(INF, 1)", StudentCDF(INF, 1), 1},
      {"StudentCDF(-INF, 1)", StudentCDF(-INF, 1), 0},
      {"StudentCDF(INF, INF)", StudentCDF(INF, INF), 1},
      {"StudentCDF(-INF, INF)", StudentCDF(-INF, INF), 0},
      {"StudentCDF(0, INF)", StudentCDF(0, INF), 0.5},
      {"StudentCDF(1.5, INF)", StudentCDF(1.5, INF), NormalCDF(1.5)},
      {"StudentCDFInv(INF, 5)", StudentCDFInv(INF, 5), NaN},
      {"StudentCDFInv(0.5, INF)", StudentCDFInv(0.5, INF), 0},
      {"StudentCDFInv(0.3, INF)", StudentCDFInv(0.3, INF), NormalCDFInv(0.3)},
      {"StudentCDFInv(0.5, 2147483647)", StudentCDFInv(0.5, 2147483647), 0},
      {"NegBinomCDFInv(INF, 3, 0.5)", NegBinomCDFInv(INF, 3, 0.5), NaN},
      {"NegBinomCDFInv(0, 3, 0.5)", NegBinomCDFInv(0, 3, 0.5), 0},
      {"NegBinomCDFInv(1, 3, 0.5)", NegBinomCDFInv(1, 3, 0.5), INF},
      {"NegBinomCDFInv(0.5, 3, INF)", NegBinomCDFInv(0.5, 3, INF), NaN},
      {"PoissonCDFInv(INF, 3)", PoissonCDFInv(INF, 3), NaN},
      {"PoissonCDFInv(-INF, 3)", PoissonCDFInv(-INF, 3), NaN},
      {"PoissonCDFInv(0, 3)", PoissonCDFInv(0, 3), 0},
      {"PoissonCDFInv(1, 3)", PoissonCDFInv(1, 3), INF},
      // Beyond 2^62 the counts are no longer exact in extended precision.
      {"PoissonCDFInv(0.5, 1e19)", PoissonCDFInv(0.5, 1e19), NaN},
      {"Erf(INF)", static_cast<double>(Erf(INF)), 1},
      {"Erfc(-INF)", static_cast<double>(Erfc(-INF)), 2},
      {"IncGamma(1e300, 1e300)", static_cast<double>(IncGamma(1e300, 1e300)), 0.5},
      {"IncGammaUpper(INF, 1)", static_cast<double>(IncGammaUpper(INF, 1)), 1},
      {"IncBeta(1, INF, 2)", static_cast<double>(IncBeta(1, INF, 2)), 1},
      // The vector forms.
      {"NormalCDF vector at 0", vec([](const TVec& x, TVec& r) { NormalCDF(x, 0, 1, r); }, 0), 0.5},
      {"NormalCDF vector at INF", vec([](const TVec& x, TVec& r) { NormalCDF(x, 0, 1, r); }, INF),
       1},
      {"NormalCDF vector at -INF", vec([](const TVec& x, TVec& r) { NormalCDF(x, 0, 1, r); }, -INF),
       0},
      {"NormalCDF vector at Mu", vec([](const TVec& x, TVec& r) { NormalCDF(x, 3, 2, r); }, 3),
       0.5},
      {"NormalCDFInv vector at 0", vec([](const TVec& p, TVec& r) { NormalCDFInv(p, 0, 1, r); }, 0),
       -INF},
      {"NormalCDFInv vector at 1", vec([](const TVec& p, TVec& r) { NormalCDFInv(p, 0, 1, r); }, 1),
       INF},
      {"NormalCDFInv vector at 0.5",
       vec([](const TVec& p, TVec& r) { NormalCDFInv(p, 3, 2, r); }, 0.5), 3},
      {"StudentCDF vector at INF", vec([](const TVec& x, TVec& r) { StudentCDF(x, 4, r); }, INF),
       1},
      {"StudentCDF vector at -INF", vec([](const TVec& x, TVec& r) { StudentCDF(x, 4, r); }, -INF),
       0},
      {"GammaPDF vector at INF", vec([](const TVec& x, TVec& r) { GammaPDF(x, 2, 3, r); }, INF), 0},
      {"BetaPDF vector at 0", vec([](const TVec& x, TVec& r) { BetaPDF(x, 1, 3, r); }, 0), 3},
      {"NormalPDF vector at INF", vec([](const TVec& x, TVec& r) { NormalPDF(x, 0, 1, r); }, INF),
       0},
      {"NormalPDF vector at -INF", vec([](const TVec& x, TVec& r) { NormalPDF(x, 0, 1, r); }, -INF),
       0},
      {"WeibullCDFInv vector at 1",
       vec([](const TVec& p, TVec& r) { WeibullCDFInv(p, 2, 3, r); }, 1), INF},
      {"WeibullCDFInv vector at 0",
       vec([](const TVec& p, TVec& r) { WeibullCDFInv(p, 2, 3, r); }, 0), 0},
      {"WeibullPDF vector at 0", vec([](const TVec& x, TVec& r) { WeibullPDF(x, 2, 3, r); }, 0), 0},
  };
  for (const Case& c : cases) ExpectSame(c.expected, c.actual, c.what);
  // The F quantile vector form at the ends of P.
  TVec nu1, nu2, res;
  nu1.SetIt(false, {2, INF});
  nu2.SetIt(false, {3, 3});
  FCDFInv(1, nu1, nu2, res);
  ExpectSame(INF, res[0], "FCDFInv vector at P = 1");
  FCDFInv(0, nu1, nu2, res);
  ExpectSame(0, res[0], "FCDFInv vector at P = 0");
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

// The continued fraction gives NaN where it breaks down (shapes of 1e300)
// and ends at its iteration cap instead of running on; the incomplete gamma
// function has Temme's expansion for large shapes and converges for every
// shape.
TEST(ProbEdgeCases, ExpansionsStopAtTheirCap) {
  EXPECT_TRUE(std::isnan(IncBeta(0.5L, 1e300L, 1e300L)));
  EXPECT_TRUE(std::isnan(BetaCDF(0.5, 1e300, 1e300)));
  // mpmath, 60 digits: gammainc(1e12, 0, 1e12, regularized=True)
  EXPECT_NEAR(0.50000013298076013382, static_cast<double>(IncGamma(1e12L, 1e12L)), 1e-17);
}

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

namespace orb {
namespace {

// Small shapes: the step clamp of the plain Newton inverses needed some 300
// of the 100 allowed steps at A = 1e-3, P = 0.5, and near P = 1 the gamma
// quantile came out orders of magnitude too large without a failure. All
// from mpmath (60 digits, the shapes' double values): the roots of
// gammainc(A, 0, x) = P and betainc(A, B, 0, x) = P in the logarithm.
TEST(ProbEdgeCases, InversesConvergeForSmallShapes) {
  struct Case {
    const char* what;
    double actual, expected;
  };
  const Case cases[] = {
      {"GammaCDFInv(0.5, 1e-3, 1)", GammaCDFInv(0.5, 1e-3, 1), 5.244206408277978420531e-302},
      {"BetaCDFInv(0.5, 1e-3, 0.5)", BetaCDFInv(0.5, 1e-3, 0.5), 3.726927839084616873822e-301},
      {"BetaCDFInv(0.3, 1e-3, 1e-3)", BetaCDFInv(0.3, 1e-3, 1e-3), 1.4142853421408586618e-222},
      {"BetaCDFInv(0.9, 1e-3, 2)", BetaCDFInv(0.9, 1e-3, 2), 6.4332726838041725336e-47},
      {"GammaCDFInv(0.9, 1e-3, 1)", GammaCDFInv(0.9, 1e-3, 1), 9.8216596440668820046e-47},
      {"GammaCDFInv(1 - 1e-12, 1e-3, 1)", GammaCDFInv(0.999999999999, 1e-3, 1),
       17.79574739604013585812},
      {"GammaCDFInv(1 - 1e-10, 1e-3, 1)", GammaCDFInv(0.9999999999, 1e-3, 1),
       13.454595433853492447},
      {"GammaCDFInv(1 - 1e-10, 0.05, 1)", GammaCDFInv(0.9999999999, 0.05, 1),
       17.298040924980757323},
      {"GammaCDFInv(1 - 1e-7, 1e-6, 1)", GammaCDFInv(0.9999999, 1e-6, 1), 1.500132554812061434178},
  };
  // The quantile's condition number is 1/A at most: 1e3 for A = 1e-3.
  for (const Case& c : cases) EXPECT_REL(c.actual, c.expected, 1e-13) << c.what;
  // At A = 1e-6 the central quantiles lie far below the smallest double.
  EXPECT_EQ(0, GammaCDFInv(0.5, 1e-6, 1));
  EXPECT_EQ(0, BetaCDFInv(0.25, 1e-6, 1e-6));
  EXPECT_EQ(1, BetaCDFInv(0.75, 1e-6, 1e-6));
  EXPECT_EQ(0.5, BetaCDFInv(0.5, 1e-6, 1e-6));
}

// The incomplete gamma function for large arguments by Temme's uniform
// expansion, where the series and the fraction ran into their cap (mpmath,
// 60 digits: gammainc(a, x, inf) and gammainc(a, 0, x), regularized).
TEST(ProbEdgeCases, IncompleteGammaForLargeArguments) {
  struct Case {
    long double a, x;
    bool upper;
    long double expected;
  };
  const Case cases[] = {
      {1000, 1100, true, 0.0010593232539299773489L},
      {250, 400, true, 3.1770076592385689056e-16L},
      {1e6, 1.005e6, true, 2.9874901401146348544e-7L},
      {1e6, 0.999e6, false, 0.15865521357430365246L},
      {1e12, 1.000001e12, true, 0.15865525393141672299L},
      {1e12, 1e12, true, 0.49999986701923986619L},
  };
  for (const Case& c : cases) {
    const long double v = c.upper ? IncGammaUpper(c.a, c.x) : IncGamma(c.a, c.x);
    EXPECT_NEAR(static_cast<double>(c.expected), static_cast<double>(v),
                1e-15 * static_cast<double>(c.expected))
        << (c.upper ? "Q(" : "P(") << static_cast<double>(c.a) << ", " << static_cast<double>(c.x)
        << ")";
  }
}

// Poisson quantiles at large means: IncGammaUpper gave NaN from about 1e11 on
// and the search walked past it (25 sigma off at 1e12, NaN at 1e16). The
// counts are the smallest k with Q(k + 1, Lambda) >= P in mpmath (60
// digits), checked at k and k - 1.
TEST(ProbEdgeCases, PoissonQuantilesAtLargeMeans) {
  EXPECT_EQ(999999475599, PoissonCDFInv(0.3, 1e12));
  EXPECT_EQ(1000001281552, PoissonCDFInv(0.9, 1e12));
  EXPECT_EQ(100000012815516, PoissonCDFInv(0.9, 1e14));
  // Beyond 2^53 the count is rounded up to a double: within a few units of
  // Lambda + 1.2815515655 sqrt(Lambda).
  const double big = PoissonCDFInv(0.9, 1e16);
  EXPECT_NEAR(1e16 + 1.2815515655446004e8, big, 8);
}

// Over 300 s at counts of 2^31 when scanned from 0. mpmath (30 digits, the
// lower tail summed from the count down): CDF(536864835) = 0.29998662948 and
// CDF(536864836) = 0.30001664125.
TEST(ProbEdgeCases, HypGeometricQuantilesAtLargeCounts) {
  EXPECT_EQ(536864836, HypGeometricCDFInv(0.3, 2147483647, 1073741823, 1073741823));
  // Against the definition (the smallest count whose cumulative probability
  // reaches P - EPS, at most min(N, K)) on small populations, with P on both
  // sides of 1/2 and just above the jumps. The oracle sums each tail in long
  // double from its own end: a running sum in double drifts by more than EPS
  // near 1, which made the linear scan give min(N, K) at P = 1.
  struct Law {
    std::int32_t m, k, n;
  };
  for (const Law& l : {Law{20, 5, 10}, Law{50, 40, 30}, Law{400, 17, 250}, Law{1000, 999, 3},
                       Law{1000, 500, 500}, Law{7, 7, 3}}) {
    const int top = std::min(l.n, l.k);
    std::vector<long double> lower(top + 1), upper(top + 1);  // CDF(i), 1 - CDF(i)
    long double cum = 0;
    for (int i = 0; i <= top; ++i) lower[i] = cum += HypGeometricPDF(i, l.m, l.k, l.n);
    cum = 0;
    for (int i = top; i >= 0; --i) {
      upper[i] = cum;
      cum += HypGeometricPDF(i, l.m, l.k, l.n);
    }
    std::vector<double> ps = {1e-300, 1e-10, 0.01, 0.3, 0.5, 0.77, 0.999, 1 - 1e-12, 1};
    for (long double c : lower)
      if (c < 0.4L) ps.push_back(static_cast<double>(c + 2 * EPS));
    for (double p : ps) {
      const long double t = static_cast<long double>(p) - EPS;
      const auto reached = [&](int i) { return t <= 0.5L ? lower[i] >= t : upper[i] <= 1 - t; };
      int expected = 0;
      if (t > 0)
        while (expected < top && !reached(expected)) ++expected;
      EXPECT_EQ(expected, HypGeometricCDFInv(p, l.m, l.k, l.n))
          << "P " << p << ", M " << l.m << ", K " << l.k << ", N " << l.n;
    }
  }
}

}  // namespace
}  // namespace orb
