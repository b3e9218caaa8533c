// Scrolls the view while a button is held within 30 pixels of the window's edges: a 10 ms timer
// moves the view centre a quarter of the way towards the pointer and shows an arrow for the
// direction.
#pragma once

#include "platform/gdi/Dc.h"
#include "platform/gdi/Gdi.h"

#include <array>

class CGeoViewPort;

class CGeoScrollTool {
public:
    static constexpr int EdgeZone = 30;
    static constexpr unsigned ScrollTimer = 1;

    explicit CGeoScrollTool(CGeoViewPort* viewPort);
    CGeoScrollTool(const CGeoScrollTool&) = default;
    CGeoScrollTool& operator=(const CGeoScrollTool&) = default;

    int IsReady(gdi::HWND wnd, CPoint& p);
    void OnButtonDown(gdi::HWND wnd, unsigned flags, const CPoint& p);
    void OnButtonUp(gdi::HWND wnd, unsigned flags, const CPoint& p);
    void OnMouseMove(gdi::HWND wnd, unsigned flags, const CPoint& p);
    void OnTimer(gdi::HWND wnd, unsigned id);
    void SetDownCursor();

    CGeoViewPort* m_pViewPort = nullptr;
    int m_bInZone = 0;
    int m_bButtonDown = 0;
    int m_bEnabled = 1;
    int m_nDirection = 0;
    std::array<int, 8> m_nCursor{2013, 2014, 2019, 2016, 2017, 2018, 2012, 2015};
    int m_bTimer = 0;
    RECT m_rcInner;
    RECT m_rcClient;
    POINT m_ptCenter;
    POINT m_ptMouse;
};
