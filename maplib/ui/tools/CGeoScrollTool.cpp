/*
 * Scrolls by a timer from a press near the window's edge to its release. IsReady measures the
 * client area and decides whether a press may start, OnMouseMove just stores the pointer, and each
 * tick scrolls by the stored position, so a resting pointer keeps the map moving. IsReady must run
 * before the press, because it sets m_ptCenter and m_rcClient, which the ticks use.
 */
#include "maplib/ui/tools/CGeoScrollTool.h"

#include "maplib/core/CGeoViewPort.h"
#include "maplib/ui/tools/ToolHost.h"

#include <algorithm>
#include <cmath>

CGeoScrollTool::CGeoScrollTool(CGeoViewPort* viewPort) : m_pViewPort(viewPort) {}

namespace {
bool Inside(const RECT& r, const POINT& p) { return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom; }
}  // namespace

int CGeoScrollTool::IsReady(gdi::HWND wnd, CPoint& p)
{
    if (!m_bEnabled)
        return 0;
    if (!m_bButtonDown) {
        RECT client = maptools::GetClientRect(wnd);
        if (client.left > client.right)
            std::swap(client.left, client.right);
        if (client.top > client.bottom)
            std::swap(client.top, client.bottom);
        m_rcClient = client;
        m_rcInner = RECT{client.left + EdgeZone, client.top + EdgeZone, client.right - EdgeZone, client.bottom - EdgeZone};
        m_ptCenter = POINT{(client.left + client.right) / 2, (client.top + client.bottom) / 2};
        // In a 400 by 300 client (10, 150) is in the zone and (200, 150) is not. In a client
        // narrower than 60 pixels the inner rectangle is inverted and holds no point, so the whole
        // client is zone.
        m_bInZone = Inside(m_rcClient, p) && !Inside(m_rcInner, p);
        if (maptools::HasCapture(wnd))
            return 0;
    }
    return m_bInZone == 1;
}

void CGeoScrollTool::OnButtonDown(gdi::HWND wnd, unsigned, const CPoint& p)
{
    if (!m_bEnabled || m_bButtonDown)
        return;
    m_bButtonDown = 1;
    m_ptMouse = p;
    maptools::SetFocus(wnd);
    maptools::SetCapture(wnd);
    // m_bTimer records that the timer started and BeginScroll ran, so the release calls EndScroll
    // just for a scroll that began.
    if (maptools::SetTimer(wnd, ScrollTimer, 10)) {
        m_pViewPort->BeginScroll();
        m_bTimer = 1;
    }
}

void CGeoScrollTool::OnButtonUp(gdi::HWND wnd, unsigned, const CPoint&)
{
    if (!m_bButtonDown)
        return;
    maptools::ReleaseCapture(wnd);
    if (m_bTimer) {
        maptools::KillTimer(wnd, ScrollTimer);
        m_bTimer = 0;
        m_pViewPort->EndScroll();
        m_pViewPort->SetRedrawFlag();
        maptools::InvalidateRect(wnd, &m_rcClient, false);
    }
    m_bButtonDown = 0;
}

void CGeoScrollTool::OnMouseMove(gdi::HWND, unsigned, const CPoint& p) { m_ptMouse = p; }

void CGeoScrollTool::OnTimer(gdi::HWND wnd, unsigned)
{
    // With one world unit per pixel, a centre at 200 and the pointer at 390, dx is −190 and Scroll
    // gets 47.5.
    const double dx = m_pViewPort->ClientToWorld_X(m_ptCenter.x) - m_pViewPort->ClientToWorld_X(m_ptMouse.x);
    const double dy = m_pViewPort->ClientToWorld_Y(m_ptCenter.y) - m_pViewPort->ClientToWorld_Y(m_ptMouse.y);
    m_pViewPort->Scroll(dx * -0.25, dy * -0.25);
    SetDownCursor();
    m_pViewPort->SetRedrawFlag();
    maptools::InvalidateRect(wnd, &m_rcClient, false);
}

void CGeoScrollTool::SetDownCursor()
{
    if (!m_bEnabled) {
        maptools::SetCursor(nullptr, maptools::CursorArrow);
        return;
    }
    // Client y grows downwards, so positive angles point down. A pointer straight above the centre
    // gives −90 and direction 0; one straight to the right gives 0, which no branch takes, so the
    // preset 2 stays.
    const double a = std::atan2(static_cast<double>(m_ptMouse.y) - m_ptCenter.y,
                                static_cast<double>(m_ptMouse.x) - m_ptCenter.x) * 57.29579143313326;
    int direction = 2;
    if (a > 0 && a < 23)
        direction = 2;
    else if (a >= 23 && a < 68)
        direction = 3;
    else if (a >= 68 && a < 113)
        direction = 4;
    else if (a >= 113 && a < 158)
        direction = 5;
    else if (a >= 158 || a < -158)
        direction = 6;
    else if (a < -113)
        direction = 7;
    else if (a < -68)
        direction = 0;
    else if (a < -23)
        direction = 1;
    m_nDirection = direction;
    maptools::SetCursor(nullptr, m_nCursor[static_cast<std::size_t>(direction)]);
}
