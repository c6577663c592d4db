// Linear, multiple and ridge regression and the statistics of a fit, against
// values derived by hand in exact rational arithmetic (Python's fractions)
// with significance probabilities from mpmath 1.3.0 (betainc at 40 digits),
// and against the certified NIST Norris problem.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "statistics/Regress.h"
#include "support/ErrorMessage.h"
#include "support/NumericChecks.h"
#include "tests/statistics/NistRegress.h"
#include "tests/statistics/ReplicatedPoints.h"

namespace orb {
namespace {

using orb::testing::ErrorMessage;

using testing::Doubles;

// =================================================================== LinRegress

TEST(LinRegress, ThreePointsOnALine) {
  auto [x, y, b, yc] = TakeVecs<4>();
  CachedQrm v;
  x->SetIt(false, {0, 1, 2});
  y->SetIt(false, {1, 3, 5});
  LinRegress(*x, *y, *b, nullptr, yc.get(), v.get());
  EXPECT_VALUES_NEAR(Doubles(*b), (std::vector<double>{1, 2}), 1e-14);
  EXPECT_VALUES_NEAR(Doubles(*yc), (std::vector<double>{1, 3, 5}), 1e-14);
  ASSERT_EQ(v->Rows(), 2);
  ASSERT_EQ(v->Cols(), 2);
  EXPECT_VALUES_NEAR(Doubles(*v), (std::vector<double>{5.0 / 6, -0.5, -0.5, 0.5}), 1e-14);
}

// An integer weight counts like that many copies of its point: B and
// (X'WX)⁻¹ of the weighted fit are those of the replicated data.
TEST(LinRegress, IntegerWeightsActLikeReplicatedPoints) {
  auto [x, y, w, xr, yr, b, br] = TakeVecs<7>();
  auto [v, vr] = TakeQrms<2>();
  const std::vector<double> xs{0.5, 1, 2.5, 4, 7}, ys{2.1, 2.9, 6.2, 8.8, 15.1}, ws{1, 3, 2, 1, 4};
  orb::testing::ReplicatedPoints(xs, ys, ws, *x, *y, *w, *xr, *yr);
  LinRegress(*x, *y, *b, w.get(), nullptr, v.get());
  LinRegress(*xr, *yr, *br, nullptr, nullptr, vr.get());
  EXPECT_VALUES_NEAR(Doubles(*b), Doubles(*br), 1e-14);
  EXPECT_VALUES_NEAR(Doubles(*v), Doubles(*vr), 1e-14);
}

// Far from the origin the raw sums S·Sxx - Sx² cancel to nothing; the fit
// about the means keeps the line (y = 3 + 2x shifted to x near 1e9).
TEST(LinRegress, DataFarFromTheOrigin) {
  auto [x, y, b] = TakeVecs<3>();
  CachedQrm v;
  std::vector<double> xs, ys;
  for (int i = 0; i < 7; ++i) {
    xs.push_back(1e9 + i);
    ys.push_back(3 + 2.0 * i + (i % 2 ? 0.25 : -0.25));
  }
  x->SetIt(false, xs);
  y->SetIt(false, ys);
  LinRegress(*x, *y, *b, nullptr, nullptr, v.get());
  // With d = i - 3 and e the alternating ±0.25, sum d·e = 0: the slope is
  // exactly 2, the mean of e is -1/28, and sum d² = 28.
  EXPECT_NEAR((*b)[1], 2.0, 1e-12);
  EXPECT_NEAR((*b)[0] + (*b)[1] * 1e9, 3 + 2.0 * 0 + (-1.0 / 28), 1e-6);
  EXPECT_NEAR((*v)(1, 1), 1.0 / 28, 1e-16);
}

TEST(LinRegress, Errors) {
  auto [x, y, w, b] = TakeVecs<4>();
  x->SetIt(false, {1, 2, 3});
  y->SetIt(false, {1, 2});
  EXPECT_EQ(ErrorMessage([&] { LinRegress(*x, *y, *b); }), "LinRegress : X.Length <> Y.Length");
  y->SetIt(true, {1, 0, 2, 0, 3, 0});
  EXPECT_EQ(ErrorMessage([&] { LinRegress(*x, *y, *b); }),
            "LinRegress : X.Complex or Y.Complex or Weights.Complex");
  y->SetIt(false, {1, 2, 3});
  w->SetIt(false, {1, 1});
  EXPECT_EQ(ErrorMessage([&] { LinRegress(*x, *y, *b, w.get()); }),
            "LinRegress : (Weights.Length <> X.Length) or Weights.Complex)");
  w->SetIt(true, {1, 0, 1, 0, 1, 0});
  EXPECT_EQ(ErrorMessage([&] { LinRegress(*x, *y, *b, w.get()); }),
            "LinRegress : (Weights.Length <> X.Length) or Weights.Complex)");
}

TEST(LinRegress, NoSpreadGivesNonFiniteValuesWithoutRaising) {
  auto [x, y, b] = TakeVecs<3>();
  x->SetIt(false, {2, 2, 2});
  y->SetIt(false, {1, 2, 3});
  LinRegress(*x, *y, *b);
  EXPECT_FALSE(std::isfinite((*b)[1]));
}

// =================================================================== RegressTest

// x = 0..5, y = (1, 3, 2, 5, 4, 6): B = (9/7, 31/35), ResidualVar = 33/35,
// R2 = 961/1225, AdjustedR2 = 179/245, F = 961/66 (exact), Significance =
// 0.01884548104956268221574344 (mpmath), SD = sqrt(ResidualVar·diag V).
TEST(RegressTest, StatisticsOfALine) {
  auto [x, y, b, yc, res, sd] = TakeVecs<6>();
  CachedQrm v;
  x->SetIt(false, {0, 1, 2, 3, 4, 5});
  y->SetIt(false, {1, 3, 2, 5, 4, 6});
  LinRegress(*x, *y, *b, nullptr, yc.get(), v.get());
  TRegStats s;
  RegressTest(*y, *yc, v.get(), s, *res, *sd, true);
  EXPECT_NEAR(s.ResidualVar, 33.0 / 35, 1e-15);
  EXPECT_NEAR(s.R2, 961.0 / 1225, 1e-15);
  EXPECT_NEAR(s.AdjustedR2, 179.0 / 245, 1e-15);
  EXPECT_NEAR(s.F, 961.0 / 66, 1e-13);
  EXPECT_NEAR(s.Significance, 0.01884548104956268221574344, 1e-15);
  EXPECT_VALUES_NEAR(Doubles(*sd), (std::vector<double>{0.7027642214999339, 0.2321153829895989}),
                     1e-14);
  EXPECT_VALUES_NEAR(Doubles(*res),
                     (std::vector<double>{1 - 9.0 / 7, 3 - (9.0 / 7 + 31.0 / 35),
                                          2 - (9.0 / 7 + 62.0 / 35), 5 - (9.0 / 7 + 93.0 / 35),
                                          4 - (9.0 / 7 + 124.0 / 35), 6 - (9.0 / 7 + 155.0 / 35)}),
                     1e-14);
}

TEST(RegressTest, PerfectFitHasInfiniteF) {
  auto [x, y, b, yc] = TakeVecs<4>();
  CachedQrm v;
  x->SetIt(false, {0, 1, 2, 3});
  y->SetIt(false, {1, 3, 5, 7});
  LinRegress(*x, *y, *b, nullptr, yc.get(), v.get());
  TRegStats s;
  RegressTest(*y, *yc, v.get(), s, true);
  EXPECT_EQ(s.ResidualVar, 0.0);
  EXPECT_EQ(s.R2, 1.0);
  EXPECT_EQ(s.F, INF);
  EXPECT_EQ(s.Significance, 0.0);
  EXPECT_VALUES_NEAR(Doubles(*v), (std::vector<double>{0, 0, 0, 0}), 1e-14);
}

TEST(RegressTest, AsManyParametersAsObservations) {
  auto [y, yc] = TakeVecs<2>();
  CachedQrm v;
  y->SetIt(false, {1, 4});
  yc->SetIt(false, {1.5, 3});
  v->SetIt(2, 2, false, {3, 1, 1, 2});
  TRegStats s{9, 9, 9, 9, 9};
  RegressTest(*y, *yc, v.get(), s, true);
  EXPECT_EQ(s.ResidualVar, 0.0);
  EXPECT_EQ(s.R2, 1.0);
  EXPECT_EQ(s.AdjustedR2, 0.0);
  EXPECT_EQ(s.F, 0.0);
  EXPECT_EQ(s.Significance, 1.0);
  EXPECT_VALUES_NEAR(Doubles(*v), (std::vector<double>{0, 0, 0, 0}), 1e-14);
}

// Weighted: the sums are about the weighted mean, which the weighted fit
// with a constant reproduces, so SST = SSR + SSE and R2 = 1 - SSE/SST.
TEST(RegressTest, WeightedSumsOfSquaresAddUp) {
  auto [x, y, w, b, yc] = TakeVecs<5>();
  CachedQrm v;
  const std::vector<double> xs{0.5, 1, 2.5, 4, 7}, ys{2.1, 2.9, 6.2, 8.8, 15.1}, ws{1, 3, 2, 1, 4};
  x->SetIt(false, xs);
  y->SetIt(false, ys);
  w->SetIt(false, ws);
  LinRegress(*x, *y, *b, w.get(), yc.get(), v.get());
  TRegStats s;
  RegressTest(*y, *yc, v.get(), s, true, w.get());
  double sw = 0, swy = 0;
  for (std::size_t i = 0; i < xs.size(); ++i) {
    sw += ws[i];
    swy += ws[i] * ys[i];
  }
  const double m = swy / sw;
  double sst = 0, sse = 0;
  for (std::size_t i = 0; i < xs.size(); ++i) {
    sst += ws[i] * (ys[i] - m) * (ys[i] - m);
    sse += ws[i] * (ys[i] - (*yc)[i]) * (ys[i] - (*yc)[i]);
  }
  EXPECT_NEAR(s.ResidualVar, sse / 3, 1e-14);
  EXPECT_NEAR(s.R2, 1 - sse / sst, 1e-14);
  EXPECT_NEAR(s.F, (sst - sse) / (sse / 3), 1e-10 * s.F);
}

TEST(RegressTest, Errors) {
  auto [y, yc, w] = TakeVecs<3>();
  CachedQrm v;
  TRegStats s;
  y->SetIt(false, {1, 2, 3});
  yc->SetIt(false, {1, 2});
  v->SetIt(1, 1, false, {1});
  EXPECT_EQ(ErrorMessage([&] { RegressTest(*y, *yc, v.get(), s, true); }),
            "RegressTest: Y.Length <> YCalc.Length");
  yc->SetIt(false, {1, 2, 3});
  w->SetIt(false, {1, 2});
  EXPECT_EQ(ErrorMessage([&] { RegressTest(*y, *yc, v.get(), s, true, w.get()); }),
            "RegressTest: Weights.Length <> Y.Length");
  EXPECT_EQ(ErrorMessage([&] { RegressTest(*y, *yc, nullptr, s, true); }),
            "RegressTest: VarCovar = nil");
}

// =================================================================== MulLinRegress

// A design of 7 observations in 2 columns with a little noise.
void SmallDesign(TVec& y, TQrm& a) {
  a.SetIt(7, 2, false, {1, 0.5, 2, -1, 3, 0, 4, 2, 5, 1.5, 6, -0.5, 7, 3});
  y.SetIt(false, {3.1, 1.9, 5.2, 9.1, 9.8, 8.2, 14.9});
}

TEST(MulLinRegress, OneColumnWithConstantIsTheLine) {
  auto [x, y, b, bl, yc, ycl] = TakeVecs<6>();
  auto [a, v, vl] = TakeQrms<3>();
  x->SetIt(false, {0.5, 1, 2.5, 4, 7});
  y->SetIt(false, {2.1, 2.9, 6.2, 8.8, 15.1});
  a->Size(5, 1, false);
  a->SetCol(*x, 0);
  MulLinRegress(*y, *a, *b, true, yc.get(), v.get());
  LinRegress(*x, *y, *bl, nullptr, ycl.get(), vl.get());
  ASSERT_EQ(b->Length(), 2);
  EXPECT_VALUES_NEAR(Doubles(*b), Doubles(*bl), 1e-14);
  EXPECT_VALUES_NEAR(Doubles(*yc), Doubles(*ycl), 1e-14);
  EXPECT_VALUES_NEAR(Doubles(*v), Doubles(*vl), 1e-14);
}

// V = (X'X)⁻¹: its product with X'X (formed here directly) is the identity.
TEST(MulLinRegress, VIsTheInverseOfTheGramMatrix) {
  auto [y, b] = TakeVecs<2>();
  auto [a, v] = TakeQrms<2>();
  SmallDesign(*y, *a);
  for (const bool constant : {true, false}) {
    MulLinRegress(*y, *a, *b, constant, nullptr, v.get());
    const int p = constant ? 3 : 2;
    ASSERT_EQ(v->Rows(), p);
    auto col = [&](int i, int j) {
      return constant ? (j == 0 ? 1.0 : (*a)(i, j - 1)) : (*a)(i, j);
    };
    for (int r = 0; r < p; ++r)
      for (int c = 0; c < p; ++c) {
        double s = 0;
        for (int k = 0; k < p; ++k) {
          double g = 0;
          for (int i = 0; i < 7; ++i) g += col(i, r) * col(i, k);
          s += g * (*v)(k, c);
        }
        EXPECT_NEAR(s, r == c ? 1.0 : 0.0, 1e-13) << r << "," << c;
      }
  }
}

TEST(MulLinRegress, EqualWeightsGiveTheUnweightedFit) {
  auto [y, w, b, bw, yc, ycw] = TakeVecs<6>();
  auto [a, v, vw] = TakeQrms<3>();
  SmallDesign(*y, *a);
  w->Size(7, false);
  w->SetVal(2.5);
  MulLinRegress(*y, *a, *b, true, yc.get(), v.get());
  MulLinRegress(*y, *a, *bw, w.get(), true, ycw.get(), vw.get());
  EXPECT_VALUES_NEAR(Doubles(*bw), Doubles(*b), 1e-13);
  EXPECT_VALUES_NEAR(Doubles(*ycw), Doubles(*yc), 1e-13);
  v->Scale(1 / 2.5);
  EXPECT_VALUES_NEAR(Doubles(*vw), Doubles(*v), 1e-13);
  // Null weights: the unweighted fit.
  MulLinRegress(*y, *a, *bw, nullptr, true);
  EXPECT_VALUES_NEAR(Doubles(*bw), Doubles(*b), 1e-15);
}

// Integer weights act like replicated rows; a zero weight removes its row,
// whose fitted value is still given for the unscaled model.
TEST(MulLinRegress, IntegerWeightsActLikeReplicatedRows) {
  auto [y, w, b, br, yc, yr] = TakeVecs<6>();
  auto [a, ar, v, vr] = TakeQrms<4>();
  SmallDesign(*y, *a);
  const std::vector<double> ws{1, 2, 0, 3, 1, 1, 2};
  w->SetIt(false, ws);
  std::vector<double> rows, ys;
  for (int i = 0; i < 7; ++i)
    for (int k = 0; k < ws[std::size_t(i)]; ++k) {
      rows.push_back((*a)(i, 0));
      rows.push_back((*a)(i, 1));
      ys.push_back((*y)[i]);
    }
  ar->SetIt(static_cast<int>(ys.size()), 2, false, rows);
  yr->SetIt(false, ys);
  for (const bool constant : {true, false}) {
    MulLinRegress(*y, *a, *b, w.get(), constant, yc.get(), v.get());
    MulLinRegress(*yr, *ar, *br, constant, nullptr, vr.get());
    EXPECT_VALUES_NEAR(Doubles(*b), Doubles(*br), 1e-13);
    EXPECT_VALUES_NEAR(Doubles(*v), Doubles(*vr), 1e-13);
    const int c = constant ? 1 : 0;
    const double fit2 = (constant ? (*b)[0] : 0) + (*b)[c] * 3 + (*b)[c + 1] * 0;
    EXPECT_NEAR((*yc)[2], fit2, 1e-13);
  }
}

// A zero column, which gives the triangular factor an exact zero: no
// exception, the solve leaves B NaN and V carries the failure of the singular
// X'X.
TEST(MulLinRegress, RankDeficientDesignIsRecordedNotRaised) {
  auto [y, b] = TakeVecs<2>();
  auto [a, v] = TakeQrms<2>();
  a->SetIt(4, 2, false, {1, 0, 2, 0, 3, 0, 4, 0});
  y->SetIt(false, {1, 2, 2, 5});
  MulLinRegress(*y, *a, *b, false, nullptr, v.get());
  ASSERT_EQ(b->Length(), 2);
  EXPECT_TRUE(std::isnan((*b)[0]));
  EXPECT_GT(v->LapackInfo(), 0);
  EXPECT_EQ(v->ErrorText().rfind("LU factorization: U(", 0), 0u) << v->ErrorText();
}

// A constant column beside the constant term: the design is rank deficient,
// but rounding leaves R a tiny non-zero diagonal element, which once gave
// B = [6e15, -1.2e15, 1.5] as a success. Now B, YCalc and V are NaN and V
// names the column, weighted or not.
TEST(MulLinRegress, NumericallyRankDeficientDesignGivesNaN) {
  auto [y, b, yc, w] = TakeVecs<4>();
  auto [a, v] = TakeQrms<2>();
  a->SetIt(5, 2, false, {3, 0, 3, 1, 3, 2, 3, 3, 3, 4});
  y->SetIt(false, {1, 2.51, 4, 5.51, 7});
  w->SetIt(false, {1, 2, 1, 2, 1});
  for (const TVec* weights :
       {static_cast<const TVec*>(nullptr), static_cast<const TVec*>(w.get())}) {
    SCOPED_TRACE(weights ? "weighted" : "unweighted");
    MulLinRegress(*y, *a, *b, weights, true, yc.get(), v.get());
    ASSERT_EQ(b->Length(), 3);
    for (const double x : b->Values()) EXPECT_TRUE(std::isnan(x)) << x;
    ASSERT_EQ(yc->Length(), 5);
    for (const double x : yc->Values()) EXPECT_TRUE(std::isnan(x)) << x;
    ASSERT_EQ(v->Rows(), 3);
    for (const double x : v->Values()) EXPECT_TRUE(std::isnan(x)) << x;
    EXPECT_GT(v->LapackInfo(), 0);
    EXPECT_FALSE(v->ErrorText().empty());
  }
  // Without V the solve alone decides: B NaN all the same.
  MulLinRegress(*y, *a, *b, true);
  EXPECT_TRUE(std::isnan((*b)[0]) && std::isnan((*b)[1]) && std::isnan((*b)[2]));
}

TEST(MulLinRegress, Errors) {
  auto [y, w, b] = TakeVecs<3>();
  CachedQrm a;
  a->SetIt(3, 1, false, {1, 2, 3});
  y->SetIt(true, {1, 0, 2, 0, 3, 0});
  EXPECT_EQ(ErrorMessage([&] { MulLinRegress(*y, *a, *b, true); }),
            "MulLinRegress: y.Complex or A.Complex");
  w->SetIt(false, {1, 1, 1});
  EXPECT_EQ(ErrorMessage([&] { MulLinRegress(*y, *a, *b, w.get(), true); }),
            "MulLinRegress: Y.Complex or A.Complex");
  y->SetIt(false, {1, 2});
  EXPECT_EQ(ErrorMessage([&] { MulLinRegress(*y, *a, *b, true); }),
            "MulLinRegress: y.Length <> A.Rows");
  EXPECT_EQ(ErrorMessage([&] { MulLinRegress(*y, *a, *b, w.get(), true); }),
            "MulLinRegress: Y.Length<>Weights.Length");
  // Weights of Y's length, A shorter: refused before any row is scaled.
  w->SetIt(false, {1, 1});
  EXPECT_EQ(ErrorMessage([&] { MulLinRegress(*y, *a, *b, w.get(), true); }),
            "MulLinRegress: Y.Length <> A.Rows");
}

// =================================================================== RidgeRegress

// B = (Z'Z + Alpha·I)⁻¹·Z'Y on the standardised columns Z, the normal
// equations solved here by Cramer's rule.
TEST(RidgeRegress, SolvesThePenalisedNormalEquations) {
  auto [y, b] = TakeVecs<2>();
  CachedQrm a;
  SmallDesign(*y, *a);
  double m[2] = {0, 0}, d[2] = {0, 0};
  for (int j = 0; j < 2; ++j) {
    for (int i = 0; i < 7; ++i) m[j] += (*a)(i, j) / 7;
    for (int i = 0; i < 7; ++i) d[j] += ((*a)(i, j) - m[j]) * ((*a)(i, j) - m[j]) / 6;
    d[j] = std::sqrt(d[j]);
  }
  for (const double alpha : {0.0, 0.5, 10.0}) {
    double g00 = alpha, g01 = 0, g11 = alpha, r0 = 0, r1 = 0;
    for (int i = 0; i < 7; ++i) {
      const double z0 = ((*a)(i, 0) - m[0]) / d[0], z1 = ((*a)(i, 1) - m[1]) / d[1];
      g00 += z0 * z0;
      g01 += z0 * z1;
      g11 += z1 * z1;
      r0 += z0 * (*y)[i];
      r1 += z1 * (*y)[i];
    }
    const double det = g00 * g11 - g01 * g01;
    RidgeRegress(*y, *a, alpha, *b);
    ASSERT_EQ(b->Length(), 2);
    EXPECT_NEAR((*b)[0], (r0 * g11 - r1 * g01) / det, 1e-12) << alpha;
    EXPECT_NEAR((*b)[1], (g00 * r1 - g01 * r0) / det, 1e-12) << alpha;
  }
}

TEST(RidgeRegress, ConstantColumnIsOnlyCentred) {
  auto [y, b] = TakeVecs<2>();
  CachedQrm a;
  a->SetIt(4, 2, false, {1, 5, 2, 5, 3, 5, 4, 5});
  y->SetIt(false, {1, 2, 3, 4});
  RidgeRegress(*y, *a, 1.0, *b);
  // z0 = (-1.5, -0.5, 0.5, 1.5)/sd with sd² = 5/3: B0 = z'y/(z'z + 1) with
  // z'y = 5/sd and z'z = 3, the zero column gets 0.
  EXPECT_NEAR((*b)[0], (5 / std::sqrt(5.0 / 3)) / 4, 1e-14);
  EXPECT_EQ((*b)[1], 0.0);
}

TEST(RidgeRegress, NoRowsSolvesTheSquarePenalty) {
  auto [y, b] = TakeVecs<2>();
  CachedQrm a;
  a->Size(0, 3, false);
  RidgeRegress(*y, *a, 2.0, *b);
  EXPECT_VALUES_NEAR(Doubles(*b), (std::vector<double>{0, 0, 0}), 1e-14);
}

TEST(RidgeRegress, Errors) {
  auto [y, b] = TakeVecs<2>();
  CachedQrm a;
  a->SetIt(3, 1, false, {1, 2, 3});
  y->SetIt(true, {1, 0, 2, 0, 3, 0});
  EXPECT_EQ(ErrorMessage([&] { RidgeRegress(*y, *a, 1, *b); }),
            "RidgeRegress: (y.Complex) or (A.Complex)");
  y->SetIt(false, {1, 2});
  EXPECT_EQ(ErrorMessage([&] { RidgeRegress(*y, *a, 1, *b); }), "RidgeRegress: y.Length <> A.Rows");
}

// =================================================================== NIST Norris

// The certified line, its deviations, residual deviation, R2 and F of NIST's
// Norris problem through the closed form.
TEST(LinRegress, NistNorris) {
  const nist::LlsProblem p = nist::ReadLls("Norris", "nist/lls/Norris.dat");
  ASSERT_EQ(p.rows.size(), 36u);
  auto [x, y, b, yc, res, sd] = TakeVecs<6>();
  CachedQrm v;
  x->Size(36, false);
  y->Size(36, false);
  for (int i = 0; i < 36; ++i) {
    (*y)[i] = p.rows[std::size_t(i)][0];
    (*x)[i] = p.rows[std::size_t(i)][1];
  }
  LinRegress(*x, *y, *b, nullptr, yc.get(), v.get());
  TRegStats s;
  RegressTest(*y, *yc, v.get(), s, *res, *sd, true);
  for (int j = 0; j < 2; ++j) {
    EXPECT_GE(testing::LogRelError((*b)[j], p.b[std::size_t(j)]), 12) << "B" << j;
    EXPECT_GE(testing::LogRelError((*sd)[j], p.sd[std::size_t(j)]), 12) << "SD" << j;
  }
  EXPECT_GE(testing::LogRelError(std::sqrt(s.ResidualVar), p.residualSD), 12);
  EXPECT_GE(testing::LogRelError(s.R2, p.r2), 12);
  EXPECT_GE(testing::LogRelError(s.F, p.f), 11);
}

}  // namespace
}  // namespace orb
