// Loading and saving whole files, drawing on DCs and the black-and-white export of the bitmap holder.
#include "maplib/codecs/dib/CDibitmap.h"

#include "../TestFolder.h"

#include <gtest/gtest.h>

#include <QImage>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace {

// The helpers copy bytes with memcpy because header fields need not be aligned, for example the
// file's pixel offset at byte 10. They use the machine's byte order and do not grow the buffer, so
// the whole field must lie inside it.
void Put32(std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v) { std::memcpy(b.data() + at, &v, 4); }
void Put16(std::vector<std::uint8_t>& b, std::size_t at, std::uint16_t v) { std::memcpy(b.data() + at, &v, 2); }
std::uint32_t Get32(const std::string& b, std::size_t at)
{
    std::uint32_t v;
    std::memcpy(&v, b.data() + at, 4);
    return v;
}

// A packed bitmap (bottom-up) with a full colour table for 1, 4 and 8 bits; pixel(x, y) gives the
// bytes of the pixel at column x of picture row y (top row 0).
std::vector<std::uint8_t> Block(int width, int height, int bitCount, const std::vector<std::uint32_t>& table = {})
{
    // Depths up to 8 bits get a table of 2^bits entries, so 8 bits gives 256; 24 and 32 bits have
    // none.
    const std::size_t colours = bitCount <= 8 ? (std::size_t{1} << bitCount) : 0;
    // Rows are padded to whole 32-bit words. Five pixels of 24 bits are 120 bits, and (120 + 31) /
    // 32 * 4 gives 16 bytes, one more than the pixels fill.
    const std::size_t stride = (static_cast<std::size_t>(width) * bitCount + 31) / 32 * 4;
    // Everything starts at zero, so header fields not set below, table entries not given and all
    // pixels stay 0.
    std::vector<std::uint8_t> b(40 + 4 * colours + stride * height, 0);
    Put32(b, 0, 40);
    Put32(b, 4, static_cast<std::uint32_t>(width));
    Put32(b, 8, static_cast<std::uint32_t>(height));
    Put16(b, 12, 1);
    Put16(b, 14, static_cast<std::uint16_t>(bitCount));
    // A short table leaves the remaining entries black, and entries beyond the depth's count are
    // ignored, so one table can serve several depths.
    for (std::size_t k = 0; k < table.size() && k < colours; ++k)
        Put32(b, 40 + 4 * k, table[k]);
    return b;
}

