// A DXF drawing of 300,000 LWPOLYLINEs of ten vertices each, written once by ogr2ogr into the
// temporary folder: CDxf::Load beside GDAL's C API opening the same file and reading every feature
// with its geometry's coordinates.
#include "maplib/formats/dxf/CDxf.h"

#include <benchmark/benchmark.h>
#include <gdal.h>
#include <ogr_api.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

// Repeated in the name lwpolylines-300000.dxf; a new count needs a new name, because a drawing
// already in the folder is not written again.
constexpr int kLines = 300000;

const std::string& DrawingPath()
{
    static const std::string path = [] {
        const auto folder = std::filesystem::temp_directory_path() / "borvane-dxf-bench";
        std::filesystem::create_directories(folder);
        const auto drawing = folder / "lwpolylines-300000.dxf";
        if (!std::filesystem::exists(drawing)) {
            const auto csv = folder / "lines.csv";
            {
                std::ofstream out(csv);
                out << "id,WKT\n";  // the CSV driver wants a second column
                for (int i = 0; i < kLines; ++i) {
                    // For i = 1234 the line starts at x = 4680, y = 20. The stream prints six
                    // significant digits, which is just enough here: the widest values are like
                    // 19993.5 and 5980.25. A larger grid or finer steps would be rounded in the
                    // CSV.
                    const double x = (i % 1000) * 20.0, y = (i / 1000) * 20.0;
                    out << i << ",\"LINESTRING (";
                    for (int k = 0; k < 10; ++k)
                        out << (k ? "," : "") << x + k * 1.5 << ' ' << y + (k % 3) * 0.25;
                    out << ")\"\n";
                }
            }
            const std::string command =
                "ogr2ogr -f DXF -select '' '" + drawing.string() + "' '" + csv.string() + "' 2>/dev/null";
            // A failure is only printed and the path is still returned; the load and open checks
            // in the benchmarks are what stop a run.
            if (std::system(command.c_str()) != 0)
                std::fprintf(stderr, "ogr2ogr failed: %s\n", command.c_str());
        }
        return drawing.string();
    }();
    return path;
}

void BM_CartavelLoad(benchmark::State& state)
{
    const std::string& path = DrawingPath();
    for (auto _ : state) {
        // A fresh object each time, so its destruction is part of the measure.
        CDxf dxf;
        if (!dxf.Load(path.c_str())) {
            state.SkipWithError("the drawing did not load");
            break;
        }
        // Overwritten by each iteration: the last load's count is reported, to be compared with
        // GDAL's feature count under the same name.
        state.counters["records"] = static_cast<double>(dxf.m_entities.size());
    }
}
BENCHMARK(BM_CartavelLoad)->Unit(benchmark::kMillisecond);

void BM_GdalReadFeatures(benchmark::State& state)
{
    // Drivers must be registered before GDALOpenEx can recognise the file; done once, untimed.
    GDALAllRegister();
    const std::string& path = DrawingPath();
    for (auto _ : state) {
        GDALDatasetH dataset = GDALOpenEx(path.c_str(), GDAL_OF_VECTOR | GDAL_OF_READONLY, nullptr, nullptr, nullptr);
        if (!dataset) {
            state.SkipWithError("GDAL cannot open the drawing");
            break;
        }
        OGRLayerH layer = GDALDatasetGetLayer(dataset, 0);
        std::size_t features = 0;
        // Summing makes the loop fetch each coordinate, and DoNotOptimize below keeps the result
        // in use.
        double sum = 0;
        OGRFeatureH feature;
        while ((feature = OGR_L_GetNextFeature(layer)) != nullptr) {
            if (OGRGeometryH geometry = OGR_F_GetGeometryRef(feature)) {
                const int n = OGR_G_GetPointCount(geometry);
                for (int i = 0; i < n; ++i)
                    sum += OGR_G_GetX(geometry, i) + OGR_G_GetY(geometry, i);
            }
            OGR_F_Destroy(feature);
            ++features;
        }
        benchmark::DoNotOptimize(sum);
        state.counters["records"] = static_cast<double>(features);
        GDALClose(dataset);
    }
}
BENCHMARK(BM_GdalReadFeatures)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
