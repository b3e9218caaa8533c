/*
 * Drives the field test page through its own controls and compares what the grids show, which
 * messages come up and which rows the database holds afterwards. Data runs from the rows the
 * fixture stores through Open() into count boxes and grids, then back to the tables by a tab
 * change, Next, Previous, the file menu's save or a direct SaveLabInfo call. SaveLabInfo takes a
 * tab number, or 100 to save the tabs together. Page and message script are shared by the steps of
 * a case, so an answer is queued before the action that raises its message, and the transcript is
 * cleared before messages are counted again.
 */
#include "tests/app/fieldtests/LabInfoFixture.h"

#include "app/entry/frmLayerInfo.h"
#include "app/entry/frmSampleInfo.h"
#include "app/foundation/ErrorLog.h"
#include "app/pagekit/ProjectTree.h"

#include <QFile>

namespace {

// Gives the form log as text, or an empty string when it can't be opened, so a missing log fails
// the contains() checks instead of stopping the run.
QString ReadLog()
{
    QFile f(ErrLogPath(kFormLogFile));
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

}  // namespace

// The fixture's selection leaves out STAN_DSF, which is why tab 2 is the one disabled. The hole
// code box drops the project's part of the code: P0142CB001 shows as CB001.
TEST_F(LabInfoPage, OpensTheHoleWithItsCountsRowsAndSelectedTabs)
{
    frmLabInfo& page = Open();
    EXPECT_EQ(page.Caption(), "기본현장시험정보");
    EXPECT_EQ(page.txtHoleCode.Text(), "CB001");
    EXPECT_EQ(page.txtPName.Text(), "Site");
    EXPECT_EQ(page.txtHoleName.Text(), "BH-1");
    EXPECT_TRUE(page.txtHoleCode.Locked());
    EXPECT_EQ(page.txtNum(0).Text(), "2");
    EXPECT_EQ(Cells(page.fpSpread(0)), QStringList({"1.5|12|30", "3|20|30"}));
    EXPECT_EQ(GetCellText(page.fpSpread(0), 1, 0), "심도(m)");
    EXPECT_EQ(page.txtNum(1).Text(), "0");
    EXPECT_FALSE(page.SSTab.TabEnabled(2));
    for (int tab : {0, 1, 3, 4, 5, 6, 7, 8})
        EXPECT_TRUE(page.SSTab.TabEnabled(tab)) << tab;
    EXPECT_EQ(page.SSTab.TabCaption(4), "현장수압시험");
    EXPECT_TRUE(Messages().empty());
    EXPECT_FALSE(page.LoadFailed());
}

TEST_F(LabInfoPage, AHoleWithoutCountsRowShowsItsStoredRows)
{
    Exec("insert into GEO_SPT (HOLE_CODE, DEPTH_SPT, SPT_N, SPT_DEPTH) values ('P0142CB002', 4.5, 1000, 15)");
    Exec("insert into GEO_SPT (HOLE_CODE, DEPTH_SPT, SPT_N, SPT_DEPTH) values ('P0142CB002', 2, 7, 30)");
    // CB002 has no row in GEO_SITETEST, so the 2 expected in the count box can come from nothing
    // but the two GEO_SPT rows inserted above.
    SetCurrentHoleFromHeader("P0142CB002");
    frmLabInfo& page = Open();
    EXPECT_EQ(page.txtHoleCode.Text(), "CB002");
    EXPECT_EQ(page.txtNum(0).Text(), "2");
    // In the order they were saved, not by depth.
    EXPECT_EQ(Cells(page.fpSpread(0)), QStringList({"4.5|1000|15", "2|7|30"}));
    for (int i = 1; i <= 8; ++i)
        EXPECT_EQ(page.txtNum(i).Text(), "0") << i;
}

TEST_F(LabInfoPage, ANullLoadsAsAnEmptyCellAndTheRowsAfterItLoadToo)
{
    Exec("delete from GEO_SPT");
    Exec("insert into GEO_SPT (HOLE_CODE, DEPTH_SPT, SPT_N, SPT_DEPTH) values ('P0142CB001', 1, null, 30)");
    Exec("insert into GEO_SPT (HOLE_CODE, DEPTH_SPT, SPT_N, SPT_DEPTH) values ('P0142CB001', 2, 5, 45)");
    // With the stored count null as well, the box must still show 2, the number of rows loaded. A
    // load that stopped at the null blow count would lose the row at depth 2.
    Exec("update GEO_SITETEST set SPT_NUM = null");
    frmLabInfo& page = Open();
    EXPECT_EQ(page.txtNum(0).Text(), "2");
    EXPECT_EQ(Cells(page.fpSpread(0)), QStringList({"1||30", "2|5|45"}));
}

// The page object outlives a change of hole, so whatever a load doesn't reset would show under the
// next hole. Grid 9 and its count get leftovers here, and the second Open() must clear them along
// with the current test code, the current row and the picture list. Its result isn't needed:
// `page` still refers to the same object.
TEST_F(LabInfoPage, EachOpeningStartsTheHoleAfresh)
{
    frmLabInfo& page = Open();
    page.txtNum(9).SetText("3");
    SetCellText(page.fpSpread(9), 2, 1, "5");
    SetCurrentHoleFromHeader("P0142CB002");
    Open();
    EXPECT_EQ(page.fpSpread(9).MaxRows(), 0);
    EXPECT_EQ(GetCellText(page.fpSpread(9), 2, 1), "");
    EXPECT_EQ(page.CurSubCode(), "");
    EXPECT_EQ(page.CurRow(), 0);
    EXPECT_EQ(page.PressureImage(), QStringList({""}));
    EXPECT_EQ(page.fpSpread(0).MaxRows(), 0);
    EXPECT_EQ(GetCellText(page.fpSpread(0), 2, 0), "타격횟수(회)");  // headers stay
    EXPECT_EQ(page.PageHole(), "P0142CB002");
}

TEST_F(LabInfoPage, AFailedLoadIsToldAndBlocksSaving)
{
    // With the table renamed, the SPT query fails while the rest of the project stays readable.
    Exec("alter table GEO_SPT rename to GEO_SPT_AWAY");
    (*ui)->AnswerMsgBox();
    frmLabInfo& page = Open();
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_EQ((*ui)->Transcript()[0].title, "오류");
    EXPECT_TRUE(page.LoadFailed());
    // The log entry is matched literally, with the spelling LapInfo, and names the step that
    // failed.
    EXPECT_TRUE(ReadLog().contains(" [Err]LapInfo-> SettingSPT "));
    (*ui)->Clear();
    (*ui)->AnswerMsgBox();
    // The refusal protects stored data: a save replaces the hole's rows by those of the grid, and
    // after a failed load the grid doesn't hold them. The save answers with a message of its own
    // and returns false, and the counts row keeps 2 and 7.
    EXPECT_FALSE(page.SaveLabInfo(100));
    EXPECT_EQ(Messages().size(), 1u);
    EXPECT_EQ(Rows("select SPT_NUM, SAMPLE_NUM from GEO_SITETEST"), QStringList({"2|7"}));
}

TEST_F(LabInfoPage, GridLayouts)
{
    // One grid's expected layout after its count box was set to `rows`. Column 0 is the row header
    // and row 0 the column headers, so `hidden` = 0 means that the row header is hidden.
    struct Case {
        short grid;
        long rows;
        long columns;
        int hidden;  // -1 none
        std::vector<std::pair<long, const char*>> headers;
        std::vector<std::pair<long, double>> widths;
        long activeCol;
    };
    const Case cases[] = {
        {0, 3, 3, -1, {{0, "번호"}, {3, "관입깊이(㎝)"}}, {}, 1},
        {1, 2, 4, -1, {{1, "심도 FROM(m)"}, {4, "RQD(%)"}}, {}, 1},
        {2, 2, 5, -1, {{3, "D"}, {5, "F"}}, {{3, 4}, {4, 4}, {5, 4}}, 1},
        {3, 1, 8, -1, {{6, "절리주향"}, {8, "거칠기"}}, {}, 1},
        {4, 12, 11, 0, {{1, "시험코드"}, {8, "평균루전값(Luave, ℓ/min/m)"}, {11, "비고"}}, {{7, 20}, {8, 20}, {11, 5}}, 2},
        {5, 2, 9, 0, {{6, "평균투수계수(Kave, ㎝/sec)"}, {9, "비고"}}, {{6, 20}, {9, 5}}, 2},
        {6, 2, 7, 0, {{2, "심도(m)"}, {7, "검수자"}}, {}, 2},
        {7, 2, 15, -1, {{3, "암종"}, {15, "비고"}}, {{3, 5}, {5, 5}, {15, 5}}, 1},
        {8, 2, 19, -1, {{13, "절리상태"}, {19, "비고"}}, {{3, 5}, {6, 5}, {19, 5}}, 1},
        {9, 3, 8, 1, {{0, "시험순서"}, {4, "Quantity (㎤)"}}, {{0, 8}}, 2},
        {10, 2, 6, 0, {{4, "유츌수량(㎤)"}, {6, "투수계수(K, ㎝/sec)"}}, {{6, 15}}, 2},
    };
    frmLabInfo& page = Open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.grid);
        page.txtNum(c.grid).SetText(QString::number(c.rows));
        // For grids 0 to 8 setting the count is enough to lay out the rows; for 9 and 10 the test
        // calls SetGrid itself.
        if (c.grid >= 9)
            page.SetGrid(c.grid, c.rows);
        grid::SpreadGrid& grid = page.fpSpread(c.grid);
        EXPECT_EQ(grid.MaxRows(), c.rows);
        EXPECT_EQ(grid.MaxCols(), c.columns);
        for (long col = 0; col <= c.columns; ++col) {
            // ColHidden() answers for the column chosen by SetCol, so the column has to be set
            // before each question.
            grid.SetCol(col);
            EXPECT_EQ(grid.ColHidden(), col == c.hidden) << col;
        }
        for (const auto& [col, text] : c.headers)
            EXPECT_EQ(GetCellText(grid, col, 0), QString::fromUtf8(text));
        for (const auto& [col, width] : c.widths)
            EXPECT_GE(grid.ColWidth(col), width) << col;   // wider where a header text needs it
        EXPECT_EQ(grid.ActiveCol(), c.activeCol);
        EXPECT_EQ(grid.ActiveRow(), 1);
    }
    // The water-pressure codes: static light-blue cells.
    grid::SpreadGrid& tests = page.fpSpread(4);
    // A test code is the hole code without its project part, a letter for the kind of test and a
    // two-digit number: CB001 + W + 12 gives CB001W12. Grid 5 uses E and grid 6 uses D.
    EXPECT_EQ(GetCellText(tests, 1, 1), "CB001W01");
    EXPECT_EQ(GetCellText(tests, 1, 12), "CB001W12");
    tests.SetCol(1);
    // The last of the 12 rows is looked at, so a cell type set on the first row alone would be
    // noticed.
    tests.SetRow(12);
    EXPECT_EQ(tests.CellType(), grid::CellTypeStaticText);
    // Blue stands in the high byte of this colour value: red B5, green E4, blue FF.
    EXPECT_EQ(tests.BackColor(), 0xFFE4B5);
    EXPECT_EQ(GetCellText(page.fpSpread(5), 1, 2), "CB001E02");
    EXPECT_EQ(GetCellText(page.fpSpread(6), 1, 1), "CB001D01");
    EXPECT_EQ(GetCellText(page.fpSpread(9), 0, 3), "03");
    // The rock-type lists of the Q and RMR grids.
    for (short g : {7, 8}) {
        page.fpSpread(g).SetCol(3);
        page.fpSpread(g).SetRow(2);
        EXPECT_EQ(page.fpSpread(g).CellType(), grid::CellTypeComboBox);
        EXPECT_EQ(page.fpSpread(g).TypeComboBoxItems(), QStringList({"XR", "HR", "MR", "SR", "WR"}));
    }
    // Only the count box of the tab shown is visible.
    for (int i = 0; i <= 10; ++i)
        EXPECT_EQ(page.txtNum(i).Visible(), i == page.SSTab.Tab()) << i;
}

