/*
 * Reads a DXF drawing as a stream of group codes and values, and works out its extents. Load and
 * LoadBytes wrap their source in a GroupReader and pass it to LoadGroups, which fills a second
 * CDxf section by section and moves the result into this one only after the ENTITIES section was
 * read. The header, table and block readers share that one forward-moving reader: they start
 * behind the section's name and, when they succeed, leave it behind ENDSEC. Layers look up line
 * types and blocks look up layers, so a name resolves only against entries that came earlier in
 * the file. Identify and IsBinaryDxf look at leading bytes alone and need no loaded drawing.
 */
#include "maplib/formats/dxf/CDxf.h"
#include "maplib/codecs/Diagnostics.h"

#include "maplib/io/RecordFile.h"

#include <QString>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <iterator>
#include <string_view>

namespace {

// Names are cut to the field's 39 bytes and a terminating zero.
void CopyName(char (&field)[DXF_NAME_SIZE], const std::string& value)
{
    const std::size_t length = std::min<std::size_t>(value.size(), DXF_NAME_SIZE - 1);
    std::memcpy(field, value.data(), length);
    field[length] = '\0';
}

// Keeps record as the next entry of a table while the table is below its capacity; the table grows
// as it fills.
template <typename Record>
void Keep(std::vector<Record>& table, int& count, const Record& record)
{
    // At capacity the record is dropped without a word; telling the user is left to the caller,
    // through Overflow.
    if (count >= DXF_TABLE_CAPACITY)
        return;
    // count may lag behind table.size(), because AllocTable leaves one zero-filled record with a
    // count of 0. The first entry therefore overwrites index 0, and the second (count 1, size 1)
    // is appended. Appending the first one too would shift the entries by one against their count.
    if (static_cast<std::size_t>(count) < table.size())
        table[static_cast<std::size_t>(count)] = record;
    else
        table.push_back(record);
    ++count;
}

}  // namespace

CDxf::CDxf()
{
    m_nKind = MAPFILE_DXF;
    m_bound.Init();
}

CDxf::~CDxf()
{
    DeleteTable();
    DeleteContents();
}

tagBOUND CDxf::GetBound()
{
    return m_bound;
}

// A drawing offers a single type symbol, whose text is empty whatever index is asked for.
int CDxf::GetTypeSymbolNumber()
{
    return 1;
}

void CDxf::GetTypeSymbolText(int, std::string& text)
{
    text.clear();
}


void CDxf::AllocTable()
{
    // The tables grow as they fill. Each starts with one zero-filled record, as the records were in
    // memory before any was read: a lookup that finds nothing reads the first entry.
    m_ltypes.assign(1, DXF_LTYPE{{}, 0});
    m_styles.assign(1, DXF_STYLE{{}, 0, 0, 0, 0});
    m_blocks.assign(1, DXF_BLOCK{{}, 0, 0, 0, 0, 0});
    m_layers.assign(1, DXF_LAYER{{}, 0, 0, 0});
    m_nLtype = m_nLayer = m_nStyle = m_nBlock = 0;
}

// Unlike AllocTable, this leaves not even a first record, so code that falls back to entry 0 has
// to test for an empty table first, as ReadBlocks does.
void CDxf::DeleteTable()
{
    m_ltypes.clear();
    m_styles.clear();
    m_blocks.clear();
    m_layers.clear();
    m_nLtype = m_nLayer = m_nStyle = m_nBlock = 0;
}

// Empties the tables, entities and points and resets m_bound; m_minX to m_maxY, m_factor and
// m_codePage keep their values. The entities go before m_points, which holds the points of their
// polylines.
void CDxf::DeleteContents()
{
    m_bound.Init();
    DeleteTable();
    m_entities.clear();
    m_points.Clear();
}

