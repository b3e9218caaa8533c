// One-pixel solid lines set straight into the pixels of a 32-bit picture, for the device context's
// opaque copy mode: no spans, no blending, a plain store per pixel.
//
// The pixels of a line from A to B follow the old platform's rule: one pixel per step along the major
// axis (x when |dx| ≥ |dy|), from A's pixel up to B's pixel left out; the minor coordinate at step i
// is A's plus i·d/D rounded half up, in whole numbers. A line from a point to itself sets that pixel.
// Only the steps inside the clip are visited, so a line of far-away ends costs what it shows.
#pragma once

#include "platform/gdi/Gdi.h"

#include <QImage>
#include <QRect>

#include <cstdint>

namespace gdi {

class PixelLines {
public:
    // Whether lines can be set into the picture directly: 32 bits a pixel, one pixel a unit.
    static bool Fits(const QImage& image);

    // Lines of an opaque colour into the picture, inside clip (which the picture's rectangle bounds).
    PixelLines(QImage& image, const QRect& clip, COLORREF colour);

    // The pixels of the line from 'from' up to 'to', 'to' itself left out.
    void Line(POINT from, POINT to);
    // Every segment of the polyline, each leaving out its end pixel (the next one's first).
    void Polyline(const POINT* points, int count);

private:
    void Dot(std::int64_t x, std::int64_t y);

    std::uint32_t* bits_;
    std::int64_t stride_;  // in pixels
    std::int64_t minX_, minY_, maxX_, maxY_;
    std::uint32_t pixel_;
};

}  // namespace gdi
