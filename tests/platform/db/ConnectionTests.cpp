/*
 * These tests drive the db layer against a real SQLite file in a temporary folder. The fixture
 * writes the file with raw SQLite and opens it through the layer; the tests then work through
 * Connection, Recordset, Transaction and ReadUnit. What matters most is what has reached the file,
 * so results are often read back through a second connection. Units nest: an inner commit only
 * joins the outer unit, and the outer commit saves. The last part replaces SQLite's allocator for
 * the whole process, so no connection may be open while it is put in or taken out.
 */
#include "platform/db/Connection.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/OrdinaryUser.h"

#include <QFileInfo>

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <functional>
#include <memory>
#include <sqlite3.h>

namespace {

// A fresh database file with one table, made with SQLite directly (the layer itself never creates one).
class DbFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        path = dir.filePath("Project.mdb");
        sqlite3* raw = nullptr;
        ASSERT_EQ(sqlite3_open(QFile::encodeName(path).constData(), &raw), SQLITE_OK);
        // The rows carry the cases the tests lean on: a name with a null description, an empty
        // name with a text description, and a third row outside the CB group. Many expected counts
        // start from these three.
        ASSERT_EQ(sqlite3_exec(raw,
                               "CREATE TABLE GEO_HEADER (HOLE_CODE TEXT PRIMARY KEY, HOLE_NAME TEXT, HOLE_DEPTH REAL, HOLE_DESC TEXT);"
                               "INSERT INTO GEO_HEADER VALUES ('P0142CB001', 'A-1', 12.5, NULL);"
                               "INSERT INTO GEO_HEADER VALUES ('P0142CB002', '', 1.0, 'x');"
                               "INSERT INTO GEO_HEADER VALUES ('P0142SB001', 'S-1', 0.5, NULL);",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK);
        sqlite3_close(raw);
        // Opening by a Jet-style string, not a bare path, sends each fixture test through the
        // parsing of Data Source.
        conn.Open("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + path);
    }

    // The argument is pasted after the table name as it stands, so it must bring its own WHERE.
    // The count runs on conn itself and therefore sees changes a unit has not committed yet.
    long count(const QString& where = QString())
    {
        return static_cast<long>(conn.Execute("SELECT count(*) FROM GEO_HEADER " + where).Fields(0).ToDouble());
    }

    // Members are destroyed in reverse order, so conn, declared last, goes before the folder that
    // holds its file is removed.
    QTemporaryDir dir;
    QString path;
    db::Connection conn;
};

TEST_F(DbFixture, RecordCountIsKnownBeforeTheFirstRowIsRead)
{
    db::Recordset rs = conn.Execute("SELECT * FROM GEO_HEADER ORDER BY HOLE_CODE");
    EXPECT_EQ(rs.RecordCount(), 3);
    EXPECT_FALSE(rs.EOF_());
    EXPECT_EQ(rs.Fields("hole_code").ToString(), "P0142CB001");
    // Three rows need three moves: the first two reach the second and third row, the last one
    // steps past the end.
    rs.MoveNext();
    rs.MoveNext();
    rs.MoveNext();
    EXPECT_TRUE(rs.EOF_());
    // Past the end a field throws instead of reading as empty, so a loop that runs one row too far
    // is noticed.
    EXPECT_THROW(rs.Fields(0), db::Error);
    // The end is not final: the same result can be walked again from its first row.
    rs.MoveFirst();
    EXPECT_EQ(rs.Fields(1).ToString(), "A-1");

    // A query without matches is an ordinary result, with a count of 0 and the end reached at
    // once, not an error.
    db::Recordset none = conn.Execute("SELECT * FROM GEO_HEADER WHERE HOLE_CODE = ?", "nothing");
    EXPECT_EQ(none.RecordCount(), 0);
    EXPECT_TRUE(none.EOF_());
}

TEST_F(DbFixture, FieldsAreFoundByNameInAnyCaseOrByPosition)
{
    db::Recordset rs = conn.Execute("SELECT HOLE_CODE, Hole_Name FROM GEO_HEADER WHERE HOLE_CODE = ?", "P0142CB001");
    for (const char* name : {"HOLE_NAME", "hole_name", "Hole_Name", "hOLE_nAME"})
        EXPECT_EQ(rs.Fields(name).ToString(), "A-1") << name;
    EXPECT_EQ(rs[1].ToString(), "A-1");
    EXPECT_EQ(rs.FieldCount(), 2);
    EXPECT_THROW(rs.Fields("NO_SUCH_COLUMN"), db::Error);
    // Positions count from 0, so with two columns 2 is the first one out of range.
    EXPECT_THROW(rs.Fields(2), db::Error);
}

TEST_F(DbFixture, NullIsDistinctFromEmptyText)
{
    db::Recordset rs = conn.Execute("SELECT HOLE_NAME, HOLE_DESC FROM GEO_HEADER WHERE HOLE_CODE = ?", "P0142CB002");
    EXPECT_FALSE(rs.Fields("HOLE_NAME").IsNull());
    EXPECT_TRUE(rs.Fields("HOLE_NAME").IsText());
    EXPECT_EQ(rs.Fields("HOLE_NAME").ToString(), "");
    rs = conn.Execute("SELECT HOLE_DESC FROM GEO_HEADER WHERE HOLE_CODE = ?", "P0142CB001");
    EXPECT_TRUE(rs.Fields(0).IsNull());
    // As text a null looks the same as an empty string; only IsNull tells the two apart.
    EXPECT_EQ(rs.Fields(0).ToString(), "");

    // A default-constructed Value binds null. Two rows had a null description from the start, and
    // this one makes the third.
    conn.Execute("UPDATE GEO_HEADER SET HOLE_DESC = ? WHERE HOLE_CODE = ?", db::Value(), "P0142CB002");
    EXPECT_EQ(count("WHERE HOLE_DESC IS NULL"), 3);
}

TEST_F(DbFixture, ValuesWithQuotesAndSqlTextAreStoredExactly)
{
    // Spliced into the SQL, the third name would end the literal and drop the table. The last one
    // holds the LIKE wildcards and a backslash, which must match only themselves.
    const QStringList names = {"O'Brien", "a''b", "x'); DROP TABLE GEO_HEADER; --", "한글 '시추' 공", "%_\\"};
    int n = 10;
    for (const QString& name : names) {
        // The number is padded to three digits, giving P0142TB010 to P0142TB014, so no insert
        // meets a taken key.
        const QString code = QString("P0142TB%1").arg(n++, 3, 10, QChar('0'));
        conn.Execute("INSERT INTO GEO_HEADER (HOLE_CODE, HOLE_NAME) VALUES (?, ?)", code, name);
        // The name is bound a second time for the comparison, so a value changed on its way in or
        // out would find no row.
        db::Recordset rs = conn.Execute("SELECT HOLE_CODE FROM GEO_HEADER WHERE HOLE_NAME = ?", name);
        ASSERT_EQ(rs.RecordCount(), 1) << name.toStdString();
        EXPECT_EQ(rs.Fields(0).ToString(), code);
    }
    EXPECT_EQ(count(), 3 + names.size());
}

TEST_F(DbFixture, NumbersReadAsTextAsTheProgramShowsThem)
{
    struct Case { double stored; const char* text; };
    // The sum 0.1 + 0.2 is stored as 0.30000000000000004 and must show as 0.3. Very large and very
    // small values switch to an exponent with a sign and at least two digits, as in 1E-06.
    const Case cases[] = {{1.0, "1"}, {0.5, "0.5"}, {12.5, "12.5"}, {-3.0, "-3"}, {0.1 + 0.2, "0.3"},
                          {123456789.123, "123456789.123"}, {1e20, "1E+20"}, {0.000001, "1E-06"}};
    for (const Case& c : cases) {
        conn.Execute("UPDATE GEO_HEADER SET HOLE_DEPTH = ? WHERE HOLE_CODE = 'P0142CB001'", c.stored);
        db::Recordset rs = conn.Execute("SELECT HOLE_DEPTH FROM GEO_HEADER WHERE HOLE_CODE = 'P0142CB001'");
        EXPECT_EQ(rs.Fields(0).ToString(), c.text) << c.stored;
        EXPECT_TRUE(rs.Fields(0).IsNumber());
    }
    // A number given as text still stores as a number in a REAL column.
    conn.Execute("UPDATE GEO_HEADER SET HOLE_DEPTH = ? WHERE HOLE_CODE = 'P0142CB001'", "7.25");
    EXPECT_DOUBLE_EQ(conn.Execute("SELECT HOLE_DEPTH FROM GEO_HEADER WHERE HOLE_CODE = 'P0142CB001'").Fields(0).ToDouble(), 7.25);
}

TEST_F(DbFixture, AFailingStatementRollsBackTheWholeTransaction)
{
    try {
        // The unit lives inside the try block, so the exception destroys it, and thereby rolls it
        // back, before the handler and the counts below run.
        db::Transaction tx(conn);
        conn.Execute("DELETE FROM GEO_HEADER WHERE HOLE_CODE LIKE 'P0142CB%'");
        conn.Execute("INSERT INTO GEO_HEADER (HOLE_CODE) VALUES ('P0142BB001')");
        conn.Execute("INSERT INTO GEO_HEADER (HOLE_CODE) VALUES ('P0142SB001')");  // duplicate key
        tx.Commit();
        // Reached only when the duplicate insert and the commit both went through.
        FAIL() << "the duplicate key was accepted";
    } catch (const db::Error& e) {
        EXPECT_FALSE(QString(e.what()).isEmpty());
    }
    // Both CB rows had been deleted and one BB row added before the failure, so 3 shows that the
    // delete was undone, and the next line that the insert was.
    EXPECT_EQ(count(), 3);
    EXPECT_EQ(count("WHERE HOLE_CODE = 'P0142BB001'"), 0);
    EXPECT_FALSE(conn.InTransaction());

    {
        db::Transaction tx(conn);
        conn.Execute("DELETE FROM GEO_HEADER WHERE HOLE_CODE = ?", "P0142SB001");
        {
            db::Transaction inner(conn);  // an inner unit undone alone
            conn.Execute("DELETE FROM GEO_HEADER");
        }
        // The inner unit ended without a commit, so its delete of all rows is undone, while the
        // outer delete of one row stands: 3 - 1 = 2.
        EXPECT_EQ(count(), 2);
        tx.Commit();
    }
    EXPECT_EQ(count(), 2);
}

// A second connection on the file, as another program holding the project open: a stepped statement
// keeps its read lock, so that a commit on the first connection waits out the busy timeout and fails.
class Reader {
public:
    explicit Reader(const QString& path)
    {
        EXPECT_EQ(sqlite3_open(QFile::encodeName(path).constData(), &db_), SQLITE_OK);
        EXPECT_EQ(sqlite3_prepare_v2(db_, "SELECT HOLE_CODE FROM GEO_HEADER", -1, &stmt_, nullptr), SQLITE_OK);
        // One step only: the statement has to stop on a row, because running it to the end would
        // give up the read lock that the test needs.
        EXPECT_EQ(sqlite3_step(stmt_), SQLITE_ROW);
    }
    ~Reader() { Release(); }
    Reader(const Reader&) = delete;
    Reader& operator=(const Reader&) = delete;
    // The statement goes first, since sqlite3_close refuses to close a connection with an
    // unfinished statement. Both calls accept null, so clearing the pointers lets the destructor
    // call this again after an explicit release.
    void Release()
    {
        sqlite3_finalize(stmt_);
        stmt_ = nullptr;
        sqlite3_close(db_);
        db_ = nullptr;
    }

private:
    sqlite3* db_ = nullptr;
    sqlite3_stmt* stmt_ = nullptr;
};

// The hole codes the file holds, read through a connection of its own.
QStringList codesOnDisk(const QString& path)
{
    // A separate connection cannot see uncommitted rows of the one under test, so what it lists
    // has been committed.
    db::Connection fresh;
    fresh.Open(path);
    QStringList codes;
    for (db::Recordset rs = fresh.Execute("SELECT HOLE_CODE FROM GEO_HEADER ORDER BY HOLE_CODE"); !rs.EOF_(); rs.MoveNext())
        codes << rs.Fields(0).ToString();
    return codes;
}

TEST_F(DbFixture, AFailedCommitRollsTheUnitBackAndTheNextSaveReachesTheFile)
{
    // A deferred foreign key is checked only when the transaction commits: a hole link to a missing
    // hole makes the commit fail at once, where the busy reader makes it fail after the timeout.
    conn.Execute("CREATE TABLE HOLE_LINK (HOLE_CODE TEXT REFERENCES GEO_HEADER (HOLE_CODE) DEFERRABLE INITIALLY DEFERRED)");
    // The two causes fail in different ways: the busy reader leaves SQLite's transaction open
    // after the failed commit, and so does the violated key, so in both the layer has to roll back
    // by itself.
    enum class Cause { BusyReader, DeferredForeignKey };
    struct Case {
        const char* name;
        Cause cause;
        bool nested;  // the failing unit holds an inner unit that committed into it
    };
    const Case cases[] = {
        {"busy reader", Cause::BusyReader, false},
        {"busy reader, inner unit", Cause::BusyReader, true},
        {"deferred foreign key", Cause::DeferredForeignKey, false},
        {"deferred foreign key, inner unit", Cause::DeferredForeignKey, true},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString failed = QString("P0142FB%1").arg(++n, 3, 10, QChar('0'));
        const QString next = QString("P0142NB%1").arg(n, 3, 10, QChar('0'));
        // Taken before the reader locks the file. Each round saves one more row, so the expected
        // list is built from this one and not from a fixed number.
        const QStringList before = codesOnDisk(path);
        // Stays null in the foreign key cases, where nothing else holds the file.
        auto reader = c.cause == Cause::BusyReader ? std::make_unique<Reader>(path) : nullptr;
        {
            db::Transaction tx(conn);
            conn.Execute("INSERT INTO GEO_HEADER (HOLE_CODE) VALUES (?)", failed);
            if (c.nested) {
                db::Transaction inner(conn);
                conn.Execute("UPDATE GEO_HEADER SET HOLE_NAME = ? WHERE HOLE_CODE = ?", "changed", "P0142CB001");
                // This commit only hands the change to the outer unit. When the outer commit
                // fails, the name 'changed' must vanish too, which is checked after the reopening.
                inner.Commit();
            }
            // No header row has this code. The insert itself passes because the key is deferred,
            // and the violation comes up at the commit; this needs foreign keys to be enforced on
            // the connection.
            if (c.cause == Cause::DeferredForeignKey)
                conn.Execute("INSERT INTO HOLE_LINK VALUES (?)", "P0142XX999");
            EXPECT_THROW(tx.Commit(), db::Error);
            // The failed commit must also have ended the transaction; one left open would swallow
            // the next save.
            EXPECT_FALSE(conn.InTransaction());
            EXPECT_EQ(conn.Execute("SELECT count(*) FROM GEO_HEADER WHERE HOLE_CODE = ?", failed).Fields(0).ToInt64(), 0);
            EXPECT_THROW(tx.Commit(), db::Error);  // a rolled-back unit is never reported as saved
        }
        EXPECT_FALSE(conn.InTransaction());
        // Without this the second unit would run into the same lock and fail as well.
        if (reader)
            reader->Release();

        {
            db::Transaction tx(conn);
            conn.Execute("INSERT INTO GEO_HEADER (HOLE_CODE) VALUES (?)", next);
            if (c.nested) {
                db::Transaction inner(conn);
                conn.Execute("UPDATE GEO_HEADER SET HOLE_DESC = ? WHERE HOLE_CODE = ?", next, next);
                inner.Commit();
                // An inner commit must not end the outer unit.
                EXPECT_TRUE(conn.InTransaction());
            }
            tx.Commit();
        }
        EXPECT_FALSE(conn.InTransaction());
        // The connection is closed first so that the comparison rests on the file alone, with
        // nothing left pending in this connection.
        conn.Close();
        QStringList expected = before;
        expected << next;
        // The query sorts by code, and the new NB code belongs between the CB and the SB codes,
        // not at the end where it was appended.
        expected.sort();
        EXPECT_EQ(codesOnDisk(path).join(" ").toStdString(), expected.join(" ").toStdString());
        conn.Open(path);
        EXPECT_EQ(count("WHERE HOLE_NAME = 'changed'"), 0);
        if (c.nested) {
            EXPECT_EQ(conn.Execute("SELECT HOLE_DESC FROM GEO_HEADER WHERE HOLE_CODE = ?", next).Fields(0).ToString(), next);
        }
    }
}

TEST_F(DbFixture, AKeptStatementReusedWithOtherValuesGivesTheRightRows)
{
    const QString byName = "SELECT HOLE_CODE FROM GEO_HEADER WHERE HOLE_NAME = ? ORDER BY HOLE_CODE";
    struct Case {
        db::Value name;
        QStringList codes;
    };
    // The order matters: each value follows a different one, and A-1 comes back at the end, so a
    // binding or a row left over from the run before would show.
    const Case cases[] = {
        {"A-1", {"P0142CB001"}},
        {"", {"P0142CB002"}},
        {db::Value(), {}},  // null matches nothing, even after a text was bound
        {"S-1", {"P0142SB001"}},
        {"none", {}},
        {"A-1", {"P0142CB001"}},
    };
    // Kept as a baseline, so the check below holds whatever the connection already keeps.
    const std::size_t keptBefore = conn.KeptStatements();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.IsNull() ? "null" : c.name.ToString().toStdString());
        QStringList codes;
        for (db::Recordset rs = conn.Execute(byName, c.name); !rs.EOF_(); rs.MoveNext())
            codes << rs.Fields("hole_code").ToString();
        EXPECT_EQ(codes, c.codes);
    }
    // Six runs of the same text add one kept statement, not six.
    EXPECT_EQ(conn.KeptStatements(), keptBefore + 1);

    // A kept statement sees the rows written since it last ran, and a change of the table's columns.
    conn.Execute("INSERT INTO GEO_HEADER (HOLE_CODE, HOLE_NAME) VALUES (?, ?)", "P0142CB003", "A-1");
    EXPECT_EQ(conn.Execute(byName, "A-1").RecordCount(), 2);
    // This run puts the statement among the kept ones while the table still has four columns; the
    // same text is run again after the new column is added.
    EXPECT_EQ(conn.Execute("SELECT * FROM GEO_HEADER WHERE HOLE_CODE = ?", "P0142CB001").FieldCount(), 4);
    conn.Execute("ALTER TABLE GEO_HEADER ADD COLUMN HOLE_TYPE TEXT");
    db::Recordset all = conn.Execute("SELECT * FROM GEO_HEADER WHERE HOLE_CODE = ?", "P0142CB001");
    // A column count remembered from the first preparation would still say 4.
    EXPECT_EQ(all.FieldCount(), 5);
    EXPECT_TRUE(all.Fields("HOLE_TYPE").IsNull());
}

