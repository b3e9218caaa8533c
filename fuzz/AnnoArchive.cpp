// The memo archive (a memo list as the class library stores it): what reads must write back to the
// same bytes' memos and read again to the same memos.
#include "maplib/ui/memos/CDrawAnnoObj.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > 1 << 20)
        return 0;
    const auto memos = ReadAnnoArchive(data, size);
    if (!memos)
        return 0;
    const std::string written = WriteAnnoArchive(*memos);
    const auto again = ReadAnnoArchive(reinterpret_cast<const std::uint8_t*>(written.data()), written.size());
    if (!again || again->size() != memos->size())
        std::abort();
    for (std::size_t i = 0; i < memos->size(); ++i) {
        const CDrawAnnoObj& a = *(*memos)[i];
        const CDrawAnnoObj& b = *(*again)[i];
        if (a.m_nDirection != b.m_nDirection || a.m_nIcon != b.m_nIcon || a.m_bCollapsed != b.m_bCollapsed ||
            a.m_ptPos.x != b.m_ptPos.x || a.m_ptPos.y != b.m_ptPos.y || a.m_nLines < 1 || b.m_nLines != a.m_nLines)
            std::abort();
    }
    return 0;
}
