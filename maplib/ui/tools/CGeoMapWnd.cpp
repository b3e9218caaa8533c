#include "maplib/ui/tools/CGeoMapWnd.h"

#include <QCursor>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTimerEvent>

#include <exception>

namespace {

template <typename Step>
void Guarded(Step&& step)
{
    try {
        step();
    } catch (const std::exception&) {
        // A failed tool step leaves the window as it is; the next paint shows the state.
    }
}

POINT ClientPoint(const QMouseEvent* event)
{
    const QPoint p = event->position().toPoint();
    return POINT{p.x(), p.y()};
}

}  // namespace

unsigned MouseFlags(const QMouseEvent* event)
{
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

CGeoMapWnd::CGeoMapWnd(QWidget* parent)
    : QWidget(parent), m_pTool(std::make_unique<CGeoTessalyTool>(&m_View)), m_PanTool(&m_View), m_ScrollTool(&m_View)
{
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
    m_pTool->m_TitleTip.Create(this);
}

CGeoMapWnd::~CGeoMapWnd() = default;

bool CGeoMapWnd::event(QEvent* event)
{
    if (event->type() == gdi::WindowMessage::EventType()) {
        const auto* message = static_cast<gdi::WindowMessage*>(event);
        const Notification note{message->Message(), message->WParam(), message->LParam()};
        notifications.push_back(note);
        if (onNotify)
            Guarded([&] { onNotify(note); });
        return true;
    }
    return QWidget::event(event);
}

void CGeoMapWnd::resizeEvent(QResizeEvent*)
{
    m_Surface = QImage(width(), height(), QImage::Format_RGB32);
    m_Surface.fill(Qt::white);
    const RECT client{0, 0, width(), height()};
    m_View.SetWindowInfo(&client, 1);
    m_View.SetRedrawFlag();
    InvalidateRect(nullptr, true);
}

void CGeoMapWnd::Paint()
{
    if (m_Surface.isNull())
        return;
    m_bInvalid = false;
    ++m_nDrawCycles;
    gdi::Dc dc(&m_Surface);
    m_View.DrawBegin(this, &dc);
    if (onDraw && m_View.GetDrawDC())
        Guarded([&] { onDraw(m_View, *m_View.GetDrawDC()); });
    m_View.Flush();
    Guarded([&] { m_pTool->OnRefresh(this, &dc); });
}

bool CGeoMapWnd::UpdateWindow()
{
    if (!m_bInvalid)
        return false;
    Paint();
    update();
    return true;
}

void CGeoMapWnd::paintEvent(QPaintEvent*)
{
    if (m_bInvalid)
        Paint();
    QPainter painter(this);
    painter.drawImage(0, 0, m_Surface);
}

std::unique_ptr<gdi::Dc> CGeoMapWnd::GetWindowDC()
{
    if (m_Surface.isNull())
        return nullptr;
    update();
    return std::make_unique<gdi::Dc>(&m_Surface);
}

RECT CGeoMapWnd::GetClientRect() const { return RECT{0, 0, width(), height()}; }

void CGeoMapWnd::InvalidateRect(const RECT*, bool)
{
    // The surface is repainted whole; a part of it would be drawn no differently.
    m_bInvalid = true;
    update();
}

void CGeoMapWnd::SetCapture()
{
    m_bCapture = true;
    if (isVisible())
        grabMouse();
}

void CGeoMapWnd::ReleaseCapture()
{
    if (m_bCapture && isVisible())
        releaseMouse();
    m_bCapture = false;
}

bool CGeoMapWnd::SetFocus()
{
    const bool had = hasFocus();
    if (!had)
        setFocus(Qt::MouseFocusReason);
    return had;
}

bool CGeoMapWnd::SetTimer(unsigned id, int milliseconds)
{
    KillTimer(id);
    const int timer = startTimer(milliseconds);
    if (timer == 0)
        return false;
    m_Timers[id] = timer;
    return true;
}

void CGeoMapWnd::KillTimer(unsigned id)
{
    const auto found = m_Timers.find(id);
    if (found == m_Timers.end())
        return;
    killTimer(found->second);
    m_Timers.erase(found);
}

POINT CGeoMapWnd::ClientToScreen(POINT point) const
{
    const QPoint global = mapToGlobal(QPoint(point.x, point.y));
    return POINT{global.x(), global.y()};
}

void CGeoMapWnd::SetCursor(const QCursor& cursor) { setCursor(cursor); }

void CGeoMapWnd::timerEvent(QTimerEvent* event)
{
    for (const auto& [id, timer] : m_Timers) {
        if (timer != event->timerId())
            continue;
        const unsigned windowTimer = id;
        Guarded([&] {
            if (windowTimer == CGeoScrollTool::ScrollTimer)
                m_ScrollTool.OnTimer(this, windowTimer);
            else
                m_pTool->OnTimer(windowTimer);
        });
        return;
    }
}

void CGeoMapWnd::mousePressEvent(QMouseEvent* event)
{
    const POINT p = ClientPoint(event);
    const unsigned flags = MouseFlags(event);
    Guarded([&] {
        if (event->button() == Qt::LeftButton) {
            m_pTool->OnLButtonDown(this, flags, p);
        } else if (event->button() == Qt::RightButton) {
            m_PanTool.OnButtonDown(this, flags, p);
        } else if (event->button() == Qt::MiddleButton) {
            CPoint at(p);
            if (m_ScrollTool.IsReady(this, at)) {
                m_ScrollTool.OnButtonDown(this, flags, at);
                m_bScrolling = true;
            }
        }
    });
}

void CGeoMapWnd::mouseReleaseEvent(QMouseEvent* event)
{
    const POINT p = ClientPoint(event);
    const unsigned flags = MouseFlags(event);
    Guarded([&] {
        if (event->button() == Qt::LeftButton) {
            m_pTool->OnLButtonUp(this, flags, p);
        } else if (event->button() == Qt::RightButton) {
            m_PanTool.OnButtonUp(this, flags, p);
        } else if (event->button() == Qt::MiddleButton && m_bScrolling) {
            m_bScrolling = false;
            m_ScrollTool.OnButtonUp(this, flags, CPoint(p));
        }
    });
}

void CGeoMapWnd::mouseMoveEvent(QMouseEvent* event)
{
    const POINT p = ClientPoint(event);
    const unsigned flags = MouseFlags(event);
    Guarded([&] {
        m_pTool->OnMouseMove(this, flags, p);
        m_PanTool.OnMouseMove(this, flags, p);
        m_ScrollTool.OnMouseMove(this, flags, CPoint(p));
    });
}

void CGeoMapWnd::mouseDoubleClickEvent(QMouseEvent* event)
{
    const POINT p = ClientPoint(event);
    const unsigned flags = MouseFlags(event);
    Guarded([&] {
        if (event->button() == Qt::LeftButton)
            m_pTool->OnLButtonDblClk(this, flags, p);
    });
}

void CGeoMapWnd::keyPressEvent(QKeyEvent* event)
{
    bool consumed = false;
    Guarded([&] {
        const MSG msg = KeyMessage(this, WM_KEYDOWN, event);
        consumed = m_pTool->PreTranslateMessage(&msg) != 0;
    });
    if (!consumed)
        QWidget::keyPressEvent(event);
}

void CGeoMapWnd::keyReleaseEvent(QKeyEvent* event)
{
    Guarded([&] {
        const MSG msg = KeyMessage(this, WM_KEYUP, event);
        m_pTool->PreTranslateMessage(&msg);
    });
    QWidget::keyReleaseEvent(event);
}
