// The borehole page with the map (district move, picking a position, putting the borehole on the map
// from its coordinates) and its two photos.
#include "tests/app/entry/HolePageFixture.h"

#include "app/foundation/DataPages.h"
#include "app/foundation/ErrorLog.h"
#include "app/foundation/TestPictures.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

namespace {

// Seoul's 중구 as geo_m_district holds it.
const QString kSeoulJungguMove = QStringLiteral("OnMove 197066 202088 448359 453359");
const QString kPickMessage = QStringLiteral(
    "지도의 정확한 위치에서 마우스의 Left Button을 클릭하신 후, Right Button을 클릭하셔서 저장을 하신면 됩니다.");

QByteArray Bytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The SHA-256 of a file; empty when there is no file.
QByteArray Checksum(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256).toHex()
                                       : QByteArray();
}

}  // namespace

class HoleMap : public HolePage {
protected:
    // The stored CB001 (Seoul 중구, central origin, the reference position 198000.5 / 451000.25).
    frmHole& StoredHole()
    {
        Exec(kStoredCB001);
        frmHole& page = Load("P0142CB001");
        map->calls.clear();
        return page;
    }
};

TEST_F(HoleMap, MapMoveGoesToTheExtentOfTheChosenDistrict)
{
    frmHole& page = StoredHole();
    page.MapMove();
    EXPECT_EQ(map->calls, QStringList{kSeoulJungguMove});

    // A middle district without a row, or no large district: the map stays where it is, silently.
    struct Case {
        const char* large;
        bool clearMiddle;
    };
    for (const Case c : {Case{"부산광역시", true}, Case{"", false}}) {
        SCOPED_TRACE(c.large);
        map->calls.clear();
        if (*c.large)
            page.cbLdistrict.SetText(c.large);
        else
            page.cbLdistrict.SetListIndex(-1);
        if (c.clearMiddle)
            page.cbMdistrict.Clear();
        page.MapMove();
        EXPECT_TRUE(map->calls.isEmpty()) << map->calls.join("; ").toStdString();
    }
    EXPECT_TRUE((*ui)->Transcript().empty());
}

TEST_F(HoleMap, PickingOnTheMapNeedsABoreholeAndASystem)
{
    struct Case {
        const char* holeCode;
        bool withSystem;
        const char* message;
    };
    for (const Case c : {Case{"", true, "시추공을 입력하세요"}, Case{"P0142", true, "시추공을 입력하세요"},
                         Case{"P0142CB001", false, "시추좌표의 원점을 입력하세요"}}) {
        SCOPED_TRACE(c.message);
        frmHole& page = StoredHole();
        // The page loaded without a borehole (a project without holes); a hole the tree makes current
        // afterwards is not the page's.
        if (QString(c.holeCode).size() < 10) {
            const QStringList holes = gHoleNums;
            gHoleNums.clear();
            SetCurrentHoleFromHeader(c.holeCode);
            page.SettingHole();
            gHoleNums = holes;
            SetCurrentHoleFromHeader("P0142CB001");
            map->calls.clear();
        }
        if (!c.withSystem)
            page.cbCoordinate.SetListIndex(-1);
        (*ui)->Clear();
        (*ui)->AnswerMsgBox();
        page.cmdHole.SetValue(true);
        ExpectCheckMessage(c.message);
        EXPECT_TRUE(map->calls.isEmpty()) << map->calls.join("; ").toStdString();
        Exec("delete from GEO_HEADER");
    }
}

