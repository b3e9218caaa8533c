// Texts of DXF drawings decoded from the code page the header's $DWGCODEPAGE names (CP949 without
// one or for a name not known), checked against ogrinfo's reading where GDAL is installed.
#include "maplib/formats/dxf/CDxf.h"
#include "maplib/formats/dxf/DxfCodePage.h"
#include "tests/maplib/formats/dxf/DxfText.h"

#include "tests/maplib/ToolOutput.h"
#include "tests/support/SkipWithoutTool.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

namespace {

using namespace dxftest;

// A drawing whose header names codePage (none when absent) with one TEXT of text.
std::string TextDrawing(const std::optional<std::string>& codePage, const std::string& text)
{
    std::string header = Groups({{0, "SECTION"}, {2, "HEADER"}, {9, "$EXTMIN"}, {10, "0"}, {20, "0"}, {9, "$EXTMAX"},
                                 {10, "100"}, {20, "100"}});
    // An absent optional leaves the variable out of the header altogether, whereas an empty string
    // would still write the group with an empty name.
    if (codePage)
        header += Groups({{9, "$DWGCODEPAGE"}, {3, *codePage}});
    // The section is closed only after the optional group, so that $DWGCODEPAGE lies inside
    // HEADER.
    header += Groups({{0, "ENDSEC"}});
    // Groups only joins strings, so the bytes of text reach the loader exactly as given, whatever
    // code page they are meant in.
    return header + kTables + kBlocks + Groups({{0, "SECTION"}, {2, "ENTITIES"}}) +
           Groups({{0, "TEXT"}, {8, "0"}, {10, "1"}, {20, "2"}, {40, "2.5"}, {1, text}}) +
           Groups({{0, "ENDSEC"}, {0, "EOF"}});
}

TEST(DxfCodePage, HeaderNamesGiveConverterNames)
{
    // Upper and lower case are alike (ansi_1252 gives CP1252), but the rest of the name has to
    // match: a trailing space already sends ANSI_1252 to the fallback.
    const std::pair<const char*, const char*> cases[] = {
        {"ANSI_1252", "CP1252"}, {"ansi_1252", "CP1252"}, {"ANSI_949", "CP949"},  {"ANSI_932", "CP932"},
        {"ANSI_936", "CP936"},   {"ANSI_950", "CP950"},   {"ANSI_1250", "CP1250"}, {"ANSI_1251", "CP1251"},
        {"ANSI_1253", "CP1253"}, {"ANSI_1254", "CP1254"}, {"ANSI_1255", "CP1255"}, {"ANSI_1256", "CP1256"},
        {"ANSI_1257", "CP1257"}, {"ANSI_1258", "CP1258"}, {"ANSI_874", "CP874"},   {"DOS437", "CP437"},
        {"DOS866", "CP866"},     {"ISO8859-2", "ISO-8859-2"}, {"KSC5601", "CP949"}, {"JOHAB", "JOHAB"},
        {"BIG5", "BIG5"},        {"MACINTOSH", "MACINTOSH"}, {"UTF8", "UTF-8"},
        // Empty, unknown or unconvertible names: the system's own code page.
        {"", "CP949"}, {"ANSI_", "CP949"}, {"ANSI_99999", "CP949"}, {"ANSI_12x", "CP949"}, {"KLINGON", "CP949"},
        {"ANSI_1252 ", "CP949"},
    };
    // The quotes around the name make the empty one and the one with a trailing space visible in a
    // failure message.
    for (const auto& [name, charset] : cases)
        EXPECT_EQ(dxf::CodePageCharset(name), charset) << "'" << name << "'";
}

TEST(DxfCodePage, TextsAreDecodedFromTheNamedCodePage)
{
    struct Case {
        std::optional<std::string> codePage;
        std::string bytes;
        std::string text;
    };
    // A \x escape takes in every hexadecimal digit after it, so a new case must not put a letter a
    // to f directly behind one; here \xEF ends at v and \x81 at z. In the CP932 and CP950 cases
    // the second bytes are ASCII letters (0x4A is J, 0x41 is A), so a decoder that treated bytes
    // below 0x80 as characters of their own would fail.
    const Case cases[] = {
        {"ANSI_1252", "caf\xE9 na\xEFve", "café naïve"},
        {"ANSI_1252", "\x80 5", "€ 5"},
        {"ANSI_1252", "a\x81z", "a?z"},  // not a character of CP1252
        {"ANSI_949", "\xB0\xA1\xB3\xAA", "가나"},
        {std::nullopt, "\xB0\xA1\xB3\xAA", "가나"},
        {"NO_SUCH_PAGE", "\xB0\xA1\xB3\xAA", "가나"},
        {"ANSI_932", "\x83\x4A\x83\x69", "カナ"},
        {"ANSI_936", "\xC4\xE3\xBA\xC3", "你好"},
        {"ANSI_950", "\xA7\x41\xA6\x6E", "你好"},
        {"ANSI_1250", "\x9A\xE8", "šč"},
        {"ANSI_1251", "\xCF\xF0\xE8", "При"},
        {"ANSI_1253", "\xE1\xE2", "αβ"},
        {"ANSI_1254", "\xFE", "ş"},
        {"ANSI_1255", "\xF9", "ש"},
        {"ANSI_1256", "\xC7", "ا"},
        {"ANSI_1257", "\xE0", "ą"},
        {"ANSI_1258", "\xF5", "ơ"},
        {"DOS437", "\x82", "é"},
        {"ANSI_1252", "plain ASCII", "plain ASCII"},
    };
    // Each case loads into a fresh CDxf, so no code page can carry over from the case before.
    for (const Case& c : cases) {
        CDxf dxf;
        // These are assertions because At throws when the list has no such record, which would
        // hide the name of the failing case.
        ASSERT_EQ(Load(dxf, TextDrawing(c.codePage, c.bytes)), 1) << c.codePage.value_or("(none)");
        ASSERT_EQ(dxf.m_entities.size(), 1u);
        EXPECT_EQ(At<DXF_TEXT>(dxf, 0).text, c.text) << c.codePage.value_or("(none)");
    }
}

TEST(DxfCodePage, AFittedTextSharesItsWidthAmongTheFilesBytes)
{
    // Fitted (72 = 4) between x 1 and 91: the height is the width over the byte count + 0.5, whatever
    // the code page: 4 bytes of CP1252 and 4 of CP949 (two Korean letters) alike give 90 / 4.5 (their
    // UTF-8 forms, 5 and 6 bytes, would give 16 and 13).
    const std::pair<const char*, const char*> cases[] = {{"ANSI_1252", "caf\xE9"}, {"ANSI_949", "\xB0\xA1\xB3\xAA"}};
    for (const auto& [codePage, bytes] : cases) {
        std::string drawing = TextDrawing(codePage, bytes);
        const std::string text = Groups({{1, bytes}});
        // The groups for the fit go in right behind the text's own group 1. They still belong to
        // the TEXT, since the next group 0 comes only with ENDSEC.
        drawing.replace(drawing.find(text), text.size(), text + Groups({{72, "4"}, {11, "91"}, {21, "2"}}));
        CDxf dxf;
        ASSERT_EQ(Load(dxf, drawing), 1) << codePage;
        // 90 / 4.5 is exactly 20 in floating point, so plain equality is enough.
        EXPECT_EQ(At<DXF_TEXT>(dxf, 0).height, 20) << codePage;
    }
}

TEST(DxfCodePage, OgrinfoReadsTheSameTexts)
{
    if (!std::filesystem::exists("/usr/bin/ogrinfo"))
        SKIP_WITHOUT_TOOL("gdal-bin is not installed (scripts/install-deps)");
    QTemporaryDir folder;
    const std::pair<const char*, const char*> cases[] = {{"ANSI_1252", "caf\xE9 na\xEFve"}, {"ANSI_1251", "\xCF\xF0\xE8"}};
    for (const auto& [codePage, bytes] : cases) {
        const std::string path = folder.filePath(QString(codePage) + ".dxf").toStdString();
        const std::string drawing = TextDrawing(codePage, bytes);
        // The unnamed stream is closed at the end of this statement, so the whole drawing is on
        // disk before ogrinfo opens it.
        std::ofstream(path, std::ios::binary) << drawing;
        CDxf dxf;
        ASSERT_EQ(Load(dxf, drawing), 1);
        const std::string listed = ToolOutput("/usr/bin/ogrinfo -al -q " + path);
        // The expected line is built from what CDxf read, so the two readers are compared with
        // each other. The line feed at its end makes the whole value count: without it, a text
        // that is merely the beginning of ogrinfo's would pass too.
        EXPECT_NE(listed.find("Text (String) = " + At<DXF_TEXT>(dxf, 0).text + "\n"), std::string::npos)
            << codePage << ":\n" << listed;
    }
}

}  // namespace
