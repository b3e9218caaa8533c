// The common ground of the pickers' popups (icon grid, colour palette, hatch and line-style lists):
// a borderless popup that holds the mouse while it is open, stays on the screen (opening above its
// picker near the bottom), ends with its OK or cancel notification to the picker (lParam 0) when a
// button is released inside or outside it, and deletes itself. Closing it from outside (a press
// beside it, the application losing the focus) cancels.
#pragma once

#include <QRect>
#include <QWidget>

#include <cstdint>

class CPickerPopup : public QWidget {
public:
    // Ends the selection with the OK or the cancel code; a second end does nothing.
    void EndSelection(std::uint32_t code);

    // The popup's screen rectangle.
    QRect m_WindowRect;

protected:
    CPickerPopup(QWidget* picker, const char* name, std::uint32_t okCode, std::uint32_t cancelCode);
    // Places the popup with its top-left corner at the point, kept on the screen.
    void Place(QPoint at, QSize size, int pickerHeight);
    // The value sent with the ending code.
    virtual std::intptr_t Ending(std::uint32_t code) = 0;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

    QWidget* m_pTarget;
    std::uint32_t m_nOkCode;
    std::uint32_t m_nCancelCode;

private:
    bool m_bEnded = false;
};
