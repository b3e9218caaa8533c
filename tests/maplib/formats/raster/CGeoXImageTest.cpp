// The raster image layer: loading every format by its extension, the corners of GeoTIFFs written by
// gdal_translate, drawing, saving, undo, and the exports checked by ImageMagick and Qt.
#include "maplib/codecs/gif/CGifFile.h"
#include "maplib/codecs/jpeg/JpegFile.h"
#include "tests/support/LeftBeside.h"
#include "maplib/core/CGeoViewPort.h"
#include "maplib/formats/raster/CGeoXImage.h"

#include "tests/maplib/DiagnosticCapture.h"
#include "tests/maplib/ToolOutput.h"
#include "tests/maplib/codecs/TestFolder.h"
#include "tests/maplib/core/DrawCanvas.h"
#include "tests/support/ScriptedInteraction.h"
#include "tests/support/SkipWithoutTool.h"

#include <QImage>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>
#include <set>

namespace {

namespace fs = std::filesystem;

// Tools are looked for by full path, so one installed elsewhere on PATH counts as absent.
bool Have(const char* tool) { return fs::exists(tool); }


// A 5 × 4 grey picture whose pixel in row r (from the top) and column c is 10 × r + c, as a PGM.
void WriteGrid(const std::string& path)
{
    // Binary mode matters because pixel (1, 0) has the value 10, a line feed, which a text stream
    // may rewrite.
    std::ofstream pgm(path, std::ios::binary);
    pgm << "P5\n5 4\n255\n";
    // The values run from 0 to 34, each one different, so a single pixel read back tells its row
    // and column.
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 5; ++c)
            pgm.put(static_cast<char>(10 * r + c));
}

// A picture of width × height whose top half is blue and bottom half red.
QImage Halves(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(QColor(0, 0, 255));
    // The division rounds down, so with an odd height the middle row is red. For 7 × 6, rows 0 to
    // 2 are blue and rows 3 to 5 red.
    for (int y = height / 2; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgb(255, 0, 0));
    return image;
}

// The tolerance applies to each channel on its own, and alpha is not compared. It takes up the
// losses of JPEG.
bool Near(QRgb a, QRgb b, int tolerance)
{
    return std::abs(qRed(a) - qRed(b)) <= tolerance && std::abs(qGreen(a) - qGreen(b)) <= tolerance &&
           std::abs(qBlue(a) - qBlue(b)) <= tolerance;
}

// GoogleTest builds the fixture anew for each test, so every test starts with an empty layer.
class CGeoXImageTest : public TestFolder {
protected:
    CGeoXImage layer;
};

TEST_F(CGeoXImageTest, ANewLayerIsEmpty)
{
    EXPECT_EQ(layer.GetKindCode(), 12);
    // An empty layer already answers a width of 1, so emptiness has to be asked of IsDataNull and
    // not of the size.
    EXPECT_EQ(layer.GetWidth(), 1);
    EXPECT_EQ(layer.IsDataNull(), 1);
    EXPECT_EQ(layer.GetBitCount(), -1);
    EXPECT_EQ(layer.CanUndo(), 0);
    EXPECT_EQ(layer.Undo(), 0);
    EXPECT_EQ(layer.GetTypeSymbolNumber(), 1);
    EXPECT_EQ(layer.GetBitmap(), nullptr);
}