// The shown flag belongs to the caller and lives as long as one ReadTables or ReadBlocks call,
// which is what limits the message to one per table and reading.
void CDxf::Overflow(const char* message, bool& shown, const dxf::GroupReader& file)
{
    if (shown)
        return;
    shown = true;
    ShowDiagnosticAt({}, DiagnosticUnit::Line, static_cast<std::int64_t>(file.LineNumber()),
                     QString::fromLatin1(message).toStdString());
}

// Reads forward until a group has both this code and exactly this text, and leaves the reader just
// behind it. ENDSEC and EOF groups do not stop the search, so it can run on into later sections;
// after a 0 the reader has reached its end.
int CDxf::Find_Entry(dxf::GroupReader& file, int code, const char* text)
{
    std::string value;
    for (;;) {
        const int group = file.Next(value);
        if (group < 0)
            return 0;
        if (group == code && value == text)
            return 1;
    }
}

// Matches on the code alone and hands back the text of that group in value.
int CDxf::Find_Entry(dxf::GroupReader& file, int code, std::string& value)
{
    for (;;) {
        const int group = file.Next(value);
        if (group < 0)
            return 0;
        if (group == code)
            return 1;
    }
}

int CDxf::Find_Header(dxf::GroupReader& file, double& minX, double& minY, double& maxX, double& maxY)
{
    // The name is searched for from the first SECTION onward, so other sections may lie in
    // between. As the reader only moves forward, Find_Header, Find_Table and Find_Block succeed
    // one after another only if their sections stand in the order of the calls.
    if (!Find_Entry(file, 0, "SECTION") || !Find_Entry(file, 2, "HEADER"))
        return 0;
    return ReadHeader(file, minX, minY, maxX, maxY);
}

int CDxf::ReadHeader(dxf::GroupReader& file, double& minX, double& minY, double& maxX, double& maxY)
{
    // Starts from nothing read, so that LoadGroups can tell from the bits whether this header gave
    // both corners. A corner that is not found leaves its two output arguments untouched.
    m_extentsRead = 0;
    std::string value;
    for (;;) {
        const int group = file.Next(value);
        if (group < 0)
            return 0;
        if (group == 0 && value == "EOF")
            return 0;
        if (group == 0 && value == "ENDSEC")
            return 1;
        if (group == 9 && (value == "$EXTMIN" || value == "$EXTMAX")) {
            // Has to be settled before the next read, which overwrites value with the coordinate.
            const bool isMin = value == "$EXTMIN";
            // X and Y must follow the variable's name directly as groups 10 and 20; anything else
            // fails the whole header. A Z value in group 30 is simply passed over by the outer
            // loop.
            if (file.Next(value) != 10)
                return 0;
            const double x = dxf::ToDouble(value);
            if (file.Next(value) != 20)
                return 0;
            const double y = dxf::ToDouble(value);
            (isMin ? minX : maxX) = x;
            (isMin ? minY : maxY) = y;
            m_extentsRead |= isMin ? 1 : 2;
        }
        else if (group == 9 && value == "$DWGCODEPAGE") {
            // With any group other than 3 here the code page stays as it was.
            if (file.Next(value) == 3)
                m_codePage = value;
        }
    }
}

int CDxf::Find_Table(dxf::GroupReader& file)
{
    // Also reset here, not just in ReadTables, so that the tables count as empty when the section
    // is not found at all.
    m_nLtype = m_nLayer = m_nStyle = 0;
    if (!Find_Entry(file, 0, "SECTION") || !Find_Entry(file, 2, "TABLES"))
        return 0;
    return ReadTables(file);
}

