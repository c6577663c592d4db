// Classical one- and two-sample tests on real data vectors: the sign test,
// Student's t test (one sample, paired, pooled two samples), the z test of a
// mean with known deviation, the Wilcoxon signed-rank test (exact for small
// samples), the chi-square test of a deviation, the F test of two variances
// and the one-sample Kolmogorov-Smirnov test. Stateless free routines; their
// temporaries come from the object cache.
//
// Common frame of every test:
// - Signif is the significance probability; two-sided tests give twice the
//   smaller tail. The decision is hrNan for a Signif that is not a number,
//   else hrReject when Signif <= Alpha, else hrNotReject.
// - Alpha must lie in (0, 1). Outside it (or NaN) the sign tests and the
//   paired signed-rank test raise; the one-sample signed-rank test gives hrNan
//   and a NaN Signif and keeps ConfInt; every other test gives hrNan with NaN
//   Signif and ConfInt.
// - ConfInt is written as [lower, upper]. A one-sided interval lies on the
//   side of its own alternative at level 1 - Alpha (left-tailed: (-INF, b],
//   right-tailed: [a, INF)); an interval of a deviation or a variance ratio
//   has 0 at its open lower end.
// - Degenerate data (empty, constant, NaN) and Sigma = 0 give NaN or the
//   limits of the statistic, never an exception or a hang.
#pragma once

#include <array>
#include <string_view>

#include "numeric/Orbanum.h"

