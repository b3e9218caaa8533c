// The simple map: its file checks, record cursor and attribute fields, legend and default style,
// drawing, pick test and download.
#include "maplib/ui/CDownloadProgressDlg.h"
#include "tests/maplib/DiagnosticCapture.h"
#include "maplib/core/CGeoSimpleOrrel.h"
#include "maplib/core/CGeoViewPort.h"
#include "maplib/core/MapRandom.h"
#include "platform/gdi/CodePage.h"
#include "platform/inet/Http.h"

#include "tests/maplib/core/DrawCanvas.h"
#include "tests/support/ScriptedInteraction.h"
#include "tests/support/TestHttpServer.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;
using Part = std::vector<POINT>;

// Overwrites four bytes in the host's byte order. The caller must already have grown the buffer to
// at least at + 4 bytes, since nothing here extends it.
void Put32(Bytes& bytes, std::size_t at, std::uint32_t value) { std::memcpy(bytes.data() + at, &value, 4); }
// Grows the buffer before writing, because Put32 can only overwrite bytes that exist. The signed
// value keeps its bit pattern, so −1 is stored as 0xFFFFFFFF.
void Append32(Bytes& bytes, std::int32_t value)
{
    bytes.resize(bytes.size() + 4);
    Put32(bytes, bytes.size() - 4, static_cast<std::uint32_t>(value));
}

// One encoded element with its bound in integer world units. The bound is kept beside the bytes so
// that File can join the bounds without decoding; a point element does not store one in its bytes
// at all.
struct Element {
    Bytes bytes;
    tagXBOUND bound;
};

// Appends the attribute text at an offset whose bit 0 is the compact flag, then sets the size.
void Finish(Element& e, const std::string& attributes, bool compact)
{
    // The parity of the text offset is what marks a compact element, so one zero byte is added
    // when the parity is wrong. The compact line of TwoLines has 8 + 16 + 8 + 8 + 16 = 56 bytes
    // before its text and is padded to 57. A plain element is made of 4-byte values and is even
    // already.
    if ((e.bytes.size() & 1) != (compact ? 1u : 0u))
        e.bytes.push_back(0);
    // The offset counts from the start of the element. It has to be taken after the padding and
    // before the text goes in, or it would not point at the first character.
    Put32(e.bytes, 4, static_cast<std::uint32_t>(e.bytes.size()));
    e.bytes.insert(e.bytes.end(), attributes.begin(), attributes.end());
    e.bytes.push_back(0);
    // The size includes the padding, the text and its closing zero. File puts elements back to
    // back, so this is also the distance to the next element.
    Put32(e.bytes, 0, static_cast<std::uint32_t>(e.bytes.size()));
}

// A line or area element of the given parts (integer world units).
Element Shape(const std::vector<Part>& parts, const std::string& attributes = "", bool compact = false)
{
    Element e;
    // An inverted bound lets the first point replace all four sides. With no points at all it
    // would stay inverted.
    e.bound = {INT_MAX, INT_MAX, INT_MIN, INT_MIN};
    int total = 0;
    for (const Part& part : parts)
        for (const POINT& p : part) {
            e.bound = {std::min(e.bound.minx, p.x), std::min(e.bound.miny, p.y), std::max(e.bound.maxx, p.x),
                       std::max(e.bound.maxy, p.y)};
            ++total;
        }
    // Holds the place of the size and the text offset, which Finish fills in once the lengths are
    // known.
    e.bytes.assign(8, 0);
    // From here the layout is the bound at byte 8, the point count at 24, the part count at 28 and
    // the points of each part from 32 on, followed by the coordinates. BadFilesLoadNothing damages
    // these places by number, so a change here must be carried over to its table.
    for (const std::int32_t v : {e.bound.minx, e.bound.miny, e.bound.maxx, e.bound.maxy})
        Append32(e.bytes, v);
    Append32(e.bytes, total);
    Append32(e.bytes, static_cast<std::int32_t>(parts.size()));
    for (const Part& part : parts)
        Append32(e.bytes, static_cast<std::int32_t>(part.size()));
    for (const Part& part : parts)
        for (const POINT& p : part) {
            if (compact) {
                // Compact coordinates are 16-bit distances from the bound's minimum, so the bound
                // must be complete before this loop, and a compact shape may span at most 32767
                // units. In TwoLines the point (4000, 4000) with the minimum (2000, 2000) is
                // stored as (2000, 2000).
                const std::int16_t d[2] = {static_cast<std::int16_t>(p.x - e.bound.minx), static_cast<std::int16_t>(p.y - e.bound.miny)};
                e.bytes.insert(e.bytes.end(), reinterpret_cast<const std::uint8_t*>(d), reinterpret_cast<const std::uint8_t*>(d) + 4);
            } else {
                Append32(e.bytes, p.x);
                Append32(e.bytes, p.y);
            }
        }
    Finish(e, attributes, compact);
    return e;
}

