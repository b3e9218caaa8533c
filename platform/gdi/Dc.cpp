/*
 * Recreates the Windows drawing calls on top of QPainter. A Dc keeps the selected pen, brush,
 * font, colours and modes as plain state, and most of it reaches the painter only when a drawing
 * method runs, while the raster operation, the clip and the device are passed on at once. Thin
 * solid lines are written straight into the image when nothing in the painter would change the
 * result, and otherwise go through batched segments; dashed and wide lines are left to QPainter.
 * Drawing methods do nothing while the painter is inactive. ImageList cuts strips into ARGB cells
 * and draws them through a Dc.
 */
#include "platform/gdi/Dc.h"

#include "platform/gdi/CodePage.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QPaintDevice>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace gdi {

namespace {

// Plain counters without synchronisation, so the numbers hold only while created objects are made
// and last released on one thread.
int liveObjects = 0;
int createdObjects = 0;
int screenDpi = 96;

QColor QtColour(COLORREF colour) { return QColor(GetRValue(colour), GetGValue(colour), GetBValue(colour)); }

const HPEN& StockPen()
{
    // One pen shared by all DCs; the stock flag keeps it out of both counters.
    static const HPEN pen = std::make_shared<Pen>(LOGPEN{PS_SOLID, {0, 0}, RGB(0, 0, 0)}, true);
    return pen;
}

const HBRUSH& StockBrush()
{
    static const HBRUSH brush = std::make_shared<Brush>(LOGBRUSH{BS_SOLID, RGB(255, 255, 255), 0}, true);
    return brush;
}

const HFONT& StockFont()
{
    // Only the description is built here. The Qt font follows at the first text, so a DC can be
    // made before fonts can be matched.
    static const HFONT font = [] {
        LOGFONTA log;
        log.lfHeight = 16;
        log.lfWeight = FW_NORMAL;
        return std::make_shared<Font>(log, true);
    }();
    return font;
}

QPainter::CompositionMode ModeOf(int rop)
{
    // R2_NOT inverts what is there and ignores the pen's colour. An operation not listed draws as
    // a plain copy, and DirectLines counts it as copy mode too.
    switch (rop) {
    case R2_NOT:
        return QPainter::RasterOp_NotDestination;
    case R2_XORPEN:
        return QPainter::RasterOp_SourceXorDestination;
    case R2_MASKPEN:
        return QPainter::RasterOp_SourceAndDestination;
    case R2_NOTXORPEN:
        return QPainter::RasterOp_NotSourceXorDestination;
    default:
        return QPainter::CompositionMode_SourceOver;
    }
}

Qt::BrushStyle HatchOf(std::int32_t hatch)
{
    switch (hatch) {
    case HS_HORIZONTAL:
        return Qt::HorPattern;
    case HS_VERTICAL:
        return Qt::VerPattern;
    case HS_FDIAGONAL:
        return Qt::FDiagPattern;
    case HS_BDIAGONAL:
        return Qt::BDiagPattern;
    case HS_CROSS:
        return Qt::CrossPattern;
    // HS_DIAGCROSS and any unknown hatch value land here.
    default:
        return Qt::DiagCrossPattern;
    }
}

}  // namespace

int LiveObjects() { return liveObjects; }

int CreatedObjects() { return createdObjects; }

GdiObject::GdiObject(bool stock) : stock_(stock)
{
    // The destructor tests the same flag, so a stock object never lowers a count it did not raise.
    if (!stock_) {
        ++liveObjects;
        ++createdObjects;
    }
}

GdiObject::~GdiObject()
{
    if (!stock_)
        --liveObjects;
}

const QFont& Font::QtFont() const
{
    // The description cannot change after construction, so the cached font never goes stale. The
    // reference returned lives as long as this Font.
    if (!font_)
        font_ = QtFontOf(log_);
    return *font_;
}

HPEN CreatePenIndirect(const LOGPEN& log) { return std::make_shared<Pen>(log); }

HPEN CreatePen(std::uint32_t style, std::int32_t width, COLORREF colour)
{
    return CreatePenIndirect(LOGPEN{style, {width, 0}, colour});
}

HBRUSH CreateBrushIndirect(const LOGBRUSH& log) { return std::make_shared<Brush>(log); }

