/*
 * Holds one picture as a memory block of information header, palette and uncompressed rows, and
 * moves it between files, Qt images and drawing contexts. Input from each source goes through
 * Take, which checks the header against the block and then sets the offsets, sides and stride by
 * which the other methods index it. Run-length input is expanded by TakeRunLength and handed to
 * Take again, so the code that reads rows meets plain ones. Drawing converts the block with
 * ToImage, and the Print and StretchPrint families all end in Draw. A refused input leaves the
 * object empty, and drawing, converting and saving then report failure.
 */
#include "maplib/codecs/dib/CDibitmap.h"
#include "maplib/codecs/dib/PictureBlock.h"
#include "maplib/codecs/dib/RunLengthRows.h"
#include "maplib/codecs/Diagnostics.h"
#include "maplib/io/WholeFile.h"
#include "platform/fs/AtomicFile.h"

#include "maplib/io/ByteView.h"

#include <QImage>
#include <QPainter>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include <cstring>
#include <fstream>
#include <istream>
#include <ostream>
#include <sstream>

namespace {

// The file header is not part of the block: offsets in a file are 14 greater than those kept here.
constexpr std::size_t FileHeaderSize = 14;
// Sides beyond this are refused before any size is computed.
constexpr std::int64_t MaxSide = 1 << 20;
// 1 GiB, the bound both for a block read from a file and for the rows a run-length picture expands
// to.
constexpr std::uint32_t MaxBlockBytes = std::uint32_t{1} << 30;
// A few bytes of run-length codes (an end of bitmap at once) stand for a picture of any size: unlike plain
// rows, whose bytes must be there, such a picture is bounded by its pixels, as the GIF reader's are.
constexpr std::uint64_t MaxRunLengthPixels = std::uint64_t{64} << 20;

// Writes the low byte first whatever the host's byte order, as the bitmap format wants: 0x01020304
// is stored as 04 03 02 01.
void Put32(std::uint8_t* p, std::uint32_t v)
{
    for (int k = 0; k < 4; ++k)
        p[k] = static_cast<std::uint8_t>(v >> (8 * k));
}
std::uint32_t Get32(const std::uint8_t* p)
{
    return std::uint32_t{p[0]} | std::uint32_t{p[1]} << 8 | std::uint32_t{p[2]} << 16 | std::uint32_t{p[3]} << 24;
}
void Put16(std::uint8_t* p, std::uint16_t v)
{
    p[0] = static_cast<std::uint8_t>(v);
    p[1] = static_cast<std::uint8_t>(v >> 8);
}

}  // namespace

// There is no result to test here: a block that Take refuses leaves an empty object, whose Block()
// is empty too. The offset 0 means that the rows follow the palette directly.
CDibitmap::CDibitmap(std::vector<std::uint8_t> block) { Take(std::move(block), 0); }

// Returns a reference, so the empty case needs a vector that outlives the call. The reference to a
// held block lasts only as long as the block does, so it must not be kept across Clear or a new
// load.
const std::vector<std::uint8_t>& CDibitmap::Block() const
{
    static const std::vector<std::uint8_t> none;
    return block_ ? *block_ : none;
}

// Gives up this object's share of the block and zeroes the fields that describe it, so that no
// offset survives without its block.
void CDibitmap::Clear()
{
    block_.reset();
    bitsOffset_ = paletteOffset_ = stride_ = 0;
    colours_ = 0;
    width_ = height_ = 0;
    bitCount_ = 0;
    topDown_ = false;
}

