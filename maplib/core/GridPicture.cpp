/*
 * Finds the block of grid cells under the view's bound, cuts it out of the picture and stretches
 * it in one call over the matching client rectangle. Cell indices start out global to the grid;
 * subtracting firstColumn and firstRow makes them relative to the picture, and clamping keeps them
 * inside it. Cells only partly in view are drawn whole.
 */
#include "maplib/core/GridPicture.h"

#include "maplib/core/CGeoViewPort.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

// The cell index of a world coordinate, held within a range that the arithmetic below can use.
std::int64_t CellOf(double value, double origin, double cellSize)
{
    const double cell = std::floor((value - origin) / cellSize);
    // std::clamp would pass a NaN through, and casting that to an integer is undefined.
    if (std::isnan(cell))
        return 0;
    // The limit stays well below the 64-bit maximum of about 9.2e18, leaving room for the caller's
    // subtraction and + 1.
    return static_cast<std::int64_t>(std::clamp(cell, -4.0e18, 4.0e18));
}

}  // namespace

void DrawGridPicture(CGeoViewPort* view, const QImage& picture, double minX, double minY, double cellSize,
                     std::int64_t firstColumn, std::int64_t firstRow)
{
    gdi::HDC dc = view ? view->GetDrawDC() : nullptr;
    QPainter* painter = dc ? dc->Painter() : nullptr;
    if (!painter || picture.isNull() || !(cellSize > 0))
        return;
    const std::int64_t w = picture.width();
    const std::int64_t h = picture.height();
    const CGeoBound shown = view->GetViewBound();
    // Half-open ranges: with minX 0, cellSize 10, firstColumn 5 and a view from 72 to 118, c0 is 7
    // − 5 = 2 and c1 is 11 − 5 + 1 = 7, so columns 2 to 6 are drawn. A view wholly beside the
    // picture clamps both ends to the same value.
    const std::int64_t c0 = std::clamp<std::int64_t>(CellOf(shown.minx, minX, cellSize) - firstColumn, 0, w);
    const std::int64_t c1 = std::clamp<std::int64_t>(CellOf(shown.maxx, minX, cellSize) - firstColumn + 1, 0, w);
    const std::int64_t r0 = std::clamp<std::int64_t>(CellOf(shown.miny, minY, cellSize) - firstRow, 0, h);
    const std::int64_t r1 = std::clamp<std::int64_t>(CellOf(shown.maxy, minY, cellSize) - firstRow + 1, 0, h);
    if (c0 >= c1 || r0 >= r1)
        return;
    auto x = [&](std::int64_t column) { return minX + static_cast<double>(firstColumn + column) * cellSize; };
    auto y = [&](std::int64_t row) { return minY + static_cast<double>(firstRow + row) * cellSize; };
    const std::int32_t left = view->WorldToClient_X(x(c0));
    const std::int32_t right = view->WorldToClient_X(x(c1));
    // Client y grows downward, so the upper edge of the highest row, r1, gives the top.
    const std::int32_t top = view->WorldToClient_Y(y(r1));
    const std::int32_t bottom = view->WorldToClient_Y(y(r0));
    if (right <= left || bottom <= top)
        return;
    // Picture rows count from the top: grid row r is picture row h − 1 − r.
    const QRect source(static_cast<int>(c0), static_cast<int>(h - r1), static_cast<int>(c1 - c0), static_cast<int>(r1 - r0));
    const QRect target(left, top, right - left, bottom - top);
    if (!picture.hasAlphaChannel()) {
        // An opaque picture covers what lies under it in any mode.
        painter->drawImage(target, picture, source);
        return;
    }
    const QPainter::CompositionMode previous = painter->compositionMode();
    // Source mode replaces the pixels beneath, alpha included, instead of blending with them.
    painter->setCompositionMode(QPainter::CompositionMode_Source);
    painter->drawImage(target, picture, source);
    painter->setCompositionMode(previous);
}
