// Meridex: coordinate systems of the Korean reference frames, datum shift and named conversions
// (CGeoProjection), and the UTM, MGRS and UPS grids (CGeoMGRS).
//
// Coordinate arrays: every conversion takes caller-owned parallel arrays x, y, z (input) and
// xo, yo, zo (output) and a point count n; n <= 0 converts nothing. In local (projected)
// coordinates x is the northing and y the easting in metres; in geodetic coordinates x is the
// latitude and y the longitude in decimal degrees; z is a height. Conversions of several steps use
// the caller's input arrays as working storage, so afterwards these hold intermediate values.
//
// Failures: a conversion whose system is refused (see Coordinate_Inform_Initialize) writes HUGE_VAL,
// the value PROJ itself gives a point it cannot convert, into all three outputs of every point and
// leaves the inputs as they were; a point that fails on the way (outside the projection's domain, or
// given as HUGE_VAL) gets HUGE_VAL in its three outputs while the other points convert.
#pragma once

#include "projection/CGeoMGRS.h"
#include "projection/CoordInfo.h"

#include <array>
#include <memory>
#include <string>

// One geocentric datum transformation, applied by CGeoProjection::convert_datum.
struct TransformParameter {
    int Type = 0;  // 0 copy, 1 three-parameter shift, 2 seven-parameter, 3 Molodensky-Badekas
    double Dx = 0, Dy = 0, Dz = 0;            // metres
    double Omega = 0, Phi = 0, Kappa = 0;     // arc-seconds
    double Scale = 0;                         // parts per million
    double Xm = 0, Ym = 0, Zm = 0;            // origin of rotation and scale (Type 3), metres

    bool operator==(const TransformParameter&) const = default;
};

class CGeoProjection {
public:
    // Indices of Coord_Preset.
    enum CoordPresetIndex {
        BesselTM125 = 0, BesselTM127 = 1, BesselTM129 = 2, BesselTM131 = 3, BesselTMJEJU = 4,
        BesselUTM52S = 5,
        GRS80TM125 = 6, GRS80TM127 = 7, GRS80TM129 = 8, GRS80TM131 = 9, GRS80TMJEJU = 10,
        GRS80UTMK = 11, WGS84UTM52S = 12
    };
    // Indices of Transform_Preset (entry 0 is the identity and serves no operation).
    enum TransformPresetIndex { BesselToGRS80 = 1, GRS80ToBessel = 2 };

    // Longitude correction of the old Bessel transverse Mercator origins: 10.405 arc-seconds.
    static constexpr double LongitudeShift = 10.405 / 3600.0;

    CGeoProjection();
    virtual ~CGeoProjection();
    CGeoProjection(const CGeoProjection&) = default;
    CGeoProjection& operator=(const CGeoProjection&) = default;

    std::array<CoordInfo, 13> Coord_Preset;
    std::array<TransformParameter, 3> Transform_Preset;

    // ---- record accessors: each returns a changed copy ----
    static CoordInfo SetProjection(CoordInfo info, const std::string& text);
    static CoordInfo SetEllipsoid(CoordInfo info, const std::string& text);
    static CoordInfo SetPrime_Meridian(CoordInfo info, const std::string& text);
    static CoordInfo SetCentral_Longitude(CoordInfo info, const std::string& text);
    static CoordInfo SetCentral_Latitude(CoordInfo info, const std::string& text);
    static CoordInfo SetZone(CoordInfo info, const std::string& text);
    static CoordInfo SetDatum(CoordInfo info, const std::string& text);
    static CoordInfo SetScale_Factor(CoordInfo info, const std::string& text);
    static CoordInfo SetFalse_Easting(CoordInfo info, const std::string& text);
    static CoordInfo SetFalse_Northing(CoordInfo info, const std::string& text);
    static CoordInfo SetZoneType(CoordInfo info, int zoneType);

    static std::string GetProjection(const CoordInfo& info);
    static std::string GetEllipsoid(const CoordInfo& info);
    static std::string GetPrime_Meridian(const CoordInfo& info);
    static std::string GetCentral_Longitude(const CoordInfo& info);
    static std::string GetCentral_Latitude(const CoordInfo& info);
    static std::string GetZone(const CoordInfo& info);
    static std::string GetDatum(const CoordInfo& info);
    static std::string GetScale_Factor(const CoordInfo& info);
    static std::string GetFalse_Easting(const CoordInfo& info);
    static std::string GetFalse_Northing(const CoordInfo& info);

