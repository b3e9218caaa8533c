// The web map request "NormalMap2" as the map control sends it:
//   GET <any path>server/Nimbrel.dll?NormalMap2&W&H&X&Y&Z&<fields the server does not use>
// W and H the picture's size in pixels, X and Y the view centre in world units, Z the world units a
// pixel. The path and the request name are taken in any letter case. Plain C++ (fuzzed with the head).
#pragma once

#include <string_view>

namespace webmap {

constexpr int MaxPictureSide = 4096;

struct MapRequest {
    int width = 0;
    int height = 0;
    double x = 0;
    double y = 0;
    double zoom = 0;
};

// The HTTP status the request gets: 200 with request filled; 400 for the map path with a size outside
// 1 … MaxPictureSide, a number that does not read whole (C notation), or values CheckMapRequest refuses;
// 404 for every other target.
int ParseMapRequest(std::string_view target, MapRequest& request);

// The largest picture coordinate (a world value over the zoom: the pixel at which the painting puts it,
// counted from the world's origin) a view may reach: the int range, so that every pixel position the
// painting computes, and the line numbers of its grid, convert to int.
constexpr double MaxPictureCoordinate = 2147483647.0;

// 200 for request values the picture can be painted from: a size within 1 … MaxPictureSide, finite
// numbers, a positive zoom, and a view whose edges lie within MaxPictureCoordinate pixels of the world's
// origin and whose extent in world units is a finite number; 400 otherwise.
int CheckMapRequest(const MapRequest& request);

}  // namespace webmap
