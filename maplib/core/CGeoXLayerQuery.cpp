// The object queries of one layer of a map block: the hit test with its highlight, the object under
// a point, the objects of one ID (bound, points, drawing), the nearest object and the objects within
// a distance. Records are read in place; the block image was checked when it loaded, so every count
// and size read here lies inside it.
#include "maplib/core/CGeoViewPort.h"
#include "maplib/core/GeometryUtilities.h"
#include "maplib/core/IntegerConversion.h"
#include "maplib/core/LayerShapes.h"
#include "maplib/core/XBlockRecords.h"
#include "maplib/core/XLayerShapes.h"

#include <QFontMetrics>

#include <cmath>
#include <limits>
#include <string_view>

using namespace layershape;
using namespace xlayer;

namespace {

using Byte = std::uint8_t;

const Byte* RecordOf(const XOBJ_UNION* object) { return reinterpret_cast<const Byte*>(object); }

// Lines, areas and buildings keep their bound at byte 8; texts and symbols keep their anchor
// there, so this is for shape kinds only.
tagXBOUND BoundOf(const XOBJ_UNION* object) { return XBoundAt(RecordOf(object) + 8); }

// The square of half-width r around the point, in 64 bits saturated to the 32-bit range.
CGeoXBound Around(POINT point, std::int64_t r)
{
    // r is 64 bits wide, so the sums do not overflow before they are cut to range: x =
    // 2,147,483,600 with r = 100 gives 2,147,483,700, which becomes 2,147,483,647.
    return CGeoXBound(cartavel::SaturateToInt32(point.x - r), cartavel::SaturateToInt32(point.y - r),
                      cartavel::SaturateToInt32(point.x + r), cartavel::SaturateToInt32(point.y + r));
}

// The anchor of a point text, annotation text or symbol (X, Y at 8 and 12) or of an E-text (12, 16).
POINT AnchorOf(const XOBJ_UNION* object, int kind)
{
    const Byte* record = RecordOf(object);
    if (kind == XLAYER_ETEXT || kind == XLAYER_FETEXT)
        return {ReadInt32(record + 12), ReadInt32(record + 16)};
    return {ReadInt32(record + 8), ReadInt32(record + 12)};
}

bool IsShapeKind(int kind) { return kind == XLAYER_LINE || kind == XLAYER_AREA || kind == XLAYER_BUILDING; }

// The points and part counts of one object, kept from object to object to spare allocations.
struct Geometry {
    std::vector<POINT> points;
    std::vector<int> parts;

    void Load(const XOBJ_UNION* object, int kind) { UnpackPoints(object, kind, points, &parts); }

