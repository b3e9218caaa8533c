// The sample count box of a rock page lowered to 0 and typed again: a page whose list went empty holds no
// sample, so the switch the count typed again makes saves nothing, and the stored tests of the sample shown
// before go only as the user answers. Driven with the mouse and the keys, the real message boxes answered
// from a timer.
#include "tests/app/labtests/rock/RockFixture.h"
#include "tests/support/RealMessageBoxes.h"
#include "tests/support/UserKeys.h"

#include "app/labtests/rock/frmJointShear.h"
#include "app/labtests/rock/frmLoadPoint.h"
#include "app/labtests/rock/frmRockTriaxial.h"
#include "app/labtests/rock/frmRockUniaxial.h"

#include <QApplication>
#include <QTest>

#include <functional>

namespace {

struct RockPage {
    const char* name;
    std::function<RockTestForm&()> open;
    const char* table;
    const char* code;   // the code column
    const char* letter;
    const char* depth;  // the depth From column
};

class RockSampleCount : public RockProject {
protected:
    static const std::vector<RockPage>& Pages()
    {
        static const std::vector<RockPage> pages{
            {"frmRockUniaxial", [] () -> RockTestForm& { return Open<frmRockUniaxial>(); }, "GEO_ROCK_UNIAXIAL", "RUNI_CODE", "N", "RUNI_DEPTH_FROM"},
            {"frmLoadPoint", [] () -> RockTestForm& { return Open<frmLoadPoint>(); }, "GEO_ROCK_POINTLOAD", "ROCK_POINT_CODE", "O", "DEPTH_FROM"},
            {"frmRockTriaxial", [] () -> RockTestForm& { return Open<frmRockTriaxial>(); }, "GEO_ROCK_TRIAXIAL", "RTRI_CODE", "T", "RTRI_DEPTH_FROM"},
            {"frmJointShear", [] () -> RockTestForm& { return Open<frmJointShear>(); }, "GEO_ROCK_JOINTSHEAR", "RJOINT_CODE", "J", "RJOINT_DEPTH_FROM"},
        };
        return pages;
    }

    static void ShowActive(RockTestForm& page)
    {
        page.Outer().show();
        QApplication::setActiveWindow(&page.Outer());
        ASSERT_TRUE(QTest::qWaitForWindowActive(&page.Outer()));
    }

    // Sample 01 of BH001 with two stored tests (depth From 10 and 20).
    static QString StoreTwoTests(const RockPage& p)
    {
        const QString code = QString("P0142BH001%1").arg(p.letter) + "01";
        Exec(QString("delete from %1").arg(p.table));
        for (int order : {1, 2})
            Exec(QString("insert into %1 (HOLE_CODE, %2, TEST_ORDER, %3) values ('P0142BH001', ?, ?, ?)")
                     .arg(p.table, p.code, p.depth),
                 {code, order, order * 10});
        return code;
    }

    static QStringList Stored(const RockPage& p)
    {
        return Rows(QString("select %1, TEST_ORDER, %2 from %3 order by %1, TEST_ORDER").arg(p.code, p.depth, p.table));
    }

    static void Settle()
    {
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
    }
};

// How the user changed the tests shown before the sample count goes to 0.
enum class Change { Deleted, CountCut };

}  // namespace

