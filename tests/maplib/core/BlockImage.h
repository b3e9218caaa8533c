// Map block images (".XIB") written in memory for the tests and benchmarks: a header, the layer
// records and each layer's object records, with the helpers that write one object record.
#pragma once

#include "maplib/core/XBlockRecords.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace blockimage {

using Bytes = std::vector<std::uint8_t>;

template <typename T>
void Put(Bytes& out, T value)
{
    const auto at = out.size();
    out.resize(at + sizeof value);
    std::memcpy(out.data() + at, &value, sizeof value);
}

inline void PutSizeAt(Bytes& record, std::uint32_t size) { std::memcpy(record.data(), &size, sizeof size); }

using Ring = std::vector<POINT>;

inline tagXBOUND BoundOf(const std::vector<Ring>& parts)
{
    CGeoXBound bound;
    bool first = true;
    for (const Ring& ring : parts)
        for (const POINT& p : ring) {
            if (first)
                bound = CGeoXBound(p.x, p.y, p.x, p.y);
            else
                bound.ExtendBound(p.x, p.y);
            first = false;
        }
    return bound;
}

// A line-like record (kinds 4, 8, 9; building 10 with floors; 113 with a pen). Packed: 16-bit
// offsets from the bound's corner and an odd size (one byte of padding).
inline Bytes Shape(int kind, std::uint32_t id, const std::vector<Ring>& parts, bool packed = false,
                   COLORREF penColour = 0, std::uint8_t penStyle = 0, std::uint8_t penWidth = 1,
                   const tagXBOUND* storedBound = nullptr)
{
    const tagXBOUND bound = storedBound ? *storedBound : BoundOf(parts);
    Bytes out;
    Put<std::uint32_t>(out, 0);
    Put<std::uint32_t>(out, id);
    Put(out, bound);
    if (kind == 10)
        Put<std::int16_t>(out, 2);
    if (kind == 113) {
        Put<std::uint8_t>(out, penStyle);
        Put<std::uint8_t>(out, penWidth);
        Put<COLORREF>(out, penColour);
    }
    std::int32_t points = 0;
    for (const Ring& ring : parts)
        points += static_cast<std::int32_t>(ring.size());
    Put<std::int32_t>(out, points);
    Put<std::int32_t>(out, static_cast<std::int32_t>(parts.size()));
    for (const Ring& ring : parts)
        Put<std::int32_t>(out, static_cast<std::int32_t>(ring.size()));
    for (const Ring& ring : parts)
        for (const POINT& p : ring) {
            if (packed) {
                Put<std::int16_t>(out, static_cast<std::int16_t>(p.x - bound.minx));
                Put<std::int16_t>(out, static_cast<std::int16_t>(p.y - bound.miny));
            } else {
                Put<std::int32_t>(out, p.x);
                Put<std::int32_t>(out, p.y);
            }
        }
    if (packed)
        out.push_back(0);
    PutSizeAt(out, static_cast<std::uint32_t>(out.size()));
    return out;
}

inline void PutText(Bytes& out, const std::string& text)
{
    Put<std::uint8_t>(out, static_cast<std::uint8_t>(text.size()));
    out.insert(out.end(), text.begin(), text.end());
    out.push_back(0);
    PutSizeAt(out, static_cast<std::uint32_t>(out.size()));
}

// A point text (16) or symbol (33).
inline Bytes Text(std::uint32_t id, std::int32_t x, std::int32_t y, const std::string& text)
{
    Bytes out;
    Put<std::uint32_t>(out, 0);
    Put(out, id);
    Put(out, x);
    Put(out, y);
    PutText(out, text);
    return out;
}

inline Bytes AText(std::uint32_t id, std::int32_t x, std::int32_t y, std::int32_t height, std::int32_t angle,
                   const std::string& text)
{
    Bytes out;
    Put<std::uint32_t>(out, 0);
    Put(out, id);
    Put(out, x);
    Put(out, y);
    Put(out, height);
    Put(out, angle);
    PutText(out, text);
    return out;
}

// An E-text (18) or FE-text (19).
inline Bytes EText(std::uint32_t id, std::int32_t angle, std::int32_t x, std::int32_t y, const std::string& text)
{
    Bytes out;
    Put<std::uint32_t>(out, 0);
    Put(out, id);
    Put(out, angle);
    Put(out, x);
    Put(out, y);
    PutText(out, text);
    return out;
}

struct Layer {
    std::int32_t layerID = 1;
    std::uint8_t kind = 4;
    std::vector<Bytes> objects;
    // The bound of the layer's objects as the block stores it: the whole plane unless given.
    tagXBOUND bound{-2147483647 - 1, -2147483647 - 1, 2147483647, 2147483647};
};

// The whole file image: header, layer records, then each layer's objects one after another.
inline Bytes Block(const std::vector<Layer>& layers)
{
    Bytes out(sizeof(XIB_HDR) + layers.size() * sizeof(CGeoXLayerInfo), 0);
    const auto count = static_cast<std::int32_t>(layers.size());
    std::memcpy(out.data() + 28, &count, sizeof count);
    for (std::size_t i = 0; i < layers.size(); ++i) {
        const auto offset = static_cast<std::uint32_t>(out.size());
        const tagXBOUND bound = layers[i].bound;
        for (const Bytes& object : layers[i].objects)
            out.insert(out.end(), object.begin(), object.end());
        std::uint8_t* record = out.data() + sizeof(XIB_HDR) + i * sizeof(CGeoXLayerInfo);
        std::memcpy(record + 4, &layers[i].layerID, 4);
        std::memcpy(record + 8, &bound, 16);
        record[24] = layers[i].kind;
        const auto objects = static_cast<std::int32_t>(layers[i].objects.size());
        std::memcpy(record + 25, &objects, 4);
        std::memcpy(record + 33, &offset, 4);
    }
    const auto size = static_cast<std::uint32_t>(out.size());
    std::memcpy(out.data(), &size, 4);
    return out;
}

}  // namespace blockimage
