/*
 * Builds a zeroed byte vector in a fixed order: reserve, ask for huge pages, then resize, so the
 * request is made before the zero fill first touches the memory.
 */
#include "maplib/io/ZeroedBytes.h"

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace io {

void AskForHugePages(const void* data, std::size_t bytes)
{
#if defined(MADV_HUGEPAGE)
    // Only the whole huge pages inside the buffer; a refusal leaves ordinary pages.
    constexpr std::uintptr_t HugePage = std::uintptr_t{2} << 20;
    const auto start = reinterpret_cast<std::uintptr_t>(data);
    // Rounds the start up and the end down: bytes from 3 MiB to 9 MiB give the range 4 MiB to 8
    // MiB.
    const std::uintptr_t first = (start + HugePage - 1) & ~(HugePage - 1);
    const std::uintptr_t last = (start + bytes) & ~(HugePage - 1);
    if (last > first)
        (void)::madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
#else
    (void)data;
    (void)bytes;
#endif
}

std::vector<std::uint8_t> ZeroedBytes(std::size_t count)
{
    std::vector<std::uint8_t> bytes;
    bytes.reserve(count);
    AskForHugePages(bytes.data(), bytes.capacity());
    bytes.resize(count);
    return bytes;
}

}  // namespace io
