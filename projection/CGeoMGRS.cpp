#include "projection/CGeoMGRS.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace {

constexpr double PI = 3.14159265358979323;
constexpr double TWO_PI = 2.0 * PI;
constexpr double PI_OVER_2 = PI / 2.0;
constexpr double RAD_TO_DEG = 57.29577951308232;
constexpr double DEG_TO_RAD = 0.017453292519943295;

constexpr double UTM_SCALE_FACTOR = 0.9996;
constexpr double UTM_FALSE_EASTING = 500000.0;
constexpr double UTM_FALSE_NORTHING_SOUTH = 10000000.0;
constexpr double UTM_MIN_LAT = -1.4049900478554351;  // -80.5 degrees
constexpr double UTM_MAX_LAT = 1.4748032179352084;   // 84.5 degrees
constexpr double MAX_DELTA_LONG = 0.15707963267948966;  // 9 degrees

constexpr double ONE_HALF = 0.5;
constexpr double ONE_24TH = 0.041666666666666664;
constexpr double ONE_720TH = 0.001388888888888889;
constexpr double ONE_40320TH = 2.48015873015873e-05;
constexpr double ONE_SIXTH = 0.16666666666666666;
constexpr double ONE_120TH = 0.008333333333333333;
constexpr double ONE_5040TH = 0.0001984126984126984;

constexpr double WGS84_A = 6378137.0;
constexpr double WGS84_F = 0.0033528106647474805;

enum Letter {
    LETTER_A = 0, LETTER_B, LETTER_C, LETTER_D, LETTER_E, LETTER_F, LETTER_G, LETTER_H, LETTER_I, LETTER_J,
    LETTER_K, LETTER_L, LETTER_M, LETTER_N, LETTER_O, LETTER_P, LETTER_Q, LETTER_R, LETTER_S, LETTER_T,
    LETTER_U, LETTER_V, LETTER_W, LETTER_X, LETTER_Y, LETTER_Z
};

constexpr double ONEHT = 100000.0;
constexpr double TWOMIL = 2000000.0;

// ---- process-wide parameter sets ----

struct TransverseMercatorSet {
    double a = WGS84_A;
    double f = WGS84_F;
    double es = 0;   // first eccentricity squared
    double ebs = 0;  // second eccentricity squared
    double origin_lat = 0;
    double origin_long = 0;
    double false_easting = 0;
    double false_northing = 0;
    double scale_factor = 1.0;
    double ap = 0, bp = 0, cp = 0, dp = 0, ep = 0;  // meridian-distance coefficients
};

struct UtmSet {
    double a = WGS84_A;
    double f = WGS84_F;
    int32_t override = 0;
};

struct MgrsSet {
    double a = WGS84_A;
    double f = WGS84_F;
    std::string ellipsoid_code = "WE";
};

void ComputeTransverseMercator(TransverseMercatorSet& tm, double a, double f)
{
    tm.a = a;
    tm.f = f;
    tm.es = 2 * f - f * f;
    tm.ebs = (1 / (1 - tm.es)) - 1;
    const double b = a * (1 - f);
    const double n = (a - b) / (a + b);
    const double n2 = n * n, n3 = n2 * n, n4 = n3 * n, n5 = n4 * n;
    tm.ap = a * (1.e0 - n + 5.e0 / 4.e0 * (n2 - n3) + 81.e0 / 64.e0 * (n4 - n5));
    tm.bp = 3.e0 * a * (n - n2 + 7.e0 / 8.e0 * (n3 - n4) + 55.e0 / 64.e0 * n5) / 2.e0;
    tm.cp = 15.e0 * a * (n2 - n3 + 3.e0 / 4.e0 * (n4 - n5)) / 16.0;
    tm.dp = 35.e0 * a * (n3 - n4 + 11.e0 / 16.e0 * n5) / 48.e0;
    tm.ep = 315.e0 * a * (n4 - n5) / 512.e0;
}

TransverseMercatorSet InitialTransverseMercator()
{
    TransverseMercatorSet tm;
    ComputeTransverseMercator(tm, WGS84_A, WGS84_F);
    return tm;
}

TransverseMercatorSet g_tm = InitialTransverseMercator();
UtmSet g_utm;
MgrsSet g_mgrs;

// meridian distance, prime-vertical radius and meridian radius at a latitude
double MeridianDistance(double lat)
{
    return g_tm.ap * lat - g_tm.bp * std::sin(2.e0 * lat) + g_tm.cp * std::sin(4.e0 * lat) -
           g_tm.dp * std::sin(6.e0 * lat) + g_tm.ep * std::sin(8.e0 * lat);
}

double PrimeVerticalRadius(double lat)
{
    return g_tm.a / std::sqrt(1.e0 - g_tm.es * std::pow(std::sin(lat), 2));
}

double MeridianRadius(double lat)
{
    const double denom = std::sqrt(1.e0 - g_tm.es * std::pow(std::sin(lat), 2));
    return g_tm.a * (1.e0 - g_tm.es) / std::pow(denom, 3);
}

