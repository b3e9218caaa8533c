// Styled lines: arrowheads, cross ticks, circles, unknown kinds and the colour blend, by pixels.
#include "maplib/core/StyledLine.h"

#include "tests/maplib/core/DrawCanvas.h"

#include <gtest/gtest.h>

namespace {

// Two colours tell the parts of a figure apart: black is the pen selected into the DC, red the
// colour passed to the drawing function.
constexpr COLORREF Black = RGB(0, 0, 0);
constexpr COLORREF Red = RGB(255, 0, 0);

TEST(StyledLine, ArrowAtTheLastPointHasItsThreeCorners)
{
    // The line (0, 0)–(100, 0) moved by (10, 20): the arrowhead (100, 0), (90, 4), (90, −3).
    DrawCanvas canvas;
    // A level line puts the corners on whole pixels: the tip at (110, 20) and the base 10 pixels
    // back at x = 100, from y = 24 up to y = 17. The head is lopsided, four pixels below the line
    // and three above.
    const POINT line[] = {{10, 20}, {110, 20}};
    NewDrawLine(canvas.dc.get(), 7, 1, line, 2, Red);
    EXPECT_EQ(canvas.At(110, 20), Red);
    EXPECT_EQ(canvas.At(100, 24), Red);
    EXPECT_EQ(canvas.At(100, 17), Red);
    // One pixel beyond each base corner, behind the base and past the tip must stay white, which
    // pins the head's size and not just its presence.
    EXPECT_TRUE(canvas.IsWhite(100, 25));
    EXPECT_TRUE(canvas.IsWhite(100, 16));
    EXPECT_TRUE(canvas.IsWhite(99, 20 + 4));
    EXPECT_EQ(canvas.At(104, 21), Red);  // filled
    EXPECT_EQ(canvas.At(50, 20), Red);   // the line itself
    EXPECT_TRUE(canvas.IsWhite(111, 20));
}

TEST(StyledLine, CrossTicksEveryTwelvePixelsBackFromTheEnd)
{
    DrawCanvas canvas;
    // DrawCrossLine takes no colour and draws with the DC's current pen, so one has to be selected
    // first.
    canvas.dc->SelectObject(gdi::CreatePen(PS_SOLID, 1, Black));
    const POINT line[] = {{10, 20}, {110, 20}};
    DrawCrossLine(canvas.dc.get(), line, 2, 2);
    std::vector<int> ticks;
    // Row 22 lies two pixels below the line, so only ticks mark it. Taking off 10 turns x into the
    // distance from the line's start.
    for (int x = 0; x < 200; ++x)
        if (!canvas.IsWhite(x, 22))
            ticks.push_back(x - 10);
    // Counted back from the end at 100: 88, 76 and so on down to 4. The next step would fall
    // before the start.
    EXPECT_EQ(ticks, (std::vector<int>{4, 16, 28, 40, 52, 64, 76, 88}));
    // Each tick runs from (x, 3) to (x, −3), its end pixel left out.
    EXPECT_EQ(canvas.At(98, 23), Black);
    EXPECT_EQ(canvas.At(98, 18), Black);
    EXPECT_TRUE(canvas.IsWhite(98, 24));

    DrawCanvas shortLine;
    shortLine.dc->SelectObject(gdi::CreatePen(PS_SOLID, 1, Black));
    // On a line of exactly 12 pixels the first tick would land on the start point itself, and
    // there it is left out.
    const POINT twelve[] = {{10, 20}, {22, 20}};
    DrawCrossLine(shortLine.dc.get(), twelve, 2, 2);
    for (int x = 0; x < 200; ++x)
        EXPECT_TRUE(shortLine.IsWhite(x, 22)) << x;
}

TEST(StyledLine, ArrowsStopWhenTheLastTwoPointsCoincide)
{
    DrawCanvas canvas;
    canvas.dc->SelectObject(gdi::CreatePen(PS_SOLID, 1, Black));
    // The repeated end point makes the last segment zero long, so it gives an arrowhead no
    // direction. The line is still drawn, but no head appears near either end.
    const POINT line[] = {{10, 20}, {110, 20}, {110, 20}};
    DrawArrowLine(canvas.dc.get(), line, 3, 8, 1, Red);
    EXPECT_EQ(canvas.At(50, 20), Black);
    EXPECT_TRUE(canvas.IsWhite(100, 23));
    EXPECT_TRUE(canvas.IsWhite(20, 23));
}

TEST(StyledLine, UnknownKindsDrawNothingAndKeepThePen)
{
    DrawCanvas canvas;
    // The handle is kept so that the DC's pen can be compared with it afterwards. The object count
    // is taken after its creation, so the pen belongs to the baseline.
    const gdi::HPEN pen = gdi::CreatePen(PS_DOT, 1, Black);
    canvas.dc->SelectObject(pen);
    const int before = gdi::LiveObjects();
    const POINT line[] = {{10, 20}, {110, 20}};
    for (int kind : {11, 12, 15, 17, -1})
        NewDrawLine(canvas.dc.get(), kind, 1, line, 2, Red);
    EXPECT_EQ(canvas.dc->CurrentPen(), pen);
    EXPECT_EQ(gdi::LiveObjects(), before);
    for (int x = 0; x < 200; ++x)
        EXPECT_TRUE(canvas.IsWhite(x, 20));
}

TEST(StyledLine, CirclesAtBothEnds)
{
    DrawCanvas canvas;
    canvas.dc->SelectObject(gdi::CreatePen(PS_SOLID, 1, Black));
    // Both circles have radius 3 around the end points, so the first spans 7 to 13 in x and y. The
    // current pen draws the rim and the colour argument fills the inside.
    const POINT line[] = {{10, 10}, {50, 10}};
    DrawRoundLine(canvas.dc.get(), 16, line, 2, Red, 1);
    // Circles in the squares (7, 7)–(13, 13) and (47, 7)–(53, 13).
    EXPECT_EQ(canvas.At(10, 7), Black);
    EXPECT_EQ(canvas.At(50, 7), Black);
    EXPECT_TRUE(canvas.IsWhite(10, 6));
    EXPECT_TRUE(canvas.IsWhite(50, 14));
    EXPECT_TRUE(canvas.IsWhite(6, 10));
    // Inside the circle but one row above the line, so the red comes from the fill.
    EXPECT_EQ(canvas.At(9, 9), Red);
}

TEST(StyledLine, DashedKindsDrawEachSegment)
{
    DrawCanvas canvas;
    const POINT line[] = {{10, 10}, {60, 10}, {60, 60}};
    NewDrawLine(canvas.dc.get(), 1, 1, line, 3, Black);
    EXPECT_EQ(canvas.At(10, 10), Black);
    EXPECT_EQ(canvas.At(60, 10), Black);  // the second segment starts its dashes again
    int dark = 0;
    for (int x = 10; x < 60; ++x)
        dark += canvas.At(x, 10) == Black;
    // The segment has 50 pixels from x = 10 to 59. A solid line would darken all 50 and fail the
    // upper limit; a nearly empty one fails the lower.
    EXPECT_GT(dark, 20);
    EXPECT_LT(dark, 50);
}

TEST(StyledLine, GradientBlendsComponents)
{
    double r = 0, g = 0, b = 0;
    // Components come back in the range 0 to 1, not 0 to 255. The factor is the share of the
    // second colour: 0.5 between black and white gives 0.5, and 1.0 gives pure blue below.
    gradient2rgb(0.5, RGB(0, 0, 0), RGB(255, 255, 255), &r, &g, &b);
    EXPECT_DOUBLE_EQ(r, 0.5);
    EXPECT_DOUBLE_EQ(g, 0.5);
    EXPECT_DOUBLE_EQ(b, 0.5);
    gradient2rgb(1.0, RGB(255, 0, 0), RGB(0, 0, 255), &r, &g, &b);
    EXPECT_DOUBLE_EQ(r, 0);
    EXPECT_DOUBLE_EQ(b, 1.0);
    RGBSPLIT split{};
    // The colour and the bytes share storage. A COLORREF holds red in its lowest byte, so on a
    // little-endian machine bytes[0] is red and bytes[2] is blue.
    split.colour = RGB(1, 2, 3);
    const RGBSPLIT copy = split;
    EXPECT_EQ(copy.bytes[0], 1);
    EXPECT_EQ(copy.bytes[2], 3);
}

}  // namespace
