// The attribute records of the tiled vector map, the attribute search, the record filter and the
// legend of the map document.
#include "maplib/core/CGeoOrrel.h"
#include "platform/gdi/CodePage.h"

#include "tests/maplib/core/OrrelMap.h"

#include <gtest/gtest.h>

namespace {

using namespace blockimage;
using namespace orrelmap;

// Gives the four corners without repeating the first one at the end. With side 30 from (50, 10) it
// covers x 50..80 and y 10..40.
Ring Square(std::int32_t x0, std::int32_t y0, std::int32_t side) { return {{x0, y0}, {x0, y0 + side}, {x0 + side, y0 + side}, {x0 + side, y0}}; }

// The name is the index's folder, the base name, an underscore and the layer number padded with
// zeros to at least three digits. Layer 7 gives 007, while 1234 keeps all four digits.
TEST(OrrelRecords, RecordFilesAreNamedAfterTheIndexAndTheLayer)
{
    MapFolder folder;
    const std::string index = folder.Path("city.xmi").string();
    // The index lists one block whose file is never written, so Open has to succeed on the index
    // alone.
    Write(index, Index({}, "city", {{{0, 0, 1, 1}, 1}}));
    CGeoOrrel map;
    ASSERT_GT(map.Open(index, ""), 0);
    std::string name;
    map.GetRecordsetName(7, name);
    EXPECT_EQ(name, folder.Path("city_007.XDB").string());
    map.GetRecordsetName(1234, name);
    EXPECT_EQ(name, folder.Path("city_1234.XDB").string());

    // The folder holds no XDB file. The header, asked for with offset -1, then reads "RefID", and
    // another offset comes back as its own decimal text.
    std::string record;
    map.GetRecord(7, -1, record);
    EXPECT_EQ(record, "RefID");
    map.GetRecord(7, 1234, record);
    EXPECT_EQ(record, "1234");
}

// A record is addressed by its byte offset from the start of the file, counting the 16-byte head
// and the header line. The header is 11 bytes, so the first record starts at 16 + 11 = 27.
TEST(OrrelRecords, RecordsAreReadByOffsetInUtf8)
{
    MapFolder folder;
    const std::string index = folder.Path("city.xmi").string();
    Write(index, Index({}, "city", {{{0, 0, 1, 1}, 1}}));
    const std::string head = "0123456789abcdef";
    const std::string header = "NAME^CODE\r\n";
    // The file holds CP949, where this line takes 4 + 3 + 2 = 9 bytes, so the next record starts
    // at 36. Offsets must be counted on these converted bytes, because the UTF-8 text is longer.
    const std::string first = gdi::Utf8ToCp949("서울^11") + "\r\n";
    const std::string second = "Busan^26";  // no line end at the end of the file
    WriteText(folder.Path("city_007.XDB"), head + header + first + second);
    CGeoOrrel map;
    ASSERT_GT(map.Open(index, ""), 0);
    std::string record;
    map.GetRecord(7, -1, record);
    EXPECT_EQ(record, "NAME^CODE");
    map.GetRecord(7, static_cast<std::int64_t>(head.size() + header.size()), record);
    EXPECT_EQ(record, "서울^11");
    const auto last = static_cast<std::int64_t>(head.size() + header.size() + first.size());
    map.GetRecord(7, last, record);
    EXPECT_EQ(record, "Busan^26");
    // Offset 136 lies past the end of the 44-byte file, which gives an empty record rather than
    // the offset as text.
    map.GetRecord(7, last + 100, record);
    EXPECT_EQ(record, "");
}

// One layer with three areas, tied together by numbers: layer 7 appears in the block, in the
// record file's name and in the layer table, and each object's ID is the byte offset of its
// record. Changing the text before a record moves its offset, so the IDs are computed while the
// text is built.
class OrrelSearch : public ::testing::Test {
protected:
    void SetUp() override
    {
        index = folder.Path("city.xmi").string();
        // Three areas whose IDs are the offsets of their records.
        const std::string head(16, ' ');
        // The lines end in a bare \n here and in \r\n in the offset test; both ends are dropped
        // from the record that is returned.
        const std::string header = "NAME^CODE\n";
        // The third record has no second field on purpose, for the search that expects a missing
        // field to read "0".
        std::vector<std::string> lines = {gdi::Utf8ToCp949("강남^A1") + "\n", "mapo^b2\n", gdi::Utf8ToCp949("종로") + "\n"};
        std::string text = head + header;
        std::vector<std::uint32_t> ids;
        for (const std::string& line : lines) {
            // The offset is taken before the line is appended, so it points at the line's first
            // byte. The three IDs are 26, 34 and 42.
            ids.push_back(static_cast<std::uint32_t>(text.size()));
            text += line;
        }
        WriteText(folder.Path("city_007.XDB"), text);
        std::vector<Bytes> objects;
        for (std::size_t i = 0; i < ids.size(); ++i)
            objects.push_back(Shape(XLAYER_AREA, ids[i], {Square(static_cast<std::int32_t>(10 + 40 * i), 10, 30)}));
        const Bytes block = Block({{7, XLAYER_AREA, objects}});
        Write(folder.Path("city.XIB"), block);
        Write(index, Index({0, 0, 200, 100}, "city", {{{0, 0, 200, 100}, static_cast<std::uint32_t>(block.size())}}));
        SetLayers(layers, {LayerRecord(XLAYER_AREA, 7, "roads")});
        ASSERT_GT(map.Open(index, ""), 0);
        recordIds = ids;
    }

