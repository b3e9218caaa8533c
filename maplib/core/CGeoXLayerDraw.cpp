// The drawing of one layer of a map block: the objects are read in place from the block image,
// their integer world points converted into the view port's work buffers and drawn with the
// device context's current pen, brush and font. The block was checked when it was loaded, so every
// count, size and length read here lies inside the image.
#include "maplib/core/CGeoViewPort.h"
#include "maplib/core/GeometryUtilities.h"
#include "maplib/core/IntegerConversion.h"
#include "maplib/core/LayerShapes.h"
#include "maplib/core/StyledLine.h"
#include "maplib/core/XBlockRecords.h"
#include "maplib/core/XLayerShapes.h"
#include "platform/gdi/CodePage.h"

#include <QFontMetrics>

#include <cmath>
#include <string_view>

namespace {

using Byte = std::uint8_t;

// The text, part counts and points follow the fixed fields of a record, so they are reached by
// byte offset from its start.
const Byte* BytesOf(const XOBJ_UNION* object) { return reinterpret_cast<const Byte*>(object); }

}  // namespace

namespace layershape {

// Computed in 64 bits and then saturated: an edge near the 32-bit limit stops there instead of
// wrapping round to the opposite side.
CGeoXBound Grown(const CGeoXBound& bound, std::int32_t by)
{
    return CGeoXBound(cartavel::SaturateToInt32(std::int64_t{bound.minx} - by), cartavel::SaturateToInt32(std::int64_t{bound.miny} - by),
                      cartavel::SaturateToInt32(std::int64_t{bound.maxx} + by), cartavel::SaturateToInt32(std::int64_t{bound.maxy} + by));
}

// The raise is in pixels and is taken off the client y, which moves the point up the screen.
// Without a raise the integer result is used directly.
POINT ToClient(const CGeoViewPort* view, POINT world, double raise)
{
    if (raise == 0)
        return {view->XWorldToClient_X(world.x), view->XWorldToClient_Y(world.y)};
    return {view->XWorldToClient_X(world.x), cartavel::TruncateToInt32(view->XWorldToClient_Y(world.y) - raise)};
}

// The box reaches radius to each side: centre (100, 50) with radius 5 gives 95, 45 to 105, 55.
void EllipseAround(gdi::HDC dc, POINT centre, std::int64_t radius)
{
    using cartavel::OffsetInt32;
    dc->Ellipse(OffsetInt32(centre.x, -radius), OffsetInt32(centre.y, -radius), OffsetInt32(centre.x, radius),
                OffsetInt32(centre.y, radius));
}

// Objects smaller than three pixels cost one pixel (the bound's extent, in integer world units,
// against three pixels in the same unit).
bool DrawIfTiny(CGeoViewPort* view, gdi::HDC dc, const Shape& shape)
{
    // Both sides must be small. A long, thin object fails the test on its longer side and is drawn
    // in full.
    const double small = view->m_dSmallWorld * 100;
    // The difference of two 32-bit coordinates can exceed 32 bits, so it is taken in 64.
    const auto width = static_cast<double>(std::int64_t{shape.bound.maxx} - shape.bound.minx);
    const auto height = static_cast<double>(std::int64_t{shape.bound.maxy} - shape.bound.miny);
    if (width > small || height > small)
        return false;
    // Reads the first world point, so LoadShape must have run for this object. A shape without
    // points still counts as handled.
    if (shape.points > 0) {
        const POINT p = ToClient(view, view->m_ClientPoints[0]);
        dc->MoveTo(p.x, p.y);
        dc->LineTo(p.x, p.y);
    }
    return true;
}

// Despite its name, m_ClientPoints holds the world points here. The client points go into a second
// buffer because clipping still needs the world coordinates.
void ConvertAll(CGeoViewPort* view, int count)
{
    for (int i = 0; i < count; ++i)
        view->m_PolyPoints[static_cast<std::size_t>(i)] = ToClient(view, view->m_ClientPoints[static_cast<std::size_t>(i)]);
}

// One segment, from its later point back toward its earlier one, clipped against the bound; the
// visible piece in client coordinates.
bool ClipSegment(const CGeoViewPort* view, const CGeoXBound& bound, POINT earlier, POINT later, POINT& from, POINT& to)
{
    // The segment is later + t × (earlier − later), so t = 0 is the later point and t = 1 the
    // earlier one. The subtraction is done in double to keep it from overflowing.
    const double x0 = later.x, y0 = later.y;
    const double dx = static_cast<double>(earlier.x) - x0, dy = static_cast<double>(earlier.y) - y0;
    double t0 = 0, t1 = 1;
    // Each call narrows the range t0 to t1 against one edge: left, right, lower, upper. With
    // earlier x = 0, later x = 100 and a bound of 0 to 50, the right edge raises t0 to 0.5 and the
    // piece starts at x = 50.
    if (!LineClipTest(-dx, x0 - bound.minx, &t0, &t1) || !LineClipTest(dx, bound.maxx - x0, &t0, &t1) ||
        !LineClipTest(-dy, y0 - bound.miny, &t0, &t1) || !LineClipTest(dy, bound.maxy - y0, &t0, &t1))
        return false;
    const POINT a{static_cast<std::int32_t>(x0 + t0 * dx), static_cast<std::int32_t>(y0 + t0 * dy)};
    const POINT b{static_cast<std::int32_t>(x0 + t1 * dx), static_cast<std::int32_t>(y0 + t1 * dy)};
    from = ToClient(view, a);
    to = ToClient(view, b);
    return true;
}

// Every segment of every part clipped and drawn; the layer's cross line (style 5) with a solid pen.
void DrawClippedParts(CGeoViewPort* view, gdi::HDC dc, const CGeoXBound& bound, const Shape& shape, bool crossLine)
{
    const int width = view->m_LogPen.lopnWidth.x;
    const COLORREF colour = view->m_LogPen.lopnColor;
    // Index of the current part's first point in the shared point list. Segments begin at the
    // part's second point, so no line joins one part to the next.
    int start = 0;
    for (int k = 0; k < shape.parts; ++k) {
        const int count = view->m_PartCounts[static_cast<std::size_t>(k)];
        for (int i = start + 1; i < start + count; ++i) {
            POINT from, to;
            if (!ClipSegment(view, bound, view->m_ClientPoints[static_cast<std::size_t>(i - 1)],
                             view->m_ClientPoints[static_cast<std::size_t>(i)], from, to))
                continue;
            // Style 5 is PS_NULL in GDI, a pen that draws nothing. The cross line therefore gets a
            // solid pen of the same width and colour, and the null pen is put back after each
            // piece.
            if (crossLine) {
                dc->SelectObject(gdi::CreatePen(PS_SOLID, width, colour));
                const POINT piece[2] = {from, to};
                DrawCrossLine(dc, piece, 2, width);
                dc->SelectObject(gdi::CreatePen(PS_NULL, width, colour));
            } else {
                dc->MoveTo(from.x, from.y);
                dc->LineTo(to.x, to.y);
            }
        }
        start += count;
    }
}

// The rings of an area or building joined into one point list in m_PolyPoints so that one polygon
// call fills the outer ring and leaves the holes open: ring k is written after its first point
// (k > 0, the bridge) and closed by it, its count being its points + 2; then the first points are
// written again from the last ring down to ring 0, the first of them replacing the last closing
// point. Whole when V holds the bound, else every ring clipped against the grown bound C (rings
// with fewer than 3 points dropped). The output counts overwrite the input counts in place: ring k
// is read before any output count at k or later is written. Returns false when no ring was left.
bool DrawRings(CGeoViewPort* view, gdi::HDC dc, const Shape& shape, bool inside, const CGeoXBound& grown, double raise)
{
    // References to the vectors themselves, so growing the point list below does not leave them
    // dangling.
    std::vector<POINT>& out = view->m_PolyPoints;
    std::vector<int>& counts = view->m_PartCounts;
    std::size_t total = 0;
    int rings = 0;
    int start = 0;
    for (int k = 0; k < shape.parts; ++k) {
        const int count = counts[static_cast<std::size_t>(k)];
        const POINT* world = view->m_ClientPoints.data() + start;
        // Advanced before either test can skip the ring, so a dropped ring does not shift where
        // the following ones are read.
        start += count;
        if (count < 1)
            continue;
        const POINT* ring = world;
        int n = count;
        // A ring wholly in view is used straight from the world points. Clipping can shorten a
        // ring or add corners, so the count is taken again from its result.
        if (!inside) {
            POINT* clipped = nullptr;
            n = view->ClipPolygon(grown, count, world, &clipped);
            if (n < 3)
                continue;
            ring = clipped;
        }
        // Room for the ring, its bridge and its closing point, plus one return point for each
        // part, which the last loop writes without checking the size again.
        const std::size_t need = total + static_cast<std::size_t>(n) + 2 + static_cast<std::size_t>(shape.parts);
        if (out.size() < need)
            out.resize(need);
        // Converted once and used both as bridge and as closing point, so the two coincide
        // exactly.
        const POINT firstPoint = ToClient(view, ring[0], raise);
        if (rings > 0)
            out[total++] = firstPoint;
        for (int i = 0; i < n; ++i)
            out[total++] = ToClient(view, ring[i], raise);
        out[total++] = firstPoint;
        counts[static_cast<std::size_t>(rings++)] = n + 2;
    }
    if (rings == 0)
        return false;
    // Ring k > 0 begins (with its bridge) at the sum of the counts before it, less one.
    std::int64_t before = 0;
    // Four points A and a hole of three points B are written as A0 A1 A2 A3 A0 B0 B0 B1 B2 B0,
    // with counts 6 and 5. The sum starts at 11; taking off the hole's 5 leaves 6, and 6 − 1 = 5
    // is the place of its bridge.
    for (int k = 0; k < rings; ++k)
        before += counts[static_cast<std::size_t>(k)];
    --total;
    // In the same example the first pass writes B0 over the last closing point and the second
    // appends A0, so the path runs back to where it began and 11 points are passed on.
    for (int k = rings - 1; k >= 0; --k) {
        before -= counts[static_cast<std::size_t>(k)];
        out[total++] = out[k == 0 ? 0 : static_cast<std::size_t>(before - 1)];
    }
    view->drawPolyPolygon(dc, out.data(), counts.data(), rings, static_cast<int>(total));
    return true;
}

}  // namespace layershape

