/*
 * Turns a map file image into a list of element offsets and serves drawing, picking and field
 * lookup from it. LoadImage walks the elements in file order through CheckElement and takes the
 * image over only when all pass, so later code reads sizes, counts and texts without testing them
 * again. Drawing and picking unpack one line or area at a time through LoadPoints into the view
 * port's work buffers, each call overwriting the element before. The record cursor is shared by
 * the field getters and PointInObject. Styles come from the legend when an index array is set,
 * otherwise from the random defaults that each load draws anew.
 */
#include "maplib/core/CGeoSimpleOrrel.h"

#include "maplib/core/DownloadProgressView.h"
#include "maplib/core/CGeoViewPort.h"
#include "maplib/core/DownloadLoop.h"
#include "maplib/core/GeometryUtilities.h"
#include "maplib/core/LayerShapes.h"
#include "maplib/core/MapRandom.h"
#include "maplib/io/WholeFile.h"
#include "platform/gdi/CodePage.h"
#include "platform/inet/Http.h"

#include <cstring>
#include <filesystem>
#include <iterator>

using layershape::Shape;

namespace {

namespace fs = std::filesystem;

// Layout shared by lines and areas: size at 0, attribute word at 4, extent at 8 to 23, point count
// at 24, part count at 28. The part counts follow at 32, then the points.
constexpr std::size_t LineHead = 32;  // size, attribute word, extent, points, parts

// Copied bytewise because element sizes need not be multiples of four, so a word may sit at an
// unaligned address.
std::uint32_t U32(const std::uint8_t* at)
{
    std::uint32_t value;
    std::memcpy(&value, at, sizeof value);
    return value;
}

std::int32_t I32(const std::uint8_t* at) { return static_cast<std::int32_t>(U32(at)); }

// The offset is tested first, as the subtraction would wrap for an offset beyond the end. A text
// that passes can be read as a C string.
bool Terminated(const std::vector<std::uint8_t>& image, std::uint64_t offset)
{
    return offset < image.size() && std::memchr(image.data() + offset, 0, image.size() - offset) != nullptr;
}

// The checks of one element at offset start; its size on success, 0 when refused.
std::uint64_t CheckElement(const std::vector<std::uint8_t>& image, std::uint64_t start, int kind, bool attributes)
{
    // Nothing is read before the size and attribute words are known to be inside the image. The
    // sums are 64-bit, so they do not wrap.
    if (start + 8 > image.size())
        return 0;
    const std::uint8_t* element = image.data() + start;
    const std::uint64_t size = U32(element);
    // A size under 8 is refused, so an accepted element always moves the walk in LoadImage
    // forward.
    if (size < 8 || size > image.size() - start)
        return 0;
    const std::uint32_t word = U32(element + 4);
    // A point element keeps its x at offset 8 and its y at 12, hence 16 bytes at least.
    if (kind == CGeoSimpleOrrel::ElemPoint && size < 16)
        return 0;
    if (kind == CGeoSimpleOrrel::ElemLine || kind == CGeoSimpleOrrel::ElemArea) {
        if (size < LineHead)
            return 0;
        const std::int64_t points = I32(element + 24);
        const std::int64_t parts = I32(element + 28);
        // The attribute word does two jobs: its value is the offset of the text from the element's
        // start, and its lowest bit tells that points are stored as 16-bit offset pairs (4 bytes)
        // instead of full 32-bit pairs (8 bytes).
        const std::uint64_t pointBytes = (word & 1) != 0 ? 4 : 8;
        // With 2 parts and 7 full points the element needs 32 + 8 + 56 = 96 bytes; with short
        // points, 32 + 8 + 28 = 68. Negative counts are refused first because the casts would turn
        // them into huge ones.
        if (points < 0 || parts < 0 ||
            LineHead + 4 * static_cast<std::uint64_t>(parts) + pointBytes * static_cast<std::uint64_t>(points) > size)
            return 0;
        // The part counts must add up to the point count, since drawing cuts the point list into
        // parts by them. The 64-bit sum cannot overflow on 32-bit counts.
        std::int64_t sum = 0;
        for (std::int64_t k = 0; k < parts; ++k) {
            const std::int64_t n = I32(element + LineHead + 4 * k);
            if (n < 0)
                return 0;
            sum += n;
        }
        if (sum != points)
            return 0;
    }
    if (attributes && !Terminated(image, start + word))
        return 0;
    return size;
}

gdi::HPEN PenOf(const LOGPEN& log) { return gdi::CreatePenIndirect(log); }
gdi::HBRUSH BrushOf(const LOGBRUSH& log) { return gdi::CreateBrushIndirect(log); }

COLORREF RandomColour()
{
    // Three statements fix the order of the draws as red, green, blue; as arguments of one call
    // their order would be unspecified.
    const int red = MapRandom() % 256;
    const int green = MapRandom() % 256;
    const int blue = MapRandom() % 256;
    return RGB(red, green, blue);
}

}  // namespace

