// STREAM-style copy and triad (McCalpin): the memory bandwidth that every
// element-wise benchmark is read against. Included by the benchmark programs
// that report ratios to it, so that all of them measure it the same way.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <vector>

namespace orb::bench {

// Bytes counted as STREAM does: reads plus writes, no write-allocate traffic.
inline void StreamCopy(::benchmark::State& state) {
  const std::size_t n = static_cast<std::size_t>(state.range(0));
  std::vector<double> a(n, 1.0), c(n, 0.0);
  for (auto _ : state) {
    double* __restrict pc = c.data();
    const double* __restrict pa = a.data();
    for (std::size_t i = 0; i < n; ++i) pc[i] = pa[i];
    ::benchmark::DoNotOptimize(c.data());
    ::benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * n * 16));
}

// a = b + q·c
inline void Triad(double* __restrict pa, const double* __restrict pb, const double* __restrict pc,
                  std::size_t n) {
  const double q = 3.0;
  for (std::size_t i = 0; i < n; ++i) pa[i] = pb[i] + q * pc[i];
  ::benchmark::DoNotOptimize(pa);
  ::benchmark::ClobberMemory();
}

inline void StreamTriad(::benchmark::State& state) {
  const std::size_t n = static_cast<std::size_t>(state.range(0));
  std::vector<double> a(n, 0.0), b(n, 1.0), c(n, 2.0);
  for (auto _ : state) Triad(a.data(), b.data(), c.data(), n);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * n * 24));
}

// The triad's bandwidth in bytes per second on n doubles (best of a few
// runs, counted as StreamTriad counts), for benchmarks that report a ratio
// to it: a counter Counter(bytesPerIteration / TriadBandwidth(n),
// kIsIterationInvariantRate) then reads as the fraction of the triad reached.
inline double TriadBandwidth(std::size_t n) {
  std::vector<double> a(n, 0.0), b(n, 1.0), c(n, 2.0);
  double best = 0.0;
  for (int run = 0; run < 10; ++run) {
    const auto t0 = std::chrono::steady_clock::now();
    Triad(a.data(), b.data(), c.data(), n);
    const std::chrono::duration<double> dt = std::chrono::steady_clock::now() - t0;
    if (dt.count() > 0) best = std::max(best, 24.0 * static_cast<double>(n) / dt.count());
  }
  return best;
}

}  // namespace orb::bench
