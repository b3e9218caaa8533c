// The tiled elevation model: block names and URLs, the cell of a point, the checks of the header and
// of block files, the download of a missing block, the colour indexes and the drawing of blocks.
#include "maplib/core/CGeoViewPort.h"
#include "maplib/core/CGeoXDEM.h"
#include "platform/inet/Http.h"

#include "tests/maplib/core/DrawCanvas.h"
#include "tests/support/TestHttpServer.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

XDEM_HDR Header(int columns = 2, int rows = 1, int width = 100, int height = 100)
{
    XDEM_HDR h{};
    h.MinX = 1000;
    h.MinY = 5000;
    h.CellSize = 10;
    h.MaxX = h.MinX + columns * width * 10.0;
    h.MaxY = h.MinY + rows * height * 10.0;
    std::strcpy(h.BaseName, "dem");
    h.NoData = -9999;
    h.MinValue = 0;
    h.MaxValue = 200;
    h.Columns = columns;
    h.Rows = rows;
    h.BlockWidth = width;
    h.BlockHeight = height;
    return h;
}

Bytes HeaderBytes(const XDEM_HDR& header)
{
    Bytes bytes(sizeof header);
    std::memcpy(bytes.data(), &header, sizeof header);
    return bytes;
}

// A block whose sample at (row r, column c) is value(r, c).
template <typename Value>
Bytes Block(int width, int height, Value value)
{
    Bytes bytes(20 + 2 * static_cast<std::size_t>(width) * height, 0);
    std::memcpy(bytes.data(), "XBD", 3);
    for (int r = 0; r < height; ++r)
        for (int c = 0; c < width; ++c) {
            const auto v = static_cast<std::int16_t>(value(r, c));
            std::memcpy(bytes.data() + 20 + 2 * (static_cast<std::size_t>(r) * width + c), &v, 2);
        }
    return bytes;
}

void Write(const fs::path& path, const Bytes& bytes)
{
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// The protected cell arithmetic, open to the tests.
class OpenDEM : public CGeoXDEM {
public:
    using CGeoXDEM::ColumnToWorld;
    using CGeoXDEM::RowToWorld;
    using CGeoXDEM::WorldToColumn;
    using CGeoXDEM::WorldToRow;
};

class CGeoXDEMTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        inet::SetDefaultTimeouts({.connectMs = 2000, .totalMs = 10000, .lowSpeedBytes = 1000, .lowSpeedSeconds = 1});
        fs::create_directories(Local());
        fs::create_directories(Served() / "dems");
    }
    void TearDown() override { inet::SetDefaultTimeouts({}); }
    fs::path Local() const { return fs::path(folder.path().toStdString()) / "local"; }
    fs::path Served() const { return fs::path(folder.path().toStdString()) / "served"; }
    std::string Index() const { return (Local() / "dem.xdm").string(); }
    // Block (bx, by): samples 1000 × bx + 10 × r + c / 10.
    static Bytes Sample(int bx, int width = 100, int height = 100)
    {
        return Block(width, height, [bx](int r, int c) { return 1000 * bx + 10 * r + c / 10; });
    }

    QTemporaryDir folder;
    TestHttpServer server{(fs::path(folder.path().toStdString()) / "served").string()};
};

TEST_F(CGeoXDEMTest, BlockFilesLieBesideTheIndexAndAreAskedOfTheServerByName)
{
    Write(Index(), HeaderBytes(Header(3, 4)));
    CGeoXDEM dem;
    ASSERT_EQ(dem.Open(Index(), server.BaseUrl() + "/dems"), 1);
    EXPECT_EQ(dem.GetKindCode(), 31);
    EXPECT_EQ(dem.BlockPath(2, 3), (Local() / "dem_2+3.XBD").string());
    EXPECT_EQ(dem.InternetLoadBlock(2, 3), 0);  // the server has none
    EXPECT_EQ(server.Paths(), std::vector<std::string>{"/dems/dem_2+3.XBD"});
    EXPECT_EQ(server.LastAgent(), "XBLOCK");
    EXPECT_FALSE(fs::exists(Local() / "dem_2+3.XBD"));
    EXPECT_FALSE(fs::exists(Local() / "dem_2+3.TBD"));
}

