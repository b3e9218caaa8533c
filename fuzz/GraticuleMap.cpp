// The picture of the web map stand-in server: a map request built from the bytes (a size of up to
// 256 × 256 pixels, the centre and the zoom taken raw, so that every double, huge, tiny, negative or
// not a number, comes up), then, for what the server's request check accepts, the graticule painted
// and coded as the server answers. What the check accepts paints whole: a picture of the size asked
// and a GIF stream; what it refuses is never painted.
#include "outside/webmapserver/GraticuleMap.h"
#include "outside/webmapserver/MapRequest.h"

#include "FuzzApplication.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

constexpr std::size_t kRequestBytes = 2 + 3 * sizeof(double);

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < kRequestBytes)
        return 0;
    EnsureApplication();
    webmap::MapRequest request;
    // Sides of 1 … 256 pixels keep the pace.
    request.width = 1 + data[0];
    request.height = 1 + data[1];
    std::memcpy(&request.x, data + 2, sizeof(double));
    std::memcpy(&request.y, data + 2 + sizeof(double), sizeof(double));
    std::memcpy(&request.zoom, data + 2 + 2 * sizeof(double), sizeof(double));
    if (webmap::CheckMapRequest(request) != 200)
        return 0;
    if (webmap::GraticulePicture(request).size() != QSize(request.width, request.height))
        std::abort();
    if (webmap::GraticuleGif(request).empty())
        std::abort();
    return 0;
}