// A picture the layer refuses says why, naming its file and the offset the reading stopped at, for
// every kind it reads; the layer stays as it was.
TEST_F(CGeoXImageTest, ARefusedPictureNamesItsFileAndOffset)
{
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(qRgb(10, 200, 30));
    const std::vector<std::uint8_t> indices(40 * 30, 1);
    const std::vector<int> palette(256, 128);
    // Qt has no GIF writer, so the GIF comes from the project's own encoder.
    const std::vector<std::uint8_t> gif = CGifFile::Encode(indices.data(), 40, 30, 0, palette.data(), palette.data(), palette.data());
    for (const char* kind : {"png", "bmp", "gif", "jpg"}) {
        std::string bytes(gif.begin(), gif.end());
        if (std::string(kind) != "gif") {
            const std::string whole = Path(std::string("whole.") + kind);
            ASSERT_TRUE(image.save(QString::fromStdString(whole), kind == std::string("jpg") ? "JPEG" : nullptr)) << kind;
            std::ifstream in(whole, std::ios::binary);
            bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
        // The file must be longer than the 30 bytes kept below, or the cut would remove nothing.
        ASSERT_GT(bytes.size(), 40u) << kind;
        const std::string cut = Path(std::string("cut.") + kind);
        // Thirty bytes keep the signature but end inside the headers: a BMP has 54 bytes of them,
        // and a PNG's signature and first chunk take 33.
        std::ofstream(cut, std::ios::binary) << bytes.substr(0, 30);
        // A new capture for each kind, so the records looked at belong to this load alone.
        DiagnosticCapture told;
        EXPECT_EQ(layer.Load(cut.c_str()), 0) << kind;
        ASSERT_FALSE(told.records.empty()) << kind;
        // The last record is the one examined; others may come before it.
        const Diagnostic& why = told.records.back();
        EXPECT_EQ(why.level, DiagnosticLevel::Reason) << kind;
        EXPECT_EQ(why.file, cut) << kind;
        EXPECT_FALSE(why.text.empty()) << kind;
        EXPECT_EQ(why.unit, DiagnosticUnit::Offset) << kind << ": " << why.Line();
        // The reading cannot have stopped beyond the end of a file of 30 bytes.
        EXPECT_LE(why.position, 30) << kind;
        EXPECT_EQ(layer.IsDataNull(), 1) << kind;
    }
    DiagnosticCapture told;
    std::ofstream(Path("picture.xyz")) << "xyz";
    EXPECT_EQ(layer.Load(Path("picture.xyz").c_str()), 0);
    EXPECT_EQ(told.Texts(), std::vector<std::string>{"not a picture kind this layer reads (\".xyz\")"});
}

TEST_F(CGeoXImageTest, APngLoadsItsPixels)
{
    QImage image(5, 3, QImage::Format_ARGB32);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x)
            image.setPixel(x, y, qRgba(x * 50, y * 100, 7, 200));
    ASSERT_TRUE(image.save(QString::fromStdString(Path("a.png")), "PNG"));
    ASSERT_EQ(layer.Load(Path("a.png").c_str()), 1);
    EXPECT_EQ(layer.GetBitCount(), 24);
    EXPECT_EQ(layer.GetWidth(), 5);
    EXPECT_EQ(layer.GetHeight(), 3);
    const QImage loaded = layer.ToImage();
    // The source has alpha 200, yet the colours must come back unchanged and opaque: alpha is
    // dropped, not blended in.
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x)
            EXPECT_EQ(loaded.pixel(x, y), qRgb(x * 50, y * 100, 7)) << x << ", " << y;
    // A picture without georeferencing spans its own pixels, here 5 across.
    EXPECT_EQ(layer.GetBound().maxx, 5);

    // Grey and palette PNGs come out in 24 bits too.
    ASSERT_TRUE(image.convertToFormat(QImage::Format_Grayscale8).save(QString::fromStdString(Path("g.PNG")), "PNG"));
    // The capital extension shows that case does not matter in choosing the format.
    ASSERT_EQ(layer.Load(Path("g.PNG").c_str()), 1);
    EXPECT_EQ(layer.GetBitCount(), 24);
    // Going through RGB32 first drops the alpha, so the palette holds opaque colours.
    const QImage indexed = image.convertToFormat(QImage::Format_RGB32).convertToFormat(QImage::Format_Indexed8);
    ASSERT_TRUE(indexed.save(QString::fromStdString(Path("p.png")), "PNG"));
    ASSERT_EQ(layer.Load(Path("p.png").c_str()), 1);
    // Compared with the indexed picture and not with the original, because reducing to a palette
    // may already have changed the colour.
    EXPECT_EQ(layer.ToImage().pixel(4, 2), indexed.pixel(4, 2));
}

TEST_F(CGeoXImageTest, JpegsLoadQuantisedOrGrey)
{
    std::vector<std::uint8_t> rgb(64 * 32 * 3);
    // Gives a noisy picture of many colours, so that the limit of 128 checked below has something
    // to cut down.
    for (std::size_t i = 0; i < rgb.size(); ++i)
        rgb[i] = static_cast<std::uint8_t>((i * 37) ^ (i / 191));
    // The argument before the quality of 90 chooses colour (1) or grey (0).
    ASSERT_EQ(JpegFile::RGBToJpegFile(Path("c.jpg"), rgb.data(), 64, 32, 1, 90), 1);
    ASSERT_EQ(layer.Load(Path("c.jpg").c_str()), 1);
    EXPECT_EQ(layer.GetBitCount(), 24);
    const QImage colour = layer.ToImage();
    std::set<QRgb> colours;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 64; ++x)
            colours.insert(colour.pixel(x, y));
    // Loading reduces a colour JPEG to at most 128 colours although it is kept in 24 bits. The
    // lower bound catches a reduction that collapses to a few.
    EXPECT_LE(colours.size(), 128u);
    EXPECT_GT(colours.size(), 16u);
    EXPECT_EQ(layer.GetImageType(), 3);

    ASSERT_EQ(JpegFile::RGBToJpegFile(Path("g.jpeg"), rgb.data(), 64, 32, 0, 90), 1);
    ASSERT_EQ(layer.Load(Path("g.jpeg").c_str()), 1);
    EXPECT_EQ(layer.GetBitCount(), 8);
    ASSERT_NE(layer.GetPalette(), nullptr);
    // A grey JPEG keeps 8 bits and gets a ramp in which entry i is the grey (i, i, i).
    EXPECT_EQ(layer.GetPalette()->entries[77], qRgb(77, 77, 77));
    EXPECT_EQ(layer.GetImageType(), 3);
}

