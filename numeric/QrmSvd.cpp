// Singular values, least squares, QR and the determinant.
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <functional>
#include <string>

#include "numeric/Orbanum.h"
#include "numeric/detail/TallLeastSquares.h"
#include "numeric/detail/TallSvd.h"
#include "numeric/kernels/ElementKernels.h"
#include "numeric/kernels/QrmKernels.h"
#include "numeric/lapack/Lapack.h"

namespace orb {

namespace {

using lapack::Index;
using lapack::TScratch;

using lapack::Elements;

// dst := src transposed (not conjugated), on as many threads as OpenBLAS
// runs: beside a LAPACK call that they make fast, one thread's copy of a
// large matrix would be a good part of the time.
template <class T>
void Transposed(int Threads, const T* src, Index lds, T* dst, Index ldd, Index rows, Index cols) {
  if constexpr (lapack::kComplex<T>) {
    kernels::Transpose(Threads, src, lds, dst, ldd, rows, cols, false);
  } else {
    kernels::Transpose(Threads, src, lds, dst, ldd, rows, cols);
  }
}

// Self for LAPACK in its tall orientation, whose QR-based paths are the fast
// ones: for Rows >= Cols Self's column-major copy; otherwise Self's storage
// read column-major, which is the tall Selfᵀ with the same singular values.
// Where no vectors are wanted a square Self may be copied as Selfᵀ too
// (SquareAsIs).
template <class T>
TScratch<T> TallCopy(const TQrm& Q, bool SquareAsIs = false) {
  TScratch<T> w(Q.ElementCount());
  if (Q.Rows() > Q.Cols() || (Q.Rows() == Q.Cols() && !SquareAsIs)) {
    Transposed(lapack::BlasThreads(), Elements<T>(Q), Q.Cols(), w.data(), Q.Rows(), Q.Rows(),
               Q.Cols());
  } else {
    std::copy_n(Elements<T>(Q), w.size(), w.data());
  }
  return w;
}

// The largest magnitude of the parts of Self's elements, and whether one is
// NaN or infinite (where no decomposition is defined), in one pass without
// an exit the vectoriser would stop at.
struct TScan {
  double Max;
  bool NonFinite;
};

TScan ScanDoubles(const double* v, Index n) {
  double mx = 0.0;
  bool bad = false;
  for (Index k = 0; k < n; ++k) {
    const double a = std::fabs(v[k]);
    bad |= !(a <= DBL_MAX);
    mx = a > mx ? a : mx;
  }
  return {mx, bad};
}

TScan ScanElements(const TQrm& Q) {
  return ScanDoubles(Q.Doubles().data(), Index(Q.Doubles().size()));
}

bool HoldsNonFinite(const TQrm& Q) { return ScanElements(Q).NonFinite; }

// For Rows well above Cols GESDD factors Self = Q·R and decomposes the small
// R = U_R·S·V_Rᴴ, so that U = Q·U_R; the rows-to-columns ratio from which it
// does so (MNTHR of DGESDD, MNTHR1 of ZGESDD).
template <class T>
bool QrFirst(int m, int n) {
  return lapack::kComplex<T> ? m >= int(n * 17.0 / 9.0) : m >= int(n * 11.0 / 6.0);
}

// The magnitudes GESDD decomposes without scaling Self first (SMLNUM and
// BIGNUM of DGESDD: sqrt(safe minimum) / precision and its reciprocal).
inline double SafeSmall() { return std::sqrt(DBL_MIN) / (2.0 * EPS); }

// R, the upper triangle of a column-major QR factorization of n columns
// (leading dimension Lda), into the n x n column-major R with zeros below.
template <class T>
void UpperTriangle(const T* A, Index Lda, Index n, T* R) {
  for (Index j = 0; j < n; ++j) {
    std::copy_n(A + j * Lda, j + 1, R + j * n);
    std::fill_n(R + j * n + j + 1, n - j - 1, T{});
  }
}

// GESDD's path for a Self whose Rows are well above its Cols (QrFirst), with
// the economy-size vectors, taken step by step so that the last product is
// formed as Uᵀ = U_Rᵀ·Qᵀ, which read row-major is U: GESDD would return the
// large U column-major, to be transposed. R's VT read row-major is conj(V).
template <class T>
int QrSvd(const TQrm& Self, TQrm& U, TVec& S, TQrm& V) {
  const int m = Self.Rows(), n = Self.Cols();
  const bool cplx = lapack::kComplex<T>;
  TScratch<T> a = TallCopy<T>(Self);
  TScratch<T> tau(n), r(Index(n) * n), ur(Index(n) * n);
  S.Size(n, false);
  U.Size(m, n, cplx);
  V.Size(n, n, cplx);
  double* s = S.Values().data();
  T* vt = Elements<T>(V);
  TScratch<int> iwork(8 * Index(n));
  const Index nn = n;
  TScratch<double> rwork(cplx ? std::max(5 * nn * nn + 5 * nn, 4 * nn * nn + nn) : 1);
  T query{};
  int lwork = 1;
  int info = lapack::Geqrf<T>(m, n, a.data(), m, tau.data(), &query, -1);
  if (info != 0) return info;
  lwork = std::max(lwork, lapack::QueriedSize(query));
  if ((info = lapack::Orgqr<T>(m, n, n, a.data(), m, tau.data(), &query, -1)) != 0) return info;
  lwork = std::max(lwork, lapack::QueriedSize(query));
  if ((info = lapack::Gesdd<T>('S', n, n, r.data(), n, s, ur.data(), n, vt, n, &query, -1,
                               rwork.data(), iwork.data())) != 0)
    return info;
  lwork = std::max(lwork, lapack::QueriedSize(query));
  TScratch<T> work(lwork);
  if ((info = lapack::Geqrf<T>(m, n, a.data(), m, tau.data(), work.data(), lwork)) != 0)
    return info;
  UpperTriangle(a.data(), m, n, r.data());
  if ((info = lapack::Orgqr<T>(m, n, n, a.data(), m, tau.data(), work.data(), lwork)) != 0)
    return info;
  if ((info = lapack::Gesdd<T>('S', n, n, r.data(), n, s, ur.data(), n, vt, n, work.data(), lwork,
                               rwork.data(), iwork.data())) != 0)
    return info;
  lapack::Gemm<T>('T', 'T', n, m, n, ur.data(), n, a.data(), m, Elements<T>(U), n);
  if constexpr (cplx) kernels::Conj(vt, vt, V.ElementCount());
  return 0;
}

// QrSvd's S and V of the tall column-major m x n matrix A (destroyed),
// without U: the same calls on the same data, with the same workspace, but
// neither ORGQR's Q nor the product that forms U from it.
int QrSvdWithoutU(double* A, int m, int n, TVec& S, TQrm& V) {
  TScratch<double> tau(n), r(Index(n) * n), ur(Index(n) * n);
  S.Size(n, false);
  V.Size(n, n, false);
  double* s = S.Values().data();
  double* vt = V.Values().data();
  TScratch<int> iwork(8 * Index(n));
  double rwork = 0, query = 0;
  int lwork = 1;
  int info = lapack::Geqrf<double>(m, n, A, m, tau.data(), &query, -1);
  if (info != 0) return info;
  lwork = std::max(lwork, lapack::QueriedSize(query));
  if ((info = lapack::Orgqr<double>(m, n, n, A, m, tau.data(), &query, -1)) != 0) return info;
  lwork = std::max(lwork, lapack::QueriedSize(query));
  if ((info = lapack::Gesdd<double>('S', n, n, r.data(), n, s, ur.data(), n, vt, n, &query, -1,
                                    &rwork, iwork.data())) != 0)
    return info;
  lwork = std::max(lwork, lapack::QueriedSize(query));
  TScratch<double> work(lwork);
  if ((info = lapack::Geqrf<double>(m, n, A, m, tau.data(), work.data(), lwork)) != 0) return info;
  UpperTriangle(A, m, n, r.data());
  return lapack::Gesdd<double>('S', n, n, r.data(), n, s, ur.data(), n, vt, n, work.data(), lwork,
                               &rwork, iwork.data());
}

// LAPACK gets the tall orientation (TallCopy):
// - Rows >= Cols: LAPACK's U comes back column-major and is transposed into
//   U, its VT read row-major is conj(V);
// - Rows < Cols: Selfᵀ = conj(V)·S·Uᵀ, so LAPACK's VT read row-major is U
//   and its U read row-major is Vᴴ.
template <class T>
int GesddSvd(const TQrm& Self, TQrm* U, TVec& S, TQrm* V, bool MinSize) {
  const int m = Self.Rows(), n = Self.Cols(), k = std::min(m, n), mx = std::max(m, n);
  const bool cplx = lapack::kComplex<T>;
  const bool tall = m >= n;
  const char jobz = U ? (MinSize ? 'S' : 'A') : 'N';
  // LAPACK's problem: lm x ln, tall.
  const int lm = tall ? m : n, ln = tall ? n : m;
  TScratch<T> a = TallCopy<T>(Self);
  S.Size(k, false);
  double* s = S.Values().data();
  // LAPACK's U: lm x lm (jobz A) or lm x k (S); its VT: ln x ln or k x ln.
  const int uCols = MinSize ? k : lm, vtRows = MinSize ? k : ln;
  TScratch<T> uTmp;
  T* u = nullptr;
  T* vt = nullptr;
  if (U) {
    U->Size(m, MinSize ? k : m, cplx);
    V->Size(n, MinSize ? k : n, cplx);
    if (tall) {
      uTmp.Reset(Index(lm) * uCols);
      u = uTmp.data();
      vt = Elements<T>(*V);
    } else {
      vt = Elements<T>(*U);
      if (MinSize) {
        uTmp.Reset(Index(lm) * uCols);
        u = uTmp.data();
      } else {
        u = Elements<T>(*V);
      }
    }
  }
  const int ldu = U ? lm : 1, ldvt = U ? vtRows : 1;
  TScratch<int> iwork(8 * Index(std::max(k, 1)));
  const Index lrwork =
      cplx ? (jobz == 'N' ? 7 * Index(k)
                          : std::max(5 * Index(k) * k + 5 * Index(k),
                                     2 * Index(mx) * k + 2 * Index(k) * k + Index(k)))
           : 1;
  TScratch<double> rwork(std::max<Index>(lrwork, 1));
  T query{};
  int info = lapack::Gesdd<T>(jobz, lm, ln, a.data(), lm, s, u, ldu, vt, ldvt, &query, -1,
                              rwork.data(), iwork.data());
  if (info == 0) {
    TScratch<T> work(lapack::QueriedSize(query));
    info = lapack::Gesdd<T>(jobz, lm, ln, a.data(), lm, s, u, ldu, vt, ldvt, work.data(),
                            static_cast<int>(work.size()), rwork.data(), iwork.data());
  }
  if (U && tall) {
    // u (m x uCols, column-major) read row-major is Uᵀ.
    TQrm& dst = *U;
    Transposed(lapack::BlasThreads(), u, lm, Elements<T>(dst), uCols, uCols, lm);
    if constexpr (cplx) kernels::Conj(Elements<T>(*V), Elements<T>(*V), V->ElementCount());
  } else if (U) {
    if (MinSize) {
      // u read row-major is the k x Cols matrix Vᴴ.
      auto [t] = TakeQrms<1>();
      t->Size(k, n, cplx);
      std::copy_n(u, Index(k) * n, Elements<T>(*t));
      V->Adjung(*t);
    } else {
      V->Adjung();
    }
  } else if (V) {
    V->Size(n, MinSize ? k : n, cplx);
    V->SetZero();
  }
  return info;
}

// A matrix holding a NaN or an infinity has no decomposition, and LAPACK
// never sees one: GESDD refuses a NaN, but its bidiagonal QR iteration can
// loop for ever on an infinity. The results get their shapes and NaN (never
// plausible zeros; V without U is sized but not filled, as GESDD leaves it),
// and the INFO is GESDD's for a NaN in A.
constexpr int kNonFiniteInfo = -4;

int UndefinedSvd(const TQrm& Self, TQrm* U, TVec& S, TQrm* V, bool MinSize) {
  const int m = Self.Rows(), n = Self.Cols(), k = std::min(m, n);
  const bool cplx = Self.Complex();
  S.Size(k, false);
  S.SetVal(NaN);
  if (V) {
    V->Size(n, MinSize ? k : n, cplx);
    V->SetZero();
  }
  if (U) {
    U->Size(m, MinSize ? k : m, cplx);
    for (TQrm* q : {U, V}) std::fill(q->Doubles().begin(), q->Doubles().end(), NaN);
  }
  return kNonFiniteInfo;
}

template <class T>
int FullSvd(const TQrm& Self, TQrm* U, TVec& S, TQrm* V, bool MinSize) {
  const TScan scan = ScanElements(Self);
  if (scan.NonFinite) return UndefinedSvd(Self, U, S, V, MinSize);
  // Magnitudes GESDD would scale first take its own path.
  const bool plain = scan.Max >= SafeSmall() && scan.Max <= 1.0 / SafeSmall();
  const int info = U && MinSize && plain && QrFirst<T>(Self.Rows(), Self.Cols())
                       ? QrSvd<T>(Self, *U, S, *V)
                       : GesddSvd<T>(Self, U, S, V, MinSize);
  // A failed decomposition gives NaN, never plausible zeros.
  if (info != 0) {
    S.SetVal(NaN);
    if (U) {
      for (TQrm* q : {U, V}) std::fill(q->Doubles().begin(), q->Doubles().end(), NaN);
    }
  }
  return info;
}

// GEBRD's bidiagonal form and its values by BDSQR (the qd algorithm), after
// a QR factorization of the tall orientation when Rows are well above Cols
// (QrFirst; GESDD's path without vectors), which halves the work. A square
// Self is decomposed as the Selfᵀ its storage is read column-major.
template <class T>
void ValuesSvd(TQrm& Self, TVec& S) {
  const int m = Self.Rows(), n = Self.Cols(), k = std::min(m, n);
  if (HoldsNonFinite(Self)) {
    Self.SetLapackInfo(UndefinedSvd(Self, nullptr, S, nullptr, true));
    return;
  }
  const int lm = std::max(m, n), ln = k;
  TScratch<T> a = TallCopy<T>(Self, true);
  const bool qrFirst = QrFirst<T>(lm, ln);
  TScratch<double> de(2 * Index(k) + 4 * Index(k));
  double* d = de.data();
  double* e = d + k;
  TScratch<T> tau(2 * Index(k)), r(qrFirst ? Index(ln) * ln : 0);
  // The matrix GEBRD reduces: R (ln x ln) or the tall copy.
  T* b = qrFirst ? r.data() : a.data();
  const int bm = qrFirst ? ln : lm, ldb = bm;
  T query{};
  int lwork = lm;
  int info = 0;
  if (qrFirst && (info = lapack::Geqrf<T>(lm, ln, a.data(), lm, tau.data(), &query, -1)) == 0)
    lwork = std::max(lwork, lapack::QueriedSize(query));
  if (info == 0 && (info = lapack::Gebrd<T>(bm, ln, b, ldb, d, e, tau.data(), tau.data() + k,
                                            &query, -1)) == 0) {
    lwork = std::max(lwork, lapack::QueriedSize(query));
    TScratch<T> work(lwork);
    if (qrFirst &&
        (info = lapack::Geqrf<T>(lm, ln, a.data(), lm, tau.data(), work.data(), lwork)) == 0)
      UpperTriangle(a.data(), lm, ln, b);
    if (info == 0)
      info = lapack::Gebrd<T>(bm, ln, b, ldb, d, e, tau.data(), tau.data() + k, work.data(), lwork);
  }
  if (info != 0) {
    Self.SetErrorText("Bidiagonal form error: " + std::to_string(info));
  } else {
    // The bidiagonal form of a tall or square matrix is upper.
    info = lapack::BdsqrValues<T>('U', k, d, e, e + k);
    if (info > 0) Self.SetErrorText("SVD failed to converge!");
  }
  Self.SetLapackInfo(info);
  S.Size(k, false);
  std::copy_n(d, k, S.Values().data());
}

template <class T>
void ConjugateColumns(T* x, Index len, Index ld, int nrhs) {
  if constexpr (lapack::kComplex<T>) {
    for (int c = 0; c < nrhs; ++c) kernels::Conj(x + c * ld, x + c * ld, len);
  }
}

template <class T>
T NaNOf() {
  if constexpr (lapack::kComplex<T>) {
    return CNAN;
  } else {
    return NaN;
  }
}

template <class T>
double MaxMagnitude(const T* v, Index n) {
  double m = 0.0;
  for (Index k = 0; k < n; ++k) m = std::max(m, lapack::Magnitude(v[k]));
  return m;
}

template <class T>
double Norm2(const T* v, Index n) {
  const double scale = MaxMagnitude(v, n);
  if (!(scale > 0.0) || !std::isfinite(scale)) return scale;
  double s = 0.0;
  for (Index k = 0; k < n; ++k) {
    const double m = lapack::Magnitude(v[k]) / scale;
    s += m * m;
  }
  return scale * std::sqrt(s);
}

// The least-squares problem of LQRSolve on E = op(Self): min ||E·x - b||
// for a tall E, the minimum-norm solution of E·x = b for a wide one. A
// complex opTrans is solved as Aᴴ·conj(x) = conj(b) (LAPACK has no 'T' for
// complex least squares).
template <class T>
struct TLeastSquares {
  // Self's row-major storage; where the caller built the factored matrix
  // itself, null until Fetch gives it, which only the refinement and a
  // length that is not finite ask for.
  mutable const T* A;
  const std::function<const T*()>* Fetch;
  int Rows, Cols;   // of Self
  bool Transposed;  // E = Aᴴ (Aᵀ when real) instead of A
  int P, Q;         // shape of E
  T* W;             // tall ? E : Eᴴ, column-major, factored in place
  TScratch<T> Tau;

