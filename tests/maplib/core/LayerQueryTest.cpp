// The object queries of a block layer and of the map document: the hit test with its winner rules
// and highlight, the object under a point, objects by ID, the nearest object and the objects within
// a distance.
#include "maplib/core/CGeoOrrel.h"

#include "tests/maplib/core/OrrelMap.h"

#include <gtest/gtest.h>

namespace {

using namespace blockimage;
using namespace orrelmap;

// Rings: outer rings clockwise in a y-up frame, holes counter-clockwise.
Ring Clockwise(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1)
{
    // Up, right, down. The first corner is not repeated at the end, so a ring holds four points,
    // which the point counts further down rely on.
    return {{x0, y0}, {x0, y1}, {x1, y1}, {x1, y0}};
}
Ring CounterClockwise(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1)
{
    // The same corners, but going right first; the direction alone is what marks a ring as a hole.
    return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
}

// One layer of one block held in memory, queried through the view of MapView.
struct LayerUnderTest {
    // Stores the objects as the single layer of a block. The image is owned here, and the objects
    // found by a query point into it, so they are valid no longer than this struct.
    LayerUnderTest(int kind, const std::vector<Bytes>& objects, std::int32_t layerID = 5)
    {
        image = Block({{layerID, static_cast<std::uint8_t>(kind), objects}});
        EXPECT_TRUE(CheckBlockImage(image.data(), image.size()));
    }
    CGeoXLayerInfo& Layer() { return *reinterpret_cast<CGeoXLayerInfo*>(image.data() + sizeof(XIB_HDR)); }
    // A missing object gives 0, an ID that no object in these tests has, so a failed search shows
    // up as a wrong ID instead of a null access.
    std::uint32_t IdOf(const XOBJ_UNION* object) const { return object ? object->Head.ID : 0; }