// Takes over a block whose rows start at bitsOffset, counted from the start of the block, or 0 for
// right after the palette. The old picture is dropped first, so false means empty and not
// unchanged. The fields are set after the last check, which lets the other methods index the block
// without testing it again.
bool CDibitmap::Take(std::vector<std::uint8_t> block, std::size_t bitsOffset)
{
    Clear();
    io::ByteView view(block.data(), block.size());
    std::uint32_t headerSize = 0, compression = 0, imageSize = 0, used = 0;
    std::int32_t width = 0, height = 0;
    std::uint16_t planes = 0, bitCount = 0;
    if (!view.ReadValue(headerSize) || !view.ReadValue(width) || !view.ReadValue(height) || !view.ReadValue(planes) ||
        !view.ReadValue(bitCount) || !view.ReadValue(compression) || !view.ReadValue(imageSize) || !view.Skip(8) ||
        !view.ReadValue(used))
        return false;
    // Headers longer than the basic one are taken, their extra bytes skipped by starting the
    // palette at headerSize. The size is checked against the block before any offset is built on
    // it.
    if (headerSize < kDibInfoHeaderSize || headerSize > block.size() || planes != 1)
        return false;
    // Run-length rows run from the bottom up only; 8-bit runs go with compression 1, 4-bit with 2.
    const bool runLength = compression == kDibRunLength8 || compression == kDibRunLength4;
    if (runLength ? (bitCount != (compression == kDibRunLength8 ? 8 : 4) || height < 0) : compression != 0)
        return false;
    if (bitCount != 1 && bitCount != 4 && bitCount != 8 && bitCount != 24 && bitCount != 32)
        return false;
    // Negated in 64 bits, because the lowest 32-bit height has no positive counterpart in 32 bits.
    const std::int64_t absHeight = height < 0 ? -std::int64_t{height} : height;
    if (width < 1 || width > MaxSide || absHeight < 1 || absHeight > MaxSide)
        return false;
    // For palette pictures a count of 0 means the full table. With 4 bits and a count of 0 there
    // are 16 colours, so after a 40-byte header the palette ends at 40 + 4 × 16 = 104. Deeper
    // pictures need no table, but one of up to 256 entries is accepted and stepped over.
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
    // Rows may start later than the palette's end, leaving a gap, but not inside the palette or
    // past the block.
    if (bitsOffset < paletteEnd || bitsOffset > block.size())
        return false;
    const std::size_t stride = DibStride(width, bitCount);
    // Must come before the size test below, which holds for plain rows: coded rows are usually
    // shorter than stride × height.
    if (runLength)
        return TakeRunLength(block, bitsOffset, paletteEnd, imageSize, stride);
    // A zero image-size field means stride × height; the rows must be present in either case.
    if (static_cast<std::uint64_t>(stride) * static_cast<std::uint64_t>(absHeight) > block.size() - bitsOffset)
        return false;
    // Held as const behind a shared pointer, so the bytes cannot change under whoever shares them.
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

// Expands coded rows into a new plain block and gives that to Take. It runs from Take after the
// header checks, so both sides are known to be from 1 to MaxSide, the bit count is 8 or 4, and the
// palette lies inside the block. The sizes are tested before the rows are allocated.
bool CDibitmap::TakeRunLength(const std::vector<std::uint8_t>& block, std::size_t bitsOffset, std::size_t paletteEnd,
                              std::uint32_t imageSize, std::size_t stride)
{
    const std::int32_t width = static_cast<std::int32_t>(Get32(block.data() + 4));
    const std::int32_t height = static_cast<std::int32_t>(Get32(block.data() + 8));
    const int bitCount = block[14];
    // The image-size field, when set, bounds the coded data; it may not claim more than the block holds.
    std::size_t coded = block.size() - bitsOffset;
    if (imageSize != 0) {
        if (imageSize > coded)
            return false;
        coded = imageSize;
    }
    if (static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height) > MaxRunLengthPixels)
        return false;
    const std::uint64_t rowBytes = static_cast<std::uint64_t>(stride) * static_cast<std::uint64_t>(height);
    if (rowBytes > MaxBlockBytes)
        return false;
    // The plain form: the same header and table, compression 0, the rows right after the table.
    std::vector<std::uint8_t> plain(paletteEnd + static_cast<std::size_t>(rowBytes), 0);
    std::copy(block.begin(), block.begin() + static_cast<std::ptrdiff_t>(paletteEnd), plain.begin());
    // With compression set to 0 the second Take follows the plain path, so the two methods cannot
    // call each other endlessly. The size field next to it must change as well, since it still
    // gives the length of the coded data.
    Put32(plain.data() + 16, 0);
    Put32(plain.data() + 20, static_cast<std::uint32_t>(rowBytes));
    // The expander reports trouble as text, an empty string meaning success. The text is not
    // passed on; the caller sees false.
    const std::string refused =
        ExpandRunLengthRows(std::span(block.data() + bitsOffset, coded), bitCount, width, height,
                            std::span(plain.data() + paletteEnd, static_cast<std::size_t>(rowBytes)), stride);
    if (!refused.empty())
        return false;
    return Take(std::move(plain), paletteEnd);
}