CGeoSimpleOrrel::CGeoSimpleOrrel() { m_nKind = MAPFILE_SIMPLEORREL; }

CGeoSimpleOrrel::~CGeoSimpleOrrel() = default;

// Needs a loaded image: nothing is tested here, so callers check m_Image first. LoadImage
// guarantees that a non-empty image holds a whole header.
const SORREL_HDR& CGeoSimpleOrrel::Header() const { return *reinterpret_cast<const SORREL_HDR*>(m_Image.data()); }

// Flags of 17 (binary 10001) mean kind 4, lines, with bit 0 set for attribute texts.
int CGeoSimpleOrrel::Kind() const { return m_Image.empty() ? 0 : static_cast<int>((Header().Flags >> 2) & 0xFFFF); }

bool CGeoSimpleOrrel::HasAttributes() const { return !m_Image.empty() && (Header().Flags & 1) != 0; }

int CGeoSimpleOrrel::Load(const std::string& path)
{
    // Closing first means that a failed read leaves the object empty instead of still holding the
    // former map.
    Close();
    auto image = ReadWholeFile(path, MaxFileBytes);
    if (!image)
        return 0;
    return LoadImage(std::move(*image));
}

int CGeoSimpleOrrel::LoadImage(std::vector<std::uint8_t> image)
{
    // The checks below work on the local image, so a return of 0 leaves the object in this closed
    // state.
    Close();
    if (image.size() < sizeof(SORREL_HDR))
        return 0;
    SORREL_HDR header;
    std::memcpy(&header, image.data(), sizeof header);
    const bool attributes = (header.Flags & 1) != 0;
    const int kind = static_cast<int>((header.Flags >> 2) & 0xFFFF);
    if (header.ElementCount < 0 || header.FieldCount < 0)
        return 0;
    // The elements may not overlap the header. With no elements the offset is not used and may
    // hold anything.
    if (header.FirstElement < sizeof(SORREL_HDR) && header.ElementCount > 0)
        return 0;
    if (attributes || header.FieldCount > 0) {
        if (!Terminated(image, header.FieldText))
            return 0;
        const std::size_t length = std::strlen(reinterpret_cast<const char*>(image.data() + header.FieldText));
        // A text of length n has at most n separators and so at most n + 1 fields: "^^" has length
        // 2 and 3 empty fields. This also bounds the loop in GetFieldPosition.
        if (static_cast<std::uint64_t>(header.FieldCount) > length + 1)
            return 0;
    }
    // Every element takes at least 8 bytes, so a count beyond that cannot be right.
    if (static_cast<std::uint64_t>(header.ElementCount) * 8 > image.size())
        return 0;
    std::vector<std::size_t> elements;
    // Reserved only after the count was held against the image size, so a wild count cannot ask
    // for a huge allocation.
    elements.reserve(static_cast<std::size_t>(header.ElementCount));
    std::uint64_t at = header.FirstElement;
    for (std::int32_t i = 0; i < header.ElementCount; ++i) {
        // Elements lie end to end: the size of one leads to the start of the next, and a single
        // refused element refuses the file.
        const std::uint64_t size = CheckElement(image, at, kind, attributes);
        if (size == 0)
            return 0;
        elements.push_back(static_cast<std::size_t>(at));
        at += size;
    }
    // From here nothing is refused. Image, offsets and count change together, as the drawing loops
    // index m_Elements up to m_nCount.
    m_Image = std::move(image);
    m_Elements = std::move(elements);
    m_nCount = header.ElementCount;
    m_nCurrent = 0;
    // Must follow the move of the image, because it picks the style by Kind(), which reads the
    // header in m_Image.
    SetDefaultDrawStyle();
    return 1;
}

