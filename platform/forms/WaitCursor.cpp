/*
 * Pushes cursors on Qt's application-wide override stack and pops them when the scope ends.
 */
#include "platform/forms/WaitCursor.h"

#include <QApplication>

namespace forms {

WaitCursor::WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }

WaitCursor::~WaitCursor() { QApplication::restoreOverrideCursor(); }

NormalCursor::NormalCursor() : pushed_(QApplication::overrideCursor() != nullptr)
{
    if (pushed_)
        QApplication::setOverrideCursor(Qt::ArrowCursor);
}

NormalCursor::~NormalCursor()
{
    // Tests what the constructor did, so each pop matches a push.
    if (pushed_)
        QApplication::restoreOverrideCursor();
}

}  // namespace forms