namespace xlayer {

using layershape::Shape;

// Copied byte by byte, because a record can start at an address that is not aligned for 32-bit
// integers.
tagXBOUND XBoundAt(const Byte* at)
{
    tagXBOUND bound;
    std::memcpy(&bound, at, sizeof bound);
    return bound;
}

// Unpacks one record into the view's work buffers, overwriting the previous object's. Both counts
// stand at countsAt, then one count for each part, then the points: with countsAt 24 and two
// parts, the part counts start at 32 and the points at 40.
Shape LoadShape(CGeoViewPort* view, const Byte* record, std::size_t countsAt, bool packedAllowed)
{
    Shape shape;
    shape.bound = XBoundAt(record + 8);
    shape.points = ReadInt32(record + countsAt);
    shape.parts = ReadInt32(record + countsAt + 4);
    // The buffers hold every point, the joints of the joined rings and every part.
    view->ReserveWorkBuffers(static_cast<std::size_t>(shape.points) + 3 * static_cast<std::size_t>(shape.parts) + 2,
                             static_cast<std::size_t>(shape.parts) + 1);
    const Byte* parts = record + countsAt + 8;
    // Copied out of the image because DrawRings overwrites the counts, while the image has to stay
    // intact for the next redraw.
    for (int k = 0; k < shape.parts; ++k)
        view->m_PartCounts[static_cast<std::size_t>(k)] = ReadInt32(parts + 4 * k);
    const Byte* points = parts + 4 * static_cast<std::size_t>(shape.parts);
    // Taken after the buffers are reserved, since reserving may move them.
    POINT* out = view->m_ClientPoints.data();
    const std::uint32_t size = ReadInt32(record);
    // The lowest bit of the size marks packed points: two signed 16-bit offsets from the bound's
    // minimum corner, four bytes a point instead of eight. With minx 1000, an offset of 25 gives x
    // = 1025.
    if (packedAllowed && (size & 1) != 0) {
        for (int i = 0; i < shape.points; ++i) {
            std::int16_t d[2];
            std::memcpy(d, points + 4 * static_cast<std::size_t>(i), sizeof d);
            out[i] = {cartavel::SaturateToInt32(std::int64_t{shape.bound.minx} + d[0]), cartavel::SaturateToInt32(std::int64_t{shape.bound.miny} + d[1])};
        }
    } else {
        std::memcpy(out, points, 8 * static_cast<std::size_t>(shape.points));
    }
    return shape;
}

// Reads the same layout as LoadShape, but into the caller's vectors, so it needs no view and
// leaves the work buffers alone. The part counts are left out when parts is null.
void UnpackPoints(const XOBJ_UNION* object, int kind, std::vector<POINT>& points, std::vector<int>* parts)
{
    const Byte* record = BytesOf(object);
    const std::size_t countsAt = CountsAt(kind);
    const tagXBOUND bound = XBoundAt(record + 8);
    const std::int32_t count = ReadInt32(record + countsAt);
    const std::int32_t partCount = ReadInt32(record + countsAt + 4);
    const Byte* partsAt = record + countsAt + 8;
    if (parts) {
        parts->resize(static_cast<std::size_t>(partCount));
        for (std::int32_t k = 0; k < partCount; ++k)
            (*parts)[static_cast<std::size_t>(k)] = ReadInt32(partsAt + 4 * static_cast<std::size_t>(k));
    }
    const Byte* at = partsAt + 4 * static_cast<std::size_t>(partCount);
    points.resize(static_cast<std::size_t>(count));
    const std::uint32_t size = object->Head.Size;
    // Strips hold full 32-bit points whatever the lowest size bit says, in line with
    // DrawTristrips, which does not allow packed points either.
    if (kind != XLAYER_TRISTRIP && (size & 1) != 0) {
        for (std::int32_t i = 0; i < count; ++i) {
            std::int16_t d[2];
            std::memcpy(d, at + 4 * static_cast<std::size_t>(i), sizeof d);
            points[static_cast<std::size_t>(i)] = {cartavel::SaturateToInt32(std::int64_t{bound.minx} + d[0]),
                                                   cartavel::SaturateToInt32(std::int64_t{bound.miny} + d[1])};
        }
    } else if (count > 0) {
        // Reached only with at least one point, since an empty vector may give a null pointer,
        // which memcpy must not receive.
        std::memcpy(points.data(), at, 8 * static_cast<std::size_t>(count));
    }
}

}  // namespace xlayer