// A point has neither a bound nor counts: its coordinates follow the eight header bytes directly,
// so its text starts at byte 16 and an element without attributes is 17 bytes long.
Element Point(std::int32_t x, std::int32_t y, const std::string& attributes = "")
{
    Element e;
    e.bound = {x, y, x, y};
    e.bytes.assign(8, 0);
    Append32(e.bytes, x);
    Append32(e.bytes, y);
    Finish(e, attributes, false);
    return e;
}

// Builds a whole map image: a 40-byte header, the field text with its closing zero, then the
// elements. The header is filled in last, when the offsets, the joined bound and the total size
// are known.
Bytes File(std::uint32_t flags, const std::string& fields, const std::vector<Element>& elements)
{
    Bytes file(40, 0);
    file.insert(file.end(), fields.begin(), fields.end());
    file.push_back(0);
    tagXBOUND bound = {INT_MAX, INT_MAX, INT_MIN, INT_MIN};
    // Taken after the closing zero of the field text. For the 13 characters of TwoLines' fields
    // the first element starts at 40 + 13 + 1 = 54.
    const std::size_t first = file.size();
    for (const Element& e : elements) {
        file.insert(file.end(), e.bytes.begin(), e.bytes.end());
        bound = {std::min(bound.minx, e.bound.minx), std::min(bound.miny, e.bound.miny), std::max(bound.maxx, e.bound.maxx),
                 std::max(bound.maxy, e.bound.maxy)};
    }
    Put32(file, 0, static_cast<std::uint32_t>(first));
    Put32(file, 4, 40);
    std::memcpy(file.data() + 8, &bound, 16);
    Put32(file, 24, static_cast<std::uint32_t>(file.size()));
    Put32(file, 28, flags);
    // Fields are separated by carets, so there is one more field than carets: one caret in the
    // text of TwoLines gives 2. Empty text has to be handled apart, or it would count as one
    // field.
    Put32(file, 32, fields.empty() ? 0 : static_cast<std::uint32_t>(std::count(fields.begin(), fields.end(), '^') + 1));
    Put32(file, 36, static_cast<std::uint32_t>(elements.size()));
    return file;
}

// The element type sits above the two lowest bits of the flags: 17 >> 2 is 4 for lines, 32 >> 2 is
// 8 for areas and 132 >> 2 is 33 for points. Bit 0, set only in 17, says that the elements carry
// attributes. Tests that write 4 << 2 mean lines without attributes.
constexpr std::uint32_t LinesWithAttributes = 17;
constexpr std::uint32_t Areas = 32;
constexpr std::uint32_t Points = 132;

// Two lines with attributes: a horizontal one and a compact diagonal one, named in CP949.
Bytes TwoLines()
{
    // The first line has a value in both fields. The text of the second ends in a caret, so its
    // AREA is present but empty. Together the shapes span 1000 to 9000 integer units in x.
    return File(LinesWithAttributes, "NAME@C^AREA@N",
                {Shape({{{1000, 1000}, {9000, 1000}}}, gdi::Utf8ToCp949("서울") + "^605.2"),
                 Shape({{{2000, 2000}, {4000, 4000}}, {{5000, 5000}, {6000, 5000}}}, "Busan^", true)});
}

