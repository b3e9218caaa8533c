// The holder of one packed device-independent bitmap: information header, palette and pixel rows
// in one block. Copies share the block; the last holder frees it.
//
// Every block a holder keeps has been checked: header size, planes, bit count (1, 4, 8, 24 or 32,
// uncompressed), width, height, palette size and the pixel rows (stride × height, the stride
// rounded up to 4 bytes) all lie within the block; a block that fails leaves the holder empty.
// Run-length bitmaps (8 bits, compression 1; 4 bits, compression 2; see RunLengthRows.h) are
// expanded when taken, and the holder keeps the plain form (compression 0, rows after the table);
// data a run-length code cannot be followed through leaves the holder empty.
#pragma once

#include "maplib/codecs/dib/PictureBlock.h"
#include "platform/gdi/Bitmap.h"
#include "platform/gdi/Dc.h"

#include <QImage>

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
    // a read comes short (the holder stays empty), and when the bitmap has more than maxPixels pixels
    // (refused before its pixels are allocated). A refusal gives its reason and the offset it stops at
    // to the diagnostics (a Reason).
    int ReadFromFile(std::istream& file, std::uint64_t maxPixels = kNoPixelLimit);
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
    // Empties the holder, then reads a whole .bmp file as ReadFromFile does. 1 on success, 0 (holder
    // empty) when the file cannot be opened, its image is wrong or it has more than maxPixels pixels.
    int Load(const char* fileName, std::uint64_t maxPixels = kNoPixelLimit);
    // Empties the holder; copies that share the block keep it.
    void Delete() { Clear(); }
    // Non-zero while a bitmap is held.
    int IsValid() const { return block_ ? 1 : 0; }

    // The packed bitmap's pixel rows (null when empty), its byte size, the number of colour-table
    // entries, the width and the height; 0 when empty.
    const std::uint8_t* GetBits() const { return block_ ? block_->data() + bitsOffset_ : nullptr; }
    std::uint32_t GetSize() const { return block_ ? static_cast<std::uint32_t>(block_->size()) : 0; }
    int GetColors() const { return static_cast<int>(colours_); }
    int GetWidth() const { return width_; }
    int GetHeight() const { return height_; }

    // Copies the whole picture unscaled with its top-left at (x, y); the number of rows drawn, 0 when
    // nothing is held or dc is null.
    int Print(gdi::HDC dc, int x, int y) const;
    // The same into the given width, the height cut to the picture's.
    int Print(gdi::HDC dc, int x, int y, int width, int height) const;
    int Print(gdi::HDC dc, const RECT& rect) const;
    // Stretches the whole picture into the rectangle, fitted by FitRectangle, through the raster
    // operation rop (SRCCOPY, SRCAND, SRCPAINT or SRCINVERT).
    int StretchPrint(gdi::HDC dc, int x, int y, int width, int height, int keepAspect, int centre,
                     std::uint32_t rop = SRCCOPY) const;
    int StretchPrint(gdi::HDC dc, const RECT& rect, int keepAspect, int centre, std::uint32_t rop = SRCCOPY) const;
    // Copies the window of the picture at (srcX, srcY) of the fitted size into the fitted rectangle.
    int StretchPrintEx(gdi::HDC dc, int x, int y, int width, int height, int srcX, int srcY, int keepAspect,
                       int centre, std::uint32_t rop = SRCCOPY) const;
    int StretchPrintEx(gdi::HDC dc, const RECT& rect, int srcX, int srcY, int keepAspect, int centre,
                       std::uint32_t rop = SRCCOPY) const;
    // Fits a rectangle to a picture of pictureWidth × pictureHeight: unchanged without keepAspect or
    // when the sizes agree; else the side that is too long shrinks to the picture's aspect (truncated)
    // and, with centre, the rectangle moves by half of what was taken off (rounded up).
    static void FitRectangle(int pictureWidth, int pictureHeight, int& x, int& y, int& width, int& height,
                             int keepAspect, int centre);

    // Writes the held picture as a black-and-white .bmp file (1 bit per pixel, black then white in the
    // table, pixel offset 62): a pixel is white when its colour, through the table for 1, 4 and 8
    // bits, has any of blue, green or red non-zero; for 24 and 32 bits when the OR of its bytes is
    // 128 or more. 0 when nothing is held, width and height are not the picture's, or the file
    // cannot be written.
    int SaveToWBMP(const char* fileName, long width, long height) const;
    // Writes bitmap (the DC's current bitmap when null) as a .bmp file at 1, 8 or 24 bits as
    // SetHbitmap chooses; the holder is not used. 0 without a DC or bitmap, or when writing fails.
    static int SaveBitmap(const char* fileName, gdi::HDC dc, const gdi::Bitmap* bitmap, const void* palette);

    // Width, height (positive) and bits per pixel of the held bitmap; 0 when empty.
    std::int32_t Width() const { return width_; }
    std::int32_t Height() const { return height_; }
    int BitCount() const { return bitCount_; }

private:
    // Checks the block and takes it; bitsOffset is where the rows start (0: right after the palette).
    bool Take(std::vector<std::uint8_t> block, std::size_t bitsOffset);
    // Take for a run-length block whose header Take has checked: expands its coded data (imageSize
    // bytes from bitsOffset, the rest of the block when 0) into the plain form and takes that.
    bool TakeRunLength(const std::vector<std::uint8_t>& block, std::size_t bitsOffset, std::size_t paletteEnd,
                       std::uint32_t imageSize, std::size_t stride);
    void Clear();
    // The held picture as an image, top row first; null when empty.
    QImage ToImage() const;
    int Draw(gdi::HDC dc, int x, int y, int width, int height, int srcX, int srcY, int srcWidth, int srcHeight,
             std::uint32_t rop) const;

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
