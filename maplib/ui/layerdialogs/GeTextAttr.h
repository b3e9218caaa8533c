// The point-text style dialog (1001): a font, two sizes, text and background colours, the alignment
// (one of 0, 6, 2, 24, 30, 26, 8, 14, 10), the transparent, symbol, overlap and halo switches and
// the symbol chosen from a copy of the layer symbols. The font's face is held as written in the
// font description (CP949); GetFaceName gives it in UTF-8.
#pragma once

#include "maplib/ui/layerdialogs/CFontChoice.h"
#include "maplib/ui/layerdialogs/CLayerStyleDialog.h"
#include "platform/gdi/Dc.h"
#include "platform/gdi/Gdi.h"

#include <cstdint>

class CColourPicker;
class QButtonGroup;
class QCheckBox;
#include <string>

class GeTextAttr : public CLayerStyleDialog, public CFontChoice {
public:
    GeTextAttr(const LOGFONTA* font, std::int32_t size, std::int32_t size2, COLORREF textColour,
               COLORREF backgroundColour, std::uint16_t alignment, int transparent, int withSymbol, int symbolIndex,
               int overlapAllowed, int halo, QWidget* parent = nullptr);

    static constexpr std::uint16_t Alignments[9] = {0, 6, 2, 24, 30, 26, 8, 14, 10};

    std::int32_t GetMaxHeight() const { return m_Font.lfHeight; }
    std::int32_t GetEscapement() const { return m_Font.lfEscapement; }
    COLORREF GetTextColor() const { return m_crText; }
    COLORREF GetBackgroundColor() const { return m_crBack; }
    std::uint16_t GetAlignment() const { return Alignments[m_nAlignIndex]; }
    // Selects the alignment equal to align, the first one when align is none of them.
    void SetAlignment(std::uint16_t align);
    int IsTransparent() const { return m_bTransparent; }
    int HasSymbol() const { return m_bSymbol; }
    int GetSymbolIndex() const { return m_nSymbol; }
    int IsAllowOverlap() const { return m_bOverlap; }
    int IsHilight() const { return m_bHalo; }

    // The values as the form and a modal hook change them.
    std::int32_t m_nSize;
    std::int32_t m_nSize2;
    COLORREF m_crText;
    COLORREF m_crBack;
    int m_nAlignIndex = 0;
    int m_bTransparent;
    int m_bSymbol;
    int m_nSymbol;
    int m_bOverlap;
    int m_bHalo;
    // The symbols to choose from: the caller gives a copy of the layer symbols.
    gdi::ImageList m_ImageList;
    // The sizes shown, in points (from the font heights when the dialog opens).
    int m_nMaxSize = 0;
    int m_nMinSize = 0;

    std::int32_t GetMinHeight() const { return m_Font.lfHeight; }
    void OnSetFont();
    void OnCheck5();
    void OnCheck6();
    void OnClickImagelist(int item);

protected:
    void Build(QDialog* window) override;
    void Load() override;
    bool Save() override;

private:
    void TakeControls();
    void ShowMembers();
    CColourPicker* m_pTextColour = nullptr;
    CColourPicker* m_pBackColour = nullptr;
    QCheckBox* m_pBackground = nullptr;
    QCheckBox* m_pHilight = nullptr;
    QCheckBox* m_pUnderline = nullptr;
    QCheckBox* m_pStrikeOut = nullptr;
    QCheckBox* m_pOverlap = nullptr;
    QCheckBox* m_pHasSymbol = nullptr;
    QLineEdit* m_pMaxSize = nullptr;
    QLineEdit* m_pMinSize = nullptr;
    QLineEdit* m_pSymbol = nullptr;
    QButtonGroup* m_pAligns = nullptr;
};

// Font-height units and points at the screen's pixels per inch: −(value × 72 / dpi) and back,
// each divided to the nearest integer.
int MulDiv(int number, int numerator, int denominator);
