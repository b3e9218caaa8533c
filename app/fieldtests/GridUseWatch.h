#pragma once

// The user's coming to a grid that its cell events do not tell: a press of the mouse on its cells or on
// the part where no cell is (below its last row, beside its last column), and the keyboard brought to it
// by keys (Tab, Shift+Tab, a shortcut). The field test page keeps the grid the user worked in last, on
// which its row buttons act.

#include <QObject>

#include <functional>

class QEvent;

namespace grid {
class SpreadGrid;
}

class GridUseWatch : public QObject {
public:
    // Watches `grid`, which must outlive the watch, and runs `used` for each such event before the grid
    // handles it: a press on a cell comes before the cell becomes the active one and before Click.
    GridUseWatch(grid::SpreadGrid& grid, std::function<void()> used);

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    grid::SpreadGrid& grid_;
    std::function<void()> used_;
};
