/*
 * Implements a drop-down button for choosing one number from a fixed list, with the list popup
 * that goes with it. A click opens the popup, which reports each highlight and the ending to the
 * picker as window messages; the picker updates its own value and passes the news to its parent.
 * Both draw values through the virtual DrawValue, so the hatch and line style pickers at the end
 * supply little more than their lists and that one method.
 */
#include "maplib/ui/pickers/CValuePicker.h"

#include "maplib/core/StyledLine.h"
#include "maplib/ui/DialogTemplate.h"
#include "maplib/ui/UiDraw.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace {
// The arrow square must fit the larger scroll bar measure and never be smaller than five edges.
constexpr int ArrowSide = std::max({ui::SM_CXHSCROLL, 5 * ui::SM_CXEDGE, ui::SM_CYVSCROLL, 5 * ui::SM_CYEDGE});
}

// ---- the popup

CValuePopup::CValuePopup(QPoint screenPosition, int value, CValuePicker* picker)
    : CPickerPopup(picker, "CValuePopup", VPN_SELENDOK, VPN_SELENDCANCEL),
      m_nColumns(static_cast<int>(picker->Values().size())), m_nCells(m_nColumns), m_nInitial(value), m_nValue(value),
      m_pPicker(picker)
{
    // The picker is used throughout, here and while painting, so it must not be null and must
    // outlive the popup.
    m_nMargin = ui::SM_CXEDGE;
    if (m_nCellWidth - (2 * m_nMargin + 2) < 5)
        m_nCellWidth = 2 * m_nMargin + 7;
    const int width = m_nCellWidth + 2 * m_nMargin;
    const int height = m_nCells * m_nCellHeight + 2 * m_nMargin;
    Place(screenPosition, QSize(width, height), picker->height());
    const auto& values = picker->Values();
    const auto found = std::find(values.begin(), values.end(), value);
    // Finds the row of the opening value: in the hatch list 3, 4, 5, 2, 0, 1, the value 5 is row
    // 2. A value not in the list marks no row, yet is still the result if nothing gets
    // highlighted.
    m_nOpenCell = found == values.end() ? -1 : static_cast<int>(found - values.begin());
    show();
}

QRect CValuePopup::CellRect(int index) const
{
    return {m_nMargin, m_nMargin + index * m_nCellHeight, m_nCellWidth, m_nCellHeight};
}

void CValuePopup::paintEvent(QPaintEvent*)
{
    QImage canvas(size(), QImage::Format_RGB32);
    canvas.fill(ui::SysColour(ui::COLOR_BTNFACE));
    {
        gdi::Dc dc(&canvas);
        QPainter* painter = dc.Painter();
        for (int i = 0; i < m_nCells; ++i) {
            const QRect cell = CellRect(i);
            const bool open = i == m_nOpenCell;
            const bool hot = i == m_nHot;
            painter->fillRect(cell, ui::SysColour(open && !hot ? ui::COLOR_3DLIGHT : ui::COLOR_BTNFACE));
            if (open)
                ui::DrawEdge(*painter, cell, ui::EDGE_SUNKEN);
            if (hot)
                ui::DrawEdge(*painter, cell, ui::EDGE_RAISED);
            // The picker draws its own values, so a new kind of picker needs no popup class of its
            // own.
            m_pPicker->DrawValue(dc, ui::RectOf(cell), m_pPicker->Values()[static_cast<std::size_t>(i)], true);
        }
        ui::DrawEdge(*painter, rect(), ui::EDGE_RAISED);
    }
    QPainter(this).drawImage(0, 0, canvas);
}

void CValuePopup::ChangeHot(int index)
{
    // Ignores rows out of range as well as the row already highlighted, which keeps the lookup
    // below within the list.
    if (index == m_nHot || index < 0 || index >= m_nCells)
        return;
    m_nHot = index;
    // Stores the value, not the row: row 3 of the hatch list stands for 2.
    m_nValue = m_pPicker->Values()[static_cast<std::size_t>(index)];
    update();
    gdi::SendMessage(m_pPicker, VPN_SELCHANGE, m_nValue, 0);
}

void CValuePopup::mouseMoveEvent(QMouseEvent* event)
{
    // Only the height counts, since there is a single column. A pointer just inside the top margin
    // gives a small negative y, which still divides to row 0.
    const int y = event->position().toPoint().y() - m_nMargin;
    const int row = y / m_nCellHeight;  // towards zero, as the division of the pointer's height
    if (row >= 0 && row < m_nCells)
        ChangeHot(row);
}