// Focus given without a mouse click doesn't start count editing, so the text change itself resizes
// the grid. Going from 2 rows to 5 must keep the two loaded rows in place.
TEST_F(LabInfoPage, ACountTypedAfterTheTabKeyTakesEffectAtOnce)
{
    frmLabInfo& page = Open();
    forms::TextBox& box = page.txtNum(0);
    box.SetFocus();
    box.selectAll();
    QTest::keyClicks(&box, "5");
    EXPECT_EQ(page.fpSpread(0).MaxRows(), 5);
    EXPECT_EQ(Cells(page.fpSpread(0)).mid(0, 2), QStringList({"1.5|12|30", "3|20|30"}));
    EXPECT_FALSE(page.NumEditing());
}

// A click starts count editing, and from then on typed digits wait: the grid still has 2 rows
// while the box says 4. Enter applies the count, and so does moving the focus away. This spares
// the grid the half-typed numbers in between.
TEST_F(LabInfoPage, ACountTypedAfterAClickTakesEffectOnEnterOrLeaving)
{
    frmLabInfo& page = Open();
    forms::TextBox& box = page.txtNum(0);
    QTest::mouseClick(&box, Qt::LeftButton);
    EXPECT_TRUE(page.NumEditing());
    box.selectAll();
    QTest::keyClicks(&box, "4");
    EXPECT_EQ(page.fpSpread(0).MaxRows(), 2);
    QTest::keyClick(&box, Qt::Key_Return);
    EXPECT_EQ(page.fpSpread(0).MaxRows(), 4);
    EXPECT_FALSE(page.NumEditing());
    EXPECT_EQ(Cells(page.fpSpread(0)), QStringList({"1.5|12|30", "3|20|30", "||", "||"}));

    // Clicked, emptied and left: the box becomes "0" and the grid has no rows.
    QTest::mouseClick(&box, Qt::LeftButton);
    box.SetText(QString());
    // Emptying the box has no effect on the grid while editing goes on; the 4 rows last until the
    // focus moves to the Next button.
    EXPECT_EQ(page.fpSpread(0).MaxRows(), 4);
    page.cmdNext.SetFocus();
    EXPECT_EQ(box.Text(), "0");
    EXPECT_EQ(page.fpSpread(0).MaxRows(), 0);
}

