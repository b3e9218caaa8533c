#include "tests/app/entry/EntryFixture.h"
#include "tests/support/UserKeys.h"
#include "tests/support/RealMessageBoxes.h"
#include "tests/app/entry/FakeLabPage.h"

#include "app/entry/frmMeterial.h"
#include "app/entry/frmSampleInfo.h"
#include "app/foundation/ErrorLog.h"
#include "app/foundation/GridProcedures.h"
#include "app/foundation/modGlobal.h"

#include <QApplication>
#include <QFile>
#include <QScrollBar>
#include <QTableView>
#include <QTest>
#include <optional>

namespace {

template <int N>
class FakeRockPage : public FakeLabPage {
public:
    FakeRockPage() : FakeLabPage(N == 0 ? "frmRockUniaxial" : N == 1 ? "frmLoadPoint" : "frmJointShear") {}
};

// The order has to follow the numbers of FakeRockPage: SetUp registers FakeRockPage<i> under entry
// i, and the journal entries begin with the same names.
const char* const kRockFakes[] = {"frmRockUniaxial", "frmLoadPoint", "frmJointShear"};

// CB001 ("BH-1") with three samples stored out of their number order, the second of the kind "CR", one with
// its properties; a test selection without laboratory tests. Three rock pages are stand-ins; the rock
// triaxial page is taken out of the registry, as a page not built.
class MaterialPage : public EntryProject {
protected:
    void SetUp() override
    {
        // The base fixture comes first, since the statements below write to the project it
        // prepares.
        EntryProject::SetUp();
        StoredProject({2});
        LoadProjectTree("None");
        gProjectName = "Site";
        Exec("insert into GEO_HEADER (PROJECT_CODE, HOLE_CODE, HOLE_NAME) values ('P0142', 'P0142CB001', 'BH-1')");
        SetCurrentHole("P0142CB001", "BH-1");
        // A code left by an earlier test would be kept if it belonged to CB001, and the load test,
        // which expects the page to choose SS03 itself, would then fail.
        gSampleCode.clear();
        // Three orders are kept apart here: stored SS03, UD01, CR02; by code CR02, SS03, UD01; by
        // number UD01, CR02, SS03. A page sorting by the wrong one is therefore noticed.
        Sample("P0142CB001SS03", 5.5);
        Sample("P0142CB001UD01", 1.5);
        Sample("P0142CB001CR02", 3);
        // SAMPLE_LL is left out on purpose of the load test, which expects an unset property to
        // show as an empty cell.
        Exec("update GEO_SAMPLE_INFO set SAMPLE_USCS = 'CL', SAMPLE_GS = 2.65, SAMPLE_WC = 21.5, SAMPLE_PI = 12, "
             "SAMPLE_RD = 1.9 where SAMPLE_CODE = 'P0142CB001UD01'");
        // The row has to exist with its flags at 0, because Select only updates it and never
        // inserts one.
        Exec("insert into GEO_SELECTCLASS_INFO (HOLE_CODE, SAND_CLASSIFICATION, SAND_CBR, SAND_CONSOLIDATION, "
             "SAND_UNCONFINEDCOMP, SAND_TRIAXIAL, ROCK_UNIXIAL, ROCK_TRIAXIAL, ROCK_LOADPOINT, ROCK_JOINTSHEAR) "
             "values ('P0142CB001', 0, 0, 0, 0, 0, 0, 0, 0, 0)");
        RegisterDataPage<FakeRockPage<0>>(kRockFakes[0]);
        RegisterDataPage<FakeRockPage<1>>(kRockFakes[1]);
        RegisterDataPage<FakeRockPage<2>>(kRockFakes[2]);
        UnregisterDataPage("frmRockTriaxial");
        // The journal is static and would otherwise still hold the calls of the previous test or
        // case.
        FakeLabPage::Journal().clear();
    }

    void TearDown() override
    {
        EntryProject::TearDown();
        RegisterRealLabPages();
        FakeLabPage::Journal().clear();
        gSampleCode.clear();
    }


    // SettingMeterial reads the current borehole, so a test that wants another one sets it before
    // this call. The instance is shared: loading again fills the same page anew.
    static frmMeterial& Load()
    {
        frmMeterial& page = forms::Instance<frmMeterial>();
        page.SettingMeterial();
        page.Show();
        return page;
    }

    // Returns nine texts: index 0 is the sample number from the second row header column, index c
    // is data column c. Row 0 gives the column headings.
    static QStringList Row(frmMeterial& page, long row)
    {
        QStringList cells{GetCellText(page.fpSpread(), grid::SpreadHeader + 1, row)};
        for (long c = 1; c <= 8; ++c)
            cells << GetCellText(page.fpSpread(), c, row);
        return cells;
    }

