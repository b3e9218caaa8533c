/*
 * Draws a drop-down button showing one of the tool's memo icons and opens the icon popup from its
 * arrow. Choosing an icon by SetBitmap ends the grey state, and so does a popup selection while
 * tracking is on. Without a tool or its icons, the button draws no icon and opens nothing.
 */
#include "maplib/ui/pickers/CBitmapPicker.h"

#include "maplib/ui/UiDraw.h"
#include "maplib/ui/tools/CGeoTessalyTool.h"

#include <QPainter>

void CBitmapPicker::SetBitmap(int index)
{
    m_bGray = false;
    CPickerButton::SetBitmap(index);
}

void CBitmapPicker::Selected(bool selected)
{
    m_bSelected = selected;
    update();
}

void CBitmapPicker::SetGray(bool gray)
{
    m_bGray = gray;
    update();
}

void CBitmapPicker::OnSelChange(int index)
{
    if (m_bTrackSelection)
        m_bGray = false;
    CPickerButton::OnSelChange(index);
}

void CBitmapPicker::DrawItem(gdi::Dc& dc) const
{
    const bool pressed = Pressed();
    QPainter* painter = dc.Painter();
    if (!painter)
        return;
    const bool inArrow = MouseInArrow();
    // With the cursor over the arrow, the arrow looks pushed while the button is pressed; with the
    // cursor elsewhere, it looks pushed while the popup is open.
    const bool pushed = (inArrow && pressed) || (!inArrow && m_pPopup);
    ui::DrawFrameControl(*painter, ui::QtRect(m_ArrowRect), ui::DFC_SCROLL, ui::DFCS_SCROLLDOWN | (pushed ? ui::DFCS_PUSHED : 0));
    ui::DrawEdge(*painter, QRect(0, 0, 20, 20), m_bSelected ? ui::EDGE_SUNKEN : ui::EDGE_BUMP);
    const QRect inner = rect().adjusted(ui::SM_CXEDGE, ui::SM_CYEDGE, -ui::SM_CXEDGE, -ui::SM_CYEDGE);
    if (m_pTool && m_pTool->m_pAnnoIcons)
        m_pTool->m_pAnnoIcons->Draw(dc, m_nSelected, POINT{inner.left(), inner.top()},
                                    m_bGray ? gdi::ILD_BLEND50 : gdi::ILD_TRANSPARENT);
}

void CBitmapPicker::OnClicked()
{
    m_bActive = false;
    if (!m_pTool || !m_pTool->m_pAnnoIcons || !MouseInArrow())
        return;
    OpenPopup(m_pTool->m_pAnnoIcons.get());
}
