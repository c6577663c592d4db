// Random samples of seventeen distributions written into a caller's vector:
// beta, binomial, chi-square, exponential, F, gamma, geometric,
// hypergeometric, log-normal, negative binomial, normal, Poisson, Rayleigh,
// Student's t, continuous and discrete uniform and Weibull.
//
// Common frame of every routine:
// - Results keeps its length (the sample size) and must be real; every value
//   is overwritten. A length of 0 returns at once without error.
// - Draws come from the per-vector streams of the numeric core: every call
//   resets the streams of the vectors it draws into, so each call starts
//   freshly seeded streams from the program-wide source
//   (SeedHostRandomForTesting makes a run reproducible). Uniform draws U lie
//   in [2^-52, 1 - 2^-52), so ln U and ln(1 - U) are finite.
// - The parameter checks named at each routine, then the complex check, stand
//   before the computation and raise their message unchanged; a failure of
//   the computation comes behind "<Routine> : ". A NaN parameter fails every
//   check but that of RandomUniform.
// - The methods are vectorised: Results is worked through in blocks of 1024
//   values, each pass draws a block with one generator call and transforms
//   it with whole-block loops; rejection and counting methods draw again
//   only for the elements still open. Temporaries of one block come from the
//   object cache, so no call allocates however long Results is.
// - The counting laws keep their counting methods while these are fast and
//   switch above fixed points of their parameters (named in
//   RandomInternal.h) to exact methods whose cost per value does not grow
//   with the parameters, so no parameter makes a call run long.
// - Parameterisations: gamma shape A and scale B; Weibull
//   F(x) = 1 - exp(-A·x^B); geometric and negative binomial count failures
//   before the first / R-th success; hypergeometric: population M, successes
//   K, draws N; discrete uniform on 1 .. N.
#pragma once

#include <cstdint>

#include "numeric/Orbanum.h"

