// Polygon booleans on two star-shaped 100,000-vertex polygons (a circle with radius noise and a copy
// shifted by about half its size, so that half of each overlaps the other): Cartavel's sweep beside
// GEOS's C API on the same inputs, and the triangle strips of one of them. Each result of ours is held
// against GEOS's, part by part (CompareParts).
#include "maplib/core/CGeoObject.h"

#include <benchmark/benchmark.h>
#include <geos_c.h>

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr int kVertices = 100000;

std::vector<tagXPOINT_DBL> NoisyCircle(double cx, double cy, double radius, unsigned seed)
{
    std::mt19937_64 random(seed);
    std::uniform_real_distribution<double> noise(-0.0005, 0.0005);
    std::vector<tagXPOINT_DBL> ring;
    ring.reserve(kVertices);
    for (int k = 0; k < kVertices; ++k) {
        const double angle = 2 * M_PI * k / kVertices;
        const double r = radius * (1 + noise(random));
        ring.push_back({cx + r * std::cos(angle), cy + r * std::sin(angle)});
    }
    return ring;
}

struct Inputs {
    std::vector<tagXPOINT_DBL> subject = NoisyCircle(0, 0, 1000, 1);
    std::vector<tagXPOINT_DBL> clip = NoisyCircle(800, 150, 1000, 2);
};

const Inputs& TheInputs()
{
    static const Inputs inputs;
    return inputs;
}

CGeoPolygon PolygonOf(const std::vector<tagXPOINT_DBL>& ring)
{
    CGeoPolygon polygon;
    polygon.AddContour(CGeoContour{ring}, 0);
    return polygon;
}

const char* const OperationNames[] = {"difference", "intersection", "exclusive-or", "union"};

// A ring of a result: its vertices (without a closing repeat of the first) and whether it is a hole.
struct Ring {
    std::vector<tagXPOINT_DBL> vertices;
    bool hole = false;
};

// What a part of a result comes to: the rings that touch one another (share a vertex), counted from 1
// in their result's order; their area (outer rings add, holes take away), the middle of that area and
// the number of their distinct vertices. A part is what both sides give alike: where two pieces of
// the result touch at a point, one side may give one ring passing the point twice, or an outer ring
// with a hole touching it, and the other two rings meeting there.
struct Part {
    std::vector<std::size_t> rings;
    bool hole = false;  // of a part of one ring
    double area = 0;
    double cx = 0, cy = 0;
    std::size_t vertices = 0;
};

std::vector<Part> PartsOf(const std::vector<Ring>& rings)
{
    // Rings that share a vertex join one part (a union-find over the rings).
    std::vector<std::size_t> joined(rings.size());
    for (std::size_t r = 0; r < rings.size(); ++r)
        joined[r] = r;
    const auto root = [&joined](std::size_t r) {
        while (joined[r] != r)
            r = joined[r] = joined[joined[r]];
        return r;
    };
    std::map<std::pair<double, double>, std::size_t> firstRing;
    for (std::size_t r = 0; r < rings.size(); ++r)
        for (const tagXPOINT_DBL& v : rings[r].vertices) {
            const auto [found, added] = firstRing.emplace(std::make_pair(v.x, v.y), r);
            if (!added)
                joined[root(r)] = root(found->second);
        }
    std::map<std::size_t, Part> parts;  // by the root of their rings
    std::map<std::size_t, double> sx, sy;
    for (std::size_t r = 0; r < rings.size(); ++r) {
        const std::vector<tagXPOINT_DBL>& ring = rings[r].vertices;
        Part& part = parts[root(r)];
        part.rings.push_back(r + 1);
        part.hole = rings[r].hole;
        // The area and its moments taken about the first vertex, so that the sums keep their digits.
        double twice = 0, mx = 0, my = 0;
        for (std::size_t k = 0; k < ring.size(); ++k) {
            const double ax = ring[k].x - ring[0].x, ay = ring[k].y - ring[0].y;
            const double bx = ring[(k + 1) % ring.size()].x - ring[0].x, by = ring[(k + 1) % ring.size()].y - ring[0].y;
            const double cross = ax * by - bx * ay;
            twice += cross;
            mx += (ax + bx) * cross;
            my += (ay + by) * cross;
        }
        const double area = (rings[r].hole ? -1 : 1) * std::fabs(twice / 2);
        part.area += area;
        if (twice != 0) {
            sx[root(r)] += area * (ring[0].x + mx / (3 * twice));
            sy[root(r)] += area * (ring[0].y + my / (3 * twice));
        }
    }
    for (const auto& [point, r] : firstRing)
        ++parts[root(r)].vertices;
    std::vector<Part> out;
    for (auto& [r, part] : parts) {
        part.cx = part.area != 0 ? sx[r] / part.area : 0;
        part.cy = part.area != 0 ? sy[r] / part.area : 0;
        out.push_back(std::move(part));
    }
    return out;
}

std::vector<Ring> RingsOf(const CGeoPolygon& polygon)
{
    std::vector<Ring> rings;
    for (int c = 0; c < polygon.ContourCount(); ++c)
        rings.push_back({polygon.Contours[c].Vertices, polygon.HoleFlags[c] != 0});
    return rings;
}

