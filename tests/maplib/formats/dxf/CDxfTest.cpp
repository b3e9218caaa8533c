/*
 * Loads DXF text into a CDxf and checks the tables, extents and entities that come out, as well as
 * what is reported on failure. Small drawings are put together as strings from group code and
 * value pairs and loaded from memory, while tests of file reading or file names write to a
 * temporary folder first. A load returns 1 or 0, and a refused one must leave the earlier drawing
 * untouched. DiagnosticCapture collects the reasons told during a load and ScriptedInteraction
 * answers the message box, so either must be in place before the load it watches.
 */
#include "maplib/formats/dxf/CDxf.h"
#include "tests/maplib/formats/dxf/DxfText.h"

#include "tests/support/ScriptedInteraction.h"
#include "tests/maplib/DiagnosticCapture.h"

#include <QTemporaryDir>

#include <algorithm>
#include <fstream>

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace dxftest;

TEST(CDxf, TablesAndBound)
{
    CDxf dxf;
    ASSERT_EQ(Load(dxf, Drawing("")), 1);
    EXPECT_EQ(dxf.GetKindCode(), 50);
    EXPECT_EQ(dxf.m_nLtype, 3);
    EXPECT_EQ(dxf.m_ltypes[1].penStyle, 3);
    EXPECT_EQ(dxf.m_ltypes[2].penStyle, 2);
    ASSERT_EQ(dxf.m_nLayer, 2);  // the layer on an unknown line type is dropped
    EXPECT_EQ(dxf.m_layers[1].color, 7);
    EXPECT_EQ(dxf.m_layers[1].off, 1);
    EXPECT_EQ(dxf.m_nBlock, 1);
    const tagBOUND b = dxf.GetBound();
    EXPECT_DOUBLE_EQ(b.minx, 1.5);
    EXPECT_DOUBLE_EQ(b.maxy, 200.25);
}

TEST(CDxf, MissingSectionsAndCutOffFilesFailWithoutLosingTheDrawing)
{
    CDxf dxf;
    // One drawing is loaded first and the same object takes each bad text below, so anything a
    // failed load changed would show in the counts of one entity and two layers.
    ASSERT_EQ(Load(dxf, Drawing(Groups({{0, "POINT"}, {10, "1"}, {20, "2"}}))), 1);
    // In order: no ENTITIES section, a table cut off, a cut inside the first 40 bytes, a point
    // without its y, a polyline that never ends, an extent with y before x and no ENTITIES either,
    // and empty input.
    const std::string cases[] = {
        kHeader + kTables + kBlocks,
        kHeader + Groups({{0, "SECTION"}, {2, "TABLES"}, {0, "TABLE"}, {2, "LAYER"}}),
        Drawing("").substr(0, 40),
        kHeader + kTables + kBlocks + Groups({{0, "SECTION"}, {2, "ENTITIES"}, {0, "POINT"}, {10, "1"}}),
        kHeader + kTables + kBlocks + Groups({{0, "SECTION"}, {2, "ENTITIES"}, {0, "POLYLINE"}, {66, "1"}}),
        Groups({{0, "SECTION"}, {2, "HEADER"}, {9, "$EXTMIN"}, {20, "1"}, {10, "2"}, {0, "ENDSEC"}}) + kTables +
            kBlocks,
        "",
    };
    for (const auto& text : cases) {
        // It is created anew for each case, so the count of records below belongs to one load.
        DiagnosticCapture told;
        EXPECT_EQ(Load(dxf, text), 0) << text.size();
        EXPECT_EQ(dxf.m_entities.size(), 1u);
        EXPECT_EQ(dxf.m_nLayer, 2);
        // Why, and the line it stopped at, for the log; nothing shown.
        ASSERT_EQ(told.records.size(), 1u) << text.size();
        EXPECT_EQ(told.records[0].level, DiagnosticLevel::Reason);
        EXPECT_EQ(told.records[0].unit, DiagnosticUnit::Line);
        // Even the empty text has to give a position that is not negative.
        EXPECT_GE(told.records[0].position, 0);
        EXPECT_FALSE(told.records[0].text.empty());
    }
}

