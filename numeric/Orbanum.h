// The face of the numeric core's vectors and matrices: TVec with its storage,
// sub-ranges, blocks, views and element-wise arithmetic, the matrix TQrm
// (numeric/Qrm.h, included below), and the object pools that hand out
// temporaries of both.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "numeric/MathCore.h"
#include "numeric/ObjectCache.h"
#include "numeric/Qrm.h"
#include "numeric/RandomStream.h"

namespace orb {

class TVec;
class TByteStream;
class TCellGrid;

// ---------------------------------------------------------------------------
// Unit globals. Written at start-up (and by SetVecCache) only.

// Initial ConditionCheck of new and recycled vectors (True).
extern bool VecConditionCheck;
// Whether Assign of vectors and matrices copies the values (True).
extern bool AssignCopiesValues;
// Enables the leak check of the pools at shutdown (False).
extern bool CheckCacheLeaks;
// Length to which pooled vectors are pre-sized: also every vector's minimum
// capacity (half of it for complex vectors). Set by SetVecCache.
int VecCacheLength();

// ---------------------------------------------------------------------------
// TVec: a resizable sequence of doubles, or of complex numbers stored as
// interleaved (re, im) pairs in the same storage.
//
// Storage: one zero-filled, 64-byte aligned block with at least 32 spare bytes
// after the capacity. Capacity is counted in elements of the current kind and
// is even after allocation; a length change keeps storage and values whenever
// the target capacity, max(Length, VecCacheLength) (VecCacheLength div 2 for
// complex vectors, rounded up to even), equals the current one, and otherwise
// reallocates to exactly that target (values lost).
//
// Sub-ranges make the vector a window of its own storage (SetSubRange /
// SetFullRange); block loops walk a vector in sub-ranges. A window can never
// reach outside the storage: index, length and kind checks that guard memory
// are made whatever ConditionCheck says; ConditionCheck skips only the others.
//
// Published properties, in the order the form stream writes them (all
// stored, none has a default): Complex, ConditionCheck, Caption, Length, Tag;
// then the binary property "DataValues".
//
// TVecs, TVec0 and TVec1 name the same class (see the aliases below).
class TVec {
 public:
  static constexpr std::array<std::string_view, 5> PublishedProperties = {
      "Complex", "ConditionCheck", "Caption", "Length", "Tag"};
  static constexpr std::string_view DataProperty = "DataValues";

  using TSetSizeEvent = std::function<void(TVec& Sender)>;

  TVec();
  ~TVec();
  TVec(const TVec&) = delete;
  TVec& operator=(const TVec&) = delete;

  // ---- size and kind ----
  int Length() const { return length_; }
  // Raises "Value < 0", and "IsSubRange = True!" for a new length in a
  // sub-range. Fires OnSetSize.
  void SetLength(int Value);
  bool Complex() const { return complex_; }
  // Reinterprets the storage: real to complex halves Length and the capacity,
  // complex to real doubles them. Allowed in a sub-range. Fires OnSetSize.
  void SetComplex(bool Value);
  int Capacity() const { return capacity_; }
  // Reallocates to N elements (raised to even); values are lost. Raises
  // "SetActualLength: Value < 0" and "IsSubRange = True!".
  void SetActualLength(int N);
  // Complexity first, then length. Flag is kept for callers and has no effect.
  TVec& Size(int ALength, bool AComplex, bool Flag = false);
  TVec& Size(const TVec& Vec);
  // New length keeping the first min(old, new) values; with ZeroIt the new
  // tail is zero.
  TVec& Resize(int Len, bool ZeroIt);
  TVec& Resize(const TVec& Vec, int Len, bool ZeroIt);
  // Real: the values in order. Complex: pairs (A[2k], A[2k+1]); an odd count
  // leaves the last imaginary part 0.
  TVec& SetIt(bool AComplex, std::span<const double> A);
  TVec& SetIt(bool AComplex, std::initializer_list<double> A) {
    return SetIt(AComplex, std::span<const double>(A.begin(), A.size()));
  }
  // Makes the vector real (complex for the TCplx form) of N1+N2+N3+N4
  // elements and points P1..P4 at four consecutive pieces of it.
  void SplitWorkspace(int N1, int N2, int N3, int N4, double*& P1, double*& P2, double*& P3,
                      double*& P4);
  void SplitWorkspace(int N1, int N2, int N3, int N4, TCplx*& P1, TCplx*& P2, TCplx*& P3,
                      TCplx*& P4);
  // A real vector becomes complex of the same length: (x, 0) with Zeros,
  // (x, x) without. A complex vector is left alone.
  TVec& ExtendToComplex(bool Zeros);
  // Self := Src extended to complex as above (a complex Src is copied). Raises
  // "Self = Src".
  TVec& ExtendToComplex(const TVec& Src, bool Zeros);

