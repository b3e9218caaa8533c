// The head of an HTTP/1.x request as a server receives it: request line and header fields, up to
// the blank line. Plain C++ over the bytes received so far, so that a server can ask after every read
// whether the head is complete; shared by the web map stand-in and the loopback test server.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace webmap {

// A head longer than this (request line, fields and the blank line) is refused whole.
constexpr std::size_t MaxRequestHead = 8 * 1024;

struct RequestHead {
    std::string method;   // "GET"
    std::string target;   // "/server/Nimbrel.dll?NormalMap2&…", as sent (not decoded)
    std::string version;  // "HTTP/1.1"
    std::vector<std::pair<std::string, std::string>> fields;  // name and value, blanks around removed
    std::size_t length = 0;  // bytes of the head, blank line included

    // The value of the first field of that name, letter case ignored; empty when there is none.
    std::string Field(std::string_view name) const;
};

enum class HeadStatus {
    Incomplete,  // no blank line yet, and still within MaxRequestHead
    Complete,    // head filled
    TooLarge,    // more than MaxRequestHead bytes without the end of the head
    Malformed,   // not an HTTP/1.x request head
};

// Parses the head at the start of bytes (what was received so far). The end of the head is the first
// empty line; lines end in CR LF or a bare LF. The request line is three parts split by single blanks:
// a method of upper-case letters, a target of visible characters and "HTTP/" with a version; each field
// line is a name of visible characters without ":" followed by ":" and the value.
HeadStatus ParseRequestHead(std::string_view bytes, RequestHead& head);

}  // namespace webmap
