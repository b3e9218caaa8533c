#pragma once

// The grid procedures module: the small procedures through which the data pages size and clear their
// grids, insert and delete rows and columns, read and write cell text, hide rows and columns, make
// drop-down list cells and fit column widths and row heights. Each takes the grid first and sets the
// grid's properties in a fixed order (current column/row, then the setting or action). None handles
// errors: a failure passes to the calling page's handler.
//
// Column and row numbers are the grid's: data from 1, 0 the first header row or column, -999, -998,
// -997 the further header rows or columns, -1 all.
//
// The data-entry foundation keeps its grid work in two modules named by subject: this one (all
// fourteen grid procedures) and GridInputChecks (the four checks of typed grid cells). The checks of
// typed text boxes (CheckTextNumeric, CheckTextDecimal) belong to the form helpers.

#include "platform/db/Recordset.h"
#include "platform/grid/SpreadGrid.h"

#include <QString>

// The notice of a character typed on a cell that takes no typing (a test's code, a locked cell) in a row
// where no cell takes any, naming the cell by its column's header: the grid passes such a key on to a cell
// of the row that takes it when there is one.
QString ReadOnlyCellMessage(const QString& cellName);

// Col = -1, Row = -1, clear action: empties every cell, header cells included; sizes and layout stay.
void ClearSpreadText(grid::SpreadGrid& grid);
// MaxCols = columns, MaxRows = rows; the cells that remain keep their text.
void SetSpreadSize(grid::SpreadGrid& grid, long columns, long rows);

// A column below 1 becomes 0, also in the caller's variable; the column count grows by one and a
// blank column stands at column + 1, the later columns moving right. The blank cells are fitted as the
// loaded ones (FitCellWidths): a list cell is as wide as its entries in a grid that had none.
void InsertSpreadCol(grid::SpreadGrid& grid, long& column);
// A column below 1 becomes 0, also in the caller's variable; deletes that column (column 0, a header
// column, is not deleted) and lowers the column count by one.
void DeleteSpreadCol(grid::SpreadGrid& grid, long& column);
// The same for rows.
// A line the user inserts by a command (the keyboard on the command's button or on the grid) is where
// the user types next: once the command is over, its first cell that takes input is the active cell and
// holds the keyboard. A count typed into its box, or a box ticked, keeps the keyboard.
void InsertSpreadRow(grid::SpreadGrid& grid, long& row);
void DeleteSpreadRow(grid::SpreadGrid& grid, long& row);

// Row, Col, then the activate action.
void SetActiveCell(grid::SpreadGrid& grid, long column, long row);
// Whether the keyboard is on the grid or on its cell editor: a move of its active cell then is the user's.
bool HasKeyboard(const grid::SpreadGrid& grid);
// Col = column, ColHidden = not visible (Row / RowHidden for rows).
void ShowSpreadCol(grid::SpreadGrid& grid, short column, bool visible);
void ShowSpreadRow(grid::SpreadGrid& grid, short row, bool visible);

// Both leave the current column and row on the cell.
void SetCellText(grid::SpreadGrid& grid, long column, long row, const QString& text);
QString GetCellText(grid::SpreadGrid& grid, long column, long row);

// Makes the cell (row -1: the whole column) a drop-down list cell showing 7 entries at a time with a
// list 150 pixels wide, and adds the text of the second field of every record, in record order, to
// its list. The record set is left at its end. A null item is an error (vb::VbError 94).
void SetComboCell(grid::SpreadGrid& grid, long column, long row, db::Recordset& records);

// For each column 1 to the column count (read once): width = needed width x factor.
void AutoFitColWidths(grid::SpreadGrid& grid, double factor);
// Widens each shown column of the grid whose header text does not fit it: the header columns to their
// widest text, a data column to the widest text of its header rows. Never narrows a column. The pages
// run it once their grids show their data (row and column headers may come from the data).
void FitHeaderWidths(grid::SpreadGrid& grid);
// The same for every grid on a page.
void FitHeaderWidths(QWidget& page);
// Widens each shown data column of the grid to the widest text of its data cells (codes, names,
// descriptions as stored or typed) and, for a drop-down list cell, to its widest list entry with the
// list's arrow beside it. Never narrows a column.
void FitCellWidths(grid::SpreadGrid& grid);
// FitHeaderWidths and FitCellWidths: no header and no value of the grid shown cut. The pages run it
// whenever they lay a grid out anew (a count typed resets its columns to their first widths).
void FitTextWidths(grid::SpreadGrid& grid);
// The same for every grid on a page.
void FitTextWidths(QWidget& page);
// For each row 1 to the row count (read once): height = needed height x factor.
void AutoFitRowHeights(grid::SpreadGrid& grid, double factor);

// Makes an exception that escapes a grid event handler of a page end in the form error log
// (" [Err]<window>-> <grid>_<event> " and the description, "ErrMainInfo.txt", when gLogFormErrors is
// on). Installed automatically when the program starts; calling it again does no harm.
void InstallGridHandlerLog();
