/*
 * Keeps one current view between two lists: a step pushes it onto one list and takes its
 * replacement from the other, so the combined length changes only in Init and UpdateView.
 */
#include "maplib/core/CUnRedoMan.h"

void CUnRedoMan::Init(CHistoryView* viewPort)
{
    m_pViewPort = viewPort;
    m_UndoList.clear();
    m_RedoList.clear();
    m_pCurrent.reset();
    if (m_pViewPort)
        m_pCurrent = m_pViewPort->PresentView();
}

void CUnRedoMan::UpdateView()
{
    if (!m_pViewPort)
        return;
    // A new view makes every later one unreachable.
    m_RedoList.clear();
    // The old current view must be saved before PresentView overwrites it.
    if (m_pCurrent)
        m_UndoList.push_back(*m_pCurrent);
    m_pCurrent = m_pViewPort->PresentView();
    while (m_UndoList.size() > MaxUndo)
        m_UndoList.pop_front();
}

void CUnRedoMan::Undo()
{
    if (m_UndoList.empty() || !m_pViewPort)
        return;
    if (m_pCurrent)
        m_RedoList.push_front(*m_pCurrent);
    // Copied before the pop, which destroys the element back() refers to.
    m_pCurrent = m_UndoList.back();
    m_UndoList.pop_back();
    m_pViewPort->ShowView(*m_pCurrent);
}

void CUnRedoMan::Redo()
{
    if (m_RedoList.empty() || !m_pViewPort)
        return;
    if (m_pCurrent)
        m_UndoList.push_back(*m_pCurrent);
    m_pCurrent = m_RedoList.front();
    m_RedoList.pop_front();
    m_pViewPort->ShowView(*m_pCurrent);
}
