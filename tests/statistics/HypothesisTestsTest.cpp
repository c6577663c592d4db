// Hypothesis tests against independent references.
//
// Reference values were computed with mpmath 1.3.0 at 40 digits from the
// textbook formulas of each statistic (betainc for Student's t and the F law,
// gammainc for chi-square, ncdf for the normal law; quantiles by bisection
// or findroot on those), or exactly with Python's fractions by enumerating
// all sign patterns (sign and signed-rank tests) and by Steck's (1971)
// determinant of the order-statistic probabilities (two-sided
// Kolmogorov-Smirnov). Where R documents the same case, its printed output is
// quoted as well.
#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <functional>
#include <initializer_list>
#include <string>

#include "numeric/Orbanum.h"
#include "statistics/Statistics.h"
#include "support/ErrorMessage.h"
#include "support/NumericChecks.h"

namespace orb {
namespace {

using orb::testing::ErrorMessage;

void Fill(TVec& V, std::initializer_list<double> X) { V.SetIt(false, X); }

struct Outcome {
  THypothesisResult Result = hrNotReject;
  double Signif = -1;
  TConfInt ConfInt = {-7, -7};
};

// One row of a reference table: the alternative, the significance and the
// interval it should give.
struct Expected {
  THypothesisType type;
  double signif, lower, upper;
};

// Runs Test for each row and compares (relative tolerances); the decision at
// Alpha 0.05 follows the significance.
template <std::size_t N, class F>
void ExpectTable(const Expected (&Rows)[N], double SignifTol, double IntervalTol, F&& Test) {
  for (const Expected& e : Rows) {
    Outcome o;
    Test(e.type, o);
    const std::string what = "type " + std::to_string(e.type);
    EXPECT_REL(o.Signif, e.signif, SignifTol) << what;
    EXPECT_REL(o.ConfInt[0], e.lower, IntervalTol) << what;
    EXPECT_REL(o.ConfInt[1], e.upper, IntervalTol) << what;
    EXPECT_EQ(e.signif <= 0.05 ? hrReject : hrNotReject, o.Result) << what;
  }
}

// Student's sleep data (Cushny and Peebles), R's `sleep` data set.
struct SleepData : ::testing::Test {
  TVec g1, g2;
  void SetUp() override {
    Fill(g1, {0.7, -1.6, -0.2, -1.2, -0.1, 3.4, 3.7, 0.8, 0.0, 2.0});
    Fill(g2, {1.9, 0.8, 1.1, 0.1, -0.1, 4.4, 5.5, 1.6, 4.6, 3.4});
  }
};

// ---------------------------------------------------------------------------
// t test

// R: t.test(extra ~ group, data = sleep, paired = TRUE) prints t = -4.0621,
// df = 9, p-value = 0.002833, 95 percent confidence interval -2.4598858
// -0.7001142. The one-sided cases are R's alternative = "less" / "greater".
TEST_F(SleepData, PairedTTestMatchesR) {
  const Expected rows[] = {
      {htTwoTailed, 0.002832890197384272740, -2.459885763276982799, -0.7001142367230172013},
      {htLeftTailed, 0.001416445098692136370, -INF, -0.8669947329707161822},
      {htRightTailed, 0.9985835549013078636, -2.293005267029283818, INF},
  };
  ExpectTable(rows, 1e-12, 1e-11, [&](THypothesisType type, Outcome& o) {
    tTest(g1, g2, o.Result, o.Signif, o.ConfInt, true, type, 0.05);
  });
}

// R: t.test(extra ~ group, data = sleep, var.equal = TRUE) prints
// t = -1.8608, df = 18, p-value = 0.07919, 95 percent confidence interval
// -3.363874 0.203874. One-sided intervals use the 0.95 quantile.
TEST_F(SleepData, PooledTTestMatchesR) {
  const Expected rows[] = {
      {htTwoTailed, 0.07918671421593811072, -3.363874032287598554, 0.2038740322875985537},
      {htLeftTailed, 0.03959335710796905536, -INF, -0.1076221683003976686},
      {htRightTailed, 0.9604066428920309446, -3.052377831699602331, INF},
  };
  ExpectTable(rows, 1e-12, 1e-11, [&](THypothesisType type, Outcome& o) {
    tTest(g1, g2, o.Result, o.Signif, o.ConfInt, false, type, 0.05);
  });
}

// t.test(sleep$extra[1:10], mu = 1, conf.level = 0.9): mpmath reference.
TEST_F(SleepData, OneSampleTTest) {
  Outcome o;
  tTest(g1, 1.0, o.Result, o.Signif, o.ConfInt, htTwoTailed, 0.1);
  EXPECT_REL(o.Signif, 0.6689866236146748091, 1e-12);
  EXPECT_REL(o.ConfInt[0], -0.2870552787292595884, 1e-11);
  EXPECT_REL(o.ConfInt[1], 1.787055278729259588, 1e-11);
  EXPECT_EQ(hrNotReject, o.Result);
  tTest(g1, 1.0, o.Result, o.Signif, o.ConfInt, htRightTailed, 0.1);
  EXPECT_REL(o.Signif, 0.6655066881926625955, 1e-12);
}

TEST(TTest, DegenerateSamplesGiveNaNOrTheLimits) {
  TVec one, flat, empty;
  Fill(one, {3.0});
  Fill(flat, {2.0, 2.0, 2.0});
  Outcome o;
  // One value: no degrees of freedom.
  tTest(one, 0.0, o.Result, o.Signif, o.ConfInt, htTwoTailed, 0.05);
  EXPECT_EQ(hrNan, o.Result);
  EXPECT_TRUE(std::isnan(o.Signif));
  tTest(empty, 0.0, o.Result, o.Signif, o.ConfInt, htTwoTailed, 0.05);
  EXPECT_EQ(hrNan, o.Result);
  // Constant data at the hypothesised mean: 0/0.
  tTest(flat, 2.0, o.Result, o.Signif, o.ConfInt, htTwoTailed, 0.05);
  EXPECT_EQ(hrNan, o.Result);
  // Constant data elsewhere: an infinite t, the limits of the law.
  tTest(flat, 1.0, o.Result, o.Signif, o.ConfInt, htTwoTailed, 0.05);
  EXPECT_EQ(0.0, o.Signif);
  EXPECT_EQ(hrReject, o.Result);
  EXPECT_EQ(2.0, o.ConfInt[0]);
  EXPECT_EQ(2.0, o.ConfInt[1]);
  tTest(flat, 1.0, o.Result, o.Signif, o.ConfInt, htLeftTailed, 0.05);
  EXPECT_EQ(1.0, o.Signif);
  // Two constant samples, pooled: zero standard error.
  TVec flat2;
  Fill(flat2, {5.0, 5.0});
  tTest(flat, flat2, o.Result, o.Signif, o.ConfInt, false, htTwoTailed, 0.05);
  EXPECT_EQ(0.0, o.Signif);
  // A NaN value makes the whole test NaN.
  TVec withNan;
  Fill(withNan, {1.0, NaN, 2.0});
  tTest(withNan, 0.0, o.Result, o.Signif, o.ConfInt, htTwoTailed, 0.05);
  EXPECT_EQ(hrNan, o.Result);
}

// A pooled sample of one value contributes its mean and no spread.
TEST(TTest, PooledWithOneValueSample) {
  TVec a, b;
  Fill(a, {1.0, 2.0, 3.0, 4.0});
  Fill(b, {10.0});
  Outcome o;
  tTest(a, b, o.Result, o.Signif, o.ConfInt, false, htTwoTailed, 0.05);
  // d = -7.5, s² = 5/3 on 3 df, se = sqrt(5/3·(1/4 + 1)); two-sided
  // 2·P(T_3 < -5.196152...) (mpmath betainc).
  EXPECT_REL(o.Signif, 0.01384683298885904873, 1e-12);
}

// An empty sample has no mean: the pooled test makes no decision, in
// either place and for every tail, where it once said "not rejected" with
// Signif 1.
TEST(TTest, PooledWithAnEmptySampleHasNoDecision) {
  TVec a, empty;
  Fill(a, {1.0, 2.0, 3.0, 4.0});
  for (const THypothesisType h : {htTwoTailed, htRightTailed, htLeftTailed})
    for (const bool first : {false, true}) {
      SCOPED_TRACE(std::to_string(h) + (first ? " empty first" : " empty second"));
      Outcome o;
      tTest(first ? empty : a, first ? a : empty, o.Result, o.Signif, o.ConfInt, false, h, 0.05);
      EXPECT_EQ(hrNan, o.Result);
      EXPECT_TRUE(std::isnan(o.Signif)) << o.Signif;
      EXPECT_TRUE(std::isnan(o.ConfInt[h == htRightTailed ? 0 : 1]));
    }
}

// ---------------------------------------------------------------------------
// z test

TEST_F(SleepData, ZTestWithKnownSigma) {
  const Expected rows[] = {
      {htTwoTailed, 0.2356799134290375630, -0.4895900646091232621, 1.989590064609123262},
      {htRightTailed, 0.1178399567145187815, -0.2902967757511150851, INF},
      {htLeftTailed, 0.8821600432854812185, -INF, 1.790296775751115085},
  };
  ExpectTable(rows, 1e-13, 1e-13, [&](THypothesisType type, Outcome& o) {
    ZTest(g1, 0.0, 2.0, o.Result, o.Signif, o.ConfInt, type, 0.05);
  });
}

TEST(ZTest, DegenerateArguments) {
  TVec x, empty;
  Fill(x, {1.0, 2.0, 3.0});
  Outcome o;
  ZTest(x, 1.0, 0.0, o.Result, o.Signif, o.ConfInt, htTwoTailed, 0.05);  // z = INF
  EXPECT_EQ(0.0, o.Signif);
  EXPECT_EQ(hrReject, o.Result);
  EXPECT_EQ(2.0, o.ConfInt[0]);
  EXPECT_EQ(2.0, o.ConfInt[1]);
  ZTest(x, 2.0, 0.0, o.Result, o.Signif, o.ConfInt, htTwoTailed, 0.05);  // 0/0
  EXPECT_EQ(hrNan, o.Result);
  ZTest(x, 2.0, -1.0, o.Result, o.Signif, o.ConfInt, htTwoTailed, 0.05);
  EXPECT_EQ(hrNan, o.Result);
  ZTest(empty, 0.0, 1.0, o.Result, o.Signif, o.ConfInt, htTwoTailed, 0.05);
  EXPECT_EQ(hrNan, o.Result);
  EXPECT_TRUE(std::isnan(o.ConfInt[0]));
}

// ---------------------------------------------------------------------------
// Alpha outside (0, 1) and the messages of the wrapped checks.

TEST_F(SleepData, AlphaOutsideTheUnitIntervalGivesNoDecision) {
  for (double alpha : {0.0, 1.0, -0.5, NaN}) {
    const std::string what = "alpha " + std::to_string(alpha);
    auto expectNan = [&](const Outcome& o) {
      EXPECT_EQ(hrNan, o.Result) << what;
      EXPECT_TRUE(std::isnan(o.Signif)) << what;
      EXPECT_TRUE(std::isnan(o.ConfInt[0]) && std::isnan(o.ConfInt[1])) << what;
    };
    Outcome a, b, c, d, e, f;
    tTest(g1, 0.0, a.Result, a.Signif, a.ConfInt, htTwoTailed, alpha);
    tTest(g1, g2, b.Result, b.Signif, b.ConfInt, false, htTwoTailed, alpha);
    tTest(g1, g2, c.Result, c.Signif, c.ConfInt, true, htTwoTailed, alpha);
    ZTest(g1, 0.0, 1.0, d.Result, d.Signif, d.ConfInt, htTwoTailed, alpha);
    ChiSquareTest(g1, 1.0, e.Result, e.Signif, e.ConfInt, htTwoTailed, alpha);
    FTest(g1, g2, f.Result, f.Signif, f.ConfInt, htTwoTailed, alpha);
    for (const Outcome* o : {&a, &b, &c, &d, &e, &f}) expectNan(*o);

    // The one-sample signed-rank test keeps the caller's interval.
    Outcome w;
    WilcoxonSign(g1, 0.0, w.Result, w.Signif, w.ConfInt, htTwoTailed, alpha);
    EXPECT_EQ(hrNan, w.Result) << what;
    EXPECT_TRUE(std::isnan(w.Signif)) << what;
    EXPECT_EQ(-7.0, w.ConfInt[0]) << what;

    // The sign tests and the paired signed-rank test raise.
    Outcome s;
    EXPECT_EQ("SignTest :(alpha<=0) or (alpha>=1)", ErrorMessage([&] {
                SignTest(g1, 0.0, s.Signif, s.ConfInt, s.Result, htTwoTailed, alpha);
              }));
    EXPECT_EQ("SignTest :(alpha<=0) or (alpha>=1)", ErrorMessage([&] {
                SignTest(g1, g2, s.Signif, s.ConfInt, s.Result, htTwoTailed, alpha);
              }));
    EXPECT_EQ("WilcoxonSign :(alpha<=0) or (alpha>=1)", ErrorMessage([&] {
                WilcoxonSign(g1, g2, s.Result, s.Signif, s.ConfInt, htTwoTailed, alpha);
              }));
  }
}

TEST(HypothesisTests, ArgumentMessages) {
  TVec real, cplx, shorter, one;
  Fill(real, {1.0, 2.0, 3.0});
  cplx.SetIt(true, {1.0, 0.0, 2.0, 1.0, 3.0, 0.5});
  Fill(shorter, {1.0, 2.0});
  Fill(one, {1.0});
  Outcome o;
  const THypothesisType two = htTwoTailed;
  struct Case {
    std::string expected;
    std::function<void()> call;
  } cases[] = {
      {"SignTest: Data.Complex := true",
       [&] { SignTest(cplx, 0.0, o.Signif, o.ConfInt, o.Result, two, 0.05); }},
      {"SignTest: (Data1.Length <> Data2.Length)",
       [&] { SignTest(real, shorter, o.Signif, o.ConfInt, o.Result, two, 0.05); }},
      {"SignTest: vectors must be real",
       [&] { SignTest(real, cplx, o.Signif, o.ConfInt, o.Result, two, 0.05); }},
      {"tTest : tTest: Data.Complex = true",
       [&] { tTest(cplx, 0.0, o.Result, o.Signif, o.ConfInt, two, 0.05); }},
      {"tTest : tTest: vectors must be real",
       [&] { tTest(cplx, real, o.Result, o.Signif, o.ConfInt, false, two, 0.05); }},
      {"tTest : tTest: Data1.Length <> Data2.Length",
       [&] { tTest(real, shorter, o.Result, o.Signif, o.ConfInt, true, two, 0.05); }},
      {"ZTest : ZTest: Data.Complex = true",
       [&] { ZTest(cplx, 0.0, 1.0, o.Result, o.Signif, o.ConfInt, two, 0.05); }},
      {"WilcoxonSign : WilcoxonSign: Data.Complex = true",
       [&] { WilcoxonSign(cplx, 0.0, o.Result, o.Signif, o.ConfInt, two, 0.05); }},
      {"WilcoxonSign: (Data1.Length <> Data2.Length)",
       [&] { WilcoxonSign(real, shorter, o.Result, o.Signif, o.ConfInt, two, 0.05); }},
      {"WilcoxonSign: vectors must be real",
       [&] { WilcoxonSign(cplx, real, o.Result, o.Signif, o.ConfInt, two, 0.05); }},
      {"Chi2Test : Chi2Test: Data.Complex = true",
       [&] { ChiSquareTest(cplx, 1.0, o.Result, o.Signif, o.ConfInt, two, 0.05); }},
      {"FTest : FTest: (Data1.Complex) or (Data2.Complex)",
       [&] { FTest(real, cplx, o.Result, o.Signif, o.ConfInt, two, 0.05); }},
      {"FTest : FTest: (Data1.Length<2) or (Data2.Length<2)",
       [&] { FTest(real, one, o.Result, o.Signif, o.ConfInt, two, 0.05); }},
      {"Kolmogorov: Data.Complex",
       [&] { Kolmogorov(cplx, o.Result, o.Signif, nullptr, nullptr, two, 0.05); }},
      {"Kolmogorov : Kolmogorov: CDFx.Length <> CDFy.Length",
       [&] { Kolmogorov(real, o.Result, o.Signif, &real, &shorter, two, 0.05); }},
  };
  for (const Case& c : cases) EXPECT_EQ(c.expected, ErrorMessage(c.call));
  // The alpha check of the complex-data tests comes after the data check.
  EXPECT_EQ("tTest : tTest: Data.Complex = true",
            ErrorMessage([&] { tTest(cplx, 0.0, o.Result, o.Signif, o.ConfInt, two, 2.0); }));
}

// ---------------------------------------------------------------------------
// Sign test

// Ten nonzero differences, eight positive (plus a zero and a NaN, both
// dropped): P(E <= 2) = 56/1024 for E ~ Bin(10, 1/2), so two-tailed
// 112/1024 (R: binom.test(8, 10) prints p-value = 0.1094), right-tailed
// P(E >= 8) = 56/1024 and left-tailed P(E <= 8) = 1013/1024.
TEST(SignTest, ExactBinomialTails) {
  TVec x;
  Fill(x, {5.5, 6.1, 7.0, 4.2, 9.9, 5.1, 5.3, 8.8, 3.0, 6.6, 5.0, NaN});
  struct Case {
    THypothesisType type;
    double signif;
  } cases[] = {
      {htTwoTailed, 112.0 / 1024}, {htRightTailed, 56.0 / 1024}, {htLeftTailed, 1013.0 / 1024}};
  for (const Case& c : cases) {
    Outcome o;
    SignTest(x, 5.0, o.Signif, o.ConfInt, o.Result, c.type, 0.05);
    EXPECT_REL(o.Signif, c.signif, 1e-14) << "type " + std::to_string(c.type);
    EXPECT_EQ(-7.0, o.ConfInt[0]);  // not written
  }
  // At Alpha equal to the significance the hypothesis is rejected.
  Outcome o;
  SignTest(x, 5.0, o.Signif, o.ConfInt, o.Result, htRightTailed, 56.0 / 1024);
  EXPECT_EQ(hrReject, o.Result);
}

// 19 differences use the binomial law, 20 the normal approximation:
// two-tailed with continuity correction 2·Phi(-(|2e - n| - 1)/sqrt(n)),
// one-sided Phi(±(2e - n)/sqrt(n)) without (mpmath ncdf).
TEST(SignTest, NormalApproximationFromTwentyDifferences) {
  TVec x19, x20;
  x19.Size(19, false);
  for (int i = 0; i < 19; ++i) x19[i] = i < 14 ? 1.0 + i : -1.0 - i;  // e = 14
  x20.Size(20, false);
  for (int i = 0; i < 20; ++i) x20[i] = i < 15 ? 1.0 + i : -1.0 - i;  // e = 15
  Outcome o;
  SignTest(x19, 0.0, o.Signif, o.ConfInt, o.Result, htTwoTailed, 0.05);
  // 2·P(E <= 5), E ~ Bin(19, 1/2) = 2·(1 + 19 + 171 + 969 + 3876 + 11628)/2^19.
  EXPECT_REL(o.Signif, 2.0 * 16664 / 524288, 1e-14);
  SignTest(x20, 0.0, o.Signif, o.ConfInt, o.Result, htTwoTailed, 0.05);
  EXPECT_REL(o.Signif, 0.04417134490844261492, 1e-13);
  EXPECT_EQ(hrReject, o.Result);
  SignTest(x20, 0.0, o.Signif, o.ConfInt, o.Result, htRightTailed, 0.05);
  EXPECT_REL(o.Signif, 0.01267365933873413197, 1e-13);
  SignTest(x20, 0.0, o.Signif, o.ConfInt, o.Result, htLeftTailed, 0.05);
  EXPECT_REL(o.Signif, 0.9873263406612658680, 1e-14);
  // 2e = n: two-tailed significance 1.
  for (int i = 0; i < 20; ++i) x20[i] = i < 10 ? 1.0 : -1.0;
  SignTest(x20, 0.0, o.Signif, o.ConfInt, o.Result, htTwoTailed, 0.05);
  EXPECT_EQ(1.0, o.Signif);
}

TEST(SignTest, EdgeCases) {
  TVec same, nans, a, b;
  Fill(same, {4.0, 4.0, 4.0});
  Fill(nans, {NaN, NaN});
  Outcome o;
  // Nothing left after dropping: Bin(0, 1/2) has no law.
  SignTest(same, 4.0, o.Signif, o.ConfInt, o.Result, htTwoTailed, 0.05);
  EXPECT_EQ(hrNan, o.Result);
  SignTest(nans, 0.0, o.Signif, o.ConfInt, o.Result, htRightTailed, 0.05);
  EXPECT_EQ(hrNan, o.Result);
  // Two-tailed 2·P(E <= 2) of n = 4 is 22/16, capped at 1.
  Fill(a, {1.0, 2.0, -3.0, -4.0});
  SignTest(a, 0.0, o.Signif, o.ConfInt, o.Result, htTwoTailed, 0.05);
  EXPECT_EQ(1.0, o.Signif);
  // Paired: the differences 1 - 0, 5 - 1, 2 - 3, 4 - NaN leave two positive
  // of three; right-tailed P(E >= 2) = 4/8.
  Fill(a, {1.0, 5.0, 2.0, 4.0});
  Fill(b, {0.0, 1.0, 3.0, NaN});
  SignTest(a, b, o.Signif, o.ConfInt, o.Result, htRightTailed, 0.05);
  EXPECT_EQ(0.5, o.Signif);
  EXPECT_EQ(hrNotReject, o.Result);
}

// ---------------------------------------------------------------------------
// Signed-rank test

// Hollander and Wolfe's depression scores (R's wilcox.test example): the
// paired differences give V = W+ = 40 of n = 9; R prints p-value = 0.01953
// for alternative = "greater". Enumeration: P(W >= 40) = P(W <= 5) = 10/512,
// two-tailed 20/512, left-tailed P(W <= 40) = 505/512.
TEST(WilcoxonSign, ExactPairedMatchesR) {
  TVec x, y;
  Fill(x, {1.83, 0.50, 1.62, 2.48, 1.68, 1.88, 1.55, 3.06, 1.30});
  Fill(y, {0.878, 0.647, 0.598, 2.05, 1.06, 1.29, 1.06, 3.14, 1.29});
  struct Case {
    THypothesisType type;
    double signif;
    THypothesisResult result;
  } cases[] = {{htRightTailed, 10.0 / 512, hrReject},
               {htTwoTailed, 20.0 / 512, hrReject},
               {htLeftTailed, 505.0 / 512, hrNotReject}};
  for (const Case& c : cases) {
    Outcome o;
    WilcoxonSign(x, y, o.Result, o.Signif, o.ConfInt, c.type, 0.05);
    EXPECT_EQ(c.signif, o.Signif) << "type " << c.type;
    EXPECT_EQ(c.result, o.Result) << "type " << c.type;
    // Critical sums round(-1.96·sd + 22.5 - 0.5) and round(1.96·sd + 23) with
    // sd = sqrt(71.25): 5.456 and 39.544 (mpmath).
    EXPECT_EQ(5.0, o.ConfInt[0]);
    EXPECT_EQ(40.0, o.ConfInt[1]);
  }
}

// The differences 1, -2, 2, 3 get the ranks 1, 2.5, 2.5, 4: W+ = 7.5. The
// exact law of the rank sum over the 16 sign patterns of these ranks gives
// P(W >= 7.5) = 4/16 and two-tailed 2·P(W <= 2.5) = 8/16. The differences 5,
// -1, 2 get 3, 1, 2 (each value ranked at its own place): W+ = 5 and
// P(W >= 5) = 2/8.
TEST(WilcoxonSign, TiedRanksAndTheirPlaces) {
  TVec d;
  Outcome o;
  Fill(d, {1.0, -2.0, 2.0, 3.0});
  WilcoxonSign(d, 0.0, o.Result, o.Signif, o.ConfInt, htRightTailed, 0.05);
  EXPECT_EQ(0.25, o.Signif);
  WilcoxonSign(d, 0.0, o.Result, o.Signif, o.ConfInt, htTwoTailed, 0.05);
  EXPECT_EQ(0.5, o.Signif);
  WilcoxonSign(d, 0.0, o.Result, o.Signif, o.ConfInt, htLeftTailed, 0.05);
  EXPECT_EQ(0.875, o.Signif);
  Fill(d, {5.0, -1.0, 2.0});
  WilcoxonSign(d, 0.0, o.Result, o.Signif, o.ConfInt, htRightTailed, 0.05);
  EXPECT_EQ(0.25, o.Signif);
}

// Fourteen differences (three tied at |d| = 2) are enumerated over 2^14
// patterns; fifteen use the normal approximation with the tie term 12:
// z = (W - 60)·sqrt(24)/sqrt(15·16·31 - 12) (scipy.stats.wilcoxon with
// correction=False, method="approx", evaluated with mpmath ncdf).
TEST(WilcoxonSign, ExactUpToFourteenThenNormal) {
  TVec d14, d15;
  Fill(d15, {1.5, -0.5, 2.0, 2.0, 3.1, -1.2, 4.0, 2.5, 0.8, -2.0, 3.3, 1.1, 5.0, 0.7, 2.2});
  d14.Resize(d15, 14, false);
  Outcome o;
  WilcoxonSign(d14, 0.0, o.Result, o.Signif, o.ConfInt, htTwoTailed, 0.1);
  EXPECT_EQ(55.0 / 4096, o.Signif);
  // round(-1.645·sd + 52.5 - 0.5) = round(25.798), round(79.202) (mpmath).
  EXPECT_EQ(26.0, o.ConfInt[0]);
  EXPECT_EQ(79.0, o.ConfInt[1]);
  WilcoxonSign(d14, 0.0, o.Result, o.Signif, o.ConfInt, htRightTailed, 0.1);
  EXPECT_EQ(55.0 / 8192, o.Signif);
  WilcoxonSign(d14, 0.0, o.Result, o.Signif, o.ConfInt, htLeftTailed, 0.1);
  EXPECT_EQ(16297.0 / 16384, o.Signif);

  struct Case {
    THypothesisType type;
    double signif;
  } cases[] = {{htTwoTailed, 0.008929698369550812344},
               {htRightTailed, 0.004464849184775406172},
               {htLeftTailed, 0.9955351508152245938}};
  for (const Case& c : cases) {
    WilcoxonSign(d15, 0.0, o.Result, o.Signif, o.ConfInt, c.type, 0.05);
    EXPECT_REL(o.Signif, c.signif, 1e-13) << "type " + std::to_string(c.type);
    EXPECT_EQ(25.0, o.ConfInt[0]);  // 24.991 and 95.009 (mpmath)
    EXPECT_EQ(95.0, o.ConfInt[1]);
  }
}

TEST(WilcoxonSign, NothingLeftToRank) {
  TVec d;
  Fill(d, {3.0, 3.0, NaN});
  Outcome o;
  // One empty pattern: p = 1; two-tailed 2 is capped.
  WilcoxonSign(d, 3.0, o.Result, o.Signif, o.ConfInt, htTwoTailed, 0.05);
  EXPECT_EQ(1.0, o.Signif);
  EXPECT_EQ(hrNotReject, o.Result);
  WilcoxonSign(d, 3.0, o.Result, o.Signif, o.ConfInt, htRightTailed, 0.05);
  EXPECT_EQ(1.0, o.Signif);
  EXPECT_EQ(0.0, o.ConfInt[0]);  // round(0 - 0.5) and round(0 + 0.5), to even
  EXPECT_EQ(0.0, o.ConfInt[1]);
}

// ---------------------------------------------------------------------------
// Chi-square test of a deviation

// SS = 28.805 on 9 degrees of freedom against Sigma = 1 (mpmath gammainc;
// the interval of the deviation from chi-square quantiles by findroot).
TEST_F(SleepData, ChiSquareTestOfTheDeviation) {
  const Expected rows[] = {
      {htTwoTailed, 0.001397954880564260166, 1.230543827820730580, 3.266034247830985133},
      {htRightTailed, 0.0006989774402821300830, 1.304808814894179551, INF},
      {htLeftTailed, 0.9993010225597178699, 0.0, 2.943274349513210399},
  };
  ExpectTable(rows, 1e-12, 1e-11, [&](THypothesisType type, Outcome& o) {
    ChiSquareTest(g1, 1.0, o.Result, o.Signif, o.ConfInt, type, 0.05);
  });
  // A far upper tail keeps its digits: chi = 720.125, P = 3.2565e-149.
  Outcome o;
  ChiSquareTest(g1, 0.2, o.Result, o.Signif, o.ConfInt, htRightTailed, 0.05);
  EXPECT_REL(o.Signif, 3.256505521452902116e-149, 1e-10);
}

TEST(ChiSquareTest, DegenerateArguments) {
  TVec x, flat;
  Fill(x, {1.0, 2.0, 4.0});
  Fill(flat, {3.0, 3.0, 3.0});
  Outcome o;
  ChiSquareTest(x, 0.0, o.Result, o.Signif, o.ConfInt, htRightTailed, 0.05);  // chi = INF
  EXPECT_EQ(0.0, o.Signif);
  ChiSquareTest(flat, 1.0, o.Result, o.Signif, o.ConfInt, htLeftTailed, 0.05);  // chi = 0
  EXPECT_EQ(0.0, o.Signif);
  EXPECT_EQ(0.0, o.ConfInt[1]);
  ChiSquareTest(flat, 0.0, o.Result, o.Signif, o.ConfInt, htTwoTailed, 0.05);  // 0/0
  EXPECT_EQ(hrNan, o.Result);
  TVec one;
  Fill(one, {1.0});
  ChiSquareTest(one, 1.0, o.Result, o.Signif, o.ConfInt, htTwoTailed, 0.05);
  EXPECT_EQ(hrNan, o.Result);
}

// ---------------------------------------------------------------------------
// F test of two variances

// Samples of 6 and 9 values: F = s2²/s1² = 8.513 on (8, 5) degrees of
// freedom, R's var.test(y, x). mpmath betainc and bisection on it; the
// interval F/q(0.975), F/q(0.025) of the ratio Var(y)/Var(x) differs from
// F·q(0.025), F·q(0.975) = (1.767, 57.52) when the sizes differ.
TEST(FTest, UnequalSizesMatchVarTest) {
  TVec x, y;
  Fill(x, {4.1, 5.3, 3.9, 6.0, 5.2, 4.4});
  Fill(y, {7.2, 3.1, 5.9, 8.8, 2.5, 6.4, 4.0, 9.3, 5.5});
  const Expected rows[] = {
      {htTwoTailed, 0.03041869490107863915, 1.259848685870862315, 41.00953556241582975},
      {htRightTailed, 0.01520934745053931958, 1.766801518811890764, INF},
      {htLeftTailed, 0.9847906525494606804, 0.0, 31.39172878087451395},
  };
  ExpectTable(rows, 1e-12, 1e-10, [&](THypothesisType type, Outcome& o) {
    FTest(x, y, o.Result, o.Signif, o.ConfInt, type, 0.05);
  });
}

TEST(FTest, ConstantSamples) {
  TVec flat, x;
  Fill(flat, {2.0, 2.0, 2.0});
  Fill(x, {1.0, 2.0, 4.0});
  Outcome o;
  FTest(flat, flat, o.Result, o.Signif, o.ConfInt, htTwoTailed, 0.05);  // 0/0
  EXPECT_EQ(hrNan, o.Result);
  FTest(flat, x, o.Result, o.Signif, o.ConfInt, htRightTailed, 0.05);  // F = INF
  EXPECT_EQ(0.0, o.Signif);
  FTest(x, flat, o.Result, o.Signif, o.ConfInt, htLeftTailed, 0.05);  // F = 0
  EXPECT_EQ(0.0, o.Signif);
}

// ---------------------------------------------------------------------------
// Kolmogorov-Smirnov test

// Three values against the uniform law given as the table (0, 0), (1, 1):
// D+ = 0.3, D- = 0.1, D = 0.3. Steck's determinant gives P(D_3 >= 0.3) =
// 997/1125 exactly; Birnbaum-Tingey P(D+ >= 0.3) = 0.493 and
// P(D- >= 0.1) = 0.879 (mpmath).
TEST(Kolmogorov, ExactAgainstATable) {
  TVec x, tx, ty;
  Fill(x, {0.7, 0.1, 0.4});
  Fill(tx, {1.0, 0.0});  // any order: sorted with its y values
  Fill(ty, {1.0, 0.0});
  Outcome o;
  Kolmogorov(x, o.Result, o.Signif, &tx, &ty, htTwoTailed, 0.05);
  EXPECT_REL(o.Signif, 997.0 / 1125, 1e-13);
  EXPECT_EQ(hrNotReject, o.Result);
  Kolmogorov(x, o.Result, o.Signif, &tx, &ty, htRightTailed, 0.05);
  EXPECT_REL(o.Signif, 0.493, 1e-13);
  Kolmogorov(x, o.Result, o.Signif, &tx, &ty, htLeftTailed, 0.05);
  EXPECT_REL(o.Signif, 0.879, 1e-13);
}

// Ten values against the standard normal law (no table given): D+ = 0.08493,
// D- = 0.27725. R: ks.test(sleep$extra[1:10], "pnorm") and the alternatives
// "greater"/"less"; references from Steck's determinant (two-sided) and
// Birnbaum-Tingey (one-sided) in mpmath.
TEST_F(SleepData, ExactAgainstTheNormalLaw) {
  struct Case {
    THypothesisType type;
    double signif;
  } cases[] = {{htTwoTailed, 0.3576642301562043188},
               {htRightTailed, 0.8231197012704856572},
               {htLeftTailed, 0.1795410979720321514}};
  for (const Case& c : cases) {
    Outcome o;
    Kolmogorov(g1, o.Result, o.Signif, nullptr, nullptr, c.type, 0.05);
    EXPECT_REL(o.Signif, c.signif, 1e-11) << "type " + std::to_string(c.type);
    EXPECT_EQ(hrNotReject, o.Result);
  }
  TVec only;
  Outcome o;
  Kolmogorov(g1, o.Result, o.Signif, &only, nullptr, htTwoTailed, 0.05);  // half a table
  EXPECT_REL(o.Signif, 0.3576642301562043188, 1e-11);
}

// From 100 values the limiting laws: 2 sum (-1)^(k-1) exp(-2k² nD²) and
// exp(-2nD²) (mpmath nsum), for x_i = i/50 - 1 against the normal law.
TEST(Kolmogorov, AsymptoticFromOneHundredValues) {
  TVec x;
  x.Size(100, false);
  for (int i = 0; i < 100; ++i) x[i] = i / 50.0 - 1;
  Outcome o;
  Kolmogorov(x, o.Result, o.Signif, nullptr, nullptr, htTwoTailed, 0.05);
  EXPECT_REL(o.Signif, 0.009503269539103746595, 1e-12);
  EXPECT_EQ(hrReject, o.Result);
  Kolmogorov(x, o.Result, o.Signif, nullptr, nullptr, htRightTailed, 0.05);
  EXPECT_REL(o.Signif, 0.004751635279319665444, 1e-12);
  Kolmogorov(x, o.Result, o.Signif, nullptr, nullptr, htLeftTailed, 0.05);
  EXPECT_REL(o.Signif, 0.006510767592156361495, 1e-12);
}

TEST(Kolmogorov, DegenerateInput) {
  TVec empty, withNan, tied, tx, ty;
  Fill(withNan, {0.1, NaN});
  Outcome o;
  Kolmogorov(empty, o.Result, o.Signif, nullptr, nullptr, htTwoTailed, 0.05);
  EXPECT_EQ(hrNan, o.Result);
  EXPECT_TRUE(std::isnan(o.Signif));
  Kolmogorov(withNan, o.Result, o.Signif, nullptr, nullptr, htTwoTailed, 0.05);
  EXPECT_EQ(hrNan, o.Result);
  Kolmogorov(withNan, o.Result, o.Signif, nullptr, nullptr, htTwoTailed, 1.5);
  EXPECT_EQ(hrNan, o.Result);
  Kolmogorov(empty, o.Result, o.Signif, &tx, &ty, htTwoTailed, 0.05);
  EXPECT_EQ(hrNan, o.Result);
  // Ties: the limiting law even for few values. Two values 0.5 against the
  // uniform table: D = 0.5, 1 - K(sqrt(2)/2) = Q(0.7071) of the limiting law.
  Fill(tied, {0.5, 0.5});
  Fill(tx, {0.0, 1.0});
  Fill(ty, {0.0, 1.0});
  Kolmogorov(tied, o.Result, o.Signif, &tx, &ty, htTwoTailed, 0.05);
  // 1 - sqrt(2 pi)/x sum_{k odd} exp(-k² pi²/(8x²)) at x = 1/sqrt(2) (mpmath).
  EXPECT_REL(o.Signif, 0.6993741991310156270, 1e-12);
}

}  // namespace
}  // namespace orb
