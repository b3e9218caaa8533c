// TIFF and GeoTIFF files made at test time by GDAL and ImageMagick (their Debian programs by full
// path), read against what those programs say of them.
#include "maplib/codecs/tiff/GeoTiff.h"

#include "../TestFolder.h"
#include "tests/support/SkipWithoutTool.h"
#include "tests/maplib/DiagnosticCapture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace {

const char* const kTranslate = "/usr/bin/gdal_translate";
const char* const kConvert = "/usr/bin/convert-im6.q16";

class GeoTiff : public TestFolder {
protected:
    void SetUp() override
    {
        if (!std::filesystem::exists(kTranslate) || !std::filesystem::exists(kConvert))
            SKIP_WITHOUT_TOOL("GDAL or ImageMagick is not installed (scripts/install-deps)");
        TestFolder::SetUp();
    }
    // Returns void because ASSERT_EQ needs it. A failed assertion leaves only Run, not the test
    // that called it, so the test goes on and its own checks must cope with an absent file.
    static void Run(const std::string& command)
    {
        ASSERT_EQ(std::system((command + " >/dev/null 2>&1").c_str()), 0) << command;
    }
    static std::vector<std::uint8_t> Slurp(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        return std::vector<std::uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    // A 5 × 4 grey picture (P5, maximum value maxValue) of the values given.
    std::string Pgm(const std::string& name, const std::vector<int>& values, int maxValue = 255, int width = 5, int height = 4) const
    {
        std::ofstream out(Path(name), std::ios::binary);
        out << "P5\n" << width << ' ' << height << '\n' << maxValue << '\n';
        for (int v : values) {
            // A PGM with a maximum above 255 stores each sample in two bytes, high byte first:
            // 2040 goes out as 07 F8. The number of values must equal width × height; nothing here
            // checks it.
            if (maxValue > 255)
                out.put(static_cast<char>(v >> 8));
            out.put(static_cast<char>(v & 0xFF));
        }
        return Path(name);
    }
    // Rows of the block top row first, each of rowBytes bytes.
    static std::vector<std::uint8_t> TopDown(const PictureBlock& block, std::size_t rowBytes)
    {
        // The header readers give optionals that are used here unchecked, so a test must first
        // assert that the block is not empty.
        const int width = *DibWidth(block);
        const int height = *DibHeight(block);
        const int bits = block[14];
        // Rows are padded to 32 bits: 5 pixels of 8 bits give (40 + 31) / 32 * 4 = 8 bytes, 5 of
        // 24 bits give 16.
        const std::size_t stride = (static_cast<std::size_t>(width) * bits + 31) / 32 * 4;
        const std::size_t offset = *DibBitsOffset(block);
        std::vector<std::uint8_t> out;
        // The block keeps its bottom row first, so counting down yields the top row first. Only
        // rowBytes of each stride are copied, which leaves the padding out of the comparison.
        for (int y = height - 1; y >= 0; --y)
            out.insert(out.end(), block.begin() + static_cast<std::ptrdiff_t>(offset + y * stride),
                       block.begin() + static_cast<std::ptrdiff_t>(offset + y * stride + rowBytes));
        return out;
    }
};

// Multiples of step from 0. For 8-bit pictures the last must stay below 256: Ramp(20, 13) ends at
// 247.
std::vector<int> Ramp(int count, int step)
{
    std::vector<int> values;
    for (int i = 0; i < count; ++i)
        values.push_back(i * step);
    return values;
}

TEST_F(GeoTiff, CornersFromTheGeoreferencingOrThePixelGrid)
{
    const std::string pgm = Pgm("grid.pgm", Ramp(20, 10));
    // The option gives the upper left corner, then the lower right: 50 by 40 metres over 5 × 4
    // pixels, so 10 metres a pixel. The upper y, 600000, has to come back as maxY.
    Run(std::string(kTranslate) + " -of GTiff -a_srs EPSG:32652 -a_ullr 200000 600000 200050 599960 " + pgm + " " + Path("geo.tif"));
    Run(std::string(kTranslate) + " -of GTiff " + pgm + " " + Path("plain.tif"));
    struct Case { const char* file; double minX, minY, maxX, maxY; };
    // Without georeferencing the corners are pixel positions with y growing downward. The bottom
    // edge is then row 4 and the top edge row 0, so minY is larger than maxY.
    for (const Case& c : {Case{"geo.tif", 200000, 599960, 200050, 600000}, Case{"plain.tif", 0, 4, 5, 0}}) {
        // No case expects -1, so a corner the reader left unset would show.
        double minX = -1, minY = -1, maxX = -1, maxY = -1;
        const PictureBlock block = GeoTiffToDIB(Path(c.file).c_str(), &minX, &minY, &maxX, &maxY);
        ASSERT_FALSE(block.empty()) << c.file;
        EXPECT_DOUBLE_EQ(minX, c.minX) << c.file;
        EXPECT_DOUBLE_EQ(minY, c.minY) << c.file;
        EXPECT_DOUBLE_EQ(maxX, c.maxX) << c.file;
        EXPECT_DOUBLE_EQ(maxY, c.maxY) << c.file;
        EXPECT_EQ(block[14], 8);
        std::vector<std::uint8_t> expected;
        for (int v : Ramp(20, 10))
            expected.push_back(static_cast<std::uint8_t>(v));
        EXPECT_EQ(TopDown(block, 5), expected);
        double m = 0;
        // The same file read from memory must give an identical block. The temporary vector lives
        // until the end of the full expression, long enough for the span over it; the corners,
        // already checked, all go into one throwaway variable.
        EXPECT_EQ(GeoTiffToDIB(std::span<const std::uint8_t>(Slurp(Path(c.file))), &m, &m, &m, &m), block);
    }
}

TEST_F(GeoTiff, GreyOfFewBitsAndWhiteIsZeroEqualImageMagicksGrey)
{
    struct Case { const char* name; std::string make; };
    const std::string ones = Pgm("ones.pgm", {0, 1, 1, 0, 1, 1, 0, 0, 1, 0, 1, 1, 1, 1, 1, 0, 0, 0, 0, 1}, 1);
    // The values stay within 0 to 15 so that they fit 4-bit samples unchanged. Read back as grey
    // they are spread over the full range: 7 of 15 becomes 119 of 255.
    const std::string nibbles = Pgm("nibbles.pgm", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 15, 7, 3, 0});
    const std::string grey = Pgm("grey.pgm", Ramp(20, 13));
    const Case cases[] = {
        {"nbits1.tif", std::string(kTranslate) + " -of GTiff -co NBITS=1 " + ones},
        {"nbits4.tif", std::string(kTranslate) + " -of GTiff -co NBITS=4 " + nibbles},
        {"white.tif", std::string(kConvert) + " " + grey + " -define tiff:photometric=min-is-white"},
        {"white1.tif", std::string(kConvert) + " " + ones + " -monochrome -define tiff:photometric=min-is-white"},
    };
    for (const Case& c : cases) {
        // Each command is kept without its output name, which both tools take last, so the loop
        // can add it.
        Run(c.make + " " + Path(c.name));
        Run(std::string(kConvert) + " " + Path(c.name) + " -depth 8 gray:" + Path(std::string(c.name) + ".gray"));
        double m = 0;
        const PictureBlock block = GeoTiffToDIB(Path(c.name).c_str(), &m, &m, &m, &m);
        ASSERT_FALSE(block.empty()) << c.name;
        EXPECT_EQ(block[14], 8) << c.name;
        // Compares the stored indexes, not the colours they stand for. The reader must therefore
        // have widened the samples to 0 to 255 and turned white-is-zero files round itself.
        EXPECT_EQ(TopDown(block, 5), Slurp(Path(std::string(c.name) + ".gray"))) << c.name;
    }
}

