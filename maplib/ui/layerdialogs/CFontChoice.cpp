#include "maplib/ui/layerdialogs/CFontChoice.h"

#include "platform/gdi/CodePage.h"

#include <cstring>

std::string CFontChoice::GetFaceName() const
{
    return gdi::Cp949ToUtf8(std::string_view(m_Font.lfFaceName, strnlen(m_Font.lfFaceName, LF_FACESIZE)));
}
