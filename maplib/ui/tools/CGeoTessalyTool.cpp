/*
 * Runs the map's left-button operations: clicks and zoom boxes, distance and area measuring, and
 * drawing of lines, polygons, rectangles and circles. OnLButtonDown starts an operation,
 * OnMouseMove and OnLButtonUp pass it to the steps of the current mode, and End closes it and
 * tells the window. Bands are drawn with XOR, where a second drawing of the same shape erases the
 * first, and m_bBandErased says whether the last band is gone. Committed points stay in world
 * coordinates in m_ptVertex, counted by m_nVertex, so a refresh can redraw them after the view has
 * moved.
 */
#include "maplib/ui/tools/CGeoTessalyTool.h"
#include "maplib/io/Numbers.h"

#include "maplib/core/CGeoViewPort.h"
#include "maplib/core/GeometryUtilities.h"
#include "maplib/ui/memos/CDrawAnnoObj.h"
#include "maplib/ui/memos/MemoIcons.h"
#include "maplib/ui/tools/ToolHost.h"
#include "platform/gdi/CodePage.h"

#include <QFontMetrics>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace {

constexpr COLORREF White = RGB(255, 255, 255);
constexpr COLORREF Black = RGB(0, 0, 0);
constexpr COLORREF Blue = RGB(0, 0, 255);

// The face name comes in UTF-8 and is converted to code page 949, to go with the Hangul character
// set of this byte-string structure. At most LF_FACESIZE − 1 bytes of it are copied.
LOGFONTA MakeFont(const char* face, int height, int weight)
{
    LOGFONTA log;
    log.lfHeight = height;
    log.lfWeight = weight;
    log.lfCharSet = HANGUL_CHARSET;
    log.lfPitchAndFamily = FF_SWISS;
    const std::string name = gdi::Utf8ToCp949(face);
    std::strncpy(log.lfFaceName, name.c_str(), LF_FACESIZE - 1);
    return log;
}

// Selects a pen and a brush for one drawing step and gives the DC its own back afterwards.
class DrawObjects {
public:
    // An empty brush handle leaves the DC's own brush selected. The object keeps a reference to
    // the DC, so it has to be destroyed before the DC is.
    DrawObjects(gdi::Dc& dc, gdi::HPEN pen, gdi::HBRUSH brush) : dc_(dc)
    {
        oldPen_ = dc.SelectObject(std::move(pen));
        if (brush)
            oldBrush_ = dc.SelectObject(std::move(brush));
    }
    ~DrawObjects()
    {
        dc_.SelectObject(oldPen_);
        if (oldBrush_)
            dc_.SelectObject(oldBrush_);
    }
    DrawObjects(const DrawObjects&) = delete;
    DrawObjects& operator=(const DrawObjects&) = delete;

private:
    gdi::Dc& dc_;
    gdi::HPEN oldPen_;
    gdi::HBRUSH oldBrush_;
};

// Without a fill just the outline is drawn, so an XOR box does not invert the map inside it.
gdi::HBRUSH Hollow() { return gdi::CreateBrushIndirect(LOGBRUSH{BS_HOLLOW, 0, 0}); }

RECT Normalised(RECT r)
{
    if (r.left > r.right)
        std::swap(r.left, r.right);
    if (r.top > r.bottom)
        std::swap(r.top, r.bottom);
    return r;
}

void DrawRect(gdi::Dc& dc, const RECT& box)
{
    RECT r = Normalised(box);
    // A rectangle without extent still shows its pen, as a dot or a line.
    if (r.right == r.left)
        ++r.right;
    if (r.bottom == r.top)
        ++r.bottom;
    dc.Rectangle(r.left, r.top, r.right, r.bottom);
}

// Both axes must be closer than the limit, so the test is a square and not a circle: with 5
// pixels, (4, 4) is near and (5, 0) is not.
bool Near(POINT a, POINT b, int pixels) { return std::abs(a.x - b.x) < pixels && std::abs(a.y - b.y) < pixels; }

double WorldDistance(const tagXPOINT_DBL& a, const tagXPOINT_DBL& b) { return std::hypot(b.x - a.x, b.y - a.y); }

std::array<POINT, 61> MakeCircle()
{
    std::array<POINT, 61> points{};
    for (int i = 0; i < 61; ++i) {
        // Sixty steps of 6 degrees on a radius of 1000, with a 61st point that closes the ring.
        // The sine is negated because client y grows downwards: i = 15 is 90 degrees and gives (0,
        // −1000), the top.
        const double angle = i * 6 * 3.141592654 * 0.005555555555555556;
        points[static_cast<std::size_t>(i)] = POINT{static_cast<std::int32_t>(std::cos(angle) * 1000),
                                                    static_cast<std::int32_t>(-std::sin(angle) * 1000)};
    }
    return points;
}

}  // namespace

// Puts x in the high and y in the low 16 bits, so (100, 50) becomes 6553650. The mask on y keeps
// the sign bits of a negative y from overwriting x. Coordinates outside the signed 16-bit range do
// not survive the trip.
std::intptr_t PackClickPoint(POINT point)
{
    const std::uint32_t packed = (static_cast<std::uint32_t>(point.x) << 16) | (static_cast<std::uint32_t>(point.y) & 0xFFFFu);
    return static_cast<std::intptr_t>(packed);
}

POINT UnpackClickPoint(std::intptr_t lParam)
{
    const auto packed = static_cast<std::uint32_t>(lParam);
    // The casts to a signed 16-bit type bring negative coordinates back: a low half of 0xFFFB is
    // −5 again. They occur when a captured mouse is dragged past the left or top edge.
    return POINT{static_cast<std::int16_t>(packed >> 16), static_cast<std::int16_t>(packed & 0xFFFFu)};
}

