// One-way and two-way analysis of variance against R's aov tables and
// against tables derived by hand in exact rational arithmetic (Python's
// fractions). Significance probabilities where the F law has an even
// denominator df come from the finite series of the incomplete beta function
// with integer second argument, evaluated with Python's decimal module at 40
// digits: P(F(d1, d2) > f) = 1 - z^a sum_{j<n} (a)_j/j! (1 - z)^j with
// a = d1/2, n = d2/2, z = d1·f/(d1·f + d2).
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "statistics/Regress.h"
#include "support/ErrorMessage.h"
#include "support/NumericChecks.h"

namespace orb {
namespace {

using orb::testing::ErrorMessage;

// R's PlantGrowth: weight of plants under a control and two treatments.
const std::vector<std::vector<double>> kPlantGrowth = {
    {4.17, 5.58, 5.18, 6.11, 4.50, 4.61, 5.17, 4.53, 5.33, 5.14},
    {4.81, 4.17, 4.41, 3.59, 5.87, 3.83, 6.03, 4.89, 4.32, 4.69},
    {6.31, 5.12, 5.54, 5.50, 5.37, 5.29, 4.92, 6.15, 5.80, 5.26}};

// R: summary(aov(weight ~ group, PlantGrowth)) gives group 2 df, Sum Sq 3.766,
// Mean Sq 1.8832, F 4.846, Pr(>F) 0.0159; Residuals 27 df, 10.492, 0.3886.
// Exact: SSB = 3.76634, SSW = 10.49209, SST = 14.25843 (fractions); P and
// qf(0.95, 2, 27) = 3.354130828529198 from the closed forms of F(2, d2).
void ExpectPlantGrowth(const TAnova1Table& t, double p) {
  EXPECT_REL(t.SSBetween, 3.76634, 1e-13);
  EXPECT_REL(t.SSWithin, 10.49209, 1e-13);
  EXPECT_REL(t.SSTotal, 14.25843, 1e-13);
  EXPECT_EQ(t.DFBetween, 2);
  EXPECT_EQ(t.DFWithin, 27);
  EXPECT_EQ(t.DFTotal, 29);
  EXPECT_REL(t.MSBetween, 1.88317, 1e-13);
  EXPECT_REL(t.MSWithin, 0.3885959259259259, 1e-13);
  EXPECT_REL(t.F, 4.846087862380136, 1e-13);
  EXPECT_REL(p, 0.01590995832562291, 1e-11);
  EXPECT_REL(t.FCrit, 3.354130828529198, 1e-11);
}

void LoadColumns(TQrm& m, const std::vector<std::vector<double>>& cols) {
  const int c = static_cast<int>(cols.size()), r = static_cast<int>(cols[0].size());
  m.Size(r, c, false);
  for (int j = 0; j < c; ++j)
    for (int i = 0; i < r; ++i) m(i, j) = cols[j][i];
}

TEST(ANOVA1, MatrixFormMatchesR) {
  CachedQrm m;
  LoadColumns(*m, kPlantGrowth);
  double p = -1;
  const TAnova1Table t = ANOVA1(*m, p, 0.05);
  ExpectPlantGrowth(t, p);
}

// One cell near the largest double: the sums of squares overflow
// (2.2e615, 6.7e615, 8.9e615 by mpmath at 50 digits), but F = 1 and
// P = 27/64 = 0.421875 are ordinary numbers and are given.
TEST(ANOVA1, AHugeCellOverflowsOnlyTheSums) {
  CachedQrm m;
  LoadColumns(*m, {{1, 2, 3}, {4, 5, 6}, {7, 8, 1e308}});
  double p = -1;
  TAnova1Table t = ANOVA1(*m, p, 0.05);
  EXPECT_EQ(t.SSBetween, INF);
  EXPECT_EQ(t.SSWithin, INF);
  EXPECT_EQ(t.SSTotal, INF);
  EXPECT_EQ(t.MSBetween, INF);
  EXPECT_EQ(t.MSWithin, INF);
  EXPECT_REL(t.F, 1.0, 1e-13);
  EXPECT_REL(p, 0.421875, 1e-13);
  EXPECT_REL(t.FCrit, 5.143252849784718, 1e-11);  // qf(0.95, 2, 6)
  // The same data in the grouped form.
  TVec data, groups;
  data.SetIt(false, {1, 2, 3, 4, 5, 6, 7, 8, 1e308});
  groups.SetIt(false, {0, 0, 0, 1, 1, 1, 2, 2, 2});
  p = -1;
  t = ANOVA1(data, groups, p, 0.05);
  EXPECT_EQ(t.SSWithin, INF);
  EXPECT_REL(t.F, 1.0, 1e-13);
  EXPECT_REL(p, 0.421875, 1e-13);
  // A whole table at 2^600 times the plant growth data: the sums overflow,
  // F and P are those of the plain data.
  std::vector<std::vector<double>> big = kPlantGrowth;
  for (auto& col : big)
    for (double& v : col) v = std::ldexp(v, 600);
  LoadColumns(*m, big);
  p = -1;
  t = ANOVA1(*m, p, 0.05);
  EXPECT_EQ(t.SSTotal, INF);
  EXPECT_REL(t.F, 4.846087862380136, 1e-13);
  EXPECT_REL(p, 0.01590995832562291, 1e-11);
}

TEST(ANOVA1, GroupedFormInAnyOrderAndWithUnusedNumbersMatchesR) {
  // Groups numbered 7, 0 and 3 (1, 2, 4, 5 and 6 unused), observations
  // interleaved, numbers with fractions truncated.
  const double number[] = {7.2, 0.0, 3.9};
  std::vector<double> x, g;
  for (int i = 0; i < 10; ++i)
    for (int k = 2; k >= 0; --k) {
      x.push_back(kPlantGrowth[k][i]);
      g.push_back(number[k]);
    }
  auto [data, groups] = TakeVecs<2>();
  data->SetIt(false, x);
  groups->SetIt(false, g);
  double p = -1;
  const TAnova1Table t = ANOVA1(*data, *groups, p, 0.05);
  ExpectPlantGrowth(t, p);
}

TEST(ANOVA1, GroupedFormEqualsMatrixFormOnThreeGroupsOfTwo) {
  CachedQrm m;
  m->SetIt(2, 3, false, {1, 4, 2, 3, 6, 9});
  auto [data, groups] = TakeVecs<2>();
  data->SetIt(false, {1, 3, 4, 6, 2, 9});
  groups->SetIt(false, {0, 0, 1, 1, 2, 2});
  double pm = -1, pg = -1;
  const TAnova1Table a = ANOVA1(*m, pm, 0.05), b = ANOVA1(*data, *groups, pg, 0.05);
  EXPECT_EQ(b.DFBetween, 2);
  EXPECT_EQ(b.DFWithin, 3);
  for (int k = 0; k < 10; ++k) EXPECT_REL(b.Values()[k], a.Values()[k], 1e-13);
  EXPECT_REL(pg, pm, 1e-13);
}

TEST(ANOVA1, ComplexSumsOfSquaresAreOfTheModuli) {
  // Exact: SSB = 296/9, SSW = 44/3, SST = 428/9 over |z - m|^2 (fractions);
  // P = (6 / (6 + 2F))^3 for F(2, 6).
  CachedQrm m;
  m->SetIt(3, 3, true, {1, 2, 4, 1, -1, 0, 2, -1, 3, 3, 0, 1, 0, 0, 5, 2, 1, -1});
  double p = -1;
  const TAnova1Table t = ANOVA1(*m, p, 0.05);
  EXPECT_REL(t.SSBetween, 32.888888888888886, 1e-13);
  EXPECT_REL(t.SSWithin, 14.666666666666666, 1e-13);
  EXPECT_REL(t.SSTotal, 47.55555555555556, 1e-13);
  EXPECT_REL(t.F, 6.7272727272727275, 1e-13);
  EXPECT_REL(p, 0.02933529680182655, 1e-11);
}

TEST(ANOVA1, ComplexGroupedFormEqualsMatrixForm) {
  // The groups of the complex test above, observations in a shuffled order.
  CachedQrm m;
  m->SetIt(3, 3, true, {1, 2, 4, 1, -1, 0, 2, -1, 3, 3, 0, 1, 0, 0, 5, 2, 1, -1});
  auto [data, groups] = TakeVecs<2>();
  data->SetIt(true, {5, 2, 1, 2, -1, 0, 4, 1, 0, 0, 3, 3, 0, 1, 2, -1, 1, -1});
  groups->SetIt(false, {1, 0, 2, 1, 0, 1, 2, 0, 2});
  double pm = -1, pg = -1;
  const TAnova1Table a = ANOVA1(*m, pm, 0.05), b = ANOVA1(*data, *groups, pg, 0.05);
  for (int k = 0; k < 10; ++k) EXPECT_REL(b.Values()[k], a.Values()[k], 1e-13);
  EXPECT_REL(pg, pm, 1e-13);
}

TEST(ANOVA1, IdenticalColumnsGiveZeroFAndPOne) {
  CachedQrm m;
  m->SetIt(3, 3, false, {0.1, 0.1, 0.1, 0.7, 0.7, 0.7, 1e-3, 1e-3, 1e-3});
  double p = -1;
  const TAnova1Table t = ANOVA1(*m, p, 0.05);
  EXPECT_EQ(t.SSBetween, 0.0);
  EXPECT_EQ(t.F, 0.0);
  EXPECT_EQ(p, 1.0);
  EXPECT_GT(t.SSWithin, 0.0);
}

TEST(ANOVA1, ConstantColumnsThatDifferGiveInfiniteF) {
  // Values that sum inexactly: a within sum of squares formed as total minus
  // between would not come out as 0.
  CachedQrm m;
  m->SetIt(3, 2, false, {0.1, 1e9 + 0.3, 0.1, 1e9 + 0.3, 0.1, 1e9 + 0.3});
  double p = -1;
  const TAnova1Table t = ANOVA1(*m, p, 0.05);
  EXPECT_EQ(t.SSWithin, 0.0);
  EXPECT_EQ(t.F, INF);
  EXPECT_EQ(p, 0.0);
  EXPECT_GT(t.SSBetween, 0.0);
}

TEST(ANOVA1, WithinSumOfSquaresNeverNegative) {
  // Tiny deviations on a huge common value: total minus between cancels to
  // noise of either sign; the direct sum is the exact 2·(0.5·2^-10)^2·3.
  CachedQrm m;
  const double u = std::ldexp(1.0, -10), b = 1e12;
  m->SetIt(2, 3, false, {b, b + 1, b + 2, b + u, b + 1 + u, b + 2 + u});
  double p = -1;
  const TAnova1Table t = ANOVA1(*m, p, 0.05);
  EXPECT_EQ(t.SSWithin, 3 * 2 * (u / 2) * (u / 2));
  EXPECT_EQ(t.SSBetween, 2 * 2.0);  // means b + u/2 + {0, 1, 2}
}

// One group, one observation per group or no observations at all leave the
// effect or the error without degrees of freedom: there is no test, so F and
// P are NaN (not the F = 0, P = 1 of a between effect measured as absent).
TEST(ANOVA1, OneGroupOrNoDataHaveNoTest) {
  struct TCase {
    const char* Name;
    int Rows, Cols;
    double DFBetween, DFWithin;
  };
  for (const TCase& c : {TCase{"one group", 3, 1, 0, 2}, TCase{"one row", 1, 3, 2, 0},
                         TCase{"no rows", 0, 3, 2, -3}, TCase{"nothing", 0, 0, -1, 0}}) {
    SCOPED_TRACE(c.Name);
    CachedQrm m;
    m->Size(c.Rows, c.Cols, false);
    for (int k = 0; k < c.Rows * c.Cols; ++k) m->Values()[k] = 1 + k * k;
    double p = -1;
    const TAnova1Table t = ANOVA1(*m, p, 0.05);
    EXPECT_EQ(t.DFBetween, c.DFBetween);
    EXPECT_EQ(t.DFWithin, c.DFWithin);
    EXPECT_TRUE(std::isnan(t.F)) << t.F;
    EXPECT_TRUE(std::isnan(p)) << p;
  }
  auto [data, groups] = TakeVecs<2>();
  double p = -1;
  TAnova1Table t = ANOVA1(*data, *groups, p, 0.05);
  EXPECT_EQ(t.SSTotal, 0.0);
  EXPECT_EQ(t.DFWithin, 0);
  EXPECT_TRUE(std::isnan(t.F) && std::isnan(p));
  data->SetIt(false, {1, 2, 4});
  groups->SetIt(false, {0, 0, 0});
  t = ANOVA1(*data, *groups, p, 0.05);
  EXPECT_EQ(t.DFBetween, 0);
  EXPECT_TRUE(std::isnan(t.F) && std::isnan(p));
}

// Two-way layouts of one row level or without observations: the same rule
// per effect.
TEST(ANOVA2, EffectsWithoutDegreesOfFreedomHaveNoTest) {
  CachedQrm data;
  double pr = -1, pc = -1, pi = -1;
  data->SetIt(2, 3, false, {1, 2, 4, 2, 3, 7});  // one row level of two replicates
  TAnova2Table t = ANOVA2(*data, pr, pc, pi, 2, 0.05);
  EXPECT_EQ(t.DFRows, 0);
  EXPECT_TRUE(std::isnan(t.FRows) && std::isnan(pr));
  EXPECT_TRUE(std::isnan(t.FInteraction) && std::isnan(pi));
  EXPECT_FALSE(std::isnan(pc));  // the columns still have their test
  data->Size(0, 0, false);
  pr = pc = -1;
  t = ANOVA2(*data, pr, pc, pi, 1, 0.05);
  EXPECT_TRUE(std::isnan(pr) && std::isnan(pc));
}

TEST(ANOVA1, NaNDataGiveNaN) {
  CachedQrm m;
  m->SetIt(2, 2, false, {1, 2, NaN, 4});
  double p = -1;
  const TAnova1Table t = ANOVA1(*m, p, 0.05);
  EXPECT_TRUE(std::isnan(t.SSWithin));
  EXPECT_TRUE(std::isnan(t.F));
  EXPECT_TRUE(std::isnan(p));
}

TEST(ANOVA1, GroupedFormChecks) {
  auto [data, groups] = TakeVecs<2>();
  double p = 0;
  data->SetIt(false, {1, 2, 3});
  groups->SetIt(false, {0, 1});
  EXPECT_EQ(ErrorMessage([&] { ANOVA1(*data, *groups, p, 0.05); }),
            "ANOVA1: XData.Complex <> YData.Complex");
  groups->SetIt(true, {0, 0, 1, 0, 1, 0});
  EXPECT_EQ(ErrorMessage([&] { ANOVA1(*data, *groups, p, 0.05); }),
            "ANOVA1: GroupIndex.Complex = true");
  for (const double bad : {-1.0, -0.5, NaN, INF, 2147483648.0, 1e300}) {
    groups->SetIt(false, {0, bad, 1});
    EXPECT_EQ(ErrorMessage([&] { ANOVA1(*data, *groups, p, 0.05); }),
              "ANOVA1 : GroupIndex[1] is not a group number")
        << bad;
  }
}

// R: summary(aov(breaks ~ tension * wool, warpbreaks)): tension 2 df, Sum Sq
// 2034.3, F 8.498, Pr 0.000693; wool 1, 450.7, F 3.765, Pr 0.058213;
// tension:wool 2, 1002.8, F 4.189, Pr 0.021044; Residuals 48, 5745.1, 119.7.
// Exact sums of squares from fractions; the P of wool (F(1, 48)) from the
// even-df series of Student's t (Abramowitz and Stegun 26.7.3), the others
// from the closed form of F(2, d2); qf(0.95, 2, 48) = 3.190727335928500.
TEST(ANOVA2, WithReplicationsMatchesR) {
  const double L[2][9] = {{26, 30, 54, 25, 70, 52, 51, 26, 67},
                          {27, 14, 29, 19, 29, 31, 41, 20, 44}};
  const double M[2][9] = {{18, 21, 29, 17, 12, 18, 35, 30, 36},
                          {42, 26, 19, 16, 39, 28, 21, 39, 29}};
  const double H[2][9] = {{36, 21, 24, 18, 10, 43, 28, 15, 26},
                          {20, 21, 24, 17, 13, 15, 15, 16, 28}};
  // Rows: tension L, M, H with 9 replicates each; columns: wool A, B.
  CachedQrm data;
  data->Size(27, 2, false);
  const double(*levels[3])[9] = {L, M, H};
  for (int i = 0; i < 3; ++i)
    for (int t = 0; t < 9; ++t)
      for (int j = 0; j < 2; ++j) (*data)(i * 9 + t, j) = levels[i][j][t];
  double pr = -1, pc = -1, pi = -1;
  const TAnova2Table t = ANOVA2(*data, pr, pc, pi, 9, 0.05);
  EXPECT_REL(t.SSRows, 2034.2592592592594, 1e-13);
  EXPECT_REL(t.SSCols, 450.6666666666667, 1e-13);
  EXPECT_REL(t.SSInteraction, 1002.7777777777778, 1e-13);
  EXPECT_REL(t.SSError, 5745.111111111111, 1e-13);
  EXPECT_REL(t.SSTotal, 9232.814814814816, 1e-13);
  EXPECT_EQ(t.DFRows, 2);
  EXPECT_EQ(t.DFCols, 1);
  EXPECT_EQ(t.DFInteraction, 2);
  EXPECT_EQ(t.DFError, 48);
  EXPECT_EQ(t.DFTotal, 53);
  EXPECT_REL(t.MSRows, 1017.1296296296297, 1e-13);
  EXPECT_REL(t.MSCols, 450.6666666666667, 1e-13);
  EXPECT_REL(t.MSInteraction, 501.3888888888889, 1e-13);
  EXPECT_REL(t.MSError, 119.68981481481481, 1e-13);
  EXPECT_REL(t.FRows, 8.498046648358024, 1e-13);
  EXPECT_REL(t.FCols, 3.7652883611186323, 1e-13);
  EXPECT_REL(t.FInteraction, 4.189068966851043, 1e-13);
  EXPECT_REL(pr, 0.0006926209367134413, 1e-10);
  EXPECT_REL(pc, 0.05821297595955983, 1e-10);
  EXPECT_REL(pi, 0.02104419072786304, 1e-10);
  EXPECT_REL(t.FCritRows, 3.190727335928500, 1e-10);
  EXPECT_REL(t.FCritInteraction, 3.190727335928500, 1e-10);
}

TEST(ANOVA2, WithoutReplicationsTheInteractionIsTheError) {
  // Exact (fractions): SS rows 19.5, cols 571/12, error 43/6, total 74.25.
  CachedQrm data;
  data->SetIt(3, 4, false, {7, 9, 8, 12, 5, 6, 6, 10, 4, 8, 3, 9});
  double pr = -1, pc = -1, pi = -7;
  const TAnova2Table t = ANOVA2(*data, pr, pc, pi, 1, 0.05);
  EXPECT_REL(t.SSRows, 19.5, 1e-13);
  EXPECT_REL(t.SSCols, 47.583333333333336, 1e-13);
  EXPECT_REL(t.SSError, 7.166666666666667, 1e-13);
  EXPECT_REL(t.SSTotal, 74.25, 1e-13);
  EXPECT_EQ(t.DFRows, 2);
  EXPECT_EQ(t.DFCols, 3);
  EXPECT_EQ(t.DFError, 6);
  EXPECT_EQ(t.DFTotal, 11);
  EXPECT_REL(t.FRows, 8.162790697674419, 1e-13);
  EXPECT_REL(t.FCols, 13.279069767441861, 1e-13);
  EXPECT_REL(pr, 0.019410888671875, 1e-10);
  EXPECT_REL(pc, 0.004658717708026669, 1e-10);
  for (double v :
       {t.SSInteraction, t.DFInteraction, t.MSInteraction, t.FInteraction, t.FCritInteraction})
    EXPECT_TRUE(std::isnan(v));
  EXPECT_EQ(pi, -7);  // not written
}

TEST(ANOVA2, TwoReplicationsOnSixRows) {
  // Exact (fractions): SS rows 38/3, cols 361/12, interaction 56/3, error
  // 23/2; F(2, 6) and F(1, 6) upper tails from the even-df series.
  CachedQrm data;
  data->SetIt(6, 2, false, {3, 5, 4, 7, 6, 6, 8, 9, 2, 8, 3, 10});
  double pr = -1, pc = -1, pi = -1;
  const TAnova2Table t = ANOVA2(*data, pr, pc, pi, 2, 0.05);
  EXPECT_EQ(t.DFRows, 2);
  EXPECT_EQ(t.DFCols, 1);
  EXPECT_EQ(t.DFInteraction, 2);
  EXPECT_EQ(t.DFError, 6);
  EXPECT_REL(t.SSRows, 12.666666666666666, 1e-13);
  EXPECT_REL(t.SSCols, 30.083333333333332, 1e-13);
  EXPECT_REL(t.SSInteraction, 18.666666666666668, 1e-13);
  EXPECT_REL(t.SSError, 11.5, 1e-13);
  EXPECT_REL(t.SSTotal, 72.91666666666667, 1e-13);
  EXPECT_REL(t.FInteraction, 4.869565217391305, 1e-13);
  EXPECT_REL(pr, 0.1077564475788265, 1e-10);
  EXPECT_REL(pc, 0.007436635260254268, 1e-10);
  EXPECT_REL(pi, 0.05540022742983210, 1e-10);
}

TEST(ANOVA2, IdenticalReplicatesGiveInfiniteF) {
  // Cell values that sum inexactly (0.1, 0.2, 0.4, 0.7), each repeated: the
  // error sum of squares is exactly 0 and every effect is infinite.
  CachedQrm data;
  data->SetIt(4, 2, false, {0.1, 0.2, 0.1, 0.2, 0.4, 0.7, 0.4, 0.7});
  double pr = -1, pc = -1, pi = -1;
  const TAnova2Table t = ANOVA2(*data, pr, pc, pi, 2, 0.05);
  EXPECT_EQ(t.SSError, 0.0);
  EXPECT_EQ(t.FRows, INF);
  EXPECT_EQ(t.FCols, INF);
  EXPECT_EQ(t.FInteraction, INF);
  EXPECT_EQ(pr, 0.0);
  EXPECT_EQ(pc, 0.0);
  EXPECT_EQ(pi, 0.0);
}

TEST(ANOVA2, ZeroEffectWithoutErrorGivesZeroF) {
  // Row levels with equal means: no row effect, F = 0 and P = 1, while the
  // interaction is infinite.
  CachedQrm data;
  data->SetIt(4, 2, false, {1, 5, 1, 5, 5, 1, 5, 1});
  double pr = -1, pc = -1, pi = -1;
  const TAnova2Table t = ANOVA2(*data, pr, pc, pi, 2, 0.05);
  EXPECT_EQ(t.SSError, 0.0);
  EXPECT_EQ(t.SSRows, 0.0);
  EXPECT_EQ(t.FRows, 0.0);
  EXPECT_EQ(pr, 1.0);
  EXPECT_EQ(t.FInteraction, INF);
  EXPECT_EQ(pi, 0.0);
}

TEST(ANOVA2, Checks) {
  CachedQrm data;
  double pr, pc, pi;
  data->Size(7, 2, true);
  EXPECT_EQ(ErrorMessage([&] { ANOVA2(*data, pr, pc, pi, 0, 0.05); }), "ANOVA2: Replications <= 0");
  EXPECT_EQ(ErrorMessage([&] { ANOVA2(*data, pr, pc, pi, 2, 0.05); }),
            "ANOVA2: (Data.Rows mod Replications) <> 0");
  EXPECT_EQ(ErrorMessage([&] { ANOVA2(*data, pr, pc, pi, 7, 0.05); }),
            "ANOVA2: Data.Complex = true");
}

TEST(ANOVA2, NaNDataNeverHang) {
  CachedQrm data;
  data->SetIt(2, 2, false, {1, NaN, 3, 4});
  double pr = -1, pc = -1, pi = -1;
  const TAnova2Table t = ANOVA2(*data, pr, pc, pi, 1, 0.05);
  EXPECT_TRUE(std::isnan(t.SSError));
  EXPECT_TRUE(std::isnan(pr));
}

}  // namespace
}  // namespace orb
