// Borehole markers, the insert mode with its popup menu, the mouse and the layer items.
#include "tests/mapcontrol/MapControlFixture.h"

#include "mapcontrol/MarkerImages.h"

#include <QMenu>
#include <QTest>
#include <QTimer>

namespace {

const QString kHole = QStringLiteral("P0142CB001");

// The colour of a surface pixel without its unused byte.
QRgb At(const CVantor2DXGeoCtrl& c, int x, int y) { return c.Surface().pixel(x, y) | 0xFF000000; }

class MarkerTest : public MapControlTest {
protected:
    // A control showing 200000 … 200100 × 500000 … 500100 with a hole in the middle.
    CVantor2DXGeoCtrl& WithHole()
    {
        CVantor2DXGeoCtrl& c = Make();
        c.Initialize();
        c.AddHole(200050, 500050, kHole);
        c.OnMove(200000, 200100, 500000, 500100);
        c.UpdateWindow();
        return c;
    }
    POINT ClientOf(const CVantor2DXGeoCtrl& c, double x, double y)
    {
        const CGeoViewPort& port = ctrl->View().ViewPort();
        return POINT{port.WorldToClient_X(x), port.WorldToClient_Y(y)};
    }
};

TEST_F(MarkerTest, HolesAreDiscsCentredOnTheirPointRedWhenSelected)
{
    CVantor2DXGeoCtrl& c = WithHole();
    const POINT p = ClientOf(c, 200050, 500050);
    EXPECT_EQ(At(c, p.x, p.y), markers::HoleBlue);
    // Centred: as blue 4 pixels left, right, above and below.
    for (const auto& [dx, dy] : {std::pair{-4, 0}, {4, 0}, {0, -4}, {0, 4}})
        EXPECT_EQ(At(c, p.x + dx, p.y + dy), markers::HoleBlue) << dx << "," << dy;

    c.SelectHole("p0142cb001");  // letter case does not matter
    c.UpdateWindow();
    EXPECT_EQ(At(c, p.x, p.y), markers::SelectedRed);

    // Initialize keeps the selected id: the same hole added again shows red at once.
    c.Initialize();
    c.AddHole(200050, 500050, kHole);
    c.OnMove(200000, 200100, 500000, 500100);
    c.UpdateWindow();
    EXPECT_EQ(At(c, p.x, p.y), markers::SelectedRed);
}

TEST_F(MarkerTest, MarkersOnTheEdgeOfTheTruncatedViewAreLeftOut)
{
    CVantor2DXGeoCtrl& c = Make();
    c.Initialize();
    c.AddHole(200000.5, 500050, "A");  // inside the view rounded down to whole units
    c.AddHole(200050, 500050, "B");
    c.OnMove(200000, 200100, 500000, 500100);
    c.UpdateWindow();
    const CGeoBound view = c.View().ViewPort().GetViewBound();
    // The view bound is wider than the area by the margin; a hole on its truncated edge is not drawn.
    c.AddHole(static_cast<double>(static_cast<long>(view.minx)), 500050, "C");
    c.UpdateWindow();
    const POINT edge = ClientOf(c, static_cast<double>(static_cast<long>(view.minx)), 500050);
    EXPECT_NE(At(c, std::max(0, edge.x + 3), edge.y), markers::HoleBlue);
    const POINT inside = ClientOf(c, 200050, 500050);
    EXPECT_EQ(At(c, inside.x, inside.y), markers::HoleBlue);
    // Two holes of one id while none is under control: both kept.
    c.AddHole(200060, 500060, "B");
    EXPECT_EQ(c.Holes().Items().size(), 4u);
}

TEST_F(MarkerTest, APickedPositionIsSavedAsTheWorldPointUnderTheClick)
{
    CVantor2DXGeoCtrl& c = WithHole();
    std::vector<std::pair<double, double>> picked;
    QObject::connect(&c, &CVantor2DXGeoCtrl::GetInsertPos, [&](double& x, double& y) { picked.emplace_back(x, y); });

    c.ControlHole(1, kHole);
    // "저장" without a click does nothing and leaves insert mode on.
    c.OnHoleSave();
    EXPECT_TRUE(picked.empty());
    EXPECT_EQ(c.Holes().GetMode(), 1);

    Click(c, QPoint(100, 120));
    c.UpdateWindow();
    EXPECT_EQ(At(c, 100, 120), markers::SelectedRed);  // the cross, centred on the click
    EXPECT_EQ(At(c, 100, 114), markers::SelectedRed);
    EXPECT_EQ(At(c, 94, 120), markers::SelectedRed);

    const CGeoViewPort& port = c.View().ViewPort();
    const double wx = port.ClientToWorld_X(100);
    const double wy = port.ClientToWorld_Y(120);
    ASSERT_NE(wx, std::trunc(wx));  // a point between whole map units
    c.OnHoleSave();
    ASSERT_EQ(picked.size(), 1u);
    EXPECT_EQ(picked[0], std::make_pair(wx, wy));
    EXPECT_EQ(c.Holes().GetMode(), 0);
    ASSERT_EQ(c.Holes().Items().size(), 1u);
    EXPECT_EQ(c.Holes().Items()[0]->m_dX, wx);
    EXPECT_EQ(c.Holes().Items()[0]->m_dY, wy);
    c.UpdateWindow();
    const POINT moved = ClientOf(c, wx, wy);
    EXPECT_EQ(At(c, moved.x, moved.y), markers::HoleBlue);
    const POINT old = ClientOf(c, 200050, 500050);
    EXPECT_NE(At(c, old.x, old.y), markers::HoleBlue);

    // A second "저장" converts nothing again.
    c.OnHoleSave();
    EXPECT_EQ(picked.size(), 1u);

    // A later AddHole, whatever its id, replaces the marker of the hole that was under control.
    c.AddHole(200020, 500020, "P0142CB002");
    ASSERT_EQ(c.Holes().Items().size(), 1u);
    EXPECT_EQ(c.Holes().Items()[0]->m_strID, "P0142CB002");
}

// The pick is the point the status bar showed under the pointer, its decimals kept, on any view: one
// of large coordinates, and one of coordinates below a thousand.
TEST_F(MarkerTest, APickKeepsTheDecimalsOfThePositionShownUnderThePointer)
{
    struct Case {
        const char* view;
        double minX, maxX, minY, maxY;
        QPoint at;
    };
    const Case cases[] = {
        {"a site in TM metres", 234800, 234900, 320700, 320800, QPoint(100, 120)},
        {"the same, elsewhere", 234800, 234900, 320700, 320800, QPoint(377, 41)},
        {"below a thousand", 100, 900, 200, 800, QPoint(63, 301)},
        {"a few metres", 512, 513, 700, 701, QPoint(290, 248)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.view);
        CVantor2DXGeoCtrl& ctl = Make();
        ctl.Initialize();
        ctl.OnMove(c.minX, c.maxX, c.minY, c.maxY);
        ctl.UpdateWindow();
        std::vector<std::pair<double, double>> shown, picked;
        QObject::connect(&ctl, &CVantor2DXGeoCtrl::GetCurrentPos, [&](double& x, double& y) { shown.emplace_back(x, y); });
        QObject::connect(&ctl, &CVantor2DXGeoCtrl::GetInsertPos, [&](double& x, double& y) { picked.emplace_back(x, y); });
        ctl.ControlHole(1, kHole);
        Mouse(ctl, QEvent::MouseMove, c.at, Qt::NoButton, Qt::NoButton);
        ASSERT_FALSE(shown.empty());
        const auto [x, y] = shown.back();
        // The point lies between whole map units on both axes, so that a rounding would show.
        ASSERT_NE(x, std::trunc(x));
        ASSERT_NE(y, std::trunc(y));
        Click(ctl, c.at);
        ctl.OnHoleSave();
        ASSERT_EQ(picked.size(), 1u);
        EXPECT_EQ(picked[0], std::make_pair(x, y));
        // The borehole's marker stands there too.
        ASSERT_EQ(ctl.Holes().Items().size(), 1u);
        EXPECT_EQ(ctl.Holes().Items()[0]->m_dX, x);
        EXPECT_EQ(ctl.Holes().Items()[0]->m_dY, y);
    }
}

TEST_F(MarkerTest, ThePopupMenuSavesOrCancels)
{
    CVantor2DXGeoCtrl& c = WithHole();
    int events = 0;
    QObject::connect(&c, &CVantor2DXGeoCtrl::GetInsertPos, [&](double&, double&) { ++events; });
    const auto choose = [](const QString& text) {
        QTimer::singleShot(0, [text] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            ASSERT_NE(menu, nullptr);
            EXPECT_EQ(menu->actions().size(), 2);
            for (QAction* action : menu->actions())
                if (action->text() == text)
                    menu->setActiveAction(action);
            QTest::keyClick(menu, Qt::Key_Return);
        });
    };

