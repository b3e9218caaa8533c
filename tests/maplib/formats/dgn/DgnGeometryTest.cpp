/*
 * Checks the geometry that elements yield without being drawn: points, distances, placement by
 * shared cells and buffer polygons. Designs are built in memory, read by ReadMemory and converted
 * by IntergraphToPC; the first element after the file header is then reached by
 * GetFirst().GetNext(). Results are in units of 1000 stored ones, so 1000 in a builder call is 1.0
 * in an expectation. Classes for one element type, such as Line_String_2D, are tried beside the
 * general calls of Elem_union.
 */
#include "maplib/formats/dgn/CDgnFile.h"
#include "maplib/core/GeometryUtilities.h"
#include "tests/maplib/formats/dgn/DgnBuilder.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>

namespace {

// The second element of a design made of one element (after the header), converted.
struct OneElement {
    explicit OneElement(const DgnElement& element, bool is3D = false)
    {
        DgnBuilder design(is3D);
        design.Add(element);
        const auto bytes = design.Bytes();
        file.ReadMemory(bytes.data(), static_cast<long>(bytes.size()));
        file.IntergraphToPC();
        e = file.GetFirst().GetNext();
    }
    // The element is taken from this file, so the two are kept together for as long as a test uses
    // them.
    CDgnFile file;
    Elem_union e;
};

TEST(DgnPoints, LineStringsAndCurves)
{
    tagXPOINT_DBL points[16];
    OneElement string(DgnBuilder::LineString(4, {{0, 0}, {0, 0}, {1000, 0}}));
    // The repeated vertex is dropped, which leaves two of three.
    ASSERT_EQ(Line_String_2D(string.e).GetPoints(points, 16), 2);
    EXPECT_DOUBLE_EQ(points[1].x, 1.0);

    OneElement closed(DgnBuilder::LineString(6, {{0, 0}, {1000, 0}, {1000, 1000}, {0, 1000}, {0, 0}}));
    // Only neighbours are compared, so the closing vertex stays although it equals the first.
    EXPECT_EQ(Line_String_2D(closed.e).GetPoints(points, 16), 5);

    OneElement curve(DgnBuilder::LineString(11, {{0, 0}, {1, 0}, {2000, 0}, {3000, 0}, {4000, 0}, {5, 0}, {6, 0}}));
    // Seven vertices less two at either end leave three, at x 2, 3 and 4. The curve of four
    // vertices below has none left.
    ASSERT_EQ(Curve_2D(curve.e).GetPoints(points, 16), 3);
    EXPECT_DOUBLE_EQ(points[0].x, 2.0);
    EXPECT_DOUBLE_EQ(points[2].x, 4.0);
    OneElement shortCurve(DgnBuilder::LineString(11, {{0, 0}, {1, 0}, {2, 0}, {3, 0}}));
    EXPECT_EQ(Curve_2D(shortCurve.e).GetPoints(points, 16), 0);

    OneElement curve3D(DgnBuilder::LineString(11, {{0, 0}, {1, 0}, {2000, 0}, {3000, 0}, {4000, 0}, {5, 0}, {6, 0}}, 1, true),
                       true);
    EXPECT_EQ(Curve_3D(curve3D.e).GetPoints(points, 16), 3);
    EXPECT_EQ(curve3D.e.GetPoints3D(points, 16), 3);
}

TEST(DgnPoints, CapacityWarnsOnceAndWritesNothingPast)
{
    DgnMessageCapture capture;
    std::vector<std::pair<std::int32_t, std::int32_t>> many;
    for (int i = 0; i < 50; ++i)
        many.emplace_back(i * 1000, 0);
    OneElement string(DgnBuilder::LineString(4, many));
    tagXPOINT_DBL points[11];
    // A marker just past the capacity handed over, which must survive the call.
    points[10] = {-7, -7};
    // Fifty vertices meet room for ten: the result counts what was written, and one message covers
    // the forty left out.
    EXPECT_EQ(Line_String_2D(string.e).GetPoints(points, 10), 10);
    EXPECT_EQ(points[10].x, -7);
    ASSERT_EQ(capture.messages.size(), 1u);
    EXPECT_EQ(capture.messages[0], "Points stack Overflow..!");
    // It points at the element whose points did not fit.
    EXPECT_EQ(capture.records[0].unit, DiagnosticUnit::Offset);
    EXPECT_EQ(capture.records[0].position, static_cast<std::int64_t>(string.e.Offset()));
}

TEST(DgnPoints, ComplexChainConcatenatesComponents)
{
    DgnBuilder design;
    design.Add(DgnElement(12, 1, 48).Range(0, 0, 2000, 1000));
    design.Add(DgnBuilder::LineString(4, {{0, 0}, {1000, 0}}).Complex());
    design.Add(DgnBuilder::LineString(4, {{1000, 0}, {2000, 1000}}).Complex());
    design.Add(DgnBuilder::Arc(0, 90, 1000, 1000, 0, 0).Complex());  // 2D arcs add nothing
    // Has no complex bit, so it ends the chain and its points must not be counted.
    design.Add(DgnBuilder::Line(0, 0, 1, 1));
    const auto bytes = design.Bytes();
    CDgnFile file;
    file.ReadMemory(bytes.data(), static_cast<long>(bytes.size()));
    file.IntergraphToPC();
    const Elem_union chain = file.GetFirst().GetNext();
    tagXPOINT_DBL points[16];
    ASSERT_EQ(Complex2D(chain).GetPoints(points, 16), 4);
    // Joints are not merged here: the two strings give 2 + 2 points, with (1, 0) present twice.
    EXPECT_EQ(points[1], points[2]);
    EXPECT_EQ(chain.GetPoints2D(points, 16), 4);
}

TEST(DgnPoints, Arcs)
{
    std::vector<tagXPOINT_DBL> points;
    OneElement full(DgnBuilder::Arc(0, 0, 10000, 5000, 100000, 200000, true), true);
    Arc_3D(full.e).AppendPoints(points);
    // A sweep of 0 means a full turn. One point a degree from 0 to 360 makes 361, and the first is
    // put in twice, hence 362. The point at d degrees is therefore at index d + 1: index 91 is the
    // top of the ellipse, y 200 + 5.
    ASSERT_EQ(points.size(), 362u);
    EXPECT_EQ(points[0], points[1]);
    EXPECT_NEAR(points[1].x, 110, 1e-9);
    EXPECT_NEAR(points[91].y, 205, 1e-9);

    OneElement quarter(DgnBuilder::Arc(0, 90, 10000, 10000, 0, 0));
    // AppendPoints adds to what the vector holds, so it is emptied between arcs.
    points.clear();
    Arc_2D(quarter.e).AppendPoints(points);
    // 0 to 90 degrees gives 91 points, plus the doubled first one; DrawnPoints(false) goes without
    // the double.
    EXPECT_EQ(points.size(), 92u);
    EXPECT_EQ(Arc_2D(quarter.e).DrawnPoints(false).size(), 91u);
    EXPECT_NEAR(Arc_2D(quarter.e).DrawnPoints(false).back().y, 10, 1e-9);

    OneElement clockwise(DgnBuilder::Arc(90, -90, 10000, 10000, 0, 0));
    points.clear();
    Arc_2D(clockwise.e).AppendPoints(points);
    ASSERT_EQ(points.size(), 92u);
    // Points follow the direction of the sweep: from 90 degrees, at (0, 10), back to 0 degrees, at
    // (10, 0).
    EXPECT_NEAR(points[1].y, 10, 1e-9);
    EXPECT_NEAR(points.back().x, 10, 1e-9);
    EXPECT_EQ(Arc_2D(clockwise.e).DrawnPoints(false).size(), 91u);

    tagXPOINT_DBL few[4];
    EXPECT_EQ(quarter.e.GetPoints2D(few, 4), 0);  // arcs have no points of their own here
}

TEST(DgnPoints, Distances)
{
    OneElement cell(DgnBuilder::Cell(10000, 20000));
    tagXPOINT_DBL nearest;
    // A cell is measured by its origin (10, 20): differences of 3 and 4 give 5.
    EXPECT_DOUBLE_EQ(cell.e.GetDistance2D(nullptr, 13, 24, &nearest), 5);
    EXPECT_DOUBLE_EQ(nearest.x, 10);
    tagXPOINT_DBL origin[2];
    ASSERT_EQ(cell.e.GetPoints2D(origin, 2), 1);
    EXPECT_DOUBLE_EQ(origin[0].y, 20);

    OneElement text(DgnElement(17, 1, 62));
    // Texts and arcs answer DBL_MAX, while a string that shrinks to a single point answers 1e38.
    // Code that looks for "no distance" has to expect both values.
    EXPECT_EQ(text.e.GetDistance2D(nullptr, 0, 0), DBL_MAX);
    OneElement arc(DgnBuilder::Arc(0, 90, 1000, 1000, 0, 0));
    EXPECT_EQ(arc.e.GetDistance2D(nullptr, 0, 0), DBL_MAX);
    OneElement single(DgnBuilder::LineString(4, {{5, 5}, {5, 5}}));
    EXPECT_EQ(single.e.GetDistance2D(nullptr, 0, 0), 1e38);
    OneElement line(DgnBuilder::Line(0, 0, 10000, 0, 1, true), true);
    EXPECT_DOUBLE_EQ(line.e.GetDistance3D(nullptr, 5, 3), 3);
}

TEST(DgnPoints, SharedCellPlacement)
{
    DgnBuilder design;
    DgnElement instance(35, 1, 170);
    // The matrix halves x and keeps y, and the origin is added in stored units. The line's end
    // (500, 700) becomes (250 + 1000, 700 + 2000), which is (1.25, 2.7) after conversion.
    instance.NativeDouble(76, 0.5).NativeDouble(84, 0).NativeDouble(92, 0).NativeDouble(100, 1)
        .NativeLong(148, 1000).NativeLong(152, 2000);
    design.Add(instance);
    design.Add(DgnBuilder::Line(3, 0, 500, 700));
    design.Add(DgnBuilder::LineString(4, {{3, 0}}));
    const auto bytes = design.Bytes();
    CDgnFile file;
    file.ReadMemory(bytes.data(), static_cast<long>(bytes.size()));
    file.IntergraphToPC();
    const Elem_union ins = file.GetFirst().GetNext();
    const Elem_union line = ins.GetNext();
    tagXPOINT_DBL points[2];
    ASSERT_EQ(Line_2D(line).GetPointsInSharedCell(points, 2, ins), 2);
    EXPECT_DOUBLE_EQ(points[0].x, 1.001);  // 1.5 rounded toward zero, plus 1000
    EXPECT_DOUBLE_EQ(points[1].x, 1.25);
    EXPECT_DOUBLE_EQ(points[1].y, 2.7);
    EXPECT_EQ(Line_String_2D(line.GetNext()).GetPointsInSharedCell(points, 2, ins), 1);
}

TEST(DgnBuffers, StadiumAreaAndCircle)
{
    const tagXPOINT_DBL line[2] = {{0, 0}, {100, 0}};
    CGeoPolygon stadium;
    // The straight part is 2 * 10 * 100 = 2000. The two round ends together form a 36-gon of 36
    // triangles, each 50 * sin(10°), so they add 1800 * sin(10°) = 312.5667.
    MakeBuffer(10, line, 2, &stadium);
    ASSERT_EQ(stadium.Contours.size(), 1u);
    // GEOS's buffer of the same segment with 9 segments a quadrant (36-gon ends) gives 2312.5667.
    EXPECT_NEAR(CalculateArea(stadium.Contours[0].Vertices.data(), stadium.Contours[0].VertexCount()),
                2000 + 1800 * std::sin(10 * M_PI / 180), 1e-6);
    EXPECT_NEAR(CalculateArea(stadium.Contours[0].Vertices.data(), stadium.Contours[0].VertexCount()), 2312.5667, 1e-4);

    CGeoPolygon circle;
    MakeBuffer(10, line, 1, &circle);
    ASSERT_EQ(circle.Contours.size(), 1u);
    // A single point gives the 36 corners of the circle and the first one again to close it.
    EXPECT_EQ(circle.Contours[0].Vertices.size(), 37u);
    CGeoPolygon nothing;
    MakeBuffer(10, line, 0, &nothing);
    EXPECT_TRUE(nothing.Contours.empty());
}

TEST(DgnBuffers, ComplexChainUnitesAsABalancedTree)
{
    // Pairs reach across 4, then 2, then 1 pieces. Each index but 0 comes second exactly once, so
    // four unions gather five pieces.
    EXPECT_EQ(PairwiseUnionOrder(5), (std::vector<std::pair<int, int>>{{0, 4}, {0, 2}, {1, 3}, {0, 1}}));
    EXPECT_TRUE(PairwiseUnionOrder(1).empty());
    EXPECT_EQ(PairwiseUnionOrder(2), (std::vector<std::pair<int, int>>{{0, 1}}));

    DgnBuilder design;
    design.Add(DgnElement(12, 1, 48).Range(0, 0, 100000, 0));
    // The two strings leave a gap from x 40 to 60, yet the expected area is that of the unbroken
    // segment 0..100 above. The step from one component to the next is therefore buffered as well.
    design.Add(DgnBuilder::LineString(4, {{0, 0}, {20000, 0}, {40000, 0}}).Complex());
    design.Add(DgnBuilder::LineString(4, {{60000, 0}, {80000, 0}, {100000, 0}}).Complex());
    const auto bytes = design.Bytes();
    CDgnFile file;
    file.ReadMemory(bytes.data(), static_cast<long>(bytes.size()));
    file.IntergraphToPC();
    CGeoPolygon buffer;
    file.GetFirst().GetNext().MakeBuffer2D(10, buffer, nullptr);
    ASSERT_EQ(buffer.Contours.size(), 1u);
    EXPECT_NEAR(CalculateArea(buffer.Contours[0].Vertices.data(), buffer.Contours[0].VertexCount()),
                2312.5667, 1e-4);

    OneElement zero(DgnBuilder::Line(5000, 5000, 5000, 5000));
    // A line without length gives a circle, a 36-gon of radius 2. The polygon still holds the
    // chain's contour, so finding one contour also shows that the call replaces the old content.
    zero.e.MakeBuffer2D(2, buffer, nullptr);
    ASSERT_EQ(buffer.Contours.size(), 1u);
    EXPECT_NEAR(CalculateArea(buffer.Contours[0].Vertices.data(), buffer.Contours[0].VertexCount()),
                18 * 4 * std::sin(10 * M_PI / 180), 1e-9);

    OneElement shape(DgnBuilder::LineString(6, {{0, 0}, {100000, 0}, {100000, 100000}, {0, 100000}, {0, 0}}));
    shape.e.MakeBuffer2D(10, buffer, nullptr);
    // The text is put together only when the check fails; it lists hole flag, vertex count and
    // area for each contour.
    ASSERT_EQ(buffer.Contours.size(), 2u) << [&] {
        std::string text;
        for (std::size_t i = 0; i < buffer.Contours.size(); ++i)
            text += std::to_string(buffer.HoleFlags[i]) + ":" + std::to_string(buffer.Contours[i].VertexCount()) + " " +
                    std::to_string(CalculateArea(buffer.Contours[i].Vertices.data(), buffer.Contours[i].VertexCount())) + "\n";
        return text;
    }();  // a band: the interior is a hole
    OneElement arc(DgnBuilder::Arc(0, 90, 1000, 1000, 0, 0));
    // An arc has no points of its own to buffer. The result must come back empty although the
    // polygon held the band's two contours.
    arc.e.MakeBuffer2D(10, buffer, nullptr);
    EXPECT_TRUE(buffer.Contours.empty());
}

}  // namespace