namespace {

using namespace layershape;
using namespace xlayer;

// Angles are in tenths of a degree. Text turned by more than 90 and less than 270 degrees would
// stand upside down, so it gets half a turn more: 1200 becomes 3000, while 900 and 2700 stay.
int Escapement(std::int32_t angle) { return 900 < angle && angle < 2700 ? angle + 1800 : angle; }

// The length is tested first because the text has no terminator to rely on. Only the first four
// bytes are compared, so a longer text beginning with NULL matches too.
bool StartsWithNull(const char* text, int length) { return length >= 4 && std::memcmp(text, "NULL", 4) == 0; }

// The length counts bytes of the code page 949 text, in which a Korean character takes two.
void DrawText(gdi::HDC dc, std::int32_t x, std::int32_t y, const char* text, int length)
{
    dc->TextOut(x, y, gdi::Cp949ToUtf8(std::string_view(text, static_cast<std::size_t>(length))));
}

// Changes to m_LogFont show only after this call, so the text methods set the angle and size first
// and select the font afterwards.
void SelectFont(CGeoViewPort* view, gdi::HDC dc) { dc->SelectObject(gdi::CreateFontIndirect(view->m_LogFont)); }

// An annotation-style text: white halo one pixel up-left and down-right, then the text colour.
void DrawHaloText(gdi::HDC dc, std::int32_t x, std::int32_t y, const char* text, int length)
{
    // SetTextColor hands back the colour it replaces, which is the text's own. The halo goes first
    // so that the text lies on top of it.
    const COLORREF colour = dc->SetTextColor(RGB(255, 255, 255));
    DrawText(dc, x - 1, y - 1, text, length);
    DrawText(dc, x + 1, y + 1, text, length);
    dc->SetTextColor(colour);
    DrawText(dc, x, y, text, length);
}

// Remembers a label for the overlap tests of later texts. Once the table is full the label is
// still drawn by the caller, but later texts no longer avoid it.
void AddLabel(CGeoViewPort* view, const char* text, int length, POINT at, bool withSymbol)
{
    if (view->m_nLabelCount >= CGeoViewPort::LabelTableSize - 1)
        return;
    const auto i = static_cast<std::size_t>(view->m_nLabelCount++);
    view->m_LabelText[i].assign(text, static_cast<std::size_t>(length));
    view->m_LabelPos[i] = at;
    view->m_LabelLen[i] = length;
    view->m_LabelHasSymbol[i] = withSymbol ? 1 : 0;
}

bool SameLabel(const CGeoViewPort* view, std::size_t i, const char* text, int length)
{
    return view->m_LabelText[i] == std::string_view(text, static_cast<std::size_t>(length));
}

// The common steps of the line-like kinds: objects whose bound meets V, the host asked for each
// object's style (when the kind allows it), the points unpacked, the tiny-object rule; draw is
// given the object, its shape and whether V holds its whole bound.
template <typename Draw>
void ForEachShape(CGeoViewPort* view, XOBJ_UNION* first, std::int32_t objects, std::int32_t layerID, std::size_t countsAt,
                  bool packedAllowed, bool customStyle, Draw draw)
{
    gdi::HDC dc = view->GetDrawDC();
    const CGeoXBound v = view->GetViewXBound();
    XOBJ_UNION* object = first;
    // The step to the next record stands in the loop header, so the skips below still advance.
    // Record lengths vary, so an object is reached only by way of the one before it.
    for (std::int32_t n = 0; n < objects; ++n, object = NextObject(object)) {
        const Byte* record = BytesOf(object);
        const tagXBOUND bound = XBoundAt(record + 8);
        // Tested on the bound in the record, which spares unpacking the points of objects out of
        // view.
        if (!v.IntersectBound(&bound))
            continue;
        // Asked before the tiny-object test, so the single pixel of a tiny object also comes after
        // the host's choice of style.
        if (customStyle && view->m_bCustomStyle)
            view->SetUserCustomStyle(layerID, static_cast<int>(object->Head.ID));
        const Shape shape = LoadShape(view, record, countsAt, packedAllowed);
        if (DrawIfTiny(view, dc, shape))
            continue;
        draw(object, shape, v.BoundInBound(&bound) != 0);
    }
}

}  // namespace

