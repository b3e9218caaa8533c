// The elements of a DGN version 7 design (2D and 3D), viewed in place inside the design's one byte
// buffer: the common header, one record view per element type, the walks from element to element, the
// number conversions and origin shift, the point lists and distances, the drawing, the outlines and
// buffers.
//
// An element occupies 2 × (words to follow) + 4 bytes. A view only ever stands on a whole element:
// the end marker 0xFFFF, and an element that would run past the loaded bytes, both end the design.
// Every field is read through the element's own length: a field that lies outside it reads as 0 and
// is never written; counts (vertices, text bytes, attribute data) are cut to what the element holds.
//
// Coordinates are design units; one world unit is 1000 design units. After the conversion
// (IntergraphToPC / Move129to127 of CDgnFile) longs are little-endian 32-bit integers and floating
// values IEEE doubles, and every operation below reads them so. Plain C++ apart from the drawing
// operations, which draw through the view port's device context.
#pragma once

#include "maplib/core/CGeoBound.h"
#include "maplib/core/CGeoObject.h"
#include "platform/gdi/Gdi.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

class CDgnFile;
class CGeoViewPort;
namespace gdi {
class Dc;
}

// Design units per world unit.
constexpr double DGN_UNITS_PER_WORLD = 1000.0;
constexpr double DGN_TO_WORLD = 0.001;

// The file forms of numbers (stored bytes → native value).
namespace dgn {
// A long: two 16-bit little-endian words, the high-order word first.
std::int32_t LongFromFile(const std::uint8_t* bytes);
// A range value: the long form with bit 31 inverted.
std::int32_t RangeFromFile(const std::uint8_t* bytes);
// A VAX D-floating number; the lowest three fraction bits are dropped.
double DFloatFromFile(const std::uint8_t* bytes);
// The in-place forms of the conversion.
void ConvertLong(std::uint8_t* bytes);
void ConvertRange(std::uint8_t* bytes);
void ConvertDFloat(std::uint8_t* bytes);
}  // namespace dgn

struct IPoint2D {
    std::int32_t x = 0;
    std::int32_t y = 0;
};
struct IPoint3D {
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t z = 0;
};

// A view of one element inside a design buffer; the null view stands for "no element".
class Elem_union {
public:
    Elem_union() = default;
    // The element at offset, or the null view at the end marker or where an element would run past
    // the size.
    static Elem_union At(std::uint8_t* buffer, std::size_t size, std::size_t offset);

    explicit operator bool() const { return m_pBuffer != nullptr; }
    bool operator==(const Elem_union& other) const
    {
        return m_pBuffer == other.m_pBuffer && m_nOffset == other.m_nOffset;
    }
    std::size_t Offset() const { return m_nOffset; }
    std::size_t Length() const { return m_nLength; }
    std::uint8_t* Bytes() const { return m_pBuffer + m_nOffset; }

    // ---- the header
    std::uint16_t GetType() const;
    std::uint16_t GetLevel() const;  // a cell: the level of its first element that is not deleted
    std::uint16_t GetGroupCode() const;
    bool IsComplexBit() const;
    bool IsDeleted() const;
    std::uint16_t Symbology() const { return Word(34); }
    int Style() const { return Symbology() & 7; }
    int Weight() const { return (Symbology() >> 3) & 0x1F; }
    int ColorIndex() const { return Symbology() >> 8; }

    // ---- walks
    Elem_union GetNext() const;   // the next top-level element
    Elem_union GetNext2() const;  // the next element that is not deleted, components included
    Elem_union Step() const;      // the element that follows, whatever its bits
    // Where the element ends with the deleted elements and components that follow it.
    std::size_t EndOffset() const;
    long GetSize() const;         // bytes up to the next top-level element or the end
    // The components of a complex chain or shape or a shared cell definition (component walk) or of a
    // cell (cell walk), nested complex headers excepted.
    std::vector<Elem_union> Components(bool cellWalk) const;

    // ---- attribute data (0 when absent or when it does not lie inside the element)
    int GetAttribute(void* buffer, int length) const;
    int GetAttribute2(void* buffer, int length) const;

    void Center(double* x, double* y) const;
    double MinX() const;
    double MinY() const;
    double MaxX() const;
    double MaxY() const;
    CGeoBound RangeBound() const;

