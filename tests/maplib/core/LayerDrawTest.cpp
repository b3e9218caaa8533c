// The drawing of one layer of a map block through the view port: lines, areas, strips,
// buildings, the texts and the label table, lines with their own pens; by pixels and by what the
// view port's work buffers and the device context hold after the draw.
#include "maplib/core/CGeoViewPort.h"
#include "maplib/core/XBlockRecords.h"

#include "tests/maplib/core/BlockImage.h"
#include "tests/maplib/core/DrawCanvas.h"

#include <QObject>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using namespace blockimage;

// A view of 200 × 100 pixels over the integer world 0..200 × 0..100 (one integer unit a pixel).
struct LayerDraw {
    // SetLocation takes the centre in world units, 100 integer units each, and 0.01 world units a
    // pixel: 200 pixels span 2.0, so a centre of (1.0, 0.5) shows x 0..200 and y 0..100. Other
    // centres shift this window. The styles are put on the view's draw DC, so DrawBegin has to
    // come first.
    explicit LayerDraw(double centreX = 1.0, double centreY = 0.5)
    {
        const RECT client{0, 0, 200, 100};
        view.SetWindowInfo(&client, 0);
        view.SetLocation(centreX, centreY, 0.01, 1);
        view.SetBackgroundColor(RGB(255, 255, 255));
        view.DrawBegin(nullptr, canvas.dc.get());
        view.SetLineStyle(view.GetDrawDC(), LINE_ATTR{0, 1, RGB(0, 0, 0)});
        view.SetAreaStyle(view.GetDrawDC(), AREA_ATTR{0, 1, RGB(0, 0, 0), 0, 0, RGB(0, 0, 0)});
        TEXT_ATTR text;
        text.TextSize = text.TextSize2 = 12;
        text.TextColor = RGB(0, 0, 0);
        text.TextFlags = XTEXT_TRANSPARENT;
        std::strcpy(text.FaceName, "DejaVu Sans");
        view.SetTextStyle(view.GetDrawDC(), text);
    }
    // Ends the drawing begun in the constructor while the canvas and the view both still exist.
    ~LayerDraw() { view.Flush(); }

    // Packs the objects into a block with a single layer, whose record starts directly behind the
    // XIB_HDR. The block replaces the one of the draw before, so pointers into the old image die
    // with each call, while the canvas keeps its pixels.
    int Draw(int kind, const std::vector<Bytes>& objects, std::int32_t layerID = 5)
    {
        image = Block({{layerID, static_cast<std::uint8_t>(kind), objects}});
        EXPECT_TRUE(CheckBlockImage(image.data(), image.size()));
        auto* layer = reinterpret_cast<CGeoXLayerInfo*>(image.data() + sizeof(XIB_HDR));
        return layer->DrawLayer(&view, image.data());
    }

    int Inked(int left = 0, int top = 0, int right = 200, int bottom = 100) const
    {
        return canvas.Inked(left, top, right, bottom);
    }

    // Declared before the view so that it is destroyed after it: the view draws into this canvas's
    // DC.
    DrawCanvas canvas;
    CGeoViewPort view;
    Bytes image;
};

TEST(LayerDraw, TheViewMapsIntegerUnitsToPixels)
{
    LayerDraw d;
    // The y axis is turned over: unit 30 lies on row 100 - 30 = 70, while x is carried over as it
    // is. The pixel checks of the other tests depend on this.
    EXPECT_EQ(d.view.XWorldToClient_X(50), 50);
    EXPECT_EQ(d.view.XWorldToClient_Y(30), 70);
}

TEST(LayerDraw, AnObjectUnderThreePixelsIsOnePixel)
{
    const Bytes line = Shape(4, 1, {{{50, 50}, {52, 52}, {50, 52}}});
    {
        LayerDraw d;
        // m_dSmallWorld is in world units: 0.5 is 50 integer units. The line's bound is 2 × 2
        // units, so the whole object shrinks to the pixel at (50, 50).
        d.view.m_dSmallWorld = 0.5;
        EXPECT_EQ(d.Draw(4, {line}), 1);
        EXPECT_EQ(d.Inked(), 1);
        EXPECT_FALSE(d.canvas.IsWhite(50, 50));
    }
    {
        LayerDraw d;
        d.view.m_dSmallWorld = 0.01;  // one unit: the 2 × 2 line is drawn as it is
        d.Draw(4, {line});
        EXPECT_GT(d.Inked(), 1);
    }
}

