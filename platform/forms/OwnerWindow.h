#pragma once

#include <QPoint>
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

}  // namespace forms
