// A DGN design of 200,000 line strings of 5 vertices each: CDgnFile's Read, IntergraphToPC, InitBound
// and GetPolylineObject of every element beside GDAL reading every feature with its geometry.
#include "bench/support/GdalReference.h"
#include "maplib/formats/dgn/CDgnFile.h"

#include <sstream>

namespace {

const std::string& DesignPath()
{
    static const std::string path = WrittenByOgr2Ogr(
        "lines-200000.dgn",
        "-f DGN -dsco UOR_PER_SUB_UNIT=1000 -dsco SUB_UNITS_PER_MASTER_UNIT=1 -dsco ORIGIN=0,0,0", 200000, [](int i) {
            const double x = (i % 1000) * 10.0, y = (i / 1000) * 10.0;
            std::ostringstream line;
            line << "LINESTRING (" << x << ' ' << y << ',' << x + 2 << ' ' << y + 1 << ',' << x + 4 << ' ' << y
                 << ',' << x + 6 << ' ' << y + 3 << ',' << x + 8 << ' ' << y + 2 << ')';
            return line.str();
        });
    return path;
}

void BM_DgnCartavelReadConvertOutline(benchmark::State& state)
{
    const std::string& path = DesignPath();
    for (auto _ : state) {
        CDgnFile file;
        if (!file.Read(path.c_str())) {
            state.SkipWithError("CDgnFile could not read the design");
            break;
        }
        file.IntergraphToPC();
        file.InitBound();
        std::size_t points = 0, elements = 0;
        CGeoPolyline outline;
        for (file.MoveFirst(); !file.IsEOF(); file.MoveNext()) {
            file.GetPolylineObject(outline, nullptr);
            for (const CGeoContour& contour : outline.Contours)
                points += contour.Vertices.size();
            ++elements;
        }
        benchmark::DoNotOptimize(points);
        state.counters["records"] = static_cast<double>(elements);
        if (elements < 200000 || points < 5 * 200000) {
            state.SkipWithError("the design read lacks line strings");
            break;
        }
    }
}
BENCHMARK(BM_DgnCartavelReadConvertOutline)->Unit(benchmark::kMillisecond);

void BM_DgnGdalReadFeatures(benchmark::State& state) { GdalReadEveryFeature(state, DesignPath()); }
BENCHMARK(BM_DgnGdalReadFeatures)->Unit(benchmark::kMillisecond);

}  // namespace
