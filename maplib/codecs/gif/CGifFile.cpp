/*
 * Decodes the first image of a GIF stream into packed red-green-blue rows, and encodes 8-bit
 * indices with a palette into a GIF stream. GIFRead checks the header, passes over blocks until an
 * image descriptor, then has an LzwDecoder fill one row of indices at a time and looks them up in
 * the local or global colour table. The decoder pulls its sub-blocks from the same byte view that
 * GIFRead reads, so the view must stand at the first sub-block when decoding begins. Encode writes
 * the fixed parts itself and lets an LzwEncoder append the compressed sub-blocks to the same
 * vector. Refused reads go through Refuse, which sets the error text and returns the empty
 * picture.
 */
#include "maplib/codecs/gif/CGifFile.h"
#include "maplib/codecs/Diagnostics.h"

#include "maplib/io/ByteView.h"
#include "maplib/io/WholeFile.h"
#include "maplib/io/ZeroedBytes.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>

namespace {

constexpr int kMaxLzwBits = 12;
constexpr int kMaxLzwCodes = 1 << kMaxLzwBits;
// Bounds the walk in TakeCode when broken data makes the prefixes run in a loop.
constexpr int kStackSize = 8192;

// The LZW decoder of one image, over the image's data sub-blocks.
class LzwDecoder {
public:
    // minimumCodeSize may be at most 11, which GIFRead checks, so that codes fit in 12 bits. The
    // clear code must be set before ResetTable, which sizes the table from it: size 8 gives clear
    // code 256, end code 257, first free code 258 and 9-bit codes.
    LzwDecoder(io::ByteView& in, int minimumCodeSize) : in_(in), setCodeSize_(minimumCodeSize)
    {
        clearCode_ = 1 << setCodeSize_;
        endCode_ = clearCode_ + 1;
        ResetTable();
    }

    // The next colour index; -1 when the data is broken, -2 at the end code.
    int ReadByte()
    {
        // The first code has no predecessor, so it adds no entry and is returned as it stands.
        // Leading clear codes are passed over, as the table is already fresh.
        if (fresh_) {
            fresh_ = false;
            do {
                firstCode_ = oldCode_ = GetCode(codeSize_);
            } while (firstCode_ == clearCode_);
            // The fast path in WriteString needs a plain colour as its first previous code.
            clean_ = firstCode_ >= 0 && firstCode_ < clearCode_;
            return firstCode_;
        }
        if (sp_ > 0)
            return stack_[--sp_];
        const int code = GetCode(codeSize_);
        return code < 0 ? code : TakeCode(code);
    }

    // The data has ended with its bits used up: every further value is index 0.
    bool Exhausted() const { return done_ && curBit_ >= lastBit_ && sp_ == 0 && (fresh_ || oldCode_ >= 0); }

    // How a run of values ended: all read, the data used up (Exhausted), or ReadByte's -1 or -2.
    static constexpr int RunRead = 0;
    static constexpr int RunExhausted = 1;

