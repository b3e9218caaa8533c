// Named conversions within one preset system and between the presets, against PROJ 9.1 (cct).
#include "projection/CGeoProjection.h"

#include "tests/projection/PointArrays.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace {

constexpr double kShift = 10.405 / 3600.0;
using G = CGeoProjection;

TEST(CGeoProjectionNamed, BesselLocalToGeodeticWithTheLongitudeTypes)
{
    const CGeoProjection g;
    struct Case {
        int type;
        double lon;
    };
    const Case cases[] = {{0, 127.0}, {1, 127.0 - kShift}, {2, 127.0 + kShift}, {3, 127.0}, {-1, 127.0}};
    for (const Case& c : cases) {
        PointArrays a({500000}, {200000}, {7});
        g.convert_BesselTM127_Local_to_Geodetic(c.type, MERIDEX_ARGS(a), a.n());
        EXPECT_NEAR(a.xo[0], 38.0, 1e-12) << c.type;
        EXPECT_NEAR(a.yo[0], c.lon, 1e-12) << c.type;
        EXPECT_EQ(a.zo[0], 7);
        EXPECT_EQ(a.x[0], 500000);  // inputs untouched whatever the type
        EXPECT_EQ(a.y[0], 200000);
    }
}

TEST(CGeoProjectionNamed, BesselGeodeticToLocalCorrectsTheCallersLongitude)
{
    // printf "126.9971097222222224 38 0 0\n127.0028902777777776 38 0 0\n" | cct -d 6 +proj=tmerc +ellps=bessel
    //   +lon_0=127 +lat_0=38 +x_0=200000 +y_0=500000
    const CGeoProjection g;
    struct Case {
        int type;
        double lon, north, east;
    };
    const Case cases[] = {
        {0, 127.0, 500000.0, 200000.0},
        {1, 127.0 - kShift, 500000.003942, 199746.170202},
        {2, 127.0 + kShift, 500000.003942, 200253.829798},
    };
    for (const Case& c : cases) {
        PointArrays a({38.0}, {127.0}, {0});
        g.convert_BesselTM127_Geodetic_to_Local(c.type, MERIDEX_ARGS(a), a.n());
        EXPECT_NEAR(a.xo[0], c.north, 1e-6) << c.type;
        EXPECT_NEAR(a.yo[0], c.east, 1e-6) << c.type;
        EXPECT_EQ(a.y[0], c.lon) << c.type;  // the corrected longitude stays in the caller's array
    }
    // geodetic to local with type 1, back with type 2: the starting longitude
    PointArrays a({37.5}, {127.3}, {0});
    g.convert_BesselTM127_Geodetic_to_Local(1, MERIDEX_ARGS(a), a.n());
    PointArrays b({a.xo[0]}, {a.yo[0]}, {0});
    g.convert_BesselTM127_Local_to_Geodetic(2, MERIDEX_ARGS(b), b.n());
    EXPECT_NEAR(b.yo[0], 127.3, 1e-11);
    EXPECT_NEAR(b.xo[0], 37.5, 1e-11);
}

using NamedOp = std::function<void(const CGeoProjection&, PointArrays&)>;

