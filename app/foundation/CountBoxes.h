// What every count box of a page with a grid does alike (the test counts "시험 갯수" of the laboratory
// pages, the row counts of the field test tabs, the sample count of the sample page): the count sizes the
// grid below it, and the box and the grid never disagree.
//
// - Typing: a count typed into a box reached without a click lays the grid out at each accepted key; one
//   typed after a click waits for Return or for the box to be left (the pages' own handlers). While the
//   count is being typed the keys stay in the box (OpenCellAfterCount): a count of two digits passes
//   through its first.
// - Return ends the count: once the page has applied it, the grid takes the keyboard at its active cell,
//   opened for typing, when the count gave it cells (EndCountAtReturn), so that the value typed next
//   goes into a cell, never onto the end of the count.
// - Leaving the box (a click elsewhere, Tab) applies a count typed after a click (the pages' LostFocus).
// - A count the box's check refuses (a letter, a third digit) is told by the check; the box then shows the
//   count its grid has again, selected, and keeps the keyboard (GiveBackRefusedCount): the grid keeps its
//   lines, and the box never says another number than the grid shows.
#pragma once

#include "platform/forms/TextBox.h"
#include "platform/grid/SpreadGrid.h"

// After a test count was laid out: the grid's active cell opens for editing and, with `takeFocus`, the
// grid takes the keyboard. Nothing of it while the user is typing in `countBox`: a count of two digits
// passes through its first, and the key after it belongs to the count, never to a cell.
void OpenCellAfterCount(const forms::TextBox& countBox, grid::SpreadGrid& grid, bool takeFocus);

// Return in a count box, once the count is applied: the grid takes the keyboard at its active cell, opened
// for typing, when the count gave it cells, so that the value typed next goes into a cell, not into the
// count. A grid not on show, or without a cell, leaves the keys in the box.
void EndCountAtReturn(grid::SpreadGrid& grid);

// A count the box's check refused (the check told the user and emptied the box): the box shows `shown`,
// the count of the lines its grid has, its whole text selected, and holds the keyboard. No handler of the
// box runs for it: the grid is as it was.
void GiveBackRefusedCount(forms::TextBox& box, long shown);
// A box ended empty (Return, or left after a click): no count to apply, and the box shows `shown`, the
// count of the lines its grid has, again. No handler of the box runs for it.
void ShowCountOfGrid(forms::TextBox& box, long shown);
