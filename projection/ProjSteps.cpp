/*
 * Turns coordinate records into PROJ objects and runs arrays of points through them. A record's
 * text pieces are checked and joined into a parameter text, which becomes an object on the calling
 * thread's own PROJ context. The steps convert between degrees and radians, and between
 * latitude-first order and PROJ's longitude-first order, let PROJ overwrite the arrays in place,
 * and then mark the points that failed. Failure shows as a null pointer, an empty text or HUGE_VAL
 * outputs.
 */
#include "projection/ProjSteps.h"

#include <proj.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <memory>

void PJconstsDeleter::operator()(PJconsts* pj) const noexcept
{
    if (pj)
        proj_destroy(pj);
}

namespace meridex {

namespace {

struct ContextDeleter {
    void operator()(PJ_CONTEXT* ctx) const noexcept
    {
        if (ctx)
            proj_context_destroy(ctx);
    }
};
using ContextPtr = std::unique_ptr<PJ_CONTEXT, ContextDeleter>;

// One context per thread: network access off (results never depend on downloads), no log output.
ContextPtr MakeContext()
{
    ContextPtr ctx(proj_context_create());
    // PROJ takes a null context to mean its default one, so without this check the settings would
    // land there.
    if (ctx) {
        proj_context_set_enable_network(ctx.get(), 0);
        proj_log_level(ctx.get(), PJ_LOG_NONE);
    }
    return ctx;
}

PJ_CONTEXT* Context()
{
    // Made on the thread's first call and kept until the thread ends; a failed creation is kept
    // too, as null.
    thread_local const ContextPtr context = MakeContext();
    return context.get();
}

// A character that would end the piece or start another option in a parameter text: a blank (also
// one that only the current locale counts as such), a control character, "+" or "=".
bool BreaksPiece(char c)
{
    // std::isspace is undefined for negative values, which a plain char can hold for bytes above
    // 0x7f.
    const auto u = static_cast<unsigned char>(c);
    return u <= 0x20 || u == 0x7f || std::isspace(u) || c == '+' || c == '=';
}

bool PlainPiece(const std::string& piece)
{
    return std::none_of(piece.begin(), piece.end(), BreaksPiece);
}

constexpr size_t kStride = sizeof(double);

}  // namespace

// The object stays bound to the calling thread's context, so it must not outlive that thread.
PJconstsPtr CreateFromText(const std::string& text)
{
    if (text.empty())
        return nullptr;
    PJ_CONTEXT* ctx = Context();
    if (!ctx)
        return nullptr;
    return PJconstsPtr(proj_create(ctx, text.c_str()));
}

bool PlainTextPieces(const CoordInfo& info)
{
    const std::string* pieces[] = {&info.Projection, &info.Ellipsoid, &info.Prime_Meridian, &info.Central_Longitude,
                                   &info.Central_Latitude, &info.Zone, &info.Datum};
    return std::all_of(std::begin(pieces), std::end(pieces), [](const std::string* piece) { return PlainPiece(*piece); });
}

std::string GeocentricText(const CoordInfo& info)
{
    if (!PlainTextPieces(info))
        return {};
    std::string text = "+proj=cart";
    if (!info.Ellipsoid.empty())
        text += " +ellps=" + info.Ellipsoid;
    if (!info.Datum.empty())
        text += " +datum=" + info.Datum;
    return text;
}

EllipsoidShape ShapeOf(PJconsts* cart)
{
    // X on the equator at the prime meridian is the semi-major axis; Z at the pole the semi-minor.
    PJ_COORD equator = proj_coord(0, 0, 0, 0);
    PJ_COORD pole = proj_coord(0, M_PI / 2, 0, 0);
    equator = proj_trans(cart, PJ_FWD, equator);
    pole = proj_trans(cart, PJ_FWD, pole);
    EllipsoidShape shape;
    shape.a = equator.xyz.x;
    const double b = pole.xyz.z;
    // Equals 1 - b²/a², factored so that two nearly equal squares are not subtracted. With a =
    // 6378137 and b = 6356752.314 it gives about 0.0066944.
    shape.es = (shape.a - b) * (shape.a + b) / (shape.a * shape.a);
    return shape;
}

bool SameEllipsoid(const EllipsoidShape& p, const EllipsoidShape& q)
{
    // The tolerance absorbs rounding in ShapeOf yet keeps GRS80 and WGS84 apart: same a, but es
    // differs by about 3.3e-11.
    return p.a == q.a && std::fabs(p.es - q.es) <= 5e-12;
}

void FailPoints(double* xo, double* yo, double* zo, long n)
{
    for (long i = 0; i < n; ++i)
        xo[i] = yo[i] = zo[i] = HUGE_VAL;
}

void MarkFailedPoints(double* xo, double* yo, double* zo, long n)
{
    for (long i = 0; i < n; ++i)
        if (!std::isfinite(xo[i]) || !std::isfinite(yo[i]) || !std::isfinite(zo[i]))
            xo[i] = yo[i] = zo[i] = HUGE_VAL;
}

void StepForward(PJconsts* proj, const double* x, const double* y, const double* z, double* xo, double* yo, double* zo, long n)
{
    // A negative n would become a huge count when cast to size_t below.
    if (n <= 0)
        return;
    for (long i = 0; i < n; ++i) {
        // All three inputs are read before any output is written, so the outputs may be the input
        // arrays.
        const double lat = x[i], lon = y[i], h = z[i];
        yo[i] = lon * kDegToRad;
        xo[i] = lat * kDegToRad;
        zo[i] = h;
    }
    // Heights are not handed to PROJ, so zo keeps the input z. The strides are in bytes.
    proj_trans_generic(proj, PJ_FWD, yo, kStride, static_cast<size_t>(n), xo, kStride, static_cast<size_t>(n),
                       nullptr, 0, 0, nullptr, 0, 0);
    MarkFailedPoints(xo, yo, zo, n);
}

void StepInverse(PJconsts* proj, const double* x, const double* y, const double* z, double* xo, double* yo, double* zo, long n)
{
    if (n <= 0)
        return;
    for (long i = 0; i < n; ++i) {
        const double north = x[i], east = y[i], h = z[i];
        yo[i] = east;
        xo[i] = north;
        zo[i] = h;
    }
    proj_trans_generic(proj, PJ_INV, yo, kStride, static_cast<size_t>(n), xo, kStride, static_cast<size_t>(n),
                       nullptr, 0, 0, nullptr, 0, 0);
    // An infinite value stays infinite when scaled, so failed points are still recognised
    // afterwards.
    for (long i = 0; i < n; ++i) {
        xo[i] *= kRadToDeg;
        yo[i] *= kRadToDeg;
    }
    MarkFailedPoints(xo, yo, zo, n);
}

void StepToGeocentric(PJconsts* cart, double* x, double* y, double* z, double* xo, double* yo, double* zo, long n)
{
    if (n <= 0)
        return;
    for (long i = 0; i < n; ++i) {
        x[i] *= kDegToRad;
        y[i] *= kDegToRad;
    }
    // longitude, latitude, height in place become X, Y, Z
    proj_trans_generic(cart, PJ_FWD, y, kStride, static_cast<size_t>(n), x, kStride, static_cast<size_t>(n),
                       z, kStride, static_cast<size_t>(n), nullptr, 0, 0);
    // PROJ left X in y and Y in x. xo must not be the x array, or yo would receive X.
    for (long i = 0; i < n; ++i) {
        xo[i] = y[i];
        yo[i] = x[i];
        zo[i] = z[i];
    }
    MarkFailedPoints(xo, yo, zo, n);
}

void StepToGeodetic(PJconsts* cart, double* x, double* y, double* z, double* xo, double* yo, double* zo, long n)
{
    if (n <= 0)
        return;
    // X, Y, Z in place become longitude, latitude (radians), height
    proj_trans_generic(cart, PJ_INV, x, kStride, static_cast<size_t>(n), y, kStride, static_cast<size_t>(n),
                       z, kStride, static_cast<size_t>(n), nullptr, 0, 0);
    // Here too xo must not be x, whose longitude is still needed for yo.
    for (long i = 0; i < n; ++i) {
        xo[i] = y[i] * kRadToDeg;
        yo[i] = x[i] * kRadToDeg;
        zo[i] = z[i];
    }
    MarkFailedPoints(xo, yo, zo, n);
}

}  // namespace meridex
