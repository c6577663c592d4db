// Transposition kernels on raw row-major storage, shared by the matrix class
// (Transp, Adjung, the transposing block copy) and the routines that hand
// matrices to column-major libraries. Leading dimensions count elements.
#pragma once

#include <cstddef>

#include "numeric/MathCore.h"

namespace orb::kernels {

using Index = std::ptrdiff_t;

// dst(j, i) := src(i, j) for i < rows, j < cols, conjugated with conj. The
// two blocks must not overlap.
void Transpose(const double* src, Index lds, double* dst, Index ldd, Index rows, Index cols);
void Transpose(const TCplx* src, Index lds, TCplx* dst, Index ldd, Index rows, Index cols,
               bool conj);
// The same on up to Threads threads (the caller's among them), for blocks
// large enough to pay for starting them.
void Transpose(int Threads, const double* src, Index lds, double* dst, Index ldd, Index rows,
               Index cols);
void Transpose(int Threads, const TCplx* src, Index lds, TCplx* dst, Index ldd, Index rows,
               Index cols, bool conj);
// The n x n matrix a (leading dimension n) transposed in place; with conj
// every element is conjugated, the diagonal included.
void TransposeSquare(double* a, Index n);
void TransposeSquare(TCplx* a, Index n, bool conj);

// Column sums, compensated: s[j] + c[j] accumulates x[j] over calls, c the
// rounding errors of s (Knuth's TwoSum), as if summed in twice the working
// precision. Finish gives s[j] + c[j], or s[j] where it is not finite.
void AccumulateColumns(const double* x, double* s, double* c, Index n);
void FinishColumns(double* s, const double* c, Index n);

}  // namespace orb::kernels
