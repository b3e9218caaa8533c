// GIFRead of a 4096 × 4096 GIF against GDAL reading it (target: at most 1.0×), and GeoTiffToDIB of an
// 8192 × 8192 RGB GeoTIFF against GDALDatasetRasterIO (target: at most 1.0×). The files are written
// into the temporary folder at start: the GIF by CGifFile's writer, the GeoTIFF through GDAL. Each of
// our readings is held against GDAL's, every pixel.
#include "bench/support/BenchRun.h"
#include "maplib/codecs/gif/CGifFile.h"
#include "maplib/codecs/tiff/GeoTiff.h"

#include <benchmark/benchmark.h>
#include <gdal.h>

#include <algorithm>
#include <array>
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

// A picture as GDAL reads it: 3 bytes a pixel, top row first, rows packed.
struct GdalPicture {
    std::vector<std::uint8_t> pixels;  // empty when GDAL cannot read the file
    int width = 0, height = 0;
};

// GDAL's reading of the file: with one band, its indices through the band's colour table into red,
// green and blue (as GIFRead gives them); with three, the bands named in the order given, interleaved.
GdalPicture GdalPixels(const std::string& path, std::array<int, 3> bands, int bandCount)
{
    GdalPicture picture;
    GDALDatasetH dataset = GDALOpen(path.c_str(), GA_ReadOnly);
    if (!dataset || GDALGetRasterCount(dataset) != bandCount) {
        if (dataset)
            GDALClose(dataset);
        return picture;
    }
    const int w = GDALGetRasterXSize(dataset), h = GDALGetRasterYSize(dataset);
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(w) * h * 3);
    bool read = false;
    if (bandCount == 3) {
        read = GDALDatasetRasterIO(dataset, GF_Read, 0, 0, w, h, pixels.data(), w, h, GDT_Byte, 3, bands.data(), 3,
                                   3 * w, 1) == CE_None;
    } else if (GDALRasterBandH band = GDALGetRasterBand(dataset, 1); GDALColorTableH table = GDALGetRasterColorTable(band)) {
        std::vector<std::uint8_t> indices(static_cast<std::size_t>(w) * h);
        read = GDALRasterIO(band, GF_Read, 0, 0, w, h, indices.data(), w, h, GDT_Byte, 0, 0) == CE_None;
        std::uint8_t rgb[256][3] = {};
        for (int i = 0; i < std::min(256, GDALGetColorEntryCount(table)); ++i) {
            const GDALColorEntry* entry = GDALGetColorEntry(table, i);
            rgb[i][0] = static_cast<std::uint8_t>(entry->c1);
            rgb[i][1] = static_cast<std::uint8_t>(entry->c2);
            rgb[i][2] = static_cast<std::uint8_t>(entry->c3);
        }
        std::uint8_t* out = pixels.data();
        for (const std::uint8_t index : indices) {
            out[0] = rgb[index][0];
            out[1] = rgb[index][1];
            out[2] = rgb[index][2];
            out += 3;
        }
    }
    GDALClose(dataset);
    if (read)
        picture = {std::move(pixels), w, h};
    return picture;
}

// The GIF's colours, red, green and blue.
GdalPicture GdalGifRgb(const std::string& path) { return GdalPixels(path, {1, 0, 0}, 1); }
// The GeoTIFF's blue, green and red bytes, as a picture block holds them.
GdalPicture GdalTiffBgr(const std::string& path) { return GdalPixels(path, {3, 2, 1}, 3); }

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
void CheckPixels(benchmark::State& state, int width, int height, OurRow ourRow, const GdalPicture& reference)
{
    static std::string message;
    if (reference.pixels.empty()) {
        state.SkipWithError("GDAL could not read the file to check against");
        return;
    }
    if (width != reference.width || height != reference.height) {
        message = "the picture is " + std::to_string(width) + " x " + std::to_string(height) + ", GDAL's " +
                  std::to_string(reference.width) + " x " + std::to_string(reference.height);
        state.SkipWithError(message.c_str());
        return;
    }
    if (const auto at = FirstDifference(width, height, ourRow, reference.pixels)) {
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
    CheckPixels(
        state, static_cast<int>(w), static_cast<int>(h),
        [&](int y) { return picture.data() + std::size_t{3} * w * static_cast<std::size_t>(y); }, GdalGifRgb(path));
}
BENCHMARK(GifCartavel)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// GDAL reading the file at every iteration; a reading that fails ends the benchmark with an error.
void GdalReads(benchmark::State& state, const std::string& path, GdalPicture (*read)(const std::string&))
{
    GDALAllRegister();
    for (auto _ : state) {
        const GdalPicture picture = read(path);
        benchmark::DoNotOptimize(picture.pixels.data());
        if (picture.pixels.empty()) {
            state.SkipWithError("GDAL could not read the file");
            break;
        }
    }
}

void GifGdal(benchmark::State& state) { GdalReads(state, GifPath(), &GdalGifRgb); }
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
    CheckPixels(
        state, w, h, [&](int y) { return block.data() + offset + stride * static_cast<std::size_t>(h - 1 - y); },
        GdalTiffBgr(path));
}
BENCHMARK(GeoTiffCartavel)->Unit(benchmark::kMillisecond);

void GeoTiffGdal(benchmark::State& state) { GdalReads(state, TiffPath(), &GdalTiffBgr); }
BENCHMARK(GeoTiffGdal)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    const int status = RunBenchmarksCounted();
    std::filesystem::remove_all(Folder());
    return status;
}