TEST_F(DbFixture, AStatementThatFailsLeavesTheKeptStatementsUsable)
{
    const QString insert = "INSERT INTO GEO_HEADER (HOLE_CODE, HOLE_NAME) VALUES (?, ?)";
    const QString byCode = "SELECT HOLE_NAME FROM GEO_HEADER WHERE HOLE_CODE = ?";
    conn.Execute(insert, "P0142CB003", "C-3");
    struct Case {
        const char* name;
        std::function<void()> fail;
    };
    // The failures come at different stages: the taken key while the statement runs, wrong numbers
    // of values for statements already kept, and the last three from text that cannot be used as
    // one statement.
    const Case cases[] = {
        {"a taken key", [&] { conn.Execute(insert, "P0142CB001", "again"); }},
        {"too few values", [&] { conn.Execute(insert, "P0142CB009"); }},
        {"too many values", [&] { conn.Execute(byCode, "P0142CB001", "x"); }},
        {"a mistyped statement", [&] { conn.Execute("SELEC HOLE_NAME FROM GEO_HEADER"); }},
        {"two statements", [&] { conn.Execute("SELECT 1; SELECT 2"); }},
        {"a missing table", [&] { conn.Execute("SELECT * FROM GEO_NOWHERE WHERE HOLE_CODE = ?", "x"); }},
    };
    int n = 10;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // After each failure the same insert and select run again with new values, so a statement
        // left unreset or with old bindings would fail or give a wrong row.
        EXPECT_THROW(c.fail(), db::Error);
        // Starting at 10 keeps the number at two digits, so the codes run from P0142CB010 to
        // P0142CB015 and stay clear of P0142CB003 above.
        const QString code = QString("P0142CB0%1").arg(n++);
        conn.Execute(insert, code, c.name);
        EXPECT_EQ(conn.Execute(byCode, code).Fields(0).ToString(), c.name);
        EXPECT_EQ(conn.Execute(byCode, "P0142CB001").Fields(0).ToString(), "A-1");
        EXPECT_FALSE(conn.InTransaction());
    }
    // A statement that fails part way through a unit leaves the unit's other rows as they were.
    {
        db::Transaction tx(conn);
        conn.Execute(insert, "P0142CB099", "in unit");
        // Caught inside the unit, the error undoes only its own statement; the row before it is
        // still there to be committed.
        EXPECT_THROW(conn.Execute(insert, "P0142CB099", "twice"), db::Error);
        tx.Commit();
    }
    EXPECT_EQ(conn.Execute(byCode, "P0142CB099").Fields(0).ToString(), "in unit");
    // Statements that were never prepared are not kept; the number kept has a limit, and a statement
    // that had to go is prepared again when it runs again.
    EXPECT_EQ(conn.KeptStatements(), 2u);
    // The number is part of the text, so these are 70 different statements, enough to push the
    // count to its limit.
    for (int i = 0; i < 70; ++i)
        EXPECT_EQ(conn.Execute(QString("SELECT %1 + ?").arg(i), 1).Fields(0).ToInt64(), i + 1);
    EXPECT_EQ(conn.KeptStatements(), db::Connection::kKeptStatements);
    // This statement may have been dropped during the loop, and the caller must not notice.
    EXPECT_EQ(conn.Execute(byCode, "P0142CB003").Fields(0).ToString(), "C-3");
    conn.Close();
    // Prepared statements belong to the SQLite connection that made them, so closing has to let go
    // of them all.
    EXPECT_EQ(conn.KeptStatements(), 0u);
    conn.Open(path);
    EXPECT_EQ(conn.Execute(byCode, "P0142CB003").Fields(0).ToString(), "C-3");
}

