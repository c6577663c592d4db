// Accuracy of the one-way analysis of variance on the NIST StRD ANOVA sets:
// prints the table of log relative errors (digits agreeing with the
// reference, capped at 15) of the between and within sums of squares, mean
// squares and F, then times both layouts on the largest set.
//
// Columns: the smallest LRE over the five values against the certified table
// for the grouped and the matrix layout; the same against the exact table of
// the data as doubles (the algorithm's own error, see
// tests/statistics/NistAnova.h); the ceiling, that is the exact table of the
// doubles against the certified one, which no algorithm on doubles can pass;
// and, for contrast, the textbook formulas
// (sums of squares from raw sums, within = total - between) in double.
#include <cmath>
#include <cstdio>
#include <map>

#include "BenchMain.h"
#include "statistics/Regress.h"
#include "tests/statistics/NistAnova.h"

namespace {

using orb::TAnova1Table;
namespace nist = orb::nist;

nist::AnovaValues Of(const TAnova1Table& t) {
  return {t.SSBetween, t.SSWithin, t.MSBetween, t.MSWithin, t.F};
}

// sum y^2 - (sum y)^2/n and within = total - between, in double.
nist::AnovaValues Textbook(const nist::AnovaData& d, int dfb, int dfw) {
  std::map<double, std::pair<double, double>> g;  // sum, count
  double s = 0, s2 = 0;
  for (std::size_t i = 0; i < d.response.size(); ++i) {
    const double y = d.response[i];
    s += y;
    s2 += y * y;
    g[d.group[i]].first += y;
    g[d.group[i]].second += 1;
  }
  const double n = static_cast<double>(d.response.size());
  double between = -s * s / n;
  for (const auto& [k, v] : g) between += v.first * v.first / v.second;
  const double total = s2 - s * s / n;
  const double within = total - between;
  return {between, within, between / dfb, within / dfw, (between / dfb) / (within / dfw)};
}

void LRETable() {
  std::printf("\nNIST StRD ANOVA: smallest LRE (digits) of SS, MS and F between and within\n");
  std::printf("%-8s %-8s %6s %9s %9s %11s %11s %9s %9s\n", "set", "level", "n", "grouped", "matrix",
              "grp exact", "mat exact", "ceiling", "textbook");
  for (const nist::AnovaSet& set : nist::kAnovaSets) {
    const nist::AnovaData d = nist::ReadAnova(set.name);
    orb::TVec data, groups;
    orb::TQrm m;
    nist::LoadGrouped(d, data, groups);
    nist::LoadMatrix(d, m);
    double p;
    const nist::AnovaValues g = Of(orb::ANOVA1(data, groups, p, 0.05));
    const nist::AnovaValues x = Of(orb::ANOVA1(m, p, 0.05));
    std::printf("%-8s %-8s %6zu %9.1f %9.1f %11.1f %11.1f %9.1f %9.1f\n", set.name, set.difficulty,
                d.response.size(), nist::MinLRE(g, set.cert), nist::MinLRE(x, set.cert),
                nist::MinLRE(g, set.exact), nist::MinLRE(x, set.exact),
                nist::MinLRE(set.exact, set.cert),
                nist::MinLRE(Textbook(d, set.dfBetween, set.dfWithin), set.cert));
  }
  std::printf(
      "(SmLs07 to SmLs09: the data as doubles carry only 3.9 to 4.4 digits of the\n"
      " certified values; see the columns against the exact tables.)\n\n");
  std::fflush(stdout);
}
ORB_ACCURACY_TABLE("LRETable", LRETable);

void Grouped(benchmark::State& state) {
  const nist::AnovaData d = nist::ReadAnova("SmLs09");
  orb::TVec data, groups;
  nist::LoadGrouped(d, data, groups);
  double p;
  for (auto _ : state) benchmark::DoNotOptimize(orb::ANOVA1(data, groups, p, 0.05));
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * data.Length());
}
BENCHMARK(Grouped)->Unit(benchmark::kMicrosecond);

void Matrix(benchmark::State& state) {
  const nist::AnovaData d = nist::ReadAnova("SmLs09");
  orb::TQrm m;
  nist::LoadMatrix(d, m);
  double p;
  for (auto _ : state) benchmark::DoNotOptimize(orb::ANOVA1(m, p, 0.05));
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * m.ElementCount());
}
BENCHMARK(Matrix)->Unit(benchmark::kMicrosecond);

}  // namespace

ORB_BENCHMARK_MAIN();
