// Vector forms of the distributions: checks, sizing and the element rule.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <iterator>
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

// The vector quantile within one unit of the last place of the true value
// where its lanes work (1e-4 <= min(P, 1 - P)), both sides of the switch
// between the central and the tail step at 0.15 and at 1e-4 included, and
// the same in place across blocks, where far tails, 0, 1 and NaN take the
// scalar rules. References: mpmath 1.3, sqrt(2) erfinv(2 P - 1) at 50 digits
// from the double P.
TEST(ProbVector, NormalCDFInvKernelWithinOneUlpOfTheQuantile) {
  const std::pair<double, long double> cases[] = {
      {0.5, 0.0L},
      {0.5000000001, 2.506628482030353902220789e-10L},
      {0.499, -0.002506630899571766231698791L},
      {0.45, -0.1256613468550740061604284L},
      {0.3, -0.5244005127080408159694544L},
      {0.25, -0.674489750196081743202227L},
      {0.2500000000000001, -0.6744897501960813938300202L},
      {0.2, -0.8416212335729141655224906L},
      {0.19579098720390029, -0.8567519710034249788586086L},
      {0.17129909927603468, -0.9490440699156032888408777L},
      {0.15, -1.036433389493789603521549L},
      {0x1.3333333333332p-3, -1.036433389493789722563071L},  // below 0.15
      {0.1, -1.281551565544600435334517L},
      {0.0625, -1.534120544352546311708399L},
      {0.01, -2.326347874040841093075096L},
      {0.001, -3.090232306167813535358005L},
      {0.0001, -3.719016485455680552287564L},
      {0x1.a36e2eb1c432cp-14, -3.719016485455680586524262L},  // below 1e-4
      {0.6, 0.2533471031357997413246887L},
      {0.75, 0.674489750196081743202227L},
      {0.824481780587971, 0.9325808224901196972109973L},
      {0.85, 1.036433389493789484480026L},
      {0.8500000000000001, 1.036433389493789960646116L},
      {0.9, 1.281551565544600593487448L},
      {0.975, 1.959963984540053855604431L},
      {0.999, 3.090232306167813277758202L},
      {0.9998, 3.540083799206174181042764L},
  };
  const int n = static_cast<int>(std::size(cases));
  TVec p, res;
  p.Size(n, false);
  for (int i = 0; i < n; ++i) p[i] = cases[i].first;
  NormalCDFInv(p, 0, 1, res);
  for (int i = 0; i < n; ++i) {
    const long double ref = cases[i].second;
    const double unit = ref == 0 ? 0
                                 : std::nextafter(std::fabs(static_cast<double>(ref)), INF) -
                                       std::fabs(static_cast<double>(ref));
    EXPECT_LE(std::fabs(res[i] - ref), unit) << "P " << p[i];
  }
  // In place over several blocks, with the far tails and special values
  // among the lanes' elements: the same as into a separate result.
  TVec big, copy;
  big.Size(5000, false);
  for (int i = 0; i < big.Length(); ++i) big[i] = (i + 0.5) / big.Length();
  big[3] = 1e-300;
  big[511] = 0;
  big[512] = 1 - 1e-12;
  big[1023] = NaN;
  big[1024] = 1;
  big[4999] = -0.5;
  NormalCDFInv(big, 0.25, 2, copy);
  NormalCDFInv(big, 0.25, 2, big);
  for (int i = 0; i < big.Length(); ++i) {
    if (std::isnan(copy[i]))
      EXPECT_TRUE(std::isnan(big[i])) << i;
    else
      EXPECT_EQ(copy[i], big[i]) << i;
  }
  EXPECT_EQ(-INF, big[511]);
  EXPECT_EQ(INF, big[1024]);
  EXPECT_TRUE(std::isnan(big[4999]));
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