TEST_F(LabInfoPage, CountBoxesTakeOneOrTwoDigitsOnly)
{
    struct Case {
        const char* text;
        const char* message;
    };
    // "-1" and ".5" are numbers, yet they are told as not numeric because nothing but digits is
    // accepted. "123" consists of digits and fails by its length.
    const Case cases[] = {
        {"a", "숫자를 입력하세요"},
        {"123", "주의: 최고 2 자리까지의 값을 입력하세요."},
        {"-1", "숫자를 입력하세요"},
        {".5", "숫자를 입력하세요"},
    };
    frmLabInfo& page = Open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        (*ui)->Clear();
        (*ui)->AnswerMsgBox();
        // Set without a click, so the text is judged at once and the message comes up inside this
        // call; its answer must be waiting already.
        page.txtNum(0).SetText(QString::fromUtf8(c.text));
        EXPECT_EQ(Messages(), std::vector<QString>({QString::fromUtf8(c.message)}));
        // The box shows the count of the grid again: box and grid never disagree.
        EXPECT_EQ(page.txtNum(0).Text(), "2");
        EXPECT_EQ(Cells(page.fpSpread(0)), QStringList({"1.5|12|30", "3|20|30"}));
    }
}

// Typing 12 digit by digit passes through 1, which cuts the second row off. The grid therefore
// keeps cut rows and shows them again when the count grows. A save ends that: after saving with
// count 1, going back to 2 gives an empty second row, and the table holds one row.
TEST_F(LabInfoPage, RowsCutOffBySmallerCountComeBackUntilTheSave)
{
    frmLabInfo& page = Open();
    page.txtNum(0).SetText("1");
    page.txtNum(0).SetText("12");
    EXPECT_EQ(page.fpSpread(0).MaxRows(), 12);
    EXPECT_EQ(Cells(page.fpSpread(0)).mid(0, 3), QStringList({"1.5|12|30", "3|20|30", "||"}));

    page.txtNum(0).SetText("1");
    EXPECT_TRUE(page.SaveLabInfo(0));
    page.txtNum(0).SetText("2");
    EXPECT_EQ(Cells(page.fpSpread(0)), QStringList({"1.5|12|30", "||"}));
    EXPECT_EQ(Spt(), QStringList({"1.5|12|30"}));
}

