/*
 * Encodes a picture in two passes over its pixels: the first counts the colour cells in use and
 * turns them into a 256-entry table, the second replaces each pixel by its table index. LzwCoder
 * turns the indices into codes and hands them to BitPacker, which appends them as length-prefixed
 * blocks to the vector that already holds the header. The header must therefore be complete before
 * coding starts, and the closing bytes can follow only after the packer is flushed. Both save
 * functions build the whole stream with Encode before they write anything.
 */
#include "maplib/codecs/gif/CGifWriter.h"
#include "maplib/io/WholeFile.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace {

// Both markers lie above the highest string number, 4095, so neither can be mistaken for a real
// code.
constexpr std::uint32_t FreeSlot = 65535;
constexpr std::uint32_t NoPrefix = 65535;
// 9973 is prime, so stepping by 2039 reaches every slot before repeating. At most 4096 - 258 =
// 3838 strings are stored, so a probe ends at its string or at a free slot.
constexpr int HashSize = 9973;
constexpr int HashStep = 2039;
constexpr int MaxStrings = 4096;
constexpr int MinCodeSize = 8;
constexpr int ClearCode = 1 << MinCodeSize;
constexpr int EndCode = ClearCode + 1;
constexpr int MaxCodeBits = 12;
constexpr int CubeCells = 32 * 32 * 32;

void Put16(std::vector<std::uint8_t>& out, unsigned value)
{
    out.push_back(static_cast<std::uint8_t>(value & 0xFF));
    out.push_back(static_cast<std::uint8_t>((value >> 8) & 0xFF));
}

// Red 255, green 128, blue 7 gives 31 * 1024 + 16 * 32 + 0 = 32256; the low three bits of each
// component are dropped.
int CellOf(const std::uint8_t* pixel) { return (pixel[0] >> 3) * 1024 + (pixel[1] >> 3) * 32 + (pixel[2] >> 3); }

// Codes packed least significant bit first into sub-blocks of at most 255 bytes.
class BitPacker {
public:
    explicit BitPacker(std::vector<std::uint8_t>& out) : out_(out) { block_.fill(0); }

    void Put(std::uint32_t code, int bits)
    {
        // A code may straddle bytes: clear code 256 in 9 bits leaves one byte 0 and puts a 1 in
        // the next; the low 7 bits of a following code 5 go above that bit, making 0x0B.
        while (bits > 0) {
            // A full block is held back until more bits arrive, which keeps bytes_ a valid index;
            // if none come, Flush writes it.
            if (bytes_ == 255)
                WriteBlock(255);
            const int take = std::min(bits, unused_);
            block_[static_cast<std::size_t>(bytes_)] |=
                static_cast<std::uint8_t>((code & ((1u << take) - 1)) << (8 - unused_));
            code >>= take;
            bits -= take;
            unused_ -= take;
            if (unused_ == 0) {
                ++bytes_;
                unused_ = 8;
            }
        }
    }
    void Flush()
    {
        // A partly filled last byte counts too; its unused high bits stay zero.
        const int count = bytes_ + (unused_ < 8 ? 1 : 0);
        if (count > 0)
            WriteBlock(count);
    }

private:
    void WriteBlock(int count)
    {
        out_.push_back(static_cast<std::uint8_t>(count));
        out_.insert(out_.end(), block_.begin(), block_.begin() + count);
        // Put only ORs bits in, so the block has to be zero before it is reused.
        block_.fill(0);
        bytes_ = 0;
        unused_ = 8;
    }

    std::vector<std::uint8_t>& out_;
    std::array<std::uint8_t, 256> block_{};
    int bytes_ = 0;
    int unused_ = 8;
};

// Greedy coder: prefix is the code of the longest stored string matching the indices read since
// the last output. The indices 5, 5, 5 give the codes 256 (clear), 5, 258 (the new string 5 5) and
// 257 (end).
class LzwCoder {
public:
    explicit LzwCoder(BitPacker& packer) : packer_(packer), chars_(MaxStrings), prefixes_(MaxStrings), slots_(HashSize) {}

    void Code(const std::vector<std::uint8_t>& indices)
    {
        Reset();
        int width = MinCodeSize + 1;
        std::uint32_t limit = (1u << width) - 1;
        packer_.Put(ClearCode, width);
        std::uint32_t prefix = NoPrefix;
        for (const std::uint8_t c : indices) {
            if (prefix == NoPrefix) {
                prefix = c;
                continue;
            }
            int slot = static_cast<int>(((std::uint32_t{c} << 8) ^ prefix) % HashSize);
            std::uint32_t found = FreeSlot;
            while (slots_[static_cast<std::size_t>(slot)] != FreeSlot) {
                const std::uint32_t s = slots_[static_cast<std::size_t>(slot)];
                if (prefixes_[s] == prefix && chars_[s] == c) {
                    found = s;
                    break;
                }
                slot = (slot + HashStep) % HashSize;
            }
            if (found != FreeSlot) {
                prefix = found;
                continue;
            }
            // The probe found no match, so slot now rests on the free place where the new string
            // will go.
            packer_.Put(prefix, width);
            std::uint32_t added = 65535;
            if (strings_ < MaxStrings) {
                added = static_cast<std::uint32_t>(strings_++);
                chars_[added] = c;
                prefixes_[added] = prefix;
                slots_[static_cast<std::size_t>(slot)] = added;
            }
            // String 512 is the first to pass the 9-bit limit of 511 and widens the codes to 10
            // bits. Once the table is full, added keeps 65535, which passes even the 12-bit limit
            // of 4095 and so forces a clear code and an empty table.
            if (added > limit) {
                ++width;
                if (width > MaxCodeBits) {
                    packer_.Put(ClearCode, MaxCodeBits);
                    Reset();
                    width = MinCodeSize + 1;
                }
                limit = (1u << width) - 1;
            }
            // The index that broke the match starts the next string, also after a reset, so none
            // is lost.
            prefix = c;
        }
        if (prefix != NoPrefix)
            packer_.Put(prefix, width);
        packer_.Put(EndCode, width);
        packer_.Flush();
    }

private:
    // The single characters are codes 0 to 257 and are never looked up in the hash (a string with
    // no prefix is its character), so only the later strings take slots.
    void Reset()
    {
        std::fill(slots_.begin(), slots_.end(), FreeSlot);
        for (int i = 0; i < ClearCode + 2; ++i) {
            chars_[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i % 256);
            prefixes_[static_cast<std::size_t>(i)] = NoPrefix;
        }
        strings_ = ClearCode + 2;
    }

