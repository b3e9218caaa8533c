// A TIFF or GeoTIFF file, as raster map layers load it, read through libtiff's client I/O from memory.
// What reads must be a whole picture block of the size its header says.
#include "maplib/codecs/tiff/GeoTiff.h"

#include "FuzzPictures.h"
#include "FuzzDiagnostics.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    QuietDiagnostics();
    if (size > 1 << 20)
        return 0;
    double minX = 0, minY = 0, maxX = 0, maxY = 0;
    const PictureBlock block = GeoTiffToDIB(std::span<const std::uint8_t>(data, size), &minX, &minY, &maxX, &maxY, nullptr, kFuzzMaxPixels);
    if (block.empty())
        return 0;
    CheckWholePictureBlock(block);
    return 0;
}
