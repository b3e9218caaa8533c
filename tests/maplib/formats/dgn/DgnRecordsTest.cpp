/*
 * Checks how raw DGN bytes become numbers, names, text, colours and element walks. Most of the
 * record tests build a small design in memory with DgnBuilder, wrap its bytes at offset 0 as an
 * Elem_union, and step with GetNext past the 36-byte header to the element under test. The byte
 * vector stays in a named variable while its elements are in use. Expected values are worked out
 * from the byte layout, so a changed offset or walking rule shows up as a wrong number, level or
 * size.
 */
#include "maplib/formats/dgn/CDgnFile.h"
#include "tests/maplib/formats/dgn/DgnBuilder.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(DgnNumbers, FileFormsToNative)
{
    // The high word comes first and each word is low byte first, so these bytes are 0x8000 then
    // 0x0001, or 0x80000001. LongFromFile takes that as a signed value, -2147483647; RangeFromFile
    // also flips the top bit, which leaves 1.
    const std::uint8_t one[4] = {0x00, 0x80, 0x01, 0x00};
    EXPECT_EQ(dgn::RangeFromFile(one), 1);
    EXPECT_EQ(dgn::LongFromFile(one), -2147483647);

    struct Case {
        std::uint8_t bytes[8];
        double expected;
    };
    // The first word holds the sign in bit 15, then eight exponent bits biased by 128, over a
    // fraction that starts at 0.5. 0x4080 has exponent 129, so 0.5 * 2 = 1.0; 0x4000 has 128, so
    // 0.5; 0xC080 is 1.0 with the sign set. All zero bytes must give 0.0 and not a tiny power of
    // two.
    const Case cases[] = {
        {{0x80, 0x40, 0, 0, 0, 0, 0, 0}, 1.0},
        {{0x00, 0x40, 0, 0, 0, 0, 0, 0}, 0.5},
        {{0x80, 0xC0, 0, 0, 0, 0, 0, 0}, -1.0},
        {{0, 0, 0, 0, 0, 0, 0, 0}, 0.0},
        {{0x80, 0x40, 0, 0, 0, 0, 0x07, 0}, 1.0},  // the lowest three fraction bits are dropped
    };
    for (const Case& c : cases)
        EXPECT_EQ(dgn::DFloatFromFile(c.bytes), c.expected);

    std::uint8_t inPlace[8] = {0x80, 0x40, 0, 0, 0, 0, 0, 0};
    // The eight file bytes are replaced by a native double in the same place, so they are copied
    // out with memcpy before the compare.
    dgn::ConvertDFloat(inPlace);
    double value;
    std::memcpy(&value, inPlace, 8);
    EXPECT_EQ(value, 1.0);
}

TEST(DgnNumbers, DFloatKeepsTheFraction)
{
    std::uint8_t bytes[8];
    for (const double v : {3.25, -1234567.890625, 0.001, 6377397.155}) {
        DgnElement e(3, 1, 36);
        e.DFloat(40, v);
        std::memcpy(bytes, e.Finish().data() + 40, 8);
        // The tolerance is relative, a few units in the last place of a double, so the large and
        // the small values are held to the same precision.
        EXPECT_NEAR(dgn::DFloatFromFile(bytes), v, std::fabs(v) * 1e-15) << v;
    }
}

TEST(DgnRecords, Radix50Names)
{
    EXPECT_EQ(Radix50Decode(0), "   ");
    // Three characters share one word in base 40: 1683 = 1 * 1600 + 2 * 40 + 3, which is A, B, C.
    // Code 0 is a space, 27 to 29 are the three signs below, and the digits run from 30 to 39.
    EXPECT_EQ(Radix50Decode(1683), "ABC");
    EXPECT_EQ(Radix50Decode(27 * 1600 + 28 * 40 + 29), "$.!");
    EXPECT_EQ(Radix50Decode(30 * 1600 + 39), "0 9");

    DgnBuilder design;
    // The name takes two words, at bytes 38 and 40. The zero second word decodes to three spaces,
    // and GetName keeps them.
    design.Add(DgnBuilder::Cell(0, 0).Word(38, 1683).Word(40, 0));
    auto bytes = design.Bytes();
    const Elem_union cell = Elem_union::At(bytes.data(), bytes.size(), 0).GetNext();
    EXPECT_EQ(Cell_3D(cell).GetName(), "ABC   ");
    EXPECT_EQ(Cell_2D(cell).GetName(), "ABC   ");
}

