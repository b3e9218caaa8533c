/*
 * Opens a shapefile layer from its index, main file and attribute table, then serves records,
 * joined fields, hit tests and map objects from it. Opening works on local variables and fills the
 * members after the last check, so later calls can rely on the index entries and the records they
 * point at. Moving to a record sets the table, the related tables and the current element
 * together. Field values and the current geometry therefore depend on the last move, while hit
 * testing and the converters leave that position alone.
 */
#include "maplib/formats/shape/CGeoXShapeFile.h"
#include "maplib/codecs/Diagnostics.h"

#include "maplib/core/CGeoViewPort.h"
#include "maplib/core/GeometryUtilities.h"
#include "maplib/io/ByteView.h"
#include "maplib/io/RecordFile.h"
#include "maplib/io/WholeFile.h"

#include <QString>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <unordered_map>

namespace {

constexpr std::size_t HeaderSize = 100;
constexpr std::uint32_t FileCode = 9994;

// A refusal of the file being opened, pointing at the byte where it stops making sense (none: the
// file as a whole).
void Message(const std::string& file, const std::string& text, std::int64_t offset = -1)
{
    ShowDiagnosticAt(file, DiagnosticUnit::Offset, offset, text);
}

std::string Upper(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// The file named path, or the one in its folder whose name differs only in letter case.
std::string FindIgnoringCase(const std::string& path)
{
    namespace fs = std::filesystem;
    std::error_code error;
    const fs::path wanted(path);
    if (fs::exists(wanted, error))
        return path;
    const fs::path folder = wanted.has_parent_path() ? wanted.parent_path() : fs::path(".");
    const std::string name = Upper(wanted.filename().string());
    for (const auto& entry : fs::directory_iterator(folder, error)) {
        if (Upper(entry.path().filename().string()) == name)
            return wanted.has_parent_path() ? (folder / entry.path().filename()).string() : entry.path().filename().string();
    }
    return path;
}

double LittleDouble(const std::uint8_t* at)
{
    // The header's doubles start at bytes such as 36 and 44, which need not be aligned, so they
    // are copied and not read through a cast pointer.
    double value;
    std::memcpy(&value, at, sizeof value);
    return value;
}

// The size cannot be negative, because a record is accepted only when its part starts do not
// decrease. An empty part gives an empty contour.
CGeoContour PartOf(const ShapeElem& elem, std::int32_t part)
{
    CGeoContour contour;
    const std::int32_t start = elem.GetPartStart(part);
    const std::int32_t size = elem.GetPartSize(part);
    contour.Vertices.resize(static_cast<std::size_t>(size));
    elem.CopyPoints(start, size, contour.Vertices.data());
    return contour;
}

}  // namespace

CGeoXShapeFile::CGeoXShapeFile()
{
    m_nKind = MAPFILE_SHAPE;
}

CGeoXShapeFile::~CGeoXShapeFile() = default;

// ---- opening

int CGeoXShapeFile::Open(const char* path)
{
    const std::string given = path ? path : "";
    const std::string ext = given.size() >= 4 ? Upper(given.substr(given.size() - 4)) : std::string();
    const bool hasShp = ext == ".SHP";
    const std::string base = hasShp ? given.substr(0, given.size() - 4) : given;
    const std::string mainFile = FindIgnoringCase(hasShp ? given : given + ".SHP");
    const std::string tableFile = FindIgnoringCase(base + ".DBF");
    const std::string indexFile = FindIgnoringCase(base + ".SHX");

    // The index: its header, then the entries it announces, each within the file.
    WholeFileRefusal why;
    const auto index = io::RecordFile::Open(indexFile, MaxWholeFileBytes, &why);
    if (!index) {
        Message(indexFile, ".IDX 파일을 오픈할 수 없습니다." + (why.tooLarge ? "\n" + why.reason : std::string()));
        return 0;
    }
    std::array<std::uint8_t, HeaderSize> indexHeader{};
    if (!index->ReadAt(0, indexHeader.data(), HeaderSize)) {
        Message(indexFile, mainFile + ".IDX 파일을 오픈할 수 없습니다.(PATH 2)", static_cast<std::int64_t>(index->Size()));
        return 0;
    }
    io::ByteView indexView(indexHeader.data(), indexHeader.size());
    indexView.Seek(24);
    const std::int64_t words = indexView.Get<std::int32_t>(io::ByteOrder::Big).value_or(-1);
    // The header gives the length in 16-bit words, its own 100 bytes included: 74 words are 148
    // bytes, less 100 leaves 48, which is 6 entries of 8 bytes. A remainder below 8 bytes is
    // dropped.
    const std::int64_t recordBytes = words * 2 - static_cast<std::int64_t>(HeaderSize);
    const auto count = static_cast<std::size_t>(std::max<std::int64_t>(recordBytes, 0) / 8);
    std::vector<std::uint8_t> raw;
    // The order matters: the buffer is sized inside the condition, after Holds has confirmed that
    // the file has that many bytes, so a wrong length in the header cannot ask for a huge
    // allocation.
    if (words < 0 || recordBytes < 0 || !index->Holds(HeaderSize, std::uint64_t{count} * 8) ||
        (raw.resize(count * 8), !index->ReadAt(HeaderSize, raw.data(), raw.size()))) {
        Message(indexFile, indexFile + " 파일을 오픈할 수 없습니다.(PATH 2)", 24);
        return 0;
    }
    auto entries = std::make_shared<std::vector<Entry>>(count);
    io::ByteView entryView(raw.data(), raw.size());
    for (Entry& entry : *entries) {
        entry.offset = entryView.Get<std::uint32_t>(io::ByteOrder::Big).value_or(0);
        entry.length = entryView.Get<std::uint32_t>(io::ByteOrder::Big).value_or(0);
    }

    // The main file, read by records: its kind, then every record the index points at.
    auto main = io::RecordFile::Open(mainFile, MaxWholeFileBytes, &why);
    if (!main) {
        Message(mainFile, mainFile + " 파일을 오픈할 수 없습니다." + (why.tooLarge ? "\n" + why.reason : std::string()));
        return 0;
    }
    std::array<std::uint8_t, 4> code{};
    // A main file with another code ends the opening without a message. One shorter than four
    // bytes passes this test and is reported by the header read below.
    if (main->ReadAt(0, code.data(), code.size()) && io::ByteView(code.data(), code.size()).Get<std::uint32_t>(io::ByteOrder::Big) != FileCode)
        return 0;
    std::array<std::uint8_t, HeaderSize> mainHeader{};
    // The file moves into a shared source because elements made from it keep a pointer to the
    // source, and so may outlive this object or its next opening.
    const auto records = std::make_shared<ShapeRecordSource>(std::move(*main));
    bool fits = records->ReadAt(0, mainHeader.data(), HeaderSize);
    std::int64_t badAt = fits ? -1 : 0;  // the record the index points at that is not in the file
    std::vector<std::uint8_t> record;
    for (std::size_t i = 0; fits && i < count; ++i) {
        // Index offsets count 16-bit words: 50 is byte 100, the first after the header and the
        // lowest accepted. Widening before doubling keeps offsets of 2^31 and more from wrapping.
        const std::uint64_t at = 2 * std::uint64_t{(*entries)[i].offset};
        fits = at >= HeaderSize && records->Read(at, record);
        if (!fits)
            badAt = static_cast<std::int64_t>(at);
    }
    if (!fits) {
        Message(mainFile, mainFile + " 파일을 오픈할 수 없습니다.(PATH 2)", badAt);
        return 0;
    }

    // The table: a layer without one opens with no fields.
    CDBFFile table;
    table.Open(tableFile.c_str());

    // Members change from here on, past the last refusal; an opening that fails earlier leaves the
    // layer held before in place.
    m_IndexHeader = indexHeader;
    m_strMainFile = mainFile;
    m_strTableFile = tableFile;
    m_strIndexFile = indexFile;
    m_pEntries = std::move(entries);
    m_MainHeader = mainHeader;
    m_pRecords = records;
    m_lRecordCount = static_cast<long>(count);
    m_Table = std::move(table);
    SetDefaultDrawStyle();
    MoveFirst();
    return 1;
}

ShapeElem CGeoXShapeFile::GetElement(int index) const
{
    if (!m_pRecords || !m_pEntries || index < 0 || static_cast<std::size_t>(index) >= m_pEntries->size())
        return {};
    const ShapeElem elem =
        ShapeRecordSource::Element(m_pRecords, 2 * std::uint64_t{(*m_pEntries)[static_cast<std::size_t>(index)].offset});
    // A record checked at opening that cannot be read again (the file changed since) reads as a null
    // shape, so that every record of the layer keeps its view.
    if (!elem.IsValid()) {
        // Twelve zero bytes are the shortest record the checks accept: type 0 at byte 8, no box
        // and no points. It has no source, so an edit is not kept and GetNext from it finds
        // nothing.
        static const std::uint8_t nullRecord[12] = {};
        return ShapeElem(std::make_shared<std::vector<std::uint8_t>>(std::begin(nullRecord), std::end(nullRecord)), nullptr, 0);
    }
    return elem;
}

// The index is not limited here: past either end the current element is empty, and past the last
// record IsEOF reports it, which is what ends a MoveNext loop.
void CGeoXShapeFile::Move(int index)
{
    m_nCurrent = index;
    m_Table.Move(index);
    for (Relation& relation : m_Relations) {
        // A record with no match, or outside the map, sends the related table to -1, so that it
        // does not stay on the row matched by the record before.
        const bool mapped = relation.map && index >= 0 && static_cast<std::size_t>(index) < relation.map->size();
        relation.table.Move(mapped ? (*relation.map)[static_cast<std::size_t>(index)] : -1);
    }
    m_Current = GetElement(index);
}

std::int32_t CGeoXShapeFile::GetFileShapeType() const
{
    if (!m_pRecords)
        return SHPT_NULL;
    std::int32_t type;
    std::memcpy(&type, m_MainHeader.data() + 32, sizeof type);
    return type;
}

double CGeoXShapeFile::MinX() const { return m_pRecords ? LittleDouble(m_MainHeader.data() + 36) : 0; }
double CGeoXShapeFile::MinY() const { return m_pRecords ? LittleDouble(m_MainHeader.data() + 44) : 0; }
double CGeoXShapeFile::MaxX() const { return m_pRecords ? LittleDouble(m_MainHeader.data() + 52) : 0; }
double CGeoXShapeFile::MaxY() const { return m_pRecords ? LittleDouble(m_MainHeader.data() + 60) : 0; }

tagBOUND CGeoXShapeFile::GetBound() { return {MinX(), MinY(), MaxX(), MaxY()}; }

// ---- attributes

const CDBFFile* CGeoXShapeFile::TableOf(int field, int& local) const
{
    local = field;
    // Without relations the layer's own table is returned for any index. With 5 own fields and
    // relations of 3 and 2, field 6 becomes 1 in the first relation, field 9 becomes 4, then 1 in
    // the second, and field 10 ends as null.
    if (m_Relations.empty() || field < m_Table.GetFieldCount())
        return &m_Table;
    local -= static_cast<int>(m_Table.GetFieldCount());
    for (const Relation& relation : m_Relations) {
        if (local < relation.table.GetFieldCount())
            return &relation.table;
        local -= static_cast<int>(relation.table.GetFieldCount());
    }
    return nullptr;
}

CDBFFile* CGeoXShapeFile::TableOf(int field, int& local)
{
    return const_cast<CDBFFile*>(static_cast<const CGeoXShapeFile*>(this)->TableOf(field, local));
}

long CGeoXShapeFile::GetFieldCount() const
{
    long count = m_Table.GetFieldCount();
    for (const Relation& relation : m_Relations)
        count += relation.table.GetFieldCount();
    return count;
}

void CGeoXShapeFile::GetFieldName(int field, std::string& name) const
{
    int local = 0;
    const CDBFFile* table = TableOf(field, local);
    name.clear();
    if (table)
        table->GetFieldName(local, name);
}

char CGeoXShapeFile::GetFieldType(int field) const
{
    int local = 0;
    const CDBFFile* table = TableOf(field, local);
    return table ? table->GetFieldType(local) : 0;
}

int CGeoXShapeFile::GetFieldLength(int field) const
{
    int local = 0;
    const CDBFFile* table = TableOf(field, local);
    return table ? table->GetFieldLength(local) : 0;
}

const DBFFieldInfo* CGeoXShapeFile::GetFieldInfo(int field) const
{
    int local = 0;
    const CDBFFile* table = TableOf(field, local);
    return table ? table->GetFieldInfo(local) : nullptr;
}

const void* CGeoXShapeFile::GetValuePtr(int field) const
{
    int local = 0;
    const CDBFFile* table = TableOf(field, local);
    return table ? table->GetValuePtr(local) : nullptr;
}

void CGeoXShapeFile::GetFieldValue(int field, std::string& value)
{
    int local = 0;
    CDBFFile* table = TableOf(field, local);
    value.clear();
    if (table)
        table->GetFieldValue(local, value);
}

long CGeoXShapeFile::GetFieldPosition(const char* name) const
{
    long position = m_Table.GetFieldPosition(name);
    if (position >= 0)
        return position;
    // Counts the fields of the tables already searched. With 5 own fields, a name at position 1 of
    // the first relation gives 6. A name found in two tables resolves to the earlier one.
    long before = m_Table.GetFieldCount();
    for (const Relation& relation : m_Relations) {
        position = relation.table.GetFieldPosition(name);
        if (position >= 0)
            return before + position;
        before += relation.table.GetFieldCount();
    }
    return -1;
}

void CGeoXShapeFile::GetFieldValue(const char* name, std::string& value)
{
    value.clear();
    const long position = GetFieldPosition(name);
    if (position != -1)
        GetFieldValue(static_cast<int>(position), value);
}

int CGeoXShapeFile::AddRelation(int keyField, int foreignField, std::unique_ptr<CDBFFile> table)
{
    if (static_cast<int>(m_Relations.size()) >= MaxRelations || !table)
        return 0;
    // The first live record of the related table for each value of its foreign field.
    std::unordered_map<std::string, std::int32_t> firstOf;
    std::string value;
    for (long j = 0; j < table->GetCount(); ++j) {
        if (table->IsDeleted(static_cast<int>(j)))
            continue;
        table->Move(static_cast<int>(j));
        table->GetFieldValue(foreignField, value);
        // emplace leaves an existing key alone, so with values A, B, A in rows 0, 1, 2 the entry
        // for A stays 0.
        firstOf.emplace(value, static_cast<std::int32_t>(j));
    }
    const int remembered = m_nCurrent;
    auto map = std::make_shared<std::vector<std::int32_t>>(static_cast<std::size_t>(m_lRecordCount), -1);
    for (long i = 0; i < m_lRecordCount; ++i) {
        if (IsDeleted(static_cast<int>(i)))
            continue;
        // Move also positions the relations already held, so keyField may be a field of an earlier
        // relation. Deleted records are skipped and keep the -1 the map was filled with.
        Move(static_cast<int>(i));
        GetFieldValue(keyField, value);
        const auto found = firstOf.find(value);
        if (found != firstOf.end())
            (*map)[static_cast<std::size_t>(i)] = found->second;
    }
    Relation relation{std::move(*table), keyField, foreignField, std::move(map)};
    m_Relations.push_back(std::move(relation));
    // This follows the push so that the new table, too, is placed on the row matching the current
    // record.
    Move(remembered);
    return 1;
}

void CGeoXShapeFile::ReleaseRelations() { m_Relations.clear(); }

// ---- geometry

int CGeoXShapeFile::GetCenter(double* x, double* y)
{
    m_Current.Center(x, y, 0);
    return 1;
}

int CGeoXShapeFile::GetTextPos(double* x, double* y, double* angle)
{
    m_Current.TextPos(x, y, angle);
    return 1;
}

long CGeoXShapeFile::PointInObject(CGeoViewPort* view, double x, double y)
{
    if (!view)
        return -1;
    const double tolerance = view->ClientToWorld(3);
    const CGeoBound viewBound = view->GetViewBound();
    long hit = -1;
    for (long i = 0; i < m_lRecordCount; ++i) {
        const ShapeElem elem = GetElement(static_cast<int>(i));
        const ShapeType group = ShapeGroup(elem.GetShapeType());
        if (group == SHPT_NULL || IsDeleted(static_cast<int>(i)))
            continue;
        // This constructor takes both x values, then both y values, unlike the tagBOUND filled in
        // GetBound.
        const CGeoBound box(elem.MinX(), elem.MaxX(), elem.MinY(), elem.MaxY());
        if (!viewBound.IntersectBound(&box))
            continue;
        bool inside = false;
        if (group == SHPT_POINT || group == SHPT_MULTIPOINT) {
            for (std::int32_t k = 0; k < elem.GetPointCount() && !inside; ++k) {
                const tagXPOINT_DBL p = elem.GetPoint(k);
                inside = DistanceWithPoint(x, y, p.x, p.y) <= tolerance;
            }
        } else {
            // Rings are counted by the even-odd rule: inside the outer ring alone gives 1 and a
            // hit, inside a hole as well gives 2 and none. The loop must see all the rings, so for
            // polygons inside stays false until it ends.
            int rings = 0;
            for (std::int32_t part = 0; part < elem.GetPartCount() && !inside; ++part) {
                const CGeoContour contour = PartOf(elem, part);
                const auto n = static_cast<std::int32_t>(contour.Vertices.size());
                if (group == SHPT_ARC)
                    inside = DistanceWithPoint(x, y, contour.Vertices.data(), n) <= tolerance;
                else
                    rings += PtInPolygon(contour.Vertices.data(), n, x, y);
            }
            if (group == SHPT_POLYGON)
                inside = (rings % 2) == 1;
        }
        if (inside)
            hit = i;
    }
    return hit;
}

// ---- map objects

void CGeoXShapeFile::GetGeoPoint(CGeoPoint& point, const ShapeElem* elem) const
{
    // A null element leaves the point as it was, while the three converters below empty their
    // object first.
    if (elem)
        elem->Center(&point.X, &point.Y, 0);
}

void CGeoXShapeFile::GetGeoMultiPoints(CGeoMultiPoints& points, const ShapeElem* elem) const
{
    points.Init();
    if (!elem)
        return;
    points.Bound = CGeoBound(elem->MinX(), elem->MaxX(), elem->MinY(), elem->MaxY());
    points.Points.resize(static_cast<std::size_t>(elem->GetPointCount()));
    elem->CopyPoints(0, elem->GetPointCount(), points.Points.data());
}

void CGeoXShapeFile::GetGeoPolyline(CGeoPolyline& line, const ShapeElem* elem) const
{
    line.Init();
    if (!elem)
        return;
    line.Bound = CGeoBound(elem->MinX(), elem->MaxX(), elem->MinY(), elem->MaxY());
    for (std::int32_t part = 0; part < elem->GetPartCount(); ++part)
        line.AddContour(PartOf(*elem, part));
}

void CGeoXShapeFile::GetGeoPolygon(CGeoPolygon& polygon, const ShapeElem* elem) const
{
    polygon.Init();
    if (!elem)
        return;
    polygon.Bound = CGeoBound(elem->MinX(), elem->MaxX(), elem->MinY(), elem->MaxY());
    // Starts 0, 5, 9 pass 0, 1, 1. The test is on the start, not on the part number, so a part
    // that follows an empty first one also gets 0.
    for (std::int32_t part = 0; part < elem->GetPartCount(); ++part)
        polygon.AddContour(PartOf(*elem, part), elem->GetPartStart(part) == 0 ? 0 : 1);
}

// ---- geometric tests

double CGeoXShapeFile::Orientation(shpPoint a, shpPoint b, shpPoint c)
{
    // Twice the signed area of the triangle: (0,0), (1,0), (0,1) gives 1, the reverse turn (0,0),
    // (0,1), (1,0) gives -1, and three points on one line give 0.
    return (b.y - c.y) * (a.x - c.x) - (a.y - c.y) * (b.x - c.x);
}

bool CGeoXShapeFile::IntersectionLineToLine(shpPoint p1, shpPoint p2, shpPoint p3, shpPoint p4)
{
    const auto cross = [](double ux, double uy, double vx, double vy) { return ux * vy - uy * vx; };
    const double a = cross(p1.x - p4.x, p1.y - p4.y, p3.x - p4.x, p3.y - p4.y);
    const double b = cross(p2.x - p4.x, p2.y - p4.y, p3.x - p4.x, p3.y - p4.y);
    const double c = cross(p4.x - p2.x, p4.y - p2.y, p1.x - p2.x, p1.y - p2.y);
    const double d = cross(p3.x - p2.x, p3.y - p2.y, p1.x - p2.x, p1.y - p2.y);
    // a and b tell on which side of the line p3-p4 the points p1 and p2 lie, c and d the same for
    // p4 and p3 against p1-p2. For (0,0)-(2,2) and (0,2)-(2,0) they are -4, 4, -4, 4, and both
    // products are -16. A product of zero passes too.
    return a * b <= 0 && c * d <= 0;
}