    // Members are destroyed in reverse order, so the map is gone before the temporary folder is
    // deleted. Keep the folder first.
    MapFolder folder;
    std::string index;
    CGeoXLayerManager layers;
    CGeoOrrel map;
    std::vector<std::uint32_t> recordIds;
};

// Each search starts from the field name and value, goes through the records of layer 7 and hands
// back the object that owns the matching record.
TEST_F(OrrelSearch, AnObjectIsFoundByAFieldValue)
{
    struct Case {
        const char* field;
        std::string value;
        int result;
        int object;
    };
    const Case cases[] = {
        {"code", "a1", 1, 0},     // field and value compared in upper case
        {"CODE", "B2", 1, 1},     // the record's own value upper-cased
        {"name", "강남", 1, 0},   // Korean text is compared as it is
        {"code", "0", 1, 2},      // a missing field reads "0"
        {"code", "zz", 0, -1},
        {"Name^", "x", 0, -1},
    };
    for (const Case& c : cases) {
        XOBJ_UNION* found = nullptr;
        EXPECT_EQ(map.GetFindObject(&layers, 7, c.field, c.value, &found), c.result) << c.field << " " << c.value;
        // A miss is checked by its return value only; nothing is expected of the pointer then.
        if (c.object >= 0) {
            ASSERT_NE(found, nullptr);
            EXPECT_EQ(found->Head.ID, recordIds[static_cast<std::size_t>(c.object)]) << c.field << " " << c.value;
        }
    }
    // Not searchable: not searched.
    layers.m_pLayers[0].Flags = XLAYER_SHOW;
    // This same search returned 1 in the first case, so the missing searchable flag alone makes
    // the difference.
    XOBJ_UNION* found = nullptr;
    EXPECT_EQ(map.GetFindObject(&layers, 7, "code", "a1", &found), 0);
}

// The asked name is upper-cased but the header is compared as written, so "CODE" does not match
// "Code". Even "Name", spelled exactly as in the header, fails.
TEST_F(OrrelSearch, AHeaderFieldInLowerCaseIsNeverFound)
{
    std::string text(16, ' ');
    // This header is as long as the fixture's, so "x^y" starts at offset 26, the ID of the first
    // area.
    text += "Name^Code\nx^y\n";
    WriteText(folder.Path("city_007.XDB"), text);
    XOBJ_UNION* found = nullptr;
    EXPECT_EQ(map.GetFindObject(&layers, 7, "code", "y", &found), 0);
    EXPECT_EQ(map.GetFindObject(&layers, 7, "Name", "x", &found), 0);
}

// The point (65, 25) lies in the second square, x 50..80 and y 10..40, whose ID leads to the
// record "mapo^b2". The point (190, 90) lies in none of them.
TEST_F(OrrelSearch, TheRecordAtAPointComesWithItsLayerName)
{
    XOBJ_UNION* found = nullptr;
    std::string name, record;
    EXPECT_EQ(map.GetRecord(&layers, 7, POINT{65, 25}, 1.0, &found, name, record, 1), 1);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->Head.ID, recordIds[1]);
    EXPECT_EQ(name, "roads");
    EXPECT_EQ(record, "mapo^b2");
    EXPECT_EQ(map.GetRecord(&layers, 7, POINT{190, 90}, 1.0, &found, name, record, 1), 0);
    // A hidden layer with shown-only.
    layers.m_pLayers[0].Flags = XLAYER_SEARCHABLE;
    EXPECT_EQ(map.GetRecord(&layers, 7, POINT{65, 25}, 1.0, &found, name, record, 1), 0);
    // With 0 as the last argument the hidden layer is searched as well.
    EXPECT_EQ(map.GetRecord(&layers, 7, POINT{65, 25}, 1.0, &found, name, record, 0), 1);
    // After Close both searches return 0, although the layer table and the files are still there.
    map.Close();
    EXPECT_EQ(map.GetRecord(&layers, 7, POINT{65, 25}, 1.0, &found, name, record, 0), 0);
    EXPECT_EQ(map.GetFindObject(&layers, 7, "code", "a1", &found), 0);
}

