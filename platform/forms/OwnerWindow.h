#pragma once

#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>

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

// Where a window of that frame size opens centred on the parent window's frame, kept on the parent's
// screen with its top-left corner (title bar, close box) visible.
QPoint CentredOn(const QWidget& parent, QSize frame);

// The window manager's frame around a window (title bar and borders): its own once known, else that of
// the window it belongs to (the same manager draws both), else a usual title bar and borders before the
// window is made. Shown a moment ago, a window of a real window system has no frame yet: the manager
// adds it later, around the place the window was given.
QMargins FrameMargins(const QWidget& window);

// Where a window's frame (`frame`, title bar and borders included) lies inside `area`: moved in as little
// as it takes; one larger than the area keeps its top-left corner (title bar, close box) in the area. An
// empty area leaves it where it is.
QPoint KeptInside(const QRect& frame, const QRect& area);

// The place (of its client area, the rectangle QWidget::geometry gives) that puts a window's frame, with
// these margins, with its top-left corner at `frameTopLeft`.
QRect ClientPlace(QPoint frameTopLeft, QSize client, const QMargins& margins);

// Puts a window's frame (FrameMargins) with its top-left corner at `frameTopLeft`, its size kept. The
// window's own place is given, not its frame's, so that the window manager draws the title bar above it
// and not over what lies above. Whether the window was ever placed (Qt::WA_Moved) stays as it was.
void MoveFrameTo(QWidget& window, QPoint frameTopLeft);

}  // namespace forms
