// The library's GIF encoder: the stream it writes byte by byte for a tiny picture, its colour cube,
// the LZW coder through a full string table, and decoding of what it writes by Qt and by our reader.
#include "maplib/codecs/gif/CGifFile.h"
#include "tests/support/LeftBeside.h"
#include "maplib/codecs/gif/CGifWriter.h"

#include "tests/maplib/codecs/TestFolder.h"

#include <QImage>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <set>

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes ReadAll(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

QImage Decode(const Bytes& stream)
{
    return QImage::fromData(stream.data(), static_cast<int>(stream.size()), "GIF").convertToFormat(QImage::Format_RGB32);
}

// The colour the encoder gives a pixel: its 15-bit cell's table entry.
QRgb Reduced(const std::uint8_t* p) { return qRgb(p[0] & 0xF8, p[1] & 0xF8, p[2] & 0xF8); }

// The sub-block lengths of the image data (after the 792-byte head), up to the terminator.
std::vector<int> SubBlocks(const Bytes& stream)
{
    std::vector<int> lengths;
    std::size_t at = 792;
    while (at < stream.size() && stream[at] != 0) {
        lengths.push_back(stream[at]);
        at += 1 + stream[at];
    }
    return lengths;
}

// Walks the LZW codes of the image data as a decoder does and counts the clear codes read at 12 bits.
int ClearCodesAtTwelveBits(const Bytes& stream)
{
    Bytes data;
    std::size_t at = 792;
    while (at < stream.size() && stream[at] != 0) {
        data.insert(data.end(), stream.begin() + static_cast<std::ptrdiff_t>(at + 1),
                    stream.begin() + static_cast<std::ptrdiff_t>(at + 1 + stream[at]));
        at += 1 + stream[at];
    }
    std::size_t bit = 0;
    int width = 9, next = 258, clears = 0;
    bool first = true;
    while (bit + static_cast<std::size_t>(width) <= data.size() * 8) {
        int code = 0;
        for (int k = 0; k < width; ++k, ++bit)
            code |= ((data[bit / 8] >> (bit % 8)) & 1) << k;
        if (code == 256) {
            clears += width == 12;
            width = 9;
            next = 258;
            first = true;
            continue;
        }
        if (code == 257)
            break;
        if (!first && next < 4096 && ++next == (1 << width) && width < 12)
            ++width;
        first = false;
    }
    return clears;
}

class CGifWriterTest : public TestFolder {};

TEST_F(CGifWriterTest, OneWhitePixelIsTheKnownStream)
{
    const std::uint8_t white[3] = {255, 255, 255};
    const Bytes stream = CGifWriter::Encode(white, 1, 1);
    ASSERT_EQ(stream.size(), 799u);
    EXPECT_EQ(std::string(stream.begin(), stream.begin() + 6), "GIF87a");
    EXPECT_EQ(stream[6], 1);
    EXPECT_EQ(stream[8], 1);
    EXPECT_EQ(stream[10], 0xF7);
    EXPECT_EQ((Bytes{stream.begin() + 13, stream.begin() + 16}), (Bytes{0xF8, 0xF8, 0xF8}));
    // Every other entry of the table is 0.
    EXPECT_TRUE(std::all_of(stream.begin() + 16, stream.begin() + 781, [](std::uint8_t b) { return b == 0; }));
    EXPECT_EQ(stream[781], ',');
    EXPECT_EQ(stream[791], 8);
    // Codes 256, 0, 257 at 9 bits, the terminator and the trailer.
    EXPECT_EQ((Bytes{stream.end() - 7, stream.end()}), (Bytes{0x04, 0x00, 0x01, 0x04, 0x04, 0x00, 0x3B}));
    EXPECT_EQ(ClearCodesAtTwelveBits(stream), 0);  // its one clear code is at 9 bits

    EXPECT_EQ(CGifWriter().SaveToFile(Path("white.gif"), white, 1, 1), 1);
    EXPECT_EQ(ReadAll(Path("white.gif")), stream);
    Bytes buffer(799, 0xAA);
    EXPECT_EQ(CGifWriter().SaveToMemory(buffer.data(), buffer.size(), white, 1, 1), 799);
    EXPECT_EQ(buffer, stream);
}

TEST_F(CGifWriterTest, NothingIsWrittenForAnEmptyPictureOrAShortBuffer)
{
    const std::uint8_t pixel[3] = {1, 2, 3};
    CGifWriter writer;
    EXPECT_EQ(writer.SaveToFile(Path("a.gif"), nullptr, 1, 1), 0);
    EXPECT_EQ(writer.SaveToFile(Path("a.gif"), pixel, 0, 1), 0);
    EXPECT_EQ(writer.SaveToFile(Path("a.gif"), pixel, 1, 0), 0);
    EXPECT_EQ(writer.SaveToFile(Path("a.gif"), pixel, 65536, 1), 0);
    EXPECT_EQ(writer.SaveToFile((folder_ / "missing" / "a.gif").string(), pixel, 1, 1), 0);
    EXPECT_TRUE(std::filesystem::is_empty(folder_));

    Bytes buffer(798, 0xAA);
    EXPECT_EQ(writer.SaveToMemory(buffer.data(), buffer.size(), pixel, 1, 1), 0);
    EXPECT_EQ(buffer, Bytes(798, 0xAA));  // never written past its size, nor at all
    EXPECT_EQ(writer.SaveToMemory(nullptr, 1000, pixel, 1, 1), 0);
    EXPECT_EQ(writer.SaveToMemory(buffer.data(), buffer.size(), nullptr, 1, 1), 0);
    EXPECT_GE(CGifWriter::MaxStreamSize(1, 1), 799u);
}

TEST_F(CGifWriterTest, ColoursSharingACellComeOutAsOne)
{
    // (8, 16, 24) and (15, 23, 31) fall into one cell; (0, 0, 0) into another.
    const Bytes picture = {8, 16, 24, 15, 23, 31, 0, 0, 0, 9, 17, 25};
    const Bytes stream = CGifWriter::Encode(picture.data(), 2, 2);
    // Cube order: black first, then the other cell.
    EXPECT_EQ((Bytes{stream.begin() + 13, stream.begin() + 19}), (Bytes{0, 0, 0, 8, 16, 24}));
    const QImage image = Decode(stream);
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.pixel(0, 0), qRgb(8, 16, 24));
    EXPECT_EQ(image.pixel(1, 0), qRgb(8, 16, 24));
    EXPECT_EQ(image.pixel(0, 1), qRgb(0, 0, 0));
    EXPECT_EQ(image.pixel(1, 1), qRgb(8, 16, 24));
}

