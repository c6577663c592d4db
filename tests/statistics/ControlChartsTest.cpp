// Control limits and process capability against independent references:
// the SPC factor tables (c4, A3, B3, B4 as tabled in Montgomery, Introduction
// to Statistical Quality Control, Appendix VI), the EWMA limits of the
// NIST/SEMATECH e-Handbook of Statistical Methods (6.3.2.4) and its Cp
// interval (6.1.6), and values computed with mpmath at 50 digits from the
// data as doubles (the scripts' formulas are quoted at each test).
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "numeric/Probabilities.h"
#include "statistics/ControlCharts.h"
#include "statistics/Descriptive.h"
#include "support/ErrorMessage.h"
#include "support/NumericChecks.h"

namespace orb {
namespace {

using orb::testing::ErrorMessage;

constexpr double kInf = std::numeric_limits<double>::infinity();

// Eight subgroups of five piston-ring diameters (mm).
const std::vector<double> kRings = {74.030, 74.002, 74.019, 73.992, 74.008, 73.995, 73.992, 74.001,
                                    74.011, 74.004, 73.988, 74.024, 74.021, 74.005, 74.002, 74.002,
                                    73.996, 73.993, 74.015, 74.009, 73.992, 74.007, 74.015, 73.989,
                                    74.014, 74.009, 73.994, 73.997, 73.985, 73.993, 73.995, 74.006,
                                    73.994, 74.000, 74.005, 73.985, 74.003, 73.993, 74.015, 73.988};

using testing::Doubles;

// A Rows x Cols matrix of made-up values with some spread in every row.
void Spread(TQrm& m, int rows, int cols) {
  m.Size(rows, cols, false);
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < cols; ++c) m.Values()[r * cols + c] = (r * 31 + c * 17) % 11 + 0.25 * r;
}

// Confidence whose two-sided z is exactly 3: erf(3/sqrt(2)) (mpmath).
constexpr double kThreeSigma = 0.99730020393673981095;

// ============================================================ c4 and tables

TEST(ControlCharts, C4AgainstTheTableAndMpmath) {
  // mpmath: sqrt(2/(n-1)) gamma(n/2)/gamma((n-1)/2).
  const struct {
    int n;
    double table, exact;
  } cases[] = {{2, 0.7979, 0.79788456080286535588},  {3, 0.8862, 0.88622692545275801365},
               {5, 0.9400, 0.93998560298662518841},  {10, 0.9727, 0.97265927412158824336},
               {25, 0.9896, 0.98964037558570308389}, {40, 0, 0.9936109428318858123},
               {41, 0, 0.99377013712462888026},      {42, 0, 0.99392159187584670945},
               {100, 0, 0.99747797607126351078},     {343, 0, 0.99926927399993974607},
               {344, 0, 0.99927140361411042077},     {1000, 0, 0.99974978110151320321},
               {1000000, 0, 0.99999974999978124985}};
  for (const auto& c : cases) {
    if (c.table > 0) {
      EXPECT_NEAR(C4(c.n), c.table, 5e-5) << c.n;
    }
    EXPECT_REL(C4(c.n), c.exact, 1e-15) << "c4";
  }
  EXPECT_TRUE(std::isnan(C4(1)));
  EXPECT_TRUE(std::isnan(C4(0)));
  EXPECT_TRUE(std::isnan(C4(-3)));
}

TEST(ControlCharts, FactorsA3B3B4FromTheLimits) {
  // With z2 = 3: UCL - CL = A3 s (X chart), UCL = B4 s and LCL = B3 s (S chart).
  const struct {
    int n;
    double A3, B3, B4;
  } table[] = {{2, 2.659, 0, 3.267},
               {5, 1.427, 0, 2.089},
               {10, 0.975, 0.284, 1.716},
               {25, 0.606, 0.565, 1.435}};
  for (const auto& t : table) {
    TQrm data;
    Spread(data, 6, t.n);
    CachedVec draw;
    double cl, ucl, lcl, s, sUcl, sLcl;
    SChart(data, *draw, s, sUcl, sLcl, kThreeSigma);
    XChart(data, *draw, cl, ucl, lcl, kThreeSigma);
    EXPECT_NEAR((ucl - cl) / s, t.A3, 5e-4) << t.n;
    EXPECT_NEAR((cl - lcl) / s, t.A3, 5e-4) << t.n;
    EXPECT_NEAR(sUcl / s, t.B4, 5e-4) << t.n;
    EXPECT_NEAR(sLcl / s, t.B3, 5e-4) << t.n;  // 0 where the formula falls below zero
  }
}

// ========================================================== variables charts

class RingCharts : public ::testing::Test {
 protected:
  void SetUp() override { data.SetIt(8, 5, false, kRings); }
  TQrm data;
  CachedVec draw;
  double cl = -1, ucl = -1, lcl = -1;
};

TEST_F(RingCharts, XChart) {
  // mpmath: row means, CL = their mean; z2 = 2.9999769927033891 (0.9973);
  // h = z2 s / (sqrt(5) c4(5)) = 0.01513089931174798.
  XChart(data, *draw, cl, ucl, lcl, 0.9973);
  const std::vector<double> means = {74.0102, 74.0006, 74.008, 74.003,
                                     74.0034, 73.9956, 74.0,   73.9968};
  const std::vector<double> got = Doubles(*draw);
  ASSERT_EQ(got.size(), means.size());
  for (std::size_t i = 0; i < got.size(); ++i) EXPECT_REL(got[i], means[i], 1e-15) << "mean";
  EXPECT_REL(cl, 74.0022, 1e-15) << "CL";
  EXPECT_REL(ucl - cl, 0.01513089931174798, 1e-11) << "UCL";
  EXPECT_REL(cl - lcl, 0.01513089931174798, 1e-11) << "LCL";
  // The edge case of the routine's description: z2 and c4(5) are 2.99998 and
  // 0.93999 to five decimals.
  EXPECT_NEAR(NormalCDFInv(0.5 + 0.9973 / 2), 2.99998, 5e-6);
  EXPECT_NEAR(C4(5), 0.93999, 5e-6);
}

TEST_F(RingCharts, SChartClampsItsLowerLimitAtZero) {
  // mpmath: CL = mean of the row deviations = 0.010601151018593912, h = z2 s
  // sqrt(1 - c4^2)/c4 = 0.011544542327361017; CL - h is negative.
  SChart(data, *draw, cl, ucl, lcl, 0.9973);
  ASSERT_EQ(draw->Length(), 8);
  EXPECT_REL((*draw)[0], 0.014771594362153967, 1e-13) << "s of row 0";
  EXPECT_REL(cl, 0.010601151018593912, 1e-13) << "CL";
  EXPECT_REL(ucl - cl, 0.011544542327361017, 1e-11) << "UCL";
  EXPECT_EQ(lcl, 0.0);
}

TEST_F(RingCharts, RChartKeepsANegativeLowerLimit) {
  // mpmath: CL = mean range = 0.025874999999999204, h = z2 R/2 sqrt(5 ln 2 /
  // (ln 5 * 4)) = 0.028477306538082451: no clamping at 0.
  RChart(data, *draw, cl, ucl, lcl, 0.9973);
  ASSERT_EQ(draw->Length(), 8);
  EXPECT_REL((*draw)[0], 74.030 - 73.992, 1e-15) << "range of row 0";
  EXPECT_REL(cl, 0.025874999999999204, 1e-13) << "CL";
  EXPECT_REL(ucl - cl, 0.028477306538082451, 1e-11) << "UCL";
  EXPECT_REL(cl - lcl, 0.028477306538082451, 1e-11) << "LCL";
  EXPECT_LT(lcl, 0);
}

TEST(ControlCharts, SubgroupsOfOneGiveNaNVariablesLimits) {
  TQrm data;
  data.SetIt(3, 1, false, {1, 2, 4});
  CachedVec draw;
  double cl, ucl, lcl;
  XChart(data, *draw, cl, ucl, lcl, 0.99);
  EXPECT_EQ(Doubles(*draw), (std::vector<double>{1, 2, 4}));
  EXPECT_DOUBLE_EQ(cl, 7.0 / 3);
  EXPECT_TRUE(std::isnan(ucl));
  EXPECT_TRUE(std::isnan(lcl));
  SChart(data, *draw, cl, ucl, lcl, 0.99);
  EXPECT_TRUE(std::isnan(ucl));
  EXPECT_EQ(lcl, 0.0);  // not >= 0, so 0
}

TEST(ControlCharts, LargeSubgroupsKeepDistinctFiniteLimits) {
  // c4 as a quotient of gammas overflowed from n = 344 on; mpmath c4(400) =
  // 0.99937363049123955.
  TQrm data;
  Spread(data, 4, 400);
  CachedVec draw, s;
  double cl, ucl, lcl;
  XChart(data, *draw, cl, ucl, lcl, kThreeSigma);
  StdRows(data, *s);
  EXPECT_REL(ucl - cl, 3 * s->Mean() / (20 * 0.99937363049123955), 1e-13) << "h";
  EXPECT_GT(ucl, cl);
  EXPECT_LT(lcl, cl);
  SChart(data, *draw, cl, ucl, lcl, kThreeSigma);
  EXPECT_TRUE(std::isfinite(ucl));
  EXPECT_GT(ucl, cl);
  EXPECT_GT(lcl, 0);
  EXPECT_LT(lcl, cl);
}

// ========================================================== attribute charts

TEST(ControlCharts, AttributeChartsUseTheOneSidedZ) {
  // Counts (2, 4, 6) of samples of 100, Confidence 0.99: z1 =
  // 2.3263478740408408; mpmath: h = z1 sqrt(.04 .96/100), z1 sqrt(100 .04
  // .96), z1 sqrt(.04/100), z1 sqrt(4). No limit is clamped at 0.
  CachedVec counts, draw;
  counts->SetIt(false, {2, 4, 6});
  const struct {
    char kind;
    std::vector<double> draw;
    double cl, h;
  } cases[] = {{'P', {0.02, 0.04, 0.06}, 0.04, 0.045586922044867938},
               {'N', {2, 4, 6}, 4, 4.5586922044867938},
               {'U', {0.02, 0.04, 0.06}, 0.04, 0.046526957480816815},
               {'C', {2, 4, 6}, 4, 4.6526957480816815}};
  for (const auto& c : cases) {
    double cl = -1, ucl = -1, lcl = -1;
    if (c.kind == 'P') PChart(*counts, 100, *draw, cl, ucl, lcl, 0.99);
    if (c.kind == 'N') NPChart(*counts, 100, *draw, cl, ucl, lcl, 0.99);
    if (c.kind == 'U') UChart(*counts, 100, *draw, cl, ucl, lcl, 0.99);
    if (c.kind == 'C') CChart(*counts, *draw, cl, ucl, lcl, 0.99);
    EXPECT_EQ(Doubles(*draw), c.draw) << c.kind;
    EXPECT_DOUBLE_EQ(cl, c.cl) << c.kind;
    EXPECT_NEAR(ucl - cl, c.h, 1e-14 * c.h) << c.kind;
    EXPECT_NEAR(cl - lcl, c.h, 1e-14 * c.h) << c.kind;
    EXPECT_LT(lcl, 0) << c.kind;
  }
}

TEST(ControlCharts, ComplexCountsRaiseAndBadConfidenceGivesNaN) {
  CachedVec counts, draw;
  double cl, ucl, lcl;
  counts->SetIt(false, {2, 4, 6});
  for (double confidence : {1.5, -0.1, NaN}) {
    PChart(*counts, 100, *draw, cl, ucl, lcl, confidence);
    EXPECT_DOUBLE_EQ(cl, 0.04);
    EXPECT_TRUE(std::isnan(ucl)) << confidence;
    EXPECT_TRUE(std::isnan(lcl)) << confidence;
  }
  counts->SetIt(true, {2, 0, 4, 0});
  EXPECT_EQ(ErrorMessage([&] { PChart(*counts, 100, *draw, cl, ucl, lcl, 0.99); }),
            "Complex = True");
  EXPECT_EQ(ErrorMessage([&] { CChart(*counts, *draw, cl, ucl, lcl, 0.99); }), "Complex = True");
}

// ====================================================================== EWMA

TEST_F(RingCharts, EwmaAsymptoticLimits) {
  // mpmath, lambda 0.3, Confidence 0.9987: z_i = 0.3 x_i + 0.7 z_(i-1) from
  // z_(-1) = CL; sigma = s z1 / c4(5), h = sqrt(0.3/(1.7 * 5)) sigma =
  // 0.0063805656684302219 (NIST/SEMATECH 6.3.2.4 with k sigma / sqrt(n) as
  // the deviation of a subgroup mean).
  EWMAChart(data, *draw, cl, ucl, lcl, 0.3, 0.9987);
  const std::vector<double> z = {74.0046,    74.003400000000001, 74.00478,     74.004245999999999,
                                 74.0039922, 74.00147454,        74.001032178, 73.9997625246};
  const std::vector<double> got = Doubles(*draw);
  ASSERT_EQ(got.size(), z.size());
  for (std::size_t i = 0; i < z.size(); ++i) EXPECT_REL(got[i], z[i], 1e-15) << "z";
  EXPECT_REL(cl, 74.0022, 1e-15) << "CL";
  EXPECT_REL(ucl - cl, 0.0063805656684302219, 1e-11) << "UCL";
  EXPECT_REL(cl - lcl, 0.0063805656684302219, 1e-11) << "LCL";
}

TEST_F(RingCharts, EwmaExactLimitsWidenTowardsTheAsymptote) {
  // NIST/SEMATECH 6.3.2.4: h_t = k s_xbar sqrt(lambda/(2 - lambda) (1 - (1 -
  // lambda)^(2t))), t = 1 .. 8 (mpmath).
  const std::vector<double> h = {
      0.0045566353054712098, 0.0055620822276850054, 0.0059934912258012115, 0.0061939223819165832,
      0.0062898025246376562, 0.006336254181182005,  0.0063588916220403114, 0.0063699546003786709};
  CachedVec up, low;
  EWMAChart(data, *draw, cl, *up, *low, 0.3, 0.9987);
  EXPECT_REL(cl, 74.0022, 1e-15) << "CL";
  ASSERT_EQ(up->Length(), 8);
  ASSERT_EQ(low->Length(), 8);
  EXPECT_FALSE(up->Complex());
  for (int i = 0; i < 8; ++i) {
    EXPECT_REL((*up)[i] - cl, h[i], 1e-10) << "UCL";
    EXPECT_REL(cl - (*low)[i], h[i], 1e-10) << "LCL";
    if (i > 0) {
      EXPECT_GT((*up)[i], (*up)[i - 1]);
    }
  }
  double asymUcl, asymLcl, asymCl;
  CachedVec again;
  EWMAChart(data, *again, asymCl, asymUcl, asymLcl, 0.3, 0.9987);
  EXPECT_EQ(Doubles(*again), Doubles(*draw));
  EXPECT_LT((*up)[7], asymUcl);
  EXPECT_NEAR((*up)[7], asymUcl, 2e-3 * (asymUcl - cl));
}

TEST(ControlCharts, EwmaOfOneColumnHasInfiniteLimitsButItsPoints) {
  TQrm data;
  data.SetIt(3, 1, false, {1, 2, 4});
  CachedVec draw, up, low;
  double cl, ucl, lcl;
  EWMAChart(data, *draw, cl, ucl, lcl, 0.5, 0.99);
  EXPECT_EQ(ucl, kInf);
  EXPECT_EQ(lcl, -kInf);
  EXPECT_DOUBLE_EQ(cl, 7.0 / 3);
  // z = 0.5 x + 0.5 z_prev from 7/3.
  const double z0 = 0.5 + 7.0 / 6, z1 = 1 + z0 / 2, z2 = 2 + z1 / 2;
  const std::vector<double> z = Doubles(*draw);
  ASSERT_EQ(z.size(), 3u);
  EXPECT_DOUBLE_EQ(z[0], z0);
  EXPECT_DOUBLE_EQ(z[1], z1);
  EXPECT_DOUBLE_EQ(z[2], z2);
  EWMAChart(data, *draw, cl, *up, *low, 0.5, 0.99);
  EXPECT_EQ(Doubles(*up), (std::vector<double>{kInf, kInf, kInf}));
  EXPECT_EQ(Doubles(*low), (std::vector<double>{-kInf, -kInf, -kInf}));
}

TEST(ControlCharts, EwmaErrors) {
  TQrm data;
  data.SetIt(1, 2, true, {1, 2, 3, 4});
  CachedVec draw, up, low;
  double cl, ucl, lcl;
  EXPECT_EQ(ErrorMessage([&] { EWMAChart(data, *draw, cl, ucl, lcl, 0.3, 0.99); }),
            "EWMAChart: (Data.Complex)");
  EXPECT_EQ(ErrorMessage([&] { EWMAChart(data, *draw, cl, *up, *low, 0.3, 0.99); }),
            "EWMAChart: (Data.Complex)");
  // No subgroups: nothing to draw, and nothing fails.
  TQrm empty;
  empty.Size(0, 4, false);
  EWMAChart(empty, *draw, cl, *up, *low, 0.3, 0.99);
  EXPECT_EQ(draw->Length(), 0);
  EXPECT_EQ(up->Length(), 0);
}

// ================================================== inputs outside the domain

// Every chart kind on one data set, so that a table of bad inputs can run
// them all: the variables and EWMA kinds on Data, the attribute kinds on
// Counts of samples of SampleSize.
struct ChartLimits {
  double cl = -1, ucl = -1, lcl = -1;
  std::vector<double> draw;
};

ChartLimits RunChart(char kind, const TQrm& data, const TVec& counts, int sampleSize,
                     double confidence, double lambda = 0.3) {
  ChartLimits r;
  CachedVec draw, up, low;
  switch (kind) {
    case 'X':
      XChart(data, *draw, r.cl, r.ucl, r.lcl, confidence);
      break;
    case 'S':
      SChart(data, *draw, r.cl, r.ucl, r.lcl, confidence);
      break;
    case 'R':
      RChart(data, *draw, r.cl, r.ucl, r.lcl, confidence);
      break;
    case 'P':
      PChart(counts, sampleSize, *draw, r.cl, r.ucl, r.lcl, confidence);
      break;
    case 'N':
      NPChart(counts, sampleSize, *draw, r.cl, r.ucl, r.lcl, confidence);
      break;
    case 'U':
      UChart(counts, sampleSize, *draw, r.cl, r.ucl, r.lcl, confidence);
      break;
    case 'C':
      CChart(counts, *draw, r.cl, r.ucl, r.lcl, confidence);
      break;
    case 'E':
      EWMAChart(data, *draw, r.cl, r.ucl, r.lcl, lambda, confidence);
      break;
    case 'e': {
      // The exact form: every limit of the vectors must agree, report the first.
      EWMAChart(data, *draw, r.cl, *up, *low, lambda, confidence);
      EXPECT_EQ(up->Length(), data.Rows());
      r.ucl = up->Length() > 0 ? (*up)[0] : NaN;
      r.lcl = low->Length() > 0 ? (*low)[0] : NaN;
      for (int i = 0; i < up->Length(); ++i) {
        EXPECT_EQ(std::isnan((*up)[i]), std::isnan(r.ucl)) << i;
        EXPECT_EQ(std::isnan((*low)[i]), std::isnan(r.lcl)) << i;
      }
      break;
    }
  }
  r.draw = Doubles(*draw);
  return r;
}

constexpr const char* kAllKinds = "XSRPNUCEe";

TEST(ControlCharts, NoDataHasNoCentreLineAndNoLimits) {
  // The mean of nothing is not 0: a chart at CL = UCL = LCL = 0 would pass
  // for a process.
  TQrm noRows, noCols;
  noRows.Size(0, 5, false);
  noCols.Size(4, 0, false);
  CachedVec noCounts;
  for (const TQrm* data : {&noRows, &noCols}) {
    for (const char* k = kAllKinds; *k; ++k) {
      const ChartLimits r = RunChart(*k, *data, *noCounts, 100, 0.99);
      EXPECT_TRUE(std::isnan(r.cl)) << *k << " " << data->Rows();
      EXPECT_TRUE(std::isnan(r.ucl)) << *k << " " << data->Rows();
      EXPECT_TRUE(std::isnan(r.lcl)) << *k << " " << data->Rows();
    }
  }
}

TEST_F(RingCharts, AConfidenceOutsideTheOpenUnitIntervalGivesNaNLimits) {
  // 0 gave z2 = 0 (UCL = LCL = CL), -0.5 a negative z2 (swapped limits), 1
  // infinite limits and the one-sided z1 of 0 swapped infinite ones. The
  // centre line does not depend on the confidence and stays.
  CachedVec counts;
  counts->SetIt(false, {2, 4, 6});
  for (double confidence : {0.0, -0.5, 1.0, 1.5, NaN}) {
    for (const char* k = kAllKinds; *k; ++k) {
      const ChartLimits r = RunChart(*k, data, *counts, 100, confidence);
      EXPECT_TRUE(std::isfinite(r.cl)) << *k << " " << confidence;
      EXPECT_TRUE(std::isnan(r.ucl)) << *k << " " << confidence;
      EXPECT_TRUE(std::isnan(r.lcl)) << *k << " " << confidence;  // S: not clamped to 0
    }
  }
}

TEST(ControlCharts, CountsAndSampleSizesOutsideTheirDomainGiveNaN) {
  // Counts are >= 0, defectives at most the sample size; a sample holds at
  // least one unit. DrawVec keeps the quotients as specified.
  const struct {
    const char* kinds;
    std::vector<double> counts;
    int sampleSize;
  } cases[] = {{"PNUC", {2, -4, 6}, 100},
               {"PNUC", {2, 4, NaN}, 100},
               {"PNU", {2, 4, 6}, 0},
               {"PNU", {-2, -4, -6}, -100},
               {"PN", {2, 140, 6}, 100}};
  TQrm unused;
  for (const auto& c : cases) {
    CachedVec counts;
    counts->SetIt(false, c.counts);
    for (const char* k = c.kinds; *k; ++k) {
      const ChartLimits r = RunChart(*k, unused, *counts, c.sampleSize, 0.99);
      EXPECT_TRUE(std::isnan(r.cl)) << *k << " " << c.sampleSize;
      EXPECT_TRUE(std::isnan(r.ucl)) << *k << " " << c.sampleSize;
      EXPECT_TRUE(std::isnan(r.lcl)) << *k << " " << c.sampleSize;
      EXPECT_EQ(r.draw.size(), c.counts.size()) << *k;
    }
  }
  // Defects may outnumber the units of a sample; a sample may be all
  // defectives.
  CachedVec counts;
  counts->SetIt(false, {2, 140, 0});
  for (const char* k = "UC"; *k; ++k) {
    const ChartLimits r = RunChart(*k, unused, *counts, 100, 0.99);
    EXPECT_TRUE(std::isfinite(r.cl) && std::isfinite(r.ucl) && std::isfinite(r.lcl)) << *k;
  }
  counts->SetIt(false, {2, 100, 0});
  for (const char* k = "PN"; *k; ++k) {
    const ChartLimits r = RunChart(*k, unused, *counts, 100, 0.99);
    EXPECT_TRUE(std::isfinite(r.cl) && std::isfinite(r.ucl) && std::isfinite(r.lcl)) << *k;
  }
}

TEST_F(RingCharts, EwmaWeightOutsideZeroToOneGivesNoAverage) {
  for (double lambda : {0.0, -0.3, 1.5, 2.0, NaN}) {
    for (const char* k = "Ee"; *k; ++k) {
      const ChartLimits r = RunChart(*k, data, TVec(), 0, 0.99, lambda);
      EXPECT_REL(r.cl, 74.0022, 1e-15) << "CL";
      ASSERT_EQ(r.draw.size(), 8u);
      for (double z : r.draw) EXPECT_TRUE(std::isnan(z)) << *k << " " << lambda;
      EXPECT_TRUE(std::isnan(r.ucl)) << *k << " " << lambda;
      EXPECT_TRUE(std::isnan(r.lcl)) << *k << " " << lambda;
    }
  }
  // Lambda 1 is the Shewhart chart of the row means.
  const ChartLimits r = RunChart('E', data, TVec(), 0, 0.99, 1.0);
  EXPECT_REL(r.draw[0], 74.0102, 1e-15);
  EXPECT_TRUE(std::isfinite(r.ucl));
}

// ======================================================= process capability

TEST(ProcessCapability, BothLimits) {
  // The 40 ring diameters, LSL 73.98, USL 74.03, Alpha 0.05. mpmath: m, s;
  // P = Phi((LSL - m)/s) + Phi((m - USL)/s); Cp = (USL - LSL)/6s, Cpk =
  // min(USL - m, m - LSL)/3s; CpCI = Cp sqrt(chi2(.025 / .975, 39)/39)
  // (NIST/SEMATECH 6.1.6, chi2 quantiles by root finding on the regularised
  // incomplete gamma); CpkCI = Cpk -+ z sqrt(Cpk^2/(2n - 6) (1 + 6/(n - 1)) +
  // (n - 1)/(9n^2 - 1)), z = 1.9599639845400539.
  CachedVec data;
  data->SetIt(false, kRings);
  double p, cp, cpk;
  std::array<double, 2> cpCI{}, cpkCI{};
  ProcessCapability(*data, p, cp, 73.98, 74.03, cpk, cpCI, cpkCI, 0.05);
  EXPECT_REL(p, 0.029121195248537481, 1e-12) << "P";
  EXPECT_REL(cp, 0.74956537808448967, 1e-12) << "Cp";
  EXPECT_REL(cpk, 0.66561405573894076, 1e-12) << "Cpk";
  EXPECT_REL(cpCI[0], 0.58375752342561598, 1e-11) << "Cp lower";
  EXPECT_REL(cpCI[1], 0.91504034101743444, 1e-11) << "Cp upper";
  EXPECT_REL(cpkCI[0], 0.47341101100168401, 1e-12) << "Cpk lower";
  EXPECT_REL(cpkCI[1], 0.85781710047619751, 1e-12) << "Cpk upper";

  // The textbook case USL 20, LSL 8, mean 16, sigma 2: Cp = 1, Cpk = 4/6.
  data->SetIt(false, {14, 16, 18});
  ProcessCapability(*data, p, cp, 8, 20, cpk, cpCI, cpkCI, 0.05);
  EXPECT_DOUBLE_EQ(cp, 1.0);
  EXPECT_DOUBLE_EQ(cpk, 2.0 / 3);
  // n = 3 divides by 2n - 6 = 0: the Cpk interval is unbounded, as specified.
  EXPECT_EQ(cpkCI[0], -kInf);
  EXPECT_EQ(cpkCI[1], kInf);
}

TEST(ProcessCapability, OneSidedLimitsLeaveTheIntervals) {
  // -1, 0, 1 have mean 0 and deviation 1. mpmath: Phi(-6) =
  // 9.8658764503769814e-10, Phi(-1.5) = 0.066807201268858066.
  CachedVec data;
  data->SetIt(false, {-1, 0, 1});
  double p = -1, cp = 0, cpk = 0;
  std::array<double, 2> cpCI{7, 8}, cpkCI{9, 10};
  ProcessCapability(*data, p, cp, -kInf, 6, cpk, cpCI, cpkCI, 0.05);
  EXPECT_REL(p, 9.8658764503769814e-10, 1e-13) << "fraction above USL";
  EXPECT_TRUE(std::isnan(cp));
  EXPECT_TRUE(std::isnan(cpk));
  EXPECT_EQ(cpCI, (std::array<double, 2>{7, 8}));
  EXPECT_EQ(cpkCI, (std::array<double, 2>{9, 10}));
  ProcessCapability(*data, p, cp, -1.5, kInf, cpk, cpCI, cpkCI, 0.05);
  EXPECT_REL(p, 0.066807201268858066, 1e-14) << "fraction below LSL";
  EXPECT_TRUE(std::isnan(cp));
  EXPECT_EQ(cpCI, (std::array<double, 2>{7, 8}));
}

TEST(ProcessCapability, TooFewValuesGiveNaNNotAnError) {
  CachedVec data;
  for (const std::vector<double>& values : {std::vector<double>{5}, std::vector<double>{}}) {
    data->SetIt(false, values);
    double p, cp, cpk;
    std::array<double, 2> cpCI{}, cpkCI{};
    ProcessCapability(*data, p, cp, 1, 9, cpk, cpCI, cpkCI, 0.05);
    EXPECT_FALSE(std::isfinite(cp)) << values.size();
    EXPECT_FALSE(std::isfinite(cpCI[0])) << values.size();
    EXPECT_FALSE(std::isfinite(cpkCI[1])) << values.size();
  }
}

TEST(ProcessCapability, LimitsThatBoundNoIntervalGiveNaN) {
  // LSL 11 above USL 9 summed both tails to a "fraction" near 2; a NaN LSL
  // left min(USL - m, NaN) = USL - m as Cpk.
  CachedVec data;
  data->SetIt(false, {9.5, 10, 10.5, 10.2, 9.8});
  const struct {
    double lsl, usl;
    bool intervalsKept;
  } cases[] = {{11, 9, false},    {NaN, 11, false}, {9, NaN, false},
               {NaN, NaN, false}, {kInf, 11, true}, {9, -kInf, true}};
  for (const auto& c : cases) {
    double p = 0, cp = 0, cpk = 0;
    std::array<double, 2> cpCI{7, 8}, cpkCI{9, 10};
    ProcessCapability(*data, p, cp, c.lsl, c.usl, cpk, cpCI, cpkCI, 0.05);
    EXPECT_TRUE(std::isnan(p)) << c.lsl << " " << c.usl;
    EXPECT_TRUE(std::isnan(cp)) << c.lsl << " " << c.usl;
    EXPECT_TRUE(std::isnan(cpk)) << c.lsl << " " << c.usl;
    if (c.intervalsKept) {
      EXPECT_EQ(cpCI, (std::array<double, 2>{7, 8}));
    } else {
      EXPECT_TRUE(std::isnan(cpCI[0]) && std::isnan(cpCI[1]) && std::isnan(cpkCI[0]) &&
                  std::isnan(cpkCI[1]))
          << c.lsl << " " << c.usl;
    }
  }
  // Equal limits are a tolerance of width zero: everything lies outside.
  double p, cp, cpk;
  std::array<double, 2> cpCI{}, cpkCI{};
  ProcessCapability(*data, p, cp, 10, 10, cpk, cpCI, cpkCI, 0.05);
  EXPECT_DOUBLE_EQ(p, 1.0);
  EXPECT_EQ(cp, 0.0);
}

TEST(ProcessCapability, NoDataAndAlphaOutsideTheUnitIntervalGiveNaN) {
  CachedVec data;
  double p = 0, cp = 0, cpk = 0;
  std::array<double, 2> cpCI{}, cpkCI{};
  ProcessCapability(*data, p, cp, 1, 9, cpk, cpCI, cpkCI, 0.05);
  EXPECT_TRUE(std::isnan(p)) << "no data";
  // Alpha 1.5 swapped the chi-square quantiles into a finite interval; the
  // indices themselves do not depend on Alpha.
  data->SetIt(false, kRings);
  for (double alpha : {1.5, 1.0, 0.0, -0.2, NaN}) {
    ProcessCapability(*data, p, cp, 73.98, 74.03, cpk, cpCI, cpkCI, alpha);
    EXPECT_REL(cp, 0.74956537808448967, 1e-12) << alpha;
    EXPECT_TRUE(std::isnan(cpCI[0]) && std::isnan(cpCI[1])) << alpha;
    EXPECT_TRUE(std::isnan(cpkCI[0]) && std::isnan(cpkCI[1])) << alpha;
  }
}

}  // namespace
}  // namespace orb
