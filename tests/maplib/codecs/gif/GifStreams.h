// GIF streams built by hand for the reader's tests: the image data is coded with literal codes only
// (a clear code every 254 codes keeps the code width at the minimum code size + 1), so the bytes do
// not depend on the writer under test.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace giftest {

struct Colour { std::uint8_t r, g, b; };

inline void Word(std::vector<std::uint8_t>& out, unsigned value)
{
    out.push_back(static_cast<std::uint8_t>(value & 0xFF));
    out.push_back(static_cast<std::uint8_t>(value >> 8));
}

inline void Table(std::vector<std::uint8_t>& out, const std::vector<Colour>& colours)
{
    for (const Colour& c : colours) {
        out.push_back(c.r);
        out.push_back(c.g);
        out.push_back(c.b);
    }
}

// The literal-only LZW data of indices with the given minimum code size, as sub-blocks of at most
// blockSize bytes and the terminator.
inline std::vector<std::uint8_t> LiteralData(const std::vector<std::uint8_t>& indices, int codeSize, std::size_t blockSize = 255,
                                             bool endCode = true)
{
    const int clear = 1 << codeSize;
    const int width = codeSize + 1;
    std::vector<std::uint8_t> bytes;
    std::uint32_t accumulator = 0;
    int bits = 0;
    auto put = [&](int code) {
        accumulator |= static_cast<std::uint32_t>(code) << bits;
        bits += width;
        while (bits >= 8) {
            bytes.push_back(static_cast<std::uint8_t>(accumulator & 0xFF));
            accumulator >>= 8;
            bits -= 8;
        }
    };
    // The table grows by one entry per code after the first; a clear before it reaches 2^width keeps the width.
    const int run = (1 << width) - clear - 3;
    for (std::size_t i = 0; i < indices.size(); ++i) {
        if (i % run == 0)
            put(clear);
        put(indices[i]);
    }
    if (endCode)
        put(clear + 1);
    if (bits > 0)
        bytes.push_back(static_cast<std::uint8_t>(accumulator & 0xFF));
    std::vector<std::uint8_t> out;
    out.push_back(static_cast<std::uint8_t>(codeSize));
    for (std::size_t at = 0; at < bytes.size(); at += blockSize) {
        const std::size_t n = std::min(blockSize, bytes.size() - at);
        out.push_back(static_cast<std::uint8_t>(n));
        out.insert(out.end(), bytes.begin() + at, bytes.begin() + at + n);
    }
    out.push_back(0);
    return out;
}

struct Layout {
    std::string version = "87a";
    unsigned width = 1;
    unsigned height = 1;
    std::vector<Colour> global;          // 2^k entries, or none
    std::vector<Colour> local;           // 2^k entries, or none
    std::uint8_t aspect = 0;
    bool interlaced = false;
    bool extensions = false;             // a graphic control and a comment before the image
    std::vector<std::uint8_t> indices;   // in file order
    int codeSize = 2;
    std::size_t blockSize = 255;         // largest data sub-block
    bool endCode = true;                 // false: the data just stops
};

inline int TableBits(std::size_t entries)
{
    int k = 0;
    while ((std::size_t{2} << k) < entries)
        ++k;
    return k;
}

inline std::vector<std::uint8_t> Build(const Layout& s)
{
    std::vector<std::uint8_t> out = {'G', 'I', 'F'};
    out.insert(out.end(), s.version.begin(), s.version.end());
    Word(out, s.width);
    Word(out, s.height);
    out.push_back(s.global.empty() ? 0 : static_cast<std::uint8_t>(0x80 | TableBits(s.global.size())));
    out.push_back(0);
    out.push_back(s.aspect);
    Table(out, s.global);
    if (s.extensions) {
        const std::vector<std::uint8_t> control = {0x21, 0xF9, 4, 0x01, 10, 0, 3, 0};
        out.insert(out.end(), control.begin(), control.end());
        const std::string comment = "made by hand";
        out.push_back(0x21);
        out.push_back(0xFE);
        out.push_back(static_cast<std::uint8_t>(comment.size()));
        out.insert(out.end(), comment.begin(), comment.end());
        out.push_back(0);
    }
    out.push_back(',');
    Word(out, 0);
    Word(out, 0);
    Word(out, s.width);
    Word(out, s.height);
    std::uint8_t flags = s.interlaced ? 0x40 : 0;
    if (!s.local.empty())
        flags |= static_cast<std::uint8_t>(0x80 | TableBits(s.local.size()));
    out.push_back(flags);
    Table(out, s.local);
    const std::vector<std::uint8_t> data = LiteralData(s.indices, s.codeSize, s.blockSize, s.endCode);
    out.insert(out.end(), data.begin(), data.end());
    out.push_back(';');
    return out;
}

} // namespace giftest
