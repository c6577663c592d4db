// The kernel layer on 10^3 (in cache) and 10^7 (memory) doubles, beside the
// STREAM copy and triad of the same run. bytes_per_second counts the bytes
// that the operation must read and write, as STREAM does.
#include <cmath>
#include <vector>

#include "BenchMain.h"
#include "StreamBench.h"
#include "numeric/kernels/ElementKernels.h"
#include "numeric/kernels/VectorMath.h"

namespace {

// Values cycle with period 1000 and are evenly spaced from lo up to, but never reaching, hi.
// Data(n, 1, 2) gives 1.5 at index 1500, and Data(n, 0, 0) gives all zeros for output buffers.
std::vector<double> Data(std::size_t n, double lo, double hi) {
  std::vector<double> v(n);
  for (std::size_t i = 0; i < n; ++i)
    v[i] = lo + (hi - lo) * static_cast<double>(i % 1000) / 1000.0;
  return v;
}

// Bytes are iterations times n times bytesPerElement, and items are iterations times n, so both
// rates are per element.
void Finish(::benchmark::State& state, std::size_t n, int bytesPerElement) {
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * n * bytesPerElement));
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * n));
}

// 24 bytes per element count two 8-byte reads and one write, as the triad counts them, so the
// bandwidth of Add and Mul reads directly against StreamTriad.
template <void (*F)(const double*, const double*, double*, orb::kernels::Index)>
void BM_Binary(::benchmark::State& state) {
  const std::size_t n = static_cast<std::size_t>(state.range(0));
  auto a = Data(n, 1, 2), b = Data(n, 3, 4), d = Data(n, 0, 0);
  for (auto _ : state) {
    F(a.data(), b.data(), d.data(), n);
    ::benchmark::DoNotOptimize(d.data());
  }
  Finish(state, n, 24);
}

void BM_Add(::benchmark::State& s) { BM_Binary<orb::kernels::Add>(s); }
void BM_Mul(::benchmark::State& s) { BM_Binary<orb::kernels::Mul>(s); }

// 16 bytes per element count one read and one write; lo and hi set the input range given to the
// kernel.
template <void (*F)(const double*, double*, orb::kernels::Index)>
void BM_Unary(::benchmark::State& state, double lo, double hi) {
  const std::size_t n = static_cast<std::size_t>(state.range(0));
  auto a = Data(n, lo, hi), r = Data(n, 0, 0);
  for (auto _ : state) {
    F(a.data(), r.data(), n);
    ::benchmark::DoNotOptimize(r.data());
  }
  Finish(state, n, 16);
}

// Ln gets only positive inputs from 1e-3 up, while Sqrt's range starts at 0 and so includes zero.
void BM_Exp(::benchmark::State& s) { BM_Unary<orb::kernels::Exp>(s, -20, 20); }
void BM_Ln(::benchmark::State& s) { BM_Unary<orb::kernels::Ln>(s, 1e-3, 1e3); }
void BM_Sqrt(::benchmark::State& s) { BM_Unary<orb::kernels::Sqrt>(s, 0, 1e3); }

// Compensated reductions (8 bytes read per element for the sum, 16 for the
// dot product).
void BM_Sum(::benchmark::State& state) {
  const std::size_t n = static_cast<std::size_t>(state.range(0));
  auto a = Data(n, 1, 2);
  // Handing the result to DoNotOptimize keeps the reduction from being dropped as unused.
  for (auto _ : state) ::benchmark::DoNotOptimize(orb::kernels::Sum(a.data(), n));
  Finish(state, n, 8);
}

void BM_DotProd(::benchmark::State& state) {
  const std::size_t n = static_cast<std::size_t>(state.range(0));
  auto a = Data(n, 1, 2), b = Data(n, 3, 4);
  for (auto _ : state) ::benchmark::DoNotOptimize(orb::kernels::DotProd(a.data(), b.data(), n));
  Finish(state, n, 16);
}

// The C library per element, for comparison with the kernels.
void BM_StdExp(::benchmark::State& state) {
  // The same inputs and byte count as BM_Exp, so the two rates compare element for element.
  const std::size_t n = static_cast<std::size_t>(state.range(0));
  auto a = Data(n, -20, 20), r = Data(n, 0, 0);
  for (auto _ : state) {
    for (std::size_t i = 0; i < n; ++i) r[i] = std::exp(a[i]);
    ::benchmark::DoNotOptimize(r.data());
  }
  Finish(state, n, 16);
}

void BM_StdLn(::benchmark::State& state) {
  // The same inputs and byte count as BM_Ln.
  const std::size_t n = static_cast<std::size_t>(state.range(0));
  auto a = Data(n, 1e-3, 1e3), r = Data(n, 0, 0);
  for (auto _ : state) {
    for (std::size_t i = 0; i < n; ++i) r[i] = std::log(a[i]);
    ::benchmark::DoNotOptimize(r.data());
  }
  Finish(state, n, 16);
}

}  // namespace

// The macro appends two arguments to each registration that follows it: 1000 elements and 10^7
// elements.
#define ORB_SIZES ->Arg(1000)->Arg(10000000)
// Registering the STREAM pair in this program puts its repetitions in the same randomly
// interleaved run as the kernels.
BENCHMARK(orb::bench::StreamCopy) ORB_SIZES;
BENCHMARK(orb::bench::StreamTriad) ORB_SIZES;
BENCHMARK(BM_Add) ORB_SIZES;
BENCHMARK(BM_Mul) ORB_SIZES;
BENCHMARK(BM_Exp) ORB_SIZES;
BENCHMARK(BM_StdExp) ORB_SIZES;
BENCHMARK(BM_Ln) ORB_SIZES;
BENCHMARK(BM_StdLn) ORB_SIZES;
BENCHMARK(BM_Sqrt) ORB_SIZES;
BENCHMARK(BM_Sum) ORB_SIZES;
BENCHMARK(BM_DotProd) ORB_SIZES;

ORB_BENCHMARK_MAIN();
