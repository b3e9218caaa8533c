// Writes small designs in the file form of DGN version 7 (longs with the high word first, range
// values with bit 31 inverted, VAX D-floating numbers), element by element, for the design tests.
#pragma once

#include <algorithm>
#include <bit>
#include <climits>
#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

// Holds one element as a growing byte buffer in file form. Setters that take an offset count it in
// bytes from the element's start, zero-fill up to what they write and return the element, so calls
// chain. A later Byte or Word at the same offset replaces the earlier one.
class DgnElement {
public:
    DgnElement(int type, int level, std::size_t size) : bytes_(size < 36 ? 36 : size, 0)
    {
        bytes_[0] = static_cast<std::uint8_t>(level & 0x3F);
        bytes_[1] = static_cast<std::uint8_t>(type & 0x7F);
    }
    // Bit 7 of byte 0 marks a component of the complex element before it. The mark shares its byte
    // with the level, so a Byte(0, ...) written afterwards would wipe it.
    DgnElement& Complex() { bytes_[0] |= 0x80; return *this; }
    DgnElement& Deleted() { bytes_[1] |= 0x80; return *this; }
    DgnElement& Byte(std::size_t at, int v) { Grow(at + 1); bytes_[at] = static_cast<std::uint8_t>(v); return *this; }
    DgnElement& Word(std::size_t at, int v)
    {
        Grow(at + 2);
        bytes_[at] = static_cast<std::uint8_t>(v);
        bytes_[at + 1] = static_cast<std::uint8_t>(v >> 8);
        return *this;
    }
    // A long in file form.
    DgnElement& Long(std::size_t at, std::int32_t v)
    {
        // The high word goes first, but within each word the low byte does: 0x00010002 becomes the
        // bytes 01 00 02 00.
        const auto u = static_cast<std::uint32_t>(v);
        Word(at, static_cast<int>(u >> 16));
        return Word(at + 2, static_cast<int>(u & 0xFFFF));
    }
    // A native little-endian long (shared cells).
    DgnElement& NativeLong(std::size_t at, std::int32_t v)
    {
        Grow(at + 4);
        std::memcpy(&bytes_[at], &v, 4);
        return *this;
    }
    DgnElement& NativeDouble(std::size_t at, double v)
    {
        Grow(at + 8);
        std::memcpy(&bytes_[at], &v, 8);
        return *this;
    }
    DgnElement& Range(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1)
    {
        RangeValue(4, x0);
        RangeValue(8, y0);
        RangeValue(16, x1);
        return RangeValue(20, y1);
    }
    // Flipping bit 31 lets signed values sort correctly as unsigned ones: -1 becomes 0x7FFFFFFF
    // and 0 becomes 0x80000000. The flip comes before Long splits the value into words.
    DgnElement& RangeValue(std::size_t at, std::int32_t v)
    {
        return Long(at, static_cast<std::int32_t>(static_cast<std::uint32_t>(v) ^ 0x80000000u));
    }
    // A VAX D-floating number (the IEEE value's fraction widened by three zero bits).
    DgnElement& DFloat(std::size_t at, double v)
    {
        const auto bits = std::bit_cast<std::uint64_t>(v);
        std::uint64_t words[4] = {0, 0, 0, 0};
        const std::uint64_t exponent = (bits >> 52) & 0x7FF;
        // IEEE biases the exponent by 1023 and reads the fraction as 1.f, D-floating by 128 and as
        // 0.1f, hence 1023 - 128 - 1 = 894. For 1.0 the field is 129 and the first word 129 << 7 =
        // 0x4080. Zero and values too small for the format leave four zero words, which read as 0.
        // Magnitudes must stay below 2^127 for the exponent to fit its eight bits.
        if (v != 0 && exponent > 894) {
            const std::uint64_t fraction = (bits & ((std::uint64_t{1} << 52) - 1)) << 3;
            words[0] = (bits >> 63) << 15 | (exponent - 894) << 7 | fraction >> 48;
            words[1] = (fraction >> 32) & 0xFFFF;
            words[2] = (fraction >> 16) & 0xFFFF;
            words[3] = fraction & 0xFFFF;
        }
        for (int i = 0; i < 4; ++i)
            Word(at + 2 * static_cast<std::size_t>(i), static_cast<int>(words[i]));
        return *this;
    }
    // Style takes bits 0-2, weight bits 3-7 and colour the high byte: Symbology(0, 1, 3) stores
    // 0x0308. Nothing is masked, so a style above 7 would spill into the weight.
    DgnElement& Symbology(int style, int weight, int colour) { return Word(34, style | weight << 3 | colour << 8); }
    DgnElement& Text(std::size_t at, const std::string& text)
    {
        Grow(at + text.size());
        std::memcpy(&bytes_[at], text.data(), text.size());
        return *this;
    }
    // Pads to an even size and stores the length in 16-bit words after the first four bytes, so a
    // 36-byte element stores 16. The constructor's minimum of 36 bytes keeps the subtraction from
    // going below zero.
    std::vector<std::uint8_t> Finish() const
    {
        std::vector<std::uint8_t> b = bytes_;
        if (b.size() % 2)
            b.push_back(0);
        const std::size_t words = (b.size() - 4) / 2;
        b[2] = static_cast<std::uint8_t>(words);
        b[3] = static_cast<std::uint8_t>(words >> 8);
        return b;
    }

private:
    void Grow(std::size_t size)
    {
        if (bytes_.size() < size)
            bytes_.resize(size, 0);
    }
    std::vector<std::uint8_t> bytes_;
};

