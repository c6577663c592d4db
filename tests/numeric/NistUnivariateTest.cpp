// Mean and standard deviation on the NIST StRD univariate sets, measured as
// log relative error (LRE, digits agreeing with the reference).
#include <gtest/gtest.h>

#include "tests/numeric/NistUnivariate.h"

namespace orb {
namespace {

class NistUnivariate : public ::testing::TestWithParam<nist::UnivariateSet> {};

TEST_P(NistUnivariate, MeanAndStdDevToThirteenDigits) {
  const nist::UnivariateSet& set = GetParam();
  const std::vector<double> data = nist::ReadUnivariate(set.name);
  ASSERT_FALSE(data.empty()) << set.name;
  TVec v;
  nist::Load(v, data);
  const double mean = v.Mean();
  const double sd = v.StdDev(mean);

  // Against the exact values for the data as stored: the algorithm's own error.
  EXPECT_GE(testing::LogRelError(mean, set.exactMean), 13.0) << set.name << " mean " << mean;
  EXPECT_GE(testing::LogRelError(sd, set.exactSD), 13.0) << set.name << " sd " << sd;

  // Against the certified values: 13 digits wherever the data as doubles
  // carry them; NumAcc3 and NumAcc4 reach the limit of their representation.
  const double sdLimit = std::fmin(13.0, testing::LogRelError(set.exactSD, set.certSD));
  EXPECT_GE(testing::LogRelError(mean, set.certMean), 13.0) << set.name;
  EXPECT_GE(testing::LogRelError(sd, set.certSD), sdLimit - 0.01) << set.name;
}

INSTANTIATE_TEST_SUITE_P(StRD, NistUnivariate, ::testing::ValuesIn(nist::kUnivariateSets),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(NistUnivariateData, DataLimitsOfTheHardSets) {
  // The deviation of the doubles themselves: 9.46 and 8.25 digits (see
  // NistUnivariate.h), so these sets cannot be held to 13 digits of the
  // certified value; every other set's data carry more than 13.
  for (const nist::UnivariateSet& set : nist::kUnivariateSets) {
    const double limit = testing::LogRelError(set.exactSD, set.certSD);
    if (std::string(set.name) == "NumAcc3") {
      EXPECT_NEAR(limit, 9.46, 0.01);
    } else if (std::string(set.name) == "NumAcc4") {
      EXPECT_NEAR(limit, 8.25, 0.01);
    } else {
      EXPECT_GE(limit, 13.0) << set.name;
    }
  }
}

}  // namespace
}  // namespace orb