    c.ControlHole(1, kHole);
    Click(c, QPoint(60, 60));
    c.UpdateWindow();
    choose("취소");
    Mouse(c, QEvent::MouseButtonPress, QPoint(60, 60), Qt::RightButton, Qt::RightButton);
    EXPECT_EQ(c.Holes().GetMode(), 0);
    EXPECT_EQ(events, 0);
    // The cross stays until something repaints the control.
    EXPECT_FALSE(c.PaintPending());
    EXPECT_EQ(At(c, 60, 60), markers::SelectedRed);

    c.ControlHole(1, kHole);
    Click(c, QPoint(70, 80));
    choose("저장");
    Mouse(c, QEvent::MouseButtonPress, QPoint(70, 80), Qt::RightButton, Qt::RightButton);
    EXPECT_EQ(events, 1);
    EXPECT_EQ(c.Holes().GetMode(), 0);

    // Outside insert mode a click neither moves nor shows the cross.
    Click(c, QPoint(200, 200));
    EXPECT_FALSE(c.Holes().HasPick());
}

// Picking a position is when the position is read: in insert mode too the report follows the pointer.
TEST_F(MarkerTest, MouseMovesReportThePositionUnderThePointerInEveryMode)
{
    CVantor2DXGeoCtrl& c = WithHole();
    std::vector<std::pair<double, double>> reported;
    QObject::connect(&c, &CVantor2DXGeoCtrl::GetCurrentPos, [&](double& x, double& y) { reported.emplace_back(x, y); });
    const CGeoViewPort& port = c.View().ViewPort();
    Mouse(c, QEvent::MouseMove, QPoint(10, 20), Qt::NoButton, Qt::NoButton);
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_EQ(reported[0], std::make_pair(port.ClientToWorld_X(10), port.ClientToWorld_Y(20)));
    double x = 0, y = 0;
    c.GetMousePos(x, y);
    EXPECT_EQ(std::make_pair(x, y), reported[0]);

    c.ControlHole(1, kHole);
    for (const QPoint at : {QPoint(300, 300), QPoint(40, 250)}) {
        Mouse(c, QEvent::MouseMove, at, Qt::NoButton, Qt::NoButton);
        EXPECT_EQ(reported.back(), std::make_pair(port.ClientToWorld_X(at.x()), port.ClientToWorld_Y(at.y())));
        c.GetMousePos(x, y);
        EXPECT_EQ(std::make_pair(x, y), reported.back());
    }
    // After a pick, saved or not, the same.
    Click(c, QPoint(120, 90));
    c.OnHoleSave();
    Mouse(c, QEvent::MouseMove, QPoint(200, 60), Qt::NoButton, Qt::NoButton);
    EXPECT_EQ(reported.back(), std::make_pair(port.ClientToWorld_X(200), port.ClientToWorld_Y(60)));
    EXPECT_EQ(reported.size(), 4u);
}

