/*
 * Exercises the real frmClassification page: its grid layout and scroll bar, the number check,
 * saving, moving between pages and the one picture per sample. Tests put rows into
 * GEO_CLASSIFICATION or type into the grid, then compare the table, the picture folder and the
 * message boxes. Values sit in rows 2 to 11 and 13 to 28, with row 2 hidden and row 12 a
 * separating band. The fixture selects the classification test before each test body, so the page
 * has its sample columns as soon as it is opened.
 */
#include "tests/app/labtests/soil/SoilFixture.h"
#include "tests/support/UserKeys.h"

#include "app/entry/frmMeterial.h"
#include "app/labtests/soil/frmCBR.h"
#include "app/labtests/soil/frmClassification.h"
#include "app/labtests/soil/frmUnConfinedComp.h"
#include "tests/support/ScrollBarThumb.h"

namespace {

// The 26 value columns, spliced into both the select and the insert below so that reading and
// writing agree on the order. The first ten belong to rows 2 to 11, the other sixteen to rows 13
// to 28; a name moved here shifts the expected strings of the tests.
const char* const kValueColumns =
    "CLASSI_NATURE, CLASSI_GRAVEL, CLASSI_SAND, CLASSI_SILT, CLASSI_CLAY, CLASSI_D10, CLASSI_D30, CLASSI_D60, "
    "CLASSI_CU, CLASSI_CG, CLASSI_NO4, CLASSI_NO6, CLASSI_NO8, CLASSI_NO10, CLASSI_NO12, CLASSI_NO16, CLASSI_NO20, "
    "CLASSI_NO30, CLASSI_NO40, CLASSI_NO50, CLASSI_NO60, CLASSI_NO70, CLASSI_NO100, CLASSI_NO140, CLASSI_NO200, "
    "CLASSI_NO005";

// The value rows of the grid in the order of kValueColumns.
const long kValueRows[] = {2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 13, 14, 15, 16, 17, 18, 19,
                           20, 21, 22, 23, 24, 25, 26, 27, 28};

// Adds reading, inserting and typing for this page's table. Unlike the rows, which come from the
// tests, the selection flag is part of the setup.
class ClassificationPage : public SoilProject {
protected:
    // The base has to build the project first, since the flag is stored in it. Tests that call
    // Select again rely on this flag staying set beside theirs.
    void SetUp() override
    {
        SoilProject::SetUp();
        Select({"SAND_CLASSIFICATION"});
    }

    // Gives the sample's row as one string, or an empty list if it has none, which is how tests
    // tell a row of nulls from no row. Fields 0 to 25 are the values, 26 the picture name and 27
    // the path it was picked from.
    static QStringList Stored(const QString& code)
    {
        return Rows(QString("select %1, GRAPH_IMAGE, GRAPH_LOCAL from GEO_CLASSIFICATION where SAMPLE_CODE = ?")
                        .arg(kValueColumns),
                    {code});
    }
    // A stored row whose 26 values run from `first` on, one apart.
    static void StoredRow(const QString& code, double first)
    {
        std::vector<db::Value> params{code};
        // With `first` = 1, row 2 of the grid shows 1, row 11 shows 10, row 13 shows 11 and row 28
        // shows 26; the band in row 12 takes no number.
        for (int i = 0; i < 26; ++i)
            params.emplace_back(first + i);
        // One placeholder for the code and 26 repeated ones match the 27 parameters. The picture
        // columns are left out and stay null.
        Exec(QString("insert into GEO_CLASSIFICATION (SAMPLE_CODE, %1) values (?%2)")
                 .arg(kValueColumns, QString(", ?").repeated(26)),
             params);
    }
    // Types the row number into rows 3 to 11, so an expected value can be read off its row. The
    // hidden row 2 and the rows from 13 on stay blank.
    static void Fill(frmClassification& page, long c)
    {
        for (long r = 3; r <= 11; ++r)
            SetCellText(page.fpSpread, c, r, QString::number(r));
    }
};

}  // namespace

