// The shapefile layer against what GDAL reads from the same files (written by ogr2ogr, listed by
// ogrinfo), its opening rules and refusals, records, relations, drawing, legend and hit test.
#include "maplib/core/CGeoViewPort.h"
#include "maplib/core/GeometryUtilities.h"
#include "maplib/formats/shape/CGeoXShapeFile.h"

#include "tests/maplib/DiagnosticCapture.h"
#include "tests/maplib/formats/shape/ShapeFixture.h"
#include "tests/support/ScriptedInteraction.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>

namespace {

using namespace shapefixture;
namespace fs = std::filesystem;

// One type per CSV column, in the order of Head, with the geometry column counted too.
// "Real(10.2)" is a number ten characters wide with two decimals, which is why the areas in the
// data keep to two decimal places.
const std::string Types = "\"WKT\",\"String(20)\",\"Real(10.2)\",\"Integer\",\"Date\"\n";
// WKT becomes the geometry and the other four columns become table fields, so a layer made from
// these rows has NAME, AREA, CNT and DAY as fields 0 to 3. Tests that read field 0 or expect four
// fields rely on this order.
const std::string Head = "WKT,NAME,AREA,CNT,DAY\n";

// Our fields of the current record, as ogrinfo would print them: numbers trimmed, dates as they are.
std::vector<std::pair<std::string, std::string>> OurFields(CGeoXShapeFile& layer)
{
    // Filled in field order, so comparing this list with the one from TheirFields checks the order
    // of the fields as well as their names and values.
    std::vector<std::pair<std::string, std::string>> fields;
    for (int f = 0; f < layer.GetFieldCount(); ++f) {
        std::string name, value;
        layer.GetFieldName(f, name);
        layer.GetFieldValue(f, value);
        fields.emplace_back(name, Trim(value));
    }
    return fields;
}

// Brings ogrinfo's values to the form the table stores. Only DAY differs: ogrinfo prints
// 2020/03/04 where the table holds 20200304, so the slashes are taken out.
std::vector<std::pair<std::string, std::string>> TheirFields(const Feature& feature)
{
    std::vector<std::pair<std::string, std::string>> fields;
    // The pair is bound by value, so erasing the slashes changes a copy and the const feature
    // stays as ogrinfo gave it.
    for (auto [name, value] : feature.fields) {
        if (name == "DAY")
            value.erase(std::remove(value.begin(), value.end(), '/'), value.end());
        fields.emplace_back(name, value);
    }
    return fields;
}

// Our geometry of a record as point groups with hole flags (polygons), to compare with the WKT.
void ExpectSameGeometry(CGeoXShapeFile& layer, const ShapeElem* elem, const std::string& wkt, int record)
{
    const std::vector<WktGroup> groups = WktGroups(wkt);
    // The switch is on the group and not on the type itself, so a Z polygon is compared in the
    // SHPT_POLYGON case. Only x and y are compared; heights are not.
    switch (ShapeGroup(elem->GetShapeType())) {
    case SHPT_POINT: {
        CGeoPoint point;
        layer.GetGeoPoint(point, elem);
        // A failed ASSERT here returns from this helper alone. The walk in ExpectSameAsOgr goes on
        // with the next record, which is why the record number is added to the failures.
        ASSERT_EQ(groups.size(), 1u) << record;
        EXPECT_DOUBLE_EQ(point.X, groups[0].points[0].first) << record;
        EXPECT_DOUBLE_EQ(point.Y, groups[0].points[0].second) << record;
        break;
    }
    case SHPT_MULTIPOINT: {
        CGeoMultiPoints points;
        layer.GetGeoMultiPoints(points, elem);
        // The points of the groups are laid end to end, so the comparison does not depend on
        // whether the WKT reader puts them in one group or in several.
        std::vector<std::pair<double, double>> theirs;
        for (const WktGroup& g : groups)
            theirs.insert(theirs.end(), g.points.begin(), g.points.end());
        ASSERT_EQ(points.Points.size(), theirs.size()) << record;
        for (std::size_t i = 0; i < theirs.size(); ++i) {
            EXPECT_DOUBLE_EQ(points.Points[i].x, theirs[i].first) << record;
            EXPECT_DOUBLE_EQ(points.Points[i].y, theirs[i].second) << record;
        }
        EXPECT_DOUBLE_EQ(points.Bound.minx, elem->MinX());
        break;
    }
    case SHPT_ARC:
    case SHPT_POLYGON: {
        std::vector<CGeoContour> contours;
        // Stays empty for lines, which have no holes; the hole check further down is skipped by
        // that.
        std::vector<int> holes;
        if (ShapeGroup(elem->GetShapeType()) == SHPT_ARC) {
            CGeoPolyline line;
            layer.GetGeoPolyline(line, elem);
            contours = line.Contours;
        } else {
            CGeoPolygon polygon;
            layer.GetGeoPolygon(polygon, elem);
            contours = polygon.Contours;
            holes = polygon.HoleFlags;
        }
        // The sizes are asserted before the loops because groups and contours are indexed
        // together. Rings and vertices must also come in the same order as in the WKT, since
        // nothing is sorted here.
        ASSERT_EQ(contours.size(), groups.size()) << record;
        for (std::size_t k = 0; k < groups.size(); ++k) {
            ASSERT_EQ(contours[k].Vertices.size(), groups[k].points.size()) << record << " part " << k;
            for (std::size_t i = 0; i < groups[k].points.size(); ++i) {
                EXPECT_DOUBLE_EQ(contours[k].Vertices[i].x, groups[k].points[i].first) << record;
                EXPECT_DOUBLE_EQ(contours[k].Vertices[i].y, groups[k].points[i].second) << record;
            }
            if (!holes.empty()) {
                // The first ring of a polygon is its outline and the later ones are holes. For the
                // first record of Polygons, positions 0, 1 and 2 give the flags 0, 1 and 1.
                EXPECT_EQ(holes[k], groups[k].positionInParent > 0 ? 1 : 0) << record << " part " << k;
            }
        }
        break;
    }
    // A null shape ends up here too, so the data given to ExpectSameAsOgr must have a geometry in
    // each live record.
    default:
        ADD_FAILURE() << "no geometry in record " << record;
    }
}

// Every live record of the layer equals the feature ogrinfo lists at the same place.
void ExpectSameAsOgr(const std::string& shp, int expectedKind, std::size_t expectedCount)
{
    // ogrinfo's count is checked against a number written in the test, so an empty listing cannot
    // pass as a match with an empty layer.
    const std::vector<Feature> features = OgrInfo(shp);
    ASSERT_EQ(features.size(), expectedCount) << shp;
    CGeoXShapeFile layer;
    ASSERT_EQ(layer.Open(shp.c_str()), 1);
    EXPECT_EQ(layer.GetFileShapeType(), expectedKind);
    // Counts live records only, while the layer's record index counts deleted ones too. With
    // record 1 of three deleted, records 0 and 2 are compared with features 0 and 1.
    std::size_t next = 0;
    for (layer.MoveFirst(); !layer.IsEOF(); layer.MoveNext()) {
        if (layer.IsDeleted(layer.GetCurrentRecordIndex())) {
            // Starts with text, so the check fails if GetFieldValue leaves the string untouched
            // instead of emptying it.
            std::string value = "x";
            layer.GetFieldValue(0, value);
            EXPECT_EQ(value, "");
            continue;
        }
        // Guards the index below: a layer with more live records than ogrinfo lists stops here
        // instead of reading past the vector.
        ASSERT_LT(next, features.size());
        EXPECT_EQ(OurFields(layer), TheirFields(features[next])) << "record " << layer.GetCurrentRecordIndex();
        ExpectSameGeometry(layer, layer.GetCurrentElement(), features[next].geometry, layer.GetCurrentRecordIndex());
        ++next;
    }
    // Catches the opposite case, a layer that reaches its end before ogrinfo's list does.
    EXPECT_EQ(next, features.size());
}

// The rows mix Korean and plain names, negative coordinates and a zero area, so one comparison
// covers text conversion, signs and number padding.
const std::string Points = Head + "\"POINT (1 2)\",서울,1.5,42,2020-03-04\n\"POINT (-3.25 7)\",abc,12345.25,-7,1999-12-31\n"
                                  "\"POINT (100 200)\",가나다라,0,0,2001-01-01\n";
// The second row has a single point but must still read as a multipoint, not as a point.
const std::string MultiPoints = Head + "\"MULTIPOINT (1 2,3 4,5 6)\",한글,2.25,1,2020-01-02\n\"MULTIPOINT (-1 -2)\",x,3,2,2021-02-03\n";
// One row has a single part and the other has two parts of two and three points, so the part
// starts matter in the second record.
const std::string Lines = Head + "\"LINESTRING (0 0,10 0,10 10)\",도로,1,1,2020-01-01\n"
                                 "\"MULTILINESTRING ((0 0,1 1),(5 5,6 7,8 9))\",길,2,2,2020-01-02\n";
// The first polygon covers 0..10 with holes at 2..4 and 6..8: three rings of five points, 15 in
// all. The other two are single rings at 20..30 and 40..41. Tests below depend on these places, on
// the point counts and on the record sizes that follow from them.
const std::string Polygons = Head +
                             "\"POLYGON ((0 0,0 10,10 10,10 0,0 0),(2 2,4 2,4 4,2 4,2 2),(6 6,8 6,8 8,6 8,6 6))\",서울,1.5,42,2020-03-04\n"
                             "\"POLYGON ((20 20,20 30,30 30,30 20,20 20))\",abc,12345.25,-7,1999-12-31\n"
                             "\"POLYGON ((40 40,40 41,41 41,41 40,40 40))\",가나다라,0,0,2001-01-01\n";
// The second ring is a triangle of four points, so the two records differ in length as well as in
// place.
const std::string PolygonsZ = Head + "\"POLYGON Z ((0 0 1,0 10 1,10 10 2,10 0 1,0 0 1))\",높이,7.5,3,2022-05-06\n"
                                     "\"POLYGON Z ((20 20 5,20 30 6,30 30 7,20 20 5))\",낮음,-1.25,-3,2022-05-07\n";

TEST(ShapeVsOgr, EveryKindReadsAsGdalReadsIt)
{
    Folder folder;
    ExpectSameAsOgr(folder.Shapefile("points", Points, Types), SHPT_POINT, 3);
    ExpectSameAsOgr(folder.Shapefile("multipoints", MultiPoints, Types), SHPT_MULTIPOINT, 2);
    ExpectSameAsOgr(folder.Shapefile("lines", Lines, Types, "-nlt MULTILINESTRING"), SHPT_ARC, 2);
    ExpectSameAsOgr(folder.Shapefile("polygons", Polygons, Types), SHPT_POLYGON, 3);
    ExpectSameAsOgr(folder.Shapefile("polygonsz", PolygonsZ, Types), SHPT_POLYGONZ, 2);
}

// The table is changed on disk before the layer is opened. ogrinfo then lists two features, while
// the layer still counts three records and reports number 1 as deleted.
TEST(ShapeVsOgr, ADeletedRecordIsServedAsGdalSkipsIt)
{
    Folder folder;
    const std::string shp = folder.Shapefile("polygons", Polygons, Types);
    std::string dbf = ReadBytes(folder.Path("polygons.dbf"));
    // The table header holds its own length at byte 8 and the record length at byte 10, both as
    // 16-bit numbers. They are read from the file because the record length depends on the field
    // widths ogr2ogr chose.
    std::int16_t headerLength, recordLength;
    std::memcpy(&headerLength, dbf.data() + 8, 2);
    std::memcpy(&recordLength, dbf.data() + 10, 2);
    // A record starts with its deletion flag. Record i starts at headerLength + i * recordLength,
    // so this sum is the flag of record 1, the second one.
    dbf[static_cast<std::size_t>(headerLength + recordLength)] = '*';
    WriteText(folder.Path("polygons.dbf"), dbf);
    ExpectSameAsOgr(shp, SHPT_POLYGON, 2);
    CGeoXShapeFile layer;
    ASSERT_EQ(layer.Open(shp.c_str()), 1);
    EXPECT_TRUE(layer.IsDeleted(1));
    EXPECT_EQ(layer.GetCount(), 3);
}

// ---- opening

class ShapeOpen : public ::testing::Test {
protected:
    // Each test gets a fixture of its own, so a test may overwrite or remove x.shp, x.shx and
    // x.dbf without harm to the others.
    void SetUp() override { shp = folder.Shapefile("x", Polygons, Types); }
    Folder folder;
    std::string shp;
};

TEST_F(ShapeOpen, TheNamesOfTheThreeFiles)
{
    CGeoXShapeFile layer;
    // Without extension: ".SHP", ".SHX", ".DBF" appended, found whatever their case.
    ASSERT_EQ(layer.Open(folder.Path("x").c_str()), 1);
    // The layer reports the name found on disk, here in lower case, and not the path with the
    // upper-case extension it tried.
    EXPECT_EQ(layer.GetMainFileName(), folder.Path("x.shp"));
    EXPECT_EQ(layer.GetIndexFileName(), folder.Path("x.shx"));
    EXPECT_EQ(layer.GetTableFileName(), folder.Path("x.dbf"));
    EXPECT_EQ(layer.GetFieldCount(), 4);
    ASSERT_EQ(layer.Open(shp.c_str()), 1);
    EXPECT_EQ(layer.GetIndexFileName(), folder.Path("x.shx"));
    // x.dbf names the main file x.dbf.SHP.
    for (const char* ext : {"shp", "shx", "dbf"})
        fs::copy_file(folder.Path(std::string("x.") + ext), folder.Path(std::string("x.dbf.") + ext));
    CGeoXShapeFile other;
    ASSERT_EQ(other.Open(folder.Path("x.dbf").c_str()), 1);
    EXPECT_EQ(other.GetMainFileName(), folder.Path("x.dbf.shp"));
    EXPECT_EQ(other.GetTableFileName(), folder.Path("x.dbf.dbf"));
    EXPECT_EQ(other.GetKindCode(), 41);
    // Names in upper case are found from a lower-case path too.
    for (const auto& [from, to] : {std::pair{"x.shp", "Y.SHP"}, std::pair{"x.shx", "Y.SHX"}, std::pair{"x.dbf", "Y.DBF"}})
        fs::copy_file(folder.Path(from), folder.Path(to));
    CGeoXShapeFile upper;
    ASSERT_EQ(upper.Open(folder.Path("y.shp").c_str()), 1);
    // Again the names are those on disk: the path asked for was y.shp, the file is Y.SHP.
    EXPECT_EQ(upper.GetMainFileName(), folder.Path("Y.SHP"));
    EXPECT_EQ(upper.GetTableFileName(), folder.Path("Y.DBF"));
    EXPECT_EQ(upper.GetFieldCount(), 4);
}

// A move before the first record is not clamped to it. The layer has no current record afterwards,
// and the reads below must answer with empty, null or zero values.
TEST_F(ShapeOpen, MovingOutsideTheLayerLeavesNoRecord)
{
    CGeoXShapeFile layer;
    ASSERT_EQ(layer.Open(shp.c_str()), 1);
    layer.Move(-1);
    EXPECT_EQ(layer.GetCurrentElement(), nullptr);
    std::string value = "x";
    layer.GetFieldValue(0, value);
    EXPECT_EQ(value, "");
    EXPECT_EQ(layer.GetValuePtr(0), nullptr);
    // Starts at 1 so that the check shows GetCenter writing a zero, not just leaving the variable
    // alone.
    double x = 1, y = 1;
    layer.GetCenter(&x, &y);
    EXPECT_EQ(x, 0);
}

TEST_F(ShapeOpen, TheIndexGivesTheRecordCount)
{
    const std::string shx = ReadBytes(folder.Path("x.shx"));
    // The index length is a big-endian count of 16-bit words in bytes 24 to 27. An entry is 8
    // bytes, or 4 words, so three entries give 50 + 3 * 4 = 62, which fits in the lowest byte.
    EXPECT_EQ(static_cast<unsigned char>(shx[27]), 62);  // 50 words of header and three entries
    CGeoXShapeFile layer;
    ASSERT_EQ(layer.Open(shp.c_str()), 1);
    EXPECT_EQ(layer.GetCount(), 3);
    // The right edge of the third polygon, 40..41, which is the furthest in the file.
    EXPECT_DOUBLE_EQ(layer.MaxX(), 41);
    EXPECT_EQ(layer.GetCurrentRecordIndex(), 0);
    // One past the last record: this is the state in which a MoveNext loop ends, with EOF set and
    // no current element.
    layer.Move(3);
    EXPECT_EQ(layer.IsEOF(), 1);
    EXPECT_EQ(layer.GetCurrentElement(), nullptr);
}

TEST_F(ShapeOpen, AnotherFileCodeIsRefusedSilently)
{
    std::string bytes = ReadBytes(shp);
    // The file code is a big-endian number in the first four bytes; clearing byte 3 changes its
    // lowest part and leaves the rest of the header valid.
    bytes[3] = 0;
    WriteText(shp, bytes);
    // Installed without a queued answer, so that a message box would be recorded. This refusal is
    // told by the return value alone, unlike the refusals in the next test.
    auto scripted = ScriptedInteraction::Install();
    CGeoXShapeFile layer;
    EXPECT_EQ(layer.Open(shp.c_str()), 0);
    EXPECT_TRUE(scripted->Messages().empty());
}

TEST_F(ShapeOpen, FilesThatDoNotFitAreRefusedAndTheLayerKept)
{
    const std::string good = ReadBytes(shp);
    const std::string goodIndex = ReadBytes(folder.Path("x.shx"));
    struct Case {
        const char* name;
        std::string shp;
        std::string shx;
        std::string message;
    };
    std::string partPast = good;
    // The record starts at 100 with an 8-byte header. In its content the type takes 4 bytes, the
    // box 32 and the part count 4, so the point count is at 8 + 40 = 48, lowest byte first.
    partPast[100 + 48] = 100;  // the first record claims 100 points
    std::string startPast = good;
    // The part starts follow the point count from byte 52, 4 bytes each, so 56 is the second one.
    // Point 50 does not exist in a record of 15 points.
    startPast[100 + 56] = 50;  // its second part starts past its points
    std::string entryPast = goodIndex;
    // Entries start at 100 and are 8 bytes long. Byte 1 of the big-endian offset counts 65536
    // words, so 0x7F moves the offset more than 16 million bytes into a file of 676.
    entryPast[100 + 8 + 1] = 0x7F;  // the second entry points far past the main file
    std::string indexLength = goodIndex;
    // Byte 26 counts 256 words, so the length becomes 16 * 256 + 62 = 4158 words, or 8316 bytes.
    // That would be (8316 - 100) / 8 = 1027 entries where the file has three.
    indexLength[26] = 0x10;  // the index claims more entries than it holds
    // The damaged files get a name of their own, so the files of the layer that must survive stay
    // as they are.
    const std::string bad = folder.Path("bad.shp");
    const std::string mainRefused = bad + " 파일을 오픈할 수 없습니다.(PATH 2)";
    // The main file's refusal points at the record the index entry leads to.
    const auto recordAt = [](const std::string& index, int entry) {
        // An offset is stored big-endian in 16-bit words, hence the factor 2. The first entry
        // holds 50, which gives byte 100, right after the main header. The index is passed in
        // because one case has a damaged entry and expects the offset that entry leads to.
        const auto* p = reinterpret_cast<const unsigned char*>(index.data()) + 100 + 8 * entry;
        return "\n(offset " + std::to_string(2 * (std::uint64_t{p[0]} << 24 | p[1] << 16 | p[2] << 8 | p[3])) + ")";
    };
    // The first four cases are reported against the main file, even the one whose index entry is
    // wrong. The last two are reported against the index: 24 is where its length field starts, and
    // 60 is where the cut file ends.
    const std::vector<Case> cases = {
        {"cut in the records", good.substr(0, good.size() - 30), goodIndex, mainRefused + recordAt(goodIndex, 2)},
        {"points past the record", partPast, goodIndex, mainRefused + recordAt(goodIndex, 0)},
        {"part start past the points", startPast, goodIndex, mainRefused + recordAt(goodIndex, 0)},
        {"entry past the main file", good, entryPast, mainRefused + recordAt(entryPast, 1)},
        {"index shorter than it claims", good, indexLength,
         folder.Path("bad.shx") + " 파일을 오픈할 수 없습니다.(PATH 2)\n(offset 24)"},
        {"index header cut", good, goodIndex.substr(0, 60),
         bad + ".IDX 파일을 오픈할 수 없습니다.(PATH 2)\n(" + folder.Path("bad.shx") + ", offset 60)"},
    };
    auto scripted = ScriptedInteraction::Install();
    CGeoXShapeFile layer;
    ASSERT_EQ(layer.Open(shp.c_str()), 1);
    // Moves off the first record, so a refused Open that reset the position would be noticed by
    // the index check in the loop.
    layer.Move(1);
    for (const Case& c : cases) {
        // Both files are written anew in each round, so the damage of one case does not carry over
        // to the next.
        WriteText(bad, c.shp);
        WriteText(folder.Path("bad.shx"), c.shx);
        // A refusal asks the user once, so one answer is queued before each Open.
        scripted->AnswerMsgBox();
        EXPECT_EQ(layer.Open(bad.c_str()), 0) << c.name;
        ASSERT_FALSE(scripted->Messages().empty()) << c.name;
        EXPECT_EQ(scripted->Messages().back().toStdString(), c.message) << c.name;
        // The layer is still the one opened before.
        EXPECT_EQ(layer.GetCount(), 3) << c.name;
        EXPECT_EQ(layer.GetMainFileName(), shp) << c.name;
        EXPECT_EQ(layer.GetCurrentRecordIndex(), 1) << c.name;
    }
    scripted->AnswerMsgBox();
    EXPECT_EQ(layer.Open(folder.Path("missing.shp").c_str()), 0);
    // The index that is not there is named.
    EXPECT_TRUE(scripted->Messages().back().startsWith(QStringLiteral(".IDX 파일을 오픈할 수 없습니다.\n(")));
    EXPECT_TRUE(scripted->Messages().back().contains(QStringLiteral("missing"))) << scripted->Messages().back().toStdString();
}

// A record the reader refuses is told to Diagnostics as a reason, with its record number and the values
// that do not fit, beside the message of the file it refuses.
TEST_F(ShapeOpen, ARefusedRecordIsToldWithItsNumberAndValues)
{
    const std::string good = ReadBytes(shp);
    // The sizes follow from the layout: 8 bytes of record header, 44 of fixed content, 4 for a
    // part and 16 for a point. The first record is 8 + 44 + 3 * 4 + 15 * 16 = 304, the others 8 +
    // 44 + 4 + 5 * 16 = 136. The expected texts below hold only for these sizes.
    ASSERT_EQ(good.size(), 676u);  // records of 304, 136 and 136 bytes after the 100-byte header
    std::string partPast = good;
    partPast[100 + 48] = 100;  // the first record claims 100 points
    std::string startPast = good;
    startPast[100 + 56] = 50;  // its second part starts past its points
    std::string startBack = good;
    // The parts started at 0, 5 and 10. Now they start at 0, 10 and 3: both changed values lie
    // within the 15 points, so only the order is wrong.
    startBack[100 + 56] = 10;
    startBack[100 + 60] = 3;  // its third part starts before its second
    struct Case {
        const char* name;
        std::string shp;
        std::int64_t record;
        std::string told;
    };
    // Records are numbered from 1 and parts from 0. With 100 points the first record needs 8 + 44
    // + 12 + 1600 = 1664 bytes. The third starts at 100 + 304 + 136 = 540 and needs 136, so it
    // ends at 676, past the 646 bytes left after the cut.
    const std::vector<Case> cases = {
        {"points past the file", partPast, 1, "shape type 5, nParts=3, nPoints=100: needs 1664 bytes from offset 100, the file holds 676"},
        {"part start past the points", startPast, 1, "shape type 5, nParts=3, nPoints=15: part 1 starts at point 50, past the points"},
        {"part start going back", startBack, 1,
         "shape type 5, nParts=3, nPoints=15: part 2 starts at point 3, before the start of the part before it, 10"},
        {"cut in the records", good.substr(0, good.size() - 30), 3,
         "shape type 5, nParts=1, nPoints=5: needs 136 bytes from offset 540, the file holds 646"},
    };
    const std::string bad = folder.Path("bad.shp");
    // One copy of the index serves all the cases, since the damage is in the main file each time.
    std::filesystem::copy_file(folder.Path("x.shx"), folder.Path("bad.shx"));
    for (const Case& c : cases) {
        WriteText(bad, c.shp);
        // Made inside the loop and before the Open, so it holds the diagnostics of one case and
        // the count of one reason below is exact.
        DiagnosticCapture capture;
        CGeoXShapeFile layer;
        EXPECT_EQ(layer.Open(bad.c_str()), 0) << c.name;
        const std::vector<std::string> reasons = capture.Texts(DiagnosticLevel::Reason);
        ASSERT_EQ(reasons.size(), 1u) << c.name;
        EXPECT_EQ(reasons[0], "shape refused: " + c.told) << c.name;
        // The assertion above has shown that there is one reason, so the search finds it and the
        // iterator can be dereferenced.
        const auto reason = std::find_if(capture.records.begin(), capture.records.end(),
                                         [](const Diagnostic& d) { return d.level == DiagnosticLevel::Reason; });
        EXPECT_EQ(reason->Context(), bad + ", record " + std::to_string(c.record)) << c.name;
        // The message of the refused file is the one it always was.
        EXPECT_EQ(capture.Texts(DiagnosticLevel::Message), std::vector<std::string>{bad + " 파일을 오픈할 수 없습니다.(PATH 2)"})
            << c.name;
    }
}

// The table is optional, unlike the main file and the index: Open still returns 1 after one
// message. The record count comes from the index, so moving and the geometry work without it.
TEST_F(ShapeOpen, WithoutATableTheLayerOpensWithNoFields)
{
    fs::remove(folder.Path("x.dbf"));
    auto scripted = ScriptedInteraction::Install();
    scripted->AnswerMsgBox();
    CGeoXShapeFile layer;
    ASSERT_EQ(layer.Open(shp.c_str()), 1);
    EXPECT_EQ(scripted->Messages().size(), 1u);
    EXPECT_EQ(layer.GetFieldCount(), 0);
    std::string value = "x";
    layer.GetFieldValue("NAME", value);
    EXPECT_EQ(value, "");
    layer.MoveNext();
    EXPECT_EQ(layer.GetCurrentRecordIndex(), 1);
    // The second polygon has one ring of five points, so the geometry did move on with the record.
    EXPECT_EQ(layer.GetCurrentElement()->GetPointCount(), 5);
}

TEST_F(ShapeOpen, CopiesShareTheImagesAndWalkOnTheirOwn)
{
    CGeoXShapeFile layer;
    ASSERT_EQ(layer.Open(shp.c_str()), 1);
    // The copy has its own current record for the geometry and for the table alike: after its
    // Move(2) the original still reads the name of record 0.
    CGeoXShapeFile copy(layer);
    copy.Move(2);
    EXPECT_EQ(layer.GetCurrentRecordIndex(), 0);
    std::string a, b;
    layer.GetFieldValue("NAME", a);
    copy.GetFieldValue("NAME", b);
    EXPECT_EQ(a, "서울");
    EXPECT_EQ(b, "가나다라");
}

// The main file is read by records: a SetPoints edit is held by the layer's record source, so it stays
// when the layer moves away and back, shows in a copy's next Move and in GetNext, and never reaches the
// file (a layer opened afresh reads the file's points).
TEST_F(ShapeOpen, AnEditStaysInMemoryForTheLayerAndItsCopies)
{
    // The fixture's own shapefile has polygons; this test uses lines, whose first record has just
    // three points to replace.
    Folder lines;
    const std::string path = lines.Shapefile("e", Lines, Types);
    CGeoXShapeFile layer;
    ASSERT_EQ(layer.Open(path.c_str()), 1);
    // Made before the edit on purpose: the copy can show the new points only if both layers share
    // one record source.
    CGeoXShapeFile copy(layer);
    ShapeElem* first = layer.GetCurrentElement();
    ASSERT_EQ(first->GetPointCount(), 3);
    const tagXPOINT_DBL moved[3] = {{-1, -2}, {-3, -4}, {-5, -6}};
    ASSERT_EQ(first->SetPoints(moved, 3), 1);
    // Leaves the record and comes back, so the checks read it from the record source again and not
    // from the element that was edited.
    layer.MoveNext();
    layer.MoveFirst();
    EXPECT_DOUBLE_EQ(layer.GetCurrentElement()->GetPoint(2).y, -6);
    // The bounds are worked out from the new points: the smallest x of -1, -3 and -5.
    EXPECT_DOUBLE_EQ(layer.GetCurrentElement()->MinX(), -5);
    copy.Move(1);
    copy.Move(0);
    EXPECT_DOUBLE_EQ(copy.GetCurrentElement()->GetPoint(1).x, -3);
    // The record after the edited one is the file's; the one before it leads to the edit.
    EXPECT_DOUBLE_EQ(layer.GetElement(0).GetNext().GetPoint(0).x, layer.GetElement(1).GetPoint(0).x);
    CGeoXShapeFile afresh;
    ASSERT_EQ(afresh.Open(path.c_str()), 1);
    // The third point of the first line is (10, 10) in the file, against the y of -6 held in
    // memory by the other two layers.
    EXPECT_DOUBLE_EQ(afresh.GetCurrentElement()->GetPoint(2).y, 10);
}

// ---- records

TEST_F(ShapeOpen, RecordGeometryOperations)
{
    // Two lines are used: one with two points on the x axis, where positions are easy to work out,
    // and one with five, for the calls that take a point count.
    Folder lines;
    const std::string path = lines.Shapefile(
        "l", Head + "\"LINESTRING (0 0,10 0)\",a,1,1,2020-01-01\n\"LINESTRING (-1 -1,-2 -5,-3 -2,-4 -4,-5 -3)\",b,1,1,2020-01-01\n", Types);
    auto scripted = ScriptedInteraction::Install();
    CGeoXShapeFile layer;
    ASSERT_EQ(layer.Open(path.c_str()), 1);
    ShapeElem* two = layer.GetCurrentElement();
    double x = 0, y = 0, angle = 0, length = 0;
    two->TextPos(&x, &y, &angle);
    EXPECT_DOUBLE_EQ(x, 5);
    EXPECT_DOUBLE_EQ(y, 0);
    // The text sits at the middle of the segment, and its angle is taken from the second point
    // back to the first: 0 - 10 = -10 in x and 0 in y.
    EXPECT_DOUBLE_EQ(angle, CalcAngle(-10, 0));
    two->GetLength(&length);
    EXPECT_DOUBLE_EQ(length, 10);
    x = y = angle = 99;
    // The distance is the whole length of the line, 10, and is already refused. The outputs then
    // keep the values they had, so a caller must look at the result before using them.
    EXPECT_EQ(two->GetWantDistPos(&x, &y, &angle, 10), 0);
    EXPECT_DOUBLE_EQ(x, 99);
    // A negative distance is accepted and continues the first segment backwards: 2 before (0, 0)
    // is x = -2.
    EXPECT_EQ(two->GetWantDistPos(&x, &y, &angle, -2), 1);
    EXPECT_DOUBLE_EQ(x, -2);
    EXPECT_EQ(two->GetWantDistPos(&x, &y, &angle, 2.5), 1);
    EXPECT_DOUBLE_EQ(x, 2.5);

    layer.MoveNext();
    ShapeElem* five = layer.GetCurrentElement();
    tagXPOINT_DBL points[5];
    scripted->AnswerMsgBox();
    // With room for two of the five points, GetPoints fills those two, returns 2 and tells the
    // user. The array is not written past the room given.
    EXPECT_EQ(five->GetPoints(points, 2), 2);
    // The record is named by its number.
    EXPECT_EQ(scripted->Messages().back(), QStringLiteral("최대 포인트 수가 부족합니다. in ShapeElem::GetPoints\n(record 2)"));
    EXPECT_DOUBLE_EQ(points[1].y, -5);
    EXPECT_EQ(five->GetPoints(points, 5), 5);
    // The extremes are spread over different points: the smallest x is in the second, the smallest
    // y in the third. All values are negative, so a maximum that started from zero would come out
    // as 0 and not as -10.
    const tagXPOINT_DBL moved[5] = {{-10, -10}, {-20, -11}, {-12, -30}, {-11, -12}, {-15, -15}};
    EXPECT_EQ(five->SetPoints(moved, 5), 1);
    EXPECT_DOUBLE_EQ(five->MinX(), -20);
    EXPECT_DOUBLE_EQ(five->MaxX(), -10);
    EXPECT_DOUBLE_EQ(five->MaxY(), -10);
    EXPECT_DOUBLE_EQ(five->MinY(), -30);
    scripted->AnswerMsgBox();
    // SetPoints takes no partial list: four points for a record of five are refused with 0, where
    // GetPoints with too little room still gives a part.
    EXPECT_EQ(five->SetPoints(moved, 4), 0);
    EXPECT_EQ(scripted->Messages().back(), QStringLiteral("포인트 수가 일치하지 않습니다. in ShapeElem::SetPoints\n(record 2)"));
    EXPECT_DOUBLE_EQ(five->GetPoint(0).x, -10);
}

TEST(ShapeRecords, PointsAndPolygonsAnswerByTheirKind)
{
    Folder folder;
    CGeoXShapeFile points;
    ASSERT_EQ(points.Open(folder.Shapefile("p", Points, Types).c_str()), 1);
    points.Move(1);
    EXPECT_DOUBLE_EQ(points.GetCurrentElement()->MinX(), -3.25);
    EXPECT_DOUBLE_EQ(points.GetCurrentElement()->MaxX(), -3.25);
    CGeoXShapeFile polygons;
    ASSERT_EQ(polygons.Open(folder.Shapefile("q", Polygons, Types).c_str()), 1);
    double x = 0, y = 0;
    // The middle of the first polygon's 0..10.
    polygons.GetCenter(&x, &y);
    EXPECT_DOUBLE_EQ(x, 5);
    // Checked loosely, by the polygon's bounds, because the exact point this variant chooses is
    // not fixed here.
    polygons.GetCurrentElement()->Center(&x, &y, 1);
    EXPECT_TRUE(x > 0 && x < 10 && y > 0 && y < 10);
    // An element without a record answers 0.
    EXPECT_EQ(ShapeElem().MinX(), 0);
    EXPECT_TRUE(CGeoXShapeFile::IntersectionLineToLine({0, 0}, {2, 2}, {0, 2}, {2, 0}));
    EXPECT_TRUE(CGeoXShapeFile::IntersectionLineToLine({0, 0}, {2, 0}, {2, 0}, {3, 5}));  // touching
    EXPECT_FALSE(CGeoXShapeFile::IntersectionLineToLine({0, 0}, {1, 0}, {0, 1}, {1, 1}));
    // The cross product of the two sides, 1 * 1 - 0 * 0 = 1, positive for points that turn
    // anticlockwise.
    EXPECT_DOUBLE_EQ(CGeoXShapeFile::Orientation({0, 0}, {1, 0}, {0, 1}), 1.0);
}

TEST(ShapeRecords, NullAndPointRecordsRefuseOtherPointCounts)
{
    Folder folder;
    // The empty geometry cell of the second row becomes a null shape in the main file, while its
    // table record has values like the first.
    const std::string csv = Head + "\"POINT (1 2)\",a,1,1,2020-01-01\n,b,1,1,2020-01-01\n";
    CGeoXShapeFile layer;
    ASSERT_EQ(layer.Open(folder.Shapefile("n", csv, Types).c_str()), 1);
    auto scripted = ScriptedInteraction::Install();
    ShapeElem* point = layer.GetCurrentElement();
    const tagXPOINT_DBL two[2] = {{5, 6}, {7, 8}};
    scripted->AnswerMsgBox();
    EXPECT_EQ(point->SetPoints(two, 2), 0);
    EXPECT_EQ(scripted->Messages().back(), QStringLiteral("포인트 수가 일치하지 않습니다. in ShapeElem::SetPoints\n(record 1)"));
    EXPECT_EQ(point->SetPoints(two, 1), 1);
    EXPECT_DOUBLE_EQ(point->MinX(), 5);
    // Filled with 9 so that the check on 6 shows the point was written although the room given is
    // 0.
    tagXPOINT_DBL out[1] = {{9, 9}};
    EXPECT_EQ(point->GetPoints(out, 0), 1);  // a point ignores the room given
    EXPECT_DOUBLE_EQ(out[0].y, 6);

    layer.MoveNext();
    ShapeElem* null = layer.GetCurrentElement();
    ASSERT_NE(null, nullptr);
    EXPECT_EQ(null->GetShapeType(), SHPT_NULL);
    EXPECT_EQ(null->GetPoints(out, 1), 0);
    // The first element still held x = 5 from the call before. A null shape returns 0 points and
    // yet clears it, so the array must have at least one element.
    EXPECT_DOUBLE_EQ(out[0].x, 0);
    // Zero points match a null shape and are accepted; one point is refused below with a message
    // of its own, not the one about unequal counts.
    EXPECT_EQ(null->SetPoints(two, 0), 1);
    scripted->AnswerMsgBox();
    EXPECT_EQ(null->SetPoints(two, 1), 0);
    EXPECT_EQ(scripted->Messages().back(), QStringLiteral("NullShapeRecord에는 포인트를 입력할 수 없습니다. in ShapeElem::SetPoints\n(record 2)"));
    // Starting from 1, the sum can be 0 here only if TextPos writes to the outputs for a null
    // shape as well.
    double x = 1, y = 1, angle = 1;
    null->TextPos(&x, &y, &angle);
    EXPECT_EQ(x + y + angle, 0);
    EXPECT_EQ(null->GetWantDistPos(&x, &y, &angle, 1), 0);
    EXPECT_EQ(null->MaxY(), 0);
}

// ---- relations

TEST(ShapeRelations, FieldsOfRelatedTablesJoinByKey)
{
    Folder folder;
    CGeoXShapeFile layer;
    ASSERT_EQ(layer.Open(folder.Shapefile("p", Points, Types).c_str()), 1);
    // The first table leads from a NAME to a CODE and the second from a CODE to a LABEL, so a
    // label is reached in two steps from the layer's own record.
    auto first = std::make_unique<CDBFFile>();
    ASSERT_EQ(first->Open(folder.Table("r1", "KEY,CODE\nabc,A1\n서울,S1\n").c_str()), 1);
    auto second = std::make_unique<CDBFFile>();
    ASSERT_EQ(second->Open(folder.Table("r2", "CODE,LABEL\nX9,none\nS1,수도\nA1,첫째\n").c_str()), 1);
    const long name = layer.GetFieldPosition("NAME");
    ASSERT_EQ(name, 0);
    // The arguments are the key's field number in the layer, the key's column in the related
    // table, and the table, whose ownership passes to the layer.
    EXPECT_EQ(layer.AddRelation(static_cast<int>(name), 0, std::move(first)), 1);
    // The second relation's key is the first relation's CODE, through the combined index.
    EXPECT_EQ(layer.AddRelation(static_cast<int>(layer.GetFieldPosition("CODE")), 0, std::move(second)), 1);
    EXPECT_EQ(layer.GetFieldCount(), 4 + 2 + 2);
    // Related fields follow the layer's own in the order the relations were added: 4 own fields, 2
    // of the first table, then LABEL as the second column. Case and outer spaces in the name do
    // not matter.
    EXPECT_EQ(layer.GetFieldPosition(" label "), 4 + 2 + 1);
    struct Row {
        int record;
        std::string label;
    };
    // Record 0 is 서울, which gives S1 and then 수도. Record 1 is abc, which gives A1 and then 첫째. The
    // name of record 2 is not in the first table, so the chain ends and the label is empty.
    for (const Row& row : {Row{0, "수도"}, Row{1, "첫째"}, Row{2, ""}}) {
        layer.Move(row.record);
        std::string label = "x";
        layer.GetFieldValue("LABEL", label);
        EXPECT_EQ(label, row.label) << row.record;
    }
    // The layer answers an unknown name or number with an empty string, where a CDBFFile asked
    // directly gives "ERROR".
    std::string value = "x";
    layer.GetFieldValue("NOSUCH", value);
    EXPECT_EQ(value, "");
    layer.GetFieldValue(100, value);
    EXPECT_EQ(value, "");
    EXPECT_EQ(layer.GetFieldType(100), 0);
    EXPECT_EQ(layer.GetFieldInfo(100), nullptr);

    // Two relations are already there, so this fills the layer up to its limit. The same file may
    // be related many times, each time through a table object of its own.
    for (int i = 2; i < CGeoXShapeFile::MaxRelations; ++i) {
        auto table = std::make_unique<CDBFFile>();
        ASSERT_EQ(table->Open(folder.Path("r1.dbf").c_str()), 1);
        EXPECT_EQ(layer.AddRelation(0, 0, std::move(table)), 1) << i;
    }
    auto eleventh = std::make_unique<CDBFFile>();
    ASSERT_EQ(eleventh->Open(folder.Path("r1.dbf").c_str()), 1);
    EXPECT_EQ(layer.AddRelation(0, 0, std::move(eleventh)), 0);
    EXPECT_EQ(layer.GetRelationCount(), 10);
    // Drops the relations at once and with them their fields, so field numbers past the layer's
    // own four no longer hold.
    layer.ReleaseRelations();
    EXPECT_EQ(layer.GetFieldCount(), 4);
}

// ---- drawing, legend and hit test

// A view of 200 × 100 pixels over the world 0..20 × 0..10 (a tenth of a world unit a pixel).
struct ShapeView {
    // The order matters: the bitmap is whitened and selected into the DC first, then the window
    // and the location are set, and DrawBegin comes last because it works with all of these.
    ShapeView()
    {
        bitmap.Image().fill(Qt::white);
        dc = gdi::Dc::CreateCompatibleDC(nullptr);
        dc->SelectObject(&bitmap);
        const RECT client{0, 0, 200, 100};
        view.SetWindowInfo(&client, 0);
        // World (10, 5) is the centre at 0.1 units a pixel, so client x is 10 * X and client y is
        // 100 - 10 * Y, as y points up in the world. World (2, 2) is client (20, 80).
        view.SetLocation(10, 5, 0.1, 1);
        view.SetBackgroundColor(RGB(255, 255, 255));
        view.SetRedrawFlag();
        view.DrawBegin(nullptr, dc.get());
    }
    // Ends the drawing started in the constructor and takes the bitmap out of the DC while both
    // still exist.
    ~ShapeView()
    {
        view.Flush();
        dc->SelectObject(nullptr);
    }
    bool White(int x, int y) const { return dc->GetPixel(x, y) == RGB(255, 255, 255); }
    // Counts each pixel that is not pure white, so the exact numbers in the tests also show that
    // nothing was drawn elsewhere.
    int Inked() const
    {
        int n = 0;
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 200; ++x)
                n += White(x, y) ? 0 : 1;
        return n;
    }
    // Declared before the DC and the view, so it is destroyed after them.
    gdi::Bitmap bitmap{200, 100};
    std::unique_ptr<gdi::Dc> dc;
    CGeoViewPort view;
};