// Walks the section with two pieces of state: open is true between TABLE and ENDTAB, and kind is
// the last table name recognised in a group 2. An entry is read by an inner loop only until its
// needed values are there; its remaining groups fall through to the outer loop, which ignores
// them.
int CDxf::ReadTables(dxf::GroupReader& file)
{
    m_nLtype = m_nLayer = m_nStyle = 0;
    enum class Kind { None, Ltype, Layer, Style } kind = Kind::None;
    bool open = false;
    bool ltypeFull = false, layerFull = false, styleFull = false;
    std::string value;
    for (;;) {
        int group = file.Next(value);
        if (group < 0)
            return 0;
        if (group == 2) {
            if (value == "LTYPE")
                kind = Kind::Ltype;
            else if (value == "LAYER")
                kind = Kind::Layer;
            else if (value == "STYLE")
                kind = Kind::Style;
            continue;
        }
        if (group != 0)
            continue;
        if (value == "EOF")
            return 0;
        if (value == "ENDSEC")
            return 1;
        if (value == "ENDTAB") {
            open = false;
            continue;
        }
        if (value == "TABLE") {
            open = true;
            continue;
        }
        if (!open)
            continue;
        // Both the entry's type and kind must agree. A table with another name leaves kind at its
        // earlier value, but its entries carry their own type and so match none of the three
        // branches.
        if (value == "LTYPE" && kind == Kind::Ltype) {
            // A full table reads the entry into a scratch record that is never counted.
            DXF_LTYPE record;
            bool named = false;
            for (;;) {
                group = file.Next(value);
                if (group <= 0)
                    break;
                if (group == 2) {
                    CopyName(record.name, value);
                    named = true;
                }
                else if (group == 73) {
                    const int dashes = dxf::ToInt(value);
                    // The count in group 73 picks the pen style: 1 gives 1, 2 gives 3, 3 gives 2,
                    // and every other count, 0 included, gives 0.
                    record.penStyle = dashes == 1 ? 1 : dashes == 2 ? 3 : dashes == 3 ? 2 : 0;
                }
                // Name and count may come in either order; the entry is kept at whichever arrives
                // second. A penStyle of -1 is taken as not yet read.
                if (named && record.penStyle != -1) {
                    Keep(m_ltypes, m_nLtype, record);
                    // Tested after Keep, so the message already appears with the entry that fills
                    // the table. Later entries are still read but no longer kept.
                    if (m_nLtype >= DXF_TABLE_CAPACITY)
                        Overflow("lcount overflow !", ltypeFull, file);
                    break;
                }
            }
            if (group < 0)
                return 0;
        }
        else if (value == "LAYER" && kind == Kind::Layer) {
            DXF_LAYER record;
            bool named = false;
            for (;;) {
                group = file.Next(value);
                if (group <= 0)
                    break;
                bool complete = false;
                if (group == 2 || group == 6) {
                    if (group == 2) {
                        CopyName(record.name, value);
                        named = true;
                    }
                    else {
                        // Only line types counted so far are searched, so the LTYPE table has to
                        // precede the LAYER table; otherwise a layer that names a line type is
                        // dropped.
                        for (int i = 0; i < m_nLtype; ++i)
                            if (value == m_ltypes[i].name) {
                                record.penStyle = m_ltypes[i].penStyle;
                                break;
                            }
                        if (record.penStyle == -1)
                            break;  // a line type not in the table: the layer is dropped
                    }
                    // Here colour 0 and off -1 mean that group 62 has not been seen. With the
                    // order 2, 62, 6 the layer completes at the 6; with 2, 6, 62 it completes in
                    // the branch below.
                    complete = named && record.color != 0 && record.penStyle != -1 && record.off != -1;
                }
                else if (group == 62) {
                    const int color = dxf::ToInt(value);
                    // The sign of the colour number carries the off state: -7 gives off 1 and
                    // colour 7, while 7 gives off 0 and colour 7.
                    record.off = color < 0 ? 1 : 0;
                    // INT32_MIN has no positive counterpart in 32 bits, so negating it would
                    // overflow; it becomes INT32_MAX instead.
                    record.color = color < 0 ? (color == INT32_MIN ? INT32_MAX : -color) : color;
                    complete = named && record.penStyle != -1;
                }
                if (complete) {
                    Keep(m_layers, m_nLayer, record);
                    if (m_nLayer >= DXF_TABLE_CAPACITY)
                        Overflow("Layer count overflow !", layerFull, file);
                    break;
                }
            }
            if (group < 0)
                return 0;
        }
        else if (value == "STYLE" && kind == Kind::Style) {
            DXF_STYLE record;
            bool named = false;
            for (;;) {
                group = file.Next(value);
                if (group <= 0)
                    break;
                switch (group) {
                case 2: CopyName(record.name, value); named = true; break;
                case 40: record.fixedHeight = dxf::ToDouble(value); break;
                case 41: record.widthFactor = dxf::ToDouble(value); break;
                case 50: record.obliqueAngle = dxf::ToDouble(value); break;
                case 71: record.flags = dxf::ToInt(value); break;
                default: break;
                }
                // The five values may come in any order, and -1 is taken as not yet read. A style
                // that lacks one of them is not kept.
                if (named && record.fixedHeight != -1.0 && record.widthFactor != -1.0 &&
                    record.obliqueAngle != -1.0 && record.flags != -1) {
                    Keep(m_styles, m_nStyle, record);
                    if (m_nStyle >= DXF_TABLE_CAPACITY)
                        Overflow("STYLE count overflow !", styleFull, file);
                    break;
                }
            }
            if (group < 0)
                return 0;
        }
    }
}

