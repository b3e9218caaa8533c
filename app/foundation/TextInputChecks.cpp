/*
 * Checks the text of a box against number, length and character rules, and on failure tells the
 * user, empties the box and returns false. Each check reads the text once and judges that copy,
 * and the number test comes before the length test, so a long text that is no number gets the
 * number message.
 */
#include "app/foundation/TextInputChecks.h"

#include "app/foundation/GridInputChecks.h"
#include "app/foundation/UserMessages.h"
#include "platform/vb/VbRuntime.h"

#include <algorithm>

namespace {

void informNotNumeric() { Inform(QStringLiteral("숫자를 입력하세요")); }

}  // namespace

bool CheckTextNumeric(forms::TextBox& box, int maxLength)
{
    const QString text = box.Text();
    if (!text.isEmpty() && !vb::IsNumeric(text)) {
        informNotNumeric();
        box.SetText(QString());
        box.SetFocus();
        return false;
    }
    // The length is that of the whole trimmed text: with maxLength 5, "-12.5" passes and "-12.55"
    // fails.
    if (vb::Len(vb::Trim(text)) > maxLength) {
        Inform(QStringLiteral("주의: 최고 ") + QString::number(maxLength) + QStringLiteral(" 자리까지의 값을 입력하세요."));
        box.SetText(QString());
        box.SetFocus();
        return false;
    }
    return true;
}

bool CheckTextDecimal(forms::TextBox& box, int integerDigits, int decimalDigits)
{
    const QString text = box.Text();
    if (text.isEmpty())
        return false;
    if (!CellNumber(text)) {
        informNotNumeric();
        box.SetText(QString());
        box.SetFocus();
        return false;
    }
    // With 3 and 2 digits allowed, "123.45" splits into "123" and "45" and passes. "-123.4" fails,
    // since the sign makes its integer part four characters long. Without a "." the whole text is
    // the integer part.
    const int dot = static_cast<int>(text.indexOf(u'.'));
    const QString integerPart = dot < 0 ? text : text.left(dot);
    const QString decimalPart = dot < 0 ? QString() : text.mid(dot + 1);
    if (vb::Len(vb::Trim(integerPart)) > integerDigits || vb::Len(vb::Trim(decimalPart)) > decimalDigits) {
        Inform(QStringLiteral("입력값의 자릿수를 확인하세요.") + QStringLiteral("\r\n") + QStringLiteral(" 예) ###.### "));
        box.SetText(QString());
        return false;
    }
    return true;
}

bool RefuseControlCharacters(forms::TextBox& box)
{
    const QString text = box.Text();
    // An empty text holds no such character and passes, so if emptying the box raises Change
    // again, the nested call ends at once.
    const bool control = std::any_of(text.begin(), text.end(), [](QChar c) {
        return c.category() == QChar::Other_Control && !c.isSpace();
    });
    if (!control)
        return true;
    informNotNumeric();
    box.SetText(QString());
    box.SetFocus();
    return false;
}