TEST(ShapeDraw, APolygonWithTwoHolesIsOneBridgedList)
{
    Folder folder;
    CGeoXShapeFile layer;
    ASSERT_EQ(layer.Open(folder.Shapefile("p", Polygons, Types).c_str()), 1);
    ShapeView v;
    // DrawElem is called directly here and paints with what the caller has selected; the test
    // gives it a black brush to make the filled area visible.
    v.dc->SelectObject(gdi::CreateSolidBrush(RGB(0, 0, 0)));
    layer.DrawElem(&v.view);
    // Rings of 5 points each: counts 7, 7, 7 and 5 + 5 + 5 + 7 points, the last one ring 0's first.
    EXPECT_EQ(v.view.m_PartCounts[0], 7);
    EXPECT_EQ(v.view.m_PartCounts[1], 7);
    EXPECT_EQ(v.view.m_PartCounts[2], 7);
    const POINT first = v.view.m_PolyPoints[0];
    const POINT last = v.view.m_PolyPoints[5 + 5 + 5 + 7 - 1];
    EXPECT_EQ(first.x, last.x);
    EXPECT_EQ(first.y, last.y);
    // Ring 1's bridge point is its first point: client (20, 80) of world (2, 2).
    EXPECT_EQ(v.view.m_PolyPoints[6].x, 20);
    EXPECT_EQ(v.view.m_PolyPoints[6].y, 80);
    // The holes stay open.
    EXPECT_FALSE(v.White(10, 95));
    EXPECT_TRUE(v.White(30, 70));
}

