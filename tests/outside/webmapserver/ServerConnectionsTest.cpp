// The stand-in server under many clients: connections that send nothing or half a request are closed
// after the request timeout, the open connections stay under the cap (the oldest waiting one makes
// room), the program under a file limit of 64 still answers a new client with 100 idle connections
// open, and a large picture painted meanwhile does not hold a small one. The tests look at the order of
// events and at the server's state, never at how long something took: the deadlines they give only
// guard against a hang and lie far above what a loaded machine needs.
#include "outside/webmapserver/WebMapServer.h"

#include "tests/outside/webmapserver/ServerClient.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

const std::string kTail = "&1&0&" + std::string(51, '1');

std::string MapTarget(int width, int height) { return "server/Nimbrel.dll?NormalMap2&" + std::to_string(width) + "&" + std::to_string(height) + "&1000&2000&1" + kTail; }

TEST(ServerConnections, CapIsHalfTheFileLimitWithinTheWantedNumber)
{
    struct Case {
        int wanted;
        std::uint64_t fileLimit;
        int cap;
    };
    const std::vector<Case> cases{
        {512, 64, 32}, {512, 1024, 512}, {512, 4096, 512}, {512, UINT64_MAX, 512},
        {10, 1000, 10}, {512, 7, 4},      {0, 1024, 4},     {-3, 1024, 4},
    };
    for (const Case& c : cases)
        EXPECT_EQ(webmap::ConnectionCapFor(c.wanted, c.fileLimit), c.cap) << c.wanted << " " << c.fileLimit;
}

TEST(ServerConnections, IdleAndHalfSentConnectionsAreClosedAfterTheTimeout)
{
    constexpr int kTimeoutMs = 1000;
    webmap::WebMapServerThread server(0, webmap::ServerLimits{kTimeoutMs, 512, 4});
    ASSERT_NE(server.Port(), 0);
    struct Case {
        const char* what;
        std::string sent;
    };
    const std::vector<Case> cases{
        {"nothing sent", ""},
        {"request line only", "GET /" + MapTarget(20, 10) + " HTTP/1.1\r\n"},
        {"no blank line after the fields", "GET /" + MapTarget(20, 10) + " HTTP/1.1\r\nHost: x\r\n"},
        {"half a request line", "GET /server/Nimbrel.dll?Norm"},
    };
    // All at once: each is closed about a timeout after it connected.
    std::vector<std::unique_ptr<LoopbackClient>> clients;
    QElapsedTimer clock;
    clock.start();
    for (const Case& c : cases) {
        clients.push_back(std::make_unique<LoopbackClient>(server.Port()));
        ASSERT_TRUE(clients.back()->Connected()) << c.what;
        if (!c.sent.empty()) {
            ASSERT_TRUE(clients.back()->Send(c.sent)) << c.what;
        }
    }
    for (std::size_t i = 0; i < cases.size(); ++i) {
        std::string received;
        // The deadline only guards a connection that is never closed.
        EXPECT_TRUE(clients[i]->WaitClosed(kTimeoutMs + 20000, &received)) << cases[i].what;
        EXPECT_TRUE(received.empty()) << cases[i].what << ": " << received;
    }
    // Not before the timeout (a timer never fires early; a coarse one at most 5 %).
    EXPECT_GE(clock.elapsed(), kTimeoutMs - 100);
}

// A request sent whole within the time is answered as ever, also by a slow sender (the pause is the
// sender's slowness, not a wait for the server). The time is a minute: only a hang reaches it.
TEST(ServerConnections, ASlowSenderWithinTheTimeoutIsAnswered)
{
    constexpr int kTimeoutMs = 60000;
    webmap::WebMapServerThread server(0, webmap::ServerLimits{kTimeoutMs, 512, 4});
    ASSERT_NE(server.Port(), 0);
    LoopbackClient slow(server.Port());
    ASSERT_TRUE(slow.Send("GET /" + MapTarget(20, 10)));
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    ASSERT_TRUE(slow.Send(" HTTP/1.1\r\nHost: x\r\n\r\n"));
    std::string answer;
    EXPECT_TRUE(slow.WaitClosed(kTimeoutMs, &answer));
    EXPECT_EQ(answer.substr(0, 15), "HTTP/1.1 200 OK");
}

