/*
 * Tests how CGifFile reads and writes GIF data. Reading tests describe a stream as a
 * giftest::Layout, build its bytes, decode them with Read and compare the pixels with those
 * Expected looks up from the table and indices, so the writer under test plays no part in them.
 * Failure cases cut or patch a good file and check both the error text and the captured
 * diagnostic. Writing tests go through a file in a temporary folder and read it back with the same
 * class. The death test limits the address space of a child process to show that a refused picture
 * was not allocated.
 */
#include "maplib/codecs/gif/CGifFile.h"
#include "tests/support/LeftBeside.h"

#include "GifStreams.h"
#include "tests/maplib/DiagnosticCapture.h"
#include "../TestFolder.h"
#include "tests/support/AddressSpaceLimit.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>

namespace {

using giftest::Colour;

// Four entries fit the layout's default code size of 2 bits. Entry 0 is red, so pixels filled in
// with index 0 after the data ends can be told from black.
const std::vector<Colour> kFour = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {10, 20, 30}};

// Gives the red, green, blue bytes GIFRead should return. The indices must be in picture order,
// top row first, and below the table's size, as the lookup is unchecked.
std::vector<std::uint8_t> Expected(const std::vector<Colour>& table, const std::vector<std::uint8_t>& rowsInOrder)
{
    std::vector<std::uint8_t> rgb;
    for (std::uint8_t i : rowsInOrder) {
        rgb.push_back(table[i].r);
        rgb.push_back(table[i].g);
        rgb.push_back(table[i].b);
    }
    return rgb;
}

// Decodes from memory under the name "in.gif", which the expected error texts and diagnostics
// repeat. The sizes start at 0 and are copied out only to the pointers given.
std::vector<std::uint8_t> Read(CGifFile& gif, const std::vector<std::uint8_t>& stream, unsigned* w = nullptr, unsigned* h = nullptr)
{
    unsigned width = 0;
    unsigned height = 0;
    auto picture = gif.GIFRead(std::span<const std::uint8_t>(stream), &width, &height, "in.gif");
    if (w)
        *w = width;
    if (h)
        *h = height;
    return picture;
}

using TempFolder = TestFolder;

TEST(CGifFile, ReadsBothVersionsAndSkipsExtensions)
{
    for (const char* version : {"87a", "89a"}) {
        for (bool extensions : {false, true}) {
            giftest::Layout layout;
            layout.version = version;
            layout.width = 3;
            layout.height = 2;
            layout.global = kFour;
            layout.extensions = extensions;
            layout.indices = {0, 1, 2, 3, 2, 1};
            CGifFile gif;
            unsigned w = 0;
            unsigned h = 0;
            EXPECT_EQ(Read(gif, giftest::Build(layout), &w, &h), Expected(kFour, layout.indices)) << version << extensions;
            EXPECT_EQ(w, 3u);
            EXPECT_EQ(h, 2u);
            EXPECT_EQ(gif.ErrorText(), "No Error");
        }
    }
}

TEST(CGifFile, InterlacedRowsFollowThePasses)
{
    // Maps each row in file order to its row in the picture. The passes take every 8th row from 0,
    // every 8th from 4, every 4th from 2 and every 2nd from 1: height 10 gives 0 8, 4, 2 6, 1 3 5
    // 7 9, while height 3 has nothing in the second pass.
    struct Case { unsigned height; std::vector<std::uint8_t> rowOfFileRow; };
    for (const Case& c : {Case{10, {0, 8, 4, 2, 6, 1, 3, 5, 7, 9}}, Case{3, {0, 2, 1}}, Case{1, {0}}}) {
        std::vector<Colour> table;
        for (int i = 0; i < 16; ++i)
            table.push_back({static_cast<std::uint8_t>(i * 10), 0, 0});
        giftest::Layout layout;
        layout.height = c.height;
        layout.global = table;
        layout.interlaced = true;
        // Row numbers up to 9 serve as indices here and do not fit the default 2 bits.
        layout.codeSize = 4;
        for (unsigned k = 0; k < c.height; ++k)
            layout.indices.push_back(static_cast<std::uint8_t>(k));
        std::vector<std::uint8_t> rows(c.height);
        // Inverts the mapping: at height 10, file row 1 belongs at picture row 8, so rows[8] is 1.
        // Each row is one pixel whose colour tells which file row landed there.
        for (unsigned k = 0; k < c.height; ++k)
            rows[c.rowOfFileRow[k]] = static_cast<std::uint8_t>(k);
        CGifFile gif;
        EXPECT_EQ(Read(gif, giftest::Build(layout)), Expected(table, rows)) << c.height;
    }
}

