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

}  // namespace

double* NewDoubles(std::int64_t Doubles, std::int64_t Overwritten) {
  const std::size_t bytes = static_cast<std::size_t>(Doubles) * sizeof(double) + kSpare;
  auto* block = static_cast<double*>(::operator new[](bytes, std::align_val_t(kAlign)));
  if (bytes >= kHugePageBlock) AdviseHugePages(block, bytes);
  // Zero-filling what a read writes next would be a second pass over memory
  // that the read touches anyway.
  const std::size_t kept =
      static_cast<std::size_t>(std::clamp<std::int64_t>(Overwritten, 0, Doubles)) * sizeof(double);
  std::memset(reinterpret_cast<char*>(block) + kept, 0, bytes - kept);
  return block;
}

void DeleteDoubles(double* Block) noexcept { ::operator delete[](Block, std::align_val_t(kAlign)); }

}  // namespace orb::detail
