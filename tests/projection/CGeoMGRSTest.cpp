// Transverse Mercator series, UTM, MGRS and UPS. Reference values come from GeographicLib's GeoConvert
// (geographiclib-tools 2.1.2) and PROJ 9.1's cct; each table gives the command.
#include "projection/CGeoMGRS.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

constexpr double kDeg = 0.017453292519943295;
constexpr double kWgs84A = 6378137.0;
constexpr double kWgs84F = 1 / 298.257223563;

// The parameter sets are process-wide: every test starts and ends with the library's initial ones.
class CGeoMGRSTest : public ::testing::Test {
protected:
    void SetUp() override { Reset(); }
    void TearDown() override { Reset(); }
    void Reset()
    {
        ASSERT_EQ(m.Set_UTM_Parameters(kWgs84A, kWgs84F, 0), 0);
        ASSERT_EQ(m.Set_MGRS_Parameters(kWgs84A, kWgs84F, "WE"), 0);
    }
    CGeoMGRS m;
};

struct UtmCase {
    double lat, lon;  // degrees
    int32_t zone;
    char hemisphere;
    double easting, northing;
};

// echo "LAT LON" | GeoConvert -u -p 3
const UtmCase kUtmCases[] = {
    {37.0, 127.0, 52, 'N', 322037.810, 4096742.059},
    {60.0, 5.0, 32, 'N', 276979.926, 6658157.202},      // Norway: zone 32 from 3 degrees east
    {75.0, 10.0, 33, 'N', 355706.567, 8329692.651},     // Svalbard: zone 33
    {-33.9, 151.2, 56, 'S', 333568.941, 6247473.337},
};

TEST_F(CGeoMGRSTest, GeodeticToUtmMatchesGeographicLib)
{
    for (const UtmCase& c : kUtmCases) {
        int32_t zone = 0;
        char hemisphere = 0;
        double easting = 0, northing = 0;
        EXPECT_EQ(m.Convert_Geodetic_To_UTM(c.lat * kDeg, c.lon * kDeg, &zone, &hemisphere, &easting, &northing), 0);
        EXPECT_EQ(zone, c.zone) << c.lat << " " << c.lon;
        EXPECT_EQ(hemisphere, c.hemisphere);
        EXPECT_NEAR(easting, c.easting, 1e-3) << c.lat << " " << c.lon;
        EXPECT_NEAR(northing, c.northing, 1e-3) << c.lat << " " << c.lon;
    }
}

TEST_F(CGeoMGRSTest, UtmToGeodeticComesBackWhereItStarted)
{
    // echo "52n 322037.810 4096742.059" | GeoConvert -p 9  ->  36.99999999687662 126.99999999757307
    double lat = 0, lon = 0;
    EXPECT_EQ(m.Convert_UTM_To_Geodetic(52, 'N', 322037.810, 4096742.059, &lat, &lon), 0);
    EXPECT_NEAR(lat / kDeg, 36.99999999687662, 1e-9);
    EXPECT_NEAR(lon / kDeg, 126.99999999757307, 1e-9);

    for (const UtmCase& c : kUtmCases) {
        int32_t zone = 0;
        char hemisphere = 0;
        double e = 0, n = 0, backLat = 0, backLon = 0;
        m.Convert_Geodetic_To_UTM(c.lat * kDeg, c.lon * kDeg, &zone, &hemisphere, &e, &n);
        EXPECT_EQ(m.Convert_UTM_To_Geodetic(zone, hemisphere, e, n, &backLat, &backLon), 0);
        EXPECT_NEAR(backLat, c.lat * kDeg, 1e-10);  // about a millimetre
        EXPECT_NEAR(backLon, c.lon * kDeg, 1e-10);
    }
}

