#include "app/fieldtests/LabInfoSupport.h"

#include "platform/forms/Interaction.h"

namespace labinfo {

QString LabInfoTag(const char* procedure)
{
    return QStringLiteral(" [Err]LapInfo-> ") + QString::fromLatin1(procedure) + QLatin1Char(' ');
}

void Inform(const QString& message)
{
    forms::MsgBox(message, forms::vbOKOnly + forms::vbInformation, QStringLiteral("정보"));
}

void Fail(const QString& what, const QString& description)
{
    forms::MsgBox(what + QStringLiteral("\r\n") + description, forms::vbCritical, QStringLiteral("오류"));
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
