// One record of a shapefile's main file (.shp), read from the file by ShapeRecordSource: its extent,
// centre, label position and angle, the length of a line and the point at a distance along it, and
// its points copied out and in (SetPoints edits the record held in memory only; the source keeps the
// edited record and serves it in place of the file's from then on).
//
// Record layout (header big-endian, content little-endian): record number at 0, content length in
// 16-bit words at 4, shape type at 8. Points: x, y at 12 and 20. Multipoints: box at 12, point
// count at 44, points at 48. Polylines and polygons: box at 12, part count at 44, point count at 48,
// part starts at 52, points after them; a multipatch has a part type after each part start. Z and M
// values are not read. A view is made only over a record that CheckRecord accepted, so every count
// and start it reads lies inside the record's bytes.
#pragma once

#include "maplib/core/CGeoBound.h"

#include "maplib/io/RecordFile.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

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

class ShapeRecordSource;

class ShapeElem {
public:
    // A view of nothing: every answer is that of a null shape.
    ShapeElem() = default;
    // The record whose bytes (accepted by CheckRecord) were read at offset of source's main file.
    ShapeElem(std::shared_ptr<std::vector<std::uint8_t>> bytes, std::shared_ptr<ShapeRecordSource> source,
              std::uint64_t offset);

    // True when the record at record (available bytes) holds everything its type and counts announce:
    // parts and points inside the bytes, part starts within the point count and never decreasing.
    static bool CheckRecord(const std::uint8_t* record, std::size_t available);
    // Why CheckRecord refuses the record, with the values that do not fit ("shape type 5, nParts=1,
    // nPoints=9: needs 200 bytes, the record holds 120"); empty when it accepts it.
    static std::string Refusal(const std::uint8_t* record, std::size_t available);
    // The type and counts a record's head announces: "shape type 5, nParts=1, nPoints=9".
    static std::string Counts(const std::uint8_t* head, std::size_t length);
    // The bytes a record needs by its type and counts, from its first head bytes (at most 52 are
    // looked at); 0 when head is too short for them or a count is negative.
    static std::uint64_t NeededBytes(const std::uint8_t* head, std::size_t length);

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
    // Replaces the record's points (the count must be the record's) and its box, in memory: the
    // source serves the edited record from then on.
    int SetPoints(const tagXPOINT_DBL* points, int count);
    static shpPoint GetCenterPoint(const shpPoint* points, int count);
    // The record that follows in the main file; a view of nothing past the file's end.
    ShapeElem GetNext() const;

private:
    // Where the points start, and the number of points of the first part.
    std::size_t PointsAt() const;
    std::int32_t FirstPartSize() const;
    double DoubleAt(std::size_t offset) const;
    std::int32_t IntAt(std::size_t offset) const;

    std::shared_ptr<std::vector<std::uint8_t>> m_pBytes;
    std::shared_ptr<ShapeRecordSource> m_pSource;
    std::uint64_t m_nOffset = 0;
    std::uint8_t* m_pData = nullptr;
    std::size_t m_nAvailable = 0;
};

// The records of a main file, read one at a time through the file's window and checked as they are
// read (so memory stays flat in the file's size), and the records SetPoints edited, held in memory and
// served in place of the file's. Layers copied from one another share their source, and so the edits.
class ShapeRecordSource {
public:
    explicit ShapeRecordSource(io::RecordFile file) : m_File(std::move(file)) {}

    std::uint64_t Size() const { return m_File.Size(); }
    // Copies count bytes at offset of the file (the file's own bytes, never an edit).
    bool ReadAt(std::uint64_t offset, void* target, std::size_t count) const { return m_File.ReadAt(offset, target, count); }
    // The record at offset into bytes: the edited record, or the bytes its type and counts need read
    // from the file; false when they pass the end of the file or CheckRecord refuses them. A refused
    // record is told to Diagnostics once (a Reason: its record number, or its offset, and the values).
    bool Read(std::uint64_t offset, std::vector<std::uint8_t>& bytes) const;
    // The record at offset as a view sharing the edited record, or its bytes read now; a view of
    // nothing when it cannot be read.
    static ShapeElem Element(const std::shared_ptr<ShapeRecordSource>& source, std::uint64_t offset);
    // Keeps the edited bytes of the record at offset.
    void KeepEdited(std::uint64_t offset, std::shared_ptr<std::vector<std::uint8_t>> bytes);

private:
    void Refused(std::uint64_t offset, const std::uint8_t* head, std::size_t length, const std::string& why) const;

    io::RecordFile m_File;
    mutable std::unordered_set<std::uint64_t> m_Refused;  // the offsets of the records told refused
    std::unordered_map<std::uint64_t, std::shared_ptr<std::vector<std::uint8_t>>> m_Edited;
};
