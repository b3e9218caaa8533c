// The colour button of the layer style dialogs: a swatch with a drop-down arrow that opens the
// palette of 40 named colours (CColourPopup) with a "사용자 정의" box for the colour editor. It tells
// its parent what happens with the colour notifications below: wParam the colour, lParam the
// picker's control id. In selection mode 1 the picker's colour is its text colour, otherwise its
// background colour.
#pragma once

#include "maplib/ui/pickers/CColourPopup.h"
#include "platform/gdi/Gdi.h"

#include <QImage>
#include <QPointer>
#include <QPushButton>

#include <cstdint>


class CColourPicker : public QPushButton {
public:
    explicit CColourPicker(QWidget* parent = nullptr);
    ~CColourPicker() override;

    COLORREF GetColour() const { return m_nSelectionMode == 1 ? m_crColourText : m_crColourBk; }
    void SetColour(COLORREF colour);
    COLORREF GetBkColour() const { return m_crColourBk; }
    void SetBkColour(COLORREF colour);
    COLORREF GetTextColour() const { return m_crColourText; }
    void SetTextColour(COLORREF colour);
    unsigned GetSelectionMode() const { return m_nSelectionMode; }
    void SetSelectionMode(unsigned mode) { m_nSelectionMode = mode; }
    int GetTrackSelection() const { return m_bTrackSelection; }
    void SetTrackSelection(int track) { m_bTrackSelection = track; }
    // Gives the button its height and least width and places the arrow.
    void SetWindowSize();
    CColourPopup* Popup() const;
    QImage Render();

    bool m_bActive = false;
    int m_bTrackSelection = 0;
    COLORREF m_crColourBk = RGB(255, 0, 0);
    COLORREF m_crColourText;
    unsigned m_nSelectionMode = 2;
    RECT m_ArrowRect;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void OnClicked();
    void TakeColour(COLORREF colour);
    void NotifyParent(std::uint32_t code, COLORREF colour);
    void PlaceArrow();
    QPointer<CColourPopup> m_pPopup;
};
