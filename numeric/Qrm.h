// TQrm, the matrix of the numeric core: row-major real or complex storage with
// the settings that steer the linear-algebra routines and the outcome of the
// last of them, and the matrix pool. Included by numeric/Orbanum.h; include
// that header rather than this one.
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
#include <utility>
#include <vector>

#include "numeric/MathCore.h"
#include "numeric/ObjectCache.h"

namespace orb {

class TVec;
class TByteStream;
class TCellGrid;

// ---------------------------------------------------------------------------
// Settings and kinds (ordinals as listed: streams store them).

// Which triangle the triangular, symmetric and Hermitian routines use, in
// row-major terms.
enum TTriangleForm : int { tfLower, tfUpper };
// Whether the linear solves estimate the reciprocal condition number, and in
// which norm.
enum TConditionNumber : int { cnNone, cnNorm1, cnNormInf };
// Carried, copied and streamed; no routine reads them.
enum TBalanceType : int { btNone, btScale, btPerm, btFull };
enum TEigGenType : int { etAzBz, etABz, etBAz };
// The matrix kind that selects the factorization and the product routine.
enum TQrmType : int {
  mtSymPosDef,
  mtSymmetric,
  mtHermPosDef,
  mtHermitian,
  mtTriangle,
  mtGeneral,
  mtBandSymPosDef,
  mtBandHermPosDef,
  mtBandGeneral
};
// An operand used as it is, transposed, or conjugate-transposed.
enum TQrmOperation : int { opNone, opTrans, opHerm };

// Initial ConditionCheck of new and recycled matrices.
inline bool QrmConditionCheck = true;
// Rows and columns to which pooled matrices are pre-sized: its square (half of
// it for complex matrices) is every matrix's minimum capacity. Set by
// SetMatrixCache.
int MatrixCacheDim();

// ---------------------------------------------------------------------------
// TQrm: Rows x Cols doubles, or complex numbers stored as interleaved (re, im)
// pairs, row-major: element (i, j) is element i·Cols + j of the storage.
//
// Storage: one zero-filled, 64-byte aligned block with at least 32 spare bytes
// after the capacity. Capacity is counted in elements of the current kind and
// is even after allocation. A change of shape keeps storage and doubles
// whenever the target capacity, max(Rows·Cols, MatrixCacheDim²) (half the
// square for complex matrices, rounded up to even), equals the current one, and
// otherwise reallocates to exactly that target (values lost); only Resize keeps
// values, and its new cells are zero. Sizes are computed in 64 bits; a shape of
// more than INT_MAX doubles is refused as out of memory.
//
// There is no table of row addresses: Row(i) and CRow(i) compute the row from
// Cols, so a row view can never outlive a change of shape unnoticed by the
// matrix. Views (Values, Row, ...) stay valid until the next change of shape
// or kind.
//
// Every check that guards memory (shapes, kinds, indices, aliasing that would
// read a source after the result was reallocated) is made whatever
// ConditionCheck says; ConditionCheck skips only the others.
//
// Published properties, in the order the form stream writes them (all
// stored, none has a default); then the binary property "DataValues".
//
// TQrm1 names the same class.
class TQrm {
 public:
  static constexpr std::array<std::string_view, 15> PublishedProperties = {
      "AutoQrmType",     "Balance", "ConditionCheck", "Cols",           "Complex",
      "ConditionNumber", "Caption", "EigGenType",     "RefineSolution", "Rows",
      "SuperDiag",       "SubDiag", "TriangleForm",   "TriangleUnit",   "Tag"};
  static constexpr std::string_view DataProperty = "DataValues";

  using TSetSizeEvent = std::function<void(TQrm& Sender)>;

  TQrm();
  ~TQrm();
  TQrm(const TQrm&) = delete;
  TQrm& operator=(const TQrm&) = delete;