TEST_F(CGeoMGRSTest, UtmZoneRules)
{
    struct Case {
        double lat, lon;  // radians
        int32_t zone;
    };
    const Case cases[] = {
        {0.1, M_PI, 1},                  // L/6 - 29 = 1
        {0.1, -M_PI + 0.0001, 1},        // becomes pi + 0.0001
        {60 * kDeg, 2 * kDeg, 31},
        {60 * kDeg, 5 * kDeg, 32},
        {75 * kDeg, 10 * kDeg, 33},
        {75 * kDeg, 25 * kDeg, 35},
        {75 * kDeg, 35 * kDeg, 37},
    };
    for (const Case& c : cases) {
        int32_t zone = 0;
        char hemisphere = 0;
        double e = 0, n = 0;
        m.Convert_Geodetic_To_UTM(c.lat, c.lon, &zone, &hemisphere, &e, &n);
        EXPECT_EQ(zone, c.zone) << c.lat << " " << c.lon;
    }
}

TEST_F(CGeoMGRSTest, ZoneOverride)
{
    int32_t zone = 0;
    char hemisphere = 0;
    double e = 0, n = 0;
    // echo "37 131.9" | GeoConvert -u -p 3 -z 53  ->  53n 224136.769 4099366.123
    ASSERT_EQ(m.Set_UTM_Parameters(kWgs84A, kWgs84F, 53), 0);
    EXPECT_EQ(m.Convert_Geodetic_To_UTM(37 * kDeg, 131.9 * kDeg, &zone, &hemisphere, &e, &n), 0);
    EXPECT_EQ(zone, 53);
    EXPECT_NEAR(e, 224136.769, 1e-3);
    EXPECT_NEAR(n, 4099366.123, 1e-3);
    // far from the overriding zone's meridian the easting leaves the UTM range
    EXPECT_EQ(m.Convert_Geodetic_To_UTM(37 * kDeg, 127 * kDeg, &zone, &hemisphere, &e, &n), CGeoMGRS::UTM_EASTING_ERROR);
    EXPECT_EQ(zone, 53);
    ASSERT_EQ(m.Set_UTM_Parameters(kWgs84A, kWgs84F, 55), 0);
    zone = -1;
    EXPECT_EQ(m.Convert_Geodetic_To_UTM(37 * kDeg, 127 * kDeg, &zone, &hemisphere, &e, &n), CGeoMGRS::UTM_ZONE_OVERRIDE_ERROR);
    EXPECT_EQ(zone, -1);  // not written
    ASSERT_EQ(m.Set_UTM_Parameters(kWgs84A, kWgs84F, 60), 0);
    EXPECT_EQ(m.Convert_Geodetic_To_UTM(0.1, M_PI, &zone, &hemisphere, &e, &n), 0);
    EXPECT_EQ(zone, 60);
}