namespace orb {

// The alternative hypothesis. Ordinals are published by the components.
enum THypothesisType : int {
  htTwoTailed,    // two-sided
  htRightTailed,  // upper
  htLeftTailed    // lower
};
inline constexpr std::array<std::string_view, 3> THypothesisTypeNames = {
    "htTwoTailed", "htRightTailed", "htLeftTailed"};
static_assert(THypothesisTypeNames.size() == htLeftTailed + 1 &&
                  !THypothesisTypeNames.back().empty(),
              "THypothesisTypeNames: one entry for every THypothesisType");

// The decision. hrNan: no decision, because Alpha lay outside (0, 1) or the
// significance probability is not a number.
enum THypothesisResult : int { hrNotReject, hrReject, hrNan };
inline constexpr std::array<std::string_view, 3> THypothesisResultNames = {"hrNotReject",
                                                                           "hrReject", "hrNan"};
static_assert(THypothesisResultNames.size() == hrNan + 1 && !THypothesisResultNames.back().empty(),
              "THypothesisResultNames: one entry for every THypothesisResult");

// A confidence interval: element 0 the lower bound, element 1 the upper one.
using TConfInt = std::array<double, 2>;

// Median of Data equals Median. Differences equal to zero or NaN are dropped;
// up to 19 remaining differences use the binomial law (right-tailed: the
// probability of at least as many positive signs), from 20 on the normal
// approximation (two-tailed with continuity correction). ConfInt is not
// written. Raises "SignTest: Data.Complex := true" and
// "SignTest :(alpha<=0) or (alpha>=1)"; failures of the computation come
// behind "SignTest : ".
void SignTest(const TVec& Data, double Median, double& Signif, TConfInt& ConfInt,
              THypothesisResult& Result, THypothesisType HypType, double Alpha);
// Paired: the median of Data1 - Data2 equals 0. Raises
// "SignTest: (Data1.Length <> Data2.Length)", "SignTest: vectors must be real"
// and "SignTest :(alpha<=0) or (alpha>=1)".
void SignTest(const TVec& Data1, const TVec& Data2, double& Signif, TConfInt& ConfInt,
              THypothesisResult& Result, THypothesisType HypType, double Alpha);

// Mean of Data equals Mean, variance unknown; ConfInt is the interval of the
// mean. Raises "tTest : tTest: Data.Complex = true".
void tTest(const TVec& Data, double Mean, THypothesisResult& Result, double& Signif,
           TConfInt& ConfInt, THypothesisType HypType, double Alpha);
// Equal means: Paired, the one-sample test of Data1 - Data2 against 0;
// otherwise two independent samples with pooled variance, ConfInt the
// interval of mean(Data1) - mean(Data2). Raises behind "tTest : " the texts
// "tTest: vectors must be real" and (paired) "tTest: Data1.Length <> Data2.Length".
void tTest(const TVec& Data1, const TVec& Data2, THypothesisResult& Result, double& Signif,
           TConfInt& ConfInt, bool Paired, THypothesisType HypType, double Alpha);

// Mean of Data equals Mean with the standard deviation Sigma known. Raises
// "ZTest : ZTest: Data.Complex = true".
void ZTest(const TVec& Data, double Mean, double Sigma, THypothesisResult& Result, double& Signif,
           TConfInt& ConfInt, THypothesisType HypType, double Alpha);

// Signed-rank test of the median. Differences equal to zero or NaN are
// dropped and the others ranked by magnitude, ties sharing their mean rank.
// Up to 14 differences: the exact distribution of the rank sum over all 2^n
// sign patterns of these ranks (right-tailed: P(W >= W+)); from 15 on the
// normal approximation with tie correction and no continuity correction.
// ConfInt receives the two-sided critical rank sums of the normal
// approximation at Alpha (without tie correction), whatever HypType says.
// Raises "WilcoxonSign : WilcoxonSign: Data.Complex = true".
void WilcoxonSign(const TVec& Data, double Median, THypothesisResult& Result, double& Signif,
                  TConfInt& ConfInt, THypothesisType HypType, double Alpha);
// Paired: Data1 - Data2 against 0. Raises
// "WilcoxonSign: (Data1.Length <> Data2.Length)", "WilcoxonSign: vectors must
// be real" and "WilcoxonSign :(alpha<=0) or (alpha>=1)"; failures of the
// one-sample test come behind "WilcoxonSign : ".
void WilcoxonSign(const TVec& Data1, const TVec& Data2, THypothesisResult& Result, double& Signif,
                  TConfInt& ConfInt, THypothesisType HypType, double Alpha);

// Standard deviation of Data equals Sigma; ConfInt is the interval of the
// standard deviation. Raises "Chi2Test : Chi2Test: Data.Complex = true".
void ChiSquareTest(const TVec& Data, double Sigma, THypothesisResult& Result, double& Signif,
                   TConfInt& ConfInt, THypothesisType HypType, double Alpha);

// Equal variances. The statistic is F = s2²/s1² with (n2 - 1, n1 - 1)
// degrees of freedom, so right-tailed means Var(Data2) > Var(Data1); ConfInt
// is the interval of the ratio Var(Data2)/Var(Data1). Raises behind
// "FTest : " the texts "FTest: (Data1.Complex) or (Data2.Complex)" and
// "FTest: (Data1.Length<2) or (Data2.Length<2)".
void FTest(const TVec& Data1, const TVec& Data2, THypothesisResult& Result, double& Signif,
           TConfInt& ConfInt, THypothesisType HypType, double Alpha);

// One-sample Kolmogorov-Smirnov test of Data against a continuous
// distribution: the standard normal law when CDFx or CDFy is nil, otherwise
// the table of points (CDFx[i], CDFy[i]) taken in ascending order of x,
// linear between the points and constant beyond the ends. Two-tailed uses
// D = sup |Fn - F|, right-tailed D+ = sup (Fn - F) (the data's distribution
// lies above F), left-tailed D- = sup (F - Fn). Below 100 values without
// ties the significance is exact (Marsaglia, Tsang and Wang 2003 for D,
// Birnbaum and Tingey 1951 for D+ and D-), else the asymptotic Kolmogorov
// law resp. exp(-2nD²). Raises "Kolmogorov: Data.Complex" and, behind
// "Kolmogorov : ", "Kolmogorov: CDFx.Length <> CDFy.Length".
void Kolmogorov(const TVec& Data, THypothesisResult& Result, double& Signif, const TVec* CDFx,
                const TVec* CDFy, THypothesisType HypType, double Alpha);

}  // namespace orb