// Rows of GEO_HEADER as a connection sees them.
long headerRows(db::Connection& c) { return static_cast<long>(c.Execute("SELECT count(*) FROM GEO_HEADER").Fields(0).ToInt64()); }

TEST_F(DbFixture, AReadUnitSeesOneStateWhileAnotherConnectionWritesAndCommits)
{
    // With a write-ahead log the other connection commits while the unit reads; in the rollback
    // journal the project files use, its commit waits for the unit and fails, and nothing is lost.
    for (const bool writeAheadLog : {true, false}) {
        SCOPED_TRACE(writeAheadLog ? "write-ahead log" : "rollback journal");
        // WAL mode is recorded in the file and outlives a connection, so the second round has to
        // switch back explicitly.
        conn.Execute(writeAheadLog ? "PRAGMA journal_mode = WAL" : "PRAGMA journal_mode = DELETE");
        db::Connection other;
        other.Open(path);
        const long before = headerRows(conn);
        const QString code = writeAheadLog ? "P0142WB001" : "P0142RB001";
        {
            const db::ReadUnit reading(conn);
            // The count read here is the state that the later reads in this unit are held to.
            EXPECT_EQ(headerRows(conn), before);
            EXPECT_FALSE(conn.InTransaction());  // a read unit is no unit of work
            {
                db::Transaction tx(other);
                other.Execute("INSERT INTO GEO_HEADER (HOLE_CODE) VALUES (?)", code);
                if (writeAheadLog)
                    tx.Commit();
                else
                    EXPECT_THROW(tx.Commit(), db::Error);
            }
            // The writer sees its own committed row in WAL mode. In journal mode its failed commit
            // was rolled back, so it is back at the old count.
            EXPECT_EQ(headerRows(other), writeAheadLog ? before + 1 : before);
            EXPECT_EQ(headerRows(conn), before);
            {
                const db::ReadUnit inner(conn);  // nests: the same state still
                EXPECT_EQ(conn.Execute("SELECT count(*) FROM GEO_HEADER WHERE HOLE_CODE = ?", code).Fields(0).ToInt64(), 0);
            }
            // The end of the nested read unit must not end the outer one, or the new row would
            // appear here in WAL mode.
            EXPECT_EQ(headerRows(conn), before);
        }
        // With the read unit gone the same insert commits, which shows that only the reader stood
        // in its way. Either mode thus ends with one row more.
        if (!writeAheadLog) {
            db::Transaction tx(other);
            other.Execute("INSERT INTO GEO_HEADER (HOLE_CODE) VALUES (?)", code);
            tx.Commit();
        }
        EXPECT_EQ(headerRows(conn), before + 1);
        // Leaving WAL mode needs the file without other connections, so this one must be closed
        // before the next round changes the mode.
        other.Close();
    }
}

