// Normal and Student's t laws: distribution functions and inverses.
#include <cmath>

#include "numeric/MathCore.h"
#include "numeric/ProbInternal.h"
#include "numeric/Probabilities.h"

namespace orb {

using namespace prob;

double NormalCDF(double X, double Mu, double Sigma) {
  if (AnyNan(X, Mu, Sigma)) return NaN;
  if (Sigma <= 0) return NaN;
  return static_cast<double>(StdNormalCDF((static_cast<long double>(X) - Mu) / Sigma));
}

double NormalCDFInv(double P, double Mu, double Sigma) {
  if (AnyNan(P, Mu, Sigma)) return NaN;
  if (P < 0 || P > 1) return NaN;
  if (Sigma <= 0) return NaN;
  if (P == 0) return -INF;
  if (P == 1) return INF;
  return static_cast<double>(Mu + Sigma * StdNormalInv(P));
}

double StudentCDF(double X, double Nu) {
  if (AnyNan(X, Nu)) return NaN;
  if (Nu < 1) return NaN;
  // The t law tends to the normal one as Nu grows without bound.
  if (std::isinf(Nu)) return static_cast<double>(StdNormalCDF(X));
  if (Nu == 1) {
    // 1/2 + arctan(X)/pi; below zero as arctan(-1/X)/pi, free of the
    // cancellation between 1/2 and arctan(X)/pi in the lower tail.
    if (X < 0) return static_cast<double>(std::atan(-1 / static_cast<long double>(X)) / kPi);
    return static_cast<double>(std::atan(static_cast<long double>(X)) / kPi + 0.5L);
  }
  const long double nu = Nu;
  const long double x2 = static_cast<long double>(X) * X;
  const long double i = IncBetaXY(nu / (nu + x2), x2 / (nu + x2), nu / 2, 0.5L, false);
  if (X > 0) return static_cast<double>(1 - i / 2);
  if (X < 0) return static_cast<double>(i / 2);
  return 0.5;
}

// t = sqrt(Nu (1 - x)/x) with x the beta quantile of 2 min(P, 1 - P). Near
// P = 1/2 x comes close to 1, so there 1 - x is found directly as the
// quantile of Beta(1/2, Nu/2) at |2P - 1| (exact for 1/4 <= P <= 3/4).
double StudentCDFInv(double P, double Nu) {
  if (AnyNan(P, Nu)) return NaN;
  if (Nu < 1 || P > 1 || P < 0) return NaN;
  if (P == 0) return -LARGE;
  if (P == 1) return LARGE;
  const long double p = P;
  if (std::isinf(Nu)) return static_cast<double>(StdNormalInv(p));
  if (Nu == 1) {
    // tan((P - 1/2) pi) = -1/tan(pi P), each tail from its own probability.
    if (p < 0.5L) return static_cast<double>(-1 / std::tan(kPi * p));
    return static_cast<double>(1 / std::tan(kPi * (1 - p)));
  }
  const long double nu = Nu;
  const bool lower = p < 0.5L;
  const long double tail = lower ? 2 * p : 2 * (1 - p);
  long double t;
  if (tail > 0.5L) {
    const long double y = BetaCDFInvL(lower ? 1 - 2 * p : 2 * p - 1, 0.5L, nu / 2);
    t = std::sqrt(nu * y / (1 - y));
  } else {
    const long double x = BetaCDFInvL(tail, nu / 2, 0.5L);
    t = std::sqrt(nu * (1 - x) / x);
  }
  return static_cast<double>(lower ? -t : t);
}

}  // namespace orb
