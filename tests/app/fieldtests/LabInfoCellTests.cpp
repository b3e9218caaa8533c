/*
 * Types, deletes and clicks in the grids of the laboratory page and checks which messages appear
 * and what the cells and the database hold afterwards. A grid warns while a key is typed, checks
 * the value when the cell is left, and checks the steps shown when another test is clicked. Grid 9
 * shows the steps of the test chosen in grid 4, and steps typed there are held by the page until
 * it is saved.
 */
#include "tests/app/fieldtests/LabInfoFixture.h"

#include "platform/vb/VbKeys.h"

namespace {

const QString kNumber = QStringLiteral("숫자를 입력하세요");
// The messages are compared whole, so the blank at the end here and the one at the start of
// kTcrRqd are part of the text.
const QString kDepthDigits = QStringLiteral("입력된 심도값이 최대값을 넘겼습니다.\r\n다시 입력하세요. 예) 123.456 ");
const QString kDepthOrder = QStringLiteral("심도(From)의 값이 심도(To)의 값보다 큽니다.\r\n 다시 입력하세요.");
const QString kOver100 = QStringLiteral("입력된 값이 100%를 넘습니다.\r\n다시 입력하세요.");
const QString kTwoDecimals = QStringLiteral("소수점 이하는 2자리까지만 입력하세요.\r\n 예) 99.99 ");
const QString kTcrRqd =
    QStringLiteral(" 입력데이터의 크기가 잘못 입력되었습니다.\r\n TCR >= RQD 의 조건을 만족 하는 값을 입력 하세요.");

}  // namespace

class LabInfoCells : public LabInfoPage {
protected:
    // Types `text` key by key into an empty cell of grid `index` (on its tab) and leaves the cell.
    static void TypeInto(frmLabInfo& page, int index, long col, long row, const QString& text)
    {
        grid::SpreadGrid& grid = page.fpSpread(index);
        grid.SetFocus();
        SetActiveCell(grid, col, row);
        grid.SetEditMode(true);
        for (const QChar ch : text) {
            // Looked up again for each key, because the focus may pass to a cell editor once
            // editing has begun. Without a focused widget the grid itself gets the key.
            QWidget* target = QApplication::focusWidget();
            QTest::keyClicks(target ? target : &grid, QString(ch));
        }
        // Ending edit mode is what triggers the check of the finished value.
        grid.SetEditMode(false);
    }
};

