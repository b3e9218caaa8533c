// Peak resident memory of Cartavel's readers beside GDAL's, on the same files: a DXF drawing of ten-
// vertex LWPOLYLINEs, a polygon shapefile (.shp, .shx, .dbf), an RGB GeoTIFF and an ASCII grid, each
// at three sizes, written into the temporary folder when the program runs. Every reading runs in a
// process of its own (this program started again with --read), which reports what it read, its
// resident memory before the reading, after it (the reader's result still held) and at its peak.
// The counts are held against GDAL's (features, pixels, cells, and the points of the DXF polylines and
// the shapefile's rings); a difference fails the program.
//
// Targets (a miss fails the program with a non-zero exit):
// - shapefile: the peak no more than GDAL's + 20 MB at every size, and flat in the file's size (the
//   largest file's peak at most 16 MB above the smallest's);
// - DXF: the memory held after the load at most 1.5 × the bytes of the polylines' points (as GDAL
//   counts them), and the peak at most 16 MB above what is held.
// GeoTIFF and ASCII grid are shown beside GDAL's reading of the whole picture or band. A format named
// as the argument (dxf, shape, tiff, grid) is measured alone.
#include "maplib/codecs/tiff/GeoTiff.h"
#include "maplib/formats/asciidem/CAsciiDemFile.h"
#include "maplib/formats/dxf/CDxf.h"
#include "maplib/formats/shape/CGeoXShapeFile.h"

#include <gdal.h>
#include <ogr_api.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;

constexpr double MiB = 1024.0 * 1024.0;

// ---- the child: one reading

// A field of /proc/self/status in KiB.
long StatusKiB(const char* field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::string name = std::string(field) + ":";
    while (std::getline(status, line))
        if (line.compare(0, name.size(), name) == 0)
            return std::strtol(line.c_str() + name.size(), nullptr, 10);
    return -1;
}

struct Reading {
    std::uint64_t count = 0;   // features, pixels or cells
    std::uint64_t points = 0;  // the points of the features' geometries (DXF and shapefile)
};

// The points of a GDAL geometry, those of its rings and parts included.
std::uint64_t PointsOf(OGRGeometryH geometry)
{
    if (!geometry)
        return 0;
    std::uint64_t points = static_cast<std::uint64_t>(OGR_G_GetPointCount(geometry));
    for (int i = 0; i < OGR_G_GetGeometryCount(geometry); ++i)
        points += PointsOf(OGR_G_GetGeometryRef(geometry, i));
    return points;
}

