// The multiple linear model, unweighted and weighted, and ridge regression.
#include <cmath>
#include <string>

#include "numeric/kernels/ElementKernels.h"
#include "statistics/Descriptive.h"
#include "statistics/LinRegress.h"
#include "statistics/RegModels.h"
#include "statistics/RegressInternal.h"
#include "statistics/StatError.h"

namespace orb {

namespace {

// X := [1 | A] (Constant) or A, row i scaled by Scale[i] when given.
void Design(const TQrm& A, bool Constant, const double* Scale, TQrm& X) {
  const int n = A.Rows(), m = A.Cols(), c = Constant ? 1 : 0;
  X.Size(n, m + c, false);
  if (X.ElementCount() == 0) return;
  const double* a = A.Values().data();
  double* x = X.Values().data();
  const std::size_t lx = std::size_t(m + c), la = std::size_t(m);
  for (int i = 0; i < n; ++i, a += la, x += lx) {
    const double s = Scale ? Scale[i] : 1.0;
    if (Constant) x[0] = s;
    if (Scale) {
      for (int j = 0; j < m; ++j) x[j + c] = s * a[j];
    } else {
      kernels::Copy(a, x + c, m);
    }
  }
}

// V := (X'X)⁻¹. From the triangular factor R of X = Q·R as R⁻¹·R⁻ᵀ when X is
// tall and R is regular; otherwise X'X inverted as a general matrix, which
// records the LAPACK failure of a singular X'X in V.
void InverseGram(const TQrm& X, TQrm& R, TQrm& V) {
  if (X.Rows() >= X.Cols()) {
    R.SetTriangleForm(tfUpper);
    R.SetTriangleUnit(false);
    R.Inv(mtTriangle);
    if (R.LapackInfo() == 0) {
      V.Mul(R, R, opNone, opTrans);
      V.SetLapackInfo(0);
      V.SetErrorText("");
      return;
    }
  }
  V.Mul(X, X, opTrans, opNone);
  V.Inv(mtGeneral);
}

// The least-squares core of both forms: B := the solution of X·B ≈ y, V :=
// (X'X)⁻¹ when given, y given in Rhs (X.Rows elements), which the solve
// overwrites. A design without elements gives B = 0 (the minimum-norm
// solution of no equations) and V of NaN. A numerically rank-deficient X
// (LQRSolve's INFO > 0, B NaN) has no (X'X)⁻¹: V is NaN and records the
// failure, that of the general inverse of the singular X'X or, where
// rounding let that inverse through, the column that LQRSolve found.
void LeastSquares(TVec& Rhs, TQrm& X, TVec& B, TQrm* V) {
  if (X.ElementCount() == 0) {
    B.Size(X.Cols(), false);
    B.SetZero();
    if (V) V->Size(X.Cols(), X.Cols(), false).SetVal(NaN);
    return;
  }
  CachedQrm r;
  // In place on Rhs: the solution is its first X.Cols elements.
  if (X.Rows() < X.Cols()) Rhs.Resize(X.Cols(), true);
  X.LQRSolve(Rhs.Doubles(), 1, V ? r.get() : nullptr, opNone);
  B.SetIt(false, Rhs.Values().first(std::size_t(X.Cols())));
  const int info = X.LapackInfo();
  if (!V) return;
  if (info <= 0) {
    InverseGram(X, *r, *V);
    return;
  }
  V->Mul(X, X, opTrans, opNone);
  V->Inv(mtGeneral);
  V->SetVal(NaN);
  if (V->LapackInfo() == 0) {
    V->SetLapackInfo(info);
    V->SetErrorText("Rank deficient design: column " + std::to_string(info) +
                    " lies in the span of the columns before it");
  }
}

}  // namespace

// =================================================================== MulLinRegress

void MulLinRegress(const TVec& Y, const TQrm& A, TVec& B, bool Constant, TVec* YCalc, TQrm* V) {
  if (Y.Complex() || A.Complex()) ERaise("MulLinRegress: y.Complex or A.Complex");
  if (Y.Length() != A.Rows()) ERaise("MulLinRegress: y.Length <> A.Rows");
  Rethrow("MulLinRegress", [&] {
    // A work copy also without the constant term: the solve records its
    // outcome in the matrix it factors, and A is the caller's.
    CachedQrm x;
    CachedVec rhs;
    Design(A, Constant, nullptr, *x);
    rhs->Copy(Y);
    LeastSquares(*rhs, *x, B, V);
    if (YCalc) MulLinEval(B.Values(), A, *YCalc, Constant);
  });
}

void MulLinRegress(const TVec& Y, const TQrm& A, TVec& B, const TVec* Weights, bool Constant,
                   TVec* YCalc, TQrm* V) {
  if (!Weights) return MulLinRegress(Y, A, B, Constant, YCalc, V);
  if (Y.Complex() || A.Complex()) ERaise("MulLinRegress: Y.Complex or A.Complex");
  if (Y.Length() != Weights->Length()) ERaise("MulLinRegress: Y.Length<>Weights.Length");
  if (Y.Length() != A.Rows()) ERaise("MulLinRegress: Y.Length <> A.Rows");
  Rethrow("MulLinRegress", [&] {
    detail::TLinFitWork work;
    detail::WeightedLeastSquares(Y, A, *Weights, Constant, B, V, work);
    if (YCalc) MulLinEval(B.Values(), A, *YCalc, Constant);
  });
}

void detail::WeightedLeastSquares(const TVec& Y, const TQrm& A, const TVec& Weights, bool Constant,
                                  TVec& B, TQrm* V, TLinFitWork& Work) {
  const int n = Y.Length();
  const double s = kernels::Sum(Weights.Values().data(), n);
  TVec &a = *Work.Scale, &y = *Work.Rhs;
  a.Copy(Weights).Scale(1.0 / s).Sqrt();
  y.Mul(Y, a);
  Design(A, Constant, a.Values().data(), *Work.X);
  LeastSquares(y, *Work.X, B, V);
  if (V) V->Scale(1.0 / s);
}

// =================================================================== RidgeRegress

void RidgeRegress(const TVec& Y, const TQrm& A, double Alpha, TVec& B) {
  if (Y.Complex() || A.Complex()) ERaise("RidgeRegress: (y.Complex) or (A.Complex)");
  if (Y.Length() != A.Rows()) ERaise("RidgeRegress: y.Length <> A.Rows");
  Rethrow("RidgeRegress", [&] {
    const int r = A.Rows(), k = A.Cols();
    if (k == 0) {
      B.Size(0, false);
      return;
    }
    auto [mean, invsd, rhs] = TakeVecs<3>();
    A.MeanCols(*mean);
    StdCols(A, *invsd);
    for (double& d : invsd->Values())
      if (std::fabs(d) < 0x1p-26) d = 1.0;
    invsd->Inv(StatInvThreshold);
    // [Z; sqrt(Alpha)·I] and [Y; 0].
    CachedQrm z;
    z->Size(r + k, k, false);
    z->SetZero();
    for (int i = 0; i < r; ++i) {
      double* zi = z->Row(i).data();
      kernels::Sub(A.Row(i).data(), mean->Values().data(), zi, k);
      kernels::Mul(invsd->Values().data(), zi, k);
    }
    const double root = std::sqrt(Alpha);
    for (int j = 0; j < k; ++j) (*z)(r + j, j) = root;
    rhs->Size(r + k, false);
    rhs->SetZero();
    kernels::Copy(Y.Values().data(), rhs->Values().data(), r);
    if (r == 0) {
      z->LUSolve(*rhs, B, mtGeneral);
    } else {
      z->LQRSolve(*rhs, B, nullptr, opNone);
    }
  });
}

}  // namespace orb
