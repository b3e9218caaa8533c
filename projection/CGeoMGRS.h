// Grid conversions of Meridex that do not go through PROJ: transverse Mercator by its own series,
// UTM, MGRS and UPS. Angles are radians and grid values metres. Results are bit masks of error bits,
// 0 for success.
//
// All parameters (transverse Mercator, UTM, MGRS) are process-wide and shared by every instance; a
// UTM or MGRS conversion installs its own transverse Mercator parameters, so a caller with its own
// transverse Mercator set must set it again after such a call. Not for use from several threads.
#pragma once

#include <cstdint>
#include <string>

class CGeoMGRS {
public:
    // transverse Mercator
    static constexpr int32_t TRANMERC_LON_WARNING = 0x0200;  // more than 9 degrees from the central meridian
    // UTM
    static constexpr int32_t UTM_LAT_ERROR = 0x0001;
    static constexpr int32_t UTM_LON_ERROR = 0x0002;
    static constexpr int32_t UTM_EASTING_ERROR = 0x0004;
    static constexpr int32_t UTM_NORTHING_ERROR = 0x0008;
    static constexpr int32_t UTM_ZONE_ERROR = 0x0010;
    static constexpr int32_t UTM_HEMISPHERE_ERROR = 0x0020;
    static constexpr int32_t UTM_ZONE_OVERRIDE_ERROR = 0x0040;
    static constexpr int32_t UTM_A_ERROR = 0x0080;
    static constexpr int32_t UTM_INV_F_ERROR = 0x0100;
    // MGRS and UPS
    static constexpr int32_t MGRS_LAT_ERROR = 0x0001;
    static constexpr int32_t MGRS_STRING_ERROR = 0x0004;
    static constexpr int32_t MGRS_PRECISION_ERROR = 0x0008;
    static constexpr int32_t MGRS_A_ERROR = 0x0010;
    static constexpr int32_t MGRS_INV_F_ERROR = 0x0020;
    static constexpr int32_t MGRS_EASTING_ERROR = 0x0040;
    static constexpr int32_t MGRS_NORTHING_ERROR = 0x0080;
    static constexpr int32_t MGRS_ZONE_ERROR = 0x0100;
    static constexpr int32_t MGRS_HEMISPHERE_ERROR = 0x0200;

    CGeoMGRS() = default;
    CGeoMGRS(const CGeoMGRS&) = default;
    CGeoMGRS& operator=(const CGeoMGRS&) = default;
    virtual ~CGeoMGRS();

    // ---- transverse Mercator (always returns 0; validates nothing) ----
    int32_t Set_Transverse_Mercator_Parameters(double a, double f, double Origin_Latitude, double Central_Meridian,
                                               double False_Easting, double False_Northing, double Scale_Factor);
    int32_t Convert_Geodetic_To_Transverse_Mercator(double Latitude, double Longitude, double* Easting, double* Northing);
    int32_t Convert_Transverse_Mercator_To_Geodetic(double Easting, double Northing, double* Latitude, double* Longitude);

    // ---- UTM ----
    // override 0 = none; otherwise a zone next to the computed one
    int32_t Set_UTM_Parameters(double a, double f, int32_t override);
    int32_t Convert_UTM_To_Geodetic(int32_t Zone, char Hemisphere, double Easting, double Northing, double* Latitude,
                                    double* Longitude);
    int32_t Convert_Geodetic_To_UTM(double Latitude, double Longitude, int32_t* Zone, char* Hemisphere, double* Easting,
                                    double* Northing);

    // ---- MGRS and UPS ----
    int32_t Set_MGRS_Parameters(double a, double f, const std::string& Ellipsoid_Code);
    void Get_MGRS_Parameters(double* a, double* f, std::string* Ellipsoid_Code);
    int32_t Convert_UTM_To_MGRS(int32_t Zone, char Hemisphere, double Easting, double Northing, int32_t Precision,
                                std::string* MGRS);
    int32_t Convert_MGRS_To_UTM(const std::string& MGRS, int32_t* Zone, char* Hemisphere, double* Easting,
                                double* Northing);
    int32_t Convert_UPS_To_MGRS(char Hemisphere, double Easting, double Northing, int32_t Precision, std::string* MGRS);
    int32_t Convert_MGRS_To_UPS(const std::string& MGRS, char* Hemisphere, double* Easting, double* Northing);

    // ---- MGRS building blocks (letters are numbers 0 to 25 for A to Z) ----
    int32_t UTM_To_MGRS(int32_t Zone, double Latitude, double Easting, double Northing, int32_t Precision,
                        std::string* MGRS);
    int32_t Make_MGRS_String(std::string* MGRS, int32_t Zone, const int32_t Letters[3], double Easting,
                             double Northing, int32_t Precision);
    int32_t Break_MGRS_String(const std::string& MGRS, int32_t* Zone, int32_t Letters[3], double* Easting,
                              double* Northing, int32_t* Precision);
    int32_t Check_Zone(const std::string& MGRS, int32_t* zone_exists);
    int32_t Round_MGRS(double value);
    void Get_Grid_Values(int32_t zone, int32_t* ltr2_low_value, int32_t* ltr2_high_value, double* false_northing);
    int32_t Get_Latitude_Letter(double latitude, int32_t* letter);
    int32_t Get_Latitude_Band_Min_Northing(int32_t letter, double* min_northing);
    int32_t Get_Latitude_Range(int32_t letter, double* north, double* south);
};