    static TransformParameter SetParameter_Type(TransformParameter tp, int type);
    static std::string SetParameter_Type(const TransformParameter& tp);  // always "3Parameter"
    static TransformParameter SetParameter_ShiftX(TransformParameter tp, double v);
    static TransformParameter SetParameter_ShiftY(TransformParameter tp, double v);
    static TransformParameter SetParameter_ShiftZ(TransformParameter tp, double v);
    static TransformParameter SetParameter_Omega(TransformParameter tp, double v);
    static TransformParameter SetParameter_Phi(TransformParameter tp, double v);
    static TransformParameter SetParameter_Kappa(TransformParameter tp, double v);
    static TransformParameter SetParameter_Scale(TransformParameter tp, double v);
    static TransformParameter SetParameter_Xm(TransformParameter tp, double v);
    static TransformParameter SetParameter_Ym(TransformParameter tp, double v);
    static TransformParameter SetParameter_Zm(TransformParameter tp, double v);
    static TransformParameter SetParameter_Shift(TransformParameter tp, double dx, double dy, double dz);
    static TransformParameter SetParameter_Rotation(TransformParameter tp, double omega, double phi, double kappa);
    static TransformParameter SetParameter_Origin(TransformParameter tp, double xm, double ym, double zm);

    static double GetParameter_Dx(const TransformParameter& tp);
    static double GetParameter_Dy(const TransformParameter& tp);
    static double GetParameter_Dz(const TransformParameter& tp);
    static double GetParameter_Omega(const TransformParameter& tp);
    static double GetParameter_Phi(const TransformParameter& tp);
    static double GetParameter_Kappa(const TransformParameter& tp);
    static double GetParameter_Scale(const TransformParameter& tp);
    static double GetParameter_Xm(const TransformParameter& tp);
    static double GetParameter_Ym(const TransformParameter& tp);
    static double GetParameter_Zm(const TransformParameter& tp);

    // ---- projection core ----
    // The PROJ parameter text of a record (scale factor, false easting and false northing included
    // as +k_0, +x_0 and +y_0 when the record gives them, as numbers written in the C locale). Empty
    // when a text piece (projection, ellipsoid, prime meridian, origin, zone, datum) holds a blank or
    // control character, "+" or "=": such a piece could add PROJ options of its own.
    static std::string GetParameterText(const CoordInfo& info);
    // The projection the record describes, or null when the record is refused: PROJ refuses its text,
    // or the text is empty (no piece given, or a piece that is not one plain word). The caller owns it.
    static PJconstsPtr Coordinate_Inform_Initialize(const CoordInfo& info);

    void convert_geodetic_to_local(CoordInfo info, double* x, double* y, double* z, double* xo, double* yo, double* zo, long n) const;
    void convert_local_to_geodetic(CoordInfo info, double* x, double* y, double* z, double* xo, double* yo, double* zo, long n) const;
    void convert_geodetic_to_geocentric(CoordInfo info, double* x, double* y, double* z, double* xo, double* yo, double* zo, long n) const;
    void convert_geocentric_to_geodetic(CoordInfo info, double* x, double* y, double* z, double* xo, double* yo, double* zo, long n) const;
    // 1 when both systems have the same ellipsoid, else 0 (also when either record is refused).
    int compare_datum(CoordInfo a, CoordInfo b) const;
    void convert_datum(TransformParameter tp, double* x, double* y, double* z, double* xo, double* yo, double* zo, long n) const;

    void convert_datum_local_to_local(CoordInfo src, CoordInfo dst, TransformParameter tp, double* x, double* y, double* z, double* xo, double* yo, double* zo, long n) const;
    void convert_datum_local_to_geodetic(CoordInfo src, CoordInfo dst, TransformParameter tp, double* x, double* y, double* z, double* xo, double* yo, double* zo, long n) const;
    void convert_datum_geodetic_to_geodetic(CoordInfo src, CoordInfo dst, TransformParameter tp, double* x, double* y, double* z, double* xo, double* yo, double* zo, long n) const;
    void convert_datum_geodetic_to_local(CoordInfo src, CoordInfo dst, TransformParameter tp, double* x, double* y, double* z, double* xo, double* yo, double* zo, long n) const;

