// The checks the picture decoders' fuzz targets share: a block that decodes has a header with a
// size, and its rows (each padded to 4 bytes) fill the block exactly.
#pragma once

#include "maplib/codecs/dib/PictureBlock.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

// The pixel limit the picture targets pass to the decoders: a header may declare any size, and a
// picture beyond a quarter of a million pixels costs time without reaching other code.
constexpr std::uint64_t kFuzzMaxPixels = std::uint64_t{1} << 16;

inline void CheckWholePictureBlock(const PictureBlock& block)
{
    const auto width = DibWidth(block);
    const auto height = DibHeight(block);
    const auto offset = DibBitsOffset(block);
    if (!width || !height || !offset || *width <= 0 || *height <= 0)
        std::abort();
    if (*offset + DibStride(*width, block[14]) * static_cast<std::size_t>(*height) != block.size())
        std::abort();  // the rows fill the block exactly
}