std::vector<Ring> GeosRings(int op);

std::string Figure(double value)
{
    char text[40];
    std::snprintf(text, sizeof text, "%.17g", value);
    return text;
}

std::string Describe(const Part& part)
{
    std::string rings;
    for (std::size_t r : part.rings)
        rings += (rings.empty() ? "" : ", ") + std::to_string(r);
    return (part.rings.size() == 1 ? std::string("ring ") + rings + (part.hole ? ", a hole" : ", an outer ring")
                                   : "rings " + rings + ", touching") +
           ", of area " + Figure(part.area) + " about (" + Figure(part.cx) + ", " + Figure(part.cy) + "), " +
           std::to_string(part.vertices) + " vertices";
}

// Holds the parts of our result against GEOS's, one by one: each of ours is paired with the GEOS part
// whose middle is nearest, and the two must hold as many distinct vertices, the same area and the same
// middle (to 1e-12 of the result's size, the area to 1e-12 of its square: the two sweeps compute the
// points where edges cross each in its own way, and their figures part in the last few bits). An empty string when they hold; else what differs: our rings (counted from 1 in our
// result) and their figures beside GEOS's.
std::string CompareParts(const std::vector<Part>& ours, const std::vector<Part>& theirs)
{
    double size = 0;
    for (const Part& part : theirs)
        size = std::max(size, std::sqrt(std::fabs(part.area)));
    const double areaTolerance = 1e-12 * size * size;
    const double placeTolerance = 1e-12 * size;
    std::string out;
    if (ours.size() != theirs.size())
        out = std::to_string(ours.size()) + " parts against GEOS's " + std::to_string(theirs.size()) + "; ";
    std::vector<bool> paired(theirs.size(), false);
    for (const Part& a : ours) {
        std::size_t nearest = theirs.size();
        double distance = 0;
        for (std::size_t t = 0; t < theirs.size(); ++t) {
            const double d = std::hypot(theirs[t].cx - a.cx, theirs[t].cy - a.cy);
            if (!paired[t] && (nearest == theirs.size() || d < distance)) {
                nearest = t;
                distance = d;
            }
        }
        if (nearest == theirs.size())
            return out + Describe(a) + ": GEOS has no part left beside it";
        paired[nearest] = true;
        const Part& b = theirs[nearest];
        std::string differs;
        if (a.vertices != b.vertices)
            differs += "; " + std::to_string(a.vertices) + " vertices against GEOS's " + std::to_string(b.vertices);
        if (!(std::fabs(a.area - b.area) <= areaTolerance))
            differs += "; area " + Figure(a.area) + " against GEOS's " + Figure(b.area);
        if (!(distance <= placeTolerance))
            differs += "; middle (" + Figure(a.cx) + ", " + Figure(a.cy) + ") against GEOS's (" + Figure(b.cx) + ", " +
                       Figure(b.cy) + ")";
        if (!differs.empty())
            return out + Describe(a) + ": " + differs.substr(2);
    }
    for (std::size_t t = 0; t < theirs.size(); ++t)
        if (!paired[t])
            return out + "GEOS's " + Describe(theirs[t]) + ": none of ours beside it";
    return out.empty() ? out : out.substr(0, out.size() - 2);
}

void PolygonClipOurs(benchmark::State& state)
{
    const OpType op = static_cast<OpType>(state.range(0));
    const CGeoPolygon subject = PolygonOf(TheInputs().subject);
    const CGeoPolygon clip = PolygonOf(TheInputs().clip);
    std::size_t vertices = 0;
    CGeoPolygon result;
    for (auto _ : state) {
        result.PolygonClip(op, &subject, &clip);
        vertices = 0;
        for (const CGeoContour& contour : result.Contours)
            vertices += contour.Vertices.size();
        benchmark::DoNotOptimize(vertices);
    }
    // The result checked outside the timing, part by part against GEOS's.
    const std::vector<Part> parts = PartsOf(RingsOf(result));
    const std::string differs =
        vertices == 0 ? std::string("the result is empty") : CompareParts(parts, PartsOf(GeosRings(op)));
    if (!differs.empty()) {
        static std::string message;
        message = std::string(OperationNames[op]) + " differs from GEOS: " + differs;
        state.SkipWithError(message.c_str());
    }
    double area = 0;
    for (const Part& part : parts)
        area += part.area;
    state.counters["result_vertices"] = static_cast<double>(vertices);
    state.counters["area"] = area;
}

void Quiet(const char*, void*) {}

struct GeosContext {
    GEOSContextHandle_t handle = GEOS_init_r();
    GeosContext()
    {
        GEOSContext_setNoticeMessageHandler_r(handle, Quiet, nullptr);
        GEOSContext_setErrorMessageHandler_r(handle, Quiet, nullptr);
    }
    ~GeosContext() { GEOS_finish_r(handle); }
};

