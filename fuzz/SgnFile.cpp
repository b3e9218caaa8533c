// A converted design image (".sgn", written by CDgnFile::WriteSgn): SgnReadByte, the cursor with
// outlines, then the image written again and read back: writing an image that was read from an
// image gives the same bytes a second time.
#include "maplib/formats/dgn/CDgnFile.h"
#include "maplib/formats/dgn/DgnMessages.h"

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
    static const bool quiet = [] {
        dgn::SetMessageSink([](const std::string&) {});
        return true;
    }();
    (void)quiet;
    CDgnFile file;
    if (file.SgnReadByte(data, static_cast<long>(size)) == 0)
        return 0;
    int visited = 0;
    for (file.MoveFirst(); !file.IsEOF() && visited < 2000; file.MoveNext(), ++visited) {
        CGeoPolyline outline;
        file.GetPolylineObject(outline, nullptr);
    }
    const std::string folder = std::filesystem::temp_directory_path().string();
    const std::string first = folder + "/fuzz-sgn-" + std::to_string(getpid()) + "-a.sgn";
    const std::string second = folder + "/fuzz-sgn-" + std::to_string(getpid()) + "-b.sgn";
    if (file.WriteSgn(first.c_str()) != 1)
        std::abort();
    CDgnFile again;
    if (again.SgnRead(first.c_str()) == 0 || again.WriteSgn(second.c_str()) != 1)
        std::abort();
    if (Bytes(first) != Bytes(second))
        std::abort();
    std::filesystem::remove(first);
    std::filesystem::remove(second);
    return 0;
}
