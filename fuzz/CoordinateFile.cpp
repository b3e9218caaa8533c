// The coordinate text file of the map objects (polylines, and polygons with or without hole flags).
// The first byte chooses the reader; the rest is the file. What is read must write out again, and
// that text must read back to the same text.
#include "maplib/core/CGeoObject.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// The bytes as a read-only stream, as the program's readers get an open file.
struct MemoryFile {
    MemoryFile(const std::uint8_t* data, std::size_t size)
        : file(size ? fmemopen(const_cast<std::uint8_t*>(data), size, "r") : std::tmpfile()) {}
    ~MemoryFile() { if (file) std::fclose(file); }
    MemoryFile(const MemoryFile&) = delete;
    MemoryFile& operator=(const MemoryFile&) = delete;
    std::FILE* file;
};

template <class Write>
std::string written(Write write)
{
    char* buffer = nullptr;
    std::size_t length = 0;
    std::FILE* out = open_memstream(&buffer, &length);
    if (!out)
        std::abort();
    if (write(out) != 1)
        std::abort();
    std::fclose(out);
    std::string text(buffer, length);
    std::free(buffer);
    return text;
}

template <class Object, class Read, class Write>
void roundTrip(const std::uint8_t* data, std::size_t size, Read read, Write write)
{
    Object first;
    MemoryFile in(data, size);
    if (!in.file || read(first, in.file) != 1)
        return;
    const std::string text = written([&](std::FILE* out) { return write(first, out); });
    Object second;
    MemoryFile again(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
    if (read(second, again.file) != 1)
        std::abort();  // a text the writer made must read
    if (written([&](std::FILE* out) { return write(second, out); }) != text)
        std::abort();  // and give the same text again
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1 || size > 1 << 16)
        return 0;
    const std::uint8_t kind = data[0] % 3;
    ++data;
    --size;
    if (kind == 0) {
        roundTrip<CGeoPolyline>(
            data, size, [](CGeoPolyline& o, std::FILE* f) { return o.ReadFromFile(f); },
            [](const CGeoPolyline& o, std::FILE* f) { return o.WriteToFile(f); });
    } else {
        const int flags = kind == 2 ? 1 : 0;
        roundTrip<CGeoPolygon>(
            data, size, [flags](CGeoPolygon& o, std::FILE* f) { return o.ReadFromFile(f, flags); },
            [flags](const CGeoPolygon& o, std::FILE* f) { return o.WriteToFile(f, flags); });
    }
    return 0;
}