namespace {

// "%.2f <small>" below the threshold, else "%.2f <large>" of value × factor.
std::string FormatWithUnit(double value, double threshold, double factor, const char* small, const char* large)
{
    // The unit is chosen before rounding, and a value equal to the threshold takes the large one.
    // A length of 1000 therefore reads 1.00 Km.
    const bool below = value < threshold;
    return io::FixedText(below ? value : value * factor, 2) + " " + (below ? small : large);
}

}  // namespace

std::string FormatLength(double length) { return FormatWithUnit(length, 1000.0, 0.001, "m", "Km"); }

// The switch to the large unit comes at a hundredth of it, so an area of 10000 reads 0.01 ㎢ and
// 250000 reads 0.25 ㎢.
std::string FormatArea(double area) { return FormatWithUnit(area, 10000.0, 0.000001, "㎡", "㎢"); }

const std::array<POINT, 61>& CGeoTessalyTool::CirclePoints()
{
    // Built at the first call and shared by all tools afterwards.
    static const std::array<POINT, 61> points = MakeCircle();
    return points;
}

// Both point arrays get their full length here, because the mouse steps write to them by index and
// do not grow them.
CGeoTessalyTool::CGeoTessalyTool(CGeoViewPort* viewPort)
    : m_ptClient(MaxVertices), m_pViewPort(viewPort), m_ptVertex(MaxVertices)
{
    m_Font = gdi::CreateFontIndirect(MakeFont("돋움", 12, FW_NORMAL));
    m_ImageList.Create(16, 16, 0, 0, 1);
    m_ImageList.Add(MemoIconStrip(), MemoIconMask);
    m_ImageList.SetBkColor(MemoIconMask);
}

CGeoTessalyTool::~CGeoTessalyTool()
{
    // The memo windows are detached while the memos in m_AnnoList still exist; clearing the list
    // first would turn the order round.
    DetachMemoWindows();
    m_AnnoList.clear();
    if (m_wndDist)
        delete m_wndDist.data();
}

void CGeoTessalyTool::Notify(gdi::HWND wnd, std::uint32_t message, std::intptr_t wParam, std::intptr_t lParam)
{
    // The message is delivered synchronously, so the window's handler runs, and may call back into
    // the tool, before the calling step goes on. Members a handler is to read must be set before
    // this call and cleared after it.
    gdi::SendMessage(wnd, message, wParam, lParam);
}

void CGeoTessalyTool::SetMode(gdi::HWND wnd, TESSALYMOUSE_MODE mode)
{
    // A running operation is closed while m_nMode still holds the old mode, so the handler of the
    // finish message sees which mode it belonged to.
    if (m_bInProgress)
        End(wnd, 0, POINT{0, 0});
    if (mode == MODE_DISTANCE) {
        if (!m_wndDist) {
            // The distance label is a top-level window without a parent, so no parent deletes it;
            // this tool does, on leaving the mode or in its destructor. It is shown without taking
            // the focus, which would otherwise draw the keys away from the map.
            auto* label = new QLabel(QString::fromUtf8("0.0 m"), nullptr,
                                     Qt::Tool | Qt::WindowStaysOnTopHint | Qt::FramelessWindowHint |
                                         Qt::WindowDoesNotAcceptFocus);
            label->setAttribute(Qt::WA_ShowWithoutActivating);
            label->setFrameStyle(QFrame::Box | QFrame::Plain);
            label->setFont(gdi::QtFontOf(m_Font->Log()));
            label->setGeometry(0, 0, 0, 0);
            label->show();
            m_wndDist = label;
        }
    } else if (m_wndDist) {
        delete m_wndDist.data();
    }
    m_nMode = mode;
    maptools::InvalidateRect(wnd, nullptr, false);
}

void CGeoTessalyTool::Start(gdi::HWND wnd, unsigned, const POINT& p)
{
    if (m_bInProgress)
        return;
    if (!maptools::SetFocus(wnd))
        maptools::InvalidateRect(wnd, nullptr, false);
    m_ptCurrent = m_ptStart = p;
    m_bInProgress = 1;
}

// With nothing running it just reports that fact, together with the flags and the point. Otherwise
// the finish message goes out, unless the flags are 999, which closes the operation without it.
void CGeoTessalyTool::End(gdi::HWND wnd, unsigned flags, const POINT& p)
{
    if (!m_bInProgress) {
        Notify(wnd, WM_TESSALY_ENDNOTHING, static_cast<std::intptr_t>(flags), PackClickPoint(p));
        return;
    }
    m_bInProgress = 0;
    maptools::ReleaseCapture(wnd);
    if (flags != 999)
        Notify(wnd, WM_TESSALY_FINISHED, 0, 0);
    // The count is cleared after the message, so the handler can still read the finished vertices
    // through it.
    m_nVertex = 0;
}

// Call it once to show a box and again with the same box to erase it; the pen and the rectangle
// must be identical both times.
void CGeoTessalyTool::DrawBox(gdi::HWND wnd, const RECT& box)
{
    const auto dc = maptools::GetWindowDC(wnd);
    if (!dc)
        return;
    dc->SetROP2(R2_XORPEN);
    DrawObjects objects(*dc, gdi::CreatePen(PS_SOLID, 3, White), Hollow());
    DrawRect(*dc, box);
}

