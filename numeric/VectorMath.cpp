#include "numeric/VectorMath.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include "numeric/ExpReductionInternal.h"
#include "numeric/KernelClones.h"

// The element loops below are branch-free (selects only, no calls, no
// float-to-integer conversions), so that the compiler vectorises them; the
// special values are patched in by the final selects or, NaN, run through
// the arithmetic.

namespace orb::kernels {

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

using namespace exp_reduction;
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

// The vector ln of the AVX2 and baseline builds (the AVX-512 build's follows
// below): fdlibm's e_log.c (Sun Microsystems, 1993): x = 2^k·z with
// sqrt(1/2) <= z < sqrt(2), f = z - 1 (exact), s = f/(2+f) and
// ln z = f - (f²/2 - s·(f²/2 + R(s²))), R the degree-7 Remez polynomial of
// fdlibm (|s| <= 3 - 2·sqrt(2)); error below 1 ulp. The reduction takes the
// offset of x's bits from those of sqrt(1/2): its exponent field is k and
// its mantissa field z's, with no compare. The loop runs in two passes over
// short blocks, the reduction with the division and then the rest, so that
// the division's latency holds up nothing: its throughput keeps pace.
// Division-free forms measured slower there: a table of 1/c and ln c needs
// a load per element and entry (no in-register permute of 16 doubles
// before AVX-512), and a polynomial in f alone needs degree 20 plus an exact
// f² for 1 ulp, some 25 operations more than the division saves.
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

__attribute__((always_inline)) inline void LnDivision(const double* a, double* r, Index n) {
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

#if ORB_KERNEL_VERSIONS
// The vector ln of the AVX-512 build, without a division: Tang's table method
// (ACM TOMS 16, 1990) on eight lanes at a time. x = 2^k·z with z in
// [OFF, 2·OFF), OFF = 0x1.6555p-1; the top four bits of z's offset from OFF
// (in its bits) pick one of 16 intervals, read from registers by permutes.
// With ic the interval's 1/c rounded to 26 bits (c its middle; 1 for the
// interval around 1, which 1 splits two to one so that both sides reach
// |r| <= 1/48):
//   ln x = k·ln2 - ln(ic) + log1p(r),  r = z·ic - 1 in [-0.0298, 0.0298],
// r exact as the rounded product less 1 plus the product's error (FMA: this
// build has it). -ln(ic) = LogCHi + LogCLo from mpmath (50 digits), LogCHi a
// multiple of 2^-43 so that k·ln2hi + LogCHi is exact;
// log1p(r) = r - r²/2 + r³·P(r), P the degree-7 Chebyshev fit of
// (log1p(r) - r + r²/2)/r³ on [-0.0298, 0.0298] (mpmath chebyfit; below
// 0.003 ulp of ln x). The exact pieces are summed by a Fast2Sum and the rest
// once, last: worst error 0.54 ulp over 2e7 arguments.
// Blocks of positive normal numbers take the path without the special-value
// selects; other blocks and the remainder take the full one.
typedef double LnV8 __attribute__((vector_size(64)));
typedef std::uint64_t LnU8 __attribute__((vector_size(64)));

constexpr std::uint64_t kLnOff = 0x3fe6555500000000;
constexpr double kLnInvC[16] = {
    0x1.66c6180000000p+0, 0x1.57b8690000000p+0, 0x1.49e1178000000p+0, 0x1.3d1c180000000p+0,
    0x1.314abf8000000p+0, 0x1.2652cb0000000p+0, 0x1.1c1d9b8000000p+0, 0x1.12979c0000000p+0,
    0x1.09afc08000000p+0, 0x1.0000000000000p+0, 0x1.e6a7530000000p-1, 0x1.cb5d578000000p-1,
    0x1.b2f93c0000000p-1, 0x1.9d0ac88000000p-1, 0x1.8937520000000p-1, 0x1.7734c90000000p-1};
constexpr double kLnLogCHi[16] = {-0x1.599d723c16000p-2, -0x1.2db8fab3df800p-2,
                                  -0x1.03a26c1305000p-2, -0x1.b66a9245e6000p-3,
                                  -0x1.68a280dda2000p-3, -0x1.1db318422a000p-3,
                                  -0x1.aad1c0ff1c000p-4, -0x1.1f2b61b3e4000p-4,
                                  -0x1.303fa0867c000p-5, 0.0,
                                  0x1.9feca8cb54000p-5,  0x1.bc55e6a934000p-4,
                                  0x1.4de7932d12000p-3,  0x1.b7dbfadf0e000p-3,
                                  0x1.0e4cebb52f800p-2,  0x1.3e4f2ce079000p-2};
constexpr double kLnLogCLo[16] = {-0x1.392a8a243c0a4p-45, -0x1.202685e9bc647p-45,
                                  0x1.0613ac7304395p-46,  -0x1.2b9554de8ad42p-45,
                                  0x1.78db1d578d1b7p-46,  0x1.ebf3f320b14a2p-45,
                                  0x1.553f36921fed8p-47,  -0x1.1fa29d07238aap-45,
                                  -0x1.2b449f8071aebp-45, 0.0,
                                  0x1.fe8d00b39b7c9p-45,  0x1.daa5a99601eb9p-45,
                                  0x1.cb35f0894ff36p-45,  -0x1.5d2ea896cbf15p-45,
                                  0x1.cf52dac77487dp-45,  -0x1.1b567ea58096ep-45};
constexpr double P0 = 0x1.555555555554dp-2;
constexpr double P1 = -0x1.ffffffffffff1p-3;
constexpr double P2 = 0x1.9999999a25cf4p-3;
constexpr double P3 = -0x1.55555555d5dc7p-3;
constexpr double P4 = 0x1.24923d193e1fcp-3;
constexpr double P5 = -0x1.ffffe9eb219b6p-4;
constexpr double P6 = 0x1.c7c5ecad278d6p-4;
constexpr double P7 = -0x1.9a34f5752a8a5p-4;

#define ORB_LN_INLINE ORB_KERNEL_AVX512 __attribute__((always_inline)) inline

ORB_LN_INLINE LnV8 LnLoad(const double* p) {
  LnV8 v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

ORB_LN_INLINE void LnStore(double* p, LnV8 v) { std::memcpy(p, &v, sizeof v); }

// Entries i of a 16-entry table, i taken modulo 16 (one vpermt2pd).
ORB_LN_INLINE LnV8 LnLookup(const double (&t)[16], LnU8 i) {
  const LnV8 lo = {t[0], t[1], t[2], t[3], t[4], t[5], t[6], t[7]};
  const LnV8 hi = {t[8], t[9], t[10], t[11], t[12], t[13], t[14], t[15]};
  return __builtin_shuffle(lo, hi, i);
}

template <bool Special>
ORB_LN_INLINE LnV8 LnTable(LnV8 x) {
  LnV8 xs = x;
  LnV8 bias = LnV8{} + (kTwo52 + 1023.0);
  if constexpr (Special) {
    // Subnormals are scaled into the normal range first.
    const auto tiny = x < std::numeric_limits<double>::min();
    xs = tiny ? x * 0x1p54 : x;
    bias = tiny ? bias + 54.0 : bias;
  }
  // The exponent field of u is k's, its mantissa field z's offset from OFF.
  const LnU8 u = reinterpret_cast<LnU8>(xs) + (kOneBits - kLnOff);
  const LnV8 k = reinterpret_cast<LnV8>((u >> 52) | kTwo52Bits) - bias;
  const LnU8 i = u >> 48;
  const LnV8 z = reinterpret_cast<LnV8>((u & kMantissa) + kLnOff);
  const LnV8 ic = LnLookup(kLnInvC, i);
  // rh + pe = z·ic - 1 exactly: p = z·ic rounded and pe its error (both by
  // FMA, so that no contraction can fuse p into rh), rh = p - 1 exact by
  // Sterbenz; pe is 0 where ic = 1. Then s + e = k·ln2hi + LogCHi + rh
  // (Fast2Sum: the first is 0 or the larger).
  LnV8 p, pe;
  for (int l = 0; l < 8; ++l) {
    p[l] = __builtin_fma(z[l], ic[l], 0.0);
    pe[l] = __builtin_fma(z[l], ic[l], -p[l]);
  }
  const LnV8 rh = p - 1.0;
  const LnV8 r = rh + pe;
  const LnV8 a = k * kLn2Hi + LnLookup(kLnLogCHi, i);
  const LnV8 s = a + rh;
  const LnV8 e = (a - s) + rh;
  const LnV8 q = P0 + r * (P1 + r * (P2 + r * (P3 + r * (P4 + r * (P5 + r * (P6 + r * P7))))));
  const LnV8 tail = ((e + pe) + (k * kLn2Lo + LnLookup(kLnLogCLo, i))) + (r * r) * (r * q - 0.5);
  LnV8 y = s + tail;
  if constexpr (Special) {
    // x = INF gives INF, x = 0 gives -INF, x < 0 and NaN give NaN.
    y = x > 0.0 ? y : NaN;
    y = x == 0.0 ? -kInf : y;
    y = x == kInf ? x : y;
  }
  return y;
}

// Whether all 64 values from p are positive normal numbers: their bits less
// those of the smallest normal are at most the span up to the largest as
// unsigned integers. One maximum over the block, a tree of eight.
ORB_LN_INLINE bool LnAllNormal(const double* p) {
  constexpr std::uint64_t kMin = 0x0010000000000000, kSpan = 0x7fefffffffffffff - kMin;
  LnU8 m[8];
  for (int j = 0; j < 8; ++j) m[j] = reinterpret_cast<LnU8>(LnLoad(p + 8 * j)) - kMin;
  for (int j = 0; j < 4; ++j) m[j] = m[j] > m[j + 4] ? m[j] : m[j + 4];
  for (int j = 0; j < 2; ++j) m[j] = m[j] > m[j + 2] ? m[j] : m[j + 2];
  LnU8 v = m[0] > m[1] ? m[0] : m[1];
  LnU8 w = __builtin_shuffle(v, LnU8{4, 5, 6, 7, 0, 1, 2, 3});
  v = v > w ? v : w;
  w = __builtin_shuffle(v, LnU8{2, 3, 0, 1, 6, 7, 4, 5});
  v = v > w ? v : w;
  w = __builtin_shuffle(v, LnU8{1, 0, 3, 2, 5, 4, 7, 6});
  v = v > w ? v : w;
  return v[0] <= kSpan;
}

#undef ORB_LN_INLINE

ORB_KERNEL_AVX512 void LnLoop(const double* a, double* r, Index n) {
  constexpr Index kBlock = 64;
  Index i = 0;
  for (; i + kBlock <= n; i += kBlock) {
    if (LnAllNormal(a + i)) {
      for (Index j = i; j < i + kBlock; j += 8) LnStore(r + j, LnTable<false>(LnLoad(a + j)));
    } else {
      for (Index j = i; j < i + kBlock; j += 8) LnStore(r + j, LnTable<true>(LnLoad(a + j)));
    }
  }
  for (; i + 8 <= n; i += 8) LnStore(r + i, LnTable<true>(LnLoad(a + i)));
  if (i < n) {
    double x[8] = {1, 1, 1, 1, 1, 1, 1, 1};
    std::memcpy(x, a + i, static_cast<std::size_t>(n - i) * sizeof(double));
    LnStore(x, LnTable<true>(LnLoad(x)));
    std::memcpy(r + i, x, static_cast<std::size_t>(n - i) * sizeof(double));
  }
}

ORB_KERNEL_AVX2 void LnLoop(const double* a, double* r, Index n) { LnDivision(a, r, n); }

ORB_KERNEL_BASELINE void LnLoop(const double* a, double* r, Index n) { LnDivision(a, r, n); }
#endif

}  // namespace

ORB_KERNEL void Div(const double* a, const double* b, double* r, Index n) {
  const Index head = HeadToLine(r, n);
  for (Index i = 0; i < head; ++i) r[i] = a[i] / b[i];
  for (Index i = head; i < n; ++i) r[i] = a[i] / b[i];
}

ORB_KERNEL void Exp(const double* a, double* r, Index n) {
  const Index head = HeadToLine(r, n);
  for (Index i = 0; i < head; ++i) r[i] = ExpKernel(a[i]);
  for (Index i = head; i < n; ++i) r[i] = ExpKernel(a[i]);
}

void Ln(const double* a, double* r, Index n) {
#if ORB_KERNEL_VERSIONS
  LnLoop(a, r, n);
#else
  LnDivision(a, r, n);
#endif
}

ORB_KERNEL void Sqrt(const double* a, double* r, Index n) {
  const Index head = HeadToLine(r, n);
  for (Index i = 0; i < head; ++i) r[i] = std::sqrt(a[i]);
  for (Index i = head; i < n; ++i) r[i] = std::sqrt(a[i]);
}

}  // namespace orb::kernels