  // ---- size and kind (QrmClass.cpp) ----
  int Rows() const { return rows_; }
  int Cols() const { return cols_; }
  // Size with the other dimension and the kind unchanged.
  void SetRows(int Value);
  void SetCols(int Value);
  bool Complex() const { return complex_; }
  // Reinterprets the storage: real to complex halves Cols and the capacity
  // (integer division), complex to real doubles them. Fires OnSetSize.
  void SetComplex(bool Value);
  bool Quadratic() const { return quadratic_; }
  int Capacity() const { return capacity_; }
  // Reallocates to Value elements (raised to even); values are lost. Raises
  // "SetActualSize: Value < 0". A capacity below Rows·Cols leaves a 0 x 0
  // matrix.
  void SetActualSize(int Value);
  // Kind first, then shape. Raises "Rows < 0 or Cols < 0". Doubles are not
  // rearranged: with an unchanged capacity they are read with the new stride.
  TQrm& Size(int ARows, int ACols, bool AComplex);
  TQrm& Size(int ARows, int ACols) { return Size(ARows, ACols, complex_); }
  TQrm& Size(const TQrm& Qrm) { return Size(Qrm.rows_, Qrm.cols_, Qrm.complex_); }
  // New shape keeping the overlapping top-left block; every other cell is 0.
  TQrm& Resize(int ARows, int ACols);

  // ---- filling ----
  // Size, then the values in order, row after row (pairs for complex
  // elements). Raises "Rows*Cols <> (High(A)+1)" (real) or
  // "Rows*Cols*2 <> (High(A)+1)" (complex) before anything changes.
  TQrm& SetIt(int ARows, int ACols, bool AComplex, std::span<const double> A);
  TQrm& SetIt(int ARows, int ACols, bool AComplex, std::initializer_list<double> A) {
    return SetIt(ARows, ACols, AComplex, std::span<const double>(A.begin(), A.size()));
  }
  // Every element := Value (complex: Value + 0i).
  TQrm& SetVal(double Value);
  TQrm& SetZero();
  // Size, zero, then 1 on the first min(Rows, Cols) diagonal elements.
  TQrm& Eye(int ARows, int ACols, bool AComplex);
  // NrRows x (Vec.Length div NrRows) of Vec's kind, filled row after row.
  // Raises "NrRows <= 0" and "Vec.Length mod NrRows <> 0".
  TQrm& CopyVec(const TVec& Vec, int NrRows);

  // ---- copying ----
  // Shape, kind and values; the settings are not copied. Raises "Qrm = Self".
  TQrm& Copy(const TQrm& Qrm);
  // The NrRows x NrCols block of Qrm at (QrmRow, QrmCol) into Self at
  // (Row, Col); Self keeps its shape. With Transpose the block is written
  // transposed (NrCols x NrRows at (Row, Col)).
  TQrm& Copy(const TQrm& Qrm, int QrmRow, int QrmCol, int Row, int Col, int NrRows, int NrCols,
             bool Transpose);
  // With AssignCopiesValues the values (Copy), then the settings, RCond,
  // Caption and Tag. Raises "Qrm = Self".
  void Assign(const TQrm& Qrm);

  // ---- transposition ----
  // Self := Qrm transposed (Adjung: conjugate-transposed). Raise "Qrm = Self"
  // and "X = Self".
  TQrm& Transp(const TQrm& Qrm);
  TQrm& Adjung(const TQrm& Qrm);
  // In place.
  TQrm& Transp();
  TQrm& Adjung();

  // ---- element access ----
  // All elements of the matrix, row-major.
  std::span<double> Values() { return {block_.get(), static_cast<std::size_t>(ElementCount())}; }
  std::span<const double> Values() const {
    return {block_.get(), static_cast<std::size_t>(ElementCount())};
  }
  std::span<TCplx> CValues() {
    return {reinterpret_cast<TCplx*>(block_.get()), static_cast<std::size_t>(ElementCount())};
  }
  std::span<const TCplx> CValues() const {
    return {reinterpret_cast<const TCplx*>(block_.get()), static_cast<std::size_t>(ElementCount())};
  }
  // All doubles of the elements (2·Rows·Cols for a complex matrix).
  std::span<double> Doubles() { return {block_.get(), static_cast<std::size_t>(DoubleCount())}; }
  std::span<const double> Doubles() const {
    return {block_.get(), static_cast<std::size_t>(DoubleCount())};
  }
  std::ptrdiff_t ElementCount() const { return std::ptrdiff_t(rows_) * cols_; }
  std::ptrdiff_t DoubleCount() const { return complex_ ? 2 * ElementCount() : ElementCount(); }
  // Row i as its doubles (Cols, or 2·Cols for a complex matrix) and, for a
  // complex matrix, as Cols complex elements. Raise "Row index out of range"
  // and, for CRow of a real matrix, "Complex = False".
  std::span<double> Row(int i);
  std::span<const double> Row(int i) const;
  std::span<TCplx> CRow(int i);
  std::span<const TCplx> CRow(int i) const;
  // Element (i, j) of a real matrix, and of a complex one. Raise
  // "Index out of range", and "Complex = True" / "Complex = False" for the
  // other kind.
  double& operator()(int i, int j);
  double operator()(int i, int j) const;
  TCplx& CValue(int i, int j);
  TCplx CValue(int i, int j) const;

