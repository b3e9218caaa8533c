// The tables and entity records of a DXF drawing. Names are NUL-terminated in 40-byte fields, so the
// records keep fixed widths (the binary drawing file writes them byte for byte).
#pragma once

#include "platform/gdi/Gdi.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

constexpr int DXF_TABLE_CAPACITY = 2000;
constexpr int DXF_NAME_SIZE = 40;

struct DXF_LTYPE {
    char name[DXF_NAME_SIZE] = {};
    std::int32_t penStyle = -1;
};

struct DXF_LAYER {
    char name[DXF_NAME_SIZE] = {};
    std::int32_t color = 0;
    std::int32_t penStyle = -1;
    std::int32_t off = -1;
};

struct DXF_STYLE {
    char name[DXF_NAME_SIZE] = {};
    double fixedHeight = -1.0;
    double widthFactor = -1.0;
    double obliqueAngle = -1.0;
    std::int32_t flags = -1;
};

struct DXF_BLOCK {
    char name[DXF_NAME_SIZE] = {};
    std::int32_t position = -1;  // line index of the group after the block's group 3
    std::int32_t color = -1;
    std::int32_t flags = 0;
    double baseX = 0;
    double baseY = 0;
    std::uint64_t offset = 0;  // byte offset of that group in the text file (not stored in a DXB)
};

enum DxfKind : std::int32_t {
    DXF_KIND_POINT = 1,
    DXF_KIND_CIRCLE = 2,
    DXF_KIND_LINE = 3,
    DXF_KIND_POLYLINE = 4,
    DXF_KIND_ARC = 5,
    DXF_KIND_REGION = 6,
    DXF_KIND_TEXT = 7,
    DXF_KIND_SOLID = 8,
};

struct DXF_ENTITY {
    explicit DXF_ENTITY(std::int32_t k) : kind(k) {}
    virtual ~DXF_ENTITY() = default;
    std::int32_t kind;
    std::uint16_t layer = 0;
};

// The head of every record but the text.
struct DXF_DRAWN : DXF_ENTITY {
    using DXF_ENTITY::DXF_ENTITY;
    std::int32_t color = 0;
    std::int32_t lineType = -1;
    std::int32_t thickness = 0;
};

struct DXF_POINT : DXF_DRAWN {
    DXF_POINT() : DXF_DRAWN(DXF_KIND_POINT) {}
    double x = 0, y = 0;
};

struct DXF_CIRCLE : DXF_DRAWN {
    DXF_CIRCLE() : DXF_DRAWN(DXF_KIND_CIRCLE) {}
    double x = 0, y = 0, radius = 0;
};

struct DXF_LINE : DXF_DRAWN {
    DXF_LINE() : DXF_DRAWN(DXF_KIND_LINE) {}
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

struct DxfPoint {
    double x = 0;
    double y = 0;
    bool operator==(const DxfPoint&) const = default;
};

// The points of one polyline, held by the drawing's DxfPointStore: a count and a pointer, packed into
// 12 bytes so that they fill the head's last 4 bytes and a polyline record takes 40 bytes beside its
// points.
class [[gnu::packed]] DxfPoints {
public:
    DxfPoints() = default;
    DxfPoints(const DxfPoint* first, std::uint32_t count) : count_(count), first_(first) {}
    std::size_t size() const { return count_; }
    bool empty() const { return count_ == 0; }
    const DxfPoint* data() const { return first_; }
    const DxfPoint* begin() const { return first_; }
    const DxfPoint* end() const { return first_ + count_; }
    const DxfPoint& operator[](std::size_t i) const { return first_[i]; }
    const DxfPoint& front() const { return first_[0]; }
    const DxfPoint& back() const { return first_[count_ - 1]; }

private:
    std::uint32_t count_ = 0;
    const DxfPoint* first_ = nullptr;
};

// The points of a drawing's polylines, in blocks of 64 Ki points that never move, so the polylines
// pointing into them stay valid as the store grows and when it is moved to another drawing.
class DxfPointStore {
public:
    DxfPointStore() = default;
    DxfPointStore(DxfPointStore&& other) noexcept;
    DxfPointStore& operator=(DxfPointStore&& other) noexcept;

    // A copy of points kept in the store; nothing for more than 2^32 − 1 points. A polyline of more
    // than an eighth of a block gets a block of its own.
    DxfPoints Keep(std::span<const DxfPoint> points);
    void Clear();

private:
    std::vector<std::unique_ptr<DxfPoint[]>> blocks_;
    DxfPoint* filling_ = nullptr;  // the block of 64 Ki points being filled
    std::size_t used_ = 0;         // its points in use
};

struct DXF_POLYLINE : DXF_DRAWN {
    DXF_POLYLINE() : DXF_DRAWN(DXF_KIND_POLYLINE) {}
    DxfPoints points;
};
static_assert(sizeof(DXF_POLYLINE) <= 40, "a polyline record's head and its points' count and pointer");

struct DXF_ARC : DXF_DRAWN {
    DXF_ARC() : DXF_DRAWN(DXF_KIND_ARC) {}
    double x = 0, y = 0, radius = 0, startAngle = 0, endAngle = 0;
    double startX = 0, startY = 0, endX = 0, endY = 0;
};

// A region of a binary drawing file: its saved handles mean nothing, so it holds nothing to draw.
struct DXF_REGION : DXF_DRAWN {
    DXF_REGION() : DXF_DRAWN(DXF_KIND_REGION) {}
};

struct DXF_TEXT : DXF_ENTITY {
    DXF_TEXT() : DXF_ENTITY(DXF_KIND_TEXT) {}
    std::uint32_t align = 0;
    std::string text;  // UTF-8
    LOGFONTA font;
    std::int32_t thickness = 100;
    std::int32_t layerPenStyle = -1;
    std::int32_t color = 0;
    std::int32_t height = 0;
    double widthFactor = 0;
    double x = 0, y = 0;
};

struct DXF_SOLID : DXF_DRAWN {
    DXF_SOLID() : DXF_DRAWN(DXF_KIND_SOLID) {}
    POINT corners[5] = {};
};