    // Up to count values into out, as many calls of ReadByte would give them, each after a check of
    // Exhausted; returns how many were written, and in status how the run ended.
    int ReadRun(int* out, int count, int& status)
    {
        int n = 0;
        status = RunRead;
        while (n < count) {
            // The stack goes first: values left over from a string that was longer than the
            // previous call's room belong before any new code.
            if (sp_ > 0 && !fresh_) {
                // The rest of a decoded string, last pushed first.
                const int take = std::min(sp_, count - n);
                for (int k = 0; k < take; ++k)
                    out[n + k] = stack_[sp_ - 1 - k];
                sp_ -= take;
                n += take;
                continue;
            }
            if (Exhausted()) {
                status = RunExhausted;
                return n;
            }
            if (!fresh_) {
                // One code, as ReadByte would take it.
                const int code = GetCode(codeSize_);
                if (code < 0) {
                    status = code;
                    return n;
                }
                // A result of 0 means nothing was changed, so the code already read can be given
                // to TakeCode; reading it again would lose it.
                const int written = WriteString(code, out + n, count - n);
                if (written > 0) {
                    n += written;
                    continue;
                }
                // Takes the string's first value; the rest waits on the stack for the next turn of
                // the loop or the next call.
                const int value = TakeCode(code);
                if (value < 0) {
                    status = value;
                    return n;
                }
                out[n++] = value;
                continue;
            }
            const int value = ReadByte();
            if (value < 0) {
                status = value;
                return n;
            }
            out[n++] = value;
        }
        return n;
    }

private:
    // One code read: its string's first value, the rest left on the stack.
    int TakeCode(int code)
    {
        // A clear code yields no value itself, so the code after it is read at once and starts the
        // new table as the first code of the data did.
        if (code == clearCode_) {
            ResetTable();
            fresh_ = false;
            firstCode_ = oldCode_ = GetCode(codeSize_);
            clean_ = firstCode_ >= 0 && firstCode_ < clearCode_;
            return firstCode_;
        }
        // Steps over the sub-blocks still left, so that the view ends up behind the image's data.
        // If the zero-length block was already read, a further read would eat into what follows
        // it.
        if (code == endCode_) {
            if (!zeroDataBlock_)
                while (GetDataBlock(nullptr) > 0) {
                }
            return -2;
        }
        const int incode = code;
        // A failed read after a clear code leaves oldCode_ negative, and it is used as an index
        // below.
        if (oldCode_ < 0 || oldCode_ >= kMaxLzwCodes)
            return -1;
        // A code equal to nextCode_ stands for the previous string followed by its own first
        // value. With clear code 4, the codes 4, 1, 6 meet 6 while nextCode_ is 6: the previous
        // string is 1, so 6 gives 1, 1. That last value is pushed first because the stack is
        // emptied in reverse.
        if (code >= nextCode_) {
            // A code past the next one is broken data: the table no longer holds whole strings.
            if (code > nextCode_)
                clean_ = false;
            if (!Push(static_cast<std::uint8_t>(firstCode_)))
                return -1;
            code = oldCode_;
        }
        // Follows the prefixes from the string's end to its first value, a code below clearCode_.
        // An entry that is its own prefix would not end; longer loops stop when Push finds the
        // stack full.
        while (code >= clearCode_) {
            if (!Push(suffix_[code]) || prefix_[code] == code)
                return -1;
            code = prefix_[code];
        }
        firstCode_ = suffix_[code];
        if (!Push(static_cast<std::uint8_t>(firstCode_)))
            return -1;
        // Needs the new firstCode_ together with the old oldCode_, so it comes between the two
        // assignments.
        AddEntry();
        oldCode_ = incode;
        return stack_[--sp_];
    }

    // The string of the previous code and the first value of the current one become the next code.
    void AddEntry()
    {
        // A full table is kept as it is, and decoding goes on with 12-bit codes until a clear
        // code.
        if (nextCode_ < kMaxLzwCodes) {
            prefix_[nextCode_] = static_cast<std::uint16_t>(oldCode_);
            suffix_[nextCode_] = static_cast<std::uint8_t>(firstCode_);
            length_[nextCode_] = static_cast<std::uint16_t>(length_[oldCode_] + 1);
            ++nextCode_;
            // The width grows as soon as the next code would not fit: with 9-bit codes, filling
            // entry 511 makes nextCode_ 512 and the next code is read with 10 bits.
            if (nextCode_ >= codeLimit_ && codeLimit_ < kMaxLzwCodes) {
                codeLimit_ *= 2;
                ++codeSize_;
            }
        }
    }

    // A code whose string is written straight into out when the table is whole since the last
    // clear code and the string fits in room: its length, or 0 when it is left to TakeCode.
    int WriteString(int code, int* out, int room)
    {
        // Clear and end codes need TakeCode's handling, and a table that is not whole has lengths
        // that cannot be relied on.
        if (!clean_ || code == clearCode_ || code == endCode_ || code > nextCode_)
            return 0;
        // The code about to be defined has no length yet; it is one longer than the previous
        // string.
        const int length = code < nextCode_ ? length_[code] : length_[oldCode_] + 1;
        if (length > room)
            return 0;
        // The prefixes give the string from its last value to its first, so it is filled from the
        // back. Knowing the length beforehand is what makes the stack unnecessary here.
        int* at = out + length - 1;
        int c = code;
        if (code == nextCode_) {
            *at-- = static_cast<std::uint8_t>(firstCode_);
            c = oldCode_;
        }
        while (c >= clearCode_) {
            *at-- = suffix_[c];
            c = prefix_[c];
        }
        *at = suffix_[c];
        // The same order as in TakeCode: the entry is made from the new first value and the
        // previous code, and then the code becomes the previous one.
        firstCode_ = suffix_[c];
        AddEntry();
        oldCode_ = code;
        return length;
    }

