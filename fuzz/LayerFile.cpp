// The layer control file of a tiled vector map (".XIC"): header, layer records and symbol strip. A
// file that opens must answer for every record it claims and sort without leaving its records.
#include "FuzzInput.h"
#include "maplib/core/CGeoXLayerManager.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > 1 << 20)
        return 0;
    const MemoryFile file(data, size);
    CGeoXLayerManager layers;
    if (layers.Open(file.Path().c_str()) == 0)
        return 0;
    const int count = layers.GetLayerCount();
    if (count < 0 || static_cast<std::size_t>(count) != layers.m_pLayers.size())
        std::abort();  // the header's count is what was read
    for (int i = 0; i < count; ++i)
        (void)layers.GetLayerName(i);
    (void)layers.GetLayerID(count > 0 ? layers.GetLayerName(0).c_str() : "");
    layers.Sort();
    if (static_cast<std::size_t>(layers.GetLayerCount()) != layers.m_pLayers.size())
        std::abort();
    return 0;
}
