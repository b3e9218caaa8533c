// Drawing of the design elements through the view port: each Draw selects a pen (a font for texts)
// made from the element's own symbology, each DrawOnly draws with the pen already in the DC.
#include "maplib/formats/dgn/CDgnFile.h"
#include "maplib/codecs/Diagnostics.h"

#include "maplib/core/CGeoViewPort.h"
#include "maplib/core/LegendBox.h"
#include "maplib/core/GeometryUtilities.h"
#include "maplib/core/IntegerConversion.h"
#include "platform/gdi/CodePage.h"
#include "platform/gdi/Dc.h"

#include <cmath>
#include <cstring>

namespace {

// This is 3.1415926535 / 180, so angles differ from those of a full-precision pi in about the
// eleventh digit.
constexpr double DegreesToRadians = 0.017453292519444445;

// Eight line styles share five pen styles, so 2, 3 and 5 look alike, as do 4 and 7. Style 0 and
// values outside 1 to 7 give a solid line.
std::uint32_t PenStyleOf(int lineStyle)
{
    switch (lineStyle) {
    case 1: return PS_DOT;
    case 2: case 3: case 5: return PS_DASH;
    case 4: case 7: return PS_DASHDOT;
    case 6: return PS_DASHDOTDOT;
    default: return PS_SOLID;
    }
}

// Cases without TA_BOTTOM hang the text from its top edge, because TA_TOP is 0 in GDI. Numbers not
// listed fall back to top left.
std::uint32_t TextAlignOf(int justification)
{
    switch (justification) {
    case 1: case 6: case 7: case 13: return TA_CENTER;
    case 2: return TA_LEFT | TA_BOTTOM;
    case 8: return TA_CENTER | TA_BOTTOM;
    case 12: return TA_RIGHT;
    case 14: return TA_RIGHT | TA_BOTTOM;
    default: return TA_LEFT | TA_TOP;
    }
}

// Selects the pen of the element's symbology; the pen it replaces is dropped.
void SelectPenOf(gdi::Dc* dc, const Elem_union& e, const CDgnFile* file)
{
    // The weight is used directly as the pen width and does not grow or shrink with the zoom.
    dc->SelectObject(gdi::CreatePen(PenStyleOf(e.Style()), e.Weight(), file->GetColor(e.ColorIndex())));
}

// Tests the range stored in the record, not the geometry, so the range must be in native form and
// in the same belt as the view.
bool Visible(const Elem_union& e, const CGeoViewPort* vp)
{
    const CGeoBound range = e.RangeBound();
    return vp->GetViewBound().IntersectBound(&range) != 0;
}

POINT Client(const CGeoViewPort* vp, double x, double y)
{
    return {vp->WorldToClient_X(x), vp->WorldToClient_Y(y)};
}

// One segment, skipped when its bound misses the view; visible ones are drawn whole.
void Segment(gdi::Dc* dc, const CGeoViewPort* vp, const CGeoBound& view, tagXPOINT_DBL a, tagXPOINT_DBL b)
{
    // A segment may run right to left or downwards: from x = 10 to x = 4 the bound starts out
    // reversed, and NormalizeBound puts it in order before the test.
    CGeoBound bound(a.x, b.x, a.y, b.y);
    bound.NormalizeBound();
    if (!view.IntersectBound(&bound))
        return;
    const POINT from = Client(vp, a.x, a.y), to = Client(vp, b.x, b.y);
    dc->MoveTo(from.x, from.y);
    dc->LineTo(to.x, to.y);
}

// Joins consecutive points, testing each segment against the view on its own. Fewer than two
// points draw nothing.
void Segments(gdi::Dc* dc, const CGeoViewPort* vp, const std::vector<tagXPOINT_DBL>& points)
{
    const CGeoBound view = vp->GetViewBound();
    for (std::size_t i = 1; i < points.size(); ++i)
        Segment(dc, vp, view, points[i - 1], points[i]);
}

// Draws one element with its own symbology, unless its level is switched off. Cells come back here
// through Draw2D or Draw3D for each component, so components are filtered by their own level as
// well.
template <bool T3D>
void DrawElement(const Elem_union& e, gdi::Dc* dc, CGeoViewPort* vp, CDgnFile* file)
{
    if (!file->IsLevelOn(e.GetLevel()))
        return;
    switch (e.GetType()) {
    case 2: CellT<T3D>(e).Draw(dc, vp, file); break;
    case 3: LineT<T3D>(e).Draw(dc, vp, file); break;
    case 4:
    case 6:
    case 13: Line_StringT<T3D>(e).Draw(dc, vp, file); break;
    case 11: CurveT<T3D>(e).Draw(dc, vp, file); break;
    case 12:
    case 14: ComplexT<T3D>(e).DrawLine(dc, vp, file); break;
    case 15: EllipseT<T3D>(e).Draw(dc, vp, file); break;
    case 16: ArcT<T3D>(e).Draw(dc, vp, file); break;
    case 17: TextT<T3D>(e).Draw(dc, vp, file); break;
    case 35:
        // Shared cell instances are drawn in 2D designs only; in 3D the case does nothing.
        if constexpr (!T3D) {
            // The instance supplies the name and the placement, the definition supplies the
            // geometry. A name without a definition is only noted here, and CDgnFile::Draw reports
            // it after the whole pass.
            const Elem_union definition = file->GetSharedCellDef(Shared_Cell_Ins(e).GetName());
            if (definition)
                definition.DrawSharedCellDef(dc, vp, file, e);
            else
                file->NoteUndefinedSharedCell(e.Offset());
        }
        break;
    default: break;
    }
}

// Counterpart of DrawElement for a pen chosen by the caller. Texts (17) and shared cell instances
// (35) have no case and are left out. The level has already been tested in Elem_union::DrawOnly.
template <bool T3D>
void DrawElementOnly(const Elem_union& e, gdi::Dc* dc, CGeoViewPort* vp, CDgnFile* file)
{
    switch (e.GetType()) {
    case 2: CellT<T3D>(e).DrawOnly(dc, vp, file); break;
    case 3: LineT<T3D>(e).DrawOnly(dc, vp, file); break;
    case 4:
    case 6:
    case 13: Line_StringT<T3D>(e).DrawOnly(dc, vp, file); break;
    case 11: CurveT<T3D>(e).DrawOnly(dc, vp, file); break;
    case 12:
    case 14: ComplexT<T3D>(e).DrawOnly(dc, vp, file); break;
    case 15: EllipseT<T3D>(e).DrawOnly(dc, vp, file); break;
    case 16: ArcT<T3D>(e).DrawOnly(dc, vp, file); break;
    default: break;
    }
}

}  // namespace