    // Also drops values still on the stack. It leaves clean_ alone; the caller sets that from the
    // first code it reads afterwards.
    void ResetTable()
    {
        codeSize_ = setCodeSize_ + 1;
        codeLimit_ = 2 * clearCode_;
        nextCode_ = clearCode_ + 2;
        prefix_.fill(0);
        suffix_.fill(0);
        // Suffixes are bytes, so with a code size above 8 the plain codes from 256 up keep the
        // suffix 0.
        for (int i = 0; i < clearCode_ && i < 256; ++i)
            suffix_[i] = static_cast<std::uint8_t>(i);
        for (int i = 0; i < clearCode_; ++i)
            length_[i] = 1;
        sp_ = 0;
    }

    bool Push(std::uint8_t value)
    {
        if (sp_ >= kStackSize)
            return false;
        stack_[sp_++] = value;
        return true;
    }

    // Reads one sub-block into target (or skips it when target is null): its length, or -1 on a
    // short read.
    int GetDataBlock(std::uint8_t* target)
    {
        // A length of 0 ends the image's data; zeroDataBlock_ remembers it for the end code.
        const auto length = in_.U8();
        if (!length)
            return -1;
        zeroDataBlock_ = *length == 0;
        if (target ? !in_.Read(target, *length) : !in_.Skip(*length))
            return -1;
        return *length;
    }

    // Codes are packed from the low bit up and may straddle sub-blocks. Returns the next code of
    // the given width, 0 once the data is used up, or -1 when bits are left over that do not make
    // a whole code.
    int GetCode(int bits)
    {
        if (curBit_ + bits >= lastBit_) {
            if (done_)
                return curBit_ >= lastBit_ ? 0 : -1;
            // Fewer than 16 bits are unread in ordinary data, so the last two bytes are carried to
            // the front and the new block goes in behind them. With lastBit_ 2056 and curBit_
            // 2050, the 6 unread bits continue at bit 10. On the first call both are 0, which
            // gives bit 16, the first byte of the block.
            buffer_[0] = buffer_[lastByte_ - 2];
            buffer_[1] = buffer_[lastByte_ - 1];
            const int count = GetDataBlock(&buffer_[2]);
            // The zero-length block and a short read both count as the end of the data.
            if (count <= 0)
                done_ = true;
            const int held = std::max(count, 0);
            lastByte_ = 2 + held;
            curBit_ = (curBit_ - lastBit_) + 16;
            lastBit_ = (2 + held) * 8;
            // Keeps the three-byte window below inside buffer_.
            if (curBit_ < 0 || curBit_ + bits + 16 > static_cast<int>(buffer_.size()) * 8)
                return -1;
        }
        // Codes are at most 12 bits: three bytes hold any of them (the buffer has room past its data).
        const std::size_t at = static_cast<std::size_t>(curBit_) / 8;
        // For curBit_ 10 and 9 bits the window starts at byte 1 and is shifted by 2. The largest
        // need is 7 + 12 = 19 bits of its 24.
        const std::uint32_t window = buffer_[at] | std::uint32_t{buffer_[at + 1]} << 8 | std::uint32_t{buffer_[at + 2]} << 16;
        const int result = static_cast<int>((window >> (curBit_ % 8)) & ((1u << bits) - 1));
        curBit_ += bits;
        return result;
    }

    // Shared with the caller, whose position moves with every sub-block read.
    io::ByteView& in_;
    // Two carried bytes, up to 255 of a sub-block, and room for the window to read past them.
    std::array<std::uint8_t, 280> buffer_{};
    int curBit_ = 0;
    int lastBit_ = 0;
    int lastByte_ = 2;
    bool done_ = false;
    bool zeroDataBlock_ = false;

