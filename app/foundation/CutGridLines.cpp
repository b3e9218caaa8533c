/*
 * Keeps the texts of lines a lowered count cuts off a grid, keyed by line number, and writes them
 * back when the grid grows over those numbers. Resize and Insert erase an entry once it is written
 * back; Insert and Delete otherwise renumber the entries to follow the change in the grid.
 */
#include "app/foundation/CutGridLines.h"

#include "app/foundation/GridProcedures.h"

#include <algorithm>

QString CutGridLines::Text(grid::SpreadGrid& grid, long line, long cell) const
{
    return axis_ == Axis::Rows ? grid.GetText(cell, line) : grid.GetText(line, cell);
}

void CutGridLines::Restore(grid::SpreadGrid& grid, long line, const QStringList& texts) const
{
    for (long cell = 1; cell <= texts.size(); ++cell) {
        const QString& text = texts[static_cast<int>(cell - 1)];
        if (axis_ == Axis::Rows)
            grid.SetText(cell, line, text);
        else
            grid.SetText(line, cell, text);
    }
}

void CutGridLines::Shift(long from, long by)
{
    // Rebuilt in a second map because a map's keys can't change in place: Shift(3, 1) leaves 3 and
    // turns 4 into 5.
    std::map<long, QStringList> moved;
    for (auto& [line, texts] : lines_)
        moved[line > from ? line + by : line] = std::move(texts);
    lines_ = std::move(moved);
}

void CutGridLines::Resize(grid::SpreadGrid& grid, long cells, long count)
{
    const long before = Shown(grid);
    for (long line = count + 1; line <= before; ++line) {
        QStringList texts;
        for (long cell = 1; cell <= cells; ++cell)
            texts << Text(grid, line, cell);
        lines_[line] = texts;
    }
    if (axis_ == Axis::Rows)
        SetSpreadSize(grid, cells, count);
    else
        SetSpreadSize(grid, count, cells);
    for (long line = before + 1; line <= count; ++line) {
        const auto it = lines_.find(line);
        if (it == lines_.end())
            continue;
        QStringList texts = it->second;
        // Lines kept from a wider grid are trimmed, so Restore writes no cell past `cells`.
        if (texts.size() > cells)
            texts = texts.mid(0, static_cast<int>(cells));
        Restore(grid, line, texts);
        lines_.erase(it);
    }
}

void CutGridLines::Insert(grid::SpreadGrid& grid, long& line, bool bringBack)
{
    const long before = Shown(grid);
    if (axis_ == Axis::Rows)
        InsertSpreadRow(grid, line);
    else
        InsertSpreadCol(grid, line);
    if (line < before || !bringBack) {
        Shift(line, 1);
        return;
    }
    // After the last line: the line cut off there comes back.
    if (const auto it = lines_.find(line + 1); it != lines_.end()) {
        // No Shift here: with 3 shown and 4 and 5 kept, 4 fills the new line and 5 keeps its
        // number.
        Restore(grid, line + 1, it->second);
        lines_.erase(it);
    }
}

void CutGridLines::Delete(grid::SpreadGrid& grid, long& line)
{
    if (axis_ == Axis::Rows)
        DeleteSpreadRow(grid, line);
    else
        DeleteSpreadCol(grid, line);
    Shift(line, -1);
}