// HEADER, TABLES and BLOCKS are optional: a drawing without them loads, its extents those of its
// entities when the header gives none; a drawing with them keeps its header's extents.
TEST(CDxf, MissingOptionalSectionsReadAsEmpty)
{
    // The entities fix the extents: the line gives the least x, -3, and the greatest y, 6; the
    // circle at (20, 0) with radius 2.5 gives the greatest x, 22.5, and the least y, -2.5. The arc
    // and the inserted block lie inside these, so the same bound holds with or without BLOCKS.
    const std::string entities = Groups({{0, "SECTION"}, {2, "ENTITIES"}, {0, "LINE"}, {8, "ROAD"}, {10, "-3"},
                                         {20, "4"}, {11, "10"}, {21, "6"}, {0, "CIRCLE"}, {10, "20"}, {20, "0"},
                                         {40, "2.5"}, {0, "ARC"}, {10, "0"}, {20, "0"}, {40, "1"}, {50, "180"},
                                         {51, "270"}, {0, "INSERT"}, {2, "B1"}, {10, "0"}, {20, "0"},
                                         {0, "ENDSEC"}, {0, "EOF"}});
    const std::string noExtents = Groups({{0, "SECTION"}, {2, "HEADER"}, {9, "$ACADVER"}, {1, "AC1009"}, {0, "ENDSEC"}});
    struct Case {
        const char* what;
        std::string text;
        std::size_t records;  // the INSERT adds a line when the block is there
        tagBOUND bound;
    };
    const tagBOUND fromEntities{-3, -2.5, 22.5, 6};
    const tagBOUND fromHeader{1.5, 2, 100, 200.25};
    // Without BLOCKS the INSERT finds no block and is passed over without failing the load, which
    // leaves 3 records instead of 4. A header that is present but has no extents must act like no
    // header at all.
    const Case cases[] = {
        {"entities only", entities, 3, fromEntities},
        {"no header", kTables + kBlocks + entities, 4, {-3, -2.5, 22.5, 6}},
        {"no extents", noExtents + kTables + kBlocks + entities, 4, fromEntities},
        {"no tables", kHeader + kBlocks + entities, 4, fromHeader},
        {"no blocks", kHeader + kTables + entities, 3, fromHeader},
        {"every section", kHeader + kTables + kBlocks + entities, 4, fromHeader},
        {"another section first", Groups({{0, "SECTION"}, {2, "CLASSES"}, {0, "CLASS"}, {1, "X"}, {0, "ENDSEC"}}) + kHeader +
                                      kTables + kBlocks + entities, 4, fromHeader},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CDxf dxf;
        DiagnosticCapture told;
        ASSERT_EQ(Load(dxf, c.text), 1);
        // A section left out is normal input, so nothing may be reported for it.
        EXPECT_TRUE(told.records.empty());
        EXPECT_EQ(dxf.m_entities.size(), c.records);
        const tagBOUND b = dxf.GetBound();
        EXPECT_DOUBLE_EQ(b.minx, c.bound.minx);
        EXPECT_DOUBLE_EQ(b.miny, c.bound.miny);
        EXPECT_DOUBLE_EQ(b.maxx, c.bound.maxx);
        EXPECT_DOUBLE_EQ(b.maxy, c.bound.maxy);
    }
}

