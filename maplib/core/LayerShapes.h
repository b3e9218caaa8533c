// The drawing steps shared by the renderers of the vector formats (map block layers, simple maps,
// 3-D buildings and shapefiles): a line-like object's integer world points lie in the view port's
// m_ClientPoints and its part counts in m_PartCounts before these are called.
#pragma once

#include "maplib/core/CGeoBound.h"
#include "platform/gdi/Dc.h"
#include "platform/gdi/Gdi.h"

#include <cstdint>

class CGeoViewPort;

namespace layershape {

// The points and parts of a line-like record: the world points are unpacked into the view port's
// client-point buffer (m_ClientPoints, integer world units) and the part counts into m_PartCounts.
struct Shape {
    tagXBOUND bound{};
    int points = 0;
    int parts = 0;
};

// The bound grown by by on every side, held within the 32-bit range.
CGeoXBound Grown(const CGeoXBound& bound, std::int32_t by);
// An integer world point in client pixels; raise lifts it by that many pixels (truncated after the lift).
POINT ToClient(const CGeoViewPort* view, POINT world, double raise = 0);
// An ellipse of the given radius around a client point (a dot, a circle); a point far outside the view
// stands at the end of the 32-bit range, and the ellipse stays within it.
void EllipseAround(gdi::HDC dc, POINT centre, std::int64_t radius);
// Draws an object whose bound is within three pixels both ways as one dot at its first point; true
// when it did (the object is then done).
bool DrawIfTiny(CGeoViewPort* view, gdi::HDC dc, const Shape& shape);
// The first count points of m_ClientPoints into m_PolyPoints as client pixels.
void ConvertAll(CGeoViewPort* view, int count);
// The segment between two integer world points clipped against the bound; its visible piece in
// client pixels, false when none.
bool ClipSegment(const CGeoViewPort* view, const CGeoXBound& bound, POINT earlier, POINT later, POINT& from, POINT& to);
// Every segment of every part clipped against the bound and drawn; the cross line with a solid pen.
void DrawClippedParts(CGeoViewPort* view, gdi::HDC dc, const CGeoXBound& bound, const Shape& shape, bool crossLine);
// The rings of an area laid out with bridge points in m_PolyPoints and drawn as one filled polygon
// with each ring outlined: whole when inside, else each ring clipped against grown (rings of fewer
// than 3 points dropped), every point lifted by raise pixels. False when no ring was left.
bool DrawRings(CGeoViewPort* view, gdi::HDC dc, const Shape& shape, bool inside, const CGeoXBound& grown,
               double raise = 0);

}  // namespace layershape
