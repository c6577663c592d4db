// Horner evaluation and least-squares polynomial fits. Evaluation references
// are exact small-integer arithmetic.
#include <gtest/gtest.h>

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

}  // namespace
}  // namespace orb