// Fields are counted from 0. Operator 0 tests for equal, 1 for greater and 2 for less, with the
// record's value on the left; 3 and 4 accept equal values too. Operator 5 finds a piece of text
// and fails on numbers, and the codes 7 and 9 let the record pass.
TEST(XdbFilter, RecordsAreTestedAgainstOneCondition)
{
    struct Case {
        std::string record;
        std::int32_t field;
        char type;
        double number;
        std::string text;
        std::int32_t op;
        int result;
    };
    const Case cases[] = {
        {"10^abc", 0, 'N', 10.0, "", 3, 1},
        {"10^abc", 0, 'N', 10.0, "", 5, 0},
        {"10^abc", 0, 'N', 10.0, "", 9, 1},
        {"10^abc", 1, 'S', 0, "b", 5, 1},
        {"10^abc", 0, 'N', 10.0, "", 0, 1},
        {"10^abc", 0, 'N', 9.5, "", 1, 1},
        {"10^abc", 0, 'N', 10.5, "", 2, 1},
        {"10^abc", 0, 'N', 10.5, "", 4, 1},
        {"10.5x^abc", 0, 'N', 10.5, "", 0, 1},  // the leading number
        {"x^abc", 0, 'N', 0.0, "", 0, 1},       // no number reads 0
        {"10^abc", 5, 'N', 0.0, "", 0, 1},      // a missing field reads "0"
        {"10^abc", 1, 'S', 0, "abc", 0, 1},
        {"10^abc", 1, 'S', 0, "abd", 2, 1},
        {"10^abc", 1, 'S', 0, "abb", 1, 1},
        {"10^abc", 1, 'S', 0, "abc", 3, 1},
        {"10^abc", 1, 'S', 0, "abc", 4, 1},
        {"10^abc", 1, 'S', 0, "x", 5, 0},
        {"10^abc", 1, 'S', 0, "x", 7, 1},
    };
    for (const Case& c : cases) {
        // A new filter for each case keeps values of the case before from leaking in.
        XDB_FILTER filter;
        filter.m_nField = c.field;
        filter.m_cType = c.type;
        filter.m_dValue = c.number;
        filter.m_strValue = c.text;
        filter.m_nOperator = c.op;
        EXPECT_EQ(filter.IsOkay(c.record), c.result) << c.record << " field " << c.field << " op " << c.op;
        const XDB_FILTER copy = filter;
        EXPECT_EQ(copy.IsOkay(c.record), c.result);
    }
}

// ---- legend

