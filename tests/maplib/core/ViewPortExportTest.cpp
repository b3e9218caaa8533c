// The view port's picture export of bitmaps as GIF (file and memory), BMP and JPEG: the pixel
// conversion of every depth, the refusals and what they leave behind.
#include "maplib/codecs/dib/BitmapPixels.h"
#include "maplib/core/CGeoViewPort.h"

#include "tests/maplib/codecs/TestFolder.h"
#include "tests/support/ScriptedInteraction.h"

#include <QImage>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

using Bytes = std::vector<std::uint8_t>;

// A file that cannot be opened gives an empty result. Two missing files would therefore compare
// equal, so the tests assert that saving succeeded before they compare.
Bytes Slurp(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// A 7 × 5 picture (odd width: padded rows in 24 bits) in the given format.
gdi::Bitmap Picture(QImage::Format format)
{
    // The factors keep each component below 256: at the last pixel (6, 4) they give 216, 240 and
    // 200. Neighbouring pixels differ, so shifted rows or swapped channels show up.
    QImage image(7, 5, QImage::Format_RGB32);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 7; ++x)
            image.setPixel(x, y, qRgb(x * 36, y * 60, (x + y) * 20));
    return gdi::Bitmap(image.convertToFormat(format));
}

// Each test gets a fresh view and, from TestFolder, a folder for its files.
class ViewPortExportTest : public TestFolder {
protected:
    CGeoViewPort view;
};

TEST_F(ViewPortExportTest, SixteenBitPixelsKeepTheUpperFiveBitsOfEachField)
{
    QImage image(3, 1, QImage::Format_RGB16);
    // Full red, green and blue in 5-6-5 bits. Green has six bits, 63, of which the upper five, 31,
    // are kept; shifted left by three, 31 becomes 248 as in the other two.
    const std::uint16_t pixels[3] = {0xF800, 0x07E0, 0x001F};
    std::memcpy(image.scanLine(0), pixels, sizeof pixels);
    const gdi::Bitmap bitmap(image);
    Bytes rgb;
    ASSERT_EQ(BitmapToRGB(&bitmap, 3, 1, rgb), 1);
    EXPECT_EQ(rgb, (Bytes{248, 0, 0, 0, 248, 0, 0, 0, 248}));

    ASSERT_EQ(view.SaveToGIF(Path("565.gif").c_str(), &bitmap, 3, 1), 1);
    const QImage gif(QString::fromStdString(Path("565.gif")));
    ASSERT_EQ(gif.size(), QSize(3, 1));
    EXPECT_EQ(gif.pixel(0, 0), qRgb(248, 0, 0));
    EXPECT_EQ(gif.pixel(1, 0), qRgb(0, 248, 0));  // the lowest green bit is lost
    EXPECT_EQ(gif.pixel(2, 0), qRgb(0, 0, 248));
}

TEST_F(ViewPortExportTest, TwentyFourAndThirtyTwoBitsGiveTheSameFiles)
{
    const gdi::Bitmap rgb24 = Picture(QImage::Format_RGB888);
    const gdi::Bitmap bgr24 = Picture(QImage::Format_BGR888);
    const gdi::Bitmap rgb32 = Picture(QImage::Format_RGB32);
    ASSERT_EQ(rgb24.Image().depth(), 24);
    // The two 24-bit formats differ in byte order, and 7 pixels take 21 bytes, so rows are padded.
    // Reading in the wrong order or without the padding would change the files.
    for (const auto* bitmap : {&rgb24, &bgr24, &rgb32}) {
        const std::string name = std::to_string(bitmap->Image().format());
        ASSERT_EQ(view.SaveToGIF(Path(name + ".gif").c_str(), bitmap, 7, 5), 1);
        ASSERT_EQ(view.SaveToJPEG(Path(name + ".jpg").c_str(), bitmap, 7, 5, 1, 80), 1);
    }
    const std::string first = std::to_string(QImage::Format_RGB32);
    for (const auto format : {QImage::Format_RGB888, QImage::Format_BGR888}) {
        const std::string name = std::to_string(format);
        EXPECT_EQ(Slurp(Path(name + ".gif")), Slurp(Path(first + ".gif"))) << name;
        EXPECT_EQ(Slurp(Path(name + ".jpg")), Slurp(Path(first + ".jpg"))) << name;
    }
    // Qt reads both back: the GIF exactly in 15-bit colours.
    const QImage gif(QString::fromStdString(Path(first + ".gif")));
    ASSERT_EQ(gif.size(), QSize(7, 5));
    // 216, 240 and 200 are multiples of 8, so cutting to five bits per component loses nothing at
    // this pixel.
    EXPECT_EQ(gif.pixel(6, 4), qRgb(216 & 0xF8, 240, 200));
    // JPEG is lossy, so just the size is compared here; the content is covered by the byte
    // comparison above.
    EXPECT_EQ(QImage(QString::fromStdString(Path(first + ".jpg"))).size(), QSize(7, 5));
}