GEOSGeometry* GeosPolygon(GEOSContextHandle_t h, const std::vector<tagXPOINT_DBL>& ring)
{
    GEOSCoordSequence* sequence = GEOSCoordSeq_create_r(h, static_cast<unsigned>(ring.size() + 1), 2);
    for (unsigned k = 0; k <= ring.size(); ++k) {
        const tagXPOINT_DBL& v = ring[k % ring.size()];
        GEOSCoordSeq_setXY_r(h, sequence, k, v.x, v.y);
    }
    return GEOSGeom_createPolygon_r(h, GEOSGeom_createLinearRing_r(h, sequence), nullptr, 0);
}

void PolygonClipGeos(benchmark::State& state)
{
    const int op = static_cast<int>(state.range(0));
    GeosContext context;
    GEOSContextHandle_t h = context.handle;
    GEOSGeometry* subject = GeosPolygon(h, TheInputs().subject);
    GEOSGeometry* clip = GeosPolygon(h, TheInputs().clip);
    int points = 0;
    for (auto _ : state) {
        GEOSGeometry* result = nullptr;
        switch (op) {
        case OP_DIFFERENCE:
            result = GEOSDifference_r(h, subject, clip);
            break;
        case OP_INTERSECTION:
            result = GEOSIntersection_r(h, subject, clip);
            break;
        case OP_XOR:
            result = GEOSSymDifference_r(h, subject, clip);
            break;
        default:
            result = GEOSUnion_r(h, subject, clip);
            break;
        }
        if (!result) {
            state.SkipWithError("GEOS failed");
            break;
        }
        points = GEOSGetNumCoordinates_r(h, result);
        benchmark::DoNotOptimize(points);
        GEOSGeom_destroy_r(h, result);
        if (points == 0) {
            state.SkipWithError("GEOS gave an empty result");
            break;
        }
    }
    state.counters["result_vertices"] = points;
    GEOSGeom_destroy_r(h, subject);
    GEOSGeom_destroy_r(h, clip);
}

// A GEOS ring as the check takes it.
Ring GeosRing(GEOSContextHandle_t h, const GEOSGeometry* ring, bool hole)
{
    const GEOSCoordSequence* sequence = GEOSGeom_getCoordSeq_r(h, ring);
    unsigned size = 0;
    GEOSCoordSeq_getSize_r(h, sequence, &size);
    Ring out;
    out.hole = hole;
    for (unsigned k = 0; k + 1 < size; ++k) {  // the last repeats the first
        tagXPOINT_DBL p{};
        GEOSCoordSeq_getXY_r(h, sequence, k, &p.x, &p.y);
        out.vertices.push_back(p);
    }
    return out;
}

// The rings of GEOS's result of the operation: each polygon's shell, then its holes.
std::vector<Ring> GeosRings(int op)
{
    GeosContext context;
    GEOSContextHandle_t h = context.handle;
    GEOSGeometry* subject = GeosPolygon(h, TheInputs().subject);
    GEOSGeometry* clip = GeosPolygon(h, TheInputs().clip);
    GEOSGeometry* result = op == OP_DIFFERENCE     ? GEOSDifference_r(h, subject, clip)
                           : op == OP_INTERSECTION ? GEOSIntersection_r(h, subject, clip)
                           : op == OP_XOR          ? GEOSSymDifference_r(h, subject, clip)
                                                   : GEOSUnion_r(h, subject, clip);
    std::vector<Ring> rings;
    if (result)
        for (int p = 0; p < GEOSGetNumGeometries_r(h, result); ++p) {
            const GEOSGeometry* polygon = GEOSGetGeometryN_r(h, result, p);
            if (GEOSGeomTypeId_r(h, polygon) != GEOS_POLYGON || GEOSisEmpty_r(h, polygon))
                continue;
            rings.push_back(GeosRing(h, GEOSGetExteriorRing_r(h, polygon), false));
            for (int i = 0; i < GEOSGetNumInteriorRings_r(h, polygon); ++i)
                rings.push_back(GeosRing(h, GEOSGetInteriorRingN_r(h, polygon, i), true));
        }
    GEOSGeom_destroy_r(h, result);
    GEOSGeom_destroy_r(h, subject);
    GEOSGeom_destroy_r(h, clip);
    return rings;
}

void PolygonToTristripOurs(benchmark::State& state)
{
    const CGeoPolygon subject = PolygonOf(TheInputs().subject);
    CGeoStrip strips;
    for (auto _ : state) {
        subject.PolygonToTristrip(&strips);
        benchmark::DoNotOptimize(strips.Strips.data());
    }
    if (strips.Strips.empty())
        state.SkipWithError("no strips");
}

}  // namespace

// Argument: 0 difference, 1 intersection, 2 exclusive-or, 3 union.
// Medians of five runs side by side in one run of the program: each operation of ours right before
// the same one of GEOS, so that both meet much the same load of the machine.
#define SIDE_BY_SIDE(op)                                                                                        \
    BENCHMARK(PolygonClipOurs)->Arg(op)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true); \
    BENCHMARK(PolygonClipGeos)->Arg(op)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true)
SIDE_BY_SIDE(0);
SIDE_BY_SIDE(1);
SIDE_BY_SIDE(2);
SIDE_BY_SIDE(3);
BENCHMARK(PolygonToTristripOurs)->Unit(benchmark::kMillisecond);