void Elem_union::Draw2D(gdi::Dc* dc, CGeoViewPort* vp, CDgnFile* file) const { DrawElement<false>(*this, dc, vp, file); }
void Elem_union::Draw3D(gdi::Dc* dc, CGeoViewPort* vp, CDgnFile* file) const { DrawElement<true>(*this, dc, vp, file); }

void Elem_union::DrawOnly(gdi::Dc* dc, CGeoViewPort* vp, CDgnFile* file) const
{
    if (!file->IsLevelOn(GetLevel()))
        return;
    if (file->IsData3D())
        DrawElementOnly<true>(*this, dc, vp, file);
    else
        DrawElementOnly<false>(*this, dc, vp, file);
}

// ---- lines

template <bool T3D>
void LineT<T3D>::DrawOnly(gdi::Dc* dc, CGeoViewPort* vp, CDgnFile*) const
{
    if (!Visible(*this, vp))
        return;
    const POINT from = Client(vp, Long(StartX) * DGN_TO_WORLD, Long(StartY) * DGN_TO_WORLD);
    const POINT to = Client(vp, Long(EndX) * DGN_TO_WORLD, Long(EndY) * DGN_TO_WORLD);
    dc->MoveTo(from.x, from.y);
    dc->LineTo(to.x, to.y);
}

template <bool T3D>
void LineT<T3D>::Draw(gdi::Dc* dc, CGeoViewPort* vp, CDgnFile* file) const
{
    // Tested before the pen is made, so an element out of view costs no pen. DrawOnly repeats the
    // test because it is also called by itself.
    if (!Visible(*this, vp))
        return;
    SelectPenOf(dc, *this, file);
    DrawOnly(dc, vp, file);
}

