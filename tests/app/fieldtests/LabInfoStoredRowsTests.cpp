// What the field test page stores of the tests' steps and readings: only the page's save writes them,
// under their stored test; a click into a test list writes nothing, and a page let go (저장 안 함) leaves
// the database as it was.
#include "tests/app/fieldtests/LabInfoFixture.h"
#include "tests/support/RealMessageBoxes.h"
#include "tests/support/UserKeys.h"

#include "app/shell/MainInfo.h"
#include "platform/forms/TypedInput.h"

#include <QTabBar>
#include <optional>

namespace {

QString Code(int k, char letter = 'E')
{
    return QStringLiteral("P0142CB001%1%2").arg(QLatin1Char(letter)).arg(k, 2, 10, QLatin1Char('0'));
}

class LabInfoStoredRows : public LabInfoPage {
protected:
    // Permeability tests E01 to E`count` of CB001, test k with one reading at time 10 k whose total head
    // is k.
    static void StorePermeability(int count)
    {
        for (int k = 1; k <= count; ++k) {
            StoredPermeability(Code(k));
            Exec("insert into GEO_FIELDPER_SUB values ('P0142CB001', ?, ?, ?, 2, 3, 4, 5)", {Code(k), 10 * k, k});
        }
        Exec("update GEO_SITETEST set LEAK_NUM = ?", {count});
    }

    // Water-pressure tests W01 to W0`count` of CB001, test k with one step whose pressure is k.
    static void StoreWaterPressure(int count)
    {
        for (int k = 1; k <= count; ++k) {
            StoredWaterPressure(Code(k, 'W'));
            Exec("insert into GEO_WP_TEST values ('P0142CB001', ?, 1, ?, 1, 1, 1, 1, 1, 1)", {Code(k, 'W'), k});
        }
        Exec("update GEO_SITETEST set PRESSURE_NUM = ?", {count});
    }

    static QStringList Steps()
    {
        return Rows("select WP_CODE, WPTEST_ORDER, WPTEST_WATER_PRESSURE from GEO_WP_TEST order by WP_CODE, WPTEST_ORDER");
    }

    // A click on the caption of tab `tab`.
    static void ClickTab(frmLabInfo& page, int tab)
    {
        QTabBar* tabs = page.SSTab.tabBar();
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(tab).center());
    }

    void TearDown() override
    {
        UnloadLettingGo();
        LabInfoPage::TearDown();
    }
};

}  // namespace

// A new test's readings typed, then a click on its code: nothing is written. Let go with 저장 안 함, the
// database holds neither the test nor its readings, and the test typed anew starts without them.
TEST_F(LabInfoStoredRows, AClickWritesNoReadingsAndALetGoPageLeavesNone)
{
    frmLabInfo& page = OpenAt(5);
    grid::SpreadGrid& list = page.fpSpread(5);
    grid::SpreadGrid& readings = page.fpSpread(10);
    TypeCount(page, 5, "1");
    ASSERT_EQ(list.MaxRows(), 1);
    Type(list, {"CB001E01|1|2|3|4|0.001|A|B|"});
    ClickCell(list, 2, 1);
    ASSERT_EQ(page.CurSubCode(), Code(1));
    readings.Click(1, 0);  // the readings grid chosen for the row buttons
    QTest::mouseClick(&page.cmInsert, Qt::LeftButton);
    QTest::mouseClick(&page.cmInsert, Qt::LeftButton);
    ASSERT_EQ(readings.MaxRows(), 2);
    Type(readings, {"10|1|2|3|4|5", "20|6|7|8|9|10"});
    ClickCell(list, 1, 1);
    EXPECT_EQ(Cells(readings), QStringList({"10|1|2|3|4|5", "20|6|7|8|9|10"}));
    EXPECT_EQ(Readings(), QStringList());
    EXPECT_EQ(BrokenRules(), QStringList());

    LeaveByTree(forms::vbNo);
    EXPECT_EQ(Messages().size(), 1u);
    EXPECT_FALSE(page.Visible());
    EXPECT_EQ(Readings(), QStringList());
    EXPECT_EQ(Rows("select count(*) from GEO_FIELD_PERMEABILITY"), QStringList({"0"}));
    EXPECT_EQ(Rows("select LEAK_NUM from GEO_SITETEST"), QStringList({"0"}));
    EXPECT_EQ(BrokenRules(), QStringList());

    ASSERT_TRUE(LoadDataPage(page, true));  // opened again as the page order opens it
    frmLabInfo& again = OpenAt(5);
    TypeCount(again, 5, "1");
    ClickCell(again.fpSpread(5), 2, 1);
    EXPECT_EQ(again.fpSpread(10).MaxRows(), 0);
}

