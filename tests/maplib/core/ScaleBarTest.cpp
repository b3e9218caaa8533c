// The scale bar: its length, rounded bar and texts for the map control's rectangle, its pixels, and
// the paper-scale conversions.
#include "maplib/core/CGeoViewPort.h"

#include "tests/maplib/core/DrawCanvas.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// The map control's rectangle in a 300 × 100 client area: w = 100, h3 = 7.
constexpr RECT BarRect{140, 72, 290, 95};

// Builds a port over a 300 × 100 client area at world point (5000, 5000). The zoom is world units
// per pixel, so the 100-pixel bar of BarRect spans 100 × zoom units.
std::unique_ptr<CGeoViewPort> View(double zoom)
{
    auto view = std::make_unique<CGeoViewPort>();
    const RECT client{0, 0, 300, 100};
    view->SetWindowInfo(&client, 1);
    view->SetLocation(5000, 5000, zoom, 1);
    return view;
}

TEST(ScaleBar, LengthsAndTextsForTheMapControlsRectangle)
{
    // The scale is in thousandths of a world unit per pixel; times the bar's 100 pixels it gives
    // the length handed to ScaleBarLabels.
    struct Case {
        double scale;
        std::int64_t rounded;
        const char* length;
        const char* zero;
        const char* unit;
    };
    // Shortening depends on the size: 270000 drops to 200000 and reads 0.2 Km, 37000 keeps both
    // digits, and 150 stays 150 while its text is cut to 0.1.
    const Case cases[] = {
        {2000, 200000, "0.2", "0.0", "Km"},   {500, 50000, "50", "0", "m"},
        {370, 37000, "37", "0", "m"},          {16, 1600, "1.6", "0.0", "m"},
        {150000, 15000000, "15", "0", "Km"},   {2700, 200000, "0.2", "0.0", "Km"},
        {1.5, 150, "0.1", "0.0", "m"},
    };
    for (const Case& c : cases) {
        CGeoViewPort::ScaleBarText text;
        const auto length = static_cast<std::int64_t>(100 * c.scale);
        ASSERT_TRUE(CGeoViewPort::ScaleBarLabels(length, "", text)) << c.scale;
        EXPECT_EQ(text.rounded, c.rounded) << c.scale;
        EXPECT_EQ(text.length, c.length) << c.scale;
        EXPECT_EQ(text.zero, c.zero) << c.scale;
        EXPECT_EQ(text.unit, c.unit) << c.scale;
    }
    // An empty unit lets the length choose between m and Km; a given one such as "ft" is taken
    // over as it is. A length of 99 is refused.
    CGeoViewPort::ScaleBarText text;
    EXPECT_TRUE(CGeoViewPort::ScaleBarLabels(50000, "ft", text));
    EXPECT_EQ(text.unit, "ft");
    EXPECT_FALSE(CGeoViewPort::ScaleBarLabels(99, "", text));
}

// The left end of the bar: the first black pixel on the bar's top row.
int BarLeft(const DrawCanvas& canvas)
{
    // Scans row 75, three below the rectangle's top. The −1 for a missing bar cannot match an
    // expected left end, which is 152 or 178 here.
    for (int x = 0; x < 300; ++x)
        if (canvas.At(x, BarRect.top + 3) == RGB(0, 0, 0))
            return x;
    return -1;
}

TEST(ScaleBar, TheBarIsDrawnItsRoundedLengthLong)
{
    struct Case {
        double zoom;
        int pixels;
    };
    // At zoom 2.7 the 100 pixels span 270 units, rounded to 200, and 200 / 2.7 = 74 pixels. Spans
    // of 200 and 37 units need no rounding and keep the full 100.
    const Case cases[] = {{2.7, 74}, {2.0, 100}, {0.37, 100}};
    for (const Case& c : cases) {
        auto view = View(c.zoom);
        DrawCanvas canvas(300, 100);
        const int before = gdi::LiveObjects();
        view->DrawScaleBar(canvas.dc.get(), BarRect, 0, nullptr);
        EXPECT_EQ(gdi::LiveObjects(), before);
        const int right = BarRect.right - 38;  // xr
        EXPECT_EQ(BarLeft(canvas), right - c.pixels) << c.zoom;
        // The right half is grey, the left half white.
        EXPECT_EQ(canvas.At(right - 3, BarRect.top + 5), RGB(128, 128, 128)) << c.zoom;
        EXPECT_EQ(canvas.At(right - c.pixels + 3, BarRect.top + 5), RGB(255, 255, 255)) << c.zoom;
        // The drawing changes the DC's state for its texts, so the caller must find the background
        // mode and alignment at their defaults afterwards.
        EXPECT_EQ(canvas.dc->GetBkMode(), OPAQUE);
        EXPECT_EQ(canvas.dc->GetTextAlign(), TA_LEFT | TA_TOP);
    }
}

TEST(ScaleBar, BelowATenthOfAWorldUnitNothingIsDrawn)
{
    // 100 pixels at 0.0005 span 0.05 units, or 50 thousandths, which is below the 99 that
    // ScaleBarLabels already refuses.
    auto view = View(0.0005);
    DrawCanvas canvas(300, 100);
    view->DrawScaleBar(canvas.dc.get(), BarRect, 0, "");
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 300; ++x)
            ASSERT_TRUE(canvas.IsWhite(x, y));
}

TEST(ScaleBar, FixedSizeBarFillsItsRectangle)
{
    auto view = View(20);
    DrawCanvas canvas(300, 100);
    view->DrawFixedSizeScaleBar(canvas.dc.get(), RECT{10, 10, 110, 30}, 0, "");
    EXPECT_EQ(canvas.At(50, 25), RGB(128, 128, 192));
    EXPECT_EQ(canvas.dc->GetTextColor(), RGB(255, 255, 255));
}

TEST(PaperScale, NinetySixDpiRoundTrip)
{
    // The conversions depend on this screen-wide value, so it is set before they are called.
    gdi::SetScreenLogPixelsX(96);
    auto view = View(1.0);
    // 1.0 unit per pixel counts as 1000 thousandths: 1000 × 96 / 254 = 377.95, given as 378. The
    // way back, 378 × 254 / 96, gives 1000.125, so the round trip keeps the rounding error.
    EXPECT_DOUBLE_EQ(view->DisplayScaleTOPaperScale(1.0), 378.0);
    EXPECT_NEAR(view->PaperScaleTODisplayScale(378.0), 1000.125, 1e-9);
    // The limits of SetLocation apply.
    view->SetMaxDisplayScale(500);
    // The limit of 500 caps the 1000 thousandths asked for: 500 × 96 / 254 = 188.98, given as 189.
    EXPECT_DOUBLE_EQ(view->DisplayScaleTOPaperScale(1.0), 189.0);

    // A port without window info or location has no scale to convert with and answers 0 both ways.
    CGeoViewPort empty;
    EXPECT_EQ(empty.DisplayScaleTOPaperScale(1.0), 0);
    EXPECT_EQ(empty.PaperScaleTODisplayScale(378.0), 0);
}

}  // namespace
