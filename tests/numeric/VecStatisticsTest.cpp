// Reductions, norms, dot products, autocorrelation and the display reduction
// of TVec. Reference values are textbook arithmetic; the numpy expression
// that gives each is quoted beside it.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "numeric/Orbanum.h"
#include "support/ErrorMessage.h"
#include "tests/numeric/VecBuild.h"

namespace orb {
namespace {

using namespace orb::testing;

// ---------------------------------------------------------------- empty vectors

TEST(VecStatistics, EmptyVectorValues) {
  TVec e;
  EXPECT_TRUE(std::isnan(e.Sum()));
  EXPECT_TRUE(std::isnan(e.Max()));
  EXPECT_TRUE(std::isnan(e.Min()));
  EXPECT_EQ(e.Mean(), 0.0);
  EXPECT_EQ(e.StdDev(0.0), 0.0);
  double p = 0;
  e.Product(p);
  EXPECT_EQ(p, 1.0);
  EXPECT_TRUE(std::isnan(e.NormL2()));
  EXPECT_TRUE(std::isnan(e.NormC()));
  EXPECT_TRUE(std::isnan(e.DotProd(e, 0, 0, -1)));
  TCplx z{7, 7};
  e.Sum(z);
  EXPECT_EQ(z.re, 0.0);
  EXPECT_EQ(z.im, 0.0);

  TVec ec;
  ec.SetComplex(true);
  EXPECT_EQ(ErrorMessage([&] { ec.Mean(); }), "Complex = True");
  EXPECT_EQ(ec.StdDev(TCplx{1, 1}), 0.0);
}

// ---------------------------------------------------------------- sums, means, deviations

TEST(VecStatistics, SumMeanStdDevTable) {
  struct Case {
    std::vector<double> x;
    double sum, mean, sd;
  };
  const Case cases[] = {
      // np.sum(x), np.mean(x), np.std(x, ddof=1) for x = [1, 2, 3, 4]: sd = sqrt(5/3)
      {{1, 2, 3, 4}, 10, 2.5, 1.2909944487358056},
      // x = 1e9 + [4, 7, 13, 16]: variance 30 exactly (the classic shifted set
      // on which sum(x^2) - n mean^2 loses every digit); sd = sqrt(30)
      {{1e9 + 4, 1e9 + 7, 1e9 + 13, 1e9 + 16}, 4e9 + 40, 1e9 + 10, 5.477225575051661},
      // math.fsum([1e16, 1, -1e16]) = 1 (np.sum gives 0); mean 1/3;
      // deviations about 1/3: sd = 1e16 to double precision
      {{1e16, 1, -1e16}, 1, 1.0 / 3.0, 1e16},
      // squares overflow: np.std([1e200, -1e200], ddof=1) is inf, the true
      // value sqrt(2)*1e200
      {{1e200, -1e200}, 0, 0, 1.4142135623730951e200},
      // squares underflow: sqrt(2)*1e-200
      {{1e-200, -1e-200}, 0, 0, 1.4142135623730951e-200},
  };
  for (const Case& c : cases) {
    TVec v;
    v.SetIt(false, c.x);
    EXPECT_EQ(v.Sum(), c.sum) << c.x[0];
    EXPECT_DOUBLE_EQ(v.Mean(), c.mean) << c.x[0];
    EXPECT_NEAR(v.StdDev(v.Mean()), c.sd, 4e-16 * c.sd) << c.x[0];
  }
}

// The sum overflows where the mean does not: the mean of finite values is
// finite. Exact arithmetic (Python fractions) gives each reference; numpy's
// mean is inf or nan for all but the last two rows.
TEST(VecStatistics, MeanWhereTheSumOverflows) {
  constexpr double kMax = std::numeric_limits<double>::max();
  constexpr double kInf = std::numeric_limits<double>::infinity();
  struct Case {
    std::vector<double> x;
    double mean;
  };
  const Case cases[] = {
      {{1e308, 1e308}, 1e308},
      {{kMax, kMax, kMax}, kMax},
      {{-kMax, -kMax, -1e308}, -1.5317954232415438e308},
      // partial sums overflow both ways; the values cancel to 3 / 5
      {{1e308, 1e308, -1e308, -1e308, 3}, 0.6},
      // 1.5e308 and its neighbours sum to 4.5e308 over 3
      {{1.4e308, 1.5e308, 1.6e308}, 1.5e308},
      // an infinite or NaN value is still the mean's
      {{1e308, 1e308, kInf}, kInf},
      {{1e308, -kInf, kInf}, std::nan("")},
  };
  for (const Case& c : cases) {
    TVec v;
    v.SetIt(false, c.x);
    if (std::isnan(c.mean)) {
      EXPECT_TRUE(std::isnan(v.Mean())) << c.x[0];
    } else {
      EXPECT_DOUBLE_EQ(v.Mean(), c.mean) << c.x[0] << " " << c.x.size();
    }
    // The same values as the real and the imaginary parts of a complex vector.
    std::vector<double> parts;
    for (double e : c.x) parts.insert(parts.end(), {e, -e});
    TVec z;
    z.SetIt(true, parts);
    TCplx m;
    z.Mean(m);
    if (std::isnan(c.mean)) {
      EXPECT_TRUE(std::isnan(m.re) && std::isnan(m.im)) << c.x[0];
    } else {
      EXPECT_DOUBLE_EQ(m.re, c.mean) << c.x[0];
      EXPECT_DOUBLE_EQ(m.im, -c.mean) << c.x[0];
    }
  }
  // 10^5 values of 1.7e308: the scaling has to allow for n of them.
  TVec big;
  big.SetLength(100000);
  big.SetVal(1.7e308);
  EXPECT_DOUBLE_EQ(big.Mean(), 1.7e308);
}

TEST(VecStatistics, StdDevRules) {
  // About a mean that is not the sample mean: sqrt(sum((x - 0)^2) / 2) for
  // x = [3, 4, 0] = sqrt(12.5)
  EXPECT_DOUBLE_EQ((R{3, 4, 0}.StdDev(0.0)), std::sqrt(12.5));
  // One element divides by n - 1 = 0.
  EXPECT_TRUE(std::isnan((R{5}.StdDev(5.0))));
  EXPECT_TRUE(std::isinf(R{5}.StdDev(4.0)));
  // A complex vector has no real deviation.
  EXPECT_EQ((C{1, 2, 3, 4}.StdDev(0.0)), 0.0);
  EXPECT_EQ(ErrorMessage([] { R{1, 2}.StdDev(TCplx{0, 0}); }), "Complex = False");
  EXPECT_TRUE(std::isnan((R{1, std::nan(""), 3}.StdDev(2.0))));
}

TEST(VecStatistics, ComplexSumMeanStdDev) {
  const C z{1, 2, 3, 4, 5, 0};  // 1+2i, 3+4i, 5+0i
  TCplx s, m;
  z.Sum(s);
  EXPECT_EQ(s.re, 9.0);  // np.sum(z) = 9+6j
  EXPECT_EQ(s.im, 6.0);
  z.Mean(m);
  EXPECT_EQ(m.re, 3.0);  // np.mean(z) = 3+2j
  EXPECT_EQ(m.im, 2.0);
  // hypot(np.std(z.real, ddof=1), np.std(z.imag, ddof=1)) = hypot(2, 2)
  EXPECT_DOUBLE_EQ(z.StdDev(m), 2.8284271247461903);
  z.Mean(m, 1, 2);  // np.mean(z[1:3]) = 4+2j
  EXPECT_EQ(m.re, 4.0);
  EXPECT_EQ(m.im, 2.0);
  z.Mean(m, 1, 0);
  EXPECT_EQ(m.re, 0.0);
  z.Mean(m, -1, 2);
  EXPECT_EQ(m.re, 0.0);
  EXPECT_EQ(ErrorMessage([&] { z.Mean(m, 2, 2); }), "Index + Len > Length");
  EXPECT_EQ(ErrorMessage([&] { R{1, 2}.Mean(m); }), "Complex = False");
  EXPECT_EQ(ErrorMessage([&] { R{1, 2}.Sum(s); }), "Complex = False");
  EXPECT_EQ(ErrorMessage([&] { z.Sum(); }), "Complex = True");
}

TEST(VecStatistics, Product) {
  double p;
  R{2, 3, 4}.Product(p);
  EXPECT_EQ(p, 24.0);  // np.prod([2, 3, 4])
  // np.prod([1e300, 1e300, 1e-300]) overflows to inf; the product is 1e300.
  R{1e300, 1e300, 1e-300}.Product(p);
  EXPECT_NEAR(p, 1e300, 1e285);
  EXPECT_EQ(ErrorMessage([&] { C{1, 2}.Product(p); }), "Complex = True");
}

// ---------------------------------------------------------------- extremes

TEST(VecStatistics, RangedExtremes) {
  const R v{1, 9, 4, 7, 2};
  double value;
  int at;
  v.Max(value, at, 2, 3);  // np.max(v[2:5]) = 7 at 2 + np.argmax(v[2:5]) = 3
  EXPECT_EQ(value, 7.0);
  EXPECT_EQ(at, 3);
  v.Min(value, at, 2, 3);  // 2 at 4
  EXPECT_EQ(value, 2.0);
  EXPECT_EQ(at, 4);
  v.Max(value, at, 0, 0);
  EXPECT_TRUE(std::isnan(value));
  EXPECT_EQ(at, -1);
  EXPECT_EQ(v.Max(), 9.0);
  EXPECT_EQ(v.Min(), 1.0);
  EXPECT_EQ(ErrorMessage([&] { v.Max(value, at, 3, 3); }), "Len+Index > Length");
  EXPECT_EQ(ErrorMessage([&] { v.Min(value, at, -1, 2); }), "Index < 0 or Len < 0");
  EXPECT_EQ(ErrorMessage([&] { C{1, 2}.Max(value, at, 0, 1); }), "Complex = True");
  EXPECT_EQ(ErrorMessage([] { C{1, 2}.Min(); }), "Complex = True");

  // NaN wins, at its first position: np.max([1, nan, 3]) = nan,
  // np.argmax([1, nan, 3]) = 1.
  const R n = R{1, std::nan(""), 3, std::nan("")};
  EXPECT_TRUE(std::isnan(n.Max()));
  n.Max(value, at, 0, 4);
  EXPECT_TRUE(std::isnan(value));
  EXPECT_EQ(at, 1);
}

TEST(VecStatistics, ComplexExtremesInTheComplexOrder) {
  TCplx z;
  // Equal magnitudes, arguments -pi/2 (-i), 0 (1), pi/2 (i), pi (-1).
  const C unit{1, 0, 0, 1, -1, 0, 0, -1};
  EXPECT_EQ(unit.Max(z, 0, 4), 2);
  EXPECT_EQ(z.re, -1.0);
  EXPECT_EQ(unit.Min(z, 0, 4), 3);
  EXPECT_EQ(z.im, -1.0);
  // By magnitude first: 3+4i (5), 1 (1), -6 (6), 2i (2).
  const C mixed{3, 4, 1, 0, -6, 0, 0, 2};
  EXPECT_EQ(mixed.Max(z, 0, 4), 2);
  EXPECT_EQ(mixed.Min(z, 0, 4), 1);
  EXPECT_EQ(mixed.Max(z, 0, 2), 0);  // within the range only
  EXPECT_EQ(mixed.Min(z, 1, 0), 0);
  EXPECT_TRUE(std::isnan(z.re) && std::isnan(z.im));
  // An element with a NaN part is the extreme, as NaN is among reals.
  const C withNan = C{1, 0, std::nan(""), 0, 5, 5};
  EXPECT_EQ(withNan.Max(z, 0, 3), 1);
  EXPECT_EQ(withNan.Min(z, 0, 3), 1);
  EXPECT_EQ(ErrorMessage([&] { R{1}.Max(z, 0, 1); }), "Complex = False");
  EXPECT_EQ(ErrorMessage([&] { unit.Max(z, 2, 3); }), "Len+Index > Length");
}

// ---------------------------------------------------------------- norms and products

TEST(VecStatistics, Norms) {
  EXPECT_EQ((R{3, -4}.NormL2()), 5.0);  // np.linalg.norm([3, -4])
  EXPECT_EQ((R{3, -4}.NormC()), 4.0);   // np.linalg.norm([3, -4], np.inf)
  // np.linalg.norm([3+4j, 1j]) = sqrt(26); np.max(np.abs(...)) = 5
  EXPECT_DOUBLE_EQ((C{3, 4, 0, 1}.NormL2()), 5.0990195135927845);
  EXPECT_EQ((C{3, 4, 0, 1}.NormC()), 5.0);
  // np.linalg.norm([1e200, 1e200]) = sqrt(2)*1e200 without overflow
  EXPECT_DOUBLE_EQ((R{1e200, 1e200}.NormL2()), 1.4142135623730951e200);

  const R a{1, 2, 3}, b{1, 1};
  // Over the first min(3, 2) elements: np.linalg.norm([1, 2] - [1, 1]) = 1,
  // relative: 1 / np.linalg.norm([1, 1])
  EXPECT_EQ(a.NormL2(b, false), 1.0);
  EXPECT_DOUBLE_EQ(a.NormL2(b, true), 0.70710678118654752);
  EXPECT_TRUE(std::isnan(a.NormL2(TVec(), false)));
  EXPECT_EQ(ErrorMessage([&] { a.NormL2(C{1, 1}, false); }), "Vec.Complex <> Complex");
}

TEST(VecStatistics, DotProdRealTable) {
  const R a{1, 2, 3}, b{4, 5, 6};
  struct Case {
    int vecIndex, index, len;
    double expected;
  };
  const Case cases[] = {
      {0, 0, -1, 32},  // np.dot(a, b)
      {0, 0, 2, 14},   // np.dot(a[:2], b[:2])
      {1, 0, 2, 17},   // np.dot(a[0:2], b[1:3])
      {1, 0, -1, 17},  // Len -1: the rest of both, min(3 - 1, 3 - 0) terms
      {0, 2, -1, 12},  // np.dot(a[2:], b[:1])
  };
  for (const Case& c : cases)
    EXPECT_EQ(a.DotProd(b, c.vecIndex, c.index, c.len), c.expected) << c.vecIndex << c.index;
  EXPECT_TRUE(std::isnan(a.DotProd(b, 0, 0, 0)));
  EXPECT_TRUE(std::isnan(a.DotProd(b, 3, 0, -1)));  // nothing left of b

  EXPECT_EQ(ErrorMessage([&] { a.DotProd(b, 0, 0, 4); }),
            "not CheckRange(0,ALength,Min(Vec.Length,Length))");
  EXPECT_EQ(ErrorMessage([&] { a.DotProd(b, 0, 0, -2); }),
            "not CheckRange(0,ALength,Min(Vec.Length,Length))");
  EXPECT_EQ(ErrorMessage([&] { a.DotProd(b, 2, 0, 2); }), "VecIndex + Len > Vec.Length");
  EXPECT_EQ(ErrorMessage([&] { a.DotProd(b, 0, 2, 2); }), "Index + Len > Length");
  EXPECT_EQ(ErrorMessage([&] { a.DotProd(b, -1, 0, 1); }), "Index < 0 or VecIndex < 0");
  EXPECT_EQ(ErrorMessage([&] { a.DotProd(C{1, 2}); }), "Vec.Complex or Self.Complex");
}

TEST(VecStatistics, DotProdComplex) {
  const C a{1, 2, 3, -1}, b{2, -1, 1, 1};
  TCplx z;
  // np.vdot(b, a) = sum(a * conj(b)) = (1+2j)(2+1j) + (3-1j)(1-1j) = 2+1j
  a.DotProd(b, z, true);
  EXPECT_EQ(z.re, 2.0);
  EXPECT_EQ(z.im, 1.0);
  // np.dot(a, b) = (1+2j)(2-1j) + (3-1j)(1+1j) = 8+5j
  a.DotProd(b, z, false);
  EXPECT_EQ(z.re, 8.0);
  EXPECT_EQ(z.im, 5.0);
  a.DotProd(b, z, true, 1, 0, -1);  // (1+2j)·conj(1+1j) = 3+1j
  EXPECT_EQ(z.re, 3.0);
  EXPECT_EQ(z.im, 1.0);
  a.DotProd(b, z, true, 0, 0, 0);
  EXPECT_TRUE(std::isnan(z.re));
  EXPECT_EQ(ErrorMessage([&] {
              a.DotProd(R{1, 2}, z, true);
            }),
            "not (Vec.Complex and Self.Complex)");
  EXPECT_EQ(ErrorMessage([&] { a.DotProd(b, z, true, 1, 0, 2); }), "VecIndex + Len > Vec.Length");
}

TEST(VecStatistics, AutoCorrNormal) {
  TVec r;
  // np.correlate(v, v, 'full')[2:] for v = [1, 2, 3]: [14, 8, 3]
  r.AutoCorrNormal(R{1, 2, 3}, 3);
  EXPECT_EQ(Doubles(r), (std::vector<double>{14, 8, 3}));
  // complex: sum v[i+k]·conj(v[i]); v = [1j, 2]: lag 0 = 5, lag 1 = 2·conj(1j) = -2j
  r.AutoCorrNormal(C{0, 1, 2, 0}, 2);
  EXPECT_TRUE(r.Complex());
  EXPECT_EQ(Doubles(r), (std::vector<double>{5, 0, 0, -2}));
  r.AutoCorrNormal(R{1, 2}, 0);
  EXPECT_EQ(r.Length(), 0);
  EXPECT_EQ(ErrorMessage([&] {
              r.AutoCorrNormal(R{1, 2}, 3);
            }),
            "TVec.AutoCorrNormal: Lags > Vec.Length");
  EXPECT_EQ(ErrorMessage([&] { r.AutoCorrNormal(r, 0); }), "TVec.AutoCorrNormal: Self = Vec");
}

// ---------------------------------------------------------------- display reduction

TEST(VecStatistics, DecimateEvenBuckets) {
  TVec src, d;
  src.Size(1000, false);
  for (int i = 0; i < 1000; ++i) src[i] = std::sin(0.37 * i) * (i % 13);
  d.Decimate(100, src, nullptr, nullptr, true);
  // b = 10: np.max(src.reshape(100, 10), axis=1) and the min, interleaved.
  ASSERT_EQ(d.Length(), 200);
  for (int c = 0; c < 100; ++c) {
    double hi = -INF, lo = INF;
    for (int k = 0; k < 10; ++k) {
      hi = std::fmax(hi, src[10 * c + k]);
      lo = std::fmin(lo, src[10 * c + k]);
    }
    EXPECT_EQ(d[2 * c], hi) << c;
    EXPECT_EQ(d[2 * c + 1], lo) << c;
  }
  // Below 3·MaxPoints (b <= 2) the range is copied.
  d.Decimate(400, src, 10, 900, nullptr, nullptr, true);
  ASSERT_EQ(d.Length(), 900);
  EXPECT_EQ(d[0], src[10]);
  EXPECT_EQ(d[899], src[909]);
}

TEST(VecStatistics, DecimateRemainderAndX) {
  // 23 values, MaxPoints 5: b = 4, five full buckets and a rest of 3.
  TVec src, srcX, d, x;
  src.Size(23, false);
  srcX.Size(23, false);
  for (int i = 0; i < 23; ++i) {
    src[i] = (i * 7) % 23;
    srcX[i] = 10 + 0.5 * i;  // evenly spaced, 0.5 apart
  }
  d.Decimate(5, src, &srcX, &x, true);
  ASSERT_EQ(d.Length(), 12);
  // The rest: max/min of src[20..22] = (140 % 23, 147 % 23, 154 % 23) = (2, 9, 16)
  EXPECT_EQ(d[10], 16.0);
  EXPECT_EQ(d[11], 2.0);
  // Each point at the start of its half bucket: 10 + k·(4/2)·0.5.
  ASSERT_EQ(x.Length(), 12);
  for (int k = 0; k < 12; ++k) EXPECT_DOUBLE_EQ(x[k], 10 + k * 1.0) << k;
}

TEST(VecStatistics, DecimateChecks) {
  R src{1, 2, 3}, d;
  EXPECT_EQ(ErrorMessage([&] { src.Decimate(1, src, nullptr, nullptr, true); }), "Self = Src");
  EXPECT_EQ(ErrorMessage([&] { d.Decimate(1, src, 1, 3, nullptr, nullptr, true); }),
            "Index+Len > Src.Length");
  EXPECT_EQ(ErrorMessage([&] {
              d.Decimate(1, C{1, 2}, nullptr, nullptr, true);
            }),
            "Src.Complex = True");
  EXPECT_EQ(ErrorMessage([&] { d.Decimate(0, src, nullptr, nullptr, true); }), "MaxPoints <= 0");
}

TEST(VecStatistics, DecimateXYBucketsByX) {
  // 12 points, MaxPoints 2: b = 6, two buckets of width 11/2 over x = 0..11.
  R y{5, 1, 7, 3, 2, 8, 0, 4, 9, 6, 2, 1};
  R sx{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
  TVec d, x;
  d.DecimateXY(2, y, &x, &sx, 12, 0);
  EXPECT_EQ(Doubles(d), (std::vector<double>{8, 1, 9, 0}));
  // X = x0 + j·span/m, m = 4
  EXPECT_EQ(Doubles(x), (std::vector<double>{0, 2.75, 5.5, 8.25}));

  // The last bucket is written, and x values out of order stay inside the
  // result: the same points shuffled give the same buckets.
  R ys{5, 9, 1, 6, 7, 3, 2, 8, 0, 4, 2, 1};
  R xs{0, 8, 1, 9, 2, 3, 4, 5, 6, 7, 10, 11};
  d.DecimateXY(2, ys, &x, &xs, 12, 0);
  EXPECT_EQ(Doubles(d), (std::vector<double>{8, 1, 9, 0}));
}

TEST(VecStatistics, DecimateXYGapsAndRange) {
  // x jumps from 5 to 30: span 32 (measured over the range), three buckets
  // of width 32/3; the middle one receives no point and gives NaN.
  R y{-1, 1, 2, 3, 4, 5, 6, 7, 8, -9, 99};
  R sx{-5, 0, 1, 2, 3, 4, 5, 30, 31, 32, 40};
  TVec d, x;
  d.DecimateXY(3, y, &x, &sx, 9, 1);
  ASSERT_EQ(d.Length(), 6);
  EXPECT_EQ(d[0], 6.0);
  EXPECT_EQ(d[1], 1.0);
  EXPECT_TRUE(std::isnan(d[2]) && std::isnan(d[3]));
  EXPECT_EQ(d[4], 8.0);
  EXPECT_EQ(d[5], -9.0);
  EXPECT_EQ(x[0], 0.0);
  EXPECT_DOUBLE_EQ(x[5], 5 * 32.0 / 6);
  // Below 3·MaxPoints the range of both is copied.
  d.DecimateXY(4, y, &x, &sx, 3, 2);
  EXPECT_EQ(Doubles(d), (std::vector<double>{2, 3, 4}));
  EXPECT_EQ(Doubles(x), (std::vector<double>{1, 2, 3}));

  EXPECT_EQ(ErrorMessage([&] { d.DecimateXY(3, y, nullptr, &sx, 9, 0); }),
            "(X = nil) or (NX = nil)");
  EXPECT_EQ(ErrorMessage([&] { d.DecimateXY(3, y, &x, &sx, 9, 3); }), "Index+Len > Src.Length");
  EXPECT_EQ(ErrorMessage([&] {
              d.DecimateXY(3, R{1, 2}, &x, &sx, 2, 0);
            }),
            "SrcX.Length <> SrcY.Length");
  EXPECT_EQ(ErrorMessage([&] { d.DecimateXY(3, y, &x, &sx, 9, -1); }), "Index < 0 or Len < 0");
  EXPECT_EQ(ErrorMessage([&] { y.DecimateXY(3, y, &x, &sx, 9, 0); }), "Self = Src");
}

}  // namespace
}  // namespace orb