double UtmCentralMeridian(int32_t zone)
{
    return (zone >= 31 ? (6.0 * zone - 183.0) : (6.0 * zone + 177.0)) * DEG_TO_RAD;
}

// ---- MGRS tables ----

struct LatitudeBand {
    int32_t letter;
    double min_northing;
    double north;
    double south;
};

const LatitudeBand kLatitudeBands[20] = {
    {LETTER_C, 1100000.0, -72.0, -80.5}, {LETTER_D, 2000000.0, -64.0, -72.0}, {LETTER_E, 2800000.0, -56.0, -64.0},
    {LETTER_F, 3700000.0, -48.0, -56.0}, {LETTER_G, 4600000.0, -40.0, -48.0}, {LETTER_H, 5500000.0, -32.0, -40.0},
    {LETTER_J, 6400000.0, -24.0, -32.0}, {LETTER_K, 7300000.0, -16.0, -24.0}, {LETTER_L, 8200000.0, -8.0, -16.0},
    {LETTER_M, 9100000.0, 0.0, -8.0},    {LETTER_N, 0.0, 8.0, 0.0},           {LETTER_P, 800000.0, 16.0, 8.0},
    {LETTER_Q, 1700000.0, 24.0, 16.0},   {LETTER_R, 2600000.0, 32.0, 24.0},   {LETTER_S, 3500000.0, 40.0, 32.0},
    {LETTER_T, 4400000.0, 48.0, 40.0},   {LETTER_U, 5300000.0, 56.0, 48.0},   {LETTER_V, 6200000.0, 64.0, 56.0},
    {LETTER_W, 7000000.0, 72.0, 64.0},   {LETTER_X, 7900000.0, 84.5, 72.0},
};

struct UpsRow {
    int32_t letter;
    int32_t ltr2_low_value;
    int32_t ltr2_high_value;
    int32_t ltr3_high_value;
    double false_easting;
    double false_northing;
};

const UpsRow kUpsRows[4] = {
    {LETTER_A, LETTER_J, LETTER_Z, LETTER_Z, 800000.0, 800000.0},
    {LETTER_B, LETTER_A, LETTER_R, LETTER_Z, 2000000.0, 800000.0},
    {LETTER_Y, LETTER_J, LETTER_Z, LETTER_P, 800000.0, 1300000.0},
    {LETTER_Z, LETTER_A, LETTER_J, LETTER_P, 2000000.0, 1300000.0},
};

const UpsRow* FindUpsRow(int32_t letter)
{
    for (const UpsRow& row : kUpsRows)
        if (row.letter == letter)
            return &row;
    return nullptr;
}

int BandIndex(int32_t letter)
{
    if (letter >= LETTER_C && letter <= LETTER_H)
        return letter - 2;
    if (letter >= LETTER_J && letter <= LETTER_N)
        return letter - 3;
    if (letter >= LETTER_P && letter <= LETTER_X)
        return letter - 4;
    return -1;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
int32_t LetterNumber(char c) { return (c >= 'a' ? c - 'a' : c - 'A'); }

// Truncation toward zero that stays defined for values beyond the integer's range (they clamp).
template <typename Int>
Int Truncate(double value)
{
    if (std::isnan(value))
        return 0;
    if (value >= static_cast<double>(std::numeric_limits<Int>::max()))
        return std::numeric_limits<Int>::max();
    if (value <= static_cast<double>(std::numeric_limits<Int>::min()))
        return std::numeric_limits<Int>::min();
    return static_cast<Int>(value);
}

// A run of decimal digits as a whole number ("%ld" on digits only).
long ReadDigits(const char* first, const char* last)
{
    long value = 0;
    std::from_chars(first, last, value);
    return value;
}

// printf's "%*.*ld" with width and precision both p: at least p digits, zero-padded; nothing at all for
// the value 0 with p 0.
std::string FormatPadded(long value, int p)
{
    if (value == 0 && p == 0)
        return std::string();
    char digits[32];
    const bool negative = value < 0;
    const unsigned long magnitude = negative ? 0UL - static_cast<unsigned long>(value) : static_cast<unsigned long>(value);
    const auto end = std::to_chars(digits, digits + sizeof digits, magnitude).ptr;
    std::string text(digits, end);
    if (static_cast<int>(text.size()) < p)
        text.insert(0, p - text.size(), '0');
    if (negative)
        text.insert(0, 1, '-');
    return text;
}

}  // namespace

CGeoMGRS::~CGeoMGRS() = default;

// ---------------------------------------------------------------------------------------------
// transverse Mercator

int32_t CGeoMGRS::Set_Transverse_Mercator_Parameters(double a, double f, double Origin_Latitude, double Central_Meridian,
                                                     double False_Easting, double False_Northing, double Scale_Factor)
{
    ComputeTransverseMercator(g_tm, a, f);
    g_tm.origin_lat = Origin_Latitude;
    if (Central_Meridian > PI)
        Central_Meridian -= TWO_PI;
    g_tm.origin_long = Central_Meridian;
    g_tm.false_northing = False_Northing;
    g_tm.false_easting = False_Easting;
    g_tm.scale_factor = Scale_Factor;
    return 0;
}

