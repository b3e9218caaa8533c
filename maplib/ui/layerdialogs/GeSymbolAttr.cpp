/*
 * Lets the user pick a symbol from a list, storing the choice in m_nSymbolIndex at the click
 * itself, which leaves Save nothing to copy.
 */
#include "maplib/ui/layerdialogs/GeSymbolAttr.h"

#include <QFrame>
#include <QLineEdit>

void GeSymbolAttr::Build(QDialog* window)
{
    const ui::DialogTemplate dlg(window, QStringLiteral("Symbol attribute"), QStringLiteral("굴림체"), 9, 233, 105);
    Label(dlg, QStringLiteral("심벌 ID"), 13, 22);
    m_pIndex = NumberEdit(dlg, 1006, 13, 22, 84, 14);
    m_pIndex->setReadOnly(true);
    SymbolList(dlg, 1000, QRect(7, 45, 218, 47), m_ImageList, [this](int item) { OnClickImagelist(item); });
    auto* frame = dlg.Add<QFrame>(1001, QString(), 124, 9, 32, 32);
    frame->setFrameStyle(QFrame::Box | QFrame::Sunken);
    frame->setVisible(false);
    Buttons(dlg, QRect(175, 9, 50, 14), QRect(175, 24, 50, 14));
}

void GeSymbolAttr::Load()
{
    // The field is null until Build has run; the test lets OnClickImagelist be called without a
    // form.
    if (m_pIndex)
        m_pIndex->setText(QString::number(m_nSymbolIndex));
}

void GeSymbolAttr::OnClickImagelist(int item)
{
    m_nSymbolIndex = item;
    Load();
}
