// The view port's polygon clip, its poly-polygons and poly-polylines, the work buffers and the
// temporary object list.
#include "maplib/core/CGeoViewPort.h"

#include "tests/maplib/core/DrawCanvas.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// Copies the points out, because a clip result lies in the view's own work buffer and not in
// memory the caller owns.
std::vector<POINT> Ring(const POINT* points, int count) { return {points, points + count}; }

TEST(ViewPortClip, IntegerRingsAgainstABound)
{
    struct Case {
        const char* name;
        std::vector<POINT> input;
        CGeoXBound bound;
        std::vector<POINT> expected;
    };
    // The integer bound takes left, top, right, bottom. Cut points are truncated toward zero: the
    // edge from (0, 0) to (39, 10) meets y = 1 at x = 3.9, stored as 3, and its mirror image at
    // −3.9 gives −3 rather than −4. Repeated neighbours go, and so does a last point equal to the
    // first.
    const std::vector<Case> cases = {
        {"square cut at x 5", {{0, 0}, {10, 0}, {10, 10}, {0, 10}}, CGeoXBound(5, -100, 100, 100),
         {{5, 10}, {5, 0}, {10, 0}, {10, 10}}},
        {"wholly outside", {{0, 0}, {10, 0}, {10, 10}}, CGeoXBound(50, 50, 60, 60), {}},
        {"wholly inside", {{1, 1}, {9, 1}, {9, 9}, {1, 9}}, CGeoXBound(0, 0, 10, 10),
         {{9, 1}, {9, 9}, {1, 9}, {1, 1}}},
        {"repeated points dropped", {{1, 1}, {1, 1}, {9, 1}, {9, 9}, {1, 1}}, CGeoXBound(0, 0, 10, 10),
         {{9, 1}, {9, 9}, {1, 1}}},
        {"3.9 truncated to 3", {{0, 0}, {39, 10}, {0, 10}}, CGeoXBound(-100, -100, 100, 1),
         {{3, 1}, {0, 1}, {0, 0}}},
        {"-3.9 truncated to -3", {{0, 0}, {-39, 10}, {0, 10}}, CGeoXBound(-100, -100, 100, 1),
         {{-3, 1}, {0, 1}, {0, 0}}},
    };
    // One view serves the whole table, so each case also runs on buffers that the case before has
    // filled.
    auto view = std::make_unique<CGeoViewPort>();
    for (const Case& c : cases) {
        POINT* result = nullptr;
        const int n = view->ClipPolygon(c.bound, static_cast<int>(c.input.size()), c.input.data(), &result);
        ASSERT_EQ(n, static_cast<int>(c.expected.size())) << c.name;
        // Checked for the empty result too: the pointer is set even when no point is left, so a
        // caller must go by the count.
        EXPECT_EQ(result, view->m_ClipB.data()) << c.name;
        if (n > 0) {
            // The same ring, whatever point it starts with.
            const std::vector<POINT> got = Ring(result, n);
            bool same = false;
            // Tries each rotation of the result against the expected ring. The direction still
            // counts, since a ring running the other way matches at no shift.
            for (int shift = 0; shift < n && !same; ++shift) {
                same = true;
                for (int k = 0; k < n; ++k)
                    same = same && got[static_cast<std::size_t>((k + shift) % n)] == c.expected[static_cast<std::size_t>(k)];
            }
            EXPECT_TRUE(same) << c.name;
        }
    }
    // The square's ring exactly, starting point included.
    const POINT square[] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    POINT* result = nullptr;
    // Callers can see where the ring starts, so this order is fixed as well: it begins at the cut
    // point (5, 10), not at the first input point that survives.
    ASSERT_EQ(view->ClipPolygon(CGeoXBound(5, -100, 100, 100), 4, square, &result), 4);
    EXPECT_EQ(Ring(result, 4), (std::vector<POINT>{{5, 10}, {5, 0}, {10, 0}, {10, 10}}));
}

TEST(ViewPortClip, DoubleRingsKeepTheirFractions)
{
    auto view = std::make_unique<CGeoViewPort>();
    const tagXPOINT_DBL ring[] = {{0, 0}, {39, 10}, {0, 10}};
    tagXPOINT_DBL* result = nullptr;
    // CGeoBound takes its values in another order than CGeoXBound: both x limits first, then both
    // y limits. This is the same cut at y = 1, but the double version keeps 3.9.
    const int n = view->ClipPolygon(CGeoBound(-100, 100, -100, 1), 3, ring, &result);
    ASSERT_EQ(n, 3);
    EXPECT_DOUBLE_EQ(result[0].x, 3.9);
    EXPECT_DOUBLE_EQ(result[0].y, 1);
}

TEST(ViewPortClip, LargeRingsGrowTheBuffersInsteadOfOverrunningThem)
{
    auto view = std::make_unique<CGeoViewPort>();
    // A comb of 400,000 points that crosses the bound's edge at every tooth.
    std::vector<POINT> comb;
    // Each upright from (k, 0) to (k, 100) crosses y = 10 and y = 20. The uprights alone bring
    // about 400,000 cut points, so the result can be as long as the input or longer.
    for (int k = 0; k < 200000; ++k) {
        comb.push_back({k, 0});
        comb.push_back({k, 100});
    }
    POINT* result = nullptr;
    const int n = view->ClipPolygon(CGeoXBound(-1, 10, 1000000, 20), static_cast<int>(comb.size()), comb.data(), &result);
    EXPECT_GT(n, 300000);
    // The first number is for points, the second for parts. The buffers may end up larger than
    // asked, hence the checks for at least that size.
    view->ReserveWorkBuffers(400000, 60000);
    EXPECT_GE(view->m_PolyPoints.size(), 400000u);
    EXPECT_GE(view->m_PartCounts.size(), 60000u);
}

