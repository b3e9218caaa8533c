// Angle and length converters and the Bessel TM origin-to-origin conversions.
#include "projection/CGeoProjection.h"

#include "tests/projection/PointArrays.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Checks CGeoProjection's converters against fixed expected values. The static unit converters
// rewrite an array in place and return its pointer, so these tests work on a copy of each input.
// The zone conversions are const members that read three arrays and write three others, and
// PointArrays supplies all six. Both directions are covered: a result is fed to the opposite
// conversion and must come back to its start. Counts of zero or less must change nothing.
TEST(CGeoProjectionUnits, DegreesToPackedDms)
{
    struct Case {
        double in, out;
    };
    // Packed form puts minutes in the first two decimals and seconds in the next two: 127.5125 has
    // 0.5125 * 60 = 30.75 minutes, so 30 minutes 45 seconds, giving 127.3045. A negative angle
    // packs its magnitude and keeps the sign.
    const Case cases[] = {{127.5, 127.3}, {-127.5, -127.3}, {36.0, 36.0}, {127.5125, 127.3045}, {0.0, 0.0}};
    for (const Case& c : cases) {
        double v = c.in;
        EXPECT_EQ(CGeoProjection::convert_degree_to_dms(&v, 1), &v);
        EXPECT_NEAR(v, c.out, 1e-12) << c.in;
    }
    // Compared without tolerance: the result must be the very double that the literal 127.3 gives.
    double exact = 127.5;
    CGeoProjection::convert_degree_to_dms(&exact, 1);
    EXPECT_EQ(exact, 127.3);
    double radians = 127.5 * M_PI / 180;
    CGeoProjection::convert_radian_to_dms(&radians, 1);
    EXPECT_NEAR(radians, 127.3, 1e-12);
}

// The packed form is read as the decimal it stands for: 127.3 is 127 degrees 30 minutes exactly, not
// 29 minutes and 59.99... seconds as a split of the binary value would make it.
TEST(CGeoProjectionUnits, PackedDmsToDegrees)
{
    struct Case {
        double in, out;
    };
    // Two decimals are always minutes, so 37.5 reads as 37.50 and gives 37 + 50/60. Digits past
    // the fourth are fractions of a second: 127.304512 holds 45.12 seconds.
    const Case cases[] = {
        {127.3, 127.5},
        {-127.3, -127.5},
        {127.3045, 127.5125},
        {37.5, 37.833333333333336},  // 50 minutes
        {127.7, 128.16666666666666},  // 70 minutes are taken as they are
        {36.0, 36.0},
        {127.304512, 127.0 + 30.0 / 60 + 45.12 / 3600},
        {127.305, 127.0 + 30.0 / 60 + 50.0 / 3600},
        {0.0001, 1.0 / 3600},
    };
    for (const Case& c : cases) {
        double v = c.in;
        EXPECT_EQ(CGeoProjection::convert_dms_to_degree(&v, 1), &v);
        EXPECT_NEAR(v, c.out, 1e-12) << c.in;
    }
    double v = 127.3;
    CGeoProjection::convert_dms_to_degree(&v, 1);
    EXPECT_EQ(v, 127.5);

    // degrees to packed and back
    for (double degrees : {127.5, 37.25, 126.75, -33.5, 38.0}) {
        // The round trip must be exact, for instance 37.25 to 37.15 and back to 37.25; an error in
        // the last bit fails here.
        double w = degrees;
        CGeoProjection::convert_degree_to_dms(&w, 1);
        CGeoProjection::convert_dms_to_degree(&w, 1);
        EXPECT_EQ(w, degrees);
    }
    double r = 127.3;
    CGeoProjection::convert_dms_to_radian(&r, 1);
    EXPECT_DOUBLE_EQ(r, 127.5 * 0.017453292519943295);

    // 1e300 has no fractional part as a double, so there are no minutes to split off and it must
    // come back unchanged.
    double odd[] = {INFINITY, NAN, 1e300, 5e-324};
    CGeoProjection::convert_dms_to_degree(odd, 4);  // no crash, nothing undefined
    EXPECT_TRUE(std::isinf(odd[0]));
    EXPECT_TRUE(std::isnan(odd[1]));
    EXPECT_EQ(odd[2], 1e300);
}