  // ---- copying ----
  TVec& Copy(const TVec& Vec);
  // Len elements of Vec from VecIndex into Self from Index; Self keeps its
  // size. Overlapping ranges of one vector behave like memmove.
  TVec& Copy(const TVec& Vec, int VecIndex, int Index, int Len);
  // ConditionCheck, Caption and Tag, and with AssignCopiesValues the values.
  void Assign(const TVec& Vec);

  // ---- element access ----
  // The Indx-th double of the view (also for a complex vector, whose doubles
  // are then reached only in its first half). Raises "Indx > Length-1" and
  // "Indx < 0 ".
  double operator[](int Indx) const;
  double& operator[](int Indx);
  std::span<double> Values() { return {view_, static_cast<std::size_t>(length_)}; }
  std::span<const double> Values() const { return {view_, static_cast<std::size_t>(length_)}; }
  // The complex view; on a real vector it covers only the whole pairs of its
  // doubles, so it never reaches past the view.
  std::span<TCplx> CValues() {
    return {reinterpret_cast<TCplx*>(view_), static_cast<std::size_t>(CplxCount())};
  }
  std::span<const TCplx> CValues() const {
    return {reinterpret_cast<const TCplx*>(view_), static_cast<std::size_t>(CplxCount())};
  }
  // All doubles of the view (2·Length for a complex vector).
  std::span<double> Doubles() { return {view_, static_cast<std::size_t>(DoubleCount())}; }
  std::span<const double> Doubles() const {
    return {view_, static_cast<std::size_t>(DoubleCount())};
  }
  int DoubleCount() const { return complex_ ? 2 * length_ : length_; }
  int CplxCount() const { return complex_ ? length_ : length_ / 2; }

  // ---- sub-ranges ----
  // Views Len elements from Index of the full storage (in elements of the
  // current kind). Raises "(Index + Len) > SLength" beyond the full length and
  // "SetSubRange: Index < 0 or Len < 0".
  void SetSubRange(int Index, int Len);
  void SetSubIndex(int BeginIndex, int EndIndex) {
    SetSubRange(BeginIndex, EndIndex - BeginIndex + 1);
  }
  void SetFullRange();
  bool IsSubRange() const { return isSubRange_; }
  int SLength() const { return sLength_; }

  // ---- block loops ----
  // BeginBlocks; repeat work; NextBlock; until BlocksDone. Prefer TVecBlocks,
  // which also ends the loop when an exception leaves it.
  void BeginBlocks(int BlockSize = -1);
  void NextBlock();
  bool BlocksDone() const { return blockLevel_ < 1 || blockEnd_; }
  int BlockLevel() const { return blockLevel_; }
  // Abandons the innermost block loop: the vector is whole again when it was
  // the outermost one.
  void EndBlocks() noexcept;

  // ---- plain properties ----
  const std::string& Caption() const { return caption_; }
  void SetCaption(std::string Value) { caption_ = std::move(Value); }
  std::int32_t Tag() const { return tag_; }
  void SetTag(std::int32_t Value) { tag_ = Value; }
  bool ConditionCheck() const { return conditionCheck_; }
  void SetConditionCheck(bool Value) { conditionCheck_ = Value; }
  // Scale factors of the products: C_ONE and C_ZERO at construction and when
  // recycled.
  TCplx Alpha() const { return alpha_; }
  void SetAlpha(TCplx Value) { alpha_ = Value; }
  TCplx Beta() const { return beta_; }
  void SetBeta(TCplx Value) { beta_ = Value; }
  // Fired after the length or the complexity changed.
  const TSetSizeEvent& OnSetSize() const { return onSetSize_; }
  void SetOnSetSize(TSetSizeEvent Handler) { onSetSize_ = std::move(Handler); }

