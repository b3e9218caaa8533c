// One-pixel lines set straight into a picture: the pixels of a line, the same pixels whatever the
// clip, far-away ends, and the device context keeping the painter's path where a caller changed the
// painter's clip or transform.
#include "platform/gdi/Dc.h"
#include "platform/gdi/PixelLines.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <random>
#include <set>
#include <utility>
#include <vector>

namespace {

using Pixels = std::set<std::pair<int, int>>;

constexpr COLORREF Black = RGB(0, 0, 0);

QImage White(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

Pixels Dark(const QImage& image)
{
    Pixels set;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if ((image.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF)
                set.insert({x, y});
    return set;
}

TEST(PixelLines, ALineSetsOnePixelAStepFromItsStartAndLeavesItsEndOut)
{
    struct Case {
        POINT from, to;
        Pixels pixels;
    };
    // The painter's own one-pixel lines set these pixels, their end pixels included.
    const Case cases[] = {
        {{2, 5}, {6, 5}, {{2, 5}, {3, 5}, {4, 5}, {5, 5}}},
        {{6, 5}, {2, 5}, {{6, 5}, {5, 5}, {4, 5}, {3, 5}}},
        {{5, 2}, {5, 5}, {{5, 2}, {5, 3}, {5, 4}}},
        {{0, 0}, {10, 3}, {{0, 0}, {1, 0}, {2, 0}, {3, 1}, {4, 1}, {5, 1}, {6, 1}, {7, 2}, {8, 2}, {9, 2}}},
        {{10, 3}, {0, 0}, {{10, 3}, {9, 2}, {8, 2}, {7, 2}, {6, 1}, {5, 1}, {4, 1}, {3, 1}, {2, 0}, {1, 0}}},
        {{0, 5}, {10, 0}, {{0, 5}, {1, 4}, {2, 4}, {3, 3}, {4, 3}, {5, 2}, {6, 2}, {7, 1}, {8, 1}, {9, 0}}},
        {{0, 0}, {3, 10}, {{0, 0}, {0, 1}, {0, 2}, {1, 3}, {1, 4}, {1, 5}, {1, 6}, {2, 7}, {2, 8}, {2, 9}}},
        {{0, 0}, {4, 4}, {{0, 0}, {1, 1}, {2, 2}, {3, 3}}},
        {{7, 7}, {7, 7}, {{7, 7}}},
    };
    for (const Case& c : cases) {
        QImage image = White(16, 16);
        gdi::PixelLines(image, image.rect(), Black).Line(c.from, c.to);
        EXPECT_EQ(Dark(image), c.pixels) << c.from.x << ',' << c.from.y << " to " << c.to.x << ',' << c.to.y;
    }
}

TEST(PixelLines, AClipKeepsExactlyThePixelsInsideIt)
{
    // Lines of ends inside and far outside a 64 × 64 picture, drawn whole (into a picture that holds
    // them) and through clips: inside a clip the same pixels, outside it none.
    std::mt19937 random(3);
    std::uniform_int_distribution<int> near(-40, 100);
    std::uniform_int_distribution<int> side(0, 63);
    for (int n = 0; n < 400; ++n) {
        const POINT from{near(random), near(random)};
        const POINT to{near(random), near(random)};
        QImage whole = White(240, 240);
        gdi::PixelLines(whole, whole.rect(), Black).Line({from.x + 80, from.y + 80}, {to.x + 80, to.y + 80});
        const int left = side(random), top = side(random);
        const QRect clip(left, top, side(random) + 1, side(random) + 1);
        QImage clipped = White(64, 64);
        gdi::PixelLines(clipped, clip, Black).Line(from, to);
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x) {
                const bool inside = clip.contains(x, y) && (whole.pixel(x + 80, y + 80) & 0xFFFFFF) == 0;
                ASSERT_EQ((clipped.pixel(x, y) & 0xFFFFFF) == 0, inside)
                    << from.x << ',' << from.y << " to " << to.x << ',' << to.y << " at " << x << ',' << y;
            }
    }
}

TEST(PixelLines, EndsAtTheEdgesOfTheCoordinateRangeSetOnlyThePixelsInView)
{
    constexpr std::int32_t Low = std::numeric_limits<std::int32_t>::min();
    constexpr std::int32_t High = std::numeric_limits<std::int32_t>::max();
    QImage image = White(100, 100);
    gdi::PixelLines lines(image, image.rect(), Black);
    lines.Line({Low, Low}, {High, High});  // through (0, 0) … (99, 99)
    lines.Line({Low, 50}, {High, 50});
    lines.Line({50, High}, {50, Low});
    lines.Line({High, Low}, {Low, High});  // passes beside the picture
    Pixels expected;
    for (int k = 0; k < 100; ++k) {
        expected.insert({k, k});
        expected.insert({k, 50});
        expected.insert({50, k});
    }
    EXPECT_EQ(Dark(image), expected);
}

TEST(PixelLines, TheDcLeavesACallersClipAndTransformToThePainter)
{
    gdi::Bitmap bitmap(40, 40);
    bitmap.Image().fill(Qt::white);
    auto dc = gdi::Dc::CreateCompatibleDC(nullptr);
    dc->SelectObject(&bitmap);
    dc->SelectObject(gdi::CreatePen(PS_SOLID, 1, Black));
    QPainter* painter = dc->Painter();
    ASSERT_NE(painter, nullptr);
    painter->save();
    painter->setClipRect(QRect(0, 0, 10, 40));
    dc->MoveTo(2, 5);
    dc->LineTo(30, 5);
    painter->restore();
    EXPECT_EQ(dc->GetPixel(5, 5), Black);
    EXPECT_NE(dc->GetPixel(20, 5), Black);
    painter->save();
    painter->translate(0, 10);
    const POINT points[] = {{2, 5}, {30, 5}};
    dc->Polyline(points, 2);
    painter->restore();
    EXPECT_EQ(dc->GetPixel(20, 15), Black);
    // Back to the DC's own state: straight into the pixels, its own clip kept.
    const RECT clip{0, 0, 25, 40};
    dc->SelectClipRect(&clip);
    dc->MoveTo(2, 30);
    dc->LineTo(38, 30);
    EXPECT_EQ(dc->GetPixel(24, 30), Black);
    EXPECT_NE(dc->GetPixel(25, 30), Black);
    dc->SelectObject(nullptr);
}

}  // namespace
