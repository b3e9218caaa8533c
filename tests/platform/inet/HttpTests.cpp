#include "platform/inet/Http.h"

#include "tests/support/TestHttpServer.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <chrono>
#include <fstream>
#include <string>

namespace {

class HttpTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        body.resize(25000);
        for (std::size_t i = 0; i < body.size(); ++i)
            body[i] = static_cast<char>('a' + i % 26);
        std::ofstream(folder.filePath("data.bin").toStdString(), std::ios::binary) << body;
    }

    inet::Request RequestFor(const std::string& path) const
    {
        inet::Request request{server.BaseUrl() + path, "XBLOCK"};
        // Limits only a hang reaches; the cases about a limit set their own.
        request.timeouts = {.connectMs = 30000, .totalMs = 120000, .lowSpeedBytes = 1, .lowSpeedSeconds = 60};
        return request;
    }

    QTemporaryDir folder;
    std::string body;
    TestHttpServer server{folder.path().toStdString()};
};

TEST_F(HttpTest, TheBodyComesInChunksOfAtMostTenThousandBytes)
{
    std::string received;
    std::size_t largest = 0;
    int chunks = 0;
    const inet::Reply reply = inet::Get(RequestFor("/data.bin"), [&](const char* data, std::size_t size, const inet::Reply& progress) {
        EXPECT_EQ(progress.status, 200);
        received.append(data, size);
        largest = std::max(largest, size);
        ++chunks;
        return true;
    });
    EXPECT_TRUE(reply.Ok()) << reply.error;
    EXPECT_EQ(reply.status, 200);
    EXPECT_EQ(reply.contentLength, 25000);
    EXPECT_EQ(reply.bytes, 25000);
    EXPECT_EQ(received, body);
    EXPECT_LE(largest, inet::ChunkSize);
    EXPECT_GE(chunks, 3);
    EXPECT_EQ(server.Paths(), std::vector<std::string>{"/data.bin"});
    EXPECT_EQ(server.LastAgent(), "XBLOCK");
}

TEST_F(HttpTest, ANotFoundAnswerIsDeliveredWithItsStatus)
{
    const inet::Reply reply = inet::Get(RequestFor("/missing.bin"), {});
    EXPECT_TRUE(reply.Ok());
    EXPECT_EQ(reply.status, 404);
}

TEST_F(HttpTest, FailuresOfTheTransfer)
{
    struct Case {
        const char* name;
        TestHttpServer::Mode mode;
        std::int64_t maxBytes;
        long totalMs;
        int stallMs;
        inet::Outcome outcome;
    };
    // Far apart, the server's close and the deadline: whichever comes first does so on a busy machine
    // too. The stall past the deadline comes last, since the server stalls until the test ends.
    const Case cases[] = {
        {"announces more than it sends", TestHttpServer::Mode::WrongLength, -1, 60000, 0, inet::Outcome::Failed},
        {"stalls half way, then closes", TestHttpServer::Mode::Stall, -1, 60000, 1000, inet::Outcome::Failed},
        {"larger than the cap", TestHttpServer::Mode::Serve, 20000, 60000, 0, inet::Outcome::TooLarge},
        {"stalls half way past the deadline", TestHttpServer::Mode::Stall, -1, 1000, 600000, inet::Outcome::TimedOut},
    };
    for (const Case& c : cases) {
        server.SetMode(c.mode);
        server.SetStallMs(c.stallMs);
        inet::Request request = RequestFor("/data.bin");
        request.maxBytes = c.maxBytes;
        request.timeouts.totalMs = c.totalMs;
        // The stall must end by the deadline or the server's close, not by a low-speed limit.
        request.timeouts.lowSpeedSeconds = 0;
        // The outcome names what ended the request.
        const inet::Reply reply = inet::Get(request, {});
        EXPECT_EQ(reply.outcome, c.outcome) << c.name << ": " << reply.error;
        EXPECT_FALSE(reply.error.empty()) << c.name;
    }
}

