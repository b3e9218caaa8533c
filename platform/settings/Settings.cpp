/*
 * Keeps per-user settings in one INI file per application name, and reads the program's own server
 * settings through clsINIReader. Each get, save or delete opens its own QSettings on the path from
 * fileOf, so a changed settings folder counts from the next call on.
 */
#include "platform/settings/Settings.h"

#include "platform/settings/clsINIReader.h"

#include <QCoreApplication>
#include <QDir>
#include <QSettings>
#include <QStandardPaths>

namespace settings {

namespace {

QString& folderOverride()
{
    static QString folder;
    return folder;
}

QString fileOf(const QString& appName)
{
    QString folder = folderOverride();
    if (folder.isEmpty())
        folder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/Borvane");
    return folder + u'/' + appName + QStringLiteral(".ini");
}

// QSettings takes the part before the slash as the INI group: "Window" and "Left" give the key
// Left under [Window].
QString keyOf(const QString& section, const QString& key) { return section + u'/' + key; }

}  // namespace

QString GetSetting(const QString& appName, const QString& section, const QString& key, const QString& defaultValue)
{
    QSettings store(fileOf(appName), QSettings::IniFormat);
    return store.value(keyOf(section, key), defaultValue).toString();
}

void SaveSetting(const QString& appName, const QString& section, const QString& key, const QString& value)
{
    QSettings store(fileOf(appName), QSettings::IniFormat);
    store.setValue(keyOf(section, key), value);
    store.sync();
}

void DeleteSetting(const QString& appName, const QString& section, const QString& key)
{
    QSettings store(fileOf(appName), QSettings::IniFormat);
    // QSettings removes a key with everything below it, so an empty key removes the whole section.
    store.remove(keyOf(section, key));
    store.sync();
}

void SetSettingsFolder(const QString& folder) { folderOverride() = folder; }

QString ProgramFolder()
{
    const QByteArray overridden = qgetenv("BORVANE_PROGRAM_DIR");
    if (!overridden.isEmpty())
        return QString::fromLocal8Bit(overridden);
    // applicationDirPath needs an application object; before one exists the current folder serves.
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    return QDir::currentPath();
}

// The file is read anew at each call. A key held twice anywhere in it gives the fallback for every
// key, while a key held with an empty value returns that empty value.
QString ServerSetting(const QString& key, const QString& fallback)
{
    try {
        clsINIReader reader;
        reader.setINIFileName(QDir(ProgramFolder()).filePath(QStringLiteral("Server.ini")));
        return reader.getValue(key);
    } catch (const IniError&) {
        return fallback;
    }
}

}  // namespace settings
