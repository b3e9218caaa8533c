/*
 * Measures a text against the rectangle it belongs to and, when it is too wide, opens a frameless
 * window over that rectangle showing the whole text. Create has to come before Show, which refuses
 * to work without a parent to map its coordinates. A successful Show grabs the mouse, and HideTip
 * gives it back. The event handlers then find the widget under the pointer and post it a copy of
 * the event, so it reacts as if the tip had not been there.
 */
#include "maplib/ui/tools/CTitleTip.h"

#include "platform/gdi/Dc.h"
#include "platform/gdi/CodePage.h"

#include <QApplication>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <cstring>

CTipWindowBase::CTipWindowBase(const char* className, bool listTip)
    : QWidget(nullptr, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint), m_bListTip(listTip)
{
    setObjectName(QString::fromLatin1(className));
    setAttribute(Qt::WA_ShowWithoutActivating);
    // Without tracking, the tip would get moves only while a button is held, and leaving the text
    // would not hide it.
    setMouseTracking(true);
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, colours.color(QPalette::ToolTipBase));
    setPalette(colours);
}

bool CTipWindowBase::Create(QWidget* parent)
{
    m_pParentWnd = parent;
    setGeometry(0, 0, 0, 0);
    return true;
}

bool CTipWindowBase::Show(QRect rect, const std::string& text, int force, int xoffset)
{
    // A visible tip has to be hidden before it can show another text, and an application without a
    // focus widget gets none.
    if (isVisible() || !QApplication::focusWidget() || !m_pParentWnd)
        return false;
    // Kept in the tip's own coordinates, which mouseMoveEvent tests. With xoffset 4 and width 100
    // it spans x from -5 to 95: the cell plus one pixel on its left. It is set before the fit
    // test, so it changes even when Show then returns false.
    m_rectTitle = QRect(-1 - xoffset, -1, rect.width() + 1, rect.height() + 2);
    const QPoint origin = m_pParentWnd->mapToGlobal(rect.topLeft());
    const QRect screenRect(origin, rect.size());
    QFont font;
    if (m_bListTip) {
        font = m_pParentWnd->font();
    } else {
        LOGFONTA log;
        log.lfHeight = 12;
        log.lfWeight = FW_NORMAL;
        log.lfCharSet = HANGUL_CHARSET;
        log.lfPitchAndFamily = FF_SWISS;
        const std::string face = gdi::Utf8ToCp949("굴림");
        std::strncpy(log.lfFaceName, face.c_str(), LF_FACESIZE - 1);
        font = gdi::QtFontOf(log);
    }
    const QString content = QString::fromStdString(text);
    const QFontMetrics metrics(font);
    QSize size;
    if (m_bListTip) {
        // A list text of one character or none gets no tip, even with force set.
        if (content.size() <= 1)
            return false;
        size = metrics.boundingRect(QRect(), 0, content).size();
    } else {
        size = QSize(metrics.horizontalAdvance(content), metrics.height());
        if (content.size() > 1)
            size = metrics.boundingRect(QRect(), 0, content).size();
    }
    const int left = screenRect.left() + xoffset;
    const int top = screenRect.top() - 2;
    const int right = left + size.width() + 3;
    const int bottom = top + size.height() + (m_bListTip ? 3 : 4);
    // Windows rectangles end past their last pixel.
    const int rectRight = screenRect.left() + screenRect.width();
    // For a cell 100 wide at screen x 200 and xoffset 4, left is 204 and the limit 296, so a text
    // 90 or more pixels wide opens the tip.
    if (right <= rectRight - xoffset && force == 0)
        return false;
    m_text = content;
    setFont(font);
    setGeometry(QRect(left, top, right - left, bottom - top));
    show();
    raise();
    // Qt lets only a visible widget grab the mouse, so this has to follow show().
    grabMouse();
    return true;
}

void CTipWindowBase::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setPen(Qt::black);
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    painter.setFont(font());
    const QRect textRect = rect().adjusted(0, 2, 0, 0);
    const QString shown = fontMetrics().elidedText(m_text, Qt::ElideRight, textRect.width() + 4);
    painter.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter, m_text.contains('\n') ? m_text : shown);
}

void CTipWindowBase::HideTip()
{
    releaseMouse();
    hide();
}

QWidget* CTipWindowBase::WidgetAt(QPoint global) const
{
    QWidget* found = nullptr;
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget* window : windows) {
        if (window == this || !window->isVisible() || !window->geometry().contains(global))
            continue;
        found = window;
    }
    if (!found)
        return m_pParentWnd;
    QWidget* child = found->childAt(found->mapFromGlobal(global));
    return child ? child : found;
}

void CTipWindowBase::PassOn(QMouseEvent* event)
{
    // The point is read and the tip hidden first, so the grab is gone before the target sees the
    // event. The event queue owns the posted copy and delivers it later.
    const QPoint global = event->globalPosition().toPoint();
    HideTip();
    QWidget* target = WidgetAt(global);
    if (!target)
        return;
    const QPointF local = target->mapFromGlobal(QPointF(global));
    QCoreApplication::postEvent(target, new QMouseEvent(event->type(), local, QPointF(global), event->button(),
                                                        event->buttons(), event->modifiers()));
}

void CTipWindowBase::mouseMoveEvent(QMouseEvent* event)
{
    if (m_rectTitle.contains(event->position().toPoint()))
        return;
    PassOn(event);
}

void CTipWindowBase::mousePressEvent(QMouseEvent* event) { PassOn(event); }

void CTipWindowBase::mouseDoubleClickEvent(QMouseEvent* event)
{
    // Both branches reach PassOn: QWidget's default handler calls mousePressEvent, which is
    // overridden here, and the event keeps its double-click type.
    if (m_bListTip)
        PassOn(event);
    else
        QWidget::mouseDoubleClickEvent(event);
}

void CTipWindowBase::keyPressEvent(QKeyEvent* event)
{
    HideTip();
    if (m_pParentWnd)
        QCoreApplication::postEvent(m_pParentWnd, new QKeyEvent(event->type(), event->key(), event->modifiers(), event->text()));
}