class DgnBuilder {
public:
    explicit DgnBuilder(bool is3D = false)
    {
        DgnElement header(9, 8, 36);
        // Replaces byte 0 whole: level 8 with bits 6 and 7 set, the mark of a 3D design.
        if (is3D)
            header.Byte(0, 0xC8);
        Add(header);
    }
    DgnBuilder& Add(const DgnElement& element)
    {
        const auto b = element.Finish();
        bytes_.insert(bytes_.end(), b.begin(), b.end());
        return *this;
    }
    // Two 0xFF bytes end the design. They go onto a copy, so more elements can still be added
    // afterwards.
    std::vector<std::uint8_t> Bytes() const
    {
        auto b = bytes_;
        b.push_back(0xFF);
        b.push_back(0xFF);
        return b;
    }

    // Common elements in design units (2D layouts unless is3D).
    static DgnElement Line(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1, int level = 1,
                           bool is3D = false)
    {
        // A 3D point has a third long for z, which stays zero here, so the second end moves from
        // 44 to 48. The range is sorted because the ends may come in either order.
        DgnElement e(3, level, is3D ? 60 : 52);
        e.Range(std::min(x0, x1), std::min(y0, y1), std::max(x0, x1), std::max(y0, y1));
        e.Long(36, x0).Long(40, y0).Long(is3D ? 48 : 44, x1).Long(is3D ? 52 : 48, y1);
        return e;
    }
    static DgnElement LineString(int type, const std::vector<std::pair<std::int32_t, std::int32_t>>& points,
                                 int level = 1, bool is3D = false)
    {
        const std::size_t stride = is3D ? 12 : 8;
        // The vertex count sits in the word at 36 and the vertices start at 38: vertex 2 of a 2D
        // string is at 38 + 2 * 8 = 54.
        DgnElement e(type, level, 38 + stride * points.size());
        std::int32_t x0 = INT32_MAX, y0 = INT32_MAX, x1 = INT32_MIN, y1 = INT32_MIN;
        for (const auto& [x, y] : points) {
            x0 = std::min(x0, x);
            y0 = std::min(y0, y);
            x1 = std::max(x1, x);
            y1 = std::max(y1, y);
        }
        // Without vertices the running bounds would stay inverted.
        if (points.empty())
            x0 = y0 = x1 = y1 = 0;
        e.Range(x0, y0, x1, y1).Word(36, static_cast<int>(points.size()));
        for (std::size_t i = 0; i < points.size(); ++i)
            e.Long(38 + stride * i, points[i].first).Long(42 + stride * i, points[i].second);
        return e;
    }
    static DgnElement Cell(std::int32_t ox, std::int32_t oy, int level = 1, bool is3D = false)
    {
        DgnElement e(2, level, is3D ? 124 : 92);
        e.Range(ox - 10, oy - 10, ox + 10, oy + 10).Long(is3D ? 112 : 84, ox).Long(is3D ? 116 : 88, oy);
        return e;
    }
    // Angles are stored in steps of 1/360000 degree, so 90 becomes 32400000. The range uses the
    // longer half axis in both directions and covers the ellipse whatever the sweep. Here is3D
    // comes before level, unlike in the other helpers.
    static DgnElement Arc(std::int32_t startDeg, std::int32_t sweepDeg, double a, double b, double ox, double oy,
                          bool is3D = false, int level = 1)
    {
        DgnElement e(16, level, is3D ? 100 : 80);
        const auto r = static_cast<std::int32_t>(std::max(a, b));
        e.Range(static_cast<std::int32_t>(ox) - r, static_cast<std::int32_t>(oy) - r, static_cast<std::int32_t>(ox) + r,
                static_cast<std::int32_t>(oy) + r);
        e.Long(36, startDeg * 360000).Long(40, sweepDeg * 360000).DFloat(44, a).DFloat(52, b);
        if (is3D)
            e.DFloat(76, ox).DFloat(84, oy);
        else
            e.DFloat(64, ox).DFloat(72, oy);
        return e;
    }

private:
    std::vector<std::uint8_t> bytes_;
};

#include "maplib/codecs/Diagnostics.h"

// Collects the reader's messages for the life of a test instead of showing them.
struct DgnMessageCapture {
    // The sink holds this object's address, which is why copying is disabled. Nested captures must
    // end in reverse order, because each puts back the sink it found.
    DgnMessageCapture()
    {
        previous = SetDiagnosticSink([this](const Diagnostic& d) {
            messages.push_back(d.text);
            records.push_back(d);
        });
    }
    ~DgnMessageCapture() { SetDiagnosticSink(previous); }
    DgnMessageCapture(const DgnMessageCapture&) = delete;
    DgnMessageCapture& operator=(const DgnMessageCapture&) = delete;
    std::vector<std::string> messages;
    std::vector<Diagnostic> records;
    DiagnosticSink previous;
};
