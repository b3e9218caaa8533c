#pragma once

#include <QString>

// The MD_ID of a middle district within its large district (middle-district names repeat across
// cities: 중구, 동구, ...); empty when either is unknown. Failures go to the caller.
QString MiddleDistrictId(const QString& largeName, const QString& middleName);
