#pragma once

#include "platform/forms/Form.h"

// The metadata editor window: a child window of the frame. It stays an empty window until the
// metadata editor fills it; the frame's and the main window's menus show and hide it.
class Mainmeta : public forms::Form {
public:
    Mainmeta();
};
