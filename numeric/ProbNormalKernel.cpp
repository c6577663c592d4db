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
//
// Both run over blocks of the vector in loops without branches, which the
// compiler turns into vector lanes (the table entries gathered): the
// distribution function in one pass, the quantile in a pass over every
// element for the centre and one over the tail elements packed together,
// around the vector logarithm. Elements beyond the lanes' range (far tails,
// 0, 1, NaN, outside the domain) come out as NaN and take the scalar rules.
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <iterator>

#include "numeric/MathCore.h"
#include "numeric/ProbInternal.h"
#include "numeric/Probabilities.h"
#include "numeric/kernels/ErrorFreeInternal.h"
#include "numeric/kernels/KernelClones.h"
#include "numeric/kernels/VectorMath.h"

namespace orb::prob {

namespace {

constexpr double kInvSqrt2Pi = 0.39894228040143267794;
constexpr double kLnSqrt2PiD = 0.91893853320467274178;
constexpr double kMaxNode = (kNormalNodeCount - 1) / 16.0;  // 37.5
// R(z + h) for the node j, and in Exponent the -(z h + h^2/2) of the density.
inline double MillsRatio(int J, double H, double& Exponent) {
  Exponent = -(J * 0.0625 * H + 0.5 * H * H);
  return kNormalR[J] + MillsTail(J, H);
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
inline double StartTailZ(double Z) {
  return SQRT2 * (((1.641345311 * Z + 3.429567803) * Z - 1.624906493) * Z - 1.970840454) /
         ((1.6370678 * Z + 3.5438892) * Z + 1);
}
inline double StartTail(double Q) { return StartTailZ(std::sqrt(-std::log(Q))); }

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
        x = Halley(x, q / (kNormalPhi[j] * std::exp(e)) - r);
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

// Error-free sums and products (the build contracts no products into FMAs).
using namespace kernels::error_free;

// e^E as Hi + Lo for |E| <= 1.25, to about 2^-62 relative: e^(n/64) from the
// table times 1 + p(r), r = E - n/64 exact and |r| <= 1/128, p the Taylor
// polynomial to r^7 (the rest below 2e-22). glibc's exp is within 0.51 units
// of the last place, which together with the scalar routine's own rounding
// would leave two units between the two routines, and the extended-precision
// exp is several times slower than this.
inline double ExpDD(double E, double& Lo) {
  // The node's index stays in the table whatever E is (NaN included): the
  // lanes gather from it unguarded.
  double ec = !(E >= -1.25) ? -1.25 : E;
  ec = ec > 1.25 ? 1.25 : ec;
  const int n = static_cast<int>(ec * 64 + (ec < 0 ? -0.5 : 0.5));
  const double r = E - n * 0.015625;
  const double p =
      r *
      (1 + r * (0.5 + r * (1.0 / 6 +
                           r * (1.0 / 24 + r * (1.0 / 120 + r * (1.0 / 720 + r * (1.0 / 5040)))))));
  const double tHi = kExpHi[n + 80], tLo = kExpLo[n + 80];
  // (hi + lo)(1 + p) = hi + (hi p + lo + lo p); the rounding of hi p is
  // below 2^-60 of the result, as p < 0.008.
  double err;
  const double hi = TwoSum(tHi, tHi * p, err);
  Lo = err + tLo + tLo * p;
  return hi;
}

// The density is scaled by 2^64 so that the low parts of the products stay
// clear of the subnormal range at the far end of the table.
constexpr double kScale = 0x1p64, kUnscale = 0x1p-64;

// 2^64 Phi(-(z + h)) as QHi + QLo for the node j, h = HHi + HLo: phi(z),
// R(z + h) and exp(-(z h + h^2/2)) each carried to about 2^-62 or better, so
// that the sum rounds to within one unit of the scalar routine's value; in
// MHi 2^64 phi(z + h) to a unit of its last place.
inline double UpperTailDD(int J, double HHi, double HLo, double& QLo, double& MHi) {
  const double z = J * 0.0625;
  // R(z + h) = r + rLo + a1 h + a2 h^2 + ..., the tail beyond r in double.
  double tail = MillsTail(J, HHi);
  tail += kNormalRLo[J] + kNormalR1[J] * HLo;
  double sLo;
  const double sHi = TwoSum(kNormalR[J], tail, sLo);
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
  const double ph = kNormalPhi[J] * kScale;
  const double mHi = ph * ex;
  const double mLo =
      TwoProdErr(ph, ex, mHi) + ph * exLo + kNormalPhiLo[J] * kScale * ex + mHi * eLo;
  const double qHi = mHi * sHi;
  QLo = TwoProdErr(mHi, sHi, qHi) + mHi * sLo + mLo * sHi;
  MHi = mHi;
  return qHi;
}

// C ? A : B on the bits: a plain select whose arms are long is turned into
// branches, which keep the loop from running in vector lanes.
inline double Select(bool C, double A, double B) {
  const std::uint64_t m = -static_cast<std::uint64_t>(C);
  return std::bit_cast<double>((std::bit_cast<std::uint64_t>(A) & m) |
                               (std::bit_cast<std::uint64_t>(B) & ~m));
}

// Phi(T) for T = THi + TLo with |T| <= kMaxNode, NaN beyond (and for NaN):
// the table's node, the exact offset from it and the double-double tail,
// all in selects, so that a loop over it runs in vector lanes (the table
// entries are gathered).
template <bool OneDouble>
inline double CdfLane(double THi, double TLo, std::size_t& Beyond) {
  const double at = std::fabs(THi);
  const bool inRange = at <= kMaxNode;
  Beyond += !inRange;
  const double ac = inRange ? at : 0.0;
  const int j = static_cast<int>(ac * 16 + 0.5);
  const double h0 = ac - j * 0.0625;  // exact
  double hHi = h0, hLo = 0;
  if constexpr (!OneDouble) {
    const double lo = Select(inRange, TLo, 0.0);  // NaN beyond
    hHi = TwoSum(h0, Select(THi < 0, -lo, lo), hLo);
  }
  double qLo, m;
  const double qHi = UpperTailDD(j, hHi, hLo, qLo, m);
  const double lower = (qHi + qLo) * kUnscale;
  double err;
  const double d = TwoSum(1, -qHi * kUnscale, err);
  const double upper = d + (err - qLo * kUnscale);
  return Select(inRange, Select(THi < 0, lower, upper), NaN);
}

// Both give the number of elements left as NaN.
ORB_KERNEL std::size_t CdfLanesOneDouble(const double* T, double* Out, std::size_t N) {
  std::size_t beyond = 0;
  for (std::size_t i = 0; i < N; ++i) Out[i] = CdfLane<true>(T[i], 0, beyond);
  return beyond;
}

ORB_KERNEL std::size_t CdfLanes(const double* THi, const double* TLo, double* Out, std::size_t N) {
  std::size_t beyond = 0;
  for (std::size_t i = 0; i < N; ++i) Out[i] = CdfLane<false>(THi[i], TLo[i], beyond);
  return beyond;
}

// Work in blocks that stay in the first-level cache; the result of a block
// is written after the input's elements of it have been read, so that Res
// may be X.
constexpr std::size_t kBlock = 512;

// Where a block's results go: straight into Res unless Res overlaps the
// input (then a buffer, copied after the scalar rules have read the input).
inline double* BlockOut(const double* In, double* Res, std::size_t N, double* Buffer) {
  const auto in = reinterpret_cast<std::uintptr_t>(In), res = reinterpret_cast<std::uintptr_t>(Res);
  const std::uintptr_t bytes = N * sizeof(double);
  return in < res + bytes && res < in + bytes ? Buffer : Res;
}

// Mu + Sigma X from the exact product and sum (two doubles each), rounded
// at the end: as good as the scalar routine's extended-precision form,
// without its double rounding.
inline double Affine(double X, double Mu, double Sigma) {
  const double p = Sigma * X;
  const double pLo = TwoProdErr(Sigma, X, p);
  double err;
  const double s = TwoSum(Mu, p, err);
  return s + (err + pLo);
}

constexpr double kTailLimit = 1e-4;
// sqrt(2 pi) = kSqrt2PiHi + kSqrt2PiLo (mpmath, 50 digits).
constexpr double kSqrt2PiHi = 2.5066282746310007, kSqrt2PiLo = -1.8328579980459167e-16;
// 1/3 = kThirdHi + kThirdLo exactly to 2^-108: the low part is 1/(3 2^54).
constexpr double kThirdHi = 1.0 / 3, kThirdLo = 1.0 / (3 * 0x1p54);

// Halley's step in the tail from the start in z = sqrt(-ln q), with the
// residual (q - Phi(-x))/phi(x) from the double-double upper tail: its
// error stays near 2^-60 of the step.
inline double TailStep(double Q, double LnQ) {
  // Positive for q <= 1/2 (0.0004 at 1/2); clamped all the same, as the
  // node needs it.
  const double x0 = StartTailZ(std::sqrt(-LnQ));
  const double x = x0 > 0 ? x0 : 0.0;
  double h, qLo, m;
  const int j = Node(x, h);
  const double qHi = UpperTailDD(j, h, 0, qLo, m);
  // q 2^64 - qHi is exact: the start is within 1e-6.
  return Halley(x, ((Q * kScale - qHi) - qLo) / m);
}

// Halley's step in the centre with its residual R = S(x) - d/phi(x) to
// about half a unit of x: S(x) = x + u (1 + w) with u = x^3/3 from the exact
// square and 1/3 in two parts, the small w = y/5 (1 + y/7 (...)) in double,
// and d sqrt(2 pi) e^(x^2/2) from the exact square, the double-double
// exponential and d's two parts. Rounded to doubles, the terms near x would
// leave a few units of x in the result.
inline double CentralStep(double X, double DHi, double DLo) {
  const double y = X * X;
  const double yLo = TwoProdErr(X, X, y);
  double w = 1;
  for (int k = 0; k + 2 < static_cast<int>(std::size(kOdd)); ++k) w = 1 + y * kOdd[k] * w;
  w *= y * (1.0 / 5);
  const double xy = X * y;
  const double xyLo = TwoProdErr(X, y, xy) + X * yLo;
  const double u = xy * kThirdHi;
  const double uLo = TwoProdErr(xy, kThirdHi, u) + xy * kThirdLo + xyLo * kThirdHi;
  double eLo;
  const double eHi = ExpDD(0.5 * y, eLo);
  const double mHi = kSqrt2PiHi * eHi;
  const double mLo =
      TwoProdErr(kSqrt2PiHi, eHi, mHi) + kSqrt2PiHi * eLo + kSqrt2PiLo * eHi + mHi * (0.5 * yLo);
  const double dm = DHi * mHi;
  const double dmLo = TwoProdErr(DHi, mHi, dm) + DHi * mLo + DLo * mHi;
  // X - dm and its sum with u are exact: dm lies between X and 1.4 X, and
  // X - dm near -1.2 u.
  const double r = ((X - dm) + u) + (u * w + (uLo - dmLo));
  return Halley(X, r);
}

// The quantile by regions: the centre (q = min(P, 1 - P) >= 0.15) in
// every lane, then the tail lanes (1e-4 <= q < 0.15) gathered into a packed
// block around the vector logarithm; the far tails, 0, 1, outside and NaN
// as NaN for the scalar rules.
struct TailLanes {
  double q[kBlock], lnq[kBlock], x[kBlock];
  std::int32_t at[kBlock];
  std::size_t n;
};

// Gives the number of elements for the scalar rules.
ORB_KERNEL std::size_t InvCentral(const double* P, double* Out, double* Q, std::size_t N, double Mu,
                                  double Sigma) {
  std::size_t far = 0;
  for (std::size_t i = 0; i < N; ++i) {
    const double p = P[i];
    const bool upper = p > 0.5;
    const double q = upper ? 1 - p : p;  // exact for P >= 1/2
    const bool central = q >= 0.15;      // false for NaN and outside [0, 1]
    // d = |P - 1/2| as two doubles (rounded to one below P = 1/4, it would
    // carry an error of a unit of x into the quantile); the start only
    // where it is used (its denominator vanishes near |2P - 1| = 1).
    const double pc = Select(central, p, 0.5);
    double dLo;
    const double dHi = TwoSum(Select(upper, pc, 0.5), -Select(upper, 0.5, pc), dLo);
    const double x = CentralStep(StartCentral(2 * dHi), dHi, dLo);
    Q[i] = q;
    Out[i] = Select(central, Affine(Select(upper, x, -x), Mu, Sigma), NaN);
    far += !(q >= kTailLimit);
  }
  return far;
}

// The tail lanes' elements packed, without branches.
void GatherTail(const double* Q, TailLanes& T, std::size_t N) {
  std::size_t m = 0;
  for (std::size_t i = 0; i < N; ++i) {
    const double q = Q[i];
    T.q[m] = q;
    T.at[m] = static_cast<std::int32_t>(i);
    m += q >= kTailLimit && q < 0.15;
  }
  T.n = m;
}

ORB_KERNEL void InvTail(const double* __restrict P, TailLanes& __restrict T, double Mu,
                        double Sigma) {
  const std::size_t n = T.n;
  for (std::size_t k = 0; k < n; ++k) {
    const double x = TailStep(T.q[k], T.lnq[k]);
    T.x[k] = Affine(Select(P[T.at[k]] > 0.5, x, -x), Mu, Sigma);
  }
}

}  // namespace

void NormalCDFKernel(const double* X, double* Res, std::size_t N, double Mu, double Sigma) {
  const bool standard = Mu == 0 && Sigma == 1;
  double buffer[kBlock], tHi[kBlock], tLo[kBlock];
  for (std::size_t start = 0; start < N; start += kBlock) {
    const double* x = X + start;
    const std::size_t n = std::min(kBlock, N - start);
    double* out = BlockOut(x, Res + start, n, buffer);
    std::size_t beyond;
    if (standard) {
      beyond = CdfLanesOneDouble(x, out, n);
    } else {
      // Standardised in extended precision, as the scalar routine does, and
      // carried on as two doubles: rounded to one, t would carry its
      // rounding error t^2 times into the tail.
      for (std::size_t i = 0; i < n; ++i) {
        const long double t = (static_cast<long double>(x[i]) - Mu) / Sigma;
        tHi[i] = static_cast<double>(t);
        tLo[i] = static_cast<double>(t - tHi[i]);  // exact
      }
      beyond = CdfLanes(tHi, tLo, out, n);
    }
    // Beyond the table (results below 1e-307 or 1) and NaN: the scalar rules.
    for (std::size_t i = 0; beyond > 0 && i < n; ++i)
      if (std::isnan(out[i])) out[i] = NormalCDF(x[i], Mu, Sigma);
    if (out == buffer) std::copy(out, out + n, Res + start);
  }
}

void NormalCDFInvKernel(const double* P, double* Res, std::size_t N, double Mu, double Sigma) {
  // Sigma X must not overflow in the splitting of the products.
  if (!(std::fabs(Mu) < 0x1p900 && std::fabs(Sigma) < 0x1p900)) {
    for (std::size_t i = 0; i < N; ++i) {
      const double p = P[i];
      Res[i] = p > 0 && p < 1
                   ? static_cast<double>(Mu + Sigma * static_cast<long double>(StdNormalInvFast(p)))
                   : NormalCDFInv(p, Mu, Sigma);
    }
    return;
  }
  TailLanes tail;
  double buffer[kBlock], q[kBlock];
  for (std::size_t start = 0; start < N; start += kBlock) {
    const double* p = P + start;
    const std::size_t n = std::min(kBlock, N - start);
    double* out = BlockOut(p, Res + start, n, buffer);
    const std::size_t far = InvCentral(p, out, q, n, Mu, Sigma);
    GatherTail(q, tail, n);
    kernels::Ln(tail.q, tail.lnq, static_cast<kernels::Index>(tail.n));
    InvTail(p, tail, Mu, Sigma);
    for (std::size_t k = 0; k < tail.n; ++k) out[tail.at[k]] = tail.x[k];
    // The far tails (q < 1e-4, down to the subnormals), 0, 1, outside and
    // NaN: the scalar rules.
    for (std::size_t i = 0; far > 0 && i < n; ++i) {
      if (!std::isnan(out[i])) continue;
      const double v = p[i];
      out[i] = v > 0 && v < 1 ? Affine(StdNormalInvFast(v), Mu, Sigma) : NormalCDFInv(v, Mu, Sigma);
    }
    if (out == buffer) std::copy(out, out + n, Res + start);
  }
}

}  // namespace orb::prob
