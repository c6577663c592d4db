// Binary and text exchange of vectors and matrices.
//
// Binary: 10^7 doubles (80 MB) written to and read from a file (in the page
// cache) through the ".vec" stream, and read through the ".qrm" stream, beside
// a raw fwrite/fread of the same bytes. Each stream benchmark reports its time
// as a multiple of the raw one in the counter x_raw (the raw benchmarks run
// first); a load, which reads into new storage so that a failure leaves the
// object as it was, also as a multiple of a raw read into new memory
// (x_raw_fresh). SaveToFile includes writing to a new file, flushing it to the
// disk and renaming it over the old one; the SaveToStream forms write an open
// file as fwrite does.
//
// Text: 10^5 lines of ten numbers in the general format parsed into a matrix
// (items are lines), and the matrix written back as lines.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "BenchMain.h"
#include "numeric/ByteStream.h"
#include "numeric/NumberText.h"
#include "numeric/Orbanum.h"

namespace {

constexpr int kDoubles = 10'000'000;
constexpr int kLines = 100'000;
constexpr int kCells = 10;

std::string FilePath() {
  static const std::string path =
      (std::filesystem::temp_directory_path() / ("orb_streams_bench_" + std::to_string(getpid())))
          .string();
  return path;
}

// Seconds per iteration of the raw benchmarks, for the ratios.
double g_rawWrite = 0, g_rawRead = 0, g_rawReadFresh = 0;

using Clock = std::chrono::steady_clock;

// Runs Body once per iteration and returns the mean seconds per iteration.
template <class F>
double Timed(::benchmark::State& state, F&& Body) {
  double total = 0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    Body();
    total += std::chrono::duration<double>(Clock::now() - t0).count();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * kDoubles * 8);
  return total / static_cast<double>(state.iterations());
}

void Ratio(::benchmark::State& state, double seconds, double raw, const char* name = "x_raw") {
  if (raw > 0) state.counters[name] = seconds / raw;
}

orb::TVec& Data() {
  static orb::TVec v;
  if (v.Length() == 0) {
    v.SetLength(kDoubles);
    std::mt19937_64 rng(11);
    std::normal_distribution<double> g;
    for (double& d : v.Values()) d = g(rng);
  }
  return v;
}

// A .vec file of the data, for the readers.
void WriteDataFile() { Data().SaveToFile(FilePath()); }

void RawWrite(const orb::TVec& v) {
  std::FILE* f = std::fopen(FilePath().c_str(), "wb");
  std::fwrite(v.Values().data(), sizeof(double), kDoubles, f);
  std::fclose(f);
}

void BM_RawFwrite(::benchmark::State& state) {
  const orb::TVec& v = Data();
  RawWrite(v);  // the file's pages exist before the timing starts
  g_rawWrite = Timed(state, [&] { RawWrite(v); });
}

void BM_VecSaveToStream(::benchmark::State& state) {
  const orb::TVec& v = Data();
  const auto precision = static_cast<std::uint8_t>(state.range(0));
  const double s = Timed(state, [&] {
    orb::TFileStream f(FilePath(), orb::fmCreate);
    v.SaveToStream(f, precision, 0);
  });
  Ratio(state, s, g_rawWrite);
}

void BM_VecSaveToFile(::benchmark::State& state) {
  const orb::TVec& v = Data();
  const double s = Timed(state, [&] { v.SaveToFile(FilePath()); });
  Ratio(state, s, g_rawWrite);
}

// The data of the .vec file into Dst (the header and an empty caption first).
void RawRead(double* Dst) {
  std::FILE* f = std::fopen(FilePath().c_str(), "rb");
  std::fseek(f, 44 + 4, SEEK_SET);
  const std::size_t n = std::fread(Dst, sizeof(double), kDoubles, f);
  std::fclose(f);
  ::benchmark::DoNotOptimize(n);
}

// Into a buffer that is used again: the floor.
void BM_RawFread(::benchmark::State& state) {
  WriteDataFile();
  std::vector<double> buffer(kDoubles);
  RawRead(buffer.data());
  g_rawRead = Timed(state, [&] { RawRead(buffer.data()); });
}

// Into new memory each time, as every load into new storage must: the cost
// of the memory's first touch comes in.
void BM_RawFreadFresh(::benchmark::State& state) {
  g_rawReadFresh = Timed(state, [&] {
    auto buffer = std::make_unique_for_overwrite<double[]>(kDoubles);
    RawRead(buffer.get());
  });
}

void BM_VecLoadFromFile(::benchmark::State& state) {
  const auto precision = static_cast<std::uint8_t>(state.range(0));
  {
    orb::TFileStream f(FilePath(), orb::fmCreate);
    Data().SaveToStream(f, precision, 0);
  }
  orb::TVec v;
  const double s = Timed(state, [&] { v.LoadFromFile(FilePath()); });
  Ratio(state, s, g_rawRead);
  Ratio(state, s, g_rawReadFresh, "x_raw_fresh");
}

// The same values as a 1000 x 10000 matrix.
void BM_QrmLoadFromFile(::benchmark::State& state) {
  {
    orb::TQrm q;
    q.Size(1000, kDoubles / 1000, false);
    const auto src = Data().Values();
    std::copy(src.begin(), src.end(), q.Values().begin());
    q.SaveToFile(FilePath());
  }
  orb::TQrm q;
  const double s = Timed(state, [&] { q.LoadFromFile(FilePath()); });
  Ratio(state, s, g_rawRead);
  Ratio(state, s, g_rawReadFresh, "x_raw_fresh");
}

// ---- text ----

std::vector<std::string> TextLines() {
  std::mt19937_64 rng(5);
  std::normal_distribution<double> g(0, 1000);
  std::vector<std::string> lines(kLines);
  for (std::string& line : lines) {
    for (int c = 0; c < kCells; ++c) {
      if (c > 0) line += ';';
      orb::AppendFloatGeneral(line, g(rng), 15, 0, '.');
    }
  }
  return lines;
}

void BM_QrmStringsToValues(::benchmark::State& state) {
  const std::vector<std::string> lines = TextLines();
  orb::TQrm q;
  for (auto _ : state) {
    q.StringsToValues(lines, ";");
    ::benchmark::DoNotOptimize(q.Values().data());
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * kLines);
}

void BM_QrmValuesToStrings(::benchmark::State& state) {
  orb::TQrm q;
  q.StringsToValues(TextLines(), ";");
  std::vector<std::string> lines;
  for (auto _ : state) {
    lines.clear();
    q.ValuesToStrings(lines, ";", "", "");
    ::benchmark::DoNotOptimize(lines.data());
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * kLines);
}

void Cleanup(const ::benchmark::State&) {
  std::error_code ec;
  std::filesystem::remove(FilePath(), ec);
}

}  // namespace

BENCHMARK(BM_RawFwrite)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_VecSaveToStream)->Arg(0)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_VecSaveToFile)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_RawFread)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RawFreadFresh)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_VecLoadFromFile)->Arg(0)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_QrmLoadFromFile)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_QrmStringsToValues)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QrmValuesToStrings)->Unit(benchmark::kMillisecond)->Teardown(Cleanup);

ORB_BENCHMARK_MAIN();
