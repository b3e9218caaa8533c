// The one download loop of the loaders: libcurl's deadline and low-speed limit, the caller's byte cap,
// an exact length, events pumped while it waits, and no file left behind by a refused answer; and each
// loader held to the same limits against a trickling server.
#include "maplib/core/CDownLoadInternetFile.h"
#include "maplib/core/CGeoSimpleOrrel.h"
#include "maplib/core/CGeoXBlock.h"
#include "maplib/core/CGeoXDEM.h"
#include "maplib/core/DownloadLoop.h"
#include "maplib/ui/CDownloadProgressDlg.h"
#include "platform/inet/Http.h"

#include "tests/support/ScriptedInteraction.h"
#include "tests/support/TestHttpServer.h"

#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

std::string ReadAll(const fs::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

class DownloadLoopTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Limits only a hang reaches; the cases about a limit set their own.
        inet::SetDefaultTimeouts({.connectMs = 30000, .totalMs = 120000, .lowSpeedBytes = 1, .lowSpeedSeconds = 60});
        fs::create_directories(Served());
        fs::create_directories(Local());
        body.resize(20020);
        for (std::size_t i = 0; i < body.size(); ++i)
            body[i] = static_cast<char>(i * 7);
        std::memcpy(body.data(), "XBD", 3);
        std::ofstream(Served() / "file.bin", std::ios::binary) << body;
    }
    void TearDown() override { inet::SetDefaultTimeouts({}); }
    fs::path Served() const { return fs::path(folder.path().toStdString()) / "served"; }
    fs::path Local() const { return fs::path(folder.path().toStdString()) / "local"; }
    std::string Url(const std::string& path) const { return server.BaseUrl() + path; }
    std::vector<std::string> LocalFiles() const
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(Local()))
            names.push_back(entry.path().filename().string());
        return names;
    }
    DownloadRequest Request(std::int64_t maxBytes = 100000) const
    {
        return DownloadRequest{.url = Url("/file.bin"), .agent = "XBLOCK", .maxBytes = maxBytes};
    }

    QTemporaryDir folder;
    std::string body;
    TestHttpServer server{(fs::path(folder.path().toStdString()) / "served").string()};
};

TEST_F(DownloadLoopTest, AWholeAnswerReachesTheFileAndMemory)
{
    std::vector<std::uint8_t> bytes;
    EXPECT_TRUE(DownloadToMemory(Request(), bytes).Ok());
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), body);
    const fs::path target = Local() / "file.bin";
    const DownloadResult result = DownloadToFile(Request(), target);
    EXPECT_TRUE(result.Ok()) << result.Reason();
    EXPECT_EQ(ReadAll(target), body);
    EXPECT_EQ(LocalFiles(), std::vector<std::string>{"file.bin"});
}

// Every way an answer is refused: the end told, the target as it was and no temporary file.
TEST_F(DownloadLoopTest, ARefusedAnswerLeavesNoFile)
{
    struct Case {
        const char* name;
        std::function<void(DownloadRequest&)> arrange;
        DownloadEnd end;
    };
    const Case cases[] = {
        {"over the cap", [](DownloadRequest& r) { r.maxBytes = 20019; }, DownloadEnd::TooLarge},
        {"a cap of nothing", [](DownloadRequest& r) { r.maxBytes = 0; }, DownloadEnd::TooLarge},
        {"shorter than expected", [](DownloadRequest& r) { r.expectedBytes = 20021; }, DownloadEnd::Refused},
        {"longer than expected", [](DownloadRequest& r) { r.expectedBytes = 20019; }, DownloadEnd::Refused},
        {"refused by the caller's check",
         [](DownloadRequest& r) { r.onChunk = [](std::span<const char> chunk, const inet::Reply&) { return chunk[0] == 'Z'; }; },
         DownloadEnd::Refused},
        {"not found", [this](DownloadRequest&) { server.SetMode(TestHttpServer::Mode::NotFound); }, DownloadEnd::BadStatus},
        {"announces more than it sends", [this](DownloadRequest&) { server.SetMode(TestHttpServer::Mode::WrongLength); },
         DownloadEnd::Failed},
        {"stalls past the deadline",
         [this](DownloadRequest& r) {
             server.SetMode(TestHttpServer::Mode::Stall);
             // The server's close comes only when the test ends: the deadline alone ends the request.
             server.SetStallMs(600000);
             r.timeouts.totalMs = 1000;
         },
         DownloadEnd::TimedOut},
        {"no server",
         [](DownloadRequest& r) { r.url = "http://127.0.0.1:" + std::to_string(TestHttpServer::ClosedPort()) + "/file.bin"; },
         DownloadEnd::Failed},
    };
    const fs::path target = Local() / "old.bin";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server.SetMode(TestHttpServer::Mode::Serve);
        std::ofstream(target) << "old";
        DownloadRequest request = Request();
        c.arrange(request);
        const DownloadResult result = DownloadToFile(request, target, Local() / "old.TMP");
        EXPECT_EQ(result.end, c.end) << result.Reason();
        EXPECT_FALSE(result.Reason().empty());
        EXPECT_EQ(ReadAll(target), "old");
        EXPECT_EQ(LocalFiles(), std::vector<std::string>{"old.bin"});
        std::vector<std::uint8_t> bytes;
        EXPECT_EQ(DownloadToMemory(request, bytes).end, c.end);
        EXPECT_TRUE(bytes.empty());
    }
}