TEST_F(CGeoXDEMTest, APointFallsInTheCellThatHoldsIt)
{
    Write(Index(), HeaderBytes(Header()));
    OpenDEM dem;
    ASSERT_EQ(dem.Open(Index(), ""), 1);
    EXPECT_EQ(dem.WorldToColumn(1999.9), 99);
    EXPECT_EQ(dem.WorldToColumn(2000), 100);
    EXPECT_EQ(dem.WorldToRow(5005), 0);
    EXPECT_DOUBLE_EQ(dem.ColumnToWorld(100), 2000);
    EXPECT_DOUBLE_EQ(dem.RowToWorld(3), 5030);
    Write(Local() / "dem_0+0.XBD", Sample(0));
    Write(Local() / "dem_1+0.XBD", Sample(1));
    struct Case {
        double x, y, value;
    };
    const Case cases[] = {
        {1999.9, 5000, 9},      // block 0, column 99
        {2000, 5000, 1000},     // block 1, column 0
        {1000, 5000, 0},        // the min corner
        {2005, 5125.5, 1120},   // block 1, row 12, column 0
        {2999.9, 5999.9, 1999}, // the last cell
        {3000, 5500, -9999},    // on the max x border: one block past the last
        {2500, 6000, -9999},    // on the max y border
        {999.9, 5500, -9999},   // outside
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(dem.GetValue(c.x, c.y), c.value) << c.x << ", " << c.y;
    EXPECT_EQ(dem.CurrentColumn(), 1);
}

TEST_F(CGeoXDEMTest, BadBlockFilesReadAsNoData)
{
    Write(Index(), HeaderBytes(Header()));
    CGeoXDEM dem;
    ASSERT_EQ(dem.Open(Index(), ""), 1);
    Bytes shortBlock = Sample(0);
    shortBlock.pop_back();  // one byte short of the last sample
    Write(Local() / "dem_0+0.XBD", shortBlock);
    Bytes unsigned_ = Sample(1);
    unsigned_[0] = 'Y';
    Write(Local() / "dem_1+0.XBD", unsigned_);
    EXPECT_DOUBLE_EQ(dem.GetValue(1005, 5005), -9999);
    EXPECT_DOUBLE_EQ(dem.GetValue(2005, 5005), -9999);
    EXPECT_EQ(dem.LoadBlock(0, 0), 0);
    EXPECT_EQ(dem.CurrentColumn(), -1);
    // A good block, then a short one: the good samples are not mixed with the short one's.
    Write(Local() / "dem_0+0.XBD", Sample(0));
    EXPECT_DOUBLE_EQ(dem.GetValue(1105, 5005), 1);
    EXPECT_EQ(dem.LoadBlock(1, 0), 0);
    EXPECT_EQ(dem.CurrentColumn(), 0);
    // A closed DEM reads no-data without touching the disk.
    dem.Close();
    EXPECT_DOUBLE_EQ(dem.GetValue(1105, 5005), -9999);
}

TEST_F(CGeoXDEMTest, HeadersThatCannotBeRightAreRefused)
{
    struct Case {
        const char* what;
        void (*spoil)(XDEM_HDR&);
    };
    const Case cases[] = {
        {"no block columns", [](XDEM_HDR& h) { h.Columns = 0; }},
        {"negative block rows", [](XDEM_HDR& h) { h.Rows = -1; }},
        {"no block width", [](XDEM_HDR& h) { h.BlockWidth = 0; }},
        {"negative block height", [](XDEM_HDR& h) { h.BlockHeight = -100; }},
        {"a block above 16777216 samples", [](XDEM_HDR& h) { h.BlockWidth = 4097, h.BlockHeight = 4096; }},
        {"cell size 0", [](XDEM_HDR& h) { h.CellSize = 0; }},
        {"negative cell size", [](XDEM_HDR& h) { h.CellSize = -1; }},
        {"cell size not a number", [](XDEM_HDR& h) { h.CellSize = std::numeric_limits<float>::quiet_NaN(); }},
        {"infinite cell size", [](XDEM_HDR& h) { h.CellSize = std::numeric_limits<float>::infinity(); }},
        {"a slash in the base name", [](XDEM_HDR& h) { std::strcpy(h.BaseName, "../dem"); }},
        {"a backslash in the base name", [](XDEM_HDR& h) { std::strcpy(h.BaseName, "..\\dem"); }},
        {"an unterminated base name", [](XDEM_HDR& h) { std::memset(h.BaseName, 'a', sizeof h.BaseName); }},
        {"an extent not finite", [](XDEM_HDR& h) { h.MaxX = std::numeric_limits<double>::infinity(); }},
        {"more than 65536 blocks", [](XDEM_HDR& h) { h.Columns = 257, h.Rows = 256, h.BlockWidth = h.BlockHeight = 1; }},
        {"a million blocks", [](XDEM_HDR& h) { h.Columns = h.Rows = 1000; }},
        {"more than 2^32 samples", [](XDEM_HDR& h) { h.Columns = h.Rows = 32, h.BlockWidth = h.BlockHeight = 2049; }},
        {"a grid wider than 2^31 - 1 samples", [](XDEM_HDR& h) { h.Columns = 65536, h.Rows = 1, h.BlockWidth = 32768, h.BlockHeight = 1; }},
    };
    for (const Case& c : cases) {
        XDEM_HDR header = Header();
        c.spoil(header);
        Write(Index(), HeaderBytes(header));
        CGeoXDEM dem;
        EXPECT_EQ(dem.Open(Index(), ""), 0) << c.what;
        EXPECT_EQ(dem.IsOpen(), 0) << c.what;
    }
    Bytes shortHeader = HeaderBytes(Header());
    shortHeader.resize(291);
    Write(Index(), shortHeader);
    CGeoXDEM dem;
    EXPECT_EQ(dem.Open(Index(), ""), 0);
    EXPECT_EQ(dem.Open((Local() / "missing.xdm").string(), ""), 0);
    // The largest block allowed opens, and so do the most blocks and samples allowed.
    for (const XDEM_HDR& largest : {Header(1, 1, 4096, 4096), Header(256, 256, 256, 256), Header(65536, 1, 1, 1)}) {
        Write(Index(), HeaderBytes(largest));
        EXPECT_EQ(dem.Open(Index(), ""), 1) << largest.Columns << " x " << largest.BlockWidth;
    }
}

TEST_F(CGeoXDEMTest, AMissingBlockIsFetchedWholeOrNotAtAll)
{
    Write(Index(), HeaderBytes(Header()));
    CGeoXDEM dem;
    ASSERT_EQ(dem.Open(Index(), server.BaseUrl() + "/dems"), 1);
    Write(Served() / "dems" / "dem_1+0.XBD", Sample(1));
    EXPECT_DOUBLE_EQ(dem.GetValue(2105, 5025), 1021);
    EXPECT_EQ(server.Paths(), std::vector<std::string>{"/dems/dem_1+0.XBD"});
    EXPECT_TRUE(fs::exists(Local() / "dem_1+0.XBD"));
    EXPECT_FALSE(fs::exists(Local() / "dem_1+0.TBD"));

    struct Case {
        const char* what;
        Bytes served;
    };
    Bytes noSignature = Sample(0);
    noSignature[2] = 'X';
    Bytes longer = Sample(0);
    longer.push_back(0);
    Bytes shorter = Sample(0);
    shorter.pop_back();
    const Case cases[] = {{"no signature", noSignature}, {"one byte more", longer}, {"one byte short", shorter}};
    for (const Case& c : cases) {
        Write(Served() / "dems" / "dem_0+0.XBD", c.served);
        ASSERT_EQ(dem.Open(Index(), server.BaseUrl() + "/dems"), 1);  // a block is asked once while open
        EXPECT_EQ(dem.InternetLoadBlock(0, 0), 0) << c.what;
        EXPECT_FALSE(fs::exists(Local() / "dem_0+0.XBD")) << c.what;
        EXPECT_FALSE(fs::exists(Local() / "dem_0+0.TBD")) << c.what;
    }
    for (const auto mode : {TestHttpServer::Mode::NotFound, TestHttpServer::Mode::WrongLength, TestHttpServer::Mode::Stall}) {
        ASSERT_EQ(dem.Open(Index(), server.BaseUrl() + "/dems"), 1);
        EXPECT_DOUBLE_EQ(dem.GetValue(2105, 5025), 1021);  // block 1 from its file
        server.SetMode(mode);
        EXPECT_EQ(dem.InternetLoadBlock(0, 0), 0);
        EXPECT_FALSE(fs::exists(Local() / "dem_0+0.XBD"));
        EXPECT_FALSE(fs::exists(Local() / "dem_0+0.TBD"));
        EXPECT_EQ(dem.CurrentColumn(), 1);  // the block read before stays current
    }
}

// A redraw visits every block in view; a block the server does not give is asked for once while the
// file is open, not again on every redraw.
TEST_F(CGeoXDEMTest, AMissingBlockIsAskedForOncePerOpen)
{
    XDEM_HDR header = Header(2, 2, 4, 2);
    header.MinX = 0;
    header.MinY = 0;
    header.MaxX = 80;
    header.MaxY = 40;
    Write(Index(), HeaderBytes(header));
    CGeoViewPort view;
    const RECT client{0, 0, 100, 60};
    view.SetWindowInfo(&client, 0);
    view.SetLocation(40, 20, 1, 1);
    DrawCanvas canvas{100, 60, QColor(255, 0, 0)};
    CGeoXDEM dem;
    ASSERT_EQ(dem.Open(Index(), server.BaseUrl() + "/dems"), 1);
    dem.MakeBitmap(10);
    for (int redraw = 0; redraw < 2; ++redraw) {
        view.SetRedrawFlag();
        view.DrawBegin(nullptr, canvas.dc.get());
        EXPECT_EQ(dem.Draw(&view), 1);
        view.Flush();
    }
    std::vector<std::string> paths = server.Paths();
    std::sort(paths.begin(), paths.end());
    EXPECT_EQ(paths, (std::vector<std::string>{"/dems/dem_0+0.XBD", "/dems/dem_0+1.XBD", "/dems/dem_1+0.XBD",
                                               "/dems/dem_1+1.XBD"}));
    EXPECT_EQ(dem.GetValue(5, 5), -9999);
    EXPECT_EQ(server.Paths().size(), 4u);
    // Opened again, the blocks are asked for again.
    ASSERT_EQ(dem.Open(Index(), server.BaseUrl() + "/dems"), 1);
    EXPECT_EQ(dem.GetValue(5, 5), -9999);
    EXPECT_EQ(server.Paths().size(), 5u);
}

TEST_F(CGeoXDEMTest, WithoutAServerNothingIsAsked)
{
    Write(Index(), HeaderBytes(Header()));
    CGeoXDEM dem;
    ASSERT_EQ(dem.Open(Index(), ""), 1);
    EXPECT_DOUBLE_EQ(dem.GetValue(1005, 5005), -9999);
    EXPECT_EQ(dem.InternetLoadBlock(0, 0), 0);
    EXPECT_TRUE(server.Paths().empty());
}

TEST_F(CGeoXDEMTest, ColourIndexesFollowTheRamp)
{
    XDEM_HDR header = Header();
    header.MinValue = 100;
    header.MaxValue = 300;
    Write(Index(), HeaderBytes(header));
    CGeoXDEM dem;
    ASSERT_EQ(dem.Open(Index(), ""), 1);
    dem.MakeBitmap(10);
    EXPECT_EQ(dem.ColourIndex(-9999), 5);
    EXPECT_EQ(dem.ColourIndex(100), 0);
    EXPECT_EQ(dem.ColourIndex(300), 200);
    EXPECT_EQ(dem.ColourIndex(201), 101);
    EXPECT_EQ(dem.ColourIndex(99), 255);  // below the ramp: the low 8 bits of −1
    EXPECT_EQ(dem.ColourIndex(356), 0);   // 256 wraps to 0
    // The level count cancels out; none gives index 0.
    dem.MakeBitmap(3);
    EXPECT_EQ(dem.ColourIndex(300), 200);
    dem.MakeBitmap(0);
    EXPECT_EQ(dem.ColourIndex(300), 0);
    EXPECT_EQ(dem.ColourIndex(-9999), 5);

    // The picture's colours: grey from white down, green at 231, 250 to 255 going on down.
    const QImage& picture = dem.Picture();
    ASSERT_EQ(picture.colorCount(), 256);
    EXPECT_EQ(picture.color(0), qRgb(255, 255, 255));
    EXPECT_EQ(picture.color(200), qRgb(55, 55, 55));
    EXPECT_EQ(picture.color(231), qRgb(0, 255, 0));
    EXPECT_EQ(picture.color(250), qRgb(5, 5, 5));
    EXPECT_EQ(picture.color(255), qRgb(0, 0, 0));
    EXPECT_EQ(picture.size(), QSize(100, 100));

    header.MaxValue = 100;
    Write(Index(), HeaderBytes(header));
    ASSERT_EQ(dem.Open(Index(), ""), 1);
    dem.MakeBitmap(10);
    EXPECT_EQ(dem.ColourIndex(100), 0);
    EXPECT_EQ(dem.ColourIndex(250), 0);
}

// A DEM of two blocks of 4 × 2 cells of 10 units over (0, 0)–(80, 20), drawn in a client of
// 100 × 40 pixels at 1 unit a pixel over (−10, −10)–(90, 30).
class XDEMDrawTest : public CGeoXDEMTest {
protected:
    void SetUp() override
    {
        CGeoXDEMTest::SetUp();
        XDEM_HDR header = Header(2, 1, 4, 2);
        header.MinX = 0;
        header.MinY = 0;
        header.MaxX = 80;
        header.MaxY = 20;
        Write(Index(), HeaderBytes(header));
        // Block 0: ramp value 0 (white) in row 0, 200 (grey 55) in row 1; block 1: no-data.
        Write(Local() / "dem_0+0.XBD", Block(4, 2, [](int r, int) { return r == 0 ? 0 : 200; }));
        Write(Local() / "dem_1+0.XBD", Block(4, 2, [](int, int) { return -9999; }));
        const RECT client{0, 0, 100, 40};
        view.SetWindowInfo(&client, 0);
        view.SetLocation(40, 10, 1, 1);
        view.SetBackgroundColor(RGB(255, 0, 0));
    }
    CGeoViewPort view;
    DrawCanvas canvas{100, 40, QColor(255, 0, 0)};
};

TEST_F(XDEMDrawTest, EachBlockPaintsOnlyItsOwnPartOfTheView)
{
    CGeoXDEM dem;
    ASSERT_EQ(dem.Open(Index(), ""), 1);
    dem.MakeBitmap(10);
    view.SetRedrawFlag();
    view.DrawBegin(nullptr, canvas.dc.get());
    EXPECT_EQ(dem.Draw(&view), 1);
    view.Flush();
    // World x = client x − 10; world y = 30 − client y.
    EXPECT_EQ(canvas.At(15, 25), RGB(255, 255, 255));  // block 0, row 0
    EXPECT_EQ(canvas.At(15, 15), RGB(55, 55, 55));     // block 0, row 1
    EXPECT_EQ(canvas.At(55, 25), RGB(250, 250, 250));  // block 1: no-data
    EXPECT_EQ(canvas.At(85, 15), RGB(250, 250, 250));
    // Outside the DEM the view keeps what it had.
    EXPECT_EQ(canvas.At(5, 20), RGB(255, 0, 0));
    EXPECT_EQ(canvas.At(95, 20), RGB(255, 0, 0));
    EXPECT_EQ(canvas.At(50, 5), RGB(255, 0, 0));
    EXPECT_EQ(canvas.At(50, 35), RGB(255, 0, 0));
    EXPECT_EQ(gdi::LiveObjects(), 0);
}

TEST_F(XDEMDrawTest, NothingIsDrawnClosedWithoutRedrawOrOutOfView)
{
    CGeoXDEM dem;
    EXPECT_EQ(dem.Draw(&view), 0);
    ASSERT_EQ(dem.Open(Index(), ""), 1);
    dem.MakeBitmap(10);
    view.DrawBegin(nullptr, canvas.dc.get());
    view.Flush();  // the redraw the window size asked for is done
    view.DrawBegin(nullptr, canvas.dc.get());
    EXPECT_EQ(dem.Draw(&view), 0);  // no redraw asked for
    view.SetRedrawFlag();
    view.SetLocation(500, 500, 1, 1);
    EXPECT_EQ(dem.Draw(&view), 0);
    view.Flush();
    EXPECT_EQ(canvas.At(50, 20), RGB(255, 0, 0));
}

TEST_F(XDEMDrawTest, TheLegendIsOneEntryWithoutText)
{
    CGeoXDEM dem;
    ASSERT_EQ(dem.Open(Index(), ""), 1);
    EXPECT_EQ(dem.GetTypeSymbolNumber(), 1);
    std::string text = "x";
    dem.GetTypeSymbolText(0, text);
    EXPECT_EQ(text, "");
    const tagBOUND bound = dem.GetBound();
    EXPECT_DOUBLE_EQ(bound.maxx, 80);
    EXPECT_DOUBLE_EQ(bound.maxy, 20);
    const RECT rect{10, 5, 60, 30};
    dem.DrawTypeSymbol(canvas.dc.get(), &rect, 0);
    EXPECT_EQ(canvas.At(30, 25), RGB(192, 192, 192));
    EXPECT_EQ(canvas.At(10, 20), RGB(255, 0, 0));  // the red outline
    EXPECT_EQ(canvas.dc->GetTextColor(), RGB(0, 0, 0));
    EXPECT_EQ(gdi::LiveObjects(), 0);
}

}  // namespace
