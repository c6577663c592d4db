// Accuracy of the distributions against Boost.Math over small parameter grids
// (the bench runs the same checks on dense grids and prints the table).
#include <gtest/gtest.h>

#include "tests/numeric/ProbReference.h"

namespace orb {
namespace {

using probref::Check;

// Every point of every check within its bound; the worst point is named.
void ExpectWithinBounds(const std::vector<Check>& checks) {
  ASSERT_GE(checks.size(), 20u);
  for (const Check& c : checks) {
    const probref::Point* worst = &c.points.front();
    for (const auto& p : c.points)
      if (testing::RelError(p.ours, p.ref) > testing::RelError(worst->ours, worst->ref)) worst = &p;
    EXPECT_LE(testing::RelError(worst->ours, worst->ref), c.bound)
        << c.name << ": " << c.points.size() << " points, worst " << probref::Describe(c, *worst);
  }
}

// P in [1e-3, 1 - 1e-3], shapes and degrees of freedom from 0.5 to 1000:
// relative error within 1e-13 for every function, discrete quantiles exact.
TEST(ProbAccuracy, CentralRangeAgainstBoostMath) {
  ExpectWithinBounds(probref::Checks(probref::CentralGrid(11)));
}

// P down to 1e-100 (1e-300 for the normal law and erfc; 1e-30 for the Newton
// inverses of the beta, gamma, chi-square, t and F laws): still within 1e-13.
TEST(ProbAccuracy, LowerTailAgainstBoostMath) {
  ExpectWithinBounds(probref::Checks(probref::LowerTailGrid(7)));
}

// 1 - P down to 1e-12: within 1e-13 relative to the value itself.
TEST(ProbAccuracy, UpperTailAgainstBoostMath) {
  ExpectWithinBounds(probref::Checks(probref::UpperTailGrid(7)));
}

}  // namespace
}  // namespace orb