// The zone-code forms give exactly what the per-zone members give.
TEST(CGeoProjectionNamed, ZoneCodeFormsMatchThePerZoneMembers)
{
    struct Case {
        int zone;
        NamedOp perZone, byCode;
        bool geodeticInput = false;
    };
    const Case cases[] = {
        {1, [](auto& g, auto& a) { g.convert_BesselTM125_Local_to_Geodetic(1, MERIDEX_ARGS(a), a.n()); },
         [](auto& g, auto& a) { g.convert_BesselTM_Local_to_Geodetic(1, 1, MERIDEX_ARGS(a), a.n()); }},
        {2, [](auto& g, auto& a) { g.convert_BesselTM127_Geodetic_to_Local(2, MERIDEX_ARGS(a), a.n()); },
         [](auto& g, auto& a) { g.convert_BesselTM_Geodetic_to_Local(2, 2, MERIDEX_ARGS(a), a.n()); }, true},
        {5, [](auto& g, auto& a) { g.convert_BesselTMJEJU_Local_to_Geodetic(0, MERIDEX_ARGS(a), a.n()); },
         [](auto& g, auto& a) { g.convert_BesselTM_Local_to_Geodetic(5, 0, MERIDEX_ARGS(a), a.n()); }},
        {3, [](auto& g, auto& a) { g.convert_GRS80TM129_Local_to_Geodetic(MERIDEX_ARGS(a), a.n()); },
         [](auto& g, auto& a) { g.convert_GRS80TM_Local_to_Geodetic(3, MERIDEX_ARGS(a), a.n()); }},
        {4, [](auto& g, auto& a) { g.convert_GRS80TM131_Geodetic_to_Local(MERIDEX_ARGS(a), a.n()); },
         [](auto& g, auto& a) { g.convert_GRS80TM_Geodetic_to_Local(4, MERIDEX_ARGS(a), a.n()); }, true},
        {2, [](auto& g, auto& a) { g.convert_BesselTM127_to_BesselUTM52S(1, MERIDEX_ARGS(a), a.n()); },
         [](auto& g, auto& a) { g.convert_BesselTM_to_BesselUTM52S(2, 1, MERIDEX_ARGS(a), a.n()); }},
        {3, [](auto& g, auto& a) { g.convert_BesselTM129_to_WGS84UTM52S(2, MERIDEX_ARGS(a), a.n()); },
         [](auto& g, auto& a) { g.convert_BesselTM_to_WGS84UTM52S(3, 2, MERIDEX_ARGS(a), a.n()); }},
        {4, [](auto& g, auto& a) { g.convert_BesselTM131_to_GRS80UTMK(0, MERIDEX_ARGS(a), a.n()); },
         [](auto& g, auto& a) { g.convert_BesselTM_to_GRS80UTMK(4, 0, MERIDEX_ARGS(a), a.n()); }},
        {5, [](auto& g, auto& a) { g.convert_BesselTMJEJU_to_GRS80TMJEJU(1, MERIDEX_ARGS(a), a.n()); },
         [](auto& g, auto& a) { g.convert_BesselTM_to_GRS80TM(5, 5, 1, MERIDEX_ARGS(a), a.n()); }},
        {1, [](auto& g, auto& a) { g.convert_GRS80TM125_to_BesselTM125(2, MERIDEX_ARGS(a), a.n()); },
         [](auto& g, auto& a) { g.convert_GRS80TM_to_BesselTM(1, 1, 2, MERIDEX_ARGS(a), a.n()); }},
    };
    const CGeoProjection g;
    for (const Case& c : cases) {
        PointArrays a = c.geodeticInput ? PointArrays({37.8, 37.5}, {130.9, 127.2}, {3, 4})
                                        : PointArrays({480000, 520000}, {190000, 230000}, {3, 4});
        PointArrays b = a;
        c.perZone(g, a);
        c.byCode(g, b);
        EXPECT_EQ(a, b) << "zone " << c.zone;
    }
}

// No origin has such a code: the system is refused, every output is HUGE_VAL and the inputs stay.
TEST(CGeoProjectionNamed, ZoneCodeOutsideOneToFiveGivesHugeVal)
{
    const NamedOp ops[] = {
        [](auto& g, auto& a) { g.convert_BesselTM_Local_to_Geodetic(0, 1, MERIDEX_ARGS(a), a.n()); },
        [](auto& g, auto& a) { g.convert_BesselTM_Geodetic_to_Local(6, 1, MERIDEX_ARGS(a), a.n()); },
        [](auto& g, auto& a) { g.convert_GRS80TM_Local_to_Geodetic(-1, MERIDEX_ARGS(a), a.n()); },
        [](auto& g, auto& a) { g.convert_GRS80TM_Geodetic_to_Local(9, MERIDEX_ARGS(a), a.n()); },
        [](auto& g, auto& a) { g.convert_BesselTM_to_BesselUTM52S(0, 0, MERIDEX_ARGS(a), a.n()); },
        [](auto& g, auto& a) { g.convert_BesselUTM52S_to_BesselTM(6, 1, MERIDEX_ARGS(a), a.n()); },
        [](auto& g, auto& a) { g.convert_BesselTM_to_WGS84UTM52S(7, 0, MERIDEX_ARGS(a), a.n()); },
        [](auto& g, auto& a) { g.convert_WGS84UTM52S_to_BesselTM(0, 2, MERIDEX_ARGS(a), a.n()); },
        [](auto& g, auto& a) { g.convert_BesselTM_to_GRS80UTMK(8, 0, MERIDEX_ARGS(a), a.n()); },
        [](auto& g, auto& a) { g.convert_GRS80UTMK_to_BesselTM(0, 0, MERIDEX_ARGS(a), a.n()); },
        [](auto& g, auto& a) { g.convert_BesselTM_to_GRS80TM(2, 6, 0, MERIDEX_ARGS(a), a.n()); },
        [](auto& g, auto& a) { g.convert_BesselTM_to_GRS80TM(0, 2, 0, MERIDEX_ARGS(a), a.n()); },
        [](auto& g, auto& a) { g.convert_GRS80TM_to_BesselTM(2, 6, 1, MERIDEX_ARGS(a), a.n()); },
        [](auto& g, auto& a) { g.convert_GRS80TM_to_BesselTM(6, 2, 1, MERIDEX_ARGS(a), a.n()); },
    };
    const CGeoProjection g;
    for (size_t i = 0; i < std::size(ops); ++i) {
        PointArrays a({500000, 37.5}, {200000, 127.0}, {1, 2});
        const PointArrays before = a;
        ops[i](g, a);
        EXPECT_EQ(a.x, before.x) << "operation " << i;
        EXPECT_EQ(a.y, before.y) << "operation " << i;
        EXPECT_EQ(a.z, before.z) << "operation " << i;
        EXPECT_TRUE(a.Failed(0) && a.Failed(1)) << "operation " << i;
    }
}

