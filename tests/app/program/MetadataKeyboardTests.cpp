// Where the keyboard is in the metadata editor once one of its commands is over: the commands of its tool
// bar and of its 파일 menu, each with its questions answered by the real boxes (closed by a timer) and its
// file dialog cancelled, after the user typed into a box of the identification section or into the search
// box above the outline. The keys are always at a control the editor shows and enables, never at no
// control or at a box a load has hidden, and a key typed next lands there.

#include "tests/app/program/KeysWhereShown.h"
#include "tests/app/program/ProgramFixture.h"
#include "tests/support/RealMessageBoxes.h"
#include "tests/support/UserKeys.h"

#include "app/metadata/Mainmeta.h"
#include "platform/forms/Bars.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

Mainmeta& Editor() { return forms::Instance<Mainmeta>(); }

std::string Joined(const QStringList& texts) { return texts.join(" / ").replace("\r\n", " ").toStdString(); }

class MetadataKeyboard : public ProgramFixture {
protected:
    void SetUp() override
    {
        ProgramFixture::SetUp();
        ASSERT_FALSE(site.isEmpty());
        ASSERT_NO_FATAL_FAILURE(MakeSiteMetadata());
    }

    // The editor brought on screen through 입력 of the main window, in front.
    static void ShowEditor()
    {
        if (!Editor().Visible()) {
            Main().child(2).Action().trigger();
            QApplication::processEvents();
        }
        QWidget* frame = Editor().Outer().window();
        QApplication::setActiveWindow(frame);
        ASSERT_TRUE(QTest::qWaitForWindowActive(frame));
        // (the frame gives the editor's window its activation by events of its own)
        QTest::qWait(20);
    }

    // The first box of the identification section the user can type into.
    static QLineEdit* SectionBox()
    {
        for (QLineEdit* box : Editor().Section(kIDInfoTab).Control()->findChildren<QLineEdit*>())
            if (box->isVisible() && box->isEnabled() && !box->isReadOnly() && !qobject_cast<QComboBox*>(box->parentWidget()))
                return box;
        return nullptr;
    }

    // A box of the editor (named, else the first box of the identification section) reached as with Tab, and
    // a text typed into it.
    static void TypeInto(const char* name, const char* text)
    {
        auto* box = *name ? Editor().findChild<QLineEdit*>(QString::fromLatin1(name)) : SectionBox();
        ASSERT_NE(box, nullptr) << name;
        ASSERT_TRUE(box->isVisible()) << name;
        // (the first focus in the editor's window activates it in the frame, which gives the keys back to
        // the control it had last: the second reaches the box)
        for (int tries = 0; tries < 2 && QApplication::focusWidget() != box; ++tries) {
            box->setFocus(Qt::TabFocusReason);
            QApplication::processEvents();
        }
        ASSERT_EQ(QApplication::focusWidget(), box) << name << " did not take the keys; they go to " << FocusName().toStdString();
        PressKey(*box, Qt::Key_A, Qt::ControlModifier);
        TypeKeys(*box, QString::fromUtf8(text));
    }

    // A button of the editor's tool bar clicked with the mouse (1 새 파일, 2 열기, 3 저장, 4 저장 후 압축).
    static void ClickToolbar(int button)
    {
        forms::Toolbar& bar = Editor().Toolbar;
        QTest::mouseClick(bar.widgetForAction(&bar.Buttons(button).Action()), Qt::LeftButton);
    }
};

}  // namespace

TEST_F(MetadataKeyboard, AfterEveryCommandTheKeysAreAtAControlTheEditorShows)
{
    struct Command {
        const char* what;
        std::function<void()> give;
    };
    const Command commands[] = {
        {"tool bar 새 파일", [] { ClickToolbar(1); }},
        {"tool bar 열기", [] { ClickToolbar(2); }},
        {"tool bar 저장", [] { ClickToolbar(3); }},
        {"tool bar 저장 후 압축", [] { ClickToolbar(4); }},
        {"파일 → 새 파일", [] { Editor().FileNew.Action().trigger(); }},
        {"파일 → 열기", [] { Editor().FileOpen.Action().trigger(); }},
        {"파일 → 저장", [] { Editor().FileSave.Action().trigger(); }},
        {"파일 → 종료", [] { Editor().Exit.Action().trigger(); }},
    };
    struct Start {
        const char* box;
        const char* text;
    };
    const Start starts[] = {{"", "지반조사 보고서"}, {"txtSearch", "boring"}};
    const RealMessageBoxes::Answer answers[] = {RealMessageBoxes::Answer::ClickYes, RealMessageBoxes::Answer::ClickNo,
                                                RealMessageBoxes::Answer::ClickCancel};
    for (const Command& command : commands)
        for (const Start& start : starts)
            for (const RealMessageBoxes::Answer answer : answers) {
                SCOPED_TRACE(std::string(command.what) + " after typing into " + (*start.box ? start.box : "the section") + ", the boxes answered " +
                             std::to_string(static_cast<int>(answer)));
                ASSERT_NO_FATAL_FAILURE(ShowEditor());
                ASSERT_NO_FATAL_FAILURE(TypeInto(start.box, start.text));
                {
                    RealMessageBoxes boxes(answer);
                    boxes.GiveActivationBackLater();
                    boxes.AnswerFileDialogs(QString());
                    command.give();
                    QApplication::processEvents();
                }
                QApplication::processEvents();
                ended = 0;
                QWidget* frame = Editor().Outer().window();
                ASSERT_TRUE(Editor().Visible());
                ASSERT_NO_FATAL_FAILURE(keyswhereshown::ExpectKeysWhereShown(*frame));
                // The next key lands in the box that holds the keys.
                if (auto* box = qobject_cast<QLineEdit*>(QApplication::focusWidget()); box && !box->isReadOnly()) {
                    const QString before = box->text();
                    TypeKeys(*box, QStringLiteral("7"));
                    EXPECT_NE(box->text(), before) << "the key did not land in " << FocusName().toStdString();
                }
            }
    EXPECT_TRUE(escaped.isEmpty()) << escaped.join('\n').toStdString();
}

// The editor's window minimised in the frame, its search box holding the keys, then 저장 and 열기 of its
// 파일 menu, the file opened no metadata (the real box tells so, closed by a timer): the keys are at no
// box the minimised window hides.
TEST_F(MetadataKeyboard, AMinimisedEditorLeavesTheKeysAtNoBoxItHides)
{
    ASSERT_NO_FATAL_FAILURE(ShowEditor());
    ASSERT_NO_FATAL_FAILURE(TypeInto("txtSearch", "boring"));
    const QString empty = work + QStringLiteral("/빈 문서.xml");
    {
        QFile file(empty);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    Editor().Outer().showMinimized();
    QApplication::processEvents();
    QWidget* frame = Editor().Outer().window();
    ASSERT_TRUE(frame->isVisible());
    for (const char* command : {"저장", "열기"}) {
        SCOPED_TRACE(command);
        RealMessageBoxes boxes(RealMessageBoxes::Answer::Enter);
        boxes.GiveActivationBackLater();
        boxes.AnswerFileDialogs(empty);
        (std::string(command) == "저장" ? Editor().FileSave : Editor().FileOpen).Action().trigger();
        QApplication::processEvents();
        QTest::qWait(20);
        ASSERT_NO_FATAL_FAILURE(keyswhereshown::ExpectKeysWhereShown(*frame));
    }
    EXPECT_TRUE(escaped.isEmpty()) << escaped.join('\n').toStdString();
}