class DibFiles : public TestFolder {
protected:
    // Binary mode keeps every byte as stored, which the size and offset checks rely on. A file
    // that cannot be opened yields an empty string.
    static std::string Slurp(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
};

TEST_F(DibFiles, SaveThenLoadKeepsTheBlockAndWritesTheOffset)
{
    struct Case { int bits; int colours; };
    for (const Case c : {Case{1, 2}, Case{4, 16}, Case{8, 256}, Case{24, 0}, Case{32, 0}}) {
        std::vector<std::uint8_t> block = Block(5, 3, c.bits, {0x00FF0000, 0x0000FF00});
        // The pattern runs over the padding bytes at the row ends as well, so the comparison of
        // whole blocks below also notices padding that is lost or cleared.
        for (std::size_t i = 40 + 4 * static_cast<std::size_t>(c.colours); i < block.size(); ++i)
            block[i] = static_cast<std::uint8_t>(i * 7);
        const CDibitmap held(block);
        ASSERT_TRUE(held.IsValid()) << c.bits;
        EXPECT_EQ(held.GetColors(), c.colours);
        ASSERT_EQ(held.Save(Path("a.bmp").c_str()), 1);
        const std::string file = Slurp(Path("a.bmp"));
        // The pixel offset counts the 14-byte file header, the 40-byte info header and 4 bytes for
        // each table entry: 54 for 24 bits, 62 for 1 bit.
        EXPECT_EQ(Get32(file, 10), static_cast<std::uint32_t>(c.colours * 4 + 54)) << c.bits;
        EXPECT_EQ(Get32(file, 2), file.size());
        CDibitmap loaded;
        ASSERT_EQ(loaded.Load(Path("a.bmp").c_str()), 1);
        EXPECT_EQ(loaded.Block(), block);
        EXPECT_EQ(loaded.GetWidth(), 5);
        EXPECT_EQ(loaded.GetHeight(), 3);
    }
    EXPECT_EQ(CDibitmap(Block(5, 3, 8)).Save(Path("a.bmp").c_str()), 1);
    // The same rule as a plain number: 256 * 4 + 54 = 1078.
    EXPECT_EQ(Get32(Slurp(Path("a.bmp")), 10), 1078u);
}

TEST(CDibitmap, FourBitSizeIsStrideTimesHeightPlus104)
{
    const CDibitmap held(Block(9, 7, 4));
    const std::uint32_t stride = 8;  // 9 × 4 bits = 36 bits, rounded up to a multiple of 32 bits
    // The 104 bytes are the 40-byte header and 16 table entries of 4 bytes, so the whole block is
    // 56 + 104 = 160 bytes.
    EXPECT_EQ(held.GetSize(), stride * 7 + 104);
    EXPECT_EQ(held.GetColors(), 16);
}

TEST_F(DibFiles, LoadFailuresLeaveTheHolderEmpty)
{
    // The holder starts with a valid picture, so the first failed load must discard it and not
    // merely return 0.
    CDibitmap held(Block(2, 2, 24));
    EXPECT_EQ(held.Load(Path("missing.bmp").c_str()), 0);
    EXPECT_FALSE(held.IsValid());
    EXPECT_EQ(held.Load(nullptr), 0);
    // The pixel offset points past the block.
    const CDibitmap good(Block(2, 2, 24));
    std::ostringstream image;
    ASSERT_EQ(good.AppendToFile(image), 1);
    std::string bytes = image.str();
    // A 2 × 2 picture of 24 bits has 8-byte rows, so the file is 14 + 40 + 16 = 70 bytes and the
    // offset becomes 74. The rest of the file is left intact, so only the offset can cause the
    // refusal.
    const std::uint32_t past = static_cast<std::uint32_t>(bytes.size() + 4);
    std::memcpy(bytes.data() + 10, &past, 4);
    std::ofstream(Path("offset.bmp"), std::ios::binary) << bytes;
    EXPECT_EQ(held.Load(Path("offset.bmp").c_str()), 0);
    EXPECT_FALSE(held.IsValid());
}

TEST(CDibitmap, ReadFromFileAfterAppendLeavesTheFileAfterTheImage)
{
    const CDibitmap held(Block(3, 2, 8, {0x112233}));
    std::stringstream file;
    // Text on both sides of the image shows that reading begins at the stream's current position
    // and stops exactly at the image's end. Several images or other data can then share one
    // stream.
    file << "head";
    ASSERT_EQ(held.AppendToFile(file), 1);
    file << "tail";
    file.seekg(4);
    CDibitmap again;
    ASSERT_EQ(again.ReadFromFile(file), 1);
    EXPECT_EQ(again.Block(), held.Block());
    // Five zeroed bytes for four characters leave a terminator for the string comparison.
    char rest[5] = {};
    file.read(rest, 4);
    EXPECT_STREQ(rest, "tail");
}

TEST(CDibitmap, FitRectangle)
{
    struct Case { int w, h, keep, centre; int x, y, width, height; };
    // The picture is always 100 × 50; w and h are the box it must fit. In the first case the width
    // of 100 allows a height of 100 * 50 / 100 = 50, and the spare 50 rows move y by (50 + 1) >> 1
    // = 25.
    const Case cases[] = {
        {100, 100, 1, 1, 0, 25, 100, 50},   // too tall: the height shrinks, centred
        {200, 50, 1, 1, 50, 0, 100, 50},    // too wide: the width shrinks, centred
        {100, 100, 1, 0, 0, 0, 100, 50},    // not centred
        {100, 100, 0, 1, 0, 0, 100, 100},   // aspect not kept
        {100, 50, 1, 1, 0, 0, 100, 50},     // already the picture's size
        {33, 100, 1, 1, 0, 42, 33, 16},     // truncated height 16.5, moved by (100 - 16 + 1) >> 1
    };
    for (const Case& c : cases) {
        // Width and height go in as the box and come back as the fitted size, so they must be set
        // again for each case.
        int x = 0, y = 0, width = c.w, height = c.h;
        CDibitmap::FitRectangle(100, 50, x, y, width, height, c.keep, c.centre);
        EXPECT_EQ(x, c.x) << c.w << "x" << c.h;
        EXPECT_EQ(y, c.y) << c.w << "x" << c.h;
        EXPECT_EQ(width, c.width) << c.w << "x" << c.h;
        EXPECT_EQ(height, c.height) << c.w << "x" << c.h;
    }
}

// A 100 × 50 all-red picture, stretched onto a white 300 × 200 canvas.
TEST(CDibitmap, StretchPrintKeepsTheAspectAndCentres)
{
    std::vector<std::uint8_t> block = Block(100, 50, 24);
    // A row is 100 * 3 = 300 bytes, already a multiple of 4. With no padding in between, stepping
    // by 3 from byte 40 meets every pixel, and its third byte is red.
    for (std::size_t i = 40; i + 2 < block.size(); i += 3)
        block[i + 2] = 255;  // blue, green, red
    const CDibitmap held(block);
    struct Case { int width, height; QRect drawn; };
    // The target starts at (10, 10), so the centring offsets add to it: y is 10 + 25 = 35 in the
    // tall box, and x is 10 + 50 = 60 in the wide one.
    for (const Case& c : {Case{100, 100, QRect(10, 35, 100, 50)}, Case{200, 50, QRect(60, 10, 100, 50)}}) {
        QImage canvas(300, 200, QImage::Format_RGB32);
        canvas.fill(Qt::white);
        {
            // The inner scope ends the DC before the canvas is read back.
            gdi::Dc dc(&canvas);
            EXPECT_GT(held.StretchPrint(&dc, 10, 10, c.width, c.height, 1, 1), 0);
        }
        EXPECT_EQ(canvas.pixel(c.drawn.topLeft()), qRgb(255, 0, 0));
        // QRect's bottomRight is the last pixel inside the rectangle, (109, 84) in the first case,
        // so the point one further out diagonally must still be white.
        EXPECT_EQ(canvas.pixel(c.drawn.bottomRight()), qRgb(255, 0, 0));
        EXPECT_EQ(canvas.pixel(c.drawn.topLeft() - QPoint(1, 1)), qRgb(255, 255, 255));
        EXPECT_EQ(canvas.pixel(c.drawn.bottomRight() + QPoint(1, 1)), qRgb(255, 255, 255));
    }
    EXPECT_EQ(held.StretchPrint(nullptr, 0, 0, 10, 10, 1, 1), 0);
    EXPECT_EQ(CDibitmap().Print(nullptr, 0, 0), 0);
}

TEST(CDibitmap, PrintCopiesUnscaledAndStretchPrintExCopiesAWindow)
{
    std::vector<std::uint8_t> block = Block(4, 2, 8, {0x000000, 0x0000FF, 0x00FF00});
    // The pixels follow the header and the full table of 256 entries of 4 bytes. Four 8-bit pixels
    // fill a row of exactly 4 bytes, so the top picture row starts 4 bytes later.
    const std::size_t bits = 40 + 1024;
    // Bottom row (file row 0): 1 1 1 1; top row: 2 2 2 2.
    for (int x = 0; x < 4; ++x) {
        block[bits + x] = 1;
        block[bits + 4 + x] = 2;
    }
    const CDibitmap held(block);
    QImage canvas(10, 10, QImage::Format_RGB32);
    canvas.fill(Qt::white);
    {
        gdi::Dc dc(&canvas);
        // The copy covers columns 1 to 4 and rows 1 to 2 of the canvas. The pixel checks below
        // take its first and last pixel and the first one past its right edge.
        EXPECT_EQ(held.Print(&dc, 1, 1), 2);
        EXPECT_EQ(held.StretchPrintEx(&dc, 6, 6, 2, 1, 2, 1, 0, 0), 1);
    }
    EXPECT_EQ(canvas.pixel(1, 1), qRgb(0, 255, 0));
    EXPECT_EQ(canvas.pixel(4, 2), qRgb(0, 0, 255));
    EXPECT_EQ(canvas.pixel(5, 1), qRgb(255, 255, 255));
    EXPECT_EQ(canvas.pixel(6, 6), qRgb(0, 0, 255));  // the window at (2, 1) is on the bottom row
    EXPECT_EQ(canvas.pixel(8, 6), qRgb(255, 255, 255));
}

TEST_F(DibFiles, SaveToWBMPThresholdsAndTables)
{
    struct Case { int bits; std::vector<std::uint32_t> table; std::vector<std::uint8_t> pixel; bool white; };
    // True colour pixels are stored blue first, so the first two cases vary red alone: 127 gives
    // black and 128 white. With a colour table the limit differs, as an entry holding a single 1
    // already gives white. The 4-bit and 1-bit cases put their one pixel in the highest bits of
    // the byte, so 0x10 selects entry 1.
    const Case cases[] = {
        {24, {}, {0, 0, 127}, false},
        {24, {}, {0, 0, 128}, true},
        {32, {}, {0, 0, 0, 128}, true},
        {32, {}, {64, 32, 0, 0}, false},
        {8, {0x000000, 0x010000}, {1}, true},
        {8, {0x000000, 0x010000}, {0}, false},
        {4, {0x000000, 0x000100}, {0x10}, true},
        {4, {0x000000, 0x000100}, {0x00}, false},
        {1, {0x000000, 0xFFFFFF}, {0x80}, true},
        {1, {0xFFFFFF, 0x000000}, {0x80}, false},
    };
    for (const Case& c : cases) {
        std::vector<std::uint8_t> block = Block(1, 1, c.bits, c.table);
        // At every depth tried, one pixel takes one padded row of 4 bytes, so the pixel data is
        // always the last 4 bytes of the block.
        const std::size_t bits = block.size() - 4;
        std::copy(c.pixel.begin(), c.pixel.end(), block.begin() + static_cast<std::ptrdiff_t>(bits));
        const CDibitmap held(block);
        ASSERT_EQ(held.SaveToWBMP(Path("w.bmp").c_str(), 1, 1), 1) << c.bits;
        const std::string file = Slurp(Path("w.bmp"));
        // The 66 bytes are 14 + 40 for the headers, two table entries of 4 bytes and one padded
        // row of 4 bytes. That puts the table at 54 and the pixels at 62.
        ASSERT_EQ(file.size(), 66u);
        EXPECT_EQ(Get32(file, 10), 62u);
        EXPECT_EQ(Get32(file, 54), 0u);
        EXPECT_EQ(Get32(file, 58), 0xFFFFFFFFu);
        // The leftmost pixel is the highest bit of its byte and index 1 is white in the table,
        // hence 0x80.
        EXPECT_EQ(static_cast<std::uint8_t>(file[62]), c.white ? 0x80 : 0x00) << c.bits;
        CDibitmap back;
        EXPECT_EQ(back.Load(Path("w.bmp").c_str()), 1);
    }
    const CDibitmap held(Block(2, 2, 24));
    // The size passed has to match the picture, 3 × 2 against 2 × 2 here. The refusal must come
    // before the file is opened, as the check at the end expects no x.bmp.
    EXPECT_EQ(held.SaveToWBMP(Path("x.bmp").c_str(), 3, 2), 0);
    EXPECT_EQ(CDibitmap().SaveToWBMP(Path("x.bmp").c_str(), 0, 0), 0);
    EXPECT_EQ(held.SaveToWBMP(Path("missing/x.bmp").c_str(), 2, 2), 0);
    EXPECT_FALSE(std::filesystem::exists(Path("x.bmp")));
}

TEST_F(DibFiles, SaveBitmapWritesTheDcsBitmap)
{
    QImage image(6, 3, QImage::Format_RGB32);
    image.fill(qRgb(10, 20, 30));
    gdi::Bitmap bitmap(image);
    // The canvas is 2 × 2 and the bitmap 6 × 3, so the loaded width of 6 shows that the bitmap
    // argument was saved and not the DC's own surface.
    QImage canvas(2, 2, QImage::Format_RGB32);
    gdi::Dc dc(&canvas);
    ASSERT_EQ(CDibitmap::SaveBitmap(Path("b.bmp").c_str(), &dc, &bitmap, nullptr), 1);
    CDibitmap loaded;
    ASSERT_EQ(loaded.Load(Path("b.bmp").c_str()), 1);
    EXPECT_EQ(loaded.BitCount(), 24);
    EXPECT_EQ(loaded.GetWidth(), 6);
    // The first stored byte is the blue value. The picture has one colour throughout, so the check
    // does not depend on which row is stored first.
    EXPECT_EQ(loaded.GetBits()[0], 30);
    EXPECT_EQ(CDibitmap::SaveBitmap(Path("c.bmp").c_str(), nullptr, &bitmap, nullptr), 0);
    EXPECT_EQ(CDibitmap::SaveBitmap(Path("c.bmp").c_str(), &dc, nullptr, nullptr), 0);
}

} // namespace

