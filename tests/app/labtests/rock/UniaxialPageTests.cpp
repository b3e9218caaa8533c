// The rock uniaxial page: wave velocities, two pictures per test, inserting and deleting tests.
#include "tests/app/labtests/rock/RockFixture.h"
#include "tests/support/StoredRowChecks.h"
#include "tests/support/UserKeys.h"

#include "app/labtests/rock/frmRockUniaxial.h"
#include "platform/forms/TypedInput.h"

namespace {

const QString kCode = "P0142BH001N01";

class UniaxialPage : public RockProject {
protected:
    static QString Folder() { return gImagePath + "/ROCK_UNIAXIAL"; }
    static QString Name(int test, int picture) { return QString("%1_%2_I%3.jpg").arg(kCode).arg(test).arg(picture); }

    // A JPEG picture in the page's folder, `shade` telling pictures apart.
    static void StoredPicture(const QString& name, int shade)
    {
        ASSERT_TRUE(QDir().mkpath(Folder()));
        QImage image(8, 8, QImage::Format_RGB32);
        image.fill(QColor(shade, 60, 90));
        ASSERT_TRUE(image.save(Folder() + "/" + name, "JPG"));
    }

    // A stored test whose numbers start at `first`, its wave velocities and its two pictures.
    static void StoredTest(int order, double first, const db::Value& wave, const db::Value& image1 = db::Value(),
                           const db::Value& image2 = db::Value(), const QString& code = kCode)
    {
        Exec("insert into GEO_ROCK_UNIAXIAL (HOLE_CODE, RUNI_CODE, TEST_ORDER, RUNI_DEPTH_FROM, RUNI_DEPTH_TO, "
             "RUNI_LENGTH, RUNI_DIA, RUNI_GS, RUNI_WAVEV, RUNI_POROSITY, RUNI_ABS, RUNI_UNI_STRENGTH, RUNI_YOUNG, "
             "RUNI_POISSON, GRAPH_IMAGE1, GRAPH_LOCAL1, GRAPH_IMAGE2, GRAPH_LOCAL2) "
             "values ('P0142BH001', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
             {code, order, first, first + 1, first + 2, first + 3, first + 4, wave, first + 5, first + 6, first + 7,
              first + 8, first + 9, image1, image1.IsNull() ? db::Value() : db::Value("/p/" + image1.ToString()),
              image2, image2.IsNull() ? db::Value() : db::Value("/p/" + image2.ToString())});
    }

    // Three tests with two distinct pictures each (test t, picture k: shade 40t + 10k).
    static void ThreeTestsWithPictures()
    {
        for (int t = 1; t <= 3; ++t) {
            StoredTest(t, t * 10, "1 , 2", Name(t, 1), Name(t, 2));
            StoredPicture(Name(t, 1), 40 * t + 10);
            StoredPicture(Name(t, 2), 40 * t + 20);
        }
    }

    static QMap<QString, QByteArray> Files()
    {
        QMap<QString, QByteArray> files;
        for (const QFileInfo& fi : QDir(Folder()).entryInfoList(QDir::Files | QDir::Hidden, QDir::Name))
            files[fi.fileName()] = Content(fi.filePath());
        return files;
    }

    // `text` typed into a cell of the page, made the active window, as a user types it.
    static void TypeIntoCell(frmRockUniaxial& page, long col, long row, const QString& text)
    {
        QApplication::setActiveWindow(&page.Outer());
        ASSERT_TRUE(QTest::qWaitForWindowActive(&page.Outer()));
        OpenCellForTyping(page.fpSpread, col, row);
        TypeKeys(page.fpSpread, text);
        PressKey(page.fpSpread, Qt::Key_Return);
        ASSERT_EQ(GetCellText(page.fpSpread, col, row), text);
    }

    static QStringList Tests()
    {
        return Rows("select TEST_ORDER, RUNI_DEPTH_FROM, GRAPH_IMAGE1, GRAPH_LOCAL1, GRAPH_IMAGE2 from GEO_ROCK_UNIAXIAL "
                    "order by TEST_ORDER");
    }
};

}  // namespace

