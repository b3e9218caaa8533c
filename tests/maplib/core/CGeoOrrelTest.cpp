// The tiled vector map document: its index file and block names, opening and refusing, the draw
// with its display-scale check, mask and block housekeeping, blocks fetched from the map file
// server, label symbols and extruded buildings.
#include "maplib/core/CGeoOrrel.h"
#include "platform/inet/Http.h"

#include "tests/maplib/core/OrrelMap.h"
#include "tests/support/TestHttpServer.h"

#include <gtest/gtest.h>

#include <sys/inotify.h>
#include <unistd.h>

#include <cerrno>
#include <map>

namespace {

using namespace blockimage;
using namespace orrelmap;
namespace fs = std::filesystem;

// A filled square of side 20 at (x, y) as an area of layer id.
Bytes Square(std::int32_t x, std::int32_t y, std::uint32_t id = 1, std::int32_t side = 20)
{
    // The ring runs up the left side, across the top and down the right, and the first vertex is
    // not repeated at the end.
    return Shape(XLAYER_AREA, id, {{{x, y}, {x, y + side}, {x + side, y + side}, {x + side, y}}});
}

TEST(CGeoOrrel, ANewDocumentIsClosedAndOfKindOne)
{
    CGeoOrrel map;
    EXPECT_EQ(map.GetKindCode(), 1);
    EXPECT_EQ(map.IsOpen(), 0);
    EXPECT_EQ(map.GetTypeSymbolNumber(), 1);
    MapView v;
    // Drawing a closed document is allowed and reports 0.
    EXPECT_EQ(map.Draw(&v.view), 0);
}

TEST(CGeoOrrel, BlockFilesAreNamedAfterTheBaseNameInTheIndexFolder)
{
    MapFolder folder;
    const std::string one = folder.Path("one.idx").string();
    Write(one, Index({0, 0, 10, 10}, "roads", {{{0, 0, 10, 10}, 100}}));
    const std::string three = folder.Path("three.idx").string();
    Write(three, Index({0, 0, 10, 10}, "roads", {{{0, 0, 1, 1}, 1}, {{1, 1, 2, 2}, 2}, {{2, 2, 3, 3}, 3}}));

    CGeoOrrel map;
    // Open returns the size of the index: a 548-byte header and 20 bytes per block, four 32-bit
    // edges and a 32-bit file size. A single block takes the bare base name; with several, each
    // name gets its number.
    ASSERT_EQ(map.Open(one, ""), static_cast<int>(548 + 20));
    ASSERT_EQ(map.GetBlockCount(), 1);
    EXPECT_EQ(map.GetBlock(0).m_strPath, folder.Path("roads.XIB").string());
    EXPECT_EQ(map.GetBlock(0).m_nFileSize, 100u);
    // Opening reads the index only, and the block file need not exist yet.
    EXPECT_EQ(map.GetBlock(0).IsOpen(), 0);

    // Opened again without Close: the three blocks replace the single one.
    ASSERT_EQ(map.Open(three, "http://127.0.0.1:1"), static_cast<int>(548 + 60));
    ASSERT_EQ(map.GetBlockCount(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(map.GetBlock(i).m_strPath, folder.Path("roads_" + std::to_string(i) + ".XIB").string());
    EXPECT_EQ(map.GetBlock(2).m_Bound.maxx, 3);
    EXPECT_EQ(map.GetBlock(2).m_nFileSize, 3u);
    EXPECT_EQ(map.GetServerURL(), "http://127.0.0.1:1");
    EXPECT_EQ(map.GetXBound().maxx, 10);
    // The integer edge 10 is 0.1 in world units.
    EXPECT_DOUBLE_EQ(map.GetBound().maxy, 0.1);
}

TEST(CGeoOrrel, ABadIndexIsRefusedAndTheDocumentStaysClosed)
{
    MapFolder folder;
    // Two records make a good index of 588 bytes, from which most of the bad ones are derived by
    // cutting or patching.
    const Bytes good = Index({0, 0, 10, 10}, "roads", {{{0, 0, 10, 10}, 100}, {{0, 0, 10, 10}, 100}});
    struct Case {
        const char* name;
        Bytes bytes;
    };
    std::vector<Case> cases;
    cases.push_back({"truncated records", Bytes(good.begin(), good.end() - 1)});
    cases.push_back({"shorter than the header", Bytes(good.begin(), good.begin() + 500)});
    Bytes negative = good;
    const std::int32_t minusOne = -1;
    // The block count is the last 32-bit field of the header, at offset 544 of 548.
    std::memcpy(negative.data() + 544, &minusOne, 4);
    cases.push_back({"negative count", negative});
    Bytes huge = good;
    // This many 20-byte records come to 42949672940 bytes, so a size computed in 32 bits would
    // wrap.
    const std::int32_t many = 0x7FFFFFFF;
    std::memcpy(huge.data() + 544, &many, 4);
    cases.push_back({"count beyond the file", huge});
    // The base name becomes part of the block paths, so a separator in it could lead out of the
    // index folder.
    cases.push_back({"slash in the base name", Index({}, "../roads", {{{0, 0, 1, 1}, 1}})});
    cases.push_back({"backslash in the base name", Index({}, "a\\roads", {{{0, 0, 1, 1}, 1}})});
    cases.push_back({"empty base name", Index({}, "", {{{0, 0, 1, 1}, 1}})});
    Bytes unterminated = good;
    // Fills the 200 bytes from offset 344 up to the count at 544, leaving no terminating zero in
    // the name.
    std::memset(unterminated.data() + 344, 'a', 200);
    cases.push_back({"unterminated base name", unterminated});

    for (const Case& c : cases) {
        const std::string path = folder.Path("bad.idx").string();
        Write(path, c.bytes);
        CGeoOrrel map;
        EXPECT_EQ(map.Open(path, ""), 0) << c.name;
        EXPECT_EQ(map.IsOpen(), 0) << c.name;
        EXPECT_EQ(map.GetBlockCount(), 0) << c.name;
        // Loading everything at once must refuse the same files and leave the document just as
        // closed.
        EXPECT_EQ(map.AllLoadToMem(path, 0), 0) << c.name;
        EXPECT_EQ(map.IsOpen(), 0) << c.name;
    }
    CGeoOrrel map;
    EXPECT_EQ(map.Open(folder.Path("missing.idx").string(), ""), 0);
}

TEST(CGeoOrrel, ReopeningDiscardsTheOldMapAndCloseEmptiesIt)
{
    MapFolder folder;
    const std::string index = folder.WriteMap({Block({{1, XLAYER_AREA, {Square(10, 10)}}})}, {{0, 0, 200, 100}});
    CGeoOrrel map;
    // Unlike Open, this loads the blocks at once, so block 0 is open before anything is drawn.
    ASSERT_GT(map.AllLoadToMem(index, 0), 0);
    EXPECT_EQ(map.GetBlock(0).IsOpen(), 1);
    map.Close();
    EXPECT_EQ(map.IsOpen(), 0);
    EXPECT_EQ(map.GetBlockCount(), 0);
    MapView v;
    SetLayers(v.layers, {LayerRecord(XLAYER_AREA, 1)});
    v.Begin();
    EXPECT_EQ(map.Draw(&v.view), 0);
    POINT p{15, 15};
    std::uint32_t id = 0xFFFFFFFF, out = 0;
    // After Close a click finds nothing, even though the point lies inside the square that the map
    // held.
    EXPECT_EQ(map.ClickObject(v.canvas.dc.get(), &v.view, id, p, &out), 0);
}

// ---- drawing

class OrrelDraw : public ::testing::Test {
protected:
    // Four area layers, each with one square at its own place: layer i at x = 10 + 40 i.
    void SetUp() override
    {
        // Each layer holds one square of side 20, with y from 40 to 60, so the ink in a column
        // tells which layer was drawn.
        std::vector<Layer> layers;
        std::vector<XLAYER_CTRL> records;
        for (int i = 0; i < 4; ++i) {
            layers.push_back({i + 1, XLAYER_AREA, {Square(10 + 40 * i, 40)}});
            records.push_back(LayerRecord(XLAYER_AREA, i + 1));
        }
        block = Block(layers);
        index = folder.WriteMap({block}, {{0, 0, 200, 100}});
        SetLayers(v.layers, records);
    }
    // Client rows run downward, so world y 42 to 58 is rows 100 - 58 to 100 - 42. The area is 2
    // pixels inside the square on each side, which keeps clear of its edges.
    bool LayerDrawn(int i) const { return v.Inked(10 + 40 * i + 2, 100 - 58, 10 + 40 * i + 18, 100 - 42) > 0; }

    // Members are destroyed in reverse order, so the map goes before the view and the folder that
    // holds its files.
    MapFolder folder;
    Bytes block;
    std::string index;
    MapView v;
    CGeoOrrel map;
};

TEST_F(OrrelDraw, EveryShownLayerIsDrawn)
{
    ASSERT_GT(map.Open(index, ""), 0);
    v.Begin();
    EXPECT_EQ(map.Draw(&v.view), 1);
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(LayerDrawn(i)) << i;
    // The block was not loaded by Open; drawing brought it in.
    EXPECT_EQ(map.GetBlock(0).IsOpen(), 1);
}

TEST_F(OrrelDraw, WithoutTheRedrawFlagNothingIsDrawnOrLoaded)
{
    ASSERT_GT(map.Open(index, ""), 0);
    v.Begin();
    v.view.m_bRedraw = 0;
    EXPECT_EQ(map.Draw(&v.view), 0);
    EXPECT_EQ(map.GetBlock(0).IsOpen(), 0);
    EXPECT_EQ(v.Inked(), 0);
}

TEST_F(OrrelDraw, LayersAboveTheirLimitsTouchNoBlock)
{
    for (XLAYER_CTRL& layer : v.layers.m_pLayers) {
        layer.MinZ = 1;
        layer.MaxZ = 5;  // the display scale is 10
    }
    ASSERT_GT(map.Open(index, ""), 0);
    v.Begin();
    EXPECT_EQ(map.Draw(&v.view), 0);
    EXPECT_EQ(map.GetBlock(0).IsOpen(), 0);
    // A mask that allows the layers does not lift their scale limits.
    EXPECT_EQ(map.Draw(&v.view, "1111"), 0);
    EXPECT_EQ(map.GetBlock(0).IsOpen(), 0);
    EXPECT_EQ(v.Inked(), 0);
}

TEST_F(OrrelDraw, AnOpenEndedLayerLoadsTheBlocksButIsNotDrawn)
{
    for (XLAYER_CTRL& layer : v.layers.m_pLayers) {
        layer.MinZ = 1;
        layer.MaxZ = 5;
    }
    // This limit is large enough to count as open-ended when deciding whether blocks are needed,
    // so Draw loads them and returns 1. The layer's own check still compares it with the scale of
    // 200000, so nothing is inked.
    v.layers.m_pLayers[2].MaxZ = 100000;
    v.view.SetDisplayScale(200000);  // the view bound stays
    ASSERT_GT(map.Open(index, ""), 0);
    v.Begin();
    EXPECT_EQ(map.Draw(&v.view), 1);
    EXPECT_EQ(map.GetBlock(0).IsOpen(), 1);
    EXPECT_EQ(v.Inked(), 0);
}

TEST_F(OrrelDraw, TheMaskSkipsTheLayersMarkedZero)
{
    ASSERT_GT(map.Open(index, ""), 0);
    struct Case {
        const char* mask;
        bool drawn[4];
    };
    const Case cases[] = {
        {"0101", {false, true, false, true}},
        {"01", {false, true, true, true}},  // beyond the mask's end a layer is drawn
        {"", {true, true, true, true}},
        {"0000", {false, false, false, false}},
    };
    for (const Case& c : cases) {
        // A fresh view for each mask, so that ink from the previous row cannot be mistaken for a
        // layer drawn now. The document is shared.
        MapView view;
        view.layers.m_pLayers = v.layers.m_pLayers;
        view.layers.m_Header.LayerCount = 4;
        view.Begin();
        // Even with each layer masked out Draw reports 1, so the result does not say whether
        // anything was inked.
        EXPECT_EQ(map.Draw(&view.view, c.mask), 1) << c.mask;
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(view.Inked(10 + 40 * i + 2, 42, 10 + 40 * i + 18, 58) > 0, c.drawn[i]) << c.mask << " layer " << i;
    }
}

TEST_F(OrrelDraw, HiddenAndScrollLayersFollowTheirFlags)
{
    v.layers.m_pLayers[0].Flags = XLAYER_SCROLL;                // not shown
    v.layers.m_pLayers[1].Flags = XLAYER_SHOW;                  // not while scrolling
    v.layers.m_pLayers[2].Flags = XLAYER_SHOW | XLAYER_SCROLL;  // always
    v.layers.m_pLayers[3].MinZ = 20;                            // the display scale 10 is below it
    ASSERT_GT(map.Open(index, ""), 0);
    // While scrolling a layer needs both the show and the scroll flag, which here leaves only
    // layer 2.
    v.view.BeginScroll();
    v.Begin();
    EXPECT_EQ(map.Draw(&v.view), 1);
    EXPECT_FALSE(LayerDrawn(0));
    EXPECT_FALSE(LayerDrawn(1));
    EXPECT_TRUE(LayerDrawn(2));
    EXPECT_FALSE(LayerDrawn(3));
}

// A grid of blocks of 10 × 10 integer units each, cols × rows, each with one small area.
struct GridMap {
    GridMap(MapFolder& folder, int cols, int rows, bool writeBlocks = true)
    {
        std::vector<Bytes> blocks;
        std::vector<tagXBOUND> extents;
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < cols; ++c) {
                // Blocks are numbered row by row, so the block at column c and row r has index r *
                // cols + c.
                const std::int32_t x = 10 * c, y = 10 * r;
                blocks.push_back(Block({{1, XLAYER_AREA, {Square(x + 2, y + 2, 1, 6)}, {x, y, x + 10, y + 10}}}));
                // The extents end at 9, 19 and so on. Since touching edges count as overlap,
                // ending at 10 would make neighbours meet and raise the number of blocks in view.
                extents.push_back({x, y, x + 9, y + 9});
            }
        index = folder.WriteMap(blocks, extents, {0, 0, 10 * cols, 10 * rows}, writeBlocks);
        images = blocks;
    }
    std::string index;
    std::vector<Bytes> images;
};

TEST(OrrelBlocks, OnlyTheBlocksInViewAreLoadedAndTheOthersUnloaded)
{
    MapFolder folder;
    GridMap grid(folder, 10, 10);
    CGeoOrrel map;
    ASSERT_GT(map.Open(grid.index, ""), 0);
    // Everything loaded first, then a view meeting the 2 × 2 blocks at the origin is drawn.
    for (int i = 0; i < 100; ++i)
        ASSERT_GT(map.GetBlock(i).Load(0), 0);
    MapView v;
    const RECT client{0, 0, 15, 15};
    v.view.SetWindowInfo(&client, 0);
    // The rectangle 2 to 17 meets the extents 0 to 9 and 10 to 19 on each axis, so 2 × 2 blocks
    // are in view.
    v.view.SetLocation(0.1, 0.1, 0.01, 1);  // the integer rectangle 2..17 × 2..17
    SetLayers(v.layers, {LayerRecord(XLAYER_AREA, 1)});
    v.Begin();
    EXPECT_EQ(map.Draw(&v.view), 1);
    int loaded = 0;
    // IsOpen gives 0 or 1, so the sum is the number of loaded blocks. All 100 were loaded before,
    // so 96 must have been released by the draw.
    for (int i = 0; i < 100; ++i)
        loaded += map.GetBlock(i).IsOpen();
    EXPECT_EQ(loaded, 4);
    // With ten columns, the blocks of the second row start at index 10.
    EXPECT_EQ(map.GetBlock(0).IsOpen() + map.GetBlock(1).IsOpen() + map.GetBlock(10).IsOpen() + map.GetBlock(11).IsOpen(), 4);
}

TEST(OrrelBlocks, AllInMemoryBlocksStayLoaded)
{
    MapFolder folder;
    GridMap grid(folder, 3, 3);
    // Both ways of holding the blocks in memory, chosen by the second argument, must behave alike.
    for (const int mapped : {0, 1}) {
        CGeoOrrel map;
        ASSERT_GT(map.AllLoadToMem(grid.index, mapped), 0);
        MapView v;
        const RECT client{0, 0, 5, 5};
        v.view.SetWindowInfo(&client, 0);
        // This small view lies inside block 0, so an ordinarily opened map would keep only that
        // one.
        v.view.SetLocation(0.05, 0.05, 0.01, 1);
        SetLayers(v.layers, {LayerRecord(XLAYER_AREA, 1)});
        v.Begin();
        EXPECT_EQ(map.Draw(&v.view), 1);
        for (int i = 0; i < 9; ++i)
            EXPECT_EQ(map.GetBlock(i).IsOpen(), 1) << mapped << " block " << i;
    }
}

// The files of a folder opened while a call runs, counted through inotify.
class OpenCounter {
public:
    explicit OpenCounter(const fs::path& folder)
    {
        // Non-blocking, so that Opens returns once the queue is drained instead of waiting for
        // another event.
        fd_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        EXPECT_GE(fd_, 0);
        // Watching the folder reports an open of any file directly in it, together with its name.
        EXPECT_GE(inotify_add_watch(fd_, folder.c_str(), IN_OPEN), 0);
    }
    ~OpenCounter() { close(fd_); }
    // A copy would close the same descriptor a second time.
    OpenCounter(const OpenCounter&) = delete;
    OpenCounter& operator=(const OpenCounter&) = delete;

    // Opens by file name since the last call.
    std::map<std::string, int> Opens()
    {
        std::map<std::string, int> opens;
        // The buffer is read as event records below, so it needs their alignment.
        alignas(inotify_event) char buffer[64 * 1024];
        for (;;) {
            const ssize_t n = read(fd_, buffer, sizeof buffer);
            // An empty queue ends up here too, because read then fails at once on a non-blocking
            // descriptor.
            if (n <= 0)
                break;
            for (ssize_t at = 0; at < n;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                // An event for the watched folder itself carries no name and is not counted.
                if (event->len > 0)
                    ++opens[event->name];
                // Records vary in length: a fixed head is followed by len bytes of name and
                // padding.
                at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            }
        }
        return opens;
    }

private:
    int fd_ = -1;
};

TEST(OrrelBlocks, AViewMeetingFourOfTenThousandBlocksOpensOnlyThoseFour)
{
    MapFolder folder;
    GridMap grid(folder, 100, 100);
    CGeoOrrel map;
    ASSERT_GT(map.Open(grid.index, ""), 0);
    MapView v;
    const RECT client{0, 0, 15, 15};
    v.view.SetWindowInfo(&client, 0);
    v.view.SetLocation(5.0, 5.0, 0.01, 1);  // the integer rectangle 492..507: blocks 49, 50 in x and y
    SetLayers(v.layers, {LayerRecord(XLAYER_AREA, 1)});
    // Created after Open, so neither writing the grid nor reading the index is counted.
    OpenCounter counter(folder.Path(""));
    v.Begin();
    EXPECT_EQ(map.Draw(&v.view), 1);
    // With 100 columns, row 49 and column 49 give 49 * 100 + 49 = 4949. The count of 1 also
    // demands that no block file is opened twice.
    const std::map<std::string, int> expected{
        {"map_4949.XIB", 1}, {"map_4950.XIB", 1}, {"map_5049.XIB", 1}, {"map_5050.XIB", 1}};
    EXPECT_EQ(counter.Opens(), expected);
}

// ---- blocks from the map file server

class OrrelServer : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Short limits, so a transfer that hangs fails within seconds.
        inet::SetDefaultTimeouts({.connectMs = 2000, .totalMs = 10000, .lowSpeedBytes = 1000, .lowSpeedSeconds = 1});
        fs::create_directories(served);
        fs::create_directories(local);
        // Two blocks side by side, each with one square: block 0 left, block 1 right.
        images = {Block({{1, XLAYER_AREA, {Square(20, 40)}}}), Block({{1, XLAYER_AREA, {Square(140, 40)}}})};
        std::vector<BlockEntry> entries;
        for (std::size_t i = 0; i < images.size(); ++i) {
            // The blocks go only into the served folder and the index only into the local one, so
            // a draw has to fetch them.
            Write(served / MapFolder::BlockName(i, 2), images[i]);
            // The extents stop at 99 and start at 100, so the two blocks share no edge.
            entries.push_back({i == 0 ? tagXBOUND{0, 0, 99, 100} : tagXBOUND{100, 0, 200, 100},
                               static_cast<std::uint32_t>(images[i].size())});
        }
        index = (local / "map.xmi").string();
        Write(index, Index({0, 0, 200, 100}, "map", entries));
        SetLayers(v.layers, {LayerRecord(XLAYER_AREA, 1)});
    }
    // The timeouts are shared by the process, so later tests must get the defaults back.
    void TearDown() override { inet::SetDefaultTimeouts({}); }