struct Legend {
    Legend()
    {
        // The map takes the manager over at the end, so all layers and the image must be in place
        // before the move.
        auto manager = std::make_unique<CGeoXLayerManager>();
        XLAYER_CTRL line = LayerRecord(XLAYER_LINE, 1, "도로");
        SetStyle(line, LINE_ATTR{0, 3, RGB(255, 0, 0)});
        XLAYER_CTRL area = LayerRecord(XLAYER_AREA, 2, "area");
        SetStyle(area, AREA_ATTR{0, 1, RGB(0, 0, 255), 0, 0, RGB(0, 255, 0)});
        XLAYER_CTRL text = LayerRecord(XLAYER_TEXT, 3, "text");
        // LayerRecord sets a style for line, area and building layers only, so text and symbol
        // layers get theirs here.
        TEXT_ATTR t;
        t.TextColor = RGB(0, 0, 0);
        t.BackgroundColor = RGB(255, 255, 0);
        text.Style[0] = 0;
        SetStyle(text, t);
        XLAYER_CTRL symbol = LayerRecord(XLAYER_SYMBOL, 4, "symbol");
        SetStyle(symbol, SYMBOL_ATTR{0});
        // A kind that has no legend drawing: it counts as an entry but leaves the canvas white.
        XLAYER_CTRL other = LayerRecord(XLAYER_ETEXT, 5, "other");
        const std::string korean = gdi::Utf8ToCp949("도로");
        // Layer names are stored in CP949. The UTF-8 name put in by LayerRecord is 6 bytes and the
        // CP949 one 4, so without clearing the field two old bytes would trail the new name.
        std::memset(line.Name, 0, sizeof line.Name);
        std::memcpy(line.Name, korean.data(), korean.size());
        SetLayers(*manager, {line, area, text, symbol, other});
        // A symbol whose ink is the centred square 8..23.
        manager->m_ImageList.Create(32, 32, gdi::ILC_COLOR32 | gdi::ILC_MASK, 1, 1);
        QImage image(32, 32, QImage::Format_RGB32);
        image.fill(Qt::white);
        for (int y = 8; y < 24; ++y)
            for (int x = 8; x < 24; ++x)
                image.setPixel(x, y, qRgb(255, 0, 0));
        manager->m_ImageList.Add(image, RGB(255, 255, 255));
        map.SetLayerManager(std::move(manager));
    }
    CGeoOrrel map;
};

TEST(OrrelLegend, EntriesAreTheLayersOfTheLegendManager)
{
    CGeoOrrel empty;
    std::string text = "x";
    // Without a layer manager the count is 1, not 0, and the text of entry 0 is set to empty,
    // replacing the "x".
    EXPECT_EQ(empty.GetTypeSymbolNumber(), 1);
    empty.GetTypeSymbolText(0, text);
    EXPECT_EQ(text, "");
    Legend legend;
    EXPECT_EQ(legend.map.GetTypeSymbolNumber(), 5);
    legend.map.GetTypeSymbolText(0, text);
    EXPECT_EQ(text, "도로");
    legend.map.GetTypeSymbolText(3, text);
    EXPECT_EQ(text, "symbol");
}

