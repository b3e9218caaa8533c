// The reference side of the benchmarks measured against GDAL: files of generated line strings written
// once by ogr2ogr into the temporary folder, and GDAL's C API reading every feature of a vector file.
#pragma once

#include <benchmark/benchmark.h>
#include <gdal.h>
#include <ogr_api.h>

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

// The file name in the temporary folder's borvane-bench folder; written when it is not there yet by
// ogr2ogr with options from a CSV whose WKT column has count line strings made by wkt (row index).
inline std::string WrittenByOgr2Ogr(const std::string& name, const std::string& options, int count,
                                    const std::function<std::string(int)>& wkt)
{
    const auto folder = std::filesystem::temp_directory_path() / "borvane-bench";
    std::filesystem::create_directories(folder);
    const auto target = folder / name;
    if (!std::filesystem::exists(target)) {
        const auto csv = folder / (name + ".csv");
        {
            std::ofstream out(csv);
            out << "id,WKT\n";  // the CSV driver wants a second column
            for (int i = 0; i < count; ++i)
                out << i << ",\"" << wkt(i) << "\"\n";
        }
        const std::string command =
            "ogr2ogr " + options + " -select '' '" + target.string() + "' '" + csv.string() + "' 2>/dev/null";
        if (std::system(command.c_str()) != 0)
            std::fprintf(stderr, "ogr2ogr failed: %s\n", command.c_str());
        std::filesystem::remove(csv);
    }
    return target.string();
}

// GDAL opens the file at every iteration and hands each feature of its first layer to read; the
// counter "records" holds the number of features. A file GDAL cannot open ends the benchmark with an error.
template <typename Read>
void GdalReadFeatures(benchmark::State& state, const std::string& path, Read read)
{
    GDALAllRegister();
    for (auto _ : state) {
        GDALDatasetH dataset = GDALOpenEx(path.c_str(), GDAL_OF_VECTOR | GDAL_OF_READONLY, nullptr, nullptr, nullptr);
        if (!dataset) {
            state.SkipWithError("GDAL cannot open the file");
            break;
        }
        OGRLayerH layer = GDALDatasetGetLayer(dataset, 0);
        std::size_t features = 0;
        OGRFeatureH feature;
        while ((feature = OGR_L_GetNextFeature(layer)) != nullptr) {
            read(feature);
            OGR_F_Destroy(feature);
            ++features;
        }
        state.counters["records"] = static_cast<double>(features);
        GDALClose(dataset);
    }
}

// GDAL reads every feature with the coordinates of its geometry.
inline void GdalReadEveryFeature(benchmark::State& state, const std::string& path)
{
    double sum = 0;
    GdalReadFeatures(state, path, [&sum](OGRFeatureH feature) {
        if (OGRGeometryH geometry = OGR_F_GetGeometryRef(feature)) {
            const int n = OGR_G_GetPointCount(geometry);
            for (int i = 0; i < n; ++i)
                sum += OGR_G_GetX(geometry, i) + OGR_G_GetY(geometry, i);
        }
    });
    benchmark::DoNotOptimize(sum);
}
