#pragma once

// What the parts of the field test page share: the error-log tag, the picture lists and the count
// rule. (The page's messages are those of UserMessages.)

#include <QString>
#include <QStringList>

namespace labinfo {

// A tab holds at most 99 rows: its count box takes two digits.
inline constexpr long kMaxTestCount = 99;

// " [Err]LapInfo-> " & procedure & " ".
QString LabInfoTag(const char* procedure);

// True when the text is not empty and holds only the digits 0 to 9.
bool IsDigits(const QString& text);

// True when the text is a count as a count box takes it: one or two digits.
bool IsCountText(const QString& text);

}  // namespace labinfo
