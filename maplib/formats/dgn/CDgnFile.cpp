// Loading, the cursor, levels, the bound, the hit test, outlines and the Sgn image of a design.
#include "maplib/formats/dgn/CDgnFile.h"

#include "maplib/core/CGeoViewPort.h"
#include "maplib/io/WholeFile.h"
#include "platform/fs/AtomicFile.h"

#include <algorithm>
#include <fstream>
#include <limits>
#include <string_view>

namespace {

// WriteSgn applies this test to each element after the first. It accepts all that IsBoundType does
// and also 13, 15, 16 and 34, but not 35.
bool IsSgnType(int type)
{
    switch (type) {
    case 2: case 3: case 4: case 6: case 11: case 12: case 13: case 14: case 15: case 16: case 17: case 34:
        return true;
    default:
        return false;
    }
}

// Types whose range counts towards the bound in InitBound. Arcs (16) can be outlined and written
// to the Sgn image, yet they do not widen the bound.
bool IsBoundType(int type)
{
    switch (type) {
    case 2: case 3: case 4: case 6: case 11: case 12: case 14: case 17:
        return true;
    default:
        return false;
    }
}

// The types the cursor stops at when m_strElemKind is "*". Text (17) is not among them, so "*"
// passes over text, while shared cell instances (35) are included.
bool IsGraphicType(int type)
{
    switch (type) {
    case 2: case 3: case 4: case 6: case 11: case 12: case 14: case 15: case 16: case 35:
        return true;
    default:
        return false;
    }
}

// The whole file, or nothing when it cannot be read or is larger than a design may be.
bool ReadDesign(const char* path, std::vector<std::uint8_t>& bytes)
{
    if (!path)
        return false;
    // The size limit is the largest 32-bit signed number because m_nFileSize and the values the
    // load methods return are that wide.
    auto whole = ReadWholeFile(path, static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max()));
    if (!whole)
        return false;
    bytes = std::move(*whole);
    return true;
}

}  // namespace

const std::array<COLORREF, 256>& CDgnFile::DefaultColorTable()
{
    // Built once, at the first call, and shared from then on. A design copies it into
    // m_arrColorTable before changing entries.
    static const std::array<COLORREF, 256> table = [] {
        std::array<COLORREF, 256> t{};
        const int first[16][3] = {{255, 255, 255}, {0, 0, 255},     {0, 255, 0},     {255, 0, 0},
                                  {255, 255, 0},   {255, 0, 255},   {255, 127, 0},   {0, 255, 255},
                                  {64, 64, 64},    {192, 192, 192}, {254, 0, 96},    {160, 224, 0},
                                  {0, 254, 160},   {128, 0, 160},   {176, 176, 176}, {0, 240, 240}};
        for (int i = 0; i < 16; ++i)
            t[static_cast<std::size_t>(i)] = RGB(first[i][0], first[i][1], first[i][2]);
        // Fills rows 1 to 15 of 16 entries, each darker than the last: v falls from 240 (k = 0) to
        // 30 (k = 14), and the green part of orange, o, from 122 to 52. The eight colours of a row
        // appear twice, except that the row's last entry is a darker cyan: entry 23 is (0, 240,
        // 240) but entry 31 is (0, 225, 225).
        for (int k = 0; k < 15; ++k) {
            const int v = 240 - 15 * k, o = 122 - 5 * k;
            const COLORREF run[8] = {RGB(v, v, v), RGB(0, 0, v), RGB(0, v, 0), RGB(v, 0, 0),
                                     RGB(v, v, 0), RGB(v, 0, v), RGB(v, o, 0), RGB(0, v, v)};
            for (int j = 0; j < 16; ++j)
                t[static_cast<std::size_t>(16 + 16 * k + j)] = run[j % 8];
            t[static_cast<std::size_t>(31 + 16 * k)] = RGB(0, v - 15, v - 15);
        }
        // These two must follow the loop, whose last round (k = 14) writes entries 240 to 255 and
        // would overwrite them.
        t[254] = RGB(192, 192, 192);
        t[255] = RGB(0, 0, 0);
        return t;
    }();
    return table;
}

io::FileIdentity CDgnFile::Identify(const std::uint8_t* data, std::size_t size)
{
    if (!data || size < 2)
        return io::FileIdentity::No;
    const bool header = (data[0] == 0x08 || data[0] == 0xC8) && data[1] == 0x09;
    auto* bytes = const_cast<std::uint8_t*>(data);  // the view only reads here
    // Other bytes are only Unsure because Adopt asks for no header element, just for at least 2
    // bytes.
    return header && Elem_union::At(bytes, size, 0) ? io::FileIdentity::Yes : io::FileIdentity::Unsure;
}

