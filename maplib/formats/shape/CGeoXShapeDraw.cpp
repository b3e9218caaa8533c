// The drawing half of the shapefile layer: the default style, the per-record legend styles, the
// drawing of the whole layer or of the current record through a view port, and the legend.
#include "maplib/formats/shape/CGeoXShapeFile.h"

#include "maplib/core/CGeoViewPort.h"
#include "maplib/core/GeometryUtilities.h"
#include "maplib/core/IntegerConversion.h"
#include "maplib/core/LayerShapes.h"

#include <cstdlib>

namespace {

COLORREF RandomColour()
{
    // Separate statements fix the order of the rand calls; as arguments of one call their order
    // would be unspecified, and the same seed could give different colours.
    const int r = std::rand() % 256;
    const int g = std::rand() % 256;
    const int b = std::rand() % 256;
    return RGB(r, g, b);
}

POINT Client(const CGeoViewPort* view, const tagXPOINT_DBL& p) { return {view->WorldToClient_X(p.x), view->WorldToClient_Y(p.y)}; }

void Dot(gdi::HDC dc, POINT c) { layershape::EllipseAround(dc, c, 3); }

// The part of the segment from s (earlier) to e (later) inside the bound, drawn as a move to its
// e-side end and a line to its s-side end.
void DrawClippedSegment(CGeoViewPort* view, gdi::HDC dc, const CGeoBound& bound, tagXPOINT_DBL s, tagXPOINT_DBL e)
{
    tagXPOINT_DBL from, to;
    if (!ClipSegmentToBound(bound, s, e, from, to))
        return;
    const POINT a = Client(view, from), b = Client(view, to);
    dc->MoveTo(a.x, a.y);
    dc->LineTo(b.x, b.y);
}

// The constructor takes both x limits first, then both y limits. All four are doubles, so a
// swapped pair would compile unnoticed.
CGeoBound BoxOf(const ShapeElem& elem) { return CGeoBound(elem.MinX(), elem.MaxX(), elem.MinY(), elem.MaxY()); }

}  // namespace

// ---- styles

void CGeoXShapeFile::SetDefaultDrawStyle()
{
    // A default style means no legend: without the index array every record is drawn with the
    // default pen and brush.
    m_pLegendIndex.reset();
    switch (GetFileShapeType()) {
    // Points and multipoints, plain, Z and M. Pen and brush share one colour, so a dot shows no
    // separate outline.
    case 1: case 8: case 11: case 18: case 21: case 28: {
        const COLORREF c = RandomColour();
        m_DefaultPen = LOGPEN{PS_SOLID, {0, 0}, c};
        m_DefaultBrush = LOGBRUSH{BS_SOLID, c, HS_CROSS};
        break;
    }
    // Polylines have no interior to fill, so the brush is hollow.
    case 3: case 13: case 23: {
        const COLORREF c = RandomColour();
        m_DefaultPen = LOGPEN{PS_SOLID, {0, 0}, c};
        m_DefaultBrush = LOGBRUSH{BS_HOLLOW, c, HS_CROSS};
        break;
    }
    // Polygons and multipatches take two independent colours, one for the outline and one for the
    // fill. Kinds not listed keep the pen and brush they had.
    case 5: case 15: case 25: case 31: {
        const COLORREF c1 = RandomColour();
        const COLORREF c2 = RandomColour();
        m_DefaultPen = LOGPEN{PS_SOLID, {0, 0}, c1};
        m_DefaultBrush = LOGBRUSH{BS_SOLID, c2, HS_CROSS};
        break;
    }
    default:
        break;
    }
}

void CGeoXShapeFile::SetLegendIndexArray(std::vector<std::int16_t> indexes)
{
    // An empty array means no legend at all, the same state as after SetDefaultDrawStyle. A new
    // array replaces the old one and never edits it, so anyone else sharing the old one keeps it
    // unchanged.
    if (indexes.empty())
        m_pLegendIndex.reset();
    else
        m_pLegendIndex = std::make_shared<const std::vector<std::int16_t>>(std::move(indexes));
}

int CGeoXShapeFile::LegendOf(int index) const
{
    // Returns −1, the default style, for a missing array, a record past its end or a legend number
    // outside 0 to LegendSize − 1. Callers can therefore use any result of 0 or more as a table
    // index.
    if (!m_pLegendIndex || index < 0 || static_cast<std::size_t>(index) >= m_pLegendIndex->size())
        return -1;
    const int legend = (*m_pLegendIndex)[static_cast<std::size_t>(index)];
    return legend >= 0 && legend < LegendSize ? legend : -1;
}

