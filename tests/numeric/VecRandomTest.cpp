// The random streams (generator, seeding protocol, uniform and normal fills)
// and the ramp of TVec.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "numeric/Orbanum.h"
#include "numeric/Probabilities.h"
#include "numeric/RandomStream.h"
#include "support/ErrorMessage.h"
#include "support/HangGuard.h"
#include "tests/numeric/VecBuild.h"

namespace orb {
namespace {

using orb::testing::Doubles;
using orb::testing::ErrorMessage;
using orb::testing::ReturnsWithin;

// ---------------------------------------------------------------- the generator

TEST(RandStream, Xoshiro256StarStarReference) {
  // Outputs of the authors' xoshiro256starstar.c from the state {1, 2, 3, 4}
  // (the same ten values are the test vector of the rand_xoshiro crate).
  const std::uint64_t expected[10] = {11520u,
                                      0u,
                                      1509978240u,
                                      1215971899390074240u,
                                      1216172134540287360u,
                                      607988272756665600u,
                                      16172922978634559625u,
                                      8476171486693032832u,
                                      10595114339597558777u,
                                      2904607092377533576u};
  TRandStream s;
  s.SetState({1, 2, 3, 4});
  for (std::uint64_t e : expected) EXPECT_EQ(s.Next(), e);
}

TEST(RandStream, SeedExpandsBySplitMix64) {
  // SplitMix64 from 0 gives e220a8397b1dcdaf 6e789e6aa1b965f4 06c45d188009454f
  // f88bb8a8724c81ec (Vigna's splitmix64.c); xoshiro256** from that state,
  // by a Python transcription of the reference code:
  TRandStream s;
  s.Seed(0);
  EXPECT_EQ(s.Next(), 11091344671253066420u);
  EXPECT_EQ(s.Next(), 13793997310169335082u);
  EXPECT_EQ(s.Next(), 1900383378846508768u);
  TRandStream t;
  t.SetState({0xe220a8397b1dcdafu, 0x6e789e6aa1b965f4u, 0x06c45d188009454fu, 0xf88bb8a8724c81ecu});
  EXPECT_EQ(t.Next(), 11091344671253066420u);
}

TEST(RandStream, BelowAndDiscard) {
  TRandStream s;
  s.Seed(99);
  int counts[3] = {};
  for (int i = 0; i < 30000; ++i) ++counts[s.Below(3)];
  for (int c : counts) EXPECT_NEAR(c, 10000, 400);  // 4.9 sigma
  EXPECT_EQ(s.Below(1), 0u);
  TRandStream a, b;
  a.Seed(5);
  b.Seed(5);
  a.Discard(1000);
  for (int i = 0; i < 1000; ++i) b.Next();
  EXPECT_EQ(a.Next(), b.Next());
}

// ---------------------------------------------------------------- seeding protocol

TEST(VecRandom, BoundsHeldByTheStream) {
  SeedHostRandomForTesting(1);
  TVec v;
  v.SetLength(1000);
  v.RandUniform(5, 6);
  v.RandUniform();  // goes on with [5, 6)
  for (double x : v.Values()) ASSERT_TRUE(x >= 5 && x < 6) << x;
  v.ResetRand();
  v.RandUniform();  // seeded anew with (0, 1)
  for (double x : v.Values()) ASSERT_TRUE(x >= 0 && x < 1) << x;

  v.RandGauss(100, 0.5);
  v.RandGauss();
  EXPECT_NEAR(v.Mean(), 100, 0.1);
  v.ResetRand();
  v.RandGauss();
  EXPECT_NEAR(v.Mean(), 0, 0.2);
}

TEST(VecRandom, ReproducibleFromTheTestSeed) {
  TVec a, b;
  a.SetLength(64);
  b.SetLength(64);
  SeedHostRandomForTesting(42);
  a.RandUniform(0, 1);
  SeedHostRandomForTesting(42);
  b.RandUniform(0, 1);
  EXPECT_EQ(Doubles(a), Doubles(b));
  // The next vector seeded draws another sequence.
  b.ResetRand();
  b.RandUniform(0, 1);
  EXPECT_NE(Doubles(a), Doubles(b));
}

// Whether a call seeded shows in the program-wide source: a probe vector
// seeded after it draws differently.
TEST(VecRandom, SeedsOnlyWhenUnseededOrBoundsChange) {
  auto probe = [] {
    TVec p;
    p.SetLength(8);
    p.RandUniform();
    return Doubles(p);
  };
  TVec v;
  v.SetLength(16);
  SeedHostRandomForTesting(3);
  v.RandUniform(0, 1);
  const auto afterOneSeeding = probe();

  SeedHostRandomForTesting(3);
  v.ResetRand();
  v.RandUniform(0, 1);
  v.RandUniform(0, 1);  // same bounds: no seeding
  v.RandUniform();      // seeded: no seeding
  EXPECT_EQ(probe(), afterOneSeeding);

  SeedHostRandomForTesting(3);
  v.ResetRand();
  v.RandUniform(0, 1);
  v.RandUniform(0, 2);  // new bounds: seeded again
  EXPECT_NE(probe(), afterOneSeeding);

  // An empty vector draws nothing and seeds nothing.
  SeedHostRandomForTesting(3);
  v.ResetRand();
  TVec empty;
  empty.RandUniform(0, 1);
  empty.RandGauss(0, 1);
  empty.RandUniform();
  v.RandUniform(0, 1);
  EXPECT_EQ(probe(), afterOneSeeding);
}

TEST(VecRandom, RecycledVectorComesBackUnseeded) {
  {
    CachedVec v;
    v->SetLength(100);
    v->RandUniform(5, 6);
  }
  CachedVec w;  // most likely the same slot
  w->SetLength(100);
  w->RandUniform();
  for (double x : w->Values()) ASSERT_LT(x, 1.0);
}

// ---------------------------------------------------------------- uniform values

TEST(VecRandom, UniformStaysStrictlyBelowHigh) {
  SeedHostRandomForTesting(11);
  TVec v;
  v.SetLength(10000);
  // [1, 1 + ulp) holds the single double 1; Low + width·u rounds up to High
  // for about half the draws.
  const double high = std::nextafter(1.0, 2.0);
  v.RandUniform(1.0, high);
  for (double x : v.Values()) ASSERT_EQ(x, 1.0);
  // The whole double range: the width overflows, the values do not.
  v.RandUniform(-DBL_MAX, DBL_MAX);
  double scaledSum = 0;
  for (double x : v.Values()) {
    ASSERT_TRUE(std::isfinite(x) && x < DBL_MAX);
    scaledSum += x / DBL_MAX;
  }
  EXPECT_NEAR(scaledSum / v.Length(), 0.0, 0.05);
  // Equal bounds give the bound.
  v.RandUniform(3, 3);
  for (double x : v.Values()) ASSERT_EQ(x, 3.0);
  // The uniform draw of the statistics routines: ln U and ln(1 - U) finite.
  v.RandUniform(0x1p-52, 1 - 0x1p-52);
  for (double x : v.Values()) ASSERT_TRUE(x >= 0x1p-52 && x < 1 - 0x1p-52);
}

// No uniform law lives on an infinite interval: every draw of Low + width·u
// was infinite and was drawn again, for ever.
TEST(VecRandom, InfiniteBoundsRaise) {
  TVec v;
  v.SetLength(10);
  for (const auto& [low, high] :
       {std::pair{1.0, INF}, std::pair{-INF, 0.0}, std::pair{-INF, INF}, std::pair{INF, INF}}) {
    std::string message;
    ReturnsWithin([&] { message = ErrorMessage([&] { v.RandUniform(low, high); }); });
    EXPECT_EQ(message, "RandUniform: Low or High is infinite") << low << " " << high;
  }
  // NaN bounds give NaN values.
  v.RandUniform(NaN, 1);
  for (double x : v.Values()) EXPECT_TRUE(std::isnan(x));
}

TEST(VecRandom, UniformIsUniform) {
  SeedHostRandomForTesting(2024);
  const int n = 200000;
  TVec v;
  v.SetLength(n);
  v.RandUniform(-2, 3);
  EXPECT_GE(v.Min(), -2.0);
  EXPECT_LT(v.Max(), 3.0);
  int bins[100] = {};
  for (double x : v.Values()) ++bins[static_cast<int>((x + 2) / 5 * 100)];
  double chi2 = 0;
  const double expected = n / 100.0;
  for (int b : bins) chi2 += (b - expected) * (b - expected) / expected;
  // chi-square with 99 degrees of freedom: qchisq(0.999, 99) = 148.23 (mpmath)
  EXPECT_LT(chi2, 148.23);
  EXPECT_NEAR(v.Mean(), 0.5, 5 * 5 / std::sqrt(12.0 * n));

  // Complex: both parts from the same bounds.
  TVec c;
  c.Size(50000, true);
  c.RandUniform(10, 20);
  TCplx m;
  c.Mean(m);
  EXPECT_NEAR(m.re, 15, 0.1);
  EXPECT_NEAR(m.im, 15, 0.1);
  for (double x : c.Doubles()) ASSERT_TRUE(x >= 10 && x < 20);
}

// ---------------------------------------------------------------- normal values

TEST(VecRandom, GaussIsNormal) {
  SeedHostRandomForTesting(77);
  const int n = 200000;
  TVec v;
  v.SetLength(n);
  v.RandGauss(0, 1);
  const double mean = v.Mean();
  EXPECT_NEAR(mean, 0, 5 / std::sqrt(n));
  EXPECT_NEAR(v.StdDev(mean), 1, 5 / std::sqrt(2.0 * n));

  // Beyond the ziggurat's base layer, R = 3.6541528853610088, lies the
  // fraction erfc(R/sqrt(2)) = 2.5803e-4 (mpmath): 51.6 of n values.
  int tail = 0;
  for (double x : v.Values()) tail += std::fabs(x) > 3.6541528853610088;
  EXPECT_GT(tail, 25);
  EXPECT_LT(tail, 85);

  // Kolmogorov-Smirnov against the normal distribution function: the
  // critical value 1.95/sqrt(n) belongs to p = 0.001.
  v.SortAscend();
  TVec p;
  NormalCDF(v, 0.0, 1.0, p);
  const auto f = p.Values();
  double d = 0;
  for (int i = 0; i < n; ++i)
    d = std::fmax(d, std::fmax(f[i] - double(i) / n, double(i + 1) / n - f[i]));
  EXPECT_LT(d, 1.95 / std::sqrt(n));

  // Equiprobable bins through the distribution function: the wedges and
  // layers of the ziggurat carry their share.
  int bins[100] = {};
  for (double u : f) ++bins[std::min(99, static_cast<int>(u * 100))];
  double chi2 = 0;
  for (int b : bins) chi2 += (b - n / 100.0) * (b - n / 100.0) / (n / 100.0);
  EXPECT_LT(chi2, 148.23);  // qchisq(0.999, 99)
}

TEST(VecRandom, GaussMeanAndDeviation) {
  SeedHostRandomForTesting(8);
  TVec v;
  v.Size(100000, true);
  v.RandGauss(-3, 0.25);
  TCplx m;
  v.Mean(m);
  EXPECT_NEAR(m.re, -3, 0.005);
  EXPECT_NEAR(m.im, -3, 0.005);
  // hypot of the two deviations, each 0.25
  EXPECT_NEAR(v.StdDev(m), std::hypot(0.25, 0.25), 0.005);
}

// ---------------------------------------------------------------- ramps

TEST(VecRandom, Ramp) {
  TVec v;
  v.SetLength(3);
  EXPECT_EQ(Doubles(v.Ramp(0, 2)), (std::vector<double>{0, 2, 4}));  // np.arange(3) * 2
  EXPECT_EQ(Doubles(v.Ramp(-1, 0.5)), (std::vector<double>{-1, -0.5, 0}));
  TVec c;
  c.Size(2, true);
  EXPECT_EQ(Doubles(c.Ramp(1, 3)), (std::vector<double>{1, 0, 4, 0}));
  TVec e;
  e.Ramp(1, 1);
  EXPECT_EQ(e.Length(), 0);
}

}  // namespace
}  // namespace orb
