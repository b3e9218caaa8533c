#pragma once

// The list tabs of the field test page (SPT, TCR/RQD, DSF, joint spacing, Q, RMR): tabs whose rows have
// no code of their own. A borehole's rows are found by its hole code; a save replaces them all by the
// rows of the grid, in grid order, and a load shows them in the order they were saved. Each tab is
// described by one table: its database table, the field of each grid column with its kind, and the
// tests of its check in their order with their messages.

#include "platform/db/Value.h"

#include <QString>
#include <vector>

// How a grid column is stored: a number (an empty or blank-only cell as null, "1,000" as 1000), a text
// exactly as typed (an empty or blank-only cell as null), or a remark exactly as typed (an empty cell as
// the empty text).
enum class CellKind { Number, Text, Remark };

struct ListColumn {
    const char* field;
    CellKind kind;
    // What a stored null shows as (the empty cell unless given).
    const char* nullText = "";
};

// A test of the check: an empty cell (trimmed), a trimmed text longer than `limit`, or a text that is
// not empty and not a number.
enum class Fault { Empty, TooLong, NotNumeric };

struct CellTest {
    long column;
    Fault fault;
    int limit;
    // The message; for an empty cell it follows the row number directly ("3" & "번째 ...").
    const char* message;
};

struct ListTab {
    // The tab, and its grid (labinfo::Grid).
    int tab;
    const char* table;
    const char* loader;  // procedure names, for the error log
    const char* saver;
    // The field of grid column 1, 2, ...
    std::vector<ListColumn> columns;
    // The table begins with PROJECT_CODE (the first five characters of the hole code).
    bool projectCode;
    // A failing test brings the tab forward and selects the failing cell (for an empty cell after its
    // message, otherwise before it); else tab and cell stay as they are.
    bool selectsCell;
    std::vector<CellTest> tests;
};

const ListTab& SptTab();
const ListTab& TcrRqdTab();
const ListTab& DsfTab();
const ListTab& SlickensideTab();
const ListTab& QTab();
const ListTab& RmrTab();

// The table of a list tab (SPT, TCR/RQD, DSF, joint spacing, Q, RMR); nullptr for the other tabs.
const ListTab* ListTabOf(int tab);

// A number cell as stored: "1,000" is 1000, an empty or blank-only one null. Throws vb::VbError 13 for
// a text that is not a number.
db::Value StoredNumber(const QString& cell);
// A cell as its column's kind stores it (CellKind). Throws as StoredNumber for a number column.
db::Value StoredCell(const ListColumn& column, const QString& cell);
