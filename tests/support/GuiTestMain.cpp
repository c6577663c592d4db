#include <gtest/gtest.h>

#include <QApplication>

#include "numeric/StartUp.h"
#include "support/CacheBalanceListener.h"

int main(int argc, char** argv) {
  // Widgets tests never need a display.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  ::testing::InitGoogleTest(&argc, argv);
  QApplication app(argc, argv);
  orb::StartUpNumericCore();
  orb::testing::InstallCacheBalanceListener();
  const int rc = RUN_ALL_TESTS();
  orb::ShutDownNumericCore();
  return rc;
}