int32_t CGeoMGRS::Convert_Geodetic_To_Transverse_Mercator(double Latitude, double Longitude, double* Easting,
                                                          double* Northing)
{
    int32_t error = 0;
    double dlam = Longitude - g_tm.origin_long;
    if (std::fabs(dlam) > MAX_DELTA_LONG)
        error |= TRANMERC_LON_WARNING;
    if (dlam > PI)
        dlam -= TWO_PI;
    if (dlam < -PI)
        dlam += TWO_PI;
    if (std::fabs(dlam) < 2.e-10)
        dlam = 0.0;

    const double s = std::sin(Latitude);
    const double c = std::cos(Latitude);
    const double c2 = c * c, c3 = c2 * c, c5 = c3 * c2, c7 = c5 * c2;
    const double t = std::tan(Latitude);
    const double tan2 = t * t, tan3 = tan2 * t, tan4 = tan3 * t, tan6 = tan4 * tan2;
    const double eta = g_tm.ebs * c2;
    const double eta2 = eta * eta, eta3 = eta2 * eta, eta4 = eta3 * eta;
    const double sn = PrimeVerticalRadius(Latitude);
    const double k = g_tm.scale_factor;

    const double tmd = MeridianDistance(Latitude);
    const double tmdo = MeridianDistance(g_tm.origin_lat);

    // northing
    const double t1 = (tmd - tmdo) * k;
    const double t2 = sn * s * c * k * ONE_HALF;
    const double t3 = sn * s * c3 * k * (5.e0 - tan2 + 9.e0 * eta + 4.e0 * eta2) * ONE_24TH;
    const double t4 = sn * s * c5 * k *
                      (61.e0 - 58.e0 * tan2 + tan4 + 270.e0 * eta - 330.e0 * tan2 * eta + 445.e0 * eta2 +
                       324.e0 * eta3 - 680.e0 * tan2 * eta2 + 88.e0 * eta4 - 600.e0 * tan2 * eta3 -
                       192.e0 * tan2 * eta4) *
                      ONE_720TH;
    const double t5 = sn * s * c7 * k * (1385.e0 - 3111.e0 * tan2 + 543.e0 * tan4 - tan6) * ONE_40320TH;
    *Northing = g_tm.false_northing + t1 + std::pow(dlam, 2.e0) * t2 + std::pow(dlam, 4.e0) * t3 +
                std::pow(dlam, 6.e0) * t4 + std::pow(dlam, 8.e0) * t5;

    // easting
    const double t6 = sn * c * k;
    const double t7 = sn * c3 * k * (1.e0 - tan2 + eta) * ONE_SIXTH;
    const double t8 = sn * c5 * k *
                      (5.e0 - 18.e0 * tan2 + tan4 + 14.e0 * eta - 58.e0 * tan2 * eta + 13.e0 * eta2 + 4.e0 * eta3 -
                       64.e0 * tan2 * eta2 - 24.e0 * tan2 * eta3) *
                      ONE_120TH;
    const double t9 = sn * c7 * k * (61.e0 - 479.e0 * tan2 + 179.e0 * tan4 - tan6) * ONE_5040TH;
    *Easting = g_tm.false_easting + dlam * t6 + std::pow(dlam, 3.e0) * t7 + std::pow(dlam, 5.e0) * t8 +
               std::pow(dlam, 7.e0) * t9;
    return error;
}