// Pen and brush get the same colour, so a test can tell the class from a pixel whether it belongs
// to an outline or a filling.
SORREL_LEGEND Legend(const std::string& text, COLORREF colour)
{
    SORREL_LEGEND legend;
    legend.Text = text;
    legend.Pen = LOGPEN{PS_SOLID, {0, 0}, colour};
    legend.Brush = LOGBRUSH{BS_SOLID, colour, 0};
    return legend;
}

// With the white background that Show sets, this is the number of pixels the map has drawn on.
// Width and height must not exceed the canvas.
int NonWhite(const DrawCanvas& canvas, int width, int height)
{
    int n = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            n += !canvas.IsWhite(x, y);
    return n;
}

// GoogleTest builds a new fixture for each test, so the view and the canvas carry nothing over
// from one test to the next.
class CGeoSimpleOrrelTest : public ::testing::Test {
protected:
    // A view of 100 × 100 pixels at zoom world units a pixel, its centre at (50, 50).
    void Show(double zoom)
    {
        // The window size is set before the location because the visible extent follows from both.
        // At zoom 1 the view covers 0 to 100 world units each way, and since client y runs
        // downwards, world y 80 lands on pixel row 20.
        const RECT client{0, 0, 100, 100};
        view.SetWindowInfo(&client, 0);
        view.SetLocation(50, 50, zoom, 1);
        view.SetBackgroundColor(RGB(255, 255, 255));
    }
    // Can be called repeatedly in a test, as the background is painted anew:
    // AreasAndPointsAreDrawn finds at most 40 coloured pixels right after a drawing that filled
    // thousands.
    void Draw(CGeoSimpleOrrel& map)
    {
        view.SetRedrawFlag();
        view.DrawBegin(nullptr, canvas.dc.get());
        map.Draw(&view);
        view.Flush();
    }
    CGeoViewPort view;
    DrawCanvas canvas{100, 100};
};

TEST_F(CGeoSimpleOrrelTest, TheFlagsGiveTheKindAndTheAttributes)
{
    CGeoSimpleOrrel map;
    // A map that has loaded nothing must already answer these calls, with a null element and no
    // fields.
    EXPECT_EQ(map.GetKindCode(), 77);
    EXPECT_EQ(map.GetFirstElem(), nullptr);
    EXPECT_EQ(map.GetFieldCount(), 0);
    ASSERT_EQ(map.LoadImage(TwoLines()), 1);
    EXPECT_EQ(map.GetElemType(), 4);
    EXPECT_EQ(map.GetCount(), 2);
    EXPECT_EQ(map.GetFieldCount(), 2);
    const tagBOUND bound = map.GetBound();
    // The file holds the bound in integer units, a hundred to the world unit, so 1000 and 9000
    // come back as 10 and 90.
    EXPECT_DOUBLE_EQ(bound.minx, 10);
    EXPECT_DOUBLE_EQ(bound.maxx, 90);

    // The field text is there but bit 0 of the flags is clear, so it must be ignored. Loading into
    // the same object also shows that nothing of the earlier map remains.
    ASSERT_EQ(map.LoadImage(File(Areas, "NAME@C", {Shape({{{0, 0}, {100, 0}, {100, 100}}})})), 1);
    EXPECT_EQ(map.GetElemType(), 8);
    // Starts with a text of its own, so that the empty result proves the call has written to it.
    std::string name = "x";
    map.GetFieldName(0, name);
    EXPECT_EQ(name, "");  // no attributes: every field reads empty
    EXPECT_EQ(map.GetFieldPosition("NAME"), -1);

    ASSERT_EQ(map.LoadImage(File(Points, "", {Point(5, 5), Point(7, 7)})), 1);
    EXPECT_EQ(map.GetElemType(), 33);
    EXPECT_NE(map.GetFirstElem(), nullptr);
}