// Reads path as kind says, keeping the result alive until after measure is called.
template <typename Measure>
bool Read(const std::string& kind, const std::string& path, Reading& r, Measure measure)
{
    if (kind == "dxf-ours") {
        CDxf dxf;
        if (!dxf.Load(path.c_str()))
            return false;
        r.count = dxf.m_entities.size();
        for (const auto& entity : dxf.m_entities)
            if (const auto* polyline = dynamic_cast<const DXF_POLYLINE*>(entity.get()))
                r.points += polyline->points.size();
        measure();
        return true;
    }
    if (kind == "shape-ours") {
        CGeoXShapeFile layer;
        if (layer.Open(path.c_str()) != 1)
            return false;
        CGeoPolygon polygon;
        std::string value;
        for (layer.MoveFirst(); !layer.IsEOF(); layer.MoveNext()) {
            layer.GetGeoPolygon(polygon, layer.GetCurrentElement());
            for (const CGeoContour& ring : polygon.Contours)
                r.points += ring.Vertices.size();
            for (long f = 0; f < layer.GetFieldCount(); ++f)
                layer.GetFieldValue(static_cast<int>(f), value);
            ++r.count;
        }
        measure();
        return true;
    }
    if (kind == "tiff-ours") {
        double minX, minY, maxX, maxY;
        const PictureBlock block = GeoTiffToDIB(path.c_str(), &minX, &minY, &maxX, &maxY);
        if (block.size() < 40)
            return false;
        std::int32_t w, h;
        std::memcpy(&w, block.data() + 4, 4);
        std::memcpy(&h, block.data() + 8, 4);
        r.count = static_cast<std::uint64_t>(w) * static_cast<std::uint64_t>(std::abs(h));
        measure();
        return true;
    }
    if (kind == "grid-ours") {
        CAsciiDemFile grid;
        if (!grid.Read(path.c_str(), 0))
            return false;
        r.count = static_cast<std::uint64_t>(grid.GetColumns()) * static_cast<std::uint64_t>(grid.GetRows());
        measure();
        return true;
    }
    if (kind == "dxf-gdal" || kind == "shape-gdal") {
        GDALDatasetH dataset = GDALOpenEx(path.c_str(), GDAL_OF_VECTOR | GDAL_OF_READONLY, nullptr, nullptr, nullptr);
        if (!dataset)
            return false;
        OGRLayerH layer = GDALDatasetGetLayer(dataset, 0);
        OGRFeatureH feature;
        while ((feature = OGR_L_GetNextFeature(layer)) != nullptr) {
            r.points += PointsOf(OGR_F_GetGeometryRef(feature));
            for (int f = 0; f < OGR_F_GetFieldCount(feature); ++f)
                (void)OGR_F_GetFieldAsString(feature, f);
            OGR_F_Destroy(feature);
            ++r.count;
        }
        measure();
        GDALClose(dataset);
        return true;
    }
    if (kind == "tiff-gdal" || kind == "grid-gdal") {
        GDALDatasetH dataset = GDALOpen(path.c_str(), GA_ReadOnly);
        if (!dataset)
            return false;
        const int w = GDALGetRasterXSize(dataset), h = GDALGetRasterYSize(dataset);
        bool read = false;
        if (kind == "tiff-gdal") {
            std::vector<std::uint8_t> pixels(std::size_t{3} * w * h);
            int bands[3] = {3, 2, 1};
            read = GDALDatasetRasterIO(dataset, GF_Read, 0, 0, w, h, pixels.data(), w, h, GDT_Byte, 3, bands, 3, 3 * w,
                                       1) == CE_None;
            if (read)
                measure();
        }
        else {
            std::vector<float> band(std::size_t{1} * w * h);
            read = GDALRasterIO(GDALGetRasterBand(dataset, 1), GF_Read, 0, 0, w, h, band.data(), w, h, GDT_Float32, 0,
                                0) == CE_None;
            if (read)
                measure();
        }
        GDALClose(dataset);
        r.count = static_cast<std::uint64_t>(w) * static_cast<std::uint64_t>(h);
        return read;
    }
    return false;
}

int Child(const std::string& kind, const std::string& path)
{
    GDALAllRegister();
    // The peak is counted from here: what the program and its libraries hold at start is the baseline.
    std::ofstream("/proc/self/clear_refs") << "5";
    const long before = StatusKiB("VmRSS");
    long held = -1;
    Reading r;
    if (!Read(kind, path, r, [&] { held = StatusKiB("VmRSS"); }))
        return 1;
    const long peak = StatusKiB("VmHWM");
    std::printf("%llu %llu %ld %ld %ld\n", static_cast<unsigned long long>(r.count),
                static_cast<unsigned long long>(r.points), before, held, peak);
    return 0;
}

// ---- the files

std::string Folder()
{
    static const std::string folder = [] {
        const auto path = fs::temp_directory_path() / ("reader-memory-bench-" + std::to_string(::getpid()));
        fs::create_directories(path);
        return path.string();
    }();
    return folder;
}

// A drawing of polylines ten-vertex LWPOLYLINEs, with a header, a layer table and no blocks.
std::string WriteDxf(int polylines)
{
    const std::string path = Folder() + "/lwpolylines-" + std::to_string(polylines) + ".dxf";
    FILE* out = std::fopen(path.c_str(), "wb");
    if (!out)
        std::abort();
    const double maxX = 1000 * 20.0 + 14, maxY = (polylines / 1000) * 20.0 + 1;
    std::fprintf(out, "  0\nSECTION\n  2\nHEADER\n  9\n$ACADVER\n  1\nAC1015\n  9\n$EXTMIN\n 10\n200000.0\n 20\n400000.0\n"
                      "  9\n$EXTMAX\n 10\n%.1f\n 20\n%.1f\n  0\nENDSEC\n",
                 200000 + maxX, 400000 + maxY);
    std::fprintf(out, "  0\nSECTION\n  2\nTABLES\n  0\nTABLE\n  2\nLAYER\n 70\n1\n  0\nLAYER\n  2\n0\n 70\n0\n 62\n7\n"
                      "  6\nCONTINUOUS\n  0\nENDTAB\n  0\nENDSEC\n  0\nSECTION\n  2\nBLOCKS\n  0\nENDSEC\n");
    std::fprintf(out, "  0\nSECTION\n  2\nENTITIES\n");
    for (int i = 0; i < polylines; ++i) {
        const double x = 200000 + (i % 1000) * 20.0, y = 400000 + (i / 1000) * 20.0;
        std::fprintf(out, "  0\nLWPOLYLINE\n  5\n%X\n100\nAcDbEntity\n  8\n0\n100\nAcDbPolyline\n 90\n10\n 70\n0\n", 0x100 + i);
        for (int k = 0; k < 10; ++k)
            std::fprintf(out, " 10\n%.3f\n 20\n%.3f\n", x + k * 1.5, y + (k % 3) * 0.25);
    }
    std::fprintf(out, "  0\nENDSEC\n  0\nEOF\n");
    std::fclose(out);
    return path;
}

