#pragma once

// The names of the metadata elements that several sections read and write (the contact information of
// a responsible party), written once for all of them.

#include <QString>

inline const QString kContactInfo = QStringLiteral("연락정보");
inline const QString kPhone = QStringLiteral("전화");
inline const QString kAddress = QStringLiteral("주소");
inline const QString kOnline = QStringLiteral("온라인자원");
