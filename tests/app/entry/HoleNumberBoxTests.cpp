// The number boxes of the borehole page (굴진심도 and the others) take numbers only: a letter or a Korean
// syllable typed is told at once and leaves nothing of itself in the box, and the check reads the boxes
// as the save does, so that the question's 저장 never fails on what the box holds.
#include "tests/app/entry/HolePageFixture.h"

#include "app/foundation/DataPages.h"
#include "tests/support/RealMessageBoxes.h"
#include "tests/support/UserKeys.h"

#include <QApplication>
#include <QInputMethodEvent>

// Typed with the real keys (Latin letters as QTest's keys, Hangul as the input method hands a syllable over) into 굴진심도, its text chosen: every key that cannot be part of a number is told by
// the real box and leaves the box as it was; the digits typed stay. Then the question's 저장 stores the depth
// the box shows, with no failure and nothing logged.
TEST_F(HolePage, LettersTypedIntoTheDepthLeaveNothingAndTheQuestionsSaveStoresTheNumber)
{
    struct Case {
        const char* typed;
        int refused;  // keys told
        const char* box;
        const char* stored;
    };
    const Case cases[] = {
        {"한글 입력", 4, " ", "25"},  // nothing typed that is a number: the stored depth stays
        {"f", 1, "", "25"},
        {"12f", 1, "12", "12"},
        {"1f2", 1, "12", "12"},
        {"f7한.5", 2, "7.5", "7.5"},
    };
    Exec(kStoredCB001);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        Exec("update GEO_HEADER set HOLE_TOTAL_DEPTH = 25");
        (*ui)->Clear();
        Load("P0142CB001");
        frmHole& page = ActivePage<frmHole>();
        ASSERT_EQ(page.txtDepth.Text(), "25");
        RealMessageBoxes boxes;
        QTest::mouseClick(&page.txtDepth, Qt::LeftButton);
        PressKey(page.txtDepth, Qt::Key_A, Qt::ControlModifier);
        PressKey(page.txtDepth, Qt::Key_Delete);
        TypeKeys(page.txtDepth, QString::fromUtf8(c.typed));
        QApplication::processEvents();
        EXPECT_EQ(boxes.Texts(), QStringList(c.refused, QStringLiteral("숫자를 입력하세요")));
        EXPECT_EQ(page.txtDepth.Text(), QString::fromLatin1(c.box));
        EXPECT_EQ(QApplication::focusWidget(), &page.txtDepth);
        if (vb::Trim(page.txtDepth.Text()).isEmpty())
            TypeKeys(page.txtDepth, "25");
        boxes.Clear();
        ASSERT_TRUE(SettleUnsavedInput({&page}));  // 저장, the question's default button
        ASSERT_EQ(boxes.Texts().size(), 1);
        EXPECT_TRUE(boxes.Texts()[0].endsWith("창에 저장하지 않은 입력이 있습니다.\r\n저장하시겠습니까?"));
        EXPECT_EQ(Rows("select HOLE_TOTAL_DEPTH from GEO_HEADER where HOLE_CODE = 'P0142CB001'"), QStringList{QString::fromLatin1(c.stored)});
        EXPECT_EQ(LogText(), "");
    }
}

// Hangul committed by the input method into 굴진심도 (the syllables composed, then handed over at once) is told
// and leaves the depth typed before.
TEST_F(HolePage, HangulCommittedByTheInputMethodIntoTheDepthLeavesNothing)
{
    Exec(kStoredCB001);
    Load("P0142CB001");
    frmHole& page = ActivePage<frmHole>();
    RealMessageBoxes boxes;
    QTest::mouseClick(&page.txtDepth, Qt::LeftButton);
    PressKey(page.txtDepth, Qt::Key_End);
    TypeKeys(page.txtDepth, "1");
    QInputMethodEvent composing(QStringLiteral("한"), {});
    QApplication::sendEvent(&page.txtDepth, &composing);
    QInputMethodEvent committed;
    committed.setCommitString(QStringLiteral("한글"));
    QApplication::sendEvent(&page.txtDepth, &committed);
    QApplication::processEvents();
    EXPECT_EQ(boxes.Texts(), QStringList{"숫자를 입력하세요"});
    EXPECT_EQ(page.txtDepth.Text(), "251");
    ASSERT_TRUE(page.CheckHoleData());
    ASSERT_TRUE(page.SaveHoleData());
    EXPECT_EQ(Rows("select HOLE_TOTAL_DEPTH from GEO_HEADER where HOLE_CODE = 'P0142CB001'"), QStringList{"251"});
    EXPECT_EQ(LogText(), "");
}

// A text in a number box that no key put there (a file's, a page's own) is read by the check as by the save:
// the check tells "숫자를 입력하세요" and puts the focus into the box; the save is never reached, so no failure,
// nothing logged, and the stored row stays. Numbers, blank optional boxes and grouped thousands pass.
TEST_F(HolePage, TheCheckReadsTheNumberBoxesAsTheSaveDoes)
{
    struct Case {
        const char* what;
        forms::TextBox frmHole::*box;
        const char* text;
        bool passes;
    };
    const Case cases[] = {
        {"a letter in the depth", &frmHole::txtDepth, "f", false},
        {"a comma that groups no thousands in the depth", &frmHole::txtDepth, "1,5", false},
        {"a letter in the elevation", &frmHole::txtEL, "12a", false},
        {"a letter in the water level", &frmHole::txtWL, "한", false},
        {"a letter in the casing depth", &frmHole::txtCashingDepth, "x", false},
        {"grouped thousands in the depth", &frmHole::txtDepth, "1,000", true},
        {"a blank casing depth", &frmHole::txtCashingDepth, "", true},
    };
    Exec(kStoredCB001);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        (*ui)->Clear();
        Load("P0142CB001");
        frmHole& page = ActivePage<frmHole>();
        page.txtMachine.SetFocus();
        (page.*c.box).SetText(QString::fromUtf8(c.text));
        const QStringList before = Rows("select * from GEO_HEADER");
        if (!c.passes)
            (*ui)->AnswerMsgBox(forms::vbOK);
        EXPECT_EQ(page.CheckHoleData(), c.passes);
        if (c.passes)
            continue;
        EXPECT_EQ((*ui)->Messages(), std::vector<QString>{"숫자를 입력하세요"});
        EXPECT_EQ(QApplication::focusWidget(), &(page.*c.box));
        EXPECT_EQ(Rows("select * from GEO_HEADER"), before);
        EXPECT_EQ(LogText(), "");
    }
}
