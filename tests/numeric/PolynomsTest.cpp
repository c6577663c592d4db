// Horner evaluation and least-squares polynomial fits. Evaluation references
// are exact small-integer arithmetic. Fit references are what
// numpy.polyfit(x, y, deg, w=sqrt(W)) computes; numpy is not installed here,
// so they are the exact solutions of the normal equations V'WV b = V'Wy in
// rational arithmetic (Python 3 fractions, on the exact binary values of the
// doubles below), rounded once to double.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "numeric/Polynoms.h"
#include "support/ErrorMessage.h"
#include "tests/numeric/VecBuild.h"

namespace orb {
namespace {

using namespace orb::testing;

// ---------------------------------------------------------------- PolyEval

TEST(PolyEval, RealCases) {
  struct Case {
    std::vector<double> b, x, res;
  };
  const Case cases[] = {
      {{2, 1}, {0, 1, 2}, {1, 3, 5}},
      {{7}, {0, -3, 1e300}, {7, 7, 7}},
      {{3, 0, -2, 0.5}, {-1, 0.5, 2}, {-0.5, -0.125, 20.5}},
      {{}, {1, 2, 3}, {0, 0, 0}},  // no coefficients: zeros
      {{1, 2}, {}, {}},
  };
  for (const Case& c : cases) {
    R b(c.b), x(c.x), res;
    PolyEval(x, b, res);
    EXPECT_FALSE(res.Complex());
    EXPECT_EQ(Doubles(res), c.res) << c.b.size();
  }
}

TEST(PolyEval, ComplexCoefficientsAndArguments) {
  // i·x + 0 at x = 2: a real x scales the complex partial result.
  C b{0, 1, 0, 0};
  R x{2};
  TVec res;
  PolyEval(x, b, res);
  ASSERT_TRUE(res.Complex());
  EXPECT_EQ(Doubles(res), (std::vector<double>{0, 2}));
  // x^2 + 1 at x = i and x = 1 + i: 0 and 1 + 2i.
  R b2{1, 0, 1};
  C z{0, 1, 1, 1};
  PolyEval(z, b2, res);
  EXPECT_EQ(Doubles(res), (std::vector<double>{0, 0, 1, 2}));
}

TEST(PolyEval, BlocksAndAliasing) {
  // 2500 points cross three block boundaries; x - x^2/2 at x = k/4 is exact.
  std::vector<double> xs(2500), want(2500);
  for (int k = 0; k < 2500; ++k) {
    xs[k] = (k - 1250) / 4.0;
    want[k] = xs[k] - xs[k] * xs[k] / 2;
  }
  R x(xs), b{-0.5, 1, 0};
  TVec res;
  PolyEval(x, b, res);
  EXPECT_EQ(Doubles(res), want);
  PolyEval(x, b, x);  // Res = X
  EXPECT_EQ(Doubles(x), want);
  R c{1, 1};
  PolyEval(R{3}, c, c);  // Res = B
  EXPECT_EQ(Doubles(c), (std::vector<double>{4}));
}

// ---------------------------------------------------------------- PolyFit

const std::vector<double> kX = {0, 0.5, 1.3, 2, 2.7, 3.1, 4, 5.5};
const std::vector<double> kY = {1.2, 0.9, 2.2, 3.9, 6.1, 7.8, 12.5, 24.1};
const std::vector<double> kW = {1, 2, 0.5, 3, 1, 1, 4, 0.25};

TEST(PolyFit, AgainstExactLeastSquares) {
  struct Case {
    std::vector<double> x, y, w;  // w empty: no weights
    int degree;
    std::vector<double> b;
  };
  const Case cases[] = {
      {kX, kY, {}, 2, {0.8288187644304826, -0.40954908439929505, 1.157412384690561}},
      {kX, kY, {}, 1, {4.00888723324996, -2.23371826938428}},
      {kX,
       kY,
       kW,
       3,
       {0.033508221744116856, 0.5296955598403168, 0.2576649453450131, 0.8922738090340752}},
      {kX, kY, kW, 0, {6.723529411764706}},  // the weighted mean
      // Zero weights drop their points: the same as fitting the other six.
      {kX,
       kY,
       {1, 0, 1, 1, 0, 1, 1, 1},
       2,
       {0.8374909230194765, -0.48624814287486257, 1.3139631933102562}},
      // As many coefficients as points: the interpolating cubic.
      {{-1.5, -0.25, 0.75, 2},
       {3.25, -1, 0.5, 8},
       {},
       3,
       {-0.050793650793650794, 2.126984126984127, 0.4587301587301587, -1.019047619047619}},
      // Degree 1 through (0, 1), (1, 3), (2, 5).
      {{0, 1, 2}, {1, 3, 5}, {}, 1, {2, 1}},
  };
  for (const Case& c : cases) {
    R x(c.x), y(c.y), w(c.w), b;
    PolyFit(x, y, c.degree, b, c.w.empty() ? nullptr : &w);
    ASSERT_EQ(b.Length(), c.degree + 1);
    for (int k = 0; k <= c.degree; ++k)
      EXPECT_NEAR(b[k], c.b[std::size_t(k)], 1e-13 * (1 + std::fabs(c.b[std::size_t(k)])))
          << "degree " << c.degree << " k " << k;
  }
}

TEST(PolyFit, ScaleOfWeightsDoesNotMatter) {
  R x{0, 1, 2}, y{1, 3.5, 5}, b0, b1, b5;
  PolyFit(x, y, 1, b0);
  PolyFit(x, y, 1, b1, &static_cast<const TVec&>(R{1, 1, 1}));
  PolyFit(x, y, 1, b5, &static_cast<const TVec&>(R{5, 5, 5}));
  for (int k = 0; k < 2; ++k) {
    EXPECT_NEAR(b1[k], b0[k], 1e-15);
    EXPECT_NEAR(b5[k], b0[k], 1e-15);
  }
}

TEST(PolyFit, ExactQuinticOnAWideRange) {
  // y = 1 + x + ... + x^5 at x = 0..20 (the NIST StRD Wampler1 data, whose
  // certified coefficients are all 1): columns from 1 to 3.2e6 in scale.
  std::vector<double> xs, ys;
  for (int i = 0; i <= 20; ++i) {
    const double t = i;
    xs.push_back(t);
    ys.push_back(1 + t + t * t + t * t * t + t * t * t * t + t * t * t * t * t);
  }
  R x(xs), y(ys), b;
  PolyFit(x, y, 5, b);
  for (int k = 0; k <= 5; ++k) EXPECT_NEAR(b[k], 1.0, 1e-9) << k;
}

TEST(PolyFit, ArgumentErrorsLeaveBUntouched) {
  R x{0, 1, 2}, y{1, 3, 5}, y4{1, 2, 3, 4}, b{9};
  C yc{1, 0, 2, 0, 3, 0};
  struct Case {
    std::function<void()> call;
    const char* message;
  };
  const R w2{1, 1}, wneg{1, -1, 1}, wnan{1, NaN, 1}, winf{1, INF, 1}, wzero{0, 0, 0};
  const C wc{1, 0, 1, 0, 1, 0};
  const Case cases[] = {
      {[&] { PolyFit(x, y4, 1, b); }, "PolyFit : XValues.Length <> YValues.Length"},
      {[&] { PolyFit(x, yc, 1, b); }, "PolyFit : XValues.Complex or YValues.Complex"},
      {[&] { PolyFit(yc, x, 1, b); }, "PolyFit : XValues.Complex or YValues.Complex"},
      {[&] { PolyFit(x, y, 1, b, &w2); }, "PolyFit : Weights.Length <> YValues.Length"},
      {[&] { PolyFit(x, y, -1, b); }, "PolyFit : Degree < 0"},
      {[&] { PolyFit(x, y, 1, b, &wneg); },
       "PolyFit : Weights must be real, finite and not negative"},
      {[&] { PolyFit(x, y, 1, b, &wnan); },
       "PolyFit : Weights must be real, finite and not negative"},
      {[&] { PolyFit(x, y, 1, b, &winf); },
       "PolyFit : Weights must be real, finite and not negative"},
      {[&] { PolyFit(x, y, 1, b, &wc); },
       "PolyFit : Weights must be real, finite and not negative"},
      {[&] { PolyFit(x, y, 1, b, &wzero); }, "PolyFit : Sum(Weights) = 0"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ErrorMessage(c.call), c.message);
    EXPECT_EQ(Doubles(b), (std::vector<double>{9}));
  }
}

TEST(PolyFit, RankDeficientSystemsRaise) {
  const std::string msg =
      "PolyFit : Rank deficient system (fewer than Degree + 1 distinct X with weight)";
  R b{9};
  // Fewer points than coefficients; two distinct x for a parabola (also
  // when the x differ by rounding only); weights that leave one point.
  R x2{1, 2}, y2{1, 2};
  EXPECT_EQ(ErrorMessage([&] { PolyFit(x2, y2, 2, b); }), msg);
  R x3{1, 1, 2, 2}, y3{1, 1.5, 2, 2.5};
  EXPECT_EQ(ErrorMessage([&] { PolyFit(x3, y3, 2, b); }), msg);
  R x4{0.1, 0.1 + 1e-17, 0.3}, y4{1, 2, 3};
  EXPECT_EQ(ErrorMessage([&] { PolyFit(x4, y4, 2, b); }), msg);
  R x5{0, 1, 2}, y5{1, 2, 3}, w5{0, 1, 0};
  EXPECT_EQ(ErrorMessage([&] { PolyFit(x5, y5, 1, b, &w5); }), msg);
  R e;
  EXPECT_EQ(ErrorMessage([&] { PolyFit(e, e, 0, b); }), msg);
  // Degrees whose coefficient count (Degree + 1) overflows an int or would
  // need a Vandermonde matrix far beyond the points: refused from the count.
  for (const int degree : {std::numeric_limits<int>::max(), 1 << 30})
    EXPECT_EQ(ErrorMessage([&] { PolyFit(x2, y2, degree, b); }), msg) << degree;
  EXPECT_EQ(Doubles(b), (std::vector<double>{9}));
  // A full-rank fit into B = X itself.
  R x{0, 1, 2}, y{1, 3, 5};
  PolyFit(x, y, 1, x);
  EXPECT_NEAR(x[0], 2, 1e-15);
  EXPECT_NEAR(x[1], 1, 1e-15);
}

TEST(PolyFit, FitAndEvalRoundTrip) {
  R x(kX), y(kY), b, res;
  PolyFit(x, y, 7, b);  // interpolation through all eight points
  PolyEval(x, b, res);
  for (int i = 0; i < 8; ++i) EXPECT_NEAR(res[i], kY[std::size_t(i)], 1e-9) << i;
}

}  // namespace
}  // namespace orb
