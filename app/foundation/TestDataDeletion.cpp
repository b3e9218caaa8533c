/*
 * Removes a hole's stored test rows and keeps field test numbers in step with the grid rows. For
 * laboratory tests, check-box states become a list of table and key pairs, which one transaction
 * clears; failure comes back as false. For field tests, the row texts become stored codes and the
 * full list of changes is worked out before the transaction opens; refusals are thrown. The order
 * of that list matters: an insertion walks from the last row back and a deletion from the removed
 * row onwards, so each number has been vacated before the next test takes it.
 */
#include "app/foundation/TestDataDeletion.h"

#include "app/foundation/DbConnection.h"
#include "app/foundation/ErrorLog.h"
#include "app/foundation/GridProcedures.h"
#include "app/foundation/HoleNumbering.h"
#include "app/foundation/modGlobal.h"
#include "platform/db/Connection.h"
#include "platform/vb/VbRuntime.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <utility>
#include <vector>

namespace {

// fromWhere starts at the table name and carries one "?", which code fills.
long countOf(db::Connection& conn, const QString& fromWhere, const QString& code)
{
    return CountRows(conn, fromWhere, {code});
}

// Runs the deletions as one unit of work; false when the hole code is not one or anything fails.
bool deleteUnselected(const QString& tag, const QString& holeCode,
                      const std::vector<std::pair<QString, QString>>& tablesAndKeys, bool byHoleCode)
{
    // Tested before gConn is dereferenced. Both refusals return false without a log entry.
    if (!IsHoleCodeForm(holeCode) || !IsDBConnected())
        return false;
    try {
        db::Transaction unit(*gConn);
        for (const auto& [table, key] : tablesAndKeys) {
            // A code belongs to the hole when its first ten characters are the whole hole code: the
            // character after them is not a digit (a hole P0142CB100 is not P0142CB1000).
            const QString where = byHoleCode
                ? " where " + key + " =?"
                : " where substr(" + key + ",1,10) =? collate nocase and substr(" + key + ",11,1) not glob '[0-9]'";
            // Count and delete share the same where text, so they pick the same rows; a table with
            // no match gets no delete statement.
            if (countOf(*gConn, table + where, holeCode) > 0)
                gConn->Execute("delete from " + table + where, holeCode);
        }
        unit.Commit();
        return true;
    } catch (...) {
        // The exception ends here, so the caller learns of it only through false. Commit was not
        // reached, and the deletions already run do not stand.
        LogCaughtError(ErrLog::Module, tag);
        return false;
    }
}

// Only the exact text "1" protects a test's rows: an empty state, "0" or " 1" leads to deletion.
bool unselected(const QString& state) { return state != u"1"; }

}  // namespace

bool DeleteSandTests(const QString& holeCode, const QString& classification, const QString& cbr,
                     const QString& consolidation, const QString& triaxial, const QString& unconfined)
{
    std::vector<std::pair<QString, QString>> tables;
    if (unselected(classification))
        tables.emplace_back("GEO_CLASSIFICATION", "SAMPLE_CODE");
    if (unselected(cbr))
        tables.emplace_back("GEO_CBR_COMPAC", "SAMPLE_CODE");
    if (unselected(consolidation)) {
        tables.emplace_back("GEO_CONSOLIDATION_USUAL", "SAMPLE_CODE");
        tables.emplace_back("GEO_CONSOLIDATION", "SAMPLE_CODE");
    }
    if (unselected(unconfined))
        tables.emplace_back("GEO_UNCONFINED_USUAL", "SAMPLE_CODE");
    if (unselected(triaxial)) {
        // The triaxial results lie under two keys. TRI_CODE can go through the same where clause
        // because that looks only at the first eleven characters of a code.
        tables.emplace_back("GEO_TRIAXIAL_USUAL", "SAMPLE_CODE");
        tables.emplace_back("GEO_TRIAXIAL_CU", "TRI_CODE");
        tables.emplace_back("GEO_TRIAXIAL_UU", "TRI_CODE");
    }
    return deleteUnselected(QStringLiteral(" [Err]modControlInfo -> DeleteSandTests "), holeCode, tables, false);
}

bool DeleteRockTests(const QString& holeCode, const QString& uniaxial, const QString& triaxial,
                     const QString& pointLoad, const QString& jointShear)
{
    std::vector<std::pair<QString, QString>> tables;
    // Holds the addresses of the parameters, not copies, so the array is good only during this
    // call.
    const std::pair<const QString*, const char*> tests[] = {{&uniaxial, "GEO_ROCK_UNIAXIAL"},
                                                            {&triaxial, "GEO_ROCK_TRIAXIAL"},
                                                            {&pointLoad, "GEO_ROCK_POINTLOAD"},
                                                            {&jointShear, "GEO_ROCK_JOINTSHEAR"}};
    for (const auto& [state, table] : tests)
        if (unselected(*state))
            tables.emplace_back(table, "HOLE_CODE");
    // These rows hold the hole code itself, so true asks for plain equality instead of the
    // comparison of the first ten characters.
    return deleteUnselected(QStringLiteral(" [Err]modControlInfo -> DeleteRockTests "), holeCode, tables, true);
}

