// The map library's own GIF encoder: a true-colour picture into a GIF87a stream of one image with a
// 256-entry global colour table. Colours are reduced to 5 bits a component by a fixed 32 × 32 × 32
// cube; the occupied cells take table entries in cube order (red, then green, then blue), the first
// 255 one each and every further cell the last entry, whose colour is that of the last occupied
// cell. The indices are coded with a variable-width LZW coder whose string table is an open hash of
// 9973 slots.
//
// The picture is width × height byte triples red, green, blue, top row first, rows packed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class CGifWriter {
public:
    CGifWriter() = default;

    // 1 after writing the file (written under a temporary name and renamed over path); 0, writing
    // nothing, for a null picture, a side of 0 or above 65535, or a file that cannot be written.
    int SaveToFile(const std::string& path, const std::uint8_t* picture, unsigned width, unsigned height);
    // The number of bytes written at output; 0, writing nothing, for a null output or picture, a
    // side of 0 or above 65535, or a stream longer than size (MaxStreamSize is always enough).
    int SaveToMemory(std::uint8_t* output, std::size_t size, const std::uint8_t* picture, unsigned width,
                     unsigned height);

    // The stream of the picture; empty when it cannot be coded (as above).
    static std::vector<std::uint8_t> Encode(const std::uint8_t* picture, unsigned width, unsigned height);
    // The longest stream a picture of that size can give.
    static std::size_t MaxStreamSize(unsigned width, unsigned height);

    static constexpr unsigned MaxSide = 65535;
};