int CDxf::Find_Block(dxf::GroupReader& file)
{
    m_nBlock = 0;
    if (!Find_Entry(file, 0, "SECTION") || !Find_Entry(file, 2, "BLOCKS"))
        return 0;
    return ReadBlocks(file);
}

// Collects the groups between BLOCK and the block's group 3, which completes the record. Blocks
// without a group 3 are never kept, and values that come behind it are not taken into the record.
int CDxf::ReadBlocks(dxf::GroupReader& file)
{
    m_nBlock = 0;
    bool inBlock = false;
    bool full = false;
    DXF_BLOCK record;
    std::string value;
    for (;;) {
        const int group = file.Next(value);
        if (group < 0)
            return 0;
        if (group == 0) {
            if (value == "EOF")
                return 0;
            if (value == "ENDSEC")
                return 1;
            if (value == "ENDBLK")
                inBlock = false;
            else if (value == "BLOCK") {
                // Clears what an earlier block left behind, since one record serves the whole
                // section.
                record = DXF_BLOCK{};
                inBlock = true;
            }
            continue;
        }
        if (!inBlock)
            continue;
        switch (group) {
        case 2: CopyName(record.name, value); break;
        case 8: {
            int index = 0;
            for (int i = 0; i < m_nLayer; ++i)
                if (value == m_layers[i].name) {
                    index = i;
                    break;
                }
            // A layer name that is not found falls back to entry 0: the first layer read, or the
            // zero-filled record of AllocTable, and so colour 0, when BLOCKS comes before TABLES.
            record.color = m_layers.empty() ? 0 : m_layers[index].color;
            break;
        }
        case 10: record.baseX = dxf::ToDouble(value); break;
        case 20: record.baseY = dxf::ToDouble(value); break;
        case 70: record.flags = dxf::ToInt(value); break;
        case 3: {
            // Taken after group 3 was read, so the stored line and offset point at what follows it
            // in the block.
            const dxf::GroupReader::Position at = file.Tell();
            // The line number is held in 32 bits and stops at INT32_MAX instead of wrapping to a
            // negative value; the offset is stored beside it.
            record.position = static_cast<std::int32_t>(std::min<std::size_t>(at.line, INT32_MAX));
            record.offset = at.offset;
            Keep(m_blocks, m_nBlock, record);
            if (m_nBlock >= DXF_TABLE_CAPACITY)
                Overflow("Block count overflow !", full, file);
            // The groups that follow belong to the block's entities and reuse codes such as 8, 10
            // and 20; with inBlock still set they would be read as fields of the block.
            inBlock = false;
            break;
        }
        default: break;
        }
    }
}

