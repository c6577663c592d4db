// The counting generators on both sides of every point where their method
// changes (statistics/RandomInternal.h) and at the largest parameters, and the
// gamma family at shapes near the top of the double range.
//
// Each sample of 100,000 values from a fixed program-wide seed is tested by
// Pearson's chi-square against the library's distribution functions
// (BinomCDF, the regularised incomplete gamma and beta functions, sums of
// HypGeometricPDF), which share no code with the generators: cells of
// whole-number intervals, merged until each expects at least 10 values, and
// the fit rejected below a significance of 1e-4. Every draw runs under the
// hang guard: at these parameters the counting methods once ran for days.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "numeric/Probabilities.h"
#include "statistics/RandomInternal.h"
#include "statistics/Statistics.h"
#include "support/HangGuard.h"
#include "support/NumericChecks.h"

namespace orb {
namespace {

using orb::testing::ReturnsWithin;

constexpr int kSample = 100000;

std::vector<double> Draw(int n, const std::function<void(TVec&)>& fill, std::uint64_t seed) {
  std::vector<double> x;
  ReturnsWithin([&] {
    SeedHostRandomForTesting(seed);
    CachedVec v;
    v->Size(n, false);
    fill(*v);
    x = testing::Doubles(*v);
  });
  return x;
}

using Cdf = std::function<double(double)>;

struct Fit {
  double stat = 0;
  int df = 0;
  double significance = 0;
};

// Cells (-inf, b0], (b0, b1], ..., (bm, inf) with b0 = Lo, steps of Step up
// to Hi; Cdf(k) = P(X <= k).
Fit ChiSquareFit(std::vector<double> x, const Cdf& cdf, double lo, double hi, double step) {
  std::sort(x.begin(), x.end());
  const double n = static_cast<double>(x.size());
  const auto atMost = [&](double b) {
    return static_cast<double>(std::upper_bound(x.begin(), x.end(), b) - x.begin());
  };
  std::vector<double> bounds;
  for (double b = lo; b <= hi; b += step) bounds.push_back(b);
  Fit fit;
  double cellObs = 0, cellExp = 0, prevF = 0, prevCount = 0;
  std::vector<std::pair<double, double>> cells;  // observed, expected
  for (std::size_t i = 0; i <= bounds.size(); ++i) {
    const double f = i < bounds.size() ? cdf(bounds[i]) : 1.0;
    const double count = i < bounds.size() ? atMost(bounds[i]) : n;
    cellObs += count - prevCount;
    cellExp += (f - prevF) * n;
    prevF = f;
    prevCount = count;
    if (cellExp >= 10) {
      cells.emplace_back(cellObs, cellExp);
      cellObs = cellExp = 0;
    }
  }
  if (cellExp > 0 || cellObs > 0) {
    cells.back().first += cellObs;
    cells.back().second += cellExp;
  }
  for (const auto& [o, e] : cells) fit.stat += (o - e) * (o - e) / e;
  fit.df = static_cast<int>(cells.size()) - 1;
  fit.significance = static_cast<double>(IncGammaUpper(fit.df / 2.0L, fit.stat / 2.0L));
  return fit;
}

struct CountCase {
  std::string name;
  std::function<void(TVec&)> draw;
  std::function<Cdf()> cdf;  // P(X <= k), made when the test runs
  double mean, sd;           // place the cells
  double lo, hi;             // the support
};

std::ostream& operator<<(std::ostream& os, const CountCase& c) { return os << c.name; }

// A number in a test name: 10 digits, "p" for the point, "e" kept.
std::string Name(double x) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.10g", x);
  std::string text;
  for (const char ch : std::string(buf)) {
    if (ch == '.')
      text += 'p';
    else if (std::isalnum(static_cast<unsigned char>(ch)))
      text += ch;
  }
  return text;
}

// P(X <= k) of the Poisson law: Q(k + 1, Lambda) while the counts are
// doubles of their own (below 2^52 here); beyond, the normal law with the
// continuity correction, whose error (the skewness 1/sqrt(Lambda) over 6)
// lies far below what 1e5 values resolve.
CountCase Poisson(double lambda) {
  const double sd = std::sqrt(lambda);
  Cdf cdf;
  if (lambda < 0x1p52)
    cdf = [=](double k) { return k < 0 ? 0.0 : static_cast<double>(IncGammaUpper(k + 1, lambda)); };
  else
    cdf = [=](double k) { return NormalCDF(k + 0.5, lambda, sd); };
  return {"Poisson_" + Name(lambda),
          [=](TVec& r) { RandomPoisson(lambda, r); },
          [=] { return cdf; },
          lambda,
          sd,
          0,
          INF};
}

CountCase Binom(std::int32_t n, double p) {
  const double dn = n;
  return {"Binom_" + std::to_string(n) + "_" + Name(p),
          [=](TVec& r) { RandomBinom(n, p, r); },
          [=] {
            return Cdf([=](double k) { return k < 0 ? 0.0 : (k >= dn ? 1.0 : BinomCDF(k, n, p)); });
          },
          dn * p,
          std::sqrt(dn * p * (1 - p)),
          0,
          dn};
}

// P(X <= k) = I_P(R, k + 1).
CountCase NegBinom(std::int32_t r, double p) {
  const double mean = r * (1 - p) / p;
  return {"NegBinom_" + std::to_string(r) + "_" + Name(p),
          [=](TVec& v) { RandomNegBinom(r, p, v); },
          [=] {
            return Cdf([=](double k) {
              return k < 0 ? 0.0
                           : static_cast<double>(IncBeta(static_cast<long double>(p), r, k + 1));
            });
          },
          mean,
          std::sqrt(mean / p),
          0,
          INF};
}

// P(X <= k) by summing HypGeometricPDF over mean ± 12 deviations (the mass
// outside lies below 1e-30).
CountCase Hyp(std::int32_t m, std::int32_t k, std::int32_t n) {
  const double dm = m, dk = k, dn = n;
  const double mean = dn * dk / dm;
  const double sd = std::sqrt(dn * (dk / dm) * (1 - dk / dm) * (dm - dn) / (dm - 1));
  const double lo = std::max(0.0, dn + dk - dm), hi = std::min(dn, dk);
  const double from = std::max(lo, std::floor(mean - 12 * sd - 2));
  const double to = std::min(hi, std::ceil(mean + 12 * sd + 2));
  return {"Hyp_" + std::to_string(m) + "_" + std::to_string(k) + "_" + std::to_string(n),
          [=](TVec& r) { RandomHypGeometric(m, k, n, r); },
          [=] {
            std::vector<double> cum;
            double sum = 0;
            for (double j = from; j <= to; ++j) cum.push_back(sum += HypGeometricPDF(j, m, k, n));
            return Cdf([=](double x) {
              if (x < from) return 0.0;
              if (x >= to) return 1.0;
              return cum[static_cast<std::size_t>(x - from)];
            });
          },
          mean,
          sd,
          lo,
          hi};
}

std::vector<CountCase> Cases() {
  using namespace rnd;
  const double below = 1 - 1e-9;  // just below a threshold
  const std::int32_t top = 2147483647;
  std::vector<CountCase> cases;
  // Partial sums | table | PTRS (its small-mean log-probabilities below 700).
  for (const double lambda :
       {0.5, PoissonSumsBelow * below, PoissonSumsBelow, PoissonPtrsFrom * below, PoissonPtrsFrom,
        20.0, 699.0, 700.0, 1e6, 1e10, 1e15, 1e18})
    cases.push_back(Poisson(lambda));
  // N passes | table | BTRD, mirrored above P = 1/2; BTRD's look-up logarithms
  // below 1024 attempts.
  const std::int32_t nTable = BinomPassesUpTo + 1;
  const std::int32_t nBtrd = static_cast<std::int32_t>(std::ceil(BinomBtrdFrom / 0.3));
  for (const auto& [n, p] : std::vector<std::pair<std::int32_t, double>>{{BinomPassesUpTo, 0.3},
                                                                         {nTable, 0.3},
                                                                         {nTable, 0.8},
                                                                         {nBtrd - 1, 0.3},
                                                                         {nBtrd - 1, 0.7},
                                                                         {nBtrd, 0.3},
                                                                         {nBtrd, 0.7},
                                                                         {1023, 0.3},
                                                                         {1025, 0.3},
                                                                         {1000000, 0.3},
                                                                         {top, 0.5},
                                                                         {top, 4e-9},
                                                                         {top, 1 - 4e-9}})
    cases.push_back(Binom(n, p));
  // Geometric sums | Poisson counts of gamma means, small and large.
  for (const auto& [r, p] :
       std::vector<std::pair<std::int32_t, double>>{{NegBinomSumsUpTo, 0.35},
                                                    {NegBinomSumsUpTo + 1, 0.35},
                                                    {20, 0.95},
                                                    {50, 0.01},
                                                    {1000000, 0.35},
                                                    {top, 0.5}})
    cases.push_back(NegBinom(r, p));
  // Table | HRUA at a deviation of 20 (19.95 and 20.02), and HRUA for each
  // mapping of the kinds and the sample.
  for (const auto& [m, k, n] :
       std::vector<std::array<std::int32_t, 3>>{{10000, 4000, 2100},
                                                {10000, 4000, 2120},
                                                {100000, 70000, 20000},
                                                {100000, 30000, 80000},
                                                {100000, 70000, 80000},
                                                {top, 5000, 1073741824},
                                                {top, 1073741824, 1073741824}})
    cases.push_back(Hyp(m, k, n));
  return cases;
}

// The whole-number terms of the acceptance tests against mpmath (50 digits):
// loggamma(k + 1) - (k + 1/2) ln k + k - ln sqrt(2 pi); x ln(x/mu) + mu - x at
// x = mu + d; loggamma(a + 1) - loggamma(b + 1). The first two enter sums of
// logarithms of probabilities, so their absolute error is what counts.
TEST(RandomCountTerms, AgainstMpmath) {
  using namespace rnd;
  struct One {
    double k, ref;
  };
  for (const One c : {One{1, 0.081061466795327258220}, One{17, 0.0049013959484347378607},
                      One{100, 0.00083333055563491468338}, One{1e6, 8.3333333333330555556e-8},
                      One{2147483647, 3.8805107293714974367e-11}})
    EXPECT_NEAR(StirlingError(c.k), c.ref, 1e-16) << c.k;
  struct Two {
    double a, b, ref;
  };
  // Bd0(1e300, 1e150) by its series d²/(2 mu) - d³/(6 mu²) + ... = 1/2.
  for (const Two c : {Two{10, -9, 6.697414907005954316}, Two{20, 4.5, 0.47205067791891253028},
                      Two{1e6, 3000, 4.4955067378742480455}, Two{1e15, 3e7, 0.4499999955000000675},
                      Two{1e300, 1e150, 0.5}})
    EXPECT_NEAR(Bd0(c.a, c.b), c.ref, 4e-15) << c.a << " " << c.b;
  for (const Two c : {Two{2147463647, 2147483647, -429751.1588099628738076},
                      Two{1073741823, 1073741854, -644.6268783538141308538},
                      Two{500, 1500, -6863.075726457600622616}, Two{20, 3, 40.54385699152543002885},
                      Two{1000000, 999000, 13815.01089146430744577}})
    EXPECT_REL(LnFactorialDiff(TLnFactorialAt(c.a), c.b), c.ref, 1e-14) << c.a << " " << c.b;
}

class CountingLaw : public ::testing::TestWithParam<CountCase> {};

TEST_P(CountingLaw, ChiSquareFit) {
  const CountCase& c = GetParam();
  const auto x = Draw(kSample, c.draw, 20240613);
  for (const double v : x) {
    ASSERT_EQ(v, std::trunc(v));
    ASSERT_GE(v, c.lo);
    ASSERT_LE(v, c.hi);
  }
  const double step = std::max(1.0, std::floor(c.sd / 6));
  const double lo = std::max(c.lo, std::floor(c.mean - 6 * c.sd));
  const double hi = std::min(c.hi, std::ceil(c.mean + 6 * c.sd));
  const Fit fit = ChiSquareFit(x, c.cdf(), lo, hi, step);
  EXPECT_GE(fit.df, 3);
  EXPECT_GT(fit.significance, 1e-4) << "chi-square " << fit.stat << " with " << fit.df << " df";
}

INSTANTIATE_TEST_SUITE_P(Generators, CountingLaw, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<CountCase>& info) {
                           return info.param.name;
                         });

