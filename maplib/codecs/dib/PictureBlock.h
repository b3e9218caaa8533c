// Picture blocks: a packed device-independent bitmap in one byte block (header, colour table, rows
// bottom row first, each padded to 4 bytes), as the raster image layer holds its picture. An empty
// block stands for none.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

using PictureBlock = std::vector<std::uint8_t>;

// Pixel data above this is refused as a failed allocation.
constexpr std::uint64_t kMaxPictureBytes = std::uint64_t{1} << 30;
// A decoder given this as its pixel limit sets none beyond its own; a caller that knows how large a
// picture it shows passes that instead, and a larger picture is refused before it is allocated.
constexpr std::uint64_t kNoPixelLimit = UINT64_MAX;
// The size of the 40-byte info header that starts a block.
constexpr std::size_t kDibInfoHeaderSize = 40;

// The bytes of one row of width pixels of bitCount bits, padded to 4 bytes.
std::size_t DibStride(std::int64_t width, int bitCount);
// Writes the fields of a 40-byte info header at at: its size, width, height, one plane, bitCount,
// imageBytes as the image size and colours as the colours used, little-endian; the other fields
// (compression, resolution, important colours) are left as they are.
void PutDibInfoHeader(std::uint8_t* at, std::uint32_t width, std::uint32_t height, int bitCount,
                      std::uint32_t imageBytes, std::uint32_t colours);

// Width, height, colour count, colour-table bytes and the offset of the rows of a block, for a
// 40-byte header or a 12-byte core header; nullopt when the block is too short for its header.
std::optional<std::int32_t> DibWidth(const PictureBlock& block);
std::optional<std::int32_t> DibHeight(const PictureBlock& block);
std::optional<std::uint32_t> DibColorCount(const PictureBlock& block);
std::optional<std::size_t> DibPaletteBytes(const PictureBlock& block);
std::optional<std::size_t> DibBitsOffset(const PictureBlock& block);

// A copy of the block; empty for empty.
PictureBlock DuplicateGlobalBlock(const PictureBlock& block);

// A new block of width × height with its 40-byte header filled and table and rows zero; the bit
// count follows depth: 0–1 → 1, 2–4 → 4, 5–8 → 8, 9–24 → 24, 25–32 → 8, 33–96 → 24, above → 4.
// Empty when a side is 0 or the rows would pass 1 GiB.
PictureBlock CreateDibBlock(std::uint32_t width, std::uint32_t height, std::uint16_t depth);

// 16 when any of the first count entries of the three arrays is 256 or more, else 8.
int CheckColorMap(int count, const std::uint16_t* red, const std::uint16_t* green, const std::uint16_t* blue);