    // Calls visit(ring points, count) for every part in order until it returns true.
    template <typename Visit>
    bool AnyPart(Visit visit) const
    {
        // start is the index of the part's first point: counts 4 and 3 give parts at 0 and 4. A
        // count that reaches past the points ends the walk with false.
        std::size_t start = 0;
        for (const int count : parts) {
            if (start + static_cast<std::size_t>(count) > points.size())
                return false;
            if (visit(points.data() + start, count))
                return true;
            start += static_cast<std::size_t>(count);
        }
        return false;
    }
};

double Distance(POINT a, POINT b)
{
    const double dx = static_cast<double>(a.x) - b.x;
    const double dy = static_cast<double>(a.y) - b.y;
    return std::sqrt(dx * dx + dy * dy);
}

// Areas and buildings: the point inside one of the rings.
bool InsideSomeRing(const Geometry& g, POINT point)
{
    // Directions are not looked at, so the ring of a hole counts like any other; HitByRings is the
    // test that tells them apart.
    return g.AnyPart([&](const POINT* ring, int count) { return PtInPolygon(ring, count, point.x, point.y) != 0; });
}

// The hole rule of the hit test: the object is a candidate when a ring holds the point and the first
// ring that does is not a hole (a positive, counter-clockwise direction).
bool HitByRings(const Geometry& g, POINT point)
{
    // Returning true from the visitor ends the walk, so the first ring holding the point settles
    // the answer and ring order matters. hit stays false when no ring holds it; a zero area counts
    // as no hole.
    bool hit = false;
    g.AnyPart([&](const POINT* ring, int count) {
        if (!PtInPolygon(ring, count, point.x, point.y))
            return false;
        hit = CheckDirectionByPolygonArea(ring, count) <= 0.0;
        return true;
    });
    return hit;
}

// Draws a line with the current pen: whole with one poly-polyline call when V holds its bound,
// else segment by segment clipped against V.
void HighlightLine(gdi::HDC dc, CGeoViewPort* view, XOBJ_UNION* object)
{
    const CGeoXBound v = view->GetViewXBound();
    const Shape shape = LoadShape(view, RecordOf(object), CountsAt(XLAYER_LINE), true);
    const tagXBOUND bound = shape.bound;
    // A line wholly in view needs no clipping and goes out in one call. ConvertAll has to come
    // before that call, which takes its points from the view's buffers and not from shape.
    if (v.BoundInBound(&bound)) {
        ConvertAll(view, shape.points);
        view->drawPolyPolyline(dc, view->m_PolyPoints.data(), view->m_PartCounts.data(), shape.parts);
    } else {
        DrawClippedParts(view, dc, v, shape, false);
    }
}

// Draws an area or building with the current pen and brush: one polygon call over its rings, or
// over the rings clipped against V grown by ten pixels.
void HighlightRings(gdi::HDC dc, CGeoViewPort* view, XOBJ_UNION* object, int kind)
{
    // The ten pixels are turned into world units first, because the clip bound is in those. The
    // margin puts the edges that clipping creates outside the visible part, so that the pen does
    // not trace the view's border.
    const CGeoXBound v = view->GetViewXBound();
    const Shape shape = LoadShape(view, RecordOf(object), CountsAt(kind), true);
    const tagXBOUND bound = shape.bound;
    DrawRings(view, dc, shape, v.BoundInBound(&bound) != 0, Grown(v, view->ClientToXWorld(10)));
}

// The first line whose bound meets box and one of whose parts passes within tolerance of the point.
XOBJ_UNION* FirstLineNear(XOBJ_UNION* first, std::int32_t objects, const CGeoXBound& box, POINT point, double tolerance)
{
    Geometry g;
    XOBJ_UNION* object = first;
    // Records are walked one after another because NextObject finds each from the one before; it
    // stands in the loop header so that continue also moves on.
    for (std::int32_t n = 0; n < objects; ++n, object = NextObject(object)) {
        const tagXBOUND bound = BoundOf(object);
        if (!box.IntersectBound(&bound))
            continue;
        g.Load(object, XLAYER_LINE);
        if (g.AnyPart([&](const POINT* part, int count) { return DistanceWithPoint(point.x, point.y, part, count) <= tolerance; }))
            return object;
    }
    return nullptr;
}

void Highlight(gdi::HDC dc, CGeoViewPort* view, XOBJ_UNION* object, int kind)
{
    if (kind == XLAYER_LINE)
        HighlightLine(dc, view, object);
    else
        HighlightRings(dc, view, object, kind);
}

}  // namespace

// ---- the object under a point, highlighted

int CGeoXLayerInfo::DrawLayerObject(gdi::HDC dc, CGeoViewPort* view, std::uint8_t* image, POINT& point,
                                    std::uint32_t* foundID)
{
    // The null checks come first because DrawableIn uses view. The handlers below answer 1 for a
    // hit and 0 for none, and write foundID only on a hit.
    if (!view || !image || !dc || !DrawableIn(view))
        return 0;
    XOBJ_UNION* first = FirstObject(image);
    switch (Kind) {
    case XLAYER_LINE:
        return DrawLineObject(dc, view, first, point, foundID);
    case XLAYER_AREA:
        return DrawAreaObject(dc, view, first, point, foundID);
    case XLAYER_BUILDING:
        return DrawBuildingObject(dc, view, first, point, foundID);
    case XLAYER_TEXT:
        return DrawTextObject(dc, view, first, point, foundID);
    case XLAYER_ATEXT:
        return DrawATextObject();
    case XLAYER_ETEXT:
        return DrawETextObject();
    case XLAYER_SYMBOL:
        return DrawSymbolObject(dc, view, first, point, foundID);
    default:
        return 0;
    }
}

