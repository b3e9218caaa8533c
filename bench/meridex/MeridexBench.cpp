// A million points in one call: Meridex's chains beside the same conversion as one PROJ pipeline.
// After the timed rounds each Meridex chain's outputs are held against the pipeline's, point by
// point, to 1 mm (on the ground: 1e-8 degree for geodetic outputs).
#include "projection/CGeoProjection.h"

#include <benchmark/benchmark.h>
#include <proj.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

constexpr long kPoints = 1000000;

const char* const kBessel127 = "+proj=tmerc +ellps=bessel +lon_0=127 +lat_0=38 +x_0=200000 +y_0=500000";

// Bessel TM127 points spread over the peninsula: northing in x, easting in y.
struct LocalPoints {
    std::vector<double> north, east, h;
    LocalPoints() : north(kPoints), east(kPoints), h(kPoints)
    {
        for (long i = 0; i < kPoints; ++i) {
            north[i] = 300000.0 + (i % 1000) * 400.0;
            east[i] = 100000.0 + (i / 1000) * 200.0;
            h[i] = (i % 50) * 2.0;
        }
    }
};

const LocalPoints& Points()
{
    static const LocalPoints points;
    return points;
}

struct Work {
    std::vector<double> x, y, z, xo, yo, zo;
    Work() : x(kPoints), y(kPoints), z(kPoints), xo(kPoints), yo(kPoints), zo(kPoints) {}
};

// The chain uses its inputs as working storage, so each round starts from a fresh copy (the direct
// PROJ rounds copy the same amount).
void Refill(Work& w)
{
    const LocalPoints& p = Points();
    std::copy(p.north.begin(), p.north.end(), w.x.begin());
    std::copy(p.east.begin(), p.east.end(), w.y.begin());
    std::copy(p.h.begin(), p.h.end(), w.z.begin());
}

struct Pipeline {
    PJ_CONTEXT* ctx;
    PJ* pj;
    explicit Pipeline(const std::string& text) : ctx(proj_context_create())
    {
        proj_context_set_enable_network(ctx, 0);
        pj = proj_create(ctx, text.c_str());
    }
    ~Pipeline()
    {
        proj_destroy(pj);
        proj_context_destroy(ctx);
    }
};

const std::string kTmToTm = std::string("+proj=pipeline +step +inv ") + kBessel127 +
                           " +step +proj=cart +ellps=bessel"
                           " +step +proj=molobadekas +x=-145.907 +y=505.034 +z=685.756 +rx=-1.162 +ry=2.347 +rz=1.592"
                           " +s=6.342 +px=-3159521.31 +py=4068151.32 +pz=3748113.85 +convention=coordinate_frame"
                           " +step +inv +proj=cart +ellps=GRS80"
                           " +step +proj=tmerc +ellps=GRS80 +lon_0=127 +lat_0=38 +x_0=200000 +y_0=500000";
const std::string kLocalToGeodetic =
    std::string("+proj=pipeline +step +inv ") + kBessel127 + " +step +proj=unitconvert +xy_in=rad +xy_out=deg";

// PROJ's outputs of the pipeline for the points (easting in, and out, first), held against Meridex's
// (northing or latitude in north, easting or longitude in east): the largest difference is a counter,
// and one beyond the tolerance fails the run.
void CheckAgainstProj(benchmark::State& state, const std::string& pipeline, const std::vector<double>& north,
                      const std::vector<double>& east, double tolerance)
{
    const Pipeline p(pipeline);
    Work w;
    Refill(w);
    proj_trans_generic(p.pj, PJ_FWD, w.y.data(), sizeof(double), kPoints, w.x.data(), sizeof(double), kPoints,
                       w.z.data(), sizeof(double), kPoints, nullptr, 0, 0);
    double largest = 0;
    for (long i = 0; i < kPoints; ++i) {
        const double d = std::max(std::fabs(north[i] - w.x[i]), std::fabs(east[i] - w.y[i]));
        largest = std::isnan(d) ? HUGE_VAL : std::max(largest, d);
    }
    state.counters["largest difference"] = largest;
    if (!(largest <= tolerance))
        state.SkipWithError("Meridex's outputs differ from PROJ's beyond the tolerance");
}

void BM_Meridex_BesselTM127_to_GRS80TM127(benchmark::State& state)
{
    const CGeoProjection g;
    Work w;
    for (auto _ : state) {
        Refill(w);
        g.convert_BesselTM127_to_GRS80TM127(0, w.x.data(), w.y.data(), w.z.data(), w.xo.data(), w.yo.data(), w.zo.data(), kPoints);
        benchmark::DoNotOptimize(w.xo.data());
    }
    state.SetItemsProcessed(state.iterations() * kPoints);
    CheckAgainstProj(state, kTmToTm, w.xo, w.yo, 0.001);
}

void BM_PROJ_BesselTM127_to_GRS80TM127(benchmark::State& state)
{
    const Pipeline p(kTmToTm);
    Work w;
    for (auto _ : state) {
        Refill(w);
        proj_trans_generic(p.pj, PJ_FWD, w.y.data(), sizeof(double), kPoints, w.x.data(), sizeof(double), kPoints,
                           w.z.data(), sizeof(double), kPoints, nullptr, 0, 0);
        benchmark::DoNotOptimize(w.x.data());
    }
    state.SetItemsProcessed(state.iterations() * kPoints);
}

void BM_Meridex_LocalToGeodetic(benchmark::State& state)
{
    const CGeoProjection g;
    Work w;
    Refill(w);
    for (auto _ : state) {
        g.convert_local_to_geodetic(g.Coord_Preset[CGeoProjection::BesselTM127], w.x.data(), w.y.data(), w.z.data(),
                                    w.xo.data(), w.yo.data(), w.zo.data(), kPoints);
        benchmark::DoNotOptimize(w.xo.data());
    }
    state.SetItemsProcessed(state.iterations() * kPoints);
    CheckAgainstProj(state, kLocalToGeodetic, w.xo, w.yo, 1e-8);
}

void BM_PROJ_LocalToGeodetic(benchmark::State& state)
{
    const Pipeline p(kLocalToGeodetic);
    Work w;
    Refill(w);
    for (auto _ : state) {
        // the same hand-over as the library: inputs copied to the outputs, converted there
        std::copy(w.x.begin(), w.x.end(), w.xo.begin());
        std::copy(w.y.begin(), w.y.end(), w.yo.begin());
        std::copy(w.z.begin(), w.z.end(), w.zo.begin());
        proj_trans_generic(p.pj, PJ_FWD, w.yo.data(), sizeof(double), kPoints, w.xo.data(), sizeof(double), kPoints,
                           nullptr, 0, 0, nullptr, 0, 0);
        benchmark::DoNotOptimize(w.xo.data());
    }
    state.SetItemsProcessed(state.iterations() * kPoints);
}

}  // namespace

BENCHMARK(BM_Meridex_BesselTM127_to_GRS80TM127)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PROJ_BesselTM127_to_GRS80TM127)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Meridex_LocalToGeodetic)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PROJ_LocalToGeodetic)->Unit(benchmark::kMillisecond);