TEST(OrrelLegend, EachKindDrawsItsOwnSymbolAndLeavesTheDcAsItWas)
{
    Legend legend;
    const RECT rect{10, 10, 50, 40};  // 40 × 30
    struct Case {
        int index;
        std::vector<std::pair<POINT, COLORREF>> pixels;
        bool inked;
    };
    // Entry 2, the text layer, has a test of its own below. At x = 30 the zig-zag is halfway down,
    // at y = 25, so (30, 13) stays white. The box ends at (49, 39) because right and bottom are
    // exclusive. The symbol covers x 15..42, so 14 is white.
    const Case cases[] = {
        // The zig-zag: (10, 37) up to (24, 13) down to (36, 37) up to (50, 13).
        {0, {{{10, 37}, RGB(255, 0, 0)}, {{24, 13}, RGB(255, 0, 0)}, {{30, 13}, RGB(255, 255, 255)}}, true},
        // The box: outlined in blue, filled in green.
        {1, {{{10, 10}, RGB(0, 0, 255)}, {{49, 39}, RGB(0, 0, 255)}, {{30, 25}, RGB(0, 255, 0)}}, true},
        // The fitted symbol: the 16-pixel square stretched to 28 at x = 30 − 15 = 15.
        {3, {{{16, 11}, RGB(255, 0, 0)}, {{42, 37}, RGB(255, 0, 0)}, {{14, 20}, RGB(255, 255, 255)}}, true},
        {4, {}, false},
    };
    for (const Case& c : cases) {
        DrawCanvas canvas(60, 50);
        gdi::HDC dc = canvas.dc.get();
        const gdi::HPEN pen = dc->CurrentPen();
        const gdi::HBRUSH brush = dc->CurrentBrush();
        const gdi::HFONT font = dc->CurrentFont();
        // Counted after the canvas exists, so that a pen, brush or font left undeleted by the
        // drawing shows up as a difference.
        const int live = gdi::LiveObjects();
        legend.map.DrawTypeSymbol(dc, &rect, c.index);
        for (const auto& [p, colour] : c.pixels)
            EXPECT_EQ(canvas.At(p.x, p.y), colour) << c.index << " at " << p.x << "," << p.y;
        int inked = 0;
        for (int y = 0; y < 50; ++y)
            for (int x = 0; x < 60; ++x) {
                const bool ink = !canvas.IsWhite(x, y);
                inked += ink ? 1 : 0;
                // The right and bottom edges count as inside here, since the zig-zag ends at x =
                // 50, which is rect.right.
                if (ink) {
                    EXPECT_GE(x, rect.left) << c.index;
                    EXPECT_LE(x, rect.right) << c.index;
                    EXPECT_GE(y, rect.top) << c.index;
                    EXPECT_LE(y, rect.bottom) << c.index;
                }
            }
        EXPECT_EQ(inked > 0, c.inked) << c.index;
        EXPECT_EQ(dc->CurrentPen(), pen) << c.index;
        EXPECT_EQ(dc->CurrentBrush(), brush) << c.index;
        EXPECT_EQ(dc->CurrentFont(), font) << c.index;
        EXPECT_EQ(gdi::LiveObjects(), live) << c.index;
    }
}

TEST(OrrelLegend, TheTextEntryDrawsOneCharacterOnItsBackground)
{
    Legend legend;
    DrawCanvas canvas(60, 50);
    gdi::HDC dc = canvas.dc.get();
    // Text drawing changes these four settings of the device context; they are compared again at
    // the end, because the caller's state must survive.
    const COLORREF text = dc->GetTextColor();
    const COLORREF back = dc->GetBkColor();
    const int mode = dc->GetBkMode();
    const std::uint32_t align = dc->GetTextAlign();
    const RECT rect{10, 10, 50, 40};
    legend.map.DrawTypeSymbol(dc, &rect, 2);
    int black = 0, yellow = 0;
    // Start values beyond both ends, so the first glyph pixel sets both. Ink over columns 24..35
    // would leave 24 − 10 = 14 on the left and 50 − 1 − 35 = 14 on the right.
    int minX = 60, maxX = 0;
    for (int y = 0; y < 50; ++y)
        for (int x = 0; x < 60; ++x) {
            const COLORREF c = canvas.At(x, y);
            if (c == RGB(255, 255, 0))
                ++yellow;
            // Whatever is neither paper nor background counts as glyph, so blended edge pixels are
            // included along with pure black.
            if (c != RGB(255, 255, 255) && c != RGB(255, 255, 0)) {
                ++black;
                minX = std::min(minX, x);
                maxX = std::max(maxX, x);
            }
        }
    EXPECT_GT(black, 10);   // the glyph "가"
    EXPECT_GT(yellow, 10);  // the opaque background
    // Centred: as much room on the left as on the right, within two pixels.
    EXPECT_NEAR(minX - rect.left, rect.right - 1 - maxX, 3);
    EXPECT_EQ(dc->GetTextColor(), text);
    EXPECT_EQ(dc->GetBkColor(), back);
    EXPECT_EQ(dc->GetBkMode(), mode);
    EXPECT_EQ(dc->GetTextAlign(), align);
}

}  // namespace