TEST(CGifFile, LocalTableWinsOverTheGlobalOne)
{
    // Shares no colour with kFour, so a lookup in the wrong table shows in every pixel.
    const std::vector<Colour> local = {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}, {11, 12, 13}};
    giftest::Layout layout;
    layout.width = 4;
    layout.global = kFour;
    layout.local = local;
    layout.indices = {3, 2, 1, 0};
    CGifFile gif;
    EXPECT_EQ(Read(gif, giftest::Build(layout)), Expected(local, layout.indices));
}

TEST(CGifFile, NoTableMeansBlackNeverAnEarlierFilesColours)
{
    CGifFile gif;
    giftest::Layout withTable;
    withTable.global = kFour;
    withTable.indices = {0};
    // The second read proves nothing unless this one succeeded with the same reader: a table left
    // over from it would turn the next picture red instead of black.
    ASSERT_EQ(Read(gif, giftest::Build(withTable)), Expected(kFour, {0}));
    giftest::Layout without;
    without.indices = {0};
    EXPECT_EQ(Read(gif, giftest::Build(without)), std::vector<std::uint8_t>(3, 0));
}

TEST(CGifFile, AspectOtherThanSquareIsNotedAndReadingGoesOn)
{
    struct Case { std::uint8_t aspect; const char* text; };
    // The format's ratio is (aspect + 15) / 64, with 0 for no information: 49 gives exactly 1, and
    // 17 gives 0.5, which draws the note without stopping the read.
    for (const Case& c : {Case{0, "No Error"}, Case{49, "No Error"}, Case{17, "Non-square pixels in GIF image.\nIgnoring that fact..."}}) {
        giftest::Layout layout;
        layout.global = kFour;
        layout.aspect = c.aspect;
        layout.indices = {2};
        CGifFile gif;
        EXPECT_EQ(Read(gif, giftest::Build(layout)), Expected(kFour, {2}));
        EXPECT_EQ(gif.ErrorText(), c.text);
    }
}

// A good 2 × 1 file with a global table of 4 and a local one of 4, cut or patched.
std::vector<std::uint8_t> GoodFile(bool local)
{
    giftest::Layout layout;
    layout.width = 2;
    layout.global = kFour;
    if (local)
        layout.local = kFour;
    layout.indices = {1, 2};
    return giftest::Build(layout);
}

