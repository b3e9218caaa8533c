// DXF files written or read by GDAL (ogr2ogr, ogrinfo) compared with what CDxf loads from them.
#include "maplib/formats/dxf/CDxf.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <algorithm>
#include <map>

namespace {

QString RunTool(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    EXPECT_TRUE(process.waitForFinished(60000)) << program.toStdString();
    EXPECT_EQ(process.exitCode(), 0) << program.toStdString() << ": " << process.readAllStandardError().toStdString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The coordinates (x, y) of every geometry ogrinfo -al lists, feature by feature.
std::vector<std::vector<DxfPoint>> OgrInfoGeometries(const QString& path)
{
    std::vector<std::vector<DxfPoint>> geometries;
    const QRegularExpression geometry(R"(^\s+(POINT|LINESTRING)\b)");
    for (const QString& line : RunTool("ogrinfo", {"-al", "-q", path}).split('\n')) {
        if (!geometry.match(line).hasMatch())
            continue;
        QString coordinates = line.mid(line.indexOf('('));
        coordinates.remove('(').remove(')');
        std::vector<DxfPoint> points;
        for (const QString& tuple : coordinates.split(',')) {
            const QStringList numbers = tuple.split(' ', Qt::SkipEmptyParts);
            if (numbers.size() >= 2)
                points.push_back({numbers[0].toDouble(), numbers[1].toDouble()});
        }
        geometries.push_back(points);
    }
    return geometries;
}

// The coordinates of the drawing's POINT, LINE and polyline records in list order.
std::vector<std::vector<DxfPoint>> RecordGeometries(const CDxf& dxf)
{
    std::vector<std::vector<DxfPoint>> geometries;
    for (const auto& entity : dxf.m_entities) {
        if (const auto* point = dynamic_cast<const DXF_POINT*>(entity.get()))
            geometries.push_back({{point->x, point->y}});
        else if (const auto* line = dynamic_cast<const DXF_LINE*>(entity.get()))
            geometries.push_back({{line->x1, line->y1}, {line->x2, line->y2}});
        else if (const auto* polyline = dynamic_cast<const DXF_POLYLINE*>(entity.get()))
            geometries.emplace_back(polyline->points.begin(), polyline->points.end());
    }
    return geometries;
}

void ExpectSameGeometries(std::vector<std::vector<DxfPoint>> ours, std::vector<std::vector<DxfPoint>> theirs,
                          bool anyOrder)
{
    auto less = [](const std::vector<DxfPoint>& a, const std::vector<DxfPoint>& b) {
        return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](DxfPoint p, DxfPoint q) {
            return p.x < q.x - 1e-9 || (std::fabs(p.x - q.x) <= 1e-9 && p.y < q.y - 1e-9);
        });
    };
    if (anyOrder) {
        std::sort(ours.begin(), ours.end(), less);
        std::sort(theirs.begin(), theirs.end(), less);
    }
    ASSERT_EQ(ours.size(), theirs.size());
    for (std::size_t i = 0; i < ours.size(); ++i) {
        ASSERT_EQ(ours[i].size(), theirs[i].size()) << i;
        for (std::size_t k = 0; k < ours[i].size(); ++k) {
            EXPECT_NEAR(ours[i][k].x, theirs[i][k].x, 1e-9) << i << ":" << k;
            EXPECT_NEAR(ours[i][k].y, theirs[i][k].y, 1e-9) << i << ":" << k;
        }
    }
}

