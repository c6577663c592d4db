#include "numeric/kernels/ElementKernels.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstring>
#include <limits>
#include <type_traits>

#include "numeric/kernels/ErrorFreeInternal.h"
#include "numeric/kernels/KernelClones.h"
#include "numeric/kernels/LanesInternal.h"

namespace orb::kernels {

namespace {

// Complex storage seen as doubles; TCplx is two packed doubles.
inline double* D(TCplx* p) { return reinterpret_cast<double*>(p); }
inline const double* D(const TCplx* p) { return reinterpret_cast<const double*>(p); }

// Sum2 of Ogita, Rump and Oishi (2005) on W lanes at once. The lanes are
// GCC/Clang vector types, so the error-free steps run as packed arithmetic
// without intrinsics; the lanes are merged with the same error-free step at
// the end.
using lanes::V2;
using lanes::V4;

// L lanes of running sums s and their compensations c, P a vector type that
// the build holds in one register.
template <class P>
struct LaneSums {
  using V = P;
  static constexpr int L = sizeof(P) / sizeof(double);
  P s{};
  P c{};

  // s += x, and c += the rounding error of each sum: by TwoSum, or on four
  // lanes by Fast2Sum (Dekker 1971) on s and x ordered by magnitude, four
  // additions where TwoSum takes seven, the compare and the blends running
  // beside them (the adders bound these loops on AVX2). Either error is exact
  // wherever s + x is finite, so c gets the same bits; where it is not, the
  // lane's sum stays infinite or NaN and Finish returns the sum whatever c
  // holds. SSE2 has no blend (the selection there costs more than it
  // saves), and the eight AVX-512 lanes keep TwoSum as they were.
  ORB_KERNEL_INLINE void Add(const P& x) {
    const P t = s + x;
    if constexpr (L == 4) {
      typedef std::uint64_t Bits __attribute__((vector_size(sizeof(P))));
      const Bits as = reinterpret_cast<Bits>(s) & 0x7fffffffffffffffull;
      const Bits ax = reinterpret_cast<Bits>(x) & 0x7fffffffffffffffull;
      const auto sFirst = reinterpret_cast<P>(as) >= reinterpret_cast<P>(ax);
      c += ((sFirst ? s : x) - t) + (sFirst ? x : s);
    } else {
      const P bp = t - s;
      c += (s - (t - bp)) + (x - bp);
    }
    s = t;
  }
  // Folds the lanes into the running pair (sum, comp).
  void Fold(double& sum, double& comp) const {
    for (int k = 0; k < L; ++k) {
      double e;
      const double t = error_free::TwoSum(sum, s[k], e);
      sum = t;
      comp += e + c[k];
    }
  }
};

// W lanes held as W / L pieces of the L lanes of P (at most W), and a scalar
// sum for what is left over. A vector wider than the build's registers has
// no register of its own: GCC keeps it, and so the whole accumulator, on the
// stack (Sum's eight-lane vectors on AVX2: 0.9 ns per element, against 0.27
// in registers). Lane l is lane l % L of piece l / L, fed the same values in
// the same order, and Fold takes the pieces in order, so every build
// computes the bits of one W-lane accumulator.
template <int W, class P>
struct AccumOf {
  using Piece = LaneSums<P>;
  static constexpr int kPieces = W / Piece::L;
  static_assert(kPieces * Piece::L == W);
  Piece q[kPieces];
  double tail = 0.0, tailComp = 0.0;

