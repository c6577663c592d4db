// The test kit's cache-balance listener: a test that ends with a cached
// vector or matrix still taken fails, one that gives them back does not.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <optional>

#include "numeric/Orbanum.h"
#include "numeric/Qrm.h"
#include "support/CacheBalanceListener.h"

namespace orb {
namespace {

const ::testing::TestInfo& ThisTest() {
  return *::testing::UnitTest::GetInstance()->current_test_info();
}

TEST(CacheBalanceListener, ATestThatKeepsACachedVectorFails) {
  testing::CacheBalanceListener listener;
  listener.OnTestStart(ThisTest());
  std::optional<CachedVec> kept;
  kept.emplace();
  EXPECT_NONFATAL_FAILURE(listener.OnTestEnd(ThisTest()), "vectors taken");
  kept.reset();
}

TEST(CacheBalanceListener, ATestThatKeepsACachedMatrixFails) {
  testing::CacheBalanceListener listener;
  listener.OnTestStart(ThisTest());
  std::optional<CachedQrm> kept;
  kept.emplace();
  EXPECT_NONFATAL_FAILURE(listener.OnTestEnd(ThisTest()), "matrices taken");
  kept.reset();
}

TEST(CacheBalanceListener, ATestThatGivesEverythingBackPasses) {
  testing::CacheBalanceListener listener;
  listener.OnTestStart(ThisTest());
  {
    CachedVec v;
    CachedQrm m;
    v->Size(3, false);
    m->Size(2, 2, false);
  }
  listener.OnTestEnd(ThisTest());
}

}  // namespace
}  // namespace orb
