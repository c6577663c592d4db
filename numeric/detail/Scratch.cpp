// The per-thread store of scratch blocks (numeric/detail/Scratch.h).
#include "numeric/detail/Scratch.h"

#include <new>
#include <vector>

#include "numeric/detail/HugePagesInternal.h"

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

// Mapped in whole 2 MB pages where the system allows it: P is then recorded
// with the whole length of its mapping.
bool Mapped(std::size_t Bytes) {
  return Bytes >= detail::kHugePageBlock && detail::HugePagesMapped();
}

void* NewBlock(std::size_t Bytes) {
  if (Mapped(Bytes)) {
    std::size_t len = 0;
    return detail::MapHugePages(Bytes, len);
  }
  return ::operator new(Bytes, std::align_val_t(kAlign));
}

// b as the store records it: with its whole length when mapped. A block
// taken from the store may be given back with a smaller size than it has.
TBlock Measured(void* P, std::size_t Bytes) {
  if (Bytes >= kSmall && detail::HugePagesMapped())
    if (const std::size_t len = detail::MappedLength(P)) return {P, len};
  return {P, Bytes};
}

void FreeBlock(const TBlock& b) noexcept {
  if (Mapped(b.Bytes))
    detail::UnmapHugePages(b.P, b.Bytes);
  else
    ::operator delete(b.P, std::align_val_t(kAlign));
}

// Whether a block of b bytes serves a request for Bytes without wasting
// more than half of it.
bool Fits(std::size_t b, std::size_t Bytes) { return b >= Bytes && b / 2 <= Bytes; }

struct TBlockStore {
  std::vector<TBlock> Blocks;  // oldest first
  std::size_t Bytes = 0;
  TBlock Large{nullptr, 0};  // the last block of more than kKeepBytes
  ~TBlockStore();
};

thread_local TBlockStore t_store;
// Set once the thread's store is gone: storage of vectors and matrices that
// outlive it (thread-local or static objects destroyed after it) goes back
// to the system directly. Trivial, so that it outlives every destructor.
thread_local bool t_storeGone = false;

TBlockStore::~TBlockStore() {
  t_storeGone = true;
  for (const TBlock& b : Blocks) FreeBlock(b);
  if (Large.P) FreeBlock(Large);
}

}  // namespace

namespace detail {

void* TakeKeptBlock(std::size_t Bytes) noexcept {
  if (t_storeGone) return nullptr;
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
  return nullptr;
}

}  // namespace detail

void* ScratchAllocate(std::size_t Bytes) {
  if (void* p = detail::TakeKeptBlock(Bytes)) return p;
  return NewBlock(Bytes);
}

void ScratchRelease(void* P, std::size_t Bytes) noexcept {
  const TBlock b = Measured(P, Bytes);
  if (b.Bytes < kSmall || b.Bytes > kKeepLarge || t_storeGone) {
    FreeBlock(b);
    return;
  }
  TBlockStore& st = t_store;
  if (b.Bytes > kKeepBytes) {
    // Kept, but the system may take the pages back under memory pressure;
    // where it cannot, the block is not held for good.
    if (!Mapped(b.Bytes) || !detail::AdviseReclaimable(b.P, b.Bytes)) {
      FreeBlock(b);
      return;
    }
    if (st.Large.P) FreeBlock(st.Large);
    st.Large = b;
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

void ScratchFreeKept() noexcept {
  if (t_storeGone) return;
  TBlockStore& st = t_store;
  for (const TBlock& b : st.Blocks) FreeBlock(b);
  st.Blocks.clear();
  st.Bytes = 0;
  if (st.Large.P) FreeBlock(st.Large);
  st.Large = {nullptr, 0};
}

}  // namespace orb