// Reads a file header and the block after it from the stream's present position. Each refusal logs
// a reason with a byte offset and returns 0, leaving the object empty. The checks run from cheap
// to costly: header fields, then the stream's length, then the size limit, and the allocation
// after those.
int CDibitmap::ReadFromFile(std::istream& file, std::uint64_t maxPixels)
{
    Clear();
    std::uint8_t header[FileHeaderSize];
    // The file name is left empty so that the scope opened by Load supplies it, while the offset
    // given here takes precedence over any position of that scope.
    const auto refuse = [](const char* why, std::int64_t offset) {
        ShowDiagnosticAt({}, DiagnosticUnit::Offset, offset, why, DiagnosticLevel::Reason);
        return 0;
    };
    if (!file.read(reinterpret_cast<char*>(header), FileHeaderSize))
        return refuse("no bitmap file header", 0);
    io::ByteView view(header, FileHeaderSize);
    std::uint16_t type = 0;
    std::uint32_t fileSize = 0, bitsOffset = 0;
    if (!view.ReadValue(type) || !view.ReadValue(fileSize) || !view.Skip(4) || !view.ReadValue(bitsOffset))
        return refuse("no bitmap file header", 0);
    if (type != 0x4D42)
        return refuse("not a bitmap (no \"BM\")", 0);
    if (fileSize < FileHeaderSize + kDibInfoHeaderSize)
        return refuse("a file size shorter than the headers", 2);
    // The lower bound also keeps the offset passed to Take above 0, which Take would read as
    // "right after the palette".
    if (bitsOffset < FileHeaderSize + kDibInfoHeaderSize || bitsOffset > fileSize)
        return refuse("the pixels' offset outside the file", 10);
    // The stream says how much it still holds before anything is allocated.
    const std::streampos start = file.tellg();
    // A stream that cannot tell its position gives -1 and skips this test; the read further down
    // then finds a short file. The position is put back before the comparison so that reading goes
    // on from where it was.
    if (start >= 0) {
        file.seekg(0, std::ios::end);
        const std::streampos end = file.tellg();
        file.seekg(start);
        if (end < start || static_cast<std::uint64_t>(end - start) < fileSize - FileHeaderSize)
            return refuse("the file is shorter than its header says", end >= start ? std::int64_t{end} : -1);
    }
    // A picture above 1 GiB is refused as a failed allocation.
    if (fileSize - FileHeaderSize > MaxBlockBytes)
        return refuse("the picture is too large", 2);
    std::vector<std::uint8_t> block(fileSize - FileHeaderSize);
    if (!file.read(reinterpret_cast<char*>(block.data()), static_cast<std::streamsize>(block.size())))
        return refuse("the file is shorter than its header says",
                      static_cast<std::int64_t>(FileHeaderSize) + static_cast<std::int64_t>(file.gcount()));
    // Checked ahead of Take, which may allocate the rows of a run-length picture. The sides are
    // widened to 64 bits before abs, so the lowest 32-bit value is handled, and the largest
    // product, 2^62, still fits.
    if (maxPixels != kNoPixelLimit) {
        // The sides as Take reads them: every information header of 40 bytes or more (the longer
        // versions too) starts with 32-bit sides; shorter headers are not taken at all.
        io::ByteView sides(block.data(), block.size());
        std::uint32_t headerSize = 0;
        std::int32_t width = 0, height = 0;
        if (!sides.ReadValue(headerSize) || !sides.ReadValue(width) || !sides.ReadValue(height) ||
            static_cast<std::uint64_t>(std::abs(std::int64_t{width})) * static_cast<std::uint64_t>(std::abs(std::int64_t{height})) > maxPixels)
            return refuse("the picture is too large", FileHeaderSize + 4);
    }
    // Rebases the offset from the file to the block: 62 in the file is 48 in the block.
    if (!Take(std::move(block), bitsOffset - FileHeaderSize))
        return refuse("an information header or rows this reader does not take", FileHeaderSize);
    return 1;
}