    MapFolder folder;
    // The server's root is the parent folder, which makes "maps" the first part of the request
    // path.
    fs::path served = folder.Path("server") / "maps";
    fs::path local = folder.Path("local");
    std::vector<Bytes> images;
    std::string index;
    MapView v;
    CGeoOrrel map;
    TestHttpServer server{folder.Path("server").string()};
};

TEST_F(OrrelServer, MissingBlocksAreFetchedAndDrawn)
{
    ASSERT_GT(map.Open(index, server.BaseUrl() + "/maps"), 0);
    v.Begin();
    EXPECT_EQ(map.Draw(&v.view), 1);
    EXPECT_EQ(server.Paths(), (std::vector<std::string>{"/maps/map_0.XIB", "/maps/map_1.XIB"}));
    // A fetched block is kept beside the index, under its block name.
    EXPECT_TRUE(fs::exists(local / "map_0.XIB"));
    EXPECT_GT(v.Inked(22, 42, 38, 58), 0);
    EXPECT_GT(v.Inked(142, 42, 158, 58), 0);
}

TEST_F(OrrelServer, ABlockTheServerDoesNotHaveIsLeftOut)
{
    fs::remove(served / "map_0.XIB");
    ASSERT_GT(map.Open(index, server.BaseUrl() + "/maps"), 0);
    v.Begin();
    // One block that cannot be had does not fail the draw, and its neighbour still appears.
    EXPECT_EQ(map.Draw(&v.view), 1);
    EXPECT_EQ(map.GetBlock(0).IsOpen(), 0);
    EXPECT_EQ(v.Inked(22, 42, 38, 58), 0);
    EXPECT_GT(v.Inked(142, 42, 158, 58), 0);
}

