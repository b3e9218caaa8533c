// The map control's check of a web map reply and the decoding of an accepted one into the picture it
// draws. First byte: the HTTP status (its value modulo 4: 200, 204, 404, 500); the rest is the body.
// What is accepted begins with "GIF8" under a 2xx status; what decodes is a whole picture of the size
// asked for (here the size of the GIF's screen, held within 512 × 512: a larger screen is asked for at
// that size and refused before its pixels), and nothing larger.
#include "mapcontrol/CWebMapView.h"
#include "FuzzDiagnostics.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    QuietDiagnostics();
    if (size < 1 || size > 1 << 20)
        return 0;
    static const long statuses[] = {200, 204, 404, 500};
    const long status = statuses[data[0] % 4];
    const std::string_view body(reinterpret_cast<const char*>(data + 1), size - 1);
    const std::string problem = CWebMapView::ReplyProblem(status, body);
    const bool accepted = problem.empty();
    if (accepted != (status / 100 == 2 && body.substr(0, 4) == "GIF8"))
        std::abort();
    if (!accepted)
        return 0;
    const auto word = [&body](std::size_t at) {
        return at + 1 < body.size() ? static_cast<unsigned char>(body[at]) | static_cast<unsigned char>(body[at + 1]) << 8 : 1;
    };
    // The picture a map view asks for is its window's size; a screen of millions of pixels would make
    // every input spend its time filling them.
    const int width = std::min(word(6), 512);
    const int height = std::min(word(8), 512);
    const QImage picture = CWebMapView::LoadPictureFromMemory(body.data(), body.size(), width, height);
    if (!picture.isNull() && (picture.width() != width || picture.height() != height || picture.format() != QImage::Format_RGB888))
        std::abort();
    return 0;
}
