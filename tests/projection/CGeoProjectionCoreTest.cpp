// Projection core: steps on one system, same-ellipsoid test, datum shift, copy step and chains.
// Reference values come from PROJ 9.1 (cct of proj-bin); each table gives the command.
#include "projection/CGeoProjection.h"

#include "tests/projection/PointArrays.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace {

constexpr double kShift = 10.405 / 3600.0;

const char* const kBesselTM127 = "+proj=tmerc +ellps=bessel +lon_0=127 +lat_0=38 +x_0=200000 +y_0=500000";

struct GeodeticLocal {
    double lat, lon, h;      // degrees, metres
    double north, east;      // metres
};

// printf "127 38 0 0\n127.3 37.5 10 0\n126.8 38.4 0 0\n" | cct -d 6 +proj=tmerc +ellps=bessel +lon_0=127 +lat_0=38 +x_0=200000 +y_0=500000
const GeodeticLocal kBesselTM127Points[] = {
    {38.0, 127.0, 0.0, 500000.0, 200000.0},
    {37.5, 127.3, 10.0, 444552.342094, 226524.489227},
    {38.4, 126.8, 0.0, 544414.277244, 182531.437956},
};

TEST(CGeoProjectionCore, GeodeticToLocalAndBackOnBesselTM127)
{
    const CGeoProjection g;
    for (const GeodeticLocal& p : kBesselTM127Points) {
        PointArrays a({p.lat}, {p.lon}, {p.h});
        g.convert_geodetic_to_local(g.Coord_Preset[CGeoProjection::BesselTM127], MERIDEX_ARGS(a), a.n());
        EXPECT_NEAR(a.xo[0], p.north, 1e-6);
        EXPECT_NEAR(a.yo[0], p.east, 1e-6);
        EXPECT_EQ(a.zo[0], p.h);
        EXPECT_EQ(a.x[0], p.lat);  // inputs unchanged
        EXPECT_EQ(a.y[0], p.lon);

        PointArrays b({a.xo[0]}, {a.yo[0]}, {p.h});
        g.convert_local_to_geodetic(g.Coord_Preset[CGeoProjection::BesselTM127], MERIDEX_ARGS(b), b.n());
        EXPECT_NEAR(b.xo[0], p.lat, 1e-10);
        EXPECT_NEAR(b.yo[0], p.lon, 1e-10);
        EXPECT_EQ(b.zo[0], p.h);
    }
}

TEST(CGeoProjectionCore, UtmKOrigin)
{
    // printf "127.5 38 0 0\n127 37.5 0 0\n" | cct -d 6 +proj=tmerc +ellps=GRS80 +lon_0=127.5 +lat_0=38 +k_0=0.9996 +x_0=1000000 +y_0=2000000
    const CGeoProjection g;
    PointArrays a({38.0, 37.5}, {127.5, 127.0}, {0, 0});
    g.convert_geodetic_to_local(g.Coord_Preset[CGeoProjection::GRS80UTMK], MERIDEX_ARGS(a), a.n());
    EXPECT_NEAR(a.xo[0], 2000000.0, 1e-6);
    EXPECT_NEAR(a.yo[0], 1000000.0, 1e-6);
    EXPECT_NEAR(a.xo[1], 1944643.715789, 1e-6);
    EXPECT_NEAR(a.yo[1], 955804.816341, 1e-6);
}

TEST(CGeoProjectionCore, LocalStepsWorkInPlace)
{
    const CGeoProjection g;
    std::vector<double> x = {37.5}, y = {127.3}, z = {10.0};
    g.convert_geodetic_to_local(g.Coord_Preset[1], x.data(), y.data(), z.data(), x.data(), y.data(), z.data(), 1);
    EXPECT_NEAR(x[0], 444552.342094, 1e-6);
    EXPECT_NEAR(y[0], 226524.489227, 1e-6);
    g.convert_local_to_geodetic(g.Coord_Preset[1], x.data(), y.data(), z.data(), x.data(), y.data(), z.data(), 1);
    EXPECT_NEAR(x[0], 37.5, 1e-10);
    EXPECT_NEAR(y[0], 127.3, 1e-10);
    EXPECT_EQ(z[0], 10.0);
}