TEST_F(CGeoSimpleOrrelTest, FieldsByIndexAndByName)
{
    CGeoSimpleOrrel map;
    ASSERT_EQ(map.LoadImage(TwoLines()), 1);
    std::string text;
    map.GetFieldName(1, text);
    // The type letter after the @ is not part of the name.
    EXPECT_EQ(text, "AREA");
    map.GetFieldName(0, text);
    EXPECT_EQ(text, "NAME");
    // Index 2 is one past the last field. The answer is the text "0", not an empty string, and an
    // unknown field name gives the same below.
    map.GetFieldName(2, text);
    EXPECT_EQ(text, "0");
    EXPECT_EQ(map.GetFieldPosition("AREA"), 1);
    EXPECT_EQ(map.GetFieldPosition("area"), -1);
    // Field values are read from the record under the cursor, so it has to be placed before the
    // first read.
    map.MoveFirst();
    map.GetFieldValue(0, text);
    // The file stores the name in CP949, and the map hands it out as UTF-8.
    EXPECT_EQ(text, "서울");
    map.GetFieldValue("AREA", text);
    EXPECT_EQ(text, "605.2");
    map.GetFieldValue("NOPE", text);
    EXPECT_EQ(text, "0");
    // The second element is the compact one, so this read also covers an attribute text at an odd
    // offset.
    map.MoveNext();
    map.GetFieldValue("NAME", text);
    EXPECT_EQ(text, "Busan");
    map.GetFieldValue("AREA", text);
    EXPECT_EQ(text, "0");  // an empty field
}

TEST_F(CGeoSimpleOrrelTest, TheCursorEndsAfterTheLastElement)
{
    CGeoSimpleOrrel map;
    ASSERT_EQ(map.LoadImage(TwoLines()), 1);
    map.MoveFirst();
    EXPECT_EQ(map.IsEOF(), 0);
    EXPECT_EQ(map.GetCurrentElem(), map.GetFirstElem());
    map.MoveNext();
    EXPECT_EQ(map.GetCurrentRecordIndex(), 1);
    EXPECT_EQ(map.IsEOF(), 0);
    map.MoveNext();
    EXPECT_EQ(map.IsEOF(), 1);
    EXPECT_EQ(map.GetCurrentElem(), nullptr);
    // Move takes an absolute record index. A relative step of 1 from the end would stay at the
    // end, and the step of −1 below would reach record 0 instead of ending the cursor.
    map.Move(1);
    EXPECT_EQ(map.IsEOF(), 0);
    map.Move(-1);
    EXPECT_EQ(map.IsEOF(), 1);
}

TEST_F(CGeoSimpleOrrelTest, BadFilesLoadNothing)
{
    const Bytes good = TwoLines();
    // The first element starts at 54, the same sum that File makes. Offsets such as first + 24 in
    // the table follow the layout written by Shape.
    const std::size_t first = 40 + std::strlen("NAME@C^AREA@N") + 1;
    std::uint32_t firstSize;
    // The size of the first element leads to the second: 54 + 63 = 117 in a file of 181 bytes.
    std::memcpy(&firstSize, good.data() + first, 4);
    struct Case {
        const char* what;
        std::size_t at;
        std::uint32_t value;
    };
    // Each case spoils one 32-bit value of a good file. Several aim at the arithmetic of the
    // checks: 117 + 0x7FFFFFF0 is more than a signed 32-bit sum can hold, and 0xFFFFFFFE reads as
    // −2 points. The part count 3 fits into the element but disagrees with the total of 2 points.
    const Case cases[] = {
        {"one element more than the file holds", 36, 3},
        {"a negative element count", 36, 0xFFFFFFFF},
        {"a negative field count", 32, 0xFFFFFFFF},
        {"the first element past the end", 0, static_cast<std::uint32_t>(good.size())},
        {"the field text past the end", 4, static_cast<std::uint32_t>(good.size() + 10)},
        {"a size of 0", first, 0},
        {"a size past the end", first, static_cast<std::uint32_t>(good.size())},
        {"a point count past the element", first + 24, 1000},
        {"a negative point count", first + 24, 0xFFFFFFFE},
        {"parts past the element", first + 28, 100000},
        {"part counts not adding up", first + 32, 3},
        {"a negative part count", first + 32, 0xFFFFFFFF},
        {"attribute text past the end", first + 4, static_cast<std::uint32_t>(good.size() + 2)},
        {"the second element past the end", first + firstSize, 0x7FFFFFF0},
    };
    for (const Case& c : cases) {
        Bytes bad = good;
        Put32(bad, c.at, c.value);
        CGeoSimpleOrrel map;
        // A good map is loaded first, so the checks below show that a refused file also clears
        // what was there before.
        ASSERT_EQ(map.LoadImage(TwoLines()), 1);
        EXPECT_EQ(map.LoadImage(bad), 0) << c.what;
        EXPECT_EQ(map.IsLoaded(), 0) << c.what;
        EXPECT_EQ(map.GetCount(), 0) << c.what;
    }
    Bytes unterminated = good;
    unterminated.back() = 'x';  // the last attribute text runs to the end of the file
    CGeoSimpleOrrel map;
    EXPECT_EQ(map.LoadImage(unterminated), 0);
    // One byte less than the 40-byte header, so not even the header may be read.
    EXPECT_EQ(map.LoadImage(Bytes(good.begin(), good.begin() + 39)), 0);
    // One byte short at the end: the recorded file size and the last element both reach past the
    // data.
    EXPECT_EQ(map.LoadImage(Bytes(good.begin(), good.end() - 1)), 0);
    EXPECT_EQ(map.Load("/nonexistent/city.sm"), 0);
}