namespace {

// The tables of one field-test tab.
struct SiteTestTables {
    QString main;
    QString key;
    QString sub;          // empty: the tab has no sub table
    QString countColumn;  // of GEO_SITETEST
};

const SiteTestTables* siteTables(short tab)
{
    static const SiteTestTables tables[] = {
        {"GEO_FIELD_WATERPRESSURE", "WP_CODE", "GEO_WP_TEST", "PRESSURE_NUM"},
        {"GEO_FIELD_PERMEABILITY", "FIELDPER_CODE", "GEO_FIELDPER_SUB", "LEAK_NUM"},
        {"GEO_FIELD_PRESSUREMETER", "FIELDPRES_CODE", QString(), "JEAHA_NUM"},
    };
    // Tab 4 is entry 0 and tab 6 entry 2. The bounds must change together with the table; callers
    // take null as a tab without field tests.
    return tab >= 4 && tab <= 6 ? &tables[tab - 4] : nullptr;
}

constexpr long kMaxTests = 99;  // two digits

[[noreturn]] void refuse(const QString& why) { throw std::invalid_argument(why.toStdString()); }

// The count box as a whole number of tests; the new count must keep two digits.
long newCount(const QString& countText, long change)
{
    if (!vb::IsNumeric(countText))
        refuse(QStringLiteral("the test count '%1' is not a number").arg(countText));
    const double count = vb::CDbl(countText);
    // With a change of +1, "7" gives 8 while "99" and "2.5" are refused; with -1, "0" is refused.
    // The range is checked on the double, so the cast below cannot overflow.
    if (count != std::floor(count) || count + change < 0 || count + change > kMaxTests)
        refuse(QStringLiteral("the test count '%1' cannot change by %2").arg(countText).arg(change));
    return static_cast<long>(count) + change;
}

// The stored code of grid row k (1-based), checked to be a field test of the hole.
QString rowCode(const QString& holeCode, const QStringList& rowCodes, long k)
{
    // Row k lies at index k - 1. A row text beginning "CB100" gives a code whose first ten
    // characters match hole P0142CB100; letter case is ignored there.
    const QString code = QStringLiteral("P0142") + rowCodes.at(static_cast<int>(k - 1));
    if (!IsFieldTestCodeForm(code) || code.left(10).compare(holeCode, Qt::CaseInsensitive) != 0)
        refuse(QStringLiteral("row %1 holds '%2', not a test code of hole %3")
                   .arg(k)
                   .arg(rowCodes.at(k - 1), holeCode));
    return code;
}

QString renumbered(const QString& code, long number)
{
    if (number < 1 || number > kMaxTests)
        refuse(QStringLiteral("test %1 cannot take the number %2").arg(code).arg(number));
    // Only the last two characters change: a code ending in 09 given number 10 ends in 10, and
    // number 3 is written 03. The limit of 99 keeps the code's length.
    return vb::Left(code, code.size() - 2) + vb::Format(static_cast<double>(number), QStringLiteral("00"));
}

// Gives the stored test `code` (and its sub rows) the code `newCode`; a test that is not stored is left.
void moveTest(db::Connection& conn, const SiteTestTables& t, const QString& code, const QString& newCode)
{
    if (countOf(conn, t.main + " where " + t.key + " =?", code) == 0)
        return;
    QStringList tables{t.main};
    if (!t.sub.isEmpty())
        tables << t.sub;
    // Checks main and sub table before either is updated. A code equal to its new one is exempt,
    // since the count would find the test's own row: row 3 whose code already ends in 04 keeps it
    // on an insertion.
    for (const QString& table : tables) {
        if (newCode.compare(code, Qt::CaseInsensitive) != 0
            && countOf(conn, table + " where " + t.key + " =?", newCode) > 0)
            refuse(QStringLiteral("%1 표에 이미 %2의 시험이 있어, %3을(를) %2(으)로 바꿀 수 없습니다.").arg(table, newCode, code));
    }
    for (const QString& table : tables) {
        // The main row is known to exist from the count at the top; the sub table is updated only
        // when it has rows for this test.
        if (table == t.main || countOf(conn, table + " where " + t.key + " =?", code) > 0)
            conn.Execute("update " + table + " set " + t.key + " = ? where " + t.key + " = ?", newCode, code);
    }
}

void deleteTest(db::Connection& conn, const SiteTestTables& t, const QString& code)
{
    // The main row decides: without one, the sub table is not looked at either.
    if (countOf(conn, t.main + " where " + t.key + " =?", code) == 0)
        return;
    conn.Execute("delete from " + t.main + " where " + t.key + " =?", code);
    if (!t.sub.isEmpty() && countOf(conn, t.sub + " where " + t.key + " =?", code) > 0)
        conn.Execute("delete from " + t.sub + " where " + t.key + " =?", code);
}

void writeCount(db::Connection& conn, const QString& holeCode, const SiteTestTables& t, long count)
{
    // Only updates: a hole without a GEO_SITETEST row gets none, and that is no error.
    if (countOf(conn, "GEO_SITETEST where HOLE_CODE =?", holeCode) > 0)
        conn.Execute("update GEO_SITETEST set " + t.countColumn + " =? where HOLE_CODE =?", count, holeCode);
}

db::Connection& projectConnection(const QString& holeCode)
{
    db::Connection& conn = ProjectConnection();
    if (!IsHoleCodeForm(holeCode))
        refuse(QStringLiteral("no hole ('%1')").arg(holeCode));
    return conn;
}

}  // namespace