TEST(ShapeDraw, ATinyPolygonIsASmallRectangle)
{
    Folder folder;
    // A tenth of a world unit a side, which is one pixel in this view.
    const std::string tiny = Head + "\"POLYGON ((5 5,5 5.1,5.1 5.1,5.1 5,5 5))\",a,1,1,2020-01-01\n";
    CGeoXShapeFile layer;
    ASSERT_EQ(layer.Open(folder.Shapefile("t", tiny, Types).c_str()), 1);
    {
        ShapeView v;
        layer.Draw(&v.view);
        // Four pixels with both (50, 50) and (51, 51) among them: Draw makes a square of two by
        // two, so a polygon this small does not vanish.
        EXPECT_EQ(v.Inked(), 4);
        EXPECT_FALSE(v.White(50, 50));
        EXPECT_FALSE(v.White(51, 51));
    }
    {
        ShapeView v;
        v.dc->SelectObject(gdi::CreatePen(PS_SOLID, 1, RGB(0, 0, 0)));
        v.dc->SelectObject(gdi::CreateSolidBrush(RGB(0, 0, 0)));
        // DrawElemPolygon works on the current record, so the first one is made current again
        // after the Draw above.
        layer.MoveFirst();
        layer.DrawElemPolygon(&v.view);
        EXPECT_EQ(v.Inked(), 1);
    }
}

