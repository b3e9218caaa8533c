/*
 * Edits the font, sizes, colours, alignment and symbol of a text style, with the members as the
 * master copy and the form as a view of them. Load turns the two font heights into points and
 * ShowMembers fills the form; TakeControls reads the form back. Handlers that redraw the form call
 * TakeControls first, or entries not yet stored would be lost. Underline and strike-out live in
 * m_Font and are stored apart from TakeControls.
 */
#include "maplib/ui/layerdialogs/GeTextAttr.h"

#include "maplib/ui/pickers/CColourPicker.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>
#include <cmath>

GeTextAttr::GeTextAttr(const LOGFONTA* font, std::int32_t size, std::int32_t size2, COLORREF textColour,
                       COLORREF backgroundColour, std::uint16_t alignment, int transparent, int withSymbol,
                       int symbolIndex, int overlapAllowed, int halo, QWidget* parent)
    : CLayerStyleDialog(1001, parent), m_nSize(size), m_nSize2(size2), m_crText(textColour), m_crBack(backgroundColour),
      m_bTransparent(transparent ? 1 : 0), m_bSymbol(withSymbol ? 1 : 0), m_nSymbol(symbolIndex),
      m_bOverlap(overlapAllowed ? 1 : 0), m_bHalo(halo ? 1 : 0)
{
    // A null font leaves m_Font as its default initialisation made it.
    if (font)
        m_Font = *font;
    SetAlignment(alignment);
}

void GeTextAttr::SetAlignment(std::uint16_t align)
{
    // Index 0 is the fallback, so 30 selects index 4 while an unlisted value such as 5 selects the
    // first alignment.
    m_nAlignIndex = 0;
    for (int k = 0; k < 9; ++k)
        if (Alignments[k] == align)
            m_nAlignIndex = k;
}

int MulDiv(int number, int numerator, int denominator)
{
    if (denominator == 0)
        return -1;
    // The product is formed in double, so it does not overflow int before the division. Halves
    // round away from zero.
    return static_cast<int>(std::lround(static_cast<double>(number) * numerator / denominator));
}

namespace {

constexpr const char* AlignTexts[9] = {"LT", "CT", "RT", "LC", "CC", "RC", "LB", "CB", "RB"};

CColourPicker* ColourButton(const ui::DialogTemplate& dlg, int id, int x, int y, int width)
{
    auto* picker = new CColourPicker(dlg.Dialog());
    dlg.Place(picker, id, QString(), x, y, width, 14);
    picker->SetWindowSize();
    return picker;
}

}  // namespace

void GeTextAttr::Build(QDialog* window)
{
    const ui::DialogTemplate dlg(window, QStringLiteral("글자 그리기 개체 속성"), QStringLiteral("굴림"), 9, 247, 189);
    auto* font = dlg.Add<QPushButton>(1004, QStringLiteral("폰트"), 11, 7, 88, 27);
    QObject::connect(font, &QPushButton::clicked, window, [this] { OnSetFont(); });
    Label(dlg, QStringLiteral("글자 색"), 12, 54);
    m_pTextColour = ColourButton(dlg, 1024, 12, 54, 87);
    Label(dlg, QStringLiteral("글자 배경 색"), 12, 90);
    m_pBackColour = ColourButton(dlg, 1025, 12, 90, 41);
    m_pBackground = dlg.Add<QCheckBox>(1006, QStringLiteral("배경있음"), 61, 77, 43, 10);
    m_pHilight = dlg.Add<QCheckBox>(1003, QStringLiteral("강조"), 61, 92, 30, 10);
    m_pUnderline = dlg.Add<QCheckBox>(1008, QStringLiteral("밑줄"), 106, 77, 30, 10);
    QObject::connect(m_pUnderline, &QCheckBox::clicked, window, [this] { OnCheck5(); });
    m_pStrikeOut = dlg.Add<QCheckBox>(1005, QStringLiteral("취소선"), 106, 92, 37, 10);
    QObject::connect(m_pStrikeOut, &QCheckBox::clicked, window, [this] { OnCheck6(); });
    m_pOverlap = dlg.Add<QCheckBox>(1002, QStringLiteral("겹치기 허용"), 111, 13, 53, 10);
    Label(dlg, QStringLiteral("글자크기(최대)"), 111, 54, 50);
    m_pMaxSize = NumberEdit(dlg, 1032, 111, 54, 40, 14);
    Label(dlg, QStringLiteral("글자크기(최소)"), 163, 54, 50);
    m_pMinSize = NumberEdit(dlg, 1033, 163, 54, 40, 14);
    dlg.Add<QGroupBox>(-1, QStringLiteral("글자 위치"), 13, 112, 85, 68);
    m_pAligns = new QButtonGroup(window);
    m_pAligns->setExclusive(true);
    // The buttons form a 3 by 3 grid in the order of Alignments, and the group id k is the index
    // into it. For k = 5 the button "RC" sits in column 2, row 1, at x 68, y 142, and stands for
    // alignment 26.
    for (int k = 0; k < 9; ++k) {
        auto* button = dlg.Add<QPushButton>(1015 + k, QString::fromLatin1(AlignTexts[k]), 18 + 25 * (k % 3),
                                            126 + 16 * (k / 3), 24, 15);
        button->setCheckable(true);
        m_pAligns->addButton(button, k);
    }
    m_pHasSymbol = dlg.Add<QCheckBox>(1001, QStringLiteral("심벌사용"), 199, 115, 39, 10);
    Label(dlg, QStringLiteral("심벌 ID"), 139, 113 + 2, 30);
    m_pSymbol = NumberEdit(dlg, 1007, 139, 113, 37, 14);
    m_pSymbol->setReadOnly(true);
    SymbolList(dlg, 1000, QRect(112, 130, 126, 50), m_ImageList, [this](int item) { OnClickImagelist(item); });
    Buttons(dlg, QRect(188, 7, 50, 14), QRect(188, 24, 50, 14));
}

