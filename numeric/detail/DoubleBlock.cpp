#include "numeric/detail/DoubleBlock.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <new>

#include "numeric/detail/HugePagesInternal.h"

namespace orb::detail {

namespace {

// A cache line: an AVX-512 store into an aligned block never straddles two.
constexpr std::size_t kAlign = 64;
// Spare bytes after the last element: room for a full vector register.
constexpr std::size_t kSpare = 32;

// From here on glibc maps every block afresh anyway (its largest mmap
// threshold), just past a page boundary: a read(2) from the page cache
// into such a block runs at less than half speed when the block's offset in
// its page is a few bytes ahead of the file position's (stores alias the
// loads 4 KB away), which is the case for the values of a .vec file. Blocks
// of our own at 2 MB boundaries avoid that and are whole huge pages.
constexpr std::size_t kMappedBlock = std::size_t(32) << 20;

}  // namespace

double* NewDoubles(std::int64_t Doubles, std::int64_t Overwritten) {
  const std::size_t bytes = static_cast<std::size_t>(Doubles) * sizeof(double) + kSpare;
  if (bytes >= kMappedBlock && HugePagesMapped()) {
    std::size_t length = 0;
    // Fresh anonymous pages read as zeros: nothing to fill.
    return static_cast<double*>(MapHugePages(bytes, length));
  }
  auto* block = static_cast<double*>(::operator new[](bytes, std::align_val_t(kAlign)));
  if (bytes >= kHugePageBlock) AdviseHugePages(block, bytes);
  // Zero-filling what a read writes next would be a second pass over memory
  // that the read touches anyway.
  const std::size_t kept =
      static_cast<std::size_t>(std::clamp<std::int64_t>(Overwritten, 0, Doubles)) * sizeof(double);
  std::memset(reinterpret_cast<char*>(block) + kept, 0, bytes - kept);
  return block;
}

void DeleteDoubles(double* Block) noexcept {
  // Only a block at a 2 MB boundary can be one of ours.
  if (Block && (reinterpret_cast<std::uintptr_t>(Block) & (kHugePage - 1)) == 0) {
    if (const std::size_t length = MappedLength(Block); length > 0) {
      UnmapHugePages(Block, length);
      return;
    }
  }
  ::operator delete[](Block, std::align_val_t(kAlign));
}

}  // namespace orb::detail