TEST_F(OrrelServer, AnUnreachableServerDrawsNothing)
{
    ASSERT_GT(map.Open(index, "http://127.0.0.1:" + std::to_string(TestHttpServer::ClosedPort()) + "/maps"), 0);
    v.Begin();
    // With both blocks out of reach nothing can be drawn, and the draw reports 0.
    EXPECT_EQ(map.Draw(&v.view), 0);
    EXPECT_EQ(v.Inked(), 0);
    EXPECT_EQ(map.GetBlock(1).IsOpen(), 0);
}

TEST_F(OrrelServer, WithoutAServerAMissingBlockIsSkipped)
{
    // Only block 1 is put beside the index; block 0 exists nowhere the document may look.
    Write(local / "map_1.XIB", images[1]);
    ASSERT_GT(map.Open(index, ""), 0);
    v.Begin();
    EXPECT_EQ(map.Draw(&v.view), 1);
    // The test server is running, but the document was opened without its address and must not ask
    // it.
    EXPECT_TRUE(server.Paths().empty());
    EXPECT_GT(v.Inked(142, 42, 158, 58), 0);
}

// ---- label symbols and extruded buildings

Bytes Building(std::int32_t x, std::int32_t y, std::int16_t floors, std::uint32_t id = 1)
{
    Bytes record = Shape(XLAYER_BUILDING, id, {{{x, y}, {x, y + 200}, {x + 200, y + 200}, {x + 200, y}}});
    // The floor count is a 16-bit value at offset 24 of the shape record. It is patched in by
    // copying bytes, so the alignment of the buffer does not matter.
    std::memcpy(record.data() + 24, &floors, 2);
    return record;
}

