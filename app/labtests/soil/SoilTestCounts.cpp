// The test-count boxes of the soil test pages.
#include "app/labtests/soil/SoilTestCounts.h"

#include "app/foundation/TextInputChecks.h"
#include "app/foundation/UserMessages.h"
#include "platform/vb/VbRuntime.h"

namespace {

// Validates the count boxes and turns their text into numbers, both through one digits-only test
// that also refuses signs, decimal points and empty text.
bool WholeNumberText(const QString& text)
{
    if (text.isEmpty())
        return false;
    for (const QChar ch : text) {
        if (ch < QLatin1Char('0') || ch > QLatin1Char('9'))
            return false;
    }
    return true;
}

}  // namespace

bool CheckTestCount(forms::TextBox& box)
{
    const QString text = vb::Trim(box.Text());
    // The untrimmed text is tested, so a box of blanks only is not taken as empty and gets the
    // message.
    if (box.Text().isEmpty())
        return true;
    if (WholeNumberText(text))
        return CheckTextNumeric(box, 2);
    Inform(QStringLiteral("숫자를 입력하세요"));
    box.SetText(QString());
    box.SetFocus();
    return false;
}

long TestCountOf(const QString& text)
{
    const QString trimmed = vb::Trim(text);
    // The length limit also refuses leading zeros: " 42 " gives 42, "007" gives 0.
    if (!WholeNumberText(trimmed) || trimmed.size() > 2)
        return 0;
    return trimmed.toLong();
}
