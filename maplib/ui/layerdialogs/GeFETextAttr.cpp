#include "maplib/ui/layerdialogs/GeFETextAttr.h"

GeFETextAttr::GeFETextAttr(const LOGFONTA* font, std::int32_t height, std::int32_t width, COLORREF textColour,
                           COLORREF backgroundColour, int transparent, int halo, QWidget* parent)
    : CLayerStyleDialog(1008, parent), m_nHeight(height), m_nWidth(width), m_crText(textColour),
      m_crBack(backgroundColour), m_bTransparent(transparent ? 1 : 0), m_bHalo(halo ? 1 : 0)
{
    if (font)
        m_Font = *font;
}

std::vector<CLayerStyleDialog::Field> GeFETextAttr::Fields()
{
    return {MakeField(QStringLiteral("Height (0.1)"), m_nHeight, 0, INT32_MAX),
            MakeField(QStringLiteral("Width (0.1)"), m_nWidth, 0, INT32_MAX),
            MakeField(QStringLiteral("Bold"), IsBold(), 0, 1),
            MakeField(QStringLiteral("Text color"), m_crText, 0, 0xFFFFFF),
            MakeField(QStringLiteral("Background color"), m_crBack, 0, 0xFFFFFF),
            MakeField(QStringLiteral("Transparent"), m_bTransparent, 0, 1),
            MakeField(QStringLiteral("Halo"), m_bHalo, 0, 1)};
}

void GeFETextAttr::Accept()
{
    m_nHeight = static_cast<std::int32_t>(form_[0]);
    m_nWidth = static_cast<std::int32_t>(form_[1]);
    m_Font.lfWeight = form_[2] ? FW_BOLD : FW_NORMAL;
    m_crText = static_cast<COLORREF>(form_[3]);
    m_crBack = static_cast<COLORREF>(form_[4]);
    m_bTransparent = static_cast<int>(form_[5]);
    m_bHalo = static_cast<int>(form_[6]);
}