    // Reads the samples of all boreholes, sorted by code, so for CB001 index 0 is CR02, 1 is SS03
    // and 2 is UD01, unlike the rows of the grid. A null shows as "~"; the typeof column tells a
    // stored number from a text or a null.
    static QStringList Stored()
    {
        return Rows("select SAMPLE_CODE, SAMPLE_NUMBER, SAMPLE_USCS, SAMPLE_GS, SAMPLE_WC, SAMPLE_LL, typeof(SAMPLE_LL), "
                    "SAMPLE_PI, SAMPLE_RD from GEO_SAMPLE_INFO order by SAMPLE_CODE");
    }

    // Fills row r with valid values.
    static void FillRow(frmMeterial& page, long r, const char* uscs = "SM")
    {
        // The list starts at column 3, hence the index c - 3: column 4 gets 2.7, column 5 gets 30,
        // column 8 gets 1.85. Columns 1 and 2, kind and depth, are left as loaded.
        const QStringList values{uscs, "2.7", "30", "45", "15", "1.85"};
        for (long c = 3; c <= 8; ++c)
            SetCellText(page.fpSpread(), c, r, values[c - 3]);
    }

    // The update has no where clause, so it reaches each row of the selection table; SetUp stores
    // just the one for CB001. The flags are column names and go into the statement as they are.
    static void Select(const QStringList& flags)
    {
        for (const QString& flag : flags)
            Exec("update GEO_SELECTCLASS_INFO set " + flag + " = 1");
    }

};

}  // namespace

TEST_F(MaterialPage, LoadsTheSamplesInTheOrderOfTheirNumbers)
{
    frmMeterial& page = Load();
    EXPECT_EQ(page.Caption(), "기본물성시험정보");
    EXPECT_EQ(page.txtPName.Text(), "Site");
    EXPECT_EQ(page.txtHoleNum.Text(), "BH-1");
    EXPECT_EQ(page.Frame5.Caption(), " 물성시험 ");
    grid::SpreadGrid& grid = page.fpSpread(0);
    ASSERT_EQ(grid.MaxRows(), 3);
    EXPECT_EQ(grid.MaxCols(), 8);
    EXPECT_EQ(Row(page, 0), QStringList({"시료번호", "시료종류", "심도(m)", "지반분류코드(USCS)", "비중(Gs)", "함수율(Wn, %)",
                                          "액성한계(LL, %)", "소성지수(PI)", "단위중량(γ, kg/㎤)"}));
    // The stored values come back without padding (2.65, 21.5), and the null liquid limit is the
    // empty text at index 6.
    EXPECT_EQ(Row(page, 1), QStringList({"UD01", "UD", "1.5", "CL", "2.65", "21.5", "", "12", "1.9"}));
    EXPECT_EQ(Row(page, 2), QStringList({"CR02", "CR", "3", "", "", "", "", "", ""}));
    EXPECT_EQ(Row(page, 3)[0], "SS03");
    // The automatic row numbers are hidden; the sample number is the only row header shown.
    grid.SetCol(0);
    EXPECT_TRUE(grid.ColHidden());
    EXPECT_EQ(grid.RowHeaderCols(), 2);
    // the widths of the page, wider where a header text needs it
    EXPECT_GE(grid.ColWidth(grid::SpreadHeader + 1), 10);
    EXPECT_GE(grid.ColWidth(3), 15);
    EXPECT_GE(grid.ColWidth(8), 15);
    // A width is compared with the widest text of its column, so a longer heading needs no new
    // number here.
    for (long column = 1; column <= grid.MaxCols(); ++column)
        EXPECT_GE(grid.ColWidth(column), grid.MaxTextColWidth(column)) << "column " << column << " cuts its header";
    grid.SetCol(3);
    grid.SetRow(2);
    EXPECT_EQ(grid.CellType(), grid::CellTypeComboBox);
    EXPECT_EQ(grid.TypeComboBoxItems(), frmMeterial::UscsCodes());
    EXPECT_EQ(frmMeterial::UscsCodes().size(), 22);
    // Only the column changes; the row is still 2 from above, so the cell looked at is the depth
    // of CR02.
    grid.SetCol(2);
    EXPECT_EQ(grid.CellType(), grid::CellTypeStaticText);
    EXPECT_EQ(grid.BackColor(), 181 + 228 * 256 + 255 * 65536);
    // SetCol and SetRow address a cell without moving the active one: after the reads in row 2 it
    // is still column 3 of row 1, the first cell that can be edited.
    EXPECT_EQ(grid.ActiveCol(), 3);
    EXPECT_EQ(grid.ActiveRow(), 1);
    EXPECT_EQ(gSampleCode, "P0142CB001SS03");  // the first code the hole's list holds
}