TEST_F(ClassificationPage, TwoColumnsByNumberWithTheNatureRowHiddenAndABand)
{
    frmClassification& page = Open<frmClassification>();
    EXPECT_EQ(page.Caption(), "입도시험");
    EXPECT_EQ(page.Tag(), "1");
    EXPECT_EQ(page.Label_Img(0).Caption(), "입도분포시험결과 그래프를 입력하세요.");
    EXPECT_EQ(Headers(page), QStringList({"BH001UD01", "BH001SS02"}));
    EXPECT_EQ(GetCellText(page.fpSpread, 1, 1), "1.5");
    EXPECT_EQ(GetCellText(page.fpSpread, 2, 1), "3.5");
    grid::SpreadGrid& grid = page.fpSpread;
    EXPECT_EQ(grid.MaxRows(), 28);
    // RowHidden answers for the row set here, while isRowHidden asks the table view, which counts
    // the header rows as well and needs the physical index. Checking both shows that the grid's
    // own flag reached the view.
    grid.SetRow(2);
    EXPECT_TRUE(grid.RowHidden());
    EXPECT_TRUE(grid.isRowHidden(grid.PhysicalRow(2)));
    // The band is expected to be lower than a normal value row.
    EXPECT_LT(grid.rowHeight(grid.PhysicalRow(12)), grid.rowHeight(grid.PhysicalRow(13)));
    grid.SetCol(1);
    grid.SetRow(12);
    // The band is static text, so it separates the two blocks without taking input.
    EXPECT_EQ(grid.CellType(), grid::CellTypeStaticText);
    EXPECT_EQ(grid.BackColor(), 0xAAE4B5);
    QStringList left, right;
    // Reads the two label columns beside the samples, row 0 included, so the list index equals the
    // row.
    for (long r = 0; r <= 28; ++r) {
        left << GetCellText(grid, grid::SpreadHeader + 1, r);
        right << GetCellText(grid, grid::SpreadHeader + 2, r);
    }
    EXPECT_EQ(left, QStringList({"시료번호", "심도", "NATURE", "GRAVEL", "SAND", "SILT", "CLAY", "D10", "D30", "D60", "cu",
                                 "cg", "", "#4", "#6", "#8", "#10", "#12", "#16", "#20", "#30", "#40", "#50", "#60",
                                 "#70", "#100", "#140", "#200", "#0.05이하"}));
    EXPECT_EQ(right.mid(0, 13), QStringList({"시료번호", "심도(m)", "NATURE", " > #10(%)", "#10-#200(%)", "#200-0.005(%)",
                                             " < 0.005(%)", "D10(\u339C)", "D30(㎜)", "D60(㎜)", "균등지수", "곡률계수", ""}));
    EXPECT_EQ(right.last(), "#0.05(%)");
    EXPECT_EQ(grid.ActiveCol(), 1);
    // Typing starts in row 3 and not in row 2, because the first value row is hidden.
    EXPECT_EQ(grid.ActiveRow(), 3);
}

// The pages of one column per sample show their sample columns centred, the sample numbers with them,
// as the other laboratory pages show theirs: 입도, CBR and 일축압축 showed them left-aligned.
TEST_F(ClassificationPage, TheSampleColumnsAreCentredAsOnTheOtherLaboratoryPages)
{
    // The other two pages need their own flags, or they would open without sample columns.
    Select({"SAND_CBR", "SAND_UNCONFINEDCOMP"});
    // A failed ASSERT inside a lambda leaves the lambda alone, so the remaining pages are still
    // examined.
    const auto expectCentred = [](grid::SpreadGrid& grid) {
        // Without this a grid with no columns would pass, as the loops below would compare
        // nothing.
        ASSERT_EQ(grid.MaxCols(), 2);
        // Covers row 0 as well, so the sample numbers are included. A cell without an alignment of
        // its own counts as left-aligned and fails.
        for (long c = 1; c <= grid.MaxCols(); ++c)
            for (long r = 0; r <= grid.MaxRows(); ++r)
                EXPECT_EQ(grid.EffectiveFormat(grid.PhysicalRow(r), grid.PhysicalCol(c)).hAlign.value_or(grid::TypeHAlignLeft),
                          grid::TypeHAlignCenter)
                    << "column " << c << ", row " << r;
    };
    {
        SCOPED_TRACE("입도");
        expectCentred(Open<frmClassification>().fpSpread);
    }
    {
        SCOPED_TRACE("CBR");
        expectCentred(Open<frmCBR>().fpSpread);
    }
    {
        SCOPED_TRACE("일축압축");
        expectCentred(Open<frmUnConfinedComp>().fpSpread);
    }
}

