/*
 * Performs one HTTP GET and reduces the way it ended to a single DownloadEnd. The memory and file
 * downloads share Run and differ only in the store they pass. Callbacks note why they stopped in
 * Run's local flags, which are judged once inet::Get has returned. What was stored is kept only
 * for Done: otherwise the memory body is emptied, and the file is not committed.
 */
#include "maplib/core/DownloadLoop.h"

#include "maplib/codecs/Diagnostics.h"
#include "platform/fs/AtomicFile.h"

namespace {

// Where the bytes of an answer go: false when they could not be stored.
using Store = std::function<bool(const char* data, std::size_t size)>;

DownloadResult Run(const DownloadRequest& request, const Store& store)
{
    DownloadResult result;
    bool badStatus = false;
    bool refused = false;
    bool notWritten = false;
    bool cancelled = false;
    // Shared by both kinds of tick, so an idle tick still carries the byte count of the last
    // accepted chunk.
    DownloadTick tick;
    // After a chunk, and while nothing comes.
    const auto pump = [&](bool afterChunk) {
        tick.chunk = afterChunk;
        if (request.progress && !request.progress(tick))
            cancelled = true;
        return !cancelled;
    };
    inet::Request get{request.url, request.agent, request.timeouts, request.maxBytes, [&pump] { return pump(false); }};
    if (request.maxBytes < 0)
        get.maxBytes = 0;
    result.reply = inet::Get(get, [&](const char* data, std::size_t size, const inet::Reply& progress) {
        if (progress.status != 200) {
            badStatus = true;
            return false;
        }
        // Checked before storing, so an overlong answer stops early; one that is too short shows
        // only after the transfer ends.
        if (request.expectedBytes >= 0 && progress.bytes > request.expectedBytes) {
            refused = true;
            return false;
        }
        if (!store(data, size)) {
            notWritten = true;
            return false;
        }
        if (request.onChunk && !request.onChunk(std::span<const char>(data, size), progress)) {
            refused = true;
            return false;
        }
        tick.bytes = progress.bytes;
        tick.contentLength = progress.contentLength;
        return pump(true);
    });
    const inet::Reply& reply = result.reply;
    // The local flags come before reply.outcome because a callback that returns false also ends
    // the transfer, and the outcome alone would not tell which check did it. The status is tested
    // again here for an answer without a body, such as an empty 404, where the chunk callback
    // never ran.
    if (badStatus || (reply.status != 0 && reply.status != 200))
        result.end = DownloadEnd::BadStatus;
    else if (notWritten)
        result.end = DownloadEnd::NotWritten;
    else if (refused)
        result.end = DownloadEnd::Refused;
    else if (cancelled)
        result.end = DownloadEnd::Cancelled;
    else if (reply.outcome == inet::Outcome::TooLarge)
        result.end = DownloadEnd::TooLarge;
    else if (reply.outcome == inet::Outcome::TimedOut)
        result.end = DownloadEnd::TimedOut;
    else if (reply.outcome == inet::Outcome::Cancelled)
        result.end = DownloadEnd::Cancelled;
    else if (!reply.Ok())
        result.end = DownloadEnd::Failed;
    else if (request.expectedBytes >= 0 && reply.bytes != request.expectedBytes)
        result.end = DownloadEnd::Refused;
    else
        result.end = DownloadEnd::Done;
    return result;
}

}  // namespace

std::string DownloadResult::Reason() const
{
    switch (end) {
    case DownloadEnd::Done:
        return {};
    case DownloadEnd::BadStatus:
        return "HTTP status " + std::to_string(reply.status);
    case DownloadEnd::Refused:
        return "the answer is not the file asked for (" + std::to_string(reply.bytes) + " bytes)";
    case DownloadEnd::Cancelled:
        return "cancelled";
    case DownloadEnd::NotWritten:
        return "the file could not be written";
    // Failed, TimedOut and TooLarge arrive here and use the transfer's own error text.
    default:
        return reply.error.empty() ? std::string("no answer") : reply.error;
    }
}

void ReportDownloadFailure(const DownloadRequest& request, const DownloadResult& result)
{
    if (result.Ok() || result.end == DownloadEnd::Cancelled)
        return;
    ShowDiagnosticAt(request.url, DiagnosticUnit::None, -1, "the download failed: " + result.Reason(),
                     DiagnosticLevel::Reason);
}

DownloadResult DownloadToMemory(const DownloadRequest& request, std::vector<std::uint8_t>& body)
{
    body.clear();
    DownloadResult result = Run(request, [&body](const char* data, std::size_t size) {
        body.insert(body.end(), data, data + size);
        return true;
    });
    if (!result.Ok()) {
        body.clear();
        body.shrink_to_fit();
    }
    return result;
}

DownloadResult DownloadToFile(const DownloadRequest& request, const std::filesystem::path& target,
                              const std::filesystem::path& temporary)
{
    io::AtomicFile file(target, temporary);
    // Without a temporary file no request is sent, so the reply keeps its default values.
    if (!file.IsOpen()) {
        DownloadResult result;
        result.end = DownloadEnd::NotWritten;
        return result;
    }
    DownloadResult result = Run(request, [&file](const char* data, std::size_t size) { return file.Write(data, size); });
    // Commit runs only for a Done transfer; if it fails, the end becomes NotWritten although the
    // reply still shows status 200.
    if (result.Ok() && !file.Commit())
        result.end = DownloadEnd::NotWritten;
    return result;
}
