/*
 * Pins the VB-style conversions, number formatting and text functions of the vb namespace with
 * tables of inputs and expected results. IsNumeric, NumberOf and CDbl are held to one reading of a
 * text, so what one refuses the others refuse too, while Val takes whatever number a text starts
 * with. Conversions that fail throw VbError, whose number tells an overflow (6) from a type
 * mismatch (13).
 */
#include "platform/vb/VbRuntime.h"

#include <functional>
#include <optional>
#include <gtest/gtest.h>

namespace {

TEST(VbRuntime, IsNumericAcceptsWhatVbAccepts)
{
    struct Case { const char* text; bool numeric; };
    const Case cases[] = {
        {"12", true},     {" 12 ", true},   {"-3.5", true},   {"+7", true},     {"1,234.5", true},
        {".5", true},     {"5.", true},     {"1e3", true},    {"1.5E-2", true}, {"2D3", true},
        {"&H1F", true},   {"&O17", true},   {"0", true},      {"- 4", true},    {"", false},
        {"   ", false},   {"abc", false},   {"12a", false},   {"1.2.3", false}, {".", false},
        {"-", false},     {"1e", false},    {",12", false},   {"12,", false},   {"&H", false},
        {"1 2", false},   {"１２", false},
        // A comma groups whole digits in threes; a decimal comma is no number (it would read 1,5 as 15).
        {"12,345,678", true}, {"-1,500", true}, {"1,5", false},  {"1,50", false}, {"1234,5", false},
        {"1,2345", false},    {"1,,500", false}, {"0.1,5", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(vb::IsNumeric(QString::fromUtf8(c.text)), c.numeric) << c.text;
}

// NumberOf reads what IsNumeric accepts, as CDbl reads it, and gives none for the rest: the one reading of
// a number box for the checks and the saves of the pages.
TEST(VbRuntime, NumberOfReadsAsCDblAndGivesNoneForNoNumber)
{
    struct Case { const char* text; std::optional<double> value; };
    // 1e999 is well formed but beyond the range of a double, so it gives none rather than
    // infinity. The row for -0 holds for either sign of zero, since the two compare equal.
    const Case cases[] = {
        {"- 12", -12},  {" -12", -12},   {"-12 ", -12},   {"+ 7", 7},         {"1e3", 1000},
        {"2D3", 2000},  {"1,234.5", 1234.5}, {"&H1F", 31}, {"-0", 0},         {".5", 0.5},
        {"12,5", std::nullopt}, {"", std::nullopt},  {" ", std::nullopt}, {"- -1", std::nullopt},
        {"12-", std::nullopt},  {"1e", std::nullopt}, {"1e999", std::nullopt},
    };
    for (const Case& c : cases) {
        const QString text = QString::fromUtf8(c.text);
        EXPECT_EQ(vb::NumberOf(text), c.value) << c.text;
        EXPECT_EQ(vb::NumberOf(text).has_value(), vb::IsNumeric(text)) << c.text;
        if (c.value)
            EXPECT_EQ(vb::CDbl(text), *c.value) << c.text;
        else
            EXPECT_THROW(vb::CDbl(text), vb::VbError) << c.text;
    }
}

TEST(VbRuntime, ValReadsTheLeadingNumber)
{
    struct Case { const char* text; double value; };
    // Blanks are skipped even between digits, so " 1 2 3" is 123. A comma ends the number, which
    // makes "1,000" just 1, and an exponent without digits is dropped, so "1e" is 1.
    const Case cases[] = {{"12.5m", 12.5}, {" 1 2 3", 123}, {"", 0},        {"abc", 0},     {"-4.25", -4.25},
                          {"1,000", 1},    {"&HFF", 255},   {"2e3x", 2000}, {"1e", 1},      {".5", 0.5},
                          {"-", 0},        {"3.1.4", 3.1}};
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(vb::Val(QString::fromUtf8(c.text)), c.value) << c.text;
}

TEST(VbRuntime, CIntRoundsHalfToEvenAndOverflows)
{
    struct Case { double in; int out; };
    // Ties go to the even neighbour: 0.5 to 0, but 1.5 and 2.5 both to 2. 2.51 is no tie and goes
    // up to 3.
    const Case cases[] = {{0.5, 0}, {1.5, 2}, {2.5, 2}, {-2.5, -2}, {2.51, 3}, {32767.4, 32767}, {-32768, -32768}};
    for (const Case& c : cases)
        EXPECT_EQ(vb::CInt(c.in), c.out) << c.in;
    EXPECT_EQ(vb::CInt(QString("12")), 12);
    EXPECT_EQ(vb::CLng(2147483647.0), 2147483647);
    try {
        // The range is checked after rounding: this tie goes to the even 32768, one past the
        // 16-bit limit, whereas 32767.4 still fits.
        vb::CInt(32767.5);
        FAIL();
    } catch (const vb::VbError& e) {
        EXPECT_EQ(e.Number(), 6);
    }
    try {
        // Unlike Val, CInt does not settle for the leading 12: the whole text must be a number.
        vb::CInt(QString("12x"));
        FAIL();
    } catch (const vb::VbError& e) {
        EXPECT_EQ(e.Number(), 13);
    }
    EXPECT_THROW(vb::CLng(3e9), vb::VbError);
}

TEST(VbRuntime, CStrWritesFifteenSignificantDigits)
{
    struct Case { double in; const char* out; };
    // The sum 0.1 + 0.2 is slightly above 0.3 as a double; fifteen digits hide the difference.
    // 1e15 needs sixteen digits and so switches to an exponent, written with at least two digits
    // as in 1E-06.
    const Case cases[] = {{1.0, "1"},          {0.5, "0.5"},        {-12.25, "-12.25"},  {0.1 + 0.2, "0.3"},
                          {1.0 / 3, "0.333333333333333"},         {100, "100"},        {1e15, "1E+15"},
                          {123456789012345.0, "123456789012345"}, {1e-6, "1E-06"},     {0.00001, "0.00001"},
                          {0, "0"}};
    for (const Case& c : cases)
        EXPECT_EQ(vb::CStr(c.in), c.out) << c.in;
}

TEST(VbRuntime, FormatPicturesOfTheProgram)
{
    struct Case { double value; const char* picture; const char* out; };
    // A # shows no padding zero, so 0 becomes an empty text and 0.5 becomes ".5", yet the point
    // stays in "1,234." without decimals. Ties round away from zero here, 2.5 to 3, unlike in
    // CInt. 1.005 must give 1.01 although its double lies just below the tie, and -0.001 loses its
    // sign once it rounds to zero.
    const Case cases[] = {
        {1, "000", "001"},        {12, "000", "012"},      {1234, "000", "1234"},   {3, "00", "03"},
        {7, "#", "7"},            {0, "#", ""},            {3, "_0", "_3"},         {12, "_I0", "_I12"},
        {0, "_0", "_0"},          {1234567.891, "###,###,###.###", "1,234,567.891"},
        {1234, "###,###,###.###", "1,234."},              {0.5, "###,###,###.###", ".5"},
        {200123.4567, "#########.###", "200123.457"},     {2.5, "0", "3"},         {-2.5, "0", "-3"},
        {1.005, "0.00", "1.01"},  {-0.001, "0.00", "0.00"}, {9.999, "0.00", "10.00"}, {5, "0.0#", "5.0"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(vb::Format(c.value, QString::fromUtf8(c.picture)), QString::fromUtf8(c.out)) << c.value << " " << c.picture;
    // A text that reads as a number is formatted as one, so its own leading zero is lost; other
    // text comes back unchanged.
    EXPECT_EQ(vb::Format(QString("03"), "_0"), "_3");
    EXPECT_EQ(vb::Format(QString("abc"), "000"), "abc");
}

TEST(VbRuntime, TextFunctionsCountCharacters)
{
    // Positions count from 1 and in characters, not bytes: three Korean letters and a blank put
    // the A at 5.
    const QString s = "시추공 A-1";
    EXPECT_EQ(vb::Len(s), 7);
    EXPECT_EQ(vb::Left(s, 3), "시추공");
    EXPECT_EQ(vb::Mid(s, 5), "A-1");
    EXPECT_EQ(vb::Mid(s, 5, 1), "A");
    // A start past the end gives an empty text, while a start of 0 or a negative length is an
    // error.
    EXPECT_EQ(vb::Mid(s, 50), "");
    EXPECT_EQ(vb::Right(s, 2), "-1");
    EXPECT_EQ(vb::InStr(s, "A"), 5);
    EXPECT_EQ(vb::InStr(6, s, "A"), 0);
    EXPECT_EQ(vb::InStr(s, ""), 1);
    EXPECT_EQ(vb::Trim("  a b  "), "a b");
    EXPECT_EQ(vb::Trim("\ta\t"), "\ta\t");  // VB trims blanks only
    EXPECT_THROW(vb::Mid(s, 0), vb::VbError);
    EXPECT_THROW(vb::Left(s, -1), vb::VbError);
}

}  // namespace

TEST(VbRuntime, DescriptionOfACaughtError)
{
    // The returned pointer keeps the exception alive after the handler ends; it is null when f
    // throws nothing, and the description is then empty.
    const auto caught = [](const std::function<void()>& f) {
        try {
            f();
        } catch (...) {
            return std::current_exception();
        }
        return std::exception_ptr();
    };
    EXPECT_EQ(vb::ErrorDescription(caught([] { throw vb::VbError(13, QStringLiteral("Type mismatch")); })),
              QStringLiteral("Type mismatch"));
    EXPECT_EQ(vb::ErrorDescription(caught([] { throw 42; })), QStringLiteral("Unknown error"));
    EXPECT_EQ(vb::ErrorDescription(caught([] {})), QString());
}
