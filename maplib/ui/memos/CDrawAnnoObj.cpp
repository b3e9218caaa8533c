/*
 * Computes the balloon geometry of a memo, draws and hit-tests it, and converts memo lists to and
 * from a binary archive. CalcPoints projects the anchor to client pixels and fills one point array
 * that all memos share; the rectangle helpers derive everything from that array. A caller must
 * therefore run CalcPoints on the same memo right before using a helper, as the drawing and hit
 * methods here do. WriteAnnoArchive writes the count and a class tag before each record from
 * Store, and ReadAnnoArchive takes the same layout apart through LoadRecord. One bad entry rejects
 * the whole list.
 */
#include "maplib/ui/memos/CDrawAnnoObj.h"

#include "maplib/core/CGeoViewPort.h"
#include "maplib/core/IntegerConversion.h"
#include "maplib/io/ByteView.h"
#include "maplib/ui/UiDraw.h"
#include "platform/gdi/CodePage.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstring>

// Computing one memo's points discards those of the previous one, so no rectangle may be derived
// after another memo has been processed.
std::array<POINT, 9> CDrawAnnoObj::s_Points{};

namespace {

// The balloon above-right of the anchor (direction 0), one content line.
constexpr std::array<POINT, 9> BalloonOffsets = {{
    {0, -56}, {140, -56}, {140, -25}, {60, -25}, {8, -8}, {38, -25}, {0, -25}, {0, -56}, {140, -41},
}};
constexpr int LineHeight = 12;

// Puts two opposite corners in order. This is needed because a balloon mirrored to the left or
// below has its point 0 at the right or bottom.
RECT NormalisedRect(POINT a, POINT b)
{
    return RECT{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

bool Intersect(const RECT& a, const RECT& b)
{
    const std::int32_t left = std::max(a.left, b.left);
    const std::int32_t right = std::min(a.right, b.right);
    const std::int32_t top = std::max(a.top, b.top);
    const std::int32_t bottom = std::min(a.bottom, b.bottom);
    // The comparison is strict: rectangles that merely share an edge, such as right 10 and left
    // 10, do not intersect, and neither does an empty one.
    return left < right && top < bottom;
}

}  // namespace

bool CDrawAnnoObj::IsInBound(const CGeoBound* bound) const { return bound && bound->PointInBound(m_ptPos) != 0; }

// Empty content still counts as one line, "a\nb" gives 2, and a trailing line feed adds a line.
int CDrawAnnoObj::LinesOf(const std::string& content)
{
    return 1 + static_cast<int>(std::count(content.begin(), content.end(), '\n'));
}

void CDrawAnnoObj::CalcPoints(CGeoViewPort* view)
{
    const POINT anchor = view->WorldToClient_Point(m_ptPos);
    // The low two bits choose the quadrant: 0 is above right of the anchor, 1 above left, 2 below
    // left, 3 below right. Client y grows downwards, so the table's negative offsets point up.
    const int direction = m_nDirection & 3;
    const int sx = (direction == 1 || direction == 2) ? -1 : 1;
    const int sy = (direction == 2 || direction == 3) ? -1 : 1;
    // Extra height beyond the first line: three lines give 12 * 2 = 24 pixels. The max keeps a
    // line count of 0 from shrinking the balloon.
    const int grow = LineHeight * (std::max(m_nLines, 1) - 1);
    for (std::size_t i = 0; i < BalloonOffsets.size(); ++i) {
        POINT offset = BalloonOffsets[i];
        offset.x *= sx;
        offset.y *= sy;
        // Only the two corners far from the anchor move, so the tail and the edge beside it stay
        // put. With three lines they sit at -56 - 24 = -80, or at 80 when mirrored downwards.
        // Point 7 keeps its offset and then simply lies on the side edge.
        if (i <= 1)
            offset.y = sy > 0 ? -56 - grow : 56 + grow;
        s_Points[i] = POINT{anchor.x + offset.x, anchor.y + offset.y};
    }
}

// Points 0 and 2 are diagonal corners in each direction. For an anchor at (100, 100), direction 0
// and one line, this gives left 100, top 44, right 240, bottom 75.
void CDrawAnnoObj::GetBalloonRect(RECT* out) const { *out = NormalisedRect(s_Points[0], s_Points[2]); }

// The bar is at the top of the balloon even when the balloon hangs below its anchor. The extra
// pixel on the right makes up for Rectangle leaving out its right edge, so the bar ends flush with
// the polygon's outline.
void CDrawAnnoObj::GetTitleBarRect(RECT* out) const
{
    RECT b;
    GetBalloonRect(&b);
    *out = RECT{b.left, b.top, b.right + 1, b.top + 16};
}

// The insets keep the text clear of the 10-pixel grip on the left and the close box on the right:
// for a balloon from 100 to 240 the text spans 112 to 225, and the box starts at 228.
void CDrawAnnoObj::GetTitleRect(RECT* out) const
{
    RECT b;
    GetBalloonRect(&b);
    *out = RECT{b.left + 12, b.top + 2, b.right - 15, b.top + 15};
}

void CDrawAnnoObj::GetBodyRect(RECT* out) const
{
    RECT b;
    GetBalloonRect(&b);
    *out = RECT{b.left + 1, b.top + 17, b.right - 1, b.bottom - 1};
}

// Being static, it works out the title bar from the shared points itself, so its numbers must
// match GetTitleBarRect. For a balloon with right edge 240 and top 44, the box runs from (228, 46)
// to (239, 58).
RECT CDrawAnnoObj::CloseBoxRect()
{
    const RECT b = NormalisedRect(s_Points[0], s_Points[2]);
    const RECT t{b.left, b.top, b.right + 1, b.top + 16};
    return RECT{t.right - 13, t.top + 2, t.right - 2, t.bottom - 2};
}

RECT CDrawAnnoObj::GripRect()
{
    const RECT b = NormalisedRect(s_Points[0], s_Points[2]);
    return RECT{b.left, b.top, b.left + 10, b.top + 16};
}

void CDrawAnnoObj::GetUpdateRect(CGeoViewPort* view, RECT* out)
{
    CalcPoints(view);
    // Starts inside out, so that the first point within this range replaces all four edges.
    RECT box{5000, 5000, -5000, -5000};
    for (const POINT& p : s_Points) {
        box.left = std::min(box.left, p.x);
        box.top = std::min(box.top, p.y);
        box.right = std::max(box.right, p.x);
        // The anchor is not among the points, so the 20-pixel margin added next must also take in
        // the icon. In direction 0 the lowest point is 8 above the anchor; adding 20 reaches 12
        // below it, past the icon's bottom at 8.
        box.bottom = std::max(box.bottom, p.y);
    }
    using cartavel::OffsetInt32;
    *out = RECT{OffsetInt32(box.left, -20), OffsetInt32(box.top, -20), OffsetInt32(box.right, 20), OffsetInt32(box.bottom, 20)};
}

int CDrawAnnoObj::HitPart(CGeoViewPort* view, const POINT* point)
{
    CalcPoints(view);
    const POINT anchor = view->WorldToClient_Point(m_ptPos);
    using cartavel::OffsetInt32;
    const RECT icon{OffsetInt32(anchor.x, -7), OffsetInt32(anchor.y, -7), OffsetInt32(anchor.x, 7), OffsetInt32(anchor.y, 7)};
    // The icon reacts only while the memo is collapsed; on an open memo this spot counts as no
    // hit.
    if (ui::PtInRect(icon, *point))
        return m_bCollapsed ? ANNO_HIT_ICON : ANNO_HIT_NONE;
    if (m_bCollapsed)
        return ANNO_HIT_NONE;
    RECT title;
    GetTitleBarRect(&title);
    // The grip and the close area lie inside the title bar, so they must be tested before it or
    // they would never be reported.
    if (ui::PtInRect(GripRect(), *point))
        return ANNO_HIT_GRIP;
    // The clickable area is 16 pixels wide, more than the 11-pixel box that is drawn.
    if (ui::PtInRect(RECT{title.right - 16, title.top, title.right, title.top + 16}, *point))
        return ANNO_HIT_CLOSE;
    if (ui::PtInRect(title, *point))
        return ANNO_HIT_TITLE;
    RECT body;
    GetBodyRect(&body);
    if (ui::PtInRect(body, *point))
        return ANNO_HIT_BODY;
    return ANNO_HIT_NONE;
}

bool CDrawAnnoObj::IntersectBalloon(const RECT* candidate, const CGeoBound* viewBound, CGeoViewPort* view)
{
    if (!IsInBound(viewBound) || m_bCollapsed)
        return false;
    CalcPoints(view);
    RECT balloon;
    GetBalloonRect(&balloon);
    // The candidate's corners may come in any order, so they are sorted before the comparison.
    return Intersect(balloon, NormalisedRect(POINT{candidate->left, candidate->top}, POINT{candidate->right, candidate->bottom}));
}

void CDrawAnnoObj::DrawOutline(gdi::Dc& dc, CGeoViewPort* view)
{
    CalcPoints(view);
    // Seven points are enough because a polygon closes itself. The pen and brush are whatever the
    // caller has selected into the device context.
    dc.Polygon(s_Points.data(), 7);
}

void CDrawAnnoObj::DrawClosePressed(gdi::Dc& dc, CGeoViewPort* view)
{
    CalcPoints(view);
    if (QPainter* painter = dc.Painter()) {
        painter->save();
        // The composition mode is set for this control alone; save and restore give the painter
        // back as it was.
        painter->setCompositionMode(QPainter::CompositionMode_SourceOver);
        ui::DrawFrameControl(*painter, ui::QtRect(CloseBoxRect()), ui::DFC_CAPTION,
                             ui::DFCS_CAPTIONCLOSE | ui::DFCS_FLAT | ui::DFCS_PUSHED);
        painter->restore();
    }
}

void CDrawAnnoObj::Draw(gdi::Dc& dc, const CGeoBound* viewBound, const gdi::ImageList* icons, CGeoViewPort* view)
{
    // The anchor alone decides: a memo whose anchor is outside the view is not drawn, even if its
    // balloon would reach in.
    if (!IsInBound(viewBound))
        return;
    const POINT anchor = view->WorldToClient_Point(m_ptPos);
    // The objects returned by these first two selections are the caller's own. They are kept to be
    // put back at the end; the results of later selections are not needed.
    gdi::HPEN oldPen = dc.SelectObject(gdi::CreatePen(PS_SOLID, 1, RGB(0, 0, 0)));
    gdi::HBRUSH oldBrush = dc.SelectObject(gdi::CreateSolidBrush(RGB(255, 255, 255)));
    // The icon is 16 pixels wide and high, so an offset of 8 centres it on the anchor.
    if (icons)
        icons->Draw(dc, m_nIcon, POINT{anchor.x - 8, anchor.y - 8}, gdi::ILD_TRANSPARENT);
    if (!m_bCollapsed) {
        CalcPoints(view);
        dc.Polygon(s_Points.data(), 8);
        RECT title;
        GetTitleBarRect(&title);
        dc.SelectObject(gdi::CreateSolidBrush(RGB(192, 192, 192)));
        dc.Rectangle(title.left, title.top, title.right, title.bottom);
        const std::int32_t l = title.left;
        const std::int32_t t = title.top;
        const std::int32_t bt = title.bottom;
        const auto line = [&dc](std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) {
            dc.MoveTo(x1, y1);
            dc.LineTo(x2, y2);
        };
        // Draws a raised look: a light line along the left of the bar, then two grip ridges, each
        // a light column with a dark one to its right. GDI lines leave out their last pixel, so a
        // line from l + 3 to l + 4 sets a single pixel.
        dc.SelectObject(gdi::CreatePen(PS_SOLID, 1, RGB(255, 255, 255)));
        line(l + 1, t + 1, l + 1, bt - 1);
        line(l + 3, t + 3, l + 3, bt - 4);
        line(l + 6, t + 3, l + 6, bt - 4);
        dc.SelectObject(gdi::CreatePen(PS_SOLID, 1, RGB(64, 64, 64)));
        line(l + 3, bt - 3, l + 4, bt - 3);
        line(l + 6, bt - 3, l + 7, bt - 3);
        line(l + 4, t + 3, l + 4, bt - 3);
        line(l + 7, t + 3, l + 7, bt - 3);
        if (QPainter* painter = dc.Painter()) {
            painter->save();
            painter->setCompositionMode(QPainter::CompositionMode_SourceOver);
            ui::DrawFrameControl(*painter, ui::QtRect(CloseBoxRect()), ui::DFC_CAPTION, ui::DFCS_CAPTIONCLOSE);
            painter->restore();
        }
        RECT text;
        GetTitleRect(&text);
        // The title stays on one line and is shortened with an ellipsis, while the content below
        // keeps its line breaks. DT_NOPREFIX makes an ampersand appear as typed.
        ui::DrawText(dc, m_strTitle, text,
                     ui::DT_SINGLELINE | ui::DT_VCENTER | ui::DT_EXPANDTABS | ui::DT_NOPREFIX | ui::DT_END_ELLIPSIS);
        RECT body;
        GetBodyRect(&body);
        ui::DrawText(dc, m_strContent, body, ui::DT_EXPANDTABS | ui::DT_NOPREFIX | ui::DT_END_ELLIPSIS);
    }
    dc.SelectObject(oldPen);
    dc.SelectObject(oldBrush);
}

// ---- the archive

namespace {

constexpr std::uint16_t NewClassTag = 0xFFFF;
constexpr std::uint16_t ClassTag = 0x8000;
constexpr std::uint16_t BigObjectTag = 0x7FFF;
constexpr std::uint32_t BigClassTag = 0x80000000u;
constexpr char ClassName[] = "CDrawAnnoObj";

// Appends the value in little-endian order on any host, so archives can move between machines.
template <typename T>
void Put(std::string& out, T value)
{
    char raw[sizeof(T)];
    std::memcpy(raw, &value, sizeof(T));
    if constexpr (std::endian::native == std::endian::big)
        std::reverse(raw, raw + sizeof(T));
    out.append(raw, sizeof(T));
}

// A text in the archive's string form: a length prefix of 1, 3 or 7 bytes, then the CP949 bytes.
void PutString(std::string& out, const std::string& utf8)
{
    // Line feeds become CR LF before the conversion, because the stored length counts the final
    // CP949 bytes, carriage returns included.
    std::string text;
    for (char c : utf8) {
        if (c == '\n')
            text += '\r';
        text += c;
    }
    text = gdi::Utf8ToCp949(text);
    const std::size_t length = text.size();
    // A length of 254 fits in one byte; 255 becomes FF followed by a 16-bit 255. The 16-bit form
    // ends at 0xFFFD, since 0xFFFE marks wide strings and 0xFFFF announces a 32-bit length.
    if (length < 0xFF) {
        Put<std::uint8_t>(out, static_cast<std::uint8_t>(length));
    } else if (length < 0xFFFE) {
        Put<std::uint8_t>(out, 0xFF);
        Put<std::uint16_t>(out, static_cast<std::uint16_t>(length));
    } else {
        Put<std::uint8_t>(out, 0xFF);
        Put<std::uint16_t>(out, 0xFFFF);
        Put<std::uint32_t>(out, static_cast<std::uint32_t>(length));
    }
    out += text;
}

std::optional<std::string> GetString(io::ByteView& in)
{
    const auto first = in.U8();
    if (!first)
        return std::nullopt;
    std::size_t length = *first;
    if (*first == 0xFF) {
        const auto word = in.U16();
        if (!word || *word == 0xFFFE)
            return std::nullopt;  // wide strings are not memo texts
        length = *word;
        if (*word == 0xFFFF) {
            const auto dword = in.U32();
            if (!dword)
                return std::nullopt;
            length = *dword;
        }
    }
    // Checked before the buffer is allocated, so a corrupt length cannot request memory beyond
    // what the archive holds.
    if (length > in.Remaining())
        return std::nullopt;
    std::string raw(length, '\0');
    if (!in.Read(raw.data(), length))
        return std::nullopt;
    std::string text = gdi::Cp949ToUtf8(raw);
    // Drops a carriage return only when a line feed follows it, which undoes the change made in
    // PutString; a lone one is kept.
    std::string lines;
    lines.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i)
        if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n'))
            lines += text[i];
    return lines;
}

// The reads must follow the order in Store: position, direction, icon, collapsed flag, content,
// title. The key is not part of the record and stays empty, and the line count is recomputed from
// the content.
std::unique_ptr<CDrawAnnoObj> LoadRecord(io::ByteView& in)
{
    const auto x = in.F64();
    const auto y = in.F64();
    const auto direction = in.I32();
    const auto icon = in.I32();
    const auto collapsed = in.I32();
    // A read past the end gives no value, so one test after the five reads covers a record cut off
    // at any of them.
    if (!x || !y || !direction || !icon || !collapsed)
        return nullptr;
    if (!std::isfinite(*x) || !std::isfinite(*y) || *direction < 0 || *direction > 3)
        return nullptr;
    auto content = GetString(in);
    if (!content)
        return nullptr;
    auto title = GetString(in);
    if (!title)
        return nullptr;
    auto memo = std::make_unique<CDrawAnnoObj>(tagXPOINT_DBL{*x, *y});
    memo->m_nDirection = *direction;
    memo->m_nIcon = *icon;
    memo->m_bCollapsed = *collapsed;
    memo->m_strContent = std::move(*content);
    memo->m_strTitle = std::move(*title);
    memo->m_nLines = CDrawAnnoObj::LinesOf(memo->m_strContent);
    return memo;
}

}  // namespace

void CDrawAnnoObj::Store(std::string& archive) const
{
    Put<double>(archive, m_ptPos.x);
    Put<double>(archive, m_ptPos.y);
    Put<std::int32_t>(archive, m_nDirection);
    Put<std::int32_t>(archive, m_nIcon);
    Put<std::int32_t>(archive, m_bCollapsed);
    PutString(archive, m_strContent);
    PutString(archive, m_strTitle);
}

std::string WriteAnnoArchive(const std::vector<std::unique_ptr<CDrawAnnoObj>>& memos)
{
    std::string out;
    // 0xFFFF is the escape for a 32-bit count, so a list of exactly 65535 memos already takes the
    // long form.
    if (memos.size() < 0xFFFF) {
        Put<std::uint16_t>(out, static_cast<std::uint16_t>(memos.size()));
    } else {
        Put<std::uint16_t>(out, 0xFFFF);
        Put<std::uint32_t>(out, static_cast<std::uint32_t>(memos.size()));
    }
    // Only the first memo carries the class name; each later one refers back to it with the tag
    // 0x8001. The list must hold no null entries, as each one is dereferenced.
    bool classWritten = false;
    for (const auto& memo : memos) {
        if (!classWritten) {
            Put<std::uint16_t>(out, NewClassTag);
            Put<std::uint16_t>(out, 0);  // schema
            Put<std::uint16_t>(out, static_cast<std::uint16_t>(sizeof ClassName - 1));
            out.append(ClassName, sizeof ClassName - 1);
            classWritten = true;
        } else {
            Put<std::uint16_t>(out, static_cast<std::uint16_t>(ClassTag | 1));  // the class stored first
        }
        memo->Store(out);
    }
    return out;
}

std::optional<std::vector<std::unique_ptr<CDrawAnnoObj>>> ReadAnnoArchive(const std::uint8_t* data, std::size_t size)
{
    io::ByteView in(data, size);
    const auto shortCount = in.U16();
    if (!shortCount)
        return std::nullopt;
    std::uint32_t count = *shortCount;
    if (count == 0xFFFF) {
        const auto longCount = in.U32();
        if (!longCount)
            return std::nullopt;
        // A count of 0 is valid and yields an empty list, which callers must tell apart from
        // nullopt.
        count = *longCount;
    }
    std::vector<std::unique_ptr<CDrawAnnoObj>> memos;
    bool classKnown = false;
    for (std::uint32_t i = 0; i < count; ++i) {
        // Each memo takes at least a tag and its 30-byte record (two empty texts): a count beyond
        // that is a lie.
        if (in.Remaining() < 2 + 30)
            return std::nullopt;
        // Dereferenced without a test because the size check above guarantees these two bytes.
        const std::uint16_t tag = *in.U16();
        bool classTag = false;
        std::uint32_t classIndex = 0;
        if (tag == BigObjectTag) {
            const auto big = in.U32();
            if (!big || !(*big & BigClassTag))
                return std::nullopt;  // a reference to an object read before
            classTag = true;
            classIndex = *big & ~BigClassTag;
        } else if (tag == NewClassTag) {
            // This tag must be tested before the general class bit, which 0xFFFF also contains.
            const auto schema = in.U16();
            const auto nameLength = in.U16();
            if (!schema || !nameLength || *schema != 0 || *nameLength != sizeof ClassName - 1)
                return std::nullopt;
            // One byte longer than the name and filled with zeros, so strcmp finds a terminator
            // after the 12 bytes read.
            char name[sizeof ClassName] = {};
            if (!in.Read(name, sizeof ClassName - 1) || std::strcmp(name, ClassName) != 0)
                return std::nullopt;
            classKnown = true;
        } else if (tag & ClassTag) {
            classTag = true;
            classIndex = tag & ~ClassTag;
        } else {
            return std::nullopt;  // a null entry or a reference to an object read before
        }
        // A back reference is accepted only for index 1 and only after the class has been
        // introduced, so the first memo has to bring the full class header. For 0x8001, clearing
        // the class bit leaves 1.
        if (classTag && (!classKnown || classIndex != 1))
            return std::nullopt;
        auto memo = LoadRecord(in);
        if (!memo)
            return std::nullopt;
        memos.push_back(std::move(memo));
    }
    return memos;
}
