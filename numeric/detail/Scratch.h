// Scratch storage for work copies and workspaces: uninitialised (every
// routine writes what it reads), given back on scope exit.
//
// Blocks of 64 KB and more come from a small per-thread store of blocks
// given back earlier, so that a repeated call of the same size neither maps
// fresh pages nor faults them in again; the allocator would otherwise return
// such blocks to the system on every call. The store keeps at most 8 blocks
// and 64 MB per thread, and besides them the last block of more than 64 MB
// (up to 1 GB), whose pages the system may take back whenever it runs short
// of memory (Linux MADV_FREE; they read as zeros then, and scratch is never
// read before it is written). Blocks of 4 MB and more are mapped in whole 2 MB
// pages where the system offers them, so that a first touch costs one fault
// per 2 MB instead of one per 4 KB. Smaller blocks come from the allocator
// directly. The storage of vectors and matrices of 4 MB and more passes
// through the same store (numeric/detail/DoubleBlock.cpp).
#pragma once

#include <cstddef>
#include <type_traits>

namespace orb {

void* ScratchAllocate(std::size_t Bytes);
void ScratchRelease(void* P, std::size_t Bytes) noexcept;
// Gives every block that the calling thread's store keeps back to the
// system, for code that has to see how much memory a piece of work takes.
void ScratchFreeKept() noexcept;

namespace detail {
// A block of at least Bytes that the calling thread's store keeps, taken out
// of it, or nullptr when none fits; it holds what its last user left there.
void* TakeKeptBlock(std::size_t Bytes) noexcept;
}  // namespace detail

template <class T>
class TScratch {
  static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>);

 public:
  using Index = std::ptrdiff_t;
  TScratch() = default;
  explicit TScratch(Index n) { Reset(n); }
  ~TScratch() { Free(); }
  TScratch(TScratch&& o) noexcept : data_(o.data_), size_(o.size_) {
    o.data_ = nullptr;
    o.size_ = 0;
  }
  TScratch(const TScratch&) = delete;
  TScratch& operator=(const TScratch&) = delete;
  TScratch& operator=(TScratch&&) = delete;

  void Reset(Index n) {
    Free();
    if (n <= 0) return;
    data_ = static_cast<T*>(ScratchAllocate(std::size_t(n) * sizeof(T)));
    size_ = n;
  }
  T* data() const { return data_; }
  Index size() const { return size_; }

 private:
  void Free() noexcept {
    if (data_) ScratchRelease(data_, std::size_t(size_) * sizeof(T));
    data_ = nullptr;
    size_ = 0;
  }
  T* data_ = nullptr;
  Index size_ = 0;
};

}  // namespace orb