void CValuePopup::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Down:
    // Without a highlight the keys enter at the first or last row; afterwards they stop at the
    // ends instead of wrapping.
    case Qt::Key_Right: ChangeHot(m_nHot < 0 ? 0 : std::min(m_nHot + 1, m_nCells - 1)); break;
    case Qt::Key_Up:
    case Qt::Key_Left: ChangeHot(m_nHot < 0 ? m_nCells - 1 : std::max(m_nHot - 1, 0)); break;
    case Qt::Key_Return:
    case Qt::Key_Enter: EndSelection(VPN_SELENDOK); return;
    case Qt::Key_Escape:
        m_nValue = m_nInitial;
        EndSelection(VPN_SELENDCANCEL);
        return;
    default: break;
    }
    QWidget::keyPressEvent(event);
}

std::intptr_t CValuePopup::Ending(std::uint32_t code)
{
    // Any cancel, not only Escape, falls back to the value the popup opened with.
    if (code == VPN_SELENDCANCEL)
        m_nValue = m_nInitial;
    return m_nValue;
}

// ---- the pickers

CValuePicker::CValuePicker(QWidget* parent, int value, std::vector<int> values)
    : QPushButton(parent), m_nValue(value), m_Values(std::move(values))
{
    connect(this, &QPushButton::clicked, this, [this] { OnClicked(); });
    SetWindowSize();
}

void CValuePicker::SetValue(int value)
{
    // Changes the button only; telling the parent is left to the message handling in event().
    m_nValue = value;
    update();
}

void CValuePicker::SetWindowSize()
{
    // The height is fixed by the arrow, while the width is only raised to a minimum. With an arrow
    // of 16 and edges of 2, the button is 20 high and at least 36 wide.
    const int width = std::max(this->width(), 2 * (ArrowSide + ui::SM_CXEDGE));
    const int height = ArrowSide + 2 * ui::SM_CYEDGE;
    if (width != this->width() || height != this->height())
        setGeometry(x(), y(), width, height);
    // Needed even after setGeometry: an unchanged size brings no resize event, and a hidden widget
    // gets its event only when it is shown.
    PlaceArrow();
}

void CValuePicker::PlaceArrow()
{
    m_rcArrow = RECT{width() - ArrowSide - ui::SM_CXEDGE, ui::SM_CYEDGE, width() - ui::SM_CXEDGE, height() - ui::SM_CYEDGE};
}

void CValuePicker::resizeEvent(QResizeEvent* event)
{
    QPushButton::resizeEvent(event);
    PlaceArrow();
}

QImage CValuePicker::Render()
{
    PlaceArrow();
    QImage canvas(size(), QImage::Format_RGB32);
    canvas.fill(ui::SysColour(ui::COLOR_BTNFACE));
    gdi::Dc dc(&canvas);
    QPainter* painter = dc.Painter();
    const bool pressed = isDown() || m_bDropped;
    ui::DrawFrameControl(*painter, ui::QtRect(m_rcArrow), ui::DFC_SCROLL, ui::DFCS_SCROLLDOWN | (pressed ? ui::DFCS_PUSHED : 0));
    ui::DrawEdge(*painter, rect(), ui::EDGE_SUNKEN);
    RECT inner{ui::SM_CXEDGE, ui::SM_CYEDGE, width() - ui::SM_CXEDGE, height() - ui::SM_CYEDGE};
    // Leaves the value field exactly up to the arrow. For a width of 100, an arrow of 16 and edges
    // of 2, both the field's right side and the arrow's left side are at 82.
    inner.right -= m_rcArrow.right - m_rcArrow.left;
    DrawValue(dc, inner, m_nValue, false);
    if (hasFocus()) {
        painter->setPen(QPen(Qt::black, 1, Qt::DotLine));
        painter->setBrush(Qt::NoBrush);
        // With a one-pixel pen, drawRect reaches one pixel past the width and height, so taking 2
        // off the right and bottom gives the same inset of 1 as on the left and top.
        painter->drawRect(ui::QtRect(inner).adjusted(1, 1, -2, -2));
    }
    return canvas;
}

void CValuePicker::paintEvent(QPaintEvent*)
{
    const QImage picture = Render();
    QPainter(this).drawImage(0, 0, picture);
}

void CValuePicker::NotifyParent(std::uint32_t code, int value)
{
    // The control's id goes along as the last parameter, so a parent with several pickers can tell
    // them apart.
    gdi::SendMessage(parentWidget(), code, value, ui::GetDlgCtrlID(this));
}

void CValuePicker::OnClicked()
{
    // Stays set until an ending message arrives, and keeps the arrow drawn as pushed while the
    // popup is open.
    m_bDropped = true;
    m_pPopup = CreatePopup(mapToGlobal(QPoint(0, height())), m_nValue);
    NotifyParent(VPN_DROPDOWN, m_nValue);
}