    // Copies the output arrays into the input arrays; type 1 takes, type 2 adds 10.405 arc-seconds
    // to the longitude (y); any other type copies plainly.
    void output_to_input(double* x, double* y, double* z, double* xo, double* yo, double* zo, long n, int type) const;

    // ---- unit converters: each converts the first n values in place and returns the array ----
    // Packed degrees-minutes-seconds: degrees + minutes / 100 + seconds / 10000 (127.3045 is 127 30' 45").
    static double* convert_radian_to_degree(double* v, long n);
    static double* convert_degree_to_radian(double* v, long n);
    static double* convert_radian_to_dms(double* v, long n);
    static double* convert_degree_to_dms(double* v, long n);
    static double* convert_dms_to_degree(double* v, long n);
    static double* convert_dms_to_radian(double* v, long n);
    static double* convert_km_to_m(double* v, long n);
    static double* convert_m_to_mm(double* v, long n);
    static double* convert_m_to_km(double* v, long n);
    static double* convert_mm_to_m(double* v, long n);
    static double* convert_cm_to_m(double* v, long n);
    static double* convert_m_to_cm(double* v, long n);

    // ---- named conversions within one system ----
#define MERIDEX_ARRAYS double* x, double* y, double* z, double* xo, double* yo, double* zo, long n
    void convert_BesselTM125_Local_to_Geodetic(int type, MERIDEX_ARRAYS) const;
    void convert_BesselTM127_Local_to_Geodetic(int type, MERIDEX_ARRAYS) const;
    void convert_BesselTM129_Local_to_Geodetic(int type, MERIDEX_ARRAYS) const;
    void convert_BesselTM131_Local_to_Geodetic(int type, MERIDEX_ARRAYS) const;
    void convert_BesselTMJEJU_Local_to_Geodetic(int type, MERIDEX_ARRAYS) const;
    void convert_BesselTM_Local_to_Geodetic(int zone, int type, MERIDEX_ARRAYS) const;
    void convert_BesselTM125_Geodetic_to_Local(int type, MERIDEX_ARRAYS) const;
    void convert_BesselTM127_Geodetic_to_Local(int type, MERIDEX_ARRAYS) const;
    void convert_BesselTM129_Geodetic_to_Local(int type, MERIDEX_ARRAYS) const;
    void convert_BesselTM131_Geodetic_to_Local(int type, MERIDEX_ARRAYS) const;
    void convert_BesselTMJEJU_Geodetic_to_Local(int type, MERIDEX_ARRAYS) const;
    void convert_BesselTM_Geodetic_to_Local(int zone, int type, MERIDEX_ARRAYS) const;
    void convert_GRS80TM125_Local_to_Geodetic(MERIDEX_ARRAYS) const;
    void convert_GRS80TM127_Local_to_Geodetic(MERIDEX_ARRAYS) const;
    void convert_GRS80TM129_Local_to_Geodetic(MERIDEX_ARRAYS) const;
    void convert_GRS80TM131_Local_to_Geodetic(MERIDEX_ARRAYS) const;
    void convert_GRS80TMJEJU_Local_to_Geodetic(MERIDEX_ARRAYS) const;
    void convert_GRS80TM_Local_to_Geodetic(int zone, MERIDEX_ARRAYS) const;
    void convert_GRS80TM125_Geodetic_to_Local(MERIDEX_ARRAYS) const;
    void convert_GRS80TM127_Geodetic_to_Local(MERIDEX_ARRAYS) const;
    void convert_GRS80TM129_Geodetic_to_Local(MERIDEX_ARRAYS) const;
    void convert_GRS80TM131_Geodetic_to_Local(MERIDEX_ARRAYS) const;
    void convert_GRS80TMJEJU_Geodetic_to_Local(MERIDEX_ARRAYS) const;
    void convert_GRS80TM_Geodetic_to_Local(int zone, MERIDEX_ARRAYS) const;
    void convert_BesselUTM52S_Local_to_Geodetic(MERIDEX_ARRAYS) const;
    void convert_BesselUTM52S_Geodetic_to_Local(MERIDEX_ARRAYS) const;
    void convert_WGS84UTM52S_Local_to_Geodetic(MERIDEX_ARRAYS) const;
    void convert_WGS84UTM52S_Geodetic_to_Local(MERIDEX_ARRAYS) const;
    void convert_GRS80UTMK_Local_to_Geodetic(MERIDEX_ARRAYS) const;
    void convert_GRS80UTMK_Geodetic_to_Local(MERIDEX_ARRAYS) const;

