// The triaxial page's one edit state and its save: counts, ticks, 삽입 and 삭제 change the page only; the
// save writes what the page shows, asks before stored rows the page no longer shows go, and handles the
// picture files after the rows are committed.
#include "tests/app/labtests/soil/TriaxialFixture.h"

#include "tests/support/RealMessageBoxes.h"

#include <QCryptographicHash>
#include <QDir>
#include <QTest>

namespace {

class TriaxialSave : public TriaxialPage {
protected:
    frmTriaxialSand& ShownPage()
    {
        frmTriaxialSand& page = Open<frmTriaxialSand>();
        page.Outer().show();
        QApplication::setActiveWindow(&page.Outer());
        EXPECT_TRUE(QTest::qWaitForWindowActive(&page.Outer()));
        return page;
    }
    static QString Folder() { return gImagePath + "/SOIL_TRIAXIAL"; }
    // The picture folder as names and checksums.
    static QStringList FolderSums()
    {
        QStringList sums;
        for (const QFileInfo& file : QDir(Folder()).entryInfoList(QDir::Files, QDir::Name)) {
            QFile f(file.filePath());
            f.open(QIODevice::ReadOnly);
            sums << file.fileName() + " " + QCryptographicHash::hash(f.readAll(), QCryptographicHash::Md5).toHex();
        }
        return sums;
    }
    // The UU pictures of UD01 in the folder.
    void UUPictures()
    {
        QDir().mkpath(Folder());
        QFile::remove(Folder() + "/P0142BH001UD01UU_I1.jpg");
        QFile::remove(Folder() + "/P0142BH001UD01UU_I2.jpg");
        ASSERT_TRUE(QFile::copy(PickedPicture("u1.jpg", 3), Folder() + "/P0142BH001UD01UU_I1.jpg"));
        ASSERT_TRUE(QFile::copy(PickedPicture("u2.jpg", 4), Folder() + "/P0142BH001UD01UU_I2.jpg"));
    }
    static QStringList Everything()
    {
        QStringList rows;
        for (const char* table : {"GEO_TRIAXIAL_USUAL", "GEO_TRIAXIAL_CU", "GEO_TRIAXIAL_UU"})
            rows << Rows(QString("select '%1', * from %1 order by rowid").arg(table));
        return rows;
    }
    // UD01 with a UU summary and UU specimens 1 to 3 whose first values are 21, 22, 23.
    static void StoredUU3()
    {
        StoredType("P0142BH001UD01", "UU", 25);
        for (int order = 1; order <= 3; ++order)
            StoredSpecimen("P0142BH001UD01", "UU", order, 20 + order);
    }
    static void ClickTick(frmTriaxialSand& page, int Index)
    {
        QTest::mouseClick(&page.CheckType(Index), Qt::LeftButton);
        QApplication::processEvents();
    }
    static void ClickTab(frmTriaxialSand& page, int tab)
    {
        QTabBar* bar = page.SSTab.findChild<QTabBar*>();
        ASSERT_TRUE(bar);
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(tab).center());
        QApplication::processEvents();
    }
    static constexpr const char* kQuestion = "시험결과와 그 그림을 삭제하시겠습니까?";
};

}  // namespace

