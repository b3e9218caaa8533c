// A DGN design of 200,000 line strings of 5 vertices each, written once by ogr2ogr into the temporary
// folder: CDgnFile's Read, IntergraphToPC, InitBound and GetPolylineObject of every element beside
// GDAL's C API opening the same file and reading every feature with its geometry's coordinates.
#include "maplib/formats/dgn/CDgnFile.h"

#include <benchmark/benchmark.h>
#include <gdal.h>
#include <ogr_api.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

// The count is also part of the file name lines-200000.dgn, and an existing file is used again as
// it is. Change both together, or the old design is measured.
constexpr int kLines = 200000;

// Both benchmarks call this before their timing loops, so the static's one initialisation, with
// the CSV and the ogr2ogr run, stays out of the measured time.
const std::string& DesignPath()
{
    static const std::string path = [] {
        const auto folder = std::filesystem::temp_directory_path() / "borvane-dgn-bench";
        std::filesystem::create_directories(folder);
        const auto design = folder / "lines-200000.dgn";
        if (!std::filesystem::exists(design)) {
            const auto csv = folder / "lines.csv";
            {
                // The inner block ends the stream's life, which flushes and closes the CSV before
                // ogr2ogr reads it.
                std::ofstream out(csv);
                out << "id,WKT\n";  // the CSV driver wants a second column
                for (int i = 0; i < kLines; ++i) {
                    // A grid of 1000 columns, the row coming from integer division: i = 1234 gives
                    // x = 2340, y = 10. Each line is 8 wide and 3 high, so neighbours 10 apart
                    // don't touch.
                    const double x = (i % 1000) * 10.0, y = (i / 1000) * 10.0;
                    out << i << ",\"LINESTRING (" << x << ' ' << y << ',' << x + 2 << ' ' << y + 1 << ',' << x + 4 << ' '
                        << y << ',' << x + 6 << ' ' << y + 3 << ',' << x + 8 << ' ' << y + 2 << ")\"\n";
                }
            }
            const std::string command = "ogr2ogr -f DGN -dsco UOR_PER_SUB_UNIT=1000 -dsco SUB_UNITS_PER_MASTER_UNIT=1 "
                                        "-dsco ORIGIN=0,0,0 -select '' '" + design.string() + "' '" + csv.string() +
                                        "' 2>/dev/null";
            if (std::system(command.c_str()) != 0)
                std::fprintf(stderr, "ogr2ogr failed: %s\n", command.c_str());
        }
        return design.string();
    }();
    return path;
}

void BM_CartavelReadConvertOutline(benchmark::State& state)
{
    const std::string& path = DesignPath();
    for (auto _ : state) {
        // Built and destroyed within each iteration, so freeing the design is timed too, as
        // GDALClose is on the other side.
        CDgnFile file;
        file.Read(path.c_str());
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
        // Without a use of the total the compiler could drop the counting loop.
        benchmark::DoNotOptimize(points);
        state.counters["elements"] = static_cast<double>(elements);
    }
}
BENCHMARK(BM_CartavelReadConvertOutline)->Unit(benchmark::kMillisecond);

void BM_GdalReadFeatures(benchmark::State& state)
{
    GDALAllRegister();
    const std::string& path = DesignPath();
    for (auto _ : state) {
        // Opening belongs to the timed work, since Read is timed on the other side.
        GDALDatasetH dataset = GDALOpenEx(path.c_str(), GDAL_OF_VECTOR | GDAL_OF_READONLY, nullptr, nullptr, nullptr);
        if (!dataset) {
            state.SkipWithError("GDAL cannot open the design");
            break;
        }
        // The layer belongs to the dataset: it isn't freed here and must not be used after
        // GDALClose.
        OGRLayerH layer = GDALDatasetGetLayer(dataset, 0);
        std::size_t points = 0, features = 0;
        double sum = 0;
        OGRFeatureH feature;
        while ((feature = OGR_L_GetNextFeature(layer)) != nullptr) {
            // The geometry is borrowed from the feature, so its coordinates are read before
            // OGR_F_Destroy; the feature itself is the caller's to destroy.
            if (OGRGeometryH geometry = OGR_F_GetGeometryRef(feature)) {
                const int n = OGR_G_GetPointCount(geometry);
                for (int i = 0; i < n; ++i)
                    sum += OGR_G_GetX(geometry, i) + OGR_G_GetY(geometry, i);
                points += static_cast<std::size_t>(n);
            }
            OGR_F_Destroy(feature);
            ++features;
        }
        benchmark::DoNotOptimize(sum);
        benchmark::DoNotOptimize(points);
        state.counters["elements"] = static_cast<double>(features);
        GDALClose(dataset);
    }
}
BENCHMARK(BM_GdalReadFeatures)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
