// The stand-in server on a thread of its own, on a free port of 127.0.0.1, asked as the map control
// asks (libcurl) and over raw sockets for what libcurl would not send.
#include "outside/webmapserver/GraticuleMap.h"
#include "outside/webmapserver/WebMapServer.h"

#include "maplib/codecs/gif/CGifFile.h"
#include "tests/maplib/ToolOutput.h"
#include "tests/outside/webmapserver/ServerClient.h"

#include <QTcpSocket>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

const std::string kTail = "&1&0&" + std::string(51, '1');

// Sends the bytes as they stand and reads the whole answer until the server closes.
std::string RawExchange(int port, const std::string& bytes)
{
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, static_cast<quint16>(port));
    if (!socket.waitForConnected(3000))
        return std::string();
    socket.write(bytes.data(), static_cast<qint64>(bytes.size()));
    socket.waitForBytesWritten(3000);
    QByteArray answer;
    while (socket.state() == QAbstractSocket::ConnectedState && socket.waitForReadyRead(3000))
        answer += socket.readAll();
    answer += socket.readAll();
    return answer.toStdString();
}

TEST(WebMapServer, AnswersTheMapRequestWithAGifOfThatSize)
{
    webmap::WebMapServerThread server;
    ASSERT_NE(server.Port(), 0);
    const std::string target = "server/Nimbrel.dll?NormalMap2&580&497&268268.670000&263475.000000&1229.686117" + kTail;
    const FetchedAnswer answer = Fetch(server.BaseUrl() + target);
    ASSERT_TRUE(answer.reply.Ok()) << answer.reply.error;
    EXPECT_EQ(answer.reply.status, 200);
    EXPECT_GE(answer.body.size(), 2000u);
    ASSERT_EQ(answer.body.substr(0, 6), "GIF87a");
    EXPECT_EQ(server.Targets(), std::vector<std::string>{"/" + target});

    // Our own reader and ImageMagick see a picture of the requested size.
    CGifFile reader;
    unsigned width = 0, height = 0;
    const auto rgb = reader.GIFRead(std::span(reinterpret_cast<const std::uint8_t*>(answer.body.data()), answer.body.size()),
                                    &width, &height);
    EXPECT_EQ(width, 580u);
    EXPECT_EQ(height, 497u);
    EXPECT_EQ(rgb.size(), 580u * 497u * 3u);
    if (std::filesystem::exists("/usr/bin/identify")) {
        QTemporaryDir dir;
        const std::string file = dir.filePath("map.gif").toStdString();
        std::ofstream(file, std::ios::binary) << answer.body;
        EXPECT_EQ(ToolOutput("/usr/bin/identify -format '%m %w %h' " + file), "GIF 580 497");
    }

    // The content type, as a raw exchange shows it.
    const std::string raw = RawExchange(server.Port(), "GET /" + target + " HTTP/1.1\r\nHost: x\r\n\r\n");
    EXPECT_EQ(raw.substr(0, 15), "HTTP/1.1 200 OK");
    EXPECT_NE(raw.find("Content-Type: image/gif\r\n"), std::string::npos);
}

TEST(WebMapServer, RefusesBadSizesOtherPathsAndMethods)
{
    webmap::WebMapServerThread server;
    ASSERT_NE(server.Port(), 0);
    struct Case {
        std::string target;
        long status;
    };
    const std::vector<Case> cases{
        {"server/Nimbrel.dll?NormalMap2&0&497&0&0&1" + kTail, 400},
        {"server/Nimbrel.dll?NormalMap2&4097&497&0&0&1" + kTail, 400},
        {"server/Nimbrel.dll?NormalMap2&580&497&x&0&1" + kTail, 400},
        {"index.html", 404},
        {"server/Other.dll?NormalMap2&580&497&0&0&1", 404},
        {"Server/Borvane/server/Nimbrel.dll?NormalMap2&20&10&0&0&1" + kTail, 200},
    };
    for (const Case& c : cases) {
        const FetchedAnswer answer = Fetch(server.BaseUrl() + c.target);
        ASSERT_TRUE(answer.reply.Ok()) << c.target << ": " << answer.reply.error;
        EXPECT_EQ(answer.reply.status, c.status) << c.target;
        EXPECT_EQ(answer.body.substr(0, 3) == "GIF", c.status == 200) << c.target;
    }
    EXPECT_EQ(RawExchange(server.Port(), "POST /server/Nimbrel.dll?NormalMap2&5&5&0&0&1 HTTP/1.1\r\n\r\n").substr(0, 12),
              "HTTP/1.1 405");
    EXPECT_EQ(RawExchange(server.Port(), "HELLO\r\n\r\n").substr(0, 12), "HTTP/1.1 400");
    // A head beyond 8 KB is refused without waiting for its end.
    const std::string huge = "GET / HTTP/1.1\r\nX-Pad: " + std::string(9000, 'p');
    EXPECT_EQ(RawExchange(server.Port(), huge).substr(0, 12), "HTTP/1.1 431");
    // Only the loopback address listens.
    EXPECT_EQ(server.BaseUrl().rfind("http://127.0.0.1:", 0), 0u);
}

