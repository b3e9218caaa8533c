#pragma once

// Project key codes and the hole list.
//
// Every row of a project is tied to the project by PROJECT_CODE, always "P0142" (one database file
// holds one project), and below it to a borehole by HOLE_CODE: the project code, the two-letter hole
// type and the hole's number within its type formatted "000" (P0142CB001). The hole number that pages
// and the tree show is the code from its sixth character on (CB001). A sample code extends the hole
// code by the two-character SHAPE_CODE and the sample's number formatted "00" (14 characters, the
// first ten being the hole code).

#include <QString>
#include <array>

inline const QString kProjectCode = QStringLiteral("P0142");

// The largest hole count of one type: a hole number has three digits.
inline constexpr int kMaxHolesOfType = 999;

// One hole type: its two letters, the count column of geo_project_info, the project page's label.
struct HoleType {
    QString type;
    QString countColumn;
    QString label;
};

// The seven hole types in their fixed order: CB, SB, BB, TB, BH, TP, HA.
const std::array<HoleType, 7>& HoleTypes();

// "P0142" & type & number formatted "000".
QString MakeHoleCode(const QString& holeType, int number);
// The hole number shown for a hole code: the code from its sixth character on (P0142CB001 -> CB001).
QString HoleNumberOf(const QString& holeCode);
// Hole code & shape code & number formatted "00".
QString MakeSampleCode(const QString& holeCode, const QString& shapeCode, int number);

// The forms of the key codes (ASCII letters and digits only, fixed widths). A code read from a project
// database names a file (a picture "<code>.jpg") only when it is of its form:
// project code: 5 letters or digits (P0142);
// hole code: project code, hole type (2 letters), number (3 digits) = 10 characters;
// sample code: hole code, shape code (2), number (2 digits) = 14 characters;
// field test code: hole code, one letter, number (2 digits) = 13 characters.
bool IsProjectCodeForm(const QString& code);
bool IsHoleCodeForm(const QString& code);
bool IsSampleCodeForm(const QString& code);
bool IsFieldTestCodeForm(const QString& code);

// Rebuilds gHoleNums from the seven hole counts of geo_project_info (every CB code in ascending number,
// then SB, BB, TB, BH, TP and HA) and makes the first code current (gHoleCode) when the list is not
// empty. A table without a row changes nothing. Every count is checked before the list changes: a
// count that is empty, not a number or above 999 leaves the list and gHoleCode as they were and is
// logged (" [Err]modControlInfo -> CreateHoleNum " to "Borvane_log.txt" when gLogModuleErrors is on),
// as is any database error. Fractions round half to even; a count of 0 or below gives no code.
// Returns false after such a failure, with its description in `failure` when one is given; true when
// the list was rebuilt or the table has no row.
bool CreateHoleNum(QString* failure = nullptr);

// Makes the borehole current (SetCurrentHole) with the HOLE_NAME of its GEO_HEADER row: empty when it
// has no row, its name is Null or no project is open. A name that cannot be read is logged
// (" [Err]modCommon -> SetCurrentHoleFromHeader " to "ErrMainInfo.txt" when gLogFormErrors is on) and
// leaves the name empty: the code and the name shown never belong to two boreholes.
void SetCurrentHoleFromHeader(const QString& holeCode);
