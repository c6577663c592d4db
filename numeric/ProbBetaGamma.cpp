// Beta, gamma, chi-square and F laws: densities, distribution functions and
// the Newton inverses.
#include <algorithm>
#include <cmath>

#include "numeric/MathCore.h"
#include "numeric/ProbInternal.h"
#include "numeric/Probabilities.h"

namespace orb {

using namespace prob;

namespace {

constexpr int kMaxNewtonSteps = 100;
constexpr long double kGammaTolerance = 1.4901161194e-8L;

long double BetaPDFL(long double X, long double A, long double B) {
  if (X == 0 && A < 1) return kInf;
  if (X == 1 && B < 1) return kInf;
  if (AnyNan(X, A, B)) return kNaN;
  if (A <= 0 || B <= 0 || X < 0 || X > 1) return kNaN;
  if (X > 0 && X < 1)
    return std::exp((A - 1) * std::log(X) + (B - 1) * std::log1p(-X) + LnGammaExt(A + B) -
                    LnGammaExt(A) - LnGammaExt(B));
  return 0;
}

long double BetaCDFL(long double X, long double A, long double B) {
  if (AnyNan(X, A, B)) return kNaN;
  if (A <= 0 || B <= 0) return kNaN;
  if (X >= 1) return 1;
  if (X > 0) return std::min(IncBeta(X, A, B), 1.0L);
  return 0;
}

long double GammaPDFL(long double X, long double A, long double B) {
  if (X == 0 && A < 1) return kInf;
  if (AnyNan(X, A, B)) return kNaN;
  if (A <= 0 || B <= 0) return kNaN;
  if (X > 0) return std::exp((A - 1) * std::log(X) - X / B - LnGammaExt(A) - A * std::log(B));
  if (X == 0 && A == 1) return 1 / B;
  return 0;
}

long double GammaCDFL(long double X, long double A, long double B) {
  if (AnyNan(X, A, B)) return kNaN;
  if (A <= 0 || B <= 0) return kNaN;
  if (X > 0) return std::min(IncGamma(A, X / B), 1.0L);
  return 0;
}

// F(x) - P of the Newton steps. Above P = 1/2 it is formed as
// (1 - P) - (1 - F(x)) from the upper function: 1 - P is exact there, and
// the difference keeps the digits of the small tail probability that F(x) - P
// would lose near P = 1.
long double BetaResidual(long double X, long double A, long double B, long double P) {
  if (P > 0.5L) return (1 - P) - IncBetaXY(X, 1 - X, A, B, true);
  return IncBetaXY(X, 1 - X, A, B, false) - P;
}

long double GammaResidual(long double X, long double A, long double B, long double P) {
  if (P > 0.5L) return (1 - P) - IncGammaUpper(A, X / B);
  return IncGamma(A, X / B) - P;
}

// The domain rule of the two-shape Newton inverses.
template <class Inverse>
double TwoShapeInverse(double P, double A, double B, Inverse Inv) {
  if (AnyNan(P, A, B)) return NaN;
  if (P < 0 || P > 1 || A <= 0 || B <= 0) return NaN;
  return static_cast<double>(Inv(P, A, B));
}

[[noreturn]] void FailedToConverge() { ERaise("Failed to converge!"); }

}  // namespace

namespace prob {

// The step test is relative to the distance from the nearer end of [0, 1]:
// an absolute test would stop on quantiles below 2^-26, and one relative to x
// alone would leave 1 - x with few correct digits. Within 2^-35 of 1 the
// distance is floored there, so that the test asks for no more than the few
// units of extended precision that x near 1 can resolve.
long double BetaCDFInvL(long double P, long double A, long double B) {
  constexpr long double kNearOne = 0x1p-35L;
  if (P == 0 || P == 1) return P;
  long double x = A / (A + B);
  if (x == 0) x = kSqrtEps;
  if (x == 1) x = 1 - kSqrtEps;
  long double dx = 1;
  int steps = 0;
  while (std::fabs(dx) > kSqrtEps * std::min(x, std::max(1 - x, kNearOne)) &&
         steps < kMaxNewtonSteps) {
    dx = BetaResidual(x, A, B, P) / BetaPDFL(x, A, B);
    long double next = x - dx;
    // The ends themselves count as outside: at 0 and 1 the density (0 or
    // INF) stalls the steps.
    if (next <= 0) next = 0.1L * x;
    if (next >= 1) next = 1 - 0.1L * (1 - x);
    x = next;
    ++steps;
  }
  if (steps == kMaxNewtonSteps) FailedToConverge();
  return x;
}

long double GammaCDFInvL(long double P, long double A, long double B) {
  if (P == 1) return kInf;
  if (P == 0) return 0;
  // Log-normal start with the gamma law's mean m = A B and variance A B^2:
  // location 2 ln m - ln(m^2 + v)/2 = ln m - ln(1 + 1/A)/2 and, in the place
  // of the spread, the log-variance ln(1 + 1/A). Written so that neither m^2
  // nor v can overflow.
  const long double logVar = std::log1p(1 / A);
  long double x = std::exp(std::log(A * B) - logVar / 2 + logVar * StdNormalInv(P));
  long double dx = 1;
  int steps = 0;
  // Relative test only: the absolute one would stop on quantiles below 1.5e-8.
  while (std::fabs(dx) > kGammaTolerance * std::fabs(x) && steps < kMaxNewtonSteps) {
    dx = GammaResidual(x, A, B, P) / GammaPDFL(x, A, B);
    if (x - dx <= 0) {  // 0 itself would stall the steps (density 0 or INF)
      dx = x - 0.1L * x;
      x = 0.1L * x;
    } else {
      x -= dx;
    }
    ++steps;
  }
  if (steps == kMaxNewtonSteps) FailedToConverge();
  return x;
}

// F = Nu2 w / (Nu1 (1 - w)) with w the P-quantile of Beta(Nu1/2, Nu2/2). For
// P < 1/2 w comes from P itself; above, 1 - w from 1 - P (exact there), so
// neither a rounded 1 - P nor a difference 1 - w near 1 enters.
long double FCDFInvL(long double P, long double Nu1, long double Nu2) {
  if (P < 0.5L) {
    const long double w = BetaCDFInvL(P, Nu1 / 2, Nu2 / 2);
    return Nu2 * w / (Nu1 * (1 - w));
  }
  const long double z = BetaCDFInvL(1 - P, Nu2 / 2, Nu1 / 2);
  return Nu2 * (1 - z) / (Nu1 * z);
}

}  // namespace prob

double BetaPDF(double X, double A, double B) { return static_cast<double>(BetaPDFL(X, A, B)); }

double BetaCDF(double X, double A, double B) { return static_cast<double>(BetaCDFL(X, A, B)); }

double BetaCDFInv(double P, double A, double B) { return TwoShapeInverse(P, A, B, BetaCDFInvL); }

double GammaPDF(double X, double A, double B) { return static_cast<double>(GammaPDFL(X, A, B)); }

double GammaCDF(double X, double A, double B) { return static_cast<double>(GammaCDFL(X, A, B)); }

double GammaCDFInv(double P, double A, double B) { return TwoShapeInverse(P, A, B, GammaCDFInvL); }

double ChiSquareCDF(double X, std::int32_t Nu) {
  if (Nu <= 0) return NaN;
  return static_cast<double>(GammaCDFL(X, Nu / 2.0L, 2));
}

double ChiSquareCDFInv(double P, std::int32_t Nu) {
  if (Nu < 0) return NaN;
  return GammaCDFInv(P, Nu / 2.0, 2);
}

// 1 - I_z(Nu2/2, Nu1/2) with z = Nu2/(Nu2 + Nu1 X), formed from both z and
// 1 - z = Nu1 X/(Nu2 + Nu1 X) without a subtraction, so that neither tail
// loses its digits.
double FCDF(double X, std::int32_t Nu1, std::int32_t Nu2) {
  if (Nu1 <= 0 || Nu2 <= 0) return NaN;
  if (std::isnan(X)) return NaN;
  if (X <= 0) return 0;
  if (std::isinf(X)) return 1;
  const long double n1x = static_cast<long double>(Nu1) * X, n2 = Nu2, s = n2 + n1x;
  return static_cast<double>(IncBetaXY(n2 / s, n1x / s, Nu2 / 2.0L, Nu1 / 2.0L, true));
}

double FCDFInv(double P, std::int32_t Nu1, std::int32_t Nu2) {
  if (Nu1 <= 0 || Nu2 <= 0) return NaN;
  if (std::isnan(P)) return NaN;
  if (P == 1) return INF;
  if (P > 0 && P < 1) return static_cast<double>(FCDFInvL(P, Nu1, Nu2));
  return 0;
}

}  // namespace orb