HBRUSH CreateSolidBrush(COLORREF colour) { return CreateBrushIndirect(LOGBRUSH{BS_SOLID, colour, 0}); }

HFONT CreateFontIndirect(const LOGFONTA& log) { return std::make_shared<Font>(log); }

QFont QtFontOf(const LOGFONTA& log)
{
    // A face name may fill the whole array with no terminating zero, so the search for its end
    // stops at LF_FACESIZE.
    const std::size_t faceLength = strnlen(log.lfFaceName, LF_FACESIZE);
    QFont font;
    const std::string face = Cp949ToUtf8(std::string_view(log.lfFaceName, faceLength));
    if (!face.empty())
        font.setFamily(QString::fromStdString(face));
    font.setStyleHint(QFont::AnyStyle, QFont::PreferMatch);
    // Heights beyond what any screen shows are held to one (file data may ask for any number).
    constexpr std::int32_t largest = 16384;
    // The clamp also makes the negation below well defined, since the smallest 32-bit number has
    // no positive counterpart.
    std::int32_t height = std::clamp(log.lfHeight, -largest, largest);
    // Zero asks for a default height: 16, taken as a cell height like the stock font's.
    if (height == 0)
        height = 16;
    if (height < 0) {
        // The character height: the em size.
        font.setPixelSize(std::max(1, -height));
    } else {
        // The cell height: ascent plus descent.
        font.setPixelSize(height);
        // Qt's pixel size is the em size, and the cell is often taller, so the size is scaled down
        // in proportion. For a height of 16 whose cell measures 19, 16 × 16 ÷ 19 = 13.47 gives 13.
        // A cell that already fits is left alone.
        const int cell = QFontMetrics(font).height();
        if (cell > height)
            font.setPixelSize(std::max(1, static_cast<int>(std::lround(double(height) * height / cell))));
    }
    // A weight of zero or less keeps Qt's default; others are held to the range Qt accepts.
    if (log.lfWeight > 0)
        font.setWeight(static_cast<QFont::Weight>(std::clamp(log.lfWeight, 1, 1000)));
    font.setItalic(log.lfItalic != 0);
    font.setUnderline(log.lfUnderline != 0);
    font.setStrikeOut(log.lfStrikeOut != 0);
    // A positive width is the wanted average character width, reached by stretching in percent: 6
    // wanted where the font averages 8 gives 75. It is measured last because size, weight and
    // slant can change the average. The product is taken in 64 bits because a large width times
    // 100 would overflow 32.
    if (log.lfWidth > 0) {
        const int average = QFontMetrics(font).averageCharWidth();
        if (average > 0)
            font.setStretch(static_cast<int>(std::clamp<std::int64_t>(std::int64_t{log.lfWidth} * 100 / average, 1, 4000)));
    }
    return font;
}

int ScreenLogPixelsX() { return screenDpi; }

// Zero or a negative value restores 96.
void SetScreenLogPixelsX(int dpi) { screenDpi = dpi > 0 ? dpi : 96; }

QEvent::Type WindowMessage::EventType()
{
    // Registered on the first call and kept, so every message carries the same type and receivers
    // can compare against it.
    static const QEvent::Type type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
}

void SendMessage(HWND window, std::uint32_t message, std::intptr_t wParam, std::intptr_t lParam)
{
    if (!window)
        return;
    // The event lives on the stack, which is enough because sendEvent returns only after the
    // receiver has handled it. A receiver must not keep a pointer to it, and must live in the
    // calling thread.
    WindowMessage event(message, wParam, lParam);
    QCoreApplication::sendEvent(window, &event);
}

// ---- device context

Dc::Dc(QPaintDevice* device) : pen_(StockPen()), brush_(StockBrush()), font_(StockFont()) { Begin(device); }

Dc::~Dc()
{
    if (painter_.isActive())
        painter_.end();
}

std::unique_ptr<Dc> Dc::CreateCompatibleDC(const Dc*)
{
    // The default constructor is private, out of reach of make_unique. It leaves the three handles
    // null, and the drawing code dereferences them unchecked, so they are filled before the DC is
    // handed out.
    std::unique_ptr<Dc> dc(new Dc());
    dc->pen_ = StockPen();
    dc->brush_ = StockBrush();
    dc->font_ = StockFont();
    return dc;
}

