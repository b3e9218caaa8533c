// The ASCII grid: a small grid and its copy by gdal_translate read alike and as GDAL reads them
// (gdalinfo -stats, gdallocationinfo), the header forms, the refusals, the classes and the legend.
#include "maplib/core/CGeoViewPort.h"
#include "maplib/formats/asciidem/CAsciiDemFile.h"
#include "maplib/io/WholeFile.h"

#include "tests/maplib/ToolOutput.h"
#include "tests/maplib/codecs/TestFolder.h"
#include "tests/maplib/core/DrawCanvas.h"
#include "tests/support/ScriptedInteraction.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>

namespace {

namespace fs = std::filesystem;

// Each height spells its place, tens for the line and units for the column, so a swapped or
// flipped axis shows at once. Lines run from north to south while the reader counts rows from the
// south: GetValue(0, 0) is the 30 of the last line.
const char* const kGrid =
    "ncols 5\nnrows 4\nxllcorner 1000\nyllcorner 2000\ncellsize 10\nNODATA_value -9999\n"
    "0 1 2 3 4\n10 11 12 13 14\n20 21 22 23 24\n30 31 32 33 34\n";


class CAsciiDemFileTest : public TestFolder {
protected:
    // Binary mode keeps line ends and byte offsets as given. The temporary stream closes at the
    // end of its statement, so the file is complete before the path is returned.
    std::string Write(const std::string& name, const std::string& text)
    {
        std::ofstream(Path(name), std::ios::binary) << text;
        return Path(name);
    }
    CAsciiDemFile dem;
};

TEST_F(CAsciiDemFileTest, TheGridAndGdalsCopyReadAsGdalReadsThem)
{
    const std::string original = Write("grid.asc", kGrid);
    std::vector<std::string> files = {original};
    const bool gdal = fs::exists("/usr/bin/gdal_translate");
    if (gdal) {
        ASSERT_EQ(std::system(("/usr/bin/gdal_translate -q -of AAIGrid -a_nodata none " + original + " " + Path("copy.asc") +
                               " >/dev/null 2>&1")
                                  .c_str()),
                  0);
        std::ifstream copy(Path("copy.asc"));
        std::string first;
        std::getline(copy, first);
        EXPECT_EQ(first.substr(0, 5), "ncols");
        files.push_back(Path("copy.asc"));
    }
    for (const std::string& file : files) {
        CAsciiDemFile grid;
        ASSERT_EQ(grid.Read(file.c_str(), 0), 1) << file;
        EXPECT_EQ(grid.GetKindCode(), 15);
        EXPECT_EQ(grid.GetColumns(), 5) << file;
        EXPECT_EQ(grid.GetRows(), 4) << file;
        // The corner is the outer edge of the south-west cell, so the far sides are 1000 + 5 * 10
        // and 2000 + 4 * 10.
        const tagBOUND bound = grid.GetBound();
        EXPECT_DOUBLE_EQ(bound.minx, 1000) << file;
        EXPECT_DOUBLE_EQ(bound.miny, 2000) << file;
        EXPECT_DOUBLE_EQ(bound.maxx, 1050) << file;
        EXPECT_DOUBLE_EQ(bound.maxy, 2040) << file;
        EXPECT_FLOAT_EQ(grid.GetValue(0, 0), 30) << file;
        EXPECT_FLOAT_EQ(grid.GetValue(4, 3), 4) << file;
        EXPECT_FLOAT_EQ(grid.GetMinimum(), 0) << file;
        EXPECT_FLOAT_EQ(grid.GetMaximum(), 34) << file;
        if (!gdal)
            continue;
        const std::string stats = ToolOutput("/usr/bin/gdalinfo -stats " + file);
        EXPECT_NE(stats.find("Minimum=0.000, Maximum=34.000"), std::string::npos) << stats;
        // gdallocationinfo counts rows from the top.
        std::ostringstream where;
        // Asks for all 20 cells in one run; the answers come back in the same order, so the loops
        // below must nest the same way.
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 5; ++c)
                where << c << ' ' << r << '\n';
        std::istringstream values(ToolOutput("echo '" + where.str() + "' | /usr/bin/gdallocationinfo -valonly " + file));
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 5; ++c) {
                double value = 0;
                ASSERT_TRUE(values >> value) << file;
                EXPECT_FLOAT_EQ(grid.GetValue(c, 3 - r), static_cast<float>(value)) << file << " " << c << ", " << r;
            }
        fs::remove(file + ".aux.xml");
    }
}

