/*
 * Draws small built designs through CDgnFile onto an off-screen canvas and checks the pixels and
 * the collected messages. Load reads the bytes, converts them and sets up the bounds; DesignView
 * then draws and counts the pixels that changed. World coordinates are the builder's units divided
 * by 1000, and pixel rows run downwards, so y 80000 in a design is world 80 and pixel row 20. The
 * grip squares, the legend box, the coordinate shift and the clip polygon are tested by direct
 * calls.
 */
#include "maplib/formats/dgn/CDgnFile.h"
#include "maplib/core/CGeoViewPort.h"
#include "tests/maplib/core/DrawCanvas.h"
#include "tests/maplib/formats/dgn/DgnBuilder.h"

#include <gtest/gtest.h>

namespace {

// A view of 200 × 100 pixels over the world 0..200 × 0..100, one world unit a pixel.
struct DesignView : ViewCanvas {
    DesignView() : ViewCanvas(200, 100, Qt::gray, 100, 50, 1.0) {}
    // Draws the design in a fresh pass; the number of pixels that are no longer grey.
    int Draw(CDgnFile& file)
    {
        ViewCanvas::Draw(file);
        return Inked();
    }
};

// The bytes must be in memory before IntergraphToPC can convert them, and InitBound then works on
// the converted elements. The result is that of ReadMemory; the tests require it to be positive.
// Loading into a file already in use replaces its design.
int Load(CDgnFile& file, const DgnBuilder& design)
{
    const auto bytes = design.Bytes();
    const int loaded = file.ReadMemory(bytes.data(), static_cast<long>(bytes.size()));
    file.IntergraphToPC();
    file.InitBound();
    return loaded;
}

TEST(DgnDraw, SwitchedOffLevelsDrawNothing)
{
    DgnBuilder design;
    design.Add(DgnBuilder::Line(10000, 50000, 190000, 50000, 5).Symbology(0, 1, 3));
    design.Add(DgnBuilder::LineString(4, {{10000, 20000}, {190000, 20000}}, 5).Symbology(0, 1, 3));
    design.Add(DgnBuilder::Cell(100000, 80000, 9));
    // Complex makes this line a component of the cell before it, on level 5 while the cell's
    // header is on level 9.
    design.Add(DgnBuilder::Line(10000, 80000, 190000, 80000, 5).Complex().Symbology(0, 1, 3));
    design.Add(DgnBuilder::Arc(0, 0, 10000, 10000, 100000, 50000, false, 5).Symbology(0, 1, 3));
    CDgnFile file;
    ASSERT_GT(Load(file, design), 0);
    DesignView view;
    // Each of the three lines is about 180 pixels long, so a count above 360 asks for more than
    // two thin lines.
    EXPECT_GT(view.Draw(file), 360);
    EXPECT_EQ(view.canvas.At(100, 50), RGB(255, 0, 0));  // colour index 3 of the default table
    EXPECT_EQ(view.canvas.At(100, 20), RGB(255, 0, 0));  // the cell draws its component on level 5
    file.LevelOff(5);
    EXPECT_EQ(view.Draw(file), 0);
    // The -1 brings level 5 back without naming it.
    file.LevelOn(-1);
    file.LevelOff(9);  // the cell header's own level does not matter
    EXPECT_GT(view.Draw(file), 0);
    EXPECT_EQ(view.canvas.At(100, 20), RGB(255, 0, 0));
}

TEST(DgnDraw, NarrowTextsAreSkipped)
{
    // The two designs differ only in the length multiplier, 664000 against 996000, so for this
    // height and view the limit for skipping a text lies between them.
    auto design = [](std::int32_t lengthMultiplier) {
        DgnBuilder d;
        d.Add(DgnElement(17, 1, 62).Range(0, 0, 200000, 100000).Symbology(0, 0, 1).Byte(37, 7)
                  .Long(38, lengthMultiplier).Long(42, 30 * 166000).Long(50, 100000).Long(54, 50000).Byte(58, 2)
                  .Byte(60, 'W').Byte(61, 'W'));
        return d;
    };
    DesignView view;
    CDgnFile file;
    ASSERT_GT(Load(file, design(2 * 332000)), 0);
    EXPECT_EQ(view.Draw(file), 0);
    ASSERT_GT(Load(file, design(3 * 332000)), 0);
    EXPECT_GT(view.Draw(file), 0);
}

TEST(DgnDraw, UndefinedSharedCellShowsOncePerDesign)
{
    DgnMessageCapture capture;
    DgnBuilder design;
    design.Add(DgnElement(35, 1, 170).Range(0, 0, 200000, 100000).Text(164, "NONE"));
    design.Add(DgnElement(35, 1, 170).Range(0, 0, 200000, 100000).Text(164, "NONE"));
    design.Add(DgnBuilder::Line(10000, 50000, 190000, 50000).Symbology(0, 0, 3));
    CDgnFile file;
    ASSERT_GT(Load(file, design), 0);
    // A design read from memory brings no path, so the test sets the name that the message is
    // expected to show.
    file.m_strPathName = "design.dgn";
    std::int64_t first = -1;  // the first instance: the one the message points at
    for (Elem_union e = file.GetFirst(); e && first < 0; e = e.GetNext())
        if (e.GetType() == 35)
            first = static_cast<std::int64_t>(e.Offset());
    DesignView view;
    EXPECT_GT(view.Draw(file), 0);  // the rest of the design is still drawn
    view.Draw(file);
    // Two instances and two passes yield one message; loading the design again, below, allows a
    // second.
    EXPECT_EQ(capture.messages, (std::vector<std::string>{"Non defined shared cell"}));
    ASSERT_EQ(capture.records.size(), 1u);
    EXPECT_EQ(capture.records[0].Line(), "Non defined shared cell\n(design.dgn, offset " + std::to_string(first) + ")");
    ASSERT_GT(Load(file, design), 0);
    view.Draw(file);
    EXPECT_EQ(capture.messages.size(), 2u);
}

TEST(DgnDraw, SharedCellPlacedByTheInstance)
{
    DgnBuilder design;
    // The component and the instance both keep colour 0, so the green pixel shows that colour 2 is
    // taken from the definition.
    design.Add(DgnElement(34, 1, 170).Symbology(0, 0, 2).Text(164, "SC"));
    design.Add(DgnBuilder::Line(0, 0, 50000, 0).Complex());
    design.Add(DgnElement(35, 1, 170).Range(0, 0, 200000, 100000).Text(164, "SC").NativeDouble(76, 1)
                   .NativeDouble(100, 1).NativeLong(148, 20000).NativeLong(152, 30000));
    CDgnFile file;
    ASSERT_GT(Load(file, design), 0);
    DesignView view;
    EXPECT_GT(view.Draw(file), 40);
    EXPECT_EQ(view.canvas.At(40, 70), RGB(0, 255, 0));
}

TEST(DgnDraw, LegendBox)
{
    CDgnFile file;
    EXPECT_EQ(file.GetTypeSymbolNumber(), 1);
    // Starts non-empty to show that the call clears it.
    std::string text = "x";
    file.GetTypeSymbolText(0, text);
    EXPECT_TRUE(text.empty());
    DrawCanvas canvas(40, 20, Qt::gray);
    // Drawing must release the pens and brushes it creates, so the live objects are counted before
    // and after.
    const int before = gdi::LiveObjects();
    const RECT rect{2, 2, 38, 18};
    file.DrawTypeSymbol(canvas.dc.get(), &rect, -1);
    EXPECT_EQ(gdi::LiveObjects(), before);
    EXPECT_EQ(canvas.At(2, 2), RGB(0, 0, 0));
    EXPECT_EQ(canvas.At(30, 15), RGB(255, 255, 255));
}

}  // namespace

