/*
 * Turns Qt events into calls on the mouse tools and keeps a picture surface that the paint event
 * copies to the screen. While m_bInvalid is set, Paint first rebuilds that picture: onDraw fills
 * the view port, then the multipurpose tool adds its overlays. The event handlers run tool calls
 * and callbacks through Guarded, so a thrown std::exception ends that step and not the event loop.
 * The tools share m_View, whose window size must follow each resize.
 */
#include "maplib/ui/tools/CGeoMapWnd.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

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

// The tools get the address of m_View, which is declared before them and so outlives them. Mouse
// tracking is needed for moves with no button down, which start the tool's tip timer.
CGeoMapWnd::CGeoMapWnd(QWidget* parent)
    : CSurfaceHost(parent), m_pTool(std::make_unique<CGeoTessalyTool>(&m_View)), m_PanTool(&m_View), m_ScrollTool(&m_View)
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
        // The note is stored before onNotify runs, so the callback finds it in the list and it
        // stays there if the callback throws.
        notifications.push_back(note);
        if (onNotify)
            Guarded([&] { onNotify(note); });
        return true;
    }
    return QWidget::event(event);
}

void CGeoMapWnd::resizeEvent(QResizeEvent*)
{
    ResizeSurface();
    const RECT client{0, 0, width(), height()};
    m_View.SetWindowInfo(&client, 1);
    m_View.SetRedrawFlag();
    InvalidateRect(nullptr, true);
}

void CGeoMapWnd::Paint()
{
    if (m_Surface.isNull())
        return;
    // Cleared before drawing, so that a flag set again while onDraw or the tool runs is kept for
    // another paint.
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
    // The surface is current by now, so the queued paint event has just the copy to the screen
    // left to do.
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

void CGeoMapWnd::OnWindowTimer(unsigned id)
{
    Guarded([&] {
        if (id == CGeoScrollTool::ScrollTimer)
            m_ScrollTool.OnTimer(this, id);
        else
            m_pTool->OnTimer(id);
    });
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
            // m_bScrolling remembers that the scrolling tool took this press; after a refused
            // press it stays false and the release is ignored.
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
        // Qt sends this in place of the second press, so the tool gets down, up, double click, up.
        if (event->button() == Qt::LeftButton)
            m_pTool->OnLButtonDblClk(this, flags, p);
    });
}

void CGeoMapWnd::keyPressEvent(QKeyEvent* event)
{
    // Stays false when the tool throws, so the key still reaches the base class.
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