TEST_F(DbFixture, WritesInsideAReadUnitReachTheFileAsWithoutIt)
{
    // This unit lasts to the end of the test, so everything below, including the reads from other
    // connections, happens while it is open.
    const db::ReadUnit reading(conn);
    EXPECT_EQ(headerRows(conn), 3);
    {
        db::Transaction tx(conn);
        conn.Execute("INSERT INTO GEO_HEADER (HOLE_CODE) VALUES (?)", "P0142CB010");
        {
            const db::ReadUnit inner(conn);  // inside a unit of work it adds nothing
            EXPECT_EQ(headerRows(conn), 4);
        }
        // The end of the nested read unit must leave the surrounding transaction open.
        EXPECT_TRUE(conn.InTransaction());
        tx.Commit();
    }
    EXPECT_FALSE(conn.InTransaction());
    // Three rows and the committed one, seen from another connection although the outer read unit
    // is still open.
    EXPECT_EQ(codesOnDisk(path).size(), 4);
    {
        db::Transaction tx(conn);
        conn.Execute("INSERT INTO GEO_HEADER (HOLE_CODE) VALUES (?)", "P0142CB011");
    }  // rolled back
    conn.Execute("INSERT INTO GEO_HEADER (HOLE_CODE) VALUES (?)", "P0142CB012");  // outside any unit of work
    // P0142CB011 is missing because its unit ended without a commit, while P0142CB012, written on
    // its own, was saved at once.
    EXPECT_EQ(codesOnDisk(path), QStringList({"P0142CB001", "P0142CB002", "P0142CB010", "P0142CB012", "P0142SB001"}));
    // A read unit does not hide the connection's own writes from it.
    EXPECT_EQ(headerRows(conn), 5);
}

