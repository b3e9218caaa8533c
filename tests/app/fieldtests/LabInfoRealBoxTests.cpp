// Typing refused values into the field test grids with the program's real message box: the box runs its
// own event loop in the middle of the key press that typed the value.
#include "tests/app/fieldtests/LabInfoFixture.h"
#include "tests/support/RealMessageBoxes.h"
#include "tests/support/UserKeys.h"

namespace {

class LabInfoRealBoxes : public LabInfoPage {
protected:
    // CB001 with two water-pressure tests (tab 4: W01 of one step 3|30|12|0.00012|3|11.5|2.1, W02 of
    // sevens) or two permeability tests (tab 5: E01 of one reading 10|1|2|3|4|5, E02 of 20 and nines), and
    // no test of the other kind.
    void StoreTwoTests(int tab)
    {
        Exec("delete from GEO_FIELD_WATERPRESSURE");
        Exec("delete from GEO_WP_TEST");
        Exec("delete from GEO_FIELD_PERMEABILITY");
        Exec("delete from GEO_FIELDPER_SUB");
        if (tab == 4) {
            StoredWaterPressure("P0142CB001W01");
            StoredWaterPressure("P0142CB001W02");
            Exec("insert into GEO_WP_TEST values ('P0142CB001', 'P0142CB001W01', 1, 3, 30, 12, 0.00012, 3, 11.5, 2.1)");
            Exec("insert into GEO_WP_TEST values ('P0142CB001', 'P0142CB001W02', 1, 7, 7, 7, 7, 7, 7, 7)");
            Exec("update GEO_SITETEST set PRESSURE_NUM = 2, LEAK_NUM = 0");
        } else {
            StoredPermeability("P0142CB001E01");
            StoredPermeability("P0142CB001E02");
            Exec("insert into GEO_FIELDPER_SUB values ('P0142CB001', 'P0142CB001E01', 10, 1, 2, 3, 4, 5)");
            Exec("insert into GEO_FIELDPER_SUB values ('P0142CB001', 'P0142CB001E02', 20, 9, 9, 9, 9, 9)");
            Exec("update GEO_SITETEST set PRESSURE_NUM = 0, LEAK_NUM = 2");
        }
    }
};

}  // namespace

