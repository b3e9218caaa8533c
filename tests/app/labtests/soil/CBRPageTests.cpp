/*
 * Drives the real frmCBR page through its grid, buttons and pictures and compares the outcome with
 * GEO_CBR_COMPAC, the picture folder, the log and the message boxes. A test sets the selection
 * flag, puts rows in the table where it needs them, opens the page, types or clicks, and then
 * reads the stored rows back. Flags must be set before the page is opened, because they decide
 * whether it has sample columns, and answers must be queued before the button that raises the
 * question. Grid helpers take the column first: row 0 is the sample number, row 1 the depth, rows
 * 2 to 19 the eighteen values.
 */
#include "tests/app/labtests/soil/SoilFixture.h"
#include "tests/support/UserKeys.h"

#include "app/entry/frmMeterial.h"
#include "app/labtests/soil/frmCBR.h"

namespace {

// Adds the access to GEO_CBR_COMPAC that the tests share. The helpers are static and hold no
// state, so they stay usable after a test has rebuilt the project in the middle of a loop.
class CBRPage : public SoilProject {
protected:
    // Gives one string per row with the columns joined by "|" and null shown as "~", so an empty
    // text and a null stay distinguishable. The order by sample code keeps comparisons independent
    // of insertion order, while "select *" ties the expected strings to the table's column order.
    static QStringList Stored()
    {
        return Rows("select * from GEO_CBR_COMPAC order by SAMPLE_CODE");
    }
    // A stored row: the sample, its eighteen values from `first` on (one apart), the pictures.
    static void StoredRow(const QString& code, double first, const db::Value& image2 = db::Value())
    {
        // The parameters are bound by position: code, eighteen numbers, picture name. Their order
        // must follow the column list of the insert below.
        std::vector<db::Value> params{code};
        // With `first` = 1, CBR_MOD_CBR becomes 1, CBR_D_RD 2 and the last one, CBR_10_MOULDING,
        // 18.
        for (int i = 0; i < 18; ++i)
            params.emplace_back(first + i);
        params.push_back(image2);
        // The value columns are listed in the order of the grid rows, so value i is expected in
        // row i + 2. GRAPH_IMAGE1 and the two GRAPH_LOCAL columns are not named and stay null.
        Exec("insert into GEO_CBR_COMPAC (SAMPLE_CODE, CBR_MOD_CBR, CBR_D_RD, CBR_D_GS, CBR_D_COMPACTION, CBR_D_CMC, "
             "CBR_A_RD, CBR_A_GS, CBR_A_COMPACTION, CBR_A_CMC, CBR_55_SWELLING, CBR_55_SOAKING, CBR_55_MOULDING, "
             "CBR_25_SWELLING, CBR_25_SOAKING, CBR_25_MOULDING, CBR_10_SWELLING, CBR_10_SOAKING, CBR_10_MOULDING, "
             "GRAPH_IMAGE2) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
             params);
    }
    // Reads a sample column from top to bottom, so the index in the list equals the grid row.
    static QStringList Column(frmCBR& page, long c)
    {
        QStringList cells;
        for (long r = 0; r <= 19; ++r)
            cells << GetCellText(page.fpSpread, c, r);
        return cells;
    }
};

}  // namespace