// Picks the drawing method by the layer's kind. An unknown kind, or a missing view, image or
// device context, also answers 1, so the result does not tell whether something was drawn.
int CGeoXLayerInfo::DrawLayer(CGeoViewPort* view, std::uint8_t* image)
{
    if (!view || !image || !view->GetDrawDC())
        return 1;
    // The offset counts from the start of the whole block image, so image must be its first byte
    // and not the layer's own record.
    auto* first = reinterpret_cast<XOBJ_UNION*>(image + DataOffset);
    switch (Kind) {
    case XLAYER_LINE:
        return DrawLines(view, first);
    case XLAYER_AREA:
        return DrawAreas(view, first);
    case XLAYER_TRISTRIP:
        return DrawTristrips(view, first);
    case XLAYER_BUILDING:
        return DrawBuildings(view, first);
    case XLAYER_TEXT:
        return DrawTexts(view, first);
    case XLAYER_ATEXT:
        return DrawATexts(view, first);
    case XLAYER_ETEXT:
        return DrawETexts(view, first);
    case XLAYER_FETEXT:
        return DrawFETexts(view, first);
    case XLAYER_SYMBOL:
        return DrawSymbols(view, first);
    case 113:
        return DrawExLines(view, first);
    default:
        return 1;
    }
}

int CGeoXLayerInfo::DrawLines(CGeoViewPort* view, XOBJ_UNION* first)
{
    gdi::HDC dc = view->GetDrawDC();
    const CGeoXBound v = view->GetViewXBound();
    const int style = static_cast<int>(view->m_LogPen.lopnStyle);
    const auto colour = static_cast<std::int32_t>(view->m_LogPen.lopnColor);
    ForEachShape(view, first, ObjectCount, LayerID, 24, true, true, [&](XOBJ_UNION*, const Shape& shape, bool inside) {
        // Done for both branches: the whole line is drawn from these points, and the caps of a
        // clipped line need its unclipped ends. DrawClippedParts converts its own pieces from the
        // world points.
        ConvertAll(view, shape.points);
        if (inside) {
            view->drawPolyPolyline(dc, view->m_PolyPoints.data(), view->m_PartCounts.data(), shape.parts);
            return;
        }
        DrawClippedParts(view, dc, v, shape, style == 5);
        // A cap takes its direction from the neighbouring point, which a line of one point does
        // not have.
        if (shape.points < 2)
            return;
        // Caps by the pen style, on the unclipped ends: 6 start, 8 both, 9 and 10 one of each.
        const POINT* p = view->m_PolyPoints.data();
        // The last point of the whole list: a line of several parts gets its caps at the start of
        // the first part and the end of the last one.
        const int last = shape.points - 1;
        // −1 stands for no cap; 0 and 1 are passed on to DrawCap. Style 9 gives 0 at the start and
        // 1 at the end, style 10 the reverse.
        const int startCap = style == 6 || style == 8 || style == 10 ? 1 : style == 9 ? 0 : -1;
        const int endCap = style == 8 || style == 9 ? 1 : style == 10 ? 0 : -1;
        if (startCap >= 0)
            DrawCap(dc, startCap, p[0], p[1], colour, 0);
        if (endCap >= 0)
            DrawCap(dc, endCap, p[last], p[last - 1], colour, 0);
    });
    return 1;
}

