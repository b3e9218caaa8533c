// Where a window holds the keyboard once a command that acted in it (showed it, or a box over it) is
// over and no cell the command named took it: in a field, never at no control, on a hidden control or
// on a box that takes no typing.
#pragma once

class QWidget;

namespace forms {

// A control the user types into or chooses with keys: a box that takes typing, a list, a check or
// option box, a grid or list view (a cell editor counts as its grid).
bool IsKeyboardField(const QWidget& control);

// From the first form on: each window notes the field the keyboard was last in, and the rule of the
// windows acted in (below) is installed for the commands.
//
// A window a command showed (a page opened by any route: the tree, 다음, 이전, either answer to a
// question, a borehole switch, a window switch back; or a page showing another sample or tab) holds the
// keyboard in one place the user sees, never where it was before the command (a box of another borehole
// or of an earlier visit): the control the code gave the focus, when it takes keys; else the cell a
// command named, or the active cell of the grid it shows (the grid's rule); else its first field. Never a
// push button; a box that takes the keyboard so selects its whole text, so that the first key typed
// replaces it. A window a box was shown over keeps what has its keyboard, unless that is nothing, hidden,
// or a box that takes no typing: then the cell the command named, the active cell of its grid, the field
// used last there, or its first field. A window off the screen takes no keyboard, nor notes a field
// used, should the window system activate it.
void WatchFieldsUsed();

// The window the user is in as far as the program's boxes go: the active window; while none is, in the
// middle of a command (a box just closed, whose window the window manager activates again only a moment
// later), the window the command last acted in, when it is on screen; else nullptr. A second box of one
// command so sits over the page the first sat over, and the window manager gives the activation back to
// that page as it closes, not to the frame: after the boxes the page and its cell hold the keys again.
QWidget* WindowOfCommand();

}  // namespace forms