TEST_F(GeoTiff, SixteenBitSamplesAreShiftedAndHeld)
{
    // Only the first ten values are compared; the others fill up the 5 × 4 picture. They sit
    // around the limits of an 8-bit result after a shift by three bits.
    const std::string pgm = Pgm("deep.pgm", {0, 8, 2040, 2047, 65535, 800, 16, 24, 4000, 3, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, 65535);
    Run(std::string(kTranslate) + " -of GTiff -ot UInt16 " + pgm + " " + Path("deep.tif"));
    double m = 0;
    const PictureBlock block = GeoTiffToDIB(Path("deep.tif").c_str(), &m, &m, &m, &m);
    ASSERT_FALSE(block.empty());
    EXPECT_EQ(block[14], 8);
    // The header, 256 colour entries of 4 bytes, and four rows of 5 pixels padded to 8 bytes.
    EXPECT_EQ(block.size(), 40u + 1024 + 8 * 4);  // rows of 8 bytes
    const std::vector<std::uint8_t> top = TopDown(block, 5);
    // Each sample is divided by 8 and held at 255: 8 gives 1, 800 gives 100, 2040 gives exactly
    // 255, 4000 would give 500 and is held, and 3 gives 0.
    EXPECT_EQ(std::vector<std::uint8_t>(top.begin(), top.begin() + 10), (std::vector<std::uint8_t>{0, 1, 255, 255, 255, 100, 2, 3, 255, 0}));
}

TEST_F(GeoTiff, RgbAndPaletteEqualImageMagicksRgb)
{
    {
        std::ofstream ppm(Path("colour.ppm"), std::ios::binary);
        ppm << "P6\n5 4\n255\n";
        // Twenty different colours, few enough for an 8-bit palette to hold them all. The largest
        // samples are 228, 255 and 200, so none overflows a byte.
        for (int i = 0; i < 20; ++i)
            ppm << static_cast<char>(i * 12) << static_cast<char>(255 - i * 5) << static_cast<char>(i % 3 * 100);
    }
    struct Case { const char* name; std::string make; int bits; };
    const Case cases[] = {
        {"rgb.tif", std::string(kTranslate) + " -of GTiff -co INTERLEAVE=PIXEL " + Path("colour.ppm"), 24},
        {"palette.tif", std::string(kConvert) + " " + Path("colour.ppm") + " -type Palette", 8},
    };
    for (const Case& c : cases) {
        Run(c.make + " " + Path(c.name));
        Run(std::string(kConvert) + " " + Path(c.name) + " -depth 8 rgb:" + Path(std::string(c.name) + ".rgb"));
        double m = 0;
        const PictureBlock block = GeoTiffToDIB(Path(c.name).c_str(), &m, &m, &m, &m);
        ASSERT_FALSE(block.empty()) << c.name;
        ASSERT_EQ(block[14], c.bits) << c.name;
        std::vector<std::uint8_t> rgb;
        if (c.bits == 24) {
            for (std::uint8_t v : TopDown(block, 15))
                rgb.push_back(v);
            // The block stores blue, green, red and the raw file red, green, blue, so the outer
            // two bytes of each pixel change places.
            for (std::size_t i = 0; i < rgb.size(); i += 3)
                std::swap(rgb[i], rgb[i + 2]);
        } else {
            // Palette order is the writer's choice, so indexes cannot be compared. Each is looked
            // up in the table after the 40-byte header, whose entries are blue, green, red and a
            // reserved byte.
            for (std::uint8_t index : TopDown(block, 5)) {
                const std::uint8_t* entry = block.data() + 40 + 4 * index;
                rgb.insert(rgb.end(), {entry[2], entry[1], entry[0]});
            }
        }
        EXPECT_EQ(rgb, Slurp(Path(std::string(c.name) + ".rgb"))) << c.name;
    }
}

TEST_F(GeoTiff, UnsupportedAndBrokenFilesGiveNothing)
{
    const std::string pgm = Pgm("grid.pgm", Ramp(20, 10));
    // TIFF tile sides must be multiples of 16, so the small picture sits in one 16 × 16 tile.
    Run(std::string(kTranslate) + " -of GTiff -co TILED=YES -co BLOCKXSIZE=16 -co BLOCKYSIZE=16 " + pgm + " " + Path("tiled.tif"));
    Run(std::string(kConvert) + " -size 5x4 xc:red -alpha set " + Path("rgba.tif"));
    Run(std::string(kTranslate) + " -of GTiff " + pgm + " " + Path("good.tif"));
    double m = 0;
    // Installed after the tools have made the files. The count of three is checked before the
    // null, cut and junk inputs below, which are tested only for an empty result.
    DiagnosticCapture told;
    EXPECT_TRUE(GeoTiffToDIB(Path("tiled.tif").c_str(), &m, &m, &m, &m).empty());
    EXPECT_TRUE(GeoTiffToDIB(Path("rgba.tif").c_str(), &m, &m, &m, &m).empty());
    EXPECT_TRUE(GeoTiffToDIB(Path("missing.tif").c_str(), &m, &m, &m, &m).empty());
    // Each file says why, naming itself, and where the image's directory is.
    ASSERT_EQ(told.records.size(), 3u);
    const std::string names[] = {Path("tiled.tif"), Path("rgba.tif"), Path("missing.tif")};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(told.records[i].level, DiagnosticLevel::Reason) << i;
        EXPECT_EQ(told.records[i].file, names[i]) << i;
    }
    EXPECT_EQ(told.records[0].text, "a tiled image");
    EXPECT_EQ(told.records[0].unit, DiagnosticUnit::Offset);
    EXPECT_GT(told.records[0].position, 0);
    // rfind from position 0 tests for a prefix, so the message may go on with details of the
    // layout.
    EXPECT_EQ(told.records[1].text.rfind("an unsupported sample layout", 0), 0u) << told.records[1].text;
    // A file that cannot be opened has no directory to point at, hence no position.
    EXPECT_EQ(told.records[2].unit, DiagnosticUnit::None);
    EXPECT_TRUE(GeoTiffToDIB(static_cast<const char*>(nullptr), &m, &m, &m, &m).empty());
    std::vector<std::uint8_t> file = Slurp(Path("good.tif"));
    ASSERT_GT(file.size(), 64u);
    // 40 bytes hold the 8-byte TIFF header and at most two whole 12-byte directory entries, too
    // few to describe an image.
    const std::vector<std::uint8_t> cut(file.begin(), file.begin() + 40);
    EXPECT_TRUE(GeoTiffToDIB(std::span<const std::uint8_t>(cut), &m, &m, &m, &m).empty());
    // 0x49 is the letter I, so the data opens with the valid little-endian mark "II"; the number
    // after it is 0x4949 instead of TIFF's 42.
    const std::vector<std::uint8_t> junk(100, 0x49);
    EXPECT_TRUE(GeoTiffToDIB(std::span<const std::uint8_t>(junk), &m, &m, &m, &m).empty());
}