TEST_F(CAsciiDemFileTest, CellsAndWorldCoordinates)
{
    // 1015 gives (1015 - 1000) / 10 = 1.5, column 1, but 995 gives -0.5, column 0. A point just
    // west of the grid thus seems to lie in it, and a caller has to check the bound to tell.
    ASSERT_EQ(dem.Read(Write("grid.asc", kGrid).c_str(), 0), 1);
    EXPECT_EQ(dem.WorldToColumn(995), 0);  // half a cell west: truncation toward zero
    EXPECT_EQ(dem.WorldToColumn(1015), 1);
    EXPECT_EQ(dem.WorldToRow(2039), 3);
    EXPECT_DOUBLE_EQ(dem.ColumnToWorld(2), 1020);
    EXPECT_DOUBLE_EQ(dem.RowToWorld(3), 2030);
    // An index outside columns 0 to 4 or rows 0 to 3 is answered with the no-data value.
    EXPECT_FLOAT_EQ(dem.GetValue(-1, 0), -9999);
    EXPECT_FLOAT_EQ(dem.GetValue(5, 0), -9999);
    EXPECT_FLOAT_EQ(dem.GetValue(0, 4), -9999);
}

TEST_F(CAsciiDemFileTest, HeaderKeywordsInAnyCaseAndOrder)
{
    // Centre keywords name the middle of the south-west cell, so half a cell comes off: 51.25 -
    // 1.25 = 50. In a free order the cell size may come after the centre, so the shift has to wait
    // until both are known. The north side is 100 + 2 * 2.5 = 105.
    const std::string text =
        "CELLSIZE 2.5\r\nyllcenter 101.25\r\nNRows 2\r\nXLLCENTER 51.25\r\nncols 3\r\n"
        "1 2 3\r\n4 5 +6e0\r\n";
    ASSERT_EQ(dem.Read(Write("any.asc", text).c_str(), 0), 1);
    EXPECT_EQ(dem.GetColumns(), 3);
    EXPECT_DOUBLE_EQ(dem.GetBound().minx, 50);
    EXPECT_DOUBLE_EQ(dem.GetBound().maxy, 105);
    EXPECT_FLOAT_EQ(dem.GetNoData(), -9999);  // no NODATA line
    EXPECT_FLOAT_EQ(dem.GetValue(2, 0), 6);
    EXPECT_FLOAT_EQ(dem.GetValue(0, 1), 1);
}

