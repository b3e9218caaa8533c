/*
 * Gives C callers flat coordinate conversions, each carried out by a CGeoProjection method. An
 * exported function packs its six pointers and count into Arrays, and NorthingFirst, EastingFirst
 * or ZoneToZone settles the order in which the arrays reach the method; the two zone-code
 * functions call Run directly. Run refuses unusable arrays, makes a projection for that one call
 * and turns an exception into HUGE_VAL outputs. degree_to_dms has a single array, changed in
 * place, and so does its own checking and catching.
 */
#include "outside/meridexex/MeridexEx.h"

#include "projection/CGeoProjection.h"
#include "projection/ProjSteps.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <exception>

namespace {

// Logs the exception being handled; called only inside a catch block.
void LogCaught(const char* function) noexcept
{
    // The bare throw raises the current exception again so its type can be told apart here; with
    // none being handled it would call std::terminate.
    try {
        throw;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "MeridexEx %s: %s\n", function, e.what());
    } catch (...) {
        std::fprintf(stderr, "MeridexEx %s: unknown error\n", function);
    }
}

// The arguments of one call, grouped so that the check and the failure fill cover the same set;
// the pointers are borrowed from the caller.
struct Arrays {
    double *x, *y, *z, *xo, *yo, *zo;
    int32_t count;
    // All six pointers are needed, z and zo too: a caller with plane points only still has to pass
    // height arrays.
    bool Usable() const { return count > 0 && x && y && z && xo && yo && zo; }
};

// Runs one conversion for a C caller. No exception gets past this frame: it is logged and every
// output becomes HUGE_VAL, as for a system the library refuses.
template <typename Convert>
void Run(const char* function, const Arrays& a, Convert&& convert) noexcept
{
    // Returns before anything is written, so the outputs keep their old contents and FailPoints
    // below can rely on non-null arrays and a positive count.
    if (!a.Usable())
        return;
    try {
        // Made inside the try block so that an exception from its constructor is caught as well.
        const CGeoProjection projection;
        convert(projection);
    } catch (...) {
        LogCaught(function);
        // Overwrites all count points, also those converted before the exception: if the third of
        // 10 points throws, all 10 read HUGE_VAL.
        meridex::FailPoints(a.xo, a.yo, a.zo, a.count);
    }
}

// Method of CGeoProjection with the type first and northing-first arrays.
using TypedMethod = void (CGeoProjection::*)(int, double*, double*, double*, double*, double*, double*, long) const;
using PlainMethod = void (CGeoProjection::*)(double*, double*, double*, double*, double*, double*, long) const;

// Passes the arrays in the caller's order. A method given here has to match TypedMethod exactly,
// const included.
void NorthingFirst(const char* function, TypedMethod method, int32_t mode, const Arrays& a) noexcept
{
    Run(function, a, [&](const CGeoProjection& projection) {
        (projection.*method)(mode, a.x, a.y, a.z, a.xo, a.yo, a.zo, a.count);
    });
}

// The caller's x is the easting: the method gets it as y and hands the easting back in its yo.
void EastingFirst(const char* function, TypedMethod method, int32_t mode, const Arrays& a) noexcept
{
    // With x = 200000 (easting) and y = 500000 (northing), the method reads 500000 as its first
    // coordinate and writes its first result to the caller's yo. Inputs and outputs have to be
    // swapped together, or the result comes back with its axes exchanged.
    Run(function, a, [&](const CGeoProjection& projection) {
        (projection.*method)(mode, a.y, a.x, a.z, a.yo, a.xo, a.zo, a.count);
    });
}

void ZoneToZone(const char* function, PlainMethod method, const Arrays& a) noexcept
{
    Run(function, a, [&](const CGeoProjection& projection) {
        (projection.*method)(a.x, a.y, a.z, a.xo, a.yo, a.zo, a.count);
    });
}

}  // namespace