CDgnFile::CDgnFile()
{
    m_nKind = MAPFILE_DGN;
    m_arrColorTable = DefaultColorTable();
    // -1 means on and 0 means off. IsLevelOn compares with -1 exactly, so a zeroed array would
    // mean that every level is off.
    m_arrLevelFlag.fill(-1);
}

CDgnFile::CDgnFile(const CDgnFile& other) : CGeoMapFile(other) { *this = other; }

// Copies the settings, the design bytes and the state of the cursor. A new member must be added
// here by hand, since the copy constructor also goes through this operator.
CDgnFile& CDgnFile::operator=(const CDgnFile& other)
{
    if (this == &other)
        return *this;
    CGeoMapFile::operator=(other);
    m_strPathName = other.m_strPathName;
    m_nFileSize = other.m_nFileSize;
    m_b3D = other.m_b3D;
    m_bPCForm = other.m_bPCForm;
    m_arrColorTable = other.m_arrColorTable;
    m_bClipByBound = other.m_bClipByBound;
    m_ClipBound = other.m_ClipBound;
    m_strElemKind = other.m_strElemKind;
    m_nGroupFilter = other.m_nGroupFilter;
    m_nStyleFilter = other.m_nStyleFilter;
    m_nWeightFilter = other.m_nWeightFilter;
    m_nColorFilter = other.m_nColorFilter;
    m_nLevelFilter = other.m_nLevelFilter;
    m_bSelectByCenter = other.m_bSelectByCenter;
    m_ClipPolygon.Init();
    m_ClipPolygon.Contours = other.m_ClipPolygon.Contours;
    m_ClipPolygon.HoleFlags = other.m_ClipPolygon.HoleFlags;
    m_ClipPolygon.Bound = other.m_ClipPolygon.Bound;
    m_Bound = other.m_Bound;
    m_arrLevelFlag = other.m_arrLevelFlag;
    m_pElements = other.m_pElements;  // a copy owns its own design
    m_arrSharedCellDef = other.m_arrSharedCellDef;
    // The cursor is a view into the other object's buffer, so it cannot be copied as it is. The
    // same offset is looked up in this object's own bytes, which is why m_pElements has to be
    // assigned first.
    m_pCurrent = other.m_pCurrent ? ElementAt(other.m_pCurrent.Offset()) : Elem_union();
    m_bUndefinedSharedCell = other.m_bUndefinedSharedCell;
    m_bUndefinedShown = other.m_bUndefinedShown;
    m_bShiftFailed = false;
    return *this;
}

CDgnFile::~CDgnFile() = default;

void CDgnFile::GetTypeSymbolText(int, std::string& text) { text.clear(); }

// Elements are views into m_pElements, not copies. Whatever replaces or clears that buffer (Reset,
// a load, an assignment) ends the use of any element handed out earlier. The const_cast lets a
// const method return such a view, through which the bytes can be changed.
Elem_union CDgnFile::ElementAt(std::size_t offset) const
{
    auto* data = const_cast<std::uint8_t*>(m_pElements.data());
    return Elem_union::At(data, m_pElements.size(), offset);
}

Elem_union CDgnFile::GetFirst() { return ElementAt(0); }

// Drops the design and what refers to it: the cursor, the definition offsets and the level
// switches. The filters, clip settings, colour table, bound and path name keep their values.
void CDgnFile::Reset()
{
    m_pElements.clear();
    m_pElements.shrink_to_fit();
    m_nFileSize = 0;
    m_pCurrent = {};
    m_arrSharedCellDef.clear();
    m_arrLevelFlag.fill(-1);
    m_bUndefinedSharedCell = false;
    m_bUndefinedShown = false;
}

