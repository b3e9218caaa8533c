// The base of the map-file readers: the kind code each reader sets, copies that carry the texts and
// the byte, readers held and destroyed through the base.
#include "maplib/core/CGeoMapFile.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// Checks the map-file reader base through a small derived reader that fixes its kind code, answers
// for a two-entry legend and exposes the base's members for comparison. The counter is shared by
// the tests and rises with each reader destroyed, so a test that relies on it has to reset it
// first.
int destroyed = 0;

// A reader with a legend of two entries.
class TwoEntryReader : public CGeoMapFile {
public:
    TwoEntryReader() { m_nKind = MAPFILE_SHAPE; }
    ~TwoEntryReader() override { ++destroyed; }
    TwoEntryReader(const TwoEntryReader&) = default;
    TwoEntryReader& operator=(const TwoEntryReader&) = default;

    // The constructor takes the x pair first, so the record is minx 1, miny 3, maxx 2, maxy 4.
    tagBOUND GetBound() override { return CGeoBound(1, 2, 3, 4).GetBound(); }
    int GetTypeSymbolNumber() override { return 2; }
    void GetTypeSymbolText(int index, std::string& text) override
    {
        // An index outside the legend overwrites the text with an empty one, so a caller never
        // keeps the previous entry.
        text = index == 0 ? "roads" : index == 1 ? "rivers" : "";
    }
    void DrawTypeSymbol(gdi::HDC, const RECT*, int) override {}

    void Set(std::string path, std::string text2, std::uint8_t byte)
    {
        m_strPath = std::move(path);
        m_strText2 = std::move(text2);
        m_byte = byte;
    }
    std::tuple<std::int32_t, std::string, std::string, std::uint8_t> Members() const
    {
        return {m_nKind, m_strPath, m_strText2, m_byte};
    }
};

TEST(CGeoMapFile, KindCodes)
{
    const std::pair<std::int32_t, std::int32_t> codes[] = {
        {MAPFILE_ORREL, 1},  {MAPFILE_DGN, 11},   {MAPFILE_IMAGE, 12}, {MAPFILE_ASCIIDEM, 15},
        {MAPFILE_XDEM, 31},  {MAPFILE_SHAPE, 41}, {MAPFILE_DXF, 50},   {MAPFILE_SIMPLEORREL, 77},
    };
    for (const auto& [code, value] : codes)
        EXPECT_EQ(code, value);
    TwoEntryReader reader;
    EXPECT_EQ(reader.GetKindCode(), 41);
}

TEST(CGeoMapFile, CopiesCarryEveryMember)
{
    TwoEntryReader first;
    first.Set("/maps/a.shp", "second", 0x5A);
    const TwoEntryReader copy = first;
    EXPECT_EQ(copy.Members(), first.Members());
    TwoEntryReader assigned;
    assigned = first;
    EXPECT_EQ(assigned.Members(), first.Members());
}

TEST(CGeoMapFile, ReadersHeldThroughTheBaseAreEachDestroyed)
{
    // Readers of other tests in the same process may already have raised the counter.
    destroyed = 0;
    {
        std::vector<std::unique_ptr<CGeoMapFile>> readers;
        // Growth of the vector moves the pointers, not the readers, so it adds nothing to the
        // count.
        for (int i = 0; i < 3; ++i)
            readers.push_back(std::make_unique<TwoEntryReader>());
        std::string text;
        readers[1]->GetTypeSymbolText(1, text);
        EXPECT_EQ(text, "rivers");
        // The text still holds "rivers" here, so an empty result proves it was overwritten.
        readers[1]->GetTypeSymbolText(-1, text);
        EXPECT_EQ(text, "");
        EXPECT_GE(readers[0]->GetTypeSymbolNumber(), 1);
    }
    EXPECT_EQ(destroyed, 3);
}

}  // namespace
