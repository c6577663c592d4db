// The band workers: every band of every job runs exactly once, on any mix of
// thread and band counts, for callers back to back and side by side. Built
// into the numeric tests and, alone, under ThreadSanitizer (make tsan).
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <thread>
#include <vector>

#include "numeric/detail/WorkerBandsInternal.h"

namespace {

using orb::detail::RunBands;

// One job's bookkeeping: how often each band ran, and whether a band was
// called with an index outside the job (a claim taken from another job).
struct TJob {
  explicit TJob(int Bands) : Runs(new std::atomic<int>[Bands > 0 ? Bands : 1]), Bands(Bands) {
    for (int b = 0; b < (Bands > 0 ? Bands : 1); ++b) Runs[b].store(0);
  }
  std::unique_ptr<std::atomic<int>[]> Runs;
  int Bands;
  std::atomic<int> Outside{0};

  static void Band(void* Context, int b) {
    auto* job = static_cast<TJob*>(Context);
    if (b < 0 || b >= job->Bands) {
      job->Outside.fetch_add(1);
      return;
    }
    job->Runs[b].fetch_add(1, std::memory_order_relaxed);
  }

  // The first band that did not run exactly once, or -1.
  int Wrong() const {
    for (int b = 0; b < Bands; ++b)
      if (Runs[b].load() != 1) return b;
    return -1;
  }
};

TEST(WorkerBandsTest, ClaimWordPacksGenerationBandsAndNext) {
  struct TCase {
    unsigned Generation;
    int Bands, Next;
  };
  const TCase cases[] = {{0, 0, 0}, {1, 2, 1}, {0xffffffffu, 0xffff, 0xfffe}, {7, 0xffff, 0}};
  for (const TCase& c : cases) {
    const std::uint64_t w = orb::detail::PackClaim(c.Generation, c.Bands, c.Next);
    EXPECT_EQ(orb::detail::ClaimGeneration(w), c.Generation);
    EXPECT_EQ(orb::detail::ClaimBands(w), c.Bands);
    EXPECT_EQ(orb::detail::ClaimNext(w), c.Next);
    // Claiming the next band (the workers' compare-exchange adds 1) moves
    // only the next-band field while one is left.
    if (c.Next < c.Bands) {
      EXPECT_EQ(orb::detail::ClaimNext(w + 1), c.Next + 1);
      EXPECT_EQ(orb::detail::ClaimBands(w + 1), c.Bands);
      EXPECT_EQ(orb::detail::ClaimGeneration(w + 1), c.Generation);
    }
  }
}

TEST(WorkerBandsTest, EveryBandRunsExactlyOnce) {
  struct TCase {
    int Threads, Bands;
  };
  // Down to no thread or no band, up to more bands than the claim word
  // counts (run by the caller alone) and more threads than workers.
  const TCase cases[] = {{1, 1},  {1, 9},    {2, 0},      {2, 1},       {2, 2},       {3, 7},
                         {4, 3},  {8, 8},    {8, 64},     {64, 1000},   {0, 5},       {-1, 4},
                         {8, 17}, {4, 4096}, {2, 0xffff}, {8, 0x10000}, {16, 0x10001}};
  for (const TCase& c : cases) {
    TJob job(c.Bands);
    RunBands(c.Threads, c.Bands, &TJob::Band, &job);
    EXPECT_EQ(job.Wrong(), -1) << c.Threads << " threads, " << c.Bands << " bands";
    EXPECT_EQ(job.Outside.load(), 0) << c.Threads << " threads, " << c.Bands << " bands";
  }
}

// Short jobs of very different band counts back to back: a worker woken late
// for a finished job must not claim a band of the next one with the finished
// job's description, nor one past the next job's last band. (A version that
// read the band count apart from the claim word ran a band twice or hung
// here within some ten thousand jobs on 8 cores.)
TEST(WorkerBandsTest, CallersBackToBackEachGetTheirOwnBands) {
  for (int i = 0; i < 100000; ++i) {
    const int bands = i % 2 == 0 ? 2 : 60;
    TJob job(bands);
    RunBands(8, bands, &TJob::Band, &job);
    ASSERT_EQ(job.Wrong(), -1) << "job " << i;
    ASSERT_EQ(job.Outside.load(), 0) << "job " << i;
  }
}

// Callers on several threads at once: one runs on the workers, the others
// do their bands alone; none loses or repeats a band.
TEST(WorkerBandsTest, ConcurrentCallersEachGetTheirOwnBands) {
  constexpr int kCallers = 4, kJobs = 400;
  std::atomic<int> failures{0};
  std::vector<std::thread> callers;
  for (int t = 0; t < kCallers; ++t) {
    callers.emplace_back([t, &failures] {
      for (int i = 0; i < kJobs; ++i) {
        const int bands = 3 + (i + t) % 23;
        TJob job(bands);
        RunBands(6, bands, &TJob::Band, &job);
        if (job.Wrong() != -1 || job.Outside.load() != 0) failures.fetch_add(1);
      }
    });
  }
  for (std::thread& c : callers) c.join();
  EXPECT_EQ(failures.load(), 0);
}

}  // namespace
