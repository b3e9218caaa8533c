// What the mouse tools ask of the window they work in: a DC on its surface for XOR bands, the client
// rectangle, invalidation, mouse capture, focus, window timers and the cursor. A window that hosts
// tools derives from CToolHost; for any other window the requests do nothing (no DC, empty client).
#pragma once

#include "platform/gdi/Dc.h"
#include "platform/gdi/Gdi.h"

#include <memory>

class QCursor;

class CToolHost {
public:
    virtual ~CToolHost() = default;
    // A DC over the window's surface: what is drawn shows at once and the next paint wipes it.
    virtual std::unique_ptr<gdi::Dc> GetWindowDC() = 0;
    virtual RECT GetClientRect() const = 0;
    // The next paint redraws the rectangle (null: the whole client area).
    virtual void InvalidateRect(const RECT* rect, bool erase) = 0;
    virtual void SetCapture() = 0;
    virtual void ReleaseCapture() = 0;
    virtual bool HasCapture() const = 0;
    // Gives the window the keyboard focus; true when it had the focus already.
    virtual bool SetFocus() = 0;
    virtual bool SetTimer(unsigned id, int milliseconds) = 0;
    virtual void KillTimer(unsigned id) = 0;
    virtual POINT ClientToScreen(POINT point) const = 0;
    virtual void SetCursor(const QCursor& cursor) = 0;
};

namespace maptools {

CToolHost* HostOf(gdi::HWND window);
std::unique_ptr<gdi::Dc> GetWindowDC(gdi::HWND window);
RECT GetClientRect(gdi::HWND window);
void InvalidateRect(gdi::HWND window, const RECT* rect, bool erase);
void SetCapture(gdi::HWND window);
void ReleaseCapture(gdi::HWND window);
bool HasCapture(gdi::HWND window);
bool SetFocus(gdi::HWND window);
bool SetTimer(gdi::HWND window, unsigned id, int milliseconds);
void KillTimer(gdi::HWND window, unsigned id);
POINT ClientToScreen(gdi::HWND window, POINT point);

// Cursors: the library's resource numbers, or the two system cursors below. The last cursor set
// is remembered (the current cursor), and shown on the window that last asked for one.
constexpr int CursorArrow = 0;
constexpr int CursorIBeam = -1;
void SetCursor(gdi::HWND window, int id);
int CurrentCursor();
void RestoreCursor();

}  // namespace maptools