// CU and UU stored, UU unticked and the page saved (by the save and by 다음): the save asks, naming UU;
// 예 deletes its summary row, its specimens and its picture files; 아니요 keeps everything and stops the
// save and the move.
TEST_F(TriaxialSave, AnUntickedStoredTypeGoesOnlyAfterTheQuestion)
{
    struct Case {
        const char* name;
        RealMessageBoxes::Answer answer;
        bool next;
    };
    for (const Case& c : {Case{"예, 저장", RealMessageBoxes::Answer::ClickYes, false},
                          Case{"아니요, 저장", RealMessageBoxes::Answer::ClickNo, false},
                          Case{"예, 다음", RealMessageBoxes::Answer::ClickYes, true},
                          Case{"아니요, 다음", RealMessageBoxes::Answer::ClickNo, true}}) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        Select({"SAND_TRIAXIAL", "ROCK_UNIXIAL"});
        StoredUD01();
        UUPictures();
        const QStringList before = Everything();
        const QStringList files = FolderSums();
        frmTriaxialSand& page = ShownPage();
        ClickTick(page, 1);
        ASSERT_EQ(page.CheckType(1).Value(), 0);
        RealMessageBoxes boxes(c.answer);
        const bool yes = c.answer == RealMessageBoxes::Answer::ClickYes;
        if (c.next)
            QTest::mouseClick(&page.cmdNext, Qt::LeftButton);
        else
            EXPECT_EQ(page.SaveTriaxialSand(), yes);
        ASSERT_EQ(boxes.Texts().size(), 1);
        EXPECT_EQ(boxes.Texts()[0], QString("BH001UD01UU ") + kQuestion);
        if (yes) {
            EXPECT_EQ(Types(), QStringList{"P0142BH001UD01CU|CU|UD|strain|12|30|0.5"});
            EXPECT_EQ(Specimens("UU"), QStringList());
            EXPECT_EQ(Specimens("CU").size(), 2);
            EXPECT_EQ(FolderSums(), QStringList());
        } else {
            EXPECT_EQ(Everything(), before);
            EXPECT_EQ(FolderSums(), files);
            EXPECT_TRUE(page.Visible());
            EXPECT_EQ(page.CheckType(1).Value(), 0);
        }
        EXPECT_EQ(page.Visible(), !(yes && c.next));
        EXPECT_EQ(SpecimenFaults(), QStringList());
    }
}

// UU the only type, unticked and saved: after 예 nothing of it is stored, and the page loaded again
// agrees (UU unticked, no summary column).
TEST_F(TriaxialSave, TheOnlyTypeUntickedIsDeletedAndThePageAgrees)
{
    StoredType("P0142BH001UD01", "UU", 25);
    StoredSpecimen("P0142BH001UD01", "UU", 1, 21);
    frmTriaxialSand& page = ShownPage();
    ASSERT_EQ(page.CheckType(1).Value(), 1);
    ClickTick(page, 1);
    RealMessageBoxes boxes(RealMessageBoxes::Answer::ClickYes);
    ASSERT_TRUE(page.SaveTriaxialSand());
    EXPECT_EQ(boxes.Texts(), QStringList{QString("BH001UD01UU ") + kQuestion});
    EXPECT_EQ(Rows("select count(*) from GEO_TRIAXIAL_USUAL"), QStringList{"0"});
    EXPECT_EQ(Specimens("UU"), QStringList());
    page.SettingTriaxialSand();
    EXPECT_EQ(page.CheckType(1).Value(), 0);
    EXPECT_EQ(page.fpSpread(0).MaxCols(), 0);
}

// UU 3 -> 2 and saved: the question names specimen 3; 예 deletes it and the page opens with 2; 아니요 keeps
// it and the save stops. With a 삽입 after the lowered count, the save writes the three specimens shown.
TEST_F(TriaxialSave, ASpecimenCutByTheCountGoesOnlyAfterTheQuestion)
{
    struct Case {
        const char* name;
        RealMessageBoxes::Answer answer;
        bool insert;
        QStringList stored;  // TRIUU_TESTCODE|TRIUU_W0 after the save
    };
    const QStringList all{"P0142BH001UD01UU01|21", "P0142BH001UD01UU02|22", "P0142BH001UD01UU03|23"};
    for (const Case& c :
         {Case{"예", RealMessageBoxes::Answer::ClickYes, false, {"P0142BH001UD01UU01|21", "P0142BH001UD01UU02|22"}},
          Case{"아니요", RealMessageBoxes::Answer::ClickNo, false, all},
          Case{"삽입, 예", RealMessageBoxes::Answer::ClickYes, true,
               {"P0142BH001UD01UU01|21", "P0142BH001UD01UU02|7", "P0142BH001UD01UU03|22"}}}) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        StoredUU3();
        frmTriaxialSand& page = ShownPage();
        ClickTab(page, 2);
        ASSERT_EQ(page.SSTab.Tab(), 2);
        TypeSpecimenCount(page, 2, "2");
        ASSERT_EQ(page.fpSpread(2).MaxCols(), 2);
        if (c.insert) {
            ClickCell(page.fpSpread(2), 1, 1);
            QTest::mouseClick(&page.cmInsert(2), Qt::LeftButton);
            ASSERT_EQ(page.fpSpread(2).MaxCols(), 3);
            ClickCell(page.fpSpread(2), 2, 1);
            TypeKeys(page.fpSpread(2), "7");
            PressKey(page.fpSpread(2), Qt::Key_Return);
            ASSERT_EQ(GetCellText(page.fpSpread(2), 2, 1), "7");
        }
        RealMessageBoxes boxes(c.answer);
        const bool yes = c.answer == RealMessageBoxes::Answer::ClickYes;
        EXPECT_EQ(page.SaveTriaxialSand(), yes);
        EXPECT_EQ(boxes.Texts(), QStringList{QString("BH001UD01UU03 ") + kQuestion});
        EXPECT_EQ(Rows("select TRIUU_TESTCODE, TRIUU_W0 from GEO_TRIAXIAL_UU order by TRIUU_TESTORDER"), c.stored);
        if (yes) {
            EXPECT_EQ(page.fpSpread(2).MaxCols(), c.stored.size());
            page.SettingTriaxialSand();
            EXPECT_EQ(page.txtTestNum(2).Text(), QString::number(c.stored.size()));
        }
        EXPECT_EQ(SpecimenFaults(), QStringList());
    }
}