int CGeoXLayerInfo::DrawAreas(CGeoViewPort* view, XOBJ_UNION* first)
{
    gdi::HDC dc = view->GetDrawDC();
    // Clipping adds edges along the clip rectangle. Ten pixels of margin keep those edges, and an
    // outline drawn on them, outside the view.
    const CGeoXBound grown = Grown(view->GetViewXBound(), view->ClientToXWorld(10));
    ForEachShape(view, first, ObjectCount, LayerID, 24, true, true, [&](XOBJ_UNION*, const Shape& shape, bool inside) {
        DrawRings(view, dc, shape, inside, grown);
    });
    return 1;
}

// Every triangle of the last three points of a strip, unclipped; points always 32-bit.
int CGeoXLayerInfo::DrawTristrips(CGeoViewPort* view, XOBJ_UNION* first)
{
    gdi::HDC dc = view->GetDrawDC();
    ForEachShape(view, first, ObjectCount, LayerID, 24, false, false, [&](XOBJ_UNION*, const Shape& shape, bool) {
        int start = 0;
        for (int k = 0; k < shape.parts; ++k) {
            const int count = view->m_PartCounts[static_cast<std::size_t>(k)];
            // Cleared for each part, so no triangle spans two strips.
            POINT triangle[3] = {};
            for (int i = 0; i < count; ++i) {
                // The window moves on by one point each time and is first full at the third, so a
                // strip of five points gives three triangles.
                triangle[0] = triangle[1];
                triangle[1] = triangle[2];
                triangle[2] = ToClient(view, view->m_ClientPoints[static_cast<std::size_t>(start + i)]);
                if (i >= 2)
                    dc->Polygon(triangle, 3);
            }
            start += count;
        }
    });
    return 1;
}

