// The line style dialog (1002): a line-style picker, a colour picker and the line width (0 to 255).
#pragma once

#include "maplib/ui/layerdialogs/CLayerStyleDialog.h"
#include "platform/gdi/Gdi.h"

// The line-style picker: the selected line kind (0 to 16).
struct CLineStylePicker {
    int m_nStyle = 0;
    void SetSelectedStyle(int style) { m_nStyle = style; }
    int GetSelectedStyle() const { return m_nStyle; }
};

// The colour picker: the chosen colour.
struct CColorPicker {
    COLORREF m_Color = 0;
    void SetColor(COLORREF colour) { m_Color = colour; }
    COLORREF GetColor() const { return m_Color; }
};

class GeLineAttr : public CLayerStyleDialog {
public:
    explicit GeLineAttr(QWidget* parent = nullptr) : CLayerStyleDialog(1002, parent) {}
    void SetLineWidth(int width);
    int GetLineWidth() const { return m_nLineWidth; }

    CLineStylePicker m_LineStyle;
    CColorPicker m_LineColor;

protected:
    std::vector<Field> Fields() override;
    void Accept() override;

private:
    int m_nLineWidth = 0;
};
