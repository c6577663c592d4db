// Sorting 10^6 and 10^7 doubles: TVec's quicksort beside std::sort on the
// same NaN-free uniform data (std::sort is only defined for a strict weak
// order, which NaN breaks; TVec sorts NaN as the largest value). Each
// iteration sorts a fresh copy; the copy is outside the timing. Further rows:
// the indexed sort, a complex sort, and already sorted input.
#include <algorithm>
#include <vector>

#include "BenchMain.h"
#include "numeric/Orbanum.h"
#include "numeric/RandomStream.h"

namespace {

using orb::TVec;

const std::vector<double>& UniformData(int n) {
  static std::vector<double> data;
  if (static_cast<int>(data.size()) != n) {
    orb::SeedHostRandomForTesting(20240601);
    TVec v;
    v.SetLength(n);
    v.RandUniform(-1e6, 1e6);
    data.assign(v.Values().begin(), v.Values().end());
  }
  return data;
}

// Times sort(v) on a fresh copy of data per iteration; load(v, data) makes
// the copy outside the timing.
template <class Container, class Load, class Sort>
void SortCopies(::benchmark::State& state, const std::vector<double>& data, int n, Load load,
                Sort sort) {
  Container v;
  for (auto _ : state) {
    state.PauseTiming();
    load(v, data);
    state.ResumeTiming();
    sort(v);
    ::benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * n);
}

void LoadReal(TVec& v, const std::vector<double>& d) { v.SetIt(false, d); }
void LoadComplex(TVec& v, const std::vector<double>& d) { v.SetIt(true, d); }

void Vec_SortAscend(::benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  SortCopies<TVec>(state, UniformData(n), n, LoadReal, [](TVec& v) { v.SortAscend(); });
}

void Std_Sort(::benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  SortCopies<std::vector<double>>(
      state, UniformData(n), n, [](std::vector<double>& v, const std::vector<double>& d) { v = d; },
      [](std::vector<double>& v) { std::sort(v.begin(), v.end()); });
}

void Vec_SortAscendIndexed(::benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  TVec idx;
  SortCopies<TVec>(state, UniformData(n), n, LoadReal, [&](TVec& v) { v.SortAscend(idx); });
}

// n complex values from 2n uniform doubles, in the complex order.
void Vec_SortAscendComplex(::benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  SortCopies<TVec>(state, UniformData(2 * n), n, LoadComplex, [](TVec& v) { v.SortAscend(); });
}

void Vec_SortAscendSorted(::benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  std::vector<double> sorted = UniformData(n);
  std::sort(sorted.begin(), sorted.end());
  SortCopies<TVec>(state, sorted, n, LoadReal, [](TVec& v) { v.SortAscend(); });
}

}  // namespace

BENCHMARK(Vec_SortAscend)->Arg(1000000)->Arg(10000000)->Unit(benchmark::kMillisecond);
BENCHMARK(Std_Sort)->Arg(1000000)->Arg(10000000)->Unit(benchmark::kMillisecond);
BENCHMARK(Vec_SortAscendIndexed)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(Vec_SortAscendComplex)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(Vec_SortAscendSorted)->Arg(1000000)->Unit(benchmark::kMillisecond);

ORB_BENCHMARK_MAIN();
