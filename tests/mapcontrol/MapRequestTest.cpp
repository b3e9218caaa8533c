// The NormalMap2 requests the control sends, and what it does with the replies.
#include "tests/mapcontrol/MapControlFixture.h"

#include "outside/webmapserver/GraticuleMap.h"
#include "maplib/codecs/gif/CGifFile.h"
#include "tests/support/AddressSpaceLimit.h"
#include "tests/support/TestHttpServer.h"


#include <array>

namespace {

const std::string kTail = "&1&0&" + std::string(51, '1');
constexpr QRgb kNotice = 0xC80000;     // RGB(200, 0, 0)
constexpr QRgb kBackground = 0xFFFAE6;  // RGB(255, 250, 230)

TEST_F(MapControlTest, RequestsFollowTheView)
{
    CVantor2DXGeoCtrl& c = Make();
    EXPECT_EQ(c.GetWebGISURL().toStdString(), server.BaseUrl());
    ASSERT_EQ(Targets().size(), 1u);
    EXPECT_EQ(Targets().back(), "/server/Nimbrel.dll?NormalMap2&580&497&268268.670000&263475.000000&1229.686117" + kTail);
    EXPECT_EQ(c.View().Failure(), "");
    EXPECT_FALSE(c.View().Picture().isNull());

    c.OnZoomIn();
    c.UpdateWindow();
    EXPECT_EQ(Targets().back(), "/server/Nimbrel.dll?NormalMap2&580&497&268268.670000&263475.000000&614.843058" + kTail);

    c.OnMove(200000, 200100, 500000, 500100);
    c.UpdateWindow();
    EXPECT_EQ(Targets().back(), "/server/Nimbrel.dll?NormalMap2&580&497&200050.000000&500050.000000&0.241449" + kTail);
    // Corners in reverse order frame the same area.
    c.OnMove(200100, 200000, 500100, 500000);
    c.UpdateWindow();
    EXPECT_EQ(Targets().back(), "/server/Nimbrel.dll?NormalMap2&580&497&200050.000000&500050.000000&0.241449" + kTail);

    // Invalidation alone reuses the kept picture: no request.
    const std::size_t sent = Targets().size();
    c.SelectHole("X");
    c.SetLayerVisible(1, true);
    EXPECT_TRUE(c.UpdateWindow());
    EXPECT_EQ(Targets().size(), sent);
}

TEST_F(MapControlTest, StoredPropertiesDecideTheDefaults)
{
    // A bag with a host address keeps the constructor's address and takes the map bound.
    QVariantMap bag = CVantor2DXGeoCtrl::StoredProperties();
    bag["HostUrl"] = QString::fromStdString(server.BaseUrl());
    bag["MinX"] = "0";
    bag["MinY"] = "0";
    bag["MaxX"] = "5800";
    bag["MaxY"] = "4970";
    CVantor2DXGeoCtrl& c = Make(&bag);
    EXPECT_EQ(c.GetWebGISURL().toStdString(), server.BaseUrl() + "Server/Borvane/");
    EXPECT_FALSE(c.IsModified());
    ASSERT_EQ(Targets().size(), 1u);
    EXPECT_EQ(Targets().back(), "/Server/Borvane/server/Nimbrel.dll?NormalMap2&580&497&2900.000000&2485.000000&10.000000" + kTail);

    // Writing the property marks the control modified and decides the next request's base.
    c.SetWebGISURL(QString::fromStdString(server.BaseUrl()));
    EXPECT_TRUE(c.IsModified());
    c.OnZoomOut();
    c.UpdateWindow();
    EXPECT_EQ(Targets().back(), "/server/Nimbrel.dll?NormalMap2&580&497&2900.000000&2485.000000&20.000000" + kTail);

    // An empty base switches requests off.
    c.SetWebGISURL("");
    c.OnZoomOut();
    c.UpdateWindow();
    EXPECT_EQ(Targets().size(), 2u);
    EXPECT_EQ(c.View().Failure(), "");
}

TEST_F(MapControlTest, ServerIniWithoutTheKeyFallsBackToTheShippedAddress)
{
    QFile ini(dir.filePath("Server.ini"));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ini.write("MapRequest || NormalMap2\n");
    ini.close();
    EXPECT_EQ(CVantor2DXGeoCtrl::HostUrl(), "http://127.0.0.1:8088/");
    UseServer("http://127.0.0.1:1234");  // a closing "/" is added
    EXPECT_EQ(CVantor2DXGeoCtrl::HostUrl(), "http://127.0.0.1:1234/");
}

// A one-colour GIF of the control's client size (580 × 497, the size it asks for), padded after its
// trailer to the given number of bytes.
std::string PaddedGif(std::size_t bytes, unsigned width = 580, unsigned height = 497)
{
    const std::vector<std::uint8_t> indices(std::size_t{width} * height, 1);
    std::array<int, 256> red{}, green{}, blue{};
    blue[1] = 200;
    const std::vector<std::uint8_t> stream = CGifFile::Encode(indices.data(), width, height, 0, red.data(), green.data(), blue.data());
    std::string gif(stream.begin(), stream.end());
    if (gif.size() < bytes)
        gif += std::string(bytes - gif.size(), '\0');
    return gif;
}

// 35 bytes that claim an 8192 × 8192 picture (192 MiB of pixels once decoded).
std::string HugeClaim()
{
    const char bytes[] = {'G', 'I', 'F', '8', '9', 'a', 0x00, 0x20, 0x00, 0x20, 0x00, 0x00, 0x00, ',', 0, 0, 0, 0,
                          0x00, 0x20, 0x00, 0x20, 0x00, 8, 8, 0, 1, 2, 3, 4, 5, 6, 7, 0x00, ';'};
    return std::string(bytes, sizeof bytes);
}

TEST_F(MapControlTest, RepliesUnder2000BytesAreHeldButNotDrawn)
{
    TestHttpServer scripted(dir.path().toStdString());
    UseServer(scripted.BaseUrl() + "/");
    struct Case {
        std::size_t bytes;
        bool drawn;
    };
    for (const Case& c : {Case{1999, false}, Case{2000, true}}) {
        scripted.SetBody(PaddedGif(c.bytes), 200, "image/gif");
        CVantor2DXGeoCtrl& control = Make();
        EXPECT_FALSE(control.View().Picture().isNull()) << c.bytes;
        EXPECT_EQ(control.View().Failure(), "") << c.bytes;
        const QRgb centre = control.Surface().pixel(290, 248) & 0xFFFFFF;
        EXPECT_EQ(centre != kBackground, c.drawn) << c.bytes;
    }
}

// Each failure, also a stall or a trickle cut off by the short timeouts the fixture sets, ends in the red notice.
TEST_F(MapControlTest, FailedRequestsShowTheRedNotice)
{
    TestHttpServer scripted(dir.path().toStdString());
    struct Case {
        const char* name;
        std::function<void()> arrange;
        std::string notice;
    };
    const std::vector<Case> cases{
        {"404", [&] { scripted.SetBody("<html>not here</html>", 404, "text/html"); }, CWebMapView::NoServerText},
        {"HTML", [&] { scripted.SetBody("<html>GIF8 is not first</html>", 200, "text/html"); }, CWebMapView::NoServerText},
        {"G alone", [&] { scripted.SetBody("Gxxxxxxxx" + std::string(3000, 'x'), 200); }, CWebMapView::NoServerText},
        {"too large",
         [&] {
             scripted.SetMode(TestHttpServer::Mode::Serve);
             scripted.SetBody("GIF87a" + std::string(1000001, 'x'), 200, "image/gif");
         },
         CWebMapView::TooLargeText},
        {"stall",
         [&] {
             scripted.SetBody(PaddedGif(4000), 200, "image/gif");
             scripted.SetMode(TestHttpServer::Mode::Stall);
             scripted.SetStallMs(4000);
         },
         CWebMapView::NoServerText},
        {"no server", [&] { UseServer("http://127.0.0.1:" + std::to_string(TestHttpServer::ClosedPort()) + "/"); },
         CWebMapView::NoServerText},
        {"a picture of another size", [&] { scripted.SetBody(PaddedGif(4000, 8, 8), 200, "image/gif"); },
         CWebMapView::NoServerText},
        {"35 bytes claiming 8192 x 8192", [&] { scripted.SetBody(HugeClaim(), 200, "image/gif"); },
         CWebMapView::NoServerText},
        {"trickles", [&] {
             scripted.SetBody(PaddedGif(4000), 200, "image/gif");
             scripted.SetMode(TestHttpServer::Mode::Trickle);
             scripted.SetStallMs(20);
         },
         CWebMapView::NoServerText},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UseServer(scripted.BaseUrl() + "/");
        c.arrange();
        CVantor2DXGeoCtrl& control = Make();
        EXPECT_EQ(control.View().Failure(), c.notice);
        EXPECT_TRUE(control.View().Picture().isNull());
        EXPECT_GT(CountColour(control.Surface(), kNotice, QRect(190, 220, 200, 60)), 5);
        EXPECT_EQ(control.View().ViewPort().GetRedrawFlag(), 0);
        // Nothing asks again until the view changes; the notice stays through other paints.
        const int requests = control.View().Requests();
        control.SelectHole("any");
        control.UpdateWindow();
        EXPECT_EQ(control.View().Requests(), requests);
        EXPECT_GT(CountColour(control.Surface(), kNotice, QRect(190, 220, 200, 60)), 5);
    }
}

// The reply's picture is refused unless it has the size asked for, before its pixels are allocated:
// in a child with 64 MiB of address space to spare, the 35-byte claim of 8192 × 8192 comes back null
// without a failed allocation.
TEST(MapControlDeathTest, AHugePictureClaimIsRefusedWithoutALargeAllocation)
{
    const std::string gif = HugeClaim();
    ASSERT_EQ(gif.size(), 35u);
    EXPECT_EXIT(
        {
            if (!LimitAddressSpace(64u << 20))
                std::_Exit(3);
            try {
                const QImage picture = CWebMapView::LoadPictureFromMemory(gif.data(), gif.size(), 580, 497);
                std::_Exit(picture.isNull() ? 0 : 1);
            } catch (const std::bad_alloc&) {
                std::_Exit(2);
            }
        },
        ::testing::ExitedWithCode(0), "");
    // A picture of the size asked for is taken, the same picture asked at another size is not.
    const std::string good = PaddedGif(0, 40, 30);
    EXPECT_EQ(CWebMapView::LoadPictureFromMemory(good.data(), good.size(), 40, 30).size(), QSize(40, 30));
    EXPECT_TRUE(CWebMapView::LoadPictureFromMemory(good.data(), good.size(), 30, 40).isNull());
    EXPECT_TRUE(CWebMapView::LoadPictureFromMemory(good.data(), good.size(), 41, 30).isNull());
}

TEST_F(MapControlTest, AFailureAfterAPictureKeepsTheOldPictureHeld)
{
    CVantor2DXGeoCtrl& c = Make();
    ASSERT_FALSE(c.View().Picture().isNull());
    c.SetWebGISURL(QString::fromStdString("http://127.0.0.1:" + std::to_string(TestHttpServer::ClosedPort()) + "/"));
    c.OnZoomIn();
    c.UpdateWindow();
    EXPECT_EQ(c.View().Failure(), CWebMapView::NoServerText);
    EXPECT_FALSE(c.View().Picture().isNull());
    EXPECT_GT(CountColour(c.Surface(), kNotice, QRect(190, 220, 200, 60)), 5);
}

}  // namespace
