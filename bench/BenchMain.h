// Shared main of the benchmark programs: starts the numeric core around the
// run, and runs every benchmark several times with the repetitions of all of
// them in random order. A program times our code beside its peer, and on a
// shared machine the load, the clock and the caches change over a run: with
// the repetitions of the two sides interleaved both meet the same changes,
// and their medians compare. Flags given on the command line or through the
// library's BENCHMARK_* environment variables win over these defaults.
#pragma once

#include <benchmark/benchmark.h>

#include <cctype>
#include <cstdlib>
#include <string>
#include <vector>

#include "numeric/StartUp.h"

namespace orb::bench {

// argv with the run defaults ahead of the given flags (a later flag
// overrides an earlier one); a default whose environment variable is set is
// left to it.
inline std::vector<char*> WithRunDefaults(int argc, char** argv) {
  static const char* const kDefaults[][2] = {
      {"benchmark_repetitions", "5"},
      {"benchmark_enable_random_interleaving", "true"},
      {"benchmark_min_time", "0.1"},
      {"benchmark_display_aggregates_only", "true"},
  };
  static std::vector<std::string> flags;
  std::vector<char*> args{argv[0]};
  for (const auto& d : kDefaults) {
    std::string env = d[0];
    for (char& c : env) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (std::getenv(env.c_str())) continue;
    flags.push_back(std::string("--") + d[0] + "=" + d[1]);
  }
  for (std::string& f : flags) args.push_back(f.data());
  for (int i = 1; i < argc; ++i) args.push_back(argv[i]);
  args.push_back(nullptr);
  return args;
}

// Runs the registered benchmarks; registerMore adds those that are
// registered at run time, once the numeric core is up.
inline int RunBenchmarks(int argc, char** argv, void (*registerMore)() = nullptr) {
  orb::StartUpNumericCore();
  if (registerMore) registerMore();
  std::vector<char*> args = WithRunDefaults(argc, argv);
  int n = static_cast<int>(args.size()) - 1;
  ::benchmark::Initialize(&n, args.data());
  if (::benchmark::ReportUnrecognizedArguments(n, args.data())) return 1;
  ::benchmark::RunSpecifiedBenchmarks();
  ::benchmark::Shutdown();
  orb::ShutDownNumericCore();
  return 0;
}

}  // namespace orb::bench

#define ORB_BENCHMARK_MAIN() \
  int main(int argc, char** argv) { return ::orb::bench::RunBenchmarks(argc, argv); }