// A success probability so small that the mean count (1 - P)/P overflows
// gives infinite counts, as the geometric counts of such P do.
TEST(RandomNegBinomEdges, OverflowingMeansGiveInfiniteCounts) {
  for (const std::int32_t r : {3, 40}) {
    for (const double v : Draw(
             2000, [r](TVec& x) { RandomNegBinom(r, 1e-310, x); }, 3))
      ASSERT_EQ(v, INF) << r;
  }
}

// ---------------------------------------------------------------- gamma

// The standardised sample (x - A)/sqrt(A) against the normal law by the
// Kolmogorov distance (the 0.1 % point 1.95/sqrt(n)); at these shapes the
// gamma law is normal to within its skewness 2/sqrt(A), far below what 1e5
// values resolve (and the doubles near A still resolve the deviation). From
// A of about 1e14 on, b ln(x/b) - y of Best's acceptance test had lost its
// digits.
TEST(RandomGammaHuge, StandardisedSampleIsNormal) {
  for (const double a : {1e15, 1e20, 1e25}) {
    auto z = Draw(
        kSample, [a](TVec& r) { RandomGamma(a, 1, r); }, 77);
    for (double& v : z) v = (v - a) / std::sqrt(a);
    std::sort(z.begin(), z.end());
    double d = 0;
    const double n = kSample;
    for (std::size_t i = 0; i < z.size(); ++i) {
      const double f = NormalCDF(z[i]);
      d = std::max({d, (static_cast<double>(i) + 1) / n - f, f - static_cast<double>(i) / n});
    }
    EXPECT_LT(d, 1.95 / std::sqrt(n)) << a;
  }
}

// Above 6e307 the constant 3A - 3/4 overflowed and no candidate was ever
// accepted. The deviation sqrt(A) lies far below the spacing of the doubles
// near A, so every sample is A - 1 rounded, give or take a unit or two.
TEST(RandomGammaHuge, ShapesNearTheTopOfTheRange) {
  for (const double a : {1e300, 6.5e307, DBL_MAX}) {
    for (const double v : Draw(
             5000, [a](TVec& r) { RandomGamma(a, 1, r); }, 78))
      ASSERT_NEAR(v, a, 4 * a * DBL_EPSILON) << a;
  }
  // The beta law of two such shapes: their sum overflows, the ratio does not.
  for (const double v : Draw(
           5000, [](TVec& r) { RandomBeta(DBL_MAX, DBL_MAX, r); }, 79))
    ASSERT_NEAR(v, 0.5, 1e-15);
  // A scale that carries the samples past the largest double gives INF.
  for (const double v : Draw(
           100, [](TVec& r) { RandomGamma(1e308, 10, r); }, 80))
    ASSERT_EQ(v, INF);
}

}  // namespace
}  // namespace orb
