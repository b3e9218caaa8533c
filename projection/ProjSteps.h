// The PROJ side of Meridex: one PROJ context per thread (network off), projection objects built
// from parameter texts, and the four projection steps over the caller's arrays.
#pragma once

#include "projection/CoordInfo.h"

#include <string>

namespace meridex {

inline constexpr double kDegToRad = 0.017453292519943295;
inline constexpr double kRadToDeg = 57.29577951308232;

// Builds a PROJ object from a parameter text; null when PROJ refuses the text.
PJconstsPtr CreateFromText(const std::string& text);

// True when each text piece of the record that goes into a parameter text as it stands (projection,
// ellipsoid, prime meridian, central longitude and latitude, zone, datum) is one word: no blank or
// other control character, no "+" and no "=", any of which would let the piece add PROJ options of
// its own (grid files, init files, pipelines). The numeric pieces are read as numbers and written
// back, so they never carry text into the parameter text.
bool PlainTextPieces(const CoordInfo& info);

// "+proj=cart" on the ellipsoid of a record (its ellipsoid and datum pieces); empty, which PROJ
// refuses, for a record whose pieces are not plain.
std::string GeocentricText(const CoordInfo& info);

// Semi-major axis and squared eccentricity of the ellipsoid of a "+proj=cart" object.
struct EllipsoidShape {
    double a = 0;
    double es = 0;
};
EllipsoidShape ShapeOf(PJconsts* cart);
bool SameEllipsoid(const EllipsoidShape& p, const EllipsoidShape& q);

// A point the steps below cannot convert gets HUGE_VAL, PROJ's own mark, in all three of its outputs,
// and a point that comes in with such a mark keeps it through every later step.

// Every one of the n points failed: all three outputs HUGE_VAL.
void FailPoints(double* xo, double* yo, double* zo, long n);
// A point with an output that is not a finite number failed: all three of its outputs become HUGE_VAL.
void MarkFailedPoints(double* xo, double* yo, double* zo, long n);

// Latitude x, longitude y (degrees) to northing xo, easting yo; zo = z. Inputs read whole per point.
void StepForward(PJconsts* proj, const double* x, const double* y, const double* z, double* xo, double* yo, double* zo, long n);
// Northing x, easting y to latitude xo, longitude yo (degrees); zo = z.
void StepInverse(PJconsts* proj, const double* x, const double* y, const double* z, double* xo, double* yo, double* zo, long n);
// Latitude x, longitude y (degrees), height z to X xo, Y yo, Z zo; x, y, z are left holding Y, X, Z.
void StepToGeocentric(PJconsts* cart, double* x, double* y, double* z, double* xo, double* yo, double* zo, long n);
// X x, Y y, Z z to latitude xo, longitude yo (degrees), height zo; x, y, z are left holding the
// longitude and latitude in radians and the height.
void StepToGeodetic(PJconsts* cart, double* x, double* y, double* z, double* xo, double* yo, double* zo, long n);

}  // namespace meridex
