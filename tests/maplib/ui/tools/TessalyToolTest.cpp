// The multipurpose mouse tool driven through a map window by synthetic mouse events.
#include "maplib/ui/tools/CGeoMapWnd.h"
#include "maplib/ui/tools/MapCursors.h"

#include <QApplication>
#include <QMouseEvent>

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Checks that mouse gestures on a map window lead to the expected zoom, vertices, labels, cursors
// and notifications. The fixture paints a map at a known place and empties the notification
// record. Its helpers then send Qt events synchronously, so the tool's fields, the recorded
// notifications and the surface can be compared as soon as a helper returns. Painting is the
// exception: tests that read drawn labels call UpdateWindow first, as the labels are collected
// during a paint. The tests without the fixture cover the text formats, the circle table and the
// cursors, or build their own windows.
constexpr COLORREF Background = RGB(10, 20, 30);

// GoogleTest builds a new fixture object for each test, so mode, zoom and vertices never pass from
// one test to the next. Cases looped inside one test do share the window and have to reset what
// they change.
class MapWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        window.resize(400, 300);
        window.show();
        window.View().SetBackgroundColor(Background);
        // With zoom 1.0 one pixel is one world unit, which lets the tests below read distances and
        // areas straight off the pixel coordinates.
        window.View().SetLocation(1000, 1000, 1.0, 1);
        window.View().SetRedrawFlag();
        window.InvalidateRect(nullptr, true);
        window.UpdateWindow();
        // Has to come last: whatever the set-up itself caused to be recorded would otherwise show
        // up in the exact message lists the tests compare.
        window.notifications.clear();
    }

    // As in real Qt events, button is the one that changed and buttons those still held
    // afterwards. A release therefore passes NoButton as held, and a move passes NoButton as
    // changed.
    void Send(QEvent::Type type, int x, int y, Qt::MouseButton button, Qt::MouseButtons buttons)
    {
        const QPointF local(x, y);
        QMouseEvent event(type, local, window.mapToGlobal(local), button, buttons, Qt::NoModifier);
        QApplication::sendEvent(&window, &event);
    }
    void Press(int x, int y, Qt::MouseButton b = Qt::LeftButton) { Send(QEvent::MouseButtonPress, x, y, b, b); }
    void Release(int x, int y, Qt::MouseButton b = Qt::LeftButton) { Send(QEvent::MouseButtonRelease, x, y, b, Qt::NoButton); }
    void Move(int x, int y, Qt::MouseButtons held = Qt::LeftButton) { Send(QEvent::MouseMove, x, y, Qt::NoButton, held); }
    void DoubleClick(int x, int y) { Send(QEvent::MouseButtonDblClick, x, y, Qt::LeftButton, Qt::LeftButton); }
    void Click(int x, int y)
    {
        Press(x, y);
        Release(x, y);
    }

    std::vector<std::uint32_t> Messages() const
    {
        std::vector<std::uint32_t> list;
        for (const auto& note : window.notifications)
            list.push_back(note.message);
        return list;
    }
    std::vector<std::uint32_t> MessagesBut(std::uint32_t left) const
    {
        std::vector<std::uint32_t> list;
        for (std::uint32_t m : Messages())
            if (m != left)
                list.push_back(m);
        return list;
    }
    // What the host reads of the tool while it handles the operation-finished notification.
    struct Result {
        // No finished operation leaves -1, so a notification that never came fails the comparison
        // instead of looking like an empty result.
        int vertices = -1;
        double distance = 0;
        RECT box;
    };
    // Copies the fields inside the callback, since the tool may have moved on to another mode by
    // the time the mouse event returns. The window keeps a reference to result, so result must
    // outlive every later 2236 notification.
    void KeepResultAtFinish(Result& result)
    {
        window.onNotify = [this, &result](const CGeoMapWnd::Notification& note) {
            if (note.message == 2236)
                result = Result{tool.m_nVertex, tool.m_dDistance, tool.m_rcBox};
        };
    }
    // Drops the alpha byte, so an expected colour made with qRgb needs the same mask before it is
    // compared.
    QRgb Pixel(int x, int y) const { return window.Surface().pixel(x, y) & 0xFFFFFF; }

    // Must stay declared before tool, whose initialiser calls window.Tool(); members are
    // initialised in order of declaration.
    CGeoMapWnd window;
    CGeoTessalyTool& tool = window.Tool();
};

