/*
 * Keeps the relation between a window in pixels and a map in world units, and converts both ways.
 * The window rectangle, the visible bound and the zoom (world units per pixel) must agree, as the
 * transforms read all three. ZoomWin, ZoomArea, ZoomIn and ZoomOut compute a centre and zoom and
 * pass them to SetLocation, which applies the display-scale limits; PlaceAt then rebuilds the
 * bound and records the view in the history. Client y runs down and world y up, so y is measured
 * from the window's bottom edge. Integer world units are hundredths of a world unit.
 */
#include "maplib/core/CGeoViewPort.h"

#include "maplib/core/IntegerConversion.h"

#include <cmath>

using cartavel::SaturateToInt32;
using cartavel::TruncateToInt32;

namespace {

// The transforms divide by the zoom, so zero, negative, infinite and NaN values are kept out of
// it.
bool UsableZoom(double zoom) { return std::isfinite(zoom) && zoom > 0; }

// "굴림체" in the system's code page (CP949), the face of the view port's first font.
constexpr char GulimcheFace[] = "\xB1\xBC\xB8\xB2\xC3\xBC";

}  // namespace

CGeoViewPort::CGeoViewPort()
    : m_LabelText(LabelTableSize), m_LabelPos(LabelTableSize), m_LabelLen(LabelTableSize, 0),
      m_LabelHasSymbol(LabelTableSize, 0)
{
    m_LogPen.lopnStyle = PS_SOLID;
    m_LogPen.lopnWidth = {0, 0};
    m_LogPen.lopnColor = RGB(0, 255, 0);
    m_LogBrush.lbStyle = BS_HOLLOW;
    m_LogBrush.lbColor = RGB(192, 0, 0);
    m_LogBrush.lbHatch = HS_CROSS;
    m_LogFont.lfHeight = 10;
    m_LogFont.lfWeight = 100;
    m_LogFont.lfCharSet = DEFAULT_CHARSET;
    static_assert(sizeof(GulimcheFace) <= LF_FACESIZE);
    // sizeof counts the terminating zero, so the copied face name is terminated; the assertion
    // above keeps it within the field.
    for (std::size_t k = 0; k < sizeof(GulimcheFace); ++k)
        m_LogFont.lfFaceName[k] = GulimcheFace[k];
    // The history starts with the view centre (0, 0) at 1.0 world units per pixel.
    m_UnRedo.Init(this);
}

// The constructor gave the history a pointer to this view; it is replaced by null before the
// members go.
CGeoViewPort::~CGeoViewPort() { m_UnRedo.Init(nullptr); }

CViewState CGeoViewPort::PresentView() const
{
    const tagXPOINT_DBL center = CGeoBound(GetViewBound()).GetCenter();
    return {center.x, center.y, GetZoomValue()};
}

void CGeoViewPort::ShowView(const CViewState& state)
{
    // The present display-scale limits apply; the move is not recorded again.
    SetLocation(state.m_dX, state.m_dY, state.m_dZoomValue, 1);
    SetRedrawFlag();
}

bool CGeoViewPort::operator==(const CGeoViewPort& other) const
{
    // Compares window, position, zoom, map bound and scale limits only; drawing tools, labels,
    // history and back buffer do not count.
    return m_rcClient == other.m_rcClient && m_ViewBound == other.m_ViewBound && m_ptCenter == other.m_ptCenter &&
           m_dZoom == other.m_dZoom && m_MapBound == other.m_MapBound &&
           m_dMaxDisplayScale == other.m_dMaxDisplayScale && m_dMinDisplayScale == other.m_dMinDisplayScale;
}

// Returns the former setting so that a caller can put it back.
int CGeoViewPort::SystemIsFast(int fast)
{
    const int previous = m_bSystemFast;
    m_bSystemFast = fast;
    return previous;
}

POINT CGeoViewPort::GetDeviceCenter() const
{
    return {SaturateToInt32(ClientWidth() / 2), SaturateToInt32(ClientHeight() / 2)};
}

CGeoXBound CGeoViewPort::GetViewXBound() const
{
    // CGeoXBound takes both minimums and then both maximums, unlike CGeoBound, which takes the x
    // pair first.
    return CGeoXBound(WorldToXWorld(m_ViewBound.minx), WorldToXWorld(m_ViewBound.miny), WorldToXWorld(m_ViewBound.maxx),
                      WorldToXWorld(m_ViewBound.maxy));
}

