// The icon grid of the memo pickers: 80 cells in 10 columns under (or above) the picker, chosen
// with the mouse or the keys. It tells the picker of every highlight (SPN_SELCHANGE) and ends with
// SPN_SELENDOK or SPN_SELENDCANCEL (lParam 0), then deletes itself.
#pragma once

#include "maplib/ui/pickers/CPickerPopup.h"
#include "platform/gdi/Dc.h"

#include <QRect>
#include <QWidget>

#include <cstdint>

// The notifications of the icon pickers (CPickerButton), the grid's among them.
constexpr std::uint32_t SPN_SELCHANGE = 2035;
constexpr std::uint32_t SPN_DROPDOWN = 2036;
constexpr std::uint32_t SPN_CLOSEUP = 2037;
constexpr std::uint32_t SPN_SELENDOK = 2038;
constexpr std::uint32_t SPN_SELENDCANCEL = 2039;

class CSymbolPopup : public CPickerPopup {
public:
    CSymbolPopup(const gdi::ImageList* icons, QPoint screenPosition, int selected, QWidget* picker, int columns);
    ~CSymbolPopup() override;

    // The cell rectangle of (row, column) in client coordinates.
    QRect CellRect(int row, int column) const;
    int CurrentRow() const { return m_nCurrentRow; }
    int CurrentColumn() const { return m_nCurrentCol; }
    int Chosen() const { return m_nChosen; }

    int m_nNumIcons = 80;
    int m_nNumColumns = 10;
    int m_nNumRows = 8;
    int m_nBoxSize = 22;
    int m_nMargin = 2;
    int m_nCurrentRow = -1;
    int m_nCurrentCol = -1;
    int m_nChosenRow = -1;
    int m_nChosenCol = -1;
    int m_nInitialSel = 0;
    int m_nChosen = 0;
    QWidget* m_pParent;  // the picker
    const gdi::ImageList* m_pIcons;

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    std::intptr_t Ending(std::uint32_t code) override;

private:
    void ChangeSelection(int row, int column);
};