TEST_F(HoleMap, APickedPositionArrivesInThePageBoxesInTheChosenSystem)
{
    frmHole& page = StoredHole();
    page.Show();
    (*ui)->AnswerMsgBox();
    page.cmdHole.SetValue(true);
    // The district first, then the mode for placing this borehole under its full code.
    EXPECT_EQ(map->calls, QStringList({kSeoulJungguMove, "ControlHole 1 P0142CB001"}));
    ExpectCheckMessage(kPickMessage);

    // The user picks and chooses "저장": the control fires GetInsertPos.
    double x = 198123.25, y = 451234.5;
    emit map->GetInsertPos(x, y);
    EXPECT_EQ(Main().MidCurPosX, "198,123.25");
    EXPECT_EQ(Main().MidCurPosY, "451,234.5");
    EXPECT_EQ(page.txtX.Text(), "198123.25");
    EXPECT_EQ(page.txtY.Text(), "451234.5");

    // Under the eastern origin a pick shows converted: the reference point of the coordinate tests,
    // whose expected values come from PROJ's cs2cs (the command is given there).
    page.cbCoordinate.SetText("동부원점");
    x = 198000.5;
    y = 451000.25;
    emit map->GetInsertPos(x, y);
    EXPECT_NEAR(vb::CDbl(page.txtX.Text()), 21299.1584, 0.01);
    EXPECT_NEAR(vb::CDbl(page.txtY.Text()), 452923.1800, 0.01);
    EXPECT_EQ(Main().MidCurPosX, "198,000.5");

    // Saved as picked: the shown numbers, rounded to the millimetre in another grid, are not taken back.
    (*ui)->Clear();
    ASSERT_TRUE(page.SaveHoleData());
    EXPECT_EQ(Header("HOLE_LOCATION_TM_X, HOLE_LOCATION_TM_Y", "P0142CB001"), QStringList{"198000.5|451000.25"});
}

// A picked point keeps its three decimals ("###,###,###.###") into the boxes and the row, whatever its
// size and however many of its decimals are zeros.
TEST_F(HoleMap, APickedPointKeepsItsDecimalsIntoTheBoxesAndTheRow)
{
    struct Case {
        double x, y;
        const char* held;   // MidCurPosX|MidCurPosY
        const char* boxes;  // txtX|txtY
        const char* stored; // HOLE_LOCATION_TM_X, _Y, HOLE_OR_TM_X, _Y
    };
    const Case cases[] = {
        {234853.228, 320780.859, "234,853.228|320,780.859", "234853.228|320780.859",
         "234853.228|320780.859|234853.228|320780.859"},
        {999.125, 512.5, "999.125|512.5", "999.125|512.5", "999.125|512.5|999.125|512.5"},
        {234853.100, 320780.0, "234,853.1|320,780.", "234853.1|320780.", "234853.1|320780|234853.1|320780"},
        {198000.05, 451000.001, "198,000.05|451,000.001", "198000.05|451000.001",
         "198000.05|451000.001|198000.05|451000.001"},
    };
    frmHole& page = StoredHole();
    page.Show();
    page.cbCoordinate.SetText("중부원점");
    for (Case c : cases) {
        SCOPED_TRACE(c.held);
        emit map->GetInsertPos(c.x, c.y);
        EXPECT_EQ(Main().MidCurPosX + "|" + Main().MidCurPosY, c.held);
        EXPECT_EQ(page.txtX.Text() + "|" + page.txtY.Text(), c.boxes);
        (*ui)->Clear();
        ASSERT_TRUE(page.SaveHoleData());
        EXPECT_EQ(Header("HOLE_LOCATION_TM_X, HOLE_LOCATION_TM_Y, HOLE_OR_TM_X, HOLE_OR_TM_Y", "P0142CB001"),
                  QStringList{c.stored});
    }
}

TEST_F(HoleMap, TypedCoordinatesPutTheMarkerThereAndCentreTheMap)
{
    frmHole& page = StoredHole();
    page.txtX.SetText("200,100.5");
    page.txtY.SetText("450,000");
    page.cmdInput.SetValue(true);
    EXPECT_TRUE((*ui)->Transcript().empty());
    EXPECT_EQ(Main().MidCurPosX, "200,100.5");
    // Every marker of the borehole goes first (one borehole, one marker), under its code and its number;
    // the current borehole is marked again.
    EXPECT_EQ(map->calls, QStringList({"RemoveHoles P0142CB001 CB001", "AddHole 200100.5 450000 CB001",
                                       "SelectHole CB001", "OnMove 198600.5 201600.5 448500 451500"}));
}

