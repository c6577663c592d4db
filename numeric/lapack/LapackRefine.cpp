// Iterative refinement and error bounds of a general LU solve: LAPACK's
// GERFS algorithm (dgerfs.f, zgerfs.f) step for step, with the one pass that
// GERFS runs element by element - the bound |op(A)|·|x| + |b| - in vector
// lanes. For op(A) = Aᵀ GERFS sums each column of A in one sequential chain
// of additions; here the column runs on independent lanes, so the
// transposed problem (row-major storage read column-major) is as fast as the
// plain one.
#include <algorithm>
#include <cfloat>
#include <cmath>

#include "numeric/kernels/KernelClones.h"
#include "numeric/lapack/FortranInternal.h"
#include "numeric/lapack/Lapack.h"

namespace orb::lapack {

namespace {

// GERFS's CABS1: |re| + |im| for complex elements.
inline double Abs1(double x) { return std::fabs(x); }
inline double Abs1(TCplx z) { return std::fabs(z.re) + std::fabs(z.im); }

// A real weight times an element (Fortran's real·complex: both parts scaled).
inline double Scaled(double w, double x) { return w * x; }
inline TCplx Scaled(double w, TCplx z) { return TCplx{w * z.re, w * z.im}; }

// w_i += sum_k |a(i, k)|·ax_k for the n x n column-major a: whole columns,
// in GERFS's order (no reduction, so the lanes change no bit).
template <class T>
[[gnu::always_inline]] inline void AddAbsColumnsT(const T* a, Index lda, Index n, const double* ax,
                                                  double* w) {
  for (Index k = 0; k < n; ++k) {
    const T* col = a + k * lda;
    const double xk = ax[k];
    for (Index i = 0; i < n; ++i) w[i] += Abs1(col[i]) * xk;
  }
}
ORB_KERNEL void AddAbsColumns(const double* a, Index lda, Index n, const double* ax, double* w) {
  AddAbsColumnsT(a, lda, n, ax, w);
}
ORB_KERNEL void AddAbsColumns(const TCplx* a, Index lda, Index n, const double* ax, double* w) {
  AddAbsColumnsT(a, lda, n, ax, w);
}

// w_k += sum_i |a(i, k)|·ax_i for the n x n column-major a: each column's
// sum on eight independent lanes, merged pairwise at the end.
template <class T>
[[gnu::always_inline]] inline void AddAbsDotsT(const T* a, Index lda, Index n, const double* ax,
                                               double* w) {
  constexpr Index kLanes = 8;
  for (Index k = 0; k < n; ++k) {
    const T* col = a + k * lda;
    double s[kLanes] = {};
    Index i = 0;
    for (; i + kLanes <= n; i += kLanes)
      for (Index l = 0; l < kLanes; ++l) s[l] += Abs1(col[i + l]) * ax[i + l];
    for (Index l = 0; i < n; ++i, ++l) s[l] += Abs1(col[i]) * ax[i];
    for (Index h = kLanes / 2; h > 0; h /= 2)
      for (Index l = 0; l < h; ++l) s[l] += s[l + h];
    w[k] += s[0];
  }
}
ORB_KERNEL void AddAbsDots(const double* a, Index lda, Index n, const double* ax, double* w) {
  AddAbsDotsT(a, lda, n, ax, w);
}
ORB_KERNEL void AddAbsDots(const TCplx* a, Index lda, Index n, const double* ax, double* w) {
  AddAbsDotsT(a, lda, n, ax, w);
}

// r := b - op(a)·x (GEMV, which OpenBLAS runs on its threads).
void Residual(char trans, int n, const double* a, int lda, const double* x, const double* b,
              double* r) {
  cblas_dcopy(n, b, 1, r, 1);
  cblas_dgemv(CblasColMajor, trans == 'N' ? CblasNoTrans : CblasTrans, n, n, -1.0, a, lda, x, 1,
              1.0, r, 1);
}
void Residual(char trans, int n, const TCplx* a, int lda, const TCplx* x, const TCplx* b,
              TCplx* r) {
  const std::complex<double> one(1.0, 0.0), minusOne(-1.0, 0.0);
  cblas_zcopy(n, Z(b), 1, Z(r), 1);
  const CBLAS_TRANSPOSE t = trans == 'N'   ? CblasNoTrans
                            : trans == 'T' ? CblasTrans
                                           : CblasConjTrans;
  cblas_zgemv(CblasColMajor, t, n, n, &minusOne, Z(a), lda, Z(x), 1, &one, Z(r), 1);
}

// x += d (AXPY with alpha 1, as GERFS updates; a complex AXPY multiplies, so
// an infinite correction turns a part NaN there as in GERFS).
void Update(int n, const double* d, double* x) { cblas_daxpy(n, 1.0, d, 1, x, 1); }
void Update(int n, const TCplx* d, TCplx* x) {
  const std::complex<double> one(1.0, 0.0);
  cblas_zaxpy(n, &one, Z(d), 1, Z(x), 1);
}

int Solve(char trans, int n, const double* af, int ldaf, const int* ipiv, double* b) {
  int info = 0, one = 1;
  LAPACK_dgetrs(&trans, &n, &one, af, &ldaf, ipiv, b, &n, &info);
  return info;
}
int Solve(char trans, int n, const TCplx* af, int ldaf, const int* ipiv, TCplx* b) {
  int info = 0, one = 1;
  LAPACK_zgetrs(&trans, &n, &one, Z(af), &ldaf, ipiv, Z(b), &n, &info);
  return info;
}

void Lacn2(int n, double* v, double* x, int* isgn, double& est, int& kase, int* isave) {
  LAPACK_dlacn2(&n, v, x, isgn, &est, &kase, isave);
}
void Lacn2(int n, TCplx* v, TCplx* x, int*, double& est, int& kase, int* isave) {
  LAPACK_zlacn2(&n, Z(v), Z(x), &est, &kase, isave);
}

}  // namespace

template <class T>
int RefineGeneral(char trans, int n, int nrhs, const T* a, int lda, const T* af, int ldaf,
                  const int* ipiv, const T* b, int ldb, T* x, int ldx, double* ferr, double* berr,
                  T* work, double* rwork, int* iwork) {
  constexpr int kItMax = 5;
  const bool notran = trans == 'N';
  // The solves of the norm estimate: op(A) and its adjoint (as zgerfs.f:
  // for op(A) = Aᵀ it estimates with Aᴴ, whose inverse has the same
  // magnitudes).
  char transN = trans, transT = notran ? 'T' : 'N';
  if constexpr (kComplex<T>) {
    transN = notran ? 'N' : 'C';
    transT = notran ? 'C' : 'N';
  }
  if (n <= 0 || nrhs <= 0) {
    for (int j = 0; j < nrhs; ++j) ferr[j] = berr[j] = 0.0;
    return 0;
  }
  const Index nn = n;
  const double nz = n + 1;
  const double eps = DBL_EPSILON / 2;  // DLAMCH('E'): rounding to nearest
  const double safe1 = nz * DBL_MIN;   // DLAMCH('S')
  const double safe2 = safe1 / eps;
  T* const r = work;              // residual, then LACN2's vector
  T* const v = work + nn;         // LACN2's V
  double* const w = rwork;        // |op(A)|·|x| + |b|, then the weights
  double* const ax = rwork + nn;  // |x|
  int isave[3] = {0, 0, 0};
  int info = 0;
  for (int j = 0; j < nrhs; ++j) {
    const T* bj = b + Index(j) * ldb;
    T* xj = x + Index(j) * ldx;
    int count = 1;
    double lstres = 3.0;
    for (;;) {
      Residual(trans, n, a, lda, xj, bj, r);
      for (Index i = 0; i < nn; ++i) {
        w[i] = Abs1(bj[i]);
        ax[i] = Abs1(xj[i]);
      }
      if (notran) {
        AddAbsColumns(a, lda, nn, ax, w);
      } else {
        AddAbsDots(a, lda, nn, ax, w);
      }
      double s = 0.0;
      for (Index i = 0; i < nn; ++i) {
        if (w[i] > safe2) {
          s = MaxNaN(s, Abs1(r[i]) / w[i]);
        } else {
          s = MaxNaN(s, (Abs1(r[i]) + safe1) / (w[i] + safe1));
        }
      }
      berr[j] = s;
      // Continue while the backward error is above eps, halved at least in
      // the last step, and at most kItMax corrections.
      if (!(s > eps && 2.0 * s <= lstres && count <= kItMax)) break;
      if ((info = Solve(trans, n, af, ldaf, ipiv, r)) != 0) return info;
      Update(n, r, xj);
      lstres = s;
      ++count;
    }
    // FERR: the infinity norm of inv(op(A))·diag(W) by LACN2, with
    // W = |r| + nz·eps·(|op(A)|·|x| + |b|), normalised by max |x|.
    for (Index i = 0; i < nn; ++i) {
      if (w[i] > safe2) {
        w[i] = Abs1(r[i]) + nz * eps * w[i];
      } else {
        w[i] = Abs1(r[i]) + nz * eps * w[i] + safe1;
      }
    }
    int kase = 0;
    for (;;) {
      Lacn2(n, v, r, iwork, ferr[j], kase, isave);
      if (kase == 0) break;
      if (kase == 1) {
        if ((info = Solve(transT, n, af, ldaf, ipiv, r)) != 0) return info;
        for (Index i = 0; i < nn; ++i) r[i] = Scaled(w[i], r[i]);
      } else {
        for (Index i = 0; i < nn; ++i) r[i] = Scaled(w[i], r[i]);
        if ((info = Solve(transN, n, af, ldaf, ipiv, r)) != 0) return info;
      }
    }
    lstres = 0.0;
    for (Index i = 0; i < nn; ++i) lstres = MaxNaN(lstres, Abs1(xj[i]));
    if (lstres != 0.0) ferr[j] /= lstres;
  }
  return 0;
}

template <class T>
int Gerfs(char trans, int n, int nrhs, const T* a, int lda, const T* af, int ldaf, const int* ipiv,
          const T* b, int ldb, T* x, int ldx, double* ferr, double* berr) {
  const Index m = std::max(n, 1);
  TScratch<T> work(3 * m);
  TScratch<double> rwork(m);
  TScratch<int> iwork(m);
  int info = 0;
  if constexpr (kComplex<T>) {
    LAPACK_zgerfs(&trans, &n, &nrhs, Z(a), &lda, Z(af), &ldaf, ipiv, Z(b), &ldb, Z(x), &ldx, ferr,
                  berr, Z(work.data()), rwork.data(), &info);
  } else {
    LAPACK_dgerfs(&trans, &n, &nrhs, a, &lda, af, &ldaf, ipiv, b, &ldb, x, &ldx, ferr, berr,
                  work.data(), iwork.data(), &info);
  }
  return info;
}

template int RefineGeneral<double>(char, int, int, const double*, int, const double*, int,
                                   const int*, const double*, int, double*, int, double*, double*,
                                   double*, double*, int*);
template int RefineGeneral<TCplx>(char, int, int, const TCplx*, int, const TCplx*, int, const int*,
                                  const TCplx*, int, TCplx*, int, double*, double*, TCplx*, double*,
                                  int*);
template int Gerfs<double>(char, int, int, const double*, int, const double*, int, const int*,
                           const double*, int, double*, int, double*, double*);
template int Gerfs<TCplx>(char, int, int, const TCplx*, int, const TCplx*, int, const int*,
                          const TCplx*, int, TCplx*, int, double*, double*);

}  // namespace orb::lapack