// Every rock page on sample 01 of two stored tests: test 1 deleted with 삭제 (or the test count typed 0),
// then the sample count typed 0 and Enter: the page asks about its input first, and 저장 안 함 lets the
// sample go. The count typed 4 and Enter then switches to the first code: nothing is written, both stored
// tests are there, and the page shows them.
TEST_F(RockSampleCount, ACountOfNoSamplesLetsTheSampleGoAndTheNextSwitchSavesNothing)
{
    for (const RockPage& p : Pages()) {
        for (const Change change : {Change::Deleted, Change::CountCut}) {
            SCOPED_TRACE(QString("%1 %2").arg(p.name).arg(change == Change::Deleted ? "삭제" : "count 0").toStdString());
            const QString code = StoreTwoTests(p);
            const QStringList before = Stored(p);
            RockTestForm& page = p.open();
            ShowActive(page);
            ASSERT_EQ(page.CurrentCode, code);
            ASSERT_EQ(page.fpSpread.MaxCols(), 2);
            RealMessageBoxes boxes(RealMessageBoxes::Answer::ClickNo);
            if (change == Change::Deleted) {
                ClickCell(page.fpSpread, 1, 1);
                QTest::mouseClick(&page.cmDelete, Qt::LeftButton);
                QApplication::processEvents();
                ASSERT_EQ(page.fpSpread.MaxCols(), 1);
            } else {
                ClickAndTypeCount(page.txtTestNum, "0");
                ClickCell(page.fpSpread, 1, 1);
                ASSERT_EQ(page.fpSpread.MaxCols(), 0);
            }

            ClickAndTypeCount(page.txtSampleNum, "0");
            Settle();
            EXPECT_EQ(boxes.Texts().size(), 1);
            if (!boxes.Texts().isEmpty()) {
                EXPECT_TRUE(boxes.Texts()[0].contains("창에 저장하지 않은 입력이 있습니다.")) << boxes.Texts()[0].toStdString();
            }
            EXPECT_EQ(Stored(p), before);

            boxes.Clear();
            ClickAndTypeCount(page.txtSampleNum, "4");
            Settle();
            EXPECT_TRUE(boxes.Texts().isEmpty()) << boxes.Texts().join(" / ").toStdString();
            EXPECT_EQ(Stored(p), before);
            EXPECT_EQ(page.CurrentCode, code);
            EXPECT_EQ(page.fpSpread.MaxCols(), 2);
            EXPECT_EQ(GetCellText(page.fpSpread, 1, 1), "10");
            EXPECT_EQ(GetCellText(page.fpSpread, 2, 1), "20");
            page.Outer().hide();
        }
    }
}

// 취소 at the question keeps the sample: the count box goes back to the codes listed, the grid keeps what
// the user did, and a save afterwards asks before the tests cut off go (아니요 keeps them).
TEST_F(RockSampleCount, CancelAtTheQuestionKeepsTheSampleAndItsInput)
{
    const RockPage& p = Pages()[2];
    const QString code = StoreTwoTests(p);
    const QStringList before = Stored(p);
    RockTestForm& page = p.open();
    ShowActive(page);
    ClickAndTypeCount(page.txtTestNum, "0");
    ClickCell(page.fpSpread, 1, 1);
    ASSERT_EQ(page.fpSpread.MaxCols(), 0);
    RealMessageBoxes boxes(RealMessageBoxes::Answer::ClickCancel);
    ClickAndTypeCount(page.txtSampleNum, "0");
    Settle();
    EXPECT_EQ(boxes.Texts().size(), 1);
    EXPECT_EQ(page.txtSampleNum.Text(), "1");
    EXPECT_EQ(page.cmbSampleNum.ListCount(), 1);
    EXPECT_EQ(page.CurrentCode, code);
    EXPECT_EQ(Stored(p), before);

    boxes.Clear();
    boxes.SetAnswer(RealMessageBoxes::Answer::ClickNo);
    EXPECT_FALSE(page.Save());
    EXPECT_EQ(boxes.Texts(), QStringList{"BH001T01 시료의 1, 2번 시험과 그 시험결과, 그림을 삭제하시겠습니까?"});
    EXPECT_EQ(Stored(p), before);
}

