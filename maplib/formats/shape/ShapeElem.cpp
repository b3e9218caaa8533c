/*
 * Reads, checks and edits single shapefile records, each found by its byte offset in the main
 * file. The record source looks for an edited copy first; otherwise it reads a short head to learn
 * the size, then the record, and refuses what fails the checks. An element holds the checked bytes
 * and decodes them on demand, so the getters rely on that one check for their fixed offsets.
 * Setting points writes into those bytes and hands them to the source, which serves them from then
 * on. Offsets within a record count from its 8-byte header.
 */
#include "maplib/formats/shape/ShapeElem.h"
#include "maplib/codecs/Diagnostics.h"

#include "maplib/core/GeometryUtilities.h"

#include <QString>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace {

std::uint32_t BigEndian32(const std::uint8_t* at)
{
    return (std::uint32_t{at[0]} << 24) | (std::uint32_t{at[1]} << 16) | (std::uint32_t{at[2]} << 8) | at[3];
}

std::int32_t Little32(const std::uint8_t* at)
{
    // The record header is big-endian and its content little-endian; the content is copied as it
    // stands, so this counts on a little-endian host.
    std::int32_t value;
    std::memcpy(&value, at, sizeof value);
    return value;
}

// A message about the record at data: it points at the record's number (big-endian, at 0).
void Message(const std::uint8_t* data, const char* text)
{
    const std::int64_t number = data ? std::int64_t{data[0]} << 24 | data[1] << 16 | data[2] << 8 | data[3] : -1;
    ShowDiagnosticAt({}, DiagnosticUnit::Record, number, text);
}

double SegmentLength(const tagXPOINT_DBL& a, const tagXPOINT_DBL& b) { return std::hypot(b.x - a.x, b.y - a.y); }

}  // namespace

// The Z and M variants (types 10 and 20 higher) keep x and y in the same places as the plain type,
// so one group serves all three. Type 0 and unknown types share SHPT_NULL and are accepted as
// records without points.
ShapeType ShapeGroup(std::int32_t type)
{
    switch (type) {
    case 1: case 11: case 21:
        return SHPT_POINT;
    case 3: case 13: case 23:
        return SHPT_ARC;
    case 5: case 15: case 25: case 31:
        return SHPT_POLYGON;
    case 8: case 18: case 28:
        return SHPT_MULTIPOINT;
    default:
        return SHPT_NULL;
    }
}

std::string ShapeElem::Counts(const std::uint8_t* head, std::size_t length)
{
    if (!head || length < 12)
        return "no record head";
    const std::int32_t type = Little32(head + 8);
    std::string counts = "shape type " + std::to_string(type);
    const ShapeType group = ShapeGroup(type);
    if (group == SHPT_MULTIPOINT && length >= 48)
        counts += ", nPoints=" + std::to_string(Little32(head + 44));
    if ((group == SHPT_ARC || group == SHPT_POLYGON) && length >= 52)
        counts += ", nParts=" + std::to_string(Little32(head + 44)) + ", nPoints=" + std::to_string(Little32(head + 48));
    return counts;
}

