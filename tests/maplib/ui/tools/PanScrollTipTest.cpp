// The panning and scrolling tools through a map window, and the tip windows.
#include "maplib/ui/tools/CGeoMapWnd.h"
#include "maplib/ui/tools/CTitleTip.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>

#include <gtest/gtest.h>

namespace {

// Sends mouse input to a map window and checks the view centre, the cursor and the picture that
// the panning and scrolling tools leave behind; the second half does the same for two tip windows
// above a widget. The map is painted solid red over a different background colour, so a strip
// uncovered by a drag shows in single pixels. SetUp paints once, because later tests read the
// surface and count redraws from that state. Most tests go through real Qt events; some call a
// tool directly to reach one step alone.
class PanScrollTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        window.resize(400, 300);
        window.show();
        window.View().SetBackgroundColor(RGB(10, 20, 30));
        window.View().SetLocation(1000, 1000, 1.0, 1);
        // The map: a red picture over the whole client area.
        window.onDraw = [](CGeoViewPort& view, gdi::Dc& dc) {
            const gdi::HBRUSH red = gdi::CreateSolidBrush(RGB(255, 0, 0));
            dc.FillRect(view.GetDeviceRect(), *red);
        };
        window.View().SetRedrawFlag();
        window.InvalidateRect(nullptr, true);
        window.UpdateWindow();
    }
    // Sends the event straight to the window, so its handler has finished on return. The held
    // buttons are passed separately because on a release the button is no longer among them.
    void Send(QEvent::Type type, int x, int y, Qt::MouseButton button, Qt::MouseButtons held)
    {
        QMouseEvent event(type, QPointF(x, y), window.mapToGlobal(QPointF(x, y)), button, held, Qt::NoModifier);
        QApplication::sendEvent(&window, &event);
    }
    // Removes the alpha byte; the expected colours are masked in the same way.
    QRgb Pixel(int x, int y) const { return window.Surface().pixel(x, y) & 0xFFFFFF; }

    CGeoMapWnd window;
};

// While the button is held only the picture slides: 40 pixels to the right uncover columns 0 to
// 39, and the centre and the redraw count stay as they were. The release moves the centre to 1000
// - 40 = 960 at scale 1.0, and one step back in the view history returns to 1000.
TEST_F(PanScrollTest, ImageDragFillsTheUncoveredStripAndRecentresAtTheRelease)
{
    window.View().SetLocation(1000, 1000, 1.0, 0);
    window.UpdateWindow();
    const int cycles = window.DrawCycles();
    Send(QEvent::MouseButtonPress, 200, 150, Qt::RightButton, Qt::RightButton);
    Send(QEvent::MouseMove, 240, 150, Qt::NoButton, Qt::RightButton);
    EXPECT_EQ(Pixel(0, 100), qRgb(10, 20, 30) & 0xFFFFFFu);
    EXPECT_EQ(Pixel(39, 100), qRgb(10, 20, 30) & 0xFFFFFFu);
    EXPECT_EQ(Pixel(40, 100), qRgb(255, 0, 0) & 0xFFFFFFu);
    EXPECT_EQ(window.DrawCycles(), cycles) << "the picture slides without a redraw";
    EXPECT_DOUBLE_EQ(window.View().GetViewCenter().x, 1000);
    EXPECT_EQ(maptools::CurrentCursor(), 2004);
    Send(QEvent::MouseButtonRelease, 240, 150, Qt::RightButton, Qt::NoButton);
    EXPECT_DOUBLE_EQ(window.View().GetViewCenter().x, 960);
    EXPECT_TRUE(window.PaintPending());
    ASSERT_TRUE(window.View().MoveBackState());
    window.View().MoveBack();
    EXPECT_DOUBLE_EQ(window.View().GetViewCenter().x, 1000);
}

