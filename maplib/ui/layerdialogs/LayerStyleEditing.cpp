// The layer style dialogs as the layer manager reaches them: registered with it when the library loads.
#include "maplib/core/CGeoXLayerManager.h"
#include "maplib/ui/layerdialogs/GeAreaAttr.h"
#include "maplib/ui/layerdialogs/GeBuildingAttr.h"
#include "maplib/ui/layerdialogs/GeFETextAttr.h"
#include "maplib/ui/layerdialogs/GeLineAttr.h"
#include "maplib/ui/layerdialogs/GeSymbolAttr.h"
#include "maplib/ui/layerdialogs/GeTextAttr.h"
#include "platform/gdi/CodePage.h"

#include <algorithm>
#include <cstring>

namespace {

// Copies a UTF-8 face name into a CP949 field of the given size, zero-terminated.
void PutFace(char* field, std::size_t size, const std::string& utf8)
{
    const std::string face = gdi::Utf8ToCp949(utf8);
    // Clearing the whole field first supplies the terminator, since at most size - 1 bytes are
    // copied after it: a 32-byte field takes up to 31. size must be at least 1, because size - 1
    // is unsigned.
    std::memset(field, 0, size);
    std::memcpy(field, face.data(), std::min(face.size(), size - 1));
}

// Builds the font description a text dialog starts from. The height is a parameter because the two
// text kinds use the record's sizes differently.
LOGFONTA FontOfRecord(const TEXT_ATTR& text, std::int32_t height)
{
    LOGFONTA font;
    font.lfHeight = height;
    font.lfWidth = 0;
    font.lfEscapement = text.Escapement;
    font.lfOrientation = 0;
    // The record has one bit for the weight, so a font is either FW_BOLD or FW_THIN and other
    // weights do not occur here.
    font.lfWeight = (text.TextFlags & XTEXT_BOLD) ? FW_BOLD : FW_THIN;
    font.lfItalic = (text.TextFlags & XTEXT_ITALIC) ? 1 : 0;
    font.lfUnderline = (text.TextFlags & XTEXT_UNDERLINE) ? 1 : 0;
    font.lfStrikeOut = (text.TextFlags & XTEXT_STRIKEOUT) ? 1 : 0;
    font.lfCharSet = HANGUL_CHARSET;
    // strnlen stops at the end of the field, so a face name that fills it without a terminator is
    // not read past. The bytes go over unconverted, as both sides hold CP949.
    std::memcpy(font.lfFaceName, text.FaceName, std::min<std::size_t>(strnlen(text.FaceName, sizeof text.FaceName), LF_FACESIZE - 1));
    return font;
}

std::uint32_t WithBit(std::uint32_t flags, std::uint32_t bit, bool on) { return on ? (flags | bit) : (flags & ~bit); }

// The face and the bold, italic, underline, strike-out, transparent and halo bits a text dialog
// chose, written into the record with its colours.
template <typename Dialog>
void TakeFontChoice(TEXT_ATTR& text, const Dialog& dialog)
{
    PutFace(text.FaceName, sizeof text.FaceName, dialog.GetFaceName());
    // Starting from the record's flags keeps the bits not listed here. XTEXT_SYMBOL and
    // XTEXT_OVERLAP, for instance, survive an FEText edit, whose dialog does not offer them.
    std::uint32_t flags = text.TextFlags;
    flags = WithBit(flags, XTEXT_BOLD, dialog.IsBold() != 0);
    flags = WithBit(flags, XTEXT_ITALIC, dialog.IsItalic() != 0);
    flags = WithBit(flags, XTEXT_UNDERLINE, dialog.IsUnderline() != 0);
    flags = WithBit(flags, XTEXT_STRIKEOUT, dialog.IsStrikeOut() != 0);
    flags = WithBit(flags, XTEXT_TRANSPARENT, dialog.IsTransparent() != 0);
    flags = WithBit(flags, XTEXT_HALO, dialog.IsHilight() != 0);
    text.TextFlags = flags;
    text.TextColor = dialog.GetTextColor();
    text.BackgroundColor = dialog.GetBackgroundColor();
}

// Holds no state: each Edit builds its own dialogs, so one static instance serves every call.
class LayerStyleDialogs final : public LayerStyleEditor {
public:
    bool Edit(CGeoXLayerManager::StyleDialog kind, XLAYER_CTRL& layer, const gdi::ImageList& symbols) override;
};

// Each case copies the style out of the layer, loads a dialog from the copy and writes back after
// IDOK. Any other result returns false before the layer is touched, so cancelling changes nothing.
bool LayerStyleDialogs::Edit(CGeoXLayerManager::StyleDialog kind, XLAYER_CTRL& layer, const gdi::ImageList& symbols)
{
    using StyleDialog = CGeoXLayerManager::StyleDialog;
    switch (kind) {
    case StyleDialog::Line: {
        LINE_ATTR line = GetStyle<LINE_ATTR>(layer);
        GeLineAttr dialog;
        dialog.m_LineStyle.SetSelectedStyle(line.LineStyle);
        dialog.m_LineColor.SetColor(line.LineColor);
        dialog.SetLineWidth(line.LineWidth);
        if (dialog.DoModal() != CLayerStyleDialog::IDOK)
            return false;
        line.LineStyle = dialog.m_LineStyle.GetSelectedStyle();
        line.LineColor = dialog.m_LineColor.GetColor();
        line.LineWidth = dialog.GetLineWidth();
        SetStyle(layer, line);
        return true;
    }
    case StyleDialog::Area:
    case StyleDialog::Building: {
        AREA_ATTR area = GetStyle<AREA_ATTR>(layer);
        const bool building = kind == StyleDialog::Building;
        GeAreaAttr areaDialog;
        GeBuildingAttr buildingDialog;
        // Both dialogs are built but only the one bound here runs. The reference lets the line and
        // fill values be passed in and out once for both kinds.
        GeAreaAttr& dialog = building ? static_cast<GeAreaAttr&>(buildingDialog) : areaDialog;
        dialog.SetLineStyle(area.LineStyle);
        dialog.SetLineWidth(area.LineWidth);
        dialog.SetLineColor(area.LineColor);
        dialog.SetFillStyle(area.FillStyle);
        dialog.SetHatchStyle(area.HatchStyle);
        dialog.SetFillColor(area.FillColor);
        // A building has a 3D scale where the other areas have the transparent switch. Neither is
        // part of AREA_ATTR: the switch is a bit of layer.Flags, so both are moved separately from
        // the style, here and after IDOK.
        if (building)
            buildingDialog.SetScale3D(GetScale3D(layer));
        else
            dialog.SetTransparent((layer.Flags & XLAYER_TRANSPARENT) ? 1 : 0);
        if (dialog.DoModal() != CLayerStyleDialog::IDOK)
            return false;
        area.LineStyle = dialog.GetLineStyle();
        area.LineWidth = dialog.GetLineWidth();
        area.LineColor = dialog.GetLineColor();
        area.FillStyle = dialog.GetFillStyle();
        area.HatchStyle = dialog.GetHatchStyle();
        area.FillColor = dialog.GetFillColor();
        SetStyle(layer, area);
        if (building)
            SetScale3D(layer, buildingDialog.GetScale3D());
        else
            layer.Flags = WithBit(layer.Flags, XLAYER_TRANSPARENT, dialog.GetTransparent() != 0);
        return true;
    }
    case StyleDialog::Text: {
        TEXT_ATTR text = GetStyle<TEXT_ATTR>(layer);
        const LOGFONTA font = FontOfRecord(text, text.TextSize);
        GeTextAttr dialog(&font, text.TextSize, text.TextSize2, text.TextColor, text.BackgroundColor, text.Alignment,
                          (text.TextFlags & XTEXT_TRANSPARENT) ? 1 : 0, (text.TextFlags & XTEXT_SYMBOL) ? 1 : 0,
                          text.SymbolIndex, (text.TextFlags & XTEXT_OVERLAP) ? 1 : 0,
                          (text.TextFlags & XTEXT_HALO) ? 1 : 0);
        // Must be set before the dialog runs, because Build hands this list to SymbolList.
        dialog.m_ImageList = symbols;
        if (dialog.DoModal() != CLayerStyleDialog::IDOK)
            return false;
        TakeFontChoice(text, dialog);
        // These two bits follow TakeFontChoice, which has already stored the other flags, and
        // build on its result.
        text.TextFlags = WithBit(text.TextFlags, XTEXT_SYMBOL, dialog.HasSymbol() != 0);
        text.TextFlags = WithBit(text.TextFlags, XTEXT_OVERLAP, dialog.IsAllowOverlap() != 0);
        text.TextSize = dialog.GetMaxHeight();
        text.TextSize2 = dialog.GetMaxHeight();
        text.Escapement = static_cast<std::int16_t>(dialog.GetEscapement());
        text.Alignment = dialog.GetAlignment();
        text.SymbolIndex = static_cast<std::int16_t>(dialog.GetSymbolIndex());
        SetStyle(layer, text);
        return true;
    }
    case StyleDialog::FEText: {
        TEXT_ATTR text = GetStyle<TEXT_ATTR>(layer);
        // The font gets a fixed height of 12, while the record's own sizes go to the dialog as
        // separate arguments.
        const LOGFONTA font = FontOfRecord(text, 12);
        GeFETextAttr dialog(&font, text.TextSize, text.TextSize2, text.TextColor, text.BackgroundColor,
                            (text.TextFlags & XTEXT_TRANSPARENT) ? 1 : 0, (text.TextFlags & XTEXT_HALO) ? 1 : 0);
        if (dialog.DoModal() != CLayerStyleDialog::IDOK)
            return false;
        TakeFontChoice(text, dialog);
        // For this kind the two sizes are the height and width of the string, not a maximum and a
        // minimum.
        text.TextSize = dialog.GetStringHeight();
        text.TextSize2 = dialog.GetStringWidth();
        SetStyle(layer, text);
        return true;
    }
    case StyleDialog::Symbol: {
        SYMBOL_ATTR symbol = GetStyle<SYMBOL_ATTR>(layer);
        GeSymbolAttr dialog;
        dialog.m_ImageList = symbols;
        dialog.SetSymbolIndex(symbol.SymbolIndex);
        if (dialog.DoModal() != CLayerStyleDialog::IDOK)
            return false;
        symbol.SymbolIndex = dialog.GetSymbolIndex();
        SetStyle(layer, symbol);
        return true;
    }
    // A kind without a dialog, such as the Kind::None that the layer list passes for "ExtSymbol",
    // returns true and leaves the layer as it is.
    default:
        return true;
    }
}

// The dialogs join the layer manager as the library loads.
LayerStyleDialogs dialogs;
// The constant exists for its initialiser: the comma expression makes the call during static
// initialisation and then yields true. dialogs has static storage, so the pointer handed over
// stays valid after this line.
const bool registered = (SetLayerStyleEditor(&dialogs), true);

}  // namespace