TEST(ShapeDraw, ALineLeavingTheViewStopsAtItsEdge)
{
    Folder folder;
    // The first line runs from client x 100 to 300 in a view 200 wide. The second lies wholly
    // outside and must add no pixels.
    const std::string line = Head + "\"LINESTRING (10 5,30 5)\",a,1,1,2020-01-01\n\"LINESTRING (30 30,40 40)\",b,1,1,2020-01-01\n";
    CGeoXShapeFile layer;
    ASSERT_EQ(layer.Open(folder.Shapefile("l", line, Types).c_str()), 1);
    layer.m_DefaultPen = LOGPEN{PS_SOLID, {1, 1}, RGB(0, 0, 0)};
    ShapeView v;
    layer.Draw(&v.view);
    // Drawn from the view's edge back to (10, 5), whose pixel a line leaves out.
    EXPECT_TRUE(v.White(100, 50));
    EXPECT_FALSE(v.White(101, 50));
    EXPECT_FALSE(v.White(199, 50));
    // Pixels 101 to 199 of one row.
    EXPECT_EQ(v.Inked(), 99);
}

TEST(ShapeDraw, LegendStylesAreMadeOnlyWhenTheIndexChanges)
{
    Folder folder;
    std::string csv = Head;
    // Six unit squares side by side: record i covers x from i to i + 1 and y from 1 to 2, so the
    // pixel colour tells which record was drawn in which style.
    for (int i = 0; i < 6; ++i)
        csv += "\"POLYGON ((" + std::to_string(i) + " 1," + std::to_string(i) + " 2," + std::to_string(i + 1) + " 2," +
               std::to_string(i + 1) + " 1," + std::to_string(i) + " 1))\",a,1,1,2020-01-01\n";
    CGeoXShapeFile layer;
    ASSERT_EQ(layer.Open(folder.Shapefile("g", csv, Types).c_str()), 1);
    EXPECT_EQ(layer.GetTypeSymbolNumber(), 1);
    std::string text = "x";
    layer.GetTypeSymbolText(3, text);
    EXPECT_EQ(text, "");
    layer.m_Pens[3] = LOGPEN{PS_SOLID, {1, 1}, RGB(255, 0, 0)};
    layer.m_Brushes[3] = LOGBRUSH{BS_SOLID, RGB(255, 0, 0), 0};
    layer.m_Pens[4] = LOGPEN{PS_SOLID, {1, 1}, RGB(0, 0, 255)};
    layer.m_Brushes[4] = LOGBRUSH{BS_SOLID, RGB(0, 0, 255), 0};
    layer.m_LegendTexts[3] = "셋";
    // With a count of 5 the entries 0 to 4 exist, so 3 and 4 are the last two in range.
    layer.m_nLegendCount = 5;
    struct Case {
        std::vector<std::int16_t> legend;
        int created;  // pens and brushes made by one draw, the two of Draw itself included
    };
    // A change of index costs a pen and a brush. Alternating 3 and 4 changes six times, 12
    // objects; 3 throughout changes once, 2 objects. In the last case 12000 and -1 fall back to
    // the default style, so there are five runs: 3, default, 3, default, 3, which is 10.
    const Case cases[] = {{{3, 4, 3, 4, 3, 4}, 2 + 12}, {{3, 3, 3, 3, 3, 3}, 2 + 2}, {{3, 3, 12000, 3, -1, 3}, 2 + 10}};  // out of range: the default style
    for (const Case& c : cases) {
        layer.SetLegendIndexArray(c.legend);
        ShapeView v;
        // Taken after the view is made, so objects created by its setup are not counted.
        const int before = gdi::CreatedObjects();
        layer.Draw(&v.view);
        EXPECT_EQ(gdi::CreatedObjects() - before, c.created);
    }
    layer.SetLegendIndexArray({3, 4, 3, 4, 3, 4});
    ShapeView v;
    layer.Draw(&v.view);
    EXPECT_EQ(v.dc->GetPixel(5, 85), RGB(255, 0, 0));   // record 0 (world x 0..1) in legend 3
    EXPECT_EQ(v.dc->GetPixel(15, 85), RGB(0, 0, 255));  // record 1 in legend 4
    EXPECT_EQ(layer.GetTypeSymbolNumber(), 5);
    layer.GetTypeSymbolText(3, text);
    EXPECT_EQ(text, "셋");
    // The legend symbol of entry 4: the whole rectangle in its brush; the DC as it was.
    gdi::Bitmap picture(20, 20);
    picture.Image().fill(Qt::white);
    auto dc = gdi::Dc::CreateCompatibleDC(nullptr);
    dc->SelectObject(&picture);
    // Remembered to show that DrawTypeSymbol puts the caller's pen back after using its own.
    const gdi::HPEN pen = dc->CurrentPen();
    const RECT rect{2, 2, 18, 18};
    layer.DrawTypeSymbol(dc.get(), &rect, 4);
    EXPECT_EQ(dc->GetPixel(10, 10), RGB(0, 0, 255));
    EXPECT_EQ(dc->GetPixel(1, 1), RGB(255, 255, 255));
    EXPECT_EQ(dc->CurrentPen(), pen);
    dc->SelectObject(nullptr);
}