int32_t CGeoMGRS::Convert_Transverse_Mercator_To_Geodetic(double Easting, double Northing, double* Latitude,
                                                          double* Longitude)
{
    const double k = g_tm.scale_factor;
    const double tmdo = MeridianDistance(g_tm.origin_lat);
    const double tmd = tmdo + (Northing - g_tm.false_northing) / k;

    // footpoint latitude
    double ftphi = tmd / MeridianRadius(0.0);
    for (int i = 0; i < 5; ++i)
        ftphi += (tmd - MeridianDistance(ftphi)) / MeridianRadius(ftphi);

    const double sr = MeridianRadius(ftphi);
    const double sn = PrimeVerticalRadius(ftphi);
    const double c = std::cos(ftphi);
    const double t = std::tan(ftphi);
    const double tan2 = t * t, tan4 = tan2 * tan2, tan6 = tan4 * tan2;
    const double eta = g_tm.ebs * c * c;
    const double eta2 = eta * eta, eta3 = eta2 * eta, eta4 = eta3 * eta;
    double de = Easting - g_tm.false_easting;
    if (std::fabs(de) < 0.0001)
        de = 0.0;

    const double sn3 = std::pow(sn, 3), sn5 = std::pow(sn, 5), sn7 = std::pow(sn, 7);
    const double k2 = std::pow(k, 2), k3 = std::pow(k, 3), k4 = std::pow(k, 4), k5 = std::pow(k, 5),
                 k6 = std::pow(k, 6), k7 = std::pow(k, 7), k8 = std::pow(k, 8);

    // latitude
    const double t10 = t / (2.e0 * sr * sn * k2);
    const double t11 = t * (5.e0 + 3.e0 * tan2 + eta - 4.e0 * eta2 - 9.e0 * tan2 * eta) / (24.e0 * sr * sn3 * k4);
    const double t12 = t *
                       (61.e0 + 90.e0 * tan2 + 46.e0 * eta + 45.e0 * tan4 - 252.e0 * tan2 * eta - 3.e0 * eta2 +
                        100.e0 * eta3 - 66.e0 * tan2 * eta2 - 90.e0 * tan4 * eta + 88.e0 * eta4 +
                        225.e0 * tan4 * eta2 + 84.e0 * tan2 * eta3 - 192.e0 * tan2 * eta4) /
                       (720.e0 * sr * sn5 * k6);
    const double t13 = t * (1385.e0 + 3633.e0 * tan2 + 4095.e0 * tan4 + 1575.e0 * tan6) / (40320.e0 * sr * sn7 * k8);
    double lat = ftphi - std::pow(de, 2) * t10 + std::pow(de, 4) * t11 - std::pow(de, 6) * t12 + std::pow(de, 8) * t13;

    // longitude
    const double t14 = 1.e0 / (sn * c * k);
    const double t15 = (1.e0 + 2.e0 * tan2 + eta) / (6.e0 * sn3 * c * k3);
    const double t16 = (5.e0 + 6.e0 * eta + 28.e0 * tan2 - 3.e0 * eta2 + 8.e0 * tan2 * eta + 24.e0 * tan4 -
                        4.e0 * eta3 + 4.e0 * tan2 * eta2 + 24.e0 * tan2 * eta3) /
                       (120.e0 * sn5 * c * k5);
    const double t17 = (61.e0 + 662.e0 * tan2 + 1320.e0 * tan4 + 720.e0 * tan6) / (5040.e0 * sn7 * c * k7);
    const double dlam = de * t14 - std::pow(de, 3) * t15 + std::pow(de, 5) * t16 - std::pow(de, 7) * t17;
    double lon = g_tm.origin_long + dlam;

    while (lat > PI_OVER_2) {
        lat = PI - lat;
        lon += PI;
        if (lon > PI)
            lon -= TWO_PI;
    }
    while (lat < -PI_OVER_2) {
        lat = -(lat + PI);
        lon += PI;
        if (lon > PI)
            lon -= TWO_PI;
    }
    if (lon > TWO_PI)
        lon -= TWO_PI;
    if (lon < -PI)
        lon += TWO_PI;

    *Latitude = lat;
    *Longitude = lon;
    return std::fabs(dlam) > MAX_DELTA_LONG ? TRANMERC_LON_WARNING : 0;
}

// ---------------------------------------------------------------------------------------------
// UTM

int32_t CGeoMGRS::Set_UTM_Parameters(double a, double f, int32_t override)
{
    int32_t error = 0;
    const double inv_f = 1 / f;
    if (a <= 0.0)
        error |= UTM_A_ERROR;
    if (inv_f < 250 || inv_f > 350)
        error |= UTM_INV_F_ERROR;
    if (override < 0 || override > 60)
        error |= UTM_ZONE_OVERRIDE_ERROR;
    if (error)
        return error;
    g_utm.a = a;
    g_utm.f = f;
    g_utm.override = override;
    return 0;
}

int32_t CGeoMGRS::Convert_UTM_To_Geodetic(int32_t Zone, char Hemisphere, double Easting, double Northing,
                                          double* Latitude, double* Longitude)
{
    int32_t error = 0;
    if (Zone < 1 || Zone > 60)
        error |= UTM_ZONE_ERROR;
    if (Hemisphere != 'S' && Hemisphere != 'N')
        error |= UTM_HEMISPHERE_ERROR;
    if (!(Easting >= 100000 && Easting <= 900000))
        error |= UTM_EASTING_ERROR;
    if (!(Northing >= 0 && Northing <= 10000000))
        error |= UTM_NORTHING_ERROR;
    if (error)
        return error;

    // The same central meridian as in the other direction, so that a point converted to UTM and
    // back comes back where it started.
    const double central_meridian = UtmCentralMeridian(Zone);
    const double false_northing = Hemisphere == 'S' ? UTM_FALSE_NORTHING_SOUTH : 0.0;
    Set_Transverse_Mercator_Parameters(g_utm.a, g_utm.f, 0.0, central_meridian, UTM_FALSE_EASTING, false_northing,
                                       UTM_SCALE_FACTOR);
    if (Convert_Transverse_Mercator_To_Geodetic(Easting, Northing, Latitude, Longitude))
        error |= UTM_NORTHING_ERROR;
    if (*Latitude < UTM_MIN_LAT || *Latitude > UTM_MAX_LAT)
        error |= UTM_NORTHING_ERROR;
    return error;
}