void Dc::Begin(QPaintDevice* device)
{
    // A painter must end on its old device before it begins on another. The old device must
    // therefore still exist here: a bitmap has to be selected out, or the DC destroyed, before the
    // bitmap goes.
    if (painter_.isActive())
        painter_.end();
    device_ = device;
    // Stays null for a widget, which rules out GetPixel, direct lines and use as a BitBlt source.
    image_ = device && device->devType() == QInternal::Image ? static_cast<QImage*>(device) : nullptr;
    // The painter stays inactive, which turns the drawing methods into no-ops until a usable
    // device arrives.
    if (!device_ || (image_ && image_->isNull()))
        return;
    // begin() resets the painter's state, so hints, raster operation and clip have to be set again
    // after it, not before.
    painter_.begin(device_);
    painter_.setRenderHint(QPainter::Antialiasing, false);
    painter_.setRenderHint(QPainter::TextAntialiasing, false);
    painter_.setCompositionMode(ModeOf(rop_));
    // The clip outlives a change of bitmap, but whether it cuts anything depends on the new
    // device's size, so it is worked out afresh.
    if (clipped_)
        SelectClipRect(&clip_);
}

Bitmap* Dc::SelectObject(Bitmap* bitmap)
{
    // The DC only borrows the bitmap. Selecting null ends painting on the old one and leaves the
    // DC without a device.
    Bitmap* previous = bitmap_;
    bitmap_ = bitmap;
    Begin(bitmap ? &bitmap->Image() : nullptr);
    return previous;
}

HPEN Dc::SelectObject(HPEN pen)
{
    HPEN previous = std::move(pen_);
    // A null handle selects the stock pen, so pen_ is never null. The painter learns of the new
    // pen at the next drawing call.
    pen_ = pen ? std::move(pen) : StockPen();
    return previous;
}

HBRUSH Dc::SelectObject(HBRUSH brush)
{
    HBRUSH previous = std::move(brush_);
    brush_ = brush ? std::move(brush) : StockBrush();
    return previous;
}

HFONT Dc::SelectObject(HFONT font)
{
    HFONT previous = std::move(font_);
    font_ = font ? std::move(font) : StockFont();
    return previous;
}

int Dc::SetROP2(int rop)
{
    const int previous = rop_;
    rop_ = rop;
    // Passed on at once rather than at the next draw, because FillRect, SetPixel and DrawImage use
    // whatever mode the painter holds.
    if (painter_.isActive())
        painter_.setCompositionMode(ModeOf(rop_));
    return previous;
}

COLORREF Dc::SetTextColor(COLORREF colour)
{
    const COLORREF previous = textColour_;
    textColour_ = colour;
    return previous;
}

COLORREF Dc::SetBkColor(COLORREF colour)
{
    // Read when text is drawn in OPAQUE mode and when a hatched brush is applied.
    const COLORREF previous = bkColour_;
    bkColour_ = colour;
    return previous;
}

int Dc::SetBkMode(int mode)
{
    const int previous = bkMode_;
    bkMode_ = mode;
    return previous;
}

std::uint32_t Dc::SetTextAlign(std::uint32_t align)
{
    const std::uint32_t previous = textAlign_;
    textAlign_ = align;
    return previous;
}

int Dc::SetPolyFillMode(int mode)
{
    const int previous = fillMode_;
    fillMode_ = mode;
    return previous;
}

void Dc::SelectClipRect(const RECT* rect)
{
    // The request is stored even without a painter, so that Begin can apply it once there is a
    // device.
    clipped_ = rect != nullptr;
    if (rect)
        clip_ = *rect;
    if (!painter_.isActive())
        return;
    // Right and bottom are exclusive: left 10 and right 20 give a width of 10, pixels 10 to 19.
    const QRect area = rect ? QRect(rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top) : QRect();
    // A clip that holds the whole picture clips nothing the picture's own edges do not, and a painter
    // without one fills its spans directly.
    if (rect && !area.contains(QRect(0, 0, device_->width(), device_->height()))) {
        // The rectangle is remembered so that DirectLines can tell this clip from one a caller set
        // through Painter().
        painter_.setClipRect(area);
        painterClip_ = area;
    } else {
        painter_.setClipping(false);
        painterClip_ = QRect();
    }
}