// The grain size grid as it loads shows its first rows: its scroll bar at its start, the right way round,
// with its thumb at the top, drawn darker than the track below it (the thumb was nearly white beside the
// white cells, and the grey track below it read as a thumb at the bottom while the first row showed).
TEST_F(ClassificationPage, TheScrollBarShowsTheFirstRowsWithItsThumbAtTheTop)
{
    frmClassification& page = Open<frmClassification>();
    // Positions and colours are meaningful once the window is on screen; the pending events after
    // it let the layout settle.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
    QApplication::processEvents();
    grid::SpreadGrid& grid = page.fpSpread;
    QScrollBar& bar = *grid.verticalScrollBar();
    // If the grid had room for its whole content there would be no bar to judge, so the test stops
    // here with that explanation.
    ASSERT_TRUE(bar.isVisible()) << "the grid shows every row";
    EXPECT_EQ(bar.orientation(), Qt::Vertical);
    EXPECT_EQ(bar.value(), bar.minimum());
    EXPECT_FALSE(bar.invertedAppearance());
    EXPECT_EQ(grid.layoutDirection(), Qt::LeftToRight);
    // The point just below the header row must hit row 1; a grid scrolled down would answer with a
    // later row.
    EXPECT_EQ(grid.rowAt(grid.rowHeight(0)), grid.PhysicalRow(1)) << "the first row shows under the header row";
    const ThumbSeen seen = SeeThumb(bar);
    EXPECT_EQ(seen.thumb.top(), seen.groove.top());
    // The thumb has to end above the end of the groove, otherwise no track would be left below it
    // to compare with.
    EXPECT_LT(seen.thumb.bottom(), seen.groove.bottom());
    // The margin of 20 asks for a difference one can see, not just for unequal numbers.
    EXPECT_LT(seen.thumbLightness + 20, seen.trackLightness) << "thumb " << seen.thumbLightness << ", track " << seen.trackLightness;
}

// One column has a stored row and one is new, so a single save has to update the first kind and
// insert the second.
TEST_F(ClassificationPage, ANewColumnStoresNullForItsBlankCellsAndEmptyPictureNames)
{
    StoredRow("P0142BH001SS02", 1);
    frmClassification& page = Open<frmClassification>();
    EXPECT_EQ(GetCellText(page.fpSpread, 2, 13), "11");
    Fill(page, 1);
    ASSERT_TRUE(page.CheckClassification());
    ASSERT_TRUE(page.SaveClassification());
    // Builds the row as stored: null for the hidden NATURE, nine typed numbers, sixteen nulls for
    // rows 13 to 28 (1 + 9 + 16 = 26), then two empty picture fields.
    QStringList expected{"~"};
    for (long r = 3; r <= 11; ++r)
        expected << QString::number(r);
    for (int i = 0; i < 16; ++i)
        expected << "~";
    expected << "" << "";
    EXPECT_EQ(Stored("P0142BH001UD01"), QStringList{expected.join('|')});
    // The joined string already shows an empty text here; typeof confirms that a new row gets text
    // and not null.
    EXPECT_EQ(Rows("select typeof(GRAPH_IMAGE) from GEO_CLASSIFICATION where SAMPLE_CODE = 'P0142BH001UD01'"),
              QStringList{"text"});
    // The stored neighbour must come through the same save with its own values.
    EXPECT_EQ(Stored("P0142BH001SS02")[0].section('|', 0, 3), "1|2|3|4");
}

