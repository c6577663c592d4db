// Speed of the random generators: each fills a vector of 10^6 values; the
// counter ns_per_value is the time per value. Raw uniform and normal fills of
// the vector streams are the baseline.
//
// Beside the counting laws run numpy's C generators (Debian python3-numpy's
// libnpyrandom.a, linked only when found) on a bitgen_t over the same
// xoshiro256** stream, one value per call as numpy fills its arrays: the
// NumPy_* entries, to be read against the entries of the same parameters.
#include <cstdint>
#include <functional>

#include "BenchMain.h"
#include "numeric/RandomStream.h"
#include "statistics/Statistics.h"

#ifdef ORB_HAVE_NUMPY_RANDOM
extern "C" {
#include "numpy/random/distributions.h"
}
#endif

namespace {

constexpr int kLength = 1000000;

// The counter's value is kLength * 1e-9 per iteration. kIsIterationInvariantRate multiplies it by
// the iteration count and divides by the elapsed seconds, and kInvert turns that rate over. For
// example, 2 ms per iteration gives 2e-3 / (10^6 * 1e-9) = 2 ns per value.
void SetCounter(benchmark::State& state) {
  state.counters["ns_per_value"] = benchmark::Counter(
      kLength * 1e-9, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// The vector is sized once, before the loop, so allocation stays outside the timing and each
// iteration only overwrites the same kLength values. DoNotOptimize and ClobberMemory keep the
// compiler from dropping those writes as unused.
void Fill(benchmark::State& state, const std::function<void(orb::TVec&)>& fill) {
  orb::TVec v;
  v.Size(kLength, false);
  for (auto _ : state) {
    fill(v);
    benchmark::DoNotOptimize(v.Values().data());
    benchmark::ClobberMemory();
  }
  SetCounter(state);
}

// The call is taken as __VA_ARGS__ so that its commas, as in RandomBeta(2, 3, v), don't split the
// macro arguments. The lambda captures nothing: v is its own parameter, the vector that Fill
// passes in.
#define ORB_RANDOM_BENCH(Name, ...)                 \
  void BM_##Name(benchmark::State& state) {         \
    Fill(state, [](orb::TVec& v) { __VA_ARGS__; }); \
  }                                                 \
  BENCHMARK(BM_##Name)->Unit(benchmark::kMillisecond)

// These two fills straight from the vector stream are the baseline that the generator rows below
// are set against.
ORB_RANDOM_BENCH(StreamUniform, v.RandUniform(0, 1));
ORB_RANDOM_BENCH(StreamGauss, v.RandGauss(0, 1));
ORB_RANDOM_BENCH(RandomBeta_2_3, orb::RandomBeta(2, 3, v));
ORB_RANDOM_BENCH(RandomBeta_0p5_0p5, orb::RandomBeta(0.5, 0.5, v));
ORB_RANDOM_BENCH(RandomChiSquare_5, orb::RandomChiSquare(5, v));
ORB_RANDOM_BENCH(RandomExponent, orb::RandomExponent(2, v));
ORB_RANDOM_BENCH(RandomF_5_12, orb::RandomF(5, 12, v));
ORB_RANDOM_BENCH(RandomGamma_0p3, orb::RandomGamma(0.3, 1, v));
ORB_RANDOM_BENCH(RandomGamma_1, orb::RandomGamma(1, 1, v));
ORB_RANDOM_BENCH(RandomGamma_2p5, orb::RandomGamma(2.5, 1, v));
ORB_RANDOM_BENCH(RandomGamma_50, orb::RandomGamma(50, 1, v));
ORB_RANDOM_BENCH(RandomGeometric, orb::RandomGeometric(0.3, v));
ORB_RANDOM_BENCH(RandomLogNormal, orb::RandomLogNormal(0, 1, v));
ORB_RANDOM_BENCH(RandomNormal, orb::RandomNormal(0, 1, v));
ORB_RANDOM_BENCH(RandomRayleigh, orb::RandomRayleigh(1.5, v));
ORB_RANDOM_BENCH(RandomStudent_1, orb::RandomStudent(1, v));
ORB_RANDOM_BENCH(RandomStudent_2, orb::RandomStudent(2, v));
ORB_RANDOM_BENCH(RandomStudent_5, orb::RandomStudent(5, v));
ORB_RANDOM_BENCH(RandomUniform, orb::RandomUniform(-1, 3, v));
ORB_RANDOM_BENCH(RandomUniformD, orb::RandomUniformD(6, v));
ORB_RANDOM_BENCH(RandomWeibull_2_0p7, orb::RandomWeibull(2, 0.7, v));

// The counting laws on both sides of the points where their methods change
// (statistics/RandomInternal.h), and at the sizes compared with numpy.
ORB_RANDOM_BENCH(RandomPoisson_0p5, orb::RandomPoisson(0.5, v));
ORB_RANDOM_BENCH(RandomPoisson_1p99, orb::RandomPoisson(1.99, v));
ORB_RANDOM_BENCH(RandomPoisson_2, orb::RandomPoisson(2, v));
ORB_RANDOM_BENCH(RandomPoisson_5, orb::RandomPoisson(5, v));
ORB_RANDOM_BENCH(RandomPoisson_9p99, orb::RandomPoisson(9.99, v));
ORB_RANDOM_BENCH(RandomPoisson_10, orb::RandomPoisson(10, v));
ORB_RANDOM_BENCH(RandomPoisson_20, orb::RandomPoisson(20, v));
ORB_RANDOM_BENCH(RandomPoisson_1e6, orb::RandomPoisson(1e6, v));
// A mean of 1e15 pushes the Poisson draw to counts far beyond int range, still returned as doubles
// in v.
ORB_RANDOM_BENCH(RandomPoisson_1e15, orb::RandomPoisson(1e15, v));
ORB_RANDOM_BENCH(RandomBinom_8_0p3, orb::RandomBinom(8, 0.3, v));
ORB_RANDOM_BENCH(RandomBinom_9_0p3, orb::RandomBinom(9, 0.3, v));
ORB_RANDOM_BENCH(RandomBinom_20_0p3, orb::RandomBinom(20, 0.3, v));
ORB_RANDOM_BENCH(RandomBinom_33_0p3, orb::RandomBinom(33, 0.3, v));
ORB_RANDOM_BENCH(RandomBinom_34_0p3, orb::RandomBinom(34, 0.3, v));
ORB_RANDOM_BENCH(RandomBinom_1e6_0p3, orb::RandomBinom(1000000, 0.3, v));
// 2147483647 is 2^31 - 1, the largest n an int can hold.
ORB_RANDOM_BENCH(RandomBinom_2p31_0p5, orb::RandomBinom(2147483647, 0.5, v));
ORB_RANDOM_BENCH(RandomNegBinom_4, orb::RandomNegBinom(4, 0.35, v));
ORB_RANDOM_BENCH(RandomNegBinom_12, orb::RandomNegBinom(12, 0.35, v));
ORB_RANDOM_BENCH(RandomNegBinom_13, orb::RandomNegBinom(13, 0.35, v));
ORB_RANDOM_BENCH(RandomNegBinom_1e6, orb::RandomNegBinom(1000000, 0.35, v));
ORB_RANDOM_BENCH(RandomHypGeometric_1000_400_100, orb::RandomHypGeometric(1000, 400, 100, v));
// Standard deviations 19.95 (table) and 20.02 (HRUA).
ORB_RANDOM_BENCH(RandomHypGeometric_1e4_4e3_2100, orb::RandomHypGeometric(10000, 4000, 2100, v));
ORB_RANDOM_BENCH(RandomHypGeometric_1e4_4e3_2120, orb::RandomHypGeometric(10000, 4000, 2120, v));
ORB_RANDOM_BENCH(RandomHypGeometric_1e6_4e5_1e5,
                 orb::RandomHypGeometric(1000000, 400000, 100000, v));

#ifdef ORB_HAVE_NUMPY_RANDOM

// numpy's bit generator interface over a stream of the numeric core.
uint64_t NextUint64(void* s) { return static_cast<orb::TRandStream*>(s)->Next(); }
// Of each 64-bit output, only the upper 32 bits are kept.
uint32_t NextUint32(void* s) {
  return static_cast<uint32_t>(static_cast<orb::TRandStream*>(s)->Next() >> 32);
}
// numpy's double draws come from the stream's own uniform in place of numpy's conversion of 64 raw
// bits.
double NextDouble(void* s) { return static_cast<orb::TRandStream*>(s)->Uniform01(); }

// Every NumPy benchmark reseeds with 12345, so each starts from the same sequence. The initialiser
// follows bitgen_t's field order: state, next_uint64, next_uint32, next_double, next_raw, with
// next_raw also served by NextUint64. Results go through a raw pointer, one draw call per element.
void NumPy(benchmark::State& state, const std::function<double(bitgen_t*)>& draw) {
  orb::TRandStream stream;
  stream.Seed(12345);
  bitgen_t bitgen{&stream, NextUint64, NextUint32, NextDouble, NextUint64};
  orb::TVec v;
  v.Size(kLength, false);
  double* d = v.Values().data();
  for (auto _ : state) {
    for (int i = 0; i < kLength; ++i) d[i] = draw(&bitgen);
    benchmark::DoNotOptimize(d);
    benchmark::ClobberMemory();
  }
  SetCounter(state);
}

// As in ORB_RANDOM_BENCH, the body comes in as __VA_ARGS__. Here it must return the double that
// NumPy stores, so counts are cast from numpy's integer results.
#define ORB_NUMPY_BENCH(Name, ...)                  \
  void BM_NumPy_##Name(benchmark::State& state) {   \
    NumPy(state, [](bitgen_t* g) { __VA_ARGS__; }); \
  }                                                 \
  BENCHMARK(BM_NumPy_##Name)->Unit(benchmark::kMillisecond)

// numpy keeps the binomial set-up between calls of the same parameters.
binomial_t g_binomial{};

// random_standard_gamma has scale 1, so this row pairs with RandomGamma_2p5, which also uses scale
// 1.
ORB_NUMPY_BENCH(Gamma_2p5, return random_standard_gamma(g, 2.5));
ORB_NUMPY_BENCH(Poisson_0p5, return static_cast<double>(random_poisson(g, 0.5)));
ORB_NUMPY_BENCH(Poisson_1p99, return static_cast<double>(random_poisson(g, 1.99)));
ORB_NUMPY_BENCH(Poisson_5, return static_cast<double>(random_poisson(g, 5)));
ORB_NUMPY_BENCH(Poisson_9p99, return static_cast<double>(random_poisson(g, 9.99)));
ORB_NUMPY_BENCH(Poisson_20, return static_cast<double>(random_poisson(g, 20)));
ORB_NUMPY_BENCH(Poisson_1e6, return static_cast<double>(random_poisson(g, 1e6)));
// numpy's order is (p, n), the reverse of RandomBinom(n, p, v). All binomial rows share the single
// g_binomial.
ORB_NUMPY_BENCH(Binom_8_0p3, return static_cast<double>(random_binomial(g, 0.3, 8, &g_binomial)));
ORB_NUMPY_BENCH(Binom_20_0p3, return static_cast<double>(random_binomial(g, 0.3, 20, &g_binomial)));
ORB_NUMPY_BENCH(Binom_34_0p3, return static_cast<double>(random_binomial(g, 0.3, 34, &g_binomial)));
ORB_NUMPY_BENCH(Binom_1e6_0p3,
                return static_cast<double>(random_binomial(g, 0.3, 1000000, &g_binomial)));
ORB_NUMPY_BENCH(Binom_2p31_0p5,
                return static_cast<double>(random_binomial(g, 0.5, 2147483647, &g_binomial)));
// random_negative_binomial takes (n, p) in the same order as RandomNegBinom.
ORB_NUMPY_BENCH(NegBinom_4, return static_cast<double>(random_negative_binomial(g, 4, 0.35)));
ORB_NUMPY_BENCH(NegBinom_12, return static_cast<double>(random_negative_binomial(g, 12, 0.35)));
ORB_NUMPY_BENCH(NegBinom_13, return static_cast<double>(random_negative_binomial(g, 13, 0.35)));
ORB_NUMPY_BENCH(NegBinom_1e6,
                return static_cast<double>(random_negative_binomial(g, 1000000, 0.35)));
// numpy's arguments: good, bad, sample.
ORB_NUMPY_BENCH(HypGeometric_1000_400_100,
                return static_cast<double>(random_hypergeometric(g, 400, 600, 100)));
// 400000 good and 600000 bad make the population of 1000000 with 400000 marked that
// RandomHypGeometric_1e6_4e5_1e5 uses. Likewise, 400 + 600 above matches 1000 and 400.
ORB_NUMPY_BENCH(HypGeometric_1e6_4e5_1e5,
                return static_cast<double>(random_hypergeometric(g, 400000, 600000, 100000)));

#endif

}  // namespace

ORB_BENCHMARK_MAIN();