TEST_F(CGeoXImageTest, TheExtensionDecidesNotTheFolder)
{
    if (!Have("/usr/bin/gdal_translate"))
        SKIP_WITHOUT_TOOL("gdal-bin is not installed (scripts/install-deps)");
    // A search for the extension through the whole path would meet .BMP in the folder's name first
    // and take the TIFF for a bitmap.
    fs::create_directories(folder_ / "MAPS.BMP");
    WriteGrid(Path("grid.pgm"));
    const std::string tif = (folder_ / "MAPS.BMP" / "grid.TIFF").string();
    ASSERT_EQ(std::system(("/usr/bin/gdal_translate -q -of GTiff " + Path("grid.pgm") + " " + tif + " >/dev/null 2>&1").c_str()), 0);
    ASSERT_EQ(layer.Load(tif.c_str()), 1);
    EXPECT_EQ(layer.GetWidth(), 5);
    EXPECT_EQ(layer.GetImageType(), 2);
    EXPECT_EQ(layer.GetFileSize(), fs::file_size(tif));
    EXPECT_EQ(layer.Load(Path("grid.pgm").c_str()), 0);  // no format of the layer's
    EXPECT_EQ(layer.GetWidth(), 5);                       // and the picture stays
    // A refused file must not replace the name either, since the layer still shows the TIFF.
    EXPECT_EQ(layer.GetFileName(), tif);
}

TEST_F(CGeoXImageTest, GeoTiffCornersFromGdalTranslate)
{
    if (!Have("/usr/bin/gdal_translate"))
        SKIP_WITHOUT_TOOL("gdal-bin is not installed (scripts/install-deps)");
    WriteGrid(Path("grid.pgm"));
    struct Case {
        const char* ullr;
        tagBOUND bound;
    };
    // The option takes the upper-left x and y and then the lower-right ones, while the bound lists
    // minx, miny, maxx, maxy. In each case 50 units over 5 columns and 40 over 4 rows make pixels
    // of 10 × 10.
    const Case cases[] = {
        {"200000 600000 200050 599960", {200000, 599960, 200050, 600000}},
        {"0 40 50 0", {0, 0, 50, 40}},                                      // upper-left x = 0 is georeferenced too
        {"200050 599960 200000 600000", {200000, 599960, 200050, 600000}},  // swapped corners
    };
    for (const Case& c : cases) {
        const std::string tif = Path("g.tif");
        // Removed first, so that a failing gdal_translate cannot leave the previous case's file to
        // be loaded.
        fs::remove(tif);
        ASSERT_EQ(std::system(("/usr/bin/gdal_translate -q -a_ullr " + std::string(c.ullr) + " " + Path("grid.pgm") + " " + tif +
                               " >/dev/null 2>&1")
                                  .c_str()),
                  0);
        ASSERT_EQ(layer.Load(tif.c_str()), 1) << c.ullr;
        const tagBOUND bound = layer.GetBound();
        EXPECT_DOUBLE_EQ(bound.minx, c.bound.minx) << c.ullr;
        EXPECT_DOUBLE_EQ(bound.miny, c.bound.miny) << c.ullr;
        EXPECT_DOUBLE_EQ(bound.maxx, c.bound.maxx) << c.ullr;
        EXPECT_DOUBLE_EQ(bound.maxy, c.bound.maxy) << c.ullr;
        // The pixel sizes stay positive even where the corners are swapped.
        EXPECT_DOUBLE_EQ(layer.PixelSizeX(), 10) << c.ullr;
        EXPECT_DOUBLE_EQ(layer.PixelSizeY(), 10) << c.ullr;
    }
    // Without georeferencing: the pixel extent.
    ASSERT_EQ(std::system(("/usr/bin/gdal_translate -q " + Path("grid.pgm") + " " + Path("plain.tif") + " >/dev/null 2>&1").c_str()), 0);
    ASSERT_EQ(layer.Load(Path("plain.tif").c_str()), 1);
    EXPECT_DOUBLE_EQ(layer.GetBound().maxx, 5);
    EXPECT_DOUBLE_EQ(layer.GetBound().maxy, 4);
}

