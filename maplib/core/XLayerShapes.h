// The pieces of the block-layer drawing that the object queries and the 3-D buildings share: the
// unpacking of a line-like record into the view port's work buffers, the world-to-client step, the
// clipped segment drawing of lines and the joined-ring polygon of areas and buildings.
#pragma once

#include "maplib/core/CGeoBound.h"
#include "maplib/core/XBlockRecords.h"
#include "platform/gdi/Dc.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class CGeoViewPort;

namespace xlayer {

// The points and parts of a line-like record: the world points are unpacked into the view port's
// client-point buffer (m_ClientPoints, world units) and the part counts into m_PartCounts.
struct Shape {
    tagXBOUND bound{};
    int points = 0;
    int parts = 0;
};

// Where the point and part counts of a record of the kind lie (lines, areas, strips 24; buildings 26).
constexpr std::size_t CountsAt(int kind) { return kind == XLAYER_BUILDING ? 26 : 24; }

tagXBOUND XBoundAt(const std::uint8_t* at);
CGeoXBound Grown(const CGeoXBound& bound, std::int32_t by);
// A world point in client pixels; raise lifts it by that many pixels (truncated after the lift).
POINT ToClient(const CGeoViewPort* view, POINT world, double raise = 0);
Shape LoadShape(CGeoViewPort* view, const std::uint8_t* record, std::size_t countsAt, bool packedAllowed);
// The first count unpacked points converted into m_PolyPoints.
void ConvertAll(CGeoViewPort* view, int count);
// Every segment of every part clipped against bound and drawn (the cross line with a solid pen).
void DrawClippedParts(CGeoViewPort* view, gdi::HDC dc, const CGeoXBound& bound, const Shape& shape, bool crossLine);
// The rings as one polygon with holes: whole when inside, else each ring clipped against grown.
// False when no ring was left.
bool DrawRings(CGeoViewPort* view, gdi::HDC dc, const Shape& shape, bool inside, const CGeoXBound& grown,
               double raise = 0);

// The points of a line-like record of the kind, unpacked, and its part counts: the record was
// checked when its block loaded.
void UnpackPoints(const XOBJ_UNION* object, int kind, std::vector<POINT>& points, std::vector<int>* parts = nullptr);

}  // namespace xlayer
