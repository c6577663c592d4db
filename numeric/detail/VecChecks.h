// Range checks shared by the vector operations that take a start index and a
// length. They guard memory, so they are made whatever ConditionCheck says.
#pragma once

#include <cstdint>

#include "numeric/MathCore.h"

namespace orb {

// Raises "Index < 0 or Len < 0" for a negative position or length, and
// OverrunMsg when Index + Len passes Length (the sum formed in 64 bits).
inline void CheckVecRange(int Index, int Len, int Length, const char* OverrunMsg) {
  if (Index < 0 || Len < 0) ERaise("Index < 0 or Len < 0");
  if (std::int64_t(Index) + Len > Length) ERaise(OverrunMsg);
}

}  // namespace orb
