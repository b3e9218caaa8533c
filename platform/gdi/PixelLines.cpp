#include "platform/gdi/PixelLines.h"

#include <algorithm>

namespace gdi {

namespace {

using Wide = __int128;

// ⌊a ÷ b⌋ and ⌈a ÷ b⌉ for b > 0.
Wide FloorDiv(Wide a, Wide b)
{
    const Wide q = a / b;
    return (a % b != 0 && a < 0) ? q - 1 : q;
}

Wide CeilDiv(Wide a, Wide b)
{
    const Wide q = a / b;
    return (a % b != 0 && a > 0) ? q + 1 : q;
}

}  // namespace

bool PixelLines::Fits(const QImage& image)
{
    const QImage::Format format = image.format();
    return !image.isNull() && image.devicePixelRatio() == 1.0 &&
           (format == QImage::Format_RGB32 || format == QImage::Format_ARGB32 ||
            format == QImage::Format_ARGB32_Premultiplied);
}

PixelLines::PixelLines(QImage& image, const QRect& clip, COLORREF colour)
    : bits_(reinterpret_cast<std::uint32_t*>(image.bits())),
      stride_(image.bytesPerLine() / 4),
      minX_(std::max(clip.left(), 0)),
      minY_(std::max(clip.top(), 0)),
      maxX_(std::min(clip.right(), image.width() - 1)),
      maxY_(std::min(clip.bottom(), image.height() - 1)),
      pixel_(0xFF000000u | (static_cast<std::uint32_t>(GetRValue(colour)) << 16) | (static_cast<std::uint32_t>(GetGValue(colour)) << 8) |
             GetBValue(colour))
{
}

void PixelLines::Dot(std::int64_t x, std::int64_t y)
{
    if (x >= minX_ && x <= maxX_ && y >= minY_ && y <= maxY_)
        bits_[y * stride_ + x] = pixel_;
}

void PixelLines::Line(POINT from, POINT to)
{
    if (from == to) {
        Dot(from.x, from.y);
        return;
    }
    const std::int64_t dx = std::int64_t{to.x} - from.x;
    const std::int64_t dy = std::int64_t{to.y} - from.y;
    const bool xMajor = (dx < 0 ? -dx : dx) >= (dy < 0 ? -dy : dy);
    // The line in major and minor coordinates, taken from its end of lower major coordinate (a, b):
    // major a + i, minor b + ⌊(2·i·e + c) ÷ 2D⌋ with c = e when the minor coordinate grows, else 0.
    // Drawn from that end, steps 0 … D − 1; drawn toward it, steps 1 … D.
    const bool forward = (xMajor ? dx : dy) > 0;
    const POINT low = forward ? from : to;
    const std::int64_t a = xMajor ? low.x : low.y;
    const std::int64_t b = xMajor ? low.y : low.x;
    const std::int64_t D = forward ? (xMajor ? dx : dy) : -(xMajor ? dx : dy);
    const std::int64_t e = forward ? (xMajor ? dy : dx) : -(xMajor ? dy : dx);
    const std::int64_t c = e > 0 ? e : 0;
    std::int64_t first = forward ? 0 : 1;
    std::int64_t last = forward ? D - 1 : D;
    if (from.x < minX_ || from.x > maxX_ || from.y < minY_ || from.y > maxY_ || to.x < minX_ || to.x > maxX_ ||
        to.y < minY_ || to.y > maxY_) {
        // The steps whose pixel lies inside the clip: products of coordinates need more than 64 bits.
        const std::int64_t loA = xMajor ? minX_ : minY_, hiA = xMajor ? maxX_ : maxY_;
        const std::int64_t jLow = (xMajor ? minY_ : minX_) - b, jHigh = (xMajor ? maxY_ : maxX_) - b;
        Wide low = std::max<Wide>(first, loA - a);
        Wide high = std::min<Wide>(last, hiA - a);
        if (e > 0) {
            low = std::max(low, CeilDiv(Wide{2} * D * jLow - c, Wide{2} * e));
            high = std::min(high, CeilDiv(Wide{2} * D * (Wide{jHigh} + 1) - c, Wide{2} * e) - 1);
        } else if (e < 0) {
            low = std::max(low, FloorDiv((-Wide{jHigh} - 1) * D, -Wide{e}) + 1);
            high = std::min(high, FloorDiv(-Wide{jLow} * D, -Wide{e}));
        } else if (jLow > 0 || jHigh < 0) {
            return;
        }
        if (low > high)
            return;
        first = static_cast<std::int64_t>(low);
        last = static_cast<std::int64_t>(high);
    }
    // Step i moves the minor coordinate ⌊(2·i·g + k) ÷ 2D⌋ away from b toward the line's other end,
    // g = |e|: k = e as above while it grows, k = 2D − 2 while it falls (⌊i·e ÷ D⌋ = −⌈i·g ÷ D⌉).
    // The first step's place needs 128 bits only when a clip moved it far along the line.
    const std::int64_t g = e < 0 ? -e : e;
    const std::int64_t k = e < 0 ? 2 * D - 2 : c;
    const std::int64_t span = 2 * D;
    std::int64_t j = 0;
    std::int64_t rest = 0;
    if (first <= 1) {
        const std::int64_t start = 2 * first * g + k;  // below 4D: its quotient without a division
        j = start >= span ? 1 : 0;
        rest = start - j * span;
    } else {
        const Wide start = Wide{2} * first * g + k;
        j = static_cast<std::int64_t>(start / span);
        rest = static_cast<std::int64_t>(start - Wide{j} * span);
    }
    const std::int64_t major = a + first;
    const std::int64_t minor = e < 0 ? b - j : b + j;
    std::int64_t at = xMajor ? minor * stride_ + major : major * stride_ + minor;
    const std::int64_t majorStep = xMajor ? 1 : stride_;
    const std::int64_t minorStep = (xMajor ? stride_ : 1) * (e < 0 ? -1 : 1);
    const std::int64_t rise = 2 * g;
    for (std::int64_t n = last - first;; --n) {
        bits_[at] = pixel_;
        if (n == 0)
            break;
        at += majorStep;
        rest += rise;
        if (rest >= span) {
            rest -= span;
            at += minorStep;
        }
    }
}

void PixelLines::Polyline(const POINT* points, int count)
{
    for (int k = 0; k + 1 < count; ++k)
        Line(points[k], points[k + 1]);
}

}  // namespace gdi
