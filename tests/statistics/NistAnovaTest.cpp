// One-way analysis of variance on the eleven NIST StRD ANOVA sets, in both data
// layouts, against the certified tables and against the exact tables of the
// data as doubles (see NistAnova.h).
#include <gtest/gtest.h>

#include "statistics/Regress.h"
#include "tests/statistics/NistAnova.h"

namespace orb {

namespace nist {
// Names the set in test output instead of a dump of its bytes.
void PrintTo(const AnovaSet& set, std::ostream* os) { *os << set.name; }
}  // namespace nist

namespace {

using nist::AnovaSet;
using nist::AnovaValues;

AnovaValues Of(const TAnova1Table& t) {
  return {t.SSBetween, t.SSWithin, t.MSBetween, t.MSWithin, t.F};
}

// Digits demanded against the certified table: 9 for the lower and average
// sets; for the higher sets the data as doubles hold no more than 3.9 digits
// of the certified values (NistAnova.h), so the demand is that ceiling.
double CertifiedDigits(const AnovaSet& set) {
  return std::string(set.difficulty) == "higher" ? 3.8 : 9.0;
}

// Against the exact table of the same doubles the algorithm loses at most a
// digit or two, also where the data have 13 constant leading digits.
constexpr double kExactDigits = 13.0;

class NistAnova : public ::testing::TestWithParam<AnovaSet> {};

TEST_P(NistAnova, GroupedLayout) {
  const AnovaSet& set = GetParam();
  const nist::AnovaData d = nist::ReadAnova(set.name);
  ASSERT_EQ(d.response.size(), static_cast<std::size_t>(set.dfBetween + set.dfWithin + 1));
  auto [data, groups] = TakeVecs<2>();
  nist::LoadGrouped(d, *data, *groups);
  double p = -1;
  const TAnova1Table t = ANOVA1(*data, *groups, p, 0.05);
  EXPECT_EQ(t.DFBetween, set.dfBetween);
  EXPECT_EQ(t.DFWithin, set.dfWithin);
  EXPECT_EQ(t.DFTotal, set.dfBetween + set.dfWithin);
  EXPECT_GE(nist::MinLRE(Of(t), set.cert), CertifiedDigits(set));
  EXPECT_GE(nist::MinLRE(Of(t), set.exact), kExactDigits);
  EXPECT_GE(p, 0.0);
  EXPECT_LE(p, 1.0);
}

TEST_P(NistAnova, MatrixLayout) {
  const AnovaSet& set = GetParam();
  const nist::AnovaData d = nist::ReadAnova(set.name);
  CachedQrm data;
  nist::LoadMatrix(d, *data);
  ASSERT_EQ(data->Cols(), set.dfBetween + 1);
  double p = -1;
  const TAnova1Table t = ANOVA1(*data, p, 0.05);
  EXPECT_EQ(t.DFBetween, set.dfBetween);
  EXPECT_EQ(t.DFWithin, set.dfWithin);
  EXPECT_GE(nist::MinLRE(Of(t), set.cert), CertifiedDigits(set));
  EXPECT_GE(nist::MinLRE(Of(t), set.exact), kExactDigits);
}

INSTANTIATE_TEST_SUITE_P(AllSets, NistAnova, ::testing::ValuesIn(nist::kAnovaSets),
                         [](const ::testing::TestParamInfo<AnovaSet>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
}  // namespace orb