// Draws the line where the instance places it, with the pen that DrawSharedCellDef selected. The
// record's own range is not consulted; Segments tests the placed points instead.
template <bool T3D>
void LineT<T3D>::DrawSharedCell(gdi::Dc* dc, CGeoViewPort* vp, CDgnFile*, const Elem_union& instance) const
{
    std::vector<tagXPOINT_DBL> points(2);
    GetPointsInSharedCell(points.data(), 2, instance);
    Segments(dc, vp, points);
}

// ---- line strings, shapes, conics and curves

template <bool T3D>
void Line_StringT<T3D>::DrawOnly(gdi::Dc* dc, CGeoViewPort* vp, CDgnFile*) const
{
    // The deleted mark is looked at for 3D line strings only; in 2D it has no effect here.
    if (!Visible(*this, vp) || (T3D && IsDeleted()))
        return;
    const int count = VertexCount();
    std::vector<tagXPOINT_DBL> points;
    points.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
        points.push_back({VertexX(i) * DGN_TO_WORLD, VertexY(i) * DGN_TO_WORLD});
    Segments(dc, vp, points);
}

template <bool T3D>
void Line_StringT<T3D>::Draw(gdi::Dc* dc, CGeoViewPort* vp, CDgnFile* file) const
{
    if (!Visible(*this, vp) || (T3D && IsDeleted()))
        return;
    SelectPenOf(dc, *this, file);
    DrawOnly(dc, vp, file);
}

template <bool T3D>
void Line_StringT<T3D>::DrawSharedCell(gdi::Dc* dc, CGeoViewPort* vp, CDgnFile*, const Elem_union&,
                                       const Elem_union& instance) const
{
    const int count = VertexCount();
    // Fewer than two vertices make no segment, and leaving here also keeps a zero count away from
    // the vector and the point conversion.
    if (count < 2)
        return;
    std::vector<tagXPOINT_DBL> points(static_cast<std::size_t>(count));
    GetPointsInSharedCell(points.data(), count, instance);
    Segments(dc, vp, points);
}

template <bool T3D>
void CurveT<T3D>::DrawOnly(gdi::Dc* dc, CGeoViewPort* vp, CDgnFile*) const
{
    if (!Visible(*this, vp))
        return;
    const int count = this->VertexCount();
    // At least six vertices are needed. The first two and the last two are not drawn, so six leave
    // vertices 2 and 3, one segment, while five would leave a single point.
    if (!(count - 2 > 3))
        return;
    std::vector<tagXPOINT_DBL> points;
    // The remaining vertices are joined by straight segments; no points are interpolated between
    // them.
    for (int i = 2; i <= count - 3; ++i)
        points.push_back({this->VertexX(i) * DGN_TO_WORLD, this->VertexY(i) * DGN_TO_WORLD});
    Segments(dc, vp, points);
}

template <bool T3D>
void CurveT<T3D>::Draw(gdi::Dc* dc, CGeoViewPort* vp, CDgnFile* file) const
{
    if (!Visible(*this, vp))
        return;
    SelectPenOf(dc, *this, file);
    DrawOnly(dc, vp, file);
}

// ---- arcs

