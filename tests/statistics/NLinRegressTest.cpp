// Non-linear regression on every minimizer and the numerical gradient: exact
// data of known curves, the gradient against analytic derivatives, weights
// against replicated points, and the error paths.
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <vector>

#include "statistics/RegModels.h"
#include "statistics/Regress.h"
#include "support/ErrorMessage.h"
#include "support/NumericChecks.h"
#include "tests/statistics/ReplicatedPoints.h"

namespace orb {
namespace {

using orb::testing::ErrorMessage;

using testing::Doubles;

// GradStepSize is a program-wide setting: each test that changes it puts it
// back.
class StepSize {
 public:
  explicit StepSize(double h) : old_(GradStepSize) { GradStepSize = h; }
  ~StepSize() { GradStepSize = old_; }
  StepSize(const StepSize&) = delete;
  StepSize& operator=(const StepSize&) = delete;

 private:
  double old_;
};

// =================================================================== NumericDerive

TEST(NumericDerive, LinearModelGivesOneAndX) {
  CachedVec g;
  g->Size(2, false);
  const std::vector<double> b{3, -2};
  NumericDerive(LineEval, 4.5, 0, b, *g);
  EXPECT_NEAR((*g)[0], 1, 1e-12);
  EXPECT_NEAR((*g)[1], 4.5, 1e-12);
  EXPECT_EQ(b, (std::vector<double>{3, -2}));
}

// Against the analytic gradient of the exponential model: the extrapolation
// leaves an error of order h⁶ f⁽⁷⁾, far below the rounding of the steps.
TEST(NumericDerive, MatchesAnalyticGradients) {
  auto [g, ga] = TakeVecs<2>();
  g->Size(2, false);
  for (const double x : {-2.0, 0.5, 3.0}) {
    const std::vector<double> b{1.7, 0.45};
    NumericDerive(ExpEval, x, 0, b, *g);
    ExpDeriv(ExpEval, x, ExpEval(b, x), b, *ga);
    for (int k = 0; k < 2; ++k) EXPECT_REL((*g)[k], (*ga)[k], 1e-10) << k << " at " << x;
  }
}

// The six model calls of a parameter, in order b - h, b + h, b - 2h, b + 2h,
// b - 4h, b + 4h, with h = (|b| + 1)·GradStepSize from |b| = 1 on,
// 2·|b|·GradStepSize below it and GradStepSize at 0; the other parameter is
// left as it is.
TEST(NumericDerive, StepsAndOrderOfTheModelCalls) {
  struct Case {
    double stepSize, b0, b1, h0, h1;
    double tol;  // of the slopes: rounding of b0 + b1 over the step
  };
  const Case cases[] = {{1e-3, 0, 1000, 1e-3, 1001 * 1e-3, 1e-9},
                        {1e-5, 3e-7, -0.5, 2 * 3e-7 * 1e-5, 2 * 0.5 * 1e-5, 1e-4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.b0);
    const StepSize step(c.stepSize);
    std::vector<std::vector<double>> calls;
    const TRegressFunction f = [&](std::span<const double> b, double) {
      calls.emplace_back(b.begin(), b.end());
      return b[0] + b[1];
    };
    CachedVec g;
    g->Size(2, false);
    NumericDerive(f, 0, 0, std::vector<double>{c.b0, c.b1}, *g);
    ASSERT_EQ(calls.size(), 12u);
    const double t[6] = {-1, 1, -2, 2, -4, 4};
    for (int i = 0; i < 6; ++i) {
      EXPECT_DOUBLE_EQ(calls[std::size_t(i)][0], c.b0 + t[i] * c.h0);
      EXPECT_EQ(calls[std::size_t(i)][1], c.b1);
      EXPECT_EQ(calls[std::size_t(6 + i)][0], c.b0);
      EXPECT_DOUBLE_EQ(calls[std::size_t(6 + i)][1], c.b1 + t[i] * c.h1);
    }
    EXPECT_NEAR((*g)[0], 1, c.tol);
    EXPECT_NEAR((*g)[1], 1, c.tol);
  }
}

// The cubic denominator term of the NIST Hahn1 model, 1/(1 + b·x³) at
// x = 900 and b = -1.2e-9 (b·x³ = -0.8748): a step of GradStepSize·(|b| + 1)
// = 1e-5 moved b·x³ by 7290, across the pole. The derivative is
// -x³/(1 + b·x³)².
TEST(NumericDerive, ParameterFarBelowTheStepSize) {
  const StepSize step(1e-5);
  const double x = 900, b = -1.2e-9;
  const TRegressFunction f = [](std::span<const double> p, double X) {
    return 1 / (1 + p[0] * X * X * X);
  };
  CachedVec g;
  g->Size(1, false);
  NumericDerive(f, x, 0, std::vector<double>{b}, *g);
  const double d = 1 + b * x * x * x;
  const double exact = -x * x * x / (d * d);
  EXPECT_REL((*g)[0], exact, 1e-8);
}

TEST(NumericDerive, ShortGradientRaises) {
  CachedVec g;
  g->Size(1, false);
  EXPECT_EQ(ErrorMessage([&] {
              NumericDerive(LineEval, 0, 0, std::vector<double>{1, 2}, *g);
            }),
            "NumericDerive: Grad.Length < Length(B)");
}

// =================================================================== NLinRegress

// y = 2·exp(-0.5·x) at 12 points, exactly.
void Decay(TVec& x, TVec& y) {
  x.Size(12, false);
  y.Size(12, false);
  for (int i = 0; i < 12; ++i) {
    x[i] = 0.5 * i;
    y[i] = 2 * std::exp(-0.5 * x[i]);
  }
}

struct MethodCase {
  TOptMethod method;
  double tol;  // of the fitted parameters
};

class NLinRegressMethods : public ::testing::TestWithParam<MethodCase> {};

// Every method fits the exact curve from the same start, with the numerical
// gradient and with the analytic one, and reports why it stopped.
TEST_P(NLinRegressMethods, FitsAnExactCurve) {
  const MethodCase c = GetParam();
  auto [x, y, b, yc] = TakeVecs<4>();
  Decay(*x, *y);
  for (const bool analytic : {false, true}) {
    b->SetIt(false, {1, -0.2});
    TOptStopReason stop = srFailedToConverge;
    const int it = NLinRegress(*x, *y, ExpEval, analytic ? TDeriveProcedure(ExpDeriv) : nullptr, *b,
                               c.method, stop, nullptr, yc.get(), true, 5000, 1e-10, 1e-12);
    EXPECT_GT(it, 0);
    EXPECT_NE(stop, srFailedToConverge);
    EXPECT_NE(stop, srMaxIterations);
    EXPECT_NEAR((*b)[0], 2, c.tol) << "analytic " << analytic;
    EXPECT_NEAR((*b)[1], -0.5, c.tol) << "analytic " << analytic;
    // YCalc is the model at the returned B.
    for (int i = 0; i < 12; ++i) EXPECT_EQ((*yc)[i], ExpEval(b->Values(), (*x)[i])) << i;
  }
}

INSTANTIATE_TEST_SUITE_P(Methods, NLinRegressMethods,
                         ::testing::Values(MethodCase{optSimplex, 1e-6},
                                           MethodCase{optMarquardt, 1e-9},
                                           MethodCase{optBFGS, 1e-6}, MethodCase{optDFP, 1e-6},
                                           MethodCase{optConjGradFR, 1e-5},
                                           MethodCase{optConjGradPR, 1e-5}));

// Integer weights act like replicated points; all weights 1 like none.
TEST(NLinRegress, WeightsActLikeReplicatedPoints) {
  auto [x, y, w, xr, yr, b, br] = TakeVecs<7>();
  const std::vector<double> xs{0.5, 1, 2, 3, 5, 8}, ys{1.9, 1.1, 0.9, 0.42, 0.18, 0.05},
      ws{2, 1, 3, 1, 2, 1};
  orb::testing::ReplicatedPoints(xs, ys, ws, *x, *y, *w, *xr, *yr);
  TOptStopReason s1, s2;
  b->SetIt(false, {1, -0.2});
  br->SetIt(false, {1, -0.2});
  NLinRegress(*x, *y, ExpEval, ExpDeriv, *b, optMarquardt, s1, w.get(), nullptr, false, 1000, 1e-12,
              1e-14);
  NLinRegress(*xr, *yr, ExpEval, ExpDeriv, *br, optMarquardt, s2, nullptr, nullptr, false, 1000,
              1e-12, 1e-14);
  EXPECT_NEAR((*b)[0], (*br)[0], 1e-9);
  EXPECT_NEAR((*b)[1], (*br)[1], 1e-9);
  // Unit weights: the unweighted run, step by step.
  w->SetVal(1);
  b->SetIt(false, {1, -0.2});
  br->SetIt(false, {1, -0.2});
  const int i1 = NLinRegress(*x, *y, ExpEval, nullptr, *b, optBFGS, s1, w.get(), nullptr, true,
                             1000, 1e-10, 1e-12);
  const int i2 = NLinRegress(*x, *y, ExpEval, nullptr, *br, optBFGS, s2, nullptr, nullptr, true,
                             1000, 1e-10, 1e-12);
  EXPECT_EQ(i1, i2);
  EXPECT_EQ(s1, s2);
  EXPECT_EQ(Doubles(*b), Doubles(*br));
}

// A model that carries state in its lambda, and a method value outside the
// enumeration, which runs nothing.
TEST(NLinRegress, StatefulModelAndUnknownMethod) {
  auto [x, y, b] = TakeVecs<3>();
  Decay(*x, *y);
  int calls = 0;
  const TRegressFunction f = [&](std::span<const double> p, double t) {
    ++calls;
    return ExpEval(p, t);
  };
  b->SetIt(false, {1, -0.2});
  TOptStopReason stop = srConverged;
  EXPECT_EQ(NLinRegress(*x, *y, f, nullptr, *b, TOptMethod(17), stop, nullptr, nullptr, false, 10,
                        1e-6, 1e-6),
            0);
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(stop, srFailedToConverge);
  EXPECT_EQ(Doubles(*b), (std::vector<double>{1, -0.2}));
  NLinRegress(*x, *y, f, nullptr, *b, optMarquardt, stop, nullptr, nullptr, false, 100, 1e-8,
              1e-10);
  EXPECT_GT(calls, 0);
  EXPECT_NEAR((*b)[0], 2, 1e-7);
}

// The numerical gradient that stands in for a nil DeriveProc is NumericDerive
// at every point, to the last bit: the same fit as NumericDerive handed in
// as the caller's derivative, over several blocks of points and a partial
// one, weighted and not, for Marquardt and BFGS.
TEST(NLinRegress, NilDeriveIsNumericDeriveAtEveryPoint) {
  auto [x, y, w, b, bn] = TakeVecs<5>();
  const int n = 700;
  x->Size(n, false);
  y->Size(n, false);
  w->Size(n, false);
  for (int i = 0; i < n; ++i) {
    (*x)[i] = 0.01 * i;
    (*y)[i] = 2 * std::exp(-0.5 * (*x)[i]) + 0.01 * std::sin(7.0 * i);
    (*w)[i] = 1 + (i % 3);
  }
  const TDeriveProcedure perPoint = [](const TRegressFunction& f, double t, double v,
                                       std::span<const double> p,
                                       TVec& g) { NumericDerive(f, t, v, p, g); };
  for (const TOptMethod method : {optMarquardt, optBFGS}) {
    for (const TVec* weights : std::vector<const TVec*>{nullptr, w.get()}) {
      TOptStopReason s1, s2;
      b->SetIt(false, {1, -0.2});
      bn->SetIt(false, {1, -0.2});
      const int i1 = NLinRegress(*x, *y, ExpEval, nullptr, *b, method, s1, weights, nullptr, false,
                                 500, 1e-10, 1e-12);
      const int i2 = NLinRegress(*x, *y, ExpEval, perPoint, *bn, method, s2, weights, nullptr,
                                 false, 500, 1e-10, 1e-12);
      EXPECT_EQ(i1, i2);
      EXPECT_EQ(s1, s2);
      EXPECT_EQ(Doubles(*b), Doubles(*bn)) << method << " weighted " << (weights != nullptr);
    }
  }
}

// The power model with its analytic gradient through the overloaded names.
TEST(NLinRegress, PowerModelWithItsGradient) {
  auto [x, y, b] = TakeVecs<3>();
  std::vector<double> xs, ys;
  for (int i = 1; i <= 10; ++i) {
    xs.push_back(i);
    ys.push_back(3 * std::pow(i, 1.5));
  }
  x->SetIt(false, xs);
  y->SetIt(false, ys);
  b->SetIt(false, {1, 1});
  TOptStopReason stop;
  NLinRegress(*x, *y, PowerEval, PowerDeriv, *b, optMarquardt, stop, nullptr, nullptr, false, 200,
              1e-12, 1e-14);
  EXPECT_NEAR((*b)[0], 3, 1e-9);
  EXPECT_NEAR((*b)[1], 1.5, 1e-10);
}

TEST(NLinRegress, Errors) {
  auto [x, y, w, b] = TakeVecs<4>();
  TOptStopReason stop;
  x->SetIt(false, {1, 2, 3});
  y->SetIt(false, {1, 2});
  b->SetIt(false, {1, 1});
  auto run = [&](const TRegressFunction& f, const TVec* weights) {
    NLinRegress(*x, *y, f, nullptr, *b, optMarquardt, stop, weights, nullptr, false, 10, 1e-6,
                1e-6);
  };
  EXPECT_EQ(ErrorMessage([&] { run(LineEval, nullptr); }), "NLinRegress: X.Length <> Y.Length");
  y->SetIt(false, {1, 2, 3});
  w->SetIt(false, {1, 1});
  EXPECT_EQ(ErrorMessage([&] { run(LineEval, w.get()); }),
            "NLinRegress: Weights.Length <> Y.Length");
  b->SetIt(true, {1, 0, 1, 0});
  EXPECT_EQ(ErrorMessage([&] { run(LineEval, nullptr); }),
            "NLinRegress: X.Complex or Y.Complex or Weights.Complex or B.Complex");
  b->SetIt(false, {1, 1});
  w->SetIt(true, {1, 0, 1, 0, 1, 0});
  EXPECT_EQ(ErrorMessage([&] { run(LineEval, w.get()); }),
            "NLinRegress: X.Complex or Y.Complex or Weights.Complex or B.Complex");
  EXPECT_EQ(ErrorMessage([&] { run(TRegressFunction(), nullptr); }),
            "NLinRegress: RegressFun = nil");
  // Nothing to fit: no observations, or no parameters. The model must not
  // be called, and no stop reason may claim convergence.
  int calls = 0;
  const TRegressFunction counted = [&calls](std::span<const double> B, double X) {
    ++calls;
    return B.empty() ? 0.0 : B[0] * X;
  };
  for (const TOptMethod m :
       {optSimplex, optMarquardt, optBFGS, optDFP, optConjGradFR, optConjGradPR}) {
    x->Size(0, false);
    y->Size(0, false);
    b->SetIt(false, {1, 1});
    EXPECT_EQ(ErrorMessage([&] {
                NLinRegress(*x, *y, counted, nullptr, *b, m, stop, nullptr, nullptr, true, 10, 1e-6,
                            1e-6);
              }),
              "NLinRegress: Y.Length = 0")
        << m;
    x->SetIt(false, {1, 2, 3});
    y->SetIt(false, {1, 2, 3});
    b->Size(0, false);
    EXPECT_EQ(ErrorMessage([&] {
                NLinRegress(*x, *y, counted, nullptr, *b, m, stop, nullptr, nullptr, true, 10, 1e-6,
                            1e-6);
              }),
              "NLinRegress: B.Length = 0")
        << m;
  }
  EXPECT_EQ(calls, 0);
  x->SetIt(false, {1, 2, 3});
  y->SetIt(false, {1, 2, 3});
  b->SetIt(false, {1, 1});
  const TRegressFunction failing = [](std::span<const double>, double) -> double {
    throw std::runtime_error("model failed");
  };
  EXPECT_EQ(ErrorMessage([&] { run(failing, nullptr); }), "NLinRegress : model failed");
}

}  // namespace
}  // namespace orb
