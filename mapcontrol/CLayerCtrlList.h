// The layer items the host passes through AddLayerCtrl and SetLayerVisible; newest first. Nothing in
// the control reads them back (the map request always asks for every layer).
#pragma once

#include "platform/gdi/Gdi.h"

#include <list>
#include <string>

class CLayerCtrlItem {
public:
    std::string m_strName;
    int m_bVisible = 0;
    COLORREF m_crColor = 0;
    long m_nIndex = 0;
};

class CLayerCtrlList {
public:
    CLayerCtrlList() = default;
    virtual ~CLayerCtrlList() = default;

    // Puts a new item at the head; returns 1.
    int Add(const std::string& name, int visible, COLORREF colour, long index);
    // The visible flag of the first item (from the head) with that index; nothing when none has it.
    void SetVisible(long index, int visible);
    void RemoveAll() { m_Items.clear(); }
    const std::list<CLayerCtrlItem>& Items() const { return m_Items; }

private:
    std::list<CLayerCtrlItem> m_Items;
};