TEST_F(MaterialPage, AHoleWithoutSamplesShowsTheHeaderOnly)
{
    // SetUp stores samples for CB001 alone, so CB002 has none. With no rows the check has nothing
    // to refuse and the save succeeds without a write.
    SetCurrentHoleFromHeader("P0142CB002");
    frmMeterial& page = Load();
    EXPECT_EQ(page.fpSpread().MaxRows(), 0);
    EXPECT_EQ(GetCellText(page.fpSpread(), 1, 0), "시료종류");
    EXPECT_TRUE(page.CheckMeterial());
    const QStringList before = Stored();
    EXPECT_TRUE(page.SaveMeterial());
    EXPECT_EQ(Stored(), before);
}

TEST_F(MaterialPage, TheCurrentSampleBelongsToTheLoadedHole)
{
    // UD01 is not the code the page would choose by itself, which is SS03, so a kept code can be
    // told from one chosen afresh.
    gSampleCode = "P0142CB001UD01";
    Load();
    EXPECT_EQ(gSampleCode, "P0142CB001UD01");  // a sample of this hole stays
    Sample("P0142CB002UD01", 2);
    SetCurrentHoleFromHeader("P0142CB002");
    Load();
    EXPECT_EQ(gSampleCode, "P0142CB002UD01");  // the other hole's sample is dropped
}

// The check goes row by row and, within a row, from column 3 to 8, stopping at the first failure.
// The case's text goes into row 2 of an otherwise valid grid, and row 3 always lacks its
// classification.
TEST_F(MaterialPage, TheCheckReportsTheFirstFailureInItsOrder)
{
    struct Case {
        long column;
        const char* text;
        const char* message;  // null: the check passes
    };
    // Column 6 is the one that may stay empty. A single space is not taken as empty but as
    // something that is no number, while spaces around a number are accepted. "2,7" is refused and
    // "1,500" passes, because a comma counts only where it groups thousands.
    const std::vector<Case> cases = {
        {3, "", "2번째 지반분류코드를 선택 하세요!"},
        {4, "", "2번째 비중을 입력하세요!"},
        {4, "2,7", "숫자를 입력하세요"},
        {5, "", "2번째 함수비를 입력 하세요!"},
        {5, "x", "숫자를 입력하세요"},
        {6, "", nullptr},
        {6, "abc", "숫자를 입력하세요"},
        {7, "", "2번째 소성지수를 입력 하세요!"},
        {7, "&H10", "숫자를 입력하세요"},
        {8, "", "2번째 단위중량을 입력 하세요!"},
        {8, " ", "숫자를 입력하세요"},
        {8, " 1.5 ", nullptr},
        {8, "1,500", nullptr},  // a comma between thousands
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QString("%1 '%2'").arg(c.column).arg(c.text).toStdString());
        // The first pass tears down what the framework has set up, and the last SetUp is left for
        // the framework's own TearDown, so the calls stay paired.
        TearDown();
        SetUp();
        frmMeterial& page = Load();
        for (long r = 1; r <= 3; ++r)
            FillRow(page, r);
        SetCellText(page.fpSpread(), c.column, 2, QString::fromUtf8(c.text));
        SetCellText(page.fpSpread(), 3, 3, "");  // a later row's failure is never reached first
        // A text that is accepted in row 2 shows itself by the message naming row 3: the check
        // must have gone past row 2 to reach it.
        if (!c.message) {
            (*ui)->AnswerMsgBox(forms::vbOK);
            EXPECT_FALSE(page.CheckMeterial());
            ExpectCheckMessage("3번째 지반분류코드를 선택 하세요!");
            continue;
        }
        (*ui)->AnswerMsgBox(forms::vbOK);
        EXPECT_FALSE(page.CheckMeterial());
        ExpectCheckMessage(QString::fromUtf8(c.message));
    }
}

TEST_F(MaterialPage, SaveStoresTheNumbersAndAnEmptyLiquidLimitAsNull)
{
    frmMeterial& page = Load();
    FillRow(page, 1, "CH");
    SetCellText(page.fpSpread(), 6, 1, "");
    FillRow(page, 2);
    SetCellText(page.fpSpread(), 6, 2, "45.25");
    // The apostrophe would end a quoted SQL text early if the value were put into the statement
    // unescaped; it has to come back unchanged.
    FillRow(page, 3, "O'B");
    ASSERT_TRUE(page.SaveMeterial());
    // Sorted by code, the grid's row 2 (CR02, 45.25) comes first, row 3 (SS03) second and row 1
    // (UD01) last, with its empty liquid limit as null rather than 0 or an empty text.
    EXPECT_EQ(Stored(), QStringList({"P0142CB001CR02|CR02|SM|2.7|30|45.25|real|15|1.85",
                                     "P0142CB001SS03|SS03|O'B|2.7|30|45|real|15|1.85",
                                     "P0142CB001UD01|UD01|CH|2.7|30|~|null|15|1.85"}));
    EXPECT_EQ(Rows("select typeof(SAMPLE_GS), typeof(SAMPLE_USCS) from GEO_SAMPLE_INFO where SAMPLE_CODE = "
                   "'P0142CB001UD01'"),
              QStringList{"real|text"});
}

