// One project, one program: the project's lock beside its database ("<name>.mdb.lock") is taken by every
// route that opens or makes a project and released by every route that closes it. A lock another holder
// has taken keeps the project out and the project open before stays open; a lock whose program is gone
// does not. (Two real program processes: tests/app/program/TwoProgramsTests.)

#include "tests/app/shell/LifecycleFixture.h"

#include "app/entry/frmPFile.h"
#include "app/foundation/DbConnection.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QLockFile>
#include <QProcess>
#include <functional>

namespace {

using Entry = ScriptedInteraction::Entry;

class ProjectLockTest : public LifecycleTest {
protected:
    // The process id the project's lock file names; 0 when there is none.
    static qint64 LockHolder(const QString& project)
    {
        qint64 pid = 0;
        QString host, program;
        const QLockFile lock(ProjectLockPath(project));
        return lock.getLockInfo(&pid, &host, &program) ? pid : 0;
    }

    // True when a holder of its own could take the project's lock now (it is released, or stale); the
    // lock it took is given back at once.
    static bool LockFree(const QString& project)
    {
        QLockFile probe(ProjectLockPath(project));
        probe.setStaleLockTime(0);
        return probe.tryLock(0);
    }

    // The names of the files of the project's folder with the checksums of their bytes, a line each.
    static QString FolderOf(const QString& project)
    {
        QStringList files;
        const QDir folder = QFileInfo(project).dir();
        for (const QString& name : folder.entryList(QDir::Files | QDir::Hidden, QDir::Name))
            files << name + " " + QString::fromLatin1(QCryptographicHash::hash(ReadFile(folder.filePath(name)), QCryptographicHash::Sha1).toHex());
        return files.join(u'\n');
    }
};

// Every route that opens a project refuses one whose lock another holder has, with the project's name,
// and leaves the open project and the refused one as they were: 새 파일 over it asks nothing and writes
// nothing.
TEST_F(ProjectLockTest, AProjectLockedElsewhereIsOpenedByNoRouteAndTheOpenProjectStays)
{
    const QString bridge = MakeProject("Bridge", "INSERT INTO GEO_PROJECT_INFO (PROJECT_CODE, PROJECT_NAME) VALUES ('P0142', 'old');");
    struct Route {
        const char* name;
        std::function<void()> run;
    };
    const std::vector<Route> routes{
        {"파일 → 열기", [&] {
             (*ui)->AnswerOpen(bridge).AnswerMsgBox();
             Main().File_Open(true);
         }},
        {"the command line", [&] {
             (*ui)->AnswerMsgBox();
             Main().File_OpenFile(bridge);
         }},
        {"새 파일 over it", [&] {
             (*ui)->AnswerSave(work + "/Bridge.mdb").AnswerMsgBox();
             Main().File_New();
         }},
        {"the connecting open", [&] {
             (*ui)->AnswerOpen(bridge).AnswerMsgBox();
             Main().File_MdiOpen(true);
         }},
        {"the project file dialog", [&] {
             (*ui)->AnswerMsgBox();
             frmPFile& dialog = forms::Instance<frmPFile>();
             dialog.Show();
             dialog.txtPfile.SetText(bridge);
             dialog.cmdSave.SetValue(true);
         }},
    };
    const QString site = MakeProject("Site");
    QLockFile other(ProjectLockPath(bridge));
    ASSERT_TRUE(other.tryLock(0));
    const QString bridgeBefore = FolderOf(bridge);
    for (const Route& route : routes) {
        SCOPED_TRACE(route.name);
        Open(site);
        ASSERT_EQ(gDBPath, site);
        (*ui)->Clear();
        route.run();
        ASSERT_EQ((*ui)->Messages(), std::vector<QString>{"Bridge 프로젝트는 프로그램의 다른 창에서 열려 있습니다.\r\n" + bridge});
        EXPECT_EQ((*ui)->Transcript().back().title, "정보");
        EXPECT_EQ(gDBPath, site);
        ASSERT_TRUE(IsDBConnected());
        EXPECT_EQ(gConn->FilePath(), site);
        EXPECT_EQ(LockHolder(site), QCoreApplication::applicationPid());
        EXPECT_FALSE(LockFree(site));
        EXPECT_EQ(FolderOf(bridge), bridgeBefore);
        forms::UnloadAll();
        map = new FakeMapControl;
        Main().SetMapControl(map);
    }
}

// The switch to the metadata window brings the last project back (ConnectDB, ReconnectProject): not a
// project another program opened after this one closed it.
TEST_F(ProjectLockTest, TheLastProjectComesBackOnlyWhenNoOtherProgramHasItOpen)
{
    const QString site = MakeProject("Site");
    Open(site);
    Main().FileExit_Click();
    ASSERT_FALSE(IsDBConnected());
    ASSERT_EQ(gDBPath, site);
    QLockFile other(ProjectLockPath(site));
    ASSERT_TRUE(other.tryLock(0));
    for (const auto& connect : std::vector<std::function<bool()>>{[] { return ReconnectProject(); }, [] { return ConnectDB(true); }}) {
        (*ui)->Clear();
        (*ui)->AnswerMsgBox();
        EXPECT_FALSE(connect());
        EXPECT_EQ((*ui)->Messages(), std::vector<QString>{"Site 프로젝트는 프로그램의 다른 창에서 열려 있습니다.\r\n" + site});
        EXPECT_FALSE(IsDBConnected());
    }
    other.unlock();
    (*ui)->Clear();
    EXPECT_TRUE(ReconnectProject());
    EXPECT_TRUE((*ui)->Transcript().empty());
    EXPECT_EQ(LockHolder(site), QCoreApplication::applicationPid());
}

// A lock file left by a program that ended without closing the project (a process that is gone) keeps
// nothing out: the project opens and its lock is this program's.
TEST_F(ProjectLockTest, ALockLeftByAProgramThatEndedDoesNotKeepTheProjectOut)
{
    const QString site = MakeProject("Site");
    // The lock as QLockFile writes it, naming a process that has ended.
    QProcess ended;
    ended.start("true");
    ASSERT_TRUE(ended.waitForStarted());
    const qint64 gone = ended.processId();
    ASSERT_TRUE(ended.waitForFinished());
    QByteArray contents;
    {
        QLockFile own(ProjectLockPath(site));
        ASSERT_TRUE(own.tryLock(0));
        contents = ReadFile(ProjectLockPath(site));
    }
    const qsizetype firstLine = contents.indexOf('\n');
    ASSERT_GT(firstLine, 0);
    WriteFile(ProjectLockPath(site), QByteArray::number(gone) + contents.mid(firstLine));
    ASSERT_EQ(LockHolder(site), gone);

    Open(site);
    EXPECT_TRUE((*ui)->Messages().empty());
    EXPECT_EQ(gDBPath, site);
    EXPECT_TRUE(IsDBConnected());
    EXPECT_EQ(LockHolder(site), QCoreApplication::applicationPid());
    EXPECT_FALSE(LockFree(site));
}

// The lock is held while the project is open, by whichever route it opened, and goes with its close
// by every route: 프로젝트 닫기, another project opened, the main window closed. The project opened again
// in the same program is not refused.
TEST_F(ProjectLockTest, TheLockIsHeldWhileTheProjectIsOpenAndGoesWithItsClose)
{
    const QString site = MakeProject("Site");
    const QString other = MakeProject("Other");
    struct Close {
        const char* name;
        std::function<void()> run;
    };
    const std::vector<Close> closes{
        {"프로젝트 닫기", [] { Main().FileExit_Click(); }},
        {"another project opened", [&] { Open(other); }},
        {"the main window closed", [] { EXPECT_TRUE(forms::Unload(Main())); }},
    };
    for (const Close& close : closes) {
        SCOPED_TRACE(close.name);
        Open(site);
        EXPECT_EQ(LockHolder(site), QCoreApplication::applicationPid());
        EXPECT_FALSE(LockFree(site));
        // Again, by 파일 → 열기 and by the command line: still this program's, not refused.
        Open(site);
        Main().File_OpenFile(site);
        EXPECT_TRUE((*ui)->Messages().empty());
        ASSERT_TRUE(IsDBConnected());
        EXPECT_EQ(gConn->FilePath(), site);
        EXPECT_FALSE(LockFree(site));

        close.run();
        EXPECT_FALSE(QFile::exists(ProjectLockPath(site)));
        EXPECT_TRUE(LockFree(site));
        EXPECT_TRUE((*ui)->Messages().empty());
        forms::UnloadAll();
        (*ui)->Clear();
        map = new FakeMapControl;
        Main().SetMapControl(map);
    }
    // The project made with 새 파일 holds its lock from the start.
    (*ui)->AnswerSave(work + "/New.mdb");
    Main().File_New();
    ASSERT_EQ(gDBPath, work + "/New/New.mdb");
    EXPECT_EQ(LockHolder(gDBPath), QCoreApplication::applicationPid());
    EXPECT_FALSE(LockFree(gDBPath));
}

}  // namespace
