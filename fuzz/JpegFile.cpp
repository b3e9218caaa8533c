// A JPEG picture, as raster map layers load it, decoded by libjpeg from memory. What decodes must be a
// whole picture block of the size its header says, 8 bits with the grey ramp or 24 bits.
#include "maplib/codecs/jpeg/JpegFile.h"

#include "FuzzPictures.h"
#include "FuzzDiagnostics.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    QuietDiagnostics();
    if (size < 1 || size > 1 << 20)
        return 0;
    // First byte: bit 0 quantises colour pictures to 128 colours; the rest is the file.
    const int colours = (data[0] & 1) ? 128 : 0;
    const PictureBlock block = JpegFile::JpegToDIB(std::span<const std::uint8_t>(data + 1, size - 1), colours, kFuzzMaxPixels);
    if (block.empty())
        return 0;
    CheckWholePictureBlock(block);
    if (block[14] != 8 && block[14] != 24)
        std::abort();
    return 0;
}
