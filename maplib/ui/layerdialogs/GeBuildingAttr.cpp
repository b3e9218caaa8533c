/*
 * Adds a scale field to the area dialog, leaving the shared controls and their values to the base
 * class.
 */
#include "maplib/ui/layerdialogs/GeBuildingAttr.h"

#include <QGroupBox>
#include <QLineEdit>

void GeBuildingAttr::Build(QDialog* window)
{
    const ui::DialogTemplate dlg(window, QStringLiteral("건물개체 그리기 속성"), QStringLiteral("굴림체"), 9, 295, 161);
    BuildStyle(dlg, 112, 62, 96, 62);
    dlg.Add<QGroupBox>(-1, QStringLiteral("건물 높이 보이는 축척"), 7, 120, 220, 35);
    m_pScale = NumberEdit(dlg, 1026, 18, 133, 85, 14);
    Buttons(dlg, QRect(238, 7, 50, 26), QRect(238, 38, 50, 15));
}

void GeBuildingAttr::Load()
{
    GeAreaAttr::Load();
    m_pScale->setText(QString::number(m_nScale3D));
}

bool GeBuildingAttr::Save()
{
    // A refused width ends the save here, before the scale is touched.
    if (!GeAreaAttr::Save())
        return false;
    // An empty field is stored as 0.
    m_nScale3D = static_cast<std::int32_t>(Number(m_pScale));
    return true;
}