TEST(Orrel3D, FloorsAreDrawnRaisedOneAboveTheOther)
{
    // One pixel is 20 integer units (zoom 0.2); u = 2 / 0.2 = 10 pixels a floor.
    struct Case {
        std::int16_t floors;
        int drawnFloors;
    };
    // A building with 0 floors must look like one with a single floor.
    for (const Case c : {Case{3, 3}, Case{0, 1}, Case{1, 1}}) {
        MapFolder folder;
        const std::string index = folder.WriteMap({Block({{1, XLAYER_BUILDING, {Building(400, 400, c.floors)}}})},
                                                  {{0, 0, 4000, 2000}}, {0, 0, 4000, 2000});
        // The view is centred on unit (2000, 1000) and is 200 × 100 pixels, so at 20 units a pixel
        // it covers the whole extent of 4000 × 2000.
        MapView v(0.2, 20, 10);
        XLAYER_CTRL layer = LayerRecord(XLAYER_BUILDING, 1);
        SetScale3D(layer, 1000);
        SetLayers(v.layers, {layer});
        CGeoOrrel map;
        ASSERT_GT(map.Open(index, ""), 0);
        v.Begin();
        ASSERT_EQ(map.Draw(&v.view), 1);
        // The ground floor covers client rows 70..80 (world y 400..600); floor f is raised by 10 f.
        const int x = 25;
        // Starts one past the last row, so a building that was not drawn at all fails the check
        // below.
        int top = 100;
        for (int y = 0; y < 100; ++y)
            if (!v.canvas.IsWhite(x, y)) {
                top = y;
                break;
            }
        // Three floors reach row 70 - 30 = 40, while 0 and 1 floors both reach row 60. Column 25
        // is the middle of the footprint, which spans columns 20 to 30.
        EXPECT_EQ(top, 70 - 10 * c.drawnFloors) << c.floors;
    }
}