// Record 1 of a table flagged deleted.
void DeleteRecordOne(const std::string& dbfPath)
{
    std::string dbf = ReadBytes(dbfPath);
    std::int16_t headerLength, recordLength;
    std::memcpy(&headerLength, dbf.data() + 8, 2);
    std::memcpy(&recordLength, dbf.data() + 10, 2);
    // Record 0 fills the first recordLength bytes after the header, so the next byte is the flag
    // of record 1.
    dbf[static_cast<std::size_t>(headerLength + recordLength)] = '*';
    WriteText(dbfPath, dbf);
}

TEST(ShapeDeleted, ADeletedRecordIsNotDrawnHitOrJoined)
{
    Folder folder;
    const std::string csv = Head + "\"POLYGON ((1 1,1 4,4 4,4 1,1 1))\",a,1,1,2020-01-01\n"
                                   "\"POLYGON ((11 1,11 4,14 4,14 1,11 1))\",b,1,1,2020-01-01\n";
    const std::string shp = folder.Shapefile("d", csv, Types);
    DeleteRecordOne(folder.Path("d.dbf"));
    CGeoXShapeFile layer;
    ASSERT_EQ(layer.Open(shp.c_str()), 1);
    layer.m_DefaultBrush = LOGBRUSH{BS_SOLID, RGB(0, 0, 0), 0};
    ShapeView v;
    layer.Draw(&v.view);
    // Client (25, 75) is world (2.5, 2.5) in the first square; client (125, 75) is world (12.5,
    // 2.5), which the deleted second square would have covered.
    EXPECT_FALSE(v.White(25, 75));
    EXPECT_TRUE(v.White(125, 75));
    EXPECT_EQ(layer.PointInObject(&v.view, 2, 2), 0);
    EXPECT_EQ(layer.PointInObject(&v.view, 12, 2), -1);
    auto table = std::make_unique<CDBFFile>();
    // The table does have a row for key b, so the empty value for record 1 below comes from the
    // deletion and not from a key without a match.
    ASSERT_EQ(table->Open(folder.Table("r", "KEY,V\na,1\nb,2\n").c_str()), 1);
    ASSERT_EQ(layer.AddRelation(0, 0, std::move(table)), 1);
    std::string value;
    layer.Move(0);
    layer.GetFieldValue("V", value);
    EXPECT_EQ(value, "1");
    layer.Move(1);
    layer.GetFieldValue("V", value);
    EXPECT_EQ(value, "");
}