void Dc::ApplyPen()
{
    const LOGPEN& log = pen_->Log();
    if (log.lopnStyle == PS_NULL) {
        painter_.setPen(Qt::NoPen);
        return;
    }
    // Only x of the width counts; zero and negative widths fall in with the one-pixel pens.
    const int width = log.lopnWidth.x;
    QPen pen(QtColour(log.lopnColor));
    if (width <= 1) {
        // A one-pixel pen: flat caps, so that a line leaves its end pixel out.
        pen.setWidth(0);
        pen.setCapStyle(Qt::FlatCap);
        pen.setJoinStyle(Qt::MiterJoin);
        // Dash lengths count in pen widths, here single pixels: PS_DASH is 18 on and 6 off.
        switch (log.lopnStyle) {
        case PS_DASH:
            pen.setDashPattern({18, 6});
            break;
        case PS_DOT:
            pen.setDashPattern({3, 3});
            break;
        case PS_DASHDOT:
            pen.setDashPattern({9, 6, 3, 6});
            break;
        case PS_DASHDOTDOT:
            pen.setDashPattern({9, 3, 3, 3, 3, 3});
            break;
        // PS_SOLID and unknown styles stay solid, which ThinSolidPen relies on.
        default:
            break;
        }
    } else {
        // Wide pens draw solid with round ends and joins, as the old platform drew them.
        pen.setWidth(width);
        pen.setCapStyle(Qt::RoundCap);
        pen.setJoinStyle(Qt::RoundJoin);
    }
    painter_.setPen(pen);
}

void Dc::ApplyBrush()
{
    const LOGBRUSH& log = brush_->Log();
    if (log.lbStyle == BS_HOLLOW) {
        painter_.setBrush(Qt::NoBrush);
        return;
    }
    // Only a hatch has gaps, so only here do the background colour and mode matter: OPAQUE fills
    // the gaps, otherwise the picture shows through.
    if (log.lbStyle == BS_HATCHED) {
        painter_.setBrush(QBrush(QtColour(log.lbColor), HatchOf(log.lbHatch)));
        painter_.setBackground(QtColour(bkColour_));
        painter_.setBackgroundMode(bkMode_ == OPAQUE ? Qt::OpaqueMode : Qt::TransparentMode);
        return;
    }
    painter_.setBrush(QBrush(QtColour(log.lbColor)));
}

bool Dc::ThinSolidPen() const
{
    // Styles above PS_NULL count as solid because ApplyPen gives them no dashes. The dashed styles
    // do not qualify.
    const LOGPEN& log = pen_->Log();
    return log.lopnWidth.x <= 1 && log.lopnStyle != PS_NULL &&
           (log.lopnStyle == PS_SOLID || log.lopnStyle > PS_NULL);
}

std::optional<PixelLines> Dc::DirectLines()
{
    // Writing pixels directly matches the painter only for an opaque copy without smoothing or
    // transform. The painter's own mode is checked besides rop_ because callers can alter it
    // through Painter().
    if (!image_ || !painter_.isActive() || ModeOf(rop_) != QPainter::CompositionMode_SourceOver ||
        painter_.compositionMode() != QPainter::CompositionMode_SourceOver || !PixelLines::Fits(*image_) ||
        painter_.testRenderHint(QPainter::Antialiasing) ||
        painter_.viewTransformEnabled() || (painter_.worldMatrixEnabled() && !painter_.worldTransform().isIdentity()))
        return std::nullopt;
    QRect clip(0, 0, image_->width(), image_->height());
    if (painter_.hasClipping()) {
        // Only the DC's own rectangle: a clip set on the painter by a caller keeps the painter's path.
        if (painterClip_.isNull() || painter_.clipBoundingRect() != QRectF(painterClip_))
            return std::nullopt;
        clip = painterClip_;
    }
    return PixelLines(*image_, clip, pen_->Log().lopnColor);
}