int32_t CGeoMGRS::Convert_Geodetic_To_UTM(double Latitude, double Longitude, int32_t* Zone, char* Hemisphere,
                                          double* Easting, double* Northing)
{
    int32_t error = 0;
    if (!(Latitude >= UTM_MIN_LAT && Latitude <= UTM_MAX_LAT))
        error |= UTM_LAT_ERROR;
    if (!(Longitude >= -PI && Longitude <= TWO_PI))
        error |= UTM_LON_ERROR;
    if (error)
        return error;

    if (Longitude < 0)
        Longitude += TWO_PI;
    const long lat_degrees = static_cast<long>(Latitude * RAD_TO_DEG);
    const long long_degrees = static_cast<long>(Longitude * RAD_TO_DEG);
    const double long_exact = Longitude * RAD_TO_DEG;

    int32_t temp_zone = Longitude < PI ? static_cast<int32_t>(long_exact / 6 + 31)
                                       : static_cast<int32_t>(long_exact / 6 - 29);
    if (temp_zone > 60)
        temp_zone = 1;
    // Norway and Svalbard
    if (lat_degrees > 55 && lat_degrees < 64 && long_degrees > -1 && long_degrees < 3)
        temp_zone = 31;
    if (lat_degrees > 55 && lat_degrees < 64 && long_degrees > 2 && long_degrees < 12)
        temp_zone = 32;
    if (lat_degrees > 71 && long_degrees > -1 && long_degrees < 9)
        temp_zone = 31;
    if (lat_degrees > 71 && long_degrees > 8 && long_degrees < 21)
        temp_zone = 33;
    if (lat_degrees > 71 && long_degrees > 20 && long_degrees < 33)
        temp_zone = 35;
    if (lat_degrees > 71 && long_degrees > 32 && long_degrees < 42)
        temp_zone = 37;

    if (g_utm.override) {
        if (temp_zone == 1 && g_utm.override == 60)
            temp_zone = g_utm.override;
        else if (temp_zone == 60 && g_utm.override == 1)
            temp_zone = g_utm.override;
        else if (temp_zone - 1 <= g_utm.override && g_utm.override <= temp_zone + 1)
            temp_zone = g_utm.override;
        else
            return UTM_ZONE_OVERRIDE_ERROR;
    }

    *Zone = temp_zone;
    double false_northing = 0;
    if (Latitude < 0) {
        false_northing = UTM_FALSE_NORTHING_SOUTH;
        *Hemisphere = 'S';
    } else {
        *Hemisphere = 'N';
    }
    Set_Transverse_Mercator_Parameters(g_utm.a, g_utm.f, 0.0, UtmCentralMeridian(temp_zone), UTM_FALSE_EASTING,
                                       false_northing, UTM_SCALE_FACTOR);
    Convert_Geodetic_To_Transverse_Mercator(Latitude, Longitude, Easting, Northing);
    if (*Easting < 100000 || *Easting > 900000)
        error = UTM_EASTING_ERROR;
    if (*Northing < 0 || *Northing > 10000000)
        error |= UTM_NORTHING_ERROR;
    return error;
}

// ---------------------------------------------------------------------------------------------
// MGRS parameters and building blocks

int32_t CGeoMGRS::Set_MGRS_Parameters(double a, double f, const std::string& Ellipsoid_Code)
{
    int32_t error = 0;
    const double inv_f = 1 / f;
    if (a <= 0.0)
        error |= MGRS_A_ERROR;
    if (inv_f < 250 || inv_f > 350)
        error |= MGRS_INV_F_ERROR;
    if (error)
        return error;
    g_mgrs.a = a;
    g_mgrs.f = f;
    g_mgrs.ellipsoid_code = Ellipsoid_Code;
    return 0;
}

void CGeoMGRS::Get_MGRS_Parameters(double* a, double* f, std::string* Ellipsoid_Code)
{
    *a = g_mgrs.a;
    *f = g_mgrs.f;
    *Ellipsoid_Code = g_mgrs.ellipsoid_code;
}

int32_t CGeoMGRS::Round_MGRS(double value)
{
    double ivalue;
    const double fraction = std::modf(value, &ivalue);
    int32_t whole = Truncate<int32_t>(ivalue);
    if ((fraction > 0.5 || (fraction == 0.5 && (whole % 2) == 1)) && whole < std::numeric_limits<int32_t>::max())
        whole++;
    return whole;
}

void CGeoMGRS::Get_Grid_Values(int32_t zone, int32_t* ltr2_low_value, int32_t* ltr2_high_value,
                               double* false_northing)
{
    int32_t set_number = zone % 6;
    if (!set_number)
        set_number = 6;
    const bool aa_pattern = !(g_mgrs.ellipsoid_code == "CC" || g_mgrs.ellipsoid_code == "CD" ||
                              g_mgrs.ellipsoid_code == "BR" || g_mgrs.ellipsoid_code == "BN");
    if (set_number == 1 || set_number == 4) {
        *ltr2_low_value = LETTER_A;
        *ltr2_high_value = LETTER_H;
    } else if (set_number == 2 || set_number == 5) {
        *ltr2_low_value = LETTER_J;
        *ltr2_high_value = LETTER_R;
    } else {
        *ltr2_low_value = LETTER_S;
        *ltr2_high_value = LETTER_Z;
    }
    const bool even = (set_number % 2) == 0;
    if (aa_pattern)
        *false_northing = even ? 1500000.0 : 0.0;
    else
        *false_northing = even ? 500000.0 : 1000000.0;
}