TEST(ShapeDraw, APolygonLargerThanTheWorkBuffersIsDrawnWhole)
{
    Folder folder;
    // 310,000 vertices around the view's centre: more than the view port's 300,000-point buffers.
    std::string ring;
    const int n = 310000;
    for (int i = 0; i < n; ++i) {
        // The negative angle makes the ring run clockwise, the direction shapefiles use for an
        // outline.
        const double a = -2 * M_PI * i / n;
        char point[64];
        // Neighbouring points are about 0.00008 apart on a circle of radius 4, so seven decimals
        // are needed to keep them distinct.
        std::snprintf(point, sizeof point, "%.7f %.7f,", 10 + 4 * std::cos(a), 5 + 4 * std::sin(a));
        ring += point;
    }
    // Closes the ring on its first vertex: angle 0 gives 10 + 4 = 14 and 5.
    ring += "14 5";
    const std::string csv = Head + "\"POLYGON ((" + ring + "))\",a,1,1,2020-01-01\n";
    CGeoXShapeFile layer;
    ASSERT_EQ(layer.Open(folder.Shapefile("big", csv, Types).c_str()), 1);
    // Makes sure the vertices survived the conversion; with fewer than the buffers hold, the test
    // would prove nothing.
    ASSERT_GT(layer.GetCurrentElement()->GetPointCount(), 300000);
    layer.m_DefaultBrush = LOGBRUSH{BS_SOLID, RGB(0, 0, 0), 0};
    ShapeView v;
    layer.Draw(&v.view);
    // The centre, then world (10, 8.5), which is 3.5 from it and inside the circle, then world
    // (10, 9.5), which is 4.5 away and outside.
    EXPECT_FALSE(v.White(100, 50));
    EXPECT_FALSE(v.White(100, 15));
    EXPECT_TRUE(v.White(100, 5));
}

