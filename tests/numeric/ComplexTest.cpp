#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "numeric/MathCore.h"

namespace orb {
namespace {

void ExpectCplxEq(const TCplx& z, double re, double im) {
  EXPECT_EQ(z.re, re);
  EXPECT_EQ(z.im, im);
}

TEST(ComplexArithmetic, PartWiseOperations) {
  ExpectCplxEq(Cplx(1.5, -2), 1.5, -2);
  ExpectCplxEq(CAdd(Cplx(1, 2), Cplx(3, -5)), 4, -3);
  ExpectCplxEq(CSub(Cplx(1, 2), Cplx(3, -5)), -2, 7);
  ExpectCplxEq(Conj(Cplx(1, 2)), 1, -2);
  ExpectCplxEq(Sign(Cplx(1, -2)), -1, 2);
  ExpectCplxEq(CDivReal(Cplx(3, -6), 3), 1, -2);
  EXPECT_TRUE(CEqual(Cplx(0, 0), Cplx(-0.0, 0)));
  EXPECT_FALSE(CEqual(Cplx(1, 2), Cplx(1, 2.0000000000000004)));
  EXPECT_FALSE(CEqual(CNAN, CNAN));
  ExpectCplxEq(C_ZERO, 0, 0);
  ExpectCplxEq(C_ONE, 1, 0);
}

// References: mpmath 1.3.0 mpc arithmetic at 300 bits on the double inputs.
TEST(ComplexArithmetic, ProductsAndQuotients) {
  const TCplx p = CMul(Cplx(0.1, 0.7), Cplx(0.3, -0.9));
  EXPECT_DOUBLE_EQ(p.re, 0.66);
  EXPECT_DOUBLE_EQ(p.im, 0.11999999999999997);
  const TCplx q = CDiv(Cplx(1, 2), Cplx(3, 4));
  EXPECT_DOUBLE_EQ(q.re, 0.44);
  EXPECT_DOUBLE_EQ(q.im, 0.08);
  ExpectCplxEq(CMul(Cplx(0, 1), Cplx(0, 1)), -1, 0);
  ExpectCplxEq(CDiv(Cplx(-1, 0), Cplx(0, 1)), 0, 1);
}

// (1 + d)(1 - d) - 1 = -d^2 with d = 2^-30: a double product rounds the
// first term to 1 and loses the real part entirely.
TEST(ComplexArithmetic, ProductIsFormedInExtendedPrecision) {
  const double d = std::ldexp(1.0, -30);
  ExpectCplxEq(CMul(Cplx(1 + d, 1), Cplx(1 - d, 1)), -std::ldexp(1.0, -60), 2);
}

// The squared magnitude of the divisor would overflow or underflow in
// double; extended precision carries it.
TEST(ComplexArithmetic, QuotientSurvivesExtremeDivisors) {
  ExpectCplxEq(CDiv(Cplx(1e300, 1e300), Cplx(1e300, 1e300)), 1, 0);
  const TCplx tiny = CDiv(Cplx(1, 0), Cplx(1e-300, 1e-300));
  EXPECT_DOUBLE_EQ(tiny.re, 4.9999999999999995e+299);
  EXPECT_DOUBLE_EQ(tiny.im, -4.9999999999999995e+299);
  const TCplx big = CDiv(Cplx(1e308, 1e308), Cplx(2e307, -3e307));
  EXPECT_DOUBLE_EQ(big.re, -0.7692307692307692);
  EXPECT_DOUBLE_EQ(big.im, 3.8461538461538463);
}

TEST(ComplexArithmetic, ZeroDivisorGivesNonFiniteParts) {
  const TCplx z = CDiv(Cplx(1, 1), C_ZERO);
  EXPECT_TRUE(IsNanOrInf(z.re));
  EXPECT_TRUE(IsNanOrInf(z.im));
  const TCplx r = CDivReal(Cplx(1, -1), 0);
  EXPECT_EQ(r.re, INF);
  EXPECT_EQ(r.im, -INF);
}

TEST(ComplexOrder, EdgeCases) {
  struct Case {
    TCplx a, b;
    bool greater, less;
  };
  const Case cases[] = {
      // Same magnitude: (0, 1) has the larger angle.
      {{0, 1}, {1, 0}, true, false},
      // Quadrant 4 above quadrant 3.
      {{-1, 0}, {0, 1}, true, false},
      // Quadrant 2 below quadrant 4.
      {{0, -1}, {-1, 0}, false, true},
      // Magnitude first.
      {{2, 0}, {0, 1}, true, false},
      {{0.5, 0.5}, {-1, 0}, false, true},
      // Equal values are neither.
      {{3, -4}, {3, -4}, false, false},
      // Keys that overflow or underflow a double still order by magnitude.
      {{1e200, 0}, {1e199, 0}, true, false},
      {{0, -1e200}, {1e199, 1e199}, true, false},
      {{1e-200, 0}, {1e-201, 0}, true, false},
      {{1e-170, 0}, {0, 1e-171}, true, false},
      {{0, 0}, {1e-300, 0}, false, true},
      // Infinite magnitudes tie and fall back to the angle.
      {{-INF, 0}, {INF, 0}, true, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CGreater(c.a, c.b), c.greater)
        << c.a.re << "," << c.a.im << " vs " << c.b.re << "," << c.b.im;
    EXPECT_EQ(CLess(c.a, c.b), c.less)
        << c.a.re << "," << c.a.im << " vs " << c.b.re << "," << c.b.im;
  }
}

// Twelve points of magnitude 5 (exact keys 25), listed by increasing angle in
// (-pi, pi] as std::atan2 gives it; the order must agree for every pair.
TEST(ComplexOrder, EqualMagnitudesOrderByAngle) {
  const std::vector<TCplx> byAngle = {{-4, -3}, {-3, -4}, {0, -5}, {3, -4}, {4, -3}, {5, 0},
                                      {4, 3},   {3, 4},   {0, 5},  {-3, 4}, {-4, 3}, {-5, 0}};
  for (size_t i = 1; i < byAngle.size(); ++i)
    ASSERT_LT(std::atan2(byAngle[i - 1].im, byAngle[i - 1].re),
              std::atan2(byAngle[i].im, byAngle[i].re));
  for (size_t i = 0; i < byAngle.size(); ++i) {
    for (size_t j = 0; j < byAngle.size(); ++j) {
      const TCplx& a = byAngle[i];
      const TCplx& b = byAngle[j];
      EXPECT_EQ(CGreater(a, b), i > j) << i << " " << j;
      EXPECT_EQ(CLess(a, b), i < j) << i << " " << j;
      EXPECT_EQ(CQuadrantGreater(a, b), i > j) << i << " " << j;
      EXPECT_EQ(CQuadrantLess(a, b), i < j) << i << " " << j;
    }
  }
}

TEST(ComplexOrder, MaxOfAndMinOfPickAndReport) {
  TCplx r{};
  EXPECT_TRUE(CMaxOf(Cplx(0, 2), Cplx(1, 1), r));
  ExpectCplxEq(r, 0, 2);
  EXPECT_FALSE(CMinOf(Cplx(0, 2), Cplx(1, 1), r));
  ExpectCplxEq(r, 1, 1);
  // Equal in the order (the zeros differ only in sign): the second
  // argument, and False.
  const TCplx a = Cplx(0.0, 1), b = Cplx(-0.0, 1);
  EXPECT_FALSE(CMaxOf(a, b, r));
  EXPECT_TRUE(std::signbit(r.re));
  EXPECT_FALSE(CMinOf(a, b, r));
  EXPECT_TRUE(std::signbit(r.re));
  EXPECT_FALSE(CMaxOf(b, a, r));
  EXPECT_FALSE(std::signbit(r.re));
  // The result may be one of the arguments.
  TCplx x = Cplx(3, 0), y = Cplx(0, -4);
  EXPECT_FALSE(CMaxOf(x, y, x));
  ExpectCplxEq(x, 0, -4);
}

}  // namespace
}  // namespace orb
