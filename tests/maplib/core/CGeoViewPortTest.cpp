// The view port: start values, transforms as tables of client/location/zoom → values, round trips,
// the display-scale limits, the zoom operations and their refusals, the window and its back buffer.
#include "maplib/core/CGeoViewPort.h"

#include "tests/maplib/core/BoundChecks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>

namespace {

// The limits that the saturating conversions stop at.
constexpr std::int32_t IntMax = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t IntMin = std::numeric_limits<std::int32_t>::min();

// The case the map control meets first: a 500 × 400 window at 2 world units per pixel.
std::unique_ptr<CGeoViewPort> StandardView()
{
    auto view = std::make_unique<CGeoViewPort>();
    const RECT client{0, 0, 500, 400};
    // The client area comes first, as the visible bound is worked out from it. At 2 units a pixel
    // it spans 1000 × 800 units around (1000, 2000), that is 500 to 1500 and 1600 to 2400.
    view->SetWindowInfo(&client, 1);
    view->SetLocation(1000, 2000, 2.0, 1);
    return view;
}

TEST(CGeoViewPort, StartValues)
{
    const auto view = std::make_unique<CGeoViewPort>();
    EXPECT_EQ(view->GetLayerControls(), nullptr);
    EXPECT_EQ(view->GetBackgroundColor(), RGB(255, 255, 192));
    EXPECT_EQ(view->GetRedrawFlag(), 0);
    EXPECT_EQ(view->IsScrollMode(), 0);
    EXPECT_EQ(view->IsSystemFast(), 0);
    EXPECT_EQ(view->m_bDrawStarted, 0);
    EXPECT_EQ(view->m_nDrawSteps, 0);
    EXPECT_EQ(view->m_bDrawStop, 0);
    EXPECT_EQ(view->m_b3DBuildings, 1);
    EXPECT_EQ(view->m_bDraw3DLayer, 0);
    EXPECT_EQ(view->m_nDrawNest, 0);
    EXPECT_EQ(view->m_lSmallXWorld, 0);
    EXPECT_EQ(view->m_dSmallWorld, 0);
    EXPECT_EQ(view->GetBitmap(), nullptr);
    EXPECT_EQ(view->m_LogPen.lopnStyle, PS_SOLID);
    EXPECT_EQ(view->m_LogPen.lopnWidth.x, 0);
    EXPECT_EQ(view->m_LogPen.lopnColor, RGB(0, 255, 0));
    EXPECT_EQ(view->m_LogBrush.lbStyle, 1u);
    EXPECT_EQ(view->m_LogBrush.lbColor, RGB(192, 0, 0));
    EXPECT_EQ(view->m_LogBrush.lbHatch, 4);
    const LOGFONTA& font = view->m_LogFont;
    EXPECT_EQ(font.lfHeight, 10);
    EXPECT_EQ(font.lfWidth, 0);
    EXPECT_EQ(font.lfEscapement, 0);
    EXPECT_EQ(font.lfOrientation, 0);
    EXPECT_EQ(font.lfWeight, 100);
    // These are unsigned bytes added as integers, so the sum is 0 exactly when each of them is 0.
    EXPECT_EQ(font.lfItalic + font.lfUnderline + font.lfStrikeOut, 0);
    EXPECT_EQ(font.lfCharSet, 1);
    EXPECT_EQ(font.lfOutPrecision + font.lfClipPrecision + font.lfQuality + font.lfPitchAndFamily, 0);
    EXPECT_STREQ(font.lfFaceName, "\xB1\xBC\xB8\xB2\xC3\xBC");  // 굴림체 in CP949
    EXPECT_EQ(view->m_nSymbol, -1);
    EXPECT_EQ(view->m_dATextScale, 0);
    EXPECT_EQ(view->m_nLabelCount, 0);
    EXPECT_EQ(view->m_nLayerLabelStart, 0);
    EXPECT_EQ(view->m_bCustomStyle, 0);
    EXPECT_EQ(view->m_bTextOpaque + view->m_nTextOffsetX + view->m_nTextOffsetY + view->m_bLabelOverlap +
                  view->m_bTextHalo + view->m_nFETextWidth,
              0);
    EXPECT_EQ(view->m_crTextBack, 0u);
    ExpectBound(view->m_MapBound, 0, 0, 0, 0);
    ExpectBound(view->GetViewBound(), 0, 0, 0, 0);
    EXPECT_EQ(view->GetDeviceRect(), (RECT{0, 0, 0, 0}));
    EXPECT_EQ(view->GetViewCenter(), (tagXPOINT_DBL{0, 0}));
    // The zoom starts at 1 and not at 0, so the transforms have a usable divisor before any
    // location is set.
    EXPECT_EQ(view->GetZoomValue(), 1.0);
    // A display-scale limit of 0 means that there is no limit, as the table in DisplayScaleLimits
    // shows.
    EXPECT_EQ(view->GetMaxDisplayScale(), 0);
    EXPECT_EQ(view->GetMinDisplayScale(), 0);
    // The four label arrays have the same length, so one label index is valid in all of them.
    EXPECT_EQ(view->m_LabelText.size(), 5000u);
    EXPECT_EQ(view->m_LabelPos.size(), 5000u);
    EXPECT_EQ(view->m_LabelLen.size(), 5000u);
    EXPECT_EQ(view->m_LabelHasSymbol.size(), 5000u);
    EXPECT_EQ(view->m_lStyleParam, 0);
    // The history starts with the centre (0, 0) at 1.0 world units per pixel.
    ASSERT_TRUE(view->History().Current().has_value());
    EXPECT_EQ(*view->History().Current(), (CViewState{0, 0, 1.0}));
    // With a single entry in the history there is nothing to go back or forward to, and both moves
    // report 0.
    EXPECT_EQ(view->MoveBackState(), 0);
    EXPECT_EQ(view->MoveFrontState(), 0);
}

TEST(CGeoViewPort, SimpleMembers)
{
    auto view = std::make_unique<CGeoViewPort>();
    view->SetBackgroundColor(RGB(1, 2, 3));
    EXPECT_EQ(view->GetBackgroundColor(), RGB(1, 2, 3));
    view->SetRedrawFlag();
    EXPECT_EQ(view->GetRedrawFlag(), 1);
    view->BeginScroll();
    EXPECT_EQ(view->IsScrollMode(), 1);
    view->EndScroll();
    EXPECT_EQ(view->IsScrollMode(), 0);
    // Returns the previous setting, not the new one. The scale limits below do the same, which
    // lets a caller put the old value back.
    EXPECT_EQ(view->SystemIsFast(1), 0);
    EXPECT_EQ(view->SystemIsFast(0), 1);
    EXPECT_EQ(view->SetMaxDisplayScale(2000), 0);
    EXPECT_EQ(view->SetMaxDisplayScale(3000), 2000);
    EXPECT_EQ(view->SetMinDisplayScale(100), 0);
    EXPECT_EQ(view->GetMinDisplayScale(), 100);
    const RECT client{0, 0, 501, 401};
    view->SetWindowInfo(&client, 0);
    // Odd sizes are halved downwards: 501 / 2 is 250 and 401 / 2 is 200.
    EXPECT_EQ(view->GetDeviceCenter(), (POINT{250, 200}));
}

// Expected values worked out by hand from the transform formulas (world = client × zoom + minimum,
// client y from the bottom), exact in doubles.
TEST(CGeoViewPort, TransformsOfTheStandardView)
{
    const auto view = StandardView();
    // The order here is minimum x, minimum y, maximum x, maximum y. CGeoXBound takes its arguments
    // in the same order, but CGeoBound takes both x values first and then both y values, so the
    // numbers cannot be copied from one to the other.
    ExpectBound(view->GetViewBound(), 500, 1600, 1500, 2400);
    EXPECT_EQ(view->GetViewCenter(), (tagXPOINT_DBL{1000, 2000}));
    EXPECT_EQ(view->GetZoomValue(), 2.0);
    // The display scale is the zoom times 1000.
    EXPECT_EQ(view->GetDisplayScale(), 2000);

    struct WorldCase {
        double x, y;
        POINT client;
    };
    // Client x is (x − 500) / 2 and client y is 400 − (y − 1600) / 2, with the quotient truncated
    // before the subtraction. For (501.9, 2401.9) these are 0.95 and 400.95, so the result is (0,
    // 0). A huge negative y saturates at the smallest integer, and taking that from 400 has to
    // saturate again at the largest. NaN counts as 0, which gives (0, 400).
    const WorldCase toClient[] = {
        {1000, 2000, {250, 200}},
        {500, 2400, {0, 0}},
        {1500, 1600, {500, 400}},
        {500 - 0.9 * 2, 2000, {0, 200}},    // 0.9 pixel left: truncated toward zero
        {500 - 1.5 * 2, 2000, {-1, 200}},   // 1.5 pixels left
        {501.9, 2401.9, {0, 400 - 400}},    // 0.95 pixel right, 0.95 pixel above
        {1e300, -1e300, {IntMax, IntMax}},  // saturated, never undefined
        {-1e300, 1e300, {IntMin, 400 - IntMax}},
        {NAN, NAN, {0, 400}},
    };
    for (const WorldCase& c : toClient) {
        EXPECT_EQ(view->WorldToClient_Point({c.x, c.y}), c.client) << c.x << ',' << c.y;
        // The single-axis forms must agree with the point form, in the saturated and NaN cases
        // too.
        EXPECT_EQ(view->WorldToClient_X(c.x), c.client.x);
        EXPECT_EQ(view->WorldToClient_Y(c.y), c.client.y);
    }

    struct ClientCase {
        POINT client;
        tagXPOINT_DBL world;
    };
    // Points outside the client area are carried on by the same formula and not clamped: −10
    // pixels gives 500 − 20 = 480.
    const ClientCase toWorld[] = {
        {{0, 400}, {500, 1600}},
        {{250, 200}, {1000, 2000}},
        {{0, 0}, {500, 2400}},
        {{-10, 410}, {480, 1580}},
    };
    for (const ClientCase& c : toWorld)
        EXPECT_EQ(view->ClientToWorld_Point(c.client), c.world) << c.client.x << ',' << c.client.y;

    // These forms convert lengths, not positions, so the view's origin plays no part: 7.9 / 2 is
    // 3.95 and is cut to 3, and negative lengths are cut toward zero as well.
    EXPECT_EQ(view->WorldToClient(7.9), 3);
    EXPECT_EQ(view->WorldToClient(-7.9), -3);
    EXPECT_EQ(view->ClientToWorld(3), 6);
    // Integer units are hundredths of a world unit: 790 is 7.9 units and gives 3 pixels, while 3
    // pixels are 3 × 2 × 100 = 600 on the way back.
    EXPECT_EQ(view->XWorldToClient(790), 3);
    EXPECT_EQ(view->ClientToXWorld(3), 600);
    EXPECT_EQ(view->WorldToXWorld(12.349), 1234);
    EXPECT_EQ(view->WorldToXWorld(-12.349), -1234);
    // Times 100 this is far beyond 32 bits, so it stops at the largest integer.
    EXPECT_EQ(view->WorldToXWorld(1e20), IntMax);
    EXPECT_EQ(view->XWorldToWorld(1234), 12.34);

    // The integer world forms: world × 100.
    EXPECT_EQ(view->XWorldToClient_Point({100000, 200000}), (POINT{250, 200}));
    // 179 integer units are 0.895 of a pixel and truncate to 0; 300 are 1.5 pixels and give −1.
    // This is the same rounding as in the floating-point form.
    EXPECT_EQ(view->XWorldToClient_X(50000 - 179), 0);
    EXPECT_EQ(view->XWorldToClient_X(50000 - 300), -1);
    EXPECT_EQ(view->ClientToXWorld_Point({0, 400}), (POINT{50000, 160000}));
    EXPECT_EQ(view->ClientToXWorld_Point({250, 200}), (POINT{100000, 200000}));

    const CGeoXBound xview = view->GetViewXBound();
    EXPECT_EQ(xview, CGeoXBound(50000, 160000, 150000, 240000));

    const CGeoBound inner(600, 700, 1700, 1900);
    // The y axis turns over: the upper edge, world y 1900, becomes top 400 − 150 = 250, and y 1700
    // becomes bottom 350.
    EXPECT_EQ(view->BoundToRect(&inner), (RECT{50, 250, 100, 350}));
    const CGeoXBound xinner(60000, 170000, 70000, 190000);
    EXPECT_EQ(view->XBoundToRect(&xinner), (RECT{50, 250, 100, 350}));
    const RECT rect{50, 350, 100, 250};  // not normalised: the bound is
    ExpectBound(view->RectToBound(&rect), 600, 1700, 700, 1900);
    EXPECT_EQ(view->RectToXBound(&rect), CGeoXBound(60000, 170000, 70000, 190000));
}

TEST(CGeoViewPort, WorldToPixelToWorldRoundTrips)
{
    struct Case {
        RECT client;
        double x, y, zoom;
    };
    // The cases range from ordinary windows to a client area of 3 × 7 pixels, a negative centre, a
    // very coarse zoom and a very fine one.
    const Case cases[] = {
        {{0, 0, 500, 400}, 1000, 2000, 2.0},
        {{0, 0, 1920, 1080}, 200000.25, 450000.75, 0.37},
        {{0, 0, 3, 7}, -5e6, 4e6, 1234.5},
        {{0, 0, 640, 480}, 127.5, 37.25, 1e-5},
    };
    for (const Case& c : cases) {
        CGeoViewPort view;
        view.SetWindowInfo(&c.client, 0);
        view.SetLocation(c.x, c.y, c.zoom, 1);
        // Includes the right edge itself, one past the last pixel column, because the transforms
        // are not limited to the visible pixels.
        for (std::int32_t px : {0, 1, c.client.right / 3, c.client.right - 1, c.client.right}) {
            for (std::int32_t py : {0, 1, c.client.bottom / 2, c.client.bottom}) {
                // This is the corner of the pixel with the smallest x and y. A rounding error
                // there could tip the way back into the neighbouring pixel, so the test goes back
                // from half a pixel further in.
                const tagXPOINT_DBL world = view.ClientToWorld_Point({px, py});
                // Pixel centres come back to their pixel.
                const tagXPOINT_DBL middle{world.x + c.zoom / 2, world.y + c.zoom / 2};
                EXPECT_EQ(view.WorldToClient_Point(middle), (POINT{px, py})) << px << ',' << py;
            }
        }
        const POINT center = view.WorldToClient_Point({c.x, c.y});
        // The centre of an odd size lies between pixels and the result is truncated, so it may be
        // off by up to one pixel. With a width of 3 the centre 1.5 becomes 1.
        EXPECT_NEAR(center.x, c.client.right / 2.0, 1.0);
        EXPECT_NEAR(center.y, c.client.bottom / 2.0, 1.0);
    }
}

TEST(CGeoViewPort, DisplayScaleLimits)
{
    struct Case {
        double maxScale, minScale, requested, used;
    };
    // A limit is divided by 1000 to give a zoom, so a maximum of 2000 cuts 5.0 to 2.0. The maximum
    // is applied before the minimum: with 1000 and 3000 a request of 2.0 becomes 1.0 and then 3.0.
    // Whether the zoom is usable is decided after limiting, which is why infinity passes once a
    // maximum has brought it down to 2.0.
    const Case cases[] = {
        {2000, 0, 5.0, 2.0},
        {2000, 0, 1.5, 1.5},
        {0, 100, 0.01, 0.1},
        {0, 100, 0.5, 0.5},
        {0, 0, 5.0, 5.0},
        {0, 0, 1e-9, 1e-9},
        {1000, 3000, 2.0, 3.0},  // both apply: the minimum wins
        {2000, 0, 0.0, 1.0},     // a zoom that is not positive keeps the present one
        {0, 0, -3.0, 1.0},
        {0, 0, INFINITY, 1.0},
        {0, 0, NAN, 1.0},
        {2000, 0, INFINITY, 2.0},  // limited to a usable value
        {-1000, 0, 5.0, 1.0},      // a limit that would give a negative zoom is not used
    };
    for (const Case& c : cases) {
        CGeoViewPort view;
        const RECT client{0, 0, 500, 400};
        view.SetWindowInfo(&client, 0);
        // The limits are set before the location because SetLocation is what applies them here.
        view.SetMaxDisplayScale(c.maxScale);
        view.SetMinDisplayScale(c.minScale);
        // Reports success even where the requested zoom is not used; the location is still set,
        // with the present zoom.
        EXPECT_EQ(view.SetLocation(1000, 2000, c.requested, 1), 1);
        EXPECT_DOUBLE_EQ(view.GetZoomValue(), c.used) << c.maxScale << ' ' << c.minScale << ' ' << c.requested;
        const CGeoBound bound = view.GetViewBound();
        // The extent around x = 1000: exact to the doubles' spacing there.
        EXPECT_NEAR(bound.Width(), 500 * c.used, 1e-12);
        EXPECT_NEAR(bound.Height(), 400 * c.used, 1e-12);
    }

    CGeoViewPort view;
    EXPECT_EQ(view.ValidDisplayScale(500), 0);  // while the maximum is 0 no positive scale is valid
    EXPECT_EQ(view.ValidDisplayScale(0), 1);
    view.SetMaxDisplayScale(1000);
    view.SetMinDisplayScale(100);
    EXPECT_EQ(view.ValidDisplayScale(500), 1);
    // Both limits belong to the valid range; one step beyond either is refused.
    EXPECT_EQ(view.ValidDisplayScale(1000), 1);
    EXPECT_EQ(view.ValidDisplayScale(100), 1);
    EXPECT_EQ(view.ValidDisplayScale(99), 0);
    EXPECT_EQ(view.ValidDisplayScale(1001), 0);
}

TEST(CGeoViewPort, SetDisplayScaleChangesOnlyTheZoom)
{
    auto view = StandardView();
    // Returns the scale that was in force before. A refused value below therefore returns 5000,
    // the present scale.
    EXPECT_EQ(view->SetDisplayScale(5000), 2000);
    EXPECT_EQ(view->GetZoomValue(), 5.0);
    // The bound is still that of the old zoom. It catches up when the centre is set again below,
    // where 500 pixels at 5 units give 1000 ± 1250 in x and 400 pixels give 2000 ± 1000 in y.
    ExpectBound(view->GetViewBound(), 500, 1600, 1500, 2400);
    for (double refused : {0.0, -5.0, double(INFINITY), double(NAN)}) {
        EXPECT_EQ(view->SetDisplayScale(refused), 5000);
        EXPECT_EQ(view->GetZoomValue(), 5.0);
    }
    view->SetCenter(1000, 2000, 1);
    ExpectBound(view->GetViewBound(), -250, 1000, 2250, 3000);
}

TEST(CGeoViewPort, ZoomAndItsRefusals)
{
    auto view = StandardView();
    // Zooming in divides the zoom by the factor and zooming out multiplies it, so the same factor
    // there and back restores 2.0 exactly.
    EXPECT_EQ(view->ZoomIn(2), 1);
    EXPECT_EQ(view->GetZoomValue(), 1.0);
    EXPECT_EQ(view->GetViewCenter(), (tagXPOINT_DBL{1000, 2000}));
    EXPECT_EQ(view->ZoomOut(2), 1);
    EXPECT_EQ(view->GetZoomValue(), 2.0);
    const CGeoBound before = view->GetViewBound();
    // A refused factor must change neither the zoom nor the bound, so one view can serve the whole
    // loop.
    for (double factor : {0.0, -1.0, -2.0, double(INFINITY), -double(INFINITY), double(NAN)}) {
        EXPECT_EQ(view->ZoomIn(factor), 0) << factor;
        EXPECT_EQ(view->ZoomOut(factor), 0) << factor;
        EXPECT_EQ(view->GetZoomValue(), 2.0);
        EXPECT_EQ(view->GetViewBound(), before);
    }
    EXPECT_EQ(view->ZoomOut(1e308), 0);  // the zoom would leave the doubles
    EXPECT_EQ(view->GetZoomValue(), 2.0);
    EXPECT_EQ(view->GetRedrawFlag(), 1);  // only from the first SetWindowInfo

    // Scrolling moves the centre at the present zoom.
    EXPECT_EQ(view->Scroll(10, -20), 1);
    // The distances are world units and are not multiplied by the zoom: 1000 + 10 and 2000 − 20.
    EXPECT_EQ(view->GetViewCenter(), (tagXPOINT_DBL{1010, 1980}));
    EXPECT_EQ(view->GetZoomValue(), 2.0);
}

TEST(CGeoViewPort, ZoomWinAndZoomArea)
{
    struct WinCase {
        const char* what;
        RECT rect;
        int moved;
        double zoom;
        tagXPOINT_DBL center;
    };
    // The larger share of the client area decides, so that the whole rectangle stays visible. In
    // the first case 250 / 500 = 0.5 beats 100 / 400 = 0.25, and the zoom becomes 2 × 0.5 = 1. The
    // rectangle's middle (125, 50) is the world point (750, 2300), which becomes the centre.
    const WinCase wins[] = {
        {"width ratio twice the height ratio", {0, 0, 250, 100}, 1, 1.0, {750, 2300}},
        {"height ratio larger", {100, 100, 150, 300}, 1, 1.0, {750, 2000}},
        {"equal ratios", {0, 0, 250, 200}, 1, 1.0, {750, 2200}},
        {"zero width", {10, 10, 10, 50}, 0, 2.0, {1000, 2000}},
        {"zero height", {10, 10, 50, 10}, 0, 2.0, {1000, 2000}},
        {"reversed both ways", {250, 100, 0, 0}, 0, 2.0, {1000, 2000}},
    };
    for (const WinCase& c : wins) {
        SCOPED_TRACE(c.what);
        // A new view for each case, since a successful zoom changes the view that the next case
        // would start from.
        auto view = StandardView();
        EXPECT_EQ(view->ZoomWin(&c.rect), c.moved);
        EXPECT_DOUBLE_EQ(view->GetZoomValue(), c.zoom);
        EXPECT_EQ(view->GetViewCenter(), c.center);
    }

    struct AreaCase {
        const char* what;
        CGeoBound area;
        int moved;
        double zoom;
        tagXPOINT_DBL center;
    };
    // The larger of width / 500 and height / 400 becomes the zoom. Both good areas come to 2.0,
    // the zoom the view already had, so it is the centre that tells a move from a refusal here.
    const AreaCase areas[] = {
        {"wide", CGeoBound(0, 1000, 0, 100), 1, 2.0, {500, 50}},
        {"tall", CGeoBound(0, 100, 0, 800), 1, 2.0, {50, 400}},
        {"no width", CGeoBound(5, 5, 0, 800), 0, 2.0, {1000, 2000}},
        {"no height", CGeoBound(0, 800, 5, 5), 0, 2.0, {1000, 2000}},
        {"reversed", CGeoBound(1000, 0, 100, 0), 0, 2.0, {1000, 2000}},
        {"not finite", CGeoBound(0, INFINITY, 0, 1), 0, 2.0, {1000, 2000}},
    };
    for (const AreaCase& c : areas) {
        SCOPED_TRACE(c.what);
        auto view = StandardView();
        EXPECT_EQ(view->ZoomArea(&c.area), c.moved);
        EXPECT_DOUBLE_EQ(view->GetZoomValue(), c.zoom);
        EXPECT_EQ(view->GetViewCenter(), c.center);
    }

    // Without a client area nothing zooms.
    CGeoViewPort empty;
    const RECT rect{0, 0, 10, 10};
    const CGeoBound area(0, 10, 0, 10);
    EXPECT_EQ(empty.ZoomWin(&rect), 0);
    EXPECT_EQ(empty.ZoomArea(&area), 0);
    // Null pointers are refused with 0, as are rectangles that cannot be used.
    EXPECT_EQ(empty.ZoomWin(nullptr), 0);
    EXPECT_EQ(empty.ZoomArea(nullptr), 0);
    EXPECT_EQ(empty.SetWindowInfo(nullptr, 1), 0);
    EXPECT_EQ(empty.GetZoomValue(), 1.0);
}

TEST(CGeoViewPort, FitShowsTheMapBound)
{
    CGeoViewPort view;
    EXPECT_EQ(view.Fit(), 0);  // right after construction
    const RECT client{0, 0, 500, 400};
    view.SetWindowInfo(&client, 0);
    EXPECT_EQ(view.Fit(), 0);  // the map bound was never set
    // The arguments are both x values, then both y values: the map is 1000 wide and 400 high.
    view.SetMapBound(CGeoBound(100, 1100, 200, 600));
    EXPECT_EQ(view.Fit(), 1);
    // The width needs 1000 / 500 = 2 units a pixel and the height 400 / 400 = 1; the larger one
    // shows the whole map.
    EXPECT_EQ(view.GetZoomValue(), 2.0);
    EXPECT_EQ(view.GetViewCenter(), (tagXPOINT_DBL{600, 400}));
    // At that zoom the window is 800 units high, so the 400 units of the map sit in the middle
    // with 200 spare above and below.
    ExpectBound(view.GetViewBound(), 100, 0, 1100, 800);
}

TEST(CGeoViewPort, WindowAndBackBuffer)
{
    auto view = std::make_unique<CGeoViewPort>();
    const RECT client{0, 0, 500, 400};
    // The second argument asks for a back buffer, which gets the size of the client area.
    EXPECT_EQ(view->SetWindowInfo(&client, 1), 1);
    EXPECT_EQ(view->GetRedrawFlag(), 1);
    ASSERT_NE(view->GetBitmap(), nullptr);
    EXPECT_EQ(view->GetBitmap()->Width(), 500);
    EXPECT_EQ(view->GetBitmap()->Height(), 400);
    EXPECT_EQ(view->GetBitmap()->Image().format(), gdi::ScreenFormat);
    view->SetLocation(1000, 2000, 2.0, 1);

    // The same rectangle and choice: no redraw, the same buffer.
    view->m_bRedraw = 0;
    const gdi::Bitmap* buffer = view->GetBitmap();
    EXPECT_EQ(view->SetWindowInfo(&client, 1), 1);
    EXPECT_EQ(view->GetRedrawFlag(), 0);
    // The same pointer means that the buffer was kept and not made again.
    EXPECT_EQ(view->GetBitmap(), buffer);

    // Only the choice changes: a redraw, no buffer.
    EXPECT_EQ(view->SetWindowInfo(&client, 0), 1);
    EXPECT_EQ(view->GetRedrawFlag(), 1);
    EXPECT_EQ(view->GetBitmap(), nullptr);
    view->m_bRedraw = 0;
    EXPECT_EQ(view->SetWindowInfo(&client, 0), 1);
    EXPECT_EQ(view->GetRedrawFlag(), 0);

    // A larger window keeps the world point at its top-left corner and the zoom.
    const RECT larger{0, 0, 600, 500};
    EXPECT_EQ(view->SetWindowInfo(&larger, 1), 1);
    EXPECT_EQ(view->GetRedrawFlag(), 1);
    EXPECT_EQ(view->GetZoomValue(), 2.0);
    // The corner (500, 2400) stays, so the view grows to the right and downwards: 600 × 2 gives a
    // maximum x of 1700, and 500 × 2 a minimum y of 1400. The view centre moves as a result.
    ExpectBound(view->GetViewBound(), 500, 1400, 1700, 2400);
    EXPECT_EQ(view->ClientToWorld_Point({0, 0}), (tagXPOINT_DBL{500, 2400}));
    EXPECT_EQ(view->GetBitmap()->Width(), 600);

    // An empty client area holds no buffer, and nothing divides by it.
    const RECT none{0, 0, 0, 0};
    EXPECT_EQ(view->SetWindowInfo(&none, 1), 1);
    EXPECT_EQ(view->GetBitmap(), nullptr);
    EXPECT_EQ(view->GetDeviceCenter(), (POINT{0, 0}));
    // Zooming by a factor needs no client size, unlike ZoomWin and ZoomArea, so it succeeds even
    // with an empty window.
    EXPECT_EQ(view->ZoomIn(2), 1);
    // The view has shrunk to the corner at x = 500 and the zoom is now 1, so world x 600 is 100
    // pixels from it.
    EXPECT_EQ(view->WorldToClient_X(600), 100);
}

TEST(CGeoViewPort, EqualViews)
{
    const auto a = StandardView();
    const auto b = StandardView();
    EXPECT_TRUE(*a == *b);
    b->Scroll(1, 0);
    EXPECT_FALSE(*a == *b);
    // The same scroll on the other view makes them equal again, so equality goes by the present
    // state and not by which object was moved first.
    a->Scroll(1, 0);
    EXPECT_TRUE(*a == *b);
    // The display-scale limits take part in the comparison, so a changed limit alone makes two
    // views differ.
    a->SetMaxDisplayScale(10);
    EXPECT_FALSE(*a == *b);
}

}  // namespace
