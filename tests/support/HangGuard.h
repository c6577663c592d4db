// A guard for tests of calls that once never returned: the call runs on a
// thread of its own, and a call still running after the limit fails the test
// and ends the test program at once (a hung thread cannot be joined), so a
// hang fails in minutes instead of holding the test run. The limit is far
// above any honest run time, sanitizer builds included: this measures no speed.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <future>
#include <memory>
#include <thread>

namespace orb::testing {

// Runs Call and returns when it has returned; its exception, if any, is
// rethrown here.
inline void ReturnsWithin(const std::function<void()>& Call, int Seconds = 120) {
  auto task = std::make_shared<std::packaged_task<void()>>(Call);
  std::future<void> done = task->get_future();
  std::thread worker([task] { (*task)(); });
  if (done.wait_for(std::chrono::seconds(Seconds)) != std::future_status::ready) {
    ADD_FAILURE() << "the call did not return within " << Seconds << " s";
    std::fflush(nullptr);
    std::_Exit(1);
  }
  worker.join();
  done.get();
}

}  // namespace orb::testing
