#pragma once

// Deleting the laboratory results of tests no longer selected for a hole, and renumbering the
// water-pressure, permeability and pressuremeter tests of a hole when a grid row is
// inserted or deleted on the field test page. None of them touches picture files.

#include <QString>
#include <QStringList>

namespace grid {
class SpreadGrid;
}

// Deletes the soil test rows of the hole (codes whose first ten characters are the whole hole code)
// for every test whose check-box state is not exactly "1", in the order classification, CBR,
// consolidation, unconfined compression, triaxial. One unit of work on gConn: true when it ran to its
// end; false (nothing deleted) for a hole code that is not one, or on any error, which is logged
// (" [Err]modControlInfo -> DeleteSandTests " or "... DeleteRockTests " to "Borvane_log.txt" when
// gLogModuleErrors is on).
bool DeleteSandTests(const QString& holeCode, const QString& classification, const QString& cbr,
                     const QString& consolidation, const QString& triaxial, const QString& unconfined);

// The same for the rock tests (rows keyed by HOLE_CODE): uniaxial, triaxial, point load, joint shear.
bool DeleteRockTests(const QString& holeCode, const QString& uniaxial, const QString& triaxial,
                     const QString& pointLoad, const QString& jointShear);

// rowCodes are the texts of column 1 of the tab's grid, row 1 first (the test codes without the
// project code "P0142"); their number is the grid's row count. tab: 4 water pressure, 5 permeability,
// 6 pressuremeter; any other tab changes nothing. countText is the tab's count box.
//
// Both run as one unit of work on gConn and check their inputs first: a hole code (holeCode, the hole
// the page shows), codes of that hole in the field-test form, a count box holding a whole number, numbers that keep two digits
// (at most 99 tests), and a new code that no other stored test holds. Any error leaves every row as it
// was and is thrown to the caller (std::invalid_argument, db::Error).

// Before a row is inserted after row pos (below 1: before the first): the stored tests of rows pos+1 to
// the last take the number of the next row, the last first; the tab's count in GEO_SITETEST becomes
// count + 1. Nothing changes when no row follows pos.
void RenumberSiteTest(const QString& holeCode, const QStringList& rowCodes, short tab, long pos, const QString& countText);

// Before row pos is deleted: its stored test (and its steps or readings) is deleted and the tests of the
// later rows take the number of the row before; the tab's count in GEO_SITETEST becomes count - 1.
void DeleteSiteTest(const QString& holeCode, const QStringList& rowCodes, short tab, long pos, const QString& countText);

// The field test page's calls: the codes are column 1 of the tab's grid, rows 1 to its row count, read
// with GetCellText in the order the renumbering walks them (only the rows it walks are read).
void RenumberSiteTest(const QString& holeCode, grid::SpreadGrid& grid, short tab, long pos, const QString& countText);
void DeleteSiteTest(const QString& holeCode, grid::SpreadGrid& grid, short tab, long pos, const QString& countText);
