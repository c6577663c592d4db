// Matrix transposition of 4096 x 4096 (128 MiB per real matrix, 256 MiB per
// complex one) beside a plain double loop, Eigen's transpose and the STREAM
// copy of as many doubles. bytes_per_second counts one read and one write of
// every element, as STREAM copy does, so the rows compare directly with the
// copy's bandwidth.
#include <Eigen/Core>

#include "BenchMain.h"
#include "StreamBench.h"
#include "numeric/Orbanum.h"

namespace {

using orb::TQrm;

constexpr int kN = 4096;

void Fill(TQrm& q, int n, bool cplx) {
  q.Size(n, n, cplx);
  auto d = q.Doubles();
  for (std::size_t i = 0; i < d.size(); ++i) d[i] = static_cast<double>(i % 1009);
}

void Count(::benchmark::State& state, std::int64_t elements, int bytesPerElement) {
  state.SetBytesProcessed(state.iterations() * elements * 2 * bytesPerElement);
  state.SetItemsProcessed(state.iterations() * elements);
}

void Qrm_Transp(::benchmark::State& state) {
  const bool cplx = state.range(0) != 0;
  TQrm a, t;
  Fill(a, kN, cplx);
  t.Transp(a);  // storage touched before timing
  for (auto _ : state) {
    t.Transp(a);
    ::benchmark::DoNotOptimize(t.Doubles().data());
  }
  Count(state, std::int64_t(kN) * kN, cplx ? 16 : 8);
}

void Qrm_Adjung(::benchmark::State& state) {
  TQrm a, t;
  Fill(a, kN, true);
  t.Adjung(a);
  for (auto _ : state) {
    t.Adjung(a);
    ::benchmark::DoNotOptimize(t.Doubles().data());
  }
  Count(state, std::int64_t(kN) * kN, 16);
}

void Qrm_TranspInPlaceSquare(::benchmark::State& state) {
  TQrm a;
  Fill(a, kN, false);
  for (auto _ : state) {
    a.Transp();
    ::benchmark::DoNotOptimize(a.Doubles().data());
  }
  Count(state, std::int64_t(kN) * kN, 8);
}

// The textbook double loop, for scale.
void Naive_Transp(::benchmark::State& state) {
  TQrm a, t;
  Fill(a, kN, false);
  Fill(t, kN, false);
  for (auto _ : state) {
    const double* __restrict s = a.Values().data();
    double* __restrict d = t.Values().data();
    for (std::ptrdiff_t i = 0; i < kN; ++i)
      for (std::ptrdiff_t j = 0; j < kN; ++j) d[j * kN + i] = s[i * kN + j];
    ::benchmark::DoNotOptimize(t.Doubles().data());
  }
  Count(state, std::int64_t(kN) * kN, 8);
}

void Eigen_Transp(::benchmark::State& state) {
  using M = Eigen::Matrix<double, Eigen::Dynamic, Eigen::Dynamic, Eigen::RowMajor>;
  M a = M::Zero(kN, kN), t = M::Zero(kN, kN);
  for (Eigen::Index i = 0; i < a.size(); ++i) a.data()[i] = static_cast<double>(i % 1009);
  for (auto _ : state) {
    t.noalias() = a.transpose();
    ::benchmark::DoNotOptimize(t.data());
  }
  Count(state, std::int64_t(kN) * kN, 8);
}

}  // namespace

BENCHMARK(orb::bench::StreamCopy)->Arg(kN* kN)->Unit(benchmark::kMillisecond);
BENCHMARK(Qrm_Transp)->ArgName("complex")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(Qrm_Adjung)->Unit(benchmark::kMillisecond);
BENCHMARK(Qrm_TranspInPlaceSquare)->Unit(benchmark::kMillisecond);
BENCHMARK(Naive_Transp)->Unit(benchmark::kMillisecond);
BENCHMARK(Eigen_Transp)->Unit(benchmark::kMillisecond);

ORB_BENCHMARK_MAIN();
