// Speed of the maximum-likelihood fits on samples of 10^4 values of their own
// laws, short form (Simplex alone) and interval form (plus the scores, their
// QR factorisation and the Wald intervals). The counters A and B are the
// estimates.
#include <functional>

#include "BenchMain.h"
#include "statistics/Statistics.h"

namespace {

// The number of values that every sample holds.
constexpr int kLength = 10000;
// The iteration cap and tolerance are handed to the routine in both forms, so the two forms stop
// by the same rule.
constexpr int kMaxIter = 2000;
constexpr double kTolerance = 1e-8;

using TFit =
    std::function<void(const orb::TVec&, double&, double&, orb::TConfInt&, orb::TConfInt&, bool)>;

// The sample is drawn once, before the timed loop, so only the fit is timed, and every iteration
// fits the same data.
void Fit(benchmark::State& state, const std::function<void(orb::TVec&)>& draw, const TFit& fit,
         bool intervals) {
  orb::SeedHostRandomForTesting(7);
  orb::TVec x;
  x.Size(kLength, false);
  draw(x);
  double a = 0, b = 0;
  orb::TConfInt ca{}, cb{};
  for (auto _ : state) {
    // The bool chooses between the routine's two overloads inside the lambda that the macro
    // builds.
    fit(x, a, b, ca, cb, intervals);
    benchmark::DoNotOptimize(a);
    benchmark::DoNotOptimize(b);
  }
  // After the loop, a and b hold the estimates of the last iteration; if no iteration ran, they
  // stay 0.
  state.counters["A"] = a;
  state.counters["B"] = b;
}

// The macro defines BM_Name and registers it twice: with argument 0 it calls the short overload,
// and with 1 the overload that also fills the two intervals. Draw is an expression over the
// lambda's vector v.
#define ORB_FIT_BENCH(Name, Draw, Routine)                                                 \
  void BM_##Name(benchmark::State& state) {                                                \
    Fit(                                                                                   \
        state, [](orb::TVec& v) { Draw; },                                                 \
        [](const orb::TVec& v, double& a, double& b, orb::TConfInt& ca, orb::TConfInt& cb, \
           bool intervals) {                                                               \
          if (intervals)                                                                   \
            orb::Routine(v, a, b, ca, cb, kMaxIter, kTolerance, 0.05);                     \
          else                                                                             \
            orb::Routine(v, a, b, kMaxIter, kTolerance);                                   \
        },                                                                                 \
        state.range(0) != 0);                                                              \
  }                                                                                        \
  BENCHMARK(BM_##Name)->Arg(0)->Arg(1)->ArgName("intervals")->Unit(benchmark::kMicrosecond)

// The two numbers in each generator call are the parameters that the sample is drawn with; the fit
// should come back near them in the A and B counters.
ORB_FIT_BENCH(GammaFit, orb::RandomGamma(2.5, 1.5, v), GammaFit);
ORB_FIT_BENCH(BetaFit, orb::RandomBeta(2, 3, v), BetaFit);
ORB_FIT_BENCH(WeibullFit, orb::RandomWeibull(2, 0.7, v), WeibullFit);

}  // namespace

ORB_BENCHMARK_MAIN();
