// Logistic regression: the binomial model (successes out of totals, fitted by
// iteratively reweighted least squares) and the ordinal proportional-odds
// model (cumulative logits with one threshold per category boundary, fitted
// by Marquardt on minus twice the log-likelihood with its analytic gradient
// and Hessian). Stateless; temporaries come from the object cache. Neither
// form wraps its messages in a routine prefix.
#pragma once

#include "numeric/Optimization.h"
#include "numeric/Orbanum.h"

namespace orb {

// The most IRLS iterations the binomial form makes. Its iteration converges
// quadratically and settles in well under 25 steps on data with a finite
// maximum-likelihood estimate; the cap ends the loop when the deviance never
// settles (a negative Tolerance, rounding noise above Tolerance).
inline constexpr int LogisticMaxIter = 100;

// Binomial logistic regression: Y[i] successes out of N[i] trials with
// logit(P[i]) = A[i]·B + Offset. A null A fits an intercept only (an n x 1
// column of ones takes its place); given an A, no other intercept column is
// added. The start is η = ln((y + 0.5)/(n - y + 0.5)) - Offset (the
// incoming B is not used); each iteration computes the fitted counts
// μ = n·logistic(η + Offset) into YCalc, the deviance
//   2·Σ [y·ln(y_lo/μ) + (n - y)·ln((n - y_hi)/(n - μ))]
// (y_lo = y with 0 replaced by 0.5, y_hi = y with n replaced by n - 0.5, so
// counts at the bounds never give ln 0; a term of a zero count is 0), the
// weights w = μ(n - μ)/n and the working response z = η + (y - μ)/w (the
// reciprocal of w thresholded at StatInvThreshold), and then B := the
// weighted least-squares fit of z on A with weights w (MulLinRegress: rows
// scaled by √w, no n x n weight matrix) and η := A·B. The loop runs while
// the deviance changes by more than Tolerance, at most LogisticMaxIter
// times. YCalc holds the μ of the start of the last iteration and BStdDev
// √diag((AᵀWA)⁻¹) with the weights of the last iteration. Tolerance >= 1
// (or NaN) ends the loop at once: B keeps its incoming values, YCalc is not
// written and BStdDev is sized to A.Cols and filled with NaN.
// Returns srConverged when the deviance settled, srMaxIterations when the
// cap ended the loop and srFailedToConverge when the deviance change became
// NaN. Raises "LogisticRegress: (y.Complex) or (n.Complex)",
// "LogisticRegress: A.Rows <> y.Length", "LogisticRegress: n.Length <> y.Length"
// and "LogisticRegress: A.Complex"; a failure of the least-squares fit comes
// as "MulLinRegress : " and its message.
TOptStopReason LogisticRegress(const TVec& Y, const TVec& N, TVec& B, const TQrm* A, double Offset,
                               TVec* YCalc, TVec* BStdDev, double Tolerance);

// Ordinal logistic regression (proportional odds): the codes of Y are the
// categories lo = Round(min Y) .. hi = Round(max Y) (halves to even), and
//   P(Y <= c | a) = logistic(θ_c - a·β)
// with one threshold θ_c per category below hi that occurs in Y (boundaries
// of categories that do not occur are dropped, so Theta is shorter). The fit
// works on the columns of A divided by their standard deviations (a column
// without spread keeps its scale), with Marquardt (Lambda0 = 0.1,
// Tol = GradTol = Tolerance) on FMin = -2·ln L. Init True starts from the
// logits of the cumulative proportions and β = 0; Init False from the given
// Theta (one element per threshold) and B (A.Cols elements, in the units of
// A). On return Theta and B hold the estimates, BStdDev the standard errors
// of the thresholds followed by those of the coefficients (the roots of the
// diagonal of minus the inverse Hessian of ln L at the result), and
// StopReason the minimizer's reason; the result is its iteration count.
// After srSingularHessian, or when that Hessian cannot be inverted, BStdDev
// is all NaN. An A without elements fits the
// thresholds alone (B empty). An observation whose code is no category
// (a non-integer, say) has probability 0: FMin is then INF. With no
// parameter at all (one category, no covariates) nothing is minimized: FMin
// is the objective, StopReason srConverged and the result 0.
// Raises "LogisticRegress: (y.Complex) or (A.Complex)",
// "LogisticRegress: y.Length = 0", "LogisticRegress: y contains NaN",
// "LogisticRegress: A.Rows <> y.Length", "LogisticRegress: Round(min y) or
// Round(max y) is no code in y" (the thresholds would not pair up), and with
// Init False "LogisticRegress: Theta.Length <> number of thresholds" and
// "LogisticRegress: B.Length <> A.Cols".
int LogisticRegress(const TVec& Y, const TQrm& A, TVec& B, TVec& Theta, TVec& BStdDev, double& FMin,
                    TOptStopReason& StopReason, int MaxIter, double Tolerance, bool Init);

}  // namespace orb
