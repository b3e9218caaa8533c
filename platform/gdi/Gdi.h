// The plain records of the Windows drawing interface, under their Windows names, as the map library
// uses them: integer points and rectangles, colours as COLORREF, and the descriptions of a pen, a brush
// and a font. They hold 32-bit integers, as the Windows types do on every platform.
#pragma once

#include <cstdint>

// A colour as 0x00bbggrr: red in the low byte.
using COLORREF = std::uint32_t;

constexpr COLORREF RGB(int red, int green, int blue)
{
    return static_cast<COLORREF>(static_cast<std::uint8_t>(red)) |
           static_cast<COLORREF>(static_cast<std::uint8_t>(green)) << 8 |
           static_cast<COLORREF>(static_cast<std::uint8_t>(blue)) << 16;
}
constexpr int GetRValue(COLORREF colour) { return static_cast<int>(colour & 0xFF); }
constexpr int GetGValue(COLORREF colour) { return static_cast<int>((colour >> 8) & 0xFF); }
constexpr int GetBValue(COLORREF colour) { return static_cast<int>((colour >> 16) & 0xFF); }

struct POINT {
    std::int32_t x = 0;
    std::int32_t y = 0;

    bool operator==(const POINT&) const = default;
};

// The class library's point: the same two integers as POINT, with its constructors.
struct CPoint : POINT {
    constexpr CPoint() = default;
    constexpr CPoint(std::int32_t initX, std::int32_t initY) : POINT{initX, initY} {}
    constexpr explicit CPoint(const POINT& point) : POINT(point) {}
};

struct RECT {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t right = 0;
    std::int32_t bottom = 0;

    bool operator==(const RECT&) const = default;
};

// Pen styles.
constexpr std::uint32_t PS_SOLID = 0;
constexpr std::uint32_t PS_DASH = 1;
constexpr std::uint32_t PS_DOT = 2;
constexpr std::uint32_t PS_DASHDOT = 3;
constexpr std::uint32_t PS_DASHDOTDOT = 4;
constexpr std::uint32_t PS_NULL = 5;

// Brush styles and hatches.
constexpr std::uint32_t BS_SOLID = 0;
constexpr std::uint32_t BS_HOLLOW = 1;
constexpr std::uint32_t BS_HATCHED = 2;
constexpr std::int32_t HS_HORIZONTAL = 0;
constexpr std::int32_t HS_VERTICAL = 1;
constexpr std::int32_t HS_FDIAGONAL = 2;
constexpr std::int32_t HS_BDIAGONAL = 3;
constexpr std::int32_t HS_CROSS = 4;
constexpr std::int32_t HS_DIAGCROSS = 5;

// Raster operations of pens (SetROP2).
constexpr int R2_NOT = 6;
constexpr int R2_XORPEN = 7;
constexpr int R2_MASKPEN = 9;
constexpr int R2_NOTXORPEN = 10;
constexpr int R2_COPYPEN = 13;

// Block transfers (BitBlt).
constexpr std::uint32_t SRCCOPY = 0x00CC0020;
constexpr std::uint32_t SRCAND = 0x008800C6;
constexpr std::uint32_t SRCPAINT = 0x00EE0086;
constexpr std::uint32_t SRCINVERT = 0x00660046;

// Text alignment (SetTextAlign): horizontal and vertical flags added together.
constexpr std::uint32_t TA_LEFT = 0;
constexpr std::uint32_t TA_RIGHT = 2;
constexpr std::uint32_t TA_CENTER = 6;
constexpr std::uint32_t TA_TOP = 0;
constexpr std::uint32_t TA_BOTTOM = 8;
constexpr std::uint32_t TA_BASELINE = 24;

// Background modes and polygon fill modes.
constexpr int TRANSPARENT = 1;
constexpr int OPAQUE = 2;
constexpr int ALTERNATE = 1;
constexpr int WINDING = 2;

// Font weights.
constexpr std::int32_t FW_THIN = 100;
constexpr std::int32_t FW_NORMAL = 400;
constexpr std::int32_t FW_BOLD = 700;
constexpr std::uint8_t FF_SWISS = 0x20;

// Character set of a font description.
constexpr std::uint8_t ANSI_CHARSET = 0;
constexpr std::uint8_t DEFAULT_CHARSET = 1;
constexpr std::uint8_t HANGUL_CHARSET = 129;

struct LOGPEN {
    std::uint32_t lopnStyle = PS_SOLID;
    POINT lopnWidth;  // x is the width; y is not used
    COLORREF lopnColor = 0;

    bool operator==(const LOGPEN&) const = default;
};

struct LOGBRUSH {
    std::uint32_t lbStyle = BS_SOLID;
    COLORREF lbColor = 0;
    std::int32_t lbHatch = 0;

    bool operator==(const LOGBRUSH&) const = default;
};

// The ANSI font description: the face name is held in the system's code page (CP949), terminated by
// a zero byte, as the map library's own files store it.
constexpr int LF_FACESIZE = 32;
struct LOGFONTA {
    std::int32_t lfHeight = 0;
    std::int32_t lfWidth = 0;
    std::int32_t lfEscapement = 0;
    std::int32_t lfOrientation = 0;
    std::int32_t lfWeight = 0;
    std::uint8_t lfItalic = 0;
    std::uint8_t lfUnderline = 0;
    std::uint8_t lfStrikeOut = 0;
    std::uint8_t lfCharSet = 0;
    std::uint8_t lfOutPrecision = 0;
    std::uint8_t lfClipPrecision = 0;
    std::uint8_t lfQuality = 0;
    std::uint8_t lfPitchAndFamily = 0;
    char lfFaceName[LF_FACESIZE] = {};

    bool operator==(const LOGFONTA&) const = default;
};
using LOGFONT = LOGFONTA;

static_assert(sizeof(POINT) == 8 && sizeof(RECT) == 16 && sizeof(CPoint) == sizeof(POINT));
static_assert(sizeof(LOGFONTA) == 60, "the ANSI font description keeps its Windows layout");
