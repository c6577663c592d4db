#include "numeric/kernels/VectorMath.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include "numeric/kernels/ErrorFreeInternal.h"
#include "numeric/kernels/ExpReductionInternal.h"
#include "numeric/kernels/KernelClones.h"
#include "numeric/kernels/LanesInternal.h"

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
  // (Clamped as ExpReductionInternal.h says.)
  double xc = x < kClampLow ? kClampLow : x;
  xc = xc > kClampHigh ? kClampHigh : xc;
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
  double e;
  const double s = error_free::FastTwoSum(1.0, hi, e);
  const double y = s + (e - (lo - p));
  // 2^k in two factors: each stays normal for k in [-1077, 1025], and the
  // product rounds once when the result is subnormal.
  const double k1 = (k * 0.5 + kRoundMagic) - kRoundMagic;
  const double k2 = k - k1;
  // A NaN x runs through the clamps and every step above as NaN.
  return (y * Pow2(k1)) * Pow2(k2);
}

// The vector exp of the AVX2 and baseline builds (the AVX-512 build's
// follows below).
ORB_KERNEL_INLINE void ExpPolynomial(const double* a, double* r, Index n) {
  const Index head = HeadToLine(r, n);
  for (Index i = 0; i < head; ++i) r[i] = ExpKernel(a[i]);
  for (Index i = head; i < n; ++i) r[i] = ExpKernel(a[i]);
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

ORB_KERNEL_INLINE void LnDivision(const double* a, double* r, Index n) {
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

// The quotient and root loops of every build (always inlined, so that each
// version builds them for its own instruction set).
ORB_KERNEL_INLINE void DivBody(const double* a, const double* b, double* r, Index n) {
  const Index head = HeadToLine(r, n);
  for (Index i = 0; i < head; ++i) r[i] = a[i] / b[i];
  for (Index i = head; i < n; ++i) r[i] = a[i] / b[i];
}

ORB_KERNEL_INLINE void SqrtBody(const double* a, double* r, Index n) {
  const Index head = HeadToLine(r, n);
  for (Index i = 0; i < head; ++i) r[i] = std::sqrt(a[i]);
  for (Index i = head; i < n; ++i) r[i] = std::sqrt(a[i]);
}

#if ORB_KERNEL_VERSIONS
using namespace lanes;

// K::Run<false> on the blocks of 64 for which K::Plain holds, K::Run<true>
// on the other blocks and the rest (the m < 8 last ones in lanes filled with
// fill). The elements before r's first cache line go first, so that the
// stores of the blocks write whole lines.
template <class K>
ORB_V8_INLINE void TableLoop(const double* a, double* r, Index n, double fill) {
  constexpr Index kBlock = 64;
  Index i = HeadToLine(r, n);
  if (i > 0) StorePart(r, K::template Run<true>(LoadPart(a, i, fill)), i);
  for (; i + kBlock <= n; i += kBlock) {
    if (K::Plain(a + i)) {
      for (Index j = i; j < i + kBlock; j += 8) Store8(r + j, K::template Run<false>(Load8(a + j)));
    } else {
      for (Index j = i; j < i + kBlock; j += 8) Store8(r + j, K::template Run<true>(Load8(a + j)));
    }
  }
  for (; i + 8 <= n; i += 8) Store8(r + i, K::template Run<true>(Load8(a + i)));
  if (i < n) StorePart(r + i, K::template Run<true>(LoadPart(a + i, n - i, fill)), n - i);
}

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

template <bool Special>
ORB_V8_INLINE V8 LnTable(V8 x) {
  V8 xs = x;
  V8 bias = V8{} + (kTwo52 + 1023.0);
  if constexpr (Special) {
    // Subnormals are scaled into the normal range first.
    const auto tiny = x < std::numeric_limits<double>::min();
    xs = tiny ? x * 0x1p54 : x;
    bias = tiny ? bias + 54.0 : bias;
  }
  // The exponent field of u is k's, its mantissa field z's offset from OFF.
  const U8 u = reinterpret_cast<U8>(xs) + (kOneBits - kLnOff);
  const V8 k = reinterpret_cast<V8>((u >> 52) | kTwo52Bits) - bias;
  const U8 i = u >> 48;
  const V8 z = reinterpret_cast<V8>((u & kMantissa) + kLnOff);
  const V8 ic = Lookup16(kLnInvC, i);
  // rh + pe = z·ic - 1 exactly: p = z·ic rounded and pe its error (both by
  // FMA, so that no contraction can fuse p into rh), rh = p - 1 exact by
  // Sterbenz; pe is 0 where ic = 1. Then s + e = k·ln2hi + LogCHi + rh
  // (Fast2Sum: the first is 0 or the larger).
  const V8 p = Fma8(z, ic, V8{});
  const V8 pe = Fma8(z, ic, -p);
  const V8 rh = p - 1.0;
  const V8 r = rh + pe;
  const V8 a = k * kLn2Hi + Lookup16(kLnLogCHi, i);
  const V8 s = a + rh;
  const V8 e = (a - s) + rh;
  const V8 q = P0 + r * (P1 + r * (P2 + r * (P3 + r * (P4 + r * (P5 + r * (P6 + r * P7))))));
  const V8 tail = ((e + pe) + (k * kLn2Lo + Lookup16(kLnLogCLo, i))) + (r * r) * (r * q - 0.5);
  V8 y = s + tail;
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
// unsigned integers.
ORB_V8_INLINE bool LnAllNormal(const double* p) {
  constexpr std::uint64_t kMin = 0x0010000000000000, kSpan = 0x7fefffffffffffff - kMin;
  return BlockMax(p, 0, kMin) <= kSpan;
}

struct LnTableSteps {
  static ORB_V8_INLINE bool Plain(const double* p) { return LnAllNormal(p); }
  template <bool Special>
  static ORB_V8_INLINE V8 Run(V8 x) {
    return LnTable<Special>(x);
  }
};

ORB_V8_INLINE void LnTables(const double* a, double* r, Index n) {
  TableLoop<LnTableSteps>(a, r, n, 1.0);
}

// The vector exp of the AVX-512 build: Tang's table method (ACM TOMS 15,
// 1989) on eight lanes at a time. x = (16·k + j)·ln2/16 + r with
// |r| <= ln2/32 and j in [0, 16), so that
//   e^x = 2^k · 2^(j/16) · e^r,
// 2^(j/16) = TabHi + TabLo (mpmath, 50 digits) read from registers by
// permutes, e^r - 1 = r + r²·Q(r), Q the degree-5 Chebyshev fit of
// (e^r - 1 - r)/r² on [-0.02167, 0.02167] (mpmath chebyfit, 4e-20 in e^r).
// 16·k + j is the integer in the low bits of x·16/ln2 + 1.5·2^52; r's high
// part x - (16·k + j)·ln2hi is exact with an FMA (at most 53 bits from the
// lowest of ln2hi·2^-52 up), and ln2lo comes off with one rounding. The one
// rounding of size 1/2 ulp is the last addition, TabHi + the rest.
// Blocks whose results are all normal numbers take 2^k into the exponent
// field; the others clamp x and scale by 2^k1·2^k2 as the baseline form
// does, which gives the same bits where the result is normal.
constexpr double kExpTabHi[16] = {
    0x1.0000000000000p+0, 0x1.0b5586cf9890fp+0, 0x1.172b83c7d517bp+0, 0x1.2387a6e756238p+0,
    0x1.306fe0a31b715p+0, 0x1.3dea64c123422p+0, 0x1.4bfdad5362a27p+0, 0x1.5ab07dd485429p+0,
    0x1.6a09e667f3bcdp+0, 0x1.7a11473eb0187p+0, 0x1.8ace5422aa0dbp+0, 0x1.9c49182a3f090p+0,
    0x1.ae89f995ad3adp+0, 0x1.c199bdd85529cp+0, 0x1.d5818dcfba487p+0, 0x1.ea4afa2a490dap+0};
constexpr double kExpTabLo[16] = {0.0,
                                  0x1.8a62e4adc610bp-54,
                                  -0x1.19041b9d78a76p-55,
                                  0x1.9b07eb6c70573p-54,
                                  0x1.6f46ad23182e4p-55,
                                  0x1.ada0911f09ebcp-55,
                                  0x1.d4397afec42e2p-56,
                                  0x1.6324c054647adp-54,
                                  -0x1.bdd3413b26456p-54,
                                  -0x1.41577ee04992fp-55,
                                  0x1.6e9f156864b27p-54,
                                  0x1.c7c46b071f2bep-56,
                                  0x1.7a1cd345dcc81p-54,
                                  0x1.11065895048ddp-55,
                                  0x1.2ed02d75b3707p-55,
                                  -0x1.e9c23179c2893p-54};
constexpr double kExpInvLn2x16 = 0x1.71547652b82fep+4;
constexpr double kExpLn2d16Hi = 0x1.62e42fefa39efp-5;
constexpr double kExpLn2d16Lo = 0x1.abc9e3b39803fp-60;
constexpr double E2 = 0x1.0000000000001p-1;
constexpr double E3 = 0x1.5555555555556p-3;
constexpr double E4 = 0x1.55555554e917bp-5;
constexpr double E5 = 0x1.11111110e0f5bp-7;
constexpr double E6 = 0x1.6c17ed8da4b83p-10;
constexpr double E7 = 0x1.a01b0c6885897p-13;

template <bool Special>
ORB_V8_INLINE V8 ExpTable(V8 x) {
  if constexpr (Special) {
    // As in the baseline form (ExpReductionInternal.h).
    x = x < kClampLow ? kClampLow : x;
    x = x > kClampHigh ? kClampHigh : x;
  }
  const V8 t = Fma8(x, V8{} + kExpInvLn2x16, V8{} + kRoundMagic);
  const V8 kj = t - kRoundMagic;
  const V8 rh = Fma8(-kj, V8{} + kExpLn2d16Hi, x);
  const V8 r = Fma8(-kj, V8{} + kExpLn2d16Lo, rh);
  V8 q = Fma8(r, V8{} + E7, V8{} + E6);
  q = Fma8(q, r, V8{} + E5);
  q = Fma8(q, r, V8{} + E4);
  q = Fma8(q, r, V8{} + E3);
  q = Fma8(q, r, V8{} + E2);
  const V8 p = Fma8(r * r, q, r);
  // The low bits of t hold 16·k + j; the table lookup takes j from them.
  const U8 tb = reinterpret_cast<U8>(t);
  const V8 hi = Lookup16(kExpTabHi, tb);
  const V8 tail = Fma8(hi, p, Lookup16(kExpTabLo, tb));
  const V8 y = hi + tail;
  if constexpr (Special) {
    // 2^k in two factors, each normal for k in [-1077, 1025] (k1 = floor(k/2)):
    // the product is y·2^k where that is normal and INF beyond.
    const I8 k = reinterpret_cast<I8>(tb << 48) >> 52;
    const I8 k1 = k >> 1;
    const I8 k2 = k - k1;
    const V8 s1 = reinterpret_cast<V8>((k1 + 1023) << 52);
    const V8 s2 = reinterpret_cast<V8>((k2 + 1023) << 52);
    const V8 big = (y * s1) * s2;
    // Below 2^-1022 the sum is rounded once, at the subnormals' last place:
    // w = (hi + tail)·2^(k+1022) < 1 exactly as hi' + tail' (powers of two),
    // their sum with its error (Fast2Sum), 1 + that (Fast2Sum again), and the
    // one rounding where 1 + w has its last bit (2^-52, which is 2^-1074
    // after the scaling); the 1 comes off exactly (Sterbenz).
    const V8 sc = reinterpret_cast<V8>((k + 2045) << 52);
    const V8 h = hi * sc;
    const V8 l = tail * sc;
    const V8 w = h + l;
    const V8 we = (h - w) + l;
    const V8 o = 1.0 + w;
    const V8 oe = (1.0 - o) + w;
    const V8 small = ((o + (oe + we)) - 1.0) * 0x1p-1022;
    return (k < -1021) & (w < 1.0) ? small : big;
  }
  // k·2^52 added to y's bits (y in [0.97, 2), so the result is y·2^k).
  return reinterpret_cast<V8>(reinterpret_cast<U8>(y) + ((tb << 48) & 0xfff0000000000000));
}

// Whether all 64 values from p have |x| <= 708, so that e^x is a normal
// number: their bits without the sign are at most those of 708 (NaN and the
// infinities are above).
ORB_V8_INLINE bool ExpAllNormal(const double* p) {
  return BlockMax(p, 1, 0) <= std::bit_cast<std::uint64_t>(708.0) << 1;
}

struct ExpTableSteps {
  static ORB_V8_INLINE bool Plain(const double* p) { return ExpAllNormal(p); }
  template <bool Special>
  static ORB_V8_INLINE V8 Run(V8 x) {
    return ExpTable<Special>(x);
  }
};

ORB_V8_INLINE void ExpTables(const double* a, double* r, Index n) {
  TableLoop<ExpTableSteps>(a, r, n, 0.0);
}

// Results written past the caches. A loop whose result is far larger than
// the caches gains nothing from keeping it there: every plain store first
// reads the line it fills (the read for ownership) and evicts a line the
// inputs could have used; a streaming store of a whole line skips that
// read. Only AVX-512 holds a line in one register: the baseline's 16-byte
// streaming stores, and a copy through a buffer, measured slower than plain
// stores. Results of at least 2^21 doubles (16 MB) stream: on the 8-core
// machine of bench/README.md (32 MB of L3 per group of cores) the cache
// still held input and result at 2^20 quotients. Below that the result
// stays in the cache for whoever reads it next.
constexpr Index kStreamMinElements = Index(1) << 21;

// r[i] = K::Run(a[i], b[i]) over n elements: the elements before r's first
// cache line and after its last whole one through masked moves (lanes filled
// with 1), the lines in between stored past the caches, then a fence, so
// that the result is handed on as if written by plain stores.
template <class K>
ORB_V8_INLINE void StreamLoop(const double* a, const double* b, double* r, Index n) {
  Index i = HeadToLine(r, n);
  if (i > 0) StorePart(r, K::Run(LoadPart(a, i, 1.0), LoadPart(b, i, 1.0)), i);
  for (; i + 8 <= n; i += 8)
    _mm512_stream_pd(r + i, reinterpret_cast<__m512d>(K::Run(Load8(a + i), Load8(b + i))));
  if (i < n)
    StorePart(r + i, K::Run(LoadPart(a + i, n - i, 1.0), LoadPart(b + i, n - i, 1.0)), n - i);
  _mm_sfence();
}

struct DivSteps {
  static ORB_V8_INLINE V8 Run(V8 x, V8 y) { return x / y; }
};

// (The masked form, all lanes set: the plain one starts from an undefined
// register, which GCC warns of.) The second operand is not used.
struct SqrtSteps {
  static ORB_V8_INLINE V8 Run(V8 x, V8) {
    const __m512d v = reinterpret_cast<__m512d>(x);
    return reinterpret_cast<V8>(_mm512_mask_sqrt_pd(v, 0xff, v));
  }
};

ORB_V8_INLINE void DivStreaming(const double* a, const double* b, double* r, Index n) {
  if (n < kStreamMinElements) return DivBody(a, b, r, n);
  StreamLoop<DivSteps>(a, b, r, n);
}

ORB_V8_INLINE void SqrtStreaming(const double* a, double* r, Index n) {
  if (n < kStreamMinElements) return SqrtBody(a, r, n);
  StreamLoop<SqrtSteps>(a, a, r, n);
}

#endif

}  // namespace

ORB_KERNEL_DISPATCH(Div, (const double* a, const double* b, double* r, Index n), (a, b, r, n),
                    DivStreaming, DivBody)
ORB_KERNEL_DISPATCH(Exp, (const double* a, double* r, Index n), (a, r, n), ExpTables, ExpPolynomial)
ORB_KERNEL_DISPATCH(Ln, (const double* a, double* r, Index n), (a, r, n), LnTables, LnDivision)
ORB_KERNEL_DISPATCH(Sqrt, (const double* a, double* r, Index n), (a, r, n), SqrtStreaming, SqrtBody)

}  // namespace orb::kernels
