/*
 * Computes plane geometry over point arrays (containment, distance, length, area, clipping, label
 * points) and splits separated strings. Integer and double overloads mostly share templates in the
 * unnamed namespace. Units differ by function: lengths, unsigned areas and GetWantDistPos scale
 * POINT coordinates to world units, while containment, distances, signed areas and label points
 * stay in the units given. Some functions close a ring themselves, but the label point search
 * expects the first point repeated at the end.
 */
#include "maplib/core/GeometryUtilities.h"

#include "maplib/core/IntegerConversion.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>
#include <vector>

namespace {

// The constants the map library has always used for π and its multiples.
constexpr double Pi = 3.141592654;
constexpr double HalfPi = 1.570796327;
constexpr double TwoPi = 6.283185308;

// Returned when there is no segment to measure, and the starting value of the search for the
// nearest one.
constexpr double NoDistance = 1e38;

// Integer world units to world units.
constexpr double XWorldScale = 0.01;

// For example, the point (250, -100) becomes (2.5, -1).
tagXPOINT_DBL ToWorld(const POINT& point) { return {point.x * XWorldScale, point.y * XWorldScale}; }
tagXPOINT_DBL AsDouble(const POINT& point) { return {double(point.x), double(point.y)}; }

// Tells whether the edge from i to j crosses the ray running from (px, py) toward greater x. The
// lower end of the edge is excluded and the upper end included, so a vertex where the outline
// passes through the ray's height counts once, and a horizontal edge never counts. For the edge
// (0, 0) to (4, 4) and the point (1, 2), the crossing is at x = 2, right of 1, and the result is
// 1.
template <typename Point>
int CrossesRay(const Point* points, double px, double py, int i, int j)
{
    const double x1 = points[i].x, y1 = points[i].y;
    const double x2 = points[j].x, y2 = points[j].y;
    if (!(std::min(y1, y2) < py && py <= std::max(y1, y2)))
        return 0;
    // A nearly vertical edge is compared by its x directly, as the slope would divide by almost
    // zero.
    const double dx = x2 - x1;
    if (std::fabs(dx) < 0.00001)
        return x1 > px ? 1 : 0;
    // A nearly flat edge would make the division by m unstable, so here it counts as soon as
    // either end lies to the right.
    const double m = (y2 - y1) / dx;
    if (std::fabs(m) < 0.00001)
        return (x1 > px || x2 > px) ? 1 : 0;
    const double xc = (py - (y1 - m * x1)) / m;
    return xc > px ? 1 : 0;
}

template <typename Point>
int PointInRing(const Point* points, int count, double x, double y)
{
    if (!points || count <= 0)
        return 0;
    int crossings = 0;
    for (int k = 0; k + 1 < count; ++k)
        crossings += CrossesRay(points, x, y, k, k + 1);
    // Closes the ring. If the first point is already repeated at the end, this edge has no height
    // and adds nothing. An odd total means inside: in a square from 0 to 4, the point (1, 1) meets
    // only the right side.
    crossings += CrossesRay(points, x, y, count - 1, 0);
    return crossings % 2;
}

double Distance(const tagXPOINT_DBL& a, const tagXPOINT_DBL& b) { return std::hypot(b.x - a.x, b.y - a.y); }

// The nearer of the two end points (the start on a tie).
std::pair<double, tagXPOINT_DBL> NearerEnd(const tagXPOINT_DBL& p, const tagXPOINT_DBL& a, const tagXPOINT_DBL& b)
{
    const double toA = Distance(p, a);
    const double toB = Distance(p, b);
    return toA <= toB ? std::pair{toA, a} : std::pair{toB, b};
}

bool StrictlyBetween(double v, double a, double b) { return std::min(a, b) < v && v < std::max(a, b); }

// Distance from p to the segment a → b with its nearest point.
std::pair<double, tagXPOINT_DBL> SegmentDistance(const tagXPOINT_DBL& p, const tagXPOINT_DBL& a, const tagXPOINT_DBL& b)
{
    // Equal points and axis-parallel segments are handled first because the general case divides
    // by both dx and dy.
    if (a.x == b.x && a.y == b.y)
        return {Distance(p, b), b};
    if (a.x == b.x) {
        if (StrictlyBetween(p.y, a.y, b.y))
            return {std::fabs(p.x - b.x), {b.x, p.y}};
        return NearerEnd(p, a, b);
    }
    if (a.y == b.y) {
        if (StrictlyBetween(p.x, a.x, b.x))
            return {std::fabs(p.y - b.y), {p.x, b.y}};
        return NearerEnd(p, a, b);
    }
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    const double m = dy / dx;
    const double intercept = b.y - m * b.x;
    const double inverse = dx / dy;
    tagXPOINT_DBL foot;
    // Intersects the segment's line with the perpendicular through p. The slope m and its inverse
    // have the same sign, so their sum cannot cancel to zero. For p = (0, 4) and the segment (0,
    // 0) to (4, 4), foot.x = (4 + 0 - 0) / 2 = 2 and foot.y = 2.
    foot.x = (p.y + inverse * p.x - intercept) / (m + inverse);
    foot.y = m * foot.x + intercept;
    // The segment is not vertical here, so x alone decides whether the foot lies between the ends.
    if (StrictlyBetween(foot.x, a.x, b.x))
        return {Distance(p, foot), foot};
    return NearerEnd(p, a, b);
}

template <typename Point, typename Convert>
double PolylineLength(const Point* points, int count, Convert convert)
{
    if (!points || count < 2)
        return 0;
    // The path is not closed: three points give two segments.
    double length = 0;
    for (int k = 0; k + 1 < count; ++k)
        length += Distance(convert(points[k]), convert(points[k + 1]));
    return length;
}

template <typename Point, typename Convert>
double RingArea(const Point* points, int count, Convert convert)
{
    if (!points || count <= 0)
        return 0;
    double sum = 0;
    // Sums a signed trapezoid for each edge, starting with the closing edge from the last point to
    // the first. A repeated closing point adds zero width. The absolute value at the end makes the
    // result independent of the ring's direction.
    for (int k = 0; k < count; ++k) {
        const tagXPOINT_DBL here = convert(points[k]);
        const tagXPOINT_DBL before = convert(points[k == 0 ? count - 1 : k - 1]);
        sum += (here.x - before.x) * (before.y + here.y);
    }
    return std::fabs(sum / 2);
}

// ---- label point

// Crossings of the edges with the line a = c (a is x for a vertical line, y for a horizontal one):
// the other coordinate of each crossing. Getters pick the coordinates from a point.
template <typename Point, typename Value, typename A, typename B, typename Cross>
std::vector<Value> Crossings(const Point* points, int count, Value c, A a, B b, Cross cross)
{
    std::vector<Value> found;
    // Walks only the edges between neighbouring points, so a ring must repeat its first point at
    // the end or its closing edge is missed.
    for (int k = 0; k + 1 < count; ++k) {
        const Point& p0 = points[k];
        const Point& p1 = points[k + 1];
        // After the last edge the outline goes on to points[1], because the last point stands for
        // points[0].
        const Point& next = k + 1 == count - 1 ? points[1] : points[k + 2];
        // An edge must start strictly off the line, so a vertex on the line is counted by the edge
        // arriving there and not by the one leaving. It also means the two ends differ in this
        // coordinate, and cross can divide by their difference.
        if (a(p0) < c && c <= a(p1)) {
            const Value crossing = cross(p0, p1, c);
            found.push_back(crossing);
            // The outline only touches the line here and turns back, so the crossing is entered
            // twice to keep the pairs in step. With c = 5, the values 0, 5, 0 give two entries,
            // while 0, 5, 9 give one.
            if (a(p1) == c && a(next) < c)
                found.push_back(crossing);
        } else if (a(p0) > c && c >= a(p1)) {
            const Value crossing = cross(p0, p1, c);
            found.push_back(crossing);
            if (a(p1) == c && a(next) > c)
                found.push_back(crossing);
        }
    }
    std::sort(found.begin(), found.end());
    return found;
}

// The longest chord (strictly longer than any before) of the sorted crossings of both lines,
// horizontal ones first: its two ends along the line, and whether it is horizontal.
template <typename Value>
bool LongestChord(const std::vector<Value>& horizontal, const std::vector<Value>& vertical, Value& from, Value& to,
                  bool& isHorizontal)
{
    double longest = 0;
    bool found = false;
    auto scan = [&](const std::vector<Value>& crossings, bool h) {
        // Sorted crossings alternate between entering and leaving, hence the step of two. For 0,
        // 3, 5, 12 the chords are 0 to 3 and 5 to 12; the gap from 3 to 5 is skipped, and 5 to 12
        // wins.
        for (std::size_t k = 0; k + 1 < crossings.size(); k += 2) {
            const double length = double(crossings[k + 1]) - double(crossings[k]);
            if (length > longest) {
                longest = length;
                from = crossings[k];
                to = crossings[k + 1];
                isHorizontal = h;
                found = true;
            }
        }
    };
    scan(horizontal, true);
    scan(vertical, false);
    return found;
}

template <typename Point>
Point IntegerCenterPoint(const Point* points, int count)
{
    Point result{};
    if (!points || count <= 0)
        return result;
    // Held in 64 bits so that adding two 32-bit extremes below cannot overflow.
    std::int64_t minX = points[0].x, maxX = points[0].x, minY = points[0].y, maxY = points[0].y;
    for (int k = 1; k < count; ++k) {
        minX = std::min<std::int64_t>(minX, points[k].x);
        maxX = std::max<std::int64_t>(maxX, points[k].x);
        minY = std::min<std::int64_t>(minY, points[k].y);
        maxY = std::max<std::int64_t>(maxY, points[k].y);
    }
    const std::int64_t cx = (minX + maxX) / 2;
    const std::int64_t cy = (minY + maxY) / 2;
    auto getX = [](const Point& p) { return std::int64_t{p.x}; };
    auto getY = [](const Point& p) { return std::int64_t{p.y}; };
    // The quotient is an integer division, truncated toward zero, as the integer forms always did.
    const auto horizontal = Crossings(points, count, cy, getY, getX, [](const Point& p0, const Point& p1, std::int64_t c) {
        // The division comes before the multiplication: from (0, 0) to (10, 4) at c = 2, 10 / 4
        // gives 2 and the crossing is 4, not 5.
        return (std::int64_t{p1.x} - p0.x) / (std::int64_t{p1.y} - p0.y) * (c - p0.y) + p0.x;
    });
    const auto vertical = Crossings(points, count, cx, getX, getY, [](const Point& p0, const Point& p1, std::int64_t c) {
        return (std::int64_t{p1.y} - p0.y) / (std::int64_t{p1.x} - p0.x) * (c - p0.x) + p0.y;
    });
    std::int64_t from = 0, to = 0;
    bool isHorizontal = false;
    std::int64_t x = cx, y = cy;
    // Without a chord of positive length the centre of the bounding box stands.
    if (LongestChord(horizontal, vertical, from, to, isHorizontal)) {
        if (isHorizontal)
            x = (from + to) / 2;
        else
            y = (from + to) / 2;
    }
    result.x = cartavel::SaturateToInt32(x);
    result.y = cartavel::SaturateToInt32(y);
    return result;
}

}  // namespace

