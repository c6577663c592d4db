// Vector forms of the distributions: checks, sizing and the element rule.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <limits>
#include <string>
#include <utility>

#include "numeric/MathCore.h"
#include "numeric/Orbanum.h"
#include "numeric/Probabilities.h"
#include "support/NumericChecks.h"

namespace orb {
namespace {

void Fill(TVec& X, int N, double Lo, double Hi) {
  X.Size(N, false);
  for (int i = 0; i < N; ++i) X[i] = Lo + (Hi - Lo) * i / (N - 1);
}

// Res[i] = f(X[i]); special values exactly, others within RelTol.
void ExpectSameElements(const TVec& Res, const TVec& X, const std::function<double(double)>& f,
                        double RelTol = 0) {
  ASSERT_EQ(X.Length(), Res.Length());
  ASSERT_FALSE(Res.Complex());
  for (int i = 0; i < X.Length(); ++i) {
    const double e = f(X[i]);
    if (std::isnan(e))
      EXPECT_TRUE(std::isnan(Res[i])) << i;
    else if (RelTol == 0 || std::isinf(e) || e == 0)
      EXPECT_EQ(e, Res[i]) << "element " << i << " at " << X[i];
    else
      EXPECT_REL(Res[i], e, RelTol) << "element " << i << " at " << X[i];
  }
}

// Each element is the scalar routine's value, including the special ones
// (poles, outside the domain, NaN).
TEST(ProbVector, ElementsAreTheScalarValues) {
  TVec x, p, res;
  Fill(x, 41, -0.5, 1.5);
  x[3] = NaN;
  x[4] = 0;
  x[5] = 1;
  Fill(p, 41, -0.1, 1.1);
  p[7] = 0;
  p[8] = 1;
  p[9] = NaN;
  BetaPDF(x, 0.5, 2, res);
  ExpectSameElements(res, x, [](double v) { return BetaPDF(v, 0.5, 2); });
  GammaPDF(x, 0.5, 2, res);
  ExpectSameElements(res, x, [](double v) { return GammaPDF(v, 0.5, 2); });
  StudentCDF(x, 3.5, res);
  ExpectSameElements(res, x, [](double v) { return StudentCDF(v, 3.5); });
  // The normal law's vector kernels work in double precision: within a few
  // units of the last place of the scalar routines.
  NormalCDF(x, 0.25, 2, res);
  ExpectSameElements(
      res, x, [](double v) { return NormalCDF(v, 0.25, 2); }, 1e-15);
  NormalCDFInv(p, 0.25, 2, res);
  ExpectSameElements(
      res, p, [](double v) { return NormalCDFInv(v, 0.25, 2); }, 1e-15);
  // Invalid parameters fall back to the scalar rules.
  NormalCDF(x, 0, -1, res);
  ExpectSameElements(res, x, [](double v) { return NormalCDF(v, 0, -1); });
  NormalCDFInv(p, NaN, 1, res);
  ExpectSameElements(res, p, [](double v) { return NormalCDFInv(v, NaN, 1); });
  HypGeometricCDFInv(p, 20, 5, 10, res);
  ExpectSameElements(res, p, [](double v) { return HypGeometricCDFInv(v, 20, 5, 10); });
}

TEST(ProbVector, ComplexInputRaisesAndLeavesResultUntouched) {
  TVec c, res;
  c.Size(4, true);
  Fill(res, 3, 1, 3);
  const auto raises = [&](const std::function<void()>& f, const std::string& message) {
    try {
      f();
      ADD_FAILURE() << "expected " << message;
    } catch (const Exception& e) {
      EXPECT_EQ(message, e.what());
    }
    EXPECT_EQ(3, res.Length());
    EXPECT_EQ(2, res[1]);
  };
  raises([&] { GammaPDF(c, 2, 1, res); }, " X.Complex = true ");
  raises([&] { BetaPDF(c, 2, 1, res); }, " X.Complex = true ");
  raises([&] { StudentCDF(c, 2, res); }, " X.Complex = true ");
  raises([&] { NormalCDF(c, 0, 1, res); }, " X.Complex = true ");
  raises([&] { NormalCDFInv(c, 0, 1, res); }, " P.Complex = true ");
  raises([&] { HypGeometricCDFInv(c, 20, 5, 10, res); }, " P.Complex = true ");
  TVec r;
  Fill(r, 4, 1, 4);
  raises([&] { FCDFInv(0.5, c, r, res); }, " Nu1.Complex = true ");
  raises([&] { FCDFInv(0.5, r, c, res); }, " Nu2.Complex = true ");
  TVec shorter;
  Fill(shorter, 3, 1, 3);
  raises([&] { FCDFInv(0.5, r, shorter, res); }, "Nu1.Length <> Nu2.Length");
}

// The result is sized before it is written: an empty result receives all of
// a long input, and the input itself may serve as the result.
TEST(ProbVector, ResultIsSizedFirstAndMayBeTheInput) {
  TVec x, res;
  Fill(x, 3001, 0, 1);
  BetaPDF(x, 2, 3, res);
  ASSERT_EQ(3001, res.Length());
  EXPECT_EQ(BetaPDF(x[3000], 2, 3), res[3000]);
  EXPECT_EQ(BetaPDF(x[1500], 2, 3), res[1500]);
  const double last = NormalCDF(x[3000], 0, 1);
  NormalCDF(x, 0, 1, x);
  EXPECT_EQ(last, x[3000]);
}

// The binomial fit's calls: Nu1 = 2x, Nu2 = 2(N - x + 1) and Nu1 = 2x + 2,
// Nu2 = 2(N - x); x = 0 and x = N reach zero degrees of freedom.
TEST(ProbVector, FCDFInvPerElementWithZeroDegreesOfFreedom) {
  TVec nu1, nu2, res;
  nu1.SetIt(false, {0, 2, 6, 2.5, 4, -1});
  nu2.SetIt(false, {8, 6, 0, 7.5, NaN, 3});
  FCDFInv(0.025, nu1, nu2, res);
  ASSERT_EQ(6, res.Length());
  EXPECT_EQ(0, res[0]);
  EXPECT_EQ(FCDFInv(0.025, 2, 6), res[1]);
  EXPECT_EQ(INF, res[2]);
  // Boost.Math quantile(fisher_f(2.5, 7.5), 0.025) in long double
  EXPECT_NEAR(0.046346257631179631, res[3], 1e-13 * 0.0464);
  EXPECT_TRUE(std::isnan(res[4]));
  EXPECT_TRUE(std::isnan(res[5]));
  FCDFInv(1, nu1, nu2, res);
  EXPECT_EQ(INF, res[1]);
  FCDFInv(1.5, nu1, nu2, res);
  EXPECT_EQ(0, res[1]);
  // In place on Nu1.
  FCDFInv(0.975, nu1, nu2, nu1);
  EXPECT_EQ(FCDFInv(0.975, 2, 6), nu1[1]);
}

// Distance in units of the last place between two finite doubles of the
// same sign (or zeros).
std::int64_t UlpDistance(double A, double B) {
  const auto key = [](double v) {
    const std::int64_t i = std::bit_cast<std::int64_t>(v);
    return i < 0 ? std::numeric_limits<std::int64_t>::min() - i : i;
  };
  return std::llabs(key(A) - key(B));
}

// The vector NormalCDF within one unit of the last place of the scalar
// routine everywhere: densely over the table's range and beyond it, for the
// standard law and a shifted, scaled one (the standardisation in extended
// precision).
TEST(ProbVector, NormalCDFKernelWithinOneUlpOfTheScalarRoutine) {
  TVec x, res;
  Fill(x, 400001, -38, 38);
  for (auto [mu, sigma] : {std::pair{0.0, 1.0}, std::pair{0.3, 1.7}, std::pair{-1e3, 20.0}}) {
    TVec xs;
    xs.Copy(x);
    xs.Scale(sigma).Offset(mu);
    NormalCDF(xs, mu, sigma, res);
    std::int64_t worst = 0;
    double at = 0;
    for (int i = 0; i < xs.Length(); ++i) {
      const std::int64_t d = UlpDistance(res[i], NormalCDF(xs[i], mu, sigma));
      if (d > worst) worst = d, at = xs[i];
    }
    EXPECT_LE(worst, 1) << "Mu " << mu << ", Sigma " << sigma << ": worst at " << at;
  }
  // At the centre exactly one half, as the scalar routine gives.
  TVec zero;
  zero.SetIt(false, {0, -0.0});
  NormalCDF(zero, 0, 1, res);
  EXPECT_EQ(0.5, res[0]);
  EXPECT_EQ(0.5, res[1]);
}

// The kernels over their whole range, tails and special values included,
// against the extended-precision scalar routines.
TEST(ProbVector, NormalKernelsAgreeWithTheScalarRoutines) {
  TVec x, p, res;
  Fill(x, 20001, -38, 38);
  NormalCDF(x, 0, 1, res);
  ExpectSameElements(
      res, x, [](double v) { return NormalCDF(v); }, 2e-15);
  p.Size(4000, false);
  for (int i = 0; i < 1000; ++i) {
    p[i] = std::pow(10.0, -0.3 * i);               // down to 1e-300
    p[1000 + i] = 1 - std::pow(10.0, -0.016 * i);  // up to 1 - 1e-16
    p[2000 + i] = (i + 0.5) / 1000;
    p[3000 + i] = 0.5 + (i - 500) * 1e-12;
  }
  p[0] = 0;
  p[1] = -INF;
  p[2] = NaN;
  NormalCDFInv(p, 0, 1, res);
  ExpectSameElements(
      res, p, [](double v) { return NormalCDFInv(v); }, 2e-15);
}

// Block by block through the vector operations: every block of a long input
// holds the closed form's values, also in place, and P = 1 gives INF in
// WeibullCDFInv (no domain checks).
TEST(ProbVector, NormalAndWeibullByVectorOperations) {
  TVec x, p, res;
  Fill(x, 2500, 0.01, 6);
  Fill(p, 2500, 0, 1);
  const double mu = 1.5, sigma = 0.75, a = 0.8, b = 1.7;
  const auto normal = [&](double v) {
    const double z = (v - mu) / sigma;
    return std::exp(-z * z / 2) / (sigma * SQRT2PI);
  };
  const auto weibull = [&](double v) {
    return a * b * std::pow(v, b - 1) * std::exp(-a * std::pow(v, b));
  };
  NormalPDF(x, mu, sigma, res);
  ExpectSameElements(res, x, normal, 1e-14);
  WeibullPDF(x, a, b, res);
  ExpectSameElements(res, x, weibull, 1e-13);
  WeibullCDFInv(p, a, b, res);
  ExpectSameElements(
      res, p, [&](double v) { return v == 1 ? INF : std::pow(-std::log(1 - v) / a, 1 / b); },
      1e-13);
  EXPECT_EQ(INF, res[2499]);
  EXPECT_EQ(0, res[0]);
  TVec y;
  y.Copy(x);
  WeibullPDF(y, a, b, y);
  ExpectSameElements(y, x, weibull, 1e-13);
  y.Copy(x);
  NormalPDF(y, mu, sigma, y);
  ExpectSameElements(y, x, normal, 1e-14);
}

}  // namespace
}  // namespace orb
