// TQrm storage, sizing, filling, copying and transposition.
#include <algorithm>
#include <limits>
#include <new>
#include <utility>
#include <vector>

#include "numeric/Orbanum.h"
#include "numeric/detail/DoubleBlock.h"
#include "numeric/kernels/ElementKernels.h"
#include "numeric/kernels/QrmKernels.h"

namespace orb {

namespace {

// Every double of a matrix is reachable through an int count (BLAS, LAPACK).
constexpr std::int64_t kMaxDoubles = std::numeric_limits<int>::max() - 1;

// Rounds an odd count up by one, so 7 becomes 8 and 8 stays 8; TargetCapacity and SetActualSize
// both pass their capacities through it.
inline std::int64_t RoundEven(std::int64_t n) { return n + (n & 1); }

}  // namespace

// Deleter of Block, releasing storage with detail::DeleteDoubles to match the detail::NewDoubles
// call in NewBlock.
void TQrm::FreeBlock::operator()(double* p) const noexcept { detail::DeleteDoubles(p); }

// A count of zero or less yields an empty Block holding null. SetIt's own-storage test relies on
// that null.
TQrm::Block TQrm::NewBlock(std::int64_t Doubles, std::int64_t Overwritten) {
  Block block;
  if (Doubles > 0) block.reset(detail::NewDoubles(Doubles, Overwritten));
  return block;
}

// Only conditionCheck_ is taken from a setting here, QrmConditionCheck. Every other member keeps
// its declared initial value.
TQrm::TQrm() : conditionCheck_(QrmConditionCheck) {}

TQrm::~TQrm() = default;

// Runs the onSetSize_ callback, if one is set, after each change of shape, kind or row layout.
void TQrm::Fire() {
  if (onSetSize_) onSetSize_(*this);
}

// Gives the capacity in elements, not doubles. It throws std::bad_alloc before any member changes,
// which is why Size and Resize call it first.
std::int64_t TQrm::TargetCapacity(int ARows, int ACols, bool Cplx) const {
  const std::int64_t w = Cplx ? 2 : 1;
  const std::int64_t n = std::int64_t(ARows) * ACols;
  // A 0-row matrix keeps its column count through a change of kind.
  if (n * w > kMaxDoubles || std::int64_t(ACols) * 2 > kMaxDoubles) throw std::bad_alloc();
  const std::int64_t dim = MatrixCacheDim();
  // A complex element takes two doubles, so both kinds reserve at least dim*dim doubles. For a dim
  // of 10, a real 3x4 matrix gets max(12, 100) = 100 and a complex one gets max(12, 50) = 50.
  const std::int64_t minimum = Cplx ? dim * dim / 2 : dim * dim;
  return RoundEven(std::max(n, minimum));
}

// The old block is released only after the new one exists, so a failed
// allocation leaves the matrix as it was.
void TQrm::Allocate(std::int64_t Capacity, std::int64_t Overwritten) {
  // Capacity counts elements, so a complex matrix needs two doubles for each.
  const std::int64_t doubles = complex_ ? 2 * Capacity : Capacity;
  if (doubles > kMaxDoubles) throw std::bad_alloc();
  block_ = NewBlock(doubles, Overwritten);
  // The cast to int cannot overflow, because doubles, which is at least Capacity, was checked
  // against kMaxDoubles.
  capacity_ = static_cast<int>(Capacity);
}

void TQrm::SetShape(int ARows, int ACols) {
  rows_ = ARows;
  cols_ = ACols;
  // Only a non-empty shape updates quadratic_. A 0xN or Nx0 shape keeps the previous flag.
  if (std::int64_t(ARows) * ACols > 0) quadratic_ = ARows == ACols;
}

// ------------------------------------------------------------------ size and kind

void TQrm::SetActualSize(int Value) {
  if (Value < 0) ERaise("SetActualSize: Value < 0");
  // For example, a Value of 5 becomes a capacity of 6.
  const std::int64_t target = RoundEven(Value);
  // An unchanged capacity keeps both the block and its values.
  if (target == capacity_) return;
  // The old values are not carried into the new block.
  Allocate(target);
  // If the current shape no longer fits, it collapses to 0x0 and listeners are told. Otherwise the
  // shape stays and Fire is not called.
  if (ElementCount() > capacity_) {
    rows_ = cols_ = 0;
    Fire();
  }
}

// The same doubles are read as the other kind. A real 3x4 matrix with capacity 100 becomes a
// complex 3x2 matrix with capacity 50, and the reverse doubles both values again.
void TQrm::SetComplex(bool Value) {
  if (Value == complex_) return;
  if (Value) {
    cols_ /= 2;
    capacity_ /= 2;
  } else {
    // Doubling the column count is checked first, so an overflow leaves every member unchanged.
    if (std::int64_t(cols_) * 2 > kMaxDoubles) throw std::bad_alloc();
    cols_ *= 2;
    capacity_ *= 2;
  }
  complex_ = Value;
  // The flag follows the new column count even when the matrix is empty.
  quadratic_ = rows_ == cols_;
  Fire();
}

// The order is: validate, compute the target (which may throw), switch the kind, then reallocate
// only if the target differs.
TQrm& TQrm::Size(int ARows, int ACols, bool AComplex) {
  if (ARows < 0 || ACols < 0) ERaise("Rows < 0 or Cols < 0");
  const std::int64_t target = TargetCapacity(ARows, ACols, AComplex);
  SetComplex(AComplex);
  // An unchanged shape returns with the values kept. Any kind switch made by SetComplex has
  // already fired.
  if (ARows == rows_ && ACols == cols_) return *this;
  if (target != capacity_) Allocate(target);
  SetShape(ARows, ACols);
  Fire();
  return *this;
}

// This works like Size, but also tells NewBlock how many doubles the caller will overwrite, namely
// ARows*ACols, doubled for complex.
void TQrm::SizeForOverwrite(int ARows, int ACols, bool AComplex) {
  if (ARows < 0 || ACols < 0) ERaise("Rows < 0 or Cols < 0");
  const std::int64_t target = TargetCapacity(ARows, ACols, AComplex);
  SetComplex(AComplex);
  if (ARows == rows_ && ACols == cols_) return;
  if (target != capacity_) Allocate(target, std::int64_t(ARows) * ACols * (AComplex ? 2 : 1));
  SetShape(ARows, ACols);
  Fire();
}

void TQrm::SetRows(int Value) { Size(Value, cols_, complex_); }

void TQrm::SetCols(int Value) { Size(rows_, Value, complex_); }

// Keeps the top-left overlap of the old and new shapes and zeroes every other element. The kind
// never changes here.
TQrm& TQrm::Resize(int ARows, int ACols) {
  if (ARows < 0 || ACols < 0) ERaise("Rows < 0 or Cols < 0");
  if (ARows == rows_ && ACols == cols_) return *this;
  const std::int64_t target = TargetCapacity(ARows, ACols, complex_);
  const std::ptrdiff_t w = complex_ ? 2 : 1;
  // keepC and the strides are counted in doubles, so a complex row moves as interleaved pairs.
  const std::ptrdiff_t keepR = std::min(ARows, rows_), keepC = std::min(ACols, cols_) * w;
  const std::ptrdiff_t oldC = std::ptrdiff_t(cols_) * w, newC = std::ptrdiff_t(ACols) * w;
  if (target != capacity_) {
    // New zero-filled storage, then the kept block row by row.
    Block block = NewBlock(complex_ ? 2 * target : target);
    for (std::ptrdiff_t i = 0; i < keepR; ++i)
      kernels::Copy(block_.get() + i * oldC, block.get() + i * newC, keepC);
    block_ = std::move(block);
    capacity_ = static_cast<int>(target);
  } else {
    // Same storage: re-stride the kept rows in an order that reads every row
    // before it is overwritten (wider rows move from the last row up,
    // narrower ones from the first row down), then zero everything else.
    double* d = block_.get();
    if (newC > oldC) {
      for (std::ptrdiff_t i = keepR - 1; i >= 0; --i) {
        kernels::Copy(d + i * oldC, d + i * newC, keepC);
        // The widened row's tail still holds values that belonged to the next old row, so it is
        // cleared.
        kernels::Zero(d + i * newC + keepC, newC - keepC);
      }
    } else {
      // A real 2x3 matrix resized to 3x2 has keepR=2, keepC=2, oldC=3 and newC=2. Row 0 stays at
      // 0..1 and row 1 moves from 3..4 to 2..3.
      for (std::ptrdiff_t i = 0; i < keepR; ++i) kernels::Copy(d + i * oldC, d + i * newC, keepC);
    }
    // Clears the rows past the kept ones. In the 2x3 to 3x2 example that is 2 doubles from offset
    // 4; when rows shrink, the count is zero.
    kernels::Zero(d + keepR * newC, (std::ptrdiff_t(ARows) - keepR) * newC);
  }
  SetShape(ARows, ACols);
  Fire();
  return *this;
}

// ------------------------------------------------------------------ filling

TQrm& TQrm::SetIt(int ARows, int ACols, bool AComplex, std::span<const double> A) {
  if (ARows < 0 || ACols < 0) ERaise("Rows < 0 or Cols < 0");
  // The count is in doubles, so a complex 2x3 matrix needs 12 values.
  const std::int64_t need = std::int64_t(ARows) * ACols * (AComplex ? 2 : 1);
  if (static_cast<std::uint64_t>(need) != A.size())
    ERaise(AComplex ? "Rows*Cols*2 <> (High(A)+1)" : "Rows*Cols <> (High(A)+1)");
  // Values taken from this matrix's own storage survive the resize.
  std::vector<double> own;
  const double* base = block_.get();
  // A span into this matrix's block would be released or overwritten by Size, so it is first
  // copied into own, which outlives the resize.
  if (base && !A.empty() && A.data() >= base &&
      A.data() < base + std::ptrdiff_t(capacity_) * (complex_ ? 2 : 1)) {
    own.assign(A.begin(), A.end());
    A = own;
  }
  Size(ARows, ACols, AComplex);
  kernels::Copy(A.data(), block_.get(), DoubleCount());
  return *this;
}

TQrm& TQrm::SetVal(double Value) {
  if (complex_) {
    // Every element becomes Value with a zero imaginary part.
    kernels::Set(TCplx{Value, 0.0}, CValues().data(), ElementCount());
  } else {
    kernels::Set(Value, block_.get(), ElementCount());
  }
  return *this;
}

TQrm& TQrm::SetZero() {
  kernels::Zero(block_.get(), DoubleCount());
  return *this;
}

TQrm& TQrm::Eye(int ARows, int ACols, bool AComplex) {
  Size(ARows, ACols, AComplex);
  SetZero();
  const std::ptrdiff_t w = complex_ ? 2 : 1, n = std::min(rows_, cols_);
  // The offset is in doubles, so only the real part is set for a complex matrix. In a complex 2x3
  // matrix the element (1,1) sits at (1*3+1)*2 = 8.
  for (std::ptrdiff_t i = 0; i < n; ++i) block_[(i * cols_ + i) * w] = 1.0;
  return *this;
}

TQrm& TQrm::CopyVec(const TVec& Vec, int NrRows) {
  if (NrRows <= 0) ERaise("NrRows <= 0");
  // For example, a length of 12 with NrRows 4 gives a 4x3 matrix, while NrRows 5 raises.
  if (Vec.Length() % NrRows != 0) ERaise("Vec.Length mod NrRows <> 0");
  // An empty vector yields a 0x0 matrix of the vector's kind.
  if (Vec.Length() == 0) return Size(0, 0, Vec.Complex());
  Size(NrRows, Vec.Length() / NrRows, Vec.Complex());
  kernels::Copy(Vec.Doubles().data(), block_.get(), DoubleCount());
  return *this;
}

// ------------------------------------------------------------------ copying

TQrm& TQrm::Copy(const TQrm& Qrm) {
  // Copying onto itself is an error only when ConditionCheck is on. Otherwise nothing changes.
  if (&Qrm == this) {
    if (conditionCheck_) ERaise("Qrm = Self");
    return *this;
  }
  // Takes Qrm's shape and kind before the raw doubles are copied.
  Size(Qrm);
  kernels::Copy(Qrm.block_.get(), block_.get(), DoubleCount());
  return *this;
}

TQrm& TQrm::Copy(const TQrm& Qrm, int QrmRow, int QrmCol, int Row, int Col, int NrRows, int NrCols,
                 bool Transpose) {
  // Every check but the last guards memory, so none of them depends on
  // ConditionCheck.
  if (Qrm.ElementCount() == 0) ERaise("Qrm.Rows*QRm.Cols = 0");
  if (Qrm.complex_ != complex_) ERaise("Qrm.Complex <> Complex");
  if (QrmRow < 0 || QrmCol < 0 || Row < 0 || Col < 0 || NrRows < 0 || NrCols < 0)
    ERaise("QrmRow, QrmCol, Row, Col, NrRows or NrCols < 0");
  if (std::int64_t(QrmRow) + NrRows > Qrm.rows_) ERaise("QrmRow + NrRows > Qrm.Rows");
  if (std::int64_t(QrmCol) + NrCols > Qrm.cols_) ERaise("QrmCol + NrCols > Qrm.Cols");
  // When transposing, the NrRows x NrCols source lands as an NrCols x NrRows block.
  const int height = Transpose ? NrCols : NrRows, width = Transpose ? NrRows : NrCols;
  // Subtracting instead of adding cannot overflow, since Row and Col are already non-negative.
  if (height > rows_ - Row) ERaise("Row + NrRows > Rows");
  if (width > cols_ - Col) ERaise("Col + NrCols > Cols");
  if (conditionCheck_ && &Qrm == this) ERaise("Qrm = Self");
  if (NrRows == 0 || NrCols == 0) return *this;
  const std::ptrdiff_t w = complex_ ? 2 : 1;
  const std::ptrdiff_t lds = std::ptrdiff_t(Qrm.cols_) * w, ldd = std::ptrdiff_t(cols_) * w;
  // Offsets are in doubles: a row stride is cols*w and a column step is w.
  const double* src = Qrm.block_.get() + QrmRow * lds + QrmCol * w;
  double* dst = block_.get() + Row * ldd + Col * w;
  if (!Transpose) {
    // Rows run away from the destination, so a block moved within Self
    // reads every source row before it is overwritten.
    if (dst > src) {
      for (std::ptrdiff_t r = NrRows - 1; r >= 0; --r)
        kernels::Copy(src + r * lds, dst + r * ldd, NrCols * w);
    } else {
      for (std::ptrdiff_t r = 0; r < NrRows; ++r)
        kernels::Copy(src + r * lds, dst + r * ldd, NrCols * w);
    }
    return *this;
  }
  // The block is first copied untransposed into t, then transposed from t back into Self. The
  // second call no longer has Self as its source.
  if (&Qrm == this) {
    // A transposed block within Self goes through a copy of the source block.
    TCached<TQrm> t;
    t->Size(NrRows, NrCols, complex_);
    t->Copy(Qrm, QrmRow, QrmCol, 0, 0, NrRows, NrCols, false);
    return Copy(*t, 0, 0, Row, Col, NrRows, NrCols, true);
  }
  // A complex block is transposed without conjugation.
  if (complex_) {
    kernels::Transpose(reinterpret_cast<const TCplx*>(src), Qrm.cols_,
                       reinterpret_cast<TCplx*>(dst), cols_, NrRows, NrCols, false);
  } else {
    kernels::Transpose(src, Qrm.cols_, dst, cols_, NrRows, NrCols);
  }
  return *this;
}

// Values and shape are copied only when AssignCopiesValues is set. The solver settings, caption
// and tag are always copied.
void TQrm::Assign(const TQrm& Qrm) {
  if (&Qrm == this) ERaise("Qrm = Self");
  if (AssignCopiesValues) {
    Copy(Qrm);
    // Only now do the shapes agree, and with them what Quadratic describes.
    quadratic_ = Qrm.quadratic_;
  }
  autoQrmType_ = Qrm.autoQrmType_;
  eigGenType_ = Qrm.eigGenType_;
  balance_ = Qrm.balance_;
  conditionCheck_ = Qrm.conditionCheck_;
  conditionNumber_ = Qrm.conditionNumber_;
  rcond_ = Qrm.rcond_;
  refineSolution_ = Qrm.refineSolution_;
  triangleForm_ = Qrm.triangleForm_;
  triangleUnit_ = Qrm.triangleUnit_;
  superDiag_ = Qrm.superDiag_;
  subDiag_ = Qrm.subDiag_;
  caption_ = Qrm.caption_;
  tag_ = Qrm.tag_;
}

void TQrm::SetRefineSolution(bool Value) {
  refineSolution_ = Value;
  // Changing the setting discards the stored error estimates.
  backwardError_ = forwardError_ = 0.0;
}

// ------------------------------------------------------------------ transposition

void TQrm::TransposeFrom(const TQrm& Qrm, bool Conjugate) {
  // Callers reject Self first, because Size would reshape the source before it is read.
  Size(Qrm.cols_, Qrm.rows_, Qrm.complex_);
  quadratic_ = Qrm.quadratic_;
  if (complex_) {
    kernels::Transpose(Qrm.CValues().data(), Qrm.cols_, CValues().data(), cols_, Qrm.rows_,
                       Qrm.cols_, Conjugate);
  } else {
    kernels::Transpose(Qrm.block_.get(), Qrm.cols_, block_.get(), cols_, Qrm.rows_, Qrm.cols_);
  }
}

TQrm& TQrm::Transp(const TQrm& Qrm) {
  if (&Qrm == this) ERaise("Qrm = Self");
  TransposeFrom(Qrm, false);
  return *this;
}

TQrm& TQrm::Adjung(const TQrm& Qrm) {
  if (&Qrm == this) ERaise("X = Self");
  TransposeFrom(Qrm, true);
  return *this;
}

// In place: a square matrix swaps across the diagonal; any other shape is
// transposed into a new block of the same capacity.
void TQrm::TransposeInPlace(bool Conjugate) {
  // A square matrix keeps its block, and elements are swapped across the diagonal.
  if (rows_ == cols_) {
    complex_ ? kernels::TransposeSquare(CValues().data(), rows_, Conjugate)
             : kernels::TransposeSquare(block_.get(), rows_);
    return;
  }
  // For a 2x3 source, the new block receives 3 rows of 2 elements, read with a leading dimension
  // of 3 and written with one of 2.
  Block block = NewBlock(std::int64_t(capacity_) * (complex_ ? 2 : 1));
  if (complex_) {
    kernels::Transpose(CValues().data(), cols_, reinterpret_cast<TCplx*>(block.get()), rows_, rows_,
                       cols_, Conjugate);
  } else {
    kernels::Transpose(block_.get(), cols_, block.get(), rows_, rows_, cols_);
  }
  block_ = std::move(block);
  // The arguments are read before SetShape assigns them, so rows and columns swap.
  SetShape(cols_, rows_);
  Fire();
}

TQrm& TQrm::Transp() {
  TransposeInPlace(false);
  return *this;
}

TQrm& TQrm::Adjung() {
  TransposeInPlace(true);
  return *this;
}

// ------------------------------------------------------------------ element access

void TQrm::CheckIndex(int i, int j) const {
  if (i < 0 || i >= rows_ || j < 0 || j >= cols_) ERaise("Index out of range");
}

std::span<double> TQrm::Row(int i) {
  if (i < 0 || i >= rows_) ERaise("Row index out of range");
  const std::ptrdiff_t n = std::ptrdiff_t(cols_) * (complex_ ? 2 : 1);
  // The span is in doubles, so a complex row spans 2*cols values in re, im order.
  return {block_.get() + i * n, static_cast<std::size_t>(n)};
}

// Forwards to the non-const overload, so it applies the same range check.
std::span<const double> TQrm::Row(int i) const { return const_cast<TQrm*>(this)->Row(i); }

std::span<TCplx> TQrm::CRow(int i) {
  if (!complex_) ERaise("Complex = False");
  if (i < 0 || i >= rows_) ERaise("Row index out of range");
  // Complex rows are indexed in TCplx units, giving cols_ elements per row.
  return {reinterpret_cast<TCplx*>(block_.get()) + std::ptrdiff_t(i) * cols_,
          static_cast<std::size_t>(cols_)};
}

std::span<const TCplx> TQrm::CRow(int i) const { return const_cast<TQrm*>(this)->CRow(i); }

double& TQrm::operator()(int i, int j) {
  // Real access is refused for a complex matrix, whose doubles are interleaved pairs.
  if (complex_) ERaise("Complex = True");
  CheckIndex(i, j);
  // Storage is row-major: element (i, j) sits at i*cols_ + j.
  return block_[std::ptrdiff_t(i) * cols_ + j];
}

double TQrm::operator()(int i, int j) const { return const_cast<TQrm&>(*this)(i, j); }

TCplx& TQrm::CValue(int i, int j) {
  if (!complex_) ERaise("Complex = False");
  CheckIndex(i, j);
  return reinterpret_cast<TCplx*>(block_.get())[std::ptrdiff_t(i) * cols_ + j];
}

TCplx TQrm::CValue(int i, int j) const { return const_cast<TQrm*>(this)->CValue(i, j); }

}  // namespace orb
