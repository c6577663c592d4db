/*
 * Opens the current user's QSettings either in the platform's native store or, once
 * SetUserSettingsFile has named a file, in that one INI file, where organisation and application
 * become nested groups. ParseRegistryKey splits a backslash key path into organisation,
 * application and group; OpenRegistryKey opens those settings and begins the group, and
 * FlushRegistryKey syncs and raises on failure. The redirect file name is process-wide state that
 * every later UserSettings call reads.
 */
#include "components/UserSettings.h"

#include <QStringList>

#include "numeric/MathCore.h"

namespace orb {

namespace {
// A function-local static, built on first use; an empty name means no redirect.
QString& RedirectFile() {
  static QString file;
  return file;
}

QString FromUtf8(std::string_view s) {
  return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}
}  // namespace

std::unique_ptr<QSettings> UserSettings(const QString& application, const QString& organization) {
  if (RedirectFile().isEmpty())
    return std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope, organization,
                                       application);
  auto settings = std::make_unique<QSettings>(RedirectFile(), QSettings::IniFormat);
  // In the INI file the default organisation adds no group, so application "App" lives in group
  // "App", while organisation "Org" gives "Org/App".
  if (organization != QLatin1String(kSettingsOrganization)) settings->beginGroup(organization);
  if (!application.isEmpty()) settings->beginGroup(application);
  return settings;
}

void SetUserSettingsFile(const QString& iniFile) { RedirectFile() = iniFile; }

TRegistryKeyName ParseRegistryKey(std::string_view path) {
  // For example "\Software\Org\App\Dlg\Sub" splits to Software, Org, App, Dlg, Sub; Software is
  // dropped and the group becomes "Dlg/Sub".
  QStringList parts = FromUtf8(path).split(QLatin1Char('\\'), Qt::SkipEmptyParts);
  if (!parts.isEmpty() &&
      parts.front().compare(QLatin1String("Software"), Qt::CaseInsensitive) == 0)
    parts.pop_front();
  TRegistryKeyName key;
  key.Organization =
      parts.isEmpty() ? QString::fromLatin1(kSettingsOrganization) : parts.takeFirst();
  if (!parts.isEmpty()) key.Application = parts.takeFirst();
  key.Group = parts.join(QLatin1Char('/'));
  return key;
}

std::unique_ptr<QSettings> OpenRegistryKey(std::string_view path, std::string_view subKey) {
  const TRegistryKeyName key = ParseRegistryKey(path);
  auto settings = UserSettings(key.Application, key.Organization);
  QString group = key.Group;
  const QString sub = FromUtf8(subKey);
  // The sub key goes below the key's own group, or is the whole group for an application key.
  if (!sub.isEmpty()) group = group.isEmpty() ? sub : group + QLatin1Char('/') + sub;
  if (!group.isEmpty()) settings->beginGroup(group);
  return settings;
}

void FlushRegistryKey(QSettings& settings) {
  // sync() reports no error by itself, so the status read after it decides whether to raise.
  settings.sync();
  if (settings.status() != QSettings::NoError)
    ERaise("Cannot write the settings " + settings.fileName().toStdString());
}

}  // namespace orb