// A drag with the right button ends where the button comes up: the view moves by exactly the way from
// the press to the release, whatever the pointer does afterwards, and the new picture is fetched and
// drawn at once (no strip of background left where the picture was slid away). The control is of odd
// height, as a real one often is; the first case is a drag a user made in the main window.
TEST_F(MarkerTest, ARightDragEndsAtTheReleaseAndIsDrawnAtOnce)
{
    struct Case {
        QPoint press, release, after;
        bool moveBeforeRelease;
    };
    for (const Case k : {Case{{800, 450}, {600, 550}, {700, 500}, true}, Case{{300, 250}, {350, 250}, {350, 250}, true},
                         Case{{300, 250}, {240, 310}, {100, 100}, false}, Case{{500, 300}, {513, 291}, {900, 600}, true}}) {
        SCOPED_TRACE(QStringLiteral("%1,%2 → %3,%4").arg(k.press.x()).arg(k.press.y()).arg(k.release.x()).arg(k.release.y()).toStdString());
        CVantor2DXGeoCtrl& c = WithHole();
        c.resize(1001, 701);
        c.OnMove(200000, 200100, 500000, 500100);
        c.UpdateWindow();
        const CGeoViewPort& port = c.View().ViewPort();
        const POINT marker = ClientOf(c, 200050, 500050);
        ASSERT_EQ(At(c, marker.x, marker.y), markers::HoleBlue);
        const tagXPOINT_DBL before = port.GetViewCenter();
        const double zoom = port.GetZoomValue();
        const std::size_t sent = Targets().size();

        Mouse(c, QEvent::MouseButtonPress, k.press, Qt::RightButton, Qt::RightButton);
        if (k.moveBeforeRelease)
            Mouse(c, QEvent::MouseMove, k.release, Qt::NoButton, Qt::RightButton);
        Mouse(c, QEvent::MouseButtonRelease, k.release, Qt::RightButton, Qt::NoButton);
        QApplication::processEvents();  // the repaint the release asked for
        EXPECT_EQ(Targets().size(), sent + 1) << "the new extent is requested at the release";
        EXPECT_FALSE(c.PaintPending());
        EXPECT_EQ(CountColour(c.Surface(), qRgb(255, 250, 230), c.Surface().rect()), 0) << "a blank strip is left";

        Mouse(c, QEvent::MouseMove, k.after, Qt::NoButton, Qt::NoButton);
        QApplication::processEvents();
        const QPoint shift = k.release - k.press;
        const tagXPOINT_DBL after = port.GetViewCenter();
        EXPECT_NEAR(after.x, before.x - shift.x() * zoom, 1e-6 * zoom);
        EXPECT_NEAR(after.y, before.y + shift.y() * zoom, 1e-6 * zoom);
        const POINT moved = ClientOf(c, 200050, 500050);
        EXPECT_EQ(moved.x - marker.x, shift.x());
        EXPECT_EQ(moved.y - marker.y, shift.y());
        EXPECT_EQ(At(c, moved.x, moved.y), markers::HoleBlue);
        EXPECT_EQ(Targets().size(), sent + 1) << "a move after the release changes nothing";
    }
}

