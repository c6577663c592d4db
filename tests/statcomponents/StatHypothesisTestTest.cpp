// The hypothesis-test component runs the test its method names with the
// component's inputs in the right places.
//
// References from R 4 (r-base), on
//   x <- c(5.1, 4.8, 6.2, 5.9, 5.5, 6.8, 4.6, 5.7)
//   y <- c(4.6, 4.9, 5.4, 5.3, 5.8, 6.1, 4.35, 4.5); d <- x - y
// with Mean 5 and Sigma 0.6:
//   binom.test(sum(x > 5), sum(x != 5), 0.5)$p.value                = 0.28906250000000011
//   binom.test(sum(d > 0), 8, 0.5, alternative = "greater")$p.value = 0.14453125000000006
//   wilcox.test(x, mu = 5, exact = TRUE)$p.value                    = 0.078125 (V = 31)
//   wilcox.test(x, y, paired = TRUE, exact = TRUE,
//               alternative = "greater")$p.value                    = 0.02734375 (V = 32)
//     (scipy.stats.wilcoxon(x - y, method = "exact", alternative = "greater") agrees)
//   the signed-rank critical sums round(qnorm(c(0.025, 0.975)) * sqrt(8*9*17/24) + 18 -+ 0.5)
//                                                                   = 4, 32
//   z test: z <- (mean(x) - 5)/(0.6/sqrt(8)); 2*pnorm(-abs(z))      = 0.0067166455026209104,
//     mean(x) -+ qnorm(0.975)*0.6/sqrt(8)          = 5.1592288526950973, 5.990771147304903
//   t.test(x, mu = 5, alternative = "greater")     p = 0.031454381720472886, [5.0817983677173366,
//   Inf) t.test(x, y, var.equal = TRUE)                 p = 0.20590004003246465,
//                                                  [-0.28143812123804035, 1.19393812123804]
//   t.test(x, y, paired = TRUE, alternative = "less")
//                                                  p = 0.98319986741356824, (-Inf,
//                                                  0.78412584557233433]
//   chi-square of the deviation: ss <- 7*var(x); chi <- ss/0.6^2;
//     2*min(pchisq(chi, 7), pchisq(chi, 7, lower.tail = FALSE)) = 0.31979666149951291,
//     sqrt(ss/qchisq(c(0.975, 0.025), 7))          = 0.48682484574454632, 1.4985779819031984
//   var.test(y, x) (the ratio Var(DataVec2)/Var(DataVec1))
//                                                  p = 0.70835534607992556,
//                                                  [0.14927913044527238, 3.7243826563420326]
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "numeric/MathCore.h"
#include "statcomponents/StatTools.h"
#include "support/ErrorMessage.h"
#include "support/NumericChecks.h"