    // ---- conversion and origin shift (DgnConvert.cpp)
    void ToPC_2D(CDgnFile* file);
    void ToPC_3D(CDgnFile* file);
    void Move129to127_2D(CDgnFile* file);
    void Move129to127_3D(CDgnFile* file);

    // ---- points and distances (DgnPoints.cpp)
    double GetDistance2D(CGeoViewPort* vp, double x, double y) const;
    double GetDistance3D(CGeoViewPort* vp, double x, double y) const;
    double GetDistance2D(CGeoViewPort* vp, double x, double y, tagXPOINT_DBL* nearest) const;
    double GetDistance3D(CGeoViewPort* vp, double x, double y, tagXPOINT_DBL* nearest) const;
    int GetPoints2D(tagXPOINT_DBL* points, int capacity) const;
    int GetPoints3D(tagXPOINT_DBL* points, int capacity) const;

    // ---- drawing (DgnDraw.cpp)
    void Draw2D(gdi::Dc* dc, CGeoViewPort* vp, CDgnFile* file) const;
    void Draw3D(gdi::Dc* dc, CGeoViewPort* vp, CDgnFile* file) const;
    void DrawOnly(gdi::Dc* dc, CGeoViewPort* vp, CDgnFile* file) const;
    // Called on a shared cell definition: draws its components placed by the instance.
    void DrawSharedCellDef(gdi::Dc* dc, CGeoViewPort* vp, CDgnFile* file, const Elem_union& instance) const;

    // ---- outlines and buffers (DgnOutline.cpp)
    void DrawGrap2D(gdi::Dc* dc, CGeoViewPort* vp) const;
    void DrawGrap3D(gdi::Dc* dc, CGeoViewPort* vp) const;
    void MakeBuffer2D(double r, CGeoPolygon& out, CGeoViewPort* vp) const;
    void MakeBuffer3D(double r, CGeoPolygon& out, CGeoViewPort* vp) const;

    // ---- fields, bounded by the element's length
    bool Has(std::size_t offset, std::size_t count) const { return offset + count <= m_nLength; }
    std::uint8_t Byte(std::size_t offset) const;
    std::uint16_t Word(std::size_t offset) const;
    std::int16_t SWord(std::size_t offset) const { return static_cast<std::int16_t>(Word(offset)); }
    std::int32_t Long(std::size_t offset) const;
    double Double(std::size_t offset) const;
    void SetLong(std::size_t offset, std::int32_t value);
    void SetDouble(std::size_t offset, double value);
    // The view itself, for the record views.
    const Elem_union& Elem() const { return *this; }

protected:
    std::uint8_t* m_pBuffer = nullptr;
    std::size_t m_nSize = 0;
    std::size_t m_nOffset = 0;
    std::size_t m_nLength = 0;
};

// The record views: the same element seen as one type. T3D selects the 3D layout.
#define DGN_RECORD_VIEW(Name)                                   \
    Name() = default;                                           \
    explicit Name(const Elem_union& element) : Elem_union(element) {}

// Lines (type 3).
template <bool T3D>
class LineT : public Elem_union {
public:
    DGN_RECORD_VIEW(LineT)
    static constexpr std::size_t StartX = 36, StartY = 40, EndX = T3D ? 48 : 44, EndY = T3D ? 52 : 48;
    void ToPC(CDgnFile* file);
    void Move129to127(CDgnFile* file);
    void Draw(gdi::Dc* dc, CGeoViewPort* vp, CDgnFile* file) const;
    void DrawOnly(gdi::Dc* dc, CGeoViewPort* vp, CDgnFile* file) const;
    int GetPointsInSharedCell(tagXPOINT_DBL* points, int capacity, const Elem_union& instance) const;
    void DrawSharedCell(gdi::Dc* dc, CGeoViewPort* vp, CDgnFile* file, const Elem_union& instance) const;
};

