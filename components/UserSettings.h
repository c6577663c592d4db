// The current user's settings of the toolkit, kept by QSettings under the
// organisation "Corvanta": UserSettings("Orbanum") is the registry key
// "\Software\Corvanta\Orbanum" on Windows and Corvanta/Orbanum.conf in the
// user's configuration folder elsewhere. Sections are QSettings groups.
#pragma once

#include <QSettings>
#include <QString>
#include <memory>

namespace orb {

inline constexpr const char* kSettingsOrganization = "Corvanta";

std::unique_ptr<QSettings> UserSettings(const QString& application);

// Sends every later UserSettings to the INI file IniFile, each application
// as a group of it, so that tests never touch the user's own settings. An
// empty name goes back to the user's settings.
void SetUserSettingsFile(const QString& iniFile);

}  // namespace orb
