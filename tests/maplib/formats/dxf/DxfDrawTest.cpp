/*
 * Draws small DXF drawings into an off-screen canvas and checks the pixels, so that colours, pen
 * widths, text heights and fills are judged by what reaches the picture. Each drawing is a string
 * of groups that Drawing wraps with the tables its layers come from; Load parses it and the view
 * draws it. World y grows upwards and pixel rows downwards, so in the 100 × 100 view a world point
 * (x, y) is looked for at pixel (x, 100 - y). Two tests also compare the number of live GDI
 * objects before and after drawing, which shows a pen or font left unreleased.
 */
#include "maplib/formats/dxf/CDxf.h"
#include "maplib/core/CGeoViewPort.h"
#include "tests/maplib/core/DrawCanvas.h"
#include "tests/maplib/formats/dxf/DxfText.h"

#include <gtest/gtest.h>

namespace {

using namespace dxftest;

// A view of 100 × 100 pixels over the world 0..100 × 0..100, one world unit a pixel.
struct DrawingView : ViewCanvas {
    DrawingView() : ViewCanvas(100, 100, Qt::white, 50, 50, 1.0) {}
    // Pixels of the colour within the square of side 2 × reach + 1 around (x, y).
    int Near(int x, int y, COLORREF colour, int reach = 1) const
    {
        int count = 0;
        // A reach of 1 covers 9 pixels and a reach of 2 covers 25. Only exact matches count, so a
        // pixel blended with the background does not.
        for (int dy = -reach; dy <= reach; ++dy)
            for (int dx = -reach; dx <= reach; ++dx)
                count += canvas.At(x + dx, y + dy) == colour ? 1 : 0;
        return count;
    }
};

TEST(DxfDraw, PaletteColours)
{
    const auto& palette = DxfPalette();
    EXPECT_EQ(palette[1], RGB(255, 0, 0));
    EXPECT_EQ(palette[3], RGB(0, 255, 0));
    EXPECT_EQ(palette[7], RGB(0x7F, 0xC8, 0xFF));
    EXPECT_EQ(palette[140], RGB(0x00, 0xBF, 0xFF));
    EXPECT_EQ(palette[255], RGB(255, 255, 255));
    CDxf dxf;
    ASSERT_EQ(Load(dxf, Drawing("")), 1);
    EXPECT_EQ(dxf.ColourOf(256, 0), palette[3]);  // by layer: ROAD is colour 3
    // A negative entity colour goes to the layer as 256 does. Layer 1 is HIDDEN, written with
    // colour -7 in kTables, and its sign is dropped: entry 7 answers.
    EXPECT_EQ(dxf.ColourOf(-5, 1), palette[7]);
    EXPECT_EQ(dxf.ColourOf(300, 99), palette[0]);  // no such layer
}

TEST(DxfDraw, ArcsAreRedLinesTakeTheirColour)
{
    CDxf dxf;
    // The arc names no colour and its layer ROAD is colour 3, green, so red pixels can only come
    // from the arc's own fixed colour.
    ASSERT_EQ(Load(dxf, Drawing(Groups({{0, "ARC"}, {8, "ROAD"}, {10, "50"}, {20, "50"}, {40, "20"}, {50, "0"},
                                         {51, "90"}, {0, "LINE"}, {8, "ROAD"}, {62, "3"}, {10, "10"}, {20, "10"},
                                         {11, "90"}, {21, "10"}}))),
              1);
    ASSERT_EQ(dxf.m_entities.size(), 2u);
    DrawingView view;
    // Counted after the view exists, so that what the canvas itself holds is on both sides of the
    // comparison.
    const int before = gdi::LiveObjects();
    const gdi::HPEN pen = view.canvas.dc->CurrentPen();
    view.Draw(dxf);
    EXPECT_EQ(gdi::LiveObjects(), before);  // the DC got its own pen and font back
    EXPECT_EQ(view.canvas.dc->CurrentPen(), pen);
    EXPECT_GT(view.Near(64, 36, RGB(255, 0, 0), 2), 0);  // on the arc at 45°: (50 + 14.1, 50 + 14.1)
    EXPECT_EQ(view.Near(36, 64, RGB(255, 0, 0), 2), 0);  // the other side of the circle stays empty
    EXPECT_GT(view.Near(50, 90, RGB(0, 255, 0)), 0);
}

TEST(DxfDraw, TextsBelowSixPixelsAreNotDrawn)
{
    auto text = [](const char* height) {
        return Drawing(Groups({{0, "TEXT"}, {8, "ROAD"}, {10, "10"}, {20, "50"}, {40, height}, {1, "WW"}}));
    };
    DrawingView view;
    CDxf dxf;
    ASSERT_EQ(Load(dxf, text("5")), 1);
    view.Draw(dxf);
    EXPECT_EQ(view.Inked(), 0);
    // The canvas is still blank after the first drawing, so ink found now comes from the text of
    // height 12.
    ASSERT_EQ(Load(dxf, text("12")), 1);
    view.Draw(dxf);
    EXPECT_GT(view.Inked(), 0);
}

TEST(DxfDraw, SolidsFillInTheirColour)
{
    CDxf dxf;
    ASSERT_EQ(Load(dxf, Drawing(Groups({{0, "SOLID"}, {8, "ROAD"}, {62, "5"}, {6, "DOT"}, {10, "20"}, {20, "20"},
                                         {11, "60"}, {21, "20"}, {12, "20"}, {22, "60"}, {13, "60"}, {23, "60"},
                                         {0, "POINT"}, {10, "90"}, {20, "90"}}))),
              1);
    DrawingView view;
    view.Draw(dxf);
    // Pixel (40, 60) is world (40, 40), the middle of the square from 20 to 60. The line type DOT
    // does not break up the fill.
    EXPECT_EQ(view.canvas.At(40, 60), RGB(0, 0, 255));
    EXPECT_EQ(view.canvas.At(70, 60), RGB(255, 255, 255));
}

TEST(DxfDraw, LegendBox)
{
    CDxf dxf;
    EXPECT_EQ(dxf.GetTypeSymbolNumber(), 1);
    // Starts non-empty, so a call that left the string alone would fail.
    std::string text = "x";
    dxf.GetTypeSymbolText(3, text);
    EXPECT_TRUE(text.empty());
    // On grey, both the black frame and the white inside differ from the untouched background.
    DrawCanvas canvas(40, 20, Qt::gray);
    const int before = gdi::LiveObjects();
    const RECT rect{2, 2, 38, 18};
    dxf.DrawTypeSymbol(canvas.dc.get(), &rect, 0);
    EXPECT_EQ(gdi::LiveObjects(), before);
    EXPECT_EQ(canvas.At(2, 2), RGB(0, 0, 0));
    EXPECT_EQ(canvas.At(36, 16), RGB(255, 255, 255));
    int red = 0;
    for (int y = 3; y < 17; ++y)
        for (int x = 5; x < 30; ++x) {
            const COLORREF c = canvas.At(x, y);
            // Thresholds instead of exact red, so that pixels blended with white at an edge still
            // count.
            red += GetRValue(c) > 150 && GetGValue(c) < 120 ? 1 : 0;
        }
    EXPECT_GT(red, 5);
}

}  // namespace

