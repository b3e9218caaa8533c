#include "maplib/codecs/dib/CDibitmap.h"

#include <QImage>

#include <cstring>
#include <fstream>
#include <istream>
#include <ostream>

namespace {

constexpr std::size_t FileHeaderSize = 14;
constexpr std::size_t InfoHeaderSize = 40;
// Sides beyond this are refused before any size is computed.
constexpr std::int64_t MaxSide = 1 << 20;

std::uint32_t U32(const std::uint8_t* p)
{
    return std::uint32_t{p[0]} | std::uint32_t{p[1]} << 8 | std::uint32_t{p[2]} << 16 | std::uint32_t{p[3]} << 24;
}
std::uint16_t U16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }

void Put32(std::uint8_t* p, std::uint32_t v)
{
    for (int k = 0; k < 4; ++k)
        p[k] = static_cast<std::uint8_t>(v >> (8 * k));
}
void Put16(std::uint8_t* p, std::uint16_t v)
{
    p[0] = static_cast<std::uint8_t>(v);
    p[1] = static_cast<std::uint8_t>(v >> 8);
}

std::size_t StrideOf(std::int64_t width, int bitCount)
{
    return static_cast<std::size_t>((width * bitCount + 31) / 32 * 4);
}

}  // namespace

CDibitmap::CDibitmap(std::vector<std::uint8_t> block) { Take(std::move(block), 0); }

const std::vector<std::uint8_t>& CDibitmap::Block() const
{
    static const std::vector<std::uint8_t> none;
    return block_ ? *block_ : none;
}

void CDibitmap::Clear()
{
    block_.reset();
    bitsOffset_ = paletteOffset_ = stride_ = 0;
    colours_ = 0;
    width_ = height_ = 0;
    bitCount_ = 0;
    topDown_ = false;
}

bool CDibitmap::Take(std::vector<std::uint8_t> block, std::size_t bitsOffset)
{
    Clear();
    if (block.size() < InfoHeaderSize)
        return false;
    const std::uint8_t* p = block.data();
    const std::uint32_t headerSize = U32(p);
    const auto width = static_cast<std::int32_t>(U32(p + 4));
    const auto height = static_cast<std::int32_t>(U32(p + 8));
    const std::uint16_t planes = U16(p + 12);
    const std::uint16_t bitCount = U16(p + 14);
    const std::uint32_t compression = U32(p + 16);
    const std::uint32_t used = U32(p + 32);
    if (headerSize < InfoHeaderSize || headerSize > block.size() || planes != 1 || compression != 0)
        return false;
    if (bitCount != 1 && bitCount != 4 && bitCount != 8 && bitCount != 24 && bitCount != 32)
        return false;
    const std::int64_t absHeight = height < 0 ? -std::int64_t{height} : height;
    if (width < 1 || width > MaxSide || absHeight < 1 || absHeight > MaxSide)
        return false;
    std::uint32_t colours = used;
    if (bitCount <= 8) {
        const std::uint32_t most = 1u << bitCount;
        if (colours == 0)
            colours = most;
        if (colours > most)
            return false;
    } else if (colours > 256) {
        return false;
    }
    const std::size_t paletteEnd = headerSize + std::size_t{4} * colours;
    if (paletteEnd > block.size())
        return false;
    if (bitsOffset == 0)
        bitsOffset = paletteEnd;
    if (bitsOffset < paletteEnd || bitsOffset > block.size())
        return false;
    const std::size_t stride = StrideOf(width, bitCount);
    // A zero image-size field means stride × height; the rows must be present in either case.
    if (static_cast<std::uint64_t>(stride) * static_cast<std::uint64_t>(absHeight) > block.size() - bitsOffset)
        return false;
    block_ = std::make_shared<const std::vector<std::uint8_t>>(std::move(block));
    bitsOffset_ = bitsOffset;
    paletteOffset_ = headerSize;
    colours_ = colours;
    width_ = width;
    height_ = static_cast<std::int32_t>(absHeight);
    topDown_ = height < 0;
    bitCount_ = bitCount;
    stride_ = stride;
    return true;
}

int CDibitmap::ReadFromFile(std::istream& file)
{
    Clear();
    std::uint8_t header[FileHeaderSize];
    if (!file.read(reinterpret_cast<char*>(header), FileHeaderSize))
        return 0;
    const std::uint32_t fileSize = U32(header + 2);
    const std::uint32_t bitsOffset = U32(header + 10);
    if (U16(header) != 0x4D42 || fileSize < FileHeaderSize + InfoHeaderSize)
        return 0;
    if (bitsOffset < FileHeaderSize + InfoHeaderSize || bitsOffset > fileSize)
        return 0;
    // The stream says how much it still holds before anything is allocated.
    const std::streampos start = file.tellg();
    if (start >= 0) {
        file.seekg(0, std::ios::end);
        const std::streampos end = file.tellg();
        file.seekg(start);
        if (end < start || static_cast<std::uint64_t>(end - start) < fileSize - FileHeaderSize)
            return 0;
    }
    std::vector<std::uint8_t> block(fileSize - FileHeaderSize);
    if (!file.read(reinterpret_cast<char*>(block.data()), static_cast<std::streamsize>(block.size())))
        return 0;
    return Take(std::move(block), bitsOffset - FileHeaderSize) ? 1 : 0;
}

