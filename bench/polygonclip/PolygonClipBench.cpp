// Polygon booleans on two star-shaped 100,000-vertex polygons (a circle with radius noise and a copy
// shifted by about half its size, so that half of each overlaps the other): Cartavel's sweep beside
// GEOS's C API on the same inputs, and the triangle strips of one of them.
#include "maplib/core/CGeoObject.h"

#include <benchmark/benchmark.h>
#include <geos_c.h>

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <memory>
#include <random>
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

// The area of a result: outer rings add, holes take away.
double AreaByFlags(const CGeoPolygon& polygon)
{
    double area = 0;
    for (int c = 0; c < polygon.ContourCount(); ++c) {
        const std::vector<tagXPOINT_DBL>& ring = polygon.Contours[c].Vertices;
        double twice = 0;
        for (std::size_t k = 0; k < ring.size(); ++k) {
            const tagXPOINT_DBL& a = ring[k];
            const tagXPOINT_DBL& b = ring[(k + 1) % ring.size()];
            twice += a.x * b.y - b.x * a.y;
        }
        area += (polygon.HoleFlags[c] ? -1 : 1) * std::fabs(twice / 2);
    }
    return area;
}

double GeosArea(int op);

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
    // The result checked outside the timing: its area is GEOS's.
    const double area = AreaByFlags(result);
    const double expected = GeosArea(op);
    if (vertices == 0 || !(std::fabs(area - expected) <= 1e-9 * expected))
        state.SkipWithError("the result's area is not GEOS's");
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

double GeosArea(int op)
{
    GeosContext context;
    GEOSContextHandle_t h = context.handle;
    GEOSGeometry* subject = GeosPolygon(h, TheInputs().subject);
    GEOSGeometry* clip = GeosPolygon(h, TheInputs().clip);
    GEOSGeometry* result = op == OP_DIFFERENCE     ? GEOSDifference_r(h, subject, clip)
                           : op == OP_INTERSECTION ? GEOSIntersection_r(h, subject, clip)
                           : op == OP_XOR          ? GEOSSymDifference_r(h, subject, clip)
                                                   : GEOSUnion_r(h, subject, clip);
    double area = -1;
    if (result)
        GEOSArea_r(h, result, &area);
    GEOSGeom_destroy_r(h, result);
    GEOSGeom_destroy_r(h, subject);
    GEOSGeom_destroy_r(h, clip);
    return area;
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