// Builds a top-down Qt image with its own copy of the pixels, so it may outlive this object.
// Formats are chosen so that rows can be copied as they are; the exception is 4 bits, which Qt has
// no format for and which is widened to a byte a pixel.
QImage CDibitmap::ToImage() const
{
    if (!block_)
        return {};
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
        return {};
    if (bitCount_ <= 8) {
        QList<QRgb> table;
        for (std::uint32_t k = 0; k < colours_; ++k) {
            const std::uint8_t* c = data + paletteOffset_ + 4 * k;
            // Palette entries are stored blue, green, red and a fourth byte that is not used.
            table.push_back(qRgb(c[2], c[1], c[0]));
        }
        image.setColorTable(table);
    }
    for (std::int32_t row = 0; row < height_; ++row) {
        // Bottom-up pictures are turned over here: of 3 rows, image row 0 comes from stored row 2.
        const std::size_t sourceRow = topDown_ ? static_cast<std::size_t>(row) : static_cast<std::size_t>(height_ - 1 - row);
        const std::uint8_t* source = data + bitsOffset_ + sourceRow * stride_;
        std::uint8_t* target = image.scanLine(row);
        if (bitCount_ == 4) {
            for (std::int32_t x = 0; x < width_; ++x) {
                // The left pixel is in the high half of the byte: 0x3A gives index 3, then 10.
                const std::uint8_t pair = source[x / 2];
                target[x] = (x % 2 == 0) ? pair >> 4 : pair & 0x0F;
            }
        } else {
            // The two row lengths are figured out separately, so the shorter one bounds the copy
            // on both sides.
            const std::size_t bytes = std::min(stride_, static_cast<std::size_t>(image.bytesPerLine()));
            std::memcpy(target, source, bytes);
        }
    }
    if (bitCount_ <= 8) {
        // Indices past the palette would read outside the table: they show as black.
        const auto table = image.colorTable();
        // One-bit rows stay packed, so a byte there is eight pixels and cannot be compared with
        // the table size.
        if (bitCount_ != 1) {
            for (std::int32_t row = 0; row < height_; ++row) {
                std::uint8_t* line = image.scanLine(row);
                for (std::int32_t x = 0; x < width_; ++x)
                    if (line[x] >= table.size())
                        line[x] = 0;
            }
        }
    }
    return image;
}

std::unique_ptr<gdi::Bitmap> CDibitmap::GetHbitmap(gdi::HDC) const
{
    QImage image = ToImage();
    if (image.isNull())
        return nullptr;
    return std::make_unique<gdi::Bitmap>(std::move(image));
}

// Rebuilds the block from a bitmap: one-bit sources stay at 1 bit, those of 2 to 8 bits become 8,
// and deeper ones become 24, which drops any alpha. The device context and the palette argument
// are not used, since the colours come from the image's own table. Returns 0 with the object empty
// when there is no picture.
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
    const std::size_t stride = DibStride(width, bitCount);
    const std::uint32_t colours = bitCount <= 8 ? static_cast<std::uint32_t>(image.colorCount()) : 0;
    const std::size_t bitsOffset = kDibInfoHeaderSize + 4 * std::size_t{colours};
    // Bits rounded up to whole bytes, without the stride's padding: a width of 10 gives 2 bytes at
    // 1 bit, 10 at 8 bits and 30 at 24 bits.
    const std::size_t rowBytes = (static_cast<std::size_t>(width) * static_cast<std::size_t>(bitCount) + 7) / 8;
    std::vector<std::uint8_t> block(bitsOffset + stride * static_cast<std::size_t>(height), 0);
    std::uint8_t* p = block.data();
    PutDibInfoHeader(p, static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height), bitCount,
                     static_cast<std::uint32_t>(stride * static_cast<std::size_t>(height)), colours);
    for (std::uint32_t k = 0; k < colours; ++k) {
        const QRgb c = image.color(static_cast<int>(k));
        std::uint8_t* entry = p + kDibInfoHeaderSize + 4 * k;
        entry[0] = static_cast<std::uint8_t>(qBlue(c));
        entry[1] = static_cast<std::uint8_t>(qGreen(c));
        entry[2] = static_cast<std::uint8_t>(qRed(c));
    }
    for (std::int32_t row = 0; row < height; ++row) {
        // Rows from the bottom up.
        std::uint8_t* target = p + bitsOffset + static_cast<std::size_t>(height - 1 - row) * stride;
        // Only the row's own bytes: the image's padding is not initialised; the block's stays zero.
        std::memcpy(target, image.constScanLine(row), rowBytes);
    }
    // Take checks the new block like a foreign one. A failed conversion ends here as well, because
    // a null image has width 0, which is refused.
    return Take(std::move(block), bitsOffset) ? 1 : 0;
}

