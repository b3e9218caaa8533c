// Handlers that wait. While a handler waits in a message box, a dialog, a download's event pumping or
// DoEvents (vb::HandlerWait), the events its loop takes in run no handler of any control: an event
// dispatch that starts at the depth of the waiting handler is held off (dropped), since it would run
// under that handler and could reload or free the page it goes on with. A window closed meanwhile
// goes once every handler has returned.
#pragma once

#include "platform/vb/VbDispatch.h"

class QCloseEvent;
class QWidget;

namespace forms {

using vb::AfterHandlers;
using vb::HandlerWait;
using vb::HeldByWait;

// For a window's closeEvent: true, the event ignored, when the close arrives while a handler waits; the
// window is closed again once every handler has returned (and may then still refuse).
bool HoldCloseWhileWaiting(QWidget& window, QCloseEvent* event);

}  // namespace forms
