// Shared main of the benchmark programs: starts the numeric core around the run.
#pragma once

#include <benchmark/benchmark.h>

#include "numeric/StartUp.h"

#define ORB_BENCHMARK_MAIN()                                            \
  int main(int argc, char** argv) {                                     \
    orb::StartUpNumericCore();                                          \
    ::benchmark::Initialize(&argc, argv);                               \
    if (::benchmark::ReportUnrecognizedArguments(argc, argv)) return 1; \
    ::benchmark::RunSpecifiedBenchmarks();                              \
    ::benchmark::Shutdown();                                            \
    orb::ShutDownNumericCore();                                         \
    return 0;                                                           \
  }