void PutBig32(std::vector<std::uint8_t>& out, std::size_t at, std::uint32_t v)
{
    out[at] = static_cast<std::uint8_t>(v >> 24);
    out[at + 1] = static_cast<std::uint8_t>(v >> 16);
    out[at + 2] = static_cast<std::uint8_t>(v >> 8);
    out[at + 3] = static_cast<std::uint8_t>(v);
}

template <typename T>
void PutLittle(std::vector<std::uint8_t>& out, std::size_t at, T v)
{
    std::memcpy(out.data() + at, &v, sizeof v);
}

// A polygon shapefile of count 40-vertex rings with a table of a text, a number, an integer and a date.
std::string WriteShapefile(int count)
{
    constexpr int Vertices = 40;
    const std::string base = Folder() + "/polygons-" + std::to_string(count);
    constexpr std::uint32_t Content = 4 + 32 + 4 + 4 + 4 + 16 * Vertices;
    std::vector<std::uint8_t> header(100, 0);
    const auto headerFor = [&](std::uint64_t bytes) {
        std::fill(header.begin(), header.end(), 0);
        PutBig32(header, 0, 9994);
        PutBig32(header, 24, static_cast<std::uint32_t>(bytes / 2));
        PutLittle<std::int32_t>(header, 28, 1000);
        PutLittle<std::int32_t>(header, 32, 5);
        PutLittle<double>(header, 36, 200000 - 50);
        PutLittle<double>(header, 44, 400000 - 50);
        PutLittle<double>(header, 52, 200000 + 400 * 100.0 + 50);
        PutLittle<double>(header, 60, 400000 + (count / 400 + 1) * 100.0 + 50);
    };
    std::ofstream shp(base + ".shp", std::ios::binary), shx(base + ".shx", std::ios::binary);
    headerFor(100 + static_cast<std::uint64_t>(count) * (8 + Content));
    shp.write(reinterpret_cast<const char*>(header.data()), 100);
    headerFor(100 + static_cast<std::uint64_t>(count) * 8);
    shx.write(reinterpret_cast<const char*>(header.data()), 100);
    std::vector<std::uint8_t> record(8 + Content);
    std::vector<std::uint8_t> entry(8);
    std::uint64_t offset = 100;
    for (int i = 0; i < count; ++i) {
        const double cx = 200000 + (i % 400) * 100.0, cy = 400000 + (i / 400) * 100.0;
        PutBig32(record, 0, static_cast<std::uint32_t>(i + 1));
        PutBig32(record, 4, Content / 2);
        PutLittle<std::int32_t>(record, 8, 5);
        PutLittle<double>(record, 12, cx - 45);
        PutLittle<double>(record, 20, cy - 45);
        PutLittle<double>(record, 28, cx + 45);
        PutLittle<double>(record, 36, cy + 45);
        PutLittle<std::int32_t>(record, 44, 1);
        PutLittle<std::int32_t>(record, 48, Vertices);
        PutLittle<std::int32_t>(record, 52, 0);
        for (int k = 0; k < Vertices; ++k) {
            const double a = -2 * M_PI * (k % (Vertices - 1)) / (Vertices - 1);
            const double r = 40 + (k * 7 % 5);
            PutLittle<double>(record, 56 + 16 * k, k == Vertices - 1 ? cx + 40 : cx + r * std::cos(a));
            PutLittle<double>(record, 64 + 16 * k, k == Vertices - 1 ? cy : cy + r * std::sin(a));
        }
        shp.write(reinterpret_cast<const char*>(record.data()), static_cast<std::streamsize>(record.size()));
        PutBig32(entry, 0, static_cast<std::uint32_t>(offset / 2));
        PutBig32(entry, 4, Content / 2);
        shx.write(reinterpret_cast<const char*>(entry.data()), 8);
        offset += record.size();
    }
    // The table: NAME C(20), AREA N(10,2), CNT N(10), DAY D.
    struct Field {
        const char* name;
        char type;
        std::uint8_t length, decimals;
    };
    const std::array<Field, 4> fields = {{{"NAME", 'C', 20, 0}, {"AREA", 'N', 10, 2}, {"CNT", 'N', 10, 0}, {"DAY", 'D', 8, 0}}};
    const std::uint16_t headerLength = 32 + 32 * fields.size() + 1;
    const std::uint16_t recordLength = 1 + 20 + 10 + 10 + 8;
    std::vector<std::uint8_t> dbf(headerLength, 0);
    dbf[0] = 3;
    dbf[1] = 124;
    dbf[2] = 1;
    dbf[3] = 1;
    PutLittle<std::uint32_t>(dbf, 4, static_cast<std::uint32_t>(count));
    PutLittle<std::uint16_t>(dbf, 8, headerLength);
    PutLittle<std::uint16_t>(dbf, 10, recordLength);
    for (std::size_t f = 0; f < fields.size(); ++f) {
        std::memcpy(dbf.data() + 32 + 32 * f, fields[f].name, std::strlen(fields[f].name));
        dbf[32 + 32 * f + 11] = static_cast<std::uint8_t>(fields[f].type);
        dbf[32 + 32 * f + 16] = fields[f].length;
        dbf[32 + 32 * f + 17] = fields[f].decimals;
    }
    dbf[headerLength - 1] = 0x0D;
    std::ofstream table(base + ".dbf", std::ios::binary);
    table.write(reinterpret_cast<const char*>(dbf.data()), static_cast<std::streamsize>(dbf.size()));
    char row[64];
    for (int i = 0; i < count; ++i) {
        std::snprintf(row, sizeof row, " %-20s%10.2f%10d2020%02d%02d", ("zone" + std::to_string(i)).c_str(),
                      (i % 1000) + 0.25, i, 1 + i % 9, 10 + i % 10);
        table.write(row, recordLength);
    }
    table.put(0x1A);
    return base + ".shp";
}

