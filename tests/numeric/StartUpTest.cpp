#include <gtest/gtest.h>

#include <atomic>
#include <barrier>
#include <mutex>
#include <thread>

#include "numeric/MathCore.h"
#include "numeric/Orbanum.h"
#include "numeric/StartUp.h"

namespace orb {
namespace {

int VecPoolCount() {
  std::lock_guard<std::mutex> lock(CacheLock());
  return CacheOf<TVec>().Count();
}

TEST(StartUp, RepeatedStartUpIsCountedNotRepeated) {
  StartUpNumericCore();
  ShutDownNumericCore();
  EXPECT_THROW(ERaise("Index+Len > Length"), Exception);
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