// A CU count of 4 given on a sample and the page opened anew (as for a new project whose borehole and
// sample have the same codes): it starts from the sample's stored count; of four columns with values typed
// into two, all four are stored, the other two blank, and the page shows the count it stored.
TEST_F(TriaxialSave, ACountIsNeverAnotherSamplesAndEverySpecimenOfTheCountIsStored)
{
    StoredType("P0142BH001UD01", "CU", 30);
    frmTriaxialSand& page = ShownPage();
    ClickTab(page, 1);
    ClickAndTypeCount(page.txtTestNum(1), "4");
    ClickCell(page.fpSpread(1), 1, 1);  // the count is applied when the box is left
    ASSERT_EQ(page.fpSpread(1).MaxCols(), 4);
    ASSERT_EQ(page.TestNum(1), 4);

    page.InitArray();
    page.SettingTriaxialSand();
    ASSERT_EQ(page.SampleCode(), "P0142BH001UD01");
    EXPECT_EQ(page.txtTestNum(1).Text(), "0");
    EXPECT_EQ(page.fpSpread(1).MaxCols(), 0);

    ClickTab(page, 1);
    ASSERT_EQ(page.SSTab.Tab(), 1);
    ClickAndTypeCount(page.txtTestNum(1), "4");
    for (long c : {1, 2}) {
        ClickCell(page.fpSpread(1), c, 1);
        TypeKeys(page.fpSpread(1), QString::number(c * 5));
        PressKey(page.fpSpread(1), Qt::Key_Return);
    }
    ASSERT_EQ(page.fpSpread(1).MaxCols(), 4);
    ASSERT_TRUE(page.SaveTriaxialSand());
    EXPECT_EQ(Rows("select TRICU_TESTCODE, TRICU_W0 from GEO_TRIAXIAL_CU order by TRICU_TESTORDER"),
              QStringList({"P0142BH001UD01CU01|5", "P0142BH001UD01CU02|10", "P0142BH001UD01CU03|~", "P0142BH001UD01CU04|~"}));
    EXPECT_EQ(page.fpSpread(1).MaxCols(), 4);
    EXPECT_EQ(page.txtTestNum(1).Text(), "4");
    EXPECT_EQ(SpecimenFaults(), QStringList());
}

// 삭제 changes the page only: the rows stay as stored until the save, which deletes the specimen and
// numbers the others; 저장 안 함 leaves the rows and the picture files as they were.
TEST_F(TriaxialSave, ADeleteWaitsForTheSave)
{
    for (const bool save : {true, false}) {
        SCOPED_TRACE(save ? "저장" : "저장 안 함");
        TearDown();
        SetUp();
        StoredUU3();
        Exec("update GEO_TRIAXIAL_UU set GRAPH_IMAGE1 = 'P0142BH001UD01UU_I1.jpg' where TRIUU_TESTORDER = 2");
        UUPictures();
        const QStringList before = Everything();
        const QStringList files = FolderSums();
        frmTriaxialSand& page = ShownPage();
        ClickTab(page, 2);
        ClickCell(page.fpSpread(2), 2, 1);
        QTest::mouseClick(&page.cmDelete(2), Qt::LeftButton);
        EXPECT_EQ(page.fpSpread(2).MaxCols(), 2);
        EXPECT_EQ(Everything(), before);
        EXPECT_EQ(FolderSums(), files);
        if (save) {
            RealMessageBoxes boxes;
            ASSERT_TRUE(page.SaveTriaxialSand());
            EXPECT_TRUE(boxes.Texts().isEmpty());
            EXPECT_EQ(Rows("select TRIUU_TESTCODE, TRIUU_W0 from GEO_TRIAXIAL_UU order by TRIUU_TESTORDER"),
                      QStringList({"P0142BH001UD01UU01|21", "P0142BH001UD01UU02|23"}));
            // The first picture went with the only specimen that named it; nothing named the second.
            EXPECT_EQ(FolderSums(), files.mid(1));
        } else {
            (*ui)->AnswerMsgBox(forms::vbNo);
            ASSERT_TRUE(SettleUnsavedInput({&page}));
            EXPECT_EQ(Everything(), before);
            EXPECT_EQ(FolderSums(), files);
        }
        EXPECT_EQ(SpecimenFaults(), QStringList());
    }
}

