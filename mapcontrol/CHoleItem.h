// One borehole marker of the map control: the hole's id (a hole code, kept whole) and its position in
// world units (for the insert marker: client pixels until it is saved).
#pragma once

#include <string>

class CHoleItem {
public:
    CHoleItem() = default;
    CHoleItem(double x, double y, std::string id) : m_strID(std::move(id)), m_dX(x), m_dY(y) {}
    virtual ~CHoleItem() = default;

    std::string m_strID;
    double m_dX = 0;
    double m_dY = 0;
};
