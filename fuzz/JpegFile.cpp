// A JPEG picture, as raster map layers load it, decoded by libjpeg from memory. What decodes must be a
// whole picture block of the size its header says, 8 bits with the grey ramp or 24 bits.
#include "maplib/codecs/jpeg/JpegFile.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1 || size > 1 << 20)
        return 0;
    // First byte: bit 0 quantises colour pictures to 128 colours; the rest is the file.
    const int colours = (data[0] & 1) ? 128 : 0;
    const PictureBlock block = JpegFile::JpegToDIB(std::span<const std::uint8_t>(data + 1, size - 1), colours);
    if (block.empty())
        return 0;
    const auto width = DibWidth(block);
    const auto height = DibHeight(block);
    const auto offset = DibBitsOffset(block);
    if (!width || !height || !offset || *width <= 0 || *height <= 0 || (block[14] != 8 && block[14] != 24))
        std::abort();
    const std::size_t stride = (static_cast<std::size_t>(*width) * block[14] + 31) / 32 * 4;
    if (*offset + stride * static_cast<std::size_t>(*height) != block.size())
        std::abort();  // the rows fill the block exactly
    return 0;
}