TEST_F(MapWindowTest, PressAndReleaseIsAClickWithXInTheHighHalf)
{
    Click(100, 50);
    ASSERT_EQ(Messages(), (std::vector<std::uint32_t>{2236, 2735}));
    // 0x0064 is x = 100 and 0x0032 is y = 50.
    EXPECT_EQ(window.notifications[1].lParam, 0x00640032);
    EXPECT_EQ(window.notifications[1].wParam, 0);
}

TEST_F(MapWindowTest, DoubleClickAddsTheEndWithoutOperation)
{
    Click(100, 50);
    DoubleClick(100, 50);
    Release(100, 50);
    // The first two messages belong to the single click. The double click and its release add 2736
    // alone, with no second 2236 or 2735.
    EXPECT_EQ(Messages(), (std::vector<std::uint32_t>{2236, 2735, 2736}));
}

TEST_F(MapWindowTest, ZeroLengthAndSevenPixelDragsAreClicksThatLeaveTheSurfaceAsItWas)
{
    // A deep copy, so later drawing on the window's surface cannot change the image it is compared
    // with.
    const QImage before = window.Surface().copy();
    struct Case {
        int toX, toY;
    };
    for (const Case c : {Case{100, 50}, Case{107, 57}, Case{93, 43}}) {
        window.notifications.clear();
        Press(100, 50);
        Move(c.toX, c.toY);
        Release(c.toX, c.toY);
        ASSERT_EQ(Messages(), (std::vector<std::uint32_t>{2236, 2735})) << c.toX;
        EXPECT_EQ(UnpackClickPoint(window.notifications[1].lParam), (POINT{c.toX, c.toY}));
        EXPECT_EQ(window.Surface(), before) << "the press mark is erased again";
        EXPECT_DOUBLE_EQ(window.View().GetZoomValue(), 1.0);
    }
}

// A release above the client area has a negative y. As 16 bits, -3 is 0xFFFD: packing has to cut
// it to the low half, or its sign bits would overwrite x, and unpacking has to extend the sign
// again.
TEST_F(MapWindowTest, NegativeYStaysInTheLowHalf)
{
    Press(100, 50);
    Release(100, 49);  // a click: less than 8 pixels moved
    window.notifications.clear();
    Press(100, 2);
    Release(100, -3);
    ASSERT_EQ(window.notifications.size(), 2u);
    EXPECT_EQ(UnpackClickPoint(window.notifications[1].lParam), (POINT{100, -3}));
}

// The drag is 80 wide and 30 high. The width is kept and the height becomes 80 * 300 / 400 = 60,
// centred on the drag's middle at y = 115, which gives 85 to 145. The new zoom is 80 / 400 = 0.2.
TEST_F(MapWindowTest, DragDrawsTheBoxWithTheClientAspectAndZoomsIn)
{
    const int cycles = window.DrawCycles();
    Press(100, 100);
    Move(150, 110);
    Move(180, 130);
    EXPECT_EQ(tool.m_rcBox, (RECT{100, 85, 180, 145}));
    EXPECT_NE(Pixel(100, 115), Pixel(140, 115)) << "the box's left edge is drawn";
    EXPECT_EQ(Pixel(140, 115), qRgb(10, 20, 30) & 0xFFFFFFu) << "inside the box the map shows";
    EXPECT_EQ(maptools::CurrentCursor(), 2006);
    EXPECT_EQ(window.DrawCycles(), cycles) << "no map redraw while the band moves";
    Release(180, 130);
    EXPECT_NEAR(window.View().GetZoomValue(), 0.2, 1e-9);
    // A drag that zooms finishes the operation but reports no click, so 2735 is absent.
    EXPECT_EQ(Messages(), (std::vector<std::uint32_t>{2236}));
    EXPECT_TRUE(window.PaintPending());
}