TEST(PictureBlock, CreateDibBlockDepths)
{
    struct Case { std::uint16_t depth; int bits; std::size_t colours; };
    // Most depths go up to the next of 1, 4, 8 or 24 bits, and those above 8 to 24. The exceptions
    // are 32, which gives 8 bits, and 128, which gives 4; a simple rounding rule would break both.
    const Case cases[] = {{0, 1, 2}, {1, 1, 2}, {2, 4, 16}, {4, 4, 16}, {5, 8, 256}, {8, 8, 256}, {16, 24, 0},
                          {24, 24, 0}, {32, 8, 256}, {48, 24, 0}, {96, 24, 0}, {128, 4, 16}};
    for (const Case& c : cases) {
        const PictureBlock block = CreateDibBlock(100, 10, c.depth);
        ASSERT_FALSE(block.empty());
        EXPECT_EQ(block[14], c.bits) << c.depth;
        EXPECT_EQ(*DibColorCount(block), c.colours) << c.depth;
        // At 1 bit, 100 pixels take 16 bytes, so the block is 40 + 8 + 160 = 208 bytes; at 24 bits
        // the stride is 300 and the block 3040.
        const std::size_t stride = (100 * static_cast<std::size_t>(c.bits) + 31) / 32 * 4;
        EXPECT_EQ(block.size(), 40 + 4 * c.colours + stride * 10) << c.depth;
        EXPECT_EQ(*DibBitsOffset(block), 40 + 4 * c.colours);
        EXPECT_EQ(*DibWidth(block), 100);
        EXPECT_EQ(*DibHeight(block), 10);
        // The horizontal resolution starts at byte 24, low byte first: 0x0B12 is 2834.
        EXPECT_EQ(block[24], 0x12);  // 2834 pixels per metre
        EXPECT_EQ(block[25], 0x0B);
    }
    EXPECT_TRUE(CreateDibBlock(0, 10, 8).empty());
    // The rows would take 210000 × 70000 bytes, which does not fit in 32 bits either, so the size
    // has to be worked out in a wider type.
    EXPECT_TRUE(CreateDibBlock(70000, 70000, 24).empty());  // above 1 GiB
    EXPECT_EQ(DuplicateGlobalBlock(CreateDibBlock(3, 3, 8)), CreateDibBlock(3, 3, 8));
    EXPECT_TRUE(DuplicateGlobalBlock({}).empty());
}

