// TVec element-wise arithmetic beside Eigen's arrays and the STREAM triad,
// on 10^3, 10^5 and 10^7 elements in the same run. bytes_per_second counts
// the bytes the operation itself reads and writes (as STREAM does), so the
// out-of-cache rows compare directly with the triad's bandwidth.
#include <Eigen/Core>

#include "BenchMain.h"
#include "StreamBench.h"
#include "numeric/Orbanum.h"

namespace {

using orb::TVec;

// Values repeat every 1000 elements and stay in [lo, hi): with lo = 1 and hi = 2, element 1500
// gets 1 + 1 · 500 / 1000 = 1.5; with lo = hi = 0 every element is 0.
void Fill(TVec& v, int n, double lo, double hi) {
  v.Size(n, false);
  auto x = v.Values();
  for (int i = 0; i < n; ++i) x[i] = lo + (hi - lo) * (i % 1000) / 1000.0;
}

// Same pattern as Fill, so the Eigen rows see the same inputs as the TVec rows.
Eigen::ArrayXd EFill(int n, double lo, double hi) {
  Eigen::ArrayXd a(n);
  for (int i = 0; i < n; ++i) a[i] = lo + (hi - lo) * (i % 1000) / 1000.0;
  return a;
}

// Bytes are element count times bytes per element times iterations: n = 10^7 at 24 bytes over 5
// iterations gives 1.2e9 bytes.
void Count(::benchmark::State& state, int n, int bytes) {
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * n * bytes);
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * n);
}

// ---- TVec ----

// r := a op b on TVec's two-operand forms.
template <TVec& (TVec::*Op)(const TVec&, const TVec&)>
void VecBinary(::benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  TVec a, b, r;
  Fill(a, n, 1, 2);
  Fill(b, n, 3, 4);
  Fill(r, n, 0, 0);  // storage touched before timing
  for (auto _ : state) {
    (r.*Op)(a, b);
    ::benchmark::DoNotOptimize(r.Values().data());
  }
  // 24 bytes per element: two 8-byte inputs read and one 8-byte result written.
  Count(state, n, 24);
}

void Vec_Add(::benchmark::State& s) { VecBinary<&TVec::Add>(s); }
void Vec_Mul(::benchmark::State& s) { VecBinary<&TVec::Mul>(s); }

void Vec_Scale(::benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  TVec a;
  Fill(a, n, 1, 2);
  for (auto _ : state) {
    // Scales in place, so the values grow slowly across iterations: 10^6 iterations multiply them
    // by about e^0.1 ≈ 1.105, far from overflow.
    a.Scale(1.0000001);
    ::benchmark::DoNotOptimize(a.Values().data());
  }
  // 16 bytes per element: each element is read and written back in place.
  Count(state, n, 16);
}

// Exp and Sqrt work in place: each iteration copies the input first (both
// libraries alike); the byte count is that of the function alone.
void Vec_Exp(::benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  TVec a, r;
  Fill(a, n, -20, 20);
  Fill(r, n, 0, 0);
  for (auto _ : state) {
    // Copy returns r, so Exp then works on r in place; the input range -20 .. 20 keeps every
    // result finite (e^20 is about 4.9e8).
    r.Copy(a).Exp();
    ::benchmark::DoNotOptimize(r.Values().data());
  }
  Count(state, n, 16);
}

void Vec_Ln(::benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  TVec a, r;
  Fill(a, n, 1e-3, 1e3);
  Fill(r, n, 0, 0);
  for (auto _ : state) {
    // The two-operand form writes r from a directly, so no copy is needed; inputs start at 1e-3,
    // so every logarithm is finite.
    r.Ln(a);
    ::benchmark::DoNotOptimize(r.Values().data());
  }
  Count(state, n, 16);
}

void Vec_Sqrt(::benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  TVec a, r;
  Fill(a, n, 0, 1e3);
  Fill(r, n, 0, 0);
  for (auto _ : state) {
    // Inputs start at 0, so no square root is taken of a negative value.
    r.Copy(a).Sqrt();
    ::benchmark::DoNotOptimize(r.Values().data());
  }
  Count(state, n, 16);
}

// ---- Eigen, the same operations ----

template <class Op>
void EigenBinary(::benchmark::State& state, Op op) {
  const int n = static_cast<int>(state.range(0));
  // r already has n elements, so each assignment in the loop writes into the existing storage.
  Eigen::ArrayXd a = EFill(n, 1, 2), b = EFill(n, 3, 4), r = EFill(n, 0, 0);
  for (auto _ : state) {
    op(a, b, r);
    ::benchmark::DoNotOptimize(r.data());
  }
  Count(state, n, 24);
}

void Eigen_Add(::benchmark::State& s) {
  EigenBinary(s, [](const auto& a, const auto& b, auto& r) { r = a + b; });
}
void Eigen_Mul(::benchmark::State& s) {
  EigenBinary(s, [](const auto& a, const auto& b, auto& r) { r = a * b; });
}

void Eigen_Scale(::benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  Eigen::ArrayXd a = EFill(n, 1, 2);
  for (auto _ : state) {
    a *= 1.0000001;
    ::benchmark::DoNotOptimize(a.data());
  }
  Count(state, n, 16);
}

void Eigen_Exp(::benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  Eigen::ArrayXd a = EFill(n, -20, 20), r = EFill(n, 0, 0);
  for (auto _ : state) {
    // Copy first and then exp, matching the TVec copy-then-in-place order.
    r = a;
    r = r.exp();
    ::benchmark::DoNotOptimize(r.data());
  }
  Count(state, n, 16);
}

void Eigen_Ln(::benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  Eigen::ArrayXd a = EFill(n, 1e-3, 1e3), r = EFill(n, 0, 0);
  for (auto _ : state) {
    r = a.log();
    ::benchmark::DoNotOptimize(r.data());
  }
  Count(state, n, 16);
}

void Eigen_Sqrt(::benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  Eigen::ArrayXd a = EFill(n, 0, 1e3), r = EFill(n, 0, 0);
  for (auto _ : state) {
    r = a;
    r = r.sqrt();
    ::benchmark::DoNotOptimize(r.data());
  }
  Count(state, n, 16);
}

}  // namespace

// Every benchmark below runs at 10^3, 10^5 and 10^7 elements; the triad comes first so its
// bandwidth is measured in the same run.
#define ORB_SIZES ->Arg(1000)->Arg(100000)->Arg(10000000)
BENCHMARK(orb::bench::StreamTriad) ORB_SIZES;
BENCHMARK(Vec_Add) ORB_SIZES;
BENCHMARK(Eigen_Add) ORB_SIZES;
BENCHMARK(Vec_Mul) ORB_SIZES;
BENCHMARK(Eigen_Mul) ORB_SIZES;
BENCHMARK(Vec_Scale) ORB_SIZES;
BENCHMARK(Eigen_Scale) ORB_SIZES;
BENCHMARK(Vec_Exp) ORB_SIZES;
BENCHMARK(Eigen_Exp) ORB_SIZES;
BENCHMARK(Vec_Ln) ORB_SIZES;
BENCHMARK(Eigen_Ln) ORB_SIZES;
BENCHMARK(Vec_Sqrt) ORB_SIZES;
BENCHMARK(Eigen_Sqrt) ORB_SIZES;

ORB_BENCHMARK_MAIN();
