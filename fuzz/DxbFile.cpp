// A binary drawing file (".dxb") image: CDxf::ReadByte with its length. A failed read keeps the
// drawing; an image that reads is written, read back and written again to the same bytes.
#include "maplib/formats/dxf/CDxf.h"

#include "FuzzFiles.h"
#include "FuzzDiagnostics.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    QuietDiagnostics();
    if (size > (1 << 16))
        return 0;
    CDxf dxf;
    dxf.m_entities.push_back(std::make_unique<DXF_POINT>());
    const io::FileIdentity identity = CDxf::IdentifyBinary(data, size);
    if (dxf.ReadByte(data, size) == 0) {
        if (dxf.m_entities.size() != 1)
            std::abort();  // a failed read keeps the drawing
        return 0;
    }
    if (identity == io::FileIdentity::No)
        std::abort();  // what IdentifyBinary refuses never reads
    for (const auto& entity : dxf.m_entities)
        if (entity->kind < DXF_KIND_POINT || entity->kind > DXF_KIND_SOLID)
            std::abort();
    const std::string first = FuzzTempName("dxb", "-a.dxb");
    const std::string second = FuzzTempName("dxb", "-b.dxb");
    if (dxf.Write(first) != 1)
        return 0;  // the temporary folder could not take the file: nothing to compare
    const bool same = FuzzSameBytesAgain(first, second, [&] {
        CDxf again;
        return again.Read(first.c_str()) == 1 && again.Write(second) == 1;
    });
    if (!same)
        std::abort();
    return 0;
}