TEST_F(CAsciiDemFileTest, BadFilesAreRefusedAndChangeNothing)
{
    // A good grid goes in first, and each refusal must leave it as it was. The bad headers put the
    // corner at 0, so one taken over too early would show in the bound.
    ASSERT_EQ(dem.Read(Write("grid.asc", kGrid).c_str(), 0), 1);
    const std::string header = "ncols 5\nnrows 4\nxllcorner 0\nyllcorner 0\ncellsize 10\n";
    struct Case {
        const char* what;
        std::string text;
        // Searched for from the start of the text, so it must not occur earlier: a bare "x" would
        // match xllcorner, hence "x 4".
        const char* stop;  // where the reading stops (empty: at the end)
    };
    // A bad token is reported at its first byte, "3,5" at the 3 and not at the comma. Faults of
    // the header are reported just behind it; the grid of 100000 by 100000 is refused there too,
    // before its one value is read.
    const Case cases[] = {
        {"one value short", header + "1 2 3 4 5\n1 2 3 4 5\n1 2 3 4 5\n1 2 3 4\n", ""},
        {"a value that is not a number", header + "1 2 3 4 5\n1 2 x 4 5\n1 2 3 4 5\n1 2 3 4 5\n", "x 4"},
        {"a number with a tail", header + "1 2 3 4 5\n1 2 3,5 4 5\n1 2 3 4 5\n1 2 3 4 5\n", "3,5"},
        {"no cell size", "ncols 1\nnrows 1\nxllcorner 0\nyllcorner 0\n7\n", "7\n"},
        {"a cell size of 0", "ncols 1\nnrows 1\nxllcorner 0\nyllcorner 0\ncellsize 0\n7\n", "7\n"},
        {"no columns", "ncols 0\nnrows 1\nxllcorner 0\nyllcorner 0\ncellsize 1\n", ""},
        {"an unknown keyword", "ncols 1\nnrows 1\nxllcorner 0\nyllcorner 0\ncellsize 1\ndx 1\n7\n", "7\n"},
        {"a huge grid in a small file", "ncols 100000\nnrows 100000\nxllcorner 0\nyllcorner 0\ncellsize 1\n7\n", "7\n"},
        {"an empty file", "", ""},
    };
    auto script = ScriptedInteraction::Install();
    for (const Case& c : cases) {
        const std::string path = Write("bad.asc", c.text);
        script->AnswerMsgBox();
        EXPECT_EQ(dem.Read(path.c_str(), 0), 0) << c.what;
        ASSERT_FALSE(script->Transcript().empty());
        // The message names the byte the grid stopped making sense at.
        const std::size_t stop = *c.stop ? c.text.find(c.stop) : c.text.size();
        EXPECT_EQ(script->Transcript().back().text,
                  QString::fromStdString("파일 열기 에러:" + path + "\n(offset " + std::to_string(stop) + ")")) << c.what;
        EXPECT_EQ(dem.GetColumns(), 5) << c.what;
        EXPECT_FLOAT_EQ(dem.GetValue(0, 0), 30) << c.what;
        EXPECT_DOUBLE_EQ(dem.GetBound().minx, 1000) << c.what;
    }
    script->AnswerMsgBox();
    EXPECT_EQ(dem.Read(Path("missing.asc").c_str(), 0), 0);
    EXPECT_TRUE(script->AllAnswered());
}

TEST_F(CAsciiDemFileTest, NoDataStaysOutOfTheExtremes)
{
    const std::string text = "ncols 3\nnrows 2\nxllcorner 0\nyllcorner 0\ncellsize 1\nnodata_value 9999\n"
                             "9999 10 20\n110 9999 60\n";
    ASSERT_EQ(dem.Read(Write("nd.asc", text).c_str(), 0), 1);
    EXPECT_FLOAT_EQ(dem.GetMinimum(), 10);
    EXPECT_FLOAT_EQ(dem.GetMaximum(), 110);
    // Heights from 10 to 110 in four classes make each 25 wide: 60 gives (60 - 10) / 25 = 2, while
    // 110 gives 4 and is held at 3.
    ASSERT_EQ(dem.MakeBitmap(4), 1);
    EXPECT_EQ(dem.ClassOf(9999), 0);
    EXPECT_EQ(dem.ClassOf(10), 0);
    EXPECT_EQ(dem.ClassOf(110), 3);  // the maximum is in the last class
    EXPECT_EQ(dem.ClassOf(60), 2);
    const QImage& picture = dem.Picture();
    ASSERT_EQ(picture.size(), QSize(3, 2));
    EXPECT_EQ(picture.pixelIndex(0, 0), 0);  // the northern row, no-data
    EXPECT_EQ(picture.pixelIndex(0, 1), 3);
    // Class k gets the grey (k + 1) * 255 / 4, cut to a whole number: 63 for class 0 and 255 for
    // class 3. No-data cells share the grey of the lowest heights.
    EXPECT_EQ(picture.color(0), qRgb(63, 63, 63));
    EXPECT_EQ(picture.color(3), qRgb(255, 255, 255));
}