TEST_F(MapWindowTest, BoxHeightDecidesBetweenZoomAndClick)
{
    struct Case {
        int dy;
        bool zooms;
    };
    for (const Case c : {Case{8, true}, Case{7, false}}) {
        // The first case zooms, so the view goes back to 1.0 for the second to be judged by the
        // same test.
        window.View().SetLocation(1000, 1000, 1.0, 1);
        window.notifications.clear();
        Press(100, 100);
        // Overshoots to 9 pixels so that a band is under way, then comes back to the height under
        // test. That is why the 7 pixel case reports 2735 before 2236, the reverse of a press that
        // never left the click range.
        Move(100, 109);
        Move(100, 100 + c.dy);
        Release(100, 100 + c.dy);
        EXPECT_EQ(window.View().GetZoomValue() != 1.0, c.zooms) << c.dy;
        EXPECT_EQ(Messages(), c.zooms ? (std::vector<std::uint32_t>{2236}) : (std::vector<std::uint32_t>{2735, 2236})) << c.dy;
    }
}

TEST_F(MapWindowTest, OptionOneZoomsOutUpLeftAtMostSevenTimes)
{
    struct Case {
        int option, fromX, fromY, toX, toY;
        double ratio;
    };
    // Up-left 60 × 44: (400/60 + 300/44) / 2; a small box is capped at 7; option 2 zooms out whatever
    // the direction; option 1 down-right zooms in.
    for (const Case c : {Case{1, 200, 200, 140, 170, (400.0 / 60 + 300.0 / 44) / 2}, Case{1, 200, 200, 180, 180, 7.0},
                         Case{2, 100, 100, 160, 130, (400.0 / 60 + 300.0 / 44) / 2}, Case{1, 100, 100, 180, 130, 0.2}}) {
        // The ratio is measured from zoom 1.0, which the previous case has changed.
        window.View().SetLocation(1000, 1000, 1.0, 1);
        tool.OnSetMouseCtrlOpt(static_cast<unsigned>(c.option));
        Press(c.fromX, c.fromY);
        // An intermediate step, 9 pixels off the straight line, so that the final move has to
        // replace an earlier band.
        Move((c.fromX + c.toX) / 2, (c.fromY + c.toY) / 2 + (c.toY > c.fromY ? 9 : -9));
        Move(c.toX, c.toY);
        if (c.option == 1 && c.toX < c.fromX) {
            EXPECT_EQ(maptools::CurrentCursor(), 1000);
        }
        Release(c.toX, c.toY);
        EXPECT_NEAR(window.View().GetZoomValue(), c.ratio, 1e-9) << c.option << " " << c.toX;
    }
}

// Clicks in this mode notify nobody, and the second one leaves the stored point of the first
// untouched. Only the change to another mode closes the operation, with a single 2236.
TEST_F(MapWindowTest, ZoomBoxModeLeavesTheOperationOpen)
{
    tool.SetMode(&window, MODE_ZOOMBOX);
    Click(50, 50);
    EXPECT_TRUE(window.notifications.empty());
    EXPECT_EQ(tool.m_bInProgress, 1);
    const tagXPOINT_DBL first = tool.m_ptLast;
    Click(200, 200);
    EXPECT_EQ(tool.m_ptLast, first);
    tool.SetMode(&window, MODE_SELECT);
    EXPECT_EQ(Messages(), (std::vector<std::uint32_t>{2236}));
}

