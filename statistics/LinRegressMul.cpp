// The multiple linear model, unweighted and weighted, and ridge regression.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <span>
#include <string>

#include "numeric/detail/Scratch.h"
#include "numeric/detail/TallLeastSquares.h"
#include "numeric/kernels/ElementKernels.h"
#include "statistics/Descriptive.h"
#include "statistics/LinRegress.h"
#include "statistics/RegModels.h"
#include "statistics/RegressInternal.h"
#include "statistics/StatError.h"

namespace orb {

namespace {

// The design X = [1 | A] (Constant) or A, row i scaled by Scale[i] when
// given. A tall X is solved on its column-major copy, written where LAPACK
// factors it; X row-major is built (in Store) only where something reads it
// so: the refinement of an ill-conditioned fit, the general inverse of X'X
// and an underdetermined fit.
class TDesign {
 public:
  TDesign(const TQrm& A, bool Constant, const double* Scale, TQrm& Store)
      : a_(A), c_(Constant ? 1 : 0), scale_(Scale), store_(Store) {}
  int Rows() const { return a_.Rows(); }
  int Cols() const { return a_.Cols() + c_; }

  TQrm& RowMajor() {
    if (!built_) Build();
    return store_;
  }

  // W (Rows x Cols, leading dimension Rows) := X. A scaled X is copied in
  // bands of rows of about 256 KB, which stay in the cache for their
  // scaling.
  void ColumnMajor(double* W) const {
    const int n = Rows(), m = a_.Cols();
    const double* a = a_.Values().data();
    if (c_) std::fill_n(W, n, 1.0);
    if (!scale_) {
      if (m > 0) detail::ColumnMajor(a, n, m, W + std::ptrdiff_t(c_) * n, n);
      return;
    }
    const int band = std::max(8, (32768 / Cols()) / 8 * 8);
    for (int i0 = 0; i0 < n; i0 += band) {
      const int len = std::min(band, n - i0);
      double* w = W + i0;
      if (m > 0)
        detail::ColumnMajor(a + std::ptrdiff_t(i0) * m, len, m, w + std::ptrdiff_t(c_) * n, n);
      for (int j = 0; j < m + c_; ++j) kernels::Mul(scale_ + i0, w + std::ptrdiff_t(j) * n, len);
    }
  }

 private:
  void Build() {
    const int n = Rows(), m = a_.Cols();
    TQrm& X = store_;
    X.Size(n, m + c_, false);
    built_ = true;
    if (X.ElementCount() == 0) return;
    const double* a = a_.Values().data();
    double* x = X.Values().data();
    const std::size_t lx = std::size_t(m + c_), la = std::size_t(m);
    for (int i = 0; i < n; ++i, a += la, x += lx) {
      const double s = scale_ ? scale_[i] : 1.0;
      if (c_) x[0] = s;
      if (scale_) {
        for (int j = 0; j < m; ++j) x[j + c_] = s * a[j];
      } else {
        kernels::Copy(a, x + c_, m);
      }
    }
  }

  const TQrm& a_;
  const int c_;
  const double* scale_;
  TQrm& store_;
  bool built_ = false;
};

// V := (X'X)⁻¹. From the triangular factor R of X = Q·R as R⁻¹·R⁻ᵀ when X is
// tall and R is regular; otherwise X'X inverted as a general matrix, which
// records the LAPACK failure of a singular X'X in V.
void InverseGram(TDesign& X, TQrm& R, TQrm& V) {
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
  const TQrm& x = X.RowMajor();
  V.Mul(x, x, opTrans, opNone);
  V.Inv(mtGeneral);
}

// The least-squares core of both forms: B := the solution of X·B ≈ y, V :=
// (X'X)⁻¹ when given, y given in the first X.Rows elements of Rhs (of
// max(X.Rows, X.Cols), zeros after y), which the solve overwrites. A design
// without elements gives B = 0 (the minimum-norm solution of no equations)
// and V of NaN. A numerically rank-deficient X (LQRSolve's INFO > 0, B NaN)
// has no (X'X)⁻¹: V is NaN and records the failure, that of the general
// inverse of the singular X'X or, where rounding let that inverse through,
// the column that LQRSolve found.
void LeastSquares(std::span<double> Rhs, TDesign& X, TVec& B, TQrm* V) {
  const int n = X.Rows(), p = X.Cols();
  if (std::int64_t(n) * p == 0) {
    B.Size(p, false);
    B.SetZero();
    if (V) V->Size(p, p, false).SetVal(NaN);
    return;
  }
  CachedQrm r;
  int info;
  // In place on Rhs: the solution is its first p elements.
  if (n >= p) {
    // LQRSolve's solve on the design written column-major into scratch that
    // stays allocated and warm from call to call.
    TScratch<double> w(std::ptrdiff_t(n) * p);
    X.ColumnMajor(w.data());
    const std::function<const double*()> rows = [&X] { return X.RowMajor().Values().data(); };
    info = detail::TallLeastSquares(w.data(), n, p, Rhs.data(), rows, V ? r.get() : nullptr);
  } else {
    TQrm& x = X.RowMajor();
    x.LQRSolve(Rhs, 1, V ? r.get() : nullptr, opNone);
    info = x.LapackInfo();
  }
  B.SetIt(false, Rhs.first(std::size_t(p)));
  if (!V) return;
  if (info <= 0) {
    InverseGram(X, *r, *V);
    return;
  }
  const TQrm& x = X.RowMajor();
  V->Mul(x, x, opTrans, opNone);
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
    // The solve factors a work copy also without the constant term: A is
    // the caller's.
    CachedQrm x;
    TDesign design(A, Constant, nullptr, *x);
    // Y in scratch that stays warm from call to call: the cache would give
    // a vector of this length fresh storage every time.
    const int n = Y.Length();
    TScratch<double> rhs(std::max(n, design.Cols()));
    std::copy_n(Y.Values().data(), n, rhs.data());
    std::fill(rhs.data() + n, rhs.data() + rhs.size(), 0.0);
    LeastSquares({rhs.data(), std::size_t(rhs.size())}, design, B, V);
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
  TDesign design(A, Constant, a.Values().data(), *Work.X);
  if (n < design.Cols()) y.Resize(design.Cols(), true);
  LeastSquares(y.Doubles(), design, B, V);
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
