// Rows and columns of TQrm, concatenation, the Vandermonde matrix and the
// sums, means and extremes of rows, columns and the whole matrix.
#include <algorithm>
#include <limits>
#include <new>
#include <string>

#include "numeric/Orbanum.h"
#include "numeric/kernels/ElementKernels.h"
#include "numeric/kernels/QrmKernels.h"

namespace orb {

// ------------------------------------------------------------------ rows and columns

TQrm& TQrm::SetCol(const TVec& Vec, int Col) {
  // Returns before any check, so on an empty matrix even a mismatched Vec or Col is accepted.
  // Element i of Vec goes to storage index i·Cols + Col: in a 3 x 4 matrix, Col 2 writes indices
  // 2, 6 and 10.
  if (ElementCount() == 0) return *this;
  if (Vec.Length() != rows_) ERaise("Vec.Length <> Vec.Rows");
  if (Col < 0) ERaise("Col < 0");
  if (Col >= cols_) ERaise("Col > Cols");
  if (Vec.Complex() != complex_) ERaise("Vec.Complex <> Complex");
  if (complex_) {
    const TCplx* v = Vec.CValues().data();
    TCplx* d = CValues().data() + Col;
    for (std::ptrdiff_t i = 0; i < rows_; ++i) d[i * cols_] = v[i];
  } else {
    const double* v = Vec.Values().data();
    double* d = block_.get() + Col;
    for (std::ptrdiff_t i = 0; i < rows_; ++i) d[i * cols_] = v[i];
  }
  return *this;
}

// Unlike SetCol, the row, length and kind checks run before the empty-matrix return.
TQrm& TQrm::SetRow(const TVec& Vec, int Row) {
  if (Row < 0) ERaise("Row < 0");
  if (Row >= rows_) ERaise("Row > Rows");
  // Without ConditionCheck a shorter vector fills the start of the row.
  if (Vec.Length() > cols_ || (conditionCheck_ && Vec.Length() != cols_))
    ERaise("Vec.Length <> Cols");
  if (Vec.Complex() != complex_) ERaise("Vec.Complex <> Complex");
  if (ElementCount() == 0) return *this;
  // The row starts Row·Cols·w doubles in. For a complex 3 x 4 matrix, row 1 starts at double 8.
  // Only Vec.DoubleCount() doubles are copied, so a shorter vector leaves the rest of the row
  // unchanged.
  const std::ptrdiff_t w = complex_ ? 2 : 1;
  kernels::Copy(Vec.Doubles().data(), block_.get() + std::ptrdiff_t(Row) * cols_ * w,
                Vec.DoubleCount());
  return *this;
}

TQrm& TQrm::SwapRows(int i, int j) {
  if (ElementCount() == 0) return *this;
  if (i < 0 || j < 0) ERaise("i < 0 or j < 0");
  if (i > rows_ - 1) ERaise("i > FRows-1");
  if (j > rows_ - 1) ERaise("j > FRows-1");
  if (i == j) return *this;
  const auto a = Row(i), b = Row(j);
  std::swap_ranges(a.begin(), a.end(), b.begin());
  return *this;
}

namespace {

// A source of a concatenation: present, and not the result itself (whose
// storage the result's sizing may replace before the source is read).
const TQrm& Source(std::span<const TQrm* const> Src, std::size_t i, const TQrm* self) {
  if (!Src[i]) ERaise("Src[" + std::to_string(i) + "] = nil");
  if (Src[i] == self) ERaise("Src[" + std::to_string(i) + "] = Self");
  return *Src[i];
}

// The sources of a concatenation agree with the first in kind and in the
// dimension they share (rows side by side, columns stacked); gives the sum of
// the other dimension.
int Concatenated(std::span<const TQrm* const> Src, const TQrm* self, bool byRows,
                 const char* routine) {
  // Every source is visited, the first one included, so a nil or Self entry anywhere is refused
  // before the result is sized.
  if (Src.empty()) ERaise(std::string(routine) + ": Src is empty");
  const TQrm& first = Source(Src, 0, self);
  // The total is accumulated in 64 bits so the sum itself cannot wrap. A total above the int range
  // then raises bad_alloc rather than an ERaise message.
  std::int64_t total = 0;
  for (std::size_t i = 0; i < Src.size(); ++i) {
    const TQrm& q = Source(Src, i, self);
    if (q.Complex() != first.Complex()) ERaise("Src[0].Complex <> Src[i].Complex");
    if (byRows && q.Rows() != first.Rows()) ERaise("Src[0].Rows <> Src[i].Rows");
    if (!byRows && q.Cols() != first.Cols()) ERaise("Src[0].Cols <> Src[i].Cols");
    total += byRows ? q.Cols() : q.Rows();
  }
  if (total > std::numeric_limits<int>::max()) throw std::bad_alloc();
  return static_cast<int>(total);
}

}  // namespace

TQrm& TQrm::ConcatHorz(std::span<const TQrm* const> Src) {
  const int cols = Concatenated(Src, this, true, "ConcatHorz");
  // Self is sized first. The offset overload then re-checks every source against the new shape and
  // writes from (0, 0).
  Size(Src[0]->rows_, cols, Src[0]->complex_);
  return ConcatHorz(0, 0, Src);
}

TQrm& TQrm::ConcatHorz(int DestRow, int DestCol, std::span<const TQrm* const> Src) {
  if (DestRow < 0 || DestCol < 0) ERaise("DestRow < 0 or DestCol < 0");
  std::int64_t total = 0;
  for (std::size_t i = 0; i < Src.size(); ++i) {
    const TQrm& q = Source(Src, i, this);
    if (q.complex_ != complex_) ERaise("Complex <> Src[i].Complex");
    // The sum is widened to 64 bits so a DestRow near the int limit cannot wrap past the check.
    if (std::int64_t(DestRow) + q.rows_ > rows_) ERaise("DestRow + Src[i].Rows > Rows");
    total += q.cols_;
  }
  if (DestCol + total > cols_) ERaise("Too many columns!");
  const std::ptrdiff_t w = complex_ ? 2 : 1;
  std::ptrdiff_t col = DestCol;
  for (const TQrm* q : Src) {
    // Each source row is Cols·w doubles and lands col·w doubles into the destination row. With
    // complex sources of 2 and 3 columns, the second starts at double 4 of each row.
    const std::ptrdiff_t n = std::ptrdiff_t(q->cols_) * w;
    for (int r = 0; r < q->rows_; ++r)
      kernels::Copy(q->Row(r).data(), Row(DestRow + r).data() + col * w, n);
    col += q->cols_;
  }
  return *this;
}

TQrm& TQrm::ConcatVert(std::span<const TQrm* const> Src) {
  const int rows = Concatenated(Src, this, false, "ConcatVert");
  Size(rows, Src[0]->cols_, Src[0]->complex_);
  // Stacked row-major matrices are their storages one after the other.
  double* d = block_.get();
  for (const TQrm* q : Src) {
    kernels::Copy(q->block_.get(), d, q->DoubleCount());
    // Storage is stepped in doubles, so complex sources advance two per element.
    d += q->DoubleCount();
  }
  return *this;
}

TQrm& TQrm::VanderMonde(int Cols, const TVec& Vec) {
  if (Cols < 0) ERaise("Cols < 0");
  Size(Vec.Length(), Cols, Vec.Complex());
  if (ElementCount() == 0) return *this;
  // Column Cols-1-k := Vec^k, each power one product more than the last.
  CachedVec p;
  p->Size(Vec.Length(), Vec.Complex());
  Vec.Complex() ? kernels::Set(C_ONE, p->CValues().data(), Vec.Length())
                : kernels::Set(1.0, p->Values().data(), Vec.Length());
  for (int k = 0; k < Cols; ++k) {
    // p holds Vec^k at step k and goes into column Cols-1-k. For Cols = 3 and a row value of 2,
    // that row becomes 4, 2, 1. SetCol's length check holds because Self has Vec.Length rows.
    if (k > 0) p->Mul(Vec);
    SetCol(*p, Cols - 1 - k);
  }
  return *this;
}

// ------------------------------------------------------------------ reductions

double TQrm::Sum() const {
  // The kind check comes first, so even an empty complex matrix raises here.
  if (complex_) ERaise("Complex = True");
  return kernels::Sum(block_.get(), ElementCount());
}

void TQrm::SumCols(TVec& Dst) const {
  Dst.Size(cols_, complex_);
  const std::ptrdiff_t n = Dst.DoubleCount();
  double* s = Dst.Doubles().data();
  // The sums are zeroed first, so a matrix with no rows yields all-zero sums.
  kernels::Zero(s, n);
  if (rows_ == 0) return;
  CachedVec c;
  // There is one lane per double, so a complex column takes two lanes. The buffer c is zeroed and
  // then updated by every AccumulateColumns call together with s. FinishColumns combines the two
  // at the end.
  c->Size(static_cast<int>(n), false);
  kernels::Zero(c->Values().data(), n);
  for (int i = 0; i < rows_; ++i)
    kernels::AccumulateColumns(Row(i).data(), s, c->Values().data(), n);
  kernels::FinishColumns(s, c->Values().data(), n);
}

void TQrm::RowReduction(TVec& Dst, bool Mean) const {
  Dst.Size(rows_, complex_);
  kernels::Zero(Dst.Doubles().data(), Dst.DoubleCount());
  // The empty case returns the zeroed Dst. MeanRows then replaces it with NaN when there are no
  // columns.
  if (ElementCount() == 0) return;
  if (complex_) {
    TCplx* d = Dst.CValues().data();
    for (int i = 0; i < rows_; ++i) {
      // A complex sum is the mean scaled by Cols. A mean of (1, 2) over 3 columns gives (3, 6).
      const TCplx m = kernels::Mean(CRow(i).data(), cols_);
      d[i] = Mean ? m : TCplx{m.re * cols_, m.im * cols_};
    }
  } else {
    double* d = Dst.Values().data();
    for (int i = 0; i < rows_; ++i)
      d[i] = Mean ? kernels::Mean(Row(i).data(), cols_) : kernels::Sum(Row(i).data(), cols_);
  }
}

void TQrm::SumRows(TVec& Dst) const { RowReduction(Dst, false); }

void TQrm::MeanCols(TVec& Dst) const {
  SumCols(Dst);
  // Over no rows every mean is 0/0, not a number.
  kernels::Normalize(Dst.Doubles().data(), Dst.Doubles().data(), Dst.DoubleCount(), 0.0,
                     static_cast<double>(rows_));
}

void TQrm::MeanRows(TVec& Dst) const {
  RowReduction(Dst, true);
  // This matches MeanCols: averaging over zero columns gives NaN rather than the zero sums.
  if (cols_ == 0) kernels::Set(NaN, Dst.Doubles().data(), Dst.DoubleCount());
}

double TQrm::Max() const {
  // The empty test comes before the kind test, so an empty complex matrix yields NaN instead of
  // raising.
  if (ElementCount() == 0) return NaN;
  if (complex_) ERaise("Complex = True");
  return kernels::Max(block_.get(), ElementCount());
}

double TQrm::Min() const {
  if (ElementCount() == 0) return NaN;
  if (complex_) ERaise("Complex = True");
  return kernels::Min(block_.get(), ElementCount());
}

}  // namespace orb
