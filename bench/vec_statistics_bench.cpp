// Reductions of TVec on 10^3 (in cache) and 10^7 (memory) doubles beside the
// STREAM triad of the same run. bytes_per_second counts the bytes a
// reduction reads (8 per element, 16 for the dot product and for mean plus
// deviation); the counter triad_ratio is that bandwidth divided by the
// triad's, so 1.0 means the reduction runs as fast as memory allows (at 10^3
// the data sit in cache and the ratio shows the arithmetic instead). For comparison, a plain double
// loop (not compensated; the compiler may not reorder it) and a long double
// loop, the other accurate choice.
#include <chrono>
#include <map>

#include "BenchMain.h"
#include "StreamBench.h"
#include "numeric/Orbanum.h"

namespace {

using orb::TVec;

// The triad on the same number of elements (in cache for 10^3, from memory
// for 10^7), measured once per size.
double TriadBytesPerSecond(int n) {
  static std::map<int, double> measured;
  auto it = measured.find(n);
  if (it == measured.end()) it = measured.emplace(n, orb::bench::TriadBandwidth(n)).first;
  return it->second;
}

void Fill(TVec& v, int n) {
  v.Size(n, false);
  auto x = v.Values();
  for (int i = 0; i < n; ++i) x[i] = 1.0 + 1e-3 * (i % 1000);
}

// Times f(v) (and f(v, w) for the two-vector reductions) on n elements; the
// ratio to the triad comes from the same run's elapsed time.
template <class F>
void Reduction(::benchmark::State& state, int bytesPerElement, F f) {
  const int n = static_cast<int>(state.range(0));
  TVec v, w;
  Fill(v, n);
  Fill(w, n);
  const auto t0 = std::chrono::steady_clock::now();
  for (auto _ : state) ::benchmark::DoNotOptimize(f(v, w));
  const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - t0;
  const double bytes = double(n) * bytesPerElement * static_cast<double>(state.iterations());
  state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
  state.counters["triad_ratio"] = bytes / elapsed.count() / TriadBytesPerSecond(n);
}

void Vec_Sum(::benchmark::State& s) {
  Reduction(s, 8, [](const TVec& v, const TVec&) { return v.Sum(); });
}
void Vec_Mean(::benchmark::State& s) {
  Reduction(s, 8, [](const TVec& v, const TVec&) { return v.Mean(); });
}
// The second pass of the variance, about a given mean.
void Vec_StdDev(::benchmark::State& s) {
  Reduction(s, 8, [](const TVec& v, const TVec&) { return v.StdDev(1.5); });
}
// Both passes, as a caller computes a sample deviation.
void Vec_MeanAndStdDev(::benchmark::State& s) {
  Reduction(s, 16, [](const TVec& v, const TVec&) { return v.StdDev(v.Mean()); });
}
void Vec_NormL2(::benchmark::State& s) {
  Reduction(s, 8, [](const TVec& v, const TVec&) { return v.NormL2(); });
}
void Vec_DotProd(::benchmark::State& s) {
  Reduction(s, 16, [](const TVec& v, const TVec& w) { return v.DotProd(w); });
}

void Plain_DoubleSum(::benchmark::State& s) {
  Reduction(s, 8, [](const TVec& v, const TVec&) {
    double acc = 0;
    for (double x : v.Values()) acc += x;
    return acc;
  });
}
void Plain_LongDoubleSum(::benchmark::State& s) {
  Reduction(s, 8, [](const TVec& v, const TVec&) {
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
