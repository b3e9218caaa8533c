// Drags the map with a held button: slides the back-buffer picture with the pointer and re-centres
// the view at the release, or (fast system, or no back buffer) re-centres at every step.
#pragma once

#include "platform/gdi/Dc.h"
#include "platform/gdi/Gdi.h"

class CGeoViewPort;

class CGeoPanningTool {
public:
    explicit CGeoPanningTool(CGeoViewPort* viewPort) : m_pViewPort(viewPort) {}
    CGeoPanningTool(const CGeoPanningTool&) = default;
    CGeoPanningTool& operator=(const CGeoPanningTool&) = default;

    void OnButtonDown(gdi::HWND wnd, unsigned flags, const POINT& p);
    void OnMouseMove(gdi::HWND wnd, unsigned flags, const POINT& p);
    void OnButtonUp(gdi::HWND wnd, unsigned flags, const POINT& p);
    void SetNormalCursor();

    static constexpr int DeadZone = 3;

    POINT m_ptStart;
    int m_bDragging = 0;
    POINT m_ptCurrent;
    gdi::HDC m_hDC = nullptr;  // only during one drag step
    int m_bMoved = 0;
    CGeoViewPort* m_pViewPort = nullptr;

private:
    // Centres the view on the world point under (W / 2 − dx, H / 2 − dy).
    void Recentre(int dx, int dy, int noHistory);
};