  // Adds the W values from i on, where load(j, v) fills v with those from j.
  template <class Load>
  ORB_KERNEL_INLINE void Add(Index i, Load& load) {
    for (int k = 0; k < kPieces; ++k) {
      P v;
      load(i + k * Piece::L, v);
      q[k].Add(v);
    }
  }
  void Add(double x) {
    double e;
    const double t = error_free::TwoSum(tail, x, e);
    tail = t;
    tailComp += e;
  }
  void Fold(double& sum, double& comp) const {
    for (int k = 0; k < kPieces; ++k) q[k].Fold(sum, comp);
  }
  double Result() const {
    double sum = tail, comp = tailComp;
    Fold(sum, comp);
    return Finish(sum, comp);
  }
  // An infinite sum carries a NaN compensation (INF - INF); it is the result.
  static double Finish(double sum, double comp) { return std::isfinite(sum) ? sum + comp : sum; }
};

constexpr int kLanes = 4;
using Lanes = V4;

// Four lanes on the registers of P.
template <class P>
using AccumOn = AccumOf<kLanes, std::conditional_t<(sizeof(P) > sizeof(V4)), V4, P>>;

// The four-lane accumulator of the functions built once, for the baseline.
using Accum = AccumOn<V2>;

// The long reductions: each Add of AccumOf waits for the previous one (the
// latency of an addition), so they run two independent accumulators of eight
// lanes, one register each with AVX-512, two with AVX2, four with SSE2.
constexpr int kWide = 8;

// Elements per turn of WideSum's accumulators on SSE2, a multiple of
// 2 * kWide. The second turn reads from the first-level cache, so in long
// turns the memory idles through half the time: 1e7 sums took 7.5 ms in
// turns of 2048 elements, 5.8 ms (as fast as the loop runs) in turns of 256.
constexpr Index kWideBlock = 256;

// sum f(i) for i in [0, n), on the lanes P of the build, where load(i, v)
// fills v with f(i), f(i + 1), ... Two eight-lane accumulators in pieces of
// two lanes, with their compensations, would take all sixteen registers of
// SSE2: there the two take turns over blocks of the data, each lane still
// meeting its values in order. (Always inlined: a call would run the
// baseline build from every version.)
template <class P, class Load, class F>
ORB_KERNEL_INLINE double WideSum(Index n, Load load, F f) {
  using Wide = AccumOf<kWide, P>;
  Wide a, b;
  Index i = 0;
  if constexpr (Wide::kPieces <= 2) {
    for (; i + 2 * kWide <= n; i += 2 * kWide) {
      a.Add(i, load);
      b.Add(i + kWide, load);
    }
  } else {
    const Index whole = n - n % (2 * kWide);
    for (; i < whole; i += kWideBlock) {
      const Index end = std::min(whole, i + kWideBlock);
      for (Index j = i; j < end; j += 2 * kWide) a.Add(j, load);
      for (Index j = i + kWide; j < end; j += 2 * kWide) b.Add(j, load);
    }
    i = whole;
  }
  for (; i < n; ++i) a.Add(f(i));
  double sum = a.tail, comp = a.tailComp;
  a.Fold(sum, comp);
  b.Fold(sum, comp);
  return Wide::Finish(sum, comp);
}

// Accumulates f(i) for i in [0, n) into acc.
template <class F>
inline void Accumulate(Accum& acc, Index n, F f) {
  auto load = [&f](Index j, V2& v) { v = V2{f(j), f(j + 1)}; };
  Index i = 0;
  for (; i + kLanes <= n; i += kLanes) acc.Add(i, load);
  for (; i < n; ++i) acc.Add(f(i));
}

// Complex reciprocal by Smith's (1962) method, free of overflow for large |z|.
inline void CRecip(double re, double im, double& rr, double& ri) {
  if (std::fabs(re) >= std::fabs(im)) {
    const double r = im / re;
    const double den = re + im * r;
    rr = 1.0 / den;
    ri = -r / den;
  } else {
    const double r = re / im;
    const double den = re * r + im;
    rr = r / den;
    ri = -1.0 / den;
  }
}

inline void CInvThresh(double re, double im, double t, double& rr, double& ri) {
  const double m = std::hypot(re, im);
  if (m < t) {
    // conj(z)/(|z|·t): the direction of 1/z with magnitude 1/t.
    if (m == 0.0) {
      rr = 1.0 / t;
      ri = 0.0;
    } else {
      rr = (re / m) / t;
      ri = (-im / m) / t;
    }
  } else {
    CRecip(re, im, rr, ri);
  }
}

}  // namespace

// ---------------------------------------------------------------- filling

void Copy(const double* src, double* dst, Index n) {
  if (n > 0 && src != dst) std::memmove(dst, src, static_cast<std::size_t>(n) * sizeof(double));
}

ORB_KERNEL void Set(double value, double* dst, Index n) {
  for (Index i = 0; i < n; ++i) dst[i] = value;
}

ORB_KERNEL void Set(TCplx value, TCplx* dst, Index n) {
  double* d = D(dst);
  for (Index i = 0; i < n; ++i) {
    d[2 * i] = value.re;
    d[2 * i + 1] = value.im;
  }
}

void Zero(double* dst, Index n) {
  if (n > 0) std::memset(dst, 0, static_cast<std::size_t>(n) * sizeof(double));
}

// ---------------------------------------------------------------- sums and products

ORB_KERNEL void Add(double value, double* x, Index n) {
  for (Index i = 0; i < n; ++i) x[i] += value;
}

ORB_KERNEL void Add(TCplx value, TCplx* x, Index n) {
  double* d = D(x);
  for (Index i = 0; i < n; ++i) {
    d[2 * i] += value.re;
    d[2 * i + 1] += value.im;
  }
}

ORB_KERNEL void Add(const double* a, double* x, Index n) {
  for (Index i = 0; i < n; ++i) x[i] += a[i];
}

ORB_KERNEL void Add(const double* a, const double* b, double* d, Index n) {
  for (Index i = 0; i < n; ++i) d[i] = a[i] + b[i];
}

ORB_KERNEL void Sub(const double* a, double* x, Index n) {
  for (Index i = 0; i < n; ++i) x[i] -= a[i];
}

ORB_KERNEL void Sub(const double* a, const double* b, double* d, Index n) {
  for (Index i = 0; i < n; ++i) d[i] = a[i] - b[i];
}

ORB_KERNEL void Mul(double value, double* x, Index n) {
  for (Index i = 0; i < n; ++i) x[i] *= value;
}

ORB_KERNEL void Mul(TCplx value, TCplx* x, Index n) {
  double* d = D(x);
  for (Index i = 0; i < n; ++i) {
    const double re = d[2 * i], im = d[2 * i + 1];
    d[2 * i] = re * value.re - im * value.im;
    d[2 * i + 1] = re * value.im + im * value.re;
  }
}

ORB_KERNEL void Mul(const double* a, double* x, Index n) {
  for (Index i = 0; i < n; ++i) x[i] *= a[i];
}

void Mul(const TCplx* a, TCplx* x, Index n) { Mul(a, x, x, n); }

ORB_KERNEL void Mul(const double* a, const double* b, double* d, Index n) {
  for (Index i = 0; i < n; ++i) d[i] = a[i] * b[i];
}

ORB_KERNEL void Mul(const TCplx* a, const TCplx* b, TCplx* d, Index n) {
  const double* pa = D(a);
  const double* pb = D(b);
  double* pd = D(d);
  for (Index i = 0; i < n; ++i) {
    const double ar = pa[2 * i], ai = pa[2 * i + 1];
    const double br = pb[2 * i], bi = pb[2 * i + 1];
    pd[2 * i] = ar * br - ai * bi;
    pd[2 * i + 1] = ar * bi + ai * br;
  }
}

ORB_KERNEL void Mul(const double* a, TCplx* x, Index n) {
  double* d = D(x);
  for (Index i = 0; i < n; ++i) {
    d[2 * i] *= a[i];
    d[2 * i + 1] *= a[i];
  }
}

ORB_KERNEL void MulSaturated(const double* r, double* x, Index n, double bound) {
  constexpr double kMax = std::numeric_limits<double>::max();
  for (Index i = 0; i < n; ++i) {
    const double v = x[i], f = r[i];
    const double p = v * f;
    const bool clip = std::fabs(f) >= bound && std::fabs(v) <= kMax && std::fabs(p) > kMax;
    x[i] = clip ? std::copysign(kMax, p) : p;
  }
}

ORB_KERNEL void ScaleParts(double re, double im, TCplx* x, Index n) {
  double* d = D(x);
  for (Index i = 0; i < n; ++i) {
    d[2 * i] *= re;
    d[2 * i + 1] *= im;
  }
}

// ---------------------------------------------------------------- squares, roots

void Sqr(double* x, Index n) { Sqr(x, x, n); }
void Sqr(TCplx* x, Index n) { Sqr(x, x, n); }

ORB_KERNEL void Sqr(const double* a, double* d, Index n) {
  for (Index i = 0; i < n; ++i) d[i] = a[i] * a[i];
}

ORB_KERNEL void Sqr(const TCplx* a, TCplx* d, Index n) {
  const double* pa = D(a);
  double* pd = D(d);
  for (Index i = 0; i < n; ++i) {
    const double re = pa[2 * i], im = pa[2 * i + 1];
    pd[2 * i] = (re - im) * (re + im);  // re² - im² without cancellation of the squares
    pd[2 * i + 1] = 2.0 * re * im;
  }
}

void Sqrt(TCplx* x, Index n) {
  double* d = D(x);
  for (Index i = 0; i < n; ++i) {
    const std::complex<double> r = std::sqrt(std::complex<double>(d[2 * i], d[2 * i + 1]));
    d[2 * i] = r.real();
    d[2 * i + 1] = r.imag();
  }
}

ORB_KERNEL void Abs(const double* a, double* d, Index n) {
  for (Index i = 0; i < n; ++i) d[i] = std::fabs(a[i]);
}

ORB_KERNEL void Trunc(const double* a, double* d, Index n) {
  for (Index i = 0; i < n; ++i) d[i] = std::trunc(a[i]);
}

ORB_KERNEL void Conj(const TCplx* a, TCplx* d, Index n) {
  const double* pa = D(a);
  double* pd = D(d);
  for (Index i = 0; i < n; ++i) {
    pd[2 * i] = pa[2 * i];
    pd[2 * i + 1] = -pa[2 * i + 1];
  }
}

// ---------------------------------------------------------------- reciprocals

void InvThresh(double* x, Index n, double t) { InvThresh(x, x, n, t); }

ORB_KERNEL void InvThresh(const double* a, double* d, Index n, double t) {
  const double bound = 1.0 / t;
  for (Index i = 0; i < n; ++i) {
    const double v = a[i];
    d[i] = std::fabs(v) < t ? std::copysign(bound, v) : 1.0 / v;
  }
}

void InvThresh(TCplx* x, Index n, double t) { InvThresh(x, x, n, t); }

void InvThresh(const TCplx* a, TCplx* d, Index n, double t) {
  const double* pa = D(a);
  double* pd = D(d);
  for (Index i = 0; i < n; ++i) {
    double rr, ri;
    CInvThresh(pa[2 * i], pa[2 * i + 1], t, rr, ri);
    pd[2 * i] = rr;
    pd[2 * i + 1] = ri;
  }
}

ORB_KERNEL void Normalize(const double* a, double* d, Index n, double offset, double factor) {
  for (Index i = 0; i < n; ++i) d[i] = (a[i] - offset) / factor;
}

ORB_KERNEL void Normalize(const TCplx* a, TCplx* d, Index n, TCplx offset, double factor) {
  const double* pa = D(a);
  double* pd = D(d);
  for (Index i = 0; i < n; ++i) {
    pd[2 * i] = (pa[2 * i] - offset.re) / factor;
    pd[2 * i + 1] = (pa[2 * i + 1] - offset.im) / factor;
  }
}

// ---------------------------------------------------------------- complex parts

ORB_KERNEL void Real(const TCplx* a, double* d, Index n) {
  const double* pa = D(a);
  for (Index i = 0; i < n; ++i) d[i] = pa[2 * i];
}

ORB_KERNEL void Imag(const TCplx* a, double* d, Index n) {
  const double* pa = D(a);
  for (Index i = 0; i < n; ++i) d[i] = pa[2 * i + 1];
}

void Mag(const TCplx* a, double* d, Index n) {
  const double* pa = D(a);
  for (Index i = 0; i < n; ++i) d[i] = std::hypot(pa[2 * i], pa[2 * i + 1]);
}

ORB_KERNEL void PowerSpectr(const TCplx* a, double* d, Index n) {
  const double* pa = D(a);
  for (Index i = 0; i < n; ++i) {
    const double re = pa[2 * i], im = pa[2 * i + 1];
    d[i] = re * re + im * im;
  }
}

void CartToPolar(const TCplx* a, double* mag, double* phase, Index n) {
  const double* pa = D(a);
  for (Index i = 0; i < n; ++i) {
    const double re = pa[2 * i], im = pa[2 * i + 1];
    mag[i] = std::hypot(re, im);
    phase[i] = std::atan2(im, re);
  }
}

ORB_KERNEL void RealToCplx(const double* re, const double* im, TCplx* d, Index n) {
  double* pd = D(d);
  if (im) {
    for (Index i = 0; i < n; ++i) {
      pd[2 * i] = re[i];
      pd[2 * i + 1] = im[i];
    }
  } else {
    for (Index i = 0; i < n; ++i) {
      pd[2 * i] = re[i];
      pd[2 * i + 1] = 0.0;
    }
  }
}

ORB_KERNEL void CplxToReal(const TCplx* a, double* re, double* im, Index n) {
  const double* pa = D(a);
  for (Index i = 0; i < n; ++i) {
    re[i] = pa[2 * i];
    im[i] = pa[2 * i + 1];
  }
}

// ---------------------------------------------------------------- reductions

namespace {

template <class P>
ORB_KERNEL_INLINE double SumOn(const double* x, Index n) {
  if (n <= 0) return 0.0;
  return WideSum<P>(
      n, [x](Index i, P& v) { std::memcpy(&v, x + i, sizeof v); }, [x](Index i) { return x[i]; });
}

}  // namespace

ORB_KERNEL_ON_LANES(double, Sum, (const double* x, Index n), (x, n), SumOn)

namespace {

// The mean of finite values is finite even where their sum overflows (as for
// 1e308 + 1e308). Such a sum is redone on the values scaled by 2^-k, small
// enough that no partial sum of n of them can overflow; the scaling is exact
// but for values below 2^(k - 1022), far under the last bit of anything that
// overflowed, and so is the scaling back of the mean.
template <class F>
double OverflowedMean(Index n, double sum, F f) {
  for (Index i = 0; i < n; ++i)
    if (!std::isfinite(f(i))) return sum / static_cast<double>(n);
  const int k = std::ilogb(static_cast<double>(n)) + 2;
  const double down = std::ldexp(1.0, -k);
  Accum scaled;
  Accumulate(scaled, n, [&](Index i) { return f(i) * down; });
  return std::ldexp(scaled.Result() / static_cast<double>(n), k);
}

}  // namespace

double Mean(const double* x, Index n) {
  if (n <= 0) return 0.0;
  const double s = Sum(x, n);
  if (std::isfinite(s)) return s / static_cast<double>(n);
  return OverflowedMean(n, s, [x](Index i) { return x[i]; });
}

TCplx Sum(const TCplx* x, Index n) {
  if (n <= 0) return {0.0, 0.0};
  const double* p = D(x);
  Accum re, im;
  Accumulate(re, n, [p](Index i) { return p[2 * i]; });
  Accumulate(im, n, [p](Index i) { return p[2 * i + 1]; });
  return {re.Result(), im.Result()};
}

TCplx Mean(const TCplx* x, Index n) {
  if (n <= 0) return {0.0, 0.0};
  const TCplx s = Sum(x, n);
  const double dn = static_cast<double>(n);
  const double* p = D(x);
  return {
      std::isfinite(s.re) ? s.re / dn : OverflowedMean(n, s.re, [p](Index i) { return p[2 * i]; }),
      std::isfinite(s.im) ? s.im / dn
                          : OverflowedMean(n, s.im, [p](Index i) { return p[2 * i + 1]; })};
}

namespace {

// Four consecutive doubles as lanes; no alignment assumed. (An out
// parameter: a vector of this size returned by value would depend on the
// vector ABI of the build.)
inline void LoadLanes(const double* p, Lanes& v) { std::memcpy(&v, p, sizeof v); }

// Value-only extreme over four registers of four lanes (the latency of a
// compare-and-select hidden behind three more in flight; 32-byte lanes are
// native to both wide builds, where GCC splits wider ones badly on AVX2).
// `v > m ? v : m` keeps m where v is NaN, so NaN is tracked in a mask of its
// own and wins at the end: any NaN gives NaN. Which of +0 and -0 a tie keeps
// is not specified. (Always inlined into each clone of Max and Min.)
typedef long long LaneMask __attribute__((vector_size(kLanes * sizeof(long long))));

// v where it is better than m (larger for kMax), else m; lane-wise on Lanes.
// A macro, not a function: a function taking vectors would be built for the
// baseline and called from every clone.
#define ORB_BETTER(v, m) (kMax ? ((v) > (m) ? (v) : (m)) : ((v) < (m) ? (v) : (m)))

template <bool kMax>
ORB_KERNEL_INLINE double ExtremeValue(const double* x, Index n) {
  if (n <= 0) return NaN;
  double r = x[0];
  bool nan = r != r;
  Index i = 1;
  constexpr Index kBlock = 4 * kLanes;
  if (n >= kBlock) {
    // Four named accumulators: GCC keeps arrays of vectors in memory.
    Lanes m0, m1, m2, m3, v0, v1, v2, v3;
    LoadLanes(x, m0);
    LoadLanes(x + kLanes, m1);
    LoadLanes(x + 2 * kLanes, m2);
    LoadLanes(x + 3 * kLanes, m3);
    LaneMask bad = (m0 != m0) | (m1 != m1) | (m2 != m2) | (m3 != m3);
    for (i = kBlock; i + kBlock <= n; i += kBlock) {
      LoadLanes(x + i, v0);
      LoadLanes(x + i + kLanes, v1);
      LoadLanes(x + i + 2 * kLanes, v2);
      LoadLanes(x + i + 3 * kLanes, v3);
      bad |= (v0 != v0) | (v1 != v1) | (v2 != v2) | (v3 != v3);
      m0 = ORB_BETTER(v0, m0);
      m1 = ORB_BETTER(v1, m1);
      m2 = ORB_BETTER(v2, m2);
      m3 = ORB_BETTER(v3, m3);
    }
    m0 = ORB_BETTER(m1, m0);
    m2 = ORB_BETTER(m3, m2);
    m0 = ORB_BETTER(m2, m0);
    r = m0[0];
    for (int k = 0; k < kLanes; ++k) {
      nan |= bad[k] != 0;
      r = ORB_BETTER(m0[k], r);
    }
  }
  for (; i < n; ++i) {
    const double v = x[i];
    nan |= v != v;
    r = ORB_BETTER(v, r);
  }
  return nan ? NaN : r;
}
#undef ORB_BETTER

}  // namespace

ORB_KERNEL double Max(const double* x, Index n) { return ExtremeValue<true>(x, n); }
ORB_KERNEL double Min(const double* x, Index n) { return ExtremeValue<false>(x, n); }

namespace {

// The first i < n with x[i] == m, or with x[i] NaN when m is NaN (one is
// known to exist): four registers compared at a time, the block that holds
// it scanned. (Always inlined into each clone of MaxExt and MinExt.)
ORB_KERNEL_INLINE Index FirstOf(const double* x, Index n, double m) {
  const bool nan = m != m;
  const Lanes mv = {m, m, m, m};
  Index i = 0;
  Lanes v0, v1, v2, v3;
  for (; i + 4 * kLanes <= n; i += 4 * kLanes) {
    LoadLanes(x + i, v0);
    LoadLanes(x + i + kLanes, v1);
    LoadLanes(x + i + 2 * kLanes, v2);
    LoadLanes(x + i + 3 * kLanes, v3);
    const LaneMask hit = nan ? (v0 != v0) | (v1 != v1) | (v2 != v2) | (v3 != v3)
                             : (v0 == mv) | (v1 == mv) | (v2 == mv) | (v3 == mv);
    if ((hit[0] | hit[1] | hit[2] | hit[3]) != 0) break;
  }
  while (nan ? x[i] == x[i] : x[i] != m) ++i;
  return i;
}

// The first extreme, or the first NaN, with its position. The values are
// taken on lanes chunk by chunk, in chunks that stay in the first-level
// cache; the first chunk holding a NaN, or else the first whose extreme is
// the whole range's, is searched again for its first occurrence. Only a
// strictly better value replaces the running one, so the first element equal
// to the extreme is the one a scan keeps (of +0 and -0, whichever comes
// first).
template <bool kMax>
ORB_KERNEL_INLINE double ExtremeAt(const double* x, Index n, Index& pos) {
  if (n <= 0) {
    pos = -1;
    return NaN;
  }
  constexpr Index kChunk = 2048;
  double best = 0;
  Index at = 0;
  for (Index c = 0; c < n; c += kChunk) {
    const Index len = std::min(kChunk, n - c);
    const double v = ExtremeValue<kMax>(x + c, len);
    if (v != v) {
      pos = c + FirstOf(x + c, len, v);
      return x[pos];
    }
    if (c == 0 || (kMax ? v > best : v < best)) {
      best = v;
      at = c;
    }
  }
  pos = at + FirstOf(x + at, std::min(kChunk, n - at), best);
  return x[pos];
}

}  // namespace

ORB_KERNEL double MaxExt(const double* x, Index n, Index& pos) {
  return ExtremeAt<true>(x, n, pos);
}
ORB_KERNEL double MinExt(const double* x, Index n, Index& pos) {
  return ExtremeAt<false>(x, n, pos);
}

namespace {

// sum (a[i] - c[i])², i < n, compensated, on packed lanes: c[i] = b[i], or
// where b is null the constants m0 (even i) and m1 (odd i), so that complex
// data, seen as doubles, take (re, im) offsets.
template <class P>
ORB_KERNEL_INLINE double SumSqDiffOn(const double* a, const double* b, double m0, double m1,
                                     Index n) {
  using Acc = AccumOn<P>;
  using Q = typename Acc::Piece::V;
  Acc acc;
  Index i = 0;
  if (b) {
    auto load = [a, b](Index j, Q& d) {
      Q y;
      std::memcpy(&d, a + j, sizeof d);
      std::memcpy(&y, b + j, sizeof y);
      d -= y;
      d *= d;
    };
    for (; i + kLanes <= n; i += kLanes) acc.Add(i, load);
    for (; i < n; ++i) acc.Add((a[i] - b[i]) * (a[i] - b[i]));
  } else {
    Q m;
    for (int l = 0; l < Acc::Piece::L; ++l) m[l] = (l & 1) ? m1 : m0;
    auto load = [a, &m](Index j, Q& d) {
      std::memcpy(&d, a + j, sizeof d);
      d -= m;
      d *= d;
    };
    for (; i + kLanes <= n; i += kLanes) acc.Add(i, load);
    for (; i < n; ++i) {
      const double d = a[i] - ((i & 1) ? m1 : m0);
      acc.Add(d * d);
    }
  }
  return acc.Result();
}

ORB_KERNEL_ON_LANES(double, SumSqDiff,
                    (const double* a, const double* b, double m0, double m1, Index n),
                    (a, b, m0, m1, n), SumSqDiffOn)

// sqrt(|ss / divisor|) for ss = sum dev(i)², i < n, from the plain pass.
// Where the squares overflowed or may have underflowed, the sum is redone on
// dev(i) scaled by the largest |dev(i)| (the plain pass costs nothing in the
// common case). NaN data give NaN.
template <class Dev>
double RootSumSq(Index n, double ss, double divisor, Dev dev) {
  if ((std::isfinite(ss) && ss > 1e-290) || std::isnan(ss))
    return std::sqrt(std::fabs(ss / divisor));
  double big = 0.0;
  for (Index i = 0; i < n; ++i) big = std::max(big, std::fabs(dev(i)));
  if (big == 0.0 || std::isinf(big))
    return big * std::sqrt(std::fabs((big == 0.0 ? 0.0 : 1.0) / divisor));
  Accum scaled;
  Accumulate(scaled, n, [&](Index i) {
    const double v = dev(i) / big;
    return v * v;
  });
  return big * std::sqrt(std::fabs(scaled.Result() / divisor));
}

// The L2 norm of a - b (of a where b is null) over n doubles.
double L2Norm(const double* a, const double* b, Index n) {
  const double ss = SumSqDiff(a, b, 0.0, 0.0, n);
  return b ? RootSumSq(n, ss, 1.0, [a, b](Index i) { return a[i] - b[i]; })
           : RootSumSq(n, ss, 1.0, [a](Index i) { return a[i]; });
}

// The largest magnitude (nrmC) or the sum of magnitudes (nrmL1) of mag(i), i < n.
template <class Mag>
double NormOf(Index n, int kind, Mag mag) {
  switch (kind) {
    case nrmC: {
      double m = 0.0;
      bool nan = false;
      for (Index i = 0; i < n; ++i) {
        const double v = mag(i);
        nan |= (v != v);
        m = v > m ? v : m;
      }
      return nan ? NaN : m;
    }
    case nrmL1: {
      Accum acc;
      Accumulate(acc, n, mag);
      return acc.Result();
    }
    default:
      return NaN;
  }
}

template <class T>
double NormGeneric(const T* a, const T* b, Index n, int type);

// The L2 norm of complex data is that of their doubles.
template <>
double NormGeneric<double>(const double* a, const double* b, Index n, int type) {
  const int kind = type & ~nrmRelative;
  double r;
  if (kind == nrmL2) {
    r = L2Norm(a, b, n);
  } else if (b) {
    r = NormOf(n, kind, [a, b](Index i) { return std::fabs(a[i] - b[i]); });
  } else {
    r = NormOf(n, kind, [a](Index i) { return std::fabs(a[i]); });
  }
  if ((type & nrmRelative) && b) r /= NormGeneric<double>(b, nullptr, n, kind);
  return r;
}

template <>
double NormGeneric<TCplx>(const TCplx* a, const TCplx* b, Index n, int type) {
  const int kind = type & ~nrmRelative;
  const double* pa = D(a);
  const double* pb = b ? D(b) : nullptr;
  double r;
  if (kind == nrmL2) {
    r = L2Norm(pa, pb, 2 * n);
  } else if (pb) {
    r = NormOf(n, kind, [pa, pb](Index i) {
      return std::hypot(pa[2 * i] - pb[2 * i], pa[2 * i + 1] - pb[2 * i + 1]);
    });
  } else {
    r = NormOf(n, kind, [pa](Index i) { return std::hypot(pa[2 * i], pa[2 * i + 1]); });
  }
  if ((type & nrmRelative) && b) r /= NormGeneric<TCplx>(b, nullptr, n, kind);
  return r;
}

}  // namespace

double Norm(const double* a, const double* b, Index n, int type) {
  if (n <= 0) return NaN;
  return NormGeneric<double>(a, b, n, type);
}

double Norm(const TCplx* a, const TCplx* b, Index n, int type) {
  if (n <= 0) return NaN;
  return NormGeneric<TCplx>(a, b, n, type);
}

namespace {

template <class P>
ORB_KERNEL_INLINE double DotProdOn(const double* a, const double* b, Index n) {
  if (n <= 0) return 0.0;
  return WideSum<P>(
      n,
      [a, b](Index i, P& v) {
        P w;
        std::memcpy(&v, a + i, sizeof v);
        std::memcpy(&w, b + i, sizeof w);
        v *= w;
      },
      [a, b](Index i) { return a[i] * b[i]; });
}

}  // namespace

ORB_KERNEL_ON_LANES(double, DotProd, (const double* a, const double* b, Index n), (a, b, n),
                    DotProdOn)

TCplx DotProd(const TCplx* a, const TCplx* b, Index n, bool conjugate) {
  if (n <= 0) return {0.0, 0.0};
  const double* pa = D(a);
  const double* pb = D(b);
  const double s = conjugate ? -1.0 : 1.0;  // conj(b) negates b's imaginary part
  Accum re, im;
  Accumulate(re, n, [&](Index i) { return pa[2 * i] * pb[2 * i]; });
  Accumulate(re, n, [&](Index i) { return -s * pa[2 * i + 1] * pb[2 * i + 1]; });
  Accumulate(im, n, [&](Index i) { return s * pa[2 * i] * pb[2 * i + 1]; });
  Accumulate(im, n, [&](Index i) { return pa[2 * i + 1] * pb[2 * i]; });
  return {re.Result(), im.Result()};
}

double RmsDev(const double* x, Index n, double mean, double divisor) {
  if (n <= 0) return NaN;
  const double ss = SumSqDiff(x, nullptr, mean, mean, n);
  return RootSumSq(n, ss, divisor, [x, mean](Index i) { return x[i] - mean; });
}

double RmsDev(const TCplx* x, Index n, TCplx mean, double divisor) {
  if (n <= 0) return NaN;
  const double* p = D(x);
  const double ss = SumSqDiff(p, nullptr, mean.re, mean.im, 2 * n);
  return RootSumSq(2 * n, ss, divisor,
                   [p, mean](Index i) { return p[i] - ((i & 1) ? mean.im : mean.re); });
}

namespace {

// TwoSum on lanes, as AccumOf::Add. (Always inlined: a function taking
// vectors would be built for the baseline and called from every clone.)
ORB_KERNEL_INLINE void AddTo(Lanes& s, Lanes& c, const Lanes& x) {
  const Lanes t = s + x;
  const Lanes bp = t - s;
  c += (s - (t - bp)) + (x - bp);
  s = t;
}

// AccumOf::Fold of one lane pair (sk, ck) into (ss, sc), on lanes.
ORB_KERNEL_INLINE void FoldInto(Lanes& ss, Lanes& sc, const Lanes& sk, const Lanes& ck) {
  const Lanes u = ss + sk;
  const Lanes bp = u - ss;
  sc += ((ss - (u - bp)) + (sk - bp)) + ck;
  ss = u;
}

// Rows shorter than this are summed wholly by the scalar tail of Sum (below
// two wide blocks), which the lanes across rows repeat step for step.
constexpr Index kShortRow = 2 * kWide - 1;

// The statistics of kLanes short rows at once, one row per lane, repeating
// for each lane the operations that Mean and RmsDev make on its row: Sum's
// sequential TwoSum from 0 (the lanes it folds in are all zero), and
// SumSqDiff's four lanes of squared deviations plus its scalar tail, folded
// in lane order. A lane whose mean or sum of squares needs the rescaling
// paths (not finite, or squares below 1e-290) is redone by those calls.
// (Always inlined into the clones of RowMeansDevs.)
ORB_KERNEL_INLINE void ShortRows(const double* x, Index cols, Index ld, double* mean, double* sd) {
  Lanes t[kShortRow];
  for (Index j = 0; j < cols; ++j) t[j] = Lanes{x[j], x[ld + j], x[2 * ld + j], x[3 * ld + j]};
  Lanes s{}, c{};
  for (Index j = 0; j < cols; ++j) AddTo(s, c, t[j]);
  const double n = static_cast<double>(cols);
  const Lanes m = (s + c) / n;
  Lanes s0{}, c0{}, s1{}, c1{}, s2{}, c2{}, s3{}, c3{};
  Index j = 0;
  for (; j + kLanes <= cols; j += kLanes) {
    const Lanes d0 = t[j] - m, d1 = t[j + 1] - m, d2 = t[j + 2] - m, d3 = t[j + 3] - m;
    AddTo(s0, c0, d0 * d0);
    AddTo(s1, c1, d1 * d1);
    AddTo(s2, c2, d2 * d2);
    AddTo(s3, c3, d3 * d3);
  }
  Lanes ss{}, sc{};
  for (; j < cols; ++j) {
    const Lanes d = t[j] - m;
    AddTo(ss, sc, d * d);
  }
  FoldInto(ss, sc, s0, c0);
  FoldInto(ss, sc, s1, c1);
  FoldInto(ss, sc, s2, c2);
  FoldInto(ss, sc, s3, c3);
  const double divisor = n - 1;
  // The usual block: every mean and sum of squares finite, no squares near
  // underflow; stored as lanes, the roots taken lane by lane.
  const Lanes sum = s + c, q = ss + sc;
  const LaneMask usual = ((sum - sum) == 0) & ((ss - ss) == 0) & ((q - q) == 0) & (q > 1e-290);
  if ((usual[0] & usual[1] & usual[2] & usual[3]) != 0) {
    if (mean) std::memcpy(mean, &m, sizeof m);
    if (sd) {
      const Lanes r = q / divisor;
      for (int k = 0; k < kLanes; ++k) sd[k] = std::sqrt(r[k]);
    }
    return;
  }
  for (int k = 0; k < kLanes; ++k) {
    const double* row = x + k * ld;
    const bool plain = std::isfinite(s[k] + c[k]);
    const double mk = plain ? m[k] : Mean(row, cols);
    if (mean) mean[k] = mk;
    if (!sd) continue;
    const double qk = std::isfinite(ss[k]) ? q[k] : ss[k];
    sd[k] = plain && ((std::isfinite(qk) && qk > 1e-290) || std::isnan(qk))
                ? std::sqrt(std::fabs(qk / divisor))
                : RmsDev(row, cols, mk, divisor);
  }
}

}  // namespace

ORB_KERNEL void RowMeansDevs(const double* x, Index rows, Index cols, Index ld, double* mean,
                             double* sd) {
  Index i = 0;
  if (cols <= kShortRow) {
    for (; i + kLanes <= rows; i += kLanes)
      ShortRows(x + i * ld, cols, ld, mean ? mean + i : nullptr, sd ? sd + i : nullptr);
  }
  for (; i < rows; ++i) {
    const double m = Mean(x + i * ld, cols);
    if (mean) mean[i] = m;
    if (sd) sd[i] = RmsDev(x + i * ld, cols, m, static_cast<double>(cols) - 1);
  }
}

void AutoCorr(const double* src, Index srcLen, double* d, Index lags) {
  for (Index k = 0; k < lags; ++k) {
    d[k] = k < srcLen ? DotProd(src + k, src, srcLen - k) : 0.0;
  }
}

void AutoCorr(const TCplx* src, Index srcLen, TCplx* d, Index lags) {
  for (Index k = 0; k < lags; ++k) {
    d[k] = k < srcLen ? DotProd(src + k, src, srcLen - k, true) : TCplx{0.0, 0.0};
  }
}

void UpSample(const double* src, Index srcLen, double* d, int factor, int phase) {
  if (srcLen <= 0 || factor <= 0) return;
  Zero(d, srcLen * factor);
  for (Index i = 0; i < srcLen; ++i) d[i * factor + phase] = src[i];
}

// ---------------------------------------------------------------- conversions

namespace {

inline double RoundBy(double v, int flags) {
  if (flags & cfTruncZero) return std::trunc(v);
  if (flags & cfTruncNeg) return std::floor(v);
  if (flags & cfTruncPos) return std::ceil(v);
  if (flags & cfRound) return std::round(v);
  return std::nearbyint(v);  // the fixed round-to-nearest-even mode
}

template <class I>
void ToInt(const double* a, I* d, Index n, int flags) {
  constexpr double lo = static_cast<double>(std::numeric_limits<I>::min());
  constexpr double hi = static_cast<double>(std::numeric_limits<I>::max());
  for (Index i = 0; i < n; ++i) {
    const double r = RoundBy(a[i], flags);
    // Comparisons first: converting an out-of-range double is undefined.
    d[i] = r != r    ? I(0)
           : r <= lo ? std::numeric_limits<I>::min()
           : r >= hi ? std::numeric_limits<I>::max()
                     : static_cast<I>(r);
  }
}

template <class I>
void FromInt(const I* a, double* d, Index n) {
  for (Index i = 0; i < n; ++i) d[i] = static_cast<double>(a[i]);
}

}  // namespace

void FloatToInt(const double* a, void* d, Index n, int bits, int flags) {
  const bool u = (flags & cfUnsigned) != 0;
  switch (bits) {
    case 8:
      return u ? ToInt(a, static_cast<std::uint8_t*>(d), n, flags)
               : ToInt(a, static_cast<std::int8_t*>(d), n, flags);
    case 16:
      return u ? ToInt(a, static_cast<std::uint16_t*>(d), n, flags)
               : ToInt(a, static_cast<std::int16_t*>(d), n, flags);
    case 32:
      return u ? ToInt(a, static_cast<std::uint32_t*>(d), n, flags)
               : ToInt(a, static_cast<std::int32_t*>(d), n, flags);
    default:
      ERaise("FloatToInt: bits must be 8, 16 or 32");
  }
}

void IntToFloat(const void* a, double* d, Index n, int bits, int flags) {
  const bool u = (flags & cfUnsigned) != 0;
  switch (bits) {
    case 8:
      return u ? FromInt(static_cast<const std::uint8_t*>(a), d, n)
               : FromInt(static_cast<const std::int8_t*>(a), d, n);
    case 16:
      return u ? FromInt(static_cast<const std::uint16_t*>(a), d, n)
               : FromInt(static_cast<const std::int16_t*>(a), d, n);
    case 32:
      return u ? FromInt(static_cast<const std::uint32_t*>(a), d, n)
               : FromInt(static_cast<const std::int32_t*>(a), d, n);
    default:
      ERaise("IntToFloat: bits must be 8, 16 or 32");
  }
}

namespace {

// The 16-bit sample that a linear value stands for.
inline int Pcm16(double v) {
  if (!(v == v)) return 0;
  const double r = std::nearbyint(v);
  return r <= -32768.0 ? -32768 : r >= 32767.0 ? 32767 : static_cast<int>(r);
}

// Segment of a biased magnitude: the number of the highest set bit above bit 5
// (mu-law, 14-bit magnitudes) or above bit 4 (A-law, 13-bit magnitudes).
inline int Segment(int v, int firstEnd) {
  int seg = 0;
  for (int end = firstEnd; seg < 8 && v > end; end = (end << 1) | 1) ++seg;
  return seg;
}

// G.711 mu-law: 14-bit magnitude plus the bias 33, eight segments of sixteen
// steps, code bits inverted.
inline std::uint8_t MuLawEncode(int pcm) {
  int v = pcm >> 2;  // arithmetic shift: the 14-bit sample
  int mask;
  if (v < 0) {
    v = -v;
    mask = 0x7F;
  } else {
    mask = 0xFF;
  }
  v = std::min(v, 8159) + 33;
  const int seg = Segment(v, 0x3F);
  const int code = seg >= 8 ? 0x7F : (seg << 4) | ((v >> (seg + 1)) & 0x0F);
  return static_cast<std::uint8_t>(code ^ mask);
}

inline int MuLawDecode(std::uint8_t c) {
  const int u = ~c & 0xFF;
  const int t = (((u & 0x0F) << 3) + 0x84) << ((u & 0x70) >> 4);
  return (u & 0x80) ? 0x84 - t : t - 0x84;
}

// G.711 A-law: 13-bit magnitude, segments 0 and 1 linear, even bits inverted
// (0x55).
inline std::uint8_t ALawEncode(int pcm) {
  int v = pcm >> 3;  // the 13-bit sample
  int mask;
  if (v >= 0) {
    mask = 0xD5;
  } else {
    mask = 0x55;
    v = -v - 1;
  }
  const int seg = Segment(v, 0x1F);
  int code;
  if (seg >= 8) {
    code = 0x7F;
  } else {
    code = seg << 4;
    code |= seg < 2 ? (v >> 1) & 0x0F : (v >> seg) & 0x0F;
  }
  return static_cast<std::uint8_t>(code ^ mask);
}

inline int ALawDecode(std::uint8_t c) {
  const int a = c ^ 0x55;
  int t = (a & 0x0F) << 4;
  const int seg = (a & 0x70) >> 4;
  if (seg == 0) {
    t += 8;
  } else {
    t = (t + 0x108) << (seg - 1);
  }
  return (a & 0x80) ? t : -t;
}

}  // namespace

void LinToMuLaw(const double* a, std::uint8_t* d, Index n) {
  for (Index i = 0; i < n; ++i) d[i] = MuLawEncode(Pcm16(a[i]));
}

void LinToALaw(const double* a, std::uint8_t* d, Index n) {
  for (Index i = 0; i < n; ++i) d[i] = ALawEncode(Pcm16(a[i]));
}

void MuLawToLin(const std::uint8_t* a, double* d, Index n) {
  for (Index i = 0; i < n; ++i) d[i] = MuLawDecode(a[i]);
}

void ALawToLin(const std::uint8_t* a, double* d, Index n) {
  for (Index i = 0; i < n; ++i) d[i] = ALawDecode(a[i]);
}

}  // namespace orb::kernels
