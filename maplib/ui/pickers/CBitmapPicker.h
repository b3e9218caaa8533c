// The dialog-style memo icon button of the memo content dialog: shows an icon of the tool's host
// memo icons (m_pAnnoIcons) in a square, and can be greyed to mean "no common icon".
#pragma once

#include "maplib/ui/pickers/CPickerButton.h"

class CBitmapPicker : public CPickerButton {
public:
    explicit CBitmapPicker(QWidget* parent = nullptr) : CPickerButton(parent, 0, 0) {}
    void SetBitmap(int index) override;
    void Selected(bool selected);
    void SetGray(bool gray);
    bool IsGray() const { return m_bGray; }

    bool m_bGray = false;
    bool m_bSelected = false;

protected:
    void DrawItem(gdi::Dc& dc) const override;
    void OnClicked() override;
    void OnSelChange(int index) override;
};
