// Principal components of a data matrix (rows are observations, columns
// variables) and the routines around them: residuals of a reduced
// reconstruction, column z-scores, Bartlett's test of how many components
// are significant, and full factorial designs. Stateless free routines;
// temporaries come from the object cache.
#pragma once

#include <array>
#include <string_view>

#include "numeric/Orbanum.h"

namespace orb {

// Which matrix the components are taken of. Any value other than PCACovMat
// counts as PCACorrMat.
enum TPCAMode : int {
  PCACorrMat,  // correlation matrix: standardised data
  PCACovMat    // covariance matrix: centred data
};
inline constexpr std::array<std::string_view, 2> TPCAModeNames = {"PCACorrMat", "PCACovMat"};

// Two-level full factorial design: Design := 2^N x N real, element [r, j] =
// bit (N - 1 - j) of r (column 0 changes slowest). With MulVec, column
// N - 1 - i is multiplied by MulVec[i], so that the row sums are the subset
// sums of MulVec. N = 0 gives one row and no columns. Raises behind
// "FullFactDesign : " the texts "FullFactDesign: (N < 0) or (N > 30)" and,
// after Design has been sized and zeroed, "FullFactDesign : MulVec.Length <> n".
void FullFactDesign(int N, TQrm& Design, const TVec* MulVec);
// Multi-level full factorial design of L_j = Trunc(Levels[j]) levels per
// factor: Trunc(product of Levels) rows, column j cycling through 1..L_j with
// each level repeated L_0·...·L_(j-1) times (column 0 changes fastest); a
// factor without levels (L_j = 0) leaves no rows. Raises behind
// "FullFactDesign : " the texts "FullFactDesign: Levels.Complex = True",
// "FullFactDesign: Levels[i] < 0" (also for NaN) and
// "FullFactDesign: too many rows".
void FullFactDesign(const TVec& Levels, TQrm& Design);

}  // namespace orb
