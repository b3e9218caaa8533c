// Whole files read and written in one step: the one reader and the one writer of the library.
// Reading gives every byte or nothing, and nothing for a file larger than the cap (checked before
// anything is allocated, and again while reading, for a file that grows). Writing goes through
// io::AtomicFile: a temporary file beside the target ("<path>.part"), flushed to the disk and renamed
// over the target only when every byte was written; a failure leaves the target as it was and no
// temporary file behind.
#pragma once

#include "maplib/io/AtomicFile.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

// The cap of a reader that names none.
inline constexpr std::uint64_t MaxWholeFileBytes = std::uint64_t{1} << 30;

// Every byte of the file; nothing when it cannot be opened, is no regular file (a folder), holds more
// than maxBytes bytes or a read fails part-way.
std::optional<std::vector<std::uint8_t>> ReadWholeFile(const std::string& path, std::uint64_t maxBytes = MaxWholeFileBytes);

inline bool WriteWholeFile(const std::string& path, std::span<const std::uint8_t> bytes)
{
    return !path.empty() && io::WriteFileAtomically(path, bytes);
}