int32_t CGeoMGRS::Get_Latitude_Letter(double latitude, int32_t* letter)
{
    const double lat_deg = latitude * RAD_TO_DEG;
    if (lat_deg >= 72 && lat_deg < 84.5) {
        *letter = LETTER_X;
        return 0;
    }
    if (lat_deg > -80.5 && lat_deg < 72) {
        const int index = static_cast<int>((latitude + 1.3962634015954636) * 7.16197243913529 + 1.e-12);
        *letter = kLatitudeBands[index].letter;
        return 0;
    }
    return MGRS_LAT_ERROR;
}

int32_t CGeoMGRS::Get_Latitude_Band_Min_Northing(int32_t letter, double* min_northing)
{
    const int index = BandIndex(letter);
    if (index < 0)
        return MGRS_STRING_ERROR;
    *min_northing = kLatitudeBands[index].min_northing;
    return 0;
}

int32_t CGeoMGRS::Get_Latitude_Range(int32_t letter, double* north, double* south)
{
    const int index = BandIndex(letter);
    if (index < 0)
        return MGRS_STRING_ERROR;
    *north = kLatitudeBands[index].north * DEG_TO_RAD;
    *south = kLatitudeBands[index].south * DEG_TO_RAD;
    return 0;
}

int32_t CGeoMGRS::Make_MGRS_String(std::string* MGRS, int32_t Zone, const int32_t Letters[3], double Easting,
                                   double Northing, int32_t Precision)
{
    std::string text;
    if (Zone)
        text = FormatPadded(Zone, 2);
    for (int j = 0; j < 3; ++j)
        text += static_cast<char>('A' + Letters[j]);
    const double divisor = std::pow(10.0, 5 - Precision);
    const double east = std::fmod(Easting, 100000.0);
    text += FormatPadded(Truncate<long>(east / divisor), Precision);
    const double north = std::fmod(Northing, 100000.0);
    text += FormatPadded(Truncate<long>(north / divisor), Precision);
    *MGRS = text;
    return 0;
}

int32_t CGeoMGRS::Break_MGRS_String(const std::string& MGRS, int32_t* Zone, int32_t Letters[3], double* Easting,
                                    double* Northing, int32_t* Precision)
{
    int32_t error = 0;
    const char* const s = MGRS.c_str();
    const size_t length = MGRS.size();
    size_t i = 0;
    while (i < length && s[i] == ' ')
        i++;

    size_t j = i;
    while (i < length && IsDigit(s[i]))
        i++;
    const size_t zone_digits = i - j;
    if (zone_digits <= 2) {
        if (zone_digits > 0) {
            *Zone = static_cast<int32_t>(ReadDigits(s + j, s + i));
            if (*Zone < 1 || *Zone > 60)
                error |= MGRS_STRING_ERROR;
        } else {
            *Zone = 0;
        }
    } else {
        error |= MGRS_STRING_ERROR;
    }

    j = i;
    while (i < length && IsLetter(s[i]))
        i++;
    if (i - j == 3) {
        for (int k = 0; k < 3; ++k) {
            Letters[k] = LetterNumber(s[j + k]);
            if (Letters[k] == LETTER_I || Letters[k] == LETTER_O)
                error |= MGRS_STRING_ERROR;
        }
    } else {
        error |= MGRS_STRING_ERROR;
    }

    j = i;
    while (i < length && IsDigit(s[i]))
        i++;
    const size_t digits = i - j;
    if (digits > 10 || digits % 2 != 0)
        return error | MGRS_STRING_ERROR;
    const size_t n = digits / 2;
    *Precision = static_cast<int32_t>(n);
    if (n > 0) {
        const double multiplier = std::pow(10.0, 5.0 - static_cast<double>(n));
        *Easting = static_cast<double>(ReadDigits(s + j, s + j + n)) * multiplier;
        *Northing = static_cast<double>(ReadDigits(s + j + n, s + j + 2 * n)) * multiplier;
    } else {
        *Easting = 0.0;
        *Northing = 0.0;
    }
    return error;
}

int32_t CGeoMGRS::Check_Zone(const std::string& MGRS, int32_t* zone_exists)
{
    size_t i = 0;
    while (i < MGRS.size() && MGRS[i] == ' ')
        i++;
    const size_t j = i;
    while (i < MGRS.size() && IsDigit(MGRS[i]))
        i++;
    const size_t digits = i - j;
    if (digits > 2)
        return MGRS_STRING_ERROR;
    *zone_exists = digits > 0 ? 1 : 0;
    return 0;
}

// ---------------------------------------------------------------------------------------------
// MGRS and UTM