// A sample picked in the list with input on the page and the ticks changed (the specimen tab of an
// unticked type refused twice): the switch saves, asking first about the type unticked; 아니요 keeps the
// sample, its input and its rows, 예 saves and shows the sample picked.
TEST_F(TriaxialSave, ASampleSwitchWithChangedTicksAsksAndNeverDropsInput)
{
    StoredType("P0142BH001UD01", "UU", 25);
    StoredSpecimen("P0142BH001UD01", "UU", 1, 21);
    frmTriaxialSand& page = ShownPage();
    ASSERT_EQ(page.cmbSampleNum.Text(), "BH001UD01");
    const QStringList before = Everything();
    RealMessageBoxes boxes(RealMessageBoxes::Answer::Enter);
    ClickTick(page, 0);
    ClickCell(page.fpSpread(0), 1, 2);
    TypeKeys(page.fpSpread(0), "구멍번호");
    PressKey(page.fpSpread(0), Qt::Key_Return);
    ASSERT_EQ(GetCellText(page.fpSpread(0), 1, 2), "구멍번호");
    ClickTick(page, 1);
    ClickTab(page, 2);
    ClickTab(page, 2);
    EXPECT_EQ(boxes.Texts(), QStringList({"기본정보의 시험코드를 선택하세요!", "기본정보의 시험코드를 선택하세요!"}));
    boxes.Clear();

    boxes.SetAnswer(RealMessageBoxes::Answer::ClickNo);
    page.cmbSampleNum.setFocus();
    PressKey(page.cmbSampleNum, Qt::Key_Down);
    EXPECT_EQ(boxes.Texts(), QStringList{QString("BH001UD01UU ") + kQuestion});
    EXPECT_EQ(page.cmbSampleNum.Text(), "BH001UD01");
    EXPECT_EQ(GetCellText(page.fpSpread(0), 1, 2), "구멍번호");
    EXPECT_EQ(page.CheckType(0).Value(), 1);
    EXPECT_EQ(Everything(), before);

    boxes.Clear();
    boxes.SetAnswer(RealMessageBoxes::Answer::ClickYes);
    PressKey(page.cmbSampleNum, Qt::Key_Down);
    EXPECT_EQ(boxes.Texts(), QStringList{QString("BH001UD01UU ") + kQuestion});
    EXPECT_EQ(page.cmbSampleNum.Text(), "BH001SS02");
    EXPECT_EQ(Types(), QStringList{"P0142BH001UD01CU|CU|구멍번호||~|~|~"});
    EXPECT_EQ(Specimens("UU"), QStringList());
}

// A specimen picked by a click on its header or on a cell: the page shows it as the active cell, and 삽입
// puts the blank specimen after it and 삭제 takes it away, each on that one column.
TEST_F(TriaxialSave, InsertAndDeleteActOnTheSpecimenPicked)
{
    struct Case {
        const char* name;
        long row;  // clicked in column 2
        bool insert;
        QStringList values;
    };
    for (const Case& c : {Case{"header, 삽입", 0, true, {"21", "22", "", "23"}}, Case{"header, 삭제", 0, false, {"21", "23"}},
                          Case{"code header, 삭제", kTestCodeRow, false, {"21", "23"}},
                          Case{"cell, 삽입", 3, true, {"21", "22", "", "23"}}, Case{"cell, 삭제", 3, false, {"21", "23"}}}) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        StoredUU3();
        frmTriaxialSand& page = ShownPage();
        ClickTab(page, 2);
        ClickCell(page.fpSpread(2), 1, 1);  // an earlier pick elsewhere
        ClickCell(page.fpSpread(2), 2, c.row);
        EXPECT_EQ(page.fpSpread(2).ActiveCol(), 2);
        QTest::mouseClick(c.insert ? &page.cmInsert(2) : &page.cmDelete(2), Qt::LeftButton);
        QStringList values;
        for (long col = 1; col <= page.fpSpread(2).MaxCols(); ++col)
            values << GetCellText(page.fpSpread(2), col, 1);
        EXPECT_EQ(values, c.values);
    }
}

