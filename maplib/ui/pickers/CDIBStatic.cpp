/*
 * Draws a bitmap, or a cross in its place, into an off-screen image that paintEvent then copies
 * inside the frame. Loading and removing change m_DIB and ask for a repaint; the size and place of
 * the picture are worked out afresh at each paint. Drawing coordinates start at 0,0 of the
 * contents area, not of the widget.
 */
#include "maplib/ui/pickers/CDIBStatic.h"

#include <QPainter>

CDIBStatic::CDIBStatic(QWidget* parent) : QFrame(parent)
{
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setLineWidth(2);
}

bool CDIBStatic::LoadDib(const char* path)
{
    // The repaint follows a failed load as well, so the pane matches what m_DIB holds afterwards.
    const bool loaded = m_DIB.Load(path, kMaxPreviewPixels) != 0;
    DoRealizePalette();
    UpdateDib();
    return loaded;
}

void CDIBStatic::UpdateDib() { update(); }

void CDIBStatic::RemoveDib()
{
    m_DIB.Delete();
    UpdateDib();
}

void CDIBStatic::ClearDib(gdi::Dc& dc) const
{
    const QRect client(QPoint(0, 0), contentsRect().size());
    dc.FillRect(RECT{client.left() + 1, client.top() + 1, client.left() + client.width() - 1, client.top() + client.height() - 1},
                gdi::Brush(LOGBRUSH{BS_SOLID, RGB(255, 255, 255), 0}, true));
}

QRect CDIBStatic::PictureRect() const
{
    if (!IsValidDib())
        return {};
    const QRect a = QRect(QPoint(0, 0), contentsRect().size()).adjusted(1, 1, -1, -1);
    const int w = m_DIB.Width();
    const int h = m_DIB.Height();
    if (w <= 0 || h <= 0)
        return {};
    if (w < a.width() && h < a.height())
        return {a.left() + (a.width() - w) / 2, a.top() + (a.height() - h) / 2, w, h};
    // The smaller ratio keeps both sides inside. A 400 by 200 bitmap in a 100 by 100 area gives sx
    // 0.25 and sy 0.5, so the width rules: it is drawn 100 by 50, 25 pixels down.
    const double sx = static_cast<double>(a.width()) / w;
    const double sy = static_cast<double>(a.height()) / h;
    if (sy < sx) {
        const int width = static_cast<int>(static_cast<long long>(w) * a.height() / h);
        return {a.left() + (a.width() - width) / 2, a.top(), width, a.height()};
    }
    const int height = static_cast<int>(static_cast<long long>(h) * a.width() / w);
    return {a.left(), a.top() + (a.height() - height) / 2, a.width(), height};
}

void CDIBStatic::PaintDib(gdi::Dc& dc, bool valid) const
{
    ClearDib(dc);
    const QRect a = QRect(QPoint(0, 0), contentsRect().size()).adjusted(1, 1, -1, -1);
    if (!valid) {
        dc.SelectObject(gdi::CreatePen(PS_SOLID, 1, RGB(0, 0, 0)));
        // LineTo leaves out its end point, so both diagonals aim one pixel past the last one to be
        // drawn.
        const int right = a.left() + a.width();
        const int bottom = a.top() + a.height();
        dc.MoveTo(a.left(), a.top());
        dc.LineTo(right, bottom);
        dc.MoveTo(right - 1, a.top());
        dc.LineTo(a.left() - 1, bottom);
        return;
    }
    const QRect target = PictureRect();
    m_DIB.StretchPrint(&dc, target.left(), target.top(), target.width(), target.height(), 0, 0, SRCCOPY);
}

QImage CDIBStatic::Render() const
{
    // An empty contents area still gets one pixel, since a QImage without size is null and cannot
    // be painted on.
    QImage canvas(contentsRect().size().expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    canvas.fill(palette().color(QPalette::Window));
    gdi::Dc dc(&canvas);
    PaintDib(dc, IsValidDib());
    return canvas;
}

void CDIBStatic::paintEvent(QPaintEvent* event)
{
    QFrame::paintEvent(event);
    const QImage picture = Render();
    QPainter painter(this);
    painter.drawImage(contentsRect().topLeft(), picture);
}