    bool fresh_ = true;
    int setCodeSize_;
    int codeSize_ = 0;
    int clearCode_ = 0;
    int endCode_ = 0;
    int nextCode_ = 0;
    // The nextCode_ at which codeSize_ grows by one bit.
    int codeLimit_ = 0;
    int firstCode_ = 0;
    // The code before the current one; its string is the prefix of the next entry.
    int oldCode_ = 0;
    std::array<std::uint16_t, kMaxLzwCodes> prefix_{};
    std::array<std::uint8_t, kMaxLzwCodes> suffix_{};
    std::array<std::uint16_t, kMaxLzwCodes> length_{};  // of each code's string, while clean_
    bool clean_ = true;  // every code below nextCode_ holds a whole string (none past it was read)
    std::array<std::uint8_t, kStackSize> stack_{};
    int sp_ = 0;
};

using ColourTable = std::array<std::uint8_t, 3 * 256>;  // red, green, blue of each entry in turn

// The low three bits of flags give the size: 7 means 2 << 7 = 256 entries or 768 bytes, 0 means 2
// entries. Entries beyond a shorter table keep what the caller put there, which is black.
bool ReadColourTable(io::ByteView& in, int flags, ColourTable& table)
{
    const std::size_t entries = std::size_t{2} << (flags & 7);
    return in.Read(table.data(), entries * 3);
}

// The LZW encoder of the writer, into 254-byte sub-blocks.
class LzwEncoder {
public:
    explicit LzwEncoder(std::vector<std::uint8_t>& out) : out_(out) { hash_.fill(-1); }

    // Extends the current string ent while the table knows it with the next pixel; otherwise
    // writes its code and starts again from that pixel. count must be at least 1, since the first
    // pixel is read unconditionally.
    void Compress(const std::uint8_t* pixels, std::size_t count)
    {
        int ent = pixels[0];
        Output(kClearCode);
        for (std::size_t p = 1; p < count; ++p) {
            const int c = pixels[p];
            // The key holds the pair exactly, while the slot is just a hash of it: pixel 2 after
            // code 5 gives key 8197 and slot 32 ^ 5 = 37. The slot stays below 4096.
            const std::int32_t key = (c << kMaxLzwBits) + ent;
            int i = (c << 4) ^ ent;
            if (hash_[i] == key) {
                ent = codes_[i];
                continue;
            }
            if (hash_[i] >= 0) {
                // Open addressing: from slot 37 the step is 4966, so the next tries are 74 and
                // 111. An empty slot is met in the end, as at most 4096 - 258 = 3838 of the 5003
                // slots are filled.
                const int step = i == 0 ? 1 : kHashSize - i;
                bool found = false;
                do {
                    i -= step;
                    if (i < 0)
                        i += kHashSize;
                    if (hash_[i] == key) {
                        ent = codes_[i];
                        found = true;
                        break;
                    }
                } while (hash_[i] > 0);
                if (found)
                    continue;
            }
            // The pair is new, and i is now the slot where it goes.
            Output(ent);
            ent = c;
            if (freeEnt_ < kMaxLzwCodes) {
                codes_[i] = static_cast<std::uint16_t>(freeEnt_++);
                hash_[i] = key;
            } else {
                // With all codes used the table starts over. The flag is set before the clear code
                // is written, and Output lowers the width after writing it, so the clear code
                // still goes out in the old width the reader expects.
                hash_.fill(-1);
                freeEnt_ = kClearCode + 2;
                clearFlag_ = true;
                Output(kClearCode);
            }
        }
        Output(ent);
        Output(kEndCode);
    }

private:
    static constexpr int kHashSize = 5003;
    static constexpr int kClearCode = 256;
    static constexpr int kEndCode = 257;

    void Output(int code)
    {
        // Fewer than 8 bits are waiting here, so a 12-bit code fits with ease. New bits go above
        // the old ones, low bits first, as GetCode takes them.
        accumulator_ &= (std::uint32_t{1} << bits_) - 1;
        accumulator_ |= static_cast<std::uint32_t>(code) << bits_;
        bits_ += codeWidth_;
        while (bits_ >= 8) {
            CharOut(static_cast<std::uint8_t>(accumulator_ & 0xFF));
            accumulator_ >>= 8;
            bits_ -= 8;
        }
        // Checked after the code is written because the decoder's table is one entry behind: once
        // entry 511 is stored, one more 9-bit code goes out and then the width becomes 10, just
        // when the decoder fills its own entry 511.
        if (freeEnt_ > maxCode_ || clearFlag_) {
            if (clearFlag_) {
                codeWidth_ = 9;
                maxCode_ = 511;
                clearFlag_ = false;
            } else {
                ++codeWidth_;
                // At 12 bits the limit is 4096, which freeEnt_ does not pass, so the width stops
                // there.
                maxCode_ = codeWidth_ == kMaxLzwBits ? kMaxLzwCodes : (1 << codeWidth_) - 1;
            }
        }
        if (code == kEndCode) {
            // The last bits go out as a byte filled up with zeros, and then the short block is
            // written.
            while (bits_ > 0) {
                CharOut(static_cast<std::uint8_t>(accumulator_ & 0xFF));
                accumulator_ >>= 8;
                bits_ -= 8;
            }
            FlushBlock();
        }
    }

