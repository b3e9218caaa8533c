/*
 * Walks a list of run-length codes and writes the pixels they give into the caller's zeroed rows.
 * ExpandRunLengthRows keeps the read offset and the write position (x, y), checks a code against
 * the data and the row, then hands its pixels to RowWriter, which drops those in the padding and
 * packs 4-bit pixels in pairs. The offset moves on after a code is done, so a refusal names the
 * byte where the refused code starts.
 */
#include "maplib/codecs/dib/RunLengthRows.h"

#include <algorithm>

namespace {

// Checks neither y nor the stored row's end: a run must have passed fits before it comes here.
class RowWriter {
public:
    RowWriter(int bitCount, std::int64_t width, std::span<std::uint8_t> rows, std::size_t stride)
        : eight_(bitCount == 8), width_(width), rows_(rows), stride_(stride)
    {
    }
    // Pixel x of row y (from the bottom); the row is inside the picture, and a pixel in the row's
    // padding is dropped.
    void Put(std::int64_t x, std::int64_t y, std::uint8_t value)
    {
        if (x >= width_)
            return;
        std::uint8_t* row = rows_.data() + static_cast<std::size_t>(y) * stride_;
        // Two 4-bit pixels share a byte, the even column in the high half: columns 4 and 5 both go
        // to byte 2. The OR needs that half to be zero, which holds because the rows start zeroed
        // and the position does not go back.
        if (eight_)
            row[x] = value;
        else
            row[x / 2] |= static_cast<std::uint8_t>((x % 2 == 0) ? (value & 0x0F) << 4 : value & 0x0F);
    }
    // Fills count pixels from x with value (8 bits) or its two halves in turn (4 bits).
    void Run(std::int64_t x, std::int64_t y, std::int64_t count, std::uint8_t value)
    {
        if (eight_) {
            std::uint8_t* row = rows_.data() + static_cast<std::size_t>(y) * stride_;
            // A run may start in the padding; the clipped end would then lie before its start.
            if (x < width_)
                std::fill(row + x, row + std::min(x + count, width_), value);
            return;
        }
        // The half is picked by the place in the run, not by the column: 3 pixels of 0x12 from
        // column 5 give 1, 2, 1.
        for (std::int64_t k = 0; k < count; ++k)
            Put(x + k, y, k % 2 == 0 ? value >> 4 : value & 0x0F);
    }

private:
    bool eight_;
    std::int64_t width_;
    std::span<std::uint8_t> rows_;
    std::size_t stride_;
};

std::string At(std::size_t offset) { return " (at byte " + std::to_string(offset) + " of the pixel data)"; }

}  // namespace

std::string ExpandRunLengthRows(std::span<const std::uint8_t> data, int bitCount, std::int32_t width,
                                std::int32_t height, std::span<std::uint8_t> rows, std::size_t stride)
{
    // Sizes are compared in 64 bits and rounded up to whole bytes: five 4-bit pixels need (5 × 4 +
    // 7) / 8 = 3 bytes.
    if ((bitCount != 8 && bitCount != 4) || width < 1 || height < 1 ||
        static_cast<std::uint64_t>(stride) * static_cast<std::uint64_t>(height) > rows.size() ||
        (static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(bitCount) + 7) / 8 > stride)
        return "the run-length rows do not fit the picture";
    RowWriter writer(bitCount, width, rows, stride);
    // Writers code the row with its padding (ImageMagick does): runs may fill it, not pass it.
    const std::int64_t rowPixels = static_cast<std::int64_t>(stride) * 8 / bitCount;
    std::int64_t x = 0;
    std::int64_t y = 0;
    std::size_t at = 0;
    const std::size_t size = data.size();
    // Pixels to be written at (x, y): the row must be inside the picture and the run inside the row.
    auto fits = [&](std::int64_t count, std::string& why) {
        // After the last row's end y equals height, which is accepted until pixels follow. x stays
        // at or below rowPixels, so the subtraction below is not negative.
        if (y >= height)
            why = "pixels above the last row" + At(at);
        else if (count > rowPixels - x)
            why = "a run of " + std::to_string(count) + " pixels at column " + std::to_string(x) + " of row " +
                  std::to_string(y) + " passes the row's end (" + std::to_string(rowPixels) +
                  " pixels with its padding)" + At(at);
        return why.empty();
    };
    while (at < size) {
        if (size - at < 2)
            return "a run-length code is cut short" + At(at);
        const std::uint8_t count = data[at];
        const std::uint8_t value = data[at + 1];
        // Must start empty for each code, since fits takes an empty text as success.
        std::string why;
        if (count > 0) {
            if (!fits(count, why))
                return why;
            writer.Run(x, y, count, value);
            x += count;
            at += 2;
            continue;
        }
        switch (value) {
        case 0:  // end of row
            if (y >= height)
                return "an end of row above the last row" + At(at);
            x = 0;
            ++y;
            at += 2;
            break;
        case 1:  // end of bitmap
            return {};
        case 2: {  // move
            if (size - at < 4)
                return "a move is cut short" + At(at);
            const std::uint8_t dx = data[at + 2];
            const std::uint8_t dy = data[at + 3];
            // The move is relative and keeps the column. It may land exactly on rowPixels or on
            // height, where no further pixel fits.
            if (dx > rowPixels - x || dy > height - y)
                return "a move of " + std::to_string(dx) + ", " + std::to_string(dy) + " from column " + std::to_string(x) +
                       " of row " + std::to_string(y) + " leaves the picture" + At(at);
            x += dx;
            y += dy;
            at += 4;
            break;
        }
        default: {  // absolute run of value pixels
            // Five 4-bit pixels take (5 + 1) / 2 = 3 bytes and are stored as 4; the padding byte
            // is stepped over unread.
            const std::size_t bytes = bitCount == 8 ? value : (value + 1u) / 2;
            const std::size_t padded = bytes + (bytes & 1);
            // At least two bytes remain here, so the unsigned subtraction cannot wrap.
            if (size - at - 2 < padded)
                return "an absolute run of " + std::to_string(value) + " pixels is cut short" + At(at);
            if (!fits(value, why))
                return why;
            const std::uint8_t* source = data.data() + at + 2;
            for (int k = 0; k < value; ++k) {
                const std::uint8_t pixel =
                    bitCount == 8 ? source[k] : static_cast<std::uint8_t>(k % 2 == 0 ? source[k / 2] >> 4 : source[k / 2] & 0x0F);
                writer.Put(x + k, y, pixel);
            }
            x += value;
            at += 2 + padded;
            break;
        }
        }
    }
    return {};
}
