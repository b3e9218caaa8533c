#pragma once

#include <QString>

// The one message of a command whose feature this program does not have yet: the command tells the
// user so instead of doing nothing.
inline const QString kNotBuiltMessage = QStringLiteral("이 기능은 아직 제공되지 않습니다.");

// Shows kNotBuiltMessage (information, caption "정보") through the Interaction service.
void TellNotBuilt();
