/*
 * Looks up one key in the settings already loaded, or in a reader made for that call alone, and
 * turns an IniError into empty text.
 */
#include "app/metadata/MetaDefaults.h"

#include "app/foundation/SystemPaths.h"
#include "app/foundation/modGlobal.h"
#include "platform/settings/clsINIReader.h"

QString MetaDefault(const QString& key)
{
    try {
        if (gIniReader)
            return gIniReader->getValue(key);
        clsINIReader reader;
        reader.setINIFileName(ProgramFolder() + QStringLiteral("/Server.ini"));
        return reader.getValue(key);
    } catch (const IniError&) {
        return QString();
    }
}
