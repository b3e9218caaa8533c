#pragma once

#include <QString>

// Qt's own texts in Korean, like the rest of the program: the standard buttons (예, 아니요, 확인, 취소),
// the file dialogs and the calendar. Installs Qt's Korean translation ("qtbase_ko.qm") from `folder`
// (Qt's translations folder when empty) into the application, and makes Korean the locale of the
// widgets made from then on (month and day names of the calendars; numbers are never read or written
// through it). Installing again replaces the translation installed before.
//
// A translation that is missing or cannot be read leaves Qt's English texts and returns false; the
// program goes on. The locale is Korean either way.
bool InstallQtKoreanTexts(const QString& folder = QString());