// Pins the layout of the page. The headers show the sample code without its "P0142" prefix, and
// UD01 at 1.5 comes before SS02 at 3.5, which is not the alphabetical order.
TEST_F(CBRPage, OneColumnPerSelectedSampleWithoutTheCoreSamples)
{
    Select({"SAND_CBR"});
    frmCBR& page = Open<frmCBR>();
    EXPECT_EQ(page.Caption(), "다짐시험");
    EXPECT_EQ(page.Tag(), "2");
    EXPECT_EQ(page.Label9.Caption(), "시추공 명 :");
    EXPECT_EQ(page.txtHoleNum.Text(), "BH-1");
    EXPECT_EQ(Headers(page), QStringList({"BH001UD01", "BH001SS02"}));
    EXPECT_EQ(GetCellText(page.fpSpread, 1, 1), "1.5");
    EXPECT_EQ(GetCellText(page.fpSpread, 2, 1), "3.5");
    EXPECT_EQ(page.fpSpread.MaxRows(), 19);
    EXPECT_GE(page.fpSpread.ColWidth(1), 13);   // wider where a header text needs it
    // Two picture slots per column plus an unused entry 0: the index is (column - 1) * 2 + slot +
    // 1. Two samples therefore need 5 entries, the last being column 2, slot 1.
    EXPECT_EQ(page.PictureNames.size(), 5);
    // The labels: group labels joined over their blocks, quantity labels per row.
    const long group = grid::SpreadHeader + 1, quantity = grid::SpreadHeader + 2;
    QStringList groups, quantities;
    // Starts at row 0 because the label columns also carry a text beside the sample numbers.
    for (long r = 0; r <= 19; ++r) {
        groups << GetCellText(page.fpSpread, group, r);
        quantities << GetCellText(page.fpSpread, quantity, r);
    }
    // A joined block answers with its text in its top row and with an empty text in the rows it
    // covers, hence the gaps.
    EXPECT_EQ(groups, QStringList({"시료번호", "심도(m)", "CBR", "D다짐", "", "", "", "A다짐", "", "", "", "55회", "", "",
                                   "25회", "", "", "10회", "", ""}));
    EXPECT_EQ(quantities,
              QStringList({"시료번호", "심도(m)", "수정CBR", "최대건조밀도(γdmax, kg/㎤)", "비중(Gs)", "다짐계수",
                           "최적함수율(OMC,%)", "최대건조밀도(γdmax, kg/㎤)", "비중(Gs)", "다짐계수", "최적함수율(OMC, %)",
                           "swelling(%)", "soaking(%)", "moulding(%)", "swelling(%)", "soaking(%)", "moulding(%)",
                           "swelling(%)", "soaking(%)", "moulding(%)"}));
    // rowSpan is the table view's own method and counts header rows and columns too, so the
    // logical indices must be translated first. Rows 3 to 6 make a span of 4, rows 17 to 19 one of
    // 3.
    EXPECT_EQ(page.fpSpread.rowSpan(page.fpSpread.PhysicalRow(3), page.fpSpread.PhysicalCol(group)), 4);
    EXPECT_EQ(page.fpSpread.rowSpan(page.fpSpread.PhysicalRow(17), page.fpSpread.PhysicalCol(group)), 3);
    // ColHidden, CellType and BackColor answer for the column and row set last, so SetCol and
    // SetRow have to come before them.
    page.fpSpread.SetCol(0);
    EXPECT_TRUE(page.fpSpread.ColHidden());
    page.fpSpread.SetCol(1);
    page.fpSpread.SetRow(1);
    EXPECT_EQ(page.fpSpread.CellType(), grid::CellTypeStaticText);
    EXPECT_EQ(page.fpSpread.BackColor(), 0xFFE4B5);
    // Row 2 is the first cell the user may fill, since rows 0 and 1 hold the sample number and the
    // depth.
    EXPECT_EQ(page.fpSpread.ActiveCol(), 1);
    EXPECT_EQ(page.fpSpread.ActiveRow(), 2);
    EXPECT_EQ(page.Label_Img(0).Caption(), "입도시험결과 그래프를 입력하세요.");
    EXPECT_EQ(page.Label_Img(1).Caption(), "CBR시험결과 그래프를 입력하세요.");
}

// With no flag set the page has no column to examine or write. Both methods still return true,
// because their result tells whether the user may go on, not whether something was stored.
TEST_F(CBRPage, WithoutTheSelectionThereIsNoColumnAndSaveWritesNothing)
{
    frmCBR& page = Open<frmCBR>();
    EXPECT_EQ(page.fpSpread.MaxCols(), 0);
    EXPECT_TRUE(page.CheckCBR());
    EXPECT_TRUE(page.SaveCBR());
    EXPECT_TRUE(Stored().isEmpty());
}

