// Drawing of a DXF drawing's records through a view port, with the 256-colour palette, and the legend.
#include "maplib/formats/dxf/CDxf.h"

#include "maplib/core/CGeoViewPort.h"
#include "maplib/core/LayerShapes.h"
#include "maplib/core/LegendBox.h"
#include "platform/gdi/Dc.h"

#include <cmath>
#include <cstring>
#include <numbers>

// The table is built once, on the first call, and later calls return a reference to the same
// array.
const std::array<COLORREF, 256>& DxfPalette()
{
    static const std::array<COLORREF, 256> palette = [] {
        static const std::uint32_t rgb[256] = {
            0x000000, 0xFF0000, 0xFFFF00, 0x00FF00, 0x00FFFF, 0x0000FF, 0xFF00FF, 0x7FC8FF,
            0x989898, 0xC0C0C0, 0xFF0000, 0xFF8080, 0xA60000, 0xA65353, 0x800000, 0x804040,
            0x4C0000, 0x4C2626, 0x260000, 0x261313, 0xFF4000, 0xFF9F80, 0xA62900, 0xA66853,
            0x802000, 0x805040, 0x4C1300, 0x4C3026, 0x260A00, 0x261813, 0xFF8000, 0xFFBF80,
            0xA65300, 0xA67C53, 0x804000, 0x806040, 0x4C2600, 0x4C3926, 0x261300, 0x261D13,
            0xFFBF00, 0xFFDF80, 0xA67C00, 0xA69153, 0x806000, 0x807040, 0x4C3900, 0x4C4326,
            0x261D00, 0x262113, 0xFFFF00, 0xFFFF80, 0xA6A600, 0xA6A653, 0x808000, 0x808040,
            0x4C4C00, 0x4C4C26, 0x262600, 0x262613, 0xBFFF00, 0xDFFF80, 0x7CA600, 0x91A653,
            0x608000, 0x708040, 0x394C00, 0x434C26, 0x1D2600, 0x212613, 0x80FF00, 0xBFFF80,
            0x53A600, 0x7CA653, 0x408000, 0x608040, 0x264C00, 0x394C26, 0x132600, 0x1D2613,
            0x40FF00, 0x9FFF80, 0x29A600, 0x68A653, 0x208000, 0x508040, 0x134C00, 0x304C26,
            0x0A2600, 0x182613, 0x00FF00, 0x80FF80, 0x00A600, 0x53A653, 0x008000, 0x408040,
            0x004C00, 0x264C26, 0x002600, 0x132613, 0x00FF40, 0x80FF9F, 0x00A629, 0x53A668,
            0x008020, 0x408050, 0x004C13, 0x264C30, 0x00260A, 0x132618, 0x00FF80, 0x80FFBF,
            0x00A653, 0x53A67C, 0x008040, 0x408060, 0x004C26, 0x264C39, 0x002613, 0x13261D,
            0x00FFBF, 0x80FFDF, 0x00A67C, 0x53A691, 0x008060, 0x408070, 0x004C39, 0x264C43,
            0x00261D, 0x132621, 0x00FFFF, 0x80FFFF, 0x00A6A6, 0x53A6A6, 0x008080, 0x408080,
            0x004C4C, 0x264C4C, 0x002626, 0x132626, 0x00BFFF, 0x80DFFF, 0x007CA6, 0x5391A6,
            0x006080, 0x407080, 0x00394C, 0x26434C, 0x001D26, 0x132126, 0x0080FF, 0x80BFFF,
            0x0053A6, 0x537CA6, 0x004080, 0x406080, 0x00264C, 0x26394C, 0x001326, 0x131D26,
            0x0040FF, 0x809FFF, 0x0029A6, 0x5368A6, 0x002080, 0x405080, 0x00134C, 0x26304C,
            0x000A26, 0x131826, 0x0000FF, 0x8080FF, 0x0000A6, 0x5353A6, 0x000080, 0x404080,
            0x00004C, 0x26264C, 0x000026, 0x131326, 0x4000FF, 0x9F80FF, 0x2900A6, 0x6853A6,
            0x200080, 0x504080, 0x13004C, 0x30264C, 0x0A0026, 0x181326, 0x8000FF, 0xBF80FF,
            0x5300A6, 0x7C53A6, 0x400080, 0x604080, 0x26004C, 0x39264C, 0x130026, 0x1D1326,
            0xBF00FF, 0xDF80FF, 0x7C00A6, 0x9153A6, 0x600080, 0x704080, 0x39004C, 0x43264C,
            0x1D0026, 0x211326, 0xFF00FF, 0xFF80FF, 0xA600A6, 0xA653A6, 0x800080, 0x804080,
            0x4C004C, 0x4C264C, 0x260026, 0x261326, 0xFF00BF, 0xFF80DF, 0xA6007C, 0xA65391,
            0x800060, 0x804070, 0x4C0039, 0x4C2643, 0x26001D, 0x261321, 0xFF0080, 0xFF80BF,
            0xA60053, 0xA6537C, 0x800040, 0x804060, 0x4C0026, 0x4C2639, 0x260013, 0x26131D,
            0xFF0040, 0xFF809F, 0xA60029, 0xA65368, 0x800020, 0x804050, 0x4C0013, 0x4C2630,
            0x26000A, 0x261318, 0x545454, 0x767676, 0x989898, 0xBBBBBB, 0xDDDDDD, 0xFFFFFF};
        std::array<COLORREF, 256> table{};
        // The literals are 0xRRGGBB while a COLORREF keeps red in its low byte, so each entry is
        // split and put together again: 0xFF8000 becomes RGB(255, 128, 0).
        for (std::size_t i = 0; i < 256; ++i)
            table[i] = RGB(static_cast<int>(rgb[i] >> 16), static_cast<int>((rgb[i] >> 8) & 0xFF),
                           static_cast<int>(rgb[i] & 0xFF));
        return table;
    }();
    return palette;
}

