// STREAM-style copy and triad (McCalpin): the memory bandwidth that every
// element-wise benchmark is read against. Included by the benchmark programs
// that report ratios to it, so that all of them measure it the same way.
#pragma once

#include <benchmark/benchmark.h>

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

inline void StreamTriad(::benchmark::State& state) {
  const std::size_t n = static_cast<std::size_t>(state.range(0));
  std::vector<double> a(n, 0.0), b(n, 1.0), c(n, 2.0);
  const double q = 3.0;
  for (auto _ : state) {
    double* __restrict pa = a.data();
    const double* __restrict pb = b.data();
    const double* __restrict pc = c.data();
    for (std::size_t i = 0; i < n; ++i) pa[i] = pb[i] + q * pc[i];
    ::benchmark::DoNotOptimize(a.data());
    ::benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * n * 24));
}

}  // namespace orb::bench
