// GIFRead of a 4096 × 4096 GIF against GDAL reading it (target: at most 1.0×), and GeoTiffToDIB of an
// 8192 × 8192 RGB GeoTIFF against GDALDatasetRasterIO (target: within 1.5×). The files are written
// into the temporary folder at start: the GIF by CGifFile's writer, the GeoTIFF through GDAL. Each of
// our readings is held against GDAL's, every pixel.
#include "maplib/codecs/gif/CGifFile.h"
#include "maplib/codecs/tiff/GeoTiff.h"

#include <benchmark/benchmark.h>
#include <gdal.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <random>
#include <string>
#include <unistd.h>
#include <utility>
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

// GDAL's reading of the GIF: its indices through the band's colour table into red, green and blue
// bytes of every pixel, top row first, rows packed (as GIFRead gives them); empty when GDAL cannot read
// the file.
std::vector<std::uint8_t> GdalGifRgb(const std::string& path, int* width, int* height)
{
    GDALDatasetH dataset = GDALOpen(path.c_str(), GA_ReadOnly);
    if (!dataset)
        return {};
    const int w = GDALGetRasterXSize(dataset), h = GDALGetRasterYSize(dataset);
    GDALRasterBandH band = GDALGetRasterBand(dataset, 1);
    GDALColorTableH table = GDALGetRasterColorTable(band);
    std::vector<std::uint8_t> indices(static_cast<std::size_t>(w) * h);
    if (!table || GDALRasterIO(band, GF_Read, 0, 0, w, h, indices.data(), w, h, GDT_Byte, 0, 0) != CE_None) {
        GDALClose(dataset);
        return {};
    }
    std::uint8_t rgb[256][3] = {};
    for (int i = 0; i < std::min(256, GDALGetColorEntryCount(table)); ++i) {
        const GDALColorEntry* entry = GDALGetColorEntry(table, i);
        rgb[i][0] = static_cast<std::uint8_t>(entry->c1);
        rgb[i][1] = static_cast<std::uint8_t>(entry->c2);
        rgb[i][2] = static_cast<std::uint8_t>(entry->c3);
    }
    GDALClose(dataset);
    std::vector<std::uint8_t> picture(indices.size() * 3);
    std::uint8_t* out = picture.data();
    for (const std::uint8_t index : indices) {
        out[0] = rgb[index][0];
        out[1] = rgb[index][1];
        out[2] = rgb[index][2];
        out += 3;
    }
    *width = w;
    *height = h;
    return picture;
}

// GDAL's reading of the GeoTIFF: blue, green and red bytes of every pixel (as a picture block holds
// them), top row first, rows packed; empty when GDAL cannot read the file.
std::vector<std::uint8_t> GdalTiffBgr(const std::string& path, int* width, int* height)
{
    GDALDatasetH dataset = GDALOpen(path.c_str(), GA_ReadOnly);
    if (!dataset)
        return {};
    const int w = GDALGetRasterXSize(dataset), h = GDALGetRasterYSize(dataset);
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(w) * h * 3);
    int bands[] = {3, 2, 1};
    const bool read = GDALGetRasterCount(dataset) == 3 &&
                      GDALDatasetRasterIO(dataset, GF_Read, 0, 0, w, h, pixels.data(), w, h, GDT_Byte, 3, bands, 3,
                                          3 * static_cast<GSpacing>(w), 1) == CE_None;
    GDALClose(dataset);
    if (!read)
        return {};
    *width = w;
    *height = h;
    return pixels;
}

// The pixel at which two pictures of width × height, 3 bytes a pixel, first differ, top row first:
// ourRow(y) gives our row y from the top, reference holds the reference's rows packed. Empty when they
// agree at every pixel.
template <typename OurRow>
std::optional<std::pair<int, int>> FirstDifference(int width, int height, OurRow ourRow,
                                                   const std::vector<std::uint8_t>& reference)
{
    const std::size_t rowBytes = std::size_t{3} * static_cast<std::size_t>(width);
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* ours = ourRow(y);
        const std::uint8_t* theirs = reference.data() + rowBytes * static_cast<std::size_t>(y);
        if (std::memcmp(ours, theirs, rowBytes) != 0)
            for (int x = 0; x < width; ++x)
                if (std::memcmp(ours + 3 * x, theirs + 3 * x, 3) != 0)
                    return std::pair{x, y};
    }
    return std::nullopt;
}

