// Settings of the component layer in a temporary INI file for the scope of a
// test, never the user's own.
#pragma once

#include <QSettings>
#include <QTemporaryDir>
#include <memory>

#include "components/UserSettings.h"

namespace orb::testing {

class TTempSettings {
 public:
  TTempSettings() : file_(dir_.filePath("settings.ini")) { SetUserSettingsFile(file_); }
  ~TTempSettings() { SetUserSettingsFile(QString()); }
  QString FileName() const { return file_; }
  // The file as it stands, for reading back what a form wrote.
  std::unique_ptr<QSettings> Read() const {
    return std::make_unique<QSettings>(file_, QSettings::IniFormat);
  }

 private:
  QTemporaryDir dir_;
  QString file_;
};

}  // namespace orb::testing
