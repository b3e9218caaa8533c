// Pictures follow a project whose folder was renamed while it was open. On every page with a picture
// button, loaded before the rename: the site's folder is renamed outside the program (mv Site Site2) and
// another project made at its old place, then a picture is picked on the page and the page saved with
// 파일 → 저장. The user is told of the move once, in the program's real box; the save stores the page into
// the project where it is now, the picture picked lands in that project's picture folder under its own
// name (every stored name names its own file there), and nothing of the old place (now the other
// project's) is written, read as this project's or removed. A stored picture deleted on such a page goes
// from the renamed folder too.

#include "tests/app/program/SiteSnapshot.h"
#include "tests/app/program/StoredTestsSite.h"
#include "tests/support/RealMessageBoxes.h"
#include "tests/support/UserKeys.h"

#include "app/entry/frmHole.h"
#include "app/fieldtests/frmLabInfo.h"
#include "app/foundation/DataPages.h"
#include "app/foundation/DbConnection.h"
#include "app/foundation/modGlobal.h"
#include "app/labtests/rock/RockTestForm.h"
#include "app/labtests/soil/TestEntryForm.h"
#include "app/labtests/soil/frmConsolidation.h"
#include "app/labtests/soil/frmTriaxialSand.h"
#include "app/shell/MainInfo.h"
#include "platform/forms/TypedInput.h"
#include "platform/grid/SpreadGrid.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

