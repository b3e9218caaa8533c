#pragma once

#include "monkey/ShownValues.h"

#include <QString>
#include <QStringList>

// Shown against stored: after a save of the borehole, layer, sample or basic-property page, each value
// the page showed at its save is held against the column of its table that the save stores it in, read
// from the database file with SQLite itself. The reload comparison (ValueChecks) reads the values back
// through the page's own load, so a value written to the wrong column and read back from that same wrong
// column passes there; here every control and grid column has its table column written down apart from
// the page's code, with the way its row is found (the borehole's code, the layer's code, the sample's
// code, or the sample's place in the order of their numbers).
namespace monkey {

// The failures of the save of `shown` into the database file `database`: one line per value not stored
// in its column (naming page, borehole, control, column, shown and stored value), and one per control
// the map does not know.
QStringList CheckColumns(const PageValues& shown, const QString& database);

// How many saves and values were held against their columns, and the saves by page ("frmHole 2, …").
int SavesHeldAgainstColumns();
long ValuesHeldAgainstColumns();
QString SavesHeldByPage();
// True when the map covers the page's controls; how many of its saves were held against their columns.
bool ColumnsMapped(const QString& page);
int SavesHeldOf(const QString& page);

}  // namespace monkey
