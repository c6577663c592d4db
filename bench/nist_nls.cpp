// Accuracy of the non-linear regression on all 27 NIST StRD non-linear
// least-squares problems: every problem from Start 1 and Start 2 with every
// minimizer at the settings of the demo's NIST page (MaxIter 20000, Tol 1e-6,
// GradTol 2^-26, numerical gradient with GradStepSize 1e-5, SoftSearch on).
// The table gives, per run, why the minimizer stopped, its iterations, the
// smallest LRE of the parameters against the certified values (digits, at
// most the 11 certified; Lanczos', Gauss' and ENSO's terms in the order that
// matches best) and the time; a closing count tells, per method,
// how many runs reach 6 and 4 digits, and how many report srConverged with
// less than one correct digit (a failure reported as success). Then the fit time of Misra1a (lower
// difficulty) and MGH10 (higher) from Start 2 with Marquardt.
//
// --benchmark_filter=Marquardt skips the table.
#include <chrono>
#include <cstdio>

#include "BenchMain.h"
#include "tests/statistics/NistRegress.h"

namespace {

namespace nist = orb::nist;

const char* const kMethodNames[] = {"Simplex", "Marquardt",  "BFGS",
                                    "DFP",     "ConjGradFR", "ConjGradPR"};

void Table() {
  std::printf(
      "\nNIST StRD non-linear regression: MaxIter 20000, Tol 1e-6, GradTol 2^-26, "
      "GradStepSize 1e-5\n");
  std::printf("%-9s %-7s %5s %-10s %-16s %6s %6s %9s\n", "problem", "level", "start", "method",
              "stop reason", "iter", "LRE", "time ms");
  int reached6[6] = {}, reached4[6] = {}, falseConverged[6] = {}, runs = 0;
  double total = 0;
  for (const nist::NlsEntry& e : nist::kNlsProblems) {
    const nist::NlsProblem p = nist::ReadNls(e);
    for (int start = 1; start <= 2; ++start) {
      for (int m = orb::optSimplex; m <= orb::optConjGradPR; ++m) {
        const auto t0 = std::chrono::steady_clock::now();
        const nist::NlsRun r = nist::FitNls(p, start, orb::TOptMethod(m));
        const double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0)
                .count();
        total += ms;
        ++runs;
        reached6[m] += r.minLRE >= 6;
        reached4[m] += r.minLRE >= 4;
        falseConverged[m] += r.stop == orb::srConverged && r.minLRE < 1;
        std::printf("%-9s %-7s %5d %-10s %-16s %6d %6.1f %9.1f\n", p.name.c_str(),
                    p.difficulty.c_str(), start, kMethodNames[m], nist::StopReasonName(r.stop),
                    r.iterations, r.minLRE, ms);
      }
    }
    std::fflush(stdout);
  }
  std::printf(
      "\nruns reaching 6 (4) digits of 54 per method; runs reporting Converged below 1 digit:\n");
  for (int m = 0; m < 6; ++m)
    std::printf("  %-10s %2d (%2d); %2d\n", kMethodNames[m], reached6[m], reached4[m],
                falseConverged[m]);
  std::printf("%d runs, %.1f s\n\n", runs, total / 1000);
  std::fflush(stdout);
}

void Fit(benchmark::State& state, const char* name) {
  const nist::NlsProblem p = nist::ReadNls(nist::FindNls(name));
  nist::NlsRun r;
  for (auto _ : state) r = nist::FitNls(p, 2, orb::optMarquardt);
  state.counters["iterations"] = r.iterations;
  state.counters["LRE"] = r.minLRE;
}

ORB_ACCURACY_TABLE("Table", Table);
BENCHMARK_CAPTURE(Fit, Misra1a / Marquardt, "Misra1a")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Fit, MGH10 / Marquardt, "MGH10")->Unit(benchmark::kMicrosecond);

}  // namespace

ORB_BENCHMARK_MAIN();