TEST_F(CGeoXImageTest, AViewOverTheUpperHalfShowsTheUpperRows)
{
    if (!Have("/usr/bin/gdal_translate"))
        SKIP_WITHOUT_TOOL("gdal-bin is not installed (scripts/install-deps)");
    WriteGrid(Path("grid.pgm"));
    ASSERT_EQ(std::system(("/usr/bin/gdal_translate -q -a_ullr 200000 600000 200050 599960 " + Path("grid.pgm") + " " +
                           Path("g.tif") + " >/dev/null 2>&1")
                              .c_str()),
              0);
    ASSERT_EQ(layer.Load(Path("g.tif").c_str()), 1);
    // The upper half (599980–600000) in a client of 50 × 20: 1 world unit a pixel.
    CGeoViewPort view;
    const RECT client{0, 0, 50, 20};
    view.SetWindowInfo(&client, 0);
    // Centred on (200025, 599990), the 50 × 20 pixels span x 200000 to 200050 and y 599980 to
    // 600000. Each picture pixel then covers 10 × 10 on the canvas, and the points checked below
    // lie at the centres of such squares.
    view.SetLocation(200025, 599990, 1, 1);
    DrawCanvas canvas(50, 20);
    // The flag is set before DrawBegin, and the canvas is read only after Flush.
    view.SetRedrawFlag();
    view.DrawBegin(nullptr, canvas.dc.get());
    layer.Draw(&view, nullptr);
    view.Flush();
    EXPECT_EQ(canvas.At(5, 5), RGB(0, 0, 0));      // row 0, column 0
    EXPECT_EQ(canvas.At(45, 5), RGB(4, 4, 4));     // row 0, column 4
    EXPECT_EQ(canvas.At(15, 15), RGB(11, 11, 11)); // row 1, column 1
    // Image coordinates count rows from the bottom.
    EXPECT_EQ(layer.WorldToImage_X(200015), 1);
    // y 599995 lies in the top row, which is row 3 counted from the bottom. Row 3 starts at 599960
    // + 3 × 10 = 599990, the value expected next.
    EXPECT_EQ(layer.WorldToImage_Y(599995), 3);
    EXPECT_DOUBLE_EQ(layer.ImageToWorld_Y(3), 599990);
    EXPECT_EQ(layer.ImageToPixel_Y(0), 4);
    // Row 4 and column 5 are one past the last of 4 rows and 5 columns, and both are answered with
    // -1.
    EXPECT_EQ(layer.ImageToPixel_Y(4), -1);
    EXPECT_EQ(layer.ImageToPixel_X(4), 4);
    EXPECT_EQ(layer.ImageToPixel_X(5), -1);
}

TEST_F(CGeoXImageTest, GifsLoadAndOnlyIndexedPicturesSaveAsGif)
{
    ASSERT_EQ(layer.Create(6, 4, 24), 1);
    EXPECT_EQ(layer.Save(Path("a.gif").c_str()), 0);  // 24 bits
    // The refusal must come before the file is created, or an empty one would be left behind.
    EXPECT_FALSE(fs::exists(Path("a.gif")));

    // An 8-bit picture with its ramp saves and reads back.
    ASSERT_EQ(layer.Create(6, 4, 8), 1);
    ASSERT_EQ(layer.InitDIB(1), 1);
    {
        // Rows count from the top here, unlike the image coordinates. The row access ends with
        // this block, before the layer is saved.
        CImageRows rows(layer);
        rows[0][0] = 200;  // top-left
        rows[3][5] = 50;   // bottom-right
    }
    ASSERT_EQ(layer.Save(Path("i.gif").c_str()), 1);
    CGeoXImage back;
    ASSERT_EQ(back.Load(Path("i.gif").c_str()), 1);
    // The picture was saved from 8 bits, but a GIF loads as 24.
    EXPECT_EQ(back.GetBitCount(), 24);
    EXPECT_EQ(back.ToImage().pixel(0, 0), qRgb(200, 200, 200));
    EXPECT_EQ(back.ToImage().pixel(5, 3), qRgb(50, 50, 50));
    EXPECT_EQ(back.GetImageType(), 0);
    // Qt reads the file as well, so an error shared by the layer's own writer and reader would
    // still show.
    EXPECT_EQ(QImage(QString::fromStdString(Path("i.gif"))).pixel(0, 0), qRgb(200, 200, 200));
}

