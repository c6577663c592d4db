// Filling, joining and reordering of TVec: constants, zeros, concatenation,
// reversal and first differences.
#include <algorithm>
#include <cstdint>
#include <limits>

#include "numeric/Orbanum.h"
#include "numeric/SignalOps.h"
#include "numeric/VecChecks.h"

namespace orb {

// =================================================================== filling

TVec& TVec::SetVal(double X) {
  if (complex_) {
    sig::Set(TCplx{X, 0.0}, reinterpret_cast<TCplx*>(view_), length_);
  } else {
    sig::Set(X, view_, length_);
  }
  return *this;
}

TVec& TVec::SetVal(TCplx Z) {
  if (complex_) {
    sig::Set(Z, reinterpret_cast<TCplx*>(view_), length_);
  } else {
    sig::Set(Z.re, view_, length_);
  }
  return *this;
}

TVec& TVec::SetVal(double X, int Index, int Len) {
  if (Len <= 0 || Index < 0) return *this;
  if (std::int64_t(Index) + Len > length_) ERaise("Index+Len > Length");
  if (complex_) {
    sig::Set(TCplx{X, 0.0}, reinterpret_cast<TCplx*>(view_) + Index, Len);
  } else {
    sig::Set(X, view_ + Index, Len);
  }
  return *this;
}

TVec& TVec::SetZero() {
  sig::Zero(view_, DoubleCount());
  return *this;
}

TVec& TVec::SetZero(int Index, int Len) {
  if (Len <= 0 || Index < 0) return *this;
  if (std::int64_t(Index) + Len > length_) ERaise("Len + Index > Length");
  const int w = complex_ ? 2 : 1;
  sig::Zero(view_ + std::ptrdiff_t(Index) * w, std::ptrdiff_t(Len) * w);
  return *this;
}

// =================================================================== joining and reordering

TVec& TVec::Concat(std::span<const TVec* const> Src) {
  if (Src.empty()) return Size(0, false);
  // Every check before the resize, so a failure leaves Self as it was.
  std::int64_t total = 0;
  for (const TVec* v : Src) {
    if (!v) ERaise("src[i] = nil");
    if (v == this) ERaise("src[i] = Self");
    if (v->complex_ != Src[0]->complex_) ERaise("src[i].Complex <> src[0].Complex");
    total += v->length_;
  }
  if (total > std::numeric_limits<int>::max() - 1) ERaise("Concat: Length > MaxInt");
  Size(static_cast<int>(total), Src[0]->complex_);
  double* d = view_;
  for (const TVec* v : Src) {
    sig::Copy(v->view_, d, v->DoubleCount());
    d += v->DoubleCount();
  }
  return *this;
}

TVec& TVec::Reverse() {
  if (complex_) {
    TCplx* z = reinterpret_cast<TCplx*>(view_);
    std::reverse(z, z + length_);
  } else {
    std::reverse(view_, view_ + length_);
  }
  return *this;
}

TVec& TVec::Difference(const TVec& Vec, int VecIndex, int Index, int Len) {
  if (VecIndex < 0 || Index < 0) ERaise("Index < 0 or VecIndex < 0");
  if (std::int64_t(Len) + VecIndex > Vec.length_) ERaise("(Len + VecIndex) > Vec.Length");
  if (std::int64_t(Len) + Index > length_) ERaise("(Len + Index) > Length");
  if (complex_ != Vec.complex_) ERaise("Complex <> Vec.Complex");
  if (conditionCheck_ && &Vec == this) ERaise("Vec = Self");
  if (Len < 2) return *this;
  const std::ptrdiff_t w = complex_ ? 2 : 1;
  const double* b = Vec.view_ + VecIndex * w;  // Vec[VecIndex + k]
  const double* a = b + w;                     // Vec[VecIndex + k + 1]
  double* d = view_ + Index * w;
  const std::ptrdiff_t n = (Len - 1) * w;
  if (&Vec != this) {
    sig::Sub(a, b, d, n);
  } else if (d <= b) {
    // In place with ConditionCheck off: every element is read before the
    // loop writes over it when the writes trail the reads...
    for (std::ptrdiff_t j = 0; j < n; ++j) d[j] = a[j] - b[j];
  } else {
    // ...or, when they lead, if the loop runs backwards.
    for (std::ptrdiff_t j = n - 1; j >= 0; --j) d[j] = a[j] - b[j];
  }
  return *this;
}

}  // namespace orb
