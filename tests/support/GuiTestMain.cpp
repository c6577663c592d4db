#include <gtest/gtest.h>

#include <QApplication>
#include <QTemporaryDir>

#include "numeric/StartUp.h"
#include "support/CacheBalanceListener.h"

int main(int argc, char** argv) {
  // Widgets tests never need a display.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // Settings that a test does not send to a file of its own land in a
  // folder of this run, never in the user's configuration.
  QTemporaryDir config;
  if (config.isValid()) qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
  ::testing::InitGoogleTest(&argc, argv);
  QApplication app(argc, argv);
  orb::StartUpNumericCore();
  orb::testing::InstallCacheBalanceListener();
  const int rc = RUN_ALL_TESTS();
  orb::ShutDownNumericCore();
  return rc;
}
