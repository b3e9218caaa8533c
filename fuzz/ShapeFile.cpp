// A shapefile layer: main file, index and attribute table packed into one input as two
// little-endian 32-bit lengths (of the .shp and of the .shx), the .shp, the .shx, and the .dbf as the
// rest. A layer that opens must walk every record, convert it into map objects, answer its record
// operations and attributes, draw in and partly out of view and answer the hit test, without reading
// outside its images.
#include "maplib/formats/shape/CGeoXShapeFile.h"
#include "FuzzCanvas.h"
#include "FuzzInput.h"
#include "FuzzDiagnostics.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

std::uint32_t Length(const std::uint8_t* at)
{
    std::uint32_t value;
    std::memcpy(&value, at, sizeof value);
    return value;
}

void Walk(CGeoXShapeFile& layer)
{
    std::string value;
    std::vector<tagXPOINT_DBL> points;
    const long records = layer.GetCount() < 256 ? layer.GetCount() : 256;
    for (long r = 0; r < records; ++r) {
        layer.Move(static_cast<int>(r));
        ShapeElem* elem = layer.GetCurrentElement();
        if (!elem)
            std::abort();  // every record of an open layer has its view
        double x, y, angle, length;
        layer.GetCenter(&x, &y);
        layer.GetTextPos(&x, &y, &angle);
        elem->Center(&x, &y, 1);
        elem->GetLength(&length);
        elem->GetWantDistPos(&x, &y, &angle, length / 2);
        points.resize(static_cast<std::size_t>(elem->GetPointCount()) + 1);
        elem->GetPoints(points.data(), static_cast<int>(points.size()));
        (void)elem->GetNext();
        CGeoPoint point;
        CGeoMultiPoints multi;
        CGeoPolyline line;
        CGeoPolygon polygon;
        layer.GetGeoPoint(point, elem);
        layer.GetGeoMultiPoints(multi, elem);
        layer.GetGeoPolyline(line, elem);
        layer.GetGeoPolygon(polygon, elem);
        for (long f = -1; f <= layer.GetFieldCount(); ++f)
            layer.GetFieldValue(static_cast<int>(f), value);
    }
}

void DrawAll(CGeoXShapeFile& layer, double zoomFactor)
{
    FuzzCanvas canvas(64, 48);
    const double width = layer.MaxX() - layer.MinX();
    const double zoom = std::isfinite(width) && width > 0 && width < 1e12 ? width / 64 * zoomFactor : 1;
    const double cx = (layer.MinX() + layer.MaxX()) / 2, cy = (layer.MinY() + layer.MaxY()) / 2;
    CGeoViewPort& view = canvas.Begin(std::isfinite(cx) ? cx : 0, std::isfinite(cy) ? cy : 0, zoom);
    layer.Draw(&view);
    layer.MoveFirst();
    layer.DrawElem(&view);
    (void)layer.PointInObject(&view, cx, cy);
    canvas.End();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 8 || size > 1 << 20)
        return 0;
    QuietDiagnostics();
    std::size_t rest = size - 8;
    const std::size_t shpSize = std::min<std::size_t>(Length(data), rest);
    rest -= shpSize;
    const std::size_t shxSize = std::min<std::size_t>(Length(data + 4), rest);
    rest -= shxSize;
    const std::uint8_t* shp = data + 8;
    WriteScratchFile(ScratchFolder() + "/x.shp", shp, shpSize);
    WriteScratchFile(ScratchFolder() + "/x.shx", shp + shpSize, shxSize);
    WriteScratchFile(ScratchFolder() + "/x.dbf", shp + shpSize + shxSize, rest);

    CGeoXShapeFile layer;
    if (layer.Open((ScratchFolder() + "/x.shp").c_str()) == 0) {
        if (layer.GetCount() != 0)
            std::abort();  // a refused layer keeps what it had: nothing
        return 0;
    }
    Walk(layer);
    if (layer.GetCount() <= 1000) {
        DrawAll(layer, 1.0);
        DrawAll(layer, 0.25);  // partly out of view
    }
    return 0;
}