TEST_F(UniaxialPage, TwelveRowsTwoPictureBoxesAndTheLabels)
{
    frmRockUniaxial& page = Open<frmRockUniaxial>();
    EXPECT_EQ(page.Caption(), "암석일축압축시험");
    EXPECT_EQ(page.Tag(), "6");
    EXPECT_EQ(page.PicDelete.Name(), "cmdPic_Delete");
    EXPECT_EQ(page.Label_Img(0).Caption(), "Stress-Strain그래프를 입력하세요.");
    EXPECT_EQ(page.Label_Img(1).Caption(), "파괴형태 그림을 입력하세요.");
    page.txtSampleNum.SetText("1");
    page.txtTestNum.SetText("1");
    EXPECT_EQ(page.fpSpread.MaxRows(), 12);
    const long group = grid::SpreadHeader + 1, label = grid::SpreadHeader + 2;
    QStringList groups, labels;
    for (long r = 0; r <= 12; ++r) {
        groups << GetCellText(page.fpSpread, group, r);
        labels << GetCellText(page.fpSpread, label, r);
    }
    EXPECT_EQ(groups, QStringList({"시험번호", "심도", "", "시료", "", "시험결과", "", "", "", "", "", "", ""}));
    EXPECT_EQ(labels, QStringList({"시험번호", "심도 From(m)", "심도 To(m)", "길이(H, cm)", "직경(D, cm)", "비중(Gs)",
                                   "P파속도(Vp, m/sec)", "S파속도(Vs, m/sec)", "공극율(%)", "흡수율(%)",
                                   "일축압축강도(Kgf/\u33A0)", "Young's Modulus(E, Kgf/\u33A0)",
                                   "Poisson's Ratio(\u03BD)"}));
    for (const auto& [row, rows] : std::vector<std::pair<long, long>>{{1, 2}, {3, 2}, {5, 8}})
        EXPECT_EQ(page.fpSpread.rowSpan(page.fpSpread.PhysicalRow(row), page.fpSpread.PhysicalCol(group)), rows);
    EXPECT_GE(page.fpSpread.ColWidth(label), 17);   // wider where a label needs it
    EXPECT_EQ(page.PictureNames, QStringList({"", "0", "0"}));
}

TEST_F(UniaxialPage, TheWaveVelocitiesAreStoredTogetherAndReadBack)
{
    frmRockUniaxial& page = Open<frmRockUniaxial>();
    page.txtSampleNum.SetText("1");
    page.txtTestNum.SetText("1");
    const std::vector<std::pair<long, const char*>> typed{{1, "10.5"}, {2, "11.0"}, {3, "10"}, {4, "5"}, {5, "2.65"}, {6, "4500"}};
    for (const auto& [row, text] : typed)
        SetCellText(page.fpSpread, 1, row, text);
    ASSERT_TRUE(page.SaveUniaxial());
    EXPECT_EQ(Rows("select HOLE_CODE, RUNI_CODE, TEST_ORDER, RUNI_DEPTH_FROM, RUNI_DEPTH_TO, RUNI_LENGTH, RUNI_DIA, "
                   "RUNI_GS, RUNI_WAVEV, RUNI_POROSITY, RUNI_ABS, RUNI_UNI_STRENGTH, RUNI_YOUNG, RUNI_POISSON, "
                   "GRAPH_IMAGE1, GRAPH_IMAGE2 from GEO_ROCK_UNIAXIAL"),
              QStringList{"P0142BH001|P0142BH001N01|1|10.5|11|10|5|2.65|4500 , |~|~|~|~|~|~|~"});
    Open<frmRockUniaxial>();
    EXPECT_EQ(Column(page, 1), QStringList({"1", "10.5", "11", "10", "5", "2.65", "4500", "", "", "", "", "", ""}));
    EXPECT_TRUE(LogText().isEmpty()) << LogText().toStdString();
}

