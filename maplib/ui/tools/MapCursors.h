// The map library's cursors: 32 × 32 pictures drawn here, each with its hot spot.
#pragma once

#include <QCursor>
#include <QPoint>

// The cursor of a resource number (1000, 2001, 2003, 2004, 2006 to 2008, 2012 to 2019), or the
// system arrow (0) and I-beam (-1); any other number gives the arrow.
QCursor LoadMapCursor(int id);
// The hot spot of a library cursor; (-1, -1) for a number that is not one.
QPoint MapCursorHotSpot(int id);
