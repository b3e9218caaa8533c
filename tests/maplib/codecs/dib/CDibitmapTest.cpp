// The bitmap holder: reading a bitmap file image with every size checked, the copies it gives and
// takes, writing it back, and bad headers patched into one good file.
#include "maplib/codecs/dib/CDibitmap.h"
#include "maplib/codecs/Diagnostics.h"
#include "tests/support/FileSizeLimit.h"

#include <QDir>

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

namespace {

// A 24-bit 3 × 2 bitmap written by the holder itself from a known picture.
std::string GoodFile()
{
    gdi::Bitmap picture(3, 2);
    // Red and blue sit in opposite corners, so a flipped row order or swapped colour bytes would
    // change what the round trip reads back.
    picture.Image().setPixel(0, 0, qRgb(255, 0, 0));
    picture.Image().setPixel(2, 1, qRgb(0, 0, 255));
    CDibitmap holder;
    EXPECT_NE(holder.SetHbitmap(&picture, nullptr, nullptr), 0);
    std::ostringstream out;
    EXPECT_EQ(holder.AppendToFile(out), 1);
    return out.str();
}

// Copying bytes allows unaligned offsets such as 2. The value goes in with the host's byte order,
// which has to be little-endian to match the file, and the caller keeps offset + 4 within the
// string.
void Put32(std::string& bytes, std::size_t offset, std::uint32_t value) { std::memcpy(bytes.data() + offset, &value, 4); }
void Put16(std::string& bytes, std::size_t offset, std::uint16_t value) { std::memcpy(bytes.data() + offset, &value, 2); }

TEST(CDibitmap, ARoundTripKeepsThePixels)
{
    const std::string file = GoodFile();
    ASSERT_EQ(file.size(), 14u + 40 + 2 * 12);  // rows of 9 bytes padded to 12
    EXPECT_EQ(file.substr(0, 2), "BM");
    // The four extra bytes lie past the size the header declares, so they show whether reading
    // stops there or drains the stream.
    std::istringstream in(file + "tail");
    CDibitmap holder;
    ASSERT_EQ(holder.ReadFromFile(in), 1);
    EXPECT_EQ(in.tellg(), static_cast<std::streamoff>(file.size()));  // positioned after the bitmap
    EXPECT_EQ(holder.Width(), 3);
    EXPECT_EQ(holder.Height(), 2);
    EXPECT_EQ(holder.BitCount(), 24);
    const auto bitmap = holder.GetHbitmap(nullptr);
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(bitmap->Image().pixel(0, 0), qRgb(255, 0, 0));
    EXPECT_EQ(bitmap->Image().pixel(2, 1), qRgb(0, 0, 255));
    // GoodFile never sets this pixel, so the check relies on a new picture starting black.
    EXPECT_EQ(bitmap->Image().pixel(1, 1), qRgb(0, 0, 0));
    // Copies share the block.
    const CDibitmap copy = holder;
    // Addresses are compared because equal contents would also come from a deep copy.
    EXPECT_EQ(copy.Block().data(), holder.Block().data());
}

TEST(CDibitmap, BadHeadersLeaveTheHolderEmpty)
{
    struct Case {
        const char* name;
        std::size_t offset;
        int size;
        std::uint32_t value;
    };
    // Offsets count from the start of the 78-byte file, which holds 64 bytes after its 14-byte
    // file header. Height 3 needs 36 pixel bytes where 24 exist, 200 palette entries need 800
    // bytes, and 0x7FFFFFFF rows of 12 bytes would wrap to -12 in 32-bit arithmetic, slipping
    // under a plain size comparison.
    const Case cases[] = {
        {"type not BM", 0, 2, 0x4D43},
        {"file size below 54", 2, 4, 53},
        {"file size beyond the data", 2, 4, 5000},
        {"pixel offset past the file", 10, 4, 5000},
        {"pixel offset inside the header", 10, 4, 20},
        {"header size too small", 14, 4, 12},
        {"header size past the block", 14, 4, 4000},
        {"width 0", 18, 4, 0},
        {"negative width", 18, 4, 0xFFFFFFFF},
        {"height 0", 22, 4, 0},
        {"rows past the block", 22, 4, 3},
        {"huge height", 22, 4, 0x7FFFFFFF},
        {"planes 2", 26, 2, 2},
        {"bit count 16", 28, 2, 16},
        {"bit count 0", 28, 2, 0},
        {"run-length on 24 bits", 30, 4, 1},
        {"palette past the block", 46, 4, 200},
    };
    for (const Case& c : cases) {
        // A fresh file for each case keeps one patch from hiding behind an earlier one.
        std::string file = GoodFile();
        // Planes and bit count are neighbouring 2-byte fields: a 4-byte write at 26 would also
        // zero the bit count at 28, and the refusal would no longer prove the planes check.
        if (c.size == 2)
            Put16(file, c.offset, static_cast<std::uint16_t>(c.value));
        else
            Put32(file, c.offset, c.value);
        std::istringstream in(file);
        CDibitmap holder;
        EXPECT_EQ(holder.ReadFromFile(in), 0) << c.name;
        EXPECT_TRUE(holder.IsEmpty()) << c.name;
        EXPECT_EQ(holder.GetHbitmap(nullptr), nullptr) << c.name;
    }
    // Cut short.
    const std::string file = GoodFile();
    // The cuts fall before any data, inside the file header, right after it, inside the pixels,
    // and one byte short of the full 78.
    for (std::size_t length : {0u, 10u, 14u, 60u, 77u}) {
        std::istringstream in(file.substr(0, length));
        CDibitmap holder;
        EXPECT_EQ(holder.ReadFromFile(in), 0) << length;
    }
}

TEST(CDibitmap, EightBitBitmapsKeepTheirPalette)
{
    // A 2 × 1 8-bit bitmap of four palette colours, the second pixel out of the palette.
    std::vector<std::uint8_t> block(40 + 16 + 4, 0);
    // A block has no file header, so its offsets are 14 lower than in a file: header size at 0,
    // width at 4, height at 8.
    const std::uint32_t values[] = {40, 2, 1};
    std::memcpy(block.data(), &values[0], 4);
    std::memcpy(block.data() + 4, &values[1], 4);
    std::memcpy(block.data() + 8, &values[2], 4);
    block[12] = 1;
    block[14] = 8;
    block[32] = 4;  // colours used
    // Palette entries start at 40 and store blue, green, red and a spare byte, so byte 50 is the
    // red of entry 2.
    block[40 + 4 * 2 + 2] = 200;  // colour 2: red 200
    // Pixels follow the palette at 40 + 16 = 56, with the 2-byte row padded to 4.
    block[56] = 2;
    // Index 9 has no entry among the four colours and is expected to read as black.
    block[57] = 9;
    CDibitmap holder(block);
    ASSERT_FALSE(holder.IsEmpty());
    const auto bitmap = holder.GetHbitmap(nullptr);
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(bitmap->Image().format(), QImage::Format_Indexed8);
    EXPECT_EQ(bitmap->Image().pixel(0, 0), qRgb(200, 0, 0));
    EXPECT_EQ(bitmap->Image().pixel(1, 0), qRgb(0, 0, 0));
    // Ten bytes cannot hold even the 40-byte header.
    EXPECT_TRUE(CDibitmap(std::vector<std::uint8_t>(10)).IsEmpty());
}

TEST(CDibitmap, EmptyHoldersWriteNothing)
{
    CDibitmap holder;
    std::ostringstream out;
    EXPECT_EQ(holder.AppendToFile(out), 0);
    EXPECT_TRUE(out.str().empty());
    EXPECT_EQ(holder.Save("/nonexistent/x.bmp"), 0);
    EXPECT_EQ(holder.SetHbitmap(nullptr, nullptr, nullptr), 0);

    QTemporaryDir dir;
    std::istringstream in(GoodFile());
    // The same holder is reused, so the refused calls above must leave it able to load.
    ASSERT_EQ(holder.ReadFromFile(in), 1);
    const std::string path = dir.filePath("x.bmp").toStdString();
    EXPECT_EQ(holder.Save(path.c_str()), 1);
    std::ifstream file(path, std::ios::binary);
    std::stringstream saved;
    saved << file.rdbuf();
    EXPECT_EQ(saved.str(), GoodFile());
    std::vector<std::string> told;
    const DiagnosticSink previous = SetDiagnosticSink([&told](const Diagnostic& d) { told.push_back(d.Line()); });
    EXPECT_EQ(holder.Save(dir.filePath("missing/x.bmp").toStdString().c_str()), 0);
    // The sink refers to the local vector, so it is replaced before an ASSERT can leave the
    // function.
    SetDiagnosticSink(previous);
    ASSERT_EQ(told.size(), 1u);
    EXPECT_NE(told[0].find("missing/x.bmp"), std::string::npos) << told[0];
}

// A full disk while a picture is exported over an older one keeps the older file whole, leaves no
// temporary file, and tells why.
TEST(CDibitmap, AFullDiskKeepsTheOlderFileAndTellsWhy)
{
    QTemporaryDir dir;
    const std::string path = dir.filePath("view.bmp").toStdString();
    std::ofstream(path, std::ios::binary) << "old picture";
    // At 24 bits this takes 200 rows of 600 bytes, about 120,000 bytes, far over the 4096 limit;
    // the 78-byte picture would fit.
    gdi::Bitmap picture(200, 200);
    picture.Image().fill(qRgb(10, 20, 30));
    CDibitmap holder;
    ASSERT_NE(holder.SetHbitmap(&picture, nullptr, nullptr), 0);

    std::vector<std::string> told;
    const DiagnosticSink previous = SetDiagnosticSink([&told](const Diagnostic& d) { told.push_back(d.Line()); });
    // Neither result of Save is -1, so the later check for 0 cannot pass without the call.
    int saved = -1;
    {
        FileSizeLimit full(4096);
        ASSERT_TRUE(full.Active());
        saved = holder.Save(path.c_str());
    }
    SetDiagnosticSink(previous);
    EXPECT_EQ(saved, 0);
    std::ifstream file(path, std::ios::binary);
    std::stringstream kept;
    kept << file.rdbuf();
    EXPECT_EQ(kept.str(), "old picture");
    // Hidden files are listed too, because a leftover temporary with a leading dot would otherwise
    // go unnoticed.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"view.bmp"});
    ASSERT_EQ(told.size(), 1u);
    EXPECT_NE(told[0].find(path), std::string::npos) << told[0];
    // EFBIG is the error for a write past the process's file size limit.
    EXPECT_NE(told[0].find(std::strerror(EFBIG)), std::string::npos) << told[0];
}

}  // namespace
