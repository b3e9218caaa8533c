// A DXF drawing of 300,000 LWPOLYLINEs of ten vertices each: CDxf::Load beside GDAL reading every
// feature with its geometry.
#include "bench/support/GdalReference.h"

#include "maplib/formats/dxf/CDxf.h"

#include <memory>
#include <sstream>

namespace {

const std::string& DrawingPath()
{
    // Coordinates of decimals that no double holds exactly (0.1, 1.3), so that the check sees both readers
    // round the file's text alike.
    static const std::string path = WrittenByOgr2Ogr("lwpolylines-300000-decimals.dxf", "-f DXF", 300000, [](int i) {
        const double x = (i % 1000) * 20.0, y = (i / 1000) * 20.0;
        std::ostringstream line;
        line.precision(12);
        line << "LINESTRING (";
        for (int k = 0; k < 10; ++k)
            line << (k ? "," : "") << x + k * 1.3 << ' ' << y + (k % 3) * 0.1;
        line << ')';
        return line.str();
    });
    return path;
}

// The entities of the drawing and the points of its polylines.
FeatureSums SumsOf(const CDxf& dxf)
{
    FeatureSums sums;
    for (const auto& entity : dxf.m_entities) {
        sums.BeginFeature();
        if (const auto* polyline = dynamic_cast<const DXF_POLYLINE*>(entity.get())) {
            sums.BeginPart();
            for (const DxfPoint& p : polyline->points)
                sums.Add(p.x, p.y);
        }
    }
    return sums;
}

// The drawing of the last load is held against GDAL's features, one by one: their points and their
// coordinates exactly (both read the file's decimal text with correct rounding).
void BM_DxfCartavelLoad(benchmark::State& state)
{
    const std::string& path = DrawingPath();
    std::unique_ptr<CDxf> dxf;
    for (auto _ : state) {
        dxf = std::make_unique<CDxf>();  // the one before goes here, as it would at the end of its scope
        if (!dxf->Load(path.c_str())) {
            state.SkipWithError("the drawing did not load");
            return;
        }
    }
    state.counters["records"] = static_cast<double>(dxf->m_entities.size());
    CheckSums(state, SumsOf(*dxf), GdalFeatureSums(path));
}
BENCHMARK(BM_DxfCartavelLoad)->Unit(benchmark::kMillisecond);

void BM_DxfGdalReadFeatures(benchmark::State& state) { GdalReadEveryFeature(state, DrawingPath()); }
BENCHMARK(BM_DxfGdalReadFeatures)->Unit(benchmark::kMillisecond);

}  // namespace
