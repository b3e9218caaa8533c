/*
 * Drives the unconfined compression page through its grid, buttons and saves, then reads
 * GEO_UNCONFINED_USUAL back to see what was stored. The fixture selects the page's test before a
 * page is opened; rows a page should load are inserted before Open. StoredRow and Stored share one
 * column list, so a grid row, an inserted value and a field of the read-back text line up by
 * position. In that text fields are parted by "|" and a null shows as "~", which keeps null apart
 * from empty text.
 */
#include "tests/app/labtests/soil/SoilFixture.h"

#include "app/entry/frmMeterial.h"
#include "app/labtests/soil/frmUnConfinedComp.h"

namespace {

// The order is that of grid rows 1 to 16, so grid row r is field r - 1 of Stored. StoredRow binds
// exactly sixteen numbers to this list; a column added or moved here shifts the field numbers the
// tests pass to section().
const char* const kQuantities =
    "UNCONF_RINGFACTOR, UNCONF_LOAD_SCALE, UNCONF_UNDISTURB_HEIGHT, UNCONF_UNDISTURB_DIA, UNCONF_UNDISTURB_W, "
    "UNCONF_UNDISTURB_RT, UNCONF_UNDISTURB_E, UNCONF_UNDISTURB_S, UNCONF_UNDISTURB_COMPSTRENGTH, "
    "UNCONF_REMOULD_HEIGHT, UNCONF_REMOULD_DIA, UNCONF_REMOULD_W, UNCONF_REMOULD_RT, UNCONF_REMOULD_E, "
    "UNCONF_REMOULD_S, UNCONF_REMOULD_COMPSTRENGTH";

class UnconfinedPage : public SoilProject {
protected:
    void SetUp() override
    {
        SoilProject::SetUp();
        Select({"SAND_UNCONFINEDCOMP"});
    }

    // Fields 0 to 15 are the quantities, 16 the shape, 17 the shape's storage type, 18 GRAPH_IMAGE
    // and 19 GRAPH_LOCAL. Thus section('|', 18) gives both picture columns. Callers that take [0]
    // need the row to exist.
    static QStringList Stored(const QString& code)
    {
        return Rows(QString("select %1, UNCONF_SAMPLE_SHAPE, typeof(UNCONF_SAMPLE_SHAPE), GRAPH_IMAGE, GRAPH_LOCAL "
                            "from GEO_UNCONFINED_USUAL where SAMPLE_CODE = ?")
                        .arg(kQuantities),
                    {code});
    }
    // Quantities count up from first: with 1, grid row 2 holds 2 and row 16 holds 16, so a value
    // in the wrong place is noticed. The picture columns are not named in the insert; a test that
    // needs them sets them itself.
    static void StoredRow(const QString& code, double first, const QString& shape)
    {
        std::vector<db::Value> params{code};
        for (int i = 0; i < 16; ++i)
            params.emplace_back(first + i);
        params.emplace_back(shape);
        // Seventeen marks follow the one for the code: sixteen quantities and the shape. They must
        // match the order in which params was filled.
        Exec(QString("insert into GEO_UNCONFINED_USUAL (SAMPLE_CODE, %1, UNCONF_SAMPLE_SHAPE) values (?%2)")
                 .arg(kQuantities, QString(", ?").repeated(17)),
             params);
    }
};

}  // namespace