// ---- transforms

std::int32_t CGeoViewPort::WorldToClient_X(double x) const { return TruncateToInt32((x - m_ViewBound.minx) / m_dZoom); }

std::int32_t CGeoViewPort::WorldToClient_Y(double y) const
{
    // With bottom 600, miny 100 and zoom 0.5, y 150 lies 100 pixels above the bottom edge and
    // gives 500. The subtraction is made in 64 bits and then held to the 32-bit range, as a far
    // point could overflow it.
    return SaturateToInt32(m_rcClient.bottom - std::int64_t{TruncateToInt32((y - m_ViewBound.miny) / m_dZoom)});
}

POINT CGeoViewPort::WorldToClient_Point(tagXPOINT_DBL point) const
{
    return {WorldToClient_X(point.x), WorldToClient_Y(point.y)};
}

RECT CGeoViewPort::BoundToRect(const CGeoBound* bound) const
{
    // The top edge comes from maxy and the bottom from miny, because the y axis is flipped.
    return {WorldToClient_X(bound->minx), WorldToClient_Y(bound->maxy), WorldToClient_X(bound->maxx),
            WorldToClient_Y(bound->miny)};
}

// A length has no origin and no direction, so neither the view's corner nor the flip of y enters.
std::int32_t CGeoViewPort::WorldToClient(double length) const { return TruncateToInt32(length / m_dZoom); }

std::int32_t CGeoViewPort::XWorldToClient_X(std::int32_t x) const { return WorldToClient_X(x / 100.0); }

std::int32_t CGeoViewPort::XWorldToClient_Y(std::int32_t y) const { return WorldToClient_Y(y / 100.0); }

POINT CGeoViewPort::XWorldToClient_Point(POINT point) const
{
    return {XWorldToClient_X(point.x), XWorldToClient_Y(point.y)};
}

RECT CGeoViewPort::XBoundToRect(const CGeoXBound* bound) const
{
    return {XWorldToClient_X(bound->minx), XWorldToClient_Y(bound->maxy), XWorldToClient_X(bound->maxx),
            XWorldToClient_Y(bound->miny)};
}

std::int32_t CGeoViewPort::XWorldToClient(std::int32_t length) const { return TruncateToInt32(length / 100.0 / m_dZoom); }

double CGeoViewPort::ClientToWorld_X(std::int32_t px) const { return px * m_dZoom + m_ViewBound.minx; }

double CGeoViewPort::ClientToWorld_Y(std::int32_t py) const
{
    // Inverse of WorldToClient_Y: with bottom 600, zoom 0.5 and miny 100, pixel row 500 gives 100
    // * 0.5 + 100 = 150.
    return static_cast<double>(std::int64_t{m_rcClient.bottom} - py) * m_dZoom + m_ViewBound.miny;
}

tagXPOINT_DBL CGeoViewPort::ClientToWorld_Point(POINT point) const
{
    return {ClientToWorld_X(point.x), ClientToWorld_Y(point.y)};
}

CGeoBound CGeoViewPort::RectToBound(const RECT* rect) const
{
    // CGeoBound takes the x pair first, then the y pair.
    CGeoBound bound(ClientToWorld_X(rect->left), ClientToWorld_X(rect->right), ClientToWorld_Y(rect->top),
                    ClientToWorld_Y(rect->bottom));
    // The top edge has the larger world y, so the y pair arrives in descending order and has to be
    // swapped.
    bound.NormalizeBound();
    return bound;
}

double CGeoViewPort::ClientToWorld(std::int32_t n) const { return n * m_dZoom; }

std::int32_t CGeoViewPort::ClientToXWorld_X(std::int32_t px) const { return WorldToXWorld(ClientToWorld_X(px)); }

std::int32_t CGeoViewPort::ClientToXWorld_Y(std::int32_t py) const { return WorldToXWorld(ClientToWorld_Y(py)); }

POINT CGeoViewPort::ClientToXWorld_Point(POINT point) const
{
    return {ClientToXWorld_X(point.x), ClientToXWorld_Y(point.y)};
}

