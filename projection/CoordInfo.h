// One coordinate system of Meridex as the pieces of a PROJ parameter text, and PROJ's projection object
// as Meridex holds it.
#pragma once

#include <memory>
#include <string>

struct PJconsts;  // PROJ's projection object (PJ in proj.h)

// Releases a projection handed out by CGeoProjection::Coordinate_Inform_Initialize.
struct PJconstsDeleter {
    void operator()(PJconsts* pj) const noexcept;
};
using PJconstsPtr = std::unique_ptr<PJconsts, PJconstsDeleter>;

// One coordinate system, as the textual pieces of a PROJ parameter text. An empty text means the
// piece is not given.
struct CoordInfo {
    std::string Projection;         // "tmerc", "utm" (exactly "utm" selects the zone form)
    std::string Ellipsoid;          // "bessel", "GRS80", "WGS84"
    std::string Prime_Meridian;
    std::string Central_Longitude;  // "127E"
    std::string Central_Latitude;   // "38N"
    int ZoneType = 0;               // 1 = southern hemisphere (utm only)
    std::string Zone;               // "52"
    std::string Datum;              // "WGS84"
    std::string Scale_Factor;       // decimal text; empty = PROJ default
    std::string False_Easting;      // metres, decimal text
    std::string False_Northing;     // metres, decimal text

    bool operator==(const CoordInfo&) const = default;
};
