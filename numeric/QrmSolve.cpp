// Linear solves, inverse and matrix norms on LAPACK, driven by the one kind
// table of Lapack.h: every kind runs the same sequence of steps, only the
// routines, the storage layout and the messages differ.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "numeric/Orbanum.h"
#include "numeric/kernels/ElementKernels.h"
#include "numeric/lapack/Lapack.h"

namespace orb {

namespace {

using lapack::Index;
using lapack::TKindEntry;
using lapack::TScratch;
using lapack::TSystem;

constexpr int kDense = 0, kSymBand = 1, kGenBand = 2;

using lapack::Elements;

char TransChar(TQrmOperation Op, bool Complex) {
  if (Op == opNone) return 'N';
  return Op == opHerm && Complex ? 'C' : 'T';
}

// The integer and real workspace of one sequence: pivots, IWORK, RWORK.
struct TIntWork {
  explicit TIntWork(Index n) : ints(2 * std::max<Index>(n, 1)), reals(2 * std::max<Index>(n, 1)) {}
  int* Ipiv() const { return ints.data(); }
  int* IWork() const { return ints.data() + ints.size() / 2; }
  double* RWork() const { return reals.data(); }
  TScratch<int> ints;
  TScratch<double> reals;
};

// Steps of one sequence, each only while INFO is 0; a failing step leaves
// its message (the pattern for INFO < 0 or for INFO > 0).
template <class T>
struct TSequence {
  explicit TSequence(TSystem<T>& System) : s(System) {}
  TSystem<T>& s;
  int info = 0;
  std::string text;