int CDgnFile::Adopt(std::vector<std::uint8_t> bytes, bool pcForm)
{
    // Checked before Reset, so a refused load leaves the present design in place. The upper limit
    // also keeps the cast to 32 bits below exact.
    if (bytes.size() < 2 || bytes.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()))
        return 0;
    Reset();
    m_pElements = std::move(bytes);
    m_nFileSize = static_cast<std::int32_t>(m_pElements.size());
    // The first byte 0xC8 marks a 3D design. With any other start the design is taken as 2D.
    m_b3D = m_pElements[0] == 0xC8 && m_pElements[1] == 0x09;
    m_arrColorTable = DefaultColorTable();
    for (Elem_union e = GetFirst(); e; e = e.GetNext()) {
        const auto type = e.GetType();
        // A colour table is a type 5 element on level 1, the level being the low six bits of the
        // first byte.
        if (type == 5 && (e.Byte(0) & 0x3F) == 1) {
            // A later colour table overwrites an earlier one; entry 255 keeps the default black.
            m_arrColorTable = DefaultColorTable();
            // Entry i has its red, green and blue at bytes 41 + 3i onwards: entry 0 at 41 to 43,
            // entry 254 at 803 to 805. If the element ends early, the remaining entries keep their
            // defaults.
            for (std::size_t i = 0; i < 255; ++i) {
                const std::size_t at = 41 + 3 * i;
                if (!e.Has(at, 3))
                    break;
                m_arrColorTable[i] = RGB(e.Byte(at), e.Byte(at + 1), e.Byte(at + 2));
            }
        } else if (type == 34) {
            // Offsets are stored rather than views, so the list stays valid when it is copied
            // along with the bytes into another object.
            m_arrSharedCellDef.push_back(e.Offset());
        }
    }
    m_bPCForm = pcForm;
    // An image already in native form can have its bound computed at once. For a raw design the
    // ranges are not yet readable, so InitBound is left to the caller after the conversion.
    if (pcForm)
        InitBound();
    return m_nFileSize;
}

int CDgnFile::Read(const char* path)
{
    // The file goes into a local buffer first, so a file that cannot be read never touches the
    // loaded design.
    std::vector<std::uint8_t> bytes;
    if (!ReadDesign(path, bytes))
        return 0;
    const int loaded = Adopt(std::move(bytes), false);
    if (loaded)
        m_strPathName = path;
    return loaded;
}

int CDgnFile::ReadMemory(const std::uint8_t* data, long count)
{
    if (!data || count < 2)
        return 0;
    // The bytes are copied, so the caller keeps its buffer and may free it after the call.
    const int loaded = Adopt(std::vector<std::uint8_t>(data, data + count), false);
    if (loaded)
        m_strPathName.clear();
    return loaded;
}

int CDgnFile::SgnRead(const char* path)
{
    std::vector<std::uint8_t> bytes;
    if (!ReadDesign(path, bytes))
        return 0;
    const int loaded = Adopt(std::move(bytes), true);
    if (loaded)
        m_strPath = path;
    return loaded;
}

int CDgnFile::SgnReadByte(const std::uint8_t* data, long count)
{
    if (!data || count < 2)
        return 0;
    return Adopt(std::vector<std::uint8_t>(data, data + count), true);
}

// Collects the image in memory and writes it in one go. The bytes go out as they stand in the
// buffer, so the design has to be converted before this call.
int CDgnFile::WriteSgn(const char* path)
{
    if (!IsLoad() || !path)
        return 0;
    std::vector<std::uint8_t> image;
    // The image is at most the whole design plus the two end bytes, so it never grows beyond this
    // reservation.
    image.reserve(m_pElements.size() + 2);
    auto append = [&](const Elem_union& e) {
        image.insert(image.end(), e.Bytes(), e.Bytes() + e.GetSize());
    };
    if (const Elem_union first = GetFirst()) {
        // The first element is written whatever its type, because Adopt reads 2D or 3D from the
        // first two bytes when the image is loaded again.
        append(first);
        for (Elem_union e = first.GetNext(); e; e = e.GetNext())
            if (IsSgnType(e.GetType()))
                append(e);
    }
    image.push_back(0xFF);
    image.push_back(0xFF);

    const std::string_view bytes(reinterpret_cast<const char*>(image.data()), image.size());
    return io::WriteFileAtomically(path, bytes) ? 1 : 0;
}

// ---- cursor

bool CDgnFile::Passes(const Elem_union& e) const
{
    const auto type = e.GetType();
    // Any kind other than "TEXT" and "*" sets no condition on the type, so the cursor then also
    // stops at non-graphic elements.
    if (m_strElemKind == "TEXT") {
        if (type != 17)
            return false;
    } else if (m_strElemKind == "*") {
        if (!IsGraphicType(type))
            return false;
    }
    // 0xFFFF switches a filter off. The filters that are on must all match.
    if (m_nGroupFilter != 0xFFFF && e.GetGroupCode() != m_nGroupFilter)
        return false;
    if (m_nStyleFilter != 0xFFFF && e.Style() != m_nStyleFilter)
        return false;
    if (m_nWeightFilter != 0xFFFF && e.Weight() != m_nWeightFilter)
        return false;
    if (m_nColorFilter != 0xFFFF && e.ColorIndex() != m_nColorFilter)
        return false;
    if (m_nLevelFilter != 0xFFFF && e.GetLevel() != m_nLevelFilter)
        return false;
    return true;
}

