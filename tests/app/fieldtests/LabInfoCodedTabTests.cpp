#include "tests/app/fieldtests/LabInfoFixture.h"
#include "tests/support/UserKeys.h"

#include "app/foundation/ErrorLog.h"

#include <functional>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QVariant>

namespace {

const char* const kFolder = "FIELD_WATERPRESSURE";

}  // namespace

class LabInfoCodedTabs : public LabInfoPage {
protected:
    // A small JPEG file outside the project, as a user picks it; its bytes.
    QByteArray PickedFile(const QString& name, Qt::GlobalColor color)
    {
        const QString path = PickedPath(name);
        QDir().mkpath(QFileInfo(path).path());
        QImage image(8, 8, QImage::Format_RGB32);
        image.fill(color);
        EXPECT_TRUE(image.save(path, "JPG"));
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return f.readAll();
    }
    QString PickedPath(const QString& name) const { return dir.filePath("picked/" + name); }
};

TEST_F(LabInfoCodedTabs, APickedPictureIsCopiedUnderTheTestCode)
{
    SetCurrentHoleFromHeader("P0142BH001");
    frmLabInfo& page = OpenAt(4);
    page.txtNum(4).SetText("3");
    EXPECT_EQ(GetCellText(page.fpSpread(4), 1, 3), "BH001W03");
    page.fpSpread(4).Click(2, 3);
    const QByteArray first = PickedFile("w3.jpg", Qt::red);
    (*ui)->AnswerOpen(PickedPath("w3.jpg"));
    page.cmdPicture.SetValue(true);
    // Nothing reaches the folder before the page is saved; the page shows the file picked.
    EXPECT_FALSE(QFile::exists(gImagePath + "/" + kFolder + "/P0142BH001W03.jpg"));
    EXPECT_FALSE(page.Image1.Picture().IsEmpty());
    EXPECT_FALSE(page.Label_Img.Visible());
    EXPECT_EQ(page.txtImageName.Text(), PickedPath("w3.jpg"));
    EXPECT_EQ(page.PressureImage().value(3), "P0142BH001W03.jpg");
    EXPECT_EQ(page.PressureLocal().value(3), PickedPath("w3.jpg"));
    ASSERT_EQ((*ui)->FileRequests().size(), 1u);
    EXPECT_EQ((*ui)->FileRequests()[0].title, "File Open");
    EXPECT_EQ((*ui)->FileRequests()[0].filter, "*.jpg|*.jpg");

    // A second pick replaces the first, and the save copies it; picking the stored copy itself keeps it.
    const QByteArray second = PickedFile("w3b.jpg", Qt::blue);
    (*ui)->AnswerOpen(PickedPath("w3b.jpg"));
    page.cmdPicture.SetValue(true);
    EXPECT_FALSE(QFile::exists(gImagePath + "/" + kFolder + "/P0142BH001W03.jpg"));
    ASSERT_TRUE(page.SaveLabInfo(4));
    EXPECT_EQ(Stored(kFolder, "P0142BH001W03.jpg"), second);
    EXPECT_NE(second, first);
    (*ui)->AnswerOpen(gImagePath + "/" + kFolder + "/P0142BH001W03.jpg");
    page.cmdPicture.SetValue(true);
    EXPECT_EQ(Stored(kFolder, "P0142BH001W03.jpg"), second);
    EXPECT_EQ(Pictures(kFolder).size(), 1);

    // A cancelled dialog changes nothing and logs nothing.
    (*ui)->AnswerOpen(QString());
    page.cmdPicture.SetValue(true);
    EXPECT_EQ(Stored(kFolder, "P0142BH001W03.jpg"), second);
    EXPECT_TRUE(Messages().empty());

    // After a click into the steps grid the button asks for a test.
    page.fpSpread(9).Click(2, 1);
    (*ui)->AnswerMsgBox();
    page.cmdPicture.SetValue(true);
    EXPECT_EQ(Messages(), std::vector<QString>({"시추이미지를 입력할 시추공 코드를 선택하십시요."}));
    EXPECT_EQ((*ui)->FileRequests().size(), 4u);

    // Deleting the picture of a stored test changes the page; its save clears GRAPH_IMAGE and removes
    // the file.
    ASSERT_TRUE(page.SaveLabInfo(4));
    EXPECT_EQ(Rows("select WP_CODE, GRAPH_IMAGE from GEO_FIELD_WATERPRESSURE where GRAPH_IMAGE is not null"),
              QStringList({"P0142BH001W03|P0142BH001W03.jpg"}));
    page.fpSpread(4).Click(2, 3);
    page.cmdPic_Delete.SetValue(true);
    EXPECT_TRUE(page.Label_Img.Visible());
    EXPECT_EQ(page.txtImageName.Text(), "");
    EXPECT_EQ(Rows("select GRAPH_IMAGE from GEO_FIELD_WATERPRESSURE where WP_CODE = 'P0142BH001W03'"),
              QStringList({"P0142BH001W03.jpg"}));
    EXPECT_EQ(Pictures(kFolder).size(), 1);
    ASSERT_TRUE(page.SaveLabInfo(4));
    EXPECT_EQ(Rows("select GRAPH_IMAGE, GRAPH_LOCAL from GEO_FIELD_WATERPRESSURE where WP_CODE = 'P0142BH001W03'"),
              QStringList({"~|" + PickedPath("w3b.jpg")}));
    EXPECT_TRUE(Pictures(kFolder).isEmpty());
}

