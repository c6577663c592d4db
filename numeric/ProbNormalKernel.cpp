// Double-precision kernels of the vector NormalCDF and NormalCDFInv.
//
// Phi(-t) = phi(t) R(t) with the Mills ratio R expanded in a Taylor series
// about the nearest node z = j/16 of a table (Marsaglia 2004): with h = t - z,
// |h| <= 1/32, R(z + h) = sum a_k h^k, a_0 = R(z), a_1 = R'(z),
// a_{k+1} = (z a_k + a_{k-1})/(k + 1) (from R' = zR - 1). The density is
// phi(z) exp(-(z h + h^2/2)), so that t^2 never has to be rounded: the
// relative error stays at a few units of the last place down to 1e-307.
//
// The quantile takes the start values of the inverse error function and
// refines them by Halley steps on the same expansion: in the centre on
// Phi(x) - 1/2 = phi(x) S(x), S(x) = x + x^3/3 + x^5/15 + ..., so that
// quantiles near 0 keep their relative accuracy, and in the tails on
// Phi(-x) = q with q = min(P, 1 - P) taken from P itself.
#include <cmath>
#include <cstddef>

#include "numeric/MathCore.h"
#include "numeric/ProbInternal.h"
#include "numeric/Probabilities.h"

namespace orb::prob {

namespace {

constexpr double kInvSqrt2Pi = 0.39894228040143267794;
constexpr double kLnSqrt2PiD = 0.91893853320467274178;
constexpr double kMaxNode = (kNormalNodeCount - 1) / 16.0;  // 37.5
// Enough terms for |h| <= 1/32: the k-th term is below 1e-18 of the sum.
constexpr int kSeriesTerms = 9;
constexpr double kInverse[kSeriesTerms + 1] = {0,       1,       1.0 / 2, 1.0 / 3, 1.0 / 4,
                                               1.0 / 5, 1.0 / 6, 1.0 / 7, 1.0 / 8, 1.0 / 9};

// R(z + h) - R(z) = a1 h + a2 h^2 + ... for the node j.
inline double MillsTail(int J, double H) {
  const NormalNode& n = kNormalNodes[J];
  const double z = J * 0.0625;
  double a0 = n.r, a1 = n.r1, pw = H;
  double s = a1 * H;
  for (int k = 1; k < kSeriesTerms; ++k) {
    const double a2 = (z * a1 + a0) * kInverse[k + 1];
    pw *= H;
    s += a2 * pw;
    a0 = a1;
    a1 = a2;
  }
  return s;
}

// R(z + h) for the node j, and in Exponent the -(z h + h^2/2) of the density.
inline double MillsRatio(int J, double H, double& Exponent) {
  Exponent = -(J * 0.0625 * H + 0.5 * H * H);
  return kNormalNodes[J].r + MillsTail(J, H);
}

// Node and offset of |T| for 0 <= |T| <= kMaxNode; H is exact.
inline int Node(double At, double& H) {
  const int j = static_cast<int>(At * 16 + 0.5);
  H = At - j * 0.0625;
  return j;
}

// S(x) = (Phi(x) - 1/2)/phi(x) for 0 <= x <= 1.04: x (1 + y/3 (1 + y/5 (...))),
// the terms beyond y^14/29!! below 1e-17 of the sum.
constexpr double kOdd[] = {1.0 / 29, 1.0 / 27, 1.0 / 25, 1.0 / 23, 1.0 / 21, 1.0 / 19, 1.0 / 17,
                           1.0 / 15, 1.0 / 13, 1.0 / 11, 1.0 / 9,  1.0 / 7,  1.0 / 5,  1.0 / 3};
inline double CentralSeries(double X) {
  const double y = X * X;
  double s = 1;
  for (double inv : kOdd) s = 1 + y * inv * s;
  return X * s;
}

// The start values of ErfInv, scaled to the normal law: the central rational
// approximation for |2P - 1| <= 0.7, the tail one in z = sqrt(-ln q).
inline double StartCentral(double Y) {
  const double z = Y * Y;
  return SQRT2 * Y * (((-0.140543331 * z + 0.914624893) * z - 1.645349621) * z + 0.886226899) /
         ((((0.012229801 * z - 0.329097515) * z + 1.442710462) * z - 2.118377725) * z + 1);
}
inline double StartTail(double Q) {
  const double z = std::sqrt(-std::log(Q));
  return SQRT2 * (((1.641345311 * z + 3.429567803) * z - 1.624906493) * z - 1.970840454) /
         ((1.6370678 * z + 3.5438892) * z + 1);
}

// Halley's step for f with f/f' = R and f''/f' = -X: X - R/(1 + R X/2).
inline double Halley(double X, double R) { return X - R / (1 + 0.5 * R * X); }

inline double StdNormalInvFast(double P) {
  const bool upper = P > 0.5;
  const double q = upper ? 1 - P : P;  // exact for P >= 1/2
  double x;
  if (q >= 0.15) {
    // f(x) = phi(x) S(x) - d with d = |P - 1/2|, exact for q >= 1/4 and
    // within 2^-55 below (x <= 1.04 there, where S converges fast).
    const double d = upper ? P - 0.5 : 0.5 - P;
    // The start is within 1e-6 relative: one cubic step reaches 1e-18.
    x = StartCentral(2 * d);
    const double phi = kInvSqrt2Pi * std::exp(-0.5 * x * x);
    x = Halley(x, CentralSeries(x) - d / phi);
  } else {
    // f(x) = Phi(-x) - q, f/f' = q/phi(x) - R(x).
    x = StartTail(q);
    if (q >= 1e-4) {
      // The start is within 1e-6 relative: one cubic step reaches 1e-18.
      if (x <= kMaxNode) {
        double h, e;
        const int j = Node(x, h);
        const double r = MillsRatio(j, h, e);
        x = Halley(x, q / (kNormalNodes[j].phi * std::exp(e)) - r);
      }
    } else {
      // Further out the start is off by up to 1.1e-3 (at 1e-308), and the
      // cubic steps on Phi(-x) have a constant near x^2/12. Newton steps on
      // ln Phi(-x) - ln q = -z^2/2 - ln sqrt(2 pi) + e + ln R - ln q have one
      // near 1/(2x) instead: two reach 1e-17 from 1e-4 (q >= 1e-20), three
      // from 1.1e-3. The step is R times the residual.
      const double c = std::log(q) + kLnSqrt2PiD;
      const int steps = q >= 1e-20 ? 2 : 3;
      for (int i = 0; i < steps && x <= kMaxNode; ++i) {
        double h, e;
        const int j = Node(x, h);
        const double z = j * 0.0625;
        const double r = MillsRatio(j, h, e);
        x += r * ((e + std::log(r)) - (c + 0.5 * z * z));
      }
    }
  }
  return upper ? x : -x;
}

// Error-free transformations (Dekker 1971, Knuth TAOCP 4.2.2) in plain
// double arithmetic: the build contracts no products into FMAs.
inline double TwoSum(double A, double B, double& Err) {
  const double s = A + B, b = s - A;
  Err = (A - (s - b)) + (B - b);
  return s;
}
inline void Split(double A, double& Hi, double& Lo) {
  const double c = 134217729.0 * A;  // 2^27 + 1
  Hi = c - (c - A);
  Lo = A - Hi;
}
// A B - P exactly, for P = fl(A B).
inline double TwoProdErr(double A, double B, double P) {
  double ah, al, bh, bl;
  Split(A, ah, al);
  Split(B, bh, bl);
  return ((ah * bh - P) + ah * bl + al * bh) + al * bl;
}

// e^E as Hi + Lo for |E| <= 1.25, to about 2^-62 relative: e^(n/64) from the
// table times 1 + p(r), r = E - n/64 exact and |r| <= 1/128, p the Taylor
// polynomial to r^7 (the rest below 2e-22). glibc's exp is within 0.51 units
// of the last place, which together with the scalar routine's own rounding
// would leave two units between the two routines, and the extended-precision
// exp is several times slower than this.
inline double ExpDD(double E, double& Lo) {
  const int n = static_cast<int>(E * 64 + (E < 0 ? -0.5 : 0.5));
  const double r = E - n * 0.015625;
  const double p =
      r *
      (1 + r * (0.5 + r * (1.0 / 6 +
                           r * (1.0 / 24 + r * (1.0 / 120 + r * (1.0 / 720 + r * (1.0 / 5040)))))));
  const ExpNode& t = kExpNodes[n + 80];
  // (hi + lo)(1 + p) = hi + (hi p + lo + lo p); the rounding of hi p is
  // below 2^-60 of the result, as p < 0.008.
  double err;
  const double hi = TwoSum(t.hi, t.hi * p, err);
  Lo = err + t.lo + t.lo * p;
  return hi;
}

// The density is scaled by 2^64 so that the low parts of the products stay
// clear of the subnormal range at the far end of the table.
constexpr double kScale = 0x1p64, kUnscale = 0x1p-64;

// 2^64 Phi(-(z + h)) as QHi + QLo for the node j, h = HHi + HLo: phi(z),
// R(z + h) and exp(-(z h + h^2/2)) each carried to about 2^-62 or better, so
// that the sum rounds to within one unit of the scalar routine's value.
inline double UpperTailDD(int J, double HHi, double HLo, double& QLo) {
  const NormalNode& n = kNormalNodes[J];
  const double z = J * 0.0625;
  // R(z + h) = r + rLo + a1 h + a2 h^2 + ..., the tail beyond r in double.
  double tail = MillsTail(J, HHi);
  tail += n.rLo + n.r1 * HLo;
  double sLo;
  const double sHi = TwoSum(n.r, tail, sLo);
  // e = -(z h + h^2/2) as eHi + eLo. z = j/16 has at most 10 significant
  // bits, so z times the halves of h is exact; h^2/2 < 2^-11 is rounded by
  // less than 2^-65.
  const double p1 = z * HHi, p2 = 0.5 * HHi * HHi;
  double hh, hl, e3;
  Split(HHi, hh, hl);
  const double eHi = -TwoSum(p1, p2, e3);
  const double eLo = -(e3 + ((z * hh - p1) + z * hl) + (z + HHi) * HLo);
  double exLo;
  const double ex = ExpDD(eHi, exLo);
  // m = phi(z) exp(e), then q = m R.
  const double ph = n.phi * kScale;
  const double mHi = ph * ex;
  const double mLo = TwoProdErr(ph, ex, mHi) + ph * exLo + n.phiLo * kScale * ex + mHi * eLo;
  const double qHi = mHi * sHi;
  QLo = TwoProdErr(mHi, sHi, qHi) + mHi * sLo + mLo * sHi;
  return qHi;
}

}  // namespace

void NormalCDFKernel(const double* X, double* Res, std::size_t N, double Mu, double Sigma) {
  const bool standard = Mu == 0 && Sigma == 1;
  for (std::size_t i = 0; i < N; ++i) {
    double hHi, hLo = 0;
    bool negative;
    int j;
    if (standard) {
      const double t = X[i], at = std::fabs(t);
      if (!(at <= kMaxNode)) {  // beyond the table, and NaN
        Res[i] = NormalCDF(X[i], Mu, Sigma);
        continue;
      }
      negative = t < 0;
      j = Node(at, hHi);
    } else {
      // Standardised in extended precision, as the scalar routine does, and
      // the offset from the node kept to 64 bits: rounded to double, t would
      // carry its rounding error t^2 times into the tail.
      const long double t = (static_cast<long double>(X[i]) - Mu) / Sigma, at = std::fabs(t);
      if (!(at <= kMaxNode)) {
        Res[i] = NormalCDF(X[i], Mu, Sigma);
        continue;
      }
      negative = t < 0;
      j = static_cast<int>(static_cast<double>(at) * 16 + 0.5);
      const long double h = at - j * 0.0625L;  // exact
      hHi = static_cast<double>(h);
      hLo = static_cast<double>(h - hHi);
    }
    double qLo;
    const double qHi = UpperTailDD(j, hHi, hLo, qLo);
    if (negative) {
      Res[i] = (qHi + qLo) * kUnscale;
    } else {
      double err;
      const double d = TwoSum(1, -qHi * kUnscale, err);
      Res[i] = d + (err - qLo * kUnscale);
    }
  }
}

void NormalCDFInvKernel(const double* P, double* Res, std::size_t N, double Mu, double Sigma) {
  for (std::size_t i = 0; i < N; ++i) {
    const double p = P[i];
    if (p > 0 && p < 1)
      Res[i] = static_cast<double>(Mu + Sigma * static_cast<long double>(StdNormalInvFast(p)));
    else
      Res[i] = NormalCDFInv(p, Mu, Sigma);
  }
}

}  // namespace orb::prob
