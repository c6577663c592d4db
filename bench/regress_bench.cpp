// Regression on large data:
// - MulLinRegress with the constant term on 10^5 x 20 and 10^6 x 10 designs,
//   unweighted and weighted (rows scaled by sqrt(w), no n x n weight matrix),
//   with YCalc and V;
// - binomial LogisticRegress on 10^5 groups of 10 trials, 5 covariates plus
//   an intercept column, with YCalc and BStdDev, Tolerance 1e-8;
// - ordinal LogisticRegress on 10^5 observations in 4 categories, 5
//   covariates, Init True, Tolerance 1e-8.
// Data: standard normal covariates from a fixed seed; linear responses with
// normal noise, binomial counts and ordinal codes drawn from the fitted model
// families with known coefficients. Counters: "rows" the observations, "iters"
// the Marquardt count (ordinal), "stop" the TOptStopReason ordinal, "err" the
// largest distance of a coefficient from the one the data were drawn with.
// The large LAPACK calls gain from OpenBLAS threads; the element loops run on
// one core.
#include <cmath>
#include <random>
#include <vector>

#include "BenchMain.h"
#include "statistics/Regress.h"

namespace {

using namespace orb;

struct Design {
  TQrm A;
  std::vector<double> beta;
  Design(int n, int m, unsigned seed) {
    std::mt19937_64 gen(seed);
    std::normal_distribution<double> g;
    A.Size(n, m, false);
    for (double& x : A.Values()) x = g(gen);
    beta.resize(std::size_t(m));
    for (int j = 0; j < m; ++j) beta[std::size_t(j)] = 0.5 - 0.1 * j;
  }
  double Eta(int i) const {
    const std::span<const double> a = A.Row(i);
    double s = 0;
    for (std::size_t j = 0; j < beta.size(); ++j) s += a[j] * beta[j];
    return s;
  }
};

void BM_MulLinRegress(::benchmark::State& state) {
  const int n = static_cast<int>(state.range(0)), m = static_cast<int>(state.range(1));
  const bool weighted = state.range(2) != 0;
  Design d(n, m, 17);
  TVec y, w, b, yc;
  TQrm v;
  std::mt19937_64 gen(5);
  std::normal_distribution<double> g;
  std::uniform_real_distribution<double> u(0.5, 2.0);
  y.Size(n, false);
  w.Size(n, false);
  for (int i = 0; i < n; ++i) {
    y[i] = 1.0 + d.Eta(i) + g(gen);
    w[i] = u(gen);
  }
  for (auto _ : state) {
    MulLinRegress(y, d.A, b, weighted ? &w : nullptr, true, &yc, &v);
    ::benchmark::DoNotOptimize(b.Values().data());
  }
  double err = std::fabs(b[0] - 1.0);
  for (int j = 0; j < m; ++j) err = std::fmax(err, std::fabs(b[j + 1] - d.beta[std::size_t(j)]));
  state.counters["rows"] = n;
  state.counters["err"] = err;
}
BENCHMARK(BM_MulLinRegress)
    ->ArgNames({"n", "m", "weighted"})
    ->Args({100000, 20, 0})
    ->Args({100000, 20, 1})
    ->Args({1000000, 10, 0})
    ->Args({1000000, 10, 1})
    ->Unit(::benchmark::kMillisecond);

void BM_LogisticBinomial(::benchmark::State& state) {
  const int n = static_cast<int>(state.range(0)), m = 5, trials = 10;
  Design d(n, m + 1, 23);
  for (int i = 0; i < n; ++i) d.A(i, 0) = 1.0;  // intercept column, coefficient beta[0]
  TVec y, nn, b, yc, se;
  std::mt19937_64 gen(7);
  std::uniform_real_distribution<double> u(0.0, 1.0);
  y.Size(n, false);
  nn.Size(n, false);
  nn.SetVal(trials);
  for (int i = 0; i < n; ++i) {
    const double p = 1.0 / (1.0 + std::exp(-d.Eta(i)));
    int k = 0;
    for (int t = 0; t < trials; ++t) k += u(gen) < p;
    y[i] = k;
  }
  TOptStopReason stop = srFailedToConverge;
  for (auto _ : state) {
    stop = LogisticRegress(y, nn, b, &d.A, 0.0, &yc, &se, 1e-8);
    ::benchmark::DoNotOptimize(b.Values().data());
  }
  double err = 0;
  for (int j = 0; j <= m; ++j) err = std::fmax(err, std::fabs(b[j] - d.beta[std::size_t(j)]));
  state.counters["rows"] = n;
  state.counters["stop"] = stop;
  state.counters["err"] = err;
}
BENCHMARK(BM_LogisticBinomial)->Arg(100000)->Unit(::benchmark::kMillisecond);

void BM_LogisticOrdinal(::benchmark::State& state) {
  const int n = static_cast<int>(state.range(0)), m = 5;
  const double cuts[] = {-1.0, 0.0, 1.2};
  Design d(n, m, 29);
  TVec y, b, theta, se;
  std::mt19937_64 gen(11);
  std::uniform_real_distribution<double> u(0.0, 1.0);
  y.Size(n, false);
  for (int i = 0; i < n; ++i) {
    // Latent eta plus standard logistic noise, cut at the thresholds:
    // P(Y <= c) = logistic(theta_c - eta).
    const double r = u(gen), z = d.Eta(i) + std::log(r / (1 - r));
    int c = 1;
    for (double t : cuts) c += z > t;
    y[i] = c;
  }
  double fmin = 0;
  TOptStopReason stop = srFailedToConverge;
  int iters = 0;
  for (auto _ : state) {
    iters = LogisticRegress(y, d.A, b, theta, se, fmin, stop, 200, 1e-8, true);
    ::benchmark::DoNotOptimize(b.Values().data());
  }
  double err = 0;
  for (int j = 0; j < m; ++j) err = std::fmax(err, std::fabs(b[j] - d.beta[std::size_t(j)]));
  for (int j = 0; j < 3; ++j) err = std::fmax(err, std::fabs(theta[j] - cuts[j]));
  state.counters["rows"] = n;
  state.counters["iters"] = iters;
  state.counters["stop"] = stop;
  state.counters["err"] = err;
}
BENCHMARK(BM_LogisticOrdinal)->Arg(100000)->Unit(::benchmark::kMillisecond);

}  // namespace

ORB_BENCHMARK_MAIN()