    // ---- named conversions between systems ----
    // Bessel TM to Bessel UTM zone 52 and back (one datum).
    void convert_BesselTM125_to_BesselUTM52S(int type, MERIDEX_ARRAYS) const;
    void convert_BesselTM127_to_BesselUTM52S(int type, MERIDEX_ARRAYS) const;
    void convert_BesselTM129_to_BesselUTM52S(int type, MERIDEX_ARRAYS) const;
    void convert_BesselTM131_to_BesselUTM52S(int type, MERIDEX_ARRAYS) const;
    void convert_BesselTMJEJU_to_BesselUTM52S(int type, MERIDEX_ARRAYS) const;
    void convert_BesselTM_to_BesselUTM52S(int zone, int type, MERIDEX_ARRAYS) const;
    void convert_BesselUTM52S_to_BesselTM125(int type, MERIDEX_ARRAYS) const;
    void convert_BesselUTM52S_to_BesselTM127(int type, MERIDEX_ARRAYS) const;
    void convert_BesselUTM52S_to_BesselTM129(int type, MERIDEX_ARRAYS) const;
    void convert_BesselUTM52S_to_BesselTM131(int type, MERIDEX_ARRAYS) const;
    void convert_BesselUTM52S_to_BesselTMJEJU(int type, MERIDEX_ARRAYS) const;
    void convert_BesselUTM52S_to_BesselTM(int zone, int type, MERIDEX_ARRAYS) const;
    // Bessel TM to WGS84 UTM zone 52 and WGS84 geodetic, and back.
    void convert_BesselTM125_to_WGS84UTM52S(int type, MERIDEX_ARRAYS) const;
    void convert_BesselTM127_to_WGS84UTM52S(int type, MERIDEX_ARRAYS) const;
    void convert_BesselTM129_to_WGS84UTM52S(int type, MERIDEX_ARRAYS) const;
    void convert_BesselTM131_to_WGS84UTM52S(int type, MERIDEX_ARRAYS) const;
    void convert_BesselTMJEJU_to_WGS84UTM52S(int type, MERIDEX_ARRAYS) const;
    void convert_BesselTM_to_WGS84UTM52S(int zone, int type, MERIDEX_ARRAYS) const;
    void convert_BesselTM127_to_WGS84Geodetic(int type, MERIDEX_ARRAYS) const;
    void convert_WGS84UTM52S_to_BesselTM125(int type, MERIDEX_ARRAYS) const;
    void convert_WGS84UTM52S_to_BesselTM127(int type, MERIDEX_ARRAYS) const;
    void convert_WGS84UTM52S_to_BesselTM129(int type, MERIDEX_ARRAYS) const;
    void convert_WGS84UTM52S_to_BesselTM131(int type, MERIDEX_ARRAYS) const;
    void convert_WGS84UTM52S_to_BesselTMJEJU(int type, MERIDEX_ARRAYS) const;
    void convert_WGS84UTM52S_to_BesselTM(int zone, int type, MERIDEX_ARRAYS) const;
    void convert_WGS84Geodetic_to_BesselTM127(int type, MERIDEX_ARRAYS) const;
    // Bessel TM to GRS80 UTM-K and back.
    void convert_BesselTM125_to_GRS80UTMK(int type, MERIDEX_ARRAYS) const;
    void convert_BesselTM127_to_GRS80UTMK(int type, MERIDEX_ARRAYS) const;
    void convert_BesselTM129_to_GRS80UTMK(int type, MERIDEX_ARRAYS) const;
    void convert_BesselTM131_to_GRS80UTMK(int type, MERIDEX_ARRAYS) const;
    void convert_BesselTMJEJU_to_GRS80UTMK(int type, MERIDEX_ARRAYS) const;
    void convert_BesselTM_to_GRS80UTMK(int zone, int type, MERIDEX_ARRAYS) const;
    void convert_GRS80UTMK_to_BesselTM125(int type, MERIDEX_ARRAYS) const;
    void convert_GRS80UTMK_to_BesselTM127(int type, MERIDEX_ARRAYS) const;
    void convert_GRS80UTMK_to_BesselTM129(int type, MERIDEX_ARRAYS) const;
    void convert_GRS80UTMK_to_BesselTM131(int type, MERIDEX_ARRAYS) const;
    void convert_GRS80UTMK_to_BesselTMJEJU(int type, MERIDEX_ARRAYS) const;
    void convert_GRS80UTMK_to_BesselTM(int zone, int type, MERIDEX_ARRAYS) const;
    // Bessel TM to GRS80 TM and GRS80 geodetic, and back.
    void convert_BesselTM125_to_GRS80TM125(int type, MERIDEX_ARRAYS) const;
    void convert_BesselTM127_to_GRS80TM127(int type, MERIDEX_ARRAYS) const;
    void convert_BesselTM129_to_GRS80TM129(int type, MERIDEX_ARRAYS) const;
    void convert_BesselTM131_to_GRS80TM131(int type, MERIDEX_ARRAYS) const;
    void convert_BesselTMJEJU_to_GRS80TMJEJU(int type, MERIDEX_ARRAYS) const;
    void convert_BesselTM_to_GRS80TM(int srcZone, int dstZone, int type, MERIDEX_ARRAYS) const;
    void convert_BesselTM127_to_GRS80Geodetic(int type, MERIDEX_ARRAYS) const;
    void convert_GRS80TM125_to_BesselTM125(int type, MERIDEX_ARRAYS) const;
    void convert_GRS80TM127_to_BesselTM127(int type, MERIDEX_ARRAYS) const;
    void convert_GRS80TM129_to_BesselTM129(int type, MERIDEX_ARRAYS) const;
    void convert_GRS80TM131_to_BesselTM131(int type, MERIDEX_ARRAYS) const;
    void convert_GRS80TMJEJU_to_BesselTMJEJU(int type, MERIDEX_ARRAYS) const;
    void convert_GRS80TM_to_BesselTM(int srcZone, int dstZone, int type, MERIDEX_ARRAYS) const;
    void convert_GRS80Geodetic_to_BesselTM127(int type, MERIDEX_ARRAYS) const;
    // Bessel TM origin to origin on the same ellipsoid (no longitude correction); the inputs stay as they
    // were and may be the output arrays.
    void convert_BesselTM127_To_BesselTM125(MERIDEX_ARRAYS) const;
    void convert_BesselTM125_To_BesselTM127(MERIDEX_ARRAYS) const;
    void convert_BesselTM127_To_BesselTM129(MERIDEX_ARRAYS) const;
    void convert_BesselTM129_To_BesselTM127(MERIDEX_ARRAYS) const;
    void convert_BesselTM131_To_BesselTM127(MERIDEX_ARRAYS) const;
    void convert_BesselTM127_To_BesselTM131(MERIDEX_ARRAYS) const;
#undef MERIDEX_ARRAYS

private:
    enum class ShiftWhen { Always, EllipsoidsDiffer };

