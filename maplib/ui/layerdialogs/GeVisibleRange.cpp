/*
 * Edits the largest and smallest drawing scale as two numbers, which Load shows and Save reads
 * back from the fields made by Build.
 */
#include "maplib/ui/layerdialogs/GeVisibleRange.h"

#include <QLineEdit>

void GeVisibleRange::Build(QDialog* window)
{
    const ui::DialogTemplate dlg(window, QStringLiteral("레이어 그리기 축적 범위"), QStringLiteral("굴림체"), 9, 253, 137);
    Label(dlg, QStringLiteral("최대 그리기 축척"), 103, 116);
    m_pMax = NumberEdit(dlg, 1024, 103, 116, 67, 14);
    Label(dlg, QStringLiteral("최소 그리기 축척"), 7, 116);
    m_pMin = NumberEdit(dlg, 1025, 7, 116, 67, 14);
    Buttons(dlg, QRect(196, 7, 50, 14), QRect(196, 24, 50, 14));
}

void GeVisibleRange::Load()
{
    m_pMax->setText(QString::number(m_nMaxScale));
    m_pMin->setText(QString::number(m_nMinScale));
}

// Returns true whatever the fields hold; the two scales are not compared here.
bool GeVisibleRange::Save()
{
    m_nMaxScale = static_cast<long>(Number(m_pMax));
    m_nMinScale = static_cast<long>(Number(m_pMin));
    return true;
}