// A binary DXF file is refused with a reason that says so, from a file or from memory, and the
// drawing stays as it was.
TEST(CDxf, BinaryDxfIsRefusedWithItsReason)
{
    const std::string path = std::string(BORVANE_DXF_DATA) + "/binary.dxf";
    std::ifstream in(path, std::ios::binary);
    // The extra parentheses round the first iterator keep this from being parsed as a function
    // declaration.
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A data file that could not be opened would give an empty string, which is refused for
    // another reason, so its presence is checked first.
    ASSERT_GT(bytes.size(), 22u);
    CDxf dxf;
    ASSERT_EQ(Load(dxf, Drawing(Groups({{0, "POINT"}, {10, "1"}, {20, "2"}}))), 1);
    DiagnosticCapture told;
    EXPECT_EQ(dxf.Load(path.c_str()), 0);
    EXPECT_EQ(Load(dxf, bytes), 0);
    // One reason for each route, the path and the bytes, both caught by the same capture.
    ASSERT_EQ(told.records.size(), 2u);
    for (const auto& record : told.records) {
        EXPECT_EQ(record.level, DiagnosticLevel::Reason);
        EXPECT_NE(record.text.find("binary DXF"), std::string::npos) << record.text;
    }
    EXPECT_EQ(dxf.m_entities.size(), 1u);
}

// Read from a file, the groups come through a window of it: lines that cross the window's edge and a
// line wider than the window give the same drawing as the image in memory.
TEST(CDxf, AFileReadThroughItsWindowLoadsAsItsImage)
{
    std::string entities;
    // The numbers grow from one digit to five, so line lengths vary and the window's edge falls at
    // different places within a line.
    for (int i = 0; i < 40000; ++i)
        entities += Groups({{0, "LWPOLYLINE"}, {90, "2"}, {10, std::to_string(i)}, {20, std::to_string(i * 0.5)},
                            {10, std::to_string(i + 1)}, {20, "-1.25"}});
    // A single line of 3,145,728 characters. The point added after it shows that reading is back
    // in step once such a line has passed.
    entities += Groups({{0, "TEXT"}, {10, "1"}, {20, "2"}, {1, std::string(3 << 20, 'x')}});
    entities += Groups({{0, "POINT"}, {10, "7"}, {20, "8"}});
    const std::string text = Drawing(entities);
    ASSERT_GT(text.size(), std::size_t{4} << 20);
    QTemporaryDir dir;
    const std::string path = dir.filePath("big.dxf").toStdString();
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before Load opens it. Binary mode keeps the line ends the same as in the string.
    std::ofstream(path, std::ios::binary) << text;
    CDxf fromFile, fromImage;
    ASSERT_EQ(fromFile.Load(path.c_str()), 1);
    ASSERT_EQ(Load(fromImage, text), 1);
    ASSERT_EQ(fromFile.m_entities.size(), 40002u);
    ASSERT_EQ(fromImage.m_entities.size(), fromFile.m_entities.size());
    // Every 997th polyline is compared, 41 in all, from 0 to 39880. Halves are exact both in
    // decimal text and in a double, so the coordinates can be compared without a tolerance.
    for (std::size_t i = 0; i < 40000; i += 997) {
        const auto& a = At<DXF_POLYLINE>(fromFile, i).points;
        const auto& b = At<DXF_POLYLINE>(fromImage, i).points;
        ASSERT_EQ(a.size(), 2u);
        ASSERT_TRUE(std::equal(a.begin(), a.end(), b.begin(), b.end())) << i;
        EXPECT_EQ(a[0], (DxfPoint{static_cast<double>(i), i * 0.5}));
    }
    EXPECT_EQ(At<DXF_TEXT>(fromFile, 40000).text.size(), std::size_t{3} << 20);
    EXPECT_EQ(At<DXF_POINT>(fromFile, 40001).x, 7);
}

