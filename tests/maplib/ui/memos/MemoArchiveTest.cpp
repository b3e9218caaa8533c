// The memo archive: what is written reads back the same; a bad archive loads nothing.
#include "MemoFixture.h"

#include <cstring>

namespace {

// Turns memos into archive bytes and back, and damages copies of a good archive to see them
// refused as a whole. The reader returns no value for a refused archive, which differs from a
// valid archive with no memos. The offsets used by the tests follow from the layout: a count of 2
// bytes, 18 bytes naming the class, then for each memo 28 bytes of fixed fields, the content and
// the title. Each memo after the first has a 2-byte reference to the class in front of it.
std::vector<std::unique_ptr<CDrawAnnoObj>> SampleMemos()
{
    std::vector<std::unique_ptr<CDrawAnnoObj>> memos;
    const char* contents[] = {"한 줄", "첫 줄\n둘째 줄\n셋째 줄", "", std::string(300, 'x').c_str()};
    for (int i = 0; i < 4; ++i) {
        auto memo = std::make_unique<CDrawAnnoObj>(tagXPOINT_DBL{200000.5 + i, 450000.25 - i});
        memo->m_nDirection = i;
        memo->m_nIcon = 10 + i;
        memo->m_bCollapsed = i % 2;
        memo->m_strTitle = "메모 " + std::to_string(i);
        memo->m_strContent = i == 3 ? std::string(300, 'x') : contents[i];
        memo->m_strKey = "never stored";
        memos.push_back(std::move(memo));
    }
    return memos;
}

std::optional<std::vector<std::unique_ptr<CDrawAnnoObj>>> Read(const std::string& bytes)
{
    return ReadAnnoArchive(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
}

TEST(MemoArchive, WriteAndReadGiveTheSameMemos)
{
    const auto memos = SampleMemos();
    const std::string bytes = WriteAnnoArchive(memos);
    const auto read = Read(bytes);
    ASSERT_TRUE(read.has_value());
    ASSERT_EQ(read->size(), memos.size());
    for (std::size_t i = 0; i < memos.size(); ++i) {
        const CDrawAnnoObj& a = *memos[i];
        const CDrawAnnoObj& b = *(*read)[i];
        EXPECT_EQ(b.m_ptPos.x, a.m_ptPos.x);
        EXPECT_EQ(b.m_ptPos.y, a.m_ptPos.y);
        EXPECT_EQ(b.m_nDirection, a.m_nDirection);
        EXPECT_EQ(b.m_nIcon, a.m_nIcon);
        EXPECT_EQ(b.m_bCollapsed, a.m_bCollapsed);
        EXPECT_EQ(b.m_strTitle, a.m_strTitle);
        EXPECT_EQ(b.m_strContent, a.m_strContent);
        // The samples all carry a key, so an empty one here shows that it is not part of the
        // archive.
        EXPECT_TRUE(b.m_strKey.empty());
        // The line count has to fit the text that was read; the second sample gives 3.
        EXPECT_EQ(b.m_nLines, CDrawAnnoObj::LinesOf(a.m_strContent));
    }
    // Writing the result again must give identical bytes, which also covers stored values not
    // compared one by one above.
    EXPECT_EQ(WriteAnnoArchive(*read), bytes);
}

TEST(MemoArchive, ALastMemoWithEmptyTextsReadsBack)
{
    std::vector<std::unique_ptr<CDrawAnnoObj>> memos;
    memos.push_back(std::make_unique<CDrawAnnoObj>(tagXPOINT_DBL{1.0, 2.0}));
    memos.push_back(std::make_unique<CDrawAnnoObj>(tagXPOINT_DBL{3.0, 4.0}));
    const std::string bytes = WriteAnnoArchive(memos);
    // Count, class entry, first record, class reference, second record: 82 bytes. A record with
    // empty texts has 28 bytes of fixed fields and two length bytes of 0. The reader must accept
    // an archive that stops right after such a length.
    EXPECT_EQ(bytes.size(), 2u + 18u + 30u + 2u + 30u);
    const auto read = Read(bytes);
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->size(), 2u);
}

TEST(MemoArchive, TheRecordLayout)
{
    std::vector<std::unique_ptr<CDrawAnnoObj>> memos;
    memos.push_back(std::make_unique<CDrawAnnoObj>(tagXPOINT_DBL{1.0, 2.0}));
    memos.back()->m_nDirection = 2;
    memos.back()->m_strTitle = "가";
    memos.back()->m_strContent = "a\nb";
    memos.push_back(std::make_unique<CDrawAnnoObj>(tagXPOINT_DBL{3.0, 4.0}));
    const std::string bytes = WriteAnnoArchive(memos);
    // count 2, new class tag, schema 0, name length 12, the name
    EXPECT_EQ(bytes.substr(0, 20), std::string("\x02\x00\xFF\xFF\x00\x00\x0C\x00" "CDrawAnnoObj", 20));
    double x = 0;
    // Copied out byte by byte, since offset 20 in a string need not be aligned for a double.
    std::memcpy(&x, bytes.data() + 20, 8);
    EXPECT_EQ(x, 1.0);
    // The two coordinates take 16 bytes, and the direction follows them.
    EXPECT_EQ(bytes[20 + 16], 2);                                 // direction
    // The content comes before the title. Its length is 4 and not 3, because the line feed is
    // stored as CR LF.
    EXPECT_EQ(bytes.substr(20 + 28, 5), std::string("\x04" "a\r\nb", 5));  // content with CR LF
    EXPECT_EQ(bytes.substr(20 + 33, 3), std::string("\x02\xB0\xA1", 3));   // "가" in CP949
    EXPECT_EQ(bytes.substr(20 + 36, 2), std::string("\x01\x80", 2));       // the class stored first
}

TEST_F(MemoTest, AStoredThreeLineContentGivesAThreeLineBalloon)
{
    std::vector<std::unique_ptr<CDrawAnnoObj>> memos;
    memos.push_back(std::make_unique<CDrawAnnoObj>(World(100, 200)));
    memos.back()->m_strContent = "1\n2\n3";
    auto read = Read(WriteAnnoArchive(memos));
    ASSERT_TRUE(read.has_value());
    tool.m_AnnoList = std::move(*read);
    CDrawAnnoObj* memo = tool.m_AnnoList.front().get();
    EXPECT_EQ(memo->m_nLines, 3);
    const RECT r = Balloon(memo);
    // One line makes 31 pixels and each further line adds 12, so three lines give 31 + 2 * 12 =
    // 55.
    EXPECT_EQ(r.bottom - r.top, 31 + 24);
}

TEST(MemoArchive, ABadArchiveLoadsNothing)
{
    const std::string good = WriteAnnoArchive(SampleMemos());
    struct Case {
        const char* what;
        std::string bytes;
    };
    std::string wrongName = good;
    // Offset 8 is the first letter of the class name, after the count, tag, schema and name
    // length.
    wrongName[8] = 'X';
    std::string countPastTheEnd = good;
    // The low byte of the count: 9 memos are announced and 4 are there.
    countPastTheEnd[0] = 9;
    std::string lengthPastTheEnd = good;
    lengthPastTheEnd[20 + 28] = static_cast<char>(0xF0);
    std::string wide = good;
    // FF FE FF is the mark MFC puts before a wide string; here it stands where the one-byte length
    // was.
    wide.replace(20 + 28, 1, std::string("\xFF\xFE\xFF", 3));
    std::string badDirection = good;
    // The directions run from 0 to 3.
    badDirection[20 + 16] = 7;
    std::string notANumber = good;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    std::memcpy(notANumber.data() + 20, &nan, 8);
    std::string otherClassIndex = good;
    const std::size_t second = 20 + 28 + 1 + 5 + 1 + 6;  // after the first memo's texts ("한 줄" is 5 bytes)
    // Turns the reference 0x8001 into 0x8002, which is not the class stored first.
    otherClassIndex[second] = 2;
    std::string nullEntry = good;
    // A tag of 0 in place of FF FF stands for a null object.
    nullEntry[2] = 0;
    nullEntry[3] = 0;
    std::string schemaOne = good;
    schemaOne[4] = 1;
    const Case cases[] = {
        {"empty", ""},
        {"cut in the count", good.substr(0, 1)},
        {"cut in the first record", good.substr(0, 40)},
        {"cut in the last text", good.substr(0, good.size() - 1)},
        {"another class", wrongName},
        {"count past the end", countPastTheEnd},
        {"text length past the end", lengthPastTheEnd},
        {"a wide text", wide},
        {"direction 7", badDirection},
        {"position not a number", notANumber},
        {"an unknown class index", otherClassIndex},
        {"a null entry", nullEntry},
        {"schema 1", schemaOne},
    };
    for (const Case& c : cases)
        EXPECT_FALSE(Read(c.bytes).has_value()) << c.what;
    // A count of zero is a complete archive, unlike the empty input in the table.
    EXPECT_TRUE(Read(std::string("\x00\x00", 2)).has_value());
}

}  // namespace
