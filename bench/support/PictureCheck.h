// Holding a drawing benchmark's picture against the reference's: the two drawings of the same things
// may differ at a few pixels (where a line ends, how a pixel centre rounds), never by much.
#pragma once

#include <QImage>
#include <QPainter>
#include <QPolygon>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

// Whether the picture has the colour within one pixel of (x, y).
inline bool ColourNear(const QImage& picture, int x, int y, QRgb colour)
{
    for (int v = std::max(0, y - 1); v <= std::min(picture.height() - 1, y + 1); ++v) {
        const auto* row = reinterpret_cast<const QRgb*>(picture.constScanLine(v));
        for (int u = std::max(0, x - 1); u <= std::min(picture.width() - 1, x + 1); ++u)
            if ((row[u] & 0xFFFFFF) == colour)
                return true;
    }
    return false;
}

// The share of the pixels (0 to 1) at which two pictures differ beyond where a line's pixels fall:
// a pixel counts when neither picture has the other's colour of it within one pixel (two ways of
// stepping along the same line agree, a line drawn in one only does not). 1 when the sizes differ.
inline double DifferingShare(const QImage& ours, const QImage& reference)
{
    if (ours.size() != reference.size() || ours.isNull())
        return 1;
    const QImage a = ours.convertToFormat(QImage::Format_RGB32);
    const QImage b = reference.convertToFormat(QImage::Format_RGB32);
    long differing = 0;
    for (int y = 0; y < a.height(); ++y) {
        const auto* rowA = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const auto* rowB = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x) {
            const QRgb pa = rowA[x] & 0xFFFFFF, pb = rowB[x] & 0xFFFFFF;
            if (pa != pb && (!ColourNear(b, x, y, pa) || !ColourNear(a, x, y, pb)))
                ++differing;
        }
    }
    return static_cast<double>(differing) / (static_cast<double>(a.width()) * a.height());
}

// At most bound of the pixels differ, or the benchmark ends with an error naming the share; the
// counters "differing %" and "checked" tell the reading.
inline bool CheckPicture(benchmark::State& state, const QImage& ours, const QImage& reference, double bound = 0.026)
{
    const double share = DifferingShare(ours, reference);
    if (const char* keep = std::getenv("BENCH_KEEP_PICTURES")) {
        // For a look at a failed check: both pictures as PNG under the folder named.
        static int kept = 0;
        ++kept;
        ours.save(QString("%1/ours-%2.png").arg(keep).arg(kept));
        reference.save(QString("%1/reference-%2.png").arg(keep).arg(kept));
    }
    state.counters["differing %"] = share * 100;
    if (share <= bound) {
        state.counters["checked"] = 1;
        return true;
    }
    static std::string message;
    message = "the picture differs from the reference's at " + std::to_string(share * 100) + " % of its pixels";
    state.SkipWithError(message.c_str());
    return false;
}

// Every part drawn. The drawings cover most of the picture, so a part left out changes few pixels (a
// thousandth of the parts: 0.399 % differing against 0.396 %) and the share cannot tell it from the two
// renderers' ways of stepping along a line. Instead each part (the first `drawn` of its `perPart` points
// in points, part after part, as a one-pixel polyline) is rasterised alone to find the pixels only it
// covers; the picture must have the part's colour at no fewer than half of them (the renderers step
// alike at most pixels). The error names the first part that falls short; the counter "parts checked"
// tells how many parts had pixels of their own to check.
inline bool CheckParts(benchmark::State& state, const QImage& picture, const std::vector<QPoint>& points, int perPart,
                       int drawn, QRgb colour)
{
    const QImage ours = picture.convertToFormat(QImage::Format_RGB32);
    const int width = ours.width();
    const int height = ours.height();
    const int parts = perPart > 0 ? static_cast<int>(points.size()) / perPart : 0;
    std::vector<std::uint8_t> cover(static_cast<std::size_t>(width) * height, 0);  // parts on the pixel, up to 2
    std::vector<int> owner(cover.size(), -1);
    for (int part = 0; part < parts; ++part) {
        const QPoint* first = points.data() + static_cast<std::size_t>(part) * perPart;
        const QRect box = QPolygon(QList<QPoint>(first, first + drawn)).boundingRect().adjusted(-2, -2, 2, 2);
        QImage alone(box.size(), QImage::Format_Grayscale8);
        alone.fill(0);
        {
            QPainter painter(&alone);
            QPen pen(Qt::white);
            pen.setWidth(0);
            painter.setPen(pen);
            painter.translate(-box.topLeft());
            painter.drawPolyline(first, drawn);
        }
        for (int y = 0; y < alone.height(); ++y) {
            const uchar* row = alone.constScanLine(y);
            for (int x = 0; x < alone.width(); ++x) {
                const int px = box.left() + x, py = box.top() + y;
                if (row[x] == 0 || px < 0 || py < 0 || px >= width || py >= height)
                    continue;
                const std::size_t at = static_cast<std::size_t>(py) * width + px;
                cover[at] = static_cast<std::uint8_t>(std::min(2, cover[at] + 1));
                owner[at] = part;
            }
        }
    }
    std::vector<int> alonePixels(static_cast<std::size_t>(parts), 0), found(static_cast<std::size_t>(parts), 0);
    colour &= 0xFFFFFF;
    for (int y = 0; y < height; ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(ours.constScanLine(y));
        for (int x = 0; x < width; ++x) {
            const std::size_t at = static_cast<std::size_t>(y) * width + x;
            if (cover[at] != 1)
                continue;
            ++alonePixels[static_cast<std::size_t>(owner[at])];
            if ((row[x] & 0xFFFFFF) == colour)
                ++found[static_cast<std::size_t>(owner[at])];
        }
    }
    int checked = 0;
    for (int part = 0; part < parts; ++part) {
        const int alone = alonePixels[static_cast<std::size_t>(part)];
        if (alone == 0)
            continue;
        ++checked;
        if (2 * found[static_cast<std::size_t>(part)] < alone) {
            static std::string message;
            message = "part " + std::to_string(part) + " of " + std::to_string(parts) + " is not drawn: its colour at " +
                      std::to_string(found[static_cast<std::size_t>(part)]) + " of the " + std::to_string(alone) +
                      " pixels only it covers";
            state.SkipWithError(message.c_str());
            return false;
        }
    }
    state.counters["parts checked"] = checked;
    return true;
}
