// The records of a map block file (".XIB"), read in place from the block image: the 36-byte
// header, the 37-byte layer records and the object records of each layer. Little-endian, no
// padding; a record may begin at any address, so every layout is packed to one byte.
#pragma once

#include "maplib/core/CGeoBound.h"
#include "platform/gdi/Dc.h"
#include "platform/gdi/Gdi.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

class CGeoViewPort;

#pragma pack(push, 1)

struct XIB_HDR {
    std::uint32_t FileSize;
    std::uint8_t Reserved1[24];
    std::int32_t LayerCount;
    std::uint32_t Reserved2;
};

struct XOBJ_HEAD {
    std::uint32_t Size;
    std::uint32_t ID;
};

// Lines (4), areas (8) and triangle strips (9).
struct XOBJ_LINE {
    std::uint32_t Size;
    std::uint32_t ID;
    tagXBOUND Bound;
    std::int32_t PointCount;
    std::int32_t PartCount;
    // PartPoints[PartCount], then the points
};

struct XOBJ_BUILDING {
    std::uint32_t Size;
    std::uint32_t ID;
    tagXBOUND Bound;
    std::int16_t Floors;
    std::int32_t PointCount;
    std::int32_t PartCount;
};

// Point texts (16) and symbols (33; the first four fields only).
struct XOBJ_TEXT {
    std::uint32_t Size;
    std::uint32_t ID;
    std::int32_t X;
    std::int32_t Y;
    std::uint8_t Length;
    // Text[Length], zero-terminated
};

struct XOBJ_ATEXT {
    std::uint32_t Size;
    std::uint32_t ID;
    std::int32_t X;
    std::int32_t Y;
    std::int32_t TextHeight;
    std::int32_t Angle;
    std::uint8_t Length;
};

// E-texts (18) and FE-texts (19).
struct XOBJ_ETEXT {
    std::uint32_t Size;
    std::uint32_t ID;
    std::int32_t Angle;
    std::int32_t X;
    std::int32_t Y;
    std::uint8_t Length;
};

// Lines with their own pen (113).
struct XOBJ_EXLINE {
    std::uint32_t Size;
    std::uint32_t ID;
    tagXBOUND Bound;
    std::uint8_t PenStyle;
    std::uint8_t PenWidth;
    COLORREF PenColor;
    std::int32_t PointCount;
    std::int32_t PartCount;
};

union XOBJ_UNION {
    XOBJ_HEAD Head;
    XOBJ_LINE Line;
    XOBJ_BUILDING Building;
    XOBJ_TEXT Text;
    XOBJ_ATEXT AText;
    XOBJ_ETEXT EText;
    XOBJ_EXLINE ExLine;
};

// One layer of a block: which layer control record it belongs to, the bound of its objects, the
// kind of its objects and where they lie in the image.
class CGeoXLayerInfo {
public:
    std::uint32_t Reserved1;
    std::int32_t LayerID;
    tagXBOUND Bound;
    std::uint8_t Kind;
    std::int32_t ObjectCount;
    std::uint32_t Reserved2;
    std::uint32_t DataOffset;

    // Draws every object of the layer into the view port's draw cycle; always 1.
    int DrawLayer(CGeoViewPort* view, std::uint8_t* image);

    int DrawLines(CGeoViewPort* view, XOBJ_UNION* first);
    int DrawAreas(CGeoViewPort* view, XOBJ_UNION* first);
    int DrawTristrips(CGeoViewPort* view, XOBJ_UNION* first);
    int DrawBuildings(CGeoViewPort* view, XOBJ_UNION* first);
    int DrawTexts(CGeoViewPort* view, XOBJ_UNION* first);
    int DrawATexts(CGeoViewPort* view, XOBJ_UNION* first);
    int DrawETexts(CGeoViewPort* view, XOBJ_UNION* first);
    int DrawFETexts(CGeoViewPort* view, XOBJ_UNION* first);
    int DrawSymbols(CGeoViewPort* view, XOBJ_UNION* first);
    int DrawExLines(CGeoViewPort* view, XOBJ_UNION* first);

    // ---- object queries (CGeoXLayerQuery.cpp). image is the start of the block image; points are
    // integer world units. Highlights draw with the DC's current pen, brush and symbol.

    // The object under the point drawn highlighted; its ID through foundID.
    int DrawLayerObject(gdi::HDC dc, CGeoViewPort* view, std::uint8_t* image, POINT& point, std::uint32_t* foundID);
    // The object under the point within the query bound.
    int GetLayerObject(const CGeoXBound* query, std::uint8_t* image, POINT& point, XOBJ_UNION** found);
    // Grows bound by every object with the ID.
    int GetObjectsBoundByID(std::uint8_t* image, std::uint32_t objectID, CGeoXBound* bound);
    // Draws every line, area or building with the ID; 0 for those kinds even after drawing.
    int DrawObjectsByID(gdi::HDC dc, CGeoViewPort* view, std::uint8_t* image, std::int32_t objectID);
    // Draws the first object with the ID; the centre of its bound (a symbol's anchor) through centre.
    int DrawObjectByID(gdi::HDC dc, CGeoViewPort* view, std::uint8_t* image, std::int32_t objectID, POINT& centre);
    // Appends the unpacked points of every object with the ID to points (lines, areas, buildings).
    int GetObjectsPointsByID(std::uint8_t* image, std::uint32_t objectID, std::vector<POINT>& points);
    // The nearest object, searched in growing squares.
    int GetNearObjectWithPoint(POINT point, std::uint8_t* image, XOBJ_UNION** found, double* distance);
    // The object records within the distance, in layer order.
    int GetObjectWithInDistance(POINT point, std::uint8_t* image, double distance, std::vector<XOBJ_UNION*>& found);