// ---- strings

int GetTokenNumber(const char* text, char separator)
{
    // Null has no tokens, but empty text has one. Empty tokens count too: "a,,b" has two
    // separators and so three tokens.
    if (!text)
        return 0;
    if (!*text)
        return 1;
    return static_cast<int>(std::count(text, text + std::strlen(text), separator)) + 1;
}

// The index starts at 0. An empty token, or an index past the last one, gives "0", while null text
// gives an empty string. In "a,,b", index 1 gives "0" and index 2 gives "b".
std::string GetToken(const char* text, int index, char separator)
{
    if (!text)
        return {};
    const char* p = text;
    for (int passed = 0; passed < index && *p; ++p)
        if (*p == separator)
            ++passed;
    const char* end = p;
    while (*end && *end != separator)
        ++end;
    if (end == p)
        return "0";
    return std::string(p, end);
}

// ---- angles and clipping

double CalcAngle(double dx, double dy)
{
    // Angles are in radians, measured from the positive x axis toward positive y, and run from 0
    // to about 2π. A zero vector has no direction and gives 0.
    if (dx == 0 && dy == 0)
        return 0;
    if (dy == 0)
        return dx < 0 ? Pi : 0;
    if (dx == 0)
        return dy > 0 ? HalfPi : HalfPi * 3;
    if (dx > 0) {
        // atan covers only the half plane with positive dx, so a negative result is lifted by a
        // full turn, and negative dx adds half a turn below. For (-1, -1), atan gives 0.785 and
        // the result is about 3.927.
        const double angle = std::atan(dy / dx);
        return dy < 0 ? angle + TwoPi : angle;
    }
    return std::atan(dy / dx) + Pi;
}

