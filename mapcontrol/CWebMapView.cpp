/*
 * Fetches the map from the server as a GIF picture for the current centre, zoom and window size,
 * and paints it with a scale bar. Draw leads: when the redraw flag is set it calls RequestMap,
 * which replaces the held picture only after the reply has passed its checks, and otherwise leaves
 * a text for Draw to show. The left button goes to one tool and the right button to the panning
 * tool, which alone receives moves while it drags. The tools, the request and the drawing share
 * one view port, so a change made by one is seen by the others.
 */
#include "mapcontrol/CWebMapView.h"
#include "maplib/io/Numbers.h"

#include "maplib/codecs/gif/CGifFile.h"
#include "maplib/core/DownloadLoop.h"
#include "maplib/ui/tools/ToolHost.h"

#include <QDebug>
#include <QPainter>

#include <algorithm>
#include <array>
#include <charconv>
#include <cstring>
#include <span>

namespace {

// One object for the whole program: a change through SetRequestTimeouts counts for the later
// requests of every view.
inet::Timeouts& Timeouts()
{
    static inet::Timeouts timeouts{.connectMs = 3000, .totalMs = 15000, .lowSpeedBytes = 256, .lowSpeedSeconds = 5};
    return timeouts;
}

// A number with six decimals, always with a point (the URL is read by the server, not the user).
std::string Fixed6(double value)
{
    const std::string text = io::FixedText(value, 6);
    // An empty text would leave an empty field between two separators, so zero is sent instead.
    return text.empty() ? std::string("0.000000") : text;
}

// The fixed request fields after the view: two numbers and 51 "1".
const std::string kRequestTail = "&1&0&" + std::string(51, '1');

}  // namespace

CWebMapView::CWebMapView()
{
    // The panning tool drags the back-buffer image and re-centres once at the end of the drag.
    m_ViewPort.SystemIsFast(0);
    m_pTool = std::make_unique<CGeoTessalyTool>(&m_ViewPort);
    m_pPanTool = std::make_unique<CGeoPanningTool>(&m_ViewPort);
    m_pScrollTool = std::make_unique<CGeoScrollTool>(&m_ViewPort);
}

// Draw returns early, with the tip still up, as long as no picture has arrived, so the tip is
// taken down here.
CWebMapView::~CWebMapView()
{
    HideWaitTip();
}

inet::Timeouts CWebMapView::RequestTimeouts() { return Timeouts(); }

void CWebMapView::SetRequestTimeouts(const inet::Timeouts& timeouts) { Timeouts() = timeouts; }

std::string CWebMapView::RequestUrl(int width, int height) const
{
    const tagXPOINT_DBL centre = m_ViewPort.GetViewCenter();
    // The path follows the base address directly, which must therefore end with a slash. A 580 x
    // 497 window centred on 1000.5, 2000 at zoom 3 gives
    // "&580&497&1000.500000&2000.000000&3.000000" before the fixed tail.
    return m_strBaseURL + "server/Nimbrel.dll?NormalMap2&" + std::to_string(width) + "&" + std::to_string(height) + "&" +
           Fixed6(centre.x) + "&" + Fixed6(centre.y) + "&" + Fixed6(m_ViewPort.GetZoomValue()) + kRequestTail;
}

void CWebMapView::Draw(gdi::Dc& dc, gdi::HWND wnd)
{
    // The bound has to be set before the fit, and the history starts from the fitted view. This
    // fit also overrides a zoom made before the first paint.
    if (m_bFirstPaint) {
        m_ViewPort.SetMapBound(m_MapBound);
        m_ViewPort.Fit();
        m_ViewPort.History().Init(&m_ViewPort);
        m_bFirstPaint = false;
    }
    const CGeoBound viewBound = m_ViewPort.GetViewBound();
    const RECT client = maptools::GetClientRect(wnd);
    m_ViewPort.SetBackgroundColor(Background);
    m_ViewPort.DrawBegin(wnd, &dc);
    // Keeps the flush to one per paint, whichever way the request ends.
    bool flushed = false;
    if (m_ViewPort.GetRedrawFlag()) {
        m_bWaitTip = true;
        const RECT rect = m_ViewPort.BoundToRect(&viewBound);
        const int cx = (rect.left + rect.right) / 2;
        const int cy = (rect.top + rect.bottom) / 2;
        m_TitleTip.Show(QRect(cx - 80, cy - 20, 80, 22),
                        "      지도를 그리는 중입니다..     \n      잠시 기다려 주십시오..     ", 0, 0);
        int size = 0;
        const int accepted = RequestMap(&size, wnd);
        if (!accepted) {
            // The notice goes into the back buffer, so that it stays until the next request.
            if (!m_strFailure.empty() && m_ViewPort.GetDrawDC())
                DrawNotice(*m_ViewPort.GetDrawDC(), client, m_strFailure);
            m_ViewPort.Flush();
            flushed = true;
        }
        // Null only until a first request succeeds. After a later failure it still holds the older
        // picture, which is not drawn again, and the paint goes on.
        if (m_Picture.isNull()) {
            if (!flushed)
                m_ViewPort.Flush();
            return;
        }
        // A valid but very small reply is kept as the current picture without being drawn.
        if (accepted && size >= MinDrawnReplyBytes && m_ViewPort.GetDrawDC())
            RenderPicture(*m_ViewPort.GetDrawDC(), m_ViewPort.GetDeviceRect(), m_Picture);
    }
    if (gdi::Dc* drawDC = m_ViewPort.GetDrawDC()) {
        // Anchored to the lower right corner: a 580 x 497 client area gives 420, 469 to 570, 492.
        const RECT bar{client.right - 160, client.bottom - 28, client.right - 10, client.bottom - 5};
        m_ViewPort.DrawScaleBar(drawDC, bar, m_ViewPort.GetZoomValue() * 1000, "m");
    }
    if (!flushed)
        m_ViewPort.Flush();
    // Comes after the flush, which would otherwise cover what the tool draws on the window.
    m_pTool->OnRefresh(wnd, &dc);
    HideWaitTip();
}

