// A DXF drawing (text groups): header, tables, blocks and entities. A drawing that loads must hold
// only records of the known kinds, layer indexes inside its layer table, and the tables' counts in range.
#include "maplib/formats/dxf/CDxf.h"
#include "FuzzDiagnostics.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    QuietDiagnostics();
    if (size > 1 << 16)
        return 0;
    CDxf dxf;
    CDxf::Identify(data, size);
    if (dxf.LoadBytes(data, size) == 0) {
        if (!dxf.m_entities.empty())
            std::abort();  // a failed load leaves the drawing as it was
        return 0;
    }
    if (dxf.m_nLayer < 0 || dxf.m_nLayer > DXF_TABLE_CAPACITY || dxf.m_nBlock > DXF_TABLE_CAPACITY)
        std::abort();
    for (const auto& entity : dxf.m_entities) {
        if (entity->kind < DXF_KIND_POINT || entity->kind > DXF_KIND_SOLID)
            std::abort();
        if (entity->layer >= DXF_TABLE_CAPACITY)
            std::abort();
    }
    return 0;
}
