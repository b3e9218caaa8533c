/*
 * Builds small DGN designs in memory with DgnBuilder and checks how CDgnFile loads, walks,
 * measures, shifts, searches and saves them. ReadMemory takes the bytes, IntergraphToPC brings
 * them to PC form and InitBound works out the extent, in that order. A cursor moved by MoveFirst
 * and MoveNext then stops at the elements that pass the object's filters, and getters such as
 * GetType and GetPolylineObject answer for the element it stands on. Coordinates are stored as
 * whole numbers, 1000 to the world unit, so 5010 comes out as 5.01.
 */
#include "maplib/formats/dgn/CDgnFile.h"
#include "maplib/core/CGeoViewPort.h"
#include "tests/maplib/formats/dgn/DgnBuilder.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <cfloat>
#include <fstream>

namespace {

// Returns the result of ReadMemory, 0 for a failed load, so callers assert it before anything
// else. InitBound comes last because it works on the converted coordinates.
int Load(CDgnFile& file, const std::vector<std::uint8_t>& bytes)
{
    const int loaded = file.ReadMemory(bytes.data(), static_cast<long>(bytes.size()));
    file.IntergraphToPC();
    file.InitBound();
    return loaded;
}

// Moves the file's own cursor and leaves it at the end, so a caller must go back with MoveFirst
// before asking for an element.
std::vector<int> VisitedTypes(CDgnFile& file)
{
    std::vector<int> types;
    for (file.MoveFirst(); !file.IsEOF(); file.MoveNext())
        types.push_back(file.GetType());
    return types;
}

TEST(CDgnFile, LoadEdges)
{
    CDgnFile file;
    EXPECT_EQ(file.GetKindCode(), 11);
    // The two bytes 0xFF 0xFF mark the end of a design, so this one loads but has no first
    // element.
    const std::uint8_t end[2] = {0xFF, 0xFF};
    EXPECT_EQ(file.ReadMemory(end, 2), 2);
    EXPECT_TRUE(file.IsLoad());
    EXPECT_FALSE(file.GetFirst());
    EXPECT_EQ(file.m_arrColorTable[6], RGB(255, 127, 0));
    EXPECT_EQ(file.m_arrColorTable[254], RGB(192, 192, 192));

    // A failed load leaves the design as it was.
    EXPECT_EQ(file.ReadMemory(end, 1), 0);
    EXPECT_EQ(file.m_nFileSize, 2);
    EXPECT_EQ(file.Read("/nonexistent/folder/x.dgn"), 0);
    EXPECT_TRUE(file.IsLoad());

    // 0xC8 and 0x08 differ only in the top two bits, which tell a 3D design from a 2D one.
    const std::uint8_t threeD[4] = {0xC8, 0x09, 0xFF, 0xFF};
    EXPECT_EQ(file.ReadMemory(threeD, 4), 4);
    EXPECT_TRUE(file.IsData3D());
    const std::uint8_t twoD[4] = {0x08, 0x09, 0xFF, 0xFF};
    EXPECT_EQ(file.ReadMemory(twoD, 4), 4);
    EXPECT_FALSE(file.IsData3D());

    CDgnFile empty;
    EXPECT_EQ(empty.WriteSgn("/tmp/never-written.sgn"), 0);
    EXPECT_FALSE(empty.FindObject(nullptr, 0, 0, 3));
}

TEST(CDgnFile, ColourTables)
{
    // Triple i starts at byte 41 + 3 * i, so the last, i = 254, takes bytes 803 to 805 and ends
    // exactly with the 806 bytes. Red tells the tables apart, green the index.
    auto table = [](int firstRed) {
        DgnElement e(5, 1, 806);
        for (int i = 0; i < 255; ++i)
            e.Byte(41 + 3 * static_cast<std::size_t>(i), firstRed).Byte(42 + 3 * static_cast<std::size_t>(i), i).Byte(43 + 3 * static_cast<std::size_t>(i), 7);
        return e;
    };
    DgnBuilder design;
    design.Add(table(10)).Add(table(20));
    design.Add(DgnElement(5, 2, 806).Byte(41, 99));  // not level 1: not a colour table
    CDgnFile file;
    ASSERT_GT(Load(file, design.Bytes()), 0);
    EXPECT_EQ(file.m_arrColorTable[0], RGB(20, 0, 7));
    EXPECT_EQ(file.m_arrColorTable[254], RGB(20, 254, 7));
    EXPECT_EQ(file.m_arrColorTable[255], RGB(0, 0, 0));

    // A colour table cut short fills only the triples it holds.
    DgnBuilder shortTable;
    shortTable.Add(DgnElement(5, 1, 48).Byte(41, 1).Byte(42, 2).Byte(43, 3).Byte(44, 4).Byte(45, 5).Byte(46, 6));
    ASSERT_GT(Load(file, shortTable.Bytes()), 0);
    EXPECT_EQ(file.m_arrColorTable[1], RGB(4, 5, 6));
    // The 7 bytes from 41 on hold two whole triples. Entry 2 is back at its built-in green, not
    // the (20, 2, 7) of the design before, so a load starts again from the default table.
    EXPECT_EQ(file.m_arrColorTable[2], RGB(0, 255, 0));
}

// header, line (level 2, group 5, style 1, weight 3, colour 4), text, cell whose first component is
// on level 5 (header on level 9), ellipse, a type 7 element (not graphic)
std::vector<std::uint8_t> FilterDesign()
{
    // Elements marked Complex belong to the header before them, so the second line and the second
    // text are parts of the cell and not elements of their own to the cursor.
    DgnBuilder design;
    design.Add(DgnBuilder::Line(0, 0, 1000, 1000, 2).Word(28, 5).Symbology(1, 3, 4));
    design.Add(DgnElement(17, 3, 62).Range(0, 0, 10, 10).Byte(58, 1).Byte(60, 'A'));
    design.Add(DgnBuilder::Cell(5000, 5000, 9));
    design.Add(DgnBuilder::Line(4990, 4990, 5010, 5010, 5).Complex());
    design.Add(DgnElement(17, 5, 62).Complex().Byte(58, 1).Byte(60, 'B'));
    design.Add(DgnElement(15, 1, 72).Range(0, 0, 100, 100));
    design.Add(DgnElement(7, 1, 40));
    return design.Bytes();
}

TEST(CDgnFile, CursorFilters)
{
    CDgnFile file;
    ASSERT_GT(Load(file, FilterDesign()), 0);
    // By default the cursor passes over the free text, the file header (type 9) and type 7. ANY
    // lets these in, but the parts of the cell stay hidden even then.
    EXPECT_EQ(VisitedTypes(file), (std::vector<int>{3, 2, 15}));
    file.m_strElemKind = "TEXT";
    EXPECT_EQ(VisitedTypes(file), (std::vector<int>{17}));  // texts inside cells are never visited
    file.m_strElemKind = "ANY";
    EXPECT_EQ(VisitedTypes(file), (std::vector<int>{9, 3, 17, 2, 15, 7}));

    struct Case {
        std::uint16_t CDgnFile::*filter;
        std::uint16_t value;
        std::vector<int> types;
    };
    // A cell is judged by the level of its first part: filter 5 finds it although its own header
    // is on level 9, and filter 9 finds nothing.
    const Case cases[] = {
        {&CDgnFile::m_nGroupFilter, 5, {3}},  {&CDgnFile::m_nStyleFilter, 1, {3}},
        {&CDgnFile::m_nWeightFilter, 3, {3}}, {&CDgnFile::m_nColorFilter, 4, {3}},
        {&CDgnFile::m_nLevelFilter, 5, {2}},  {&CDgnFile::m_nLevelFilter, 9, {}},
    };
    for (const Case& c : cases) {
        CDgnFile filtered;
        ASSERT_GT(Load(filtered, FilterDesign()), 0);
        filtered.*c.filter = c.value;
        EXPECT_EQ(VisitedTypes(filtered), c.types) << c.value;
    }

    CDgnFile cell;
    ASSERT_GT(Load(cell, FilterDesign()), 0);
    cell.m_nLevelFilter = 5;
    cell.MoveFirst();
    EXPECT_EQ(cell.GetLevel(), 9);  // the header's own level
    // The cursor of file is still at the end after VisitedTypes, where the getter answers 0.
    EXPECT_EQ(file.GetStyle(), 0);
    file.m_strElemKind = "*";
    file.MoveFirst();
    EXPECT_EQ(file.GetStyle(), 1);
    EXPECT_EQ(file.GetWeight(), 3);
    EXPECT_EQ(file.GetGroupCode(), 5);
    EXPECT_EQ(file.GetRGBColor(), RGB(255, 255, 0));
    file.MoveNext();
    file.MoveNext();
    file.MoveNext();
    EXPECT_TRUE(file.IsEOF());
    file.MoveNext();
    EXPECT_TRUE(file.IsEOF());
}

TEST(CDgnFile, LevelsBelongToEachDesign)
{
    CDgnFile a, b;
    ASSERT_GT(Load(a, FilterDesign()), 0);
    ASSERT_GT(Load(b, FilterDesign()), 0);
    a.LevelOff(-1);
    a.LevelOn(3);
    for (int level = 0; level < 64; ++level)
        EXPECT_EQ(a.IsLevelOn(level), level == 3) << level;
    EXPECT_TRUE(b.IsLevelOn(5));  // another design keeps its own switches
    // Creating another design must not reset the switches of those that exist.
    CDgnFile c;
    EXPECT_TRUE(a.IsLevelOn(3));
    EXPECT_FALSE(a.IsLevelOn(4));
    ASSERT_GT(Load(a, FilterDesign()), 0);
    EXPECT_TRUE(a.IsLevelOn(4));  // a new load switches every level on
    EXPECT_FALSE(a.IsLevelOn(64));
}

TEST(CDgnFile, BoundCountsTheOutlinedTypesOnly)
{
    DgnBuilder arcs;
    arcs.Add(DgnBuilder::Arc(0, 90, 1000, 1000, 0, 0)).Add(DgnElement(15, 1, 72).Range(0, 0, 5, 5));
    CDgnFile file;
    ASSERT_GT(Load(file, arcs.Bytes()), 0);
    // Arcs and type 15 do not count, so the bound keeps its starting values with the minimum above
    // the maximum; a caller must test for that before using it.
    EXPECT_EQ(file.GetBound().minx, DBL_MAX);
    EXPECT_EQ(file.GetBound().maxx, -DBL_MAX);

    ASSERT_GT(Load(file, FilterDesign()), 0);
    EXPECT_DOUBLE_EQ(file.GetBound().minx, 0);
    EXPECT_DOUBLE_EQ(file.GetBound().maxx, 5.01);
}

// One line from (x0, y0) to (x1, y1) in world units, as the cursor element of a design.
std::vector<std::uint8_t> OneLine(double x0, double y0, double x1, double y1)
{
    DgnBuilder design;
    design.Add(DgnBuilder::Line(static_cast<std::int32_t>(x0 * 1000), static_cast<std::int32_t>(y0 * 1000),
                                static_cast<std::int32_t>(x1 * 1000), static_cast<std::int32_t>(y1 * 1000)));
    return design.Bytes();
}

TEST(CDgnFile, PolylineObjectClipRules)
{
    struct Case {
        const char* what;
        double x0, y0, x1, y1;
        bool clip, centre;
        std::size_t contours;
        double firstX;  // first point of the outline
    };
    // The box is 0 to 10 on both axes. Clipping cuts a line at the edge, so 5 to 15 ends at x =
    // 10, and a line that only touches the edge still counts. Selection by centre takes a line
    // whole or not at all: centre (9 + 11) / 2 = 10 is out, (-1 + 1) / 2 = 0 is in. An element
    // centred on the side shared by two boxes is thus taken just once.
    const Case cases[] = {
        {"inside", 2, 2, 5, 5, true, false, 1, 2},
        {"touching the edge", 10, 2, 12, 5, true, false, 1, 10},
        {"partly outside", 5, 5, 15, 5, true, false, 1, 5},
        {"wholly outside", 11, 2, 15, 5, true, false, 0, 0},
        {"centre on max x", 9, 2, 11, 2, false, true, 0, 0},
        {"centre on min x", -1, 2, 1, 2, false, true, 1, -1},
        {"centre on max y", 2, 9, 2, 11, false, true, 0, 0},
        {"centre on min y", 2, -1, 2, 1, false, true, 1, 2},
        {"no rule", 50, 50, 60, 60, false, false, 1, 50},
    };
    for (const Case& c : cases) {
        CDgnFile file;
        ASSERT_GT(Load(file, OneLine(c.x0, c.y0, c.x1, c.y1)), 0);
        file.m_bClipByBound = c.clip;
        file.m_bSelectByCenter = c.centre;
        file.m_ClipBound = {0, 0, 10, 10};
        file.MoveFirst();
        CGeoPolyline out;
        file.GetPolylineObject(out, nullptr);
        ASSERT_EQ(out.Contours.size(), c.contours) << c.what;
        if (c.contours) {
            EXPECT_DOUBLE_EQ(out.Contours[0].Vertices[0].x, c.firstX) << c.what;
        }
        if (std::string(c.what) == "partly outside") {
            EXPECT_DOUBLE_EQ(out.Contours[0].Vertices.back().x, 10);
        }
    }
}

TEST(CDgnFile, PolylineObjectOfCellsAndSharedCells)
{
    DgnBuilder design;
    design.Add(DgnBuilder::Cell(0, 0));
    design.Add(DgnBuilder::Line(0, 0, 1000, 0).Complex());
    design.Add(DgnElement(17, 1, 62).Complex());
    design.Add(DgnBuilder::LineString(4, {{0, 0}, {0, 1000}, {1000, 1000}}).Complex());
    DgnElement definition(34, 1, 170);
    definition.Text(164, "SC1");
    design.Add(definition);
    design.Add(DgnBuilder::Line(0, 0, 500, 700).Complex());
    DgnElement instance(35, 1, 170);
    // The matrix (1, 0, 0, 1) leaves the shape unturned and unscaled, and the origin (1000, 2000)
    // moves it: the end (500, 700) becomes (1.5, 2.7).
    instance.Range(0, 0, 5000, 5000).Text(164, "SC1").NativeDouble(76, 1).NativeDouble(84, 0).NativeDouble(92, 0)
        .NativeDouble(100, 1).NativeLong(148, 1000).NativeLong(152, 2000);
    design.Add(instance);
    DgnElement missing(35, 1, 170);
    missing.Range(0, 0, 5000, 5000).Text(164, "NONE");
    design.Add(missing);
    CDgnFile file;
    ASSERT_GT(Load(file, design.Bytes()), 0);
    EXPECT_EQ(file.SharedCellDefCount(), 1);
    file.MoveFirst();
    CGeoPolyline out;
    file.GetPolylineObject(out, nullptr);
    // One contour for each of the two lines, none for the text. The same out holds 1 and then 0
    // contours below, so a call replaces what was there.
    ASSERT_EQ(out.Contours.size(), 2u);
    EXPECT_EQ(out.Contours[1].Vertices.size(), 3u);
    file.MoveNext();
    ASSERT_EQ(file.GetType(), 35);
    file.GetPolylineObject(out, nullptr);
    ASSERT_EQ(out.Contours.size(), 1u);
    EXPECT_DOUBLE_EQ(out.Contours[0].Vertices[0].x, 1.0);
    EXPECT_DOUBLE_EQ(out.Contours[0].Vertices[1].x, 1.5);
    EXPECT_DOUBLE_EQ(out.Contours[0].Vertices[1].y, 2.7);
    file.MoveNext();
    file.GetPolylineObject(out, nullptr);
    EXPECT_TRUE(out.Contours.empty());
}

TEST(CDgnFile, FindObjectWithinTolerance)
{
    DgnBuilder design;
    design.Add(DgnBuilder::Cell(10000, 20000));
    design.Add(DgnBuilder::Line(0, 0, 100000, 0));
    CDgnFile file;
    ASSERT_GT(Load(file, design.Bytes()), 0);
    CGeoViewPort vp;
    const RECT client{0, 0, 200, 100};
    vp.SetWindowInfo(&client, 0);
    // At 0.5 world units to the pixel, a tolerance of 3 pixels reaches 1.5 units. From (13, 24)
    // the cell at (10, 20) is 5 away, from (11, 21) only 1.414; the line along y = 0 is found from
    // 1.4 but not from 1.6.
    vp.SetLocation(50, 50, 0.5, 1);
    EXPECT_EQ(file.FindObject(&vp, 13, 24, 3).GetType(), 0);  // distance 5: not within 1.5
    EXPECT_EQ(file.FindObject(&vp, 11, 21, 3).GetType(), 2);  // 1.414
    EXPECT_EQ(file.FindObject(&vp, 50, 1.4, 3).GetType(), 3);
    EXPECT_FALSE(file.FindObject(&vp, 50, 1.6, 3));
}

TEST(CDgnFile, SgnImage)
{
    QTemporaryDir dir;
    const std::string path = (dir.path() + "/design.sgn").toStdString();
    DgnBuilder design;
    design.Add(DgnBuilder::Line(1000, 2000, 3000, 4000));
    design.Add(DgnElement(34, 1, 170).Text(164, "SC"));
    design.Add(DgnElement(35, 1, 170).Text(164, "SC"));
    design.Add(DgnElement(5, 1, 806));
    design.Add(DgnBuilder::Arc(0, 90, 1000, 1000, 0, 0));
    CDgnFile file;
    ASSERT_GT(Load(file, design.Bytes()), 0);
    ASSERT_EQ(file.WriteSgn(path.c_str()), 1);
    CDgnFile sgn;
    ASSERT_GT(sgn.SgnRead(path.c_str()), 0);
    // The saved design is already in PC form, and its bound is there without a call to
    // IntergraphToPC or InitBound.
    EXPECT_TRUE(sgn.m_bPCForm);
    sgn.m_strElemKind = "ANY";
    // The instance (35) and the colour table (5) are left out of the saved design; the definition
    // (34) stays.
    EXPECT_EQ(VisitedTypes(sgn), (std::vector<int>{9, 3, 34, 16}));
    EXPECT_DOUBLE_EQ(sgn.GetBound().minx, 1.0);
    EXPECT_DOUBLE_EQ(sgn.GetBound().maxy, 4.0);
    EXPECT_EQ(file.WriteSgn((dir.path() + "/no/such/folder/x.sgn").toStdString().c_str()), 0);
    EXPECT_EQ(sgn.SgnRead((dir.path() + "/missing.sgn").toStdString().c_str()), 0);
    EXPECT_TRUE(sgn.IsLoad());
}

TEST(CDgnFile, CopiesOwnTheirDesign)
{
    CDgnFile file;
    ASSERT_GT(Load(file, FilterDesign()), 0);
    file.MoveFirst();
    file.MoveNext();
    // Taken with the cursor on the second element. The copy must keep that place, but in its own
    // memory, since Reset then drops the design of the source.
    CDgnFile copy(file);
    file.Reset();
    EXPECT_FALSE(file.IsLoad());
    ASSERT_FALSE(copy.IsEOF());
    EXPECT_EQ(copy.GetType(), 2);
    copy.MoveFirst();
    EXPECT_EQ(copy.GetType(), 3);
    CDgnFile assigned;
    assigned = copy;
    EXPECT_EQ(VisitedTypes(assigned), (std::vector<int>{3, 2, 15}));
}

TEST(CDgnFile, ConversionOnceAndShift)
{
    DgnBuilder design;
    design.Add(DgnBuilder::Line(200000000, 500000000, 200001000, 500001000));
    CDgnFile file;
    auto bytes = design.Bytes();
    ASSERT_GT(file.ReadMemory(bytes.data(), static_cast<long>(bytes.size())), 0);
    file.IntergraphToPC();
    // The second call must change nothing, because converting numbers already in PC form would
    // garble them.
    file.IntergraphToPC();
    const Elem_union line = file.GetFirst().GetNext();
    EXPECT_EQ(line.Long(36), 200000000);
    EXPECT_EQ(line.Long(40), 500000000);
    // Works in place, so line, fetched before, shows the shifted numbers. InitBound was not called
    // here, so the shift also sets the bound.
    file.Move129to127();
    double x = 200000, y = 500000;
    Move129to127_Double(&x, &y);
    EXPECT_EQ(line.Long(36), static_cast<std::int32_t>(x * 1000));
    EXPECT_EQ(line.Long(40), static_cast<std::int32_t>(y * 1000));
    EXPECT_NEAR(file.GetBound().minx, x, 1e-3);

    // The shift converts a design still in file form first.
    CDgnFile direct;
    // The same bytes load a second time, which works only if the first object converted a copy of
    // its own.
    ASSERT_GT(direct.ReadMemory(bytes.data(), static_cast<long>(bytes.size())), 0);
    direct.Move129to127();
    EXPECT_EQ(direct.GetFirst().GetNext().Long(36), static_cast<std::int32_t>(x * 1000));
}

TEST(DgnShift, PointBetweenBelts)
{
    DgnMessageCapture capture;
    double x = 200000, y = 500000;
    Move129to127_Double(&x, &y);
    // cs2cs +proj=tmerc +ellps=bessel +lat_0=38 +lon_0=129d0'10.405"E +x_0=200000 +y_0=500000 to lon_0 127d0'10.405"E
    EXPECT_NEAR(x, 375652.5946, 0.01);
    EXPECT_NEAR(y, 501887.8766, 0.01);
    Move127to129_Double(&x, &y);
    EXPECT_NEAR(x, 200000, 0.01);
    EXPECT_NEAR(y, 500000, 0.01);
    long lx = 200000000, ly = 500000000;
    Move129to127_Long(&lx, &ly);
    EXPECT_NEAR(lx, 375652595, 10);
    EXPECT_NEAR(ly, 501887877, 10);
    EXPECT_TRUE(capture.messages.empty());
}

}  // namespace

namespace {

TEST(CDgnFile, Identify)
{
    const auto design = DgnBuilder().Bytes();
    EXPECT_EQ(CDgnFile::Identify(design.data(), design.size()), io::FileIdentity::Yes);
    const auto threeD = DgnBuilder(true).Bytes();
    EXPECT_EQ(CDgnFile::Identify(threeD.data(), threeD.size()), io::FileIdentity::Yes);
    EXPECT_EQ(CDgnFile::Identify(design.data(), 20), io::FileIdentity::Unsure);  // the header cut short
    // Two bytes that are no known header still give Unsure; No is the answer for a single byte and
    // for a null pointer, even with a length of 10.
    const std::uint8_t other[4] = {0x01, 0x03, 0xFF, 0xFF};
    EXPECT_EQ(CDgnFile::Identify(other, 4), io::FileIdentity::Unsure);
    EXPECT_EQ(CDgnFile::Identify(other, 1), io::FileIdentity::No);
    EXPECT_EQ(CDgnFile::Identify(nullptr, 10), io::FileIdentity::No);
}

}  // namespace
