// Linear least squares: the straight line in closed form, the multiple
// linear model with or without a constant term through an orthogonal-
// triangular solve, ridge regression on standardised columns, and the
// statistics of a fit. Stateless; temporaries come from the object cache.
//
// The usual order of a caller that wants statistics: MulLinRegress with
// YCalc and V, then RegressTest on Y, YCalc and V with the same Constant and
// Weights. Weights are one non-negative weight per observation; a null
// pointer means unweighted, as it does for the optional outputs YCalc and V.
#pragma once

#include "numeric/Orbanum.h"

namespace orb {

// The statistics of a fit, in this order.
struct TRegStats {
  double ResidualVar;   // (weighted) residual sum of squares over n - p
  double R2;            // regression sum of squares over total sum of squares
  double AdjustedR2;    // 1 - (1 - R2)·(n - 1)/(n - p)
  double F;             // F statistic of the regression
  double Significance;  // 1 - FCDF(F, df regression, n - p)
};

// The line y = B[0] + B[1]·x by (weighted) least squares; B is sized to two
// real elements. The sums are taken about the (weighted) means of X and Y,
// which gives the textbook closed form without its cancellation for data far
// from the origin. YCalc := B[0] + B[1]·X; V := the 2 x 2 unscaled variance-
// covariance matrix (X'WX)⁻¹ of [intercept, slope]. X without spread gives
// NaN or infinities, never an exception. Raises
// "LinRegress : X.Length <> Y.Length",
// "LinRegress : X.Complex or Y.Complex or Weights.Complex" and
// "LinRegress : (Weights.Length <> X.Length) or Weights.Complex)"; a failure
// inside is raised as "LinRegress : " and its message.
void LinRegress(const TVec& X, const TVec& Y, TVec& B, const TVec* Weights = nullptr,
                TVec* YCalc = nullptr, TQrm* V = nullptr);

// The statistics of a fit from the observed Y and fitted YCalc with p =
// VarCovar.Cols parameters. Sums of squares are about the mean of Y with the
// constant term (the weighted mean when Weights are given) and about zero
// without it; each squared term is multiplied by its weight when Weights are
// given. ResidualVar = SSE/(n - p), R2 = SSR/SST, F = (SSR/df)/ResidualVar
// with df = p - 1 with the constant term and p without; Significance is the
// upper tail of the F law with (df, n - p) degrees of freedom. A residual
// variance of 0 gives F = INF and Significance 0; n <= p gives
// (0, 1, 0, 0, 1). Last, VarCovar is scaled in place by ResidualVar, which
// turns an unscaled (X'WX)⁻¹ into the parameters' variance-covariance matrix.
// Raises "RegressTest: Y.Length <> YCalc.Length",
// "RegressTest: Weights.Length <> Y.Length" and, for a null VarCovar,
// "RegressTest: VarCovar = nil".
void RegressTest(const TVec& Y, const TVec& YCalc, TQrm* VarCovar, TRegStats& Stats, bool Constant,
                 const TVec* Weights = nullptr);
// The same, then Residuals := Y - YCalc and BStdDev := the square roots of
// the diagonal of the scaled VarCovar.
void RegressTest(const TVec& Y, const TVec& YCalc, TQrm* VarCovar, TRegStats& Stats,
                 TVec& Residuals, TVec& BStdDev, bool Constant, const TVec* Weights = nullptr);

}  // namespace orb
