// The numeric core's binding to LAPACK and its raw-storage linear algebra: the
// one table from matrix kind to LAPACK routines, the work copies that hand
// row-major storage to column-major LAPACK, the norms of the matrix a kind
// represents, and the invalid-argument reports of our own xerbla_.
//
// Internal to the numeric core (the matrix class and its tests use it); no
// LAPACK or CBLAS header is needed to include it.
//
// Conventions: T is double or TCplx. "Row-major" storage is the matrix
// class's (element (i, j) at i·ld + j); "column-major" is LAPACK's (element
// (i, j) at i + j·ld). Triangle characters 'U'/'L' of the raw routines name
// the triangle in the terms of the storage they are given.
#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

#include "numeric/MathCore.h"
#include "numeric/detail/Scratch.h"

namespace orb::lapack {

using Index = std::ptrdiff_t;

template <class T>
inline constexpr bool kComplex = std::is_same_v<T, TCplx>;

// The elements of a matrix (or vector) as T: its real or its complex view.
template <class T, class Q>
auto Elements(Q& q) {
  if constexpr (kComplex<T>) {
    return q.CValues().data();
  } else {
    return q.Values().data();
  }
}

// ---------------------------------------------------------------------------
// Invalid-argument reports (Xerbla.cpp).

struct TXerbla {
  std::string Routine;  // upper case, trailing blanks removed ("DGEMM")
  int Parameter = 0;    // position of the invalid argument, from 1
};
// The report of the last invalid argument in this thread since the last
// clear; taking it clears it.
bool TakeXerbla(TXerbla& Out);
void ClearXerbla() noexcept;
// Raises "<ROUTINE>: parameter <n> had an illegal value" for a pending report.
// BLAS returns nothing, so every BLAS call of the core is followed by this.
void CheckXerbla();
// The reports of one routine of the core: those pending when it starts are
// dropped, and none outlives it, on every path out (exceptions included).
// Every routine that calls LAPACK or BLAS holds one around its calls, so a
// CheckXerbla inside it raises its own reports and never one that another
// routine's LAPACK call (an auxiliary routine's inside a driver, say) left.
class TXerblaScope {
 public:
  TXerblaScope() noexcept { ClearXerbla(); }
  ~TXerblaScope() { ClearXerbla(); }
  TXerblaScope(const TXerblaScope&) = delete;
  TXerblaScope& operator=(const TXerblaScope&) = delete;
};
// Makes one invalid LAPACK call and one invalid CBLAS call; true when both
// were reported to our xerbla_ (and so neither printed nor stopped).
bool XerblaInterposed();

// Scratch storage for work copies and workspaces (numeric/detail/Scratch.h).
using orb::TScratch;

// ---------------------------------------------------------------------------
// One factor / solve / refine / condition / inverse sequence on column-major
// operands. Every step returns LAPACK's INFO.

template <class T>
struct TSystem {
  char Uplo = 'U', Trans = 'N', Diag = 'N', Norm = '1';
  int N = 0, KD = 0, KL = 0, KU = 0, NRHS = 1;
  T* A = nullptr;  // factored (or inverted) in place
  int LDA = 1;
  const T* Orig = nullptr;  // the unfactored matrix (refinement)
  int LDOrig = 1;
  int* Ipiv = nullptr;
  const T* B = nullptr;
  int LDB = 1;
  T* X = nullptr;  // the solve overwrites X, which holds B on entry
  int LDX = 1;
  double ANorm = 0.0, RCond = 0.0;
  double* Ferr = nullptr;  // NRHS each
  double* Berr = nullptr;
  T* Work = nullptr;
  int LWork = 0;
  int* IWork = nullptr;     // N (real routines)
  double* RWork = nullptr;  // 2·N (complex routines)
};

template <class T>
using TStep = int (*)(TSystem<T>&);

// The routines of one LAPACK family; null where the family has no such step
// (triangular matrices need no factorization, band matrices have no inverse).
template <class T>
struct TRoutines {
  TStep<T> Factor, Solve, Refine, Condition, Inverse;
  // Elements of Work the family needs beyond the 4·N of refinement and
  // condition estimate (the block workspace of the symmetric factorizations
  // and of the general inverse).
  int WorkPerRow;
};

// Message patterns; "{n}" stands for INFO as decimal text.
struct TSolveTexts {
  std::string_view FactorNeg, FactorPos, Solve, Refine, Condition;
};
struct TInverseTexts {
  std::string_view FactorNeg, FactorPos, Inverse;
};

// Index 0 real (D routines), 1 complex (Z routines).
struct TKindEntry {
  std::string_view Name;
  int Layout;  // 0 dense, 1 symmetric band (PB), 2 general band (GB)
  const TRoutines<double>* D;
  const TRoutines<TCplx>* Z;
  std::array<std::string_view, 2> SolveRefusal;  // empty: accepted
  std::array<TSolveTexts, 2> Solve;
  std::array<TInverseTexts, 2> Inverse;

