#include "app/entry/EntryPages.h"

#include "platform/vb/VbRuntime.h"

QString TextOf(const db::Recordset& rs, const char* column)
{
    const db::Value& value = rs.Fields(QString::fromLatin1(column));
    return value.IsNull() ? QString() : value.ToString();
}

void Inform(const QString& message)
{
    forms::MsgBox(message, forms::vbOKOnly + forms::vbInformation, QStringLiteral("정보"));
}

bool LeaveUnsaved()
{
    return forms::MsgBox(QStringLiteral("데이터 입력이 완료되지 않았습니다. 이전 창으로 이동하면 데이터가 삭제됩니다.\r\n"
                                        "저장하지않고 진행하겠습니까?"),
                         forms::vbYesNo, QStringLiteral("정보")) == forms::vbYes;
}

bool RefuseNonNumeric(forms::TextBox& box)
{
    const QString text = box.Text();
    if (text.isEmpty() || vb::IsNumeric(text))
        return true;
    Inform(QStringLiteral("숫자를 입력하세요"));
    box.SetText(QString());
    box.SetFocus();
    return false;
}