// A specimen picked on one tab, then the other specimen tab shown: the picture buttons act on what that tab
// shows, never on the column picked on the tab left (a pick there went under the hidden specimen and a
// 삭제 took its picture away). Before a column of the tab shown is picked they ask for one; after, the
// picture goes to that specimen alone.
TEST_F(TriaxialSave, ThePictureButtonsNeverActOnASpecimenOfTheTabLeft)
{
    StoredUD01();
    UUPictures();
    const QStringList files = FolderSums();
    const QString picked = PickedPicture("stress.jpg", 40);
    frmTriaxialSand& page = ShownPage();
    ClickTab(page, 1);
    ClickCell(page.fpSpread(1), 2, 1);  // CU specimen 2, no pictures
    ClickTab(page, 2);
    ASSERT_EQ(page.SSTab.Tab(), 2);
    const QStringList cu = page.CUGraphImage();
    const QStringList uu = page.UUGraphImage();

    RealMessageBoxes boxes(RealMessageBoxes::Answer::Enter);
    boxes.AnswerFileDialogs(picked);
    QTest::mouseClick(&page.cmdPicture(0), Qt::LeftButton);
    QTest::mouseClick(&page.cmbPic_Delete(1), Qt::LeftButton);
    EXPECT_EQ(boxes.Texts(), QStringList({"샘플 컬럼을 선택하세요!", "샘플 컬럼을 선택하세요!"}));
    EXPECT_EQ(page.CUGraphImage(), cu);
    EXPECT_EQ(page.UUGraphImage(), uu);

    // The UU specimen 2 picked: the picture goes under the type's one file, which UU specimen 1 names too,
    // so both store the pick's path beside it.
    boxes.Clear();
    ClickCell(page.fpSpread(2), 2, 1);
    QTest::mouseClick(&page.cmdPicture(0), Qt::LeftButton);
    ASSERT_TRUE(page.SaveTriaxialSand());
    EXPECT_EQ(Rows("select TRIUU_TESTORDER, GRAPH_IMAGE1, GRAPH_LOCAL1 from GEO_TRIAXIAL_UU order by TRIUU_TESTORDER"),
              QStringList({"1|P0142BH001UD01UU_I1.jpg|" + picked, "2|P0142BH001UD01UU_I1.jpg|" + picked}));
    EXPECT_EQ(Rows("select TRICU_TESTORDER, GRAPH_IMAGE1, GRAPH_IMAGE2 from GEO_TRIAXIAL_CU order by TRICU_TESTORDER"),
              QStringList({"1|P0142BH001UD01CU_I1.jpg|P0142BH001UD01CU_I2.jpg", "2|~|~"}));
    EXPECT_NE(FolderSums(), files);  // the UU picture 1 replaced by the pick
}

// A specimen clicked, the editor closed (Esc) and the next specimen reached with the arrow key: 삽입 puts
// the blank specimen after the one the user sees picked, and 삭제 takes that one away.
TEST_F(TriaxialSave, InsertAndDeleteFollowTheSpecimenReachedWithTheKeyboard)
{
    for (const bool insert : {true, false}) {
        SCOPED_TRACE(insert ? "삽입" : "삭제");
        TearDown();
        SetUp();
        StoredUU3();
        frmTriaxialSand& page = ShownPage();
        ClickTab(page, 2);
        grid::SpreadGrid& grid = page.fpSpread(2);
        ClickCell(grid, 1, 1);
        PressKey(grid, Qt::Key_Escape);
        PressKey(grid, Qt::Key_Right);
        ASSERT_EQ(grid.ActiveCol(), 2);
        QTest::mouseClick(insert ? &page.cmInsert(2) : &page.cmDelete(2), Qt::LeftButton);
        QStringList values;
        for (long col = 1; col <= grid.MaxCols(); ++col)
            values << GetCellText(grid, col, 1);
        EXPECT_EQ(values, insert ? QStringList({"21", "22", "", "23"}) : QStringList({"21", "23"}));
        EXPECT_EQ(Specimens("UU").size(), 3);
    }
}

