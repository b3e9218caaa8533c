// MeridexEx: flat coordinate conversions over Meridex, for callers that bind them by name.
//
// Every conversion converts as the CGeoProjection method named "convert_" plus the function's name
// (WGS84UTM stands for WGS84 UTM zone 52); mode is that method's type argument (1 on conversions into
// Bessel TM127, 2 on conversions out of it). Coordinates are arrays of doubles with a 32-bit count;
// x is the northing (or latitude) and y the easting (or longitude), except in the four GRS80 TM127
// and UTM-K functions, which take the easting as x and give the easting back in xo. The input arrays
// may hold intermediate values afterwards. A null array or a count of 0 or less converts nothing.
//
// Failures: a point the library cannot convert gets HUGE_VAL in xo, yo and zo, and every point does
// when the library refuses a system (an origin code outside 1 to 5) or the conversion fails as a
// whole (an error inside the library, which is logged and never passes into the caller).
#pragma once

#include <cstdint>

#if defined(_WIN32)
#define MERIDEXEX_API __declspec(dllexport)
#else
#define MERIDEXEX_API __attribute__((visibility("default")))
#endif

extern "C" {

// Function types, for binding by name.
typedef void (*MeridexExZoneToZoneFn)(double* x, double* y, double* z, double* xo, double* yo, double* zo,
                                      int32_t count);
typedef void (*MeridexExModeFn)(int32_t mode, double* x, double* y, double* z, double* xo, double* yo, double* zo,
                                int32_t count);
typedef void (*MeridexExZoneCodeFn)(int32_t zone, int32_t type, double* x, double* y, double* z, double* xo,
                                    double* yo, double* zo, int32_t count);
typedef void (*MeridexExTwoZoneCodeFn)(int32_t srcZone, int32_t dstZone, int32_t type, double* x, double* y,
                                       double* z, double* xo, double* yo, double* zo, int32_t count);
typedef void (*MeridexExDegreeToDmsFn)(double* value, int32_t count);

// Bessel TM origin to origin (MeridexExZoneToZoneFn)
MERIDEXEX_API void BesselTM131_To_BesselTM127(double* x, double* y, double* z, double* xo, double* yo, double* zo, int32_t count) noexcept;
MERIDEXEX_API void BesselTM129_To_BesselTM127(double* x, double* y, double* z, double* xo, double* yo, double* zo, int32_t count) noexcept;
MERIDEXEX_API void BesselTM125_To_BesselTM127(double* x, double* y, double* z, double* xo, double* yo, double* zo, int32_t count) noexcept;
MERIDEXEX_API void BesselTM127_To_BesselTM131(double* x, double* y, double* z, double* xo, double* yo, double* zo, int32_t count) noexcept;
MERIDEXEX_API void BesselTM127_To_BesselTM129(double* x, double* y, double* z, double* xo, double* yo, double* zo, int32_t count) noexcept;
MERIDEXEX_API void BesselTM127_To_BesselTM125(double* x, double* y, double* z, double* xo, double* yo, double* zo, int32_t count) noexcept;

// Into Bessel TM127 (MeridexExModeFn, mode 1)
MERIDEXEX_API void WGS84Geodetic_to_BesselTM127(int32_t mode, double* x, double* y, double* z, double* xo, double* yo, double* zo, int32_t count) noexcept;
MERIDEXEX_API void GRS80Geodetic_to_BesselTM127(int32_t mode, double* x, double* y, double* z, double* xo, double* yo, double* zo, int32_t count) noexcept;
MERIDEXEX_API void WGS84UTM_to_BesselTM127(int32_t mode, double* x, double* y, double* z, double* xo, double* yo, double* zo, int32_t count) noexcept;
MERIDEXEX_API void GRS80TM127_to_BesselTM127(int32_t mode, double* x, double* y, double* z, double* xo, double* yo, double* zo, int32_t count) noexcept;  // easting first
MERIDEXEX_API void GRS80UTMK_to_BesselTM127(int32_t mode, double* x, double* y, double* z, double* xo, double* yo, double* zo, int32_t count) noexcept;   // easting first

// Out of Bessel TM127 (MeridexExModeFn, mode 2)
MERIDEXEX_API void BesselTM127_to_WGS84Geodetic(int32_t mode, double* x, double* y, double* z, double* xo, double* yo, double* zo, int32_t count) noexcept;
MERIDEXEX_API void BesselTM127_to_GRS80Geodetic(int32_t mode, double* x, double* y, double* z, double* xo, double* yo, double* zo, int32_t count) noexcept;
MERIDEXEX_API void BesselTM127_to_WGS84UTM(int32_t mode, double* x, double* y, double* z, double* xo, double* yo, double* zo, int32_t count) noexcept;
MERIDEXEX_API void BesselTM127_to_GRS80TM127(int32_t mode, double* x, double* y, double* z, double* xo, double* yo, double* zo, int32_t count) noexcept;  // easting first
MERIDEXEX_API void BesselTM127_to_GRS80UTMK(int32_t mode, double* x, double* y, double* z, double* xo, double* yo, double* zo, int32_t count) noexcept;   // easting first

// Zone-code forms (origin codes 1 = 125, 2 = 127, 3 = 129, 4 = 131, 5 = Jeju; northing first)
MERIDEXEX_API void BesselTM_to_GRS80UTMK(int32_t zone, int32_t type, double* x, double* y, double* z, double* xo, double* yo, double* zo, int32_t count) noexcept;
MERIDEXEX_API void BesselTM_to_GRS80TM(int32_t srcZone, int32_t dstZone, int32_t type, double* x, double* y, double* z, double* xo, double* yo, double* zo, int32_t count) noexcept;

// Decimal degrees to packed degrees-minutes-seconds, in place (MeridexExDegreeToDmsFn)
MERIDEXEX_API void degree_to_dms(double* value, int32_t count) noexcept;

}  // extern "C"

