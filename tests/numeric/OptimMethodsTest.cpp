// The minimizers on test functions with known minima: Rosenbrock's valley
// from (-1.2, 1) (minimum 0 at (1, 1), Rosenbrock 1960), separable
// quadratics, and fixtures that show the stop reasons and the guarantees the
// regression callbacks rely on (objective before gradient, FMin belonging to
// the returned point).
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "numeric/Optimization.h"
#include "tests/numeric/VecBuild.h"

namespace orb {
namespace {

using namespace orb::testing;
using Pt = std::vector<double>;

// A test function with its gradient and Hessian that checks the invariant
// the regression callbacks rely on: a gradient (or Hessian) is only asked
// for at the point of the last objective evaluation.
struct Problem {
  std::function<double(const Pt&)> f;
  std::function<void(const Pt&, double*)> grad;
  std::function<void(const Pt&, double*, double*)> hess;  // row-major n x n
  Pt last;
  int fevals = 0, gevals = 0;
  bool invariantBroken = false;

  TOptFunction Fun() {
    return [this](std::span<const double> p, std::span<const double>, std::span<void* const>) {
      last.assign(p.begin(), p.end());
      ++fevals;
      return f(last);
    };
  }
  TOptGradProcedure Grad() {
    return [this](const TOptFunction&, std::span<const double> p, std::span<const double>,
                  std::span<void* const>, TVec& g) {
      const Pt x(p.begin(), p.end());
      if (x != last) invariantBroken = true;
      ++gevals;
      grad(x, g.Values().data());
    };
  }
  TOptGradHessProcedure GradHess() {
    return [this](const TOptFunction&, std::span<const double> p, std::span<const double>,
                  std::span<void* const>, TVec& g, TQrm& h) {
      const Pt x(p.begin(), p.end());
      if (x != last) invariantBroken = true;
      ++gevals;
      grad(x, g.Values().data());
      hess(x, g.Values().data(), h.Values().data());
    };
  }
};

Problem Rosenbrock() {
  Problem p;
  p.f = [](const Pt& x) {
    const double a = x[1] - x[0] * x[0], b = 1 - x[0];
    return 100 * a * a + b * b;
  };
  p.grad = [](const Pt& x, double* g) {
    const double a = x[1] - x[0] * x[0];
    g[0] = -400 * x[0] * a - 2 * (1 - x[0]);
    g[1] = 200 * a;
  };
  p.hess = [](const Pt& x, double*, double* h) {
    h[0] = 1200 * x[0] * x[0] - 400 * x[1] + 2;
    h[1] = h[2] = -400 * x[0];
    h[3] = 200;
  };
  return p;
}

// sum (i + 1)·(x_i - c_i)^2 with c_i = i - 1.5.
Problem Quadratic(int n) {
  Problem p;
  p.f = [n](const Pt& x) {
    double s = 0;
    for (int i = 0; i < n; ++i) s += (i + 1) * (x[i] - (i - 1.5)) * (x[i] - (i - 1.5));
    return s;
  };
  p.grad = [n](const Pt& x, double* g) {
    for (int i = 0; i < n; ++i) g[i] = 2 * (i + 1) * (x[i] - (i - 1.5));
  };
  p.hess = [n](const Pt&, double*, double* h) {
    for (int i = 0; i < n * n; ++i) h[i] = 0;
    for (int i = 0; i < n; ++i) h[i * n + i] = 2 * (i + 1);
  };
  return p;
}

// The same problem with a gradient of the wrong sign: every direction the
// gradient suggests climbs.
Problem Uphill(Problem p) {
  auto g = p.grad;
  p.grad = [g](const Pt& x, double* out) {
    g(x, out);
    out[0] = -out[0];
    out[1] = -out[1];
  };
  return p;
}

std::span<void* const> NoPtrs() { return {}; }
std::span<const double> NoConsts() { return {}; }

enum Method { kSimplex, kBFGS, kDFP, kBFGSClose, kDFPClose, kCGFR, kCGPR, kCGPRClose, kMarquardt };
const char* Name(Method m) {
  static const char* names[] = {"Simplex", "BFGS",  "DFP",         "BFGS close", "DFP close",
                                "CG FR",   "CG PR", "CG PR close", "Marquardt"};
  return names[m];
}

struct Outcome {
  Pt x;
  double fmin;
  TOptStopReason reason;
  int iterations;
};

Outcome Minimize(Method m, Problem& p, Pt x, int maxIter, double tol, double gradTol,
                 std::vector<std::string>* log = nullptr) {
  Outcome o{};
  TQrm invHess;
  switch (m) {
    case kSimplex:
      o.iterations = Simplex(p.Fun(), x, NoConsts(), NoPtrs(), o.fmin, o.reason, maxIter, tol, log);
      break;
    case kBFGS:
    case kDFP:
    case kBFGSClose:
    case kDFPClose:
      o.iterations =
          BFGS(p.Fun(), p.Grad(), x, NoConsts(), NoPtrs(), o.fmin, invHess, o.reason,
               m == kDFP || m == kDFPClose, m == kBFGS || m == kDFP, maxIter, tol, gradTol, log);
      break;
    case kMarquardt:
      o.iterations = Marquardt(p.Fun(), p.GradHess(), x, NoConsts(), NoPtrs(), o.fmin, invHess,
                               o.reason, maxIter, tol, gradTol, 0.01, log);
      break;
    case kCGFR:
    case kCGPR:
    case kCGPRClose:
      o.iterations = ConjGrad(p.Fun(), p.Grad(), x, NoConsts(), NoPtrs(), o.fmin, o.reason,
                              m == kCGFR, m != kCGPRClose, maxIter, tol, gradTol, log);
      break;
  }
  o.x = x;
  return o;
}

const Method kAll[] = {kSimplex, kBFGS, kDFP, kBFGSClose, kDFPClose, kCGFR, kCGPR, kCGPRClose};
const Method kGradient[] = {kBFGS, kDFP, kBFGSClose, kDFPClose, kCGFR, kCGPR, kCGPRClose};

// ---------------------------------------------------------------- Rosenbrock

TEST(OptimMethods, RosenbrockReachesOneOne) {
  // DFP with the soft search at the weak Wolfe constant 0.99 of BFGS crawled
  // along the valley to the iteration limit (f about 5e-4 after 2·10^4
  // iterations); its own constant 0.5 reaches the minimum.
  const Method methods[] = {kSimplex, kBFGS, kDFP,       kBFGSClose, kDFPClose,
                            kCGFR,    kCGPR, kCGPRClose, kMarquardt};
  for (Method m : methods) {
    Problem p = Rosenbrock();
    const Outcome o = Minimize(m, p, {-1.2, 1}, 20000, 1e-12, 1e-10);
    EXPECT_NEAR(o.x[0], 1, 1e-4) << Name(m) << " reason " << o.reason << " it " << o.iterations;
    EXPECT_NEAR(o.x[1], 1, 2e-4) << Name(m);
    EXPECT_LT(o.fmin, 1e-8) << Name(m);
    EXPECT_NE(o.reason, srMaxIterations) << Name(m);
    EXPECT_FALSE(p.invariantBroken) << Name(m);
    // FMin belongs to the returned point, bit for bit.
    EXPECT_EQ(o.fmin, p.f(o.x)) << Name(m);
  }
}

TEST(OptimMethods, QuadraticMinimum) {
  for (Method m :
       {kSimplex, kBFGS, kDFP, kBFGSClose, kDFPClose, kCGFR, kCGPR, kCGPRClose, kMarquardt}) {
    Problem p = Quadratic(4);
    const Outcome o = Minimize(m, p, {0, 0, 0, 0}, 5000, 1e-12, 1e-9);
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(o.x[i], i - 1.5, 1e-4) << Name(m) << " " << i;
    EXPECT_FALSE(p.invariantBroken) << Name(m);
    EXPECT_EQ(o.fmin, p.f(o.x)) << Name(m);
  }
}

// ---------------------------------------------------------------- edge cases

TEST(OptimMethods, SmallGradientAtTheStartMakesNoIteration) {
  for (Method m : kGradient) {
    Problem p = Quadratic(3);
    const Pt start = {-1.5, -0.5, 0.5 + 1e-9};  // |g|inf = 6e-9
    const Outcome o = Minimize(m, p, start, 100, 1e-8, 1e-8);
    EXPECT_EQ(o.iterations, 0) << Name(m);
    EXPECT_EQ(o.reason, srSmallGradient) << Name(m);
    EXPECT_EQ(o.x, start) << Name(m);
    EXPECT_EQ(o.fmin, p.f(start)) << Name(m);
  }
}

TEST(OptimMethods, GradientMethodsStopWithZeroStepWhenNothingIsAccepted) {
  // A gradient of the wrong sign: every search direction climbs, the line
  // search accepts nothing, and the point does not move. That is no
  // convergence.
  for (Method m : kGradient) {
    Problem p = Uphill(Quadratic(2));
    const Pt start = {3, 4};
    const Outcome o = Minimize(m, p, start, 100, 1e-6, 1e-12);
    EXPECT_EQ(o.reason, srZeroXStep) << Name(m);
    EXPECT_EQ(o.iterations, 1) << Name(m);
    EXPECT_EQ(o.x, start) << Name(m);
    EXPECT_EQ(o.fmin, p.f(start)) << Name(m);
  }
}

TEST(OptimMethods, MaxIterationsCountsOneMore) {
  // Marquardt returns its outer iterations plus 1: 4 as well.
  for (Method m : {kSimplex, kBFGS, kDFP, kCGFR, kCGPR, kMarquardt}) {
    Problem p = Rosenbrock();
    const Outcome o = Minimize(m, p, {-1.2, 1}, 3, 1e-15, 1e-15);
    EXPECT_EQ(o.reason, srMaxIterations) << Name(m);
    EXPECT_EQ(o.iterations, 4) << Name(m);
    EXPECT_EQ(o.fmin, p.f(o.x)) << Name(m);
  }
}

TEST(OptimMethods, LogHeadersAndNumbering) {
  struct Case {
    Method m;
    const char* name;
    const char* first;  // number of the first iteration line
  };
  const Case cases[] = {{kSimplex, "Simplex", "0000"},
                        {kBFGS, "BFGS", "0001"},
                        {kDFP, "BFGS", "0001"},
                        {kCGPR, "ConjGrad", "0001"}};
  for (const Case& c : cases) {
    Problem p = Rosenbrock();
    std::vector<std::string> log;
    const Outcome o = Minimize(c.m, p, {-1.2, 1}, 4, 1e-3, 1e-12, &log);
    ASSERT_EQ(log.size(), std::size_t(o.iterations) + 2) << c.name;
    EXPECT_EQ(log[0], c.name);
    EXPECT_EQ(log[1], "Iteration Fun");
    EXPECT_EQ(log[2].substr(0, 10), std::string(c.first) + "      ") << c.name;
    // BFGS logs FMin before its step: f(-1.2, 1) = 24.2 with Tol = 1e-3,
    // two digits and three decimals.
    if (c.m == kBFGS || c.m == kDFP) {
      EXPECT_EQ(log[2], "0001      24.000");
    }
  }
}

TEST(OptimMethods, ZeroToleranceWithALog) {
  for (Method m : kAll) {
    Problem p = Quadratic(2);
    std::vector<std::string> log;
    const Outcome o = Minimize(m, p, {1, 1}, 30, 0.0, 0.0, &log);
    ASSERT_GE(log.size(), 3u) << Name(m);
    // Eighteen decimals, the most the fixed format takes.
    const std::string& line = log[2];
    EXPECT_EQ(line.size() - line.find('.') - 1, 18u) << line;
    EXPECT_EQ(o.fmin, p.f(o.x)) << Name(m);
  }
}

TEST(OptimMethods, BFGSSoftSearchConvergesOnAQuadratic) {
  for (Method m : {kBFGS, kDFP}) {
    Problem p = Quadratic(3);
    const Outcome o = Minimize(m, p, {4, -2, 7}, 200, 1e-7, 0.0);
    EXPECT_EQ(o.reason, srConverged) << Name(m);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(o.x[i], i - 1.5, 1e-6) << Name(m);
  }
}

// 1e-6·(x0 - 1010)^2/2 + (x1 - 1000.0001)^2/8 from (1000, 1000): the
// identity rates the curvature along x0 a million times too high, and the
// first direction -g = (1e-5, 2.5e-5) has its line minimum at a = 4.64
// (Nocedal and Wright 2006, eq. 3.26: a = g'g / g'Hg). The close search
// stretches the step to that minimum, DFP's soft search to a = 4, where the
// slope has fallen to 14 % of its start; both steps settle, move the point
// by 1e-7 of itself, and leave x0 1 % short of the minimum. BFGS's soft
// search stops at a = 1 with 78 % of the slope left. None of these steps
// was the approximation's own step settling: no convergence.
TEST(OptimMethods, AStretchedStepIsNoConvergence) {
  for (Method m : {kBFGS, kDFP, kBFGSClose, kDFPClose}) {
    Problem p;
    p.f = [](const Pt& x) {
      return 0.5e-6 * (x[0] - 1010) * (x[0] - 1010) +
             0.125 * (x[1] - 1000.0001) * (x[1] - 1000.0001);
    };
    p.grad = [](const Pt& x, double* g) {
      g[0] = 1e-6 * (x[0] - 1010);
      g[1] = 0.25 * (x[1] - 1000.0001);
    };
    const Outcome o = Minimize(m, p, {1000, 1000}, 100, 1e-6, 0);
    EXPECT_EQ(o.reason, srSmallXStep) << Name(m);
    EXPECT_EQ(o.iterations, 1) << Name(m);
    EXPECT_LT(o.x[0], 1000.001) << Name(m);
  }
}

// 1 + (x0 - 1)^2 + 10·(x1 - 2)^2 with 1e-8 added or taken away by the bits
// of the point, as rounding does. Near the minimum the objective cannot
// resolve a decrease below 1e-8: DFP's last trial step promises less, its
// change lies outside what its slopes allow, the search takes a point
// 1e-8 lower by rounding alone, and the point, within 5e-7 of the minimum,
// has converged as far as the objective tells. BFGS proves its
// approximation on its last step.
TEST(OptimMethods, BFGSConvergesWhereTheObjectiveCannotResolveADecrease) {
  auto jitter = [](const Pt& x) {
    std::uint64_t h = std::bit_cast<std::uint64_t>(x[0]) * 0x9E3779B97F4A7C15ull ^
                      std::bit_cast<std::uint64_t>(x[1]);
    h ^= h >> 29;
    h *= 0xBF58476D1CE4E5B9ull;
    h ^= h >> 32;
    return h >> 63 ? 1e-8 : -1e-8;
  };
  for (Method m : {kBFGS, kDFP}) {
    Problem p;
    p.f = [jitter](const Pt& x) {
      return 1 + (x[0] - 1) * (x[0] - 1) + 10 * (x[1] - 2) * (x[1] - 2) + jitter(x);
    };
    p.grad = [](const Pt& x, double* g) {
      g[0] = 2 * (x[0] - 1);
      g[1] = 20 * (x[1] - 2);
    };
    const Outcome o = Minimize(m, p, {3, -1}, 100, 1e-6, 0);
    EXPECT_EQ(o.reason, srConverged) << Name(m);
    EXPECT_NEAR(o.x[0], 1, 5e-7) << Name(m);
    EXPECT_NEAR(o.x[1], 2, 5e-7) << Name(m);
  }
}

// ---------------------------------------------------------------- simplex and NaN

TEST(OptimMethods, SimplexRanksANaNObjectiveAsInfinite) {
  // NaN outside the disc of radius 3 about the origin; the minimum (2, 0)
  // lies inside, and the expansion steps reach outside.
  Problem p;
  p.f = [](const Pt& x) {
    if (x[0] * x[0] + x[1] * x[1] > 9) return NaN;
    return (x[0] - 2) * (x[0] - 2) + 10 * x[1] * x[1];
  };
  const Outcome o = Minimize(kSimplex, p, {0.5, 0.5}, 2000, 1e-10, 0);
  EXPECT_EQ(o.reason, srConverged);
  EXPECT_NEAR(o.x[0], 2, 1e-6);
  EXPECT_NEAR(o.x[1], 0, 1e-6);

  Problem nan;
  nan.f = [](const Pt&) { return NaN; };
  // Every vertex ranks equal (lo = hi = 0): the first vertex is replaced by
  // the contraction and is both best and worst, a spread of 0.
  const Outcome n = Minimize(kSimplex, nan, {1, 1}, 10, 1e-10, 0);
  EXPECT_EQ(n.fmin, INF);
  EXPECT_EQ(n.iterations, 1);
  EXPECT_NEAR(n.x[0], 0.975, 1e-15);
  EXPECT_NEAR(n.x[1], 1.0375, 1e-15);
  // That spread of 0 is no convergence: nothing finite was ever seen, also
  // with an infinite objective, or one that is finite only far off, and also
  // when the iteration limit is reached at the same time.
  EXPECT_EQ(n.reason, srFailedToConverge);
  for (const double bad : {INF, -INF}) {
    Problem inf;
    inf.f = [bad](const Pt& x) { return x[0] > 100 ? 1.0 : bad; };
    for (const int maxIter : {0, 10}) {
      const Outcome o = Minimize(kSimplex, inf, {1, 1}, maxIter, 1e-10, 0);
      EXPECT_EQ(o.reason, srFailedToConverge) << bad << " " << maxIter;
      EXPECT_EQ(o.fmin, bad);
    }
  }
}

// Vertices that all have one value rank alike (lo = hi = 0), and the spread
// between the best and the worst measures a vertex against itself. That is
// no convergence while they lie apart: when the iteration finds nothing
// lower, the objective is flat across the simplex, which cannot descend.
// Once they lie within Tol of each other the simplex has shrunk.
TEST(OptimMethods, SimplexWhoseVerticesAllTieHasNotConverged) {
  // The model tanh(b0)·tanh(b1) fitted to 0.5 saturates: tanh is 1 in
  // doubles from 19.1 on, and from (30, 30) every vertex, the reflection
  // and the contraction see the residual 0.5 although the minimum
  // tanh(b0)·tanh(b1) = 0.5 lies near the origin.
  auto saturating = [](const Pt& b) {
    const double r = 0.5 - std::tanh(b[0]) * std::tanh(b[1]);
    return r * r;
  };
  auto constant = [](const Pt&) { return 3.0; };
  struct Case {
    const char* what;
    std::function<double(const Pt&)> f;
    Pt start;
    double tol;
    int maxIter;
    TOptStopReason reason;
  };
  const Case cases[] = {
      {"saturating", saturating, {30, 30}, 1e-6, 100, srSmallXStep},
      {"constant", constant, {1, 1}, 1e-10, 10, srSmallXStep},
      // The iteration limit wins, as over srConverged.
      {"constant at the limit", constant, {1, 1}, 1e-10, 0, srMaxIterations},
      // The start vertices lie 0.05 apart, within this Tol: shrunk.
      {"constant within Tol", constant, {1, 1}, 0.1, 10, srConverged},
  };
  for (const Case& c : cases) {
    Problem p;
    p.f = c.f;
    const Outcome o = Minimize(kSimplex, p, c.start, c.maxIter, c.tol, 0);
    EXPECT_EQ(o.reason, c.reason) << c.what;
    EXPECT_EQ(o.iterations, 1) << c.what;
    EXPECT_EQ(o.fmin, p.f(o.x)) << c.what;
  }
}

TEST(OptimMethods, CallbacksSeeTheCallersArrays) {
  const double consts[2] = {3, 4};
  int tag = 0;
  void* ptrs[1] = {&tag};
  bool seen = true;
  TOptFunction f = [&](std::span<const double> p, std::span<const double> c,
                       std::span<void* const> pc) {
    seen = seen && c.size() == 2 && c[0] == 3 && pc.size() == 1 && pc[0] == &tag;
    return (p[0] - c[1]) * (p[0] - c[1]);
  };
  TOptGradProcedure g = [&](const TOptFunction&, std::span<const double> p,
                            std::span<const double> c, std::span<void* const> pc, TVec& out) {
    seen = seen && c.size() == 2 && pc.size() == 1 && pc[0] == &tag;
    out[0] = 2 * (p[0] - c[1]);
  };
  double x[1] = {0};
  double fmin;
  TOptStopReason sr;
  TQrm h;
  BFGS(f, g, x, consts, ptrs, fmin, h, sr, false, true, 100, 1e-10, 1e-10);
  EXPECT_NEAR(x[0], 4, 1e-8);
  ConjGrad(f, g, x, consts, ptrs, fmin, sr, true, true, 100, 1e-10, 1e-10);
  Simplex(f, x, consts, ptrs, fmin, sr, 100, 1e-10);
  EXPECT_TRUE(seen);
}

TEST(OptimMethods, ExceptionsFromCallbacksPassOutAndTemporariesGoBack) {
  // The cache balance listener checks that every temporary came back.
  for (Method m : kAll) {
    Problem p = Rosenbrock();
    p.f = [n = 0](const Pt&) mutable -> double {
      if (++n > 5) throw Exception("objective failed");
      return 1.0 / n;
    };
    EXPECT_THROW(Minimize(m, p, {-1.2, 1}, 100, 1e-10, 1e-10), Exception) << Name(m);
  }
}

// ---------------------------------------------------------------- Marquardt

// x'Ax/2 - b'x with A = [[4, 1], [1, 3]], b = (1, 2): minimum A^-1 b =
// (1/11, 7/11).
Problem Coupled() {
  Problem p;
  p.f = [](const Pt& x) {
    return 0.5 * (4 * x[0] * x[0] + 2 * x[0] * x[1] + 3 * x[1] * x[1]) - x[0] - 2 * x[1];
  };
  p.grad = [](const Pt& x, double* g) {
    g[0] = 4 * x[0] + x[1] - 1;
    g[1] = x[0] + 3 * x[1] - 2;
  };
  p.hess = [](const Pt&, double*, double* h) {
    h[0] = 4;
    h[1] = h[2] = 1;
    h[3] = 3;
  };
  return p;
}

TEST(OptimMarquardt, SmallGradientStillMakesOneIteration) {
  Problem p = Coupled();
  const Outcome o = Minimize(kMarquardt, p, {1.0 / 11 + 1e-9, 7.0 / 11}, 100, 1e-12, 1e-6);
  EXPECT_EQ(o.iterations, 2);
  EXPECT_NE(o.reason, srFailedToConverge);
  EXPECT_EQ(p.gevals, 1);
  EXPECT_GT(p.fevals, 2);  // the line minimization ran
}

TEST(OptimMarquardt, LogNumbersEveryLaterIterationTwice) {
  Problem p = Rosenbrock();
  std::vector<std::string> log;
  const Outcome o = Minimize(kMarquardt, p, {-1.2, 1}, 3, 1e-3, 1e-12, &log);
  ASSERT_EQ(o.iterations, 4);
  ASSERT_EQ(log.size(), 8u);
  EXPECT_EQ(log[0], "Marquardt");
  EXPECT_EQ(log[1], "Iteration Fun                Lambda");
  // f(-1.2, 1) = 24.2 and Lambda0 = 0.01, three decimals for Tol = 1e-3.
  EXPECT_EQ(log[2], "0001      24.000  0.010");
  const char* numbers[] = {"0002", "0002", "0003", "0003", "0004"};
  for (int k = 0; k < 5; ++k) EXPECT_EQ(log[3 + k].substr(0, 4), numbers[k]) << k;
  EXPECT_EQ(log[3], log[4]);  // the same state, written twice
}

TEST(OptimMarquardt, ExtendsPConstsByFourEntries) {
  int tag = 0;
  void* ptrs[1] = {&tag};
  bool ok = true;
  TOptFunction fun;
  fun = [&](std::span<const double> x, std::span<const double>, std::span<void* const> pc) {
    ok = ok && pc.size() == 5 && pc[0] == &tag && pc[1] == &fun;
    const TVec* point = static_cast<const TVec*>(pc[2]);
    ok = ok && point->Length() == 1;
    return (x[0] - 2) * (x[0] - 2);
  };
  TOptGradHessProcedure gh = [&](const TOptFunction&, std::span<const double> x,
                                 std::span<const double>, std::span<void* const> pc, TVec& g,
                                 TQrm& h) {
    ok = ok && pc.size() == 5 && pc[0] == &tag;
    g[0] = 2 * (x[0] - 2);
    h(0, 0) = 2;
  };
  double x[1] = {0};
  double fmin;
  TOptStopReason sr;
  TQrm ih;
  Marquardt(fun, gh, x, {}, ptrs, fmin, ih, sr, 50, 1e-12, 1e-12, 0.01);
  EXPECT_TRUE(ok);
  EXPECT_NEAR(x[0], 2, 1e-6);
}

// offset + (x - 1)^2 with a Hessian that is Scale times the true one: the
// Marquardt step from 0 overshoots the minimum 1/Scale-fold, and the line
// minimization finds it at t about Scale.
Problem Overshooting(double offset, double scale) {
  Problem p;
  p.f = [offset](const Pt& x) { return offset + (x[0] - 1) * (x[0] - 1); };
  p.grad = [](const Pt& x, double* g) { g[0] = 2 * (x[0] - 1); };
  p.hess = [scale](const Pt&, double*, double* h) { h[0] = 2 * scale; };
  return p;
}

std::string LambdaAfterFirstIteration(const std::vector<std::string>& log) {
  // "0002      <f>  <lambda>": the line after the first iteration.
  return log.at(3).substr(log.at(3).rfind(' ') + 1);
}

// A short step with a real decrease is taken, and lambda shrinks. A short
// step that lowers the objective by less than a thousandth is no progress:
// it counts as rejected, lambda grows tenfold per trial until the step's
// line minimum lies beyond a quarter of it (lambda 1000 here), and the next
// iteration starts from lambda 100.
TEST(OptimMarquardt, AShortStepMustMakeProgress) {
  std::vector<std::string> log;
  Problem taken = Overshooting(0, 0.01);
  Minimize(kMarquardt, taken, {0}, 1, 1e-3, 1e-12, &log);
  EXPECT_EQ("0.001", LambdaAfterFirstIteration(log));
  EXPECT_NEAR(1, taken.last[0], 0.1);

  log.clear();
  Problem stalled = Overshooting(1e4, 1e-3);
  const Outcome o = Minimize(kMarquardt, stalled, {0}, 1, 1e-3, 1e-12, &log);
  EXPECT_EQ("1E2", LambdaAfterFirstIteration(log));
  EXPECT_NEAR(1, o.x[0], 0.01);
  EXPECT_EQ(srMaxIterations, o.reason);
}

TEST(OptimMarquardt, NeverReturnsARejectedPoint) {
  // An uphill gradient: every trial step is rejected until lambda > 1000.
  Problem p = Uphill(Coupled());
  const Pt start = {3, 4};
  const Outcome o = Minimize(kMarquardt, p, start, 100, 1e-10, 1e-12);
  EXPECT_EQ(o.reason, srBigLambda);
  EXPECT_EQ(o.x, start);
  EXPECT_EQ(o.fmin, p.f(start));
}

// Some 320 accepted iterations shrink lambda = 0.01·0.1^k to 0 in doubles,
// after which a rejected step would be multiplied by 10 without end: the
// objective here accepts every step for 400 iterations (it is flat), then
// only the point of the last accepted iteration. Lambda has to grow past
// 1000 again from its floor of 2^-53, in 19 rejections.
TEST(OptimMarquardt, RejectionsEndAfterLambdaShrankToItsFloor) {
  int outer = 0, fevals = 0;
  double accepted = 0;
  const TOptFunction fun = [&](std::span<const double> x, std::span<const double>,
                               std::span<void* const>) {
    ++fevals;
    return outer <= 400 || x[0] == accepted ? 1.0 : 2.0;
  };
  const TOptGradHessProcedure gh = [&](const TOptFunction&, std::span<const double> x,
                                       std::span<const double>, std::span<void* const>, TVec& g,
                                       TQrm& h) {
    ++outer;
    accepted = x[0];
    g[0] = 1;
    h(0, 0) = 1;
  };
  for (const double lambda0 : {0.01, 0.0}) {
    outer = fevals = 0;
    double x[1] = {1};
    double fmin;
    TOptStopReason sr;
    TQrm ih;
    const int it = Marquardt(fun, gh, x, {}, {}, fmin, ih, sr, 1000, 1e-12, 1e-12, lambda0);
    EXPECT_EQ(sr, srBigLambda) << lambda0;
    EXPECT_EQ(outer, 401) << lambda0;
    EXPECT_EQ(it, 402) << lambda0;
    EXPECT_EQ(x[0], accepted) << lambda0;
    EXPECT_EQ(fmin, 1.0) << lambda0;
    EXPECT_LT(fevals, 401 * 110) << lambda0;  // at most 101 calls of a line minimization
  }
}

TEST(OptimMarquardt, FailureInTheInnerLoopLeavesInvHess) {
  struct Case {
    const char* what;
    bool singular;  // a zero Hessian, else an objective that raises
  };
  for (const Case& c : {Case{"singular", true}, Case{"raises", false}}) {
    Problem p = Coupled();
    if (c.singular) {
      p.hess = [](const Pt&, double*, double* h) { h[0] = h[1] = h[2] = h[3] = 0; };
    } else {
      auto f = p.f;
      p.f = [f, n = 0](const Pt& x) mutable {
        if (++n > 1) throw Exception("objective failed");
        return f(x);
      };
    }
    TQrm ih;
    ih.SetIt(1, 3, false, {7, 8, 9});
    Pt x = {3, 4};
    double fmin;
    TOptStopReason sr;
    const int it =
        Marquardt(p.Fun(), p.GradHess(), x, {}, {}, fmin, ih, sr, 100, 1e-10, 1e-12, 0.01);
    EXPECT_EQ(sr, srSingularHessian) << c.what;
    EXPECT_EQ(it, 2) << c.what;
    EXPECT_EQ(x, (Pt{3, 4})) << c.what;
    EXPECT_EQ(fmin, Coupled().f({3, 4})) << c.what;
    EXPECT_EQ(ih.Rows(), 1) << c.what;
    EXPECT_EQ(ih(0, 2), 9) << c.what;
  }
}

TEST(OptimMarquardt, InvHessIsTheWholeInverseOfTheAugmentedHessian) {
  Problem p = Coupled();
  TQrm ih;
  Pt x = {3, 4};
  double fmin;
  TOptStopReason sr;
  Marquardt(p.Fun(), p.GradHess(), x, {}, {}, fmin, ih, sr, 100, 1e-12, 1e-12, 0.5);
  EXPECT_NEAR(x[0], 1.0 / 11, 1e-6);
  EXPECT_NEAR(x[1], 7.0 / 11, 1e-6);
  ASSERT_EQ(ih.Rows(), 2);
  ASSERT_EQ(ih.Cols(), 2);
  EXPECT_EQ(ih(0, 1), ih(1, 0));  // both triangles
  // inv(ih) = [[4(1 + l), 1], [1, 3(1 + l)]]: the off-diagonal of A, the
  // diagonal of A scaled by one factor 1 + l > 1.
  const double det = ih(0, 0) * ih(1, 1) - ih(0, 1) * ih(1, 0);
  const double a00 = ih(1, 1) / det, a11 = ih(0, 0) / det, a01 = -ih(0, 1) / det;
  EXPECT_NEAR(a01, 1, 1e-12);
  EXPECT_NEAR(a00 / 4, a11 / 3, 1e-12);
  EXPECT_GT(a00 / 4, 1.0);
}

}  // namespace
}  // namespace orb
