/*
 * Reads the geometry of a packed bitmap block and builds new blocks. Each query parses the header
 * afresh from the bytes, so nothing is cached and a changed block gives changed answers. The
 * colour count feeds the table size, which in turn feeds the offset of the rows. Building runs the
 * other way: the depth is mapped to a bit count, the rows are sized, and the header is written
 * over zeroed bytes.
 */
#include "maplib/codecs/dib/PictureBlock.h"

#include "maplib/io/ByteView.h"
#include "maplib/io/ZeroedBytes.h"

namespace {

constexpr std::uint32_t kInfoHeader = kDibInfoHeaderSize;
constexpr std::uint32_t kCoreHeader = 12;

struct Header {
    std::uint32_t size;
    std::int32_t width;
    std::int32_t height;
    std::uint16_t bitCount;
    std::uint32_t used;
};

// A size field of 40 selects the layout with 32-bit sides; other values are read with the 16-bit
// core layout. Only the header's presence is checked, not its values.
std::optional<Header> ReadHeader(const PictureBlock& block)
{
    io::ByteView view(block.data(), block.size());
    Header h{};
    if (!view.ReadValue(h.size))
        return std::nullopt;
    if (h.size == kInfoHeader) {
        std::uint16_t planes = 0;
        // Steps over the 16 bytes at offsets 16 to 31, so that the next read lands on the
        // colours-used field at 32.
        std::uint32_t skip[4];
        if (!view.ReadValue(h.width) || !view.ReadValue(h.height) || !view.ReadValue(planes) || !view.ReadValue(h.bitCount) ||
            !view.Read(skip, sizeof skip) || !view.ReadValue(h.used))
            return std::nullopt;
        return h;
    }
    std::uint16_t w = 0, height = 0, planes = 0;
    if (!view.ReadValue(w) || !view.ReadValue(height) || !view.ReadValue(planes) || !view.ReadValue(h.bitCount))
        return std::nullopt;
    // Widening from unsigned 16 bits means core sides are never negative, while a 40-byte header
    // can yield a negative height.
    h.width = w;
    h.height = height;
    h.used = 0;
    return h;
}

void Put32(std::uint8_t* at, std::uint32_t v)
{
    // Shifting stores the low byte first on any host and needs no alignment of the target.
    for (int k = 0; k < 4; ++k)
        at[k] = static_cast<std::uint8_t>(v >> (8 * k));
}

std::uint32_t ColoursOf(const Header& h)
{
    // A stored count wins at any depth, even 24 bits; zero means the full table for the depth.
    if (h.size == kInfoHeader && h.used != 0)
        return h.used;
    switch (h.bitCount) {
    case 1: return 2;
    case 4: return 16;
    case 8: return 256;
    default: return 0;
    }
}

}  // namespace

std::optional<std::int32_t> DibWidth(const PictureBlock& block)
{
    const auto h = ReadHeader(block);
    return h ? std::optional<std::int32_t>(h->width) : std::nullopt;
}

std::optional<std::int32_t> DibHeight(const PictureBlock& block)
{
    const auto h = ReadHeader(block);
    return h ? std::optional<std::int32_t>(h->height) : std::nullopt;
}

std::optional<std::uint32_t> DibColorCount(const PictureBlock& block)
{
    const auto h = ReadHeader(block);
    return h ? std::optional<std::uint32_t>(ColoursOf(*h)) : std::nullopt;
}

std::optional<std::size_t> DibPaletteBytes(const PictureBlock& block)
{
    const auto h = ReadHeader(block);
    if (!h)
        return std::nullopt;
    // Info-header entries take 4 bytes, core entries 3: 256 colours need 1024 or 768 bytes.
    return std::size_t{ColoursOf(*h)} * (h->size == kInfoHeader ? 4 : 3);
}

std::optional<std::size_t> DibBitsOffset(const PictureBlock& block)
{
    const auto h = ReadHeader(block);
    const auto palette = DibPaletteBytes(block);
    if (!h || !palette)
        return std::nullopt;
    const std::size_t offset = std::size_t{h->size == kInfoHeader ? kInfoHeader : kCoreHeader} + *palette;
    // An offset equal to the block size passes, so a result does not promise that any rows follow.
    if (offset > block.size())
        return std::nullopt;
    return offset;
}

std::size_t DibStride(std::int64_t width, int bitCount)
{
    // Rounds up to whole 32-bit words: 5 pixels of 24 bits are 120 bits, (120 + 31) / 32 = 4
    // words, 16 bytes.
    return static_cast<std::size_t>((width * bitCount + 31) / 32 * 4);
}

void PutDibInfoHeader(std::uint8_t* at, std::uint32_t width, std::uint32_t height, int bitCount,
                      std::uint32_t imageBytes, std::uint32_t colours)
{
    Put32(at, kInfoHeader);
    Put32(at + 4, width);
    Put32(at + 8, height);
    at[12] = 1;
    at[13] = 0;
    at[14] = static_cast<std::uint8_t>(bitCount);
    at[15] = static_cast<std::uint8_t>(bitCount >> 8);
    Put32(at + 20, imageBytes);
    Put32(at + 32, colours);
}

PictureBlock DuplicateGlobalBlock(const PictureBlock& block)
{
    return block;
}

PictureBlock CreateDibBlock(std::uint32_t width, std::uint32_t height, std::uint16_t depth)
{
    const std::uint16_t bitCount = depth <= 1 ? 1 : depth <= 4 ? 4 : depth <= 8 ? 8 : depth <= 24 ? 24 : depth <= 32 ? 8 : depth <= 96 ? 24 : 4;
    // Larger sides would read back as negative from the header's signed fields.
    if (width == 0 || height == 0 || width > 0x7FFFFFFF || height > 0x7FFFFFFF)
        return {};
    const std::uint64_t rows = std::uint64_t{DibStride(width, bitCount)} * height;
    if (rows > kMaxPictureBytes)
        return {};
    const std::size_t colours = bitCount <= 8 ? (std::size_t{1} << bitCount) : 0;
    // The size limit covers the rows alone; header and table come on top. A 3 × 2 bitmap at 8 bits
    // takes 40 + 1024 + 8 = 1072 bytes.
    PictureBlock block = io::ZeroedBytes(kInfoHeader + 4 * colours + static_cast<std::size_t>(rows));
    // Image size without row padding, as the picture layer has always written it.
    PutDibInfoHeader(block.data(), width, height, bitCount,
                     static_cast<std::uint32_t>(std::uint64_t{bitCount} * width * height / 8), 0);
    // The two resolution fields, which PutDibInfoHeader leaves untouched.
    Put32(block.data() + 24, 2834);
    Put32(block.data() + 28, 2834);
    return block;
}

int CheckColorMap(int count, const std::uint16_t* red, const std::uint16_t* green, const std::uint16_t* blue)
{
    // Stops at the first large entry; a count of zero or less reads nothing and gives 8.
    for (int i = 0; i < count; ++i)
        if (red[i] >= 256 || green[i] >= 256 || blue[i] >= 256)
            return 16;
    return 8;
}