TEST_F(UniaxialPage, EveryStoredFormOfTheWaveVelocitiesLoadsAndTheLaterRowsToo)
{
    struct Case {
        const char* stored;
        const char* vp;
        const char* vs;
    };
    const std::vector<Case> cases{
        {"4500 , 2100", "4500", "2100"}, {"4500,2100", "4500", "2100"}, {"4500", "4500", ""},
        {"0 , 0", "0", "0"},             {"abc , 2100", "abc", "2100"},
    };
    for (std::size_t i = 0; i < cases.size(); ++i)
        StoredTest(static_cast<int>(i) + 1, 1, cases[i].stored);
    StoredTest(static_cast<int>(cases.size()) + 1, 1, db::Value());
    Exec("update GEO_ROCK_UNIAXIAL set RUNI_GS = null where TEST_ORDER = 2");
    frmRockUniaxial& page = Open<frmRockUniaxial>();
    ASSERT_EQ(page.fpSpread.MaxCols(), static_cast<long>(cases.size()) + 1);
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].stored);
        const long c = static_cast<long>(i) + 1;
        EXPECT_EQ(GetCellText(page.fpSpread, c, 6), cases[i].vp);
        EXPECT_EQ(GetCellText(page.fpSpread, c, 7), cases[i].vs);
        EXPECT_EQ(GetCellText(page.fpSpread, c, 12), "10");
    }
    EXPECT_EQ(GetCellText(page.fpSpread, 2, 5), "");
    EXPECT_EQ(GetCellText(page.fpSpread, 6, 6), "");
    EXPECT_EQ(page.PictureNames.size(), 13);
    const QString log = LogText();
    // The rows that cannot be read whole are logged: tests 3 and 5. A null is a value never given, shown
    // blank (tests 2 and 6).
    for (int test : {3, 5})
        EXPECT_TRUE(log.contains(QString(" [Err]RockUniaxial-> SettingUniaxial 시험 %1:").arg(test))) << log.toStdString();
    for (int test : {1, 2, 4, 6})
        EXPECT_FALSE(log.contains(QString("시험 %1:").arg(test))) << log.toStdString();
    EXPECT_TRUE((*ui)->Transcript().empty());
}

TEST_F(UniaxialPage, TheSecondPictureOfATestIsCopiedUnderItsNumberAndShownOnAClick)
{
    for (int t = 1; t <= 3; ++t)
        StoredTest(t, t, "1 , 2");
    frmRockUniaxial& page = Open<frmRockUniaxial>();
    const QString picked = PickedPicture("failure.jpg", 120);
    page.fpSpread.Click(3, 2);
    (*ui)->AnswerOpen(picked);
    page.cmdPicture(1).SetValue(true);
    EXPECT_FALSE(QFile::exists(Folder() + "/" + Name(3, 2)));  // the folder takes it with the save
    EXPECT_EQ(page.PictureNames[6], Name(3, 2));
    EXPECT_EQ(page.PictureSources[6], picked);

    page.fpSpread.Click(1, 1);
    EXPECT_TRUE(page.Label_Img(1).Visible());
    page.fpSpread.Click(3, 1);
    EXPECT_FALSE(page.Label_Img(1).Visible());
    EXPECT_TRUE(page.Label_Img(0).Visible());
    EXPECT_EQ(page.txtImageName(1).Text(), picked);
    EXPECT_EQ(page.txtImageName(0).Text(), "");

    ASSERT_TRUE(page.SaveUniaxial());
    EXPECT_EQ(Rows("select TEST_ORDER, GRAPH_IMAGE1, GRAPH_IMAGE2, GRAPH_LOCAL2 from GEO_ROCK_UNIAXIAL order by 1"),
              QStringList({"1|~|~|~", "2|~|~|~", "3|~|" + Name(3, 2) + "|" + picked}));
    EXPECT_EQ(Content(Folder() + "/" + Name(3, 2)), Content(picked));

    // Removing it clears that picture of that test only, with the save.
    page.PicDelete(1).SetValue(true);
    EXPECT_TRUE(QFile::exists(Folder() + "/" + Name(3, 2)));
    ASSERT_TRUE(page.SaveUniaxial());
    EXPECT_EQ(Rows("select GRAPH_IMAGE2, GRAPH_LOCAL2 from GEO_ROCK_UNIAXIAL where TEST_ORDER = 3"), QStringList{"~|~"});
    EXPECT_FALSE(QFile::exists(Folder() + "/" + Name(3, 2)));
    EXPECT_EQ((*ui)->Transcript().size(), 1u);
}