// An RGB GeoTIFF of side × side pixels in strips, pixel-interleaved, written through GDAL.
std::string WriteGeoTiff(int side)
{
    const std::string path = Folder() + "/rgb-" + std::to_string(side) + ".tif";
    GDALDriverH driver = GDALGetDriverByName("GTiff");
    const char* options[] = {"INTERLEAVE=PIXEL", nullptr};
    GDALDatasetH dataset = GDALCreate(driver, path.c_str(), side, side, 3, GDT_Byte, const_cast<char**>(options));
    if (!dataset)
        std::abort();
    double transform[6] = {200000, 1, 0, 400000.0 + side, 0, -1};
    GDALSetGeoTransform(dataset, transform);
    std::vector<std::uint8_t> row(std::size_t{3} * side);
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            row[3 * x] = static_cast<std::uint8_t>(x ^ y);
            row[3 * x + 1] = static_cast<std::uint8_t>(x + 2 * y);
            row[3 * x + 2] = static_cast<std::uint8_t>(y);
        }
        if (GDALDatasetRasterIO(dataset, GF_Write, 0, y, side, 1, row.data(), side, 1, GDT_Byte, 3, nullptr, 3, 3 * side,
                                1) != CE_None)
            std::abort();
    }
    GDALClose(dataset);
    return path;
}

// An ASCII grid of side × side heights with two decimals.
std::string WriteGrid(int side)
{
    const std::string path = Folder() + "/grid-" + std::to_string(side) + ".asc";
    FILE* out = std::fopen(path.c_str(), "wb");
    if (!out)
        std::abort();
    std::fprintf(out, "ncols %d\nnrows %d\nxllcorner 200000\nyllcorner 400000\ncellsize 10\nNODATA_value -9999\n", side, side);
    std::uint32_t state = 5;
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            state = state * 1664525u + 1013904223u;
            std::fprintf(out, x ? " %.2f" : "%.2f", (state >> 8) % 200000 / 100.0 - 50);
        }
        std::fputc('\n', out);
    }
    std::fclose(out);
    return path;
}

// ---- the parent: every reading in a process of its own

struct Measured {
    bool ok = false;
    std::uint64_t count = 0, points = 0;
    double before = 0, held = 0, peak = 0;  // MiB
};

