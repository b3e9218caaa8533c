// The boxes every page shows alike: what each says, its caption, icon and buttons, the answer it gives
// back, and, as the real box, the window it belongs to.
#include "app/foundation/UserMessages.h"

#include "platform/forms/Form.h"
#include "platform/forms/TextBox.h"
#include "tests/support/RealMessageBoxes.h"
#include "tests/support/ScriptedInteraction.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace {

// The shared boxes are checked from two sides. A table test replaces the user with
// ScriptedInteraction, queues an answer, shows each box and compares the recorded text, caption,
// style and returned value. The second test opens real QMessageBox windows over a shown form,
// because the parent window can only be seen there; a timer reads each box while the call that
// shows it is still blocked.
const QString kLeaveUnsaved = QStringLiteral("데이터 입력이 완료되지 않았습니다. 이전 창으로 이동하면 데이터가 삭제됩니다.\r\n"
                                             "저장하지않고 진행하겠습니까?");

// One row runs one box. `show` gives an int so that void and bool functions fit one table: Inform
// and TellFailure rows return a fixed 0, while Confirm answered with vbYes gives int(true), 1.
struct BoxCase {
    const char* name;
    std::function<int()> show;  // shows the box; what the caller gets back
    int answer;                 // the button the user presses
    QString text;
    QString title;
    int style;
    int result;
};

TEST(UserMessages, EachBoxSaysItsTextUnderItsCaption)
{
    const BoxCase cases[] = {
        {"Inform", [] { Inform(QStringLiteral("숫자를 입력하세요")); return 0; }, forms::vbOK,
         QStringLiteral("숫자를 입력하세요"), QStringLiteral("정보"), forms::vbOKOnly + forms::vbInformation, 0},
        {"TellFailure",
         [] {
             TellFailure(QStringLiteral("지층 정보를 저장할 수 없습니다."), QStringLiteral("disk I/O error"));
             return 0;
         },
         forms::vbOK, QStringLiteral("지층 정보를 저장할 수 없습니다.\r\ndisk I/O error"), QStringLiteral("오류"),
         forms::vbOKOnly + forms::vbCritical, 0},
        {"Confirm yes", [] { return int(Confirm(QStringLiteral("1 시료와 그 시험결과를 삭제하시겠습니까?"))); }, forms::vbYes,
         QStringLiteral("1 시료와 그 시험결과를 삭제하시겠습니까?"), QStringLiteral("확인"), forms::vbYesNo + forms::vbQuestion, 1},
        {"Confirm no", [] { return int(Confirm(QStringLiteral("1 시료와 그 시험결과를 삭제하시겠습니까?"))); }, forms::vbNo,
         QStringLiteral("1 시료와 그 시험결과를 삭제하시겠습니까?"), QStringLiteral("확인"), forms::vbYesNo + forms::vbQuestion, 0},
        {"LeaveUnsaved yes", [] { return int(LeaveUnsaved()); }, forms::vbYes, kLeaveUnsaved, QStringLiteral("정보"),
         forms::vbYesNo, 1},
        {"LeaveUnsaved no", [] { return int(LeaveUnsaved()); }, forms::vbNo, kLeaveUnsaved, QStringLiteral("정보"),
         forms::vbYesNo, 0},
    };
    for (const BoxCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new script for each row keeps the transcript to that row's box. The answer has to be
        // queued before c.show(), which needs it to return.
        auto script = ScriptedInteraction::Install();
        script->AnswerMsgBox(c.answer);
        EXPECT_EQ(c.show(), c.result);
        // Stops here when no box was recorded, since the next line takes a reference to entry 0.
        ASSERT_EQ(script->Transcript().size(), 1u);
        const ScriptedInteraction::Entry& shown = script->Transcript()[0];
        EXPECT_EQ(shown.text.toStdString(), c.text.toStdString());
        EXPECT_EQ(shown.title.toStdString(), c.title.toStdString());
        EXPECT_EQ(shown.style, c.style);
    }
}

class frmAsking : public forms::Form {
public:
    frmAsking() : Form("frmAsking") { Move(0, 0, 6000, 3000); }
    forms::TextBox txtValue{*this, "txtValue"};
};

// The real box of a page belongs to the page the user works in, so that it cannot fall behind it, and
// shows the caption, icon and button the page meant.
TEST(UserMessages, TheRealBoxBelongsToThePageThatShowsIt)
{
    auto& page = forms::Instance<frmAsking>();
    page.Show();
    QApplication::setActiveWindow(&page);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&page));

    // The defaults mean that no box was caught: a null parent then fails the comparison with the
    // page.
    struct Seen {
        QWidget* parent = nullptr;
        QString title;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        QMessageBox::StandardButtons buttons;
    };
    const std::pair<const char*, std::function<void()>> boxes[] = {
        {"Inform", [] { Inform(QStringLiteral("컬럼을 선택하세요!")); }},
        {"TellFailure", [] { TellFailure(QStringLiteral("사진을 복사할 수 없습니다."), QStringLiteral("no space")); }},
    };
    // Matched to `boxes` by index, so both arrays must keep the same order and length.
    const Seen expected[] = {{&page, QStringLiteral("정보"), QMessageBox::Information, QMessageBox::Ok},
                             {&page, QStringLiteral("오류"), QMessageBox::Critical, QMessageBox::Ok}};
    for (std::size_t i = 0; i < std::size(boxes); ++i) {
        SCOPED_TRACE(boxes[i].first);
        RealMessageBoxes real(RealMessageBoxes::Answer::Enter);
        Seen seen;
        QTimer look;
        look.setInterval(1);
        // The call that shows the box returns only once it is closed, so the look happens from the
        // timer, inside the box's own event loop. The values are copied because the box may be
        // gone by the time they are compared. Once a parent has been seen, later ticks change
        // nothing.
        QObject::connect(&look, &QTimer::timeout, [&seen] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()); box && !seen.parent) {
                seen = {box->parentWidget(), box->windowTitle(), box->icon(), box->standardButtons()};
            }
        });
        look.start();
        boxes[i].second();
        look.stop();
        EXPECT_EQ(real.Texts().size(), 1);
        EXPECT_EQ(seen.parent, expected[i].parent);
        EXPECT_EQ(seen.title.toStdString(), expected[i].title.toStdString());
        EXPECT_EQ(seen.icon, expected[i].icon);
        EXPECT_EQ(seen.buttons, expected[i].buttons);
        // The next box must again start from the page as the active window, whatever closing this
        // one left active.
        QApplication::setActiveWindow(&page);
    }
    // The page is a shared instance from forms::Instance, so it is unloaded here rather than left
    // for later tests.
    forms::UnloadAll();
}

}  // namespace
