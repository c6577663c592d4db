// The storage of the vector and matrix classes: blocks of doubles, 64-byte
// aligned, with room for a full vector register after the last element, so
// that the kernels may load whole registers at the end of the data.
#pragma once

#include <cstdint>

namespace orb::detail {

// A block of Doubles doubles (Doubles > 0), zero-filled but for the first
// Overwritten, which the caller writes at once. Raises std::bad_alloc.
double* NewDoubles(std::int64_t Doubles, std::int64_t Overwritten = 0);
void DeleteDoubles(double* Block) noexcept;

}  // namespace orb::detail