    void CharOut(std::uint8_t value)
    {
        block_[blockCount_++] = value;
        if (blockCount_ >= 254)
            FlushBlock();
    }

    void FlushBlock()
    {
        // An empty block must not be written: its length byte of 0 would end the image's data.
        if (blockCount_ == 0)
            return;
        out_.push_back(static_cast<std::uint8_t>(blockCount_));
        out_.insert(out_.end(), block_.begin(), block_.begin() + blockCount_);
        blockCount_ = 0;
    }

    std::vector<std::uint8_t>& out_;
    // The key stored in each slot, -1 when empty; codes_ holds its code at the same index.
    std::array<std::int32_t, kHashSize> hash_{};
    std::array<std::uint16_t, kHashSize> codes_{};
    std::uint32_t accumulator_ = 0;
    int bits_ = 0;
    int codeWidth_ = 9;
    int maxCode_ = 511;
    int freeEnt_ = kClearCode + 2;
    bool clearFlag_ = false;
    std::array<std::uint8_t, 256> block_{};
    int blockCount_ = 0;
};

// Low byte first, as GIF stores its 16-bit numbers.
void PutWord(std::vector<std::uint8_t>& out, unsigned value)
{
    out.push_back(static_cast<std::uint8_t>(value & 0xFF));
    out.push_back(static_cast<std::uint8_t>((value >> 8) & 0xFF));
}

} // namespace

std::vector<std::uint8_t> CGifFile::Refuse(const std::string& text, const std::string& name, std::int64_t offset)
{
    m_strError = text;
    ShowDiagnosticAt(name, DiagnosticUnit::Offset, offset, text, DiagnosticLevel::Reason);
    return {};
}

std::vector<std::uint8_t> CGifFile::GIFRead(const std::string& path, unsigned* width, unsigned* height)
{
    if (path.empty())
        return Refuse("No Name Given", path, -1);
    WholeFileRefusal why;
    const auto data = ReadWholeFile(path, MaxWholeFileBytes, &why);
    if (!data)
        return Refuse("Cant open GIF :\n" + path + (why.reason.empty() ? std::string() : "\n" + why.reason), path, -1);
    return GIFRead(std::span<const std::uint8_t>(*data), width, height, path);
}