void CWebMapView::HideWaitTip()
{
    // Only a tip that Draw put up is hidden.
    if (!m_bWaitTip)
        return;
    if (m_TitleTip.isVisible()) {
        m_TitleTip.releaseMouse();
        m_TitleTip.hide();
    }
    m_bWaitTip = false;
}

int CWebMapView::RequestMap(int* size, gdi::HWND wnd)
{
    // Without an address there is no request and, the failure text being cleared, no notice
    // either.
    if (m_strBaseURL.empty()) {
        m_strFailure.clear();
        return 0;
    }
    const RECT client = maptools::GetClientRect(wnd);
    const std::string url = RequestUrl(client.right - client.left, client.bottom - client.top);
    ++m_nRequests;
    const int width = client.right - client.left;
    const int height = client.bottom - client.top;
    std::vector<std::uint8_t> bytes;
    const DownloadRequest request{.url = url, .agent = "Vantor2DXGeo", .maxBytes = MaxReplyBytes, .timeouts = RequestTimeouts()};
    const DownloadResult result = DownloadToMemory(request, bytes);
    const std::string_view body(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    std::string reason;
    // Assumed until the end: every way out but success leaves a text for the notice. The user sees
    // this general text or the one for size, while the exact reason goes to the log.
    m_strFailure = NoServerText;
    if (result.end == DownloadEnd::TooLarge) {
        m_strFailure = TooLargeText;
        reason = result.Reason();
    } else if (result.end == DownloadEnd::BadStatus) {
        reason = ReplyProblem(result.reply.status, body);
    } else if (!result.Ok()) {
        reason = result.Reason();
    } else {
        // A completed download may still carry something else, such as an HTML page sent with
        // status 200.
        reason = ReplyProblem(result.reply.status, body);
    }
    QImage picture;
    if (reason.empty()) {
        picture = LoadPictureFromMemory(bytes.data(), bytes.size(), width, height);
        // Only a picture of the size asked for is taken: a reply claiming another size is refused
        // before its pixels are decoded.
        if (picture.isNull())
            reason = "the answer is no GIF picture of " + std::to_string(width) + " x " + std::to_string(height) +
                     " pixels (" + std::to_string(bytes.size()) + " bytes)";
    }
    if (!reason.empty()) {
        qWarning().noquote() << QStringLiteral("Vantor2DXGeo: the map request %1 failed: %2")
                                    .arg(QString::fromStdString(url), QString::fromStdString(reason));
        return 0;
    }
    m_strFailure.clear();
    // The old picture is given up only here, after every check, so a failed request never loses
    // it.
    m_Picture = std::move(picture);
    if (size)
        *size = static_cast<int>(bytes.size());
    return 1;
}

// An empty result means that the reply can go on to decoding.
std::string CWebMapView::ReplyProblem(long status, std::string_view body)
{
    if (status < 200 || status > 299)
        return "HTTP status " + std::to_string(status);
    // Both GIF signatures, GIF87a and GIF89a, begin with these four characters.
    if (body.size() < 4 || body.substr(0, 4) != "GIF8")
        return "the answer is no GIF picture (" + std::to_string(body.size()) + " bytes)";
    return std::string();
}

QImage CWebMapView::LoadPictureFromMemory(const void* bytes, std::size_t count, int width, int height)
{
    if (!bytes || count == 0 || width <= 0 || height <= 0)
        return QImage();
    CGifFile reader;
    unsigned w = 0, h = 0;
    // The pixel limit is multiplied in 64 bits, as 70000 x 70000 would overflow 32.
    const std::vector<std::uint8_t> rgb =
        reader.GIFRead(std::span(static_cast<const std::uint8_t*>(bytes), count), &w, &h, "NormalMap2",
                       std::uint64_t{static_cast<unsigned>(width)} * static_cast<unsigned>(height));
    // The limit alone does not fix the shape: 497 x 580 has as many pixels as 580 x 497 and is
    // refused here. The length test keeps the copy below within the buffer; 580 x 497 needs 864780
    // bytes.
    if (rgb.empty() || w != static_cast<unsigned>(width) || h != static_cast<unsigned>(height) ||
        rgb.size() < std::size_t{w} * h * 3)
        return QImage();
    QImage picture(width, height, QImage::Format_RGB888);
    if (picture.isNull())
        return QImage();
    // Copied row by row because QImage pads its lines to four bytes: 581 pixels take 1743 bytes in
    // rgb but 1744 in the picture.
    for (unsigned row = 0; row < h; ++row)
        std::memcpy(picture.scanLine(static_cast<int>(row)), rgb.data() + std::size_t{row} * w * 3, std::size_t{w} * 3);
    return picture;
}

void CWebMapView::RenderPicture(gdi::Dc& dc, const RECT& rect, const QImage& picture)
{
    QPainter* painter = dc.Painter();
    if (picture.isNull() || !painter)
        return;
    // The picture is stretched to the rectangle if their sizes differ.
    painter->drawImage(QRect(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top), picture);
}

void CWebMapView::DrawNotice(gdi::Dc& dc, const RECT& client, const std::string& text)
{
    QPainter* painter = dc.Painter();
    if (!painter)
        return;
    // The font and pen set here must not carry over to later drawing with this painter.
    painter->save();
    QFont font = painter->font();
    font.setPixelSize(14);
    font.setBold(true);
    painter->setFont(font);
    painter->setPen(QColor(GetRValue(NoticeColour), GetGValue(NoticeColour), GetBValue(NoticeColour)));
    painter->drawText(QRect(client.left, client.top, client.right - client.left, client.bottom - client.top),
                      Qt::AlignCenter, QString::fromStdString(text));
    painter->restore();
}

int CWebMapView::SetWindow(gdi::HWND wnd)
{
    if (!wnd)
        return 0;
    const RECT client = maptools::GetClientRect(wnd);
    return m_ViewPort.SetWindowInfo(&client, 1);
}

void CWebMapView::OnLButtonDown(gdi::HWND wnd, unsigned flags, POINT point)
{
    // With the right button held, a left press is ignored so that it does not disturb a pan.
    if (flags & MK_RBUTTON)
        return;
    m_pTool->OnLButtonDown(wnd, flags, point);
}

void CWebMapView::OnLButtonUp(gdi::HWND wnd, unsigned flags, POINT point)
{
    if (flags & MK_RBUTTON)
        return;
    m_pTool->OnLButtonUp(wnd, flags, point);
}

void CWebMapView::OnMouseMove(gdi::HWND wnd, unsigned flags, POINT point)
{
    // During a drag neither the other tool nor the mouse position follows the pointer.
    if (m_pPanTool->m_bDragging) {
        if (flags & MK_RBUTTON) {
            m_pPanTool->OnMouseMove(wnd, flags, point);
            // Kept in case the release is lost: dragged to 200, 150 and next seen at 400, 300
            // without the button, the drag ends at 200, 150.
            m_ptDragged = point;
        } else {
            // The button came up without its release reaching the window: the drag ends where it was
            // last dragged to, not where the pointer went afterwards.
            m_pPanTool->OnButtonUp(wnd, flags, m_ptDragged);
        }
        return;
    }
    m_pTool->OnMouseMove(wnd, flags, point);
    m_pPanTool->OnMouseMove(wnd, flags, point);
    TrackMouse(point);
}

void CWebMapView::TrackMouse(POINT point)
{
    m_dMouseX = m_ViewPort.ClientToWorld_X(point.x);
    m_dMouseY = m_ViewPort.ClientToWorld_Y(point.y);
}

void CWebMapView::OnRButtonDown(gdi::HWND wnd, unsigned flags, POINT point)
{
    if (flags & MK_LBUTTON)
        return;
    m_pPanTool->OnButtonDown(wnd, flags, point);
    // A drag whose release is lost before any move then ends where it began.
    m_ptDragged = point;
}

void CWebMapView::OnRButtonUp(gdi::HWND wnd, unsigned flags, POINT point)
{
    // Without a drag there is nothing to finish, for instance when the press came with the left
    // button held.
    if (!m_pPanTool->m_bDragging)
        return;
    // A release away from the last move still counts: the picture is slid there first, so that a
    // release beyond the dead zone pans although no move reported it.
    m_pPanTool->OnMouseMove(wnd, flags | MK_RBUTTON, point);
    m_pPanTool->OnButtonUp(wnd, flags, point);
    // Done after the release, since the pan may have moved the view and the pointer then lies over
    // another world point.
    TrackMouse(point);
}

void CWebMapView::ZoomToArea(double x1, double x2, double y1, double y2)
{
    // The corners may come in either order.
    const CGeoBound area(std::min(x1, x2), std::max(x1, x2), std::min(y1, y2), std::max(y1, y2));
    m_ViewPort.ZoomArea(&area);
    // Leaves a margin: an area 1000 units wide that fills the window is then shown in 1200, with
    // 100 to spare on each side.
    m_ViewPort.ZoomOut(1.2);
    // Only marks the view; the caller has to invalidate the window.
    m_ViewPort.SetRedrawFlag();
}
