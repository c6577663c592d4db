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

// The multiple linear model Y ≈ X·B by least squares, X = [1 | A] (a first
// column of ones) with the constant term and X = A without; B[0] is then the
// intercept and B[1..] belong to the columns of A. B comes from the
// Householder QR solve LQRSolve (with its iterative refinement), YCalc :=
// X·B, and V := (X'X)⁻¹ formed as R⁻¹·R⁻ᵀ from the solve's triangular factor
// R, which keeps the digits that forming and inverting X'X would square
// away. A numerically rank-deficient X (a column in the span of the others
// at rounding level, such as a constant column beside the constant term,
// or a zero column) leaves B and YCalc NaN, as LQRSolve does, and V NaN with
// the failure in V's LapackInfo and ErrorText: the LAPACK failure of the
// general inverse of the singular X'X, or LQRSolve's INFO (the column, from
// 1, counting the constant term) with "Rank deficient design: column n lies
// in the span of the columns before it". An underdetermined X gives the
// minimum-norm B and V := the general inverse of X'X, with the LAPACK failure
// of a singular X'X in V's LapackInfo and ErrorText. Nothing is raised for
// either. Raises
// "MulLinRegress: y.Complex or A.Complex" and
// "MulLinRegress: y.Length <> A.Rows"; a failure inside is raised as
// "MulLinRegress : " and its message.
void MulLinRegress(const TVec& Y, const TQrm& A, TVec& B, bool Constant, TVec* YCalc = nullptr,
                   TQrm* V = nullptr);
// Weighted least squares, sum w_i·(y_i - x_i·B)² minimal: the rows of X and Y
// are scaled by sqrt(w_i/sum w) (no n x n weight matrix is formed), YCalc :=
// the unscaled X·B at every observation and V := (X'WX)⁻¹. Null Weights fit
// unweighted. Raises "MulLinRegress: Y.Complex or A.Complex",
// "MulLinRegress: Y.Length<>Weights.Length" and
// "MulLinRegress: Y.Length <> A.Rows" before any row is touched.
void MulLinRegress(const TVec& Y, const TQrm& A, TVec& B, const TVec* Weights, bool Constant,
                   TVec* YCalc = nullptr, TQrm* V = nullptr);

// Ridge regression: B minimises ||Y - Z·B||² + Alpha·||B||², Z the columns of
// A centred on their means and divided by their standard deviations (a
// deviation below 2^-26 counts as 1, so a constant column becomes zeros),
// solved as the least squares of [Z; sqrt(Alpha)·I]·B = [Y; 0]. B is left in
// these standardised units: no intercept, Y not centred, B not transformed
// back. Raises "RidgeRegress: (y.Complex) or (A.Complex)" and
// "RidgeRegress: y.Length <> A.Rows"; a failure inside is raised as
// "RidgeRegress : " and its message.
void RidgeRegress(const TVec& Y, const TQrm& A, double Alpha, TVec& B);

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