// Readings changed for one test stay the page's while another test's are on show: the click writes
// nothing, the first test shows them again, and the page's save stores them under their test.
TEST_F(LabInfoStoredRows, ReadingsOfATestLeftForAnotherAreHeldUntilThePageSaves)
{
    StorePermeability(2);
    const QStringList stored{Code(1) + "|10|1", Code(2) + "|20|2"};
    frmLabInfo& page = OpenAt(5);
    grid::SpreadGrid& list = page.fpSpread(5);
    grid::SpreadGrid& readings = page.fpSpread(10);
    ASSERT_EQ(Cells(readings), QStringList({"10|1|2|3|4|5"}));
    SetCellText(readings, 2, 1, "8");
    ClickCell(list, 2, 2);
    EXPECT_EQ(Cells(readings), QStringList({"20|2|2|3|4|5"}));
    EXPECT_EQ(Readings(), stored);
    ClickCell(list, 2, 1);
    EXPECT_EQ(Cells(readings), QStringList({"10|8|2|3|4|5"}));
    ClickCell(list, 2, 2);
    EXPECT_EQ(Readings(), stored);

    // Moved one number up with their test by a test inserted before it, they are stored under its
    // new code.
    list.Click(2, 0);  // a header: the new row goes to the top
    QTest::mouseClick(&page.cmInsert, Qt::LeftButton);
    ASSERT_EQ(list.MaxRows(), 3);
    Type(list, {"CB001E01|5|6|7|8|0.002|C|D|"});
    EXPECT_TRUE(page.Save());
    EXPECT_TRUE(Messages().empty());
    EXPECT_EQ(Readings(), QStringList({Code(2) + "|10|8", Code(3) + "|20|2"}));
    EXPECT_EQ(BrokenRules(), QStringList());
}

// Row 3 of the test list picked, the count lowered to 2 and raised to 3 again: the readings of test 3 never
// stay on show under a list without it; the list marks test 1, whose readings are shown, and what is typed
// into them is stored under test 1 and shown with it again, test 3 keeping its own.
TEST_F(LabInfoStoredRows, ACountLoweredAndRaisedAgainLeavesTheListOnATestItShows)
{
    StorePermeability(3);
    frmLabInfo& page = OpenAt(5);
    grid::SpreadGrid& list = page.fpSpread(5);
    grid::SpreadGrid& readings = page.fpSpread(10);
    ClickCell(list, 2, 3);
    ASSERT_EQ(Cells(readings), QStringList({"30|3|2|3|4|5"}));
    TypeCount(page, 5, "2");
    TypeCount(page, 5, "3");
    ASSERT_EQ(list.MaxRows(), 3);
    EXPECT_EQ(page.CurSubCode(), Code(1));
    EXPECT_EQ(list.ActiveRow(), 1);
    EXPECT_EQ(Cells(readings), QStringList({"10|1|2|3|4|5"}));
    SetCellText(readings, 1, 1, "6.3");
    SetCellText(readings, 2, 1, "12.25");
    forms::SetInputTyped(page, true);

    LeaveByTree(forms::vbYes);
    EXPECT_EQ(Messages().size(), 1u);
    EXPECT_EQ(Readings(), QStringList({Code(1) + "|6.3|12.25", Code(2) + "|20|2", Code(3) + "|30|3"}));
    EXPECT_EQ(BrokenRules(), QStringList());
    frmLabInfo& again = OpenAt(5);
    ClickCell(again.fpSpread(5), 2, 1);
    EXPECT_EQ(again.fpSpread(5).ActiveRow(), 1);
    EXPECT_EQ(Cells(again.fpSpread(10)), QStringList({"6.3|12.25|2|3|4|5"}));
}