TEST_F(CGeoXImageTest, AOneBitPictureSavesItsSetBitsInItsSecondColour)
{
    // With 9 columns the last pixel falls into the second byte of its row, so a reader that stops
    // after one byte misses it.
    QImage mono(9, 2, QImage::Format_Mono);
    // Yellow as the second colour tells a palette that was carried over from a plain black and
    // white one.
    mono.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 0)});
    mono.fill(0);
    mono.setPixel(8, 0, 1);
    ASSERT_TRUE(mono.save(QString::fromStdString(Path("m.bmp")), "BMP"));
    ASSERT_EQ(layer.Load(Path("m.bmp").c_str()), 1);
    EXPECT_EQ(layer.GetBitCount(), 1);
    ASSERT_EQ(layer.Save(Path("m.gif").c_str()), 1);
    const QImage gif(QString::fromStdString(Path("m.gif")));
    EXPECT_EQ(gif.pixel(8, 0), qRgb(255, 255, 0));
    EXPECT_EQ(gif.pixel(0, 0), qRgb(0, 0, 0));
}

TEST_F(CGeoXImageTest, SavesRoundTripThroughEveryFormat)
{
    // An odd width makes rows of 21 bytes in 24 bits, which a BMP pads to 24, so a mistake in the
    // padding would shift the picture.
    const QImage halves = Halves(7, 6);
    ASSERT_TRUE(halves.save(QString::fromStdString(Path("h.bmp")), "BMP"));
    ASSERT_EQ(layer.Load(Path("h.bmp").c_str()), 1);
    for (const char* name : {"o.bmp", "o.tif", "o.png", "o.jpg"}) {
        ASSERT_EQ(layer.Save(Path(name).c_str()), 1) << name;
        EXPECT_TRUE(LeftBeside(Path(name)).empty()) << name;
        CGeoXImage back;
        ASSERT_EQ(back.Load(Path(name).c_str()), 1) << name;
        // The first and the last row have different colours, so a picture written upside down
        // fails. The tolerance of 40 is there for the JPEG.
        EXPECT_TRUE(Near(back.ToImage().pixel(3, 0), qRgb(0, 0, 255), 40)) << name;
        EXPECT_TRUE(Near(back.ToImage().pixel(3, 5), qRgb(255, 0, 0), 40)) << name;
        if (std::string(name) != "o.tif") {
            EXPECT_EQ(QImage(QString::fromStdString(Path(name))).size(), QSize(7, 6)) << name;
        } else if (Have("/usr/bin/gdalinfo")) {
            // Qt reads no TIFF here; GDAL reads our baseline file.
            EXPECT_NE(ToolOutput("/usr/bin/gdalinfo " + Path(name)).find("Size is 7, 6"), std::string::npos);
        }
    }
    // An unknown extension and a folder that does not exist are both answered with 0.
    EXPECT_EQ(layer.Save(Path("o.xyz").c_str()), 0);
    EXPECT_EQ(layer.Save((folder_ / "no" / "o.bmp").string().c_str()), 0);
}

// A caller that knows how large a picture it shows passes that many pixels: a picture of 7 × 6 loads
// within 42 and is refused within 41, in every format, before it is decoded.
TEST_F(CGeoXImageTest, APixelLimitRefusesLargerPictures)
{
    ASSERT_TRUE(Halves(7, 6).save(QString::fromStdString(Path("h.bmp")), "BMP"));
    ASSERT_EQ(layer.Load(Path("h.bmp").c_str()), 1);
    std::vector<std::uint8_t> indices(42, 1);
    std::vector<int> ramp(256, 0);
    const std::vector<std::uint8_t> gif = CGifFile::Encode(indices.data(), 7, 6, 0, ramp.data(), ramp.data(), ramp.data());
    for (const char* name : {"l.bmp", "l.tif", "l.png", "l.jpg", "l.gif"}) {
        SCOPED_TRACE(name);
        std::vector<std::uint8_t> bytes = gif;
        if (std::string(name) != "l.gif") {
            ASSERT_EQ(layer.Save(Path(name).c_str()), 1);
            std::ifstream file(Path(name), std::ios::binary);
            bytes.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
        }
        // The name handed over with the bytes tells the format by its extension.
        CGeoXImage limited;
        EXPECT_EQ(limited.LoadFromMemory(bytes, name, 41), 0);
        EXPECT_TRUE(limited.IsDataNull());
        // The same layer takes the picture after having refused it, so a refusal leaves nothing
        // that hinders the next load.
        ASSERT_EQ(limited.LoadFromMemory(bytes, name, 42), 1);
        EXPECT_EQ(limited.GetWidth(), 7);
        EXPECT_EQ(limited.GetHeight(), 6);
    }
}