namespace {

TEST(DxfDraw, PenWidthIsATenthOfTheThickness)
{
    // Thickness 50 at 0.5 world units a pixel: a pen 10 pixels wide; thickness 0: the thinnest pen.
    struct Case {
        const char* thickness;
        int low, high;  // the band of inked rows in one column
    };
    // One pixel either way is allowed for the wide pen, while thickness 0 must ink exactly one
    // row.
    const Case cases[] = {{"50", 9, 11}, {"0", 1, 1}};
    for (const Case& c : cases) {
        CDxf dxf;
        ASSERT_EQ(Load(dxf, Drawing(Groups({{0, "LINE"}, {8, "ROAD"}, {39, c.thickness}, {10, "10"}, {20, "25"},
                                             {11, "40"}, {21, "25"}, {0, "POLYLINE"}, {66, "1"}, {0, "VERTEX"},
                                             {10, "5000"}, {20, "5000"}, {0, "SEQEND"}}))),
                  1);
        DrawingView view;
        // At 0.5 units a pixel the view spans world 0..50. The line from x 10 to 40 then covers
        // columns 20 to 80, and column 50 cuts across it.
        view.view.SetLocation(25, 25, 0.5, 1);
        view.Draw(dxf);
        int inked = 0;
        for (int y = 0; y < 100; ++y)
            inked += view.canvas.At(50, y) == RGB(0, 255, 0) ? 1 : 0;
        EXPECT_GE(inked, c.low) << c.thickness;
        EXPECT_LE(inked, c.high) << c.thickness;
        EXPECT_EQ(view.Near(10, 90, RGB(0, 255, 0), 3), 0);  // the one-point polyline at (5, 5) draws nothing
    }
}

}  // namespace
