// Buffers of the design elements (the polygon of all places within a distance of an element) and
// the grip squares on their points.
#include "maplib/formats/dgn/DgnRecords.h"

#include "maplib/core/CGeoViewPort.h"
#include "maplib/core/GeometryUtilities.h"
#include "platform/gdi/Dc.h"

#include <cmath>
#include <utility>

namespace {

constexpr double Pi = 3.141592654;
constexpr double QuarterTurn = 1.570796327;

// Joins one ring to out. The ring becomes a polygon of its own first, since PolygonClip works on
// polygons, and out serves as both operand and result.
void Unite(CGeoPolygon& out, CGeoContour contour)
{
    CGeoPolygon work;
    work.AddContour(std::move(contour), 0);
    out.PolygonClip(OP_UNION, &out, &work);
}

CGeoContour Circle(double r, tagXPOINT_DBL centre)
{
    CGeoContour contour;
    MakeCircleContour(r, centre.x, centre.y, &contour);
    return contour;
}

CGeoContour Rect(double r, tagXPOINT_DBL a, tagXPOINT_DBL b)
{
    CGeoContour contour;
    MakeRectContour(r, a.x, a.y, b.x, b.y, &contour);
    return contour;
}

// The union may leave slivers without area (below a millionth of r²) where rings meet at a corner;
// a buffer has none.
void DropRingsWithoutArea(CGeoPolygon& polygon, double r)
{
    // The limit grows with the square of the distance, like the buffer itself: for r = 10 it is
    // 0.0001.
    const double least = 1e-6 * r * r;
    std::size_t kept = 0;
    for (std::size_t i = 0; i < polygon.Contours.size(); ++i) {
        const CGeoContour& ring = polygon.Contours[i];
        if (CalculateArea(ring.Vertices.data(), ring.VertexCount()) <= least)
            continue;
        // Kept rings move down over dropped ones in their old order, and the hole flags must move
        // with them. A ring already in place is left alone, as it must not be moved onto itself.
        if (kept != i) {
            polygon.Contours[kept] = std::move(polygon.Contours[i]);
            polygon.HoleFlags[kept] = polygon.HoleFlags[i];
        }
        ++kept;
    }
    polygon.Contours.resize(kept);
    polygon.HoleFlags.resize(kept);
}

template <bool T3D>
std::vector<tagXPOINT_DBL> Vertices(const Elem_union& e)
{
    const Line_StringT<T3D> string(e);
    std::vector<tagXPOINT_DBL> points;
    const int count = string.VertexCount();
    for (int i = 0; i < count; ++i)
        points.push_back({string.VertexX(i) * DGN_TO_WORLD, string.VertexY(i) * DGN_TO_WORLD});
    return points;
}

// Declared ahead because shapes (14) buffer their components through it, while it calls
// BufferOfElement in turn.
template <bool T3D>
void BufferOf(const Elem_union& e, double r, CGeoPolygon& out);

template <bool T3D>
void BufferOfElement(const Elem_union& e, double r, CGeoPolygon& out)
{
    switch (e.GetType()) {
    case 2:
        // A cell's buffer is a circle round its origin; its components do not count.
        out.AddContour(Circle(r, {e.Long(CellT<T3D>::OriginX) * DGN_TO_WORLD, e.Long(CellT<T3D>::OriginY) * DGN_TO_WORLD}),
                       0);
        break;
    case 3: {
        const LineT<T3D> line(e);
        const tagXPOINT_DBL a{line.Long(line.StartX) * DGN_TO_WORLD, line.Long(line.StartY) * DGN_TO_WORLD};
        const tagXPOINT_DBL b{line.Long(line.EndX) * DGN_TO_WORLD, line.Long(line.EndY) * DGN_TO_WORLD};
        // A circle at each end and a rectangle between them give a band with round ends.
        out.AddContour(Circle(r, a), 0);
        Unite(out, Rect(r, a, b));
        Unite(out, Circle(r, b));
        break;
    }
    case 4:
    case 6: {
        const std::vector<tagXPOINT_DBL> points = Vertices<T3D>(e);
        MakeBuffer(r, points.data(), static_cast<int>(points.size()), &out);
        break;
    }
    case 12: {
        std::vector<tagXPOINT_DBL> points;
        ComplexT<T3D>(e).AppendPoints(points);
        if (points.empty())
            break;
        out.AddContour(Circle(r, points[0]), 0);
        if (points.size() == 1)
            break;
        // For n points there are n - 1 parts, each a rectangle with the circle at its far end. The
        // circle at the very first point is already in out.
        std::vector<CGeoPolygon> parts(points.size() - 1);
        for (std::size_t i = 0; i + 1 < points.size(); ++i) {
            parts[i].AddContour(Rect(r, points[i], points[i + 1]), 0);
            Unite(parts[i], Circle(r, points[i + 1]));
        }
        // Merges the parts in pairs until parts[0] holds them all, which is why only that one is
        // joined to out.
        for (const auto& [into, from] : PairwiseUnionOrder(static_cast<int>(parts.size()))) {
            CGeoPolygon& target = parts[static_cast<std::size_t>(into)];
            target.PolygonClip(OP_UNION, &target, &parts[static_cast<std::size_t>(from)]);
        }
        out.PolygonClip(OP_UNION, &out, &parts[0]);
        break;
    }
    case 14:
        // Each component gets a complete buffer of its own and these are united. The result is a
        // band along the outline; the enclosed area is not added.
        for (const Elem_union& component : e.Components(false)) {
            CGeoPolygon work;
            BufferOf<T3D>(component, r, work);
            out.PolygonClip(OP_UNION, &out, &work);
        }
        break;
    default: break;
    }
}

template <bool T3D>
void BufferOf(const Elem_union& e, double r, CGeoPolygon& out)
{
    // Whatever out held before is discarded. Types without a case leave it empty.
    out.Init();
    BufferOfElement<T3D>(e, r, out);
    DropRingsWithoutArea(out, r);
}

template <bool T3D>
void GripPoints(const Elem_union& e, std::vector<tagXPOINT_DBL>& points)
{
    switch (e.GetType()) {
    case 2:
        points.push_back({e.Long(CellT<T3D>::OriginX) * DGN_TO_WORLD, e.Long(CellT<T3D>::OriginY) * DGN_TO_WORLD});
        break;
    case 3: {
        const LineT<T3D> line(e);
        points.push_back({line.Long(line.StartX) * DGN_TO_WORLD, line.Long(line.StartY) * DGN_TO_WORLD});
        points.push_back({line.Long(line.EndX) * DGN_TO_WORLD, line.Long(line.EndY) * DGN_TO_WORLD});
        break;
    }
    case 4:
    case 6: {
        const std::vector<tagXPOINT_DBL> vertices = Vertices<T3D>(e);
        // A 2D line string has no grip on its first vertex.
        for (std::size_t i = T3D ? 0 : 1; i < vertices.size(); ++i)
            points.push_back(vertices[i]);
        break;
    }
    case 12:
    case 14:
        for (const Elem_union& component : e.Components(false))
            GripPoints<T3D>(component, points);
        break;
    default: break;
    }
}

void DrawGrips(gdi::Dc* dc, const CGeoViewPort* vp, const std::vector<tagXPOINT_DBL>& points)
{
    for (const tagXPOINT_DBL& p : points) {
        const std::int32_t x = vp->WorldToClient_X(p.x), y = vp->WorldToClient_Y(p.y);
        // A square reaching 5 client units to each side of the point, so its size does not depend
        // on the zoom.
        dc->Rectangle(x - 5, y - 5, x + 5, y + 5);
    }
}

}  // namespace