// An insert changes the page only: the stored rows and the picture folder stay as they were, the tests behind
// the new one show their new numbers and their pictures the names of them. The save stores every test under the
// number it shows, the pictures under their names; the new test, typed, has none.
TEST_F(UniaxialPage, AnInsertWritesNothingAndTheSaveStoresTheTestsAndPicturesUnderTheirNewNumbers)
{
    ThreeTestsWithPictures();
    const QMap<QString, QByteArray> before = Files();
    const QStringList stored = Tests();
    frmRockUniaxial& page = Open<frmRockUniaxial>();
    page.fpSpread.Click(1, 1);
    page.cmInsert.SetValue(true);
    EXPECT_TRUE((*ui)->Transcript().empty());
    EXPECT_EQ(Headers(page), QStringList({"1", "2", "3", "4"}));
    EXPECT_EQ(Tests(), stored);
    EXPECT_EQ(Files(), before);
    ExpectStoredRowsConsistent(*gConn);
    EXPECT_EQ(page.PictureNames, QStringList({"", Name(1, 1), Name(1, 2), "0", "0", Name(3, 1), Name(3, 2), Name(4, 1), Name(4, 2)}));
    EXPECT_TRUE(page.Label_Img(0).Visible());
    EXPECT_TRUE(page.Label_Img(1).Visible());
    // Test 3 (stored as 2) shows its own picture under its new name.
    page.fpSpread.Click(3, 1);
    EXPECT_FALSE(page.Label_Img(0).Visible());

    SetCellText(page.fpSpread, 2, 1, "15");
    SetCellText(page.fpSpread, 2, 2, "16");
    ASSERT_TRUE(page.Save());
    EXPECT_TRUE((*ui)->Transcript().empty());
    EXPECT_EQ(Tests(), QStringList({"1|10|" + Name(1, 1) + "|/p/" + Name(1, 1) + "|" + Name(1, 2), "2|15|~|~|~",
                                    "3|20|" + Name(3, 1) + "|/p/" + Name(2, 1) + "|" + Name(3, 2),
                                    "4|30|" + Name(4, 1) + "|/p/" + Name(3, 1) + "|" + Name(4, 2)}));
    ExpectStoredRowsConsistent(*gConn);
    const QMap<QString, QByteArray> after = Files();
    for (int k : {1, 2}) {
        EXPECT_EQ(after[Name(1, k)], before[Name(1, k)]);
        EXPECT_EQ(after[Name(3, k)], before[Name(2, k)]);
        EXPECT_EQ(after[Name(4, k)], before[Name(3, k)]);
    }
}

// Three stored tests, the count lowered to 2 (test 3 cut off the page, still stored), test 1 selected, 삽입: the
// database keeps its three tests under 1, 2, 3. With the count raised to 4 the cut test comes back behind the
// others, and the save stores the four tests the page shows under 1 to 4.
TEST_F(UniaxialPage, AnInsertBeforeATestCutOffByTheCountNumbersItWithTheOthersAtTheSave)
{
    ThreeTestsWithPictures();
    const QMap<QString, QByteArray> before = Files();
    const QStringList stored = Tests();
    frmRockUniaxial& page = Open<frmRockUniaxial>();
    page.txtTestNum.SetText("2");
    ASSERT_EQ(page.fpSpread.MaxCols(), 2);
    page.fpSpread.Click(1, 1);
    page.cmInsert.SetValue(true);
    EXPECT_TRUE((*ui)->Transcript().empty());
    EXPECT_EQ(Tests(), stored);
    ExpectStoredRowsConsistent(*gConn);
    EXPECT_EQ(page.txtTestNum.Text(), "3");
    page.txtTestNum.SetText("4");
    ASSERT_EQ(Headers(page), QStringList({"1", "2", "3", "4"}));
    EXPECT_EQ(GetCellText(page.fpSpread, 4, 1), "30");
    SetCellText(page.fpSpread, 2, 1, "15");
    SetCellText(page.fpSpread, 2, 2, "16");
    ASSERT_TRUE(page.Save());
    EXPECT_EQ(Rows("select TEST_ORDER, RUNI_DEPTH_FROM from GEO_ROCK_UNIAXIAL order by TEST_ORDER"),
              QStringList({"1|10", "2|15", "3|20", "4|30"}));
    EXPECT_EQ(Tests()[3], "4|30|" + Name(4, 1) + "|/p/" + Name(3, 1) + "|" + Name(4, 2));
    EXPECT_EQ(Files()[Name(4, 1)], before[Name(3, 1)]);
    ExpectStoredRowsConsistent(*gConn);
}

