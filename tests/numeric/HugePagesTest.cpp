// Large blocks in 2 MB pages: the mapping of the scratch store from exactly
// the threshold on (and not one byte below), blocks given back and taken
// again, and the vector and matrix storage, which passes through the same
// store.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "numeric/detail/DoubleBlock.h"
#include "numeric/detail/HugePagesInternal.h"
#include "numeric/detail/Scratch.h"

namespace orb {
namespace {

using detail::kHugePage;
using detail::kHugePageBlock;

bool Aligned(const void* p, std::size_t a) { return reinterpret_cast<std::uintptr_t>(p) % a == 0; }

// Writes a byte to every 4 KB page of the block and to its last byte, and
// reads them back.
bool WholeBlockWrites(unsigned char* p, std::size_t n) {
  const auto mark = [](std::size_t i) { return static_cast<unsigned char>(i >> 12); };
  for (std::size_t i = 0; i + 1 < n; i += 4096) p[i] = mark(i);
  p[n - 1] = 0xA5;
  for (std::size_t i = 0; i + 1 < n; i += 4096)
    if (p[i] != mark(i)) return false;
  return p[n - 1] == 0xA5;
}

TEST(HugePages, MappedBlocksAreWholePagesAtPageBoundaries) {
  if (!detail::HugePagesMapped()) GTEST_SKIP() << "no mapped blocks in this build";
  const struct {
    std::size_t bytes, length;
  } cases[] = {{kHugePageBlock, kHugePageBlock},
               {kHugePageBlock + 1, kHugePageBlock + kHugePage},
               {3 * kHugePage - 1, 3 * kHugePage}};
  for (const auto& c : cases) {
    std::size_t len = 0;
    void* p = detail::MapHugePages(c.bytes, len);
    EXPECT_EQ(len, c.length) << c.bytes;
    EXPECT_TRUE(Aligned(p, kHugePage)) << c.bytes;
    EXPECT_EQ(detail::MappedLength(p), len) << c.bytes;
    EXPECT_TRUE(WholeBlockWrites(static_cast<unsigned char*>(p), len)) << c.bytes;
    detail::UnmapHugePages(p, len);
    EXPECT_EQ(detail::MappedLength(p), 0u) << c.bytes;
  }
  int local = 0;
  EXPECT_EQ(detail::MappedLength(&local), 0u);
}

// The sequence of the scratch test below, in a thread of its own: its store
// of kept blocks starts empty.
void ScratchAtTheThreshold() {
  const std::size_t at = kHugePageBlock, below = kHugePageBlock - 1;
  const void* mapped = nullptr;
  {
    TScratch<unsigned char> s(static_cast<std::ptrdiff_t>(at));
    mapped = s.data();
    EXPECT_TRUE(Aligned(s.data(), kHugePage));
    EXPECT_EQ(detail::MappedLength(s.data()), at);
    EXPECT_TRUE(WholeBlockWrites(s.data(), at));
  }
  {
    // One byte below the threshold fits the kept mapped block and takes it;
    // given back with the smaller size, it must go back whole.
    TScratch<unsigned char> s(static_cast<std::ptrdiff_t>(below));
    EXPECT_EQ(s.data(), mapped);
    EXPECT_TRUE(WholeBlockWrites(s.data(), below));
  }
  {
    TScratch<unsigned char> s(static_cast<std::ptrdiff_t>(at));
    EXPECT_EQ(s.data(), mapped);  // back whole: it serves the full size again
    EXPECT_EQ(detail::MappedLength(s.data()), at);
    // With the mapped block taken, one below the threshold is a fresh block
    // from the allocator.
    TScratch<unsigned char> t(static_cast<std::ptrdiff_t>(below));
    EXPECT_NE(t.data(), mapped);
    EXPECT_EQ(detail::MappedLength(t.data()), 0u);
    EXPECT_TRUE(WholeBlockWrites(t.data(), below));
  }
}

TEST(HugePages, ScratchMapsFromExactlyTheThreshold) {
  if (!detail::HugePagesMapped()) GTEST_SKIP() << "no mapped blocks in this build";
  std::thread(ScratchAtTheThreshold).join();
}

// Whether the mapping that holds p was advised for huge pages (the "hg" flag
// of /proc/self/smaps); false where the file or the flag is missing.
bool AdvisedForHugePages(const void* p) {
  std::ifstream smaps("/proc/self/smaps");
  const auto a = reinterpret_cast<std::uintptr_t>(p);
  bool inside = false;
  for (std::string line; std::getline(smaps, line);) {
    std::uintptr_t lo = 0, hi = 0;
    char dash = 0;
    std::istringstream head(line);
    if (head >> std::hex >> lo >> dash >> hi && dash == '-') {
      inside = lo <= a && a < hi;
    } else if (inside && line.rfind("VmFlags:", 0) == 0) {
      return (line + " ").find(" hg ") != std::string::npos;
    }
  }
  return false;
}

TEST(HugePages, LargeVectorStorageIsAdvisedAndZeroFilled) {
  std::ifstream thp("/sys/kernel/mm/transparent_hugepage/enabled");
  if (!thp) GTEST_SKIP() << "no transparent huge pages here";
  // 32 spare bytes follow the values: this is the smallest block that asks.
  const std::int64_t doubles = static_cast<std::int64_t>((kHugePageBlock - 32) / sizeof(double));
  for (const std::int64_t overwritten : {std::int64_t(0), doubles / 2, doubles}) {
    double* b = detail::NewDoubles(doubles, overwritten);
    EXPECT_TRUE(AdvisedForHugePages(b)) << overwritten;
    EXPECT_TRUE(AdvisedForHugePages(b + doubles - 1)) << overwritten;
    bool zero = true;
    for (std::int64_t i = overwritten; i < doubles + 4; ++i) zero = zero && b[i] == 0.0;
    EXPECT_TRUE(zero) << overwritten;
    detail::DeleteDoubles(b);
  }
}

// From 4 MB on the storage is a mapped block at a 2 MB boundary. Given back,
// it stays with the thread's store and serves the next request of its size,
// zero beyond what the caller overwrites although its last user wrote it
// all; the thread's end gives it back to the system. One double less stays
// with the allocator. Sizes at the threshold, in the store's kept range and
// beyond 64 MB (the store's one large block).
void VectorStorageAtSize(std::int64_t Doubles, const double*& Kept) {
  for (const std::int64_t overwritten : {std::int64_t(0), Doubles / 2, Doubles}) {
    double* b = detail::NewDoubles(Doubles, overwritten);
    EXPECT_TRUE(Aligned(b, kHugePage)) << Doubles << " " << overwritten;
    const std::size_t length = detail::MappedLength(b);
    EXPECT_GE(length, static_cast<std::size_t>(Doubles + 4) * sizeof(double)) << Doubles;
    bool zero = true;
    for (std::int64_t i = overwritten; i < Doubles + 4; ++i) zero = zero && b[i] == 0.0;
    EXPECT_TRUE(zero) << Doubles << " " << overwritten;
    for (std::int64_t i = 0; i < Doubles + 4; ++i) b[i] = 1.5;
    if (Kept) {
      EXPECT_EQ(b, Kept) << Doubles << " " << overwritten;
    }
    detail::DeleteDoubles(b);
    EXPECT_EQ(detail::MappedLength(b), length) << Doubles;  // kept, not unmapped
    Kept = b;
  }
  double* small = detail::NewDoubles(static_cast<std::int64_t>((kHugePageBlock - 32) / 8) - 1);
  EXPECT_EQ(detail::MappedLength(small), 0u);
  detail::DeleteDoubles(small);
}

TEST(HugePages, LargeVectorStorageIsMappedKeptAndZeroFilledAgain) {
  if (!detail::HugePagesMapped()) GTEST_SKIP() << "no mapped blocks in this build";
  for (const std::int64_t doubles : {static_cast<std::int64_t>((kHugePageBlock - 32) / 8),
                                     std::int64_t(3) << 20, std::int64_t(10) << 20}) {
    const double* kept = nullptr;
    std::thread([&] { VectorStorageAtSize(doubles, kept); }).join();
    EXPECT_EQ(detail::MappedLength(kept), 0u) << doubles;
  }
}

// Storage given back after the thread's store is gone (a thread-local
// object destroyed after it) goes to the system, not into the dead store.
TEST(HugePages, StorageOutlivingTheThreadsStoreIsUnmapped) {
  if (!detail::HugePagesMapped()) GTEST_SKIP() << "no mapped blocks in this build";
  const double* block = nullptr;
  std::thread([&] {
    struct TOwner {
      double* B = nullptr;
      ~TOwner() { detail::DeleteDoubles(B); }
    };
    // Constructed before the store, so destroyed after it.
    thread_local TOwner owner;
    const auto doubles = static_cast<std::int64_t>(kHugePageBlock / 8);
    double* first = detail::NewDoubles(doubles);  // brings the store up
    detail::DeleteDoubles(first);
    owner.B = detail::NewDoubles(doubles);
    block = owner.B;
  }).join();
  EXPECT_EQ(detail::MappedLength(block), 0u);
}

}  // namespace
}  // namespace orb
