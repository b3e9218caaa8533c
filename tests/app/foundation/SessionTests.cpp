/*
 * Checks how the program opens, replaces and closes its one database connection, and the lookups
 * that work from the project path alone. The state shared by these calls is global: gDBPath says
 * which project to open, gConn holds the connection and gProjectChanges counts projects opened. A
 * test therefore sets gDBPath first, calls the function, then looks at gConn.
 */
#include "tests/app/foundation/FoundationFixture.h"
#include "tests/support/ScriptedInteraction.h"

#include "app/foundation/DbConnection.h"
#include "app/foundation/modGlobal.h"

namespace {

// Provides a project and a template database with the same PROJECT_CODE but different names, so
// the name read back tells which of the two is open.
class SessionTest : public FoundationFixture {
protected:
    void SetUp() override
    {
        FoundationFixture::SetUp();
        projectPath = dir.filePath("Site/Site.mdb");
        QDir().mkpath(dir.filePath("Site"));
        MakeDatabase(projectPath, "CREATE TABLE GEO_HEADER (HOLE_CODE TEXT, HOLE_DESC TEXT);"
                                  "CREATE TABLE GEO_PROJECT (PROJECT_CODE TEXT, PROJECT_NAME TEXT);"
                                  "INSERT INTO GEO_PROJECT VALUES ('P0142', '현장');");
        MakeDatabase(programDir + "/Pelvorn.mdb", "CREATE TABLE GEO_PROJECT (PROJECT_CODE TEXT, PROJECT_NAME TEXT);"
                                                  "INSERT INTO GEO_PROJECT VALUES ('P0142', 'template');");
    }

    // Reads through gConn, so a connection must be set and open before it is called.
    QString projectName() { return gConn->Execute("SELECT PROJECT_NAME FROM GEO_PROJECT").Fields(0).ToString(); }

