// A 4000 × 4000 grid of heights with decimals, written as an ENVI-style raw file and turned into an
// ASCII grid by gdal_translate when the program starts; then read whole by CAsciiDemFile::Read and
// by GDAL (open, read band 1 as 32-bit floats, close) once per iteration. Our last reading is held
// against GDAL's values cell by cell, bit for bit.
#include "maplib/formats/asciidem/CAsciiDemFile.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <gdal.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int Side = 4000;

const std::string& GridPath()
{
    static QTemporaryDir folder;
    static const std::string path = [] {
        const std::string root = folder.path().toStdString();
        std::vector<float> heights(std::size_t{Side} * Side);
        std::mt19937 random(5);
        std::uniform_real_distribution<float> height(-50.0f, 1950.0f);
        for (auto& h : heights)
            h = std::round(height(random) * 100.0f) / 100.0f;
        std::ofstream(root + "/grid.bil", std::ios::binary)
            .write(reinterpret_cast<const char*>(heights.data()), static_cast<std::streamsize>(heights.size() * sizeof(float)));
        std::ofstream(root + "/grid.hdr") << "BYTEORDER I\nLAYOUT BIL\nNROWS " << Side << "\nNCOLS " << Side
                                          << "\nNBANDS 1\nNBITS 32\nPIXELTYPE FLOAT\nULXMAP 200000\nULYMAP 600000\nXDIM 10\nYDIM 10\n";
        const std::string out = root + "/grid.asc";
        const std::string command = "gdal_translate -q -of AAIGrid " + root + "/grid.bil " + out;
        if (std::system(command.c_str()) != 0)
            std::abort();
        return out;
    }();
    return path;
}

// GDAL's values of the band, northern row first; empty when GDAL cannot read the grid.
std::vector<float> GdalBand(const std::string& path, std::vector<float> band)
{
    GDALDatasetH dataset = GDALOpen(path.c_str(), GA_ReadOnly);
    if (!dataset)
        return {};
    const bool read = GDALRasterIO(GDALGetRasterBand(dataset, 1), GF_Read, 0, 0, Side, Side, band.data(), Side, Side,
                                   GDT_Float32, 0, 0) == CE_None;
    GDALClose(dataset);
    return read ? band : std::vector<float>();
}

// A float's bits, so that cells are compared exactly (a NaN or -0 too).
std::uint32_t Bits(float value)
{
    return std::bit_cast<std::uint32_t>(value);
}

// Every cell of the last reading held against GDAL's value of it, bit for bit: gdal_translate wrote each
// float to 20 significant digits (1033.22998046875), its exact value or a hair from it, and both sides
// take that back to the same float (ours straight to the nearest float, GDAL's through the nearest
// double), so nothing is allowed for. A difference ends the benchmark with an error naming the first cell
// that differs (column, and row counted from the northern one, as in the file), both values to the last
// digit, and how many cells differ.
void CheckGrid(benchmark::State& state, const CAsciiDemFile& grid, const std::string& path)
{
    GDALAllRegister();
    const std::vector<float> reference = GdalBand(path, std::vector<float>(std::size_t{Side} * Side));
    if (reference.empty() || grid.GetColumns() != Side || grid.GetRows() != Side) {
        state.SkipWithError("the grid's size differs from GDAL's");
        return;
    }
    std::size_t differing = 0;
    std::string first;
    for (int row = 0; row < Side; ++row)
        for (int column = 0; column < Side; ++column) {
            const float theirs = reference[std::size_t(row) * Side + std::size_t(column)];
            const float ours = grid.GetValue(column, Side - 1 - row);  // our row 0 is the southern one
            if (Bits(ours) == Bits(theirs))
                continue;
            if (differing++ == 0) {
                char text[160];
                std::snprintf(text, sizeof text, "cell %d,%d: %.9g against GDAL's %.9g", column, row,
                              static_cast<double>(ours), static_cast<double>(theirs));
                first = text;
            }
        }
    if (differing > 0) {
        static std::string message;
        message = "differs from GDAL: " + std::to_string(differing) + " of " + std::to_string(std::size_t{Side} * Side) +
                  " cells differ, the first " + first;
        state.SkipWithError(message.c_str());
        return;
    }
    state.counters["checked"] = 1;
}

void CartavelRead(benchmark::State& state)
{
    const std::string& path = GridPath();
    std::unique_ptr<CAsciiDemFile> grid;
    for (auto _ : state) {
        grid = std::make_unique<CAsciiDemFile>();  // the one before goes here, as it would at the end of its scope
        if (!grid->Read(path.c_str(), 0)) {
            state.SkipWithError("not read");
            return;
        }
        benchmark::DoNotOptimize(grid->GetValue(0, 0));
    }
    CheckGrid(state, *grid, path);
}
BENCHMARK(CartavelRead)->Unit(benchmark::kMillisecond);

void GdalRead(benchmark::State& state)
{
    const std::string& path = GridPath();
    GDALAllRegister();
    std::vector<float> band(std::size_t{Side} * Side);
    for (auto _ : state) {
        GDALDatasetH dataset = GDALOpen(path.c_str(), GA_ReadOnly);
        if (!dataset) {
            state.SkipWithError("not opened");
            break;
        }
        if (GDALRasterIO(GDALGetRasterBand(dataset, 1), GF_Read, 0, 0, Side, Side, band.data(), Side, Side, GDT_Float32, 0, 0) != CE_None)
            state.SkipWithError("not read");
        GDALClose(dataset);
        benchmark::DoNotOptimize(band.data());
    }
}
BENCHMARK(GdalRead)->Unit(benchmark::kMillisecond);

}  // namespace

