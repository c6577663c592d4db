#include "numeric/VectorMath.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

#include "numeric/KernelClones.h"

// The element loops below are branch-free (selects only, no calls, no
// float-to-integer conversions), so that the compiler vectorises them; the
// special values are patched in by the final selects or, NaN, run through
// the arithmetic.

namespace orb::kernels {

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

// Adding 1.5·2^52 rounds a double of magnitude below 2^51 to an integer in the
// low bits of the sum (round to nearest even, the fixed rounding mode).
constexpr double kRoundMagic = 0x1.8p52;
constexpr std::uint64_t kRoundMagicBits = std::bit_cast<std::uint64_t>(kRoundMagic);

// 2^k for an integer-valued double k in [-1022, 1023], built from its bits.
inline double Pow2(double k) {
  const std::uint64_t bits = std::bit_cast<std::uint64_t>(k + kRoundMagic) - kRoundMagicBits;
  return std::bit_cast<double>((bits + 1023u) << 52);
}

// Argument reduction as in fdlibm's e_exp.c (Sun Microsystems, 1993):
// r = x - k·ln2 with ln2 split in two, so that hi = x - k·Ln2Hi is exact and
// r = hi - lo. Then e^r = 1 + r + r²·Q(r) on |r| <= ln2/2, with Q of degree
// 10: the Chebyshev fit of (e^r - 1 - r)/r² (mpmath chebyfit, 50 digits),
// max error 1.7e-19 in e^r. No division: the polynomial runs on multiplies
// and adds only, and 1 + hi is split exactly (Fast2Sum) so that the one
// rounding of size 1/2 ulp is the last addition; error below 0.8 ulp.
constexpr double kLn2Hi = 6.93147180369123816490e-01;
constexpr double kLn2Lo = 1.90821492927058770002e-10;
constexpr double kInvLn2 = 1.44269504088896338700e+00;
constexpr double Q0 = 0x1.0000000000000p-1;
constexpr double Q1 = 0x1.5555555555557p-3;
constexpr double Q2 = 0x1.5555555555556p-5;
constexpr double Q3 = 0x1.11111111100d5p-7;
constexpr double Q4 = 0x1.6c16c16c162d1p-10;
constexpr double Q5 = 0x1.a01a01abeb69fp-13;
constexpr double Q6 = 0x1.a01a01a6da7e2p-16;
constexpr double Q7 = 0x1.71de0226bd07ap-19;
constexpr double Q8 = 0x1.27e4db5e389d2p-22;
constexpr double Q9 = 0x1.af4e000e84be8p-26;
constexpr double Q10 = 0x1.1f73102e57f8bp-29;

inline double ExpKernel(double x) {
  // Beyond these bounds the result is INF or 0 already; the clamp keeps k
  // small enough for the two-factor scaling below.
  // (Each comparison stands alone: a nested select would be a conditional
  // comparison, which the compiler may not vectorise under trapping math.)
  double xc = x < -746.0 ? -746.0 : x;
  xc = xc > 710.0 ? 710.0 : xc;
  const double k = (xc * kInvLn2 + kRoundMagic) - kRoundMagic;
  const double hi = xc - k * kLn2Hi;
  const double lo = k * kLn2Lo;
  const double r = hi - lo;
  // Q in two halves (Estrin), so that fewer steps wait on each other.
  const double r2 = r * r;
  const double qa = Q0 + r * (Q1 + r * (Q2 + r * (Q3 + r * (Q4 + r * Q5))));
  const double qb = Q6 + r * (Q7 + r * (Q8 + r * (Q9 + r * Q10)));
  const double r6 = r2 * (r2 * r2);
  const double p = r2 * (qa + r6 * qb);
  // s + e = 1 + hi exactly, as |hi| < 1.
  const double s = 1.0 + hi;
  const double e = (1.0 - s) + hi;
  const double y = s + (e - (lo - p));
  // 2^k in two factors: each stays normal for k in [-1077, 1025], and the
  // product rounds once when the result is subnormal.
  const double k1 = (k * 0.5 + kRoundMagic) - kRoundMagic;
  const double k2 = k - k1;
  // A NaN x runs through the clamps and every step above as NaN.
  return (y * Pow2(k1)) * Pow2(k2);
}

// fdlibm's e_log.c (Sun Microsystems, 1993): x = 2^k·z with
// sqrt(1/2) <= z < sqrt(2), f = z - 1 (exact), s = f/(2+f) and
// ln z = f - (f²/2 - s·(f²/2 + R(s²))), R the degree-7 Remez polynomial of
// fdlibm (|s| <= 3 - 2·sqrt(2)); error below 1 ulp. The reduction takes the
// offset of x's bits from those of sqrt(1/2): its exponent field is k and
// its mantissa field z's, with no compare. The loop runs in two passes over
// short blocks, the reduction with the division and then the rest, so that
// the division's latency holds up nothing: its throughput keeps pace.
// Division-free forms measured slower on AVX-512 and AVX2 machines: a table
// of 1/c and ln c (Tang 1990) needs two gathers per element, which cost more
// than the whole kernel, and a polynomial in f alone needs degree 20 plus an
// exact f² for 1 ulp, some 25 operations more than the division saves.
constexpr double Lg1 = 6.666666666666735130e-01;
constexpr double Lg2 = 3.999999999940941908e-01;
constexpr double Lg3 = 2.857142874366239149e-01;
constexpr double Lg4 = 2.222219843214978396e-01;
constexpr double Lg5 = 1.818357216161805012e-01;
constexpr double Lg6 = 1.531383769920937332e-01;
constexpr double Lg7 = 1.479819860511658591e-01;
constexpr double kTwo52 = 0x1p52;
constexpr std::uint64_t kTwo52Bits = std::bit_cast<std::uint64_t>(kTwo52);
constexpr std::uint64_t kMantissa = (std::uint64_t(1) << 52) - 1;
constexpr std::uint64_t kOneBits = std::bit_cast<std::uint64_t>(1.0);
constexpr std::uint64_t kSqrtHalfBits = 0x3fe6a09e667f3bcd;  // sqrt(1/2) rounded

// k, f and s of x > 0 (other x give values that LnFinish replaces).
inline void LnReduce(double x, double& k, double& f, double& s) {
  // Subnormals are scaled into the normal range first.
  const bool tiny = x < std::numeric_limits<double>::min();
  const double xs = x * (tiny ? 0x1p54 : 1.0);
  const std::uint64_t u = std::bit_cast<std::uint64_t>(xs) + (kOneBits - kSqrtHalfBits);
  // k as a double, without an integer-to-double conversion.
  const double eb = std::bit_cast<double>((u >> 52) | kTwo52Bits);
  k = eb - (tiny ? kTwo52 + (1023.0 + 54.0) : kTwo52 + 1023.0);
  f = std::bit_cast<double>((u & kMantissa) + kSqrtHalfBits) - 1.0;
  s = f / (2.0 + f);
}

inline double LnFinish(double x, double k, double f, double s) {
  // One Horner chain: the passes over blocks let the chains of several
  // elements overlap, so fewer operations beat a shorter chain.
  const double z = s * s;
  const double R = z * (Lg1 + z * (Lg2 + z * (Lg3 + z * (Lg4 + z * (Lg5 + z * (Lg6 + z * Lg7))))));
  const double hfsq = 0.5 * f * f;
  const double y = k * kLn2Hi - ((hfsq - (s * (hfsq + R) + k * kLn2Lo)) - f);
  // x = INF gives INF, x = 0 gives -INF, x < 0 and NaN give NaN.
  const bool isInf = x == kInf;
  const bool isZero = x == 0.0;
  const bool positive = x > 0.0;
  double res = positive ? y : NaN;
  res = isZero ? -kInf : res;
  return isInf ? x : res;
}

}  // namespace

ORB_KERNEL void Div(const double* a, const double* b, double* r, Index n) {
  for (Index i = 0; i < n; ++i) r[i] = a[i] / b[i];
}

ORB_KERNEL void Exp(const double* a, double* r, Index n) {
  for (Index i = 0; i < n; ++i) r[i] = ExpKernel(a[i]);
}

ORB_KERNEL void Ln(const double* a, double* r, Index n) {
  constexpr Index kBlock = 64;
  double k[kBlock], f[kBlock], s[kBlock];
  for (Index i0 = 0; i0 < n; i0 += kBlock) {
    const Index m = n - i0 < kBlock ? n - i0 : kBlock;
    const double* x = a + i0;
    for (Index i = 0; i < m; ++i) LnReduce(x[i], k[i], f[i], s[i]);
    double* y = r + i0;
    for (Index i = 0; i < m; ++i) y[i] = LnFinish(x[i], k[i], f[i], s[i]);
  }
}

ORB_KERNEL void Sqrt(const double* a, double* r, Index n) {
  for (Index i = 0; i < n; ++i) r[i] = std::sqrt(a[i]);
}

}  // namespace orb::kernels
