#pragma once

// The checks of what the user types into grid cells, called from the pages' grid EditChange and
// Change events. Each shows its Korean message box (information icon, OK) and, for most failures,
// refuses a cell's value (RefuseCellText). Cells are read and written with GetCellText / SetCellText.
// (The text-box checks CheckTextNumeric and CheckTextDecimal live with the form helpers.)

#include "platform/grid/SpreadGrid.h"

#include <QString>
#include <optional>

// A value the user entered and a check refuses: the cell gets back the text it held before that edit
// (the edit going on, or the one whose Change runs) and is the active cell again, holding the keyboard,
// once the key or click that ended the edit is handled; a cell the user did not edit is emptied.
void RefuseCellText(grid::SpreadGrid& grid, long column, long row);

// The number checks of a cell the user types into, "숫자를 입력하세요" ("정보") when the text is no
// number. True when the text passes. No handler of their own.
//
// CheckCellNumeric, at each key (EditChange): the text is empty or numeric (vb::IsNumeric). A text that is
// not is warned about and stays as typed, the editing going on: the user mends it with the next keys (each
// checked again), and the page's save refuses a cell that is still no number.
bool CheckCellNumeric(grid::SpreadGrid& grid, long column, long row);
// CheckCellNumber, as the cell is left (Change): the text is blank or a number as the pages store it
// (CellNumber); a refused text gives the cell back the text it held before the edit (RefuseCellText).
bool CheckCellNumber(grid::SpreadGrid& grid, long column, long row);

// Checks one depth range. With byColumn the record is grid column `column` (From in row fromIndex, To
// in row toIndex), otherwise grid row `row` (From in column fromIndex, To in column toIndex); the
// edited cell is (column, row). With fromOnly there is no To value. A depth may have at most three
// characters before and three after its ".": else the depth-digits message and that cell is refused;
// From above To: the depth-order message and the edited cell is refused. Logs its own errors.
void CompareDepthPoint(grid::SpreadGrid& grid, long fromIndex, long toIndex, long column, long row,
                       bool fromOnly, bool byColumn);

// A percentage: above 100 (the whole value or its part before the ".") or more than two decimals
// refuses the cell with its message. Logs its own errors (a text that is not a number).
void CheckPercentValue(grid::SpreadGrid& grid, long column, long row);

// TCR (column tcrColumn) must not be below RQD (column rqdColumn) in the given row; otherwise the
// message (title "알림") and the edited cell (column, row) is refused. Logs its own errors.
void CompareTwoData(grid::SpreadGrid& grid, long tcrColumn, long rqdColumn, long column, long row);

// The number a typed text stands for as the pages store it: blanks around it are dropped and the rest
// must read as a number in the C locale, no "&H" literal. Commas may only group the digits before the
// point in threes ("1,500" is 1500); any other comma ("1,5", "1,50", "1234,5") makes no number. nullopt
// otherwise, also for an empty or blank-only text.
std::optional<double> CellNumber(const QString& text);
