/*
 * Draws a push button off screen through the subclass's DrawItem and keeps it in step with the
 * popup grid it opens. Messages from the grid arrive in event, go to the OnSel methods and from
 * there to the parent under the same codes, with SPN_CLOSEUP sent before either ending.
 * m_nSelected and m_pPopup are the state these steps share with Pressed and the repaint.
 */
#include "maplib/ui/pickers/CPickerButton.h"

#include "maplib/ui/DialogTemplate.h"
#include "maplib/ui/UiDraw.h"
#include "maplib/ui/pickers/CSymbolPopup.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace {
constexpr int ArrowSide = std::max({ui::SM_CXHSCROLL, 5 * ui::SM_CXEDGE, ui::SM_CYVSCROLL, 5 * ui::SM_CYEDGE});
}

CPickerButton::CPickerButton(QWidget* parent, int arrowShiftLeft, int arrowShiftRight)
    : QPushButton(parent), m_nArrowShiftLeft(arrowShiftLeft), m_nArrowShiftRight(arrowShiftRight)
{
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    connect(this, &QPushButton::clicked, this, [this] { OnClicked(); });
    SetWindowSize();
}

void CPickerButton::SetWindowSize()
{
    // The button is at least two arrows with their edges wide; a wider one keeps its width, while
    // the height is fixed.
    const int width = std::max((ArrowSide + ui::SM_CXEDGE) * 2, this->width());
    const int height = ArrowSide + 2 * ui::SM_CYEDGE;
    if (width != this->width() || height != this->height())
        setGeometry(x(), y(), width, height);
    // Needed even after setGeometry, because the size may be unchanged and Qt holds back the
    // resize event of a hidden widget.
    PlaceArrow();
}

void CPickerButton::PlaceArrow()
{
    m_ArrowRect = RECT{width() - ArrowSide - ui::SM_CXEDGE + m_nArrowShiftLeft, 0,
                       width() - ui::SM_CXEDGE + m_nArrowShiftRight, height()};
}

void CPickerButton::resizeEvent(QResizeEvent* event)
{
    QPushButton::resizeEvent(event);
    PlaceArrow();
}

void CPickerButton::SetBitmap(int index)
{
    m_nSelected = index;
    update();
}

bool CPickerButton::MouseInArrow() const { return ui::PtInRect(m_ArrowRect, m_ptMouse); }

bool CPickerButton::Pressed() const { return isDown() || m_pPopup; }

QImage CPickerButton::Render()
{
    PlaceArrow();
    QImage canvas(size(), QImage::Format_RGB32);
    canvas.fill(ui::SysColour(ui::COLOR_BTNFACE));
    gdi::Dc dc(&canvas);
    DrawItem(dc);
    return canvas;
}

void CPickerButton::paintEvent(QPaintEvent*)
{
    const QImage picture = Render();
    QPainter painter(this);
    painter.drawImage(0, 0, picture);
}

void CPickerButton::mousePressEvent(QMouseEvent* event)
{
    const QPoint p = event->position().toPoint();
    // Stored before the base class acts, so that at the click, which comes with the release,
    // MouseInArrow can still tell where the button was pressed.
    m_ptMouse = POINT{p.x(), p.y()};
    PlaceArrow();
    QPushButton::mousePressEvent(event);
}

void CPickerButton::NotifyParent(std::uint32_t code, std::intptr_t wParam, std::intptr_t lParam)
{
    gdi::SendMessage(parentWidget(), code, wParam, lParam);
}

void CPickerButton::NotifyParent(std::uint32_t code, int index) { NotifyParent(code, index, ui::GetDlgCtrlID(this)); }

void CPickerButton::OpenPopup(const gdi::ImageList* icons)
{
    m_bActive = true;
    const QPoint at = mapToGlobal(QPoint(0, height()));
    // The pointer is set before SPN_DROPDOWN goes out, so the parent can already reach the grid
    // through Popup().
    m_pPopup = new CSymbolPopup(icons, at, m_nSelected, this, 10);
    NotifyParent(SPN_DROPDOWN, m_nSelected);
    update();
}

bool CPickerButton::event(QEvent* event)
{
    // The cast below holds only after this type check. A window message with any other code is
    // still taken as handled.
    if (event->type() != gdi::WindowMessage::EventType())
        return QPushButton::event(event);
    const auto* message = static_cast<gdi::WindowMessage*>(event);
    const int index = static_cast<int>(message->WParam());
    switch (message->Message()) {
    case SPN_SELENDOK: OnSelEndOK(index); break;
    case SPN_SELENDCANCEL: OnSelEndCancel(index); break;
    case SPN_SELCHANGE: OnSelChange(index); break;
    default: break;
    }
    return true;
}

void CPickerButton::OnSelEndOK(int index)
{
    // The grid sends its ending before it closes, so the QPointer is not yet null; clearing it
    // here lets the repaint show the button released.
    m_pPopup = nullptr;
    m_bActive = false;
    SetBitmap(index);
    NotifyParent(SPN_CLOSEUP, index);
    NotifyParent(SPN_SELENDOK, index);
}

void CPickerButton::OnSelEndCancel(int index)
{
    m_pPopup = nullptr;
    m_bActive = false;
    // With tracking on, m_nSelected may have followed the highlight, so the index sent with the
    // cancel replaces it.
    SetBitmap(index);
    NotifyParent(SPN_CLOSEUP, index);
    NotifyParent(SPN_SELENDCANCEL, index);
}

void CPickerButton::OnSelChange(int index)
{
    if (m_bTrackSelection)
        SetBitmap(index);
    NotifyParent(SPN_SELCHANGE, index);
}

CSymbolPopup* CPickerButton::Popup() const { return m_pPopup.data(); }