std::unique_ptr<gdi::Bitmap> CDibitmap::GetHbitmap(gdi::HDC) const
{
    if (!block_)
        return nullptr;
    const std::uint8_t* data = block_->data();
    QImage::Format format = QImage::Format_Indexed8;
    if (bitCount_ == 1)
        format = QImage::Format_Mono;
    else if (bitCount_ == 24)
        format = QImage::Format_BGR888;
    else if (bitCount_ == 32)
        format = QImage::Format_RGB32;
    QImage image(width_, height_, format);
    if (image.isNull())
        return nullptr;
    if (bitCount_ <= 8) {
        QList<QRgb> table;
        for (std::uint32_t k = 0; k < colours_; ++k) {
            const std::uint8_t* c = data + paletteOffset_ + 4 * k;
            table.push_back(qRgb(c[2], c[1], c[0]));
        }
        image.setColorTable(table);
    }
    for (std::int32_t row = 0; row < height_; ++row) {
        const std::size_t sourceRow = topDown_ ? static_cast<std::size_t>(row) : static_cast<std::size_t>(height_ - 1 - row);
        const std::uint8_t* source = data + bitsOffset_ + sourceRow * stride_;
        std::uint8_t* target = image.scanLine(row);
        if (bitCount_ == 4) {
            for (std::int32_t x = 0; x < width_; ++x) {
                const std::uint8_t pair = source[x / 2];
                target[x] = (x % 2 == 0) ? pair >> 4 : pair & 0x0F;
            }
        } else {
            const std::size_t bytes = std::min(stride_, static_cast<std::size_t>(image.bytesPerLine()));
            std::memcpy(target, source, bytes);
        }
    }
    if (bitCount_ <= 8) {
        // Indices past the palette would read outside the table: they show as black.
        const auto table = image.colorTable();
        if (bitCount_ != 1) {
            for (std::int32_t row = 0; row < height_; ++row) {
                std::uint8_t* line = image.scanLine(row);
                for (std::int32_t x = 0; x < width_; ++x)
                    if (line[x] >= table.size())
                        line[x] = 0;
            }
        }
    }
    return std::make_unique<gdi::Bitmap>(std::move(image));
}

int CDibitmap::SetHbitmap(const gdi::Bitmap* bitmap, gdi::HDC, const void*)
{
    Clear();
    if (!bitmap || bitmap->Image().isNull())
        return 0;
    const QImage& source = bitmap->Image();
    const int depth = source.depth();
    const int bitCount = depth < 2 ? 1 : depth > 8 ? 24 : 8;
    QImage image;
    if (bitCount == 24)
        image = source.convertToFormat(QImage::Format_BGR888);
    else if (bitCount == 1)
        image = source.convertToFormat(QImage::Format_Mono);
    else
        image = source.convertToFormat(QImage::Format_Indexed8);
    const std::int32_t width = image.width();
    const std::int32_t height = image.height();
    const std::size_t stride = StrideOf(width, bitCount);
    const std::uint32_t colours = bitCount <= 8 ? static_cast<std::uint32_t>(image.colorCount()) : 0;
    const std::size_t bitsOffset = InfoHeaderSize + 4 * std::size_t{colours};
    std::vector<std::uint8_t> block(bitsOffset + stride * static_cast<std::size_t>(height), 0);
    std::uint8_t* p = block.data();
    Put32(p, InfoHeaderSize);
    Put32(p + 4, static_cast<std::uint32_t>(width));
    Put32(p + 8, static_cast<std::uint32_t>(height));
    Put16(p + 12, 1);
    Put16(p + 14, static_cast<std::uint16_t>(bitCount));
    Put32(p + 20, static_cast<std::uint32_t>(stride * static_cast<std::size_t>(height)));
    Put32(p + 32, colours);
    for (std::uint32_t k = 0; k < colours; ++k) {
        const QRgb c = image.color(static_cast<int>(k));
        std::uint8_t* entry = p + InfoHeaderSize + 4 * k;
        entry[0] = static_cast<std::uint8_t>(qBlue(c));
        entry[1] = static_cast<std::uint8_t>(qGreen(c));
        entry[2] = static_cast<std::uint8_t>(qRed(c));
    }
    for (std::int32_t row = 0; row < height; ++row) {
        // Rows from the bottom up.
        std::uint8_t* target = p + bitsOffset + static_cast<std::size_t>(height - 1 - row) * stride;
        std::memcpy(target, image.constScanLine(row), std::min(stride, static_cast<std::size_t>(image.bytesPerLine())));
    }
    return Take(std::move(block), bitsOffset) ? 1 : 0;
}

int CDibitmap::AppendToFile(std::ostream& file) const
{
    if (!block_)
        return 0;
    std::uint8_t header[FileHeaderSize] = {'B', 'M'};
    Put32(header + 2, static_cast<std::uint32_t>(block_->size() + FileHeaderSize));
    Put32(header + 10, static_cast<std::uint32_t>(FileHeaderSize + bitsOffset_));
    file.write(reinterpret_cast<const char*>(header), FileHeaderSize);
    file.write(reinterpret_cast<const char*>(block_->data()), static_cast<std::streamsize>(block_->size()));
    return file ? 1 : 0;
}

int CDibitmap::Save(const char* fileName) const
{
    if (!block_ || !fileName)
        return 0;
    std::ofstream file(fileName, std::ios::binary | std::ios::trunc);
    if (!file)
        return 0;
    if (!AppendToFile(file))
        return 0;
    file.close();
    return file ? 1 : 0;
}
