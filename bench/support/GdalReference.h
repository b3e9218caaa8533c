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
#include <cstring>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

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

// What one reading of a vector file came to, feature by feature, to hold a reader's result against
// GDAL's: each feature's points (the rings of polygons and the parts of collections too) and a hash of
// the exact bits of every x and y in their order, part by part, so that a coordinate off by any amount,
// swapped axes, a point moved to another part or out of order, or a point dropped tell; and a hash of
// its attribute values. Both readings take the same doubles from the file (binary numbers, or decimal
// text read with correct rounding on both sides), so nothing is allowed for.
struct FeatureSums {
    struct Feature {
        std::size_t points = 0;
        std::uint64_t coordinates = 0;
        // The attribute values, each as its canonical text (numbers "%.6f", dates "YYYYMMDD", text as
        // it stands) hashed with its field: a value changed or moved to another field changes it.
        std::uint64_t values = 0;
    };
    std::vector<Feature> list;
    std::size_t points = 0;

    static std::uint64_t Mix(std::uint64_t h, std::uint64_t word)
    {
        h ^= word + 0x9e3779b97f4a7c15u + (h << 6) + (h >> 2);
        h ^= h >> 31;
        h *= 0xbf58476d1ce4e5b9u;
        return h ^ (h >> 29);
    }
    static std::uint64_t Bits(double value)
    {
        std::uint64_t bits;
        std::memcpy(&bits, &value, sizeof bits);
        return bits;
    }

    std::size_t Features() const { return list.size(); }
    // Starts the next feature: the points and values added after it are its own.
    void BeginFeature() { list.emplace_back(); }
    // Starts the next part (ring, line) of the current feature.
    void BeginPart()
    {
        Feature& f = list.back();
        f.coordinates = Mix(f.coordinates, 0x5041525400000000u + f.points);
    }
    void Add(double x, double y)
    {
        Feature& f = list.back();
        f.coordinates = Mix(Mix(f.coordinates, Bits(x)), Bits(y));
        ++f.points;
        ++points;
    }
    void AddValue(std::size_t field, const std::string& canonical)
    {
        list.back().values += std::hash<std::string>{}(canonical) * (2 * static_cast<std::uint64_t>(field) + 1);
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
    sums.BeginPart();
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

// Holds a reader's features against the reference's, one by one and exactly: the same number of
// features, and each with the same points, coordinates and values. A difference ends the benchmark with
// an error naming the first feature that differs (counted from 1, in the order of the file) and how
// many do, so that a reader that reads less or otherwise cannot pass; the counter "checked" says it held.
inline bool CheckSums(benchmark::State& state, const FeatureSums& ours, const FeatureSums& reference)
{
    std::size_t differing = 0, first = 0;
    std::string what;
    const std::size_t common = std::min(ours.Features(), reference.Features());
    for (std::size_t i = 0; i < common; ++i) {
        const FeatureSums::Feature& a = ours.list[i];
        const FeatureSums::Feature& b = reference.list[i];
        if (a.points == b.points && a.coordinates == b.coordinates && a.values == b.values)
            continue;
        if (differing++ == 0) {
            first = i + 1;
            if (a.points != b.points)
                what = std::to_string(a.points) + " points against GDAL's " + std::to_string(b.points);
            else if (a.coordinates != b.coordinates)
                what = "its coordinates differ";
            else
                what = "its attribute values differ";
        }
    }
    if (differing == 0 && ours.Features() == reference.Features()) {
        state.counters["checked"] = 1;
        return true;
    }
    static std::string message;
    message = "differs from GDAL: " + std::to_string(ours.Features()) + " features against GDAL's " +
              std::to_string(reference.Features());
    if (differing > 0)
        message += "; " + std::to_string(differing) + " of them differ, the first feature " + std::to_string(first) +
                   ": " + what;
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
