/*
 * Edits the outline and fill of an area style: Load copies the members into the controls and Save
 * copies them back. BuildStyle is separate so that a derived dialog can lay out the same controls
 * at other heights. The fill style is held as an index that serves both FillStyles and the combo
 * box, and is translated only in SetFillStyle and GetFillStyle.
 */
#include "maplib/ui/layerdialogs/GeAreaAttr.h"

#include "maplib/ui/pickers/CColourPicker.h"
#include "maplib/ui/pickers/CValuePicker.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>

#include <algorithm>

// Holds the width to the range Save accepts, so a caller's 300 is shown as 255 and passes the
// check.
void GeAreaAttr::SetLineWidth(int width) { m_nLineWidth = std::clamp(width, 0, 255); }

void GeAreaAttr::SetFillStyle(int style)
{
    // Style 0 is found at index 1. A style of 5 matches no entry, so the index stays put.
    for (int k = 0; k < 3; ++k)
        if (FillStyles[k] == style)
            m_nFillIndex = k;
}

int GeAreaAttr::GetFillStyle() const { return FillStyles[m_nFillIndex]; }

void GeAreaAttr::BuildStyle(const ui::DialogTemplate& dlg, int groupHeight, int styleY, int widthY, int comboY)
{
    QWidget* window = dlg.Dialog();
    dlg.Add<QGroupBox>(-1, QStringLiteral("선 속성"), 7, 7, 112, groupHeight);
    dlg.Add<QGroupBox>(-1, QStringLiteral("채우기 속성"), 122, 7, 106, groupHeight);
    const auto colour = [&](int id, int x) {
        Label(dlg, QStringLiteral("색상"), x, 30);
        auto* picker = new CColourPicker(window);
        dlg.Place(picker, id, QString(), x, 30, 85, 14);
        picker->SetWindowSize();
        return picker;
    };
    m_pLineColour = colour(1017, 17);
    Label(dlg, QStringLiteral("선 모양"), 17, styleY);
    m_pLineStyle = new CStylePicker(window);
    dlg.Place(m_pLineStyle, 1019, QString(), 17, styleY, 85, 14);
    m_pLineStyle->SetWindowSize();
    Label(dlg, QStringLiteral("선 굵기"), 17, widthY);
    m_pWidth = NumberEdit(dlg, 1020, 17, widthY, 84, 14);
    m_pFillColour = colour(1018, 132);
    Label(dlg, QStringLiteral("채우기 형태"), 133, comboY);
    m_pFillStyle = dlg.Add<QComboBox>(1021, QString(), 133, comboY, 83, 12);
    // The entries must keep the order of FillStyles {1, 0, 2}, since the row is used directly as
    // its index: "Solid" is row 1, style 0.
    m_pFillStyle->addItems({QStringLiteral("Null"), QStringLiteral("Solid"), QStringLiteral("Hatched")});
    Label(dlg, QStringLiteral("해치 모양"), 132, 95);
    m_pHatch = new CHatchPicker(window);
    dlg.Place(m_pHatch, 1029, QString(), 132, 95, 85, 14);
    m_pHatch->SetWindowSize();
}

void GeAreaAttr::Build(QDialog* window)
{
    const ui::DialogTemplate dlg(window, QStringLiteral("영역개체 그리기 속성"), QStringLiteral("굴림체"), 9, 295, 128);
    BuildStyle(dlg, 114, 64, 98, 63);
    m_pTransparent = dlg.Add<QCheckBox>(203, QStringLiteral("반투명"), 133, 111, 81, 10);
    // The box is hidden but still takes part in Load and Save, so a transparency set by the caller
    // survives an OK.
    m_pTransparent->setVisible(false);
    Buttons(dlg, QRect(238, 7, 50, 25), QRect(238, 36, 50, 16));
}

void GeAreaAttr::Load()
{
    m_pLineColour->SetColour(m_crLine);
    m_pLineStyle->SetStyle(static_cast<unsigned>(m_nLineStyle));
    m_pWidth->setText(QString::number(m_nLineWidth));
    m_pFillColour->SetColour(m_crFill);
    m_pFillStyle->setCurrentIndex(m_nFillIndex);
    m_pHatch->SetHatch(m_nHatch);
    // Null when a derived dialog builds no such box; m_bTransparent then keeps its value.
    if (m_pTransparent)
        m_pTransparent->setChecked(m_bTransparent != 0);
}

bool GeAreaAttr::Save()
{
    std::int64_t width = 0;
    // The only check that can fail comes first, so a refused OK has changed no member.
    if (!RangeChecked(m_pWidth, 0, 255, width))
        return false;
    m_nLineWidth = static_cast<int>(width);
    m_crLine = m_pLineColour->GetColour();
    m_nLineStyle = m_pLineStyle->GetStyle();
    m_crFill = m_pFillColour->GetColour();
    // A combo box without a selection reports -1, which would index outside FillStyles.
    m_nFillIndex = std::max(0, m_pFillStyle->currentIndex());
    m_nHatch = m_pHatch->GetHatch();
    if (m_pTransparent)
        m_bTransparent = m_pTransparent->isChecked() ? 1 : 0;
    return true;
}