TEST(LayerDraw, PackedCoordinatesAreOffsetsFromTheBoundCorner)
{
    // A record of odd size holds 16-bit offsets: (3, -2) over minx 500, miny 800 is (503, 798).
    const tagXBOUND stored{500, 800, 520, 810};
    // The y of 798 lies below the stored miny of 800, so the offset has to be signed.
    const Bytes packed = Shape(4, 1, {{{503, 798}, {513, 798}}}, true, 0, 0, 1, &stored);
    ASSERT_EQ(packed[0] & 1, 1);
    // Copied out with memcpy because a byte buffer gives no alignment for 16-bit values; in this
    // record of one part the points start at byte 36.
    std::int16_t first[2];
    std::memcpy(first, packed.data() + 36, sizeof first);
    EXPECT_EQ(first[0], 3);
    EXPECT_EQ(first[1], -2);
    // This centre is unit (503, 798), which puts the first point of the line on pixel (100, 50)
    // and x = 105 in the middle of its ten pixels. A threshold of 0 keeps the small bound from
    // being drawn as a single pixel.
    LayerDraw p(5.03, 7.98);
    p.view.m_dSmallWorld = 0;
    p.Draw(4, {packed});
    EXPECT_FALSE(p.canvas.IsWhite(105, 50));
    LayerDraw u(5.03, 7.98);
    u.view.m_dSmallWorld = 0;
    u.Draw(4, {Shape(4, 1, {{{503, 798}, {513, 798}}}, false, 0, 0, 1, &stored)});
    // The same line stored with full coordinates must give the same picture, pixel for pixel.
    EXPECT_EQ(p.canvas.bitmap.Image(), u.canvas.bitmap.Image());
}

TEST(LayerDraw, TheRingsOfAnAreaAreJoinedIntoOnePolygon)
{
    LayerDraw d;
    const Ring outer{{20, 20}, {80, 20}, {80, 80}, {20, 80}, {20, 20}};
    const Ring hole{{40, 40}, {60, 40}, {50, 60}, {40, 40}};
    d.Draw(8, {Shape(8, 1, {outer, hole})});
    // Each ring is followed by its own first point and by a bridge point. The outer ring gives 5 +
    // 1 + 1 = 7, its bridge leading to the hole; the hole gives 4 + 1 + 1 = 6, its bridge leading
    // back to the outer start. The bridge is walked out and back along one line, so it encloses no
    // area.
    EXPECT_EQ(d.view.m_PartCounts[0], 7);
    EXPECT_EQ(d.view.m_PartCounts[1], 6);
    const auto c = [&](POINT p) { return POINT{d.view.XWorldToClient_X(p.x), d.view.XWorldToClient_Y(p.y)}; };
    const std::vector<POINT> expected{c(outer[0]), c(outer[1]), c(outer[2]), c(outer[3]), c(outer[4]), c(outer[0]),
                                      c(hole[0]),  c(hole[0]),  c(hole[1]),  c(hole[2]),  c(hole[3]),  c(hole[0]),
                                      c(outer[0])};
    EXPECT_EQ(std::vector<POINT>(d.view.m_PolyPoints.begin(), d.view.m_PolyPoints.begin() + 13), expected);
    EXPECT_FALSE(d.canvas.IsWhite(30, 50));  // inside the outer ring
    // Row 52 is unit y = 48, where the triangular hole reaches from x = 44 to x = 56.
    EXPECT_TRUE(d.canvas.IsWhite(50, 52));   // inside the hole
    EXPECT_TRUE(d.canvas.IsWhite(90, 50));   // outside
}

TEST(LayerDraw, APartlyVisibleAreaIsClippedAndFilled)
{
    LayerDraw d;
    // The area runs to x = 400 but the view ends at 200. Column 198 shows that the clipped polygon
    // is closed along the view's edge, column 140 that nothing spills over its left side at 150.
    d.Draw(8, {Shape(8, 1, {{{150, 20}, {400, 20}, {400, 80}, {150, 80}, {150, 20}}})});
    EXPECT_FALSE(d.canvas.IsWhite(170, 50));
    EXPECT_FALSE(d.canvas.IsWhite(198, 50));
    EXPECT_TRUE(d.canvas.IsWhite(140, 50));
}

