// The legend symbol of the map-file readers that have one entry: a white box framed in black with a
// few letters naming the format in small italic Arial, 3 pixels from the box's left edge and 1 below
// its top.
#pragma once

#include "platform/gdi/Dc.h"
#include "platform/gdi/Gdi.h"

// Draws the box into rect; the DC gets its pen, brush, font and text colour back and keeps a
// transparent background.
void DrawLegendBox(gdi::HDC dc, const RECT* rect, const char* letters, COLORREF textColour);
