// A simple map file: a file that loads holds exactly the elements its header announces, and every
// field, drawing and pick over it stays inside the file image.
#include "FuzzCanvas.h"
#include "maplib/core/CGeoSimpleOrrel.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

// Loads the input as a simple map, walks its fields, gives each element a legend index, then draws
// and picks at two zooms on one small canvas. A refused input must leave the map unloaded with a
// count of zero. A broken rule aborts; otherwise the target returns 0.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > 1 << 16)
        return 0;
    CGeoSimpleOrrel map;
    if (!map.LoadImage(std::vector<std::uint8_t>(data, data + size))) {
        if (map.IsLoaded() || map.GetCount() != 0)
            std::abort();
        return 0;
    }
    std::int32_t count;
    // Copies bytes 36 to 39, so it relies on LoadImage having refused anything shorter than 40
    // bytes.
    std::memcpy(&count, data + 36, sizeof count);
    if (map.GetCount() != count)
        std::abort();
    std::string text;
    for (int i = 0; i < 4; ++i)
        map.GetFieldName(i, text);
    map.GetFieldPosition("NAME");
    int walked = 0;
    for (map.MoveFirst(); !map.IsEOF() && walked < 1000; map.MoveNext(), ++walked) {
        map.GetFieldValue(0, text);
        map.GetFieldValue("NAME", text);
    }
    map.SetLegendClassCount(2);
    map.SetLegendIndexArray(std::vector<std::int16_t>(static_cast<std::size_t>(map.GetCount()), 1));

    FuzzCanvas canvas(48, 32);
    const tagBOUND bound = map.GetBound();
    for (const double zoom : {1e6, 0.01}) {
        CGeoViewPort& view = canvas.Begin((bound.minx + bound.maxx) / 2, (bound.miny + bound.maxy) / 2, zoom);
        map.Draw(&view);
        canvas.End();
        // The view port is static and outlives End, so the reference still holds here. With 3
        // elements, results from -1 to 2 pass.
        const long hit = map.PointInObject(&view, (bound.minx + bound.maxx) / 2, (bound.miny + bound.maxy) / 2);
        if (hit < -1 || hit >= map.GetCount())
            std::abort();
    }
    const RECT rect{0, 0, 30, 20};
    map.DrawTypeSymbol(canvas.Dc(), &rect, 0);
    return 0;
}