void CGeoXShapeFile::SelectStyle(gdi::HDC dc, int legend)
{
    const LOGPEN& pen = legend >= 0 ? m_Pens.Get(static_cast<std::size_t>(legend)) : m_DefaultPen;
    const LOGBRUSH& brush = legend >= 0 ? m_Brushes.Get(static_cast<std::size_t>(legend)) : m_DefaultBrush;
    // The previous pen and brush are not kept here. Whoever starts the pass must save them
    // beforehand and select them again afterwards, as Draw does.
    dc->SelectObject(gdi::CreatePenIndirect(pen));
    dc->SelectObject(gdi::CreateBrushIndirect(brush));
}

// ---- legend

int CGeoXShapeFile::GetTypeSymbolNumber() { return m_nLegendCount > 0 ? m_nLegendCount : 1; }

void CGeoXShapeFile::GetTypeSymbolText(int index, std::string& text)
{
    // Cleared first, so a layer without legend or an index outside the table gives an empty text,
    // not the caller's old one.
    text.clear();
    if (m_pLegendIndex && index >= 0 && index < LegendSize)
        text = m_LegendTexts.Get(static_cast<std::size_t>(index));
}

void CGeoXShapeFile::DrawTypeSymbol(gdi::HDC dc, const RECT* rect, int index)
{
    if (!dc || !rect)
        return;
    // The style tables count only while an index array is set; otherwise the symbol shows the
    // default style, whatever the index.
    const bool fromTable = m_pLegendIndex && index >= 0 && index < LegendSize;
    gdi::HPEN oldPen = dc->SelectObject(gdi::CreatePenIndirect(fromTable ? m_Pens.Get(static_cast<std::size_t>(index)) : m_DefaultPen));
    gdi::HBRUSH oldBrush =
        dc->SelectObject(gdi::CreateBrushIndirect(fromTable ? m_Brushes.Get(static_cast<std::size_t>(index)) : m_DefaultBrush));
    const RECT& r = *rect;
    switch (ShapeGroup(GetFileShapeType())) {
    case SHPT_POINT:
    case SHPT_MULTIPOINT:
        Dot(dc, {(r.left + r.right) / 2, (r.top + r.bottom) / 2});
        break;
    case SHPT_ARC: {
        // A zigzag of three strokes, kept 3 pixels off the top and bottom. In a rectangle 30 wide
        // and 20 high at the origin it runs (0, 17), (11, 3), (20, 17), (30, 3).
        const std::int32_t w = r.right - r.left;
        dc->MoveTo(r.left, r.bottom - 3);
        dc->LineTo(r.left + w / 3 + 1, r.top + 3);
        dc->LineTo(r.left + 2 * (w / 3), r.bottom - 3);
        dc->LineTo(r.right, r.top + 3);
        break;
    }
    case SHPT_POLYGON:
        dc->Rectangle(r.left, r.top, r.right, r.bottom);
        break;
    default:
        break;
    }
    // Puts back what the context held on entry, so the caller's later drawing is not affected by
    // the symbol's style.
    dc->SelectObject(std::move(oldBrush));
    dc->SelectObject(std::move(oldPen));
}

// ---- drawing

void CGeoXShapeFile::Draw(CGeoViewPort* view)
{
    // A null view gives a null context, so one test covers both. A layer without records returns
    // before any style is selected.
    gdi::HDC dc = view ? view->GetDrawDC() : nullptr;
    if (!dc || !m_pRecords)
        return;
    // The handles saved here also undo the legend styles that DrawAll selects during the walk,
    // because SelectStyle discards what it replaces.
    gdi::HPEN oldPen = dc->SelectObject(gdi::CreatePenIndirect(m_DefaultPen));
    gdi::HBRUSH oldBrush = dc->SelectObject(gdi::CreateBrushIndirect(m_DefaultBrush));
    // The file's shape type chooses the walk; each walk then checks the type of every record
    // itself, so a record of another kind is skipped.
    switch (ShapeGroup(GetFileShapeType())) {
    case SHPT_POINT:
        DrawPoints(view);
        break;
    case SHPT_ARC:
        DrawPolylines(view);
        break;
    case SHPT_POLYGON:
        DrawPolygons(view);
        break;
    case SHPT_MULTIPOINT:
        DrawMultiPoints(view);
        break;
    default:
        break;
    }
    dc->SelectObject(std::move(oldBrush));
    dc->SelectObject(std::move(oldPen));
}

