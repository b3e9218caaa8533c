// An ASCII grid: a text that reads gives a grid of exactly its columns × rows heights, and the
// classes, legend and values stay inside it; a refused text leaves the object as it was.
#include "maplib/formats/asciidem/CAsciiDemFile.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1 || size > (1 << 16))
        return 0;
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    CAsciiDemFile grid;
    if (!grid.ReadText(text, data[0] & 1)) {
        if (grid.GetColumns() != 0 || grid.HasHeights())
            std::abort();
        return 0;
    }
    if (grid.GetColumns() < 1 || grid.GetRows() < 1)
        std::abort();
    if (grid.HasHeights() && static_cast<std::uint64_t>(grid.GetColumns()) * grid.GetRows() > size)
        std::abort();  // never more cells than the text can hold
    grid.MakeBitmap(1 + data[0] % 250);
    std::string legend;
    for (int i = -1; i <= grid.GetTypeSymbolNumber(); ++i)
        grid.GetTypeSymbolText(i, legend);
    grid.GetValue(grid.GetColumns() - 1, grid.GetRows() - 1);
    grid.GetValue(grid.GetColumns(), 0);
    grid.WorldToColumn(grid.GetBound().maxx);
    return 0;
}
