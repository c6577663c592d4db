// Worker threads for banded passes (numeric/detail/WorkerBandsInternal.h).
#include <pthread.h>
#include <sched.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <thread>

#include "numeric/detail/WorkerBandsInternal.h"

namespace orb::detail {

namespace {

// How long the caller waits awake for the last bands (a yield each) before
// it sleeps: the bands are short, and a sleeper takes long to wake.
constexpr int kSpins = 20000;

using TBand = void (*)(void*, int);

// One job at a time (Busy). No lock in the way of the bands: a locked claim
// sends the threads to sleep in the kernel whenever two meet there. A job is
// published by Claim (PackClaim) and then Generation, which wakes
// the workers. A worker claims a band only while Claim still carries the
// generation it woke for and an unclaimed band of it, both read from Claim
// itself: while a band of that job is unclaimed its caller is waiting, so
// the description the worker read (after the generation) is still that
// job's. One woken late for a finished job claims nothing, even where it
// read the next job's description; taking the count from there instead
// would let it claim a band past the finished job's last with a description
// not yet its own. The caller returns once Left is zero; no worker touches
// its Context after that.
struct TWorkers {
  std::mutex Busy;
  std::atomic<unsigned> Generation{0};
  std::atomic<std::uint64_t> Claim{0};
  std::atomic<TBand> Band{nullptr};
  std::atomic<void*> Context{nullptr};
  std::atomic<int> Wanted{0}, Left{0};
  int Count = 0;  // workers started

  void Drain(unsigned g, TBand band, void* context) {
    std::uint64_t c = Claim.load(std::memory_order_acquire);
    for (;;) {
      const int b = ClaimNext(c);
      if (ClaimGeneration(c) != g || b >= ClaimBands(c)) return;
      if (!Claim.compare_exchange_weak(c, c + 1, std::memory_order_acq_rel)) continue;
      band(context, b);
      if (Left.fetch_sub(1, std::memory_order_acq_rel) == 1) Left.notify_all();
      c = Claim.load(std::memory_order_acquire);
    }
  }

  void Work(int Index) {
#ifdef SCHED_BATCH
    // A woken worker does not preempt the thread running where the
    // scheduler puts it - most often the caller that woke it, which has
    // bands to take itself (measured: 10^4 x 50 QR factor, 8 threads, +7 %
    // over the direct LAPACK call with preemption, +3..5 % without).
    const sched_param batch{};
    (void)pthread_setschedparam(pthread_self(), SCHED_BATCH, &batch);
#endif
    unsigned seen = 0;
    for (;;) {
      Generation.wait(seen, std::memory_order_acquire);
      seen = Generation.load(std::memory_order_acquire);
      if (Index >= Wanted.load(std::memory_order_relaxed)) continue;
      Drain(seen, Band.load(std::memory_order_relaxed), Context.load(std::memory_order_relaxed));
    }
  }
};

// Started on first use and never destroyed: the workers wait for work until
// the process ends (as OpenBLAS's own threads do).
TWorkers* Workers() {
  static TWorkers* w = [] {
    auto* p = new TWorkers;
    const unsigned hw = std::thread::hardware_concurrency();
    const int want = hw > 1 ? int(std::min(hw, 64u)) - 1 : 0;
    for (int i = 0; i < want; ++i) {
      try {
        std::thread(&TWorkers::Work, p, i).detach();
        ++p->Count;
      } catch (...) {
        break;
      }
    }
    return p;
  }();
  return w;
}

}  // namespace

void RunBands(int Threads, int Bands, void (*Band)(void*, int), void* Context) noexcept {
  auto alone = [&] {
    for (int b = 0; b < Bands; ++b) Band(Context, b);
  };
  if (Threads <= 1 || Bands <= 1 || Bands > kMaxBands) return alone();
  TWorkers* w = nullptr;
  try {
    w = Workers();
  } catch (...) {
    return alone();
  }
  if (w->Count == 0 || !w->Busy.try_lock()) return alone();
  w->Band.store(Band, std::memory_order_relaxed);
  w->Context.store(Context, std::memory_order_relaxed);
  w->Wanted.store(std::min({Threads, Bands, w->Count + 1}) - 1, std::memory_order_relaxed);
  w->Left.store(Bands, std::memory_order_relaxed);
  const unsigned g = w->Generation.load(std::memory_order_relaxed) + 1;
  w->Claim.store(PackClaim(g, Bands, 0), std::memory_order_release);
  w->Generation.store(g, std::memory_order_release);
  w->Generation.notify_all();
  w->Drain(g, Band, Context);
  int left = w->Left.load(std::memory_order_acquire);
  for (int spin = 0; spin < kSpins && left != 0; ++spin) {
    std::this_thread::yield();
    left = w->Left.load(std::memory_order_acquire);
  }
  while (left != 0) {
    w->Left.wait(left, std::memory_order_acquire);
    left = w->Left.load(std::memory_order_acquire);
  }
  w->Busy.unlock();
}

}  // namespace orb::detail