  // Random generator seeding state (the generators come with the vector
  // statistics); a recycled vector comes back unseeded.
  void ResetRand() { uniSeeded_ = gaussSeeded_ = false; }

  // Slot in the vector pool, -1 when the vector is not pooled.
  int CacheIndex() const { return cacheIndex_; }
  void SetCacheIndex(int Index) { cacheIndex_ = Index; }

  // ---- element-wise arithmetic (VecArithmetic.cpp) ----
  // In-place forms.
  TVec& Add(const TVec& Vec, double Re = 1.0, double Im = 0.0);
  TVec& Sub(const TVec& Vec);
  TVec& Mul(const TVec& Vec);
  TVec& Divide(const TVec& Vec, double Threshold);
  TVec& DivideVec(const TVec& Vec);
  TVec& Inv(double Threshold);
  TVec& Scale(double X);
  TVec& Scale(TCplx Z);
  TVec& Sign();
  TVec& Offset(double X);
  TVec& Offset(TCplx Z);
  TVec& Sqr();
  TVec& Sqrt();
  TVec& Exp();
  TVec& Ln();
  TVec& Power(double Exponent);
  TVec& Trunc();
  TVec& IntPower(int Exponent);
  // Two-operand forms: Self is sized from the sources, then receives the result.
  TVec& Add(const TVec& Vec1, const TVec& Vec2);
  TVec& Sub(const TVec& Vec1, const TVec& Vec2);
  TVec& Mul(const TVec& Vec1, const TVec& Vec2);
  TVec& Divide(const TVec& Vec1, const TVec& Vec2, double Threshold);
  TVec& DivideVec(const TVec& Num, const TVec& Den);
  TVec& Inv(const TVec& Vec, double Threshold);
  TVec& Ln(const TVec& Vec);
  TVec& Sqr(const TVec& Vec);
  TVec& Power(const TVec& Vec, double Exponent);
  TVec& Trunc(const TVec& Vec);
  TVec& Abs(const TVec& Vec);
  TVec& Conj(const TVec& Vec);
  TVec& Mag(const TVec& Vec);
  TVec& RealPart(const TVec& Vec);
  TVec& ImagPart(const TVec& Vec);
  TVec& RealToCplx(const TVec& ReVec, const TVec& ImVec);
  TVec& CartToPolar(TVec& Magnitudes, TVec& Phases);
  TVec& Normalize(const TVec& Vec, double Offset, double Factor);
  TVec& Normalize(const TVec& Vec, TCplx Z, double Factor);
  // Ranged forms: Self is not resized.
  TVec& Add(const TVec& Vec1, const TVec& Vec2, int Vec1Index, int Vec2Index, int Index, int Len);
  TVec& Sub(const TVec& Vec1, const TVec& Vec2, int Vec1Index, int Vec2Index, int Index, int Len);
  TVec& Scale(double X, int Index, int Len);
  TVec& Exp(int Index, int Len);

  // ===== binary streams, text and grids (VecStream.cpp, TextExchange.cpp) =====
  // The ".vec" format of numeric/Streams.h: 44-byte header, caption, elements.
  // Writes at the stream's position. Raises "Invalid precision code (<n>)"
  // for a Precision outside 0..9, "SaveToStream: Length > 16777216" for a
  // length and "SaveToStream: Tag > 2147483583" for a Tag that the
  // single-precision header cannot hold, before writing.
  void SaveToStream(TByteStream& Stream, std::uint8_t Precision, std::uint8_t Rounding) const;
  // Reads a vector from the stream's position and returns the number of
  // stored values read (a complex element counts two). Every field is checked
  // and all data are read before Self changes, so a failed load leaves Self
  // as it was. Raises "Error reading stream!" for a short header or short
  // element data, "Wrong file format!" (with the field for a field out of
  // range), "IsSubRange = True!" for a length that a sub-range cannot take,
  // and "LoadFromStream: out of memory for a ..." without memory for it.
  int LoadFromStream(TByteStream& Stream);
  // Precision 0. Without Append the file is replaced only once the new one is
  // complete; with Append the stream goes at the end of the file (created
  // when missing), which keeps its old contents also when the save fails.
  void SaveToFile(const std::string& FileName, bool Append = false) const;
  void LoadFromFile(const std::string& FileName);
  // The binary property "DataValues" of the form stream: the same format
  // with precision 0 and rounding 0.
  void WriteDataValues(TByteStream& Stream) const { SaveToStream(Stream, 0, 0); }
  void ReadDataValues(TByteStream& Stream) { LoadFromStream(Stream); }