TEST(Orrel3D, NoBuildingsNoDrawing)
{
    MapView v;
    v.Begin();
    CGeoOrrel map;
    // Called without a preceding Draw, so no buildings have been collected.
    map.DrawBuilding3D(&v.view);
    EXPECT_EQ(v.Inked(), 0);
}

TEST(OrrelTexts, TheSymbolIsDrawnOnEveryLabelOfTheLayer)
{
    MapView v;
    v.Begin();
    v.layers.m_ImageList.Create(32, 32, gdi::ILC_COLOR32 | gdi::ILC_MASK, 1, 1);
    QImage symbol(32, 32, QImage::Format_RGB32);
    symbol.fill(Qt::red);
    // White is the transparent colour, so the red symbol is drawn in full.
    v.layers.m_ImageList.Add(symbol, RGB(255, 255, 255));
    v.view.m_nSymbol = 0;
    v.view.m_nTextOffsetX = 5;
    // The layer's labels run from this index up to the label count, so label 0 belongs to an
    // earlier layer and must get no symbol.
    v.view.m_nLayerLabelStart = 1;
    v.view.m_nLabelCount = 2;
    v.view.m_LabelPos[0] = {40, 50};
    v.view.m_LabelPos[1] = {140, 50};
    CGeoOrrel map;
    map.DrawTextsAfter(&v.view);
    EXPECT_TRUE(v.canvas.IsWhite(40, 50));
    EXPECT_EQ(v.canvas.At(140, 50), RGB(255, 0, 0));
    // No symbol: nothing.
    v.view.m_nSymbol = -1;
    // Label 0 would now be in range, so only the missing symbol keeps its place white.
    v.view.m_nLayerLabelStart = 0;
    map.DrawTextsAfter(&v.view);
    EXPECT_TRUE(v.canvas.IsWhite(40, 50));
}

}  // namespace