TEST(ViewPortClip, PolyPolygonsFillOnceAndOutlineEachPart)
{
    auto view = std::make_unique<CGeoViewPort>();
    DrawCanvas canvas(100, 100);
    canvas.dc->SelectObject(gdi::CreatePen(PS_SOLID, 1, RGB(0, 0, 0)));
    canvas.dc->SelectObject(gdi::CreateSolidBrush(RGB(255, 0, 0)));
    // An outer ring and a hole, each closed, with the joining points between them.
    const POINT points[] = {{10, 10}, {90, 10}, {90, 90}, {10, 90}, {10, 10}, {30, 30},
                            {30, 30}, {70, 30}, {70, 70}, {30, 70}, {30, 30}};
    // The first part counts six points: its five-point closed ring and the joining point (30, 30).
    // The counts must add up to the total of 11 passed below.
    const int counts[] = {6, 5};
    view->drawPolyPolygon(canvas.dc.get(), points, counts, 2, 11);
    EXPECT_EQ(canvas.At(20, 50), RGB(255, 0, 0));
    EXPECT_TRUE(canvas.IsWhite(50, 50));  // the hole
    EXPECT_EQ(canvas.At(50, 10), RGB(0, 0, 0));
    EXPECT_EQ(canvas.At(50, 30), RGB(0, 0, 0));
    // The joining line from (10, 10) to (30, 30) is not outlined.
    EXPECT_NE(canvas.At(20, 20), RGB(0, 0, 0));

    DrawCanvas single(100, 100);
    single.dc->SelectObject(gdi::CreatePen(PS_SOLID, 1, RGB(0, 0, 0)));
    const POINT triangle[] = {{10, 10}, {90, 10}, {10, 90}};
    // Without counts the total of 3 describes the single part. The triangle is given open, so the
    // edge from (10, 90) back to (10, 10) has to be added by the drawing.
    view->drawPolyPolygon(single.dc.get(), triangle, nullptr, 1, 3);
    EXPECT_EQ(single.At(10, 50), RGB(0, 0, 0));  // the closing edge is outlined too
}

TEST(ViewPortClip, PolyPolylinesFollowTheLineStyle)
{
    auto view = std::make_unique<CGeoViewPort>();
    DrawCanvas canvas(200, 100);
    // Style 5 is the line with cross ticks. It leaves a null pen in the DC, so the blue pixels
    // must come from drawPolyPolyline; drawing on the DC directly would show nothing.
    view->SetLineStyle(canvas.dc.get(), LINE_ATTR{5, 1, RGB(0, 0, 255)});
    const POINT points[] = {{10, 50}, {110, 50}, {10, 80}, {60, 80}};
    // Two parts of two points each. Points 2 and 3 are not joined, and each part is styled as a
    // line of its own.
    const int counts[] = {2, 2};
    view->drawPolyPolyline(canvas.dc.get(), points, counts, 2);
    EXPECT_EQ(canvas.dc->CurrentPen()->Log().lopnStyle, PS_NULL);
    EXPECT_EQ(canvas.At(50, 50), RGB(0, 0, 255));
    EXPECT_EQ(canvas.At(99, 52), RGB(0, 0, 255));  // a tick 11 pixels back from the end
    EXPECT_NE(canvas.At(98, 52), RGB(0, 0, 255));
    EXPECT_EQ(canvas.At(30, 80), RGB(0, 0, 255));

    // Styles 1 to 4 wider than one pixel draw solid.
    DrawCanvas wide(200, 100);
    view->SetLineStyle(wide.dc.get(), LINE_ATTR{2, 3, RGB(0, 128, 0)});
    const POINT line[] = {{10, 50}, {190, 50}};
    const int one[] = {2};
    view->drawPolyPolyline(wide.dc.get(), line, one, 1);
    // A dashed pen would leave gaps, so the whole run is checked, staying two pixels or more
    // inside the ends.
    for (int x = 12; x < 188; ++x)
        ASSERT_EQ(wide.At(x, 50), RGB(0, 128, 0)) << x;

    // Kinds above 5 bring their own pen: an arrowhead at the end.
    DrawCanvas arrow(200, 100);
    view->SetLineStyle(arrow.dc.get(), LINE_ATTR{7, 1, RGB(255, 0, 0)});
    view->drawPolyPolyline(arrow.dc.get(), line, one, 1);
    // Six pixels back from the tip at x = 190 and one row below the line, which only the filled
    // head covers.
    EXPECT_EQ(arrow.At(184, 51), RGB(255, 0, 0));
}

TEST(ViewPortClip, TheTemporaryListHoldsAtMost1999)
{
    auto view = std::make_unique<CGeoViewPort>();
    // The entries are ints inside a vector, passed as foreign pointers. The test relies on the
    // list storing addresses without looking into the objects or deleting them on clearing.
    std::vector<int> objects(2000);
    view->ClearTempObjects();
    for (int& object : objects)
        view->AddTempObject(reinterpret_cast<XOBJ_UNION*>(&object));
    // The 2000th object is dropped without an error, so the last one kept sits at index 1998.
    EXPECT_EQ(view->m_nTempObjects, 1999);
    EXPECT_EQ(view->m_TempObjects[1998], reinterpret_cast<XOBJ_UNION*>(&objects[1998]));
    view->ClearTempObjects();
    EXPECT_EQ(view->m_nTempObjects, 0);
}

}  // namespace