  // Appends one line per element: FormatSample(RealFormat, x), or
  // FormatCplx(z, RealFormat, CplxFormat) for a complex vector.
  void ValuesToStrings(std::vector<std::string>& Dst, std::string_view RealFormat,
                       std::string_view CplxFormat) const;
  // Sizes Self from the grid (one element per row when Vertical, per column
  // otherwise; a complex element takes two cells; SkipFirst leaves out the
  // first row and the first column, the headers) and reads it. An empty cell
  // reads as 0; other text must be a number (StrToSample).
  TVec& GridToValues(const TCellGrid& Grid, bool AComplex, bool Vertical, bool SkipFirst);
  // Writes the elements with FormatSample(Format, x) and the top-left at
  // (DstCol, DstRow), with row and column labels when Headers. Cells outside
  // the grid are not written.
  void ValuesToGrid(TCellGrid& Grid, int DstRow, int DstCol, std::string_view Format, bool Headers,
                    bool Vertical) const;

 private:
  // Self takes the storage, length and kind of Src, which is left empty;
  // neither is a sub-range. A load stages large data in a vector of its own
  // and hands the storage over once all is read.
  void AdoptStorage(TVec& Src) noexcept;

 public:
  // =====

  // =====================================================================
  // Statistics, ordering and generation (VecStatistics.cpp, VecSort.cpp,
  // VecRandom.cpp); filling, joining and reordering (VecFill.cpp).
  //
  // Ranges: positions and lengths that would reach outside a vector are
  // rejected whatever ConditionCheck says.

  // ---- reductions ----
  // Sums, means, deviations and norms are accumulated with compensation (as
  // if in twice the working precision); StdDev is the second pass of a
  // two-pass variance about the Mean the caller passes.
  // Real: NaN when empty; raises "Complex = True" for a complex vector.
  double Sum() const;
  // Complex sum; C_ZERO when empty. Raises "Complex = False" for a real one.
  void Sum(TCplx& Z) const;
  // Real mean; 0 when empty. Raises "Complex = True" (also when empty).
  double Mean() const;
  void Mean(TCplx& Z) const;
  // Mean of the complex elements Index..Index+Len-1; C_ZERO when Len < 1 or
  // Index < 0. Raises "Index + Len > Length", then "Complex = False".
  void Mean(TCplx& Z, int Index, int Len) const;
  // sqrt(|sum (x - Mean)^2 / (Length - 1)|) of a real vector; 0 when empty or
  // complex; one element divides by zero (NaN or INF).
  double StdDev(double Mean) const;
  // Complex: sqrt(s_re^2 + s_im^2) from the deviations of the parts about
  // Mean.re and Mean.im; 0 when empty. Raises "Complex = False" for a real one.
  double StdDev(TCplx Mean) const;
  // Product left to right in extended precision; 1 when empty. Raises
  // "Complex = True".
  void Product(double& X) const;
  // Largest / smallest element; NaN when empty or when any element is NaN.
  // Raise "Complex = True".
  double Max() const;
  double Min() const;
  // Extreme of Index..Index+Len-1 and its position in the whole vector (the
  // first extreme, or the first NaN); NaN and -1 for Len 0. Raise "Complex =
  // True", then "Len+Index > Length".
  void Max(double& MaxValue, int& MaxIndex, int Index, int Len) const;
  void Min(double& MinValue, int& MinIndex, int Index, int Len) const;
  // Complex extremes in the order of CGreater / CLess (an element with a NaN
  // part wins, as NaN does for reals); Z := CNAN and 0 for Len 0. Raise
  // "Complex = False", then "Len+Index > Length".
  int Max(TCplx& Z, int Index, int Len) const;
  int Min(TCplx& Z, int Index, int Len) const;
  // Euclidean norm and largest magnitude (real or complex); NaN when empty.
  double NormL2() const;
  double NormC() const;
  // ||Self - Vec|| over the first min(Length, Vec.Length) elements, divided
  // by ||Vec|| there when Relative; NaN when that count is 0.
  double NormL2(const TVec& Vec, bool Relative) const;
  // sum Self[Index+k]·Vec[VecIndex+k], k < Len; Len = -1 means the rest of
  // both vectors from their start indices. NaN when Len < 1.
  double DotProd(const TVec& Vec, int VecIndex = 0, int Index = 0, int Len = -1) const;
  // Complex form: sum Self[Index+k]·conj(Vec[VecIndex+k]) with Conjugate,
  // sum Self[Index+k]·Vec[VecIndex+k] without; CNAN when Len < 1.
  void DotProd(const TVec& Vec, TCplx& Z, bool Conjugate, int VecIndex = 0, int Index = 0,
               int Len = -1) const;
  // Self := the first Lags values of the unscaled autocorrelation of Vec.
  TVec& AutoCorrNormal(const TVec& Vec, int Lags);

