// The free geometry and string functions, as tables of cases with their expected values.
#include "maplib/core/GeometryUtilities.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

constexpr double AngleTolerance = 1e-9;  // radians

TEST(GeometryUtilities, Tokens)
{
    EXPECT_EQ(GetTokenNumber(nullptr, '^'), 0);
    EXPECT_EQ(GetTokenNumber("", '^'), 1);
    EXPECT_EQ(GetTokenNumber("a^b^^c", '^'), 4);
    EXPECT_EQ(GetTokenNumber("abc", '^'), 1);
    EXPECT_EQ(GetTokenNumber("^", '^'), 2);

    struct Case {
        const char* text;
        int index;
        std::string field;
    };
    const Case cases[] = {
        {"a^b^^c", 0, "a"}, {"a^b^^c", 1, "b"}, {"a^b^^c", 2, "0"}, {"a^b^^c", 3, "c"}, {"a^b^^c", 4, "0"},
        {"a^b", 5, "0"},     {"", 0, "0"},       {"^x", 0, "0"},     {"^x", 1, "x"},     {"x^", 1, "0"},
        {"12.5^-3", 1, "-3"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetToken(c.text, c.index, '^'), c.field) << c.text << " #" << c.index;
    EXPECT_EQ(GetToken(nullptr, 0, '^'), "");

    // Fields of any length, each call with its own result.
    const std::string longField(1000, 'z');
    const std::string text = "a^" + longField + "^b";
    const std::string first = GetToken(text.c_str(), 1, '^');
    const std::string second = GetToken(text.c_str(), 2, '^');
    EXPECT_EQ(first, longField);
    EXPECT_EQ(second, "b");
}

TEST(GeometryUtilities, Angles)
{
    struct Case {
        double dx, dy, angle;
    };
    const Case cases[] = {
        {0, 0, 0},
        {1, 0, 0},
        {-1, 0, 3.141592654},
        {0, 1, 1.570796327},
        {0, -1, 4.712388981},
        {1, 1, M_PI / 4},
        {-1, 1, 3 * M_PI / 4 + (3.141592654 - M_PI)},
        {-1, -1, 5 * M_PI / 4 + (3.141592654 - M_PI)},
        {1, -1, 7 * M_PI / 4 + (6.283185308 - 2 * M_PI)},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(CalcAngle(c.dx, c.dy), c.angle, AngleTolerance) << c.dx << ',' << c.dy;
    EXPECT_EQ(CalcAngle(0, -1), 1.570796327 * 3);
    EXPECT_EQ(CalcAngle(-1, 0), 3.141592654);
    EXPECT_NEAR(CalcAngleL(1, 0, 0, -1), 4.712388981, AngleTolerance);
    EXPECT_NEAR(CalcAngleL(0, -1, 1, 0), 1.570796327, AngleTolerance);
    EXPECT_NEAR(CalcAngleL(0, 1, -1, 0), 1.570796327, AngleTolerance);
}

TEST(GeometryUtilities, LineClipTestNarrowsTheWindow)
{
    struct Case {
        double p, q, t0, t1;
        int pass;
        double t0After, t1After;
    };
    const Case cases[] = {
        {-2, -1, 0, 1, 1, 0.5, 1},  // entering: r = 0.5 raises t0
        {-2, -4, 0, 1, 0, 0, 1},    // r = 2 > t1
        {-2, 1, 0.25, 1, 1, 0.25, 1},
        {2, 1, 0, 1, 1, 0, 0.5},    // leaving: r = 0.5 lowers t1
        {2, -1, 0, 1, 0, 0, 1},     // r = −0.5 < t0
        {2, 4, 0, 0.75, 1, 0, 0.75},
        {0, 0, 0, 1, 1, 0, 1},      // parallel, on the edge
        {0, 3, 0, 1, 1, 0, 1},      // parallel, inside
        {0, -1, 0, 1, 0, 0, 1},     // parallel, outside
    };
    for (const Case& c : cases) {
        double t0 = c.t0, t1 = c.t1;
        EXPECT_EQ(LineClipTest(c.p, c.q, &t0, &t1), c.pass) << c.p << ',' << c.q;
        EXPECT_EQ(t0, c.t0After);
        EXPECT_EQ(t1, c.t1After);
    }
    RECT rect{5, 9, 1, 2};
    NormalizeRect(rect);
    EXPECT_EQ(rect, (RECT{1, 2, 5, 9}));
}

TEST(GeometryUtilities, ClipSegmentToBoundKeepsThePartInside)
{
    const tagBOUND bound{0, 0, 10, 10};
    struct Case {
        tagXPOINT_DBL earlier, later;
        bool kept;
        tagXPOINT_DBL laterEnd, earlierEnd;
    };
    const Case cases[] = {
        {{1, 2}, {3, 4}, true, {3, 4}, {1, 2}},          // inside: both ends as they are
        {{-5, 5}, {5, 5}, true, {5, 5}, {0, 5}},         // the earlier end cut at the left edge
        {{5, 5}, {5, 20}, true, {5, 10}, {5, 5}},        // the later end cut at the top edge
        {{-10, 5}, {20, 5}, true, {10, 5}, {0, 5}},      // through: both ends cut
        {{0, 0}, {10, 10}, true, {10, 10}, {0, 0}},      // corner to corner
        {{-5, -5}, {-1, 20}, false, {}, {}},             // wholly left of the bound
        {{11, 11}, {20, 20}, false, {}, {}},             // wholly beyond the far corner
        {{-1, 12}, {12, -1}, true, {10, 1}, {1, 10}},    // across the corner region
    };
    for (const Case& c : cases) {
        tagXPOINT_DBL laterEnd{-99, -99}, earlierEnd{-99, -99};
        ASSERT_EQ(ClipSegmentToBound(bound, c.earlier, c.later, laterEnd, earlierEnd), c.kept)
            << c.earlier.x << ',' << c.earlier.y << " - " << c.later.x << ',' << c.later.y;
        if (!c.kept)
            continue;
        EXPECT_NEAR(laterEnd.x, c.laterEnd.x, 1e-12);
        EXPECT_NEAR(laterEnd.y, c.laterEnd.y, 1e-12);
        EXPECT_NEAR(earlierEnd.x, c.earlierEnd.x, 1e-12);
        EXPECT_NEAR(earlierEnd.y, c.earlierEnd.y, 1e-12);
    }
    // An end that lies inside is kept to the bit, not recomputed from the parameter.
    const tagXPOINT_DBL earlier{0.1, 0.7}, later{20.3, 0.2};
    tagXPOINT_DBL laterEnd, earlierEnd;
    ASSERT_TRUE(ClipSegmentToBound(bound, earlier, later, laterEnd, earlierEnd));
    EXPECT_EQ(earlierEnd, earlier);
    EXPECT_DOUBLE_EQ(laterEnd.x, 10);
}

TEST(GeometryUtilities, PointInPolygon)
{
    const std::vector<POINT> square = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    const std::vector<tagXPOINT_DBL> squareD = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    const std::vector<tagXPOINT_DBL> notch = {{0, 0}, {10, 0}, {10, 10}, {5, 2}, {0, 10}};
    struct Case {
        double x, y;
        int inSquare, inNotch;
    };
    const Case cases[] = {
        {5, 5, 1, 0},   // in the notch
        {0, 5, 1, 1},   // the left edge lies left of the crossing
        {10, 5, 0, 0},
        {5, 0, 0, 0},
        {5, 10, 1, 0},  // on the top edge of the square: counted inside
        {2, 1, 1, 1},
        {-1, 5, 0, 0},
        {11, 5, 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PtInPolygon(squareD.data(), 4, c.x, c.y), c.inSquare) << c.x << ',' << c.y;
        EXPECT_EQ(PtInPolygon(square.data(), 4, std::int32_t(c.x), std::int32_t(c.y)), c.inSquare);
        EXPECT_EQ(PtInPolygon(notch.data(), 5, c.x, c.y), c.inNotch) << c.x << ',' << c.y;
    }
    EXPECT_EQ(PtInPolygon(square.data(), 0, 5, 5), 0);
    EXPECT_EQ(PtInPolygon(static_cast<const POINT*>(nullptr), 4, 5, 5), 0);

    // One edge against the ray toward +x.
    const std::vector<tagXPOINT_DBL> edge = {{3, 0}, {4, 10}, {3, 0}, {9, 0.000001}};
    EXPECT_EQ(CheckPtInPolygon(edge.data(), tagXPOINT_DBL{0, 5}, 0, 1), 1);
    EXPECT_EQ(CheckPtInPolygon(edge.data(), tagXPOINT_DBL{5, 5}, 0, 1), 0);
    EXPECT_EQ(CheckPtInPolygon(edge.data(), tagXPOINT_DBL{0, 0}, 0, 1), 0);  // the lower end is not crossed
    EXPECT_EQ(CheckPtInPolygon(edge.data(), tagXPOINT_DBL{0, 10}, 0, 1), 1);  // the upper end is
    // A nearly horizontal edge is crossed when either end lies right of the point.
    EXPECT_EQ(CheckPtInPolygon(edge.data(), tagXPOINT_DBL{8, 0.0000005}, 2, 3), 1);
}

TEST(GeometryUtilities, DistanceToPolylines)
{
    const std::vector<tagXPOINT_DBL> line = {{0, 0}, {10, 0}};
    const std::vector<tagXPOINT_DBL> path = {{0, 0}, {10, 0}, {10, 10}, {0, 20}};
    struct Case {
        const std::vector<tagXPOINT_DBL>* points;
        double x, y, distance;
        tagXPOINT_DBL nearest;
        double along;
    };
    const Case cases[] = {
        {&line, 5, 5, 5, {5, 0}, 5},
        {&line, -3, 4, 5, {0, 0}, 0},
        {&line, 13, -4, 5, {10, 0}, 10},
        {&path, 12, 5, 2, {10, 5}, 15},
        {&path, 10, 0, 0, {10, 0}, 10},  // a tie of two segments keeps the earlier
        {&path, 5, 20, std::sqrt(12.5), {2.5, 17.5}, 20 + std::sqrt(112.5)},  // oblique: foot of the perpendicular
        {&path, 12, 16, std::sqrt(32), {8, 12}, 20 + std::sqrt(8)},
        {&path, -2, 25, std::sqrt(29), {0, 20}, 20 + std::sqrt(200)},  // beyond the oblique segment's end
    };
    for (const Case& c : cases) {
        tagXPOINT_DBL nearest{-1, -1};
        double along = -1;
        const int count = static_cast<int>(c.points->size());
        EXPECT_NEAR(DistanceWithPoint(c.x, c.y, c.points->data(), count, &nearest, &along), c.distance, 1e-12)
            << c.x << ',' << c.y;
        EXPECT_NEAR(nearest.x, c.nearest.x, 1e-12);
        EXPECT_NEAR(nearest.y, c.nearest.y, 1e-12);
        EXPECT_NEAR(along, c.along, 1e-12);
        tagXPOINT_DBL only{-1, -1};
        EXPECT_NEAR(DistanceWithPoint(c.x, c.y, c.points->data(), count, &only), c.distance, 1e-12);
        EXPECT_NEAR(DistanceWithPoint(c.x, c.y, c.points->data(), count), c.distance, 1e-12);
    }
    const std::vector<POINT> integers = {{0, 0}, {10, 0}};
    EXPECT_EQ(DistanceWithPoint(std::int32_t{5}, std::int32_t{5}, integers.data(), 2), 5);
    EXPECT_EQ(DistanceWithPoint(3.0, 0.0, 0.0, 4.0), 5);

    // Fewer than 2 points: 1e38 and the first point.
    tagXPOINT_DBL nearest{-1, -1};
    double along = -1;
    EXPECT_EQ(DistanceWithPoint(5, 5, line.data(), 1, &nearest, &along), 1e38);
    EXPECT_EQ(nearest, (tagXPOINT_DBL{0, 0}));
    EXPECT_EQ(along, 0);
    EXPECT_EQ(DistanceWithPoint(std::int32_t{5}, std::int32_t{5}, integers.data(), 1), 1e38);
}

TEST(GeometryUtilities, LengthsAndAreas)
{
    const std::vector<POINT> square = {{0, 0}, {1000, 0}, {1000, 1000}, {0, 1000}};
    const std::vector<tagXPOINT_DBL> squareD = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    EXPECT_DOUBLE_EQ(CalculateArea(square.data(), 4), 100);  // square world units
    EXPECT_DOUBLE_EQ(CalculateArea(squareD.data(), 4), 100);
    EXPECT_DOUBLE_EQ(CalculateLength(square.data(), 4), 30);  // world units
    EXPECT_DOUBLE_EQ(CalculateLength(squareD.data(), 4), 30);
    EXPECT_EQ(CalculateLength(square.data(), 1), 0);
    EXPECT_EQ(CalculateArea(square.data(), 0), 0);

    // Signed area: positive counter-clockwise.
    EXPECT_EQ(CheckDirectionByPolygonArea(square.data(), 4), 1000000);
    const std::vector<POINT> clockwise(square.rbegin(), square.rend());
    EXPECT_EQ(CheckDirectionByPolygonArea(clockwise.data(), 4), -1000000);
    EXPECT_EQ(CheckDirectionByPolygonArea(squareD.data(), 4), 100);
    EXPECT_EQ(CalculateArea(clockwise.data(), 4), 100);

    // Integer world coordinates far from the origin: the products need 64 bits.
    const std::int32_t x = 20000000, y = 45000000;
    const std::vector<POINT> far = {{x, y}, {x + 1000, y}, {x + 1000, y + 1000}, {x, y + 1000}};
    EXPECT_EQ(CheckDirectionByPolygonArea(far.data(), 4), 1000000);
    const std::vector<POINT> extreme = {{-2147483647, -2147483647}, {2147483647, -2147483647},
                                        {2147483647, 2147483647}, {-2147483647, 2147483647}};
    EXPECT_EQ(CheckDirectionByPolygonArea(extreme.data(), 4), 2.0 * 4294967294.0 * 4294967294.0 / 2);
}

TEST(GeometryUtilities, PointAtADistance)
{
    const std::vector<POINT> line = {{0, 0}, {1000, 0}, {1000, 1000}};
    struct Case {
        double distance;
        int found;
        double x, y, angle;
    };
    const Case cases[] = {
        {15, 1, 10, 5, 4.712388981},
        {5, 1, 5, 0, 3.141592654},
        {0, 1, 0, 0, 3.141592654},
        {10, 1, 10, 0, 4.712388981},  // the running length must exceed the distance
        {19.99, 1, 10, 9.99, 4.712388981},
        {20, 0, 0, 0, 0},
        {25, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        double x = -1, y = -1, angle = -1;
        EXPECT_EQ(GetWantDistPos(line.data(), 3, &x, &y, &angle, c.distance), c.found) << c.distance;
        if (c.found) {
            EXPECT_NEAR(x, c.x, 1e-9);
            EXPECT_NEAR(y, c.y, 1e-9);
            EXPECT_NEAR(angle, c.angle, AngleTolerance);
        } else {
            EXPECT_EQ(x, -1);  // left as they were
            EXPECT_EQ(angle, -1);
        }
    }
    double x = -1, y = -1, angle = -1;
    EXPECT_EQ(GetWantDistPos(line.data(), 1, &x, &y, &angle, 0), 0);
    const std::vector<POINT> repeated = {{0, 0}, {0, 0}, {1000, 0}};
    EXPECT_EQ(GetWantDistPos(repeated.data(), 3, &x, &y, &angle, 2), 1);
    EXPECT_NEAR(x, 2, 1e-12);
}

TEST(GeometryUtilities, LabelPointInsidePolygons)
{
    // The L-shaped ring: the horizontal and vertical chords have the same length; the horizontal one,
    // found first, wins.
    const std::vector<tagXPOINT_DBL> lShapeD = {{0, 0}, {10, 0}, {10, 2}, {2, 2}, {2, 10}, {0, 10}, {0, 0}};
    const std::vector<POINT> lShape = {{0, 0}, {10, 0}, {10, 2}, {2, 2}, {2, 10}, {0, 10}, {0, 0}};
    const std::vector<CPoint> lShapeC = {{0, 0}, {10, 0}, {10, 2}, {2, 2}, {2, 10}, {0, 10}, {0, 0}};
    EXPECT_EQ(GetPolyGonCenterPoint(lShapeD.data(), 7), (tagXPOINT_DBL{1, 5}));
    EXPECT_EQ(GetPolyGonCenterPoint(lShape.data(), 7), (POINT{1, 5}));
    const CPoint c = GetPolyGonCenterPoint(lShapeC.data(), 7);
    EXPECT_EQ(c.x, 1);
    EXPECT_EQ(c.y, 5);

    // A U open to the top: the centre of the bounding box lies in the gap; the vertical chord through
    // the base (length 4) is longer than the horizontal ones through the arms (length 2).
    const std::vector<tagXPOINT_DBL> u = {{0, 0}, {10, 0}, {10, 10}, {8, 10}, {8, 4}, {2, 4}, {2, 10}, {0, 10}, {0, 0}};
    EXPECT_EQ(GetPolyGonCenterPoint(u.data(), 9), (tagXPOINT_DBL{5, 2}));
    // Integer halves truncate: the square (0,0)–(5,5) gives (2, 2).
    const std::vector<POINT> odd = {{0, 0}, {5, 0}, {5, 5}, {0, 5}, {0, 0}};
    EXPECT_EQ(GetPolyGonCenterPoint(odd.data(), 5), (POINT{2, 2}));
    EXPECT_EQ(GetPolyGonCenterPoint(odd.data(), 0), (POINT{0, 0}));

    // A comb with more than 10,000 crossings on one line is handled whole.
    std::vector<tagXPOINT_DBL> comb = {{0, 0}};
    const int teeth = 6000;
    for (int k = 0; k < teeth; ++k) {
        comb.push_back({k * 2.0, 10});
        comb.push_back({k * 2.0 + 1, 10});
        comb.push_back({k * 2.0 + 1, 1});
        comb.push_back({k * 2.0 + 2, 1});
    }
    comb.push_back({teeth * 2.0, 0});
    comb.push_back({0, 0});
    const tagXPOINT_DBL label = GetPolyGonCenterPoint(comb.data(), static_cast<int>(comb.size()));
    EXPECT_EQ(PtInPolygon(comb.data(), static_cast<int>(comb.size()), label.x, label.y), 1);
}

}  // namespace
