// The minimizers on two textbook problems with known minima:
// - Rosenbrock's valley from (-1.2, 1) (Rosenbrock 1960; More, Garbow and
//   Hillstrom 1981, problem 1): minimum 0 at (1, 1);
// - the 10-parameter quadratic f = x'Ax/2 - sum x with A the tridiagonal
//   (-1, 2, -1) matrix (condition number about 48): minimum at
//   x_i = i(11 - i)/2, i = 1..10, with f = -sum x_i / 2 = -27.5.
// Analytic gradients; Marquardt gets the exact Hessian and Lambda0 = 0.01.
// "_close" rows use the close line search (SoftSearch False), the others
// the soft one. Each row runs a whole minimization per benchmark iteration
// with Tol = 1e-12, GradTol = 1e-10, MaxIter = 50000. Counters: "iters" the
// minimizer's iterations, "fevals" and "gevals" the objective and gradient
// (or gradient-with-Hessian) calls per run, "stop" the TOptStopReason
// ordinal, "per_iter" the time per minimizer iteration, "err" the largest
// distance of the result from the known minimum. The small LAPACK calls of
// Marquardt cost far less with OPENBLAS_NUM_THREADS=1.
#include <cmath>
#include <string>
#include <vector>

#include "BenchMain.h"
#include "numeric/Optimization.h"

namespace {

using namespace orb;
using Pt = std::vector<double>;

struct Problem {
  const char* name;
  Pt start, solution;
  double (*f)(std::span<const double>);
  void (*grad)(std::span<const double>, double*);
  void (*hess)(std::span<const double>, double*);  // row-major n x n
};

double RosenF(std::span<const double> x) {
  const double a = x[1] - x[0] * x[0], b = 1 - x[0];
  return 100 * a * a + b * b;
}
void RosenG(std::span<const double> x, double* g) {
  const double a = x[1] - x[0] * x[0];
  g[0] = -400 * x[0] * a - 2 * (1 - x[0]);
  g[1] = 200 * a;
}
void RosenH(std::span<const double> x, double* h) {
  h[0] = 1200 * x[0] * x[0] - 400 * x[1] + 2;
  h[1] = h[2] = -400 * x[0];
  h[3] = 200;
}

constexpr int kQ = 10;
double QuadF(std::span<const double> x) {
  double s = 0;
  for (int i = 0; i < kQ; ++i) {
    const double ax = 2 * x[i] - (i > 0 ? x[i - 1] : 0) - (i + 1 < kQ ? x[i + 1] : 0);
    s += 0.5 * x[i] * ax - x[i];
  }
  return s;
}
void QuadG(std::span<const double> x, double* g) {
  for (int i = 0; i < kQ; ++i)
    g[i] = 2 * x[i] - (i > 0 ? x[i - 1] : 0) - (i + 1 < kQ ? x[i + 1] : 0) - 1;
}
void QuadH(std::span<const double>, double* h) {
  for (int i = 0; i < kQ * kQ; ++i) h[i] = 0;
  for (int i = 0; i < kQ; ++i) {
    h[i * kQ + i] = 2;
    if (i > 0) h[i * kQ + i - 1] = -1;
    if (i + 1 < kQ) h[i * kQ + i + 1] = -1;
  }
}

Pt QuadSolution() {
  Pt x(kQ);
  for (int i = 1; i <= kQ; ++i) x[i - 1] = i * (kQ + 1 - i) / 2.0;
  return x;
}

const Problem kProblems[] = {
    {"Rosenbrock", {-1.2, 1}, {1, 1}, RosenF, RosenG, RosenH},
    {"Quadratic10", Pt(kQ, 0.0), QuadSolution(), QuadF, QuadG, QuadH},
};

enum Method { kSimplex, kBFGS, kDFP, kBFGSClose, kDFPClose, kCGFR, kCGPR, kCGPRClose, kMarquardt };
const char* kMethodNames[] = {"Simplex", "BFGS",  "DFP",         "BFGS_close", "DFP_close",
                              "CG_FR",   "CG_PR", "CG_PR_close", "Marquardt"};

void Minimize(::benchmark::State& state, Method m, const Problem& p) {
  int fevals = 0, gevals = 0, iters = 0;
  TOptFunction fun = [&](std::span<const double> x, std::span<const double>,
                         std::span<void* const>) {
    ++fevals;
    return p.f(x);
  };
  TOptGradProcedure grad = [&](const TOptFunction&, std::span<const double> x,
                               std::span<const double>, std::span<void* const>, TVec& g) {
    ++gevals;
    p.grad(x, g.Values().data());
  };
  TOptGradHessProcedure gradHess = [&](const TOptFunction&, std::span<const double> x,
                                       std::span<const double>, std::span<void* const>, TVec& g,
                                       TQrm& h) {
    ++gevals;
    p.grad(x, g.Values().data());
    p.hess(x, h.Values().data());
  };
  const double tol = 1e-12, gradTol = 1e-10;
  const int maxIter = 50000;
  Pt x;
  TQrm invHess;
  double fmin = 0;
  TOptStopReason sr = srFailedToConverge;
  for (auto _ : state) {
    fevals = gevals = 0;
    x = p.start;
    switch (m) {
      case kSimplex:
        iters = Simplex(fun, x, {}, {}, fmin, sr, maxIter, tol);
        break;
      case kBFGS:
      case kDFP:
      case kBFGSClose:
      case kDFPClose:
        iters = BFGS(fun, grad, x, {}, {}, fmin, invHess, sr, m == kDFP || m == kDFPClose,
                     m == kBFGS || m == kDFP, maxIter, tol, gradTol);
        break;
      case kCGFR:
      case kCGPR:
      case kCGPRClose:
        iters = ConjGrad(fun, grad, x, {}, {}, fmin, sr, m == kCGFR, m != kCGPRClose, maxIter, tol,
                         gradTol);
        break;
      case kMarquardt:
        iters = Marquardt(fun, gradHess, x, {}, {}, fmin, invHess, sr, maxIter, tol, gradTol, 0.01);
        break;
    }
    ::benchmark::DoNotOptimize(fmin);
  }
  double err = 0;
  for (std::size_t i = 0; i < x.size(); ++i) err = std::max(err, std::fabs(x[i] - p.solution[i]));
  state.counters["iters"] = iters;
  state.counters["fevals"] = fevals;
  state.counters["gevals"] = gevals;
  state.counters["stop"] = sr;
  state.counters["err"] = err;
  state.counters["per_iter"] =
      ::benchmark::Counter(double(iters) * double(state.iterations()),
                           ::benchmark::Counter::kIsRate | ::benchmark::Counter::kInvert);
}

int Register() {
  for (const Problem& p : kProblems) {
    for (int m = kSimplex; m <= kMarquardt; ++m) {
      const std::string name = std::string(p.name) + "/" + kMethodNames[m];
      ::benchmark::RegisterBenchmark(name.c_str(), [m, &p](::benchmark::State& s) {
        Minimize(s, Method(m), p);
      })->Unit(::benchmark::kMicrosecond);
    }
  }
  return 0;
}
const int kRegistered = Register();

}  // namespace

ORB_BENCHMARK_MAIN()
