// A TIFF or GeoTIFF file into a picture block with its world corners.
//
// Strips of 1, 2, 4, 8 or 16-bit grey (following the photometric tag: white-is-zero is inverted;
// 1, 2 and 4-bit samples become 8-bit grey scaled to 0–255), 4 and 8-bit palettes, and 8 or 16-bit
// RGB. 16-bit samples are shifted right by 3 and held at 255. Tiled, planar, other sample counts and
// undecodable files give an empty block, with the reason (and the offset of the image's directory or
// of the strip that failed) given to the diagnostics as a Reason. Without georeferencing the corners are minX 0, maxY 0,
// maxX width and minY height.
#pragma once

#include "maplib/codecs/dib/PictureBlock.h"

#include <span>

// georeferenced, when given, tells whether the corners came from the georeferencing.
PictureBlock GeoTiffToDIB(const char* path, double* minX, double* minY, double* maxX, double* maxY,
                          bool* georeferenced = nullptr);
// The same over a file image in memory (libtiff client I/O); a picture of more than maxPixels pixels
// is refused before it is allocated.
PictureBlock GeoTiffToDIB(std::span<const std::uint8_t> data, double* minX, double* minY, double* maxX, double* maxY,
                          bool* georeferenced = nullptr, std::uint64_t maxPixels = kNoPixelLimit);
