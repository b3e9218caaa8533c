/*
 * Implements containment, overlap, growth and normalization once, as templates over the four named
 * fields, and lets the double and the integer class both call them. A RECT has no such fields, so
 * FromRect turns it into a tagXBOUND first. Init sets a reversed rectangle, minimum above maximum,
 * which the first ExtendBound replaces on all sides. Assignment from one class's record to the
 * other's scales by 100.
 */
#include "maplib/core/CGeoBound.h"

#include "maplib/core/IntegerConversion.h"

#include <limits>
#include <utility>

namespace {

// Init and the empty test in CGeoXBound's assignment from tagBOUND must use this same value, or an
// empty bound would no longer be recognised.
constexpr double LargestDouble = std::numeric_limits<double>::max();

// Shared edges count as inside, so a bound contains itself. An inner bound fresh from Init passes
// against any outer bound with finite fields.
template <typename Bound, typename Other>
int Contains(const Bound& outer, const Other& inner)
{
    return outer.minx <= inner.minx && outer.maxx >= inner.maxx && outer.miny <= inner.miny &&
           outer.maxy >= inner.maxy;
}

// One shared edge is enough to fail: x from 0 to 10 is not strictly within 0 to 20, because the
// minima are equal.
template <typename Bound, typename Other>
int ContainsStrictly(const Bound& outer, const Other& inner)
{
    return inner.minx > outer.minx && inner.maxx < outer.maxx && inner.miny > outer.miny &&
           inner.maxy < outer.maxy;
}

// Touching counts as overlap: 0 to 10 and 10 to 20 meet in x, since 10 <= 10.
template <typename Bound, typename Other>
int Overlaps(const Bound& bound, const Other& other)
{
    return other.minx <= bound.maxx && other.maxx >= bound.minx && other.miny <= bound.maxy &&
           other.maxy >= bound.miny;
}

template <typename Bound, typename Value>
int HoldsPoint(const Bound& bound, Value x, Value y)
{
    // Edges and corners belong to the bound.
    if (x > bound.maxx || x < bound.minx || y > bound.maxy || y < bound.miny)
        return 0;
    return 1;
}

// Growing by an empty bound changes nothing, as its maxima are the lowest values and its minima
// the highest.
template <typename Bound, typename Other>
void Grow(Bound& bound, const Other& other)
{
    if (other.maxx > bound.maxx)
        bound.maxx = other.maxx;
    if (other.minx < bound.minx)
        bound.minx = other.minx;
    if (other.maxy > bound.maxy)
        bound.maxy = other.maxy;
    if (other.miny < bound.miny)
        bound.miny = other.miny;
}

template <typename Bound, typename Value>
void GrowByPoint(Bound& bound, Value x, Value y)
{
    // Two separate tests, so that an empty bound takes the point as both corners.
    if (x > bound.maxx)
        bound.maxx = x;
    if (x < bound.minx)
        bound.minx = x;
    if (y > bound.maxy)
        bound.maxy = y;
    if (y < bound.miny)
        bound.miny = y;
}

// Each axis is swapped on its own. A bound fresh from Init would turn into the whole number range
// and stop being empty, so normalize only bounds that already hold something.
template <typename Bound>
void Normalize(Bound& bound)
{
    if (bound.minx > bound.maxx)
        std::swap(bound.minx, bound.maxx);
    if (bound.miny > bound.maxy)
        std::swap(bound.miny, bound.maxy);
}

// Top becomes miny and bottom maxy, so a RECT whose top is greater than its bottom gives a
// reversed bound until it is normalized.
tagXBOUND FromRect(const RECT& rect) { return {rect.left, rect.top, rect.right, rect.bottom}; }

}  // namespace

// ---- CGeoBound

CGeoBound::CGeoBound(double minX, double maxX, double minY, double maxY) : tagBOUND{minX, minY, maxX, maxY} {}

CGeoBound::CGeoBound(const tagBOUND& bound) : tagBOUND(bound) {}

// After Init, ExtendBound(5, 7) gives minx = maxx = 5 and miny = maxy = 7.
void CGeoBound::Init()
{
    minx = miny = LargestDouble;
    maxx = maxy = -LargestDouble;
}

// The pointer overloads of both classes dereference their argument untested, so it must not be
// null.
int CGeoBound::BoundInBound(const tagBOUND* bound) const { return Contains(*this, *bound); }

int CGeoBound::PointInBound(double x, double y) const { return HoldsPoint(*this, x, y); }

int CGeoBound::IntersectBound(const tagBOUND* bound) const { return Overlaps(*this, *bound); }

void CGeoBound::NormalizeBound() { Normalize(*this); }

void CGeoBound::ExtendBound(const tagBOUND* bound) { Grow(*this, *bound); }

void CGeoBound::ExtendBound(double x, double y) { GrowByPoint(*this, x, y); }

tagXPOINT_DBL CGeoBound::GetCenter() const
{
    // From 10 to 20 this gives 5 + 10 = 15. On an empty bound the difference overflows to minus
    // infinity, so the result is no usable point.
    return {(maxx - minx) * 0.5 + minx, (maxy - miny) * 0.5 + miny};
}