TEST_F(CGeoSimpleOrrelTest, TheLegendAndItsClasses)
{
    CGeoSimpleOrrel map;
    ASSERT_EQ(map.LoadImage(TwoLines()), 1);
    // Without a legend the map still counts as having one symbol, with an empty text.
    EXPECT_EQ(map.GetTypeSymbolNumber(), 1);
    std::string text = "x";
    map.GetTypeSymbolText(0, text);
    EXPECT_EQ(text, "");

    ASSERT_EQ(map.SetLegendClassCount(2), 1);
    map.SetLegendClass(0, Legend("도로", RGB(255, 0, 0)));
    map.SetLegendClass(1, Legend("철도", RGB(0, 0, 255)));
    // A refused count or class leaves the legend as it was, so the number of symbols below is
    // still 2.
    EXPECT_EQ(map.SetLegendClassCount(10001), 0);
    EXPECT_EQ(map.SetLegendClass(10000, Legend("", 0)), 0);
    EXPECT_EQ(map.GetTypeSymbolNumber(), 2);
    map.GetTypeSymbolText(1, text);
    EXPECT_EQ(text, "");  // class texts only with an index array
    EXPECT_EQ(map.SetLegendIndexArray({0}), 0);  // one entry per element
    EXPECT_EQ(map.SetLegendIndexArray({0, 1, 1}), 0);
    // Entry i is the class of element i, so the first line takes class 1 and the second class 0.
    // The symbol texts that follow are asked by class number, not by element.
    ASSERT_EQ(map.SetLegendIndexArray({1, 0}), 1);
    map.GetTypeSymbolText(1, text);
    EXPECT_EQ(text, "철도");
    map.GetTypeSymbolText(2, text);
    EXPECT_EQ(text, "");

    const RECT rect{0, 0, 30, 20};
    map.DrawTypeSymbol(canvas.dc.get(), &rect, 0);
    EXPECT_EQ(canvas.At(0, 17), RGB(255, 0, 0));  // the zig-zag starts at (left, bottom − 3)
    // The pens and brushes made for the symbol must all have been released by now.
    EXPECT_EQ(gdi::LiveObjects(), 0);
    map.SetDefaultDrawStyle();
    map.GetTypeSymbolText(1, text);
    EXPECT_EQ(text, "");  // the index array is dropped
}

