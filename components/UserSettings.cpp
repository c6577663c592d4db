#include "components/UserSettings.h"

namespace orb {

namespace {
QString& RedirectFile() {
  static QString file;
  return file;
}
}  // namespace

std::unique_ptr<QSettings> UserSettings(const QString& application) {
  if (RedirectFile().isEmpty())
    return std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope,
                                       QString::fromLatin1(kSettingsOrganization), application);
  auto settings = std::make_unique<QSettings>(RedirectFile(), QSettings::IniFormat);
  settings->beginGroup(application);
  return settings;
}

void SetUserSettingsFile(const QString& iniFile) { RedirectFile() = iniFile; }

}  // namespace orb