// A press and release on one spot (inside the dead zone) is no pan: the view stays and nothing is asked
// of the server.
TEST_F(MarkerTest, ARightClickWithoutADragLeavesTheView)
{
    CVantor2DXGeoCtrl& c = WithHole();
    const tagXPOINT_DBL before = c.View().ViewPort().GetViewCenter();
    const std::size_t sent = Targets().size();
    Mouse(c, QEvent::MouseButtonPress, QPoint(300, 250), Qt::RightButton, Qt::RightButton);
    Mouse(c, QEvent::MouseButtonRelease, QPoint(302, 248), Qt::RightButton, Qt::NoButton);
    QApplication::processEvents();
    Mouse(c, QEvent::MouseMove, QPoint(400, 300), Qt::NoButton, Qt::NoButton);
    QApplication::processEvents();
    EXPECT_EQ(c.View().ViewPort().GetViewCenter().x, before.x);
    EXPECT_EQ(c.View().ViewPort().GetViewCenter().y, before.y);
    EXPECT_EQ(Targets().size(), sent);
}

// Should the release never reach the control, the drag ends at the first move without the button, at the
// point it was last dragged to, not where the pointer has gone since.
TEST_F(MarkerTest, ALostReleaseEndsTheDragWhereItWasLastDragged)
{
    CVantor2DXGeoCtrl& c = WithHole();
    const CGeoViewPort& port = c.View().ViewPort();
    const tagXPOINT_DBL before = port.GetViewCenter();
    const double zoom = port.GetZoomValue();
    Mouse(c, QEvent::MouseButtonPress, QPoint(300, 250), Qt::RightButton, Qt::RightButton);
    Mouse(c, QEvent::MouseMove, QPoint(340, 230), Qt::NoButton, Qt::RightButton);
    Mouse(c, QEvent::MouseMove, QPoint(100, 400), Qt::NoButton, Qt::NoButton);
    EXPECT_NEAR(port.GetViewCenter().x, before.x - 40 * zoom, 1e-6 * zoom);
    EXPECT_NEAR(port.GetViewCenter().y, before.y - 20 * zoom, 1e-6 * zoom);
    EXPECT_FALSE(c.View().PanTool().m_bDragging);
}

