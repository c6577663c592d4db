// Element-wise and reduction kernels on raw vector storage: the layer that every
// loop of the vector and matrix classes runs through.
//
// Every kernel on raw storage lives in orb::kernels: element-wise arithmetic,
// reductions and conversions here, the element-wise math functions in
// VectorMath.h, the random streams in RandomStream.h, the transpositions and
// column sums in QrmKernels.h, the sort in SortKernels.h.
//
// Conventions shared by every routine here:
// - Buffers are plain storage of n elements; complex data are interleaved
//   (re, im) pairs seen as TCplx. Operations that act on each double on its own
//   (copy, add, subtract, scale by a real, zero) serve complex data through the
//   real form with 2n.
// - No alignment is assumed: sub-ranges start anywhere in a vector's storage.
// - A destination may be exactly one of the sources (in-place use); partially
//   overlapping buffers are allowed only for Copy, which behaves like memmove.
// - n <= 0 does nothing (reductions then return their empty value).
// - Loops are written so that the compiler vectorises them; no per-element
//   calls other than the math functions that need them.
#pragma once

#include <cstddef>
#include <cstdint>

#include "numeric/MathCore.h"

namespace orb::kernels {

using Index = std::ptrdiff_t;

// ---- filling and copying ----
void Copy(const double* src, double* dst, Index n);
void Set(double value, double* dst, Index n);
void Set(TCplx value, TCplx* dst, Index n);
void Zero(double* dst, Index n);

// ---- sums and products ----
void Add(double value, double* x, Index n);  // x += value
void Add(TCplx value, TCplx* x, Index n);
void Add(const double* a, double* x, Index n);                   // x += a
void Add(const double* a, const double* b, double* d, Index n);  // d = a + b
void Sub(const double* a, double* x, Index n);                   // x -= a
void Sub(const double* a, const double* b, double* d, Index n);  // d = a - b
void Mul(double value, double* x, Index n);                      // x *= value
void Mul(TCplx value, TCplx* x, Index n);
void Mul(const double* a, double* x, Index n);  // x *= a
void Mul(const TCplx* a, TCplx* x, Index n);
void Mul(const double* a, const double* b, double* d, Index n);  // d = a * b
void Mul(const TCplx* a, const TCplx* b, TCplx* d, Index n);
// x *= a with a real factor per complex element (both parts scaled).
void Mul(const double* a, TCplx* x, Index n);
// x *= r, where a factor at or above bound in magnitude (a thresholded
// reciprocal) saturates an overflowing product of a finite x at the largest
// double instead of giving an infinity. x may be complex storage (2n doubles)
// when r holds one factor per double.
void MulSaturated(const double* r, double* x, Index n, double bound);
// Real parts times re, imaginary parts times im.
void ScaleParts(double re, double im, TCplx* x, Index n);

// ---- squares, roots, magnitudes ----
void Sqr(double* x, Index n);
void Sqr(TCplx* x, Index n);
void Sqr(const double* a, double* d, Index n);
void Sqr(const TCplx* a, TCplx* d, Index n);
void Sqrt(TCplx* x, Index n);  // principal root, branch cut as C99 csqrt
void Abs(const double* a, double* d, Index n);
void Trunc(const double* a, double* d, Index n);  // toward zero, any magnitude
void Conj(const TCplx* a, TCplx* d, Index n);

// Thresholded reciprocals. Real: 1/x, and copysign(1/t, x) where |x| < t.
// Complex: 1/z, and conj(z)/(|z|·t) where |z| < t (1/t for z = 0), so the
// result never exceeds 1/t in magnitude for small z. NaN stays NaN.
void InvThresh(double* x, Index n, double t);
void InvThresh(const double* a, double* d, Index n, double t);
void InvThresh(TCplx* x, Index n, double t);
void InvThresh(const TCplx* a, TCplx* d, Index n, double t);

// d = (a - offset) / factor
void Normalize(const double* a, double* d, Index n, double offset, double factor);
void Normalize(const TCplx* a, TCplx* d, Index n, TCplx offset, double factor);

// ---- complex parts ----
void Real(const TCplx* a, double* d, Index n);
void Imag(const TCplx* a, double* d, Index n);
void Mag(const TCplx* a, double* d, Index n);          // |z| without overflow
void PowerSpectr(const TCplx* a, double* d, Index n);  // |z|^2
void CartToPolar(const TCplx* a, double* mag, double* phase, Index n);
void RealToCplx(const double* re, const double* im, TCplx* d, Index n);  // im may be null: 0
void CplxToReal(const TCplx* a, double* re, double* im, Index n);

// ---- reductions ----
// Sums are compensated (Ogita, Rump and Oishi 2005, Sum2: as if accumulated in
// twice the working precision), so means and norms stay accurate for long,
// ill-conditioned data. NaN in the data gives NaN.
double Sum(const double* x, Index n);   // 0 for n <= 0
TCplx Sum(const TCplx* x, Index n);     // both parts; 0 for n <= 0
double Mean(const double* x, Index n);  // 0 for n <= 0
TCplx Mean(const TCplx* x, Index n);
// Largest and smallest element; NaN when any element is NaN or n <= 0.
double Max(const double* x, Index n);
double Min(const double* x, Index n);
// As Max/Min, with the position of the first extreme (or of the first NaN) in
// pos; pos = -1 for n <= 0.
double MaxExt(const double* x, Index n, Index& pos);
double MinExt(const double* x, Index n, Index& pos);

enum TNormType : int {
  nrmC = 1,         // largest magnitude
  nrmL1 = 2,        // sum of magnitudes
  nrmL2 = 4,        // Euclidean
  nrmRelative = 8,  // divided by the norm of b
};
// Norm of a, or of a - b when b is given (relative forms divide by the norm of
// b). The L2 norm is scaled, so it neither overflows nor underflows early.
// NaN for n <= 0 or an unknown type.
double Norm(const double* a, const double* b, Index n, int type);
double Norm(const TCplx* a, const TCplx* b, Index n, int type);

double DotProd(const double* a, const double* b, Index n);  // 0 for n <= 0
// Sum of a[k]·b[k], or of a[k]·conj(b[k]) when conjugate is set.
TCplx DotProd(const TCplx* a, const TCplx* b, Index n, bool conjugate);

// Root mean square deviation sqrt(|sum |x[i] - mean|² / divisor|), the
// squares compensated and rescaled where they would overflow or underflow
// (complex: the squared distances |z - mean|², i.e. the deviations of both
// parts). divisor 0 gives INF (or NaN for no deviation); NaN for n <= 0.
double RmsDev(const double* x, Index n, double mean, double divisor);
double RmsDev(const TCplx* x, Index n, TCplx mean, double divisor);
// Row statistics of a row-major block of rows x cols doubles (row i at
// x + i·ld, cols >= 1): mean[i] = Mean(row i) and sd[i] = RmsDev(row i,
// cols, mean[i], cols - 1), the same bits as those calls, in one pass over
// the block. Either output may be null.
void RowMeansDevs(const double* x, Index rows, Index cols, Index ld, double* mean, double* sd);

// Normal (unscaled) autocorrelation: d[k] = sum_i src[i+k]·src[i] for k < lags
// (complex: src[i+k]·conj(src[i])); lags beyond srcLen give 0.
void AutoCorr(const double* src, Index srcLen, double* d, Index lags);
void AutoCorr(const TCplx* src, Index srcLen, TCplx* d, Index lags);

// d[factor·i + phase] = src[i], every other entry 0; d holds factor·srcLen
// values. 0 <= phase < factor.
void UpSample(const double* src, Index srcLen, double* d, int factor, int phase);

// ---- conversions ----
enum TConvertFlags : int {
  cfRound = 0x0080,      // round to nearest, ties away from zero
  cfTruncZero = 0x0100,  // truncate toward zero
  cfTruncNeg = 0x0200,   // round toward minus infinity
  cfTruncPos = 0x0400,   // round toward plus infinity
  cfUnsigned = 0x0800,   // unsigned integer target or source
  cfClip = 0x1000,       // saturate
};
// Double to 8-, 16- or 32-bit integers (little-endian storage of the host
// type), signed or with cfUnsigned unsigned. Without a rounding flag values
// round to nearest, ties to even. Out-of-range values always saturate (cfClip
// or not: a wrapped conversion would be undefined), NaN becomes 0. Bits other
// than 8, 16 and 32 raise.
void FloatToInt(const double* a, void* d, Index n, int bits, int flags);
void IntToFloat(const void* a, double* d, Index n, int bits, int flags);

// ITU-T G.711 companding of linear samples on the 16-bit scale (-32768 to
// 32767; larger magnitudes saturate, values are rounded to integers first).
// Decoding gives the 16-bit-scale value at the centre of each code's interval.
void LinToMuLaw(const double* a, std::uint8_t* d, Index n);
void LinToALaw(const double* a, std::uint8_t* d, Index n);
void MuLawToLin(const std::uint8_t* a, double* d, Index n);
void ALawToLin(const std::uint8_t* a, double* d, Index n);

}  // namespace orb::kernels