// A file that is refused names itself and the line the reading stopped at; one that cannot be
// opened names itself.
TEST(CDxf, ARefusedFileIsNamedWithItsLine)
{
    QTemporaryDir dir;
    const std::string path = dir.filePath("cut.dxf").toStdString();
    const std::string text = kHeader + kTables + kBlocks + Groups({{0, "SECTION"}, {2, "ENTITIES"}, {0, "POLYLINE"}, {66, "1"}});
    std::ofstream(path, std::ios::binary) << text;
    // The polyline still waits for vertices when the text runs out, so the line reported is the
    // last one, equal to the number of line ends.
    const auto lines = static_cast<std::int64_t>(std::count(text.begin(), text.end(), '\n'));
    DiagnosticCapture told;
    CDxf dxf;
    EXPECT_EQ(dxf.Load(path.c_str()), 0);
    EXPECT_EQ(dxf.Load(dir.filePath("missing.dxf").toStdString().c_str()), 0);
    ASSERT_EQ(told.records.size(), 2u);
    EXPECT_EQ(told.records[0].file, path);
    EXPECT_EQ(told.records[0].unit, DiagnosticUnit::Line);
    EXPECT_EQ(told.records[0].position, lines);
    // Line() puts the place on a row of its own below the reason, with the path first and then the
    // line number.
    EXPECT_EQ(told.records[0].Line(), told.records[0].text + "\n(" + path + ", line " + std::to_string(lines) + ")");
    EXPECT_EQ(told.records[1].file, dir.filePath("missing.dxf").toStdString());
    EXPECT_EQ(told.records[1].level, DiagnosticLevel::Reason);
}

TEST(CDxf, OutOfStepCodeLineAndCLocaleNumbers)
{
    CDxf dxf;
    // SECTION stands where a group code belongs. Only that one line may be skipped: dropping it
    // together with the line after it would lose the code 10 and take 1.25 for a code. The
    // carriage return after 1.25 must not spoil the number.
    const std::string text = Drawing("0\nPOINT\nSECTION\n10\n1.25\r\n20\n-2.5\n");
    ASSERT_EQ(Load(dxf, text), 1);
    ASSERT_EQ(dxf.m_entities.size(), 1u);
    EXPECT_DOUBLE_EQ(At<DXF_POINT>(dxf, 0).x, 1.25);
    EXPECT_DOUBLE_EQ(At<DXF_POINT>(dxf, 0).y, -2.5);
}

TEST(CDxf, ArcSolidAndLine)
{
    CDxf dxf;
    ASSERT_EQ(Load(dxf, Drawing(Groups({{0, "ARC"}, {8, "ROAD"}, {10, "0"}, {20, "0"}, {40, "10"}, {50, "0"},
                                         {51, "90"}, {0, "SOLID"}, {10, "0"}, {20, "0"}, {11, "10"}, {21, "0"},
                                         {12, "0"}, {22, "10"}, {13, "10"}, {23, "10"}, {0, "LINE"}, {8, "HIDDEN"},
                                         {6, "DASHDOT"}, {10, "1"}, {20, "2"}, {11, "3"}, {21, "4"}}))),
              1);
    const auto& arc = At<DXF_ARC>(dxf, 0);
    EXPECT_EQ(arc.startX, 10);
    EXPECT_EQ(arc.startY, 0);
    // In doubles 10 * cos(90°) is about 6e-16 and not 0, so this exact compare fails if the raw
    // product is stored.
    EXPECT_EQ(arc.endX, 0);
    EXPECT_EQ(arc.endY, 10);
    EXPECT_EQ(arc.color, 3);
    const auto& solid = At<DXF_SOLID>(dxf, 1);
    // The file gives the corners in the order (0,0), (10,0), (0,10), (10,10). The last two are
    // swapped to make a ring that does not cross itself, and the first is repeated to close it.
    const int want[5][2] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(solid.corners[i].x, want[i][0]);
        EXPECT_EQ(solid.corners[i].y, want[i][1]);
    }
    const auto& line = At<DXF_LINE>(dxf, 2);
    // This is a pen style and not a table index: the table has three line types, at 0 to 2. It
    // comes from the entity's own group 6.
    EXPECT_EQ(line.lineType, 3);
    EXPECT_EQ(line.layer, 1);
}

