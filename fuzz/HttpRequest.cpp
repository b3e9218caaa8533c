// The request head of the web map stand-in server and of the loopback test server, then the map
// request in its target. What parses must be a whole head within the limit; what a map request
// accepts must be in range.
#include "outside/webmapserver/HttpRequestHead.h"
#include "outside/webmapserver/MapRequest.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    webmap::RequestHead head;
    const webmap::HeadStatus status = webmap::ParseRequestHead(bytes, head);
    if (status == webmap::HeadStatus::TooLarge && size < webmap::MaxRequestHead)
        std::abort();  // refused as too large only past the limit
    // The target alone, as the server reads it, whether or not a head came whole.
    for (const std::string_view target : {bytes, std::string_view(head.target)}) {
        webmap::MapRequest request;
        const int answer = webmap::ParseMapRequest(target, request);
        if (answer != 200 && answer != 400 && answer != 404)
            std::abort();
        if (answer == 200 &&
            (request.width < 1 || request.width > webmap::MaxPictureSide || request.height < 1 ||
             request.height > webmap::MaxPictureSide || !(request.zoom > 0) || !std::isfinite(request.zoom) ||
             !std::isfinite(request.x) || !std::isfinite(request.y) || webmap::CheckMapRequest(request) != 200))
            std::abort();
    }
    if (status != webmap::HeadStatus::Complete)
        return 0;
    if (head.length == 0 || head.length > size || head.length > webmap::MaxRequestHead || head.method.empty() ||
        head.target.empty() || head.version.rfind("HTTP/", 0) != 0)
        std::abort();  // a complete head lies within the bytes and the limit
    for (const auto& field : head.fields)
        if (field.first.empty() || field.first.find(':') != std::string::npos)
            std::abort();  // a field name is never empty and holds no colon
    return 0;
}
