// The line style dialog (1002 "선개체 그리기 속성"): line colour, line style and line width (0 to 255).
#pragma once

#include "maplib/ui/layerdialogs/CLayerStyleDialog.h"
#include "platform/gdi/Gdi.h"

class CColourPicker;
class CStylePicker;

// The line style a dialog holds (0 to 10 or 16, as NewDrawLine draws them).
struct CLineStylePicker {
    int m_nStyle = 0;
    void SetSelectedStyle(int style) { m_nStyle = style; }
    int GetSelectedStyle() const { return m_nStyle; }
};
// A colour a dialog holds.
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
    void SetLineColor(COLORREF colour) { m_LineColor.SetColor(colour); }
    COLORREF GetLineColor() const { return m_LineColor.GetColor(); }
    void SetLineStyle(int style) { m_LineStyle.SetSelectedStyle(style); }
    int GetLineStyle() const { return m_LineStyle.GetSelectedStyle(); }

    CLineStylePicker m_LineStyle;
    CColorPicker m_LineColor;

protected:
    void Build(QDialog* window) override;
    void Load() override;
    bool Save() override;

private:
    int m_nLineWidth = 0;
    CColourPicker* m_pColour = nullptr;
    CStylePicker* m_pStyle = nullptr;
    QLineEdit* m_pWidth = nullptr;
};