TEST_F(UnconfinedPage, TheGridHasNoDepthRowAndJoinedGroups)
{
    frmUnConfinedComp& page = Open<frmUnConfinedComp>();
    EXPECT_EQ(page.Caption(), "일축압축시험");
    EXPECT_EQ(page.Tag(), "4");
    EXPECT_EQ(page.Label9.Caption(), "시추공 명    :");
    EXPECT_EQ(page.Label_Img(0).Caption(), "일축압축시험결과 그래프를 입력하세요.");
    EXPECT_EQ(Headers(page), QStringList({"BH001UD01", "BH001SS02"}));
    grid::SpreadGrid& grid = page.fpSpread;
    EXPECT_EQ(grid.MaxRows(), 17);
    EXPECT_EQ(GetCellText(grid, 1, 1), "");  // the ring factor, not the depth
    // The grid has several header columns: the second holds the group names, the third the row
    // labels.
    const long group = grid::SpreadHeader + 1, label = grid::SpreadHeader + 2;
    EXPECT_EQ(GetCellText(grid, group, 3), "UNDISTURB");
    EXPECT_EQ(GetCellText(grid, group, 10), "REMOULD");
    // Each group joins seven rows: 3 to 9 for the undisturbed sample, 10 to 16 for the remoulded
    // one.
    EXPECT_EQ(grid.rowSpan(grid.PhysicalRow(3), grid.PhysicalCol(group)), 7);
    EXPECT_EQ(grid.rowSpan(grid.PhysicalRow(10), grid.PhysicalCol(group)), 7);
    // the widths of the page, wider where a label needs it
    EXPECT_GE(grid.ColWidth(label), 15);
    EXPECT_GE(grid.ColWidth(group), 10);
    QStringList labels;
    // Starts at 0 to take in the header row, so eighteen labels are compared for seventeen rows.
    for (long r = 0; r <= 17; ++r)
        labels << GetCellText(grid, label, r);
    // The comparison is exact: the first void ratio label ends in a space, the second does not.
    EXPECT_EQ(labels, QStringList({"시료번호", "Ring Factor", "Load Scale", "길이(H, ㎝)", "직경(D, ㎝)", "함수율(Wn, %)",
                                   "단위중량(γ, kg/㎤)", "공극비(e) ", "포화도(S, %)", "압축강도(kgf/㎠)", "길이(H, ㎝)",
                                   "직경(D, ㎝)", "함수율(Wn, %)", "단위중량(γ, kg/㎤)", "공극비(e)", "포화도(S, %)",
                                   "압축강도(kgf/㎠)", "시료형태"}));
    // Row 17 belongs to neither group, so its label stands in the group column as well.
    EXPECT_EQ(GetCellText(grid, group, 17), "시료형태");
    EXPECT_EQ(grid.ActiveCol(), 1);
    EXPECT_EQ(grid.ActiveRow(), 1);
}

TEST_F(UnconfinedPage, TheShapeIsStoredExactlyAndEmptyQuantitiesAsNull)
{
    frmUnConfinedComp& page = Open<frmUnConfinedComp>();
    SetCellText(page.fpSpread, 1, 1, "1.25");
    SetCellText(page.fpSpread, 1, 4, "  ");  // blank-only counts as empty
    // The apostrophe and the inner space must reach the table unchanged.
    SetCellText(page.fpSpread, 1, 17, "O'Brien's core");
    SetCellText(page.fpSpread, 2, 16, "3");
    ASSERT_TRUE(page.CheckUnConfined());
    ASSERT_TRUE(page.SaveUnConfined());
    // One number, fifteen nulls, the shape, its type, then two picture fields that are empty text
    // rather than null.
    EXPECT_EQ(Stored("P0142BH001UD01"),
              QStringList{"1.25" + QString("|~").repeated(15) + "|O'Brien's core|text||"});
    // Only row 16 was typed, so field 15 is the one number. The untouched shape is stored as empty
    // text, unlike an untouched quantity, which becomes null.
    EXPECT_EQ(Stored("P0142BH001SS02"), QStringList{QString("~|").repeated(15) + "3||text||"});
    EXPECT_EQ(Rows("select typeof(UNCONF_RINGFACTOR), typeof(UNCONF_UNDISTURB_DIA) from GEO_UNCONFINED_USUAL "
                   "where SAMPLE_CODE = 'P0142BH001UD01'"),
              QStringList{"real|null"});
}

