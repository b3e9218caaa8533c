// Point lists of the design elements in world units, and the distance of a world point from an
// element (the hit test of CDgnFile::FindObject).
#include "maplib/formats/dgn/DgnRecords.h"

#include "maplib/core/GeometryUtilities.h"

#include <cmath>
#include <limits>

namespace {

// Equal to 6.283185307 / 360, so 360 degrees come out about 1.8e-10 radian short of 2π: the last
// point of a full turn need not match the first exactly.
constexpr double DegreesToRadians = 0.017453292519444445;

// Whole degrees of an angle stored in 1/360000 degree, truncated toward zero.
int Degrees(std::int32_t angle) { return angle / 360000; }

// The degrees from s over a sweep of w (0 = a full turn), one apart: clockwise when w is negative.
template <typename At>
void SweepPoints(int s, int w, At at, std::vector<tagXPOINT_DBL>& points)
{
    // A full turn yields 361 points, the last one back at the start.
    if (w == 0)
        w = 360;
    const int step = w < 0 ? -1 : 1;
    const int steps = w < 0 ? -w : w;
    // The end is included: s = 10, w = -3 gives 10, 9, 8, 7.
    for (int i = 0; i <= steps; ++i)
        points.push_back(at(static_cast<double>(s) + static_cast<double>(step) * i));
}

}  // namespace

// ---- line strings and curves

template <bool T3D>
int Line_StringT<T3D>::VertexCount() const
{
    // The count is read as signed, so a stored value above 32767 turns negative and gives 0.
    const int count = SWord(36);
    if (count < 1 || Length() < 38)
        return 0;
    // Vertices start at byte 38. A 2D element of 60 bytes has room for (60 - 38) / 8 = 2, so a
    // stored count of 5 becomes 2. The length test above keeps this unsigned subtraction from
    // wrapping.
    const std::size_t room = (Length() - 38) / Stride;
    return static_cast<std::size_t>(count) > room ? static_cast<int>(room) : count;
}

namespace {

// Vertices first .. last of a line string in world units, a point equal to the one before dropped.
template <bool T3D>
void AppendVertices(const Line_StringT<T3D>& string, int first, int last, std::vector<tagXPOINT_DBL>& points)
{
    // Until the first point is in, previous holds nothing to compare with, which is what this flag
    // tells. Only neighbours within one call are compared, so a closing vertex equal to the first
    // one stays.
    bool any = false;
    tagXPOINT_DBL previous;
    for (int i = first; i <= last; ++i) {
        const tagXPOINT_DBL point{string.VertexX(i) * DGN_TO_WORLD, string.VertexY(i) * DGN_TO_WORLD};
        if (any && point == previous)
            continue;
        points.push_back(point);
        previous = point;
        any = true;
    }
}

// The points of a record view into the caller's array of capacity points.
template <typename View>
int ListPoints(const View& view, tagXPOINT_DBL* points, int capacity)
{
    // The whole list is built before anything is copied, so that CopyPoints can see whether it
    // exceeds capacity. AppendPoints is not virtual: the static type View decides which one runs.
    std::vector<tagXPOINT_DBL> list;
    view.AppendPoints(list);
    return CopyPoints(list, points, capacity, view.Offset());
}

}  // namespace

template <bool T3D>
void Line_StringT<T3D>::AppendPoints(std::vector<tagXPOINT_DBL>& points) const
{
    // With no vertices the range is 0 .. -1 and nothing is appended.
    AppendVertices(*this, 0, VertexCount() - 1, points);
}

template <bool T3D>
int Line_StringT<T3D>::GetPoints(tagXPOINT_DBL* points, int capacity) const
{
    return ListPoints(*this, points, capacity);
}

template <bool T3D>
void CurveT<T3D>::AppendPoints(std::vector<tagXPOINT_DBL>& points) const
{
    const int count = this->VertexCount();
    // At least five vertices are needed: 5 give vertex 2 alone, 8 give vertices 2 .. 5.
    if (count - 2 >= 3)
        AppendVertices<T3D>(*this, 2, count - 3, points);
}

// Needed although the body equals that of the base: inside Line_StringT, *this is a plain line
// string, and its AppendPoints would list the first two and last two vertices as well.
template <bool T3D>
int CurveT<T3D>::GetPoints(tagXPOINT_DBL* points, int capacity) const
{
    return ListPoints(*this, points, capacity);
}

// ---- arcs