TEST_F(CGeoSimpleOrrelTest, DefaultColoursComeFromTheLibrarysSeededGenerator)
{
    const Bytes areas = File(Areas, "", {Shape({{{0, 0}, {100, 0}, {100, 100}}})});
    CGeoSimpleOrrel first, second;
    // The default colours are drawn while a map loads, so the generator has to be seeded directly
    // before each load to give the same pair twice.
    SeedMapRandom(42);
    ASSERT_EQ(first.LoadImage(areas), 1);
    std::srand(7);  // the C library's generator has no say
    SeedMapRandom(42);
    ASSERT_EQ(second.LoadImage(areas), 1);
    EXPECT_EQ(first.DefaultPen().lopnColor, second.DefaultPen().lopnColor);
    EXPECT_EQ(first.DefaultBrush().lbColor, second.DefaultBrush().lbColor);
    EXPECT_EQ(first.DefaultBrush().lbStyle, BS_SOLID);
    EXPECT_EQ(first.DefaultBrush().lbHatch, HS_CROSS);

    ASSERT_EQ(first.LoadImage(TwoLines()), 1);
    // Lines have nothing to fill, so their default brush is hollow and merely repeats the pen's
    // colour.
    EXPECT_EQ(first.DefaultBrush().lbStyle, BS_HOLLOW);
    EXPECT_EQ(first.DefaultBrush().lbColor, first.DefaultPen().lopnColor);
}

TEST_F(CGeoSimpleOrrelTest, ATinyLineIsOneDot)
{
    // At 1 world unit a pixel three pixels are 300 integer units: a line of 2 × 2 units is a dot.
    Show(1);
    CGeoSimpleOrrel map;
    // The line spans 200 units each way, below the limit of 300, and (5000, 5000) falls on the
    // pixel (50, 50).
    ASSERT_EQ(map.LoadImage(File(4 << 2, "", {Shape({{{5000, 5000}, {5200, 5200}}})})), 1);
    Draw(map);
    EXPECT_EQ(NonWhite(canvas, 100, 100), 1);
    EXPECT_FALSE(canvas.IsWhite(50, 50));

    // 400 units are 4 pixels, over the limit, so this one is drawn as a real line on the pixels 50
    // to 53.
    ASSERT_EQ(map.LoadImage(File(4 << 2, "", {Shape({{{5000, 5000}, {5400, 5000}}})})), 1);
    Draw(map);
    EXPECT_EQ(NonWhite(canvas, 100, 100), 4);  // a line of 4 pixels, its end pixel left out
    EXPECT_EQ(gdi::LiveObjects(), 0);
}

TEST_F(CGeoSimpleOrrelTest, LinesAreClippedAndClassesGiveTheirColours)
{
    Show(1);
    CGeoSimpleOrrel map;
    // One line across the view and far beyond it, one inside it.
    ASSERT_EQ(map.LoadImage(File(4 << 2, "", {Shape({{{-100000, 2000}, {100000, 2000}}}), Shape({{{1000, 8000}, {9000, 8000}}})})), 1);
    map.SetLegendClassCount(1);
    map.SetLegendClass(0, Legend("", RGB(0, 0, 255)));
    // The array is checked for its length but not for its class numbers, so drawing has to cope
    // with a class that is not there.
    ASSERT_EQ(map.SetLegendIndexArray({0, 7}), 1);  // class 7 does not exist: the default style
    Draw(map);
    // World y 20 is pixel row 80. Testing near both edges shows that clipping keeps the whole
    // visible stretch of a line whose ends lie 1000 world units away on either side.
    EXPECT_EQ(canvas.At(1, 80), RGB(0, 0, 255));
    EXPECT_EQ(canvas.At(98, 80), RGB(0, 0, 255));
    EXPECT_EQ(canvas.At(50, 20), map.DefaultPen().lopnColor);
    EXPECT_TRUE(canvas.IsWhite(50, 50));
    EXPECT_EQ(gdi::LiveObjects(), 0);
}

