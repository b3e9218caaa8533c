/*
 * Draws the memo button and turns clicks into commands for the parent and a mode change for the
 * tool. The button has two parts: a click on the body sends WM_COMMAND at once, while a click on
 * the arrow opens the grid, whose choice arrives later in OnSelEndOK. Hover and down states only
 * change the drawing and ask for a repaint.
 */
#include "maplib/ui/pickers/CSymbolPicker.h"

#include "maplib/ui/DialogTemplate.h"
#include "maplib/ui/UiDraw.h"
#include "maplib/ui/tools/CGeoTessalyTool.h"

#include <QMouseEvent>
#include <QPainter>

void CSymbolPicker::SetDown(bool down)
{
    // update() only schedules the repaint, so the new state set below is the one that gets drawn.
    if (down != m_bDown)
        update();
    m_bDown = down;
}

void CSymbolPicker::DrawItem(gdi::Dc& dc) const
{
    QPainter* painter = dc.Painter();
    if (!painter)
        return;
    const bool pressed = Pressed();
    const QRect arrow = ui::QtRect(m_ArrowRect);
    ui::DrawFrameControl(*painter, arrow, ui::DFC_SCROLL, ui::DFCS_SCROLLDOWN | ui::DFCS_FLAT);
    if (m_pPopup)
        ui::Draw3dRect(*painter, arrow, ui::SysColour(ui::COLOR_BTNSHADOW), ui::SysColour(ui::COLOR_BTNHIGHLIGHT));
    else if (m_bHot)
        ui::Draw3dRect(*painter, arrow, ui::SysColour(ui::COLOR_BTNHIGHLIGHT), ui::SysColour(ui::COLOR_BTNSHADOW));
    else
        ui::Draw3dRect(*painter, arrow, ui::SysColour(ui::COLOR_BTNFACE), ui::SysColour(ui::COLOR_BTNFACE));
    // The corners are inclusive, so the body ends one pixel left of the arrow.
    const QRect body(QPoint(0, 0), QPoint(arrow.left() - 1, arrow.bottom()));
    if (pressed || m_bDown)
        ui::DrawEdge(*painter, body, ui::BDR_SUNKENOUTER);
    else if (m_bHot)
        ui::Draw3dRect(*painter, body, ui::SysColour(ui::COLOR_BTNHIGHLIGHT), ui::SysColour(ui::COLOR_BTNSHADOW));
    if (m_pTool) {
        // The icon shifts by one pixel right and down while the button looks sunken.
        const POINT at = (pressed || m_bDown) ? POINT{4, 3} : POINT{3, 2};
        m_pTool->m_ImageList.Draw(dc, m_nSelected, at, gdi::ILD_TRANSPARENT);
    }
}

void CSymbolPicker::OnClicked()
{
    m_bActive = false;
    if (!m_pTool)
        return;
    if (MouseInArrow())
        OpenPopup(&m_pTool->m_ImageList);
    else
        NotifyParent(WM_COMMAND, ui::GetDlgCtrlID(this), 0);
    m_pTool->SetMode(this, MODE_DRAWMEMO);
}

void CSymbolPicker::OnSelEndOK(int index)
{
    CPickerButton::OnSelEndOK(index);
    // While the button is down, a new icon is taken without another WM_COMMAND.
    if (!m_bDown)
        NotifyParent(WM_COMMAND, ui::GetDlgCtrlID(this), 0);
}

void CSymbolPicker::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint p = event->position().toPoint();
    m_ptMouse = POINT{p.x(), p.y()};
    if (!m_bHot) {
        m_bHot = true;
        update();
    }
}

void CSymbolPicker::leaveEvent(QEvent* event)
{
    m_bHot = false;
    update();
    QPushButton::leaveEvent(event);
}