TEST_F(UnconfinedPage, ALetterInAQuantityIsRefused)
{
    // Row 1 is the first quantity and row 16 the last, so both ends of the checked range are
    // covered.
    for (long row : {4L, 16L, 1L}) {
        SCOPED_TRACE(row);
        // Each round starts from a fresh project, so rows, messages and journal entries of the
        // round before cannot satisfy or spoil its checks.
        TearDown();
        SetUp();
        // Gives Next a page to go to, so that staying here is due to the refused letter.
        Select({"ROCK_UNIXIAL"});
        frmUnConfinedComp& page = Open<frmUnConfinedComp>();
        SetCellText(page.fpSpread, 2, row, "abc");
        // Letters are allowed in the shape row: the refusal must point to column 2, not to this
        // cell in column 1.
        SetCellText(page.fpSpread, 1, 17, "free text");
        (*ui)->AnswerMsgBox(forms::vbOK);
        page.cmdNext.SetValue(true);
        ExpectMessage("숫자를 입력하세요");
        EXPECT_EQ(page.fpSpread.ActiveCol(), 2);
        EXPECT_EQ(page.fpSpread.ActiveRow(), row);
        EXPECT_TRUE(page.Visible());
        // Nothing at all is saved, not even column 1, which has no bad quantity; the empty journal
        // shows that no other page was called.
        EXPECT_TRUE(Rows("select * from GEO_UNCONFINED_USUAL").isEmpty());
        EXPECT_TRUE(FakeLabPage::Journal().isEmpty());
    }
}

TEST_F(UnconfinedPage, EachStoredFieldLoadsByItselfAndASaveKeepsIt)
{
    StoredRow("P0142BH001UD01", 1, " core ");
    // A null in the first column must blank only its own cell and not stop the fields after it
    // from loading.
    Exec("update GEO_UNCONFINED_USUAL set UNCONF_RINGFACTOR = null");
    frmUnConfinedComp& page = Open<frmUnConfinedComp>();
    EXPECT_EQ(GetCellText(page.fpSpread, 1, 1), "");
    EXPECT_EQ(GetCellText(page.fpSpread, 1, 2), "2");
    EXPECT_EQ(GetCellText(page.fpSpread, 1, 16), "16");
    EXPECT_EQ(GetCellText(page.fpSpread, 1, 17), " core ");
    ASSERT_TRUE(page.SaveUnConfined());
    EXPECT_EQ(Stored("P0142BH001UD01")[0].section('|', 0, 2), "~|2|3");
    // Field 15 is the last quantity, field 16 the shape, whose outer spaces survive both load and
    // save.
    EXPECT_EQ(Stored("P0142BH001UD01")[0].section('|', 15, 16), "16| core ");
}

TEST_F(UnconfinedPage, AStoredRowWithoutPictureGetsAnEmptyImageNameOnSave)
{
    StoredRow("P0142BH001UD01", 1, "");
    // A path without an image name: the save must fill in the name yet leave this path alone.
    Exec("update GEO_UNCONFINED_USUAL set GRAPH_LOCAL = 'C:/kept.jpg'");
    frmUnConfinedComp& page = Open<frmUnConfinedComp>();
    // A new sample whose picture was deleted before its first save gets no picture columns.
    page.fpSpread.Click(2, 1);
    page.cmdPic_Delete(0).SetValue(true);
    SetCellText(page.fpSpread, 2, 1, "5");  // (a sample with nothing typed has no row)
    ASSERT_TRUE(page.SaveUnConfined());
    EXPECT_EQ(Stored("P0142BH001UD01")[0].section('|', 18), "|C:/kept.jpg");
    // Confirms that the image name is now empty text, not null.
    EXPECT_EQ(Rows("select typeof(GRAPH_IMAGE) from GEO_UNCONFINED_USUAL where SAMPLE_CODE = 'P0142BH001UD01'"),
              QStringList{"text"});
    ASSERT_EQ(Stored("P0142BH001SS02").size(), 1);
    EXPECT_EQ(Stored("P0142BH001SS02")[0].section('|', 18), "~|~");
}

TEST_F(UnconfinedPage, NextAndPreviousFocusTheirPages)
{
    // True moves with Next, false with Previous; the last name is the page that must show. With
    // triaxial and rock uniaxial both selected, Next stops at triaxial, the nearer one. Point load
    // does not lie before this page, so Previous then falls back to frmMeterial.
    const std::vector<Move> cases = {
        {{"ROCK_UNIXIAL"}, true, {"frmRockUniaxial.InitArray", "frmRockUniaxial.Setting", "frmRockUniaxial.FocusFirstCell"},
         "frmRockUniaxial"},
        {{"SAND_TRIAXIAL", "ROCK_UNIXIAL"}, true,
         {}, "frmTriaxialSand"},
        {{"SAND_CONSOLIDATION"}, false,
         {}, "frmConsolidation"},
        {{"ROCK_LOADPOINT"}, false, {}, "frmMeterial"},
    };
    for (const Move& c : cases) {
        SCOPED_TRACE(c.shown);
        TearDown();
        SetUp();
        Select(c.flags);
        frmUnConfinedComp& page = Open<frmUnConfinedComp>();
        // Typed but not saved here: finding 2.5 in field 2 after the move shows that moving in
        // either direction saves the page.
        SetCellText(page.fpSpread, 1, 3, "2.5");
        ExpectMove(page, c);
        EXPECT_EQ(Stored("P0142BH001UD01")[0].section('|', 2, 2), "2.5");
    }
}

