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

// Entry `row` of a picture list; "0" (no picture) for a row without an entry.
QString PictureEntry(const QStringList& names, long row);
// Sets entry `row`, growing the list with "0" entries as needed.
void SetPictureEntry(QStringList& names, long row, const QString& value);

// True when the text is not empty and holds only the digits 0 to 9.
bool IsDigits(const QString& text);

// True when the text is a count as a count box takes it: one or two digits.
bool IsCountText(const QString& text);

}  // namespace labinfo
