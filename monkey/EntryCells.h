#pragma once

#include <QMap>
#include <QPair>
#include <QString>

class QWidget;
namespace grid {
class SpreadGrid;
}

// What the spreadsheet entries (GridEntry.cpp, EntryRoutes.cpp) read of a grid as a user sees it, and how
// their checks name what they found.
namespace monkey {

// The grid's data cells and what each shows, by (row, column).
QMap<QPair<long, long>, QString> CellTexts(const grid::SpreadGrid* g);
// True when the cell shows the value typed: the same text, blanks aside, or the same number ("17.50" for
// "17.5", as a page writes a number back in its format).
bool ShowsTyped(const QString& shown, const QString& typed);
// The cell the grid shows active: its current cell as drawn, (row, column); (0, 0) when it has none.
QPair<long, long> ShownActive(const grid::SpreadGrid* g);
// True when the keys go to the grid: it or its cell's editor holds the focus.
bool KeysIn(const QWidget* g);
// True when the cell is a drop-down list cell.
bool IsListCell(const grid::SpreadGrid* g, long col, long row);
// "row 2, column 4 (비중(Gs))": a cell as the checks name it, with its column's header.
QString CellName(const grid::SpreadGrid* g, long row, long col);
// "frmMeterial (기본물성시험정보)": a page as the checks name it.
QString PageName(const QWidget* page);
// A check of an entry failed: the run fails with `message`; but a message that holds one of
// MONKEY_REPORT_ONLY's texts is printed and logged, and the entry ends (a run aimed at another fault goes
// on past one already known).
void EntryCheckFailed(const QString& message);

}  // namespace monkey
