#include "projection/ProjSteps.h"

#include <proj.h>

#include <cmath>

void PJconstsDeleter::operator()(PJconsts* pj) const noexcept
{
    if (pj)
        proj_destroy(pj);
}

namespace meridex {

namespace {

// One context per thread: network access off (results never depend on downloads), no log output.
class ThreadContext {
public:
    ThreadContext() : ctx_(proj_context_create())
    {
        if (ctx_) {
            proj_context_set_enable_network(ctx_, 0);
            proj_log_level(ctx_, PJ_LOG_NONE);
        }
    }
    ~ThreadContext()
    {
        if (ctx_)
            proj_context_destroy(ctx_);
    }
    ThreadContext(const ThreadContext&) = delete;
    ThreadContext& operator=(const ThreadContext&) = delete;
    PJ_CONTEXT* get() const { return ctx_; }

private:
    PJ_CONTEXT* ctx_;
};

PJ_CONTEXT* Context()
{
    thread_local ThreadContext context;
    return context.get();
}

constexpr size_t kStride = sizeof(double);

}  // namespace

PJconstsPtr CreateFromText(const std::string& text)
{
    if (text.empty())
        return nullptr;
    PJ_CONTEXT* ctx = Context();
    if (!ctx)
        return nullptr;
    return PJconstsPtr(proj_create(ctx, text.c_str()));
}

std::string GeocentricText(const CoordInfo& info)
{
    std::string text = "+proj=cart";
    if (!info.Ellipsoid.empty())
        text += " +ellps=" + info.Ellipsoid;
    if (!info.Datum.empty())
        text += " +datum=" + info.Datum;
    return text;
}

SystemObjects PrepareSystem(const CoordInfo& info, bool withGeocentric)
{
    SystemObjects objects;
    objects.proj = CGeoProjection::Coordinate_Inform_Initialize(info);
    if (objects.proj && withGeocentric)
        objects.cart = CreateFromText(GeocentricText(info));
    return objects;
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
    shape.es = (shape.a - b) * (shape.a + b) / (shape.a * shape.a);
    return shape;
}

bool SameEllipsoid(const EllipsoidShape& p, const EllipsoidShape& q)
{
    return p.a == q.a && std::fabs(p.es - q.es) <= 5e-12;
}

void StepForward(PJconsts* proj, const double* x, const double* y, const double* z, double* xo, double* yo, double* zo, long n)
{
    if (n <= 0)
        return;
    for (long i = 0; i < n; ++i) {
        const double lat = x[i], lon = y[i], h = z[i];
        yo[i] = lon * kDegToRad;
        xo[i] = lat * kDegToRad;
        zo[i] = h;
    }
    proj_trans_generic(proj, PJ_FWD, yo, kStride, static_cast<size_t>(n), xo, kStride, static_cast<size_t>(n),
                       nullptr, 0, 0, nullptr, 0, 0);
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
    for (long i = 0; i < n; ++i) {
        xo[i] *= kRadToDeg;
        yo[i] *= kRadToDeg;
    }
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
    for (long i = 0; i < n; ++i) {
        xo[i] = y[i];
        yo[i] = x[i];
        zo[i] = z[i];
    }
}

void StepToGeodetic(PJconsts* cart, double* x, double* y, double* z, double* xo, double* yo, double* zo, long n)
{
    if (n <= 0)
        return;
    // X, Y, Z in place become longitude, latitude (radians), height
    proj_trans_generic(cart, PJ_INV, x, kStride, static_cast<size_t>(n), y, kStride, static_cast<size_t>(n),
                       z, kStride, static_cast<size_t>(n), nullptr, 0, 0);
    for (long i = 0; i < n; ++i) {
        xo[i] = y[i] * kRadToDeg;
        yo[i] = x[i] * kRadToDeg;
        zo[i] = z[i];
    }
}

}  // namespace meridex