TEST(ServerConnections, AtTheCapTheOldestWaitingConnectionMakesRoom)
{
    constexpr int kCap = 6;
    // A timeout no step of the test comes near: every connection that goes was closed to make room.
    constexpr int kTimeoutMs = 600000;
    webmap::WebMapServerThread server(0, webmap::ServerLimits{kTimeoutMs, kCap, 2});
    ASSERT_NE(server.Port(), 0);
    std::vector<std::unique_ptr<LoopbackClient>> idle;
    for (int i = 0; i < kCap; ++i) {
        idle.push_back(std::make_unique<LoopbackClient>(server.Port()));
        ASSERT_TRUE(idle.back()->Connected());
    }
    // The first one has sent half a request: waiting for its head all the same.
    ASSERT_TRUE(idle.front()->Send("GET /"));
    ASSERT_TRUE(server.WaitForOpenConnections(kCap, 10000));
    for (const auto& client : idle)
        EXPECT_TRUE(client->StillOpen());

    // One more: the oldest goes, the others stay; the new one is answered.
    const FetchedAnswer answer = Fetch(server.BaseUrl() + MapTarget(40, 30));
    ASSERT_TRUE(answer.reply.Ok()) << answer.reply.error;
    EXPECT_EQ(answer.reply.status, 200);
    EXPECT_EQ(answer.body.substr(0, 6), "GIF87a");
    EXPECT_TRUE(idle[0]->WaitClosed(60000));
    // The answered client has gone: room for one more without closing another; the one after that
    // closes the next oldest. Each step waits for the server to hold the connections it should (the
    // deadlines only guard a server that never does).
    ASSERT_TRUE(server.WaitForOpenConnections(kCap - 1, 10000));
    for (int i = 1; i < kCap; ++i)
        EXPECT_TRUE(idle[i]->StillOpen()) << i;
    LoopbackClient first(server.Port());
    ASSERT_TRUE(server.WaitForOpenConnections(kCap, 10000));
    for (int i = 1; i < kCap; ++i)
        EXPECT_TRUE(idle[i]->StillOpen()) << i;
    LoopbackClient second(server.Port());
    EXPECT_TRUE(idle[1]->WaitClosed(10000));
    ASSERT_TRUE(server.WaitForOpenConnections(kCap, 10000));
    for (int i = 2; i < kCap; ++i)
        EXPECT_TRUE(idle[i]->StillOpen()) << i;
    EXPECT_TRUE(first.StillOpen());
    EXPECT_TRUE(second.StillOpen());
}

// The server program on a free port, with its file limit set in the child before it starts.
class ServerProgram {
public:
    explicit ServerProgram(rlim_t fileLimit)
    {
        const char* folder = std::getenv("BORVANE_PROGRAM_DIR");
        process_.setProgram(QString::fromLocal8Bit(folder ? folder : ".") + "/WebMapServer");
        process_.setArguments({"0"});
        process_.setProcessChannelMode(QProcess::SeparateChannels);
        process_.setReadChannel(QProcess::StandardError);
        process_.setChildProcessModifier([fileLimit] {
            const rlimit limit{fileLimit, fileLimit};
            if (::setrlimit(RLIMIT_NOFILE, &limit) != 0)
                ::_exit(3);
        });
        process_.start();
        // The deadlines guard a program that never starts or never says where it listens.
        if (!process_.waitForStarted(60000))
            return;
        const QRegularExpression listening("listening on http://127\\.0\\.0\\.1:(\\d+)/");
        QByteArray said;
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < 60000 && process_.state() == QProcess::Running) {
            process_.waitForReadyRead(200);
            said += process_.readAllStandardError();
            const QRegularExpressionMatch match = listening.match(QString::fromLatin1(said));
            if (match.hasMatch()) {
                port_ = match.captured(1).toInt();
                return;
            }
        }
    }
    ~ServerProgram()
    {
        if (process_.state() != QProcess::NotRunning) {
            process_.terminate();
            if (!process_.waitForFinished(5000)) {
                process_.kill();
                process_.waitForFinished(5000);
            }
        }
    }
    ServerProgram(const ServerProgram&) = delete;
    ServerProgram& operator=(const ServerProgram&) = delete;

    int Port() const { return port_; }
    bool Running() const { return process_.state() == QProcess::Running; }