// Covers both ways a column reaches the table: an insert while the sample has no row, an update
// once it has one. A second insert would show up as an additional string in Stored().
TEST_F(CBRPage, ANewSampleIsInsertedWithNullForItsBlanksAndUpdatedOnTheNextSave)
{
    Select({"SAND_CBR"});
    SetCurrentHoleFromHeader("P0142BH001");
    // Leaves a single sample, so the grid has one column and the table is expected to hold exactly
    // one row.
    Exec("delete from GEO_SAMPLE_INFO where SAMPLE_CODE <> 'P0142BH001UD01'");
    frmCBR& page = Open<frmCBR>();
    SetCellText(page.fpSpread, 1, 2, "12.5");
    SetCellText(page.fpSpread, 1, 3, "   ");
    (*ui)->AnswerMsgBox(forms::vbNo);  // the end of the borehole: no further hole
    // Setting the button's value runs its click. The row is expected although the question is
    // answered with No, so the save has to happen before the question about a further hole.
    page.cmdNext.SetValue(true);
    // Eighteen values less the one typed leave seventeen nulls; the cell holding just spaces
    // counts as blank. The four bars after them are the picture columns, stored as empty text and
    // not as null.
    const QString blanks = QString("|~").repeated(17);
    EXPECT_EQ(Stored(), QStringList{"P0142BH001UD01|12.5" + blanks + "||||"});
    // SQLite keeps the type of what was bound, so typeof tells a number from its text and a real
    // null from an empty string.
    EXPECT_EQ(Rows("select typeof(CBR_MOD_CBR), typeof(CBR_D_RD) from GEO_CBR_COMPAC"), QStringList{"real|null"});
    // Opens the same form instance again and reloads it from the table, which is why `page` can
    // still be used below.
    Open<frmCBR>();
    EXPECT_EQ(GetCellText(page.fpSpread, 1, 2), "12.5");
    // Row 19 is the last value, so sixteen nulls remain between it and the 12.5 of row 2.
    SetCellText(page.fpSpread, 1, 19, "7");
    ASSERT_TRUE(page.SaveCBR());
    EXPECT_EQ(Stored(), QStringList{"P0142BH001UD01|12.5" + QString("|~").repeated(16) + "|7||||"});
}

// A null must empty its own cell without shifting or blanking its neighbours, and a save with
// nothing typed must not turn it into a zero.
TEST_F(CBRPage, EachStoredValueLoadsByItselfAndASaveKeepsIt)
{
    Select({"SAND_CBR"});
    StoredRow("P0142BH001SS02", 1);
    Exec("update GEO_CBR_COMPAC set CBR_MOD_CBR = null, CBR_D_GS = null");
    frmCBR& page = Open<frmCBR>();
    const QStringList column = Column(page, 2);
    // The numbers run from 1, so row 3 shows 2 and row 5 shows 4, while the nulled rows 2 and 4
    // are empty.
    EXPECT_EQ(column.mid(0, 6), QStringList({"BH001SS02", "3.5", "", "2", "", "4"}));
    EXPECT_EQ(column[19], "18");
    ASSERT_TRUE(page.SaveCBR());
    EXPECT_EQ(Rows("select CBR_MOD_CBR, CBR_D_RD, CBR_D_GS, CBR_10_MOULDING from GEO_CBR_COMPAC where SAMPLE_CODE = "
                   "'P0142BH001SS02'"),
              QStringList{"~|2|~|18"});
}