// A type unticked and ticked again before a save, by the user's clicks: its summary column comes back as it
// was, stored values and input typed alike (it came back blank, and the save wrote the blanks over the
// stored row). After a save that took the type away, a tick starts a blank column.
TEST_F(TriaxialSave, ATypeUntickedAndTickedAgainShowsItsColumnAsItWas)
{
    StoredUD01();
    const QStringList before = Everything();
    frmTriaxialSand& page = ShownPage();
    ClickCell(page.fpSpread(0), 1, 2);
    TypeKeys(page.fpSpread(0), "UD2");
    PressKey(page.fpSpread(0), Qt::Key_Return);
    ASSERT_EQ(GetCellText(page.fpSpread(0), 1, 2), "UD2");
    for (int k : {0, 1, 1, 0})
        ClickTick(page, k);
    ASSERT_EQ(page.CheckType(0).Value(), 1);
    ASSERT_EQ(page.CheckType(1).Value(), 1);
    EXPECT_EQ(Headers(page.fpSpread(0), 2), QStringList({"UD2", "UD"}));
    EXPECT_EQ(Headers(page.fpSpread(0), 5), QStringList({"30", "25"}));
    EXPECT_EQ(Everything(), before);
    ASSERT_TRUE(page.SaveTriaxialSand());
    EXPECT_EQ(Types(), QStringList({"P0142BH001UD01CU|CU|UD2|strain|12|30|0.5", "P0142BH001UD01UU|UU|UD|strain|12|25|0.5"}));

    RealMessageBoxes boxes(RealMessageBoxes::Answer::ClickYes);
    ClickTick(page, 1);
    ASSERT_TRUE(page.SaveTriaxialSand());
    EXPECT_EQ(boxes.Texts(), QStringList{QString("BH001UD01UU ") + kQuestion});
    ClickTick(page, 1);
    EXPECT_EQ(Headers(page.fpSpread(0), 5), QStringList({"30", ""}));
}

// Specimens whose pictures another program stored under names of their own, not the test's shared names:
// 삭제 and 삽입 move each name with its specimen and leave the picture folder as it is (the files were
// renamed at once onto the test's shared name, the one moved last replacing the others), 저장 안 함
// leaves rows and files as they were, and the save keeps every specimen's own picture.
TEST_F(TriaxialSave, PicturesOfTheirOwnNamesStayWithTheirSpecimensThroughDeleteAndInsert)
{
    StoredType("P0142BH001UD01", "CU", 30);
    ASSERT_TRUE(QDir().mkpath(Folder()));
    for (int i = 1; i <= 3; ++i) {
        const QString letter(QChar('a' + i - 1));
        StoredSpecimen("P0142BH001UD01", "CU", i, 10 * i, letter + "1.jpg", letter + "2.jpg");
        for (const QString k : {"1", "2"})
            ASSERT_TRUE(QFile::copy(PickedPicture(letter + k + ".jpg", 10 * i + k.toInt()), Folder() + "/" + letter + k + ".jpg"));
    }
    const QStringList before = Everything();
    const QStringList files = FolderSums();
    for (const bool save : {false, true}) {
        SCOPED_TRACE(save ? "저장" : "저장 안 함");
        frmTriaxialSand& page = ShownPage();
        ClickTab(page, 1);
        ClickCell(page.fpSpread(1), 1, 1);
        QTest::mouseClick(&page.cmDelete(1), Qt::LeftButton);
        ClickCell(page.fpSpread(1), 1, 1);
        QTest::mouseClick(&page.cmInsert(1), Qt::LeftButton);
        ASSERT_EQ(page.fpSpread(1).MaxCols(), 3);
        EXPECT_EQ(page.CUGraphImage().mid(1), QStringList({"b1.jpg", "b2.jpg", "0", "0", "c1.jpg", "c2.jpg"}));
        EXPECT_EQ(FolderSums(), files);
        if (!save) {
            RealMessageBoxes boxes(RealMessageBoxes::Answer::ClickNo);
            ASSERT_TRUE(SettleUnsavedInput({&page}));
            EXPECT_EQ(Everything(), before);
            EXPECT_EQ(FolderSums(), files);
            continue;
        }
        ASSERT_TRUE(page.SaveTriaxialSand());
        // (the blank specimen 삽입 made is stored too, without a picture)
        EXPECT_EQ(Rows("select TRICU_TESTCODE, GRAPH_IMAGE1, GRAPH_IMAGE2 from GEO_TRIAXIAL_CU order by TRICU_TESTORDER"),
                  QStringList({"P0142BH001UD01CU01|b1.jpg|b2.jpg", "P0142BH001UD01CU02|~|~", "P0142BH001UD01CU03|c1.jpg|c2.jpg"}));
        EXPECT_EQ(FolderSums(), files.mid(2));  // a1.jpg and a2.jpg went with their specimen
    }
}