int CGeoSimpleOrrel::Open(const std::string& path, const std::string& serverUrl)
{
    // A local file that exists but is refused also leads to the download, which then replaces it.
    if (Load(path))
        return 1;
    return InternetLoad(path, serverUrl);
}

int CGeoSimpleOrrel::InternetLoad(const std::string& path, const std::string& serverUrl)
{
    // Only '/' separates folders here; a path without one is taken whole as the name.
    const std::size_t slash = path.rfind('/');
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    if (name.empty() || name == "." || name == "..")
        return 0;
    const std::string url = serverUrl + inet::PercentEncode(name);
    if (!inet::IsHttpUrl(url))
        return 0;

    const std::unique_ptr<DownloadProgressView> view = OpenDownloadProgressView();
    // The view may be null, in which case the download runs without a display; each use tests for
    // it.
    DownloadProgressView* const shown = view.get();
    if (shown)
        shown->SetFileName(name);
    std::int64_t total = 0;
    std::vector<std::uint8_t> head;
    DownloadRequest request{.url = url, .agent = "XSM", .maxBytes = MaxFileBytes};
    // Gathers the first 40 bytes, the size of the header, over as many chunks as it takes: after
    // chunks of 30 and 100 bytes, head holds 30 and then 10 more.
    request.onChunk = [&](std::span<const char> chunk, const inet::Reply&) {
        // The header's file size (at offset 24) is the total once 40 bytes are in.
        if (head.size() < 40) {
            const std::size_t take = std::min(chunk.size(), 40 - head.size());
            head.insert(head.end(), chunk.begin(), chunk.begin() + static_cast<std::ptrdiff_t>(take));
            if (head.size() >= 40) {
                // Reached once, since head then holds 40 bytes and the outer test fails for later
                // chunks.
                total = U32(head.data() + 24);
                if (shown)
                    shown->SetTotal(total);
            }
        }
        return true;
    };
    request.progress = ProgressOn(shown);
    const DownloadResult result = DownloadToFile(request, path, path + ".TXM");
    ReportDownloadFailure(request, result);
    if (shown)
        shown->SetBytes(total);
    // The downloaded file goes through the same checks as a local one, so a finished download can
    // still give 0.
    return result.Ok() ? Load(path) : 0;
}

// The offsets point into the image and go with it. Legend classes, class count, index array and
// default style stay; the next successful load drops the index array.
void CGeoSimpleOrrel::Close()
{
    m_Image.clear();
    m_Image.shrink_to_fit();
    m_Elements.clear();
    m_nCount = 0;
    m_nCurrent = 0;
}

int CGeoSimpleOrrel::GetElemType() const { return Kind(); }

const std::uint8_t* CGeoSimpleOrrel::GetFirstElem() const
{
    return m_Elements.empty() ? nullptr : m_Image.data() + m_Elements.front();
}

// Takes any index, even out of range; IsEOF then reports the end and the getters return nothing.
void CGeoSimpleOrrel::Move(int index) { m_nCurrent = index; }

const std::uint8_t* CGeoSimpleOrrel::GetCurrentElem() const
{
    return IsEOF() ? nullptr : m_Image.data() + m_Elements[static_cast<std::size_t>(m_nCurrent)];
}

// Returns the raw CP949 text; callers split it first and convert the pieces.
std::string CGeoSimpleOrrel::FieldText() const
{
    if (!HasAttributes())
        return {};
    return reinterpret_cast<const char*>(m_Image.data() + Header().FieldText);
}

long CGeoSimpleOrrel::GetFieldCount() const { return m_Image.empty() ? 0 : Header().FieldCount; }

void CGeoSimpleOrrel::GetFieldName(int index, std::string& name) const
{
    name.clear();
    if (!HasAttributes())
        return;
    // Fields are separated by '^', and the name is what stands before the first '@' of a field.
    // Neither byte occurs as the second byte of a CP949 character, so splitting before the
    // conversion cannot cut a character in two.
    const std::string definition = GetToken(FieldText().c_str(), index, '^');
    name = gdi::Cp949ToUtf8(GetToken(definition.c_str(), 0, '@'));
}

