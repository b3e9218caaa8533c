// The index file of a tiled vector map with the attribute record file of its layer 1, packed into
// one input: two bytes (little-endian) giving the index's length, the index, then the record file.
// An index that opens must give its extent and a block table that fits the file; the record file
// is read by offset, searched by field and its header tested by the record filter.
#include "FuzzInput.h"
#include "maplib/core/CGeoOrrel.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 2)
        return 0;
    std::size_t indexSize = data[0] | (std::size_t{data[1]} << 8);
    if (indexSize > size - 2)
        indexSize = size - 2;
    const std::string index = ScratchFolder() + "/map.xmi";
    WriteScratchFile(index, data + 2, indexSize);
    WriteScratchFile(ScratchFolder() + "/map_001.XDB", data + 2 + indexSize, size - 2 - indexSize);

    CGeoOrrel map;
    const int read = map.Open(index, "");
    if (read == 0) {
        if (map.IsOpen() || map.GetBlockCount() != 0)
            std::abort();  // a refused index leaves the document closed
        return 0;
    }
    if (static_cast<std::size_t>(read) != indexSize || 548 + 20 * static_cast<std::size_t>(map.GetBlockCount()) > indexSize)
        std::abort();
    (void)map.GetBound();
    for (int i = 0; i < map.GetBlockCount(); ++i)
        if (map.GetBlock(i).m_strPath.rfind(map.GetFolder(), 0) != 0)
            std::abort();  // every block lies in the index's folder

    std::string header;
    map.GetRecord(1, -1, header);
    for (const std::int64_t offset : {std::int64_t{0}, std::int64_t{16}, std::int64_t{17},
                                      static_cast<std::int64_t>(size), std::int64_t{-2}}) {
        std::string record;
        map.GetRecord(1, offset, record);
    }
    CGeoXLayerManager layers;
    XLAYER_CTRL layer;
    layer.Type = XLAYER_AREA;
    layer.LayerID = 1;
    layer.Flags = XLAYER_SEARCHABLE | XLAYER_SHOW;
    layers.m_pLayers.push_back(layer);
    layers.m_Header.LayerCount = 1;
    XOBJ_UNION* found = nullptr;
    (void)map.GetFindObject(&layers, 1, "name", "x", &found);
    for (int op = 0; op < 7; ++op) {
        XDB_FILTER filter;
        filter.m_nField = op;
        filter.m_cType = (op & 1) ? 'N' : 'S';
        filter.m_strValue = "a";
        filter.m_nOperator = op;
        (void)filter.IsOkay(header);
    }
    return 0;
}
