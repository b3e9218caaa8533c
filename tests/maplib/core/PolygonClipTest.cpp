// Polygon booleans and triangle strips: exact contours, flags and vertex order of the small cases,
// the trivial results, clipping in place, degenerate input, and areas and inside/outside against
// results computed by GEOS (data/polygonclip, made by make_fixtures.py there).
#include "maplib/core/CGeoObject.h"
#include "tests/maplib/core/PolygonRings.h"

#include "tests/maplib/core/BoundChecks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace polygontest;

// Contours go in by the order of the rings. A flag list shorter than the ring list is allowed:
// rings past its end get 0, so leaving the list out marks no ring as a hole.
CGeoPolygon PolygonOf(const std::vector<Ring>& rings, const std::vector<int>& flags = {})
{
    CGeoPolygon polygon;
    for (std::size_t k = 0; k < rings.size(); ++k)
        polygon.AddContour(CGeoContour{rings[k]}, k < flags.size() ? flags[k] : 0);
    return polygon;
}

// With x1 > x0 and y1 > y0 the ring runs counterclockwise, y up: Rect(0, 0, 2, 2) has the signed
// area +4. The first vertex is not repeated at the end, because SignedArea and DistanceToRings add
// the closing edge themselves.
Ring Rect(double x0, double y0, double x1, double y1) { return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}; }

// Leaves out the hole flags, which the tests compare separately. Comparing the returned vectors is
// strict: contour order, start vertex, direction and exact doubles all count, so the same ring
// begun at another vertex is a mismatch.
std::vector<Ring> RingsOf(const CGeoPolygon& polygon)
{
    std::vector<Ring> rings;
    for (const CGeoContour& contour : polygon.Contours)
        rings.push_back(contour.Vertices);
    return rings;
}

// Takes absolute areas because neighbouring triangles of a strip turn opposite ways: (0,0) (1,0)
// (0,1) gives +0.5 and (1,0) (0,1) (1,1) gives -0.5, which would cancel. Triangles that overlap
// count twice and so raise the total.
double TriangleArea(const CGeoPolygon& triangles)
{
    double area = 0;
    for (const CGeoContour& contour : triangles.Contours)
        area += std::fabs(SignedArea(contour.Vertices));
    return area;
}

// Shortest distance from the point to the edges, the closing edge from last vertex to first
// included. It measures to the outline and not to the area, so a point deep inside a ring is as
// far away as its nearest edge.
double DistanceToRings(double x, double y, const std::vector<Ring>& rings)
{
    // Stays at this value when there is no edge to measure, so an empty result counts as far from
    // every sample point and excludes none of them.
    double best = 1e300;
    for (const Ring& ring : rings)
        for (std::size_t k = 0; k < ring.size(); ++k) {
            const tagXPOINT_DBL& a = ring[k];
            const tagXPOINT_DBL& b = ring[(k + 1) % ring.size()];
            const double vx = b.x - a.x;
            const double vy = b.y - a.y;
            const double len = vx * vx + vy * vy;
            // t is where the point projects onto the edge, held to 0..1 so that past an end the
            // distance is to that vertex. For the edge (0,0)-(2,0) and the point (3,1), t is 6/4,
            // cut to 1, and the distance is hypot(1, 1). A zero-length edge takes t = 0, which
            // avoids dividing by zero.
            const double t = len > 0 ? std::clamp(((x - a.x) * vx + (y - a.y) * vy) / len, 0.0, 1.0) : 0.0;
            best = std::min(best, std::hypot(x - a.x - t * vx, y - a.y - t * vy));
        }
    return best;
}

// The flag count is checked first, since AreaByFlags reads one flag for each contour. A failed
// ASSERT_EQ leaves this helper but not the calling test, and the macro needs a function that
// returns void.
void ExpectEveryContourHasThreeVertices(const CGeoPolygon& polygon)
{
    ASSERT_EQ(polygon.HoleFlags.size(), polygon.Contours.size());
    for (const CGeoContour& contour : polygon.Contours)
        EXPECT_GE(contour.VertexCount(), 3);
}

// SquareAndDiamondAreas indexes its tables by position in this array, so a change of order here
// must be made there too.
const OpType AllOps[] = {OP_DIFFERENCE, OP_INTERSECTION, OP_XOR, OP_UNION};

// ---- the small cases, exactly