void CGeoTessalyTool::OnLButtonDown(gdi::HWND wnd, unsigned flags, const POINT& p)
{
    if (m_nMode == MODE_NONE)
        return;
    m_hWnd = wnd;
    // The first press of an operation resets the running length and the vertices and fixes the
    // anchor in world coordinates. Later presses of a path or an area skip this and keep what has
    // been gathered.
    if (!m_bInProgress) {
        Start(wnd, flags, p);
        m_dDistance = 0;
        m_ptLast = m_pViewPort->ClientToWorld_Point(p);
        m_nVertex = 0;
        if (m_nMode == MODE_RECTANGLE) {
            DrawRectangleLButtonDown(wnd, flags, p);
            return;
        }
        if (m_nMode == MODE_CIRCLE) {
            DrawCircleLButtonDown(wnd, flags, p);
            return;
        }
        // Once IsSelectMode accepts the press, state 2 sends the following moves and the release
        // to the select steps instead of those of the mode.
        if (IsSelectMode(wnd, flags, CPoint(p))) {
            maptools::SetCapture(wnd);
            m_nDragState = 2;
            return;
        }
    }
    if (m_nMode == MODE_RECTANGLE)
        return;
    // The press draws a box without extent, a dot, and marks it as present. The first later step
    // that draws or releases the box has to erase it before it draws another.
    m_bBandErased = 0;
    maptools::SetCapture(wnd);
    m_ptStart = m_ptCurrent = p;
    m_bDragged = 0;
    m_nDragState = 0;
    m_rcBox = RECT{p.x, p.y, p.x, p.y};
    DrawBox(wnd, m_rcBox);
}

void CGeoTessalyTool::OnMouseMove(gdi::HWND wnd, unsigned flags, const POINT& p)
{
    m_ptLastMove = p;
    m_nLastMoveFlags = flags;
    // Each move restarts the wait, so the tip appears after the pointer has rested for 800 ms.
    // With a button or modifier key down no timer is set.
    maptools::KillTimer(wnd, TipTimer);
    if (flags == 0)
        maptools::SetTimer(wnd, TipTimer, 800);
    if (m_nMode == MODE_NONE || !m_bInProgress)
        return;
    m_hWnd = wnd;
    switch (m_nMode) {
    case MODE_RECTANGLE: DrawRectangleMouseMove(wnd, flags, p); return;
    case MODE_CIRCLE: DrawCircleMouseMove(wnd, flags, p); return;
    default: break;
    }
    // Comes after the rectangle and circle modes, which have their own drags, and before the path
    // modes, so that a selecting drag wins over a path band.
    if (m_nDragState == 2) {
        SelectMouseMove(wnd, flags, p);
        return;
    }
    // The path and area modes return from here and do not reach the zoom box below.
    switch (m_nMode) {
    case MODE_LINE: DrawLineMouseMove(wnd, flags, p); return;
    case MODE_POLYGON: DrawPolygonMouseMove(wnd, flags, p); return;
    case MODE_DISTANCE: CalcDistMouseMove(wnd, flags, p); return;
    case MODE_AREA: CalcAreaMouseMove(wnd, flags, p); return;
    default: break;
    }
    // The move that leaves the dead zone just settles the kind of drag; the box itself follows
    // from the next move on. Outside select mode the flags must be exactly the left button, so
    // with Shift held, for example, the capture is released and no box begins.
    if (!m_bDragged) {
        if (Near(p, m_ptStart, DragPixels))
            return;
        m_bDragged = 1;
        if (m_nMode != MODE_SELECT && flags != MK_LBUTTON) {
            maptools::ReleaseCapture(wnd);
            m_nDragState = 0;
            maptools::SetCursor(wnd, maptools::CursorArrow);
        } else {
            m_nDragState = 1;
            maptools::SetCursor(wnd, 2006);
        }
        return;
    }
    if (m_nDragState != 1)
        return;
    if (m_nMouseCtrlOpt == 1 && m_ptStart.x > p.x && m_ptStart.y > p.y) {
        maptools::SetCursor(wnd, 1000);
        m_bZoomOut = 1;
    } else {
        maptools::SetCursor(wnd, 2006);
        m_bZoomOut = 0;
    }
    if (!m_bBandErased)
        DrawBox(wnd, m_rcBox);
    m_bBandErased = 0;
    const RECT client = maptools::GetClientRect(wnd);
    // The box takes the window's proportions, with the dominant side of the drag kept. In a 400 by
    // 300 client a drag of (100, 30) compares 30000 with 12000, so dx stays 100 and dy becomes 75.
    // The products are 64-bit so that large coordinates cannot overflow them.
    const std::int64_t width = std::int64_t{client.right} - client.left;
    const std::int64_t height = std::int64_t{client.bottom} - client.top;
    const std::int32_t cx = (p.x + m_ptStart.x) / 2;
    const std::int32_t cy = (p.y + m_ptStart.y) / 2;
    std::int64_t dx = std::int64_t{p.x} - m_ptStart.x;
    std::int64_t dy = std::int64_t{p.y} - m_ptStart.y;
    if (width > 0 && height > 0) {
        if (std::llabs(height * dx) <= std::llabs(width * dy))
            dx = width * dy / height;
        else
            dy = height * dx / width;
    }
    // The box is laid around the midpoint of the drag, so its corners need not be the start and
    // the pointer. A negative half extent swaps the sides, which DrawRect and the release put in
    // order.
    const auto halfX = static_cast<std::int32_t>(dx / 2);
    const auto halfY = static_cast<std::int32_t>(dy / 2);
    m_rcBox = RECT{cx - halfX, cy - halfY, cx + halfX, cy + halfY};
    DrawBox(wnd, m_rcBox);
}

