// Polynomials held as coefficient vectors in descending powers: element 0 is
// the coefficient of the highest power, the last element the constant term.
#pragma once

#include "numeric/Orbanum.h"

namespace orb {

// Res[i] := the polynomial with coefficients B at X[i] by Horner's scheme,
// in blocks of DefaultBlockSize elements that stay in the cache through all
// passes. Res is complex when X or B is; a real X multiplies a complex
// partial result as a real factor. An empty B gives zeros. Res may be X.
void PolyEval(const TVec& X, const TVec& B, TVec& Res);

}  // namespace orb