  // ---- linear-algebra settings ----
  bool ConditionCheck() const { return conditionCheck_; }
  void SetConditionCheck(bool Value) { conditionCheck_ = Value; }
  bool RefineSolution() const { return refineSolution_; }
  // Also clears BackwardError and ForwardError.
  void SetRefineSolution(bool Value);
  TConditionNumber ConditionNumber() const { return conditionNumber_; }
  void SetConditionNumber(TConditionNumber Value) { conditionNumber_ = Value; }
  TTriangleForm TriangleForm() const { return triangleForm_; }
  void SetTriangleForm(TTriangleForm Value) { triangleForm_ = Value; }
  bool TriangleUnit() const { return triangleUnit_; }
  void SetTriangleUnit(bool Value) { triangleUnit_ = Value; }
  TBalanceType Balance() const { return balance_; }
  void SetBalance(TBalanceType Value) { balance_ = Value; }
  TEigGenType EigGenType() const { return eigGenType_; }
  void SetEigGenType(TEigGenType Value) { eigGenType_ = Value; }
  bool AutoQrmType() const { return autoQrmType_; }
  void SetAutoQrmType(bool Value) { autoQrmType_ = Value; }
  int SubDiag() const { return subDiag_; }
  void SetSubDiag(int Value) { subDiag_ = Value; }
  int SuperDiag() const { return superDiag_; }
  void SetSuperDiag(int Value) { superDiag_ = Value; }
  // Scale factors of the products: C_ONE and C_ZERO at construction and when
  // recycled.
  TCplx Alpha() const { return alpha_; }
  void SetAlpha(TCplx Value) { alpha_ = Value; }
  TCplx Beta() const { return beta_; }
  void SetBeta(TCplx Value) { beta_ = Value; }

  // ---- outcome of the last linear-algebra call ----
  int LapackInfo() const { return lapackInfo_; }
  void SetLapackInfo(int Value) { lapackInfo_ = Value; }
  const std::string& ErrorText() const { return errorText_; }
  void SetErrorText(std::string Value) { errorText_ = std::move(Value); }
  double RCond() const { return rcond_; }
  void SetRCond(double Value) { rcond_ = Value; }
  double BackwardError() const { return backwardError_; }
  void SetBackwardError(double Value) { backwardError_ = Value; }
  double ForwardError() const { return forwardError_; }
  void SetForwardError(double Value) { forwardError_ = Value; }

  // ===========================================================================
  // Dense linear algebra on BLAS and LAPACK (QrmProducts.cpp, QrmSolve.cpp,
  // QrmSvd.cpp). Shapes, kinds and aliasing of operands are always checked;
  // TriangleForm names a triangle in row-major terms everywhere.

  // ---- products (QrmProducts.cpp) ----
  // Self := op1(Qrm1)·op2(Qrm2), both of kind mtGeneral.
  TQrm& Mul(const TQrm& Qrm1, const TQrm& Qrm2, TQrmOperation Operation1 = opNone,
            TQrmOperation Operation2 = opNone);
  // Self := Alpha·op1(Qrm1)·op2(Qrm2) + Beta·Self, sized by the call. A
  // symmetric or Hermitian kind (real: any of the four; complex: the
  // symmetric or the Hermitian pair) takes SYMM or HEMM and reads only the
  // operand's named triangle; otherwise a triangular kind takes TRMM;
  // otherwise GEMM. Qrm1's kind is looked at first; an operation that the
  // special routine cannot apply is applied to a copy. With an operand's
  // AutoQrmType its kind is detected (which may set its TriangleForm).
  TQrm& Mul(const TQrm& Qrm1, const TQrm& Qrm2, TQrmType Qrm1Type, TQrmType Qrm2Type,
            TQrmOperation Operation1, TQrmOperation Operation2);
  // AddTo False: Self := Vec1·Vec2ᵀ (Vec2 conjugated with ConjVec2), kinds may
  // be mixed. AddTo True: Self := Self + Alpha·Vec1·Vec2ᵀ (GER, GERU, or GERC
  // with ConjVec2), Self not resized.
  TQrm& TensorProd(const TVec& Vec1, const TVec& Vec2, bool AddTo, bool ConjVec2);