namespace {

// A page with a picture button, as a user meets it: opened from its tree node (then the tab chosen), the
// place the picture belongs to chosen (a cell of test 1), its picture button and the picture's file.
struct PicturePage {
    const char* id;
    QString node;
    QString pageName;
    std::function<void(forms::Form&)> arrive;   // may be empty
    std::function<void(forms::Form&, long)> choose;  // test `line` chosen, where its picture belongs; may be empty
    std::function<forms::CommandButton&(forms::Form&)> button;
    std::function<forms::CommandButton&(forms::Form&)> remove;  // the picture's 삭제
    QString file;  // "<sub-folder>/<name>" the picture picked for test 1 is stored as
    long sharing = 1;  // the tests that share that file (a triaxial test's specimens): it goes with the last
    QString store = {};  // what stores that name on test 1 where the site holds none there
};

frmLabInfo& Field(forms::Form& f) { return dynamic_cast<frmLabInfo&>(f); }
frmTriaxialSand& Triaxial(forms::Form& f) { return dynamic_cast<frmTriaxialSand&>(f); }
frmConsolidation& Consolidation(forms::Form& f) { return dynamic_cast<frmConsolidation&>(f); }
RockTestForm& Rock(forms::Form& f) { return dynamic_cast<RockTestForm&>(f); }
TestEntryForm& Soil(forms::Form& f) { return dynamic_cast<TestEntryForm&>(f); }

PicturePage FieldTab(const char* id, int tab, long across, const char* file, const char* table, const char* codeColumn)
{
    const QString code = QString::fromLatin1(file).section('/', 1).section('.', 0, 0);
    return {id, "CB001Lab", "frmLabInfo", [tab](forms::Form& f) { ClickTab(Field(f).SSTab, tab); },
            [tab, across](forms::Form& f, long line) { ClickCell(Field(f).fpSpread(tab), across, line); },
            [](forms::Form& f) -> forms::CommandButton& { return Field(f).cmdPicture; },
            [](forms::Form& f) -> forms::CommandButton& { return Field(f).cmdPic_Delete; }, file, 1,
            QStringLiteral("UPDATE %1 SET GRAPH_IMAGE = %2 || '.jpg' WHERE %2 = '%3'")
                .arg(QString::fromLatin1(table), QString::fromLatin1(codeColumn), code)};
}

PicturePage SoilPage(const char* id, const char* node, const char* page, const char* file)
{
    return {id, node, page, {}, [](forms::Form& f, long line) { ClickCell(Soil(f).fpSpread, line, 3); },
            [](forms::Form& f) -> forms::CommandButton& { return Soil(f).cmdPicture(0); },
            [](forms::Form& f) -> forms::CommandButton& { return Soil(f).cmdPic_Delete(0); }, file};
}

PicturePage RockPage(const char* id, const char* node, const char* page, const char* file)
{
    return {id, node, page, {}, [](forms::Form& f, long line) { ClickCell(Rock(f).fpSpread, line, 3); },
            [](forms::Form& f) -> forms::CommandButton& { return Rock(f).cmdPicture(0); },
            [](forms::Form& f) -> forms::CommandButton& { return Rock(f).PicDelete(0); }, file};
}

PicturePage TriaxialTab(const char* id, int tab, const char* file)
{
    return {id, "CB001Sandtriaxial", "frmTriaxialSand", [tab](forms::Form& f) { ClickTab(Triaxial(f).SSTab, tab); },
            [tab](forms::Form& f, long line) { ClickCell(Triaxial(f).fpSpread(tab), line, 2); },
            [](forms::Form& f) -> forms::CommandButton& { return Triaxial(f).cmdPicture(0); },
            [](forms::Form& f) -> forms::CommandButton& { return Triaxial(f).cmbPic_Delete(0); }, file, 3,
            tab == 2 ? QStringLiteral("UPDATE GEO_TRIAXIAL_UU SET GRAPH_IMAGE1 = TRI_CODE || '_I1.jpg'") : QString()};
}

// What the site's stored borehole lacks for a save of its page, in Seoul's 중구 under the central origin.
void FillHoleForSave(forms::Form& f)
{
    frmHole& page = dynamic_cast<frmHole&>(f);
    page.cbLdistrict.SetText("서울특별시");
    page.cbMdistrict.SetText("중구");
    page.cbCoordinate.SetText("중부원점");
    page.txtBoringBy.SetText("김시추");
    page.txtInspectedBy.SetText("이조사");
    page.txtSdate.SetText("2007-05-01");
    page.txtEdate.SetText("2007-05-20");
    page.txtDepth.SetText("25");
    page.txtLayerNum.SetText("5");
    if (page.txtDia.Visible())
        page.txtDia.SetText("100");
    else
        page.cboDia.SetText("NX");
    page.txtMachine.SetText("YBM");
    page.cboMethod.SetText("와이어라인");
}

const std::vector<PicturePage>& Pages()
{
    static const std::vector<PicturePage> pages{
        FieldTab("WaterPressure", 4, 8, "FIELD_WATERPRESSURE/P0142CB001W01.jpg", "GEO_FIELD_WATERPRESSURE", "WP_CODE"),
        FieldTab("Permeability", 5, 4, "FIELD_PERMEABILITY/P0142CB001E01.jpg", "GEO_FIELD_PERMEABILITY", "FIELDPER_CODE"),
        FieldTab("Pressuremeter", 6, 3, "FIELD_PRESSUREMETER/P0142CB001D01.jpg", "GEO_FIELD_PRESSUREMETER", "FIELDPRES_CODE"),
        SoilPage("Classification", "CB001Sandgrain", "frmClassification", "SOIL_CLASSIFICATION/P0142CB001UD01.jpg"),
        SoilPage("Compaction", "CB001Sandput", "frmCBR", "SOIL_CBR/P0142CB001UD01_I1.jpg"),
        SoilPage("UnconfinedSoil", "CB001Sanduniaxial", "frmUnConfinedComp", "SOIL_UNCONFINED/P0142CB001UD01.jpg"),
        {"Consolidation", "CB001Sandconsolidation", "frmConsolidation", {},
         [](forms::Form& f, long) { ClickCell(Consolidation(f).fpSpread(0), 1, 1); },  // one graph for the sample
         [](forms::Form& f) -> forms::CommandButton& { return Consolidation(f).cmdPicture(0); },
         [](forms::Form& f) -> forms::CommandButton& { return Consolidation(f).cmdPic_Delete(0); },
         "SOIL_CONSOLIDATION/P0142CB001UD01.jpg"},
        TriaxialTab("TriaxialCU", 1, "SOIL_TRIAXIAL/P0142CB001UD01CU_I1.jpg"),
        TriaxialTab("TriaxialUU", 2, "SOIL_TRIAXIAL/P0142CB001UD01UU_I1.jpg"),
        RockPage("RockUniaxial", "CB001Rockuniaxial", "frmRockUniaxial", "ROCK_UNIAXIAL/P0142CB001N01_1_I1.jpg"),
        RockPage("PointLoad", "CB001RockPointLoad", "frmLoadPoint", "ROCK_POINTLOAD/P0142CB001O01.jpg"),
        RockPage("RockTriaxial", "CB001Rocktriaxial", "frmRockTriaxial", "ROCK_TRIAXIAL/P0142CB001T01.jpg"),
        RockPage("JointShear", "CB001RockJointshear", "frmJointShear", "ROCK_JOINTSHEAR/P0142CB001J01.jpg"),
        {"HolePhoto", "CB001Hole", "frmHole", FillHoleForSave, {},
         [](forms::Form& f) -> forms::CommandButton& { return dynamic_cast<frmHole&>(f).cmdPic(0); },
         [](forms::Form& f) -> forms::CommandButton& { return dynamic_cast<frmHole&>(f).cmbPic_Delete(0); },
         "HOLE/P0142CB001_I1.jpg", 1, "UPDATE GEO_HEADER SET SITE_PIC = 'P0142CB001_I1.jpg' WHERE HOLE_CODE = 'P0142CB001'"},
    };
    return pages;
}

class MovedProjectPictures : public StoredTestsSite, public ::testing::WithParamInterface<std::size_t> {
protected:
    void SetUp() override
    {
        StoredTestsSite::SetUp();
        if (HasFatalFailure())
            return;
        picked = work + "/picked.jpg";
        ASSERT_NO_FATAL_FAILURE(MakePicture(picked, Qt::darkGreen));
        oldFolder = QFileInfo(site).absolutePath();
        movedFolder = work + "/Site2";
    }

