// The scale bar of the view port and the conversions between its display scale and a paper scale.
#include "maplib/core/CGeoViewPort.h"

#include "maplib/core/IntegerConversion.h"

#include <cmath>
#include <charconv>
#include <cstring>
#include <string>

using cartavel::TruncateToInt32;

namespace {

// A null or empty unit becomes "m". Applying this twice changes nothing, which DrawScaleBar relies
// on: it resolves the unit itself and ScaleBarLabels does so again.
std::string UnitOf(const char* unit) { return unit && *unit ? std::string(unit) : std::string("m"); }

// A number with a fixed count of decimals (none for an integer), always with a decimal point: the
// labels never depend on the numeric locale.
std::string Fixed(double value, int decimals)
{
    // Fixed notation grows with the value, so a number of seventy digits does not fit in 64
    // characters; the result is then an empty string, not a cut number.
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
    return result.ec == std::errc() ? std::string(buffer, result.ptr) : std::string();
}

std::string Whole(std::int64_t value)
{
    // An int64 takes at most 20 characters with its sign, so 32 always suffice and no error has to
    // be looked at.
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

LOGFONTA ArialFont(std::int32_t height, std::int32_t width, std::int32_t weight)
{
    LOGFONTA font;
    font.lfHeight = height;
    font.lfWidth = width;
    font.lfWeight = weight;
    font.lfCharSet = ANSI_CHARSET;
    font.lfPitchAndFamily = FF_SWISS;
    std::strcpy(font.lfFaceName, "Arial");
    return font;
}

}  // namespace

// The length counts thousandths of the unit. It is cut down to a step that depends on its size,
// and text.rounded keeps the cut value so that the bar can be drawn to match the label. With unit
// "m", 12345678 gives 12000000, "12" and "Km"; 5230000 gives 5200000, "5.2" and "Km"; 12345 gives
// 12000, "12" and "m". Below 100 the answer is false and text stays untouched.
bool CGeoViewPort::ScaleBarLabels(std::int64_t length, const char* unit, ScaleBarText& text)
{
    const std::string u = UnitOf(unit);
    if (length < 100)
        return false;
    if (length >= 10000000) {
        text.rounded = length / 1000000 * 1000000;
        text.length = Whole(text.rounded / 1000000);
        text.zero = "0";
        text.unit = "K" + u;
    } else if (length >= 100000) {
        text.rounded = length / 100000 * 100000;
        text.length = Fixed(text.rounded * 0.000001, 1);
        text.zero = "0.0";
        text.unit = "K" + u;
    } else if (length >= 10000) {
        text.rounded = length / 1000 * 1000;
        text.length = Whole(text.rounded / 1000);
        text.zero = "0";
        text.unit = u;
    } else {
        text.rounded = length / 10 * 10;
        text.length = Fixed(text.rounded / 1000.0, 1);
        text.zero = "0.0";
        text.unit = u;
    }
    return true;
}

void CGeoViewPort::DrawScaleBar(gdi::HDC dc, const RECT& rect, double scale, const char* unit)
{
    if (!dc)
        return;
    // A scale of zero asks for the view's current one.
    if (scale == 0)
        scale = GetDisplayScale();
    // NaN passes a plain "<= 0" test, hence isfinite; the scale is both a factor and a divisor
    // below.
    if (!std::isfinite(scale) || scale <= 0)
        return;
    const std::string u = UnitOf(unit);
    const std::int32_t h3 = (rect.bottom - rect.top) / 3;
    const std::int32_t y0 = rect.top + 2;
    const std::int32_t x0 = rect.left + 12;
    // The 50 pixels are 12 before the bar and 38 after it, where the unit text stands. In a
    // rectangle narrower than that w is negative, so is the length, and ScaleBarLabels refuses it
    // before anything is drawn.
    const std::int32_t w = rect.right - rect.left - 50;
    const std::int64_t length = TruncateToInt32(w * scale);
    ScaleBarText text;
    if (!ScaleBarLabels(length, u.c_str(), text))
        return;
    const std::int64_t rounded = text.rounded;
    const std::string& lengthLabel = text.length;
    const std::string& zeroLabel = text.zero;
    const std::string& unitText = text.unit;
    // The bar shrinks to the rounded length and keeps its right end. With rect.left 0, a width of
    // 250 and a scale of 617, w is 200, length 123400 and rounded 100000, so px is 162 and the bar
    // runs from 50 to 212.
    const std::int32_t px = TruncateToInt32(rounded / scale);

    const int oldMode = dc->SetBkMode(TRANSPARENT);
    const std::uint32_t oldAlign = dc->SetTextAlign(TA_CENTER | TA_TOP);
    // The context belongs to the caller: what each first selection replaces is kept and put back
    // at the end.
    gdi::HBRUSH keptBrush = dc->SelectObject(gdi::CreateSolidBrush(RGB(255, 255, 255)));
    gdi::HPEN keptPen = dc->SelectObject(gdi::CreatePen(PS_SOLID, 1, RGB(0, 0, 0)));
    gdi::HFONT keptFont = dc->SelectObject(gdi::CreateFontIndirect(ArialFont(11, 6, FW_THIN)));

    const std::int32_t xr = x0 + w;
    const std::int32_t xl = xr - px;
    const std::int32_t top = y0 + 1;
    const std::int32_t bottom = y0 + h3;
    const std::int32_t mid = y0 + h3 / 2;
    const std::int32_t ytext = mid + h3;
    dc->Rectangle(xl, top, xr, bottom);
    dc->TextOut(xr, ytext, lengthLabel);
    dc->TextOut(xl, ytext, zeroLabel);
    dc->TextOut(rect.right - 22, mid, unitText);
    // The brush replaced here is the white one, so the result is dropped; storing it in keptBrush
    // would lose the caller's brush.
    dc->SelectObject(gdi::CreateSolidBrush(RGB(128, 128, 128)));
    dc->Rectangle(xl + px / 2, top, xr, bottom);

    dc->SetBkMode(oldMode);
    dc->SetTextAlign(oldAlign);
    dc->SelectObject(std::move(keptBrush));
    dc->SelectObject(std::move(keptPen));
    dc->SelectObject(std::move(keptFont));
}

// The scale argument is unused: the rectangle keeps its size, and the label tells how much of the
// world its width covers.
void CGeoViewPort::DrawFixedSizeScaleBar(gdi::HDC dc, const RECT& rect, double, const char* unit)
{
    if (!dc)
        return;
    const int oldMode = dc->SetBkMode(TRANSPARENT);
    const std::uint32_t oldAlign = dc->SetTextAlign(TA_RIGHT | TA_TOP);
    gdi::HBRUSH keptBrush = dc->SelectObject(gdi::CreateSolidBrush(RGB(128, 128, 192)));
    gdi::HPEN keptPen = dc->SelectObject(gdi::CreatePen(PS_SOLID, 2, RGB(192, 192, 192)));
    gdi::HFONT keptFont = dc->SelectObject(gdi::CreateFontIndirect(ArialFont(12, 6, FW_BOLD)));
    dc->Rectangle(rect.left, rect.top, rect.right, rect.bottom);
    dc->SetTextColor(RGB(255, 255, 255));
    const double length = ClientToWorld(rect.right - rect.left);
    const std::string u = UnitOf(unit);
    // A length of 1234.5 prints as "1.23 Km", while exactly 1000 still prints as "1000.00 m".
    const std::string text = length > 1000 ? Fixed(length * 0.001, 2) + " K" + u : Fixed(length, 2) + " " + u;
    dc->TextOut(rect.right - 3, rect.top, text);
    dc->SetBkMode(oldMode);
    dc->SetTextAlign(oldAlign);
    dc->SelectObject(std::move(keptBrush));
    dc->SelectObject(std::move(keptPen));
    dc->SelectObject(std::move(keptFont));
}

double CGeoViewPort::DisplayScaleTOPaperScale(double zoom) const
{
    const double clientWidth = static_cast<double>(ClientWidth());
    if (clientWidth <= 0)
        return 0;
    double z = zoom;
    // The limits are held in thousandths of the zoom's unit, and zero means no limit. Both tests
    // look at zoom, not z, so the minimum would win if both held.
    if (m_dMaxDisplayScale != 0 && zoom > m_dMaxDisplayScale * 0.001)
        z = m_dMaxDisplayScale * 0.001;
    if (m_dMinDisplayScale != 0 && zoom < m_dMinDisplayScale * 0.001)
        z = m_dMinDisplayScale * 0.001;
    const double halfWidth = clientWidth * z * 0.5;
    // The centre cancels out, leaving clientWidth * z apart from floating-point rounding.
    const double worldWidth = (m_ptCenter.x + halfWidth) - (m_ptCenter.x - halfWidth);
    const double widthCm = clientWidth / gdi::ScreenLogPixelsX() * 2.54;
    const double r = worldWidth / widthCm * 100;
    const double whole = std::trunc(r);
    // Rounds to the nearest whole: the doubled fraction truncates to 1 from a half upwards. At 96
    // pixels per inch, 960 pixels are 25.4 cm; with z = 1, r is 3779.53, n is 3780 and the result
    // 378.
    const double n = whole + std::trunc((r - whole) * 2);
    return n * 0.01 * 10;
}

double CGeoViewPort::PaperScaleTODisplayScale(double paper) const
{
    const double clientWidth = static_cast<double>(ClientWidth());
    const double worldWidth = m_ViewBound.maxx - m_ViewBound.minx;
    if (clientWidth <= 0 || worldWidth == 0)
        return 0;
    // The inverse of DisplayScaleTOPaperScale, taken from the ratio the current view shows; the
    // 0.1 undoes its factor of ten. The limits are not applied here, and its rounding makes a
    // round trip only approximate.
    const double widthCm = clientWidth / gdi::ScreenLogPixelsX() * 2.54;
    return GetDisplayScale() / (worldWidth / widthCm) * paper * 0.1;
}
