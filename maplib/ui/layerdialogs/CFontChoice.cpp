/*
 * Keeps a LOGFONTA in step with what callers and the font dialog use: the face is converted
 * between CP949 and UTF-8, and a chosen QFont is written back field by field.
 */
#include "maplib/ui/layerdialogs/CFontChoice.h"

#include "platform/gdi/CodePage.h"
#include "platform/gdi/Dc.h"
#include "platform/forms/Interaction.h"

#include <QFont>
#include <algorithm>

#include <cstring>

std::string CFontChoice::GetFaceName() const
{
    // The length is bounded because a face filling all LF_FACESIZE bytes has no terminator.
    return gdi::Cp949ToUtf8(std::string_view(m_Font.lfFaceName, strnlen(m_Font.lfFaceName, LF_FACESIZE)));
}

bool CFontChoice::ChooseFont(bool effects)
{
    const auto chosen = forms::ui().ShowFont(gdi::QtFontOf(m_Font));
    if (!chosen)
        return false;
    const std::string face = gdi::Utf8ToCp949(chosen->family().toStdString());
    std::fill(std::begin(m_Font.lfFaceName), std::end(m_Font.lfFaceName), '\0');
    // One byte less than the array, so the zero filled in above still ends a long face.
    std::copy_n(face.begin(), std::min<std::size_t>(face.size(), LF_FACESIZE - 1), m_Font.lfFaceName);
    const int dpi = gdi::ScreenLogPixelsX();
    // A negative height means character height, not cell height. At 96 dpi, 12 points give 12 * 96
    // / 72 + 0.5 = 16.5, stored as -16.
    if (chosen->pixelSize() > 0)
        m_Font.lfHeight = -chosen->pixelSize();
    else if (chosen->pointSizeF() > 0)
        m_Font.lfHeight = -static_cast<std::int32_t>(chosen->pointSizeF() * dpi / 72.0 + 0.5);
    m_Font.lfWeight = chosen->bold() ? FW_BOLD : FW_NORMAL;
    m_Font.lfItalic = chosen->italic() ? 1 : 0;
    if (effects) {
        m_Font.lfUnderline = chosen->underline() ? 1 : 0;
        m_Font.lfStrikeOut = chosen->strikeOut() ? 1 : 0;
    }
    return true;
}
