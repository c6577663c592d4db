// Large blocks in 2 MB pages (numeric/detail/HugePagesInternal.h).
#include <cstdint>
#include <mutex>
#include <new>
#include <vector>

#include "numeric/detail/HugePagesInternal.h"

#if defined(__linux__)
#include <sys/mman.h>
#include <unistd.h>
#endif
#if defined(__linux__) && !defined(__SANITIZE_ADDRESS__)
// Only these builds map their own blocks; elsewhere the stubs at the end report no mapping, and
// MapHugePages raises std::bad_alloc.
#define ORB_HUGE_PAGES_MAPPED 1
#endif

namespace orb::detail {

void AdviseHugePages(void* Start, std::size_t Bytes) noexcept {
#ifdef MADV_HUGEPAGE
  static const auto page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
  // madvise needs a page-aligned start, so the range is widened down to the system page holding
  // Start. For example, with 4 KB pages, Start 0x1010 and 0x20 bytes give first 0x1000 and a
  // length of 0x30.
  const auto first = reinterpret_cast<std::uintptr_t>(Start) & ~(page - 1);
  const auto last = reinterpret_cast<std::uintptr_t>(Start) + Bytes;
  (void)::madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
#else
  (void)Start, (void)Bytes;
#endif
}

#ifdef ORB_HUGE_PAGES_MAPPED

namespace {

struct TMapping {
  // The 2 MB-aligned start that MapHugePages returned, with its whole length, a multiple of 2 MB.
  void* P;
  std::size_t Length;
};

// Every mapped block with its length. Mapped blocks are few and large, so a
// locked list costs nothing.
struct TMappings {
  std::mutex Lock;
  std::vector<TMapping> Blocks;
};

TMappings& Mappings() {
  static TMappings* m = new TMappings;  // never destroyed: threads may end after main
  return *m;
}

}  // namespace

bool HugePagesMapped() noexcept { return true; }

void* MapHugePages(std::size_t Bytes, std::size_t& Length) {
  // Rejects sizes whose rounding up plus the extra 2 MB page would wrap size_t.
  if (Bytes > SIZE_MAX - 2 * kHugePage) throw std::bad_alloc();
  // Rounds up to whole 2 MB pages: for example, 5 MB gives len 6 MB.
  const std::size_t len = (Bytes + kHugePage - 1) / kHugePage * kHugePage;
  // One page more than needed, then the ends cut off at 2 MB boundaries.
  void* p =
      mmap(nullptr, len + kHugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (p == MAP_FAILED) throw std::bad_alloc();
  const auto a = reinterpret_cast<std::uintptr_t>(p);
  // For example, a at 3 MB with len 6 MB: the 8 MB mapping spans 3–11 MB, start is 4 MB and end 10
  // MB, and the two cuts drop 3–4 MB and 10–11 MB.
  const std::uintptr_t start = (a + kHugePage - 1) & ~(kHugePage - 1), end = start + len;
  if (start > a) munmap(p, start - a);
  if (a + len + kHugePage > end) munmap(reinterpret_cast<void*>(end), a + len + kHugePage - end);
  void* block = reinterpret_cast<void*>(start);
  AdviseHugePages(block, len);
  TMappings& m = Mappings();
  // If recording fails, the block is unmapped and the exception rethrown, so that no mapping is
  // left that MappedLength cannot find.
  try {
    const std::lock_guard<std::mutex> hold(m.Lock);
    m.Blocks.push_back({block, len});
  } catch (...) {
    munmap(block, len);
    throw;
  }
  Length = len;
  return block;
}

std::size_t MappedLength(const void* P) noexcept {
  TMappings& m = Mappings();
  const std::lock_guard<std::mutex> hold(m.Lock);
  // Matches only a block's exact start, never an address inside it.
  for (const TMapping& b : m.Blocks)
    if (b.P == P) return b.Length;
  return 0;
}

void UnmapHugePages(void* P, std::size_t Length) noexcept {
  TMappings& m = Mappings();
  {
    const std::lock_guard<std::mutex> hold(m.Lock);
    for (std::size_t i = 0; i < m.Blocks.size(); ++i) {
      if (m.Blocks[i].P == P) {
        // The order of the list does not matter, so the last entry fills the hole instead of the
        // rest shifting.
        m.Blocks[i] = m.Blocks.back();
        m.Blocks.pop_back();
        break;
      }
    }
  }
  // Unmapped after the lock is released, since the lock guards only the list.
  munmap(P, Length);
}

bool AdviseReclaimable(void* P, std::size_t Length) noexcept {
#ifdef MADV_FREE
  return madvise(P, Length, MADV_FREE) == 0;
#else
  (void)P, (void)Length;
  return false;
#endif
}

#else

bool HugePagesMapped() noexcept { return false; }
void* MapHugePages(std::size_t, std::size_t&) { throw std::bad_alloc(); }
std::size_t MappedLength(const void*) noexcept { return 0; }
void UnmapHugePages(void*, std::size_t) noexcept {}
bool AdviseReclaimable(void*, std::size_t) noexcept { return false; }

#endif

}  // namespace orb::detail