TEST_F(CGeoSimpleOrrelTest, AreasAndPointsAreDrawn)
{
    Show(1);
    CGeoSimpleOrrel map;
    const Part outer = {{1000, 1000}, {9000, 1000}, {9000, 9000}, {1000, 9000}};
    // The hole runs in the same direction as the outer ring, so it stays open only if the filling
    // alternates between rings. A rule that counts winding would fill it.
    const Part hole = {{4000, 4000}, {6000, 4000}, {6000, 6000}, {4000, 6000}};
    ASSERT_EQ(map.LoadImage(File(Areas, "", {Shape({outer, hole})})), 1);
    map.SetLegendClassCount(1);
    map.SetLegendClass(0, Legend("", RGB(0, 128, 0)));
    ASSERT_EQ(map.SetLegendIndexArray({0}), 1);
    Draw(map);
    EXPECT_EQ(canvas.At(20, 80), RGB(0, 128, 0));
    EXPECT_TRUE(canvas.IsWhite(50, 50));  // the hole
    EXPECT_TRUE(canvas.IsWhite(5, 50));

    // The second point lies 9000 world units out and must leave no mark. The first, at (30, 70),
    // belongs on pixel (30, 30).
    ASSERT_EQ(map.LoadImage(File(Points, "", {Point(3000, 7000), Point(900000, 900000)})), 1);
    Draw(map);
    EXPECT_FALSE(canvas.IsWhite(30, 30));
    EXPECT_LE(NonWhite(canvas, 100, 100), 40);
    EXPECT_EQ(gdi::LiveObjects(), 0);
}

TEST_F(CGeoSimpleOrrelTest, PickingLinesDependsOnTheDisplayScale)
{
    CGeoSimpleOrrel map;
    // A line 1.5 world units (150 integer units) below the point (50, 50).
    ASSERT_EQ(map.LoadImage(File(4 << 2, "", {Shape({{{1000, 4850}, {9000, 4850}}})})), 1);
    // The display scale is the zoom times 1000. From (50, 50) the line is 150 units away and is
    // missed; from (50, 49) it is 50 units away and is hit.
    Show(0.999);  // display scale 999: 100 integer units
    EXPECT_EQ(map.PointInObject(&view, 50, 50), -1);
    EXPECT_EQ(map.PointInObject(&view, 50, 49), 0);
    Show(1.0);  // display scale 1000: 20000 integer units
    EXPECT_EQ(map.PointInObject(&view, 50, 50), 0);
    // The pick runs the record cursor to the end, so a caller must place it again before reading
    // fields.
    EXPECT_EQ(map.IsEOF(), 1);
}

TEST_F(CGeoSimpleOrrelTest, TheLaterOfOverlappingAreasAndTheNearestLineWin)
{
    Show(1);
    CGeoSimpleOrrel map;
    const Part big = {{0, 0}, {10000, 0}, {10000, 10000}, {0, 10000}};
    const Part small = {{4000, 4000}, {6000, 4000}, {6000, 6000}, {4000, 6000}};
    // The first two areas both contain (50, 50) and the later one wins; (20, 20) lies in the big
    // one only. The triangle is last and contains neither point, so being last is not enough.
    ASSERT_EQ(map.LoadImage(File(Areas, "", {Shape({big}), Shape({small}), Shape({{{8000, 8000}, {9000, 8000}, {9000, 9000}}})})), 1);
    EXPECT_EQ(map.PointInObject(&view, 50, 50), 1);
    EXPECT_EQ(map.PointInObject(&view, 20, 20), 0);

    // The lines pass 40, 10 and 30 units from the point. The middle one wins although a later one
    // is also within reach, so lines go by distance and not by order.
    ASSERT_EQ(map.LoadImage(File(4 << 2, "", {Shape({{{0, 5040}, {10000, 5040}}}), Shape({{{0, 5010}, {10000, 5010}}}),
                                              Shape({{{0, 5030}, {10000, 5030}}})})),
              1);
    EXPECT_EQ(map.PointInObject(&view, 50, 50), 1);

    ASSERT_EQ(map.LoadImage(File(Points, "", {Point(5000, 5000), Point(5200, 5000), Point(9000, 9000)})), 1);
    EXPECT_EQ(map.PointInObject(&view, 51, 50), 1);  // both within 3 pixels: the later
    EXPECT_EQ(map.PointInObject(&view, 70, 70), -1);
}