namespace {

TEST(CDibitmap, AFileClaimingMoreThanOneGibibyteIsRefused)
{
    std::string header = "BM";
    // The claimed size lies 100 bytes above one gibibyte. With the signature, four zero bytes and
    // the offset it makes up a complete 14-byte file header.
    const std::uint32_t size = (std::uint32_t{1} << 30) + 100;
    const std::uint32_t offset = 54;
    header.append(reinterpret_cast<const char*>(&size), 4);
    header.append(4, '\0');
    header.append(reinterpret_cast<const char*>(&offset), 4);
    // A sparse stream that really holds that much: the size is refused, not the stream.
    struct Sparse : std::streambuf {
        explicit Sparse(std::string head) : head_(std::move(head)) {}
        pos_type seekoff(off_type off, std::ios::seekdir dir, std::ios::openmode) override
        {
            // The end is placed at 2^31 bytes, beyond the claimed size, so a reader that measures
            // the stream finds it long enough. Nothing of that length is allocated.
            position_ = dir == std::ios::beg ? off : dir == std::ios::end ? static_cast<off_type>((std::uint64_t{1} << 31)) + off : position_ + off;
            return position_;
        }
        pos_type seekpos(pos_type pos, std::ios::openmode) override { return position_ = pos; }
        // Reads return the header's bytes and then zeros, and are never short. The position is
        // shared with both seek functions, so a read after a seek starts at the right byte.
        std::streamsize xsgetn(char* s, std::streamsize n) override
        {
            for (std::streamsize i = 0; i < n; ++i, ++position_)
                s[i] = position_ < static_cast<off_type>(head_.size()) ? head_[static_cast<std::size_t>(position_)] : '\0';
            return n;
        }
        std::string head_;
        off_type position_ = 0;
    } sparse(header);
    std::istream in(&sparse);
    CDibitmap held;
    EXPECT_EQ(held.ReadFromFile(in), 0);
    EXPECT_FALSE(held.IsValid());
}

} // namespace