CGeoXBound CGeoViewPort::RectToXBound(const RECT* rect) const
{
    CGeoXBound bound(ClientToXWorld_X(rect->left), ClientToXWorld_Y(rect->top), ClientToXWorld_X(rect->right),
                     ClientToXWorld_Y(rect->bottom));
    bound.NormalizeBound();
    return bound;
}

// A pixel length in hundredths of a world unit: 12 pixels at a zoom of 0.5 are 600.
std::int32_t CGeoViewPort::ClientToXWorld(std::int32_t n) const { return TruncateToInt32(n * m_dZoom * 100); }

std::int32_t CGeoViewPort::WorldToXWorld(double v) const { return TruncateToInt32(100 * v); }

double CGeoViewPort::XWorldToWorld(std::int32_t v) const { return v / 100.0; }

// ---- view and zoom

int CGeoViewPort::SetWindowInfo(const RECT* rect, int backBuffer)
{
    if (!rect)
        return 0;
    // The world point at the window's top-left corner stays; the view grows or shrinks at the same zoom.
    m_ViewBound = RectToBound(rect);
    // The bound above was computed while m_rcClient still held the former window, whose bottom
    // edge ClientToWorld_Y measures from. Storing the new rectangle earlier would shift the map
    // when the height changes.
    m_ptCenter = m_ViewBound.GetCenter();
    // With the same window and the same back buffer choice the bitmap is kept and no redraw is
    // asked for.
    const bool sameChoice = (m_hBitmap != nullptr) == (backBuffer != 0);
    if (sameChoice && *rect == m_rcClient)
        return 1;
    m_rcClient = *rect;
    // A memory DC of a running cycle lets go of the old back buffer before it is freed.
    if (m_hMemDC && m_hMemDC->CurrentBitmap() == m_hBitmap.get())
        m_hMemDC->SelectObject(nullptr);
    m_hBitmap.reset();
    if (backBuffer)
        m_hBitmap = gdi::CreateCompatibleBitmap(SaturateToInt32(ClientWidth()), SaturateToInt32(ClientHeight()));
    m_bRedraw = 1;
    return 1;
}

// Needs the final zoom in m_dZoom. In an 800 by 600 window at zoom 0.5 the half sizes are 200 and
// 150, so centre (1000, 1000) gives 800 to 1200 in x and 850 to 1150 in y.
void CGeoViewPort::PlaceAt(double x, double y, int noHistory)
{
    const double halfWidth = static_cast<double>(ClientWidth()) * m_dZoom * 0.5;
    const double halfHeight = static_cast<double>(ClientHeight()) * m_dZoom * 0.5;
    m_ViewBound = CGeoBound(x - halfWidth, x + halfWidth, y - halfHeight, y + halfHeight);
    m_ptCenter = m_ViewBound.GetCenter();
    // A view whose centre has a coordinate of 0 or less is never recorded.
    if (noHistory == 0 && m_ptCenter.x > 0 && m_ptCenter.y > 0)
        m_UnRedo.UpdateView();
}

int CGeoViewPort::SetLocation(double x, double y, double zoom, int noHistory)
{
    // A display scale is a thousand times the zoom, and a limit of 0 is off: with a maximum of
    // 5000, a requested zoom of 8 becomes 5.
    double z = zoom;
    // Both limits test the requested value; when both apply the minimum wins.
    if (m_dMaxDisplayScale != 0 && zoom > m_dMaxDisplayScale * 0.001)
        z = m_dMaxDisplayScale * 0.001;
    if (m_dMinDisplayScale != 0 && zoom < m_dMinDisplayScale * 0.001)
        z = m_dMinDisplayScale * 0.001;
    // An unusable zoom leaves the present one in force, but the view still moves to the new
    // centre.
    if (UsableZoom(z))
        m_dZoom = z;
    PlaceAt(x, y, noHistory);
    return 1;
}

int CGeoViewPort::SetCenter(double x, double y, int noHistory)
{
    PlaceAt(x, y, noHistory);
    return 1;
}

// The distances are in world units, and the move is offered to the history.
int CGeoViewPort::Scroll(double dx, double dy) { return SetCenter(m_ptCenter.x + dx, m_ptCenter.y + dy, 0); }