TEST(ShapeHit, PointInObjectTestsTheGeometry)
{
    Folder folder;
    CGeoXShapeFile polygons;
    ASSERT_EQ(polygons.Open(folder.Shapefile("p", Polygons, Types).c_str()), 1);
    ShapeView v;
    EXPECT_EQ(polygons.PointInObject(&v.view, 1, 1), 0);
    EXPECT_EQ(polygons.PointInObject(&v.view, 3, 3), -1);  // in a hole
    // Between the first polygon, which ends at 10, and the second, which starts at 20.
    EXPECT_EQ(polygons.PointInObject(&v.view, 15, 5), -1);
    // In the hole of a polygon drawn after one that covers it: the one below.
    const std::string csv2 = Head + "\"POLYGON ((0 0,0 10,10 10,10 0,0 0))\",under,1,1,2020-01-01\n"
                                    "\"POLYGON ((0 0,0 10,10 10,10 0,0 0),(2 2,4 2,4 4,2 4,2 2))\",over,1,1,2020-01-01\n";
    CGeoXShapeFile stacked;
    ASSERT_EQ(stacked.Open(folder.Shapefile("s", csv2, Types).c_str()), 1);
    // The result is the number of the topmost record under the point. At (3, 3) the upper polygon
    // has a hole, so the search goes on to the one below; at (1, 1) both cover the point and the
    // later one wins.
    EXPECT_EQ(stacked.PointInObject(&v.view, 3, 3), 0);
    EXPECT_EQ(stacked.PointInObject(&v.view, 1, 1), 1);
    // Two pixels (0.2 world units) off a line: that line; a later one is the last drawn.
    CGeoXShapeFile lines;
    const std::string csv = Head + "\"LINESTRING (0 5,20 5)\",a,1,1,2020-01-01\n\"LINESTRING (10 0,10 10)\",b,1,1,2020-01-01\n";
    ASSERT_EQ(lines.Open(folder.Shapefile("l", csv, Types).c_str()), 1);
    EXPECT_EQ(lines.PointInObject(&v.view, 4, 5.2), 0);
    // One pixel from the second line and two from the first: both are in reach, and the later
    // record is the answer.
    EXPECT_EQ(lines.PointInObject(&v.view, 10.1, 5.2), 1);
    // Half a world unit is five pixels, too far from the line to count as a hit.
    EXPECT_EQ(lines.PointInObject(&v.view, 4, 5.5), -1);
}

