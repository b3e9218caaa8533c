// The legend symbol of the map-file readers that have one entry: a box (white framed in black unless
// told otherwise) with a few letters naming the format in small italic Arial, 3 pixels from the box's
// left edge and 1 below its top.
#pragma once

#include "platform/gdi/Dc.h"
#include "platform/gdi/Gdi.h"

// Draws the box into rect (letters may be null: the box alone); the DC gets its pen, brush, font and
// text colour back and keeps a transparent background.
void DrawLegendBox(gdi::HDC dc, const RECT* rect, const char* letters, COLORREF textColour,
                   COLORREF frame = RGB(0, 0, 0), COLORREF fill = RGB(255, 255, 255));
