// Map blocks: loading read and mapped, the checks of the image, copies, layer lookup, and the
// download of a missing block from a map file server.
#include "maplib/core/CGeoXBlock.h"
#include "tests/maplib/DiagnosticCapture.h"
#include "maplib/core/CGeoViewPort.h"
#include "platform/inet/Http.h"

#include "tests/maplib/core/BlockImage.h"
#include "tests/maplib/core/DrawCanvas.h"
#include "tests/support/TestHttpServer.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <thread>
#include <fstream>

namespace {

namespace fs = std::filesystem;
using namespace blockimage;

// Builds one valid image that the tests load, patch, cut short and serve. Its eight layers have
// the ids 7 to 14 and differ in kind. The tests count on the details: layer 7 comes first and
// holds two objects, layer 9 has kind 8, and no layer has the id 99.
Bytes GoodBlock()
{
    // In each entry the layer id comes first, then the kind, then the objects. The empty text in
    // layer 12 and the empty object list of layer 14 keep the zero-length cases inside a block
    // that must load.
    return Block({
        {7, 4, {Shape(4, 11, {{{100, 100}, {200, 200}, {300, 100}}}), Shape(4, 12, {{{0, 0}, {10, 10}}, {{20, 20}, {30, 30}}}, true)}},
        {8, 16, {Text(13, 150, 150, "abc")}},
        {9, 8, {Shape(8, 14, {{{0, 0}, {100, 0}, {100, 100}, {0, 0}}})}},
        {10, 10, {Shape(10, 15, {{{0, 0}, {100, 0}, {100, 100}, {0, 0}}}, true)}},
        {11, 17, {AText(16, 1, 2, 10, 900, "x")}},
        {12, 19, {EText(17, 0, 1, 2, "")}},
        {13, 113, {Shape(113, 18, {{{0, 0}, {5, 5}}}, false, RGB(1, 2, 3))}},
        {14, 34, {}},
    });
}

// The stream is a temporary, so it is flushed and closed before the function returns and a load
// that follows sees the whole file. An existing file is truncated first; empty bytes leave an
// empty file.
void Write(const fs::path& path, const Bytes& bytes)
{
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Each test gets its own temporary folder, removed together with the fixture. Path() only joins
// names and creates nothing, so a test can name a file that must stay missing.
class BlockTest : public ::testing::Test {
protected:
    fs::path Path(const char* name) const { return fs::path(folder.path().toStdString()) / name; }
    QTemporaryDir folder;
};

TEST_F(BlockTest, AGoodBlockLoadsReadAndMapped)
{
    const Bytes image = GoodBlock();
    Write(Path("a.XIB"), image);
    CGeoXBlock block;
    block.m_strPath = Path("a.XIB").string();
    // The expected length has to be set before the load by path, which refuses a file of any other
    // length.
    block.m_nFileSize = static_cast<std::uint32_t>(image.size());
    EXPECT_EQ(block.Load(block.m_strPath, 0), 1);
    EXPECT_EQ(block.IsOpen(), 1);
    EXPECT_EQ(block.m_pHeader->LayerCount, 8);
    EXPECT_EQ(block.FindLayer(9)->Kind, 8);
    EXPECT_EQ(block.FindLayer(99), nullptr);
    EXPECT_EQ(block.UnLoad(), 1);
    EXPECT_EQ(block.IsOpen(), 0);
    // The read mode returns the number of bytes on success, where the mapped mode and the load by
    // path return 1; all of them return 0 on failure.
    EXPECT_EQ(block.Load(0), static_cast<int>(image.size()));
    EXPECT_EQ(block.Load(1), 1);
    EXPECT_EQ(std::memcmp(block.m_pData, image.data(), image.size()), 0);
    // The layer table points into the loaded image itself, right behind the 36 bytes of the
    // header.
    EXPECT_EQ(reinterpret_cast<std::uint8_t*>(block.m_pLayers), block.m_pData + 36);

    const CGeoXBlock copy = block;  // the copy holds the same image
    // Unloading the source first shows that the copy doesn't depend on the source's mapping: it
    // must stay open and still find its layers.
    block.UnLoad();
    EXPECT_EQ(copy.IsOpen(), 1);
    EXPECT_EQ(copy.FindLayer(7)->ObjectCount, 2);
}

TEST_F(BlockTest, AFileOfAnotherLengthThanExpectedIsNotLoaded)
{
    Bytes image = GoodBlock();
    const auto size = static_cast<std::uint32_t>(image.size());
    // One extra byte makes the file size + 1 long while the image in front of it stays valid, so
    // only the comparison with m_nFileSize can refuse it.
    image.push_back(0);
    Write(Path("a.XIB"), image);
    CGeoXBlock block;
    block.m_nFileSize = size;
    EXPECT_EQ(block.Load(Path("a.XIB").string(), 0), 0);
    EXPECT_EQ(block.IsOpen(), 0);
    EXPECT_EQ(block.Load(Path("missing.XIB").string(), 0), 0);
}

TEST_F(BlockTest, TheMappedLoadCreatesNoFile)
{
    CGeoXBlock block;
    block.m_strPath = Path("missing.XIB").string();
    EXPECT_EQ(block.Load(1), 0);
    EXPECT_EQ(block.Load(0), 0);
    // Checked after both modes have failed, since opening with a create flag would leave an empty
    // file behind and make the block look present.
    EXPECT_FALSE(fs::exists(Path("missing.XIB")));
    Write(Path("empty.XIB"), {});
    block.m_strPath = Path("empty.XIB").string();
    // A file of length zero can't be mapped, so it has to end as a failed load and not as an open
    // block without a header.
    EXPECT_EQ(block.Load(1), 0);
    EXPECT_EQ(block.IsOpen(), 0);
}

// Every count, size and offset is checked against the image: each patch below makes one of them
// disagree, and the block is refused in both load modes.
TEST_F(BlockTest, BadCountsSizesAndOffsetsAreRefused)
{
    const Bytes good = GoodBlock();
    // The header takes 36 bytes and each of the 8 layer records 37, so the first object starts at
    // 36 + 296 = 332.
    const std::size_t layer0 = 36, objects0 = 36 + 8 * 37;
    // The two objects of layer 7 take 104 bytes together, which puts this record at 332 + 104 =
    // 436. Changing the objects of layer 7 in GoodBlock() moves it.
    const std::size_t text = objects0 + 40 + 64;  // the text record of layer 8
    struct Patch {
        const char* name;
        std::size_t offset;
        std::int64_t value;
        int bytes;
        std::int64_t refusedAt;  // the offset the refusal names (-1: not checked)
    };
    // Refusals name the start of the layer or object record, not the patched field: the data
    // offset at 36 + 33 = 69 is reported at 36. A count of 3 in layer 7 runs on into the text
    // record of layer 8. The part count 0x40000000 times 4 bytes is 2^32, which would wrap to 0 in
    // 32-bit arithmetic and slip past a size check.
    const Patch patches[] = {
        {"file size one less", 0, static_cast<std::int64_t>(good.size()) - 1, 4, static_cast<std::int64_t>(0)},
        {"layer count past the end", 28, 1000, 4, static_cast<std::int64_t>(28)},
        {"negative layer count", 28, -1, 4, static_cast<std::int64_t>(28)},
        {"data offset past the end", layer0 + 33, static_cast<std::int64_t>(good.size()) + 1, 4, static_cast<std::int64_t>(layer0)},
        {"more objects than there are", layer0 + 25, 3, 4, static_cast<std::int64_t>(-1)},
        {"negative object count", layer0 + 25, -5, 4, static_cast<std::int64_t>(layer0)},
        {"object size zero", objects0, 0, 4, static_cast<std::int64_t>(objects0)},
        {"object size under the line record", objects0, 31, 4, static_cast<std::int64_t>(objects0)},
        {"object size past the end", objects0, 100000, 4, static_cast<std::int64_t>(objects0)},
        {"point count larger than the record", objects0 + 24, 1000, 4, static_cast<std::int64_t>(objects0)},
        {"negative part count", objects0 + 28, -1, 4, static_cast<std::int64_t>(objects0)},
        {"part count larger than the record", objects0 + 28, 0x40000000, 4, static_cast<std::int64_t>(objects0)},
        {"parts that do not add up to the points", objects0 + 32, 2, 4, static_cast<std::int64_t>(objects0)},
        {"text longer than its record", text + 16, 200, 1, static_cast<std::int64_t>(-1)},
        {"unknown kind with a tiny object", layer0 + 24, 77, 1, static_cast<std::int64_t>(-1)},
    };
    for (const Patch& patch : patches) {
        Bytes bad = good;
        // Copies the low bytes of the 64-bit value, which relies on a little-endian machine; −1
        // cut to 4 bytes is still −1 in the field.
        std::memcpy(bad.data() + patch.offset, &patch.value, static_cast<std::size_t>(patch.bytes));
        // The last patch is the exception: a kind the checks don't know is accepted. The match is
        // by name, so renaming that entry means changing this string too.
        const bool expectRefused = std::string(patch.name) != "unknown kind with a tiny object";
        EXPECT_EQ(CheckBlockImage(bad.data(), bad.size()), !expectRefused) << patch.name;
        Write(Path("bad.XIB"), bad);
        CGeoXBlock block;
        block.m_strPath = Path("bad.XIB").string();
        block.m_nFileSize = static_cast<std::uint32_t>(bad.size());
        // Created after the direct CheckBlockImage() call, so it records just the two loads below,
        // which gives the expected count of 2.
        DiagnosticCapture told;
        EXPECT_EQ(block.Load(block.m_strPath, 0), expectRefused ? 0 : 1) << patch.name;
        EXPECT_EQ(block.Load(1), expectRefused ? 0 : 1) << patch.name;
        // Each refusal says why, naming the block file and the offset of what disagrees.
        ASSERT_EQ(told.records.size(), expectRefused ? 2u : 0u) << patch.name;
        for (const Diagnostic& why : told.records) {
            EXPECT_EQ(why.level, DiagnosticLevel::Reason) << patch.name;
            EXPECT_EQ(why.file, block.m_strPath) << patch.name;
            EXPECT_EQ(why.unit, DiagnosticUnit::Offset) << patch.name;
            EXPECT_LT(why.position, static_cast<std::int64_t>(bad.size())) << patch.name;
            if (patch.refusedAt >= 0)
                EXPECT_EQ(why.position, patch.refusedAt) << patch.name << ": " << why.Line();
        }
    }
    // The unpatched image passes, so the refusals above come from the patches. The loop then
    // offers prefixes of 0, 7, 14 and more bytes, the first ones too short even for the header.
    EXPECT_TRUE(CheckBlockImage(good.data(), good.size()));
    for (std::size_t cut = 0; cut < good.size(); cut += 7)
        EXPECT_FALSE(CheckBlockImage(good.data(), cut)) << cut;
}

TEST_F(BlockTest, DrawLayerNeedsALoadedBlockAndTheLayer)
{
    CGeoViewPort view;
    const RECT client{0, 0, 200, 100};
    view.SetWindowInfo(&client, 0);
    DrawCanvas canvas;
    view.DrawBegin(nullptr, canvas.dc.get());
    XLAYER_CTRL layer;
    layer.LayerID = 7;
    CGeoXBlock block;
    // Without a loaded block the call must return 0 and not reach for a layer table.
    EXPECT_EQ(block.DrawLayer(&view, &layer), 0);
    const Bytes image = GoodBlock();
    Write(Path("a.XIB"), image);
    block.m_nFileSize = static_cast<std::uint32_t>(image.size());
    ASSERT_EQ(block.Load(Path("a.XIB").string(), 0), 1);
    EXPECT_EQ(block.DrawLayer(&view, &layer), 1);
    layer.LayerID = 99;
    EXPECT_EQ(block.DrawLayer(&view, &layer), 0);
    view.Flush();
}

// ---- download of a missing block

class InternetLoadTest : public BlockTest {
protected:
    void SetUp() override
    {
        // The short limits make a stalled answer fail after about a second below 1000 bytes per
        // second. They are defaults outside the fixture, so TearDown() puts them back for the
        // tests that follow.
        inet::SetDefaultTimeouts({.connectMs = 2000, .totalMs = 10000, .lowSpeedBytes = 1000, .lowSpeedSeconds = 1});
        fs::create_directories(served);
        fs::create_directories(local);
        image = GoodBlock();
        Write(served / "a_3.XIB", image);
        block.m_nFileSize = static_cast<std::uint32_t>(image.size());
    }
    void TearDown() override { inet::SetDefaultTimeouts({}); }

    // Path() can be used in these initialisers because the base fixture, with its folder, is
    // constructed first.
    fs::path served = Path("server") / "maps";
    fs::path local = Path("local");
    Bytes image;
    CGeoXBlock block;
    // The server's root is the parent of "maps", hence the "/maps" in the URLs. It is constructed
    // before SetUp() creates the folders.
    TestHttpServer server{Path("server").string()};
};

TEST_F(InternetLoadTest, TheBlockIsFetchedByItsNameAndLoaded)
{
    const std::string base = server.BaseUrl() + "/maps";
    EXPECT_EQ(block.InternetLoad((local / "a_3.XIB").string(), base), 1);
    EXPECT_EQ(server.Paths(), std::vector<std::string>{"/maps/a_3.XIB"});
    EXPECT_EQ(server.LastAgent(), "XBLOCK");
    EXPECT_EQ(block.IsOpen(), 1);
    EXPECT_TRUE(fs::exists(local / "a_3.XIB"));
    EXPECT_FALSE(fs::exists(local / "a_3.TXB"));
    EXPECT_EQ(fs::file_size(local / "a_3.XIB"), image.size());
}

// The answer goes to the ".TXB" first; the ".XIB" appears only when the whole answer is in.
TEST_F(InternetLoadTest, TheTemporaryFileComesFirst)
{
    server.SetMode(TestHttpServer::Mode::Slow);
    server.SetStallMs(150);  // well within the low-speed limit and the deadline
    // The folder's own events say in which order the names appeared: each file created or moved in.
    const int watch = ::inotify_init1(IN_CLOEXEC);
    // The watch must be in place before the load starts, or the first names would be missed.
    ASSERT_GE(watch, 0);
    ASSERT_GE(::inotify_add_watch(watch, local.c_str(), IN_CREATE | IN_MOVED_TO), 0);
    const int result = block.InternetLoad((local / "a_3.XIB").string(), server.BaseUrl() + "/maps");
    std::vector<std::string> appeared;
    // The buffer is read through inotify_event pointers, so it needs that type's alignment.
    alignas(inotify_event) char events[8192];
    // Everything the load did is queued by now; the deadline only guards a queue that stays empty.
    while (std::find(appeared.begin(), appeared.end(), "a_3.XIB") == appeared.end()) {
        pollfd ready{watch, POLLIN, 0};
        if (::poll(&ready, 1, 10000) <= 0)
            break;
        const ssize_t n = ::read(watch, events, sizeof events);
        for (ssize_t at = 0; at < n;) {
            const auto* event = reinterpret_cast<const inotify_event*>(events + at);
            if (event->len > 0)
                appeared.emplace_back(event->name);
            // Records vary in length: the fixed part is followed by len bytes of padded name, and
            // one read can return several.
            at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
        }
    }
    ::close(watch);
    EXPECT_EQ(result, 1);
    const auto temporary = std::find(appeared.begin(), appeared.end(), "a_3.TXB");
    const auto finished = std::find(appeared.begin(), appeared.end(), "a_3.XIB");
    ASSERT_NE(temporary, appeared.end()) << ::testing::PrintToString(appeared);
    ASSERT_NE(finished, appeared.end()) << ::testing::PrintToString(appeared);
    EXPECT_LT(temporary - appeared.begin(), finished - appeared.begin()) << ::testing::PrintToString(appeared);
    EXPECT_EQ(block.IsOpen(), 1);
    EXPECT_FALSE(fs::exists(local / "a_3.TXB"));
}

TEST_F(InternetLoadTest, TheBlockNameIsPercentEncoded)
{
    Write(served / "a b#1.XIB", image);
    EXPECT_EQ(block.InternetLoad((local / "a b#1.XIB").string(), server.BaseUrl() + "/maps"), 1);
    // A bare "#" would start the fragment and cut the name to "a b"; as %23 it stays in the path.
    // The local file keeps the plain name.
    EXPECT_EQ(server.Paths(), std::vector<std::string>{"/maps/a%20b%231.XIB"});
    EXPECT_EQ(block.IsOpen(), 1);
}

TEST_F(InternetLoadTest, AFailedDownloadWritesNoBlockAndLeavesNoTemporaryFile)
{
    struct Case {
        const char* name;
        TestHttpServer::Mode mode;
        std::uint32_t expectedSize;
        int result;
    };
    const auto size = static_cast<std::uint32_t>(image.size());
    // The result doesn't tell whether a block was loaded: a 404 or a wrong length gives 1, a
    // broken or stalled transfer 0. The same WrongLength answer gives either, depending on the
    // expected size. Callers have to ask IsOpen().
    const Case cases[] = {
        {"not found", TestHttpServer::Mode::NotFound, size, 1},
        {"announces more than it sends", TestHttpServer::Mode::WrongLength, size + 10, 0},
        {"announces more than the index says", TestHttpServer::Mode::WrongLength, size, 1},
        {"stalls", TestHttpServer::Mode::Stall, size, 0},
        {"shorter than the index says", TestHttpServer::Mode::Serve, size + 1, 1},
        {"longer than the index says", TestHttpServer::Mode::Serve, size - 1, 1},
    };
    for (const Case& c : cases) {
        server.SetMode(c.mode);
        block.m_nFileSize = c.expectedSize;
        EXPECT_EQ(block.InternetLoad((local / "a_3.XIB").string(), server.BaseUrl() + "/maps"), c.result) << c.name;
        EXPECT_EQ(block.IsOpen(), 0) << c.name;
        EXPECT_FALSE(fs::exists(local / "a_3.XIB")) << c.name;
        EXPECT_FALSE(fs::exists(local / "a_3.TXB")) << c.name;
    }
}

TEST_F(InternetLoadTest, AnOldBlockStaysWhenTheDownloadFails)
{
    // Three bytes can't be confused with the served image, so the size alone shows that the old
    // file was left in place.
    Write(local / "a_3.XIB", {1, 2, 3});
    server.SetMode(TestHttpServer::Mode::NotFound);
    block.InternetLoad((local / "a_3.XIB").string(), server.BaseUrl() + "/maps");
    EXPECT_EQ(fs::file_size(local / "a_3.XIB"), 3u);
}

TEST_F(InternetLoadTest, AServerThatIsDownGivesZero)
{
    const std::string base = "http://127.0.0.1:" + std::to_string(TestHttpServer::ClosedPort());
    EXPECT_EQ(block.InternetLoad((local / "a_3.XIB").string(), base), 0);
    EXPECT_FALSE(fs::exists(local / "a_3.TXB"));
    // A base URL that isn't HTTP gives 0 like a refused connection.
    EXPECT_EQ(block.InternetLoad((local / "a_3.XIB").string(), "file:///etc"), 0);
}

}  // namespace
