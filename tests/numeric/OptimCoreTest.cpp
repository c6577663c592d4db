// The shared pieces of the minimizers: GradStepSize, the iteration log's
// number text, XConverged, the line search, Brent's minimizer, and the
// simplex method's construction and counting rules. Reference values are
// analytic (minima of parabolas, hand-rounded log texts).
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "numeric/Optimization.h"
#include "tests/numeric/VecBuild.h"

namespace orb {
namespace {

using namespace orb::testing;

std::span<void* const> NoPtrs() { return {}; }
std::span<const double> NoConsts() { return {}; }

// ---------------------------------------------------------------- GradStepSize and the log

TEST(OptimCore, GradStepSizeAfterStartUp) {
  // 2^(-52/7)/4 = 0.00145116629798530... (mpmath: mp.power(2, -mpf(52)/7)/4)
  EXPECT_NEAR(GradStepSize, 0.0014511662979853, 1e-17);
}

TEST(OptimCore, LogDigitsFromTolerance) {
  struct Case {
    double tol;
    int digits;
  };
  const Case cases[] = {{1e-8, 8}, {1e-3, 3},    {3.2e-5, 4}, {10, 1},   {1, 0},
                        {0, 18},   {1e-300, 18}, {NaN, 0},    {INF, 18}, {-1e-4, 0}};
  for (const Case& c : cases) EXPECT_EQ(OptLogDigits(c.tol), c.digits) << c.tol;
}

TEST(OptimCore, LogValueTwoSignificantDigits) {
  struct Case {
    double x;
    int digits;
    const char* text;
  };
  // Rounded once, at the second significant digit or at the last decimal,
  // half away from zero; three or more integer digits go to the general
  // format with two digits.
  const Case cases[] = {
      {24.2, 8, "24.00000000"},
      {0.0123456, 8, "0.01200000"},
      {-3.14159, 3, "-3.100"},
      {0.0449, 2, "0.04"},
      {0.0451, 2, "0.05"},
      {0.5, 0, "1"},
      {7.25, 0, "7"},
      {2.5e-9, 8, "0.00000000"},
      {1.25e-6, 8, "0.00000130"},
      {0, 3, "0.000"},
      {123.4, 4, "1.2E2"},
      {99.7, 2, "1E2"},
      {-1234567, 1, "-1.2E6"},
      {9.96, 1, "10.0"},
      {1e-12, 18, "0.000000000001000000"},
      {NaN, 4, "NAN"},
      {INF, 4, "INF"},
      {-INF, 4, "-INF"},
  };
  for (const Case& c : cases) EXPECT_EQ(OptLogValue(c.x, c.digits), c.text) << c.x;
  EXPECT_EQ(OptLogLine(7, 24.2, 8), "0007      24.00000000");
  EXPECT_EQ(OptLogLine(12345, 0.5, 1), "12345      0.5");
}

// ---------------------------------------------------------------- XConverged

TEST(OptimCore, XConvergedRelativeAndAbsolute) {
  const std::vector<double> old = {100, 0, -2};
  EXPECT_TRUE(XConverged(old, std::vector<double>{100.5, 0.009, -2.01}, 0.01));
  // Relative to |XOld[i]|: 1.0 against 100 fails the 1% test.
  EXPECT_FALSE(XConverged(old, std::vector<double>{101.0, 0.0, -2.0}, 0.01));
  // Tol alone where XOld[i] = 0.
  EXPECT_FALSE(XConverged(old, std::vector<double>{100, 0.01, -2}, 0.01));
  // Strict: no point passes Tol = 0, a NaN never passes.
  EXPECT_FALSE(XConverged(old, old, 0.0));
  EXPECT_FALSE(XConverged(old, std::vector<double>{100, NaN, -2}, 0.5));
  EXPECT_TRUE(XConverged({}, {}, 0.0));
}

// ---------------------------------------------------------------- line search

// f(x) = sum (x_i - 1)^2 / 2 along S = -g from 0: the exact step is 1.
struct LineFixture {
  TOptFunction fun = [](std::span<const double> p, std::span<const double>,
                        std::span<void* const>) {
    double s = 0;
    for (double v : p) s += 0.5 * (v - 1) * (v - 1);
    return s;
  };
  TOptGradProcedure grad = [](const TOptFunction&, std::span<const double> p,
                              std::span<const double>, std::span<void* const>, TVec& g) {
    for (std::size_t i = 0; i < p.size(); ++i) g[int(i)] = p[i] - 1;
  };
};

TEST(OptimCore, LineSearchAcceptsTheFullStepAndItsGradient) {
  LineFixture lf;
  for (bool soft : {true, false}) {
    R x0{0, 0}, s{1, 1}, g{-1, -1};
    double fmin = 1.0, alpha = -1;
    LineSearch(lf.fun, lf.grad, x0, s, g, fmin, alpha, NoConsts(), NoPtrs(), soft);
    // Soft: a = 1 satisfies sufficient decrease and the curvature condition
    // at once. Close: a = 1 descends, a = 2 has dg > 0 and ends the expansion;
    // sectioning lands on the minimum of the parabola, a = 1 again.
    EXPECT_NEAR(alpha, 1.0, 1e-12) << soft;
    EXPECT_NEAR(fmin, 0.0, 1e-24) << soft;
    EXPECT_NEAR(g[0], 0.0, 1e-12) << soft;
  }
}

TEST(OptimCore, SoftSearchEndsOnItsCurvatureConstant) {
  // Along S = 0.1 the minimum lies at a = 10; the slope ratio g'S/g0'S is
  // 1 - a/10. At 0.99 the first probe (ratio 0.9) ends the search; at 0.5
  // the expansion 1, 2, 4, 8 goes on until the ratio is 0.2.
  LineFixture lf;
  for (const double c2 : {0.99, 0.5}) {
    R x0{0}, s{0.1}, g{-1};
    double fmin = 0.5, alpha = 0;
    LineSearch(lf.fun, lf.grad, x0, s, g, fmin, alpha, NoConsts(), NoPtrs(), true, c2);
    EXPECT_EQ(alpha, c2 == 0.5 ? 8.0 : 1.0) << c2;
    EXPECT_NEAR(g[0], c2 == 0.5 ? -0.2 : -0.9, 1e-15) << c2;
  }
}

// A step settles when the trial step descended, the search was not stopped
// at its largest step, and the slope fell to half its start or below.
TEST(OptimCore, LineSearchTellsWhetherTheStepSettled) {
  LineFixture lf;
  struct Case {
    double s;  // S along the line from 0 with the minimum at a = 1/s
    bool soft;
    bool settled;
  };
  const Case cases[] = {
      {1.0, true, true},     // the full step lands on the minimum
      {1.0, false, true},    // the close search too
      {0.1, true, false},    // accepted at a = 1 with 90 % of the slope left
      {1e-3, true, false},   // cut off at a = 32, the minimum lies at 1000
      {1e-3, false, false},  // the close search likewise
      {16.0, true, false},   // the trial step overshoots: cut back to 1/16
      {16.0, false, false},
  };
  for (const Case& c : cases) {
    R x0{0}, s{c.s}, g{-1};
    double fmin = 0.5, alpha = 0;
    bool settled = !c.settled;
    LineSearch(lf.fun, lf.grad, x0, s, g, fmin, alpha, NoConsts(), NoPtrs(), c.soft, kSoftSearchC2,
               &settled);
    EXPECT_GT(alpha, 0) << c.s << " " << c.soft;
    EXPECT_EQ(settled, c.settled) << c.s << " " << c.soft << " alpha " << alpha;
  }
  // Nothing accepted: no settled step.
  R x0{0}, s{-1}, g{-1};
  double fmin = 0.5, alpha = 0;
  bool settled = true;
  LineSearch(lf.fun, lf.grad, x0, s, g, fmin, alpha, NoConsts(), NoPtrs(), true, kSoftSearchC2,
             &settled);
  EXPECT_EQ(alpha, 0);
  EXPECT_FALSE(settled);
}

// A change of the objective over a step lies between A·Slope0 and A·Slope
// wherever the slope runs monotonically between them; one outside by more
// than the whole decrease A·|Slope0| is rounding.
TEST(OptimCore, UnresolvedStepTellsRoundingFromADecrease) {
  struct Case {
    const char* what;
    double a, change, slope0, slope;
    bool unresolved;
  };
  const Case cases[] = {
      // 1 - a + a^2/2 from a = 0 to 1: -1/2, slopes -1 and 0.
      {"parabola", 1, -0.5, -1, 0, false},
      // A convex objective far beyond its minimum: the rise lies within the
      // slopes, however steep.
      {"overshoot", 1, 500, -1, 2000, false},
      {"overshoot, half step", 0.5, 250, -1, 2000, false},
      // 5e-16 promised, 2e-14 of rounding either way.
      {"rounding up", 1, 2e-14, -5e-16, 4e-18, true},
      {"rounding down", 1, -2e-14, -5e-16, -4e-16, true},
      // Rounding smaller than the promise: the decrease still counts.
      {"rounding below the promise", 1, 3e-16, -5e-16, 4e-18, false},
      {"infinite value", 1, INF, -1, 0, false},
      {"NaN slope", 1, 1, -1, NaN, false},
      {"no step", 0, 1, -1, 0, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(UnresolvedStep(c.a, c.change, c.slope0, c.slope), c.unresolved) << c.what;
}

// The line search judges its trial step a = 1: 0.5·(x - 1)^2 from 1 - 1e-9
// along the Newton step S = 1e-9 promises a decrease of 1e-18; a last bit of
// 1e-16 flipping on the way is rounding, a smooth objective is not.
TEST(OptimCore, LineSearchTellsAnUnresolvedTrialStep) {
  LineFixture lf;
  const TOptFunction flipped = [&lf](std::span<const double> p, std::span<const double> c,
                                     std::span<void* const> pc) {
    return lf.fun(p, c, pc) + (p[0] > 1 - 5e-10 ? 1e-16 : 0.0);
  };
  for (bool soft : {true, false}) {
    for (bool flip : {false, true}) {
      R x0{1 - 1e-9}, s{1e-9}, g{-1e-9};
      double fmin = flip ? flipped(x0.Values(), {}, {}) : lf.fun(x0.Values(), {}, {});
      double alpha = 0;
      bool unresolved = !flip;
      LineSearch(flip ? flipped : lf.fun, lf.grad, x0, s, g, fmin, alpha, NoConsts(), NoPtrs(),
                 soft, kSoftSearchC2, nullptr, &unresolved);
      EXPECT_EQ(unresolved, flip) << soft;
    }
  }
  // A smooth trial step that overshoots tenfold, or falls short tenfold, is
  // resolved.
  for (const double sv : {10.0, 0.1}) {
    R x0{0}, s{sv}, g{-1};
    double fmin = 0.5, alpha = 0;
    bool unresolved = true;
    LineSearch(lf.fun, lf.grad, x0, s, g, fmin, alpha, NoConsts(), NoPtrs(), true, kSoftSearchC2,
               nullptr, &unresolved);
    EXPECT_FALSE(unresolved) << sv;
  }
}

TEST(OptimCore, LineSearchExpandsToItsLargestStep) {
  LineFixture lf;
  // Close search along a tiny S: the minimum lies at a = 1000, beyond
  // MaxAlpha = 32; the expansion 1, 2, 4, 8, 16, 32 (2.5 * 16 > 32 caps the
  // last doubling) accepts every probe and ends there.
  R x0{0}, s{0.001}, g{-1};
  double fmin = 0.5, alpha = 0;
  const int count = LineSearch(lf.fun, lf.grad, x0, s, g, fmin, alpha, NoConsts(), NoPtrs(), false);
  EXPECT_EQ(alpha, 32.0);
  EXPECT_EQ(count, 5);
  EXPECT_DOUBLE_EQ(fmin, 0.5 * (1 - 0.032) * (1 - 0.032));
}

TEST(OptimCore, LineSearchRefusesAscentAndNaNSlopes) {
  LineFixture lf;
  for (double sv : {1.0, 0.0, NaN}) {
    R x0{0}, s{sv}, g{1};  // g'S >= 0, or undefined
    double fmin = 0.5, alpha = 7;
    EXPECT_EQ(LineSearch(lf.fun, lf.grad, x0, s, g, fmin, alpha, NoConsts(), NoPtrs(), true), 0);
    EXPECT_EQ(alpha, 0.0);
    EXPECT_EQ(fmin, 0.5);
    EXPECT_EQ(g[0], 1.0);
  }
}

TEST(OptimCore, LineSearchNeverAcceptsANaNObjective) {
  // NaN beyond x = 0.5: the sufficient-decrease test would pass a NaN.
  TOptFunction fun = [](std::span<const double> p, std::span<const double>,
                        std::span<void* const>) {
    return p[0] > 0.5 ? NaN : 0.5 * (p[0] - 1) * (p[0] - 1);
  };
  LineFixture lf;
  for (bool soft : {true, false}) {
    R x0{0}, s{1}, g{-1};
    double fmin = 0.5, alpha = 0;
    LineSearch(fun, lf.grad, x0, s, g, fmin, alpha, NoConsts(), NoPtrs(), soft);
    EXPECT_FALSE(std::isnan(fmin)) << soft;
    EXPECT_GT(alpha, 0.0) << soft;
    EXPECT_LE(alpha, 0.5) << soft;
    EXPECT_LT(fmin, 0.5) << soft;
  }
}

// ---------------------------------------------------------------- Brent

TEST(OptimCore, MinBrentParabolaInBothBracketOrders) {
  int calls = 0;
  TOptFunction f = [&](std::span<const double> t, std::span<const double>, std::span<void* const>) {
    ++calls;
    return (t[0] - 0.3) * (t[0] - 0.3) + 2;
  };
  double x1 = 0, x2 = 0;
  const int i1 = MinBrent(f, NoConsts(), 0, 1, NoPtrs(), x1, 100, 1e-8);
  const int c1 = calls;
  const int i2 = MinBrent(f, NoConsts(), 1, 0, NoPtrs(), x2, 100, 1e-8);
  EXPECT_NEAR(x1, 0.3, 1e-8);
  EXPECT_EQ(x1, x2);  // the same search, step for step
  EXPECT_EQ(i1, i2);
  EXPECT_EQ(calls, 2 * c1);
  EXPECT_LT(i1, 10);  // a parabola is found by interpolation
}

TEST(OptimCore, MinBrentLogAndIterationLimit) {
  TOptFunction f = [](std::span<const double> t, std::span<const double>, std::span<void* const>) {
    return std::fabs(t[0] - 0.7);
  };
  std::vector<std::string> log;
  double x = 0;
  // MaxIter = 2 allows three iterations.
  EXPECT_EQ(MinBrent(f, NoConsts(), 0, 1, NoPtrs(), x, 2, 1e-10, &log), 3);
  ASSERT_EQ(log.size(), 5u);
  EXPECT_EQ(log[0], "MinBrent");
  EXPECT_EQ(log[1], "Iteration x");
  // The first x is the golden point (3 - sqrt 5)/2 = 0.381966..., numbered 0002.
  EXPECT_EQ(log[2], "0002      0.3800000000");
  EXPECT_EQ(log[3].substr(0, 10), "0003      ");
  EXPECT_EQ(MinBrent(f, NoConsts(), 0, 1, NoPtrs(), x, -1, 1e-10), 0);
  EXPECT_NEAR(x, 0.3819660112501051, 1e-15);
}

// ---------------------------------------------------------------- simplex rules

TEST(OptimCore, SimplexOneParameterAtZeroStartsFromZeroPointZeroZeroTwoFive) {
  std::vector<double> seen;
  TOptFunction f = [&](std::span<const double> p, std::span<const double>, std::span<void* const>) {
    seen.push_back(p[0]);
    return (p[0] - 1) * (p[0] - 1);
  };
  double par[1] = {0};
  double fmin = 0;
  TOptStopReason sr;
  Simplex(f, par, NoConsts(), NoPtrs(), fmin, sr, 0, 1e-10);
  ASSERT_GE(seen.size(), 2u);
  EXPECT_EQ(seen[0], 0.0025);
  EXPECT_EQ(seen[1], 0.0);
}

TEST(OptimCore, SimplexScalesNonZeroCoordinates) {
  std::vector<std::vector<double>> seen;
  TOptFunction f = [&](std::span<const double> p, std::span<const double>, std::span<void* const>) {
    seen.emplace_back(p.begin(), p.end());
    return p[0] * p[0] + p[1] * p[1];
  };
  double par[2] = {2, 0};
  double fmin;
  TOptStopReason sr;
  Simplex(f, par, NoConsts(), NoPtrs(), fmin, sr, 0, 1e-10);
  ASSERT_GE(seen.size(), 3u);
  EXPECT_EQ(seen[0], (std::vector<double>{2.1, 0}));
  EXPECT_EQ(seen[1], (std::vector<double>{2, 0.0025}));
  EXPECT_EQ(seen[2], (std::vector<double>{2, 0}));
}

TEST(OptimCore, SimplexMaxIterZeroMakesOneIterationOverConverged) {
  TOptFunction f = [](std::span<const double> p, std::span<const double>, std::span<void* const>) {
    return (p[0] - 1) * (p[0] - 1);
  };
  double par[1] = {0};
  double fmin;
  TOptStopReason sr;
  std::vector<std::string> log;
  // Tol = 1e10: the spread is below it after the first iteration.
  EXPECT_EQ(Simplex(f, par, NoConsts(), NoPtrs(), fmin, sr, 0, 1e10, &log), 1);
  EXPECT_EQ(sr, srMaxIterations);
  // Without the limit the same run converges.
  EXPECT_EQ(Simplex(f, par, NoConsts(), NoPtrs(), fmin, sr, 5, 1e10), 1);
  EXPECT_EQ(sr, srConverged);
  ASSERT_EQ(log.size(), 3u);
  EXPECT_EQ(log[0], "Simplex");
  EXPECT_EQ(log[1], "Iteration Fun");
  // Vertices 0.0025 (f = 0.99500625) and 0 (f = 1): the best is 0.99500625.
  // Digits = |log10(1e10)| = 10; 0.995... rounds to two digits as 1.0.
  EXPECT_EQ(log[2], "0000      1.0000000000");
}

}  // namespace
}  // namespace orb