TEST_F(LabInfoPage, ChecksTellTheFirstFailureAndSelectItsCell)
{
    // One input that CheckLabInfo must refuse, with its message and the place the page should
    // stand at afterwards.
    struct Case {
        const char* what;
        std::function<void(frmLabInfo&)> setUp;
        const char* message;
        int tab;  // -1: the tab stays
        long col, row;
        bool selectedFirst;  // the cell is selected before the message shows
    };
    // A missing value and a badly formed one take different paths. For a missing one the message
    // shows first and the cell is selected after it; for a badly formed one the cell is selected
    // before. A blank counts as missing, as in row 3. Lengths are counted in characters: 123.456
    // has 7 against a limit of 6 for the depth, and the blow count has 16 against 15.
    const std::vector<Case> cases = {
        {"empty count box", [](frmLabInfo& p) { p.txtNum(4).SetText(""); }, "현장수압시험 횟수를 입력하세요!", -1, 0, 0, false},
        {"row 3 without depth",
         [](frmLabInfo& p) {
             p.txtNum(0).SetText("3");
             Type(p.fpSpread(0), {"1|2|3", "4|5|6", " |7|8"});
         },
         "3번째 표준관입시험 심도를 입력하세요!", 0, 1, 3, false},
        {"depth too long",
         [](frmLabInfo& p) { SetCellText(p.fpSpread(0), 1, 2, "123.456"); }, "최대 6자리까지만 입력이 가능합니다.", 0, 1, 2, true},
        {"blow count not numeric", [](frmLabInfo& p) { SetCellText(p.fpSpread(0), 2, 1, "50/10"); }, "숫자를 입력하세요", 0, 2, 1, true},
        {"blow count of 16 characters",
         [](frmLabInfo& p) { SetCellText(p.fpSpread(0), 2, 1, "1234567890123456"); }, "최대 15자리까지만 입력이 가능합니다.", 0,
         2, 1, true},
        {"empty penetration depth", [](frmLabInfo& p) { SetCellText(p.fpSpread(0), 3, 2, ""); },
         "2번째 표준관입시험 관입깊이를 입력하세요!", 0, 3, 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        frmLabInfo& page = Open();
        // Starting from tab 7 makes a jump to tab 0 visible; from tab 0 it could not be told from
        // staying.
        page.SSTab.SetTab(7);
        (*ui)->Clear();
        c.setUp(page);
        const int shownBefore = page.SSTab.Tab();
        // Filled by the callback while the message is up, which is the one moment that shows
        // whether the tab changed before or after it. Being optional, it also fails the comparison
        // when no message came.
        std::optional<int> tabAtMessage;
        (*ui)->AnswerMsgBox().Then([&](const ScriptedInteraction::Entry&) { tabAtMessage = page.SSTab.Tab(); });
        EXPECT_FALSE(page.CheckLabInfo());
        EXPECT_EQ(Messages(), std::vector<QString>({QString::fromUtf8(c.message)}));
        EXPECT_EQ(page.SSTab.Tab(), c.tab < 0 ? shownBefore : c.tab);
        if (c.tab >= 0) {
            EXPECT_EQ(page.fpSpread(c.tab).ActiveCol(), c.col);
            EXPECT_EQ(page.fpSpread(c.tab).ActiveRow(), c.row);
            EXPECT_EQ(page.CurGrid(), c.tab);
        }
        EXPECT_EQ(tabAtMessage, c.selectedFirst ? c.tab : shownBefore);
        // What the case typed is dropped here, as the next one opens the page anew and must not
        // meet leftovers or a question about unsaved input.
        UnloadLettingGo();
    }
}

// Leaving a tab checks it before anything is written. Row 3 is empty, so the change to tab 3 is
// taken back, the faulty row becomes active and the stored count stays 2. One answer is queued,
// for the one message expected.
TEST_F(LabInfoPage, ALeftTabFailingItsCheckShowsOneMessageAndSavesNothing)
{
    frmLabInfo& page = Open();
    page.txtNum(0).SetText("3");
    (*ui)->AnswerMsgBox();
    page.SSTab.SetTab(3);
    EXPECT_EQ(Messages(), std::vector<QString>({"3번째 표준관입시험 심도를 입력하세요!"}));
    EXPECT_EQ(page.SSTab.Tab(), 0);
    EXPECT_EQ(page.fpSpread(0).ActiveRow(), 3);
    EXPECT_EQ(Rows("select SPT_NUM from GEO_SITETEST"), QStringList({"2"}));
}

TEST_F(LabInfoPage, SavesKeepOneCountsRowWithTheSampleCount)
{
    // The page has no box for the sample count, so the 7 in SAMPLE_NUM has to survive both saves.
    // The emptied box 7 is stored as Q_NUM 0, and 1,000 loses its comma on the way to the table.
    frmLabInfo& page = Open();
    page.txtNum(0).SetText("3");
    Type(page.fpSpread(0), {"1.5|12|30", "3|20|30", "4.5|1,000|15"});
    page.txtNum(7).SetText("");
    EXPECT_TRUE(page.SaveLabInfo(100));
    EXPECT_TRUE(page.SaveLabInfo(0));
    EXPECT_EQ(Rows("select HOLE_CODE, TCRRQD_NUM, SPT_NUM, SLICKENSIDE_NUM, DSF_NUM, PRESSURE_NUM, LEAK_NUM, JEAHA_NUM, "
                   "Q_NUM, RMR_NUM, SAMPLE_NUM from GEO_SITETEST"),
              QStringList({"P0142CB001|0|3|0|0|0|0|0|0|0|7"}));
    EXPECT_EQ(Spt(), QStringList({"1.5|12|30", "3|20|30", "4.5|1000|15"}));
    // A hole without counts row gets one.
    SetCurrentHoleFromHeader("P0142CB002");
    Open();
    // The new counts row has no sample count to carry over, so SAMPLE_NUM is null, which Rows()
    // prints as "~".
    EXPECT_TRUE(page.SaveLabInfo(100));
    EXPECT_EQ(Rows("select HOLE_CODE, SPT_NUM, SAMPLE_NUM from GEO_SITETEST where HOLE_CODE = 'P0142CB002'"),
              QStringList({"P0142CB002|0|~"}));
}

TEST_F(LabInfoPage, ATabChangeSavesTheCountsAndTheTabLeft)
{
    frmLabInfo& page = Open();
    // Makes sure that tab 0 is the one being left, since a tab change saves the tab it leaves
    // together with the counts.
    page.SSTab.SetTab(0);
    page.txtNum(0).SetText("1");
    page.SSTab.SetTab(1);
    EXPECT_TRUE(Messages().empty());
    EXPECT_EQ(Spt(), QStringList({"1.5|12|30"}));
    EXPECT_EQ(Rows("select SPT_NUM from GEO_SITETEST"), QStringList({"1"}));
    EXPECT_EQ(page.CurGrid(), 1);
    EXPECT_TRUE(page.Label(1).Visible());
    EXPECT_FALSE(page.Label(0).Visible());
    EXPECT_TRUE(page.txtNum(1).Visible());
}

TEST_F(LabInfoPage, AFailedSaveKeepsTheOldRowsAndNextStays)
{
    frmLabInfo& page = Open();
    page.txtNum(0).SetText("3");
    Type(page.fpSpread(0), {"1|1|1", "2|2|2", "9|9|9"});
    // The trigger lets the rows 1 and 2 in and fails on the third, so the save breaks off when the
    // old rows have already been replaced in part. Old rows and old count must both be back
    // afterwards, which holds only if the save is undone as a whole.
    FailOn("GEO_SPT", "insert", "new.DEPTH_SPT = 9");
    (*ui)->AnswerMsgBox();
    page.cmdNext.SetValue(true);
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_EQ((*ui)->Transcript()[0].title, "오류");
    EXPECT_TRUE(page.Visible());
    EXPECT_EQ(Spt(), QStringList({"1.5|12|30", "3|20|30"}));
    EXPECT_EQ(Rows("select SPT_NUM from GEO_SITETEST"), QStringList({"2"}));
    EXPECT_TRUE(ReadLog().contains(" [Err]LapInfo-> SaveSPT "));
    // Next must not even load the following page when the save failed.
    EXPECT_EQ(LoadedDataPage("frmSampleInfo"), nullptr);
}

// A failed save has to bring the tab, the current grid and the visible count box back together; if
// one of them moved on, the next tab change would save the wrong tab. The typed rows stay on the
// page, so the retry needs no new input.
TEST_F(LabInfoPage, ATabChangeWhoseSaveFailsStaysOnTheTabLeftAndTheNextChangeSavesIt)
{
    frmLabInfo& page = Open();
    page.SSTab.SetTab(0);
    page.txtNum(0).SetText("3");
    Type(page.fpSpread(0), {"1|1|1", "2|2|2", "9|9|9"});
    FailOn("GEO_SPT", "insert", "new.DEPTH_SPT = 9");
    (*ui)->AnswerMsgBox();
    page.SSTab.SetTab(1);
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_EQ((*ui)->Transcript()[0].title, "오류");
    EXPECT_EQ(page.SSTab.Tab(), 0);
    EXPECT_EQ(page.CurGrid(), 0);
    EXPECT_TRUE(page.txtNum(0).Visible());
    EXPECT_EQ(Spt(), QStringList({"1.5|12|30", "3|20|30"}));
    // Once the database takes the rows again, the same change saves them.
    Exec("drop trigger fail_half_way");
    page.SSTab.SetTab(1);
    // Still the one message from the first try: the second change went through without any.
    EXPECT_EQ(Messages().size(), 1u);
    EXPECT_EQ(Spt(), QStringList({"1|1|1", "2|2|2", "9|9|9"}));
    EXPECT_EQ(page.SSTab.Tab(), 1);
    EXPECT_EQ(page.CurGrid(), 1);
}

TEST_F(LabInfoPage, NextSavesAndShowsTheSamplePage)
{
    frmLabInfo& page = Open();
    page.cmdNext.SetValue(true);
    EXPECT_TRUE(Messages().empty());
    auto* sample = dynamic_cast<frmSampleInfo*>(LoadedDataPage("frmSampleInfo"));
    // The cast gives null when the page isn't loaded or is of another type, and the lines below
    // dereference it.
    ASSERT_NE(sample, nullptr);
    EXPECT_TRUE(sample->Visible());
    EXPECT_FALSE(page.Visible());
    EXPECT_EQ(sample->txtHoleCode.Text(), "CB001");
    EXPECT_EQ(ProjectTreeView().Nodes("CB001Lab").Image(), 1);
}

// Two messages follow each other: the failed check for row 3, then the question whether to leave
// without saving. The first queued answer serves the check and the second the question. No keeps
// the page open, Yes shows the layer page, and in both cases the stored count stays 2.
TEST_F(LabInfoPage, PreviousAfterAFailedCheckAsks)
{
    for (const int answer : {forms::vbNo, forms::vbYes}) {
        frmLabInfo& page = Open();
        page.txtNum(0).SetText("3");
        (*ui)->Clear();
        (*ui)->AnswerMsgBox().AnswerMsgBox(answer);
        page.cmdPrev.SetValue(true);
        const std::vector<QString> messages = Messages();
        ASSERT_EQ(messages.size(), 2u);
        EXPECT_EQ(messages[1], "데이터 입력이 완료되지 않았습니다. 이전 창으로 이동하면 데이터가 삭제됩니다.\r\n"
                               "저장하지않고 진행하겠습니까?");
        EXPECT_EQ(page.Visible(), answer == forms::vbNo);
        auto* layers = dynamic_cast<frmLayerInfo*>(LoadedDataPage("frmLayerInfo"));
        // In the No round the layer page may not be loaded at all, so the pointer is tested before
        // Visible() is asked.
        EXPECT_EQ(layers != nullptr && layers->Visible(), answer == forms::vbYes);
        EXPECT_EQ(Rows("select SPT_NUM from GEO_SITETEST"), QStringList({"2"}));
    }
}

TEST_F(LabInfoPage, PreviousSavesAndShowsTheLayerPage)
{
    frmLabInfo& page = Open();
    page.txtNum(0).SetText("1");
    // The count of 1 cuts off the second row, so finding a single stored row shows that Previous
    // saved before it left.
    page.cmdPrev.SetValue(true);
    EXPECT_FALSE(page.Visible());
    EXPECT_EQ(Spt(), QStringList({"1.5|12|30"}));
    auto* layers = dynamic_cast<frmLayerInfo*>(LoadedDataPage("frmLayerInfo"));
    ASSERT_NE(layers, nullptr);
    EXPECT_TRUE(layers->Visible());
    EXPECT_EQ(ProjectTreeView().Nodes("CB001Lab").Image(), 1);
}

TEST_F(LabInfoPage, TheWindowMakesRoomForThePicturesOnTheirTabs)
{
    frmLabInfo& page = Open();
    // The heights are the room inside the window; the window manager's frame comes on top.
    const int frame = forms::ToTwips(page.Outer().frameGeometry().height() - page.Outer().height());
    page.SSTab.SetTab(4);
    // Heights are in twips, 1440 to the inch, so the tolerance of 15 is one pixel at 96 dpi. Tab 4
    // needs 11375 for the picture frame and tab 0 goes back to 8730.
    EXPECT_NEAR(page.Height(), 11375 + frame, 15);
    EXPECT_TRUE(page.Frame2.Visible());
    EXPECT_EQ(page.Label_Img.Caption(), "현장수압시험결과 그래프를 입력하세요.");
    page.SSTab.SetTab(0);
    EXPECT_NEAR(page.Height(), 8730 + frame, 15);
    EXPECT_FALSE(page.Frame2.Visible());
    EXPECT_TRUE(Messages().empty());
}

TEST_F(LabInfoPage, FileSaveChecksAndSavesEveryTab)
{
    frmLabInfo& page = Open();
    page.txtNum(0).SetText("1");
    forms::Instance<MainInfo>().File_Save();
    EXPECT_EQ(Spt(), QStringList({"1.5|12|30"}));
    // The save before dropped the cut-off row for good, so count 2 now brings an empty row 2. The
    // check stops the second save, and the stored row stays as it was.
    page.txtNum(0).SetText("2");
    (*ui)->AnswerMsgBox();
    forms::Instance<MainInfo>().File_Save();
    EXPECT_EQ(Messages(), std::vector<QString>({"2번째 표준관입시험 심도를 입력하세요!"}));
    EXPECT_EQ(Spt(), QStringList({"1.5|12|30"}));
}

TEST_F(LabInfoPage, TheSamplePagePreviousOpensThePageAtTheFirstSelectedTest)
{
    // Replaces the fixture's selection. Of the two tests chosen here, the pressuremeter has the
    // lower tab, 6, so the page must open there. Tab 0 is then disabled, but its grid is loaded
    // all the same.
    Select("P0142CB001", {"FIELD_PRESSUREMETER", "STAN_Q"});
    frmSampleInfo& sample = forms::Instance<frmSampleInfo>();
    sample.SettingSampleInfo();
    sample.Show();
    sample.cmdPrev.SetValue(true);
    EXPECT_TRUE(Messages().empty());
    auto* page = dynamic_cast<frmLabInfo*>(LoadedDataPage("frmLabInfo"));
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->Visible());
    EXPECT_FALSE(sample.Visible());
    EXPECT_EQ(page->SSTab.Tab(), 6);
    EXPECT_EQ(page->CurGrid(), 6);
    EXPECT_TRUE(page->txtNum(6).Visible());
    EXPECT_EQ(Cells(page->fpSpread(0)), QStringList({"1.5|12|30", "3|20|30"}));
    EXPECT_FALSE(page->SSTab.TabEnabled(0));
}