  // ---- solves, inverse, norms (QrmSolve.cpp) ----
  // X := solution of op(Self)·X = B for the kind QrmType (or the detected
  // kind with AutoQrmType): factorization, solve, refinement with
  // RefineSolution (ForwardError, BackwardError) and condition estimate with
  // ConditionNumber (RCond), each while LAPACK's INFO is 0. A non-zero INFO
  // is left in LapackInfo with its message in ErrorText and raises
  // "LUSolve: " + ErrorText. Band kinds read SubDiag and SuperDiag and hold
  // the band (see Lapack.h). X may be B. Every kind honours Operation: the
  // symmetric, Hermitian and positive definite routines have none, and
  // op(Self) = conj(Self) (complex symmetric with opHerm, Hermitian kinds
  // with opTrans) is solved as Self·conj(X) = conj(B).
  void LUSolve(const TVec& B, TVec& X, TQrmType QrmType, TQrmOperation Operation = opNone);
  // The same on raw storage: NRHS right-hand sides of N elements each, one
  // after the other (doubles; pairs for a complex Self). X may be B.
  void LUSolve(std::span<const double> B, std::span<double> X, int NRHS, TQrmType QrmType,
               TQrmOperation Operation);
  // Self := Self⁻¹ in place for kinds up to mtGeneral; symmetric, Hermitian
  // and positive definite kinds write the named triangle only. A failure is
  // only recorded (LapackInfo, ErrorText).
  TQrm& Inv(TQrmType QrmType);
  // Largest column sum (Norm1) and row sum (NormInf) of the magnitudes; NaN
  // for an empty matrix or one holding NaN.
  double Norm1() const;
  double NormInf() const;

  // ---- decompositions (QrmSvd.cpp) ----
  // Self = U·diag(S)·Vᴴ by GESDD: S descending; with MinSize U is Rows x k
  // and V Cols x k (k = min(Rows, Cols)), else U Rows x Rows and V
  // Cols x Cols. U null: values only (a given V is sized and zeroed). A
  // given U needs a given V. INFO goes to LapackInfo. A failure (INFO <> 0,
  // as for a NaN element) or an infinite element leaves S, U and V NaN.
  void SVD(TQrm* U, TVec& S, TQrm* V, bool MinSize);
  // Singular values only, by GEBRD and BDSQR; failures also in ErrorText.
  // A NaN or infinite element gives S NaN.
  void SVD(TVec& S);
  // X := least-squares (overdetermined) or minimum-norm (underdetermined)
  // solution of op(Self)·X = B by GELS; R, when given, receives the
  // min(Rows, Cols) square upper triangular factor. A numerically
  // rank-deficient op(Self), one whose triangular factor has a diagonal
  // element |T(k, k)| <= max(Rows, Cols)·EPS times the length of its column
  // (tall) or row (wide) of op(Self), leaves that k (from 1) in LapackInfo
  // and X all NaN; the test does not depend on the columns' or rows' scale.
  void LQRSolve(const TVec& B, TVec& X, TQrm* R, TQrmOperation Operation = opNone);
  // The same on raw storage: X holds NRHS columns of max(Rows, Cols)
  // elements, the right-hand sides in their leading elements, and receives
  // the solutions in the same places.
  void LQRSolve(std::span<double> X, int NRHS, TQrm* R, TQrmOperation Operation);
  // Self = Q·R by Householder QR (GEQRF, then ORGQR/UNGQR): with Economy Q is
  // Rows x k and R k x Cols (k = min(Rows, Cols)), else Q Rows x Rows and R
  // Rows x Cols; R upper triangular (trapezoidal). L, when given, receives
  // Rᴴ, the lower triangular factor of Selfᴴ = L·Qᴴ. Any of them may be null.
  void LQR(TQrm* Q, TQrm* L, TQrm* R, bool Economy);
  // Determinant of a real square matrix by LU with partial pivoting in
  // Self's own storage (Self is destroyed); 0 only for an exactly zero pivot
  // column. 1 for an empty matrix.
  double Det();
  // ===========================================================================

