// Angle and length converters of CGeoProjection, in place over caller-owned arrays.
#include "projection/CGeoProjection.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string_view>

namespace {

constexpr double kDegreesPerRadian = 57.29577951308232;
constexpr double kRadiansPerDegree = 0.017453292519943295;
constexpr double kOneSixtieth = 0.016666666666666666;
constexpr double kOneThreeThousandSixHundredth = 0.0002777777777777778;
constexpr double kMinutesScale = 0.01;
constexpr double kSecondsScale = 0.0001;

// Toward zero into a 32-bit integer; values beyond its range clamp instead of being undefined.
int32_t Truncate32(double v)
{
    if (std::isnan(v))
        return 0;
    if (v >= 2147483647.0)
        return std::numeric_limits<int32_t>::max();
    if (v <= -2147483648.0)
        return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(v);
}

double DegreeToDms(double v)
{
    const int32_t d = Truncate32(v);
    const double f = (v - d) * 60.0;
    const int32_t m = Truncate32(f);
    return (m * kMinutesScale + (f - m) * 60.0 * kSecondsScale) + d;
}

// The packed form is a decimal notation, so it is read from the value's shortest decimal text: 127.3
// is 127 degrees 30 minutes, where splitting the binary value would find 29 minutes and 59.99...
// seconds. Minutes and seconds of 60 or more are taken as they are.
double DmsToDegree(double v)
{
    if (!std::isfinite(v))
        return v;
    char buffer[400];  // room for any double in plain notation
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(v), std::chars_format::fixed);
    const std::string_view text(buffer, static_cast<size_t>(written.ptr - buffer));
    const size_t point = text.find('.');
    const std::string_view whole = text.substr(0, point);
    const std::string_view fraction = point == std::string_view::npos ? std::string_view() : text.substr(point + 1);

    double degrees = 0;
    std::from_chars(whole.data(), whole.data() + whole.size(), degrees);
    const auto digit = [&fraction](size_t i) { return i < fraction.size() ? fraction[i] - '0' : 0; };
    const int minutes = digit(0) * 10 + digit(1);
    // seconds: two whole digits, then their fraction
    std::string seconds_text;
    seconds_text += static_cast<char>('0' + digit(2));
    seconds_text += static_cast<char>('0' + digit(3));
    if (fraction.size() > 4) {
        seconds_text += '.';
        seconds_text += fraction.substr(4);
    }
    double seconds = 0;
    std::from_chars(seconds_text.data(), seconds_text.data() + seconds_text.size(), seconds);

    const double magnitude = (minutes * kOneSixtieth + seconds * kOneThreeThousandSixHundredth) + degrees;
    return v < 0 ? -magnitude : magnitude;
}

template <typename Fn>
double* Each(double* v, long n, Fn fn)
{
    for (long i = 0; i < n; ++i)
        v[i] = fn(v[i]);
    return v;
}

double* Scale(double* v, long n, double factor)
{
    return Each(v, n, [factor](double value) { return value * factor; });
}

}  // namespace

double* CGeoProjection::convert_radian_to_degree(double* v, long n) { return Scale(v, n, kDegreesPerRadian); }
double* CGeoProjection::convert_degree_to_radian(double* v, long n) { return Scale(v, n, kRadiansPerDegree); }

double* CGeoProjection::convert_radian_to_dms(double* v, long n)
{
    return Each(v, n, [](double value) { return DegreeToDms(value * kDegreesPerRadian); });
}

double* CGeoProjection::convert_degree_to_dms(double* v, long n) { return Each(v, n, DegreeToDms); }
double* CGeoProjection::convert_dms_to_degree(double* v, long n) { return Each(v, n, DmsToDegree); }

double* CGeoProjection::convert_dms_to_radian(double* v, long n)
{
    return Each(v, n, [](double value) { return DmsToDegree(value) * kRadiansPerDegree; });
}

double* CGeoProjection::convert_km_to_m(double* v, long n) { return Scale(v, n, 1000.0); }
double* CGeoProjection::convert_m_to_mm(double* v, long n) { return Scale(v, n, 1000.0); }
double* CGeoProjection::convert_m_to_km(double* v, long n) { return Scale(v, n, 0.001); }
double* CGeoProjection::convert_mm_to_m(double* v, long n) { return Scale(v, n, 0.001); }
double* CGeoProjection::convert_cm_to_m(double* v, long n) { return Scale(v, n, 0.01); }
double* CGeoProjection::convert_m_to_cm(double* v, long n) { return Scale(v, n, 100.0); }
