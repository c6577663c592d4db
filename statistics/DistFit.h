// Parameter estimates of eleven distributions from a sample held in a real
// vector: beta, binomial (per element), exponential, gamma, geometric, normal,
// Poisson, Rayleigh, discrete uniform, continuous uniform and Weibull, in the
// parameterisations of the densities and generators (gamma shape A and scale
// B; Weibull f(x) = A·B·x^(B-1)·exp(-A·x^B); geometric success probability P
// on the counts 0, 1, ...; Rayleigh B with mean B·sqrt(pi/2); discrete uniform
// on 1 .. N; continuous uniform on [A, B]).
//
// Intervals are TConfInt [lower, upper] at the significance level Alpha
// (0.05 for 95 %), which is not validated: outside (0, 1) the quantile
// functions decide the bounds. An interval form first runs its short form.
// Beta, gamma and Weibull are fitted by maximum likelihood with Simplex
// (MaxIter and Tolerance are its own) on likelihoods that are +INF outside
// A > 0, B > 0, and get Wald intervals from the outer product of the
// forward-difference scores (steps 2^-26 relative to each parameter, so that
// they suit parameters of any size); the others use closed formulas.
//
// Errors: the checks named at a routine reach the caller unchanged, a failure
// of the computation comes behind "<Routine> : " (twice when it passes
// through the short form that an interval form wraps). Outputs written
// before a failure keep their values. Temporaries come from the object cache.
#pragma once

#include <cstdint>

#include "numeric/Orbanum.h"
#include "statistics/HypothesisTests.h"

namespace orb {

// ---- maximum likelihood ----
//
// A sample with a value outside the law's open support ((0, 1) for the beta
// law, (0, INF) for the gamma and Weibull laws), NaN included, has no
// likelihood to maximise: the estimates and intervals are NaN.

// Start: A0 = (1 - G2)/(2D), B0 = (1 - G1)/(2D) with the geometric means G1
// of x and G2 of 1 - x and D = 1 - G1 - G2. Raises "BetaFit: X.Complex=True".
void BetaFit(const TVec& X, double& A, double& B, int MaxIter, double Tolerance);
void BetaFit(const TVec& X, double& A, double& B, TConfInt& PCIA, TConfInt& PCIB, int MaxIter,
             double Tolerance, double Alpha);
// Start: B0 = s²/m, A0 = m/B0 from the mean and the (n - 1) deviation.
// Raises "GammaFit: X.Complex=True".
void GammaFit(const TVec& X, double& A, double& B, int MaxIter, double Tolerance);
void GammaFit(const TVec& X, double& A, double& B, TConfInt& PCIA, TConfInt& PCIB, int MaxIter,
              double Tolerance, double Alpha);
// Start: the least-squares line of ln(-ln(1 - p_i)) on the sorted ln x with
// p_i = (i + 0.5)/n, which is ln A + B·ln x: B0 its slope, A0 = exp(intercept)
// (the model's own intercept, not divided by the slope). The likelihood
// adds 2^-52 to every density value. The short form makes no complex check
// of its own (a complex X fails behind "WeibullFit : "); the interval form
// raises "WeibullFit: X.Complex=True".
void WeibullFit(const TVec& X, double& A, double& B, int MaxIter, double Tolerance);
void WeibullFit(const TVec& X, double& A, double& B, TConfInt& PCIA, TConfInt& PCIB, int MaxIter,
                double Tolerance, double Alpha);

// ---- closed forms ----

// P := X/N element by element (X counts successes in N attempts; P takes the
// length of X). Raises "BinomFit: n cannot be zero!" for N = 0 or NaN,
// "BinomFit: X.Complex=True", and "BinomFit: X must lie in 0..n!" for a
// count below 0 or above N (a NaN count gives a NaN proportion).
void BinomFit(const TVec& X, double N, TVec& P);
// Raises "BinomFit: X and n must match in size!" for unequal lengths or a
// complex X or N, and "BinomFit: X must lie in 0..n!" for a count below 0 or
// above its N.
void BinomFit(const TVec& X, const TVec& N, TVec& P);
// With the Clopper-Pearson limits per element from the F quantiles with
// (2x, 2(N - x + 1)) and (2x + 2, 2(N - x)) degrees of freedom; x = 0 has the
// lower limit 0 and x = N the upper limit 1. Every check arrives behind
// "BinomFit : ".
void BinomFit(const TVec& X, double N, TVec& P, TVec& PLow, TVec& PHigh, double Alpha);

// Mu := Mean(X). Raises "ExponentFit: X.Complex=True".
void ExponentFit(const TVec& X, double& Mu);
// Exact interval from the pivot n·Mean/Mu, which is gamma(n, 1). Raises
// "ExponentFit: A.Complex=True".
void ExponentFit(const TVec& X, double& Mu, TConfInt& PCI, double Alpha);

// P := 1/(Mean(X) + 1). Raises "GeometricFit: X.Complex=True".
void GeometricFit(const TVec& X, double& P);
// PCI: the Alpha/2 and 1 - Alpha/2 quantiles of the mean of n geometric
// counts at the fitted P, on the scale of Mean(X) (not of P).
void GeometricFit(const TVec& X, double& P, TConfInt& PCI, double Alpha);

// Mu := Mean(X), Sigma := the deviation with divisor n - 1. Raises
// "NormalFit: X.Complex=True".
void NormalFit(const TVec& X, double& Mu, double& Sigma);
// Student t interval of Mu, chi-square interval of Sigma.
void NormalFit(const TVec& X, double& Mu, double& Sigma, TConfInt& PCIMu, TConfInt& PCISigma,
               double Alpha);

// Lambda := Mean(X). Raises "PoissonFit: X.Complex=True".
void PoissonFit(const TVec& X, double& Lambda);
// The quantiles of the Poisson total c = n·Lambda divided by n; from c = 100
// on those of the normal approximation.
void PoissonFit(const TVec& X, double& Lambda, TConfInt& PCI, double Alpha);

// B := sqrt(Mean(x²)/2). Raises "RayleighFit: X.Complex=True".
void RayleighFit(const TVec& X, double& B);
// Exact interval from the pivot 2n·B̂²/B², which is chi-square(2n).
void RayleighFit(const TVec& X, double& B, TConfInt& PCI, double Alpha);

// N := Trunc(Max(X)). Raises "UniformDFit: X.Complex=True".
void UniformDFit(const TVec& X, std::int32_t& N);
// Exact one-sided interval [N, U] of the population size: U is the largest
// integer with (N/U)^n > Alpha (N is a sure lower bound); INF for Alpha = 0,
// NaN bounds for Alpha outside [0, 1] or an empty X.
void UniformDFit(const TVec& X, std::int32_t& N, TConfInt& PCI, double Alpha);

// A := Min(X), B := Max(X). Raises "UniformFit: X.Complex=True".
void UniformFit(const TVec& X, double& A, double& B);
// Exact intervals PCIA = [A - q·R, A] and PCIB = [B, B + q·R] with the range
// R = B - A and q = Alpha^(-1/(n-1)) - 1 (the ends of the sample are sure
// bounds of the ends of the law). Alpha = 0 or fewer than two values leave
// the outer ends infinite; Alpha outside [0, 1] gives NaN there.
void UniformFit(const TVec& X, double& A, double& B, TConfInt& PCIA, TConfInt& PCIB, double Alpha);

}  // namespace orb