private:
    QProcess process_;
    int port_ = 0;
};

TEST(ServerConnections, UnderAFileLimitOf64AHundredIdleConnectionsLeaveRoomForANewClient)
{
    ServerProgram program(64);
    ASSERT_NE(program.Port(), 0) << "the server program did not start";
    const std::string base = "http://127.0.0.1:" + std::to_string(program.Port()) + "/";
    std::vector<std::unique_ptr<LoopbackClient>> idle;
    for (int i = 0; i < 100; ++i) {
        idle.push_back(std::make_unique<LoopbackClient>(program.Port()));
        ASSERT_TRUE(idle.back()->Connected()) << i;
    }
    // Some of them have started a request and stopped.
    for (int i = 0; i < 100; i += 10)
        idle[i]->Send("GET /server/Nimbrel.dll?NormalMap2&");

    // Each new client is answered: the server neither stops accepting at the file limit nor ends.
    for (int round = 0; round < 3; ++round) {
        const FetchedAnswer answer = Fetch(base + MapTarget(580, 497));
        ASSERT_TRUE(answer.reply.Ok()) << round << ": " << answer.reply.error;
        EXPECT_EQ(answer.reply.status, 200) << round;
        EXPECT_EQ(answer.body.substr(0, 6), "GIF87a") << round;
        EXPECT_TRUE(program.Running()) << round;
    }
    // The oldest idle ones were closed to make room; the server holds at most half its files.
    int open = 0;
    for (const auto& client : idle)
        open += client->StillOpen() ? 1 : 0;
    EXPECT_LE(open, 32);
    EXPECT_TRUE(program.Running());
}

// The small picture asked while the large one is painted is answered whole before the first bytes of
// the large one come: a server that painted one picture after the other would have sent the large one
// first.
TEST(ServerConnections, ALargePictureDoesNotHoldASmallOne)
{
    webmap::WebMapServerThread server;
    ASSERT_NE(server.Port(), 0);
    const std::string small = server.BaseUrl() + MapTarget(200, 150);
    ASSERT_EQ(Fetch(small).reply.status, 200);  // once alone: the server is up and paints
    ASSERT_EQ(server.Targets().size(), 1u);

    // The answers in the order they came back whole.
    std::mutex mutex;
    std::vector<std::string> finished;
    const auto finish = [&](const std::string& which) {
        const std::lock_guard lock(mutex);
        finished.push_back(which);
    };
    FetchedAnswer large;
    std::thread largeClient([&] {
        large = Fetch(server.BaseUrl() + MapTarget(webmap::MaxPictureSide, webmap::MaxPictureSide),
                      [&] { finish("large begun"); });
        finish("large");
    });
    // Once the server has the large request, the small one is asked (the deadline guards a server that
    // never reads it).
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (server.Targets().size() < 2 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    const FetchedAnswer answer = Fetch(small);
    finish("small");
    largeClient.join();

    ASSERT_EQ(server.Targets().size(), 3u);
    ASSERT_TRUE(answer.reply.Ok()) << answer.reply.error;
    EXPECT_EQ(answer.reply.status, 200);
    EXPECT_EQ(answer.body.substr(0, 6), "GIF87a");
    ASSERT_TRUE(large.reply.Ok()) << large.reply.error;
    EXPECT_EQ(large.reply.status, 200);
    EXPECT_EQ(large.body.substr(0, 6), "GIF87a");
    EXPECT_EQ(finished, std::vector<std::string>({"small", "large begun", "large"}))
        << "the small picture waited for the large one";
}

}  // namespace
