/*
 * Opens small project databases directly through the globals gDBPath and gConn, then drives the
 * main window and a recording map control against each other. Calls going out to the map are read
 * back from the control's call list, and positions coming in are emitted as its signals and
 * checked in the window's text and on a borehole page. The fixture supplies the window, the
 * control and the work folder, and MoveProject has to run before an extent is saved.
 */
#include "tests/app/shell/LifecycleFixture.h"

#include "app/foundation/DataPages.h"

namespace {

class MapHostingTest : public LifecycleTest {
protected:
    // Makes the project "Site" afresh with the given SQL, which may be empty, and connects to it
    // without the window's own open routine. Clearing the call list last means a test sees only
    // the map calls it causes itself.
    void OpenWithHoles(const char* rows)
    {
        gDBPath = MakeProject("Site", rows);
        gConn = std::make_unique<db::Connection>();
        gConn->Open(gDBPath);
        map->calls.clear();
    }
};

TEST_F(MapHostingTest, MoveProjectFramesTheBoreholes)
{
    struct Case {
        const char* rows;
        QString move;
    };
    // The move text reads min X, max X, min Y, max Y. A span of zero gets 100 on both sides, so X
    // 500 becomes 400 to 600; a wider one gets a tenth of itself, so X 100 to 300 becomes 80 to
    // 320. Without holes the frame lies around 0.
    const std::vector<Case> cases{
        {"INSERT INTO GEO_HEADER (PROJECT_CODE, HOLE_CODE, HOLE_LOCATION_TM_X, HOLE_LOCATION_TM_Y) VALUES ('P0142', 'P0142CB001', 500, 700);",
         "OnMove 400 600 600 800"},
        {"INSERT INTO GEO_HEADER (PROJECT_CODE, HOLE_CODE, HOLE_LOCATION_TM_X, HOLE_LOCATION_TM_Y) VALUES ('P0142', 'P0142CB001', 100, 500),"
         " ('P0142', 'P0142CB002', 300, 500);",
         "OnMove 80 320 400 600"},
        {"", "OnMove -100 100 -100 100"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rows);
        OpenWithHoles(c.rows);
        Main().MoveProject();
        EXPECT_EQ(map->calls.front(), "Initialize");
        EXPECT_EQ(map->calls.back(), c.move);
        // The next case makes "Site" again, so the connection to the present database is closed
        // first.
        gConn.reset();
    }
    // A project without boreholes keeps the hole list of the last one that had some.
    EXPECT_EQ(Main().HoleList(), QStringList({"", "CB001", "CB002"}));
}

TEST_F(MapHostingTest, CursorPositionInTheStatusBar)
{
    struct Case {
        double x, y;
        QString text;
    };
    // Thousands are grouped and at most three decimals kept, rounded: 203512.3456 gives
    // 203,512.346. A zero before the point is dropped, and the point stays even when no decimals
    // follow.
    const std::vector<Case> cases{
        {1234.5, 0.25, " X : 1,234.5 ,  Y : .25"},
        {1234, 203512.3456, " X : 1,234. ,  Y : 203,512.346"},
    };
    for (const Case& c : cases) {
        double x = c.x, y = c.y;
        emit map->GetCurrentPos(x, y);
        EXPECT_EQ(Main().StatusText(), c.text);
    }
}

class HolePage : public forms::Form, public MapPositionPage {
public:
    HolePage() : Form("frmHole") {}
    // The call carries no position, so the page reads it from the main window; both texts must be
    // set there before the page is told.
    void CoordinateChange() override { seen << forms::Instance<MainInfo>().MidCurPosX + "|" + forms::Instance<MainInfo>().MidCurPosY; }
    QStringList seen;
};

TEST_F(MapHostingTest, PickedPositionGoesToTheBoreholePage)
{
    double x = 203512.35, y = 451020.1;
    emit map->GetInsertPos(x, y);  // no borehole page yet: the position is kept
    EXPECT_EQ(Main().MidCurPosX, "203,512.35");
    EXPECT_EQ(Main().MidCurPosY, "451,020.1");

    RegisterDataPage<HolePage>("frmHole");
    emit map->GetInsertPos(x, y);  // the page is not loaded: it is not loaded for the pick
    EXPECT_EQ(forms::IfLoaded<HolePage>(), nullptr);
    forms::Instance<HolePage>();
    x = 1000;
    emit map->GetInsertPos(x, y);
    ASSERT_NE(forms::IfLoaded<HolePage>(), nullptr);
    // A single entry shows that the two earlier picks were not delivered late when the page
    // loaded.
    EXPECT_EQ(forms::Instance<HolePage>().seen, QStringList({"1,000.|451,020.1"}));
    Main().Vantor2DXGeo_GetInsertPos(0.5, 12345678.9);  // public, as the pages see it
    EXPECT_EQ(forms::Instance<HolePage>().seen.back(), ".5|12,345,678.9");
    UnregisterDataPage("frmHole");
}

TEST_F(MapHostingTest, SaveProjectExtentIsALoggedFailure)
{
    OpenWithHoles("INSERT INTO GEO_HEADER (PROJECT_CODE, HOLE_CODE, HOLE_LOCATION_TM_X, HOLE_LOCATION_TM_Y) VALUES ('P0142', 'P0142CB001', 1, 2);");
    Main().MoveProject();
    Main().SaveProjectExtent();
    // The fixture's control cannot save a picture; the failure ends in one log line instead of
    // reaching the caller.
    const QStringList lines = ErrLogEntries(kFormLogFile);
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines.front().startsWith(" [Err]MainInfo -> SaveProjectExtent ")) << lines.front().toStdString();
    EXPECT_FALSE(QFile::exists(work + "/Site/P0142.jpg"));
}

