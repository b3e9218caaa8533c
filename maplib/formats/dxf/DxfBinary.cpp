// The binary drawing file (".dxb"): the drawing's size, bound, factors, its four tables record by
// record and its entity records kind by kind, little-endian, without padding. Coordinates are coded
// as round(value × 100) in 32-bit integers and read as integer × 0.01.
#include "maplib/formats/dxf/CDxf.h"
#include "maplib/codecs/Diagnostics.h"

#include "maplib/core/IntegerConversion.h"
#include "maplib/io/ByteView.h"
#include "platform/fs/AtomicFile.h"
#include "maplib/io/WholeFile.h"
#include "platform/gdi/CodePage.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <iterator>

namespace {

// Builds the whole file image in memory, so nothing touches the disk until Write has gone through
// each record.
class DxbWriter {
public:
    // The type argument decides how many bytes the file gets, which is why callers name it
    // explicitly instead of leaving it to the argument.
    template <typename T>
    void Put(T value)
    {
        static_assert(std::is_arithmetic_v<T>);
        std::uint8_t raw[sizeof(T)];
        std::memcpy(raw, &value, sizeof(T));  // the platform is little-endian, as the file is
        bytes.append(reinterpret_cast<const char*>(raw), sizeof(T));
    }
    // 12.346 is stored as 1235 and comes back as 12.35, so two decimals survive. Thirty-two bits
    // reach to about ±21 million. NaN has no integer form and is stored as 0.
    void Coded(double value)
    {
        Put<std::int32_t>(std::isnan(value) ? 0 : cartavel::TruncateToInt32(std::round(value * 100)));
    }
    void Raw(const void* data, std::size_t size) { bytes.append(static_cast<const char*>(data), size); }
    void Zeros(std::size_t size) { bytes.append(size, '\0'); }
    // The 14 bytes that open all entity bodies except the text's. DxbReader::Common must read the
    // same fields in the same order and widths.
    void Common(const DXF_DRAWN& r)
    {
        Put<std::uint16_t>(r.layer);
        Put<std::int32_t>(r.color);
        Put<std::int32_t>(r.lineType);
        Put<std::int32_t>(r.thickness);
    }
    std::string bytes;
};

static_assert(std::endian::native == std::endian::little, "the file is written as memory holds it");

// A reader over the image: every read fails once past its end, and the failure sticks.
class DxbReader {
public:
    DxbReader(const std::uint8_t* data, std::size_t size) : view(data, size) {}
    // Gives 0 when the value would pass the end. Callers can therefore read a run of fields and
    // test ok once afterwards.
    template <typename T>
    T Get()
    {
        T value{};
        if (!view.ReadValue(value))
            ok = false;
        return value;
    }
    double Coded() { return Get<std::int32_t>() * 0.01; }
    // A failed read clears the target, so no stale memory is left in the record.
    void Raw(void* target, std::size_t size)
    {
        if (!view.Read(target, size)) {
            ok = false;
            std::memset(target, 0, size);
        }
    }
    // Does nothing after an earlier failure.
    void Skip(std::size_t size) { ok = ok && view.Skip(size); }
    void Common(DXF_DRAWN& r)
    {
        r.layer = Get<std::uint16_t>();
        r.color = Get<std::int32_t>();
        r.lineType = Get<std::int32_t>();
        r.thickness = Get<std::int32_t>();
    }
    // Open to ReadByte, which compares announced lengths with the bytes remaining before it
    // allocates.
    io::ByteView view;
    bool ok = true;
};

// Writes each record as its fixed-size name field followed by whatever fields puts out. The loop
// is bounded by both the count and the table's real size.
template <typename Record, typename PutFields>
void PutTable(DxbWriter& out, const std::vector<Record>& table, int count, PutFields fields)
{
    for (int i = 0; i < count && static_cast<std::size_t>(i) < table.size(); ++i) {
        out.Raw(table[static_cast<std::size_t>(i)].name, DXF_NAME_SIZE);
        fields(table[static_cast<std::size_t>(i)]);
    }
}

}  // namespace