    // The page of the case opened from the tree on CB001, active, test 1 chosen.
    forms::Form* Open(const PicturePage& c)
    {
        forms::Form* page = OpenFromTree(c.node, c.pageName, c.arrive);
        if (page && c.choose)
            c.choose(*page, 1);
        return page;
    }

    // The site's folder renamed outside the program, and another project made at its old place.
    void MoveSiteAway()
    {
        ASSERT_TRUE(QDir().rename(oldFolder, movedFolder));
        moved = QFileInfo(movedFolder + "/Site.mdb").canonicalFilePath();
        ASSERT_FALSE(moved.isEmpty());
        ASSERT_EQ(MakeSite(), site);
        ASSERT_TRUE(QDir().mkpath(images + "/HOLE"));
        otherBefore = OtherFolder();
    }

    // Every file of the old place (the other project's now), with its bytes' checksum.
    QStringList OtherFolder() const
    {
        QStringList files;
        QDirIterator it(oldFolder, QDir::Files | QDir::Hidden | QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            files << path.mid(oldFolder.size()) + (QFileInfo(path).isFile() ? " " + sitesnapshot::Checksum(path) : QString());
        }
        files.sort();
        return files;
    }

    QString MoveMessage() const
    {
        return "Site 프로젝트 파일이 이 프로그램에서 연 뒤에 다른 곳으로 옮겨졌습니다. 옮겨진 곳의 프로젝트를 계속 씁니다. "
               "지금 예전 위치에 있는 파일은 이 프로그램에서 연 프로젝트가 아니므로 열지 않습니다.\r\n예전 위치: " +
               site + "\r\n지금 위치: " + moved;
    }

    // 파일 → 저장, every box the real one closed by Enter; their texts.
    QStringList Save()
    {
        RealMessageBoxes boxes(RealMessageBoxes::Answer::Enter);
        Main().FileSave.Action().trigger();
        QApplication::processEvents();
        return boxes.Texts();
    }