  // ---- plain properties ----
  const std::string& Caption() const { return caption_; }
  void SetCaption(std::string Value) { caption_ = std::move(Value); }
  std::int32_t Tag() const { return tag_; }
  void SetTag(std::int32_t Value) { tag_ = Value; }
  // Fired after the shape or the kind changed.
  const TSetSizeEvent& OnSetSize() const { return onSetSize_; }
  void SetOnSetSize(TSetSizeEvent Handler) { onSetSize_ = std::move(Handler); }

  // A weak reference for holders that show this matrix without owning it
  // (a chart series): it expires when the matrix is destroyed or given back
  // to the pool.
  std::weak_ptr<const void> Lifetime() const {
    if (!lifetime_) lifetime_ = std::make_shared<char>(0);
    return lifetime_;
  }
  void EndLifetime() noexcept { lifetime_.reset(); }

  // Slot in the matrix pool, -1 when the matrix is not pooled.
  int CacheIndex() const { return cacheIndex_; }
  void SetCacheIndex(int Index) { cacheIndex_ = Index; }

  // ===== binary streams, text and grids (QrmStream.cpp, TextExchange.cpp) =====
  // The ".qrm" format of numeric/Streams.h: 104-byte header, caption, the
  // elements row after row. Writes at the stream's position. Raises
  // "Invalid precision code (<n>)" for a Precision outside 0..9 and
  // "SaveToStream: Rows or Cols > 16777216" for a dimension and
  // "SaveToStream: Tag > 2147483583" (SuperDiag, SubDiag) for an integer that
  // the single-precision header cannot hold, before writing.
  void SaveToStream(TByteStream& Stream, std::uint8_t Precision, std::uint8_t Rounding) const;
  // Reads a matrix from the stream's position and returns the number of
  // stored values read (a complex element counts two). Every field is checked
  // and all data are read before Self changes, so a failed load leaves Self
  // as it was. Raises "TQrm: Error reading stream!" for a short header or
  // short element data and "Wrong file format!" (with the field for a field
  // out of range, a stored Quadratic included that contradicts the shape).
  // The data are read once, into the new storage that Self then takes over;
  // without memory for it "LoadFromStream: out of memory for a ...".
  int LoadFromStream(TByteStream& Stream);
  // Precision 0; files are replaced and appended to as TVec::SaveToFile does.
  void SaveToFile(const std::string& FileName, bool Append = false) const;
  void LoadFromFile(const std::string& FileName);
  // The binary property "DataValues": precision 0, rounding 0.
  void WriteDataValues(TByteStream& Stream) const { SaveToStream(Stream, 0, 0); }
  void ReadDataValues(TByteStream& Stream) { LoadFromStream(Stream); }

