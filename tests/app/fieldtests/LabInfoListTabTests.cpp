/*
 * Covers the tabs whose tests are plain lists of rows: TCR/RQD, DSF, joint spacing, Q and RMR.
 * Each case sets the count box first, because the count creates the rows, then writes the cells,
 * runs CheckLabInfo and, where the input is good, SaveLabInfo, and reads the table and the
 * reopened page back. Bad input must give one message and the right active cell; good input must
 * come back in the same order without doubling. Blank cells and stored nulls are followed in both
 * directions. In query results "~" stands for null and nothing between two bars for an empty text.
 */
#include "tests/app/fieldtests/LabInfoFixture.h"

#include <QComboBox>

namespace {

// Picks an item of a drop-down list cell as a user does: the cell opened, the list stepped through.
void Pick(grid::SpreadGrid& grid, long col, long row, const QString& item)
{
    grid.SetFocus();
    // Edit mode opens on the active cell, so the cell is made active first; the drop-down list is
    // then looked up among the grid's children.
    SetActiveCell(grid, col, row);
    grid.SetEditMode(true);
    auto* combo = grid.findChild<QComboBox*>();
    ASSERT_NE(combo, nullptr);
    // The entry's letters typed choose it.
    for (const QChar ch : item)
        QTest::sendKeyEvent(QTest::Click, combo, Qt::Key_unknown, QString(ch), Qt::NoModifier);
    // A failed ASSERT ends this helper but not the test that called it, which goes on and fails
    // later at its own checks.
    ASSERT_EQ(combo->currentText(), item);
    grid.SetEditMode(false);
}

// A Q row: depths, rock type, the six ratings, remarks empty.
const char* const kQRow = "1|2|HR|90||4||1.5||2||1||2.5|";
// An RMR row: depths, rock type, ratings and descriptions, remarks empty.
const char* const kRmrRow = "1|2|HR|500|7||90|17||30|10||rough|20|dry|15|fair|-5|";

}  // namespace

