// Accuracy and speed of the distributions against Boost.Math.
//
// Before the timed runs the program prints, per function, the largest and the
// median relative error against Boost.Math over a dense parameter grid of the
// central range (P in [1e-3, 1 - 1e-3], shapes >= 0.5) and over the tail grids.
#include <algorithm>
#include <cstdio>
#include <vector>

#include "BenchMain.h"
#include "numeric/Probabilities.h"
#include "tests/numeric/ProbReference.h"

namespace {

using orb::probref::Check;

void PrintTable(const char* title, const std::vector<Check>& checks) {
  std::printf("\n%s\n%-18s %8s %12s %12s %12s  worst at\n", title, "function", "points",
              "max rel err", "median", "bound");
  for (const Check& c : checks) {
    std::vector<double> e;
    const orb::probref::Point* worst = nullptr;
    for (const auto& p : c.points) {
      e.push_back(orb::probref::RelErr(p.ours, p.ref));
      if (!worst || e.back() > orb::probref::RelErr(worst->ours, worst->ref)) worst = &p;
    }
    if (e.empty()) continue;
    std::vector<double> sorted = e;
    std::nth_element(sorted.begin(), sorted.begin() + sorted.size() / 2, sorted.end());
    const double median = sorted[sorted.size() / 2];
    const double max = *std::max_element(e.begin(), e.end());
    std::printf("%-18s %8zu %12.3g %12.3g %12.3g  %s\n", c.name.c_str(), c.points.size(), max,
                median, c.bound, orb::probref::Describe(c, *worst).c_str());
  }
  std::fflush(stdout);
}

// Runs once, before the timed benchmarks, and prints the accuracy tables.
void AccuracyTables(benchmark::State& state) {
  using namespace orb::probref;
  for (auto _ : state) {
    PrintTable("Central range (P in [1e-3, 1 - 1e-3], shapes >= 0.5) against Boost.Math",
               Checks(CentralGrid(41)));
    PrintTable("Lower tail (P in [1e-100, 1e-3]) against Boost.Math", Checks(LowerTailGrid(41)));
    PrintTable("Upper tail (1 - P in [1e-12, 1e-3]) against Boost.Math", Checks(UpperTailGrid(41)));
  }
}
BENCHMARK(AccuracyTables)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

ORB_BENCHMARK_MAIN();