namespace {

// Fills 10 of the 14 bytes. The four reserved ones between the two numbers are not touched, so the
// caller must pass a zeroed header.
void PutFileHeader(std::uint8_t (&header)[FileHeaderSize], std::size_t blockSize, std::size_t bitsOffset)
{
    header[0] = 'B';
    header[1] = 'M';
    Put32(header + 2, static_cast<std::uint32_t>(blockSize + FileHeaderSize));
    Put32(header + 10, static_cast<std::uint32_t>(FileHeaderSize + bitsOffset));
}

}  // namespace

// Writes at the stream's present position and leaves opening and closing to the caller. The result
// reflects the stream's state after both writes, so a stream that had already failed gives 0.
int CDibitmap::AppendToFile(std::ostream& file) const
{
    if (!block_)
        return 0;
    std::uint8_t header[FileHeaderSize] = {};
    PutFileHeader(header, block_->size(), bitsOffset_);
    file.write(reinterpret_cast<const char*>(header), FileHeaderSize);
    file.write(reinterpret_cast<const char*>(block_->data()), static_cast<std::streamsize>(block_->size()));
    return file ? 1 : 0;
}

// Unlike Load, which logs its reasons, a failed write here shows the user a message; an empty
// object or a null name returns 0 without one.
int CDibitmap::Save(const char* fileName) const
{
    if (!block_ || !fileName)
        return 0;
    std::uint8_t header[FileHeaderSize] = {};
    PutFileHeader(header, block_->size(), bitsOffset_);
    // The picture replaces the file whole or not at all: a full disk leaves the old one and says so.
    io::AtomicFile file(fileName);
    // The chain stops at the first failing step, so Commit is reached only after both writes
    // succeeded.
    if (file.Write(header, FileHeaderSize) && file.Write(block_->data(), block_->size()) && file.Commit())
        return 1;
    ShowDiagnostic("The bitmap was not saved: " + file.Error());
    return 0;
}

int CDibitmap::Load(const char* fileName, std::uint64_t maxPixels)
{
    Clear();
    if (!fileName)
        return 0;
    // Opened before the file is, so that both a failure to open and the refusals in ReadFromFile
    // carry the file's name.
    const DiagnosticScope scope(fileName);
    std::ifstream file(fileName, std::ios::binary);
    if (!file) {
        LogDiagnosticReason("cannot be opened");
        return 0;
    }
    return ReadFromFile(file, maxPixels);
}

// Shrinks the rectangle in place to the picture's proportions, touching one side only. A 200 × 100
// picture in a 100 × 100 rectangle keeps the width; the height becomes 100 × 100 / 200 = 50, and
// centring moves y down by (100 - 50 + 1) >> 1 = 25. Without keepAspect, or for a picture without
// area, the rectangle stays as given.
void CDibitmap::FitRectangle(int pictureWidth, int pictureHeight, int& x, int& y, int& width, int& height,
                             int keepAspect, int centre)
{
    if (!keepAspect || (width == pictureWidth && height == pictureHeight) || pictureWidth <= 0 || pictureHeight <= 0)
        return;
    // Compares the proportions by cross-multiplying in 64 bits, which avoids both rounding and
    // overflow. When it holds, the width is the tighter side.
    if (std::int64_t{pictureHeight} * width <= std::int64_t{pictureWidth} * height) {
        const int fitted = static_cast<int>(static_cast<double>(pictureHeight) * width / pictureWidth);
        if (centre)
            y += (height - fitted + 1) >> 1;
        height = fitted;
    } else {
        const int fitted = static_cast<int>(static_cast<double>(pictureWidth) * height / pictureHeight);
        if (centre)
            x += (width - fitted + 1) >> 1;
        width = fitted;
    }
}