int CGeoXLayerInfo::DrawLineObject(gdi::HDC dc, CGeoViewPort* view, XOBJ_UNION* first, POINT point,
                                   std::uint32_t* foundID)
{
    // Five pixels in world units serve twice, as half the box and as the largest distance. With t
    // = 50, a line whose nearest point is 50 right and 50 up may meet the box, but it is about
    // 70.7 away and is passed over.
    const std::int32_t t = view->ClientToXWorld(5);
    XOBJ_UNION* object = FirstLineNear(first, ObjectCount, Around(point, t), point, static_cast<double>(t));
    if (!object)
        return 0;
    if (foundID)
        *foundID = object->Head.ID;
    HighlightLine(dc, view, object);
    return 1;
}

int CGeoXLayerInfo::DrawAreaObject(gdi::HDC dc, CGeoViewPort* view, XOBJ_UNION* first, POINT point,
                                   std::uint32_t* foundID)
{
    // Unlike the line test, this one runs through all the objects, because a smaller area inside
    // the current winner may come later.
    Geometry g;
    XOBJ_UNION* winner = nullptr;
    CGeoXBound kept;
    XOBJ_UNION* object = first;
    for (std::int32_t n = 0; n < ObjectCount; ++n, object = NextObject(object)) {
        const CGeoXBound bound = BoundOf(object);
        if (!bound.PointInBound(point))
            continue;
        g.Load(object, Kind);
        if (!HitByRings(g, point))
            continue;
        // The innermost candidate wins: a later one replaces the kept one when it lies strictly inside.
        if (!winner || (bound < kept)) {
            // kept follows winner, so that each later candidate is compared with the innermost so
            // far. If B lies in A and C in B, the winner goes from A to B to C; a candidate with
            // an equal bound leaves the earlier one in place.
            winner = object;
            kept = bound;
        }
    }
    if (!winner)
        return 0;
    if (foundID)
        *foundID = winner->Head.ID;
    HighlightRings(dc, view, winner, Kind);
    return 1;
}

int CGeoXLayerInfo::DrawBuildingObject(gdi::HDC dc, CGeoViewPort* view, XOBJ_UNION* first, POINT point,
                                       std::uint32_t* foundID)
{
    // The area code loads and draws by Kind and not by a fixed kind, which is why buildings can
    // share it.
    return DrawAreaObject(dc, view, first, point, foundID);
}