// A server that sends a byte now and then never stalls long enough for a stall timer; libcurl's own
// limits end it: the deadline of the whole request, or the low-speed limit.
TEST_F(HttpTest, ATricklingAnswerIsCutOff)
{
    struct Case {
        const char* name;
        int byteEveryMs;
        inet::Timeouts timeouts;
    };
    const Case cases[] = {
        {"by the deadline (fast enough for the low-speed limit)", 50,
         {.connectMs = 2000, .totalMs = 1500, .lowSpeedBytes = 1, .lowSpeedSeconds = 10}},
        {"by the low-speed limit (no deadline)", 300,
         {.connectMs = 2000, .totalMs = 0, .lowSpeedBytes = 100, .lowSpeedSeconds = 1}},
    };
    for (const Case& c : cases) {
        server.SetMode(TestHttpServer::Mode::Trickle);
        server.SetStallMs(c.byteEveryMs);
        inet::Request request = RequestFor("/data.bin");
        request.timeouts = c.timeouts;
        int pumps = 0;
        request.pump = [&pumps] {
            ++pumps;
            return true;
        };
        std::int64_t received = 0;
        const inet::Reply reply = inet::Get(request, [&](const char*, std::size_t size, const inet::Reply&) {
            received += static_cast<std::int64_t>(size);
            return true;
        });
        EXPECT_EQ(reply.outcome, inet::Outcome::TimedOut) << c.name << ": " << reply.error;
        EXPECT_GT(received, 0) << c.name;
        EXPECT_LT(received, 25000) << c.name;
        EXPECT_GT(pumps, 0) << c.name;
    }
}

TEST_F(HttpTest, ThePumpCancelsWhileNothingComes)
{
    server.SetMode(TestHttpServer::Mode::Stall);
    server.SetStallMs(600000);  // until the test ends: only the pump or the deadline ends the request
    inet::Request request = RequestFor("/data.bin");
    request.timeouts.lowSpeedSeconds = 0;
    const auto started = std::chrono::steady_clock::now();
    request.pump = [&started] { return std::chrono::steady_clock::now() - started < std::chrono::milliseconds(300); };
    const inet::Reply reply = inet::Get(request, {});
    // Cancelled, not timed out nor failed by the server's close: the pump ended it.
    EXPECT_EQ(reply.outcome, inet::Outcome::Cancelled) << reply.error;
}

TEST_F(HttpTest, AServerThatIsDownFailsWithoutStatus)
{
    inet::Request request{"http://127.0.0.1:" + std::to_string(TestHttpServer::ClosedPort()) + "/x", "XSM"};
    request.timeouts = {.connectMs = 2000, .totalMs = 5000};
    const inet::Reply reply = inet::Get(request, {});
    EXPECT_EQ(reply.outcome, inet::Outcome::Failed);
    EXPECT_EQ(reply.status, 0);
    EXPECT_FALSE(reply.error.empty());
}

TEST_F(HttpTest, TheSinkCancels)
{
    int chunks = 0;
    const inet::Reply reply = inet::Get(RequestFor("/data.bin"), [&](const char*, std::size_t, const inet::Reply&) {
        ++chunks;
        return false;
    });
    EXPECT_EQ(reply.outcome, inet::Outcome::Cancelled);
    EXPECT_EQ(chunks, 1);
}

TEST(HttpUrl, OnlyHttpAndHttpsAreRequested)
{
    const std::pair<const char*, bool> cases[] = {
        {"http://127.0.0.1/a", true}, {"HTTPS://example.org/a", true}, {"file:///etc/passwd", false},
        {"ftp://example.org/a", false}, {"", false},                   {"http:/x", false},
    };
    for (const auto& [url, expected] : cases) {
        EXPECT_EQ(inet::IsHttpUrl(url), expected) << url;
        if (!expected) {
            const inet::Reply reply = inet::Get({url, "x"}, {});
            EXPECT_EQ(reply.outcome, inet::Outcome::Failed) << url;
        }
    }
}

TEST(HttpUrl, PercentEncoding)
{
    EXPECT_EQ(inet::PercentEncode("a_3"), "a_3");
    EXPECT_EQ(inet::PercentEncode("a b/c?d#e%"), "a%20b%2Fc%3Fd%23e%25");
    EXPECT_EQ(inet::PercentEncode("\xB5\xB5"), "%B5%B5");
}

}  // namespace
