// The project page's borehole counts: the check of a typed count, the total and the removal of the
// boreholes above a lowered count.
#include "app/entry/frmProject.h"

#include "app/foundation/ErrorLog.h"
#include "app/foundation/HoleNumbering.h"
#include "app/foundation/TextInputChecks.h"
#include "app/pagekit/ProjectTree.h"

namespace {

// Keeps the seven borehole count boxes, the total and the stored project in step. While a count is
// typed, CountBox_Change checks it and CalTotalHoleNum rewrites the total; nothing is stored yet.
// When the box is committed, CountBox_Commit compares it with storedCounts_ and, for a lowered
// count the user accepts, saves the project through StoreProject and then rebuilds the numbering
// and the tree. One index from 0 to 6 picks the box, its stored count, its question word and its
// log tag, so these orders must agree.
const char* const kChangeTags[] = {" [Err]Project -> txtCBNum_Change ", " [Err]Project -> txtSBNum_Change ",
                                   " [Err]Project -> txtBBNum_Change ", " [Err]Project -> txtTBNum_Change ",
                                   " [Err]Project -> txtBHNum_Change ", " [Err]Project -> txtTestNum_Change ",
                                   " [Err]Project -> txtHandNum_Change "};

}  // namespace

QString frmProject::LowerCountQuestion(int type)
{
    static const char* const words[] = {"절토부 ", "성토부 ", "교량부 ", "터널 ", "기타 ", "테스트 피트 ", ""};
    return QString::fromUtf8(words[type]) + QStringLiteral("시추공수가 변경되면 입력된 시추공이 삭제됩니다. 변경하시겠습니까?");
}

// An emptied box counts as 0, so with 5 boreholes stored StoreProject takes it as a removal of all
// 5 and asks first.
int frmProject::CountOf(int type)
{
    const QString text = CountBox(type).Text();
    return text.isEmpty() ? 0 : vb::CInt(text);
}

void frmProject::CountBox_Change(int type)
{
    HandledErrLog(ErrLog::Form, QString::fromUtf8(kChangeTags[type]), [this, type] {
        forms::TextBox& box = CountBox(type);
        if (!box.Text().isEmpty() && !CheckTextNumeric(box, 3))
            return;  // refused and emptied: the total stays
        CalTotalHoleNum();
    });
}

void frmProject::CalTotalHoleNum()
{
    HandledErrLog(ErrLog::Form, QStringLiteral(" [Err]Project -> CalTotalHoleNum "), [this] {
        long total = 0;
        // The sum is built anew from all boxes, and a box that is empty or not numeric adds
        // nothing: 3, 2 and an empty box give 5.
        for (int type = 0; type < 7; ++type) {
            const QString text = CountBox(type).Text();
            if (!text.isEmpty() && vb::IsNumeric(text))
                total += vb::CLng(text);
        }
        txtTotalNum.SetText(QString::number(total));
    });
}

void frmProject::CountBox_Commit(int type)
{
    if (committing_)
        return;  // the question's own focus change
    committing_ = true;
    HandledErrLog(ErrLog::Form, QString::fromUtf8(kChangeTags[type]), [this, type] {
        forms::TextBox& box = CountBox(type);
        if (box.Text().isEmpty())
            box.SetText(QStringLiteral("0"));
        if (!vb::IsNumeric(box.Text()))
            return;
        const int count = vb::CInt(box.Text());
        const int stored = storedCounts_[static_cast<std::size_t>(type)];
        if (count >= stored)
            return;  // a raised count removes nothing: the new boreholes come with Next
        if (forms::MsgBox(LowerCountQuestion(type), forms::vbOKCancel) != forms::vbOK) {
            box.SetText(QString::number(stored));
            return;
        }
        // Passing the type tells StoreProject that this question is already answered; other
        // lowered boxes still get their own.
        if (!StoreProject(type)) {
            box.SetText(QString::number(stored));  // nothing was removed
            return;
        }
        CreateHoleNum();
        LoadProjectTree(QStringLiteral("None"));
    });
    // The returns above leave only the lambda, so the flag is cleared on those paths too.
    committing_ = false;
}