  // ---- ordering ----
  // Quicksorts: real by value, complex in the order of CLess. NaN sorts as
  // larger than every number (last ascending, first descending; for complex
  // values a NaN in either part). O(n log n) on every input, O(log n) stack.
  TVec& SortAscend();
  TVec& SortDescend();
  // Elements Index..Index+Len-1; nothing when Len <= 0 or Index < 0.
  TVec& SortAscend(int Index, int Len);
  TVec& SortDescend(int Index, int Len);
  // IndexVec[k] := the position before sorting of the element now at Index+k.
  TVec& SortAscend(TVec& IndexVec);
  TVec& SortAscend(int Index, int Len, TVec& IndexVec);

  // ---- generation ----
  // Uniform values on [Low, High) (complex: both parts) from the vector's own
  // stream, seeded from the program-wide source on first use and whenever
  // the bounds change; the forms without arguments go on with the bounds the
  // stream holds ((0, 1) when unseeded). An empty vector is left alone.
  // Raises "RandUniform: Low or High is infinite" (no uniform law exists
  // there); NaN bounds give NaN values.
  TVec& RandUniform(double Low, double High);
  TVec& RandUniform();
  // Normal values, seeded likewise by Mean and StdDev.
  TVec& RandGauss(double Mean, double StdDev);
  TVec& RandGauss();
  // Element i := Offset + Step·i (complex: (Offset + Step·i, 0)).
  TVec& Ramp(double Offset, double Step);

  // ---- display reduction ----
  // Self := maximum and minimum of each run of b = Trunc(Len / MaxPoints)
  // elements of Src[Index..Index+Len-1] (a copy when b <= 2); X, when SrcX
  // and X are given, the x of each reduced point. EvenX False: DecimateXY.
  TVec& Decimate(int MaxPoints, const TVec& Src, const TVec* SrcX, TVec* X, bool EvenX);
  TVec& Decimate(int MaxPoints, const TVec& Src, int Index, int Len, const TVec* SrcX, TVec* X,
                 bool EvenX);
  // The same for x values SrcX that need not be evenly spaced: equal-width x
  // buckets over the range; a bucket that receives no point gives NaN.
  TVec& DecimateXY(int MaxPoints, const TVec& SrcY, TVec* X, const TVec* SrcX, int Len, int Index);

  // ---- filling, joining and reordering ----
  // Every element := X (complex: (X, 0)).
  TVec& SetVal(double X);
  // Complex: every element := Z; real: every element := Z.re.
  TVec& SetVal(TCplx Z);
  // Elements Index..Index+Len-1; nothing when Len <= 0 or Index < 0. Raises
  // "Index+Len > Length".
  TVec& SetVal(double X, int Index, int Len);
  TVec& SetZero();
  // Raises "Len + Index > Length".
  TVec& SetZero(int Index, int Len);
  // Self := the sources one after another. Every check comes before Self is
  // resized: "src[i].Complex <> src[0].Complex", "src[i] = Self", "src[i] = nil".
  TVec& Concat(std::span<const TVec* const> Src);
  TVec& Concat(std::initializer_list<const TVec*> Src) {
    return Concat(std::span<const TVec* const>(Src.begin(), Src.size()));
  }
  // Element order reversed in place.
  TVec& Reverse();
  // Self[Index+k] := Vec[VecIndex+k+1] - Vec[VecIndex+k], k = 0..Len-2; Self
  // keeps its size.
  TVec& Difference(const TVec& Vec, int VecIndex, int Index, int Len);