TEST_F(MaterialPage, EmptyPropertiesAreStoredAsNullAndUnstoredRowsArePassedOver)
{
    frmMeterial& page = Load();
    // Deleted after the load, so the grid still shows CR02 in row 2. The save must neither fail on
    // it nor insert it again.
    Exec("delete from GEO_SAMPLE_INFO where SAMPLE_CODE = 'P0142CB001CR02'");
    for (long c = 3; c <= 8; ++c)
        SetCellText(page.fpSpread(), c, 1, "");
    ASSERT_TRUE(page.SaveMeterial());
    // SaveMeterial does not ask for complete rows as CheckMeterial does. The emptied
    // classification reads back as an empty text, the numbers as null.
    EXPECT_EQ(Stored(), QStringList({"P0142CB001SS03|SS03||~|~|~|null|~|~", "P0142CB001UD01|UD01||~|~|~|null|~|~"}));
}

TEST_F(MaterialPage, ASaveThatFailsWritesNothingAndIsTold)
{
    frmMeterial& page = Load();
    for (long r = 1; r <= 3; ++r)
        FillRow(page, r);
    const QStringList before = Stored();
    // The failure is tied to SS03, the last row of the grid, so updates of UD01 and CR02 may
    // already have run. The comparison with the earlier rows shows that none of them stays.
    FailOn("GEO_SAMPLE_INFO", "update", "new.SAMPLE_CODE = 'P0142CB001SS03'");
    (*ui)->AnswerMsgBox(forms::vbOK);
    page.cmdNext.SetValue(true);
    ASSERT_EQ((*ui)->Transcript().size(), 1u);
    EXPECT_TRUE((*ui)->Transcript()[0].text.startsWith("기본물성시험정보를 저장할 수 없습니다.\r\n"));
    EXPECT_EQ(Stored(), before);
    EXPECT_TRUE(page.Visible());
    EXPECT_TRUE(LogText().contains(" [Err]Meterial-> SaveMeterial "));
}

TEST_F(MaterialPage, ASaveCalledWithALetterInAPropertyRefusesIt)
{
    frmMeterial& page = Load();
    for (long r = 1; r <= 3; ++r)
        FillRow(page, r);
    // The text is a 4 followed by the letter O. SaveMeterial is called directly, without
    // CheckMeterial, so the refusal comes from the save itself; the bad value sits in the last
    // row, and the valid rows 1 and 2 must stay unwritten too.
    SetCellText(page.fpSpread(), 6, 3, "4O");
    const QStringList before = Stored();
    (*ui)->AnswerMsgBox(forms::vbOK);
    EXPECT_FALSE(page.SaveMeterial());
    EXPECT_EQ(Stored(), before);
    EXPECT_TRUE((*ui)->Transcript()[0].text.contains("3번째 시료의 액성한계 값이 숫자가 아닙니다: '4O'"));
}

