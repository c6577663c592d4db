// Accuracy of MulLinRegress and RegressTest on the NIST StRD linear
// regression problems: certified coefficients, their standard deviations,
// the residual standard deviation, R squared and F. Accuracy is the log
// relative error (-log10|x| where the certified value is 0), capped at the
// 15 digits the files carry.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "statistics/Regress.h"
#include "tests/statistics/NistRegress.h"

namespace orb {
namespace {

struct Case {
  const char* name;
  const char* path;  // below tests/data
  int degree;        // polynomial in x of this degree, or -1: the predictors as they stand
  bool constant;
  double digits;  // asserted for every value
};

class NistLinear : public ::testing::TestWithParam<Case> {};

TEST_P(NistLinear, CertifiedValues) {
  const Case c = GetParam();
  const nist::LlsProblem p = nist::ReadLls(c.name, c.path);
  const int n = static_cast<int>(p.rows.size());
  ASSERT_GT(n, 0) << c.path;
  const int cols = c.degree >= 0 ? c.degree : static_cast<int>(p.rows[0].size()) - 1;
  ASSERT_EQ(static_cast<int>(p.b.size()), cols + (c.constant ? 1 : 0));
  auto [y, b, yc, res, sd] = TakeVecs<5>();
  auto [a, v] = TakeQrms<2>();
  y->Size(n, false);
  a->Size(n, cols, false);
  for (int i = 0; i < n; ++i) {
    const std::vector<double>& r = p.rows[std::size_t(i)];
    (*y)[i] = r[0];
    for (int j = 0; j < cols; ++j)
      (*a)(i, j) = c.degree >= 0 ? IntPower(r[1], j + 1) : r[std::size_t(j + 1)];
  }
  MulLinRegress(*y, *a, *b, c.constant, yc.get(), v.get());
  TRegStats s;
  RegressTest(*y, *yc, v.get(), s, *res, *sd, c.constant);
  ASSERT_EQ(b->Length(), static_cast<int>(p.b.size()));
  double worst = 15;
  auto check = [&](double x, double cert, const char* what, int index = -1) {
    const double lre = testing::LogRelError(x, cert);
    worst = std::fmin(worst, lre);
    EXPECT_GE(lre, c.digits) << what << (index >= 0 ? std::to_string(index) : "") << " = " << x
                             << ", certified " << cert;
  };
  for (std::size_t j = 0; j < p.b.size(); ++j) {
    check((*b)[int(j)], p.b[j], "B", int(j));
    check((*sd)[int(j)], p.sd[j], "SD", int(j));
  }
  check(std::sqrt(s.ResidualVar), p.residualSD, "residual SD");
  check(s.R2, p.r2, "R2");
  if (IsInf(p.f)) {
    // The exact fits: certified F is infinite, ours is the regression mean
    // square over a residual variance of rounding errors.
    EXPECT_GT(s.F, 1e20) << "F";
  } else {
    check(s.F, p.f, "F");
  }
  ::testing::Test::RecordProperty("LRE", std::to_string(worst));
}

// Longley, Filip and Wampler1-5 are shared with the numeric tests' copies.
INSTANTIATE_TEST_SUITE_P(Problems, NistLinear,
                         ::testing::Values(Case{"Norris", "nist/lls/Norris.dat", -1, true, 9},
                                           Case{"NoInt1", "nist/lls/NoInt1.dat", -1, false, 9},
                                           Case{"NoInt2", "nist/lls/NoInt2.dat", -1, false, 9},
                                           Case{"Filip", "Filip.dat", 10, true, 7},
                                           Case{"Longley", "Longley.dat", -1, true, 9},
                                           Case{"Wampler1", "Wampler1.dat", 5, true, 9},
                                           Case{"Wampler2", "Wampler2.dat", 5, true, 9},
                                           Case{"Wampler3", "Wampler3.dat", 5, true, 9},
                                           Case{"Wampler4", "Wampler4.dat", 5, true, 9},
                                           Case{"Wampler5", "Wampler5.dat", 5, true, 9}),
                         [](const ::testing::TestParamInfo<Case>& i) {
                           return std::string(i.param.name);
                         });

}  // namespace
}  // namespace orb
