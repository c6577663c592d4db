// Accuracy and speed of the distributions against Boost.Math.
//
// Before the timed runs the program prints, per function, the largest and the
// median relative error against Boost.Math over a dense parameter grid of the
// central range (P in [1e-3, 1 - 1e-3], shapes >= 0.5) and over the tail grids.
#include <algorithm>
#include <cstdio>
#include <vector>

#include "BenchMain.h"
#include "numeric/Orbanum.h"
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
      e.push_back(orb::testing::RelError(p.ours, p.ref));
      if (!worst || e.back() > orb::testing::RelError(worst->ours, worst->ref)) worst = &p;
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

// Boost.Math's own double forms of the normal law over the same grids, set
// against its long double forms: the accuracy at which the timed Boost loops
// below run.
void PrintBoostNormalAccuracy(const orb::probref::Grid& g, const char* title) {
  namespace bm = boost::math;
  const bm::normal_distribution<double> d;
  const bm::normal_distribution<long double> dl;
  double cdfMax = 0, invMax = 0;
  for (double p : g.normalP) {
    const double x = static_cast<double>(bm::quantile(dl, static_cast<long double>(p)));
    cdfMax = std::max(cdfMax,
                      orb::testing::RelError(bm::cdf(d, x), static_cast<double>(bm::cdf(dl, x))));
    invMax = std::max(invMax, orb::testing::RelError(bm::quantile(d, p), x));
  }
  std::printf("Boost.Math double, %s: cdf max rel err %.3g, quantile max rel err %.3g\n", title,
              cdfMax, invMax);
}

// Printed once, before the timed benchmarks.
void AccuracyTables() {
  using namespace orb::probref;
  PrintTable("Central range (P in [1e-3, 1 - 1e-3], shapes >= 0.5) against Boost.Math",
             Checks(CentralGrid(41)));
  PrintTable("Lower tail (P in [1e-100, 1e-3]) against Boost.Math", Checks(LowerTailGrid(41)));
  PrintTable("Upper tail (1 - P in [1e-12, 1e-3]) against Boost.Math", Checks(UpperTailGrid(41)));
  std::printf("\n");
  PrintBoostNormalAccuracy(CentralGrid(401), "central range");
  PrintBoostNormalAccuracy(LowerTailGrid(401), "lower tail to 1e-300");
  std::printf("\n");
}
ORB_ACCURACY_TABLE("AccuracyTables", AccuracyTables);

// ---------------------------------------------------------------------------
// Throughput of the vector forms on 10^6 elements beside Boost.Math's scalar
// functions (double, default policy) looped over the same inputs.

constexpr int kN = 1000000;

// Deterministic inputs: N points evenly spread over [Lo, Hi], shuffled by a
// fixed stride so that neighbouring elements take different branches.
void FillInputs(orb::TVec& X, double Lo, double Hi) {
  X.Size(kN, false);
  auto v = X.Values();
  for (int i = 0; i < kN; ++i) {
    const long j = (static_cast<long>(i) * 7919) % kN;
    v[i] = Lo + (Hi - Lo) * (j + 0.5) / kN;
  }
}

template <class Ours>
void RunOurs(benchmark::State& state, double Lo, double Hi, Ours f) {
  orb::TVec x, res;
  FillInputs(x, Lo, Hi);
  for (auto _ : state) {
    f(x, res);
    benchmark::DoNotOptimize(res.Values().data());
  }
  state.SetItemsProcessed(state.iterations() * kN);
}

template <class Ref>
void RunBoost(benchmark::State& state, double Lo, double Hi, Ref f) {
  orb::TVec x;
  FillInputs(x, Lo, Hi);
  std::vector<double> res(kN);
  auto in = x.Values();
  for (auto _ : state) {
    for (int i = 0; i < kN; ++i) res[i] = f(in[i]);
    benchmark::DoNotOptimize(res.data());
  }
  state.SetItemsProcessed(state.iterations() * kN);
}

namespace bm = boost::math;

void NormalCDF_Vector(benchmark::State& s) {
  RunOurs(s, -9, 9, [](const orb::TVec& x, orb::TVec& r) { orb::NormalCDF(x, 0, 1, r); });
}
void NormalCDF_BoostLoop(benchmark::State& s) {
  const bm::normal_distribution<double> d(0, 1);
  RunBoost(s, -9, 9, [&](double x) { return bm::cdf(d, x); });
}
void NormalCDFInv_Vector(benchmark::State& s) {
  RunOurs(s, 0, 1, [](const orb::TVec& x, orb::TVec& r) { orb::NormalCDFInv(x, 0, 1, r); });
}
void NormalCDFInv_BoostLoop(benchmark::State& s) {
  const bm::normal_distribution<double> d(0, 1);
  RunBoost(s, 0, 1, [&](double p) { return bm::quantile(d, p); });
}
void StudentCDF_Vector(benchmark::State& s) {
  RunOurs(s, -9, 9, [](const orb::TVec& x, orb::TVec& r) { orb::StudentCDF(x, 5, r); });
}
void StudentCDF_BoostLoop(benchmark::State& s) {
  const bm::students_t_distribution<double> d(5);
  RunBoost(s, -9, 9, [&](double x) { return bm::cdf(d, x); });
}
void BetaPDF_Vector(benchmark::State& s) {
  RunOurs(s, 0, 1, [](const orb::TVec& x, orb::TVec& r) { orb::BetaPDF(x, 2.5, 4, r); });
}
void BetaPDF_BoostLoop(benchmark::State& s) {
  const bm::beta_distribution<double> d(2.5, 4);
  RunBoost(s, 0, 1, [&](double x) { return bm::pdf(d, x); });
}

BENCHMARK(NormalCDF_Vector)->Unit(benchmark::kMillisecond);
BENCHMARK(NormalCDF_BoostLoop)->Unit(benchmark::kMillisecond);
BENCHMARK(NormalCDFInv_Vector)->Unit(benchmark::kMillisecond);
BENCHMARK(NormalCDFInv_BoostLoop)->Unit(benchmark::kMillisecond);
BENCHMARK(StudentCDF_Vector)->Unit(benchmark::kMillisecond);
BENCHMARK(StudentCDF_BoostLoop)->Unit(benchmark::kMillisecond);
BENCHMARK(BetaPDF_Vector)->Unit(benchmark::kMillisecond);
BENCHMARK(BetaPDF_BoostLoop)->Unit(benchmark::kMillisecond);

}  // namespace

ORB_BENCHMARK_MAIN();
