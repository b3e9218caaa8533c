#pragma once

#include <QMargins>
#include <qnamespace.h>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <functional>

class QWidget;

// The window that owns the forms that are windows of their own (the program's frame). A form made while
// there is one, or shown while it has no parent, becomes a window of the owner's (its parent, with the
// window flag): it stays above the owner and goes with it, and stays modeless. A form shown that was
// never placed (Left and Top never set) opens centred on its owner. Message boxes and the common dialogs
// belong to the active window, else to the owner. nullptr, the start, leaves the forms unowned.
namespace forms {

void SetOwnerWindow(QWidget* owner);
QWidget* OwnerWindow();

// Shows a window that is no form (a control in a window of its own) as a window of the owner, as a form
// is shown: above the owner, modeless, opened centred on it when never placed, raised. Its life stays
// with whoever holds it: ReleaseOwnedForms hands it back to no parent too.
void ShowOwnedWindow(QWidget& window);

// Hands the forms the owner holds as windows (and the windows ShowOwnedWindow showed) back to no parent,
// before the owner goes, so that the owner's end does not end windows whose life ends elsewhere; clears
// the owner when it is this one.
void ReleaseOwnedForms(QWidget& owner);

// Where a window goes, decided in one place (PlaceWindow) for the pages, the boxes, the calendar and the
// frame. A window is placed by its frame (title bar and borders, FrameMargins): the frame is centred,
// put beside a button or kept inside an area, and the window's own place follows from it. A window
// manager frames a window a moment after it is shown: until then the frame is the one FrameMargins
// expects, and once the manager has framed it the window is placed again with its real frame, as asked,
// unless it was moved meanwhile.
struct WindowPlace {
    enum class Anchor {
        Stays,       // its frame where it stands (or where a placement still waiting for the frame put it)
        At,          // its frame's top-left corner at `point`
        CentredOn,   // centred on `owner`'s frame, on the owner's screen with its title bar in sight
        Beside,      // just below `beside` (global pixels), left edges together; above it when only there it fits
    };
    Anchor anchor = Anchor::Stays;
    QPoint point{};
    const QWidget* owner = nullptr;
    QRect beside{};
    // The frame is kept inside it, moved in as little as it takes (one larger than the area keeps its
    // title bar and close box in the area); empty: anywhere.
    QRect area{};
    // The window's size (of its client area) given the room the area leaves it with its frame counted;
    // none, or no area: its size is kept.
    std::function<QSize(QSize room)> size{};
    // Remembered as placed by the program (Qt::WA_Moved), so that the window manager keeps the place;
    // else whether it was placed stays as it was.
    bool placed = false;
};

// Places the window as asked; gives where its frame now lies (or will, once framed). A maximised or full
// screen window stays as the window manager keeps it.
QRect PlaceWindow(QWidget& window, const WindowPlace& place);

// The states in which the window manager sizes and places a window (maximised, full screen, minimised):
// the program leaves such a window as it is until the user puts it back.
inline constexpr Qt::WindowStates kManagerStates = Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized;
bool KeptByTheManager(const QWidget& window);

// The sizing rule of a window that draws what it shows to its size: as large as it is, made smaller
// where the room is smaller, not below its least size.
QSize ShrunkInto(const QWidget& window, QSize room);

// The window manager's frame around a window (title bar and borders): its own once known (while a window
// shown before is hidden, the one it had), else that of the window it belongs to (the same manager draws
// both), else, before the window is made, a usual title bar and borders.
QMargins FrameMargins(const QWidget& window);

// Where a window's frame (`frame`, title bar and borders included) lies inside `area`: moved in as little
// as it takes; one larger than the area keeps its top-left corner (title bar, close box) in the area. An
// empty area leaves it where it is.
QPoint KeptInside(const QRect& frame, const QRect& area);

// Where a window of that frame size opens centred on the parent window's frame, kept on the parent's
// screen with its top-left corner (title bar, close box) visible.
QPoint CentredOn(const QWidget& parent, QSize frame);

// The place (of its client area, the rectangle QWidget::geometry gives) that puts a window's frame, with
// these margins, with its top-left corner at `frameTopLeft`.
QRect ClientPlace(QPoint frameTopLeft, QSize client, const QMargins& margins);

}  // namespace forms