// Records are read from the file as they are needed: a main file cut short after the layer was
// opened gives null shapes for the records it lost, never a read past its end.
TEST(ShapeOpened, ARecordLostFromTheFileAfterOpeningReadsAsANullShape)
{
    // A first record wider than the file's window, so that what follows is read from the file again.
    std::string line = "\"LINESTRING (";
    // 140,000 points of 16 bytes make the first record more than 2 MB long.
    for (int i = 0; i < 140000; ++i)
        line += std::to_string(i) + " " + std::to_string(i % 7) + (i + 1 < 140000 ? "," : ")\",a,1,1,2020-01-01\n");
    Folder lines;
    const std::string path = lines.Shapefile("t", Head + line + "\"LINESTRING (0 0,10 0)\",b,1,1,2020-01-01\n", Types);
    CGeoXShapeFile layer;
    ASSERT_EQ(layer.Open(path.c_str()), 1);
    ASSERT_EQ(layer.GetCount(), 2);
    // Leaves the header and the first few points of record 0, so neither record is whole any more.
    std::filesystem::resize_file(path, 1000);
    layer.Move(1);
    // The record number is still valid, so there is an element, of null shape. Only a move outside
    // the layer gives a null pointer.
    ASSERT_NE(layer.GetCurrentElement(), nullptr);
    EXPECT_EQ(layer.GetCurrentElement()->GetShapeType(), SHPT_NULL);
    EXPECT_EQ(layer.GetElement(0).GetPointCount(), 0);
    ShapeView v;
    layer.Draw(&v.view);
    // World (5, 0) lies on the second line as it was written, so -1 shows that the lost geometry
    // is not used for the hit test.
    EXPECT_EQ(layer.PointInObject(&v.view, 5, 0), -1);
}

}  // namespace