    Bytes image;
};

// ---- the hit test with highlight

TEST(LayerQuery, TheInnermostAreaWinsWhicheverComesFirst)
{
    const Bytes outer = Shape(XLAYER_AREA, 10, {Clockwise(20, 20, 180, 90)});
    const Bytes inner = Shape(XLAYER_AREA, 20, {Clockwise(60, 40, 100, 70)});
    // Both orders are tried so that neither "first wins" nor "last wins" could pass: (80, 50) lies
    // in both areas, and 20 must win each time.
    for (const bool innerFirst : {false, true}) {
        LayerUnderTest l(XLAYER_AREA, innerFirst ? std::vector<Bytes>{inner, outer} : std::vector<Bytes>{outer, inner});
        MapView v;
        v.Begin();
        v.view.SetAreaStyle(v.view.GetDrawDC(), AREA_ATTR{0, 1, RGB(255, 0, 0), 0, 0, RGB(255, 0, 0)});
        // The point is given in integer map units, not in pixels; here the two happen to agree,
        // since y = 50 falls on row 50.
        POINT p{80, 50};
        std::uint32_t id = 0;
        EXPECT_EQ(l.Layer().DrawLayerObject(v.view.GetDrawDC(), &v.view, l.image.data(), p, &id), 1);
        EXPECT_EQ(id, 20u) << innerFirst;
        // Only the inner area was highlighted.
        EXPECT_EQ(v.canvas.At(80, 50), RGB(255, 0, 0));
        // Pixel (30, 20) is unit (30, 80), which lies in the outer area but not in the inner one.
        EXPECT_TRUE(v.canvas.IsWhite(30, 20));
    }
}

TEST(LayerQuery, APointInAHoleHitsOnlyTheAreaInsideIt)
{
    // The hole covers 50..110 × 30..80 and the island 60..100 × 40..70 lies wholly inside it, so
    // (80, 50) is in the hole and on the island at once.
    const Bytes holed = Shape(XLAYER_AREA, 10, {Clockwise(20, 20, 180, 90), CounterClockwise(50, 30, 110, 80)});
    const Bytes island = Shape(XLAYER_AREA, 20, {Clockwise(60, 40, 100, 70)});
    LayerUnderTest l(XLAYER_AREA, {holed, island});
    MapView v;
    v.Begin();
    POINT p{80, 50};
    std::uint32_t id = 0;
    EXPECT_EQ(l.Layer().DrawLayerObject(v.view.GetDrawDC(), &v.view, l.image.data(), p, &id), 1);
    EXPECT_EQ(id, 20u);
    // In the hole but off the island: the hole ring is found first when it is listed first.
    const Bytes holeFirst = Shape(XLAYER_AREA, 30, {CounterClockwise(50, 30, 110, 80), Clockwise(20, 20, 180, 90)});
    LayerUnderTest alone(XLAYER_AREA, {holeFirst});
    POINT inHole{55, 35};
    // Cleared so that the 30 expected below can only come from the last call and not from an
    // earlier hit.
    id = 0;
    EXPECT_EQ(alone.Layer().DrawLayerObject(v.view.GetDrawDC(), &v.view, alone.image.data(), inHole, &id), 0);
    // Between the outer edge at 20 and the hole at 50, so only the clockwise ring holds it and the
    // area is hit.
    POINT onArea{25, 25};
    EXPECT_EQ(alone.Layer().DrawLayerObject(v.view.GetDrawDC(), &v.view, alone.image.data(), onArea, &id), 1);
    EXPECT_EQ(id, 30u);
}

TEST(LayerQuery, TheHoleRuleHoldsFarFromTheOrigin)
{
    // Coordinates near (20000000, 45000000): the direction of a ring needs exact 64-bit products.
    const std::int32_t x = 20000000, y = 45000000;
    // One product of such coordinates is about 9 × 10^14, far beyond 32 bits, while twice the area
    // of the hole is only 2 × 30 × 30 = 1800. If the products were rounded or cut, the sign that
    // tells hole from outer ring could be lost.
    const Bytes holeFirst =
        Shape(XLAYER_AREA, 30, {CounterClockwise(x + 30, y + 30, x + 60, y + 60), Clockwise(x, y, x + 100, y + 100)});
    LayerUnderTest l(XLAYER_AREA, {holeFirst});
    // The centre is given in world units, a hundredth of the integer ones, and puts the middle of
    // the 100 × 100 area in the middle of the view.
    MapView v(0.01, (x + 50) / 100.0, (y + 50) / 100.0);
    v.Begin();
    POINT inHole{x + 40, y + 40};
    POINT onArea{x + 10, y + 10};
    std::uint32_t id = 0;
    EXPECT_EQ(l.Layer().DrawLayerObject(v.view.GetDrawDC(), &v.view, l.image.data(), inHole, &id), 0);
    EXPECT_EQ(l.Layer().DrawLayerObject(v.view.GetDrawDC(), &v.view, l.image.data(), onArea, &id), 1);
}

TEST(LayerQuery, ALineIsHitWithinFivePixels)
{
    // One integer unit a pixel: a horizontal line at y = 50.
    const Bytes line = Shape(XLAYER_LINE, 7, {{{20, 50}, {180, 50}}});
    LayerUnderTest l(XLAYER_LINE, {line});
    struct Case {
        std::int32_t dy;
        int hit;
    };
    // The limit belongs to the hit: 5 units off still counts and 6 do not, on either side of the
    // line.
    for (const Case c : {Case{0, 1}, Case{4, 1}, Case{5, 1}, Case{6, 0}, Case{-6, 0}}) {
        // A new view for each case, or the blue highlight of an earlier hit would still be on the
        // canvas when a miss is checked.
        MapView v;
        v.Begin();
        v.view.SetLineStyle(v.view.GetDrawDC(), LINE_ATTR{0, 1, RGB(0, 0, 255)});
        POINT p{100, 50 + c.dy};
        std::uint32_t id = 0;
        EXPECT_EQ(l.Layer().DrawLayerObject(v.view.GetDrawDC(), &v.view, l.image.data(), p, &id), c.hit) << c.dy;
        // A miss leaves the ID at the 0 it was given.
        EXPECT_EQ(id, c.hit ? 7u : 0u) << c.dy;
        EXPECT_EQ(v.canvas.At(100, 50) == RGB(0, 0, 255), c.hit == 1) << c.dy;
    }
}

TEST(LayerQuery, ALayerOutsideTheViewOrOfAnotherKindAnswersZero)
{
    const Bytes area = Shape(XLAYER_AREA, 1, {Clockwise(20, 20, 80, 80)});
    // The layer's stored bound, 1000..2000, is far from the view although its area 20..80 holds
    // the point. The answer 0 shows that the layer's bound is tested first and its objects are
    // then not looked at.
    Bytes image = Block({{5, XLAYER_AREA, {area}, {1000, 1000, 2000, 2000}}});
    auto& layer = *reinterpret_cast<CGeoXLayerInfo*>(image.data() + sizeof(XIB_HDR));
    MapView v;
    v.Begin();
    POINT p{50, 50};
    std::uint32_t id = 0;
    EXPECT_EQ(layer.DrawLayerObject(v.view.GetDrawDC(), &v.view, image.data(), p, &id), 0);
    // This box covers the area as well, so here too it is the layer's bound that gives the 0.
    CGeoXBound query(0, 0, 100, 100);
    XOBJ_UNION* found = nullptr;
    EXPECT_EQ(layer.GetLayerObject(&query, image.data(), p, &found), 0);
    // The ring would hold the point if this were an area layer; the kind alone makes both queries
    // answer 0.
    LayerUnderTest strip(XLAYER_TRISTRIP, {Shape(XLAYER_TRISTRIP, 1, {Clockwise(20, 20, 80, 80)})});
    EXPECT_EQ(strip.Layer().DrawLayerObject(v.view.GetDrawDC(), &v.view, strip.image.data(), p, &id), 0);
    EXPECT_EQ(strip.Layer().GetNearObjectWithPoint(p, strip.image.data(), &found, nullptr), 0);
}

TEST(LayerQuery, ASymbolNearThePointIsSelected)
{
    LayerUnderTest l(XLAYER_SYMBOL, {Text(3, 150, 50, ""), Text(4, 60, 50, "")});
    MapView v;
    v.Begin();
    // 5 units off symbol 4 in x and in y. The far point below is 40 units from it and 50 from
    // symbol 3, and selects neither.
    POINT p{65, 55};
    std::uint32_t id = 0;
    EXPECT_EQ(l.Layer().DrawLayerObject(v.view.GetDrawDC(), &v.view, l.image.data(), p, &id), 1);
    EXPECT_EQ(id, 4u);
    EXPECT_EQ(v.view.m_nSymbol, 4);
    POINT far{100, 50};
    EXPECT_EQ(l.Layer().DrawLayerObject(v.view.GetDrawDC(), &v.view, l.image.data(), far, &id), 0);
}

TEST(LayerQuery, ATextIsFoundOnlyThroughTheLabelTable)
{
    LayerUnderTest l(XLAYER_TEXT, {Text(8, 100, 50, "abc")});
    MapView v;
    v.Begin();
    POINT p{102, 52};
    std::uint32_t id = 0;
    // An empty label table finds nothing.
    EXPECT_EQ(l.Layer().DrawLayerObject(v.view.GetDrawDC(), &v.view, l.image.data(), p, &id), 0);
    // Filled by hand in place of a draw of the labels. The position equals the text's own, and
    // since y = 50 falls on row 50 it reads the same in units and in pixels.
    v.view.m_nLabelCount = 1;
    v.view.m_LabelPos[0] = {100, 50};
    v.view.m_LabelLen[0] = 3;
    v.view.m_LabelText[0] = "abc";
    EXPECT_EQ(l.Layer().DrawLayerObject(v.view.GetDrawDC(), &v.view, l.image.data(), p, &id), 1);
    EXPECT_EQ(id, 8u);
    // Once labels may overlap, the same point and the same table entry no longer find the text.
    v.view.m_bLabelOverlap = 1;
    EXPECT_EQ(l.Layer().DrawLayerObject(v.view.GetDrawDC(), &v.view, l.image.data(), p, &id), 0);
}

// ---- the object under a point

TEST(LayerQuery, TheObjectUnderAPointTakesTheFirstAndIgnoresHoles)
{
    const Bytes outer = Shape(XLAYER_AREA, 10, {Clockwise(20, 20, 180, 90), CounterClockwise(50, 30, 110, 80)});
    const Bytes inner = Shape(XLAYER_AREA, 20, {Clockwise(60, 40, 100, 70)});
    LayerUnderTest l(XLAYER_AREA, {outer, inner});
    // The box and the point lie inside the hole of object 10, and still object 10 is answered:
    // this query does not look at ring directions and stops at the first match, unlike the hit
    // test with highlight, which prefers the innermost area.
    CGeoXBound query(70, 40, 90, 60);
    POINT p{80, 50};
    XOBJ_UNION* found = nullptr;
    EXPECT_EQ(l.Layer().GetLayerObject(&query, l.image.data(), p, &found), 1);
    EXPECT_EQ(l.IdOf(found), 10u);

    // A line within half the query's width (10 of 20, truncated).
    LayerUnderTest line(XLAYER_LINE, {Shape(XLAYER_LINE, 3, {{{0, 60}, {200, 60}}})});
    found = nullptr;
    EXPECT_EQ(line.Layer().GetLayerObject(&query, line.image.data(), p, &found), 1);
    EXPECT_EQ(line.IdOf(found), 3u);
    // Half of 19 is cut to 9, one less than the distance of 10, so the same line is missed.
    CGeoXBound narrow(71, 41, 90, 59);  // width 19: half 9
    EXPECT_EQ(line.Layer().GetLayerObject(&narrow, line.image.data(), p, &found), 0);

    // Text 1 is outside the box, 2 and 3 are inside. Text 3 is nearer to the point, but the first
    // one in the box is taken.
    LayerUnderTest texts(XLAYER_TEXT, {Text(1, 10, 10, "a"), Text(2, 75, 45, "b"), Text(3, 76, 46, "c")});
    EXPECT_EQ(texts.Layer().GetLayerObject(&query, texts.image.data(), p, &found), 1);
    EXPECT_EQ(texts.IdOf(found), 2u);
}

// ---- by ID

TEST(LayerQuery, TheBoundOfAnIdGrowsOverEveryObjectWithIt)
{
    LayerUnderTest areas(XLAYER_AREA, {Shape(XLAYER_AREA, 4, {Clockwise(10, 10, 20, 20)}),
                                       Shape(XLAYER_AREA, 5, {Clockwise(0, 0, 300, 300)}),
                                       Shape(XLAYER_AREA, 4, {Clockwise(50, 60, 70, 80)})});
    CGeoXBound bound;
    // Init has to come before the call, because the query only widens the bound it is given.
    bound.Init();
    EXPECT_EQ(areas.Layer().GetObjectsBoundByID(areas.image.data(), 4, &bound), 1);
    // The union of 10..20 and 50..70 × 60..80. Object 5 with its 0..300 must leave no trace, as
    // its ID differs.
    EXPECT_TRUE(bound == CGeoXBound(10, 10, 70, 80));
    EXPECT_EQ(areas.Layer().GetObjectsBoundByID(areas.image.data(), 9, &bound), 0);

    LayerUnderTest etexts(XLAYER_ETEXT, {EText(4, 0, 33, 44, "x")});
    // Started afresh: the bound left from above, 10..70 × 10..80, already holds (33, 44) and would
    // not change. A text adds only its position, so the result has no width or height.
    bound.Init();
    EXPECT_EQ(etexts.Layer().GetObjectsBoundByID(etexts.image.data(), 4, &bound), 1);
    EXPECT_TRUE(bound == CGeoXBound(33, 44, 33, 44));
    // The same record in a layer of this kind is not searched, and the answer is 0.
    LayerUnderTest fetexts(XLAYER_FETEXT, {EText(4, 0, 33, 44, "x")});
    EXPECT_EQ(fetexts.Layer().GetObjectsBoundByID(fetexts.image.data(), 4, &bound), 0);
}

TEST(LayerQuery, DrawingEveryObjectOfAnIdAnswersZeroAfterDrawing)
{
    LayerUnderTest l(XLAYER_LINE, {Shape(XLAYER_LINE, 4, {{{20, 50}, {180, 50}}}), Shape(XLAYER_LINE, 4, {{{20, 20}, {180, 20}}})});
    MapView v;
    v.Begin();
    v.view.SetLineStyle(v.view.GetDrawDC(), LINE_ATTR{0, 1, RGB(0, 0, 0)});
    // The 0 does not mean that nothing was found: both lines are on the canvas afterwards, the
    // second on row 100 - 20 = 80.
    EXPECT_EQ(l.Layer().DrawObjectsByID(v.view.GetDrawDC(), &v.view, l.image.data(), 4), 0);
    EXPECT_FALSE(v.canvas.IsWhite(100, 50));
    EXPECT_FALSE(v.canvas.IsWhite(100, 80));

    LayerUnderTest texts(XLAYER_TEXT, {Text(4, 10, 10, "a")});
    // A text layer answers 1 here, so the result of this call must not be read as "found".
    EXPECT_EQ(texts.Layer().DrawObjectsByID(v.view.GetDrawDC(), &v.view, texts.image.data(), 4), 1);

    POINT centre{};
    // The singular call stops at the first object with the ID and does answer 1. The centre is the
    // middle of that line's bound, (20 + 180) / 2 = 100 and y = 50; the second line would give y =
    // 20.
    EXPECT_EQ(l.Layer().DrawObjectByID(v.view.GetDrawDC(), &v.view, l.image.data(), 4, centre), 1);
    EXPECT_EQ(centre.x, 100);
    EXPECT_EQ(centre.y, 50);
    EXPECT_EQ(l.Layer().DrawObjectByID(v.view.GetDrawDC(), &v.view, l.image.data(), 99, centre), 0);

    LayerUnderTest symbols(XLAYER_SYMBOL, {Text(4, 30, 40, "")});
    EXPECT_EQ(symbols.Layer().DrawObjectByID(v.view.GetDrawDC(), &v.view, symbols.image.data(), 4, centre), 1);
    // For a symbol the centre is its own position.
    EXPECT_EQ(centre.x, 30);
    EXPECT_EQ(centre.y, 40);
}

TEST(LayerQuery, PointsOfAnIdComeBackUnpackedAndWhole)
{
    const Ring ring = Clockwise(1000, 2000, 1300, 2400);
    // One ring is stored packed and the same ring once more in full, with another ID between them.
    // Both must come back as absolute coordinates, so the offsets of the packed one are added to
    // its bound corner again.
    LayerUnderTest l(XLAYER_AREA, {Shape(XLAYER_AREA, 4, {ring}, true), Shape(XLAYER_AREA, 5, {ring}),
                                   Shape(XLAYER_AREA, 4, {ring}, false)});
    std::vector<POINT> points;
    EXPECT_EQ(l.Layer().GetObjectsPointsByID(l.image.data(), 4, points), 1);
    // Two objects of four corners each; no closing point is added, and object 5 gives nothing.
    ASSERT_EQ(points.size(), 8u);
    for (std::size_t i = 0; i < 8; ++i) {
        EXPECT_EQ(points[i].x, ring[i % 4].x) << i;
        EXPECT_EQ(points[i].y, ring[i % 4].y) << i;
    }
    // More than a thousand points for one ID all come back.
    Ring many;
    for (std::int32_t i = 0; i < 1500; ++i)
        many.push_back({i, i % 7});
    LayerUnderTest big(XLAYER_LINE, {Shape(XLAYER_LINE, 9, {many})});
    EXPECT_EQ(big.Layer().GetObjectsPointsByID(big.image.data(), 9, points), 1);
    // 1500 and not 1508: the vector still held the eight points from above, so the call empties it
    // before filling it.
    EXPECT_EQ(points.size(), 1500u);
    LayerUnderTest texts(XLAYER_TEXT, {Text(4, 10, 10, "a")});
    EXPECT_EQ(texts.Layer().GetObjectsPointsByID(texts.image.data(), 4, points), 0);
    // It is emptied even when the kind gives no points and the answer is 0.
    EXPECT_TRUE(points.empty());
}

// ---- nearest and within a distance

TEST(LayerQuery, TheNearestObjectIsSearchedInGrowingSquares)
{
    // A small area whose bound lies 5000 units from the point: found in the pass with r = 10000.
    LayerUnderTest l(XLAYER_AREA, {Shape(XLAYER_AREA, 6, {Clockwise(5000, 0, 5010, 10)})});
    XOBJ_UNION* found = nullptr;
    // A value no distance can have, so it shows if the call did not write one.
    double distance = -1;
    EXPECT_EQ(l.Layer().GetNearObjectWithPoint(POINT{0, 0}, l.image.data(), &found, &distance), 1);
    EXPECT_EQ(l.IdOf(found), 6u);
    EXPECT_DOUBLE_EQ(distance, 5000.0);
    // Nothing within 100000 units.
    LayerUnderTest far(XLAYER_AREA, {Shape(XLAYER_AREA, 6, {Clockwise(150000, 0, 150010, 10)})});
    found = nullptr;
    EXPECT_EQ(far.Layer().GetNearObjectWithPoint(POINT{0, 0}, far.image.data(), &found, &distance), 0);
    EXPECT_EQ(found, nullptr);
}

TEST(LayerQuery, NearestRulesForTextsAndContainingAreas)
{
    // Two texts at equal distance: the first wins.
    LayerUnderTest texts(XLAYER_TEXT, {Text(1, 10, 0, "a"), Text(2, -10, 0, "b")});
    XOBJ_UNION* found = nullptr;
    double distance = 0;
    EXPECT_EQ(texts.Layer().GetNearObjectWithPoint(POINT{0, 0}, texts.image.data(), &found, &distance), 1);
    EXPECT_EQ(texts.IdOf(found), 1u);
    EXPECT_DOUBLE_EQ(distance, 10.0);
    // Areas holding the point: the last one wins.
    LayerUnderTest areas(XLAYER_AREA, {Shape(XLAYER_AREA, 1, {Clockwise(-50, -50, 50, 50)}),
                                       Shape(XLAYER_AREA, 2, {Clockwise(-20, -20, 20, 20)})});
    EXPECT_EQ(areas.Layer().GetNearObjectWithPoint(POINT{0, 0}, areas.image.data(), &found, &distance), 1);
    EXPECT_EQ(areas.IdOf(found), 2u);
    EXPECT_DOUBLE_EQ(distance, 0.0);
}

TEST(LayerQuery, ObjectsWithinADistanceAreListedInLayerOrder)
{
    // The lines pass the point at distances 5, 50 and 8. With a limit of 10 the second drops out,
    // and the others keep the layer's order, not the order of distance.
    LayerUnderTest lines(XLAYER_LINE, {Shape(XLAYER_LINE, 1, {{{-100, 5}, {100, 5}}}), Shape(XLAYER_LINE, 2, {{{-100, 50}, {100, 50}}}),
                                       Shape(XLAYER_LINE, 3, {{{-100, -8}, {100, -8}}})});
    std::vector<XOBJ_UNION*> found;
    EXPECT_EQ(lines.Layer().GetObjectWithInDistance(POINT{0, 0}, lines.image.data(), 10.0, found), 1);
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0]->Head.ID, 1u);
    EXPECT_EQ(found[1]->Head.ID, 3u);
    // Distance 0.5: a box of half-width 0; a line near the box but not within the distance still
    // makes the answer 1 with nothing listed.
    LayerUnderTest near(XLAYER_LINE, {Shape(XLAYER_LINE, 1, {{{-100, -2}, {100, 2}}})});
    EXPECT_EQ(near.Layer().GetObjectWithInDistance(POINT{50, 0}, near.image.data(), 0.5, found), 1);
    // The two lines found before are gone, so the list is emptied at each call.
    EXPECT_TRUE(found.empty());
    // Here the line runs through the point itself and is listed.
    EXPECT_EQ(near.Layer().GetObjectWithInDistance(POINT{0, 0}, near.image.data(), 0.5, found), 1);
    EXPECT_EQ(found.size(), 1u);
    // y = 10 is above the bound's top at 2, so the box meets nothing and the answer is 0.
    EXPECT_EQ(near.Layer().GetObjectWithInDistance(POINT{0, 10}, near.image.data(), 0.5, found), 0);
    // An area holding the point is listed.
    LayerUnderTest areas(XLAYER_AREA, {Shape(XLAYER_AREA, 1, {Clockwise(-50, -50, 50, 50)})});
    EXPECT_EQ(areas.Layer().GetObjectWithInDistance(POINT{0, 0}, areas.image.data(), 1.0, found), 1);
    EXPECT_EQ(found.size(), 1u);
}

