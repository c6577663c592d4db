// Scratch storage: blocks of every size class are writable over their whole
// length, aligned, kept for a repeated request of the same size, and a kept
// block handed out for a smaller request goes back whole.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <thread>
#include <vector>

#include "numeric/detail/Scratch.h"

namespace orb {
namespace {

// Writes i + seed to every element and checks that each reads back.
bool WritesAndReads(TScratch<double>& s, double seed) {
  double* p = s.data();
  for (std::ptrdiff_t i = 0; i < s.size(); ++i) p[i] = static_cast<double>(i) + seed;
  for (std::ptrdiff_t i = 0; i < s.size(); ++i)
    if (p[i] != static_cast<double>(i) + seed) return false;
  return true;
}

TEST(Scratch, EverySizeIsWholeAndAligned) {
  // Below the kept sizes, kept, mapped in large pages, and beyond 64 MB.
  for (std::ptrdiff_t n : {1, 1000, 8192, 100000, 600000, 5000000, 9000000}) {
    TScratch<double> s(n);
    ASSERT_EQ(s.size(), n);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(s.data()) % 64, 0u) << n;
    EXPECT_TRUE(WritesAndReads(s, 0.5)) << n;
  }
  TScratch<double> none(0);
  EXPECT_EQ(none.data(), nullptr);
}

TEST(Scratch, RepeatedSizeReusesTheBlock) {
  const std::ptrdiff_t n = std::ptrdiff_t(1) << 20;  // 8 MB
  const double* first = nullptr;
  {
    TScratch<double> s(n);
    first = s.data();
    EXPECT_TRUE(WritesAndReads(s, 1));
  }
  TScratch<double> again(n);
  EXPECT_EQ(again.data(), first);
  EXPECT_TRUE(WritesAndReads(again, 2));
}

TEST(Scratch, SmallerRequestsOnKeptBlocksGoBackWhole) {
  // Each size is taken, written and given back, then a request for a little
  // more than half of it takes the same block and gives it back with the
  // smaller size; the store must still free it whole (an unmapped or
  // wrongly sized free shows in the sanitizer build or crashes).
  for (std::ptrdiff_t n : {20000, 500000, 800000, 3000000, 10000000}) {
    { TScratch<double> big(n); }
    TScratch<double> half(n / 2 + 1);
    EXPECT_TRUE(WritesAndReads(half, 3)) << n;
  }
  for (int round = 0; round < 3; ++round) {
    TScratch<double> a(9000000), b(600000), c(3000000);
    EXPECT_TRUE(WritesAndReads(a, round) && WritesAndReads(b, round) && WritesAndReads(c, round));
  }
}

TEST(Scratch, ThreadsKeepTheirOwnBlocks) {
  std::vector<std::thread> threads;
  std::vector<int> ok(4, 0);
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([t, &ok] {
      bool good = true;
      for (int round = 0; round < 4; ++round) {
        TScratch<double> a(700000 + t), b(9000000 - t);
        good = good && WritesAndReads(a, t) && WritesAndReads(b, t + round);
      }
      ok[static_cast<std::size_t>(t)] = good;
    });
  }
  for (std::thread& th : threads) th.join();
  for (int t = 0; t < 4; ++t) EXPECT_EQ(ok[static_cast<std::size_t>(t)], 1) << t;
}

}  // namespace
}  // namespace orb
