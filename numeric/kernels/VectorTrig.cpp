// Vector sine and cosine, and the complex exponential built on them.
//
// The element loops are branch-free so that the compiler vectorises them:
// each block of elements runs through the kernel (what it computes for
// arguments outside its domain is overwritten, no trap being enabled), and a
// second pass over the block, when the block has such elements, hands them to
// the C library (sin/cos reduce any double exactly, Payne and
// Hanek 1983) or, for the complex exponential, to the extended-precision
// formula. A destination may be the source: the complex exp reads each
// block whole before it stores, the sine and cosine in place go through local
// arrays.
//
// Built with the project's -ffp-contract=off: the error-free steps below
// (Veltkamp's splitting, Dekker's product and Fast2Sum) need every product and
// sum rounded on its own. The AVX-512 build is written apart with explicit
// FMAs instead (std::fma: exact error terms of products in one instruction,
// fused polynomials, and an exact leading term of the sine): it differs from
// the AVX2 and baseline builds in the last bit at times, both within 1 ulp
// (the AVX-512 one is the one tested on an AVX-512 machine, the sanitizer
// build, which has no clones, tests the other).
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "numeric/kernels/ErrorFreeInternal.h"
#include "numeric/kernels/ExpReductionInternal.h"
#include "numeric/kernels/KernelClones.h"
#include "numeric/kernels/LanesInternal.h"
#include "numeric/kernels/VectorMath.h"

