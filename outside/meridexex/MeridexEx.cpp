#include "outside/meridexex/MeridexEx.h"

#include "projection/CGeoProjection.h"

namespace {

bool Usable(const double* x, const double* y, const double* z, const double* xo, const double* yo,
            const double* zo, int32_t count)
{
    return count > 0 && x && y && z && xo && yo && zo;
}

// Method of CGeoProjection with the type first and northing-first arrays.
using TypedMethod = void (CGeoProjection::*)(int, double*, double*, double*, double*, double*, double*, long) const;
using PlainMethod = void (CGeoProjection::*)(double*, double*, double*, double*, double*, double*, long) const;

void NorthingFirst(TypedMethod method, int32_t mode, double* x, double* y, double* z, double* xo, double* yo,
                   double* zo, int32_t count)
{
    if (!Usable(x, y, z, xo, yo, zo, count))
        return;
    const CGeoProjection projection;
    (projection.*method)(mode, x, y, z, xo, yo, zo, count);
}

// The caller's x is the easting: the method gets it as y and hands the easting back in its yo.
void EastingFirst(TypedMethod method, int32_t mode, double* x, double* y, double* z, double* xo, double* yo,
                  double* zo, int32_t count)
{
    if (!Usable(x, y, z, xo, yo, zo, count))
        return;
    const CGeoProjection projection;
    (projection.*method)(mode, y, x, z, yo, xo, zo, count);
}

void ZoneToZone(PlainMethod method, double* x, double* y, double* z, double* xo, double* yo, double* zo,
                int32_t count)
{
    if (!Usable(x, y, z, xo, yo, zo, count))
        return;
    const CGeoProjection projection;
    (projection.*method)(x, y, z, xo, yo, zo, count);
}

}  // namespace

extern "C" {

void BesselTM131_To_BesselTM127(double* x, double* y, double* z, double* xo, double* yo, double* zo, int32_t count)
{
    ZoneToZone(&CGeoProjection::convert_BesselTM131_To_BesselTM127, x, y, z, xo, yo, zo, count);
}

void BesselTM129_To_BesselTM127(double* x, double* y, double* z, double* xo, double* yo, double* zo, int32_t count)
{
    ZoneToZone(&CGeoProjection::convert_BesselTM129_To_BesselTM127, x, y, z, xo, yo, zo, count);
}

void BesselTM125_To_BesselTM127(double* x, double* y, double* z, double* xo, double* yo, double* zo, int32_t count)
{
    ZoneToZone(&CGeoProjection::convert_BesselTM125_To_BesselTM127, x, y, z, xo, yo, zo, count);
}

void BesselTM127_To_BesselTM131(double* x, double* y, double* z, double* xo, double* yo, double* zo, int32_t count)
{
    ZoneToZone(&CGeoProjection::convert_BesselTM127_To_BesselTM131, x, y, z, xo, yo, zo, count);
}

void BesselTM127_To_BesselTM129(double* x, double* y, double* z, double* xo, double* yo, double* zo, int32_t count)
{
    ZoneToZone(&CGeoProjection::convert_BesselTM127_To_BesselTM129, x, y, z, xo, yo, zo, count);
}

void BesselTM127_To_BesselTM125(double* x, double* y, double* z, double* xo, double* yo, double* zo, int32_t count)
{
    ZoneToZone(&CGeoProjection::convert_BesselTM127_To_BesselTM125, x, y, z, xo, yo, zo, count);
}

void WGS84Geodetic_to_BesselTM127(int32_t mode, double* x, double* y, double* z, double* xo, double* yo, double* zo, int32_t count)
{
    NorthingFirst(&CGeoProjection::convert_WGS84Geodetic_to_BesselTM127, mode, x, y, z, xo, yo, zo, count);
}

void GRS80Geodetic_to_BesselTM127(int32_t mode, double* x, double* y, double* z, double* xo, double* yo, double* zo, int32_t count)
{
    NorthingFirst(&CGeoProjection::convert_GRS80Geodetic_to_BesselTM127, mode, x, y, z, xo, yo, zo, count);
}

void WGS84UTM_to_BesselTM127(int32_t mode, double* x, double* y, double* z, double* xo, double* yo, double* zo, int32_t count)
{
    NorthingFirst(&CGeoProjection::convert_WGS84UTM52S_to_BesselTM127, mode, x, y, z, xo, yo, zo, count);
}

void GRS80TM127_to_BesselTM127(int32_t mode, double* x, double* y, double* z, double* xo, double* yo, double* zo, int32_t count)
{
    EastingFirst(&CGeoProjection::convert_GRS80TM127_to_BesselTM127, mode, x, y, z, xo, yo, zo, count);
}

void GRS80UTMK_to_BesselTM127(int32_t mode, double* x, double* y, double* z, double* xo, double* yo, double* zo, int32_t count)
{
    EastingFirst(&CGeoProjection::convert_GRS80UTMK_to_BesselTM127, mode, x, y, z, xo, yo, zo, count);
}

void BesselTM127_to_WGS84Geodetic(int32_t mode, double* x, double* y, double* z, double* xo, double* yo, double* zo, int32_t count)
{
    NorthingFirst(&CGeoProjection::convert_BesselTM127_to_WGS84Geodetic, mode, x, y, z, xo, yo, zo, count);
}

void BesselTM127_to_GRS80Geodetic(int32_t mode, double* x, double* y, double* z, double* xo, double* yo, double* zo, int32_t count)
{
    NorthingFirst(&CGeoProjection::convert_BesselTM127_to_GRS80Geodetic, mode, x, y, z, xo, yo, zo, count);
}

void BesselTM127_to_WGS84UTM(int32_t mode, double* x, double* y, double* z, double* xo, double* yo, double* zo, int32_t count)
{
    NorthingFirst(&CGeoProjection::convert_BesselTM127_to_WGS84UTM52S, mode, x, y, z, xo, yo, zo, count);
}

void BesselTM127_to_GRS80TM127(int32_t mode, double* x, double* y, double* z, double* xo, double* yo, double* zo, int32_t count)
{
    EastingFirst(&CGeoProjection::convert_BesselTM127_to_GRS80TM127, mode, x, y, z, xo, yo, zo, count);
}

void BesselTM127_to_GRS80UTMK(int32_t mode, double* x, double* y, double* z, double* xo, double* yo, double* zo, int32_t count)
{
    EastingFirst(&CGeoProjection::convert_BesselTM127_to_GRS80UTMK, mode, x, y, z, xo, yo, zo, count);
}

void BesselTM_to_GRS80UTMK(int32_t zone, int32_t type, double* x, double* y, double* z, double* xo, double* yo, double* zo, int32_t count)
{
    if (!Usable(x, y, z, xo, yo, zo, count))
        return;
    const CGeoProjection projection;
    projection.convert_BesselTM_to_GRS80UTMK(zone, type, x, y, z, xo, yo, zo, count);
}

void BesselTM_to_GRS80TM(int32_t srcZone, int32_t dstZone, int32_t type, double* x, double* y, double* z, double* xo, double* yo, double* zo, int32_t count)
{
    if (!Usable(x, y, z, xo, yo, zo, count))
        return;
    const CGeoProjection projection;
    projection.convert_BesselTM_to_GRS80TM(srcZone, dstZone, type, x, y, z, xo, yo, zo, count);
}

void degree_to_dms(double* value, int32_t count)
{
    if (value && count > 0)
        CGeoProjection::convert_degree_to_dms(value, count);
}

}  // extern "C"