int CGeoXLayerInfo::DrawTextObject(gdi::HDC dc, CGeoViewPort* view, XOBJ_UNION* first, POINT point,
                                   std::uint32_t* foundID)
{
    // A text is found only through the view's label table, so the labels must have been placed in
    // it beforehand; without entries, or with m_bLabelOverlap set, the answer is 0.
    if (view->m_bLabelOverlap || view->m_nLabelCount <= 0)
        return 0;
    const CGeoXBound box = Around(point, view->ClientToXWorld(10));
    const QFontMetrics metrics(dc->CurrentFont() ? dc->CurrentFont()->QtFont() : QFont());
    const int h = metrics.height();
    const int w = metrics.averageCharWidth();
    XOBJ_UNION* object = first;
    for (std::int32_t n = 0; n < ObjectCount; ++n, object = NextObject(object)) {
        const POINT anchor = AnchorOf(object, XLAYER_TEXT);
        if (!box.PointInBound(anchor))
            continue;
        const POINT c = ToClient(view, anchor);
        // The characters follow the fixed part of the record. Length gives their number, so no
        // terminator is looked for, and they are compared in place.
        const std::string_view text(reinterpret_cast<const char*>(RecordOf(object) + sizeof(XOBJ_TEXT)), object->Text.Length);
        bool coincides = false;
        for (int i = 0; i < view->m_nLabelCount && !coincides; ++i) {
            const auto entry = static_cast<std::size_t>(i);
            std::int64_t dx = std::abs(std::int64_t{view->m_LabelPos[entry].x} - c.x);
            std::int64_t dy = std::abs(std::int64_t{view->m_LabelPos[entry].y} - c.y);
            if (view->m_LabelHasSymbol[entry]) {
                // A label with a symbol gets 16 pixels more in both directions: with h = 12, a dy
                // of 27 becomes 11 and still counts.
                dx -= 16;
                dy -= 16;
            }
            // The label's width is estimated as its length times the average character width: 6 ×
            // 7 gives 42, so dx must be below 42. Equal text counts as a match wherever that label
            // stands.
            coincides = (dy < h && dx < std::int64_t{view->m_LabelLen[entry]} * w) || view->m_LabelText[entry] == text;
        }
        if (!coincides)
            continue;
        const std::uint32_t id = object->Head.ID;
        if (foundID)
            *foundID = id;
        // For the ID 0xFFFFFFFF no symbol is drawn, yet the text still counts as found. m_nSymbol
        // is set first because the call passes only a position.
        if (id != 0xFFFFFFFFu) {
            view->m_nSymbol = static_cast<int>(id);
            view->DrawSelectedSymbol(dc, c.x, c.y);
        }
        return 1;
    }
    return 0;
}

int CGeoXLayerInfo::DrawSymbolObject(gdi::HDC dc, CGeoViewPort* view, XOBJ_UNION* first, POINT point,
                                     std::uint32_t* foundID)
{
    // Ten pixels each way around the point; the first symbol in record order whose anchor lies in
    // there wins, even if a later one is nearer.
    const CGeoXBound box = Around(point, view->ClientToXWorld(10));
    XOBJ_UNION* object = first;
    for (std::int32_t n = 0; n < ObjectCount; ++n, object = NextObject(object)) {
        const POINT anchor = AnchorOf(object, XLAYER_SYMBOL);
        if (!box.PointInBound(anchor))
            continue;
        if (foundID)
            *foundID = object->Head.ID;
        view->m_nSymbol = static_cast<int>(object->Head.ID);
        const POINT c = ToClient(view, anchor);
        view->DrawSelectedSymbol(dc, c.x, c.y);
        return 1;
    }
    return 0;
}

// ---- the object under a point

int CGeoXLayerInfo::GetLayerObject(const CGeoXBound* query, std::uint8_t* image, POINT& point, XOBJ_UNION** found)
{
    // Works without a view or drawing: the caller's query box carries the tolerance. Texts and
    // symbols are judged by that box alone, so their handlers get no point.
    if (!query || !image)
        return 0;
    const tagXBOUND bound = Bound;
    if (!query->IntersectBound(&bound))
        return 0;
    XOBJ_UNION* first = FirstObject(image);
    switch (Kind) {
    case XLAYER_LINE:
        return GetLineObject(*query, first, point, found);
    case XLAYER_AREA:
        return GetAreaObject(*query, first, point, found);
    case XLAYER_BUILDING:
        return GetBuildingObject(*query, first, point, found);
    case XLAYER_TEXT:
        return GetTextObject(*query, first, found);
    case XLAYER_ATEXT:
        return GetATextObject();
    case XLAYER_ETEXT:
        return GetETextObject();
    case XLAYER_SYMBOL:
        return GetSymbolObject(*query, first, found);
    default:
        return 0;
    }
}

int CGeoXLayerInfo::GetLineObject(const CGeoXBound& query, XOBJ_UNION* first, POINT point, XOBJ_UNION** found)
{
    // Half the query's width is the tolerance, so the box should be a square centred on the point:
    // a width of 200 allows a distance of 100.
    XOBJ_UNION* object = FirstLineNear(first, ObjectCount, query, point, static_cast<double>(query.Width() / 2));
    if (!object)
        return 0;
    if (found)
        *found = object;
    return 1;
}