// A JPEG of 8 × 8 pixels whose frame header claims 64,002 × 4,100 (262 million pixels, more than a
// layer shows): the layer refuses it from its header instead of decoding a picture of 787 MB.
TEST_F(CGeoXImageTest, AFileClaimingMorePixelsThanALayerHoldsIsRefused)
{
    ASSERT_TRUE(Halves(7, 6).save(QString::fromStdString(Path("h.bmp")), "BMP"));
    // The layer holds a picture beforehand, so the checks at the end can show that the refusal
    // left it in place.
    ASSERT_EQ(layer.Load(Path("h.bmp").c_str()), 1);
    ASSERT_TRUE(Halves(8, 8).save(QString::fromStdString(Path("small.jpg")), "JPG"));
    std::ifstream in(Path("small.jpg"), std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // FF C0 is the marker of a baseline JPEG's frame header, where the dimensions stand.
    const std::size_t frame = bytes.find("\xFF\xC0");
    ASSERT_NE(frame, std::string::npos);
    // Marker (2), length (2), precision (1), then the height and the width, big-endian.
    const unsigned char claim[4] = {4100 >> 8, 4100 & 0xFF, 64002 >> 8, 64002 & 0xFF};
    // 4100 is 0x1004 and 64002 is 0xFA02, so the bytes written are 10 04 FA 02. Only these four
    // change, and the file keeps its length.
    bytes.replace(frame + 5, 4, reinterpret_cast<const char*>(claim), 4);
    std::ofstream(Path("claims.jpg"), std::ios::binary) << bytes;
    // Guards the test's premise: if the limit were raised to 262,408,200 or more, the claimed size
    // would have to grow with it.
    EXPECT_GT(std::uint64_t{64002} * 4100, CGeoXImage::kMaxLayerPixels);
    EXPECT_EQ(layer.Load(Path("claims.jpg").c_str()), 0);
    EXPECT_EQ(layer.GetWidth(), 7);
    EXPECT_EQ(layer.GetFileName(), Path("h.bmp"));
}

TEST_F(CGeoXImageTest, BrokenFilesLeaveTheLayerAsItWas)
{
    ASSERT_TRUE(Halves(7, 6).save(QString::fromStdString(Path("h.bmp")), "BMP"));
    ASSERT_EQ(layer.Load(Path("h.bmp").c_str()), 1);
    std::ifstream in(Path("h.bmp"), std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    for (const char* name : {"cut.bmp", "cut.png", "cut.gif", "cut.jpg", "cut.tif"}) {
        // Sixty bytes are the BMP's 54 bytes of headers and 6 of its pixels. Under the other
        // extensions the same bytes do not even start with the right signature.
        std::ofstream(Path(name), std::ios::binary) << bytes.substr(0, 60);
        EXPECT_EQ(layer.Load(Path(name).c_str()), 0) << name;
        EXPECT_EQ(layer.GetWidth(), 7) << name;
        EXPECT_EQ(layer.GetFileName(), Path("h.bmp")) << name;
    }
    EXPECT_EQ(layer.Load(Path("missing.bmp").c_str()), 0);
    EXPECT_EQ(layer.IsDataNull(), 0);
}

TEST_F(CGeoXImageTest, RunLengthBitmapsLoadTheirPixels)
{
    // ImageMagick's palette bitmaps are run-length coded (8 bits); 4-bit ones are coded by hand:
    // 3 × 2, colour i of the table is (10 i, 20 i, 30 i); bottom row a run of 3 of indices 1, 2;
    // top row an absolute run of 3 (5, 6, 7), padded to a whole word, and an end of bitmap.
    struct Case { const char* name; int bitCount; std::vector<std::uint8_t> codes; };
    // Codes come in pairs: a count and a value, or 0 and an escape. In rle4 the pair 3, 0x12
    // alternates the two halves of its byte and gives 1, 2, 1; then 0, 0 ends the row, 0, 3
    // announces three literal pixels and 0, 1 ends the bitmap. In rle8 the bottom row is three
    // runs of one pixel, and the literals 5, 6, 7 need a fourth byte to fill the word.
    const Case cases[] = {
        {"rle4.bmp", 4, {3, 0x12, 0, 0, 0, 3, 0x56, 0x70, 0, 1}},
        {"rle8.bmp", 8, {1, 1, 1, 2, 1, 1, 0, 0, 0, 3, 5, 6, 7, 0, 0, 1}},
    };
    for (const Case& c : cases) {
        const std::uint32_t colours = 1u << c.bitCount;
        // The pixels follow 54 bytes of headers and 4 bytes for each colour: 118 for 16 colours,
        // 1078 for 256.
        const std::uint32_t offset = 54 + 4 * colours;
        std::vector<std::uint8_t> file(offset, 0);
        // Copies the bytes, because offsets such as 2 and 10 are not aligned for a 32-bit write.
        auto put32 = [&](std::size_t at, std::uint32_t v) { std::memcpy(file.data() + at, &v, 4); };
        file[0] = 'B';
        file[1] = 'M';
        put32(2, offset + static_cast<std::uint32_t>(c.codes.size()));
        put32(10, offset);
        put32(14, 40);
        put32(18, 3);
        // A positive height means that the rows are stored bottom first, which is why the codes
        // begin with the lower row.
        put32(22, 2);
        file[26] = 1;
        file[28] = static_cast<std::uint8_t>(c.bitCount);
        // Compression 1 stands for 8-bit run lengths and 2 for 4-bit ones.
        put32(30, c.bitCount == 8 ? 1 : 2);
        // Table entries are stored blue, green, red. From i = 9 on, 30 × i no longer fits a byte
        // and wraps, but the pixels use only indices 1 to 7.
        for (std::uint32_t i = 0; i < colours; ++i) {
            file[54 + 4 * i] = static_cast<std::uint8_t>(30 * i);
            file[54 + 4 * i + 1] = static_cast<std::uint8_t>(20 * i);
            file[54 + 4 * i + 2] = static_cast<std::uint8_t>(10 * i);
        }
        file.insert(file.end(), c.codes.begin(), c.codes.end());
        std::ofstream(Path(c.name), std::ios::binary).write(reinterpret_cast<const char*>(file.data()),
                                                            static_cast<std::streamsize>(file.size()));
        ASSERT_EQ(layer.Load(Path(c.name).c_str()), 1) << c.name;
        EXPECT_EQ(layer.GetBitCount(), c.bitCount) << c.name;
        const QImage loaded = layer.ToImage();
        ASSERT_EQ(loaded.size(), QSize(3, 2)) << c.name;
        const int indices[2][3] = {{5, 6, 7}, {1, 2, 1}};  // top row first
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 3; ++x) {
                const int i = indices[y][x];
                EXPECT_EQ(loaded.pixel(x, y), qRgb(10 * i, 20 * i, 30 * i)) << c.name << " " << x << ", " << y;
            }
        // A run past the row's padding is refused and the layer keeps its picture.
        std::vector<std::uint8_t> bad = file;
        // Makes the first run 9 long. A padded row of 4 bytes holds 4 pixels of 8 bits or 8 pixels
        // of 4 bits, so 9 is too long for both.
        bad[offset] = 9;
        std::ofstream(Path("bad.bmp"), std::ios::binary).write(reinterpret_cast<const char*>(bad.data()),
                                                               static_cast<std::streamsize>(bad.size()));
        EXPECT_EQ(layer.Load(Path("bad.bmp").c_str()), 0) << c.name;
        EXPECT_EQ(layer.GetFileName(), Path(c.name));
    }
}

TEST_F(CGeoXImageTest, UndoTwiceComesBack)
{
    ASSERT_EQ(layer.Create(3, 2, 8), 1);
    // The state to return to has to be saved before the pixel is changed.
    ASSERT_EQ(layer.PrepareUndo(), 1);
    // Looks the pixel up anew at each call, so no check rests on a reference taken before an Undo.
    auto topLeft = [](CGeoXImage& image) -> std::uint8_t& {
        const CImageRows rows(image);
        return rows[0][0];
    };
    topLeft(layer) = 99;
    ASSERT_EQ(layer.Undo(), 1);
    // Undo brings back the 0 that the created picture held before the change.
    EXPECT_EQ(topLeft(layer), 0);
    // Undo exchanges the current and the saved picture, so a second one acts as a redo: 99, then
    // 0, then 99 again. That is also why CanUndo still answers 1.
    ASSERT_EQ(layer.Undo(), 1);
    EXPECT_EQ(topLeft(layer), 99);
    EXPECT_EQ(layer.CanUndo(), 1);

    CGeoXImage copy(layer);
    EXPECT_EQ(copy.GetWidth(), 3);
    EXPECT_EQ(topLeft(copy), 99);
    // A copy takes over the pixels but not the saved state.
    EXPECT_EQ(copy.CanUndo(), 0);
}

TEST_F(CGeoXImageTest, ResizedBitmapsAndTiles)
{
    ASSERT_TRUE(Halves(1000, 600).save(QString::fromStdString(Path("big.bmp")), "BMP"));
    ASSERT_EQ(layer.Load(Path("big.bmp").c_str()), 1);
    layer.ImageToResizedBitmap(0.5, Path("p").c_str());
    // The size is appended to the given prefix: half of 1000 × 600 makes p500_300.bmp.
    ASSERT_TRUE(fs::exists(Path("p500_300.bmp")));
    if (Have("/usr/bin/identify")) {
        EXPECT_EQ(ToolOutput("/usr/bin/identify -format '%w %h' " + Path("p500_300.bmp")), "500 300");
    }
    // A scale of 0, a negative width and a division into 0 columns must write nothing. All three
    // use the prefix z, which the scan at the end of the test looks for.
    layer.ImageToResizedBitmap(0, Path("z").c_str());
    layer.ImageToGLBitmap(-1, 10, Path("z").c_str());
    layer.ImageDivide(0, 2, 256, 256, Path("z").c_str());

    // Two by two tiles of 256 pixels make 512 × 512 in all, so the picture is resized and its
    // proportions change.
    layer.ImageDivide(2, 2, 256, 256, Path("T").c_str());
    for (const char* name : {"T_0_0.jpg", "T_0_1.jpg", "T_1_0.jpg", "T_1_1.jpg"}) {
        const QImage tile(QString::fromStdString(Path(name)));
        ASSERT_EQ(tile.size(), QSize(256, 256)) << name;
        // Row 0 is the lowest strip: the red half.
        const QRgb expected = name[2] == '0' ? qRgb(255, 0, 0) : qRgb(0, 0, 255);
        // The centre of a tile lies far from the border between the halves, so neither resizing
        // nor JPEG blurs the colour there.
        EXPECT_TRUE(Near(tile.pixel(128, 128), expected, 8)) << name;
    }
    // Other files in the folder start with b, p or T, so one starting with z can only come from
    // the refused calls.
    for (const auto& entry : fs::directory_iterator(folder_))
        EXPECT_NE(entry.path().filename().string().substr(0, 1), "z");
}

TEST_F(CGeoXImageTest, BitmapsAsJpegFiles)
{
    // The script stands in for the user, so a message box is recorded and answered instead of
    // waiting.
    auto script = ScriptedInteraction::Install();
    QImage red(16, 16, QImage::Format_RGB16);
    red.fill(0);
    // 0xF800 sets the five red bits of a 16-bit pixel with 5, 6 and 5 bits a channel.
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            reinterpret_cast<std::uint16_t*>(red.scanLine(y))[x] = 0xF800;
    const gdi::Bitmap r16(red);
    layer.SaveToJPEG(Path("r.jpg").c_str(), &r16, 16, 16, 1, 100);
    // Full red in five bits is 31, and 31 × 8 = 248: the value is shifted up and not stretched to
    // 255.
    EXPECT_TRUE(Near(QImage(QString::fromStdString(Path("r.jpg"))).pixel(8, 8), qRgb(248, 0, 0), 3));

    // 24 bits of odd width: rows are read at their padded stride.
    const gdi::Bitmap odd(Halves(7, 6).convertToFormat(QImage::Format_BGR888));
    layer.SaveToJPEG(Path("odd.jpg").c_str(), &odd, 7, 6, 1, 100);
    const QImage back(QString::fromStdString(Path("odd.jpg")));
    ASSERT_EQ(back.size(), QSize(7, 6));
    EXPECT_TRUE(Near(back.pixel(6, 0), qRgb(0, 0, 255), 40));
    EXPECT_TRUE(Near(back.pixel(6, 5), qRgb(255, 0, 0), 40));

    const gdi::Bitmap eight(Halves(4, 4).convertToFormat(QImage::Format_Indexed8));
    // The answer is queued before the call, because the box opens during it.
    script->AnswerMsgBox();
    layer.SaveToJPEG(Path("e.jpg").c_str(), &eight, 4, 4, 1, 100);
    // One entry for the whole test also shows that the 16-bit and 24-bit exports raised no
    // message.
    ASSERT_EQ(script->Transcript().size(), 1u);
    EXPECT_EQ(script->Transcript()[0].text, QString::fromUtf8("16 Bit Color 이상 이고 non Compress 이어야 합니다.."));
    // The picture is refused before a file is created.
    EXPECT_FALSE(fs::exists(Path("e.jpg")));
}

TEST_F(CGeoXImageTest, TheLegendBox)
{
    DrawCanvas canvas(60, 30);
    const RECT rect{5, 5, 55, 25};
    layer.DrawTypeSymbol(canvas.dc.get(), &rect, 0);
    EXPECT_EQ(canvas.At(5, 15), RGB(255, 0, 0));
    EXPECT_EQ(canvas.At(50, 20), RGB(192, 192, 192));
    // Filled beforehand, so the empty result has to come from the call.
    std::string text = "x";
    layer.GetTypeSymbolText(0, text);
    EXPECT_EQ(text, "");
    // The canvas is still alive here, so zero means that drawing the box left no pen or brush
    // behind.
    EXPECT_EQ(gdi::LiveObjects(), 0);
}

}  // namespace