// Shown in a window with a frame, the page keeps its inner size when the user moves from tab to tab:
// the room below 이전 and 다음 is the window's own, whatever the title bar and borders take.
TEST_F(LabInfoPage, ATabChangeKeepsTheWindowsInnerSizeAndTheRoomBelowTheButtons)
{
    frmLabInfo& page = Open();
    page.Show();
    QApplication::processEvents();
    // Without a frame the inner and outer heights are equal and the size checks below would prove
    // nothing, so the test stops here in that case.
    ASSERT_GT(page.Outer().frameGeometry().height(), page.Outer().height()) << "the window has a frame";
    const QSize inner = page.Outer().size();
    for (int tab : {1, 3, 0, 7}) {
        SCOPED_TRACE(tab);
        page.SSTab.SetTab(tab);
        QApplication::processEvents();
        EXPECT_EQ(page.Outer().size(), inner);
        // The distance from the buttons' lower edge to the bottom of the inner area, in twips.
        EXPECT_EQ(page.ScaleHeight() - (page.cmdPrev.Top() + page.cmdPrev.Height()), 450);
    }
    // Tab 4 makes the window taller for its picture, so here the room below the buttons is
    // compared and the window size is not.
    page.SSTab.SetTab(4);
    EXPECT_EQ(page.ScaleHeight() - (page.cmdPrev.Top() + page.cmdPrev.Height()), 450);
    EXPECT_TRUE(Messages().empty());
}