TEST_F(ClassificationPage, ANullValueLoadsEmptyAndStaysNull)
{
    StoredRow("P0142BH001UD01", 1);
    // CLASSI_SAND is the third column of the list and so belongs to row 4.
    Exec("update GEO_CLASSIFICATION set CLASSI_SAND = null");
    frmClassification& page = Open<frmClassification>();
    EXPECT_EQ(GetCellText(page.fpSpread, 1, 4), "");
    EXPECT_EQ(GetCellText(page.fpSpread, 1, 3), "2");
    EXPECT_EQ(GetCellText(page.fpSpread, 1, 2), "1");  // the hidden row holds its value
    EXPECT_EQ(GetCellText(page.fpSpread, 1, 28), "26");
    ASSERT_TRUE(page.SaveClassification());
    // Fields 0 to 3 are rows 2 to 5: the null stays between 2 and 4 and does not become a zero.
    EXPECT_EQ(Stored("P0142BH001UD01")[0].section('|', 0, 3), "1|2|~|4");
}

// Typed as a user types: a zero typed is a zero, a cell never typed into or emptied again stays blank
// (null), and the sample column never typed into has no row. Loaded again the blanks show blank, a save
// that touched nothing writes no zero, and a column whose values are all emptied loses its row.
TEST_F(ClassificationPage, BlankCellsStayBlankAndAColumnNeverTypedIntoHasNoRow)
{
    frmClassification& page = Open<frmClassification>();
    QApplication::setActiveWindow(&page);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&page));
    grid::SpreadGrid& grid = page.fpSpread;
    // Opens a cell of column 1, takes back `erase` characters, types the keys and commits with
    // Return. Going through the keyboard matters, because SetCellText would bypass the cell's
    // editor.
    const auto type = [&grid](long row, const QString& keys, int erase = 0) {
        OpenCellForTyping(grid, 1, row);
        for (int i = 0; i < erase; ++i)
            PressKey(grid, Qt::Key_Backspace);
        TypeKeys(grid, keys);
        PressKey(grid, Qt::Key_Return);
    };
    type(3, "0");
    type(5, "12.5");
    type(7, "3");
    type(7, "", 1);  // taken back
    EXPECT_EQ(GetCellText(grid, 1, 3), "0");
    EXPECT_EQ(GetCellText(grid, 1, 7), "");

    // Below the band the index is the row less 2: the typed zero of row 3 is entry 1 and the 12.5
    // of row 5 is entry 3. Row 7 was typed into and emptied, so it remains null.
    QStringList expected(26, "~");
    expected[1] = "0";
    expected[3] = "12.5";
    expected << "" << "";
    // The first pass saves what was typed, the second what Setting() loaded from that save. Equal
    // results show that loading and saving add nothing of their own.
    for (int save = 0; save < 2; ++save) {
        SCOPED_TRACE(save == 0 ? "typed" : "loaded again and saved untouched");
        // Goes through the main window's menu action rather than the page's method, so the way
        // from the menu to the page is covered too.
        forms::Instance<MainInfo>().FileSave.Action().trigger();  // 파일 → 저장
        EXPECT_EQ(Stored("P0142BH001UD01"), QStringList{expected.join('|')});
        EXPECT_EQ(Stored("P0142BH001SS02"), QStringList());
        page.Setting();
        EXPECT_EQ(GetCellText(grid, 1, 3), "0");
        // Samples of the blank rows: the ones beside typed cells, the emptied row 7, and the first
        // and last row below the band.
        for (long row : {4L, 6L, 7L, 13L, 28L})
            EXPECT_EQ(GetCellText(grid, 1, row), "") << row;
        EXPECT_EQ(GetCellText(grid, 1, 5), "12.5");
        for (long row = 2; row <= 28; ++row)
            EXPECT_EQ(GetCellText(grid, 2, row), "") << row;
    }

    // "0" needs one backspace and "12.5" four. With its last values gone the column has nothing to
    // keep, so the save deletes the row instead of storing nulls.
    type(3, "", 1);
    type(5, "", 4);
    ASSERT_TRUE(page.SaveClassification());
    EXPECT_EQ(Rows("select count(*) from GEO_CLASSIFICATION"), QStringList{"0"});
    EXPECT_TRUE((*ui)->Transcript().empty());
}

