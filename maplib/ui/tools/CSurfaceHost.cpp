/*
 * Gives a Qt widget the window calls that drawing tools expect: a drawing surface, mouse capture,
 * focus, cursor and numbered timers. Drawing goes into the image m_Surface through GetWindowDC, so
 * ResizeSurface has to run first. Timer ids chosen by the caller are mapped to Qt's own in
 * m_Timers, and timerEvent translates them back for OnWindowTimer.
 */
#include "maplib/ui/tools/CSurfaceHost.h"

#include "maplib/ui/tools/CGeoTessalyTool.h"

#include <QMouseEvent>
#include <QTimerEvent>

unsigned MouseFlags(const QMouseEvent* event)
{
    // Qt's buttons() holds the state after the event, so a left release arrives without
    // MK_LBUTTON.
    unsigned flags = 0;
    const Qt::MouseButtons buttons = event->buttons();
    if (buttons & Qt::LeftButton)
        flags |= MK_LBUTTON;
    if (buttons & Qt::RightButton)
        flags |= MK_RBUTTON;
    if (buttons & Qt::MiddleButton)
        flags |= MK_MBUTTON;
    if (event->modifiers() & Qt::ShiftModifier)
        flags |= MK_SHIFT;
    if (event->modifiers() & Qt::ControlModifier)
        flags |= MK_CONTROL;
    return flags;
}

CSurfaceHost::CSurfaceHost(QWidget* parent) : QWidget(parent) {}

void CSurfaceHost::ResizeSurface()
{
    // The old picture is lost, and a zero width or height leaves a null image, for which
    // GetWindowDC returns null.
    m_Surface = QImage(width(), height(), QImage::Format_RGB32);
    m_Surface.fill(Qt::white);
}

std::unique_ptr<gdi::Dc> CSurfaceHost::GetWindowDC()
{
    if (m_Surface.isNull())
        return nullptr;
    // update() only queues a paint, so what the caller draws next is still included.
    update();
    return std::make_unique<gdi::Dc>(&m_Surface);
}

RECT CSurfaceHost::GetClientRect() const { return RECT{0, 0, width(), height()}; }

void CSurfaceHost::InvalidateRect(const RECT*, bool)
{
    // The surface is repainted whole; a part of it would be drawn no differently.
    m_bInvalid = true;
    update();
}

void CSurfaceHost::SetCapture()
{
    m_bCapture = true;
    if (isVisible())
        grabMouse();
}

void CSurfaceHost::ReleaseCapture()
{
    if (m_bCapture && isVisible())
        releaseMouse();
    m_bCapture = false;
}

bool CSurfaceHost::SetFocus()
{
    const bool had = hasFocus();
    if (!had)
        setFocus(Qt::MouseFocusReason);
    return had;
}

bool CSurfaceHost::SetTimer(unsigned id, int milliseconds)
{
    // Without this, reusing an id would leave its earlier Qt timer running with no entry to stop
    // it by.
    KillTimer(id);
    const int timer = startTimer(milliseconds);
    if (timer == 0)
        return false;
    m_Timers[id] = timer;
    return true;
}

void CSurfaceHost::KillTimer(unsigned id)
{
    const auto found = m_Timers.find(id);
    if (found == m_Timers.end())
        return;
    killTimer(found->second);
    m_Timers.erase(found);
}

POINT CSurfaceHost::ClientToScreen(POINT point) const
{
    const QPoint global = mapToGlobal(QPoint(point.x, point.y));
    return POINT{global.x(), global.y()};
}

void CSurfaceHost::SetCursor(const QCursor& cursor) { setCursor(cursor); }

void CSurfaceHost::timerEvent(QTimerEvent* event)
{
    for (const auto& [id, timer] : m_Timers) {
        if (timer == event->timerId()) {
            OnWindowTimer(id);
            // Leave at once: the handler may set or kill timers, which would invalidate the loop's
            // iterator.
            return;
        }
    }
}