// Line strings, shapes, curves and conics (types 4, 6, 11, 13): a vertex count and the vertices.
template <bool T3D>
class Line_StringT : public Elem_union {
public:
    DGN_RECORD_VIEW(Line_StringT)
    static constexpr std::size_t Stride = T3D ? 12 : 8;
    // The vertex count, cut to the vertices the element holds (0 when below 1).
    int VertexCount() const;
    std::int32_t VertexX(int i) const { return Long(38 + Stride * static_cast<std::size_t>(i)); }
    std::int32_t VertexY(int i) const { return Long(42 + Stride * static_cast<std::size_t>(i)); }
    void ToPC(CDgnFile* file);
    void Move129to127(CDgnFile* file);
    int GetPoints(tagXPOINT_DBL* points, int capacity) const;
    void AppendPoints(std::vector<tagXPOINT_DBL>& points) const;
    void Draw(gdi::Dc* dc, CGeoViewPort* vp, CDgnFile* file) const;
    void DrawOnly(gdi::Dc* dc, CGeoViewPort* vp, CDgnFile* file) const;
    int GetPointsInSharedCell(tagXPOINT_DBL* points, int capacity, const Elem_union& instance) const;
    void DrawSharedCell(gdi::Dc* dc, CGeoViewPort* vp, CDgnFile* file, const Elem_union& definition,
                        const Elem_union& instance) const;
};

// Curves (type 11): the line-string layout; vertices 2 .. count − 3 are the curve.
template <bool T3D>
class CurveT : public Line_StringT<T3D> {
public:
    CurveT() = default;
    explicit CurveT(const Elem_union& element) : Line_StringT<T3D>(element) {}
    int GetPoints(tagXPOINT_DBL* points, int capacity) const;
    void AppendPoints(std::vector<tagXPOINT_DBL>& points) const;
    void Draw(gdi::Dc* dc, CGeoViewPort* vp, CDgnFile* file) const;
    void DrawOnly(gdi::Dc* dc, CGeoViewPort* vp, CDgnFile* file) const;
};

// Arcs (type 16).
template <bool T3D>
class ArcT : public Elem_union {
public:
    DGN_RECORD_VIEW(ArcT)
    static constexpr std::size_t OriginX = T3D ? 76 : 64, OriginY = T3D ? 84 : 72;
    void ToPC(CDgnFile* file);
    void Move129to127(CDgnFile* file);
    int GetPoints(tagXPOINT_DBL* points, int capacity) const;
    void AppendPoints(std::vector<tagXPOINT_DBL>& points) const;
    // The points the drawing joins: one degree apart from the start over the sweep (0 = a full turn,
    // clockwise when negative); truncate rounds each to whole design units first.
    std::vector<tagXPOINT_DBL> DrawnPoints(bool truncate) const;
    void Draw(gdi::Dc* dc, CGeoViewPort* vp, CDgnFile* file) const;
    void DrawOnly(gdi::Dc* dc, CGeoViewPort* vp, CDgnFile* file) const;
};

// Ellipses (type 15).
template <bool T3D>
class EllipseT : public Elem_union {
public:
    DGN_RECORD_VIEW(EllipseT)
    static constexpr std::size_t OriginX = T3D ? 68 : 56, OriginY = T3D ? 76 : 64;
    void ToPC(CDgnFile* file);
    void Move129to127(CDgnFile* file);
    void Draw(gdi::Dc* dc, CGeoViewPort* vp, CDgnFile* file) const;
    void DrawOnly(gdi::Dc* dc, CGeoViewPort* vp, CDgnFile* file) const;
};

// Texts (type 17).
template <bool T3D>
class TextT : public Elem_union {
public:
    DGN_RECORD_VIEW(TextT)
    static constexpr std::size_t OriginX = T3D ? 62 : 50, OriginY = T3D ? 66 : 54, Count = T3D ? 74 : 58,
                                 Chars = T3D ? 76 : 60;
    int Justification() const { return Byte(37); }
    // The text bytes by the byte rules (at most 255 bytes and a zero into buffer, which holds 256).
    void GetText(char* buffer) const;
    // The same, from the Korean code page into UTF-8.
    std::string GetTextUtf8() const;
    using UserPoint = std::conditional_t<T3D, IPoint3D, IPoint2D>;
    // The point the justification refers to (only x and y are written).
    void GetUserOrigin(UserPoint& point) const;
    void ToPC(CDgnFile* file);
    void Move129to127(CDgnFile* file);
    void Draw(gdi::Dc* dc, CGeoViewPort* vp, CDgnFile* file) const;
};

