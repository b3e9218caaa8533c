/*
 * Edits a line's colour, style and width through fields that Load copies into the controls and
 * Save copies back; both need the controls that Build creates.
 */
#include "maplib/ui/layerdialogs/GeLineAttr.h"

#include "maplib/ui/pickers/CColourPicker.h"
#include "maplib/ui/pickers/CValuePicker.h"

#include <QLineEdit>

#include <algorithm>

// Out-of-range widths are pulled to the nearest limit, so 300 becomes 255 and -1 becomes 0.
void GeLineAttr::SetLineWidth(int width) { m_nLineWidth = std::clamp(width, 0, 255); }

void GeLineAttr::Build(QDialog* window)
{
    const ui::DialogTemplate dlg(window, QStringLiteral("선개체 그리기 속성"), QStringLiteral("굴림체"), 9, 199, 135);
    Label(dlg, QStringLiteral("색상"), 13, 30);
    m_pColour = new CColourPicker(window);
    dlg.Place(m_pColour, 1017, QString(), 13, 30, 85, 14);
    m_pColour->SetWindowSize();
    Label(dlg, QStringLiteral("선 모양"), 13, 63);
    m_pStyle = new CStylePicker(window);
    dlg.Place(m_pStyle, 1019, QString(), 13, 63, 85, 14);
    m_pStyle->SetWindowSize();
    Label(dlg, QStringLiteral("선 굵기"), 13, 97);
    m_pWidth = NumberEdit(dlg, 1020, 13, 97, 84, 14);
    Buttons(dlg, QRect(128, 7, 64, 28), QRect(128, 38, 64, 16));
}

void GeLineAttr::Load()
{
    m_pColour->SetColour(m_LineColor.GetColor());
    m_pStyle->SetStyle(static_cast<unsigned>(m_LineStyle.GetSelectedStyle()));
    m_pWidth->setText(QString::number(m_nLineWidth));
}

bool GeLineAttr::Save()
{
    std::int64_t width = 0;
    // The width is checked before anything is stored, so a rejected entry leaves colour, style and
    // width as they were.
    if (!RangeChecked(m_pWidth, 0, 255, width))
        return false;
    m_nLineWidth = static_cast<int>(width);
    m_LineColor.SetColor(m_pColour->GetColour());
    m_LineStyle.SetSelectedStyle(m_pStyle->GetStyle());
    return true;
}
