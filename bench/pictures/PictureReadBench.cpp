// GIFRead of a 4096 × 4096 GIF against GDAL reading it (target: at most 1.0×), and GeoTiffToDIB of an
// 8192 × 8192 RGB GeoTIFF against GDALDatasetRasterIO (target: at most 1.0×; the picture is held
// against GDAL's pixels). The files are written into the temporary folder at start: the GIF by
// CGifFile's writer, the GeoTIFF through GDAL.
#include "maplib/codecs/gif/CGifFile.h"
#include "maplib/codecs/tiff/GeoTiff.h"

#include <benchmark/benchmark.h>
#include <gdal.h>

#include <algorithm>
#include <cstring>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

std::string Folder()
{
    static const std::string folder = [] {
        const auto path = std::filesystem::temp_directory_path() / ("picture-bench-" + std::to_string(::getpid()));
        std::filesystem::create_directories(path);
        return path.string();
    }();
    return folder;
}

// A picture of smooth bands with noise: compresses like a map, not like white noise.
std::vector<std::uint8_t> Bands(unsigned side, int colours)
{
    std::vector<std::uint8_t> values(std::size_t{side} * side);
    std::mt19937 random(5);
    for (unsigned y = 0; y < side; ++y)
        for (unsigned x = 0; x < side; ++x)
            values[std::size_t{y} * side + x] = static_cast<std::uint8_t>(((x / 16 + y / 24) + (random() % 8 == 0)) % colours);
    return values;
}

const std::string& GifPath()
{
    static const std::string path = [] {
        const unsigned side = 4096;
        std::vector<int> red(256), green(256), blue(256);
        for (int i = 0; i < 256; ++i) {
            red[i] = i;
            green[i] = 255 - i;
            blue[i] = (i * 7) & 0xFF;
        }
        const std::string file = Folder() + "/map.gif";
        CGifFile writer;
        if (!writer.GIFWrite(Bands(side, 200).data(), file, side, side, 0, red.data(), green.data(), blue.data()))
            std::abort();
        return file;
    }();
    return path;
}

const std::string& TiffPath()
{
    static const std::string path = [] {
        const int side = 8192;
        const std::string file = Folder() + "/map.tif";
        GDALAllRegister();
        GDALDriverH driver = GDALGetDriverByName("GTiff");
        char* options[] = {const_cast<char*>("INTERLEAVE=PIXEL"), nullptr};
        GDALDatasetH dataset = GDALCreate(driver, file.c_str(), side, side, 3, GDT_Byte, options);
        if (!dataset)
            std::abort();
        double transform[6] = {200000, 1, 0, 600000, 0, -1};
        GDALSetGeoTransform(dataset, transform);
        const std::vector<std::uint8_t> band = Bands(side, 256);
        for (int b = 1; b <= 3; ++b)
            if (GDALRasterIO(GDALGetRasterBand(dataset, b), GF_Write, 0, 0, side, side, const_cast<std::uint8_t*>(band.data()),
                             side, side, GDT_Byte, 0, 0) != CE_None)
                std::abort();
        GDALClose(dataset);
        return file;
    }();
    return path;
}