TEST(CDxf, Polylines)
{
    // Adds one polyline of 150000 vertices, so a fixed limit below that number would show.
    std::string many = Groups({{0, "POLYLINE"}, {66, "1"}});
    for (int i = 0; i < 150000; ++i)
        many += "0\nVERTEX\n10\n1\n20\n2\n";
    many += "0\nSEQEND\n";
    CDxf dxf;
    ASSERT_EQ(Load(dxf, Drawing(Groups({{0, "POLYLINE"}, {66, "1"}, {70, "129"}, {0, "VERTEX"}, {10, "1500"},
                                         {20, "2500"}, {0, "VERTEX"}, {10, "0.0001234"}, {20, "0"},
                                         {0, "VERTEX"}, {10, "3000"}, {20, "0"}, {0, "SEQEND"},
                                         {0, "LWPOLYLINE"}, {90, "2"}, {70, "1"}, {10, "1500"}, {20, "2500"},
                                         {10, "1"}, {20, "2"}, {0, "POLYLINE"}, {66, "0"}}) +
                                 many)),
              1);
    // The POLYLINE whose group 66 is 0 has no vertices to follow and makes no entity, so three
    // remain of the four.
    ASSERT_EQ(dxf.m_entities.size(), 3u);
    const auto& poly = At<DXF_POLYLINE>(dxf, 0);
    ASSERT_EQ(poly.points.size(), 4u);  // 129 has bit 0: closed
    // POLYLINE coordinates are divided by 1000, so 1500 becomes 1.5. The LWPOLYLINE below keeps
    // its 1500 as given.
    EXPECT_EQ(poly.points[0], (DxfPoint{1.5, 2.5}));
    // The tiny 0.0001234 has to come out as exactly zero.
    EXPECT_EQ(poly.points[1].x, 0.0);
    EXPECT_EQ(poly.points[3], poly.points[0]);
    const auto& lw = At<DXF_POLYLINE>(dxf, 1);
    ASSERT_EQ(lw.points.size(), 2u);
    EXPECT_EQ(lw.points[0], (DxfPoint{1500, 2500}));
    EXPECT_EQ(At<DXF_POLYLINE>(dxf, 2).points.size(), 150000u);
}

TEST(CDxf, Text)
{
    CDxf dxf;
    ASSERT_EQ(Load(dxf, Drawing(Groups({{0, "TEXT"}, {10, "1"}, {20, "2"}, {11, "5"}, {21, "6"}, {40, "2.5"},
                                         {50, "30"}, {72, "1"}, {73, "0"}, {1, "AB"}, {0, "TEXT"}, {10, "0"},
                                         {20, "0"}, {11, "10"}, {21, "0"}, {50, "-30"}, {72, "4"}, {1, "ABCD"}}))),
              1);
    const auto& centred = At<DXF_TEXT>(dxf, 0);
    // The height is rounded to a whole number, 2.5 to 3.
    EXPECT_EQ(centred.height, 3);
    // The Windows text alignment flags are added together: TA_CENTER is 6 and TA_BASELINE is 24.
    EXPECT_EQ(centred.align, 6u + 24u);
    // A centred text is placed at its second point, groups 11 and 21, and not at groups 10 and 20.
    EXPECT_EQ(centred.x, 5);
    // Windows counts this angle in tenths of a degree, so 30 degrees is 300.
    EXPECT_EQ(centred.font.lfEscapement, 300);
    EXPECT_STREQ(centred.font.lfFaceName, "Arial");
    EXPECT_EQ(centred.text, "AB");
    const auto& fitted = At<DXF_TEXT>(dxf, 1);
    EXPECT_EQ(fitted.height, 2);  // trunc(10 / 4.5)
    EXPECT_EQ(fitted.align, 6u);
    EXPECT_EQ(fitted.font.lfEscapement, 300);
}