TEST(WebMapServer, RefusesViewsWhosePicturePositionsLeaveTheIntRange)
{
    // The centre over the zoom, plus half the side, is the farthest pixel from the world's origin.
    struct Case {
        std::string fields;
        int status;
    };
    const std::vector<Case> cases{
        {"512&512&1e308&-1e308&1e-300", 400},  // a label's position past the int range ended the server
        {"512&512&0&0&1e-300", 200},
        {"2&2&2147483646&0&1", 200},
        {"2&2&2147483647&0&1", 400},
        {"2&2&0&-2147483646&1", 200},
        {"2&4&0&-2147483646&1", 400},
        {"64&64&1e20&1e20&1e-6", 400},
        {"64&64&0&0&4.9e-324", 200},
        // The height times the zoom past the range of doubles: the labels' rows were infinite.
        {"4&256&1.4396519798408459e163&-131072.00000000562&8.070518815594482e305", 400},
        {"4&256&0&0&8e305", 400},
        {"4&256&0&0&7e305", 200},
        {"256&4&0&0&8e305", 400},
    };
    for (const Case& c : cases) {
        webmap::MapRequest request;
        EXPECT_EQ(webmap::ParseMapRequest("/server/Nimbrel.dll?NormalMap2&" + c.fields + kTail, request), c.status)
            << c.fields;
    }

    // The server answers the request that ended it with 400 and goes on answering.
    webmap::WebMapServerThread server;
    ASSERT_NE(server.Port(), 0);
    const FetchedAnswer refused = Fetch(server.BaseUrl() + "server/Nimbrel.dll?NormalMap2&512&512&1e308&-1e308&1e-300" + kTail);
    ASSERT_TRUE(refused.reply.Ok()) << refused.reply.error;
    EXPECT_EQ(refused.reply.status, 400);
    const FetchedAnswer next = Fetch(server.BaseUrl() + "server/Nimbrel.dll?NormalMap2&20&10&0&0&1" + kTail);
    ASSERT_TRUE(next.reply.Ok()) << next.reply.error;
    EXPECT_EQ(next.reply.status, 200);
}

TEST(WebMapServer, AnswersAClientThatClosedItsSendingAfterTheRequest)
{
    webmap::WebMapServerThread server;
    ASSERT_NE(server.Port(), 0);
    struct Case {
        std::string request;
        std::string status;
    };
    const std::vector<Case> cases{
        {"GET /server/Nimbrel.dll?NormalMap2&300&200&0&0&1" + kTail + " HTTP/1.1\r\nHost: x\r\n\r\n", "HTTP/1.1 200"},
        {"GET /index.html HTTP/1.0\r\n\r\n", "HTTP/1.1 404"},
    };
    for (const Case& c : cases) {
        LoopbackClient client(server.Port());
        ASSERT_TRUE(client.Connected());
        ASSERT_TRUE(client.Send(c.request));
        ASSERT_TRUE(client.CloseSending());
        std::string received;
        EXPECT_TRUE(client.WaitClosed(10000, &received)) << c.request;
        EXPECT_EQ(received.substr(0, 12), c.status) << c.request;
        if (c.status == "HTTP/1.1 200") {
            EXPECT_NE(received.find("\r\n\r\nGIF87a"), std::string::npos);
        }
    }
    // A head cut short by the end of the client's sending gets nothing and frees its connection.
    LoopbackClient cut(server.Port());
    ASSERT_TRUE(cut.Send("GET /server/Nimbrel.dll?NormalMap2&3"));
    ASSERT_TRUE(cut.CloseSending());
    std::string received;
    EXPECT_TRUE(cut.WaitClosed(10000, &received));
    EXPECT_EQ(received, "");
}

