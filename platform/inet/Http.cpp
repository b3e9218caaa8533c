/*
 * Runs one blocking GET per call through a libcurl easy handle and reports the result as a Reply.
 * Get keeps a Transfer on its own stack and gives its address to both callbacks, which run inside
 * curl_easy_perform: OnBody feeds the body to the sink, OnProgress calls the pump. A callback that
 * wants to stop sets a flag in the Transfer and returns a value that curl takes as an abort. Get
 * looks at those flags before curl's result code.
 */
#include "platform/inet/Http.h"

#include <curl/curl.h>

#include <algorithm>
#include <memory>
#include <mutex>

namespace inet {

namespace {

Timeouts& DefaultTimeoutsStore()
{
    static Timeouts timeouts;
    return timeouts;
}

// call_once makes threads that arrive together wait until the one global initialisation is
// finished, so no handle is created before it.
void GlobalInit()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct CurlDeleter {
    void operator()(CURL* curl) const { curl_easy_cleanup(curl); }
};

// State shared by Get and its callbacks. The sink and pump pointers are borrowed from Get's
// arguments and hold only while that call runs.
struct Transfer {
    CURL* curl = nullptr;
    const ChunkSink* sink = nullptr;
    Reply reply;
    const Pump* pump = nullptr;
    std::int64_t maxBytes = -1;
    bool cancelled = false;
    bool tooLarge = false;
};

// Runs at every body block so that the sink sees the current status and length, and once more
// after the transfer, because an answer without a body never reaches OnBody.
void ReadHead(Transfer& transfer)
{
    long status = 0;
    curl_easy_getinfo(transfer.curl, CURLINFO_RESPONSE_CODE, &status);
    transfer.reply.status = status;
    curl_off_t length = -1;
    if (curl_easy_getinfo(transfer.curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length) == CURLE_OK)
        transfer.reply.contentLength = length;
}

size_t OnBody(char* data, size_t size, size_t count, void* user)
{
    auto& transfer = *static_cast<Transfer*>(user);
    const std::size_t total = size * count;
    ReadHead(transfer);
    // The cap is checked before anything is handed on: with maxBytes 100, 90 bytes delivered and a
    // block of 20, the whole block is refused. An announced length over the cap refuses the first
    // block already; exactly 100 bytes pass.
    if (transfer.maxBytes >= 0 &&
        (transfer.reply.bytes + static_cast<std::int64_t>(total) > transfer.maxBytes ||
         transfer.reply.contentLength > transfer.maxBytes)) {
        // Returning fewer bytes than were offered makes curl end with a write error; the flag
        // keeps the real reason.
        transfer.tooLarge = true;
        return 0;
    }
    // A block of 16384 bytes reaches the sink as 10000 and then 6384. The count is raised before
    // the call, so the progress includes the piece being handed over, even one the sink cancels
    // at.
    for (std::size_t done = 0; done < total;) {
        const std::size_t piece = std::min(ChunkSize, total - done);
        transfer.reply.bytes += static_cast<std::int64_t>(piece);
        if (transfer.sink && *transfer.sink && !(*transfer.sink)(data + done, piece, transfer.reply)) {
            transfer.cancelled = true;
            return 0;
        }
        done += piece;
    }
    return total;
}

// A nonzero return makes curl abort the transfer. An empty pump lets it run on.
int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    auto& transfer = *static_cast<Transfer*>(user);
    if (transfer.pump && *transfer.pump && !(*transfer.pump)()) {
        transfer.cancelled = true;
        return 1;
    }
    return 0;
}

}  // namespace

Timeouts DefaultTimeouts() { return DefaultTimeoutsStore(); }

void SetDefaultTimeouts(const Timeouts& timeouts) { DefaultTimeoutsStore() = timeouts; }

