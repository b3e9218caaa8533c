#include "platform/db/Connection.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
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
        ASSERT_EQ(sqlite3_exec(raw,
                               "CREATE TABLE GEO_HEADER (HOLE_CODE TEXT PRIMARY KEY, HOLE_NAME TEXT, HOLE_DEPTH REAL, HOLE_DESC TEXT);"
                               "INSERT INTO GEO_HEADER VALUES ('P0142CB001', 'A-1', 12.5, NULL);"
                               "INSERT INTO GEO_HEADER VALUES ('P0142CB002', '', 1.0, 'x');"
                               "INSERT INTO GEO_HEADER VALUES ('P0142SB001', 'S-1', 0.5, NULL);",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK);
        sqlite3_close(raw);
        conn.Open("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + path);
    }

    long count(const QString& where = QString())
    {
        return static_cast<long>(conn.Execute("SELECT count(*) FROM GEO_HEADER " + where).Fields(0).ToDouble());
    }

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
    rs.MoveNext();
    rs.MoveNext();
    rs.MoveNext();
    EXPECT_TRUE(rs.EOF_());
    EXPECT_THROW(rs.Fields(0), db::Error);
    rs.MoveFirst();
    EXPECT_EQ(rs.Fields(1).ToString(), "A-1");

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
    EXPECT_EQ(rs.Fields(0).ToString(), "");

    conn.Execute("UPDATE GEO_HEADER SET HOLE_DESC = ? WHERE HOLE_CODE = ?", db::Value(), "P0142CB002");
    EXPECT_EQ(count("WHERE HOLE_DESC IS NULL"), 3);
}

TEST_F(DbFixture, ValuesWithQuotesAndSqlTextAreStoredExactly)
{
    const QStringList names = {"O'Brien", "a''b", "x'); DROP TABLE GEO_HEADER; --", "한글 '시추' 공", "%_\\"};
    int n = 10;
    for (const QString& name : names) {
        const QString code = QString("P0142TB%1").arg(n++, 3, 10, QChar('0'));
        conn.Execute("INSERT INTO GEO_HEADER (HOLE_CODE, HOLE_NAME) VALUES (?, ?)", code, name);
        db::Recordset rs = conn.Execute("SELECT HOLE_CODE FROM GEO_HEADER WHERE HOLE_NAME = ?", name);
        ASSERT_EQ(rs.RecordCount(), 1) << name.toStdString();
        EXPECT_EQ(rs.Fields(0).ToString(), code);
    }
    EXPECT_EQ(count(), 3 + names.size());
}

TEST_F(DbFixture, NumbersReadAsTextAsTheProgramShowsThem)
{
    struct Case { double stored; const char* text; };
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
        db::Transaction tx(conn);
        conn.Execute("DELETE FROM GEO_HEADER WHERE HOLE_CODE LIKE 'P0142CB%'");
        conn.Execute("INSERT INTO GEO_HEADER (HOLE_CODE) VALUES ('P0142BB001')");
        conn.Execute("INSERT INTO GEO_HEADER (HOLE_CODE) VALUES ('P0142SB001')");  // duplicate key
        tx.Commit();
        FAIL() << "the duplicate key was accepted";
    } catch (const db::Error& e) {
        EXPECT_FALSE(QString(e.what()).isEmpty());
    }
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
        EXPECT_EQ(count(), 2);
        tx.Commit();
    }
    EXPECT_EQ(count(), 2);
}

TEST_F(DbFixture, JetFunctionsCountCharacters)
{
    conn.Execute("UPDATE GEO_HEADER SET HOLE_NAME = ? WHERE HOLE_CODE = 'P0142CB001'", "  시추공 A  ");
    db::Recordset rs = conn.Execute(
        "SELECT mid(HOLE_CODE, 6), mid(HOLE_CODE, 6, 2), len(HOLE_NAME), trim(HOLE_NAME), len(HOLE_DESC), "
        "mid(HOLE_CODE, 20), val('12.5m') FROM GEO_HEADER WHERE HOLE_CODE = 'P0142CB001'");
    EXPECT_EQ(rs[0].ToString(), "CB001");
    EXPECT_EQ(rs[1].ToString(), "CB");
    EXPECT_EQ(rs[2].ToString(), "9");
    EXPECT_EQ(rs[3].ToString(), "시추공 A");
    EXPECT_TRUE(rs[4].IsNull());
    EXPECT_EQ(rs[5].ToString(), "");
    EXPECT_EQ(rs[6].ToString(), "12.5");
}

TEST_F(DbFixture, CatalogueListsTablesAndColumns)
{
    db::Recordset rs = conn.OpenSchemaColumns();
    QStringList pairs;
    for (; !rs.EOF_(); rs.MoveNext())
        pairs << rs.Fields("TABLE_NAME").ToString() + "." + rs.Fields("COLUMN_NAME").ToString();
    EXPECT_EQ(pairs, QStringList({"GEO_HEADER.HOLE_CODE", "GEO_HEADER.HOLE_NAME", "GEO_HEADER.HOLE_DEPTH",
                                  "GEO_HEADER.HOLE_DESC"}));
}

TEST_F(DbFixture, StatementErrorsAreReportedNotSwallowed)
{
    EXPECT_THROW(conn.Execute("SELECT * FROM NO_TABLE"), db::Error);
    EXPECT_THROW(conn.Execute("SELECT * FROM GEO_HEADER WHERE HOLE_CODE = ?"), db::Error);  // value missing
    EXPECT_THROW(conn.Execute("DELETE FROM GEO_HEADER; DELETE FROM GEO_HEADER"), db::Error);
    EXPECT_EQ(count(), 3);
}

TEST(DbConnection, OpeningNeverCreatesAFileAndRefusesANonDatabase)
{
    QTemporaryDir dir;
    const QString missing = dir.filePath("missing.mdb");
    db::Connection conn;
    EXPECT_THROW(conn.Open("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + missing), db::Error);
    EXPECT_FALSE(QFile::exists(missing));
    EXPECT_EQ(conn.State(), db::adStateClosed);

    const QString text = dir.filePath("notes.mdb");
    QFile f(text);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("this is not a database file, just some text that is long enough to have a header");
    f.close();
    EXPECT_THROW(conn.Open(text), db::Error);
    EXPECT_EQ(conn.State(), db::adStateClosed);
}

TEST(DbConnection, DataSourceIsTakenFromTheConnectionString)
{
    EXPECT_EQ(db::Connection::DataSourceOf("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=/home/a b/p.mdb"), "/home/a b/p.mdb");
    EXPECT_EQ(db::Connection::DataSourceOf("data source=/x/y.mdb;Persist Security Info=False"), "/x/y.mdb");
    EXPECT_EQ(db::Connection::DataSourceOf("/plain/path.mdb"), "/plain/path.mdb");
    EXPECT_EQ(db::Connection::DataSourceOf("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=/home/a;b/p.mdb"), "/home/a;b/p.mdb");
    EXPECT_EQ(db::Connection::DataSourceOf("Data Source=/a;b/p.mdb; Mode=Share Deny None"), "/a;b/p.mdb");
}

}  // namespace