// Judges by the first group that is not a 999 comment, looking at no more than 64 groups. Yes
// needs code 0 with the value SECTION; a file that ends or is cut off before that point is Unsure,
// not No.
io::FileIdentity CDxf::Identify(const std::uint8_t* data, std::size_t size)
{
    if (!data || size == 0)
        return io::FileIdentity::No;
    // Only the first 4 KB are looked at.
    const std::string_view head(reinterpret_cast<const char*>(data), std::min<std::size_t>(size, 4096));
    if (head.find('\0') != std::string_view::npos)
        return io::FileIdentity::No;
    std::size_t position = 0;
    // Returns the next line without surrounding blanks and carriage return, so "  0\r" reads as
    // "0". After a last line with no newline, position is set one past head.size(), which the
    // callers test as the end.
    const auto nextLine = [&](std::string_view& line) {
        const std::size_t end = head.find('\n', position);
        if (end == std::string_view::npos && head.size() < size)
            return false;  // the line goes on past what is looked at
        line = head.substr(position, (end == std::string_view::npos ? head.size() : end) - position);
        position = end == std::string_view::npos ? head.size() + 1 : end + 1;
        const auto first = line.find_first_not_of(" \t\r");
        line = first == std::string_view::npos ? std::string_view()
                                               : line.substr(first, line.find_last_not_of(" \t\r") - first + 1);
        return true;
    };
    for (int group = 0; group < 64; ++group) {
        std::string_view code, value;
        if (position > head.size() || !nextLine(code))
            return io::FileIdentity::Unsure;
        const bool number = !code.empty() && code.find_first_not_of("-0123456789") == std::string_view::npos;
        // Only the very first line can rule the file out; a bad code line after one or more
        // comments leaves it Unsure.
        if (!number)
            return group == 0 ? io::FileIdentity::No : io::FileIdentity::Unsure;
        if (position > head.size() || !nextLine(value))
            return io::FileIdentity::Unsure;
        if (code == "999")
            continue;
        return code == "0" && value == "SECTION" ? io::FileIdentity::Yes : io::FileIdentity::Unsure;
    }
    return io::FileIdentity::Unsure;
}