bool IsHttpUrl(const std::string& url)
{
    const auto starts = [&url](const char* scheme) {
        const std::size_t n = std::char_traits<char>::length(scheme);
        if (url.size() < n)
            return false;
        return std::equal(scheme, scheme + n, url.begin(), [](char a, char b) {
            return a == (b >= 'A' && b <= 'Z' ? static_cast<char>(b - 'A' + 'a') : b);
        });
    };
    return starts("http://") || starts("https://");
}

std::string PercentEncode(const std::string& text)
{
    static const char hex[] = "0123456789ABCDEF";
    std::string out;
    // Unsigned, so that a byte above 0x7F gives table indexes from 0 to 15: the byte 0xC3 becomes
    // "%C3". A "/" is encoded as well, so this suits parts of a URL, not a whole one.
    for (const unsigned char c : text) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
            c == '_' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 0x0F];
        }
    }
    return out;
}

Reply Get(const Request& request, const ChunkSink& sink)
{
    Transfer transfer;
    if (!IsHttpUrl(request.url)) {
        transfer.reply.error = "only http and https addresses are fetched: " + request.url;
        return transfer.reply;
    }
    GlobalInit();
    std::unique_ptr<CURL, CurlDeleter> curl(curl_easy_init());
    if (!curl) {
        transfer.reply.error = "the HTTP client could not start";
        return transfer.reply;
    }
    transfer.curl = curl.get();
    transfer.sink = &sink;
    transfer.pump = &request.pump;
    transfer.maxBytes = request.maxBytes;

    CURL* h = curl.get();
    curl_easy_setopt(h, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
    // IsHttpUrl saw only the first address; this holds redirects to the same schemes.
    curl_easy_setopt(h, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(h, CURLOPT_MAXREDIRS, 10L);
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(h, CURLOPT_USERAGENT, request.agent.c_str());
    curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, request.timeouts.connectMs);
    // A negative total becomes 0, which curl takes as no limit.
    curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, std::max(0L, request.timeouts.totalMs));
    if (request.timeouts.lowSpeedSeconds > 0 && request.timeouts.lowSpeedBytes > 0) {
        curl_easy_setopt(h, CURLOPT_LOW_SPEED_LIMIT, request.timeouts.lowSpeedBytes);
        curl_easy_setopt(h, CURLOPT_LOW_SPEED_TIME, request.timeouts.lowSpeedSeconds);
    }
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, &OnBody);
    curl_easy_setopt(h, CURLOPT_WRITEDATA, &transfer);
    curl_easy_setopt(h, CURLOPT_XFERINFOFUNCTION, &OnProgress);
    curl_easy_setopt(h, CURLOPT_XFERINFODATA, &transfer);
    // Curl leaves the progress callback uncalled unless this is switched off.
    curl_easy_setopt(h, CURLOPT_NOPROGRESS, 0L);
    if (request.maxBytes >= 0)
        curl_easy_setopt(h, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(request.maxBytes));
    // Stays empty when curl has no detailed message; the generic text for the code is used then.
    char errorText[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(h, CURLOPT_ERRORBUFFER, errorText);

    const CURLcode code = curl_easy_perform(h);
    ReadHead(transfer);
    // The flags come first because curl reports these stops only as a write error or a callback
    // abort, which would otherwise end as Failed.
    if (transfer.cancelled) {
        transfer.reply.outcome = Outcome::Cancelled;
        transfer.reply.error = "cancelled";
    } else if (transfer.tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
        transfer.reply.outcome = Outcome::TooLarge;
        transfer.reply.error = "the answer is larger than " + std::to_string(request.maxBytes) + " bytes";
    } else if (code == CURLE_OPERATION_TIMEDOUT) {
        transfer.reply.outcome = Outcome::TimedOut;
        transfer.reply.error = errorText[0] ? errorText : curl_easy_strerror(code);
    } else if (code != CURLE_OK) {
        transfer.reply.outcome = Outcome::Failed;
        transfer.reply.error = errorText[0] ? errorText : curl_easy_strerror(code);
    } else {
        // Done means the transfer completed; a 404 ends here too.
        transfer.reply.outcome = Outcome::Done;
    }
    return transfer.reply;
}

}  // namespace inet