TEST(PictureBlock, HeadersOfBothKindsAndShortBlocks)
{
    // A core header: 12 bytes, 16-bit width and height, 3-byte colour entries.
    PictureBlock core = {12, 0, 0, 0, 7, 0, 3, 0, 1, 0, 4, 0};
    // Four bits a pixel imply 16 colours of 3 bytes. A row of 7 pixels is 28 bits, padded to 4
    // bytes, and there are three rows; the pixels therefore start at 12 + 48 = 60.
    core.resize(12 + 16 * 3 + 4 * 3, 0);
    EXPECT_EQ(*DibWidth(core), 7);
    EXPECT_EQ(*DibHeight(core), 3);
    EXPECT_EQ(*DibPaletteBytes(core), 48u);
    EXPECT_EQ(*DibBitsOffset(core), 60u);
    PictureBlock used = CreateDibBlock(2, 2, 8);
    // A count other than zero in the header takes the place of the 256 that 8 bits imply.
    used[32] = 5;  // colours used
    EXPECT_EQ(*DibColorCount(used), 5u);
    EXPECT_FALSE(DibWidth(PictureBlock(10, 0)));
    PictureBlock shortTable = CreateDibBlock(2, 2, 8);
    // 100 bytes leave room for the header and only 15 of the 256 colour entries, so there is no
    // valid start of the pixels to give.
    shortTable.resize(100);
    EXPECT_FALSE(DibBitsOffset(shortTable));
}