// The candidate itself is tested first, so callers pass the element after the current one to move
// on. When nothing passes, the result is empty, which IsEOF reports as the end.
Elem_union CDgnFile::FirstPassing(Elem_union candidate) const
{
    while (candidate && !Passes(candidate))
        candidate = candidate.GetNext();
    return candidate;
}

void CDgnFile::MoveFirst() { m_pCurrent = FirstPassing(GetFirst()); }

// At the end this does nothing; only MoveFirst starts again. Changed filters take effect at the
// next move, as the current element is not tested again.
void CDgnFile::MoveNext()
{
    if (m_pCurrent)
        m_pCurrent = FirstPassing(m_pCurrent.GetNext());
}

// ---- levels

bool CDgnFile::IsLevelOn(int level) const
{
    // A level outside 0 to 63 counts as off.
    return level >= 0 && level < 64 && m_arrLevelFlag[static_cast<std::size_t>(level)] == -1;
}

void CDgnFile::LevelOn(int level)
{
    // -1 addresses all 64 levels at once; other numbers out of range are ignored.
    if (level == -1)
        m_arrLevelFlag.fill(-1);
    else if (level >= 0 && level < 64)
        m_arrLevelFlag[static_cast<std::size_t>(level)] = -1;
}

void CDgnFile::LevelOff(int level)
{
    if (level == -1)
        m_arrLevelFlag.fill(0);
    else if (level >= 0 && level < 64)
        m_arrLevelFlag[static_cast<std::size_t>(level)] = 0;
}

// ---- the rest

Elem_union CDgnFile::GetSharedCellDef(const std::string& name) const
{
    // Searches in file order, so of several definitions with the same name the first is used.
    for (const std::size_t offset : m_arrSharedCellDef) {
        const Elem_union e = ElementAt(offset);
        if (e && Shared_Cell_Def(e).GetName() == name)
            return e;
    }
    return {};
}

// Starts from an empty bound, so it can be called again after the elements have changed, as a
// conversion does.
void CDgnFile::InitBound()
{
    m_Bound.Init();
    for (Elem_union e = GetFirst(); e; e = e.GetNext()) {
        if (!IsBoundType(e.GetType()))
            continue;
        const CGeoBound range = e.RangeBound();
        m_Bound.ExtendBound(&range);
    }
}

Elem_union CDgnFile::FindObject(CGeoViewPort* vp, double x, double y, long tolerance)
{
    if (!IsLoad() || !vp)
        return {};
    // The tolerance is clamped to 2^30 either way so that it fits the 32-bit argument where long
    // is wider.
    const double world = vp->ClientToWorld(static_cast<std::int32_t>(std::clamp<long>(tolerance, -(1L << 30), 1L << 30)));
    for (Elem_union e = GetFirst(); e; e = e.GetNext()) {
        const double distance = m_b3D ? e.GetDistance3D(vp, x, y) : e.GetDistance2D(vp, x, y);
        // Returns the first element in file order that is closer than the tolerance, not the
        // nearest one. The cursor and its filters play no part.
        if (distance < world)
            return e;
    }
    return {};
}

void CDgnFile::MakeClipPolygon()
{
    m_ClipPolygon.Init();
    CGeoContour ring;
    // The four corners run counter-clockwise with y upwards, and the first is not repeated. The
    // polygon does not follow later changes of m_ClipBound; call this again after them.
    ring.Vertices = {{m_ClipBound.minx, m_ClipBound.miny},
                     {m_ClipBound.maxx, m_ClipBound.miny},
                     {m_ClipBound.maxx, m_ClipBound.maxy},
                     {m_ClipBound.minx, m_ClipBound.maxy}};
    m_ClipPolygon.AddContour(std::move(ring), 0);
}

