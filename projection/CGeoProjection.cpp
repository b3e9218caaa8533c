/*
 * Converts arrays of points between projected, geodetic and geocentric coordinates with PROJ, and
 * moves them from one datum to another. A CoordInfo record is first turned into a PROJ parameter
 * text, then into conversion objects that are built afresh for each call. A chain between two
 * systems undoes the source projection, goes to geocentric coordinates, applies the datum shift if
 * one is due, returns to geodetic on the target ellipsoid and projects again. Each step reads x,
 * y, z and writes xo, yo, zo, and output_to_input carries the results back between steps, so a
 * chain overwrites the caller's input arrays. A system that cannot be built sends the output
 * points to FailPoints instead.
 */
#include "projection/CGeoProjection.h"

#include "projection/ProjSteps.h"

#include <cctype>
#include <charconv>
#include <system_error>

using namespace meridex;

namespace {

// The objects one system needs for a conversion: its projection and, for the geocentric steps, the
// geocentric conversion on its ellipsoid. Ready() is false when PROJ refuses either text.
struct SystemObjects {
    PJconstsPtr proj;
    // Stays null when the geocentric steps were not asked for, or when either object could not be
    // built.
    PJconstsPtr cart;
    // With needCart false a null cart is accepted, because PrepareSystem leaves it null on purpose
    // in that case.
    bool Ready(bool needCart) const { return proj && (!needCart || cart); }
};

// Builds the projection first and goes on to the geocentric object only if that worked. A record
// whose projection is refused therefore yields nothing, even for a caller that needs just the
// ellipsoid.
SystemObjects PrepareSystem(const CoordInfo& info, bool withGeocentric)
{
    SystemObjects objects;
    objects.proj = CGeoProjection::Coordinate_Inform_Initialize(info);
    if (objects.proj && withGeocentric)
        objects.cart = CreateFromText(GeocentricText(info));
    return objects;
}

// A decimal text read as the C library's atof reads it, but always in the C locale: leading blanks
// and the longest number prefix; 0 when there is none.
double ParseDecimal(const std::string& text)
{
    const char* p = text.data();
    const char* end = p + text.size();
    // The cast matters: std::isspace is undefined for negative values, which a plain char above
    // 127 can have.
    while (p != end && std::isspace(static_cast<unsigned char>(*p)))
        ++p;
    // std::from_chars does not accept a leading plus, so it is skipped here. It is left in place
    // when another sign follows: "+5" gives 5, while "+-5" still starts with the plus, fails to
    // parse and gives 0 instead of -5.
    if (p != end && *p == '+' && (p + 1 == end || (p[1] != '-' && p[1] != '+')))
        ++p;
    double value = 0;
    if (std::from_chars(p, end, value).ec != std::errc())
        return 0;
    return value;
}

// Reads the longest integer prefix, so "52N" gives 52. Text without a number, or with one too
// large for int, gives 0, which GetParameterText treats as no usable zone.
int ParseInteger(const std::string& text)
{
    const char* p = text.data();
    const char* end = p + text.size();
    while (p != end && std::isspace(static_cast<unsigned char>(*p)))
        ++p;
    if (p != end && *p == '+')
        ++p;
    int value = 0;
    if (std::from_chars(p, end, value).ec != std::errc())
        return 0;
    return value;
}

// Shortest plain decimal text (no exponent) that reads back as exactly the same double.
std::string FormatDecimal(double value)
{
    char buffer[400];  // room for any double in plain notation
    // The fixed format keeps exponents out of the text: 1e6 becomes "1000000" and 0.9996 stays
    // "0.9996". The buffer cannot run out, so the error code is not examined.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    // std::to_chars writes no terminating null, so the string must be built from the pointer
    // range.
    return std::string(buffer, result.ptr);
}

// The transverse Mercator presets share the origin latitude and the false easting and differ in
// ellipsoid, central meridian and false northing. Fields not set here keep the defaults of
// CoordInfo.
CoordInfo MakeTM(const char* ellipsoid, const char* longitude, const char* falseNorthing)
{
    CoordInfo info;
    info.Projection = "tmerc";
    info.Ellipsoid = ellipsoid;
    info.Central_Longitude = longitude;
    // Angles stay text with a hemisphere letter, because GetParameterText hands them to PROJ
    // unparsed.
    info.Central_Latitude = "38N";
    info.False_Easting = "200000";
    info.False_Northing = falseNorthing;
    return info;
}

// Sets neither scale factor nor offsets. As long as those are empty, GetParameterText uses PROJ's
// own utm projection rather than the transverse Mercator replacement.
CoordInfo MakeUTM(const char* ellipsoid, const char* datum)
{
    CoordInfo info;
    info.Projection = "utm";
    info.Ellipsoid = ellipsoid;
    info.Zone = "52";
    info.Datum = datum;
    return info;
}

// Fills a type 3 set, the one whose rotation is about the point Xm, Ym, Zm. The units are those
// convert_datum expects: metres for shifts and origin, arc seconds for the angles, parts per
// million for the scale.
TransformParameter MakeMolodenskyBadekas(double dx, double dy, double dz, double omega, double phi, double kappa,
                                         double scale, double xm, double ym, double zm)
{
    TransformParameter tp;
    tp.Type = 3;
    tp.Dx = dx, tp.Dy = dy, tp.Dz = dz;
    tp.Omega = omega, tp.Phi = phi, tp.Kappa = kappa;
    tp.Scale = scale;
    tp.Xm = xm, tp.Ym = ym, tp.Zm = zm;
    return tp;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// construction and presets

CGeoProjection::CGeoProjection()
{
    Coord_Preset[BesselTM125] = MakeTM("bessel", "125E", "500000");
    Coord_Preset[BesselTM127] = MakeTM("bessel", "127E", "500000");
    Coord_Preset[BesselTM129] = MakeTM("bessel", "129E", "500000");
    Coord_Preset[BesselTM131] = MakeTM("bessel", "131E", "500000");
    // Same system as the 127E preset apart from the false northing, so the same point reads 50000
    // metres higher in northing here.
    Coord_Preset[BesselTMJEJU] = MakeTM("bessel", "127E", "550000");
    Coord_Preset[BesselUTM52S] = MakeUTM("bessel", "");
    Coord_Preset[GRS80TM125] = MakeTM("GRS80", "125E", "500000");
    Coord_Preset[GRS80TM127] = MakeTM("GRS80", "127E", "500000");
    Coord_Preset[GRS80TM129] = MakeTM("GRS80", "129E", "500000");
    Coord_Preset[GRS80TM131] = MakeTM("GRS80", "131E", "500000");
    Coord_Preset[GRS80TMJEJU] = MakeTM("GRS80", "127E", "550000");
    CoordInfo utmk = MakeTM("GRS80", "127.5E", "2000000");
    // The scale factor and false easting replace what MakeTM left, and must be set before the
    // record is copied into the preset table.
    utmk.Scale_Factor = "0.9996";
    utmk.False_Easting = "1000000";
    Coord_Preset[GRS80UTMK] = utmk;
    Coord_Preset[WGS84UTM52S] = MakeUTM("WGS84", "WGS84");

    Transform_Preset[BesselToGRS80] = MakeMolodenskyBadekas(-145.907, 505.034, 685.756, -1.162, 2.347, 1.592, 6.342,
                                                            -3159521.31, 4068151.32, 3748113.85);
    // The reverse set negates shifts, angles and scale and has its own origin, because type 3
    // subtracts the origin from coordinates of the source system. That origin lies close to the
    // forward one plus its shift: in X, -3159521.31 - 145.907 = -3159667.217 against -3159666.86.
    // Negating a small-angle rotation is not its exact inverse, so a round trip comes back near
    // the starting point, not exactly onto it.
    Transform_Preset[GRS80ToBessel] = MakeMolodenskyBadekas(145.907, -505.034, -685.756, 1.162, -2.347, -1.592, -6.342,
                                                            -3159666.86, 4068655.70, 3748799.65);
}

CGeoProjection::~CGeoProjection() = default;

// ---------------------------------------------------------------------------------------------
// record accessors

CoordInfo CGeoProjection::SetProjection(CoordInfo info, const std::string& text) { info.Projection = text; return info; }
// The setters change the copy they receive and return it, so the caller's record stays as it was
// unless the result is assigned. The text is stored without a check; GetParameterText does that
// later.
CoordInfo CGeoProjection::SetEllipsoid(CoordInfo info, const std::string& text) { info.Ellipsoid = text; return info; }
CoordInfo CGeoProjection::SetPrime_Meridian(CoordInfo info, const std::string& text) { info.Prime_Meridian = text; return info; }
CoordInfo CGeoProjection::SetCentral_Longitude(CoordInfo info, const std::string& text) { info.Central_Longitude = text; return info; }
CoordInfo CGeoProjection::SetCentral_Latitude(CoordInfo info, const std::string& text) { info.Central_Latitude = text; return info; }
CoordInfo CGeoProjection::SetZone(CoordInfo info, const std::string& text) { info.Zone = text; return info; }
CoordInfo CGeoProjection::SetDatum(CoordInfo info, const std::string& text) { info.Datum = text; return info; }
CoordInfo CGeoProjection::SetScale_Factor(CoordInfo info, const std::string& text) { info.Scale_Factor = text; return info; }
CoordInfo CGeoProjection::SetFalse_Easting(CoordInfo info, const std::string& text) { info.False_Easting = text; return info; }
CoordInfo CGeoProjection::SetFalse_Northing(CoordInfo info, const std::string& text) { info.False_Northing = text; return info; }
// The value 1 selects the southern hemisphere, and GetParameterText looks at it just for the
// projection "utm".
CoordInfo CGeoProjection::SetZoneType(CoordInfo info, int zoneType) { info.ZoneType = zoneType; return info; }

std::string CGeoProjection::GetProjection(const CoordInfo& info) { return info.Projection; }
std::string CGeoProjection::GetEllipsoid(const CoordInfo& info) { return info.Ellipsoid; }
std::string CGeoProjection::GetPrime_Meridian(const CoordInfo& info) { return info.Prime_Meridian; }
std::string CGeoProjection::GetCentral_Longitude(const CoordInfo& info) { return info.Central_Longitude; }
std::string CGeoProjection::GetCentral_Latitude(const CoordInfo& info) { return info.Central_Latitude; }
std::string CGeoProjection::GetZone(const CoordInfo& info) { return info.Zone; }
std::string CGeoProjection::GetDatum(const CoordInfo& info) { return info.Datum; }
std::string CGeoProjection::GetScale_Factor(const CoordInfo& info) { return info.Scale_Factor; }
std::string CGeoProjection::GetFalse_Easting(const CoordInfo& info) { return info.False_Easting; }
std::string CGeoProjection::GetFalse_Northing(const CoordInfo& info) { return info.False_Northing; }

// The type picks the formula in convert_datum: 0 copies, 1 shifts, 2 rotates, scales and shifts, 3
// does the same about an origin. Any other value makes convert_datum leave its outputs alone.
TransformParameter CGeoProjection::SetParameter_Type(TransformParameter tp, int type) { tp.Type = type; return tp; }
std::string CGeoProjection::SetParameter_Type(const TransformParameter&) { return "3Parameter"; }
TransformParameter CGeoProjection::SetParameter_ShiftX(TransformParameter tp, double v) { tp.Dx = v; return tp; }
TransformParameter CGeoProjection::SetParameter_ShiftY(TransformParameter tp, double v) { tp.Dy = v; return tp; }
TransformParameter CGeoProjection::SetParameter_ShiftZ(TransformParameter tp, double v) { tp.Dz = v; return tp; }
TransformParameter CGeoProjection::SetParameter_Omega(TransformParameter tp, double v) { tp.Omega = v; return tp; }
TransformParameter CGeoProjection::SetParameter_Phi(TransformParameter tp, double v) { tp.Phi = v; return tp; }
TransformParameter CGeoProjection::SetParameter_Kappa(TransformParameter tp, double v) { tp.Kappa = v; return tp; }
// Parts per million as a difference from 1, so 0 means no change of scale.
TransformParameter CGeoProjection::SetParameter_Scale(TransformParameter tp, double v) { tp.Scale = v; return tp; }
TransformParameter CGeoProjection::SetParameter_Xm(TransformParameter tp, double v) { tp.Xm = v; return tp; }
TransformParameter CGeoProjection::SetParameter_Ym(TransformParameter tp, double v) { tp.Ym = v; return tp; }
TransformParameter CGeoProjection::SetParameter_Zm(TransformParameter tp, double v) { tp.Zm = v; return tp; }
TransformParameter CGeoProjection::SetParameter_Shift(TransformParameter tp, double dx, double dy, double dz)
{
    tp.Dx = dx, tp.Dy = dy, tp.Dz = dz;
    return tp;
}
// Angles are in arc seconds; convert_datum turns them into radians.
TransformParameter CGeoProjection::SetParameter_Rotation(TransformParameter tp, double omega, double phi, double kappa)
{
    tp.Omega = omega, tp.Phi = phi, tp.Kappa = kappa;
    return tp;
}
// The origin has an effect in type 3 only.
TransformParameter CGeoProjection::SetParameter_Origin(TransformParameter tp, double xm, double ym, double zm)
{
    tp.Xm = xm, tp.Ym = ym, tp.Zm = zm;
    return tp;
}

double CGeoProjection::GetParameter_Dx(const TransformParameter& tp) { return tp.Dx; }
double CGeoProjection::GetParameter_Dy(const TransformParameter& tp) { return tp.Dy; }
double CGeoProjection::GetParameter_Dz(const TransformParameter& tp) { return tp.Dz; }
double CGeoProjection::GetParameter_Omega(const TransformParameter& tp) { return tp.Omega; }
double CGeoProjection::GetParameter_Phi(const TransformParameter& tp) { return tp.Phi; }
double CGeoProjection::GetParameter_Kappa(const TransformParameter& tp) { return tp.Kappa; }
double CGeoProjection::GetParameter_Scale(const TransformParameter& tp) { return tp.Scale; }
double CGeoProjection::GetParameter_Xm(const TransformParameter& tp) { return tp.Xm; }
double CGeoProjection::GetParameter_Ym(const TransformParameter& tp) { return tp.Ym; }
double CGeoProjection::GetParameter_Zm(const TransformParameter& tp) { return tp.Zm; }

// ---------------------------------------------------------------------------------------------
// parameter text and projection

std::string CGeoProjection::GetParameterText(const CoordInfo& info)
{
    // Pieces such as the ellipsoid and the datum are pasted in as they stand, and blanks separate
    // the options, so this check has to come before the first add.
    if (!PlainTextPieces(info))
        return {};  // refused: a piece would add options of its own
    std::string text;
    const auto add = [&text](const std::string& piece) {
        if (!text.empty())
            text += ' ';
        text += piece;
    };
    // The comparison is exact and case-sensitive. Any other spelling takes the path that writes
    // the central longitude and latitude instead of the zone.
    const bool utm = info.Projection == "utm";
    const bool south = utm && info.ZoneType == 1;
    const bool ownScaleOrOffsets = !info.Scale_Factor.empty() || !info.False_Easting.empty() || !info.False_Northing.empty();
    // A zone text without a number gives 0. Zones outside 1 to 60 have no central meridian to
    // compute, so they fall through to the ordinary path, where the zone text goes to PROJ
    // unchanged.
    const int zone = utm ? ParseInteger(info.Zone) : 0;

    if (utm && ownScaleOrOffsets && zone >= 1 && zone <= 60) {
        // PROJ's utm fixes its scale factor and offsets; the same zone as a transverse Mercator
        // projection takes the record's own values, UTM's where the record gives none.
        add("+proj=tmerc");
        if (!info.Ellipsoid.empty())
            add("+ellps=" + info.Ellipsoid);
        // Central meridian of a zone six degrees wide: zone 1 gives -177, zone 52 gives 6 * 52 -
        // 183 = 129, zone 60 gives 177.
        add("+lon_0=" + std::to_string(6 * zone - 183));
        add("+lat_0=0");
        if (!info.Prime_Meridian.empty())
            add("+pm=" + info.Prime_Meridian);
        if (!info.Datum.empty())
            add("+datum=" + info.Datum);
        // Numbers are parsed and written again so that PROJ gets plain decimals whatever form the
        // record uses; a false easting of "1e6" becomes +x_0=1000000.
        add("+k_0=" + (info.Scale_Factor.empty() ? std::string("0.9996") : FormatDecimal(ParseDecimal(info.Scale_Factor))));
        add("+x_0=" + (info.False_Easting.empty() ? std::string("500000") : FormatDecimal(ParseDecimal(info.False_Easting))));
        // In the south the default of 10000000 keeps northings below the equator positive. It
        // stands in for the +south option, which this branch does not write. A false northing in
        // the record replaces the default in both hemispheres.
        add("+y_0=" + (info.False_Northing.empty() ? std::string(south ? "10000000" : "0")
                                                   : FormatDecimal(ParseDecimal(info.False_Northing))));
        return text;
    }

    if (!info.Projection.empty())
        add("+proj=" + info.Projection);
    if (south)
        add("+south");
    if (!info.Ellipsoid.empty())
        add("+ellps=" + info.Ellipsoid);
    // The zone fixes the central meridian, so the central longitude and latitude of the record are
    // ignored for utm.
    if (utm) {
        if (!info.Zone.empty())
            add("+zone=" + info.Zone);
    } else {
        if (!info.Central_Longitude.empty())
            add("+lon_0=" + info.Central_Longitude);
        if (!info.Central_Latitude.empty())
            add("+lat_0=" + info.Central_Latitude);
    }
    if (!info.Prime_Meridian.empty())
        add("+pm=" + info.Prime_Meridian);
    if (!info.Datum.empty())
        add("+datum=" + info.Datum);
    // For utm this point is reached with a scale factor or offset only if the zone was not between
    // 1 and 60.
    if (!info.Scale_Factor.empty())
        add("+k_0=" + FormatDecimal(ParseDecimal(info.Scale_Factor)));
    if (!info.False_Easting.empty())
        add("+x_0=" + FormatDecimal(ParseDecimal(info.False_Easting)));
    if (!info.False_Northing.empty())
        add("+y_0=" + FormatDecimal(ParseDecimal(info.False_Northing)));
    return text;
}

// The result is null when the system cannot be built, and callers must test it before use.
PJconstsPtr CGeoProjection::Coordinate_Inform_Initialize(const CoordInfo& info)
{
    return CreateFromText(GetParameterText(info));
}

// ---------------------------------------------------------------------------------------------
// conversions on one system

void CGeoProjection::convert_geodetic_to_local(CoordInfo info, double* x, double* y, double* z, double* xo, double* yo, double* zo, long n) const
{
    // Returns before any PROJ object is built, and leaves the outputs untouched.
    if (n <= 0)
        return;
    if (const auto proj = Coordinate_Inform_Initialize(info))
        StepForward(proj.get(), x, y, z, xo, yo, zo, n);
    else
        FailPoints(xo, yo, zo, n);
}

void CGeoProjection::convert_local_to_geodetic(CoordInfo info, double* x, double* y, double* z, double* xo, double* yo, double* zo, long n) const
{
    if (n <= 0)
        return;
    if (const auto proj = Coordinate_Inform_Initialize(info))
        StepInverse(proj.get(), x, y, z, xo, yo, zo, n);
    else
        FailPoints(xo, yo, zo, n);
}

void CGeoProjection::convert_geodetic_to_geocentric(CoordInfo info, double* x, double* y, double* z, double* xo, double* yo, double* zo, long n) const
{
    if (n <= 0)
        return;
    // The conversion itself uses just the geocentric object, yet the record's projection must be
    // buildable too, or all points fail.
    const SystemObjects system = PrepareSystem(info, true);
    if (system.Ready(true))
        StepToGeocentric(system.cart.get(), x, y, z, xo, yo, zo, n);
    else
        FailPoints(xo, yo, zo, n);
}

void CGeoProjection::convert_geocentric_to_geodetic(CoordInfo info, double* x, double* y, double* z, double* xo, double* yo, double* zo, long n) const
{
    if (n <= 0)
        return;
    const SystemObjects system = PrepareSystem(info, true);
    if (system.Ready(true))
        StepToGeodetic(system.cart.get(), x, y, z, xo, yo, zo, n);
    else
        FailPoints(xo, yo, zo, n);
}

// Compares ellipsoid shapes and nothing else, so two different datums on the same ellipsoid count
// as equal. The result 0 stands for different ellipsoids and also for a system that could not be
// built.
int CGeoProjection::compare_datum(CoordInfo a, CoordInfo b) const
{
    const SystemObjects first = PrepareSystem(a, true);
    const SystemObjects second = PrepareSystem(b, true);
    if (!first.Ready(true) || !second.Ready(true))
        return 0;
    return SameEllipsoid(ShapeOf(first.cart.get()), ShapeOf(second.cart.get())) ? 1 : 0;
}

// Works on geocentric coordinates. Each point is read in full before its outputs are written
// wherever the axes mix, so the outputs may be the same arrays as the inputs.
void CGeoProjection::convert_datum(TransformParameter tp, double* x, double* y, double* z, double* xo, double* yo, double* zo, long n) const
{
    // A half turn has 180 * 3600 = 648000 arc seconds, so one arc second is about 4.848e-6
    // radians.
    constexpr double kArcSecondToRad = 3.14159265358979323846 / 648000.0;
    // A scale of 6.342 gives the factor 1.000006342.
    const double s = 1.0 + tp.Scale * 1e-6;
    const double omega = tp.Omega * kArcSecondToRad;
    const double phi = tp.Phi * kArcSecondToRad;
    const double kappa = tp.Kappa * kArcSecondToRad;
    switch (tp.Type) {
    case 0:
        for (long i = 0; i < n; ++i) {
            xo[i] = x[i];
            yo[i] = y[i];
            zo[i] = z[i];
        }
        break;
    case 1:
        for (long i = 0; i < n; ++i) {
            xo[i] = x[i] + tp.Dx;
            yo[i] = y[i] + tp.Dy;
            zo[i] = z[i] + tp.Dz;
        }
        break;
    case 2:
        for (long i = 0; i < n; ++i) {
            const double u = x[i], v = y[i], w = z[i];
            // A linearised rotation that takes the sine of each angle as the angle and the cosine
            // as 1. This holds for angles of a few arc seconds, not for large ones. The shift is
            // added after scaling and is not scaled itself.
            xo[i] = s * ((u + kappa * v) - phi * w) + tp.Dx;
            yo[i] = s * ((omega * w - kappa * u) + v) + tp.Dy;
            zo[i] = s * ((phi * u - omega * v) + w) + tp.Dz;
        }
        break;
    case 3:
        for (long i = 0; i < n; ++i) {
            // Coordinates are taken relative to the origin, rotated and scaled, then moved back.
            // The origin itself thus moves by the shift alone: with the BesselToGRS80 preset, X =
            // -3159521.31 gives u = 0 and the result -3159521.31 - 145.907 = -3159667.217, if Y
            // and Z are also at the origin.
            const double u = x[i] - tp.Xm, v = y[i] - tp.Ym, w = z[i] - tp.Zm;
            // The brackets fix the order of the additions; regrouping them can change the last
            // bits of the results.
            xo[i] = (s * ((kappa * v + u) - phi * w) + tp.Xm) + tp.Dx;
            yo[i] = (s * ((omega * w - kappa * u) + v) + tp.Ym) + tp.Dy;
            zo[i] = (s * ((phi * u - omega * v) + w) + tp.Zm) + tp.Dz;
        }
        break;
    default:
        // Within RunChain this amounts to no shift, because the outputs still hold the geocentric
        // values that were just copied to the inputs.
        return;  // unknown transformation: the outputs stay as they were
    }
    MarkFailedPoints(xo, yo, zo, n);  // a point that failed in an earlier step stays failed
}

// ---------------------------------------------------------------------------------------------
// copy step between conversion steps

void CGeoProjection::output_to_input(double* x, double* y, double* z, double* xo, double* yo, double* zo, long n, int type) const
{
    // The copy runs from xo, yo, zo into x, y, z, against the usual direction of the parameters.
    // Just the second coordinate can be adjusted on the way, by the type.
    for (long i = 0; i < n; ++i) {
        x[i] = xo[i];
        z[i] = zo[i];
    }
    switch (type) {
    // Types 1 and 2 are opposites: subtracting and adding the same LongitudeShift. They suit
    // geodetic values; between geocentric steps RunChain passes 0, as y is a length there.
    case 1:
        for (long i = 0; i < n; ++i)
            y[i] = yo[i] - LongitudeShift;
        break;
    case 2:
        for (long i = 0; i < n; ++i)
            y[i] = yo[i] + LongitudeShift;
        break;
    default:  // 0, and any unknown type: a plain copy, so that the next step never reads stale values
        for (long i = 0; i < n; ++i)
            y[i] = yo[i];
        break;
    }
}

// ---------------------------------------------------------------------------------------------
// chains between two systems

void CGeoProjection::RunChain(const CoordInfo& src, const CoordInfo& dst, const TransformParameter& tp, ShiftWhen when,
                              bool fromLocal, bool toLocal, int srcType, int dstType,
                              double* x, double* y, double* z, double* xo, double* yo, double* zo, long n) const
{
    if (n <= 0)
        return;
    // Both systems are built before anything is written, so that a refused system leaves the inputs
    // as they were.
    const SystemObjects source = PrepareSystem(src, true);
    const SystemObjects target = PrepareSystem(dst, true);
    if (!source.Ready(true) || !target.Ready(true)) {
        FailPoints(xo, yo, zo, n);
        return;
    }
    // Reads both geocentric objects, so it must follow the Ready test. With
    // ShiftWhen::EllipsoidsDiffer, tp goes unused when both systems have the same ellipsoid, as
    // between two GRS80 presets.
    const bool shift = when == ShiftWhen::Always || !SameEllipsoid(ShapeOf(source.cart.get()), ShapeOf(target.cart.get()));

    // Geodetic input skips this block, and srcType then has no effect.
    if (fromLocal) {
        StepInverse(source.proj.get(), x, y, z, xo, yo, zo, n);
        output_to_input(x, y, z, xo, yo, zo, n, srcType);
    }
    StepToGeocentric(source.cart.get(), x, y, z, xo, yo, zo, n);
    // Needed even if no shift follows, because StepToGeodetic reads its geocentric input from x,
    // y, z.
    output_to_input(x, y, z, xo, yo, zo, n, 0);
    if (shift) {
        convert_datum(tp, x, y, z, xo, yo, zo, n);
        output_to_input(x, y, z, xo, yo, zo, n, 0);
    }
    // The change of ellipsoid happens here: geocentric values made with the source ellipsoid are
    // read back on the target's.
    StepToGeodetic(target.cart.get(), x, y, z, xo, yo, zo, n);
    // A geodetic result is already in the outputs, so the chain ends without another copy, and
    // dstType is not used.
    if (toLocal) {
        output_to_input(x, y, z, xo, yo, zo, n, dstType);
        StepForward(target.proj.get(), x, y, z, xo, yo, zo, n);
    }
}

// The short chain: geodetic values from the source projection go straight into the target
// projection, with no geocentric steps and no datum shift. The ellipsoids are not compared, so the
// caller has to choose it for systems on one datum. The type selects the longitude adjustment
// between the two steps.
void CGeoProjection::ChainOneDatum(const CoordInfo& src, const CoordInfo& dst, int type,
                                   double* x, double* y, double* z, double* xo, double* yo, double* zo, long n) const
{
    if (n <= 0)
        return;
    const auto source = Coordinate_Inform_Initialize(src);
    const auto target = Coordinate_Inform_Initialize(dst);
    // Both projections are tested before the first step, so a refused system leaves the input
    // arrays as they were.
    if (!source || !target) {
        FailPoints(xo, yo, zo, n);
        return;
    }
    StepInverse(source.get(), x, y, z, xo, yo, zo, n);
    output_to_input(x, y, z, xo, yo, zo, n, type);
    StepForward(target.get(), x, y, z, xo, yo, zo, n);
}

void CGeoProjection::convert_datum_local_to_local(CoordInfo src, CoordInfo dst, TransformParameter tp, double* x, double* y, double* z, double* xo, double* yo, double* zo, long n) const
{
    // The two flags say that input and output are both projected; the two zeros ask for no
    // longitude adjustment at either end.
    RunChain(src, dst, tp, ShiftWhen::EllipsoidsDiffer, true, true, 0, 0, x, y, z, xo, yo, zo, n);
}

void CGeoProjection::convert_datum_local_to_geodetic(CoordInfo src, CoordInfo dst, TransformParameter tp, double* x, double* y, double* z, double* xo, double* yo, double* zo, long n) const
{
    // Stops at geodetic coordinates on the target ellipsoid. The target's projection is not
    // applied but must still be buildable.
    RunChain(src, dst, tp, ShiftWhen::EllipsoidsDiffer, true, false, 0, 0, x, y, z, xo, yo, zo, n);
}

void CGeoProjection::convert_datum_geodetic_to_geodetic(CoordInfo src, CoordInfo dst, TransformParameter tp, double* x, double* y, double* z, double* xo, double* yo, double* zo, long n) const
{
    // Neither projection is applied, yet RunChain refuses the call if either cannot be built.
    RunChain(src, dst, tp, ShiftWhen::EllipsoidsDiffer, false, false, 0, 0, x, y, z, xo, yo, zo, n);
}

void CGeoProjection::convert_datum_geodetic_to_local(CoordInfo src, CoordInfo dst, TransformParameter tp, double* x, double* y, double* z, double* xo, double* yo, double* zo, long n) const
{
    // Starts from geodetic input, so the source record supplies just its ellipsoid to the
    // calculation.
    RunChain(src, dst, tp, ShiftWhen::EllipsoidsDiffer, false, true, 0, 0, x, y, z, xo, yo, zo, n);
}