void CGeoTessalyTool::OnLButtonUp(gdi::HWND wnd, unsigned flags, const POINT& p)
{
    if (m_nMode == MODE_NONE || !m_bInProgress)
        return;
    m_hWnd = wnd;
    if (m_nDragState == 2) {
        SelectLButtonUp(wnd, flags, p);
        return;
    }
    if (m_nMode == MODE_RECTANGLE) {
        DrawRectangleLButtonUp(wnd, flags, p);
        return;
    }
    if (m_nMode == MODE_CIRCLE) {
        DrawCircleLButtonUp(wnd, flags, p);
        return;
    }
    if (!m_bBandErased)
        DrawBox(wnd, m_rcBox);
    // A select press without a drag is a click. End comes first, so the window gets the finish
    // message before the click, and no operation is running when the click arrives.
    if (m_nMode == MODE_SELECT && !m_bDragged) {
        End(wnd, flags, p);
        Notify(wnd, WM_TESSALY_CLICK, static_cast<std::intptr_t>(flags), PackClickPoint(p));
        return;
    }
    if (m_nDragState == 1) {
        const RECT box = Normalised(m_rcBox);
        m_rcBox = box;
        const std::int32_t boxWidth = box.right - box.left;
        const std::int32_t boxHeight = box.bottom - box.top;
        // A box up to 7 pixels high counts as a click and leaves the view alone. This also keeps
        // the height from being zero in the division below.
        if (boxHeight <= 7) {
            Notify(wnd, WM_TESSALY_CLICK, static_cast<std::intptr_t>(flags), PackClickPoint(p));
        } else {
            const RECT client = maptools::GetClientRect(wnd);
            const double width = static_cast<double>(client.right) - client.left;
            const double height = static_cast<double>(client.bottom) - client.top;
            const bool upLeft = m_ptStart.x > p.x && m_ptStart.y > p.y;
            if ((m_nMouseCtrlOpt == 1 && upLeft) || m_nMouseCtrlOpt == 2) {
                // The zoom value grows by the mean of the two window-to-box ratios, at most
                // sevenfold. In a 400 by 300 client a box of 100 by 75 gives 4, while one of 40 by
                // 30 would give 10 and is held at 7.
                const double ratio = std::min((width / boxWidth + height / boxHeight) * 0.5, 7.0);
                const POINT centre = m_nMouseCtrlOpt == 1
                                         ? POINT{box.left + boxWidth / 2, box.top + boxHeight / 2}
                                         : POINT{(box.left + box.right) / 2, (box.top + box.bottom) / 2};
                const tagXPOINT_DBL world = m_pViewPort->ClientToWorld_Point(centre);
                const double zoom = m_pViewPort->GetDisplayScale() * 0.001;
                m_pViewPort->SetLocation(world.x, world.y, zoom * ratio, 0);
            } else {
                m_pViewPort->ZoomWin(&box);
            }
            m_pViewPort->SetRedrawFlag();
        }
        // Outside select mode an operation that already has vertices stays open after the zoom, so
        // its gathered points are kept.
        if (m_nMode == MODE_SELECT || m_nVertex == 0)
            End(wnd, flags, p);
        maptools::InvalidateRect(wnd, nullptr, false);
        m_bDragged = 0;
        m_nDragState = 1;
        return;
    }
    switch (m_nMode) {
    case MODE_LINE: DrawLineLButtonUp(wnd, flags, p); break;
    case MODE_DISTANCE: CalcDistLButtonUp(wnd, flags, p); break;
    case MODE_AREA: CalcAreaLButtonUp(wnd, flags, p); break;
    case MODE_POLYGON: DrawPolygonLButtonUp(wnd, flags, p); break;
    case MODE_DRAWMEMO: DrawAnnoLButtonUp(wnd, flags, p); break;
    case MODE_MOVEMEMO: ChangeAnnoPosLButtonUp(wnd, flags, p); break;
    default: break;  // mode 3 keeps the operation open
    }
}

void CGeoTessalyTool::OnLButtonDblClk(gdi::HWND wnd, unsigned flags, const POINT& p)
{
    if (m_nMode == MODE_NONE)
        return;
    // The double click first counts as a release, which can commit a last point, and then ends the
    // operation. In select mode the first release has already ended it, so this release does
    // nothing and End reports that nothing was running.
    OnLButtonUp(wnd, flags, p);
    End(wnd, flags, p);
    if (m_nMode == MODE_DISTANCE)
        SetMode(wnd, MODE_SELECT);
    maptools::InvalidateRect(wnd, nullptr, false);
}

void CGeoTessalyTool::OnTimer(unsigned id)
{
    if (id == TipTimer)
        OnShowToolTip(true);
}

// Escape, as a key press, closes a running operation through SetMode, returns to select mode and
// is consumed. Other messages go to the memo key handling, whose result is returned. The message's
// own window is used when no map window is known yet.
int CGeoTessalyTool::PreTranslateMessage(const MSG* msg)
{
    if (!msg)
        return 0;
    if (msg->message != WM_KEYDOWN || msg->wParam != VK_ESCAPE)
        return PreTranslateMemoKey(msg);
    gdi::HWND window = MapWindow();
    if (!window)
        window = msg->hwnd;
    maptools::SetFocus(window);
    SetMode(window, MODE_SELECT);
    maptools::RestoreCursor();
    return 1;
}

void CGeoTessalyTool::OnCancelOne(gdi::HWND wnd)
{
    if (m_nVertex > 0)
        --m_nVertex;
    maptools::InvalidateRect(wnd, nullptr, false);
}

