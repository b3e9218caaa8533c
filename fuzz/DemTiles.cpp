// The elevation model's index header (the first 292 bytes of the input) and one block file (the
// rest): a header that opens and a block that is taken must answer values and draw without reading
// outside the samples; a refused block leaves the current block as it was.
#include "FuzzCanvas.h"
#include "maplib/core/CGeoXDEM.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < sizeof(XDEM_HDR) || size > (1 << 18))
        return 0;
    XDEM_HDR header;
    std::memcpy(&header, data, sizeof header);
    // Blocks above 65536 samples cost time without reaching other code.
    if (std::int64_t{header.BlockWidth} * header.BlockHeight > 65536)
        return 0;
    CGeoXDEM dem;
    if (!dem.OpenHeader(std::span(data, sizeof header), "/nonexistent/", "")) {
        if (dem.IsOpen())
            std::abort();
        return 0;
    }
    const std::span block(data + sizeof header, size - sizeof header);
    const int taken = dem.TakeBlock(block, 0, 0);
    if (taken != (dem.CurrentColumn() == 0 ? 1 : 0))
        std::abort();
    if (taken && block.size() < 20 + 2 * std::size_t(header.BlockWidth) * std::size_t(header.BlockHeight))
        std::abort();  // a short block is never taken
    dem.MakeBitmap(header.Reserved[0]);
    const double width = header.BlockWidth * double{header.CellSize};
    const double height = header.BlockHeight * double{header.CellSize};
    for (int i = 0; i <= 4; ++i) {
        const double x = header.MinX + width * i / 4;
        const double y = header.MinY + height * (4 - i) / 4;
        const double value = dem.GetValue(x, y);
        if (!(value == double{header.NoData} || (value >= -32768 && value <= 32767)) && !std::isnan(value))
            std::abort();
    }
    if (taken) {
        FuzzCanvas canvas(32, 24);
        for (const double zoom : {width / 16, width / 200}) {
            dem.DrawCurrentBlock(&canvas.Begin(header.MinX + width / 2, header.MinY + height / 2, zoom));
            canvas.End();
        }
    }
    return 0;
}
