#pragma once

#include <QString>

// Per-user settings, addressed as VB addressed the registry: application name, section, key.
// Stored as text in the user's settings file of the program (QSettings, INI format).
namespace settings {

QString GetSetting(const QString& appName, const QString& section, const QString& key,
                   const QString& defaultValue = QString());
void SaveSetting(const QString& appName, const QString& section, const QString& key, const QString& value);
void DeleteSetting(const QString& appName, const QString& section, const QString& key);

// Where the settings are kept (a folder); tests point it at a temporary folder.
void SetSettingsFolder(const QString& folder);

}  // namespace settings
