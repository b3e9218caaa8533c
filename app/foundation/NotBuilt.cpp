/*
 * Shows the fixed notice for commands without a feature behind them.
 */
#include "app/foundation/NotBuilt.h"

#include "app/foundation/UserMessages.h"

void TellNotBuilt() { Inform(kNotBuiltMessage); }
