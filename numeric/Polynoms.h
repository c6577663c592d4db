// Polynomials held as coefficient vectors in descending powers: element 0 is
// the coefficient of the highest power, the last element the constant term.
#pragma once

#include "numeric/Orbanum.h"

namespace orb {

// B := the Degree + 1 coefficients of the least-squares polynomial through
// the points (X[i], Y[i]), optionally weighted: the least-squares solution
// (LQRSolve, Householder QR) of V·B = Y for the Vandermonde matrix V of X,
// every row and Y[i] scaled by sqrt(W[i]/sum(W)) when Weights W are given,
// which minimises sum W[i]·r[i]^2 (the scale of the weights does not change
// B). numpy.polyfit(X, Y, Degree, w=sqrt(W)) solves the same problem.
//
// Raises, before any work and leaving B untouched:
//   "PolyFit : XValues.Complex or YValues.Complex",
//   "PolyFit : XValues.Length <> YValues.Length",
//   "PolyFit : Weights.Length <> YValues.Length",
//   "PolyFit : Degree < 0",
//   "PolyFit : Weights must be real, finite and not negative",
//   "PolyFit : Sum(Weights) = 0";
// and, B untouched again, "PolyFit : " + the message of a failure while
// solving, among them "PolyFit : Rank deficient system (fewer than Degree + 1
// distinct X with weight)" when no unique least-squares polynomial exists:
// fewer points than coefficients, or a column j of the weighted V that lies
// numerically in the span of the columns before it (|R[j, j]| at or below
// max(Rows, Cols)·EPS·|V[:, j]|, which does not depend on the columns' scale).
void PolyFit(const TVec& X, const TVec& Y, int Degree, TVec& B, const TVec* Weights = nullptr);

// Res[i] := the polynomial with coefficients B at X[i] by Horner's scheme,
// in blocks of DefaultBlockSize elements that stay in the cache through all
// passes. Res is complex when X or B is; a real X multiplies a complex
// partial result as a real factor. An empty B gives zeros. Res may be X.
void PolyEval(const TVec& X, const TVec& B, TVec& Res);

}  // namespace orb