void GeTextAttr::Load()
{
    const int dpi = gdi::ScreenLogPixelsX();
    // Character heights are negative in a font description, hence the sign change: at 96 dpi a
    // height of -16 gives MulDiv(-16, 72, 96) = -12, shown as 12 points.
    m_nMaxSize = -MulDiv(m_nSize, 72, dpi);
    m_nMinSize = -MulDiv(m_nSize2, 72, dpi);
    ShowMembers();
}

void GeTextAttr::ShowMembers()
{
    // Without a form there is nothing to fill; m_pMaxSize stands for all the controls here.
    if (!m_pMaxSize)
        return;
    m_pTextColour->SetColour(m_crText);
    m_pBackColour->SetColour(m_crBack);
    m_pBackground->setChecked(!m_bTransparent);
    m_pHilight->setChecked(m_bHalo != 0);
    m_pUnderline->setChecked(m_Font.lfUnderline != 0);
    m_pStrikeOut->setChecked(m_Font.lfStrikeOut != 0);
    m_pOverlap->setChecked(m_bOverlap != 0);
    m_pMaxSize->setText(QString::number(m_nMaxSize));
    m_pMinSize->setText(QString::number(m_nMinSize));
    m_pAligns->button(m_nAlignIndex)->setChecked(true);
    m_pHasSymbol->setChecked(m_bSymbol != 0);
    m_pSymbol->setText(QString::number(m_nSymbol));
}

void GeTextAttr::TakeControls()
{
    m_crText = m_pTextColour->GetColour();
    m_crBack = m_pBackColour->GetColour();
    // The box says that there is a background, so the member is its opposite.
    m_bTransparent = m_pBackground->isChecked() ? 0 : 1;
    m_bHalo = m_pHilight->isChecked() ? 1 : 0;
    m_bOverlap = m_pOverlap->isChecked() ? 1 : 0;
    m_nMaxSize = static_cast<int>(Number(m_pMaxSize));
    m_nMinSize = static_cast<int>(Number(m_pMinSize));
    // checkedId gives -1 when no button is checked; max turns that into the first alignment and
    // keeps the index valid for GetAlignment.
    m_nAlignIndex = std::max(0, m_pAligns->checkedId());
    m_bSymbol = m_pHasSymbol->isChecked() ? 1 : 0;
}

bool GeTextAttr::Save()
{
    TakeControls();
    m_Font.lfUnderline = m_pUnderline->isChecked() ? 1 : 0;
    m_Font.lfStrikeOut = m_pStrikeOut->isChecked() ? 1 : 0;
    return true;
}

// Stores the tick in m_Font at once, because ShowMembers sets the box from there: a later symbol
// click would otherwise undo it.
void GeTextAttr::OnCheck5()
{
    TakeControls();
    m_Font.lfUnderline = m_pUnderline->isChecked() ? 1 : 0;
}

void GeTextAttr::OnCheck6()
{
    TakeControls();
    m_Font.lfStrikeOut = m_pStrikeOut->isChecked() ? 1 : 0;
}

void GeTextAttr::OnSetFont()
{
    if (m_pMaxSize)
        TakeControls();
    const int dpi = gdi::ScreenLogPixelsX();
    // The reverse of Load, so that m_Font carries the size typed in the form: 12 points at 96 dpi
    // become -16.
    m_Font.lfHeight = -MulDiv(m_nMaxSize, dpi, 72);
    if (!ChooseFont(false))
        return;
    // The font has a single height, so both sizes take it and the earlier minimum is replaced.
    m_nMaxSize = m_nMinSize = -MulDiv(m_Font.lfHeight, 72, dpi);
    ShowMembers();
}

void GeTextAttr::OnClickImagelist(int item)
{
    if (m_pMaxSize)
        TakeControls();
    // Set after TakeControls, which would overwrite the switch with the state of its check box.
    // Picking a symbol thus also ticks that box.
    m_bSymbol = 1;
    m_nSymbol = item;
    ShowMembers();
}