// Returns the reason a record cannot be used, or an empty string when it can. The getters depend
// on what is proved here: counts not negative, points within the bytes, part starts in order.
std::string ShapeElem::Refusal(const std::uint8_t* record, std::size_t available)
{
    const std::string counts = Counts(record, available);
    const auto needs = [&](std::uint64_t bytes) {
        return counts + ": needs " + std::to_string(bytes) + " bytes, the record holds " + std::to_string(available);
    };
    if (!record || available < 12)
        return needs(12);
    const std::int32_t type = Little32(record + 8);
    switch (ShapeGroup(type)) {
    case SHPT_POINT:
        return available >= 28 ? std::string() : needs(28);
    case SHPT_MULTIPOINT: {
        if (available < 48)
            return needs(48);
        const std::int64_t points = Little32(record + 44);
        if (points < 0)
            return counts + ": a negative count";
        // The sum is taken in 64 bits, where even 2^31 - 1 points cannot wrap it, and after the
        // test for a negative count, which the cast would turn into a huge number.
        const std::uint64_t needed = 48 + 16 * static_cast<std::uint64_t>(points);
        return needed <= available ? std::string() : needs(needed);
    }
    case SHPT_ARC:
    case SHPT_POLYGON: {
        if (available < 52)
            return needs(52);
        const std::int64_t parts = Little32(record + 44);
        const std::int64_t points = Little32(record + 48);
        if (parts < 0 || points < 0)
            return counts + ": a negative count";
        const std::uint64_t perPart = type == SHPT_MULTIPATCH ? 8 : 4;
        // A multipatch has a second 4-byte array, one value per part, between the starts and the
        // points. With 2 parts and 10 points a polygon needs 52 + 8 + 160 = 220 bytes and a
        // multipatch 228.
        const std::uint64_t needed = 52 + perPart * static_cast<std::uint64_t>(parts) + 16 * static_cast<std::uint64_t>(points);
        if (needed > available)
            return needs(needed);
        // Beginning at 0 refuses a negative first start as well. A start equal to the one before
        // it, or to the number of points, is allowed and leaves a part empty.
        std::int64_t previous = 0;
        for (std::int64_t k = 0; k < parts; ++k) {
            const std::int64_t start = Little32(record + 52 + 4 * static_cast<std::size_t>(k));
            if (start > points)
                return counts + ": part " + std::to_string(k) + " starts at point " + std::to_string(start) +
                       ", past the points";
            if (start < previous)
                return counts + ": part " + std::to_string(k) + " starts at point " + std::to_string(start) +
                       ", before the start of the part before it, " + std::to_string(previous);
            previous = start;
        }
        return {};
    }
    default:
        return {};
    }
}

bool ShapeElem::CheckRecord(const std::uint8_t* record, std::size_t available) { return Refusal(record, available).empty(); }

// The sums must stay in step with those in Refusal. 0 means that the head does not settle the
// size, and Read then asks Refusal for the reason. Z and M values after the points are not
// counted, so Read leaves them in the file.
std::uint64_t ShapeElem::NeededBytes(const std::uint8_t* head, std::size_t length)
{
    if (!head || length < 12)
        return 0;
    const std::int32_t type = Little32(head + 8);
    switch (ShapeGroup(type)) {
    case SHPT_POINT:
        return 28;
    case SHPT_MULTIPOINT: {
        if (length < 48 || Little32(head + 44) < 0)
            return 0;
        return 48 + 16 * static_cast<std::uint64_t>(Little32(head + 44));
    }
    case SHPT_ARC:
    case SHPT_POLYGON: {
        if (length < 52)
            return 0;
        const std::int32_t parts = Little32(head + 44);
        const std::int32_t points = Little32(head + 48);
        if (parts < 0 || points < 0)
            return 0;
        const std::uint64_t perPart = type == SHPT_MULTIPATCH ? 8 : 4;
        return 52 + perPart * static_cast<std::uint64_t>(parts) + 16 * static_cast<std::uint64_t>(points);
    }
    default:
        return 12;
    }
}

ShapeElem::ShapeElem(std::shared_ptr<std::vector<std::uint8_t>> bytes, std::shared_ptr<ShapeRecordSource> source,
                     std::uint64_t offset)
    : m_pBytes(std::move(bytes)), m_pSource(std::move(source)), m_nOffset(offset)
{
    // m_pData is set here for bytes that pass the check and not otherwise; the getters test the
    // shape type, not the length, before they read.
    if (m_pBytes && CheckRecord(m_pBytes->data(), m_pBytes->size())) {
        m_pData = m_pBytes->data();
        m_nAvailable = m_pBytes->size();
    }
    else
        m_pBytes.reset();
}