// The download of a missing map from the map file server.
class SimpleMapDownloadTest : public CGeoSimpleOrrelTest {
protected:
    void SetUp() override
    {
        // Short limits keep a stalled transfer from holding up the test run: it is given up after
        // 10 seconds in all, or when it stays under 1000 bytes a second for one second.
        inet::SetDefaultTimeouts({.connectMs = 2000, .totalMs = 10000, .lowSpeedBytes = 1000, .lowSpeedSeconds = 1});
        fs::create_directories(Local());
        fs::create_directories(Served() / "maps");
        const Bytes file = TwoLines();
        // The stream is a temporary, so the file is closed and complete on disk at the end of this
        // statement, before a request can ask for it.
        std::ofstream(Served() / "maps" / "city.sm", std::ios::binary).write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
        // The map control's progress dialog, as the program shows it.
        previousViews = SetDownloadProgressViews({});
        InstallDownloadProgressDialog();
    }
    // The timeouts and the progress views are shared by the whole process, so they are put back
    // for the tests that follow.
    void TearDown() override
    {
        inet::SetDefaultTimeouts({});
        SetDownloadProgressViews(previousViews);
    }
    DownloadProgressViews previousViews;
    fs::path Local() const { return fs::path(folder.path().toStdString()) / "local"; }
    fs::path Served() const { return fs::path(folder.path().toStdString()) / "served"; }
    std::string Path() const { return (Local() / "city.sm").string(); }
    std::string Url() const { return server.BaseUrl() + "/maps/"; }

    QTemporaryDir folder;
    // Must stay declared after the folder: members are built in this order, and the server needs
    // the folder's path. They are destroyed in reverse, so the server goes before its files do.
    TestHttpServer server{(fs::path(folder.path().toStdString()) / "served").string()};
};

TEST_F(SimpleMapDownloadTest, AMissingMapIsAskedByItsName)
{
    auto script = ScriptedInteraction::Install();
    CGeoSimpleOrrel map;
    ASSERT_EQ(map.Open(Path(), Url()), 1);
    // The address passed in names only the directory; the file name is taken from the local path.
    EXPECT_EQ(server.Paths(), std::vector<std::string>{"/maps/city.sm"});
    EXPECT_EQ(server.LastAgent(), "XSM");
    EXPECT_EQ(map.GetCount(), 2);
    EXPECT_TRUE(fs::exists(Path()));
    // No file under the temporary name may remain next to the finished map.
    EXPECT_FALSE(fs::exists(Path() + ".TXM"));
    // Present on disk: not asked again.
    CGeoSimpleOrrel again;
    ASSERT_EQ(again.Open(Path(), Url()), 1);
    EXPECT_EQ(server.Paths().size(), 1u);
    // An empty transcript shows that neither call put a question to the user.
    EXPECT_TRUE(script->Transcript().empty());
}

TEST_F(SimpleMapDownloadTest, AFailedOrCancelledDownloadLeavesTheMapAsItWas)
{
    auto script = ScriptedInteraction::Install();
    // Open would find this file and not ask the server, so the test calls InternetLoad directly.
    // The content is later used to see whether the file was touched.
    std::ofstream(Path()) << "old";
    CGeoSimpleOrrel map;
    server.SetMode(TestHttpServer::Mode::NotFound);
    EXPECT_EQ(map.InternetLoad(Path(), Url()), 0);
    server.SetMode(TestHttpServer::Mode::WrongLength);
    EXPECT_EQ(map.InternetLoad(Path(), Url()), 0);
    server.SetMode(TestHttpServer::Mode::Serve);
    EXPECT_EQ(map.InternetLoad(Path(), "ftp://example/"), 0);

    // Cancelling asks for confirmation, so the answer has to be waiting before the download
    // starts.
    script->AnswerMsgBox(forms::vbYes);
    // InternetLoad does not return until the download is over, so the cancel is queued beforehand
    // and runs from the event loop while the progress dialog is showing.
    QTimer::singleShot(0, [] {
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* dialog = dynamic_cast<CDownloadProgressDlg*>(widget); dialog && dialog->isVisible())
                dialog->OnCancelDownload();
    });
    EXPECT_EQ(map.InternetLoad(Path(), Url()), 0);
    std::ifstream in(Path());
    // None of the four failed attempts may have replaced or shortened the existing file.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "old");
    EXPECT_FALSE(fs::exists(Path() + ".TXM"));
    EXPECT_EQ(map.IsLoaded(), 0);
}

}  // namespace
