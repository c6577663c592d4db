// Number text per cell: the general format, FormatFloat and reading back, on
// short typed-in decimals and on full-precision computed values. Items are
// numbers converted; a grid of 10^5 lines of ten cells is 10^6 items.
#include <random>
#include <string>
#include <vector>

#include "BenchMain.h"
#include "numeric/NumberText.h"

namespace {

// Each timed iteration converts all 4096 values, except in BM_StrToCplx, which reads 2048 complex
// texts.
constexpr std::size_t kCount = 4096;

std::vector<double> Values(bool shortDecimals) {
  // The fixed seed 7 gives the same values in every run and every benchmark.
  std::mt19937_64 rng(7);
  std::uniform_real_distribution<double> u(-1e4, 1e4);
  std::vector<double> v(kCount);
  for (double& x : v) {
    x = u(rng);
    // This truncates toward zero at two decimals. For example, 1234.5678 becomes 123456 hundredths
    // and then 1234.56, stored as the nearest double; -0.019 becomes -0.01.
    if (shortDecimals) x = static_cast<double>(static_cast<long long>(x * 100)) / 100;
  }
  return v;
}

void Finish(::benchmark::State& state) {
  // Items are numbers converted, that is, iterations times kCount.
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * kCount));
}

void BM_SampleToStr(::benchmark::State& state) {
  const auto v = Values(state.range(0) != 0);
  for (auto _ : state) {
    for (double x : v) ::benchmark::DoNotOptimize(orb::SampleToStr(x));
  }
  Finish(state);
}

void BM_AppendFloatGeneral(::benchmark::State& state) {
  const auto v = Values(state.range(0) != 0);
  std::string line;
  for (auto _ : state) {
    // The line is cleared but kept, so each iteration builds one tab-separated line of kCount
    // cells in the same string.
    line.clear();
    for (double x : v) {
      orb::AppendFloatGeneral(line, x, 15, 0, '.');
      line += '\t';
    }
    ::benchmark::DoNotOptimize(line.data());
  }
  Finish(state);
}

void BM_FormatFloat(::benchmark::State& state) {
  const auto v = Values(false);
  for (auto _ : state) {
    for (double x : v) ::benchmark::DoNotOptimize(orb::FormatFloat("#,##0.0000;(#,##0.0000)", x));
  }
  Finish(state);
}

void BM_StrToVal(::benchmark::State& state) {
  const auto v = Values(state.range(0) != 0);
  std::vector<std::string> texts;
  // The texts are made before the loop, so only the reading is timed.
  for (double x : v) texts.push_back(orb::SampleToStr(x));
  for (auto _ : state) {
    for (const auto& s : texts) ::benchmark::DoNotOptimize(orb::StrToVal(s));
  }
  Finish(state);
}

void BM_StrToCplx(::benchmark::State& state) {
  const auto v = Values(false);
  std::vector<std::string> texts;
  // Consecutive values pair up as real and imaginary parts, so 4096 values give 2048 texts.
  for (std::size_t i = 0; i + 1 < v.size(); i += 2)
    texts.push_back(orb::CplxToStr(orb::TCplx{v[i], v[i + 1]}));
  orb::TCplx z{};
  for (auto _ : state) {
    for (const auto& s : texts) {
      orb::StrToCplx(s, z);
      ::benchmark::DoNotOptimize(z);
    }
  }
  // Items here are complex numbers read, texts.size(), not kCount.
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * texts.size()));
}

}  // namespace

// Argument 1: short decimals such as 1234.56; 0: full-precision values.
BENCHMARK(BM_SampleToStr)->Arg(1)->Arg(0);
BENCHMARK(BM_AppendFloatGeneral)->Arg(1)->Arg(0);
BENCHMARK(BM_FormatFloat);
BENCHMARK(BM_StrToVal)->Arg(1)->Arg(0);
BENCHMARK(BM_StrToCplx);

ORB_BENCHMARK_MAIN()