// The project's name has the header's second row and wraps there on two lines, read-only and without
// scroll bars (the layout test sees it whole). The hole name box keeps its width: a name longer than the
// box shows its start, and the whole name is the box's tool tip.
TEST_F(LabInfoPage, LongNamesShowWholeOrTheirStartWithTheWholeNameAsTip)
{
    const QString project = "○○ 고속국도 제14호선 함양~울산간 건설공사 (제3공구) 실시설계";
    const QString hole = "CB-1 (교량 A1 교대부 우측 날개벽 및 옹벽 기초)";
    gProjectName = project;
    // The header row and the current hole get the same long name, so the expected text doesn't
    // depend on which of them the page reads.
    Exec("update GEO_HEADER set HOLE_NAME = ? where HOLE_CODE = 'P0142CB001'", {hole});
    SetCurrentHole("P0142CB001", hole);
    frmLabInfo& page = Open();
    EXPECT_EQ(page.txtPName.Text(), project);
    EXPECT_TRUE(page.txtPName.Locked());
    EXPECT_EQ(page.txtPName.verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_EQ(page.txtPName.lineWrapMode(), QPlainTextEdit::WidgetWidth);
    forms::TextBox& box = page.txtHoleName;
    ASSERT_GT(box.fontMetrics().horizontalAdvance(box.Text()), box.width());  // the case: longer than the box
    EXPECT_EQ(box.Text(), hole);
    // With the cursor at the start the box shows the beginning of a name that doesn't fit; left at
    // the end, it would show the tail.
    EXPECT_EQ(box.cursorPosition(), 0);
    EXPECT_EQ(box.toolTip(), hole);
    // A second hole's name fills the open page afresh from its start.
    box.SetText("CB-2 (교량 A2 교대부 우측 날개벽 및 옹벽 기초부)");
    EXPECT_EQ(box.cursorPosition(), 0);
    EXPECT_EQ(box.toolTip(), "CB-2 (교량 A2 교대부 우측 날개벽 및 옹벽 기초부)");
}