// A picture command that fails tells the user: a picked file that is no picture, a picture whose stored
// row cannot be changed. The page, the stored row and the stored file stay as they were.
TEST_F(LabInfoCodedTabs, APictureCommandThatFailsIsToldAndChangesNothing)
{
    frmLabInfo& page = OpenAt(4);
    page.txtNum(4).SetText("1");
    Type(page.fpSpread(4), {"CB001W01|D|10|15|60|5|0.00012|2.3|B|B|"});
    page.fpSpread(4).Click(2, 1);
    const QByteArray picture = PickedFile("w1.jpg", Qt::green);
    (*ui)->AnswerOpen(PickedPath("w1.jpg"));
    page.cmdPicture.SetValue(true);
    ASSERT_TRUE(page.SaveLabInfo(4));
    ASSERT_EQ(Stored(kFolder, "P0142CB001W01.jpg"), picture);
    const auto expectUnchanged = [&] {
        EXPECT_EQ(Stored(kFolder, "P0142CB001W01.jpg"), picture);
        EXPECT_EQ(Pictures(kFolder).size(), 1);
        EXPECT_EQ(page.PressureImage().value(1), "P0142CB001W01.jpg");
        EXPECT_EQ(page.PressureLocal().value(1), PickedPath("w1.jpg"));
        EXPECT_EQ(page.txtImageName.Text(), PickedPath("w1.jpg"));
        EXPECT_FALSE(page.Image1.Picture().IsEmpty());
        EXPECT_EQ(Rows("select GRAPH_IMAGE from GEO_FIELD_WATERPRESSURE"), QStringList{"P0142CB001W01.jpg"});
    };

    // What a slip in the file dialog picks: an empty file, text named as a picture.
    for (const auto& [name, bytes] : {std::pair{"empty.jpg", QByteArray()}, std::pair{"notes.jpg", QByteArray("시추 메모\r\n")}}) {
        SCOPED_TRACE(name);
        QFile out(PickedPath(name));
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes);
        out.close();
        (*ui)->Clear();
        (*ui)->AnswerOpen(PickedPath(name)).AnswerMsgBox();
        page.cmdPicture.SetValue(true);
        ASSERT_EQ(Messages().size(), 1u);
        EXPECT_TRUE(Messages()[0].startsWith("그림 파일을 넣을 수 없습니다.\r\n")) << Messages()[0].toStdString();
        EXPECT_TRUE(Messages()[0].contains("is no picture"));
        expectUnchanged();
    }

    // The stored row cannot be changed: the delete, on the page, goes with the save, which is told and
    // leaves the stored row and the picture as they were.
    Exec("create trigger keep before update on GEO_FIELD_WATERPRESSURE begin select raise(abort, 'locked'); end");
    (*ui)->Clear();
    page.fpSpread(4).Click(2, 1);
    page.cmdPic_Delete.SetValue(true);
    EXPECT_TRUE(Messages().empty());
    EXPECT_TRUE(page.Label_Img.Visible());
    (*ui)->AnswerMsgBox();
    EXPECT_FALSE(page.SaveLabInfo(100));
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_TRUE(Messages()[0].startsWith("현장시험 자료를 저장할 수 없습니다.\r\n")) << Messages()[0].toStdString();
    EXPECT_EQ(Stored(kFolder, "P0142CB001W01.jpg"), picture);
    EXPECT_EQ(Rows("select GRAPH_IMAGE from GEO_FIELD_WATERPRESSURE"), QStringList{"P0142CB001W01.jpg"});
}

TEST_F(LabInfoCodedTabs, WaterPressureTestsAreStoredWithTheirPictures)
{
    frmLabInfo& page = OpenAt(4);
    page.txtNum(4).SetText("1");
    Type(page.fpSpread(4), {"CB001W01|D|10|15|60|5|0.00012|2.3|O'Brien|B|"});
    page.fpSpread(4).Click(2, 1);
    PickedFile("w1.jpg", Qt::green);
    (*ui)->AnswerOpen(PickedPath("w1.jpg"));
    page.cmdPicture.SetValue(true);
    page.cmdNext.SetValue(true);
    EXPECT_TRUE(Messages().empty());
    EXPECT_EQ(Rows("select * from GEO_FIELD_WATERPRESSURE"),
              QStringList({"P0142CB001|P0142CB001W01|D|10|15|60|5|0.00012|2.3|O'Brien|B||P0142CB001W01.jpg|"
                           + PickedPath("w1.jpg")}));
    EXPECT_EQ(Rows("select PRESSURE_NUM from GEO_SITETEST"), QStringList({"1"}));
}

TEST_F(LabInfoCodedTabs, StoredPictureNamesGetTheProjectCodeAndAnUpdateWithoutPictureKeepsThem)
{
    StoredWaterPressure("P0142CB001W01", QString("CB001W01.jpg"));
    StoredWaterPressure("P0142CB001W02");
    Exec("update GEO_SITETEST set PRESSURE_NUM = 2");
    frmLabInfo& page = Open();
    EXPECT_EQ(page.PressureImage(), QStringList({"", "CB001W01.jpg", "0"}));
    Exec("update GEO_FIELD_WATERPRESSURE set GRAPH_IMAGE = 'kept.jpg' where WP_CODE = 'P0142CB001W02'");
    ASSERT_TRUE(page.SaveLabInfo(100));
    EXPECT_EQ(Rows("select WP_CODE, GRAPH_IMAGE, GRAPH_LOCAL from GEO_FIELD_WATERPRESSURE order by WP_CODE"),
              QStringList({"P0142CB001W01|P0142CB001W01.jpg|~", "P0142CB001W02|kept.jpg|~"}));
    // The project code is given once: loaded again and saved again, the name does not grow.
    Exec("update GEO_FIELD_WATERPRESSURE set GRAPH_IMAGE = 'W02.jpg' where WP_CODE = 'P0142CB001W02'");
    for (int save = 1; save <= 2; ++save) {
        frmLabInfo& again = Open();
        ASSERT_TRUE(again.SaveLabInfo(100));
        EXPECT_EQ(Rows("select GRAPH_IMAGE from GEO_FIELD_WATERPRESSURE where WP_CODE = 'P0142CB001W02'"),
                  QStringList({"P0142W02.jpg"}))
            << "save " << save;
    }
}