void CGeoTessalyTool::SetNormalCursor()
{
    OnShowToolTip(false);
    int id = maptools::CursorArrow;
    // What the tip found under the pointer takes precedence over the mode. The range test further
    // down depends on the order of the mode constants.
    if (m_nTipHit == 1 || m_nTipHit == 2)
        id = maptools::CursorIBeam;
    else if (m_nTipHit >= 3 && m_nTipHit <= 5)
        id = 2008;
    else if (m_nMode == MODE_DISTANCE)
        id = 2001;
    else if (m_nMode >= MODE_RECTANGLE && m_nMode <= MODE_AREA)
        id = 2003;
    else if (m_nMode == MODE_DRAWMEMO)
        id = 2007;
    maptools::SetCursor(m_hWnd, id);
}

// ---- refresh

void CGeoTessalyTool::OnRefresh(gdi::HWND wnd, gdi::HDC dc)
{
    if (!dc)
        return;
    m_hWnd = wnd;
    const int rop = dc->SetROP2(R2_COPYPEN);
    // The refresh comes after a fresh picture, which has wiped the XOR band. Without this mark the
    // next move would try to erase a missing band and so draw it. The overlays below clear the
    // mark again after they have drawn a band of their own.
    m_bBandErased = 1;
    m_DrawnLabels.clear();
    DrawMemos(*dc);
    if (m_nMode == MODE_DISTANCE)
        DrawPathOverlay(*dc, true);
    else if (m_nMode == MODE_AREA)
        DrawAreaOverlay(*dc);
    else if (m_nMode == MODE_LINE)
        DrawPathOverlay(*dc, false);
    dc->SetROP2(rop);
}

void CGeoTessalyTool::DrawLabel(gdi::Dc& dc, POINT at, const std::string& text)
{
    dc.TextOut(at.x, at.y, text);
    // The list is emptied at each refresh, so it holds the labels of the last one.
    m_DrawnLabels.emplace_back(at, text);
}

void CGeoTessalyTool::DrawPathOverlay(gdi::Dc& dc, bool labels)
{
    dc.SetROP2(R2_COPYPEN);
    {
        // The inner block gives the black pen back before the white XOR pen is selected for the
        // live segment.
        DrawObjects objects(dc, gdi::CreatePen(PS_SOLID, 3, Black), nullptr);
        const gdi::HFONT oldFont = dc.SelectObject(gdi::CreateFontIndirect(MakeFont("Arial", 11, 500)));
        const COLORREF oldText = dc.SetTextColor(RGB(255, 0, 0));
        const COLORREF oldBack = dc.SetBkColor(RGB(255, 255, 0));
        const int oldMode = dc.SetBkMode(OPAQUE);
        const std::uint32_t oldAlign = dc.SetTextAlign(TA_CENTER | TA_TOP);
        for (int i = 1; i < m_nVertex; ++i) {
            const POINT a = m_pViewPort->WorldToClient_Point(m_ptVertex[static_cast<std::size_t>(i - 1)]);
            const POINT b = m_pViewPort->WorldToClient_Point(m_ptVertex[static_cast<std::size_t>(i)]);
            dc.MoveTo(a.x, a.y);
            dc.LineTo(b.x, b.y);
        }
        if (labels) {
            double length = 0;
            for (int i = 1; i < m_nVertex; ++i) {
                // The labels are running totals: segments of 300 and 900 are marked 300.00 m and
                // 1.20 Km. The first vertex gets none.
                length += WorldDistance(m_ptVertex[static_cast<std::size_t>(i - 1)], m_ptVertex[static_cast<std::size_t>(i)]);
                DrawLabel(dc, m_pViewPort->WorldToClient_Point(m_ptVertex[static_cast<std::size_t>(i)]), FormatLength(length));
            }
        }
        dc.SetTextAlign(oldAlign);
        dc.SetBkMode(oldMode);
        dc.SetBkColor(oldBack);
        dc.SetTextColor(oldText);
        dc.SelectObject(oldFont);
    }
    if (m_bInProgress) {
        dc.SetROP2(R2_XORPEN);
        DrawObjects objects(dc, gdi::CreatePen(PS_SOLID, 3, White), nullptr);
        // The live segment is drawn again from the last committed point to the pointer, because
        // the fresh picture lacks it and the next move expects to erase it.
        const POINT last = m_pViewPort->WorldToClient_Point(m_ptLast);
        dc.MoveTo(last.x, last.y);
        dc.LineTo(m_ptCurrent.x, m_ptCurrent.y);
    }
    m_bBandErased = 0;
}

void CGeoTessalyTool::DrawAreaOverlay(gdi::Dc& dc)
{
    if (m_nVertex < 2)
        return;
    dc.SetROP2(R2_XORPEN);
    DrawObjects objects(dc, gdi::CreatePen(PS_SOLID, 3, White), gdi::CreateSolidBrush(Blue));
    const gdi::HFONT oldFont = dc.SelectObject(gdi::CreateFontIndirect(MakeFont("Arial", 12, FW_NORMAL)));
    const COLORREF oldText = dc.SetTextColor(RGB(255, 0, 0));
    const COLORREF oldBack = dc.SetBkColor(RGB(255, 255, 0));
    const int oldMode = dc.SetBkMode(OPAQUE);
    const std::uint32_t oldAlign = dc.SetTextAlign(TA_CENTER | TA_TOP);
    // The bounds start inverted, so the first vertex sets both corners.
    tagXPOINT_DBL low{std::numeric_limits<double>::max(), std::numeric_limits<double>::max()};
    tagXPOINT_DBL high{-std::numeric_limits<double>::max(), -std::numeric_limits<double>::max()};
    for (int i = 0; i < m_nVertex; ++i) {
        const tagXPOINT_DBL& v = m_ptVertex[static_cast<std::size_t>(i)];
        low = tagXPOINT_DBL{std::min(low.x, v.x), std::min(low.y, v.y)};
        high = tagXPOINT_DBL{std::max(high.x, v.x), std::max(high.y, v.y)};
    }
    // Counts the committed vertices alone; the point under the pointer belongs to the band but not
    // yet to the area.
    const double area = CalculateArea(m_ptVertex.data(), m_nVertex);
    PolygonBand(dc);
    if (m_bDistInArea) {
        double length = 0;
        for (int i = 1; i < m_nVertex; ++i) {
            length += WorldDistance(m_ptVertex[static_cast<std::size_t>(i - 1)], m_ptVertex[static_cast<std::size_t>(i)]);
            DrawLabel(dc, m_pViewPort->WorldToClient_Point(m_ptVertex[static_cast<std::size_t>(i)]), FormatLength(length));
        }
    }
    if (m_nVertex > 2) {
        // The label sits at the centre of the bounding box, not at the centroid: x from 10 to 30
        // puts it at 20. In a concave shape that point can lie outside.
        const tagXPOINT_DBL centre{low.x + (high.x - low.x) * 0.5, low.y + (high.y - low.y) * 0.5};
        DrawLabel(dc, m_pViewPort->WorldToClient_Point(centre), FormatArea(area));
    }
    dc.SetTextAlign(oldAlign);
    dc.SetBkMode(oldMode);
    dc.SetBkColor(oldBack);
    dc.SetTextColor(oldText);
    dc.SelectObject(oldFont);
    m_bBandErased = 0;
}

