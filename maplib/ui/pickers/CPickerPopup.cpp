/*
 * Brings every way of ending a popup, be it a mouse release, a close from outside or the
 * application going inactive, to EndSelection. The first call fixes the outcome, fetches the value
 * from Ending, tells the picker and closes the window, which deletes it. The picker is thus told
 * while the popup still exists.
 */
#include "maplib/ui/pickers/CPickerPopup.h"

#include "maplib/ui/UiDraw.h"

#include <QApplication>
#include <QCloseEvent>
#include <QMouseEvent>

CPickerPopup::CPickerPopup(QWidget* picker, const char* name, std::uint32_t okCode, std::uint32_t cancelCode)
    : QWidget(picker, Qt::Popup | Qt::FramelessWindowHint), m_pTarget(picker), m_nOkCode(okCode), m_nCancelCode(cancelCode)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setMouseTracking(true);
    setObjectName(QString::fromLatin1(name));
    connect(qApp, &QApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        if (state != Qt::ApplicationActive)
            EndSelection(m_nCancelCode);
    });
}

void CPickerPopup::Place(QPoint at, QSize size, int pickerHeight)
{
    QRect window(at, size);
    if (window.left() + size.width() > ui::ScreenWidth())
        window.moveLeft(ui::ScreenWidth() - size.width());
    // Checked after the right edge, so a popup wider than the screen keeps its left side visible.
    if (window.left() < 0)
        window.moveLeft(0);
    // On a screen 1080 high, a popup 200 high placed at 1000 under a picker 20 high moves to 780
    // and ends at the picker's top.
    if (window.top() + size.height() > ui::ScreenHeight())
        window.moveTop(window.top() - size.height() - pickerHeight);
    m_WindowRect = window;
    setGeometry(window);
}

void CPickerPopup::mouseReleaseEvent(QMouseEvent* event)
{
    QWidget::mouseReleaseEvent(event);
    EndSelection(m_WindowRect.contains(event->globalPosition().toPoint()) ? m_nOkCode : m_nCancelCode);
}

void CPickerPopup::closeEvent(QCloseEvent* event)
{
    if (!m_bEnded)
        EndSelection(m_nCancelCode);
    event->accept();
}

void CPickerPopup::EndSelection(std::uint32_t code)
{
    if (m_bEnded)
        return;
    // Set before the message and close(), because closeEvent would otherwise send a cancel after
    // the first ending.
    m_bEnded = true;
    const std::intptr_t value = Ending(code);
    gdi::SendMessage(m_pTarget, code, value, 0);
    close();
}
