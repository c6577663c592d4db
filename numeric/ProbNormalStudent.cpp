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

namespace prob {

StudentLaw::StudentLaw(double Nu)
    : nu_(Nu), shape_(Nu > 1 && std::isfinite(Nu) ? BetaShape(Nu / 2.0L, 0.5L) : BetaShape(1, 1)) {}

double StudentLaw::operator()(double X) const {
  if (AnyNan(X, nu_)) return NaN;
  if (nu_ < 1) return NaN;
  if (std::isinf(X)) return X > 0 ? 1 : 0;
  // The t law tends to the normal one as Nu grows without bound.
  if (std::isinf(nu_)) return static_cast<double>(StdNormalCDF(X));
  if (nu_ == 1) {
    // 1/2 + arctan(X)/pi; below zero as arctan(-1/X)/pi, free of the
    // cancellation between 1/2 and arctan(X)/pi in the lower tail.
    if (X < 0) return static_cast<double>(std::atan(-1 / static_cast<long double>(X)) / kPi);
    return static_cast<double>(std::atan(static_cast<long double>(X)) / kPi + 0.5L);
  }
  if (X == 0) return 0.5;
  const long double nu = nu_;
  const long double x2 = static_cast<long double>(X) * X;
  const long double i = IncBetaShaped(shape_, nu / (nu + x2), x2 / (nu + x2), false);
  return static_cast<double>(X > 0 ? 1 - i / 2 : i / 2);
}

}  // namespace prob

// Finite degrees of freedom through the kernel of the vector form, so that
// both give the same values; infinite ones (the normal law) and invalid ones
// by the law's own rules.
double StudentCDF(double X, double Nu) {
  if (StudentKernelServes(Nu)) return StudentCDFKernel(X, Nu);
  return StudentLaw(Nu)(X);
}

// t = sqrt(Nu y/x) with (x, y = 1 - x) the beta quantile of 2 min(P, 1 - P)
// under Beta(Nu/2, 1/2). Near P = 1/2 the quantile's side beyond 1/2 is
// found directly: 1 - 2 min(P, 1 - P) is exact for 1/4 <= P <= 3/4, and y
// keeps its digits as it tends to 0.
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
  const long double rest = lower ? 1 - 2 * p : 2 * p - 1;
  long double y;
  const long double x = BetaQuantile(tail, rest, nu / 2, 0.5L, y);
  const long double t = std::sqrt(nu * y / x);
  return static_cast<double>(lower ? -t : t);
}

}  // namespace orb
