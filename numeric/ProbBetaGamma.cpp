// Beta, gamma, chi-square and F laws: densities, distribution functions and
// their quantiles.
#include <algorithm>
#include <cmath>
#include <limits>

#include "numeric/MathCore.h"
#include "numeric/ProbInternal.h"
#include "numeric/Probabilities.h"

namespace orb {

using namespace prob;

namespace {

constexpr int kMaxNewtonSteps = 100;
// The quantiles stop when a step changes the logarithm of the unknown by
// less than this: about 1/32 of the rounding of a double.
constexpr long double kStepTolerance = 0x1p-58L;
// Far enough below the smallest double that, for every caller, a smaller
// beta quantile rounds to the same result (Student's t is sqrt(nu y/x), F is
// Nu2 x/(Nu1 y) with Nu at most 2^31).
constexpr long double kBetaTiny = 0x1p-2300L;

[[noreturn]] void FailedToConverge() { ERaise("Failed to converge!"); }

// The value of h (increasing in the unknown w) and its slope dh/d(ln w).
struct Residual {
  long double h, slope;
};

// Newton steps in ln w on h(w) = 0, from W inside the bracket (Lo, Hi) in
// which h changes sign (Hi may be INF; h increasing in w when Increasing).
// A step that leaves the bracket, or that does not halve the step before the
// last, is replaced by bisection in ln w (rtsafe, Press et al. 9.4): the
// steps converge quadratically where the function is smooth and never
// diverge where it is not. Returns false on NaN or at the step cap.
template <class F>
bool SafeLogNewton(long double& W, long double Lo, long double Hi, bool Increasing, F Eval) {
  long double step = kInf, before = kInf;
  for (int i = 0; i < kMaxNewtonSteps; ++i) {
    const Residual r = Eval(W);
    if (std::isnan(r.h)) return false;
    if (r.h == 0) return true;
    if ((r.h > 0) == Increasing)
      Hi = W;
    else
      Lo = W;
    // An infinite residual (a tail probability beyond the range of long
    // double) only narrows the bracket.
    long double next = kNaN;
    long double s = -r.h / r.slope;
    if (std::isfinite(s) && std::fabs(s) <= 0.5L * std::fabs(before)) next = W + W * std::expm1(s);
    if (!(next > Lo && next < Hi)) {
      next = std::isinf(Hi) ? W * 16 : std::sqrt(Lo) * std::sqrt(Hi);
      s = std::log(next / W);
    }
    before = step;
    step = s;
    W = next;
    if (std::fabs(s) <= kStepTolerance || Hi <= Lo * (1 + kStepTolerance)) return true;
  }
  return false;
}

// The result's check: its residual is within what rounding the unknown W to
// a double (spacing Spacing there) explains, or within 2^-43 of the target's
// logarithm (13 digits of the probability).
bool ResidualWithinRounding(const Residual& R, long double W, long double Spacing) {
  return std::fabs(R.h) <= std::max(0x1p-43L, 2 * std::fabs(R.slope) * Spacing / W);
}

long double UlpAbove(double X) {
  return std::nextafter(X, std::numeric_limits<double>::infinity()) - static_cast<long double>(X);
}

long double BetaCDFL(long double X, long double A, long double B) {
  if (AnyNan(X, A, B)) return kNaN;
  if (A <= 0 || B <= 0) return kNaN;
  if (X >= 1) return 1;
  if (X > 0) return std::min(IncBeta(X, A, B), 1.0L);
  return 0;
}

long double GammaCDFL(long double X, long double A, long double B) {
  if (AnyNan(X, A, B)) return kNaN;
  if (A <= 0 || B <= 0) return kNaN;
  if (X > 0) return std::min(IncGamma(A, X / B), 1.0L);
  return 0;
}

// The domain rule of the two-shape inverses.
bool TwoShapeDomain(double P, double A, double B) {
  return !AnyNan(P, A, B) && P >= 0 && P <= 1 && A > 0 && B > 0;
}

}  // namespace

namespace prob {

BetaDensity::BetaDensity(double A, double B)
    : a_(A),
      b_(B),
      finite_(A > 0 && B > 0 && std::isfinite(A) && std::isfinite(B)),
      shape_(finite_ ? BetaShape(A, B) : BetaShape(1, 1)) {}

// x^(a-1) y^(b-1) / B(a, b) as the prefactor over x y. At the ends with a
// (or b) equal to 1 the density is its limit b (or a), so that the uniform
// law has density 1 on all of [0, 1].
double BetaDensity::operator()(double X) const {
  if (X == 0 && a_ < 1) return INF;
  if (X == 1 && b_ < 1) return INF;
  if (AnyNan(X, a_, b_)) return NaN;
  if (a_ <= 0 || b_ <= 0 || X < 0 || X > 1) return NaN;
  if (!finite_) {
    // An infinite shape puts all mass at one point.
    if (std::isinf(a_) && std::isinf(b_)) return NaN;
    return 0;
  }
  if (X > 0 && X < 1) {
    const long double x = X, y = 1 - x;
    return static_cast<double>(std::exp(shape_.LnPrefix(x, y)) / (x * y));
  }
  if (X == 0 && a_ == 1) return b_;
  if (X == 1 && b_ == 1) return a_;
  return 0;
}

GammaDensity::GammaDensity(double A, double B)
    : a_(A),
      b_(B),
      finite_(A > 0 && B > 0 && std::isfinite(A) && std::isfinite(B)),
      lnC_(finite_
               ? (std::log(static_cast<long double>(A)) - std::log(2 * kPi)) / 2 - LnGammaStar(A)
               : 0) {}

// x^(a-1) e^(-x/b) / (Gamma(a) b^a) = prefix(a, x/b)/x.
double GammaDensity::operator()(double X) const {
  if (X == 0 && a_ < 1) return INF;
  if (AnyNan(X, a_, b_)) return NaN;
  if (a_ <= 0 || b_ <= 0) return NaN;
  if (X > 0) {
    // At infinity, and for infinite parameters, the density vanishes.
    if (std::isinf(X) || !finite_) return 0;
    const long double x = static_cast<long double>(X) / b_;
    long double dev;
    const long double d = x - a_;
    if (std::fabs(d) <= 0.5L * a_)
      dev = a_ * Log1pmx(d / a_);
    else
      dev = a_ * std::log(x / a_) - d;
    return static_cast<double>(std::exp(dev + lnC_) / X);
  }
  if (X == 0 && a_ == 1) return 1 / b_;
  return 0;
}

// Side selection: h at x = 1/2 tells on which side of 1/2 the quantile lies,
// and there the unknown is the smaller of x and 1 - x, so that both keep
// their relative accuracy. h = ln T(x) - ln t for the lower target T = I_x
// and t = P (P <= Q), h = ln t - ln T(x) for the upper one T = 1 - I_x,
// t = Q: h increases with x in both cases, dh/dx = f(x)/T(x).
long double BetaQuantile(long double P, long double Q, long double A, long double B,
                         long double& Y) {
  if (P == 0) return Y = 1, 0;
  if (Q == 0) return Y = 0, 1;
  // The median of a symmetric law, exactly.
  if (A == B && P == Q) return Y = 0.5L, 0.5L;
  const BetaShape shape(A, B);
  const bool lower = P <= Q;
  const long double lnT = std::log(lower ? P : Q);
  // The residual at (x, y) and dh/dx times x y.
  const auto at = [&](long double x, long double y) {
    const long double tail = IncBetaShaped(shape, x, y, !lower);
    const long double h = lower ? std::log(tail) - lnT : lnT - std::log(tail);
    return Residual{h, std::exp(shape.LnPrefix(x, y)) / tail};
  };
  const Residual half = at(0.5L, 0.5L);
  if (half.h == 0) return Y = 0.5L, 0.5L;
  const bool smallX = half.h > 0;
  // The residual in w = min(x, 1 - x); the slope is d h/d ln w.
  const auto eval = [&](long double w) {
    Residual r = smallX ? at(w, 1 - w) : at(1 - w, w);
    r.slope = smallX ? r.slope / (1 - w) : -r.slope / (1 - w);
    return r;
  };
  // Start values: the tail of the smaller side, I_x ~ x^a/(a B(a, b)) (or
  // its mirror), and the normal approximation; the better of the two starts.
  const long double lnBeta = LnGammaExt(A) + LnGammaExt(B) - LnGammaExt(A + B);
  const long double a = smallX ? A : B, target = smallX ? P : Q;
  long double start[2];
  int starts = 0;
  start[starts++] = std::exp((std::log(target) + std::log(a) + lnBeta) / a);
  const long double s = A + B, mean = (smallX ? A : B) / s;
  const long double sd = std::sqrt(A * B / (s * s * (s + 1)));
  // w = mean + sd z with z the normal quantile of w's own side.
  const long double normal = mean + sd * StdNormalInv(target);
  if (normal > 0) start[starts++] = normal;
  long double lo = kBetaTiny, hi = 0.5L, w = 0, best = kInf;
  for (int i = 0; i < starts; ++i) {
    if (!(start[i] > 0)) continue;
    const long double v = std::clamp(start[i], kBetaTiny * 2, 0.25L);
    const Residual r = eval(v);
    if (std::isnan(r.h)) continue;
    if ((r.h > 0) == smallX)
      hi = std::min(hi, v);
    else
      lo = std::max(lo, v);
    if (std::fabs(r.h) < best && std::isfinite(r.slope)) best = std::fabs(r.h), w = v;
  }
  if (!(w > lo && w < hi)) w = std::sqrt(lo) * std::sqrt(hi);
  if (!SafeLogNewton(w, lo, hi, smallX, eval)) FailedToConverge();
  // Below the bracket's floor the quantile rounds like the floor itself.
  if (w <= kBetaTiny * 2) {
    const Residual r = eval(kBetaTiny);
    if ((r.h > 0) == smallX) w = 0;
  } else if (!ResidualWithinRounding(eval(w), w, w * 0x1p-53L)) {
    // The callers' results (x, Student's t, F) are accurate where w is.
    FailedToConverge();
  }
  if (smallX) return Y = 1 - w, w;
  return Y = w, 1 - w;
}

long double GammaQuantile(long double P, long double Q, long double A, long double Tiny) {
  if (P == 0) return 0;
  if (Q == 0) return kInf;
  const bool lower = P <= Q;
  const long double lnT = std::log(lower ? P : Q);
  // h = ln P(a, x) - ln P or ln Q - ln Q(a, x), increasing in x, and
  // dh/d ln x = x f(x)/T = prefix(a, x)/T.
  const auto eval = [&](long double x) {
    const long double tail = lower ? IncGamma(A, x) : IncGammaUpper(A, x);
    const long double h = lower ? std::log(tail) - lnT : lnT - std::log(tail);
    return Residual{h, GammaPrefix(A, x) / tail};
  };
  // Start values: the lower tail P ~ x^a/Gamma(a + 1), the upper tail
  // Q ~ x^(a-1) e^-x/Gamma(a) by fixed-point steps, and Wilson and
  // Hilferty's cube-root normal approximation; the best of them starts.
  long double start[3];
  int starts = 0;
  if (lower) start[starts++] = std::exp((lnT + LnGammaExt(A + 1)) / A);
  if (!lower) {
    const long double lnGammaA = LnGammaExt(A);
    long double x = std::max({1.0L, A, -lnT});
    for (int i = 0; i < 4; ++i) x = std::max(1.0L, -lnT + (A - 1) * std::log(x) - lnGammaA);
    start[starts++] = x;
  }
  const long double c = 1 / (9 * A), wh = 1 - c + StdNormalInv(P) * std::sqrt(c);
  if (wh > 0) start[starts++] = A * wh * wh * wh;
  long double lo = Tiny, hi = kInf, x = 0, best = kInf;
  for (int i = 0; i < starts; ++i) {
    const long double v = std::max(start[i], Tiny * 2);
    if (!std::isfinite(v)) continue;
    const Residual r = eval(v);
    if (std::isnan(r.h)) continue;
    if (r.h > 0)
      hi = std::min(hi, v);
    else
      lo = std::max(lo, v);
    if (std::fabs(r.h) < best && std::isfinite(r.slope)) best = std::fabs(r.h), x = v;
  }
  if (!(x > lo && x < hi)) x = std::isinf(hi) ? lo * 16 : std::sqrt(lo) * std::sqrt(hi);
  if (!SafeLogNewton(x, lo, hi, true, eval)) FailedToConverge();
  if (x <= Tiny * 2 && eval(Tiny).h >= 0) return 0;
  // The check at the double that the caller will return (scale 1 here;
  // the scaled result's relative rounding is the same).
  const double xd = static_cast<double>(x);
  if (xd > 0 && std::isfinite(xd) && !ResidualWithinRounding(eval(xd), xd, UlpAbove(xd)))
    FailedToConverge();
  return x;
}

long double FCDFInvL(long double P, long double Nu1, long double Nu2) {
  long double y;
  const long double x = BetaQuantile(P, 1 - P, Nu1 / 2, Nu2 / 2, y);
  return Nu2 * x / (Nu1 * y);
}

}  // namespace prob

double BetaPDF(double X, double A, double B) { return BetaDensity(A, B)(X); }

double BetaCDF(double X, double A, double B) { return static_cast<double>(BetaCDFL(X, A, B)); }

// The check of the result: the residual at the double returned, in the
// unknown that the solver used (x below 1/2, 1 - x above).
double BetaCDFInv(double P, double A, double B) {
  if (!TwoShapeDomain(P, A, B)) return NaN;
  if (std::isinf(A) || std::isinf(B)) {
    if (std::isinf(A) && std::isinf(B)) return NaN;
    return P == 0 ? 0 : P == 1 ? 1 : std::isinf(A) ? 1 : 0;
  }
  const long double p = P, q = 1 - p;
  long double y;
  const double x = static_cast<double>(BetaQuantile(p, q, A, B, y));
  if (x > 0 && x < 1) {
    const BetaShape shape(A, B);
    const bool lower = p <= q;
    const long double xl = x, yl = 1 - xl;
    const long double tail = IncBetaShaped(shape, xl, yl, !lower);
    const long double h = lower ? std::log(tail / p) : std::log(q / tail);
    // dh/dx = f/T; the spacing of doubles at x.
    const long double dhdx = std::exp(shape.LnPrefix(xl, yl)) / (tail * xl * yl);
    if (!(std::fabs(h) <= std::max(0x1p-43L, 2 * dhdx * UlpAbove(x)))) FailedToConverge();
  }
  return x;
}

double GammaPDF(double X, double A, double B) { return GammaDensity(A, B)(X); }

double GammaCDF(double X, double A, double B) { return static_cast<double>(GammaCDFL(X, A, B)); }

double GammaCDFInv(double P, double A, double B) {
  if (!TwoShapeDomain(P, A, B)) return NaN;
  if (P == 1) return INF;
  if (P == 0) return 0;
  if (std::isinf(A) || std::isinf(B)) return INF;
  const long double p = P;
  // Quantiles below half the smallest subnormal round to 0.
  const long double tiny = 0x1p-1075L / B;
  return static_cast<double>(GammaQuantile(p, 1 - p, A, tiny) * B);
}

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
