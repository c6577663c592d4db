// The regression models: values, gradients and fits on points that lie on
// known curves, gradients against central differences of the model.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "statistics/RegModels.h"
#include "statistics/Regress.h"
#include "support/ErrorMessage.h"
#include "support/NumericChecks.h"

namespace orb {
namespace {

using orb::testing::ErrorMessage;

using testing::Doubles;

// Worked values: the line is B[0] + B[1]·x, so {1,2} at 3 gives 7; the power is B[0]·x^B[1], so
// {2,3} at 2 gives 2·8 = 16; the exponential is B[0]·e^(B[1]·x), so {1,0} gives 1 at any x and
// {2,0.5} at 2 gives 2e.
TEST(RegModels, ScalarValues) {
  const double b1[] = {1, 2}, b2[] = {2, 3}, b3[] = {1, 0}, b4[] = {2, 0.5};
  EXPECT_EQ(LineEval(b1, 3), 7);
  EXPECT_EQ(PowerEval(b2, 2), 16);
  EXPECT_EQ(ExpEval(b3, 5), 1);
  EXPECT_DOUBLE_EQ(ExpEval(b4, 2), 2 * std::exp(1.0));
  // A negative x under a fractional exponent, (-4)^0.5, yields NaN rather than an error.
  EXPECT_TRUE(std::isnan(PowerEval(std::vector<double>{1, 0.5}, -4)));
}

// The vector forms give the scalar form at every element.
TEST(RegModels, VectorValuesMatchTheScalarForms) {
  auto [x, r] = TakeVecs<2>();
  x->SetIt(false, {0.25, 1, 2.5, 4, 10});
  const std::vector<double> b{1.5, -0.75};
  struct Case {
    double (*scalar)(std::span<const double>, double);
    void (*vector)(std::span<const double>, const TVec&, TVec&);
  };
  for (const Case c :
       {Case{LineEval, LineEval}, Case{PowerEval, PowerEval}, Case{ExpEval, ExpEval}}) {
    // Each case writes the vector form into r, then checks it element by element against the
    // scalar form at the same x.
    c.vector(b, *x, *r);
    ASSERT_EQ(r->Length(), 5);
    for (int i = 0; i < 5; ++i) EXPECT_NEAR((*r)[i], c.scalar(b, (*x)[i]), 1e-15);
  }
  // In place.
  LineEval(b, *x, *x);
  // Writing the result over the input still reads each x before replacing it: 1.5 − 0.75·0.25 =
  // 1.3125 and 1.5 − 0.75·10 = −6.
  EXPECT_EQ(Doubles(*x), (std::vector<double>{1.3125, 0.75, -0.375, -1.5, -6}));
}

// Each gradient equals a central difference of its model, computed with the
// model value passed as Y, as NLinRegress passes it.
TEST(RegModels, GradientsMatchDifferences) {
  CachedVec g;
  struct Case {
    TRegressFunctionPtr f;
    TDeriveProcedurePtr d;
  };
  for (const Case c :
       {Case{LineEval, LineDeriv}, Case{PowerEval, PowerDeriv}, Case{ExpEval, ExpDeriv}}) {
    for (const double x : {0.5, 1.0, 3.0}) {
      std::vector<double> b{2.5, 0.7};
      // The derivative procedure gets the model, x, the model's value Y at B, and B itself, and
      // writes one partial per parameter into g.
      c.d(c.f, x, c.f(b, x), b, *g);
      ASSERT_EQ(g->Length(), 2);
      for (int k = 0; k < 2; ++k) {
        const double h = 1e-6;
        std::vector<double> bp = b, bm = b;
        bp[std::size_t(k)] += h;
        bm[std::size_t(k)] -= h;
        // With h = 1e-6 the central difference is accurate to well within the 1e-7 tolerance for
        // these smooth models.
        EXPECT_NEAR((*g)[k], (c.f(bp, x) - c.f(bm, x)) / (2 * h), 1e-7) << k << " at " << x;
      }
    }
  }
  // The line's gradient does not depend on B or Y.
  LineDeriv(LineEval, 4, 123, std::vector<double>{9, 9}, *g);
  // The partials of B[0] + B[1]·x are 1 and x, here x = 4.
  EXPECT_EQ(Doubles(*g), (std::vector<double>{1, 4}));
}

TEST(RegModels, ShortParameterArraysRaise) {
  CachedVec g;
  const std::vector<double> one{1};
  // The line and exponential models need two parameters in both their scalar and vector forms,
  // while PowerDeriv, given an empty B, reports a bound of 1.
  EXPECT_EQ(ErrorMessage([&] { LineEval(one, 1.0); }), "LineEval: Length(B) < 2");
  EXPECT_EQ(ErrorMessage([&] { ExpEval(one, *g, *g); }), "ExpEval: Length(B) < 2");
  EXPECT_EQ(ErrorMessage([&] { PowerDeriv(PowerEval, 1, 1, {}, *g); }),
            "PowerDeriv: Length(B) < 1");
}

TEST(RegModels, LineFit) {
  auto [x, y, b] = TakeVecs<3>();
  x->SetIt(false, {0, 1, 2});
  y->SetIt(false, {1, 3, 5});
  // The points (0,1), (1,3) and (2,5) lie on y = 1 + 2x, so B comes out as intercept 1 and slope
  // 2.
  LineFit(*b, *x, *y);
  ASSERT_EQ(b->Length(), 2);
  EXPECT_NEAR((*b)[0], 1, 1e-15);
  EXPECT_NEAR((*b)[1], 2, 1e-15);
}

// Points on y = 3x² are fitted exactly; pairs with x <= 0 or y <= 0 are left
// out (here they lie far off the curve).
TEST(RegModels, PowerFitSkipsPairsOutsideTheLogarithms) {
  auto [x, y, b] = TakeVecs<3>();
  x->SetIt(false, {0.5, 1, -2, 2, 3, 0, 4});
  y->SetIt(false, {0.75, 3, 12, 12, -27, 5, 48});
  // Four pairs remain, (0.5,0.75), (1,3), (2,12) and (4,48), all on 3x²; (-2,12), (3,-27) and
  // (0,5) are dropped because x or y is not positive.
  PowerFit(*b, *x, *y);
  EXPECT_NEAR((*b)[0], 3, 1e-13);
  EXPECT_NEAR((*b)[1], 2, 1e-13);
}

TEST(RegModels, ExpFitAcceptsNegativeX) {
  auto [x, y, w, b] = TakeVecs<4>();
  std::vector<double> xs, ys;
  for (const double t : {-3.0, -1.0, 0.0, 1.5, 4.0}) {
    xs.push_back(t);
    ys.push_back(2 * std::exp(0.5 * t));
  }
  xs.push_back(2.0);
  ys.push_back(0.0);  // skipped
  x->SetIt(false, xs);
  y->SetIt(false, ys);
  // Only y needs a logarithm here, so the negative x values count, while (2, 0) is dropped for y =
  // 0.
  ExpFit(*b, *x, *y);
  EXPECT_NEAR((*b)[0], 2, 1e-13);
  EXPECT_NEAR((*b)[1], 0.5, 1e-14);
  // The caller's weights multiply y²: a zero weight removes a point.
  ys[0] = 100;
  // Moving the first point off the curve to y = 100 would spoil the fit unless its zero weight
  // drops it.
  y->SetIt(false, ys);
  // There is one weight per pair, the skipped pair included.
  w->SetIt(false, {0, 1, 1, 1, 1, 1});
  ExpFit(*b, *x, *y, w.get());
  EXPECT_NEAR((*b)[0], 2, 1e-13);
  EXPECT_NEAR((*b)[1], 0.5, 1e-14);
}

// Without any usable pair B is left alone.
TEST(RegModels, FitsWithoutUsablePairsLeaveB) {
  auto [x, y, b] = TakeVecs<3>();
  b->SetIt(false, {7, 8});
  x->SetIt(false, {1, 2, 3});
  y->SetIt(false, {0, -1, -2});
  PowerFit(*b, *x, *y);
  ExpFit(*b, *x, *y);
  EXPECT_EQ(Doubles(*b), (std::vector<double>{7, 8}));
  // These pairs have y > 0 but x <= 0, which only the power fit rejects, so only it is run.
  x->SetIt(false, {-1, 0});
  y->SetIt(false, {1, 2});
  PowerFit(*b, *x, *y);
  EXPECT_EQ(Doubles(*b), (std::vector<double>{7, 8}));
}

TEST(RegModels, FitErrors) {
  auto [x, y, w, b] = TakeVecs<4>();
  x->SetIt(false, {1, 2, 3});
  y->SetIt(false, {1, 2});
  // The messages are matched character for character.
  EXPECT_EQ(ErrorMessage([&] { PowerFit(*b, *x, *y); }), "X.Lenght <> Y.Length");
  EXPECT_EQ(ErrorMessage([&] { ExpFit(*b, *x, *y); }), "X.Lenght <> Y.Length");
  y->SetIt(false, {1, 2, 3});
  w->SetIt(false, {1, 1});
  EXPECT_EQ(ErrorMessage([&] { PowerFit(*b, *x, *y, w.get()); }), "Weights.Length <> X.Length");
  EXPECT_EQ(ErrorMessage([&] { ExpFit(*b, *x, *y, w.get()); }), "Weights.Length <> X.Length");
  // LineFit reports with LinRegress's prefix.
  EXPECT_EQ(ErrorMessage([&] { LineFit(*b, *x, *y, w.get()); }),
            "LinRegress : (Weights.Length <> X.Length) or Weights.Complex)");
}

// =================================================================== multiple linear

TEST(RegModels, MulLinEvalOneObservation) {
  CachedVec x;
  x->SetIt(false, {10, 20});
  // With the constant, B[0] is the intercept: 1 + 2·10 + 3·20 = 81; without it, 2·10 + 3·20 = 80.
  EXPECT_EQ(MulLinEval(std::vector<double>{1, 2, 3}, *x, true), 81);
  EXPECT_EQ(MulLinEval(std::vector<double>{2, 3}, *x, false), 80);
  EXPECT_EQ(ErrorMessage([&] {
              // With the constant, n parameters need at least n − 1 values; without it, they need
              // n.
              MulLinEval(std::vector<double>{1, 2, 3, 4}, *x, true);
            }),
            "MulLinEval: X.Length < Length(B) - 1");
  EXPECT_EQ(ErrorMessage([&] {
              MulLinEval(std::vector<double>{1, 2, 3}, *x, false);
            }),
            "MulLinEval: X.Length < Length(B)");
}

// The matrix form gives the one-observation form at every row.
TEST(RegModels, MulLinEvalRowsMatchOneObservation) {
  auto [r, row] = TakeVecs<2>();
  CachedQrm a;
  // Three observations of two variables, one per row: (10,20), (-1,0.5) and (3,4).
  a->SetIt(3, 2, false, {10, 20, -1, 0.5, 3, 4});
  for (const bool constant : {true, false}) {
    const std::vector<double> b =
        constant ? std::vector<double>{1, 2, 3} : std::vector<double>{2, 3};
    MulLinEval(b, *a, *r, constant);
    ASSERT_EQ(r->Length(), 3);
    for (int i = 0; i < 3; ++i) {
      row->GetRow(*a, i);
      EXPECT_DOUBLE_EQ((*r)[i], MulLinEval(b, *row, constant)) << i;
    }
  }
  // The last pass ran without the constant, B = {2,3}: row 0 gives 2·10 + 3·20 = 80.
  EXPECT_EQ((*r)[0], 80);
}

TEST(RegModels, MulLinFitIsMulLinRegress) {
  auto [y, w, b, bf] = TakeVecs<4>();
  CachedQrm a;
  a->SetIt(5, 2, false, {1, 0.5, 2, -1, 3, 0, 4, 2, 5, 1.5});
  y->SetIt(false, {3.1, 1.9, 5.2, 9.1, 9.8});
  w->SetIt(false, {1, 2, 1, 3, 1});
  for (const bool constant : {true, false}) {
    MulLinRegress(*y, *a, *b, constant);
    // MulLinFit takes B first and the weights last, yet must give exactly MulLinRegress's B, both
    // unweighted and weighted.
    MulLinFit(*bf, *a, *y, constant);
    EXPECT_EQ(Doubles(*bf), Doubles(*b));
    MulLinRegress(*y, *a, *b, w.get(), constant);
    MulLinFit(*bf, *a, *y, constant, w.get());
    EXPECT_EQ(Doubles(*bf), Doubles(*b));
  }
}

}  // namespace
}  // namespace orb
