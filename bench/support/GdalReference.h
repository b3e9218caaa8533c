// The reference side of the benchmarks measured against GDAL: files of generated line strings written
// once by ogr2ogr into the temporary folder, and GDAL's C API reading every feature of a vector file.
#pragma once

#include <benchmark/benchmark.h>
#include <gdal.h>
#include <ogr_api.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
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

// What one reading of a vector file came to, to hold a reader's result against GDAL's: the features,
// the points of their geometries (the rings of polygons and the parts of collections too) and the sum
// of every x and y.
struct FeatureSums {
    std::size_t features = 0;
    std::size_t points = 0;
    double coordinates = 0;
    void Add(double x, double y)
    {
        ++points;
        coordinates += x + y;
    }
};

inline void AddGeometry(FeatureSums& sums, OGRGeometryH geometry)
{
    if (!geometry)
        return;
    if (const int parts = OGR_G_GetGeometryCount(geometry); parts > 0) {
        for (int i = 0; i < parts; ++i)
            AddGeometry(sums, OGR_G_GetGeometryRef(geometry, i));
        return;
    }
    const int n = OGR_G_GetPointCount(geometry);
    for (int i = 0; i < n; ++i)
        sums.Add(OGR_G_GetX(geometry, i), OGR_G_GetY(geometry, i));
}

// GDAL's sums of the first layer of the file, read once (outside any timing) and kept.
inline const FeatureSums& GdalFeatureSums(const std::string& path)
{
    static std::map<std::string, FeatureSums> known;
    if (const auto found = known.find(path); found != known.end())
        return found->second;
    GDALAllRegister();
    FeatureSums sums;
    if (GDALDatasetH dataset = GDALOpenEx(path.c_str(), GDAL_OF_VECTOR | GDAL_OF_READONLY, nullptr, nullptr, nullptr)) {
        OGRLayerH layer = GDALDatasetGetLayer(dataset, 0);
        OGRFeatureH feature;
        while (layer && (feature = OGR_L_GetNextFeature(layer)) != nullptr) {
            ++sums.features;
            AddGeometry(sums, OGR_F_GetGeometryRef(feature));
            OGR_F_Destroy(feature);
        }
        GDALClose(dataset);
    }
    return known.emplace(path, sums).first->second;
}

// Holds a reader's sums against the reference's: the same features and points, and the coordinate sum
// within a relative 1e-9 (the order of the additions may differ). A difference ends the benchmark with
// an error naming it, so that a reader that reads less cannot pass; the counter "checked" says it held.
inline bool CheckSums(benchmark::State& state, const FeatureSums& ours, const FeatureSums& reference)
{
    const double scale = std::max(1.0, std::fabs(reference.coordinates));
    if (ours.features == reference.features && ours.points == reference.points &&
        std::fabs(ours.coordinates - reference.coordinates) <= 1e-9 * scale) {
        state.counters["checked"] = 1;
        return true;
    }
    static std::string message;
    message = "differs from GDAL: features " + std::to_string(ours.features) + " vs " +
              std::to_string(reference.features) + ", points " + std::to_string(ours.points) + " vs " +
              std::to_string(reference.points) + ", coordinate sum " + std::to_string(ours.coordinates) + " vs " +
              std::to_string(reference.coordinates);
    state.SkipWithError(message.c_str());
    return false;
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