// Three pixels along one axis count as a drag. A move of 2 and 2 does not, so the two offsets are
// not added together.
TEST_F(PanScrollTest, DeadZoneOfThreePixels)
{
    struct Case {
        int dx, dy;
        bool moves;
    };
    for (const Case c : {Case{3, 0, true}, Case{2, 2, false}, Case{0, -3, true}, Case{0, 0, false}}) {
        // Brings back the centre that the previous case may have moved, and the repaint after it
        // clears the pending paint, so that PaintPending below reflects this release.
        window.View().SetLocation(1000, 1000, 1.0, 1);
        window.UpdateWindow();
        Send(QEvent::MouseButtonPress, 200, 150, Qt::RightButton, Qt::RightButton);
        Send(QEvent::MouseMove, 200 + c.dx, 150 + c.dy, Qt::NoButton, Qt::RightButton);
        Send(QEvent::MouseButtonRelease, 200 + c.dx, 150 + c.dy, Qt::RightButton, Qt::NoButton);
        const tagXPOINT_DBL centre = window.View().GetViewCenter();
        EXPECT_EQ(centre.x != 1000 || centre.y != 1000, c.moves) << c.dx << "," << c.dy;
        EXPECT_TRUE(window.PaintPending()) << "the release repaints in every case";
    }
}

// In this mode each move changes the centre at once, to 990 and then 980. The release must not
// apply the 20 pixels a second time.
TEST_F(PanScrollTest, FastSystemRecentresAtEveryStep)
{
    window.View().SystemIsFast(1);
    Send(QEvent::MouseButtonPress, 200, 150, Qt::RightButton, Qt::RightButton);
    Send(QEvent::MouseMove, 210, 150, Qt::NoButton, Qt::RightButton);
    EXPECT_DOUBLE_EQ(window.View().GetViewCenter().x, 990);
    Send(QEvent::MouseMove, 220, 150, Qt::NoButton, Qt::RightButton);
    EXPECT_DOUBLE_EQ(window.View().GetViewCenter().x, 980);
    Send(QEvent::MouseButtonRelease, 220, 150, Qt::RightButton, Qt::NoButton);
    EXPECT_DOUBLE_EQ(window.View().GetViewCenter().x, 980);
}

// The start point is what the drag distance is measured from, so taking over the second point
// would make the map jump.
TEST_F(PanScrollTest, SecondPressDuringADragChangesNothing)
{
    CGeoPanningTool& pan = window.PanTool();
    pan.OnButtonDown(&window, MK_RBUTTON, POINT{200, 150});
    pan.OnButtonDown(&window, MK_RBUTTON, POINT{10, 10});
    EXPECT_EQ(pan.m_ptStart, (POINT{200, 150}));
}

// The active border is 30 pixels wide in a window of 400 x 300: column 29 is in it and column 30
// is not, and row 270 is in it while row 269 is not. A point outside the window, such as x = -1,
// is never ready.
TEST_F(PanScrollTest, ScrollIsReadyOnlyNearTheEdges)
{
    CGeoScrollTool& scroll = window.ScrollTool();
    struct Case {
        int x, y;
        int ready;
    };
    for (const Case c : {Case{200, 150, 0}, Case{29, 150, 1}, Case{30, 150, 0}, Case{200, 270, 1}, Case{200, 269, 0},
                         Case{0, 0, 1}, Case{-1, 150, 0}, Case{399, 150, 1}}) {
        CPoint p(c.x, c.y);
        EXPECT_EQ(scroll.IsReady(&window, p), c.ready) << c.x << "," << c.y;
    }
}

// With the centre at (0, 0) the mouse point is the direction itself, and y grows downwards. The
// pair at x = 1000 brackets the border between right and lower right: a slope of 0.424 still gives
// 2019, and 0.425 gives 2016, an angle of about 23 degrees.
TEST_F(PanScrollTest, ScrollCursorFollowsTheDirection)
{
    CGeoScrollTool& scroll = window.ScrollTool();
    scroll.m_ptCenter = POINT{0, 0};
    struct Case {
        int x, y, cursor;
    };
    for (const Case c : {Case{0, -100, 2013}, Case{1000, 425, 2016}, Case{1000, 424, 2019}, Case{-100, 0, 2012},
                         Case{0, 100, 2017}, Case{-100, -100, 2015}, Case{100, -100, 2014}, Case{-100, 100, 2018},
                         Case{100, 0, 2019}}) {
        scroll.m_ptMouse = POINT{c.x, c.y};
        scroll.SetDownCursor();
        EXPECT_EQ(maptools::CurrentCursor(), c.cursor) << c.x << "," << c.y;
    }
}

