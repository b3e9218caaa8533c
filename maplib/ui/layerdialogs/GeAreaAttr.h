// The area style dialog (1003): outline style, width (0 to 255) and colour; fill style (chosen among
// no fill, solid and hatched), hatch and fill colour; the transparent check box.
#pragma once

#include "maplib/ui/layerdialogs/CLayerStyleDialog.h"
#include "platform/gdi/Gdi.h"

class CColourPicker;
class CHatchPicker;
class CStylePicker;
class QCheckBox;
class QComboBox;

class GeAreaAttr : public CLayerStyleDialog {
public:
    explicit GeAreaAttr(QWidget* parent = nullptr) : GeAreaAttr(1003, parent) {}

    void SetLineStyle(int style) { m_nLineStyle = style; }
    int GetLineStyle() const { return m_nLineStyle; }
    void SetLineWidth(int width);
    int GetLineWidth() const { return m_nLineWidth; }
    void SetLineColor(COLORREF colour) { m_crLine = colour; }
    COLORREF GetLineColor() const { return m_crLine; }
    // Selects the entry of the fill table (1 no fill, 0 solid, 2 hatched) equal to style; another
    // value leaves the selection as it was.
    void SetFillStyle(int style);
    int GetFillStyle() const;
    void SetHatchStyle(int hatch) { m_nHatch = hatch; }
    int GetHatchStyle() const { return m_nHatch; }
    void SetFillColor(COLORREF colour) { m_crFill = colour; }
    COLORREF GetFillColor() const { return m_crFill; }
    void SetTransparent(int transparent) { m_bTransparent = transparent ? 1 : 0; }
    int GetTransparent() const { return m_bTransparent; }

    // The brush styles of the fill table, in its order.
    static constexpr int FillStyles[3] = {1, 0, 2};

protected:
    GeAreaAttr(int dialogId, QWidget* parent) : CLayerStyleDialog(dialogId, parent) {}
    void Build(QDialog* window) override;
    void Load() override;
    bool Save() override;
    // The line and fill controls; the building dialog places them a few units higher.
    void BuildStyle(const ui::DialogTemplate& dlg, int groupHeight, int styleY, int widthY, int comboY);

    int m_nLineStyle = 0;
    int m_nLineWidth = 0;
    COLORREF m_crLine = 0;
    int m_nFillIndex = 0;
    int m_nHatch = 0;
    COLORREF m_crFill = 0;
    int m_bTransparent = 0;

    CColourPicker* m_pLineColour = nullptr;
    CStylePicker* m_pLineStyle = nullptr;
    QLineEdit* m_pWidth = nullptr;
    CColourPicker* m_pFillColour = nullptr;
    QComboBox* m_pFillStyle = nullptr;
    CHatchPicker* m_pHatch = nullptr;
    QCheckBox* m_pTransparent = nullptr;
};
