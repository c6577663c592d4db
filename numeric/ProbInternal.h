// Extended-precision kernels shared by the Prob*.cpp files of the
// Probabilities unit; not part of its interface.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>

#include "numeric/MathCore.h"

namespace orb::prob {

inline constexpr long double kPi = 3.141592653589793238462643383279502884L;
inline constexpr long double kSqrtPi = 1.772453850905516027298167483341145183L;
inline constexpr long double kSqrt2 = 1.414213562373095048801688724209698079L;
inline constexpr long double kLnSqrt2Pi = 0.918938533204672741780329736405617640L;
// 2^-52, the convergence threshold of the expansions.
inline constexpr long double kEps = EPS;
// 2^-26 = sqrt(EPS), the step tolerance of the Newton inverses.
inline constexpr long double kSqrtEps = 1.4901161193847656e-8L;
inline constexpr long double kNaN = std::numeric_limits<long double>::quiet_NaN();
inline constexpr long double kInf = std::numeric_limits<long double>::infinity();

// The prefactors of the incomplete functions subtract log-gammas of the size
// of A ln A; rounded to double they would cost 1e-14 relative at shapes of a
// few hundred already, so they use MathCore's LnGammaExt.

// I_X(A, B), or with Upper its complement 1 - I_X(A, B) = I_Y(B, A), from X
// and Y = 1 - X given apart, so that the smaller of the two keeps its digits
// where the caller forms it without a subtraction (x^2/(nu + x^2) beside
// nu/(nu + x^2)). Domain rules and limits as for IncBeta.
long double IncBetaXY(long double X, long double Y, long double A, long double B, bool Upper);

// Standard normal distribution function; the lower tail is formed from the
// upper incomplete gamma function so that it keeps its relative accuracy.
long double StdNormalCDF(long double T);
// Standard normal quantile for 0 < P < 1.
long double StdNormalInv(long double P);

// The Newton inverses on valid arguments (0 <= P <= 1, shapes > 0); they
// raise "Failed to converge!" after 100 steps.
long double BetaCDFInvL(long double P, long double A, long double B);
long double GammaCDFInvL(long double P, long double A, long double B);
// F quantile for 0 < P < 1 and positive degrees of freedom; the beta quantile
// is taken on whichever side keeps the result's relative accuracy.
long double FCDFInvL(long double P, long double Nu1, long double Nu2);

// Nodes z = j/16 of the vector kernels of the normal law (ProbNormalTable.cpp).
struct NormalNode {
  double r;    // Mills ratio R(z) = Phi(-z)/phi(z)
  double r1;   // R'(z) = z R(z) - 1
  double phi;  // density phi(z)
};
inline constexpr int kNormalNodeCount = 601;  // up to z = 37.5
extern const NormalNode kNormalNodes[kNormalNodeCount];

// The vector kernels: Res[i] = NormalCDF(X[i], Mu, Sigma) and
// NormalCDFInv(P[i], Mu, Sigma) in double precision, within a few units of
// the last place of the extended-precision scalar routines; the arguments
// are valid (Sigma > 0 and finite Mu), the elements anything.
void NormalCDFKernel(const double* X, double* Res, std::size_t N, double Mu, double Sigma);
void NormalCDFInvKernel(const double* P, double* Res, std::size_t N, double Mu, double Sigma);

inline bool AnyNan(long double A) { return std::isnan(A); }
template <class... T>
bool AnyNan(long double A, T... Rest) {
  return std::isnan(A) || AnyNan(static_cast<long double>(Rest)...);
}

}  // namespace orb::prob
