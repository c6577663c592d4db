// Principal components, z-scores, Bartlett's test and factorial designs.
#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <string>
#include <vector>

#include "numeric/Orbanum.h"
#include "statistics/Statistics.h"
#include "support/ErrorMessage.h"

namespace orb {
namespace {

using orb::testing::ErrorMessage;

std::vector<double> Column(const TQrm& M, int j) {
  std::vector<double> c;
  for (int i = 0; i < M.Rows(); ++i) c.push_back(M(i, j));
  return c;
}

// ---------------------------------------------------------------------------
// Full factorial designs

TEST(FullFactDesign, TwoLevelsCountInBinary) {
  TQrm d;
  FullFactDesign(3, d, nullptr);
  ASSERT_EQ(8, d.Rows());
  ASSERT_EQ(3, d.Cols());
  for (int r = 0; r < 8; ++r)
    for (int j = 0; j < 3; ++j) EXPECT_EQ((r >> (2 - j)) & 1, d(r, j)) << r << "," << j;

  // MulVec[0] scales the last column, MulVec[2] the first: the row sums are
  // the subset sums of {1, 2, 3}.
  TVec mul;
  mul.SetIt(false, {1.0, 2.0, 3.0});
  FullFactDesign(3, d, &mul);
  EXPECT_EQ((std::vector<double>{0, 0, 0, 0, 3, 3, 3, 3}), Column(d, 0));
  EXPECT_EQ((std::vector<double>{0, 1, 0, 1, 0, 1, 0, 1}), Column(d, 2));
  const double sums[] = {0, 1, 2, 3, 3, 4, 5, 6};
  for (int r = 0; r < 8; ++r) EXPECT_EQ(sums[r], d(r, 0) + d(r, 1) + d(r, 2));

  FullFactDesign(0, d, nullptr);
  EXPECT_EQ(1, d.Rows());
  EXPECT_EQ(0, d.Cols());
}

TEST(FullFactDesign, TwoLevelFailures) {
  TQrm d;
  TVec mul;
  mul.SetIt(false, {1.0, 2.0});
  EXPECT_EQ("FullFactDesign : FullFactDesign : MulVec.Length <> n",
            ErrorMessage([&] { FullFactDesign(3, d, &mul); }));
  // The design is sized and zeroed before the check.
  EXPECT_EQ(8, d.Rows());
  EXPECT_EQ(0.0, d(7, 2));
  for (int n : {-1, 31, 1000})
    EXPECT_EQ("FullFactDesign : FullFactDesign: (N < 0) or (N > 30)",
              ErrorMessage([&] { FullFactDesign(n, d, nullptr); }))
        << n;
}

TEST(FullFactDesign, MultiLevelColumnZeroChangesFastest) {
  TQrm d;
  TVec levels;
  levels.SetIt(false, {2.0, 3.0});
  FullFactDesign(levels, d);
  ASSERT_EQ(6, d.Rows());
  ASSERT_EQ(2, d.Cols());
  EXPECT_EQ((std::vector<double>{1, 2, 1, 2, 1, 2}), Column(d, 0));
  EXPECT_EQ((std::vector<double>{1, 1, 2, 2, 3, 3}), Column(d, 1));

  levels.SetIt(false, {3.0, 1.0, 2.0});
  FullFactDesign(levels, d);
  ASSERT_EQ(6, d.Rows());
  EXPECT_EQ((std::vector<double>{1, 2, 3, 1, 2, 3}), Column(d, 0));
  EXPECT_EQ((std::vector<double>{1, 1, 1, 1, 1, 1}), Column(d, 1));
  EXPECT_EQ((std::vector<double>{1, 1, 1, 2, 2, 2}), Column(d, 2));

  // Rows are the truncated product of the levels; each column cycles through
  // its truncated level count.
  levels.SetIt(false, {2.5, 2.0});
  FullFactDesign(levels, d);
  ASSERT_EQ(5, d.Rows());
  EXPECT_EQ((std::vector<double>{1, 2, 1, 2, 1}), Column(d, 0));
  EXPECT_EQ((std::vector<double>{1, 1, 2, 2, 1}), Column(d, 1));

  // A factor without levels leaves no runs (also when the product of the
  // other fractional levels is positive).
  levels.SetIt(false, {0.5, 4.0});
  FullFactDesign(levels, d);
  EXPECT_EQ(0, d.Rows());
  EXPECT_EQ(2, d.Cols());

  levels.Size(0, false);
  FullFactDesign(levels, d);
  EXPECT_EQ(1, d.Rows());
  EXPECT_EQ(0, d.Cols());
}

TEST(FullFactDesign, MultiLevelFailures) {
  TQrm d;
  TVec levels;
  for (double bad : {-1.0, NaN}) {
    levels.SetIt(false, {2.0, bad});
    EXPECT_EQ("FullFactDesign : FullFactDesign: Levels[i] < 0",
              ErrorMessage([&] { FullFactDesign(levels, d); }));
  }
  levels.SetIt(false, {65536.0, 65536.0});
  EXPECT_EQ("FullFactDesign : FullFactDesign: too many rows",
            ErrorMessage([&] { FullFactDesign(levels, d); }));
  levels.SetIt(false, {2.0, INF});
  EXPECT_EQ("FullFactDesign : FullFactDesign: too many rows",
            ErrorMessage([&] { FullFactDesign(levels, d); }));
  levels.SetIt(false, {0.0, INF});  // no level: no runs
  FullFactDesign(levels, d);
  EXPECT_EQ(0, d.Rows());
  levels.SetIt(true, {2.0, 0.0});
  EXPECT_EQ("FullFactDesign : FullFactDesign: Levels.Complex = True",
            ErrorMessage([&] { FullFactDesign(levels, d); }));
}

}  // namespace
}  // namespace orb