TEST(LayerDraw, TriangleStripsAndBuildings)
{
    LayerDraw d;
    d.view.m_bDraw3DLayer = 1;
    d.view.ClearTempObjects();
    d.Draw(9, {Shape(9, 1, {{{10, 10}, {50, 10}, {10, 50}, {50, 50}}})});
    // Four strip points make two triangles that share the edge (50, 10)-(10, 50). Pixel (20, 80)
    // is unit (20, 20) in the first, pixel (40, 60) is unit (40, 40) in the second.
    EXPECT_FALSE(d.canvas.IsWhite(20, 80));
    EXPECT_FALSE(d.canvas.IsWhite(40, 60));
    d.Draw(10, {Shape(10, 2, {{{100, 10}, {150, 10}, {150, 50}, {100, 10}}}, true)});
    EXPECT_FALSE(d.canvas.IsWhite(140, 80));
    // Counted since ClearTempObjects, so over both the strip and the building: together they leave
    // one entry.
    EXPECT_EQ(d.view.m_nTempObjects, 1);
}

TEST(LayerDraw, KindsThatAreNotDrawn)
{
    for (const int kind : {34, 0, 77}) {
        LayerDraw d;
        // The answer is 1 although nothing is drawn, so a caller cannot tell a skipped kind by the
        // result.
        EXPECT_EQ(d.Draw(kind, {Text(1, 50, 50, "abcd")}), 1);
        EXPECT_EQ(d.Inked(), 0) << kind;
    }
}

// Caps follow a clipped line by its pen style: 6 start, 8 both, 9 and 10 one of each, 7 and 11 none.
TEST(LayerDraw, CapsAfterAClippedLine)
{
    // Only the style differs between the pictures, so a difference between two of them comes from
    // the caps. Style 8 has to differ from style 6 because it adds a cap at the other end.
    const auto draw = [](int style) {
        auto d = std::make_unique<LayerDraw>();
        d->view.SetLineStyle(d->view.GetDrawDC(), LINE_ATTR{style, 3, RGB(0, 0, 0)});
        // Out of the view and back: both ends are visible, the bound is not.
        d->Draw(4, {Shape(4, 1, {{{40, 50}, {100, 300}, {160, 50}}})});
        return d->canvas.bitmap.Image();
    };
    const QImage none = draw(7);
    EXPECT_EQ(draw(11), none);
    const QImage start = draw(6);
    EXPECT_NE(start, none);
    EXPECT_NE(draw(8), start);
}

TEST(LayerDraw, TheSameTextAndNullTextsAreDrawnOnce)
{
    LayerDraw d;
    // The second "abc" is dropped for its text alone, though it lies 120 units from the first.
    // "NULLxyz" is left out like "NULL", so the match is not on the whole string.
    d.Draw(16, {Text(1, 30, 50, "abc"), Text(2, 150, 50, "abc"), Text(3, 100, 20, "NULL"), Text(4, 100, 80, "NULLxyz")});
    EXPECT_EQ(d.view.m_nLabelCount, 1);
    EXPECT_EQ(d.view.m_LabelText[0], "abc");
    EXPECT_GT(d.Inked(0, 0, 90, 100), 0);
    EXPECT_EQ(d.Inked(90, 0, 200, 100), 0);
}

TEST(LayerDraw, LabelsKeepTheFileBytes)
{
    LayerDraw d;
    const std::string cp949 = "\xC7\xD1\xB1\xDB";  // 한글
    d.Draw(16, {Text(1, 30, 50, cp949)});
    ASSERT_EQ(d.view.m_nLabelCount, 1);
    EXPECT_EQ(d.view.m_LabelText[0], cp949);
    // The length counts bytes, not characters: two characters of two bytes each.
    EXPECT_EQ(d.view.m_LabelLen[0], 4);
    EXPECT_GT(d.Inked(), 0);
}

TEST(LayerDraw, TheLabelTableHolds4999Texts)
{
    LayerDraw d;
    // All 4999 texts share one spot, so overlap has to be allowed for them to enter the table.
    // Their numbers keep them different, or the rule for equal texts would drop them.
    d.view.m_bLabelOverlap = 1;
    std::vector<Bytes> texts;
    for (int i = 0; i < 4999; ++i)
        texts.push_back(Text(static_cast<std::uint32_t>(i), 5, 95, "t" + std::to_string(i)));
    texts.push_back(Text(5000, 150, 60, "last"));
    d.Draw(16, texts);
    EXPECT_EQ(d.view.m_nLabelCount, 4999);
    EXPECT_EQ(d.view.m_LabelText[4998], "t4998");
    // Unit (150, 60) is row 40, inside the box checked here. A full table stops the recording but
    // not the drawing.
    EXPECT_GT(d.Inked(140, 30, 200, 60), 0);  // drawn, not added
}

