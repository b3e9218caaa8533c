// Polygon booleans on small integer grids, where edges touch, cross at shared vertices and overlap
// along collinear runs: areas against GEOS's C API (an independent reference, linked by the tests
// only). A self-intersecting ring is read even-odd, so GEOS gets the even-odd faces of the rings:
// their lines noded and polygonized, each face kept when a point inside it is inside an odd number
// of times. Every result contour has three vertices or more, and the triangles of the strips cover
// exactly the contour result's area.
#include "maplib/core/CGeoObject.h"
#include "tests/maplib/core/PolygonRings.h"

#include <gtest/gtest.h>

#if BORVANE_TEST_GEOS
#include <geos_c.h>

#include <cmath>
#include <memory>
#include <random>
#include <string>
#include <tuple>
#include <vector>

namespace {

using namespace polygontest;

double StripArea(const CGeoStrip& strips)
{
    CGeoPolygon triangles;
    triangles.TristripToTriangle(&strips);
    double area = 0;
    for (const CGeoContour& contour : triangles.Contours)
        area += std::fabs(SignedArea(contour.Vertices));
    return area;
}

class Geos {
public:
    Geos()
    {
        GEOSContext_setNoticeMessageHandler_r(handle_, Quiet, nullptr);
        GEOSContext_setErrorMessageHandler_r(handle_, Quiet, nullptr);
    }
    ~Geos() { GEOS_finish_r(handle_); }
    Geos(const Geos&) = delete;
    Geos& operator=(const Geos&) = delete;

    struct Free {
        GEOSContextHandle_t handle;
        void operator()(GEOSGeometry* g) const { GEOSGeom_destroy_r(handle, g); }
    };
    using Geometry = std::unique_ptr<GEOSGeometry, Free>;

    Geometry Own(GEOSGeometry* g) const { return Geometry(g, Free{handle_}); }

    // Whether each ring is simple: no edge touches another but its neighbours at their shared vertex.
    bool Simple(const std::vector<Ring>& rings) const
    {
        for (const Ring& ring : rings) {
            GEOSCoordSequence* sequence = GEOSCoordSeq_create_r(handle_, static_cast<unsigned>(ring.size() + 1), 2);
            for (std::size_t k = 0; k <= ring.size(); ++k)
                GEOSCoordSeq_setXY_r(handle_, sequence, static_cast<unsigned>(k), ring[k % ring.size()].x,
                                     ring[k % ring.size()].y);
            Geometry line = Own(GEOSGeom_createLineString_r(handle_, sequence));
            if (GEOSisSimple_r(handle_, line.get()) != 1)
                return false;
        }
        return true;
    }

    // The even-odd region of the rings as a valid (multi)polygon.
    Geometry EvenOddRegion(const std::vector<Ring>& rings) const
    {
        std::vector<GEOSGeometry*> lines;
        for (const Ring& ring : rings) {
            if (ring.size() < 3)
                continue;
            GEOSCoordSequence* sequence = GEOSCoordSeq_create_r(handle_, static_cast<unsigned>(ring.size() + 1), 2);
            for (std::size_t k = 0; k <= ring.size(); ++k) {
                const tagXPOINT_DBL& v = ring[k % ring.size()];
                GEOSCoordSeq_setXY_r(handle_, sequence, static_cast<unsigned>(k), v.x, v.y);
            }
            lines.push_back(GEOSGeom_createLineString_r(handle_, sequence));
        }
        if (lines.empty())
            return Own(GEOSGeom_createEmptyPolygon_r(handle_));
        Geometry all = Own(GEOSGeom_createCollection_r(handle_, GEOS_MULTILINESTRING, lines.data(),
                                                       static_cast<unsigned>(lines.size())));
        Geometry noded = Own(GEOSNode_r(handle_, all.get()));
        const GEOSGeometry* input = noded.get();
        Geometry faces = Own(GEOSPolygonize_r(handle_, &input, 1));
        std::vector<GEOSGeometry*> kept;
        const int count = GEOSGetNumGeometries_r(handle_, faces.get());
        for (int i = 0; i < count; ++i) {
            const GEOSGeometry* face = GEOSGetGeometryN_r(handle_, faces.get(), i);
            Geometry point = Own(GEOSPointOnSurface_r(handle_, face));
            double x = 0, y = 0;
            GEOSGeomGetX_r(handle_, point.get(), &x);
            GEOSGeomGetY_r(handle_, point.get(), &y);
            if (EvenOddInside(x, y, rings))
                kept.push_back(GEOSGeom_clone_r(handle_, face));
        }
        Geometry collection = Own(GEOSGeom_createCollection_r(handle_, GEOS_MULTIPOLYGON, kept.data(),
                                                              static_cast<unsigned>(kept.size())));
        return Own(GEOSUnaryUnion_r(handle_, collection.get()));
    }