// The query box is unused here, since only the point decides. The first object in record order
// that holds it wins, where DrawAreaObject looks for the innermost.
int CGeoXLayerInfo::GetAreaObject(const CGeoXBound&, XOBJ_UNION* first, POINT point, XOBJ_UNION** found)
{
    Geometry g;
    XOBJ_UNION* object = first;
    for (std::int32_t n = 0; n < ObjectCount; ++n, object = NextObject(object)) {
        const CGeoXBound bound = BoundOf(object);
        if (!bound.PointInBound(point))
            continue;
        g.Load(object, Kind);
        if (InsideSomeRing(g, point)) {
            if (found)
                *found = object;
            return 1;
        }
    }
    return 0;
}

int CGeoXLayerInfo::GetBuildingObject(const CGeoXBound& query, XOBJ_UNION* first, POINT point, XOBJ_UNION** found)
{
    return GetAreaObject(query, first, point, found);
}

int CGeoXLayerInfo::GetTextObject(const CGeoXBound& query, XOBJ_UNION* first, XOBJ_UNION** found)
{
    XOBJ_UNION* object = first;
    for (std::int32_t n = 0; n < ObjectCount; ++n, object = NextObject(object)) {
        if (query.PointInBound(AnchorOf(object, XLAYER_TEXT))) {
            if (found)
                *found = object;
            return 1;
        }
    }
    return 0;
}

// ---- objects of one ID

int CGeoXLayerInfo::GetObjectsBoundByID(std::uint8_t* image, std::uint32_t objectID, CGeoXBound* bound)
{
    if (!image || !bound)
        return 0;
    const int kind = Kind;
    const bool byBound = IsShapeKind(kind);
    const bool byAnchor = kind == XLAYER_TEXT || kind == XLAYER_ATEXT || kind == XLAYER_ETEXT || kind == XLAYER_SYMBOL;
    if (!byBound && !byAnchor)
        return 0;
    // The caller's bound is only extended, never reset, so it can gather an ID over several
    // blocks; it has to hold a starting value before the first call. The loop runs to the end
    // because an ID may occur more than once.
    int result = 0;
    XOBJ_UNION* object = FirstObject(image);
    for (std::int32_t n = 0; n < ObjectCount; ++n, object = NextObject(object)) {
        if (object->Head.ID != objectID)
            continue;
        if (byBound) {
            const tagXBOUND b = BoundOf(object);
            bound->ExtendBound(&b);
        } else {
            const POINT anchor = AnchorOf(object, kind);
            bound->ExtendBound(anchor.x, anchor.y);
        }
        result = 1;
    }
    return result;
}

bool CGeoXLayerInfo::DrawableIn(const CGeoViewPort* view) const
{
    const tagXBOUND bound = Bound;
    // The kind test relies on the numbering: the kinds that can be drawn lie between XLAYER_LINE
    // and XLAYER_SYMBOL, so a new kind's value decides whether it passes.
    return view->GetViewXBound().IntersectBound(&bound) && Kind >= XLAYER_LINE && Kind <= XLAYER_SYMBOL;
}

int CGeoXLayerInfo::DrawObjectsByID(gdi::HDC dc, CGeoViewPort* view, std::uint8_t* image, std::int32_t objectID)
{
    // The null centre asks for every object with the ID; DrawObjectByID passes an address and gets
    // the first one only.
    return DrawByID(dc, view, image, objectID, nullptr);
}

int CGeoXLayerInfo::DrawObjectByID(gdi::HDC dc, CGeoViewPort* view, std::uint8_t* image, std::int32_t objectID,
                                   POINT& centre)
{
    return DrawByID(dc, view, image, objectID, &centre);
}

