// The drawing shared by the elevation grids: a picture of grid cells (one pixel a cell, its bottom
// row the southern edge) stretched over the part of the view that its cells cover, cell edges on
// their world positions. The rest of the view keeps what was drawn before.
#pragma once

#include <QImage>

#include <cstdint>

class CGeoViewPort;

// picture covers the global columns firstColumn … firstColumn + width − 1 and rows firstRow … of a
// grid whose cell (0, 0) has its lower-left corner at (minX, minY). Nothing is drawn without a
// drawing DC or when no cell is in view.
void DrawGridPicture(CGeoViewPort* view, const QImage& picture, double minX, double minY, double cellSize,
                     std::int64_t firstColumn, std::int64_t firstRow);