int32_t CGeoMGRS::UTM_To_MGRS(int32_t Zone, double Latitude, double Easting, double Northing, int32_t Precision,
                              std::string* MGRS)
{
    const double divisor = std::pow(10.0, 5 - Precision);
    // An MGRS reference names the square the point lies in: the digits are cut, never rounded up
    // (rounding at a coarse precision would name the neighbouring square).
    Easting = std::floor(Easting / divisor) * divisor;
    Northing = std::floor(Northing / divisor) * divisor;

    int32_t ltr2_low_value, ltr2_high_value;
    double false_northing;
    Get_Grid_Values(Zone, &ltr2_low_value, &ltr2_high_value, &false_northing);
    int32_t letters[3];
    if (const int32_t error = Get_Latitude_Letter(Latitude, &letters[0]))
        return error;

    double grid_northing = Northing;
    if (grid_northing == 1.e7)
        grid_northing = grid_northing - 1.0;
    while (grid_northing >= TWOMIL)
        grid_northing = grid_northing - TWOMIL;
    grid_northing = grid_northing - false_northing;
    if (grid_northing < 0.0)
        grid_northing = grid_northing + TWOMIL;
    letters[2] = Truncate<int32_t>(grid_northing * 0.00001);
    if (letters[2] > LETTER_H)
        letters[2] = letters[2] + 1;
    if (letters[2] > LETTER_N)
        letters[2] = letters[2] + 1;

    double grid_easting = Easting;
    if (letters[0] == LETTER_V && Zone == 31 && grid_easting == 500000.0)
        grid_easting = grid_easting - 1.0;  // stay in the square west of the meridian
    letters[1] = ltr2_low_value + Truncate<int32_t>(grid_easting * 0.00001) - 1;
    if (ltr2_low_value == LETTER_J && letters[1] > LETTER_N)
        letters[1] = letters[1] + 1;

    Make_MGRS_String(MGRS, Zone, letters, Easting, Northing, Precision);
    return 0;
}

int32_t CGeoMGRS::Convert_UTM_To_MGRS(int32_t Zone, char Hemisphere, double Easting, double Northing,
                                      int32_t Precision, std::string* MGRS)
{
    int32_t error = 0;
    if (Zone < 1 || Zone > 60)
        error |= MGRS_ZONE_ERROR;
    if (Hemisphere != 'S' && Hemisphere != 'N')
        error |= MGRS_HEMISPHERE_ERROR;
    if (!(Easting >= 100000.0 && Easting <= 900000.0))
        error |= MGRS_EASTING_ERROR;
    if (!(Northing >= 0.0 && Northing <= 10000000.0))
        error |= MGRS_NORTHING_ERROR;
    if (Precision < 0 || Precision > 5)
        error |= MGRS_PRECISION_ERROR;
    if (error)
        return error;

    // The zone override changes for this call only: the caller's override is put back afterwards,
    // so that a later UTM conversion is not held to a zone this call chose.
    const int32_t callers_override = g_utm.override;
    double latitude = 0, longitude = 0;
    Set_UTM_Parameters(g_mgrs.a, g_mgrs.f, 0);
    Convert_UTM_To_Geodetic(Zone, Hemisphere, Easting, Northing, &latitude, &longitude);

    // Norway: zone 31 east of 3 degrees between 56 and 64 degrees north is zone 32
    if (Zone == 31 && latitude >= 0.9773843811168246 && latitude < 1.117010721276371 &&
        longitude >= 0.05235987755982989) {
        Set_UTM_Parameters(g_mgrs.a, g_mgrs.f, 32);
        Convert_Geodetic_To_UTM(latitude, longitude, &Zone, &Hemisphere, &Easting, &Northing);
    }
    g_utm.override = callers_override;
    return UTM_To_MGRS(Zone, latitude, Easting, Northing, Precision, MGRS);
}

int32_t CGeoMGRS::Convert_MGRS_To_UTM(const std::string& MGRS, int32_t* Zone, char* Hemisphere, double* Easting,
                                      double* Northing)
{
    int32_t zone = 0;
    int32_t letters[3] = {0, 0, 0};
    int32_t in_precision = 0;
    int32_t error = Break_MGRS_String(MGRS, &zone, letters, Easting, Northing, &in_precision);
    *Zone = zone;
    if (!zone)
        error |= MGRS_STRING_ERROR;
    if (error)
        return error;

    if (letters[0] == LETTER_X && (*Zone == 32 || *Zone == 34 || *Zone == 36))
        return MGRS_STRING_ERROR;
    *Hemisphere = letters[0] < LETTER_N ? 'S' : 'N';

    int32_t ltr2_low_value, ltr2_high_value;
    double false_northing;
    Get_Grid_Values(*Zone, &ltr2_low_value, &ltr2_high_value, &false_northing);
    if (letters[1] < ltr2_low_value || letters[1] > ltr2_high_value || letters[2] > LETTER_V)
        return MGRS_STRING_ERROR;

    double grid_northing = static_cast<double>(letters[2]) * ONEHT + false_northing;
    double grid_easting = static_cast<double>(letters[1] - ltr2_low_value + 1) * ONEHT;
    if (ltr2_low_value == LETTER_J && letters[1] > LETTER_O)
        grid_easting = grid_easting - ONEHT;
    if (letters[2] > LETTER_O)
        grid_northing = grid_northing - ONEHT;
    if (letters[2] > LETTER_I)
        grid_northing = grid_northing - ONEHT;
    if (grid_northing >= TWOMIL)
        grid_northing = grid_northing - TWOMIL;

    double min_northing;
    if ((error = Get_Latitude_Band_Min_Northing(letters[0], &min_northing)) != 0)
        return error;
    double scaled_min_northing = min_northing;
    while (scaled_min_northing >= TWOMIL)
        scaled_min_northing = scaled_min_northing - TWOMIL;
    grid_northing = grid_northing - scaled_min_northing;
    if (grid_northing < 0.0)
        grid_northing = grid_northing + TWOMIL;
    grid_northing = min_northing + grid_northing;

    *Easting = grid_easting + *Easting;
    *Northing = grid_northing + *Northing;
    return 0;
}

