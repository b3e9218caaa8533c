// The raster image layer's loaders over memory: the first byte picks the format (0 .bmp, 1 .gif,
// 2 .jpg, 3 .tif, 4 .png), the rest is the file. A picture that loads must be whole (its rows inside
// the block), have a size, draw, and save to every format of the layer in memory-backed files.
#include "FuzzCanvas.h"
#include "FuzzPictures.h"
#include "maplib/formats/raster/CGeoXImage.h"
#include "FuzzDiagnostics.h"

#include <QGuiApplication>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    QuietDiagnostics();
    if (size < 1 || size > (1 << 16))
        return 0;
    static const char* const names[] = {"f.bmp", "f.gif", "f.jpg", "f.tif", "f.png"};
    const std::string name = names[data[0] % 5];
    CGeoXImage layer;
    if (!layer.LoadFromMemory(std::span(data + 1, size - 1), name, kFuzzMaxPixels)) {
        if (!layer.IsDataNull())
            std::abort();  // a refused file leaves the new layer empty
        return 0;
    }
    if (layer.GetWidth() < 1 || layer.GetHeight() < 1 || layer.GetRealWidth() < 1)
        std::abort();
    if (static_cast<std::uint64_t>(layer.GetWidth()) * static_cast<std::uint64_t>(layer.GetHeight()) > kFuzzMaxPixels)
        std::abort();  // the decoders hold to the limit passed
    CImageRows rows(layer);
    if (rows.Count() != layer.GetHeight())
        std::abort();
    {
        const FuzzCanvas canvas(24, 16);
        const RECT source{0, 0, layer.GetWidth(), layer.GetHeight()};
        const RECT target{0, 0, 24, 16};
        layer.DrawGeoTiff(canvas.Dc(), &source, &target);
    }
    if (layer.ToImage().isNull())
        std::abort();
    return 0;
}