void RenumberSiteTest(const QString& holeCode, const QStringList& rowCodes, short tab, long pos, const QString& countText)
{
    const SiteTestTables* t = siteTables(tab);
    const long rows = rowCodes.size();
    // Returns before the hole code and count box are checked, so bad values there raise nothing
    // when no row has to move.
    if (!t || rows <= pos)
        return;
    db::Connection& conn = projectConnection(holeCode);
    const long count = newCount(countText, +1);
    const long first = std::max(pos + 1, 1L);
    std::vector<std::pair<QString, QString>> changes;  // last row first
    // With 3 rows and pos 1, row 3 takes 04 and then row 2 takes 03, which leaves 02 free for the
    // inserted row. Going forwards, row 2 would meet the 03 still held by row 3.
    for (long k = rows; k >= first; --k) {
        const QString code = rowCode(holeCode, rowCodes, k);
        changes.emplace_back(code, renumbered(code, k + 1));
    }
    db::Transaction unit(conn);
    for (const auto& [code, newCode] : changes) {
        moveTest(conn, *t, code, newCode);
        writeCount(conn, holeCode, *t, count);
    }
    unit.Commit();
}

void DeleteSiteTest(const QString& holeCode, const QStringList& rowCodes, short tab, long pos, const QString& countText)
{
    const SiteTestTables* t = siteTables(tab);
    if (!t)
        return;
    const long rows = rowCodes.size();
    db::Connection& conn = projectConnection(holeCode);
    // Unlike the insertion, a position outside the grid is refused with an exception.
    if (pos < 1 || pos > rows)
        refuse(QStringLiteral("there is no test row %1 to delete").arg(pos));
    const long count = newCount(countText, -1);
    std::vector<std::pair<QString, QString>> changes;  // the deleted test first, then upwards
    for (long k = pos; k <= rows; ++k) {
        const QString code = rowCode(holeCode, rowCodes, k);
        // An empty new code marks the test to delete; renumbered never returns one. With 4 rows
        // and pos 2, test 2 goes, row 3 takes 02 and row 4 takes 03.
        changes.emplace_back(code, k == pos ? QString() : renumbered(code, k - 1));
    }
    db::Transaction unit(conn);
    for (const auto& [code, newCode] : changes) {
        if (newCode.isEmpty())
            deleteTest(conn, *t, code);
        else
            moveTest(conn, *t, code, newCode);
        // The list holds at least row pos, so the count is written even when the last row is the
        // one deleted.
        writeCount(conn, holeCode, *t, count);
    }
    unit.Commit();
}

namespace {

// Column 1 of rows first..last of the grid (the others left empty, unread), read in the given order.
QStringList gridCodes(grid::SpreadGrid& grid, long first, bool lastFirst)
{
    const long rows = grid.MaxRows();
    QStringList codes;
    // Every row gets an entry, so that row k stays at index k - 1 even when earlier rows are not
    // read.
    for (long k = 1; k <= rows; ++k)
        codes << QString();
    first = std::max(first, 1L);
    for (long i = 0; i <= rows - first; ++i) {
        // With 4 rows and first 3, the cells are read as 4, 3 when lastFirst is set, otherwise as
        // 3, 4.
        const long k = lastFirst ? rows - i : first + i;
        codes[static_cast<int>(k - 1)] = GetCellText(grid, 1, k);
    }
    return codes;
}

}  // namespace

void RenumberSiteTest(const QString& holeCode, grid::SpreadGrid& grid, short tab, long pos, const QString& countText)
{
    // Tested here as well, so that an unknown tab returns before a cell is read.
    if (!siteTables(tab))
        return;
    RenumberSiteTest(holeCode, gridCodes(grid, pos + 1, true), tab, pos, countText);
}

void DeleteSiteTest(const QString& holeCode, grid::SpreadGrid& grid, short tab, long pos, const QString& countText)
{
    if (!siteTables(tab))
        return;
    // Starts at pos itself, since the deleted row's code is needed too; the insertion above starts
    // at pos + 1.
    DeleteSiteTest(holeCode, gridCodes(grid, pos, false), tab, pos, countText);
}
