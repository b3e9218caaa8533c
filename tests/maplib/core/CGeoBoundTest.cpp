// World and integer bounds: constructors in their two argument orders, the empty state, the tests,
// growing, the unit conversions and the containment comparisons.
#include "maplib/core/CGeoBound.h"

#include "tests/maplib/core/BoundChecks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>

namespace {

// Pins the behaviour of CGeoBound, in world doubles, and CGeoXBound, in integer units of a
// hundredth, by building small rectangles and comparing their fields through ExpectBound.
// ExpectBound takes minx, miny, maxx, maxy, so a CGeoBound, built from an x pair and a y pair, is
// checked in another order than it is written. Several tests rest on the inverted state that Init
// leaves, which differs from the default zero rectangle. The comparison table feeds the same rows
// to both classes by assigning integer bounds to world bounds.
constexpr double Largest = std::numeric_limits<double>::max();
constexpr std::int32_t IntMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t IntMax = std::numeric_limits<std::int32_t>::max();

TEST(CGeoBound, ConstructorsTakeTheirOwnArgumentOrders)
{
    ExpectBound(CGeoBound(1, 3, 2, 4), 1, 2, 3, 4);     // x pair, then y pair
    ExpectBound(CGeoXBound(1, 3, 2, 4), 1, 3, 2, 4);    // field order
    ExpectBound(CGeoBound(), 0, 0, 0, 0);
    ExpectBound(CGeoXBound(), 0, 0, 0, 0);
    ExpectBound(CGeoBound(tagBOUND{1, 2, 3, 4}), 1, 2, 3, 4);
    ExpectBound(CGeoXBound(tagXBOUND{1, 2, 3, 4}), 1, 2, 3, 4);
    const RECT rect{10, 20, 30, 40};
    ExpectBound(CGeoXBound(&rect), 10, 20, 30, 40);

    CGeoBound bound(1, 3, 2, 4);
    // The bound converts implicitly to a pointer to its own record, so a write through the pointer
    // changes the bound itself.
    tagBOUND* record = bound;
    EXPECT_EQ(static_cast<void*>(record), static_cast<void*>(&bound));
    record->maxy = 9;
    EXPECT_EQ(bound.maxy, 9);
    CGeoXBound xbound(1, 2, 3, 4);
    tagXBOUND* xrecord = xbound;
    EXPECT_EQ(static_cast<void*>(xrecord), static_cast<void*>(&xbound));
}

TEST(CGeoBound, EmptyStateAndGrowing)
{
    CGeoBound bound;
    bound.ExtendBound(5, 5);
    ExpectBound(bound, 0, 0, 5, 5);  // the default bound is the zero rectangle, not empty
    // Init inverts the extremes, so the first point added wins every minimum and maximum: after
    // (5, 5) the bound is that single point.
    bound.Init();
    ExpectBound(bound, Largest, Largest, -Largest, -Largest);
    bound.ExtendBound(5, 5);
    ExpectBound(bound, 5, 5, 5, 5);
    const tagXPOINT_DBL point{-1, 7};
    bound.ExtendBound(&point);
    ExpectBound(bound, -1, 5, 5, 7);
    const tagBOUND rect{0, 0, 10, 6};
    // The record is in field order, so it reaches from (0, 0) to (10, 6). It lowers miny from 5 to
    // 0 and raises maxx from 5 to 10, while minx -1 and maxy 7 already reach further and stay.
    bound.ExtendBound(&rect);
    ExpectBound(bound, -1, 0, 10, 7);
    CGeoBound empty;
    empty.Init();
    bound.ExtendBound(empty);  // growing by an empty rectangle changes nothing
    ExpectBound(bound, -1, 0, 10, 7);

    CGeoXBound xbound;
    xbound.Init();
    ExpectBound(xbound, IntMax, IntMax, IntMin, IntMin);
    xbound.ExtendBound(5, 5);
    ExpectBound(xbound, 5, 5, 5, 5);
    const POINT xpoint{-3, 9};
    xbound.ExtendBound(&xpoint);
    const RECT xrect{0, 0, 20, 1};
    xbound.ExtendBound(&xrect);
    ExpectBound(xbound, -3, 0, 20, 9);
}

TEST(CGeoBound, EmptyBoundHoldsNothingAndLiesInEverything)
{
    CGeoBound empty;
    empty.Init();
    const CGeoBound normal(0, 10, 0, 10);
    // Even coordinates as large as 1e300 stay below the inverted minimum, so no special empty flag
    // is needed to reject them.
    for (const tagXPOINT_DBL point : {tagXPOINT_DBL{0, 0}, tagXPOINT_DBL{1e300, -1e300}, tagXPOINT_DBL{-5, 5}})
        EXPECT_EQ(empty.PointInBound(point), 0);
    EXPECT_EQ(empty.IntersectBound(normal), 0);
    // Containment holds here because the inverted minimum is above every ordinary minimum and the
    // inverted maximum below every ordinary maximum.
    EXPECT_EQ(normal.BoundInBound(empty), 1);
    EXPECT_EQ(empty.BoundInBound(empty), 1);
    // Only the sign is checked, since -Largest minus Largest lies outside the range of a double.
    EXPECT_LT(empty.Width(), 0);
    EXPECT_LT(empty.Height(), 0);

    CGeoXBound xempty;
    xempty.Init();
    const CGeoXBound xnormal(0, 0, 10, 10);
    EXPECT_EQ(xempty.PointInBound(0, 0), 0);
    EXPECT_EQ(xempty.IntersectBound(xnormal), 0);
    EXPECT_EQ(xnormal.BoundInBound(xempty), 1);
    // Computed in 64 bits: the empty state's extent is exact, not an overflow.
    EXPECT_EQ(xempty.Width(), std::int64_t{IntMin} - IntMax);
    EXPECT_EQ(xempty.Height(), -4294967295LL);
    EXPECT_EQ(CGeoXBound(IntMin, IntMin, IntMax, IntMax).Width(), 4294967295LL);
}

TEST(CGeoBound, PointsOnEdgesAndCornersAreInside)
{
    struct Case {
        double x, y;
        int inside;
    };
    // Edges count as inside on both axes; the rows a thousandth beyond an edge must be rejected on
    // each of the four sides.
    const Case cases[] = {
        {5, 5, 1}, {0, 0, 1}, {10, 10, 1}, {0, 10, 1}, {10, 5, 1}, {5, 0, 1},
        {-0.001, 5, 0}, {10.001, 5, 0}, {5, -0.001, 0}, {5, 10.001, 0},
    };
    const CGeoBound bound(0, 10, 0, 10);
    const CGeoXBound xbound(0, 0, 10, 10);
    for (const Case& c : cases) {
        EXPECT_EQ(bound.PointInBound(c.x, c.y), c.inside) << c.x << ',' << c.y;
        const tagXPOINT_DBL point{c.x, c.y};
        EXPECT_EQ(bound.PointInBound(point), c.inside);
        EXPECT_EQ(bound.PointInBound(&point), c.inside);
        // Rows with a fraction are for the world bound only: the casts below would turn -0.001
        // into 0 and 10.001 into 10, both of which are inside.
        if (c.x != std::trunc(c.x) || c.y != std::trunc(c.y))
            continue;
        const POINT xpoint{static_cast<std::int32_t>(c.x), static_cast<std::int32_t>(c.y)};
        EXPECT_EQ(xbound.PointInBound(xpoint), c.inside);
        EXPECT_EQ(xbound.PointInBound(&xpoint), c.inside);
        EXPECT_EQ(xbound.PointInBound(xpoint.x, xpoint.y), c.inside);
    }
}

// Pairs of bounds: the containment and overlap tests, and the five comparisons of the first with the
// second (this < a: this lies strictly inside a).
TEST(CGeoBound, ComparisonsAreContainment)
{
    struct Case {
        const char* what;
        CGeoXBound a, b;  // in integers, so that both classes run the same rows
        int aHoldsB, overlap, less, lessEqual, equal, greater, greaterEqual;
    };
    // Sharing an edge separates the strict comparisons from the others: {0, 2, 8, 8} in {0, 0, 10,
    // 10} shares minx 0, so <= holds and < does not. Crossing bounds fail all five comparisons, so
    // !(a < b) does not imply a >= b. Corners that only touch still count as overlap.
    const Case cases[] = {
        {"equal", {0, 0, 10, 10}, {0, 0, 10, 10}, 1, 1, 0, 1, 1, 0, 1},
        {"strictly nested", {2, 2, 8, 8}, {0, 0, 10, 10}, 0, 1, 1, 1, 0, 0, 0},
        {"nested on one edge", {0, 2, 8, 8}, {0, 0, 10, 10}, 0, 1, 0, 1, 0, 0, 0},
        {"strictly holds", {0, 0, 10, 10}, {2, 2, 8, 8}, 1, 1, 0, 0, 0, 1, 1},
        {"holds sharing an edge", {0, 0, 10, 10}, {0, 2, 8, 8}, 1, 1, 0, 0, 0, 0, 1},
        {"crossing", {0, 0, 10, 10}, {5, -5, 15, 5}, 0, 1, 0, 0, 0, 0, 0},
        {"corners touch", {0, 0, 1, 1}, {1, 1, 2, 2}, 0, 1, 0, 0, 0, 0, 0},
        {"apart", {0, 0, 1, 1}, {3, 3, 4, 4}, 0, 0, 0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CGeoBound a, b;
        // The assignment divides by 100, so 10 becomes 0.1. Equal integers give equal doubles and
        // the order is kept, so the expected results carry over unchanged.
        a = c.a;
        b = c.b;
        EXPECT_EQ(a.BoundInBound(b), c.aHoldsB);
        EXPECT_EQ(a.IntersectBound(b), c.overlap);
        EXPECT_EQ(a < b, c.less);
        EXPECT_EQ(a <= b, c.lessEqual);
        EXPECT_EQ(a == b, c.equal);
        EXPECT_EQ(a != b, 1 - c.equal);
        EXPECT_EQ(a > b, c.greater);
        EXPECT_EQ(a >= b, c.greaterEqual);

        EXPECT_EQ(c.a.BoundInBound(c.b), c.aHoldsB);
        EXPECT_EQ(c.a.IntersectBound(c.b), c.overlap);
        // A RECT lists left, top, right, bottom, which matches the field order of the integer
        // bound.
        const RECT rb{c.b.minx, c.b.miny, c.b.maxx, c.b.maxy};
        EXPECT_EQ(c.a.BoundInBound(&rb), c.aHoldsB);
        EXPECT_EQ(c.a.IntersectBound(&rb), c.overlap);
        EXPECT_EQ(c.a < c.b, c.less);
        EXPECT_EQ(c.a <= c.b, c.lessEqual);
        EXPECT_EQ(c.a == c.b, c.equal);
        EXPECT_EQ(c.a > c.b, c.greater);
        EXPECT_EQ(c.a >= c.b, c.greaterEqual);
    }
}

TEST(CGeoBound, NormalizeSwapsEachPairOnItsOwn)
{
    // Only the x pair is reversed, so y must stay 1 to 3. A swap applied to both pairs together
    // would break this row, and the next bound has both reversed.
    CGeoBound bound(5, 2, 1, 3);  // minx 5, maxx 2
    bound.NormalizeBound();
    ExpectBound(bound, 2, 1, 5, 3);
    CGeoBound both(5, 2, 3, 1);
    both.NormalizeBound();
    ExpectBound(both, 2, 1, 5, 3);
    // The integer constructor takes field order: minx 5, miny 3, maxx 2, maxy 1, so both pairs are
    // reversed here too.
    CGeoXBound xbound(5, 3, 2, 1);
    xbound.NormalizeBound();
    ExpectBound(xbound, 2, 1, 5, 3);
}

TEST(CGeoBound, CentresAndExtents)
{
    const tagXPOINT_DBL center = CGeoBound(1, 4, -2, 3).GetCenter();
    EXPECT_EQ(center.x, 2.5);
    EXPECT_EQ(center.y, 0.5);
    EXPECT_EQ(CGeoBound(1, 4, -2, 3).Width(), 3);
    EXPECT_EQ(CGeoBound(1, 4, -2, 3).Height(), 5);

    struct Case {
        CGeoXBound bound;
        POINT center;
    };
    // The centres fit the minimum plus half the extent, with the half truncated: from -5 to 0 the
    // extent is 5, its half 2, and the centre -3. Over the full range the extent is 4294967295,
    // its half 2147483647, and the centre -1. The last row would overflow if the two 32-bit edges
    // were simply added.
    const Case cases[] = {
        {{0, 0, 5, 7}, {2, 3}},
        {{-5, -7, 0, 0}, {-3, -4}},  // the halves truncate toward zero
        {{IntMin, IntMin, IntMax, IntMax}, {-1, -1}},
        {{IntMax - 1, 0, IntMax, 0}, {IntMax - 1, 0}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.bound.GetCenter(), c.center) << c.bound.minx << ',' << c.bound.maxx;

    tagBOUND filled;
    CGeoBound(1, 3, 2, 4).GetBound(&filled);
    ExpectBound(filled, 1, 2, 3, 4);
    ExpectBound(CGeoBound(1, 3, 2, 4).GetBound(), 1, 2, 3, 4);
    tagXBOUND xfilled;
    CGeoXBound(1, 3, 2, 4).GetBound(&xfilled);
    ExpectBound(xfilled, 1, 3, 2, 4);
}

TEST(CGeoBound, UnitConversionTruncatesAndSaturates)
{
    CGeoXBound xbound;
    // World values are multiplied by 100 and cut toward zero: 1.239 gives 123, -1.239 gives -123
    // rather than -124, and 0.0049 gives 0.
    xbound = CGeoBound(1.239, 2.5, -1.239, 0.0049);
    ExpectBound(xbound, 123, -123, 250, 0);
    CGeoBound back;
    back = xbound;
    ExpectBound(back, 1.23, -1.23, 2.5, 0.0);

    struct Case {
        double world;
        std::int32_t units;
    };
    // Values beyond the 32-bit range stop at its ends, infinities included, and NaN becomes 0.
    // 21474836.47 is the largest world value that still fits exactly.
    const Case cases[] = {
        {12.349, 1234},
        {-12.349, -1234},
        {0.009, 0},
        {-0.009, 0},
        {21474836.47, 2147483647},
        {1e20, IntMax},
        {-1e20, IntMin},
        {INFINITY, IntMax},
        {-INFINITY, IntMin},
        {NAN, 0},
    };
    for (const Case& c : cases) {
        CGeoXBound converted;
        // The same value in all four fields shows that each field goes through the same
        // conversion.
        converted = tagBOUND{c.world, c.world, c.world, c.world};
        ExpectBound(converted, c.units, c.units, c.units, c.units);
    }

    // An empty world bound becomes the empty integer bound.
    CGeoBound empty;
    empty.Init();
    CGeoXBound xempty(1, 2, 3, 4);
    // The target starts with ordinary values, so the result must come from the assignment. Largest
    // and -Largest saturate to IntMax and IntMin, which is exactly the integer empty state.
    xempty = empty;
    ExpectBound(xempty, IntMax, IntMax, IntMin, IntMin);

    CGeoXBound fromRect;
    // A RECT is already in integer units, so it is taken as it is: 1 stays 1 and does not become
    // 100.
    fromRect = RECT{1, 2, 3, 4};
    ExpectBound(fromRect, 1, 2, 3, 4);
}

}  // namespace
