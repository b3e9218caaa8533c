// The drawing records and the bitmaps compatible with the screen.
#include "platform/gdi/Bitmap.h"
#include "platform/gdi/Gdi.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

// Checks the plain values that drawing code builds on: how colours are packed, how records start
// out and which bitmap sizes are accepted. The colour cases are tested both ways, packed by RGB
// and taken apart again by the three channel readers.
TEST(Gdi, ColoursHoldRedInTheLowByte)
{
    struct Case {
        int red, green, blue;
        COLORREF expected;
    };
    // Red fills bits 0 to 7, green 8 to 15 and blue 16 to 23: (1, 2, 3) packs to 0x00030201.
    const Case cases[] = {
        {255, 255, 192, 0x00C0FFFFu},
        {0, 255, 0, 0x0000FF00u},
        {192, 0, 0, 0x000000C0u},
        {0, 0, 0, 0u},
        {1, 2, 3, 0x00030201u},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RGB(c.red, c.green, c.blue), c.expected) << c.red << ',' << c.green << ',' << c.blue;
        EXPECT_EQ(GetRValue(c.expected), c.red);
        EXPECT_EQ(GetGValue(c.expected), c.green);
        EXPECT_EQ(GetBValue(c.expected), c.blue);
    }
    // Proves that RGB also works at compile time, as constexpr colours need.
    static_assert(RGB(255, 255, 192) == 0x00C0FFFFu);
}

TEST(Gdi, RecordsStartAtZero)
{
    EXPECT_EQ(POINT{}, (POINT{0, 0}));
    EXPECT_EQ(RECT{}, (RECT{0, 0, 0, 0}));
    const CPoint point(3, -4);
    EXPECT_EQ(point.x, 3);
    EXPECT_EQ(point.y, -4);
    // A const object without an initialiser compiles only because the record initialises itself.
    const LOGFONTA font;
    EXPECT_EQ(font.lfFaceName[0], '\0');
}

TEST(Gdi, BitmapsTakeTheScreensThirtyTwoBitFormat)
{
    const auto bitmap = gdi::CreateCompatibleBitmap(500, 400);
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(bitmap->Width(), 500);
    EXPECT_EQ(bitmap->Height(), 400);
    EXPECT_EQ(bitmap->Image().format(), gdi::ScreenFormat);
    EXPECT_EQ(bitmap->Image().depth(), 32);
    // A new bitmap starts out black.
    EXPECT_EQ(bitmap->Image().pixel(0, 0), qRgb(0, 0, 0));
}

TEST(Gdi, BitmapsOfNoOrImpossibleSizeAreRefused)
{
    struct Case {
        std::int32_t width, height;
    };
    // The last pair has positive sides, but their product is far beyond 32 bits, so checking signs
    // alone would not refuse it.
    const Case cases[] = {
        {0, 400},
        {500, 0},
        {-1, 10},
        {10, -1},
        {std::numeric_limits<std::int32_t>::max(), std::numeric_limits<std::int32_t>::max()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(gdi::CreateCompatibleBitmap(c.width, c.height), nullptr) << c.width << " x " << c.height;
}

}  // namespace
