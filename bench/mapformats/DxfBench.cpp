// A DXF drawing of 300,000 LWPOLYLINEs of ten vertices each: CDxf::Load beside GDAL reading every
// feature with its geometry.
#include "bench/support/GdalReference.h"

#include "maplib/formats/dxf/CDxf.h"

#include <sstream>

namespace {

const std::string& DrawingPath()
{
    static const std::string path = WrittenByOgr2Ogr("lwpolylines-300000.dxf", "-f DXF", 300000, [](int i) {
        const double x = (i % 1000) * 20.0, y = (i / 1000) * 20.0;
        std::ostringstream line;
        line << "LINESTRING (";
        for (int k = 0; k < 10; ++k)
            line << (k ? "," : "") << x + k * 1.5 << ' ' << y + (k % 3) * 0.25;
        line << ')';
        return line.str();
    });
    return path;
}

void BM_DxfCartavelLoad(benchmark::State& state)
{
    const std::string& path = DrawingPath();
    for (auto _ : state) {
        CDxf dxf;
        if (!dxf.Load(path.c_str())) {
            state.SkipWithError("the drawing did not load");
            break;
        }
        state.counters["records"] = static_cast<double>(dxf.m_entities.size());
    }
}
BENCHMARK(BM_DxfCartavelLoad)->Unit(benchmark::kMillisecond);

void BM_DxfGdalReadFeatures(benchmark::State& state) { GdalReadEveryFeature(state, DrawingPath()); }
BENCHMARK(BM_DxfGdalReadFeatures)->Unit(benchmark::kMillisecond);

}  // namespace