int CGeoViewPort::ZoomWin(const RECT* rect)
{
    if (!rect)
        return 0;
    const std::int64_t width = ClientWidth();
    const std::int64_t height = ClientHeight();
    // Also keeps the divisions below from dividing by zero.
    if (width < 1 || height < 1)
        return 0;
    // The centre is converted with the present zoom and bound, before SetLocation changes them.
    // The 64-bit sum cannot overflow.
    const double cx = ClientToWorld_X(SaturateToInt32((std::int64_t{rect->left} + rect->right) / 2));
    const double cy = ClientToWorld_Y(SaturateToInt32((std::int64_t{rect->top} + rect->bottom) / 2));
    const double fx = static_cast<double>(std::int64_t{rect->right} - rect->left) / static_cast<double>(width);
    const double fy = static_cast<double>(std::int64_t{rect->bottom} - rect->top) / static_cast<double>(height);
    if (fx == 0 || fy == 0)
        return 0;
    // The larger share decides, so the whole rectangle stays visible: 200 by 300 pixels in an 800
    // by 600 window give 0.25 and 0.5, and the zoom is halved.
    const double zoom = (fx > fy ? fx : fy) * m_dZoom;
    if (!UsableZoom(zoom))
        return 0;
    return SetLocation(cx, cy, zoom, 0);
}

int CGeoViewPort::ZoomArea(const CGeoBound* bound)
{
    if (!bound)
        return 0;
    const std::int64_t width = ClientWidth();
    const std::int64_t height = ClientHeight();
    if (width < 1 || height < 1)
        return 0;
    const double cx = (bound->minx + bound->maxx) * 0.5;
    const double cy = (bound->miny + bound->maxy) * 0.5;
    const double zx = (bound->maxx - bound->minx) / static_cast<double>(width);
    const double zy = (bound->maxy - bound->miny) / static_cast<double>(height);
    // A bound without width or height, such as that of a single point, is refused and the view
    // stays.
    if (zx == 0 || zy == 0)
        return 0;
    // The larger value fits the bound both ways: 1000 by 300 world units in 800 by 600 pixels give
    // 1.25 and 0.5, so 1.25 is used.
    const double zoom = zx > zy ? zx : zy;
    if (!UsableZoom(zoom) || !std::isfinite(cx) || !std::isfinite(cy))
        return 0;
    return SetLocation(cx, cy, zoom, 0);
}

int CGeoViewPort::Fit() { return ZoomArea(&m_MapBound); }

int CGeoViewPort::ZoomIn(double factor)
{
    // The quotient is tested as well, because an extreme factor can drive it to zero or infinity.
    // A factor of 2 halves the world units per pixel; one below 1 zooms out.
    if (!UsableZoom(factor) || !UsableZoom(m_dZoom / factor))
        return 0;
    return SetLocation(m_ptCenter.x, m_ptCenter.y, m_dZoom / factor, 0);
}

int CGeoViewPort::ZoomOut(double factor)
{
    if (!UsableZoom(factor) || !UsableZoom(m_dZoom * factor))
        return 0;
    return SetLocation(m_ptCenter.x, m_ptCenter.y, m_dZoom * factor, 0);
}

// Changes the zoom alone: the limits are not applied, and the visible bound is rebuilt only by the
// next call that places the view.
double CGeoViewPort::SetDisplayScale(double scale)
{
    const double previous = GetDisplayScale();
    if (UsableZoom(scale * 0.001))
        m_dZoom = scale * 0.001;
    return previous;
}

// The limit takes effect at the next SetLocation; the present view is not adjusted. The former
// value is returned so that it can be restored.
double CGeoViewPort::SetMaxDisplayScale(double scale)
{
    const double previous = m_dMaxDisplayScale;
    m_dMaxDisplayScale = scale;
    return previous;
}

double CGeoViewPort::SetMinDisplayScale(double scale)
{
    const double previous = m_dMinDisplayScale;
    m_dMinDisplayScale = scale;
    return previous;
}

int CGeoViewPort::ValidDisplayScale(double scale) const
{
    return scale >= m_dMinDisplayScale && scale <= m_dMaxDisplayScale ? 1 : 0;
}

// The redraw flag is set whether or not the history had a step to go back to.
void CGeoViewPort::MoveBack()
{
    m_UnRedo.Undo();
    SetRedrawFlag();
}

void CGeoViewPort::MoveFront()
{
    m_UnRedo.Redo();
    SetRedrawFlag();
}