TEST_F(ViewPortExportTest, MemoryGifIsTheFilesBytesWithinTheBuffer)
{
    const gdi::Bitmap bitmap = Picture(QImage::Format_RGB32);
    ASSERT_EQ(view.SaveToGIF(Path("v.gif").c_str(), &bitmap, 7, 5), 1);
    const Bytes file = Slurp(Path("v.gif"));
    // The filler shows how far the export writes: the byte right after the picture must still be
    // 0xAA.
    Bytes buffer(4096, 0xAA);
    ASSERT_EQ(view.SaveToMemoryGIF(buffer.data(), buffer.size(), &bitmap, 7, 5), static_cast<long>(file.size()));
    EXPECT_TRUE(std::equal(file.begin(), file.end(), buffer.begin()));
    EXPECT_EQ(buffer[file.size()], 0xAA);

    // One byte too few is refused with 0, and the buffer stays untouched rather than holding the
    // start of a picture.
    Bytes small(file.size() - 1, 0xAA);
    EXPECT_EQ(view.SaveToMemoryGIF(small.data(), small.size(), &bitmap, 7, 5), 0);
    EXPECT_EQ(small, Bytes(file.size() - 1, 0xAA));
}

TEST_F(ViewPortExportTest, BmpHoldsThePixels)
{
    const gdi::Bitmap bitmap = Picture(QImage::Format_RGB32);
    ASSERT_EQ(view.SaveToBMP(Path("v.bmp").c_str(), &bitmap, 7, 5), 1);
    const QImage bmp(QString::fromStdString(Path("v.bmp")));
    ASSERT_EQ(bmp.size(), QSize(7, 5));
    // (3, 2) is the exact middle and would survive a flipped picture; the corner (6, 4) is what
    // catches rows or columns in the wrong order.
    EXPECT_EQ(bmp.pixel(3, 2), bitmap.Image().pixel(3, 2));
    EXPECT_EQ(bmp.pixel(6, 4), bitmap.Image().pixel(6, 4));
}

TEST_F(ViewPortExportTest, EightBitsShowTheMessageAndWriteNothing)
{
    auto script = ScriptedInteraction::Install();
    const gdi::Bitmap bitmap = Picture(QImage::Format_Indexed8);
    // One answer for each of the three exports below, as each shows its own message box.
    script->AnswerMsgBox().AnswerMsgBox().AnswerMsgBox();
    EXPECT_EQ(view.SaveToGIF(Path("a.gif").c_str(), &bitmap, 7, 5), 0);
    EXPECT_EQ(view.SaveToJPEG(Path("a.jpg").c_str(), &bitmap, 7, 5, 1, 75), 0);
    Bytes buffer(4096, 0xAA);
    EXPECT_EQ(view.SaveToMemoryGIF(buffer.data(), buffer.size(), &bitmap, 7, 5), 0);
    ASSERT_EQ(script->Transcript().size(), 3u);
    for (const auto& entry : script->Transcript())
        EXPECT_EQ(entry.text, QString::fromUtf8("16 Bit Color 이상 이고 non Compress 이어야 합니다.."));
    EXPECT_EQ(buffer, Bytes(4096, 0xAA));
    // The depth must be checked before the file is opened, or an empty file would be left behind.
    EXPECT_TRUE(std::filesystem::is_empty(folder_));
}

TEST_F(ViewPortExportTest, ASizeOtherThanTheBitmapsWritesNothing)
{
    auto script = ScriptedInteraction::Install();
    const gdi::Bitmap bitmap = Picture(QImage::Format_RGB32);
    struct Case {
        long width, height;
    };
    // Larger, smaller, zero and negative sizes. The size must equal the bitmap's own, so even a
    // smaller one, which could be read within bounds, is turned down.
    for (const Case c : {Case{8, 5}, Case{7, 4}, Case{0, 0}, Case{-7, 5}}) {
        EXPECT_EQ(view.SaveToGIF(Path("a.gif").c_str(), &bitmap, c.width, c.height), 0);
        EXPECT_EQ(view.SaveToJPEG(Path("a.jpg").c_str(), &bitmap, c.width, c.height, 1, 75), 0);
        EXPECT_EQ(view.SaveToBMP(Path("a.bmp").c_str(), &bitmap, c.width, c.height), 0);
        Bytes buffer(4096);
        EXPECT_EQ(view.SaveToMemoryGIF(buffer.data(), buffer.size(), &bitmap, c.width, c.height), 0);
    }
    EXPECT_EQ(view.SaveToGIF(Path("a.gif").c_str(), nullptr, 7, 5), 0);
    EXPECT_EQ(view.SaveToBMP(Path("a.bmp").c_str(), nullptr, 7, 5), 0);
    // A wrong size or a null bitmap is reported by the return value alone, unlike a wrong colour
    // depth, which also shows a message.
    EXPECT_TRUE(script->Transcript().empty());
    EXPECT_TRUE(std::filesystem::is_empty(folder_));
}

TEST_F(ViewPortExportTest, TheBackBufferExports)
{
    const RECT client{0, 0, 40, 30};
    // This call alone creates the bitmap; neither a location nor a draw cycle is needed to export
    // it.
    view.SetWindowInfo(&client, 1);
    ASSERT_NE(view.GetBitmap(), nullptr);
    view.GetBitmap()->Image().fill(QColor(10, 200, 60));
    ASSERT_EQ(view.SaveToGIF(Path("b.gif").c_str(), view.GetBitmap(), 40, 30), 1);
    // The GIF keeps five bits per component: 10 becomes 8, 200 stays, and 60 becomes 56.
    EXPECT_EQ(QImage(QString::fromStdString(Path("b.gif"))).pixel(20, 15), qRgb(8, 200, 56));
}

}  // namespace
