// Styled line drawing: the line kinds of the map library on a DC. Kinds 0 to 4 are the pen styles
// (solid, dash, dot, dash-dot, dash-dot-dot), each segment drawn on its own; 5 adds cross ticks; 6, 7
// and 8 arrowheads at the first, last or both ends; 9 a circle at the first point and an arrowhead at
// the last; 10 the reverse; 16 circles at both ends; any other kind draws nothing.
#pragma once

#include "platform/gdi/Dc.h"
#include "platform/gdi/Gdi.h"

#include <cstdint>

// The polyline in the kind, with a pen of its own (the DC's pen is back as it was afterwards).
void NewDrawLine(gdi::HDC dc, int kind, int width, const POINT* points, int count, COLORREF colour);
// Each segment with the selected pen (a dash pattern starts again at every vertex).
void DrawNormalLine(gdi::HDC dc, int kind, const POINT* points, int count);
// The polyline with cross ticks every width + 10 pixels back from each segment's end, width + 5 long.
void DrawCrossLine(gdi::HDC dc, const POINT* points, int count, int width);
// The polyline with arrowheads for kinds 6, 7 and 8.
void DrawArrowLine(gdi::HDC dc, const POINT* points, int count, unsigned kind, int width, COLORREF colour);
// The polyline with circles and arrowheads for kinds 9, 10 and 16.
void DrawRoundLine(gdi::HDC dc, int kind, const POINT* points, int count, COLORREF colour, int width);
// One end mark at tip for a line arriving from from: type 0 a circle of radius size + 3, type 1 an
// arrowhead 10 pixels long and 7 wide, filled with colour and outlined with the selected pen.
void DrawCap(gdi::HDC dc, int type, POINT tip, POINT from, std::int32_t colour, int size);
// The colour t of the way from c1 to c2, each component as a fraction from 0 to 1.
void gradient2rgb(double t, COLORREF c1, COLORREF c2, double* red, double* green, double* blue);

// Four bytes seen as one colour or as its components.
union RGBSPLIT {
    COLORREF colour;
    std::uint8_t bytes[4];
};