TEST_F(HoleMap, APickReplacesTheBoreholesMarkerAndIsTakenBackWhenTheBoreholeIsLeftUnsaved)
{
    frmHole& page = StoredHole();
    page.Show();
    (*ui)->AnswerMsgBox();
    page.cmdHole.SetValue(true);
    map->calls.clear();
    double x = 198123, y = 451234;
    emit map->GetInsertPos(x, y);
    EXPECT_EQ(map->calls, QStringList({"RemoveHoles P0142CB001 CB001", "AddHole 198123 451234 CB001", "SelectHole CB001"}));

    // Another borehole loaded without a save: CB001 is shown where it is stored, once; then nothing more.
    map->calls.clear();
    Load("P0142CB002");
    EXPECT_EQ(map->calls, QStringList({"RemoveHoles P0142CB001 CB001", "AddHole 198000.5 451000.25 CB001"}));
    map->calls.clear();
    page.SettingHole();
    page.Hide();
    EXPECT_TRUE(map->calls.isEmpty()) << map->calls.join("; ").toStdString();

    // CB002 has no row: a pick for it, the page closed without a save, and it is off the map again.
    page.Show();
    page.cbCoordinate.SetText("중부원점");
    emit map->GetInsertPos(x, y);
    map->calls.clear();
    page.Hide();
    EXPECT_EQ(map->calls, QStringList{"RemoveHoles P0142CB002 CB002"});
    EXPECT_EQ((*ui)->Messages(), std::vector<QString>{kPickMessage});
}

TEST_F(HoleMap, WithoutCoordinatesNothingGoesToTheMap)
{
    // CB002 has no row: no position is held and the boxes are empty.
    frmHole& page = Load("P0142CB002");
    map->calls.clear();
    (*ui)->AnswerMsgBox().AnswerMsgBox().AnswerMsgBox();
    page.cmdInput.SetValue(true);
    // The checks of the two empty boxes, then the missing position (no title of its own, no icon).
    EXPECT_EQ((*ui)->Messages(), std::vector<QString>({"TM(X)좌표를 숫자로 입력하세요", "TM(Y)좌표를 숫자로 입력하세요",
                                                        "좌표를 입력하세요."}));
    EXPECT_EQ((*ui)->Transcript().back().style, forms::vbOKOnly);
    EXPECT_EQ((*ui)->Transcript().back().title, QCoreApplication::applicationName());
    EXPECT_TRUE(map->calls.isEmpty()) << map->calls.join("; ").toStdString();
    // The page is not left capturing: a later pick is shown, not taken from the empty boxes.
    page.cbCoordinate.SetText("중부원점");
    double x = 198000.5, y = 451000.25;
    emit map->GetInsertPos(x, y);
    EXPECT_EQ(page.txtX.Text(), "198000.5");
}

TEST_F(HoleMap, TheSavePutsTheBoreholeOnTheMap)
{
    frmHole& page = Load("P0142CB002");
    FillValid(page);
    map->calls.clear();
    ASSERT_TRUE(page.SaveHoleData());
    EXPECT_EQ(map->calls, QStringList({"RemoveHoles P0142CB002 CB002", "AddHole 198000.5 451000.25 CB002",
                                       "SelectHole CB002", "OnMove 196500.5 199500.5 449500.25 452500.25"}));
    // Saved: the page hidden leaves the marker where it is.
    map->calls.clear();
    page.Hide();
    EXPECT_TRUE(map->calls.isEmpty()) << map->calls.join("; ").toStdString();
    EXPECT_EQ(Header("HOLE_LOCATION_TM_X, HOLE_LOCATION_TM_Y", "P0142CB002"), QStringList{"198000.5|451000.25"});
}

// --- Photos ---

class HolePhotos : public HoleMap {
protected:
    void SetUp() override
    {
        HoleMap::SetUp();
        ASSERT_TRUE(sources.isValid());
        site = MakeJpeg("site.jpg", Qt::green);
        core = MakeJpeg("core.jpg", Qt::blue);
    }

    QString MakeJpeg(const QString& name, Qt::GlobalColor colour)
    {
        QImage picture(16, 12, QImage::Format_RGB32);
        picture.fill(colour);
        const QString path = sources.filePath(name);
        EXPECT_TRUE(picture.save(path, "JPG"));
        return path;
    }

    static QString Stored(const char* name) { return gImagePath + "/HOLE/" + name; }

    // Picks a file for photo Index through the page's button.
    void Pick(frmHole& page, int Index, const QString& path)
    {
        (*ui)->AnswerOpen(path);
        page.cmdPic(Index).SetValue(true);
    }

    static QStringList HoleFolder()
    {
        return QDir(gImagePath + "/HOLE").entryList(QDir::Files | QDir::Hidden, QDir::Name);
    }

    QTemporaryDir sources;
    QString site, core;
};