TEST(CGeoProjectionCore, GeocentricStepsLeaveTheirWorkingValuesInTheInputs)
{
    // printf "127.3 37.5 10 0\n" | cct -d 6 +proj=cart +ellps=bessel
    const CGeoProjection g;
    const CoordInfo bessel = g.Coord_Preset[CGeoProjection::BesselTM127];
    PointArrays a({37.5}, {127.3}, {10.0});
    g.convert_geodetic_to_geocentric(bessel, MERIDEX_ARGS(a), a.n());
    EXPECT_EQ(a.x[0], a.yo[0]);  // the caller's x holds Y, y holds X
    EXPECT_EQ(a.y[0], a.xo[0]);
    EXPECT_EQ(a.z[0], a.zo[0]);
    EXPECT_NEAR(a.xo[0], -3069819.776576, 1e-6);
    EXPECT_NEAR(a.yo[0], 4029714.466810, 1e-6);
    EXPECT_NEAR(a.zo[0], 3861185.679058, 1e-6);

    PointArrays b({a.xo[0]}, {a.yo[0]}, {a.zo[0]});
    g.convert_geocentric_to_geodetic(bessel, MERIDEX_ARGS(b), b.n());
    EXPECT_NEAR(b.xo[0], 37.5, 1e-11);
    EXPECT_NEAR(b.yo[0], 127.3, 1e-11);
    EXPECT_NEAR(b.zo[0], 10.0, 1e-6);
    EXPECT_NEAR(b.x[0], 127.3 * M_PI / 180, 1e-12);  // longitude in radians in x, latitude in y
    EXPECT_NEAR(b.y[0], 37.5 * M_PI / 180, 1e-12);
    EXPECT_NEAR(b.z[0], 10.0, 1e-6);
}

