// The JPEG writer: what it writes decodes (by Qt and by our reader) to the picture, grey pictures
// weigh the colours, and the failures (nothing to write, a file that cannot be opened, a library
// error) leave nothing behind.
#include "maplib/codecs/Diagnostics.h"
#include "tests/support/LeftBeside.h"
#include "maplib/codecs/jpeg/JpegFile.h"

#include "../TestFolder.h"
#include "tests/support/ScriptedInteraction.h"

#include <QImage>

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <unistd.h>

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes Slurp(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// A picture of 16 × 8 in four flat quarters, so that the coding loss stays small.
Bytes Quarters()
{
    Bytes rgb(16 * 8 * 3);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 16; ++x) {
            std::uint8_t* p = rgb.data() + 3 * (y * 16 + x);
            const int quarter = (x / 8) + 2 * (y / 4);
            const std::uint8_t colours[4][3] = {{255, 0, 0}, {0, 200, 0}, {0, 0, 255}, {240, 240, 240}};
            std::copy(colours[quarter], colours[quarter] + 3, p);
        }
    return rgb;
}

bool Near(QRgb a, int r, int g, int b, int tolerance)
{
    return std::abs(qRed(a) - r) <= tolerance && std::abs(qGreen(a) - g) <= tolerance && std::abs(qBlue(a) - b) <= tolerance;
}

class JpegWriterTest : public TestFolder {};

TEST_F(JpegWriterTest, AColourPictureDecodesToItsPixels)
{
    const Bytes rgb = Quarters();
    ASSERT_EQ(JpegFile::RGBToJpegFile(Path("q.jpg"), rgb.data(), 16, 8, 1, 95), 1);
    EXPECT_TRUE(LeftBeside(Path("q.jpg")).empty());
    const QImage image(QString::fromStdString(Path("q.jpg")));
    ASSERT_EQ(image.size(), QSize(16, 8));
    EXPECT_TRUE(Near(image.pixel(2, 1), 255, 0, 0, 12));
    EXPECT_TRUE(Near(image.pixel(13, 1), 0, 200, 0, 12));
    EXPECT_TRUE(Near(image.pixel(2, 6), 0, 0, 255, 12));
    EXPECT_TRUE(Near(image.pixel(13, 6), 240, 240, 240, 12));
    // Our own reader gives a 24-bit block of the same size.
    const PictureBlock block = JpegFile::JpegFileToDIB(Path("q.jpg"));
    ASSERT_FALSE(block.empty());
    EXPECT_EQ(block[14], 24);
}

TEST_F(JpegWriterTest, GreyWeighsRedGreenAndBlue)
{
    Bytes red(8 * 8 * 3);
    for (std::size_t i = 0; i < red.size(); i += 3)
        red[i] = 255;
    ASSERT_EQ(JpegFile::RGBToJpegFile(Path("g.jpg"), red.data(), 8, 8, 0, 100), 1);
    const QImage image(QString::fromStdString(Path("g.jpg")));
    ASSERT_FALSE(image.isNull());
    EXPECT_TRUE(image.isGrayscale());
    EXPECT_NEAR(qGray(image.pixel(4, 4)), 76, 1);  // truncate(0.299 × 255)
}

TEST_F(JpegWriterTest, AnEmptyNameWritesToTheStandardOutput)
{
    const Bytes rgb = Quarters();
    std::fflush(stdout);
    const int saved = ::dup(STDOUT_FILENO);
    std::FILE* capture = std::fopen(Path("out.jpg").c_str(), "wb");
    ASSERT_NE(capture, nullptr);
    ::dup2(::fileno(capture), STDOUT_FILENO);
    const int result = JpegFile::RGBToJpegFile("", rgb.data(), 16, 8, 1, 75);
    std::fflush(stdout);
    ::dup2(saved, STDOUT_FILENO);
    ::close(saved);
    std::fclose(capture);
    EXPECT_EQ(result, 1);
    const Bytes written = Slurp(Path("out.jpg"));
    ASSERT_GT(written.size(), 2u);
    EXPECT_EQ(written[0], 0xFF);
    EXPECT_EQ(written[1], 0xD8);
}

TEST_F(JpegWriterTest, FailuresWriteNothing)
{
    auto script = ScriptedInteraction::Install();
    const Bytes rgb = Quarters();
    EXPECT_EQ(JpegFile::RGBToJpegFile(Path("a.jpg"), nullptr, 16, 8, 1, 75), 0);
    EXPECT_EQ(JpegFile::RGBToJpegFile(Path("a.jpg"), rgb.data(), 0, 8, 1, 75), 0);
    EXPECT_EQ(JpegFile::RGBToJpegFile(Path("a.jpg"), rgb.data(), 16, 0, 1, 75), 0);
    EXPECT_TRUE(script->Transcript().empty());

    // A picture wider than the library allows is its error: 0, silently, and no file.
    Bytes wide(70000 * 3, 128);
    EXPECT_EQ(JpegFile::RGBToJpegFile(Path("wide.jpg"), wide.data(), 70000, 1, 1, 75), 0);
    EXPECT_TRUE(script->Transcript().empty());
    EXPECT_TRUE(std::filesystem::is_empty(folder_));

    // A folder that is not there.
    const std::string missing = (folder_ / "no" / "b.jpg").string();
    script->AnswerMsgBox();
    EXPECT_EQ(JpegFile::RGBToJpegFile(missing, rgb.data(), 16, 8, 0, 75), 0);
    ASSERT_EQ(script->Transcript().size(), 1u);
    EXPECT_EQ(script->Transcript()[0].text, QString::fromStdString("JpegFile :\nCan't open " + missing + "\n"));
    EXPECT_TRUE(std::filesystem::is_empty(folder_));
}

// The message goes the one diagnostics path: the message box above by default, the host's sink once
// one is set (and the box again once it is taken away).
TEST_F(JpegWriterTest, AFailureTellsTheHostsDiagnosticSink)
{
    auto script = ScriptedInteraction::Install();
    const Bytes rgb = Quarters();
    const std::string missing = (folder_ / "no" / "b.jpg").string();
    std::vector<std::string> told;
    const DiagnosticSink previous = SetDiagnosticSink([&told](const Diagnostic& d) { told.push_back(d.Line()); });
    EXPECT_EQ(JpegFile::RGBToJpegFile(missing, rgb.data(), 16, 8, 0, 75), 0);
    SetDiagnosticSink(previous);
    EXPECT_EQ(told, std::vector<std::string>{"JpegFile :\nCan't open " + missing + "\n"});
    EXPECT_TRUE(script->Transcript().empty());
    script->AnswerMsgBox();
    EXPECT_EQ(JpegFile::RGBToJpegFile(missing, rgb.data(), 16, 8, 0, 75), 0);
    EXPECT_EQ(script->Transcript().size(), 1u);
}

TEST_F(JpegWriterTest, AnOldFileIsReplacedWhole)
{
    std::ofstream(Path("old.jpg")) << "old";
    const Bytes rgb = Quarters();
    ASSERT_EQ(JpegFile::RGBToJpegFile(Path("old.jpg"), rgb.data(), 16, 8, 1, 75), 1);
    EXPECT_FALSE(QImage(QString::fromStdString(Path("old.jpg"))).isNull());
}

}  // namespace