// Lays out head, tables and entities in the order ReadByte expects; any change of a field here
// needs the same change there. Returns 1 when the file was written and 0 otherwise.
int CDxf::Write(const std::string& path)
{
    // Case does not matter: "map.DxB" is kept as it is, while "map.dwg" becomes "map.dwg.dxb". A
    // path shorter than four characters is compared whole.
    std::string extension = path.size() >= 4 ? path.substr(path.size() - 4) : path;
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    // The drawing takes the new path even if the writing below fails.
    m_strPath = path;
    if (extension != ".DXB")
        m_strPath += ".dxb";

    DxbWriter out;
    // The head takes 60 bytes: 8 for the size, 16 for the bound, 20 for the factors and 16 for the
    // table counts, which thus start at offset 44.
    out.Put<std::int32_t>(m_nWidth);
    out.Put<std::int32_t>(m_nHeight);
    out.Coded(m_bound.minx);
    out.Coded(m_bound.miny);
    out.Coded(m_bound.maxx);
    out.Coded(m_bound.maxy);
    for (const double factor : m_factor)
        out.Coded(factor);
    // The count written must equal the number of records PutTable puts out, otherwise a reader
    // skipping the tables would land in the wrong place. Negative counts become 0 and counts above
    // the table's size are cut to it.
    const auto count = [](int n, std::size_t size) { return std::clamp<int>(n, 0, static_cast<int>(size)); };
    const int nl = count(m_nLtype, m_ltypes.size()), ns = count(m_nStyle, m_styles.size());
    const int nb = count(m_nBlock, m_blocks.size()), ny = count(m_nLayer, m_layers.size());
    out.Put<std::int32_t>(nl);
    out.Put<std::int32_t>(ns);
    out.Put<std::int32_t>(nb);
    out.Put<std::int32_t>(ny);
    // The tables follow in the order of their counts. The field lists here fix the record sizes
    // that ReadByte multiplies by when it skips them.
    PutTable(out, m_ltypes, nl, [&](const DXF_LTYPE& r) { out.Put<std::int32_t>(r.penStyle); });
    PutTable(out, m_styles, ns, [&](const DXF_STYLE& r) {
        out.Put<double>(r.fixedHeight);
        out.Put<double>(r.widthFactor);
        out.Put<double>(r.obliqueAngle);
        out.Put<std::int32_t>(r.flags);
    });
    PutTable(out, m_blocks, nb, [&](const DXF_BLOCK& r) {
        out.Put<std::int32_t>(r.position);
        out.Put<std::int32_t>(r.color);
        out.Put<std::int32_t>(r.flags);
        out.Put<double>(r.baseX);
        out.Put<double>(r.baseY);
    });
    PutTable(out, m_layers, ny, [&](const DXF_LAYER& r) {
        out.Put<std::int32_t>(r.color);
        out.Put<std::int32_t>(r.penStyle);
        out.Put<std::int32_t>(r.off);
    });

    out.Put<std::int32_t>(static_cast<std::int32_t>(m_entities.size()));
    for (const auto& entity : m_entities) {
        // The kind comes before each body and is the only thing that tells a reader how long the
        // body is.
        out.Put<std::int32_t>(entity->kind);
        switch (entity->kind) {
        case DXF_KIND_POINT: {
            const auto& r = static_cast<const DXF_POINT&>(*entity);
            out.Common(r);
            out.Coded(r.x);
            out.Coded(r.y);
            break;
        }
        case DXF_KIND_CIRCLE: {
            const auto& r = static_cast<const DXF_CIRCLE&>(*entity);
            out.Common(r);
            for (const double v : {r.x, r.y, r.radius})
                out.Coded(v);
            break;
        }
        case DXF_KIND_LINE: {
            const auto& r = static_cast<const DXF_LINE&>(*entity);
            out.Common(r);
            for (const double v : {r.x1, r.y1, r.x2, r.y2})
                out.Coded(v);
            break;
        }
        case DXF_KIND_POLYLINE: {
            const auto& r = static_cast<const DXF_POLYLINE&>(*entity);
            out.Common(r);
            // The number of points precedes them, each taking 8 bytes.
            out.Put<std::int32_t>(static_cast<std::int32_t>(r.points.size()));
            for (const DxfPoint& p : r.points) {
                out.Coded(p.x);
                out.Coded(p.y);
            }
            break;
        }
        case DXF_KIND_ARC: {
            const auto& r = static_cast<const DXF_ARC&>(*entity);
            out.Common(r);
            // Angles are coded like coordinates, to a hundredth of a degree. The order must match
            // the pointer list in ReadByte.
            for (const double v : {r.x, r.y, r.radius, r.startAngle, r.endAngle, r.startX, r.startY, r.endX, r.endY})
                out.Coded(v);
            break;
        }
        case DXF_KIND_REGION:
            out.Common(static_cast<const DXF_DRAWN&>(*entity));
            out.Zeros(16);  // the region and brush slots hold nothing in a file
            break;
        case DXF_KIND_TEXT: {
            const auto& r = static_cast<const DXF_TEXT&>(*entity);
            // The file holds text in code page 949, so the length written below counts bytes of
            // that encoding and not characters.
            std::string text = gdi::Utf8ToCp949(r.text);
            if (text.size() > 32767)
                text.resize(32767);  // the length field is a signed 16-bit number
            // A text has a layout of its own: layer and alignment first, then length, text and
            // font, with thickness, pen style and colour after them.
            out.Put<std::uint16_t>(r.layer);
            out.Put<std::uint32_t>(r.align);
            out.Put<std::int16_t>(static_cast<std::int16_t>(text.size()));
            out.Raw(text.data(), text.size());
            // The font goes out as the structure lies in memory, 60 bytes, and is read back the
            // same way.
            out.Raw(&r.font, sizeof(LOGFONTA));
            out.Put<std::int32_t>(r.thickness);
            out.Put<std::int32_t>(r.layerPenStyle);
            out.Put<std::int32_t>(r.color);
            out.Put<std::int32_t>(r.height);
            out.Coded(r.widthFactor);
            out.Coded(r.x);
            out.Coded(r.y);
            break;
        }
        case DXF_KIND_SOLID: {
            const auto& r = static_cast<const DXF_SOLID&>(*entity);
            out.Common(r);
            // Corners are whole numbers already and are written unscaled, unlike the coordinates
            // of the other kinds.
            for (const POINT& p : r.corners) {
                out.Put<std::int32_t>(p.x);
                out.Put<std::int32_t>(p.y);
            }
            // Filler that ReadByte skips.
            out.Zeros(16);
            break;
        }
        default: break;
        }
    }
    return io::WriteFileAtomically(m_strPath, out.bytes) ? 1 : 0;
}