long CGeoSimpleOrrel::GetFieldPosition(const std::string& name) const
{
    if (!HasAttributes())
        return -1;
    const std::string text = FieldText();
    // Names are compared after conversion, so the caller passes UTF-8. With duplicate names the
    // first one wins.
    for (std::int32_t i = 0; i < Header().FieldCount; ++i) {
        const std::string definition = GetToken(text.c_str(), i, '^');
        if (gdi::Cp949ToUtf8(GetToken(definition.c_str(), 0, '@')) == name)
            return i;
    }
    return -1;
}

void CGeoSimpleOrrel::GetFieldValue(int index, std::string& value) const
{
    value.clear();
    if (!HasAttributes() || IsEOF())
        return;
    // GetFieldPosition gives -1 for an unknown name, so asking for such a field yields "0" and not
    // an empty text.
    if (index < 0) {
        value = "0";
        return;
    }
    const std::uint8_t* element = GetCurrentElem();
    // The attribute word counts from the start of this element, not of the file; CheckElement has
    // made sure that the text ends inside the image.
    const char* text = reinterpret_cast<const char*>(element + U32(element + 4));
    value = gdi::Cp949ToUtf8(GetToken(text, index, '^'));
}

void CGeoSimpleOrrel::GetFieldValue(const std::string& name, std::string& value) const
{
    value.clear();
    if (!HasAttributes())
        return;
    GetFieldValue(static_cast<int>(GetFieldPosition(name)), value);
}

int CGeoSimpleOrrel::SetLegendIndexArray(std::vector<std::int16_t> classes)
{
    // One entry per element is required because the drawing loops look classes up by element
    // index. An empty array, possible only with no elements, counts as no legend.
    if (static_cast<std::int64_t>(classes.size()) != m_nCount)
        return 0;
    m_LegendIndex = std::move(classes);
    return 1;
}

int CGeoSimpleOrrel::SetLegendClassCount(int count)
{
    if (count < 0 || count > MaxLegendClasses)
        return 0;
    // Classes at or above the count keep their settings, but ClassOf treats them as unassigned.
    m_nClassCount = count;
    return 1;
}

int CGeoSimpleOrrel::SetLegendClass(int index, const SORREL_LEGEND& legend)
{
    // Tested against the table's limit and not the present count, so a host may fill classes
    // before or after setting the count.
    if (index < 0 || index >= MaxLegendClasses)
        return 0;
    m_Classes[static_cast<std::size_t>(index)] = legend;
    return 1;
}

void CGeoSimpleOrrel::SetDefaultDrawStyle()
{
    // The array belongs to the elements of one map and may not fit the next. Classes and class
    // count are left alone.
    m_LegendIndex.clear();
    switch (Kind()) {
    case ElemLine: {
        const COLORREF colour = RandomColour();
        // A solid GDI pen of width 0 is drawn one pixel wide. The hatch value has no effect on
        // hollow or solid brushes.
        m_DefaultPen = LOGPEN{PS_SOLID, {0, 0}, colour};
        m_DefaultBrush = LOGBRUSH{BS_HOLLOW, colour, HS_CROSS};
        break;
    }
    case ElemArea: {
        // Outline and fill are drawn separately, so that the border of an area normally stands out
        // from its inside.
        const COLORREF line = RandomColour();
        const COLORREF fill = RandomColour();
        m_DefaultPen = LOGPEN{PS_SOLID, {0, 0}, line};
        m_DefaultBrush = LOGBRUSH{BS_SOLID, fill, HS_CROSS};
        break;
    }
    case ElemPoint: {
        const COLORREF colour = RandomColour();
        m_DefaultPen = LOGPEN{PS_SOLID, {0, 0}, colour};
        m_DefaultBrush = LOGBRUSH{BS_SOLID, colour, HS_CROSS};
        break;
    }
    default:
        break;
    }
}

// Leaves -1 when there is no index array or the class is out of range. The drawing loops ignore
// the return value and hand that -1 to SelectStyle, which takes it as the default style.
bool CGeoSimpleOrrel::ClassOf(int element, int* legendClass) const
{
    *legendClass = -1;
    if (m_LegendIndex.empty() || element < 0 || static_cast<std::size_t>(element) >= m_LegendIndex.size())
        return false;
    const int k = m_LegendIndex[static_cast<std::size_t>(element)];
    if (k < 0 || k >= m_nClassCount)
        return false;
    *legendClass = k;
    return true;
}