TEST(DxfGdal, LinesAndPointsWrittenByOgr2Ogr)
{
    QTemporaryDir dir;
    const QString source = dir.path() + "/sample.geojson";
    {
        QFile file(source);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(R"({"type":"FeatureCollection","features":[
{"type":"Feature","properties":{},"geometry":{"type":"LineString","coordinates":[[10.5,20.25],[30,40],[50.125,20]]}},
{"type":"Feature","properties":{},"geometry":{"type":"LineString","coordinates":[[-5,-6],[100,200]]}},
{"type":"Feature","properties":{},"geometry":{"type":"Point","coordinates":[5.5,6.75]}},
{"type":"Feature","properties":{},"geometry":{"type":"Point","coordinates":[-1,2]}}]})");
    }
    const QString path = dir.path() + "/sample.dxf";
    RunTool("ogr2ogr", {"-f", "DXF", path, source});
    CDxf dxf;
    ASSERT_EQ(dxf.Load(path.toLocal8Bit().constData()), 1);
    ExpectSameGeometries(RecordGeometries(dxf), OgrInfoGeometries(path), false);
    EXPECT_EQ(dxf.m_entities[0]->kind, DXF_KIND_POLYLINE);
    EXPECT_EQ(dxf.m_entities[2]->kind, DXF_KIND_POINT);
    // The bound is the header's $EXTMIN and $EXTMAX.
    const tagBOUND bound = dxf.GetBound();
    EXPECT_DOUBLE_EQ(bound.minx, -5);
    EXPECT_DOUBLE_EQ(bound.miny, -6);
    EXPECT_DOUBLE_EQ(bound.maxx, 100);
    EXPECT_DOUBLE_EQ(bound.maxy, 200);
}

TEST(DxfGdal, InsertOfABlockInColumnsAndRows)
{
    // A block with base (5, 5) and the line (5, 5)-(15, 5), inserted at (100, 200) with scales 2 and
    // 0.5, rotation 90, 2 columns and 3 rows spaced 30 and 40.
    const QString path = QString(BORVANE_DXF_DATA) + "/insert-block-2x3.dxf";
    CDxf dxf;
    ASSERT_EQ(dxf.Load(path.toLocal8Bit().constData()), 1);
    const auto theirs = OgrInfoGeometries(path);
    ASSERT_EQ(theirs.size(), 6u);
    ExpectSameGeometries(RecordGeometries(dxf), theirs, true);
}

// Drawings as CAD programs write them without one of the optional sections (an R12 file of ENTITIES
// only; no HEADER; a HEADER without $EXTMIN/$EXTMAX; no TABLES, in CR LF; no BLOCKS): each loads
// with the entities GDAL reads from it, kind by kind. Each kind lies on a layer of its own, so GDAL's
// count per layer is its count per kind.
TEST(DxfGdal, DrawingsWithoutOptionalSectionsLoadTheEntitiesGdalReads)
{
    const std::map<QString, std::int32_t> kindOfLayer = {
        {"LINES", DXF_KIND_LINE},   {"LWPOLYLINES", DXF_KIND_POLYLINE}, {"POLYLINES", DXF_KIND_POLYLINE},
        {"CIRCLES", DXF_KIND_CIRCLE}, {"ARCS", DXF_KIND_ARC},          {"TEXTS", DXF_KIND_TEXT},
        {"POINTS", DXF_KIND_POINT}};
    for (const char* name : {"entities-only-r12", "no-header", "no-extents", "no-tables", "no-blocks"}) {
        SCOPED_TRACE(name);
        const QString path = QString(BORVANE_DXF_DATA) + "/" + name + ".dxf";
        std::map<std::int32_t, int> theirs;
        const QString listed = RunTool("ogrinfo", {"-q", "-dialect", "SQLite", "-sql",
                                                   "SELECT Layer, COUNT(*) AS n FROM entities GROUP BY Layer", path});
        const QRegularExpression row(R"(Layer \(String\) = (\S+)\s+n \(Integer\) = (\d+))");
        for (auto match = row.globalMatch(listed); match.hasNext();) {
            const auto found = match.next();
            ASSERT_TRUE(kindOfLayer.count(found.captured(1))) << found.captured(1).toStdString();
            theirs[kindOfLayer.at(found.captured(1))] += found.captured(2).toInt();
        }
        ASSERT_FALSE(theirs.empty());
        CDxf dxf;
        ASSERT_EQ(dxf.Load(path.toLocal8Bit().constData()), 1);
        std::map<std::int32_t, int> ours;
        for (const auto& entity : dxf.m_entities)
            ++ours[entity->kind];
        EXPECT_EQ(ours, theirs);
    }
}

}  // namespace