TEST_F(MaterialPage, NextFocusesTheFirstSelectedLaboratoryPageThatIsBuilt)
{
    struct Case {
        QStringList flags;
        QStringList journal;
    };
    // The second case names joint shear before load point and still expects load point: the order
    // of the pages decides, not that of the flags. The journal also fixes the order of calls, with
    // the focus set after the page is filled.
    const std::vector<Case> cases = {
        {{"ROCK_UNIXIAL", "ROCK_JOINTSHEAR"},
         {"frmRockUniaxial.InitArray", "frmRockUniaxial.Setting", "frmRockUniaxial.FocusFirstCell"}},
        {{"ROCK_JOINTSHEAR", "ROCK_LOADPOINT"},
         {"frmLoadPoint.InitArray", "frmLoadPoint.Setting", "frmLoadPoint.FocusFirstCell"}},
        // The rock triaxial page is not built: the page order passes over it.
        {{"ROCK_TRIAXIAL", "ROCK_JOINTSHEAR"},
         {"frmJointShear.InitArray", "frmJointShear.Setting", "frmJointShear.FocusFirstCell"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags.join(',').toStdString());
        TearDown();
        SetUp();
        Select(c.flags);
        frmMeterial& page = Load();
        for (long r = 1; r <= 3; ++r)
            FillRow(page, r);
        page.cmdNext.SetValue(true);
        EXPECT_TRUE((*ui)->Transcript().empty());
        EXPECT_EQ(FakeLabPage::Journal(), c.journal);
        EXPECT_FALSE(page.Visible());
        // The page name is the part of a journal entry before the dot: "frmLoadPoint.InitArray"
        // gives "frmLoadPoint".
        EXPECT_TRUE(LoadedDataPage(c.journal.first().section('.', 0, 0))->Visible());
        EXPECT_EQ(Rows("select SAMPLE_USCS from GEO_SAMPLE_INFO where SAMPLE_CODE = 'P0142CB001UD01'"),
                  QStringList{"SM"});
    }
}

TEST_F(MaterialPage, NextWithoutALaboratoryTestAsksAboutTheNextBorehole)
{
    // Both cases leave no page to go to: the first selects nothing, the second selects only the
    // test whose page SetUp has taken out of the registry.
    for (const QStringList& flags : {QStringList{}, QStringList{"ROCK_TRIAXIAL"}}) {
        SCOPED_TRACE(flags.join(',').toStdString());
        TearDown();
        SetUp();
        Select(flags);
        // With its header stored the borehole shows its whole branch; the saved material is marked
        // while the question is open.
        Exec("insert or ignore into GEO_HEADER (PROJECT_CODE, HOLE_CODE, HOLE_NAME) values ('P0142', 'P0142CB001', 'BH-1')");
        LoadProjectTree("None");
        // The tree marks the material of a borehole with samples already; that mark is taken off, so
        // that only this save can put it back.
        ProjectTreeView().Nodes("CB001Meterial").SetImage(2);
        frmMeterial& page = Load();
        for (long r = 1; r <= 3; ++r)
            FillRow(page, r);
        // Makes sure that loading the page and filling the grid have not set the mark, so that a 1
        // seen later comes from pressing Next.
        ASSERT_EQ(ProjectTreeView().Nodes("CB001Meterial").Image(), 2);
        // Starts at 0, which is neither the marked image 1 nor the unmarked 2, so a question that
        // is never asked fails the test as well. The callback runs inside the SetValue call below,
        // while this variable is still alive.
        int markWhileAsked = 0;
        (*ui)->AnswerMsgBox(forms::vbNo).Then([&markWhileAsked](const ScriptedInteraction::Entry&) {
            markWhileAsked = ProjectTreeView().Nodes("CB001Meterial").Image();
        });
        page.cmdNext.SetValue(true);
        EXPECT_EQ(markWhileAsked, 1);
        EXPECT_EQ(LogText(), "");
        ASSERT_EQ((*ui)->Transcript().size(), 1u);
        EXPECT_EQ((*ui)->Transcript()[0].text, "CB001 의 시험 데이터 입력을 마쳣습니다.\r\n다음 시추공 데이터를 입력하시겠습니까?");
        EXPECT_TRUE(FakeLabPage::Journal().isEmpty());
        EXPECT_FALSE(page.Visible());
        EXPECT_EQ(Stored()[2], "P0142CB001UD01|UD01|SM|2.7|30|45|real|15|1.85");
    }
}

TEST_F(MaterialPage, NextWithAFailingCheckStaysAndWritesNothing)
{
    // With a test selected there is a page to open, so staying here can only be the work of the
    // check. Row 1 passes as loaded, since just its optional liquid limit is empty; row 2 has no
    // classification and is the one reported.
    Select({"ROCK_UNIXIAL"});
    frmMeterial& page = Load();
    const QStringList before = Stored();
    (*ui)->AnswerMsgBox(forms::vbOK);
    page.cmdNext.SetValue(true);
    ExpectCheckMessage("2번째 지반분류코드를 선택 하세요!");
    EXPECT_TRUE(page.Visible());
    EXPECT_TRUE(FakeLabPage::Journal().isEmpty());
    EXPECT_EQ(Stored(), before);
}

TEST_F(MaterialPage, PreviousSavesAndOpensTheSamplePage)
{
    frmMeterial& page = Load();
    for (long r = 1; r <= 3; ++r)
        FillRow(page, r);
    // All rows are valid, so the page is left without a question. CR02 had no properties before;
    // finding them stored shows that the save ran.
    page.cmdPrev.SetValue(true);
    EXPECT_TRUE((*ui)->Transcript().empty());
    EXPECT_FALSE(page.Visible());
    frmSampleInfo& samples = forms::Instance<frmSampleInfo>();
    EXPECT_TRUE(samples.Visible());
    EXPECT_EQ(samples.fpSpread.MaxRows(), 3);
    EXPECT_EQ(Stored()[0], "P0142CB001CR02|CR02|SM|2.7|30|45|real|15|1.85");
}

TEST_F(MaterialPage, PreviousWithAFailingCheckAsks)
{
    // "No" keeps the page open, "Yes" goes to the sample page without saving. In both cases the
    // database must stay as it was.
    for (int answer : {forms::vbNo, forms::vbYes}) {
        SCOPED_TRACE(answer);
        TearDown();
        SetUp();
        frmMeterial& page = Load();
        // UD01 is stored as CL, so a save made by mistake would show as GW. Rows 2 and 3 stay
        // incomplete and make the check fail.
        FillRow(page, 1, "GW");
        const QStringList before = Stored();
        (*ui)->AnswerMsgBox(forms::vbOK).AnswerMsgBox(answer);
        page.cmdPrev.SetValue(true);
        // The message of the check comes first and the question second, the order in which the two
        // answers were queued.
        ASSERT_EQ((*ui)->Transcript().size(), 2u);
        EXPECT_EQ((*ui)->Transcript()[0].text, "2번째 지반분류코드를 선택 하세요!");
        EXPECT_EQ((*ui)->Transcript()[1].text,
                  "데이터 입력이 완료되지 않았습니다. 이전 창으로 이동하면 데이터가 삭제됩니다.\r\n저장하지않고 진행하겠습니까?");
        EXPECT_EQ((*ui)->Transcript()[1].style, forms::vbYesNo);
        EXPECT_EQ(Stored(), before);
        EXPECT_EQ(page.Visible(), answer == forms::vbNo);
        EXPECT_EQ(GetCellText(page.fpSpread(), 3, 1), "GW");
        // The sample page may not have been created at all when the answer is "No", hence the test
        // for null before asking whether it is visible.
        forms::Form* samples = LoadedDataPage("frmSampleInfo");
        EXPECT_EQ(samples && samples->Visible(), answer == forms::vbYes);
    }
}

// Setting a cell's text from code does not run the page's handler, so the test raises Change
// itself, as the end of an edit would.
TEST_F(MaterialPage, ThePercentageColumnsRefuseTooLargeValuesAndDeleteEmptiesACell)
{
    frmMeterial& page = Load();
    grid::SpreadGrid& grid = page.fpSpread();
    SetCellText(grid, 5, 1, "100.5");
    (*ui)->AnswerMsgBox(forms::vbOK);
    grid.Change(5, 1);
    ASSERT_EQ((*ui)->Transcript().size(), 1u);
    EXPECT_EQ((*ui)->Transcript()[0].text, "입력된 값이 100%를 넘습니다.\r\n다시 입력하세요.");
    EXPECT_EQ(GetCellText(grid, 5, 1), "");
    // The same 100.5 in column 4, the specific gravity, stays: the limit belongs to percentage
    // columns such as the water content in column 5.
    SetCellText(grid, 4, 1, "100.5");
    grid.Change(4, 1);  // not a percentage
    EXPECT_EQ(GetCellText(grid, 4, 1), "100.5");
    // The Delete key acts on the active cell, so that has to be chosen first.
    SetActiveCell(grid, 4, 1);
    int key = vb::keys::vbKeyDelete;
    grid.KeyDown(key, 0);
    EXPECT_EQ(GetCellText(grid, 4, 1), "");
}

TEST_F(MaterialPage, ASaveAfterAnotherBoreholeWasChosenWritesTheSamplesShown)
{
    frmMeterial& page = Load();
    // The number UD01 exists in both boreholes. A save that built its key from the current
    // borehole and the number shown would write to P0142CB002UD01 instead of P0142CB001UD01.
    Sample("P0142CB002UD01", 2);
    const QStringList other = Rows("select * from GEO_SAMPLE_INFO where SAMPLE_CODE = 'P0142CB002UD01'");
    // A click on another borehole of the tree makes it the current one while the page still shows CB001.
    SetCurrentHoleFromHeader("P0142CB002");
    FillRow(page, 1);
    ASSERT_TRUE(page.SaveMeterial());
    EXPECT_EQ(Rows("select * from GEO_SAMPLE_INFO where SAMPLE_CODE = 'P0142CB002UD01'"), other);
    EXPECT_EQ(Rows("select SAMPLE_USCS, SAMPLE_WC from GEO_SAMPLE_INFO where SAMPLE_CODE = 'P0142CB001UD01'"),
              QStringList{"SM|30"});
}

// The stand-ins leave the registry as the program had it, for the tests that follow in the same run.
TEST_F(MaterialPage, TheRealLaboratoryPagesComeBackAfterTheStandIns)
{
    TearDown();
    EXPECT_EQ(LabPagesNotReal(), QStringList());
    SetUp();
}

// With the program's real message box, shown when the cell is left; the page opens the cell again.
TEST_F(MaterialPage, APercentageOver100IsToldByTheRealBoxClearedAndTheNextValueIsSaved)
{
    // The keys need a page that is active on the screen, so ActivePage is used here in place of
    // Load, and the grid is filled by calling SettingMeterial directly.
    frmMeterial& page = ActivePage<frmMeterial>();
    page.SettingMeterial();
    grid::SpreadGrid& grid = page.fpSpread();
    for (long r = 1; r <= 3; ++r)
        FillRow(page, r);
    SetCellText(grid, 5, 1, "");
    // Has to exist before the Enter key below, which raises the box while PressKey is still
    // running.
    RealMessageBoxes boxes;
    OpenCellForTyping(grid, 5, 1);
    TypeKeys(grid, "150");
    PressKey(grid, Qt::Key_Return);
    EXPECT_EQ(boxes.Texts(), QStringList{"입력된 값이 100%를 넘습니다.\r\n다시 입력하세요."});
    EXPECT_EQ(GetCellText(grid, 5, 1), "");
    // Typed without opening the cell again: the text arrives only if the page has reopened the
    // cell after clearing it. The count of boxes stays at 1, so 15 raised no second one.
    TypeKeys(grid, "15");
    PressKey(grid, Qt::Key_Return);
    EXPECT_EQ(GetCellText(grid, 5, 1), "15");
    EXPECT_EQ(boxes.Texts().size(), 1);
    ASSERT_TRUE(page.SaveMeterial());
    EXPECT_EQ(Rows("select SAMPLE_WC from GEO_SAMPLE_INFO where SAMPLE_CODE = 'P0142CB001UD01'"), QStringList{"15"});
}

// Letters, or a comma that groups no thousands, typed over a percentage are refused when the cell is
// left (Enter): the box says so at that moment, and after 확인 the cell shows the value it held before the
// edit (35.2 typed and entered first, the cell clicked once, then the refused text); no error line is
// written. The page opens the cell again, its value selected: the value typed next replaces it and is
// saved. With the real box and with the scripted one.
TEST_F(MaterialPage, APercentageThatIsNoNumberIsRefusedAndTheCellGetsBackItsValue)
{
    struct Case {
        long column;
        const char* typed;
    };
    // Letters alone, a letter before a digit, and commas followed by one or two digits, spread
    // over the water content (5) and the liquid limit (6).
    const Case cases[] = {{5, "z"}, {5, "ab"}, {6, "x1"}, {5, "1,5"}, {6, "3,75"}};
    for (const bool real : {true, false}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(QString("%1 '%2'%3").arg(c.column).arg(c.typed).arg(real ? ", real box" : ", scripted box").toStdString());
            TearDown();
            SetUp();
            frmMeterial& page = ActivePage<frmMeterial>();
            page.SettingMeterial();
            grid::SpreadGrid& grid = page.fpSpread();
            for (long r = 1; r <= 3; ++r)
                FillRow(page, r);
            SetCellText(grid, c.column, 1, "");
            // Built only for the passes with the real box; in the others the scripted answer is
            // queued instead and this stays empty.
            std::optional<RealMessageBoxes> boxes;
            if (real)
                boxes.emplace();
            else
                (*ui)->AnswerMsgBox();
            OpenCellForTyping(grid, c.column, 1);
            TypeKeys(grid, "35.2");
            PressKey(grid, Qt::Key_Return);
            // The single click puts the cell back under the keyboard after Enter, so the refused
            // text is typed over a cell that holds 35.2 and not over an empty one.
            ClickCell(grid, c.column, 1);
            TypeKeys(grid, QString::fromUtf8(c.typed));
            PressKey(grid, Qt::Key_Return);
            const std::vector<QString> scripted = (*ui)->Messages();
            EXPECT_EQ(real ? boxes->Texts() : QStringList(scripted.begin(), scripted.end()), QStringList{"숫자를 입력하세요"});
            EXPECT_EQ(GetCellText(grid, c.column, 1), "35.2");
            EXPECT_EQ(LogText(), "");
            TypeKeys(grid, "15");
            PressKey(grid, Qt::Key_Return);
            EXPECT_EQ(GetCellText(grid, c.column, 1), "15");
            // The two sizes have different integer types, signed in Qt and unsigned in
            // std::vector, so one is cast to give the expression a single type. The count is still
            // 1: the value 15 was accepted without a message.
            EXPECT_EQ(real ? boxes->Texts().size() : static_cast<qsizetype>((*ui)->Messages().size()), 1);
            boxes.reset();
            ASSERT_TRUE(page.SaveMeterial());
            EXPECT_EQ(Rows(c.column == 5 ? "select SAMPLE_WC from GEO_SAMPLE_INFO where SAMPLE_CODE = 'P0142CB001UD01'"
                                         : "select SAMPLE_LL from GEO_SAMPLE_INFO where SAMPLE_CODE = 'P0142CB001UD01'"),
                      QStringList{"15"});
        }
    }
}

