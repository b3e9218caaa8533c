// A window that hosts the mouse tools and keeps its picture on a surface (an image of its client
// size): what the tools ask of their window (ToolHost) answered over the surface, mouse capture,
// focus and window timers. A paint of the window shows the surface; the tools' XOR bands go straight
// onto it, so the next paint wipes them. The map window and the map control derive from it.
#pragma once

#include "maplib/ui/tools/ToolHost.h"

#include <QImage>
#include <QWidget>

#include <map>

class QMouseEvent;

class CSurfaceHost : public QWidget, public CToolHost {
public:
    explicit CSurfaceHost(QWidget* parent = nullptr);

    // The window's picture as it stands.
    const QImage& Surface() const { return m_Surface; }
    bool PaintPending() const { return m_bInvalid; }
    bool TimerRunning(unsigned id) const { return m_Timers.count(id) != 0; }

    // ---- CToolHost
    std::unique_ptr<gdi::Dc> GetWindowDC() override;
    RECT GetClientRect() const override;
    void InvalidateRect(const RECT* rect, bool erase) override;
    void SetCapture() override;
    void ReleaseCapture() override;
    bool HasCapture() const override { return m_bCapture; }
    bool SetFocus() override;
    bool SetTimer(unsigned id, int milliseconds) override;
    void KillTimer(unsigned id) override;
    POINT ClientToScreen(POINT point) const override;
    void SetCursor(const QCursor& cursor) override;

protected:
    // A window timer (SetTimer's id) went off.
    virtual void OnWindowTimer(unsigned id) = 0;
    void timerEvent(QTimerEvent* event) override;
    // A white surface of the window's size.
    void ResizeSurface();

    QImage m_Surface;
    bool m_bInvalid = true;

private:
    bool m_bCapture = false;
    std::map<unsigned, int> m_Timers;  // window timer id → Qt timer id
};

// The MK_ flags of a Qt mouse event.
unsigned MouseFlags(const QMouseEvent* event);
