// Each flat function gives the numbers of the CGeoProjection method it stands for, with the
// coordinates in the positions the program passes them.
#include "outside/meridexex/MeridexEx.h"

#include "projection/CGeoProjection.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

struct Points {
    std::vector<double> x, y, z, xo, yo, zo;
    explicit Points(std::vector<double> first, std::vector<double> second)
        : x(std::move(first)), y(std::move(second)), z(x.size(), 0.0), xo(x.size(), 0.0), yo(x.size(), 0.0),
          zo(x.size(), 0.0)
    {
    }
    int32_t count() const { return static_cast<int32_t>(x.size()); }
};

using Flat = std::function<void(Points&)>;
using Method = std::function<void(const CGeoProjection&, Points&)>;

struct Case {
    const char* name;
    Flat flat;
    Method method;
    bool eastingFirst;               // the flat function takes and gives the easting in x
    std::vector<double> northOrLat;  // what the method takes as x
    std::vector<double> eastOrLon;   // what the method takes as y
};

#define FLAT7(fn) [](Points& p) { fn(p.x.data(), p.y.data(), p.z.data(), p.xo.data(), p.yo.data(), p.zo.data(), p.count()); }
#define FLAT8(fn, mode) \
    [](Points& p) { fn(mode, p.x.data(), p.y.data(), p.z.data(), p.xo.data(), p.yo.data(), p.zo.data(), p.count()); }
#define METHOD7(m) \
    [](const CGeoProjection& g, Points& p) { g.m(p.x.data(), p.y.data(), p.z.data(), p.xo.data(), p.yo.data(), p.zo.data(), p.count()); }
#define METHOD8(m, mode)                                                                                              \
    [](const CGeoProjection& g, Points& p) {                                                                          \
        g.m(mode, p.x.data(), p.y.data(), p.z.data(), p.xo.data(), p.yo.data(), p.zo.data(), p.count());             \
    }

const std::vector<double> kTM127North = {450000, 530000}, kTM127East = {210000, 185000};
const std::vector<double> kLat = {37.5, 36.2}, kLon = {127.1, 128.4};

std::vector<Case> Cases()
{
    return {
        {"BesselTM131_To_BesselTM127", FLAT7(BesselTM131_To_BesselTM127), METHOD7(convert_BesselTM131_To_BesselTM127), false, {450000, 520000}, {200000, 150000}},
        {"BesselTM129_To_BesselTM127", FLAT7(BesselTM129_To_BesselTM127), METHOD7(convert_BesselTM129_To_BesselTM127), false, {450000, 520000}, {200000, 150000}},
        {"BesselTM125_To_BesselTM127", FLAT7(BesselTM125_To_BesselTM127), METHOD7(convert_BesselTM125_To_BesselTM127), false, {450000, 520000}, {200000, 250000}},
        {"BesselTM127_To_BesselTM131", FLAT7(BesselTM127_To_BesselTM131), METHOD7(convert_BesselTM127_To_BesselTM131), false, kTM127North, kTM127East},
        {"BesselTM127_To_BesselTM129", FLAT7(BesselTM127_To_BesselTM129), METHOD7(convert_BesselTM127_To_BesselTM129), false, kTM127North, kTM127East},
        {"BesselTM127_To_BesselTM125", FLAT7(BesselTM127_To_BesselTM125), METHOD7(convert_BesselTM127_To_BesselTM125), false, kTM127North, kTM127East},
        {"WGS84Geodetic_to_BesselTM127", FLAT8(WGS84Geodetic_to_BesselTM127, 1), METHOD8(convert_WGS84Geodetic_to_BesselTM127, 1), false, kLat, kLon},
        {"GRS80Geodetic_to_BesselTM127", FLAT8(GRS80Geodetic_to_BesselTM127, 1), METHOD8(convert_GRS80Geodetic_to_BesselTM127, 1), false, kLat, kLon},
        {"WGS84UTM_to_BesselTM127", FLAT8(WGS84UTM_to_BesselTM127, 1), METHOD8(convert_WGS84UTM52S_to_BesselTM127, 1), false, {4157810, 4100000}, {333145, 350000}},
        {"GRS80TM127_to_BesselTM127", FLAT8(GRS80TM127_to_BesselTM127, 1), METHOD8(convert_GRS80TM127_to_BesselTM127, 1), true, kTM127North, kTM127East},
        {"GRS80UTMK_to_BesselTM127", FLAT8(GRS80UTMK_to_BesselTM127, 1), METHOD8(convert_GRS80UTMK_to_BesselTM127, 1), true, {1950000, 1900000}, {955000, 990000}},
        {"BesselTM127_to_WGS84Geodetic", FLAT8(BesselTM127_to_WGS84Geodetic, 2), METHOD8(convert_BesselTM127_to_WGS84Geodetic, 2), false, kTM127North, kTM127East},
        {"BesselTM127_to_GRS80Geodetic", FLAT8(BesselTM127_to_GRS80Geodetic, 2), METHOD8(convert_BesselTM127_to_GRS80Geodetic, 2), false, kTM127North, kTM127East},
        {"BesselTM127_to_WGS84UTM", FLAT8(BesselTM127_to_WGS84UTM, 2), METHOD8(convert_BesselTM127_to_WGS84UTM52S, 2), false, kTM127North, kTM127East},
        {"BesselTM127_to_GRS80TM127", FLAT8(BesselTM127_to_GRS80TM127, 2), METHOD8(convert_BesselTM127_to_GRS80TM127, 2), true, kTM127North, kTM127East},
        {"BesselTM127_to_GRS80UTMK", FLAT8(BesselTM127_to_GRS80UTMK, 2), METHOD8(convert_BesselTM127_to_GRS80UTMK, 2), true, kTM127North, kTM127East},
        {"BesselTM_to_GRS80UTMK",
         [](Points& p) { BesselTM_to_GRS80UTMK(3, 2, p.x.data(), p.y.data(), p.z.data(), p.xo.data(), p.yo.data(), p.zo.data(), p.count()); },
         [](const CGeoProjection& g, Points& p) { g.convert_BesselTM_to_GRS80UTMK(3, 2, p.x.data(), p.y.data(), p.z.data(), p.xo.data(), p.yo.data(), p.zo.data(), p.count()); },
         false, kTM127North, kTM127East},
        {"BesselTM_to_GRS80TM",
         [](Points& p) { BesselTM_to_GRS80TM(2, 2, 2, p.x.data(), p.y.data(), p.z.data(), p.xo.data(), p.yo.data(), p.zo.data(), p.count()); },
         [](const CGeoProjection& g, Points& p) { g.convert_BesselTM_to_GRS80TM(2, 2, 2, p.x.data(), p.y.data(), p.z.data(), p.xo.data(), p.yo.data(), p.zo.data(), p.count()); },
         false, kTM127North, kTM127East},
    };
}