bool ShapeRecordSource::Read(std::uint64_t offset, std::vector<std::uint8_t>& bytes) const
{
    const auto edited = m_Edited.find(offset);
    if (edited != m_Edited.end()) {
        bytes = *edited->second;
        return true;
    }
    // 52 bytes reach the end of the last count field of any group. Close to the end of the file
    // less is read, since a null record may be the last 12 bytes; the size test comes first so
    // that the subtraction cannot wrap.
    std::uint8_t head[52];
    if (offset >= m_File.Size())
        return false;
    const auto length = static_cast<std::size_t>(std::min<std::uint64_t>(sizeof head, m_File.Size() - offset));
    if (!m_File.ReadAt(offset, head, length))
        return false;
    const std::uint64_t needed = ShapeElem::NeededBytes(head, length);
    if (needed == 0) {
        Refused(offset, head, length, ShapeElem::Refusal(head, length));
        return false;
    }
    // Checked before the buffer grows, so a damaged count is answered with a message and not with
    // a huge allocation.
    if (!m_File.Holds(offset, needed)) {
        Refused(offset, head, length,
                ShapeElem::Counts(head, length) + ": needs " + std::to_string(needed) + " bytes from offset " +
                    std::to_string(offset) + ", the file holds " + std::to_string(m_File.Size()));
        return false;
    }
    bytes.resize(static_cast<std::size_t>(needed));
    if (!m_File.ReadAt(offset, bytes.data(), bytes.size()))
        return false;
    const std::string why = ShapeElem::Refusal(bytes.data(), bytes.size());
    if (!why.empty()) {
        Refused(offset, bytes.data(), bytes.size(), why);
        return false;
    }
    return true;
}

void ShapeRecordSource::Refused(std::uint64_t offset, const std::uint8_t* head, std::size_t length,
                                const std::string& why) const
{
    // Told once for each record, however often it is asked for again (each drawing asks).
    if (!m_Refused.insert(offset).second)
        return;
    if (length >= 4)
        ShowDiagnosticAt(m_File.Path(), DiagnosticUnit::Record, BigEndian32(head), "shape refused: " + why,
                         DiagnosticLevel::Reason);
    else
        ShowDiagnosticAt(m_File.Path(), DiagnosticUnit::Offset, static_cast<std::int64_t>(offset), "shape refused: " + why,
                         DiagnosticLevel::Reason);
}

ShapeElem ShapeRecordSource::Element(const std::shared_ptr<ShapeRecordSource>& source, std::uint64_t offset)
{
    if (!source)
        return {};
    const auto edited = source->m_Edited.find(offset);
    // Elements of an edited record share one buffer, whereas an unedited record is read into a
    // buffer of its own at each call.
    if (edited != source->m_Edited.end())
        return ShapeElem(edited->second, source, offset);
    auto bytes = std::make_shared<std::vector<std::uint8_t>>();
    if (!source->Read(offset, *bytes))
        return {};
    return ShapeElem(std::move(bytes), source, offset);
}

void ShapeRecordSource::KeepEdited(std::uint64_t offset, std::shared_ptr<std::vector<std::uint8_t>> bytes)
{
    if (bytes)
        m_Edited[offset] = std::move(bytes);
}

double ShapeElem::DoubleAt(std::size_t offset) const
{
    double value;
    std::memcpy(&value, m_pData + offset, sizeof value);
    return value;
}

std::int32_t ShapeElem::IntAt(std::size_t offset) const { return Little32(m_pData + offset); }

std::int32_t ShapeElem::GetShapeType() const { return m_pData ? IntAt(8) : SHPT_NULL; }

std::int32_t ShapeElem::GetPartCount() const
{
    const ShapeType group = ShapeGroup(GetShapeType());
    return group == SHPT_ARC || group == SHPT_POLYGON ? IntAt(44) : 0;
}

std::int32_t ShapeElem::GetPointCount() const
{
    switch (ShapeGroup(GetShapeType())) {
    case SHPT_POINT:
        return 1;
    case SHPT_MULTIPOINT:
        return IntAt(44);
    case SHPT_ARC:
    case SHPT_POLYGON:
        return IntAt(48);
    default:
        return 0;
    }
}

