#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <complex>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

#include "numeric/kernels/ElementKernels.h"
#include "numeric/kernels/KernelClones.h"
#include "numeric/kernels/VectorMath.h"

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

TEST(ElementKernels, ExtremesOfLongRangesSeeEveryElementAndEveryNaN) {
  // Lengths round the blocks of the wide loops, the extreme and a NaN at
  // every position, against a plain scan.
  constexpr int kMaxLen = 70;
  double x[kMaxLen];
  for (int n = 1; n <= kMaxLen; ++n) {
    for (int at = 0; at < n; ++at) {
      for (int i = 0; i < n; ++i) x[i] = std::sin(1.0 + i) * 100;
      x[at] = 1e300;
      EXPECT_EQ(kernels::Max(x, n), 1e300) << n << " " << at;
      x[at] = -kInf;
      EXPECT_EQ(kernels::Min(x, n), -kInf) << n << " " << at;
      EXPECT_EQ(kernels::Max(x, n), *std::max_element(x, x + n)) << n << " " << at;
      kernels::Index pos = -2;
      EXPECT_EQ(kernels::MinExt(x, n, pos), -kInf);
      EXPECT_EQ(pos, at) << n;
      x[(at + 5) % n] = -kInf;  // a tie: the first one counts
      kernels::MinExt(x, n, pos);
      EXPECT_EQ(pos, std::min<kernels::Index>(at, (at + 5) % n)) << n << " " << at;
      x[at] = kNaN;
      x[(at + 3) % n] = kNaN;
      EXPECT_TRUE(std::isnan(kernels::Max(x, n))) << n << " " << at;
      EXPECT_TRUE(std::isnan(kernels::Min(x, n))) << n << " " << at;
      EXPECT_TRUE(std::isnan(kernels::MaxExt(x, n, pos)));
      EXPECT_EQ(pos, std::min<kernels::Index>(at, (at + 3) % n)) << n << " " << at;
    }
  }
  // Ranges of several thousand values: ties and NaNs in different parts.
  std::vector<double> big(5000);
  for (std::size_t i = 0; i < big.size(); ++i) big[i] = std::cos(0.37 * i);
  const kernels::Index nb = static_cast<kernels::Index>(big.size());
  const struct {
    std::vector<std::size_t> at;
    double v;
    kernels::Index first;
  } cases[] = {{{4500}, 7.0, 4500},
               {{4500, 2100, 3000}, 7.0, 2100},
               {{2047, 2048}, 7.0, 2047},
               {{4999}, kNaN, 4999},
               {{4100, 2500}, kNaN, 2500}};
  for (const auto& c : cases) {
    std::vector<double> y = big;
    for (std::size_t a : c.at) y[a] = c.v;
    kernels::Index p = -2;
    const double got = kernels::MaxExt(y.data(), nb, p);
    EXPECT_EQ(p, c.first);
    EXPECT_TRUE(got == c.v || (std::isnan(got) && std::isnan(c.v)));
    for (std::size_t a : c.at) y[a] = std::isnan(c.v) ? kNaN : -c.v;
    kernels::MinExt(y.data(), nb, p);
    EXPECT_EQ(p, c.first);
  }
  std::vector<double> y(5000, 1.0);
  y[3000] = -0.0;
  y[4000] = 0.0;
  y[3500] = 0.0;
  kernels::Index p = -2;
  EXPECT_TRUE(std::signbit(kernels::MinExt(y.data(), nb, p)));
  EXPECT_EQ(p, 3000);
  // Of zeros of both signs the first is the extreme a scan keeps.
  const double zeros[] = {1, 0.0, -0.0, 2, -0.0, 0.0};
  kernels::Index pos = -2;
  EXPECT_FALSE(std::signbit(kernels::MinExt(zeros, 6, pos)));
  EXPECT_EQ(pos, 1);
  EXPECT_TRUE(std::signbit(kernels::MinExt(zeros + 2, 4, pos)));
  EXPECT_EQ(pos, 0);
}

