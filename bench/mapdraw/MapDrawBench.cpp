// 1,000,000 vertices in 1,000 parts: the view port's drawPolyPolyline and drawPolyPolygon into the
// back buffer, beside plain QPainter calls drawing the same (a polyline per part, and for polygons
// the one joined polygon plus the outlines) on the same kind of picture. After the timed draws one
// drawing of each pair is held against the other's pixels, and every part against the other's at its
// vertices.
#include "bench/support/PictureCheck.h"
#include "maplib/core/CGeoViewPort.h"

#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <random>
#include <vector>

namespace {

constexpr int Parts = 1000;
constexpr int PerPart = 1000;
constexpr int Width = 1200;
constexpr int Height = 900;

struct Data {
    std::vector<POINT> points;
    std::vector<int> counts;
    std::vector<QPoint> qpoints;
};

// Random walks inside the picture, one per part.
const Data& Lines()
{
    static const Data data = [] {
        Data d;
        std::mt19937 random(7);
        std::uniform_int_distribution<int> step(-6, 6);
        for (int part = 0; part < Parts; ++part) {
            int x = static_cast<int>(random() % Width);
            int y = static_cast<int>(random() % Height);
            for (int k = 0; k < PerPart; ++k) {
                x = std::clamp(x + step(random), 0, Width - 1);
                y = std::clamp(y + step(random), 0, Height - 1);
                d.points.push_back({x, y});
                d.qpoints.emplace_back(x, y);
            }
            d.counts.push_back(PerPart);
        }
        return d;
    }();
    return data;
}

// A view port in a draw cycle on a window picture, drawing into its back buffer.
struct Cycle {
    Cycle() : view(std::make_unique<CGeoViewPort>()), window(Width, Height, QImage::Format_RGB32), windowDc(&window)
    {
        const RECT client{0, 0, Width, Height};
        view->SetWindowInfo(&client, 1);
        view->SetLocation(1000, 1000, 1.0, 1);
        view->SetRedrawFlag();
        view->DrawBegin(nullptr, &windowDc);
    }
    ~Cycle() { view->Flush(); }
    gdi::HDC Dc() const { return view->GetDrawDC(); }

    std::unique_ptr<CGeoViewPort> view;
    QImage window;
    gdi::Dc windowDc;
};

// The window picture after one draw cycle that draws what draw draws (nothing: the background).
template <typename Draw>
QImage DrawnOnce(Draw draw)
{
    Cycle cycle;
    draw(cycle);
    cycle.view->Flush();
    return cycle.window.copy();
}

// Plain QPainter drawing on the view port's background picture.
template <typename Draw>
QImage PlainOnce(Draw draw)
{
    QImage image = DrawnOnce([](Cycle&) {});
    {
        QPainter painter(&image);
        draw(painter);
    }
    return image;
}

void DrawLines(Cycle& cycle)
{
    const Data& data = Lines();
    cycle.view->SetLineStyle(cycle.Dc(), LINE_ATTR{0, 1, RGB(0, 0, 255)});
    cycle.view->drawPolyPolyline(cycle.Dc(), data.points.data(), data.counts.data(), Parts);
}

void PlainLines(QPainter& painter)
{
    const Data& data = Lines();
    QPen pen(QColor(0, 0, 255));
    pen.setWidth(0);
    painter.setPen(pen);
    for (int part = 0; part < Parts; ++part)
        painter.drawPolyline(data.qpoints.data() + part * PerPart, PerPart);
}

// After the timed draws, one drawing of ours is held against the plain one's pixels.
void ViewPortPolyPolyline(benchmark::State& state)
{
    const Data& data = Lines();
    {
        Cycle cycle;
        cycle.view->SetLineStyle(cycle.Dc(), LINE_ATTR{0, 1, RGB(0, 0, 255)});
        for (auto _ : state)
            cycle.view->drawPolyPolyline(cycle.Dc(), data.points.data(), data.counts.data(), Parts);
    }
    const QImage ours = DrawnOnce(DrawLines);
    const QImage plain = PlainOnce(PlainLines);
    if (CheckPicture(state, ours, plain))
        CheckParts(state, ours, data.qpoints, PerPart, PerPart, qRgb(0, 0, 255));
}
BENCHMARK(ViewPortPolyPolyline)->Unit(benchmark::kMillisecond);

void PlainPolylines(benchmark::State& state)
{
    const Data& data = Lines();
    QImage image(Width, Height, QImage::Format_RGB32);
    QPainter painter(&image);
    QPen pen(QColor(0, 0, 255));
    pen.setWidth(0);
    painter.setPen(pen);
    for (auto _ : state)
        for (int part = 0; part < Parts; ++part)
            painter.drawPolyline(data.qpoints.data() + part * PerPart, PerPart);
}
BENCHMARK(PlainPolylines)->Unit(benchmark::kMillisecond);

void DrawAreas(Cycle& cycle)
{
    const Data& data = Lines();
    cycle.view->SetAreaStyle(cycle.Dc(), AREA_ATTR{0, 1, RGB(0, 0, 0), 0, 0, RGB(200, 100, 0)});
    cycle.view->drawPolyPolygon(cycle.Dc(), data.points.data(), data.counts.data(), Parts, Parts * PerPart);
}

void PlainAreas(QPainter& painter)
{
    const Data& data = Lines();
    QPen pen(QColor(0, 0, 0));
    pen.setWidth(0);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(200, 100, 0));
    painter.drawPolygon(data.qpoints.data(), Parts * PerPart, Qt::OddEvenFill);
    painter.setPen(pen);
    for (int part = 0; part < Parts; ++part)
        painter.drawPolyline(data.qpoints.data() + part * PerPart, PerPart - 1);
}

// After the timed draws, one drawing of ours is held against the plain one's pixels.
void ViewPortPolyPolygon(benchmark::State& state)
{
    const Data& data = Lines();
    {
        Cycle cycle;
        cycle.view->SetAreaStyle(cycle.Dc(), AREA_ATTR{0, 1, RGB(0, 0, 0), 0, 0, RGB(200, 100, 0)});
        const int total = Parts * PerPart;
        for (auto _ : state)
            cycle.view->drawPolyPolygon(cycle.Dc(), data.points.data(), data.counts.data(), Parts, total);
    }
    const QImage ours = DrawnOnce(DrawAreas);
    const QImage plain = PlainOnce(PlainAreas);
    // The outlines are drawn over every fill, each part's but its closing side.
    if (CheckPicture(state, ours, plain))
        CheckParts(state, ours, data.qpoints, PerPart, PerPart - 1, qRgb(0, 0, 0));
}
BENCHMARK(ViewPortPolyPolygon)->Unit(benchmark::kMillisecond);

void PlainPolyPolygon(benchmark::State& state)
{
    const Data& data = Lines();
    QImage image(Width, Height, QImage::Format_RGB32);
    QPainter painter(&image);
    QPen pen(QColor(0, 0, 0));
    pen.setWidth(0);
    const int total = Parts * PerPart;
    for (auto _ : state) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(200, 100, 0));
        painter.drawPolygon(data.qpoints.data(), total, Qt::OddEvenFill);
        painter.setPen(pen);
        for (int part = 0; part < Parts; ++part)
            painter.drawPolyline(data.qpoints.data() + part * PerPart, PerPart - 1);
    }
}
BENCHMARK(PlainPolyPolygon)->Unit(benchmark::kMillisecond);

}  // namespace
