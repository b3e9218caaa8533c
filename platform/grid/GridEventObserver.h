#pragma once

#include <QString>

#include <functional>

// Watching the grid's event handlers run, for the GUI's fuzzer, which counts the handlers its input
// reached (none is installed in the program), and the user's edits of the cells and their taking back.
namespace grid {

class SpreadGrid;

// Told of every handler a grid raises: the grid and the event's name ("Change").
using EventObserver = std::function<void(const SpreadGrid& grid, const char* event)>;
void SetEventObserver(EventObserver observer);

// Told of every change the user makes to a cell's text (typed, picked from a cell's list, emptied with
// Delete or Backspace whatever the modifiers, or by the page's KeyDown at the user's key) before the
// grid's event runs; text written by code tells nothing. The program notes there that
// the window holding the grid has input typed. None is installed until the program installs one.
using UserEditObserver = std::function<void(SpreadGrid& grid)>;
void SetUserEditObserver(UserEditObserver observer);

// Told when the user's typing into a cell (col, row) is refused whole by the grid (text typed into a list
// cell that begins no entry): the cell, and every cell the typing's handlers wrote, shows its text of
// before the typing. The program forgets there the input that typing noted. Escape, the user's own taking
// back, gives the cells back in the same way and tells nothing: the input the window noted stays noted.
using EditTakenBackObserver = std::function<void(SpreadGrid& grid, long col, long row)>;
void SetEditTakenBackObserver(EditTakenBackObserver observer);

// Told when text typed into a list cell (col, row) begins no entry of its list, which is named
// (`listName`, the header of the column or row the list belongs to): the cell has kept its value of
// before the typing. The program tells the user there. Without one, the refusal goes to the Qt log.
using ListTextRefusedObserver =
    std::function<void(SpreadGrid& grid, long col, long row, const QString& listName, const QString& typed)>;
void SetListTextRefusedObserver(ListTextRefusedObserver observer);

// Told when a character typed on a cell that takes no typing (display-only, locked, a button) finds no cell
// of its row that takes input to go on to: the cell (col, row), its name (`cellName`, the header of its
// column) and the text typed, which nothing took. The program tells the user there. Without one, it goes
// to the Qt log.
using ReadOnlyKeyObserver =
    std::function<void(SpreadGrid& grid, long col, long row, const QString& cellName, const QString& typed)>;
void SetReadOnlyKeyObserver(ReadOnlyKeyObserver observer);

}  // namespace grid