int CGeoXLayerInfo::DrawBuildings(CGeoViewPort* view, XOBJ_UNION* first)
{
    gdi::HDC dc = view->GetDrawDC();
    const CGeoXBound grown = Grown(view->GetViewXBound(), view->ClientToXWorld(10));
    // The counts of a building start at byte 26, two bytes later than those of lines and areas.
    ForEachShape(view, first, ObjectCount, LayerID, 26, true, true, [&](XOBJ_UNION* object, const Shape& shape, bool inside) {
        // The object joins the 3-D list when something of it is drawn.
        if (inside && view->m_bDraw3DLayer)
            view->AddTempObject(object);
        // DrawRings stands first in the condition because the later tests would otherwise keep it
        // from running. Testing inside again prevents a building wholly in view from joining the
        // list twice.
        if (DrawRings(view, dc, shape, inside, grown) && !inside && view->m_bDraw3DLayer)
            view->AddTempObject(object);
    });
    return 1;
}

int CGeoXLayerInfo::DrawTexts(CGeoViewPort* view, XOBJ_UNION* first)
{
    gdi::HDC dc = view->GetDrawDC();
    const CGeoXBound v = view->GetViewXBound();
    // The height and average width of the selected font size the overlap test below; without a
    // selected font the default one is measured.
    const QFontMetrics metrics(dc->CurrentFont() ? dc->CurrentFont()->QtFont() : QFont());
    const int h = metrics.height();
    const int w = metrics.averageCharWidth();
    const bool symbol = view->m_nSymbol >= 0;
    // True when the text is set exactly one line below its point with no sideways shift, which
    // leaves the point itself to the symbol.
    const bool symbolAbove = symbol && view->m_nTextOffsetY == h && view->m_nTextOffsetX == 0;
    XOBJ_UNION* object = first;
    for (std::int32_t n = 0; n < ObjectCount; ++n, object = NextObject(object)) {
        const XOBJ_TEXT& t = object->Text;
        const char* text = reinterpret_cast<const char*>(BytesOf(object) + sizeof(XOBJ_TEXT));
        const int length = t.Length;
        if (!v.PointInBound(t.X, t.Y) || StartsWithNull(text, length))
            continue;
        const POINT c = ToClient(view, POINT{t.X, t.Y});
        bool skip = false;
        if (!view->m_bLabelOverlap) {
            // Compares with the labels remembered so far and stops at the first conflict, so of
            // two texts that collide the one stored earlier in the layer is kept.
            for (int i = 0; i < view->m_nLabelCount && !skip; ++i) {
                const auto entry = static_cast<std::size_t>(i);
                std::int64_t dx = std::abs(std::int64_t{view->m_LabelPos[entry].x} - c.x);
                std::int64_t dy = std::abs(std::int64_t{view->m_LabelPos[entry].y} - c.y);
                // Taking room off the distance widens the zone in which labels collide. With a
                // width of 6, a label of 10 bytes blocks distances below 60; a text with a symbol
                // and no offset at 70 counts as 54 and is dropped if the rows are close too.
                if (symbol && !symbolAbove) {
                    dy -= view->m_nTextOffsetY + h;
                    dx -= 16 + view->m_nTextOffsetX;
                }
                if (view->m_LabelHasSymbol[entry]) {
                    dy -= 16;
                    dx -= 16;
                }
                skip = (dy < h && dx < std::int64_t{view->m_LabelLen[entry]} * w) || SameLabel(view, entry, text, length);
            }
        }
        if (skip)
            continue;
        // Recorded even when overlap is allowed, because DrawETexts tests against the same table
        // whatever that setting says.
        AddLabel(view, text, length, c, symbol);
        if (symbolAbove)
            view->DrawSymbol(dc, c.x, c.y);
        const std::int32_t x = c.x + view->m_nTextOffsetX;
        const std::int32_t y = c.y + view->m_nTextOffsetY;
        // An opaque background would cover the halo, so it is drawn only without one. It uses the
        // view's background colour, where DrawHaloText uses white.
        if (!view->m_bTextOpaque && view->m_bTextHalo) {
            const COLORREF colour = dc->SetTextColor(view->m_crTextBack);
            DrawText(dc, x - 1, y - 1, text, length);
            DrawText(dc, x + 1, y + 1, text, length);
            dc->SetTextColor(colour);
        }
        DrawText(dc, x, y, text, length);
    }
    return 1;
}

