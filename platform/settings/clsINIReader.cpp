/*
 * Loads "key || value" lines into a hash under upper-case keys, which getValue folds its argument
 * to match. setINIFileName reads the file and passes its lines to ReadLines, which adds to what is
 * held.
 */
#include "platform/settings/clsINIReader.h"

#include "platform/fs/CappedFile.h"
#include "platform/vb/VbRuntime.h"

#include <QStringList>

void clsINIReader::setINIFileName(const QString& path)
{
    fileName_ = path;
    QString why;
    const std::optional<QByteArray> bytes = fs::ReadCappedFile(path, fs::MaxTextFileBytes, &why);
    if (!bytes)
        throw IniError(QStringLiteral("'%1': %2").arg(path, why));
    QStringList lines;
    for (const QByteArray& line : bytes->split('\n'))
        lines << QString::fromUtf8(line).remove(u'\r');
    ReadLines(lines);
}

// Lines before a repeated key stay stored when it throws.
void clsINIReader::ReadLines(const QStringList& lines)
{
    for (const QString& raw : lines) {
        // "Port || 80" splits into "Port " and " 80", stored as PORT with "80"; "a||b||c" gives
        // three parts and is skipped.
        const QStringList parts = vb::Trim(raw).split(QStringLiteral("||"));
        if (parts.size() != 2)
            continue;
        if (parts[0].startsWith(u'#'))
            continue;
        const QString key = vb::RTrim(parts[0]);
        const QString folded = key.toUpper();
        if (values_.contains(folded))
            throw IniError(QStringLiteral("'%1': the key \"%2\" occurs twice").arg(fileName_, key));
        values_.insert(folded, vb::LTrim(parts[1]));
    }
}

QString clsINIReader::getValue(const QString& key) const
{
    const auto it = values_.constFind(key.toUpper());
    if (it == values_.constEnd())
        throw IniError(QStringLiteral("the key \"%1\" is not held").arg(key));
    return *it;
}