// Bessel TM127 to GRS80 TM127 against one PROJ pipeline with the same seven parameters about the same
// origin (coordinate frame rotation):
// printf "200000 500000 0 0\n210000 450000 0 0\n180000 550000 50 0\n" | cct -d 6 +proj=pipeline
//   +step +inv +proj=tmerc +ellps=bessel +lon_0=127 +lat_0=38 +x_0=200000 +y_0=500000 +step +proj=cart +ellps=bessel
//   +step +proj=molobadekas +x=-145.907 +y=505.034 +z=685.756 +rx=-1.162 +ry=2.347 +rz=1.592 +s=6.342
//         +px=-3159521.31 +py=4068151.32 +pz=3748113.85 +convention=coordinate_frame
//   +step +inv +proj=cart +ellps=GRS80 +step +proj=tmerc +ellps=GRS80 +lon_0=127 +lat_0=38 +x_0=200000 +y_0=500000
// The WGS84 UTM 52 rows end in "+step +inv +proj=cart +ellps=WGS84 +step +proj=utm +zone=52 +ellps=WGS84" instead.
// The type-2 row puts "+step +proj=unitconvert +xy_in=rad +xy_out=deg +step +proj=affine +xoff=0.0028902777777777776
// +step +proj=unitconvert +xy_in=deg +xy_out=rad" after the inverse projection.
// The rows by two zone codes start from "+lon_0=125" and end in "+step +proj=tmerc +ellps=GRS80 +lon_0=129 +lat_0=38
// +x_0=200000 +y_0=500000" (printf "190000 480000 0 0\n230000 520000 20 0\n" | cct -d 6 ...): source and
// destination codes are independent. The Jeju row starts from "+y_0=550000" and ends in "+step +proj=tmerc +ellps=GRS80
// +lon_0=127.5 +lat_0=38 +k_0=0.9996 +x_0=1000000 +y_0=2000000" (printf "153396 40000 0 0\n" | cct -d 6 ...).
struct FromBesselCase {
    const char* what;
    int type;
    double north, east, h;
    double tNorth, tEast, tH;
    NamedOp op;
};

