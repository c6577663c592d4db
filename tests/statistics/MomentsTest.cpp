// Distribution moments against closed forms worked out by hand (Python's
// math module for the transcendental ones: sqrt, pi, gamma).
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "statistics/Statistics.h"

namespace orb {
namespace {

// One row of the table: a label for failure messages, a call that runs one MV routine with its
// parameters already bound, and the mean and variance that routine must write.
struct MomentCase {
  std::string name;
  // Wrapping each routine in a lambda lets routines with one, two or three parameters share the
  // single loop below; the lambda writes its results through the two references.
  std::function<void(double&, double&)> call;
  double mean, variance;  // NaN where the moment must be NaN
};

// Checks one moment by the kind of value expected. NaN compares unequal even to itself, so it is
// tested with isnan. Infinity must match exactly, because EXPECT_NEAR would form INF - INF, which
// is NaN and fails. Finite values get a tolerance scaled to their size.
void ExpectMoment(double actual, double expected, const std::string& what) {
  if (std::isnan(expected)) {
    EXPECT_TRUE(std::isnan(actual)) << what << " = " << actual;
  } else if (std::isinf(expected)) {
    EXPECT_EQ(actual, expected) << what;
  } else {
    // The tolerance is 4e-16 times |expected| when that exceeds 1, and an absolute 4e-16
    // otherwise: for UniformD(100000)'s variance 833333333.25 it is about 3.3e-7, while for
    // Beta(2,3)'s 0.04 it stays 4e-16.
    EXPECT_NEAR(actual, expected, 4e-16 * std::fmax(1.0, std::fabs(expected))) << what;
  }
}

TEST(Moments, TableOfCases) {
  const double nan = NaN;
  // Rows whose parameters are out of range expect NaN for both moments; a row with a finite mean
  // and NaN variance has a mean that exists and a variance that does not. Worked check, F(5,10):
  // the mean is 10/8 = 1.25 and the variance is 2·100·13/(5·64·6) = 1.3541666….
  // HypGeometric(1000,500,500): the mean is 500·500/1000 = 250, and the variance is
  // 500⁴/(1000²·999) = 62.5625….
  const std::vector<MomentCase> cases = {
      {"Beta(2,3)", [](double& m, double& v) { MVBeta(2, 3, m, v); }, 0.4, 0.04},
      {"Beta(0,3)", [](double& m, double& v) { MVBeta(0, 3, m, v); }, nan, nan},
      {"Binom(10,0.3)", [](double& m, double& v) { MVBinom(10, 0.3, m, v); }, 3, 2.1},
      {"Binom(0,0.3)", [](double& m, double& v) { MVBinom(0, 0.3, m, v); }, 0, 0},
      {"Binom(10,NaN)", [](double& m, double& v) { MVBinom(10, NaN, m, v); }, nan, nan},
      {"Binom(10,1.5)", [](double& m, double& v) { MVBinom(10, 1.5, m, v); }, nan, nan},
      {"Binom(-1,0.5)", [](double& m, double& v) { MVBinom(-1, 0.5, m, v); }, nan, nan},
      {"Cauchy(0,1)", [](double& m, double& v) { MVCauchy(0, 1, m, v); }, nan, nan},
      {"ChiSquare(4)", [](double& m, double& v) { MVChiSquare(4, m, v); }, 4, 8},
      {"ChiSquare(0)", [](double& m, double& v) { MVChiSquare(0, m, v); }, nan, nan},
      {"Exponent(2)", [](double& m, double& v) { MVExponent(2, m, v); }, 2, 4},
      {"Exponent(0)", [](double& m, double& v) { MVExponent(0, m, v); }, nan, nan},
      {"F(5,4)", [](double& m, double& v) { MVF(5, 4, m, v); }, 2, nan},
      {"F(5,2)", [](double& m, double& v) { MVF(5, 2, m, v); }, nan, nan},
      {"F(0,10)", [](double& m, double& v) { MVF(0, 10, m, v); }, nan, nan},
      {"F(5,10)", [](double& m, double& v) { MVF(5, 10, m, v); }, 1.25, 1.3541666666666667},
      // Nu1 + Nu2 would overflow int32; formed in double it does not.
      {"F(2^31-1,2^31-1)", [](double& m, double& v) { MVF(2147483647, 2147483647, m, v); },
       2147483647.0 / 2147483645.0,
       2 * std::pow(2147483647.0 / 2147483645.0, 2) * (2 * 2147483647.0 - 2) /
           (2147483647.0 * 2147483643.0)},
      {"Gamma(2,3)", [](double& m, double& v) { MVGamma(2, 3, m, v); }, 6, 18},
      {"Gamma(2,-1)", [](double& m, double& v) { MVGamma(2, -1, m, v); }, nan, nan},
      {"Geometric(0.25)", [](double& m, double& v) { MVGeometric(0.25, m, v); }, 3, 12},
      {"Geometric(1)", [](double& m, double& v) { MVGeometric(1, m, v); }, 0, 0},
      {"Geometric(0)", [](double& m, double& v) { MVGeometric(0, m, v); }, nan, nan},
      {"HypGeometric(1000,500,500)",
       [](double& m, double& v) { MVHypGeometric(1000, 500, 500, m, v); }, 250, 62.56256256256256},
      {"HypGeometric(10,3,11)", [](double& m, double& v) { MVHypGeometric(10, 3, 11, m, v); }, nan,
       nan},
      {"HypGeometric(10,11,3)", [](double& m, double& v) { MVHypGeometric(10, 11, 3, m, v); }, nan,
       nan},
      // K·N·(M-K)·(M-N) overflows int32 here.
      {"HypGeometric(100000,50000,50000)",
       [](double& m, double& v) { MVHypGeometric(100000, 50000, 50000, m, v); }, 25000,
       50000.0 * 50000 * 50000 * 50000 / (1e10 * 99999)},
      // One member: no spread (the formula would give 0/0).
      {"HypGeometric(1,1,1)", [](double& m, double& v) { MVHypGeometric(1, 1, 1, m, v); }, 1, 0},
      {"HypGeometric(0,0,0)", [](double& m, double& v) { MVHypGeometric(0, 0, 0, m, v); }, 0, 0},
      {"Maxwell(1)", [](double& m, double& v) { MVMaxwell(1, m, v); }, 1.5957691216057308,
       0.45352091052967447},
      {"Maxwell(4)", [](double& m, double& v) { MVMaxwell(4, m, v); }, 1.5957691216057308 / 2,
       0.45352091052967447 / 4},
      {"NegBinom(3,0.4)", [](double& m, double& v) { MVNegBinom(3, 0.4, m, v); }, 4.5, 11.25},
      {"NegBinom(3,0)", [](double& m, double& v) { MVNegBinom(3, 0, m, v); }, INF, INF},
      {"NegBinom(0,0.5)", [](double& m, double& v) { MVNegBinom(0, 0.5, m, v); }, nan, nan},
      {"Normal(1,2)", [](double& m, double& v) { MVNormal(1, 2, m, v); }, 1, 4},
      {"Normal(1,0)", [](double& m, double& v) { MVNormal(1, 0, m, v); }, nan, nan},
      {"Pareto(3,2)", [](double& m, double& v) { MVPareto(3, 2, m, v); }, 3, 3},
      {"Pareto(2,1)", [](double& m, double& v) { MVPareto(2, 1, m, v); }, 2, nan},
      {"Pareto(1.5,1)", [](double& m, double& v) { MVPareto(1.5, 1, m, v); }, 3, nan},
      {"Pareto(1,1)", [](double& m, double& v) { MVPareto(1, 1, m, v); }, nan, nan},
      {"Pareto(0.5,1)", [](double& m, double& v) { MVPareto(0.5, 1, m, v); }, nan, nan},
      {"Pareto(3,0)", [](double& m, double& v) { MVPareto(3, 0, m, v); }, nan, nan},
      {"Poisson(3.5)", [](double& m, double& v) { MVPoisson(3.5, m, v); }, 3.5, 3.5},
      {"Poisson(0)", [](double& m, double& v) { MVPoisson(0, m, v); }, nan, nan},
      {"Rayleigh(2)", [](double& m, double& v) { MVRayleigh(2, m, v); }, 2.5066282746310002,
       1.7168146928204138},
      {"Student(1)", [](double& m, double& v) { MVStudent(1, m, v); }, nan, nan},
      {"Student(2)", [](double& m, double& v) { MVStudent(2, m, v); }, 0, nan},
      {"Student(3)", [](double& m, double& v) { MVStudent(3, m, v); }, 0, 3},
      {"Student(0)", [](double& m, double& v) { MVStudent(0, m, v); }, nan, nan},
      {"Uniform(2,5)", [](double& m, double& v) { MVUniform(2, 5, m, v); }, 3.5, 0.75},
      {"Uniform(2,2)", [](double& m, double& v) { MVUniform(2, 2, m, v); }, nan, nan},
      {"UniformD(100000)", [](double& m, double& v) { MVUniformD(100000, m, v); }, 50000.5,
       833333333.25},
      {"UniformD(0)", [](double& m, double& v) { MVUniformD(0, m, v); }, nan, nan},
      {"Weibull(1,1)", [](double& m, double& v) { MVWeibull(1, 1, m, v); }, 1, 1},
      {"Weibull(2,2)", [](double& m, double& v) { MVWeibull(2, 2, m, v); }, 0.6266570686577501,
       0.10730091830127586},
      {"Weibull(2,0.5)", [](double& m, double& v) { MVWeibull(2, 0.5, m, v); }, 0.5, 1.25},
      {"Weibull(NaN,1)", [](double& m, double& v) { MVWeibull(NaN, 1, m, v); }, nan, nan},
  };
  for (const MomentCase& c : cases) {
    // The -123 sentinel is neither NaN nor any expected value, so a routine that returns without
    // writing an output fails the check instead of passing on a leftover value.
    double m = -123, v = -123;
    c.call(m, v);
    // The row name plus "mean" or "variance" tells which case and which output failed, since every
    // row shares this one loop.
    ExpectMoment(m, c.mean, c.name + " mean");
    ExpectMoment(v, c.variance, c.name + " variance");
  }
}

// A chi-square with ν degrees of freedom is a gamma with shape ν/2 and scale 2. For example, ν = 7
// gives shape 3.5, so the mean is 3.5·2 = 7 and the variance is 3.5·4 = 14.
TEST(Moments, ChiSquareIsGammaOfHalfDegreesAndScaleTwo) {
  // The list covers odd and even ν, the smallest ν of 1, and a large ν of 1000.
  for (const int nu : {1, 2, 7, 1000}) {
    double m1, v1, m2, v2;
    MVChiSquare(nu, m1, v1);
    // Dividing by 2.0 keeps the half for odd ν: for ν = 7 the shape is 3.5, where 7/2 in int
    // arithmetic would give 3.
    MVGamma(nu / 2.0, 2, m2, v2);
    // The check uses exact equality, so both routines must yield identical doubles, not merely
    // close ones.
    EXPECT_EQ(m1, m2);
    EXPECT_EQ(v1, v2);
  }
}

}  // namespace
}  // namespace orb
