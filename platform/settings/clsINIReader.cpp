#include "platform/settings/clsINIReader.h"

#include "platform/vb/VbRuntime.h"

#include <QFile>
#include <QStringList>

void clsINIReader::setINIFileName(const QString& path)
{
    fileName_ = path;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        throw IniError(QStringLiteral("'%1': %2").arg(path, file.errorString()));
    QStringList lines;
    while (!file.atEnd())
        lines << QString::fromUtf8(file.readLine()).remove(u'\n').remove(u'\r');
    if (file.error() != QFileDevice::NoError)
        throw IniError(QStringLiteral("'%1': %2").arg(path, file.errorString()));
    ReadLines(lines);
}

void clsINIReader::ReadLines(const QStringList& lines)
{
    for (const QString& raw : lines) {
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