namespace orb {

// G1/(G1 + G2) of two unit gammas; formed from their logarithms when a shape
// is below 1, where the gammas may underflow. Raises
// "RandomBeta: (A<=0) or (B<=)", "RandomBeta: A = INF or B = INF",
// "RandomBeta: Results.Complex=true".
void RandomBeta(double A, double B, TVec& Results);
// Successes in N attempts: up to 8 attempts by N passes of uniform draws
// counted below P (N <= 0 gives zeros); beyond, with p = min(P, 1 - P), by
// inversion of a table of the distribution function while N·p < 10, and by
// Hormann's BTRD (1993) from there. Raises "RandomBinom: (p < 0) or ( p > 1)",
// "RandomBinom: Results.Complex=true".
void RandomBinom(std::int32_t N, double P, TVec& Results);
// Gamma(Nu/2, 2). Nu <= 0 arrives as
// "RandomChiSquare : RandomGamma: A<=0 or B<=0 ". Raises
// "RandomChiSquare : Results.Complex=true".
void RandomChiSquare(std::int32_t Nu, TVec& Results);
// -Mu·ln U. Raises "RandomExponent: mu <= 0!",
// "RandomExponent : Results.Complex=true".
void RandomExponent(double Mu, TVec& Results);
// (X1/Nu1)/(X2/Nu2) of two chi-square samples. Raises
// "RandomF:(ANu1<=0) or (ANu2<=0)", "RandomF : Results.Complex=true".
void RandomF(std::int32_t Nu1, std::int32_t Nu2, TVec& Results);
// Shape A, scale B: A = 1 exponential, A > 1 Best's rejection (Best 1978,
// algorithm XG; any finite A), A < 1 Johnk's method (Johnk 1964). Samples
// beyond the double range are INF. Raises
// "RandomGamma: A<=0 or B<=0 " (with the trailing blank),
// "RandomGamma: A = INF", "RandomGamma: B = INF",
// "RandomGamma : Results.Complex=true".
void RandomGamma(double A, double B, TVec& Results);
// Trunc(ln U/ln(1 - P)): failures before the first success, 0 < P <= 1
// (P = 1 gives zeros); counts stay doubles, however large. Raises
// "RandomGeometric: (p < 0 ) or (p >= 1)" for P < 0, P > 1 or NaN,
// "RandomGeometric: p = 0", "RandomGeometric : Results.Complex=true".
void RandomGeometric(double P, TVec& Results);
// Up to a standard deviation of 20 the inverse distribution function of the
// hypergeometric law at U, by a cumulative table built once per call (the
// counts equal HypGeometricCDFInv(U, M, K, N)); beyond, Stadlober's ratio of
// uniforms (HRUA, 1989). Results is zeroed first, then the checks
// run inside the wrapper: "RandomHypGeometric: N > M + K",
// "RandomHypGeometric: M, K or N < 0", "RandomHypGeometric: (N > M) or (K > M)",
// "RandomHypGeometric : Results.Complex=true", each behind
// "RandomHypGeometric : ".
void RandomHypGeometric(std::int32_t M, std::int32_t K, std::int32_t N, TVec& Results);
// exp(Mu + Sigma·Z). Raises "RandomLogNormal: sigma < 0",
// "RandomLogNormal : Results.Complex=true".
void RandomLogNormal(double Mu, double Sigma, TVec& Results);
// Failures before the R-th success: up to 12 successes the sum of R geometric
// samples per element (R passes over the whole vector), beyond a Poisson
// count whose mean is gamma(R) with scale (1 - P)/P; means beyond the double
// range give INF. Raises
// "RandomNegBinom: (p < 0 ) or (p >= 1)" for R < 1, P < 0, P > 1 or NaN,
// "RandomNegBinom: p = 0", "RandomNegBinom : Results.Complex=true".
void RandomNegBinom(std::int32_t R, double P, TVec& Results);
// Raises "RandomNormal: sigma < 0", "RandomNormal : Results.Complex=true".
void RandomNormal(double Mu, double Sigma, TVec& Results);
// Below Lambda = 2 the number of partial sums of unit exponential variables
// below Lambda (a pass per count); up to 10 inversion of a table of the
// distribution function; from 10 on Hormann's PTRS (1993), for any finite
// Lambda (counts above 2^53 are rounded to doubles). Raises
// "RandomPoisson: lambda <= 0", "RandomPoisson: lambda = INF",
// "RandomPoisson : Results.Complex=true".
void RandomPoisson(double Lambda, TVec& Results);
// sqrt(N1² + N2²) of two normal(0, B) samples; B < 0 arrives as
// "RandomRayleigh : RandomNormal: sigma < 0". Raises
// "RandomRayleigh : Results.Complex=true".
void RandomRayleigh(double B, TVec& Results);
// Nu = 1: Z1/Z2; Nu = 2: the inversion (U - 1/2)·sqrt(2)/sqrt(U(1 - U)) with U
// on [0, 1) (U = 0 gives -INF); Nu > 2: (V - 1/2)·sqrt(Nu)/sqrt(V(1 - V)) with
// V beta(Nu/2, Nu/2). Raises "RandomStudent: v <= 0",
// "RandomStudent : Results.Complex=true".
void RandomStudent(std::int32_t Nu, TVec& Results);
// Uniform on [A, B) (A = B gives A; NaN bounds give NaN). Raises
// "RandomUniform: a > b", "RandomUniform: a or b is infinite",
// "RandomUniform : Results.Complex=true".
void RandomUniform(double A, double B, TVec& Results);
// Ceil(N·U): 1 .. N; N = 0 gives zeros. Raises "RandomUniformD: N < 0",
// "RandomUniformD : Results.Complex=true".
void RandomUniformD(std::int32_t N, TVec& Results);
// (-ln(U)/A)^(1/B). Raises "RandomWeibull: (a<=0) or (b<=0)",
// "RandomWeibull : Results.Complex=true".
void RandomWeibull(double A, double B, TVec& Results);

}  // namespace orb