// Texts answer 1 without drawing; a symbol is drawn only for the first-object form.
int CGeoXLayerInfo::DrawByID(gdi::HDC dc, CGeoViewPort* view, std::uint8_t* image, std::int32_t objectID, POINT* centre)
{
    if (!view || !image || !dc || !DrawableIn(view))
        return 0;
    XOBJ_UNION* first = FirstObject(image);
    switch (Kind) {
    case XLAYER_LINE:
    case XLAYER_AREA:
    case XLAYER_BUILDING:
        return DrawShapeObjectsByID(dc, view, first, objectID, centre);
    case XLAYER_TEXT:
    case XLAYER_ATEXT:
    case XLAYER_ETEXT:
        return 1;
    case XLAYER_SYMBOL:
        return centre ? DrawSymbolObjectByID(dc, view, first, objectID, *centre) : 1;
    default:
        return 0;
    }
}

// With a centre: the first object with the ID (an area with at least one point) gives the centre of
// its bound, is drawn, and the answer is 1. Without: every object with the ID is drawn and the
// answer is 0, so that the document goes on to the next block.
int CGeoXLayerInfo::DrawShapeObjectsByID(gdi::HDC dc, CGeoViewPort* view, XOBJ_UNION* first, std::int32_t objectID,
                                         POINT* centre)
{
    XOBJ_UNION* object = first;
    for (std::int32_t n = 0; n < ObjectCount; ++n, object = NextObject(object)) {
        // IDs are stored unsigned, so the signed argument is converted before comparing: -1 looks
        // for 0xFFFFFFFF.
        if (object->Head.ID != static_cast<std::uint32_t>(objectID))
            continue;
        if (Kind == XLAYER_AREA && centre && ReadInt32(RecordOf(object) + CountsAt(XLAYER_AREA)) < 1)
            continue;
        Highlight(dc, view, object, Kind);
        if (centre) {
            *centre = CGeoXBound(BoundOf(object)).GetCenter();
            return 1;
        }
    }
    return 0;
}

int CGeoXLayerInfo::DrawSymbolObjectByID(gdi::HDC dc, CGeoViewPort* view, XOBJ_UNION* first, std::int32_t objectID,
                                         POINT& centre)
{
    XOBJ_UNION* object = first;
    for (std::int32_t n = 0; n < ObjectCount; ++n, object = NextObject(object)) {
        if (object->Head.ID != static_cast<std::uint32_t>(objectID))
            continue;
        // centre goes back in world units; the conversion to client pixels is for drawing alone.
        centre = AnchorOf(object, XLAYER_SYMBOL);
        const POINT c = ToClient(view, centre);
        view->DrawSelectedSymbol(dc, c.x, c.y);
        return 1;
    }
    return 0;
}

int CGeoXLayerInfo::GetObjectsPointsByID(std::uint8_t* image, std::uint32_t objectID, std::vector<POINT>& points)
{
    // Cleared before the checks, so a refused call also leaves an empty list.
    points.clear();
    if (!image || !IsShapeKind(Kind))
        return 0;
    std::vector<POINT> one;
    XOBJ_UNION* object = FirstObject(image);
    for (std::int32_t n = 0; n < ObjectCount; ++n, object = NextObject(object)) {
        if (object->Head.ID != objectID)
            continue;
        // Each object is unpacked into its own buffer and then appended, so 4 and 5 points give 9.
        // The part counts are not kept, and the result does not tell where one ring ends.
        UnpackPoints(object, Kind, one);
        points.insert(points.end(), one.begin(), one.end());
    }
    return points.empty() ? 0 : 1;
}

void CGeoXLayerInfo::GetAreaPoints(const XOBJ_UNION* object, std::vector<POINT>& out)
{
    UnpackPoints(object, XLAYER_AREA, out);
}

void CGeoXLayerInfo::GetBuildingPoints(const XOBJ_UNION* object, std::vector<POINT>& out)
{
    UnpackPoints(object, XLAYER_BUILDING, out);
}

// ---- nearest object, objects within a distance

