// A map block file (".XIB"): header, layer records and object records read in place. A block that
// loads must draw every layer, fully in view and partly in view, without reading outside its image;
// the read and the mapped load must agree.
#include "FuzzCanvas.h"
#include "FuzzInput.h"
#include "maplib/core/CGeoXBlock.h"
#include "FuzzDiagnostics.h"

#include "FuzzApplication.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

namespace {

void DrawAll(CGeoXBlock& block, const tagXBOUND& bound, double zoom)
{
    FuzzCanvas canvas(64, 48);
    CGeoViewPort& view = canvas.Begin((static_cast<double>(bound.minx) + bound.maxx) / 200.0,
                                      (static_cast<double>(bound.miny) + bound.maxy) / 200.0, zoom);
    view.SetLineStyle(canvas.Dc(), LINE_ATTR{8, 2, RGB(0, 0, 0)});
    view.m_bDraw3DLayer = 1;
    view.m_nFETextWidth = 40;
    for (std::int32_t i = 0; i < block.m_pHeader->LayerCount; ++i) {
        XLAYER_CTRL layer;
        layer.LayerID = block.m_pLayers[i].LayerID;
        if (block.DrawLayer(&view, &layer) != 1)
            std::abort();  // a layer of the block is found and drawn
    }
    canvas.End();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    QuietDiagnostics();
    if (size > 1 << 16)
        return 0;
    EnsureApplication();
    const MemoryFile file(data, size);
    CGeoXBlock block;
    block.m_strPath = file.Path();
    block.m_nFileSize = static_cast<std::uint32_t>(size);
    const int read = block.Load(block.m_strPath, 0);
    CGeoXBlock mapped;
    mapped.m_strPath = file.Path();
    if (mapped.Load(1) != read)
        std::abort();  // both loads judge the image alike
    if (read == 0) {
        if (block.IsOpen() || mapped.IsOpen())
            std::abort();
        return 0;
    }
    for (std::int32_t i = 0; i < block.m_pHeader->LayerCount && i < 4; ++i) {
        const tagXBOUND bound = block.m_pLayers[i].Bound;
        DrawAll(block, bound, 1e6);   // everything in view
        DrawAll(block, bound, 0.01);  // most objects clipped
    }
    return 0;
}