TEST_F(CAsciiDemFileTest, ValuesThatAreNotHeightsCountAsNoData)
{
    // These words are accepted as values, unlike the "x" above, but a NaN or infinity in the
    // extremes would spoil the width of the classes, so they are kept out of both.
    const std::string text = "ncols 4\nnrows 2\nxllcorner 0\nyllcorner 0\ncellsize 1\n"
                             "10 nan inf 20\n-inf 110 NaN 60\n";
    ASSERT_EQ(dem.Read(Write("nan.asc", text).c_str(), 0), 1);
    EXPECT_FLOAT_EQ(dem.GetMinimum(), 10);
    EXPECT_FLOAT_EQ(dem.GetMaximum(), 110);
    ASSERT_EQ(dem.MakeBitmap(4), 1);
    const QImage& picture = dem.Picture();
    EXPECT_EQ(picture.pixelIndex(1, 0), 0);
    EXPECT_EQ(picture.pixelIndex(2, 0), 0);
    EXPECT_EQ(picture.pixelIndex(0, 1), 0);
    EXPECT_EQ(picture.pixelIndex(1, 1), 3);
    EXPECT_EQ(picture.pixelIndex(3, 1), 2);
    // Set afterwards, they leave the extremes alone too.
    dem.SetValue(0, 0, std::numeric_limits<float>::quiet_NaN());
    dem.SetValue(1, 0, -std::numeric_limits<float>::infinity());
    EXPECT_FLOAT_EQ(dem.GetMinimum(), 10);
    // Such values have to be caught before a class number is computed, because converting NaN or
    // infinity to an integer is undefined in C++.
    EXPECT_EQ(dem.ClassOf(std::numeric_limits<float>::quiet_NaN()), 0);
    EXPECT_EQ(dem.ClassOf(std::numeric_limits<float>::infinity()), 0);
}

TEST_F(CAsciiDemFileTest, ClassesAndTheLegend)
{
    std::string text = "ncols 2\nnrows 1\nxllcorner 0\nyllcorner 0\ncellsize 1\n0 100\n";
    ASSERT_EQ(dem.Read(Write("l.asc", text).c_str(), 0), 1);
    std::string legend = "x";
    dem.GetTypeSymbolText(0, legend);  // before MakeBitmap: one class
    EXPECT_EQ(legend, "0.00-100.00");
    DrawCanvas canvas(40, 20);
    const RECT rect{0, 0, 40, 20};
    dem.DrawTypeSymbol(canvas.dc.get(), &rect, 0);
    dem.DrawTypeSymbol(canvas.dc.get(), &rect, -1);
    EXPECT_EQ(canvas.At(20, 15), RGB(192, 192, 192));
    EXPECT_EQ(dem.MakeBitmap(0), 0);
    EXPECT_EQ(dem.MakeBitmap(251), 0);
    ASSERT_EQ(dem.MakeBitmap(4), 1);
    EXPECT_EQ(dem.GetTypeSymbolNumber(), 4);
    // Class 1 of four over 0 to 100 runs from 25 to 50. Classes are numbered 0 to 3, so asking for
    // 4 clears the text.
    dem.GetTypeSymbolText(1, legend);
    EXPECT_EQ(legend, "25.00-50.00");
    dem.GetTypeSymbolText(4, legend);
    EXPECT_EQ(legend, "");
    dem.DrawTypeSymbol(canvas.dc.get(), &rect, 1);
    EXPECT_EQ(canvas.At(20, 10), RGB(127, 127, 127));
    EXPECT_EQ(canvas.At(0, 10), RGB(0, 0, 0));
    EXPECT_EQ(gdi::LiveObjects(), 0);

    // Equal heights: class 0.
    text = "ncols 2\nnrows 1\nxllcorner 0\nyllcorner 0\ncellsize 1\n5 5\n";
    ASSERT_EQ(dem.Read(Write("e.asc", text).c_str(), 0), 1);
    // Minimum and maximum coincide, so the class width is 0 and must not be divided by. The
    // maximum falls in class 0 here and not, as elsewhere, in the last class.
    ASSERT_EQ(dem.MakeBitmap(10), 1);
    EXPECT_EQ(dem.Picture().pixelIndex(1, 0), 0);
}