TEST(MeridexEx, FlatFunctionsGiveTheMethodsNumbersInTheProgramsPositions)
{
    const CGeoProjection g;
    for (const Case& c : Cases()) {
        Points method(c.northOrLat, c.eastOrLon);
        c.method(g, method);
        // the program passes the easting as x to the four GRS80 TM127 and UTM-K functions
        Points flat = c.eastingFirst ? Points(c.eastOrLon, c.northOrLat) : Points(c.northOrLat, c.eastOrLon);
        c.flat(flat);
        const std::vector<double>& north = c.eastingFirst ? flat.yo : flat.xo;
        const std::vector<double>& east = c.eastingFirst ? flat.xo : flat.yo;
        EXPECT_EQ(north, method.xo) << c.name;
        EXPECT_EQ(east, method.yo) << c.name;
        EXPECT_EQ(flat.zo, method.zo) << c.name;
        EXPECT_NE(method.xo[0], 0.0) << c.name;  // it did convert
    }
}

TEST(MeridexEx, EastingFirstAsTheBoreholePageReadsIt)
{
    // Bessel TM127 easting 200000, northing 500000 to GRS80 TM127 with mode 2 (10.405" added to the
    // longitude first), against the PROJ pipeline of the projection tests: 200068.817588 east,
    // 500304.799538 north
    double x = 200000, y = 500000, z = 0, xo = 0, yo = 0, zo = 0;
    BesselTM127_to_GRS80TM127(2, &x, &y, &z, &xo, &yo, &zo, 1);
    EXPECT_NEAR(xo, 200068.817588, 1e-3);
    EXPECT_NEAR(yo, 500304.799538, 1e-3);

    double bx = xo, by = yo, bz = zo, bxo = 0, byo = 0, bzo = 0;  // the height above GRS80 goes back too
    GRS80TM127_to_BesselTM127(1, &bx, &by, &bz, &bxo, &byo, &bzo, 1);
    EXPECT_NEAR(bxo, 200000, 1e-3);
    EXPECT_NEAR(byo, 500000, 1e-3);
}