std::int32_t ShapeElem::GetPartStart(std::int32_t part) const
{
    if (part < 0 || part >= GetPartCount())
        return 0;
    return IntAt(52 + 4 * static_cast<std::size_t>(part));
}

std::int32_t ShapeElem::GetPartSize(std::int32_t part) const
{
    const std::int32_t parts = GetPartCount();
    if (part < 0 || part >= parts)
        return 0;
    // A part ends where the next begins, the last at the point count: starts 0, 5, 9 with 12
    // points give sizes 5, 4, 3.
    const std::int32_t end = part + 1 < parts ? GetPartStart(part + 1) : GetPointCount();
    return end - GetPartStart(part);
}

std::size_t ShapeElem::PointsAt() const
{
    switch (ShapeGroup(GetShapeType())) {
    case SHPT_POINT:
        return 12;
    case SHPT_MULTIPOINT:
        return 48;
    default:
        return 52 + (GetShapeType() == SHPT_MULTIPATCH ? 8 : 4) * static_cast<std::size_t>(GetPartCount());
    }
}

std::int32_t ShapeElem::FirstPartSize() const
{
    if (ShapeGroup(GetShapeType()) == SHPT_MULTIPOINT)
        return GetPointCount();
    return GetPartCount() < 2 ? GetPointCount() : GetPartStart(1);
}

tagXPOINT_DBL ShapeElem::GetPoint(std::int32_t index) const
{
    if (index < 0 || index >= GetPointCount())
        return {};
    const std::size_t at = PointsAt() + 16 * static_cast<std::size_t>(index);
    return {DoubleAt(at), DoubleAt(at + 8)};
}

std::int32_t ShapeElem::CopyPoints(std::int32_t first, std::int32_t count, tagXPOINT_DBL* out) const
{
    static_assert(sizeof(tagXPOINT_DBL) == 16, "a point is two doubles, as in the file");
    const std::int32_t total = GetPointCount();
    if (!out || first < 0 || count <= 0 || first >= total)
        return 0;
    const std::int32_t n = std::min(count, total - first);
    std::memcpy(out, m_pData + PointsAt() + 16 * static_cast<std::size_t>(first), 16 * static_cast<std::size_t>(n));
    return n;
}

double ShapeElem::MinX() const { return ShapeGroup(GetShapeType()) == SHPT_NULL ? 0 : DoubleAt(12); }
double ShapeElem::MinY() const { return ShapeGroup(GetShapeType()) == SHPT_NULL ? 0 : DoubleAt(20); }

double ShapeElem::MaxX() const
{
    const ShapeType group = ShapeGroup(GetShapeType());
    // A point has no box; its own x serves as both ends. Reading at 28 would go past the end of
    // its 28-byte record.
    return group == SHPT_NULL ? 0 : DoubleAt(group == SHPT_POINT ? 12 : 28);
}

double ShapeElem::MaxY() const
{
    const ShapeType group = ShapeGroup(GetShapeType());
    return group == SHPT_NULL ? 0 : DoubleAt(group == SHPT_POINT ? 20 : 36);
}