TEST(CGeoProjectionNamed, FromBesselMatchesPROJPipelines)
{
    const FromBesselCase cases[] = {
        {"GRS80TM127", 0, 500000, 200000, 0, 500304.799299, 199814.989961, 95.142031,
         [](auto& g, auto& a) { g.convert_BesselTM127_to_GRS80TM127(0, MERIDEX_ARGS(a), a.n()); }},
        {"GRS80TM127", 0, 450000, 210000, 0, 450305.074775, 209814.178788, 92.298698,
         [](auto& g, auto& a) { g.convert_BesselTM127_to_GRS80TM127(0, MERIDEX_ARGS(a), a.n()); }},
        {"GRS80TM127", 0, 550000, 180000, 50, 550304.649059, 179815.899395, 148.240597,
         [](auto& g, auto& a) { g.convert_BesselTM127_to_GRS80TM127(0, MERIDEX_ARGS(a), a.n()); }},
        {"GRS80TM127 by codes", 0, 450000, 210000, 0, 450305.074775, 209814.178788, 92.298698,
         [](auto& g, auto& a) { g.convert_BesselTM_to_GRS80TM(2, 2, 0, MERIDEX_ARGS(a), a.n()); }},
        {"GRS80TM127 type 2", 2, 500000, 200000, 0, 500304.799538, 200068.817588, 95.134270,
         [](auto& g, auto& a) { g.convert_BesselTM127_to_GRS80TM127(2, MERIDEX_ARGS(a), a.n()); }},
        {"WGS84UTM52S", 0, 500000, 200000, 0, 4208011.066948, 324218.217152, 95.141991,
         [](auto& g, auto& a) { g.convert_BesselTM127_to_WGS84UTM52S(0, MERIDEX_ARGS(a), a.n()); }},
        {"WGS84UTM52S", 0, 450000, 210000, 0, 4157810.873403, 333145.426808, 92.298659,
         [](auto& g, auto& a) { g.convert_BesselTM127_to_WGS84UTM52S(0, MERIDEX_ARGS(a), a.n()); }},
        {"Bessel TM125 to GRS80 TM129 by codes", 0, 480000, 190000, 0, 488287.162457, -162422.017075, 99.578415,
         [](auto& g, auto& a) { g.convert_BesselTM_to_GRS80TM(1, 3, 0, MERIDEX_ARGS(a), a.n()); }},
        {"Bessel TM125 to GRS80 TM129 by codes", 0, 520000, 230000, 20, 526583.634215, -120678.594641, 120.432270,
         [](auto& g, auto& a) { g.convert_BesselTM_to_GRS80TM(1, 3, 0, MERIDEX_ARGS(a), a.n()); }},
        {"Jeju to UTM-K", 0, 40000, 153396, 0, 1490849.142535, 906727.566731, 68.569209,
         [](auto& g, auto& a) { g.convert_BesselTMJEJU_to_GRS80UTMK(0, MERIDEX_ARGS(a), a.n()); }},
        {"Jeju to UTM-K by code", 0, 40000, 153396, 0, 1490849.142535, 906727.566731, 68.569209,
         [](auto& g, auto& a) { g.convert_BesselTM_to_GRS80UTMK(5, 0, MERIDEX_ARGS(a), a.n()); }},
    };
    const CGeoProjection g;
    for (const FromBesselCase& c : cases) {
        PointArrays a({c.north}, {c.east}, {c.h});
        c.op(g, a);
        EXPECT_NEAR(a.xo[0], c.tNorth, 1e-3) << c.what;
        EXPECT_NEAR(a.yo[0], c.tEast, 1e-3) << c.what;
        EXPECT_NEAR(a.zo[0], c.tH, 1e-3) << c.what;
        EXPECT_NEAR(a.z[0], c.tH, 1e-3) << c.what;  // the inputs hold the target's geodetic point
    }
}

TEST(CGeoProjectionNamed, ToBesselMatchesAPROJPipeline)
{
    // printf "199814.989961 500304.799299 95.142031 0\n210000 450000 0 0\n" | cct -d 6 +proj=pipeline
    //   +step +inv +proj=tmerc +ellps=GRS80 +lon_0=127 +lat_0=38 +x_0=200000 +y_0=500000 +step +proj=cart +ellps=GRS80
    //   +step +proj=molobadekas +x=145.907 +y=-505.034 +z=-685.756 +rx=1.162 +ry=-2.347 +rz=-1.592 +s=-6.342
    //         +px=-3159666.86 +py=4068655.70 +pz=3748799.65 +convention=coordinate_frame
    //   +step +inv +proj=cart +ellps=bessel +step +proj=tmerc +ellps=bessel +lon_0=127 +lat_0=38 +x_0=200000 +y_0=500000
    const CGeoProjection g;
    PointArrays a({500304.799299, 450000}, {199814.989961, 210000}, {95.142031, 0});
    g.convert_GRS80TM127_to_BesselTM127(0, MERIDEX_ARGS(a), a.n());
    EXPECT_NEAR(a.xo[0], 500000.000039, 1e-3);
    EXPECT_NEAR(a.yo[0], 199999.999993, 1e-3);
    EXPECT_NEAR(a.zo[0], 0.0, 1e-3);
    EXPECT_NEAR(a.xo[1], 449694.920720, 1e-3);
    EXPECT_NEAR(a.yo[1], 210185.829992, 1e-3);
    EXPECT_NEAR(a.zo[1], -92.276779, 1e-3);
    // the inputs hold the Bessel geodetic point in degrees
    EXPECT_NEAR(a.x[0], 38.0, 1e-6);
    EXPECT_NEAR(a.y[0], 127.0, 1e-6);
}