// Every rock page on sample 02 with a word typed into a value cell: the sample count typed lower than the
// codes listed (1) makes the switch to code 01, whose save refuses the word with the real box. The switch
// stops, and the count and the list go back to what they were, so that the page still names the sample
// it shows; nothing is written. The word mended, choosing 01 stores the test under 02.
TEST_F(RockSampleCount, ACountWhoseSwitchFailsLeavesTheCountAndTheListAsTheyWere)
{
    for (const RockPage& p : Pages()) {
        SCOPED_TRACE(p.name);
        StoreTwoTests(p);
        const QString second = QString("P0142BH001%1").arg(p.letter) + "02";
        Exec(QString("insert into %1 (HOLE_CODE, %2, TEST_ORDER, %3) values ('P0142BH001', ?, 1, 30)").arg(p.table, p.code, p.depth),
             {second});
        const QStringList before = Stored(p);
        RockTestForm& page = p.open();
        ShowActive(page);
        ASSERT_EQ(page.cmbSampleNum.ListCount(), 2);
        page.cmbSampleNum.SetFocus();
        PressKey(page.cmbSampleNum, Qt::Key_Down);
        ASSERT_EQ(page.CurrentCode, second);
        OpenCellForTyping(page.fpSpread, 1, 3);
        TypeKeys(page.fpSpread, "abc");
        PressKey(page.fpSpread, Qt::Key_Return);
        {
            RealMessageBoxes boxes(RealMessageBoxes::Answer::ClickOk);
            ClickAndTypeCount(page.txtSampleNum, "1");
            Settle();
            EXPECT_EQ(boxes.Texts(), QStringList{"숫자를 입력하세요"});
        }
        EXPECT_EQ(page.CurrentCode, second);
        EXPECT_EQ(page.cmbSampleNum.Text(), second.mid(5));
        EXPECT_EQ(page.cmbSampleNum.ListCount(), 2);
        EXPECT_EQ(page.txtSampleNum.Text(), "2");
        EXPECT_EQ(GetCellText(page.fpSpread, 1, 3), "abc");
        EXPECT_EQ(Stored(p), before);

        OpenCellForTyping(page.fpSpread, 1, 3);
        PressKey(page.fpSpread, Qt::Key_A, Qt::ControlModifier);
        TypeKeys(page.fpSpread, "7");
        PressKey(page.fpSpread, Qt::Key_Return);
        page.cmbSampleNum.SetFocus();
        PressKey(page.cmbSampleNum, Qt::Key_Up);
        EXPECT_EQ(page.CurrentCode, second.left(11) + "01");
        EXPECT_EQ(Rows(QString("select TEST_ORDER, %1 from %2 where %3 = ?").arg(p.depth, p.table, p.code), {second}),
                  QStringList{"1|30"});
        page.cmbSampleNum.SetFocus();
        PressKey(page.cmbSampleNum, Qt::Key_Down);
        ASSERT_EQ(page.CurrentCode, second);
        EXPECT_EQ(Column(page, 1).mid(0, 4), QStringList({"1", "30", "", "7"}));
        page.Outer().hide();
        Settle();
    }
}

// Every rock page on sample 01 of BH001, then another borehole chosen in the tree (BH002 current) while the
// page stays: a sample count typed on the page, and the sample switch it makes, stay on the page's own
// borehole, the one whose tests it shows; they never move the page to the borehole of the tree.
TEST_F(RockSampleCount, ASampleSwitchStaysOnThePagesBorehole)
{
    for (const RockPage& p : Pages()) {
        SCOPED_TRACE(p.name);
        const QString code = StoreTwoTests(p);
        RockTestForm& page = p.open();
        ShowActive(page);
        const QString holeName = page.txtHoleNum.Text();
        ASSERT_EQ(page.CurrentCode, code);
        SetCurrentHoleFromHeader("P0142BH002");  // a click on BH002 in the tree
        ClickAndTypeCount(page.txtSampleNum, "2");
        Settle();
        EXPECT_EQ(page.PageHole(), "P0142BH001");
        EXPECT_EQ(page.txtHoleNum.Text(), holeName);
        EXPECT_EQ(page.txtSampleNum.Text(), "2");
        ASSERT_EQ(page.cmbSampleNum.ListCount(), 2);
        EXPECT_EQ(page.cmbSampleNum.List(1), code.mid(5, 6) + "02");
        EXPECT_EQ(page.CurrentCode, code);
        EXPECT_EQ(Column(page, 2).mid(0, 2), QStringList({"2", "20"}));

        SetCurrentHoleFromHeader("P0142BH002");  // BH002 chosen in the tree again, then code 02 on the page
        page.cmbSampleNum.SetFocus();
        PressKey(page.cmbSampleNum, Qt::Key_Down);
        EXPECT_EQ(page.CurrentCode, code.left(11) + "02");
        EXPECT_EQ(page.PageHole(), "P0142BH001");
        EXPECT_EQ(page.txtSampleNum.Text(), "2");
        EXPECT_EQ(page.fpSpread.MaxCols(), 0);
        page.Outer().hide();
        SetCurrentHoleFromHeader("P0142BH001");
        Settle();
    }
}