// ---- through the document

class OrrelQuery : public ::testing::Test {
protected:
    // Writes the map to disk, fills the view's layer table in the order 1, 2, 3 and opens the
    // document. The order of the table matters to the click tests, since a later entry lies above
    // an earlier one. If the map does not open, the ASSERT ends the setup and the test body is not
    // run.
    void SetUp() override
    {
        // Layer 1: a line across the view; layer 2: an area over the left half; layer 3: an area
        // over the right half.
        const Bytes block = Block({{1, XLAYER_LINE, {Shape(XLAYER_LINE, 11, {{{0, 50}, {200, 50}}})}, {0, 50, 200, 50}},
                                   {2, XLAYER_AREA, {Shape(XLAYER_AREA, 22, {Clockwise(10, 10, 90, 90)})}, {10, 10, 90, 90}},
                                   {3, XLAYER_AREA, {Shape(XLAYER_AREA, 33, {Clockwise(110, 10, 190, 90)})}, {110, 10, 190, 90}}});
        index = folder.WriteMap({block}, {{0, 0, 200, 100}});
        SetLayers(v.layers, {LayerRecord(XLAYER_LINE, 1), LayerRecord(XLAYER_AREA, 2), LayerRecord(XLAYER_AREA, 3)});
        ASSERT_GT(map.Open(index, ""), 0);
        v.Begin();
    }