std::string TextOf(const std::vector<std::uint8_t>& chars, int count)
{
    DgnBuilder design;
    DgnElement text(17, 1, 60 + chars.size());
    // Byte 58 holds the character count and the characters start at byte 60. The count is passed
    // apart from the vector so that a case can make the two disagree.
    text.Byte(58, count);
    for (std::size_t i = 0; i < chars.size(); ++i)
        text.Byte(60 + i, chars[i]);
    design.Add(text);
    auto bytes = design.Bytes();
    const Elem_union e = Elem_union::At(bytes.data(), bytes.size(), 0).GetNext();
    char buffer[256];
    Text_2D(e).GetText(buffer);
    return buffer;
}

TEST(DgnRecords, TextBytes)
{
    struct Case {
        std::vector<std::uint8_t> chars;
        int count;
        std::string expected;
    };
    // A leading FF FD marks two-byte characters, low byte first, and the count includes those two
    // marker bytes. A1 B0 therefore comes out as B0 A1, while 41 00 has a zero high byte and comes
    // out as the single byte A. The marker alone gives empty text.
    const Case cases[] = {
        {{'A', 'B', 'C'}, 3, "ABC"},
        {{'A', 'B', 'C'}, 2, "AB"},
        {{0xFF, 0xFD}, 2, ""},
        {{0xFF, 0xFD, 0x41, 0x00}, 4, "A"},
        {{0xFF, 0xFD, 0xA1, 0xB0}, 4, "\xB0\xA1"},
        {{0xFF, 0xFD, 0x41, 0x00, 0xA1, 0xB0}, 6, "A\xB0\xA1"},
        {{'X', 'Y'}, 200, "XY"},  // a count past the element is cut to its bytes
    };
    for (const Case& c : cases)
        EXPECT_EQ(TextOf(c.chars, c.count), c.expected) << c.count;

    DgnBuilder design;
    design.Add(DgnElement(17, 1, 64).Byte(58, 4).Byte(60, 0xFF).Byte(61, 0xFD).Byte(62, 0xA1).Byte(63, 0xB0));
    auto bytes = design.Bytes();
    EXPECT_EQ(Text_2D(Elem_union::At(bytes.data(), bytes.size(), 0).GetNext()).GetTextUtf8(), "가");
}

TEST(DgnRecords, UserOriginByJustification)
{
    struct Case {
        int justification;
        IPoint2D expected;
    };
    // The stored origin is (1000, 2000), with 300 at byte 38 and 100 at byte 42. The groups 0-2,
    // 6-8 and 12-14 add none, half or all of 300 to x; within a group y loses all, half or none of
    // 100. So 7 gives 1000 + 150 and 2000 - 50. The unknown value 99 leaves the origin as stored.
    const Case cases[] = {{0, {1000, 1900}},  {1, {1000, 1950}},  {2, {1000, 2000}}, {6, {1150, 1900}},
                          {7, {1150, 1950}},  {8, {1150, 2000}},  {12, {1300, 1900}}, {13, {1300, 1950}},
                          {14, {1300, 2000}}, {99, {1000, 2000}}};
    for (const Case& c : cases) {
        DgnBuilder design;
        design.Add(DgnElement(17, 1, 62).Byte(37, c.justification).Long(38, 300).Long(42, 100).Long(50, 1000).Long(54, 2000));
        auto bytes = design.Bytes();
        CDgnFile file;
        ASSERT_GT(file.ReadMemory(bytes.data(), static_cast<long>(bytes.size())), 0);
        file.IntergraphToPC();
        IPoint2D at;
        Text_2D(file.GetFirst().GetNext()).GetUserOrigin(at);
        EXPECT_EQ(at.x, c.expected.x) << c.justification;
        EXPECT_EQ(at.y, c.expected.y) << c.justification;
    }
}

