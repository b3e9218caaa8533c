// The common ground of the memo icon pickers CSymbolPicker and CBitmapPicker: an owner-drawn button
// with a drop-down arrow that opens the icon grid (CSymbolPopup) and tells its parent, with the
// picker notifications, what happens in the grid. Notifications are window messages sent at once:
// wParam the icon index, lParam the picker's control id.
#pragma once

#include "platform/gdi/Dc.h"
#include "platform/gdi/Gdi.h"

#include <QImage>
#include <QPointer>
#include <QPushButton>

#include <cstdint>

class CGeoTessalyTool;
#include "maplib/ui/pickers/CSymbolPopup.h"

constexpr std::uint32_t WM_COMMAND = 0x0111;

class CPickerButton : public QPushButton {
public:
    // Selects the icon and redraws.
    virtual void SetBitmap(int index);
    int GetBitmap() const { return m_nSelected; }
    void SetTrackSelection(bool track) { m_bTrackSelection = track; }
    bool GetTrackSelection() const { return m_bTrackSelection; }
    // Gives the button its height and least width and places the arrow.
    void SetWindowSize();
    // The open grid, or null.
    CSymbolPopup* Popup() const;
    // The button as drawn now.
    QImage Render();

    POINT m_ptMouse;
    CGeoTessalyTool* m_pTool = nullptr;
    bool m_bActive = false;
    bool m_bTrackSelection = false;
    int m_nSelected = 0;
    RECT m_ArrowRect;

protected:
    CPickerButton(QWidget* parent, int arrowShiftLeft, int arrowShiftRight);
    virtual void DrawItem(gdi::Dc& dc) const = 0;
    virtual void OnClicked() = 0;
    virtual void OnSelEndOK(int index);
    virtual void OnSelEndCancel(int index);
    virtual void OnSelChange(int index);
    // Opens the grid of the icons under the button and sends SPN_DROPDOWN.
    void OpenPopup(const gdi::ImageList* icons);
    void NotifyParent(std::uint32_t code, std::intptr_t wParam, std::intptr_t lParam);
    void NotifyParent(std::uint32_t code, int index);
    bool MouseInArrow() const;
    // The item counts as pressed while the button is down or its grid is open.
    bool Pressed() const;

    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

    QPointer<CSymbolPopup> m_pPopup;

private:
    // Places the arrow at the right edge of the button as it is now.
    void PlaceArrow();
    int m_nArrowShiftLeft;
    int m_nArrowShiftRight;
};
