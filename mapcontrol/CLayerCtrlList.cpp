/*
 * Keeps the host's layer entries newest first; when several share an index, a visibility change
 * reaches only the newest of them.
 */
#include "mapcontrol/CLayerCtrlList.h"

int CLayerCtrlList::Add(const std::string& name, int visible, COLORREF colour, long index)
{
    m_Items.push_front(CLayerCtrlItem{name, visible, colour, index});
    return 1;
}

void CLayerCtrlList::SetVisible(long index, int visible)
{
    for (CLayerCtrlItem& item : m_Items) {
        if (item.m_nIndex == index) {
            item.m_bVisible = visible;
            return;
        }
    }
}