  // Rows Row .. Row+RowCount-1, columns Col .. Col+ColCount-1 as lines of
  // cells joined by Delimiter (FormatSample(RealFormat, x), or
  // FormatCplx(z, RealFormat, CplxFormat)); the k-th line replaces
  // Dst[ListIndex + k] or, beyond the list, is appended. Raises
  // "TQrm.ValuesToStrings: (Row + RowCount) > FRows" and
  // "TQrm.ValuesToStrings: (Col + ColCount) > FCols".
  void ValuesToStrings(std::vector<std::string>& Dst, int ListIndex, int Row, int Col, int RowCount,
                       int ColCount, std::string_view Delimiter, std::string_view RealFormat,
                       std::string_view CplxFormat) const;
  // Appends all rows.
  void ValuesToStrings(std::vector<std::string>& Dst, std::string_view Delimiter,
                       std::string_view RealFormat, std::string_view CplxFormat) const;
  // Reads lines ListIndex .. ListIndex+ListLen-1 of Src into rows Row.. from
  // column Col. The columns are the fields of Src[ListIndex] (CountFields);
  // every field is read in its own column, complex text (StrToCplx) makes
  // Self complex, and empty fields and the fields that a short line lacks
  // are 0. Raises "(Row + ListLen-1) > fRows", "(Col + ColumnCount) > fCols",
  // "(ListIndex+ListLen-1) > Alist.Count" when the block does not fit and
  // "k > AQrm.Cols-1: line <i> has more than the <n> fields of the first
  // line read" for a line with more fields than the first; Self is
  // unchanged then. Lines are taken as CountFields takes them (a first-line
  // byte-order mark and a line's final CR are no part of its fields).
  TQrm& StringsToValues(const std::vector<std::string>& Src, int ListIndex, int ListLen, int Row,
                        int Col, std::string_view Delimiter);
  // Sizes Self to Src.size() rows and the fields of Src[0], real, then reads
  // all lines straight into Self (a complex value makes it complex); on a
  // failure Self keeps that size and holds zeros. Storage that cannot be had
  // raises "StringsToValues: out of memory for a <R> x <C> real matrix (<n>
  // GB)", as the long form does for its one working copy.
  TQrm& StringsToValues(const std::vector<std::string>& Src, std::string_view Delimiter);
  // Sizes Self from the grid (a complex element takes two cells of a row;
  // SkipFirst leaves out the first row and column, the headers) and reads it.
  // An empty cell reads as 0; other text must be a number (StrToSample).
  TQrm& GridToValues(const TCellGrid& Grid, bool AComplex, bool SkipFirst);
  // Writes the elements with FormatSample(Format, x) and the top-left at
  // (DstCol, DstRow), with row and column labels when Headers. Cells outside
  // the grid are not written.
  void ValuesToGrid(TCellGrid& Grid, int DstRow, int DstCol, std::string_view Format,
                    bool Headers) const;
  // A Matrix Market array file ("real" or "complex", "general"), the values
  // column after column in the general format with "." as the decimal
  // separator, lines ending in CR LF. The file is replaced only once the new
  // one is complete.
  void SaveToMatrixMarketFile(const std::string& FileName) const;
  // =====

  // ---- complex parts (QrmElementwise.cpp) ----
  // Real parts of a complex Qrm; a real Qrm is copied. Raises "Qrm = Self".
  TQrm& RealPart(const TQrm& Qrm);
  // Imaginary parts and magnitudes of a complex Qrm. Raise
  // "Qrm.Complex = False" and "Qrm = Self".
  TQrm& ImagPart(const TQrm& Qrm);
  TQrm& Mag(const TQrm& Qrm);
  // Complex (re, im) from two real matrices of one shape. Raises
  // "ReQrm.Rows <> ImQrm.Rows", "ReQrm.Cols <> ImQrm.Cols",
  // "ReQrm.Complex or ImQrm.Complex" and "(ReQrm = Self) or (ImQrm = Self)".
  TQrm& RealToCplx(const TQrm& ReQrm, const TQrm& ImQrm);
  // A real matrix becomes complex of the same shape: (x, 0) with Zeros,
  // (x, x) without. A complex matrix is left alone.
  TQrm& ExtendToComplex(bool Zeros);

  // ---- element-wise arithmetic, in place ----
  // Self := Self + (Re + i·Im)·Qrm; a real matrix ignores Im. Raises
  // "Qrm.Rows <> Rows", "Qrm.Cols <> Cols", "Qrm.Complex <> Complex" and,
  // with ConditionCheck, "Qrm = Self".
  TQrm& Add(const TQrm& Qrm, double Re = 1.0, double Im = 0.0);
  // Self := Self - Qrm, same shape and kind (checks as Add).
  TQrm& Sub(const TQrm& Qrm);
  // Self := Qrm1 - Qrm2. Raises "Qrm1.Rows*Qrm1.Cols = 0 " (with
  // ConditionCheck), "Qrm1.Rows <> Qrm2.Rows", "Qrm1.Cols <> Qrm2.Cols",
  // "Qrm1.Complex <> Qrm2.Complex" and "(Self = Qrm1) or (Self = Qrm2)".
  TQrm& Sub(const TQrm& Qrm1, const TQrm& Qrm2);
  // Element by element; only the element counts must agree. Raises
  // "Complex <> Vec.Complex", "Qrm.Rows*Qrm.Cols <> Rows*Cols" and, with
  // ConditionCheck, "Qrm = Self".
  TQrm& MulElem(const TQrm& Qrm);
  // Self := element squares of Qrm (an empty Qrm gives an empty Self). Raises
  // "Qrm = Self".
  TQrm& SqrElem(const TQrm& Qrm);
  // Principal square roots (NaN for negative reals).
  TQrm& SqrtElem();
  // Every double times Factor.
  TQrm& Scale(double Factor);
  // A real matrix is scaled by the real part only.
  TQrm& Scale(TCplx Factor);
  TQrm& Sign();
  // Natural logarithm of every element: -INF at 0, NaN for negative reals;
  // complex: ln|z| + i·arg z.
  TQrm& Ln();
  // Adds Value to every element (to the real parts of a complex matrix).
  TQrm& Offset(double Value);
  // Every element := its thresholded reciprocal, as the vectors' Inv.
  TQrm& InvElem(double Threshold);

