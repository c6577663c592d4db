// Sums of squared deviations for the statistics routines, shared by the
// descriptive statistics and the analysis of variance. Internal: not part of
// the faces.
//
// A run of values is first taken about one of its own values (exact for
// values that share their leading digits, and an error of at most an ulp of
// the run's range otherwise, which its sum of squares dwarfs), then about its
// compensated mean, and the sum of squares is the corrected two-pass sum
// sum(d²) - (sum d)²/n (Chan, Golub and LeVeque 1983), with compensated sums.
// A constant run therefore has its mean exactly and a sum of squares of 0.
#pragma once

#include <type_traits>

#include "numeric/MathCore.h"
#include "numeric/kernels/ElementKernels.h"

namespace orb::dev {

inline double Abs2(double x) { return x * x; }
inline double Abs2(const TCplx& z) { return z.re * z.re + z.im * z.im; }
inline double Neg(double x) { return -x; }
inline TCplx Neg(const TCplx& z) { return Sign(z); }
inline double Plus(double a, double b) { return a + b; }
inline TCplx Plus(const TCplx& a, const TCplx& b) { return CAdd(a, b); }
inline double Minus(double a, double b) { return a - b; }
inline TCplx Minus(const TCplx& a, const TCplx& b) { return CSub(a, b); }
inline double Over(double a, double n) { return a / n; }
inline TCplx Over(const TCplx& z, double n) { return TCplx{z.re / n, z.im / n}; }

// sum |y|², compensated.
inline double SumSq(const double* y, kernels::Index n) { return kernels::DotProd(y, y, n); }
inline double SumSq(const TCplx* y, kernels::Index n) { return kernels::DotProd(y, y, n, true).re; }

// y[0..n) := their deviations from their mean (n > 0), formed about y[0]
// first: y := (y - First) - Shift, Shift the compensated mean of y - First,
// so that another copy of the values can be centred to the same bits.
template <class T>
void CentreOnMean(T* y, kernels::Index n, T& First, T& Shift) {
  First = y[0];
  kernels::Add(Neg(First), y, n);
  Shift = Over(kernels::Sum(y, n), static_cast<double>(n));
  kernels::Add(Neg(Shift), y, n);
}

// The same with Mean := First + Shift, the mean.
template <class T>
void CentreOnMean(T* y, kernels::Index n, T& Mean) {
  T first, shift;
  CentreOnMean(y, n, first, shift);
  Mean = Plus(first, shift);
}

// The sum of squares of y[0..n) about their mean (n > 0), with Mean := that
// mean; y is left as the deviations (CentreOnMean). NaN data give NaN.
template <class T>
double CentredSS(T* y, kernels::Index n, T& Mean) {
  CentreOnMean(y, n, Mean);
  const double ss = SumSq(y, n) - Abs2(kernels::Sum(y, n)) / static_cast<double>(n);
  return ss > 0 ? ss : (ss == ss ? 0.0 : ss);
}

}  // namespace orb::dev