    // Declared first and so destroyed last, after the document that opened the map in it.
    MapFolder folder;
    std::string index;
    MapView v;
    CGeoOrrel map;
};

TEST_F(OrrelQuery, AClickTakesTheLastShownLayerWithAnObjectThere)
{
    // The ID goes in and out: 0xFFFFFFFF asks the shown layers from the last to the first, another
    // value asks that one layer. Afterwards it names the layer that answered or, on a miss, the
    // last one asked, which is why the final case ends at 1.
    struct Case {
        POINT p;
        std::uint32_t id;
        int result;
        std::uint32_t layer;
        std::uint32_t object;
    };
    const Case cases[] = {
        {{50, 50}, 0xFFFFFFFF, 1, 2, 22},  // the area is above the line in layer order
        {{100, 50}, 0xFFFFFFFF, 1, 1, 11}, // only the line
        {{150, 30}, 0xFFFFFFFF, 1, 3, 33},
        {{50, 50}, 1, 1, 1, 11},           // the line asked for by its layer
        {{100, 95}, 0xFFFFFFFF, 0, 1, 0},  // nothing: the first layer was the last asked
    };
    for (const Case& c : cases) {
        // Both are set anew for each case, since the call writes over them.
        std::uint32_t id = c.id, out = 0;
        POINT p = c.p;
        EXPECT_EQ(map.ClickObject(v.canvas.dc.get(), &v.view, id, p, &out), c.result) << c.p.x << "," << c.p.y;
        EXPECT_EQ(id, c.layer) << c.p.x << "," << c.p.y;
        EXPECT_EQ(out, c.object) << c.p.x << "," << c.p.y;
    }
    // A hidden layer is passed over.
    v.layers.m_pLayers[1].Flags = XLAYER_SCROLL;
    std::uint32_t id = 0xFFFFFFFF, out = 0;
    POINT p{50, 50};
    EXPECT_EQ(map.ClickObject(v.canvas.dc.get(), &v.view, id, p, &out), 1);
    EXPECT_EQ(out, 11u);
}