// Walks the records from the first to the end: a live record of a drawable kind whose drawing
// drawOne reports (true) gets its legend style first and DrawTest after. The current record follows
// the walk, as MoveFirst and MoveNext move it.
template <typename DrawOne>
void CGeoXShapeFile::DrawAll(CGeoViewPort* view, DrawOne drawOne)
{
    gdi::HDC dc = view->GetDrawDC();
    if (!dc)
        return;
    // It cannot be −1, since LegendOf returns that for the default style: the first drawn record
    // must select its style whichever it is.
    int applied = -2;  // none applied yet in this pass
    for (MoveFirst(); !IsEOF(); MoveNext()) {
        if (!m_Current.IsValid() || IsDeleted(m_nCurrent))
            continue;
        // Handed to drawOne and not run here, so that records outside the view cost no pen or
        // brush. Legends 3, 3, 5 in a row lead to two selections, not three.
        const auto style = [&] {
            if (!m_pLegendIndex)
                return;
            const int legend = LegendOf(m_nCurrent);
            if (legend != applied) {
                SelectStyle(dc, legend);
                applied = legend;
            }
        };
        // DrawTest runs only after records that were really passed to drawing, not after skipped
        // ones.
        if (drawOne(m_Current, style))
            view->DrawTest();
    }
}

void CGeoXShapeFile::DrawPoints(CGeoViewPort* view)
{
    if (!view)
        return;
    const CGeoBound bound = view->GetViewBound();
    DrawAll(view, [&](const ShapeElem& elem, const auto& style) {
        // The kind is tested before GetPoint(0), so only a point record is asked for its point.
        if (ShapeGroup(elem.GetShapeType()) != SHPT_POINT || !bound.PointInBound(elem.GetPoint(0)))
            return false;
        style();
        DrawPoint(view, elem);
        return true;
    });
}

void CGeoXShapeFile::DrawMultiPoints(CGeoViewPort* view)
{
    if (!view)
        return;
    const CGeoBound bound = view->GetViewBound();
    DrawAll(view, [&](const ShapeElem& elem, const auto& style) {
        const CGeoBound box = BoxOf(elem);
        // Only the box of all the points is tested. Once it touches the view every dot is drawn,
        // including those that lie outside.
        if (ShapeGroup(elem.GetShapeType()) != SHPT_MULTIPOINT || !bound.IntersectBound(&box))
            return false;
        style();
        DrawMultiPoint(view, elem);
        return true;
    });
}

void CGeoXShapeFile::DrawPolylines(CGeoViewPort* view)
{
    if (!view)
        return;
    const CGeoBound bound = view->GetViewBound();
    DrawAll(view, [&](const ShapeElem& elem, const auto& style) {
        const CGeoBound box = BoxOf(elem);
        // An overlapping box does not prove that a segment crosses the view. Such a record still
        // counts as drawn, and the clipping in DrawPolyline then leaves out its segments.
        if (ShapeGroup(elem.GetShapeType()) != SHPT_ARC || !bound.IntersectBound(&box))
            return false;
        style();
        DrawPolyline(view, elem);
        return true;
    });
}

void CGeoXShapeFile::DrawPolygons(CGeoViewPort* view)
{
    if (!view)
        return;
    const CGeoBound bound = view->GetViewBound();
    DrawAll(view, [&](const ShapeElem& elem, const auto& style) {
        const CGeoBound box = BoxOf(elem);
        if (ShapeGroup(elem.GetShapeType()) != SHPT_POLYGON || !bound.IntersectBound(&box))
            return false;
        style();
        // Pass::Layer gives tiny polygons a side of 2 pixels; DrawElemPolygon uses Pass::Element
        // and gets 1.
        DrawPolygon(view, elem, Pass::Layer);
        return true;
    });
}

void CGeoXShapeFile::DrawPoint(CGeoViewPort* view, const ShapeElem& elem)
{
    // Neither view nor context is checked here; both callers, the layer walk and DrawElemPoint,
    // have done it.
    Dot(view->GetDrawDC(), Client(view, elem.GetPoint(0)));
}

void CGeoXShapeFile::DrawMultiPoint(CGeoViewPort* view, const ShapeElem& elem)
{
    for (std::int32_t i = 0; i < elem.GetPointCount(); ++i)
        Dot(view->GetDrawDC(), Client(view, elem.GetPoint(i)));
}

void CGeoXShapeFile::DrawPolyline(CGeoViewPort* view, const ShapeElem& elem)
{
    gdi::HDC dc = view->GetDrawDC();
    const CGeoBound bound = view->GetViewBound();
    for (std::int32_t part = 0; part < elem.GetPartCount(); ++part) {
        const std::int32_t start = elem.GetPartStart(part);
        const std::int32_t size = elem.GetPartSize(part);
        // Each segment joins a point to the one before it within the same part, so parts are never
        // connected. Start 4 and size 3 give the segments 4–5 and 5–6; a part of one point draws
        // nothing.
        for (std::int32_t i = start + 1; i < start + size; ++i)
            DrawClippedSegment(view, dc, bound, elem.GetPoint(i - 1), elem.GetPoint(i));
    }
}