shpPoint ShapeElem::GetCenterPoint(const shpPoint* points, int count)
{
    if (!points || count <= 0)
        return {};
    std::vector<tagXPOINT_DBL> list(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
        list[static_cast<std::size_t>(i)] = {points[i].x, points[i].y};
    const tagXPOINT_DBL centre = GetPolyGonCenterPoint(list.data(), count);
    return {centre.x, centre.y};
}

void ShapeElem::Center(double* x, double* y, int mode) const
{
    // Mode 0 takes the middle of the stored box, other modes the centre of the first part computed
    // from its points; a point is its own centre and a null shape gives 0, 0.
    double cx = 0, cy = 0;
    const ShapeType group = ShapeGroup(GetShapeType());
    if (group == SHPT_POINT) {
        cx = DoubleAt(12);
        cy = DoubleAt(20);
    } else if (group != SHPT_NULL && mode == 0) {
        cx = (MinX() + MaxX()) * 0.5;
        cy = (MinY() + MaxY()) * 0.5;
    } else if (group != SHPT_NULL) {
        const std::int32_t count = FirstPartSize();
        std::vector<shpPoint> points(static_cast<std::size_t>(count));
        for (std::int32_t i = 0; i < count; ++i) {
            const tagXPOINT_DBL p = GetPoint(i);
            points[static_cast<std::size_t>(i)] = {p.x, p.y};
        }
        const shpPoint c = GetCenterPoint(points.data(), count);
        cx = c.x;
        cy = c.y;
    }
    if (x)
        *x = cx;
    if (y)
        *y = cy;
}

void ShapeElem::TextPos(double* x, double* y, double* angle) const
{
    double tx = 0, ty = 0, ta = 0;
    const ShapeType group = ShapeGroup(GetShapeType());
    if (group == SHPT_ARC) {
        const std::int32_t count = FirstPartSize();
        double total = 0;
        for (std::int32_t i = 1; i < count; ++i)
            total += SegmentLength(GetPoint(i - 1), GetPoint(i));
        const double half = total / 2;
        double running = 0;
        bool placed = false;
        for (std::int32_t i = 1; i < count && !placed; ++i) {
            const tagXPOINT_DBL s = GetPoint(i - 1), e = GetPoint(i);
            running += SegmentLength(s, e);
            // The text goes to the middle of the segment on which half the length is passed:
            // lengths 3, 4, 5 give half = 6, running goes 3, 7, and the second segment is taken.
            // The comparison is strict, so a line of zero length places nothing and falls back to
            // the centre of its box.
            if (running > half) {
                tx = (s.x + e.x) * 0.5;
                ty = (s.y + e.y) * 0.5;
                ta = CalcAngle(s.x - e.x, s.y - e.y);
                placed = true;
            }
        }
        if (!placed)
            Center(&tx, &ty, 0);
    } else if (group != SHPT_NULL) {
        Center(&tx, &ty, group == SHPT_POINT ? 0 : 1);
    }
    if (x)
        *x = tx;
    if (y)
        *y = ty;
    if (angle)
        *angle = ta;
}

void ShapeElem::GetLength(double* length) const
{
    double total = 0;
    if (ShapeGroup(GetShapeType()) == SHPT_ARC) {
        // Further parts of the line are left out, as in TextPos and GetWantDistPos.
        const std::int32_t count = FirstPartSize();
        for (std::int32_t i = 1; i < count; ++i)
            total += SegmentLength(GetPoint(i - 1), GetPoint(i));
    }
    if (length)
        *length = total;
}

int ShapeElem::GetWantDistPos(double* x, double* y, double* angle, double distance) const
{
    if (ShapeGroup(GetShapeType()) != SHPT_ARC) {
        if (x)
            *x = 0;
        if (y)
            *y = 0;
        if (angle)
            *angle = 0;
        return 0;
    }
    const std::int32_t count = FirstPartSize();
    if (count < 2)
        return 0;
    double running = 0;
    for (std::int32_t i = 1; i < count; ++i) {
        const tagXPOINT_DBL s = GetPoint(i - 1), e = GetPoint(i);
        const double length = SegmentLength(s, e);
        const double before = running;
        running += length;
        // A segment is taken when the running length exceeds distance, so a distance equal to the
        // whole length finds nothing, and the answer is 0 with the outputs left as they were. With
        // lengths 3 and 4 and distance 5, the second segment is taken with before = 3 and r = 2,
        // halfway along it.
        if (running <= distance)
            continue;
        const double r = distance - before;
        tagXPOINT_DBL at = s;
        if (length > 0)
            at = {s.x + (e.x - s.x) * r / length, s.y + (e.y - s.y) * r / length};
        if (x)
            *x = at.x;
        if (y)
            *y = at.y;
        if (angle)
            *angle = CalcAngle(s.x - e.x, s.y - e.y);
        return 1;
    }
    return 0;
}

int ShapeElem::GetPoints(tagXPOINT_DBL* points, int max) const
{
    const ShapeType group = ShapeGroup(GetShapeType());
    if (!points)
        return 0;
    // The buffer needs room for one entry whatever max says: a null shape writes a zero point
    // there, and a point shape its single point, before max is looked at.
    if (GetShapeType() == SHPT_NULL) {
        points[0] = {};
        return 0;
    }
    if (group == SHPT_POINT) {
        points[0] = GetPoint(0);
        return 1;
    }
    if (group == SHPT_NULL)
        return 0;
    const std::int32_t count = GetPointCount();
    if (count <= 0)
        return 0;
    // With 10 points and max 4 the first 4 are copied, a message is shown and 4 is returned; a
    // negative max copies none.
    const int copied = count > max ? std::max(max, 0) : count;
    CopyPoints(0, copied, points);
    if (count > max) {
        Message(m_pData, "최대 포인트 수가 부족합니다. in ShapeElem::GetPoints");
        return copied;
    }
    return count;
}

int ShapeElem::SetPoints(const tagXPOINT_DBL* points, int count)
{
    const ShapeType group = ShapeGroup(GetShapeType());
    if (GetShapeType() == SHPT_NULL) {
        if (count < 1)
            return 1;
        Message(m_pData, "NullShapeRecord에는 포인트를 입력할 수 없습니다. in ShapeElem::SetPoints");
        return 0;
    }
    if (group == SHPT_NULL)
        return 0;
    if (group == SHPT_POINT) {
        if (count > 1) {
            Message(m_pData, "포인트 수가 일치하지 않습니다. in ShapeElem::SetPoints");
            return 0;
        }
        if (count == 1 && points) {
            std::memcpy(m_pData + 12, &points[0].x, 8);
            std::memcpy(m_pData + 20, &points[0].y, 8);
            if (m_pSource)
                m_pSource->KeepEdited(m_nOffset, m_pBytes);
        }
        return 1;
    }
    // The count must match because the points are overwritten in place; the part starts and the
    // size of the record stay as they are.
    if (count != GetPointCount() || (count > 0 && !points)) {
        Message(m_pData, "포인트 수가 일치하지 않습니다. in ShapeElem::SetPoints");
        return 0;
    }
    // The box starts inside out, so the first point replaces all four values.
    double box[4] = {std::numeric_limits<double>::max(), std::numeric_limits<double>::max(),
                     -std::numeric_limits<double>::max(), -std::numeric_limits<double>::max()};
    const std::size_t at = PointsAt();
    for (int i = 0; i < count; ++i) {
        std::memcpy(m_pData + at + 16 * static_cast<std::size_t>(i), &points[i].x, 8);
        std::memcpy(m_pData + at + 16 * static_cast<std::size_t>(i) + 8, &points[i].y, 8);
        box[0] = std::min(box[0], points[i].x);
        box[1] = std::min(box[1], points[i].y);
        box[2] = std::max(box[2], points[i].x);
        box[3] = std::max(box[3], points[i].y);
    }
    // Bytes 12 to 43 hold min x, min y, max x and max y in this order. Rewriting them keeps box
    // tests, such as the one in PointInObject, in line with the moved points.
    std::memcpy(m_pData + 12, box, sizeof box);
    // Handing the buffer over is what makes later reads at this offset return the edited points;
    // without a source the change stays in this element's bytes.
    if (m_pSource)
        m_pSource->KeepEdited(m_nOffset, m_pBytes);
    return 1;
}

ShapeElem ShapeElem::GetNext() const
{
    if (!m_pData || !m_pSource)
        return {};
    // The step comes from the record's own length, in 16-bit words after the 8-byte header: 10
    // words give 8 + 20 = 28. The size of the bytes held would fall short where Z or M values
    // follow the points. This walks the file's order, not the index's.
    const std::uint64_t step = 8 + 2 * static_cast<std::uint64_t>(BigEndian32(m_pData + 4));
    return ShapeRecordSource::Element(m_pSource, m_nOffset + step);
}