TEST_F(LabInfoRealBoxes, ALetterInTheDepthOrTcrCellIsToldAndTheTypingAndTheSaveGoOn)
{
    struct Case {
        const char* what;
        int tab;
        QStringList rowsBefore;   // written by code first
        long col, row;
        const char* refused;      // typed: its last key is refused with the box
        const char* afterBox;     // typed after one Backspace once the box is closed
        RealMessageBoxes::Answer answer;
        QString query;
        QStringList stored;
    };
    const QString spt = "select DEPTH_SPT, SPT_N, SPT_DEPTH from GEO_SPT where HOLE_CODE = 'P0142CB001' order by DEPTH_SPT";
    const QString rqd = "select RT_DEPTH_FROM, RT_DEPTH_TO, TCR, RQD from GEO_RQD where HOLE_CODE = 'P0142CB001'";
    const std::vector<Case> cases = {
        {"SPT depth, OK by Enter", 0, {"1.5|12|30", "3|20|30", "|15|30"}, 1, 3, "4x", ".5", RealMessageBoxes::Answer::Enter,
         spt, {"1.5|12|30", "3|20|30", "4.5|15|30"}},
        {"SPT depth, OK by a click", 0, {"1.5|12|30", "3|20|30", "|15|30"}, 1, 3, "4a", ".5",
         RealMessageBoxes::Answer::ClickOk, spt, {"1.5|12|30", "3|20|30", "4.5|15|30"}},
        {"TCR", 1, {"1|2||50"}, 3, 1, "9x", "0", RealMessageBoxes::Answer::Enter, rqd, {"1|2|90|50"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        frmLabInfo& page = OpenAt(c.tab);
        page.txtNum(c.tab).SetText(QString::number(c.rowsBefore.size()));
        Type(page.fpSpread(c.tab), c.rowsBefore);
        grid::SpreadGrid& grid = page.fpSpread(c.tab);
        {
            RealMessageBoxes boxes(c.answer);
            OpenCellForTyping(grid, c.col, c.row);
            TypeKeys(grid, QString::fromUtf8(c.refused));
            EXPECT_EQ(boxes.Texts(), QStringList{"숫자를 입력하세요"});
            PressKey(grid, Qt::Key_Backspace);
            TypeKeys(grid, QString::fromUtf8(c.afterBox));
            PressKey(grid, Qt::Key_Return);
            EXPECT_EQ(boxes.Texts().size(), 1);
        }
        EXPECT_TRUE(page.Save());
        EXPECT_EQ(Rows(c.query), c.stored);
        forms::Unload<frmLabInfo>();
    }
}

// A click on another test of the water-pressure or permeability list while a reading of the shown test
// is missing: the real box names the missing column, and the list goes back to the test whose readings
// the grid still shows, so that what is typed next is seen as that test's. Once the reading is typed,
// the click on the other test stores it under its own test and shows the other test's readings.
TEST_F(LabInfoRealBoxes, ARefusedSwitchToAnotherTestLeavesTheListAtTheTestShown)
{
    struct Case {
        const char* what;
        int tab;
        int sub;
        long col;           // the reading emptied and typed again
        const char* message;
        const char* typed;
        QStringList firstRows;   // of the first test, the reading typed again
        QStringList secondRows;
        QString query;      // the first test's readings as stored
        QStringList stored;
    };
    const std::vector<Case> cases = {
        {"water pressure", 4, 9, 6, "1번째 현장수압_SUB 시험 루전_수압(kgf/㎠)을 입력하세요!", "4.5",
         {"CB001W01|3|30|12|0.00012|4.5|11.5|2.1"}, {"CB001W02|7|7|7|7|7|7|7"},
         "select WPTEST_WATER_PRESSURE, WPLUGEON_PRESSURE from GEO_WP_TEST where WP_CODE = 'P0142CB001W01'", {"3|4.5"}},
        {"permeability", 5, 10, 2, "1번째 현장투수_SUB 시험 수위를 입력하세요!", "8",
         {"10|8|2|3|4|5"}, {"20|9|9|9|9|9"},
         "select FIELDPER_SUB_TIME, FIELDPER_SUB_TOTAL_HEAD from GEO_FIELDPER_SUB where FIELDPER_CODE = 'P0142CB001E01'",
         {"10|8"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StoreTwoTests(c.tab);
        frmLabInfo& page = OpenAt(c.tab);
        grid::SpreadGrid& list = page.fpSpread(c.tab);
        grid::SpreadGrid& readings = page.fpSpread(c.sub);
        const QString first = c.tab == 4 ? "P0142CB001W01" : "P0142CB001E01";
        RealMessageBoxes boxes;

        ClickCell(readings, c.col, 1);
        PressKey(readings, Qt::Key_Delete);
        ASSERT_EQ(GetCellText(readings, c.col, 1), "");
        ClickCell(list, 3, 2);
        EXPECT_EQ(boxes.Texts(), QStringList{QString::fromUtf8(c.message)});
        EXPECT_EQ(list.ActiveRow(), 1);
        EXPECT_EQ(list.currentRow(), list.PhysicalRow(1));
        EXPECT_EQ(page.CurRow(), 1);
        EXPECT_EQ(page.CurSubCode(), first);

        OpenCellForTyping(readings, c.col, 1);
        TypeKeys(readings, QString::fromUtf8(c.typed));
        PressKey(readings, Qt::Key_Return);
        EXPECT_EQ(Cells(readings), c.firstRows);
        ClickCell(list, 3, 2);
        EXPECT_EQ(boxes.Texts().size(), 1);
        EXPECT_EQ(list.ActiveRow(), 2);
        EXPECT_EQ(Cells(readings), c.secondRows);
        EXPECT_EQ(Rows(c.query), c.stored);
        forms::Unload<frmLabInfo>();
    }
}

// The keys move the water-pressure or permeability list as a click does: Down shows the next test's
// readings and Up the first's again; with a reading of the shown test missing, the real box names it and
// the list goes back to the test whose readings the grid shows.
TEST_F(LabInfoRealBoxes, AKeyThatMovesTheListShowsTheReadingsOfTheTestMovedTo)
{
    struct Case {
        const char* what;
        int tab;
        int sub;
        long col;   // a reading emptied
        const char* message;
        QStringList firstRows;
        QStringList secondRows;
    };
    const std::vector<Case> cases = {
        {"water pressure", 4, 9, 6, "1번째 현장수압_SUB 시험 루전_수압(kgf/㎠)을 입력하세요!",
         {"CB001W01|3|30|12|0.00012|3|11.5|2.1"}, {"CB001W02|7|7|7|7|7|7|7"}},
        {"permeability", 5, 10, 2, "1번째 현장투수_SUB 시험 수위를 입력하세요!", {"10|1|2|3|4|5"}, {"20|9|9|9|9|9"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StoreTwoTests(c.tab);
        frmLabInfo& page = OpenAt(c.tab);
        grid::SpreadGrid& list = page.fpSpread(c.tab);
        grid::SpreadGrid& readings = page.fpSpread(c.sub);
        const QString first = c.tab == 4 ? "P0142CB001W01" : "P0142CB001E01";
        const QString second = c.tab == 4 ? "P0142CB001W02" : "P0142CB001E02";
        RealMessageBoxes boxes;

        ClickCell(list, 3, 1);
        ASSERT_EQ(Cells(readings), c.firstRows);
        PressKey(list, Qt::Key_Down);
        QTest::qWait(50);
        EXPECT_EQ(list.ActiveRow(), 2);
        EXPECT_EQ(page.CurSubCode(), second);
        EXPECT_EQ(Cells(readings), c.secondRows);
        PressKey(list, Qt::Key_Up);
        QTest::qWait(50);
        EXPECT_EQ(page.CurSubCode(), first);
        EXPECT_EQ(Cells(readings), c.firstRows);
        EXPECT_TRUE(boxes.Texts().isEmpty()) << boxes.Texts().join(" / ").toStdString();

        ClickCell(readings, c.col, 1);
        PressKey(readings, Qt::Key_Delete);
        list.setFocus();
        PressKey(list, Qt::Key_Down);
        QTest::qWait(50);
        EXPECT_EQ(boxes.Texts(), QStringList{QString::fromUtf8(c.message)});
        EXPECT_EQ(list.ActiveRow(), 1);
        EXPECT_EQ(page.CurRow(), 1);
        EXPECT_EQ(page.CurSubCode(), first);
        forms::Unload<frmLabInfo>();
    }
}