// ---- distance and line

void CGeoTessalyTool::PathBandMove(gdi::HWND wnd, const POINT& p)
{
    const auto dc = maptools::GetWindowDC(wnd);
    // The anchor is converted from world coordinates at each move, so it stays on its map point
    // after a zoom or a pan.
    const POINT last = m_pViewPort->WorldToClient_Point(m_ptLast);
    // Declared after the DC, so it is destroyed first and can still give the DC its pen back.
    std::unique_ptr<DrawObjects> objects;
    if (dc) {
        dc->SetROP2(R2_XORPEN);
        objects = std::make_unique<DrawObjects>(*dc, gdi::CreatePen(PS_SOLID, 3, White), nullptr);
        if (!m_bBandErased) {
            dc->MoveTo(last.x, last.y);
            dc->LineTo(m_ptCurrent.x, m_ptCurrent.y);
        }
    }
    m_bBandErased = 0;
    const tagXPOINT_DBL world = m_pViewPort->ClientToWorld_Point(p);
    // The point under the pointer is kept in the slot just past the committed ones, without being
    // counted. Before the first commit the anchor is not stored yet, so it goes to slot 0 and the
    // pointer to slot 1.
    if (m_nVertex == 0) {
        m_ptVertex[0] = m_ptLast;
        m_ptVertex[1] = world;
    } else {
        m_ptVertex[static_cast<std::size_t>(m_nVertex)] = world;
    }
    m_ptCurrent = p;
    if (dc) {
        dc->MoveTo(last.x, last.y);
        dc->LineTo(p.x, p.y);
    }
}

// Turns the live segment into a committed one and tells whether it did. It refuses when the
// pointer is within 5 pixels of the last point, which keeps the second click of a double click
// from adding a duplicate, or when there is no room. The first commit adds two vertices, the
// anchor and the end. Moving m_ptLast on is left to the callers, which still need the old point.
bool CGeoTessalyTool::PathCommit(gdi::HWND)
{
    const POINT last = m_pViewPort->WorldToClient_Point(m_ptLast);
    if (Near(last, m_ptCurrent, 5) || !VertexRoom())
        return false;
    const tagXPOINT_DBL world = m_pViewPort->ClientToWorld_Point(m_ptCurrent);
    if (m_nVertex == 0) {
        m_ptVertex[0] = m_ptLast;
        m_ptVertex[1] = world;
        m_nVertex = 2;
    } else {
        m_ptVertex[static_cast<std::size_t>(m_nVertex)] = world;
        ++m_nVertex;
    }
    return true;
}

void CGeoTessalyTool::CalcDistMouseMove(gdi::HWND wnd, unsigned, const POINT& p)
{
    PathBandMove(wnd, p);
    const tagXPOINT_DBL world = m_pViewPort->ClientToWorld_Point(p);
    // m_dDistance holds the committed segments and is not changed here: with 300 committed and 120
    // to the pointer the label shows 420.00 m, and the next move starts from 300 again.
    m_dTotalDistance = m_dDistance + WorldDistance(m_ptLast, world);
    const QString text = QString::fromStdString(FormatLength(m_dTotalDistance));
    if (m_wndDist) {
        const POINT at = maptools::ClientToScreen(wnd, POINT{p.x + 10, p.y + 10});
        const QRect measured = QFontMetrics(m_wndDist->font()).boundingRect(QRect(at.x, at.y, 0, 0), 0, text);
        m_wndDist->setText(text);
        m_wndDist->setGeometry(QRect(measured.left(), measured.top(), std::max(measured.width() - 5, 1),
                                     std::max(measured.height() - 2, 1)));
    }
    Notify(wnd, WM_TESSALY_BANDMOVED, 0, 0);
}

void CGeoTessalyTool::CalcDistLButtonUp(gdi::HWND wnd, unsigned, const POINT&)
{
    // Saved before the commit moves the anchor on, because the length of the new segment is
    // measured from it.
    const tagXPOINT_DBL previous = m_ptLast;
    if (!PathCommit(wnd))
        return;
    m_ptLast = m_ptVertex[static_cast<std::size_t>(m_nVertex - 1)];
    m_dDistance += WorldDistance(previous, m_ptLast);
    maptools::InvalidateRect(wnd, nullptr, false);
}

