// The font a text style dialog holds: the font description as given (face in CP949) and what the
// layer manager reads back of it.
#pragma once

#include "platform/gdi/Gdi.h"

#include <string>

struct CFontChoice {
    int IsBold() const { return m_Font.lfWeight > 500 ? 1 : 0; }
    int IsItalic() const { return m_Font.lfItalic ? 1 : 0; }
    int IsUnderline() const { return m_Font.lfUnderline ? 1 : 0; }
    int IsStrikeOut() const { return m_Font.lfStrikeOut ? 1 : 0; }
    // The face in UTF-8.
    std::string GetFaceName() const;
    // Runs the font dialog on the font (its height in font-height units); with effects the chosen
    // underline and strike-out are taken too. False when cancelled.
    bool ChooseFont(bool effects);

    LOGFONTA m_Font;
};
