/*
 * Paints the colour button and passes messages between its palette popup and its parent. A click
 * opens the popup, whose choices come back as window messages in event(); that method updates the
 * button's colour and forwards a notification. Depending on the selection mode, the colour read
 * and set is the text colour or the background colour. Render paints into an image, which
 * paintEvent copies to the screen.
 */
#include "maplib/ui/pickers/CColourPicker.h"

#include "maplib/ui/DialogTemplate.h"
#include "maplib/ui/UiDraw.h"
#include "maplib/ui/pickers/CColourPopup.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOptionFocusRect>

#include <algorithm>

namespace {
// The arrow is as large as a scroll bar but at least five edges. Scroll bars of 17 and edges of 2
// give a side of 17, hence a button height of 21 and a least width of 38.
constexpr int ArrowSide = std::max(std::max(ui::SM_CXHSCROLL, 5 * ui::SM_CXEDGE), std::max(ui::SM_CYVSCROLL, 5 * ui::SM_CYEDGE));
}

CColourPicker::CColourPicker(QWidget* parent) : QPushButton(parent), m_crColourText(ui::GetSysColor(ui::COLOR_BTNTEXT))
{
    connect(this, &QPushButton::clicked, this, [this] { OnClicked(); });
    SetWindowSize();
}

CColourPicker::~CColourPicker() = default;

CColourPopup* CColourPicker::Popup() const { return m_pPopup.data(); }

void CColourPicker::SetWindowSize()
{
    const int width = std::max(2 * (ArrowSide + ui::SM_CXEDGE), this->width());
    const int height = ArrowSide + 2 * ui::SM_CYEDGE;
    if (width != this->width() || height != this->height())
        setGeometry(x(), y(), width, height);
    // Needed even after setGeometry: when the size was already right, no resize event comes to
    // place the arrow.
    PlaceArrow();
}

void CColourPicker::PlaceArrow()
{
    m_ArrowRect = RECT{width() - ArrowSide - ui::SM_CXEDGE, ui::SM_CYEDGE, width() - ui::SM_CXEDGE, height() - ui::SM_CYEDGE};
}

void CColourPicker::resizeEvent(QResizeEvent* event)
{
    QPushButton::resizeEvent(event);
    PlaceArrow();
}

void CColourPicker::SetColour(COLORREF colour)
{
    if (m_nSelectionMode == 1)
        SetTextColour(colour);
    else
        SetBkColour(colour);
}

void CColourPicker::SetBkColour(COLORREF colour)
{
    m_crColourBk = colour;
    update();
}

void CColourPicker::SetTextColour(COLORREF colour)
{
    m_crColourText = colour;
    update();
}

QImage CColourPicker::Render()
{
    PlaceArrow();
    QImage canvas(size(), QImage::Format_RGB32);
    canvas.fill(ui::SysColour(ui::COLOR_BTNFACE));
    QPainter painter(&canvas);
    const bool pressed = isDown() || m_bActive;
    ui::DrawFrameControl(painter, ui::QtRect(m_ArrowRect), ui::DFC_SCROLL, ui::DFCS_SCROLLDOWN | (pressed ? ui::DFCS_PUSHED : 0));
    ui::DrawEdge(painter, rect(), ui::EDGE_SUNKEN);
    QRect swatch = rect().adjusted(ui::SM_CXEDGE, ui::SM_CYEDGE, -ui::SM_CXEDGE, -ui::SM_CYEDGE);
    swatch.setRight(swatch.right() - (m_ArrowRect.right - m_ArrowRect.left));
    painter.fillRect(swatch, ui::QtColour(m_crColourBk));
    painter.setPen(ui::QtColour(m_crColourText));
    painter.drawText(swatch, Qt::AlignCenter | Qt::TextSingleLine, text());
    if (hasFocus()) {
        painter.setPen(QPen(Qt::black, 1, Qt::DotLine));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(swatch.adjusted(1, 1, -2, -2));
    }
    return canvas;
}

void CColourPicker::paintEvent(QPaintEvent*)
{
    const QImage picture = Render();
    QPainter(this).drawImage(0, 0, picture);
}

void CColourPicker::NotifyParent(std::uint32_t code, COLORREF colour)
{
    gdi::SendMessage(parentWidget(), code, static_cast<std::intptr_t>(colour), ui::GetDlgCtrlID(this));
}

// The popup starts at the button's lower left corner with the current colour, the one it falls
// back to on cancelling.
void CColourPicker::OnClicked()
{
    m_bActive = true;
    m_pPopup = new CColourPopup(mapToGlobal(QPoint(0, height())), GetColour(), this, QStringLiteral("사용자 정의"));
    NotifyParent(CPN_DROPDOWN, GetColour());
}

void CColourPicker::TakeColour(COLORREF colour) { SetColour(colour); }

// Handles the popup's messages, with the colour in wParam; other event types go to QPushButton.
// Popup messages with unknown codes are consumed without effect.
bool CColourPicker::event(QEvent* event)
{
    if (event->type() != gdi::WindowMessage::EventType())
        return QPushButton::event(event);
    const auto* message = static_cast<gdi::WindowMessage*>(event);
    const auto colour = static_cast<COLORREF>(message->WParam());
    switch (message->Message()) {
    case CPN_SELCHANGE:
        // Without tracking, the button keeps its colour while the parent still hears of each
        // change.
        if (m_bTrackSelection)
            TakeColour(colour);
        NotifyParent(CPN_SELCHANGE, colour);
        break;
    case CPN_SELENDOK:
        m_bActive = false;
        // The popup is forgotten and the new colour stored before the parent is told, so a parent
        // that reads the picker in its handler sees the final state.
        m_pPopup = nullptr;
        TakeColour(colour);
        NotifyParent(CPN_CLOSEUP, colour);
        NotifyParent(CPN_SELENDOK, colour);
        if (parentWidget() && parentWidget()->parentWidget())
            parentWidget()->parentWidget()->update();
        break;
    case CPN_SELENDCANCEL:
        m_bActive = false;
        m_pPopup = nullptr;
        // Puts back the colour the popup sends on cancelling, which undoes changes made while
        // tracking.
        TakeColour(colour);
        NotifyParent(CPN_CLOSEUP, colour);
        NotifyParent(CPN_SELENDCANCEL, colour);
        break;
    default: break;
    }
    return true;
}
