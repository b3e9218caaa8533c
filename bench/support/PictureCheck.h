// Holding a drawing benchmark's picture against the reference's: the two drawings of the same things
// may differ at a few pixels (where a line ends, how a pixel centre rounds), never by much.
#pragma once

#include <QImage>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <string>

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
