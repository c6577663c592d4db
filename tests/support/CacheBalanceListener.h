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

}  // namespace orb::testing
