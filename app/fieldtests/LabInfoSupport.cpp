#include "app/fieldtests/LabInfoSupport.h"

namespace labinfo {

QString LabInfoTag(const char* procedure)
{
    return QStringLiteral(" [Err]LapInfo-> ") + QString::fromLatin1(procedure) + QLatin1Char(' ');
}

QString PictureEntry(const QStringList& names, long row)
{
    return row >= 1 && row < names.size() && !names[static_cast<int>(row)].isEmpty() ? names[static_cast<int>(row)]
                                                                                      : QStringLiteral("0");
}

void SetPictureEntry(QStringList& names, long row, const QString& value)
{
    if (names.isEmpty())
        names << QString();
    while (names.size() <= row)
        names << QStringLiteral("0");
    names[static_cast<int>(row)] = value;
}

bool IsCountText(const QString& text) { return text.size() <= 2 && IsDigits(text); }

bool IsDigits(const QString& text)
{
    if (text.isEmpty())
        return false;
    for (const QChar c : text)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

}  // namespace labinfo