TEST(ElementKernels, RowMeansAndDeviationsAreThoseOfEachRow) {
  // The bits of Mean and RmsDev of every row on its own, for short rows (one
  // row per lane) and long ones, with rows that need the rescaling paths:
  // sums that overflow, squares that underflow, INF and NaN, one value.
  const double special[] = {1e308, 1e-160, kInf, kNaN, -0.0, 5e-324};
  for (const kernels::Index cols : {1, 2, 3, 5, 8, 15, 16, 17, 40}) {
    const kernels::Index rows = 11, ld = cols + 3;
    std::vector<double> x(static_cast<std::size_t>(rows * ld), -99.0);
    for (kernels::Index i = 0; i < rows; ++i)
      for (kernels::Index j = 0; j < cols; ++j)
        x[i * ld + j] = 70 + std::sin(0.7 * i + 1.3 * j) * 10;
    for (kernels::Index i = 0; i < 6; ++i)
      for (kernels::Index j = 0; j < cols; j += 2) x[(i + 3) * ld + j] = special[i];
    std::vector<double> mean(rows), sd(rows), sdOnly(rows);
    kernels::RowMeansDevs(x.data(), rows, cols, ld, mean.data(), sd.data());
    kernels::RowMeansDevs(x.data(), rows, cols, ld, nullptr, sdOnly.data());
    for (kernels::Index i = 0; i < rows; ++i) {
      const double* row = x.data() + i * ld;
      const double m = kernels::Mean(row, cols);
      const double s = kernels::RmsDev(row, cols, m, static_cast<double>(cols) - 1);
      EXPECT_TRUE(std::memcmp(&mean[i], &m, sizeof m) == 0) << cols << " " << i << " " << m;
      EXPECT_TRUE(std::memcmp(&sd[i], &s, sizeof s) == 0) << cols << " " << i << " " << s;
      EXPECT_TRUE(std::memcmp(&sdOnly[i], &s, sizeof s) == 0) << cols << " " << i;
    }
  }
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

// An argument and the function's value there from mpmath (50 digits, of the
// exact double).
struct MpCase {
  double x;
  long double value;
};

// ln over the whole domain: subnormals from the smallest up, both sides of
// the normal/subnormal boundary and of sqrt(1/2), sqrt(2) and 1, the largest
// double; references from mpmath at 50 digits (mp.log of the exact double).
// The values repeat at every offset across a run long enough to cross the
// kernel's blocks, mixed with the special values, out of place and in place.
TEST(VectorMath, LnWithinOneUlpOverTheDomain) {
  const MpCase cases[] = {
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
          EXPECT_LT(UlpError(r[i], cases[j].value), 1.0) << std::hexfloat << cases[j].x;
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
  const MpCase cases[] = {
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
        const MpCase& c = cases[i % nc];
        EXPECT_LT(UlpError(r[i], c.value + j * kLn2), 1.0) << std::hexfloat << c.x << " 2^" << j;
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

// exp over the whole domain: random arguments from -745.2 to 709.8, both
// sides of the largest argument with a finite result, of ln 2^-1022 (where
// results turn subnormal) and of ln 2^-1075 (where they round to 0),
// subnormal results, tiny |x|, integers, multiples of ln 2 and of ln 2/16 and
// the points halfway between the latter (where a reduction by ln 2/16 changes
// its integer), and where the error of either form peaked in a scan of
// 2.1e7 arguments. References: mpmath at 50 digits (mp.exp of the exact double).
// The values repeat at every offset across runs long enough to fill the
// kernel's blocks, out of place and in place, all mixed and the ones away
// from the edges on their own; the worst error is reported.
// Every form stays within 1 ulp and at or below the 0.78 ulp that the
// division-free polynomial form reached over 2.1e7 arguments against expl;
// the AVX-512 form's table reduction keeps to 0.56 (0.553 in that scan).
TEST(VectorMath, ExpWithinOneUlpOverTheDomain) {
  const MpCase cases[] = {
      {-0x1.3d29ac934488ep+9, 3.280207187230252061124285e-276L},
      {-0x1.bf2c05e423948p+8, 6.247168004323248951943075e-195L},
      {0x1.c890f826eeba0p+5, 6.102774968909692790144018e+24L},
      {0x1.525cf1ac86e14p+7, 2.982671982554299308775965e+73L},
      {0x1.255e483636e08p+9, 6.553276201243551059755418e+254L},
      {-0x1.6d380b7ac82e0p+4, 1.220997450549770902363946e-10L},
      {-0x1.9e7b890b3f5a0p+5, 3.155469052610874036955087e-23L},
      {0x1.3171d9037bc78p+7, 2.120692465081795012562899e+66L},
      {-0x1.47995b0b8fa8bp+9, 2.825429887238222783173977e-285L},
      {0x1.15e657f032642p+9, 2.402599440485965621324291e+241L},
      {-0x1.4fbaa33c6dab1p+9, 2.451599295831717800262406e-292L},
      {-0x1.9f6c773861cc0p+3, 2.301405712462846145774722e-6L},
      {-0x1.286c77f33d37bp+8, 1.840011280210815148903425e-129L},
      {0x1.61963faa9ea86p+9, 1.323387050745230884717698e+307L},
      {-0x1.25ffd48eacce8p+7, 1.441634288949184897324654e-64L},
      {0x1.20154c88a3a4cp+9, 1.682237707853640367875772e+250L},
      {-0x1.5cd64222907c7p+9, 1.009434120030951875448631e-303L},
      {0x1.a751dee24b4c4p+7, 8.370052293555313282097252e+91L},
      {-0x1.d73991988b818p+6, 6.877157200748900370218677e-52L},
      {-0x1.b85d287031bb8p+6, 1.542045669099643367047084e-48L},
      {-0x1.1010d28b0ea2ap+9, 4.860988300622180010598156e-237L},
      {0x1.14632ada90190p+7, 1.039334644600280134349151e+60L},
      {-0x1.14b59a752fc46p+9, 4.500692324374499670420176e-241L},
      {-0x1.af8a7a9c9f478p+6, 1.399711324818155335454725e-47L},
      {-0x1.889ca568923f9p+3, 4.694486412200247005194978e-6L},
      {0x1.f27d19b712dfcp+2, 2413.626157897575764044041L},
      {0x1.d590009a084e4p+3, 2.3591888538080022677592e+6L},
      {0x1.14874a5a7260ap+3, 5661.900807926421234843288L},
      {0x1.4630b542adc10p+3, 26727.43397879423197401392L},
      {-0x1.1d8b8a273f962p+4, 1.775555699034949901138265e-8L},
      {-0x1.fadcfd155a1a6p+3, 1.321304495332031302007753e-7L},
      {-0x1.59033bbf3f9c6p+3, 2.077739999732995197858404e-5L},
      {0x1.62e42fefa39efp+9, 1.79769313486227321783965e+308L},
      {0x1.62e42fefa39f0p+9, 1.797693134862477591887346e+308L},
      {0x1.62e42fefa39eep+9, 1.797693134862068843791953e+308L},
      {0x1.62d999999999ap+9, 1.65498402768026440308025e+308L},
      {0x1.62e3d70a3d70ap+9, 1.792822794394515620908413e+308L},
      {0x1.629582f2b9d26p+9, 9.722425954835565954012384e+307L},
      {-0x1.6232bdd7abcd4p+9, 2.225073858506756594700389e-308L},
      {-0x1.6232bdd7abcd3p+9, 2.22507385850700955631106e-308L},
      {-0x1.6232bdd7abcd2p+9, 2.225073858507262517921731e-308L},
      {-0x1.6232bdd7abcd1p+9, 2.225073858507515479532401e-308L},
      {-0x1.6232bdd7abcd0p+9, 2.225073858507768441143072e-308L},
      {-0x1.6b094c0105efbp+9, 4.684491763711120332548697e-316L},
      {-0x1.65c61eeb3b061p+9, 1.743937263605296642096461e-311L},
      {-0x1.72b31c817e078p+9, 1.033646162809628048545538e-322L},
      {-0x1.65791af00b05cp+9, 3.183016553090595101466087e-311L},
      {-0x1.73bde8da89e82p+9, 1.285716829924101078736259e-323L},
      {-0x1.73a115b329c25p+9, 1.610444632346065886663707e-323L},
      {-0x1.6c8609f020d1cp+9, 2.392397964568251439532427e-317L},
      {-0x1.716f53e1a1f2dp+9, 1.297017625398658921471618e-321L},
      {-0x1.657e497ad2e6bp+9, 3.056732381436238182188616e-311L},
      {-0x1.63a23426bec12p+9, 1.260586643031509181513911e-309L},
      {-0x1.74910d52d3053p+9, 2.470328229205916098909144e-324L},
      {-0x1.74910d52d3052p+9, 2.470328229206196942713657e-324L},
      {-0x1.74910d52d3051p+9, 2.47032822920647778651817e-324L},
      {-0x1.74385446d71c3p+9, 4.940656458412683939547637e-324L},
      {-0x1.74046dfefd9d0p+9, 7.410984687618994664859351e-324L},
      {-0x1.7480000000000p+9, 2.82235073047193707635344e-324L},
      {-0x1.7200000000000p+9, 4.18873988004804893945754e-322L},
      {0x0.0000000000001p-1022, 1.0L},
      {-0x0.0000000000001p-1022, 1.0L},
      {0x1.56e1fc2f8f359p-997, 1.0L},
      {-0x1.56e1fc2f8f359p-997, 1.0L},
      {0x1.0000000000000p-54, 1.000000000000000055511151L},
      {-0x1.0000000000000p-53, 0.9999999999999998889776975L},
      {0x1.b7cdfd9d7bdbbp-34, 1.000000000100000000005L},
      {-0x1.01b2b29a4692bp-25, 0.9999999700000004499999982L},
      {0x1.0000000000000p-30, 1.000000000931322575049159L},
      {-0x1.7400000000000p+9, 7.671944704179979073949774e-324L},
      {-0x1.6280000000000p+9, 1.216780750623423065516435e-308L},
      {-0x1.6200000000000p+9, 3.307553003638407996201174e-308L},
      {-0x1.f400000000000p+8, 7.124576406741285531549157e-218L},
      {-0x1.e000000000000p+4, 9.357622968840174604915832e-14L},
      {-0x1.0000000000000p+1, 0.1353352832366126918939995L},
      {-0x1.0000000000000p+0, 0.3678794411714423215955238L},
      {0x1.0000000000000p+0, 2.718281828459045235360287L},
      {0x1.0000000000000p+1, 7.389056098930650227230427L},
      {0x1.8000000000000p+1, 20.08553692318766774092853L},
      {0x1.4000000000000p+3, 22026.4657948067165169579L},
      {0x1.9000000000000p+5, 5.184705528587072464087453e+21L},
      {0x1.9000000000000p+6, 2.688117141816135448412626e+43L},
      {0x1.2c00000000000p+8, 1.942426395241255936584209e+130L},
      {0x1.5e00000000000p+9, 1.01423205473500450945533e+304L},
      {0x1.6280000000000p+9, 8.218407461554972189241372e+307L},
      {-0x1.1542457337d43p+6, 7.888609052210104818955527e-31L},
      {-0x1.62e42fefa39efp-1, 0.5000000000000000115952341L},
      {0x1.62e42fefa39efp-1, 1.999999999999999953619064L},
      {0x1.0a2b23f3bab73p+1, 7.999999999999998555250345L},
      {0x1.1542457337d43p+6, 1.267650600228231528305198e+30L},
      {0x1.5a92d6d005c94p+9, 1.07150860718631575235546e+301L},
      {0x1.628b76e3a7b61p+9, 8.988465674311860268121585e+307L},
      {0x1.62e42fefa39efp-5, 1.044273782427413838808392L},
      {0x1.0a2b23f3bab73p-4, 1.067140400676823612147057L},
      {0x1.bb9d3beb8c86bp-3, 1.241857812073484048211027L},
      {0x1.e7f9c1e980fa9p-3, 1.269050957191733225646611L},
      {0x1.4cb5ecf0a9650p-1, 1.915206561397147238944568L},
      {0x1.57cd0e7026820p-1, 1.957144124175400326902696L},
      {0x1.791272ee9dd8ep-1, 2.088547564854827643674597L},
      {0x1.8429946e1af5ep-1, 2.134280801353647322894624L},
      {-0x1.62e42fefa39efp-5, 0.9576032806985736483242599L},
      {-0x1.62e42fefa39efp-6, 0.9785720620877001352183344L},
      {-0x1.3687a9f1af2b1p-2, 0.7384130729697496683090371L},
      {-0x1.205966f2b4f12p-2, 0.754582213796711384845974L},
      {-0x1.8f40b5ed9812dp-2, 0.6771277734684463682833765L},
      {-0x1.791272ee9dd8ep-2, 0.6919549409819159835604695L},
      {0x1.5a92d6d005c94p+8, 3.273390607896215847446433e+150L},
      {0x1.5a986260c587dp+8, 3.345068528640326666474973e+150L},
      {-0x1.5a92d6d005c94p+9, 9.332636185031766961556491e-302L},
      {-0x1.5a901107a5e9fp+9, 9.536994306910789422202497e-302L},
      {0x1.62e42fefa39efp-6, 1.021897148654116677493909L},
      {0x1.62e42fefa39f0p-6, 1.021897148654116681039327L},
      {-0x1.62e42fefa39f0p-6, 0.9785720620877001318232305L},
      {0x1.5555555555555p-2, 1.395612425086089502804108L},
      {-0x1.0000000000000p-1, 0.6065306597126334236037995L},
      {0x1.6666666666666p-1, 2.013752707470476432195965L},
      {-0x1.47ae147ae147bp-6, 0.9801986733067553018127244L},
      // Where either form's error peaked in a scan of 2.1e7 arguments.
      {-0x1.6263c64f5c74ep+9, 1.516976487810279933722343e-308L},
      {-0x1.62575868930c9p+9, 1.671670003825031439520437e-308L},
      {0x1.76e342ddcd1d4p-2, 1.442101331175116881206568L},
      {-0x1.1a50d87b3b290p+4, 2.172640050535767543906198e-8L},
      {0x1.62b6e6c652918p+9, 1.262014233637976783318495e+308L},
      {-0x1.6264a5ee69803p+9, 1.506659307613721428488711e-308L},
      {0x1.1f9d003a86d28p+3, 8005.748683790646689360339L},
      {0x1.10620aef63222p+8, 1.969812544575605931543024e+118L},
      {-0x1.01eda8239fd78p-4, 0.9389709026894577702945399L},
      {0x1.6283264a2a0aep+9, 8.423138142784197109047902e+307L},
      {0x1.4d53f68e021bep+9, 3.34969694525106143374737e+289L},
      {-0x1.620335b57f5e8p+9, 3.225642239116005991654216e-308L},
  };
  constexpr int nc = sizeof(cases) / sizeof(cases[0]);
  double bound = 0.78;
#if ORB_KERNEL_VERSIONS
  if (__builtin_cpu_supports("avx512f")) bound = 0.56;
#endif
  // All cases mixed, and the cases with results from 1e-300 to 1e300 on
  // their own (runs in which no argument is near an edge).
  std::vector<MpCase> all(cases, cases + nc), normal;
  for (const MpCase& c : all) {
    if (c.value >= 1e-300L && c.value <= 1e300L) normal.push_back(c);
  }
  double worst = 0;
  for (const std::vector<MpCase>* set : {&all, &normal}) {
    const int m = static_cast<int>(set->size());
    const int n = 3 * m + 5;
    std::vector<double> x(n), out(n);
    for (const bool inPlace : {false, true}) {
      for (int shift = 0; shift < 3; ++shift) {
        for (int i = 0; i < n; ++i) x[i] = (*set)[(i + shift) % m].x;
        double* r = inPlace ? x.data() : out.data();
        kernels::Exp(x.data(), r, n);
        for (int i = 0; i < n; ++i) {
          const MpCase& c = (*set)[(i + shift) % m];
          const double e = UlpError(r[i], c.value);
          EXPECT_LT(e, 1.0) << std::hexfloat << c.x;
          worst = std::max(worst, e);
        }
      }
    }
  }
  EXPECT_LE(worst, bound);
  std::printf("vector exp: worst %.3f ulp over %d mpmath references\n", worst, nc);
}

// Each result depends on its own argument only: a special value or an
// argument with a subnormal or infinite result among others leaves every
// other result's bits as they were (the kernel takes another path through
// blocks with such values), wherever in a block it stands; the special
// values give the C library's limits.
TEST(VectorMath, ExpOfEachElementIgnoresItsNeighbours) {
  std::mt19937_64 rng(20261217);
  std::uniform_real_distribution<double> e(-700.0, 700.0);
  const int n = 300;
  std::vector<double> x(n), base(n), y(n), out(n);
  for (int i = 0; i < n; ++i) x[i] = i % 3 == 0 ? e(rng) : e(rng) / 100.0;
  kernels::Exp(x.data(), base.data(), n);
  struct Special {
    double x, exp;
  };
  // e^-745.0 = 4.940656458412e-324 (mpmath), the smallest subnormal.
  const double den = std::numeric_limits<double>::denorm_min();
  const Special specials[] = {{kNaN, kNaN},  {-kNaN, kNaN}, {kInf, kInf},  {-kInf, 0.0},
                              {710.0, kInf}, {1e308, kInf}, {-746.0, 0.0}, {-1e308, 0.0},
                              {-745.0, den}, {-0.0, 1.0},   {den, 1.0}};
  for (const Special& s : specials) {
    for (const int at : {0, 7, 63, 64, 130, 255, 256, 299}) {
      y = x;
      y[at] = s.x;
      kernels::Exp(y.data(), out.data(), n);
      int changed = 0;
      for (int i = 0; i < n; ++i) {
        if (i != at &&
            std::bit_cast<std::uint64_t>(out[i]) != std::bit_cast<std::uint64_t>(base[i]))
          ++changed;
      }
      EXPECT_EQ(changed, 0) << s.x << " at " << at;
      if (std::isnan(s.exp)) {
        EXPECT_TRUE(std::isnan(out[at])) << at;
      } else {
        EXPECT_EQ(out[at], s.exp) << s.x << " at " << at;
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

// Quotients and roots of runs longer than the caches are stored past them:
// the same values, every element written, nothing beyond, in place too and
// from an offset off the cache line, with special values among them.
TEST(VectorMath, LongRunsGiveEveryElementItsValue) {
  const std::ptrdiff_t n = (std::ptrdiff_t(1) << 21) + 13;
  std::vector<double> a(n + 16), b(n + 16), r(n + 16);
  for (std::ptrdiff_t i = 0; i < n + 16; ++i) {
    a[i] = 1.0 + static_cast<double>(i % 1013) * 0.37;
    b[i] = static_cast<double>(i % 7) - 3.0;  // zeros among them: INF and NaN
  }
  a[5] = kInf;
  a[n / 2] = -0.0;
  a[n - 3] = std::nan("");
  for (const int off : {0, 3}) {
    std::fill(r.begin(), r.end(), -99.0);
    kernels::Div(a.data() + off, b.data() + off, r.data() + off, n);
    std::ptrdiff_t wrong = 0;
    for (std::ptrdiff_t i = 0; i < n; ++i) {
      const double q = a[off + i] / b[off + i];
      wrong += !(r[off + i] == q || (std::isnan(q) && std::isnan(r[off + i])));
    }
    EXPECT_EQ(wrong, 0) << off;
    EXPECT_EQ(r[off + n], -99.0) << off;
    kernels::Sqrt(a.data() + off, r.data() + off, n);
    wrong = 0;
    for (std::ptrdiff_t i = 0; i < n; ++i) {
      const double q = std::sqrt(a[off + i]);
      wrong += !(r[off + i] == q || (std::isnan(q) && std::isnan(r[off + i])));
    }
    EXPECT_EQ(wrong, 0) << off;
    EXPECT_TRUE(r[n / 2] == 0.0 && std::signbit(r[n / 2])) << off;  // sqrt(-0) = -0
    EXPECT_EQ(r[off + n], -99.0) << off;
  }
  // In place.
  std::vector<double> c(a.begin(), a.begin() + n);
  kernels::Sqrt(c.data(), c.data(), n);
  EXPECT_EQ(c[n - 1], std::sqrt(a[n - 1]));
  EXPECT_EQ(c[12345], std::sqrt(a[12345]));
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
