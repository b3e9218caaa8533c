#include "maplib/ui/layerdialogs/GeAreaAttr.h"

#include <algorithm>

void GeAreaAttr::SetLineWidth(int width) { m_nLineWidth = std::clamp(width, 0, 255); }

void GeAreaAttr::SetFillStyle(int style)
{
    for (int k = 0; k < 3; ++k)
        if (FillStyles[k] == style)
            m_nFillIndex = k;
}

int GeAreaAttr::GetFillStyle() const { return FillStyles[m_nFillIndex]; }

std::vector<CLayerStyleDialog::Field> GeAreaAttr::Fields()
{
    std::vector<Field> fields = {MakeField(QStringLiteral("Line style"), m_nLineStyle, 0, 16),
                                 MakeField(QStringLiteral("Line width"), m_nLineWidth, 0, 255),
                                 MakeField(QStringLiteral("Line color"), m_crLine, 0, 0xFFFFFF),
                                 MakeField(QStringLiteral("Fill (0 none, 1 solid, 2 hatched)"), m_nFillIndex, 0, 2),
                                 MakeField(QStringLiteral("Hatch"), m_nHatch, 0, 5),
                                 MakeField(QStringLiteral("Fill color"), m_crFill, 0, 0xFFFFFF)};
    if (DialogId() == 1003)
        fields.push_back(MakeField(QStringLiteral("Transparent"), m_bTransparent, 0, 1));
    return fields;
}

void GeAreaAttr::Accept()
{
    m_nLineStyle = static_cast<int>(form_[0]);
    SetLineWidth(static_cast<int>(form_[1]));
    m_crLine = static_cast<COLORREF>(form_[2]);
    m_nFillIndex = static_cast<int>(form_[3]);
    m_nHatch = static_cast<int>(form_[4]);
    m_crFill = static_cast<COLORREF>(form_[5]);
    if (DialogId() == 1003)
        m_bTransparent = static_cast<int>(form_[6]);
}