TEST_F(MarkerTest, InitializeEmptiesTheHoleExtent)
{
    CVantor2DXGeoCtrl& c = Make();
    c.AddHole(1000, 2000, "A");
    c.AddHole(3000, 1000, "B");
    c.ZoomToHoleExtent();
    c.UpdateWindow();
    const tagXPOINT_DBL centre = c.View().ViewPort().GetViewCenter();
    EXPECT_DOUBLE_EQ(centre.x, 2000);
    EXPECT_DOUBLE_EQ(centre.y, 1500);

    c.AddLayerCtrl("a", true, 1, 2, 3, 5);
    c.Initialize();
    c.UpdateWindow();
    EXPECT_TRUE(c.Holes().Items().empty());
    EXPECT_TRUE(c.Layers().Items().empty());
    // No hole since: fitting to the extent does nothing.
    const std::size_t sent = Targets().size();
    const tagXPOINT_DBL fitted = c.View().ViewPort().GetViewCenter();
    c.ZoomToHoleExtent();
    c.UpdateWindow();
    EXPECT_EQ(Targets().size(), sent);
    EXPECT_EQ(c.View().ViewPort().GetViewCenter().x, fitted.x);
}

TEST_F(MarkerTest, RemoveHoleTakesEveryMarkerOfTheIdOffAndNarrowsTheExtent)
{
    CVantor2DXGeoCtrl& c = WithHole();
    c.AddHole(200020, 500020, "CB002");
    c.AddHole(200080, 500080, "CB003");
    c.AddHole(200082, 500082, "cb003");  // one hole added twice, in another letter case
    c.SelectHole(kHole);
    c.UpdateWindow();
    const POINT hole = ClientOf(c, 200050, 500050);
    const POINT third = ClientOf(c, 200080, 500080);
    ASSERT_EQ(At(c, hole.x, hole.y), markers::SelectedRed);
    ASSERT_EQ(At(c, third.x, third.y), markers::HoleBlue);

    EXPECT_EQ(c.RemoveHole("CB003"), 2);
    EXPECT_EQ(c.RemoveHole("p0142cb001"), 1);  // letter case does not matter
    EXPECT_EQ(c.RemoveHole("CB009"), 0);       // no such marker: nothing changes
    EXPECT_EQ(c.RemoveHole(""), 0);
    ASSERT_EQ(c.Holes().Items().size(), 1u);
    EXPECT_EQ(c.Holes().Items()[0]->m_strID, "CB002");
    // The selection went with its hole; the window is repainted without the markers.
    EXPECT_TRUE(c.Holes().SelectedID().empty());
    c.UpdateWindow();
    EXPECT_NE(At(c, hole.x, hole.y), markers::SelectedRed);
    EXPECT_NE(At(c, hole.x, hole.y), markers::HoleBlue);
    EXPECT_NE(At(c, third.x, third.y), markers::HoleBlue);
    const POINT kept = ClientOf(c, 200020, 500020);
    EXPECT_EQ(At(c, kept.x, kept.y), markers::HoleBlue);
    // The extent is that of the markers left.
    const CGeoBound& extent = c.HoleExtent();
    EXPECT_EQ(extent.minx, 200020);
    EXPECT_EQ(extent.maxx, 200020);
    EXPECT_EQ(extent.miny, 500020);
    EXPECT_EQ(extent.maxy, 500020);

    // The last marker gone: the extent is empty and fitting to it does nothing.
    EXPECT_EQ(c.RemoveHole("CB002"), 1);
    EXPECT_TRUE(c.Holes().Items().empty());
    c.UpdateWindow();
    const tagXPOINT_DBL centre = c.View().ViewPort().GetViewCenter();
    c.ZoomToHoleExtent();
    EXPECT_EQ(c.View().ViewPort().GetViewCenter().x, centre.x);
}

