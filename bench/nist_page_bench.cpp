// The nine fits of the demo's NIST non-linear regression page as the page
// runs them: the non-linear regression component from NIST's first starting
// values, MaxIteration 20000, Tolerance 1e-6, GradTolerance 1.49e-8 and the
// numerical gradient with GradStepSize 1e-5, with each of the six methods.
// The table gives per fit the stop reason, the iterations, the smallest LRE
// of the parameters against the certified values (at most the 11 certified
// digits) and the time of one fit. Beside it, the peer: Eigen's
// Levenberg-Marquardt (the MINPACK lmder port of unsupported/Eigen) with
// forward differences of relative step 1e-5, from the same starts.
//
// The benchmarks then time the Marquardt fit of each problem and the peer's.
// --benchmark_filter=Fit skips the table.
#include <chrono>
#include <cmath>
#include <cstdio>
#include <unsupported/Eigen/LevenbergMarquardt>
#include <unsupported/Eigen/NumericalDiff>

#include "BenchMain.h"
#include "demo/NLin_Tests.h"
#include "numeric/NumberText.h"
#include "statcomponents/StatTools.h"

namespace {

using orb::TNonLinProblem;

struct Run {
  orb::TOptStopReason stop = orb::srFailedToConverge;
  int iterations = 0;
  double lre = 0;
};

double MinLRE(const TNonLinProblem& p, std::span<const double> b) {
  double lre = 11;
  for (std::size_t k = 0; k < p.Certified.size(); ++k) {
    const double c = orb::StrToFloat(p.Certified[k], '.');
    const double err = std::fabs(b[k] - c) / std::fabs(c);
    lre = std::fmin(lre, err == 0 ? 11 : std::fmax(0.0, -std::log10(err)));
    if (std::isnan(b[k])) lre = 0;
  }
  return lre;
}

// The page's fit: its settings, then Recalc from the start values.
Run PageFit(const TNonLinProblem& p, orb::TOptMethod method) {
  orb::TQrmNonLinReg c;
  orb::TVec x, y, b;
  x.SetIt(false, p.X);
  y.SetIt(false, p.Y);
  b.SetIt(false, p.Start);
  c.SetX(x);
  c.SetY(y);
  c.SetB(b);
  c.SetRegressFunction(p.Model);
  c.SetOptMethod(method);
  c.SetMaxIteration(20000);
  c.SetTolerance(1e-6);
  c.SetGradTolerance(1.49e-8);
  const double oldStep = orb::GradStepSize;
  orb::GradStepSize = 1e-5;
  c.Recalc();
  orb::GradStepSize = oldStep;
  return {c.StopReason(), c.Iterations(), MinLRE(p, c.B().Values())};
}

struct Residuals : Eigen::DenseFunctor<double> {
  explicit Residuals(const TNonLinProblem& P)
      : Eigen::DenseFunctor<double>(static_cast<int>(P.Start.size()), static_cast<int>(P.Y.size())),
        p(&P) {}
  int operator()(const InputType& b, ValueType& r) const {
    const std::span<const double> bs(b.data(), static_cast<std::size_t>(b.size()));
    for (std::size_t i = 0; i < p->Y.size(); ++i)
      r[static_cast<Eigen::Index>(i)] = p->Y[i] - p->Model(bs, p->X[i]);
    return 0;
  }
  const TNonLinProblem* p;
};

struct PeerRun {
  int status = 0;
  int iterations = 0;
  double lre = 0;
};

PeerRun PeerFit(const TNonLinProblem& p) {
  Eigen::NumericalDiff<Residuals> f(Residuals(p), 1e-10);  // forward step 1e-5·|b|
  Eigen::LevenbergMarquardt<Eigen::NumericalDiff<Residuals>> lm(f);
  lm.setMaxfev(20000 * static_cast<Eigen::Index>(p.Start.size() + 1));
  Eigen::VectorXd b =
      Eigen::Map<const Eigen::VectorXd>(p.Start.data(), static_cast<Eigen::Index>(p.Start.size()));
  PeerRun r;
  r.status = static_cast<int>(lm.minimize(b));
  r.iterations = static_cast<int>(lm.iterations());
  r.lre = MinLRE(p, std::span<const double>(b.data(), static_cast<std::size_t>(b.size())));
  return r;
}

const char* const kStop[] = {"FailedToConverge", "SmallGradient", "SingularHessian", "SmallXStep",
                             "ZeroXStep",        "BigLambda",     "MaxIterations",   "Converged"};
const char* const kMethod[] = {"Simplex", "Marquardt", "BFGS", "DFP", "ConjGradFR", "ConjGradPR"};

template <class F>
double Milliseconds(F f) {
  const auto t0 = std::chrono::steady_clock::now();
  f();
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

void Table() {
  std::printf(
      "\nNIST page fits from Start 1: MaxIter 20000, Tol 1e-6, GradTol 1.49e-8, "
      "GradStepSize 1e-5\n");
  std::printf("%-9s %-12s %-16s %6s %6s %9s\n", "problem", "method", "stop reason", "iter", "LRE",
              "time ms");
  int reached4[7] = {};
  for (const TNonLinProblem& p : orb::NonLinProblems()) {
    for (int m = orb::optSimplex; m <= orb::optConjGradPR; ++m) {
      Run r;
      const double ms = Milliseconds([&] { r = PageFit(p, orb::TOptMethod(m)); });
      reached4[m] += r.lre >= 4;
      std::printf("%-9s %-12s %-16s %6d %6.1f %9.2f\n", std::string(p.Name).c_str(), kMethod[m],
                  kStop[r.stop], r.iterations, r.lre, ms);
    }
    PeerRun e;
    const double ms = Milliseconds([&] { e = PeerFit(p); });
    reached4[6] += e.lre >= 4;
    std::printf("%-9s %-12s status %-9d %6d %6.1f %9.2f\n", std::string(p.Name).c_str(), "Eigen LM",
                e.status, e.iterations, e.lre, ms);
    std::fflush(stdout);
  }
  std::printf("\nproblems reaching 4 digits of 9:");
  for (int m = 0; m < 6; ++m) std::printf(" %s %d,", kMethod[m], reached4[m]);
  std::printf(" Eigen LM %d\n\n", reached4[6]);
}

void FitMarquardt(benchmark::State& state, int problem) {
  const TNonLinProblem& p = orb::NonLinProblems()[static_cast<std::size_t>(problem)];
  Run r;
  for (auto _ : state) r = PageFit(p, orb::optMarquardt);
  state.counters["iterations"] = r.iterations;
  state.counters["LRE"] = r.lre;
}

void FitEigen(benchmark::State& state, int problem) {
  const TNonLinProblem& p = orb::NonLinProblems()[static_cast<std::size_t>(problem)];
  PeerRun r;
  for (auto _ : state) r = PeerFit(p);
  state.counters["iterations"] = r.iterations;
  state.counters["LRE"] = r.lre;
}

ORB_ACCURACY_TABLE("Table", Table);

void Register() {
  for (int i = 0; i < 9; ++i) {
    const std::string name(orb::NonLinProblems()[static_cast<std::size_t>(i)].Name);
    benchmark::RegisterBenchmark(("Fit/" + name + "/Marquardt").c_str(), FitMarquardt, i)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark(("Fit/" + name + "/EigenLM").c_str(), FitEigen, i)
        ->Unit(benchmark::kMicrosecond);
  }
}

}  // namespace

int main(int argc, char** argv) { return orb::bench::RunBenchmarks(argc, argv, Register); }