bool CValuePicker::event(QEvent* event)
{
    // Ordinary Qt events go to the button. Window messages all end here and count as handled, even
    // those with a code the switch does not know.
    if (event->type() != gdi::WindowMessage::EventType())
        return QPushButton::event(event);
    const auto* message = static_cast<gdi::WindowMessage*>(event);
    const int value = static_cast<int>(message->WParam());
    switch (message->Message()) {
    case VPN_SELENDOK:
        // The picker's own state and value are settled before the parent is told, so a handler
        // that looks at the picker finds the new value. VPN_CLOSEUP comes before the result.
        m_bDropped = false;
        m_pPopup = nullptr;
        SetValue(value);
        NotifyParent(VPN_CLOSEUP, value);
        NotifyParent(VPN_SELENDOK, value);
        if (parentWidget() && parentWidget()->parentWidget())
            parentWidget()->parentWidget()->update();
        break;
    case VPN_SELENDCANCEL:
        m_bDropped = false;
        m_pPopup = nullptr;
        // Also undoes what tracking has shown, because the popup returns to its initial value on
        // cancel.
        SetValue(value);
        NotifyParent(VPN_CLOSEUP, value);
        NotifyParent(VPN_SELENDCANCEL, value);
        break;
    case VPN_SELCHANGE:
        // With tracking on, the button follows the highlight; without it, only the parent learns
        // of the change.
        if (m_bTrack)
            SetValue(value);
        NotifyParent(VPN_SELCHANGE, value);
        break;
    default: break;
    }
    return true;
}

// The order of the list is the order of the popup's rows. The values are GDI hatch styles, as
// DrawValue hands them straight to a BS_HATCHED brush.
CHatchPicker::CHatchPicker(QWidget* parent) : CValuePicker(parent, 3, {3, 4, 5, 2, 0, 1}) {}

void CHatchPicker::DrawValue(gdi::Dc& dc, const RECT& rect, int value, bool inPopup) const
{
    // Each popup sample gets a black outline; on the button the null pen leaves the hatch without
    // one. The old pen and brush are kept to be put back at the end.
    gdi::HPEN oldPen = dc.SelectObject(gdi::CreatePen(inPopup ? PS_SOLID : PS_NULL, 1, RGB(0, 0, 0)));
    gdi::HBRUSH oldBrush = dc.SelectObject(gdi::CreateSolidBrush(RGB(255, 255, 255)));
    RECT r = rect;
    if (inPopup) {
        r = RECT{r.left + 2, r.top + 2, r.right - 2, r.bottom - 2};
    } else {
        // Lays down the white field first, then shrinks the rectangle so that a white border
        // remains around the hatch.
        dc.Rectangle(r.left, r.top, r.right, r.bottom);
        r = RECT{r.left + ui::SM_CXEDGE, r.top + ui::SM_CYEDGE, r.right - ui::SM_CXEDGE, r.bottom - ui::SM_CYEDGE};
    }
    dc.SelectObject(gdi::CreateBrushIndirect(LOGBRUSH{BS_HATCHED, RGB(0, 0, 0), value}));
    dc.Rectangle(r.left, r.top, r.right, r.bottom);
    dc.SelectObject(oldPen);
    dc.SelectObject(oldBrush);
}

// The numbers are not continuous: the twelfth row stands for 16, so a row must never be taken for
// a value.
CStylePicker::CStylePicker(QWidget* parent) : CValuePicker(parent, 0, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 16}) {}

void CStylePicker::DrawValue(gdi::Dc& dc, const RECT& rect, int value, bool inPopup) const
{
    RECT r = rect;
    if (inPopup) {
        // Stays clear of the edge that the popup draws around an open or highlighted cell.
        const int m = ui::SM_CXEDGE + 1;
        r = RECT{r.left + m, r.top + m, r.right - m, r.bottom - m};
    } else {
        gdi::HBRUSH oldBrush = dc.SelectObject(gdi::CreateSolidBrush(RGB(255, 255, 255)));
        dc.Rectangle(r.left, r.top, r.right, r.bottom);
        dc.SelectObject(oldBrush);
    }
    // The sample is one level line at half height, 5 pixels in from either side: a rectangle from
    // 5 to 21 puts it at 5 + 16 / 2 = 13.
    const int middle = r.top + (r.bottom - r.top) / 2;
    const POINT line[2] = {{r.left + 5, middle}, {r.right - 5, middle}};
    NewDrawLine(&dc, value, 0, line, 2, RGB(0, 0, 0));
}
