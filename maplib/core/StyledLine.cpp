/*
 * Draws polylines in numbered styles. NewDrawLine selects a pen and hands the points to one of
 * four helpers, which rely on that pen for line colour, thickness and the outline of end marks.
 * The arrow and circle helpers draw the whole polyline first, then put marks over its ends through
 * DrawCap, which selects its own brush and restores the former one. gradient2rgb stands apart and
 * blends two colours.
 */
#include "maplib/core/StyledLine.h"

#include "maplib/core/IntegerConversion.h"
#include "maplib/core/LayerShapes.h"

#include <cmath>

using cartavel::TruncateToInt32;

void NewDrawLine(gdi::HDC dc, int kind, int width, const POINT* points, int count, COLORREF colour)
{
    if (!dc)
        return;
    // Kinds 11 to 15 and those out of range stop here, before a pen is made; 16 passes and reaches
    // the last branch below.
    const bool known = (kind >= 0 && kind <= 10) || kind == 16;
    if (!known)
        return;
    const std::uint32_t style = kind < 5 ? static_cast<std::uint32_t>(kind) : PS_SOLID;
    gdi::HPEN kept = dc->SelectObject(gdi::CreatePen(style, width, colour));
    if (kind < 5)
        DrawNormalLine(dc, kind, points, count);
    else if (kind == 5)
        DrawCrossLine(dc, points, count, width);
    else if (kind <= 8)
        DrawArrowLine(dc, points, count, static_cast<unsigned>(kind), width, colour);
    else
        DrawRoundLine(dc, kind, points, count, colour, width);
    dc->SelectObject(std::move(kept));
}

// The unnamed kind has no effect: the dash style comes from the selected pen.
void DrawNormalLine(gdi::HDC dc, int, const POINT* points, int count)
{
    if (!dc || !points || count < 2)
        return;
    for (int k = 0; k + 1 < count; ++k) {
        dc->MoveTo(points[k].x, points[k].y);
        dc->LineTo(points[k + 1].x, points[k + 1].y);
    }
}

void DrawCrossLine(gdi::HDC dc, const POINT* points, int count, int width)
{
    if (!dc || !points || count < 2)
        return;
    // With width 2 the step is 12 and half is 3.5. A segment from (0,0) to (30,0) gets ticks at x
    // = 18 and x = 6, each from y = 3 to y = -3 after truncation; 6 is within a step of the start,
    // so the loop ends there.
    const double step = width + 10.0;
    const double half = (width + 5.0) / 2;
    for (int k = 0; k + 1 < count; ++k) {
        const POINT a = points[k];
        const POINT b = points[k + 1];
        dc->MoveTo(a.x, a.y);
        dc->LineTo(b.x, b.y);
        // Widened to 64 bits before subtracting, since the difference of two far-apart 32-bit
        // coordinates can overflow.
        const double dx = static_cast<double>(std::int64_t{b.x} - a.x);
        const double dy = static_cast<double>(std::int64_t{b.y} - a.y);
        const double angle = std::atan2(dy, dx);
        const double length = std::hypot(dx, dy);
        if (length <= step)
            continue;
        const double c = std::cos(angle);
        const double s = std::sin(angle);
        for (int n = 1;; ++n) {
            const double px = b.x - n * step * c;
            const double py = b.y - n * step * s;
            dc->MoveTo(TruncateToInt32(px - half * s), TruncateToInt32(py + half * c));
            dc->LineTo(TruncateToInt32(px + half * s), TruncateToInt32(py - half * c));
            // Go on only while the tick point, in whole pixels, lies farther than a step from A.
            const double tx = TruncateToInt32(px) - static_cast<double>(a.x);
            const double ty = TruncateToInt32(py) - static_cast<double>(a.y);
            if (std::hypot(tx, ty) <= step)
                break;
        }
    }
}