// Complex chains and shapes (types 12, 14): the header; the components follow it.
template <bool T3D>
class ComplexT : public Elem_union {
public:
    DGN_RECORD_VIEW(ComplexT)
    void ToPC(CDgnFile* file);
    void Move129to127(CDgnFile* file);
    // The points of the components, concatenated; past capacity "Points stack Overflow..!" shows once.
    int GetPoints(tagXPOINT_DBL* points, int capacity) const;
    void AppendPoints(std::vector<tagXPOINT_DBL>& points) const;
    void DrawLine(gdi::Dc* dc, CGeoViewPort* vp, CDgnFile* file) const;
    void DrawOnly(gdi::Dc* dc, CGeoViewPort* vp, CDgnFile* file) const;
    void DrawArea(gdi::Dc* dc, CGeoViewPort* vp, CDgnFile* file) const;
};

// Cells (type 2).
template <bool T3D>
class CellT : public Elem_union {
public:
    DGN_RECORD_VIEW(CellT)
    static constexpr std::size_t OriginX = T3D ? 112 : 84, OriginY = T3D ? 116 : 88;
    // The six Radix-50 characters of the name.
    std::string GetName() const;
    void ToPC(CDgnFile* file);
    void Move129to127(CDgnFile* file);
    void Draw(gdi::Dc* dc, CGeoViewPort* vp, CDgnFile* file) const;
    void DrawOnly(gdi::Dc* dc, CGeoViewPort* vp, CDgnFile* file) const;
};

// Shared cell definitions (type 34) and instances (type 35), read as native values.
class Shared_Cell_Def : public Elem_union {
public:
    DGN_RECORD_VIEW(Shared_Cell_Def)
    static constexpr std::size_t NameOffset = 164;
    // The zero-terminated name at 164, cut at the element's end.
    std::string GetName() const;
};

class Shared_Cell_Ins : public Elem_union {
public:
    DGN_RECORD_VIEW(Shared_Cell_Ins)
    std::string GetName() const { return Shared_Cell_Def(*this).GetName(); }
    // A definition point (x, y) in design units placed by the instance, in design units.
    IPoint2D Place(std::int32_t x, std::int32_t y) const;
    void Move129to127(CDgnFile* file);
};

using Line_2D = LineT<false>;
using Line_3D = LineT<true>;
using Line_String_2D = Line_StringT<false>;
using Line_String_3D = Line_StringT<true>;
using Curve_2D = CurveT<false>;
using Curve_3D = CurveT<true>;
using Arc_2D = ArcT<false>;
using Arc_3D = ArcT<true>;
using Ellipse_2D = EllipseT<false>;
using Ellipse_3D = EllipseT<true>;
using Text_2D = TextT<false>;
using Text_3D = TextT<true>;
using Complex2D = ComplexT<false>;
using Complex3D = ComplexT<true>;
using Cell_2D = CellT<false>;
using Cell_3D = CellT<true>;

// Radix-50: one 16-bit word to three characters.
std::string Radix50Decode(std::uint16_t word);

// The message every point list shows once per call when the caller's array is full.
constexpr const char* DGN_POINTS_OVERFLOW = "Points stack Overflow..!";

// Copies list into the caller's array of capacity points: at most capacity points are written and,
// when list holds more, "Points stack Overflow..!" shows once, pointing at the element at offset
// element of the design. Returns the number written.
int CopyPoints(const std::vector<tagXPOINT_DBL>& list, tagXPOINT_DBL* points, int capacity, std::size_t element);

// Buffers (DgnOutline.cpp): the 36-gon around a point and the rectangle along a segment.
void MakeCircleContour(double r, double cx, double cy, CGeoContour* out);
void MakeRectContour(double r, double x1, double y1, double x2, double y2, CGeoContour* out);
// Adds to out the buffer of distance r around the polyline through count points.
void MakeBuffer(double r, const tagXPOINT_DBL* points, int count, CGeoPolygon* out);
// The pairs (into, from) in which the buffer of a complex chain unites its count segment polygons:
// a balanced tree, about log2(count) passes.
std::vector<std::pair<int, int>> PairwiseUnionOrder(int count);
