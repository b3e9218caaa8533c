// Run-length bitmaps (8-bit compression 1, 4-bit compression 2): the codes expanded into rows, the
// refusals of codes that leave the row, the picture or the data, and whole files read as ImageMagick
// (its Debian program, by full path) reads them: its own RLE8 output and hand-coded files of every
// code kind.
#include "maplib/codecs/dib/CDibitmap.h"
#include "maplib/codecs/dib/PictureBlock.h"
#include "maplib/codecs/dib/RunLengthRows.h"

#include "tests/maplib/codecs/TestFolder.h"
#include "tests/support/SkipWithoutTool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <random>
#include <sstream>

namespace {

namespace fs = std::filesystem;

const char* const kConvert = "/usr/bin/convert-im6.q16";

using Bytes = std::vector<std::uint8_t>;

Bytes Slurp(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void Put32(Bytes& bytes, std::size_t offset, std::uint32_t value) { std::memcpy(bytes.data() + offset, &value, 4); }

std::uint32_t Get32(const Bytes& bytes, std::size_t offset)
{
    std::uint32_t value = 0;
    std::memcpy(&value, bytes.data() + offset, 4);
    return value;
}

// A whole .bmp file: 40-byte header, a table of every colour of the bit count (colour i is
// (17 i mod 256, 255 − 13 i mod 256, 40 + 7 i mod 256)), then the coded data, followed by zeros up
// to stride × height bytes (ImageMagick refuses coded data shorter than the plain rows).
Bytes RunLengthFile(int bitCount, std::int32_t width, std::int32_t height, Bytes codes)
{
    codes.resize(std::max(codes.size(), DibStride(width, bitCount) * static_cast<std::size_t>(height)), 0);
    const std::uint32_t colours = 1u << bitCount;
    const std::uint32_t bitsOffset = 14 + 40 + 4 * colours;
    Bytes file(bitsOffset, 0);
    file[0] = 'B';
    file[1] = 'M';
    Put32(file, 2, static_cast<std::uint32_t>(bitsOffset + codes.size()));
    Put32(file, 10, bitsOffset);
    Put32(file, 14, 40);
    Put32(file, 18, static_cast<std::uint32_t>(width));
    Put32(file, 22, static_cast<std::uint32_t>(height));
    file[26] = 1;
    file[28] = static_cast<std::uint8_t>(bitCount);
    Put32(file, 30, bitCount == 8 ? kDibRunLength8 : kDibRunLength4);
    Put32(file, 34, static_cast<std::uint32_t>(codes.size()));
    Put32(file, 46, colours);
    for (std::uint32_t i = 0; i < colours; ++i) {
        file[54 + 4 * i] = static_cast<std::uint8_t>(40 + 7 * i);
        file[54 + 4 * i + 1] = static_cast<std::uint8_t>(255 - 13 * i);
        file[54 + 4 * i + 2] = static_cast<std::uint8_t>(17 * i);
    }
    file.insert(file.end(), codes.begin(), codes.end());
    return file;
}

// The held picture as red, green, blue bytes, top row first, as ImageMagick's "rgb:" gives them.
Bytes Rgb(const CDibitmap& holder)
{
    const auto bitmap = holder.GetHbitmap(nullptr);
    if (!bitmap)
        return {};
    const QImage image = bitmap->Image().convertToFormat(QImage::Format_RGB888);
    Bytes out;
    for (int y = 0; y < image.height(); ++y)
        out.insert(out.end(), image.constScanLine(y), image.constScanLine(y) + 3 * image.width());
    return out;
}

// Rows of 4 bytes' stride (up to 8 pixels of 4 bits or 4 of 8 bits), bottom row first.
struct ExpandCase {
    const char* name;
    int bitCount;
    std::int32_t width;
    std::int32_t height;
    Bytes codes;
    Bytes rows;  // expected, when accepted
    const char* refusal;  // a part of the reason, or null when accepted
};

TEST(RunLengthRows, CodesExpandIntoRowsOrAreRefused)
{
    const ExpandCase cases[] = {
        {"8-bit runs, end of row, end of bitmap", 8, 4, 2, {3, 7, 1, 9, 0, 0, 2, 5, 0, 1}, {7, 7, 7, 9, 5, 5, 0, 0}, nullptr},
        {"8-bit absolute run of 3, padded", 8, 4, 2, {0, 3, 1, 2, 3, 0, 0, 0, 1, 4, 0, 1}, {1, 2, 3, 0, 4, 0, 0, 0}, nullptr},
        {"8-bit absolute run of 4, not padded", 8, 4, 1, {0, 4, 1, 2, 3, 4, 0, 1}, {1, 2, 3, 4}, nullptr},
        {"8-bit move right and up", 8, 4, 3, {1, 5, 0, 2, 2, 1, 1, 6, 0, 1}, {5, 0, 0, 0, 0, 0, 0, 6, 0, 0, 0, 0}, nullptr},
        {"8-bit move to the row's end, then end of row", 8, 4, 2, {0, 2, 4, 0, 0, 0, 1, 8}, {0, 0, 0, 0, 8, 0, 0, 0}, nullptr},
        {"data ending between codes ends the bitmap", 8, 4, 2, {2, 3}, {3, 3, 0, 0, 0, 0, 0, 0}, nullptr},
        {"end of row on the last row, then end of bitmap", 8, 2, 1, {2, 3, 0, 0, 0, 1}, {3, 3, 0, 0}, nullptr},
        {"4-bit run of 5 alternates the halves", 4, 6, 1, {5, 0x12, 0, 1}, {0x12, 0x12, 0x10, 0}, nullptr},
        {"4-bit absolute run of 3 (2 bytes, no pad)", 4, 8, 1, {0, 3, 0xAB, 0xC0, 1, 0x55, 0, 1}, {0xAB, 0xC5, 0, 0}, nullptr},
        {"4-bit absolute run of 5 (3 bytes, padded)", 4, 8, 1, {0, 5, 0x12, 0x34, 0x50, 0, 2, 0x66}, {0x12, 0x34, 0x56, 0x60}, nullptr},
        {"8-bit run into the row's padding, dropped", 8, 3, 1, {4, 7, 0, 1}, {7, 7, 7, 0}, nullptr},
        {"8-bit absolute run into the padding", 8, 2, 1, {0, 3, 1, 2, 3, 0, 0, 1}, {1, 2, 0, 0}, nullptr},
        {"4-bit run into the padding", 4, 5, 1, {8, 0x12}, {0x12, 0x12, 0x10, 0}, nullptr},
        {"4-bit move to an odd column", 4, 8, 2, {0, 2, 3, 1, 2, 0x9A}, {0, 0, 0, 0, 0, 0x09, 0xA0, 0}, nullptr},

        {"run past the row's end", 8, 4, 2, {5, 1, 0, 1}, {}, "passes the row's end"},
        {"second run past the row's end", 8, 4, 2, {3, 1, 2, 1}, {}, "a run of 2 pixels at column 3 of row 0"},
        {"absolute run past the row's end", 8, 4, 1, {1, 1, 0, 4, 1, 2, 3, 4}, {}, "passes the row's end"},
        {"4-bit run past the row's end", 4, 5, 1, {9, 0x11}, {}, "passes the row's end (8 pixels with its padding)"},
        {"pixels above the last row", 8, 2, 1, {0, 0, 1, 1}, {}, "above the last row"},
        {"end of row above the last row", 8, 2, 1, {0, 0, 0, 0}, {}, "end of row above the last row"},
        {"move past the padded row's end", 8, 4, 2, {1, 1, 0, 2, 4, 0}, {}, "leaves the picture"},
        {"move past the top", 8, 4, 2, {0, 2, 0, 3}, {}, "leaves the picture"},
        {"code cut short", 8, 4, 2, {2, 1, 0}, {}, "code is cut short"},
        {"move cut short", 8, 4, 2, {0, 2, 1}, {}, "move is cut short"},
        {"absolute run cut short", 8, 4, 2, {0, 4, 1, 2, 3}, {}, "absolute run of 4 pixels is cut short"},
        {"absolute run without its pad byte", 8, 4, 2, {0, 3, 1, 2, 3}, {}, "absolute run of 3 pixels is cut short"},
        {"4-bit absolute run without its pad byte", 4, 8, 2, {0, 5, 0x12, 0x34, 0x50}, {}, "cut short"},
        {"a bit count without run-length codes", 24, 1, 1, {0, 1}, {}, "do not fit"},
    };
    for (const ExpandCase& c : cases) {
        Bytes rows(4 * static_cast<std::size_t>(c.height), 0);
        const std::string why = ExpandRunLengthRows(c.codes, c.bitCount, c.width, c.height, rows, 4);
        if (c.refusal) {
            EXPECT_NE(why.find(c.refusal), std::string::npos) << c.name << ": " << why;
        } else {
            EXPECT_EQ(why, "") << c.name;
            EXPECT_EQ(rows, c.rows) << c.name;
        }
    }
    // Rows that do not fit the stride or the buffer are refused before anything is written.
    Bytes small(4, 0);
    EXPECT_NE(ExpandRunLengthRows(Bytes{0, 1}, 8, 5, 1, small, 4), "");
    EXPECT_NE(ExpandRunLengthRows(Bytes{0, 1}, 8, 4, 2, small, 4), "");
}

class RunLengthFiles : public TestFolder {
protected:
    // ImageMagick's reading of a file as rgb bytes; empty when it fails.
    Bytes ImageMagickRgb(const std::string& bmp)
    {
        const std::string rgb = bmp + ".rgb";
        if (std::system((std::string(kConvert) + " " + bmp + " -depth 8 rgb:" + rgb + " 2>/dev/null").c_str()) != 0)
            return {};
        return Slurp(rgb);
    }
    void SetUp() override
    {
        TestFolder::SetUp();
        if (!fs::exists(kConvert))
            SKIP_WITHOUT_TOOL("ImageMagick is not installed (scripts/install-deps)");
    }
};

TEST_F(RunLengthFiles, ImageMagicksOwnRle8ReadsToItsPixels)
{
    // A 37 × 23 picture of 200 random colours, with stretches of one colour so that both encoded and
    // absolute runs appear.
    const unsigned width = 37;
    const unsigned height = 23;
    std::mt19937 random(11);
    std::vector<std::uint8_t> colours(200 * 3);
    for (auto& c : colours)
        c = static_cast<std::uint8_t>(random());
    {
        std::ofstream ppm(Path("in.ppm"), std::ios::binary);
        ppm << "P6\n" << width << ' ' << height << "\n255\n";
        for (unsigned i = 0; i < width * height;) {
            const unsigned colour = random() % 200;
            for (unsigned n = random() % 2 ? 1 : 1 + random() % 9; n > 0 && i < width * height; --n, ++i)
                ppm.write(reinterpret_cast<const char*>(&colours[colour * 3]), 3);
        }
    }
    const std::string bmp = Path("rle8.bmp");
    ASSERT_EQ(std::system((std::string(kConvert) + " " + Path("in.ppm") + " -type Palette -compress RLE BMP3:" + bmp + " 2>/dev/null").c_str()), 0);
    const Bytes file = Slurp(bmp);
    ASSERT_GE(file.size(), 54u);
    ASSERT_EQ(file[28], 8);
    ASSERT_EQ(Get32(file, 30), kDibRunLength8);  // ImageMagick's palette BMP3 is run-length coded

    CDibitmap holder;
    ASSERT_EQ(holder.Load(bmp.c_str()), 1);
    EXPECT_EQ(holder.Width(), static_cast<std::int32_t>(width));
    EXPECT_EQ(holder.Height(), static_cast<std::int32_t>(height));
    EXPECT_EQ(holder.BitCount(), 8);
    const Bytes expected = ImageMagickRgb(bmp);
    ASSERT_EQ(expected.size(), width * height * 3);
    EXPECT_EQ(Rgb(holder), expected);

    // The holder keeps and writes the plain form, which reads back to the same pixels.
    EXPECT_EQ(Get32(holder.Block(), 16), 0u);
    ASSERT_EQ(holder.Save(Path("plain.bmp").c_str()), 1);
    CDibitmap plain;
    ASSERT_EQ(plain.Load(Path("plain.bmp").c_str()), 1);
    EXPECT_EQ(plain.Block(), holder.Block());
    EXPECT_EQ(ImageMagickRgb(Path("plain.bmp")), expected);
}

TEST_F(RunLengthFiles, HandCodedFilesReadAsImageMagickReadsThem)
{
    struct Case {
        const char* name;
        int bitCount;
        std::int32_t width;
        std::int32_t height;
        Bytes codes;
    };
    const Case cases[] = {
        {"rle8 runs and absolute runs", 8, 7, 3,
         {3, 10, 0, 3, 200, 201, 202, 0, 1, 99, 0, 0, 7, 45, 0, 0, 0, 5, 1, 2, 3, 4, 5, 0, 2, 255, 0, 0, 0, 1}},
        {"rle8 moves leave index 0", 8, 9, 4, {2, 30, 0, 2, 3, 1, 4, 31, 0, 0, 0, 2, 0, 1, 1, 32, 0, 1}},
        {"rle8 one short row per row", 8, 5, 3, {1, 1, 0, 0, 2, 2, 0, 0, 3, 3, 0, 0, 0, 1}},
        {"rle4 runs of both halves", 4, 9, 3, {9, 0x3C, 0, 0, 4, 0x77, 3, 0x1F, 0, 0, 1, 0xE0, 0, 0, 0, 1}},
        {"rle4 absolute runs with and without pad", 4, 11, 2,
         {0, 5, 0x12, 0x34, 0x50, 0, 0, 6, 0xAB, 0xCD, 0xEF, 0, 0, 0, 0, 3, 0x98, 0x70, 2, 0x44, 0, 0, 0, 1}},
        {"rle4 moves to odd columns", 4, 10, 4, {1, 0x50, 0, 2, 4, 1, 3, 0x61, 0, 2, 1, 2, 1, 0x72, 0, 1}},
    };
    for (const Case& c : cases) {
        std::string name = c.name;
        std::replace(name.begin(), name.end(), ' ', '-');
        const std::string bmp = Path(name + ".bmp");
        {
            const Bytes file = RunLengthFile(c.bitCount, c.width, c.height, c.codes);
            std::ofstream out(bmp, std::ios::binary);
            out.write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
        }
        CDibitmap holder;
        ASSERT_EQ(holder.Load(bmp.c_str()), 1) << c.name;
        EXPECT_EQ(holder.BitCount(), c.bitCount) << c.name;
        const Bytes expected = ImageMagickRgb(bmp);
        ASSERT_EQ(expected.size(), static_cast<std::size_t>(c.width * c.height * 3)) << c.name;
        EXPECT_EQ(Rgb(holder), expected) << c.name;
    }
}

TEST(RunLengthHeaders, WrongCombinationsLeaveTheHolderEmpty)
{
    const Bytes good8 = RunLengthFile(8, 4, 2, {4, 1, 0, 0, 4, 2, 0, 1});
    const Bytes good4 = RunLengthFile(4, 4, 2, {4, 0x12, 0, 0, 4, 0x34, 0, 1});
    for (const Bytes* good : {&good8, &good4}) {
        std::istringstream in(std::string(good->begin(), good->end()));
        CDibitmap holder;
        EXPECT_EQ(holder.ReadFromFile(in), 1);
    }
    struct Case {
        const char* name;
        const Bytes* file;
        std::size_t offset;
        std::uint32_t value;
    };
    const Case cases[] = {
        {"compression 2 on 8 bits", &good8, 30, kDibRunLength4},
        {"compression 1 on 4 bits", &good4, 30, kDibRunLength8},
        {"rows from the top down", &good8, 22, static_cast<std::uint32_t>(-2)},
        {"image size past the block", &good8, 34, 9},
        {"image size cutting a code", &good8, 34, 5},
        {"more colours than the bit count has", &good4, 46, 17},
        {"a picture over a gigabyte", &good8, 18, 1u << 20},
    };
    for (const Case& c : cases) {
        Bytes file = *c.file;
        Put32(file, c.offset, c.value);
        if (std::string(c.name) == "a picture over a gigabyte")
            Put32(file, 22, 1u << 11);
        std::istringstream in(std::string(file.begin(), file.end()));
        CDibitmap holder;
        EXPECT_EQ(holder.ReadFromFile(in), 0) << c.name;
        EXPECT_TRUE(holder.IsEmpty()) << c.name;
    }
}

// A few codes (an end of bitmap at once) stand for a picture of any size: a run-length picture is held to
// 64 Mi pixels. A 142-byte file once asked for 2314 × 524292 pixels of 4 bits.
TEST(RunLengthHeaders, APictureOver64MiPixelsIsRefused)
{
    struct Case {
        int bitCount;
        std::uint32_t width, height;
        int read;
    };
    const Case cases[] = {{4, 2314, 524292, 0}, {8, 8193, 8192, 0}, {4, 8192, 8193, 0}, {8, 8192, 8192, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.bitCount) + " bits, " + std::to_string(c.width) + " x " + std::to_string(c.height));
        Bytes file = c.bitCount == 4 ? RunLengthFile(4, 4, 2, {4, 0x12, 0, 0, 4, 0x34, 0, 1})
                                     : RunLengthFile(8, 4, 2, {4, 1, 0, 0, 4, 2, 0, 1});
        Put32(file, 18, c.width);
        Put32(file, 22, c.height);
        std::istringstream in(std::string(file.begin(), file.end()));
        CDibitmap holder;
        EXPECT_EQ(holder.ReadFromFile(in), c.read);
        EXPECT_EQ(holder.IsEmpty(), c.read == 0);
    }
}

// The caller's pixel limit holds whatever the information header's length: the longer headers (64, 108 and
// 124 bytes) start with the same 32-bit sides. A 151-byte file with a 43-byte header once had its sides read
// as 16-bit ones (0 rows), passed a limit of 2^18 pixels and expanded into 1034 × 17426.
TEST(RunLengthHeaders, ThePixelLimitHoldsForEveryInformationHeaderLength)
{
    for (const std::uint32_t headerSize : {40u, 43u, 64u, 108u, 124u}) {
        SCOPED_TRACE("header of " + std::to_string(headerSize) + " bytes");
        Bytes file = RunLengthFile(8, 4, 2, {4, 1, 0, 0, 4, 2, 0, 1});
        file.insert(file.begin() + 54, headerSize - 40, 0);
        Put32(file, 2, static_cast<std::uint32_t>(file.size()));
        Put32(file, 10, Get32(file, 10) + headerSize - 40);
        Put32(file, 14, headerSize);
        Put32(file, 18, 1024);
        Put32(file, 22, 1024);
        const std::string bytes(file.begin(), file.end());
        std::istringstream limited(bytes), unlimited(bytes);
        CDibitmap holder;
        EXPECT_EQ(holder.ReadFromFile(limited, std::uint64_t{1} << 18), 0);
        EXPECT_TRUE(holder.IsEmpty());
        EXPECT_EQ(holder.ReadFromFile(unlimited), 1);  // the same file without a limit is a whole picture
        EXPECT_EQ(holder.Width(), 1024);
    }
}

}  // namespace
