// A large buffer of zero bytes for a picture, allocated so that its first use is cheap: where the
// system offers transparent huge pages for memory that asks for them (Linux), the buffer asks before
// it is first written, so that its pages are faulted in 2 MiB at a time instead of 4 KiB.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace io {

// count zero bytes (std::bad_alloc as any vector when there is no room).
std::vector<std::uint8_t> ZeroedBytes(std::size_t count);

// Asks for huge pages for the whole huge pages inside the bytes from data on, before their first
// write (nothing where the system has no such request). For a large vector of another type: reserve,
// ask, then resize.
void AskForHugePages(const void* data, std::size_t bytes);

}  // namespace io