template <bool T3D>
void ArcT<T3D>::AppendPoints(std::vector<tagXPOINT_DBL>& points) const
{
    // Start and sweep lose their fraction of a degree: 32580000 is 90.5 degrees and becomes 90.
    int s = Degrees(Long(36));
    const int w = Degrees(Long(40));
    const double a = Double(44) * DGN_TO_WORLD, b = Double(52) * DGN_TO_WORLD;
    const double ox = Double(OriginX) * DGN_TO_WORLD, oy = Double(OriginY) * DGN_TO_WORLD;
    double cosR = 1, sinR = 0;
    // Only the 2D layout turns the arc; for 3D the factors stay 1 and 0, and the axes lie along x
    // and y.
    if constexpr (!T3D) {
        // Dividing by 3600 leaves hundredths of a degree, and the remainder drops whole turns:
        // 16200000 becomes 4500, which is 45 degrees.
        const int r = (Long(60) / 3600) % 36000;
        const double radians = r * DegreesToRadians / 100;
        cosR = std::cos(radians);
        sinR = std::sin(radians);
        // Whole turns are dropped from the start, 725 becoming 5; exactly 360 or -360 is left as
        // it is.
        if (s > 360 || s < -360)
            s %= 360;
    }
    // The point (a cos t, b sin t) of the ellipse with half axes a and b is turned by the
    // rotation, then moved to the origin. When a and b differ, t is in general not the angle seen
    // from the centre.
    auto at = [&](double t) {
        const double c = std::cos(t * DegreesToRadians), sn = std::sin(t * DegreesToRadians);
        return tagXPOINT_DBL{ox + a * c * cosR - b * sn * sinR, oy + a * c * sinR + b * sn * cosR};
    };
    // SweepPoints begins at s as well, so the start point is listed twice: a sweep of 90 gives 92
    // points.
    points.push_back(at(s));
    SweepPoints(s, w, at, points);
}

template <bool T3D>
int ArcT<T3D>::GetPoints(tagXPOINT_DBL* points, int capacity) const
{
    return ListPoints(*this, points, capacity);
}

// ---- complex chains and shapes

template <bool T3D>
void ComplexT<T3D>::AppendPoints(std::vector<tagXPOINT_DBL>& points) const
{
    // Components are appended in file order with no test for equal neighbours, so a joint between
    // two lines appears twice, as the end of one and the start of the next.
    for (const Elem_union& component : Components(false)) {
        switch (component.GetType()) {
        case 3: {
            const LineT<T3D> line(component);
            points.push_back({line.Long(line.StartX) * DGN_TO_WORLD, line.Long(line.StartY) * DGN_TO_WORLD});
            points.push_back({line.Long(line.EndX) * DGN_TO_WORLD, line.Long(line.EndY) * DGN_TO_WORLD});
            break;
        }
        case 4:
        case 6: {
            // Read vertex by vertex, not through AppendPoints, which would drop repeated vertices.
            const Line_StringT<T3D> string(component);
            const int count = string.VertexCount();
            for (int i = 0; i < count; ++i)
                points.push_back({string.VertexX(i) * DGN_TO_WORLD, string.VertexY(i) * DGN_TO_WORLD});
            break;
        }
        // Arcs add points only in the 3D layout; a 2D arc adds none, and the list goes straight on
        // to the next component.
        case 16:
            if constexpr (T3D)
                ArcT<true>(component).AppendPoints(points);
            break;
        default: break;
        }
    }
}

template <bool T3D>
int ComplexT<T3D>::GetPoints(tagXPOINT_DBL* points, int capacity) const
{
    return ListPoints(*this, points, capacity);
}

// ---- shared cell components

template <bool T3D>
int LineT<T3D>::GetPointsInSharedCell(tagXPOINT_DBL* points, int capacity, const Elem_union& instance) const
{
    // This line is a component of the shared cell definition, while the instance carries the
    // placement. Place returns whole design units, so the scaling to world units comes last.
    const Shared_Cell_Ins ins(instance);
    const IPoint2D start = ins.Place(Long(StartX), Long(StartY));
    const IPoint2D end = ins.Place(Long(EndX), Long(EndY));
    const std::vector<tagXPOINT_DBL> list{{start.x * DGN_TO_WORLD, start.y * DGN_TO_WORLD},
                                          {end.x * DGN_TO_WORLD, end.y * DGN_TO_WORLD}};
    return CopyPoints(list, points, capacity, Offset());
}

template <bool T3D>
int Line_StringT<T3D>::GetPointsInSharedCell(tagXPOINT_DBL* points, int capacity, const Elem_union& instance) const
{
    const Shared_Cell_Ins ins(instance);
    int count = VertexCount();
    // If the element is too short to hold vertex 0, Long gives 0 and the definition's point (0, 0)
    // is what gets placed.
    if (count < 1)
        count = 1;  // vertex 0 is written even for an empty list, as the first point of the outline
    int written = 0;
    // Stops at capacity without the message CopyPoints shows; a capacity of 0 or less writes
    // nothing.
    for (int i = 0; i < count && written < capacity; ++i) {
        const IPoint2D placed = ins.Place(VertexX(i), VertexY(i));
        points[written++] = {placed.x * DGN_TO_WORLD, placed.y * DGN_TO_WORLD};
    }
    return written;
}

// ---- the element as a whole

