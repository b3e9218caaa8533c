// One record of a shapefile's main file (.shp), read in place from the layer's image: its extent,
// centre, label position and angle, the length of a line and the point at a distance along it, and
// its points copied out and in (SetPoints edits the image in memory only).
//
// Record layout (header big-endian, content little-endian): record number at 0, content length in
// 16-bit words at 4, shape type at 8. Points: x, y at 12 and 20. Multipoints: box at 12, point
// count at 44, points at 48. Polylines and polygons: box at 12, part count at 44, point count at 48,
// part starts at 52, points after them; a multipatch has a part type after each part start. Z and M
// values are not read. A view is made only over a record that CheckRecord accepted, so every count
// and start it reads lies inside the image.
#pragma once

#include "maplib/core/CGeoBound.h"

#include <cstddef>
#include <cstdint>

enum ShapeType : std::int32_t {
    SHPT_NULL = 0,
    SHPT_POINT = 1,
    SHPT_ARC = 3,
    SHPT_POLYGON = 5,
    SHPT_MULTIPOINT = 8,
    SHPT_POINTZ = 11,
    SHPT_ARCZ = 13,
    SHPT_POLYGONZ = 15,
    SHPT_MULTIPOINTZ = 18,
    SHPT_POINTM = 21,
    SHPT_ARCM = 23,
    SHPT_POLYGONM = 25,
    SHPT_MULTIPOINTM = 28,
    SHPT_MULTIPATCH = 31,
};

struct shpPoint {
    double x = 0;
    double y = 0;
};

// The group a shape type is handled as: SHPT_POINT, SHPT_ARC, SHPT_POLYGON (also the multipatch),
// SHPT_MULTIPOINT, or SHPT_NULL for no geometry.
ShapeType ShapeGroup(std::int32_t type);

class ShapeElem {
public:
    // A view of nothing: every answer is that of a null shape.
    ShapeElem() = default;
    // The record at record, with available bytes up to the end of the image.
    ShapeElem(std::uint8_t* record, std::size_t available) : m_pData(record), m_nAvailable(available) {}

    // True when the record at record (available bytes to the image's end) holds everything its type
    // and counts announce: parts and points inside the bytes, part starts within the point count
    // and never decreasing.
    static bool CheckRecord(const std::uint8_t* record, std::size_t available);

    bool IsValid() const { return m_pData != nullptr; }
    std::int32_t GetShapeType() const;
    std::int32_t GetPartCount() const;
    std::int32_t GetPointCount() const;
    // The index of part k's first point.
    std::int32_t GetPartStart(std::int32_t part) const;
    // The number of points of part k.
    std::int32_t GetPartSize(std::int32_t part) const;
    tagXPOINT_DBL GetPoint(std::int32_t index) const;
    // Copies count points from index first (kept within the record's points); the number copied.
    std::int32_t CopyPoints(std::int32_t first, std::int32_t count, tagXPOINT_DBL* out) const;

    double MinX() const;
    double MinY() const;
    double MaxX() const;
    double MaxY() const;
    void Center(double* x, double* y, int mode) const;
    void TextPos(double* x, double* y, double* angle) const;
    void GetLength(double* length) const;
    int GetWantDistPos(double* x, double* y, double* angle, double distance) const;
    // Copies at most max points (a message when the record has more); the number copied.
    int GetPoints(tagXPOINT_DBL* points, int max) const;
    // Replaces the record's points in the image (the count must be the record's) and its box.
    int SetPoints(const tagXPOINT_DBL* points, int count);
    static shpPoint GetCenterPoint(const shpPoint* points, int count);
    // The record that follows in the main file; a view of nothing past the image's end.
    ShapeElem GetNext() const;

private:
    // Where the points start, and the number of points of the first part.
    std::size_t PointsAt() const;
    std::int32_t FirstPartSize() const;
    double DoubleAt(std::size_t offset) const;
    std::int32_t IntAt(std::size_t offset) const;

    std::uint8_t* m_pData = nullptr;
    std::size_t m_nAvailable = 0;
};
