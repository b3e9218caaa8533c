// The one download loop of the library: every loader (the simple map, the map block, the elevation
// blocks, the general downloads) and the map control's web map request fetch through it. It holds
// each transfer to libcurl's limits (a connect timeout, a deadline for the whole request, a low-speed
// limit), to the byte cap the caller gives and, where asked, to an exact length; it keeps a progress
// dialog painted and honours its cancel button; and a download into a file goes through a temporary
// file beside the target (io::AtomicFile), so that a refused answer leaves no file behind and the
// target as it was. Runs on the calling (user-interface) thread.
#pragma once

#include "platform/inet/Http.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>
#include <string>
#include <vector>

class CDownloadProgressDlg;

enum class DownloadEnd {
    Done,       // the whole answer, status 200, within every limit
    Failed,     // no answer or a broken transfer (the server down, a connection lost)
    TimedOut,   // past the deadline or slower than the low-speed limit
    TooLarge,   // more bytes than the cap (announced or sent)
    BadStatus,  // a status other than 200 (the transfer ends at its first byte)
    Refused,    // the caller's check refused a chunk, or the whole answer is not the length expected
    Cancelled,  // the dialog's cancel button
    NotWritten, // the file could not be created, written, flushed or renamed
};

struct DownloadRequest {
    std::string url;
    std::string agent;
    std::int64_t maxBytes = 0;            // the cap: a longer answer is refused whole
    std::int64_t expectedBytes = -1;      // the exact length the whole answer must have; -1 any
    inet::Timeouts timeouts = inet::DefaultTimeouts();
    // Painted after every chunk and about once a second while nothing comes; its m_bCancel ends the
    // transfer. The caller shows it and sets its texts (none are changed here).
    CDownloadProgressDlg* dialog = nullptr;
    // Pump the application's events after every chunk and, while a dialog is given, about once a
    // second while nothing comes (the loaders that show a dialog).
    bool pumpEvents = false;
    // Sees every chunk after it was stored, with the bytes so far; false refuses the answer.
    std::function<bool(std::span<const char> chunk, const inet::Reply& progress)> onChunk{};
};

struct DownloadResult {
    DownloadEnd end = DownloadEnd::Failed;
    inet::Reply reply;
    bool Ok() const { return end == DownloadEnd::Done; }
    // A line for the log: what ended the transfer.
    std::string Reason() const;
};

// The answer in memory (body empty unless Done).
DownloadResult DownloadToMemory(const DownloadRequest& request, std::vector<std::uint8_t>& body);
// The answer into target, through temporary (empty: a fresh name) beside it; only a Done
// answer reaches target, anything else leaves neither file changed nor the temporary behind.
DownloadResult DownloadToFile(const DownloadRequest& request, const std::filesystem::path& target,
                              const std::filesystem::path& temporary = {});