TEST(LayerDraw, TextsAreNeverUpsideDown)
{
    // Angles are tenths of a degree. Those strictly between 900 and 2700 get 1800 added, while 900
    // and 2700 themselves stay. The sum is not brought back under 3600: 2699 becomes 4499.
    const std::pair<int, int> cases[] = {{1800, 3600}, {900, 900}, {2700, 2700}, {901, 2701}, {2699, 4499}, {0, 0}};
    for (const auto& [angle, escapement] : cases) {
        LayerDraw d;
        d.view.m_dATextScale = 2.7;
        d.Draw(17, {AText(1, 50, 50, 10, angle, "ab")});
        EXPECT_EQ(d.view.GetDrawDC()->CurrentFont()->Log().lfEscapement, escapement) << angle;
        EXPECT_EQ(d.view.GetDrawDC()->CurrentFont()->Log().lfHeight, 12) << angle;
        LayerDraw e;
        e.Draw(18, {EText(1, angle, 50, 50, "ab")});
        EXPECT_EQ(e.view.GetDrawDC()->CurrentFont()->Log().lfEscapement, escapement) << angle;
    }
}

TEST(LayerDraw, ETextsNearEachOtherAreDrawnOnce)
{
    LayerDraw d;
    // Here nearness decides and not the text: "b" is 20 and 10 units from "a" and is dropped
    // though it differs, "c" is 100 units away and stays.
    d.Draw(18, {EText(1, 0, 50, 50, "a"), EText(2, 0, 70, 60, "b"), EText(3, 0, 150, 50, "c"), EText(4, 0, 20, 20, "NULL")});
    EXPECT_EQ(d.view.m_nLabelCount, 2);
    EXPECT_EQ(d.view.m_LabelText[1], "c");
}

TEST(LayerDraw, FETextsFillTheLayerWidth)
{
    LayerDraw d;
    d.view.m_nFETextWidth = 120;
    // The layer width is shared out among the characters (120 / 4 = 30 below), so a text without
    // characters must draw nothing.
    d.Draw(19, {EText(1, 0, 50, 50, "")});
    EXPECT_EQ(d.Inked(), 0);
    d.Draw(19, {EText(1, 0, 50, 50, "abcd")});
    EXPECT_EQ(d.view.GetDrawDC()->CurrentFont()->Log().lfWidth, 24);  // 30 × 0.8333333333333333, truncated
    EXPECT_GT(d.Inked(), 0);
}

TEST(LayerDraw, LinesWithTheirOwnPen)
{
    LayerDraw d;
    // The view's own line style is black, so red and blue can only come from the records. The
    // second line leaves the view at x = 200, which checks that a clipped line keeps its pen too.
    d.Draw(113, {Shape(113, 1, {{{10, 50}, {90, 50}}}, false, RGB(255, 0, 0)), Shape(113, 2, {{{150, 20}, {400, 20}}}, false, RGB(0, 0, 255))});
    EXPECT_EQ(d.canvas.At(50, 50), RGB(255, 0, 0));
    EXPECT_EQ(d.canvas.At(180, 80), RGB(0, 0, 255));
}

// A host window that notes the two parameters of each style request, in the order of arrival.
struct Window : QObject {
    std::vector<std::pair<std::intptr_t, std::intptr_t>> styles;
    bool event(QEvent* event) override
    {
        if (event->type() != gdi::WindowMessage::EventType())
            return QObject::event(event);
        const auto* message = static_cast<gdi::WindowMessage*>(event);
        // Other window messages are taken as handled too, without being noted.
        if (message->Message() == WM_GEO_CUSTOMSTYLE)
            styles.emplace_back(message->WParam(), message->LParam());
        return true;
    }
};

TEST(LayerDraw, TheHostIsAskedForEachObjectsStyle)
{
    LayerDraw d;
    Window window;
    // The constructor began the drawing without a host window, so that drawing is ended and a new
    // one begun with the window on the same canvas.
    d.view.Flush();
    d.view.DrawBegin(&window, d.canvas.dc.get());
    d.view.m_bCustomStyle = 1;
    d.Draw(4, {Shape(4, 31, {{{10, 10}, {90, 90}}}), Shape(4, 32, {{{1000, 1000}, {1100, 1100}}}), Shape(4, 33, {{{10, 90}, {90, 10}}})}, 7);
    // Each pair is layer ID and object ID. Object 32 lies outside the view and is not asked for.
    // No event loop runs in this test, so the requests must reach the window during the draw
    // itself.
    const std::vector<std::pair<std::intptr_t, std::intptr_t>> expected{{7, 31}, {7, 33}};
    EXPECT_EQ(window.styles, expected);
}

}  // namespace
