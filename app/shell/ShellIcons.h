#pragma once

#include <QPixmap>

// The pictures of the main window, drawn by the program itself.
namespace ShellIcons {

// The four 16 x 16 pictures of the project tree: 1 red tick (the page holds data), 2 yellow cross (no
// data yet), 3 closed box (group node), 4 red disc with a white cross (test not selected). Any other
// index gives an empty picture.
QPixmap TreePicture(int index);

// The pictures of the tool bar buttons, by button index (1 close, 2 new, 3 open, 4 save, 6 zoom out,
// 7 zoom in, 8 whole map, 10 boring log, 11 metadata wizard); 24 x 24. Separators have none.
QPixmap ToolbarPicture(int index);

}  // namespace ShellIcons