// Stretches the source rectangle over the target one. The result is a count of rows, not a flag:
// the smaller of srcHeight and the picture's height, or 0 when nothing was drawn. Each call
// converts the whole block through ToImage, however small the part drawn.
int CDibitmap::Draw(gdi::HDC dc, int x, int y, int width, int height, int srcX, int srcY, int srcWidth,
                    int srcHeight, std::uint32_t rop) const
{
    if (!dc || !block_ || width <= 0 || height <= 0 || srcWidth <= 0 || srcHeight <= 0)
        return 0;
    QPainter* painter = dc->Painter();
    if (!painter)
        return 0;
    const QImage image = ToImage();
    if (image.isNull())
        return 0;
    QPainter::CompositionMode mode = QPainter::CompositionMode_SourceOver;
    // Four raster operations have a counterpart in Qt; another code returns 0 before the painter
    // is touched.
    switch (rop) {
    case SRCCOPY: mode = QPainter::CompositionMode_Source; break;
    case SRCAND: mode = QPainter::RasterOp_SourceAndDestination; break;
    case SRCPAINT: mode = QPainter::RasterOp_SourceOrDestination; break;
    case SRCINVERT: mode = QPainter::RasterOp_SourceXorDestination; break;
    default: return 0;
    }
    const QPainter::CompositionMode previous = painter->compositionMode();
    painter->setCompositionMode(mode);
    painter->drawImage(QRect(x, y, width, height), image, QRect(srcX, srcY, srcWidth, srcHeight));
    // The painter belongs to the device context, so its mode is put back for whatever is drawn
    // next.
    painter->setCompositionMode(previous);
    return std::min(srcHeight, height_);
}

int CDibitmap::Print(gdi::HDC dc, int x, int y) const
{
    return Draw(dc, x, y, width_, height_, 0, 0, width_, height_, SRCCOPY);
}

int CDibitmap::Print(gdi::HDC dc, int x, int y, int width, int height) const
{
    // Source and target get the same size, so nothing is scaled, and the height is cut to the
    // picture's: asking for 150 rows of a 100-row picture draws 100.
    const int rows = std::min(height, height_);
    return Draw(dc, x, y, width, rows, 0, 0, width, rows, SRCCOPY);
}

