#include <gtest/gtest.h>

#include <atomic>
#include <barrier>
#include <cfenv>
#include <cstdint>
#include <mutex>
#include <thread>

#include "numeric/MathCore.h"
#include "numeric/Optimization.h"
#include "numeric/Orbanum.h"
#include "numeric/StartUp.h"
#include "support/NumericChecks.h"

namespace orb {
namespace {

int VecPoolCount() {
  std::lock_guard<std::mutex> lock(CacheLock());
  return CacheOf<TVec>().Count();
}

int MatrixPoolCount() {
  std::lock_guard<std::mutex> lock(CacheLock());
  return CacheOf<TQrm>().Count();
}

#if defined(__GNUC__) && defined(__SSE__)
std::uint32_t Mxcsr() {
  std::uint32_t m;
  __asm__ __volatile__("stmxcsr %0" : "=m"(m));
  return m;
}
#endif

// Start-up puts back what it owns, whatever a previous user left: the
// floating-point control state with no exception pending, both pools at
// their default sizes, and the constant computed at run time.
TEST(StartUp, SetsTheControlStateThePoolsAndTheStepConstant) {
  ShutDownNumericCore();  // the test main's start-up: the core is down now
  ASSERT_EQ(VecPoolCount(), 0);
  ASSERT_EQ(MatrixPoolCount(), 0);
  // Round upward with 53-bit precision, inexact and division flags raised,
  // and a step constant that start-up must compute again.
  SetControlWord(0x1A3F);
  std::feraiseexcept(FE_INEXACT | FE_DIVBYZERO);
  GradStepSize = 0;
  ASSERT_EQ(std::fegetround(), FE_UPWARD);
  ASSERT_NE(std::fetestexcept(FE_ALL_EXCEPT), 0);
  StartUpNumericCore();

  EXPECT_EQ(GetControlWord(), FPUControlWord);
  EXPECT_EQ(FPUControlWord, 0x133F);  // every exception masked, to nearest
  EXPECT_EQ(std::fegetround(), FE_TONEAREST);
  EXPECT_EQ(std::fetestexcept(FE_ALL_EXCEPT), 0);
#if defined(__GNUC__) && defined(__SSE__)
  // Doubles run on SSE: masks 7-12 set, rounding 13-14 to nearest,
  // flush-to-zero (15) and denormals-are-zero (6) clear, no flag (0-5).
  EXPECT_EQ(Mxcsr() & 0xFFFF, 0x1F80u);
#endif
  // Subnormal results stay values, and 1/0 gives an infinity instead of a trap.
  volatile double tiny = 0x1p-1022, zero = 0;
  EXPECT_EQ(tiny / 4, 0x1p-1024);
  EXPECT_EQ(1 / zero, INF);

  EXPECT_EQ(VecPoolCount(), 32);
  EXPECT_EQ(MatrixPoolCount(), 16);
  EXPECT_EQ(VecCacheLength(), 1024);
  EXPECT_EQ(MatrixCacheDim(), 32);
  {
    CachedVec v;
    CachedQrm q;
    EXPECT_GE(v->Capacity(), 1024);
    EXPECT_EQ(v->Length(), 0);
    EXPECT_GE(q->Capacity(), 32 * 32);
    EXPECT_EQ(q->Rows(), 0);
  }
  // mpmath: 0.25 * 2^(-52/7), a quarter of the seventh root of the machine
  // epsilon.
  EXPECT_REL(GradStepSize, 0.0014511662979853011961, 1e-15);
}

// A second start-up only counts: it neither rebuilds a pool that has objects
// taken (which would raise) nor leaves the core down at the first shutdown.
TEST(StartUp, RepeatedStartUpIsCountedNotRepeated) {
  {
    CachedVec taken;
    CachedQrm alsoTaken;
    EXPECT_NO_THROW(StartUpNumericCore());
  }
  EXPECT_EQ(VecPoolCount(), 32);
  ShutDownNumericCore();
  EXPECT_EQ(VecPoolCount(), 32);  // still started: the test main's start-up
  EXPECT_EQ(MatrixPoolCount(), 16);
}

// Two threads that start the core together both find it started when their
// call returns, and the two matching shutdowns take it down exactly once.
TEST(StartUp, StartUpAndShutDownFromTwoThreadsKeepTheCount) {
  ShutDownNumericCore();  // the test main's start-up: the core is down now
  ASSERT_EQ(VecPoolCount(), 0);
  std::atomic<int> notStarted{0}, stillStarted{0};
  for (int round = 0; round < 300; ++round) {
    std::barrier sync(2);
    const auto run = [&] {
      sync.arrive_and_wait();
      StartUpNumericCore();
      if (VecPoolCount() != 32) ++notStarted;
      sync.arrive_and_wait();
      ShutDownNumericCore();
    };
    std::thread a(run), b(run);
    a.join();
    b.join();
    if (VecPoolCount() != 0) ++stillStarted;
    while (VecPoolCount() != 0) ShutDownNumericCore();  // one round's fault only
  }
  StartUpNumericCore();  // back to the test main's state
  EXPECT_EQ(notStarted, 0) << "a start-up returned before the core was started";
  EXPECT_EQ(stillStarted, 0) << "two start-ups and two shutdowns left the core started";
}

}  // namespace
}  // namespace orb