TEST_F(MapWindowTest, EscapeEndsTheOperationAndReturnsToModeOne)
{
    tool.SetMode(&window, MODE_LINE);
    Click(50, 50);
    QKeyEvent key(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(&window, &key);
    EXPECT_EQ(tool.GetMode(), MODE_SELECT);
    EXPECT_EQ(tool.m_bInProgress, 0);
    // Neither entering the line mode nor placing a vertex notifies; the one message comes from
    // ending the operation.
    EXPECT_EQ(Messages(), (std::vector<std::uint32_t>{2236}));
}

TEST_F(MapWindowTest, CancelOneRemovesTheLastVertex)
{
    tool.SetMode(&window, MODE_LINE);
    Click(50, 50);
    Click(100, 50);
    Click(100, 100);
    ASSERT_EQ(tool.m_nVertex, 3);
    // Flushes the paint the clicks asked for, so that the pending paint found below can only come
    // from OnCancelOne.
    window.UpdateWindow();
    tool.OnCancelOne(&window);
    EXPECT_EQ(tool.m_nVertex, 2);
    EXPECT_TRUE(window.PaintPending());
    tool.OnCancelOne(&window);
    tool.OnCancelOne(&window);
    // The count goes 2, 1, 0 and then stays at 0: a call with no vertex left must not take it
    // below zero.
    tool.OnCancelOne(&window);
    EXPECT_EQ(tool.m_nVertex, 0);
}

// The unit changes exactly at the limit: 1000 m is already shown in Km, and 10000 ㎡ as 0.01 ㎢,
// while 9999 ㎡ keeps the smaller unit.
TEST(LabelFormats, LengthsAndAreas)
{
    EXPECT_EQ(FormatLength(999.99), "999.99 m");
    EXPECT_EQ(FormatLength(1000.0), "1.00 Km");
    EXPECT_EQ(FormatLength(0), "0.00 m");
    EXPECT_EQ(FormatArea(9999.0), "9999.00 ㎡");
    EXPECT_EQ(FormatArea(10000.0), "0.01 ㎢");
}

TEST_F(MapWindowTest, DistanceTakesVerticesFiveOrMorePixelsApart)
{
    tool.SetMode(&window, MODE_DISTANCE);
    ASSERT_NE(tool.DistanceLabel(), nullptr);
    // The initial text has one decimal, unlike the "0.00 m" that FormatLength gives for zero.
    EXPECT_EQ(tool.DistanceLabel()->text(), "0.0 m");
    Click(100, 100);
    Move(104, 104);
    Click(104, 104);
    // (104, 104) is about 5.7 pixels from the start but only 4 along each axis, so the minimum of
    // 5 applies per axis and not to the diagonal. The start point is not counted until a second
    // vertex is accepted, hence 0 here and 2 below.
    EXPECT_EQ(tool.m_nVertex, 0);
    Move(105, 100);
    Click(105, 100);
    EXPECT_EQ(tool.m_nVertex, 2);
    EXPECT_DOUBLE_EQ(tool.m_dDistance, 5.0);
    Move(105, 200);
    // The moving label already includes the open segment: 5 units fixed plus 100 to the pointer.
    EXPECT_EQ(tool.DistanceLabel()->text(), "105.00 m");
    EXPECT_EQ(tool.DistanceLabel()->geometry().topLeft(), window.mapToGlobal(QPoint(115, 210))) << "beside the pointer";
    EXPECT_DOUBLE_EQ(tool.m_dTotalDistance, 105.0);
    EXPECT_EQ(Messages().back(), 2235u);
    Click(105, 200);
    window.UpdateWindow();
    ASSERT_EQ(tool.m_DrawnLabels.size(), 2u);
    EXPECT_EQ(tool.m_DrawnLabels[1].second, "105.00 m");

    Result result;
    KeepResultAtFinish(result);
    DoubleClick(105, 200);
    // The double click falls on the last vertex, so it ends the measurement without adding a
    // fourth one.
    EXPECT_EQ(result.vertices, 3);
    EXPECT_DOUBLE_EQ(result.distance, 105.0);
    EXPECT_EQ(tool.GetMode(), MODE_SELECT);
    // Gives the event loop a turn, so that a label whose deletion was deferred is gone as well.
    QApplication::processEvents();
    EXPECT_EQ(tool.DistanceLabel(), nullptr);
}

TEST_F(MapWindowTest, VertexListsStopTakingVerticesAtTheirCapacity)
{
    for (const TESSALYMOUSE_MODE mode : {MODE_DISTANCE, MODE_LINE, MODE_AREA, MODE_POLYGON}) {
        tool.SetMode(&window, mode);
        Click(100, 100);
        // A press puts the pointer where the release commits it; no move is needed.
        for (int i = 1; i <= 1010; ++i)
            Click(100 + (i % 2) * 10, 100);
        EXPECT_EQ(tool.m_nVertex, CGeoTessalyTool::MaxVertices - 1) << mode;
        EXPECT_EQ(tool.m_bInProgress, 1);
        tool.SetMode(&window, MODE_SELECT);
    }
}

TEST_F(MapWindowTest, AreaLabelsAppearFromThreeVerticesAndPerimetersWithTheSwitch)
{
    tool.SetMode(&window, MODE_AREA);
    Click(100, 100);
    Move(200, 100);
    Click(200, 100);
    window.UpdateWindow();
    EXPECT_EQ(tool.m_nVertex, 2);
    EXPECT_TRUE(tool.m_DrawnLabels.empty()) << "two vertices are a line without a label";
    Move(200, 200);
    Click(200, 200);
    window.UpdateWindow();
    ASSERT_EQ(tool.m_DrawnLabels.size(), 1u);
    // The right triangle with legs of 100 gives 100 * 100 / 2 = 5000.
    EXPECT_EQ(tool.m_DrawnLabels[0].second, "5000.00 ㎡");

    tool.UseDistInArea(true);
    window.InvalidateRect(nullptr, false);
    window.UpdateWindow();
    ASSERT_EQ(tool.m_DrawnLabels.size(), 3u);
    // The lengths are running totals along the outline, 100 and then 100 + 100, and they come
    // before the area in the list.
    EXPECT_EQ(tool.m_DrawnLabels[0].second, "100.00 m");
    EXPECT_EQ(tool.m_DrawnLabels[1].second, "200.00 m");
}

TEST_F(MapWindowTest, CircleLabelsTheRadiusAboveTenUnitsAndLeavesSixtyOnePoints)
{
    tool.SetMode(&window, MODE_CIRCLE);
    tool.UseCircleDist(true);
    Press(200, 150);
    Move(210, 150);
    EXPECT_DOUBLE_EQ(tool.m_dDistance, 0) << "10 units get no label";
    Move(250, 150);
    // In this mode m_dDistance holds the label's character count, not a length.
    EXPECT_DOUBLE_EQ(tool.m_dDistance, 7) << "\"50.00 m\" has 7 characters";
    Result result;
    KeepResultAtFinish(result);
    Release(250, 150);
    // Sixty distinct points are counted; index 60 repeats the first one to close the ring. The box
    // is no bounding box either: it holds the centre and the point of release.
    EXPECT_EQ(result.vertices, 60);
    EXPECT_EQ(result.box, (RECT{200, 150, 250, 150}));
    EXPECT_EQ(tool.m_ptVertex[60], tool.m_ptVertex[0]);
    EXPECT_NEAR(tool.m_ptVertex[0].x, window.View().ClientToWorld_X(250), 1e-9);
}

TEST(CircleTable, SixtyOnePointsAnticlockwiseOnTheScreen)
{
    const auto& points = CGeoTessalyTool::CirclePoints();
    EXPECT_EQ(points[0], (POINT{1000, 0}));
    // Sixty equal steps of 6 degrees put index 15 at 90 degrees. Screen y grows downwards, so
    // -1000 is the top, and the circle runs anticlockwise.
    EXPECT_EQ(points[15], (POINT{0, -1000}));
    EXPECT_EQ(points[60].x, 1000);
}

TEST_F(MapWindowTest, RectangleLeavesItsBox)
{
    tool.SetMode(&window, MODE_RECTANGLE);
    Press(150, 120);
    Move(100, 100);
    Move(60, 80);
    Release(60, 80);
    // Dragged up and to the left, yet left is still less than right and top less than bottom.
    EXPECT_EQ(tool.m_rcBox, (RECT{60, 80, 150, 120}));
    EXPECT_EQ(Messages(), (std::vector<std::uint32_t>{2236}));
}

// A repaint wipes the band; the next step must not erase it again, so two runs that differ only by
// a band drawn before the repaint end with the same surface.
TEST(BandAfterRepaint, NoResidue)
{
    for (const TESSALYMOUSE_MODE mode : {MODE_POLYGON, MODE_LINE, MODE_DISTANCE, MODE_AREA, MODE_RECTANGLE, MODE_CIRCLE}) {
        QImage result[2];
        // Run 0 draws a band before the repaint and run 1 does not. Both then move to the same
        // point, so any difference between the surfaces is a leftover of the first band.
        for (int run = 0; run < 2; ++run) {
            CGeoMapWnd window;
            window.resize(300, 200);
            window.show();
            window.View().SetLocation(1000, 1000, 1.0, 1);
            window.View().SetRedrawFlag();
            window.InvalidateRect(nullptr, true);
            window.UpdateWindow();
            window.Tool().SetMode(&window, mode);
            window.UpdateWindow();
            auto send = [&](QEvent::Type type, int x, int y, Qt::MouseButtons held) {
                QMouseEvent event(type, QPointF(x, y), window.mapToGlobal(QPointF(x, y)),
                                  type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, held, Qt::NoModifier);
                QApplication::sendEvent(&window, &event);
            };
            send(QEvent::MouseButtonPress, 50, 50, Qt::LeftButton);
            // The vertex modes place points by clicks, while rectangle and circle are dragged and
            // need the button held until the end.
            if (mode != MODE_RECTANGLE && mode != MODE_CIRCLE)
                send(QEvent::MouseButtonRelease, 50, 50, Qt::NoButton);
            if (run == 0)
                send(QEvent::MouseMove, 120, 60, Qt::LeftButton);
            const int cycles = window.DrawCycles();
            window.InvalidateRect(nullptr, false);
            window.UpdateWindow();
            EXPECT_EQ(window.DrawCycles(), cycles + 1);
            send(QEvent::MouseMove, 90, 140, Qt::LeftButton);
            EXPECT_EQ(window.DrawCycles(), cycles + 1) << "a band step redraws no map";
            result[run] = window.Surface().copy();
        }
        EXPECT_EQ(result[0], result[1]) << mode;
    }
}

TEST(MapCursors, HotSpotsAndSizes)
{
    struct Case {
        int id, x, y;
    };
    for (const Case c : {Case{1000, 0, 0}, Case{2001, 7, 24}, Case{2003, 15, 16}, Case{2004, 16, 13}, Case{2006, 0, 0},
                         Case{2007, 9, 23}, Case{2008, 12, 4}}) {
        EXPECT_EQ(MapCursorHotSpot(c.id), QPoint(c.x, c.y)) << c.id;
        const QCursor cursor = LoadMapCursor(c.id);
        EXPECT_EQ(cursor.pixmap().size(), QSize(32, 32)) << c.id;
        EXPECT_EQ(cursor.hotSpot(), QPoint(c.x, c.y)) << c.id;
    }
    for (int id = 2012; id <= 2019; ++id)
        EXPECT_EQ(LoadMapCursor(id).pixmap().size(), QSize(32, 32)) << id;
    // An id without a cursor, though it lies between valid ones, yields the hot spot (-1, -1) and
    // the plain arrow.
    EXPECT_EQ(MapCursorHotSpot(2002), QPoint(-1, -1));
    EXPECT_EQ(LoadMapCursor(2002).shape(), Qt::ArrowCursor);
}

TEST_F(MapWindowTest, ModeCursors)
{
    struct Case {
        TESSALYMOUSE_MODE mode;
        int cursor;
    };
    for (const Case c : {Case{MODE_SELECT, 0}, Case{MODE_DISTANCE, 2001}, Case{MODE_CIRCLE, 2003}, Case{MODE_AREA, 2003},
                         Case{MODE_DRAWMEMO, 2007}, Case{MODE_NONE, 0}}) {
        tool.SetMode(&window, c.mode);
        tool.SetNormalCursor();
        EXPECT_EQ(maptools::CurrentCursor(), c.cursor) << c.mode;
    }
}

TEST_F(MapWindowTest, MoveWithoutButtonsArmsTheTipTimer)
{
    Move(10, 10, Qt::NoButton);
    EXPECT_TRUE(window.TimerRunning(CGeoTessalyTool::TipTimer));
    // A move with a button held is a drag, so it must also stop the timer that the hovering move
    // started.
    Move(12, 10, Qt::LeftButton);
    EXPECT_FALSE(window.TimerRunning(CGeoTessalyTool::TipTimer));
    tool.OnTimer(5);  // any other timer does nothing
}

}  // namespace