    BitPacker& packer_;
    std::vector<std::uint8_t> chars_;
    std::vector<std::uint32_t> prefixes_;
    std::vector<std::uint32_t> slots_;
    int strings_ = 0;
};

bool Codable(const std::uint8_t* picture, unsigned width, unsigned height)
{
    return picture && width > 0 && height > 0 && width <= CGifWriter::MaxSide && height <= CGifWriter::MaxSide;
}

}  // namespace

std::size_t CGifWriter::MaxStreamSize(unsigned width, unsigned height)
{
    // Every pixel a code of at most 12 bits, a clear code at most every 3838 codes, the first clear
    // and the end code; a length byte per 255 data bytes; header, table, descriptor and trailer.
    const std::uint64_t pixels = std::uint64_t{width} * height;
    // A single pixel gives 4 codes, 6 data bytes and a bound of 801 bytes.
    const std::uint64_t codes = pixels + pixels / 3838 + 3;
    const std::uint64_t data = (codes * MaxCodeBits + 7) / 8;
    return static_cast<std::size_t>(13 + 768 + 10 + 1 + data + data / 255 + 1 + 2);
}

std::vector<std::uint8_t> CGifWriter::Encode(const std::uint8_t* picture, unsigned width, unsigned height)
{
    if (!Codable(picture, width, height))
        return {};
    const std::size_t pixels = std::size_t{width} * height;

    // The cube: a count per cell, then the cell's colour index.
    std::vector<std::int32_t> cube(CubeCells, 0);
    for (std::size_t i = 0; i < pixels; ++i)
        ++cube[static_cast<std::size_t>(CellOf(picture + 3 * i))];
    std::array<std::uint8_t, 768> table{};
    int next = 0;
    for (int cell = 0; cell < CubeCells; ++cell) {
        if (cube[static_cast<std::size_t>(cell)] <= 0) {
            cube[static_cast<std::size_t>(cell)] = 0;
            continue;
        }
        // The count has been tested by now, so the same cell can take the index that the second
        // pass looks up.
        cube[static_cast<std::size_t>(cell)] = next;
        // The entry is the lower corner of the cell: a component of 255 falls in step 31 and comes
        // back as 248.
        table[static_cast<std::size_t>(3 * next)] = static_cast<std::uint8_t>((cell >> 10) * 8);
        table[static_cast<std::size_t>(3 * next + 1)] = static_cast<std::uint8_t>(((cell >> 5) & 31) * 8);
        table[static_cast<std::size_t>(3 * next + 2)] = static_cast<std::uint8_t>((cell & 31) * 8);
        // Holding next at 255 keeps the index within a byte and the writes within the 768-byte
        // table.
        if (next < 255)
            ++next;
    }

    std::vector<std::uint8_t> out;
    out.reserve(std::min<std::size_t>(MaxStreamSize(width, height), 1024 + pixels * 2));
    const char signature[] = "GIF87a";
    out.insert(out.end(), signature, signature + 6);
    Put16(out, width);
    Put16(out, height);
    // A global table is present, with 2 to the power 7 + 1 = 256 entries.
    out.push_back(0xF7);
    out.push_back(0);
    out.push_back(0);
    out.insert(out.end(), table.begin(), table.end());
    out.push_back(',');
    Put16(out, 0);
    Put16(out, 0);
    Put16(out, width);
    Put16(out, height);
    out.push_back(0);
    out.push_back(MinCodeSize);

    std::vector<std::uint8_t> indices(pixels);
    for (std::size_t i = 0; i < pixels; ++i)
        indices[i] = static_cast<std::uint8_t>(cube[static_cast<std::size_t>(CellOf(picture + 3 * i))]);
    BitPacker packer(out);
    LzwCoder coder(packer);
    coder.Code(indices);
    // A block of length 0 ends the image data.
    out.push_back(0);
    out.push_back(';');
    return out;
}

int CGifWriter::SaveToFile(const std::string& path, const std::uint8_t* picture, unsigned width, unsigned height)
{
    const std::vector<std::uint8_t> stream = Encode(picture, width, height);
    return !stream.empty() && WriteWholeFile(path, stream) ? 1 : 0;
}

int CGifWriter::SaveToMemory(std::uint8_t* output, std::size_t size, const std::uint8_t* picture, unsigned width,
                             unsigned height)
{
    if (!output)
        return 0;
    const std::vector<std::uint8_t> stream = Encode(picture, width, height);
    // The result is an int, so a longer stream is refused even if it fits; output stays untouched
    // until the length has passed.
    if (stream.empty() || stream.size() > size || stream.size() > static_cast<std::size_t>(INT32_MAX))
        return 0;
    std::copy(stream.begin(), stream.end(), output);
    return static_cast<int>(stream.size());
}