TEST_F(MarkerTest, RemoveHolesTakesTheMarkersOfEveryIdOffInOneCall)
{
    CVantor2DXGeoCtrl& c = WithHole();
    for (int n = 2; n <= 600; ++n)
        c.AddHole(200000 + n, 500000 + n, QStringLiteral("CB%1").arg(n, 3, 10, QLatin1Char('0')));
    c.AddHole(200090, 500010, "SB001");
    c.SelectHole("CB300");
    c.ControlHole(1, "cb400");
    QStringList ids{"", "CB999"};  // an empty id and one without a marker change nothing
    for (int n = 2; n <= 600; ++n)
        ids << QStringLiteral("p0142cb%1").arg(n, 3, 10, QLatin1Char('0')) << QStringLiteral("cb%1").arg(n, 3, 10, QLatin1Char('0'));
    ids << kHole;
    EXPECT_EQ(c.RemoveHoles(ids), 600);
    ASSERT_EQ(c.Holes().Items().size(), 1u);
    EXPECT_EQ(c.Holes().Items()[0]->m_strID, "SB001");
    // The selection and the hole under control went with their holes; the extent is that of the one left.
    EXPECT_TRUE(c.Holes().SelectedID().empty());
    EXPECT_EQ(c.Holes().GetMode(), 0);
    EXPECT_TRUE(c.Holes().InsertItem().m_strID.empty());
    EXPECT_EQ(c.HoleExtent().minx, 200090);
    EXPECT_EQ(c.HoleExtent().maxy, 500010);
    EXPECT_EQ(c.RemoveHoles({}), 0);
    EXPECT_EQ(c.RemoveHoles({"CB002"}), 0);
}

TEST_F(MarkerTest, RemovingTheHoleUnderControlEndsInsertMode)
{
    CVantor2DXGeoCtrl& c = WithHole();
    c.ControlHole(1, kHole);
    Click(c, QPoint(100, 120));
    ASSERT_TRUE(c.Holes().HasPick());
    EXPECT_EQ(c.RemoveHole(kHole), 1);
    EXPECT_EQ(c.Holes().GetMode(), 0);
    EXPECT_FALSE(c.Holes().HasPick());
    EXPECT_TRUE(c.Holes().InsertItem().m_strID.empty());
    // "저장" afterwards brings no marker back.
    c.OnHoleSave();
    EXPECT_TRUE(c.Holes().Items().empty());
    c.UpdateWindow();
    EXPECT_NE(At(c, 100, 120), markers::SelectedRed);  // no insert cross either
}

TEST_F(MapControlTest, LayerItemsNewestFirst)
{
    CVantor2DXGeoCtrl& c = Make();
    c.AddLayerCtrl("도로", true, 0x1FF, 256, -1, 7);
    c.AddLayerCtrl("하천", false, 10, 20, 30, 7);
    ASSERT_EQ(c.Layers().Items().size(), 2u);
    EXPECT_EQ(c.Layers().Items().front().m_strName, "하천");
    EXPECT_EQ(c.Layers().Items().back().m_crColor, RGB(255, 0, 255));
    c.SetLayerVisible(7, true);  // the newer of the two
    EXPECT_EQ(c.Layers().Items().front().m_bVisible, 1);
    EXPECT_EQ(c.Layers().Items().back().m_bVisible, 1);
    c.SetLayerVisible(7, false);
    EXPECT_EQ(c.Layers().Items().front().m_bVisible, 0);
    EXPECT_EQ(c.Layers().Items().back().m_bVisible, 1);
    c.SetLayerVisible(99, false);  // no such index: nothing
    EXPECT_EQ(c.Layers().Items().back().m_bVisible, 1);
}

}  // namespace
