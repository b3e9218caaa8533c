// The pixels of a bitmap as byte triples red, green, blue, top row first, as the picture encoders
// take them: the one conversion of the view and picture exports.
#pragma once

#include "platform/gdi/Bitmap.h"

#include <cstdint>
#include <vector>

// Shown for bitmaps of fewer than 16 bits a pixel.
inline constexpr const char* kNeedSixteenBits = "16 Bit Color 이상 이고 non Compress 이어야 합니다..";

// One 5-6-5 pixel as red, green, blue: each field's upper five bits × 8 (the lowest green bit is
// dropped).
inline void Rgb565ToRGB(std::uint16_t pixel, std::uint8_t* rgb)
{
    rgb[0] = static_cast<std::uint8_t>(((pixel >> 11) & 0x1F) * 8);
    rgb[1] = static_cast<std::uint8_t>(((pixel >> 6) & 0x1F) * 8);
    rgb[2] = static_cast<std::uint8_t>((pixel & 0x1F) * 8);
}

// Fills rgb with width × height triples of the bitmap: 16 bits (5-6-5), 24 and 32 bits (the fourth
// byte dropped). 1 when done; 0 for a null or empty bitmap, after the message kNeedSixteenBits for
// one of fewer than 16 bits a pixel, for another depth, and when width and height are not the
// bitmap's own.
int BitmapToRGB(const gdi::Bitmap* bitmap, long width, long height, std::vector<std::uint8_t>& rgb);