TEST_F(HolePhotos, APickedPhotoIsCopiedShownAndSaved)
{
    frmHole& page = StoredHole();
    ASSERT_FALSE(QDir(gImagePath + "/HOLE").exists());
    Pick(page, 0, site);
    Pick(page, 1, core);
    ASSERT_EQ((*ui)->Transcript().size(), 2u);
    EXPECT_EQ((*ui)->FileRequests()[0].title, "File Open");
    EXPECT_EQ((*ui)->FileRequests()[0].filter, "*.jpg|*.jpg");
    // Nothing reaches the folder before the page is saved.
    EXPECT_FALSE(QDir(gImagePath + "/HOLE").exists());
    EXPECT_EQ(page.strPicName[1], "P0142CB001_I1.jpg");
    EXPECT_EQ(page.strPicLocal[1], site);
    EXPECT_EQ(page.strPicName[2], "P0142CB001_I2.jpg");
    EXPECT_EQ(page.strPicLocal[2], core);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(page.txtPic(i).Text(), i == 0 ? site : core);
        EXPECT_FALSE(page.Label_Img(i).Visible());
        EXPECT_FALSE(page.Image1(i).Picture().IsEmpty());
    }
    // Nothing is written until the page is saved; then the names and the picked paths are.
    EXPECT_EQ(Header("SITE_PIC, SITE_LOCAL, CORE_PIC, CORE_LOCAL", "P0142CB001"), QStringList{"~|~|~|~"});
    ASSERT_TRUE(page.SaveHoleData());
    EXPECT_EQ(Header("SITE_PIC, SITE_LOCAL, SITE_DESC, CORE_PIC, CORE_LOCAL, CORE_DESC", "P0142CB001"),
              QStringList{"P0142CB001_I1.jpg|" + site + "|현장|P0142CB001_I2.jpg|" + core + "|코어"});
    // The folder is made; each copy is byte for byte the picked file, and nothing else is left there.
    EXPECT_EQ(HoleFolder(), QStringList({"P0142CB001_I1.jpg", "P0142CB001_I2.jpg"}));
    EXPECT_EQ(Bytes(Stored("P0142CB001_I1.jpg")), Bytes(site));
    EXPECT_EQ(Bytes(Stored("P0142CB001_I2.jpg")), Bytes(core));
}

TEST_F(HolePhotos, ANewPickReplacesTheStoredCopyUnderTheSameName)
{
    frmHole& page = StoredHole();
    Pick(page, 0, site);
    ASSERT_TRUE(page.SaveHoleData());
    const QString other = MakeJpeg("other.jpg", Qt::red);
    Pick(page, 0, other);
    EXPECT_EQ(Bytes(Stored("P0142CB001_I1.jpg")), Bytes(site));  // until the page is saved
    ASSERT_TRUE(page.SaveHoleData());
    EXPECT_EQ(HoleFolder(), QStringList{"P0142CB001_I1.jpg"});
    EXPECT_EQ(Bytes(Stored("P0142CB001_I1.jpg")), Bytes(other));
    EXPECT_EQ(page.strPicName[1], "P0142CB001_I1.jpg");
    EXPECT_EQ(page.strPicLocal[1], other);
}

TEST_F(HolePhotos, CancellingOrPickingTheStoredCopyChangesNothing)
{
    frmHole& page = StoredHole();
    Pick(page, 0, site);
    ASSERT_TRUE(page.SaveHoleData());
    const QByteArray before = Bytes(Stored("P0142CB001_I1.jpg"));
    for (const QString& answer : {QString(), Stored("P0142CB001_I1.jpg")}) {
        SCOPED_TRACE(answer.toStdString());
        Pick(page, 0, answer);
        EXPECT_EQ(Bytes(Stored("P0142CB001_I1.jpg")), before);
        EXPECT_EQ(HoleFolder(), QStringList{"P0142CB001_I1.jpg"});
        EXPECT_EQ(page.strPicLocal[1], site);
        EXPECT_EQ(page.txtPic(0).Text(), site);
        EXPECT_FALSE(page.Label_Img(0).Visible());
    }
    // Only the file dialogs: no message, and nothing logged.
    EXPECT_EQ((*ui)->Messages().size(), 0u);
    EXPECT_FALSE(LogText().contains("cmdPic_Click"));
}

