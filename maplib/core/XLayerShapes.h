// The reading of a line-like record of a map block layer, shared by the layer drawing, the object
// queries and the 3-D buildings: the unpacking into the view port's work buffers for the steps of
// LayerShapes.h, or into plain point and part lists.
#pragma once

#include "maplib/core/CGeoBound.h"
#include "maplib/core/LayerShapes.h"
#include "maplib/core/XBlockRecords.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class CGeoViewPort;

namespace xlayer {

// Where the point and part counts of a record of the kind lie (lines, areas, strips 24; buildings 26).
constexpr std::size_t CountsAt(int kind) { return kind == XLAYER_BUILDING ? 26 : 24; }

tagXBOUND XBoundAt(const std::uint8_t* at);
// The record's points unpacked into m_ClientPoints (world units) and its part counts into
// m_PartCounts; packed points are read as offsets from the bound's corner when packedAllowed.
layershape::Shape LoadShape(CGeoViewPort* view, const std::uint8_t* record, std::size_t countsAt, bool packedAllowed);

// The points of a line-like record of the kind, unpacked, and its part counts: the record was
// checked when its block loaded.
void UnpackPoints(const XOBJ_UNION* object, int kind, std::vector<POINT>& points, std::vector<int>* parts = nullptr);

}  // namespace xlayer
