// The steps grid of the water-pressure tests and the readings grid of the permeability tests, under their
// test lists: the row buttons act on the grid the user worked in last, however the user came to it, and
// Home and Ctrl+Home move in them as in the lists; the save stores the rows each test shows.
#include "tests/app/fieldtests/LabInfoFixture.h"
#include "tests/support/UserKeys.h"

#include <algorithm>

namespace {

QString Code(char letter, int n)
{
    return QStringLiteral("P0142CB001%1%2").arg(QLatin1Char(letter)).arg(n, 2, 10, QLatin1Char('0'));
}

class LabInfoSubGrids : public LabInfoPage {
protected:
    void SetUp() override
    {
        LabInfoPage::SetUp();
        StoreTests();
    }

    // CB001 with the water-pressure tests W01 (steps of pressure 1, 2, 3) and W02 (4, 5, 6), and the
    // permeability tests E01 (readings at 10, 20 and 30 s, total head 1) and E02 (the same times, head 2),
    // and no other.
    static void StoreTests()
    {
        for (const char* table : {"GEO_FIELD_WATERPRESSURE", "GEO_WP_TEST", "GEO_FIELD_PERMEABILITY", "GEO_FIELDPER_SUB"})
            Exec(QStringLiteral("delete from %1").arg(QLatin1String(table)));
        for (int k = 1; k <= 2; ++k) {
            StoredWaterPressure(Code('W', k));
            for (int s = 1; s <= 3; ++s)
                Exec("insert into GEO_WP_TEST values ('P0142CB001', ?, ?, ?, 1, 1, 1, 1, 1, 1)", {Code('W', k), s, 3 * (k - 1) + s});
            StoredPermeability(Code('E', k));
            for (int time : {10, 20, 30})
                Exec("insert into GEO_FIELDPER_SUB values ('P0142CB001', ?, ?, ?, 2, 3, 4, 5)", {Code('E', k), time, k});
        }
        Exec("update GEO_SITETEST set PRESSURE_NUM = 2, LEAK_NUM = 2");
    }

    void TearDown() override
    {
        UnloadLettingGo();
        LabInfoPage::TearDown();
    }

    static QStringList Steps()
    {
        return Rows("select WP_CODE, WPTEST_ORDER, WPTEST_WATER_PRESSURE from GEO_WP_TEST order by WP_CODE, WPTEST_ORDER");
    }

    static QStringList Tests(int tab)
    {
        return Rows(tab == 4 ? "select WP_CODE from GEO_FIELD_WATERPRESSURE order by WP_CODE"
                             : "select FIELDPER_CODE from GEO_FIELD_PERMEABILITY order by FIELDPER_CODE");
    }

    // A click into the part of `grid` below its last row, where there is no cell.
    static void ClickBelowTheRows(grid::SpreadGrid& grid)
    {
        const QRect last = grid.CellRect(2, grid.MaxRows());
        const QPoint at(last.center().x(), last.bottom() + 20);
        ASSERT_LT(at.y(), grid.viewport()->height());
        ASSERT_FALSE(grid.indexAt(at).isValid());
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, at);
        QApplication::processEvents();
    }

    // The cells of row `row` from column `first` on typed as a user types them: a click on the cell, the
    // value, Enter.
    static void TypeRow(grid::SpreadGrid& grid, long row, long first, const QStringList& values)
    {
        for (int k = 0; k < values.size(); ++k) {
            ClickCell(grid, first + k, row);
            TypeKeys(grid, values[k]);
            PressKey(grid, Qt::Key_Return);
        }
    }
};

}  // namespace