void DrawCap(gdi::HDC dc, int type, POINT tip, POINT from, std::int32_t colour, int size)
{
    if (!dc || (type != 0 && type != 1))
        return;
    gdi::HBRUSH kept = dc->SelectObject(gdi::CreateSolidBrush(static_cast<COLORREF>(colour)));
    if (type == 0) {
        layershape::EllipseAround(dc, tip, std::int64_t{size} + 3);
    } else {
        const double angle = std::atan2(static_cast<double>(std::int64_t{tip.y} - from.y),
                                        static_cast<double>(std::int64_t{tip.x} - from.x));
        const double c = std::cos(angle);
        const double s = std::sin(angle);
        // The base centre lies 10 pixels back from the tip, and the corners 3.5 to either side.
        // Adding 0.5 before truncating rounds non-negative coordinates to the nearest pixel. A tip
        // at (20,0) reached from (0,0) gives corners (10,4) and (10,-3), hence the width of 7.
        const double bx = tip.x - 10 * c;
        const double by = tip.y - 10 * s;
        const POINT triangle[3] = {
            tip,
            {TruncateToInt32(bx - 3.5 * s + 0.5), TruncateToInt32(by + 3.5 * c + 0.5)},
            {TruncateToInt32(bx + 3.5 * s + 0.5), TruncateToInt32(by - 3.5 * c + 0.5)},
        };
        dc->Polygon(triangle, 3);
    }
    dc->SelectObject(std::move(kept));
}

namespace {

// The polyline under the end marks; false when no end mark follows (too few points, or the last two
// points coincide).
bool DrawLineUnderCaps(gdi::HDC dc, const POINT* points, int count)
{
    if (!dc || !points || count < 2)
        return false;
    dc->Polyline(points, count);
    return !(points[count - 1] == points[count - 2]);
}

}  // namespace

void DrawArrowLine(gdi::HDC dc, const POINT* points, int count, unsigned kind, int, COLORREF colour)
{
    if (!DrawLineUnderCaps(dc, points, count))
        return;
    const POINT last = points[count - 1];
    const POINT beforeLast = points[count - 2];
    const auto c = static_cast<std::int32_t>(colour);
    if (kind == 6) {
        DrawCap(dc, 1, points[0], points[1], c, 0);
    } else if (kind == 7) {
        DrawCap(dc, 1, last, beforeLast, c, 0);
    } else if (kind == 8) {
        DrawCap(dc, 1, last, beforeLast, c, 0);
        DrawCap(dc, 1, points[0], points[1], c, 0);
    }
}

void DrawRoundLine(gdi::HDC dc, int kind, const POINT* points, int count, COLORREF colour, int)
{
    if (!DrawLineUnderCaps(dc, points, count))
        return;
    const POINT last = points[count - 1];
    const POINT beforeLast = points[count - 2];
    int firstCap = -1;
    int lastCap = -1;
    if (kind == 9) {
        firstCap = 0;
        lastCap = 1;
    } else if (kind == 10) {
        firstCap = 1;
        lastCap = 0;
    } else if (kind == 16) {
        firstCap = 0;
        lastCap = 0;
    } else {
        // The polyline is already drawn by now, so a direct call with another kind leaves a plain
        // line without marks.
        return;
    }
    const auto c = static_cast<std::int32_t>(colour);
    // Size 0 makes circles of radius 3 whatever the line width; arrowheads ignore the size.
    DrawCap(dc, firstCap, points[0], points[1], c, 0);
    DrawCap(dc, lastCap, last, beforeLast, c, 0);
}

void gradient2rgb(double t, COLORREF c1, COLORREF c2, double* red, double* green, double* blue)
{
    constexpr double scale = 0.00392156862745098;
    const double r1 = GetRValue(c1) * scale, g1 = GetGValue(c1) * scale, b1 = GetBValue(c1) * scale;
    const double r2 = GetRValue(c2) * scale, g2 = GetGValue(c2) * scale, b2 = GetBValue(c2) * scale;
    if (red)
        *red = r1 + (r2 - r1) * t;
    if (green)
        *green = g1 + (g2 - g1) * t;
    if (blue)
        *blue = b1 + (b2 - b1) * t;
}