    // The Bessel (or GRS80) preset of a zone code 1 to 5; an empty record for any other code.
    CoordInfo ZonePreset(int zone, bool bessel) const;
    void LocalToGeodeticShifted(const CoordInfo& info, int type, double* x, double* y, double* z, double* xo, double* yo, double* zo, long n) const;
    void GeodeticToLocalShifted(const CoordInfo& info, int type, double* x, double* y, double* z, double* xo, double* yo, double* zo, long n) const;
    // Local to local on one datum through geodetic coordinates; the type corrects the longitude.
    void ZoneToZone(int srcZone, int dstZone, double* x, double* y, double* z, double* xo, double* yo, double* zo, long n) const;
    void ChainOneDatum(const CoordInfo& src, const CoordInfo& dst, int type, double* x, double* y, double* z, double* xo, double* yo, double* zo, long n) const;
    // From src to dst through geocentric coordinates and the shift tp. srcType is the copy type after
    // the inverse projection of src, dstType the one before the forward projection on dst.
    void RunChain(const CoordInfo& src, const CoordInfo& dst, const TransformParameter& tp, ShiftWhen when,
                  bool fromLocal, bool toLocal, int srcType, int dstType,
                  double* x, double* y, double* z, double* xo, double* yo, double* zo, long n) const;
};