TEST_F(MapHostingTest, SaveProjectExtentRefusesAProjectCodeThatIsNoCode)
{
    // A map control that can save the picture, so that a path that leaves the project folder would
    // really be written.
    auto* pictureMap = new PictureMapControl;
    Main().SetMapControl(pictureMap);  // the window owns it and drops the fixture's control
    // OpenWithHoles clears the calls through this pointer, which would otherwise still name the
    // dropped control.
    map = pictureMap;
    struct Case {
        QString projectCode;
        bool written;  // the picture "<code>.jpg" in the project folder
    };
    // Besides the path that climbs out of the folder, the refused codes cover a separator within
    // five characters and a code of six.
    const std::vector<Case> cases{{"P0142", true}, {"../Escape", false}, {"P0/42", false}, {"P01425", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.projectCode.toStdString());
        OpenWithHoles("");
        // The code is bound as a parameter and reaches the window through MoveProject, which reads
        // it from this row.
        gConn->Execute("INSERT INTO GEO_HEADER (PROJECT_CODE, HOLE_CODE, HOLE_LOCATION_TM_X, HOLE_LOCATION_TM_Y) "
                       "VALUES (?, 'P0142CB001', 1, 2)",
                       c.projectCode);
        ASSERT_TRUE(Main().MoveProject());
        ASSERT_EQ(Main().ProjectCode(), c.projectCode);
        QFile::remove(ErrLogPath(kFormLogFile));
        // MoveProject has already called the map; only calls made by the save may count below.
        pictureMap->calls.clear();
        Main().SaveProjectExtent();
        const QStringList jpgs = QDir(work + "/Site").entryList({"*.jpg"}, QDir::Files);
        EXPECT_EQ(jpgs, c.written ? QStringList({c.projectCode + ".jpg"}) : QStringList());
        EXPECT_FALSE(QFile::exists(work + "/Escape.jpg"));
        if (c.written) {
            EXPECT_TRUE(ErrLogEntries(kFormLogFile).isEmpty());
        } else {
            EXPECT_TRUE(pictureMap->calls.isEmpty());  // the map was not asked
            EXPECT_EQ(ErrLogEntries(kFormLogFile),
                      QStringList({" [Err]MainInfo -> SaveProjectExtent '" + c.projectCode +
                                   "' is not a project code: no project picture is written"}));
        }
        gConn.reset();
        // The cases share one folder, so a picture left here would show up in the next case's
        // listing.
        QFile::remove(work + "/Site/" + c.projectCode + ".jpg");
    }
}

TEST_F(MapHostingTest, WithoutAMapControlTheMapCallsDoNothing)
{
    MainInfo& main = Main();
    // Only the window's reference is emptied; the fixture's control lives on and can show that
    // nothing reached it.
    main.Vantor2DXGeo = dispatch::Dispatch();
    OpenWithHoles("INSERT INTO GEO_HEADER (PROJECT_CODE, HOLE_CODE, HOLE_LOCATION_TM_X, HOLE_LOCATION_TM_Y) VALUES ('P0142', 'P0142CB001', 1, 2);");
    main.MoveProject();
    EXPECT_TRUE(map->calls.isEmpty());
    EXPECT_EQ(main.HoleList(), QStringList({"", "CB001"}));
    EXPECT_TRUE(ErrLogEntries(kFormLogFile).isEmpty());
}

}  // namespace
