#include "maplib/formats/dxf/DxfGroupReader.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct GroupCase {
    std::string text;
    int code;
    std::string value;
};

TEST(DxfGroupReader, CodesAndValues)
{
    const GroupCase cases[] = {
        {"  10 \r\n 1.5 \r\n", 10, "1.5"},
        {"SECTION\n2\nHEADER\n", 2, "HEADER"},  // a word on a code line is one line out of step
        {"ABC\nx\n", 0, "x"},                   // three letters are read as code 0
        {"999999999999\nv\n", 2147483647, "v"},
        {"0\n", -1, ""},
        {"", -1, ""},
    };
    for (const auto& c : cases) {
        dxf::GroupReader reader(reinterpret_cast<const std::uint8_t*>(c.text.data()), c.text.size());
        std::string value;
        EXPECT_EQ(reader.Next(value), c.code) << c.text;
        if (c.code >= 0) {
            EXPECT_EQ(value, c.value) << c.text;
        }
    }
}

// A position noted before a group leads back to that group and its line number, however far the
// reader went on; a last line without a line feed is still a line.
TEST(DxfGroupReader, NotedPositionsLeadBackToTheirGroup)
{
    const std::string text = "0\nSECTION\r\n10\n1.5\n20\n2.5\n0\nEOF";
    dxf::GroupReader reader(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
    std::string value;
    ASSERT_EQ(reader.Next(value), 0);
    EXPECT_EQ(reader.LineNumber(), 2u);
    const dxf::GroupReader::Position noted = reader.Tell();
    ASSERT_EQ(reader.Next(value), 10);
    ASSERT_EQ(reader.Next(value), 20);
    ASSERT_EQ(reader.Next(value), 0);
    EXPECT_EQ(value, "EOF");
    EXPECT_EQ(reader.LineNumber(), 8u);
    EXPECT_EQ(reader.Next(value), -1);
    reader.Seek(noted);
    EXPECT_EQ(reader.LineNumber(), 2u);
    ASSERT_EQ(reader.Next(value), 10);
    EXPECT_EQ(value, "1.5");
    EXPECT_EQ(reader.LineNumber(), 4u);
}

TEST(DxfGroupReader, NumbersInTheCLocale)
{
    EXPECT_DOUBLE_EQ(dxf::ToDouble(" 1234.56"), 1234.56);
    EXPECT_DOUBLE_EQ(dxf::ToDouble("+2.5e2"), 250);
    EXPECT_DOUBLE_EQ(dxf::ToDouble("1,5"), 1);
    EXPECT_DOUBLE_EQ(dxf::ToDouble("abc"), 0);
    EXPECT_DOUBLE_EQ(dxf::ToDouble("1e999"), 0);
    EXPECT_EQ(dxf::ToInt("-7"), -7);
    EXPECT_EQ(dxf::ToInt("12abc"), 12);
    EXPECT_EQ(dxf::ToInt("-99999999999"), -2147483647 - 1);
    EXPECT_EQ(dxf::ToInt(" +42 \r"), 42);
    EXPECT_EQ(dxf::ToInt("1234567890"), 1234567890);
    EXPECT_EQ(dxf::ToInt("000000000012"), 12);
    EXPECT_EQ(dxf::ToInt("-"), 0);
    EXPECT_EQ(dxf::ToInt("-0"), 0);
    EXPECT_EQ(dxf::ToInt("2147483648"), 2147483647);
}

}  // namespace