// The press at x = 10 lies in the left border, so scrolling starts. One tick moves the centre by
// (200 - 10) * 0.25 = 47.5 to 952.5; y stays because the pointer is at mid-height.
TEST_F(PanScrollTest, EachTickMovesAQuarterOfTheWayToThePointer)
{
    Send(QEvent::MouseButtonPress, 10, 150, Qt::MiddleButton, Qt::MiddleButton);
    EXPECT_EQ(window.View().IsScrollMode(), 1);
    EXPECT_TRUE(window.TimerRunning(CGeoScrollTool::ScrollTimer));
    // Calls the tick directly instead of waiting for the timer, so exactly one step is measured.
    window.ScrollTool().OnTimer(&window, 1);
    EXPECT_DOUBLE_EQ(window.View().GetViewCenter().x, 1000 - (200 - 10) * 0.25);
    EXPECT_DOUBLE_EQ(window.View().GetViewCenter().y, 1000);
    EXPECT_EQ(maptools::CurrentCursor(), 2012);
    Send(QEvent::MouseButtonRelease, 10, 150, Qt::MiddleButton, Qt::NoButton);
    EXPECT_EQ(window.View().IsScrollMode(), 0);
    EXPECT_FALSE(window.TimerRunning(CGeoScrollTool::ScrollTimer));
}

TEST_F(PanScrollTest, MiddlePressAwayFromTheEdgesDoesNotScroll)
{
    Send(QEvent::MouseButtonPress, 200, 150, Qt::MiddleButton, Qt::MiddleButton);
    EXPECT_EQ(window.View().IsScrollMode(), 0);
    EXPECT_EQ(window.ScrollTool().m_bButtonDown, 0);
}

// ---- tips

class Recorder : public QWidget {
public:
    // Kept in order of arrival, so an extra or repeated event also makes a comparison fail.
    std::vector<QEvent::Type> events;
    QPoint lastPoint;

protected:
    void mouseMoveEvent(QMouseEvent* e) override { Note(e); }
    void mousePressEvent(QMouseEvent* e) override { Note(e); }
    void keyPressEvent(QKeyEvent* e) override { events.push_back(e->type()); }
    // Stores the position in this widget's own coordinates, which shows whether a tip converted
    // the point when it handed the event on.
    void Note(QMouseEvent* e)
    {
        events.push_back(e->type());
        lastPoint = e->position().toPoint();
    }
};

class TipTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        below.setGeometry(100, 100, 300, 200);
        // Without tracking Qt does not deliver a move with no button held, and the forwarded move
        // would not be seen.
        below.setMouseTracking(true);
        below.show();
        QApplication::setActiveWindow(&below);
        below.setFocus();
        // Lets the activation and the focus change take effect before the tips are created.
        QApplication::processEvents();
        title.Create(&below);
        list.Create(&below);
    }
    // Hides both tips while the widget they were created on still exists.
    void TearDown() override
    {
        title.hide();
        list.hide();
    }
    Recorder below;
    CTitleTip title;
    CToolTipForList list;
};

// The third argument forces the tip even though the short text fits into 200 pixels. A call while
// the tip is visible returns false and changes nothing.
TEST_F(TipTest, FittingTextShowsOnlyWhenForced)
{
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    EXPECT_FALSE(title.Show(QRect(10, 10, 200, 16), "ab", 0, 0));
    EXPECT_FALSE(title.isVisible());
    EXPECT_TRUE(title.Show(QRect(10, 10, 200, 16), "ab", 1, 0));
    EXPECT_TRUE(title.isVisible());
    EXPECT_FALSE(title.Show(QRect(10, 10, 200, 16), "ab", 1, 0)) << "a shown tip is left as it is";
}

