// Designs written by GDAL's DGN driver (ogr2ogr), read by CDgnFile and compared with what GDAL's
// ogrinfo lists for the same file: the element attributes and the coordinates of every feature.
#include "maplib/formats/dgn/CDgnFile.h"
#include "maplib/core/CGeoViewPort.h"
#include "tests/maplib/core/DrawCanvas.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <cmath>

namespace {

// Attributes start at -1, so one that ogrinfo did not print shows up as a mismatch instead of
// passing as 0.
struct Feature {
    int type = -1, level = -1, colour = -1, weight = -1, style = -1;
    std::vector<tagXPOINT_DBL> points;  // every coordinate, consecutive duplicates dropped
};

// Used for both the listing and the outline, so that a joint repeated between two components
// cannot shift one list against the other. It compares with the last point alone, so a ring keeps
// its closing point.
void AppendPoint(std::vector<tagXPOINT_DBL>& points, tagXPOINT_DBL p)
{
    if (points.empty() || !(points.back() == p))
        points.push_back(p);
}

// Uses EXPECT because ASSERT needs a function that returns void; after a failure the caller gets
// whatever output there is.
QString Run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    EXPECT_TRUE(process.waitForFinished(60000)) << program.toStdString();
    EXPECT_EQ(process.exitCode(), 0) << program.toStdString() << ": " << process.readAllStandardError().toStdString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

std::vector<Feature> OgrInfoFeatures(const QString& path)
{
    std::vector<Feature> features;
    const QString text = Run("ogrinfo", {"-al", "-q", path});
    // The pattern lets just five names through, so the chain of conditions below can take Style as
    // the remaining case.
    const QRegularExpression field(R"(^\s+(Type|Level|ColorIndex|Weight|Style) \(Integer\) = (-?\d+))");
    const QRegularExpression geometry(R"(^\s+(POINT|LINESTRING|POLYGON|MULTILINESTRING|MULTIPOLYGON)\b)");
    for (const QString& line : text.split('\n')) {
        if (line.startsWith("OGRFeature(")) {
            features.emplace_back();
            continue;
        }
        // Lines ahead of the first feature belong to none.
        if (features.empty())
            continue;
        Feature& f = features.back();
        if (const auto m = field.match(line); m.hasMatch()) {
            const int value = m.captured(2).toInt();
            const QString name = m.captured(1);
            (name == "Type" ? f.type : name == "Level" ? f.level : name == "ColorIndex" ? f.colour
                                                      : name == "Weight"   ? f.weight
                                                                           : f.style) = value;
        } else if (geometry.match(line).hasMatch()) {
            // Dropping the brackets flattens polygons and multi geometries into one run of points:
            // ((0 0,1 0),(1 0,2 0)) gives 0 0, 1 0, 2 0 once AppendPoint has merged the joint. A
            // third number, z, is ignored.
            QString coordinates = line.mid(line.indexOf('('));
            coordinates.remove('(').remove(')');
            for (const QString& tuple : coordinates.split(',')) {
                const QStringList numbers = tuple.split(' ', Qt::SkipEmptyParts);
                if (numbers.size() >= 2)
                    AppendPoint(f.points, {numbers[0].toDouble(), numbers[1].toDouble()});
            }
        }
    }
    return features;
}

// lines, a polygon, a point and a line of 250 vertices (written as a complex chain)
QString WriteGeoJson(const QString& folder)
{
    QString text = R"({"type":"FeatureCollection","features":[
{"type":"Feature","properties":{},"geometry":{"type":"LineString","coordinates":[[10,20],[30.5,40.25],[50,20]]}},
{"type":"Feature","properties":{},"geometry":{"type":"Polygon","coordinates":[[[100,100],[200,100],[200,150],[100,150],[100,100]]]}},
{"type":"Feature","properties":{},"geometry":{"type":"Point","coordinates":[5,6]}},
{"type":"Feature","properties":{},"geometry":{"type":"LineString","coordinates":[)";
    // x runs from 300 to 549, the upper bound checked later. y gets three decimals, as fine as the
    // design's own resolution.
    for (int i = 0; i < 250; ++i)
        text += QString("%1[%2,%3]").arg(i ? "," : "").arg(300 + i).arg(50 + 10 * std::sin(i / 10.0), 0, 'f', 3);
    text += "]}}]}";
    const QString path = folder + "/sample.geojson";
    // Closed by its destructor on return, so ogr2ogr finds the complete text.
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text.toUtf8());
    return path;
}

QString WriteDesign(const QString& folder, bool is3D)
{
    const QString source = WriteGeoJson(folder);
    const QString path = folder + (is3D ? "/sample3d.dgn" : "/sample.dgn");
    // With 1000 stored units to a master unit and the origin at zero, 30.5 is stored as 30500, and
    // the tests' tolerance of 1e-3 is one stored unit.
    QStringList arguments = {"-f", "DGN", "-dsco", "UOR_PER_SUB_UNIT=1000", "-dsco", "SUB_UNITS_PER_MASTER_UNIT=1",
                             "-dsco", "ORIGIN=0,0,0"};
    if (is3D)
        arguments << "-dsco" << "3D=YES";
    arguments << path << source;
    Run("ogr2ogr", arguments);
    return path;
}

// Gives the graphic elements of the design their own level, colour, weight and style (GDAL writes
// them all 0): element k gets level k + 1, line style k, weight k + 2 and colour 10 + k.
void VarySymbology(const QString& path)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    QByteArray bytes = file.readAll();
    int k = 0;
    for (int at = 0; at + 4 <= bytes.size();) {
        // QByteArray holds plain char, which may be signed; without the cast 0xFF could compare as
        // -1 and the shifts below would spread sign bits.
        const auto byte = [&](int i) { return static_cast<std::uint8_t>(bytes[at + i]); };
        if (byte(0) == 0xFF && byte(1) == 0xFF)
            break;
        // The stored length counts 16-bit words after the first four bytes, so 16 means 36 bytes.
        const int length = 2 * (byte(2) | byte(3) << 8) + 4;
        const int type = byte(1) & 0x7F;
        // Line, line string, shape and complex chain; elements of another type, such as the file
        // header, keep their bytes. The size check keeps bytes 34 and 35 inside the file.
        if ((type == 3 || type == 4 || type == 6 || type == 12) && at + 36 <= bytes.size()) {
            // Keeps the complex bit and replaces the level.
            bytes[at] = static_cast<char>((byte(0) & 0x80) | (k + 1));
            // For k = 2, style 2, weight 4 and colour 12 give 2 | 32 | 3072 = 0x0C22, stored low
            // byte first.
            const int symbology = (k % 8) | (k + 2) << 3 | (10 + k) << 8;
            bytes[at + 34] = static_cast<char>(symbology & 0xFF);
            bytes[at + 35] = static_cast<char>(symbology >> 8);
            if (type == 12)
                at += length;  // its components follow with their own symbology
            ++k;
        }
        at += length;
        if (type == 12)
            while (at + 4 <= bytes.size() && (static_cast<std::uint8_t>(bytes[at]) & 0x80) &&
                   (static_cast<std::uint8_t>(bytes[at + 1]) & 0x7F) != 12)
                at += 2 * (static_cast<std::uint8_t>(bytes[at + 2]) | static_cast<std::uint8_t>(bytes[at + 3]) << 8) + 4;
    }
    // One element per feature of the GeoJSON. A failing ASSERT leaves this function alone, not the
    // test that called it.
    ASSERT_EQ(k, 4);
    // readAll left the position at the end. The size has not changed, so writing from the start
    // overwrites the file in place.
    file.seek(0);
    file.write(bytes);
}

// The parameter chooses a 3D design (true) or a 2D one (false).
class DgnGdal : public testing::TestWithParam<bool> {};

TEST_P(DgnGdal, CursorAndOutlinesMatchOgrInfo)
{
    const bool is3D = GetParam();
    QTemporaryDir dir;
    const QString path = WriteDesign(dir.path(), is3D);
    VarySymbology(path);
    // Listed after VarySymbology, so that ogrinfo sees the new attributes.
    const std::vector<Feature> expected = OgrInfoFeatures(path);
    ASSERT_EQ(expected.size(), 4u);

    CDgnFile file;
    ASSERT_GT(file.Read(path.toLocal8Bit().constData()), 0);
    const std::uint8_t* first = file.GetFirst().Bytes();
    // Type 9 in the high byte and level 8 in the low one, with the two top bits of the low byte
    // added for 3D.
    EXPECT_EQ(first[0] | first[1] << 8, is3D ? 0x09C8 : 0x0908);
    EXPECT_EQ(file.IsData3D(), is3D);
    file.IntergraphToPC();
    file.InitBound();
    // The point at x 5 and the last vertex of the long line, 300 + 249, set these limits.
    EXPECT_NEAR(file.GetBound().minx, 5, 1e-3);
    EXPECT_NEAR(file.GetBound().maxx, 549, 1e-3);

    std::size_t i = 0;
    // The cursor has to stop once per feature, neither at the file header nor at the components of
    // the chain, or i would run past the list.
    for (file.MoveFirst(); !file.IsEOF(); file.MoveNext(), ++i) {
        ASSERT_LT(i, expected.size());
        const Feature& f = expected[i];
        EXPECT_EQ(file.GetType(), f.type) << i;
        EXPECT_EQ(file.GetLevel(), f.level) << i;
        EXPECT_EQ(file.Current().ColorIndex(), f.colour) << i;
        EXPECT_EQ(file.GetWeight(), f.weight) << i;
        EXPECT_EQ(file.GetStyle(), f.style) << i;
        CGeoPolyline outline;
        file.GetPolylineObject(outline, nullptr);
        std::vector<tagXPOINT_DBL> points;
        for (const CGeoContour& contour : outline.Contours)
            for (const tagXPOINT_DBL& p : contour.Vertices)
                AppendPoint(points, p);
        ASSERT_EQ(points.size(), f.points.size()) << i;
        for (std::size_t k = 0; k < points.size(); ++k) {
            EXPECT_NEAR(points[k].x, f.points[k].x, 1e-3) << i << ":" << k;
            EXPECT_NEAR(points[k].y, f.points[k].y, 1e-3) << i << ":" << k;
        }
    }
    EXPECT_EQ(i, expected.size());
    // Fixed values tie the match to the design: element 2, the point, must carry what
    // VarySymbology gave it, so two readers that agree on wrong attributes still fail.
    EXPECT_EQ(expected[3].type, 12);  // the long line is a complex chain
    EXPECT_EQ(expected[2].level, 3);
    EXPECT_EQ(expected[2].colour, 12);
    EXPECT_EQ(expected[2].weight, 4);
    EXPECT_EQ(expected[2].style, 2);
    EXPECT_EQ(expected[3].points.size(), 250u);
}

TEST_P(DgnGdal, SgnImageDrawsTheSamePixels)
{
    const bool is3D = GetParam();
    QTemporaryDir dir;
    CDgnFile file;
    ASSERT_GT(file.Read(WriteDesign(dir.path(), is3D).toLocal8Bit().constData()), 0);
    file.IntergraphToPC();
    file.InitBound();
    const std::string sgnPath = (dir.path() + "/sample.sgn").toStdString();
    ASSERT_EQ(file.WriteSgn(sgnPath.c_str()), 1);
    CDgnFile sgn;
    // This design is drawn without IntergraphToPC or InitBound, so the saved image has to carry
    // the converted state.
    ASSERT_GT(sgn.SgnRead(sgnPath.c_str()), 0);

    auto draw = [](CDgnFile& design) {
        auto canvas = std::make_unique<ViewCanvas>(300, 150, Qt::gray, 275, 75, 2.0);
        canvas->Draw(design);
        return canvas;
    };
    const auto original = draw(file);
    const auto again = draw(sgn);
    EXPECT_TRUE(original->canvas.bitmap.Image() == again->canvas.bitmap.Image());
    // The corner pixel serves as the background colour. The count shows that the match above was
    // not one between two empty pictures.
    int inked = 0;
    for (int y = 0; y < 150; ++y)
        for (int x = 0; x < 300; ++x)
            inked += original->canvas.At(x, y) != again->canvas.At(0, 0) ? 1 : 0;
    EXPECT_GT(inked, 200);
}

INSTANTIATE_TEST_SUITE_P(TwoAndThreeD, DgnGdal, testing::Values(false, true));

}  // namespace