TEST(CGeoProjectionNamed, GeodeticEndsAndBeginnings)
{
    // Bessel TM127 (450000, 210000) in GRS80 geodetic: see the local-to-geodetic chain test
    const CGeoProjection g;
    PointArrays grs({450000}, {210000}, {0});
    g.convert_BesselTM127_to_GRS80Geodetic(0, MERIDEX_ARGS(grs), grs.n());
    EXPECT_NEAR(grs.xo[0], 37.552214458947, 1e-10);
    EXPECT_NEAR(grs.yo[0], 127.111065541955, 1e-10);
    EXPECT_NEAR(grs.x[0], 127.111065541955 * M_PI / 180, 1e-12);  // longitude, latitude in radians
    EXPECT_NEAR(grs.y[0], 37.552214458947 * M_PI / 180, 1e-12);

    PointArrays wgs({450000}, {210000}, {0});
    g.convert_BesselTM127_to_WGS84Geodetic(0, MERIDEX_ARGS(wgs), wgs.n());
    EXPECT_EQ(wgs.yo[0], grs.yo[0]);  // same longitude, latitudes differ through the ellipsoids only
    EXPECT_NEAR(wgs.xo[0], grs.xo[0], 1e-8);

    // WGS84 geodetic followed by the UTM step equals the UTM member
    PointArrays utm({450000}, {210000}, {0});
    g.convert_BesselTM127_to_WGS84UTM52S(0, MERIDEX_ARGS(utm), utm.n());
    EXPECT_EQ(utm.x[0], wgs.xo[0]);
    EXPECT_EQ(utm.y[0], wgs.yo[0]);

    // and back from the geodetic points
    PointArrays back({grs.xo[0]}, {grs.yo[0]}, {grs.zo[0]});
    g.convert_GRS80Geodetic_to_BesselTM127(0, MERIDEX_ARGS(back), back.n());
    EXPECT_NEAR(back.xo[0], 450000, 1e-3);
    EXPECT_NEAR(back.yo[0], 210000, 1e-3);
    PointArrays backW({wgs.xo[0]}, {wgs.yo[0]}, {wgs.zo[0]});
    g.convert_WGS84Geodetic_to_BesselTM127(0, MERIDEX_ARGS(backW), backW.n());
    EXPECT_NEAR(backW.xo[0], 450000, 1e-3);
    EXPECT_NEAR(backW.yo[0], 210000, 1e-3);
}

TEST(CGeoProjectionNamed, OneDatumChains)
{
    // printf "210000 450000 0 0\n" | cct -d 6 +proj=pipeline +step +inv +proj=tmerc +ellps=bessel +lon_0=127 +lat_0=38
    //   +x_0=200000 +y_0=500000 +step +proj=utm +zone=52 +ellps=bessel
    const CGeoProjection g;
    PointArrays a({450000}, {210000}, {5});
    g.convert_BesselTM127_to_BesselUTM52S(0, MERIDEX_ARGS(a), a.n());
    EXPECT_NEAR(a.xo[0], 4157081.563180, 1e-3);
    EXPECT_NEAR(a.yo[0], 333345.742013, 1e-3);
    EXPECT_EQ(a.zo[0], 5);
    EXPECT_EQ(a.z[0], 5);

    // with a type: the local-to-geodetic member with that type followed by the UTM step
    for (int type : {1, 2}) {
        PointArrays chain({450000}, {210000}, {5});
        g.convert_BesselTM127_to_BesselUTM52S(type, MERIDEX_ARGS(chain), chain.n());
        PointArrays steps({450000}, {210000}, {5});
        g.convert_BesselTM127_Local_to_Geodetic(type, MERIDEX_ARGS(steps), steps.n());
        PointArrays second({steps.xo[0]}, {steps.yo[0]}, {steps.zo[0]});
        g.convert_BesselUTM52S_Geodetic_to_Local(MERIDEX_ARGS(second), second.n());
        EXPECT_EQ(chain.xo, second.xo);
        EXPECT_EQ(chain.yo, second.yo);
        EXPECT_EQ(chain.y[0], steps.yo[0]);  // the corrected longitude stays in the inputs
    }

    PointArrays back({4157081.563180}, {333345.742013}, {5});
    g.convert_BesselUTM52S_to_BesselTM127(0, MERIDEX_ARGS(back), back.n());
    EXPECT_NEAR(back.xo[0], 450000, 1e-3);
    EXPECT_NEAR(back.yo[0], 210000, 1e-3);
}