// Both readers do the same work: the file to red, green and blue bytes of every pixel (GIFRead
// through its palette, GDAL its indices through the band's colour table). Each checks its picture.
void GifCartavel(benchmark::State& state)
{
    const std::string& path = GifPath();
    for (auto _ : state) {
        CGifFile reader;
        unsigned w = 0, h = 0;
        auto picture = reader.GIFRead(path, &w, &h);
        benchmark::DoNotOptimize(picture.data());
        if (w != 4096 || h != 4096 || picture.size() != std::size_t{w} * h * 3) {
            state.SkipWithError("GIFRead gave no 4096 x 4096 picture");
            break;
        }
    }
}
BENCHMARK(GifCartavel)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void GifGdal(benchmark::State& state)
{
    const std::string& path = GifPath();
    GDALAllRegister();
    for (auto _ : state) {
        GDALDatasetH dataset = GDALOpen(path.c_str(), GA_ReadOnly);
        if (!dataset) {
            state.SkipWithError("GDAL could not open the GIF");
            break;
        }
        const int w = GDALGetRasterXSize(dataset), h = GDALGetRasterYSize(dataset);
        GDALRasterBandH band = GDALGetRasterBand(dataset, 1);
        GDALColorTableH table = GDALGetRasterColorTable(band);
        std::vector<std::uint8_t> indices(static_cast<std::size_t>(w) * h);
        if (!table || GDALRasterIO(band, GF_Read, 0, 0, w, h, indices.data(), w, h, GDT_Byte, 0, 0) != CE_None) {
            state.SkipWithError("GDAL could not read the GIF");
            GDALClose(dataset);
            break;
        }
        std::uint8_t rgb[256][3] = {};
        for (int i = 0; i < std::min(256, GDALGetColorEntryCount(table)); ++i) {
            const GDALColorEntry* entry = GDALGetColorEntry(table, i);
            rgb[i][0] = static_cast<std::uint8_t>(entry->c1);
            rgb[i][1] = static_cast<std::uint8_t>(entry->c2);
            rgb[i][2] = static_cast<std::uint8_t>(entry->c3);
        }
        std::vector<std::uint8_t> picture(indices.size() * 3);
        std::uint8_t* out = picture.data();
        for (const std::uint8_t index : indices) {
            out[0] = rgb[index][0];
            out[1] = rgb[index][1];
            out[2] = rgb[index][2];
            out += 3;
        }
        benchmark::DoNotOptimize(picture.data());
        GDALClose(dataset);
        if (w != 4096 || h != 4096) {
            state.SkipWithError("GDAL gave no 4096 x 4096 picture");
            break;
        }
    }
}
BENCHMARK(GifGdal)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// GDAL's reading of the GeoTIFF: blue, green and red bytes of every pixel as the picture block holds
// them, rows top down; empty when GDAL cannot read the file.
std::vector<std::uint8_t> GdalBgr(const std::string& path, int& width, int& height)
{
    GDALDatasetH dataset = GDALOpen(path.c_str(), GA_ReadOnly);
    if (!dataset)
        return {};
    width = GDALGetRasterXSize(dataset);
    height = GDALGetRasterYSize(dataset);
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * height * 3);
    int bands[] = {3, 2, 1};
    const CPLErr read = GDALDatasetRasterIO(dataset, GF_Read, 0, 0, width, height, pixels.data(), width, height, GDT_Byte,
                                            3, bands, 3, 3 * width, 1);
    GDALClose(dataset);
    if (read != CE_None)
        pixels.clear();
    return pixels;
}

// The rows of the picture block (bottom row first, padded to 4 bytes) against GDAL's pixels.
bool SamePixels(const PictureBlock& block, const std::vector<std::uint8_t>& reference, int width, int height)
{
    const auto offset = DibBitsOffset(block);
    if (!offset || DibWidth(block) != width || DibHeight(block) != height || reference.empty())
        return false;
    const std::size_t row = std::size_t(width) * 3;
    const std::size_t stride = DibStride(width, 24);
    if (block.size() < *offset + stride * static_cast<std::size_t>(height))
        return false;
    for (int y = 0; y < height; ++y)
        if (std::memcmp(block.data() + *offset + stride * static_cast<std::size_t>(height - 1 - y),
                        reference.data() + row * static_cast<std::size_t>(y), row) != 0)
            return false;
    return true;
}

// After the timed reads, the picture is held against GDAL's pixels of the same file.
void GeoTiffCartavel(benchmark::State& state)
{
    const std::string& path = TiffPath();
    double minX, minY, maxX, maxY;
    for (auto _ : state) {
        PictureBlock block = GeoTiffToDIB(path.c_str(), &minX, &minY, &maxX, &maxY);
        if (block.empty())
            state.SkipWithError("GeoTiffToDIB gave nothing");
        benchmark::DoNotOptimize(block.data());
    }
    int width = 0, height = 0;
    const std::vector<std::uint8_t> reference = GdalBgr(path, width, height);
    if (!SamePixels(GeoTiffToDIB(path.c_str(), &minX, &minY, &maxX, &maxY), reference, width, height)) {
        state.SkipWithError("GeoTiffToDIB's pixels differ from GDAL's");
        return;
    }
    state.counters["checked"] = 1;
}
BENCHMARK(GeoTiffCartavel)->Unit(benchmark::kMillisecond);

void GeoTiffGdal(benchmark::State& state)
{
    const std::string& path = TiffPath();
    GDALAllRegister();
    for (auto _ : state) {
        int width = 0, height = 0;
        const std::vector<std::uint8_t> pixels = GdalBgr(path, width, height);
        if (pixels.empty())
            state.SkipWithError("GDAL could not read the GeoTIFF");
        benchmark::DoNotOptimize(pixels.data());
    }
}
BENCHMARK(GeoTiffGdal)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    std::filesystem::remove_all(Folder());
    return 0;
}
