// The polygon clip of the view port, its poly-polygon and poly-polyline drawing, the work buffers and
// the temporary object list.
#include "maplib/core/CGeoViewPort.h"

#include "maplib/core/IntegerConversion.h"
#include "maplib/core/StyledLine.h"

#include <algorithm>

using cartavel::TruncateToInt32;

namespace {

// One Sutherland–Hodgman pass against one edge of the rectangle. Inside(p) says whether p keeps its
// side of the edge (the edge itself counts as inside); Cut(p, q) is the intersection of PQ with it.
template <typename Point, typename InsideFn, typename CutFn>
void ClipPass(const Point* input, std::size_t count, std::vector<Point>& output, InsideFn inside, CutFn cut)
{
    output.clear();
    for (std::size_t k = 0; k < count; ++k) {
        const Point& p = input[k];
        const Point& q = input[(k + 1) % count];
        if (p.x == q.x && p.y == q.y)
            continue;
        const bool pIn = inside(p);
        const bool qIn = inside(q);
        if (pIn && qIn) {
            output.push_back(q);
        } else if (pIn) {
            output.push_back(cut(p, q));
        } else if (qIn) {
            output.push_back(cut(p, q));
            output.push_back(q);
        }
    }
}

// The integer intersections: coordinate differences in 64 bits, quotients in floating point, the
// computed coordinate truncated toward zero.
POINT CutVertical(const POINT& p, const POINT& q, std::int32_t edge)
{
    const double slope = static_cast<double>(std::int64_t{p.y} - q.y) / static_cast<double>(std::int64_t{p.x} - q.x);
    return {edge, TruncateToInt32(static_cast<double>(std::int64_t{edge} - q.x) * slope + q.y)};
}

POINT CutHorizontal(const POINT& p, const POINT& q, std::int32_t edge)
{
    if (p.x == q.x)
        return {q.x, edge};
    const double slope = static_cast<double>(std::int64_t{p.y} - q.y) / static_cast<double>(std::int64_t{p.x} - q.x);
    return {TruncateToInt32(static_cast<double>(std::int64_t{edge} - q.y) / slope + q.x), edge};
}

tagXPOINT_DBL CutVertical(const tagXPOINT_DBL& p, const tagXPOINT_DBL& q, double edge)
{
    return {edge, (edge - q.x) * ((p.y - q.y) / (p.x - q.x)) + q.y};
}

tagXPOINT_DBL CutHorizontal(const tagXPOINT_DBL& p, const tagXPOINT_DBL& q, double edge)
{
    if (p.x == q.x)
        return {q.x, edge};
    return {(edge - q.y) / ((p.y - q.y) / (p.x - q.x)) + q.x, edge};
}

// The four passes: x ≥ min x, x ≤ max x, y ≥ min y, y ≤ max y, alternating between the buffers and
// ending in b. The count of the clipped ring.
template <typename Point, typename Coord>
int ClipRing(const Point* points, int count, Coord minX, Coord minY, Coord maxX, Coord maxY, std::vector<Point>& a,
             std::vector<Point>& b)
{
    if (!points || count < 1)
        return 0;
    ClipPass(points, static_cast<std::size_t>(count), a, [&](const Point& p) { return p.x >= minX; },
             [&](const Point& p, const Point& q) { return CutVertical(p, q, minX); });
    ClipPass(a.data(), a.size(), b, [&](const Point& p) { return p.x <= maxX; },
             [&](const Point& p, const Point& q) { return CutVertical(p, q, maxX); });
    ClipPass(b.data(), b.size(), a, [&](const Point& p) { return p.y >= minY; },
             [&](const Point& p, const Point& q) { return CutHorizontal(p, q, minY); });
    if (a.empty()) {
        b.clear();
        return 0;
    }
    ClipPass(a.data(), a.size(), b, [&](const Point& p) { return p.y <= maxY; },
             [&](const Point& p, const Point& q) { return CutHorizontal(p, q, maxY); });
    return static_cast<int>(b.size());
}

}  // namespace

void CGeoViewPort::ReserveWorkBuffers(std::size_t points, std::size_t parts)
{
    const std::size_t pointSize = std::max({points, WorkPoints, m_PolyPoints.size()});
    const std::size_t partSize = std::max({parts, WorkParts, m_PartCounts.size()});
    if (m_PolyPoints.size() < pointSize) {
        m_WorldPoints.resize(pointSize);
        m_PolyPoints.resize(pointSize);
        m_ClientPoints.resize(pointSize);
        m_ClipA.reserve(pointSize);
        m_ClipB.reserve(pointSize);
        m_ClipDblA.reserve(pointSize);
        m_ClipDblB.reserve(pointSize);
    }
    if (m_PartCounts.size() < partSize)
        m_PartCounts.resize(partSize);
}

int CGeoViewPort::ClipPolygon(const CGeoXBound& bound, int count, const POINT* points, POINT** result)
{
    // The buffers keep their storage from one clip to the next; a ring larger than they are makes
    // them grow (a pass never gives more than twice its input).
    const int n = ClipRing(points, count, bound.minx, bound.miny, bound.maxx, bound.maxy, m_ClipA, m_ClipB);
    if (result)
        *result = m_ClipB.data();
    return n;
}

int CGeoViewPort::ClipPolygon(const CGeoBound& bound, int count, const tagXPOINT_DBL* points, tagXPOINT_DBL** result)
{
    const int n = ClipRing(points, count, bound.minx, bound.miny, bound.maxx, bound.maxy, m_ClipDblA, m_ClipDblB);
    if (result)
        *result = m_ClipDblB.data();
    return n;
}

void CGeoViewPort::drawPolyPolygon(gdi::HDC dc, const POINT* points, const int* counts, int parts, int total)
{
    if (!dc || !points || total < 1)
        return;
    if (parts <= 1) {
        dc->Polygon(points, total);
        return;
    }
    if (!counts)
        return;
    // One filled polygon without outline, then each part's outline without its joining point.
    gdi::HPEN kept = dc->SelectObject(gdi::CreatePen(PS_NULL, 0, 0));
    dc->Polygon(points, total);
    dc->SelectObject(std::move(kept));
    std::int64_t offset = 0;
    for (int k = 0; k < parts; ++k) {
        const int count = counts[k];
        if (count < 0 || offset + count > total)
            break;
        dc->Polyline(points + offset, count - 1);
        offset += count;
    }
}

void CGeoViewPort::drawPolyPolyline(gdi::HDC dc, const POINT* points, const int* counts, int parts)
{
    if (!dc || !points || !counts)
        return;
    const int style = static_cast<int>(m_LogPen.lopnStyle);
    const int width = m_LogPen.lopnWidth.x;
    const COLORREF colour = m_LogPen.lopnColor;
    const POINT* part = points;
    for (int k = 0; k < parts; ++k) {
        const int count = counts[k];
        if (count < 0)
            break;
        if (style >= 0 && style <= 4) {
            // Wide dashed pens draw solid, as the old platform drew them.
            dc->Polyline(part, count);
        } else if (style == 5) {
            dc->SelectObject(gdi::CreatePen(PS_SOLID, width, colour));
            DrawCrossLine(dc, part, count, width);
            dc->SelectObject(gdi::CreatePen(PS_NULL, width, colour));
        } else {
            NewDrawLine(dc, style, width, part, count, colour);
        }
        part += count;
    }
}

void CGeoViewPort::AddTempObject(XOBJ_UNION* object)
{
    if (m_nTempObjects < TempObjectSize - 1)
        m_TempObjects[static_cast<std::size_t>(m_nTempObjects++)] = object;
}
