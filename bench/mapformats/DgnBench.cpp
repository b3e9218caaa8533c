// A DGN design of 200,000 line strings of 5 vertices each: CDgnFile's Read, IntergraphToPC, InitBound
// and GetPolylineObject of every element beside GDAL reading every feature with its geometry.
//
// The outlines of one more reading after the timed ones (which, as GDAL's, hash nothing) are held
// against GDAL's features, one by one: their points and their coordinates exactly. GDAL makes a feature of each graphic element (the design's header elements
// make none) and of each component of a cell or a complex chain, where the cursor here visits a cell or
// a chain as one element holding its components: the two count alike only where no element has
// components. The design holds line strings only, so one element is one feature, its vertices in
// master units on both sides (1000 design units a metre, origin 0).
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

// One reading: Read, IntergraphToPC, InitBound and every element's outline; sums, when given, take the
// elements and every vertex of their outlines. The number of elements read, or -1 when the design was
// not read.
long ReadConvertOutline(const std::string& path, FeatureSums* sums)
{
    CDgnFile file;
    if (!file.Read(path.c_str()))
        return -1;
    file.IntergraphToPC();
    file.InitBound();
    long elements = 0;
    CGeoPolyline outline;
    for (file.MoveFirst(); !file.IsEOF(); file.MoveNext()) {
        file.GetPolylineObject(outline, nullptr);
        ++elements;
        benchmark::DoNotOptimize(outline.Contours.data());
        if (!sums)
            continue;
        sums->BeginFeature();
        for (const CGeoContour& contour : outline.Contours) {
            sums->BeginPart();
            for (const tagXPOINT_DBL& p : contour.Vertices)
                sums->Add(p.x, p.y);
        }
    }
    return elements;
}

void BM_DgnCartavelReadConvertOutline(benchmark::State& state)
{
    const std::string& path = DesignPath();
    long elements = 0;
    for (auto _ : state) {
        elements = ReadConvertOutline(path, nullptr);
        if (elements < 0) {
            state.SkipWithError("CDgnFile could not read the design");
            return;
        }
    }
    state.counters["records"] = static_cast<double>(elements);
    FeatureSums sums;
    ReadConvertOutline(path, &sums);
    CheckSums(state, sums, GdalFeatureSums(path));
}
BENCHMARK(BM_DgnCartavelReadConvertOutline)->Unit(benchmark::kMillisecond);

void BM_DgnGdalReadFeatures(benchmark::State& state) { GdalReadEveryFeature(state, DesignPath()); }
BENCHMARK(BM_DgnGdalReadFeatures)->Unit(benchmark::kMillisecond);

}  // namespace