TEST_F(OrrelQuery, TheDocumentPassesEachQueryToItsBlocks)
{
    gdi::HDC dc = v.canvas.dc.get();
    POINT p{150, 30};
    std::uint32_t out = 0;
    EXPECT_EQ(map.DrawObject(dc, &v.view, 3, p, &out), 1);
    EXPECT_EQ(out, 33u);
    // The point lies in the area of layer 3; asked for layer 2, the document does not turn to
    // another layer.
    EXPECT_EQ(map.DrawObject(dc, &v.view, 2, p, &out), 0);

    XOBJ_UNION* found = nullptr;
    EXPECT_EQ(map.GetObjectA(&v.view, 3, p, &found), 1);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->Head.ID, 33u);

    CGeoXBound bound;
    bound.Init();
    EXPECT_EQ(map.GetObjectsBoundByID(&v.layers, 2, 22, &bound), 1);
    EXPECT_TRUE(bound == CGeoXBound(10, 10, 90, 90));

    std::vector<POINT> points;
    EXPECT_EQ(map.GetObjectsPointsByID(&v.layers, 2, 22, points), 1);
    EXPECT_EQ(points.size(), 4u);

    double distance = 0;
    EXPECT_EQ(map.GetNearObjectWithPoint(&v.layers, 3, POINT{100, 50}, &found, &distance), 1);
    EXPECT_EQ(found->Head.ID, 33u);
    // Measured to the nearest corner, (110, 10) or (110, 90), which gives about 41.2. The left
    // edge itself passes only 10 units from the point, so the distance for an area seen from
    // outside is not the one to its edge.
    EXPECT_DOUBLE_EQ(distance, std::sqrt(10.0 * 10.0 + 40.0 * 40.0));

    std::vector<XOBJ_UNION*> within;
    // The line is at y = 50, 5 units below the point and so within 6.
    EXPECT_EQ(map.GetObjectWithInDistance(&v.layers, 1, POINT{100, 55}, 6.0, within), 1);
    ASSERT_EQ(within.size(), 1u);
    EXPECT_EQ(within[0]->Head.ID, 11u);

    // The layer's answer is passed on as it is: 0 although the area was drawn.
    EXPECT_EQ(map.DrawObjectsByID(dc, &v.view, 2, 22), 0);
    POINT centre{};
    EXPECT_EQ(map.DrawObjectByID(dc, &v.view, 2, 22, centre), 1);
    // The middle of the area's bound 10..90 in both directions.
    EXPECT_EQ(centre.x, 50);
    EXPECT_EQ(centre.y, 50);
    // A layer the table does not hold is never asked.
    EXPECT_EQ(map.DrawObjectByID(dc, &v.view, 9, 22, centre), 0);
}

}  // namespace
