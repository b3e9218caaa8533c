#include "maplib/ui/layerdialogs/GeTextAttr.h"

GeTextAttr::GeTextAttr(const LOGFONTA* font, std::int32_t size, std::int32_t size2, COLORREF textColour,
                       COLORREF backgroundColour, std::uint16_t alignment, int transparent, int withSymbol,
                       int symbolIndex, int overlapAllowed, int halo, QWidget* parent)
    : CLayerStyleDialog(1001, parent), m_nSize(size), m_nSize2(size2), m_crText(textColour), m_crBack(backgroundColour),
      m_bTransparent(transparent ? 1 : 0), m_bSymbol(withSymbol ? 1 : 0), m_nSymbol(symbolIndex),
      m_bOverlap(overlapAllowed ? 1 : 0), m_bHalo(halo ? 1 : 0)
{
    if (font)
        m_Font = *font;
    SetAlignment(alignment);
}

void GeTextAttr::SetAlignment(std::uint16_t align)
{
    m_nAlignIndex = 0;
    for (int k = 0; k < 9; ++k)
        if (Alignments[k] == align)
            m_nAlignIndex = k;
}

std::vector<CLayerStyleDialog::Field> GeTextAttr::Fields()
{
    return {MakeField(QStringLiteral("Height"), m_Font.lfHeight, -1000, 1000),
            MakeField(QStringLiteral("Bold"), IsBold(), 0, 1),
            MakeField(QStringLiteral("Text color"), m_crText, 0, 0xFFFFFF),
            MakeField(QStringLiteral("Background color"), m_crBack, 0, 0xFFFFFF),
            MakeField(QStringLiteral("Alignment (0-8)"), m_nAlignIndex, 0, 8),
            MakeField(QStringLiteral("Transparent"), m_bTransparent, 0, 1),
            MakeField(QStringLiteral("Symbol"), m_bSymbol, 0, 1),
            MakeField(QStringLiteral("Symbol index"), m_nSymbol, -1, 32767),
            MakeField(QStringLiteral("Overlap"), m_bOverlap, 0, 1),
            MakeField(QStringLiteral("Halo"), m_bHalo, 0, 1)};
}

void GeTextAttr::Accept()
{
    m_Font.lfHeight = static_cast<std::int32_t>(form_[0]);
    m_Font.lfWeight = form_[1] ? FW_BOLD : FW_NORMAL;
    m_crText = static_cast<COLORREF>(form_[2]);
    m_crBack = static_cast<COLORREF>(form_[3]);
    m_nAlignIndex = static_cast<int>(form_[4]);
    m_bTransparent = static_cast<int>(form_[5]);
    m_bSymbol = static_cast<int>(form_[6]);
    m_nSymbol = static_cast<int>(form_[7]);
    m_bOverlap = static_cast<int>(form_[8]);
    m_bHalo = static_cast<int>(form_[9]);
}
