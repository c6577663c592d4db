// Descriptive statistics against values derived by hand in exact rational
// arithmetic (Python's fractions) and against R: var, cov and cor (stats),
// quantile(x, type = 5), whose plotting positions (k - 0.5)/n with linear
// interpolation and clamped ends are those of Percentile, and cumsum.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "statistics/Statistics.h"
#include "support/ErrorMessage.h"
#include "support/NumericChecks.h"

namespace orb {
namespace {

using orb::testing::ErrorMessage;

using testing::Doubles;

// =================================================================== covariance

TEST(Covariance, VectorVariance) {
  // R: var(c(2, 4, 4, 4, 5, 5, 7, 9)) = 32/7; the biased variance is 4.
  CachedVec x;
  x->SetIt(false, {2, 4, 4, 4, 5, 5, 7, 9});
  double cov = -1;
  Covariance(*x, cov, true);
  EXPECT_DOUBLE_EQ(cov, 4.0);
  Covariance(*x, cov, false);
  EXPECT_DOUBLE_EQ(cov, 32.0 / 7.0);
}

TEST(Covariance, ComplexVarianceIsOfTheModuli) {
  // 1+2i, 3-i, -2, 4i: sum |z - mean|^2 = 27.75 (fractions).
  CachedVec z;
  z->SetIt(true, {1, 2, 3, -1, -2, 0, 0, 4});
  double cov = -1;
  Covariance(*z, cov, false);
  EXPECT_DOUBLE_EQ(cov, 9.25);
  Covariance(*z, cov, true);
  EXPECT_DOUBLE_EQ(cov, 6.9375);
}

TEST(Covariance, OneValueAndConstantData) {
  CachedVec x;
  x->SetIt(false, {3.7});
  double cov = -1;
  Covariance(*x, cov, true);
  EXPECT_EQ(cov, 0.0);
  Covariance(*x, cov, false);
  EXPECT_TRUE(std::isnan(cov));  // 0/0
  // Constant values whose mean does not round back to them: exactly 0.
  x->SetIt(false, {0.1, 0.1, 0.1, 0.1, 0.1, 0.1, 0.1});
  Covariance(*x, cov, false);
  EXPECT_EQ(cov, 0.0);
}

TEST(Covariance, KeepsDigitsOfDataWithManyLeadingDigits) {
  // 1e9 + {1, 2, 3, 4}: variance 5/3 exactly; a one-pass formula loses it.
  CachedVec x;
  x->SetIt(false, {1e9 + 1, 1e9 + 2, 1e9 + 3, 1e9 + 4});
  double cov = -1;
  Covariance(*x, cov, false);
  EXPECT_DOUBLE_EQ(cov, 5.0 / 3.0);
}

TEST(Covariance, TwoVectors) {
  // R: cov(cbind(1:5, c(2, 4, 5, 4, 5))) = [2.5 1.5; 1.5 1.5].
  auto [x, y] = TakeVecs<2>();
  x->SetIt(false, {1, 2, 3, 4, 5});
  y->SetIt(false, {2, 4, 5, 4, 5});
  CachedQrm c;
  Covariance(*x, *y, *c, false);
  EXPECT_EQ(c->Rows(), 2);
  EXPECT_EQ(c->Cols(), 2);
  EXPECT_VALUES_NEAR(Doubles(*c), (std::vector<double>{2.5, 1.5, 1.5, 1.5}), 1e-14);
  Covariance(*x, *y, *c, true);
  EXPECT_VALUES_NEAR(Doubles(*c), (std::vector<double>{2.0, 1.2, 1.2, 1.2}), 1e-14);
}

TEST(Covariance, MatrixColumns) {
  // R: cov(matrix(c(1,2,3,4, 2,1,5,4, 0,1,1,2), 4)).
  CachedQrm x, c;
  x->SetIt(4, 3, false, {1, 2, 0, 2, 1, 1, 3, 5, 1, 4, 4, 2});
  Covariance(*x, *c, false);
  EXPECT_VALUES_NEAR(
      Doubles(*c),
      (std::vector<double>{5.0 / 3, 5.0 / 3, 1, 5.0 / 3, 10.0 / 3, 2.0 / 3, 1, 2.0 / 3, 2.0 / 3}),
      1e-14);
}

TEST(Covariance, ComplexMatrixIsConjugateTransposedProduct) {
  // Columns (1+i, -i, 2+3i) and (2, 1+i, 2i); Cov = D^H·D / 2 (fractions).
  CachedQrm x, c;
  x->SetIt(3, 2, true, {1, 1, 2, 0, 0, -1, 1, 1, 2, 3, 0, 2});
  Covariance(*x, *c, false);
  ASSERT_TRUE(c->Complex());
  EXPECT_VALUES_NEAR(Doubles(*c), (std::vector<double>{5, 0, 0.5, 1.5, 0.5, -1.5, 2, 0}), 1e-14);
}

TEST(Covariance, TwoMatricesPairInColumnMajorOrder) {
  // X (2 x 3) read by columns: 1, 4, 2, 5, 3, 6; Y (3 x 2) by columns: 2, 4,
  // 5, 4, 5, 7. Reference: cov of the two vectors (fractions).
  CachedQrm x, y, c, ref;
  x->SetIt(2, 3, false, {1, 2, 3, 4, 5, 6});
  y->SetIt(3, 2, false, {2, 4, 4, 5, 5, 7});
  Covariance(*x, *y, *c, false);
  auto [a, b] = TakeVecs<2>();
  a->SetIt(false, {1, 4, 2, 5, 3, 6});
  b->SetIt(false, {2, 4, 5, 4, 5, 7});
  Covariance(*a, *b, *ref, false);
  EXPECT_VALUES_NEAR(Doubles(*c), Doubles(*ref), 1e-14);
  EXPECT_VALUES_NEAR(Doubles(*c), (std::vector<double>{3.5, 2.1, 2.1, 2.7}), 1e-14);
}

TEST(Covariance, Checks) {
  auto [x, y] = TakeVecs<2>();
  CachedQrm c, a, b;
  x->SetIt(false, {1, 2});
  y->SetIt(true, {1, 2, 3, 4});
  EXPECT_EQ(ErrorMessage([&] { Covariance(*x, *y, *c, false); }),
            "Covariance: X.Complex <> Y.Complex");
  y->SetIt(false, {1, 2, 3});
  EXPECT_EQ(ErrorMessage([&] { Covariance(*x, *y, *c, false); }),
            "Covariance: X.Length <> Y.Length");
  a->Size(2, 2, false);
  b->Size(2, 2, true);
  EXPECT_EQ(ErrorMessage([&] { Covariance(*a, *b, *c, false); }),
            "Covariance: X.Complex <> Y.Complex");
  b->Size(1, 3, false);
  EXPECT_EQ(ErrorMessage([&] { Covariance(*a, *b, *c, false); }),
            "Covariance: X(Rows*Cols) <> X(Rows*Cols)");
}

// =================================================================== correlation

TEST(CorrCoef, MatchesR) {
  // R: cor(1:5, c(2, 4, 5, 4, 5)) = sqrt(0.6).
  auto [x, y] = TakeVecs<2>();
  x->SetIt(false, {1, 2, 3, 4, 5});
  y->SetIt(false, {2, 4, 5, 4, 5});
  CachedQrm r;
  CorrCoef(*x, *y, *r);
  EXPECT_VALUES_NEAR(Doubles(*r), (std::vector<double>{1, std::sqrt(0.6), std::sqrt(0.6), 1}),
                     1e-14);

  // R: cor(matrix(c(1,2,3,4, 2,1,5,4, 0,1,1,2), 4)).
  CachedQrm m;
  m->SetIt(4, 3, false, {1, 2, 0, 2, 1, 1, 3, 5, 1, 4, 4, 2});
  CorrCoef(*m, *r);
  EXPECT_VALUES_NEAR(
      Doubles(*r),
      (std::vector<double>{1, 0.7071067811865476, 0.9486832980505138, 0.7071067811865476, 1,
                           0.4472135954999579, 0.9486832980505138, 0.4472135954999579, 1}),
      1e-14);
}

TEST(CorrCoef, DataOfAnyScale) {
  // Variances near 1e-300 (and 1e300): the correlation stays 1 and -1.
  auto [x, y] = TakeVecs<2>();
  CachedQrm r;
  for (const double s : {1e-150, 1e150}) {
    x->SetIt(false, {1 * s, 2 * s, 4 * s});
    y->SetIt(false, {-2 * s, -4 * s, -8 * s});
    CorrCoef(*x, *y, *r);
    EXPECT_VALUES_NEAR(Doubles(*r), (std::vector<double>{1, -1, -1, 1}), 1e-15);
  }
}

TEST(CorrCoef, ConstantVariableGivesNaN) {
  // R: cor(c(1, 1, 1), 1:3) is NA.
  auto [x, y] = TakeVecs<2>();
  x->SetIt(false, {0.1, 0.1, 0.1});
  y->SetIt(false, {1, 2, 3});
  CachedQrm r;
  CorrCoef(*x, *y, *r);
  EXPECT_TRUE(std::isnan((*r)(0, 1)));
  EXPECT_TRUE(std::isnan((*r)(0, 0)));
  EXPECT_DOUBLE_EQ((*r)(1, 1), 1.0);
}

TEST(CorrCoef, FailuresOfCovarianceArriveWithBothPrefixes) {
  auto [x, y] = TakeVecs<2>();
  x->SetIt(false, {1, 2});
  y->SetIt(false, {1, 2, 3});
  CachedQrm r;
  EXPECT_EQ(ErrorMessage([&] { CorrCoef(*x, *y, *r); }),
            "CorrCoef : Covariance: X.Length <> Y.Length");
}

// =================================================================== histograms

TEST(Histogram, EqualBins) {
  auto [data, res, bins] = TakeVecs<3>();
  data->SetIt(false, {0, 1, 2, 3});
  Histogram(*data, 3, *res, *bins, true);
  EXPECT_EQ(Doubles(*bins), (std::vector<double>{0.5, 1.5, 2.5}));
  EXPECT_EQ(Doubles(*res), (std::vector<double>{1, 1, 2}));  // the maximum joins the last bin
  Histogram(*data, 3, *res, *bins, false);
  EXPECT_EQ(Doubles(*bins), (std::vector<double>{0, 1, 2, 3}));
  EXPECT_EQ(Doubles(*res), (std::vector<double>{1, 1, 2}));
}

TEST(Histogram, EqualValuesWidenTheBins) {
  auto [data, res, bins] = TakeVecs<3>();
  data->SetIt(false, {7, 7, 7, 7, 7});
  Histogram(*data, 4, *res, *bins, false);
  EXPECT_EQ(Doubles(*bins), (std::vector<double>{4.5, 5.75, 7, 8.25, 9.5}));
  EXPECT_EQ(Doubles(*res), (std::vector<double>{0, 0, 5, 0}));
}

// Where 1 is below the resolution of the value, the bins are four units in
// its last place wide: distinct, ascending and around the data.
TEST(Histogram, EqualHugeValuesGetBinsAroundThem) {
  auto [data, res, bins] = TakeVecs<3>();
  for (const double v : {1e308, -3e307, 0x1p60, std::numeric_limits<double>::max()}) {
    data->SetIt(false, {v, v, v});
    Histogram(*data, 70, *res, *bins, true);
    const std::vector<double> b = Doubles(*bins);
    for (std::size_t k = 1; k < b.size(); ++k) ASSERT_LT(b[k - 1], b[k]) << v << " " << k;
    EXPECT_TRUE(std::isfinite(b.front()) && std::isfinite(b.back())) << v;
    EXPECT_LE(b.front(), v);
    EXPECT_GE(b.back() + (b[1] - b[0]), v);  // within the last bin's reach
    double total = 0;
    for (double r : Doubles(*res)) total += r;
    EXPECT_EQ(total, 3) << v;
  }
  // 1e308 itself sits at the centre of bin 35, as 7 does with unit bins.
  data->SetIt(false, {1e308, 1e308});
  Histogram(*data, 70, *res, *bins, true);
  EXPECT_DOUBLE_EQ((*bins)[35], 1e308);
  EXPECT_EQ((*res)[35], 2);
}

TEST(Histogram, NoDataGivesZeroCountsAndNaNBins) {
  auto [data, res, bins] = TakeVecs<3>();
  Histogram(*data, 3, *res, *bins, true);
  EXPECT_EQ(Doubles(*res), (std::vector<double>{0, 0, 0}));
  for (double b : Doubles(*bins)) EXPECT_TRUE(std::isnan(b));
}

TEST(Histogram, CountsSumToTheDataLength) {
  auto [data, res, bins] = TakeVecs<3>();
  std::vector<double> x;
  for (int i = 0; i < 1000; ++i) x.push_back(std::sin(i * 0.37) * 1e3 + i * 1e-3);
  data->SetIt(false, x);
  for (const int n : {1, 2, 7, 64, 999}) {
    Histogram(*data, n, *res, *bins, false);
    ASSERT_EQ(res->Length(), n);
    EXPECT_EQ(res->Sum(), 1000.0) << n;
  }
}

TEST(Histogram, CentresPutMidpointsInTheLowerBin) {
  auto [data, res, bins] = TakeVecs<3>();
  data->SetIt(false, {1.5, 2.5});
  bins->SetIt(false, {1, 2, 3});
  Histogram(*data, *bins, *res);
  EXPECT_EQ(Doubles(*res), (std::vector<double>{1, 1, 0}));
  // Beyond the outer centres, infinities included, values go to the outer bins.
  data->SetIt(false, {-INF, -5, 0.9, 2.2, 3.4, 1e300, INF});
  Histogram(*data, *bins, *res);
  EXPECT_EQ(Doubles(*res), (std::vector<double>{3, 1, 3}));
  // One centre takes every value.
  bins->SetIt(false, {42});
  Histogram(*data, *bins, *res);
  EXPECT_EQ(Doubles(*res), (std::vector<double>{7}));
}

TEST(Histogram, ResultsMayBeTheData) {
  auto [data, bins] = TakeVecs<2>();
  data->SetIt(false, {0, 1, 2, 3});
  Histogram(*data, 3, *data, *bins, true);
  EXPECT_EQ(Doubles(*data), (std::vector<double>{1, 1, 2}));
  data->SetIt(false, {0.9, 1.1, 2.6});
  bins->SetIt(false, {1, 2, 3});
  Histogram(*data, *bins, *data);
  EXPECT_EQ(Doubles(*data), (std::vector<double>{2, 0, 1}));
}

TEST(Histogram, DataWithoutABinRaiseBeforeAnythingIsWritten) {
  auto [data, res, bins] = TakeVecs<3>();
  res->SetIt(false, {9});
  bins->SetIt(false, {1, 2});
  data->SetIt(false, {1, NaN, 3});
  EXPECT_EQ(ErrorMessage([&] { Histogram(*data, 3, *res, *bins, true); }),
            "Histogram : Data[1] = NAN has no bin");
  EXPECT_EQ(ErrorMessage([&] { Histogram(*data, *bins, *res); }),
            "Histogram : Data[1] = NAN has no bin");
  data->SetIt(false, {1, 2, -INF});
  EXPECT_EQ(ErrorMessage([&] { Histogram(*data, 3, *res, *bins, true); }),
            "Histogram : Data[2] = -INF has no bin");
  EXPECT_EQ(Doubles(*res), (std::vector<double>{9}));
  EXPECT_EQ(Doubles(*bins), (std::vector<double>{1, 2}));
}

TEST(Histogram, HugeRangeStaysInTheBins) {
  auto [data, res, bins] = TakeVecs<3>();
  data->SetIt(false, {-1.5e308, 0, 1.5e308});
  Histogram(*data, 2, *res, *bins, false);
  EXPECT_EQ(Doubles(*res), (std::vector<double>{1, 2}));
  // Edges and centres stay finite where k * w alone would overflow: from
  // -1e308 to 1e308 in 10 bins of 2e307, centres (k - 4.5) 2e307.
  data->SetIt(false, {-1e308, 1e308});
  Histogram(*data, 10, *res, *bins, true);
  ASSERT_EQ(bins->Length(), 10);
  for (int k = 0; k < 10; ++k) EXPECT_DOUBLE_EQ(bins->Values()[k], (k - 4.5) * 2e307) << k;
  EXPECT_EQ(res->Sum(), 2.0);
  Histogram(*data, 10, *res, *bins, false);
  ASSERT_EQ(bins->Length(), 11);
  for (int k = 0; k <= 10; ++k) EXPECT_DOUBLE_EQ(bins->Values()[k], (k - 5) * 2e307) << k;
}

TEST(Histogram, Checks) {
  auto [data, res, bins] = TakeVecs<3>();
  data->SetIt(true, {1, 2});
  EXPECT_EQ(ErrorMessage([&] { Histogram(*data, 3, *res, *bins, true); }),
            "Histogram : Data.Complex = true");
  EXPECT_EQ(ErrorMessage([&] { Histogram(*data, *bins, *res); }),
            "Histogram : Data.Complex = true");
  data->SetIt(false, {1, 2});
  EXPECT_EQ(ErrorMessage([&] { Histogram(*data, 0, *res, *bins, true); }),
            "Histogram : NumBins <= 0");
  EXPECT_EQ(ErrorMessage([&] { Histogram(*data, *bins, *res); }), "Histogram : Bins.Length < 1");
}

TEST(CumulativeHist, EndsAtExactlyOne) {
  auto [data, res, bins] = TakeVecs<3>();
  std::vector<double> x;
  for (int i = 0; i < 49; ++i) x.push_back(i * 0.1);  // 1/49·49 is not 1
  data->SetIt(false, x);
  CumulativeHist(*data, 5, *res, *bins, true);
  EXPECT_EQ(bins->Length(), 6);  // always the edges
  EXPECT_EQ(res->Values()[4], 1.0);
  EXPECT_VALUES_NEAR(Doubles(*res),
                     (std::vector<double>{10.0 / 49, 20.0 / 49, 29.0 / 49, 39.0 / 49, 1}), 1e-14);

  bins->SetIt(false, {1, 2, 3});
  data->SetIt(false, {1, 1, 3});
  CumulativeHist(*data, *bins, *res);
  EXPECT_VALUES_NEAR(Doubles(*res), (std::vector<double>{2.0 / 3, 2.0 / 3, 1}), 1e-14);

  data->Size(0, false);
  CumulativeHist(*data, 3, *res, *bins, false);
  for (double v : Doubles(*res)) EXPECT_TRUE(std::isnan(v));
}

// =================================================================== running sums

TEST(CumulativeSum, VectorsRealAndComplex) {
  auto [x, r] = TakeVecs<2>();
  x->SetIt(false, {1, 2, 3, 4});
  CumulativeSum(*x, *r);
  EXPECT_EQ(Doubles(*r), (std::vector<double>{1, 3, 6, 10}));
  CumulativeSum(*x);
  EXPECT_EQ(Doubles(*x), (std::vector<double>{1, 3, 6, 10}));
  x->SetIt(true, {1, -1, 2, 5, -3, 0.5});
  CumulativeSum(*x, *r);
  EXPECT_TRUE(r->Complex());
  EXPECT_EQ(Doubles(*r), (std::vector<double>{1, -1, 3, 4, 0, 4.5}));
  x->Size(0, false);
  CumulativeSum(*x, *r);
  EXPECT_EQ(r->Length(), 0);
}

TEST(CumulativeSum, Compensated) {
  // R's cumsum (long double accumulation) gives 1e16, 1e16, 1 and 1, 1,
  // 1.0000000000000002 (the exact sums rounded, fractions); a plain double
  // sum ends at 0 and 1.
  auto [x, r] = TakeVecs<2>();
  x->SetIt(false, {1e16, 1, -1e16});
  CumulativeSum(*x, *r);
  EXPECT_EQ(Doubles(*r), (std::vector<double>{1e16, 1e16, 1}));
  x->SetIt(false, {1, 1e-16, 1e-16});
  CumulativeSum(*x);
  EXPECT_EQ(Doubles(*x), (std::vector<double>{1, 1, 1.0000000000000002}));
  x->SetIt(false, {1, INF, 1, -2});
  CumulativeSum(*x);
  EXPECT_EQ(Doubles(*x), (std::vector<double>{1, INF, INF, INF}));
}

TEST(CumulativeSum, MatrixColumnsKeepTheFirstRow) {
  CachedQrm x, r;
  x->SetIt(3, 2, false, {1, 10, 2, 20, 3, 30});
  CumulativeSum(*x, *r);
  EXPECT_EQ(Doubles(*r), (std::vector<double>{1, 10, 3, 30, 6, 60}));
  CumulativeSum(*x);
  EXPECT_EQ(Doubles(*x), Doubles(*r));
  x->SetIt(2, 1, true, {1, 2, 3, 4});
  CumulativeSum(*x, *r);
  EXPECT_EQ(Doubles(*r), (std::vector<double>{1, 2, 4, 6}));
}

// =================================================================== order statistics

TEST(Percentile, MatchesRType5) {
  // R: quantile(c(3, 1, 4, 1, 5, 9, 2, 6), p, type = 5).
  CachedVec x;
  x->SetIt(false, {3, 1, 4, 1, 5, 9, 2, 6});
  const struct {
    double p, q;
  } cases[] = {{0, 1},      {0.05, 1},  {0.3, 1.9}, {0.25, 1.5}, {0.5, 3.5},
               {0.75, 5.5}, {0.9, 8.1}, {0.95, 9},  {1, 9}};
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(Percentile(*x, c.p), c.q) << c.p;
  x->SetIt(false, {1, 2, 3, 4});
  EXPECT_DOUBLE_EQ(Percentile(*x, 0.5), 2.5);
  EXPECT_DOUBLE_EQ(Percentile(*x, 0.1), 1.0);
  x->Size(0, false);
  EXPECT_TRUE(std::isnan(Percentile(*x, 0.5)));
}

TEST(Percentile, LongDataWithTiesAndNaN) {
  // x[i] = ((7919 i) mod 1000)/10 for i = 0..1000 (every value about once,
  // shuffled, with ties), NaN where i mod 97 = 5 (11 of them, sorting last).
  // R: z <- x; z[is.na(z)] <- 1e9; quantile(z, p, type = 5); the results lie
  // below the NaN places, so z's stand-in does not enter them.
  CachedVec x;
  x->Size(1001, false);
  for (int i = 0; i <= 1000; ++i)
    x->Values()[i] = i % 97 == 5 ? NaN : static_cast<double>((i * 7919) % 1000) / 10;
  const struct {
    double p, q;
  } cases[] = {{0, 0},      {0.001, 0},     {0.25, 25.175}, {0.3, 30.18},
               {0.5, 50.4}, {0.75, 75.825}, {0.98, 99.048}};
  for (const auto& c : cases) EXPECT_NEAR(Percentile(*x, c.p), c.q, 1e-12) << c.p;
  // IQR(z, type = 5); mean(z[z >= lo & z <= hi]) between the 10 % and 90 %
  // quantiles 10.06 and 91.04.
  EXPECT_NEAR(InterQuartile(*x), 50.65, 1e-12);
  EXPECT_NEAR(MeanT(*x, 0.2), 50.448689138576782, 1e-12);
  // The data are read, not reordered.
  EXPECT_EQ(x->Values()[1], 91.9);
}

TEST(Percentile, LargeDataTwiceInARow) {
  // 9e6 values (a 72 MB copy, kept between calls in a block of its own),
  // 0..n-1 shuffled as (7919 i) mod n. R: quantile(0:(n-1), p, type = 5) =
  // n p - 1/2 (Hyndman and Fan 1996, definition 5); the mean of the values
  // between the 10 % and 90 % quantiles is that of 900000..8099999. Each is
  // asked twice: the second call runs on the kept block.
  const std::int64_t n = 9000000;
  TVec x;
  x.Size(static_cast<int>(n), false);
  for (std::int64_t i = 0; i < n; ++i)
    x.Values()[static_cast<std::size_t>(i)] = static_cast<double>(i * 7919 % n);
  for (int pass = 0; pass < 2; ++pass) {
    EXPECT_NEAR(Percentile(x, 0.3), 2699999.5, 1e-7) << pass;
    EXPECT_NEAR(Percentile(x, 0.5), 4499999.5, 1e-7) << pass;
    EXPECT_NEAR(InterQuartile(x), 4500000, 1e-7) << pass;
    EXPECT_NEAR(MeanT(x, 0.2), 4499999.5, 1e-7) << pass;
  }
  EXPECT_EQ(x.Values()[1], 7919);
}

TEST(Percentile, InfiniteValues) {
  CachedVec x;
  x->SetIt(false, {-INF, 1, 2, INF});
  EXPECT_EQ(Percentile(*x, 0.2), -INF);
  EXPECT_DOUBLE_EQ(Percentile(*x, 0.5), 1.5);
  EXPECT_EQ(Percentile(*x, 0.9), INF);
}

TEST(Percentile, Checks) {
  CachedVec x;
  x->SetIt(true, {1, 2});
  EXPECT_EQ(ErrorMessage([&] { Percentile(*x, 0.5); }), "Percentile: X.Complex");
  x->SetIt(false, {1, 2});
  for (const double p : {-0.1, 1.1, NaN})
    EXPECT_EQ(ErrorMessage([&] { Percentile(*x, p); }), "Percentile:(p<0) or (p>1)") << p;
}

TEST(InterQuartile, RangeOfTheQuartilesAndZeroOnFailure) {
  // R: IQR(c(3, 1, 4, 1, 5, 9, 2, 6), type = 5) = 5.5 - 1.5.
  CachedVec x;
  x->SetIt(false, {3, 1, 4, 1, 5, 9, 2, 6});
  EXPECT_DOUBLE_EQ(InterQuartile(*x), 4.0);
  x->SetIt(true, {1, 2, 3, 4});
  EXPECT_EQ(InterQuartile(*x), 0.0);
}

TEST(MeanT, TrimsBetweenTheQuantiles) {
  CachedVec x;
  x->SetIt(false, {3, 1, 4, 1, 5, 9, 2, 6});
  EXPECT_DOUBLE_EQ(MeanT(*x, 0), 31.0 / 8);  // the plain mean
  // Percent 0.5: bounds Percentile(0.25) = 1.5 and Percentile(0.75) = 5.5,
  // leaving 2, 3, 4, 5.
  EXPECT_DOUBLE_EQ(MeanT(*x, 0.5), 3.5);
  // A NaN value is never inside the bounds: of NaN, 1..9 with Percent 0.4
  // the bounds are 2.5 and 8.5, leaving 3..8. When it sorts into a bound,
  // the bound and the mean are NaN.
  x->SetIt(false, {NaN, 1, 2, 3, 4, 5, 6, 7, 8, 9});
  EXPECT_DOUBLE_EQ(MeanT(*x, 0.4), 5.5);
  EXPECT_TRUE(std::isnan(MeanT(*x, 0)));
  x->Size(0, false);
  EXPECT_TRUE(std::isnan(MeanT(*x, 0.2)));
  // The kept values' sum overflows, their mean (exact: 6.9e308 / 5) does not.
  x->SetIt(false, {1.7e308, 1.0e308, 1.6e308, 1.2e308, 1.4e308});
  EXPECT_DOUBLE_EQ(MeanT(*x, 0), 1.38e308);
}

TEST(MeanT, TiesAtTheBoundsAndInfinities) {
  // R: q <- quantile(x, c(P/2, 1 - P/2), type = 5); mean(x[x >= q[1] &
  // x <= q[2]]). The bounds fall on runs of equal values, which are kept
  // whole on both sides; the means are exact fractions (sum / count).
  CachedVec x;
  x->SetIt(false, {3, 2, 7, 2, 3, 1, 3, 4, 2, 3, 7, 3, 2, 3, 4, 3, 2, 3, 4, 3, 3, 2, 4, 9});
  const struct {
    double percent, mean;
  } a[] = {{0.1, 72.0 / 22},  // bounds 1.7, 7.6
           {0.2, 72.0 / 22},  // 2, 7
           {0.3, 58.0 / 20},  // 2, 4
           {0.5, 58.0 / 20},  // 2, 4
           {0.9, 3.0}};       // 3, 3
  for (const auto& c : a) EXPECT_DOUBLE_EQ(MeanT(*x, c.percent), c.mean) << c.percent;
  // floor(((7919 i) mod 1000)^2 / 1e5) for i = 0..999: 317 zeros, then
  // fewer of each value up to 9; the lower bound is 0 throughout.
  x->Size(1000, false);
  for (int i = 0; i < 1000; ++i) {
    const double r = (i * 7919) % 1000;
    x->Values()[i] = std::floor(r * r / 1e5);
  }
  const struct {
    double percent, mean;
  } b[] = {{0.1, 2890.0 / 1000},  // bounds 0, 9
           {0.2, 2431.0 / 949},   // 0, 8
           {0.3, 1999.0 / 895},   // 0, 7
           {0.6, 886.0 / 708}};   // 0, 4
  for (const auto& c : b) EXPECT_DOUBLE_EQ(MeanT(*x, c.percent), c.mean) << c.percent;
  // Infinities: bounds -Inf and Inf keep both (mean NaN); bounds 1.5 and
  // Inf keep 2, 2, 2, 3, Inf, Inf.
  x->SetIt(false, {INF, 2, -INF, 2, 1, 3, 2, INF});
  EXPECT_TRUE(std::isnan(MeanT(*x, 0)));
  EXPECT_EQ(MeanT(*x, 0.5), INF);
}

TEST(MeanT, Checks) {
  CachedVec x;
  x->SetIt(true, {1, 2});
  EXPECT_EQ(ErrorMessage([&] { MeanT(*x, 0.1); }), "MeanTData.Complex = true");
  x->SetIt(false, {1, 2});
  for (const double p : {1.0, -0.01, NaN})
    EXPECT_EQ(ErrorMessage([&] { MeanT(*x, p); }), "MeanT(Percent >= 100) or (Percent < 0)") << p;
}

// =================================================================== means, moments, ranges

TEST(Means, GeometricAndHarmonic) {
  CachedVec x;
  x->SetIt(false, {1, 2, 4, 8});
  EXPECT_DOUBLE_EQ(MeanG(*x), std::sqrt(8.0));  // 64^(1/4)
  x->SetIt(false, {1, 2, 4});
  EXPECT_DOUBLE_EQ(MeanH(*x), 12.0 / 7);
  x->SetIt(false, {3, 0, 5});
  EXPECT_EQ(MeanG(*x), 0.0);
  x->SetIt(false, {3, -1, 5});
  EXPECT_TRUE(std::isnan(MeanG(*x)));
  x->Size(0, false);
  EXPECT_EQ(MeanH(*x), INF);
  x->SetIt(true, {1, 2});
  EXPECT_EQ(ErrorMessage([&] { MeanG(*x); }), "MeanGData.Complex = true");
  EXPECT_EQ(ErrorMessage([&] { MeanH(*x); }), "MeanHData.Complex = true");
}

TEST(Moment, CentralMoments) {
  // 3, 1, 4, 1, 5, 9, 2, 6 (fractions): third moment about 31/8 is
  // 11.35546875, fourth about 2 is 344.625.
  CachedVec x;
  x->SetIt(false, {3, 1, 4, 1, 5, 9, 2, 6});
  EXPECT_DOUBLE_EQ(Moment(*x, 31.0 / 8, 3), 11.35546875);
  EXPECT_DOUBLE_EQ(Moment(*x, 2, 4), 344.625);
  EXPECT_EQ(Moment(*x, 2, 1), 0.0);
  EXPECT_EQ(Moment(*x, 2, 0), 0.0);
  x->SetIt(true, {1, 2});
  EXPECT_EQ(ErrorMessage([&] { Moment(*x, 0, 0); }), "Moment : X.Complex = true");
}

TEST(Range, VectorsAndEveryRowOrColumn) {
  CachedVec x;
  x->SetIt(false, {3, -1, 4});
  EXPECT_EQ(Range(*x), 5.0);
  x->Size(0, false);
  EXPECT_TRUE(std::isnan(Range(*x)));
  x->SetIt(true, {1, 2});
  EXPECT_EQ(ErrorMessage([&] { Range(*x); }), "Range: X.Complex := true");

  CachedQrm m;
  m->SetIt(2, 3, false, {1, 5, -2, 4, 0, 7});
  RangeCols(*m, *x);
  EXPECT_EQ(Doubles(*x), (std::vector<double>{3, 5, 9}));
  RangeRows(*m, *x);
  EXPECT_EQ(Doubles(*x), (std::vector<double>{7, 7}));

  // Complex: extremes by magnitude: in (1+i, -3, 2i) the largest is -3, the
  // smallest 1+i.
  m->SetIt(1, 3, true, {1, 1, -3, 0, 0, 2});
  RangeRows(*m, *x);
  ASSERT_TRUE(x->Complex());
  EXPECT_EQ(Doubles(*x), (std::vector<double>{-4, -1}));
}

TEST(StdRowsCols, DeviationsOfEveryRowOrColumn) {
  CachedQrm m;
  CachedVec r;
  m->SetIt(2, 3, false, {2, 4, 4, 4, 5, 5});
  StdRows(*m, *r);
  EXPECT_VALUES_NEAR(Doubles(*r), (std::vector<double>{std::sqrt(4.0 / 3), std::sqrt(1.0 / 3)}),
                     1e-14);
  StdCols(*m, *r);
  EXPECT_VALUES_NEAR(Doubles(*r),
                     (std::vector<double>{std::sqrt(2.0), std::sqrt(0.5), std::sqrt(0.5)}), 1e-14);
  // Complex: real results, the root of the summed deviations of both parts
  // (1+2i, 3-i, -2, 4i: sqrt(9.25)).
  m->SetIt(1, 4, true, {1, 2, 3, -1, -2, 0, 0, 4});
  StdRows(*m, *r);
  EXPECT_FALSE(r->Complex());
  EXPECT_VALUES_NEAR(Doubles(*r), (std::vector<double>{std::sqrt(9.25)}), 1e-14);
}

}  // namespace
}  // namespace orb