double CalcAngleL(double x1, double y1, double x2, double y2)
{
    // The turn from the first vector to the second, kept non-negative: from (0, 1) to (1, 0) the
    // difference is -1.571, which becomes about 4.712.
    const double turn = CalcAngle(x2, y2) - CalcAngle(x1, y1);
    return turn < 0 ? turn + TwoPi : turn;
}

// One side of a Liang-Barsky clip: narrows [t0, t1] to the part where p * t <= q. Negative p
// raises the start, positive p lowers the end, and 0 is returned once nothing remains. With p = 0
// the segment runs parallel to the side, and the sign of q alone decides.
int LineClipTest(double p, double q, double* t0, double* t1)
{
    if (p < 0) {
        const double r = q / p;
        if (r > *t1)
            return 0;
        if (r > *t0)
            *t0 = r;
        return 1;
    }
    if (p > 0) {
        const double r = q / p;
        if (r < *t0)
            return 0;
        if (r < *t1)
            *t1 = r;
        return 1;
    }
    return q >= 0 ? 1 : 0;
}

bool ClipSegmentToBound(const tagBOUND& bound, const tagXPOINT_DBL& earlier, const tagXPOINT_DBL& later,
                        tagXPOINT_DBL& laterEnd, tagXPOINT_DBL& earlierEnd)
{
    // The parameter runs from later (t = 0) to earlier (t = 1). In a bound from 0 to 10 on both
    // axes, with later (5, 5) and earlier (15, 5), the right side lowers t1 to 0.5 and the earlier
    // end becomes (10, 5).
    const double dx = earlier.x - later.x, dy = earlier.y - later.y;
    double t0 = 0, t1 = 1;
    if (!LineClipTest(-dx, later.x - bound.minx, &t0, &t1) || !LineClipTest(dx, bound.maxx - later.x, &t0, &t1) ||
        !LineClipTest(-dy, later.y - bound.miny, &t0, &t1) || !LineClipTest(dy, bound.maxy - later.y, &t0, &t1))
        return false;
    // Both ends are computed before either output is written, so the outputs may be the same
    // variables as the inputs. An end that was not cut is copied exactly, and on a miss the
    // outputs stay unchanged.
    const tagXPOINT_DBL nearEnd = t0 > 0 ? tagXPOINT_DBL{later.x + t0 * dx, later.y + t0 * dy} : later;
    const tagXPOINT_DBL farEnd = t1 < 1 ? tagXPOINT_DBL{later.x + t1 * dx, later.y + t1 * dy} : earlier;
    laterEnd = nearEnd;
    earlierEnd = farEnd;
    return true;
}