TEST(CGeoProjectionCore, CompareDatumLooksAtTheEllipsoidsOnly)
{
    const CGeoProjection g;
    using G = CGeoProjection;
    struct Case {
        int a, b, same;
    };
    const Case cases[] = {
        {G::BesselTM125, G::BesselUTM52S, 1},
        {G::BesselTM127, G::BesselTMJEJU, 1},
        {G::BesselTM127, G::GRS80TM127, 0},
        {G::BesselUTM52S, G::WGS84UTM52S, 0},
        {G::GRS80UTMK, G::WGS84UTM52S, 0},  // same semi-major axis, eccentricity differs by ~3.3e-11
        {G::GRS80TM127, G::GRS80UTMK, 1},
        {G::WGS84UTM52S, G::WGS84UTM52S, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(g.compare_datum(g.Coord_Preset[c.a], g.Coord_Preset[c.b]), c.same) << c.a << " " << c.b;
        EXPECT_EQ(g.compare_datum(g.Coord_Preset[c.b], g.Coord_Preset[c.a]), c.same) << c.b << " " << c.a;
    }
    // the datum text plays no part
    EXPECT_EQ(g.compare_datum(CGeoProjection::SetDatum(g.Coord_Preset[G::WGS84UTM52S], ""), g.Coord_Preset[G::WGS84UTM52S]), 1);
    // a refused record compares as different
    EXPECT_EQ(g.compare_datum(CoordInfo{}, g.Coord_Preset[0]), 0);
}

TEST(CGeoProjectionCore, DatumShiftTypes)
{
    const CGeoProjection g;
    const double X = -3068045.0, Y = 4037869.0, Z = 3863039.0;
    TransformParameter tp = CGeoProjection::SetParameter_Shift(TransformParameter{}, 10, -20, 30);

    PointArrays plain({X}, {Y}, {Z});
    g.convert_datum(CGeoProjection::SetParameter_Type(tp, 0), MERIDEX_ARGS(plain), 1);
    EXPECT_EQ(plain.xo[0], X);
    EXPECT_EQ(plain.yo[0], Y);
    EXPECT_EQ(plain.zo[0], Z);

    PointArrays shift({X}, {Y}, {Z});
    g.convert_datum(CGeoProjection::SetParameter_Type(tp, 1), MERIDEX_ARGS(shift), 1);
    EXPECT_EQ(shift.xo[0], X + 10);
    EXPECT_EQ(shift.yo[0], Y - 20);
    EXPECT_EQ(shift.zo[0], Z + 30);

    for (int type : {2, 3}) {  // no rotation and no scale: the plain shift
        PointArrays a({X}, {Y}, {Z});
        g.convert_datum(CGeoProjection::SetParameter_Type(tp, type), MERIDEX_ARGS(a), 1);
        EXPECT_NEAR(a.xo[0], X + 10, 1e-8);
        EXPECT_NEAR(a.yo[0], Y - 20, 1e-8);
        EXPECT_NEAR(a.zo[0], Z + 30, 1e-8);
    }

    // type 3 about a zero origin is exactly type 2
    TransformParameter seven = CGeoProjection::SetParameter_Rotation(tp, -1.162, 2.347, 1.592);
    seven = CGeoProjection::SetParameter_Scale(seven, 6.342);
    PointArrays t2({X}, {Y}, {Z}), t3({X}, {Y}, {Z});
    g.convert_datum(CGeoProjection::SetParameter_Type(seven, 2), MERIDEX_ARGS(t2), 1);
    g.convert_datum(CGeoProjection::SetParameter_Type(seven, 3), MERIDEX_ARGS(t3), 1);
    EXPECT_EQ(t2.xo, t3.xo);
    EXPECT_EQ(t2.yo, t3.yo);
    EXPECT_EQ(t2.zo, t3.zo);
    EXPECT_EQ(t2.x[0], X);  // inputs unchanged

    // an unknown type writes nothing
    PointArrays unknown({X}, {Y}, {Z});
    const PointArrays before = unknown;
    g.convert_datum(CGeoProjection::SetParameter_Type(seven, 4), MERIDEX_ARGS(unknown), 1);
    EXPECT_EQ(unknown, before);
}

TEST(CGeoProjectionCore, DatumShiftMatchesPROJMolodenskyBadekas)
{
    // printf "-3068045 4037869 3863039 0\n" | cct -d 6 +proj=molobadekas +x=-145.907 +y=505.034 +z=685.756
    //   +rx=-1.162 +ry=2.347 +rz=1.592 +s=6.342 +px=-3159521.31 +py=4068151.32 +pz=3748113.85 +convention=coordinate_frame
    const CGeoProjection g;
    PointArrays a({-3068045.0}, {4037869.0}, {3863039.0});
    g.convert_datum(g.Transform_Preset[CGeoProjection::BesselToGRS80], MERIDEX_ARGS(a), 1);
    EXPECT_NEAR(a.xo[0], -3068191.868278, 1e-5);
    EXPECT_NEAR(a.yo[0], 4038372.488471, 1e-5);
    EXPECT_NEAR(a.zo[0], 3863726.355135, 1e-5);
}

TEST(CGeoProjectionCore, CopyStepTypes)
{
    const CGeoProjection g;
    struct Case {
        int type;
        double y;
    };
    // unknown types copy plainly
    const Case cases[] = {{0, 127.0}, {1, 127.0 - kShift}, {2, 127.0 + kShift}, {3, 127.0}, {-1, 127.0}};
    for (const Case& c : cases) {
        PointArrays a({0, 0}, {0, 0}, {0, 0});
        a.xo = {38.0, 37.0};
        a.yo = {127.0, 127.0};
        a.zo = {5.0, 6.0};
        const PointArrays outputs = a;
        g.output_to_input(MERIDEX_ARGS(a), a.n(), c.type);
        EXPECT_EQ(a.x, outputs.xo) << c.type;
        EXPECT_EQ(a.y, std::vector<double>(2, c.y)) << c.type;
        EXPECT_EQ(a.z, outputs.zo) << c.type;
        EXPECT_EQ(a.xo, outputs.xo);  // outputs only read
        EXPECT_EQ(a.yo, outputs.yo);
    }
    EXPECT_EQ(127.0 - kShift, 127.0 - 0.0028902777777777776);
}

struct ChainReference {
    double north, east, h;        // Bessel TM127
    double gNorth, gEast, gH;     // GRS80 TM127
};
// printf "200000 500000 0 0\n210000 450000 0 0\n180000 550000 50 0\n" | cct -d 6 +proj=pipeline
//   +step +inv +proj=tmerc +ellps=bessel +lon_0=127 +lat_0=38 +x_0=200000 +y_0=500000 +step +proj=cart +ellps=bessel
//   +step +proj=molobadekas +x=-145.907 +y=505.034 +z=685.756 +rx=-1.162 +ry=2.347 +rz=1.592 +s=6.342
//         +px=-3159521.31 +py=4068151.32 +pz=3748113.85 +convention=coordinate_frame
//   +step +inv +proj=cart +ellps=GRS80 +step +proj=tmerc +ellps=GRS80 +lon_0=127 +lat_0=38 +x_0=200000 +y_0=500000
const ChainReference kBesselToGRS80TM127[] = {
    {500000, 200000, 0, 500304.799299, 199814.989961, 95.142031},
    {450000, 210000, 0, 450305.074775, 209814.178788, 92.298698},
    {550000, 180000, 50, 550304.649059, 179815.899395, 148.240597},
};

TEST(CGeoProjectionCore, LocalToLocalChainMatchesAPROJPipeline)
{
    const CGeoProjection g;
    for (const ChainReference& r : kBesselToGRS80TM127) {
        PointArrays a({r.north}, {r.east}, {r.h});
        g.convert_datum_local_to_local(g.Coord_Preset[CGeoProjection::BesselTM127], g.Coord_Preset[CGeoProjection::GRS80TM127],
                                       g.Transform_Preset[CGeoProjection::BesselToGRS80], MERIDEX_ARGS(a), 1);
        EXPECT_NEAR(a.xo[0], r.gNorth, 1e-3);
        EXPECT_NEAR(a.yo[0], r.gEast, 1e-3);
        EXPECT_NEAR(a.zo[0], r.gH, 1e-3);
        // the inputs hold the target's geodetic coordinates in degrees
        EXPECT_NEAR(a.x[0], 38.0, 0.5);
        EXPECT_NEAR(a.y[0], 127.0, 0.5);
        EXPECT_NEAR(a.z[0], r.gH, 1e-3);
    }
}

TEST(CGeoProjectionCore, LocalToGeodeticChainLeavesRadians)
{
    // cct ... (pipeline above, ending after +inv +proj=cart +ellps=GRS80) -d 12 on "210000 450000 0 0"
    const CGeoProjection g;
    PointArrays a({450000}, {210000}, {0});
    g.convert_datum_local_to_geodetic(g.Coord_Preset[CGeoProjection::BesselTM127], g.Coord_Preset[CGeoProjection::GRS80TM127],
                                      g.Transform_Preset[CGeoProjection::BesselToGRS80], MERIDEX_ARGS(a), 1);
    EXPECT_NEAR(a.xo[0], 37.552214458947, 1e-10);
    EXPECT_NEAR(a.yo[0], 127.111065541955, 1e-10);
    EXPECT_NEAR(a.zo[0], 92.298697908409, 1e-5);
    EXPECT_NEAR(a.x[0], 127.111065541955 * M_PI / 180, 1e-12);
    EXPECT_NEAR(a.y[0], 37.552214458947 * M_PI / 180, 1e-12);

    // geodetic to geodetic and geodetic to local from the Bessel geodetic point
    // printf "210000 450000 0 0\n" | cct -d 12 -I +proj=tmerc +ellps=bessel +lon_0=127 +lat_0=38 +x_0=200000 +y_0=500000
    PointArrays b({37.549415462650}, {127.113177769015}, {0});
    g.convert_datum_geodetic_to_geodetic(g.Coord_Preset[1], g.Coord_Preset[7], g.Transform_Preset[1], MERIDEX_ARGS(b), 1);
    EXPECT_NEAR(b.xo[0], 37.552214458947, 1e-10);
    EXPECT_NEAR(b.yo[0], 127.111065541955, 1e-10);
    PointArrays c({37.549415462650}, {127.113177769015}, {0});
    g.convert_datum_geodetic_to_local(g.Coord_Preset[1], g.Coord_Preset[7], g.Transform_Preset[1], MERIDEX_ARGS(c), 1);
    EXPECT_NEAR(c.xo[0], 450305.074775, 1e-3);
    EXPECT_NEAR(c.yo[0], 209814.178788, 1e-3);
}

TEST(CGeoProjectionCore, ChainOnOneEllipsoidSkipsTheShift)
{
    // Bessel TM127 to Bessel UTM 52 with a shift record that would move points by kilometres
    // printf "210000 450000 0 0\n" | cct -d 6 +proj=pipeline +step +inv +proj=tmerc +ellps=bessel +lon_0=127 +lat_0=38
    //   +x_0=200000 +y_0=500000 +step +proj=utm +zone=52 +ellps=bessel
    const CGeoProjection g;
    const TransformParameter huge = CGeoProjection::SetParameter_Type(CGeoProjection::SetParameter_Shift({}, 5000, 5000, 5000), 1);
    PointArrays a({450000}, {210000}, {0});
    g.convert_datum_local_to_local(g.Coord_Preset[1], g.Coord_Preset[5], huge, MERIDEX_ARGS(a), 1);
    EXPECT_NEAR(a.xo[0], 4157081.563180, 1e-3);
    EXPECT_NEAR(a.yo[0], 333345.742013, 1e-3);
    EXPECT_NEAR(a.zo[0], 0.0, 1e-6);
}

// Every operation with a count of 0 or less changes nothing.
TEST(CGeoProjectionCore, NonPositiveCountChangesNothing)
{
    const CGeoProjection g;
    const CoordInfo b = g.Coord_Preset[1], r = g.Coord_Preset[7];
    const TransformParameter tp = g.Transform_Preset[1];
    using Op = std::function<void(PointArrays&, long)>;
    const Op ops[] = {
        [&](PointArrays& a, long n) { g.convert_geodetic_to_local(b, MERIDEX_ARGS(a), n); },
        [&](PointArrays& a, long n) { g.convert_local_to_geodetic(b, MERIDEX_ARGS(a), n); },
        [&](PointArrays& a, long n) { g.convert_geodetic_to_geocentric(b, MERIDEX_ARGS(a), n); },
        [&](PointArrays& a, long n) { g.convert_geocentric_to_geodetic(b, MERIDEX_ARGS(a), n); },
        [&](PointArrays& a, long n) { g.convert_datum(tp, MERIDEX_ARGS(a), n); },
        [&](PointArrays& a, long n) { g.convert_datum_local_to_local(b, r, tp, MERIDEX_ARGS(a), n); },
        [&](PointArrays& a, long n) { g.convert_datum_local_to_geodetic(b, r, tp, MERIDEX_ARGS(a), n); },
        [&](PointArrays& a, long n) { g.convert_datum_geodetic_to_geodetic(b, r, tp, MERIDEX_ARGS(a), n); },
        [&](PointArrays& a, long n) { g.convert_datum_geodetic_to_local(b, r, tp, MERIDEX_ARGS(a), n); },
        [&](PointArrays& a, long n) { g.output_to_input(MERIDEX_ARGS(a), n, 1); },
    };
    for (long n : {0L, -1L, -100L}) {
        for (size_t i = 0; i < std::size(ops); ++i) {
            PointArrays a({500000, 37.5}, {200000, 127.0}, {1, 2});
            const PointArrays before = a;
            ops[i](a, n);
            EXPECT_EQ(a, before) << "operation " << i << " n " << n;
        }
    }
}

// A refused record converts nothing: every output is HUGE_VAL, PROJ's mark of a failed point, so
// that no caller takes the numbers it had before for a result, and the inputs stay as they were.
TEST(CGeoProjectionCore, RefusedRecordGivesHugeValInEveryOutput)
{
    const CGeoProjection g;
    CoordInfo unknownProjection = CGeoProjection::SetProjection(g.Coord_Preset[1], "nosuchprojection");
    CoordInfo badZone = CGeoProjection::SetZone(g.Coord_Preset[5], "99");
    const CoordInfo refused[] = {CoordInfo{}, unknownProjection, badZone,
                                 CGeoProjection::SetEllipsoid(g.Coord_Preset[1], "nosuchellipsoid"),
                                 CGeoProjection::SetEllipsoid(g.Coord_Preset[1], "bessel +k_0=2")};
    const CoordInfo good = g.Coord_Preset[7];
    const TransformParameter tp = g.Transform_Preset[1];
    for (const CoordInfo& bad : refused) {
        EXPECT_EQ(CGeoProjection::Coordinate_Inform_Initialize(bad), nullptr) << CGeoProjection::GetParameterText(bad);
        using Op = std::function<void(PointArrays&)>;
        const Op ops[] = {
            [&](PointArrays& a) { g.convert_geodetic_to_local(bad, MERIDEX_ARGS(a), a.n()); },
            [&](PointArrays& a) { g.convert_local_to_geodetic(bad, MERIDEX_ARGS(a), a.n()); },
            [&](PointArrays& a) { g.convert_geodetic_to_geocentric(bad, MERIDEX_ARGS(a), a.n()); },
            [&](PointArrays& a) { g.convert_geocentric_to_geodetic(bad, MERIDEX_ARGS(a), a.n()); },
            [&](PointArrays& a) { g.convert_datum_local_to_local(bad, good, tp, MERIDEX_ARGS(a), a.n()); },
            [&](PointArrays& a) { g.convert_datum_local_to_local(good, bad, tp, MERIDEX_ARGS(a), a.n()); },
            [&](PointArrays& a) { g.convert_datum_geodetic_to_local(good, bad, tp, MERIDEX_ARGS(a), a.n()); },
            [&](PointArrays& a) { g.convert_datum_geodetic_to_geodetic(bad, good, tp, MERIDEX_ARGS(a), a.n()); },
            [&](PointArrays& a) { g.convert_datum_local_to_geodetic(good, bad, tp, MERIDEX_ARGS(a), a.n()); },
        };
        for (size_t i = 0; i < std::size(ops); ++i) {
            PointArrays a({500000, 37.5}, {200000, 127.0}, {1, 2});
            const PointArrays before = a;
            ops[i](a);
            EXPECT_EQ(a.x, before.x) << "operation " << i;
            EXPECT_EQ(a.y, before.y) << "operation " << i;
            EXPECT_EQ(a.z, before.z) << "operation " << i;
            EXPECT_TRUE(a.Failed(0) && a.Failed(1)) << "operation " << i << ": " << a.xo[0] << " " << a.yo[1];
        }
    }
}

// A point PROJ cannot convert fails alone: HUGE_VAL in its three outputs, through every later step
// of a chain, while the points around it convert exactly as they do without it.
// printf "127 91 0 0\n" | cct +proj=tmerc +ellps=bessel +lon_0=127 +lat_0=38 +x_0=200000 +y_0=500000
//   -> TRANSFORMATION ERROR (Invalid latitude); the same with +proj=cart +ellps=bessel
// printf "1e8 500000 0 0\n" | cct -I +proj=tmerc +ellps=bessel +lon_0=127 +lat_0=38 +x_0=200000 +y_0=500000
//   -> TRANSFORMATION ERROR (Point outside of projection domain)
TEST(CGeoProjectionCore, PointOutsideTheDomainFailsAloneWhileTheOthersConvert)
{
    enum Kind { Geodetic, Local, Geocentric };
    struct Case {
        const char* what;
        Kind kind;
        std::function<void(const CGeoProjection&, PointArrays&)> op;
    };
    using G = CGeoProjection;
    const Case cases[] = {
        {"geodetic to local", Geodetic, [](auto& g, auto& a) { g.convert_geodetic_to_local(g.Coord_Preset[G::BesselTM127], MERIDEX_ARGS(a), a.n()); }},
        {"local to geodetic", Local, [](auto& g, auto& a) { g.convert_local_to_geodetic(g.Coord_Preset[G::BesselTM127], MERIDEX_ARGS(a), a.n()); }},
        {"geodetic to geocentric", Geodetic, [](auto& g, auto& a) { g.convert_geodetic_to_geocentric(g.Coord_Preset[G::BesselTM127], MERIDEX_ARGS(a), a.n()); }},
        {"geocentric to geodetic", Geocentric, [](auto& g, auto& a) { g.convert_geocentric_to_geodetic(g.Coord_Preset[G::BesselTM127], MERIDEX_ARGS(a), a.n()); }},
        {"datum shift", Geocentric, [](auto& g, auto& a) { g.convert_datum(g.Transform_Preset[G::BesselToGRS80], MERIDEX_ARGS(a), a.n()); }},
        {"chain local to local", Local, [](auto& g, auto& a) {
             g.convert_datum_local_to_local(g.Coord_Preset[G::BesselTM127], g.Coord_Preset[G::GRS80TM127], g.Transform_Preset[G::BesselToGRS80], MERIDEX_ARGS(a), a.n()); }},
        {"chain local to geodetic", Local, [](auto& g, auto& a) {
             g.convert_datum_local_to_geodetic(g.Coord_Preset[G::BesselTM127], g.Coord_Preset[G::GRS80TM127], g.Transform_Preset[G::BesselToGRS80], MERIDEX_ARGS(a), a.n()); }},
        {"chain geodetic to geodetic", Geodetic, [](auto& g, auto& a) {
             g.convert_datum_geodetic_to_geodetic(g.Coord_Preset[G::BesselTM127], g.Coord_Preset[G::GRS80TM127], g.Transform_Preset[G::BesselToGRS80], MERIDEX_ARGS(a), a.n()); }},
        {"chain geodetic to local", Geodetic, [](auto& g, auto& a) {
             g.convert_datum_geodetic_to_local(g.Coord_Preset[G::BesselTM127], g.Coord_Preset[G::GRS80TM127], g.Transform_Preset[G::BesselToGRS80], MERIDEX_ARGS(a), a.n()); }},
        {"Bessel local to geodetic, type 1", Local, [](auto& g, auto& a) { g.convert_BesselTM127_Local_to_Geodetic(1, MERIDEX_ARGS(a), a.n()); }},
        {"Bessel geodetic to local, type 2", Geodetic, [](auto& g, auto& a) { g.convert_BesselTM127_Geodetic_to_Local(2, MERIDEX_ARGS(a), a.n()); }},
        {"one datum, type 1", Local, [](auto& g, auto& a) { g.convert_BesselTM127_to_BesselUTM52S(1, MERIDEX_ARGS(a), a.n()); }},
        {"to UTM-K, type 2", Local, [](auto& g, auto& a) { g.convert_BesselTM127_to_GRS80UTMK(2, MERIDEX_ARGS(a), a.n()); }},
        {"WGS84 geodetic to TM127, type 1", Geodetic, [](auto& g, auto& a) { g.convert_WGS84Geodetic_to_BesselTM127(1, MERIDEX_ARGS(a), a.n()); }},
        {"origin to origin", Local, [](auto& g, auto& a) { g.convert_BesselTM127_To_BesselTM125(MERIDEX_ARGS(a), a.n()); }},
    };
    // two good points and the failing point between them; a geocentric point comes failed from an
    // earlier step
    const PointArrays good[] = {
        PointArrays({38.0, 37.5}, {127.0, 127.3}, {0, 10}),
        PointArrays({500000, 450000}, {200000, 210000}, {0, 5}),
        PointArrays({-3069819.776576, -3068045.0}, {4029714.466810, 4037869.0}, {3861185.679058, 3863039.0}),
    };
    const double failing[][3] = {{91.0, 127.0, 0}, {500000, 1e8, 0}, {HUGE_VAL, HUGE_VAL, HUGE_VAL}};

    const CGeoProjection g;
    for (const Case& c : cases) {
        PointArrays alone = good[c.kind];
        c.op(g, alone);
        const PointArrays& two = good[c.kind];
        const double* bad = failing[c.kind];
        PointArrays three({two.x[0], bad[0], two.x[1]}, {two.y[0], bad[1], two.y[1]}, {two.z[0], bad[2], two.z[1]});
        c.op(g, three);
        EXPECT_TRUE(three.Failed(1)) << c.what << ": " << three.xo[1] << " " << three.yo[1] << " " << three.zo[1];
        for (size_t i : {0u, 1u}) {
            const size_t j = i ? 2 : 0;
            EXPECT_EQ(three.xo[j], alone.xo[i]) << c.what;
            EXPECT_EQ(three.yo[j], alone.yo[i]) << c.what;
            EXPECT_EQ(three.zo[j], alone.zo[i]) << c.what;
            EXPECT_TRUE(std::isfinite(alone.xo[i]) && std::isfinite(alone.yo[i]) && alone.xo[i] != -777.0) << c.what;
        }
    }
    // the good points are PROJ's: see kBesselTM127Points
    PointArrays a({38.0, 91.0, 37.5}, {127.0, 127.0, 127.3}, {0, 0, 10});
    g.convert_geodetic_to_local(g.Coord_Preset[CGeoProjection::BesselTM127], MERIDEX_ARGS(a), a.n());
    EXPECT_NEAR(a.xo[0], 500000.0, 1e-6);
    EXPECT_NEAR(a.xo[2], 444552.342094, 1e-6);
    EXPECT_NEAR(a.yo[2], 226524.489227, 1e-6);
    EXPECT_EQ(a.zo[2], 10.0);
}

}  // namespace