  // ---- rows and columns (QrmRows.cpp) ----
  // Column Col := Vec (Rows elements of Self's kind); an empty matrix is left
  // alone. Raises "Vec.Length <> Vec.Rows", "Col < 0", "Col > Cols" and
  // "Vec.Complex <> Complex".
  TQrm& SetCol(const TVec& Vec, int Col);
  // Row Row := Vec. Raises "Row < 0", "Row > Rows", "Vec.Length <> Cols" (a
  // shorter Vec fills the start of the row when ConditionCheck is off) and
  // "Vec.Complex <> Complex".
  TQrm& SetRow(const TVec& Vec, int Row);
  // Raises "i < 0 or j < 0", "i > FRows-1" and "j > FRows-1"; an empty matrix
  // is left alone.
  TQrm& SwapRows(int i, int j);
  // Self := the matrices side by side, left to right. Raises
  // "Src[0].Complex <> Src[i].Complex", "Src[0].Rows <> Src[i].Rows", and for
  // a source that is missing or Self "Src[i] = nil" / "Src[i] = Self".
  TQrm& ConcatHorz(std::span<const TQrm* const> Src);
  TQrm& ConcatHorz(std::initializer_list<const TQrm*> Src) {
    return ConcatHorz(std::span<const TQrm* const>(Src.begin(), Src.size()));
  }
  // The matrices side by side into Self from (DestRow, DestCol); Self keeps
  // its shape. Raises "Complex <> Src[i].Complex",
  // "DestRow + Src[i].Rows > Rows" and "Too many columns!".
  TQrm& ConcatHorz(int DestRow, int DestCol, std::span<const TQrm* const> Src);
  TQrm& ConcatHorz(int DestRow, int DestCol, std::initializer_list<const TQrm*> Src) {
    return ConcatHorz(DestRow, DestCol, std::span<const TQrm* const>(Src.begin(), Src.size()));
  }
  // Self := the matrices stacked, the first on top; checks as ConcatHorz,
  // with "Src[0].Cols <> Src[i].Cols".
  TQrm& ConcatVert(std::span<const TQrm* const> Src);
  TQrm& ConcatVert(std::initializer_list<const TQrm*> Src) {
    return ConcatVert(std::span<const TQrm* const>(Src.begin(), Src.size()));
  }
  // Vec.Length x Cols of Vec's kind: column Cols-1-k holds Vec^k, so the last
  // column is all ones. Raises "Cols < 0".
  TQrm& VanderMonde(int Cols, const TVec& Vec);

  // ---- matrix kind (QrmDetectType.cpp) ----
  // mtGeneral for a matrix that is not Quadratic. Otherwise, by exact
  // comparisons: mtTriangle when everything above (TriangleForm := tfLower,
  // tried first) or below (tfUpper) the diagonal is 0; else symmetric
  // (A(i, j) = A(j, i)) or, complex only, Hermitian (A(i, j) = conj(A(j, i))
  // and a real diagonal), positive definite only when TestPosDef and a
  // Cholesky factorization succeeds. Real: mtSymPosDef, mtSymmetric or
  // mtGeneral; complex: mtHermPosDef over mtSymPosDef over mtHermitian over
  // mtSymmetric over mtGeneral. LapackInfo is left 0.
  TQrmType DetectType(bool TestPosDef = false);

