#include "numeric/DoubleBlock.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <new>

namespace orb::detail {

namespace {

constexpr std::size_t kAlign = 32;
// Spare bytes after the last element: room for a full vector register.
constexpr std::size_t kSpare = 32;
// From this size on the block asks for transparent huge pages, as numpy
// does for its arrays: where the first touch of memory costs a page fault
// per 4 KB (fresh blocks, loads), 2 MB pages take 512 times fewer.
constexpr std::size_t kHugePageBytes = std::size_t(4) << 20;

// Only advice: the contents and the owner of the memory do not change, so
// pages shared with neighbouring allocations take no harm either.
void AdviseHugePages(void* Start, std::size_t Bytes) noexcept {
#ifdef MADV_HUGEPAGE
  static const auto page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
  const auto first = reinterpret_cast<std::uintptr_t>(Start) & ~(page - 1);
  const auto last = reinterpret_cast<std::uintptr_t>(Start) + Bytes;
  (void)::madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
#else
  (void)Start, (void)Bytes;
#endif
}

}  // namespace

double* NewDoubles(std::int64_t Doubles, std::int64_t Overwritten) {
  const std::size_t bytes = static_cast<std::size_t>(Doubles) * sizeof(double) + kSpare;
  auto* block = static_cast<double*>(::operator new[](bytes, std::align_val_t(kAlign)));
  if (bytes >= kHugePageBytes) AdviseHugePages(block, bytes);
  // Zero-filling what a read writes next would be a second pass over memory
  // that the read touches anyway.
  const std::size_t kept =
      static_cast<std::size_t>(std::clamp<std::int64_t>(Overwritten, 0, Doubles)) * sizeof(double);
  std::memset(reinterpret_cast<char*>(block) + kept, 0, bytes - kept);
  return block;
}

void DeleteDoubles(double* Block) noexcept { ::operator delete[](Block, std::align_val_t(kAlign)); }

}  // namespace orb::detail