TEST_F(LabInfoCells, TypingWarnsInNumberColumnsAndLeavingACellChecksIt)
{
    // Cells within a row are separated by '|', so "1|2|80|" fills three columns and leaves the
    // fourth empty.
    struct Case {
        const char* what;
        int tab;
        int grid;
        QStringList rows;  // written before typing
        long col, row;
        const char* typed;
        std::vector<QString> messages;
        const char* left;  // the cell's text afterwards
    };
    // A letter is warned about but stays, whereas a value refused on leaving is emptied. 1234.5
    // has four digits before the point and is refused, 123.456 passes; 99.999 is below 100 but has
    // three decimals. An RQD of 90 beside a TCR of 80 breaks TCR >= RQD. The depth order is
    // checked from either side, so changing From or To can raise it.
    const std::vector<Case> cases = {
        {"a letter in grid 0 is told at its key and stays as typed", 0, 0, {""}, 1, 1, "1a", {kNumber}, "1a"},
        {"a letter typed over a value stays as typed", 0, 0, {"25"}, 1, 1, "x", {kNumber}, "x"},
        {"a lone minus is told too", 1, 1, {"|||"}, 1, 1, "-", {kNumber}, "-"},
        {"depth 1234.5 in grid 0", 0, 0, {""}, 1, 1, "1234.5", {kDepthDigits}, ""},
        {"depth 123.456 in grid 0 passes", 0, 0, {""}, 1, 1, "123.456", {}, "123.456"},
        {"grid 2 column 3 takes any text", 2, 2, {"1|2|||"}, 3, 1, "x", {}, "x"},
        {"grid 8 column 13 takes any text", 8, 8, {"1|2"}, 13, 1, "rough", {}, "rough"},
        {"grid 1 RQD above TCR", 1, 1, {"1|2|80|"}, 4, 1, "90", {kTcrRqd}, ""},
        {"grid 1 TCR 100.5", 1, 1, {"1|2||"}, 3, 1, "100.5", {kOver100}, ""},
        {"grid 1 TCR 99.999", 1, 1, {"1|2||"}, 3, 1, "99.999", {kTwoDecimals}, ""},
        {"grid 1 To below From", 1, 1, {"5|||"}, 2, 1, "3", {kDepthOrder}, ""},
        {"grid 1 From above To", 1, 1, {"|3||"}, 1, 1, "5", {kDepthOrder}, ""},
        {"grid 5 To below From", 5, 5, {"CB001E01|5"}, 3, 1, "3", {kDepthOrder}, ""},
        {"grid 5 casing is no depth", 5, 5, {"CB001E01|5|6"}, 4, 1, "1", {}, "1"},
        {"grid 6 tells while typing, checks nothing after", 6, 6, {"CB001D01|7"}, 2, 1, "x", {kNumber}, "x"},
        {"grid 7 RQD 120", 7, 7, {"1|2|HR|"}, 4, 1, "120", {kOver100}, ""},
        {"grid 9 never warns", 4, 9, {"CB001W01"}, 2, 1, "x", {}, "x"},
    };
    Select("P0142CB001", {"STAN_SPT", "STAN_TCRRQD", "STAN_DSF", "STAN_SLICKENSIDE", "FIELD_WATERPRESSURE",
                          "FIELD_PERMEABLITY", "FIELD_PRESSUREMETER", "STAN_Q", "STAN_RMR"});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        frmLabInfo& page = OpenAt(c.tab);
        // Grid 9 gets its single row from SetGrid, the other grids from their count box.
        if (c.grid == 9)
            page.SetGrid(9, 1);
        else
            page.txtNum(c.grid).SetText("1");
        Type(page.fpSpread(c.grid), c.rows);
        (*ui)->Clear();
        QStringList titles;
        // Queues one answer per expected message and records the title as the message appears. The
        // titles are checked afterwards, since the TCR and RQD message has a different one from
        // the rest.
        for (std::size_t k = 0; k < c.messages.size(); ++k)
            (*ui)->AnswerMsgBox().Then([&](const ScriptedInteraction::Entry& e) { titles << e.title; });
        TypeInto(page, c.grid, c.col, c.row, QString::fromUtf8(c.typed));
        EXPECT_EQ(Messages(), c.messages);
        EXPECT_EQ(GetCellText(page.fpSpread(c.grid), c.col, c.row), QString::fromUtf8(c.left));
        for (int k = 0; k < titles.size(); ++k)
            EXPECT_EQ(titles[k], c.messages[static_cast<std::size_t>(k)] == kTcrRqd ? "알림" : "정보");
        // The page is unloaded so that the next case opens a new one without these cells.
        UnloadLettingGo();
    }
}

TEST_F(LabInfoCells, TheDeleteKeyEmptiesTheActiveCellButNeverATestCode)
{
    // A list grid's cell is emptied; other keys leave it.
    frmLabInfo& page = OpenAt(0);
    page.txtNum(0).SetText("1");
    Type(page.fpSpread(0), {"1.5|12|30"});
    SetActiveCell(page.fpSpread(0), 2, 1);
    // The key code next to Delete, to show that a neighbouring key leaves the cell alone.
    int other = vb::keys::vbKeyDelete + 1;
    page.fpSpread(0).KeyDown(other, 0);
    EXPECT_EQ(GetCellText(page.fpSpread(0), 2, 1), "12");
    int del = vb::keys::vbKeyDelete;
    page.fpSpread(0).KeyDown(del, 0);
    EXPECT_EQ(GetCellText(page.fpSpread(0), 2, 1), "");

    // On the test grids the code column keeps its code.
    SetCellText(page.fpSpread(0), 2, 1, "12");
    page.SSTab.SetTab(4);
    page.txtNum(4).SetText("1");
    Type(page.fpSpread(4), {"CB001W01|D|10"});
    struct Case {
        long col;
        const char* left;
    };
    // Column 1 holds the code that ties a test to its steps, so Delete leaves it; columns 3 and 2
    // are emptied.
    for (const Case& c : {Case{1, "CB001W01"}, Case{3, ""}, Case{2, ""}}) {
        SetActiveCell(page.fpSpread(4), c.col, 1);
        int key = vb::keys::vbKeyDelete;
        page.fpSpread(4).KeyDown(key, 0);
        EXPECT_EQ(GetCellText(page.fpSpread(4), c.col, 1), c.left);
    }
    EXPECT_TRUE(Messages().empty());
}