TEST_F(CBRPage, TheCheckExaminesEveryCellAndShowsTheFirstThatIsNoNumber)
{
    // A text to type, where to type it, and whether the check should accept it.
    struct Case {
        long col, row;
        const char* text;
        bool passes;
    };
    // A comma as decimal sign and a hexadecimal prefix are refused, though both could pass for
    // numbers elsewhere. Surrounding spaces, a signed exponent and a blank cell are accepted. Row
    // 19 and column 2 make sure the loop reaches the end of the grid.
    const std::vector<Case> cases = {
        {2, 10, "abc", false}, {1, 19, "1,5", false}, {2, 2, "&H10", false}, {1, 5, " 4.25 ", true},
        {2, 19, "-1e3", true}, {1, 3, "   ", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The framework calls SetUp once per test, so the loop rebuilds the project itself. Rows,
        // queued answers and the journal of one case would otherwise leak into the next. The
        // framework's closing TearDown then belongs to the last SetUp.
        TearDown();
        SetUp();
        // The second flag gives Next a page to go to. Without it an empty journal would not prove
        // that the failed check held the user back.
        Select({"SAND_CBR", "ROCK_UNIXIAL"});
        frmCBR& page = Open<frmCBR>();
        SetCellText(page.fpSpread, 1, 4, "");  // an empty cell before it: the check goes on
        SetCellText(page.fpSpread, c.col, c.row, QString::fromUtf8(c.text));
        if (c.passes) {
            EXPECT_TRUE(page.CheckCBR());
            EXPECT_TRUE((*ui)->Transcript().empty());
            continue;
        }
        (*ui)->AnswerMsgBox(forms::vbOK);
        page.cmdNext.SetValue(true);
        ExpectMessage("숫자를 입력하세요");
        EXPECT_EQ((*ui)->Transcript()[0].style, forms::vbOKOnly + forms::vbInformation);
        // The failing cell becomes the active one, so the user lands where the correction is
        // needed.
        EXPECT_EQ(page.fpSpread.ActiveCol(), c.col);
        EXPECT_EQ(page.fpSpread.ActiveRow(), c.row);
        EXPECT_TRUE(Stored().isEmpty());
        EXPECT_TRUE(page.Visible());
        EXPECT_TRUE(FakeLabPage::Journal().isEmpty());
    }
}

// The save is one transaction over the columns: sample 1 has a row and is updated, sample 2 has
// none and is inserted, and the failing insert must take the update back with it.
TEST_F(CBRPage, ASaveThatFailsLeavesTheRowsAndStops)
{
    Select({"SAND_CBR", "ROCK_UNIXIAL"});
    StoredRow("P0142BH001UD01", 10);
    frmCBR& page = Open<frmCBR>();
    // Taken before the edits, so the comparison further down covers the whole row of the first
    // sample.
    const QStringList before = Stored();
    SetCellText(page.fpSpread, 1, 2, "99");
    SetCellText(page.fpSpread, 2, 2, "5");  // (a sample with nothing typed has no row to insert)
    FailOn("GEO_CBR_COMPAC", "insert", "1");
    (*ui)->AnswerMsgBox(forms::vbOK);
    page.cmdNext.SetValue(true);
    ASSERT_EQ((*ui)->Transcript().size(), 1u);
    // Just the fixed first line is compared; the text after the line break is left open.
    EXPECT_TRUE((*ui)->Transcript()[0].text.startsWith("다짐시험 데이터를 저장할 수 없습니다.\r\n"));
    EXPECT_EQ(Stored(), before);  // the update of the first sample is undone with the failed insert
    EXPECT_TRUE(page.Visible());
    EXPECT_TRUE(FakeLabPage::Journal().isEmpty());
    EXPECT_TRUE(LogText().contains(" [Err]CBR-> SaveCBR "));
}

// Follows one picture through picking, saving, loading and deleting. Until SaveCBR runs, picking
// and deleting change the page alone, so the table and the folder are looked at before and after
// each save.
TEST_F(CBRPage, APictureIsCopiedStoredShownAndDeleted)
{
    Select({"SAND_CBR"});
    StoredRow("P0142BH001UD01", 1);
    frmCBR& page = Open<frmCBR>();
    const QString picked = PickedPicture("graph.jpg", 10);
    // The copy is named after the sample and the picture's number, which is the slot index plus
    // one: slot 1 gives "_I2".
    const QString stored = gImagePath + "/SOIL_CBR/P0142BH001UD01_I2.jpg";
    // A click anywhere in a column chooses its sample for the picture buttons; the row does not
    // matter.
    page.fpSpread.Click(1, 5);
    (*ui)->AnswerOpen(picked);
    page.cmdPicture(1).SetValue(true);
    EXPECT_TRUE((*ui)->Messages().empty());
    EXPECT_EQ((*ui)->FileRequests().back().title, "File Open");
    EXPECT_FALSE(QFile::exists(stored));  // not before the save
    EXPECT_EQ(page.txtImageName(1).Text(), picked);
    EXPECT_FALSE(page.Image1(1).Picture().IsEmpty());
    EXPECT_FALSE(page.Label_Img(1).Visible());
    EXPECT_EQ(Rows("select GRAPH_IMAGE2 from GEO_CBR_COMPAC"), QStringList{"~"});  // not before the save
    ASSERT_TRUE(page.SaveCBR());
    // GRAPH_IMAGE2 holds the name of the copy and GRAPH_LOCAL2 the path it was picked from. The
    // untouched first slot keeps its nulls.
    EXPECT_EQ(Rows("select GRAPH_IMAGE1, GRAPH_LOCAL1, GRAPH_IMAGE2, GRAPH_LOCAL2 from GEO_CBR_COMPAC where SAMPLE_CODE = "
                   "'P0142BH001UD01'"),
              QStringList{"~|~|P0142BH001UD01_I2.jpg|" + picked});
    EXPECT_EQ(Content(stored), Content(picked));
    // Loading again shows the first column's pictures.
    Open<frmCBR>();
    EXPECT_EQ(page.txtImageName(1).Text(), picked);
    EXPECT_FALSE(page.Image1(1).Picture().IsEmpty());
    EXPECT_TRUE(page.txtImageName(0).Text().isEmpty());
    // Delete: the page only, no message; the save nulls both columns and removes the file.
    page.fpSpread.Click(1, 0);
    page.cmdPic_Delete(1).SetValue(true);
    EXPECT_TRUE((*ui)->Messages().empty());
    EXPECT_TRUE(page.Label_Img(1).Visible());
    EXPECT_EQ(Rows("select GRAPH_IMAGE2, GRAPH_LOCAL2 from GEO_CBR_COMPAC where SAMPLE_CODE = 'P0142BH001UD01'"),
              QStringList{"P0142BH001UD01_I2.jpg|" + picked});
    EXPECT_EQ(Content(stored), Content(picked));
    ASSERT_TRUE(page.SaveCBR());
    EXPECT_EQ(Rows("select GRAPH_IMAGE2, GRAPH_LOCAL2 from GEO_CBR_COMPAC where SAMPLE_CODE = 'P0142BH001UD01'"),
              QStringList{"~|~"});
    EXPECT_FALSE(QFile::exists(stored));
}

// Two picks before one save must leave a single file with the content of the last. Picking the
// stored copy afterwards makes source and target the same file, whose content must survive.
TEST_F(CBRPage, PickingAgainReplacesTheCopyAndPickingTheCopyItselfChangesNothing)
{
    Select({"SAND_CBR"});
    frmCBR& page = Open<frmCBR>();
    // Column 2 is SS02, so its sample code names the copy.
    page.fpSpread.Click(2, 3);
    (*ui)->AnswerOpen(PickedPicture("a.jpg", 10)).AnswerOpen(PickedPicture("b.jpg", 200));
    // The queued answers are used up in order: a.jpg for the first press, b.jpg for the second.
    page.cmdPicture(0).SetValue(true);
    page.cmdPicture(0).SetValue(true);
    const QString stored = gImagePath + "/SOIL_CBR/P0142BH001SS02_I1.jpg";
    ASSERT_TRUE(page.SaveCBR());
    EXPECT_EQ(Content(stored), Content(pickFolder + "/b.jpg"));
    EXPECT_EQ(Pictures("SOIL_CBR").size(), 1);
    (*ui)->AnswerOpen(stored);
    page.cmdPicture(0).SetValue(true);
    EXPECT_EQ(Content(stored), Content(pickFolder + "/b.jpg"));
    // Entry 3 is column 2, slot 0. It keeps the path of b.jpg instead of taking the path of the
    // copy.
    EXPECT_EQ(page.PictureSources[3], pickFolder + "/b.jpg");
    EXPECT_TRUE((*ui)->Messages().empty());
}

TEST_F(CBRPage, PicturesNeedAChosenColumnAndCancelChangesNothing)
{
    Select({"SAND_CBR"}, "P0142BH001");
    Select({"SAND_CBR"}, "P0142BH002");
    // Gives the second borehole a sample, so that a column exists there to be clicked.
    Sample("P0142BH002UD01", 2);
    frmCBR& page = Open<frmCBR>();
    // The first pass runs before any click, the second after a click in the first borehole and a
    // change to the second. Both buttons must refuse in either pass.
    for (int step = 0; step < 2; ++step) {
        SCOPED_TRACE(step);
        (*ui)->AnswerMsgBox(forms::vbOK).AnswerMsgBox(forms::vbOK);
        page.cmdPicture(0).SetValue(true);
        page.cmdPic_Delete(1).SetValue(true);
        ASSERT_EQ((*ui)->Transcript().size(), 2u);
        for (const auto& box : (*ui)->Transcript()) {
            EXPECT_EQ(box.text, "샘플 컬럼을 선택하세요!");
            EXPECT_EQ(box.style, forms::vbOKOnly + forms::vbInformation);
        }
        (*ui)->Clear();
        // A click, then another borehole: the click does not carry over.
        page.fpSpread.Click(1, 2);
        SetCurrentHoleFromHeader("P0142BH002");
        // Loads the grid for the new borehole, and has to forget the column chosen in the old one.
        page.SettingCBR();
    }
    page.fpSpread.Click(1, 2);
    (*ui)->AnswerOpen("");
    page.cmdPicture(0).SetValue(true);
    EXPECT_TRUE((*ui)->Messages().empty());
    EXPECT_TRUE(Pictures("SOIL_CBR").isEmpty());
    // One sample gives the unused entry 0 and two slots.
    EXPECT_EQ(page.PictureNames, QStringList({"", "", ""}));
    EXPECT_TRUE(LogText().isEmpty());
}

TEST_F(CBRPage, AStoredNameThatIsNoPlainPictureNameShowsTheEmptySlot)
{
    Select({"SAND_CBR"});
    // Put into the picture root, one level above SOIL_CBR, where the first name of the list would
    // lead.
    PutPicture("", "secret.jpg", "x");
    // One name leaves the folder, one has another extension than the page's own ".jpg" copies, one
    // is an absolute path. None is shown, yet the delete button still clears the column at the
    // next save.
    for (const char* name : {"../secret.jpg", "P0142BH001UD01_I2.png", "/etc/passwd"}) {
        SCOPED_TRACE(name);
        Exec("delete from GEO_CBR_COMPAC");
        StoredRow("P0142BH001UD01", 1, QString::fromUtf8(name));
        frmCBR& page = Open<frmCBR>();
        EXPECT_TRUE(page.Image1(1).Picture().IsEmpty());
        EXPECT_TRUE(page.Label_Img(1).Visible());
        page.fpSpread.Click(1, 2);
        page.cmdPic_Delete(1).SetValue(true);
        EXPECT_EQ(Rows("select GRAPH_IMAGE2 from GEO_CBR_COMPAC"), QStringList{name});  // until the save
        ASSERT_TRUE(page.SaveCBR());
        // Clearing the column must not remove the file the stored name pointed to.
        EXPECT_TRUE(QFile::exists(gImagePath + "/secret.jpg"));
        EXPECT_EQ(Rows("select GRAPH_IMAGE2 from GEO_CBR_COMPAC"), QStringList{"~"});
    }
    EXPECT_TRUE((*ui)->Transcript().empty());
    EXPECT_TRUE(LogText().isEmpty());
}

// "0" marks a slot without a picture; a file that happens to be called "0" in the picture folder is
// no picture of the page and stays.
TEST_F(CBRPage, DeletingAPictureTheSlotDoesNotHoldDeletesNoFile)
{
    Select({"SAND_CBR"});
    StoredRow("P0142BH001UD01", 1);
    PutPicture("SOIL_CBR", "0", "not a picture of the page");
    frmCBR& page = Open<frmCBR>();
    // Entry 2 is column 1, slot 1, whose stored name is null. The test asserts the marker first,
    // because the file named "0" proves nothing unless the slot really holds that text.
    ASSERT_EQ(page.PictureNames.value(2), "0");
    page.fpSpread.Click(1, 2);
    page.cmdPic_Delete(1).SetValue(true);
    EXPECT_TRUE(QFile::exists(gImagePath + "/SOIL_CBR/0"));
    EXPECT_TRUE((*ui)->Transcript().empty());
}

TEST_F(CBRPage, NextAndPreviousReachTheSelectedPagesWithTheirFocus)
{
    const std::vector<Move> cases = {
        {{"SAND_CONSOLIDATION", "ROCK_LOADPOINT"}, true,
         {}, "frmConsolidation"},
        {{"SAND_TRIAXIAL"}, true, {},
         "frmTriaxialSand"},
        {{"ROCK_JOINTSHEAR"}, true, {"frmJointShear.InitArray", "frmJointShear.Setting", "frmJointShear.FocusFirstCell"},
         "frmJointShear"},
        {{"ROCK_UNIXIAL"}, false, {}, "frmMeterial"},
    };
    for (const Move& c : cases) {
        SCOPED_TRACE(c.shown);
        TearDown();
        SetUp();
        Select(c.flags + QStringList{"SAND_CBR"});
        frmCBR& page = Open<frmCBR>();
        // Typed in the second column so that the query after the move proves that both directions
        // save.
        SetCellText(page.fpSpread, 2, 2, "3");
        ExpectMove(page, c);
        EXPECT_EQ(Rows("select CBR_MOD_CBR from GEO_CBR_COMPAC where SAMPLE_CODE = 'P0142BH001SS02'"), QStringList{"3"});
    }
}

// The first box is the check's message, the second the question. Yes leaves without storing, No
// stays; either way the table remains empty.
TEST_F(CBRPage, PreviousWithAFailingCheckAsksAndYesMovesWithoutSaving)
{
    for (int answer : {forms::vbNo, forms::vbYes}) {
        SCOPED_TRACE(answer);
        TearDown();
        SetUp();
        Select({"SAND_CBR"});
        frmCBR& page = Open<frmCBR>();
        // A valid value in the first column, so a save that stopped at the bad cell instead of
        // before the first column would leave a row behind.
        SetCellText(page.fpSpread, 1, 2, "5");
        SetCellText(page.fpSpread, 2, 7, "x");
        (*ui)->AnswerMsgBox(forms::vbOK).AnswerMsgBox(answer);
        page.cmdPrev.SetValue(true);
        ASSERT_EQ((*ui)->Transcript().size(), 2u);
        EXPECT_EQ((*ui)->Transcript()[1].text,
                  "데이터 입력이 완료되지 않았습니다. 이전 창으로 이동하면 데이터가 삭제됩니다.\r\n저장하지않고 진행하겠습니까?");
        EXPECT_EQ((*ui)->Transcript()[1].title, "정보");
        EXPECT_TRUE(Stored().isEmpty());
        EXPECT_EQ(page.Visible(), answer == forms::vbNo);
        forms::Form* material = LoadedDataPage("frmMeterial");
        // The material page may not be loaded at all after No, hence the test of the pointer
        // first.
        EXPECT_EQ(material && material->Visible(), answer == forms::vbYes);
    }
}

TEST_F(CBRPage, TheMaterialPageHandsTheFocusToTheFirstValueCell)
{
    Select({"SAND_CBR"});
    frmMeterial& material = forms::Instance<frmMeterial>();
    material.SettingMeterial();
    material.Show();
    // Fills columns 3 to 8 of each row so that the material page raises no message and Next goes
    // through. Column 3 takes a text, the others a number.
    for (long r = 1; r <= material.fpSpread().MaxRows(); ++r)
        for (long c = 3; c <= 8; ++c)
            SetCellText(material.fpSpread(), c, r, c == 3 ? "CL" : "1");
    material.cmdNext.SetValue(true);
    EXPECT_TRUE((*ui)->Transcript().empty());
    frmCBR& page = forms::Instance<frmCBR>();
    EXPECT_TRUE(page.Visible());
    EXPECT_TRUE(HoldsFocus(page, page.fpSpread));
    EXPECT_EQ(page.fpSpread.ActiveCol(), 1);
    EXPECT_EQ(page.fpSpread.ActiveRow(), 2);
    EXPECT_EQ(Headers(page), QStringList({"BH001UD01", "BH001SS02"}));
}

TEST_F(CBRPage, TheDeleteKeyEmptiesAValueCellButNotTheDepth)
{
    Select({"SAND_CBR"});
    frmCBR& page = Open<frmCBR>();
    SetCellText(page.fpSpread, 1, 5, "4");
    // The list names the rows to press Delete in: the value in row 5, then the depth in row 1.
    PressDelete(page.fpSpread, {5, 1});
    EXPECT_EQ(GetCellText(page.fpSpread, 1, 5), "");
    EXPECT_EQ(GetCellText(page.fpSpread, 1, 1), "1.5");
}

// The stand-ins leave the registry as the program had it, for the tests that follow in the same run.
TEST_F(SoilProject, TheRealLaboratoryPagesComeBackAfterTheStandIns)
{
    TearDown();
    EXPECT_EQ(LabPagesNotReal(), QStringList());
    SetUp();
}

// The page opens its first cell for typing as it lays the grid out; the first value the user types
// there is the cell's, whichever of the grid or the open cell holds the focus.
TEST_F(CBRPage, TheFirstValueTypedIntoTheCellOpenedAtLoadIsKept)
{
    Select({"SAND_CBR"});
    frmCBR& page = Open<frmCBR>();
    // Key events and focus depend on an active window, so the test waits for it before it types.
    QApplication::setActiveWindow(&page);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&page));
    page.FocusFirstCell();
    ASSERT_TRUE(HoldsFocus(page, page.fpSpread));
    TypeKeys(page.fpSpread, "12.5");
    // Return closes the open cell and commits its text; a lost first key would leave "2.5".
    PressKey(page.fpSpread, Qt::Key_Return);
    EXPECT_EQ(GetCellText(page.fpSpread, 1, 2), "12.5");
}
