#include "maplib/io/ZeroedBytes.h"

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace io {

std::vector<std::uint8_t> ZeroedBytes(std::size_t count)
{
    std::vector<std::uint8_t> bytes;
    bytes.reserve(count);
#if defined(MADV_HUGEPAGE)
    // Only the whole huge pages inside the buffer; a refusal leaves ordinary pages.
    constexpr std::uintptr_t HugePage = std::uintptr_t{2} << 20;
    const auto start = reinterpret_cast<std::uintptr_t>(bytes.data());
    const std::uintptr_t first = (start + HugePage - 1) & ~(HugePage - 1);
    const std::uintptr_t last = (start + bytes.capacity()) & ~(HugePage - 1);
    if (last > first)
        (void)::madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
#endif
    bytes.resize(count);
    return bytes;
}

}  // namespace io