TEST_F(ClassificationPage, TheCheckExaminesEveryCellAndMakesTheFailingOneActive)
{
    struct Case {
        long col, row;
        const char* text;
    };
    // Besides ordinary cells the list has the hidden row 2, the band in row 12 and the last row
    // 28, so the check may skip none of them. A lone sign and an exponent without digits are not
    // numbers.
    const std::vector<Case> cases = {{2, 13, "abc"}, {1, 5, "1,5"}, {2, 2, "x"}, {1, 12, "-"}, {2, 28, "1e"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(QString("%1,%2").arg(c.col).arg(c.row).toStdString());
        // Each case needs a new project: the failing text, the active cell and the transcript of
        // the case before would distort the next one.
        TearDown();
        SetUp();
        // Gives Next a destination, so that the empty journal at the end means the move was
        // refused.
        Select({"ROCK_UNIXIAL"});
        frmClassification& page = Open<frmClassification>();
        Fill(page, 1);  // column 2 stays empty before the failing cell
        SetCellText(page.fpSpread, c.col, c.row, QString::fromUtf8(c.text));
        (*ui)->AnswerMsgBox(forms::vbOK);
        page.cmdNext.SetValue(true);
        ExpectMessage("숫자를 입력하세요");
        EXPECT_EQ(page.fpSpread.ActiveCol(), c.col);
        EXPECT_EQ(page.fpSpread.ActiveRow(), c.row);
        EXPECT_TRUE(page.Visible());
        // Column 1 was filled with valid numbers, so an empty table shows that the check ran over
        // both columns before anything was written.
        EXPECT_TRUE(Rows("select * from GEO_CLASSIFICATION").isEmpty());
        EXPECT_TRUE(FakeLabPage::Journal().isEmpty());
    }
}

// Delete is pressed in row 3 and then in the depth row, which belongs to the sample and is not
// input of this page.
TEST_F(ClassificationPage, TheDeleteKeyLeavesTheDepthCell)
{
    frmClassification& page = Open<frmClassification>();
    SetCellText(page.fpSpread, 1, 3, "7");
    PressDelete(page.fpSpread, {3, 1});
    EXPECT_EQ(GetCellText(page.fpSpread, 1, 3), "");
    EXPECT_EQ(GetCellText(page.fpSpread, 1, 1), "1.5");
}

TEST_F(ClassificationPage, PreviousAlwaysOpensTheMaterialPage)
{
    struct Case {
        QStringList flags;
        const char* bad;  // a failing cell's text; null: the check passes
        int answer;
    };
    // A passing check moves and saves; a failing one answered with Yes moves without saving;
    // answered with No it stays. The flags vary to show that later pages have no influence on
    // where Previous leads.
    const std::vector<Case> cases = {
        {{"SAND_CBR", "ROCK_UNIXIAL"}, nullptr, 0},
        {{}, "abc", forms::vbYes},
        {{"SAND_CBR"}, "abc", forms::vbNo},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags.join(',').toStdString());
        TearDown();
        SetUp();
        Select(c.flags);
        frmClassification& page = Open<frmClassification>();
        Fill(page, 1);
        if (c.bad) {
            // Overwrites a number Fill had typed, so the column holds valid values beside the bad
            // one.
            SetCellText(page.fpSpread, 1, 9, c.bad);
            (*ui)->AnswerMsgBox(forms::vbOK).AnswerMsgBox(c.answer);
        }
        page.cmdPrev.SetValue(true);
        const bool moved = !c.bad || c.answer == forms::vbYes;
        EXPECT_EQ(page.Visible(), !moved);
        forms::Form* material = LoadedDataPage("frmMeterial");
        EXPECT_EQ(material && material->Visible(), moved);
        if (moved) {
            EXPECT_TRUE(HoldsFocus(*material, forms::Instance<frmMeterial>().fpSpread()));
        }
        // With a failing check nothing is stored, whichever answer was given. Otherwise there is
        // one row, for column 1.
        EXPECT_EQ(Rows("select * from GEO_CLASSIFICATION").size(), c.bad ? 0 : 1);  // column 2 has nothing typed
        EXPECT_TRUE(FakeLabPage::Journal().isEmpty());
    }
}