// The defaults must be selected again for -1, because the element before may have left its class's
// pen and brush in the DC.
void CGeoSimpleOrrel::SelectStyle(gdi::HDC dc, int legendClass)
{
    if (legendClass >= 0) {
        const SORREL_LEGEND& legend = m_Classes.Get(static_cast<std::size_t>(legendClass));
        dc->SelectObject(PenOf(legend.Pen));
        dc->SelectObject(BrushOf(legend.Brush));
    } else {
        dc->SelectObject(PenOf(m_DefaultPen));
        dc->SelectObject(BrushOf(m_DefaultBrush));
    }
}

// Valid for lines and areas only: a point element has its coordinates at this offset and may end
// after them.
tagXBOUND CGeoSimpleOrrel::ElementBound(const std::uint8_t* element) const
{
    tagXBOUND bound;
    std::memcpy(&bound, element + 8, sizeof bound);
    return bound;
}

// Fills m_PartCounts and m_ClientPoints, still in integer world units and not yet in pixels. The
// next call overwrites both, so an element must be finished before the next is loaded. The counts
// are used as they stand, relying on CheckElement.
int CGeoSimpleOrrel::LoadPoints(CGeoViewPort* view, const std::uint8_t* element, int* parts) const
{
    const int points = I32(element + 24);
    *parts = I32(element + 28);
    // Comes before the buffer pointer is taken below, so that the pointer refers to storage sized
    // for this element.
    view->ReserveWorkBuffers(static_cast<std::size_t>(points) + 3 * static_cast<std::size_t>(*parts) + 2,
                             static_cast<std::size_t>(*parts) + 1);
    for (int k = 0; k < *parts; ++k)
        view->m_PartCounts[static_cast<std::size_t>(k)] = I32(element + LineHead + 4 * static_cast<std::size_t>(k));
    const std::uint8_t* at = element + LineHead + 4 * static_cast<std::size_t>(*parts);
    POINT* out = view->m_ClientPoints.data();
    // Short points are signed offsets from the lower corner of the element's extent: with minx
    // 1000 and an offset of 250, x is 1250. The sum is made in 64 bits so that it cannot overflow.
    if ((U32(element + 4) & 1) != 0) {
        const tagXBOUND bound = ElementBound(element);
        for (int i = 0; i < points; ++i) {
            std::int16_t d[2];
            std::memcpy(d, at + 4 * static_cast<std::size_t>(i), sizeof d);
            out[i] = {static_cast<std::int32_t>(std::int64_t{bound.minx} + d[0]),
                      static_cast<std::int32_t>(std::int64_t{bound.miny} + d[1])};
        }
    } else {
        // Full points have the layout of POINT, two 32-bit integers, and are copied in one go.
        std::memcpy(out, at, 8 * static_cast<std::size_t>(points));
    }
    return points;
}

// Returns 1 even when there is nothing to draw on or no map is loaded.
int CGeoSimpleOrrel::Draw(CGeoViewPort* view)
{
    if (!view || m_Image.empty() || !view->GetDrawDC())
        return 1;
    gdi::HDC dc = view->GetDrawDC();
    // Without an index array the loops select no style of their own, so this default pen and brush
    // serve the whole map. The former objects are put back at the end.
    gdi::HPEN oldPen = dc->SelectObject(PenOf(m_DefaultPen));
    gdi::HBRUSH oldBrush = dc->SelectObject(BrushOf(m_DefaultBrush));
    switch (Kind()) {
    case ElemLine:
        DrawLines(view);
        break;
    case ElemArea:
        DrawAreas(view);
        break;
    case ElemPoint:
        DrawSymbols(view);
        break;
    default:
        break;
    }
    dc->SelectObject(oldPen);
    dc->SelectObject(oldBrush);
    return 1;
}