void CDxf::EntityExtents(double& minX, double& minY, double& maxX, double& maxY) const
{
    // An inverted box: the first point added replaces all four values, and a box still inverted at
    // the end means that no finite point was found.
    double box[4] = {std::numeric_limits<double>::infinity(), std::numeric_limits<double>::infinity(),
                     -std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()};
    const auto add = [&](double x, double y) {
        // A single NaN or infinite coordinate would otherwise spoil the box for the whole drawing;
        // such a point is left out.
        if (!std::isfinite(x) || !std::isfinite(y))
            return;
        box[0] = std::min(box[0], x);
        box[1] = std::min(box[1], y);
        box[2] = std::max(box[2], x);
        box[3] = std::max(box[3], y);
    };
    const auto circle = [&](double x, double y, double r) {
        // Two opposite corners cover the circle: centre (10, 5) with radius 3 adds (7, 2) and (13,
        // 8), and a radius of -3 gives the same.
        add(x - std::fabs(r), y - std::fabs(r));
        add(x + std::fabs(r), y + std::fabs(r));
    };
    for (const auto& entity : m_entities) {
        switch (entity->kind) {
        case DXF_KIND_POINT: {
            const auto& r = static_cast<const DXF_POINT&>(*entity);
            add(r.x, r.y);
            break;
        }
        case DXF_KIND_CIRCLE: {
            const auto& r = static_cast<const DXF_CIRCLE&>(*entity);
            circle(r.x, r.y, r.radius);
            break;
        }
        case DXF_KIND_ARC: {
            // The end points and each quarter point of the circle the arc passes.
            const auto& r = static_cast<const DXF_ARC&>(*entity);
            constexpr double degree = 0.017453292519943295;
            // The inner fmod can be negative, hence the added 360 and the second fmod, which bring
            // the angle into 0 up to but not including 360: -90 becomes 270. The sweep is brought
            // into range the same way, so 350 to 10 degrees gives 20.
            const double start = std::fmod(std::fmod(r.startAngle, 360.0) + 360.0, 360.0);
            double sweep = std::fmod(std::fmod(r.endAngle - r.startAngle, 360.0) + 360.0, 360.0);
            // Equal start and end angles, or angles a whole turn apart, count as a full circle.
            if (!std::isfinite(sweep) || sweep == 0)
                sweep = 360;
            add(r.x + r.radius * std::cos(start * degree), r.y + r.radius * std::sin(start * degree));
            add(r.x + r.radius * std::cos((start + sweep) * degree), r.y + r.radius * std::sin((start + sweep) * degree));
            // Eight quarters are needed because start + sweep can pass 360. An arc from 350 with a
            // sweep of 20 ends at 370, and only quarter 4, at 360 degrees, adds its rightmost
            // point.
            for (int quarter = 0; quarter < 8; ++quarter) {
                const double angle = 90.0 * quarter;
                if (angle > start && angle < start + sweep)
                    add(r.x + r.radius * std::cos(angle * degree), r.y + r.radius * std::sin(angle * degree));
            }
            break;
        }
        case DXF_KIND_LINE: {
            const auto& r = static_cast<const DXF_LINE&>(*entity);
            add(r.x1, r.y1);
            add(r.x2, r.y2);
            break;
        }
        case DXF_KIND_POLYLINE:
            for (const DxfPoint& p : static_cast<const DXF_POLYLINE&>(*entity).points)
                add(p.x, p.y);
            break;
        case DXF_KIND_TEXT: {
            const auto& r = static_cast<const DXF_TEXT&>(*entity);
            // A text counts with its position alone; the room its characters take is not part of
            // the box.
            add(r.x, r.y);
            break;
        }
        case DXF_KIND_SOLID:
            for (const POINT& p : static_cast<const DXF_SOLID&>(*entity).corners)
                add(p.x, p.y);
            break;
        default: break;
        }
    }
    const bool any = box[0] <= box[2];
    minX = any ? box[0] : 0;
    minY = any ? box[1] : 0;
    maxX = any ? box[2] : 0;
    maxY = any ? box[3] : 0;
}

bool CDxf::IsBinaryDxf(const std::uint8_t* data, std::size_t size)
{
    // The length test comes first so that memcmp never reads past a short image. The sentinel
    // contains a NUL, so it is compared by its full 22 bytes and not as a C string.
    return data && size >= BinarySentinel.size() && std::memcmp(data, BinarySentinel.data(), BinarySentinel.size()) == 0;
}

int CDxf::Load(const char* path)
{
    // The file is read through a window as its groups are read: a drawing is never copied whole.
    const DiagnosticScope scope(path ? path : "");
    auto file = path ? io::RecordFile::Open(path) : std::nullopt;
    if (!file) {
        LogDiagnosticReason("cannot be opened");
        return 0;
    }
    std::array<std::uint8_t, BinarySentinel.size()> head{};
    // Has to happen before the file is moved into the reader. If the head cannot be read, the file
    // is treated as text and LoadGroups decides.
    const bool headRead = file->ReadAt(0, head.data(), head.size());
    dxf::GroupReader groups(std::move(*file));
    return LoadGroups(groups, headRead && IsBinaryDxf(head.data(), head.size()));
}

int CDxf::LoadBytes(const std::uint8_t* data, std::size_t size)
{
    dxf::GroupReader groups(data, size);
    return LoadGroups(groups, IsBinaryDxf(data, size));
}

