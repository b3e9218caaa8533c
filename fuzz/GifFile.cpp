// A GIF stream, as map pictures and the map control's replies carry it. What reads must write out
// through the writer and read back to the palette colours of the indices written.
#include "maplib/codecs/gif/CGifFile.h"

#include "FuzzPictures.h"
#include "FuzzDiagnostics.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    QuietDiagnostics();
    if (size > 1 << 20)
        return 0;
    CGifFile reader;
    unsigned width = 0;
    unsigned height = 0;
    const std::vector<std::uint8_t> picture = reader.GIFRead(std::span<const std::uint8_t>(data, size), &width, &height, std::string(), kFuzzMaxPixels);
    if (picture.empty())
        return 0;
    if (width == 0 || height == 0 || picture.size() != std::size_t{width} * height * 3)
        std::abort();  // a picture read is a whole picture
    if (std::size_t{width} * height > 1 << 16)
        return 0;
    std::vector<std::uint8_t> indices(std::size_t{width} * height);
    for (std::size_t i = 0; i < indices.size(); ++i)
        indices[i] = picture[i * 3];
    std::vector<int> ramp(256);
    std::vector<int> reversed(256);
    for (int i = 0; i < 256; ++i) {
        ramp[i] = i;
        reversed[i] = 255 - i;
    }
    const std::vector<std::uint8_t> stream = CGifFile::Encode(indices.data(), width, height, 0, ramp.data(), reversed.data(), ramp.data());
    unsigned w2 = 0;
    unsigned h2 = 0;
    const std::vector<std::uint8_t> again = reader.GIFRead(std::span<const std::uint8_t>(stream), &w2, &h2);
    if (w2 != width || h2 != height || again.size() != picture.size())
        std::abort();
    for (std::size_t i = 0; i < indices.size(); ++i)
        if (again[i * 3] != indices[i] || again[i * 3 + 1] != 255 - indices[i] || again[i * 3 + 2] != indices[i])
            std::abort();  // the writer and the reader disagree
    return 0;
}
