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
//   So does every command that takes the page's input on while the box still holds the keyboard as the
//   page sees it (ApplyCountWaiting): the page is checked and saved with the count its box shows.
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

// Marks `box` as a count box of its page (each page marks its count boxes once, as it makes them), so that
// ApplyCountWaiting finds it.
void MarkCountBox(forms::TextBox& box);
// Before a command checks and saves a page (파일 → 저장, the tool bar's 저장, the question before the page
// goes answered 저장, the page's own 다음, 이전 and 마침), a count box that still holds the keyboard as the
// page sees it is left: its LostFocus applies a count typed after a click into it, as a click elsewhere on
// the page would, and entering the box again is a new arrival in it. The command came from another window
// (the tree, the menu or the tool bar of the main window), so the page only lost activation and its box
// never saw itself left. Nothing happens when another control, or none, holds the page's keyboard.
void ApplyCountWaiting(forms::ControlHost& page);
