// The per-thread store of scratch blocks (numeric/Scratch.h).
#include "numeric/Scratch.h"

#include <cstdint>
#include <mutex>
#include <new>
#include <vector>

#if defined(__linux__) && !defined(__SANITIZE_ADDRESS__)
#include <sys/mman.h>
#define ORB_SCRATCH_MAPPED 1
#endif

namespace orb {

namespace {

constexpr std::size_t kAlign = 64;
constexpr std::size_t kSmall = std::size_t(64) << 10;
constexpr std::size_t kKeepBytes = std::size_t(64) << 20;
constexpr std::size_t kKeepBlocks = 8;
constexpr std::size_t kKeepLarge = std::size_t(1) << 30;

struct TBlock {
  void* P;
  std::size_t Bytes;
};

#ifdef ORB_SCRATCH_MAPPED

constexpr std::size_t kMapped = std::size_t(4) << 20;
constexpr std::size_t kHugePage = std::size_t(2) << 20;

// Every mapped block with its length: a block taken from the store may be
// given back with a smaller size than it has, and only whole mappings may be
// unmapped. Mapped blocks are few and large, so a locked list costs nothing.
struct TMapped {
  std::mutex Lock;
  std::vector<TBlock> Blocks;
};

TMapped& Mapped() {
  static TMapped* m = new TMapped;  // never destroyed: threads may end after main
  return *m;
}

// The length of the mapped block at P, 0 for a block from the allocator.
std::size_t MappedLength(void* P) {
  TMapped& m = Mapped();
  const std::lock_guard<std::mutex> hold(m.Lock);
  for (const TBlock& b : m.Blocks)
    if (b.P == P) return b.Bytes;
  return 0;
}

// Whole 2 MB pages at a 2 MB boundary, advised as huge pages (advice only:
// where the system has none, the block has small pages).
void* MapBlock(std::size_t Bytes) {
  const std::size_t len = (Bytes + kHugePage - 1) / kHugePage * kHugePage;
  void* p =
      mmap(nullptr, len + kHugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (p == MAP_FAILED) throw std::bad_alloc();
  const auto a = reinterpret_cast<std::uintptr_t>(p);
  const std::uintptr_t start = (a + kHugePage - 1) & ~(kHugePage - 1), end = start + len;
  if (start > a) munmap(p, start - a);
  if (a + len + kHugePage > end) munmap(reinterpret_cast<void*>(end), a + len + kHugePage - end);
  void* block = reinterpret_cast<void*>(start);
  madvise(block, len, MADV_HUGEPAGE);
  TMapped& m = Mapped();
  try {
    const std::lock_guard<std::mutex> hold(m.Lock);
    m.Blocks.push_back({block, len});
  } catch (...) {
    munmap(block, len);
    throw;
  }
  return block;
}

#endif

void* NewBlock(std::size_t Bytes) {
#ifdef ORB_SCRATCH_MAPPED
  if (Bytes >= kMapped) return MapBlock(Bytes);
#endif
  return ::operator new(Bytes, std::align_val_t(kAlign));
}

// b as the store records it: with its whole length when mapped.
TBlock Measured(void* P, std::size_t Bytes) {
#ifdef ORB_SCRATCH_MAPPED
  if (const std::size_t len = Bytes >= kSmall ? MappedLength(P) : 0) return {P, len};
#endif
  return {P, Bytes};
}

void FreeBlock(const TBlock& b) noexcept {
#ifdef ORB_SCRATCH_MAPPED
  if (b.Bytes >= kMapped) {
    TMapped& m = Mapped();
    {
      const std::lock_guard<std::mutex> hold(m.Lock);
      for (std::size_t i = 0; i < m.Blocks.size(); ++i) {
        if (m.Blocks[i].P == b.P) {
          m.Blocks[i] = m.Blocks.back();
          m.Blocks.pop_back();
          break;
        }
      }
    }
    munmap(b.P, b.Bytes);
    return;
  }
#endif
  ::operator delete(b.P, std::align_val_t(kAlign));
}

// Whether a block of b bytes serves a request for Bytes without wasting
// more than half of it.
bool Fits(std::size_t b, std::size_t Bytes) { return b >= Bytes && b / 2 <= Bytes; }

struct TBlockStore {
  std::vector<TBlock> Blocks;  // oldest first
  std::size_t Bytes = 0;
  TBlock Large{nullptr, 0};  // the last block of more than kKeepBytes
  ~TBlockStore() {
    for (const TBlock& b : Blocks) FreeBlock(b);
    if (Large.P) FreeBlock(Large);
  }
};

thread_local TBlockStore t_store;

}  // namespace

void* ScratchAllocate(std::size_t Bytes) {
  TBlockStore& st = t_store;
  if (Bytes > kKeepBytes) {
    if (st.Large.P && Fits(st.Large.Bytes, Bytes)) {
      void* p = st.Large.P;
      st.Large = {nullptr, 0};
      return p;
    }
  } else if (Bytes >= kSmall) {
    // The smallest kept block that fits.
    std::size_t best = st.Blocks.size();
    for (std::size_t i = 0; i < st.Blocks.size(); ++i) {
      const std::size_t b = st.Blocks[i].Bytes;
      if (Fits(b, Bytes) && (best == st.Blocks.size() || b < st.Blocks[best].Bytes)) best = i;
    }
    if (best < st.Blocks.size()) {
      void* p = st.Blocks[best].P;
      st.Bytes -= st.Blocks[best].Bytes;
      st.Blocks.erase(st.Blocks.begin() + std::ptrdiff_t(best));
      return p;
    }
  }
  return NewBlock(Bytes);
}

void ScratchRelease(void* P, std::size_t Bytes) noexcept {
  TBlockStore& st = t_store;
  const TBlock b = Measured(P, Bytes);
  if (b.Bytes < kSmall || b.Bytes > kKeepLarge) {
    FreeBlock(b);
    return;
  }
  if (b.Bytes > kKeepBytes) {
#if defined(ORB_SCRATCH_MAPPED) && defined(MADV_FREE)
    // Kept, but the system may take the pages back under memory pressure.
    if (st.Large.P) FreeBlock(st.Large);
    st.Large = b;
    madvise(b.P, b.Bytes, MADV_FREE);
#else
    FreeBlock(b);  // would be held for good
#endif
    return;
  }
  try {
    st.Blocks.push_back(b);
  } catch (...) {
    FreeBlock(b);
    return;
  }
  st.Bytes += b.Bytes;
  while (st.Bytes > kKeepBytes || st.Blocks.size() > kKeepBlocks) {
    FreeBlock(st.Blocks.front());
    st.Bytes -= st.Blocks.front().Bytes;
    st.Blocks.erase(st.Blocks.begin());
  }
}

}  // namespace orb