namespace orb {
namespace {

using orb::testing::ErrorMessage;

struct Reference {
  THypothesisMethod Method;
  THypothesisType Type;
  double Signif, Lower, Upper;
  THypothesisResult Result;  // at Alpha 0.05
};

// Actual within 1e-9 relative error of Expected, or NaN where Expected is NaN.
void ExpectClose(double Actual, double Expected, const std::string& What) {
  if (std::isnan(Expected)) {
    EXPECT_TRUE(std::isnan(Actual)) << What << ": " << Actual;
  } else {
    EXPECT_REL(Actual, Expected, 1e-9) << What;
  }
}

TEST(StatHypothesisTest, EachMethodRunsItsTestOnTheComponentsInputs) {
  const Reference references[] = {
      {hmSignTest, htTwoTailed, 0.28906250000000011, NaN, NaN, hrNotReject},
      {hmSignTestPaired, htRightTailed, 0.14453125000000006, NaN, NaN, hrNotReject},
      {hmWilcoxonSign, htTwoTailed, 0.078125, 4, 32, hrNotReject},
      {hmWilcoxonSignPaired, htRightTailed, 0.02734375, 4, 32, hrReject},
      {hmZTest, htTwoTailed, 0.0067166455026209104, 5.1592288526950973, 5.990771147304903,
       hrReject},
      {hmTTest1, htRightTailed, 0.031454381720472886, 5.0817983677173366, INF, hrReject},
      {hmTTest2Pooled, htTwoTailed, 0.20590004003246465, -0.28143812123804035, 1.19393812123804,
       hrNotReject},
      {hmTTest2Paired, htLeftTailed, 0.98319986741356824, -INF, 0.78412584557233433, hrNotReject},
      {hmChiSquareTest, htTwoTailed, 0.31979666149951291, 0.48682484574454632, 1.4985779819031984,
       hrNotReject},
      {hmFTest, htTwoTailed, 0.70835534607992556, 0.14927913044527238, 3.7243826563420326,
       hrNotReject},
  };
  TQrmHypothesisTest c;
  c.DataVec1().SetIt(false, {5.1, 4.8, 6.2, 5.9, 5.5, 6.8, 4.6, 5.7});
  c.DataVec2().SetIt(false, {4.6, 4.9, 5.4, 5.3, 5.8, 6.1, 4.35, 4.5});
  c.SetMean(5);
  c.SetSigma(0.6);
  for (const Reference& r : references) {
    const std::string what(THypothesisMethodNames[r.Method]);
    // Every run starts from an interval that the previous method left.
    c.SetHypothesisMethod(r.Method);
    c.SetHypothesisType(r.Type);
    c.Recalc();
    ExpectClose(c.Significance(), r.Signif, what + " Significance");
    ExpectClose(c.ConfLower(), r.Lower, what + " ConfLower");
    ExpectClose(c.ConfUpper(), r.Upper, what + " ConfUpper");
    EXPECT_EQ(r.Result, c.Result()) << what;
    EXPECT_FALSE(c.Dirty()) << what;
  }
}

TEST(StatHypothesisTest, AutoUpdateRecalculatesOnAScalarChange) {
  TQrmHypothesisTest c;
  c.DataVec1().SetIt(false, {5.1, 4.8, 6.2, 5.9, 5.5, 6.8, 4.6, 5.7});
  c.SetHypothesisMethod(hmTTest1);
  c.SetMean(5);
  c.SetAutoUpdate(true);
  c.SetHypothesisType(htRightTailed);
  ExpectClose(c.Significance(), 0.031454381720472886, "t test, right-tailed");
  // Data never recalculates, even under AutoUpdate.
  c.SetDataVec1(c.DataVec2());
  ExpectClose(c.Significance(), 0.031454381720472886, "after new data");
  EXPECT_TRUE(c.Dirty());
}

// An Alpha outside (0, 1): the sign tests raise and leave the interval
// alone; the one-sample signed-rank test writes no interval, which the
// component then reports as NaN, not as an undefined value or an old one.
TEST(StatHypothesisTest, InvalidAlphaNeverLeavesAnOldInterval) {
  TQrmHypothesisTest c;
  c.DataVec1().SetIt(false, {5.1, 4.8, 6.2, 5.9, 5.5, 6.8, 4.6, 5.7});
  c.SetMean(5);
  c.SetSigma(0.6);
  c.Recalc();  // the z test: a finite interval
  ASSERT_TRUE(std::isfinite(c.ConfLower()));
  c.SetHypothesisMethod(hmWilcoxonSign);
  c.SetAlpha(1.5);
  c.Recalc();
  EXPECT_EQ(hrNan, c.Result());
  EXPECT_TRUE(std::isnan(c.Significance()));
  EXPECT_TRUE(std::isnan(c.ConfLower()));
  EXPECT_TRUE(std::isnan(c.ConfUpper()));

  c.SetHypothesisMethod(hmSignTest);
  EXPECT_EQ("SignTest :(alpha<=0) or (alpha>=1)", ErrorMessage([&] { c.Recalc(); }));
  EXPECT_TRUE(c.Dirty());
  c.SetHypothesisMethod(hmWilcoxonSignPaired);
  c.DataVec2().SetIt(false, {1, 2, 3, 4, 5, 6, 7, 8});
  EXPECT_EQ("WilcoxonSign :(alpha<=0) or (alpha>=1)", ErrorMessage([&] { c.Recalc(); }));
}

// The two-sample methods with an empty DataVec2: whatever the routine does
// reaches the caller unchanged.
TEST(StatHypothesisTest, TwoSampleMethodsPassTheRoutinesErrorsOn) {
  TQrmHypothesisTest c;
  c.DataVec1().SetIt(false, {1, 2, 3});
  c.SetHypothesisMethod(hmFTest);
  EXPECT_EQ("FTest : FTest: (Data1.Length<2) or (Data2.Length<2)",
            ErrorMessage([&] { c.Recalc(); }));
  c.SetHypothesisMethod(hmTTest2Paired);
  EXPECT_EQ("tTest : tTest: Data1.Length <> Data2.Length", ErrorMessage([&] { c.Recalc(); }));
  c.SetHypothesisMethod(hmSignTestPaired);
  EXPECT_EQ("SignTest: (Data1.Length <> Data2.Length)", ErrorMessage([&] { c.Recalc(); }));
}

}  // namespace
}  // namespace orb
