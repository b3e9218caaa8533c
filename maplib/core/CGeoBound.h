// Bounds of the map engine: world rectangles of doubles (CGeoBound, its record tagBOUND), integer
// rectangles in integer world units (CGeoXBound, its record tagXBOUND) and the world point record.
//
// Integer world units are world units × 100, truncated toward zero and saturated at the 32-bit
// range. Both classes are plain values laid out exactly as their records; the default constructors
// give the zero rectangle, Init gives the empty state in which a bound grows from nothing by
// ExtendBound. Results of type int are 1 for true and 0 for false. The comparison operators compare
// containment, not area: two bounds may be neither <= nor >= each other.
#pragma once

#include "platform/gdi/Gdi.h"

#include <cstdint>
#include <type_traits>

// A world point.
struct tagXPOINT_DBL {
    double x = 0;
    double y = 0;

    bool operator==(const tagXPOINT_DBL&) const = default;
};

// A world rectangle, minimum corner first.
struct tagBOUND {
    double minx = 0;
    double miny = 0;
    double maxx = 0;
    double maxy = 0;
};

// A rectangle in integer world units; the same layout as RECT (left, top, right, bottom).
struct tagXBOUND {
    std::int32_t minx = 0;
    std::int32_t miny = 0;
    std::int32_t maxx = 0;
    std::int32_t maxy = 0;
};

class CGeoXBound;

class CGeoBound : public tagBOUND {
public:
    // The zero rectangle.
    CGeoBound() = default;
    // Mind the order: the x pair first, then the y pair (not the field order).
    CGeoBound(double minX, double maxX, double minY, double maxY);
    CGeoBound(const tagBOUND& bound);

    void Init();
    double Width() const { return maxx - minx; }
    double Height() const { return maxy - miny; }

    int BoundInBound(const tagBOUND* bound) const;
    int PointInBound(double x, double y) const;
    int PointInBound(tagXPOINT_DBL point) const { return PointInBound(point.x, point.y); }
    int PointInBound(const tagXPOINT_DBL* point) const { return PointInBound(point->x, point->y); }
    int IntersectBound(const tagBOUND* bound) const;
    void NormalizeBound();
    void ExtendBound(const tagBOUND* bound);
    void ExtendBound(const tagXPOINT_DBL* point) { ExtendBound(point->x, point->y); }
    void ExtendBound(double x, double y);
    tagBOUND GetBound() const { return *this; }
    void GetBound(tagBOUND* bound) const { *bound = *this; }
    tagXPOINT_DBL GetCenter() const;

    operator tagBOUND*() { return this; }
    operator const tagBOUND*() const { return this; }

    CGeoBound& operator=(const tagBOUND& bound);
    // From integer world units: each field divided by 100.0.
    CGeoBound& operator=(const tagXBOUND& bound);

    int operator<(CGeoBound other) const;
    int operator<=(CGeoBound other) const;
    int operator==(CGeoBound other) const;
    int operator!=(CGeoBound other) const { return !(*this == other); }
    int operator>(CGeoBound other) const;
    int operator>=(CGeoBound other) const;
};

class CGeoXBound : public tagXBOUND {
public:
    // The zero rectangle.
    CGeoXBound() = default;
    // In the field order: minx, miny, maxx, maxy (unlike the double constructor).
    CGeoXBound(std::int32_t minX, std::int32_t minY, std::int32_t maxX, std::int32_t maxY);
    CGeoXBound(const tagXBOUND& bound);
    explicit CGeoXBound(const RECT* rect);

    void Init();
    // Computed in 64 bits, so that the difference of any two 32-bit fields is exact.
    std::int64_t Width() const { return std::int64_t{maxx} - minx; }
    std::int64_t Height() const { return std::int64_t{maxy} - miny; }

    int BoundInBound(const tagXBOUND* bound) const;
    int BoundInBound(const RECT* rect) const;
    int PointInBound(const POINT* point) const { return PointInBound(point->x, point->y); }
    int PointInBound(std::int32_t x, std::int32_t y) const;
    int PointInBound(POINT point) const { return PointInBound(point.x, point.y); }
    int IntersectBound(const tagXBOUND* bound) const;
    int IntersectBound(const RECT* rect) const;
    void NormalizeBound();
    void ExtendBound(const tagXBOUND* bound);
    void ExtendBound(const RECT* rect);
    void ExtendBound(const POINT* point) { ExtendBound(point->x, point->y); }
    void ExtendBound(std::int32_t x, std::int32_t y);
    tagXBOUND GetBound() const { return *this; }
    void GetBound(tagXBOUND* bound) const { *bound = *this; }
    POINT GetCenter() const;

    operator tagXBOUND*() { return this; }
    operator const tagXBOUND*() const { return this; }

    CGeoXBound& operator=(const tagXBOUND& bound);
    CGeoXBound& operator=(const RECT& rect);
    // From world units: each field × 100.0, truncated toward zero and saturated; an empty bound
    // gives the empty state.
    CGeoXBound& operator=(const tagBOUND& bound);

    int operator<(CGeoXBound other) const;
    int operator<=(CGeoXBound other) const;
    int operator==(CGeoXBound other) const;
    int operator!=(CGeoXBound other) const { return !(*this == other); }
    int operator>(CGeoXBound other) const;
    int operator>=(CGeoXBound other) const;
};

static_assert(sizeof(CGeoBound) == sizeof(tagBOUND) && std::is_standard_layout_v<CGeoBound>);
static_assert(sizeof(CGeoXBound) == sizeof(tagXBOUND) && std::is_standard_layout_v<CGeoXBound>);
static_assert(sizeof(tagXBOUND) == sizeof(RECT));
