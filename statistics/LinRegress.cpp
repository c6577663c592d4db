// The straight line in closed form and the statistics of a fit.
#include "statistics/LinRegress.h"

#include <cmath>

#include "numeric/Probabilities.h"
#include "numeric/kernels/ElementKernels.h"
#include "statistics/StatError.h"

namespace orb {

namespace {

const double* D(const TVec& v) { return v.Values().data(); }
double* D(TVec& v) { return v.Values().data(); }

// sum w·(a - c)² (w null: unweighted), compensated; c is a vector or, with
// cv null, the scalar cs.
double SumSqDiff(const double* a, const double* cv, double cs, const double* w, int n, TVec& work) {
  work.Size(n, false);
  double* d = D(work);
  if (cv) {
    kernels::Sub(a, cv, d, n);
  } else {
    kernels::Copy(a, d, n);
    kernels::Add(-cs, d, n);
  }
  if (!w) return kernels::DotProd(d, d, n);
  auto [wd] = TakeVecs<1>();
  wd->Size(n, false);
  kernels::Mul(w, d, D(*wd), n);
  return kernels::DotProd(D(*wd), d, n);
}

// The upper tail 1 - FCDF(F, D1, D2) as the lower tail of 1/F with the
// degrees of freedom swapped, which keeps the digits of small probabilities.
double FUpper(double F, int D1, int D2) {
  if (IsNan(F)) return NaN;
  if (F <= 0) return 1.0;
  return FCDF(1.0 / F, D2, D1);
}

}  // namespace

// =================================================================== LinRegress

void LinRegress(const TVec& X, const TVec& Y, TVec& B, const TVec* Weights, TVec* YCalc, TQrm* V) {
  if (X.Length() != Y.Length()) ERaise("LinRegress : X.Length <> Y.Length");
  if (X.Complex() || Y.Complex()) ERaise("LinRegress : X.Complex or Y.Complex or Weights.Complex");
  if (Weights && (Weights->Length() != X.Length() || Weights->Complex()))
    ERaise("LinRegress : (Weights.Length <> X.Length) or Weights.Complex)");
  Rethrow("LinRegress", [&] {
    const int n = X.Length();
    const double* x = D(X);
    const double* y = D(Y);
    const double* w = Weights ? D(*Weights) : nullptr;
    // Weighted means in extended precision, then the centred sums: the same
    // estimates and inverse entries as S·Sxx - Sx² = D of the raw sums, whose
    // subtraction loses the digits that the data share.
    long double s = 0, sx = 0, sy = 0;
    for (int i = 0; i < n; ++i) {
      const long double wi = w ? w[i] : 1.0L;
      s += wi;
      sx += wi * x[i];
      sy += wi * y[i];
    }
    const double mx = static_cast<double>(sx / s);
    const double my = static_cast<double>(sy / s);
    long double sxx = 0, sxy = 0;
    for (int i = 0; i < n; ++i) {
      const long double wi = w ? w[i] : 1.0L;
      const long double dx = x[i] - mx;
      sxx += wi * dx * dx;
      sxy += wi * dx * (y[i] - my);
    }
    const double slope = static_cast<double>(sxy / sxx);
    const double c = static_cast<double>(1.0L / sxx);
    const double b = -mx * c;
    const double a = static_cast<double>(1.0L / s + static_cast<long double>(mx) * mx / sxx);
    B.Size(2, false);
    B[0] = my - slope * mx;
    B[1] = slope;
    if (YCalc) YCalc->Copy(X).Scale(B[1]).Offset(B[0]);
    if (V) V->SetIt(2, 2, false, {a, b, b, c});
  });
}

// =================================================================== RegressTest

void RegressTest(const TVec& Y, const TVec& YCalc, TQrm* VarCovar, TRegStats& Stats, bool Constant,
                 const TVec* Weights) {
  if (Y.Length() != YCalc.Length()) ERaise("RegressTest: Y.Length <> YCalc.Length");
  if (Weights && Weights->Length() != Y.Length()) ERaise("RegressTest: Weights.Length <> Y.Length");
  if (!VarCovar) ERaise("RegressTest: VarCovar = nil");
  const int n = Y.Length();
  const int p = VarCovar->Cols();
  if (n - p <= 0) {
    Stats = {0.0, 1.0, 0.0, 0.0, 1.0};
  } else {
    const double* y = D(Y);
    const double* yc = D(YCalc);
    const double* w = Weights ? D(*Weights) : nullptr;
    // The centre of the sums: the mean of Y that the fit with a constant
    // term reproduces, i.e. the weighted mean when the fit is weighted, so
    // that SST = SSR + SSE holds and R2 is the fraction explained.
    double centre = 0;
    if (Constant) {
      centre = w ? kernels::DotProd(w, y, n) / kernels::Sum(w, n) : kernels::Mean(y, n);
    }
    CachedVec work;
    const double sst = SumSqDiff(y, nullptr, centre, w, n, *work);
    const double ssr = SumSqDiff(yc, nullptr, centre, w, n, *work);
    const double sse = SumSqDiff(y, yc, 0.0, w, n, *work);
    const int dfr = Constant ? p - 1 : p;
    Stats.ResidualVar = sse / (n - p);
    Stats.R2 = ssr / sst;
    Stats.AdjustedR2 = 1.0 - (1.0 - Stats.R2) * (n - 1.0) / (n - p);
    if (Stats.ResidualVar <= 0) {
      Stats.F = INF;
      Stats.Significance = 0.0;
    } else {
      Stats.F = (ssr / dfr) / Stats.ResidualVar;
      Stats.Significance = FUpper(Stats.F, dfr, n - p);
    }
  }
  VarCovar->Scale(Stats.ResidualVar);
}

void RegressTest(const TVec& Y, const TVec& YCalc, TQrm* VarCovar, TRegStats& Stats,
                 TVec& Residuals, TVec& BStdDev, bool Constant, const TVec* Weights) {
  RegressTest(Y, YCalc, VarCovar, Stats, Constant, Weights);
  Residuals.Sub(Y, YCalc);
  BStdDev.Diag(*VarCovar, 0).Sqrt();
}

}  // namespace orb
