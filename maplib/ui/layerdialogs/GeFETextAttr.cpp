/*
 * Edits the colours, sizes and switches of a text style through controls that Load fills and Save
 * reads. The font takes another path: its button runs ChooseFont on m_Font directly, so a chosen
 * font is in place before the dialog itself is closed.
 */
#include "maplib/ui/layerdialogs/GeFETextAttr.h"

#include "maplib/ui/pickers/CColourPicker.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

// The two switches are reduced to 0 or 1, so any nonzero argument, such as 5, reads back as 1.
GeFETextAttr::GeFETextAttr(const LOGFONTA* font, std::int32_t height, std::int32_t width, COLORREF textColour,
                           COLORREF backgroundColour, int transparent, int halo, QWidget* parent)
    : CLayerStyleDialog(1008, parent), m_nHeight(height), m_nWidth(width), m_crText(textColour),
      m_crBack(backgroundColour), m_bTransparent(transparent ? 1 : 0), m_bHalo(halo ? 1 : 0)
{
    if (font)
        m_Font = *font;
}

void GeFETextAttr::Build(QDialog* window)
{
    const ui::DialogTemplate dlg(window, QStringLiteral("확장글자 그리기 개체 속성"), QStringLiteral("굴림"), 9, 231, 122);
    auto* font = dlg.Add<QPushButton>(1004, QStringLiteral("폰트"), 11, 7, 88, 27);
    // The window is the context object, so the connection ends with it although this dialog object
    // may live on.
    QObject::connect(font, &QPushButton::clicked, window, [this] { OnSetFont(); });
    // Both pickers share the left edge at 12; the background's is narrower to make room for the
    // check boxes from x 61.
    const auto colour = [&](int id, int y, int width) {
        auto* picker = new CColourPicker(window);
        dlg.Place(picker, id, QString(), 12, y, width, 14);
        picker->SetWindowSize();
        return picker;
    };
    Label(dlg, QStringLiteral("글자 색"), 12, 54);
    m_pTextColour = colour(2002, 54, 87);
    Label(dlg, QStringLiteral("글자 배경 색"), 12, 90);
    m_pBackColour = colour(2003, 90, 41);
    // The labels give the unit as 0.1 m, so 25 typed here stands for 2.5 m.
    Label(dlg, QStringLiteral("문자열높이(0.1m)"), 117, 58, 70);
    m_pHeight = NumberEdit(dlg, 2000, 117, 58, 40, 14);
    Label(dlg, QStringLiteral("문자열폭(0.1m)"), 116, 89, 70);
    m_pWidth = NumberEdit(dlg, 2001, 116, 89, 40, 14);
    m_pBackground = dlg.Add<QCheckBox>(1006, QStringLiteral("배경있음"), 61, 77, 43, 10);
    m_pHilight = dlg.Add<QCheckBox>(1003, QStringLiteral("강조"), 61, 92, 30, 10);
    Buttons(dlg, QRect(172, 7, 50, 14), QRect(172, 24, 50, 14));
}

void GeFETextAttr::Load()
{
    m_pTextColour->SetColour(m_crText);
    m_pBackColour->SetColour(m_crBack);
    m_pHeight->setText(QString::number(m_nHeight));
    m_pWidth->setText(QString::number(m_nWidth));
    // The box asks the opposite of the field: ticked means there is a background, thus
    // m_bTransparent 0. Save inverts it again.
    m_pBackground->setChecked(!m_bTransparent);
    m_pHilight->setChecked(m_bHalo != 0);
}

bool GeFETextAttr::Save()
{
    m_crText = m_pTextColour->GetColour();
    m_crBack = m_pBackColour->GetColour();
    // No range is enforced for the sizes; an empty edit gives 0 and OK still closes the dialog.
    m_nHeight = static_cast<std::int32_t>(Number(m_pHeight));
    m_nWidth = static_cast<std::int32_t>(Number(m_pWidth));
    m_bTransparent = m_pBackground->isChecked() ? 0 : 1;
    m_bHalo = m_pHilight->isChecked() ? 1 : 0;
    return true;
}

void GeFETextAttr::OnSetFont()
{
    // The height is reset before every font dialog; the text's own size is kept apart in m_nHeight
    // and m_nWidth.
    m_Font.lfHeight = 10;
    ChooseFont(true);
}