// Ends the benchmark with an error when the reading is not GDAL's picture, every pixel alike: the
// sizes first, then the first pixel that differs. The counter "checked" says it held.
template <typename OurRow>
void CheckPixels(benchmark::State& state, int width, int height, OurRow ourRow, int referenceWidth,
                 int referenceHeight, const std::vector<std::uint8_t>& reference)
{
    static std::string message;
    if (reference.empty()) {
        state.SkipWithError("GDAL could not read the file to check against");
        return;
    }
    if (width != referenceWidth || height != referenceHeight) {
        message = "the picture is " + std::to_string(width) + " x " + std::to_string(height) + ", GDAL's " +
                  std::to_string(referenceWidth) + " x " + std::to_string(referenceHeight);
        state.SkipWithError(message.c_str());
        return;
    }
    if (const auto at = FirstDifference(width, height, ourRow, reference)) {
        message = "the picture differs from GDAL's at pixel (" + std::to_string(at->first) + ", " +
                  std::to_string(at->second) + ")";
        state.SkipWithError(message.c_str());
        return;
    }
    state.counters["checked"] = 1;
}

// Both readers do the same work: the file to red, green and blue bytes of every pixel (GIFRead
// through its palette, GDAL its indices through the band's colour table). The last picture read is
// held against GDAL's, every pixel.
void GifCartavel(benchmark::State& state)
{
    const std::string& path = GifPath();
    std::vector<std::uint8_t> picture;
    unsigned w = 0, h = 0;
    for (auto _ : state) {
        CGifFile reader;
        picture = reader.GIFRead(path, &w, &h);
        benchmark::DoNotOptimize(picture.data());
        if (picture.size() != std::size_t{w} * h * 3) {
            state.SkipWithError("GIFRead gave no picture of its size");
            return;
        }
    }
    GDALAllRegister();
    int referenceWidth = 0, referenceHeight = 0;
    const std::vector<std::uint8_t> reference = GdalGifRgb(path, &referenceWidth, &referenceHeight);
    CheckPixels(
        state, static_cast<int>(w), static_cast<int>(h),
        [&](int y) { return picture.data() + std::size_t{3} * w * static_cast<std::size_t>(y); }, referenceWidth,
        referenceHeight, reference);
}
BENCHMARK(GifCartavel)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void GifGdal(benchmark::State& state)
{
    const std::string& path = GifPath();
    GDALAllRegister();
    for (auto _ : state) {
        int w = 0, h = 0;
        const std::vector<std::uint8_t> picture = GdalGifRgb(path, &w, &h);
        benchmark::DoNotOptimize(picture.data());
        if (w != 4096 || h != 4096) {
            state.SkipWithError("GDAL gave no 4096 x 4096 picture");
            break;
        }
    }
}
BENCHMARK(GifGdal)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// The last picture block read is held against GDAL's reading, every pixel: a 24-bit block holds its
// rows bottom row first, each padded to 4 bytes.
void GeoTiffCartavel(benchmark::State& state)
{
    const std::string& path = TiffPath();
    PictureBlock block;
    for (auto _ : state) {
        double minX, minY, maxX, maxY;
        block = GeoTiffToDIB(path.c_str(), &minX, &minY, &maxX, &maxY);
        if (block.empty()) {
            state.SkipWithError("GeoTiffToDIB gave nothing");
            return;
        }
        benchmark::DoNotOptimize(block.data());
    }
    const int w = DibWidth(block).value_or(0), h = DibHeight(block).value_or(0);
    const int bitCount = block.size() >= 16 ? block[14] | block[15] << 8 : 0;
    const std::size_t offset = DibBitsOffset(block).value_or(block.size());
    const std::size_t stride = DibStride(w, 24);
    if (bitCount != 24 || w <= 0 || h <= 0 || offset + stride * static_cast<std::size_t>(h) > block.size()) {
        state.SkipWithError("GeoTiffToDIB gave no 24-bit picture of its size");
        return;
    }
    GDALAllRegister();
    int referenceWidth = 0, referenceHeight = 0;
    const std::vector<std::uint8_t> reference = GdalTiffBgr(path, &referenceWidth, &referenceHeight);
    CheckPixels(
        state, w, h, [&](int y) { return block.data() + offset + stride * static_cast<std::size_t>(h - 1 - y); },
        referenceWidth, referenceHeight, reference);
}
BENCHMARK(GeoTiffCartavel)->Unit(benchmark::kMillisecond);

void GeoTiffGdal(benchmark::State& state)
{
    const std::string& path = TiffPath();
    GDALAllRegister();
    for (auto _ : state) {
        int w = 0, h = 0;
        const std::vector<std::uint8_t> pixels = GdalTiffBgr(path, &w, &h);
        benchmark::DoNotOptimize(pixels.data());
        if (pixels.empty()) {
            state.SkipWithError("GDAL could not read the GeoTIFF");
            break;
        }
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
