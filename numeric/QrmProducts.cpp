// Matrix products on CBLAS with CblasRowMajor: the matrix class's storage goes
// to BLAS as it is, and TriangleForm names the triangle BLAS reads.
#include <cblas.h>

#include <algorithm>
#include <optional>
#include <string>

#include "numeric/Orbanum.h"
#include "numeric/kernels/ElementKernels.h"
#include "numeric/lapack/Lapack.h"

namespace orb {

namespace {

// ---- BLAS, D and Z side by side; every call is followed by the xerbla check
// of its own reports (shapes are checked before, so a report means a fault of
// this layer) ----

CBLAS_TRANSPOSE BlasTrans(TQrmOperation Op, bool Complex) {
  if (Op == opNone) return CblasNoTrans;
  return Op == opHerm && Complex ? CblasConjTrans : CblasTrans;
}
CBLAS_UPLO BlasUplo(const TQrm& Q) { return Q.TriangleForm() == tfUpper ? CblasUpper : CblasLower; }
CBLAS_DIAG BlasDiag(const TQrm& Q) { return Q.TriangleUnit() ? CblasUnit : CblasNonUnit; }
int Ld(int Cols) { return std::max(1, Cols); }

const double* D(const TQrm& Q) { return Q.Doubles().data(); }
double* D(TQrm& Q) { return Q.Doubles().data(); }

void Gemm(bool cplx, CBLAS_TRANSPOSE ta, CBLAS_TRANSPOSE tb, int m, int n, int k, TCplx alpha,
          const TQrm& A, const TQrm& B, TCplx beta, TQrm& C) {
  lapack::TXerblaScope own;
  if (cplx) {
    cblas_zgemm(CblasRowMajor, ta, tb, m, n, k, &alpha, D(A), Ld(A.Cols()), D(B), Ld(B.Cols()),
                &beta, D(C), Ld(n));
  } else {
    cblas_dgemm(CblasRowMajor, ta, tb, m, n, k, alpha.re, D(A), Ld(A.Cols()), D(B), Ld(B.Cols()),
                beta.re, D(C), Ld(n));
  }
  lapack::CheckXerbla();
}

// C := alpha·S·G + beta·C (side Left) or alpha·G·S + beta·C (Right), S read
// from its named triangle as symmetric (herm: Hermitian).
void Symm(bool cplx, bool herm, CBLAS_SIDE side, const TQrm& S, const TQrm& G, TCplx alpha,
          TCplx beta, TQrm& C) {
  const int m = C.Rows(), n = C.Cols();
  lapack::TXerblaScope own;
  if (!cplx) {
    cblas_dsymm(CblasRowMajor, side, BlasUplo(S), m, n, alpha.re, D(S), Ld(S.Cols()), D(G),
                Ld(G.Cols()), beta.re, D(C), Ld(n));
  } else if (herm) {
    cblas_zhemm(CblasRowMajor, side, BlasUplo(S), m, n, &alpha, D(S), Ld(S.Cols()), D(G),
                Ld(G.Cols()), &beta, D(C), Ld(n));
  } else {
    cblas_zsymm(CblasRowMajor, side, BlasUplo(S), m, n, &alpha, D(S), Ld(S.Cols()), D(G),
                Ld(G.Cols()), &beta, D(C), Ld(n));
  }
  lapack::CheckXerbla();
}

// B := alpha·op(T)·B (Left) or alpha·B·op(T) (Right) in place.
void Trmm(bool cplx, CBLAS_SIDE side, CBLAS_TRANSPOSE ta, const TQrm& T, TCplx alpha, TQrm& B) {
  const int m = B.Rows(), n = B.Cols();
  lapack::TXerblaScope own;
  if (cplx) {
    cblas_ztrmm(CblasRowMajor, side, BlasUplo(T), ta, BlasDiag(T), m, n, &alpha, D(T), Ld(T.Cols()),
                D(B), Ld(n));
  } else {
    cblas_dtrmm(CblasRowMajor, side, BlasUplo(T), ta, BlasDiag(T), m, n, alpha.re, D(T),
                Ld(T.Cols()), D(B), Ld(n));
  }
  lapack::CheckXerbla();
}

// ---- kinds and operands ----

// 1: read as symmetric (SYMM), 2: as Hermitian (HEMM), 0: neither. A real
// Hermitian matrix is symmetric; a complex symmetric one takes ZSYMM.
int SymmetryOf(TQrmType Kind, bool Complex) {
  const bool sym = Kind == mtSymPosDef || Kind == mtSymmetric;
  const bool herm = Kind == mtHermPosDef || Kind == mtHermitian;
  if (!Complex) return sym || herm ? 1 : 0;
  return sym ? 1 : herm ? 2 : 0;
}

// Dst := op(Q).
void AssignApplied(TQrm& Dst, const TQrm& Q, TQrmOperation Op) {
  if (Op == opNone) {
    Dst.Copy(Q);
  } else if (Op == opHerm && Q.Complex()) {
    Dst.Adjung(Q);
  } else {
    Dst.Transp(Q);
  }
}

// op(Q) as a matrix: Q itself, or its (conjugate) transpose in Tmp.
const TQrm& Applied(const TQrm& Q, TQrmOperation Op, TQrm& Tmp) {
  if (Op == opNone) return Q;
  AssignApplied(Tmp, Q, Op);
  return Tmp;
}

// op(S) of a symmetric (Hermitian) S is S or its element-wise conjugate,
// which keeps the named triangle where it is: Sᵀ = S (Hermitian: Sᴴ = S),
// and the other operation conjugates.
const TQrm& SymmetricApplied(const TQrm& S, int Symmetry, TQrmOperation Op, TQrm& Tmp) {
  const bool conj =
      S.Complex() && ((Symmetry == 1 && Op == opHerm) || (Symmetry == 2 && Op == opTrans));
  if (!conj) return S;
  Tmp.Copy(S);
  Tmp.SetTriangleForm(S.TriangleForm());
  kernels::Conj(Tmp.CValues().data(), Tmp.CValues().data(), Tmp.ElementCount());
  return Tmp;
}

void CheckSquare(const TQrm& Q, const char* Which, int Symmetry, bool Triangle) {
  if (Q.Rows() == Q.Cols()) return;
  const char* kind = Triangle ? "Triangle" : Symmetry == 2 ? "Hermitian" : "Symmetric";
  ERaise(std::string(Which) + "." + kind + " and not " + Which + ".Quadratic");
}

}  // namespace

TQrm& TQrm::Mul(const TQrm& Qrm1, const TQrm& Qrm2, TQrmOperation Operation1,
                TQrmOperation Operation2) {
  return Mul(Qrm1, Qrm2, mtGeneral, mtGeneral, Operation1, Operation2);
}

TQrm& TQrm::Mul(const TQrm& Qrm1, const TQrm& Qrm2, TQrmType Qrm1Type, TQrmType Qrm2Type,
                TQrmOperation Operation1, TQrmOperation Operation2) {
  // Both guard memory (BLAS would read a real operand as complex pairs, or
  // read an operand that Size has just reallocated), so both are always made.
  if (Qrm1.Complex() != Qrm2.Complex()) ERaise("Qrm1.Complex <> Qrm2.Complex");
  if (this == &Qrm1 || this == &Qrm2) ERaise("(Self = Qrm1) or (Self = Qrm2)");
  const bool cplx = Qrm1.Complex();
  if (Qrm1.ElementCount() == 0 || Qrm2.ElementCount() == 0) return Size(0, 0, cplx);
  const TCplx alpha = alpha_, beta = beta_;
  // The detected kind's triangle is written to the operand, as DetectType
  // does; no operand object of the system is ever defined const.
  if (Qrm1.AutoQrmType()) Qrm1Type = const_cast<TQrm&>(Qrm1).DetectType(false);
  if (Qrm2.AutoQrmType()) Qrm2Type = const_cast<TQrm&>(Qrm2).DetectType(false);

  const int sym1 = SymmetryOf(Qrm1Type, cplx), sym2 = SymmetryOf(Qrm2Type, cplx);
  if (sym1 != 0 || sym2 != 0) {
    auto [t1, t2] = TakeQrms<2>();
    if (sym1 != 0) {
      CheckSquare(Qrm1, "Qrm1", sym1, false);
      const TQrm& S = SymmetricApplied(Qrm1, sym1, Operation1, *t1);
      const TQrm& G = Applied(Qrm2, Operation2, *t2);
      if (G.Rows() != S.Cols()) ERaise("Qrm1.Cols <> Qrm2.Rows");
      Size(S.Rows(), G.Cols(), cplx);
      Symm(cplx, sym1 == 2, CblasLeft, S, G, alpha, beta, *this);
    } else {
      CheckSquare(Qrm2, "Qrm2", sym2, false);
      const TQrm& S = SymmetricApplied(Qrm2, sym2, Operation2, *t2);
      const TQrm& G = Applied(Qrm1, Operation1, *t1);
      if (S.Rows() != G.Cols()) ERaise("Qrm1.Cols <> Qrm2.Rows");
      Size(G.Rows(), S.Cols(), cplx);
      Symm(cplx, sym2 == 2, CblasRight, S, G, alpha, beta, *this);
    }
    return *this;
  }

  if (Qrm1Type == mtTriangle || Qrm2Type == mtTriangle) {
    // TRMM works in place: Self receives the other operand with its
    // operation applied, then the triangular factor.
    if (Qrm1Type == mtTriangle) {
      CheckSquare(Qrm1, "Qrm1", 0, true);
      const int rows2 = Operation2 == opNone ? Qrm2.Rows() : Qrm2.Cols();
      if (rows2 != Qrm1.Cols())
        ERaise(Operation1 == opNone || !cplx ? "Qrm1.Cols <> Qrm2.Rows" : "Qrm1.Rows <> Qrm2.Rows");
      AssignApplied(*this, Qrm2, Operation2);
      Trmm(cplx, CblasLeft, BlasTrans(Operation1, cplx), Qrm1, alpha, *this);
    } else {
      CheckSquare(Qrm2, "Qrm2", 0, true);
      const int cols1 = Operation1 == opNone ? Qrm1.Cols() : Qrm1.Rows();
      if (cols1 != Qrm2.Rows())
        ERaise(Operation2 == opNone ? "Qrm1.Cols <> Qrm2.Rows" : "Qrm1.Cols <> Qrm2.Cols");
      AssignApplied(*this, Qrm1, Operation1);
      Trmm(cplx, CblasRight, BlasTrans(Operation2, cplx), Qrm2, alpha, *this);
    }
    return *this;
  }

  // General: the inner dimensions of op1(Qrm1) and op2(Qrm2) must agree.
  const bool t1 = Operation1 != opNone, t2 = Operation2 != opNone;
  const int m = t1 ? Qrm1.Cols() : Qrm1.Rows(), k = t1 ? Qrm1.Rows() : Qrm1.Cols();
  const int n = t2 ? Qrm2.Rows() : Qrm2.Cols(), k2 = t2 ? Qrm2.Cols() : Qrm2.Rows();
  if (k2 != k) {
    if (!t2) ERaise(t1 ? "Qrm1.Rows <> Qrm2.Rows" : "Qrm1.Cols <> Qrm2.Rows");
    ERaise(t1 ? "Qrm1.Rows <> Qrm2.Cols" : "Qrm1.Cols <> Qrm2.Cols");
  }
  Size(m, n, cplx);
  Gemm(cplx, BlasTrans(Operation1, cplx), BlasTrans(Operation2, cplx), m, n, k, alpha, Qrm1, Qrm2,
       beta, *this);
  alpha_ = C_ONE;
  beta_ = C_ZERO;
  return *this;
}

TQrm& TQrm::TensorProd(const TVec& Vec1, const TVec& Vec2, bool AddTo, bool ConjVec2) {
  const int m = Vec1.Length(), n = Vec2.Length();
  if (!AddTo) {
    Size(m, n, Vec1.Complex() || Vec2.Complex());
    if (ElementCount() == 0) return *this;
    // A real element counts as (x, 0) here: x·(i) is i·x.
    auto at = [](const TVec& v, int i) -> TCplx {
      return v.Complex() ? v.CValues()[std::size_t(i)] : TCplx{v.Values()[std::size_t(i)], 0.0};
    };
    if (!complex_) {
      const double* x = Vec1.Values().data();
      const double* y = Vec2.Values().data();
      for (int i = 0; i < m; ++i) {
        double* row = Row(i).data();
        for (int j = 0; j < n; ++j) row[j] = x[i] * y[j];
      }
    } else {
      for (int i = 0; i < m; ++i) {
        const TCplx a = at(Vec1, i);
        TCplx* row = CRow(i).data();
        for (int j = 0; j < n; ++j) {
          TCplx b = at(Vec2, j);
          if (ConjVec2) b.im = -b.im;
          row[j] = {a.re * b.re - a.im * b.im, a.re * b.im + a.im * b.re};
        }
      }
    }
  } else {
    // These guard memory: GER reads Rows elements of Vec1 and Cols of Vec2.
    if (Vec1.Complex() != Vec2.Complex()) ERaise("Vec1.Complex <> Vec2.Complex");
    if (m != rows_) ERaise("Vec1.Length <> FRows");
    if (n != cols_) ERaise("Vec1.Length <> FCols");
    if (Vec1.Complex() != complex_) ERaise("Vec1.Complex <> Complex");
    if (ElementCount() > 0) {
      const double* x = Vec1.Doubles().data();
      const double* y = Vec2.Doubles().data();
      lapack::TXerblaScope own;
      if (!complex_) {
        cblas_dger(CblasRowMajor, m, n, alpha_.re, x, 1, y, 1, D(*this), Ld(n));
      } else if (ConjVec2) {
        cblas_zgerc(CblasRowMajor, m, n, &alpha_, x, 1, y, 1, D(*this), Ld(n));
      } else {
        cblas_zgeru(CblasRowMajor, m, n, &alpha_, x, 1, y, 1, D(*this), Ld(n));
      }
      lapack::CheckXerbla();
    }
  }
  alpha_ = C_ONE;
  beta_ = C_ZERO;
  return *this;
}

TVec& TVec::TensorProd(const TQrm& Qrm, const TVec& Vec, TQrmType QrmType) {
  if (Vec.Length() != Qrm.Cols()) ERaise("Length <> Qrm.Cols");
  if (Vec.Complex() != Qrm.Complex()) ERaise("Complex <> Qrm.Complex");
  const bool cplx = Vec.Complex();
  if (Vec.Length() == 0 || Qrm.ElementCount() == 0) return Size(0, cplx);
  if (Qrm.AutoQrmType()) QrmType = const_cast<TQrm&>(Qrm).DetectType(false);
  if (QrmType > mtGeneral || QrmType < mtSymPosDef) ERaise("QrmType not supported");
  const int symmetry = SymmetryOf(QrmType, cplx);
  if (symmetry != 0 || QrmType == mtTriangle) {
    if (Qrm.Rows() != Qrm.Cols())
      ERaise(std::string("Qrm.") +
             (QrmType == mtTriangle ? "Triangle"
              : symmetry == 2       ? "Hermitian"
                                    : "Symmetric") +
             " and not Qrm.Quadratic");
  }
  // BLAS may not read x from the storage it writes y to.
  std::optional<CachedVec> copy;
  if (this == &Vec) copy.emplace();
  const TVec& x = copy ? (*copy)->Copy(Vec) : Vec;
  const TCplx alpha = alpha_, beta = beta_;
  const int m = Qrm.Rows(), n = Qrm.Cols();
  const CBLAS_UPLO uplo = BlasUplo(Qrm);
  Size(m, cplx);
  double* y = Doubles().data();
  const double* a = D(Qrm);
  const double* xv = x.Doubles().data();
  // Beta = 0 means the previous contents are not read, NaN included.
  if (QrmType != mtTriangle && beta.re == 0.0 && beta.im == 0.0) kernels::Zero(y, DoubleCount());
  lapack::TXerblaScope own;
  if (QrmType == mtTriangle) {
    kernels::Copy(xv, y, DoubleCount());
    if (cplx) {
      cblas_ztrmv(CblasRowMajor, uplo, CblasNoTrans, BlasDiag(Qrm), n, a, Ld(n), y, 1);
      if (alpha.re != 1.0 || alpha.im != 0.0) kernels::Mul(alpha, CValues().data(), m);
    } else {
      cblas_dtrmv(CblasRowMajor, uplo, CblasNoTrans, BlasDiag(Qrm), n, a, Ld(n), y, 1);
      if (alpha.re != 1.0) kernels::Mul(alpha.re, y, m);
    }
  } else if (!cplx) {
    if (symmetry != 0) {
      cblas_dsymv(CblasRowMajor, uplo, n, alpha.re, a, Ld(n), xv, 1, beta.re, y, 1);
    } else {
      cblas_dgemv(CblasRowMajor, CblasNoTrans, m, n, alpha.re, a, Ld(n), xv, 1, beta.re, y, 1);
    }
  } else if (symmetry == 2) {
    cblas_zhemv(CblasRowMajor, uplo, n, &alpha, a, Ld(n), xv, 1, &beta, y, 1);
  } else if (symmetry == 1) {
    // No complex symmetric matrix-vector routine in BLAS: x as an n x 1
    // matrix through ZSYMM.
    cblas_zsymm(CblasRowMajor, CblasLeft, uplo, n, 1, &alpha, a, Ld(n), xv, 1, &beta, y, 1);
  } else {
    cblas_zgemv(CblasRowMajor, CblasNoTrans, m, n, &alpha, a, Ld(n), xv, 1, &beta, y, 1);
  }
  lapack::CheckXerbla();
  alpha_ = C_ONE;
  beta_ = C_ZERO;
  return *this;
}

}  // namespace orb
