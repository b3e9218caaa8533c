// The control's three 16 × 16 marker pictures, drawn here (transparent around the shape): 0 a red
// cross with a black outline (the insert marker), 1 a blue disc with a black outline (a hole), 2 a red
// disc with a black outline (the selected hole).
#pragma once

#include <QImage>

namespace markers {

constexpr int Size = 16;
enum Image { InsertCross = 0, Hole = 1, SelectedHole = 2 };

const QImage& MarkerImage(Image which);

// The colours inside the shapes, for the tests.
constexpr QRgb HoleBlue = 0xFF1E50DC;
constexpr QRgb SelectedRed = 0xFFDC1E1E;

}  // namespace markers
