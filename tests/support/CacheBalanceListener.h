// Fails any test that leaves a cached vector or matrix taken.
#pragma once

#include <gtest/gtest.h>

namespace orb::testing {

class CacheBalanceListener : public ::testing::EmptyTestEventListener {
 public:
  void OnTestStart(const ::testing::TestInfo& info) override;
  void OnTestEnd(const ::testing::TestInfo& info) override;

 private:
  int vectorsAtStart_ = 0;
  int matricesAtStart_ = 0;
};

// Installs the listener; called by both test mains after start-up.
void InstallCacheBalanceListener();

// Path of a file in tests/data.
std::string TestDataPath(const std::string& name);

}  // namespace orb::testing
