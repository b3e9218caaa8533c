// Rings of polygon test results: signed areas, the area the hole flags claim, and the even-odd
// reading of a point.
#pragma once

#include "maplib/core/CGeoObject.h"

#include <cmath>
#include <vector>

namespace polygontest {

using Ring = std::vector<tagXPOINT_DBL>;

inline double SignedArea(const Ring& ring)
{
    double twice = 0;
    for (std::size_t k = 0; k < ring.size(); ++k) {
        const tagXPOINT_DBL& a = ring[k];
        const tagXPOINT_DBL& b = ring[(k + 1) % ring.size()];
        twice += a.x * b.y - b.x * a.y;
    }
    return twice / 2;
}

// Outer rings add, holes take away: the area the hole flags claim.
inline double AreaByFlags(const CGeoPolygon& polygon)
{
    double area = 0;
    for (int c = 0; c < polygon.ContourCount(); ++c)
        area += (polygon.HoleFlags[c] ? -1 : 1) * std::fabs(SignedArea(polygon.Contours[c].Vertices));
    return area;
}

inline bool EvenOddInside(double x, double y, const std::vector<Ring>& rings)
{
    bool odd = false;
    for (const Ring& ring : rings)
        for (std::size_t k = 0; k < ring.size(); ++k) {
            const tagXPOINT_DBL& a = ring[k];
            const tagXPOINT_DBL& b = ring[(k + 1) % ring.size()];
            if ((a.y > y) != (b.y > y) && x < a.x + (y - a.y) * (b.x - a.x) / (b.y - a.y))
                odd = !odd;
        }
    return odd;
}

}  // namespace polygontest