// The names to bind, as the library exports them.
namespace MeridexExNames {
inline constexpr const char* kLibrary = "MeridexEx";
inline constexpr const char* BesselTM131_To_BesselTM127 = "BesselTM131_To_BesselTM127";
inline constexpr const char* BesselTM129_To_BesselTM127 = "BesselTM129_To_BesselTM127";
inline constexpr const char* BesselTM125_To_BesselTM127 = "BesselTM125_To_BesselTM127";
inline constexpr const char* BesselTM127_To_BesselTM131 = "BesselTM127_To_BesselTM131";
inline constexpr const char* BesselTM127_To_BesselTM129 = "BesselTM127_To_BesselTM129";
inline constexpr const char* BesselTM127_To_BesselTM125 = "BesselTM127_To_BesselTM125";
inline constexpr const char* WGS84Geodetic_to_BesselTM127 = "WGS84Geodetic_to_BesselTM127";
inline constexpr const char* GRS80Geodetic_to_BesselTM127 = "GRS80Geodetic_to_BesselTM127";
inline constexpr const char* WGS84UTM_to_BesselTM127 = "WGS84UTM_to_BesselTM127";
inline constexpr const char* GRS80TM127_to_BesselTM127 = "GRS80TM127_to_BesselTM127";
inline constexpr const char* GRS80UTMK_to_BesselTM127 = "GRS80UTMK_to_BesselTM127";
inline constexpr const char* BesselTM127_to_WGS84Geodetic = "BesselTM127_to_WGS84Geodetic";
inline constexpr const char* BesselTM127_to_GRS80Geodetic = "BesselTM127_to_GRS80Geodetic";
inline constexpr const char* BesselTM127_to_WGS84UTM = "BesselTM127_to_WGS84UTM";
inline constexpr const char* BesselTM127_to_GRS80TM127 = "BesselTM127_to_GRS80TM127";
inline constexpr const char* BesselTM127_to_GRS80UTMK = "BesselTM127_to_GRS80UTMK";
inline constexpr const char* BesselTM_to_GRS80UTMK = "BesselTM_to_GRS80UTMK";
inline constexpr const char* BesselTM_to_GRS80TM = "BesselTM_to_GRS80TM";
inline constexpr const char* degree_to_dms = "degree_to_dms";
}  // namespace MeridexExNames