namespace {

// a × b ÷ d rounded half away from zero, in whole numbers. The differences of 32-bit coordinates
// are below 2³² in size; while they stay below 2³⁰ the work fits in 64 bits, beyond it takes 128.
std::int64_t RoundedQuotient(std::int64_t a, std::int64_t b, std::int64_t d)
{
    // With d positive, the sign of the result is the sign of the product alone. d must not be
    // zero; AddSegment passes the difference along the longer axis, which is nonzero once the two
    // points differ.
    if (d < 0) {
        a = -a;
        d = -d;
    }
    constexpr std::int64_t Small = std::int64_t{1} << 30;
    if (a > -Small && a < Small && b > -Small && b < Small && d < Small) {
        const std::int64_t product = a * b;
        // Adding half the divisor to the magnitude rounds halves outward: 7 ÷ 2 becomes (14 + 2) ÷
        // 4 = 4, and −7 ÷ 2 becomes −4.
        const std::int64_t rounded = ((product < 0 ? -product : product) * 2 + d) / (2 * d);
        return product < 0 ? -rounded : rounded;
    }
    const __int128 product = static_cast<__int128>(a) * b;
    const auto rounded = static_cast<std::int64_t>(((product < 0 ? -product : product) * 2 + d) / (2 * static_cast<__int128>(d)));
    return product < 0 ? -rounded : rounded;
}

}  // namespace

void Dc::AddSegment(POINT from, POINT to)
{
    if (from == to) {
        // A line from a point to itself sets that pixel.
        dots_.emplace_back(from.x, from.y);
        return;
    }
    // The pixel before the end pixel, one step back along the major axis: the line is drawn up to it
    // with both ends, so that the end pixel stays out whichever way the line runs.
    const std::int64_t dx = std::int64_t{to.x} - from.x;
    const std::int64_t dy = std::int64_t{to.y} - from.y;
    std::int64_t lastX = 0;
    std::int64_t lastY = 0;
    // Equal distances count x as the major axis. From (0, 0) to (10, 4), lastX is 9 and lastY is 4
    // × 9 ÷ 10 = 3.6, rounded to 4, so the line is drawn from (0, 0) to (9, 4).
    if ((dx < 0 ? -dx : dx) >= (dy < 0 ? -dy : dy)) {
        lastX = to.x - (dx > 0 ? 1 : -1);
        lastY = from.y + RoundedQuotient(dy, lastX - from.x, dx);
    } else {
        lastY = to.y - (dy > 0 ? 1 : -1);
        lastX = from.x + RoundedQuotient(dx, lastY - from.y, dy);
    }
    const QPoint start(from.x, from.y);
    const QPoint end(static_cast<int>(lastX), static_cast<int>(lastY));
    // A line one step long shrinks to its first pixel, as (0, 0) to (1, 0) does, and is drawn as a
    // dot.
    if (start == end)
        dots_.push_back(start);
    else
        lines_.emplace_back(start, end);
}

void Dc::FlushSegments()
{
    if (lines_.empty() && dots_.empty())
        return;
    // Both ends of each shortened line are drawn (square caps of a one-pixel pen).
    const COLORREF colour = pen_->Log().lopnColor;
    // segmentColour_ is empty at first, so the first flush always builds the pen.
    if (segmentColour_ != colour) {
        segmentPen_ = QPen(QtColour(colour));
        segmentPen_.setWidth(0);
        segmentPen_.setCapStyle(Qt::SquareCap);
        segmentColour_ = colour;
    }
    // This replaces the pen ApplyPen set, so a method that needs the selected pen must call
    // ApplyPen again.
    painter_.setPen(segmentPen_);
    if (!lines_.empty())
        painter_.drawLines(lines_.data(), static_cast<int>(lines_.size()));
    if (!dots_.empty())
        painter_.drawPoints(dots_.data(), static_cast<int>(dots_.size()));
    // Emptied so that the next call does not draw these segments again, which would undo them
    // under an inverting operation.
    lines_.clear();
    dots_.clear();
}

void Dc::DrawSegment(POINT from, POINT to)
{
    // The direct route comes first; the batched one serves the cases DirectLines declines, such as
    // a widget, an inverting operation or a transform.
    if (ThinSolidPen()) {
        if (auto lines = DirectLines()) {
            lines->Line(from, to);
            return;
        }
        AddSegment(from, to);
        FlushSegments();
        return;
    }
    // Reached by dashed and wide pens, which draw with the pen already in the painter, so the
    // caller must have run ApplyPen.
    if (from == to) {
        if (pen_->Log().lopnStyle != PS_NULL)
            painter_.drawPoint(QPoint(from.x, from.y));
        return;
    }
    painter_.drawLine(QPoint(from.x, from.y), QPoint(to.x, to.y));
}

void Dc::MoveTo(std::int32_t x, std::int32_t y) { current_ = {x, y}; }

