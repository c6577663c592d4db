// Reductions of TVec on 10^3 (in cache) and 10^7 (memory) doubles beside the
// STREAM triad of the same run. bytes_per_second counts the bytes a
// reduction reads (8 per element, 16 for the dot product); the counter
// triad_ratio is that bandwidth divided by the triad's, so 1.0 means the
// reduction runs as fast as memory allows. For comparison, a plain double
// loop (not compensated; the compiler may not reorder it) and a long double
// loop, the other accurate choice.
#include <vector>

#include "BenchMain.h"
#include "StreamBench.h"
#include "numeric/Orbanum.h"

namespace {

using orb::TVec;

double TriadBytesPerSecond() {
  static const double bw = orb::bench::TriadBandwidth(10000000);
  return bw;
}

void Fill(TVec& v, int n) {
  v.Size(n, false);
  auto x = v.Values();
  for (int i = 0; i < n; ++i) x[i] = 1.0 + 1e-3 * (i % 1000);
}

void Count(::benchmark::State& state, int n, int bytesPerElement) {
  const double bytes = double(n) * bytesPerElement;
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
  state.counters["triad_ratio"] = ::benchmark::Counter(
      bytes / TriadBytesPerSecond(), ::benchmark::Counter::kIsIterationInvariantRate);
}

template <class F>
void Reduction(::benchmark::State& state, int bytesPerElement, F f) {
  const int n = static_cast<int>(state.range(0));
  TVec v;
  Fill(v, n);
  for (auto _ : state) ::benchmark::DoNotOptimize(f(v));
  Count(state, n, bytesPerElement);
}

void Vec_Sum(::benchmark::State& s) {
  Reduction(s, 8, [](const TVec& v) { return v.Sum(); });
}
void Vec_Mean(::benchmark::State& s) {
  Reduction(s, 8, [](const TVec& v) { return v.Mean(); });
}
// The second pass of the variance, about a given mean.
void Vec_StdDev(::benchmark::State& s) {
  Reduction(s, 8, [](const TVec& v) { return v.StdDev(1.5); });
}
// Both passes, as a caller computes a sample deviation.
void Vec_MeanAndStdDev(::benchmark::State& s) {
  Reduction(s, 16, [](const TVec& v) { return v.StdDev(v.Mean()); });
}
void Vec_NormL2(::benchmark::State& s) {
  Reduction(s, 8, [](const TVec& v) { return v.NormL2(); });
}
void Vec_DotProd(::benchmark::State& s) {
  Reduction(s, 16, [](const TVec& v) { return v.DotProd(v); });
}

void Plain_DoubleSum(::benchmark::State& s) {
  Reduction(s, 8, [](const TVec& v) {
    double acc = 0;
    for (double x : v.Values()) acc += x;
    return acc;
  });
}
void Plain_LongDoubleSum(::benchmark::State& s) {
  Reduction(s, 8, [](const TVec& v) {
    long double acc = 0;
    for (double x : v.Values()) acc += x;
    return static_cast<double>(acc);
  });
}

}  // namespace

#define ORB_SIZES ->Arg(1000)->Arg(10000000)
BENCHMARK(orb::bench::StreamTriad) ORB_SIZES;
BENCHMARK(Vec_Sum) ORB_SIZES;
BENCHMARK(Vec_Mean) ORB_SIZES;
BENCHMARK(Vec_StdDev) ORB_SIZES;
BENCHMARK(Vec_MeanAndStdDev) ORB_SIZES;
BENCHMARK(Vec_NormL2) ORB_SIZES;
BENCHMARK(Vec_DotProd) ORB_SIZES;
BENCHMARK(Plain_DoubleSum) ORB_SIZES;
BENCHMARK(Plain_LongDoubleSum) ORB_SIZES;

ORB_BENCHMARK_MAIN();