TEST_F(HolePhotos, AFailedCopyIsToldAndKeepsTheStoredPhoto)
{
    frmHole& page = StoredHole();
    Pick(page, 0, site);
    ASSERT_TRUE(page.SaveHoleData());
    (*ui)->AnswerOpen(sources.filePath("gone.jpg")).AnswerMsgBox();
    page.cmdPic(0).SetValue(true);
    const auto messages = (*ui)->Messages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(messages[0].startsWith("사진을 복사할 수 없습니다.\r\n"));
    EXPECT_EQ((*ui)->Transcript().back().title, "오류");
    EXPECT_TRUE(LogText().contains(" [Err]Hole-> cmdPic_Click "));
    EXPECT_EQ(HoleFolder(), QStringList{"P0142CB001_I1.jpg"});
    EXPECT_EQ(Bytes(Stored("P0142CB001_I1.jpg")), Bytes(site));
    EXPECT_EQ(page.strPicLocal[1], site);
}

TEST_F(HolePhotos, AFileThatIsNoPictureIsToldAndKeepsTheStoredPhoto)
{
    frmHole& page = StoredHole();
    Pick(page, 0, site);
    ASSERT_TRUE(page.SaveHoleData());
    // What a slip in the file dialog picks: an empty file, a project database named as a photo, text.
    const struct {
        const char* name;
        QByteArray bytes;
    } notPictures[] = {
        {"empty.jpg", QByteArray()},
        {"project.jpg", QByteArray("SQLite format 3\0", 16) + QByteArray(4080, '\1')},
        {"notes.jpg", QByteArray("시추 메모\r\n")},
    };
    for (const auto& file : notPictures) {
        SCOPED_TRACE(file.name);
        const QString path = sources.filePath(file.name);
        QFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(file.bytes);
        out.close();
        const std::size_t before = (*ui)->Messages().size();
        (*ui)->AnswerOpen(path).AnswerMsgBox();
        page.cmdPic(0).SetValue(true);
        const auto messages = (*ui)->Messages();
        ASSERT_EQ(messages.size(), before + 1);
        EXPECT_TRUE(messages.back().startsWith("사진을 복사할 수 없습니다.\r\n"));
        EXPECT_TRUE(messages.back().contains("is no picture"));
        EXPECT_EQ(HoleFolder(), QStringList{"P0142CB001_I1.jpg"});
        EXPECT_EQ(Bytes(Stored("P0142CB001_I1.jpg")), Bytes(site));
        EXPECT_EQ(page.strPicLocal[1], site);
        EXPECT_EQ(page.txtPic(0).Text(), site);
    }
}

TEST_F(HolePhotos, WithoutGraphImagesTheBoxHoldsTheStoredName)
{
    frmHole& page = StoredHole();
    gUseGraphImages = false;
    Pick(page, 1, core);
    EXPECT_EQ(page.txtPic(1).Text(), "P0142CB001_I2.jpg");
    EXPECT_EQ(page.strPicName[2], "0");
    EXPECT_TRUE(page.Label_Img(1).Visible());
    ASSERT_TRUE(page.SaveHoleData());
    EXPECT_EQ(Bytes(Stored("P0142CB001_I2.jpg")), Bytes(core));
}

// The delete button changes the page and its edit state only: the photo leaves the page (box emptied,
// hint shown, an empty name held), and the page's save writes the pair as null and then removes the file.
TEST_F(HolePhotos, DeletingAPhotoIsWrittenByTheSaveOnly)
{
    frmHole& page = StoredHole();
    Pick(page, 0, site);
    Pick(page, 1, core);
    ASSERT_TRUE(page.SaveHoleData());
    page.cmbPic_Delete(1).SetValue(true);
    EXPECT_EQ(page.strPicName[2], "");
    EXPECT_EQ(page.strPicLocal[2], "");
    EXPECT_EQ(page.txtPic(1).Text(), "");
    EXPECT_TRUE(page.Label_Img(1).Visible());
    EXPECT_TRUE(page.Image1(1).Picture().IsEmpty());
    // Nothing written before the save.
    EXPECT_EQ(Header("CORE_PIC, CORE_LOCAL", "P0142CB001"), QStringList{"P0142CB001_I2.jpg|" + core});
    EXPECT_EQ(HoleFolder(), QStringList({"P0142CB001_I1.jpg", "P0142CB001_I2.jpg"}));
    ASSERT_TRUE(page.SaveHoleData());
    EXPECT_EQ(Header("SITE_PIC, CORE_PIC, CORE_LOCAL, CORE_DESC", "P0142CB001"),
              QStringList{"P0142CB001_I1.jpg|~|~|코어"});
    EXPECT_EQ(HoleFolder(), QStringList{"P0142CB001_I1.jpg"});
    // Loaded again, the page shows no path and no photo for it; a later save writes "0" for both.
    page.SettingHole();
    EXPECT_EQ(page.txtPic(1).Text(), "");
    EXPECT_EQ(page.strPicName[2], "0");
    EXPECT_TRUE(page.Label_Img(1).Visible());
    EXPECT_EQ(page.txtPic(0).Text(), site);
    ASSERT_TRUE(page.SaveHoleData());
    EXPECT_EQ(Header("CORE_PIC, CORE_LOCAL", "P0142CB001"), QStringList{"0|0"});
    EXPECT_TRUE((*ui)->Messages().empty());
}

