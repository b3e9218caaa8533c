#pragma once

#include <QString>

// The MD_ID of a middle district within its large district (middle-district names repeat across
// cities: 중구, 동구, ...); empty when either is unknown. Failures go to the caller.
QString MiddleDistrictId(const QString& largeName, const QString& middleName);

// Moves the map on the main window to the extent of a middle district within its large district
// (OnMove with the table's minx, maxx, miny, maxy as they stand; the control adds its margin). Nothing
// moves when either district has no row. Failures go to the caller.
void MoveMapToDistrict(const QString& largeName, const QString& middleName);