TEST_F(CAsciiDemFileTest, AHeaderOnlyReadHasNoHeights)
{
    // The 1 stops the read after the header: the size is known, but even a cell inside the grid
    // answers no-data. MakeBitmap still accepts a class count without making a picture, so Draw
    // returns 0.
    ASSERT_EQ(dem.Read(Write("grid.asc", kGrid).c_str(), 1), 1);
    EXPECT_EQ(dem.GetColumns(), 5);
    EXPECT_FALSE(dem.HasHeights());
    EXPECT_FLOAT_EQ(dem.GetValue(0, 0), -9999);
    EXPECT_EQ(dem.MakeBitmap(5), 1);
    EXPECT_TRUE(dem.Picture().isNull());
    CGeoViewPort view;
    EXPECT_EQ(dem.Draw(&view), 0);
    std::string legend;
    dem.GetTypeSymbolText(2, legend);
    EXPECT_EQ(legend, "0.00-0.00");
}

TEST_F(CAsciiDemFileTest, TheClassPictureIsDrawnOverItsCells)
{
    ASSERT_EQ(dem.Read(Write("grid.asc", kGrid).c_str(), 0), 1);
    ASSERT_EQ(dem.MakeBitmap(34), 1);  // one class per unit of height
    CGeoViewPort view;
    const RECT client{0, 0, 70, 60};
    view.SetWindowInfo(&client, 0);
    view.SetLocation(1025, 2020, 1, 1);  // (990, 1990)–(1060, 2050)
    view.SetBackgroundColor(RGB(255, 0, 0));
    DrawCanvas canvas(70, 60);
    view.SetRedrawFlag();
    view.DrawBegin(nullptr, canvas.dc.get());
    EXPECT_EQ(dem.Draw(&view), 1);
    view.Flush();
    // Cell (0, 3) (height 0, the north-west one) at world (1005, 2035): client (15, 15).
    const int grey0 = static_cast<int>(1 * 255.0 / 34);
    // Height 0 is class 0 with grey 255 / 34 = 7.5, cut to 7; height 30 is class 30 with 31 * 7.5
    // = 232.5, cut to 232.
    EXPECT_EQ(canvas.At(15, 15), RGB(grey0, grey0, grey0));
    const int grey30 = static_cast<int>(31 * 255.0 / 34);
    EXPECT_EQ(canvas.At(15, 45), RGB(grey30, grey30, grey30));  // cell (0, 0), height 30
    // This is world x 995, which WorldToColumn puts in column 0, so the drawing has to keep to the
    // grid's bound.
    EXPECT_EQ(canvas.At(5, 30), RGB(255, 0, 0));                // west of the grid
    EXPECT_EQ(canvas.At(65, 30), RGB(255, 0, 0));               // east of it
}

}  // namespace

