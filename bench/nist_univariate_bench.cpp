// Accuracy of Mean and StdDev on the NIST StRD univariate sets: prints the
// table of log relative errors (digits agreeing with the reference, capped at
// 15), then times mean and deviation of each set.
//
// Columns: LRE of the mean and of the deviation against the certified
// values; the deviation against the exact deviation of the data as doubles
// (the algorithm's own error, see tests/numeric/NistUnivariate.h); and, for
// contrast, the textbook one-pass formula sqrt((sum x^2 - n·mean^2)/(n - 1))
// in double.
#include <cmath>
#include <cstdio>

#include "BenchMain.h"
#include "tests/numeric/NistUnivariate.h"

namespace {

using orb::TVec;
namespace nist = orb::nist;

double OnePassStdDev(const std::vector<double>& x) {
  double s = 0, s2 = 0;
  for (double v : x) {
    s += v;
    s2 += v * v;
  }
  const double n = static_cast<double>(x.size());
  return std::sqrt(std::fabs((s2 - s * s / n) / (n - 1)));
}

void LRETable() {
  std::printf("\nNIST StRD univariate: LRE (digits) of TVec.Mean and TVec.StdDev(Mean)\n");
  std::printf("%-9s %-8s %5s %9s %9s %12s %12s\n", "set", "level", "n", "mean", "sd", "sd vs exact",
              "one-pass sd");
  for (const nist::UnivariateSet& set : nist::kUnivariateSets) {
    const std::vector<double> data = nist::ReadUnivariate(set.name);
    TVec v;
    nist::Load(v, data);
    const double mean = v.Mean();
    const double sd = v.StdDev(mean);
    std::printf("%-9s %-8s %5zu %9.1f %9.1f %12.1f %12.1f\n", set.name, set.difficulty, data.size(),
                orb::testing::LogRelError(mean, set.certMean),
                orb::testing::LogRelError(sd, set.certSD),
                orb::testing::LogRelError(sd, set.exactSD),
                orb::testing::LogRelError(OnePassStdDev(data), set.certSD));
  }
  std::printf(
      "(NumAcc3 and NumAcc4: the data as doubles carry 9.5 and 8.3 digits of the\n"
      " certified deviation; see the column against the exact value.)\n\n");
  std::fflush(stdout);
}
ORB_ACCURACY_TABLE("LRETable", LRETable);

void MeanAndStdDev(benchmark::State& state) {
  const nist::UnivariateSet& set = nist::kUnivariateSets[state.range(0)];
  TVec v;
  nist::Load(v, nist::ReadUnivariate(set.name));
  for (auto _ : state) benchmark::DoNotOptimize(v.StdDev(v.Mean()));
  state.SetLabel(set.name);
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * v.Length());
}
BENCHMARK(MeanAndStdDev)->DenseRange(0, std::size(nist::kUnivariateSets) - 1);

}  // namespace

ORB_BENCHMARK_MAIN();