// Two stored tests, test 1 selected, 삽입, then 저장 안 함: the database keeps tests 1 and 2 and the picture folder
// its files, and the page opens again with the columns "1" and "2" and the count 2.
TEST_F(UniaxialPage, AnInsertLetGoLeavesTheStoredTestsAsTheyWere)
{
    for (int t = 1; t <= 2; ++t) {
        StoredTest(t, t * 10, "1 , 2", Name(t, 1));
        StoredPicture(Name(t, 1), 40 * t);
    }
    const QMap<QString, QByteArray> before = Files();
    const QStringList stored = Tests();
    frmRockUniaxial& page = Open<frmRockUniaxial>();
    page.fpSpread.Click(1, 1);
    page.cmInsert.SetValue(true);
    ASSERT_EQ(Headers(page), QStringList({"1", "2", "3"}));
    EXPECT_TRUE(forms::InputTyped(page));
    LetGoOfPage(page);
    EXPECT_EQ(Tests(), stored);
    frmRockUniaxial& again = Open<frmRockUniaxial>();
    EXPECT_EQ(Headers(again), QStringList({"1", "2"}));
    EXPECT_EQ(again.txtTestNum.Text(), "2");
    ASSERT_TRUE(again.Save());
    EXPECT_EQ(Tests(), stored);
    EXPECT_EQ(Files(), before);
    ExpectStoredRowsConsistent(*gConn);
}


// A delete changes the page only; the save stores the others renumbered, their pictures under the names of
// their new numbers, and the deleted test's files go.
TEST_F(UniaxialPage, DeletingATestStoresTheOthersWithTheSaveAndTheLastTakesItsFilesAlong)
{
    ThreeTestsWithPictures();
    const QMap<QString, QByteArray> before = Files();
    const QStringList stored = Tests();
    frmRockUniaxial& page = Open<frmRockUniaxial>();
    page.fpSpread.Click(2, 1);
    page.cmDelete.SetValue(true);
    EXPECT_TRUE((*ui)->Transcript().empty());
    EXPECT_EQ(Tests(), stored);
    EXPECT_EQ(Files(), before);
    ASSERT_TRUE(page.Save());
    EXPECT_EQ(Tests(), QStringList({"1|10|" + Name(1, 1) + "|/p/" + Name(1, 1) + "|" + Name(1, 2),
                                    "2|30|" + Name(2, 1) + "|/p/" + Name(3, 1) + "|" + Name(2, 2)}));
    QMap<QString, QByteArray> after = Files();
    EXPECT_EQ(after.keys(), QStringList({Name(1, 1), Name(1, 2), Name(2, 1), Name(2, 2)}));
    for (int k : {1, 2})
        EXPECT_EQ(after[Name(2, k)], before[Name(3, k)]);
    EXPECT_EQ(page.txtTestNum.Text(), "2");

    // The last column: its two files go with it.
    page.fpSpread.Click(2, 1);
    page.cmDelete.SetValue(true);
    ASSERT_TRUE(page.Save());
    EXPECT_EQ(Tests(), QStringList({"1|10|" + Name(1, 1) + "|/p/" + Name(1, 1) + "|" + Name(1, 2)}));
    EXPECT_EQ(Files().keys(), QStringList({Name(1, 1), Name(1, 2)}));
    EXPECT_EQ(page.PictureNames, QStringList({"", Name(1, 1), Name(1, 2)}));
}

TEST_F(UniaxialPage, ADeleteWhileTheCountBoxIsTypedInKeepsEveryTestUnderItsPlace)
{
    ThreeTestsWithPictures();
    frmRockUniaxial& page = Open<frmRockUniaxial>();
    page.TestBoxClicked = true;  // the count box was clicked: the grid's layout waits for it
    page.fpSpread.Click(1, 1);
    SetActiveCell(page.fpSpread, 1, 1);
    page.cmDelete.SetValue(true);
    EXPECT_EQ(Headers(page), QStringList({"1", "2"}));
    ASSERT_TRUE(page.Save());
    EXPECT_TRUE((*ui)->Transcript().empty());
    EXPECT_EQ(Rows("select TEST_ORDER from GEO_ROCK_UNIAXIAL order by TEST_ORDER"), QStringList({"1", "2"}));
}