TEST(CGifFile, FailuresGiveTheirTexts)
{
    // Offsets into GoodFile: 6 bytes of signature and version plus 7 of screen descriptor, then 4
    // colours of 3 bytes, then the comma, four 16-bit words and a flag byte. Hence 13, 25 and 35.
    // With a local table the code size comes 12 bytes later, at 47.
    const std::size_t screenEnd = 13;
    const std::size_t globalEnd = screenEnd + 12;
    const std::size_t descriptorEnd = globalEnd + 10;
    struct Case {
        const char* what;
        bool local;
        std::size_t cut;                 // keep this many bytes (0: all)
        std::size_t patchAt;             // with patch bytes at this offset
        std::vector<std::uint8_t> patch;
        const char* text;
    };
    // The comma is at globalEnd, the width 5 bytes on and the height 7. Four 0xFF bytes from the
    // width on therefore set both sides to 65535, which is 4294836225 pixels.
    const std::vector<Case> cases = {
        {"short magic", false, 5, 0, {}, "Error reading GIF Magic #\nin.gif"},
        {"not a gif", false, 0, 0, {'P', 'N', 'G'}, "Error, in.gif is not a valid .GIF file"},
        {"version 88a", false, 0, 3, {'8', '8', 'a'}, "Error, Bad GIF Version number"},
        {"short screen", false, 10, 0, {}, "Error, failed to GIF read screen descriptor.\nGiving up"},
        {"short global table", false, screenEnd + 5, 0, {}, "Error reading GIF colormap"},
        {"no image", false, globalEnd, 0, {}, "Unexpected EOF in GIF.\nGiving up"},
        {"extension label missing", false, globalEnd + 1, globalEnd, {'!'}, "Error on extension read.\nGiving up"},
        {"short descriptor", false, globalEnd + 6, 0, {}, "Error on dimension read\nGiving up"},
        {"width 0", false, 0, globalEnd + 5, {0, 0}, "Error on dimension read\nGiving up"},
        {"height 0", false, 0, globalEnd + 7, {0, 0}, "Error on dimension read\nGiving up"},
        {"above 64 Mpixels", false, 0, globalEnd + 5, {0xFF, 0xFF, 0xFF, 0xFF},
         "Out of Memory in GIFRead\n65535 × 65535 pixels, over the pixel limit of 67108864"},
        {"code size 12", false, 0, descriptorEnd, {12}, "Error on dimension read\nGiving up"},
        {"code size missing, global", false, descriptorEnd, 0, {}, "Error reading GIF file\nGIFScreen Colormap\nGiving up"},
        {"short local table", true, descriptorEnd + 4, 0, {}, "Error reading GIF colormap\nGiving up"},
        {"code size missing, local", true, descriptorEnd + 12, 0, {}, "Error reading GIF file\nLocalColorMap\nGiving up"},
    };
    for (const Case& c : cases) {
        std::vector<std::uint8_t> file = GoodFile(c.local);
        // Patches overwrite bytes in place and never lengthen the file. The cut comes afterwards,
        // so the extension case turns the comma into '!' and then ends right behind it, at 26
        // bytes.
        if (!c.patch.empty())
            std::copy(c.patch.begin(), c.patch.end(), file.begin() + static_cast<std::ptrdiff_t>(c.patchAt));
        if (c.cut)
            file.resize(c.cut);
        CGifFile gif;
        unsigned w = 77;
        DiagnosticCapture told;
        EXPECT_TRUE(Read(gif, file, &w).empty()) << c.what;
        EXPECT_EQ(gif.ErrorText(), c.text) << c.what;
        // The same text reaches the diagnostics, naming the stream and how far it was read.
        ASSERT_EQ(told.records.size(), 1u) << c.what;
        EXPECT_EQ(told.records[0].level, DiagnosticLevel::Reason) << c.what;
        EXPECT_EQ(told.records[0].text, c.text) << c.what;
        EXPECT_EQ(told.records[0].file, "in.gif") << c.what;
        EXPECT_EQ(told.records[0].unit, DiagnosticUnit::Offset) << c.what;
        // The position is bounded for every case but pinned for two: 6 after a complete but wrong
        // magic, and 26 for the short descriptor, just past the comma, so the bytes of the failed
        // read are not counted.
        EXPECT_LE(told.records[0].position, static_cast<std::int64_t>(file.size())) << c.what;
        if (std::string(c.what) == "not a gif" || std::string(c.what) == "short descriptor")
            EXPECT_EQ(told.records[0].position, std::string(c.what) == "not a gif" ? 6 : static_cast<std::int64_t>(globalEnd + 1)) << c.what;
    }
}