template <bool T3D>
std::vector<tagXPOINT_DBL> ArcT<T3D>::DrawnPoints(bool truncate) const
{
    // Angles are stored as 360000 to the degree and cut to whole degrees: 16200000 gives 45.
    const int s = Long(36) / 360000;
    int w = Long(40) / 360000;
    // A sweep of 0 stands for a full turn.
    if (w == 0)
        w = 360;
    double cosR = 1, sinR = 0;
    // Only the 2D record has its rotation in the long at 60. In 3D the factors stay 1 and 0, so
    // the arc is drawn unrotated.
    if constexpr (!T3D) {
        // The integer division leaves hundredths of a degree: 16200000 / 3600 = 4500, which the
        // division by 100 makes 45 degrees.
        const double radians = (Long(60) / 3600) * DegreesToRadians / 100;
        cosR = std::cos(radians);
        sinR = std::sin(radians);
    }
    const double a = Double(44), b = Double(52), ox = Double(OriginX), oy = Double(OriginY);
    // The sign of the sweep gives the direction. Start 90 with sweep -30 yields 31 points, from 90
    // down to 60 degrees, both ends included.
    const int step = w < 0 ? -1 : 1;
    const int steps = w < 0 ? -w : w;
    std::vector<tagXPOINT_DBL> points;
    points.reserve(static_cast<std::size_t>(steps) + 1);
    for (int i = 0; i <= steps; ++i) {
        const double t = (static_cast<double>(s) + static_cast<double>(step) * i) * DegreesToRadians;
        // The point on the unrotated ellipse, a along its first axis and b along its second, is
        // turned by the rotation and then moved to the centre.
        double x = ox + a * std::cos(t) * cosR - b * std::sin(t) * sinR;
        double y = oy + a * std::cos(t) * sinR + b * std::sin(t) * cosR;
        if (truncate) {
            x = cartavel::TruncateToInt32(x);
            y = cartavel::TruncateToInt32(y);
        }
        points.push_back({x * DGN_TO_WORLD, y * DGN_TO_WORLD});
    }
    return points;
}

// Even here the arc selects its own pen, which replaces the caller's and stays in the DC for
// whatever is drawn next. Points are cut to whole units in 3D only, whereas Draw never cuts them.
template <bool T3D>
void ArcT<T3D>::DrawOnly(gdi::Dc* dc, CGeoViewPort* vp, CDgnFile* file) const
{
    SelectPenOf(dc, *this, file);
    Segments(dc, vp, DrawnPoints(T3D));
}

template <bool T3D>
void ArcT<T3D>::Draw(gdi::Dc* dc, CGeoViewPort* vp, CDgnFile* file) const
{
    SelectPenOf(dc, *this, file);
    Segments(dc, vp, DrawnPoints(false));
}

// ---- ellipses

template <bool T3D>
void EllipseT<T3D>::DrawOnly(gdi::Dc* dc, CGeoViewPort* vp, CDgnFile*) const
{
    // The ellipse fills the box of the stored range, with its axes parallel to the view; the axis
    // lengths and the rotation in the record are not used. The DC's current brush fills it.
    const CGeoBound range = RangeBound();
    const RECT rect = vp->BoundToRect(&range);
    dc->Ellipse(rect.left, rect.top, rect.right, rect.bottom);
}

template <bool T3D>
void EllipseT<T3D>::Draw(gdi::Dc* dc, CGeoViewPort* vp, CDgnFile* file) const
{
    SelectPenOf(dc, *this, file);
    DrawOnly(dc, vp, file);
}

// ---- texts

template <bool T3D>
void TextT<T3D>::Draw(gdi::Dc* dc, CGeoViewPort* vp, CDgnFile* file) const
{
    // 3D texts skip the range test and are held back only by the width test below.
    if (!T3D && !Visible(*this, vp))
        return;
    // Character width in client units. The height below uses half the divisor, so equal stored
    // values give characters twice as high as wide: 332000 is 1 world unit wide and 2 high.
    const std::int32_t width = vp->WorldToClient(Long(38) / 332000.0);
    // Text with characters narrower than 3 client units would be unreadable and is left out.
    if (width < 3)
        return;
    LOGFONTA log;
    log.lfHeight = vp->WorldToClient(Long(42) / 166000.0);
    log.lfWidth = width;
    // GDI counts escapement in tenths of a degree: 16200000 / 36000 = 450, which is 45 degrees. 3D
    // texts are drawn level.
    log.lfEscapement = T3D ? 0 : Long(46) / 36000;
    log.lfWeight = 100;
    log.lfCharSet = HANGUL_CHARSET;
    // The font structure is the ANSI one, so the face name has to be in the Korean code page and
    // not in UTF-8.
    const std::string face = gdi::Utf8ToCp949("돋움체");
    std::strncpy(log.lfFaceName, face.c_str(), LF_FACESIZE - 1);
    dc->SelectObject(gdi::CreateFontIndirect(log));
    const POINT at = Client(vp, Long(OriginX) * DGN_TO_WORLD, Long(OriginY) * DGN_TO_WORLD);
    dc->SetTextColor(file->GetColor(ColorIndex()));
    dc->SetTextAlign(TextAlignOf(Justification()));
    dc->TextOut(at.x, at.y, GetTextUtf8());
}

