/*
 * Fixes title, buttons and icon for the program's common message boxes over forms::MsgBox. The two
 * questions reduce the answer to a bool that is true only for Yes, so any other result counts as a
 * no.
 */
#include "app/foundation/UserMessages.h"

#include "platform/forms/Interaction.h"

void Inform(const QString& message)
{
    forms::MsgBox(message, forms::vbOKOnly + forms::vbInformation, QStringLiteral("정보"));
}

QString NoListEntryMessage(const QString& listName, const QString& typed)
{
    // The two-argument arg fills both places in one pass, so a "%2" inside the list name is shown
    // as it is and not replaced by the typed text.
    return QStringLiteral("[%1] 목록에 \"%2\"(으)로 시작하는 항목이 없습니다.").arg(listName, typed);
}

void TellFailure(const QString& what, const QString& reason)
{
    forms::MsgBox(what + QStringLiteral("\r\n") + reason, forms::vbOKOnly + forms::vbCritical, QStringLiteral("오류"));
}

bool Confirm(const QString& question)
{
    return forms::MsgBox(question, forms::vbYesNo + forms::vbQuestion, QStringLiteral("확인")) == forms::vbYes;
}

bool LeaveUnsaved()
{
    return forms::MsgBox(QStringLiteral("데이터 입력이 완료되지 않았습니다. 이전 창으로 이동하면 데이터가 삭제됩니다.\r\n"
                                        "저장하지않고 진행하겠습니까?"),
                         forms::vbYesNo, QStringLiteral("정보")) == forms::vbYes;
}
