// Holding a drawing benchmark's picture against the reference's: the two drawings of the same things
// may differ at a few pixels (where a line ends, how a pixel centre rounds), never by much.
#pragma once

#include <QImage>

#include <benchmark/benchmark.h>

#include <string>

// The share of the pixels (0 to 1) at which two pictures differ; 1 when their sizes differ.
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
        for (int x = 0; x < a.width(); ++x)
            differing += qRgb(qRed(rowA[x]), qGreen(rowA[x]), qBlue(rowA[x])) != qRgb(qRed(rowB[x]), qGreen(rowB[x]), qBlue(rowB[x]));
    }
    return static_cast<double>(differing) / (static_cast<double>(a.width()) * a.height());
}

// At most bound of the pixels differ, or the benchmark ends with an error naming the share; the
// counters "differing %" and "checked" tell the reading.
inline bool CheckPicture(benchmark::State& state, const QImage& ours, const QImage& reference, double bound = 0.026)
{
    const double share = DifferingShare(ours, reference);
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