    QString picked;
    QString oldFolder;
    QString movedFolder;
    QString moved;
    QStringList otherBefore;
};

TEST_P(MovedProjectPictures, APicturePickedAfterTheRenameIsStoredInTheRenamedProject)
{
    const PicturePage& c = Pages()[GetParam()];
    SCOPED_TRACE(c.id);
    ASSERT_NO_FATAL_FAILURE(OpenSiteOnFirstHole());
    forms::Form* page = Open(c);
    ASSERT_NE(page, nullptr);
    ASSERT_NO_FATAL_FAILURE(MoveSiteAway());

    (*ui)->Clear();
    (*ui)->AnswerOpen(picked);
    QTest::mouseClick(&c.button(*page), Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_TRUE((*ui)->AllAnswered()) << "no file dialog came";
    EXPECT_EQ((*ui)->Messages(), std::vector<QString>{});
    const QStringList told = Save();

    EXPECT_EQ(told, QStringList{MoveMessage()}) << told.join(" / ").toStdString();
    EXPECT_EQ(gDBPath, moved);
    EXPECT_FALSE(forms::InputTyped(*page)) << "the save failed";
    const QString movedImages = movedFolder + "/Image";
    EXPECT_EQ(gImagePath, movedImages);
    EXPECT_EQ(sitesnapshot::Checksum(movedImages + "/" + c.file), sitesnapshot::Checksum(picked)) << c.file.toStdString();
    EXPECT_EQ(StoredPictureFaults(moved, movedImages), QStringList());
    EXPECT_EQ(OtherFolder(), otherBefore) << "the old place was written";
    EXPECT_TRUE(escaped.isEmpty()) << escaped.join('\n').toStdString();
}

TEST_P(MovedProjectPictures, AStoredPictureDeletedAfterTheRenameGoesFromTheRenamedProject)
{
    const PicturePage& c = Pages()[GetParam()];
    SCOPED_TRACE(c.id);
    if (!c.store.isEmpty())
        ExecOnSite(c.store);
    ASSERT_NO_FATAL_FAILURE(MakePicture(images + "/" + c.file, Qt::darkRed));
    ASSERT_NO_FATAL_FAILURE(OpenSiteOnFirstHole());
    forms::Form* page = Open(c);
    ASSERT_NE(page, nullptr);
    ASSERT_NO_FATAL_FAILURE(MoveSiteAway());
    // The other project holds a file of that name too.
    ASSERT_NO_FATAL_FAILURE(MakePicture(images + "/" + c.file, Qt::darkBlue));
    otherBefore = OtherFolder();

    for (long line = 1; line <= c.sharing; ++line) {
        if (c.choose)
            c.choose(*page, line);
        QTest::mouseClick(&c.remove(*page), Qt::LeftButton);
        QApplication::processEvents();
    }

    const QStringList told = Save();

    EXPECT_TRUE(told.contains(MoveMessage())) << told.join(" / ").toStdString();
    EXPECT_FALSE(forms::InputTyped(*page)) << "the save failed";
    const QString movedImages = movedFolder + "/Image";
    EXPECT_EQ(sitesnapshot::SiteRows(moved, "SELECT 1"), QStringList{"1"});
    EXPECT_FALSE(QFileInfo::exists(movedImages + "/" + c.file)) << c.file.toStdString();
    EXPECT_EQ(StoredPictureFaults(moved, movedImages), QStringList());
    EXPECT_EQ(OtherFolder(), otherBefore) << "the old place was written";
    EXPECT_TRUE(escaped.isEmpty()) << escaped.join('\n').toStdString();
}

// The site's folder removed (and another project made at its old place) while a page is open: the save of
// a picture picked there tells the user that the project is gone, stores nothing and writes nothing into
// the other project; the page keeps what the user gave it.
TEST_P(MovedProjectPictures, APictureOfAProjectRemovedMeanwhileIsWrittenNowhere)
{
    const PicturePage& c = Pages()[GetParam()];
    SCOPED_TRACE(c.id);
    ASSERT_NO_FATAL_FAILURE(OpenSiteOnFirstHole());
    forms::Form* page = Open(c);
    ASSERT_NE(page, nullptr);
    ASSERT_NO_FATAL_FAILURE(MoveSiteAway());
    ASSERT_TRUE(QDir(movedFolder).removeRecursively());

    (*ui)->Clear();
    (*ui)->AnswerOpen(picked);
    QTest::mouseClick(&c.button(*page), Qt::LeftButton);
    QApplication::processEvents();
    const QStringList told = Save();

    ASSERT_FALSE(told.isEmpty());
    EXPECT_EQ(told.first(), "Site 프로젝트 파일이 이 프로그램에서 연 뒤에 옮겨지거나 지워져서 찾을 수 없습니다. "
                            "지금 예전 위치에 있는 파일은 이 프로그램에서 연 프로젝트가 아니므로 열지 않습니다. "
                            "프로젝트와의 연결을 닫았습니다. 프로젝트 파일을 찾아 다시 여십시오.\r\n" +
                                site)
        << told.join(" / ").toStdString();
    EXPECT_TRUE(forms::InputTyped(*page));
    EXPECT_FALSE(IsDBConnected());
    EXPECT_FALSE(QFileInfo::exists(movedFolder));
    EXPECT_EQ(OtherFolder(), otherBefore) << "the old place was written";
    EXPECT_TRUE(escaped.isEmpty()) << escaped.join('\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(EveryPicturePage, MovedProjectPictures, ::testing::Range<std::size_t>(0, Pages().size()),
                         [](const ::testing::TestParamInfo<std::size_t>& info) { return std::string(Pages()[info.param].id); });

}  // namespace

