#include <gtest/gtest.h>

#include <QApplication>
#include <QTemporaryDir>

#include "components/ModalDialogs.h"
#include "numeric/StartUp.h"
#include "support/CacheBalanceListener.h"

namespace {

// What a test meets that did not script the dialogs: a failure instead of a
// dialog that would wait for a user who is not there. Windows shown modally
// run their real loop, which a test ends by closing them; beeps are silent.
class TUnexpectedDialogs : public orb::TModalDialogs {
 public:
  bool InputQuery(QWidget*, const QString& caption, const QString&, QString&) override {
    ADD_FAILURE() << "unexpected input box " << caption.toStdString();
    return false;
  }
  bool OpenFileName(QWidget*, orb::TFileDialogRequest& r) override {
    ADD_FAILURE() << "unexpected open-file dialog " << r.Title.toStdString();
    return false;
  }
  bool SaveFileName(QWidget*, orb::TFileDialogRequest& r) override {
    ADD_FAILURE() << "unexpected save-file dialog " << r.Title.toStdString();
    return false;
  }
  void ShowError(QWidget*, const QString& text) override {
    ADD_FAILURE() << "unexpected error message " << text.toStdString();
  }
  bool Confirm(QWidget*, const QString& caption, const QString&) override {
    ADD_FAILURE() << "unexpected question " << caption.toStdString();
    return false;
  }
  void Beep() override {}
};

}  // namespace

int main(int argc, char** argv) {
  // Widgets tests never need a display.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // Settings that a test does not send to a file of its own land in a
  // folder of this run, never in the user's configuration.
  QTemporaryDir config;
  if (config.isValid()) qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
  ::testing::InitGoogleTest(&argc, argv);
  QApplication app(argc, argv);
  orb::SetModalDialogs(std::make_unique<TUnexpectedDialogs>());
  orb::StartUpNumericCore();
  orb::testing::InstallCacheBalanceListener();
  const int rc = RUN_ALL_TESTS();
  orb::ShutDownNumericCore();
  orb::SetModalDialogs(nullptr);
  return rc;
}
