// A TIFF or GeoTIFF file, as raster map layers load it, read through libtiff's client I/O from memory.
// What reads must be a whole picture block of the size its header says.
#include "maplib/codecs/tiff/GeoTiff.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > 1 << 20)
        return 0;
    double minX = 0, minY = 0, maxX = 0, maxY = 0;
    const PictureBlock block = GeoTiffToDIB(std::span<const std::uint8_t>(data, size), &minX, &minY, &maxX, &maxY);
    if (block.empty())
        return 0;
    const auto width = DibWidth(block);
    const auto height = DibHeight(block);
    const auto offset = DibBitsOffset(block);
    if (!width || !height || !offset || *width <= 0 || *height <= 0)
        std::abort();
    const std::size_t stride = (static_cast<std::size_t>(*width) * block[14] + 31) / 32 * 4;
    if (*offset + stride * static_cast<std::size_t>(*height) != block.size())
        std::abort();  // the rows fill the block exactly
    return 0;
}
