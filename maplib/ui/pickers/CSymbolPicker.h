// The host's flat memo button: shows the chosen memo icon of the tool's own icons; a click on it
// (body or arrow) puts the tool into the draw-memo mode, and the arrow opens the icon grid.
#pragma once

#include "maplib/ui/pickers/CPickerButton.h"

class CSymbolPicker : public CPickerButton {
public:
    explicit CSymbolPicker(QWidget* parent = nullptr) : CPickerButton(parent, 3, 2) {}
    void SetDown(bool down);

    bool m_bDown = false;
    bool m_bHot = false;

protected:
    void DrawItem(gdi::Dc& dc) const override;
    void OnClicked() override;
    void OnSelEndOK(int index) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
};