  // ---- reductions ----
  // Sum of all elements of a real matrix, compensated; 0 when empty. Raises
  // "Complex = True".
  double Sum() const;
  // Column (row) sums and means into Dst, a vector of Self's kind; sums are
  // compensated. A mean over no rows (columns) is NaN.
  void SumCols(TVec& Dst) const;
  void SumRows(TVec& Dst) const;
  void MeanCols(TVec& Dst) const;
  void MeanRows(TVec& Dst) const;
  // Largest and smallest element of a real matrix; NaN when empty or when
  // any element is NaN. Raise "Complex = True".
  double Max() const;
  double Min() const;

 private:
  // New storage for Capacity elements of the current kind, zero-filled but
  // for the first Overwritten doubles, which the caller writes at once.
  void Allocate(std::int64_t Capacity, std::int64_t Overwritten = 0);
  // Self shaped ARows x ACols of the kind AComplex with values that the
  // caller writes at once (a load into storage of its own): new storage is
  // zero-filled only beyond them.
  void SizeForOverwrite(int ARows, int ACols, bool AComplex);
  void Fire();
  // Rows x Cols (checked) into a capacity of the current kind.
  std::int64_t TargetCapacity(int ARows, int ACols, bool Cplx) const;
  void SetShape(int ARows, int ACols);
  // Takes over Src's storage, shape and kind; Src is left empty.
  void AdoptStorage(TQrm& Src) noexcept;
  void TransposeFrom(const TQrm& Qrm, bool Conjugate);
  void TransposeInPlace(bool Conjugate);
  void CheckIndex(int i, int j) const;
  void RowReduction(TVec& Dst, bool Mean) const;
  void RealFromComplex(const TQrm& Qrm, void (*Kernel)(const TCplx*, double*, std::ptrdiff_t));

  struct FreeBlock {
    void operator()(double* p) const noexcept;
  };
  using Block = std::unique_ptr<double[], FreeBlock>;
  // Doubles doubles (none for 0), zero-filled but for the first Overwritten.
  static Block NewBlock(std::int64_t Doubles, std::int64_t Overwritten = 0);
  Block block_;  // 64-byte aligned data start
  std::string errorText_;
  bool complex_ = false;
  bool quadratic_ = false;
  int lapackInfo_ = 0;
  int rows_ = 0, cols_ = 0;
  bool conditionCheck_ = true;
  bool refineSolution_ = false;
  double backwardError_ = 0.0, forwardError_ = 0.0;
  TConditionNumber conditionNumber_ = cnNone;
  double rcond_ = 0.0;
  TTriangleForm triangleForm_ = tfUpper;
  bool triangleUnit_ = false;
  TBalanceType balance_ = btFull;
  TEigGenType eigGenType_ = etAzBz;
  bool autoQrmType_ = false;
  int cacheIndex_ = -1;
  int superDiag_ = 0, subDiag_ = 0;
  std::string caption_;
  TSetSizeEvent onSetSize_;
  std::int32_t tag_ = 0;
  int capacity_ = 0;
  TCplx alpha_ = C_ONE;
  TCplx beta_ = C_ZERO;
  mutable std::shared_ptr<const void> lifetime_;
};

using TQrm1 = TQrm;

// ---------------------------------------------------------------------------
// The matrix pool: the object pool of ObjectCache.h over TQrm, under the same
// lock as the vector pool. CreateIt/FreeIt take and give back TQrm* as they do
// TVec*, and any mix of the two in one call.

template <>
struct TCachePolicy<TQrm> {
  static constexpr const char* PoolName = "QrmCache";
  static constexpr const char* ClassName = "TQrm";
  static void SetPreSize(int Dim);
  static void Prepare(TQrm& Qrm, int Dim);
  static void Recycle(TQrm& Qrm) noexcept;
};

template <>
TObjectCache<TQrm>& CacheOf<TQrm>();

// Rebuilds the matrix pool with Count matrices pre-sized to Dim x Dim; raises
// "QrmCache[i] = Used" while any is taken.
void SetMatrixCache(int Count, int Dim);

using CachedQrm = TCached<TQrm>;
// auto [a, b] = TakeQrms<2>(); under one lock, given back on scope exit.
template <std::size_t N>
std::array<CachedQrm, N> TakeQrms() {
  return CachedQrm::TakeMany<N>();
}

}  // namespace orb