  template <class T>
  const TRoutines<T>& Routines() const {
    if constexpr (kComplex<T>) {
      return *Z;
    } else {
      return *D;
    }
  }
};

// By matrix kind (the ordinals of TQrmType: mtSymPosDef ... mtBandGeneral).
inline constexpr int KindCount = 9;
const TKindEntry& KindEntry(int Kind);

// Pattern with every "{n}" replaced by Info.
std::string StepText(std::string_view Pattern, int Info);

// ---------------------------------------------------------------------------
// Single LAPACK calls outside the kind table (INFO returned). Workspace
// queries pass LWork = -1 and read the optimum from Work[0].

template <class T>
int Potrf(char uplo, int n, T* a, int lda);
// jobz 'A', 'S' or 'N'; rwork is used by the complex routine only.
template <class T>
int Gesdd(char jobz, int m, int n, T* a, int lda, double* s, T* u, int ldu, T* vt, int ldvt,
          T* work, int lwork, double* rwork, int* iwork);
template <class T>
int Gebrd(int m, int n, T* a, int lda, double* d, double* e, T* tauq, T* taup, T* work, int lwork);
// Singular values only (no vectors); work holds 4·n doubles.
template <class T>
int BdsqrValues(char uplo, int n, double* d, double* e, double* work);
template <class T>
int Gels(char trans, int m, int n, int nrhs, T* a, int lda, T* b, int ldb, T* work, int lwork);
template <class T>
int Geqrf(int m, int n, T* a, int lda, T* tau, T* work, int lwork);
// ORGQR for real, UNGQR for complex matrices.
template <class T>
int Orgqr(int m, int n, int k, T* a, int lda, const T* tau, T* work, int lwork);

// ORMQR / UNMQR: C := op(Q)·C (side 'L') with Q from GEQRF; trans 'N', 'T'
// (real) or 'C' (complex).
template <class T>
int Ormqr(char side, char trans, int m, int n, int k, const T* a, int lda, const T* tau, T* c,
          int ldc, T* work, int lwork);
// LARFT (forward, columnwise): the k x k triangular factor T of the block
// reflector H(1)···H(k) = I - V·T·Vᴴ of k reflectors from GEQRF (V n x k,
// unit lower trapezoidal; its diagonal and upper part are not read).
template <class T>
void Larft(int n, int k, const T* v, int ldv, const T* tau, T* t, int ldt);
// LARFB (forward, columnwise) from the right: C := C·H (trans 'N') or
// C·Hᴴ ('C', or 'T' for real), C m x n, H of order n from LARFT; work holds
// m x k (leading dimension ldwork >= m).
template <class T>
void LarfbRight(char trans, int m, int n, int k, const T* v, int ldv, const T* t, int ldt, T* c,
                int ldc, T* work, int ldwork);
template <class T>
int Trtrs(char uplo, char trans, char diag, int n, int nrhs, const T* a, int lda, T* b, int ldb);
// rwork (complex, n) or iwork (real, n); work 3·n.
template <class T>
int Trcon(char norm, char uplo, char diag, int n, const T* a, int lda, double& rcond, T* work,
          double* rwork, int* iwork);

// C := op(A)·op(B) (m x n, column-major), op 'N', 'T' or 'C'; raises an
// invalid argument (CheckXerbla).
template <class T>
void Gemm(char ta, char tb, int m, int n, int k, const T* a, int lda, const T* b, int ldb, T* c,
          int ldc);

// GERFS's iterative refinement and error bounds (LAPACK dgerfs.f, zgerfs.f)
// of op(A)·X = B, op by trans 'N', 'T' or 'C', for the n x n column-major A
// with its GETRF factors af and ipiv: the same steps, stopping rule and
// bounds, |op(A)|·|x| + |b| on vector lanes (LapackRefine.cpp). X holds the
// solution on entry; ferr and berr get nrhs bounds. work: 2·n elements,
// rwork: 2·n, iwork: n.
template <class T>
int RefineGeneral(char trans, int n, int nrhs, const T* a, int lda, const T* af, int ldaf,
                  const int* ipiv, const T* b, int ldb, T* x, int ldx, double* ferr, double* berr,
                  T* work, double* rwork, int* iwork);
// LAPACK's own GERFS on the same arguments (its workspace allocated here),
// to hold RefineGeneral against.
template <class T>
int Gerfs(char trans, int n, int nrhs, const T* a, int lda, const T* af, int ldaf, const int* ipiv,
          const T* b, int ldb, T* x, int ldx, double* ferr, double* berr);

// The number of threads OpenBLAS runs its kernels on.
int BlasThreads();

// The size a workspace query returned, as LAPACK's own drivers round it.
template <class T>
int QueriedSize(const T& w);

// ---------------------------------------------------------------------------
// Raw storage kernels (LapackStorage.cpp).

// dst (column-major, leading dimension ldd) := the rows x cols row-major
// block src (leading dimension lds): the same matrix, ready for LAPACK.
// Equivalently, dst read row-major is src transposed.
template <class T>
void ToColumnMajor(const T* src, Index lds, T* dst, Index ldd, Index rows, Index cols);

// The larger of s and v, NaN once either is NaN. (The LAPACK library's
// Fortran MAX keeps whichever argument a NaN comparison falls to, so its
// refinement routines drop a NaN ratio of any row but the last: a matrix
// with an infinite element could report a tiny backward error.)
inline double MaxNaN(double s, double v) { return s > v || std::isnan(s) ? s : v; }

// Magnitude of an element: |x|, or sqrt(re² + im²) without overflow.
inline double Magnitude(double x) { return std::fabs(x); }
inline double Magnitude(TCplx z) {
  const double s = z.re * z.re + z.im * z.im;
  if (s > 0x1p-1000 && s < 0x1p1000) return std::sqrt(s);
  return std::hypot(z.re, z.im);
}

// Norm1 (which = '1', largest column sum) or NormInf ('I', largest row sum)
// of row-major storage, sums compensated; NaN for an empty matrix.
template <class T>
double StoredNorm(const T* a, Index rows, Index cols, char which);

// The norm of the matrix a kind represents, for the condition estimate:
// - dense symmetric / Hermitian kinds: the symmetric matrix of the named
//   triangle (upper = 'U' in row-major terms) of the n x n storage (both
//   norms are equal);
// - symmetric band (KD + 1) x n storage: the band of the named triangle;
// - general band (KL + KU + 1) x n storage (leading dimension ld): the band;
// - general: the storage as it is (StoredNorm).
// Positions the layout does not use are never read, nor, for a Hermitian
// matrix, the imaginary parts of the diagonal, which LAPACK takes as 0.
template <class T>
double SymmetricNorm(const T* a, Index n, char uplo, bool hermitian);
template <class T>
double SymmetricBandNorm(const T* a, Index ld, Index n, Index kd, char uplo, bool hermitian);
template <class T>
double GeneralBandNorm(const T* a, Index ld, Index n, Index kl, Index ku, char which);

// Residuals in twice the working precision (Ogita, Rump and Oishi 2005,
// Dot2: TwoProd by fused multiply-add, TwoSum), rounded once. With a(i, j)
// the rows x cols row-major storage, c(z) = conj(z) when conj, else z:
//   DotRows: out_i = b_i - r_i - sum_j c(a(i, j))·v_j   (i < rows)
//   DotCols: out_j = b_j - r_j - sum_i c(a(i, j))·v_i   (j < cols)
// b and r may be null (zero).
template <class T>
void DotRows(const T* a, Index rows, Index cols, bool conj, const T* v, const T* b, const T* r,
             T* out);
template <class T>
void DotCols(const T* a, Index rows, Index cols, bool conj, const T* v, const T* b, const T* r,
             T* out);

}  // namespace orb::lapack