TEST_F(CGeoMGRSTest, UtmErrorMasks)
{
    struct SetCase {
        double a, f;
        int32_t override;
        int32_t mask;
    };
    const SetCase sets[] = {
        {kWgs84A, kWgs84F, 61, 0x0040},
        {kWgs84A, 1.0 / 200, 0, 0x0100},
        {0, kWgs84F, -1, 0x00C0},
        {-1, 1.0 / 400, 70, 0x01C0},
    };
    for (const SetCase& c : sets)
        EXPECT_EQ(m.Set_UTM_Parameters(c.a, c.f, c.override), c.mask);
    // the refused sets changed nothing: zone 52 is still computed without an override
    int32_t zone = 0;
    char hemisphere = 0;
    double e = 0, n = 0;
    EXPECT_EQ(m.Convert_Geodetic_To_UTM(37 * kDeg, 127 * kDeg, &zone, &hemisphere, &e, &n), 0);
    EXPECT_EQ(zone, 52);
    EXPECT_NEAR(e, 322037.810, 1e-3);

    struct ToGeodeticCase {
        int32_t zone;
        char hemisphere;
        double easting, northing;
        int32_t mask;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const ToGeodeticCase inverse[] = {
        {52, 'N', 99999, 4000000, 0x0004},
        {52, 'N', 900001, 4000000, 0x0004},
        {52, 'N', 500000, -1, 0x0008},
        {52, 'N', 500000, 10000001, 0x0008},
        {0, 'X', 500000, 4000000, 0x0030},
        {61, 'S', 500000, 4000000, 0x0010},
        {52, 'n', 500000, 4000000, 0x0020},
        {52, 'N', nan, nan, 0x000C},
        {52, 'N', 500000, 9900000, 0x0008},  // beyond 84.5 degrees north
    };
    for (const ToGeodeticCase& c : inverse) {
        double lat = -7, lon = -7;
        EXPECT_EQ(m.Convert_UTM_To_Geodetic(c.zone, c.hemisphere, c.easting, c.northing, &lat, &lon), c.mask)
            << c.zone << c.hemisphere << " " << c.easting << " " << c.northing;
        if (c.mask != 0x0008 || c.northing < 0 || c.northing > 1e7) {
            EXPECT_EQ(lat, -7);  // nothing written on a refused input
            EXPECT_EQ(lon, -7);
        }
    }

    struct ToUtmCase {
        double lat, lon;
        int32_t mask;
    };
    const ToUtmCase forward[] = {
        {85 * kDeg, 0.1, 0x0001},
        {-81 * kDeg, 0.1, 0x0001},
        {0.5, 7.0, 0x0002},
        {0.5, -3.5, 0x0002},
        {2.0, 7.0, 0x0003},
        {nan, nan, 0x0003},
    };
    for (const ToUtmCase& c : forward) {
        int32_t z = -1;
        EXPECT_EQ(m.Convert_Geodetic_To_UTM(c.lat, c.lon, &z, &hemisphere, &e, &n), c.mask) << c.lat << " " << c.lon;
        EXPECT_EQ(z, -1);
    }
}

TEST_F(CGeoMGRSTest, TransverseMercatorSeriesAgainstPROJ)
{
    // printf "127.3 37.5 10 0\n" | cct -d 6 +proj=tmerc +ellps=bessel +lon_0=127 +lat_0=38 +x_0=200000 +y_0=500000
    //   ->  226524.489227  444552.342094
    EXPECT_EQ(m.Set_Transverse_Mercator_Parameters(6377397.155, 1 / 299.1528128, 38 * kDeg, 127 * kDeg, 200000, 500000, 1.0), 0);
    double e = 0, n = 0;
    EXPECT_EQ(m.Convert_Geodetic_To_Transverse_Mercator(37.5 * kDeg, 127.3 * kDeg, &e, &n), 0);
    EXPECT_NEAR(e, 226524.489227, 1e-3);
    EXPECT_NEAR(n, 444552.342094, 1e-3);
    double lat = 0, lon = 0;
    EXPECT_EQ(m.Convert_Transverse_Mercator_To_Geodetic(e, n, &lat, &lon), 0);
    EXPECT_NEAR(lat, 37.5 * kDeg, 1e-10);
    EXPECT_NEAR(lon, 127.3 * kDeg, 1e-10);

    // more than 9 degrees from the central meridian: a warning, the results still written
    e = n = 0;
    EXPECT_EQ(m.Convert_Geodetic_To_Transverse_Mercator(37.5 * kDeg, 137.0 * kDeg, &e, &n), CGeoMGRS::TRANMERC_LON_WARNING);
    EXPECT_NE(e, 0);
}

TEST_F(CGeoMGRSTest, TransverseMercatorParametersAreTakenAsGiven)
{
    // a central meridian above pi is stored less 2 pi; at the false easting the longitude is exactly it
    EXPECT_EQ(m.Set_Transverse_Mercator_Parameters(-5.0, 0.5, 0, 4.0, 1000, 0, 1.0), 0);  // nothing validated
    EXPECT_EQ(m.Set_Transverse_Mercator_Parameters(kWgs84A, kWgs84F, 0, 4.0, 1000, 0, 1.0), 0);
    double lat = 0, lon = 0;
    m.Convert_Transverse_Mercator_To_Geodetic(1000.00005, 0, &lat, &lon);
    EXPECT_EQ(lon, 4.0 - 2 * M_PI);
    EXPECT_EQ(lat, 0.0);
}

// ---- MGRS ----

TEST_F(CGeoMGRSTest, UtmToMgrsAtEveryPrecision)
{
    // echo "37 127" | GeoConvert -m -p 5  ->  52SCF22037810229674205934 (square easting 22037.81, northing 96742.06);
    // the digits are cut to the precision, as GeoConvert cuts them, so every precision names square CF.
    const char* expected[6] = {"52SCF", "52SCF29", "52SCF2296", "52SCF220967", "52SCF22039674", "52SCF2203796742"};
    for (int32_t precision = 0; precision <= 5; ++precision) {
        std::string mgrs;
        EXPECT_EQ(m.Convert_UTM_To_MGRS(52, 'N', 322037.810, 4096742.059, precision, &mgrs), 0);
        EXPECT_EQ(mgrs, expected[precision]) << precision;
    }
    // echo "-33.9 151.2" | GeoConvert -m -p 5  ->  56HLH33568941014747333684
    std::string sydney;
    EXPECT_EQ(m.Convert_UTM_To_MGRS(56, 'S', 333568.941, 6247473.337, 5, &sydney), 0);
    EXPECT_EQ(sydney, "56HLH3356847473");
}

TEST_F(CGeoMGRSTest, MgrsToUtm)
{
    struct Case {
        const char* mgrs;
        int32_t zone;
        char hemisphere;
        double easting, northing;
    };
    const Case cases[] = {
        {"52SCF2203896742", 52, 'N', 322038, 4096742},
        {"  52scf2203896742", 52, 'N', 322038, 4096742},   // leading blanks, lower case
        {"52SCF220967", 52, 'N', 322000, 4096700},
        {"52SCF", 52, 'N', 300000, 4000000},
        {"56HLH3356847473", 56, 'S', 333568, 6247473},
        {"32VKM7697958157", 32, 'N', 276979, 6658157},
        {"52SCF2203896742xyz", 52, 'N', 322038, 4096742},  // characters after the digits are ignored
    };
    for (const Case& c : cases) {
        int32_t zone = 0;
        char hemisphere = 0;
        double e = 0, n = 0;
        EXPECT_EQ(m.Convert_MGRS_To_UTM(c.mgrs, &zone, &hemisphere, &e, &n), 0) << c.mgrs;
        EXPECT_EQ(zone, c.zone) << c.mgrs;
        EXPECT_EQ(hemisphere, c.hemisphere) << c.mgrs;
        EXPECT_EQ(e, c.easting) << c.mgrs;
        EXPECT_EQ(n, c.northing) << c.mgrs;
    }
}

TEST_F(CGeoMGRSTest, ZoneThirtyOneInNorwayBecomesThirtyTwoAndTheOverrideIsPutBack)
{
    // echo "60 5" | GeoConvert -u -z 31 -p 3  ->  31n 611544.042 6653097.435
    // echo "60 5" | GeoConvert -m -p 5        ->  32VKM76979926405815720240
    std::string mgrs;
    EXPECT_EQ(m.Convert_UTM_To_MGRS(31, 'N', 611544.042, 6653097.435, 5, &mgrs), 0);
    EXPECT_EQ(mgrs, "32VKM7697958157");

    // the zone override used for it does not hold later UTM conversions elsewhere
    int32_t zone = 0;
    char hemisphere = 0;
    double e = 0, n = 0;
    EXPECT_EQ(m.Convert_Geodetic_To_UTM(37 * kDeg, 127 * kDeg, &zone, &hemisphere, &e, &n), 0);
    EXPECT_EQ(zone, 52);

    // and a caller's own override survives an MGRS conversion
    ASSERT_EQ(m.Set_UTM_Parameters(kWgs84A, kWgs84F, 53), 0);
    EXPECT_EQ(m.Convert_UTM_To_MGRS(52, 'N', 322037.810, 4096742.059, 5, &mgrs), 0);
    EXPECT_EQ(m.Convert_Geodetic_To_UTM(37 * kDeg, 131.9 * kDeg, &zone, &hemisphere, &e, &n), 0);
    EXPECT_EQ(zone, 53);
}

TEST_F(CGeoMGRSTest, UpsNearThePoles)
{
    struct Case {
        char hemisphere;
        double easting, northing;
        const char* mgrs;
    };
    // The poles: "ZAH0000000000" and "BAN0000000000" (echo "90 0" | GeoConvert -m; echo "-90 0" | GeoConvert -m).
    // echo "88 30" | GeoConvert -u -p 3    ->  n 2111034.634 1807682.372;  GeoConvert -m -p 5 -> ZBF11034634460768237170
    // echo "-85 -100" | GeoConvert -u -p 3 ->  s 1452981.254 1903545.836; GeoConvert -m -p 5 -> ASM52981254490354583621
    // echo "84 -179.9" | GeoConvert -u -p 3 -> n 1998836.341 2666726.688;  GeoConvert -m -p 5 -> YZP98836341226672668819
    const Case cases[] = {
        {'N', 2000000, 2000000, "ZAH0000000000"},
        {'S', 2000000, 2000000, "BAN0000000000"},
        {'N', 2111034.634, 1807682.372, "ZBF1103407682"},
        {'S', 1452981.254, 1903545.836, "ASM5298103545"},
        {'N', 1998836.341, 2666726.688, "YZP9883666726"},
    };
    for (const Case& c : cases) {
        std::string mgrs;
        EXPECT_EQ(m.Convert_UPS_To_MGRS(c.hemisphere, c.easting, c.northing, 5, &mgrs), 0);
        EXPECT_EQ(mgrs, c.mgrs);
        char hemisphere = 0;
        double e = 0, n = 0;
        EXPECT_EQ(m.Convert_MGRS_To_UPS(mgrs, &hemisphere, &e, &n), 0) << mgrs;
        EXPECT_EQ(hemisphere, c.hemisphere);
        // the reference names the metre the point lies in
        EXPECT_LE(e, c.easting) << mgrs;
        EXPECT_GT(e, c.easting - 1.0) << mgrs;
        EXPECT_LE(n, c.northing) << mgrs;
        EXPECT_GT(n, c.northing - 1.0) << mgrs;
    }
}

TEST_F(CGeoMGRSTest, MgrsErrorMasks)
{
    struct UtmToMgrs {
        int32_t zone;
        char hemisphere;
        double easting, northing;
        int32_t precision;
        int32_t mask;
    };
    const UtmToMgrs toMgrs[] = {
        {0, 'N', 322037, 4096742, 5, 0x0100},
        {61, 'N', 322037, 4096742, 5, 0x0100},
        {52, 'X', 322037, 4096742, 5, 0x0200},
        {52, 'N', 99999, 4096742, 5, 0x0040},
        {52, 'N', 322037, 10000001, 5, 0x0080},
        {52, 'N', 322037, 4096742, 6, 0x0008},
        {52, 'N', 322037, 4096742, -1, 0x0008},
        {0, 'X', 0, -1, 9, 0x03C8},
        {52, 'N', 500000, 9990000, 5, 0x0001},  // beyond the last latitude band
    };
    for (const UtmToMgrs& c : toMgrs) {
        std::string mgrs = "untouched";
        EXPECT_EQ(m.Convert_UTM_To_MGRS(c.zone, c.hemisphere, c.easting, c.northing, c.precision, &mgrs), c.mask)
            << c.zone << c.hemisphere << " " << c.easting << " " << c.northing << " " << c.precision;
        EXPECT_EQ(mgrs, "untouched");
    }

    struct UpsToMgrs {
        char hemisphere;
        double easting, northing;
        int32_t precision;
        int32_t mask;
    };
    const UpsToMgrs upsToMgrs[] = {
        {'X', 2000000, 2000000, 5, 0x0200},
        {'N', -1, 2000000, 5, 0x0040},
        {'N', 2000000, 4000001, 5, 0x0080},
        {'S', 2000000, 2000000, 6, 0x0008},
        {'n', -1, -1, -1, 0x02C8},
    };
    for (const UpsToMgrs& c : upsToMgrs) {
        std::string mgrs = "untouched";
        EXPECT_EQ(m.Convert_UPS_To_MGRS(c.hemisphere, c.easting, c.northing, c.precision, &mgrs), c.mask);
        EXPECT_EQ(mgrs, "untouched");
    }

    struct FromMgrs {
        const char* mgrs;
        int32_t utmMask;
        int32_t upsMask;
    };
    const FromMgrs fromMgrs[] = {
        {"SCF2203896742", 0x0004, 0x0004},      // no zone: not UTM; S is no polar letter
        {"52SCF2203896742", 0, 0x0004},         // a zone: not UPS
        {"52SIF2203896742", 0x0004, 0x0004},    // I is never used
        {"52SCO2203896742", 0x0004, 0x0004},    // nor O
        {"52SCF220389674", 0x0004, 0x0004},     // odd number of digits
        {"52SCF220389674211", 0x0004, 0x0004},  // more than ten digits
        {"123SCF2203896742", 0x0004, 0x0004},   // three-digit zone
        {"61SCF2203896742", 0x0004, 0x0004},
        {"00SCF2203896742", 0x0004, 0x0004},
        {"52SC2203896742", 0x0004, 0x0004},     // two letters
        {"52SCFF2203896742", 0x0004, 0x0004},   // four letters
        {"32XCF2203896742", 0x0004, 0x0004},    // band X does not exist in zones 32, 34, 36
        {"52SZF2203896742", 0x0004, 0x0004},    // column Z is not in zone 52's set
        {"52SCW2203896742", 0x0004, 0x0004},    // row letter above V
        {"52ACF2203896742", 0x0004, 0x0004},    // A is no latitude band
        {"CAH0000000000", 0x0004, 0x0004},      // C begins no polar string
        {"ZDH0000000000", 0x0004, 0x0004},      // D is no polar column
        {"ZKH0000000000", 0x0004, 0x0004},      // K beyond Z's columns
        {"YJQ0000000000", 0x0004, 0x0004},      // row Q above Y's highest row
        {"", 0x0004, 0x0004},
        {"   ", 0x0004, 0x0004},
        {"!@#", 0x0004, 0x0004},
    };
    for (const FromMgrs& c : fromMgrs) {
        int32_t zone = 0;
        char hemisphere = 0;
        double e = 0, n = 0;
        EXPECT_EQ(m.Convert_MGRS_To_UTM(c.mgrs, &zone, &hemisphere, &e, &n), c.utmMask) << c.mgrs;
        EXPECT_EQ(m.Convert_MGRS_To_UPS(c.mgrs, &hemisphere, &e, &n), c.upsMask) << c.mgrs;
    }

    EXPECT_EQ(m.Set_MGRS_Parameters(0, 1.0 / 100, "XX"), 0x0030);
    EXPECT_EQ(m.Set_MGRS_Parameters(kWgs84A, 1.0 / 351, "XX"), 0x0020);
    double a = 0, f = 0;
    std::string code;
    m.Get_MGRS_Parameters(&a, &f, &code);
    EXPECT_EQ(a, kWgs84A);  // refused sets change nothing
    EXPECT_EQ(code, "WE");
}

TEST_F(CGeoMGRSTest, StringMakeAndBreak)
{
    const int32_t letters[3] = {2, 5, 7};  // C F H
    std::string mgrs;
    EXPECT_EQ(m.Make_MGRS_String(&mgrs, 5, letters, 12345.6, 6789.0, 5), 0);
    EXPECT_EQ(mgrs, "05CFH1234506789");
    EXPECT_EQ(m.Make_MGRS_String(&mgrs, 0, letters, 12345.6, 6789.0, 2), 0);
    EXPECT_EQ(mgrs, "CFH1206");
    EXPECT_EQ(m.Make_MGRS_String(&mgrs, 52, letters, 12345.6, 6789.0, 0), 0);
    EXPECT_EQ(mgrs, "52CFH");
    // an over-long text cannot overflow: the string grows as needed
    EXPECT_EQ(m.Make_MGRS_String(&mgrs, 123456, letters, 1e300, -1e300, 40), 0);

    int32_t zone = -1, back[3] = {-1, -1, -1}, precision = -1;
    double e = -1, n = -1;
    EXPECT_EQ(m.Break_MGRS_String("52CFH", &zone, back, &e, &n, &precision), 0);
    EXPECT_EQ(zone, 52);
    EXPECT_EQ(back[0], 2);
    EXPECT_EQ(back[2], 7);
    EXPECT_EQ(precision, 0);
    EXPECT_EQ(e, 0);
    EXPECT_EQ(n, 0);
    EXPECT_EQ(m.Break_MGRS_String("5cfh1206", &zone, back, &e, &n, &precision), 0);
    EXPECT_EQ(zone, 5);
    EXPECT_EQ(precision, 2);
    EXPECT_EQ(e, 12000);
    EXPECT_EQ(n, 6000);
    EXPECT_EQ(m.Break_MGRS_String(std::string(10000, '7'), &zone, back, &e, &n, &precision), 0x0004);

    int32_t exists = -1;
    EXPECT_EQ(m.Check_Zone("  52SCF", &exists), 0);
    EXPECT_EQ(exists, 1);
    EXPECT_EQ(m.Check_Zone("ZAH", &exists), 0);
    EXPECT_EQ(exists, 0);
    EXPECT_EQ(m.Check_Zone("523SCF", &exists), 0x0004);
}

TEST_F(CGeoMGRSTest, RoundingAndTables)
{
    struct Case {
        double value;
        int32_t rounded;
    };
    const Case cases[] = {{2.5, 2}, {3.5, 4}, {2.5000001, 3}, {2.4999, 2}, {-2.7, -2}, {0.0, 0}, {1e30, 2147483647}};
    for (const Case& c : cases)
        EXPECT_EQ(m.Round_MGRS(c.value), c.rounded) << c.value;

    int32_t low = 0, high = 0;
    double falseNorthing = -1;
    m.Get_Grid_Values(52, &low, &high, &falseNorthing);  // set 4: A to H, even
    EXPECT_EQ(low, 0);
    EXPECT_EQ(high, 7);
    EXPECT_EQ(falseNorthing, 1500000);
    m.Get_Grid_Values(31, &low, &high, &falseNorthing);  // set 1: odd
    EXPECT_EQ(falseNorthing, 0);
    m.Get_Grid_Values(54, &low, &high, &falseNorthing);  // set 6: S to Z
    EXPECT_EQ(low, 18);
    EXPECT_EQ(high, 25);
    ASSERT_EQ(m.Set_MGRS_Parameters(6377397.155, 1 / 299.1528128, "BR"), 0);
    m.Get_Grid_Values(31, &low, &high, &falseNorthing);
    EXPECT_EQ(falseNorthing, 1000000);
    m.Get_Grid_Values(52, &low, &high, &falseNorthing);
    EXPECT_EQ(falseNorthing, 500000);

    int32_t letter = -1;
    EXPECT_EQ(m.Get_Latitude_Letter(37 * kDeg, &letter), 0);
    EXPECT_EQ(letter, 18);  // S
    EXPECT_EQ(m.Get_Latitude_Letter(80 * kDeg, &letter), 0);
    EXPECT_EQ(letter, 23);  // X
    EXPECT_EQ(m.Get_Latitude_Letter(-80 * kDeg, &letter), 0);
    EXPECT_EQ(letter, 2);  // C
    EXPECT_EQ(m.Get_Latitude_Letter(85 * kDeg, &letter), 0x0001);
    EXPECT_EQ(m.Get_Latitude_Letter(-81 * kDeg, &letter), 0x0001);

    double minNorthing = -1, north = 0, south = 0;
    EXPECT_EQ(m.Get_Latitude_Band_Min_Northing(18, &minNorthing), 0);
    EXPECT_EQ(minNorthing, 3500000);
    EXPECT_EQ(m.Get_Latitude_Range(23, &north, &south), 0);
    EXPECT_DOUBLE_EQ(north, 84.5 * kDeg);
    EXPECT_DOUBLE_EQ(south, 72 * kDeg);
    for (int32_t bad : {-1, 0, 1, 8, 14, 24, 25, 26, 1000})
        EXPECT_EQ(m.Get_Latitude_Band_Min_Northing(bad, &minNorthing), 0x0004) << bad;
}

TEST_F(CGeoMGRSTest, ParametersAreSharedByEveryInstance)
{
    CGeoMGRS other;
    ASSERT_EQ(other.Set_MGRS_Parameters(6377397.155, 1 / 299.1528128, "BR"), 0);
    double a = 0, f = 0;
    std::string code;
    m.Get_MGRS_Parameters(&a, &f, &code);
    EXPECT_EQ(a, 6377397.155);
    EXPECT_EQ(code, "BR");
}

}  // namespace