TEST_F(UniaxialPage, ACodeWithoutStoredTestsShowsAndSavesNoPictureOfTheCodeBefore)
{
    StoredTest(1, 1, "1 , 2", Name(1, 1), Name(1, 2));
    StoredPicture(Name(1, 1), 30);
    frmRockUniaxial& page = Open<frmRockUniaxial>();
    EXPECT_FALSE(page.Label_Img(0).Visible());
    SetCellText(page.fpSpread, 1, 1, "1");
    SetCellText(page.fpSpread, 1, 2, "2");
    page.txtSampleNum.SetText("2");
    page.cmbSampleNum.SetListIndex(1);
    EXPECT_EQ(page.CurrentCode, "P0142BH001N02");
    EXPECT_TRUE(page.Label_Img(0).Visible());
    EXPECT_TRUE(page.Label_Img(1).Visible());
    page.txtTestNum.SetText("1");
    page.fpSpread.Click(1, 1);
    EXPECT_TRUE(page.Label_Img(0).Visible());
    SetCellText(page.fpSpread, 1, 1, "3");  // (a test with nothing typed has no row)
    ASSERT_TRUE(page.SaveUniaxial());
    EXPECT_EQ(Rows("select RUNI_CODE, GRAPH_IMAGE1, GRAPH_IMAGE2 from GEO_ROCK_UNIAXIAL order by 1"),
              QStringList({kCode + "|" + Name(1, 1) + "|" + Name(1, 2), "P0142BH001N02|~|~"}));
}

// An insert writes nothing, so a database that refuses every change of the test table neither stops it nor
// sees a change; the picture folder stays as it was.
TEST_F(UniaxialPage, AnInsertNeedsNoWriteAndLeavesTheRowsAndFiles)
{
    ThreeTestsWithPictures();
    const QMap<QString, QByteArray> before = Files();
    const QStringList stored = Tests();
    frmRockUniaxial& page = Open<frmRockUniaxial>();
    FailOn("GEO_ROCK_UNIAXIAL", "update", "1");
    page.fpSpread.Click(1, 1);
    page.cmInsert.SetValue(true);
    EXPECT_TRUE((*ui)->Transcript().empty());
    EXPECT_EQ(Files(), before);
    EXPECT_EQ(Tests(), stored);
    EXPECT_EQ(page.txtTestNum.Text(), "4");
    EXPECT_EQ(Headers(page), QStringList({"1", "2", "3", "4"}));
    EXPECT_EQ(GetCellText(page.fpSpread, 3, 1), "20");
    EXPECT_EQ(page.PictureNames[5], Name(3, 1));
}