// ---- complex chains and shapes

template <bool T3D>
void ComplexT<T3D>::DrawOnly(gdi::Dc* dc, CGeoViewPort* vp, CDgnFile*) const
{
    std::vector<tagXPOINT_DBL> points;
    AppendPoints(points);
    if (IsDeleted() || points.empty())
        return;
    const CGeoBound view = vp->GetViewBound();
    const CGeoBound range = RangeBound();
    // A chain wholly inside the view needs no clipping and goes out as one polyline.
    if (view.BoundInBound(&range)) {
        std::vector<POINT> client;
        client.reserve(points.size());
        for (const tagXPOINT_DBL& p : points)
            client.push_back(Client(vp, p.x, p.y));
        dc->Polyline(client.data(), static_cast<int>(client.size()));
        return;
    }
    // Otherwise each segment is cut to the view before the change to client coordinates, unlike
    // Segment, which draws visible segments whole. Segments outside are skipped.
    for (std::size_t i = 1; i < points.size(); ++i) {
        tagXPOINT_DBL from, to;
        if (!ClipSegmentToBound(view, points[i - 1], points[i], from, to))
            continue;
        const POINT a = Client(vp, from.x, from.y), b = Client(vp, to.x, to.y);
        dc->MoveTo(a.x, a.y);
        dc->LineTo(b.x, b.y);
    }
}

// The whole chain takes one pen, made from the header's symbology; the components' own colours and
// styles do not count. DrawArea does the opposite and lets each component choose its own.
template <bool T3D>
void ComplexT<T3D>::DrawLine(gdi::Dc* dc, CGeoViewPort* vp, CDgnFile* file) const
{
    SelectPenOf(dc, *this, file);
    DrawOnly(dc, vp, file);
}

template <bool T3D>
void ComplexT<T3D>::DrawArea(gdi::Dc* dc, CGeoViewPort* vp, CDgnFile* file) const
{
    for (const Elem_union& component : Components(false)) {
        if constexpr (T3D)
            component.Draw3D(dc, vp, file);
        else
            component.Draw2D(dc, vp, file);
    }
}

// ---- cells

template <bool T3D>
void CellT<T3D>::Draw(gdi::Dc* dc, CGeoViewPort* vp, CDgnFile* file) const
{
    // One test of the cell's range spares the walk through its components when the cell is out of
    // view. The cell selects no pen itself; each component brings its own.
    if (!Visible(*this, vp))
        return;
    for (const Elem_union& component : Components(true)) {
        if constexpr (T3D)
            component.Draw3D(dc, vp, file);
        else
            component.Draw2D(dc, vp, file);
    }
}

template <bool T3D>
void CellT<T3D>::DrawOnly(gdi::Dc* dc, CGeoViewPort* vp, CDgnFile* file) const
{
    if (!Visible(*this, vp))
        return;
    // Goes through Elem_union::DrawOnly, so each component's level is tested again while the
    // caller's pen stays in use, except where an arc selects its own.
    for (const Elem_union& component : Components(true))
        component.DrawOnly(dc, vp, file);
}

// ---- shared cells

void Elem_union::DrawSharedCellDef(gdi::Dc* dc, CGeoViewPort* vp, CDgnFile* file, const Elem_union& instance) const
{
    // One pen, from the definition's symbology, serves all components of the instance.
    SelectPenOf(dc, *this, file);
    for (const Elem_union& component : Components(false)) {
        // Only lines and vertex lists are drawn. The 2D classes suffice, since DrawElement comes
        // here for 2D designs only. A curve (11) is treated as a line string, so its first two and
        // last two vertices are drawn too.
        switch (component.GetType()) {
        case 3: Line_2D(component).DrawSharedCell(dc, vp, file, instance); break;
        case 4:
        case 6:
        case 11: Line_String_2D(component).DrawSharedCell(dc, vp, file, *this, instance); break;
        default: break;
        }
    }
}