// Gives (into, from) pairs that gather count parts in part 0. Each round folds the upper half onto
// the lower, after an odd last part has gone to 0. For 5 the order is (0,4), (0,2), (1,3), (0,1).
// Pairs must be carried out in this order; a count of 0 or 1 gives none.
std::vector<std::pair<int, int>> PairwiseUnionOrder(int count)
{
    std::vector<std::pair<int, int>> order;
    int m = count;
    while (m > 1) {
        if (m % 2 == 1)
            order.emplace_back(0, m - 1);
        const int h = m / 2;
        for (int j = 0; j < h; ++j)
            order.emplace_back(j, j + h);
        m = h;
    }
    return order;
}

void MakeCircleContour(double r, double cx, double cy, CGeoContour* out)
{
    out->Vertices.clear();
    out->Vertices.reserve(37);
    // 37 points at steps of 10 degrees, the last closing the ring on the first. The corners lie on
    // the circle, so the sides run up to about 0.4 percent of r inside it.
    for (int a = 0; a <= 360; a += 10) {
        const double radians = a * Pi * 0.005555555555555556;
        out->Vertices.push_back({cx + r * std::cos(radians), cy + r * std::sin(radians)});
    }
}

void MakeRectContour(double r, double x1, double y1, double x2, double y2, CGeoContour* out)
{
    // The corners lie at distance r on both sides of the line. From (0,0) to (10,0) with r = 2
    // they are (0,-2), (10,-2), (10,2), (0,2) and again (0,-2). The ends are flat; the callers add
    // circles to round them.
    const double t = CalcAngle(x2 - x1, y2 - y1);
    const double u = t - QuarterTurn, v = t + QuarterTurn;
    out->Vertices = {{x1 + r * std::cos(u), y1 + r * std::sin(u)},
                     {x2 + r * std::cos(u), y2 + r * std::sin(u)},
                     {x2 + r * std::cos(v), y2 + r * std::sin(v)},
                     {x1 + r * std::cos(v), y1 + r * std::sin(v)},
                     {x1 + r * std::cos(u), y1 + r * std::sin(u)}};
}