int CDibitmap::Print(gdi::HDC dc, const RECT& rect) const
{
    return Print(dc, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
}

int CDibitmap::StretchPrint(gdi::HDC dc, int x, int y, int width, int height, int keepAspect, int centre,
                            std::uint32_t rop) const
{
    if (!dc || !block_)
        return 0;
    // Works on this call's own copies of the rectangle, so the caller's values stay as they were.
    FitRectangle(width_, height_, x, y, width, height, keepAspect, centre);
    return Draw(dc, x, y, width, height, 0, 0, width_, height_, rop);
}

int CDibitmap::StretchPrint(gdi::HDC dc, const RECT& rect, int keepAspect, int centre, std::uint32_t rop) const
{
    return StretchPrint(dc, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, keepAspect, centre, rop);
}

int CDibitmap::StretchPrintEx(gdi::HDC dc, int x, int y, int width, int height, int srcX, int srcY, int keepAspect,
                              int centre, std::uint32_t rop) const
{
    if (!dc || !block_)
        return 0;
    FitRectangle(width_, height_, x, y, width, height, keepAspect, centre);
    // The fitted size serves for the source as well, so this shows a cut-out at full scale. A 200
    // × 100 picture in a 100 × 100 rectangle with keepAspect shows the 100 × 50 pixels that start
    // at srcX, srcY.
    return Draw(dc, x, y, width, height, srcX, srcY, width, height, rop);
}

int CDibitmap::StretchPrintEx(gdi::HDC dc, const RECT& rect, int srcX, int srcY, int keepAspect, int centre,
                              std::uint32_t rop) const
{
    return StretchPrintEx(dc, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, srcX, srcY,
                          keepAspect, centre, rop);
}

namespace {

// Writes bytes to a new file under a temporary name and renames it over path; false (nothing left
// behind) when any step fails.
bool WriteWhole(const char* path, const std::vector<std::uint8_t>& bytes) { return WriteWholeFile(path, bytes); }

}  // namespace

// Writes a black and white bitmap file of 1 bit a pixel, with the file header, information header
// and two-colour palette laid out by hand. The width and height given must be the picture's own,
// otherwise nothing is written.
int CDibitmap::SaveToWBMP(const char* fileName, long width, long height) const
{
    if (!block_ || !fileName || width != width_ || height != height_)
        return 0;
    const std::size_t stride1 = DibStride(width_, 1);
    const std::size_t pixels = stride1 * static_cast<std::size_t>(height_);
    if (pixels > (std::size_t{1} << 30))
        return 0;
    // 62 is 14 bytes of file header, 40 of information header and two palette entries of 4.
    // Starting from zeros gives compression 0, a black first entry and black pixels, so only white
    // has to be set below.
    std::vector<std::uint8_t> out(62 + pixels, 0);
    std::uint8_t* p = out.data();
    p[0] = 'B';
    p[1] = 'M';
    Put32(p + 2, static_cast<std::uint32_t>(out.size()));
    Put32(p + 10, 62);
    Put32(p + 14, kDibInfoHeaderSize);
    Put32(p + 18, static_cast<std::uint32_t>(width_));
    Put32(p + 22, static_cast<std::uint32_t>(height_));
    Put16(p + 26, 1);
    Put16(p + 28, 1);
    Put32(p + 46, 2);
    // The second palette entry, white: a set bit shows white.
    std::fill(p + 58, p + 62, 255);
    const std::uint8_t* data = block_->data();
    // For palette pictures any entry that is not pure black counts as white, however dark; an
    // index past the table counts as black.
    auto tableWhite = [&](unsigned index) {
        if (index >= colours_)
            return false;
        const std::uint8_t* c = data + paletteOffset_ + 4 * index;
        return (c[0] | c[1] | c[2]) != 0;
    };
    for (std::int32_t row = 0; row < height_; ++row) {
        // File rows run from the bottom up.
        const std::size_t sourceRow = topDown_ ? static_cast<std::size_t>(height_ - 1 - row) : static_cast<std::size_t>(row);
        const std::uint8_t* source = data + bitsOffset_ + sourceRow * stride_;
        std::uint8_t* target = p + 62 + static_cast<std::size_t>(row) * stride1;
        for (std::int32_t x = 0; x < width_; ++x) {
            bool white = false;
            switch (bitCount_) {
            case 1: white = tableWhite((source[x / 8] >> (7 - x % 8)) & 1); break;
            case 4: white = tableWhite(x % 2 == 0 ? source[x / 2] >> 4 : source[x / 2] & 0x0F); break;
            case 8: white = tableWhite(source[x]); break;
            // The combined value reaches 128 exactly when one of the channels does: 100, 60, 0
            // combine to 124 and give black, while 128, 0, 0 gives white.
            case 24: white = (source[3 * x] | source[3 * x + 1] | source[3 * x + 2]) >= 128; break;
            case 32: white = (source[4 * x] | source[4 * x + 1] | source[4 * x + 2] | source[4 * x + 3]) >= 128; break;
            default: break;
            }
            // The leftmost pixel is the highest bit: x = 10 sets 0x20 in byte 1.
            if (white)
                target[x / 8] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
        }
    }
    return WriteWhole(fileName, out) ? 1 : 0;
}

// Saves a bitmap, or the one currently selected in the device context when none is given. The file
// is put together in memory first, so a bitmap that cannot be converted leaves an existing file
// untouched.
int CDibitmap::SaveBitmap(const char* fileName, gdi::HDC dc, const gdi::Bitmap* bitmap, const void* palette)
{
    if (!dc || !fileName)
        return 0;
    if (!bitmap)
        bitmap = dc->CurrentBitmap();
    if (!bitmap)
        return 0;
    CDibitmap holder;
    if (!holder.SetHbitmap(bitmap, dc, palette))
        return 0;
    std::ostringstream image;
    if (!holder.AppendToFile(image))
        return 0;
    const std::string bytes = image.str();
    return WriteWhole(fileName, std::vector<std::uint8_t>(bytes.begin(), bytes.end())) ? 1 : 0;
}