TEST(CDxf, InsertPlacesItsBlockInColumnsAndRows)
{
    CDxf dxf;
    ASSERT_EQ(Load(dxf, Drawing(Groups({{0, "INSERT"}, {2, "B1"}, {10, "100"}, {20, "200"}, {41, "2"},
                                         {42, "0.5"}, {50, "90"}, {70, "2"}, {71, "3"}, {44, "30"}, {45, "40"},
                                         {0, "INSERT"}, {2, "NOSUCH"}}))),
              1);
    // Two columns by three rows make six lines; the INSERT of an unknown block adds none and does
    // not fail the load.
    ASSERT_EQ(dxf.m_entities.size(), 6u);
    const auto& first = At<DXF_LINE>(dxf, 0);
    EXPECT_NEAR(first.x1, 100, 1e-9);
    EXPECT_NEAR(first.y1, 200, 1e-9);
    EXPECT_NEAR(first.x2, 100, 1e-9);
    EXPECT_NEAR(first.y2, 220, 1e-9);
    // The last copy is one column and two rows on: (30, 80) before rotation, (-80, 30) after 90
    // degrees, so 100 - 80 = 20 and 200 + 30 = 230. The scales 2 and 0.5 apply to the block's own
    // line, which becomes 20 long, but not to the spacing.
    const auto& last = At<DXF_LINE>(dxf, 5);
    EXPECT_NEAR(last.x1, 20, 1e-9);
    EXPECT_NEAR(last.y1, 230, 1e-9);
    EXPECT_NEAR(last.x2, 20, 1e-9);
    EXPECT_NEAR(last.y2, 250, 1e-9);
}

TEST(CDxf, AFullLayerTableTellsOnceAndStoresNoMore)
{
    // The line type CONT has to be defined before the layers, because a layer on an unknown line
    // type is dropped and the table would never fill.
    std::string layers = Groups({{0, "SECTION"}, {2, "TABLES"}, {0, "TABLE"}, {2, "LTYPE"}, {0, "LTYPE"},
                                 {2, "CONT"}, {73, "0"}, {0, "ENDTAB"}, {0, "TABLE"}, {2, "LAYER"}});
    for (int i = 0; i < 2005; ++i)
        layers += Groups({{0, "LAYER"}, {2, "L" + std::to_string(i)}, {6, "CONT"}, {62, "1"}});
    layers += Groups({{0, "ENDTAB"}, {0, "ENDSEC"}});
    QTemporaryDir dir;
    const std::string path = dir.filePath("layers.dxf").toStdString();
    const std::string text = kHeader + layers + kBlocks + Groups({{0, "SECTION"}, {2, "ENTITIES"}, {0, "EOF"}});
    std::ofstream(path, std::ios::binary) << text;
    // The line of the 2000th layer's colour value (its name, the line type, the colour code after it),
    // where its record is complete and the table full.
    const std::string full = "\nL1999\n";
    // The match starts at the line end before the name, and the + 2 takes that line end into the
    // count. The count is then the number of lines before the name, and adding 1 gives the name's
    // own line, counted from 1.
    const auto name = static_cast<std::int64_t>(std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(text.find(full)) + 2, '\n')) + 1;
    // After the name come the code 6, CONT, the code 62 and its value, so the value is four lines
    // down.
    const std::int64_t line = name + 4;
    auto scripted = ScriptedInteraction::Install();
    // The answer is queued before the load, since the message box comes up while the table is
    // being read.
    scripted->AnswerMsgBox(forms::vbOK);
    CDxf dxf;
    ASSERT_EQ(dxf.Load(path.c_str()), 1);
    EXPECT_EQ(dxf.m_nLayer, 2000);
    EXPECT_STREQ(dxf.m_layers[1999].name, "L1999");
    // Five more layers follow the 2000th, so a single message shows that the later ones are
    // dropped without a further word. The load still succeeds.
    EXPECT_EQ(scripted->Messages(),
              (std::vector<QString>{QString::fromStdString("Layer count overflow !\n(" + path + ", line " + std::to_string(line) + ")")}));
}

}  // namespace