// The delete of a stored photo with the page's own buttons, clicked, and the way the page's edit state
// ends: 저장 안 함 leaves the row and the file byte for byte as they were, the question's 저장 writes the
// null pair and removes the file, a pick after the delete ends with the new picture, and a page let go
// after the delete leaves both to its next save.
TEST_F(HolePhotos, AClickedDeleteReachesRowAndFolderOnlyWithTheSave)
{
    enum class End { DontSave, Save, PickAgainAndSave, SaveAfterLetGo };
    const struct {
        const char* what;
        End end;
    } cases[] = {{"삭제, 저장 안 함", End::DontSave},
                 {"삭제, 저장", End::Save},
                 {"삭제, pick again, 저장", End::PickAgainAndSave},
                 {"삭제 on a page let go, then its save", End::SaveAfterLetGo}};
    const QString name = "P0142CB001_I1.jpg";
    const QString other = MakeJpeg("other.jpg", Qt::red);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        (*ui)->Clear();
        Exec("delete from GEO_HEADER");
        QDir(gImagePath + "/HOLE").removeRecursively();
        frmHole& page = StoredHole();
        Pick(page, 0, site);
        ASSERT_TRUE(page.SaveHoleData());
        const QStringList row = Rows("select * from GEO_HEADER");
        const QByteArray sum = Checksum(Stored("P0142CB001_I1.jpg"));
        ASSERT_FALSE(sum.isEmpty());
        page.Show();
        page.SSTab1.SetTab(1);
        QApplication::setActiveWindow(&page);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&page));
        (*ui)->Clear();

        QTest::mouseClick(&page.cmbPic_Delete(0), Qt::LeftButton);
        QCoreApplication::processEvents();
        EXPECT_TRUE((*ui)->Transcript().empty());
        EXPECT_EQ(page.txtPic(0).Text(), "");
        EXPECT_TRUE(page.Label_Img(0).Visible());
        EXPECT_TRUE(page.Image1(0).Picture().IsEmpty());
        EXPECT_EQ(page.strPicName[1], "");
        // The page only: the row and the file as they were.
        EXPECT_EQ(Rows("select * from GEO_HEADER"), row);
        EXPECT_EQ(Checksum(Stored("P0142CB001_I1.jpg")), sum);

        if (c.end == End::PickAgainAndSave) {
            (*ui)->AnswerOpen(other);
            QTest::mouseClick(&page.cmdPic(0), Qt::LeftButton);
            QCoreApplication::processEvents();
            EXPECT_EQ(page.txtPic(0).Text(), other);
            EXPECT_EQ(Checksum(Stored("P0142CB001_I1.jpg")), sum);  // not before the save
        }
        (*ui)->AnswerMsgBox(c.end == End::DontSave || c.end == End::SaveAfterLetGo ? forms::vbNo : forms::vbYes);
        ASSERT_TRUE(SettleUnsavedInput({&page}));
        EXPECT_EQ((*ui)->Messages().size(), 1u);  // the question, answered
        EXPECT_TRUE(!(*ui)->Messages().empty() && (*ui)->Messages()[0].contains("저장하지 않은 입력이 있습니다."));
        if (c.end == End::SaveAfterLetGo) {
            page.SettingHole();  // the page let go shows what is stored again
            EXPECT_EQ(page.strPicName[1], name);
            EXPECT_FALSE(page.Image1(0).Picture().IsEmpty());
            ASSERT_TRUE(page.SaveHoleData());
        }

        switch (c.end) {
        case End::DontSave:
        case End::SaveAfterLetGo:
            EXPECT_EQ(Rows("select * from GEO_HEADER"), row);
            EXPECT_EQ(Header("SITE_PIC, SITE_LOCAL", "P0142CB001"), QStringList{name + "|" + site});
            EXPECT_EQ(Checksum(Stored("P0142CB001_I1.jpg")), sum);
            break;
        case End::Save:
            EXPECT_EQ(Header("SITE_PIC, SITE_LOCAL, SITE_DESC", "P0142CB001"), QStringList{"~|~|현장"});
            EXPECT_TRUE(HoleFolder().isEmpty());
            break;
        case End::PickAgainAndSave:
            EXPECT_EQ(Header("SITE_PIC, SITE_LOCAL", "P0142CB001"), QStringList{name + "|" + other});
            EXPECT_EQ(HoleFolder(), QStringList{name});
            EXPECT_EQ(Checksum(Stored("P0142CB001_I1.jpg")), Checksum(other));
            break;
        }
        page.Hide();
    }
    EXPECT_FALSE(LogText().contains("[Err]")) << LogText().toStdString();
}