int CGeoSimpleOrrel::DrawLines(CGeoViewPort* view)
{
    gdi::HDC dc = view ? view->GetDrawDC() : nullptr;
    if (!dc || Kind() != ElemLine)
        return 1;
    const CGeoXBound v = view->GetViewXBound();
    // ClassOf yields -1 or more, so -2 matches no class and the first visible element always
    // selects its style. Later ones select only on a change.
    int previous = -2;
    for (int i = 0; i < m_nCount; ++i) {
        const std::uint8_t* element = m_Image.data() + m_Elements[static_cast<std::size_t>(i)];
        const tagXBOUND bound = ElementBound(element);
        // Elements outside the view are skipped by their extent alone, before any points are
        // unpacked.
        if (!v.IntersectBound(&bound))
            continue;
        int legendClass = -1;
        if (!m_LegendIndex.empty()) {
            ClassOf(i, &legendClass);
            if (legendClass != previous)
                SelectStyle(dc, legendClass);
            previous = legendClass;
        }
        Shape shape;
        shape.bound = bound;
        shape.points = LoadPoints(view, element, &shape.parts);
        if (layershape::DrawIfTiny(view, dc, shape))
            continue;
        // A line wholly inside the view needs no clipping and goes out in one call with all its
        // parts.
        if (v.BoundInBound(&bound)) {
            layershape::ConvertAll(view, shape.points);
            view->drawPolyPolyline(dc, view->m_PolyPoints.data(), view->m_PartCounts.data(), shape.parts);
            continue;
        }
        layershape::DrawClippedParts(view, dc, v, shape, false);
    }
    return 1;
}

int CGeoSimpleOrrel::DrawAreas(CGeoViewPort* view)
{
    gdi::HDC dc = view ? view->GetDrawDC() : nullptr;
    if (!dc || Kind() != ElemArea)
        return 1;
    const CGeoXBound a = view->GetViewXBound();
    // The grown bound reaches 10 pixels beyond the view; at a zoom of 0.5 that is 10 * 0.5 * 100 =
    // 500 integer units. Elements are still skipped by the ungrown view.
    const CGeoXBound b = layershape::Grown(a, view->ClientToXWorld(10));
    for (int i = 0; i < m_nCount; ++i) {
        const std::uint8_t* element = m_Image.data() + m_Elements[static_cast<std::size_t>(i)];
        const tagXBOUND bound = ElementBound(element);
        if (!a.IntersectBound(&bound))
            continue;
        if (!m_LegendIndex.empty()) {
            int legendClass = -1;
            ClassOf(i, &legendClass);
            SelectStyle(dc, legendClass);
        }
        Shape shape;
        shape.bound = bound;
        shape.points = LoadPoints(view, element, &shape.parts);
        if (layershape::DrawIfTiny(view, dc, shape))
            continue;
        layershape::DrawRings(view, dc, shape, a.BoundInBound(&bound) != 0, b);
    }
    return 1;
}

int CGeoSimpleOrrel::DrawSymbols(CGeoViewPort* view)
{
    gdi::HDC dc = view ? view->GetDrawDC() : nullptr;
    if (!dc || Kind() != ElemPoint)
        return 1;
    // The circle of a point just outside the window can still reach into it, so points are tested
    // against the view grown by 12 pixels.
    const CGeoXBound box = layershape::Grown(view->GetViewXBound(), view->ClientToXWorld(12));
    int previous = -2;
    for (int i = 0; i < m_nCount; ++i) {
        const std::uint8_t* element = m_Image.data() + m_Elements[static_cast<std::size_t>(i)];
        const std::int32_t x = I32(element + 8);
        const std::int32_t y = I32(element + 12);
        if (!box.PointInBound(x, y))
            continue;
        if (!m_LegendIndex.empty()) {
            int legendClass = -1;
            ClassOf(i, &legendClass);
            if (legendClass != previous)
                SelectStyle(dc, legendClass);
            previous = legendClass;
        }
        const std::int32_t px = view->XWorldToClient_X(x);
        const std::int32_t py = view->XWorldToClient_Y(y);
        layershape::EllipseAround(dc, POINT{px, py}, 3);
    }
    return 1;
}