TEST_F(UniaxialPage, NextAndPreviousHandTheFocusOnAlongTheOrder)
{
    struct Case {
        QStringList flags;
        bool next;
        const char* shown;
        QStringList journal;
    };
    const std::vector<Case> cases{
        {{"ROCK_TRIAXIAL", "ROCK_JOINTSHEAR"}, true, "frmRockTriaxial", {}},
        {{"ROCK_LOADPOINT", "ROCK_JOINTSHEAR"}, true, "frmLoadPoint", {}},
        {{"ROCK_JOINTSHEAR"}, true, "frmJointShear", {}},
        {{"SAND_TRIAXIAL", "SAND_CBR"}, false, "frmTriaxialSand",
         {"frmTriaxialSand.InitArray", "frmTriaxialSand.Setting", "frmTriaxialSand.FocusFirstCell"}},
        {{}, false, "frmMeterial", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        TearDown();
        SetUp();
        Select(c.flags + QStringList{"ROCK_UNIXIAL"});
        frmRockUniaxial& page = Open<frmRockUniaxial>();
        page.txtSampleNum.SetText("1");
        page.txtTestNum.SetText("1");
        SetCellText(page.fpSpread, 1, 1, "1");
        SetCellText(page.fpSpread, 1, 2, "2");
        (c.next ? page.cmdNext : page.cmdPrev).SetValue(true);
        EXPECT_TRUE((*ui)->Transcript().empty());
        EXPECT_FALSE(page.Visible());
        ASSERT_TRUE(LoadedDataPage(c.shown));
        EXPECT_TRUE(LoadedDataPage(c.shown)->Visible());
        EXPECT_EQ(FakeLabPage::Journal(), c.journal);
        EXPECT_EQ(Rows("select count(*) from GEO_ROCK_UNIAXIAL"), QStringList{"1"});
        if (c.next) {
            auto& shown = dynamic_cast<RockTestForm&>(*LoadedDataPage(c.shown));
            EXPECT_EQ(shown.fpSpread.ActiveCol(), 1);
            EXPECT_EQ(shown.fpSpread.ActiveRow(), 1);
        }
    }
}

TEST_F(UniaxialPage, AClickEditedCountOnlyResizesTheLists)
{
    ThreeTestsWithPictures();
    const QMap<QString, QByteArray> before = Files();
    const QStringList stored = Tests();
    frmRockUniaxial& page = Open<frmRockUniaxial>();
    for (const char* count : {"5", "2"}) {
        SCOPED_TRACE(count);
        page.txtTestNum_Click();
        page.txtTestNum.SetText(count);
        page.txtTestNum_LostFocus();
        EXPECT_EQ(page.fpSpread.MaxCols(), QString(count).toInt());
        // (two entries for each of the five columns, shown or cut off by the lower count)
        EXPECT_EQ(page.PictureNames.size(), 11);
        EXPECT_EQ(page.PictureNames.mid(1, 6), QStringList({Name(1, 1), Name(1, 2), Name(2, 1), Name(2, 2), Name(3, 1), Name(3, 2)}));
        EXPECT_EQ(page.PictureSources.size(), 11);
    }
    // The columns cut off keep their pictures, for a higher count to bring back.
    page.txtTestNum.SetText("3");
    EXPECT_EQ(page.PictureNames.mid(5, 2), QStringList({Name(3, 1), Name(3, 2)}));
    EXPECT_EQ(Files(), before);
    EXPECT_EQ(Tests(), stored);
    EXPECT_TRUE((*ui)->Transcript().empty());
}

// The page order opens the page on the first code of its borehole; what the user types there is saved
// under that code, whether the page opens for the first time, again on the same borehole, or after it
// was last shown on another borehole.
TEST_F(UniaxialPage, ThePageOrderOpensOnTheFirstCodeAndItsSaveStoresWhatIsTypedThere)
{
    const std::vector<std::pair<const char*, std::function<void()>>> cases{
        {"opened for the first time", [] {}},
        {"shown again on the same borehole", [] { Open<frmRockUniaxial>().Hide(); }},
        {"last shown on another borehole",
         [] {
             SetCurrentHole("P0142BH002", "BH-2");
             Open<frmRockUniaxial>().Hide();
             SetCurrentHole("P0142BH001", "BH-1");
         }},
    };
    for (const auto& [name, before] : cases) {
        SCOPED_TRACE(name);
        StoredTest(1, 10, "1 , 2");
        StoredTest(1, 50, "1 , 2", db::Value(), db::Value(), "P0142BH002N01");
        Exec("update GEO_ROCK_UNIAXIAL set HOLE_CODE = 'P0142BH002' where RUNI_CODE = 'P0142BH002N01'");
        before();
        frmRockUniaxial& page = Open<frmRockUniaxial>();
        ASSERT_EQ(page.cmbSampleNum.Text(), "BH001N01");
        ASSERT_EQ(page.fpSpread.MaxCols(), 1);
        EXPECT_EQ(GetCellText(page.fpSpread, 1, 3), "12");
        SetCellText(page.fpSpread, 1, 3, "77");
        EXPECT_TRUE(page.Save());
        EXPECT_EQ(Rows("select RUNI_LENGTH from GEO_ROCK_UNIAXIAL where RUNI_CODE = ?", {kCode}), QStringList{"77"})
            << "the save wrote nothing";
        EXPECT_EQ(page.CurrentCode, kCode);
        EXPECT_TRUE((*ui)->Transcript().empty());
        TearDown();
        SetUp();
    }
}

// Text typed into the sample list is no code: the save keeps the shown tests under the chosen code and the
// page shows them again.
TEST_F(UniaxialPage, TextTypedIntoTheSampleListIsNoCode)
{
    StoredTest(1, 10, "1 , 2");
    frmRockUniaxial& page = Open<frmRockUniaxial>();
    ASSERT_EQ(page.CurrentCode, kCode);
    SetCellText(page.fpSpread, 1, 3, "13.7");
    page.cmbSampleNum.setFocus();
    TypeKeys(page.cmbSampleNum, "99999999999999999999");
    EXPECT_EQ(page.cmbSampleNum.Text(), "BH001N01");
    ASSERT_TRUE(page.Check() && page.Save());
    EXPECT_EQ(Rows("select RUNI_CODE, RUNI_LENGTH from GEO_ROCK_UNIAXIAL"), QStringList{kCode + "|13.7"});
    Open<frmRockUniaxial>();
    EXPECT_EQ(GetCellText(page.fpSpread, 1, 3), "13.7");
    EXPECT_TRUE((*ui)->Transcript().empty());
}

// A delete removes the test it names: a value typed into another test and a picture picked for another
// are not written by it; they move with their columns, stay unsaved and reach the rows and the folder
// with the page's save.
TEST_F(UniaxialPage, ADeleteWritesNoOtherTestsUnsavedInput)
{
    ThreeTestsWithPictures();
    frmRockUniaxial& page = Open<frmRockUniaxial>();
    // Test 2's depth From typed over, and a new first picture picked for test 3.
    ASSERT_NO_FATAL_FAILURE(TypeIntoCell(page, 2, 1, "19.5"));
    const QString picked = PickedPicture("new3.jpg", 250);
    page.fpSpread.Click(3, 2);
    (*ui)->AnswerOpen(picked);
    page.cmdPicture(0).SetValue(true);
    const QMap<QString, QByteArray> before = Files();

    const QStringList stored = Tests();
    page.fpSpread.Click(1, 1);
    page.cmDelete.SetValue(true);
    EXPECT_TRUE((*ui)->Messages().empty());
    EXPECT_EQ(Tests(), stored);
    EXPECT_EQ(Files(), before);
    EXPECT_EQ(GetCellText(page.fpSpread, 1, 1), "19.5");
    EXPECT_TRUE(forms::InputTyped(page));

    // Saved: tests 2 and 3, now 1 and 2, their pictures' names with them; test 3's the one picked.
    ASSERT_TRUE(page.Save());
    EXPECT_EQ(Tests(), QStringList({"1|19.5|" + Name(1, 1) + "|/p/" + Name(2, 1) + "|" + Name(1, 2),
                                    "2|30|" + Name(2, 1) + "|" + picked + "|" + Name(2, 2)}));
    QMap<QString, QByteArray> after = Files();
    EXPECT_EQ(after.keys(), QStringList({Name(1, 1), Name(1, 2), Name(2, 1), Name(2, 2)}));
    EXPECT_EQ(after[Name(1, 1)], before[Name(2, 1)]);
    EXPECT_EQ(after[Name(1, 2)], before[Name(2, 2)]);
    EXPECT_EQ(after[Name(2, 1)], Content(picked));
    EXPECT_EQ(after[Name(2, 2)], before[Name(3, 2)]);
}

// An insert moves the stored tests behind it one place on and writes no value typed in a column.
// An insert writes no value typed in a column: the stored rows stay as they were until the save.
TEST_F(UniaxialPage, AnInsertWritesNoTestsUnsavedInput)
{
    ThreeTestsWithPictures();
    const QStringList stored = Tests();
    frmRockUniaxial& page = Open<frmRockUniaxial>();
    ASSERT_NO_FATAL_FAILURE(TypeIntoCell(page, 2, 1, "19.5"));
    page.fpSpread.Click(1, 1);
    page.cmInsert.SetValue(true);
    EXPECT_TRUE((*ui)->Messages().empty());
    EXPECT_EQ(Tests(), stored);
    EXPECT_EQ(GetCellText(page.fpSpread, 3, 1), "19.5");
    EXPECT_TRUE(forms::InputTyped(page));
}