// A save that fails after a delete is told and keeps the row and the file; the page keeps the delete,
// which the next save writes.
TEST_F(HolePhotos, AFailedSaveAfterADeleteKeepsRowFileAndTheDelete)
{
    frmHole& page = StoredHole();
    Pick(page, 0, site);
    ASSERT_TRUE(page.SaveHoleData());
    page.cmbPic_Delete(0).SetValue(true);
    FailOn("GEO_HEADER", "insert", "1");
    (*ui)->AnswerMsgBox();
    EXPECT_FALSE(page.SaveHoleData());
    const auto messages = (*ui)->Messages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(messages[0].startsWith("시추공 정보를 저장할 수 없습니다.\r\n"));
    EXPECT_TRUE(LogText().contains(" [Err]Hole-> SaveHoleData "));
    EXPECT_EQ(Header("SITE_PIC", "P0142CB001"), QStringList{"P0142CB001_I1.jpg"});
    EXPECT_EQ(HoleFolder(), QStringList{"P0142CB001_I1.jpg"});
    EXPECT_EQ(page.strPicName[1], "");
    EXPECT_TRUE(page.Label_Img(0).Visible());
    Exec("drop trigger fail_half_way");
    ASSERT_TRUE(page.SaveHoleData());
    EXPECT_EQ(Header("SITE_PIC, SITE_LOCAL", "P0142CB001"), QStringList{"~|~"});
    EXPECT_TRUE(HoleFolder().isEmpty());
}

TEST_F(HolePhotos, DeletingForABoreholeWithoutARowOnlyClearsThePage)
{
    frmHole& page = Load("P0142CB002");
    Pick(page, 0, site);
    page.cmbPic_Delete(0).SetValue(true);
    EXPECT_TRUE(HoleFolder().isEmpty());
    EXPECT_EQ(page.strPicName[1], "");
    // The pick let go: the page's photo line (its edit state's only lines) holds no pick of the site photo.
    const PageEdits::Lines* photos = page.Edits().FindLines(0);
    const PageEdits::Picture* sitePhoto = photos ? photos->PictureOf(1, 1) : nullptr;
    EXPECT_TRUE(!sitePhoto || !sitePhoto->Picked());
    EXPECT_EQ(Rows("select count(*) from GEO_HEADER"), QStringList{"0"});
    EXPECT_TRUE((*ui)->Messages().empty());
}

TEST_F(HoleMap, AMapControlWithoutTheMembersIsToldAndLogged)
{
    frmHole& page = StoredHole();
    Main().SetMapControl(new QWidget);
    (*ui)->AnswerMsgBox();
    page.cmdHole.SetValue(true);
    const auto messages = (*ui)->Messages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(messages[0].startsWith("지도를 움직일 수 없습니다.\r\n"));
    const QString log = LogText();
    EXPECT_TRUE(log.contains(" [Err]Project -> MapMove "));
    EXPECT_TRUE(log.contains(" [Err]Hole-> cmdHole_Click "));
}