TEST_F(ClassificationPage, NextWithTheCBRTestAfterItFocusesTheCBRPage)
{
    Select({"SAND_CBR"});
    frmClassification& page = Open<frmClassification>();
    // Both columns are filled because the test expects one row per sample afterwards.
    Fill(page, 1);
    Fill(page, 2);
    page.cmdNext.SetValue(true);
    EXPECT_TRUE((*ui)->Transcript().empty());
    frmCBR& cbr = forms::Instance<frmCBR>();
    EXPECT_TRUE(cbr.Visible());
    EXPECT_FALSE(page.Visible());
    EXPECT_TRUE(HoldsFocus(cbr, cbr.fpSpread));
    // The two pages start in different rows: 2 on the CBR page, 3 here, where row 2 is hidden.
    EXPECT_EQ(cbr.fpSpread.ActiveCol(), 1);
    EXPECT_EQ(cbr.fpSpread.ActiveRow(), 2);
    EXPECT_EQ(Rows("select * from GEO_CLASSIFICATION").size(), 2);
    // The CBR page's Previous comes back here with the first value cell active.
    cbr.cmdPrev.SetValue(true);
    EXPECT_TRUE(page.Visible());
    EXPECT_TRUE(HoldsFocus(page, page.fpSpread));
    EXPECT_EQ(page.fpSpread.ActiveRow(), 3);
}

TEST_F(ClassificationPage, APictureIsPickedShownAndDeletedWithItsStoredRow)
{
    // The row exists beforehand and gets a foreign picture name, so the save has to replace a name
    // and not just fill a null.
    StoredRow("P0142BH001SS02", 1);
    Exec("update GEO_CLASSIFICATION set GRAPH_IMAGE = 'other.jpg', GRAPH_LOCAL = 'C:/other.jpg'");
    frmClassification& page = Open<frmClassification>();
    const QString picked = PickedPicture("grain.jpg", 50);
    page.fpSpread.Click(2, 0);  // a column header chooses the column
    (*ui)->AnswerOpen(picked);
    page.cmdPicture(0).SetValue(true);
    // There is one picture per sample on this page, so the name is the sample code without a
    // number after it.
    const QString stored = gImagePath + "/SOIL_CLASSIFICATION/P0142BH001SS02.jpg";
    EXPECT_FALSE(QFile::exists(stored));  // not before the save
    EXPECT_FALSE(page.Image1(0).Picture().IsEmpty());
    ASSERT_TRUE(page.SaveClassification());
    EXPECT_EQ(Content(stored), Content(picked));
    // From field 26 to the end: the name of the copy and the path it came from.
    EXPECT_EQ(Stored("P0142BH001SS02")[0].section('|', 26), "P0142BH001SS02.jpg|" + picked);
    // The delete changes the page only; the save nulls the stored row's picture whatever name it holds,
    // and removes the file.
    Exec("update GEO_CLASSIFICATION set GRAPH_IMAGE = 'renamed.jpg' where SAMPLE_CODE = 'P0142BH001SS02'");
    // No new click is needed, as the chosen column survives the save.
    page.cmdPic_Delete(0).SetValue(true);
    EXPECT_TRUE(page.Label_Img(0).Visible());
    EXPECT_TRUE(page.txtImageName(0).Text().isEmpty());
    EXPECT_EQ(Stored("P0142BH001SS02")[0].section('|', 26), "renamed.jpg|" + picked);
    EXPECT_EQ(Content(stored), Content(picked));
    ASSERT_TRUE(page.SaveClassification());
    EXPECT_EQ(Stored("P0142BH001SS02")[0].section('|', 26), "~|~");
    // The row said "renamed.jpg" by then, so the file removed is the one the page itself held.
    EXPECT_FALSE(QFile::exists(stored));
    EXPECT_TRUE((*ui)->Messages().empty());
}