void NormalizeRect(RECT& rect)
{
    if (rect.left > rect.right)
        std::swap(rect.left, rect.right);
    if (rect.top > rect.bottom)
        std::swap(rect.top, rect.bottom);
}

// ---- point in polygon

int CheckPtInPolygon(const POINT* points, const POINT& point, int i, int j)
{
    return CrossesRay(points, point.x, point.y, i, j);
}

int CheckPtInPolygon(const tagXPOINT_DBL* points, const tagXPOINT_DBL& point, int i, int j)
{
    return CrossesRay(points, point.x, point.y, i, j);
}

int PtInPolygon(const POINT* points, int count, std::int32_t x, std::int32_t y)
{
    return PointInRing(points, count, x, y);
}

int PtInPolygon(const tagXPOINT_DBL* points, int count, double x, double y)
{
    return PointInRing(points, count, x, y);
}

// ---- distances, lengths, areas

double DistanceWithPoint(double x1, double y1, double x2, double y2) { return Distance({x1, y1}, {x2, y2}); }

double DistanceWithPoint(double x, double y, const tagXPOINT_DBL* points, std::int32_t count, tagXPOINT_DBL* nearest,
                         double* along)
{
    // Too few points give NoDistance; a single point is still reported as the nearest.
    if (!points || count < 2) {
        if (nearest && points && count > 0)
            *nearest = points[0];
        if (along)
            *along = 0;
        return NoDistance;
    }
    const tagXPOINT_DBL p{x, y};
    double best = NoDistance;
    tagXPOINT_DBL bestPoint = points[0];
    std::int32_t bestSegment = 0;
    for (std::int32_t k = 0; k + 1 < count; ++k) {
        const auto [distance, point] = SegmentDistance(p, points[k], points[k + 1]);
        // Strictly less, so the earliest of equally near segments is kept.
        if (distance < best) {
            best = distance;
            bestPoint = point;
            bestSegment = k;
        }
    }
    if (nearest)
        *nearest = bestPoint;
    // Adds the whole segments before the best one to the part travelled on it. On the path (0, 0),
    // (4, 0), (4, 4), the point (6, 3) is nearest to (4, 3), so along is 4 + 3 = 7.
    if (along)
        *along = CalculateLength(points, bestSegment + 1) + Distance(points[bestSegment], bestPoint);
    return best;
}