// 삭제 on the test of 현장투수 (or 현장수압) whose readings (steps) are on show: the test goes with the save, with
// them and the tests after it move a number down; the list marks the test that took its row (the one
// above it when it was the last), and the readings grid shows that test's readings, stored or typed and
// held. Tab changes and the page's save store what the page shows, and loaded again the marked test shows
// the same readings. Before 삭제 a key refused by the real box in the list, as a user may have typed.
TEST_F(LabInfoStoredRows, ADeletedTestLeavesTheReadingsOfTheTestMarkedNextOnShow)
{
    struct Case {
        const char* what;
        int tab;
        long held;           // a test whose first reading (step) gets 8 typed in its second cell, then left; 0: none
        bool refused;        // a space typed into column 5 of the test deleted first, refused by the real box
        long deleted;        // the test clicked in the list, then 삭제
        long marked;         // the test the list marks afterwards
        QStringList shown;   // the readings grid afterwards
        QStringList stored;  // the readings stored after 삭제
        QStringList saved;   // ... and after the page's save
    };
    const QString e1 = Code(1) + "|";
    const QString e2 = Code(2) + "|";
    const QString w1 = Code(1, 'W') + "|1|";
    const QString w2 = Code(2, 'W') + "|1|";
    const std::vector<Case> cases = {
        {"the first test", 5, 0, false, 1, 1, {"20|2|2|3|4|5"}, {e1 + "20|2", e2 + "30|3"}, {e1 + "20|2", e2 + "30|3"}},
        {"a middle test", 5, 0, false, 2, 2, {"30|3|2|3|4|5"}, {e1 + "10|1", e2 + "30|3"}, {e1 + "10|1", e2 + "30|3"}},
        {"the last test", 5, 0, false, 3, 2, {"20|2|2|3|4|5"}, {e1 + "10|1", e2 + "20|2"}, {e1 + "10|1", e2 + "20|2"}},
        {"the next test's readings typed and held", 5, 2, false, 1, 1, {"20|8|2|3|4|5"}, {e1 + "20|2", e2 + "30|3"},
         {e1 + "20|8", e2 + "30|3"}},
        {"a key refused first", 5, 0, true, 1, 1, {"20|2|2|3|4|5"}, {e1 + "20|2", e2 + "30|3"}, {e1 + "20|2", e2 + "30|3"}},
        {"water pressure, the first test", 4, 0, false, 1, 1, {"CB001W01|2|1|1|1|1|1|1"}, {w1 + "2", w2 + "3"},
         {w1 + "2", w2 + "3"}},
        {"water pressure, the last test, a key refused first", 4, 0, true, 3, 2, {"CB001W02|2|1|1|1|1|1|1"},
         {w1 + "1", w2 + "2"}, {w1 + "1", w2 + "2"}},
        {"water pressure, the next test's steps typed and held", 4, 3, false, 2, 2, {"CB001W02|8|1|1|1|1|1|1"},
         {w1 + "1", w2 + "3"}, {w1 + "1", w2 + "8"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const char* table : {"GEO_FIELD_WATERPRESSURE", "GEO_WP_TEST", "GEO_FIELD_PERMEABILITY", "GEO_FIELDPER_SUB"})
            Exec(QStringLiteral("delete from %1").arg(QLatin1String(table)));
        Exec("update GEO_SITETEST set PRESSURE_NUM = 0, LEAK_NUM = 0");
        if (c.tab == 4)
            StoreWaterPressure(3);
        else
            StorePermeability(3);
        const auto stored = [&] { return c.tab == 4 ? Steps() : Readings(); };
        const char letter = c.tab == 4 ? 'W' : 'E';
        const int sub = c.tab == 4 ? 9 : 10;
        (*ui)->Clear();
        frmLabInfo& page = OpenAt(c.tab);
        grid::SpreadGrid& list = page.fpSpread(c.tab);
        grid::SpreadGrid& readings = page.fpSpread(sub);
        if (c.held) {
            ClickCell(list, 2, c.held);
            ClickCell(readings, 2, 1);
            TypeKeys(readings, "8");
            PressKey(readings, Qt::Key_Return);
        }
        std::optional<RealMessageBoxes> boxes;
        if (c.refused) {
            boxes.emplace();
            ClickCell(list, 5, c.deleted);
            TypeKeys(list, " ");
            EXPECT_EQ(boxes->Texts(), QStringList({"숫자를 입력하세요"}));
        } else {
            ClickCell(list, 2, c.deleted);
        }
        ASSERT_EQ(page.CurSubCode(), Code(static_cast<int>(c.deleted), letter));

        const QStringList before = stored();
        QTest::mouseClick(&page.cmDelete, Qt::LeftButton);
        QApplication::processEvents();
        EXPECT_EQ(list.MaxRows(), 2);
        EXPECT_EQ(page.txtNum(c.tab).Text(), "2");
        EXPECT_EQ(list.ActiveRow(), c.marked);
        EXPECT_EQ(page.CurSubCode(), Code(static_cast<int>(c.marked), letter));
        EXPECT_EQ(Cells(readings), c.shown);
        EXPECT_EQ(stored(), before);  // the page only, until its save
        ExpectStoredRowsConsistent(*gConn);

        // Two tab changes, each saving the page, then the page's save on the last tab.
        ClickTab(page, 6);
        ASSERT_EQ(page.SSTab.Tab(), 6);
        ClickTab(page, 7);
        ASSERT_EQ(page.SSTab.Tab(), 7);
        EXPECT_TRUE(page.Save());
        EXPECT_EQ(Cells(readings), c.shown);
        EXPECT_EQ(stored(), c.saved);
        ExpectStoredRowsConsistent(*gConn, PagesSaved{"frmLabInfo"});
        if (boxes)
            EXPECT_EQ(boxes->Texts().size(), 1);
        boxes.reset();
        EXPECT_TRUE(Messages().empty());

        // Loaded again, the test marked shows what the page showed.
        UnloadLettingGo();
        frmLabInfo& again = OpenAt(c.tab);
        ClickCell(again.fpSpread(c.tab), 2, c.marked);
        EXPECT_EQ(Cells(again.fpSpread(sub)), c.shown);
        UnloadLettingGo();
    }
}