// Reads past a section whose contents are not used. It reports nothing when the section is cut
// off; the load then hangs on whether LoadGroups meets an ENTITIES section.
void CDxf::SkipSection(dxf::GroupReader& file)
{
    std::string value;
    for (;;) {
        const int group = file.Next(value);
        if (group < 0 || (group == 0 && (value == "ENDSEC" || value == "EOF")))
            return;
    }
}

int CDxf::LoadGroups(dxf::GroupReader& file, bool binary)
{
    // Reports the reason with the line the reader has reached and yields 0, so that a failing path
    // can report and return in one statement. Every such path lies before the first change to this
    // drawing.
    const auto fail = [&](const char* what) {
        ShowDiagnosticAt({}, DiagnosticUnit::Line, static_cast<std::int64_t>(file.LineNumber()), what,
                         DiagnosticLevel::Reason);
        return 0;
    };
    if (binary)
        return fail("a binary DXF file: only DXF text files are read");
    // Read into a fresh drawing and take it over only when the whole file was read.
    CDxf next;
    next.m_minX = m_minX;
    next.m_minY = m_minY;
    next.m_maxX = m_maxX;
    next.m_maxY = m_maxY;
    std::copy(std::begin(m_factor), std::end(m_factor), std::begin(next.m_factor));
    next.AllocTable();
    // The sections in the order the file gives them. HEADER, TABLES and BLOCKS may be missing (an R12
    // drawing may hold only its ENTITIES): a missing one reads as empty. A section begun and cut off by
    // the end of the file fails the load, as does a file without ENTITIES.
    bool entities = false;
    std::string value;
    // Ends with the first ENTITIES section; whatever follows it, even a HEADER or TABLES section,
    // is not read.
    while (!entities) {
        int group = file.Next(value);
        if (group < 0 || (group == 0 && value == "EOF"))
            break;
        if (group != 0 || value != "SECTION")
            continue;
        group = file.Next(value);
        if (group < 0)
            break;
        if (group != 2)
            continue;
        if (value == "HEADER") {
            if (!next.ReadHeader(file, next.m_minX, next.m_minY, next.m_maxX, next.m_maxY))
                return fail("no complete HEADER section");
        }
        else if (value == "TABLES") {
            if (!next.ReadTables(file))
                return fail("no complete TABLES section");
        }
        else if (value == "BLOCKS") {
            if (!next.ReadBlocks(file))
                return fail("no complete BLOCKS section");
        }
        else if (value == "ENTITIES") {
            if (!next.ReadEntities(file))
                return fail("an entity or block cut off by the end of the file");
            entities = true;
        }
        else
            SkipSection(file);
    }
    if (!entities)
        return fail("no ENTITIES section");
    // A drawing whose header gives no extents takes those of its entities.
    if (next.m_extentsRead != 3)
        next.EntityExtents(next.m_minX, next.m_minY, next.m_maxX, next.m_maxY);
    m_minX = next.m_minX;
    m_minY = next.m_minY;
    m_maxX = next.m_maxX;
    m_maxY = next.m_maxY;
    m_ltypes = std::move(next.m_ltypes);
    m_styles = std::move(next.m_styles);
    m_blocks = std::move(next.m_blocks);
    m_layers = std::move(next.m_layers);
    m_nLtype = next.m_nLtype;
    m_nLayer = next.m_nLayer;
    m_nStyle = next.m_nStyle;
    m_nBlock = next.m_nBlock;
    next.m_entities.shrink_to_fit();
    // The entities and their point store have to change hands together, and the old entities are
    // released before the old points are.
    m_entities = std::move(next.m_entities);
    m_points = std::move(next.m_points);
    // Without a $DWGCODEPAGE this is the default of a fresh CDxf, not the code page of the drawing
    // loaded before.
    m_codePage = next.m_codePage;
    // GetBound answers from m_bound, so it has to follow the new extents.
    m_bound.minx = m_minX;
    m_bound.miny = m_minY;
    m_bound.maxx = m_maxX;
    m_bound.maxy = m_maxY;
    return 1;
}
