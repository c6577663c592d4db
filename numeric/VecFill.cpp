// Filling, joining and reordering of TVec: constants, zeros, concatenation,
// reversal and first differences; and the extraction of a matrix's storage,
// columns, rows and diagonals.
#include <algorithm>
#include <cstdint>
#include <limits>
#include <new>

#include "numeric/Orbanum.h"
#include "numeric/detail/VecChecks.h"
#include "numeric/kernels/ElementKernels.h"

namespace orb {

// =================================================================== filling

TVec& TVec::SetVal(double X) {
  if (complex_) {
    kernels::Set(TCplx{X, 0.0}, reinterpret_cast<TCplx*>(view_), length_);
  } else {
    kernels::Set(X, view_, length_);
  }
  return *this;
}

TVec& TVec::SetVal(TCplx Z) {
  if (complex_) {
    kernels::Set(Z, reinterpret_cast<TCplx*>(view_), length_);
  } else {
    kernels::Set(Z.re, view_, length_);
  }
  return *this;
}

TVec& TVec::SetVal(double X, int Index, int Len) {
  if (Len <= 0 || Index < 0) return *this;
  if (std::int64_t(Index) + Len > length_) ERaise("Index+Len > Length");
  if (complex_) {
    kernels::Set(TCplx{X, 0.0}, reinterpret_cast<TCplx*>(view_) + Index, Len);
  } else {
    kernels::Set(X, view_ + Index, Len);
  }
  return *this;
}

TVec& TVec::SetZero() {
  kernels::Zero(view_, DoubleCount());
  return *this;
}

TVec& TVec::SetZero(int Index, int Len) {
  if (Len <= 0 || Index < 0) return *this;
  if (std::int64_t(Index) + Len > length_) ERaise("Len + Index > Length");
  const int w = complex_ ? 2 : 1;
  kernels::Zero(view_ + std::ptrdiff_t(Index) * w, std::ptrdiff_t(Len) * w);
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
    kernels::Copy(v->view_, d, v->DoubleCount());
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
    kernels::Sub(a, b, d, n);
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

// =================================================================== extraction from a matrix

namespace {

// Self := n elements of Qrm's storage from element `first` on, `stride`
// elements apart, in Qrm's kind.
void Gather(TVec& self, const TQrm& qrm, std::ptrdiff_t first, std::ptrdiff_t stride, int n) {
  self.Size(n, qrm.Complex());
  if (qrm.Complex()) {
    const TCplx* src = qrm.CValues().data() + first;
    TCplx* d = self.CValues().data();
    for (int k = 0; k < n; ++k) d[k] = src[k * stride];
  } else {
    const double* src = qrm.Values().data() + first;
    double* d = self.Values().data();
    for (int k = 0; k < n; ++k) d[k] = src[k * stride];
  }
}

void CheckNotEmpty(const TQrm& qrm) {
  if (qrm.Rows() == 0 || qrm.Cols() == 0) ERaise("Qrm.Rows*Qrm.Cols = 0");
}

}  // namespace

TVec& TVec::CopyQrm(const TQrm& Qrm) {
  if (Qrm.ElementCount() > std::numeric_limits<int>::max() - 1) throw std::bad_alloc();
  Size(static_cast<int>(Qrm.ElementCount()), Qrm.Complex());
  kernels::Copy(Qrm.Doubles().data(), view_, DoubleCount());
  return *this;
}

TVec& TVec::GetCol(const TQrm& Qrm, int Col) {
  CheckNotEmpty(Qrm);
  if (Col > Qrm.Cols() - 1) ERaise("Col > Qrm.Cols-1");
  if (Col < 0) ERaise("Col < 0");
  Gather(*this, Qrm, Col, Qrm.Cols(), Qrm.Rows());
  return *this;
}

TVec& TVec::GetCol(const TQrm& Qrm, int Row, int Col, int Len) {
  if (Len == 0) return *this;
  CheckNotEmpty(Qrm);
  if (std::int64_t(Row) + Len > Qrm.Rows()) ERaise("(Row + Len) > Qrm.Rows ");
  if (Col > Qrm.Cols() - 1) ERaise("Col > (Qrm.Cols-1)");
  if (Row < 0 || Col < 0 || Len < 0) ERaise("Row < 0 or Col < 0 or Len < 0");
  Gather(*this, Qrm, std::ptrdiff_t(Row) * Qrm.Cols() + Col, Qrm.Cols(), Len);
  return *this;
}

TVec& TVec::GetRow(const TQrm& Qrm, int Row) {
  CheckNotEmpty(Qrm);
  if (Row > Qrm.Rows() - 1) ERaise("Row > Qrm.Rows-1");
  if (Row < 0) ERaise("Row < 0");
  Size(Qrm.Cols(), Qrm.Complex());
  const auto row = Qrm.Row(Row);
  kernels::Copy(row.data(), view_, static_cast<std::ptrdiff_t>(row.size()));
  return *this;
}

TVec& TVec::Diag(const TQrm& Qrm, int K) {
  if (Qrm.Rows() == 0 || Qrm.Cols() == 0) return *this;
  // Elements (i, i + K) for K >= 0, (i - K, i) for K < 0, while both indices
  // lie inside the matrix.
  const std::int64_t n = K >= 0 ? std::min<std::int64_t>(Qrm.Rows(), std::int64_t(Qrm.Cols()) - K)
                                : std::min<std::int64_t>(std::int64_t(Qrm.Rows()) + K, Qrm.Cols());
  if (n <= 0) ERaise("k out of range");
  const std::ptrdiff_t first = K >= 0 ? K : -std::ptrdiff_t(K) * Qrm.Cols();
  Gather(*this, Qrm, first, std::ptrdiff_t(Qrm.Cols()) + 1, static_cast<int>(n));
  return *this;
}

}  // namespace orb
