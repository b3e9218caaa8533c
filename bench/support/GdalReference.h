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
#include <utility>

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
// of every x and y, each weighted by its feature, its place among the feature's points and its axis,
// so that swapped axes, points moved to another feature or out of order within one change the sum.
struct FeatureSums {
    std::size_t features = 0;
    std::size_t points = 0;
    double coordinates = 0;
    std::size_t pointsOfFeature = 0;  // the points of the current feature so far
    // The attribute values, each as its canonical text (numbers "%.6f", dates "YYYYMMDD", text as it
    // stands) hashed with its feature and field: a value changed or moved to another field or feature
    // changes it.
    std::uint64_t values = 0;

    // Starts the next feature: the points added after it are its own.
    void BeginFeature()
    {
        ++features;
        pointsOfFeature = 0;
    }
    void Add(double x, double y)
    {
        const double feature = static_cast<double>(features % 1009) / 1009;
        const double place = static_cast<double>(pointsOfFeature % 1013) / 1013;
        coordinates += x * (1 + feature + place / 3) + y * (3 + place + feature / 5);
        ++points;
        ++pointsOfFeature;
    }
    void AddValue(std::size_t field, const std::string& canonical)
    {
        const std::uint64_t slot = static_cast<std::uint64_t>(features) * 1000003u + field;
        values += std::hash<std::string>{}(canonical) * (2 * slot + 1);
    }
};

// A number as the sums take it.
inline std::string CanonicalNumber(double value)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.6f", value);
    return text;
}

// The attribute values of a GDAL feature as the sums take them.
inline void AddGdalValues(FeatureSums& sums, OGRFeatureH feature)
{
    for (int f = 0; f < OGR_F_GetFieldCount(feature); ++f) {
        std::string canonical;
        switch (OGR_Fld_GetType(OGR_F_GetFieldDefnRef(feature, f))) {
        case OFTInteger:
        case OFTInteger64:
        case OFTReal:
            canonical = CanonicalNumber(OGR_F_GetFieldAsDouble(feature, f));
            break;
        case OFTDate: {
            int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, zone = 0;
            OGR_F_GetFieldAsDateTime(feature, f, &year, &month, &day, &hour, &minute, &second, &zone);
            char text[32];
            std::snprintf(text, sizeof text, "%04d%02d%02d", year, month, day);
            canonical = text;
            break;
        }
        default:
            canonical = OGR_F_GetFieldAsString(feature, f);
            break;
        }
        sums.AddValue(static_cast<std::size_t>(f), canonical);
    }
}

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

// GDAL's sums of the first layer of the file (with withValues, its attribute values too), read once
// (outside any timing) and kept.
inline const FeatureSums& GdalFeatureSums(const std::string& path, bool withValues = false)
{
    static std::map<std::pair<std::string, bool>, FeatureSums> known;
    if (const auto found = known.find({path, withValues}); found != known.end())
        return found->second;
    GDALAllRegister();
    FeatureSums sums;
    if (GDALDatasetH dataset = GDALOpenEx(path.c_str(), GDAL_OF_VECTOR | GDAL_OF_READONLY, nullptr, nullptr, nullptr)) {
        OGRLayerH layer = GDALDatasetGetLayer(dataset, 0);
        OGRFeatureH feature;
        while (layer && (feature = OGR_L_GetNextFeature(layer)) != nullptr) {
            sums.BeginFeature();
            AddGeometry(sums, OGR_F_GetGeometryRef(feature));
            if (withValues)
                AddGdalValues(sums, feature);
            OGR_F_Destroy(feature);
        }
        GDALClose(dataset);
    }
    return known.emplace(std::make_pair(path, withValues), sums).first->second;
}

// Holds a reader's sums against the reference's: the same features, points and values, and the
// coordinate sum within a relative 1e-9 (the order of the additions may differ). A difference ends the benchmark with
// an error naming it, so that a reader that reads less cannot pass; the counter "checked" says it held.
inline bool CheckSums(benchmark::State& state, const FeatureSums& ours, const FeatureSums& reference)
{
    const double scale = std::max(1.0, std::fabs(reference.coordinates));
    if (ours.features == reference.features && ours.points == reference.points && ours.values == reference.values &&
        std::fabs(ours.coordinates - reference.coordinates) <= 1e-9 * scale) {
        state.counters["checked"] = 1;
        return true;
    }
    static std::string message;
    message = "differs from GDAL: features " + std::to_string(ours.features) + " vs " +
              std::to_string(reference.features) + ", points " + std::to_string(ours.points) + " vs " +
              std::to_string(reference.points) + ", coordinate sum " + std::to_string(ours.coordinates) + " vs " +
              std::to_string(reference.coordinates) + (ours.values == reference.values ? "" : ", attribute values differ");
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