namespace {

// T3D must match the design, since field offsets differ between the layouts. Types without a case,
// arcs and texts among them, return 0 and leave the array untouched.
template <bool T3D>
int PointsOf(const Elem_union& e, tagXPOINT_DBL* points, int capacity)
{
    switch (e.GetType()) {
    case 2:
        // A cell stands for one point, its origin; a full array gives 0 with no message.
        if (capacity < 1)
            return 0;
        points[0] = {e.Long(CellT<T3D>::OriginX) * DGN_TO_WORLD, e.Long(CellT<T3D>::OriginY) * DGN_TO_WORLD};
        return 1;
    case 3: {
        const LineT<T3D> line(e);
        const std::vector<tagXPOINT_DBL> list{
            {line.Long(line.StartX) * DGN_TO_WORLD, line.Long(line.StartY) * DGN_TO_WORLD},
            {line.Long(line.EndX) * DGN_TO_WORLD, line.Long(line.EndY) * DGN_TO_WORLD}};
        return CopyPoints(list, points, capacity, e.Offset());
    }
    case 4:
    case 6: return Line_StringT<T3D>(e).GetPoints(points, capacity);
    case 11: return CurveT<T3D>(e).GetPoints(points, capacity);
    case 12:
    case 14: return ComplexT<T3D>(e).GetPoints(points, capacity);
    default: return 0;
    }
}

// A cell is measured to its origin, the other handled types against their whole point list. Curves
// (type 11) have points in PointsOf but no case here.
template <bool T3D>
double DistanceOf(const Elem_union& e, double x, double y, tagXPOINT_DBL* nearest)
{
    std::vector<tagXPOINT_DBL> points;
    switch (e.GetType()) {
    case 2: {
        const tagXPOINT_DBL origin{e.Long(CellT<T3D>::OriginX) * DGN_TO_WORLD,
                                   e.Long(CellT<T3D>::OriginY) * DGN_TO_WORLD};
        if (nearest)
            *nearest = origin;
        return DistanceWithPoint(x, y, origin.x, origin.y);
    }
    case 3: {
        const LineT<T3D> line(e);
        points = {{line.Long(line.StartX) * DGN_TO_WORLD, line.Long(line.StartY) * DGN_TO_WORLD},
                  {line.Long(line.EndX) * DGN_TO_WORLD, line.Long(line.EndY) * DGN_TO_WORLD}};
        break;
    }
    case 4:
    case 6: Line_StringT<T3D>(e).AppendPoints(points); break;
    case 12:
    case 14: ComplexT<T3D>(e).AppendPoints(points); break;
    // No real distance exceeds this value, so a search for the smallest one passes over the
    // element; nearest is left as it was.
    default: return std::numeric_limits<double>::max();
    }
    // A local target gives the call somewhere to write when the caller wants no nearest point.
    tagXPOINT_DBL found;
    const double distance =
        DistanceWithPoint(x, y, points.data(), static_cast<std::int32_t>(points.size()), &found);
    if (nearest)
        *nearest = found;
    return distance;
}

}  // namespace

// The view does not record which layout it stands on, so the caller picks: the end x of a line is
// at 44 in 2D and at 48 in 3D.
int Elem_union::GetPoints2D(tagXPOINT_DBL* points, int capacity) const { return PointsOf<false>(*this, points, capacity); }
int Elem_union::GetPoints3D(tagXPOINT_DBL* points, int capacity) const { return PointsOf<true>(*this, points, capacity); }

// The view port takes no part in the result.
double Elem_union::GetDistance2D(CGeoViewPort*, double x, double y) const { return DistanceOf<false>(*this, x, y, nullptr); }
double Elem_union::GetDistance3D(CGeoViewPort*, double x, double y) const { return DistanceOf<true>(*this, x, y, nullptr); }
double Elem_union::GetDistance2D(CGeoViewPort*, double x, double y, tagXPOINT_DBL* nearest) const
{
    return DistanceOf<false>(*this, x, y, nearest);
}
double Elem_union::GetDistance3D(CGeoViewPort*, double x, double y, tagXPOINT_DBL* nearest) const
{
    return DistanceOf<true>(*this, x, y, nearest);
}

// The template bodies live in this source file, so other sources can link only to what is
// instantiated here; a new template member defined above and used elsewhere needs a line in this
// list.
#define DGN_INSTANTIATE_POINTS(T3D)                                                                       \
    template int Line_StringT<T3D>::VertexCount() const;                                                  \
    template void Line_StringT<T3D>::AppendPoints(std::vector<tagXPOINT_DBL>&) const;                     \
    template int Line_StringT<T3D>::GetPoints(tagXPOINT_DBL*, int) const;                                 \
    template int Line_StringT<T3D>::GetPointsInSharedCell(tagXPOINT_DBL*, int, const Elem_union&) const;  \
    template void CurveT<T3D>::AppendPoints(std::vector<tagXPOINT_DBL>&) const;                           \
    template int CurveT<T3D>::GetPoints(tagXPOINT_DBL*, int) const;                                       \
    template void ArcT<T3D>::AppendPoints(std::vector<tagXPOINT_DBL>&) const;                             \
    template int ArcT<T3D>::GetPoints(tagXPOINT_DBL*, int) const;                                         \
    template void ComplexT<T3D>::AppendPoints(std::vector<tagXPOINT_DBL>&) const;                         \
    template int ComplexT<T3D>::GetPoints(tagXPOINT_DBL*, int) const;                                     \
    template int LineT<T3D>::GetPointsInSharedCell(tagXPOINT_DBL*, int, const Elem_union&) const;
DGN_INSTANTIATE_POINTS(false)
DGN_INSTANTIATE_POINTS(true)