// Resolves a record's colour in two steps, its own number first and then that of its layer. With
// colour 256 and a layer of colour 1, the result is palette entry 1, red.
COLORREF CDxf::ColourOf(std::int32_t colour, std::uint16_t layer) const
{
    if (colour >= 0 && colour <= 255)
        return DxfPalette()[static_cast<std::size_t>(colour)];
    // By layer (256) and every other number: the layer's colour, black without one.
    if (layer < m_layers.size() && static_cast<int>(layer) < m_nLayer) {
        // A layer's own number must lie in the palette too; a negative one, for instance, falls
        // through to entry 0.
        const std::int32_t layerColour = m_layers[layer].color;
        if (layerColour >= 0 && layerColour <= 255)
            return DxfPalette()[static_cast<std::size_t>(layerColour)];
    }
    return DxfPalette()[0];
}

namespace {

// Only the styles from PS_SOLID (0) to PS_DASHDOTDOT pass through; a negative or larger number is
// drawn solid, so an unknown line type still shows.
std::uint32_t PenStyleOf(std::int32_t lineType)
{
    return lineType >= 0 && lineType <= static_cast<std::int32_t>(PS_DASHDOTDOT) ? static_cast<std::uint32_t>(lineType)
                                                                                 : PS_SOLID;
}

// Shortens the world to client conversions for Draw. It borrows the view port, so it must not
// outlive the call.
struct Client {
    const CGeoViewPort* vp;
    std::int32_t X(double x) const { return vp->WorldToClient_X(x); }
    std::int32_t Y(double y) const { return vp->WorldToClient_Y(y); }
    std::int32_t L(double length) const { return vp->WorldToClient(length); }
};

// The arc of the circle through the rectangle's centre with radius r, counter-clockwise on the screen
// from the direction of (sx, sy) to that of (ex, ey), as GDI's Arc draws it; equal directions draw the
// whole circle.
void DrawArc(gdi::Dc* dc, std::int32_t cx, std::int32_t cy, std::int32_t r, std::int32_t sx, std::int32_t sy,
             std::int32_t ex, std::int32_t ey)
{
    // Client y grows downward while atan2 expects it to grow upward, hence the minus. Only the
    // direction of the start and end points counts; their distance from the centre is ignored.
    double from = std::atan2(-static_cast<double>(sy - cy), static_cast<double>(sx - cx));
    double to = std::atan2(-static_cast<double>(ey - cy), static_cast<double>(ex - cx));
    // Makes the sweep positive: from 90 to 0 degrees, the end becomes 360 and the arc covers 270
    // degrees. Equal angles get a full turn the same way.
    if (to <= from)
        to += 2 * std::numbers::pi;
    // About one chord per degree, rounded up, with at least two so that a tiny arc still has a
    // middle point.
    const int steps = std::max(2, static_cast<int>(std::ceil((to - from) * 180 / std::numbers::pi)));
    std::vector<POINT> points;
    points.reserve(static_cast<std::size_t>(steps) + 1);
    // The bound is inclusive because n chords need n + 1 points; the last one falls on the end
    // angle.
    for (int i = 0; i <= steps; ++i) {
        const double a = from + (to - from) * i / steps;
        points.push_back({cx + static_cast<std::int32_t>(std::lround(r * std::cos(a))),
                          cy - static_cast<std::int32_t>(std::lround(r * std::sin(a)))});
    }
    dc->Polyline(points.data(), static_cast<int>(points.size()));
}

}  // namespace