namespace orb::kernels {

namespace {

using namespace exp_reduction;
using error_free::FastTwoSum;

// a·b + c: fused for the AVX-512 build, two roundings otherwise.
template <bool Fma>
ORB_KERNEL_INLINE double Mad(double a, double b, double c) {
  if constexpr (Fma) {
    return std::fma(a, b, c);
  } else {
    return a * b + c;
  }
}

// a·b - p exactly for p = a·b rounded (Dekker 1971; one FMA where there is
// one), for |a|, |b| well below 2^996 and no underflow in the partial
// products.
template <bool Fma>
ORB_KERNEL_INLINE double ProductError(double a, double b, double p) {
  if constexpr (Fma) {
    return std::fma(a, b, -p);
  } else {
    return error_free::TwoProdErr(a, b, p);
  }
}

// ------------------------------------------------------------------ sin, cos

// Arguments up to this magnitude are reduced here; k = round(x·2/pi) then
// stays below 2^20, so that k times each 33-bit part of pi/2 is exact.
constexpr double kTrigBound = 0x1p20;
constexpr double kTwoOverPi = 0x1.45f306dc9c883p-1;
// pi/2 = P1 + P2 + P3 + P4 + O(2^-156): P1..P3 of 33 bits each, P4 rounded
// (mpmath, 60 digits).
constexpr double kPio2_1 = 0x1.921fb54400000p+0;
constexpr double kPio2_2 = 0x1.0b4611a600000p-34;
constexpr double kPio2_3 = 0x1.3198a2e000000p-69;
constexpr double kPio2_4 = 0x1.b839a252049c1p-104;

// sin r = r + r·z·S(z) and cos r = 1 - z/2 + z²·C(z), z = r², |r| <= 0.786
// (a little over pi/4): S and C the Chebyshev fits of (sin r - r)/r³ and
// (cos r - 1 + z/2)/z² in z (mpmath chebyfit, 50 digits), errors 1.2e-20
// and 1.3e-18, each below 0.01 ulp of the result.
constexpr double S0 = -0x1.5555555555555p-3;
constexpr double S1 = 0x1.1111111111110p-7;
constexpr double S2 = -0x1.a01a01a01992ap-13;
constexpr double S3 = 0x1.71de3a545ef0dp-19;
constexpr double S4 = -0x1.ae64540feaf6dp-26;
constexpr double S5 = 0x1.61217cc913f00p-33;
constexpr double S6 = -0x1.ab167f4fb1867p-41;
constexpr double C0 = 0x1.5555555555555p-5;
constexpr double C1 = -0x1.6c16c16c16962p-10;
constexpr double C2 = 0x1.a01a019f4d709p-16;
constexpr double C3 = -0x1.27e4fa163c142p-22;
constexpr double C4 = 0x1.1eeb673a2e0cap-29;
constexpr double C5 = -0x1.907c6d159beaap-37;

// sin x = sh + sl and cos x = ch + cl for |x| <= kTrigBound, each rounded
// sum within 0.85 ulp of the true value (0.6 with FMA; measured on 10^7
// arguments against the C library's long double sinl/cosl).
template <bool Fma>
ORB_KERNEL_INLINE void SinCosKernel(double x, double& sh, double& sl, double& ch, double& cl) {
  // Cody and Waite (1980): r = x - k·pi/2 as rh + rl. x - k·P1 is exact
  // (Sterbenz) and so are the products. The Fast2Sums keep what the two
  // subtractions round off: where |a| < |k·P2| (or |b| < |k·P3|) the
  // subtraction is exact, both being multiples of a fine enough power of 2,
  // so that r stays accurate when it cancels (the closest double to a
  // multiple of pi/2 below 2^20 is 4.4e-17 from it; mpmath search).
  const double kd = Mad<Fma>(x, kTwoOverPi, kRoundMagic);
  const std::uint64_t quadrant = std::bit_cast<std::uint64_t>(kd);
  const double k = kd - kRoundMagic;
  const double a = Mad<Fma>(-k, kPio2_1, x);
  const double b = Mad<Fma>(-k, kPio2_2, a);
  const double eb = Mad<Fma>(-k, kPio2_2, a - b);
  const double c = Mad<Fma>(-k, kPio2_3, b);
  const double ec = Mad<Fma>(-k, kPio2_3, b - c);
  double rh, rl;
  rh = FastTwoSum(c, Mad<Fma>(-k, kPio2_4, eb + ec), rl);

  // z = r² exactly as zh + zl (Dekker), so that 1 - z/2 is accurate.
  const double zh = rh * rh;
  const double zl = ProductError<Fma>(rh, rh, zh);
  const double z2 = zh * zh;
  const double hz = 0.5 * zh;
  const double w = 1.0 - hz;

  double sinh, sinl;
  if constexpr (Fma) {
    // sin r = rh + S0·rh·z + rh·z²·(S1 + ...) + rl·(1 - z/2), the second
    // term exact as m + me (two exact products), so that the remaining
    // rounding errors are those of terms below r^5/120.
    const double p = rh * zh;
    const double pe = ProductError<Fma>(rh, zh, p) + rh * zl;
    const double m = p * S0;
    const double me = ProductError<Fma>(p, S0, m);
    const double sa = std::fma(zh, std::fma(zh, S3, S2), S1);
    const double sb = std::fma(zh, std::fma(zh, S6, S5), S4);
    const double sr = std::fma(zh * z2, sb, sa);
    const double tail = std::fma(p * zh, sr, std::fma(pe, S0, std::fma(rl, w, me)));
    double t;
    sinh = FastTwoSum(rh, m, t);
    sinh = FastTwoSum(sinh, t + tail, sinl);
  } else {
    // sin r = rh + (rh·z·S(z) + rl·(1 - z/2)).
    const double sa = S0 + zh * (S1 + zh * S2);
    const double sb = S3 + zh * (S4 + zh * (S5 + zh * S6));
    const double sz = zh * (sa + (zh * z2) * sb) + zl * S0;
    sinh = FastTwoSum(rh, rh * sz + rl * w, sinl);
  }

  // cos r = w + (((1 - w) - z/2) + z²·C(z) - rh·rl), w = 1 - zh/2.
  const double ca = Mad<Fma>(zh, Mad<Fma>(zh, C2, C1), C0);
  const double cb = Mad<Fma>(zh, Mad<Fma>(zh, C5, C4), C3);
  const double cz = Mad<Fma>(-rh, rl, z2 * Mad<Fma>(zh * z2, cb, ca));
  double cosh, cosl;
  cosh = FastTwoSum(w, Mad<Fma>(-0.5, zl, (1.0 - w) - hz) + cz, cosl);

  // Quadrant k mod 4 (the low bits of kd): sin x = sin r, cos r, -sin r,
  // -cos r and cos x = cos r, -sin r, -cos r, sin r.
  const bool odd = (quadrant & 1) != 0;
  const std::uint64_t sinSign = (quadrant & 2) << 62;
  const std::uint64_t cosSign = ((quadrant + 1) & 2) << 62;
  const auto flip = [](double v, std::uint64_t sign) {
    return std::bit_cast<double>(std::bit_cast<std::uint64_t>(v) ^ sign);
  };
  sh = flip(odd ? cosh : sinh, sinSign);
  sl = flip(odd ? cosl : sinl, sinSign);
  ch = flip(odd ? sinh : cosh, cosSign);
  cl = flip(odd ? sinl : cosl, cosSign);
  // sin(-0) = -0 (the reduction's sums give +0).
  sh = x == 0.0 ? x : sh;
}

// ------------------------------------------------------------------ e^x

// e^x = (yh + yl)·2^k for x in [-665, 709], k in [-959, 1023]: the
// reduction and polynomial of the vector exp (fdlibm's e_exp.c, Sun
// Microsystems 1993: r = x - k·ln2, ln2 in two parts), kept as an unevaluated
// sum instead of rounded (constants in ExpReductionInternal.h). Relative
// error about 1e-17.

// The kernel's domain: re in [kExpLow, kExpHigh], im = 0 or kImTiny <= |im|
// <= kTrigBound. Then |cos im|, |sin im| >= 2^-61 (the closest double to a
// multiple of pi/2 below 2^20 is 4.4e-17 from it) and so every result is a
// normal number, rounded once: the elements whose result may be subnormal
// (re < -665) take the extended-precision formula, as do those with a tiny
// im, whose Dekker partial products would underflow.
constexpr double kExpLow = -665.0;
constexpr double kExpHigh = 709.0;
constexpr double kImTiny = 0x1p-60;

ORB_KERNEL_INLINE bool ImInKernel(double im) {
  const double a = std::fabs(im);
  const bool notTiny = a >= kImTiny;
  const bool zero = a == 0.0;
  return (a <= kTrigBound) & (notTiny | zero);
}

template <bool Fma>
ORB_KERNEL_INLINE void ExpKernel(double x, double& yh, double& yl, double& scale) {
  const double kd = Mad<Fma>(x, kInvLn2, kRoundMagic);
  const double k = kd - kRoundMagic;
  const double hi = Mad<Fma>(-k, kLn2Hi, x);
  const double lo = k * kLn2Lo;
  const double r = hi - lo;
  const double r2 = r * r;
  const double qa =
      Mad<Fma>(r, Mad<Fma>(r, Mad<Fma>(r, Mad<Fma>(r, Mad<Fma>(r, Q5, Q4), Q3), Q2), Q1), Q0);
  const double qb = Mad<Fma>(r, Mad<Fma>(r, Mad<Fma>(r, Mad<Fma>(r, Q10, Q9), Q8), Q7), Q6);
  const double p = r2 * Mad<Fma>(r2 * (r2 * r2), qb, qa);
  // e^r = 1 + hi - lo + p; s + e = 1 + hi exactly (|hi| < 1), and s + p is
  // split exactly, so that only p's own rounding errors remain.
  double e;
  const double s = FastTwoSum(1.0, hi, e);
  double t;
  yh = FastTwoSum(s, p, t);
  yl = t + (e - lo);
  // 2^k from the bits of kd: its low bits hold k.
  const std::uint64_t kbits =
      std::bit_cast<std::uint64_t>(kd) - std::bit_cast<std::uint64_t>(kRoundMagic);
  scale = std::bit_cast<double>((kbits + 1023u) << 52);
}

// m·v rounded once, m = mh + ml and v = vh + vl (ml, vl below a few ulps
// of their heads).
template <bool Fma>
ORB_KERNEL_INLINE double ProductRounded(double mh, double ml, double vh, double vl) {
  const double p = mh * vh;
  return p + (ProductError<Fma>(mh, vh, p) + Mad<Fma>(mh, vl, ml * vh));
}

// The extended-precision formula, for the elements outside the kernel's
// domain: infinities and NaN, and e^re out of the normal range while the
// product may not be (long double's exponent range holds every case).
void ExpExtended(double re, double im, double& rre, double& rim) {
  const long double m = std::exp(static_cast<long double>(re));
  const long double i = im;
  // A zero imaginary part keeps the result real (INF·0 would be NaN).
  rre = static_cast<double>(im == 0.0 ? m : m * std::cos(i));
  rim = static_cast<double>(im == 0.0 ? i : m * std::sin(i));
}

constexpr Index kBlock = 128;

// One block of sin and cos into s and c, which overlap neither a nor each
// other: the kernel's pass, then the C library for what it left out.
template <bool Fma>
ORB_KERNEL_INLINE void SinCosBlock(const double* __restrict a, double* __restrict s,
                                   double* __restrict c, Index m) {
  std::uint64_t outside = 0;  // (a bool reduction does not vectorise)
  for (Index i = 0; i < m; ++i) {
    // NaN fails the comparison and leaves with the infinities.
    const bool in = std::fabs(a[i]) <= kTrigBound;
    outside |= in ? 0u : 1u;
    double sh, sl, ch, cl;
    SinCosKernel<Fma>(a[i], sh, sl, ch, cl);
    s[i] = sh;
    c[i] = ch;
  }
  if (outside) {
    for (Index i = 0; i < m; ++i) {
      if (!(std::fabs(a[i]) <= kTrigBound)) {
        s[i] = std::sin(a[i]);
        c[i] = std::cos(a[i]);
      }
    }
  }
}

template <bool Fma>
ORB_KERNEL_INLINE void SinCosLoop(const double* a, double* s, double* c, Index n) {
  if (s != a && c != a && s != c) {
    for (Index i0 = 0; i0 < n; i0 += kBlock) {
      SinCosBlock<Fma>(a + i0, s + i0, c + i0, n - i0 < kBlock ? n - i0 : kBlock);
    }
    return;
  }
  // In place: each block goes through local arrays.
  double sb[kBlock], cb[kBlock];
  for (Index i0 = 0; i0 < n; i0 += kBlock) {
    const Index m = n - i0 < kBlock ? n - i0 : kBlock;
    SinCosBlock<Fma>(a + i0, sb, cb, m);
    std::memcpy(s + i0, sb, static_cast<std::size_t>(m) * sizeof(double));
    std::memcpy(c + i0, cb, static_cast<std::size_t>(m) * sizeof(double));
  }
}

template <bool Fma>
ORB_KERNEL_INLINE void ExpLoop(const TCplx* a, TCplx* r, Index n) {
  constexpr Index kCBlock = kBlock / 2;
  double re[kCBlock], im[kCBlock];
  const double* pa = reinterpret_cast<const double*>(a);
  for (Index i0 = 0; i0 < n; i0 += kCBlock) {
    const Index m = n - i0 < kCBlock ? n - i0 : kCBlock;
    // The block is read whole before its results are stored.
    for (Index i = 0; i < m; ++i) {
      re[i] = pa[2 * (i0 + i)];
      im[i] = pa[2 * (i0 + i) + 1];
    }
    double* __restrict pr = reinterpret_cast<double*>(r + i0);
    std::uint64_t outside = 0;
    for (Index i = 0; i < m; ++i) {
      const bool inRe = re[i] >= kExpLow;
      const bool inRe2 = re[i] <= kExpHigh;
      const bool in = (inRe & inRe2) & ImInKernel(im[i]);
      outside |= in ? 0u : 1u;
      double yh, yl, scale, sh, sl, ch, cl;
      ExpKernel<Fma>(in ? re[i] : 0.0, yh, yl, scale);
      SinCosKernel<Fma>(in ? im[i] : 0.0, sh, sl, ch, cl);
      // Each component rounded once before the exact scaling by 2^k.
      pr[2 * i] = ProductRounded<Fma>(yh, yl, ch, cl) * scale;
      const double si = ProductRounded<Fma>(yh, yl, sh, sl) * scale;
      // A zero imaginary part stays as it is (the result is real).
      pr[2 * i + 1] = im[i] == 0.0 ? im[i] : si;
    }
    if (outside) {
      for (Index i = 0; i < m; ++i) {
        const bool in = re[i] >= kExpLow && re[i] <= kExpHigh && ImInKernel(im[i]);
        if (!in) ExpExtended(re[i], im[i], pr[2 * i], pr[2 * i + 1]);
      }
    }
  }
}

}  // namespace

// The AVX-512 version with FMA, the others without.
ORB_KERNEL_DISPATCH(SinCos, (const double* a, double* s, double* c, Index n), (a, s, c, n),
                    SinCosLoop<true>, SinCosLoop<false>)
ORB_KERNEL_DISPATCH(Exp, (const TCplx* a, TCplx* r, Index n), (a, r, n), ExpLoop<true>,
                    ExpLoop<false>)

}  // namespace orb::kernels