// Walks with the record cursor and leaves it past the last element, so a caller who wants the
// fields of the hit must Move to the returned index first.
long CGeoSimpleOrrel::PointInObject(CGeoViewPort* view, double x, double y)
{
    if (!view || m_Image.empty())
        return -1;
    const std::int32_t px = view->WorldToXWorld(x);
    const std::int32_t py = view->WorldToXWorld(y);
    const CGeoXBound a = view->GetViewXBound();
    const CGeoXBound b = layershape::Grown(a, view->ClientToXWorld(12));
    double best = 1e21;
    // Distances are in integer world units, a hundred to a world unit: the tolerance is 1 world
    // unit below a display scale of 1000 and 200 from there on.
    const double lineTolerance = view->GetDisplayScale() < 1000 ? 100.0 : 20000.0;
    // Three pixels in integer units, for example 150 at a zoom of 0.5.
    const double pointTolerance = view->ClientToXWorld(3);
    const int kind = Kind();
    long result = -1;
    for (MoveFirst(); !IsEOF(); MoveNext()) {
        const std::uint8_t* element = GetCurrentElem();
        if (kind == ElemPoint) {
            const std::int32_t ex = I32(element + 8);
            const std::int32_t ey = I32(element + 12);
            // A later point or area replaces an earlier hit, which matches the drawing order,
            // where later elements lie on top.
            if (b.PointInBound(ex, ey) && DistanceWithPoint(px, py, ex, ey) <= pointTolerance)
                result = m_nCurrent;
            continue;
        }
        // Elements of other kinds may be as short as 8 bytes: no extent is read from them.
        if (kind != ElemLine && kind != ElemArea)
            continue;
        const tagXBOUND bound = ElementBound(element);
        if (!a.IntersectBound(&bound))
            continue;
        int parts = 0;
        const int points = LoadPoints(view, element, &parts);
        const POINT* all = view->m_ClientPoints.data();
        if (kind == ElemLine) {
            const double d = DistanceWithPoint(px, py, all, points);
            // Strictly less, so of two lines at the same distance the earlier one stays.
            if (d < best && d < lineTolerance) {
                best = d;
                result = m_nCurrent;
            }
        } else if (PtInPolygon(all, points, px, py)) {
            result = m_nCurrent;
        }
    }
    return result;
}

tagBOUND CGeoSimpleOrrel::GetBound()
{
    if (m_Image.empty())
        return tagBOUND{0, 0, 0, 0};
    const tagXBOUND& b = Header().Bound;
    // The header holds hundredths of a world unit: 12345 becomes 123.45.
    return tagBOUND{b.minx / 100.0, b.miny / 100.0, b.maxx / 100.0, b.maxy / 100.0};
}

// At least 1, since a map without classes still shows its default style as one symbol.
int CGeoSimpleOrrel::GetTypeSymbolNumber() { return m_nClassCount > 0 ? m_nClassCount : 1; }

void CGeoSimpleOrrel::GetTypeSymbolText(int index, std::string& text)
{
    text.clear();
    // Without an index array the text stays empty even when classes are set, in step with
    // DrawTypeSymbol, which then shows the default style.
    if (!m_LegendIndex.empty() && index >= 0 && index < m_nClassCount)
        text = m_Classes.Get(static_cast<std::size_t>(index)).Text;
}

void CGeoSimpleOrrel::DrawTypeSymbol(gdi::HDC dc, const RECT* rect, int index)
{
    if (!dc || !rect || m_Image.empty())
        return;
    // The class style is used only under the same conditions as in GetTypeSymbolText; any other
    // index falls back to the defaults.
    const bool ofClass = !m_LegendIndex.empty() && index >= 0 && index < m_nClassCount;
    const LOGPEN& pen = ofClass ? m_Classes.Get(static_cast<std::size_t>(index)).Pen : m_DefaultPen;
    const LOGBRUSH& brush = ofClass ? m_Classes.Get(static_cast<std::size_t>(index)).Brush : m_DefaultBrush;
    gdi::HPEN oldPen = dc->SelectObject(PenOf(pen));
    gdi::HBRUSH oldBrush = dc->SelectObject(BrushOf(brush));
    const std::int32_t w = rect->right - rect->left;
    switch (Kind()) {
    case ElemLine: {
        // For a rectangle from 0 to 30 across and 0 to 20 down the corners are (0,17), (11,3),
        // (20,17) and (30,3).
        const POINT zigzag[4] = {{rect->left, rect->bottom - 3},
                                 {rect->left + w / 3 + 1, rect->top + 3},
                                 {rect->left + 2 * (w / 3), rect->bottom - 3},
                                 {rect->right, rect->top + 3}};
        dc->Polyline(zigzag, 4);
        break;
    }
    case ElemArea:
        dc->Rectangle(rect->left, rect->top, rect->right, rect->bottom);
        break;
    case ElemPoint: {
        const std::int32_t cx = (rect->left + rect->right) / 2;
        const std::int32_t cy = (rect->top + rect->bottom) / 2;
        dc->Ellipse(cx - 6, cy - 6, cx + 6, cy + 6);
        break;
    }
    default:
        break;
    }
    dc->SelectObject(oldPen);
    dc->SelectObject(oldBrush);
}
