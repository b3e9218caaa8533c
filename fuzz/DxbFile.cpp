// A binary drawing file (".dxb") image: CDxf::ReadByte with its length. A failed read keeps the
// drawing; an image that reads is written, read back and written again to the same bytes.
#include "maplib/formats/dxf/CDxf.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

std::vector<char> Bytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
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
    const std::string base = std::filesystem::temp_directory_path().string() + "/fuzz-dxb-" + std::to_string(getpid());
    if (dxf.Write(base + "-a.dxb") != 1)
        std::abort();
    CDxf again;
    if (again.Read((base + "-a.dxb").c_str()) != 1 || again.Write(base + "-b.dxb") != 1)
        std::abort();
    if (Bytes(base + "-a.dxb") != Bytes(base + "-b.dxb"))
        std::abort();
    std::filesystem::remove(base + "-a.dxb");
    std::filesystem::remove(base + "-b.dxb");
    return 0;
}