// A count given after a click into its box, with no specimen picked: the picture buttons still ask for a
// column (the count made the old last specimen the pick, and a picture went under it while the page showed
// the first one's); a specimen picked before the count stays the pick.
TEST_F(TriaxialSave, ACountPicksNoSpecimenForThePictureButtons)
{
    StoredUD01();
    const QString picked = PickedPicture("stress.jpg", 40);
    frmTriaxialSand& page = ShownPage();
    ClickTab(page, 2);
    RealMessageBoxes boxes(RealMessageBoxes::Answer::Enter);
    boxes.AnswerFileDialogs(picked);
    ClickAndTypeCount(page.txtTestNum(2), "3");
    ASSERT_EQ(page.fpSpread(2).MaxCols(), 3);
    const QStringList uu = page.UUGraphImage();
    QTest::mouseClick(&page.cmdPicture(1), Qt::LeftButton);
    EXPECT_EQ(boxes.Texts(), QStringList{"샘플 컬럼을 선택하세요!"});
    EXPECT_EQ(page.UUGraphImage(), uu);

    boxes.Clear();
    ClickCell(page.fpSpread(2), 1, 1);
    ClickAndTypeCount(page.txtTestNum(2), "4");
    ASSERT_EQ(page.fpSpread(2).MaxCols(), 4);
    QTest::mouseClick(&page.cmdPicture(1), Qt::LeftButton);
    EXPECT_TRUE(boxes.Texts().isEmpty());
    ASSERT_TRUE(page.SaveTriaxialSand());
    // UU specimen 2 names the type's one file too: it stores the pick's path beside it; the two specimens
    // the counts added are stored blank.
    EXPECT_EQ(Rows("select TRIUU_TESTORDER, GRAPH_LOCAL2 from GEO_TRIAXIAL_UU order by TRIUU_TESTORDER"),
              QStringList({"1|" + picked, "2|" + picked, "3|~", "4|~"}));
}

// A picture picked for a specimen that 삭제 then takes away, the only one naming the file: the save leaves
// no file behind for it (the pick was copied into the folder after the row and its file had gone), and
// 저장 안 함 leaves the stored picture as it was.
TEST_F(TriaxialSave, APicturePickedForASpecimenDeletedLeavesNoFile)
{
    for (const bool save : {false, true}) {
        SCOPED_TRACE(save ? "저장" : "저장 안 함");
        TearDown();
        SetUp();
        StoredType("P0142BH001UD01", "UU", 25);
        StoredSpecimen("P0142BH001UD01", "UU", 1, 21, "P0142BH001UD01UU_I1.jpg");
        StoredSpecimen("P0142BH001UD01", "UU", 2, 22);
        UUPictures();
        QFile::remove(Folder() + "/P0142BH001UD01UU_I2.jpg");
        const QStringList before = Everything();
        const QStringList files = FolderSums();
        const QString picked = PickedPicture("stress.jpg", 40);
        frmTriaxialSand& page = ShownPage();
        ClickTab(page, 2);
        ClickCell(page.fpSpread(2), 1, 1);
        RealMessageBoxes boxes(RealMessageBoxes::Answer::ClickNo);
        boxes.AnswerFileDialogs(picked);
        QTest::mouseClick(&page.cmdPicture(0), Qt::LeftButton);
        ASSERT_EQ(page.UUGraphLocal().value(1), picked);
        QTest::mouseClick(&page.cmDelete(2), Qt::LeftButton);
        ASSERT_EQ(page.fpSpread(2).MaxCols(), 1);
        if (save) {
            ASSERT_TRUE(page.SaveTriaxialSand());
            EXPECT_EQ(Rows("select TRIUU_TESTCODE, TRIUU_W0, GRAPH_IMAGE1 from GEO_TRIAXIAL_UU"),
                      QStringList{"P0142BH001UD01UU01|22|~"});
            EXPECT_EQ(FolderSums(), QStringList());
        } else {
            ASSERT_TRUE(SettleUnsavedInput({&page}));
            EXPECT_EQ(Everything(), before);
            EXPECT_EQ(FolderSums(), files);
        }
    }
}

