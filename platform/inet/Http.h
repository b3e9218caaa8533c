// Plain GET requests to a web server, synchronous on the calling thread (the WinINet stand-in).
// Only http and https URLs are accepted, redirects included. The body is handed to the caller in
// chunks of at most ChunkSize bytes; the caller may cancel after any chunk, and between chunks from
// its pump. Every limit is one of libcurl's own: a connect timeout, a deadline for the whole request
// and a low-speed limit (an answer slower than lowSpeedBytes a second for lowSpeedSeconds ends).
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace inet {

constexpr std::size_t ChunkSize = 10000;

struct Timeouts {
    long connectMs = 10000;      // until the connection stands
    long totalMs = 600000;       // the whole request, answer included; 0 = no limit
    long lowSpeedBytes = 256;    // an answer slower than this many bytes a second ...
    long lowSpeedSeconds = 30;   // ... for this many seconds ends the request; 0 = no such limit
};

// The timeouts every request starts with; tests make them short.
Timeouts DefaultTimeouts();
void SetDefaultTimeouts(const Timeouts& timeouts);

// Called while a transfer runs, after every chunk and at least about once a second while no byte
// comes; return false to cancel. Callers pump their events here.
using Pump = std::function<bool()>;

struct Request {
    std::string url;
    std::string agent;               // the client's name ("XBLOCK", "XSM", the program)
    Timeouts timeouts = DefaultTimeouts();
    std::int64_t maxBytes = -1;      // a larger answer fails with tooLarge; -1 = no cap
    Pump pump{};                     // may be empty
};

enum class Outcome { Done, Failed, Cancelled, TooLarge, TimedOut };

struct Reply {
    Outcome outcome = Outcome::Failed;
    long status = 0;                 // HTTP status of the final answer; 0 when none came
    std::int64_t contentLength = -1; // as the answer announced it; -1 when not announced
    std::int64_t bytes = 0;          // body bytes handed on
    std::string error;               // the client's reason for a failure (TimedOut: the deadline or
                                     // the low-speed limit)
    bool Ok() const { return outcome == Outcome::Done; }
};

// One chunk of the body (at most ChunkSize bytes). Return false to cancel the transfer.
// The reply holds the status and announced length of the answer at that moment.
using ChunkSink = std::function<bool(const char* data, std::size_t size, const Reply& progress)>;

// True for a URL whose scheme is http or https (in any case).
bool IsHttpUrl(const std::string& url);

// GET the URL; every chunk of the body goes to sink (which may be empty). The body is handed on
// whatever the status; the caller decides by Reply::status.
Reply Get(const Request& request, const ChunkSink& sink);

// Percent-encodes every byte except the unreserved characters (letters, digits, "-._~").
std::string PercentEncode(const std::string& text);

}  // namespace inet
