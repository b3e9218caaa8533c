/*
 * Parses the head of an HTTP request from the bytes received so far. ParseRequestHead takes lines
 * with NextLine, checks the first with ParseRequestLine and stores the rest as fields until an
 * empty line ends the head. It keeps no state between calls: after Incomplete the caller passes
 * all bytes again from the start, with more appended. Field then looks values up by name.
 */
#include "outside/webmapserver/HttpRequestHead.h"

#include <algorithm>

namespace webmap {

namespace {

// Bytes from 0x80 up fail whether char is signed (negative, below the space) or unsigned (above
// 0x7F).
bool Visible(char c) { return c > ' ' && c < 0x7F; }

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool SameText(std::string_view a, std::string_view b)
{
    // The sizes are compared first because std::equal reads b for the whole length of a.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return Lower(x) == Lower(y);
           });
}

std::string_view TrimBlanks(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

// The next line of text from pos (without its CR LF or LF); pos moves past the line end. False when
// no line end follows within the text.
bool NextLine(std::string_view text, std::size_t& pos, std::string_view& line)
{
    const std::size_t end = text.find('\n', pos);
    if (end == std::string_view::npos)
        return false;
    line = text.substr(pos, end - pos);
    if (!line.empty() && line.back() == '\r')
        line.remove_suffix(1);
    pos = end + 1;
    return true;
}

bool ParseRequestLine(std::string_view line, RequestHead& head)
{
    const std::size_t first = line.find(' ');
    if (first == std::string_view::npos)
        return false;
    const std::size_t second = line.find(' ', first + 1);
    // Exactly two spaces are allowed. In "GET /map HTTP/1.1" they stand at 3 and 8, so the target
    // is the 8 - 3 - 1 = 4 characters from 4.
    if (second == std::string_view::npos || line.find(' ', second + 1) != std::string_view::npos)
        return false;
    const std::string_view method = line.substr(0, first);
    const std::string_view target = line.substr(first + 1, second - first - 1);
    const std::string_view version = line.substr(second + 1);
    if (method.empty() || !std::all_of(method.begin(), method.end(), [](char c) { return c >= 'A' && c <= 'Z'; }))
        return false;
    if (target.empty() || !std::all_of(target.begin(), target.end(), Visible))
        return false;
    if (version.size() < 6 || version.substr(0, 5) != "HTTP/" || !std::all_of(version.begin(), version.end(), Visible))
        return false;
    head.method.assign(method);
    head.target.assign(target);
    head.version.assign(version);
    return true;
}

}  // namespace

std::string RequestHead::Field(std::string_view name) const
{
    // With duplicate fields the first one wins; an absent field and an empty value both give an
    // empty string.
    for (const auto& [fieldName, value] : fields)
        if (SameText(fieldName, name))
            return value;
    return std::string();
}

HeadStatus ParseRequestHead(std::string_view bytes, RequestHead& head)
{
    head = RequestHead{};
    // Bytes past the limit are never searched, so a head has to end within MaxRequestHead however
    // much has arrived.
    const std::string_view text = bytes.substr(0, std::min(bytes.size(), MaxRequestHead));
    std::size_t pos = 0;
    std::string_view line;
    if (!NextLine(text, pos, line))
        return bytes.size() >= MaxRequestHead ? HeadStatus::TooLarge : HeadStatus::Incomplete;
    if (!ParseRequestLine(line, head))
        return HeadStatus::Malformed;
    while (true) {
        if (!NextLine(text, pos, line))
            return bytes.size() >= MaxRequestHead ? HeadStatus::TooLarge : HeadStatus::Incomplete;
        if (line.empty())
            break;
        const std::size_t colon = line.find(':');
        // A line without a colon or with an empty name fails the whole head.
        if (colon == 0 || colon == std::string_view::npos)
            return HeadStatus::Malformed;
        const std::string_view name = line.substr(0, colon);
        // A blank in the name is refused, so "Host : a" is malformed.
        if (!std::all_of(name.begin(), name.end(), Visible))
            return HeadStatus::Malformed;
        head.fields.emplace_back(std::string(name), std::string(TrimBlanks(line.substr(colon + 1))));
    }
    // Counts the empty line too, so whatever follows the head starts at this offset in bytes.
    head.length = pos;
    return HeadStatus::Complete;
}

}  // namespace webmap