TEST_F(UnconfinedPage, ArrivingGivesTheWindowTheFocusAndTheFirstCell)
{
    frmUnConfinedComp& page = Open<frmUnConfinedComp>();
    // Starts away from the first cell, so the return to column 1, row 1 is a real change.
    SetActiveCell(page.fpSpread, 2, 9);
    page.FocusFirstCell();
    EXPECT_EQ(page.fpSpread.ActiveCol(), 1);
    EXPECT_EQ(page.fpSpread.ActiveRow(), 1);
    EXPECT_TRUE(FocusDataPage("frmUnConfinedComp"));
}

TEST_F(UnconfinedPage, PicturesArePickedShownAndDeleted)
{
    StoredRow("P0142BH001SS02", 1, "");
    frmUnConfinedComp& page = Open<frmUnConfinedComp>();
    // A row-header click chooses no column: the delete says so without icon or title of its own.
    page.fpSpread.Click(0, 3);
    (*ui)->AnswerMsgBox(forms::vbOK);
    page.cmdPic_Delete(0).SetValue(true);
    // Stops the test unless there is exactly one message, since the next lines index the
    // transcript.
    ASSERT_EQ((*ui)->Transcript().size(), 1u);
    EXPECT_EQ((*ui)->Transcript()[0].text, "샘플 컬럼을 선택하세요!");
    EXPECT_EQ((*ui)->Transcript()[0].style, forms::vbOKOnly);
    (*ui)->Clear();

    const QString picked = PickedPicture("ucs.jpg", 90);
    page.fpSpread.Click(2, 4);
    (*ui)->AnswerOpen(picked);
    page.cmdPicture(0).SetValue(true);
    // The stored file is named after the sample code, whatever the picked file was called.
    const QString stored = gImagePath + "/SOIL_UNCONFINED/P0142BH001SS02.jpg";
    EXPECT_FALSE(QFile::exists(stored));  // not before the save
    EXPECT_EQ(page.txtImageName(0).Text(), picked);
    ASSERT_TRUE(page.SaveUnConfined());
    // Compares the bytes: the save copies the picked file under the new name, while the table
    // keeps the picked path beside that name.
    EXPECT_EQ(Content(stored), Content(picked));
    EXPECT_EQ(Stored("P0142BH001SS02")[0].section('|', 18), "P0142BH001SS02.jpg|" + picked);
    // Loaded again, column 2's picture shows when its column is clicked.
    Open<frmUnConfinedComp>();
    // A newly opened page has no column clicked yet, so no picture shows although one is stored.
    EXPECT_TRUE(page.Image1(0).Picture().IsEmpty());
    page.fpSpread.Click(2, 1);
    EXPECT_FALSE(page.Image1(0).Picture().IsEmpty());
    EXPECT_EQ(page.txtImageName(0).Text(), picked);
    page.cmdPic_Delete(0).SetValue(true);
    EXPECT_EQ(Stored("P0142BH001SS02")[0].section('|', 18), "P0142BH001SS02.jpg|" + picked);  // until the save
    EXPECT_TRUE(QFile::exists(stored));
    // The save nulls both columns as the delete left them, then the page's rule for a stored sample
    // without a picture gives it an empty image name.
    ASSERT_TRUE(page.SaveUnConfined());
    ASSERT_EQ(Stored("P0142BH001SS02").size(), 1);
    EXPECT_EQ(Stored("P0142BH001SS02")[0].section('|', 18), "|~");
    // The file goes only with the save, as the row's picture columns do; the row itself stays.
    EXPECT_FALSE(QFile::exists(stored));
    EXPECT_TRUE((*ui)->Messages().empty());
}
