// Map objects: types, bounds and centres, contours taken over by AddContour, and the coordinate text
// file written exactly and read back, with malformed files refused.
#include "maplib/core/CGeoObject.h"

#include "tests/maplib/core/BoundChecks.h"
#include "tests/support/SkipWithoutTool.h"

#include <gtest/gtest.h>

#include <limits>

#include <clocale>
#include <cstdio>
#include <memory>
#include <string>
#include <type_traits>

namespace {

// Checks the geometry objects and their coordinate text: types, bounds, ownership of contours, and
// writing and reading through C streams. The geometry types can be moved but not copied, which the
// assertions here fix at compile time. Most file tests write to a temporary stream, rewind it and
// read into a fresh object, while the malformed ones start from literal text. The stored Bound is
// separate from the vertices: neither AddContour, Init nor reading updates it, so callers set it
// themselves.
static_assert(!std::is_copy_constructible_v<CGeoPolygon> && std::is_move_constructible_v<CGeoPolygon>);
static_assert(!std::is_copy_constructible_v<CGeoPolyline> && !std::is_copy_assignable_v<CGeoMultiPoints>);
static_assert(!std::is_copy_constructible_v<CGeoStrip> && std::is_move_assignable_v<CGeoStrip>);

// Lets unique_ptr own a C stream. The deleter is not run for a null pointer, so a failed open is
// harmless to hold.
struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// A stream in memory holding text (as a real file would, positioned at its start).
File StreamOf(const std::string& text)
{
    File file(std::tmpfile());
    std::fwrite(text.data(), 1, text.size(), file.get());
    // C streams need a repositioning call between writing and reading, and the reader has to start
    // at the first byte.
    std::rewind(file.get());
    return file;
}

std::string ContentOf(std::FILE* file)
{
    // Reads from the start but leaves the stream at its end, so a caller that goes on to parse the
    // same stream must rewind it.
    std::rewind(file);
    std::string text;
    // The character stays an int until after the test, because as a char the byte 0xFF could be
    // taken for EOF.
    for (int c = std::fgetc(file); c != EOF; c = std::fgetc(file))
        text.push_back(static_cast<char>(c));
    return text;
}

CGeoContour Contour(std::initializer_list<tagXPOINT_DBL> vertices) { return CGeoContour{std::vector(vertices)}; }

TEST(CGeoObject, TypesBoundsAndCentres)
{
    CGeoPoint point(2, 3);
    CGeoMultiPoints points;
    CGeoPolyline polyline;
    CGeoPolygon polygon;
    CGeoStrip strip;
    const CGeoObject* objects[] = {&point, &points, &polyline, &polygon, &strip};
    // The codes are spelled out as numbers, in the order of the objects above, so a changed code
    // fails here.
    const int types[] = {3, 5, 9, 7, 15};
    for (int k = 0; k < 5; ++k)
        EXPECT_EQ(objects[k]->GetType(), types[k]);

    ExpectBound(point.GetBound(), 2, 3, 2, 3);
    double x = -1, y = -1;
    point.Center(&x, &y);
    EXPECT_EQ(x, 2);
    EXPECT_EQ(y, 3);

    constexpr double Largest = std::numeric_limits<double>::max();
    ExpectBound(polyline.GetBound(), Largest, Largest, -Largest, -Largest);  // never set: empty
    ExpectBound(polygon.GetBound(), Largest, Largest, -Largest, -Largest);
    ExpectBound(points.GetBound(), 0, 0, 0, 0);  // never set: the zero rectangle

    // The centre is the middle of the stored bound, not a centroid.
    polygon.Bound = CGeoBound(0, 10, 0, 4);
    // The vertices lie within 0 to 1, yet the centre comes from the Bound set above: (0 + 10) / 2
    // = 5 and (0 + 4) / 2 = 2.
    polygon.AddContour(Contour({{0, 0}, {1, 0}, {0, 1}}), 0);
    polygon.Center(&x, &y);
    EXPECT_EQ(x, 5);
    EXPECT_EQ(y, 2);

    // The base writes nothing.
    x = y = -7;
    strip.Center(&x, &y);
    EXPECT_EQ(x, -7);
    EXPECT_EQ(y, -7);
    ExpectBound(strip.GetBound(), Largest, Largest, -Largest, -Largest);
    // A strip object works its bound out from the vertices, unlike the polygon above. The first
    // strip spans x -2 to 4 and y 0 to 5, and the single vertex of the second raises maxy to 9.
    strip.Strips.push_back(Contour({{1, 5}, {-2, 3}, {4, 0}}));
    strip.Strips.push_back(Contour({{0, 9}}));
    ExpectBound(strip.GetBound(), -2, 0, 4, 9);
}

TEST(CGeoObject, AddContourTakesTheVerticesAndLeavesTheBound)
{
    CGeoPolygon polygon;
    polygon.Bound = CGeoBound(0, 1, 0, 1);
    CGeoContour outer = Contour({{0, 0}, {4, 0}, {0, 4}});
    // Taken before the move, so that the address can be compared once the polygon owns the
    // vertices.
    const tagXPOINT_DBL* storage = outer.Vertices.data();
    polygon.AddContour(std::move(outer), 0);
    polygon.AddContour(Contour({{1, 1}, {2, 1}, {1, 2}}), 1);
    // An ASSERT, because the indexing below needs both contours to be there.
    ASSERT_EQ(polygon.ContourCount(), 2);
    EXPECT_EQ(polygon.HoleFlags, (std::vector<int>{0, 1}));
    EXPECT_EQ(polygon.Contours[0].Vertices.data(), storage);  // moved in, not copied
    EXPECT_EQ(polygon.Contours[1].Vertices[2], (tagXPOINT_DBL{1, 2}));
    // The outer contour reaches 4, but the bound keeps the value it was given.
    ExpectBound(polygon.Bound, 0, 0, 1, 1);

    CGeoPolyline polyline;
    polyline.AddContour(Contour({{0, 0}, {1, 1}}));
    polyline.AddContour(Contour({{5, 5}, {6, 6}, {7, 7}}));
    ASSERT_EQ(polyline.ContourCount(), 2);
    EXPECT_EQ(polyline.Contours[1].VertexCount(), 3);

    // Init frees the geometry and keeps the bound; on an empty object it is harmless.
    polygon.Init();
    EXPECT_EQ(polygon.ContourCount(), 0);
    EXPECT_TRUE(polygon.HoleFlags.empty());
    ExpectBound(polygon.Bound, 0, 0, 1, 1);
    polygon.Init();
    EXPECT_EQ(polygon.ContourCount(), 0);

    CGeoMultiPoints points;
    points.Points = {{1, 2}, {3, 4}};
    points.Bound = CGeoBound(1, 3, 2, 4);
    points.Init();
    EXPECT_EQ(points.PointCount(), 0);
    ExpectBound(points.Bound, 1, 2, 3, 4);

    // Moving hands the geometry over.
    CGeoPolyline moved(std::move(polyline));
    EXPECT_EQ(moved.ContourCount(), 2);
}

TEST(CGeoObject, OuterTriangleIsWrittenExactly)
{
    CGeoPolygon polygon;
    polygon.AddContour(Contour({{0, 0}, {1, 0}, {0, 1}}), 0);
    File file(std::tmpfile());
    ASSERT_EQ(polygon.WriteToFile(file.get(), 1), 1);
    const std::string text = ContentOf(file.get());
    // The layout is the contour count, then for each contour its vertex count, its hole flag and
    // one line per vertex. A blank stands where a minus sign would go.
    const std::string expected = "1\n3\n0\n"
                                 " 0.000000000000000  0.000000000000000\n"
                                 " 1.000000000000000  0.000000000000000\n"
                                 " 0.000000000000000  1.000000000000000\n";
    EXPECT_EQ(text, expected);
    // Three short lines take 6 bytes, and each vertex line takes 18 + 1 + 18 + 1 = 38, so 6 + 3 *
    // 38 = 120.
    EXPECT_EQ(text.size(), 120u);

    std::rewind(file.get());
    CGeoPolygon read;
    ASSERT_EQ(read.ReadFromFile(file.get(), 1), 1);
    ASSERT_EQ(read.ContourCount(), 1);
    EXPECT_EQ(read.HoleFlags, polygon.HoleFlags);
    EXPECT_EQ(read.Contours[0].Vertices, polygon.Contours[0].Vertices);
}

TEST(CGeoObject, CoordinatesKeepFifteenDecimalsAndTheCLocale)
{
    // The text is the C locale's whatever the process locale says.
    const char* german = std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
    CGeoPolyline polyline;
    // The vertices cover the edges of the format: negative zero keeps its sign, 123456.125 runs
    // past the usual column width, and 1e-16 is lost at fifteen decimals, though -1e-16 still
    // leaves a minus sign.
    polyline.AddContour(Contour({{1.5, -2}, {-0.0, 123456.125}, {1e-16, -1e-16}}));
    File file(std::tmpfile());
    ASSERT_EQ(polyline.WriteToFile(file.get()), 1);
    const std::string text = ContentOf(file.get());
    std::rewind(file.get());
    CGeoPolyline read;
    const int result = read.ReadFromFile(file.get());
    // The locale belongs to the whole process, so it is set back before the checks below, where a
    // failing ASSERT would leave the test early.
    std::setlocale(LC_NUMERIC, "C");
    (void)german;

    EXPECT_EQ(text, "1\n3\n"
                    " 1.500000000000000 -2.000000000000000\n"
                    "-0.000000000000000  123456.125000000000000\n"
                    " 0.000000000000000 -0.000000000000000\n");
    ASSERT_EQ(result, 1);
    EXPECT_EQ(read.Contours[0].Vertices[0], (tagXPOINT_DBL{1.5, -2}));
    // The file holds -0.0, which compares equal to 0. The third vertex is not compared, since its
    // digits did not survive the writing.
    EXPECT_EQ(read.Contours[0].Vertices[1], (tagXPOINT_DBL{0, 123456.125}));
}

TEST(CGeoObject, SeveralObjectsFollowOneAnotherInOneFile)
{
    CGeoPolygon first, second;
    first.AddContour(Contour({{0, 0}, {2, 0}, {2, 2}, {0, 2}}), 0);
    first.AddContour(Contour({{0.5, 0.5}, {1, 0.5}, {1, 1}}), 1);
    second.AddContour(Contour({{10, 10}, {11, 10}, {10, 11}}), 0);
    File file(std::tmpfile());
    ASSERT_EQ(first.WriteToFile(file.get(), 1), 1);
    ASSERT_EQ(second.WriteToFile(file.get(), 1), 1);
    std::rewind(file.get());

    CGeoPolygon a, b;
    // Each read must stop right after its own last vertex, or the second object would start in the
    // wrong place.
    ASSERT_EQ(a.ReadFromFile(file.get(), 1), 1);
    ASSERT_EQ(b.ReadFromFile(file.get(), 1), 1);
    EXPECT_EQ(a.HoleFlags, (std::vector<int>{0, 1}));
    EXPECT_EQ(a.Contours[1].Vertices, first.Contours[1].Vertices);
    EXPECT_EQ(b.Contours[0].Vertices, second.Contours[0].Vertices);

    // Free-form reading; without hole flags every flag is 0.
    const File loose = StreamOf("2 \t 1\r\n  5 6   2\n1 2\n3\t4");
    CGeoPolygon c;
    // Line breaks carry no meaning: the text reads as 2 contours, 1 vertex (5, 6), then 2 vertices
    // (1, 2) and (3, 4), and it may end without a newline.
    ASSERT_EQ(c.ReadFromFile(loose.get(), 0), 1);
    ASSERT_EQ(c.ContourCount(), 2);
    EXPECT_EQ(c.HoleFlags, (std::vector<int>{0, 0}));
    EXPECT_EQ(c.Contours[0].Vertices, (std::vector<tagXPOINT_DBL>{{5, 6}}));
    EXPECT_EQ(c.Contours[1].Vertices, (std::vector<tagXPOINT_DBL>{{1, 2}, {3, 4}}));
}

TEST(CGeoObject, MalformedFilesGiveZeroAndAnEmptyObject)
{
    struct Case {
        const char* what;
        const char* text;
        int holeFlags;
    };
    // The huge counts must fail for lack of data rather than be believed, and 4294967297 is 2^32 +
    // 1, which would pass as 1 if it were cut to 32 bits.
    const Case cases[] = {
        {"empty file", "", 1},
        {"negative contour count", "-1\n", 1},
        {"negative vertex count", "1\n-3\n0\n", 1},
        {"count the file does not hold", "1\n2000000000\n0\n 1.0 2.0\n", 1},
        {"contours the file does not hold", "2147483647\n1\n0\n 1.0 2.0\n", 1},
        {"missing hole flag", "1\n1\n", 1},
        {"letters for a number", "1\n1\n0\n 1.0 abc\n", 1},
        {"comma decimals", "1\n1\n0\n 1,5 2,5\n", 1},
        {"count beyond 32 bits", "4294967297\n", 0},
        {"fraction for a count", "1.5\n", 0},
        {"half a pair", "1\n1\n 7.0\n", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CGeoPolygon polygon;
        // The polygon starts with a contour, so a failed read must clear the old geometry and not
        // merely add nothing.
        polygon.AddContour(Contour({{9, 9}, {8, 8}, {7, 7}}), 1);
        polygon.Bound = CGeoBound(1, 2, 3, 4);
        const File file = StreamOf(c.text);
        EXPECT_EQ(polygon.ReadFromFile(file.get(), c.holeFlags), 0);
        EXPECT_EQ(polygon.ContourCount(), 0);
        EXPECT_TRUE(polygon.HoleFlags.empty());
        ExpectBound(polygon.Bound, 1, 3, 2, 4);

        CGeoPolyline polyline;
        polyline.AddContour(Contour({{9, 9}, {8, 8}}));
        const File again = StreamOf(c.text);
        // A polyline has no hole flags in its format, so only the rows written without them apply.
        if (c.holeFlags == 0) {
            EXPECT_EQ(polyline.ReadFromFile(again.get()), 0);
            EXPECT_EQ(polyline.ContourCount(), 0);
        }
    }
    CGeoPolyline polyline;
    EXPECT_EQ(polyline.ReadFromFile(nullptr), 0);
    EXPECT_EQ(polyline.WriteToFile(nullptr), 0);
}

TEST(CGeoObject, ReadingReplacesTheContoursAndKeepsTheBound)
{
    CGeoPolyline polyline;
    polyline.AddContour(Contour({{9, 9}, {8, 8}}));
    polyline.Bound = CGeoBound(0, 1, 0, 1);
    const File file = StreamOf("1\n2\n 1.0 2.0\n 3.0 4.0\n");
    ASSERT_EQ(polyline.ReadFromFile(file.get()), 1);
    ASSERT_EQ(polyline.ContourCount(), 1);
    EXPECT_EQ(polyline.Contours[0].Vertices, (std::vector<tagXPOINT_DBL>{{1, 2}, {3, 4}}));
    ExpectBound(polyline.Bound, 0, 0, 1, 1);

    // An empty object reads back as an empty object.
    CGeoPolyline empty;
    File out(std::tmpfile());
    ASSERT_EQ(empty.WriteToFile(out.get()), 1);
    EXPECT_EQ(ContentOf(out.get()), "0\n");
    std::rewind(out.get());
    // The polyline still holds a contour here. The result 1 with no contours tells an empty object
    // apart from a failed read, which gives 0.
    ASSERT_EQ(polyline.ReadFromFile(out.get()), 1);
    EXPECT_EQ(polyline.ContourCount(), 0);
}

TEST(CGeoObject, WritingToAFullDiskIsReported)
{
    File full(std::fopen("/dev/full", "w"));
    if (!full)
        SKIP_WITHOUT_TOOL("no /dev/full");
    // Without a buffer the device refuses the bytes during the write itself. Buffered, these 120
    // bytes could sit in memory and the error would only show at fclose.
    std::setvbuf(full.get(), nullptr, _IONBF, 0);
    CGeoPolygon polygon;
    polygon.AddContour(Contour({{0, 0}, {1, 0}, {0, 1}}), 0);
    EXPECT_EQ(polygon.WriteToFile(full.get(), 1), 0);
}

}  // namespace
