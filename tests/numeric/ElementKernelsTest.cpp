#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <complex>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

#include "numeric/ElementKernels.h"
#include "numeric/VectorMath.h"

namespace orb {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Distance in units in the last place between a double and a long double
// reference (the reference's own rounding error is far below one ulp).
double UlpError(double got, long double ref) {
  const double r = static_cast<double>(ref);
  if (std::isinf(r) || r == 0.0) return got == r ? 0.0 : 1e9;
  const double ulp = std::nextafter(std::fabs(r), kInf) - std::fabs(r);
  return static_cast<double>(std::fabs(static_cast<long double>(got) - ref) / ulp);
}

// Kernels must be right on sub-ranges that start anywhere: every element-wise
// kernel runs here on buffers offset by one double from a 32-byte boundary
// and with lengths that leave a remainder after any vector width.
TEST(ElementKernels, ElementwiseOnUnalignedRanges) {
  for (const int n : {1, 3, 7, 33}) {
    std::vector<double> a(n + 1), b(n + 1), d(n + 1, -99.0);
    for (int i = 0; i <= n; ++i) {
      a[i] = 0.5 * i - 3.0;
      b[i] = 1.25 + i;
    }
    const double* pa = a.data() + 1;
    const double* pb = b.data() + 1;
    double* pd = d.data() + 1;
    kernels::Add(pa, pb, pd, n);
    for (int i = 0; i < n; ++i) EXPECT_EQ(pd[i], pa[i] + pb[i]);
    kernels::Sub(pa, pb, pd, n);
    for (int i = 0; i < n; ++i) EXPECT_EQ(pd[i], pa[i] - pb[i]);
    kernels::Mul(pa, pb, pd, n);
    for (int i = 0; i < n; ++i) EXPECT_EQ(pd[i], pa[i] * pb[i]);
    kernels::Copy(pa, pd, n);
    kernels::Mul(2.0, pd, n);
    kernels::Add(1.0, pd, n);
    for (int i = 0; i < n; ++i) EXPECT_EQ(pd[i], 2.0 * pa[i] + 1.0);
    EXPECT_EQ(d[0], -99.0) << "wrote before the range";
  }
}

TEST(ElementKernels, CopyOverlappingActsLikeMemmove) {
  std::vector<double> v{1, 2, 3, 4, 5};
  kernels::Copy(v.data(), v.data() + 1, 4);
  EXPECT_EQ(v, (std::vector<double>{1, 1, 2, 3, 4}));
  kernels::Copy(v.data() + 1, v.data(), 4);
  EXPECT_EQ(v, (std::vector<double>{1, 2, 3, 4, 4}));
}

TEST(ElementKernels, ComplexProductsAndSquares) {
  // (1+2i)(3-4i) = 11+2i; (1+2i)^2 = -3+4i; (2-1i)*(x) with x real 3 = 6-3i.
  std::vector<TCplx> a{{1, 2}, {0, 1}}, b{{3, -4}, {0, 1}}, d(2);
  kernels::Mul(a.data(), b.data(), d.data(), 2);
  EXPECT_EQ(d[0].re, 11);
  EXPECT_EQ(d[0].im, 2);
  EXPECT_EQ(d[1].re, -1);  // i·i
  EXPECT_EQ(d[1].im, 0);
  kernels::Sqr(a.data(), d.data(), 2);
  EXPECT_EQ(d[0].re, -3);
  EXPECT_EQ(d[0].im, 4);
  std::vector<TCplx> x{{2, -1}};
  const double f = 3;
  kernels::Mul(&f, x.data(), 1);
  EXPECT_EQ(x[0].re, 6);
  EXPECT_EQ(x[0].im, -3);
}

TEST(ElementKernels, ComplexSqrtFollowsPrincipalBranch) {
  // References from Python cmath.sqrt.
  struct Case {
    TCplx z, want;
  } cases[] = {
      {{-4, 0}, {0, 2}}, {{-4, -0.0}, {0, -2}}, {{0, 2}, {1, 1}},
      {{3, 4}, {2, 1}},  {{-3, -4}, {1, -2}},
  };
  for (const auto& c : cases) {
    TCplx z = c.z;
    kernels::Sqrt(&z, 1);
    EXPECT_DOUBLE_EQ(z.re, c.want.re) << c.z.re << "," << c.z.im;
    EXPECT_DOUBLE_EQ(z.im, c.want.im) << c.z.re << "," << c.z.im;
  }
}

TEST(ElementKernels, ThresholdedReciprocalsStayBounded) {
  const double t = 5.56268464626801e-309;
  std::vector<double> x{2.0, 0.0, -0.0, -1e-310, 4.0, kInf, kNaN};
  kernels::InvThresh(x.data(), 7, t);
  EXPECT_EQ(x[0], 0.5);
  EXPECT_EQ(x[1], 1.0 / t);
  EXPECT_EQ(x[2], -1.0 / t);
  EXPECT_EQ(x[3], -1.0 / t);
  EXPECT_EQ(x[4], 0.25);
  EXPECT_EQ(x[5], 0.0);
  EXPECT_TRUE(std::isnan(x[6]));
  for (int i = 1; i < 4; ++i) EXPECT_TRUE(std::isfinite(x[i]));

  // Complex: 1/(3+4i) = (3-4i)/25; a tiny z keeps its direction with |1/z| = 1/t.
  const double tc = std::sqrt(t);
  std::vector<TCplx> z{{3, 4}, {0, 0}, {1e-200, -1e-200}, {1e300, 1e300}};
  kernels::InvThresh(z.data(), 4, tc);
  EXPECT_DOUBLE_EQ(z[0].re, 0.12);
  EXPECT_DOUBLE_EQ(z[0].im, -0.16);
  EXPECT_EQ(z[1].re, 1.0 / tc);
  EXPECT_EQ(z[1].im, 0.0);
  EXPECT_DOUBLE_EQ(std::hypot(z[2].re, z[2].im), 1.0 / tc);
  EXPECT_GT(z[2].re, 0.0);
  EXPECT_GT(z[2].im, 0.0);
  // 1/(1e300(1+i)) = 0.5e-300(1-i): no overflow of |z|^2 on the way.
  EXPECT_DOUBLE_EQ(z[3].re, 0.5e-300);
  EXPECT_DOUBLE_EQ(z[3].im, -0.5e-300);
}

TEST(ElementKernels, ComplexPartsAndPolarForm) {
  std::vector<TCplx> z{{3, 4}, {-1, 0}, {0, -2}, {1e200, 1e200}};
  std::vector<double> m(4), p(4), re(4), im(4), ps(4);
  kernels::CartToPolar(z.data(), m.data(), p.data(), 4);
  EXPECT_EQ(m[0], 5);
  EXPECT_DOUBLE_EQ(p[0], std::atan2(4.0, 3.0));
  EXPECT_DOUBLE_EQ(p[1], M_PI);
  EXPECT_DOUBLE_EQ(p[2], -M_PI / 2);
  EXPECT_DOUBLE_EQ(m[3], std::sqrt(2.0) * 1e200) << "magnitude must not overflow";
  kernels::CplxToReal(z.data(), re.data(), im.data(), 4);
  EXPECT_EQ(re[2], 0);
  EXPECT_EQ(im[2], -2);
  std::vector<TCplx> back(4);
  kernels::RealToCplx(re.data(), im.data(), back.data(), 4);
  EXPECT_EQ(back[0].im, 4);
  kernels::PowerSpectr(z.data(), ps.data(), 3);
  EXPECT_EQ(ps[0], 25);
  EXPECT_EQ(ps[2], 4);
}

TEST(ElementKernels, CompensatedSumsAndDots) {
  // Exact sum 2; naive left-to-right summation gives 0.
  const double x[] = {1e16, 1.0, -1e16, 1.0, 1e-3, -1e-3};
  EXPECT_EQ(kernels::Sum(x, 6), 2.0);
  EXPECT_EQ(kernels::Mean(x, 4), 0.5);
  EXPECT_EQ(kernels::Sum(x, 0), 0.0);
  // Every tail length, from an unaligned start: exact integer sums 1 + ... + n.
  std::vector<double> ramp(12);
  for (int i = 0; i < 12; ++i) ramp[i] = i;
  for (int n = 1; n <= 11; ++n) {
    EXPECT_EQ(kernels::Sum(ramp.data() + 1, n), n * (n + 1) / 2.0) << n;
    EXPECT_EQ(kernels::DotProd(ramp.data() + 1, ramp.data() + 1, n),
              n * (n + 1) * (2 * n + 1) / 6.0);
  }
  const double withInf[] = {1, kInf, 2, 3, 4}, bothInf[] = {kInf, 1, -kInf, 0, 0};
  EXPECT_EQ(kernels::Sum(withInf, 5), kInf);
  EXPECT_TRUE(std::isnan(kernels::Sum(bothInf, 5)));
  const double a[] = {1e8, 1, -1e8, 3}, b[] = {1e8, 1, 1e8, 1};
  EXPECT_EQ(kernels::DotProd(a, b, 4), 4.0);
  const TCplx ca[] = {{1, 2}, {3, -1}}, cb[] = {{2, 1}, {0, 1}};
  // sum a·conj(b) = (1+2i)(2-i) + (3-i)(-i) = (4+3i) + (-1-3i) = 3+0i
  const TCplx dc = kernels::DotProd(ca, cb, 2, true);
  EXPECT_EQ(dc.re, 3);
  EXPECT_EQ(dc.im, 0);
  // sum a·b = (1+2i)(2+i) + (3-i)(i) = (0+5i) + (1+3i) = 1+8i
  const TCplx dp = kernels::DotProd(ca, cb, 2, false);
  EXPECT_EQ(dp.re, 1);
  EXPECT_EQ(dp.im, 8);
}

TEST(ElementKernels, ExtremesPropagateNaNAndFindFirstPosition) {
  const double x[] = {1, 9, 4, 9, 2, -3, 7};
  kernels::Index pos = 0;
  EXPECT_EQ(kernels::Max(x, 7), 9);
  EXPECT_EQ(kernels::Min(x, 7), -3);
  EXPECT_EQ(kernels::MaxExt(x, 7, pos), 9);
  EXPECT_EQ(pos, 1);
  EXPECT_EQ(kernels::MinExt(x, 7, pos), -3);
  EXPECT_EQ(pos, 5);
  const double y[] = {1, kNaN, 3, 4, 5, 6};
  EXPECT_TRUE(std::isnan(kernels::Max(y, 6)));
  EXPECT_TRUE(std::isnan(kernels::MinExt(y, 6, pos)));
  EXPECT_EQ(pos, 1);
  EXPECT_TRUE(std::isnan(kernels::Max(y, 0)));
  kernels::MaxExt(y, 0, pos);
  EXPECT_EQ(pos, -1);
}

TEST(ElementKernels, NormsAreScaledAndRelative) {
  const double a[] = {3, -4}, b[] = {0, 4}, big[] = {3e200, 4e200}, tiny[] = {3e-200, 4e-200};
  EXPECT_EQ(kernels::Norm(a, nullptr, 2, kernels::nrmL2), 5);
  EXPECT_EQ(kernels::Norm(a, nullptr, 2, kernels::nrmC), 4);
  EXPECT_EQ(kernels::Norm(a, nullptr, 2, kernels::nrmL1), 7);
  EXPECT_EQ(kernels::Norm(a, b, 2, kernels::nrmL2), std::sqrt(73.0));
  EXPECT_DOUBLE_EQ(kernels::Norm(a, b, 2, kernels::nrmL2 | kernels::nrmRelative),
                   std::sqrt(73.0) / 4);
  EXPECT_DOUBLE_EQ(kernels::Norm(big, nullptr, 2, kernels::nrmL2), 5e200);
  EXPECT_DOUBLE_EQ(kernels::Norm(tiny, nullptr, 2, kernels::nrmL2), 5e-200);
  EXPECT_TRUE(std::isnan(kernels::Norm(a, nullptr, 0, kernels::nrmL2)));
  const TCplx z[] = {{3, 4}, {0, 12}};
  EXPECT_EQ(kernels::Norm(z, nullptr, 2, kernels::nrmL2), 13);
  EXPECT_EQ(kernels::Norm(z, nullptr, 2, kernels::nrmC), 12);
}

TEST(ElementKernels, AutoCorrelationAndUpSampling) {
  const double x[] = {1, 2, 3};
  double r[4];
  kernels::AutoCorr(x, 3, r, 4);
  EXPECT_EQ(r[0], 14);  // 1+4+9
  EXPECT_EQ(r[1], 8);   // 2·1 + 3·2
  EXPECT_EQ(r[2], 3);
  EXPECT_EQ(r[3], 0);
  double u[6];
  kernels::UpSample(x, 3, u, 2, 0);
  const double want[] = {1, 0, 2, 0, 3, 0};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(u[i], want[i]);
}

TEST(ElementKernels, FloatToIntSaturatesAndRounds) {
  const double a[] = {-2.5, -1.5, -0.5, 0.5, 1.5, 2.7, 1e10, -1e10, kNaN, kInf, -kInf};
  struct Case {
    int flags;
    std::int32_t want[8];  // the first eight inputs
  } cases[] = {
      {0x1100, {-2, -1, 0, 0, 1, 2, 2147483647, -2147483647 - 1}},   // toward zero
      {0x1200, {-3, -2, -1, 0, 1, 2, 2147483647, -2147483647 - 1}},  // toward -inf
      {0x1080, {-3, -2, -1, 1, 2, 3, 2147483647, -2147483647 - 1}},  // nearest, ties away
      {0x1000, {-2, -2, 0, 0, 2, 3, 2147483647, -2147483647 - 1}},   // nearest, ties to even
  };
  for (const auto& c : cases) {
    std::int32_t d[11];
    kernels::FloatToInt(a, d, 11, 32, c.flags);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(d[i], c.want[i]) << std::hex << c.flags << " at " << i;
    EXPECT_EQ(d[8], 0) << "NaN";
    EXPECT_EQ(d[9], 2147483647);
    EXPECT_EQ(d[10], -2147483647 - 1);
  }
  const double s[] = {-1, 255.9, 256, 300, -129, 127.2};
  std::uint8_t u8[6];
  kernels::FloatToInt(s, u8, 6, 8, 0x1100 | 0x800);
  EXPECT_EQ(u8[0], 0);
  EXPECT_EQ(u8[1], 255);
  EXPECT_EQ(u8[2], 255);
  EXPECT_EQ(u8[3], 255);
  std::int8_t i8[6];
  kernels::FloatToInt(s, i8, 6, 8, 0x1100);
  EXPECT_EQ(i8[4], -128);
  EXPECT_EQ(i8[5], 127);
  std::int16_t i16[1];
  const double big = 40000;
  kernels::FloatToInt(&big, i16, 1, 16, 0x1100);
  EXPECT_EQ(i16[0], 32767);
  std::uint16_t w[2] = {65535, 7};
  double back[2];
  kernels::IntToFloat(w, back, 2, 16, 0x800);
  EXPECT_EQ(back[0], 65535);
  kernels::IntToFloat(w, back, 2, 16, 0);
  EXPECT_EQ(back[0], -1);
  std::int32_t sink[1];
  EXPECT_THROW(kernels::FloatToInt(a, sink, 1, 12, 0), Exception);
}

// G.711 references: Python's audioop.lin2ulaw / lin2alaw / ulaw2lin /
// alaw2lin on 16-bit samples (the CCITT reference algorithm).
TEST(ElementKernels, G711CompandingMatchesReference) {
  struct Case {
    double x;
    int mu, a;
  } cases[] = {
      {0, 0xff, 0xd5},      {1, 0xff, 0xd5},     {-1, 0x7e, 0x55},    {4, 0xfe, 0xd5},
      {-8, 0x7e, 0x55},     {31, 0xfb, 0xd4},    {32, 0xfb, 0xd7},    {100, 0xf2, 0xd3},
      {-100, 0x72, 0x53},   {255, 0xe7, 0xda},   {256, 0xe7, 0xc5},   {1000, 0xce, 0xfa},
      {-1000, 0x4e, 0x7a},  {4095, 0xaf, 0x9a},  {4096, 0xaf, 0x85},  {8000, 0xa0, 0x8a},
      {-8000, 0x20, 0x0a},  {16384, 0x8f, 0xa5}, {32000, 0x80, 0xaa}, {32767, 0x80, 0xaa},
      {-32768, 0x00, 0x2a}, {123, 0xf0, 0xd2},   {-4567, 0x2d, 0x04}, {1e9, 0x80, 0xaa},
      {-1e9, 0x00, 0x2a},   {122.6, 0xf0, 0xd2},
  };
  for (const auto& c : cases) {
    std::uint8_t mu, a;
    kernels::LinToMuLaw(&c.x, &mu, 1);
    kernels::LinToALaw(&c.x, &a, 1);
    EXPECT_EQ(mu, c.mu) << c.x;
    EXPECT_EQ(a, c.a) << c.x;
  }
  struct Dec {
    std::uint8_t code;
    double mu, a;
  } decs[] = {{0x00, -32124, -5504}, {0x0F, -16764, -6784}, {0x2A, -5372, -32256}, {0x55, -716, -8},
              {0x7F, 0, -848},       {0x80, 32124, 5504},   {0xAA, 5372, 32256},   {0xD5, 716, 8},
              {0xF0, 120, 688},      {0xFF, 0, 848}};
  for (const auto& d : decs) {
    double mu, a;
    kernels::MuLawToLin(&d.code, &mu, 1);
    kernels::ALawToLin(&d.code, &a, 1);
    EXPECT_EQ(mu, d.mu) << int(d.code);
    EXPECT_EQ(a, d.a) << int(d.code);
  }
  // Every code decodes to a value that encodes back to it (mu-law 0x7F is -0,
  // which encodes as +0).
  for (int c = 0; c < 256; ++c) {
    const std::uint8_t code = static_cast<std::uint8_t>(c);
    double mu, a;
    std::uint8_t mu2, a2;
    kernels::MuLawToLin(&code, &mu, 1);
    kernels::ALawToLin(&code, &a, 1);
    kernels::LinToMuLaw(&mu, &mu2, 1);
    kernels::LinToALaw(&a, &a2, 1);
    if (c != 0x7F) {
      EXPECT_EQ(mu2, c);
    }
    EXPECT_EQ(a2, c);
  }
}

// ---------------------------------------------------------------- vector math

TEST(VectorMath, ExpAndLnWithinOneUlp) {
  std::mt19937_64 rng(20240611);
  std::uniform_real_distribution<double> ex(-745.0, 709.0), lx(-1074.0, 1023.0);
  const int n = 20000;
  std::vector<double> a(n), r(n), b(n), q(n);
  for (int i = 0; i < n; ++i) {
    a[i] = i % 4 == 0 ? ex(rng) : ex(rng) / 700.0;  // also many small arguments
    b[i] = std::exp2(lx(rng)) * (1.0 + 1e-3 * (i % 7));
  }
  kernels::Exp(a.data() + 1, r.data() + 1, n - 1);
  kernels::Ln(b.data() + 1, q.data() + 1, n - 1);
  double worstExp = 0, worstLn = 0;
  for (int i = 1; i < n; ++i) {
    worstExp = std::max(worstExp, UlpError(r[i], std::exp(static_cast<long double>(a[i]))));
    worstLn = std::max(worstLn, UlpError(q[i], std::log(static_cast<long double>(b[i]))));
  }
  EXPECT_LT(worstExp, 1.0);
  EXPECT_LT(worstLn, 1.0);
}

TEST(VectorMath, SpecialValues) {
  // C library limits: exp(-inf) = 0, exp(inf) = inf, ln(0) = -inf, ln(<0) = NaN.
  const double den = std::numeric_limits<double>::denorm_min();
  const double x[] = {0, -0.0, 1, kInf, -kInf, kNaN, 710, -746, 709.78, -745.1, 1e-300};
  double e[11];
  kernels::Exp(x, e, 11);
  EXPECT_EQ(e[0], 1);
  EXPECT_EQ(e[1], 1);
  EXPECT_DOUBLE_EQ(e[2], M_E);
  EXPECT_EQ(e[3], kInf);
  EXPECT_EQ(e[4], 0);
  EXPECT_TRUE(std::isnan(e[5]));
  EXPECT_EQ(e[6], kInf);
  EXPECT_EQ(e[7], 0);
  EXPECT_DOUBLE_EQ(e[8], std::exp(709.78));
  EXPECT_EQ(e[9], std::exp(-745.1));  // subnormal result, rounded once
  EXPECT_EQ(e[10], 1);
  const double y[] = {0, -0.0, -1, kInf, -kInf, kNaN, den, 1, M_E, 2.2250738585072014e-308};
  double l[10];
  kernels::Ln(y, l, 10);
  EXPECT_EQ(l[0], -kInf);
  EXPECT_EQ(l[1], -kInf);
  EXPECT_TRUE(std::isnan(l[2]));
  EXPECT_EQ(l[3], kInf);
  EXPECT_TRUE(std::isnan(l[4]));
  EXPECT_TRUE(std::isnan(l[5]));
  EXPECT_DOUBLE_EQ(l[6], -744.44007192138126);  // ln(2^-1074), Python math.log
  EXPECT_EQ(l[7], 0);
  EXPECT_DOUBLE_EQ(l[8], 1);
  EXPECT_DOUBLE_EQ(l[9], -708.39641853226408);  // ln(2^-1022), Python math.log
}

// An argument of ln and its value from mpmath (50 digits, mp.log of the exact
// double).
struct LnCase {
  double x;
  long double ln;
};

// ln over the whole domain: subnormals from the smallest up, both sides of
// the normal/subnormal boundary and of sqrt(1/2), sqrt(2) and 1, the largest
// double; references from mpmath at 50 digits (mp.log of the exact double).
// The values repeat at every offset across a run long enough to cross the
// kernel's blocks, mixed with the special values, out of place and in place.
TEST(VectorMath, LnWithinOneUlpOverTheDomain) {
  const LnCase cases[] = {
      {0x0.0000000000001p-1022, -744.4400719213812623141073L},
      {0x0.0000000000003p-1022, -743.3414596327131526227121L},
      {0x0.8000000000000p-1022, -709.0895657128240515338285L},
      {0x0.fffffffffffffp-1022, -708.3964185322641064464558L},
      {0x1p-1022, -708.3964185322641062244112L},
      {0x1.0000000000001p-1022, -708.3964185322641060023666L},
      {0x1p-600, -415.8883083359671856503393L},
      {0x1.8p-100, -68.9092529478863665597452L},
      {0x1p-30, -20.79441541679835928251696L},
      {0x1.fffffffffffffp-2, -0.6931471805599454204395346L},
      {0x1.6a09e667f3bccp-1, -0.3465735902799727433597754L},
      {0x1.6a09e667f3bcdp-1, -0.3465735902799725863505295L},
      {0x1.6a09e667f3bcep-1, -0.3465735902799724293412836L},
      {0x1.fffffffffffffp-1, -1.11022302462515660205339e-16L},
      {0x1.0000000000001p+0, 2.22044604925031283432823e-16L},
      {0x1.0000000400000p+0, 9.313225741817976469000627e-10L},
      {0x1.0400000000000p+0, 0.01550418653596525415085405L},
      {0x1.1p+0, 0.06062462181643484258060613L},
      {0x1.3ff0000000001p+0, 0.2229482197382397145913056L},
      {0x1.6a09e667f3bccp+0, 0.3465735902799725660574568L},
      {0x1.6a09e667f3bcdp+0, 0.3465735902799727230667026L},
      {0x1.a8p+0, 0.5045560107523952870583085L},
      {0x1.fffffffffffffp+0, 0.6931471805599451983949297L},
      {0x1.5bf0a8b145769p+1, 0.9999999999999999468176229L},
      {0x1.4p+3, 2.302585092994045684017991L},
      {0x1.2a05f2p+33, 23.02585092994045684017991L},
      {0x1.d6329f1c35ca5p+1022, 709.0043944181131527724348L},
      {0x1.fffffffffffffp+1023, 709.7827128933839967322234L},
      {0x1.8p-1, -0.287682072451780927439219L},
  };
  const double den = std::numeric_limits<double>::denorm_min();
  const double big = std::numeric_limits<double>::max();
  struct Special {
    double x, ln;
  };
  const Special specials[] = {{0.0, -kInf},  {-0.0, -kInf}, {kInf, kInf},
                              {-kInf, kNaN}, {-1.0, kNaN},  {-den, kNaN},
                              {-big, kNaN},  {kNaN, kNaN},  {-kNaN, kNaN}};
  constexpr int nc = sizeof(cases) / sizeof(cases[0]);
  constexpr int ns = sizeof(specials) / sizeof(specials[0]);
  const int n = 301;  // crosses several blocks, with a remainder
  std::vector<double> x(n), out(n);
  for (const bool inPlace : {false, true}) {
    for (int shift = 0; shift < 3; ++shift) {
      for (int i = 0; i < n; ++i) {
        const int j = (i + shift) % (nc + ns);
        x[i] = j < nc ? cases[j].x : specials[j - nc].x;
      }
      double* r = inPlace ? x.data() : out.data();
      kernels::Ln(x.data(), r, n);
      for (int i = 0; i < n; ++i) {
        const int j = (i + shift) % (nc + ns);
        if (j < nc) {
          EXPECT_LT(UlpError(r[i], cases[j].ln), 1.0) << std::hexfloat << cases[j].x;
        } else if (std::isnan(specials[j - nc].ln)) {
          EXPECT_TRUE(std::isnan(r[i])) << specials[j - nc].x;
        } else {
          EXPECT_EQ(r[i], specials[j - nc].ln) << specials[j - nc].x;
        }
      }
    }
  }
}

// ln where a table-driven kernel is weakest: both sides of each of the 16
// steps of the mantissa field that such a table is indexed by (from
// 0x1.6555p-1 on, the binade's edges among them), and numbers next to 1 whose
// low bits matter (the result cancels to a few of x's bits); in four binades,
// in runs of positive normal numbers long enough to fill the kernel's blocks,
// out of place and in place. References: mpmath at 50 digits (mp.log of the
// exact double); for x·2^j the test adds j·ln 2 (mpmath) in long double.
TEST(VectorMath, LnAtTableStepsAndNearOne) {
  const LnCase cases[] = {
      {0x1.65554ffffffffp-1, -0.3596557998200166071773651L},
      {0x1.6555500000000p-1, -0.3596557998200164481005970L},
      {0x1.75554ffffffffp-1, -0.3158531674012020527067922L},
      {0x1.7555500000000p-1, -0.3158531674012019004476014L},
      {0x1.85554ffffffffp-1, -0.2738889593439748064961665L},
      {0x1.8555500000000p-1, -0.2738889593439746604942040L},
      {0x1.95554ffffffffp-1, -0.2336150519550657509392110L},
      {0x1.9555500000000p-1, -0.2336150519550656107004850L},
      {0x1.a5554ffffffffp-1, -0.1949005321500621717768342L},
      {0x1.a555500000000p-1, -0.1949005321500620368636305L},
      {0x1.b5554ffffffffp-1, -0.1576291302863940137018715L},
      {0x1.b555500000000p-1, -0.1576291302863938837245176L},
      {0x1.c5554ffffffffp-1, -0.1216971144927014630467396L},
      {0x1.c555500000000p-1, -0.1216971144927013376568225L},
      {0x1.d5554ffffffffp-1, -0.08701155038497517593685914L},
      {0x1.d555500000000p-1, -0.08701155038497505482159909L},
      {0x1.e5554ffffffffp-1, -0.05348885263000105938340825L},
      {0x1.e555500000000p-1, -0.05348885263000094226095964L},
      {0x1.f5554ffffffffp-1, -0.02105357152538884882989635L},
      {0x1.f555500000000p-1, -0.02105357152538873544539884L},
      {0x1.05554ffffffffp+0, 0.02061897579882855907444993L},
      {0x1.0555500000000p+0, 0.02061897579882877658760004L},
      {0x1.15554ffffffffp+0, 0.08004241423524196592433371L},
      {0x1.1555500000000p+0, 0.08004241423524217088864455L},
      {0x1.25554ffffffffp+0, 0.1361318968920129023121562L},
      {0x1.2555500000000p+0, 0.1361318968920130960965925L},
      {0x1.35554ffffffffp+0, 0.1892417365559235744463817L},
      {0x1.3555500000000p+0, 0.1892417365559237582074824L},
      {0x1.45554ffffffffp+0, 0.2396726031213058671239242L},
      {0x1.4555500000000p+0, 0.2396726031213060418475914L},
      {0x1.55554ffffffffp+0, 0.2876818340331732376292777L},
      {0x1.5555500000000p+0, 0.2876818340331734041627711L},
      {0x1.65554ffffffffp+0, 0.3334913807399287022398670L},
      {0x1.6555500000000p+0, 0.3334913807399288613166352L},
      {0x1.fffffffffe001p-1, -9.093836794708792115992406e-13L},
      {0x1.fffffffffe000p-1, -9.094947017733418282213158e-13L},
      {0x1.0000000001fffp+0, 1.818767358939277487169021e-12L},
      {0x1.0000004000001p+0, 1.490116130486995650670070e-8L},
      {0x1.ffffffbffffffp-1, -7.450580735701707168188629e-9L},
      {0x1.ffffffffffffep-1, -2.220446049250313327366296e-16L},
      {0x1.0000000000003p+0, 6.661338147750937023870494e-16L},
      {0x1.000000ffffffbp+0, 5.960464188881089773511322e-8L},
      // Where the rounding error of z·(1/c) - 1 alone is worth half an ulp.
      {0x1.0572336698422p+0, 0.02105068704473101242387312L},
      {0x1.06a9710bbd3b7p+0, 0.02569013773538789469154632L},
      {0x1.05cf67cbceb66p+0, 0.02244228353910463980995951L},
  };
  constexpr long double kLn2 = 0.6931471805599453094172321L;
  constexpr int nc = sizeof(cases) / sizeof(cases[0]);
  const int n = 3 * nc + 5;
  std::vector<double> x(n), out(n);
  for (const int j : {0, -1000, -1, 700}) {
    for (const bool inPlace : {false, true}) {
      for (int i = 0; i < n; ++i) x[i] = std::ldexp(cases[i % nc].x, j);
      double* r = inPlace ? x.data() : out.data();
      kernels::Ln(x.data(), r, n);
      for (int i = 0; i < n; ++i) {
        const LnCase& c = cases[i % nc];
        EXPECT_LT(UlpError(r[i], c.ln + j * kLn2), 1.0) << std::hexfloat << c.x << " 2^" << j;
      }
    }
  }
}

// Each result depends on its own argument only: a special value or a
// subnormal among positive normal numbers leaves every other result's bits
// as they were (the kernel takes another path through blocks with such
// values), wherever in a block it stands.
TEST(VectorMath, LnOfEachElementIgnoresItsNeighbours) {
  std::mt19937_64 rng(20261216);
  std::uniform_real_distribution<double> e(-1000.0, 1000.0);
  const int n = 300;
  std::vector<double> x(n), base(n), y(n), out(n);
  for (double& v : x) v = std::exp2(e(rng));
  kernels::Ln(x.data(), base.data(), n);
  const double den = std::numeric_limits<double>::denorm_min();
  for (const double special : {0.0, -0.0, -1.0, kInf, -kInf, kNaN, den, 0x1.8p-1030}) {
    for (const int at : {0, 7, 63, 64, 130, 255, 256, 299}) {
      y = x;
      y[at] = special;
      kernels::Ln(y.data(), out.data(), n);
      int changed = 0;
      for (int i = 0; i < n; ++i) {
        if (i != at &&
            std::bit_cast<std::uint64_t>(out[i]) != std::bit_cast<std::uint64_t>(base[i]))
          ++changed;
      }
      EXPECT_EQ(changed, 0) << special << " at " << at;
      if (special == den) {
        EXPECT_LT(UlpError(out[at], -744.4400719213812623141073L), 1.0) << at;  // mpmath
      }
    }
  }
}

// The loops take the elements before the destination's first cache line one
// by one: every offset from a line and every short length must give each
// element the value it gets anywhere else (IEEE division and square root are
// exact roundings, the exp is compared with the same kernel on aligned storage).
TEST(VectorMath, SameResultsAtEveryOffsetFromACacheLine) {
  const int kMax = 40;
  alignas(64) double a[kMax + 8], b[kMax + 8], r[kMax + 8], ref[kMax + 8];
  for (int i = 0; i < kMax + 8; ++i) {
    a[i] = 0.37 * i - 6.1;
    b[i] = 1.3 + 0.01 * i * i;
  }
  for (int off = 0; off < 8; ++off) {
    for (const int n : {0, 1, 2, 7, 8, 9, 15, 16, 17, 31, kMax}) {
      const double* pa = a + off;
      const double* pb = b + off;
      double* pr = r + off;
      for (int i = 0; i < kMax + 8; ++i) r[i] = -99.0;
      kernels::Div(pa, pb, pr, n);
      for (int i = 0; i < n; ++i) EXPECT_EQ(pr[i], pa[i] / pb[i]) << off << " " << n << " " << i;
      EXPECT_EQ(pr[n], -99.0) << off << " " << n;
      kernels::Sqrt(pb, pr, n);
      for (int i = 0; i < n; ++i) EXPECT_EQ(pr[i], std::sqrt(pb[i])) << off << " " << n << " " << i;
      std::copy(pa, pa + n, ref);  // ref is line-aligned
      kernels::Exp(ref, ref, n);
      kernels::Exp(pa, pr, n);
      for (int i = 0; i < n; ++i) EXPECT_EQ(pr[i], ref[i]) << off << " " << n << " " << i;
      EXPECT_EQ(pr[n], -99.0) << off << " " << n;
    }
  }
}

TEST(VectorMath, SqrtDivSinCosAndComplexExp) {
  const double a[] = {4, 2, -1, 0, kInf}, b[] = {2, 0, 0, 0, 1};
  double r[5], s[5], c[5];
  kernels::Sqrt(a, r, 5);
  EXPECT_EQ(r[0], 2);
  EXPECT_EQ(r[1], std::sqrt(2.0));
  EXPECT_TRUE(std::isnan(r[2]));
  kernels::Div(a, b, r, 5);
  EXPECT_EQ(r[0], 2);
  EXPECT_EQ(r[1], kInf);
  EXPECT_EQ(r[2], -kInf);
  EXPECT_TRUE(std::isnan(r[3]));
  kernels::SinCos(a, s, c, 2);
  EXPECT_EQ(s[0], std::sin(4.0));
  EXPECT_EQ(c[1], std::cos(2.0));
  // e^(1 + i·pi/2) = e·i; e^(ln 2 + i·pi) = -2 (Python cmath.exp).
  TCplx z[] = {{1, M_PI / 2}, {std::log(2.0), M_PI}, {kInf, 0}, {0, 0}};
  kernels::Exp(z, z, 4);
  EXPECT_DOUBLE_EQ(z[0].re, 1.664467570201392e-16);  // e·cos(fl(pi/2))
  EXPECT_DOUBLE_EQ(z[0].im, M_E);
  EXPECT_DOUBLE_EQ(z[1].re, -2);
  EXPECT_NEAR(z[1].im, 0, 1e-15);
  EXPECT_EQ(z[2].re, kInf);
  EXPECT_EQ(z[2].im, 0);
  EXPECT_EQ(z[3].re, 1);
}

}  // namespace
}  // namespace orb
