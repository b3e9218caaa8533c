// Clipping polylines to a rectangle: pieces in source order, exit and re-entry points, edges and
// corners inside, runs of any length, clipping in place.
#include "maplib/core/CGeoObject.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Piece = std::vector<tagXPOINT_DBL>;

CGeoPolyline PolylineOf(const std::vector<Piece>& runs)
{
    CGeoPolyline polyline;
    for (const Piece& run : runs)
        polyline.AddContour(CGeoContour{run});
    return polyline;
}

std::vector<Piece> RunsOf(const CGeoPolyline& polyline)
{
    std::vector<Piece> runs;
    for (const CGeoContour& contour : polyline.Contours)
        runs.push_back(contour.Vertices);
    return runs;
}

TEST(PolylineClip, TableOfRunsAgainstTheUnitSquares)
{
    struct Case {
        const char* what;
        std::vector<Piece> source;
        tagBOUND rect;
        std::vector<Piece> pieces;
    };
    const Case cases[] = {
        {"inside whole", {{{1, 1}, {2, 3}, {4, 2}}}, {0, 0, 5, 5}, {{{1, 1}, {2, 3}, {4, 2}}}},
        {"outside whole", {{{6, 6}, {7, 9}}}, {0, 0, 5, 5}, {}},
        {"one vertex", {{{1, 1}}}, {0, 0, 5, 5}, {}},
        {"no vertex", {{}}, {0, 0, 5, 5}, {}},
        {"touches a corner only", {{{0, 2}, {2, 0}}}, {0, 0, 1, 1}, {{{1, 1}, {1, 1}}}},
        {"on an edge", {{{0, 0}, {1, 0}}}, {0, 0, 1, 1}, {{{0, 0}, {1, 0}}}},
        {"crosses", {{{-1, 0.5}, {2, 0.5}}}, {0, 0, 1, 1}, {{{0, 0.5}, {1, 0.5}}}},
        {"leaves and comes back",
         {{{1, 1}, {3, 1}, {3, 8}, {1, 8}, {1, 2}}},
         {0, 0, 5, 5},
         {{{1, 1}, {3, 1}, {3, 5}}, {{1, 5}, {1, 2}}}},
        {"zero-length segment inside chains",
         {{{1, 1}, {2, 2}, {2, 2}, {3, 1}}},
         {0, 0, 5, 5},
         {{{1, 1}, {2, 2}, {2, 2}, {3, 1}}}},
        {"pieces follow the source runs",
         {{{-1, 1}, {1, 1}}, {{6, 6}, {7, 7}}, {{4, 4}, {6, 4}}},
         {0, 0, 5, 5},
         {{{0, 1}, {1, 1}}, {{4, 4}, {5, 4}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const CGeoPolyline source = PolylineOf(c.source);
        CGeoPolyline result;
        result.PolylineClip(&source, c.rect.minx, c.rect.miny, c.rect.maxx, c.rect.maxy);
        EXPECT_EQ(RunsOf(result), c.pieces);
    }
}

// A run that leaves the rectangle and comes back: the first piece ends at the exit point, the second
// starts at the re-entry point and goes on with the following vertices.
TEST(PolylineClip, LeavingAndReenteringGivesTwoPieces)
{
    const CGeoPolyline source = PolylineOf({{{1, 2}, {4, 2}, {8, 2}, {8, 4}, {4, 4}, {2, 4}}});
    CGeoPolyline result;
    result.PolylineClip(&source, 0, 0, 5, 5);
    EXPECT_EQ(RunsOf(result), (std::vector<Piece>{{{1, 2}, {4, 2}, {5, 2}}, {{5, 4}, {4, 4}, {2, 4}}}));
}

TEST(PolylineClip, InPlaceReplacesTheRunsAndKeepsTheBound)
{
    CGeoPolyline polyline = PolylineOf({{{-5, 0.5}, {5, 0.5}}, {{7, 7}, {8, 8}}});
    polyline.Bound = CGeoBound(-5, 8, 0.5, 8);
    polyline.PolylineClip(&polyline, 0, 0, 1, 1);
    EXPECT_EQ(RunsOf(polyline), (std::vector<Piece>{{{0, 0.5}, {1, 0.5}}}));
    EXPECT_EQ(polyline.Bound, CGeoBound(-5, 8, 0.5, 8));

    // Earlier runs of the target are released.
    CGeoPolyline target = PolylineOf({{{0, 0}, {1, 1}}});
    const CGeoPolyline away = PolylineOf({{{9, 9}, {9, 10}}});
    target.PolylineClip(&away, 0, 0, 1, 1);
    EXPECT_EQ(target.ContourCount(), 0);
}

// The old fixed stores took 50,000 segments a run; a longer run now comes out whole.
TEST(PolylineClip, LongRunsComeOutWhole)
{
    Piece run;
    constexpr int Segments = 200000;
    for (int k = 0; k <= Segments; ++k)
        run.push_back({k * 0.001, (k % 2) * 0.5});
    const CGeoPolyline source = PolylineOf({run});
    CGeoPolyline result;
    result.PolylineClip(&source, 0, 0, 1000, 1);
    ASSERT_EQ(result.ContourCount(), 1);
    EXPECT_EQ(result.Contours[0].Vertices, run);

    // A zigzag whose peaks leave the rectangle: the first rising segment alone, then each falling
    // segment joined to the next rising one, then the last falling one alone.
    Piece zigzag;
    for (int k = 0; k <= Segments; ++k)
        zigzag.push_back({k * 0.001, (k % 2) * 2.0});
    const CGeoPolyline high = PolylineOf({zigzag});
    CGeoPolyline pieces;
    pieces.PolylineClip(&high, 0, 0, 1000, 1);
    EXPECT_EQ(pieces.ContourCount(), Segments / 2 + 1);
    EXPECT_EQ(pieces.Contours[1].Vertices.size(), 3u);
}

}  // namespace
