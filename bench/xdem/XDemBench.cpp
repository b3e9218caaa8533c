// DrawCurrentBlock of a 1000 × 1000 block (colouring every sample and stretching the picture into a
// view of the same size) beside a plain loop that computes the same colour index of every sample and
// writes it into an 8-bit QImage. The block is written to a temporary folder when the program starts.
#include "maplib/core/CGeoViewPort.h"
#include "maplib/core/CGeoXDEM.h"

#include <QImage>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstring>
#include <fstream>
#include <random>
#include <vector>

namespace {

constexpr int Side = 1000;

struct Fixture {
    QTemporaryDir folder;
    std::vector<std::int16_t> samples;
    XDEM_HDR header{};
};

Fixture& Data()
{
    static Fixture fixture = [] {
        Fixture f;
        std::mt19937 random(11);
        f.samples.resize(std::size_t{Side} * Side);
        for (auto& s : f.samples)
            s = static_cast<std::int16_t>(random() % 1200) - 100;
        f.header.MinX = 0;
        f.header.MinY = 0;
        f.header.MaxX = Side;
        f.header.MaxY = Side;
        std::strcpy(f.header.BaseName, "bench");
        f.header.CellSize = 1;
        f.header.NoData = -9999;
        f.header.MaxValue = 1000;
        f.header.MinValue = 0;
        f.header.Columns = f.header.Rows = 1;
        f.header.BlockWidth = f.header.BlockHeight = Side;
        const std::string root = f.folder.path().toStdString();
        std::ofstream(root + "/bench.xdm", std::ios::binary).write(reinterpret_cast<const char*>(&f.header), sizeof f.header);
        std::ofstream block(root + "/bench_0+0.XBD", std::ios::binary);
        block.write("XBD", 3);
        block.write(std::string(17, '\0').data(), 17);
        block.write(reinterpret_cast<const char*>(f.samples.data()), static_cast<std::streamsize>(2 * f.samples.size()));
        return f;
    }();
    return fixture;
}

void DrawCurrentBlock(benchmark::State& state)
{
    Fixture& f = Data();
    CGeoXDEM dem;
    dem.Open(f.folder.path().toStdString() + "/bench.xdm", "");
    dem.MakeBitmap(10);
    dem.LoadBlock(0, 0);
    gdi::Bitmap bitmap(Side, Side);
    const auto dc = gdi::Dc::CreateCompatibleDC(nullptr);
    dc->SelectObject(&bitmap);
    CGeoViewPort view;
    const RECT client{0, 0, Side, Side};
    view.SetWindowInfo(&client, 0);
    view.SetLocation(Side / 2.0, Side / 2.0, 1, 1);
    view.DrawBegin(nullptr, dc.get());
    for (auto _ : state) {
        dem.DrawCurrentBlock(&view);
        benchmark::DoNotOptimize(bitmap.Image().constBits());
    }
    view.Flush();
    dc->SelectObject(nullptr);
}
BENCHMARK(DrawCurrentBlock)->Unit(benchmark::kMillisecond);

void PlainIndexLoop(benchmark::State& state)
{
    Fixture& f = Data();
    QImage image(Side, Side, QImage::Format_Indexed8);
    image.setColorCount(256);
    const double low = f.header.MinValue, high = f.header.MaxValue;
    const int levels = 10;
    for (auto _ : state) {
        for (int r = 0; r < Side; ++r) {
            uchar* line = image.scanLine(Side - 1 - r);
            const std::int16_t* source = f.samples.data() + static_cast<std::size_t>(r) * Side;
            for (int c = 0; c < Side; ++c) {
                const std::int16_t v = source[c];
                line[c] = static_cast<float>(v) == f.header.NoData
                              ? 5
                              : static_cast<uchar>(static_cast<long long>((v - low) / ((high - low) / levels) * 200 / levels));
            }
        }
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(PlainIndexLoop)->Unit(benchmark::kMillisecond);

}  // namespace