namespace {

// The contour of one line, line string, shape, curve or arc; false for the other types.
template <bool T3D>
bool SimpleContour(const Elem_union& e, std::vector<tagXPOINT_DBL>& points)
{
    switch (e.GetType()) {
    case 3: {
        const LineT<T3D> line(e);
        // A line replaces the contents of points, while the other types append to them, so callers
        // pass an empty vector.
        points = {{line.Long(line.StartX) * DGN_TO_WORLD, line.Long(line.StartY) * DGN_TO_WORLD},
                  {line.Long(line.EndX) * DGN_TO_WORLD, line.Long(line.EndY) * DGN_TO_WORLD}};
        return true;
    }
    case 4:
    case 6: Line_StringT<T3D>(e).AppendPoints(points); return true;
    case 11: CurveT<T3D>(e).AppendPoints(points); return true;
    case 16: ArcT<T3D>(e).AppendPoints(points); return true;
    default: return false;
    }
}

// T3D selects the record layout and must match the design's m_b3D. Complex elements (2, 12, 14)
// give one contour per usable component, a shared cell instance (35) takes its contours from its
// definition, and any other type gives at most one.
template <bool T3D>
void Contours(const CDgnFile& file, const Elem_union& e, CGeoPolyline& out)
{
    const auto type = e.GetType();
    if (type == 2 || type == 12 || type == 14) {
        for (const Elem_union& component : e.Components(true)) {
            CGeoContour contour;
            // Components without an outline, such as text, and those that yield no points are left
            // out.
            if (SimpleContour<T3D>(component, contour.Vertices) && !contour.Vertices.empty())
                out.AddContour(std::move(contour));
        }
        return;
    }
    if (type == 35) {
        // Only 2D designs give an outline for a shared cell instance; in 3D, out stays empty.
        if constexpr (!T3D) {
            const Elem_union definition = file.GetSharedCellDef(Shared_Cell_Ins(e).GetName());
            if (!definition)
                return;
            for (const Elem_union& component : definition.Components(false)) {
                CGeoContour contour;
                const auto componentType = component.GetType();
                if (componentType == 3) {
                    // The points come from the definition's component, but the instance e goes
                    // along to place them.
                    contour.Vertices.resize(2);
                    Line_2D(component).GetPointsInSharedCell(contour.Vertices.data(), 2, e);
                } else if (componentType == 4 || componentType == 6) {
                    const Line_String_2D string(component);
                    // At least one slot is kept so that data() points at real storage even for a
                    // vertex count of 0. The vector is then cut to the number of points actually
                    // delivered.
                    contour.Vertices.resize(static_cast<std::size_t>(std::max(1, string.VertexCount())));
                    const int n = string.GetPointsInSharedCell(contour.Vertices.data(),
                                                               static_cast<int>(contour.Vertices.size()), e);
                    contour.Vertices.resize(static_cast<std::size_t>(n));
                } else {
                    continue;
                }
                out.AddContour(std::move(contour));
            }
        }
        return;
    }
    CGeoContour contour;
    if (SimpleContour<T3D>(e, contour.Vertices))
        out.AddContour(std::move(contour));
}

}  // namespace

void CDgnFile::GetPolylineObject(CGeoPolyline& out, CGeoViewPort*)
{
    out.Init();
    if (!m_pCurrent)
        return;
    const Elem_union e = m_pCurrent;
    const double minX = e.MinX(), minY = e.MinY(), maxX = e.MaxX(), maxY = e.MaxY();
    const tagBOUND& clip = m_ClipBound;
    // Rejects by range before any contour is built. Ranges that only touch are kept: with a clip
    // bound ending at x = 100, an element starting at 100 goes on.
    if (m_bClipByBound && (maxX < clip.minx || clip.maxx < minX || maxY < clip.miny || clip.maxy < minY))
        return;
    if (m_b3D)
        Contours<true>(*this, e, out);
    else
        Contours<false>(*this, e, out);
    if (out.Contours.empty())
        return;
    if (m_bClipByBound) {
        // An element wholly inside needs no cutting, so the clip runs only for those that cross
        // the edge.
        const bool inside = clip.minx <= minX && maxX <= clip.maxx && clip.miny <= minY && maxY <= clip.maxy;
        if (!inside)
            out.PolylineClip(&out, clip.minx, clip.miny, clip.maxx, clip.maxy);
    } else if (m_bSelectByCenter) {
        double cx = 0, cy = 0;
        e.Center(&cx, &cy);
        // Used only when clipping is off. The upper edges are excluded so that neighbouring bounds
        // do not both take an element: a centre at x = 100 belongs to 100..200, not to 0..100.
        if (!(clip.minx <= cx && cx < clip.maxx && clip.miny <= cy && cy < clip.maxy))
            out.Init();
    }
}