TEST_F(ClassificationPage, ASaveThatFailsChangesNoRow)
{
    StoredRow("P0142BH001UD01", 1);
    frmClassification& page = Open<frmClassification>();
    Fill(page, 2);
    // Column 1 has a row and would be updated, while column 2 must be inserted and fails. The 99
    // may not remain in the table, which the comparison with `before` shows.
    SetCellText(page.fpSpread, 1, 3, "99");
    const QStringList before = Rows("select * from GEO_CLASSIFICATION");
    FailOn("GEO_CLASSIFICATION", "insert", "1");
    (*ui)->AnswerMsgBox(forms::vbOK);
    page.cmdNext.SetValue(true);
    ASSERT_EQ((*ui)->Transcript().size(), 1u);
    EXPECT_TRUE((*ui)->Transcript()[0].text.startsWith("입도시험 데이터를 저장할 수 없습니다.\r\n"));
    EXPECT_EQ(Rows("select * from GEO_CLASSIFICATION"), before);
    EXPECT_TRUE(page.Visible());
    EXPECT_TRUE(LogText().contains(" [Err]Classification-> SaveClassification "));
}

// A picture picked replaces the stored one only when the page is saved: let go (저장 안 함, or the page
// loaded anew), it leaves the folder as it was, the old picture kept and no new file.
TEST_F(ClassificationPage, APickedPictureReachesTheFolderOnlyWithTheSave)
{
    // The three ways a picked picture can end: refused at the question, dropped by a reload, or
    // saved.
    enum class End { DontSave, LoadedAnew, Save };
    const std::pair<const char*, End> cases[] = {
        {"저장 안 함", End::DontSave}, {"loaded anew", End::LoadedAnew}, {"저장", End::Save}};
    const QString folder = gImagePath + "/SOIL_CLASSIFICATION";
    const QString stored = folder + "/P0142BH001SS02.jpg";
    for (const auto& [what, end] : cases) {
        SCOPED_TRACE(what);
        // The passes share one project, so rows and folder are reset by hand. Otherwise the
        // picture stored by one pass would be the starting point of the next.
        Exec("delete from GEO_CLASSIFICATION");
        StoredRow("P0142BH001SS02", 1);
        Exec("update GEO_CLASSIFICATION set GRAPH_IMAGE = 'P0142BH001SS02.jpg', GRAPH_LOCAL = 'C:/old.jpg'");
        QDir(folder).removeRecursively();
        PutPicture("SOIL_CLASSIFICATION", "P0142BH001SS02.jpg", "old picture");
        frmClassification& page = Open<frmClassification>();
        const QString picked = PickedPicture("new.jpg", 70);
        page.fpSpread.Click(2, 0);
        (*ui)->Clear();
        (*ui)->AnswerOpen(picked);
        page.cmdPicture(0).SetValue(true);
        ASSERT_TRUE((*ui)->Messages().empty());
        // The box shows the picked path at once, though folder and table still hold the old
        // picture.
        EXPECT_EQ(page.txtImageName(0).Text(), picked);
        EXPECT_FALSE(page.Image1(0).Picture().IsEmpty());  // shown from the file picked
        EXPECT_EQ(Content(stored), "old picture");
        // Two of the endings go through the question about unsaved input and differ just in the
        // answer; the third reloads the page without asking.
        switch (end) {
        case End::DontSave:
        case End::Save:
            (*ui)->AnswerMsgBox(end == End::Save ? forms::vbYes : forms::vbNo);
            // The result is true for No as well, since it says that the question is settled and
            // the program may go on.
            ASSERT_TRUE(SettleUnsavedInput({&page}));
            EXPECT_EQ((*ui)->Messages().size(), 1u);  // the question, answered
            Open<frmClassification>();
            break;
        case End::LoadedAnew:
            Open<frmClassification>();
            break;
        }
        // Listing the folder also catches a temporary or second file that a check of the one
        // expected name would miss.
        EXPECT_EQ(QDir(folder).entryList(QDir::Files), QStringList{"P0142BH001SS02.jpg"});
        EXPECT_EQ(Content(stored), end == End::Save ? Content(picked) : QByteArray("old picture"));
        EXPECT_EQ(Stored("P0142BH001SS02")[0].section('|', 26),
                  end == End::Save ? "P0142BH001SS02.jpg|" + picked : QString("P0142BH001SS02.jpg|C:/old.jpg"));
        // A later save of the page writes no picture let go.
        ASSERT_TRUE(page.SaveClassification());
        EXPECT_EQ(Content(stored), end == End::Save ? Content(picked) : QByteArray("old picture"));
    }
}