double DistanceWithPoint(double x, double y, const tagXPOINT_DBL* points, std::int32_t count, tagXPOINT_DBL* nearest)
{
    return DistanceWithPoint(x, y, points, count, nearest, nullptr);
}

double DistanceWithPoint(double x, double y, const tagXPOINT_DBL* points, std::int32_t count)
{
    return DistanceWithPoint(x, y, points, count, nullptr, nullptr);
}

double DistanceWithPoint(std::int32_t x, std::int32_t y, const POINT* points, std::int32_t count)
{
    if (!points || count < 2)
        return NoDistance;
    // Converted without scaling, so the distance is in integer units, unlike CalculateLength for
    // the same points.
    std::vector<tagXPOINT_DBL> converted(static_cast<std::size_t>(count));
    std::transform(points, points + count, converted.begin(), AsDouble);
    return DistanceWithPoint(double(x), double(y), converted.data(), count, nullptr, nullptr);
}

double CalculateLength(const POINT* points, int count) { return PolylineLength(points, count, ToWorld); }

double CalculateLength(const tagXPOINT_DBL* points, int count)
{
    return PolylineLength(points, count, [](const tagXPOINT_DBL& p) { return p; });
}

double CalculateArea(const POINT* points, int count) { return RingArea(points, count, ToWorld); }

double CalculateArea(const tagXPOINT_DBL* points, int count)
{
    return RingArea(points, count, [](const tagXPOINT_DBL& p) { return p; });
}

double CheckDirectionByPolygonArea(const tagXPOINT_DBL* points, int count)
{
    if (!points || count <= 0)
        return 0;
    // The sign gives the direction: the square (0, 0), (1, 0), (1, 1), (0, 1) yields 1, and the
    // reverse order yields -1. The modulo closes the ring.
    double sum = 0;
    for (int k = 0; k < count; ++k) {
        const tagXPOINT_DBL& a = points[k];
        const tagXPOINT_DBL& b = points[(k + 1) % count];
        sum += a.x * b.y - b.x * a.y;
    }
    return 0.5 * sum;
}