  // ---- extraction from a matrix (Self takes the matrix's kind) ----
  // All Rows·Cols elements, row after row; an empty matrix gives Length 0.
  TVec& CopyQrm(const TQrm& Qrm);
  // Column Col. Raises "Qrm.Rows*Qrm.Cols = 0", "Col > Qrm.Cols-1".
  TVec& GetCol(const TQrm& Qrm, int Col);
  // Len elements of column Col from row Row down; Len = 0 does nothing.
  // Raises "Qrm.Rows*Qrm.Cols = 0", "(Row + Len) > Qrm.Rows ",
  // "Col > (Qrm.Cols-1)".
  TVec& GetCol(const TQrm& Qrm, int Row, int Col, int Len);
  // Row Row. Raises "Qrm.Rows*Qrm.Cols = 0", "Row > Qrm.Rows-1".
  TVec& GetRow(const TQrm& Qrm, int Row);
  // The K-th diagonal: K = 0 the main one, K > 0 the elements (i, i + K)
  // above it, K < 0 the elements (i - K, i) below it. An empty matrix leaves
  // Self unchanged; raises "k out of range" when the diagonal has no element.
  TVec& Diag(const TQrm& Qrm, int K);
  // Every position and length above is also checked for being negative.

  // ---- matrix-vector product (QrmProducts.cpp) ----
  // Self := Alpha·Qrm·Vec + Beta·Self of Qrm.Rows elements (GEMV; SYMV, or
  // ZSYMM for complex symmetric kinds; HEMV; TRMV), by Qrm's kind QrmType or
  // the detected one with Qrm.AutoQrmType. Raises "Length <> Qrm.Cols",
  // "Complex <> Qrm.Complex" and, for band kinds, "QrmType not supported".
  TVec& TensorProd(const TQrm& Qrm, const TVec& Vec, TQrmType QrmType);

 private:
  friend class TVecBlocks;

  // New storage for Capacity elements of the current kind, zero-filled but
  // for the first Overwritten doubles, which the caller writes at once.
  void Allocate(int Capacity, std::int64_t Overwritten = 0);
  // Self sized to ALength elements of the kind AComplex whose values the
  // caller writes at once (a load into storage of its own): new storage is
  // zero-filled only beyond them.
  void SizeForOverwrite(int ALength, bool AComplex);
  void Fire();
  // Doubles from the view start to the end of the storage.
  std::ptrdiff_t DoublesAvailable() const;
  int TargetCapacity(int Len, bool Cplx) const;
  bool KeepsStorage(int Target) const;

  struct FreeBlock {
    void operator()(double* p) const noexcept;
  };
  std::unique_ptr<double[], FreeBlock> block_;  // 64-byte aligned data start
  std::ptrdiff_t allocDoubles_ = 0;             // doubles usable in block_
  double* view_ = nullptr;                      // Values/CValues start
  int capacity_ = 0;
  int cacheIndex_ = -1;
  bool uniSeeded_ = false, gaussSeeded_ = false;
  std::string caption_;
  TSetSizeEvent onSetSize_;
  bool isSubRange_ = false;
  std::int32_t tag_ = 0;
  bool blockEnd_ = true;
  bool conditionCheck_ = true;
  int length_ = 0;
  bool complex_ = false;
  int sCapacity_ = 0, sLength_ = 0;
  bool sComplex_ = false;
  int blockSize_ = 0, blockIndex_ = 0, blockLevel_ = 0, blockFullLength_ = 0;
  TCplx beta_ = C_ZERO;
  TCplx alpha_ = C_ONE;