TEST_F(LabInfoCodedTabs, StepsAreStoredNumberedFromOne)
{
    StoredWaterPressure("P0142CB001W01");
    Exec("update GEO_SITETEST set PRESSURE_NUM = 1");
    frmLabInfo& page = OpenAt(4);
    EXPECT_EQ(page.CurSubCode(), "P0142CB001W01");
    page.SetGrid(9, 1);
    Type(page.fpSpread(9), {"CB001W01|3|30|12|0.00012|3|11.5|2.1"});
    page.SSTab.SetTab(0);
    EXPECT_TRUE(Messages().empty());
    EXPECT_EQ(Rows("select * from GEO_WP_TEST"), QStringList({"P0142CB001|P0142CB001W01|1|3|30|12|0.00012|3|11.5|2.1"}));
}

TEST_F(LabInfoCodedTabs, StoredStepsLoadInOrderAndSaveRenumbered)
{
    struct Case {
        std::vector<int> stored;
        long keep;  // rows left in the steps grid before the save
        QStringList orders;
    };
    const Case cases[] = {
        {{4, 1, 2}, 3, {"1|1", "2|2", "3|4"}},
        {{1, 2, 3, 4, 5}, 3, {"1|1", "2|2", "3|3"}},
    };
    StoredWaterPressure("P0142CB001W01");
    Exec("update GEO_SITETEST set PRESSURE_NUM = 1");
    for (const Case& c : cases) {
        Exec("delete from GEO_WP_TEST");
        for (int order : c.stored)
            Exec("insert into GEO_WP_TEST values ('P0142CB001', 'P0142CB001W01', ?, ?, 1, 1, 1, 1, 1, 1)", {order, order});
        frmLabInfo& page = OpenAt(4);
        ASSERT_EQ(page.fpSpread(9).MaxRows(), static_cast<long>(c.stored.size()));
        EXPECT_EQ(GetCellText(page.fpSpread(9), 0, 2), "02");
        EXPECT_EQ(GetCellText(page.fpSpread(9), 1, 1), "CB001W01");
        page.SetGrid(9, c.keep);
        page.SSTab.SetTab(0);
        // Each step keeps its pressure (the stored order), numbered anew from 1.
        EXPECT_EQ(Rows("select WPTEST_ORDER, WPTEST_WATER_PRESSURE from GEO_WP_TEST order by WPTEST_ORDER"), c.orders);
        UnloadLettingGo();
    }
}

TEST_F(LabInfoCodedTabs, ReadingsListByTimeAndOneTimeKeepsTheLaterRow)
{
    StoredPermeability("P0142CB001E01");
    for (int time : {60, 10, 30})
        Exec("insert into GEO_FIELDPER_SUB values ('P0142CB001', 'P0142CB001E01', ?, 1, 2, 3, 4, 5)", {time});
    frmLabInfo& page = OpenAt(5);
    EXPECT_EQ(Cells(page.fpSpread(10)), QStringList({"10|1|2|3|4|5", "30|1|2|3|4|5", "60|1|2|3|4|5"}));
    page.SetGrid(10, 2);
    Type(page.fpSpread(10), {"10|1|1|1|12.5|1", "10|2|2|2|2|2"});
    page.SSTab.SetTab(0);
    EXPECT_TRUE(Messages().empty());
    EXPECT_EQ(Rows("select FIELDPER_SUB_TIME, FIELDPER_SUB_TOTAL_HEAD, FIELDPER_SUB_QUANTITY from GEO_FIELDPER_SUB"),
              QStringList({"10|2|2"}));
}

TEST_F(LabInfoCodedTabs, PermeabilityTestsLoadByNumberWithTheFirstTestsReadings)
{
    for (const char* code : {"P0142CB001E02", "P0142CB001E01"})
        StoredPermeability(QString::fromLatin1(code));
    Exec("insert into GEO_FIELDPER_SUB values ('P0142CB001', 'P0142CB001E01', 10, 1, 2, 3, 4, 5)");
    Exec("insert into GEO_FIELDPER_SUB values ('P0142CB001', 'P0142CB001E02', 20, 9, 9, 9, 9, 9)");
    frmLabInfo& page = Open();
    EXPECT_EQ(page.txtNum(5).Text(), "2");
    EXPECT_EQ(GetCellText(page.fpSpread(5), 1, 1), "CB001E01");
    EXPECT_EQ(GetCellText(page.fpSpread(5), 1, 2), "CB001E02");
    EXPECT_EQ(GetCellText(page.fpSpread(5), 0, 1), "P0142CB001E01");
    EXPECT_EQ(Cells(page.fpSpread(10)), QStringList({"10|1|2|3|4|5"}));
    EXPECT_EQ(page.CurSubCode(), "P0142CB001E01");
    EXPECT_EQ(page.LeakImage(), QStringList({"", "0", "0"}));

    // A click on the second test shows its readings.
    page.SSTab.SetTab(5);
    page.fpSpread(5).Click(2, 2);
    EXPECT_EQ(Cells(page.fpSpread(10)), QStringList({"20|9|9|9|9|9"}));
    EXPECT_EQ(page.CurSubCode(), "P0142CB001E02");
}