TEST_F(DbFixture, ATransactionTheDatabaseRolledBackRefusesToGoOn)
{
    // The database drops a transaction by itself after some errors (disk full, I/O); a statement
    // run after that would be saved on its own, outside the unit.
    for (const bool innerRollsBack : {false, true}) {
        SCOPED_TRACE(innerRollsBack ? "inner unit rolled back" : "inner unit committed");
        {
            db::Transaction outer(conn);
            conn.Execute("DELETE FROM GEO_HEADER WHERE HOLE_CODE = ?", "P0142CB001");
            {
                db::Transaction inner(conn);
                conn.Execute("ROLLBACK");  // what the database does after such an error
                // The answer follows the real state of the database, not the two unit objects that
                // still exist.
                EXPECT_FALSE(conn.InTransaction());
                // Without the refusal SQLite would run this delete in autocommit mode and save it
                // at once, though the caller believes it is inside a unit.
                EXPECT_THROW(conn.Execute("DELETE FROM GEO_HEADER WHERE HOLE_CODE = ?", "P0142CB002"), db::Error);
                // Opening another unit is refused too, since it would begin a fresh transaction
                // underneath the two dead ones.
                EXPECT_THROW(db::Transaction{conn}, db::Error);
                if (innerRollsBack) {
                    EXPECT_NO_THROW(inner.Rollback());  // its changes are gone already
                } else {
                    EXPECT_THROW(inner.Commit(), db::Error);
                }
            }
            // Even a read is refused while the outer unit exists, whichever way the inner one
            // ended.
            EXPECT_THROW(conn.Execute("SELECT count(*) FROM GEO_HEADER"), db::Error);
            EXPECT_THROW(outer.Commit(), db::Error);
        }
        EXPECT_FALSE(conn.InTransaction());
        // Once the outer unit is gone the connection works again, and the row it had deleted is
        // back.
        EXPECT_EQ(count(), 3);
        {
            db::Transaction tx(conn);
            conn.Execute("UPDATE GEO_HEADER SET HOLE_DESC = 'saved' WHERE HOLE_CODE = ?", "P0142CB001");
            tx.Commit();
        }
        EXPECT_EQ(count("WHERE HOLE_DESC = 'saved'"), 1);
    }
}

TEST_F(DbFixture, AUnitOutlivingItsConnectionTouchesNothingAfterTheReopen)
{
    // The unit is a local of the test, so it is destroyed while conn, a member of the fixture,
    // still exists. By then conn has been closed and reopened twice.
    db::Transaction stale(conn);
    conn.Execute("DELETE FROM GEO_HEADER");
    conn.Close();  // rolls the unit back
    EXPECT_NO_THROW(stale.Rollback());
    conn.Open(path);
    EXPECT_EQ(count(), 3);
    {
        db::Transaction tx(conn);
        conn.Execute("UPDATE GEO_HEADER SET HOLE_DESC = 'kept' WHERE HOLE_CODE = ?", "P0142CB001");
        // The old unit must not take the transaction now open for its own: its commit throws and
        // leaves tx to be committed by the next line.
        EXPECT_THROW(stale.Commit(), db::Error);
        tx.Commit();
    }
    conn.Close();
    conn.Open(path);
    EXPECT_EQ(count("WHERE HOLE_DESC = 'kept'"), 1);
}

TEST_F(DbFixture, CommitAndRollbackOfAnEndedUnit)
{
    {
        db::Transaction tx(conn);
        conn.Execute("UPDATE GEO_HEADER SET HOLE_DESC = 'one' WHERE HOLE_CODE = ?", "P0142CB001");
        tx.Commit();
        // Committing twice is quiet because the changes are saved; a commit after a rollback,
        // further down, throws because they are not.
        EXPECT_NO_THROW(tx.Commit());
        EXPECT_NO_THROW(tx.Rollback());  // a committed unit stays committed
    }
    EXPECT_EQ(count("WHERE HOLE_DESC = 'one'"), 1);
    db::Transaction tx(conn);
    conn.Execute("UPDATE GEO_HEADER SET HOLE_DESC = 'two' WHERE HOLE_CODE = ?", "P0142CB001");
    tx.Rollback();
    EXPECT_NO_THROW(tx.Rollback());
    EXPECT_THROW(tx.Commit(), db::Error);
    EXPECT_FALSE(conn.InTransaction());
    // The rollback took away 'two' and brought back the text saved by the first unit.
    EXPECT_EQ(count("WHERE HOLE_DESC = 'one'"), 1);
}

TEST_F(DbFixture, JetFunctionsCountCharacters)
{
    // Two spaces, three syllables, a space, the A and two more spaces make 9 characters. In UTF-8
    // the syllables take three bytes each, 15 bytes in all, so a count of bytes would show.
    conn.Execute("UPDATE GEO_HEADER SET HOLE_NAME = ? WHERE HOLE_CODE = 'P0142CB001'", "  시추공 A  ");
    db::Recordset rs = conn.Execute(
        "SELECT mid(HOLE_CODE, 6), mid(HOLE_CODE, 6, 2), len(HOLE_NAME), trim(HOLE_NAME), len(HOLE_DESC), "
        "mid(HOLE_CODE, 20), val('12.5m') FROM GEO_HEADER WHERE HOLE_CODE = 'P0142CB001'");
    // Positions count from 1: in P0142CB001 the sixth character is the C.
    EXPECT_EQ(rs[0].ToString(), "CB001");
    EXPECT_EQ(rs[1].ToString(), "CB");
    EXPECT_EQ(rs[2].ToString(), "9");
    EXPECT_EQ(rs[3].ToString(), "시추공 A");
    // The length of a null is null and not 0.
    EXPECT_TRUE(rs[4].IsNull());
    // Starting beyond the ten characters of the code reads as empty text and raises no error.
    EXPECT_EQ(rs[5].ToString(), "");
    // The number at the front is taken and reading stops at the first character that cannot belong
    // to it.
    EXPECT_EQ(rs[6].ToString(), "12.5");
}

TEST_F(DbFixture, CatalogueListsTablesAndColumns)
{
    db::Recordset rs = conn.OpenSchemaColumns();
    QStringList pairs;
    for (; !rs.EOF_(); rs.MoveNext())
        pairs << rs.Fields("TABLE_NAME").ToString() + "." + rs.Fields("COLUMN_NAME").ToString();
    // Columns come in the order of the table's definition; by name HOLE_DEPTH and HOLE_DESC would
    // stand before HOLE_NAME.
    EXPECT_EQ(pairs, QStringList({"GEO_HEADER.HOLE_CODE", "GEO_HEADER.HOLE_NAME", "GEO_HEADER.HOLE_DEPTH",
                                  "GEO_HEADER.HOLE_DESC"}));
}

