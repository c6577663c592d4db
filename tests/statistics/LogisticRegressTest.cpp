// Binomial and ordinal logistic regression against
// - saturated models, whose maximum-likelihood estimates and inverse
//   information are closed forms (logits of the observed proportions and
//   sums of 1/(n·p·(1 - p)); Agresti, Categorical Data Analysis, 2002, 5.1
//   and 7.2), written out here from those formulas;
// - Collett's budworm data (Venables and Ripley, MASS, 4th ed. 2002, 7.2),
//   whose glm fit of sex*ldose MASS prints as -2.9935 (0.5527), 0.1750
//   (0.7783), 0.9060 (0.1671), 0.3529 (0.2700) with residual deviance 4.994;
// - a proportional-odds fit of 18 made-up observations, solved by a Newton
//   iteration on the log-likelihood written independently in mpmath 1.3.0
//   at 60 digits (central-difference derivatives, standard errors from the
//   inverse of the negative Hessian at the optimum).
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "statistics/Regress.h"
#include "support/ErrorMessage.h"
#include "support/NumericChecks.h"

namespace orb {
namespace {

using orb::testing::ErrorMessage;

double Logit(double p) { return std::log(p / (1 - p)); }

// =================================================================== binomial

// The budworm data: 20 moths per dose; columns 1, sexM, ldose, sexM·ldose.
TEST(LogisticBinomial, BudwormAgainstNewtonAndMass) {
  auto [y, n, b, yc, se] = TakeVecs<5>();
  CachedQrm a;
  const std::vector<double> dead{0, 2, 6, 10, 12, 16, 1, 4, 9, 13, 18, 20};
  std::vector<double> rows;
  for (int s = 0; s < 2; ++s)
    for (int l = 0; l < 6; ++l) rows.insert(rows.end(), {1.0, double(s), double(l), double(s * l)});
  y->SetIt(false, dead);
  n->Size(12, false);
  n->SetVal(20);
  a->SetIt(12, 4, false, rows);
  EXPECT_EQ(LogisticRegress(*y, *n, *b, a.get(), 0, yc.get(), se.get(), 1e-10), srConverged);
  // mpmath Newton at 40 digits.
  EXPECT_REL(*b,
             (std::vector<double>{-2.9935417551710286, 0.17498678785550619, 0.90603643546745744,
                                  0.35291298873649754}),
             1e-9);
  EXPECT_REL(*se,
             (std::vector<double>{0.55269976105460995, 0.7783100816083164, 0.16710166040079875,
                                  0.26999025879703888}),
             1e-7);
  // MASS's four printed digits.
  const double mass[] = {-2.9935, 0.1750, 0.9060, 0.3529},
               massSe[] = {0.5527, 0.7783, 0.1671, 0.2700};
  for (int j = 0; j < 4; ++j) {
    EXPECT_NEAR((*b)[j], mass[j], 5e-5);
    EXPECT_NEAR((*se)[j], massSe[j], 5e-5);
  }
  // Fitted counts sum to the observed ones (the intercept's score equation).
  EXPECT_NEAR(yc->Sum(), 111.0, 1e-6);
}

// The budworm data three times over, one row per moth (720 binary rows,
// more than one block of the iteration's element loop): the estimates of
// the grouped fit, the standard errors divided by sqrt(3).
TEST(LogisticBinomial, BudwormAsBinaryRowsThreeTimes) {
  auto [y, n, b, se] = TakeVecs<4>();
  CachedQrm a;
  const int dead[] = {0, 2, 6, 10, 12, 16, 1, 4, 9, 13, 18, 20};
  std::vector<double> rows, ys;
  for (int copy = 0; copy < 3; ++copy)
    for (int g = 0; g < 12; ++g)
      for (int moth = 0; moth < 20; ++moth) {
        const double s = g / 6, l = g % 6;
        rows.insert(rows.end(), {1.0, s, l, s * l});
        ys.push_back(moth < dead[g] ? 1 : 0);
      }
  y->SetIt(false, ys);
  n->Size(y->Length(), false);
  n->SetVal(1);
  a->SetIt(y->Length(), 4, false, rows);
  EXPECT_EQ(LogisticRegress(*y, *n, *b, a.get(), 0, nullptr, se.get(), 1e-10), srConverged);
  // mpmath Newton at 40 digits on the grouped data (the test above).
  EXPECT_REL(*b,
             (std::vector<double>{-2.9935417551710286, 0.17498678785550619, 0.90603643546745744,
                                  0.35291298873649754}),
             1e-9);
  const double r3 = std::sqrt(3.0);
  EXPECT_REL(*se,
             (std::vector<double>{0.55269976105460995 / r3, 0.7783100816083164 / r3,
                                  0.16710166040079875 / r3, 0.26999025879703888 / r3}),
             1e-7);
}

// A saturated two-group table, with counts at both bounds in the intercept-
// only fit: B is the pooled logit, its error 1/sqrt(sum n·p·(1 - p)).
TEST(LogisticBinomial, SaturatedAndInterceptOnly) {
  auto [y, n, b, se, yc] = TakeVecs<5>();
  CachedQrm a;
  y->SetIt(false, {3, 6});
  n->SetIt(false, {10, 8});
  a->SetIt(2, 2, false, {1, 0, 1, 1});
  LogisticRegress(*y, *n, *b, a.get(), 0, yc.get(), se.get(), 1e-12);
  EXPECT_REL(*b, (std::vector<double>{Logit(0.3), Logit(0.75) - Logit(0.3)}), 1e-10);
  EXPECT_REL(*se, (std::vector<double>{std::sqrt(1 / 2.1), std::sqrt(1 / 2.1 + 1 / 1.5)}), 1e-8);
  EXPECT_REL(*yc, (std::vector<double>{3, 6}), 1e-9);

  // Intercept only, with y = 0 and y = n groups and an offset.
  y->SetIt(false, {0, 5, 7, 4});
  n->SetIt(false, {6, 5, 12, 9});
  const double p = 16.0 / 32, off = 0.25;
  EXPECT_EQ(LogisticRegress(*y, *n, *b, nullptr, off, nullptr, se.get(), 1e-12), srConverged);
  EXPECT_REL(*b, (std::vector<double>{Logit(p) - off}), 1e-10);
  EXPECT_NEAR((*b)[0], -off, 1e-10);
  EXPECT_REL(*se, (std::vector<double>{1 / std::sqrt(32 * p * (1 - p))}), 1e-8);
}

// Tolerance >= 1 ends the loop at once: B keeps its values, YCalc is not
// written, no weights exist for BStdDev. A negative Tolerance can never be
// met: the cap ends the loop at the fixed point.
TEST(LogisticBinomial, LoopThatNeverRunsAndLoopThatNeverSettles) {
  auto [y, n, b, se, yc] = TakeVecs<5>();
  y->SetIt(false, {3, 6});
  n->SetIt(false, {10, 8});
  b->SetIt(false, {7, 8, 9});
  yc->SetIt(false, {-1, -2});
  EXPECT_EQ(LogisticRegress(*y, *n, *b, nullptr, 0, yc.get(), se.get(), 1), srConverged);
  EXPECT_REL(*b, (std::vector<double>{7, 8, 9}), 0);
  EXPECT_REL(*yc, (std::vector<double>{-1, -2}), 0);
  ASSERT_EQ(se->Length(), 1);
  EXPECT_TRUE(std::isnan((*se)[0]));

  y->SetIt(false, {3, 5});
  EXPECT_EQ(LogisticRegress(*y, *n, *b, nullptr, 0, yc.get(), se.get(), -1), srMaxIterations);
  EXPECT_REL(*b, (std::vector<double>{Logit(8.0 / 18)}), 1e-12);
  EXPECT_REL(*se, (std::vector<double>{1 / std::sqrt(80.0 / 18)}), 1e-12);
}

// A group of no trials carries no information: its weight n·p·(1 - p) is 0
// (not 0/0) and its deviance terms vanish, so the fit is that of the others.
TEST(LogisticBinomial, GroupWithoutTrials) {
  auto [y, n, b, se] = TakeVecs<4>();
  y->SetIt(false, {0, 3, 5});
  n->SetIt(false, {0, 10, 10});
  EXPECT_EQ(LogisticRegress(*y, *n, *b, nullptr, 0, nullptr, se.get(), 1e-12), srConverged);
  EXPECT_REL(*b, (std::vector<double>{Logit(0.4)}), 1e-10);
  EXPECT_REL(*se, (std::vector<double>{1 / std::sqrt(20 * 0.4 * 0.6)}), 1e-8);

  // No covariate column at all: the offset alone is the linear predictor.
  CachedQrm none;
  none->Size(3, 0, false);
  EXPECT_EQ(LogisticRegress(*y, *n, *b, none.get(), 0.5, nullptr, se.get(), 1e-12), srConverged);
  EXPECT_EQ(b->Length(), 0);
  EXPECT_EQ(se->Length(), 0);
}

TEST(LogisticBinomial, Errors) {
  auto [y, n, b, c] = TakeVecs<4>();
  CachedQrm a;
  y->SetIt(false, {1, 2});
  n->SetIt(false, {3, 4});
  c->SetIt(true, {1, 0, 2, 0});
  a->Size(3, 1, false);
  EXPECT_EQ(ErrorMessage([&] { LogisticRegress(*c, *n, *b, nullptr, 0, nullptr, nullptr, 1e-8); }),
            "LogisticRegress: (y.Complex) or (n.Complex)");
  EXPECT_EQ(ErrorMessage([&] { LogisticRegress(*y, *c, *b, nullptr, 0, nullptr, nullptr, 1e-8); }),
            "LogisticRegress: (y.Complex) or (n.Complex)");
  EXPECT_EQ(ErrorMessage([&] { LogisticRegress(*y, *n, *b, a.get(), 0, nullptr, nullptr, 1e-8); }),
            "LogisticRegress: A.Rows <> y.Length");
  n->SetIt(false, {3, 4, 5});
  EXPECT_EQ(ErrorMessage([&] { LogisticRegress(*y, *n, *b, nullptr, 0, nullptr, nullptr, 1e-8); }),
            "LogisticRegress: n.Length <> y.Length");
}

// =================================================================== ordinal

struct OrdinalFit {
  CachedVec b, theta, se;
  double fmin = 0;
  TOptStopReason stop = srFailedToConverge;
  int iterations = 0;
  void Run(const TVec& y, const TQrm& a, bool init = true) {
    iterations = LogisticRegress(y, a, *b, *theta, *se, fmin, stop, 500, 1e-10, init);
  }
};

TEST(LogisticOrdinal, TwoCovariatesAgainstNewton) {
  CachedVec y;
  CachedQrm a;
  y->SetIt(false, {1, 1, 2, 1, 3, 2, 2, 3, 1, 3, 2, 3, 3, 2, 1, 3, 2, 1});
  a->SetIt(18, 2, false, {0.2, 1200, 0.5, 800,  1.1, 1500, -0.3, 900,  2.0, 1100, 0.9,  700,
                          1.4, 1300, 1.7, 1600, 0.1, 1400, 1.2,  1000, 0.4, 1250, 2.4,  950,
                          1.0, 1700, 0.7, 600,  0.8, 1000, 1.5,  500,  1.9, 1450, -0.5, 1150});
  OrdinalFit f;
  f.Run(*y, *a);
  EXPECT_NE(f.stop, srSingularHessian);
  EXPECT_NE(f.stop, srMaxIterations);
  EXPECT_REL(*f.theta, (std::vector<double>{1.7284763531986899, 4.7654904458722391}), 1e-9);
  EXPECT_REL(*f.b, (std::vector<double>{3.6382889160776351, -0.00022125620369295752}), 1e-5);
  EXPECT_REL(*f.se,
             (std::vector<double>{1.920335204943943, 2.4029146681667294, 1.2842554296492043,
                                  0.0015496113247393994}),
             1e-5);
  EXPECT_NEAR(f.fmin, 22.864534158605391, 1e-9);

  // Started at the answer (in the units of A), the fit stays there.
  OrdinalFit g;
  g.theta->Copy(*f.theta);
  g.b->Copy(*f.b);
  g.Run(*y, *a, false);
  EXPECT_REL(*g.theta, (std::vector<double>{1.7284763531986899, 4.7654904458722391}), 1e-6);
  EXPECT_REL(*g.b, (std::vector<double>{3.6382889160776351, -0.00022125620369295752}), 1e-5);
}

// Thresholds only, code 3 missing between 1 and 4: two thresholds, the
// logits of the cumulative proportions 0.3 and 0.6, with errors
// 1/sqrt(n·c·(1 - c)) and FMin = -2·sum n_j·ln(n_j/n).
TEST(LogisticOrdinal, ThresholdsOnlyWithAMissingCode) {
  CachedVec y;
  CachedQrm a;
  y->SetIt(false, {1, 1, 2, 4, 4, 4, 1, 2, 2, 4});
  OrdinalFit f;
  f.Run(*y, *a);
  EXPECT_EQ(f.b->Length(), 0);
  EXPECT_REL(*f.theta, (std::vector<double>{Logit(0.3), Logit(0.6)}), 1e-9);
  EXPECT_REL(*f.se,
             (std::vector<double>{1 / std::sqrt(10 * 0.3 * 0.7), 1 / std::sqrt(10 * 0.6 * 0.4)}),
             1e-12);
  EXPECT_NEAR(f.fmin, -2 * (6 * std::log(0.3) + 4 * std::log(0.4)), 1e-10);
}

// Two categories and a 0/1 covariate is the saturated binomial model for the
// event Y = 1: P(Y <= 1 | x) = logistic(θ - x·β), so θ = logit p0 and β =
// logit p0 - logit p1; the binomial form on the grouped counts agrees.
TEST(LogisticOrdinal, BinaryOutcomeIsTheBinomialModel) {
  CachedVec y;
  CachedQrm a;
  std::vector<double> codes, x;
  for (int i = 0; i < 10; ++i) {
    codes.push_back(i < 3 ? 1 : 2);
    x.push_back(0);
  }
  for (int i = 0; i < 8; ++i) {
    codes.push_back(i < 6 ? 1 : 2);
    x.push_back(1);
  }
  y->SetIt(false, codes);
  a->SetIt(18, 1, false, x);
  OrdinalFit f;
  f.Run(*y, *a);
  const double v0 = 1 / (10 * 0.3 * 0.7), v1 = 1 / (8 * 0.75 * 0.25);
  EXPECT_REL(*f.theta, (std::vector<double>{Logit(0.3)}), 1e-7);
  EXPECT_REL(*f.b, (std::vector<double>{Logit(0.3) - Logit(0.75)}), 1e-7);
  EXPECT_REL(*f.se, (std::vector<double>{std::sqrt(v0), std::sqrt(v0 + v1)}), 1e-9);
}

// A zero covariate column gives a Hessian with a zero row: Marquardt stops
// with srSingularHessian and leaves its inverse untouched, so BStdDev must
// not show what a previous fit left in the pooled work matrix. One category
// with a covariate has a zero Hessian altogether.
TEST(LogisticOrdinal, SingularHessianGivesNaNErrors) {
  CachedVec y;
  CachedQrm a;
  y->SetIt(false, {1, 2, 1, 3, 2, 3, 1, 2});
  a->SetIt(8, 2, false, {0.1, 0, 0.7, 0, 0.2, 0, 1.5, 0, 0.4, 0, 1.1, 0, 0.9, 0, 0.3, 0});
  OrdinalFit first;
  CachedQrm one;
  one->SetIt(8, 1, false, {0.1, 0.7, 0.2, 1.5, 0.4, 1.1, 0.9, 0.3});
  first.Run(*y, *one);
  ASSERT_TRUE(std::isfinite((*first.se)[0]));
  first.se->SetZero();

  OrdinalFit f;
  f.Run(*y, *a);
  EXPECT_EQ(f.stop, srSingularHessian);
  ASSERT_EQ(f.se->Length(), 4);
  for (int j = 0; j < 4; ++j) EXPECT_TRUE(std::isnan((*f.se)[j])) << j;

  y->SetVal(2);
  OrdinalFit g;
  g.Run(*y, *one);
  EXPECT_EQ(g.theta->Length(), 0);
  EXPECT_EQ(g.stop, srSingularHessian);
  EXPECT_EQ(g.fmin, 0);
  ASSERT_EQ(g.se->Length(), 1);
  EXPECT_TRUE(std::isnan((*g.se)[0]));

  // Nothing to fit at all.
  CachedQrm none;
  OrdinalFit h;
  h.Run(*y, *none);
  EXPECT_EQ(h.stop, srConverged);
  EXPECT_EQ(h.se->Length(), 0);
  EXPECT_EQ(h.fmin, 0);
}

// An interior code that is no integer matches no category: its probability
// is 0 and FMin INF, and the minimizer still ends.
TEST(LogisticOrdinal, NonIntegerCodeGivesInfiniteObjective) {
  CachedVec y;
  CachedQrm a;
  y->SetIt(false, {1, 2, 1.5, 3, 2, 1, 3});
  OrdinalFit f;
  f.Run(*y, *a);
  EXPECT_EQ(f.theta->Length(), 2);
  EXPECT_EQ(f.fmin, INF);
}

// Completely separated codes drive the coefficient to infinity: the linear
// predictor of the far observation at -500 passes the range of e^t (709.78),
// where e^t/(1 + e^t) would be INF/INF, and the fit still ends with finite
// numbers and a likelihood close to 1.
TEST(LogisticOrdinal, SeparatedCodesStayFinite) {
  CachedVec y;
  CachedQrm a;
  y->SetIt(false, {1, 1, 1, 1, 2, 2, 2, 3, 3, 3});
  a->SetIt(10, 1, false, {-500, 0, 1, 2, 10, 11, 12, 20, 21, 22});
  OrdinalFit f;
  f.Run(*y, *a);
  EXPECT_TRUE(std::isfinite(f.fmin));
  EXPECT_LT(f.fmin, 1e-3);
  for (int j = 0; j < 2; ++j) EXPECT_TRUE(std::isfinite((*f.theta)[j])) << j;
  EXPECT_TRUE(std::isfinite((*f.b)[0]));
  EXPECT_GT((*f.b)[0], 1);
}

TEST(LogisticOrdinal, Errors) {
  auto [y, b, theta, se, c] = TakeVecs<5>();
  CachedQrm a;
  double fmin = 0;
  TOptStopReason stop{};
  auto run = [&](const TVec& yy, bool init) {
    return ErrorMessage(
        [&] { LogisticRegress(yy, *a, *b, *theta, *se, fmin, stop, 10, 1e-8, init); });
  };
  c->SetIt(true, {1, 0, 2, 0});
  EXPECT_EQ(run(*c, true), "LogisticRegress: (y.Complex) or (A.Complex)");
  EXPECT_EQ(run(*y, true), "LogisticRegress: y.Length = 0");
  y->SetIt(false, {1, NaN, 2});
  EXPECT_EQ(run(*y, true), "LogisticRegress: y contains NaN");
  y->SetIt(false, {1, 2, 2.6});
  EXPECT_EQ(run(*y, true), "LogisticRegress: Round(min y) or Round(max y) is no code in y");
  y->SetIt(false, {1, 2, 3, 2});
  theta->SetIt(false, {0});
  EXPECT_EQ(run(*y, false), "LogisticRegress: Theta.Length <> number of thresholds");
  a->SetIt(4, 1, false, {1, 2, 3, 4});
  theta->SetIt(false, {0, 1});
  b->Size(0, false);
  EXPECT_EQ(run(*y, false), "LogisticRegress: B.Length <> A.Cols");
  a->SetIt(3, 1, false, {1, 2, 3});
  EXPECT_EQ(run(*y, true), "LogisticRegress: A.Rows <> y.Length");
}

}  // namespace
}  // namespace orb
