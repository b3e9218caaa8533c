/*
 * Writes drawings in the binary DXB form, reads them back and checks exact sizes, offsets and
 * refusal reasons. As the tests use it, an image is a 60-byte head with four table counts at bytes
 * 44 to 56, then the table records, a 4-byte entity count and the entities. With no tables the
 * count sits at byte 60 and the first entity at 64, which is where the fixed offsets come from.
 * The last test covers the quick checks that guess a file's kind from its first bytes.
 */
#include "maplib/formats/dxf/CDxf.h"
#include "tests/maplib/DiagnosticCapture.h"
#include "tests/maplib/formats/dxf/DxfText.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <cstring>
#include <fstream>
#include <iterator>

namespace {

using namespace dxftest;

// A file that cannot be opened gives an empty vector, so a failed write shows up as a wrong size.
std::vector<std::uint8_t> FileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Copies the bytes because an offset such as 64 + 18 = 82 is not aligned for a 4-byte read. The
// caller must make sure that four bytes remain at the offset.
std::int32_t Int32At(const std::vector<std::uint8_t>& bytes, std::size_t at)
{
    std::int32_t value;
    std::memcpy(&value, bytes.data() + at, 4);
    return value;
}

// Each test gets its own temporary folder, removed with the fixture, so file names may repeat
// between tests.
struct Dxb : testing::Test {
    std::string Path(const char* name) const { return (dir.path() + "/" + name).toStdString(); }
    QTemporaryDir dir;
};

TEST_F(Dxb, EmptyDrawingAndTextRecordSizes)
{
    CDxf empty;
    ASSERT_EQ(empty.Write(Path("empty")), 1);
    // Write added the missing extension. The 64 bytes are the 60-byte head and an entity count of
    // zero.
    EXPECT_EQ(FileBytes(Path("empty.dxb")).size(), 64u);

    CDxf text;
    auto record = std::make_unique<DXF_TEXT>();
    record->text = "ABCDE";
    text.m_entities.push_back(std::move(record));
    ASSERT_EQ(text.Write(Path("text.DxB")), 1);  // a ".dxb" in any case is kept
    // A text record is 100 bytes plus its characters, so five characters make 105.
    EXPECT_EQ(FileBytes(Path("text.DxB")).size(), 64u + 105u);
}

TEST_F(Dxb, CodedValuesRoundToHundredths)
{
    CDxf dxf;
    auto point = std::make_unique<DXF_POINT>();
    point->x = 1234.56;
    point->y = -7.9;
    point->color = 3;
    dxf.m_entities.push_back(std::move(point));
    ASSERT_EQ(dxf.Write(Path("point.dxb")), 1);
    const auto bytes = FileBytes(Path("point.dxb"));
    ASSERT_EQ(bytes.size(), 64u + 26u);
    // Coordinates are stored as whole hundredths, 1234.56 as 123456. The product may fall just
    // below a whole number in floating point, so cutting off the fraction instead of rounding
    // could lose one.
    EXPECT_EQ(Int32At(bytes, 64 + 18), 123456);
    EXPECT_EQ(Int32At(bytes, 64 + 22), -790);
    CDxf back;
    ASSERT_EQ(back.ReadByte(bytes.data(), bytes.size()), 1);
    const auto& read = dynamic_cast<const DXF_POINT&>(*back.m_entities.at(0));
    EXPECT_NEAR(read.x, 1234.56, 1e-9);
    EXPECT_NEAR(read.y, -7.9, 1e-9);
    EXPECT_EQ(read.color, 3);
}

TEST_F(Dxb, WriteReadWriteGivesTheSameBytes)
{
    std::string entities = Groups({{0, "POINT"}, {8, "ROAD"}, {10, "1.25"}, {20, "2.5"}, {0, "CIRCLE"}, {10, "5"},
                                   {20, "5"}, {40, "2"}, {0, "LINE"}, {10, "1"}, {20, "2"}, {11, "3"}, {21, "4"},
                                   {0, "LWPOLYLINE"}, {90, "3"}, {10, "1"}, {20, "2"}, {10, "3"}, {20, "4"},
                                   {10, "5"}, {20, "6.75"}, {0, "ARC"}, {10, "0"}, {20, "0"}, {40, "10"}, {50, "0"},
                                   {51, "90"}, {0, "TEXT"}, {10, "1"}, {20, "2"}, {40, "2.5"}, {1, "\xB0\xA1\xB3\xAA"},  // 가나 in CP949
                                   {0, "SOLID"}, {10, "0"}, {20, "0"}, {11, "10"}, {21, "0"}, {12, "0"}, {22, "10"},
                                   {13, "10"}, {23, "10"}});
    CDxf dxf;
    ASSERT_EQ(Load(dxf, Drawing(entities)), 1);
    // A region is added by hand, so this kind of record goes through the round trip as well, as
    // the eighth entity.
    dxf.m_entities.push_back(std::make_unique<DXF_REGION>());
    ASSERT_EQ(dxf.Write(Path("first.dxb")), 1);
    const auto first = FileBytes(Path("first.dxb"));
    EXPECT_EQ(Int32At(first, 56), 2);  // the two layers are written
    CDxf second;
    ASSERT_EQ(second.Read(Path("first.dxb").c_str()), 1);
    // The table records in the image are stepped over and not stored, yet the entities behind them
    // must still be found.
    EXPECT_EQ(second.m_nLayer, 0);
    ASSERT_EQ(second.m_entities.size(), dxf.m_entities.size());
    // The text came in as CP949 bytes and is UTF-8 after the round trip.
    EXPECT_EQ(dynamic_cast<const DXF_TEXT&>(*second.m_entities[5]).text, "가나");
    EXPECT_EQ(dynamic_cast<const DXF_POLYLINE&>(*second.m_entities[3]).points.size(), 3u);
    EXPECT_DOUBLE_EQ(second.GetBound().minx, 1.5);
    ASSERT_EQ(second.Write(Path("second.dxb")), 1);
    CDxf third;
    ASSERT_EQ(third.Read(Path("second.dxb").c_str()), 1);
    ASSERT_EQ(third.Write(Path("third.dxb")), 1);
    const auto secondBytes = FileBytes(Path("second.dxb"));
    // The second and third files are compared, not the first: the first carries table records that
    // reading drops, so it can never match a file written from what was read.
    EXPECT_EQ(secondBytes, FileBytes(Path("third.dxb")));
    // The four table counts, all zero because the drawing that was read holds no tables.
    for (const std::size_t at : {44u, 48u, 52u, 56u})
        EXPECT_EQ(Int32At(secondBytes, at), 0);
}

TEST_F(Dxb, LayerRecordsAreWrittenAndNotReadBack)
{
    std::string layers = Groups({{0, "SECTION"}, {2, "TABLES"}, {0, "TABLE"}, {2, "LTYPE"}, {0, "LTYPE"},
                                 {2, "CONT"}, {73, "0"}, {0, "ENDTAB"}, {0, "TABLE"}, {2, "LAYER"}});
    for (int i = 0; i < 12; ++i)
        layers += Groups({{0, "LAYER"}, {2, "L" + std::to_string(i)}, {6, "CONT"}, {62, "1"}});
    layers += Groups({{0, "ENDTAB"}, {0, "ENDSEC"}});
    CDxf dxf;
    ASSERT_EQ(Load(dxf, kHeader + layers + kBlocks + Groups({{0, "SECTION"}, {2, "ENTITIES"}, {0, "ENDSEC"}})), 1);
    ASSERT_EQ(dxf.Write(Path("layers.dxb")), 1);
    const auto bytes = FileBytes(Path("layers.dxb"));
    EXPECT_EQ(Int32At(bytes, 56), 12);
    // The head and entity count take 64 bytes, the records of the other tables 44 and 68, and
    // twelve layers 52 each: 800 in all.
    EXPECT_EQ(bytes.size(), 64u + 44u + 68u + 12u * 52u);
    char name[4];
    // The layers follow the 60-byte head and the other tables, so the twelfth starts at 60 + 44 +
    // 68 + 572 = 744. Its name comes first in the record, and four bytes hold L11 with its
    // terminator.
    std::memcpy(name, bytes.data() + 60 + 44 + 68 + 52 * 11, 4);
    EXPECT_STREQ(name, "L11");
}

TEST_F(Dxb, BrokenImagesFailAndKeepTheDrawing)
{
    CDxf source;
    auto line = std::make_unique<DXF_LINE>();
    line->x2 = 10;
    source.m_entities.push_back(std::move(line));
    auto text = std::make_unique<DXF_TEXT>();
    text->text = "ABC";
    source.m_entities.push_back(std::move(text));
    ASSERT_EQ(source.Write(Path("good.dxb")), 1);
    const auto good = FileBytes(Path("good.dxb"));
    // The offsets in the cases below rest on this layout: a line of 34 bytes at 64, then a text of
    // 103 bytes at 98.
    ASSERT_EQ(good.size(), 64u + 34u + 103u);

    struct Case {
        const char* what;
        std::size_t at;
        std::int32_t value;  // written at `at` when the size is not cut
        std::size_t cut;     // bytes kept (0: all)
        // The reason told: where (the entity's index, or the offset) and the values refused.
        DiagnosticUnit unit;
        std::int64_t position;
        const char* told;
    };
    // A cut of 64 + 20 leaves 20 of the line's 34 bytes; 64 + 34 + 12 ends right after the text's
    // length, so 3 bytes are promised and 0 remain. A bad table count is reported at offset 44,
    // where the four counts start, even when the wrong one is at 56. Record positions count from
    // 0, so a claimed third entity fails at 2.
    const Case cases[] = {
        {"cut in the header", 0, 0, 30, DiagnosticUnit::None, -1, "30 bytes, shorter than the 60-byte head"},
        {"cut in a record", 0, 0, 64 + 20, DiagnosticUnit::Record, 0,
         "entity kind 3 cut off by the end of the file, nEntities=2"},
        {"cut in a text", 0, 0, 64 + 34 + 12, DiagnosticUnit::Record, 1, "a text of 3 bytes, 0 bytes left"},
        {"unknown kind", 64, 9, 0, DiagnosticUnit::Record, 0, "entity kind 9 unknown"},
        {"kind zero", 64, 0, 0, DiagnosticUnit::Record, 0, "entity kind 0 unknown"},
        {"table count above 2000", 56, 2001, 0, DiagnosticUnit::Offset, 44,
         "table counts nLtype=0, nStyle=0, nBlock=0, nLayer=2001: each from 0 to 2000"},
        {"negative table count", 44, -1, 0, DiagnosticUnit::Offset, 44,
         "table counts nLtype=-1, nStyle=0, nBlock=0, nLayer=0: each from 0 to 2000"},
        {"negative record count", 60, -1, 0, DiagnosticUnit::Offset, 60, "nEntities=-1: a negative count"},
        {"more records than the image holds", 60, 3, 0, DiagnosticUnit::Record, 2,
         "no entity kind: the file ends after 2 of nEntities=3"},
    };
    for (const Case& c : cases) {
        std::vector<std::uint8_t> bytes = good;
        // Each case makes one change to a fresh copy of the good image: either it is cut short or
        // four bytes are overwritten.
        if (c.cut)
            bytes.resize(c.cut);
        else
            std::memcpy(bytes.data() + c.at, &c.value, 4);
        CDxf dxf;
        // A drawing with one point stands in the way of each bad image; the good image has two
        // entities, so a count of 1 shows that nothing was replaced.
        dxf.m_entities.push_back(std::make_unique<DXF_POINT>());
        DiagnosticCapture capture;
        EXPECT_EQ(dxf.ReadByte(bytes.data(), bytes.size()), 0) << c.what;
        EXPECT_EQ(dxf.m_entities.size(), 1u) << c.what;
        ASSERT_EQ(capture.records.size(), 1u) << c.what;
        EXPECT_EQ(capture.records[0].level, DiagnosticLevel::Reason) << c.what;
        EXPECT_EQ(capture.records[0].unit, c.unit) << c.what;
        EXPECT_EQ(capture.records[0].position, c.position) << c.what;
        EXPECT_EQ(capture.records[0].text, std::string("binary drawing refused: ") + c.told) << c.what;
    }
    std::vector<std::uint8_t> longText = good;
    const std::int16_t length = 400;
    // The text's 16-bit length is 10 bytes into its record and the characters start at 12. Of the
    // record's 103 bytes 91 remain, so a length of 400 must be refused before any characters are
    // copied.
    std::memcpy(longText.data() + 64 + 34 + 10, &length, 2);
    CDxf dxf;
    {
        DiagnosticCapture capture;
        EXPECT_EQ(dxf.ReadByte(longText.data(), longText.size()), 0);
        ASSERT_EQ(capture.records.size(), 1u);
        EXPECT_EQ(capture.records[0].unit, DiagnosticUnit::Record);
        EXPECT_EQ(capture.records[0].position, 1);
        EXPECT_EQ(capture.records[0].text, "binary drawing refused: a text of 400 bytes, 91 bytes left");
    }
    {
        // A file read names itself.
        std::ofstream(Path("long.dxb"), std::ios::binary)
            .write(reinterpret_cast<const char*>(longText.data()), static_cast<std::streamsize>(longText.size()));
        DiagnosticCapture capture;
        EXPECT_EQ(dxf.Read(Path("long.dxb").c_str()), 0);
        ASSERT_EQ(capture.records.size(), 1u);
        EXPECT_EQ(capture.records[0].Context(), Path("long.dxb") + ", record 1");
    }
    // A null image is refused even when the size given with it is not zero.
    EXPECT_EQ(dxf.ReadByte(nullptr, 10), 0);
    EXPECT_EQ(dxf.Read(Path("missing.dxb").c_str()), 0);
    // After all these refusals the same object still takes a good image.
    ASSERT_EQ(dxf.ReadByte(good.data(), good.size()), 1);
    EXPECT_EQ(dxf.m_entities.size(), 2u);
    // Write does not create folders on the way; it returns 0 when the file cannot be made.
    EXPECT_EQ(source.Write(Path("no/such/folder/x.dxb")), 0);
}

}  // namespace