namespace {

// A grid of several megabytes is read from the file a piece at a time: numbers cut by the end of a
// piece are completed from the next, so the file reads exactly as the same text given whole; a token
// longer than any piece, a grid cut short and a file past the reader's cap are refused with the
// usual message (the cap named), the grid kept.
TEST_F(CAsciiDemFileTest, ALargeGridReadInPiecesReadsAsTheWholeText)
{
    const int columns = 900, rows = 500;
    std::string body;
    // Heights run from -50000 to 49999 and neighbours in a row differ, so a lost or doubled digit
    // changes a value. Row 0, column 1 is 104729 % 100000 - 50000 = -45271, written as -45271.1.
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c)
            body += std::to_string((r * 7919 + c * 104729) % 100000 - 50000) + "." + std::to_string(c % 10) + (c + 1 < columns ? " " : "\n");
    }
    // Padding the header moves the first piece's end into the middle of a number.
    const std::size_t piece = std::size_t{1} << 20;
    std::string text;
    // Each space behind the cell size moves the body on by one byte, until the two bytes on either
    // side of the 1 MiB mark are digits of one number. Should the reader's pieces get another
    // size, the test would still pass but no longer prove that a number is cut there.
    for (int pad = 0;; ++pad) {
        text = "ncols " + std::to_string(columns) + "\nnrows " + std::to_string(rows) + "\nxllcorner 0\nyllcorner 0\ncellsize 1" +
               std::string(static_cast<std::size_t>(pad), ' ') + "\n" + body;
        ASSERT_LT(pad, 40);
        const auto digit = [&](std::size_t at) { return std::isdigit(static_cast<unsigned char>(text[at])) != 0; };
        if (digit(piece - 2) && digit(piece - 1) && digit(piece) && digit(piece + 1))
            break;
    }
    ASSERT_GT(text.size(), 3 * piece);
    CAsciiDemFile whole;
    // ReadText gets the text at once and serves as the reference. Heights are compared for exact
    // equality, since the same digits must give the same float wherever a piece ends.
    ASSERT_EQ(whole.ReadText(text, 0), 1);
    ASSERT_EQ(dem.Read(Write("large.asc", text).c_str(), 0), 1);
    ASSERT_EQ(dem.GetColumns(), columns);
    ASSERT_EQ(dem.GetRows(), rows);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c)
            ASSERT_EQ(dem.GetValue(c, r), whole.GetValue(c, r)) << c << " " << r;
    EXPECT_FLOAT_EQ(dem.GetMinimum(), whole.GetMinimum());
    EXPECT_FLOAT_EQ(dem.GetMaximum(), whole.GetMaximum());

    const std::string header = "ncols 2\nnrows 1\nxllcorner 0\nyllcorner 0\ncellsize 1\n";
    struct Case {
        const char* what;
        std::string path;
        std::string reason;  // the line after the reader's words; empty: a grid that opened
    };
    const std::string overCap = Write("huge.asc", header + "1 2\n");
    fs::resize_file(overCap, MaxWholeFileBytes + 1);
    // Write only supplies the path; a FIFO takes the file's place. A plain open for reading would
    // wait for a writer, and /dev/zero has no end, so both must be refused by their type and not
    // by reading them.
    const std::string fifo = Write("pipe.asc", "");
    fs::remove(fifo);
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const Case cases[] = {
        {"a token longer than a piece", Write("long.asc", header + "1 " + std::string(piece + 10, '7') + "\n"), ""},
        {"a grid cut short", Write("cut.asc", text.substr(0, text.size() - 20)), ""},
        {"past the cap", overCap, overCap + ": larger than " + std::to_string(MaxWholeFileBytes) + " bytes"},
        {"a FIFO", fifo, fifo + ": no regular file"},
        {"a device", "/dev/zero", "/dev/zero: no regular file"},
        {"missing", overCap + ".none", overCap + ".none: No such file or directory"},
    };
    auto script = ScriptedInteraction::Install();
    for (const Case& c : cases) {
        script->AnswerMsgBox();
        EXPECT_EQ(dem.Read(c.path.c_str(), 0), 0) << c.what;
        ASSERT_FALSE(script->Transcript().empty());
        const QString message = script->Transcript().back().text;
        if (c.reason.empty()) {
            EXPECT_TRUE(message.startsWith(QString::fromStdString("파일 열기 에러:" + c.path + "\n(offset "))) << c.what;
        } else {
            EXPECT_EQ(message, QString::fromStdString("파일 열기 에러:" + c.path + "\n" + c.reason)) << c.what;
        }
        EXPECT_EQ(dem.GetColumns(), columns) << c.what;
    }
    EXPECT_TRUE(script->AllAnswered());
}

}  // namespace