TEST(CGifFile, DataEndingEarlyKeepsWhatWasDecoded)
{
    giftest::Layout layout;
    layout.width = 4;
    layout.height = 4;
    layout.global = kFour;
    layout.indices.assign(16, 2);
    // At code size 2, LiteralData puts a clear code before every index, since its run is 8 - 4 - 3
    // = 1. Three bytes hold eight 3-bit codes, so the first sub-block carries four whole pixels.
    layout.blockSize = 3;
    std::vector<std::uint8_t> file = giftest::Build(layout);
    // Keep the code size byte, the first 3-byte sub-block and part of the second.
    const std::size_t data = 13 + 12 + 10 + 1;
    // Four bytes are the first sub-block with its length byte; two more are the second's length
    // byte and one of the 3 data bytes it promises.
    file.resize(data + 4 + 2);
    CGifFile gif;
    const auto picture = Read(gif, file);
    ASSERT_EQ(picture.size(), 48u);
    // The first sub-block holds whole codes of the first pixels: they came through.
    EXPECT_EQ(std::vector<std::uint8_t>(picture.begin(), picture.begin() + 6), Expected(kFour, {2, 2}));
    // The rest decodes as index 0 once the data has ended.
    EXPECT_EQ(std::vector<std::uint8_t>(picture.end() - 3, picture.end()), Expected(kFour, {0}));
}

TEST(CGifFile, PathsAndTheirTexts)
{
    CGifFile gif;
    unsigned w = 0;
    unsigned h = 0;
    EXPECT_TRUE(gif.GIFRead(std::string(), &w, &h).empty());
    EXPECT_EQ(gif.ErrorText(), "No Name Given");
    // A file that cannot be read keeps the reader's words and says why on a line of its own.
    const std::string fifo = std::filesystem::temp_directory_path() / ("gif-fifo-" + std::to_string(::getpid()));
    // Opening a FIFO for reading normally blocks until a writer appears, and none ever does here,
    // so a reader that opened it plainly would hang the test. The process id in the name keeps
    // parallel runs apart.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    struct Case {
        std::string path;
        std::string reason;
    };
    const std::vector<Case> cases{
        {"/nonexistent/none.gif", "/nonexistent/none.gif: No such file or directory"},
        {fifo, fifo + ": no regular file"},
        {"/dev/zero", "/dev/zero: no regular file"},
    };
    for (const Case& c : cases) {
        DiagnosticCapture told;
        EXPECT_TRUE(gif.GIFRead(c.path, &w, &h).empty());
        EXPECT_EQ(gif.ErrorText(), "Cant open GIF :\n" + c.path + "\n" + c.reason);
        ASSERT_EQ(told.records.size(), 1u);
        EXPECT_EQ(told.records[0].level, DiagnosticLevel::Reason);
        EXPECT_EQ(told.records[0].text, gif.ErrorText());
        EXPECT_EQ(told.records[0].file, c.path);
        EXPECT_EQ(told.records[0].unit, DiagnosticUnit::None);
    }
    std::filesystem::remove(fifo);
}

// An odd scale makes all 256 values distinct, so a wrong index cannot pass unseen. Entry 100 is
// 100 at scale 1, 300 & 255 = 44 at scale 3 and 700 & 255 = 188 at scale 7.
std::vector<int> Ramp(int scale)
{
    std::vector<int> values(256);
    for (int i = 0; i < 256; ++i)
        values[i] = (i * scale) & 0xFF;
    return values;
}

// The sub-blocks after the LZW code size byte, as lengths, up to the terminator.
std::vector<std::size_t> SubBlocks(const std::vector<std::uint8_t>& stream)
{
    std::vector<std::size_t> lengths;
    // Header, 256-entry global table, image descriptor and code size byte: 792 bytes, right only
    // for streams with a full global table and no extensions.
    std::size_t at = 13 + 768 + 10 + 1;
    while (at < stream.size() && stream[at] != 0) {
        lengths.push_back(stream[at]);
        at += 1 + stream[at];
    }
    return lengths;
}

