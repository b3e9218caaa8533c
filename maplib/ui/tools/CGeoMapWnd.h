// A map window: a widget with a view port and the three mouse tools, as a host of the tools. It
// keeps its picture on a surface: a paint runs one draw cycle of the view port onto the surface and
// then the multipurpose tool's overlays; the tools' XOR bands go straight onto the surface, so the
// next paint wipes them. Left button, moves, double clicks, keys and timer 99 go to the
// multipurpose tool, the right button to the panning tool, the middle button to the scrolling tool
// (when it is ready) and its timer 1. The tool's notifications are taken synchronously.
#pragma once

#include "maplib/core/CGeoViewPort.h"
#include "maplib/ui/tools/CGeoPanningTool.h"
#include "maplib/ui/tools/CGeoScrollTool.h"
#include "maplib/ui/tools/CGeoTessalyTool.h"
#include "maplib/ui/tools/CSurfaceHost.h"

#include <functional>
#include <vector>

class CGeoMapWnd : public CSurfaceHost {
public:
    struct Notification {
        std::uint32_t message = 0;
        std::intptr_t wParam = 0;
        std::intptr_t lParam = 0;
    };

    explicit CGeoMapWnd(QWidget* parent = nullptr);
    ~CGeoMapWnd() override;

    CGeoViewPort& View() { return m_View; }
    CGeoTessalyTool& Tool() { return *m_pTool; }
    CGeoPanningTool& PanTool() { return m_PanTool; }
    CGeoScrollTool& ScrollTool() { return m_ScrollTool; }

    // Runs the pending paint at once, as UpdateWindow does; true when there was one.
    bool UpdateWindow();
    // Draw cycles run so far.
    int DrawCycles() const { return m_nDrawCycles; }

    // What a draw cycle draws on the view port's drawing DC (hosts and tests).
    std::function<void(CGeoViewPort&, gdi::Dc&)> onDraw;
    // Called synchronously for every tool notification; the list below keeps them too.
    std::function<void(const Notification&)> onNotify;
    std::vector<Notification> notifications;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void OnWindowTimer(unsigned id) override;

private:
    void Paint();

    CGeoViewPort m_View;
    std::unique_ptr<CGeoTessalyTool> m_pTool;
    CGeoPanningTool m_PanTool;
    CGeoScrollTool m_ScrollTool;
    bool m_bScrolling = false;
    int m_nDrawCycles = 0;
};
