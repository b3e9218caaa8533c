#pragma once

// What a smaller count cut off a grid: the rows (or columns) beyond the count, by their number, with
// the texts of their data cells. A larger count brings them back as they were, a line inserted or
// deleted before them moves them with the lines shown, so that lowering a count and raising it again
// (or typing "12" over "3", which passes through 1) loses nothing typed. The page forgets them when it
// loads anew; they are never saved.

#include "platform/grid/SpreadGrid.h"

#include <QString>
#include <QStringList>
#include <algorithm>
#include <map>

class CutGridLines {
public:
    enum class Axis { Rows, Columns };

    explicit CutGridLines(Axis axis = Axis::Rows) : axis_(axis) {}

    // Gives the grid `count` lines of `cells` data cells each (cells 1 to `cells` across a line): the
    // lines cut off keep their texts here, the lines that come back take theirs.
    void Resize(grid::SpreadGrid& grid, long cells, long count);
    // A blank line inserted after `line` (below 1: before the first), as InsertSpreadRow/Col; after the
    // last line shown, the line cut off there comes back instead of a blank one when `bringBack`, else
    // the lines cut off move on by one behind the blank one.
    void Insert(grid::SpreadGrid& grid, long& line, bool bringBack = true);
    // Whether Insert after `line` brings back the line cut off there rather than a blank one.
    bool BringsBack(const grid::SpreadGrid& grid, long line) const
    {
        return std::max(line, 0L) >= Shown(grid) && lines_.count(std::max(line, 0L) + 1) > 0;
    }
    // The line deleted, as DeleteSpreadRow/Col; the lines kept beyond it move up by one.
    void Delete(grid::SpreadGrid& grid, long& line);

    // The last line shown or kept, `shown` being the lines the grid shows.
    long LastLine(long shown) const { return lines_.empty() ? shown : std::max(shown, lines_.rbegin()->first); }
    void Forget() { lines_.clear(); }
    std::map<long, QStringList>& Lines() { return lines_; }
    const std::map<long, QStringList>& Lines() const { return lines_; }

private:
    long Shown(const grid::SpreadGrid& grid) const { return axis_ == Axis::Rows ? grid.MaxRows() : grid.MaxCols(); }
    QString Text(grid::SpreadGrid& grid, long line, long cell) const;
    void Restore(grid::SpreadGrid& grid, long line, const QStringList& texts) const;
    void Shift(long from, long by);

    Axis axis_;
    std::map<long, QStringList> lines_;
};
