#include "numeric/detail/DoubleBlock.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <new>

#include "numeric/detail/HugePagesInternal.h"
#include "numeric/detail/Scratch.h"

namespace orb::detail {

namespace {

// A cache line: an AVX-512 store into an aligned block never straddles two.
constexpr std::size_t kAlign = 64;
// Spare bytes after the last element: room for a full vector register.
constexpr std::size_t kSpare = 32;

}  // namespace

// Blocks of kHugePageBlock bytes and more are mapped blocks at 2 MB
// boundaries, whole huge pages, kept by the thread's store when given back
// and taken from it again (numeric/detail/Scratch.h). The allocator would
// place them anywhere in a page, and read(2) copies from the page cache
// slower into a block whose offset in its page is a few bytes ahead of the
// file position's (the stores alias the loads 4 KB away; on some processors
// at less than half speed), as the values of a .vec file are; at a 2 MB
// boundary the offset is 0, never ahead. Loading the same size again finds
// the block that the object's old values left, its pages in place, where a
// fresh mapping would be faulted in and zeroed on every load.
double* NewDoubles(std::int64_t Doubles, std::int64_t Overwritten) {
  const std::size_t bytes = static_cast<std::size_t>(Doubles) * sizeof(double) + kSpare;
  // Zero-filling what a read writes next would be a second pass over memory
  // that the read touches anyway.
  const std::size_t kept =
      static_cast<std::size_t>(std::clamp<std::int64_t>(Overwritten, 0, Doubles)) * sizeof(double);
  if (bytes >= kHugePageBlock && HugePagesMapped()) {
    if (void* reused = TakeKeptBlock(bytes)) {
      std::memset(static_cast<char*>(reused) + kept, 0, bytes - kept);
      return static_cast<double*>(reused);
    }
    std::size_t length = 0;
    // Fresh anonymous pages read as zeros: nothing to fill.
    return static_cast<double*>(MapHugePages(bytes, length));
  }
  auto* block = static_cast<double*>(::operator new[](bytes, std::align_val_t(kAlign)));
  if (bytes >= kHugePageBlock) AdviseHugePages(block, bytes);
  std::memset(reinterpret_cast<char*>(block) + kept, 0, bytes - kept);
  return block;
}

void DeleteDoubles(double* Block) noexcept {
  // Only a block at a 2 MB boundary can be one of ours.
  if (Block && (reinterpret_cast<std::uintptr_t>(Block) & (kHugePage - 1)) == 0) {
    if (const std::size_t length = MappedLength(Block); length > 0) {
      ScratchRelease(Block, length);
      return;
    }
  }
  ::operator delete[](Block, std::align_val_t(kAlign));
}

}  // namespace orb::detail