int CGeoXLayerInfo::DrawATexts(CGeoViewPort* view, XOBJ_UNION* first)
{
    gdi::HDC dc = view->GetDrawDC();
    const CGeoXBound v = view->GetViewXBound();
    XOBJ_UNION* object = first;
    for (std::int32_t n = 0; n < ObjectCount; ++n, object = NextObject(object)) {
        const XOBJ_ATEXT& t = object->AText;
        if (!v.PointInBound(t.X, t.Y))
            continue;
        const char* text = reinterpret_cast<const char*>(BytesOf(object) + sizeof(XOBJ_ATEXT));
        // The angle and height are written into the view's own font description and stay there
        // after the layer is done. They differ from object to object, so a font is selected for
        // each one.
        view->m_LogFont.lfEscapement = Escapement(t.Angle);
        view->m_LogFont.lfHeight = cartavel::SaturateToInt32(static_cast<std::int64_t>(t.TextHeight + view->m_dATextScale));
        SelectFont(view, dc);
        const POINT c = ToClient(view, POINT{t.X, t.Y});
        // These texts neither consult nor fill the label table, so they may lie over other labels.
        DrawHaloText(dc, c.x, c.y, text, t.Length);
    }
    return 1;
}

int CGeoXLayerInfo::DrawETexts(CGeoViewPort* view, XOBJ_UNION* first)
{
    gdi::HDC dc = view->GetDrawDC();
    const CGeoXBound v = view->GetViewXBound();
    XOBJ_UNION* object = first;
    for (std::int32_t n = 0; n < ObjectCount; ++n, object = NextObject(object)) {
        const XOBJ_ETEXT& t = object->EText;
        const char* text = reinterpret_cast<const char*>(BytesOf(object) + sizeof(XOBJ_ETEXT));
        const int length = t.Length;
        if (!v.PointInBound(t.X, t.Y) || StartsWithNull(text, length))
            continue;
        const POINT c = ToClient(view, POINT{t.X, t.Y});
        bool skip = false;
        // Runs whatever the overlap setting says. A text is dropped when a remembered label lies
        // less than 30 pixels away in both directions, or has the same text anywhere.
        for (int i = 0; i < view->m_nLabelCount && !skip; ++i) {
            const auto entry = static_cast<std::size_t>(i);
            const std::int64_t dx = std::int64_t{view->m_LabelPos[entry].x} - c.x;
            const std::int64_t dy = std::int64_t{view->m_LabelPos[entry].y} - c.y;
            skip = (std::abs(dx) < 30 && std::abs(dy) < 30) || SameLabel(view, entry, text, length);
        }
        if (skip)
            continue;
        AddLabel(view, text, length, c, false);
        view->m_LogFont.lfEscapement = Escapement(t.Angle);
        SelectFont(view, dc);
        DrawHaloText(dc, c.x, c.y, text, length);
    }
    return 1;
}

