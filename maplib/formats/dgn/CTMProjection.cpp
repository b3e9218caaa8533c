/*
 * Converts between longitude and latitude in radians and the plane coordinates of a Transverse
 * Mercator projection, and moves points from one belt to another. Setup stores the ellipsoid,
 * scale, origin and offsets and derives the series terms that the other methods read, so it must
 * run first. MoveBetween sets up the source belt, inverts the point, sets up the target belt and
 * projects again. The object is therefore left set to the target belt, and threads must not share
 * one without a lock.
 */
#include "maplib/formats/dgn/CTMProjection.h"

#include <cmath>

namespace {
// Slightly below the true value, so a latitude at the pole fails the test in Inverse and avoids
// dividing by a cosine near zero.
constexpr double HalfPi = 1.570796326794895;
}

// The result is for a semi-major axis of 1; callers multiply by a.
double CTMProjection::MeridianDistance(double phi) const
{
    return e0 * phi - e1 * std::sin(2 * phi) + e2 * std::sin(4 * phi) - e3 * std::sin(6 * phi);
}

void CTMProjection::Setup(double aIn, double bIn, double k0In, double lon0In, double lat0In, double fn, double fe)
{
    a = aIn;
    b = bIn;
    k0 = k0In;
    lon0 = lon0In;
    lat0 = lat0In;
    falseNorthing = fn;
    falseEasting = fe;
    es = 1 - (b / a) * (b / a);
    e = std::sqrt(es);
    e0 = 1 - 0.25 * es * (1 + es / 16 * (3 + 1.25 * es));
    e1 = 0.375 * es * (1 + 0.25 * es * (1 + 0.46875 * es));
    e2 = 0.05859375 * es * es * (1 + 0.75 * es);
    e3 = es * es * es * (35.0 / 3072.0);
    // Needs e0 to e3 from the lines above, since MeridianDistance reads them.
    ml0 = a * MeridianDistance(lat0);
    esp = es / (1 - es);
    spherical = es < 0.00001 ? 1.0 : 0.0;
}

// For a sphere (es = 0) the same series hold with every eccentricity term zero.
void CTMProjection::Forward(double lon, double lat, double* x, double* y)
{
    const double dl = lon - lon0;
    const double sinPhi = std::sin(lat), cosPhi = std::cos(lat), tanPhi = std::tan(lat);
    // The series run in powers of al, so accuracy falls away from the central meridian. At lon0
    // and lat0 the result is exactly the false easting and northing.
    const double al = cosPhi * dl;
    const double als = al * al;
    const double c = esp * cosPhi * cosPhi;
    const double t = tanPhi * tanPhi;
    const double con = 1 - es * sinPhi * sinPhi;
    const double n = a / std::sqrt(con);
    const double ml = a * MeridianDistance(lat);
    *x = k0 * n * al * (1 + als / 6 * (1 - t + c + als / 20 * (5 - 18 * t + t * t + 72 * c - 58 * esp))) + falseEasting;
    *y = k0 * (ml - ml0 +
               n * tanPhi *
                   (als * (0.5 + als / 24 *
                                     (5 - t + 9 * c + 4 * c * c +
                                      als / 30 * (61 - 58 * t + t * t + 600 * c - 330 * esp))))) +
         falseNorthing;
}

void CTMProjection::Inverse(double x, double y, double* lon, double* lat)
{
    x -= falseEasting;
    y -= falseNorthing;
    const double con0 = (ml0 + y / k0) / a;
    double phi = con0;
    bool converged = false;
    // Solves the meridian series for the latitude by repeated correction. The limit of 1e-10
    // radians is about 0.6 mm on the ground.
    for (int round = 0; round < 7; ++round) {
        const double delta =
            (con0 + e1 * std::sin(2 * phi) - e2 * std::sin(4 * phi) + e3 * std::sin(6 * phi)) / e0 - phi;
        phi += delta;
        if (std::fabs(delta) <= 1e-10) {
            converged = true;
            break;
        }
    }
    // The flag is set but not cleared here, and the last phi is still used.
    if (!converged)
        m_bNotConverged = true;
    if (std::fabs(phi) < HalfPi) {
        const double sinPhi = std::sin(phi), cosPhi = std::cos(phi), tanPhi = std::tan(phi);
        const double c = esp * cosPhi * cosPhi;
        const double cs = c * c;
        const double t = tanPhi * tanPhi;
        const double ts = t * t;
        const double con = 1 - es * sinPhi * sinPhi;
        const double n = a / std::sqrt(con);
        const double r = n * (1 - es) / con;
        const double d = x / (n * k0);
        const double ds = d * d;
        *lat = phi - (n * tanPhi * ds / r) *
                         (0.5 - ds / 24 *
                                    (5 + 3 * t + 10 * c - 4 * cs - 9 * esp -
                                     ds / 30 * (61 + 90 * t + 298 * c + 45 * ts - 252 * esp - 3 * cs)));
        *lon = lon0 + d * (1 - ds / 6 * (1 + 2 * t + c - ds / 20 * (5 - 2 * c + 28 * t - 3 * cs + 8 * esp + 24 * ts))) /
                          cosPhi;
    } else {
        *lat = std::copysign(HalfPi, y);
        *lon = lon0;
    }
}

void CTMProjection::MoveBetween(double fromLon0, double toLon0, double x, double y, double* xOut, double* yOut)
{
    double lon = 0, lat = 0;
    Setup(BesselA, BesselB, 1.0, fromLon0, Lat38, 500000, 200000);
    Inverse(x, y, &lon, &lat);
    Setup(BesselA, BesselB, 1.0, toLon0, Lat38, 500000, 200000);
    Forward(lon, lat, xOut, yOut);
}

void CTMProjection::Move129to127(double x, double y, double* xOut, double* yOut)
{
    MoveBetween(Lon129, Lon127, x, y, xOut, yOut);
}

void CTMProjection::Move127to129(double x, double y, double* xOut, double* yOut)
{
    MoveBetween(Lon127, Lon129, x, y, xOut, yOut);
}