namespace {

TEST(DgnDraw, GripSquares)
{
    auto design = [](bool is3D) {
        DgnBuilder d(is3D);
        d.Add(DgnBuilder::LineString(4, {{20000, 50000}, {60000, 50000}, {100000, 50000}, {140000, 50000}}, 1, is3D));
        return d;
    };
    for (const bool is3D : {false, true}) {
        CDgnFile file;
        ASSERT_GT(Load(file, design(is3D)), 0);
        DesignView view;
        // The checks look for pixels that are not white, so the grey background has to go first.
        view.canvas.bitmap.Image().fill(Qt::white);
        const Elem_union e = file.GetFirst().GetNext();
        gdi::Dc* dc = view.canvas.dc.get();
        if (is3D) {
            dc->SelectObject(gdi::CreateSolidBrush(RGB(0, 0, 0)));
            e.DrawGrap3D(dc, &view.view);
        } else {
            e.DrawGrap2D(dc, &view.view);
        }
        int squares = 0;
        for (const int x : {20, 60, 100, 140})
            squares += view.canvas.IsWhite(x, 50) ? 0 : 1;
        // The 2D version leaves out the first vertex, at x 20; the 3D version marks all four.
        EXPECT_EQ(squares, is3D ? 4 : 3) << is3D;
        if (!is3D) {
            EXPECT_TRUE(view.canvas.IsWhite(20, 50));
            e.DrawGrap2D(dc, &view.view);  // the XOR pen takes them away again
            for (const int x : {60, 100, 140})
                EXPECT_TRUE(view.canvas.IsWhite(x, 50)) << x;
        }
    }
}

TEST(DgnDraw, CurvesNeedSixVerticesAnd3DDesignsDrawNoSharedCells)
{
    auto curve = [](int vertices) {
        DgnBuilder d;
        std::vector<std::pair<std::int32_t, std::int32_t>> points;
        // Vertices lie 30 world units apart, starting at x 20. The first two and last two of a
        // curve are not drawn through, so five leave a single point and no line, while six leave
        // vertices 2 and 3.
        for (int i = 0; i < vertices; ++i)
            points.emplace_back(20000 + 30000 * i, 50000);
        d.Add(DgnBuilder::LineString(11, points).Symbology(0, 0, 3));
        return d;
    };
    DesignView view;
    CDgnFile file;
    ASSERT_GT(Load(file, curve(5)), 0);
    EXPECT_EQ(view.Draw(file), 0);
    ASSERT_GT(Load(file, curve(6)), 0);
    EXPECT_GT(view.Draw(file), 0);
    EXPECT_EQ(view.canvas.At(100, 50), RGB(255, 0, 0));  // vertex 2 to vertex 3: x 80 .. 110
    EXPECT_NE(view.canvas.At(60, 50), RGB(255, 0, 0));

    DgnMessageCapture capture;
    DgnBuilder threeD(true);
    // The same kind of undefined cell that a 2D design reports gives neither ink nor message in
    // 3D.
    threeD.Add(DgnElement(35, 1, 170).Range(0, 0, 200000, 100000).Text(164, "NONE"));
    ASSERT_GT(Load(file, threeD), 0);
    EXPECT_EQ(view.Draw(file), 0);
    EXPECT_TRUE(capture.messages.empty());
}

TEST(DgnShift, SeriesThatDoesNotConvergeTellsOnce)
{
    DgnMessageCapture capture;
    // Comparisons with NaN are false, so the result can never come within a tolerance. The call
    // must still return, with one message rather than one a step.
    double x = 200000, y = std::nan("");
    Move129to127_Double(&x, &y);
    EXPECT_EQ(capture.messages, (std::vector<std::string>{"에러"}));
}

TEST(CDgnFile, ClipPolygonOfTheClipBound)
{
    CDgnFile file;
    file.m_ClipBound = {1, 2, 3, 4};
    // The second call must replace the contour, not add another. The ring runs counter-clockwise
    // from the lower left corner and does not repeat its first point.
    file.MakeClipPolygon();
    file.MakeClipPolygon();
    ASSERT_EQ(file.m_ClipPolygon.Contours.size(), 1u);
    EXPECT_EQ(file.m_ClipPolygon.HoleFlags[0], 0);
    EXPECT_EQ(file.m_ClipPolygon.Contours[0].Vertices,
              (std::vector<tagXPOINT_DBL>{{1, 2}, {3, 2}, {3, 4}, {1, 4}}));
}

}  // namespace
