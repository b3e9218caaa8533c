// JPEG pictures made by ImageMagick (its Debian program, by full path) decode to the pixels it gives
// itself; broken, cut and oversized streams give the documented results.
#include "maplib/codecs/jpeg/JpegFile.h"

#include "../TestFolder.h"
#include "tests/support/SkipWithoutTool.h"
#include "tests/maplib/DiagnosticCapture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>

namespace {

// RunTool puts this path into a shell command as it stands, and SetUp looks for the same path, so
// a convert found elsewhere on PATH is never used.
const char* const kConvert = "/usr/bin/convert";

std::vector<std::uint8_t> Slurp(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<std::uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Gives the shell's status, 0 when the command succeeded. The tool's own messages are dropped, so
// a failure shows only as a non-zero result at the caller.
int RunTool(const std::string& command) { return std::system((command + " 2>/dev/null").c_str()); }

// Reads byte by byte, so neither alignment nor the host's byte order matters. The top byte is made
// unsigned before its shift, because a value of 0x80 or more would otherwise reach the sign bit of
// an int. The caller must know that at + 3 lies inside the block.
std::uint32_t Le32(const PictureBlock& block, std::size_t at)
{
    return block[at] | block[at + 1] << 8 | block[at + 2] << 16 | static_cast<std::uint32_t>(block[at + 3]) << 24;
}

class JpegFileTest : public TestFolder {
protected:
    void SetUp() override
    {
        TestFolder::SetUp();
        if (!std::filesystem::exists(kConvert))
            SKIP_WITHOUT_TOOL("ImageMagick is not installed (scripts/install-deps)");
        // A 13 × 7 picture of soft gradients (odd sides, so rows are padded and chroma is cut).
        std::ofstream ppm(Path("in.ppm"), std::ios::binary);
        // The header is text and ends with exactly one newline; raw samples follow at once, hence
        // the binary mode. The stream closes when SetUp ends, so the file is complete before Make
        // hands it to convert.
        ppm << "P6\n" << kWidth << ' ' << kHeight << "\n255\n";
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                // No channel clips over the 13 × 7 pixels: red runs from 40 to 184, green from 200
                // down to 80, blue from 90 to 180.
                const unsigned char pixel[3] = {static_cast<unsigned char>(40 + 12 * x), static_cast<unsigned char>(200 - 20 * y),
                                                static_cast<unsigned char>(90 + 5 * (x + y))};
                ppm.write(reinterpret_cast<const char*>(pixel), 3);
            }
    }
    // Makes a JPEG of the picture with the given options and ImageMagick's own decoding of it
    // (3 bytes a pixel, or 1 for grey), top row first.
    std::vector<std::uint8_t> Make(const std::string& name, const std::string& options, bool grey)
    {
        const std::string jpeg = Path(name + ".jpg");
        EXPECT_EQ(RunTool(std::string(kConvert) + " " + Path("in.ppm") + " " + options + " " + jpeg), 0);
        const std::string raw = Path(name + ".raw");
        // Decoding the JPEG again, instead of comparing with in.ppm, puts the coding loss into the
        // expected pixels too, so the tests measure only how two decoders differ. The raw output
        // has no header: its size is 273 bytes for colour and 91 for grey, which callers check
        // because a failed EXPECT here does not stop them.
        EXPECT_EQ(RunTool(std::string(kConvert) + " " + jpeg + " -depth 8 " + (grey ? "gray:" : "rgb:") + raw), 0);
        return Slurp(raw);
    }

    static constexpr int kWidth = 13;
    static constexpr int kHeight = 7;
};

TEST_F(JpegFileTest, ColourPixelsMatchImageMagickWithinTolerance)
{
    struct Case { const char* name; const char* options; };
    const Case cases[] = {{"baseline", "-quality 92"}, {"progressive", "-quality 80 -interlace JPEG"}, {"no-subsampling", "-quality 95 -sampling-factor 1x1"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Make has to come first: it also writes the .jpg that is read back below.
        const auto expected = Make(c.name, c.options, false);
        ASSERT_EQ(expected.size(), static_cast<std::size_t>(kWidth * kHeight * 3));
        // A new capture for each case, set up after the tools have run, so that the records
        // counted belong to this one decoding.
        DiagnosticCapture told;
        const PictureBlock block = JpegFile::JpegToDIB(Slurp(Path(std::string(c.name) + ".jpg")), 0);
        ASSERT_FALSE(block.empty()) << ::testing::PrintToString(told.Texts());
        EXPECT_TRUE(told.records.empty());
        // The block starts with a 40-byte info header: width at byte 4, height at 8, bits per
        // pixel at 14. The positive height goes with rows stored bottom first.
        EXPECT_EQ(Le32(block, 0), 40u);
        EXPECT_EQ(Le32(block, 4), static_cast<std::uint32_t>(kWidth));
        EXPECT_EQ(Le32(block, 8), static_cast<std::uint32_t>(kHeight));
        EXPECT_EQ(block[14], 24);
        // Rows are padded to a multiple of 4 bytes: 13 pixels take 39 bytes, so the stride is 40
        // and the whole block 40 + 40 × 7 = 320.
        const std::size_t stride = (kWidth * 3 + 3) / 4 * 4;
        ASSERT_EQ(block.size(), 40 + stride * kHeight);
        int worst = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                for (int k = 0; k < 3; ++k) {
                    // Rows bottom first, pixels blue, green, red.
                    const int got = block[40 + stride * (kHeight - 1 - y) + 3 * x + (2 - k)];
                    worst = std::max(worst, std::abs(got - expected[(y * kWidth + x) * 3 + k]));
                }
        // Decoders may round differently, so a channel may be off by 2. Checking the largest
        // difference gives one failure per file instead of one per sample.
        EXPECT_LE(worst, 2);
    }
}

TEST_F(JpegFileTest, GreyFileGivesEightBitsOnTheGreyRamp)
{
    const auto expected = Make("grey", "-colorspace Gray -quality 90", true);
    ASSERT_EQ(expected.size(), static_cast<std::size_t>(kWidth * kHeight));
    const PictureBlock block = JpegFile::JpegFileToDIB(Path("grey.jpg"));
    ASSERT_FALSE(block.empty());
    EXPECT_EQ(block[14], 8);
    // The colour table follows the header with 4 bytes an entry (blue, green, red, reserved).
    // Entry i must be grey i, so that a pixel's index is also its grey value and can be compared
    // directly below.
    for (int i : {0, 1, 76, 255}) {
        EXPECT_EQ(block[40 + 4 * i], i);
        EXPECT_EQ(block[40 + 4 * i + 1], i);
        EXPECT_EQ(block[40 + 4 * i + 2], i);
        EXPECT_EQ(block[40 + 4 * i + 3], 0);
    }
    // 13 one-byte pixels are padded to 16, so the block holds 40 + 1024 + 16 × 7 = 1176 bytes.
    const std::size_t stride = (kWidth + 3) / 4 * 4;
    ASSERT_EQ(block.size(), 40 + 1024 + stride * kHeight);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            EXPECT_NEAR(block[40 + 1024 + stride * (kHeight - 1 - y) + x], expected[y * kWidth + x], 2) << x << ',' << y;
}

TEST_F(JpegFileTest, QuantisedColoursStayFewAndClose)
{
    const auto expected = Make("quantised", "-quality 92", false);
    // The second argument limits the number of colours; the other tests pass 0 and get the full
    // picture. The result still has 24 bits a pixel, not a colour table.
    const PictureBlock block = JpegFile::JpegToDIB(Slurp(Path("quantised.jpg")), 16);
    ASSERT_FALSE(block.empty());
    EXPECT_EQ(block[14], 24);
    const std::size_t stride = (kWidth * 3 + 3) / 4 * 4;
    std::set<std::uint32_t> colours;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const std::uint8_t* p = &block[40 + stride * (kHeight - 1 - y) + 3 * x];
            colours.insert(p[0] | p[1] << 8 | p[2] << 16);
            for (int k = 0; k < 3; ++k)
                EXPECT_NEAR(p[2 - k], expected[(y * kWidth + x) * 3 + k], 80);
        }
    EXPECT_LE(colours.size(), 16u);
    // Closeness alone would let a flat picture pass: red spans about 40 to 184, so 112 everywhere
    // stays within 80.
    EXPECT_GE(colours.size(), 2u);
}

TEST_F(JpegFileTest, BrokenStreamsGiveAnEmptyBlockAndTheLibrarysMessage)
{
    Make("good", "-quality 90", false);
    const std::vector<std::uint8_t> good = Slurp(Path("good.jpg"));
    // Guards the begin() + 100 below, which must stay inside the vector and really cut something
    // off.
    ASSERT_GT(good.size(), 200u);
    std::vector<std::uint8_t> notJpeg(good.begin(), good.end());
    // Only the two bytes of the start marker change; the rest is still a whole JPEG, so the
    // refusal must come from the signature.
    notJpeg[0] = 'B';
    notJpeg[1] = 'M';
    struct Case { const char* name; std::vector<std::uint8_t> data; };
    const Case cases[] = {
        {"empty", {}},
        {"not a JPEG", notJpeg},
        {"only the start marker", {good.begin(), good.begin() + 2}},
        {"cut in the header", {good.begin(), good.begin() + 100}},
    };
    for (const Case& c : cases) {
        DiagnosticCapture told;
        EXPECT_TRUE(JpegFile::JpegToDIB(c.data, 0).empty()) << c.name;
        ASSERT_EQ(told.records.size(), 1u) << c.name;
        EXPECT_NE(told.records[0].text, "") << c.name;
        EXPECT_EQ(told.records[0].level, DiagnosticLevel::Reason) << c.name;
    }
    DiagnosticCapture told;
    EXPECT_TRUE(JpegFile::JpegFileToDIB(Path("missing.jpg"), 0).empty());
    ASSERT_EQ(told.records.size(), 1u);
    EXPECT_EQ(told.records[0].text, "Can't open " + Path("missing.jpg"));
    EXPECT_EQ(told.records[0].file, Path("missing.jpg"));
}

// A file the library refuses is named, with the offset it had read to: a stream cut in its header
// stops at its end.
TEST_F(JpegFileTest, ARefusedFileNamesItselfAndTheOffset)
{
    Make("whole", "-quality 90", false);
    const std::vector<std::uint8_t> good = Slurp(Path("whole.jpg"));
    ASSERT_GT(good.size(), 200u);
    {
        // The inner block closes the stream, so all 100 bytes are on disk before the reader opens
        // the file.
        std::ofstream out(Path("header-cut.jpg"), std::ios::binary);
        out.write(reinterpret_cast<const char*>(good.data()), 100);
    }
    DiagnosticCapture told;
    EXPECT_TRUE(JpegFile::JpegFileToDIB(Path("header-cut.jpg"), 0).empty());
    ASSERT_EQ(told.records.size(), 1u);
    EXPECT_EQ(told.records[0].file, Path("header-cut.jpg"));
    EXPECT_EQ(told.records[0].unit, DiagnosticUnit::Offset);
    EXPECT_EQ(told.records[0].position, 100);
}

TEST_F(JpegFileTest, StreamCutInItsImageDataDecodesWithAWarning)
{
    Make("cut", "-quality 90", false);
    std::vector<std::uint8_t> data = Slurp(Path("cut.jpg"));
    ASSERT_GT(data.size(), 20u);
    // Removes the two-byte end marker and the 18 bytes before it, leaving the headers whole. That
    // is why a picture still comes back here, along with one record.
    data.resize(data.size() - 20);
    DiagnosticCapture told;
    const PictureBlock block = JpegFile::JpegToDIB(data, 0);
    ASSERT_FALSE(block.empty());
    EXPECT_EQ(Le32(block, 4), static_cast<std::uint32_t>(kWidth));
    ASSERT_EQ(told.records.size(), 1u);
    EXPECT_NE(told.records[0].text, "");
    EXPECT_EQ(told.records[0].unit, DiagnosticUnit::Offset);
    // How far the library had read when the stream ran out: into its last bytes.
    EXPECT_GT(told.records[0].position, static_cast<std::int64_t>(data.size()) / 2);
    EXPECT_LE(told.records[0].position, static_cast<std::int64_t>(data.size()));
}

TEST_F(JpegFileTest, PictureAboveOneGibibyteIsRefusedBeforeAllocation)
{
    Make("huge", "-quality 90", false);
    std::vector<std::uint8_t> data = Slurp(Path("huge.jpg"));
    // The frame header (FF C0, length, precision, height, width) claims 65000 × 65000.
    bool patched = false;
    // The bound keeps data[i + 8], the last byte patched, inside the stream. C0 marks a baseline
    // frame and C2 a progressive one.
    for (std::size_t i = 0; i + 9 < data.size(); ++i)
        if (data[i] == 0xFF && (data[i + 1] == 0xC0 || data[i + 1] == 0xC2)) {
            // 0xFDE8 is 65000, high byte first. At 24 bits the rows would need 195000 × 65000
            // bytes, about 12.7 thousand million, far above the limit.
            data[i + 5] = 0xFD, data[i + 6] = 0xE8, data[i + 7] = 0xFD, data[i + 8] = 0xE8;
            patched = true;
            break;
        }
    ASSERT_TRUE(patched);
    DiagnosticCapture told;
    EXPECT_TRUE(JpegFile::JpegToDIB(data, 0).empty());
    // Comparing the whole list also proves that nothing else was reported.
    EXPECT_EQ(told.Texts(), std::vector<std::string>{"Picture too large"});
}

}  // namespace
