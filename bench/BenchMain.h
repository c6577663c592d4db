// Shared main of the benchmark programs: starts the numeric core around the
// run, and runs every benchmark several times with the repetitions of all of
// them in random order. A program times our code beside its peer, and on a
// shared machine the load, the clock and the caches change over a run: with
// the repetitions of the two sides interleaved both meet the same changes,
// and their medians compare. Flags given on the command line or through the
// library's BENCHMARK_* environment variables win over these defaults.
// Accuracy tables (ORB_ACCURACY_TABLE) are printed once, before the timed
// runs, and not between them where the random order would put a benchmark.
#pragma once

#include <benchmark/benchmark.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <regex>
#include <string>
#include <string_view>
#include <utility>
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

// The accuracy tables of a program, by name, in the order of registration.
inline std::vector<std::pair<std::string, void (*)()>>& AccuracyTables() {
  static std::vector<std::pair<std::string, void (*)()>> tables;
  return tables;
}

struct TAccuracyTable {
  TAccuracyTable(const char* Name, void (*Print)()) { AccuracyTables().emplace_back(Name, Print); }
};

// Whether --benchmark_filter selects Name, matched as the library matches
// benchmark names: a POSIX extended expression found anywhere in the name,
// "all" or nothing for every name, a leading '-' for the names it does not
// find.
inline bool FilterSelects(const std::string& Name) {
  std::string spec = ::benchmark::GetBenchmarkFilter();
  if (spec.empty() || spec == "all") return true;
  const bool negative = spec[0] == '-';
  if (negative) spec.erase(0, 1);
  try {
    const std::regex re(spec, std::regex::extended | std::regex::nosubs);
    return std::regex_search(Name, re) != negative;
  } catch (const std::regex_error&) {
    return false;  // the library reports the bad expression itself
  }
}

// Whether the arguments ask only for the list of benchmarks.
inline bool ListsOnly(const std::vector<char*>& Args) {
  for (const char* a : Args) {
    if (!a) continue;
    const std::string_view f(a);
    if (f == "--benchmark_list_tests" || f == "--benchmark_list_tests=true" ||
        f == "--benchmark_list_tests=1")
      return true;
  }
  return false;
}

// Runs the registered benchmarks; registerMore adds those that are
// registered at run time, once the numeric core is up. The accuracy tables
// that the filter selects come first.
inline int RunBenchmarks(int argc, char** argv, void (*registerMore)() = nullptr) {
  orb::StartUpNumericCore();
  if (registerMore) registerMore();
  std::vector<char*> args = WithRunDefaults(argc, argv);
  const bool listOnly = ListsOnly(args);  // before Initialize takes the flags out
  int n = static_cast<int>(args.size()) - 1;
  ::benchmark::Initialize(&n, args.data());
  if (::benchmark::ReportUnrecognizedArguments(n, args.data())) return 1;
  if (!listOnly) {
    for (const auto& [name, print] : AccuracyTables()) {
      if (!FilterSelects(name)) continue;
      print();
      std::fflush(stdout);
    }
  }
  ::benchmark::RunSpecifiedBenchmarks();
  ::benchmark::Shutdown();
  orb::ShutDownNumericCore();
  return 0;
}

}  // namespace orb::bench

// Registers void Print() as the accuracy table Name (a name the filter
// matches as it matches benchmarks).
#define ORB_ACCURACY_TABLE(Name, Print) \
  static const ::orb::bench::TAccuracyTable orb_accuracy_table_##Print(Name, Print)

#define ORB_BENCHMARK_MAIN() \
  int main(int argc, char** argv) { return ::orb::bench::RunBenchmarks(argc, argv); }
