// The event dispatch that forms and grid share: how deep handlers run, the waits a handler enters, and
// what is held off while one waits.
#pragma once

#include <functional>

namespace vb {

// One handler running: counts the dispatch depth while it lives; when the outermost one ends, what
// AfterHandlers put off runs.
class DispatchLevel {
public:
    DispatchLevel();
    ~DispatchLevel();
    DispatchLevel(const DispatchLevel&) = delete;
    DispatchLevel& operator=(const DispatchLevel&) = delete;
};
// How many event handlers are running at the moment (0 outside any handler).
int DispatchDepth();

// A handler that waits: while it lives (a message box, a dialog, a download's event pumping, DoEvents,
// each entered from a handler), the events its loop would dispatch anew are held off, so that no handler
// runs under the one that waits (a click that reloads the page, a button, a grid event, the close box
// that would free the form it goes on with). Only what the code of a running handler raises runs.
class HandlerWait {
public:
    HandlerWait();
    ~HandlerWait();
    HandlerWait(const HandlerWait&) = delete;
    HandlerWait& operator=(const HandlerWait&) = delete;
};
// True when a handler raised now would run under a handler that waits: it is held off (dropped).
bool HeldByWait();
// Runs `action` once every running handler has returned (at once when none runs): a window closed or
// unloaded while a handler waits goes only then. An error the action lets escape is swallowed.
void AfterHandlers(std::function<void()> action);

// Where the keyboard goes after the program acts. A command (what the outermost handler does for one
// event of the user) that showed a message or a dialog over a window, or showed a window, leaves the
// keyboard in that window where the command last asked for it there, once the command is over: a grid
// that named a cell asks with RequestKeyboard (the taker gives it the focus and answers true, or answers
// false when it cannot take it: hidden, gone); a control the code gave the focus holds it already
// (KeyboardPlaced drops the requests made before). So the box that took the focus for a while gives it
// back to the cell the command named, not to the button that started the command, and a page shown
// takes the keys where its load put its active cell. Windows are told apart by their address only.
// Outside any handler nothing is asked or noted.
void RequestKeyboard(const void* window, std::function<bool()> taker);
// The code gave a control of `window` the focus (without a window: a control of any window).
void KeyboardPlaced(const void* window);
void KeyboardPlaced();
void NoteProgramActed(const void* window);
// The code took the keyboard from the control of `window` that held it and gave it to none (a control
// hidden, or the keys given back from a grid the window does not show): the window's keyboard is settled
// by the installed rule for its fields, once the running command is over, or at once outside any command
// while the window is the active one.
void KeyboardLost(const void* window);
// Run once each command is over and its keyboard settled: the check that holds the window the user is in
// to the rule (the forms install it: a window left with its keyboard at no control, or at a control it
// hides or disables, is settled as by KeyboardLost).
void SetCommandEndCheck(std::function<void()> check);
// The window the running command last acted in (a box shown over it, or the window shown), the latest
// first; nullptr outside any handler or before the command acted.
const void* LastWindowActed();
// The program told the user something (a message box, a dialog): counted, so that a step can see whether
// the handlers it raised told the user anything (the count moved).
void NoteUserTold();
unsigned long TimesUserTold();
// A window shown that the window acted in owns (a page of the frame a box was shown over): a cell named
// there takes the keyboard as one named in the window acted in; nothing else of it is settled.
void NoteOwnedWindowActed(const void* window);
// A window shown is a window acted in; where the command named no cell in it and gave no control the
// focus, the keyboard goes where the installed rule for shown windows puts it (the grid: the first grid
// the window shows, at its active cell).
void NoteWindowShown(const void* window);
using ShownWindowKeyboard = std::function<bool(const void* window)>;
void SetShownWindowKeyboard(ShownWindowKeyboard rule);
// Where no cell a command named took the keyboard, the windows it acted in are settled by the installed
// rule for their fields, the shown ones first (the last shown first): `shown` for a window the command
// showed, `placed` when the code gave a control of that window the focus; `cells` is the rule for shown windows above,
// which the fields' rule asks where the window holds no field. Without it, only `cells` runs, for the
// shown windows where nothing was placed.
struct ActedWindow {
    const void* window = nullptr;
    bool shown = false;
    bool placed = false;
    bool lost = false;  // KeyboardLost outside any command: settled only while the window is active
};
using WindowFieldsKeyboard = std::function<bool(const ActedWindow& acted, const ShownWindowKeyboard& cells)>;
void SetWindowFieldsKeyboard(WindowFieldsKeyboard rule);

}  // namespace vb