TEST(DgnRecords, DefaultColours)
{
    const auto& table = CDgnFile::DefaultColorTable();
    struct Case {
        int index;
        COLORREF colour;
    };
    // The expected values fall by 15 for each row of 16: index 16 is 255 - 15 = 240, and 253, in
    // row 15, is 255 - 225 = 30. Column 15 is one step darker, so 31 has 225 and 239 has 30. The
    // last two entries, 254 and 255, stand outside this pattern.
    const Case cases[] = {{0, RGB(255, 255, 255)}, {6, RGB(255, 127, 0)},  {16, RGB(240, 240, 240)},
                          {22, RGB(240, 122, 0)},  {31, RGB(0, 225, 225)}, {239, RGB(0, 30, 30)},
                          {253, RGB(30, 0, 30)},   {254, RGB(192, 192, 192)}, {255, RGB(0, 0, 0)}};
    for (const Case& c : cases)
        EXPECT_EQ(table[static_cast<std::size_t>(c.index)], c.colour) << c.index;
}

// header, cell (deleted first component, line component), deleted line, line on level 7
std::vector<std::uint8_t> CellDesign()
{
    DgnBuilder design;
    // Each line gets its own level, so a test can tell from GetLevel alone which element a walk
    // reached.
    design.Add(DgnBuilder::Cell(0, 0, 2));
    design.Add(DgnBuilder::Line(0, 0, 10, 10, 9).Complex().Deleted());
    design.Add(DgnBuilder::Line(0, 0, 10, 10, 5).Complex());
    design.Add(DgnBuilder::Line(0, 0, 10, 10, 3).Deleted());
    design.Add(DgnBuilder::Line(0, 0, 10, 10, 7));
    return design.Bytes();
}

TEST(DgnRecords, Walks)
{
    auto bytes = CellDesign();
    const Elem_union header = Elem_union::At(bytes.data(), bytes.size(), 0);
    ASSERT_TRUE(header);
    EXPECT_EQ(header.Length(), 36u);
    const Elem_union cell = header.GetNext();
    ASSERT_EQ(cell.GetType(), 2);
    EXPECT_EQ(cell.GetLevel(), 5);  // the first component that is not deleted
    // The level in the header's own low six bits is still 2; GetLevel on a cell answers from its
    // components instead.
    EXPECT_EQ(cell.Byte(0) & 0x3F, 2);
    const Elem_union next = cell.GetNext();
    EXPECT_EQ(next.GetLevel(), 7);  // past the components and the deleted line
    // The size runs to the start of the next live element, so it takes in both components and the
    // deleted line after them: 92 + 156 = 248.
    EXPECT_EQ(cell.GetSize(), 92 + 52 * 3);
    // GetNext2 steps into the cell instead of over it, but still passes the deleted component on
    // level 9.
    EXPECT_EQ(cell.GetNext2().GetLevel(), 5);
    EXPECT_FALSE(next.GetNext());
    EXPECT_EQ(next.GetSize(), 52);
    EXPECT_EQ(cell.Components(true).size(), 2u);   // the cell walk takes deleted components too
    EXPECT_EQ(cell.Components(false).size(), 1u);
}