int CGeoXLayerInfo::DrawFETexts(CGeoViewPort* view, XOBJ_UNION* first)
{
    gdi::HDC dc = view->GetDrawDC();
    const CGeoXBound v = view->GetViewXBound();
    XOBJ_UNION* object = first;
    for (std::int32_t n = 0; n < ObjectCount; ++n, object = NextObject(object)) {
        const XOBJ_ETEXT& t = object->EText;
        const char* text = reinterpret_cast<const char*>(BytesOf(object) + sizeof(XOBJ_ETEXT));
        const int length = t.Length;
        // A text of no characters has no width to fill: nothing is drawn.
        if (length == 0 || !v.PointInBound(t.X, t.Y) || StartsWithNull(text, length))
            continue;
        view->m_LogFont.lfEscapement = Escapement(t.Angle);
        // Spreads the given total width over the bytes of the text: 100 for 8 bytes gives 12.5 ×
        // 0.8333, about 10.4, stored as 10. A text of 4 bytes gets 20, so shorter texts come out
        // with wider characters.
        view->m_LogFont.lfWidth = cartavel::SaturateToInt32(static_cast<std::int64_t>(static_cast<double>(view->m_nFETextWidth) / length * 0.8333333333333333));
        SelectFont(view, dc);
        const POINT c = ToClient(view, POINT{t.X, t.Y});
        DrawText(dc, c.x, c.y, text, length);
    }
    return 1;
}

int CGeoXLayerInfo::DrawSymbols(CGeoViewPort* view, XOBJ_UNION* first)
{
    gdi::HDC dc = view->GetDrawDC();
    // A symbol reaches beyond its point, so points up to 12 pixels outside the view are drawn too,
    // and symbols do not vanish at the edge while part of them would still show.
    const CGeoXBound v = Grown(view->GetViewXBound(), view->ClientToXWorld(12));
    XOBJ_UNION* object = first;
    for (std::int32_t n = 0; n < ObjectCount; ++n, object = NextObject(object)) {
        // Only the position is read from the text record; its characters are not drawn here.
        const XOBJ_TEXT& t = object->Text;
        if (!v.PointInBound(t.X, t.Y))
            continue;
        const POINT c = ToClient(view, POINT{t.X, t.Y});
        view->DrawSymbol(dc, c.x, c.y);
    }
    return 1;
}

int CGeoXLayerInfo::DrawExLines(CGeoViewPort* view, XOBJ_UNION* first)
{
    gdi::HDC dc = view->GetDrawDC();
    const CGeoXBound v = view->GetViewXBound();
    XOBJ_UNION* object = first;
    for (std::int32_t n = 0; n < ObjectCount; ++n, object = NextObject(object)) {
        const Byte* record = BytesOf(object);
        const tagXBOUND bound = XBoundAt(record + 8);
        if (!v.IntersectBound(&bound))
            continue;
        const XOBJ_EXLINE& line = object->ExLine;
        // Each record brings its own pen, which replaces the layer's. The last one stays selected
        // when the method returns.
        dc->SelectObject(gdi::CreatePen(line.PenStyle, line.PenWidth, line.PenColor));
        // The counts start at byte 30 and the points are full 32-bit pairs. The object does not go
        // through ForEachShape, so neither the host's styles nor the tiny-object rule apply to it.
        const Shape shape = LoadShape(view, record, 30, false);
        if (v.BoundInBound(&bound)) {
            ConvertAll(view, shape.points);
            // The parts lie end to end in the converted list, so the pointer moves on by each
            // part's count.
            const POINT* part = view->m_PolyPoints.data();
            for (int k = 0; k < shape.parts; ++k) {
                const int count = view->m_PartCounts[static_cast<std::size_t>(k)];
                dc->Polyline(part, count);
                part += count;
            }
        } else {
            // The cross line is switched off here: the pieces are drawn as plain strokes with the
            // record's pen, even when the layer's pen has style 5.
            DrawClippedParts(view, dc, v, shape, false);
        }
    }
    return 1;
}
