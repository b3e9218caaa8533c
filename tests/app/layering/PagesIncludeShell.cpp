// Compiled with the include folders of a data page layer only: the main window's header must not be
// found, so this file never compiles (the pages reach the main window through PageHost).
#include "app/pagekit/PageHost.h"
#include "app/shell/MainInfo.h"
