// The weighted least-squares fit of the multiple regression with its work
// storage held by the caller (not part of the library's interface): the
// binomial logistic iteration fits over and over on designs of one shape,
// and keeping the weights' scale and the right-hand side from one fit to the
// next spares it a fresh allocation, and the first touch of its pages, per
// iteration. The solve factors the design in scratch that stays warm.
#pragma once

#include "numeric/Qrm.h"

namespace orb::detail {

struct TLinFitWork {
  CachedVec Scale;  // sqrt(w/sum w)
  CachedVec Rhs;    // y as fitted; the solution in front after the solve
  CachedQrm X;      // the design row-major, where the fit reads it so
};

// B := the weighted least-squares fit of Y on [1 | A] (Constant) or A, V :=
// its (X'WX)⁻¹ when given: MulLinRegress with Weights, without its checks,
// its message prefix and YCalc.
void WeightedLeastSquares(const TVec& Y, const TQrm& A, const TVec& Weights, bool Constant, TVec& B,
                          TQrm* V, TLinFitWork& Work);

}  // namespace orb::detail
