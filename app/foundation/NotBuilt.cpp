#include "app/foundation/NotBuilt.h"

#include "platform/forms/Interaction.h"

void TellNotBuilt() { forms::MsgBox(kNotBuiltMessage, forms::vbInformation, QStringLiteral("정보")); }
