#include "maplib/core/CUnRedoMan.h"

#include "maplib/core/CGeoViewPort.h"

void CUnRedoMan::Init(CGeoViewPort* viewPort)
{
    m_pViewPort = viewPort;
    m_UndoList.clear();
    m_RedoList.clear();
    m_pCurrent.reset();
    if (m_pViewPort)
        m_pCurrent = PresentView();
}

CViewState CUnRedoMan::PresentView() const
{
    const tagXPOINT_DBL center = CGeoBound(m_pViewPort->GetViewBound()).GetCenter();
    return {center.x, center.y, m_pViewPort->GetZoomValue()};
}

void CUnRedoMan::UpdateView()
{
    if (!m_pViewPort)
        return;
    // A new view makes every later one unreachable.
    m_RedoList.clear();
    if (m_pCurrent)
        m_UndoList.push_back(*m_pCurrent);
    m_pCurrent = PresentView();
    while (m_UndoList.size() > MaxUndo)
        m_UndoList.pop_front();
}

void CUnRedoMan::Undo()
{
    if (m_UndoList.empty() || !m_pViewPort)
        return;
    if (m_pCurrent)
        m_RedoList.push_front(*m_pCurrent);
    m_pCurrent = m_UndoList.back();
    m_UndoList.pop_back();
    Show(*m_pCurrent);
}

void CUnRedoMan::Redo()
{
    if (m_RedoList.empty() || !m_pViewPort)
        return;
    if (m_pCurrent)
        m_UndoList.push_back(*m_pCurrent);
    m_pCurrent = m_RedoList.front();
    m_RedoList.pop_front();
    Show(*m_pCurrent);
}

void CUnRedoMan::Show(const CViewState& state)
{
    // The view port applies its present display-scale limits; the move is not recorded again.
    m_pViewPort->SetLocation(state.m_dX, state.m_dY, state.m_dZoomValue, 1);
    m_pViewPort->SetRedrawFlag();
}
