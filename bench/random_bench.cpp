// Speed of the random generators: each fills a vector of 10^6 values; the
// counter ns_per_value is the time per value. Raw uniform and normal fills of
// the vector streams are the baseline.
#include <functional>

#include "BenchMain.h"
#include "statistics/Statistics.h"

namespace {

constexpr int kLength = 1000000;

void Fill(benchmark::State& state, const std::function<void(orb::TVec&)>& fill) {
  orb::TVec v;
  v.Size(kLength, false);
  for (auto _ : state) {
    fill(v);
    benchmark::DoNotOptimize(v.Values().data());
    benchmark::ClobberMemory();
  }
  state.counters["ns_per_value"] = benchmark::Counter(
      kLength * 1e-9, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

#define ORB_RANDOM_BENCH(Name, ...)                 \
  void BM_##Name(benchmark::State& state) {         \
    Fill(state, [](orb::TVec& v) { __VA_ARGS__; }); \
  }                                                 \
  BENCHMARK(BM_##Name)->Unit(benchmark::kMillisecond)

ORB_RANDOM_BENCH(StreamUniform, v.RandUniform(0, 1));
ORB_RANDOM_BENCH(StreamGauss, v.RandGauss(0, 1));
ORB_RANDOM_BENCH(RandomBeta_2_3, orb::RandomBeta(2, 3, v));
ORB_RANDOM_BENCH(RandomBeta_0p5_0p5, orb::RandomBeta(0.5, 0.5, v));
ORB_RANDOM_BENCH(RandomBinom_20, orb::RandomBinom(20, 0.3, v));
ORB_RANDOM_BENCH(RandomChiSquare_5, orb::RandomChiSquare(5, v));
ORB_RANDOM_BENCH(RandomExponent, orb::RandomExponent(2, v));
ORB_RANDOM_BENCH(RandomF_5_12, orb::RandomF(5, 12, v));
ORB_RANDOM_BENCH(RandomGamma_0p3, orb::RandomGamma(0.3, 1, v));
ORB_RANDOM_BENCH(RandomGamma_1, orb::RandomGamma(1, 1, v));
ORB_RANDOM_BENCH(RandomGamma_2p5, orb::RandomGamma(2.5, 1, v));
ORB_RANDOM_BENCH(RandomGamma_50, orb::RandomGamma(50, 1, v));
ORB_RANDOM_BENCH(RandomGeometric, orb::RandomGeometric(0.3, v));
ORB_RANDOM_BENCH(RandomHypGeometric_1000_400_100, orb::RandomHypGeometric(1000, 400, 100, v));
ORB_RANDOM_BENCH(RandomLogNormal, orb::RandomLogNormal(0, 1, v));
ORB_RANDOM_BENCH(RandomNegBinom_4, orb::RandomNegBinom(4, 0.35, v));
ORB_RANDOM_BENCH(RandomNormal, orb::RandomNormal(0, 1, v));
ORB_RANDOM_BENCH(RandomPoisson_0p5, orb::RandomPoisson(0.5, v));
ORB_RANDOM_BENCH(RandomPoisson_20, orb::RandomPoisson(20, v));
ORB_RANDOM_BENCH(RandomRayleigh, orb::RandomRayleigh(1.5, v));
ORB_RANDOM_BENCH(RandomStudent_1, orb::RandomStudent(1, v));
ORB_RANDOM_BENCH(RandomStudent_2, orb::RandomStudent(2, v));
ORB_RANDOM_BENCH(RandomStudent_5, orb::RandomStudent(5, v));
ORB_RANDOM_BENCH(RandomUniform, orb::RandomUniform(-1, 3, v));
ORB_RANDOM_BENCH(RandomUniformD, orb::RandomUniformD(6, v));
ORB_RANDOM_BENCH(RandomWeibull_2_0p7, orb::RandomWeibull(2, 0.7, v));

}  // namespace

ORB_BENCHMARK_MAIN();
