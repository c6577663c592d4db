// Binary and text exchange of vectors and matrices.
//
// Binary: 10^7 doubles (80 MB) written to and read from a file (in the page
// cache) through the ".vec" stream, and read through the ".qrm" stream.
// Each write benchmark times, in every iteration, our write and a raw fwrite
// of the same bytes to the same file, taking turns at going first (wall
// time: a write's cost is in the system); the counter x_raw is our time over
// the raw write's over the same iterations. SaveToFile includes writing to a new
// file, flushing it to the disk and renaming it over the old one; the
// SaveToStream forms write an open file as fwrite does. Each load benchmark times, in every
// iteration, our load and a raw fread of the same values into new memory and into memory used
// again, in an order that rotates from one iteration to the next (thread CPU time): the counters
// x_raw_fresh and x_raw are our time over theirs. A load reads into storage of its own, so that a
// failure leaves the object as it was; from 4 MB on that is the block which the object's last
// values left with the thread's store, so fread into memory used again is the floor it
// compares with.
//
// Text: 10^5 lines of ten numbers in the general format parsed into a matrix
// (items are lines), and the matrix written back as lines.
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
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

using Clock = std::chrono::steady_clock;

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

void RawWrite(const orb::TVec& v) {
  std::FILE* f = std::fopen(FilePath().c_str(), "wb");
  std::fwrite(v.Values().data(), sizeof(double), kDoubles, f);
  std::fclose(f);
}

void BM_RawFwrite(::benchmark::State& state) {
  const orb::TVec& v = Data();
  RawWrite(v);  // the file's pages exist before the timing starts
  for (auto _ : state) RawWrite(v);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * kDoubles * 8);
}

// Our Write beside the raw write of the same values, the two taking turns at
// going first; the reported time is ours.
template <class F>
void WriteBesideFwrite(::benchmark::State& state, F&& Write) {
  const orb::TVec& v = Data();
  RawWrite(v);
  double total[2] = {};
  int turn = 0;
  for (auto _ : state) {
    for (int k = 0; k < 2; ++k) {
      const int side = (turn + k) % 2;
      const auto t0 = Clock::now();
      if (side == 0)
        Write(v);
      else
        RawWrite(v);
      const double dt = std::chrono::duration<double>(Clock::now() - t0).count();
      total[side] += dt;
      if (side == 0) state.SetIterationTime(dt);
    }
    ++turn;
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * kDoubles * 8);
  Ratio(state, total[0], total[1]);
}

void BM_VecSaveToStream(::benchmark::State& state) {
  const auto precision = static_cast<std::uint8_t>(state.range(0));
  WriteBesideFwrite(state, [&](const orb::TVec& v) {
    orb::TFileStream f(FilePath(), orb::fmCreate);
    v.SaveToStream(f, precision, 0);
  });
}

void BM_VecSaveToFile(::benchmark::State& state) {
  WriteBesideFwrite(state, [](const orb::TVec& v) { v.SaveToFile(FilePath()); });
}

// A .vec file of the data in doubles, for the raw side of the loads (the
// write benchmarks overwrite FilePath() with other contents); removed at exit.
const std::string& DoublesFile() {
  struct TFile {
    std::string Path = FilePath() + ".doubles.vec";
    TFile() { Data().SaveToFile(Path); }
    ~TFile() { std::remove(Path.c_str()); }
  };
  static const TFile file;
  return file.Path;
}

// The kDoubles values of a file after its header into Dst, as a raw reader
// without any checks would.
void RawRead(const std::string& Path, long Offset, double* Dst) {
  std::FILE* f = std::fopen(Path.c_str(), "rb");
  std::fseek(f, Offset, SEEK_SET);
  const std::size_t n = std::fread(Dst, sizeof(double), kDoubles, f);
  std::fclose(f);
  if (n != static_cast<std::size_t>(kDoubles)) std::abort();
}

double ThreadSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

// Our Load of Path beside fread of its values (from Offset) into new memory
// and into memory used again; the order of the three rotates. The reported
// time is ours.
template <class F>
void LoadBesideFread(::benchmark::State& state, const std::string& Path, long Offset, F&& Load) {
  std::vector<double> reused(kDoubles);
  RawRead(Path, Offset, reused.data());  // the file in the page cache
  Load();
  double total[3] = {};
  int turn = 0;
  for (auto _ : state) {
    for (int k = 0; k < 3; ++k) {
      const int side = (turn + k) % 3;
      const double t0 = ThreadSeconds();
      if (side == 0) {
        Load();
      } else if (side == 1) {
        auto fresh = std::make_unique_for_overwrite<double[]>(kDoubles);
        RawRead(Path, Offset, fresh.get());
        ::benchmark::DoNotOptimize(fresh.get());
      } else {
        RawRead(Path, Offset, reused.data());
        ::benchmark::DoNotOptimize(reused.data());
      }
      const double dt = ThreadSeconds() - t0;
      total[side] += dt;
      if (side == 0) state.SetIterationTime(dt);
    }
    ++turn;
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * kDoubles * 8);
  Ratio(state, total[0], total[1], "x_raw_fresh");
  Ratio(state, total[0], total[2], "x_raw");
}

void BM_VecLoadFromFile(::benchmark::State& state) {
  const auto precision = static_cast<std::uint8_t>(state.range(0));
  const std::string path = FilePath() + ".load" + std::to_string(precision) + ".vec";
  {
    orb::TFileStream f(path, orb::fmCreate);
    Data().SaveToStream(f, precision, 0);
  }
  orb::TVec v;
  LoadBesideFread(state, DoublesFile(), 44 + 4, [&] { v.LoadFromFile(path); });
  std::error_code ec;
  std::filesystem::remove(path, ec);
}

// The same values as a 1000 x 10000 matrix.
void BM_QrmLoadFromFile(::benchmark::State& state) {
  const std::string path = FilePath() + ".load.qrm";
  {
    orb::TQrm q;
    q.Size(1000, kDoubles / 1000, false);
    const auto src = Data().Values();
    std::copy(src.begin(), src.end(), q.Values().begin());
    q.SaveToFile(path);
  }
  orb::TQrm q;
  LoadBesideFread(state, path, 104 + 4, [&] { q.LoadFromFile(path); });
  std::error_code ec;
  std::filesystem::remove(path, ec);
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
BENCHMARK(BM_VecSaveToStream)
    ->Arg(0)
    ->Arg(1)
    ->Arg(4)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();
BENCHMARK(BM_VecSaveToFile)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);
BENCHMARK(BM_VecLoadFromFile)
    ->Arg(0)
    ->Arg(1)
    ->Arg(4)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();
BENCHMARK(BM_QrmLoadFromFile)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_QrmStringsToValues)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QrmValuesToStrings)->Unit(benchmark::kMillisecond)->Teardown(Cleanup);

ORB_BENCHMARK_MAIN();