TEST_F(LabInfoPage, ListTabChecksTellTheirFirstFailure)
{
    // One set of rows with a fault in it, and what the page should say and select.
    struct Case {
        const char* what;
        int tab;
        QStringList rows;
        const char* message;
        bool selects;        // the tab comes forward with the cell active
        long col, row;
        bool selectedFirst;  // ... before the message shows
    };
    // The checks look at cells one at a time: TCR/RQD row 1 passes with From 12 above To 10 and
    // RQD 80 above TCR 60, so the message belongs to the x in row 2. Length limits differ by tab:
    // a DSF depth of 7 characters breaks the limit of 6, while TCR/RQD allows 15. A cell of blanks
    // counts as empty. Joint spacing, Q and RMR tell their fault without bringing the tab forward
    // or moving the active cell.
    const std::vector<Case> cases = {
        {"TCR/RQD row 4 without To", 1, {"1|2|90|80", "2|3|90|80", "3|4|90|80", "4||90|80"}, "4번째 TCR 심도를 입력하세요!", true, 2,
         4, false},
        {"TCR/RQD: TCR 60 with RQD 80 passes, then a TCR x", 1, {"12|10|60|80", "1|2|x|80"}, "숫자를 입력하세요", true, 3, 2, true},
        {"TCR/RQD From of 16 characters", 1, {"1234567890123456|2|90|80"}, "최대 15자리까지만 입력이 가능합니다.", true, 1, 1,
         true},
        {"DSF From too long", 2, {"123.456|2|a|b|c"}, "최대 6자리까지만 입력이 가능합니다.", true, 1, 1, true},
        {"DSF D of blanks", 2, {"  1.5 |2|a|b|c", "1|2|  |b|c"}, "2번째 DSF D를 입력하세요!", true, 3, 2, false},
        {"joint spacing row 2 without strike", 3, {"1|2|30|5|12|N30E|45|rough", "1|2|30|5|12||45|rough"},
         "2번째 절리간격 절리주향을 입력하세요!", false, 0, 0, false},
        {"joint spacing largest N30E", 3, {"1|2|N30E|5|12|N30E|45|rough"}, "숫자를 입력하세요", false, 0, 0, false},
        {"Q RQD abc", 7, {"1|2|HR|abc||4||1.5||2||1||2.5|"}, "Q 시스템 정보 코어회수률에는 숫자를 입력하세요", false, 0, 0, false},
        {"Q row 1 without rock type", 7, {"1|2||90||4||1.5||2||1||2.5|"}, "1번째 Q 시스템 정보 암종을 입력하세요!", false, 0, 0,
         false},
        {"RMR strength abc", 8, {"1|2|HR|abc|7||90|17||30|10||rough|20|dry|15|fair|-5|"}, "RMR 분석정보 강도에는 숫자를 입력하세요",
         false, 0, 0, false},
        {"RMR row 2 without rock type", 8, {kRmrRow, "1|2||500|7||90|17||30|10||rough|20|dry|15|fair|-5|"},
         "2번째 RMR 분석정보 암종을 입력하세요!", false, 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        frmLabInfo& page = Open();
        (*ui)->Clear();
        page.txtNum(c.tab).SetText(QString::number(c.rows.size()));
        Type(page.fpSpread(c.tab), c.rows);
        // A known starting cell, so that a check that selects nothing can be told from one that
        // moved to the faulty cell.
        SetActiveCell(page.fpSpread(c.tab), 1, 1);
        const int shownBefore = page.SSTab.Tab();
        std::optional<int> tabAtMessage;
        std::optional<long> rowAtMessage;
        (*ui)->AnswerMsgBox().Then([&](const ScriptedInteraction::Entry&) {
            tabAtMessage = page.SSTab.Tab();
            rowAtMessage = page.fpSpread(c.tab).ActiveRow();
        });
        EXPECT_FALSE(page.CheckLabInfo());
        EXPECT_EQ(Messages(), std::vector<QString>({QString::fromUtf8(c.message)}));
        EXPECT_EQ(page.SSTab.Tab(), c.selects ? c.tab : shownBefore);
        if (c.selects) {
            EXPECT_EQ(page.fpSpread(c.tab).ActiveCol(), c.col);
            EXPECT_EQ(page.fpSpread(c.tab).ActiveRow(), c.row);
            EXPECT_EQ(tabAtMessage, c.selectedFirst ? c.tab : shownBefore);
            // For a missing value the message comes before the selection, so the row is still 1 at
            // that moment: in the TCR/RQD case the cell goes to row 4 after the answer.
            EXPECT_EQ(rowAtMessage, c.selectedFirst ? c.row : 1);
        } else {
            EXPECT_EQ(page.fpSpread(c.tab).ActiveCol(), 1);
            EXPECT_EQ(page.fpSpread(c.tab).ActiveRow(), 1);
        }
        UnloadLettingGo();
    }
}

TEST_F(LabInfoPage, ListTabsStoreTheirRows)
{
    // Rows typed into one tab, the query that reads them back and the rows it must give.
    struct Case {
        const char* what;
        QString hole;
        int tab;
        QStringList rows;
        QString query;
        QStringList stored;
    };
    // The bar at the end of a Q or RMR row makes one more, empty cell for the remark: 15 columns
    // for Q and 19 for RMR. Their tables store the project code in front of the hole code. The
    // queries with select * also pin the column order of the tables.
    const std::vector<Case> cases = {
        {"TCR/RQD", "P0142BH003", 1, {"10.5|12|95|80"}, "select HOLE_CODE, RT_DEPTH_FROM, RT_DEPTH_TO, TCR, RQD from GEO_RQD",
         {"P0142BH003|10.5|12|95|80"}},
        {"DSF with blanks round a depth", "P0142CB001", 2, {"  1.5 |2|W3|S2|F1"}, "select * from GEO_DSF",
         {"P0142CB001|1.5|2|W3|S2|F1"}},
        {"joint spacing", "P0142CB002", 3, {"3|4.5|30|5|12|N30E|45|rough", "5|6|1,000|2|3|N10W|60|it's rough"},
         "select * from GEO_SLICKENSIDE_INFO order by rowid",
         {"P0142CB002|3|4.5|30|5|12|N30E|45|rough", "P0142CB002|5|6|1000|2|3|N10W|60|it's rough"}},
        {"Q with empty remarks", "P0142CB001", 7, {kQRow}, "select * from GEO_Q",
         {"P0142|P0142CB001|1|2|HR|90||4||1.5||2||1||2.5|"}},
        {"RMR with empty remarks", "P0142CB001", 8, {kRmrRow}, "select * from GEO_RMR",
         {"P0142|P0142CB001|1|2|HR|500|7||90|17||30|10||rough|20|dry|15|fair|-5|"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetCurrentHoleFromHeader(c.hole);
        frmLabInfo& page = Open();
        (*ui)->Clear();
        page.txtNum(c.tab).SetText(QString::number(c.rows.size()));
        Type(page.fpSpread(c.tab), c.rows);
        ASSERT_TRUE(page.CheckLabInfo());
        // Saves the one tab; the later call with 100 saves it again together with the others and
        // must replace the rows, not add to them.
        ASSERT_TRUE(page.SaveLabInfo(static_cast<short>(c.tab)));
        EXPECT_EQ(Rows(c.query), c.stored);
        // Saved twice: the same rows, not twice as many; loaded again: the rows as typed, in order.
        ASSERT_TRUE(page.SaveLabInfo(100));
        EXPECT_EQ(Rows(c.query), c.stored);
        // Fills the same page object again from the database, so `page` stays valid and the cells
        // compared below are loaded ones, not the typed ones.
        Open();
        EXPECT_EQ(page.txtNum(c.tab).Text(), QString::number(c.rows.size()));
        // What is loaded differs from what was typed in two places: the thousands comma is gone
        // and the blanks round a depth are trimmed.
        QStringList shown = c.rows;
        for (QString& row : shown)
            row.replace("1,000", "1000").replace("  1.5 ", "1.5");
        EXPECT_EQ(Cells(page.fpSpread(c.tab)), shown);
        EXPECT_TRUE(Messages().empty());
        UnloadLettingGo();
    }
}

TEST_F(LabInfoPage, TheRockTypeIsPickedFromItsList)
{
    frmLabInfo& page = Open();
    page.SSTab.SetTab(8);
    page.txtNum(8).SetText("1");
    Type(page.fpSpread(8), {kRmrRow});
    // The rock type written with the row is cleared again, so an HR in the table can come from the
    // pick alone. The other cells stay filled, which lets the check made by Next pass.
    SetCellText(page.fpSpread(8), 3, 1, QString());
    Pick(page.fpSpread(8), 3, 1, "HR");
    page.cmdNext.SetValue(true);
    EXPECT_TRUE(Messages().empty());
    // Descriptions left empty are stored as empty texts, not as nulls, hence no "~" between the
    // bars.
    EXPECT_EQ(Rows("select ROCK_TYPE, ROCK_STRENGTH_DESC, RQD_DESC, JOINTS_SPACING_DESC, JOINT_ORIENTATION_DESC from GEO_RMR"),
              QStringList({"HR||||"}));
}

TEST_F(LabInfoPage, EmptyCellsAreStoredByTheirKind)
{
    // The list tabs start without rows, but the water-pressure tab needs a stored test whose cell
    // can be emptied. Its pressure of 5 must turn into null while the packer type D beside it
    // stays.
    StoredWaterPressure("P0142CB001W01");
    Exec("update GEO_SITETEST set PRESSURE_NUM = 1");
    frmLabInfo& page = Open();
    for (int tab : {1, 2, 3, 7, 8})
        page.txtNum(tab).SetText("1");
    // A blank-only text is no text given either.
    SetCellText(page.fpSpread(3), 7, 1, "  ");
    SetCellText(page.fpSpread(4), 6, 1, QString());
    // Saved without a check: numbers and texts null (no value given is no 0: a joint angle or a
    // pressure step "0" reads as one measured), remarks empty.
    ASSERT_TRUE(page.SaveLabInfo(100));
    EXPECT_EQ(Rows("select TCR, RQD from GEO_RQD"), QStringList({"~|~"}));
    EXPECT_EQ(Rows("select DSF_DECOMPOSITION, DSF_FRACTURING from GEO_DSF"), QStringList({"~|~"}));
    EXPECT_EQ(Rows("select SLICKENSIDE_AVG, SLICKENSIDE_ANGLE, SLICKENSIDE_ROUGH from GEO_SLICKENSIDE_INFO"),
              QStringList({"~|~|~"}));
    // Two nulls and then an empty text: the row ends with a bar and not with a "~", since the
    // description is a remark.
    EXPECT_EQ(Rows("select ROCK_TYPE, JN, JN_DESC from GEO_Q"), QStringList({"~|~|"}));
    EXPECT_EQ(Rows("select JOINTS_SPACING, JOINT_CONDITION, JOINT_ORIENTATION_DESC from GEO_RMR"), QStringList({"~|~|"}));
    EXPECT_EQ(Rows("select FIELDWP_PACKER_TYPE, FIELDWB_WATER_PRESSURE, FIELDWP_REMARK from GEO_FIELD_WATERPRESSURE"),
              QStringList({"D|~|"}));
    // Loaded again, the blanks stay blank, and saved again they stay null.
    forms::Unload(page);
    frmLabInfo& again = Open();
    EXPECT_EQ(GetCellText(again.fpSpread(3), 7, 1), "");
    EXPECT_EQ(GetCellText(again.fpSpread(4), 6, 1), "");
    ASSERT_TRUE(again.SaveLabInfo(100));
    EXPECT_EQ(Rows("select SLICKENSIDE_ANGLE from GEO_SLICKENSIDE_INFO"), QStringList({"~"}));
    EXPECT_EQ(Rows("select FIELDWB_WATER_PRESSURE from GEO_FIELD_WATERPRESSURE"), QStringList({"~"}));
}

TEST_F(LabInfoPage, ACountOfNoneDeletesThisHolesRowsOnly)
{
    for (const char* hole : {"P0142CB001", "P0142CB002"})
        Exec("insert into GEO_DSF values (?, 1, 2, 'W3', 'S2', 'F1')", {hole});
    frmLabInfo& page = Open();
    // The counts row says 0 for DSF, but the box follows the stored rows and shows 1.
    EXPECT_EQ(page.txtNum(2).Text(), "1");
    page.txtNum(2).SetText("0");
    // Tab 2 is disabled by the fixture's selection and is saved all the same. The delete must be
    // limited to the current hole, so the row of CB002 stays.
    ASSERT_TRUE(page.SaveLabInfo(2));
    EXPECT_EQ(Rows("select HOLE_CODE from GEO_DSF"), QStringList({"P0142CB002"}));
}

TEST_F(LabInfoPage, StoredNullsLoadAsEmptyCellsAndTheLoadGoesOn)
{
    // The null stands in the first of two rows on purpose: a load that gave up there would lose
    // the MR row and, with it, the count of 2. The TCR/RQD rows below repeat this for another
    // grid.
    Exec("insert into GEO_RMR (PROJECT_CODE, HOLE_CODE, DEPTH_FROM, DEPTH_TO, ROCK_TYPE, RQD_DESC) "
         "values ('P0142', 'P0142CB001', 1, null, 'HR', null)");
    Exec("insert into GEO_RMR (PROJECT_CODE, HOLE_CODE, DEPTH_FROM, DEPTH_TO, ROCK_TYPE) values ('P0142', 'P0142CB001', 2, 3, 'MR')");
    Exec("insert into GEO_RQD values ('P0142CB001', 5, null, 90, 80)");
    Exec("insert into GEO_RQD values ('P0142CB001', 6, 7, 91, 81)");
    frmLabInfo& page = Open();
    EXPECT_EQ(page.txtNum(8).Text(), "2");
    EXPECT_EQ(GetCellText(page.fpSpread(8), 1, 1), "1");
    EXPECT_EQ(GetCellText(page.fpSpread(8), 2, 1), "");
    EXPECT_EQ(GetCellText(page.fpSpread(8), 3, 1), "HR");
    EXPECT_EQ(GetCellText(page.fpSpread(8), 3, 2), "MR");
    EXPECT_EQ(Cells(page.fpSpread(1)), QStringList({"5||90|80", "6|7|91|81"}));
    // A null is ordinary data, so it must not mark the load as failed, which would block saving.
    EXPECT_FALSE(page.LoadFailed());
}
