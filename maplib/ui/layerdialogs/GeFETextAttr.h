// The FE-text style dialog (1008): a font, the character height and the text width in tenths of a
// world unit, text and background colours, the transparent and halo switches.
#pragma once

#include "maplib/ui/layerdialogs/CFontChoice.h"
#include "maplib/ui/layerdialogs/CLayerStyleDialog.h"
#include "platform/gdi/Gdi.h"

#include <cstdint>

class CColourPicker;
class QCheckBox;
#include <string>

class GeFETextAttr : public CLayerStyleDialog, public CFontChoice {
public:
    GeFETextAttr(const LOGFONTA* font, std::int32_t height, std::int32_t width, COLORREF textColour,
                 COLORREF backgroundColour, int transparent, int halo, QWidget* parent = nullptr);

    std::int32_t GetStringHeight() const { return m_nHeight; }
    std::int32_t GetStringWidth() const { return m_nWidth; }
    COLORREF GetTextColor() const { return m_crText; }
    COLORREF GetBackgroundColor() const { return m_crBack; }
    int IsTransparent() const { return m_bTransparent; }
    int IsHilight() const { return m_bHalo; }

    std::int32_t m_nHeight;
    std::int32_t m_nWidth;
    COLORREF m_crText;
    COLORREF m_crBack;
    int m_bTransparent;
    int m_bHalo;

    void OnSetFont();

protected:
    void Build(QDialog* window) override;
    void Load() override;
    bool Save() override;

private:
    CColourPicker* m_pTextColour = nullptr;
    CColourPicker* m_pBackColour = nullptr;
    QCheckBox* m_pBackground = nullptr;
    QCheckBox* m_pHilight = nullptr;
    QLineEdit* m_pHeight = nullptr;
    QLineEdit* m_pWidth = nullptr;
};