TEST_F(TipTest, LongTextShowsOverTheRectangle)
{
    EXPECT_TRUE(title.Show(QRect(10, 10, 20, 16), "a long memo title", 0, 0));
    // The tip starts 2 pixels above the rectangle, at y = 8 for a top of 10.
    EXPECT_EQ(title.geometry().topLeft(), below.mapToGlobal(QPoint(10, 8)));
    EXPECT_TRUE(title.isVisible());
    const int oneLine = title.height();
    // A visible tip refuses a new text, so it has to be hidden before the second measurement.
    title.hide();
    EXPECT_TRUE(title.Show(QRect(10, 10, 20, 16), "first line\nsecond line", 0, 0));
    EXPECT_GT(title.height(), oneLine) << "both lines are measured";
}

// A single character is refused by the list tip even when forced, while two characters that do not
// fit are shown without force.
TEST_F(TipTest, ListTipNeverShowsOneCharacter)
{
    EXPECT_FALSE(list.Show(QRect(10, 10, 2, 16), "W", 1, 0));
    EXPECT_FALSE(list.isVisible());
    EXPECT_TRUE(list.Show(QRect(10, 10, 2, 16), "WW", 0, 0));
    EXPECT_TRUE(title.Show(QRect(10, 10, 2, 16), "W", 0, 0)) << "the title tip shows one character that does not fit";
}

TEST_F(TipTest, MoveOffTheTitleHidesAndReachesTheWidgetBelow)
{
    ASSERT_TRUE(title.Show(QRect(10, 10, 40, 16), "a long memo title", 0, 0));
    const QRect area = title.TitleRect();
    auto move = [&](QPoint local) {
        QMouseEvent event(QEvent::MouseMove, QPointF(local), title.mapToGlobal(QPointF(local)), Qt::NoButton,
                          Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(&title, &event);
        // Drains the queue, so that an event handed on by posting has arrived before the checks.
        QApplication::processEvents();
    };
    // QRect's right and bottom are the last pixels inside, so this corner still belongs to the
    // title and one column further is the first point off it.
    move(QPoint(area.right(), area.bottom()));
    EXPECT_TRUE(title.isVisible()) << "inside the title the tip stays";
    EXPECT_TRUE(below.events.empty());
    const QPoint off(area.right() + 1, 5);
    move(off);
    EXPECT_FALSE(title.isVisible());
    ASSERT_EQ(below.events, (std::vector<QEvent::Type>{QEvent::MouseMove}));
    // The same screen point seen from both windows; the hidden tip keeps its position, so the
    // conversion still works.
    EXPECT_EQ(below.lastPoint, below.mapFromGlobal(title.mapToGlobal(off)));
}

// The press is not lost with the tip: the widget below gets it once, at the same screen point.
TEST_F(TipTest, ClickOnTheTipReachesTheWidgetBelow)
{
    ASSERT_TRUE(list.Show(QRect(10, 10, 20, 16), "a long cell text", 0, 0));
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(3, 3), list.mapToGlobal(QPointF(3, 3)), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&list, &press);
    QApplication::processEvents();
    EXPECT_FALSE(list.isVisible());
    ASSERT_EQ(below.events, (std::vector<QEvent::Type>{QEvent::MouseButtonPress}));
    EXPECT_EQ(below.lastPoint, below.mapFromGlobal(list.mapToGlobal(QPoint(3, 3))));
}

// The key reaches the parent as a single press, so typing goes on while a tip is in the way.
TEST_F(TipTest, KeyHidesTheTipAndGoesToTheParent)
{
    ASSERT_TRUE(title.Show(QRect(10, 10, 20, 16), "a long memo title", 0, 0));
    QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a");
    QApplication::sendEvent(&title, &key);
    QApplication::processEvents();
    EXPECT_FALSE(title.isVisible());
    EXPECT_EQ(below.events, (std::vector<QEvent::Type>{QEvent::KeyPress}));
}

}  // namespace
