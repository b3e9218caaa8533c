// Compiled with the include folders of the foundation layer only: the main window's header must not be
// found, so this file never compiles.
#include "app/foundation/modGlobal.h"
#include "app/shell/MainInfo.h"