void MakeBuffer(double r, const tagXPOINT_DBL* points, int count, CGeoPolygon* out)
{
    // Without points or a target nothing is changed.
    if (!points || count < 1 || !out)
        return;
    // The first circle is added as a plain ring and not united, so out should be empty on entry;
    // unlike BufferOf, this function does not clear it.
    out->AddContour(Circle(r, points[0]), 0);
    for (int i = 1; i < count; ++i) {
        Unite(*out, Rect(r, points[i - 1], points[i]));
        Unite(*out, Circle(r, points[i]));
    }
    DropRingsWithoutArea(*out, r);
}

void Elem_union::MakeBuffer2D(double r, CGeoPolygon& out, CGeoViewPort*) const { BufferOf<false>(*this, r, out); }
void Elem_union::MakeBuffer3D(double r, CGeoPolygon& out, CGeoViewPort*) const { BufferOf<true>(*this, r, out); }

void Elem_union::DrawGrap2D(gdi::Dc* dc, CGeoViewPort* vp) const
{
    std::vector<tagXPOINT_DBL> points;
    GripPoints<false>(*this, points);
    // With XOR, drawing the same grips again removes them from the screen. For the same reason two
    // grips on one point cancel each other.
    const int oldRop = dc->SetROP2(R2_XORPEN);
    gdi::HPEN oldPen = dc->SelectObject(gdi::CreatePen(PS_SOLID, 0, RGB(192, 192, 192)));
    gdi::HBRUSH oldBrush = dc->SelectObject(gdi::CreateSolidBrush(RGB(192, 192, 192)));
    DrawGrips(dc, vp, points);
    // The old pen, brush and raster mode go back, so that later drawing in this DC is not XORed.
    dc->SelectObject(oldPen);
    dc->SelectObject(oldBrush);
    dc->SetROP2(oldRop);
}

// Sets no pen, brush or raster mode, so the 3D grips take the look the caller has left in the DC.
void Elem_union::DrawGrap3D(gdi::Dc* dc, CGeoViewPort* vp) const
{
    std::vector<tagXPOINT_DBL> points;
    GripPoints<true>(*this, points);
    DrawGrips(dc, vp, points);
}
