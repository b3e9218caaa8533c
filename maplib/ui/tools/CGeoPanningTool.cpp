/*
 * Moves the view by the pointer's offset from m_ptStart, in one of two ways chosen at each move.
 * With a back buffer on a slow system the picture is just blitted at an offset and the view
 * changes once, at the release. Otherwise each move changes the view and restarts the offset from
 * the new point, so the release adds no more than the rest. Moves and releases do nothing until a
 * press has set m_bDragging.
 */
#include "maplib/ui/tools/CGeoPanningTool.h"

#include "maplib/core/CGeoViewPort.h"
#include "maplib/ui/tools/ToolHost.h"

#include <cstdlib>

void CGeoPanningTool::OnButtonDown(gdi::HWND wnd, unsigned, const POINT& p)
{
    if (m_bDragging)
        return;
    maptools::SetCapture(wnd);
    if (!maptools::SetFocus(wnd))
        maptools::InvalidateRect(wnd, nullptr, false);
    m_bDragging = 1;
    m_bMoved = 0;
    m_ptCurrent = m_ptStart = p;
    m_hDC = nullptr;
}

// The zoom counts as world units per pixel, and world y grows upwards while client y grows
// downwards, hence the opposite signs. With a zoom of 2, a drag of (10, 5) takes the centre from
// (1000, 1000) to (980, 1010).
void CGeoPanningTool::Recentre(int dx, int dy, int noHistory)
{
    // The world point that was under the centre moves by exactly (dx, dy) pixels. Taking the world
    // point of the client pixel (W / 2 − dx, H / 2 − dy) instead would shift an odd-sized view by
    // another half pixel at every pan, and the markers by a pixel more than the drag.
    const tagXPOINT_DBL centre = m_pViewPort->GetViewCenter();
    const double zoom = m_pViewPort->GetZoomValue();
    m_pViewPort->SetCenter(centre.x - dx * zoom, centre.y + dy * zoom, noHistory);
}

void CGeoPanningTool::OnMouseMove(gdi::HWND wnd, unsigned, const POINT& p)
{
    if (!m_bDragging)
        return;
    // A shift of (2, 2) is still a click, one of (3, 0) starts the drag. Once started, coming back
    // near the start does not cancel it.
    if (!m_bMoved) {
        if (std::abs(p.x - m_ptStart.x) < DeadZone && std::abs(p.y - m_ptStart.y) < DeadZone)
            return;
        m_bMoved = 1;
        maptools::SetCursor(wnd, 2004);
    }
    const int dx = p.x - m_ptStart.x;
    const int dy = p.y - m_ptStart.y;
    gdi::Bitmap* backBuffer = m_pViewPort->GetBitmap();
    if (backBuffer && !m_pViewPort->IsSystemFast()) {
        m_ptCurrent = p;
        const auto dc = maptools::GetWindowDC(wnd);
        if (!dc)
            return;
        m_hDC = dc.get();
        const RECT client = m_pViewPort->GetDeviceRect();
        const auto source = gdi::Dc::CreateCompatibleDC(dc.get());
        gdi::Bitmap* old = source->SelectObject(backBuffer);
        dc->BitBlt(dx, dy, client.right - client.left, client.bottom - client.top, *source, 0, 0);
        source->SelectObject(old);
        const gdi::HBRUSH background = gdi::CreateSolidBrush(m_pViewPort->GetBackgroundColor());
        RECT vertical = client;
        // The slide uncovers a strip on the side the picture leaves: in a client 400 wide, dx =
        // −20 clears x from 380 to 400 and dx = 20 clears 0 to 20. A zero offset gives an empty
        // strip.
        if (dx < 0)
            vertical.left = vertical.right + dx;
        else
            vertical.right = vertical.left + dx;
        RECT horizontal = client;
        if (dy > 0)
            horizontal.bottom = horizontal.top + dy;
        else
            horizontal.top = horizontal.bottom + dy;
        dc->FillRect(vertical, *background);
        dc->FillRect(horizontal, *background);
        m_hDC = nullptr;
        return;
    }
    if (!backBuffer)
        m_ptCurrent = p;
    Recentre(dx, dy, 0);
    m_ptStart = p;
    m_pViewPort->SetRedrawFlag();
    maptools::InvalidateRect(wnd, nullptr, true);
}

void CGeoPanningTool::OnButtonUp(gdi::HWND wnd, unsigned, const POINT& p)
{
    if (!m_bDragging)
        return;
    m_bDragging = 0;
    maptools::ReleaseCapture(wnd);
    if (m_bMoved) {
        Recentre(p.x - m_ptStart.x, p.y - m_ptStart.y, 0);
        m_pViewPort->SetRedrawFlag();
    }
    const RECT client = m_pViewPort->GetDeviceRect();
    maptools::InvalidateRect(wnd, &client, true);
}

void CGeoPanningTool::SetNormalCursor() { maptools::SetCursor(nullptr, 2004); }
