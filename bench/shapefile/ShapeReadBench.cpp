// Reading a 100 MB polygon shapefile (about 117,000 polygons of 40 vertices, one hole in every
// fourth, with a String, a Real(10.2), an Integer and a Date field, Korean text in CP949): Cartavel's
// Open, then every record's GetGeoPolygon and every field value, against GDAL's C API reading every
// feature's geometry and every field as a string (target: within 1.0× of GDAL). The file is written
// by ogr2ogr from a CSV of WKT into the temporary folder when the benchmark starts.
#include "bench/support/GdalReference.h"
#include "bench/support/BenchRun.h"
#include "maplib/formats/shape/CGeoXShapeFile.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <unistd.h>

namespace {

constexpr int Polygons = 117000;
constexpr int Vertices = 40;

std::string Folder()
{
    static const std::string folder = [] {
        const auto path = std::filesystem::temp_directory_path() / ("shape-bench-" + std::to_string(::getpid()));
        std::filesystem::create_directories(path);
        return path.string();
    }();
    return folder;
}

void Ring(std::string& out, double cx, double cy, double r, bool clockwise, std::mt19937& random)
{
    std::uniform_real_distribution<double> jitter(0.8, 1.0);
    out += '(';
    std::string first;
    for (int i = 0; i < Vertices - 1; ++i) {
        const double a = (clockwise ? -1 : 1) * 2 * M_PI * i / (Vertices - 1);
        char point[64];
        std::snprintf(point, sizeof point, "%.6f %.6f", cx + r * jitter(random) * std::cos(a), cy + r * jitter(random) * std::sin(a));
        if (i == 0)
            first = point;
        out += point;
        out += ',';
    }
    out += first + ')';
}

const std::string& ShapePath()
{
    static const std::string path = [] {
        const std::string csv = Folder() + "/polygons.csv";
        {
            std::ofstream out(csv);
            out << "WKT,NAME,AREA,CNT,DAY\n";
            std::mt19937 random(11);
            std::string line;
            for (int i = 0; i < Polygons; ++i) {
                const double cx = 200000 + (i % 400) * 100.0, cy = 400000 + (i / 400) * 100.0;
                line = "\"POLYGON (";
                Ring(line, cx, cy, 45, true, random);
                if (i % 4 == 0) {
                    line += ',';
                    Ring(line, cx, cy, 10, false, random);
                }
                line += ")\",";
                line += (i % 2 ? "구역" : "zone") + std::to_string(i) + "," + std::to_string(i % 1000) + ".25," +
                        std::to_string(i) + ",2020-0" + std::to_string(1 + i % 9) + "-1" + std::to_string(i % 10) + "\n";
                out << line;
            }
        }
        std::ofstream(Folder() + "/polygons.csvt") << "\"WKT\",\"String(20)\",\"Real(10.2)\",\"Integer\",\"Date\"\n";
        const std::string shp = Folder() + "/polygons.shp";
        const std::string command = "ogr2ogr -f 'ESRI Shapefile' -lco ENCODING=CP949 -oo KEEP_GEOM_COLUMNS=NO '" + shp + "' '" + csv + "'";
        if (std::system(command.c_str()) != 0)
            std::abort();
        return shp;
    }();
    return path;
}

// A field value as the sums take it: numbers "%.6f", dates and text as they stand.
std::string Canonical(char type, const std::string& value)
{
    if (type == 'N' || type == 'F')
        return CanonicalNumber(std::strtod(value.c_str(), nullptr));
    return value;
}

// One reading: Open, then every record's polygon and every field value; sums, when given, take the
// records, every vertex of their rings and every value.
bool CartavelReadAll(const std::string& path, std::size_t& points, FeatureSums* sums)
{
    CGeoXShapeFile layer;
    if (layer.Open(path.c_str()) != 1)
        return false;
    std::string value;
    CGeoPolygon polygon;
    points = 0;
    const long fields = layer.GetFieldCount();
    for (layer.MoveFirst(); !layer.IsEOF(); layer.MoveNext()) {
        layer.GetGeoPolygon(polygon, layer.GetCurrentElement());
        if (sums)
            sums->BeginFeature();
        for (const CGeoContour& ring : polygon.Contours) {
            points += ring.Vertices.size();
            if (sums) {
                sums->BeginPart();
                for (const tagXPOINT_DBL& p : ring.Vertices)
                    sums->Add(p.x, p.y);
            }
        }
        for (long f = 0; f < fields; ++f) {
            layer.GetFieldValue(static_cast<int>(f), value);
            benchmark::DoNotOptimize(value.data());
            if (sums)
                sums->AddValue(static_cast<std::size_t>(f), Canonical(layer.GetFieldType(static_cast<int>(f)), value));
        }
    }
    return true;
}

// After the timed readings, one more is held against GDAL's, record by record: its points, their
// coordinates exactly (the file's doubles on both sides) and its attribute values.
void BM_CartavelReadAll(benchmark::State& state)
{
    const std::string& path = ShapePath();
    std::size_t points = 0;
    for (auto _ : state) {
        if (!CartavelReadAll(path, points, nullptr)) {
            state.SkipWithError("the layer did not open");
            return;
        }
    }
    state.counters["points"] = static_cast<double>(points);
    state.counters["MB"] = static_cast<double>(std::filesystem::file_size(path)) / 1e6;
    FeatureSums sums;
    CartavelReadAll(path, points, &sums);
    CheckSums(state, sums, GdalFeatureSums(path, true));
}
BENCHMARK(BM_CartavelReadAll)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_GdalReadAll(benchmark::State& state)
{
    std::size_t points = 0;
    GdalReadFeatures(state, ShapePath(), [&points](OGRFeatureH feature) {
        OGRGeometryH geometry = OGR_F_GetGeometryRef(feature);
        for (int r = 0; geometry && r < OGR_G_GetGeometryCount(geometry); ++r)
            points += static_cast<std::size_t>(OGR_G_GetPointCount(OGR_G_GetGeometryRef(geometry, r)));
        for (int f = 0; f < OGR_F_GetFieldCount(feature); ++f)
            benchmark::DoNotOptimize(OGR_F_GetFieldAsString(feature, f));
    });
    // The points of one reading.
    const auto readings = static_cast<double>(state.iterations());
    state.counters["points"] = readings > 0 ? static_cast<double>(points) / readings : 0;
}
BENCHMARK(BM_GdalReadAll)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    const int status = RunBenchmarksCounted();
    std::error_code error;
    std::filesystem::remove_all(Folder(), error);
    return status;
}