    double Area(OpType op, const GEOSGeometry* a, const GEOSGeometry* b) const
    {
        Geometry result;
        switch (op) {
        case OP_DIFFERENCE: result = Own(GEOSDifference_r(handle_, a, b)); break;
        case OP_INTERSECTION: result = Own(GEOSIntersection_r(handle_, a, b)); break;
        case OP_XOR: result = Own(GEOSSymDifference_r(handle_, a, b)); break;
        case OP_UNION: result = Own(GEOSUnion_r(handle_, a, b)); break;
        }
        double area = 0;
        GEOSArea_r(handle_, result.get(), &area);
        return area;
    }

    void AreaOf(const GEOSGeometry* g, double& area) const { GEOSArea_r(handle_, g, &area); }

private:
    static void Quiet(const char*, void*) {}
    GEOSContextHandle_t handle_ = GEOS_init_r();
};

CGeoPolygon PolygonOf(const std::vector<Ring>& rings)
{
    CGeoPolygon polygon;
    for (const Ring& ring : rings)
        polygon.AddContour(CGeoContour{ring}, 0);
    return polygon;
}

std::string Describe(const std::vector<Ring>& rings)
{
    std::string text;
    for (const Ring& ring : rings) {
        text += "[";
        for (const tagXPOINT_DBL& v : ring)
            text += "(" + std::to_string(static_cast<int>(v.x)) + "," + std::to_string(static_cast<int>(v.y)) + ")";
        text += "]";
    }
    return text;
}

const char* const OpNames[] = {"difference", "intersection", "xor", "union"};

// One pair, every operation: the contour result's area, its contours, and the strips' area.
void ExpectAgreement(const Geos& geos, const std::vector<Ring>& a, const std::vector<Ring>& b, int& wrong,
                     bool withStrips = true)
{
    const auto ga = geos.EvenOddRegion(a);
    const auto gb = geos.EvenOddRegion(b);
    const CGeoPolygon pa = PolygonOf(a);
    const CGeoPolygon pb = PolygonOf(b);
    // Each alone: its union with nothing is its even-odd region.
    for (const auto& [rings, polygon, region] : {std::tuple{&a, &pa, ga.get()}, std::tuple{&b, &pb, gb.get()}}) {
        const CGeoPolygon none;
        CGeoPolygon alone;
        alone.PolygonClip(OP_UNION, polygon, &none);
        double expected = 0;
        geos.AreaOf(region, expected);
        if (std::fabs(AreaByFlags(alone) - expected) > 1e-9 && ++wrong <= 20)
            ADD_FAILURE() << "even-odd region of " << Describe(*rings) << ": area " << AreaByFlags(alone) << ", GEOS " << expected;
    }
    for (OpType op : {OP_DIFFERENCE, OP_INTERSECTION, OP_XOR, OP_UNION}) {
        const double expected = geos.Area(op, ga.get(), gb.get());
        CGeoPolygon result;
        result.PolygonClip(op, &pa, &pb);
        CGeoStrip strips;
        pa.TristripClip(op, &pb, &strips);
        const double area = AreaByFlags(result);
        const double stripArea = StripArea(strips);
        bool shortContour = false;
        for (const CGeoContour& contour : result.Contours)
            shortContour = shortContour || contour.VertexCount() < 3;
        const bool contourOk = std::fabs(area - expected) <= 1e-9 && !shortContour;
        const bool stripOk = std::fabs(stripArea - expected) <= 1e-9;
        const bool ok = contourOk && (stripOk || !withStrips);
        if (!ok && ++wrong <= 20)
            ADD_FAILURE() << OpNames[op] << " of " << Describe(a) << " and " << Describe(b) << ": area " << area
                          << ", strips " << stripArea << ", GEOS " << expected << (shortContour ? ", a short contour" : "");
    }
}

// A table of pairs, each taken both ways round: how many operations disagree.
struct Pair {
    std::vector<Ring> a, b;
};

int DisagreementsBothWays(const std::vector<Pair>& pairs)
{
    Geos geos;
    int wrong = 0;
    for (const Pair& pair : pairs) {
        ExpectAgreement(geos, pair.a, pair.b, wrong);
        ExpectAgreement(geos, pair.b, pair.a, wrong);
    }
    return wrong;
}

TEST(PolygonClipGrid, TheIssuesCasesAgreeWithGeos)
{
    const std::vector<Pair> pairs = {
        // Self-intersecting rings sharing the vertex (2, 3).
        {{{{0, 2}, {3, 0}, {2, 3}, {2, 1}}}, {{{1, 0}, {0, 0}, {2, 3}, {1, 2}}}},
        // Self-intersecting rings, a vertex of one on an edge of the other.
        {{{{1, 3}, {3, 2}, {2, 4}, {4, 3}, {1, 0}}}, {{{3, 0}, {1, 2}, {4, 0}, {0, 2}, {1, 3}}}},
        // Two triangles touching at (4, 2): the maximum of one, the minimum of the other.
        {{{{3, 0}, {2, 2}, {4, 2}}}, {{{4, 4}, {1, 4}, {4, 2}}}},
    };
    EXPECT_EQ(DisagreementsBothWays(pairs), 0);
}

TEST(PolygonClipGrid, PointsWhereSeveralEdgesMeetAgreeWithGeos)
{
    const std::vector<Pair> pairs = {
        // Three edges of one polygon crossing at (16/7, 12/7), inside a scanbeam.
        {{{{4, 4}, {1, 2}, {1, 0}}, {{4, 3}, {0, 0}, {4, 0}, {0, 4}}},
         {{{2, 0}, {0, 3}, {3, 3}, {1, 3}, {0, 1}, {3, 1}}, {{0, 2}, {4, 3}, {2, 3}, {0, 0}, {0, 3}, {0, 1}}}},
        // Rings of both polygons meeting at (1, 0) and (4, 1), one ring touching itself: the strips.
        {{{{1, 0}, {1, 0}, {3, 3}, {4, 1}, {2, 3}}, {{1, 0}, {2, 1}, {4, 1}}}, {{{1, 0}, {2, 3}, {3, 4}, {4, 1}}}},
        // A triangle against two self-touching rings through its corner (2, 1).
        {{{{4, 3}, {2, 3}, {2, 1}}},
         {{{0, 3}, {3, 2}, {2, 1}, {3, 0}, {2, 2}, {4, 2}}, {{3, 4}, {2, 1}, {2, 4}, {2, 2}, {4, 0}, {2, 1}}}},
    };
    EXPECT_EQ(DisagreementsBothWays(pairs), 0);
}

// Rings that reach past the other polygon's box: what lies outside it is projected onto it before
// the sweep for a difference (the clip onto the subject's box) and an intersection (both onto the
// common box).
TEST(PolygonClipGrid, RingsReachingPastTheOtherBoxAgreeWithGeos)
{
    const std::vector<Pair> pairs = {
        // A frame around a square in its hole, and around a square across its inner edge.
        {{{{0, 0}, {10, 0}, {10, 10}, {0, 10}}, {{3, 3}, {7, 3}, {7, 7}, {3, 7}}}, {{{4, 4}, {6, 4}, {6, 6}, {4, 6}}}},
        {{{{0, 0}, {10, 0}, {10, 10}, {0, 10}}, {{3, 3}, {7, 3}, {7, 7}, {3, 7}}}, {{{2, 4}, {5, 4}, {5, 6}, {2, 6}}}},
        // A C shape wrapped around a square that reaches into its mouth.
        {{{{0, 0}, {9, 0}, {9, 2}, {2, 2}, {2, 7}, {9, 7}, {9, 9}, {0, 9}}}, {{{1, 3}, {6, 3}, {6, 6}, {1, 6}}}},
        // A self-intersecting ring far past a small square on both sides, and crossing it.
        {{{{-6, 0}, {8, 5}, {-3, 9}, {12, -2}, {4, 12}}}, {{{2, 2}, {6, 2}, {6, 6}, {2, 6}}}},
        // Edges of one along the other's box sides.
        {{{{0, 0}, {4, 0}, {4, 4}, {0, 4}}}, {{{0, 1}, {6, 1}, {6, 3}, {0, 3}}, {{4, -2}, {5, -2}, {5, 6}, {4, 6}}}},
    };
    EXPECT_EQ(DisagreementsBothWays(pairs), 0);
}

// Random rings of 3 to 6 vertices on a 5 × 5 grid: shared vertices, vertices on edges and collinear
// overlaps are the rule; rings are simple or cross themselves.
std::vector<Ring> RandomRings(std::mt19937& random, int rings)
{
    std::vector<Ring> side;
    for (int r = 0; r < rings; ++r) {
        Ring ring;
        const int vertices = 3 + static_cast<int>(random() % 4);
        for (int k = 0; k < vertices; ++k)
            ring.push_back({static_cast<double>(random() % 5), static_cast<double>(random() % 5)});
        side.push_back(ring);
    }
    return side;
}

// The contours of every pair agree; the strips where both rings are simple.
TEST(PolygonClipGrid, RandomRingsOnASmallGridAgreeWithGeos)
{
    Geos geos;
    std::mt19937 random(65);
    int wrong = 0;
    int simplePairs = 0;
    for (int round = 0; round < 4000; ++round) {
        const std::vector<Ring> a = RandomRings(random, 1);
        const std::vector<Ring> b = RandomRings(random, 1);
        const bool simple = geos.Simple(a) && geos.Simple(b);
        simplePairs += simple;
        ExpectAgreement(geos, a, b, wrong, simple);
    }
    EXPECT_EQ(wrong, 0);
    EXPECT_GT(simplePairs, 400);
}

// Polygons of one or two rings: rings of one polygon cross each other at points where rings of the
// other polygon meet too, and self-intersecting or self-touching rings make strips around vertices
// where many edges meet. The contours and the strips of every pair agree.
TEST(PolygonClipGrid, TwoRingPolygonsAndSelfTouchingStripsAgreeWithGeos)
{
    Geos geos;
    int wrong = 0;
    std::mt19937 random(66);
    for (int round = 0; round < 2000; ++round) {
        const std::vector<Ring> a = RandomRings(random, 1 + static_cast<int>(random() % 2));
        const std::vector<Ring> b = RandomRings(random, 1 + static_cast<int>(random() % 2));
        ExpectAgreement(geos, a, b, wrong);
    }
    EXPECT_EQ(wrong, 0);
}

}  // namespace
#endif