int CGeoXLayerInfo::GetNearObjectWithPoint(POINT point, std::uint8_t* image, XOBJ_UNION** found, double* distance)
{
    if (!image)
        return 0;
    const int kind = Kind;
    const bool shapes = IsShapeKind(kind);
    if (!shapes && kind != XLAYER_TEXT && kind != XLAYER_SYMBOL)
        return 0;
    double best = std::numeric_limits<double>::max();
    XOBJ_UNION* candidate = nullptr;
    bool any = false;
    std::vector<POINT> points;
    // The half-width grows through 100, 1,000, 10,000 and 100,000. any is looked at only between
    // passes, so a pass that meets something still compares all the objects in its box, and an
    // object wholly beyond the last box is not reported.
    for (std::int64_t r = 100; r < 1000000 && !any; r *= 10) {
        const CGeoXBound box = Around(point, r);
        XOBJ_UNION* object = FirstObject(image);
        for (std::int32_t n = 0; n < ObjectCount; ++n, object = NextObject(object)) {
            if (!shapes) {
                const POINT anchor = AnchorOf(object, kind);
                if (!box.PointInBound(anchor))
                    continue;
                any = true;
                const double d = Distance(point, anchor);
                if (d < best) {
                    best = d;
                    candidate = object;
                    if (distance)
                        *distance = d;
                }
                continue;
            }
            const CGeoXBound bound = BoundOf(object);
            const bool contains = kind != XLAYER_LINE && bound.PointInBound(point);
            if (!box.IntersectBound(&bound) && !contains)
                continue;
            any = true;
            UnpackPoints(object, kind, points);
            if (kind != XLAYER_LINE &&
                PtInPolygon(points.data(), static_cast<int>(points.size()), point.x, point.y)) {
                // At distance 0 no vertex can beat this object any more, but a later one that also
                // holds the point replaces it.
                best = 0;
                candidate = object;
                if (distance)
                    *distance = 0;
                continue;
            }
            // Outside the object, or for a line, the distance is taken to the nearest vertex.
            for (const POINT& vertex : points) {
                const double d = Distance(point, vertex);
                if (d < best) {
                    best = d;
                    candidate = object;
                    if (distance)
                        *distance = d;
                }
            }
        }
    }
    if (!candidate)
        return 0;
    if (found)
        *found = candidate;
    return 1;
}

int CGeoXLayerInfo::GetObjectWithInDistance(POINT point, std::uint8_t* image, double distance,
                                            std::vector<XOBJ_UNION*>& found)
{
    found.clear();
    if (!image)
        return 0;
    const int kind = Kind;
    const bool shapes = IsShapeKind(kind);
    if (!shapes && kind != XLAYER_TEXT && kind != XLAYER_SYMBOL)
        return 0;
    // Coordinates are whole numbers: with distance = 99.7, an anchor in reach is at most 99 away
    // on each axis, so the half-width may be cut to 99.
    const CGeoXBound box = Around(point, static_cast<std::int64_t>(cartavel::TruncateToInt32(distance)));
    int result = 0;
    std::vector<POINT> points;
    XOBJ_UNION* object = FirstObject(image);
    for (std::int32_t n = 0; n < ObjectCount; ++n, object = NextObject(object)) {
        if (!shapes) {
            const POINT anchor = AnchorOf(object, kind);
            if (!box.PointInBound(anchor))
                continue;
            // 1 means that something met the box; found may still be empty, as the box is square
            // and the reach is round: 80 right and 80 up is inside the box for distance = 100 but
            // about 113.1 away.
            result = 1;
            if (Distance(point, anchor) <= distance)
                found.push_back(object);
            continue;
        }
        const CGeoXBound bound = BoundOf(object);
        const bool contains = kind != XLAYER_LINE && bound.PointInBound(point);
        if (!box.IntersectBound(&bound) && !contains)
            continue;
        result = 1;
        UnpackPoints(object, kind, points);
        const auto count = static_cast<std::int32_t>(points.size());
        // A point deep inside a large area may be far from its edges, so being inside counts by
        // itself. The pointers kept in found lead into image and last only as long as it does.
        const bool inside = kind != XLAYER_LINE && PtInPolygon(points.data(), count, point.x, point.y);
        if (inside || DistanceWithPoint(point.x, point.y, points.data(), count) <= distance)
            found.push_back(object);
    }
    return result;
}
