/*
 * Turns a request target into picture values, or into the HTTP status that refuses it.
 * ParseMapRequest first settles whether the target is the map at all (404), then whether its
 * numbers read and pass CheckMapRequest (400). CheckMapRequest takes the values alone, so it also
 * serves values that did not come from a target.
 */
#include "outside/webmapserver/MapRequest.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>
#include <vector>

namespace webmap {

namespace {

// Changes ASCII letters only, whatever the locale, so the length stays that of the text.
std::string Lowered(std::string_view text)
{
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
    return out;
}

// from_chars takes neither leading blanks nor a "+", and "12.5" read as an int stops at the "."
// and fails. For a double it accepts "inf" and "nan", which CheckMapRequest then refuses.
template <typename Number>
bool ReadWhole(std::string_view text, Number& value)
{
    if (text.empty())
        return false;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    return error == std::errc() && stop == end;
}

// Gives at least one part, so front() is valid even for an empty text; "a&&b" gives "a", "" and
// "b". The parts point into text and must not outlive it.
std::vector<std::string_view> Split(std::string_view text, char separator)
{
    std::vector<std::string_view> parts;
    while (true) {
        const std::size_t at = text.find(separator);
        parts.push_back(text.substr(0, at));
        if (at == std::string_view::npos)
            return parts;
        text.remove_prefix(at + 1);
    }
}

}  // namespace

int ParseMapRequest(std::string_view target, MapRequest& request)
{
    constexpr std::string_view kPath = "server/nimbrel.dll";
    const std::size_t question = target.find('?');
    if (question == std::string_view::npos)
        return 404;
    const std::string path = Lowered(target.substr(0, question));
    if (path.size() < kPath.size() || path.compare(path.size() - kPath.size(), kPath.size(), kPath) != 0)
        return 404;
    // The match must start a path segment: "/myserver/nimbrel.dll" is refused.
    if (path.size() > kPath.size() && path[path.size() - kPath.size() - 1] != '/')
        return 404;
    const std::vector<std::string_view> fields = Split(target.substr(question + 1), '&');
    if (Lowered(fields.front()) != "normalmap2")
        return 404;
    if (fields.size() < 6)
        return 400;
    // Filled apart, so that the caller's request stays untouched on a refusal.
    MapRequest read;
    if (!ReadWhole(fields[1], read.width) || !ReadWhole(fields[2], read.height) || !ReadWhole(fields[3], read.x) ||
        !ReadWhole(fields[4], read.y) || !ReadWhole(fields[5], read.zoom))
        return 400;
    if (CheckMapRequest(read) != 200)
        return 400;
    request = read;
    return 200;
}

int CheckMapRequest(const MapRequest& request)
{
    if (request.width < 1 || request.width > MaxPictureSide || request.height < 1 || request.height > MaxPictureSide)
        return 400;
    if (!std::isfinite(request.x) || !std::isfinite(request.y) || !std::isfinite(request.zoom) || !(request.zoom > 0))
        return 400;
    // The edges of the view in pixels from the world's origin; a quotient past the range of doubles is
    // infinite and refused as well.
    const double across = std::fabs(request.x) / request.zoom + request.width / 2.0;
    const double down = std::fabs(request.y) / request.zoom + request.height / 2.0;
    // Written negated so that a NaN is refused too. With x 1000, zoom 0.5 and width 800, across is
    // 2000 + 400 = 2400.
    if (!(across <= MaxPictureCoordinate) || !(down <= MaxPictureCoordinate))
        return 400;
    // The view's extent in world units must be a number too: with a huge zoom the sides times the zoom
    // can pass the range of doubles although every pixel stays within range.
    const double left = request.x - request.width / 2.0 * request.zoom;
    const double right = request.x + request.width / 2.0 * request.zoom;
    const double top = request.y + request.height / 2.0 * request.zoom;
    const double bottom = request.y - request.height / 2.0 * request.zoom;
    // With x 0, width 4096 and zoom 1e306, across is only 2048, but 2048 * 1e306 overflows to
    // infinity.
    if (!std::isfinite(right - left) || !std::isfinite(top - bottom))
        return 400;
    return 200;
}

}  // namespace webmap
