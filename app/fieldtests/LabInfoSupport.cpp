/*
 * Builds the page's error-log tags and tells whether a text can be a count.
 */
#include "app/fieldtests/LabInfoSupport.h"

namespace labinfo {

QString LabInfoTag(const char* procedure)
{
    return QStringLiteral(" [Err]LapInfo-> ") + QString::fromLatin1(procedure) + QLatin1Char(' ');
}

// Only the upper length is tested here, because IsDigits refuses the empty text.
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
