// 100,000 line objects of 10 points each, fully in view: CGeoXBlock::DrawLayer into a view port's
// back buffer, beside plain QPainter polylines of the same points on the same kind of picture. The
// heap allocations made during one draw are reported per object count: they must not grow with it. The
// last drawing is held against the plain one's pixels.
#include "bench/support/PictureCheck.h"
#include "maplib/core/CGeoViewPort.h"
#include "maplib/core/CGeoXBlock.h"

#include "tests/maplib/core/BlockImage.h"

#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <cstdio>
#include <fstream>
#include <map>
#include <new>
#include <random>
#include <vector>

namespace {

std::atomic<long> allocations{0};

}  // namespace

void* operator new(std::size_t size)
{
    ++allocations;
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

constexpr int PerObject = 10;
constexpr int Width = 1200;
constexpr int Height = 900;

struct Lines {
    blockimage::Bytes image;
    std::vector<QPoint> qpoints;
};

// Random walks inside the picture (one integer world unit a pixel), one per object.
const Lines& Make(int objects)
{
    static std::map<int, Lines> made;
    auto [at, fresh] = made.try_emplace(objects);
    if (!fresh)
        return at->second;
    Lines& lines = at->second;
    std::mt19937 random(11);
    std::uniform_int_distribution<int> step(-8, 8);
    std::vector<blockimage::Bytes> records;
    records.reserve(static_cast<std::size_t>(objects));
    for (int n = 0; n < objects; ++n) {
        blockimage::Ring ring;
        int x = 20 + static_cast<int>(random() % (Width - 40));
        int y = 20 + static_cast<int>(random() % (Height - 40));
        for (int k = 0; k < PerObject; ++k) {
            x = std::clamp(x + step(random), 0, Width - 1);
            y = std::clamp(y + step(random), 1, Height);
            ring.push_back({x, y});
            lines.qpoints.emplace_back(x, Height - y);
        }
        records.push_back(blockimage::Shape(4, static_cast<std::uint32_t>(n), {ring}));
    }
    lines.image = blockimage::Block({{1, 4, records}});
    return lines;
}

void BlockDrawLayer(benchmark::State& state)
{
    const int objects = static_cast<int>(state.range(0));
    const Lines& lines = Make(objects);
    const std::string path = "/tmp/MapBlockBench-" + std::to_string(objects) + ".XIB";
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(lines.image.data()),
                                                 static_cast<std::streamsize>(lines.image.size()));
    CGeoXBlock block;
    block.m_nFileSize = static_cast<std::uint32_t>(lines.image.size());
    if (block.Load(path, 0) != 1) {
        state.SkipWithError("the block did not load");
        return;
    }
    std::remove(path.c_str());
    QImage background;
    QImage drawn;
    long during = 0;
    for (const bool timed : {false, true}) {
        QImage window(Width, Height, QImage::Format_RGB32);
        gdi::Dc windowDc(&window);
        CGeoViewPort view;
        const RECT client{0, 0, Width, Height};
        view.SetWindowInfo(&client, 1);
        view.SetLocation(Width / 200.0, Height / 200.0, 0.01, 1);
        view.SetRedrawFlag();
        view.DrawBegin(nullptr, &windowDc);
        view.SetLineStyle(view.GetDrawDC(), LINE_ATTR{0, 1, RGB(0, 0, 255)});
        if (!timed) {
            // The view port's background, for the plain drawing to be held against.
            view.Flush();
            background = window.copy();
            continue;
        }
        XLAYER_CTRL layer;
        layer.LayerID = 1;
        block.DrawLayer(&view, &layer);  // the work buffers take their size once
        for (auto _ : state) {
            const long before = allocations.load();
            block.DrawLayer(&view, &layer);
            during = allocations.load() - before;
        }
        view.Flush();
        drawn = window.copy();
    }
    state.counters["allocations"] = static_cast<double>(during);
    state.counters["points"] = static_cast<double>(objects) * PerObject;
    // The last drawing held against plain QPainter polylines of the same points on the same background.
    {
        QPainter painter(&background);
        QPen pen(QColor(0, 0, 255));
        pen.setWidth(0);
        painter.setPen(pen);
        for (int n = 0; n < objects; ++n)
            painter.drawPolyline(lines.qpoints.data() + static_cast<std::size_t>(n) * PerObject, PerObject);
    }
    // The two ways of rounding a point to its pixel differ at a share of the pixels that grows with the
    // lines drawn (0.12 % for 10,000 lines, 0.69 % for 100,000 on this picture): the bound is half as
    // much again. With 10,000 lines 500 left out break it; 100,000 lines fill the picture so that the
    // share says little there (5,000 left out give 0.86 %), so the smaller drawing is the one that tells.
    CheckPicture(state, drawn, background, 0.001 + 0.01 * objects / 100000.0);
}
BENCHMARK(BlockDrawLayer)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void PlainPolylines(benchmark::State& state)
{
    const int objects = static_cast<int>(state.range(0));
    const Lines& lines = Make(objects);
    QImage image(Width, Height, QImage::Format_RGB32);
    QPainter painter(&image);
    QPen pen(QColor(0, 0, 255));
    pen.setWidth(0);
    painter.setPen(pen);
    for (auto _ : state)
        for (int n = 0; n < objects; ++n)
            painter.drawPolyline(lines.qpoints.data() + static_cast<std::size_t>(n) * PerObject, PerObject);
}
BENCHMARK(PlainPolylines)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