    QString projectPath;
};

TEST_F(SessionTest, OpenConnectionOpensTheProjectAndCloseConnectionUnsetsIt)
{
    gDBPath = projectPath;
    ASSERT_TRUE(OpenConnection(true));
    ASSERT_TRUE(IsDBConnected());
    EXPECT_EQ(gConn->ConnectionString(), "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + projectPath);
    EXPECT_EQ(projectName(), "현장");

    CloseConnection(gConn);
    EXPECT_FALSE(IsDBConnected());
    CloseConnection(gConn);  // nothing to close
    EXPECT_FALSE(IsDBConnected());
}

// ConnectDB(false) reads the template without needing a project path, while ConnectDB(true) needs
// gDBPath. With an empty path it returns false and must keep the connection that is already there.
TEST_F(SessionTest, ConnectDbWithoutAProjectDoesNothingAndFalseReadsTheTemplate)
{
    const unsigned long changes = gProjectChanges;
    ASSERT_TRUE(ConnectDB(false));
    ASSERT_TRUE(IsDBConnected());
    EXPECT_EQ(projectName(), "template");
    EXPECT_TRUE(gConn->ReadOnly());  // nothing can write into the template
    EXPECT_THROW(gConn->Execute("DELETE FROM GEO_PROJECT_INFO"), db::Error);
    // Kept only to compare addresses; gConn still owns the connection.
    db::Connection* before = gConn.get();

    EXPECT_FALSE(ConnectDB(true));  // gDBPath empty: nothing at all happens
    EXPECT_EQ(gConn.get(), before);
    EXPECT_EQ(gConn->State(), db::adStateOpen);

    gDBPath = projectPath;
    ASSERT_TRUE(ConnectDB(true));
    EXPECT_EQ(projectName(), "현장");
    EXPECT_FALSE(gConn->ReadOnly());
    // Connecting again opens no other project; OpenConnection does.
    EXPECT_EQ(gProjectChanges, changes);
    ASSERT_TRUE(OpenConnection(true));
    // Exactly one more than at the start: neither of the ConnectDB calls counted.
    EXPECT_EQ(gProjectChanges, changes + 1);
}

// IsDBConnected tells whether gConn is set, not whether it is open. CloseConnection leaves a
// connection that was closed directly in place, so the answer here stays true.
TEST_F(SessionTest, AClosedButSetConnectionStaysSet)
{
    gDBPath = projectPath;
    ASSERT_TRUE(OpenConnection(true));
    gConn->Close();
    CloseConnection(gConn);
    EXPECT_TRUE(IsDBConnected());
}

// A project is opened first, so that the failure also has to drop a working connection: afterwards
// gConn must not still point to the earlier project.
TEST_F(SessionTest, AFailedOpenShowsTheConnectionStringAndLeavesNoProjectOpen)
{
    gDBPath = projectPath;
    ASSERT_TRUE(OpenConnection(true));

    // The scripted answers must be in place before the failing call, which shows a message box and
    // waits for its answer.
    auto dialogs = ScriptedInteraction::Install();
    dialogs->AnswerMsgBox(forms::vbOK);
    gDBPath = dir.filePath("nowhere/Missing.mdb");
    EXPECT_FALSE(OpenConnection(true));
    EXPECT_FALSE(IsDBConnected());
    ASSERT_EQ(dialogs->Transcript().size(), 1u);
    const auto& box = dialogs->Transcript().front();
    EXPECT_EQ(box.text, "DB에 연결할수 없습니다.\nProvider=Microsoft.Jet.OLEDB.4.0;Data Source=" + gDBPath);
    EXPECT_EQ(box.style, forms::vbOKOnly);
    EXPECT_EQ(box.title, forms::AppTitle());
    EXPECT_FALSE(QFile::exists(gDBPath));
}

// The lock file is named after the database beside it, and a name too long for ".lock" (a file name has
// 255 bytes) gives one that fits, whole characters of the start and a checksum of the whole: two long
// names that begin alike name two lock files, and one name always the same.
TEST_F(SessionTest, TheLockFileNameFitsAFileNameWhateverTheDatabaseName)
{
    // The expected folder is the canonical one, with links resolved, so that a project has one
    // lock file whichever path leads to it.
    const QString folder = QFileInfo(projectPath).canonicalPath();
    EXPECT_EQ(ProjectLockPath(projectPath), folder + "/Site.mdb.lock");
    EXPECT_EQ(ProjectLockPath(folder + "/New.MDB"), folder + "/New.MDB.lock");  // one still to be made
    // 246 + 4 is 250 bytes, and ".lock" brings it to exactly 255.
    const QString fits = QString(246, u'L') + ".mdb";  // 250 bytes: ".lock" still fits
    EXPECT_EQ(ProjectLockPath(folder + "/" + fits), folder + "/" + fits + ".lock");
    QStringList names;
    // The first name has 251 bytes and would need 256 with ".lock". The second has the same length
    // and differs only in its last letter before ".mdb". A Hangul syllable takes 3 bytes in UTF-8,
    // so 83 of them with ".mdb" give 253 bytes, though only 87 characters: the limit must be
    // counted in bytes.
    for (const QString& name : {QString(247, u'L') + ".mdb", QString(246, u'L') + "M.mdb", QString(251, u'L') + ".mdb",
                                QString(83, u'가') + ".mdb", QString(82, u'가') + "가가.mdb"}) {
        const QString lock = ProjectLockPath(folder + "/" + name);
        SCOPED_TRACE(lock.toStdString());
        EXPECT_TRUE(lock.startsWith(folder + "/"));
        const QString file = lock.mid(folder.size() + 1);
        EXPECT_LE(QFile::encodeName(file).size(), 255);
        EXPECT_TRUE(file.endsWith(".lock"));
        EXPECT_TRUE(file.contains(u'~'));
        // What stands before "~" must be a true start of the name; a syllable cut in the middle of
        // its bytes would not match.
        EXPECT_TRUE(name.startsWith(file.left(file.indexOf(u'~'))));
        EXPECT_EQ(ProjectLockPath(folder + "/" + name), lock);
        names << file;
    }
    names.removeDuplicates();
    EXPECT_EQ(names.size(), 5);
}

TEST_F(SessionTest, FieldExistsComparesNamesExactly)
{
    gDBPath = projectPath;
    struct Case { const char* table; const char* column; bool exists; };
    // Both table and column must match in case, and a column of another table does not count:
    // HOLE_DESC exists, but not in GEO_PROJECT.
    const Case cases[] = {{"GEO_HEADER", "HOLE_DESC", true},  {"geo_header", "HOLE_DESC", false},
                          {"GEO_HEADER", "hole_desc", false}, {"GEO_HEADER", "HOLE_OR_TM_X", false},
                          {"GEO_PROJECT", "HOLE_DESC", false}};
    for (const Case& c : cases)
        EXPECT_EQ(FieldExists(c.table, c.column), c.exists) << c.table << "." << c.column;
    EXPECT_FALSE(IsDBConnected());  // it uses a connection of its own

    // A missing database and an empty path both answer false instead of throwing.
    gDBPath = dir.filePath("Missing.mdb");
    EXPECT_FALSE(FieldExists("GEO_HEADER", "HOLE_DESC"));
    gDBPath.clear();
    EXPECT_FALSE(FieldExists("GEO_HEADER", "HOLE_DESC"));
}

}  // namespace