TEST_F(LabInfoCodedTabs, ChecksOfTheCodedTabsAndTheirSubRows)
{
    struct Case {
        const char* what;
        int tab;
        QStringList rows;
        int sub;  // the sub grid typed into, -1 none
        QStringList subRows;
        const char* message;
    };
    const char* const good = "CB001W01|D|10|15|60|5|0.00012|2.3|A|B|";
    const std::vector<Case> cases = {
        {"water pressure row 2 without checker", 4, {good, "CB001W02|D|10|15|60|5|0.00012|2.3|A||"}, -1, {},
         "2번째 현장수압시험 검수자를 입력하세요!"},
        // Each step message names the column it checks, as the grid heads it; the Lugeon value is checked too.
        {"a step without pressure", 4, {good}, 9, {"CB001W01||30|12|0.00012|3|11.5|2.1"}, "1번째 현장수압_SUB 시험 수압(P, kgf/㎠)을 입력하세요!"},
        {"a step without total head", 4, {good}, 9, {"CB001W01|3||12|0.00012|3|11.5|2.1"}, "1번째 현장수압_SUB 시험 총수두(㎝)를 입력하세요!"},
        {"a step without quantity", 4, {good}, 9, {"CB001W01|3|30||0.00012|3|11.5|2.1"}, "1번째 현장수압_SUB 시험 Quantity (㎤)를 입력하세요!"},
        {"a step without permeability", 4, {good}, 9, {"CB001W01|3|30|12||3|11.5|2.1"}, "1번째 현장수압_SUB 시험 투수계수(K, ㎝/sec)를 입력하세요!"},
        {"a step without Lugeon pressure", 4, {good}, 9, {"CB001W01|3|30|12|0.00012||11.5|2.1"}, "1번째 현장수압_SUB 시험 루전_수압(kgf/㎠)을 입력하세요!"},
        {"a step without Lugeon injection", 4, {good}, 9, {"CB001W01|3|30|12|0.00012|3||2.1"}, "1번째 현장수압_SUB 시험 루전_주입량(ℓ/min)을 입력하세요!"},
        {"step 2 without Lugeon value", 4, {good}, 9, {"CB001W01|3|30|12|0.00012|3|11.5|2.1", "CB001W01|3|30|12|0.00012|3|11.5|"},
         "2번째 현장수압_SUB 시험 루전값(Lu, ℓ/min/m)을 입력하세요!"},
        {"a Lugeon value that is no number", 4, {good}, 9, {"CB001W01|3|30|12|0.00012|3|11.5|2.1x"}, "숫자를 입력하세요"},
        {"pressuremeter without tube type", 6, {"CB001D01|1.5|100|200||K|L"}, -1, {}, "1번째 공내재하시험 튜브종류를 입력하세요!"},
        {"permeability depth abc", 5, {"CB001E01|abc|2|3|4|0.001|A|B|"}, -1, {}, "숫자를 입력하세요"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        frmLabInfo& page = Open();
        (*ui)->Clear();
        page.txtNum(c.tab).SetText(QString::number(c.rows.size()));
        Type(page.fpSpread(c.tab), c.rows);
        if (c.sub >= 0) {
            page.SetGrid(static_cast<short>(c.sub), c.subRows.size());
            Type(page.fpSpread(c.sub), c.subRows);
        }
        (*ui)->AnswerMsgBox();
        EXPECT_FALSE(page.CheckLabInfo());
        EXPECT_EQ(Messages(), std::vector<QString>({QString::fromUtf8(c.message)}));
        EXPECT_EQ(page.SSTab.Tab(), 0);
        UnloadLettingGo();
    }
}

TEST_F(LabInfoCodedTabs, LeavingTheReadingsWithTextThatIsNoNumberSavesNothing)
{
    StoredPermeability("P0142CB001E01");
    Exec("insert into GEO_FIELDPER_SUB values ('P0142CB001', 'P0142CB001E01', 10, 1, 2, 3, 4, 5)");
    frmLabInfo& page = OpenAt(5);
    page.txtNum(0).SetText("1");
    SetCellText(page.fpSpread(10), 2, 1, "abc");
    (*ui)->AnswerMsgBox();
    page.SSTab.SetTab(0);
    EXPECT_EQ(Messages(), std::vector<QString>({"숫자를 입력하세요"}));
    EXPECT_EQ(Rows("select FIELDPER_SUB_TOTAL_HEAD from GEO_FIELDPER_SUB"), QStringList({"1"}));
    EXPECT_EQ(Spt(), QStringList({"1.5|12|30", "3|20|30"}));
    EXPECT_EQ(page.CurGrid(), 5);
    // The tab left is shown again with the readings as typed.
    EXPECT_EQ(page.SSTab.Tab(), 5);
    EXPECT_EQ(GetCellText(page.fpSpread(10), 2, 1), "abc");
    // Next and File, Save stop there too.
    (*ui)->AnswerMsgBox();
    page.cmdNext.SetValue(true);
    EXPECT_TRUE(page.Visible());
    (*ui)->AnswerMsgBox();
    forms::Instance<MainInfo>().File_Save();
    EXPECT_EQ(Messages().size(), 3u);
    EXPECT_EQ(Spt(), QStringList({"1.5|12|30", "3|20|30"}));
}

// A turn to the permeability tab while the count box of the tab left is empty is refused: it saves
// nothing, and the page stays on the tab left with its current grid (and, coming from the water-pressure
// tab, its test code). With the count typed back the turn goes through, and readings typed there, the
// cell reached with the keyboard, go with the page's save: a time typed is stored, and a time emptied is
// refused with its message (the reading's time is its key and must be given) instead of the stored time
// coming back.
TEST_F(LabInfoCodedTabs, ReadingsTypedAfterARefusedTurnAreCheckedAndSavedWithThePage)
{
    StoredPermeability("P0142CB001E01");
    Exec("insert into GEO_FIELDPER_SUB values ('P0142CB001', 'P0142CB001E01', 10.25, 3, 10.25, 10.25, '10.25', 10.25)");
    StoredWaterPressure("P0142CB001W01");
    Exec("insert into GEO_WP_TEST values ('P0142CB001', 'P0142CB001W01', 1, 3, 30, 12, 0.00012, 3, 11.5, 2.1)");
    Exec("update GEO_SITETEST set LEAK_NUM = 1, PRESSURE_NUM = 1");
    const QString time = "select FIELDPER_SUB_TIME from GEO_FIELDPER_SUB where FIELDPER_CODE = 'P0142CB001E01'";
    struct Case {
        int left;               // the tab left, whose count box is emptied
        const char* count;      // its count, typed back
        const char* message;    // the empty count's message
    };
    for (const Case& c : {Case{0, "2", "SPT 횟수를 입력하세요!"}, Case{4, "1", "현장수압시험 횟수를 입력하세요!"}}) {
        SCOPED_TRACE(c.left);
        (*ui)->Clear();
        Exec("update GEO_FIELDPER_SUB set FIELDPER_SUB_TIME = 10.25");
        frmLabInfo& page = OpenAt(c.left);
        forms::TextBox& box = page.txtNum(c.left);
        box.SetFocus();
        box.selectAll();
        PressKey(box, Qt::Key_Backspace);
        (*ui)->AnswerMsgBox();
        page.SSTab.SetTab(5);
        ASSERT_EQ(Messages(), std::vector<QString>({QString::fromUtf8(c.message)}));
        ASSERT_EQ(page.SSTab.Tab(), c.left);
        ASSERT_EQ(page.CurGrid(), c.left);
        box.SetFocus();
        TypeKeys(box, c.count);
        page.SSTab.SetTab(5);
        ASSERT_EQ(page.SSTab.Tab(), 5);
        ASSERT_EQ(page.CurGrid(), 5);
        grid::SpreadGrid& readings = page.fpSpread(10);
        ASSERT_EQ(GetCellText(readings, 1, 1), "10.25");

        OpenCellForTyping(readings, 1, 1);
        PressKey(readings, Qt::Key_A, Qt::ControlModifier);
        TypeKeys(readings, "20");
        PressKey(readings, Qt::Key_Return);
        ASSERT_EQ(GetCellText(readings, 1, 1), "20");
        forms::Instance<MainInfo>().File_Save();
        EXPECT_EQ(Messages().size(), 1u);
        EXPECT_EQ(Rows(time), QStringList({"20"}));

        OpenCellForTyping(readings, 1, 1);
        PressKey(readings, Qt::Key_A, Qt::ControlModifier);
        PressKey(readings, Qt::Key_Backspace);
        PressKey(readings, Qt::Key_Return);
        ASSERT_EQ(GetCellText(readings, 1, 1), "");
        (*ui)->AnswerMsgBox();
        forms::Instance<MainInfo>().File_Save();
        EXPECT_EQ(Messages().size(), 2u);
        if (Messages().size() == 2u)
            EXPECT_EQ(Messages()[1], "1번째 현장투수_SUB 시험 시간간격을 입력하세요!");
        EXPECT_EQ(Rows(time), QStringList({"20"}));
        EXPECT_EQ(GetCellText(readings, 1, 1), "");
        UnloadLettingGo();
    }
}

// Readings typed before a turn whose check failed (the permeability tab's count box emptied) stay on
// show with the permeability tab, the turn refused: the next turn, which passes, stores them with the
// page instead of leaving them behind unsaved.
TEST_F(LabInfoCodedTabs, ReadingsTypedBeforeATurnWhoseCheckFailedGoWithTheNextTurn)
{
    StoredPermeability("P0142CB001E01");
    Exec("insert into GEO_FIELDPER_SUB values ('P0142CB001', 'P0142CB001E01', 10.25, 3, 10.25, 10.25, '10.25', 10.25)");
    Exec("update GEO_SITETEST set LEAK_NUM = 1");
    frmLabInfo& page = OpenAt(5);
    grid::SpreadGrid& readings = page.fpSpread(10);
    OpenCellForTyping(readings, 1, 1);
    PressKey(readings, Qt::Key_A, Qt::ControlModifier);
    TypeKeys(readings, "20");
    PressKey(readings, Qt::Key_Return);
    ASSERT_EQ(GetCellText(readings, 1, 1), "20");
    forms::TextBox& box = page.txtNum(5);
    box.SetFocus();
    box.selectAll();
    PressKey(box, Qt::Key_Backspace);
    (*ui)->AnswerMsgBox();
    page.SSTab.SetTab(0);
    ASSERT_EQ(Messages(), std::vector<QString>({"현장투수시험 횟수를 입력하세요!"}));
    ASSERT_EQ(page.SSTab.Tab(), 5);
    ASSERT_EQ(GetCellText(readings, 1, 1), "20");
    box.SetFocus();
    TypeKeys(box, "1");
    page.SSTab.SetTab(7);
    EXPECT_EQ(page.SSTab.Tab(), 7);
    EXPECT_EQ(Messages().size(), 1u);
    EXPECT_EQ(Rows("select FIELDPER_SUB_TIME from GEO_FIELDPER_SUB"), QStringList({"20"}));
}

TEST_F(LabInfoCodedTabs, PressuremeterRowsTypedAfterTheTabKeyAreStoredUnderTheirCodes)
{
    SetCurrentHoleFromHeader("P0142CB002");
    Select("P0142CB002", {"FIELD_PRESSUREMETER"});
    frmLabInfo& page = OpenAt(6);
    forms::TextBox& box = page.txtNum(6);
    box.SetFocus();
    box.selectAll();
    QTest::keyClicks(&box, "2");
    ASSERT_EQ(page.fpSpread(6).MaxRows(), 2);
    Type(page.fpSpread(6), {"CB002D01|1.5|100|200|NX|A|B", "CB002D02|3|110|210|NX|A|B"});
    page.cmdNext.SetValue(true);
    EXPECT_TRUE(Messages().empty());
    EXPECT_EQ(Rows("select HOLE_CODE, FIELDPRES_CODE, FIELDPRES_DEPTH, FIELDPRES_TUBE_TYPE, GRAPH_IMAGE from "
                   "GEO_FIELD_PRESSUREMETER order by FIELDPRES_CODE"),
              QStringList({"P0142CB002|P0142CB002D01|1.5|NX|~", "P0142CB002|P0142CB002D02|3|NX|~"}));
}

TEST_F(LabInfoCodedTabs, ALoweredCountRemovesTheTestsAboveItWithStepsAndPictures)
{
    for (const char* code : {"P0142CB001W01", "P0142CB001W02", "P0142CB001W03"})
        StoredWaterPressure(code, QString(code) + ".jpg");
    for (const char* code : {"P0142CB001W01", "P0142CB001W03"}) {
        Exec("insert into GEO_WP_TEST values ('P0142CB001', ?, 1, 1, 1, 1, 1, 1, 1, 1)", {QString::fromLatin1(code)});
        PutPicture(kFolder, QString(code) + ".jpg", "jpeg");
    }
    Exec("insert into GEO_FIELD_WATERPRESSURE (HOLE_CODE, WP_CODE) values ('P0142CB002', 'P0142CB002W03')");
    Exec("update GEO_SITETEST set PRESSURE_NUM = 3");
    frmLabInfo& page = Open();
    page.txtNum(4).SetText("2");
    (*ui)->AnswerMsgBox(forms::vbYes);
    page.cmdNext.SetValue(true);
    EXPECT_EQ(Messages(), std::vector<QString>({"CB001W03 시험과 그 시험결과, 그래프 그림을 삭제하시겠습니까?"}));
    EXPECT_EQ(Rows("select WP_CODE from GEO_FIELD_WATERPRESSURE order by WP_CODE"),
              QStringList({"P0142CB001W01", "P0142CB001W02", "P0142CB002W03"}));
    EXPECT_EQ(Rows("select WP_CODE from GEO_WP_TEST"), QStringList({"P0142CB001W01"}));
    EXPECT_EQ(Pictures(kFolder).size(), 1);
    EXPECT_EQ(Stored(kFolder, "P0142CB001W01.jpg"), "jpeg");
    // Loaded again, the third test stays gone.
    Open();
    EXPECT_EQ(page.txtNum(4).Text(), "2");
}

// A count box clicked into, refused a third digit (the box shows the grid's count again), then 0 typed
// and the box left: the test list has no rows, and the readings grid no readings (it never shows a test's readings under another list). Raised again before
// the save, the test comes back with its readings; saved at 0 (the question answered 예), the test goes
// and its readings with it, so the page loaded again shows neither.
TEST_F(LabInfoCodedTabs, ATestCutOffByTheCountKeepsItsReadingsUntilTheSaveRemovesThem)
{
    StoredPermeability("P0142CB001E01");
    Exec("insert into GEO_FIELDPER_SUB values ('P0142CB001', 'P0142CB001E01', 10.25, 3, 10.25, 10.25, '10.25', 10.25)");
    Exec("update GEO_SITETEST set LEAK_NUM = 1");
    const QStringList readings{"10.25|3|10.25|10.25|10.25|10.25"};
    const QStringList test{"CB001E01|1|2|3|4|0.001|A|B|"};
    for (const bool raisedAgain : {true, false}) {
        SCOPED_TRACE(raisedAgain);
        (*ui)->Clear();
        frmLabInfo& page = OpenAt(5);
        ASSERT_EQ(Cells(page.fpSpread(10)), readings);
        forms::TextBox& box = page.txtNum(5);
        QTest::mouseClick(&box, Qt::LeftButton);
        box.selectAll();
        (*ui)->AnswerMsgBox();
        QTest::keyClicks(&box, "123");
        EXPECT_EQ(Messages(), std::vector<QString>({"주의: 최고 2 자리까지의 값을 입력하세요."}));
        EXPECT_EQ(page.fpSpread(5).MaxRows(), 1);
        // The count refused, the box shows the grid's count again, selected: "0" typed over it cuts the test.
        EXPECT_EQ(box.Text(), "1");
        EXPECT_EQ(box.selectedText(), "1");
        QTest::keyClicks(&box, "0");
        QTest::mouseClick(&page.txtHoleCode, Qt::LeftButton);
        EXPECT_EQ(box.Text(), "0");
        EXPECT_EQ(page.fpSpread(5).MaxRows(), 0);
        EXPECT_EQ(page.fpSpread(10).MaxRows(), 0);
        EXPECT_EQ(page.CurSubCode(), "");
        if (raisedAgain) {
            QTest::mouseClick(&box, Qt::LeftButton);
            box.selectAll();
            QTest::keyClicks(&box, "1");
            QTest::mouseClick(&page.txtHoleCode, Qt::LeftButton);
            EXPECT_EQ(Cells(page.fpSpread(5)), test);
            EXPECT_EQ(Cells(page.fpSpread(10)), readings);
        } else {
            (*ui)->AnswerMsgBox(forms::vbYes);
        }
        QTest::mouseClick(&page.cmdPrev, Qt::LeftButton);
        EXPECT_EQ(Messages().size(), raisedAgain ? 1u : 2u);
        EXPECT_FALSE(page.Visible());
        const QStringList stored = Rows("select FIELDPER_SUB_TIME, FIELDPER_SUB_TOTAL_HEAD, FIELDPER_SUB_FALLING_HEAD, "
                                        "FIELDPER_SUB_WATER_LOOSE, FIELDPER_SUB_QUANTITY, FIELDPER_SUB_PERMEABILITY "
                                        "from GEO_FIELDPER_SUB where FIELDPER_CODE = 'P0142CB001E01'");
        EXPECT_EQ(stored, raisedAgain ? readings : QStringList());
        EXPECT_EQ(Rows("select count(*) from GEO_FIELD_PERMEABILITY"), QStringList({raisedAgain ? "1" : "0"}));
        EXPECT_EQ(Rows("select LEAK_NUM from GEO_SITETEST"), QStringList({raisedAgain ? "1" : "0"}));

        // Loaded again the page shows what was stored.
        frmLabInfo& again = OpenAt(5);
        EXPECT_EQ(again.txtNum(5).Text(), raisedAgain ? "1" : "0");
        EXPECT_EQ(Cells(again.fpSpread(5)), raisedAgain ? test : QStringList());
        EXPECT_EQ(Cells(again.fpSpread(10)), raisedAgain ? readings : QStringList());
        UnloadLettingGo();
    }
}

// A save that removes the test whose readings or steps are on show empties their grid: a new test that
// later takes the removed test's number starts without them.
TEST_F(LabInfoCodedTabs, ANewTestInThePlaceOfARemovedOneGetsNoneOfItsReadingsOrSteps)
{
    StoredPermeability("P0142CB001E01");
    Exec("insert into GEO_FIELDPER_SUB values ('P0142CB001', 'P0142CB001E01', 10.25, 3, 10.25, 10.25, '10.25', 10.25)");
    StoredWaterPressure("P0142CB001W01");
    Exec("insert into GEO_WP_TEST values ('P0142CB001', 'P0142CB001W01', 1, 3, 30, 12, 0.00012, 3, 11.5, 2.1)");
    Exec("update GEO_SITETEST set LEAK_NUM = 1, PRESSURE_NUM = 1");
    struct Case {
        int tab, sub;
        const char* row;
        QString stored;
    };
    const Case cases[] = {
        {5, 10, "CB001E01|5|6|7|8|0.002|C|D|", "select count(*) from GEO_FIELDPER_SUB"},
        {4, 9, "CB001W01|D|20|25|60|5|0.00012|2.3|C|D|", "select count(*) from GEO_WP_TEST"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tab);
        frmLabInfo& page = OpenAt(c.tab);
        ASSERT_EQ(page.fpSpread(c.sub).MaxRows(), 1);
        page.txtNum(c.tab).SetText("0");
        (*ui)->Clear();
        (*ui)->AnswerMsgBox(forms::vbYes);
        page.SSTab.SetTab(0);
        EXPECT_EQ(Messages().size(), 1u);
        (*ui)->Clear();
        EXPECT_EQ(Rows(c.stored), QStringList({"0"}));
        EXPECT_EQ(page.fpSpread(c.sub).MaxRows(), 0);
        EXPECT_EQ(page.CurSubCode(), "");

        page.SSTab.SetTab(c.tab);
        page.txtNum(c.tab).SetText("1");
        Type(page.fpSpread(c.tab), {QString::fromUtf8(c.row)});
        page.SSTab.SetTab(0);
        EXPECT_TRUE(Messages().empty());
        EXPECT_EQ(Rows(c.stored), QStringList({"0"}));
        frmLabInfo& again = OpenAt(c.tab);
        EXPECT_EQ(Cells(again.fpSpread(c.tab)), QStringList({QString::fromUtf8(c.row)}));
        EXPECT_EQ(again.fpSpread(c.sub).MaxRows(), 0);
        UnloadLettingGo();
    }
}

TEST_F(LabInfoCodedTabs, AFailedSaveKeepsThePicturesOfTheTestsItWouldRemove)
{
    for (const char* code : {"P0142CB001W01", "P0142CB001W02"})
        StoredWaterPressure(code, QString(code) + ".jpg");
    PutPicture(kFolder, "P0142CB001W02.jpg", "jpeg");
    Exec("update GEO_SITETEST set PRESSURE_NUM = 2");
    FailOn("GEO_FIELD_WATERPRESSURE", "delete", "1");
    frmLabInfo& page = Open();
    page.txtNum(4).SetText("1");
    (*ui)->AnswerMsgBox();
    EXPECT_FALSE(page.SaveLabInfo(100));
    EXPECT_EQ(Rows("select count(*) from GEO_FIELD_WATERPRESSURE"), QStringList({"2"}));
    EXPECT_EQ(Stored(kFolder, "P0142CB001W02.jpg"), "jpeg");
}

TEST_F(LabInfoCodedTabs, PreviousSavesTheStepsShownOrAsksWhenTheyFail)
{
    StoredWaterPressure("P0142CB001W01");
    Exec("update GEO_SITETEST set PRESSURE_NUM = 1");
    for (const bool good : {false, true}) {
        SCOPED_TRACE(good);
        (*ui)->Clear();
        frmLabInfo& page = OpenAt(4);
        page.SetGrid(9, 1);
        Type(page.fpSpread(9), {good ? "CB001W01|3|30|12|0.00012|3|11.5|2.1" : "CB001W01||30|12|0.00012|3|11.5|2.1"});
        if (!good)
            (*ui)->AnswerMsgBox().AnswerMsgBox(forms::vbNo);
        page.cmdPrev.SetValue(true);
        if (good) {
            EXPECT_TRUE(Messages().empty());
            EXPECT_FALSE(page.Visible());
            EXPECT_EQ(Rows("select WPTEST_ORDER, WPTEST_WATER_PRESSURE from GEO_WP_TEST"), QStringList({"1|3"}));
        } else {
            const std::vector<QString> messages = Messages();
            ASSERT_EQ(messages.size(), 2u);
            EXPECT_EQ(messages[0], "1번째 현장수압_SUB 시험 수압(P, kgf/㎠)을 입력하세요!");
            EXPECT_TRUE(messages[1].startsWith("데이터 입력이 완료되지 않았습니다."));
            EXPECT_TRUE(page.Visible());
            EXPECT_TRUE(Rows("select * from GEO_WP_TEST").isEmpty());
        }
        UnloadLettingGo();
    }
}

// The steps or readings shown are stored with the page, in its transaction: a page save that fails
// leaves none of them stored, whichever command saved it.
TEST_F(LabInfoCodedTabs, StepsShownAreStoredWithThePageOrNotAtAll)
{
    StoredWaterPressure("P0142CB001W01");
    Exec("update GEO_SITETEST set PRESSURE_NUM = 1");
    struct Case {
        const char* command;
        std::function<void(frmLabInfo&)> give;
    };
    const Case cases[] = {
        {"다음", [](frmLabInfo& page) { page.cmdNext.SetValue(true); }},
        {"이전", [](frmLabInfo& page) { page.cmdPrev.SetValue(true); }},
        {"tab", [](frmLabInfo& page) { page.SSTab.SetTab(0); }},
        {"저장", [](frmLabInfo& page) { EXPECT_FALSE(page.Save()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        (*ui)->Clear();
        frmLabInfo& page = OpenAt(4);
        page.SetGrid(9, 1);
        Type(page.fpSpread(9), {"CB001W01|3|30|12|0.00012|3|11.5|2.1"});
        FailOn("GEO_SITETEST", "update", "1");
        (*ui)->AnswerMsgBox();
        c.give(page);
        const std::vector<QString> messages = Messages();
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_TRUE(messages[0].startsWith("현장시험 자료를 저장할 수 없습니다.")) << messages[0].toStdString();
        EXPECT_TRUE(page.Visible());
        EXPECT_EQ(page.SSTab.Tab(), 4);
        EXPECT_TRUE(Rows("select * from GEO_WP_TEST").isEmpty());
        Exec("drop trigger fail_half_way");
        UnloadLettingGo();
    }
    frmLabInfo& page = OpenAt(4);
    page.SetGrid(9, 1);
    Type(page.fpSpread(9), {"CB001W01|3|30|12|0.00012|3|11.5|2.1"});
    EXPECT_TRUE(page.Save());
    EXPECT_EQ(Rows("select WPTEST_ORDER, WPTEST_WATER_PRESSURE from GEO_WP_TEST"), QStringList({"1|3"}));
}

TEST_F(LabInfoCodedTabs, ACancelledPickLogsNothing)
{
    frmLabInfo& page = OpenAt(4);
    page.txtNum(4).SetText("1");
    page.fpSpread(4).Click(2, 1);
    (*ui)->AnswerOpen(QString());
    page.cmdPicture.SetValue(true);
    EXPECT_TRUE(Messages().empty());
    EXPECT_EQ(page.PressureImage().value(1, "0"), "0");
    QFile log(ErrLogPath(kFormLogFile));
    EXPECT_FALSE(log.open(QIODevice::ReadOnly) && log.readAll().contains("cmdPicture_Click"));
}

TEST_F(LabInfoCodedTabs, StoredCodesWithAGapLoadAndSaveAsTheyAre)
{
    StoredWaterPressure("P0142CB001W03");
    StoredWaterPressure("P0142CB001W01");
    Exec("insert into GEO_WP_TEST values ('P0142CB001', 'P0142CB001W03', 1, 1, 1, 1, 1, 1, 1, 1)");
    frmLabInfo& page = Open();
    EXPECT_EQ(page.txtNum(4).Text(), "2");
    EXPECT_EQ(GetCellText(page.fpSpread(4), 1, 1), "CB001W01");
    EXPECT_EQ(GetCellText(page.fpSpread(4), 1, 2), "CB001W03");
    page.cmdNext.SetValue(true);
    EXPECT_TRUE(Messages().empty());
    EXPECT_EQ(Rows("select WP_CODE from GEO_FIELD_WATERPRESSURE order by WP_CODE"),
              QStringList({"P0142CB001W01", "P0142CB001W03"}));
    EXPECT_EQ(Rows("select WP_CODE from GEO_WP_TEST"), QStringList({"P0142CB001W03"}));
}

// The picture buttons act on the test reached with the arrow keys, as on the test clicked.
TEST_F(LabInfoCodedTabs, ThePictureButtonsActOnTheTestReachedWithTheArrowKeys)
{
    frmLabInfo& page = OpenAt(6);
    page.txtNum(6).SetText("3");
    grid::SpreadGrid& grid = page.fpSpread(6);
    ClickCell(grid, 2, 1);
    PressKey(grid, Qt::Key_Escape);
    PressKey(grid, Qt::Key_Down);
    ASSERT_EQ(grid.ActiveRow(), 2);
    PickedFile("d2.jpg", Qt::green);
    (*ui)->AnswerOpen(PickedPath("d2.jpg"));
    QTest::mouseClick(&page.cmdPicture, Qt::LeftButton);
    EXPECT_EQ(page.JeahaImage().value(1, "0"), "0");
    EXPECT_EQ(page.JeahaImage().value(2), "P0142CB001D02.jpg");
    EXPECT_EQ(page.JeahaLocal().value(2), PickedPath("d2.jpg"));

    // Up to the first test, whose picture 삭제 leaves the second test's pick; down again, it takes it.
    ClickCell(grid, 2, 2);
    PressKey(grid, Qt::Key_Escape);
    PressKey(grid, Qt::Key_Up);
    ASSERT_EQ(grid.ActiveRow(), 1);
    QTest::mouseClick(&page.cmdPic_Delete, Qt::LeftButton);
    EXPECT_EQ(page.JeahaImage().value(2), "P0142CB001D02.jpg");
    ClickCell(grid, 2, 1);
    PressKey(grid, Qt::Key_Escape);
    PressKey(grid, Qt::Key_Down);
    ASSERT_EQ(grid.ActiveRow(), 2);
    QTest::mouseClick(&page.cmdPic_Delete, Qt::LeftButton);
    EXPECT_EQ(page.JeahaImage().value(2), "0");
    EXPECT_TRUE(Messages().empty());
    // Nothing reached the picture folder.
    EXPECT_TRUE(Pictures("FIELD_PRESSUREMETER").isEmpty());
    UnloadLettingGo();
}