std::vector<std::uint8_t> CGifFile::GIFRead(std::span<const std::uint8_t> data, unsigned* width, unsigned* height,
                                            const std::string& name, std::uint64_t maxPixels)
{
    io::ByteView in(data);
    // The reason goes to the diagnostics with the offset the reading stopped at.
    const auto fail = [&](const std::string& text) { return Refuse(text, name, static_cast<std::int64_t>(in.Position())); };
    std::array<std::uint8_t, 6> magic{};
    if (!in.Read(magic.data(), magic.size())) {
        return fail("Error reading GIF Magic #\n" + name);
    }
    if (!std::equal(magic.begin(), magic.begin() + 3, "GIF")) {
        return fail("Error, " + name + " is not a valid .GIF file");
    }
    if (!std::equal(magic.begin() + 3, magic.end(), "87a") && !std::equal(magic.begin() + 3, magic.end(), "89a")) {
        return fail("Error, Bad GIF Version number");
    }
    std::array<std::uint8_t, 7> screen{};
    if (!in.Read(screen.data(), screen.size())) {
        return fail("Error, failed to GIF read screen descriptor.\nGiving up");
    }
    ColourTable globalTable{};  // a file without a table paints black
    if ((screen[4] & 0x80) && !ReadColourTable(in, screen[4], globalTable)) {
        return fail("Error reading GIF colormap");
    }
    // 0 gives no ratio and 49 means square pixels, (49 + 15) / 64 = 1; other values leave a notice
    // and decoding goes on.
    if (screen[6] != 0 && screen[6] != 49)
        m_strError = "Non-square pixels in GIF image.\nIgnoring that fact...";

    for (;;) {
        const auto marker = in.U8();
        if (!marker) {
            return fail("Unexpected EOF in GIF.\nGiving up");
        }
        // An extension is passed over whole: its label, then sub-blocks up to the empty one.
        if (*marker == '!') {
            if (!in.U8()) {
                return fail("Error on extension read.\nGiving up");
            }
            for (;;) {
                const auto length = in.U8();
                if (!length || *length == 0)
                    break;
                if (!in.Skip(*length)) {
                    // Moving to the end makes the next marker read fail, so a cut extension is
                    // refused as an unexpected end.
                    in.Seek(in.Size());
                    break;
                }
            }
            continue;
        }
        // Other bytes are passed over one at a time, the trailer included, until an image or the
        // end of the data.
        if (*marker != ',')
            continue;

        std::array<std::uint8_t, 9> descriptor{};
        if (!in.Read(descriptor.data(), descriptor.size())) {
            return fail("Error on dimension read\nGiving up");
        }
        // The first four bytes, the image's place on the screen, are not used: the picture has the
        // image's own size.
        const unsigned w = descriptor[4] | (descriptor[5] << 8);
        const unsigned h = descriptor[6] | (descriptor[7] << 8);
        const int flags = descriptor[8];
        if (w == 0 || h == 0) {
            return fail("Error on dimension read\nGiving up");
        }
        // The product is taken in 64 bits and tested before the allocation. An image at the limit
        // passes: 8192 × 8192 is exactly kMaxPixels.
        if (const std::uint64_t limit = std::min(maxPixels, kMaxPixels); std::uint64_t{w} * h > limit) {
            return fail("Out of Memory in GIFRead\n" + std::to_string(w) + " × " + std::to_string(h) +
                        " pixels, over the pixel limit of " + std::to_string(limit));
        }
        const bool local = (flags & 0x80) != 0;
        ColourTable localTable{};
        if (local && !ReadColourTable(in, flags, localTable)) {
            return fail("Error reading GIF colormap\nGiving up");
        }
        const ColourTable& table = local ? localTable : globalTable;
        const auto codeSize = in.U8();
        if (!codeSize) {
            return fail(local ? "Error reading GIF file\nLocalColorMap\nGiving up"
                               : "Error reading GIF file\nGIFScreen Colormap\nGiving up");
        }
        // The decoder starts with codes one bit wider than this, and its table has room for 12
        // bits.
        if (*codeSize > 11) {
            return fail("Error on dimension read\nGiving up");
        }
        std::vector<std::uint8_t> picture = io::ZeroedBytes(std::size_t{w} * h * 3);

        auto decoder = std::make_unique<LzwDecoder>(in, *codeSize);
        const bool interlaced = (flags & 0x40) != 0;
        std::vector<int> values(w);
        // Red, green and blue of each value in the low three bytes (a value past the palette paints
        // black): three bytes written with one four-byte store, the fourth overwritten next.
        std::array<std::uint32_t, kMaxLzwCodes> colours{};
        // Values past 255 can come up when the code size is above 8, as a first code is returned
        // as it stands; the array covers them with black.
        for (int i = 0; i < 256; ++i)
            colours[static_cast<std::size_t>(i)] = std::uint32_t{table[i * 3]} | std::uint32_t{table[i * 3 + 1]} << 8 |
                                                    std::uint32_t{table[i * 3 + 2]} << 16;
        unsigned y = 0;
        int pass = 0;
        for (bool complete = false; !complete;) {
            // A row: its values decoded in runs; once the data is used up the rest is index 0.
            std::uint8_t* row = picture.data() + std::size_t{y} * w * 3;
            unsigned x = 0;
            int status = LzwDecoder::RunRead;
            while (x < w && status == LzwDecoder::RunRead) {
                const int n = decoder->ReadRun(values.data() + x, static_cast<int>(w - x), status);
                const unsigned end = x + static_cast<unsigned>(n);
                // The row's last pixel takes three single bytes: nothing of the picture follows it.
                const unsigned wide = std::min(end, w - 1);
                // The fourth byte falls on the next pixel's red. On a row's last pixel it would
                // fall on the row below, which in an interlaced picture may already be decoded.
                for (; x < wide; ++x) {
                    const std::uint32_t rgb = colours[static_cast<std::size_t>(values[x]) & (kMaxLzwCodes - 1)];
                    std::memcpy(row + std::size_t{x} * 3, &rgb, 4);
                }
                for (; x < end; ++x) {
                    const std::uint32_t rgb = colours[static_cast<std::size_t>(values[x]) & (kMaxLzwCodes - 1)];
                    row[std::size_t{x} * 3] = static_cast<std::uint8_t>(rgb);
                    row[std::size_t{x} * 3 + 1] = static_cast<std::uint8_t>(rgb >> 8);
                    row[std::size_t{x} * 3 + 2] = static_cast<std::uint8_t>(rgb >> 16);
                }
            }
            // Broken data and an early end code both stop here, and the picture is still returned
            // with the rows below untouched.
            if (status < 0)
                break;
            // Later rows come here at once too, since ReadRun keeps reporting the data as used up.
            if (status == LzwDecoder::RunExhausted)
                for (; x < w; ++x)
                    std::copy(table.begin(), table.begin() + 3, row + std::size_t{x} * 3);
            if (!interlaced) {
                complete = ++y >= h;
                continue;
            }
            // Interlaced rows come in four passes: every 8th from 0, every 8th from 4, every 4th
            // from 2, every 2nd from 1. Ten rows arrive as 0, 8, 4, 2, 6, 1, 3, 5, 7, 9.
            y += pass < 2 ? 8 : pass == 2 ? 4 : 2;
            // A loop, because a low picture can have passes without rows: with one row, all three
            // later passes are skipped.
            while (y >= h) {
                ++pass;
                if (pass > 3) {
                    complete = true;
                    break;
                }
                y = pass == 1 ? 4 : pass == 2 ? 2 : 1;
            }
        }
        (void)decoder->ReadByte();
        // Stored here at the end, so a refused read leaves the caller's values as they were.
        if (width)
            *width = w;
        if (height)
            *height = h;
        return picture;
    }
}

