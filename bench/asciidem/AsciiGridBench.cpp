// A 4000 × 4000 grid of heights with decimals, written as an ENVI-style raw file and turned into an
// ASCII grid by gdal_translate when the program starts; then read whole by CAsciiDemFile::Read and
// by GDAL (open, read band 1 as 32-bit floats, close) once per iteration.
#include "maplib/formats/asciidem/CAsciiDemFile.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <gdal.h>

#include <cstdlib>
#include <fstream>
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

void CartavelRead(benchmark::State& state)
{
    const std::string& path = GridPath();
    for (auto _ : state) {
        CAsciiDemFile grid;
        if (!grid.Read(path.c_str(), 0))
            state.SkipWithError("not read");
        benchmark::DoNotOptimize(grid.GetValue(0, 0));
    }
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

BENCHMARK_MAIN();
