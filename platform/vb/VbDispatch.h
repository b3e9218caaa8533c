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

}  // namespace vb