CGeoBound& CGeoBound::operator=(const tagBOUND& bound)
{
    tagBOUND::operator=(bound);
    return *this;
}

CGeoBound& CGeoBound::operator=(const tagXBOUND& bound)
{
    minx = bound.minx / 100.0;
    miny = bound.miny / 100.0;
    maxx = bound.maxx / 100.0;
    maxy = bound.maxy / 100.0;
    return *this;
}

// The operators read as "lies within": a < b asks whether b strictly contains a, hence the
// exchanged arguments here and in <=.
int CGeoBound::operator<(CGeoBound other) const { return ContainsStrictly(other, *this); }
int CGeoBound::operator<=(CGeoBound other) const { return Contains(other, *this); }
int CGeoBound::operator==(CGeoBound other) const
{
    // Exact comparison without tolerance: bounds reached by different arithmetic can differ in the
    // last bits.
    return minx == other.minx && miny == other.miny && maxx == other.maxx && maxy == other.maxy;
}
int CGeoBound::operator>(CGeoBound other) const { return ContainsStrictly(*this, other); }
int CGeoBound::operator>=(CGeoBound other) const { return Contains(*this, other); }

// ---- CGeoXBound

CGeoXBound::CGeoXBound(std::int32_t minX, std::int32_t minY, std::int32_t maxX, std::int32_t maxY)
    : tagXBOUND{minX, minY, maxX, maxY}
{
}

CGeoXBound::CGeoXBound(const tagXBOUND& bound) : tagXBOUND(bound) {}

CGeoXBound::CGeoXBound(const RECT* rect) : tagXBOUND(FromRect(*rect)) {}

void CGeoXBound::Init()
{
    minx = miny = cartavel::Int32Max;
    maxx = maxy = cartavel::Int32Min;
}

int CGeoXBound::BoundInBound(const tagXBOUND* bound) const { return Contains(*this, *bound); }
int CGeoXBound::BoundInBound(const RECT* rect) const { return Contains(*this, FromRect(*rect)); }

int CGeoXBound::PointInBound(std::int32_t x, std::int32_t y) const { return HoldsPoint(*this, x, y); }

int CGeoXBound::IntersectBound(const tagXBOUND* bound) const { return Overlaps(*this, *bound); }
int CGeoXBound::IntersectBound(const RECT* rect) const { return Overlaps(*this, FromRect(*rect)); }

void CGeoXBound::NormalizeBound() { Normalize(*this); }

void CGeoXBound::ExtendBound(const tagXBOUND* bound) { Grow(*this, *bound); }
void CGeoXBound::ExtendBound(const RECT* rect) { Grow(*this, FromRect(*rect)); }
void CGeoXBound::ExtendBound(std::int32_t x, std::int32_t y) { GrowByPoint(*this, x, y); }

// From -3 to 0 the half is 3 / 2 = 1, so the center is -2. An empty bound gives (0, 0), the halved
// difference just cancelling the minimum.
POINT CGeoXBound::GetCenter() const
{
    // The halves are integer divisions, truncated toward zero; 64 bits keep the sums exact.
    return {cartavel::SaturateToInt32(minx + (std::int64_t{maxx} - minx) / 2),
            cartavel::SaturateToInt32(miny + (std::int64_t{maxy} - miny) / 2)};
}

CGeoXBound& CGeoXBound::operator=(const tagXBOUND& bound)
{
    tagXBOUND::operator=(bound);
    return *this;
}

CGeoXBound& CGeoXBound::operator=(const RECT& rect)
{
    tagXBOUND::operator=(FromRect(rect));
    return *this;
}

CGeoXBound& CGeoXBound::operator=(const tagBOUND& bound)
{
    // All four fields must hold the values of Init. The state is passed on without arithmetic,
    // since LargestDouble times 100 would be infinity.
    if (bound.minx == LargestDouble && bound.miny == LargestDouble && bound.maxx == -LargestDouble &&
        bound.maxy == -LargestDouble) {
        Init();
        return *this;
    }
    // 12.349 becomes 1234 and -12.349 becomes -1234. A negative minimum or a positive maximum thus
    // moves inward by less than one unit, and the integer bound can be slightly smaller than the
    // world bound.
    minx = cartavel::TruncateToInt32(bound.minx * 100.0);
    miny = cartavel::TruncateToInt32(bound.miny * 100.0);
    maxx = cartavel::TruncateToInt32(bound.maxx * 100.0);
    maxy = cartavel::TruncateToInt32(bound.maxy * 100.0);
    return *this;
}

int CGeoXBound::operator<(CGeoXBound other) const { return ContainsStrictly(other, *this); }
int CGeoXBound::operator<=(CGeoXBound other) const { return Contains(other, *this); }
int CGeoXBound::operator==(CGeoXBound other) const
{
    return minx == other.minx && miny == other.miny && maxx == other.maxx && maxy == other.maxy;
}
int CGeoXBound::operator>(CGeoXBound other) const { return ContainsStrictly(*this, other); }
int CGeoXBound::operator>=(CGeoXBound other) const { return Contains(*this, other); }
