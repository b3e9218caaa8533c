// The program with the real map control: the plug-in in the program folder, Server.ini naming the
// stand-in web map server running in process, a fixture project opened through the menu.
#include "tests/app/shell/LifecycleFixture.h"

#include "outside/webmapserver/WebMapServer.h"

#include <QFileInfo>
#include <QMouseEvent>
#include <QRegularExpression>

namespace {

// The blue marker pixels a picture of the control shows.
int BluePixels(QWidget& control)
{
    const QImage shot = control.grab().toImage();
    int blue = 0;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x)
            blue += (shot.pixel(x, y) & 0xFFFFFF) == 0x1E50DC;
    return blue;
}

class RealMapControlTest : public LifecycleTest {
protected:
    void SetUp() override
    {
        LifecycleTest::SetUp();
        ASSERT_NE(server.Port(), 0);
        // The main window is made anew, now with the plug-in and the server's address in the program folder.
        forms::UnloadAll();
        ASSERT_TRUE(QFile::copy(VANTOR_PLUGIN, programDir + "/" + QFileInfo(VANTOR_PLUGIN).fileName()));
        WriteFile(programDir + "/Server.ini", "WebMapServer || " + QByteArray::fromStdString(server.BaseUrl()) + "\n");
        map = nullptr;
        control = qobject_cast<QWidget*>(Main().Vantor2DXGeo.Target());
        ASSERT_NE(control, nullptr);
        control->window()->show();
        QApplication::processEvents();
    }

    webmap::WebMapServerThread server;
    QWidget* control = nullptr;
};

// The numbers the program calls the control by name, in the control's own table, the members it means.
TEST_F(RealMapControlTest, TheProgramsDispatchNumbersNameTheMembersItMeans)
{
    const std::vector<std::pair<MapDispId, QString>> calls{
        {kMapOnZoomIn, "OnZoomIn"}, {kMapOnZoomOut, "OnZoomOut"},   {kMapOnZoomFit, "OnZoomFit"},
        {kMapControlHole, "ControlHole"}, {kMapInitialize, "Initialize"}, {kMapAddHole, "AddHole"},
        {kMapOnMove, "OnMove"},     {kMapSelectHole, "SelectHole"}, {kMapRemoveHole, "RemoveHole"},
        {kMapRemoveHoles, "RemoveHoles"},
    };
    for (const auto& [id, name] : calls)
        EXPECT_EQ(Main().Vantor2DXGeo.NameOf(id), name) << id;
}

TEST_F(RealMapControlTest, OpeningPutsTheBoreholesOnTheWebMap)
{
    EXPECT_STREQ(control->metaObject()->className(), "CVantor2DXGeoCtrl");
    EXPECT_EQ(Main().Vantor2DXGeo.GetProperty("WebGISURL").toString().toStdString(), server.BaseUrl());

    const QString path = MakeProject(
        "Site", "INSERT INTO GEO_HEADER (PROJECT_CODE, HOLE_CODE, HOLE_LOCATION_TM_X, HOLE_LOCATION_TM_Y) VALUES "
                "('P0142', 'P0142CB001', 200100, 500300), ('P0142', 'P0142CB002', 200300, 500100);");
    Open(path);
    // The paint that the opening asked for: the map picture with both markers (blue discs).
    EXPECT_GT(BluePixels(*control), 2 * 30);
    // Initialize, AddHole for both, then OnMove over their extent with a tenth as margin: the view is
    // centred on the holes' middle.
    ASSERT_FALSE(server.Targets().empty());
    EXPECT_NE(server.Targets().back().find("&200200.000000&500200.000000&"), std::string::npos) << server.Targets().back();

    // The status bar follows the cursor: the middle of the control is the middle of the holes.
    const QPoint middle(control->width() / 2, control->height() / 2);
    QMouseEvent move(QEvent::MouseMove, QPointF(middle), QPointF(control->mapToGlobal(middle)), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(control, &move);
    const QRegularExpressionMatch shown =
        QRegularExpression(R"(^ X : ([\d,]+)\.\d* ,  Y : ([\d,]+)\.\d*$)").match(Main().StatusText());
    ASSERT_TRUE(shown.hasMatch()) << Main().StatusText().toStdString();
    EXPECT_NEAR(shown.captured(1).remove(',').toDouble(), 200200, 3);
    EXPECT_NEAR(shown.captured(2).remove(',').toDouble(), 500200, 3);

    // The control has no SaveProjectExtent: the call fails, the failure is logged, nothing is written.
    Main().SaveProjectExtent();
    const QStringList log = ErrLogEntries(kFormLogFile);
    ASSERT_FALSE(log.isEmpty());
    EXPECT_TRUE(log.back().startsWith(" [Err]MainInfo -> SaveProjectExtent ")) << log.back().toStdString();
    EXPECT_TRUE(log.back().contains("SaveProjectExtent")) << log.back().toStdString();
    EXPECT_FALSE(QFile::exists(QFileInfo(path).path() + "/P0142.jpg"));
}

TEST_F(RealMapControlTest, RemovedBoreholesLeaveTheMapAtOnce)
{
    const QString path = MakeProject(
        "Site", "INSERT INTO GEO_HEADER (PROJECT_CODE, HOLE_CODE, HOLE_LOCATION_TM_X, HOLE_LOCATION_TM_Y) VALUES "
                "('P0142', 'P0142CB001', 200100, 500300), ('P0142', 'P0142CB002', 200300, 500100);");
    Open(path);
    const int both = BluePixels(*control);
    ASSERT_GT(both, 2 * 30);
    Main().RemoveHolesFromMap({"P0142CB002"});
    const int one = BluePixels(*control);
    EXPECT_GT(one, 30);
    EXPECT_NEAR(one, both / 2, both / 10);
    EXPECT_EQ(Main().HoleList(), QStringList({"", "CB001"}));
    Main().RemoveHolesFromMap({"P0142CB001"});
    EXPECT_EQ(BluePixels(*control), 0);
    // No failure was logged: the control has the member.
    for (const QString& line : ErrLogEntries(kFormLogFile))
        EXPECT_FALSE(line.contains("RemoveHolesFromMap")) << line.toStdString();
}

}  // namespace