void Dc::LineTo(std::int32_t x, std::int32_t y)
{
    if (painter_.isActive() && pen_->Log().lopnStyle != PS_NULL) {
        ApplyPen();
        DrawSegment(current_, {x, y});
    }
    // The position moves even when nothing was drawn, so a run of LineTo calls stays connected in
    // the figure's own coordinates.
    current_ = {x, y};
}

void Dc::Polyline(const POINT* points, int count)
{
    // The current position is neither used nor moved.
    if (!painter_.isActive() || !points || count < 2)
        return;
    if (pen_->Log().lopnStyle == PS_NULL)
        return;
    if (ThinSolidPen()) {
        if (auto lines = DirectLines()) {
            lines->Polyline(points, count);
            return;
        }
        // The three excluded operations invert, so a pixel drawn twice would return to its old
        // colour. Two points make a single segment and need no polyline.
        if (count > 2 && rop_ != R2_NOT && rop_ != R2_XORPEN && rop_ != R2_NOTXORPEN) {
            // Where drawing a pixel twice changes nothing, every segment but the last is drawn whole:
            // its end pixel, which the old platform left out, is the next segment's first anyway.
            // Only the last one stops short of its end; it goes first, and the rest follow in its pen.
            AddSegment(points[count - 2], points[count - 1]);
            // AddSegment has queued a line or a dot, so this flush is sure to set the segment pen
            // that drawPolyline then uses.
            FlushSegments();
            // The last point is left out: of four points, the segment from the third to the fourth
            // is already drawn, and the polyline joins the first three.
            scratch_.resize(static_cast<std::size_t>(count - 1));
            for (int k = 0; k + 1 < count; ++k)
                scratch_[static_cast<std::size_t>(k)] = QPoint(points[k].x, points[k].y);
            painter_.drawPolyline(scratch_.data(), count - 1);
            return;
        }
        // Each segment omits its end pixel and the next one starts on it, so a join is inverted
        // once and not twice.
        for (int k = 0; k + 1 < count; ++k)
            AddSegment(points[k], points[k + 1]);
        FlushSegments();
        return;
    }
    ApplyPen();
    // QPoint has the layout of POINT (two ints), but the standard gives no such promise: copy.
    scratch_.resize(static_cast<std::size_t>(count));
    for (int k = 0; k < count; ++k)
        scratch_[static_cast<std::size_t>(k)] = QPoint(points[k].x, points[k].y);
    painter_.drawPolyline(scratch_.data(), count);
}

void Dc::Polygon(const POINT* points, int count)
{
    // The closing edge need not be given, as drawPolygon joins the last point to the first.
    if (!painter_.isActive() || !points || count < 2)
        return;
    ApplyPen();
    ApplyBrush();
    scratch_.resize(static_cast<std::size_t>(count));
    for (int k = 0; k < count; ++k)
        scratch_[static_cast<std::size_t>(k)] = QPoint(points[k].x, points[k].y);
    painter_.drawPolygon(scratch_.data(), count, fillMode_ == WINDING ? Qt::WindingFill : Qt::OddEvenFill);
}

void Dc::Rectangle(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom)
{
    if (!painter_.isActive() || right <= left || bottom <= top)
        return;
    ApplyPen();
    ApplyBrush();
    const QPen pen = painter_.pen();
    // Fill and outline are drawn apart because Qt's outline reaches one pixel beyond the size it
    // is given. For left 10 and right 20 the fill is 10 wide and the outline 9, and both cover
    // pixels 10 to 19.
    if (painter_.brush().style() != Qt::NoBrush) {
        painter_.setPen(Qt::NoPen);
        painter_.drawRect(QRect(left, top, right - left, bottom - top));
        painter_.setPen(pen);
    }
    if (pen.style() == Qt::NoPen)
        return;
    painter_.setBrush(Qt::NoBrush);
    // A wide pen is centred on its path, so the path is moved by half a pixel to run through the
    // middle of the edge pixels.
    if (pen.width() <= 1)
        painter_.drawRect(QRect(left, top, right - left - 1, bottom - top - 1));
    else
        painter_.drawRect(QRectF(left + 0.5, top + 0.5, right - left - 1, bottom - top - 1));
}