  // ---- random generators (VecRandom.cpp) ----
  void SeedUniform(double Low, double High);
  void SeedGauss(double Mean, double StdDev);
  TRandUniState uniState_;
  TRandGaussState gaussState_;
};

using TVecs = TVec;
using TVec0 = TVec;
using TVec1 = TVec;

// A block loop as a scope: the vector is the current block inside the loop
// body, and whole again after the loop, also when an exception or a break
// leaves it.
//   for (TVecBlocks b(v); !b.Done(); b.Next()) { ... work on v ... }
class TVecBlocks {
 public:
  explicit TVecBlocks(TVec& Vec, int BlockSize = -1) : vec_(Vec) {
    vec_.BeginBlocks(BlockSize);
    level_ = vec_.BlockLevel();
  }
  ~TVecBlocks() {
    if (vec_.BlockLevel() >= level_) vec_.EndBlocks();
  }
  TVecBlocks(const TVecBlocks&) = delete;
  TVecBlocks& operator=(const TVecBlocks&) = delete;
  bool Done() const { return vec_.BlockLevel() < level_; }
  void Next() { vec_.NextBlock(); }

 private:
  TVec& vec_;
  int level_;
};

// ---- array views without copying: every Enlist is paired with a Dismiss
// before the vector is resized or freed ----
void Enlist(TVec& Vec, std::span<double>& A);
void Enlist(TVec& Vec1, TVec& Vec2, std::span<double>& A1, std::span<double>& A2);
void Enlist(TVec& Vec1, TVec& Vec2, TVec& Vec3, std::span<double>& A1, std::span<double>& A2,
            std::span<double>& A3);
void Enlist(TVec& Vec1, TVec& Vec2, TVec& Vec3, TVec& Vec4, std::span<double>& A1,
            std::span<double>& A2, std::span<double>& A3, std::span<double>& A4);
void Enlist(TVec& Vec, std::span<TCplx>& A);
void Enlist(TVec& Vec1, TVec& Vec2, std::span<TCplx>& A1, std::span<TCplx>& A2);
template <class... S>
void Dismiss(S&... A) {
  ((A = {}), ...);
}

// ===== text lines (TextExchange.cpp) =====
// Number of Delimiter-separated fields of List[Row]: an empty line has one, a
// delimiter at the very end starts none, empty fields between two delimiters
// count. A byte-order mark before the first line and the CR or LF that ends
// a line are not part of it, as TextToLines takes them. Raises
// "Row > AList.Count-1: there is no line <Row> in a list of <n> lines", and
// "List index out of bounds (<Row>)" for a negative Row.
int CountFields(const std::vector<std::string>& List, int Row, std::string_view Delimiter);
// The lines of a text (a file's contents, the clipboard) as the host's string
// lists take them: a line ends at CR LF, LF or a lone CR; the end of the text
// after a line end starts no line, so "1;2\r\n3;4\r\n" has two lines and ""
// none. A UTF-8 byte-order mark at the very start is skipped. NUL bytes are
// ordinary characters.
std::vector<std::string> TextToLines(std::string_view Text);
// =====

// ---------------------------------------------------------------------------
// The vector pool.

template <>
struct TCachePolicy<TVec> {
  static constexpr const char* PoolName = "VecCache";
  static constexpr const char* ClassName = "TVec";
  static void SetPreSize(int Size);
  static void Prepare(TVec& Vec, int Size);
  static void Recycle(TVec& Vec) noexcept;
};

template <>
TObjectCache<TVec>& CacheOf<TVec>();

// Rebuilds the vector pool with Count vectors pre-sized to Length; raises
// "VecCache[i] = Used" while any is taken.
void SetVecCache(int Count, int Length);

using CachedVec = TCached<TVec>;
// auto [a, b] = TakeVecs<2>(); under one lock, given back on scope exit.
template <std::size_t N>
std::array<CachedVec, N> TakeVecs() {
  return CachedVec::TakeMany<N>();
}

// Start-up and shutdown of this unit (run by StartUpNumericCore and
// ShutDownNumericCore). Shutdown raises the leak message when CheckCacheLeaks
// is on and objects are still taken, after freeing everything all the same.
void StartUpOrbanum();
void ShutDownOrbanum();

}  // namespace orb