TEST_F(CGifWriterTest, CellsBeyondThe255thShareTheLastEntry)
{
    // 300 cells: red 0..9 × green 0..29 in steps of 8, blue 0.
    Bytes picture;
    for (int r = 0; r < 10; ++r)
        for (int g = 0; g < 30; ++g)
            picture.insert(picture.end(), {static_cast<std::uint8_t>(8 * r), static_cast<std::uint8_t>(8 * g), 0});
    const Bytes stream = CGifWriter::Encode(picture.data(), 300, 1);
    const std::uint8_t* table = stream.data() + 13;
    EXPECT_EQ(table[3 * 254], 8 * 8);  // cell 254 in cube order: red 8, green 14
    EXPECT_EQ(table[3 * 254 + 1], 8 * 14);
    EXPECT_EQ(table[3 * 255], 8 * 9);  // the last occupied cell
    EXPECT_EQ(table[3 * 255 + 1], 8 * 29);
    const QImage image = Decode(stream);
    ASSERT_EQ(image.width(), 300);
    EXPECT_EQ(image.pixel(254, 0), qRgb(64, 112, 0));
    for (const int x : {255, 270, 299})
        EXPECT_EQ(image.pixel(x, 0), qRgb(72, 232, 0)) << x;
}

TEST_F(CGifWriterTest, ARandomPictureFillsTheStringTableAndStillDecodes)
{
    // 512 × 512 random pixels of 200 colours: far more than 4096 strings, so the coder emits the
    // clear code at 12 bits many times and restarts at 9 bits.
    std::mt19937 random(7);
    std::vector<std::array<std::uint8_t, 3>> colours(200);
    for (auto& c : colours)
        c = {static_cast<std::uint8_t>(random()), static_cast<std::uint8_t>(random()), static_cast<std::uint8_t>(random())};
    const unsigned side = 512;
    Bytes picture(side * side * 3);
    for (std::size_t i = 0; i < side * side; ++i) {
        const auto& c = colours[random() % colours.size()];
        std::copy(c.begin(), c.end(), picture.begin() + static_cast<std::ptrdiff_t>(3 * i));
    }
    const Bytes stream = CGifWriter::Encode(picture.data(), side, side);
    ASSERT_LE(stream.size(), CGifWriter::MaxStreamSize(side, side));
    // Sub-blocks before the last hold exactly 255 bytes.
    const std::vector<int> blocks = SubBlocks(stream);
    ASSERT_GT(blocks.size(), 2u);
    EXPECT_TRUE(std::all_of(blocks.begin(), blocks.end() - 1, [](int n) { return n == 255; }));
    EXPECT_EQ(stream[stream.size() - 2], 0);
    EXPECT_EQ(stream.back(), 0x3B);
    EXPECT_GT(ClearCodesAtTwelveBits(stream), 0);

    const QImage image = Decode(stream);
    ASSERT_EQ(image.size(), QSize(512, 512));
    unsigned width = 0, height = 0;
    const Bytes ours = CGifFile().GIFRead(stream, &width, &height);
    ASSERT_EQ(ours.size(), picture.size());
    int wrong = 0;
    for (unsigned y = 0; y < side; ++y)
        for (unsigned x = 0; x < side; ++x) {
            const std::uint8_t* p = picture.data() + 3 * (y * side + x);
            const std::uint8_t* o = ours.data() + 3 * (y * side + x);
            wrong += image.pixel(static_cast<int>(x), static_cast<int>(y)) != Reduced(p);
            wrong += qRgb(o[0], o[1], o[2]) != Reduced(p);
        }
    EXPECT_EQ(wrong, 0);
}

TEST_F(CGifWriterTest, AFileAndMemoryGiveTheSameBytes)
{
    Bytes picture(37 * 11 * 3);
    for (std::size_t i = 0; i < picture.size(); ++i)
        picture[i] = static_cast<std::uint8_t>(i * 13);
    ASSERT_EQ(CGifWriter().SaveToFile(Path("p.gif"), picture.data(), 37, 11), 1);
    const Bytes file = ReadAll(Path("p.gif"));
    Bytes memory(CGifWriter::MaxStreamSize(37, 11));
    const int written = CGifWriter().SaveToMemory(memory.data(), memory.size(), picture.data(), 37, 11);
    ASSERT_EQ(written, static_cast<int>(file.size()));
    memory.resize(static_cast<std::size_t>(written));
    EXPECT_EQ(memory, file);
    EXPECT_TRUE(LeftBeside(Path("p.gif")).empty());
}

}  // namespace