TEST(WebMapServer, APortInUseIsReported)
{
    webmap::WebMapServerThread first;
    ASSERT_NE(first.Port(), 0);
    webmap::WebMapServer second;
    EXPECT_FALSE(second.Start(static_cast<quint16>(first.Port())));
    EXPECT_FALSE(second.errorString().isEmpty());
}

TEST(GraticuleMap, RoundStepsAtLeast80PixelsApart)
{
    struct Case {
        double zoom;
        double step;
    };
    const std::vector<Case> cases{
        {1229.686117, 100000}, {614.843058, 50000}, {1, 100}, {1.25, 100}, {1.26, 200}, {0.241449, 20}, {0.0001, 0.01},
    };
    for (const Case& c : cases) {
        const double step = webmap::GridStep(c.zoom);
        EXPECT_DOUBLE_EQ(step, c.step) << c.zoom;
        EXPECT_GE(step / c.zoom, webmap::MinGridPixels - 1e-9) << c.zoom;
    }
}

TEST(GraticuleMap, GridLinesWhereTheWorldSaysAndAPaleBackground)
{
    // Centre (1000, 2000) at 1 unit a pixel on 400 × 300: x from 800 to 1200, y from 1850 to 2150;
    // grid every 100 units: columns 100, 200, 300 and rows 50, 150, 250.
    const webmap::MapRequest request{400, 300, 1000, 2000, 1};
    const QImage picture = webmap::GraticulePicture(request);
    ASSERT_EQ(picture.size(), QSize(400, 300));
    const QColor background = picture.pixelColor(50, 20);
    EXPECT_GT(background.lightness(), 220);
    for (const int column : {100, 200, 300})
        EXPECT_LT(picture.pixelColor(column, 120).lightness(), background.lightness()) << column;
    for (const int row : {50, 150, 250})
        EXPECT_LT(picture.pixelColor(350, row).lightness(), background.lightness()) << row;
    EXPECT_EQ(picture.pixelColor(150, 120), background);

    // Views beyond the range of numbers give the background alone, never a hang.
    for (const webmap::MapRequest extreme : {webmap::MapRequest{64, 64, 1e308, -1e308, 1e300},
                                             webmap::MapRequest{64, 64, 1e20, 1e20, 1e-6},
                                             webmap::MapRequest{64, 64, 0, 0, 4.9e-324}}) {
        EXPECT_EQ(webmap::GraticulePicture(extreme).size(), QSize(64, 64));
        EXPECT_FALSE(webmap::GraticuleGif(extreme).empty());
    }
}

TEST(GraticuleMap, NoCoordinateInTheScaleBarCorner)
{
    // The control's window, 580 × 497: grid lines every 100 pixels, shifted by 10 pixels at a time so
    // that one of them falls everywhere along the lower edge. The labels are dark; grid lines are pale.
    const auto dark = [](const QImage& picture, const QRect& area) {
        int count = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                count += picture.pixelColor(x, y).lightness() < 140 ? 1 : 0;
        return count;
    };
    const int width = 580;
    const int height = 497;
    const QRect corner(width - webmap::ScaleBarCornerWidth, height - webmap::ScaleBarCornerHeight,
                       webmap::ScaleBarCornerWidth, webmap::ScaleBarCornerHeight);
    // The control's scale bar lies within the corner.
    EXPECT_GE(webmap::ScaleBarCornerWidth, 160);
    EXPECT_GE(webmap::ScaleBarCornerHeight, 28);
    for (int shift = 0; shift < 100; shift += 10) {
        const QImage picture = webmap::GraticulePicture(webmap::MapRequest{width, height, 1000.0 + shift, 2000, 1});
        EXPECT_EQ(dark(picture, corner), 0) << shift;
        // The coordinates along the lower edge, left of the corner, and along the left edge are there.
        EXPECT_GT(dark(picture, QRect(0, height - 16, width - webmap::ScaleBarCornerWidth, 16)), 0) << shift;
        EXPECT_GT(dark(picture, QRect(0, 0, 60, height - 40)), 0) << shift;
    }
}

}  // namespace