TEST_F(DbFixture, StatementErrorsAreReportedNotSwallowed)
{
    EXPECT_THROW(conn.Execute("SELECT * FROM NO_TABLE"), db::Error);
    EXPECT_THROW(conn.Execute("SELECT * FROM GEO_HEADER WHERE HOLE_CODE = ?"), db::Error);  // value missing
    // The first statement would be valid alone, so the count below also shows that no part of such
    // a text was run.
    EXPECT_THROW(conn.Execute("DELETE FROM GEO_HEADER; DELETE FROM GEO_HEADER"), db::Error);
    EXPECT_EQ(count(), 3);
}

// A statement or commit that fails on the disk or the file rather than on its SQL says what happened and
// what to do in the program's words, SQLite's own text on the line after it, in brackets: a full disk
// (the database may grow no further), a write that fails (the file may grow no further, as on a disk
// that filled up under the write), a file that cannot be written (read-only for its user; the connection
// told to write nothing), a folder that cannot be written or a name too long for the journal beside it.
// A failure of the SQL itself is SQLite's text alone.
TEST_F(DbFixture, FailuresOfTheDiskOrTheFileAreToldInTheProgramsWordsBeforeSQLitesOwn)
{
    const QString full = "디스크에 빈 공간이 없어 저장할 수 없습니다. 디스크의 빈 공간을 늘린 뒤 다시 저장하세요.\r\n(database or disk is full)";
    const QString writeFailed = "디스크에서 읽거나 쓰는 중에 오류가 발생했습니다. 디스크의 빈 공간과 상태(네트워크 드라이브라면 그 연결)를 확인한 뒤 "
                                "다시 저장하세요.\r\n(disk I/O error)";
    const QString readOnly = "프로젝트 파일이 읽기 전용이어서 저장할 수 없습니다. 파일과 폴더의 쓰기 권한을 확인한 뒤 프로젝트를 다시 "
                             "여십시오.\r\n(attempt to write a readonly database)";
    const QString folderReadOnly = "프로젝트 폴더에 쓸 수 없어 저장할 수 없습니다. 폴더의 쓰기 권한을 확인한 뒤 프로젝트를 다시 여십시오.\r\n(attempt "
                                   "to write a readonly database)";
    // Turns an error into its text and kind so that both can be compared. A run that does not
    // throw gives "no error", which matches none of the expected texts.
    const auto failure = [](const std::function<void()>& run) {
        try {
            run();
        } catch (const db::Error& error) {
            return std::make_pair(error.Description(), error.Kind());
        }
        return std::make_pair(QString("no error"), db::ErrorKind::Other);
    };
    // SQLite pages hold at most 65536 bytes, so 200000 characters need several new pages and the
    // database has to grow. The unit makes sure that a failure part way leaves no row behind.
    const auto insertLarge = [this] {
        db::Transaction tx(conn);
        conn.Execute("INSERT INTO GEO_HEADER (HOLE_CODE, HOLE_DESC) VALUES ('P0142CB099', ?)", QString(200000, u'x'));
        tx.Commit();
    };
    {
        SCOPED_TRACE("a full disk");
        const qint64 pages = conn.Execute("PRAGMA page_count").Fields(0).ToInt64();
        // With the limit at the present size, the first additional page already counts as a full
        // disk.
        conn.Execute(QString("PRAGMA max_page_count = %1").arg(pages));
        const auto [text, kind] = failure(insertLarge);
        EXPECT_EQ(text, full) << text.toStdString();
        EXPECT_EQ(kind, db::ErrorKind::ReadFailed);
        EXPECT_EQ(count(), 3);
        // The same connection serves the next cases, which would otherwise fail for this reason
        // and not for their own.
        conn.Execute("PRAGMA max_page_count = 1073741823");
    }
    {
        SCOPED_TRACE("a write that fails");
        const auto [text, kind] = failure([&] {
            // The limit is the file's size in bytes at this moment. It is local to the lambda, so
            // it is gone before the results are checked.
            FileSizeLimit limit(static_cast<rlim_t>(QFileInfo(path).size()));
            // A failed assertion leaves only the lambda, not the test; the comparison below then
            // fails on "no error".
            ASSERT_TRUE(limit.Active());
            insertLarge();
        });
        EXPECT_EQ(text, writeFailed) << text.toStdString();
        EXPECT_EQ(kind, db::ErrorKind::ReadFailed);
        EXPECT_EQ(count(), 3);
    }
    {
        SCOPED_TRACE("a connection told to write nothing");
        conn.Execute("PRAGMA query_only = ON");
        const auto [text, kind] = failure(insertLarge);
        EXPECT_EQ(text, readOnly);
        EXPECT_EQ(kind, db::ErrorKind::NotAllowed);
        conn.Execute("PRAGMA query_only = OFF");
    }
    {
        SCOPED_TRACE("a name without room for the journal");
        // The name has 246 + 4 = 250 characters and fits the usual limit of 255 bytes. The journal
        // adds "-journal", 8 more, and 258 do not fit, so the file opens but cannot be written.
        const QString longName = dir.filePath(QString(246, u'L') + ".mdb");
        ASSERT_TRUE(QFile::copy(path, longName));
        db::Connection named;
        named.Open(longName);
        const auto [text, kind] = failure([&] { named.Execute("DELETE FROM GEO_HEADER"); });
        EXPECT_EQ(text, "저장에 필요한 작업 파일을 프로젝트 폴더에 만들 수 없습니다. 폴더의 쓰기 권한과 빈 공간을 확인하세요.\r\n(unable to open "
                        "database file)")
            << text.toStdString();
        EXPECT_EQ(kind, db::ErrorKind::CannotOpen);
        named.Close();
        ASSERT_TRUE(QFile::remove(longName));
    }
    {
        SCOPED_TRACE("the SQL itself");
        const auto [text, kind] = failure([&] { conn.Execute("INSERT INTO NO_TABLE VALUES (1)"); });
        EXPECT_EQ(text, "no such table: NO_TABLE");
        EXPECT_EQ(kind, db::ErrorKind::Other);
    }
    // As a user who is not root (root writes any file): the file read-only, then its folder.
    conn.Close();
    OPEN_WAY_FOR_ORDINARY_USER(QFile::encodeName(dir.path()).toStdString());
    ASSERT_TRUE(AsOrdinaryUser::GiveTo(QFile::encodeName(dir.path()).toStdString()));
    struct Case {
        const char* what;
        QFile::Permissions file, folder;
        QString told;
        db::ErrorKind kind;
    };
    const QFile::Permissions all = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
    // In the second case the file itself may be written, but SQLite cannot create its journal in
    // the folder. SQLite's text is the same for both; only the program's sentence tells them
    // apart.
    for (const Case& c : {Case{"a read-only file", QFile::ReadOwner, all, readOnly, db::ErrorKind::NotAllowed},
                          Case{"a folder that cannot be written", QFile::ReadOwner | QFile::WriteOwner, QFile::ReadOwner | QFile::ExeOwner,
                               folderReadOnly, db::ErrorKind::NotAllowed}}) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(QFile::setPermissions(path, c.file));
        ASSERT_TRUE(QFile::setPermissions(dir.path(), c.folder | QFile::ExeOther));
        {
            const AsOrdinaryUser user;
            ASSERT_TRUE(user.Ordinary());
            // Declared after user, so this connection is closed while the ordinary user is still
            // in force.
            db::Connection mine;
            mine.Open(path);
            const auto [text, kind] = failure([&] {
                db::Transaction tx(mine);
                mine.Execute("DELETE FROM GEO_HEADER");
                tx.Commit();
            });
            EXPECT_EQ(text, c.told) << text.toStdString();
            EXPECT_EQ(kind, c.kind);
        }
        // Full rights come back after each case, so that the next one starts from the same state
        // and the temporary folder can be removed at the end.
        ASSERT_TRUE(QFile::setPermissions(dir.path(), all | QFile::ExeOther));
        ASSERT_TRUE(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner));
    }
    conn.Open(path);
    EXPECT_EQ(count(), 3);
}

