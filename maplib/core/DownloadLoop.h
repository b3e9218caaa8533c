// The one download loop of the library: every loader (the simple map, the map block, the elevation
// blocks, the general downloads) and the map control's web map request fetch through it. It holds
// each transfer to libcurl's limits (a connect timeout, a deadline for the whole request, a low-speed
// limit), to the byte cap the caller gives and, where asked, to an exact length; it tells the caller's
// progress callback how far it is (the caller shows it, pumps its events and may cancel: the loop
// itself holds no window); and a download into a file goes through a temporary file beside the
// target (io::AtomicFile), so that a refused answer leaves no file behind and the target as it was.
// Runs on the calling (user-interface) thread.
#pragma once

#include "platform/inet/Http.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>
#include <string>
#include <vector>

enum class DownloadEnd {
    Done,       // the whole answer, status 200, within every limit
    Failed,     // no answer or a broken transfer (the server down, a connection lost)
    TimedOut,   // past the deadline or slower than the low-speed limit
    TooLarge,   // more bytes than the cap (announced or sent)
    BadStatus,  // a status other than 200 (the transfer ends at its first byte)
    Refused,    // the caller's check refused a chunk, or the whole answer is not the length expected
    Cancelled,  // the progress callback said stop
    NotWritten, // the file could not be created, written, flushed or renamed
};

// How far a transfer is: after every chunk stored (chunk true) and, about once a second, while
// nothing comes (chunk false).
struct DownloadTick {
    std::int64_t bytes = 0;          // body bytes so far
    std::int64_t contentLength = -1; // as the answer announced it; -1 when not (yet) known
    bool chunk = false;
};

// Returns false to cancel the transfer.
using DownloadProgress = std::function<bool(const DownloadTick& tick)>;

struct DownloadRequest {
    std::string url;
    std::string agent;
    std::int64_t maxBytes = 0;            // the cap: a longer answer is refused whole
    std::int64_t expectedBytes = -1;      // the exact length the whole answer must have; -1 any
    inet::Timeouts timeouts = inet::DefaultTimeouts();
    // Sees every chunk after it was stored, with the bytes so far; false refuses the answer.
    std::function<bool(std::span<const char> chunk, const inet::Reply& progress)> onChunk{};
    // Told after every chunk (after onChunk) and about once a second while nothing comes; false
    // cancels. May be empty.
    DownloadProgress progress{};
};

struct DownloadResult {
    DownloadEnd end = DownloadEnd::Failed;
    inet::Reply reply;
    bool Ok() const { return end == DownloadEnd::Done; }
    // A line for the log: what ended the transfer.
    std::string Reason() const;
};

// Hands the reason a transfer failed to the diagnostics (a Reason about the URL); nothing for one that
// succeeded or that the user cancelled.
void ReportDownloadFailure(const DownloadRequest& request, const DownloadResult& result);

// The answer in memory (body empty unless Done).
DownloadResult DownloadToMemory(const DownloadRequest& request, std::vector<std::uint8_t>& body);
// The answer into target, through temporary (empty: a fresh name) beside it; only a Done
// answer reaches target, anything else leaves neither file changed nor the temporary behind.
DownloadResult DownloadToFile(const DownloadRequest& request, const std::filesystem::path& target,
                              const std::filesystem::path& temporary = {});
