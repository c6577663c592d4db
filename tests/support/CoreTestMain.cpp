/*
 * Entry point of the core tests: gtest takes its flags, the numeric core starts, the tests run,
 * then the core shuts down.
 */
#include <gtest/gtest.h>

#include "numeric/StartUp.h"
#include "support/CacheBalanceListener.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  orb::StartUpNumericCore();
  orb::testing::InstallCacheBalanceListener();
  // The result is held so the core shuts down before main returns it.
  const int rc = RUN_ALL_TESTS();
  orb::ShutDownNumericCore();
  return rc;
}
