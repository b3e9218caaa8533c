// DrawCurrentBlock of a 1000 × 1000 block (colouring every sample and stretching the picture into a
// view of the same size) beside the same work done by hand: a table lookup of every sample into an
// 8-bit picture with a colour table, drawn into a bitmap of the view's size. The block's drawing is
// held against the hand-written loop's, every pixel.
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
#include <string>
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

// The same work by hand: a colour index per sample value from a table made once (as MakeBitmap's),
// an 8-bit picture with a 256-entry colour table filled through it, and that picture drawn into a
// bitmap of the view's size.
class HandDrawing {
public:
    explicit HandDrawing(const Fixture& f) : samples_(f.samples), image_(Side, Side, QImage::Format_Indexed8), table_(65536)
    {
        QList<QRgb> colours(256);
        for (int k = 0; k < 256; ++k)
            colours[k] = qRgb(255 - k, 255 - k, 255 - k);
        image_.setColorTable(colours);
        const double low = f.header.MinValue, high = f.header.MaxValue;
        const int levels = 10;
        for (int k = 0; k < 65536; ++k) {
            const std::int16_t v = static_cast<std::int16_t>(static_cast<std::uint16_t>(k));
            table_[k] = static_cast<float>(v) == f.header.NoData
                            ? 5
                            : static_cast<uchar>(static_cast<long long>((v - low) / ((high - low) / levels) * 200 / levels));
        }
    }

    void Draw(QPainter& painter)
    {
        for (int r = 0; r < Side; ++r) {
            uchar* line = image_.scanLine(Side - 1 - r);
            const std::int16_t* source = samples_.data() + static_cast<std::size_t>(r) * Side;
            for (int c = 0; c < Side; ++c)
                line[c] = table_[static_cast<std::uint16_t>(source[c])];
        }
        painter.drawImage(QRect(0, 0, Side, Side), image_);
    }

    // The drawing into a bitmap of its own.
    QImage Drawn()
    {
        gdi::Bitmap bitmap(Side, Side);
        {
            QPainter painter(&bitmap.Image());
            Draw(painter);
        }
        return bitmap.Image().convertToFormat(QImage::Format_RGB32);
    }

private:
    const std::vector<std::int16_t>& samples_;
    QImage image_;
    std::vector<uchar> table_;
};

// Ends the benchmark with an error unless the drawing is the hand-written loop's, every pixel alike;
// the counters "differing pixels" and "checked" tell the reading.
void CheckAgainstHandDrawing(benchmark::State& state, const QImage& drawn)
{
    const QImage ours = drawn.convertToFormat(QImage::Format_RGB32);
    const QImage reference = HandDrawing(Data()).Drawn();
    if (!Drawn(reference)) {
        state.SkipWithError("the hand-written loop drew nothing to check against");
        return;
    }
    if (ours.size() != reference.size()) {
        state.SkipWithError("the drawing is not of the view's size");
        return;
    }
    long differing = 0;
    for (int y = 0; y < ours.height(); ++y) {
        const auto* a = reinterpret_cast<const QRgb*>(ours.constScanLine(y));
        const auto* b = reinterpret_cast<const QRgb*>(reference.constScanLine(y));
        for (int x = 0; x < ours.width(); ++x)
            differing += (a[x] & 0xFFFFFF) != (b[x] & 0xFFFFFF);
    }
    state.counters["differing pixels"] = static_cast<double>(differing);
    if (differing != 0) {
        static std::string message;
        message = "the drawing differs from the hand-written loop's at " + std::to_string(differing) + " pixels";
        state.SkipWithError(message.c_str());
        return;
    }
    state.counters["checked"] = 1;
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
    CheckAgainstHandDrawing(state, bitmap.Image());
}
BENCHMARK(DrawCurrentBlock)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void TableLoopAndDraw(benchmark::State& state)
{
    HandDrawing hand(Data());
    gdi::Bitmap bitmap(Side, Side);
    QPainter painter(&bitmap.Image());
    for (auto _ : state) {
        hand.Draw(painter);
        benchmark::DoNotOptimize(bitmap.Image().constBits());
    }
    painter.end();
    if (!Drawn(bitmap.Image()))
        state.SkipWithError("the picture was not drawn");
}
BENCHMARK(TableLoopAndDraw)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