// A click on another test shows its steps; the steps shown before stay the page's, written by its save
// (the click writes nothing).
TEST_F(LabInfoCells, AClickOnATestHoldsTheStepsShownAndShowsItsOwn)
{
    for (const char* code : {"P0142CB001W01", "P0142CB001W02"})
        StoredWaterPressure(QString::fromLatin1(code));
    // Only W02 has a stored step. Its sevens are easily told from the values typed for W01 below.
    Exec("insert into GEO_WP_TEST values ('P0142CB001', 'P0142CB001W02', 1, 7, 7, 7, 7, 7, 7, 7)");
    Exec("update GEO_SITETEST set PRESSURE_NUM = 2");
    frmLabInfo& page = OpenAt(4);
    ASSERT_EQ(page.CurSubCode(), "P0142CB001W01");
    page.SetGrid(9, 1);
    Type(page.fpSpread(9), {"CB001W01|3|30|12|0.00012|3|11.5|2.1"});
    // Column first, then row: this is the second test, W02.
    page.fpSpread(4).Click(2, 2);
    EXPECT_TRUE(Messages().empty());
    EXPECT_EQ(Rows("select WP_CODE, WPTEST_WATER_PRESSURE from GEO_WP_TEST order by WP_CODE"),
              QStringList({"P0142CB001W02|7"}));
    EXPECT_EQ(Cells(page.fpSpread(9)), QStringList({"CB001W02|7|7|7|7|7|7|7"}));
    EXPECT_EQ(page.CurSubCode(), "P0142CB001W02");
    // One save writes both the step held for W01 and the one shown for W02.
    EXPECT_TRUE(page.Save());
    EXPECT_EQ(Rows("select WP_CODE, WPTEST_WATER_PRESSURE from GEO_WP_TEST order by WP_CODE"),
              QStringList({"P0142CB001W01|3", "P0142CB001W02|7"}));

    // Steps that fail their check: the message, and the steps and their test stay.
    SetCellText(page.fpSpread(9), 2, 1, "");
    (*ui)->AnswerMsgBox();
    page.fpSpread(4).Click(2, 1);
    EXPECT_EQ(Messages(), std::vector<QString>({"1번째 현장수압_SUB 시험 수압(P, kgf/㎠)을 입력하세요!"}));
    EXPECT_EQ(page.CurSubCode(), "P0142CB001W02");
    EXPECT_EQ(Cells(page.fpSpread(9)), QStringList({"CB001W02||7|7|7|7|7|7"}));
    // The emptied pressure has not reached the database, which still holds the saved 7.
    EXPECT_EQ(Rows("select WPTEST_WATER_PRESSURE from GEO_WP_TEST where WP_CODE = 'P0142CB001W02'"), QStringList({"7"}));

    // A header click records the cell only.
    page.fpSpread(4).Click(3, 0);
    EXPECT_EQ(page.CurRow(), 0);
    EXPECT_EQ(page.CurCol(), 3);
    EXPECT_EQ(page.CurGrid(), 4);
    EXPECT_EQ(page.CurSubCode(), "P0142CB001W02");
    EXPECT_EQ(Cells(page.fpSpread(9)), QStringList({"CB001W02||7|7|7|7|7|7"}));
    // The steps still lack their pressure, yet no second message came: a click on the header does
    // not run the check.
    EXPECT_EQ(Messages().size(), 1u);
}