TEST(PictureBlock, InfoHeaderFieldsAndRowStride)
{
    struct Case { std::int64_t width; int bits; std::size_t stride; };
    // The pairs lie around the 32-bit step: 32 pixels of 1 bit fill 4 bytes exactly, and one more
    // pixel takes a second group of 4.
    const Case strides[] = {{1, 1, 4}, {32, 1, 4}, {33, 1, 8}, {3, 8, 4}, {5, 8, 8}, {3, 24, 12}, {1, 32, 4}, {7, 4, 4}};
    for (const Case& c : strides)
        EXPECT_EQ(DibStride(c.width, c.bits), c.stride) << c.width << " x " << c.bits;

    // Fields the writer does not own keep what was there.
    PictureBlock block(kDibInfoHeaderSize, 0xAB);
    // Every byte of the width and the image size differs, so a wrong byte order or a shifted field
    // would show. The fields left at 0xAB are the compression, both resolutions and the count of
    // important colours.
    PutDibInfoHeader(block.data(), 0x01020304, 7, 24, 0x0A0B0C0D, 256);
    const PictureBlock expected = {40, 0, 0, 0,  4, 3, 2, 1,  7, 0, 0, 0,  1, 0, 24, 0,  0xAB, 0xAB, 0xAB, 0xAB,
                                   0x0D, 0x0C, 0x0B, 0x0A,  0xAB, 0xAB, 0xAB, 0xAB,  0xAB, 0xAB, 0xAB, 0xAB,
                                   0, 1, 0, 0,  0xAB, 0xAB, 0xAB, 0xAB};
    EXPECT_EQ(block, expected);
}

TEST(PictureBlock, CheckColorMap)
{
    const std::uint16_t low[] = {0, 255, 17};
    const std::uint16_t high[] = {0, 255, 256};
    EXPECT_EQ(CheckColorMap(3, low, low, low), 8);
    EXPECT_EQ(CheckColorMap(3, low, high, low), 16);
    // The answer is 16 as soon as one entry in any of the three tables exceeds 255, otherwise 8.
    // With a count of 2 the 256 at index 2 lies outside the range and must not be looked at.
    EXPECT_EQ(CheckColorMap(2, high, high, high), 8);
}

} // namespace