// ---- the design

void CDgnFile::Draw(CGeoViewPort* vp)
{
    if (!IsLoad() || !vp || !vp->GetRedrawFlag() || !vp->GetDrawDC())
        return;
    gdi::Dc* dc = vp->GetDrawDC();
    // Cleared for each pass, so that only instances met in this drawing count.
    m_bUndefinedSharedCell = false;
    for (Elem_union e = GetFirst(); e; e = e.GetNext()) {
        if (m_b3D)
            e.Draw3D(dc, vp, this);
        else
            e.Draw2D(dc, vp, this);
    }
    // m_bUndefinedShown stays set after the first message, so later redraws do not bring it up
    // again.
    if (m_bUndefinedSharedCell && !m_bUndefinedShown) {
        m_bUndefinedShown = true;
        ShowDiagnosticAt(m_strPathName, DiagnosticUnit::Offset, static_cast<std::int64_t>(m_nUndefinedAt),
                         "Non defined shared cell");
    }
}

void CDgnFile::DrawTypeSymbol(gdi::HDC dc, const RECT* rect, int)
{
    DrawLegendBox(dc, rect, "DGN", RGB(0, 0, 255));
}

// The template bodies are in this .cpp file, so other translation units can link to them only
// through these explicit instantiations. A new drawing method of a template class has to be added
// here, once for 2D and 3D together.
#define DGN_INSTANTIATE_DRAW(T3D)                                                                              \
    template void LineT<T3D>::Draw(gdi::Dc*, CGeoViewPort*, CDgnFile*) const;                                  \
    template void LineT<T3D>::DrawOnly(gdi::Dc*, CGeoViewPort*, CDgnFile*) const;                              \
    template void Line_StringT<T3D>::Draw(gdi::Dc*, CGeoViewPort*, CDgnFile*) const;                           \
    template void Line_StringT<T3D>::DrawOnly(gdi::Dc*, CGeoViewPort*, CDgnFile*) const;                       \
    template void CurveT<T3D>::Draw(gdi::Dc*, CGeoViewPort*, CDgnFile*) const;                                 \
    template void CurveT<T3D>::DrawOnly(gdi::Dc*, CGeoViewPort*, CDgnFile*) const;                             \
    template void ArcT<T3D>::Draw(gdi::Dc*, CGeoViewPort*, CDgnFile*) const;                                   \
    template std::vector<tagXPOINT_DBL> ArcT<T3D>::DrawnPoints(bool) const;                                    \
    template void ArcT<T3D>::DrawOnly(gdi::Dc*, CGeoViewPort*, CDgnFile*) const;                               \
    template void EllipseT<T3D>::Draw(gdi::Dc*, CGeoViewPort*, CDgnFile*) const;                               \
    template void EllipseT<T3D>::DrawOnly(gdi::Dc*, CGeoViewPort*, CDgnFile*) const;                           \
    template void TextT<T3D>::Draw(gdi::Dc*, CGeoViewPort*, CDgnFile*) const;                                  \
    template void ComplexT<T3D>::DrawLine(gdi::Dc*, CGeoViewPort*, CDgnFile*) const;                           \
    template void ComplexT<T3D>::DrawOnly(gdi::Dc*, CGeoViewPort*, CDgnFile*) const;                           \
    template void ComplexT<T3D>::DrawArea(gdi::Dc*, CGeoViewPort*, CDgnFile*) const;                           \
    template void CellT<T3D>::Draw(gdi::Dc*, CGeoViewPort*, CDgnFile*) const;                                  \
    template void CellT<T3D>::DrawOnly(gdi::Dc*, CGeoViewPort*, CDgnFile*) const;                              \
    template void LineT<T3D>::DrawSharedCell(gdi::Dc*, CGeoViewPort*, CDgnFile*, const Elem_union&) const;     \
    template void Line_StringT<T3D>::DrawSharedCell(gdi::Dc*, CGeoViewPort*, CDgnFile*, const Elem_union&,     \
                                                    const Elem_union&) const;
DGN_INSTANTIATE_DRAW(false)
DGN_INSTANTIATE_DRAW(true)