    // The record's PointCount points, unpacked.
    static void GetAreaPoints(const XOBJ_UNION* object, std::vector<POINT>& out);
    static void GetLinePoints(const XOBJ_UNION* object, std::vector<POINT>& out) { GetAreaPoints(object, out); }
    static void GetBuildingPoints(const XOBJ_UNION* object, std::vector<POINT>& out);

private:
    XOBJ_UNION* FirstObject(std::uint8_t* image) const
    {
        return reinterpret_cast<XOBJ_UNION*>(image + DataOffset);
    }
    int DrawLineObject(gdi::HDC dc, CGeoViewPort* view, XOBJ_UNION* first, POINT point, std::uint32_t* foundID);
    int DrawAreaObject(gdi::HDC dc, CGeoViewPort* view, XOBJ_UNION* first, POINT point, std::uint32_t* foundID);
    int DrawBuildingObject(gdi::HDC dc, CGeoViewPort* view, XOBJ_UNION* first, POINT point, std::uint32_t* foundID);
    int DrawTextObject(gdi::HDC dc, CGeoViewPort* view, XOBJ_UNION* first, POINT point, std::uint32_t* foundID);
    int DrawSymbolObject(gdi::HDC dc, CGeoViewPort* view, XOBJ_UNION* first, POINT point, std::uint32_t* foundID);
    int DrawATextObject() { return 0; }
    int DrawETextObject() { return 0; }
    int GetLineObject(const CGeoXBound& query, XOBJ_UNION* first, POINT point, XOBJ_UNION** found);
    int GetAreaObject(const CGeoXBound& query, XOBJ_UNION* first, POINT point, XOBJ_UNION** found);
    int GetBuildingObject(const CGeoXBound& query, XOBJ_UNION* first, POINT point, XOBJ_UNION** found);
    int GetTextObject(const CGeoXBound& query, XOBJ_UNION* first, XOBJ_UNION** found);
    int GetSymbolObject(const CGeoXBound& query, XOBJ_UNION* first, XOBJ_UNION** found)
    {
        return GetTextObject(query, first, found);
    }
    int GetATextObject() { return 0; }
    int GetETextObject() { return 0; }
    // The layer meets the view and is of a kind that draws.
    bool DrawableIn(const CGeoViewPort* view) const;
    int DrawByID(gdi::HDC dc, CGeoViewPort* view, std::uint8_t* image, std::int32_t objectID, POINT* centre);
    // Lines, areas and buildings of the ID.
    int DrawShapeObjectsByID(gdi::HDC dc, CGeoViewPort* view, XOBJ_UNION* first, std::int32_t objectID, POINT* centre);
    int DrawSymbolObjectByID(gdi::HDC dc, CGeoViewPort* view, XOBJ_UNION* first, std::int32_t objectID, POINT& centre);
};

#pragma pack(pop)

static_assert(sizeof(XIB_HDR) == 36);
static_assert(sizeof(CGeoXLayerInfo) == 37);
static_assert(sizeof(XOBJ_LINE) == 32 && sizeof(XOBJ_BUILDING) == 34 && sizeof(XOBJ_TEXT) == 17);
static_assert(sizeof(XOBJ_ATEXT) == 25 && sizeof(XOBJ_ETEXT) == 21 && sizeof(XOBJ_EXLINE) == 38);

// The object records of one layer, one after another.
inline XOBJ_UNION* NextObject(XOBJ_UNION* object)
{
    return reinterpret_cast<XOBJ_UNION*>(reinterpret_cast<std::uint8_t*>(object) + object->Head.Size);
}

// A 32-bit value at any address.
inline std::int32_t ReadInt32(const std::uint8_t* at)
{
    std::int32_t value;
    std::memcpy(&value, at, sizeof value);
    return value;
}

// The smallest record of a layer kind (its fixed fields); 8 for kinds that are not drawn.
std::uint32_t FixedObjectSize(int kind);

// Checks a block image: header, layer records, object records, part and point counts and text
// lengths all inside the image and agreeing with each other. True when the image can be drawn and
// queried without reading outside it.
bool CheckBlockImage(const std::uint8_t* image, std::size_t size);
// The same, telling the diagnostics (a Reason) why and at which offset an image is refused.
bool CheckBlockImageTelling(const std::uint8_t* image, std::size_t size);