// 삭제 of a specimen whose pictures the page shows: the picture area shows the specimen that took its
// place, the one the picture buttons act on (the deleted one's pictures stayed on show, and the picture
// 삭제 under them took the other specimen's picture away); after the last specimen, nothing.
TEST_F(TriaxialSave, ADeletedSpecimensPicturesLeaveThePictureArea)
{
    StoredType("P0142BH001UD01", "UU", 25);
    StoredSpecimen("P0142BH001UD01", "UU", 1, 21, "P0142BH001UD01UU_I1.jpg", "P0142BH001UD01UU_I2.jpg");
    StoredSpecimen("P0142BH001UD01", "UU", 2, 22);
    UUPictures();
    frmTriaxialSand& page = ShownPage();
    ClickTab(page, 2);
    ClickCell(page.fpSpread(2), 1, 1);
    ASSERT_FALSE(page.Label_Img(0).Visible());
    ASSERT_FALSE(page.Label_Img(1).Visible());
    QTest::mouseClick(&page.cmDelete(2), Qt::LeftButton);
    ASSERT_EQ(page.fpSpread(2).MaxCols(), 1);
    for (int slot : {0, 1}) {
        SCOPED_TRACE(slot);
        EXPECT_EQ(page.txtImageName(slot).Text(), "");
        EXPECT_TRUE(page.Label_Img(slot).Visible());
    }

    // Specimen 2 (now 1) given the first picture again, then deleted too: the area empties.
    RealMessageBoxes boxes(RealMessageBoxes::Answer::Enter);
    boxes.AnswerFileDialogs(PickedPicture("stress.jpg", 40));
    QTest::mouseClick(&page.cmdPicture(0), Qt::LeftButton);
    ASSERT_FALSE(page.Label_Img(0).Visible());
    QTest::mouseClick(&page.cmDelete(2), Qt::LeftButton);
    ASSERT_EQ(page.fpSpread(2).MaxCols(), 0);
    EXPECT_TRUE(page.Label_Img(0).Visible());
    EXPECT_TRUE(boxes.Texts().isEmpty());
}

// A picture picked for a specimen that a lower count then cuts off, and the save told 예: the specimen and
// its picture go, and no file is left behind (the pick was copied into the folder after its row had gone).
TEST_F(TriaxialSave, APicturePickedForASpecimenCutOffGoesWithIt)
{
    StoredType("P0142BH001UD01", "UU", 25);
    StoredSpecimen("P0142BH001UD01", "UU", 1, 21, "P0142BH001UD01UU_I1.jpg");
    UUPictures();
    QFile::remove(Folder() + "/P0142BH001UD01UU_I2.jpg");
    frmTriaxialSand& page = ShownPage();
    ClickTab(page, 2);
    ClickCell(page.fpSpread(2), 1, 1);
    RealMessageBoxes boxes(RealMessageBoxes::Answer::ClickYes);
    boxes.AnswerFileDialogs(PickedPicture("stress.jpg", 40));
    QTest::mouseClick(&page.cmdPicture(0), Qt::LeftButton);
    TypeSpecimenCount(page, 2, "0");
    ASSERT_EQ(page.fpSpread(2).MaxCols(), 0);
    ASSERT_TRUE(page.SaveTriaxialSand());
    EXPECT_EQ(boxes.Texts(), QStringList{"BH001UD01UU01 " + QString(kQuestion)});
    EXPECT_EQ(Specimens("UU"), QStringList());
    EXPECT_EQ(FolderSums(), QStringList());
}