namespace {

TEST(DxfIdentify, TextAndBinaryDrawings)
{
    struct Case {
        std::string bytes;
        io::FileIdentity expected;
    };
    // Yes needs a first group of code 0 with SECTION, after any 999 comments; blanks before the
    // code and carriage returns do no harm. A code 0 with another value, or with none yet, is
    // Unsure. A first line that is no number, a zero byte or no bytes at all is No. The explicit
    // length 11 keeps the zero byte from ending the string.
    const Case cases[] = {
        {"0\nSECTION\n2\nHEADER\n", io::FileIdentity::Yes},
        {"  0\r\nSECTION\r\n", io::FileIdentity::Yes},
        {"999\ncomment\n0\nSECTION\n", io::FileIdentity::Yes},
        {"0\nPOINT\n", io::FileIdentity::Unsure},
        {"0\n", io::FileIdentity::Unsure},
        {"SECTION\n0\n", io::FileIdentity::No},
        {std::string("0\nSEC\0TION\n", 11), io::FileIdentity::No},
        {"", io::FileIdentity::No},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CDxf::Identify(reinterpret_cast<const std::uint8_t*>(c.bytes.data()), c.bytes.size()), c.expected)
            << c.bytes;
    const std::string drawing = Drawing("");
    EXPECT_EQ(CDxf::Identify(reinterpret_cast<const std::uint8_t*>(drawing.data()), drawing.size()),
              io::FileIdentity::Yes);

    std::vector<std::uint8_t> header(64, 0);
    // A head of zeros has valid counts but nothing that marks the format, so the answer stays
    // Unsure. One byte less is shorter than an empty drawing and gives No.
    EXPECT_EQ(CDxf::IdentifyBinary(header.data(), header.size()), io::FileIdentity::Unsure);
    EXPECT_EQ(CDxf::IdentifyBinary(header.data(), 63), io::FileIdentity::No);
    // One above the limit of 2000 that reading puts on each table count, here written to the third
    // of the four.
    const std::int32_t tooMany = 2001;
    std::memcpy(header.data() + 52, &tooMany, 4);
    EXPECT_EQ(CDxf::IdentifyBinary(header.data(), header.size()), io::FileIdentity::No);
}

}  // namespace