  // True when the step ran and succeeded; a family without the step skips it.
  bool Run(lapack::TStep<T> step, std::string_view neg, std::string_view pos) {
    if (info != 0 || !step) return false;
    info = step(s);
    if (info != 0) text = lapack::StepText(info < 0 ? neg : pos, info);
    return info == 0;
  }
  bool Run(lapack::TStep<T> step, std::string_view failed) { return Run(step, failed, failed); }
  void Record(TQrm& Q) const {
    Q.SetLapackInfo(info);
    Q.SetErrorText(text);
  }
};

// Where the solve's settings put the band widths and the order of the
// system; validated before anything is allocated.
struct TLayout {
  int N = 0, KD = 0, KL = 0, KU = 0, LDA = 1;
};

TLayout LayoutOf(const TQrm& Q, const TKindEntry& e) {
  TLayout l;
  if (e.Layout == kDense) {
    if (Q.Rows() != Q.Cols()) ERaise("Quadratic = False");
    l.N = Q.Rows();
    l.LDA = std::max(1, l.N);
    return l;
  }
  if (Q.SubDiag() < 0 || Q.SuperDiag() < 0) ERaise("SubDiag < 0 or SuperDiag < 0");
  l.N = Q.Cols();
  if (e.Layout == kSymBand) {
    l.KD = Q.TriangleForm() == tfUpper ? Q.SuperDiag() : Q.SubDiag();
    // The storage's row count is LAPACK's leading dimension; PBTRF refuses
    // one below KD + 1.
    l.LDA = std::max(1, Q.Rows());
    return l;
  }
  if (std::int64_t(Q.SubDiag()) + Q.SuperDiag() + 1 != Q.Rows())
    ERaise("SubDiag+SuperDiag+1 <> Rows");
  l.KL = Q.SubDiag();
  l.KU = Q.SuperDiag();
  l.LDA = 2 * l.KL + l.KU + 1;
  return l;
}

// Dense storage read column-major is the transpose of the matrix: LAPACK
// gets that instead of a transposed copy (TDenseView). Band storage is
// indexed by diagonals and has no such reading: it is transposed into the
// column-major work copy, general band storage into rows KL ... 2·KL + KU of
// LAPACK's factorization layout, whose first KL rows take the fill-in.
template <class T>
void FillBandWork(const TQrm& Q, const TKindEntry& e, const TLayout& l, T* work) {
  const T* a = Elements<T>(Q);
  const Index rows = Q.Rows(), cols = Q.Cols();
  if (e.Layout != kGenBand) {
    lapack::ToColumnMajor(a, cols, work, l.LDA, rows, cols);
    return;
  }
  for (Index j = 0; j < l.N; ++j) std::fill_n(work + j * l.LDA, l.KL, T{});
  lapack::ToColumnMajor(a, cols, work + l.KL, l.LDA, rows, cols);
}

// The norm of the matrix the kind represents (its named triangle, its band).
template <class T>
double RepresentedNorm(const TQrm& Q, const TKindEntry& e, const TLayout& l, int kind, char which) {
  const T* a = Elements<T>(Q);
  const char uplo = Q.TriangleForm() == tfUpper ? 'U' : 'L';
  // The complex Cholesky and Hermitian routines take the diagonal as real.
  const bool herm = lapack::kComplex<T> && kind != mtSymmetric;
  if (e.Layout == kSymBand)
    return lapack::SymmetricBandNorm(a, Q.Cols(), l.N, std::min(l.KD, Q.Rows() - 1), uplo, herm);
  if (e.Layout == kGenBand) return lapack::GeneralBandNorm(a, Q.Cols(), l.N, l.KL, l.KU, which);
  if (kind == mtGeneral) return lapack::StoredNorm(a, Q.Rows(), Q.Cols(), which);
  return lapack::SymmetricNorm(a, l.N, uplo, herm);
}

// The symmetric, Hermitian and positive definite routines have no operation
// argument. A real or complex symmetric A is its own transpose and a
// Hermitian one its own adjoint, which leaves one case: op(A) = conj(A)
// (a complex symmetric A with opHerm, a Hermitian one with opTrans), solved
// as A·conj(x) = conj(b). A general or triangular A handed to LAPACK as Aᵀ
// (TDenseView) has the transpose A and the adjoint conj(A): a complex opHerm
// is solved as Aᵀ·conj(x) = conj(b).
bool SolvesConjugate(int kind, bool cplx, TQrmOperation Op, bool Transposed) {
  if (!cplx) return false;
  switch (kind) {
    case mtGeneral:
    case mtTriangle:
      return Transposed && Op == opHerm;
    case mtSymmetric:
      return Op == opHerm;
    case mtHermPosDef:
    case mtHermitian:
    case mtBandHermPosDef:
      return Op == opTrans;
    default:
      return false;
  }
}

template <class T>
void CopyConjugated(const T* A, T* D, Index N, bool Conjugate) {
  if constexpr (lapack::kComplex<T>) {
    if (Conjugate) return kernels::Conj(A, D, N);
  }
  std::memcpy(static_cast<void*>(D), A, sizeof(T) * N);
}

// Dense storage, row-major, read column-major is Aᵀ, which LAPACK gets
// instead of a transposed copy:
// - general and triangular A: the system is solved with Aᵀ's factors and
//   the other operation; Aᵀ's condition in the one norm is A's in the
//   infinity norm and the other way round;
// - symmetric A: Aᵀ = A; Hermitian A: Aᵀ = conj(A), so its copy is
//   conjugated, which makes it A again.
// Either way the named triangle is the other one in column-major terms.
// LAPACK overwrites only what it factors: a triangle is solved on Self's
// storage itself, and refinement reads the unfactored matrix from there
// (from a kept copy where that had to be conjugated). The general kind's
// refinement (RefineGeneral) bounds |op(Aᵀ)|·|x| on vector lanes whichever
// the operation, so the transposed problem costs it nothing.
struct TDenseView {
  bool Transposed;  // LAPACK's matrix is Aᵀ (general, triangle)
  bool Conjugated;  // the work copy is conjugated (complex Hermitian kinds)
  bool Copied;      // LAPACK factors a work copy (not the triangle)
};

TDenseView DenseViewOf(int kind, bool cplx) {
  const bool transposed = kind == mtGeneral || kind == mtTriangle;
  const bool herm = cplx && (kind == mtHermPosDef || kind == mtHermitian);
  return {transposed, herm, kind != mtTriangle};
}

char OtherTriangle(char uplo) { return uplo == 'U' ? 'L' : 'U'; }
char OtherNorm(char norm) { return norm == '1' ? 'I' : '1'; }

// Whether count elements from p are all finite: x·0 is 0 for every finite
// x and NaN for INF and NaN, so the sum is 0 exactly then (one pass that
// vectorises, no early exit).
template <class T>
bool AllFinite(const T* p, Index count) {
  const double* d = reinterpret_cast<const double*>(p);
  const Index m = count * (lapack::kComplex<T> ? 2 : 1);
  double z = 0.0;
  for (Index i = 0; i < m; ++i) z += d[i] * 0.0;
  return z == 0.0;
}

// The same for the triangle uplo of the n x n column-major a (leading
// dimension n) as LAPACK reads it: without the diagonal where that is taken
// as unit, and with only the real part of a Hermitian one's.
template <class T>
bool TriangleFinite(const T* a, Index n, char uplo, bool unit, bool realDiagonal) {
  for (Index j = 0; j < n; ++j) {
    const Index i0 = uplo == 'U' ? 0 : j + 1;
    const Index i1 = uplo == 'U' ? j : n;
    if (i1 > i0 && !AllFinite(a + j * n + i0, i1 - i0)) return false;
    if (unit) continue;
    const double* d = reinterpret_cast<const double*>(a + j * n + j);
    if (!std::isfinite(d[0])) return false;
    if (lapack::kComplex<T> && !realDiagonal && !std::isfinite(d[1])) return false;
  }
  return true;
}

// The largest bound over the right-hand sides, NaN where any is NaN.
double LargestBound(const double* v, int n) {
  double m = v[0];
  for (int i = 1; i < n; ++i) m = lapack::MaxNaN(m, v[i]);
  return m;
}

template <class T>
void SolveCore(TQrm& Q, const TKindEntry& e, int kind, const T* B, T* X, int nrhs,
               TQrmOperation Op) {
  const bool cplx = lapack::kComplex<T>;
  const auto& r = e.Routines<T>();
  const auto& texts = e.Solve[cplx];
  const TLayout l = LayoutOf(Q, e);
  const Index n = l.N;
  const bool dense = e.Layout == kDense;
  const bool refine = Q.RefineSolution();
  const TDenseView view = dense ? DenseViewOf(kind, cplx) : TDenseView{false, false, true};
  // LAPACK reads Self's storage itself (unfactored) unless it has a work
  // copy that is not a plain copy.
  const bool inPlace = dense && !view.Conjugated;
  T* const self = Elements<T>(Q);

  LapackControlWordScope cw;
  TScratch<T> work, orig;
  if (!dense) {
    work.Reset(Index(l.LDA) * n);
    FillBandWork(Q, e, l, work.data());
  } else if (view.Copied) {
    work.Reset(n * n);
    CopyConjugated(self, work.data(), work.size(), view.Conjugated);
  }
  // The norm while the copy above has left A in the cache: taken after the
  // solve it would read A from memory again.
  const bool condition = Q.ConditionNumber() != cnNone;
  const char norm = Q.ConditionNumber() == cnNorm1 ? '1' : 'I';
  const double anorm =
      condition && kind != mtTriangle ? RepresentedNorm<T>(Q, e, l, kind, norm) : 0.0;
  T* const factored = view.Copied ? work.data() : self;
  // Refinement reads the matrix before factorization, and B: both are kept.
  if (refine && r.Factor && !inPlace) {
    orig.Reset(work.size());
    std::memcpy(static_cast<void*>(orig.data()), work.data(), sizeof(T) * work.size());
  }
  TScratch<T> keptB;
  const T* rhs = B;
  // Refinement reads B after X is overwritten: a B that is X is kept, and a
  // conjugated one always.
  const bool conjugate = SolvesConjugate(kind, cplx, Op, view.Transposed);
  if (conjugate || (refine && B == X)) {
    keptB.Reset(n * nrhs);
    CopyConjugated(B, keptB.data(), keptB.size(), conjugate);
    rhs = keptB.data();
  }
  if (conjugate || B != X) std::memcpy(static_cast<void*>(X), rhs, sizeof(T) * n * nrhs);

  const Index workLen = std::max<Index>(4, r.WorkPerRow) * std::max<Index>(n, 1);
  TScratch<T> w(workLen);
  TIntWork iw(n);
  TScratch<double> ferr(nrhs), berr(nrhs);

  TSystem<T> s;
  s.Uplo = Q.TriangleForm() == tfUpper ? 'U' : 'L';
  if (dense) s.Uplo = OtherTriangle(s.Uplo);
  if (view.Transposed) {
    s.Trans = Op == opNone ? 'T' : 'N';
  } else {
    s.Trans = TransChar(Op, cplx);
  }
  s.Diag = Q.TriangleUnit() ? 'U' : 'N';
  s.N = l.N;
  s.KD = l.KD;
  s.KL = l.KL;
  s.KU = l.KU;
  s.NRHS = nrhs;
  s.A = factored;
  s.LDA = l.LDA;
  if (orig.data()) {
    // The band general refinement reads the band, which starts KL rows down.
    s.Orig = orig.data() + (e.Layout == kGenBand ? l.KL : 0);
  } else {
    s.Orig = inPlace ? self : factored;
  }
  s.LDOrig = l.LDA;
  s.Ipiv = iw.Ipiv();
  s.B = rhs;
  s.LDB = std::max(1, l.N);
  s.X = X;
  s.LDX = s.LDB;
  s.Ferr = ferr.data();
  s.Berr = berr.data();
  s.Work = w.data();
  s.LWork = static_cast<int>(std::max<Index>(1, Index(r.WorkPerRow) * n));
  s.IWork = iw.IWork();
  s.RWork = iw.RWork();

  TSequence<T> seq(s);
  seq.Run(r.Factor, texts.FactorNeg, texts.FactorPos);
  seq.Run(r.Solve, texts.Solve);
  if (refine && seq.Run(r.Refine, texts.Refine)) {
    double f = LargestBound(ferr.data(), nrhs), b = LargestBound(berr.data(), nrhs);
    // LAPACK's refinement takes the largest componentwise ratio with
    // Fortran's MAX, which passes over a NaN: a triangle with an infinity
    // above the diagonal came back with an infinite X and a backward error
    // of 0. Where what LAPACK read (the system's triangle; for band storage
    // B) or X is not finite, both bounds are NaN, as the general solve's own
    // refinement gives.
    if (!(dense && kind == mtGeneral)) {
      const bool finite = AllFinite(X, Index(n) * nrhs) && AllFinite(rhs, Index(n) * nrhs) &&
                          (!dense || TriangleFinite(s.Orig, n, s.Uplo, s.Diag == 'U',
                                                    kind == mtHermPosDef || kind == mtHermitian));
      if (!finite) f = b = NaN;
    }
    Q.SetForwardError(f);
    Q.SetBackwardError(b);
  }
  if (condition && seq.info == 0) {
    s.ANorm = anorm;
    s.Norm = view.Transposed ? OtherNorm(norm) : norm;
    if (seq.Run(r.Condition, texts.Condition)) Q.SetRCond(s.RCond);
  }
  seq.Record(Q);
  if (seq.info != 0) ERaise("LUSolve: " + seq.text);
  if (conjugate) CopyConjugated(X, X, n * nrhs, true);
}

template <class T>
void InvCore(TQrm& Q, const TKindEntry& e) {
  const bool cplx = lapack::kComplex<T>;
  const auto& r = e.Routines<T>();
  const auto& texts = e.Inverse[cplx];
  const Index n = Q.Rows();
  TScratch<T> w(32 * n);
  TIntWork iw(n);
  TSystem<T> s;
  // Self's storage read column-major is its transpose, whose inverse is the
  // transpose of the inverse: the named triangle is the other one there.
  s.Uplo = Q.TriangleForm() == tfUpper ? 'L' : 'U';
  s.Diag = Q.TriangleUnit() ? 'U' : 'N';
  s.N = static_cast<int>(n);
  s.A = Elements<T>(Q);
  s.LDA = std::max(1, s.N);
  s.Ipiv = iw.Ipiv();
  s.Work = w.data();
  s.LWork = static_cast<int>(w.size());
  s.IWork = iw.IWork();
  s.RWork = iw.RWork();
  TSequence<T> seq(s);
  seq.Run(r.Factor, texts.FactorNeg, texts.FactorPos);
  seq.Run(r.Inverse, texts.Inverse);
  seq.Record(Q);
}

}  // namespace

namespace {

// Everything LUSolve settles before it touches an operand: the kind (detected
// with AutoQrmType, which may set TriangleForm), its refusals and the shape
// of the system.
struct TPrepared {
  const TKindEntry* Entry;
  TLayout Layout;
  TQrmType Kind;
};

TPrepared Prepare(TQrm& Q, TQrmType Kind) {
  Q.SetErrorText(std::string());
  if (Q.AutoQrmType()) Kind = Q.DetectType(false);
  const TKindEntry& e = lapack::KindEntry(Kind);
  if (!e.SolveRefusal[Q.Complex()].empty()) ERaise(std::string(e.SolveRefusal[Q.Complex()]));
  return {&e, LayoutOf(Q, e), Kind};
}

void CheckLength(std::size_t Have, const TPrepared& p, std::size_t Need, const char* Name) {
  if (Have == Need) return;
  ERaise(std::string(Name) + (p.Entry->Layout == kDense ? ".Length <> Rows" : ".Length <> Cols"));
}

void Run(TQrm& Q, const TPrepared& p, const double* B, double* X, int NRHS, TQrmOperation Op) {
  lapack::TXerblaScope own;
  if (Q.Complex()) {
    SolveCore(Q, *p.Entry, p.Kind, reinterpret_cast<const TCplx*>(B), reinterpret_cast<TCplx*>(X),
              NRHS, Op);
  } else {
    SolveCore(Q, *p.Entry, p.Kind, B, X, NRHS, Op);
  }
}

}  // namespace

void TQrm::LUSolve(std::span<const double> B, std::span<double> X, int NRHS, TQrmType QrmType,
                   TQrmOperation Operation) {
  if (ElementCount() == 0) return;
  if (NRHS < 1) ERaise("NRHS < 1");
  const TPrepared p = Prepare(*this, QrmType);
  const std::size_t need = std::size_t(p.Layout.N) * NRHS * (complex_ ? 2 : 1);
  CheckLength(B.size(), p, need, "B");
  CheckLength(X.size(), p, need, "X");
  if (B.data() != X.data() && B.data() < X.data() + X.size() && X.data() < B.data() + B.size())
    ERaise("B and X overlap");
  Run(*this, p, B.data(), X.data(), NRHS, Operation);
}

void TQrm::LUSolve(const TVec& B, TVec& X, TQrmType QrmType, TQrmOperation Operation) {
  if (ElementCount() == 0) return;
  if (B.Complex() != complex_) ERaise("B.Complex <> Complex");
  const TPrepared p = Prepare(*this, QrmType);
  CheckLength(std::size_t(B.Length()), p, std::size_t(p.Layout.N), "B");
  if (&X != &B) X.Size(B);
  Run(*this, p, B.Doubles().data(), X.Doubles().data(), 1, Operation);
}

TQrm& TQrm::Inv(TQrmType QrmType) {
  errorText_.clear();
  if (ElementCount() == 0) return *this;
  if (rows_ != cols_) ERaise("Quadratic = False");
  if (autoQrmType_) QrmType = DetectType(false);
  if (QrmType < mtSymPosDef || QrmType > mtGeneral) ERaise("QrmType not supported");
  const TKindEntry& e = lapack::KindEntry(QrmType);
  lapack::TXerblaScope own;
  complex_ ? InvCore<TCplx>(*this, e) : InvCore<double>(*this, e);
  return *this;
}

double TQrm::Norm1() const {
  return complex_ ? lapack::StoredNorm(CValues().data(), rows_, cols_, '1')
                  : lapack::StoredNorm(Values().data(), rows_, cols_, '1');
}

double TQrm::NormInf() const {
  return complex_ ? lapack::StoredNorm(CValues().data(), rows_, cols_, 'I')
                  : lapack::StoredNorm(Values().data(), rows_, cols_, 'I');
}

}  // namespace orb
