// Least-squares polynomial fits and Horner evaluation on vectors.
#include "numeric/Polynoms.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <exception>
#include <string>

#include "numeric/Rethrow.h"
#include "numeric/kernels/ElementKernels.h"

namespace orb {

namespace {

constexpr const char* kRankDeficient =
    "Rank deficient system (fewer than Degree + 1 distinct X with weight)";

}  // namespace

void PolyFit(const TVec& X, const TVec& Y, int Degree, TVec& B, const TVec* Weights) {
  if (X.Complex() || Y.Complex()) ERaise("PolyFit : XValues.Complex or YValues.Complex");
  if (X.Length() != Y.Length()) ERaise("PolyFit : XValues.Length <> YValues.Length");
  if (Weights && Weights->Length() != Y.Length())
    ERaise("PolyFit : Weights.Length <> YValues.Length");
  if (Degree < 0) ERaise("PolyFit : Degree < 0");
  double wsum = 0;
  if (Weights) {
    const bool bad =
        Weights->Complex() || std::any_of(Weights->Values().begin(), Weights->Values().end(),
                                          [](double v) { return !(v >= 0 && v < INF); });
    if (bad) ERaise("PolyFit : Weights must be real, finite and not negative");
    wsum = Weights->Length() > 0 ? Weights->Sum() : 0.0;
    if (!(wsum > 0)) ERaise("PolyFit : Sum(Weights) = 0");
  }
  Rethrow("PolyFit", [&] {
    CachedQrm V;
    auto [w, y, b] = TakeVecs<3>();
    // Fewer points than coefficients: decided from the counts, in 64 bits
    // (Degree + 1 overflows at INT_MAX), before any matrix is built for them.
    if (std::int64_t(Degree) + 1 > X.Length()) ERaise(kRankDeficient);
    const int cols = Degree + 1;
    V->VanderMonde(cols, X);
    const TVec* rhs = &Y;
    if (Weights) {
      w->Normalize(*Weights, 0.0, wsum).Sqrt();
      y->Mul(Y, *w);
      const double* wv = w->Values().data();
      for (int i = 0; i < V->Rows(); ++i) kernels::Mul(wv[i], V->Row(i).data(), cols);
      rhs = y.get();
    }
    // LQRSolve records a column of V in the numerical span of the columns
    // before it, at any scale of the columns.
    V->LQRSolve(*rhs, *b, nullptr, opNone);
    if (V->LapackInfo() > 0) ERaise(kRankDeficient);
    B.Copy(*b);
  });
}

void PolyEval(const TVec& X, const TVec& B, TVec& Res) {
  // Res may be X or B: read them from copies then.
  CachedVec xCopy, bCopy;
  const TVec& x = &Res == &X ? xCopy->Copy(X) : X;
  const TVec& b = &Res == &B ? bCopy->Copy(B) : B;
  const bool cplx = x.Complex() || b.Complex();
  const int n = x.Length();
  const int m = b.Length();
  Res.Size(n, cplx);
  if (m == 0) {
    Res.SetZero();
    return;
  }
  auto coef = [&](int k) { return b.Complex() ? b.CValues()[k] : TCplx{b.Values()[k], 0.0}; };
  for (int start = 0; start < n; start += DefaultBlockSize) {
    const int len = std::min(DefaultBlockSize, n - start);
    if (!cplx) {
      const double* xv = x.Values().data() + start;
      double* r = Res.Values().data() + start;
      kernels::Set(b.Values()[0], r, len);
      for (int k = 1; k < m; ++k) {
        kernels::Mul(xv, r, len);
        kernels::Add(b.Values()[k], r, len);
      }
    } else {
      TCplx* r = Res.CValues().data() + start;
      kernels::Set(coef(0), r, len);
      for (int k = 1; k < m; ++k) {
        if (x.Complex()) {
          kernels::Mul(x.CValues().data() + start, r, len);
        } else {
          kernels::Mul(x.Values().data() + start, r, len);  // a real factor scales both parts
        }
        kernels::Add(coef(k), r, len);
      }
    }
  }
}

}  // namespace orb