TEST(CGeoProjectionUnits, LengthsAndAngles)
{
    using Converter = double* (*)(double*, long);
    struct Case {
        Converter convert;
        double in, out;
    };
    const Case cases[] = {
        {CGeoProjection::convert_km_to_m, 1.5, 1500},   {CGeoProjection::convert_m_to_mm, 1.5, 1500},
        {CGeoProjection::convert_m_to_km, 1500, 1.5},   {CGeoProjection::convert_mm_to_m, 1500, 1.5},
        {CGeoProjection::convert_cm_to_m, 250, 2.5},    {CGeoProjection::convert_m_to_cm, 2.5, 250},
        {CGeoProjection::convert_degree_to_radian, 180, M_PI},
        {CGeoProjection::convert_radian_to_degree, M_PI, 180},
    };
    for (const Case& c : cases) {
        // Two equal elements show that the converter goes on past the first one.
        double v[2] = {c.in, c.in};
        EXPECT_EQ(c.convert(v, 2), v);
        EXPECT_DOUBLE_EQ(v[0], c.out);
        EXPECT_DOUBLE_EQ(v[1], c.out);
        double untouched = c.in;
        c.convert(&untouched, 0);
        c.convert(&untouched, -3);
        EXPECT_EQ(untouched, c.in);
    }
}

// printf "210000 450000 0 0\n180000 550000 7 0\n" | cct -d 6 +proj=pipeline
//   +step +inv +proj=tmerc +ellps=bessel +lon_0=127 +lat_0=38 +x_0=200000 +y_0=500000
//   +step +proj=tmerc +ellps=bessel +lon_0=125 +lat_0=38 +x_0=200000 +y_0=500000     (129 and 131 likewise)
TEST(CGeoProjectionZoneToZone, AgainstPROJAndBack)
{
    const CGeoProjection g;
    struct Case {
        const char* what;
        void (CGeoProjection::*there)(double*, double*, double*, double*, double*, double*, long) const;
        void (CGeoProjection::*back)(double*, double*, double*, double*, double*, double*, long) const;
        // Northing comes first, matching x in the arrays, whereas the cct input above lists
        // easting first.
        double north, east;
    };
    const Case cases[] = {
        {"125", &CGeoProjection::convert_BesselTM127_To_BesselTM125, &CGeoProjection::convert_BesselTM125_To_BesselTM127,
         452093.068935, 386724.109393},
        {"129", &CGeoProjection::convert_BesselTM127_To_BesselTM129, &CGeoProjection::convert_BesselTM129_To_BesselTM127,
         451667.353460, 33279.053634},
        {"131", &CGeoProjection::convert_BesselTM127_To_BesselTM131, &CGeoProjection::convert_BesselTM131_To_BesselTM127,
         457100.811279, -143494.546663},
    };
    for (const Case& c : cases) {
        // Moving the central meridian west to 125 raises the easting from 210000 to about 386724;
        // moving it east to 131 makes it negative.
        PointArrays a({450000}, {210000}, {3});
        const PointArrays before = a;
        (g.*c.there)(MERIDEX_ARGS(a), a.n());
        EXPECT_NEAR(a.xo[0], c.north, 1e-3) << c.what;
        EXPECT_NEAR(a.yo[0], c.east, 1e-3) << c.what;
        EXPECT_EQ(a.zo[0], 3);
        EXPECT_EQ(a.x, before.x);  // the inputs stay as they were
        EXPECT_EQ(a.y, before.y);

        // The outputs become inputs of a fresh set whose own outputs start at the sentinel, so the
        // return check cannot pass on leftover values.
        PointArrays b(a.xo, a.yo, a.zo);
        (g.*c.back)(MERIDEX_ARGS(b), b.n());
        EXPECT_NEAR(b.xo[0], 450000, 1e-3) << c.what;
        EXPECT_NEAR(b.yo[0], 210000, 1e-3) << c.what;
    }

    // second point of the 125 table, and the same arrays for input and output
    std::vector<double> x = {550000}, y = {180000}, z = {7};
    // With shared arrays, a point's coordinates must all be read before its results overwrite
    // them.
    g.convert_BesselTM127_To_BesselTM125(x.data(), y.data(), z.data(), x.data(), y.data(), z.data(), 1);
    EXPECT_NEAR(x[0], 551460.757728, 1e-3);
    EXPECT_NEAR(y[0], 354570.138726, 1e-3);
    EXPECT_EQ(z[0], 7);

    PointArrays none({450000}, {210000}, {3});
    const PointArrays before = none;
    // The count is given outright because n() would be 1 here.
    g.convert_BesselTM127_To_BesselTM125(MERIDEX_ARGS(none), 0);
    g.convert_BesselTM125_To_BesselTM127(MERIDEX_ARGS(none), -1);
    // Compares all six arrays, so the outputs must still hold the sentinel.
    EXPECT_EQ(none, before);
}

}  // namespace
