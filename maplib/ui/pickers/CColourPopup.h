// The palette of the colour picker: 40 named colours in 8 columns and 5 rows under a "사용자 정의"
// box that opens the colour editor. It reports highlights (CPN_SELCHANGE) and its end
// (CPN_SELENDOK or CPN_SELENDCANCEL, lParam 0) to the picker, then deletes itself.
#pragma once

#include "maplib/ui/pickers/CPickerPopup.h"
#include "platform/gdi/Gdi.h"

#include <QRect>
#include <QString>
#include <QWidget>

#include <cstdint>

// The colour notifications of the picker (CColourPicker), the popup's among them.
constexpr std::uint32_t CPN_SELCHANGE = 2025;
constexpr std::uint32_t CPN_DROPDOWN = 2026;
constexpr std::uint32_t CPN_CLOSEUP = 2027;
constexpr std::uint32_t CPN_SELENDOK = 2028;
constexpr std::uint32_t CPN_SELENDCANCEL = 2029;

struct ColourTableEntry {
    COLORREF colour;
    const char* name;
};
// The 40 palette colours, row by row.
const ColourTableEntry* ColourTable();
constexpr int ColourCount = 40;

class CColourPopup : public CPickerPopup {
public:
    CColourPopup(QPoint screenPosition, COLORREF colour, QWidget* picker, const QString& customText);

    // The palette box of (row, column), or an empty rectangle outside the palette.
    QRect BoxRect(int row, int column) const;
    QRect CustomRect() const { return m_CustomTextRect; }
    // The name of the box under a client point (empty when none).
    QString TipAt(QPoint point) const;

    int m_nNumColours = ColourCount;
    int m_nNumColumns = 8;
    int m_nNumRows = 5;
    int m_nBoxSize = 18;
    int m_nMargin = 2;
    int m_nCurrentRow = -1;
    int m_nCurrentCol = -1;
    int m_nChosenRow = -2;
    int m_nChosenCol = -2;
    bool m_bShowCustom = true;
    QString m_strCustomText;
    QRect m_CustomTextRect;
    int m_nCustomHeight = 0;
    COLORREF m_crInitialColour;
    COLORREF m_crColour;
    QWidget* m_pParent;  // the picker

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    std::intptr_t Ending(std::uint32_t code) override;

private:
    void ChangeSelection(int row, int column);
    bool IsCustom(int row, int column) const { return row == -2 && column == -2; }
};
