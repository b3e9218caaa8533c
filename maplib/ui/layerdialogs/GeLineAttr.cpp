#include "maplib/ui/layerdialogs/GeLineAttr.h"

#include <algorithm>

void GeLineAttr::SetLineWidth(int width) { m_nLineWidth = std::clamp(width, 0, 255); }

std::vector<CLayerStyleDialog::Field> GeLineAttr::Fields()
{
    return {MakeField(QStringLiteral("Style"), m_LineStyle.GetSelectedStyle(), 0, 16),
            MakeField(QStringLiteral("Color"), m_LineColor.GetColor(), 0, 0xFFFFFF),
            MakeField(QStringLiteral("Width"), m_nLineWidth, 0, 255)};
}

void GeLineAttr::Accept()
{
    m_LineStyle.SetSelectedStyle(static_cast<int>(form_[0]));
    m_LineColor.SetColor(static_cast<COLORREF>(form_[1]));
    SetLineWidth(static_cast<int>(form_[2]));
}