Measured Run(const std::string& self, const std::string& kind, const std::string& path)
{
    Measured m;
    const std::string command = "'" + self + "' --read " + kind + " '" + path + "'";
    FILE* child = ::popen(command.c_str(), "r");
    if (!child)
        return m;
    unsigned long long count = 0, points = 0;
    long before = 0, held = 0, peak = 0;
    const int fields = std::fscanf(child, "%llu %llu %ld %ld %ld", &count, &points, &before, &held, &peak);
    m.ok = ::pclose(child) == 0 && fields == 5;
    m.count = count;
    m.points = points;
    m.before = before / 1024.0;
    m.held = held / 1024.0;
    m.peak = peak / 1024.0;
    return m;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc == 4 && std::string(argv[1]) == "--read")
        return Child(argv[2], argv[3]);
    const std::string self = fs::canonical("/proc/self/exe").string();
    GDALAllRegister();
    struct Format {
        const char* name;
        const char* unit;
        std::array<int, 3> sizes;
        std::string (*write)(int);
    };
    const Format formats[] = {
        {"dxf", "polylines", {100000, 200000, 300000}, &WriteDxf},
        {"shape", "polygons", {39000, 117000, 351000}, &WriteShapefile},
        {"tiff", "side", {2048, 4096, 8192}, &WriteGeoTiff},
        {"grid", "side", {1000, 2000, 4000}, &WriteGrid},
    };
    bool passed = true;
    const auto miss = [&](const std::string& what) {
        std::printf("  MISSED: %s\n", what.c_str());
        passed = false;
    };
    std::printf("%-6s %9s %8s | %-26s | %-26s | %s\n", "format", "size", "file MB", "ours: base/held/peak MB",
                "GDAL: base/held/peak MB", "count");
    for (const Format& format : formats) {
        if (argc == 2 && argv[1] != std::string(format.name))
            continue;  // one format only, when it is named
        double firstPeak = 0;
        for (std::size_t s = 0; s < format.sizes.size(); ++s) {
            const std::string path = format.write(format.sizes[s]);
            std::uintmax_t bytes = 0;
            for (const char* ext : {".shx", ".dbf"})
                if (std::string(format.name) == "shape")
                    bytes += fs::file_size(path.substr(0, path.size() - 4) + ext);
            bytes += fs::file_size(path);
            const Measured ours = Run(self, std::string(format.name) + "-ours", path);
            const Measured gdal = Run(self, std::string(format.name) + "-gdal", path);
            std::printf("%-6s %9d %8.1f | %7.1f %8.1f %8.1f | %7.1f %8.1f %8.1f | %llu\n", format.name, format.sizes[s],
                        bytes / MiB, ours.before, ours.held, ours.peak, gdal.before, gdal.held, gdal.peak,
                        static_cast<unsigned long long>(ours.count));
            const std::string label = std::string(format.name) + " " + std::to_string(format.sizes[s]) + ": ";
            if (!ours.ok || !gdal.ok) {
                miss(label + "a reading failed");
                continue;
            }
            if (ours.count != gdal.count)
                miss(label + "read " + std::to_string(ours.count) + " against GDAL's " + std::to_string(gdal.count));
            // A reader that drops points would look leaner: its points are GDAL's, and the target counts GDAL's.
            const bool vector = std::string(format.name) == "dxf" || std::string(format.name) == "shape";
            if (vector && ours.points != gdal.points)
                miss(label + "read " + std::to_string(ours.points) + " points against GDAL's " + std::to_string(gdal.points));
            if (std::string(format.name) == "shape") {
                if (s == 0)
                    firstPeak = ours.peak;
                if (ours.peak > gdal.peak + 20)
                    miss(label + "peak more than GDAL's + 20 MB");
                if (ours.peak > firstPeak + 16)
                    miss(label + "peak grew more than 16 MB above the smallest file's");
            }
            if (std::string(format.name) == "dxf") {
                const double pointBytes = static_cast<double>(gdal.points) * 16 / MiB;
                const double held = ours.held - ours.before, peak = ours.peak - ours.before;
                std::printf("         points %.1f MB, held %.1f MB (%.2f×), peak %.1f MB (held + %.1f)\n", pointBytes,
                            held, held / pointBytes, peak, peak - held);
                if (held > 1.5 * pointBytes)
                    miss(label + "held more than 1.5 × the points' bytes");
                if (peak > held + 16)
                    miss(label + "peak more than 16 MB above what is held");
            }
            fs::remove(path);
            if (std::string(format.name) == "shape")
                for (const char* ext : {".shx", ".dbf"})
                    fs::remove(path.substr(0, path.size() - 4) + ext);
        }
    }
    fs::remove_all(Folder());
    std::printf(passed ? "every target met\n" : "a target was missed\n");
    return passed ? 0 : 1;
}