// Steps or readings of the first test shown, the second of them chosen with a click, then the user goes
// to the list (a click on the test shown) and back to the steps or readings without a click on a cell:
// a click below their rows, or Shift+Tab from the control after them. 삽입 then adds a step or reading after the one
// chosen, 삭제 deletes it. The other way round, from the steps or readings to the list by a click below
// its rows or Shift+Tab, the buttons act on the test shown. The page's save stores what the page shows.
TEST_F(LabInfoSubGrids, TheRowButtonsActOnTheGridTheUserCameToLast)
{
    enum class Route { SubBelowRows, SubByTab, ListBelowRows, ListByShiftTab };
    struct Case {
        const char* what;
        int tab;
        Route route;
        bool insert;
        QStringList typed;   // the new row's cells as typed (the step's from its pressure on, the test's
                             // from its packer type or depth on)
        QStringList tests;   // stored afterwards
        QStringList rows;    // the steps or readings stored afterwards
    };
    const QString w1 = Code('W', 1), w2 = Code('W', 2), w3 = Code('W', 3);
    const QString e1 = Code('E', 1), e2 = Code('E', 2), e3 = Code('E', 3);
    const QStringList stepsOfW2{w2 + "|1|4", w2 + "|2|5", w2 + "|3|6"};
    const QStringList readingsOfE2{e2 + "|10|2", e2 + "|20|2", e2 + "|30|2"};
    const QStringList sevens{"7", "7", "7", "7", "7", "7", "7"};
    const QStringList newTestW{"D", "20", "25", "60", "5", "0.0001", "2", "A", "B"};
    const QStringList newTestE{"5", "6", "3", "4", "0.001", "A", "B"};
    const std::vector<Case> cases = {
        {"steps: a click below them, 삽입", 4, Route::SubBelowRows, true, sevens, {w1, w2},
         QStringList{w1 + "|1|1", w1 + "|2|2", w1 + "|3|7", w1 + "|4|3"} + stepsOfW2},
        {"steps: a click below them, 삭제", 4, Route::SubBelowRows, false, {}, {w1, w2},
         QStringList{w1 + "|1|1", w1 + "|2|3"} + stepsOfW2},
        {"steps: Shift+Tab into them, 삽입", 4, Route::SubByTab, true, sevens, {w1, w2},
         QStringList{w1 + "|1|1", w1 + "|2|2", w1 + "|3|7", w1 + "|4|3"} + stepsOfW2},
        {"steps: Shift+Tab into them, 삭제", 4, Route::SubByTab, false, {}, {w1, w2},
         QStringList{w1 + "|1|1", w1 + "|2|3"} + stepsOfW2},
        {"water-pressure list: a click below it, 삽입", 4, Route::ListBelowRows, true, newTestW, {w1, w2, w3},
         {w1 + "|1|1", w1 + "|2|2", w1 + "|3|3", w3 + "|1|4", w3 + "|2|5", w3 + "|3|6"}},
        {"water-pressure list: Shift+Tab from the steps, 삭제", 4, Route::ListByShiftTab, false, {}, {w1},
         {w1 + "|1|4", w1 + "|2|5", w1 + "|3|6"}},
        {"readings: a click below them, 삽입", 5, Route::SubBelowRows, true, {"25", "7", "7", "7", "7", "7"}, {e1, e2},
         QStringList{e1 + "|10|1", e1 + "|20|1", e1 + "|25|7", e1 + "|30|1"} + readingsOfE2},
        {"readings: a click below them, 삭제", 5, Route::SubBelowRows, false, {}, {e1, e2},
         QStringList{e1 + "|10|1", e1 + "|30|1"} + readingsOfE2},
        {"readings: Shift+Tab into them, 삭제", 5, Route::SubByTab, false, {}, {e1, e2},
         QStringList{e1 + "|10|1", e1 + "|30|1"} + readingsOfE2},
        {"permeability list: a click below it, 삭제", 5, Route::ListBelowRows, false, {}, {e1},
         {e1 + "|10|2", e1 + "|20|2", e1 + "|30|2"}},
        {"permeability list: Shift+Tab from the readings, 삽입", 5, Route::ListByShiftTab, true, newTestE,
         {e1, e2, e3}, {e1 + "|10|1", e1 + "|20|1", e1 + "|30|1", e3 + "|10|2", e3 + "|20|2", e3 + "|30|2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        (*ui)->Clear();
        frmLabInfo& page = OpenAt(c.tab);
        grid::SpreadGrid& list = page.fpSpread(c.tab);
        grid::SpreadGrid& sub = page.fpSpread(c.tab == 4 ? 9 : 10);
        const bool toSub = c.route == Route::SubBelowRows || c.route == Route::SubByTab;
        if (toSub) {
            ClickCell(sub, 3, 2);
            ClickCell(list, 3, 1);
        } else {
            ClickCell(list, 3, 1);
            ClickCell(sub, 3, 2);
        }
        ASSERT_EQ(page.CurSubCode(), c.tab == 4 ? w1 : e1);
        switch (c.route) {
        case Route::SubBelowRows: ClickBelowTheRows(sub); break;
        case Route::ListBelowRows: ClickBelowTheRows(list); break;
        case Route::SubByTab: {
            // Tab moves from cell to cell in the list: the steps or readings are reached by Shift+Tab from
            // the control after them, the row chosen kept.
            PressKey(list, Qt::Key_Escape);
            QWidget* after = sub.nextInFocusChain();
            while (after && after != &sub && !((after->focusPolicy() & Qt::TabFocus) && after->isVisible() && after->isEnabled()))
                after = after->nextInFocusChain();
            ASSERT_TRUE(after && after != &sub);
            after->setFocus();
            QApplication::processEvents();
            PressKey(*after, Qt::Key_Backtab);
            ASSERT_TRUE(HasKeyboard(sub));
            break;
        }
        case Route::ListByShiftTab:
            // Shift+Tab on the first cell of the steps or readings goes on to the list.
            PressKey(sub, Qt::Key_Home, Qt::ControlModifier);
            PressKey(sub, Qt::Key_Backtab);
            ASSERT_TRUE(HasKeyboard(list));
            break;
        }
        QTest::mouseClick(c.insert ? &page.cmInsert : &page.cmDelete, Qt::LeftButton);
        QApplication::processEvents();
        EXPECT_TRUE(Messages().empty());
        if (!c.typed.isEmpty()) {
            // The new row comes after the row the user had chosen: the second step or reading, the first test.
            if (toSub)
                TypeRow(sub, 3, c.tab == 4 ? 2 : 1, c.typed);
            else
                TypeRow(list, 2, 2, c.typed);
        }
        EXPECT_TRUE(page.Save());
        EXPECT_TRUE(Messages().empty());
        EXPECT_EQ(Tests(c.tab), c.tests);
        EXPECT_EQ(c.tab == 4 ? Steps() : Readings(), c.rows);
        EXPECT_TRUE(BrokenRules().isEmpty()) << BrokenRules().join(" / ").toStdString();
        UnloadLettingGo();
        StoreTests();
    }
}

// Home goes to the first cell the row shows, Ctrl+Home to the first cell shown of the first row, in the
// steps and readings grids as in the test lists above them: past the hidden columns (the steps' code
// column, the readings' and lists' row numbers) and never onto a header. The cell is reached as a user
// reaches it: a click, a value typed and Enter, or an arrow key.
// Disabled until the grid's moves go past a hidden column beside its headers: today a move that lands on
// the row-number column of the steps grid (Home, Ctrl+Home) is clamped onto the hidden code column and
// then refused, so the active cell stays where it was (grid::SpreadGrid::moveCursor). The steps rows fail
// until then; the readings and lists rows pass.
TEST_F(LabInfoSubGrids, HomeAndCtrlHomeGoToTheFirstCellShown)
{
    enum class Reach { Click, Typed, Arrow };
    struct Case {
        const char* what;
        int grid;
        Reach reach;
        Qt::KeyboardModifiers modifiers;
        long col;   // the cell reached afterwards
        long row;
    };
    const Case cases[] = {
        {"steps, Home after a click", 9, Reach::Click, Qt::NoModifier, 2, 2},
        {"steps, Ctrl+Home after a click", 9, Reach::Click, Qt::ControlModifier, 2, 1},
        {"steps, Home after a value typed", 9, Reach::Typed, Qt::NoModifier, 2, 2},
        {"steps, Ctrl+Home after a value typed", 9, Reach::Typed, Qt::ControlModifier, 2, 1},
        {"steps, Home after Down", 9, Reach::Arrow, Qt::NoModifier, 2, 3},
        {"steps, Ctrl+Home after Down", 9, Reach::Arrow, Qt::ControlModifier, 2, 1},
        {"readings, Home after a click", 10, Reach::Click, Qt::NoModifier, 1, 2},
        {"readings, Ctrl+Home after a value typed", 10, Reach::Typed, Qt::ControlModifier, 1, 1},
        {"readings, Home after Down", 10, Reach::Arrow, Qt::NoModifier, 1, 3},
        {"water-pressure list, Home after a value typed", 4, Reach::Typed, Qt::NoModifier, 1, 2},
        {"water-pressure list, Ctrl+Home after a value typed", 4, Reach::Typed, Qt::ControlModifier, 1, 1},
        {"permeability list, Home after a value typed", 5, Reach::Typed, Qt::NoModifier, 1, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        frmLabInfo& page = OpenAt(labinfo::TabOfGrid(c.grid));
        grid::SpreadGrid& grid = page.fpSpread(c.grid);
        ClickCell(grid, 5, 2);
        switch (c.reach) {
        case Reach::Click: break;
        case Reach::Typed:
            TypeKeys(grid, "8");
            PressKey(grid, Qt::Key_Return);
            break;
        case Reach::Arrow: PressKey(grid, Qt::Key_Down); break;
        }
        ASSERT_TRUE(HasKeyboard(grid));
        ASSERT_FALSE(grid.EditMode());
        PressKey(grid, Qt::Key_Home, c.modifiers);
        EXPECT_EQ(grid.ActiveCol(), c.col);
        EXPECT_EQ(grid.ActiveRow(), c.row);
        EXPECT_FALSE(grid.EditMode());
        // The row buttons take the row reached.
        EXPECT_EQ(page.CurGrid(), c.grid);
        EXPECT_EQ(page.CurRow(), c.row);
        EXPECT_TRUE(Messages().empty());
        UnloadLettingGo();
    }
}

namespace {

// One command of the user on the water-pressure or permeability tab: a click on a test of the list, a
// click on a step or reading, a row typed into the steps or readings, 삽입 or 삭제.
struct Command {
    enum Kind { Test, Row, BelowRows, Type, TypeTest, Count, Insert, Delete } kind;
    long row = 0;
    QStringList values = {};  // Type: the cells typed, the step's from its pressure on, the reading's from its time on
};

Command ClickTest(long row) { return {Command::Test, row}; }
Command ClickRow(long row) { return {Command::Row, row}; }
// A click into the steps or readings grid below its rows (where a grid without rows takes one).
Command ClickBelowRows() { return {Command::BelowRows}; }
Command TypeInto(long row, const QStringList& values) { return {Command::Type, row, values}; }
// The cells of a test of the list typed, from its first after the code on.
Command TypeTest(long row, const QStringList& values) { return {Command::TypeTest, row, values}; }
// The count of tests typed into the list's count box.
Command CountTests(long count) { return {Command::Count, count}; }
Command Insert() { return {Command::Insert}; }
Command Delete() { return {Command::Delete}; }

// Readings ("time|head") in the order the page loads them: by their time, rows alike in time as they were.
QStringList ByTime(QStringList rows)
{
    std::stable_sort(rows.begin(), rows.end(),
                     [](const QString& a, const QString& b) { return a.section('|', 0, 0).toDouble() < b.section('|', 0, 0).toDouble(); });
    return rows;
}

}  // namespace

// Any order of 삽입, 삭제 and clicks on other tests, then 저장: the steps or readings stored for each test
// are exactly those the page shows for it (clicking it), and the page read again shows them. The tests
// are those of the fixture: W01 steps 1, 2, 3 and W02 4, 5, 6 (pressure), E01 readings at 10, 20, 30 s
// (head 1) and E02 the same (head 2). The rows of each test are given as the page shows them: a step by
// its pressure, a reading by its time and head; stored, the readings come in the order of their time.
TEST_F(LabInfoSubGrids, TheSaveStoresTheRowsEveryTestShowsAfterAnyOrderOfRowButtonsAndTestChanges)
{
    struct Case {
        const char* what;
        int tab;
        bool byQuestion;  // saved by the question as the page is left (저장), else by the page's own save
        std::vector<Command> commands;
        std::vector<QStringList> shown;  // the rows each test shows afterwards, test 1 first
    };
    const QStringList r25{"25", "7", "7", "7", "7", "7"};
    const QStringList r15{"15", "8", "8", "8", "8", "8"};
    const QStringList s7{"7", "7", "7", "7", "7", "7", "7"};
    const QStringList s8{"8", "8", "8", "8", "8", "8", "8"};
    const QStringList newTestW{"D", "20", "25", "60", "5", "0.0001", "2", "A", "B"};
    const QStringList newTestE{"5", "6", "3", "4", "0.001", "A", "B"};
    const std::vector<Case> cases = {
        {"readings: a row inserted and typed, another test, back, the first reading deleted", 5, false,
         {ClickTest(1), ClickRow(1), Insert(), TypeInto(2, r25), ClickTest(2), ClickTest(1), ClickRow(1), Delete()},
         {{"25|7", "20|1", "30|1"}, {"10|2", "20|2", "30|2"}}},
        {"readings: a row inserted and typed, another test, its first reading deleted (the test left held)", 5, true,
         {ClickTest(1), ClickRow(1), Insert(), TypeInto(2, r25), ClickTest(1), ClickTest(2), ClickRow(1), Delete()},
         {{"10|1", "25|7", "20|1", "30|1"}, {"20|2", "30|2"}}},
        {"readings: rows inserted in both tests, then the one of the first deleted", 5, false,
         {ClickTest(1), ClickRow(2), Insert(), TypeInto(3, r25), ClickTest(2), ClickRow(1), Insert(), TypeInto(2, r15),
          ClickTest(1), ClickRow(3), Delete()},
         {{"10|1", "20|1", "30|1"}, {"10|2", "15|8", "20|2", "30|2"}}},
        {"readings: a reading deleted in each test, back and forth", 5, true,
         {ClickTest(2), ClickRow(3), Delete(), ClickTest(1), ClickRow(1), Delete(), ClickTest(2), ClickTest(1),
          ClickRow(1), Delete()},
         {{"30|1"}, {"10|2", "20|2"}}},
        {"readings: the test with held readings deleted from the list", 5, false,
         {ClickTest(1), ClickRow(1), Insert(), TypeInto(2, r25), ClickTest(2), ClickTest(1), ClickTest(1), Delete()},
         {{"10|2", "20|2", "30|2"}}},
        {"readings: the test on show deleted, the readings held for the next one shown", 5, false,
         {ClickTest(2), ClickRow(1), Delete(), ClickTest(1), ClickTest(1), Delete()},
         {{"20|2", "30|2"}}},
        {"readings: every reading of a test deleted, another test, back, one inserted and typed", 5, true,
         {ClickTest(1), ClickRow(1), Delete(), Delete(), Delete(), ClickTest(2), ClickTest(1), ClickBelowRows(), Insert(),
          TypeInto(1, r25),
          ClickTest(2), ClickRow(2), Delete()},
         {{"25|7"}, {"10|2", "30|2"}}},
        {"readings: a test inserted above the test whose readings are held", 5, false,
         {ClickTest(2), ClickRow(2), Delete(), ClickTest(1), Insert(), TypeTest(2, newTestE), ClickTest(3), ClickRow(1),
          Insert(), TypeInto(2, r15), ClickTest(1)},
         {{"10|1", "20|1", "30|1"}, {}, {"10|2", "15|8", "30|2"}}},
        {"steps: every step of a test deleted, another test, back, one inserted and typed", 4, false,
         {ClickTest(2), ClickRow(1), Delete(), Delete(), Delete(), ClickTest(1), ClickTest(2), ClickBelowRows(), Insert(),
          TypeInto(1, s8),
          ClickTest(1), ClickRow(3), Delete()},
         {{"1", "2"}, {"8"}}},
        {"steps: a test inserted above the test whose steps are held", 4, true,
         {ClickTest(1), ClickRow(2), Delete(), ClickTest(2), ClickTest(1), Insert(), TypeTest(2, newTestW), ClickTest(3),
          ClickRow(3), Insert(), TypeInto(4, s7), ClickTest(2)},
         {{"1", "3"}, {}, {"4", "5", "6", "7"}}},
        {"readings: a row inserted and typed, the count lowered under the test and raised again", 5, false,
         {ClickTest(2), ClickRow(3), Insert(), TypeInto(4, r25), ClickTest(1), ClickRow(2), Delete(), CountTests(1),
          CountTests(2), ClickTest(2), ClickRow(1), Delete()},
         {{"10|1", "30|1"}, {"20|2", "30|2", "25|7"}}},
        {"steps: a step inserted and typed, the count lowered under the test and raised again", 4, true,
         {ClickTest(2), ClickRow(3), Insert(), TypeInto(4, s8), ClickTest(1), ClickRow(2), Delete(), CountTests(1),
          CountTests(2), ClickTest(2), ClickRow(1), Delete()},
         {{"1", "3"}, {"5", "6", "8"}}},
        {"steps: a step inserted and typed, another test, back, the first step deleted", 4, false,
         {ClickTest(1), ClickRow(2), Insert(), TypeInto(3, s7), ClickTest(2), ClickTest(1), ClickRow(1), Delete()},
         {{"2", "7", "3"}, {"4", "5", "6"}}},
        {"steps: a step inserted and typed, another test, its first step deleted (the test left held)", 4, true,
         {ClickTest(1), ClickRow(1), Insert(), TypeInto(2, s7), ClickTest(1), ClickTest(2), ClickRow(1), Delete()},
         {{"1", "7", "2", "3"}, {"5", "6"}}},
        {"steps: steps inserted in both tests, then the one of the first deleted", 4, true,
         {ClickTest(1), ClickRow(3), Insert(), TypeInto(4, s7), ClickTest(2), ClickRow(1), Insert(), TypeInto(2, s8),
          ClickTest(1), ClickRow(4), Delete()},
         {{"1", "2", "3"}, {"4", "8", "5", "6"}}},
        {"steps: a step deleted in each test, back and forth", 4, false,
         {ClickTest(2), ClickRow(3), Delete(), ClickTest(1), ClickRow(1), Delete(), ClickTest(2), ClickTest(1),
          ClickRow(1), Delete()},
         {{"3"}, {"4", "5"}}},
        {"steps: the test with held steps deleted from the list", 4, true,
         {ClickTest(1), ClickRow(1), Delete(), ClickTest(2), ClickRow(1), Insert(), TypeInto(2, s8), ClickTest(1),
          ClickTest(1), Delete()},
         {{"4", "8", "5", "6"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        (*ui)->Clear();
        const int subIndex = c.tab == 4 ? 9 : 10;
        const char letter = c.tab == 4 ? 'W' : 'E';
        frmLabInfo* page = &OpenAt(c.tab);
        grid::SpreadGrid* list = &page->fpSpread(c.tab);
        grid::SpreadGrid* sub = &page->fpSpread(subIndex);
        const long firstField = c.tab == 4 ? 2 : 1;
        for (const Command& command : c.commands) {
            switch (command.kind) {
            case Command::Test: ClickCell(*list, 3, command.row); break;
            case Command::Row: ClickCell(*sub, firstField + 1, command.row); break;
            case Command::BelowRows: ClickBelowTheRows(*sub); break;
            case Command::Type: TypeRow(*sub, command.row, firstField, command.values); break;
            case Command::TypeTest: TypeRow(*list, command.row, 2, command.values); break;
            case Command::Count: TypeCount(*page, c.tab, QString::number(command.row)); break;
            case Command::Insert:
            case Command::Delete:
                QTest::mouseClick(command.kind == Command::Insert ? &page->cmInsert : &page->cmDelete, Qt::LeftButton);
                QApplication::processEvents();
                break;
            }
            ASSERT_TRUE(Messages().empty()) << Messages().front().toStdString();
        }
        // What each test shows as the page stands, as a user sees it by clicking it.
        const auto shownRows = [&](frmLabInfo& p) {
            std::vector<QStringList> shown;
            for (long t = 1; t <= p.fpSpread(c.tab).MaxRows(); ++t) {
                ClickCell(p.fpSpread(c.tab), 3, t);
                grid::SpreadGrid& g = p.fpSpread(subIndex);
                QStringList rows;
                for (long r = 1; r <= g.MaxRows(); ++r)
                    rows << (c.tab == 4 ? GetCellText(g, 2, r) : GetCellText(g, 1, r) + "|" + GetCellText(g, 2, r));
                shown.push_back(rows);
            }
            return shown;
        };
        // (the test on show when the commands ended is shown again: the save finds the others held)
        const long onShow = page->CurSubCode().right(2).toLong();
        EXPECT_EQ(shownRows(*page), c.shown);
        if (onShow >= 1 && onShow <= list->MaxRows())
            ClickCell(*list, 3, onShow);
        if (c.byQuestion) {
            LeaveByTree(forms::vbYes);
            EXPECT_FALSE(page->isVisible());
        } else {
            EXPECT_TRUE(page->Save());
        }
        EXPECT_EQ(Messages().size(), c.byQuestion ? 1u : 0u) << (Messages().empty() ? "" : Messages().back().toStdString());
        // Stored, test by test: the readings by their time, the steps numbered from 1.
        QStringList expected;
        for (std::size_t t = 0; t < c.shown.size(); ++t) {
            const QString code = Code(letter, static_cast<int>(t) + 1);
            const QStringList rows = c.tab == 5 ? ByTime(c.shown[t]) : c.shown[t];
            for (qsizetype r = 0; r < rows.size(); ++r)
                expected << (c.tab == 4 ? code + "|" + QString::number(r + 1) + "|" + rows[r] : code + "|" + rows[r]);
        }
        EXPECT_EQ(c.tab == 4 ? Steps() : Readings(), expected);
        EXPECT_TRUE(BrokenRules().isEmpty()) << BrokenRules().join(" / ").toStdString();
        // Read again, every test shows what was stored for it.
        UnloadLettingGo();
        (*ui)->Clear();
        page = &OpenAt(c.tab);
        std::vector<QStringList> reloaded = c.shown;
        if (c.tab == 5)
            for (QStringList& rows : reloaded)
                rows = ByTime(rows);
        EXPECT_EQ(shownRows(*page), reloaded);
        EXPECT_TRUE(Messages().empty());
        UnloadLettingGo();
        StoreTests();
    }
}