std::vector<std::uint8_t> CGifFile::Encode(const std::uint8_t* indices, unsigned width, unsigned height,
                                           int background, const int* red, const int* green, const int* blue)
{
    if (!indices || !red || !green || !blue || width == 0 || height == 0 || width > 0xFFFF || height > 0xFFFF)
        return {};
    std::vector<std::uint8_t> out = {'G', 'I', 'F', '8', '7', 'a'};
    // The fixed parts take 794 bytes; one byte per pixel is an estimate, and the vector grows if
    // the codes need more.
    out.reserve(800 + std::size_t{width} * height);
    PutWord(out, width);
    PutWord(out, height);
    // The high bit announces the colour table and the low three bits, 7, its 256 entries, so the
    // loop below must write exactly that many.
    out.push_back(0xE7);
    out.push_back(static_cast<std::uint8_t>(background & 0xFF));
    out.push_back(0);
    for (int i = 0; i < 256; ++i) {
        out.push_back(static_cast<std::uint8_t>(red[i] & 0xFF));
        out.push_back(static_cast<std::uint8_t>(green[i] & 0xFF));
        out.push_back(static_cast<std::uint8_t>(blue[i] & 0xFF));
    }
    out.push_back(',');
    PutWord(out, 0);
    PutWord(out, 0);
    PutWord(out, width);
    PutWord(out, height);
    out.push_back(0);
    // The minimum code size of 8 goes with the encoder's clear code 256, end code 257 and first
    // width of 9 bits.
    out.push_back(8);
    auto encoder = std::make_unique<LzwEncoder>(out);
    encoder->Compress(indices, std::size_t{width} * height);
    // The empty sub-block that ends the data; the encoder has already flushed its last block with
    // the end code.
    out.push_back(0);
    out.push_back(';');
    return out;
}

int CGifFile::GIFWrite(const std::uint8_t* indices, const std::string& path, unsigned width, unsigned height,
                       int background, const int* red, const int* green, const int* blue)
{
    const std::vector<std::uint8_t> stream = Encode(indices, width, height, background, red, green, blue);
    // Encode returns nothing for bad arguments, which are reported with the same text as a failed
    // write.
    if (stream.empty() || path.empty()) {
        m_strError = "Can't open GIF for writing";
        return 0;
    }
    if (!WriteWholeFile(path, stream)) {
        m_strError = "Can't open GIF for writing";
        return 0;
    }
    return 1;
}

// Works in place on packed rows, so a second call restores the first order.
int CGifFile::SwapRedBlue(std::uint8_t* buffer, unsigned width, unsigned height)
{
    if (!buffer)
        return 0;
    const std::size_t count = std::size_t{width} * height;
    for (std::size_t i = 0; i < count; ++i)
        std::swap(buffer[i * 3], buffer[i * 3 + 2]);
    return 1;
}