// The page scrolled to its last columns for BH-1, then opened for BH-2: it shows BH-2's samples from the
// first column (the sample's kind and depth in view), not where BH-1 was left.
TEST_F(MaterialPage, APageLoadedForAnotherBoreholeShowsTheFirstColumn)
{
    Exec("insert into GEO_HEADER (PROJECT_CODE, HOLE_CODE, HOLE_NAME) values ('P0142', 'P0142CB002', 'BH-2')");
    Sample("P0142CB002SS01", 2);
    frmMeterial& page = Load();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page.Outer()));
    grid::SpreadGrid& grid = page.fpSpread();
    // Narrower than the columns together, so that the scroll bar gets a range. Without it the bar
    // would stand at 0 anyway and the last expectations would prove nothing, which the assertion
    // on its value guards against.
    page.Outer().resize(420, page.Outer().height());
    QApplication::processEvents();
    QScrollBar* bar = grid.horizontalScrollBar();
    bar->triggerAction(QAbstractSlider::SliderToMaximum);
    QApplication::processEvents();
    ASSERT_GT(bar->value(), 0) << "the grid does not scroll";
    page.Hide();
    // The borehole is changed while the page is hidden and before SettingMeterial, which reads it.
    SetCurrentHole("P0142CB002", "BH-2");
    page.SettingMeterial();
    page.Show();
    QApplication::processEvents();
    EXPECT_EQ(bar->value(), 0);
    for (long c = 1; c <= 2; ++c)
        EXPECT_TRUE(grid.viewport()->rect().contains(grid.CellRect(c, 1))) << "column " << c << " out of view";
    EXPECT_EQ(GetCellText(grid, grid::SpreadHeader + 1, 1), "SS01");
}

