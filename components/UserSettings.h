// The current user's settings of the toolkit, kept by QSettings under the
// organisation "Corvanta": UserSettings("Orbanum") is the registry key
// "\Software\Corvanta\Orbanum" on Windows and Corvanta/Orbanum.conf in the
// user's configuration folder elsewhere. Sections are QSettings groups.
#pragma once

#include <QSettings>
#include <QString>
#include <memory>
#include <string_view>

namespace orb {

inline constexpr const char* kSettingsOrganization = "Corvanta";

std::unique_ptr<QSettings> UserSettings(const QString& application,
                                        const QString& organization = kSettingsOrganization);

// Sends every later UserSettings to the INI file IniFile, each application
// as a group of it (prefixed by its organisation when that is not
// "Corvanta"), so that tests never touch the user's own settings. An empty
// name goes back to the user's settings.
void SetUserSettingsFile(const QString& iniFile);

// Where a registry key path such as "\Software\Corvanta\Orbanum\HypDlg"
// lives: organisation "Corvanta", application "Orbanum", group "HypDlg".
// Empty parts (doubled or leading backslashes) are skipped; a leading
// "Software" is the settings root and is dropped. A path naming no
// organisation gives "Corvanta"; the group is empty for the application key.
struct TRegistryKeyName {
  QString Organization;
  QString Application;
  QString Group;
};
TRegistryKeyName ParseRegistryKey(std::string_view path);

// The settings of key Path with SubKey (empty: none) appended, opened with
// the key's group begun, so that plain value names read and write in it.
std::unique_ptr<QSettings> OpenRegistryKey(std::string_view path, std::string_view subKey = {});

// Writes what Settings holds to its storage and raises "Cannot write the
// settings <file>" when that fails.
void FlushRegistryKey(QSettings& settings);

}  // namespace orb
