// Incomplete gamma and beta functions, the error function and its inverse.
// The expansions are those of Numerical Recipes (Press et al., 2nd ed.,
// sections 6.2 and 6.4): the series and the Legendre continued fraction of
// the incomplete gamma function, the continued fraction of the incomplete
// beta function, both fractions by the modified Lentz method.

#include <cmath>

#include "numeric/MathCore.h"
#include "numeric/ProbInternal.h"
#include "numeric/Probabilities.h"

namespace orb {

using namespace prob;

namespace {

// The expansions need O(sqrt(max(A, X))) terms; the cap covers shapes up to
// about 1e9 and turns anything beyond into NaN instead of a hang.
constexpr int kMaxTerms = 1000000;
constexpr long double kMinDouble = MINDOUBLE;

// exp(-X + A ln X - ln Gamma(A)), the common factor of P(A, X) and Q(A, X).
long double GammaFront(long double A, long double X) {
  return std::exp(-X + A * std::log(X) - LnGammaExt(A));
}

long double Guard(long double V) { return std::fabs(V) < kMinDouble ? kMinDouble : V; }

// P(A, X) or Q(A, X) on A > 0, X > 0, both finite.
long double IncGammaFinite(long double A, long double X, bool Upper) {
  if (X < A + 1) {
    const long double p = IncGammaSer(A, X);
    return Upper ? 1 - p : p;
  }
  const long double q = IncGammaCF(A, X);
  return Upper ? q : 1 - q;
}

// Domain rules and limits shared by P and Q; returns true with V set when
// they decide.
bool IncGammaLimits(long double A, long double X, bool Upper, long double& V) {
  if (AnyNan(A, X)) return V = kNaN, true;
  if (A <= 0 || X <= 0) return V = Upper ? 1 : 0, true;
  if (std::isinf(X) && std::isinf(A)) return V = kNaN, true;
  if (std::isinf(X)) return V = Upper ? 0 : 1, true;
  if (std::isinf(A)) return V = Upper ? 1 : 0, true;
  return false;
}

// The sign of X; ErfInv's branches are odd in Y.
long double Signed(long double X, bool Negative) { return Negative ? -X : X; }

// Start value of the inverse error function for |Y| <= 0.7 (central
// rational approximation) and for the tail variable z = sqrt(-ln((1 - |Y|)/2)).
constexpr long double a0 = 0.886226899L, a1 = -1.645349621L, a2 = 0.914624893L, a3 = -0.140543331L;
constexpr long double b0 = -2.118377725L, b1 = 1.442710462L, b2 = -0.329097515L, b3 = 0.012229801L;
constexpr long double c0 = -1.970840454L, c1 = -1.624906493L, c2 = 3.429567803L, c3 = 1.641345311L;
constexpr long double d0 = 3.5438892L, d1 = 1.6370678L;

long double ErfInvCentral(long double Y) {
  const long double z = Y * Y;
  long double x =
      Y * (((a3 * z + a2) * z + a1) * z + a0) / ((((b3 * z + b2) * z + b1) * z + b0) * z + 1);
  for (int i = 0; i < 2; ++i) x -= (Erf(x) - Y) / (2 / kSqrtPi * std::exp(-x * x));
  return x;
}

// x > 0 with erfc(x) = 2Q for 0 < Q < 0.15, from Q itself rather than from
// 1 - 2Q, which no longer holds Q's digits far in the tail. Newton steps on
// ln erfc(x) - ln 2Q: the logarithm is nearly quadratic in x, so the steps
// converge from the rational start where steps on erfc itself would overshoot
// by orders of magnitude.
long double ErfInvTail(long double Q) {
  const long double z = std::sqrt(-std::log(Q));
  long double x = (((c3 * z + c2) * z + c1) * z + c0) / ((d1 * z + d0) * z + 1);
  for (int i = 0; i < 12; ++i) {
    const long double e = Erfc(x);
    // d/dx ln erfc(x) = -2 exp(-x^2) / (sqrt(pi) erfc(x))
    const long double dx = std::log(e / (2 * Q)) * e * kSqrtPi / (-2 * std::exp(-x * x));
    x -= dx;
    // Quadratic convergence: a step below 2^-32 relative leaves an error near 2^-64.
    if (!(std::fabs(dx) > 0x1p-32L * x)) break;
  }
  return x;
}

}  // namespace

namespace prob {

long double StdNormalCDF(long double T) {
  if (std::isnan(T)) return kNaN;
  const long double h = T * T / 2;
  if (T < 0) return IncGammaUpper(0.5L, h) / 2;
  const long double p = (1 + IncGamma(0.5L, h)) / 2;
  return p > 1 ? 1 : p;
}

long double StdNormalInv(long double P) {
  // |2P - 1| <= 0.7 is the central range of the start; 2P - 1 is exact there.
  if (P < 0.15L) return -kSqrt2 * ErfInvTail(P);
  if (P > 0.85L) return kSqrt2 * ErfInvTail(1 - P);
  return kSqrt2 * ErfInvCentral(2 * P - 1);
}

}  // namespace prob

long double IncGammaSer(long double A, long double X) {
  long double ap = A, del = 1 / A, sum = del;
  for (int n = 0; n < kMaxTerms; ++n) {
    ap += 1;
    del *= X / ap;
    sum += del;
    if (std::fabs(del) < std::fabs(sum) * kEps) return sum * GammaFront(A, X);
  }
  return kNaN;
}

long double IncGammaCF(long double A, long double X) {
  long double b = X + 1 - A, c = 1 / kMinDouble, d = 1 / b, h = d;
  for (int i = 1; i <= kMaxTerms; ++i) {
    const long double an = -i * (i - A);
    b += 2;
    d = 1 / Guard(an * d + b);
    c = Guard(b + an / c);
    const long double del = d * c;
    h *= del;
    if (std::fabs(del - 1) < kEps) return GammaFront(A, X) * h;
  }
  return kNaN;
}

long double IncGamma(long double A, long double X) {
  long double v;
  if (IncGammaLimits(A, X, false, v)) return v;
  return IncGammaFinite(A, X, false);
}

long double IncGammaUpper(long double A, long double X) {
  long double v;
  if (IncGammaLimits(A, X, true, v)) return v;
  return IncGammaFinite(A, X, true);
}

long double IncBetaCF(long double A, long double B, long double X) {
  const long double qab = A + B, qap = A + 1, qam = A - 1;
  long double c = 1, d = 1 / Guard(1 - qab * X / qap), h = d;
  for (int m = 1; m <= kMaxTerms; ++m) {
    const int m2 = 2 * m;
    long double aa = m * (B - m) * X / ((qam + m2) * (A + m2));
    d = 1 / Guard(1 + aa * d);
    c = Guard(1 + aa / c);
    h *= d * c;
    aa = -(A + m) * (qab + m) * X / ((A + m2) * (qap + m2));
    d = 1 / Guard(1 + aa * d);
    c = Guard(1 + aa / c);
    const long double del = d * c;
    h *= del;
    if (std::fabs(del - 1) < kEps) return h;
  }
  return kNaN;
}

long double IncBeta(long double X, long double A, long double B) {
  return IncBetaXY(X, 1 - X, A, B, false);
}

namespace prob {

long double IncBetaXY(long double X, long double Y, long double A, long double B, bool Upper) {
  if (AnyNan(X, Y, A, B)) return kNaN;
  long double v;  // the lower function where a rule decides
  if (A <= 0 || B <= 0 || X < 0 || X > 1) {
    v = 0;
  } else if (X == 0 || Y == 0) {
    v = X == 0 ? 0 : 1;
  } else if (std::isinf(A) || std::isinf(B)) {
    // An infinite shape puts all mass at the far end of [0, 1].
    if (std::isinf(A) && std::isinf(B)) return kNaN;
    v = std::isinf(A) ? 0 : 1;
  } else {
    const long double front = std::exp(LnGammaExt(A + B) - LnGammaExt(A) - LnGammaExt(B) +
                                       A * std::log(X) + B * std::log(Y));
    if (X < (A + 1) / (A + B + 2)) {
      const long double lower = front * IncBetaCF(A, B, X) / A;
      return Upper ? 1 - lower : lower;
    }
    const long double upper = front * IncBetaCF(B, A, Y) / B;
    return Upper ? upper : 1 - upper;
  }
  return Upper ? 1 - v : v;
}

}  // namespace prob

long double Erf(long double X) {
  const long double p = IncGamma(0.5L, X * X);
  return X < 0 ? -p : p;
}

long double Erfc(long double X) {
  if (X < 0) return 1 + IncGamma(0.5L, X * X);
  return IncGammaUpper(0.5L, X * X);
}

long double ErfInv(long double Y) {
  if (std::isnan(Y)) return kNaN;
  if (std::fabs(Y) > 1) ERaise("abs(y) > 0");
  if (Y == 1) return LARGE;
  if (Y == -1) return -LARGE;
  if (std::fabs(Y) <= 0.7L) return ErfInvCentral(Y);
  return Signed(ErfInvTail((1 - std::fabs(Y)) / 2), Y < 0);
}

}  // namespace orb
