// Compiled with the include folders of the main window's layer only: the metadata window's header must
// not be found, so this file never compiles.
#include "app/shell/MetaWindow.h"
#include "app/metadata/Mainmeta.h"