void CGeoTessalyTool::DrawLineMouseMove(gdi::HWND wnd, unsigned, const POINT& p)
{
    PathBandMove(wnd, p);
    Notify(wnd, WM_TESSALY_BANDMOVED, 0, 0);
}

void CGeoTessalyTool::DrawLineLButtonUp(gdi::HWND wnd, unsigned, const POINT&)
{
    const POINT previous = m_pViewPort->WorldToClient_Point(m_ptLast);
    if (!PathCommit(wnd))
        return;
    m_ptLast = m_ptVertex[static_cast<std::size_t>(m_nVertex - 1)];
    RECT r = Normalised(RECT{previous.x, previous.y, m_ptCurrent.x, m_ptCurrent.y});
    // Just the new segment has to be repainted; the margin of 10 pixels covers the width of the
    // pen and gives a level or upright line a rectangle with some extent.
    r = RECT{r.left - 10, r.top - 10, r.right + 10, r.bottom + 10};
    maptools::InvalidateRect(wnd, &r, false);
}

// ---- polygon and area

void CGeoTessalyTool::PolygonBand(gdi::Dc& dc)
{
    // A polygon needs three points, so with one or two vertices three slots are drawn; from three
    // on it is the committed ones plus the pointer's. Four vertices give five points.
    const int count = m_nVertex < 3 ? 3 : m_nVertex + 1;
    for (int i = 0; i < count; ++i)
        m_ptClient[static_cast<std::size_t>(i)] = m_pViewPort->WorldToClient_Point(m_ptVertex[static_cast<std::size_t>(i)]);
    dc.Polygon(m_ptClient.data(), count);
}

void CGeoTessalyTool::CalcAreaMouseMove(gdi::HWND wnd, unsigned, const POINT& p)
{
    const auto dc = maptools::GetWindowDC(wnd);
    std::unique_ptr<DrawObjects> objects;
    if (dc) {
        dc->SetROP2(R2_XORPEN);
        objects = std::make_unique<DrawObjects>(*dc, gdi::CreatePen(PS_DOT, 3, White), gdi::CreateSolidBrush(Blue));
        // The old band has to be erased before the pointer's slot is overwritten below, since its
        // shape is computed from that slot.
        if (!m_bBandErased)
            PolygonBand(*dc);
    }
    m_bBandErased = 0;
    m_ptCurrent = p;
    m_ptVertex[static_cast<std::size_t>(m_nVertex)] = m_pViewPort->ClientToWorld_Point(p);
    if (dc)
        PolygonBand(*dc);
    Notify(wnd, WM_TESSALY_BANDMOVED, 0, 0);
}

void CGeoTessalyTool::DrawPolygonMouseMove(gdi::HWND wnd, unsigned flags, const POINT& p)
{
    CalcAreaMouseMove(wnd, flags, p);
}

void CGeoTessalyTool::CalcAreaLButtonUp(gdi::HWND wnd, unsigned, const POINT&)
{
    if (m_nVertex == 0) {
        m_nVertex = 1;
        // The start point goes into slots 0 and 2, and the moves fill slot 1. The three-point band
        // is then a line from the start to the pointer and back, until a second vertex is
        // committed.
        m_ptVertex[0] = m_ptVertex[2] = m_ptLast;
    } else {
        // When the array is full the point is dropped and the operation stays open with the
        // vertices it has.
        if (!VertexRoom())
            return;
        m_ptVertex[static_cast<std::size_t>(m_nVertex)] = m_pViewPort->ClientToWorld_Point(m_ptCurrent);
        ++m_nVertex;
    }
    m_ptLast = m_pViewPort->ClientToWorld_Point(m_ptCurrent);
    maptools::InvalidateRect(wnd, nullptr, false);
}

void CGeoTessalyTool::DrawPolygonLButtonUp(gdi::HWND wnd, unsigned flags, const POINT& p)
{
    CalcAreaLButtonUp(wnd, flags, p);
}

// ---- rectangle

void CGeoTessalyTool::DrawRectangleLButtonDown(gdi::HWND wnd, unsigned, const POINT& p)
{
    m_bBandErased = 0;
    maptools::SetCapture(wnd);
    m_ptStart = m_ptCurrent = p;
    if (const auto dc = maptools::GetWindowDC(wnd)) {
        dc->SetROP2(R2_XORPEN);
        DrawObjects objects(*dc, gdi::CreatePen(PS_DASH, 2, White), gdi::CreateSolidBrush(RGB(0, 64, 64)));
        DrawRect(*dc, RECT{m_ptStart.x, m_ptStart.y, m_ptCurrent.x, m_ptCurrent.y});
    }
    // Set at the press, so a rectangle has no dead zone and follows the pointer from the first
    // move.
    m_bDragged = 1;
    m_nDragState = 0;
}

void CGeoTessalyTool::DrawRectangleMouseMove(gdi::HWND wnd, unsigned, const POINT& p)
{
    const auto dc = maptools::GetWindowDC(wnd);
    std::unique_ptr<DrawObjects> objects;
    if (dc) {
        dc->SetROP2(R2_XORPEN);
        objects = std::make_unique<DrawObjects>(*dc, gdi::CreatePen(PS_DASH, 2, White), gdi::CreateSolidBrush(RGB(0, 64, 64)));
        if (!m_bBandErased)
            DrawRect(*dc, RECT{m_ptStart.x, m_ptStart.y, m_ptCurrent.x, m_ptCurrent.y});
    }
    m_bBandErased = 0;
    m_ptCurrent = p;
    if (dc)
        DrawRect(*dc, RECT{m_ptStart.x, m_ptStart.y, m_ptCurrent.x, m_ptCurrent.y});
}

