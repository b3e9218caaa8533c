// The ellipsoidal Transverse Mercator projection (Snyder, Map Projections: A Working Manual, USGS
// Professional Paper 1395, pp. 60-64), with the two Korean belts on the Bessel 1841 ellipsoid that the
// design reader shifts between: origins at 129°0'10.405" and 127°0'10.405" east, latitude 38° north,
// false easting 200000 m, false northing 500000 m.
#pragma once

class CTMProjection {
public:
    CTMProjection() = default;
    virtual ~CTMProjection() = default;

    void Setup(double a, double b, double k0, double lon0, double lat0, double falseNorthing, double falseEasting);
    // Grid metres to longitude and latitude in radians. When the latitude series has not converged
    // after 7 rounds, NotConverged() turns true and the last value is kept.
    void Inverse(double x, double y, double* lon, double* lat);
    void Forward(double lon, double lat, double* x, double* y);
    void Move129to127(double x, double y, double* xOut, double* yOut);
    void Move127to129(double x, double y, double* xOut, double* yOut);
    bool NotConverged() const { return m_bNotConverged; }

    static constexpr double BesselA = 6377397.155;
    static constexpr double BesselB = 6356078.96325;
    static constexpr double Lon129 = 2.2515251799362;
    static constexpr double Lon127 = 2.21661859489632;
    static constexpr double Lat38 = 0.663225115757845;

    double a = 0;
    double b = 0;
    double k0 = 1;
    double lon0 = 0;
    double lat0 = 0;
    double falseNorthing = 0;
    double falseEasting = 0;
    double e0 = 0, e1 = 0, e2 = 0, e3 = 0;
    double e = 0;
    double es = 0;
    double esp = 0;
    double ml0 = 0;
    double spherical = 0;

private:
    double MeridianDistance(double phi) const;
    // Inverse in the belt of fromLon0, then Forward in the belt of toLon0.
    void MoveBetween(double fromLon0, double toLon0, double x, double y, double* xOut, double* yOut);
    bool m_bNotConverged = false;
};