namespace {

// Scrolled to the end with the scroll bar, the grid shows its last column whole: in the header row that
// stays in place above the data, and in the data; the bar stands at its end. Columns widened just before
// (the widths fitted to what was loaded) count as well.
TEST_F(MaterialPage, ScrolledToTheEndTheLastHeaderIsWholeAndTheBarAtItsEnd)
{
    frmMeterial& page = Load();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page.Outer()));
    grid::SpreadGrid& grid = page.fpSpread();
    // Narrower than its columns, as at a small frame size.
    page.Outer().resize(480, page.Outer().height());
    QApplication::processEvents();
    QScrollBar* bar = grid.horizontalScrollBar();
    // The model counts columns from 0 and includes the row header columns, so the last index is
    // taken from the model and not from MaxCols. The text in model row 0 confirms that it is the
    // unit weight.
    const int last = grid.model()->columnCount() - 1;
    const QModelIndex header = grid.model()->index(0, last);
    ASSERT_EQ(grid.model()->data(header).toString(), "단위중량(γ, kg/㎤)");
    // Run after each way of reaching the end. An ASSERT inside leaves only this lambda, so the
    // later blocks still run.
    const auto check = [&] {
        ASSERT_GT(bar->maximum(), 0) << "the grid does not scroll";
        EXPECT_EQ(bar->value(), bar->maximum());
        std::vector<const QTableView*> views{&grid};
        // The heading row is drawn by a separate table view that is a direct child of the grid.
        // Hidden children and those narrower than the data area are passed over, so exactly one
        // should join the grid itself in the list.
        for (const QTableView* frozen : grid.findChildren<const QTableView*>(QString(), Qt::FindDirectChildrenOnly))
            if (frozen->isVisible() && frozen->width() >= grid.viewport()->width())
                views.push_back(frozen);
        ASSERT_EQ(views.size(), 2u) << "no header rows above the data";
        for (const QTableView* view : views) {
            SCOPED_TRACE(view == &grid ? "data rows" : "header rows");
            const QRect cell = view->visualRect(header);
            EXPECT_TRUE(view->viewport()->rect().contains(cell))
                << cell.x() << "+" << cell.width() << " in " << view->viewport()->width();
        }
    };
    {
        SCOPED_TRACE("dragged to the end");
        bar->triggerAction(QAbstractSlider::SliderToMaximum);
        QApplication::processEvents();
        check();
    }
    {
        SCOPED_TRACE("loaded again while at the end");
        // The load may fit the widths anew and move the grid, so the bar is sent to its end again
        // afterwards.
        page.SettingMeterial();
        bar->triggerAction(QAbstractSlider::SliderToMaximum);
        QApplication::processEvents();
        check();
    }
    {
        SCOPED_TRACE("so many samples that the grid scrolls down too");
        // Adds SS04 to SS40, the number padded to two digits (4 becomes "04"), which makes 40
        // samples with the three of SetUp. The vertical bar that then appears takes width from the
        // data area, so the end of the horizontal range moves.
        for (int i = 4; i <= 40; ++i)
            Sample(QString("P0142CB001SS%1").arg(i, 2, 10, QChar('0')), i);
        page.SettingMeterial();
        QApplication::processEvents();
        ASSERT_TRUE(grid.verticalScrollBar()->isVisible());
        bar->triggerAction(QAbstractSlider::SliderToMaximum);
        QApplication::processEvents();
        check();
    }
    {
        SCOPED_TRACE("a column widened, then dragged to the end");
        // Doubling the width lengthens the scroll range just before the drag; a range still
        // computed from the old width would stop short and cut the last column.
        grid.SetColWidth(last, grid.ColWidth(last) * 2);
        bar->triggerAction(QAbstractSlider::SliderToMaximum);
        QApplication::processEvents();
        check();
    }
}

}  // namespace
