// Whole files read and written in one step: the one reader and the one writer of the library.
// Reading gives every byte or nothing, and nothing for a file larger than the cap (checked before
// anything is allocated, and again while reading, for a file that grows). Writing goes through
// io::AtomicFile (platform/fs): a temporary file beside the target, flushed to the disk and renamed
// over the target only when every byte was written; a failure leaves the target as it was and no
// temporary file behind.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

// The cap of a reader that names none.
inline constexpr std::uint64_t MaxWholeFileBytes = std::uint64_t{1} << 30;

// Every byte of the file; nothing when it cannot be opened, is no regular file (a folder), holds more
// than maxBytes bytes or a read fails part-way.
// Why a file was not read: its path and the reason ("<path>: larger than <cap> bytes", "<path>: no
// regular file", the system's text); tooLarge tells the cap from the rest.
struct WholeFileRefusal {
    bool tooLarge = false;
    std::string reason;
};
// With `why`, the reason of a refusal is written there.
std::optional<std::vector<std::uint8_t>> ReadWholeFile(const std::string& path, std::uint64_t maxBytes = MaxWholeFileBytes,
                                                       WholeFileRefusal* why = nullptr);

bool WriteWholeFile(const std::string& path, std::span<const std::uint8_t> bytes);

namespace io {

// Opens path for reading: the descriptor, or −1 with why filled ("<path>: <reason>") when it cannot be
// opened, is no regular file (a folder, a FIFO: never waited on) or holds more than maxBytes bytes.
// size receives the file's size.
int OpenRegularFile(const std::string& path, std::uint64_t maxBytes, WholeFileRefusal* why, std::uint64_t& size);

}  // namespace io
