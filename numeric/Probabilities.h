// Probability densities, distribution functions and their inverses: beta,
// binomial, chi-square, F, gamma, hypergeometric, normal, Student's t and
// Weibull, over the regularised incomplete gamma and beta functions and the
// error function. Free functions without state, safe on any thread.
//
// Every scalar routine works in extended precision (long double) and returns
// a double. Outside its domain a routine returns NaN, INF, LARGE or a fixed
// value as documented at each routine; only the beta and gamma inverses (and
// the t, F and chi-square inverses through them) raise ("Failed to
// converge!"), and ErfInv for |Y| > 1.
//
// Accuracy: at least 13 correct digits wherever the value's condition number
// is at most 1e5, for P from the smallest normal double to 1 - 2^-53, shapes
// from 1e-3 to 1e6 and counts up to 2^31 (tested against mpmath).
#pragma once

#include <cstdint>

namespace orb {

class TVec;

// The largest finite result of the unbounded inverses (StudentCDFInv at P = 0
// and 1, ErfInv at -1 and 1): a few units below the largest double, so that
// it still tells a saturated quantile from an overflowed one.
inline constexpr double LARGE = 1.797693134862315e308;

// ---------------------------------------------------------------------------
// Densities, distribution functions and inverses.

// Beta density with shape parameters A, B. The poles X = 0 (A < 1) and X = 1
// (B < 1) give INF before the parameters are checked; at X = 0 with A = 1 the
// density is its limit B (at X = 1 with B = 1 it is A), elsewhere at the ends 0.
double BetaPDF(double X, double A, double B);
// Beta distribution function: NaN for A <= 0 or B <= 0, 0 for X <= 0, 1 for X >= 1.
double BetaCDF(double X, double A, double B);
// Inverse beta distribution function: Newton steps on the logarithm of the
// smaller tail probability in the logarithm of the smaller of x and 1 - x,
// kept in a bracket by bisection, from a tail or normal start. P = 0 and
// P = 1 give themselves; a quantile closer to 0 or 1 than a double resolves
// gives 0 or 1. Raises "Failed to converge!" after 100 steps, where the
// distribution function gives NaN, and where the result's distribution
// function misses P by more than the rounding of the result explains.
double BetaCDFInv(double P, double A, double B);

// Binomial distribution function of N experiments with success probability P,
// at the integer part of X. NaN for P outside [0, 1], N <= 0 or X > N; 0 for X < 0.
double BinomCDF(double X, std::int32_t N, double P);

// Chi-square distribution function and its inverse with Nu degrees of freedom.
double ChiSquareCDF(double X, std::int32_t Nu);
double ChiSquareCDFInv(double P, std::int32_t Nu);

// F distribution function and its inverse, numerator Nu1 and denominator Nu2
// degrees of freedom. FCDFInv gives INF at P = 1 and 0 for P = 0 or outside [0, 1].
double FCDF(double X, std::int32_t Nu1, std::int32_t Nu2);
double FCDFInv(double P, std::int32_t Nu1, std::int32_t Nu2);

// Gamma density, distribution function and inverse with shape A and scale B.
double GammaPDF(double X, double A, double B);
double GammaCDF(double X, double A, double B);
// The same Newton steps in ln x from the better of a tail start and Wilson and
// Hilferty's. INF at P = 1, 0 at P = 0 and where the quantile is below half
// the smallest subnormal; raises "Failed to converge!" as BetaCDFInv does.
double GammaCDFInv(double P, double A, double B);

// Probability of X successes in N draws without replacement from a population
// of M holding K successes. NaN outside the parameters' support (X > N or
// X > K included), 0 for X < 0 and where more failures are needed than the
// population holds. X need not be whole.
double HypGeometricPDF(double X, std::int32_t M, std::int32_t K, std::int32_t N);
// The smallest count whose cumulative probability reaches P - EPS, at most
// min(N, K): from a Cornish-Fisher start by summing the smaller tail, at a
// cost that grows with the law's standard deviation only.
double HypGeometricCDFInv(double P, std::int32_t M, std::int32_t K, std::int32_t N);

// Normal distribution function and its inverse. Both keep their relative
// accuracy far into the lower tail (the upper one is the complement of it).
double NormalCDF(double X, double Mu = 0.0, double Sigma = 1.0);
double NormalCDFInv(double P, double Mu = 0.0, double Sigma = 1.0);

// Student's t distribution function and inverse; Nu >= 1 need not be whole.
// StudentCDFInv gives -LARGE at P = 0 and LARGE at P = 1.
double StudentCDF(double X, double Nu);
double StudentCDFInv(double P, double Nu);

// Quantiles of the two discrete laws that the distribution fits need: the
// smallest count k with CDF(k) >= P, tested with a relative allowance of
// 64 EPS on the side of the smaller of P and 1 - P, so that a P that is
// itself a rounded value of the distribution function gives its own count.
// Both give NaN for P outside [0, 1] or a parameter outside its domain, 0 at
// P = 0 and INF at P = 1.
//
// Number of failures before the R-th success, success probability Prob;
// R = 0 gives 0 (no trials are needed).
double NegBinomCDFInv(double P, std::int32_t R, double Prob);
// Poisson law of mean Lambda (finite, >= 0; Lambda = 0 gives 0). Counts are
// exact up to 2^62 (above 2^53 rounded up to the next double); beyond, NaN.
double PoissonCDFInv(double P, double Lambda);

// ---------------------------------------------------------------------------
// Vector forms: input first, result last. The result is sized like the input
// (real, same length), then filled element by element from the scalar rule;
// it may be the input itself. A complex input raises " X.Complex = true " (or
// " P.Complex = true ") and leaves Res untouched.

void BetaPDF(const TVec& X, double A, double B, TVec& Res);
void GammaPDF(const TVec& X, double A, double B, TVec& Res);
void StudentCDF(const TVec& X, double Nu, TVec& Res);
void NormalCDF(const TVec& X, double Mu, double Sigma, TVec& Res);
void NormalCDFInv(const TVec& P, double Mu, double Sigma, TVec& Res);
void HypGeometricCDFInv(const TVec& P, std::int32_t M, std::int32_t K, std::int32_t N, TVec& Res);
// By vector operations block by block (800 elements), without domain checks
// and without an input check: the values follow the operations' results.
// NormalPDF: exp(-((X - Mu)/Sigma)^2/2)/(Sigma SQRT2PI); WeibullPDF:
// A B X^(B-1) exp(-A X^B); WeibullCDFInv: (-ln(1 - P)/A)^(1/B).
void NormalPDF(const TVec& X, double Mu, double Sigma, TVec& Res);
void WeibullPDF(const TVec& X, double A, double B, TVec& Res);
void WeibullCDFInv(const TVec& P, double A, double B, TVec& Res);
// The P-quantile of the F law with the degrees of freedom Nu1[i], Nu2[i]
// (real, need not be whole). As the limits of the law, Nu1[i] = 0 gives 0 and
// Nu2[i] = 0 gives INF for 0 < P < 1; negative or NaN degrees of freedom give
// NaN. Raises " Nu1.Complex = true " / " Nu2.Complex = true " for a complex
// vector and "Nu1.Length <> Nu2.Length" for unequal lengths. Res is sized like Nu1.
void FCDFInv(double P, const TVec& Nu1, const TVec& Nu2, TVec& Res);

// ---------------------------------------------------------------------------
// Special functions beneath the distributions, in extended precision. They
// give NaN for a NaN argument and their limits for infinite ones; an
// expansion that has not converged within its iteration cap gives NaN. The
// incomplete gamma function uses Temme's uniform expansion for shapes of 100
// and more near x = a, so it converges for every shape.

// Regularised lower incomplete gamma function P(A, X); 0 for A <= 0 or X <= 0.
long double IncGamma(long double A, long double X);
// Its series, for X < A + 1.
long double IncGammaSer(long double A, long double X);
// The continued fraction of the upper function Q(A, X) (modified Lentz), for X >= A + 1.
long double IncGammaCF(long double A, long double X);
// Regularised upper incomplete gamma function Q(A, X) = 1 - P(A, X), formed
// without the cancellation of the subtraction where Q is small.
long double IncGammaUpper(long double A, long double X);

// Regularised incomplete beta function I_X(A, B); 0 for A <= 0, B <= 0 or X
// outside [0, 1].
long double IncBeta(long double X, long double A, long double B);
// Its continued fraction (modified Lentz), for X < (A + 1)/(A + B + 2).
long double IncBetaCF(long double A, long double B, long double X);

// Error function and its complement (the complement keeps its relative
// accuracy for large X).
long double Erf(long double X);
long double Erfc(long double X);
// Inverse error function: -LARGE at Y = -1, LARGE at Y = 1, raises
// "abs(y) > 0" for |Y| > 1.
long double ErfInv(long double Y);

}  // namespace orb