void Dc::Ellipse(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom)
{
    if (!painter_.isActive() || right <= left || bottom <= top)
        return;
    ApplyPen();
    ApplyBrush();
    // One less in each direction, since the outline reaches one pixel past the given size.
    painter_.drawEllipse(QRect(left, top, right - left - 1, bottom - top - 1));
}

void Dc::FillRect(const RECT& rect, const Brush& brush)
{
    if (!painter_.isActive() || rect.right <= rect.left || rect.bottom <= rect.top)
        return;
    // The brush comes from the argument; the selected pen and brush play no part, but the raster
    // operation and clip still apply.
    const QRect area(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
    const LOGBRUSH& log = brush.Log();
    if (log.lbStyle == BS_HOLLOW)
        return;
    if (log.lbStyle == BS_HATCHED)
        painter_.fillRect(area, QBrush(QtColour(log.lbColor), HatchOf(log.lbHatch)));
    else
        painter_.fillRect(area, QtColour(log.lbColor));
}

void Dc::TextOut(std::int32_t x, std::int32_t y, const std::string& text)
{
    if (!painter_.isActive() || text.empty())
        return;
    const QString string = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    const QFont& font = font_->QtFont();
    const QFontMetrics metrics(font);
    const int width = metrics.horizontalAdvance(string);
    int left = 0;
    // TA_CENTER includes the bit of TA_RIGHT, so it is compared as a whole and tested first;
    // otherwise centred text would be set to the right. TA_BASELINE and TA_BOTTOM below are
    // related in the same way.
    if ((textAlign_ & TA_CENTER) == TA_CENTER)
        left = -width / 2;
    else if (textAlign_ & TA_RIGHT)
        left = -width;
    // The baseline's offset from y. With ascent 12 and descent 3 it is 12 for top alignment, 0 for
    // baseline and −3 for bottom.
    int baseline = metrics.ascent();
    if ((textAlign_ & TA_BASELINE) == TA_BASELINE)
        baseline = 0;
    else if (textAlign_ & TA_BOTTOM)
        baseline = -metrics.descent();
    // Saved because a transform left behind would shift later drawing and keep DirectLines from
    // being used.
    painter_.save();
    // With the origin at the reference point, the text turns about (x, y) whatever its alignment.
    painter_.translate(x, y);
    // Escapement is in tenths of a degree counterclockwise, while Qt turns clockwise: 900 becomes
    // −90 and the text runs upwards.
    if (font_->Log().lfEscapement != 0)
        painter_.rotate(-static_cast<double>(font_->Log().lfEscapement) / 10.0);
    // Filled before the text so as not to cover it, and inside the transform so that the box turns
    // with it.
    if (bkMode_ == OPAQUE)
        painter_.fillRect(QRect(left, baseline - metrics.ascent(), width, metrics.height()), QtColour(bkColour_));
    painter_.setFont(font);
    painter_.setPen(QtColour(textColour_));
    painter_.drawText(QPoint(left, baseline), string);
    painter_.restore();
}

void Dc::SetPixel(std::int32_t x, std::int32_t y, COLORREF colour)
{
    if (!painter_.isActive())
        return;
    // A one-pixel fill is independent of the pen, yet follows the clip and the raster operation.
    painter_.fillRect(QRect(x, y, 1, 1), QtColour(colour));
}

COLORREF Dc::GetPixel(std::int32_t x, std::int32_t y) const
{
    if (!image_ || !image_->valid(x, y))
        return CLR_INVALID;
    // pixel() resolves a colour table where the image has one. The colour is rebuilt because QRgb
    // and COLORREF hold red and blue in opposite places.
    const QRgb pixel = image_->pixel(x, y);
    return RGB(qRed(pixel), qGreen(pixel), qBlue(pixel));
}

void Dc::BitBlt(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height, const Dc& source,
                std::int32_t sourceX, std::int32_t sourceY)
{
    if (!painter_.isActive() || !source.image_ || width <= 0 || height <= 0)
        return;
    painter_.save();
    // The copy replaces the pixels whatever raster operation is selected; restore() puts that
    // operation back.
    painter_.setCompositionMode(QPainter::CompositionMode_Source);
    painter_.drawImage(QPoint(x, y), *source.image_, QRect(sourceX, sourceY, width, height));
    painter_.restore();
}

void Dc::DrawImage(std::int32_t x, std::int32_t y, const QImage& image)
{
    if (!painter_.isActive())
        return;
    painter_.drawImage(QPoint(x, y), image);
}

// ---- image list

bool ImageList::Create(int width, int height, std::uint32_t, int, int)
{
    // A refused size leaves the existing list untouched, while success discards its images. The
    // flags and the two counts are not used.
    if (width < 1 || height < 1)
        return false;
    width_ = width;
    height_ = height;
    images_.clear();
    return true;
}

int ImageList::Add(const Bitmap& bitmap, COLORREF maskColour) { return Add(bitmap.Image(), maskColour); }

int ImageList::Add(const QImage& image, COLORREF maskColour)
{
    // A strip narrower than one cell yields nothing. Past this check at least one image is added,
    // so the index returned is valid.
    if (!IsCreated() || image.isNull() || image.width() < width_)
        return -1;
    const QImage source = image.convertToFormat(QImage::Format_ARGB32);
    const QRgb mask = qRgb(GetRValue(maskColour), GetGValue(maskColour), GetBValue(maskColour));
    const int first = GetImageCount();
    // Columns too few for a whole cell are dropped: a strip 50 wide cut at 16 gives three images
    // and leaves two columns over.
    for (int left = 0; left + width_ <= source.width(); left += width_) {
        QImage cell(width_, height_, QImage::Format_ARGB32);
        // When the source is shorter than a cell, the rows below it stay transparent.
        cell.fill(Qt::transparent);
        for (int y = 0; y < std::min(height_, source.height()); ++y) {
            const auto* in = reinterpret_cast<const QRgb*>(source.constScanLine(y)) + left;
            auto* out = reinterpret_cast<QRgb*>(cell.scanLine(y));
            // The source's own alpha is ignored on both sides of the comparison: a pixel matching
            // the mask colour becomes fully transparent, any other fully opaque.
            for (int x = 0; x < width_; ++x)
                out[x] = (in[x] | 0xFF000000u) == (mask | 0xFF000000u) ? 0u : (in[x] | 0xFF000000u);
        }
        images_.push_back(std::move(cell));
    }
    return first;
}

bool ImageList::Remove(int index)
{
    // The cell size is kept, so the list still counts as created and can be filled again.
    if (index == -1) {
        images_.clear();
        return true;
    }
    if (index < 0 || index >= GetImageCount())
        return false;
    // Later images move down by one, so indices held for them change.
    images_.erase(images_.begin() + index);
    return true;
}

COLORREF ImageList::SetBkColor(COLORREF colour)
{
    const COLORREF previous = bkColour_;
    bkColour_ = colour;
    return previous;
}

bool ImageList::Draw(Dc& dc, int index, POINT at, std::uint32_t style) const
{
    if (index < 0 || index >= GetImageCount())
        return false;
    // QImage shares its pixels until written to; scanLine then makes a private copy, so blending
    // does not alter the stored image.
    QImage picture = images_[static_cast<std::size_t>(index)];
    if (style & ILD_BLEND50) {
        const QRgb highlight = qRgb(GetRValue(HighlightColour), GetGValue(HighlightColour), GetBValue(HighlightColour));
        for (int y = 0; y < picture.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(picture.scanLine(y));
            for (int x = 0; x < picture.width(); ++x) {
                if (qAlpha(line[x]) == 0)
                    continue;
                // Each channel is the mean of the two: white gives (127, 187, 235) with the
                // highlight. Masked pixels were skipped above and stay transparent.
                line[x] = qRgb((qRed(line[x]) + qRed(highlight)) / 2, (qGreen(line[x]) + qGreen(highlight)) / 2,
                               (qBlue(line[x]) + qBlue(highlight)) / 2);
            }
        }
    } else if ((style & ILD_TRANSPARENT) == 0 && bkColour_ != CLR_INVALID) {
        QImage filled(picture.size(), QImage::Format_ARGB32);
        filled.fill(QColor(GetRValue(bkColour_), GetGValue(bkColour_), GetBValue(bkColour_)));
        QPainter painter(&filled);
        painter.drawImage(0, 0, picture);
        // The painter must let go of the image before it is moved from.
        painter.end();
        picture = std::move(filled);
    }
    // The raster operation and clip of the DC apply. The result is true even if the DC has no
    // device, since it reports only on the index.
    dc.DrawImage(at.x, at.y, picture);
    return true;
}

}  // namespace gdi