void CGeoTessalyTool::DrawRectangleLButtonUp(gdi::HWND wnd, unsigned flags, const POINT& p)
{
    // Built from the last move's point and not from the release point, so it matches the band on
    // the surface.
    const RECT box{m_ptStart.x, m_ptStart.y, m_ptCurrent.x, m_ptCurrent.y};
    if (!m_bBandErased) {
        if (const auto dc = maptools::GetWindowDC(wnd)) {
            dc->SetROP2(R2_XORPEN);
            DrawObjects objects(*dc, gdi::CreatePen(PS_DOT, 1, White), Hollow());
            DrawRect(*dc, box);
        }
    }
    // Must be set before End, whose finish message lets the window read the box.
    m_rcBox = Normalised(box);
    End(wnd, flags, p);
    maptools::InvalidateRect(wnd, nullptr, false);
}

// ---- circle

int CGeoTessalyTool::CircleClient(POINT centre, POINT edge)
{
    // Scales the unit ring by the distance from centre to edge. For a centre of (100, 100) and an
    // edge at (103, 104) the radius is 5, so the first point is (105, 100). The points keep the
    // fractional radius, while the returned one is cut to whole pixels.
    const double dx = static_cast<double>(edge.x) - centre.x;
    const double dy = static_cast<double>(edge.y) - centre.y;
    const double r = std::sqrt(dx * dx + dy * dy);
    const auto& unit = CirclePoints();
    for (std::size_t i = 0; i < unit.size(); ++i)
        m_ptClient[i] = POINT{static_cast<std::int32_t>(centre.x + unit[i].x * r * 0.001),
                              static_cast<std::int32_t>(centre.y + unit[i].y * r * 0.001)};
    return static_cast<int>(r);
}

void CGeoTessalyTool::DrawCircleLButtonDown(gdi::HWND wnd, unsigned, const POINT& p)
{
    m_bBandErased = 0;
    maptools::SetCapture(wnd);
    m_ptStart = m_ptCurrent = p;
    for (int i = 0; i < m_nCirclePoint; ++i)
        m_ptClient[static_cast<std::size_t>(i)] = p;
    if (const auto dc = maptools::GetWindowDC(wnd)) {
        DrawObjects objects(*dc, gdi::CreatePen(PS_SOLID, 3, White), gdi::CreateSolidBrush(Blue));
        dc->Polyline(m_ptClient.data(), m_nCirclePoint);
    }
}

void CGeoTessalyTool::DrawCircleMouseMove(gdi::HWND wnd, unsigned, const POINT& p)
{
    const POINT c = m_ptStart;
    const auto dc = maptools::GetWindowDC(wnd);
    std::unique_ptr<DrawObjects> objects;
    if (dc) {
        dc->SetROP2(R2_XORPEN);
        dc->SetTextAlign(TA_CENTER | TA_TOP);
        objects = std::make_unique<DrawObjects>(*dc, gdi::CreatePen(PS_SOLID, 3, White), gdi::CreateSolidBrush(RGB(255, 0, 0)));
        if (!m_bBandErased) {
            // The shared point array may hold something else by now, so the old circle is computed
            // again from the previous pointer position before it is erased.
            CircleClient(c, m_ptCurrent);
            dc->Polygon(m_ptClient.data(), m_nCirclePoint);
        }
        if (m_bCircleDist) {
            // In circle mode m_dDistance holds the character count of the last radius text and not
            // a length. Twice as many spaces are written in its place: 50.00 m has 7 characters
            // and gives 14. A new operation starts at 0, so its first move writes an empty string.
            const int n = m_dDistance > 0 ? static_cast<int>(std::ceil(m_dDistance)) : 0;
            dc->TextOut(c.x, c.y, std::string(static_cast<std::size_t>(2 * n), ' '));
        }
    }
    m_bBandErased = 0;
    m_ptCurrent = p;
    const int r = CircleClient(c, p);
    if (dc)
        dc->Polygon(m_ptClient.data(), m_nCirclePoint);
    if (m_bCircleDist) {
        const double radius = m_pViewPort->ClientToWorld(r);
        // A radius of 10 or less is not labelled, and the stored character count stays as it was.
        if (radius > 10.0) {
            const std::string text = FormatLength(radius);
            m_dDistance = static_cast<double>(QString::fromStdString(text).size());
            if (dc)
                dc->TextOut(c.x, c.y, text);
        }
    }
    Notify(wnd, WM_TESSALY_BANDMOVED, 0, 0);
}

void CGeoTessalyTool::DrawCircleLButtonUp(gdi::HWND wnd, unsigned flags, const POINT& p)
{
    const POINT c = m_ptStart;
    CircleClient(c, m_ptCurrent);
    if (!m_bBandErased) {
        if (const auto dc = maptools::GetWindowDC(wnd)) {
            DrawObjects objects(*dc, gdi::CreatePen(PS_SOLID, 3, White), gdi::CreateSolidBrush(Blue));
            dc->Polyline(m_ptClient.data(), m_nCirclePoint);
        }
    }
    // Runs from the centre to the pointer, so it is not the box around the circle.
    m_rcBox = Normalised(RECT{c.x, c.y, m_ptCurrent.x, m_ptCurrent.y});
    // The last point repeats the first and is left out of the count, though it is stored too. The
    // vertices are filled in before End, so the finish handler can read the circle as a polygon.
    m_nVertex = m_nCirclePoint - 1;
    for (int i = 0; i < m_nCirclePoint; ++i)
        m_ptVertex[static_cast<std::size_t>(i)] = m_pViewPort->ClientToWorld_Point(m_ptClient[static_cast<std::size_t>(i)]);
    End(wnd, flags, p);
    maptools::InvalidateRect(wnd, nullptr, false);
}
