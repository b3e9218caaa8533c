// The picture the stand-in web map server answers with: a pale background with a graticule at round
// world steps (1, 2 or 5 times a power of ten, at least 80 pixels apart), finer lines at a fifth of the
// step and the coordinates of the grid lines at the edges, as a GIF87a stream. The lower right corner
// is left free of coordinates: the map control draws its scale bar there.
#pragma once

#include "outside/webmapserver/MapRequest.h"

#include <QImage>

#include <cstdint>
#include <vector>

namespace webmap {

// The grid step in world units for a zoom (world units a pixel): the smallest round step that is at
// least MinGridPixels pixels long.
constexpr int MinGridPixels = 80;
double GridStep(double zoom);

// The corner of the picture, at its lower right, where no coordinate is written: the map control's
// scale bar and its labels lie within 160 × 28 pixels of that corner; a few pixels more keep them apart.
constexpr int ScaleBarCornerWidth = 170;
constexpr int ScaleBarCornerHeight = 32;

// The picture of the request (width × height pixels).
QImage GraticulePicture(const MapRequest& request);

// The picture as a GIF stream (CGifWriter); empty when it cannot be coded.
std::vector<std::uint8_t> GraticuleGif(const MapRequest& request);

}  // namespace webmap