// A polygon of at most three pixels is a small rectangle; otherwise its rings, whole when the view
// holds its box, else clipped in integer world units against the view grown by ten pixels, are
// joined into one poly-polygon in the view port's work buffers (which grow for a large record).
void CGeoXShapeFile::DrawPolygon(CGeoViewPort* view, const ShapeElem& elem, Pass pass)
{
    gdi::HDC dc = view->GetDrawDC();
    const CGeoBound box = BoxOf(elem);
    const double small = view->m_dSmallWorld;
    // Both sides must be small: a long, thin polygon goes through the full drawing, as a tiny
    // rectangle would lose its length.
    if (box.Width() <= small && box.Height() <= small) {
        const POINT c = Client(view, {box.minx, box.miny});
        const int side = pass == Pass::Layer ? 2 : 1;
        dc->Rectangle(c.x, c.y, cartavel::OffsetInt32(c.x, side), cartavel::OffsetInt32(c.y, side));
        return;
    }
    const std::int32_t points = elem.GetPointCount();
    const std::int32_t parts = elem.GetPartCount();
    // Must come before the loops below, which index the buffers without a check. 10 points in 2
    // parts reserve 10 + 6 + 2 = 18 points and 3 counts.
    view->ReserveWorkBuffers(static_cast<std::size_t>(points) + 3 * static_cast<std::size_t>(parts) + 2,
                             static_cast<std::size_t>(parts) + 1);
    for (std::int32_t i = 0; i < points; ++i) {
        const tagXPOINT_DBL p = elem.GetPoint(i);
        // Despite the buffer's name, it holds integer world units at this stage, not client
        // pixels, to match the grown bound that is handed to DrawRings with it.
        view->m_ClientPoints[static_cast<std::size_t>(i)] = {view->WorldToXWorld(p.x), view->WorldToXWorld(p.y)};
    }
    for (std::int32_t part = 0; part < parts; ++part)
        view->m_PartCounts[static_cast<std::size_t>(part)] = elem.GetPartSize(part);
    layershape::Shape shape;
    shape.points = points;
    shape.parts = parts;
    // The ten-pixel margin is converted to the same integer units as the points. It keeps edges
    // created by clipping outside the visible area, where their outline does not show.
    const CGeoXBound grown = layershape::Grown(view->GetViewXBound(), view->ClientToXWorld(10));
    layershape::DrawRings(view, dc, shape, view->GetViewBound().BoundInBound(&box) != 0, grown);
}

void CGeoXShapeFile::DrawElem(CGeoViewPort* view)
{
    // Draws the current record alone. No pen or brush is selected and no legend is looked up on
    // this path, so the record appears in whatever style the caller has put into the context.
    if (IsDeleted(m_nCurrent))
        return;
    switch (ShapeGroup(GetFileShapeType())) {
    case SHPT_POINT:
        DrawElemPoint(view);
        break;
    case SHPT_ARC:
        DrawElemPolyline(view);
        break;
    case SHPT_POLYGON:
        DrawElemPolygon(view);
        break;
    case SHPT_MULTIPOINT:
        DrawElemMultiPoints(view);
        break;
    default:
        break;
    }
}

void CGeoXShapeFile::DrawElemPoint(CGeoViewPort* view)
{
    // The tests run from left to right and each protects the next: view, context, kind of record,
    // and only then its point. A record whose kind differs from the file's draws nothing.
    if (view && view->GetDrawDC() && ShapeGroup(m_Current.GetShapeType()) == SHPT_POINT &&
        view->GetViewBound().PointInBound(m_Current.GetPoint(0)))
        DrawPoint(view, m_Current);
}

void CGeoXShapeFile::DrawElemMultiPoints(CGeoViewPort* view)
{
    if (!view || !view->GetDrawDC() || ShapeGroup(m_Current.GetShapeType()) != SHPT_MULTIPOINT)
        return;
    const CGeoBound box = BoxOf(m_Current);
    // The same box test as in the layer walk, so a record appears alone under the same conditions
    // as in the whole layer.
    if (view->GetViewBound().IntersectBound(&box))
        DrawMultiPoint(view, m_Current);
}

void CGeoXShapeFile::DrawElemPolyline(CGeoViewPort* view)
{
    if (!view || !view->GetDrawDC() || ShapeGroup(m_Current.GetShapeType()) != SHPT_ARC)
        return;
    const CGeoBound box = BoxOf(m_Current);
    if (view->GetViewBound().IntersectBound(&box))
        DrawPolyline(view, m_Current);
}

void CGeoXShapeFile::DrawElemPolygon(CGeoViewPort* view)
{
    if (!view || !view->GetDrawDC() || ShapeGroup(m_Current.GetShapeType()) != SHPT_POLYGON)
        return;
    const CGeoBound box = BoxOf(m_Current);
    // Pass::Element affects only polygons of a few pixels, which become a 1-pixel rectangle;
    // larger ones are drawn exactly as in the layer walk.
    if (view->GetViewBound().IntersectBound(&box))
        DrawPolygon(view, m_Current, Pass::Element);
}