// ---------------------------------------------------------------------------------------------
// MGRS and UPS

int32_t CGeoMGRS::Convert_UPS_To_MGRS(char Hemisphere, double Easting, double Northing, int32_t Precision,
                                      std::string* MGRS)
{
    int32_t error = 0;
    if (Hemisphere != 'N' && Hemisphere != 'S')
        error |= MGRS_HEMISPHERE_ERROR;
    if (!(Easting >= 0.0 && Easting <= 4000000.0))
        error |= MGRS_EASTING_ERROR;
    if (!(Northing >= 0.0 && Northing <= 4000000.0))
        error |= MGRS_NORTHING_ERROR;
    if (Precision < 0 || Precision > 5)
        error |= MGRS_PRECISION_ERROR;
    if (error)
        return error;

    const double divisor = std::pow(10.0, 5 - Precision);
    // An MGRS reference names the square the point lies in: the digits are cut, never rounded up
    // (rounding at a coarse precision would name the neighbouring square).
    Easting = std::floor(Easting / divisor) * divisor;
    Northing = std::floor(Northing / divisor) * divisor;

    int32_t letters[3];
    if (Hemisphere == 'N')
        letters[0] = Easting >= TWOMIL ? LETTER_Z : LETTER_Y;
    else
        letters[0] = Easting >= TWOMIL ? LETTER_B : LETTER_A;
    const UpsRow& row = *FindUpsRow(letters[0]);

    letters[2] = static_cast<int32_t>((Northing - row.false_northing) * 0.00001);
    if (letters[2] > LETTER_H)
        letters[2] = letters[2] + 1;
    if (letters[2] > LETTER_N)
        letters[2] = letters[2] + 1;

    letters[1] = row.ltr2_low_value + static_cast<int32_t>((Easting - row.false_easting) * 0.00001);
    if (Easting < TWOMIL) {
        if (letters[1] > LETTER_L)
            letters[1] = letters[1] + 3;
        if (letters[1] > LETTER_U)
            letters[1] = letters[1] + 2;
    } else {
        if (letters[1] > LETTER_C)
            letters[1] = letters[1] + 2;
        if (letters[1] > LETTER_H)
            letters[1] = letters[1] + 1;
        if (letters[1] > LETTER_L)
            letters[1] = letters[1] + 3;
    }
    Make_MGRS_String(MGRS, 0, letters, Easting, Northing, Precision);
    return 0;
}

int32_t CGeoMGRS::Convert_MGRS_To_UPS(const std::string& MGRS, char* Hemisphere, double* Easting, double* Northing)
{
    int32_t zone = 0;
    int32_t letters[3] = {0, 0, 0};
    int32_t in_precision = 0;
    int32_t error = Break_MGRS_String(MGRS, &zone, letters, Easting, Northing, &in_precision);
    if (zone)
        error |= MGRS_STRING_ERROR;
    if (error)
        return error;

    // only A, B, Y and Z begin a polar string
    const UpsRow* row = FindUpsRow(letters[0]);
    if (!row)
        return MGRS_STRING_ERROR;
    *Hemisphere = (letters[0] == LETTER_Y || letters[0] == LETTER_Z) ? 'N' : 'S';

    if (letters[1] < row->ltr2_low_value || letters[1] > row->ltr2_high_value || letters[1] == LETTER_D ||
        letters[1] == LETTER_E || letters[1] == LETTER_M || letters[1] == LETTER_N || letters[1] == LETTER_V ||
        letters[1] == LETTER_W || letters[2] > row->ltr3_high_value)
        return MGRS_STRING_ERROR;

    double grid_northing = static_cast<double>(letters[2]) * ONEHT + row->false_northing;
    if (letters[2] > LETTER_I)
        grid_northing = grid_northing - ONEHT;
    if (letters[2] > LETTER_O)
        grid_northing = grid_northing - ONEHT;

    double grid_easting = static_cast<double>(letters[1] - row->ltr2_low_value) * ONEHT + row->false_easting;
    if (row->ltr2_low_value != LETTER_A) {
        if (letters[1] > LETTER_L)
            grid_easting = grid_easting - 300000.0;
        if (letters[1] > LETTER_U)
            grid_easting = grid_easting - 200000.0;
    } else {
        if (letters[1] > LETTER_C)
            grid_easting = grid_easting - 200000.0;
        if (letters[1] > LETTER_I)
            grid_easting = grid_easting - ONEHT;
        if (letters[1] > LETTER_L)
            grid_easting = grid_easting - 300000.0;
    }
    *Easting = grid_easting + *Easting;
    *Northing = grid_northing + *Northing;
    return 0;
}