// The metadata section's calls: northing first, three-element arrays, the box widened by 3 m, type 2.
// printf "209997 449997 0 0\n210503 450503 0 0\n" | cct -d 6 +proj=pipeline
//   +step +inv +proj=tmerc +ellps=bessel +lon_0=127 +lat_0=38 +x_0=200000 +y_0=500000
//   +step +proj=unitconvert +xy_in=rad +xy_out=deg +step +proj=affine +xoff=0.0028902777777777776
//   +step +proj=unitconvert +xy_in=deg +xy_out=rad +step +proj=cart +ellps=bessel
//   +step +proj=molobadekas +x=-145.907 +y=505.034 +z=685.756 +rx=-1.162 +ry=2.347 +rz=1.592 +s=6.342
//         +px=-3159521.31 +py=4068151.32 +pz=3748113.85 +convention=coordinate_frame
//   +step +inv +proj=cart +ellps=GRS80 +step +proj=tmerc +ellps=GRS80 +lon_0=127.5 +lat_0=38 +k_0=0.9996 +x_0=1000000 +y_0=2000000
// The GRS80 TM127 point ends in "+step +proj=tmerc +ellps=GRS80 +lon_0=127 +lat_0=38 +x_0=200000 +y_0=500000"
// instead (printf "200000 500000 0 0\n" | cct -d 6 ...).
TEST(MeridexEx, IdentificationSectionCalls)
{
    // record box: west 450000, east 450500 (x); south 210000, north 210500 (y); origin code 2; two points
    double x[3] = {450000 - 3, 450500 + 3, 0}, y[3] = {210000 - 3, 210500 + 3, 0}, z[3] = {0, 0, 0};
    double xo[3] = {0, 0, 0}, yo[3] = {0, 0, 0}, zo[3] = {0, 0, 0};
    BesselTM_to_GRS80UTMK(2, 2, x, y, z, xo, yo, zo, 2);
    EXPECT_NEAR(xo[0], 1950386.191461, 1e-3);  // x stays x
    EXPECT_NEAR(yo[0], 965898.196041, 1e-3);
    EXPECT_NEAR(xo[1], 1950889.302142, 1e-3);
    EXPECT_NEAR(yo[1], 966406.671073, 1e-3);
    EXPECT_EQ(xo[2], 0);  // only the counted points
    EXPECT_EQ(yo[2], 0);

    // wizard: one borehole, Bessel TM127 to GRS80 TM127
    double bx[3] = {500000, 0, 0}, by[3] = {200000, 0, 0}, bz[3] = {0, 0, 0};
    double bxo[3] = {0, 0, 0}, byo[3] = {0, 0, 0}, bzo[3] = {0, 0, 0};
    BesselTM_to_GRS80TM(2, 2, 2, bx, by, bz, bxo, byo, bzo, 1);
    EXPECT_NEAR(bxo[0], 500304.799538, 1e-3);
    EXPECT_NEAR(byo[0], 200068.817588, 1e-3);
    EXPECT_EQ(bxo[1], 0);
}

TEST(MeridexEx, DegreeToDms)
{
    double values[] = {127.5, 37.25, -33.5};
    degree_to_dms(values, 3);
    EXPECT_EQ(values[0], 127.3);
    EXPECT_NEAR(values[1], 37.15, 1e-12);
    EXPECT_EQ(values[2], -33.3);
    double untouched = 127.5;
    degree_to_dms(&untouched, 0);
    degree_to_dms(nullptr, 5);
    EXPECT_EQ(untouched, 127.5);
}

TEST(MeridexEx, NullArraysOrNoPointsConvertNothing)
{
    double x = 450000, y = 210000, z = 0, xo = -1, yo = -1, zo = -1;
    BesselTM127_to_GRS80TM127(2, &x, &y, &z, &xo, &yo, &zo, 0);
    BesselTM127_to_GRS80TM127(2, &x, &y, &z, &xo, &yo, &zo, -4);
    BesselTM127_to_GRS80TM127(2, &x, &y, &z, nullptr, &yo, &zo, 1);
    BesselTM127_To_BesselTM125(nullptr, &y, &z, &xo, &yo, &zo, 1);
    BesselTM_to_GRS80TM(2, 2, 2, &x, &y, nullptr, &xo, &yo, &zo, 1);
    BesselTM_to_GRS80UTMK(0, 2, &x, &y, &z, &xo, &yo, &zo, 1);  // no origin 0: nothing converted
    EXPECT_EQ(x, 450000);
    EXPECT_EQ(y, 210000);
    EXPECT_EQ(xo, -1);
    EXPECT_EQ(yo, -1);
    EXPECT_EQ(zo, -1);
}

}  // namespace