double CheckDirectionByPolygonArea(const POINT* points, int count)
{
    if (!points || count <= 0)
        return 0;
    // Each product of two 32-bit values fits 64 bits; the sum of many is kept in 128.
    __int128 sum = 0;
    for (int k = 0; k < count; ++k) {
        const POINT& a = points[k];
        const POINT& b = points[(k + 1) % count];
        // The difference fits as well: at most 2^62 + 2^62 - 2^31, just under 2^63.
        sum += std::int64_t{a.x} * b.y - std::int64_t{b.x} * a.y;
    }
    return 0.5 * static_cast<double>(sum);
}

// Finds the point at a given distance along the path, in world units. The angle points backward,
// from the segment's end to its start. For (0, 0), (300, 0), (300, 400) and distance 5, the first
// segment uses 3, the remaining 2 lead to (3, 2), and the angle is about 4.712. A distance equal
// to or beyond the whole length returns 0 and leaves the outputs untouched.
int GetWantDistPos(const POINT* points, int count, double* x, double* y, double* angle, double distance)
{
    if (!points || count < 2)
        return 0;
    double running = 0;
    for (int k = 0; k + 1 < count; ++k) {
        const tagXPOINT_DBL a = ToWorld(points[k]);
        const tagXPOINT_DBL b = ToWorld(points[k + 1]);
        const double length = Distance(a, b);
        if (running + length > distance) {
            const double rest = distance - running;
            // Only a negative distance can stop at a segment without length; the test avoids
            // dividing by zero.
            if (length == 0) {
                *x = a.x;
                *y = a.y;
            } else {
                *x = a.x + (b.x - a.x) * rest / length;
                *y = a.y + (b.y - a.y) * rest / length;
            }
            *angle = CalcAngle(a.x - b.x, a.y - b.y);
            return 1;
        }
        running += length;
    }
    return 0;
}

tagXPOINT_DBL GetPolyGonCenterPoint(const tagXPOINT_DBL* points, int count)
{
    if (!points || count <= 0)
        return {0, 0};
    double minX = 1e22, minY = 1e22, maxX = -1e22, maxY = -1e22;
    for (int k = 0; k < count; ++k) {
        minX = std::min(minX, points[k].x);
        maxX = std::max(maxX, points[k].x);
        minY = std::min(minY, points[k].y);
        maxY = std::max(maxY, points[k].y);
    }
    const double cx = (minX + maxX) * 0.5;
    const double cy = (minY + maxY) * 0.5;
    auto getX = [](const tagXPOINT_DBL& p) { return p.x; };
    auto getY = [](const tagXPOINT_DBL& p) { return p.y; };
    const auto horizontal = Crossings(points, count, cy, getY, getX,
                                      [](const tagXPOINT_DBL& p0, const tagXPOINT_DBL& p1, double c) {
                                          return (p1.x - p0.x) / (p1.y - p0.y) * (c - p0.y) + p0.x;
                                      });
    const auto vertical = Crossings(points, count, cx, getX, getY,
                                    [](const tagXPOINT_DBL& p0, const tagXPOINT_DBL& p1, double c) {
                                        return (p1.y - p0.y) / (p1.x - p0.x) * (c - p0.x) + p0.y;
                                    });
    double from = 0, to = 0;
    bool isHorizontal = false;
    tagXPOINT_DBL result{cx, cy};
    // Moves the box centre to the middle of the longest chord. For the closed L shape (0, 0), (10,
    // 0), (10, 2), (2, 2), (2, 10), (0, 10), the centre (5, 5) is outside; both chords have length
    // 2, the horizontal one wins the tie, and the result is (1, 5).
    if (LongestChord(horizontal, vertical, from, to, isHorizontal)) {
        if (isHorizontal)
            result.x = (from + to) / 2;
        else
            result.y = (from + to) / 2;
    }
    return result;
}

// The integer forms truncate the slopes, so their label point can differ from that of the double
// form.
POINT GetPolyGonCenterPoint(const POINT* points, int count) { return IntegerCenterPoint(points, count); }

CPoint GetPolyGonCenterPoint(const CPoint* points, int count) { return IntegerCenterPoint(points, count); }
