// Reductions of TVec (sums, means, deviations, products, extremes, norms, dot
// products, autocorrelation) and the display reduction for charts.
//
// Every sum runs through the compensated kernels of ElementKernels (Sum2 of Ogita,
// Rump and Oishi 2005), so a mean or deviation is as accurate as if it were
// accumulated in twice the working precision, at the speed of a plain loop.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "numeric/Orbanum.h"
#include "numeric/detail/VecChecks.h"
#include "numeric/kernels/ElementKernels.h"

namespace orb {

namespace {

inline bool IsNanC(const TCplx& z) { return IsNan(z.re) || IsNan(z.im); }

// The first extreme of z[0..n) under `better`, or the first element with a
// NaN part; n > 0.
template <class Better>
int CplxExtreme(const TCplx* z, int n, Better better) {
  int at = 0;
  if (IsNanC(z[0])) return 0;
  for (int i = 1; i < n; ++i) {
    if (IsNanC(z[i])) return i;
    if (better(z[i], z[at])) at = i;
  }
  return at;
}

}  // namespace

// =================================================================== sums and means

double TVec::Sum() const {
  if (complex_) ERaise("Complex = True");
  if (length_ == 0) return NaN;
  return kernels::Sum(view_, length_);
}

void TVec::Sum(TCplx& Z) const {
  if (length_ == 0) {
    Z = C_ZERO;
    return;
  }
  if (!complex_) ERaise("Complex = False");
  Z = kernels::Sum(reinterpret_cast<const TCplx*>(view_), length_);
}

double TVec::Mean() const {
  if (complex_) ERaise("Complex = True");
  return kernels::Mean(view_, length_);
}

void TVec::Mean(TCplx& Z) const { Mean(Z, 0, length_); }

void TVec::Mean(TCplx& Z, int Index, int Len) const {
  if (Len < 1 || Index < 0) {
    Z = C_ZERO;
    return;
  }
  if (std::int64_t(Index) + Len > length_) ERaise("Index + Len > Length");
  if (!complex_) ERaise("Complex = False");
  Z = kernels::Mean(reinterpret_cast<const TCplx*>(view_) + Index, Len);
}

// Second pass of a two-pass variance: the deviations from the given mean are
// squared and summed with compensation, so no cancellation of a one-pass
// formula (sum x² - n·mean²) can occur.
double TVec::StdDev(double Mean) const {
  if (length_ == 0 || complex_) return 0.0;
  return kernels::RmsDev(view_, length_, Mean, static_cast<double>(length_) - 1.0);
}

// sqrt(s_re² + s_im²) with s_re² and s_im² the variances of the parts: the
// root of their summed squared deviations over n - 1, taken in one pass.
double TVec::StdDev(TCplx Mean) const {
  if (length_ == 0) return 0.0;
  if (!complex_) ERaise("Complex = False");
  return kernels::RmsDev(reinterpret_cast<const TCplx*>(view_), length_, Mean,
                         static_cast<double>(length_) - 1.0);
}

// Extended precision carries the running product through the range of
// doubles (1e300 · 1e300 · 1e-300 stays finite) and keeps one rounding at the
// end for short products.
void TVec::Product(double& X) const {
  if (complex_) ERaise("Complex = True");
  long double p = 1.0L;
  for (int i = 0; i < length_; ++i) p *= view_[i];
  X = static_cast<double>(p);
}

// =================================================================== extremes

double TVec::Max() const {
  if (complex_) ERaise("Complex = True");
  return kernels::Max(view_, length_);
}

double TVec::Min() const {
  if (complex_) ERaise("Complex = True");
  return kernels::Min(view_, length_);
}

void TVec::Max(double& MaxValue, int& MaxIndex, int Index, int Len) const {
  if (complex_) ERaise("Complex = True");
  CheckVecRange(Index, Len, length_, "Len+Index > Length");
  kernels::Index pos;
  MaxValue = kernels::MaxExt(view_ + Index, Len, pos);
  MaxIndex = pos < 0 ? -1 : Index + static_cast<int>(pos);
}

void TVec::Min(double& MinValue, int& MinIndex, int Index, int Len) const {
  if (complex_) ERaise("Complex = True");
  CheckVecRange(Index, Len, length_, "Len+Index > Length");
  kernels::Index pos;
  MinValue = kernels::MinExt(view_ + Index, Len, pos);
  MinIndex = pos < 0 ? -1 : Index + static_cast<int>(pos);
}

namespace {

// The complex extreme of v[Index..Index+Len-1] under `better`; its position.
template <class Better>
int CplxRangeExtreme(const TVec& v, TCplx& Z, int Index, int Len, Better better) {
  if (!v.Complex()) ERaise("Complex = False");
  CheckVecRange(Index, Len, v.Length(), "Len+Index > Length");
  if (Len == 0) {
    Z = CNAN;
    return 0;
  }
  const TCplx* z = v.CValues().data() + Index;
  const int at = CplxExtreme(z, Len, better);
  Z = z[at];
  return Index + at;
}

}  // namespace

int TVec::Max(TCplx& Z, int Index, int Len) const {
  return CplxRangeExtreme(*this, Z, Index, Len,
                          [](const TCplx& a, const TCplx& b) { return CGreater(a, b); });
}

int TVec::Min(TCplx& Z, int Index, int Len) const {
  return CplxRangeExtreme(*this, Z, Index, Len,
                          [](const TCplx& a, const TCplx& b) { return CLess(a, b); });
}

// =================================================================== norms and products

double TVec::NormL2() const {
  return complex_ ? kernels::Norm(reinterpret_cast<const TCplx*>(view_), nullptr, length_,
                                  kernels::nrmL2)
                  : kernels::Norm(view_, nullptr, length_, kernels::nrmL2);
}

double TVec::NormC() const {
  return complex_
             ? kernels::Norm(reinterpret_cast<const TCplx*>(view_), nullptr, length_, kernels::nrmC)
             : kernels::Norm(view_, nullptr, length_, kernels::nrmC);
}

double TVec::NormL2(const TVec& Vec, bool Relative) const {
  // Reading one kind as the other would reach past the shorter storage.
  if (Vec.complex_ != complex_) ERaise("Vec.Complex <> Complex");
  const int n = std::min(length_, Vec.length_);
  const int type = kernels::nrmL2 | (Relative ? kernels::nrmRelative : 0);
  return complex_ ? kernels::Norm(reinterpret_cast<const TCplx*>(view_),
                                  reinterpret_cast<const TCplx*>(Vec.view_), n, type)
                  : kernels::Norm(view_, Vec.view_, n, type);
}

namespace {

// The checks of both dot products; returns the number of terms. Len = -1 is
// the rest of both vectors from their start indices.
int DotProdLength(const TVec& self, const TVec& vec, int VecIndex, int Index, int Len) {
  if (Index < 0 || VecIndex < 0) ERaise("Index < 0 or VecIndex < 0");
  const int aLength = Len == -1 ? std::min(vec.Length() - VecIndex, self.Length() - Index) : Len;
  if (!CheckRange(0, aLength, std::min(vec.Length(), self.Length())))
    ERaise("not CheckRange(0,ALength,Min(Vec.Length,Length))");
  return aLength;
}

void CheckDotRanges(const TVec& self, const TVec& vec, int VecIndex, int Index, int aLength) {
  if (std::int64_t(VecIndex) + aLength > vec.Length()) ERaise("VecIndex + Len > Vec.Length");
  if (std::int64_t(Index) + aLength > self.Length()) ERaise("Index + Len > Length");
}

}  // namespace

double TVec::DotProd(const TVec& Vec, int VecIndex, int Index, int Len) const {
  const int n = DotProdLength(*this, Vec, VecIndex, Index, Len);
  if (Vec.complex_ || complex_) ERaise("Vec.Complex or Self.Complex");
  CheckDotRanges(*this, Vec, VecIndex, Index, n);
  if (n < 1) return NaN;
  return kernels::DotProd(view_ + Index, Vec.view_ + VecIndex, n);
}

void TVec::DotProd(const TVec& Vec, TCplx& Z, bool Conjugate, int VecIndex, int Index,
                   int Len) const {
  const int n = DotProdLength(*this, Vec, VecIndex, Index, Len);
  if (!Vec.complex_ || !complex_) ERaise("not (Vec.Complex and Self.Complex)");
  CheckDotRanges(*this, Vec, VecIndex, Index, n);
  if (n < 1) {
    Z = CNAN;
    return;
  }
  Z = kernels::DotProd(reinterpret_cast<const TCplx*>(view_) + Index,
                       reinterpret_cast<const TCplx*>(Vec.view_) + VecIndex, n, Conjugate);
}

TVec& TVec::AutoCorrNormal(const TVec& Vec, int Lags) {
  if (Lags > Vec.length_) ERaise("TVec.AutoCorrNormal: Lags > Vec.Length");
  if (&Vec == this) ERaise("TVec.AutoCorrNormal: Self = Vec");
  if (Lags < 0) ERaise("TVec.AutoCorrNormal: Lags < 0");
  Size(Lags, Vec.complex_);
  if (complex_) {
    kernels::AutoCorr(reinterpret_cast<const TCplx*>(Vec.view_), Vec.length_,
                      reinterpret_cast<TCplx*>(view_), Lags);
  } else {
    kernels::AutoCorr(Vec.view_, Vec.length_, view_, Lags);
  }
  return *this;
}

// =================================================================== display reduction

namespace {

// Neither result may be a source, and X not Self: each is sized before the
// sources are read.
void CheckDecimateAliases(const TVec& self, const TVec& src, const TVec* srcX, const TVec* x) {
  if (&src == &self) ERaise("Self = Src");
  if (srcX == &self) ERaise("Self = SrcX");
  if (x && (x == &src || x == srcX || x == &self)) ERaise("X = Self or X is a source");
}

// Maximum and minimum that let a NaN through, as the ranged Max and Min do.
inline double NanMax(double cur, double y) { return (y != y || y > cur) ? y : cur; }
inline double NanMin(double cur, double y) { return (y != y || y < cur) ? y : cur; }

}  // namespace

TVec& TVec::Decimate(int MaxPoints, const TVec& Src, const TVec* SrcX, TVec* X, bool EvenX) {
  return Decimate(MaxPoints, Src, 0, Src.length_, SrcX, X, EvenX);
}

TVec& TVec::Decimate(int MaxPoints, const TVec& Src, int Index, int Len, const TVec* SrcX, TVec* X,
                     bool EvenX) {
  if (!EvenX) return DecimateXY(MaxPoints, Src, X, SrcX, Len, Index);
  CheckVecRange(Index, Len, Src.length_, "Index+Len > Src.Length");
  if (Src.complex_) ERaise("Src.Complex = True");
  if (MaxPoints <= 0) ERaise("MaxPoints <= 0");
  const bool withX = SrcX && X;
  CheckDecimateAliases(*this, Src, SrcX, withX ? X : nullptr);
  if (withX) {
    if (SrcX->complex_) ERaise("Src.Complex = True");
    if (std::int64_t(Index) + Len > SrcX->length_) ERaise("Index+Len > SrcX.Length");
  }
  const int b = orb::Trunc(static_cast<double>(Len) / MaxPoints);
  if (b <= 2) {
    Size(Len, false);
    kernels::Copy(Src.view_ + Index, view_, Len);
    if (withX) {
      X->Size(Len, false);
      kernels::Copy(SrcX->view_ + Index, X->view_, Len);
    }
    return *this;
  }
  const int n = Len / b;
  const int rest = Len % b;
  const int m = 2 * n + (rest != 0 ? 2 : 0);
  Size(m, false);
  const double* y = Src.view_ + Index;
  for (int c = 0; c < n; ++c) {
    view_[2 * c] = kernels::Max(y + std::ptrdiff_t(c) * b, b);
    view_[2 * c + 1] = kernels::Min(y + std::ptrdiff_t(c) * b, b);
  }
  if (rest != 0) {
    view_[m - 2] = kernels::Max(y + std::ptrdiff_t(n) * b, rest);
    view_[m - 1] = kernels::Min(y + std::ptrdiff_t(n) * b, rest);
  }
  if (withX) {
    // Each reduced point sits at the start of its half bucket, b/2 samples
    // apart, in the units of SrcX: its spacing over the range.
    const double x0 = SrcX->view_[Index];
    const double dx = (SrcX->view_[Index + Len - 1] - x0) / (Len - 1);
    X->Size(m, false);
    X->Ramp(x0, 0.5 * b * dx);
  }
  return *this;
}

// The x range [x0, x0 + span] is cut into nb buckets of equal width, one per
// pair of reduced points; each point goes to the bucket of its x (points off
// the range to the nearest end bucket, points with a NaN x nowhere), so the
// result never grows past 2·nb values whatever order the x values come in.
TVec& TVec::DecimateXY(int MaxPoints, const TVec& SrcY, TVec* X, const TVec* SrcX, int Len,
                       int Index) {
  if (!X || !SrcX) ERaise("(X = nil) or (NX = nil)");
  CheckVecRange(Index, Len, SrcX->length_, "Index+Len > Src.Length");
  if (SrcX->length_ != SrcY.length_) ERaise("SrcX.Length <> SrcY.Length");
  if (SrcX->complex_ || SrcY.complex_) ERaise("Src.Complex = True");
  if (MaxPoints <= 0) ERaise("MaxPoints <= 0");
  CheckDecimateAliases(*this, SrcY, SrcX, X);
  const double* sx = SrcX->view_ + Index;
  const double* sy = SrcY.view_ + Index;
  const int b = orb::Trunc(static_cast<double>(Len) / MaxPoints);
  if (b <= 2) {
    X->Size(Len, false);
    kernels::Copy(sx, X->view_, Len);
    Size(Len, false);
    kernels::Copy(sy, view_, Len);
    return *this;
  }
  const int nb = Len / b + (Len % b != 0 ? 1 : 0);
  const int m = 2 * nb;
  const double x0 = sx[0];
  const double span = sx[Len - 1] - x0;
  X->Size(m, false);
  X->Ramp(x0, span / m);
  Size(m, false);
  kernels::Set(NaN, view_, m);
  const double width = span / nb;
  TCached<TVec> filled;
  filled->Size(nb, false);
  filled->SetZero();
  double* seen = filled->view_;
  for (int k = 0; k < Len; ++k) {
    if (IsNan(sx[k])) continue;
    // t is NaN only for a zero or infinite width: the first bucket then.
    const double t = (sx[k] - x0) / width;
    const int q = t > 0 ? (t < nb ? static_cast<int>(t) : nb - 1) : 0;
    if (seen[q] == 0.0) {
      seen[q] = 1.0;
      view_[2 * q] = view_[2 * q + 1] = sy[k];
    } else {
      view_[2 * q] = NanMax(view_[2 * q], sy[k]);
      view_[2 * q + 1] = NanMin(view_[2 * q + 1], sy[k]);
    }
  }
  return *this;
}

}  // namespace orb