TEST(DgnRecords, ElementRunningPastTheBytesEndsTheDesign)
{
    auto bytes = CellDesign();
    bytes.resize(bytes.size() - 2 - 10);  // no end marker, the last line cut short
    const Elem_union header = Elem_union::At(bytes.data(), bytes.size(), 0);
    const Elem_union cell = header.GetNext();
    ASSERT_TRUE(cell);
    EXPECT_FALSE(cell.GetNext());
    // The size ends with the last whole element, so the cut line adds nothing to it.
    EXPECT_EQ(cell.GetSize(), 92 + 52 * 3);

    // A zero words-to-follow element is 4 bytes long.
    std::vector<std::uint8_t> tiny = {0x01, 0x03, 0x00, 0x00, 0x01, 0x03, 0x00, 0x00, 0xFF, 0xFF};
    const Elem_union first = Elem_union::At(tiny.data(), tiny.size(), 0);
    ASSERT_TRUE(first);
    // The length is two bytes for each word to follow plus the four bytes of the two leading
    // words, so zero gives 4.
    EXPECT_EQ(first.Length(), 4u);
    EXPECT_EQ(first.GetNext().Offset(), 4u);
    EXPECT_EQ(first.Long(36), 0);  // outside the element: not read
    EXPECT_EQ(first.GetType(), 3);
}

TEST(DgnRecords, AttributeData)
{
    DgnBuilder design;
    DgnElement line = DgnBuilder::Line(0, 0, 1, 1);
    // Bit 0x0800 in word 32 says that attribute data is present, and word 30 says where: 32 + 10 *
    // 2 = 52. Words are stored low byte first, so the four bytes read are 34 12 78 56.
    line.Word(30, 10).Word(32, 0x0800).Word(52, 0x1234).Word(54, 0x5678);  // index 10 words from 32: byte 52
    design.Add(line);
    design.Add(DgnBuilder::Line(0, 0, 1, 1).Word(30, 200).Word(32, 0x0800));  // index past the element
    design.Add(DgnBuilder::Line(0, 0, 1, 1));                                 // no attribute bit
    auto bytes = design.Bytes();
    const Elem_union first = Elem_union::At(bytes.data(), bytes.size(), 0).GetNext();
    std::uint8_t buffer[8] = {};
    EXPECT_EQ(first.GetAttribute(buffer, 4), 4);
    EXPECT_EQ(buffer[0], 0x34);
    EXPECT_EQ(buffer[3], 0x56);
    EXPECT_EQ(first.GetAttribute2(buffer, 4), 4);  // the last two words of the element
    EXPECT_EQ(buffer[0], 0x34);
    EXPECT_EQ(first.GetNext().GetAttribute(buffer, 4), 0);
    // The buffer holds eight bytes, so a request for more than the element contains must return 0
    // before anything is copied.
    EXPECT_EQ(first.GetNext().GetAttribute2(buffer, 400), 0);
    EXPECT_EQ(first.GetNext().GetNext().GetAttribute(buffer, 4), 0);
}

}  // namespace

namespace {

TEST(DgnRecords, ComplexHeadersWithTheComplexBitStartTopLevelElements)
{
    // As GDAL writes them: a line, then two complex chains whose headers carry the complex bit.
    DgnBuilder design;
    design.Add(DgnBuilder::Line(0, 0, 10, 10));
    for (int chain = 0; chain < 2; ++chain) {
        // The header carries the same complex bit as its components. A walk that went by the bit
        // alone would run from the first line past both chains and find no next element.
        design.Add(DgnElement(12, 1, 48).Complex().Word(38, 2));
        design.Add(DgnBuilder::LineString(4, {{0, 0}, {1000, 0}}).Complex());
        design.Add(DgnBuilder::LineString(4, {{1000, 0}, {2000, 0}}).Complex());
    }
    design.Add(DgnBuilder::Line(0, 0, 10, 10).Complex());  // a stray component stays with the chain
    auto bytes = design.Bytes();
    const Elem_union line = Elem_union::At(bytes.data(), bytes.size(), 0).GetNext();
    EXPECT_EQ(line.GetSize(), 52);
    const Elem_union first = line.GetNext();
    ASSERT_EQ(first.GetType(), 12);
    EXPECT_EQ(first.Components(false).size(), 2u);
    const Elem_union second = first.GetNext();
    ASSERT_EQ(second.GetType(), 12);
    // The header's own count is 2, yet three are found: the walk goes on while elements are
    // components and does not stop at the stored count.
    EXPECT_EQ(second.Components(false).size(), 3u);
    EXPECT_FALSE(second.GetNext());
}

}  // namespace