TEST(DbConnection, OpeningNeverCreatesAFileAndRefusesANonDatabase)
{
    QTemporaryDir dir;
    const QString missing = dir.filePath("missing.mdb");
    db::Connection conn;
    // The kind of each failure comes with it, for the caller's own words.
    const auto kindOfOpening = [&conn](const QString& path) {
        try {
            conn.Open(path);
        } catch (const db::Error& e) {
            return e.Kind();
        }
        // The lambda returns a value, so the fatal FAIL cannot be used here; the failure is
        // recorded and some kind returned.
        ADD_FAILURE() << "opened " << path.toStdString();
        return db::ErrorKind::Other;
    };
    EXPECT_EQ(kindOfOpening("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + missing), db::ErrorKind::FileNotFound);
    EXPECT_FALSE(QFile::exists(missing));
    // A failed opening leaves the connection closed, and the same object is used for the next
    // attempt.
    EXPECT_EQ(conn.State(), db::adStateClosed);

    const QString text = dir.filePath("notes.mdb");
    QFile f(text);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("this is not a database file, just some text that is long enough to have a header");
    // Closing writes out the buffered text, so the connection finds a file with content and not an
    // empty one.
    f.close();
    EXPECT_EQ(kindOfOpening(text), db::ErrorKind::NotADatabase);
    EXPECT_EQ(conn.State(), db::adStateClosed);
}

TEST(DbConnection, DataSourceIsTakenFromTheConnectionString)
{
    EXPECT_EQ(db::Connection::DataSourceOf("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=/home/a b/p.mdb"), "/home/a b/p.mdb");
    EXPECT_EQ(db::Connection::DataSourceOf("data source=/x/y.mdb;Persist Security Info=False"), "/x/y.mdb");
    EXPECT_EQ(db::Connection::DataSourceOf("/plain/path.mdb"), "/plain/path.mdb");
    // A semicolon inside a path does not end it when no key and equals sign follow. In the next
    // line the first semicolon belongs to the path and the second, before Mode=, ends it.
    EXPECT_EQ(db::Connection::DataSourceOf("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=/home/a;b/p.mdb"), "/home/a;b/p.mdb");
    EXPECT_EQ(db::Connection::DataSourceOf("Data Source=/a;b/p.mdb; Mode=Share Deny None"), "/a;b/p.mdb");
}

TEST(DbConnection, OnlyModeReadOpensReadOnly)
{
    struct Case {
        const char* text;
        bool readOnly;
    };
    // Case and blanks around the key and the value do not count, but the value must be the whole
    // word: ReadWrite is not Read. Mode=Read inside a path is part of the path.
    const Case cases[] = {
        {"Provider=Microsoft.Jet.OLEDB.4.0;Data Source=/p.mdb;Mode=Read", true},
        {"Data Source=/p.mdb; mode = READ ;Persist Security Info=False", true},
        {"Mode=Read;Data Source=/p.mdb", true},
        {"Data Source=/p.mdb;Mode=ReadWrite", false},
        {"Data Source=/p.mdb; Mode=Share Deny None", false},
        {"Data Source=/Mode=Read/p.mdb", false},
        {"/plain/path.mdb", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(db::Connection::ReadOnlyModeOf(c.text), c.readOnly) << c.text;
}

TEST_F(DbFixture, AReadOnlyConnectionReadsAndRefusesEveryWrite)
{
    conn.Close();
    conn.Open("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + path + ";Mode=Read");
    EXPECT_TRUE(conn.ReadOnly());
    EXPECT_EQ(conn.FilePath(), path);
    EXPECT_EQ(count(), 3);
    for (const char* sql : {"DELETE FROM GEO_HEADER", "UPDATE GEO_HEADER SET HOLE_NAME = 'x'",
                            "INSERT INTO GEO_HEADER (HOLE_CODE) VALUES ('P0142CB009')", "CREATE TABLE T (A TEXT)"})
        EXPECT_THROW(conn.Execute(sql), db::Error) << sql;
    EXPECT_EQ(count(), 3);
    conn.Close();
    // The flag must not outlive the connection it was set for, or the plain reopening below would
    // still refuse writes.
    EXPECT_FALSE(conn.ReadOnly());
    conn.Open(path);
    EXPECT_FALSE(conn.ReadOnly());
    conn.Execute("DELETE FROM GEO_HEADER WHERE HOLE_CODE = ?", {QString("P0142SB001")});
    EXPECT_EQ(count(), 2);
}

}  // namespace

// SQLite's own allocator with one fault: once armed, the n-th allocation or growth fails and every
// later one succeeds. Installed only while no connection is open, as SQLite requires.
class FailingAllocator {
public:
    FailingAllocator()
    {
        // SQLite accepts a change of its configuration only while it is shut down, hence the
        // shutdown before and the initialization after the calls.
        EXPECT_EQ(sqlite3_shutdown(), SQLITE_OK);
        EXPECT_EQ(sqlite3_config(SQLITE_CONFIG_GETMALLOC, &real_), SQLITE_OK);
        // Starting from a copy keeps the real functions for freeing and sizes, which fit because
        // each block still comes from the real allocator.
        sqlite3_mem_methods failing = real_;
        failing.xMalloc = &Malloc;
        failing.xRealloc = &Realloc;
        EXPECT_EQ(sqlite3_config(SQLITE_CONFIG_MALLOC, &failing), SQLITE_OK);
        // Without the per-connection lookaside every small allocation comes here too.
        EXPECT_EQ(sqlite3_config(SQLITE_CONFIG_LOOKASIDE, 0, 0), SQLITE_OK);
        EXPECT_EQ(sqlite3_initialize(), SQLITE_OK);
    }
    // Repeats the steps in the same order with the saved functions, so that later tests get the
    // real allocator again. Connections must be closed by then.
    ~FailingAllocator()
    {
        sqlite3_shutdown();
        sqlite3_config(SQLITE_CONFIG_MALLOC, &real_);
        sqlite3_config(SQLITE_CONFIG_LOOKASIDE, 1200, 40);
        sqlite3_initialize();
    }
    FailingAllocator(const FailingAllocator&) = delete;
    FailingAllocator& operator=(const FailingAllocator&) = delete;

    // With n = 1 the very next allocation fails. Clearing the flag keeps a fault of an earlier run
    // from being counted for this one.
    static void Arm(int n)
    {
        countdown_ = n;
        failed_ = false;
    }
    // Disarms and tells whether the fault happened.
    static bool Disarm()
    {
        countdown_ = 0;
        return failed_;
    }

private:
    // Armed with 3, the first two calls bring the counter to 2 and 1 and pass, and the third
    // brings it to 0 and fails. From then on the counter is not above 0, so every later call
    // passes.
    static bool Fails()
    {
        if (countdown_ <= 0 || --countdown_ > 0)
            return false;
        failed_ = true;
        return true;
    }
    static void* Malloc(int n) { return Fails() ? nullptr : real_.xMalloc(n); }
    // Returning null without touching p keeps the old block valid, as a failed realloc must.
    static void* Realloc(void* p, int n) { return Fails() ? nullptr : real_.xRealloc(p, n); }

    // SQLite calls plain functions without an object, so the state has to be static, and only one
    // allocator of this kind can be installed at a time.
    static inline sqlite3_mem_methods real_{};
    static inline int countdown_ = 0;
    static inline bool failed_ = false;
};

TEST(DbConnection, RunningOutOfMemoryAnywhereIsAnErrorNeverAWrongResultOrALostSave)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Project.mdb");
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(path).constData(), &raw), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(raw,
                           "CREATE TABLE GEO_HEADER (HOLE_CODE TEXT PRIMARY KEY, HOLE_NAME TEXT, HOLE_DEPTH REAL, HOLE_DESC TEXT);"
                           "INSERT INTO GEO_HEADER VALUES ('P0142CB001', '  시추공 A ', 12.5, '0');",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(raw);

    // Created after the raw connection is closed and before any other is opened, so it also
    // outlives each connection made below.
    const FailingAllocator allocator;
    // Reads the stored value through a new connection, which is closed again on return. It is
    // meant for use after the fault is disarmed.
    const auto storedDesc = [&] {
        db::Connection fresh;
        fresh.Open(path);
        return fresh.Execute("SELECT HOLE_DESC FROM GEO_HEADER").Fields(0).ToString();
    };
    // The value the file must hold at any moment: the one inserted above, then that of the last
    // successful commit. It carries over into the rollback round.
    QString saved = "0";
    for (const bool commits : {true, false}) {
        SCOPED_TRACE(commits ? "commit" : "rollback");
        int faults = 0;
        int n = 1;
        // Each run lets a later allocation fail, the first, the second and so on, until a run
        // finishes without reaching its fault. The bound only stops a loop that would not end.
        for (; n < 5000; ++n) {
            SCOPED_TRACE(n);
            bool committed = false;
            // Stands outside the try block because its state is examined after an error.
            db::Connection conn;
            // Armed before the opening, so the allocations made while opening are covered as well.
            FailingAllocator::Arm(n);
            try {
                conn.Open(path);
                db::Transaction tx(conn);
                {
                    db::Transaction inner(conn);
                    conn.Execute("UPDATE GEO_HEADER SET HOLE_DESC = ? WHERE HOLE_CODE = ?", QString::number(n), "P0142CB001");
                    if (commits)
                        inner.Commit();
                    else
                        inner.Rollback();
                }
                // The Jet functions read a number as text (len, val) and text as text (trim, mid, ucase).
                db::Recordset rs = conn.Execute(
                    "SELECT len(HOLE_DEPTH), val(HOLE_DEPTH), trim(HOLE_NAME), mid(HOLE_CODE, 6, 2), ucase(HOLE_DESC), "
                    "HOLE_CODE FROM GEO_HEADER WHERE HOLE_CODE = ?",
                    "P0142CB001");
                EXPECT_EQ(rs.RecordCount(), 1);
                EXPECT_EQ(rs.Columns().join(","),
                          "len(HOLE_DEPTH),val(HOLE_DEPTH),trim(HOLE_NAME),mid(HOLE_CODE, 6, 2),ucase(HOLE_DESC),HOLE_CODE");
                QStringList row;
                for (int c = 0; c < rs.FieldCount(); ++c)
                    row << rs.Fields(c).ToString();
                // Writing the run's own number makes each commit recognisable. In the rollback
                // round the inner unit has already undone the update, so the old value must be
                // read.
                const QString desc = commits ? QString::number(n) : saved;
                // The depth 12.5 has 4 characters as text, and val gives the number back. The
                // blanks around the name are gone, and characters 6 and 7 of the code are CB.
                EXPECT_EQ(row.join("|").toStdString(), QString("4|12.5|시추공 A|CB|%1|P0142CB001").arg(desc).toStdString());
                if (commits) {
                    tx.Commit();
                    // Set only after the commit has returned: if it throws, the file must still
                    // hold the old value.
                    committed = true;
                } else {
                    tx.Rollback();
                }
                EXPECT_FALSE(conn.InTransaction());
            } catch (const db::Error& e) {
                // Only a rollback that itself ran out of memory leaves the transaction open; the
                // connection undoes it before it runs anything else.
                if (conn.InTransaction()) {
                    EXPECT_TRUE(QString(e.what()).startsWith("The changes could not be undone")) << e.what();
                }
            }
            // Disarmed before the checks, so that a fault not yet reached cannot hit them.
            const bool faulted = FailingAllocator::Disarm();
            if (committed)
                saved = QString::number(n);
            // The fault may have struck during the opening, and then there is no connection to
            // ask.
            if (conn.State() == db::adStateOpen) {
                // If a failed rollback left the transaction open, this statement makes the
                // connection undo it first, which is why the next line expects none.
                EXPECT_EQ(conn.Execute("SELECT HOLE_DESC FROM GEO_HEADER").Fields(0).ToString().toStdString(), saved.toStdString());
                EXPECT_FALSE(conn.InTransaction());
            }
            conn.Close();
            EXPECT_EQ(storedDesc().toStdString(), saved.toStdString());
            // No fault happened, so n is beyond the number of allocations in a run and larger
            // values would add nothing. A fault that was absorbed without an error still counts,
            // and its results were checked like the others.
            if (!faulted)
                break;
            ++faults;
        }
        EXPECT_LT(n, 5000) << "the run never got through without a fault";
        // Guards against an allocator that was never really in use, where the loop would end at
        // once and prove nothing.
        EXPECT_GT(faults, 50);
    }
}