TEST(PolygonClip, SmallCasesGiveExactContoursFlagsAndOrder)
{
    // Contours and flags are parallel lists: flags[k] belongs to contours[k], in the order
    // PolygonClip puts them out.
    struct Case {
        const char* what;
        OpType op;
        std::vector<Ring> subject;
        std::vector<Ring> clip;
        std::vector<Ring> contours;
        std::vector<int> flags;
    };
    // The expected outer contours run clockwise, against the direction of Rect, and the one hole
    // runs counterclockwise. Collinear points are gone: the union of the overlapping squares keeps
    // neither (1,0) nor (2,0). In the diamond cases the edge from (5,-3) to (13,5) has x - y = 8,
    // so it cuts the square at (8,0) and (10,2).
    const Case cases[] = {
        {"overlapping squares, intersection",
         OP_INTERSECTION,
         {Rect(0, 0, 2, 2)},
         {Rect(1, 0, 3, 2)},
         {{{2, 0}, {1, 0}, {1, 2}, {2, 2}}},
         {0}},
        {"overlapping squares, union",
         OP_UNION,
         {Rect(0, 0, 2, 2)},
         {Rect(1, 0, 3, 2)},
         {{{3, 0}, {0, 0}, {0, 2}, {3, 2}}},
         {0}},
        {"overlapping squares, difference",
         OP_DIFFERENCE,
         {Rect(0, 0, 2, 2)},
         {Rect(1, 0, 3, 2)},
         {{{1, 0}, {0, 0}, {0, 2}, {1, 2}}},
         {0}},
        {"overlapping squares, exclusive-or",
         OP_XOR,
         {Rect(0, 0, 2, 2)},
         {Rect(1, 0, 3, 2)},
         {{{3, 0}, {2, 0}, {2, 2}, {3, 2}}, {{1, 0}, {0, 0}, {0, 2}, {1, 2}}},
         {0, 0}},
        {"disjoint squares side by side: the right one first",
         OP_UNION,
         {Rect(0, 0, 1, 1)},
         {Rect(2, 0, 3, 1)},
         {{{3, 0}, {2, 0}, {2, 1}, {3, 1}}, {{1, 0}, {0, 0}, {0, 1}, {1, 1}}},
         {0, 0}},
        {"square minus an inner square: a hole and its outer ring",
         OP_DIFFERENCE,
         {Rect(0, 0, 10, 10)},
         {Rect(3, 3, 6, 6)},
         {{{6, 6}, {3, 6}, {3, 3}, {6, 3}}, {{10, 0}, {0, 0}, {0, 10}, {10, 10}}},
         {1, 0}},
        {"a polygon with itself, exclusive-or", OP_XOR, {Rect(0, 0, 10, 10)}, {Rect(0, 0, 10, 10)}, {}, {}},
        {"square and diamond, intersection: one octagon",
         OP_INTERSECTION,
         {Rect(0, 0, 10, 10)},
         {{{5, -3}, {13, 5}, {5, 13}, {-3, 5}}},
         {{{10, 8}, {10, 2}, {8, 0}, {2, 0}, {0, 2}, {0, 8}, {2, 10}, {8, 10}}},
         {0}},
        {"square and diamond, difference: four corners",
         OP_DIFFERENCE,
         {Rect(0, 0, 10, 10)},
         {{{5, -3}, {13, 5}, {5, 13}, {-3, 5}}},
         {{{10, 8}, {8, 10}, {10, 10}}, {{0, 8}, {0, 10}, {2, 10}}, {{10, 0}, {8, 0}, {10, 2}}, {{2, 0}, {0, 0}, {0, 2}}},
         {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const CGeoPolygon subject = PolygonOf(c.subject);
        const CGeoPolygon clip = PolygonOf(c.clip);
        CGeoPolygon result;
        result.PolygonClip(c.op, &subject, &clip);
        // Exact equality of doubles is possible because the inputs and all crossing points in the
        // table are small whole numbers.
        EXPECT_EQ(RingsOf(result), c.contours);
        EXPECT_EQ(result.HoleFlags, c.flags);
    }
}

TEST(PolygonClip, SquareAndDiamondAreas)
{
    const CGeoPolygon square = PolygonOf({Rect(0, 0, 10, 10)});
    const CGeoPolygon diamond = PolygonOf({{{5, -3}, {13, 5}, {5, 13}, {-3, 5}}});
    // The diamond cuts four corners with legs of 2 off the square, 4 × 2 = 8, leaving 100 - 8 = 92
    // in common. The diamond's own area is 128, so 36 of it lies outside the square. That gives 8
    // + 36 = 44 for the exclusive-or and 100 + 36 = 136 for the union.
    const double areas[] = {8, 92, 44, 136};
    // -1 leaves the contour count of the exclusive-or unchecked. Its area is eight triangles that
    // meet at single points such as (8,0), and the test does not fix how they are divided into
    // contours.
    const int contours[] = {4, 1, -1, 1};
    for (int k = 0; k < 4; ++k) {
        SCOPED_TRACE(k);
        CGeoPolygon result;
        result.PolygonClip(AllOps[k], &square, &diamond);
        EXPECT_DOUBLE_EQ(AreaByFlags(result), areas[k]);
        if (contours[k] >= 0) {
            EXPECT_EQ(result.ContourCount(), contours[k]);
        }
        ExpectEveryContourHasThreeVertices(result);
    }
}

TEST(PolygonClip, TrivialResults)
{
    const CGeoPolygon none;
    const CGeoPolygon square = PolygonOf({Rect(0, 0, 2, 2)});
    // The polygons are held by pointer, so none and square have to outlive the table.
    struct Case {
        const CGeoPolygon* subject;
        const CGeoPolygon* clip;
        OpType op;
        double area;  // 0: empty
    };
    // Each pairing in which at least one side is empty is run with the four operations. Only the
    // difference depends on the side: nothing minus the square is empty, while the square minus
    // nothing keeps its area of 4.
    const Case cases[] = {
        {&none, &none, OP_DIFFERENCE, 0}, {&none, &none, OP_INTERSECTION, 0}, {&none, &none, OP_XOR, 0},
        {&none, &none, OP_UNION, 0},      {&none, &square, OP_DIFFERENCE, 0}, {&none, &square, OP_INTERSECTION, 0},
        {&square, &none, OP_INTERSECTION, 0}, {&square, &none, OP_UNION, 4},  {&square, &none, OP_XOR, 4},
        {&square, &none, OP_DIFFERENCE, 4},   {&none, &square, OP_UNION, 4},  {&none, &square, OP_XOR, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "op " << c.op << " area " << c.area);
        // The old contour has area 1 and lies apart from the square, so if it survived, the
        // contour count would be one too high and the area would be 5 instead of 4.
        CGeoPolygon result = PolygonOf({Rect(7, 7, 8, 8)});  // earlier contours are released
        result.PolygonClip(c.op, c.subject, c.clip);
        if (c.area == 0) {
            EXPECT_EQ(result.ContourCount(), 0);
            // The flags have to be emptied together with the contours, or the two lists would no
            // longer match in length.
            EXPECT_TRUE(result.HoleFlags.empty());
        } else {
            ASSERT_EQ(result.ContourCount(), 1);
            EXPECT_DOUBLE_EQ(AreaByFlags(result), c.area);
        }
    }
    // An operation that is none of the four gives nothing.
    CGeoPolygon result;
    result.PolygonClip(static_cast<OpType>(7), &square, &square);
    EXPECT_EQ(result.ContourCount(), 0);
}

// The hole flags of the inputs are not read: two nested contours are a ring whatever they carry.
TEST(PolygonClip, NestedContoursAreARingWhateverTheirFlags)
{
    // The sets include both equal pairs and the reversed one, so a clipper that trusted the flags
    // would give a different result for at least one of them.
    const std::vector<std::vector<int>> flagSets = {{0, 0}, {1, 1}, {0, 1}, {1, 0}};
    for (const auto& flags : flagSets) {
        SCOPED_TRACE(testing::Message() << flags[0] << flags[1]);
        const CGeoPolygon ring = PolygonOf({Rect(0, 0, 10, 10), Rect(3, 3, 6, 6)}, flags);
        const CGeoPolygon none;
        CGeoPolygon result;
        // A union with an empty polygon changes no area, so what comes out is the clipper's own
        // reading of the two nested contours.
        result.PolygonClip(OP_UNION, &ring, &none);
        // The hole comes first here although the input lists the outer ring first. The order and
        // the flags {1, 0} come from the clipper and not from the input.
        EXPECT_EQ(RingsOf(result), (std::vector<Ring>{{{6, 6}, {3, 6}, {3, 3}, {6, 3}}, {{10, 0}, {0, 0}, {0, 10}, {10, 10}}}));
        EXPECT_EQ(result.HoleFlags, (std::vector<int>{1, 0}));
        EXPECT_DOUBLE_EQ(AreaByFlags(result), 91);
    }
}

TEST(PolygonClip, InPlaceAndTheBoundIsLeftAlone)
{
    // Uniting pieces into one polygon in place, as buffer polygons are built: an overlapping piece,
    // one that shares part of an edge, one apart.
    CGeoPolygon buffer = PolygonOf({Rect(0, 0, 2, 2)});
    // Chosen not to fit the square, which spans 0 to 2 both ways, so a bound computed anew from
    // the contours would show. The constructor takes both x limits and then both y limits, while
    // ExpectBound takes the two minima first.
    buffer.Bound = CGeoBound(-1, 1, -2, 2);
    const CGeoPolygon pieces[] = {PolygonOf({Rect(1, 1, 3, 3)}), PolygonOf({Rect(2.5, 0, 4, 1)}),
                                  PolygonOf({Rect(10, 10, 11, 11)})};
    // The result of each step is the subject of the next, so PolygonClip has to finish reading the
    // subject before it replaces the contours of the same object.
    for (const CGeoPolygon& piece : pieces)
        buffer.PolygonClip(OP_UNION, &buffer, &piece);
    // The first piece overlaps the square by 1, giving 4 + 4 - 1 = 7. The second only touches the
    // first piece, along y = 1 from x = 2.5 to 3, and adds its full 1.5. The last one stands apart
    // and adds 1, for a total of 9.5 in two contours.
    EXPECT_DOUBLE_EQ(AreaByFlags(buffer), 4 + 4 - 1 + 1.5 + 1);
    EXPECT_EQ(buffer.ContourCount(), 2);
    ExpectBound(buffer.Bound, -1, -2, 1, 2);

    // The clip as the result, and the same polygon as both inputs.
    CGeoPolygon clip = PolygonOf({Rect(1, 0, 3, 2)});
    const CGeoPolygon subject = PolygonOf({Rect(0, 0, 2, 2)});
    clip.PolygonClip(OP_INTERSECTION, &subject, &clip);
    EXPECT_EQ(RingsOf(clip), (std::vector<Ring>{{{2, 0}, {1, 0}, {1, 2}, {2, 2}}}));
    CGeoPolygon self = PolygonOf({Rect(0, 0, 2, 2)});
    // Subject, clip and result are one object here. Anything written to the result before both
    // inputs were read would spoil them.
    self.PolygonClip(OP_XOR, &self, &self);
    EXPECT_EQ(self.ContourCount(), 0);

    // An input that is not the result ends as it was.
    EXPECT_EQ(RingsOf(subject), (std::vector<Ring>{Rect(0, 0, 2, 2)}));
}

// Repeated vertices, vertices on the other polygon's edges, collinear overlaps, zero area, empty and
// short contours: no crash, and every result contour has at least 3 vertices.
TEST(PolygonClip, DegenerateInputReturnsWholeContours)
{
    struct Case {
        const char* what;
        std::vector<Ring> subject;
        std::vector<Ring> clip;
        // Only the union is compared with this value; the other three operations are checked for
        // whole contours alone.
        double unionArea;  // negative: not checked
    };
    const double nan = std::nan("");
    // Expected unions count what has area. The triangle that touches the square's edge adds 2 to
    // 4, contours of 0, 1 or 2 vertices add nothing to the unit square, and the contour with a NaN
    // vertex adds nothing to the clip's 1. Near the end of the double range, 1e308 - (-1e308) is
    // already infinite, so no area is asked for there.
    const Case cases[] = {
        {"repeated vertices", {{{0, 0}, {0, 0}, {2, 0}, {2, 0}, {2, 2}, {0, 2}, {0, 0}}}, {Rect(1, 1, 3, 3)}, 7},
        {"vertex on the other's edge", {Rect(0, 0, 2, 2)}, {{{2, 1}, {4, 0}, {4, 2}}}, 6},
        {"collinear overlap", {Rect(0, 0, 2, 2)}, {Rect(2, 0, 4, 2)}, 8},
        {"same square twice", {Rect(0, 0, 2, 2)}, {Rect(0, 0, 2, 2)}, 4},
        {"corner touching corner", {Rect(0, 0, 1, 1)}, {Rect(1, 1, 2, 2)}, 2},
        {"zero area", {{{0, 0}, {2, 0}, {4, 0}}}, {{{0, 0}, {1, 1}, {2, 2}}}, 0},
        {"empty and short contours", {{}, {{1, 1}}, {{0, 0}, {3, 3}}, Rect(0, 0, 1, 1)}, {{}}, 1},
        {"spike back over itself", {{{0, 0}, {4, 0}, {4, 4}, {2, 4}, {2, 8}, {2, 4}, {0, 4}}}, {Rect(1, 1, 3, 6)}, -1},
        {"vertex repeated apart", {{{0, 0}, {2, 0}, {1, 1}, {2, 2}, {0, 2}, {1, 1}}}, {Rect(0.5, 0, 1.5, 2)}, -1},
        {"not a number", {{{0, 0}, {nan, 0}, {1, 1}}}, {Rect(0, 0, 1, 1)}, 1},
        {"near the end of the double range",
         {{{-1e308, -1e308}, {1e308, -1e308}, {0, 1e308}}},
         {{{-1e308, 1e308}, {1e308, 1e308}, {0, -1e-300}}},
         -1},
        {"crossings through vertices",
         {{{0, 0}, {4, 4}, {4, 0}, {0, 4}}},
         {{{2, -1}, {5, 2}, {2, 5}, {-1, 2}}, {{0, 0}, {4, 0}, {2, 2}}},
         -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const CGeoPolygon subject = PolygonOf(c.subject);
        const CGeoPolygon clip = PolygonOf(c.clip);
        for (OpType op : AllOps) {
            CGeoPolygon result;
            result.PolygonClip(op, &subject, &clip);
            ExpectEveryContourHasThreeVertices(result);
            if (op == OP_UNION && c.unionArea >= 0) {
                EXPECT_NEAR(AreaByFlags(result), c.unionArea, 1e-12);
            }
            // The strips come from a separate call on the same inputs, so they are checked as well
            // as the contours.
            CGeoStrip strips;
            subject.TristripClip(op, &clip, &strips);
            for (const CGeoContour& strip : strips.Strips)
                EXPECT_GE(strip.VertexCount(), 3);
        }
    }
}

// Random polygons on a 5 × 5 grid: repeated vertices, shared edges and vertices on edges everywhere.
TEST(PolygonClip, RandomPolygonsOnASmallGridComeOutWhole)
{
    // The numbers of mt19937 are fixed by the standard, and the code reduces them with % rather
    // than a distribution, so each run and each standard library gets the same polygons.
    std::mt19937 random(5);
    for (int round = 0; round < 400; ++round) {
        CGeoPolygon a;
        CGeoPolygon b;
        for (CGeoPolygon* p : {&a, &b}) {
            const int contours = static_cast<int>(random() % 3) + 1;
            for (int c = 0; c < contours; ++c) {
                CGeoContour contour;
                // Gives 0 to 7 vertices, so empty contours and contours of one or two vertices go
                // in as well.
                const int vertices = static_cast<int>(random() % 8);
                for (int k = 0; k < vertices; ++k)
                    contour.Vertices.push_back({static_cast<double>(random() % 5), static_cast<double>(random() % 5)});
                p->AddContour(std::move(contour), static_cast<int>(random() % 2));
            }
        }
        for (OpType op : AllOps) {
            CGeoPolygon result;
            result.PolygonClip(op, &a, &b);
            ExpectEveryContourHasThreeVertices(result);
            // Feeds the result back in as subject and target at once. Its edges coincide with
            // edges of a in many places, which makes a further degenerate case.
            result.PolygonClip(op, &result, &a);
            ExpectEveryContourHasThreeVertices(result);
            CGeoStrip strips;
            a.TristripClip(op, &b, &strips);
            for (const CGeoContour& strip : strips.Strips)
                ASSERT_GE(strip.VertexCount(), 3);
        }
    }
}

// In general position the four results agree with one another: the union is the two differences
// and the intersection, the exclusive-or the two differences.
TEST(PolygonClip, ResultsOfRandomPolygonsAddUp)
{
    std::mt19937_64 random(11);
    // Unlike the engine, the distribution may give different values under another standard
    // library. The test holds up because it compares the results with one another and not with
    // stored numbers.
    std::uniform_real_distribution<double> coordinate(0, 100);
    for (int round = 0; round < 30; ++round) {
        SCOPED_TRACE(round);
        Ring first;
        Ring second;
        // Forty random vertices make an outline that crosses itself many times, so holes and
        // touching parts occur in the inputs as well as in the results.
        for (int k = 0; k < 40; ++k) {
            first.push_back({coordinate(random), coordinate(random)});
            second.push_back({coordinate(random), coordinate(random)});
        }
        const CGeoPolygon a = PolygonOf({first});
        const CGeoPolygon b = PolygonOf({second});
        // Five separate targets are needed because the areas are compared only after all the
        // operations have run.
        CGeoPolygon aMinusB, bMinusA, both, either, onlyOne;
        aMinusB.PolygonClip(OP_DIFFERENCE, &a, &b);
        bMinusA.PolygonClip(OP_DIFFERENCE, &b, &a);
        both.PolygonClip(OP_INTERSECTION, &a, &b);
        either.PolygonClip(OP_UNION, &a, &b);
        onlyOne.PolygonClip(OP_XOR, &a, &b);
        const double differences = AreaByFlags(aMinusB) + AreaByFlags(bMinusA);
        // The tolerance is relative to the union, the largest of the areas compared. AreaByFlags
        // subtracts holes, so a wrong hole flag breaks the sum even when the contours are right.
        EXPECT_NEAR(AreaByFlags(either), differences + AreaByFlags(both), 1e-9 * AreaByFlags(either));
        EXPECT_NEAR(AreaByFlags(onlyOne), differences, 1e-9 * AreaByFlags(either));
    }
}

// ---- triangle strips

TEST(TriangleStrips, SmallCases)
{
    const CGeoPolygon triangle = PolygonOf({{{0, 0}, {1, 0}, {0, 1}}});
    CGeoStrip strips;
    // The conversion can be called from either side: here the polygon fills the strips passed in,
    // while further down the strip object reads a polygon.
    triangle.PolygonToTristrip(&strips);
    ASSERT_EQ(strips.StripCount(), 1);
    EXPECT_EQ(strips.Strips[0].Vertices, (Ring{{0, 0}, {1, 0}, {0, 1}}));
    CGeoPolygon triangles;
    // Triangle k takes the strip vertices k, k+1 and k+2, so n vertices give n - 2 triangles;
    // three vertices give back the triangle itself.
    triangles.TristripToTriangle(&strips);
    EXPECT_EQ(RingsOf(triangles), (std::vector<Ring>{{{0, 0}, {1, 0}, {0, 1}}}));

    // The unit square: left and right side alternating from the bottom, then two triangles.
    const CGeoPolygon square = PolygonOf({Rect(0, 0, 1, 1)});
    CGeoStrip squareStrips;
    squareStrips.PolygonToTristrip(&square);
    ASSERT_EQ(squareStrips.StripCount(), 1);
    EXPECT_EQ(squareStrips.Strips[0].Vertices, (Ring{{0, 0}, {1, 0}, {0, 1}, {1, 1}}));
    CGeoPolygon halves = PolygonOf({Rect(5, 5, 6, 6)});
    halves.Bound = CGeoBound(0, 1, 0, 1);
    halves.TristripToTriangle(&squareStrips);
    // The second triangle keeps the order of the strip, so it turns the other way from the first.
    // Code that needs one direction cannot take it from here.
    EXPECT_EQ(RingsOf(halves), (std::vector<Ring>{{{0, 0}, {1, 0}, {0, 1}}, {{1, 0}, {0, 1}, {1, 1}}}));
    EXPECT_EQ(halves.HoleFlags, (std::vector<int>{0, 0}));
    ExpectBound(halves.Bound, 0, 0, 1, 1);

    // A ring: one strip below the hole, one on each side of it, one above.
    const CGeoPolygon ring = PolygonOf({Rect(0, 0, 10, 10), Rect(3, 3, 6, 6)});
    CGeoStrip ringStrips;
    ring.PolygonToTristrip(&ringStrips);
    // Cut at the heights of the hole, the ring falls into 10 × 3 below, 3 × 3 and 4 × 3 beside it,
    // and 10 × 4 above: 30 + 9 + 12 + 40 = 91, the area expected below.
    EXPECT_EQ(ringStrips.Strips.size(), 4u);
    CGeoPolygon ringTriangles;
    ringTriangles.TristripToTriangle(&ringStrips);
    EXPECT_DOUBLE_EQ(TriangleArea(ringTriangles), 91);

    // The strips of an intersection.
    const CGeoPolygon diamond = PolygonOf({{{5, -3}, {13, 5}, {5, 13}, {-3, 5}}});
    CGeoStrip octagon;
    PolygonOf({Rect(0, 0, 10, 10)}).TristripClip(OP_INTERSECTION, &diamond, &octagon);
    CGeoPolygon octagonTriangles;
    octagonTriangles.TristripToTriangle(&octagon);
    EXPECT_DOUBLE_EQ(TriangleArea(octagonTriangles), 92);
}

// Forty edges start at the tips of a sawtooth at once, and the strips of a comb turned the other way
// end at once: the triangles cover each polygon's area, and no strip is shorter than three.
TEST(TriangleStrips, ManyEdgesStartingOrEndingAtOneHeight)
{
    // The outline starts at (0,10), goes down and up between tips at y = 0 and notches at y = 5,
    // and closes along y = 10. Twenty tips with two edges each make the forty edges that begin at
    // one height.
    Ring saw{{0, 10}};
    for (int k = 0; k < 20; ++k) {
        saw.push_back({2.0 * k + 1, 0});
        saw.push_back({2.0 * k + 2, 5});
    }
    saw.push_back({40, 10});
    Ring comb = saw;
    // Mirroring puts the tips at y = 10. It also reverses the direction of the ring, which is why
    // the expected area is taken as an absolute value.
    for (tagXPOINT_DBL& v : comb)
        v.y = 10 - v.y;
    for (const Ring& ring : {saw, comb}) {
        CGeoStrip strips;
        PolygonOf({ring}).PolygonToTristrip(&strips);
        for (const CGeoContour& strip : strips.Strips)
            EXPECT_GE(strip.VertexCount(), 3);
        CGeoPolygon triangles;
        triangles.TristripToTriangle(&strips);
        EXPECT_NEAR(TriangleArea(triangles), std::fabs(SignedArea(ring)), 1e-9);
    }
}

TEST(TriangleStrips, NoStripsAndShortStrips)
{
    const CGeoPolygon none;
    CGeoStrip strips;
    strips.Strips.push_back(CGeoContour{{{0, 0}, {1, 0}, {0, 1}}});  // released first
    none.PolygonToTristrip(&strips);
    EXPECT_EQ(strips.StripCount(), 0);
    // A null polygon is accepted and read as one without contours.
    strips.PolygonToTristrip(nullptr);
    EXPECT_EQ(strips.StripCount(), 0);

    // Earlier strips of the result are released before it is filled.
    const CGeoPolygon triangle = PolygonOf({{{0, 0}, {1, 0}, {0, 1}}});
    strips.Strips.push_back(CGeoContour{{{5, 5}, {6, 5}, {5, 6}}});
    triangle.PolygonToTristrip(&strips);
    ASSERT_EQ(strips.StripCount(), 1);
    EXPECT_EQ(strips.Strips[0].Vertices, (Ring{{0, 0}, {1, 0}, {0, 1}}));

    // A strip of 2 vertices gives no triangle; the polygon's earlier contours are released.
    CGeoStrip given;
    given.Strips.push_back(CGeoContour{{{0, 0}, {1, 0}}});
    // Five vertices give three triangles, while the strip of two before it gives none and must not
    // disturb those that follow.
    given.Strips.push_back(CGeoContour{{{0, 0}, {1, 0}, {0, 1}, {1, 1}, {0, 2}}});
    CGeoPolygon triangles = PolygonOf({Rect(5, 5, 6, 6)});
    triangles.TristripToTriangle(&given);
    EXPECT_EQ(RingsOf(triangles),
              (std::vector<Ring>{{{0, 0}, {1, 0}, {0, 1}}, {{1, 0}, {0, 1}, {1, 1}}, {{0, 1}, {1, 1}, {0, 2}}}));
    // Null strips count as no strips, yet the three triangles from the call before are still
    // released.
    triangles.TristripToTriangle(nullptr);
    EXPECT_EQ(triangles.ContourCount(), 0);
}

// ---- against GEOS

struct Reference {
    std::string name;
    // Used only for the trace text; every fixture is held to the same tolerances.
    bool general = false;
    std::vector<Ring> subject;
    std::vector<Ring> clip;
    double area[4] = {0, 0, 0, 0};  // by OpType
    std::vector<Ring> result[4];
};

// The innermost parenthesised coordinate lists of a WKT text, each a ring without its closing vertex.
std::vector<Ring> RingsOfWkt(const std::string& wkt)
{
    std::vector<Ring> rings;
    std::size_t at = 0;
    // Goes from one opening parenthesis to the next. If another opens before the first closes, the
    // text between is only nesting and the search moves inward, so POLYGON and MULTIPOLYGON need
    // no separate handling. Text without parentheses gives no rings.
    while ((at = wkt.find('(', at)) != std::string::npos) {
        const std::size_t end = wkt.find(')', at);
        const std::size_t inner = wkt.find('(', at + 1);
        if (end == std::string::npos)
            break;
        if (inner != std::string::npos && inner < end) {
            at = inner;
            continue;
        }
        std::istringstream text(wkt.substr(at + 1, end - at - 1));
        // The classic locale keeps the point as the decimal sign whatever global locale the test
        // process has set.
        text.imbue(std::locale::classic());
        Ring ring;
        std::string pair;
        while (std::getline(text, pair, ',')) {
            std::istringstream coordinates(pair);
            coordinates.imbue(std::locale::classic());
            tagXPOINT_DBL v;
            coordinates >> v.x >> v.y;
            ring.push_back(v);
        }
        // WKT repeats the first vertex at the end, while the contours here close by themselves.
        // Exact comparison is enough when both vertices are written alike, and the size check
        // keeps a ring of one vertex from becoming empty.
        if (ring.size() > 1 && ring.front() == ring.back())
            ring.pop_back();
        rings.push_back(ring);
        at = end + 1;
    }
    return rings;
}

// A data file that cannot be opened gives an empty list, which the fixture count in the test then
// reports. A line belongs to the last fixture line before it, and lines ahead of the first fixture
// are passed over.
std::vector<Reference> LoadReferences()
{
    std::ifstream file(POLYGON_CLIP_DATA_DIR "/polygon-clip-reference.txt");
    std::vector<Reference> references;
    std::string line;
    // The position of a name is the index into area and result, and the test casts the same index
    // to OpType, so this order has to follow the values of the enum.
    const std::string ops[] = {"difference", "intersection", "xor", "union"};
    while (std::getline(file, line)) {
        std::istringstream words(line);
        words.imbue(std::locale::classic());
        std::string key;
        words >> key;
        if (key == "fixture") {
            references.emplace_back();
            int general = 0;
            words >> references.back().name >> general;
            references.back().general = general != 0;
            continue;
        }
        if (references.empty())
            continue;
        // Taken anew for each line, because emplace_back may move the elements and leave an older
        // reference dangling.
        Reference& r = references.back();
        if (key == "subject")
            r.subject = RingsOfWkt(line);
        else if (key == "clip")
            r.clip = RingsOfWkt(line);
        for (int op = 0; op < 4; ++op)
            if (key == ops[op]) {
                // The area is the word after the key. The whole line can still go to RingsOfWkt,
                // which starts at the first parenthesis and so passes over both.
                words >> r.area[op];
                r.result[op] = RingsOfWkt(line);
            }
    }
    return references;
}

TEST(PolygonClipReference, AreasAndInsideAgreeWithGeos)
{
    const std::vector<Reference> references = LoadReferences();
    ASSERT_EQ(references.size(), 9u);
    // The fixture of shared edges is not in general position; it agrees all the same.
    for (const Reference& r : references) {
        SCOPED_TRACE(r.name + (r.general ? "" : " (not in general position)"));
        const CGeoPolygon subject = PolygonOf(r.subject);
        const CGeoPolygon clip = PolygonOf(r.clip);
        CGeoBound box;
        box.Init();
        for (const auto* rings : {&r.subject, &r.clip})
            for (const Ring& ring : *rings)
                for (const tagXPOINT_DBL& v : ring)
                    box.ExtendBound(v.x, v.y);
        // The longer side of the box around both inputs, so that the margin below grows with the
        // size of the coordinates.
        const double scale = std::max(box.Width(), box.Height());
        for (int op = 0; op < 4; ++op) {
            SCOPED_TRACE(testing::Message() << "op " << op);
            CGeoPolygon result;
            result.PolygonClip(static_cast<OpType>(op), &subject, &clip);
            ExpectEveryContourHasThreeVertices(result);
            const double area = AreaByFlags(result);
            // Relative for areas above 1 and absolute below: an area of 20000 may be off by 2e-5,
            // and an expected area of 0 still leaves room for 1e-9.
            EXPECT_NEAR(area, r.area[op], 1e-9 * std::max(1.0, r.area[op])) << "area " << area;

            // The triangles of the strips cover the same area.
            CGeoStrip strips;
            subject.TristripClip(static_cast<OpType>(op), &clip, &strips);
            CGeoPolygon triangles;
            triangles.TristripToTriangle(&strips);
            EXPECT_NEAR(TriangleArea(triangles), r.area[op], 1e-9 * std::max(1.0, r.area[op]));

            // Inside and outside at a grid of points away from both results' boundaries.
            const std::vector<Ring> ours = RingsOf(result);
            // Both loops include the end value, which gives 38 × 38 = 1444 points.
            constexpr int Steps = 37;
            int compared = 0;
            for (int i = 0; i <= Steps; ++i)
                for (int j = 0; j <= Steps; ++j) {
                    // The odd fractions keep the points off round coordinates, where vertices and
                    // edges are likely to lie. At i = 37 the point is a little beyond the right
                    // side of the box, so some samples are certain to be outside.
                    const double x = box.minx + (i + 0.3183) * box.Width() / Steps;
                    const double y = box.miny + (j + 0.2718) * box.Height() / Steps;
                    const double margin = 1e-7 * scale;
                    // This close to an outline, rounding alone may put a point on different sides
                    // in the two results, so it is left out.
                    if (DistanceToRings(x, y, ours) < margin || DistanceToRings(x, y, r.result[op]) < margin)
                        continue;
                    ++compared;
                    // Even-odd counting looks at neither flags nor direction, so the two results
                    // may order, start and turn their rings differently and still agree.
                    EXPECT_EQ(EvenOddInside(x, y, ours), EvenOddInside(x, y, r.result[op])) << x << " " << y;
                }
            // Requires more than 684 of the 1444 points to have been compared, so the test cannot
            // pass because the margin left out nearly all of them.
            EXPECT_GT(compared, Steps * Steps / 2);
        }

        // The strips of each input alone cover its area (intersection and difference of GEOS add up to it).
        CGeoStrip strips;
        subject.PolygonToTristrip(&strips);
        CGeoPolygon triangles;
        triangles.TristripToTriangle(&strips);
        // The fixtures give no area for the subject alone, so it is put together from the part
        // inside the clip and the part outside, as 92 + 8 = 100 for the square and diamond above.
        const double subjectArea = r.area[OP_INTERSECTION] + r.area[OP_DIFFERENCE];
        EXPECT_NEAR(TriangleArea(triangles), subjectArea, 1e-9 * std::max(1.0, subjectArea));
    }
}

}  // namespace
