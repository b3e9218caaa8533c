// DrawCurrentBlock of a 1000 × 1000 block (colouring every sample and stretching the picture into a
// view of the same size) beside the same work done by hand: a table lookup of every sample into an
// 8-bit picture with a colour table, drawn into a bitmap of the view's size. Each checks its drawing.
// The block is written to a temporary folder when the program starts.
#include "maplib/core/CGeoViewPort.h"
#include "maplib/core/CGeoXDEM.h"

#include <QImage>
#include <QPainter>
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

// Whether the middle row of a drawn picture shows more than one colour (the samples are random).
bool Drawn(const QImage& image)
{
    const int y = image.height() / 2;
    for (int x = 1; x < image.width(); ++x)
        if (image.pixel(x, y) != image.pixel(0, y))
            return true;
    return false;
}

void DrawCurrentBlock(benchmark::State& state)
{
    Fixture& f = Data();
    CGeoXDEM dem;
    dem.Open(f.folder.path().toStdString() + "/bench.xdm", "");
    dem.MakeBitmap(10);
    if (!dem.LoadBlock(0, 0)) {
        state.SkipWithError("the block did not load");
        return;
    }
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
    if (!Drawn(bitmap.Image()))
        state.SkipWithError("the block was not drawn");
}
BENCHMARK(DrawCurrentBlock)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// The same work by hand: a colour index per sample value from a table made once (as MakeBitmap's),
// an 8-bit picture with a 256-entry colour table filled through it, and that picture drawn into a
// bitmap of the view's size.
void TableLoopAndDraw(benchmark::State& state)
{
    Fixture& f = Data();
    QImage image(Side, Side, QImage::Format_Indexed8);
    QList<QRgb> colours(256);
    for (int k = 0; k < 256; ++k)
        colours[k] = qRgb(255 - k, 255 - k, 255 - k);
    image.setColorTable(colours);
    const double low = f.header.MinValue, high = f.header.MaxValue;
    const int levels = 10;
    std::vector<uchar> table(65536);
    for (int k = 0; k < 65536; ++k) {
        const std::int16_t v = static_cast<std::int16_t>(static_cast<std::uint16_t>(k));
        table[k] = static_cast<float>(v) == f.header.NoData
                       ? 5
                       : static_cast<uchar>(static_cast<long long>((v - low) / ((high - low) / levels) * 200 / levels));
    }
    gdi::Bitmap bitmap(Side, Side);
    QPainter painter(&bitmap.Image());
    for (auto _ : state) {
        for (int r = 0; r < Side; ++r) {
            uchar* line = image.scanLine(Side - 1 - r);
            const std::int16_t* source = f.samples.data() + static_cast<std::size_t>(r) * Side;
            for (int c = 0; c < Side; ++c)
                line[c] = table[static_cast<std::uint16_t>(source[c])];
        }
        painter.drawImage(QRect(0, 0, Side, Side), image);
        benchmark::DoNotOptimize(bitmap.Image().constBits());
    }
    painter.end();
    if (!Drawn(bitmap.Image()))
        state.SkipWithError("the picture was not drawn");
}
BENCHMARK(TableLoopAndDraw)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