// A server that sends a byte every 50 ms is fast enough for a low-speed limit of 1 byte a second, but
// every loader gives up at the deadline of the whole request, never before it, and leaves no file (the
// whole answer would take 1000 s).
TEST_F(DownloadLoopTest, EveryLoaderCutsATricklingServerOffAtTheDeadline)
{
    auto script = ScriptedInteraction::Install();
    inet::SetDefaultTimeouts({.connectMs = 2000, .totalMs = 1500, .lowSpeedBytes = 1, .lowSpeedSeconds = 10});
    server.SetBody(body);
    server.SetMode(TestHttpServer::Mode::Trickle);
    server.SetStallMs(50);
    struct Case {
        const char* name;
        std::function<long()> load;
        long result;
    };
    CGeoXDEM dem;
    XDEM_HDR header{};
    header.MaxX = header.MaxY = 100;
    header.CellSize = 1;
    std::strcpy(header.BaseName, "dem");
    header.Columns = header.Rows = 1;
    header.BlockWidth = header.BlockHeight = 100;
    const Case cases[] = {
        {"simple map", [&] { return long{CGeoSimpleOrrel().InternetLoad((Local() / "m.xsm").string(), Url("/"))}; }, 0},
        {"map block",
         [&] {
             CGeoXBlock block;
             block.m_nFileSize = static_cast<std::uint32_t>(body.size());
             return long{block.InternetLoad((Local() / "a_3.XIB").string(), Url(""))};
         },
         0},
        {"elevation block",
         [&] {
             std::vector<std::uint8_t> bytes(sizeof header);
             std::memcpy(bytes.data(), &header, sizeof header);
             if (dem.OpenHeader(bytes, Local().string() + "/", Url("")) != 1)
                 return -1L;
             return long{dem.InternetLoadBlock(0, 0)};
         },
         0},
        {"download into a file",
         [&] {
             std::string target = (Local() / "d.bin").string();
             return long{CDownLoadInternetFile::DownLoadFile(Url("/d.bin"), &target, 1, 0)};
         },
         0},
        {"download into memory",
         [&] {
             std::vector<std::uint8_t> buffer(body.size());
             return CDownLoadInternetFile::DownLoadFile(Url("/d.bin"), buffer.data(), static_cast<int>(buffer.size()), 1);
         },
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto started = Clock::now();
        EXPECT_EQ(c.load(), c.result);
        EXPECT_GT(Clock::now() - started, std::chrono::milliseconds(1000));
        EXPECT_TRUE(LocalFiles().empty());
    }
    EXPECT_EQ(server.Paths().size(), std::size(cases));
    EXPECT_TRUE(script->Transcript().empty());
}

// While nothing comes the loop keeps telling its progress callback, so that the host's progress
// dialog paints and its cancel works, and a cancel ends the transfer while nothing comes: the server
// stalls until the test ends, so a cancel seen only with the next bytes would end at the deadline.
TEST_F(DownloadLoopTest, EventsArePumpedWhileTheServerStalls)
{
    server.SetMode(TestHttpServer::Mode::Stall);
    server.SetStallMs(600000);
    inet::Timeouts timeouts{.connectMs = 30000, .totalMs = 60000};
    CDownloadProgressDlg dialog;
    dialog.Create();
    int ticks = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        if (++ticks == 3)
            dialog.m_bCancel = 1;
    });
    ticker.start(100);
    DownloadRequest request = Request();
    request.timeouts = timeouts;
    DownloadProgressView* const view = &dialog;
    request.progress = ProgressOn(view);
    const DownloadResult result = DownloadToFile(request, Local() / "file.bin");
    EXPECT_EQ(result.end, DownloadEnd::Cancelled) << result.Reason();
    EXPECT_GE(ticks, 3);
    EXPECT_TRUE(LocalFiles().empty());
    dialog.DestroyWindow();
}

// The transport tells its progress through the callback alone: every chunk with the bytes so far and
// the announced length, in order up to the whole answer; false from it cancels.
TEST_F(DownloadLoopTest, ProgressGoesThroughTheCallback)
{
    std::vector<DownloadTick> ticks;
    DownloadRequest request = Request();
    request.progress = [&ticks](const DownloadTick& tick) {
        ticks.push_back(tick);
        return true;
    };
    std::vector<std::uint8_t> bytes;
    ASSERT_TRUE(DownloadToMemory(request, bytes).Ok());
    std::vector<DownloadTick> chunks;
    for (const DownloadTick& tick : ticks)
        if (tick.chunk)
            chunks.push_back(tick);
    ASSERT_FALSE(chunks.empty());
    for (std::size_t i = 1; i < chunks.size(); ++i)
        EXPECT_GT(chunks[i].bytes, chunks[i - 1].bytes) << i;
    EXPECT_EQ(chunks.back().bytes, static_cast<std::int64_t>(body.size()));
    EXPECT_EQ(chunks.back().contentLength, static_cast<std::int64_t>(body.size()));

    int told = 0;
    request.progress = [&told](const DownloadTick& tick) { return !(tick.chunk && ++told == 1); };
    const DownloadResult cancelled = DownloadToFile(request, Local() / "file.bin");
    EXPECT_EQ(cancelled.end, DownloadEnd::Cancelled);
    EXPECT_EQ(told, 1);
    EXPECT_TRUE(LocalFiles().empty());
}

}  // namespace