  const T* Stored() const {
    if (!A) A = (*Fetch)();
    return A;
  }
  // out = b - r - E·v (P elements) in twice the working precision.
  void Residual(const T* v, const T* b, const T* r, T* out) const {
    Transposed ? lapack::DotCols(Stored(), Rows, Cols, true, v, b, r, out)
               : lapack::DotRows(Stored(), Rows, Cols, false, v, b, r, out);
  }
  // out = -Eᴴ·v (Q elements) in twice the working precision.
  void AdjointResidual(const T* v, T* out) const {
    Transposed ? lapack::DotRows<T>(Stored(), Rows, Cols, false, v, nullptr, nullptr, out)
               : lapack::DotCols<T>(Stored(), Rows, Cols, true, v, nullptr, nullptr, out);
  }
  // |e_k|, the length of E's column k (ofRow false) or row k, from Self's
  // storage.
  double Length(bool ofRow, int k) const {
    // E's rows are A's rows, or (E = Aᴴ) its conjugated columns.
    const T* a = Stored();
    if (ofRow != Transposed) return Norm2(a + Index(k) * Cols, Cols);
    TScratch<T> line(Rows);
    for (Index i = 0; i < Rows; ++i) line.data()[i] = a[i * Cols + k];
    return Norm2(line.data(), Rows);
  }
};

// The lengths of the columns of the tall matrix whose QR factorization W
// (leading dimension Ld, R in its upper triangle) holds, from R: Q is
// unitary, and Householder QR is backward stable column by column (Higham,
// "Accuracy and Stability of Numerical Algorithms", 2nd ed., Theorem 19.4),
// so |R(:, k)| is the column's length to a few ulps without a pass over the
// matrix. A length that is not finite (the matrix held a NaN or an infinity)
// is taken from Self's storage instead: the factors are NaN there.
// RLengths, if given, receives |R(:, k)| itself.
template <class T>
void FactorLengths(const TLeastSquares<T>& e, const T* W, int Ld, int Q, bool OfRows,
                   double* Lengths, double* RLengths = nullptr) {
  for (int k = 0; k < Q; ++k) {
    const double len = Norm2(W + Index(k) * Ld, k + 1);
    Lengths[k] = std::isfinite(len) ? len : e.Length(OfRows, k);
    if (RLengths) RLengths[k] = len;
  }
}

// Numerical rank test of the triangular factor R of a tall P x Q matrix
// (E, or Eᴴ for a wide E): the first k (1-based) whose |R(k, k)| is at or
// below max(P, Q)·EPS·|e_k|, e_k the column of that matrix R(k, k) belongs
// to (a column of E, or of Eᴴ: a row of E); 0 when there is none. |R(k, k)|
// is the length of the part of e_k orthogonal to the ones before it, so the
// ratio does not depend on the scale of the columns or rows, and rounding,
// which never leaves an exact zero, cannot hide a dependence. Lengths[k] =
// |e_k| (FactorLengths).
template <class T>
int RankDeficiency(const T* W, int Ld, int P, int Q, const double* Lengths) {
  const double tol = std::max(P, Q) * EPS;
  for (int k = 0; k < std::min(P, Q); ++k)
    if (lapack::Magnitude(W[k + Index(k) * Ld]) <= tol * Lengths[k]) return k + 1;
  return 0;
}

// Householder QR (GEQRF; the solution as GELS computes it), then, when the
// error bound of that solution, eps·κ·(1 + κ·||r|| / (||A||·||x||)) (Golub
// and Van Loan, Theorem 5.3.1), exceeds 1e-13, iterative refinement of the
// augmented system [I E; Eᴴ 0]·[r; x] = [b; 0] with residuals in twice the
// working precision (Björck 1967, "Iterative refinement of linear least
// squares solutions I"), which converges to the exact solution's rounding
// when eps·κ < 1. Returns INFO; > 0 (the column, from 1) when E is
// numerically rank deficient (RankDeficiency) and nothing was solved.
template <class T>
int RefinedQr(TLeastSquares<T>& e, T* x, int ldb, int nrhs) {
  const bool cplx = lapack::kComplex<T>;
  const char ct = cplx ? 'C' : 'T';
  const int p = e.P, q = e.Q;
  T* w = e.W;
  T query{};
  int info = lapack::Geqrf<T>(p, q, w, p, e.Tau.data(), &query, -1);
  if (info != 0) return info;
  const int lwork = std::max(lapack::QueriedSize(query), 3 * q);
  TScratch<T> work(lwork);
  info = lapack::Geqrf<T>(p, q, w, p, e.Tau.data(), work.data(), lwork);
  if (info != 0) return info;
  // |R(:, j)|, for ||R||_F in the error bound below.
  TScratch<double> rLengths(q);
  {
    TScratch<double> lengths(q);
    FactorLengths(e, w, p, q, false, lengths.data(), rLengths.data());
    if ((info = RankDeficiency(w, p, p, q, lengths.data())) != 0) return info;
  }
  // Q is applied to one column at a time: with a workspace of one element
  // ORMQR takes its unblocked path, which reads each reflector once; the
  // blocked one first forms a triangular factor per block of reflectors,
  // which for a single column costs more than the application itself.
  const int oneColumn = 1;

  TScratch<T> buf(4 * Index(p) + 3 * Index(q));
  T* b = buf.data();
  T* r = b + p;
  T* f = r + p;
  T* t = f + p;
  T* xs = t + p;
  T* h = xs + q;
  T* dx = h + q;
  double rcond = -1.0;  // of R, estimated once when needed
  for (int c = 0; c < nrhs; ++c) {
    T* xc = x + Index(c) * ldb;
    std::copy_n(xc, p, b);
    std::fill_n(r, p, T{});
    std::fill_n(xs, q, T{});
    double previous = INF;
    // The first pass, with x = 0 and r = 0, is the plain QR solution.
    for (int it = 0; it < 10; ++it) {
      if (it == 0) {
        std::copy_n(b, p, f);
        std::fill_n(h, q, T{});
      } else {
        e.Residual(xs, b, r, f);
        e.AdjointResidual(r, h);  // g = -Eᴴ·r; h := R⁻ᴴ·g
        if ((info = lapack::Trtrs<T>('U', ct, 'N', q, 1, w, p, h, q)) != 0) return info;
      }
      // d = Qᴴ·f; R·dx = d1 - h; dr = Q·[h; d2]
      if ((info = lapack::Ormqr<T>('L', ct, p, 1, q, w, p, e.Tau.data(), f, p, work.data(),
                                   oneColumn)) != 0)
        return info;
      for (int k = 0; k < q; ++k) {
        if constexpr (cplx) {
          dx[k] = {f[k].re - h[k].re, f[k].im - h[k].im};
        } else {
          dx[k] = f[k] - h[k];
        }
      }
      if ((info = lapack::Trtrs<T>('U', 'N', 'N', q, 1, w, p, dx, q)) != 0) return info;
      const double step = MaxMagnitude(dx, q);
      // A correction that does not shrink means eps·κ is too large for
      // refinement to help: keep the iterate before it.
      if (it > 0 && !(step <= 0.5 * previous)) break;
      for (int k = 0; k < q; ++k) {
        if constexpr (cplx) {
          xs[k] = {xs[k].re + dx[k].re, xs[k].im + dx[k].im};
        } else {
          xs[k] += dx[k];
        }
      }
      if (it == 0) {
        // ||r|| = ||d2||: Q is unitary.
        const double rnorm = Norm2(f + q, p - q), xnorm = Norm2(xs, q);
        if (!(xnorm > 0.0)) break;
        if (rcond < 0.0) {
          TScratch<double> rw(q);
          TScratch<int> iw(q);
          if (lapack::Trcon<T>('1', 'U', 'N', q, w, p, rcond, work.data(), rw.data(), iw.data()) !=
              0)
            rcond = 0.0;
        }
        double rnormR = 0.0;  // ||R||_F = ||E||_F
        for (int j = 0; j < q; ++j) rnormR = std::hypot(rnormR, rLengths.data()[j]);
        const double kappa = rcond > 0.0 ? 1.0 / rcond : INF;
        const double bound = EPS * kappa * (1.0 + kappa * rnorm / (rnormR * xnorm));
        if (!(bound > 1e-13)) break;
      } else if (step <= EPS * MaxMagnitude(xs, q)) {
        break;
      }
      std::copy_n(h, q, t);
      std::copy_n(f + q, p - q, t + q);
      if ((info = lapack::Ormqr<T>('L', 'N', p, 1, q, w, p, e.Tau.data(), t, p, work.data(),
                                   oneColumn)) != 0)
        return info;
      for (int k = 0; k < p; ++k) {
        if constexpr (cplx) {
          r[k] = {r[k].re + t[k].re, r[k].im + t[k].im};
        } else {
          r[k] += t[k];
        }
      }
      previous = step;
    }
    std::copy_n(xs, q, xc);
  }
  return 0;
}

// The least-squares solve on e.W, which holds the matrix to factor (tall ?
// E : Eᴴ, column-major): x (nrhs columns of max(P, Q) elements) and R as
// LQRSolve gives them; returns INFO.
//
// LAPACK factors a tall matrix: E itself, or for a wide E its Eᴴ, whose QR
// factorization Eᴴ = Q·R is E's LQ factorization E = Rᴴ·Qᴴ (GELS with
// TRANS 'T' / 'C' gives the minimum-norm solution from it). Householder QR
// of tall column-major storage is the fast orientation: an LQ factorization
// of wide column-major storage reads its reflectors across the leading
// dimension (measured twice as slow as the transposing copy it would save).
template <class T>
int SolveOn(TLeastSquares<T>& e, T* x, int nrhs, TQrm* R, bool conjugate) {
  const bool cplx = lapack::kComplex<T>;
  const char ct = cplx ? 'C' : 'T';
  const int p = e.P, q = e.Q;
  const int ldb = std::max(p, q);
  const bool tall = p >= q;
  const int ld = tall ? p : q;  // of e.W
  e.Tau.Reset(std::min(p, q));
  if (conjugate) ConjugateColumns(x, ldb, ldb, nrhs);
  int info;
  if (tall) {
    info = RefinedQr(e, x, ldb, nrhs);
  } else {
    T query{};
    info = lapack::Gels<T>(ct, q, p, nrhs, e.W, q, x, ldb, &query, -1);
    if (info == 0) {
      TScratch<T> work(lapack::QueriedSize(query));
      info = lapack::Gels<T>(ct, q, p, nrhs, e.W, q, x, ldb, work.data(),
                             static_cast<int>(work.size()));
    }
    // GELS leaves Eᴴ = Q·R with R in the upper triangle; R's columns have
    // the lengths of E's rows.
    if (info == 0) {
      TScratch<double> lengths(p);
      FactorLengths(e, e.W, q, p, true, lengths.data());
      info = RankDeficiency(e.W, q, q, p, lengths.data());
    }
  }
  if (conjugate) ConjugateColumns(x, ldb, ldb, nrhs);
  // R: the triangular factor of the factorization used, E = Q·R for a tall
  // E; for a wide E = L·Q the factor Lᴴ of its QR factorization Eᴴ = Qᴴ·Lᴴ.
  if (R) {
    const int mn = std::min(p, q);
    R->Size(mn, mn, cplx);
    T* r = Elements<T>(*R);
    const T* w = e.W;
    for (Index i = 0; i < mn; ++i) {
      std::fill_n(r + i * mn, i, T{});
      for (Index j = i; j < mn; ++j) r[i * mn + j] = w[i + j * ld];
    }
  }
  // INFO > 0: E has not full rank numerically (RankDeficiency, or an exact
  // zero that LAPACK met); no solution is given.
  if (info > 0)
    for (int c = 0; c < nrhs; ++c) std::fill_n(x + Index(c) * ldb, q, NaNOf<T>());
  return info;
}

// The least-squares core of LQRSolve: X holds nrhs columns of max(Rows,
// Cols) elements. Self's row-major storage read column-major is Aᵀ,
// conjugated Aᴴ: that is the matrix to factor, without a transpose, for
// E = Aᴴ tall and for E = A wide.
template <class T>
void LeastSquares(TQrm& Self, T* x, int nrhs, TQrm* R, TQrmOperation Op) {
  const bool cplx = lapack::kComplex<T>;
  const int m = Self.Rows(), n = Self.Cols();
  TLeastSquares<T> e{Elements<T>(Self), nullptr, m, n, Op != opNone, 0, 0, nullptr, {}};
  e.P = e.Transposed ? n : m;
  e.Q = e.Transposed ? m : n;
  const int p = e.P, q = e.Q;
  LapackControlWordScope cw;
  TScratch<T> w(Index(p) * q);
  e.W = w.data();
  if (e.Transposed != (p >= q)) {
    Transposed(lapack::BlasThreads(), e.A, n, e.W, m, m, n);
  } else if constexpr (cplx) {
    kernels::Conj(e.A, e.W, Index(p) * q);
  } else {
    std::copy_n(e.A, Index(p) * q, e.W);
  }
  Self.SetLapackInfo(SolveOn(e, x, nrhs, R, cplx && Op == opTrans));
}

// The first QCols columns of Q = H(1)···H(k) from GEQRF's reflectors (A,
// m x k, leading dimension m), written row-major into X (m x QCols). That
// storage read column-major is X = [I 0]·Qᵀ = [I 0]·H(k)ᵀ···H(1)ᵀ, built
// here by block reflectors applied from the right, the last block first, as
// ORGQR builds Q from the left, so that Q needs no transposing copy. The
// reflectors of a block starting at j0 are zero above j0, so rows and
// columns of X before j0 are still the identity's and the block updates
// X[j0:, j0:] only (Golub and Van Loan, 4th ed., 5.2.3). Complex: Hᵀ is
// conj(Hᴴ), so conj(X) is built with Hᴴ and conjugated at the end.
constexpr int kQBlock = 32;  // ORGQR's block size (ILAENV)

template <class T>
void RowMajorQ(const T* A, int m, int k, const T* tau, int QCols, T* X) {
  constexpr int nb = kQBlock;
  const bool cplx = lapack::kComplex<T>;
  std::fill_n(X, Index(m) * QCols, T{});
  for (Index i = 0; i < QCols; ++i) {
    if constexpr (cplx) {
      X[i + i * QCols] = {1.0, 0.0};
    } else {
      X[i + i * QCols] = 1.0;
    }
  }
  TScratch<T> t(Index(nb) * nb), work(Index(QCols) * nb);
  for (int j0 = (k - 1) / nb * nb; j0 >= 0; j0 -= nb) {
    const int kb = std::min(nb, k - j0);
    const T* v = A + j0 + Index(j0) * m;
    lapack::Larft<T>(m - j0, kb, v, m, tau + j0, t.data(), nb);
    lapack::LarfbRight<T>(cplx ? 'C' : 'T', QCols - j0, m - j0, kb, v, m, t.data(), nb,
                          X + j0 + Index(j0) * QCols, QCols, work.data(), QCols);
  }
  if constexpr (cplx) kernels::Conj(X, X, Index(m) * QCols);
}

}  // namespace

// ---------------------------------------------------------------------------

void TQrm::SVD(TQrm* U, TVec& S, TQrm* V, bool MinSize) {
  if (U == this) ERaise("U = Self");
  if (V == this) ERaise("V = Self");
  if (U && !V) ERaise("V = nil");
  if (U && U == V) ERaise("U = V");
  if (ElementCount() == 0) return;
  LapackControlWordScope cw;
  lapack::TXerblaScope own;
  lapackInfo_ =
      complex_ ? FullSvd<TCplx>(*this, U, S, V, MinSize) : FullSvd<double>(*this, U, S, V, MinSize);
}

bool detail::TallSvdWithoutU(double* A, int Rows, int Cols, TVec& S, TQrm& V) {
  if (Rows <= 0 || Cols <= 0 || !QrFirst<double>(Rows, Cols)) return false;
  const TScan scan = ScanDoubles(A, Index(Rows) * Cols);
  if (scan.NonFinite || !(scan.Max >= SafeSmall() && scan.Max <= 1.0 / SafeSmall())) return false;
  LapackControlWordScope cw;
  lapack::TXerblaScope own;
  if (QrSvdWithoutU(A, Rows, Cols, S, V) != 0) {
    // As FullSvd leaves a failed decomposition.
    S.SetVal(NaN);
    std::fill(V.Doubles().begin(), V.Doubles().end(), NaN);
  }
  return true;
}

void TQrm::SVD(TVec& S) {
  if (ElementCount() == 0) return;
  lapack::TXerblaScope own;
  complex_ ? ValuesSvd<TCplx>(*this, S) : ValuesSvd<double>(*this, S);
}

void TQrm::LQRSolve(std::span<double> X, int NRHS, TQrm* R, TQrmOperation Operation) {
  if (ElementCount() == 0) return;
  if (NRHS < 1) ERaise("NRHS < 1");
  const std::size_t need = std::size_t(std::max(rows_, cols_)) * NRHS * (complex_ ? 2 : 1);
  if (X.size() != need) ERaise("X.Length <> max(Rows, Cols)*NRHS");
  lapack::TXerblaScope own;
  if (complex_) {
    LeastSquares(*this, reinterpret_cast<TCplx*>(X.data()), NRHS, R, Operation);
  } else {
    LeastSquares(*this, X.data(), NRHS, R, Operation);
  }
}

int detail::TallLeastSquares(double* A, int Rows, int Cols, double* X,
                             const std::function<const double*()>& RowMajor, TQrm* R) {
  if (Cols < 1 || Rows < Cols) ERaise("Rows < Cols");
  LapackControlWordScope cw;
  lapack::TXerblaScope own;
  TLeastSquares<double> e{nullptr, &RowMajor, Rows, Cols, false, Rows, Cols, A, {}};
  return SolveOn(e, X, 1, R, false);
}

void detail::ColumnMajor(const double* Src, int Rows, int Cols, double* Dst, std::ptrdiff_t Ld) {
  Transposed(lapack::BlasThreads(), Src, Cols, Dst, Ld, Rows, Cols);
}

void TQrm::LQRSolve(const TVec& B, TVec& X, TQrm* R, TQrmOperation Operation) {
  if (ElementCount() == 0) return;
  if (Operation == opNone) {
    if (B.Length() != rows_) ERaise("fRows <> B.Length");
  } else if (B.Length() != cols_) {
    ERaise("fCols <> B.Length");
  }
  // Before X is touched, so that a refused call leaves X as it was.
  if (complex_ != B.Complex()) ERaise("fComplex <> B.Complex");
  const int len = std::max(rows_, cols_);
  if (&X == &B) {
    X.Resize(len, true);
  } else {
    X.Resize(B, len, true);
  }
  LQRSolve(X.Doubles(), 1, R, Operation);
  X.Resize(Operation == opNone ? cols_ : rows_, false);
}

void TQrm::LQR(TQrm* Q, TQrm* L, TQrm* R, bool Economy) {
  if (Q == this || L == this || R == this) ERaise("Q, L or R = Self");
  if ((Q && (Q == L || Q == R)) || (L && L == R)) ERaise("Q, L and R must differ");
  if (ElementCount() == 0) return;
  const int m = rows_, n = cols_, k = std::min(m, n);
  const int qCols = Economy ? k : m;
  // Q over more than one block of reflectors is built row-major in place
  // (RowMajorQ); for fewer ORGQR (unblocked there) and a transposing copy
  // measured faster (10^5 x 10: 3.6 against 4.3 ms; 10^4 x 50: 6.6 against
  // 5.9 ms the other way round, one thread). The block products of a few
  // rows of Qᵀ leave OpenBLAS's threads little to share, where ORGQR's
  // unblocked steps (below 128 reflectors) split the long columns: with
  // threads RowMajorQ only where ORGQR would block as well (10^4 x 50, 8
  // threads: +62 % against +17 % over the direct call).
  const int threads = lapack::BlasThreads();
  const bool inPlace = k > kQBlock && (k >= 128 || threads == 1);
  lapack::TXerblaScope own;
  auto run = [&]<class T>(T*) {
    // Column-major copy, for ORGQR wide enough for the full Q.
    const Index width = inPlace ? n : std::max(n, qCols);
    TScratch<T> a(Index(m) * width);
    Transposed(threads, Elements<T>(*this), n, a.data(), m, m, n);
    TScratch<T> tau(std::max(k, 1));
    T query{};
    int info = lapack::Geqrf<T>(m, n, a.data(), m, tau.data(), &query, -1);
    if (info == 0) {
      TScratch<T> work(lapack::QueriedSize(query));
      info = lapack::Geqrf<T>(m, n, a.data(), m, tau.data(), work.data(),
                              static_cast<int>(work.size()));
    }
    if (info == 0 && (R || L)) {
      TQrm& dst = R ? *R : *L;
      const int rRows = Economy ? k : m;
      dst.Size(rRows, n, complex_);
      T* r = Elements<T>(dst);
      for (Index i = 0; i < rRows; ++i)
        for (Index j = 0; j < n; ++j) r[i * n + j] = i <= j ? a.data()[i + j * m] : T{};
      if (L) R ? L->Adjung(*R) : L->Adjung();
    }
    if (info == 0 && Q && inPlace) {
      Q->Size(m, qCols, complex_);
      RowMajorQ(a.data(), m, k, tau.data(), qCols, Elements<T>(*Q));
    } else if (info == 0 && Q) {
      info = lapack::Orgqr<T>(m, qCols, k, a.data(), m, tau.data(), &query, -1);
      if (info == 0) {
        TScratch<T> work(lapack::QueriedSize(query));
        info = lapack::Orgqr<T>(m, qCols, k, a.data(), m, tau.data(), work.data(),
                                static_cast<int>(work.size()));
      }
      Q->Size(m, qCols, complex_);
      // a read row-major is Qᵀ (qCols x m, leading dimension m).
      Transposed(threads, a.data(), m, Elements<T>(*Q), qCols, qCols, m);
    }
    lapackInfo_ = info;
  };
  complex_ ? run(static_cast<TCplx*>(nullptr)) : run(static_cast<double*>(nullptr));
}

// LU with partial pivoting (Golub and Van Loan, Algorithm 3.4.1) in Self's
// rows. The product of the pivots is kept as a mantissa in [0.5, 1) and a
// binary exponent, so that it neither overflows nor underflows before the
// determinant itself would.
double TQrm::Det() {
  if (!quadratic_) ERaise("Quadratic = False");
  if (complex_) ERaise("Complex = True");
  const Index n = rows_;
  if (n == 0 || rows_ != cols_) return n == 0 ? 1.0 : NaN;
  double* a = Values().data();
  double mant = 1.0;
  long exp2 = 0;
  for (Index i = 0; i < n; ++i) {
    // A NaN pivot candidate wins, so that NaN reaches the result.
    Index p = i;
    double best = std::fabs(a[i * n + i]);
    for (Index j = i + 1; j < n && !std::isnan(best); ++j) {
      const double v = std::fabs(a[j * n + i]);
      if (v > best || std::isnan(v)) {
        best = v;
        p = j;
      }
    }
    if (best == 0.0) return 0.0;
    if (p != i) {
      std::swap_ranges(a + i * n + i, a + i * n + n, a + p * n + i);
      mant = -mant;
    }
    const double* pivotRow = a + i * n;
    const double pivot = pivotRow[i];
    for (Index j = i + 1; j < n; ++j) {
      double* row = a + j * n;
      const double l = row[i] / pivot;
      if (l == 0.0) continue;
      for (Index c = i + 1; c < n; ++c) row[c] -= l * pivotRow[c];
    }
    int e = 0;
    mant = std::frexp(mant * pivot, &e);
    exp2 += e;
  }
  const long lim = 1100;
  return std::ldexp(mant, static_cast<int>(std::clamp(exp2, -lim, lim)));
}

}  // namespace orb