int CDxf::Read(const char* path)
{
    if (!path)
        return 0;
    // Lives until the return, so it spans both the reading of the file and the refusals of
    // ReadByte.
    const DiagnosticScope scope(path);
    const auto bytes = ReadWholeFile(path);
    if (!bytes)
        return 0;
    return ReadByte(bytes->data(), bytes->size());
}

// Reads everything into a separate drawing and takes it over only when the whole file has proved
// readable; a refused file returns 0 and leaves the current drawing as it was.
int CDxf::ReadByte(const std::uint8_t* data, std::size_t length)
{
    if (!data)
        return 0;
    DxbReader in(data, length);
    // A refusal is told to Diagnostics as a reason, with the entity (its index in the file) or the file
    // offset, and the values that do not fit.
    const auto refuse = [&](DiagnosticUnit unit, std::int64_t position, const std::string& text) {
        ShowDiagnosticAt({}, unit, position, "binary drawing refused: " + text, DiagnosticLevel::Reason);
        return 0;
    };
    // Evaluated at the moment of the refusal, so it reports the bytes left after the length field
    // was read.
    const auto remaining = [&] { return std::to_string(in.view.Remaining()); };
    CDxf next;
    next.m_nWidth = in.Get<std::int32_t>();
    next.m_nHeight = in.Get<std::int32_t>();
    next.m_minX = in.Coded();
    next.m_minY = in.Coded();
    next.m_maxX = in.Coded();
    next.m_maxY = in.Coded();
    for (double& factor : next.m_factor)
        factor = in.Coded();
    // Declarations in one statement are initialized from left to right, so the counts are read in
    // file order.
    const std::int32_t nl = in.Get<std::int32_t>(), ns = in.Get<std::int32_t>();
    const std::int32_t nb = in.Get<std::int32_t>(), ny = in.Get<std::int32_t>();
    // One test covers all reads of the head, since a failure sticks.
    if (!in.ok)
        return refuse(DiagnosticUnit::None, -1, std::to_string(length) + " bytes, shorter than the 60-byte head");
    // Must come before the sizes are multiplied: a negative count would turn into a huge unsigned
    // number.
    for (const std::int32_t n : {nl, ns, nb, ny})
        if (n < 0 || n > DXF_TABLE_CAPACITY)
            return refuse(DiagnosticUnit::Offset, 44,
                          "table counts nLtype=" + std::to_string(nl) + ", nStyle=" + std::to_string(ns) + ", nBlock=" +
                              std::to_string(nb) + ", nLayer=" + std::to_string(ny) + ": each from 0 to " +
                              std::to_string(DXF_TABLE_CAPACITY));
    // The table records are read past: a drawing read from the file keeps no tables.
    const std::size_t tableBytes = static_cast<std::size_t>(nl) * 44 + static_cast<std::size_t>(ns) * 68 +
                                   static_cast<std::size_t>(nb) * 68 + static_cast<std::size_t>(ny) * 52;
    // Each record is a 40-byte name plus its fields: 44 = 40 + 4 for a line type, 68 = 40 + 24 + 4
    // for a style, 68 = 40 + 12 + 16 for a block and 52 = 40 + 12 for a layer. Two line types and
    // one layer make 88 + 52 = 140 bytes.
    in.Skip(tableBytes);
    const std::int32_t count = in.Get<std::int32_t>();
    if (!in.ok)
        return refuse(DiagnosticUnit::None, -1, "the tables of " + std::to_string(tableBytes) + " bytes pass the end of the file");
    // Zero is accepted and gives a drawing without entities. The reported offset is where the
    // entity count itself stands.
    if (count < 0)
        return refuse(DiagnosticUnit::Offset, static_cast<std::int64_t>(60 + tableBytes),
                      "nEntities=" + std::to_string(count) + ": a negative count");
    for (std::int32_t i = 0; i < count && in.ok; ++i) {
        const std::int32_t kind = in.Get<std::int32_t>();
        // Tested apart from the body so that a file ending between two records is reported
        // differently from one ending inside a record.
        if (!in.ok)
            return refuse(DiagnosticUnit::Record, i,
                          "no entity kind: the file ends after " + std::to_string(i) + " of nEntities=" + std::to_string(count));
        std::unique_ptr<DXF_ENTITY> record;
        switch (kind) {
        case DXF_KIND_POINT: {
            auto r = std::make_unique<DXF_POINT>();
            in.Common(*r);
            r->x = in.Coded();
            r->y = in.Coded();
            record = std::move(r);
            break;
        }
        case DXF_KIND_CIRCLE: {
            auto r = std::make_unique<DXF_CIRCLE>();
            in.Common(*r);
            // The braces list the targets in the order the writer put the values.
            for (double* v : {&r->x, &r->y, &r->radius})
                *v = in.Coded();
            record = std::move(r);
            break;
        }
        case DXF_KIND_LINE: {
            auto r = std::make_unique<DXF_LINE>();
            in.Common(*r);
            for (double* v : {&r->x1, &r->y1, &r->x2, &r->y2})
                *v = in.Coded();
            record = std::move(r);
            break;
        }
        case DXF_KIND_POLYLINE: {
            auto r = std::make_unique<DXF_POLYLINE>();
            in.Common(*r);
            const std::int32_t n = in.Get<std::int32_t>();
            // Checked before allocating, so a wrong count cannot ask for more memory than the file
            // could fill: with 80 bytes left at most 10 points pass. Dividing the remainder avoids
            // multiplying the count.
            if (!in.ok || n < 0 || static_cast<std::size_t>(n) > in.view.Remaining() / 8)
                return refuse(DiagnosticUnit::Record, i,
                              "a polyline of nPoints=" + std::to_string(n) + ", " + remaining() + " bytes left");
            std::vector<DxfPoint> points(static_cast<std::size_t>(n));
            for (DxfPoint& p : points) {
                p.x = in.Coded();
                p.y = in.Coded();
            }
            // Kept in the store of next, which is moved into this drawing together with the
            // entities.
            r->points = next.m_points.Keep(points);
            record = std::move(r);
            break;
        }
        case DXF_KIND_ARC: {
            auto r = std::make_unique<DXF_ARC>();
            in.Common(*r);
            for (double* v : {&r->x, &r->y, &r->radius, &r->startAngle, &r->endAngle, &r->startX, &r->startY, &r->endX,
                              &r->endY})
                *v = in.Coded();
            record = std::move(r);
            break;
        }
        case DXF_KIND_REGION: {
            auto r = std::make_unique<DXF_REGION>();
            in.Common(*r);
            in.Skip(16);
            record = std::move(r);
            break;
        }
        case DXF_KIND_TEXT: {
            auto r = std::make_unique<DXF_TEXT>();
            r->layer = in.Get<std::uint16_t>();
            r->align = in.Get<std::uint32_t>();
            const std::int16_t size = in.Get<std::int16_t>();
            // The length is signed in the file, so a negative one is refused before it is used as
            // a size.
            if (!in.ok || size < 0 || static_cast<std::size_t>(size) > in.view.Remaining())
                return refuse(DiagnosticUnit::Record, i,
                              "a text of " + std::to_string(size) + " bytes, " + remaining() + " bytes left");
            std::string text(static_cast<std::size_t>(size), '\0');
            in.Raw(text.data(), text.size());
            // The text ends at its first zero byte, if it holds one, before being converted.
            text.resize(std::strlen(text.c_str()));
            r->text = gdi::Cp949ToUtf8(text);
            in.Raw(&r->font, sizeof(LOGFONTA));
            // The font comes straight from the file, so the face name is ended here whatever its
            // last byte was.
            r->font.lfFaceName[LF_FACESIZE - 1] = '\0';
            r->thickness = in.Get<std::int32_t>();
            r->layerPenStyle = in.Get<std::int32_t>();
            r->color = in.Get<std::int32_t>();
            r->height = in.Get<std::int32_t>();
            r->widthFactor = in.Coded();
            r->x = in.Coded();
            r->y = in.Coded();
            record = std::move(r);
            break;
        }
        case DXF_KIND_SOLID: {
            auto r = std::make_unique<DXF_SOLID>();
            in.Common(*r);
            for (POINT& p : r->corners) {
                p.x = in.Get<std::int32_t>();
                p.y = in.Get<std::int32_t>();
            }
            in.Skip(16);
            record = std::move(r);
            break;
        }
        default:
            // no record length lets a reader pass over an unknown kind
            return refuse(DiagnosticUnit::Record, i, "entity kind " + std::to_string(kind) + " unknown");
        }
        // Catches a failure in any field of the body; the record is appended only after this test.
        if (!in.ok)
            return refuse(DiagnosticUnit::Record, i,
                          "entity kind " + std::to_string(kind) + " cut off by the end of the file, nEntities=" +
                              std::to_string(count));
        next.m_entities.push_back(std::move(record));
    }
    if (!in.ok)
        return 0;
    // From here on nothing can be refused, so the old contents may go.
    DeleteContents();
    m_nWidth = next.m_nWidth;
    m_nHeight = next.m_nHeight;
    m_minX = next.m_minX;
    m_minY = next.m_minY;
    m_maxX = next.m_maxX;
    m_maxY = next.m_maxY;
    std::copy(std::begin(next.m_factor), std::end(next.m_factor), std::begin(m_factor));
    m_entities = std::move(next.m_entities);
    // The polylines' points were kept in this store, so it has to move along with their records.
    m_points = std::move(next.m_points);
    // Write takes the bound from m_bound, so it is filled as well; otherwise saving a drawing just
    // read would not carry over its bound.
    m_bound.minx = m_minX;
    m_bound.miny = m_minY;
    m_bound.maxx = m_maxX;
    m_bound.maxy = m_maxY;
    return 1;
}

// The format has no signature, so a plausible file is answered with Unsure at best. The smallest
// one is 64 bytes: the 60-byte head and an entity count of zero.
io::FileIdentity CDxf::IdentifyBinary(const std::uint8_t* data, std::size_t size)
{
    if (!data || size < 64)
        return io::FileIdentity::No;
    io::ByteView view(data, size);
    // Passes over size, bound and factors to the four table counts.
    view.Seek(44);
    for (int table = 0; table < 4; ++table) {
        // A failed read becomes -1 and is turned down by the same range test that ReadByte
        // applies.
        const std::int32_t count = view.I32().value_or(-1);
        if (count < 0 || count > DXF_TABLE_CAPACITY)
            return io::FileIdentity::No;
    }
    return io::FileIdentity::Unsure;
}
