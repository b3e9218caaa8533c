// The holder of one packed device-independent bitmap: information header, palette and pixel rows
// in one block. Copies share the block; the last holder frees it.
//
// Every block a holder keeps has been checked: header size, planes, bit count (1, 4, 8, 24 or 32,
// uncompressed), width, height, palette size and the pixel rows (stride × height, the stride
// rounded up to 4 bytes) all lie within the block; a block that fails leaves the holder empty.
#pragma once

#include "platform/gdi/Bitmap.h"
#include "platform/gdi/Dc.h"

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <vector>

class CDibitmap {
public:
    // An empty holder.
    CDibitmap() = default;
    // A holder of a packed bitmap (information header first); an empty or bad block makes an empty
    // holder.
    explicit CDibitmap(std::vector<std::uint8_t> block);

    bool IsEmpty() const { return block_ == nullptr; }
    // The packed bitmap held; empty when nothing is held.
    const std::vector<std::uint8_t>& Block() const;

    // Empties the holder, then reads a bitmap file image at the stream's position: the 14-byte file
    // header ("BM", a file size of at least 54, the pixel offset) and (file size − 14) bytes of
    // bitmap, left positioned after them. 1 on success; 0 when the header or the bitmap is wrong or
    // a read comes short (the holder stays empty).
    int ReadFromFile(std::istream& file);
    // A new bitmap holding a copy of the held one (stride × height bytes of rows); null when empty.
    std::unique_ptr<gdi::Bitmap> GetHbitmap(gdi::HDC dc) const;
    // Replaces the held bitmap by a copy of bitmap at 1, 8 or 24 bits per pixel, chosen by its depth
    // (below 2 → 1, above 8 → 24, otherwise 8). Nonzero on success; 0 (empty holder) when bitmap is
    // null or empty.
    int SetHbitmap(const gdi::Bitmap* bitmap, gdi::HDC dc, const void* palette);
    // Writes the 14-byte file header and the held bitmap at the stream's position; 0, writing
    // nothing, when the holder is empty, else 1 (0 too when the stream fails).
    int AppendToFile(std::ostream& file) const;
    // Writes the held bitmap as a .bmp file; 0 when nothing is held or the file cannot be written.
    int Save(const char* fileName) const;

    // Width, height (positive) and bits per pixel of the held bitmap; 0 when empty.
    std::int32_t Width() const { return width_; }
    std::int32_t Height() const { return height_; }
    int BitCount() const { return bitCount_; }

private:
    // Checks the block and takes it; bitsOffset is where the rows start (0: right after the palette).
    bool Take(std::vector<std::uint8_t> block, std::size_t bitsOffset);
    void Clear();

    std::shared_ptr<const std::vector<std::uint8_t>> block_;
    std::size_t bitsOffset_ = 0;
    std::size_t paletteOffset_ = 0;
    std::uint32_t colours_ = 0;
    std::int32_t width_ = 0;
    std::int32_t height_ = 0;
    bool topDown_ = false;
    int bitCount_ = 0;
    std::size_t stride_ = 0;
};