TEST_F(TempFolder, WriteThenReadGivesThePaletteColours)
{
    const std::vector<int> red = Ramp(1);
    const std::vector<int> green = Ramp(3);
    const std::vector<int> blue = Ramp(7);
    struct Case { unsigned width, height; int colours; };
    for (const Case& c : {Case{2, 2, 4}, Case{1, 1, 1}, Case{300, 200, 256}, Case{640, 480, 3}, Case{517, 389, 256}}) {
        std::mt19937 random(c.width * 31 + c.height);
        std::vector<std::uint8_t> indices(std::size_t{c.width} * c.height);
        for (auto& index : indices)
            index = static_cast<std::uint8_t>(random() % c.colours);
        const std::string path = (folder_ / "out.gif").string();
        CGifFile gif;
        ASSERT_EQ(gif.GIFWrite(indices.data(), path, c.width, c.height, 0, red.data(), green.data(), blue.data()), 1);
        EXPECT_TRUE(LeftBeside(path).empty());

        std::ifstream in(path, std::ios::binary);
        // The extra parentheses around the first iterator keep this from being parsed as a
        // function declaration.
        const std::vector<std::uint8_t> stream((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(std::vector<std::uint8_t>(stream.begin(), stream.begin() + 6), (std::vector<std::uint8_t>{'G', 'I', 'F', '8', '7', 'a'}));
        // The top bit announces a global table and the low three bits, 7, give it 2^(7+1) = 256
        // entries, even for the one-colour case. SubBlocks relies on that size.
        EXPECT_EQ(stream[10], 0xE7);
        for (std::size_t length : SubBlocks(stream))
            EXPECT_LE(length, 254u);
        EXPECT_EQ(stream.back(), ';');

        unsigned w = 0;
        unsigned h = 0;
        const auto picture = gif.GIFRead(path, &w, &h);
        ASSERT_EQ(w, c.width);
        ASSERT_EQ(h, c.height);
        ASSERT_EQ(picture.size(), indices.size() * 3);
        // Mismatches are counted and checked once, as a check per pixel could print 307200
        // failures for the 640 x 480 case.
        std::size_t wrong = 0;
        for (std::size_t i = 0; i < indices.size(); ++i)
            wrong += picture[i * 3] != red[indices[i]] || picture[i * 3 + 1] != green[indices[i]] || picture[i * 3 + 2] != blue[indices[i]];
        EXPECT_EQ(wrong, 0u) << c.width << " x " << c.height;
    }
}

TEST_F(TempFolder, WriteFailuresLeaveNoFile)
{
    const std::vector<int> grey = Ramp(1);
    const std::vector<std::uint8_t> indices(4, 1);
    CGifFile gif;
    EXPECT_EQ(gif.GIFWrite(indices.data(), (folder_ / "missing" / "out.gif").string(), 2, 2, 0, grey.data(), grey.data(), grey.data()), 0);
    EXPECT_EQ(gif.ErrorText(), "Can't open GIF for writing");
    const std::string path = (folder_ / "out.gif").string();
    EXPECT_EQ(gif.GIFWrite(indices.data(), path, 0, 2, 0, grey.data(), grey.data(), grey.data()), 0);
    // 70000 does not fit the format's 16-bit width. The array holds only 4 indices, so the refusal
    // has to come before the pixels are read.
    EXPECT_EQ(gif.GIFWrite(indices.data(), path, 70000, 1, 0, grey.data(), grey.data(), grey.data()), 0);
    EXPECT_TRUE(std::filesystem::is_empty(folder_));
}

TEST(CGifFile, SwapRedBlue)
{
    std::vector<std::uint8_t> buffer = {1, 2, 3, 4, 5, 6};
    EXPECT_EQ(CGifFile::SwapRedBlue(buffer.data(), 2, 1), 1);
    EXPECT_EQ(buffer, (std::vector<std::uint8_t>{3, 2, 1, 6, 5, 4}));
    // Swapping again restores the buffer. Taking the same 6 bytes as two rows of one pixel also
    // shows that rows follow each other without padding.
    EXPECT_EQ(CGifFile::SwapRedBlue(buffer.data(), 1, 2), 1);
    EXPECT_EQ(buffer, (std::vector<std::uint8_t>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(CGifFile::SwapRedBlue(nullptr, 1, 1), 0);
}

} // namespace

namespace {

// An interlaced image whose data ends after its first row: every other row is index 0, passes and all.
TEST(CGifFile, InterlacedDataEndingEarlyFillsTheRestWithIndexZero)
{
    giftest::Layout layout;
    layout.width = 3;
    layout.height = 9;
    layout.global = kFour;
    layout.interlaced = true;
    layout.indices = {2, 2, 2};
    // Without an end code the decoder is not told to stop after three pixels and meets the end of
    // the data with 24 still due.
    layout.endCode = false;
    const std::vector<std::uint8_t> file = giftest::Build(layout);
    CGifFile gif;
    const auto picture = Read(gif, file);
    ASSERT_EQ(picture.size(), 81u);
    EXPECT_EQ(std::vector<std::uint8_t>(picture.begin(), picture.begin() + 9), Expected(kFour, {2, 2, 2}));
    std::vector<std::uint8_t> red;
    // Eight remaining rows of 3 pixels, in entry 0 of kFour.
    for (int i = 0; i < 24; ++i)
        red.insert(red.end(), {255, 0, 0});
    EXPECT_EQ(std::vector<std::uint8_t>(picture.begin() + 9, picture.end()), red);
}

} // namespace

namespace {

// 35 bytes that claim an 8192 × 8192 picture (64 Mi pixels, 192 MiB of red-green-blue): a screen and
// an image of that size and one data block of 8 bytes.
std::vector<std::uint8_t> HugeClaim()
{
    // Sizes are little-endian words: 0x00, 0x20 is 0x2000 = 8192. Both flag bytes are 0, so there
    // is no colour table, and the last two 8s are the code size and the sub-block length.
    std::vector<std::uint8_t> gif = {'G', 'I', 'F', '8', '9', 'a', 0x00, 0x20, 0x00, 0x20, 0x00, 0x00, 0x00,
                                     ',', 0, 0, 0, 0, 0x00, 0x20, 0x00, 0x20, 0x00, 8, 8};
    gif.insert(gif.end(), {0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x00, ';'});
    return gif;
}

}  // namespace

// The caller's pixel limit refuses the picture before anything is allocated for it. The child has
// 64 MiB of address space to spare: the decoder's own 64 Mi pixel limit lets the picture through and
// its allocation fails there, the caller's limit refuses it untouched.
TEST(CGifFileDeathTest, APictureOverTheCallersLimitIsRefusedBeforeItsPixelsAreAllocated)
{
    const std::vector<std::uint8_t> gif = HugeClaim();
    ASSERT_EQ(gif.size(), 35u);
    // The statement runs in a child process, so the limit does not touch the other tests. Its exit
    // code names the outcome: 3 if the limit could not be set, 1 if the refusal or its text was
    // wrong, 2 if the second read did not run out of memory, 0 for success.
    EXPECT_EXIT(
        {
            if (!LimitAddressSpace(64u << 20))
                std::_Exit(3);
            CGifFile limited;
            unsigned width = 0;
            unsigned height = 0;
            const auto refused = limited.GIFRead(std::span<const std::uint8_t>(gif), &width, &height, "reply", 800 * 600);
            if (!refused.empty() || limited.ErrorText().rfind("Out of Memory in GIFRead\n", 0) != 0 ||
                limited.ErrorText().find("over the pixel limit of 480000") == std::string::npos)
                std::_Exit(1);
            try {
                // Serves as the control: the same stream without the caller's limit has to fail on
                // allocation, or the refusal above would say nothing about memory.
                CGifFile unlimited;
                unlimited.GIFRead(std::span<const std::uint8_t>(gif), &width, &height, "reply");
            } catch (const std::bad_alloc&) {
                std::_Exit(0);
            }
            std::_Exit(2);  // the child's limit would not have caught an allocation
        },
        ::testing::ExitedWithCode(0), "");
}
