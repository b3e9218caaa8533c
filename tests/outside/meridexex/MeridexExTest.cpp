// Each flat function gives the numbers of the CGeoProjection method it stands for, with the
// coordinates in the positions the program passes them.
#include "outside/meridexex/MeridexEx.h"

#include "projection/CGeoProjection.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <fstream>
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
    // Point i carries PROJ's mark of a failed point in all three outputs.
    bool Failed(size_t i) const { return xo[i] == HUGE_VAL && yo[i] == HUGE_VAL && zo[i] == HUGE_VAL; }
};

using Flat = std::function<void(Points&)>;
using ZoneToZoneCall = MeridexExZoneToZoneFn;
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
    EXPECT_EQ(x, 450000);
    EXPECT_EQ(y, 210000);
    EXPECT_EQ(xo, -1);
    EXPECT_EQ(yo, -1);
    EXPECT_EQ(zo, -1);
}

// No origin has code 0 or 6: the library refuses the system, every output is HUGE_VAL (not the
// caller's old numbers) and the inputs stay as they were.
TEST(MeridexEx, RefusedSystemGivesHugeValInEveryOutput)
{
    const Flat refused[] = {
        [](Points& p) { BesselTM_to_GRS80UTMK(0, 2, p.x.data(), p.y.data(), p.z.data(), p.xo.data(), p.yo.data(), p.zo.data(), p.count()); },
        [](Points& p) { BesselTM_to_GRS80UTMK(6, 2, p.x.data(), p.y.data(), p.z.data(), p.xo.data(), p.yo.data(), p.zo.data(), p.count()); },
        [](Points& p) { BesselTM_to_GRS80TM(0, 2, 2, p.x.data(), p.y.data(), p.z.data(), p.xo.data(), p.yo.data(), p.zo.data(), p.count()); },
        [](Points& p) { BesselTM_to_GRS80TM(2, 6, 2, p.x.data(), p.y.data(), p.z.data(), p.xo.data(), p.yo.data(), p.zo.data(), p.count()); },
    };
    for (size_t i = 0; i < std::size(refused); ++i) {
        Points p(kTM127North, kTM127East);
        p.xo = p.yo = p.zo = {-1, -1};  // a previous result
        refused[i](p);
        EXPECT_TRUE(p.Failed(0) && p.Failed(1)) << "call " << i;
        EXPECT_EQ(p.x, kTM127North) << "call " << i;
        EXPECT_EQ(p.y, kTM127East) << "call " << i;
    }
}

// A point outside the domain (latitude 91, easting 100000 km) fails alone in every function: HUGE_VAL
// in its outputs, while the points around it convert as they do without it.
// printf "1e8 91 0 0\n" | cct -I +proj=tmerc +ellps=bessel +lon_0=127 +lat_0=38 +x_0=200000 +y_0=500000
//   -> TRANSFORMATION ERROR (Point outside of projection domain); as latitude and longitude: Invalid latitude
TEST(MeridexEx, PointOutsideTheDomainFailsAlone)
{
    for (const Case& c : Cases()) {
        const auto programsOrder = [&c](const std::vector<double>& north, const std::vector<double>& east) {
            return c.eastingFirst ? Points(east, north) : Points(north, east);
        };
        Points alone = programsOrder(c.northOrLat, c.eastOrLon);
        c.flat(alone);
        Points three = programsOrder({c.northOrLat[0], 91.0, c.northOrLat[1]}, {c.eastOrLon[0], 1e8, c.eastOrLon[1]});
        c.flat(three);
        EXPECT_TRUE(three.Failed(1)) << c.name;
        for (size_t i : {0u, 1u}) {
            const size_t j = i ? 2 : 0;
            EXPECT_EQ(three.xo[j], alone.xo[i]) << c.name;
            EXPECT_EQ(three.yo[j], alone.yo[i]) << c.name;
            EXPECT_EQ(three.zo[j], alone.zo[i]) << c.name;
            EXPECT_TRUE(std::isfinite(alone.xo[i]) && alone.xo[i] != 0.0) << c.name;
        }
    }
}

// Holds the address space of the process to what it uses now plus some headroom, for as long as it
// lives: a larger allocation fails.
class AddressSpaceLimit {
public:
    explicit AddressSpaceLimit(size_t headroom)
    {
        getrlimit(RLIMIT_AS, &before_);
        size_t pages = 0;
        std::ifstream("/proc/self/statm") >> pages;
        rlimit limit = before_;
        limit.rlim_cur = static_cast<rlim_t>(pages) * static_cast<rlim_t>(sysconf(_SC_PAGESIZE)) + headroom;
        set_ = pages > 0 && setrlimit(RLIMIT_AS, &limit) == 0;
    }
    ~AddressSpaceLimit() { setrlimit(RLIMIT_AS, &before_); }
    AddressSpaceLimit(const AddressSpaceLimit&) = delete;
    AddressSpaceLimit& operator=(const AddressSpaceLimit&) = delete;
    bool Set() const { return set_; }

private:
    rlimit before_ {};
    bool set_ = false;
};

// Memory runs out inside the library (an origin-to-origin conversion cannot have its working arrays):
// the exception ends in the flat function, never in its C caller, and every output is HUGE_VAL.
TEST(MeridexEx, ExceptionInsideTheLibraryGivesHugeValAndStaysThere)
{
    constexpr int32_t n = 4'000'000;  // working arrays of 32 MB each
    const ZoneToZoneCall calls[] = {BesselTM127_To_BesselTM125, BesselTM125_To_BesselTM127, BesselTM131_To_BesselTM127};
    std::vector<double> x(n, 450000), y(n, 210000), z(n, 0), xo(n, -1), yo(n, -1), zo(n, -1);
    calls[0](x.data(), y.data(), z.data(), xo.data(), yo.data(), zo.data(), 1);  // PROJ set up beforehand
    ASSERT_NE(xo[0], -1);
    for (const ZoneToZoneCall call : calls) {
        std::fill(xo.begin(), xo.end(), -1);
        {
            const AddressSpaceLimit limit(16u << 20);
            ASSERT_TRUE(limit.Set());
            call(x.data(), y.data(), z.data(), xo.data(), yo.data(), zo.data(), n);
        }
        const auto failed = [](double v) { return v == HUGE_VAL; };
        EXPECT_TRUE(std::all_of(xo.begin(), xo.end(), failed));
        EXPECT_TRUE(std::all_of(yo.begin(), yo.end(), failed));
        EXPECT_TRUE(std::all_of(zo.begin(), zo.end(), failed));
    }
}

}  // namespace