TEST(CGeoProjectionNamed, RoundTripsThroughTheOtherDatums)
{
    const CGeoProjection g;
    struct Case {
        const char* what;
        NamedOp there, back;
    };
    const Case cases[] = {
        {"TM125 to GRS80 TM129 by codes",
         [](auto& g, auto& a) { g.convert_BesselTM_to_GRS80TM(1, 3, 0, MERIDEX_ARGS(a), a.n()); },
         [](auto& g, auto& a) { g.convert_GRS80TM_to_BesselTM(3, 1, 0, MERIDEX_ARGS(a), a.n()); }},
        {"UTM-K", [](auto& g, auto& a) { g.convert_BesselTM127_to_GRS80UTMK(0, MERIDEX_ARGS(a), a.n()); },
         [](auto& g, auto& a) { g.convert_GRS80UTMK_to_BesselTM127(0, MERIDEX_ARGS(a), a.n()); }},
        {"WGS84 UTM 52 Jeju", [](auto& g, auto& a) { g.convert_BesselTMJEJU_to_WGS84UTM52S(0, MERIDEX_ARGS(a), a.n()); },
         [](auto& g, auto& a) { g.convert_WGS84UTM52S_to_BesselTMJEJU(0, MERIDEX_ARGS(a), a.n()); }},
        {"type 2 there, type 1 back", [](auto& g, auto& a) { g.convert_BesselTM129_to_GRS80TM129(2, MERIDEX_ARGS(a), a.n()); },
         [](auto& g, auto& a) { g.convert_GRS80TM129_to_BesselTM129(1, MERIDEX_ARGS(a), a.n()); }},
    };
    for (const Case& c : cases) {
        PointArrays a({480000, 520000}, {190000, 230000}, {0, 20});
        c.there(g, a);
        PointArrays b(a.xo, a.yo, a.zo);
        c.back(g, b);
        for (int i = 0; i < 2; ++i) {
            EXPECT_NEAR(b.xo[i], i ? 520000 : 480000, 1e-3) << c.what;
            EXPECT_NEAR(b.yo[i], i ? 230000 : 190000, 1e-3) << c.what;
            EXPECT_NEAR(b.zo[i], i ? 20 : 0, 1e-3) << c.what;
        }
    }
}

TEST(CGeoProjectionNamed, CountOfZeroChangesNothing)
{
    const NamedOp ops[] = {
        [](auto& g, auto& a) { g.convert_BesselTM127_Geodetic_to_Local(1, MERIDEX_ARGS(a), 0); },
        [](auto& g, auto& a) { g.convert_BesselTM127_Local_to_Geodetic(2, MERIDEX_ARGS(a), 0); },
        [](auto& g, auto& a) { g.convert_GRS80UTMK_Geodetic_to_Local(MERIDEX_ARGS(a), -1); },
        [](auto& g, auto& a) { g.convert_BesselTM127_to_GRS80TM127(1, MERIDEX_ARGS(a), 0); },
        [](auto& g, auto& a) { g.convert_GRS80Geodetic_to_BesselTM127(1, MERIDEX_ARGS(a), -5); },
        [](auto& g, auto& a) { g.convert_BesselTM127_to_BesselUTM52S(1, MERIDEX_ARGS(a), 0); },
    };
    const CGeoProjection g;
    for (size_t i = 0; i < std::size(ops); ++i) {
        PointArrays a({500000}, {200000}, {1});
        const PointArrays before = a;
        ops[i](g, a);
        EXPECT_EQ(a, before) << "operation " << i;
    }
}

}  // namespace