extern "C" {

void BesselTM131_To_BesselTM127(double* x, double* y, double* z, double* xo, double* yo, double* zo, int32_t count) noexcept
{
    // __func__ is the exported function's own name, so a log line names the function the caller
    // bound.
    ZoneToZone(__func__, &CGeoProjection::convert_BesselTM131_To_BesselTM127, {x, y, z, xo, yo, zo, count});
}

void BesselTM129_To_BesselTM127(double* x, double* y, double* z, double* xo, double* yo, double* zo, int32_t count) noexcept
{
    ZoneToZone(__func__, &CGeoProjection::convert_BesselTM129_To_BesselTM127, {x, y, z, xo, yo, zo, count});
}

void BesselTM125_To_BesselTM127(double* x, double* y, double* z, double* xo, double* yo, double* zo, int32_t count) noexcept
{
    ZoneToZone(__func__, &CGeoProjection::convert_BesselTM125_To_BesselTM127, {x, y, z, xo, yo, zo, count});
}

void BesselTM127_To_BesselTM131(double* x, double* y, double* z, double* xo, double* yo, double* zo, int32_t count) noexcept
{
    ZoneToZone(__func__, &CGeoProjection::convert_BesselTM127_To_BesselTM131, {x, y, z, xo, yo, zo, count});
}

void BesselTM127_To_BesselTM129(double* x, double* y, double* z, double* xo, double* yo, double* zo, int32_t count) noexcept
{
    ZoneToZone(__func__, &CGeoProjection::convert_BesselTM127_To_BesselTM129, {x, y, z, xo, yo, zo, count});
}

void BesselTM127_To_BesselTM125(double* x, double* y, double* z, double* xo, double* yo, double* zo, int32_t count) noexcept
{
    ZoneToZone(__func__, &CGeoProjection::convert_BesselTM127_To_BesselTM125, {x, y, z, xo, yo, zo, count});
}

void WGS84Geodetic_to_BesselTM127(int32_t mode, double* x, double* y, double* z, double* xo, double* yo, double* zo, int32_t count) noexcept
{
    NorthingFirst(__func__, &CGeoProjection::convert_WGS84Geodetic_to_BesselTM127, mode, {x, y, z, xo, yo, zo, count});
}

void GRS80Geodetic_to_BesselTM127(int32_t mode, double* x, double* y, double* z, double* xo, double* yo, double* zo, int32_t count) noexcept
{
    NorthingFirst(__func__, &CGeoProjection::convert_GRS80Geodetic_to_BesselTM127, mode, {x, y, z, xo, yo, zo, count});
}

void WGS84UTM_to_BesselTM127(int32_t mode, double* x, double* y, double* z, double* xo, double* yo, double* zo, int32_t count) noexcept
{
    NorthingFirst(__func__, &CGeoProjection::convert_WGS84UTM52S_to_BesselTM127, mode, {x, y, z, xo, yo, zo, count});
}

void GRS80TM127_to_BesselTM127(int32_t mode, double* x, double* y, double* z, double* xo, double* yo, double* zo, int32_t count) noexcept
{
    EastingFirst(__func__, &CGeoProjection::convert_GRS80TM127_to_BesselTM127, mode, {x, y, z, xo, yo, zo, count});
}

void GRS80UTMK_to_BesselTM127(int32_t mode, double* x, double* y, double* z, double* xo, double* yo, double* zo, int32_t count) noexcept
{
    EastingFirst(__func__, &CGeoProjection::convert_GRS80UTMK_to_BesselTM127, mode, {x, y, z, xo, yo, zo, count});
}

void BesselTM127_to_WGS84Geodetic(int32_t mode, double* x, double* y, double* z, double* xo, double* yo, double* zo, int32_t count) noexcept
{
    NorthingFirst(__func__, &CGeoProjection::convert_BesselTM127_to_WGS84Geodetic, mode, {x, y, z, xo, yo, zo, count});
}

void BesselTM127_to_GRS80Geodetic(int32_t mode, double* x, double* y, double* z, double* xo, double* yo, double* zo, int32_t count) noexcept
{
    NorthingFirst(__func__, &CGeoProjection::convert_BesselTM127_to_GRS80Geodetic, mode, {x, y, z, xo, yo, zo, count});
}

void BesselTM127_to_WGS84UTM(int32_t mode, double* x, double* y, double* z, double* xo, double* yo, double* zo, int32_t count) noexcept
{
    NorthingFirst(__func__, &CGeoProjection::convert_BesselTM127_to_WGS84UTM52S, mode, {x, y, z, xo, yo, zo, count});
}

void BesselTM127_to_GRS80TM127(int32_t mode, double* x, double* y, double* z, double* xo, double* yo, double* zo, int32_t count) noexcept
{
    EastingFirst(__func__, &CGeoProjection::convert_BesselTM127_to_GRS80TM127, mode, {x, y, z, xo, yo, zo, count});
}

void BesselTM127_to_GRS80UTMK(int32_t mode, double* x, double* y, double* z, double* xo, double* yo, double* zo, int32_t count) noexcept
{
    // Easting first here, while BesselTM_to_GRS80UTMK below keeps northing first for the same
    // target system.
    EastingFirst(__func__, &CGeoProjection::convert_BesselTM127_to_GRS80UTMK, mode, {x, y, z, xo, yo, zo, count});
}

void BesselTM_to_GRS80UTMK(int32_t zone, int32_t type, double* x, double* y, double* z, double* xo, double* yo, double* zo, int32_t count) noexcept
{
    // __func__ is taken outside the lambda, since inside it would name the lambda's call operator.
    // Run uses the Arrays for its check and failure fill; the lambda passes the same pointers
    // itself.
    Run(__func__, {x, y, z, xo, yo, zo, count}, [&](const CGeoProjection& projection) {
        projection.convert_BesselTM_to_GRS80UTMK(zone, type, x, y, z, xo, yo, zo, count);
    });
}

void BesselTM_to_GRS80TM(int32_t srcZone, int32_t dstZone, int32_t type, double* x, double* y, double* z, double* xo, double* yo, double* zo, int32_t count) noexcept
{
    Run(__func__, {x, y, z, xo, yo, zo, count}, [&](const CGeoProjection& projection) {
        projection.convert_BesselTM_to_GRS80TM(srcZone, dstZone, type, x, y, z, xo, yo, zo, count);
    });
}

void degree_to_dms(double* value, int32_t count) noexcept
{
    if (!value || count <= 0)
        return;
    try {
        // A static method, so no projection object is made.
        CGeoProjection::convert_degree_to_dms(value, count);
    } catch (...) {
        LogCaught(__func__);
        // The array is both input and output, so after a failure the caller's degrees are gone.
        std::fill_n(value, count, HUGE_VAL);
    }
}

}  // extern "C"
