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

// The program folder: where the program binary and its files (Server.ini, the template database, the
// plug-ins) lie. BORVANE_PROGRAM_DIR in the environment points elsewhere (the tests run beside the
// built program folder).
QString ProgramFolder();

// The value of a key of the program's settings file "Server.ini" in the program folder; fallback when
// the file cannot be read or does not hold the key.
QString ServerSetting(const QString& key, const QString& fallback = QString());

}  // namespace settings