// Draws the entities in stored order, so later ones cover earlier ones. Each case selects the pen,
// brush or font it needs, and the objects found in the device context at the start are put back
// after the loop.
void CDxf::Draw(CGeoViewPort* view)
{
    if (!view || !view->GetDrawDC())
        return;
    gdi::Dc* dc = view->GetDrawDC();
    const Client c{view};
    // These must be taken before the first selection below, or the end of the function would
    // restore an entity's object instead of the caller's.
    const gdi::HPEN oldPen = dc->CurrentPen();
    const gdi::HFONT oldFont = dc->CurrentFont();
    const gdi::HBRUSH oldBrush = dc->CurrentBrush();
    // The width is in world units and goes through the view's scale, so lines grow thicker as the
    // view zooms in. Most callers pass a tenth of the record's thickness: 5 gives 0.5 units.
    auto pen = [&](const DXF_DRAWN& record, double width, COLORREF colour) {
        dc->SelectObject(gdi::CreatePen(PenStyleOf(record.lineType), c.L(width), colour));
    };
    for (const auto& entity : m_entities) {
        // The kind alone decides the casts below and nothing checks them, so a record's kind must
        // match its actual type.
        switch (entity->kind) {
        case DXF_KIND_POINT: {
            const auto& r = static_cast<const DXF_POINT&>(*entity);
            pen(r, r.thickness * 0.1, ColourOf(r.color, r.layer));
            // The size 1 is not scaled by the view, so a point stays equally small at every zoom.
            layershape::EllipseAround(dc, POINT{c.X(r.x), c.Y(r.y)}, 1);
            break;
        }
        case DXF_KIND_CIRCLE: {
            const auto& r = static_cast<const DXF_CIRCLE&>(*entity);
            pen(r, r.thickness * 0.1, ColourOf(r.color, r.layer));
            layershape::EllipseAround(dc, POINT{c.X(r.x), c.Y(r.y)}, c.L(r.radius));
            break;
        }
        case DXF_KIND_LINE: {
            const auto& r = static_cast<const DXF_LINE&>(*entity);
            pen(r, r.thickness * 0.1, ColourOf(r.color, r.layer));
            dc->MoveTo(c.X(r.x1), c.Y(r.y1));
            dc->LineTo(c.X(r.x2), c.Y(r.y2));
            break;
        }
        case DXF_KIND_POLYLINE: {
            const auto& r = static_cast<const DXF_POLYLINE&>(*entity);
            pen(r, r.thickness * 0.1, ColourOf(r.color, r.layer));
            // Starting at 1 means that an empty or one-point polyline draws nothing. No closing
            // segment is added here: a closed outline shows as closed only if its last point
            // repeats the first.
            for (std::size_t i = 1; i < r.points.size(); ++i) {
                dc->MoveTo(c.X(r.points[i - 1].x), c.Y(r.points[i - 1].y));
                dc->LineTo(c.X(r.points[i].x), c.Y(r.points[i].y));
            }
            break;
        }
        case DXF_KIND_ARC: {
            const auto& r = static_cast<const DXF_ARC&>(*entity);
            pen(r, r.thickness * 0.1, RGB(255, 0, 0));  // arcs are drawn red, whatever their colour
            // The end points are converted like the centre, but DrawArc takes only their
            // directions; the curve's size comes from the radius.
            DrawArc(dc, c.X(r.x), c.Y(r.y), c.L(r.radius), c.X(r.startX), c.Y(r.startY), c.X(r.endX), c.Y(r.endY));
            break;
        }
        case DXF_KIND_SOLID: {
            const auto& r = static_cast<const DXF_SOLID&>(*entity);
            POINT corners[5];
            for (int i = 0; i < 5; ++i)
                corners[i] = {c.X(r.corners[i].x), c.Y(r.corners[i].y)};
            pen(r, r.thickness, ColourOf(r.color, r.layer));
            // Filled without an outline, as a region is.
            const gdi::HPEN outline = dc->SelectObject(gdi::CreatePen(PS_NULL, 0, 0));
            // The brush stays selected after this case, until another solid replaces it or the end
            // of the function restores the first one.
            dc->SelectObject(gdi::CreateSolidBrush(ColourOf(r.color, r.layer)));
            // With WINDING, parts that the outline goes round more than once in the same direction
            // are filled too, where the alternate mode would leave holes.
            dc->SetPolyFillMode(WINDING);
            dc->Polygon(corners, 5);
            // Ends the use of the empty pen by selecting the entity's own pen again.
            dc->SelectObject(outline);
            break;
        }
        case DXF_KIND_TEXT: {
            // Not const, unlike the other cases: drawing stores the current pixel height in the
            // record's font.
            auto& r = static_cast<DXF_TEXT&>(*entity);
            const std::int32_t h = c.L(r.height);
            r.font.lfHeight = h;
            // Text of five pixels or less is skipped before a font is created for it. At 2 pixels
            // per unit a text 2 units high gives 4 and is left out; at 3 it gives 6 and is drawn.
            if (h <= 5)
                break;
            // Width 0 lets GDI choose the character width that suits the height, so the letters
            // keep their proportions at every zoom.
            r.font.lfWidth = 0;
            dc->SelectObject(gdi::CreateFontIndirect(r.font));
            dc->SetTextColor(ColourOf(r.color, r.layer));
            // The alignment decides which point of the text the position in TextOut refers to, so
            // it is set before the output.
            dc->SetTextAlign(r.align);
            dc->TextOut(c.X(r.x), c.Y(r.y), r.text);
            break;
        }
        default:  // regions of a binary drawing file hold nothing to draw
            break;
        }
    }
    dc->SelectObject(oldPen);
    dc->SelectObject(oldFont);
    dc->SelectObject(oldBrush);
}

void CDxf::DrawTypeSymbol(gdi::HDC dc, const RECT* rect, int)
{
    DrawLegendBox(dc, rect, "DXF", RGB(255, 0, 0));
}
