/*
 * Passes each request made with a window handle to the CToolHost behind it, found by a cast at run
 * time. A handle that is null or belongs to no host gets a neutral answer instead. The cursor
 * calls also share state: the last id and the last window named, which RestoreCursor uses to show
 * the cursor again.
 */
#include "maplib/ui/tools/ToolHost.h"

#include "maplib/ui/tools/MapCursors.h"

#include <QCursor>
#include <QObject>
#include <QPointer>

namespace maptools {

namespace {
int currentCursor = CursorArrow;
// A QPointer turns null when its window is destroyed, so a later RestoreCursor finds no host
// instead of a dangling pointer.
QPointer<QObject> cursorWindow;
}  // namespace

CToolHost* HostOf(gdi::HWND window) { return dynamic_cast<CToolHost*>(window); }

std::unique_ptr<gdi::Dc> GetWindowDC(gdi::HWND window)
{
    CToolHost* host = HostOf(window);
    return host ? host->GetWindowDC() : nullptr;
}

RECT GetClientRect(gdi::HWND window)
{
    const CToolHost* host = HostOf(window);
    return host ? host->GetClientRect() : RECT{};
}

void InvalidateRect(gdi::HWND window, const RECT* rect, bool erase)
{
    if (CToolHost* host = HostOf(window))
        host->InvalidateRect(rect, erase);
}

void SetCapture(gdi::HWND window)
{
    if (CToolHost* host = HostOf(window))
        host->SetCapture();
}

void ReleaseCapture(gdi::HWND window)
{
    if (CToolHost* host = HostOf(window))
        host->ReleaseCapture();
}

bool HasCapture(gdi::HWND window)
{
    const CToolHost* host = HostOf(window);
    return host && host->HasCapture();
}

bool SetFocus(gdi::HWND window)
{
    CToolHost* host = HostOf(window);
    // Without a host the answer is true, the same as for a window that already had the focus.
    return host ? host->SetFocus() : true;
}

bool SetTimer(gdi::HWND window, unsigned id, int milliseconds)
{
    CToolHost* host = HostOf(window);
    return host && host->SetTimer(id, milliseconds);
}

void KillTimer(gdi::HWND window, unsigned id)
{
    if (CToolHost* host = HostOf(window))
        host->KillTimer(id);
}

POINT ClientToScreen(gdi::HWND window, POINT point)
{
    const CToolHost* host = HostOf(window);
    return host ? host->ClientToScreen(point) : point;
}

void SetCursor(gdi::HWND window, int id)
{
    // The id is remembered even when no host can show it. A null window keeps the earlier one,
    // which RestoreCursor relies on.
    currentCursor = id;
    if (window)
        cursorWindow = window;
    if (CToolHost* host = HostOf(cursorWindow.data()))
        host->SetCursor(LoadMapCursor(id));
}

int CurrentCursor() { return currentCursor; }

void RestoreCursor() { SetCursor(nullptr, currentCursor); }

}  // namespace maptools
