// JPEG pictures into picture blocks, through libjpeg over memory.
//
// Grey-scale files give an 8-bit picture with the grey ramp as its colour table; colour files a
// 24-bit picture (blue, green, red); with a colour count above 0 the library first quantises them to
// that many colours (at most 256), as the raster layer has always loaded them. A stream the library refuses, one whose pixels would pass 1 GiB, and a file
// that cannot be read give an empty block, with the library's message (and how far into the stream it
// had read) given to the diagnostics as a Reason. A stream cut short in its image data decodes as the
// library fills it (the missing rows grey) and gives its warning the same way; a clean stream none.
#pragma once

#include "maplib/codecs/dib/PictureBlock.h"

#include <cstdint>
#include <span>
#include <string>

class JpegFile {
public:
    // A picture of more than maxPixels pixels is refused ("Picture too large") before it is decoded.
    static PictureBlock JpegToDIB(std::span<const std::uint8_t> data, int colours = 0,
                                  std::uint64_t maxPixels = kNoPixelLimit);
    // Reads the whole file, then decodes it as JpegToDIB does (the diagnostics name the file).
    static PictureBlock JpegFileToDIB(const std::string& path, int colours = 0);

    // Writes width × height pixels of 3 bytes (red, green, blue; top row first, rows packed) as a
    // JPEG file of the given quality, in colour or, with colour 0, in grey (0.299 red + 0.587 green +
    // 0.114 blue, truncated). An empty fileName writes to the standard output; a file is written
    // under a temporary name and renamed over fileName. 1 when written; 0 for a null picture or a
    // side of 0, after "Memory error" when the grey buffer cannot be had, after
    // "JpegFile :\nCan't open %s\n" when the file cannot be opened, and, silently, when the library
    // fails (nothing is left behind).
    static int RGBToJpegFile(const std::string& fileName, const std::uint8_t* data, unsigned width, unsigned height,
                             int colour, int quality);
    // The same for rows already in the file's form: 3 bytes red, green, blue a pixel in colour, one
    // grey byte with colour 0.
    static int RowsToJpegFile(const std::string& fileName, const std::uint8_t* rows, unsigned width, unsigned height,
                              int colour, int quality);
};
