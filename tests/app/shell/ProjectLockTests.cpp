// One project, one program: the project's lock beside its database ("<name>.mdb.lock") is taken by every
// route that opens or makes a project and released by every route that closes it. A lock another holder
// has taken keeps the project out and the project open before stays open; a lock whose program is gone
// does not. (Two real program processes: tests/app/program/TwoProgramsTests.)

#include "tests/app/shell/LifecycleFixture.h"
#include "tests/app/foundation/ProjectLockProbe.h"
#include "tests/support/OrdinaryUser.h"
#include "tests/support/RealMessageBoxes.h"

#include "app/entry/frmPFile.h"
#include "app/entry/frmProject.h"
#include "app/foundation/DataPages.h"
#include "app/foundation/DbConnection.h"
#include "platform/forms/TypedInput.h"

#include <QApplication>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QProcess>
#include <QTest>
#include <functional>

#include <sys/stat.h>

namespace {

using Entry = ScriptedInteraction::Entry;

class ProjectLockTest : public LifecycleTest {
protected:
    // The process id the project's lock file names; 0 when there is none.
    static qint64 LockHolder(const QString& project) { return LockFilePid(project); }

    // The names of the files of the project's folder with the checksums of their bytes, a line each.
    static QString FolderOf(const QString& project)
    {
        QStringList files;
        const QDir folder = QFileInfo(project).dir();
        for (const QString& name : folder.entryList(QDir::Files | QDir::Hidden, QDir::Name))
            files << name + " " + QString::fromLatin1(QCryptographicHash::hash(ReadFile(folder.filePath(name)), QCryptographicHash::Sha1).toHex());
        return files.join(u'\n');
    }

    // A process id no process has now.
    static qint64 EndedProcess()
    {
        QProcess ended;
        ended.start("true");
        EXPECT_TRUE(ended.waitForStarted());
        const qint64 gone = ended.processId();
        EXPECT_TRUE(ended.waitForFinished());
        return gone;
    }

    // A lock file's lines as a program writes them, for the project database at dbPath.
    static QByteArray LockLines(qint64 pid, const std::string& host, const QString& dbPath)
    {
        const fs::LockFile::Subject subject = fs::LockFile::SubjectOf(LocalPath(QFileInfo(dbPath).canonicalFilePath()));
        return QByteArray::fromStdString(fs::LockFile::Lines({true, pid, "BorvaneEditer", host, subject.inode, subject.name}));
    }

    static QString NotReadable(const QString& db)
    {
        return QFileInfo(db).completeBaseName() +
               " 프로젝트의 잠금 파일을 읽거나 지울 수 없습니다. 이 프로젝트를 연 프로그램이 실행 중이지 않다면 이 파일을 지운 뒤 다시 여십시오.\r\n" +
               ProjectLockPath(db);
    }
    static QString FolderNotWritable(const QString& db)
    {
        return QFileInfo(db).completeBaseName() + " 프로젝트의 폴더에 쓸 수 없어 프로젝트를 열 수 없습니다. 폴더의 쓰기 권한을 확인하세요.\r\n" +
               QFileInfo(QFileInfo(db).absolutePath()).canonicalFilePath();
    }
    static QString FileNotWritable(const QString& db)
    {
        return QFileInfo(db).completeBaseName() + " 프로젝트 파일에 쓸 수 없어 프로젝트를 열 수 없습니다. 파일의 쓰기 권한을 확인하세요.\r\n" + db;
    }
    static QString OpenHere(const QString& db)
    {
        return QFileInfo(db).completeBaseName() +
               " 프로젝트는 실행 중인 다른 프로그램에서 열려 있습니다. 그 프로그램에서 프로젝트를 닫은 뒤 다시 여십시오.\r\n" + db;
    }
    static QString OpenOnSharedFolder(const QString& db, const QString& host)
    {
        return QFileInfo(db).completeBaseName() + " 프로젝트는 다른 컴퓨터(" + host +
               ")의 프로그램에서 열려 있습니다. 그 컴퓨터에서 프로젝트를 닫은 뒤 다시 여십시오.\r\n" + db +
               "\r\n그 컴퓨터에서 이 프로젝트를 연 프로그램이 없다면 이 잠금 파일을 지운 뒤 다시 여십시오.\r\n" + ProjectLockPath(db);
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
    const std::unique_ptr<fs::LockFile> other = OtherLockHolder(bridge);
    ASSERT_TRUE(other);
    const QString bridgeBefore = FolderOf(bridge);
    for (const Route& route : routes) {
        SCOPED_TRACE(route.name);
        Open(site);
        ASSERT_EQ(gDBPath, site);
        (*ui)->Clear();
        route.run();
        ASSERT_EQ((*ui)->Messages(), std::vector<QString>{OpenHere(bridge)});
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
    std::unique_ptr<fs::LockFile> other = OtherLockHolder(site);
    ASSERT_TRUE(other);
    for (const auto& connect : std::vector<std::function<bool()>>{[] { return ReconnectProject(); }, [] { return ConnectDB(true); }}) {
        (*ui)->Clear();
        (*ui)->AnswerMsgBox();
        EXPECT_FALSE(connect());
        EXPECT_EQ((*ui)->Messages(), std::vector<QString>{OpenHere(site)});
        EXPECT_FALSE(IsDBConnected());
    }
    other.reset();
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
    // The lock as a program writes it, naming a process that has ended.
    const qint64 gone = EndedProcess();
    WriteFile(ProjectLockPath(site), LockLines(gone, fs::LockFile::HostName(), site));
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

// A lock file that no running program holds keeps nothing out, whatever it holds, and is this
// program's once the project is open; one that cannot be read, a folder in its place, another
// computer's lock of this very database, a folder that cannot be written and a database file that cannot
// be written are told as what they are, and the project is neither opened nor written. The cases of file permissions run the open as a user
// who is not root (root may write anything), on a project folder that user owns.
TEST_F(ProjectLockTest, ALeftoverLockIsTakenOverAndOneThatCannotBeIsToldAsWhatItIs)
{
    const QString host = QString::fromStdString(fs::LockFile::HostName());
    const auto lockOf = [](const QString& db) { return ProjectLockPath(db); };
    struct Case {
        const char* what;
        std::function<void(const QString& db)> prepare;
        bool asOrdinaryUser = false;
        std::function<QString(const QString& db)> told;  // none: opened, the lock this program's
    };
    const std::vector<Case> cases{
        {"an empty lock", [&](const QString& db) { WriteFile(lockOf(db), ""); }},
        {"a lock of text", [&](const QString& db) { WriteFile(lockOf(db), "열려 있음 - 김 과장\n"); }},
        {"a lock of bytes", [&](const QString& db) { WriteFile(lockOf(db), QByteArray("\x00\x13\xff\xfe\n\x7f", 6)); }},
        {"a lock naming pid -1", [&](const QString& db) { WriteFile(lockOf(db), LockLines(-1, host.toStdString(), db)); }},
        {"a lock of a program that ended", [&](const QString& db) { WriteFile(lockOf(db), LockLines(EndedProcess(), host.toStdString(), db)); }},
        {"a folder with the lock's name", [&](const QString& db) { ASSERT_TRUE(QDir().mkpath(lockOf(db))); }, false, NotReadable},
        {"a read-only lock of a program that ended", [&](const QString& db) {
             WriteFile(lockOf(db), LockLines(EndedProcess(), host.toStdString(), db));
             ASSERT_TRUE(QFile::setPermissions(lockOf(db), QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
         }, true},
        {"an unreadable lock", [&](const QString& db) {
             WriteFile(lockOf(db), LockLines(EndedProcess(), host.toStdString(), db));
             ASSERT_TRUE(QFile::setPermissions(lockOf(db), {}));
         }, true, NotReadable},
        {"another user's lock of a program that ended", [&](const QString& db) {
             WriteFile(lockOf(db), LockLines(EndedProcess(), host.toStdString(), db));
         }, true},
        {"another computer's lock of this database", [&](const QString& db) { WriteFile(lockOf(db), LockLines(4242, "survey-pc", db)); }, false,
         [](const QString& db) { return OpenOnSharedFolder(db, "survey-pc"); }},
        {"another computer's lock of another database", [&](const QString& db) {
             QByteArray lines = LockLines(4242, "survey-pc", db);
             const QByteArray inode = "\n" + QByteArray::number(fs::LockFile::SubjectOf(LocalPath(db)).inode) + "\n";
             lines.replace(inode, "\n1\n");
             WriteFile(lockOf(db), lines);
         }},
        {"a read-only database in a folder that can be written", [&](const QString& db) {
             ASSERT_TRUE(QFile::setPermissions(db, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
         }, true, FileNotWritable},
        {"a read-only folder", [&](const QString& db) {
             ASSERT_TRUE(QFile::setPermissions(QFileInfo(db).absolutePath(), QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup |
                                                                              QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther));
         }, true, FolderNotWritable},
    };
    struct Route {
        const char* name;
        std::function<void(const QString& db)> dialogs;  // answered before the message, if any
        std::function<void(const QString& db)> run;
    };
    const std::vector<Route> routes{
        {"파일 → 열기", [&](const QString& db) { (*ui)->AnswerOpen(db); }, [](const QString&) { Main().File_Open(true); }},
        {"the command line", [](const QString&) {}, [](const QString& db) { Main().File_OpenFile(db); }},
    };
    OPEN_WAY_FOR_ORDINARY_USER(LocalPath(dir.path()));
    const QString site = MakeProject("Site");
    int made = 0;
    for (const Case& c : cases) {
        for (const Route& route : routes) {
            SCOPED_TRACE(std::string(c.what) + ", " + route.name);
            const bool foreign = std::string(c.what).starts_with("another user's");
            if (foreign && ::geteuid() != 0)
                continue;  // no other user's file can be made
            Open(site);
            ASSERT_EQ(gDBPath, site);
            const QString db = MakeProject(QStringLiteral("Bridge%1").arg(++made));
            const QString folder = QFileInfo(db).absolutePath();
            if (c.asOrdinaryUser) {
                ASSERT_TRUE(AsOrdinaryUser::GiveTo(LocalPath(folder)));
            }
            ASSERT_NO_FATAL_FAILURE(c.prepare(db));
            if (c.asOrdinaryUser) {
                ASSERT_TRUE(AsOrdinaryUser::GiveTo(LocalPath(QFileInfo(lockOf(db)).exists() ? lockOf(db) : db)));
            }
            if (foreign) {
                ASSERT_EQ(::chown(QFile::encodeName(lockOf(db)).constData(), 0, 0), 0);
            }
            const QString before = FolderOf(db);
            (*ui)->Clear();
            route.dialogs(db);
            // While the user reads why, the folder holds what it held: no lock file of this program's.
            const auto names = [&] { return QFileInfo(db).dir().entryList(QDir::Files | QDir::Hidden, QDir::Name); };
            const QStringList namesBefore = names();
            QStringList atTheBox;
            if (c.told)
                (*ui)->AnswerMsgBox().Then([&](const Entry&) { atTheBox = names(); });
            {
                std::optional<AsOrdinaryUser> user;
                if (c.asOrdinaryUser) {
                    user.emplace();
                    ASSERT_TRUE(user->Ordinary());
                }
                route.run(db);
            }
            if (c.told) {
                EXPECT_EQ((*ui)->Messages(), std::vector<QString>{c.told(db)});
                EXPECT_EQ(atTheBox, namesBefore);
                EXPECT_EQ(gDBPath, site);
                ASSERT_TRUE(IsDBConnected());
                EXPECT_EQ(gConn->FilePath(), site);
                EXPECT_EQ(FolderOf(db), before);
            } else {
                EXPECT_TRUE((*ui)->Messages().empty());
                EXPECT_EQ(gDBPath, db);
                ASSERT_TRUE(IsDBConnected());
                EXPECT_EQ(gConn->FilePath(), db);
                EXPECT_EQ(LockHolder(db), QCoreApplication::applicationPid());
                EXPECT_FALSE(LockFree(db));
                if (c.asOrdinaryUser) {
                    struct stat info {};
                    ASSERT_EQ(::stat(QFile::encodeName(lockOf(db)).constData(), &info), 0);
                    EXPECT_EQ(info.st_uid, AsOrdinaryUser::User());
                }
            }
            QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
    }
}

// A copy of an open project's folder (cp -a) holds a copy of its lock, a file that nobody holds: the
// copy opens in the program that has the original open, and after that program closed the original.
TEST_F(ProjectLockTest, ACopyOfAnOpenProjectFolderOpensInTheProgramThatHasTheOriginalOpen)
{
    const QString site = MakeProject("Site");
    Open(site);
    ASSERT_TRUE(QFile::exists(ProjectLockPath(site)));
    for (const QString copy : {"SiteCopy", "SiteCopy2"}) {
        QProcess cp;
        cp.start("cp", {"-a", work + "/Site", work + "/" + copy});
        ASSERT_TRUE(cp.waitForFinished(30000));
        ASSERT_EQ(cp.exitCode(), 0);
        ASSERT_EQ(LockHolder(work + "/" + copy + "/Site.mdb"), QCoreApplication::applicationPid());
    }
    struct Step {
        const char* what;
        QString copy;
        bool closeFirst;
    };
    for (const Step& step : {Step{"while the original is open", work + "/SiteCopy/Site.mdb", false},
                             Step{"after the original closed", work + "/SiteCopy2/Site.mdb", true}}) {
        SCOPED_TRACE(step.what);
        Open(site);
        ASSERT_EQ(gDBPath, site);
        if (step.closeFirst) {
            Main().FileExit_Click();
            ASSERT_FALSE(IsDBConnected());
        }
        (*ui)->Clear();
        Open(step.copy);
        EXPECT_TRUE((*ui)->Messages().empty());
        ASSERT_TRUE(IsDBConnected());
        EXPECT_EQ(gConn->FilePath(), step.copy);
        EXPECT_EQ(LockHolder(step.copy), QCoreApplication::applicationPid());
        EXPECT_FALSE(LockFree(step.copy));
        // The original is free again: the copy's lock is not the original's.
        EXPECT_TRUE(LockFree(site));
    }
}

// The lock is checked before the question about typed input and before anything is given up: typed
// on a page, then 파일 → 열기 of a project another program holds: the refusal only, no question, the
// input still there and still noted. A project that is free takes its lock, then asks; 취소 gives the
// new lock back and keeps the open project, its lock and the input. With the real boxes as well.
TEST_F(ProjectLockTest, TheLockIsCheckedBeforeTheQuestionAboutTypedInput)
{
    const QString site = MakeProject("Site");
    const QString bridge = MakeProject("Bridge");
    const QString free = MakeProject("Free");
    const std::unique_ptr<fs::LockFile> other = OtherLockHolder(bridge);
    ASSERT_TRUE(other);
    Open(site);
    ASSERT_EQ(gDBPath, site);
    forms::Form* page = DataPageForm("frmProject");
    ASSERT_NE(page, nullptr);
    page->Show();
    QApplication::setActiveWindow(&page->Outer());
    ASSERT_TRUE(QTest::qWaitForWindowActive(&page->Outer()));
    forms::TextBox& name = static_cast<frmProject&>(*page).txtPName;
    name.SetFocus();
    QApplication::processEvents();
    QTest::keyClicks(&name, "Bridge site");
    ASSERT_TRUE(name.Text().endsWith("Bridge site"));
    ASSERT_TRUE(forms::InputTyped(*page));
    const QString typed = name.Text();

    const auto expectKept = [&] {
        EXPECT_EQ(gDBPath, site);
        ASSERT_TRUE(IsDBConnected());
        EXPECT_EQ(gConn->FilePath(), site);
        EXPECT_FALSE(LockFree(site));
        EXPECT_TRUE(page->Visible());
        EXPECT_EQ(name.Text(), typed);
        EXPECT_TRUE(forms::InputTyped(*page));
    };

    // Scripted: the open dialog, then the refusal; a question would come before it and fail the script.
    (*ui)->Clear();
    (*ui)->AnswerOpen(bridge).AnswerMsgBox();
    Main().FileOpen.Action().trigger();
    EXPECT_EQ((*ui)->Messages(), std::vector<QString>{OpenHere(bridge)});
    EXPECT_TRUE((*ui)->AllAnswered());
    expectKept();

    // A free project: its lock is taken, then the question comes; 취소 gives the lock back.
    (*ui)->Clear();
    bool lockedAtTheQuestion = false;
    (*ui)->AnswerOpen(free).AnswerMsgBox(forms::vbCancel).Then([&](const Entry&) { lockedAtTheQuestion = !LockFree(free); });
    Main().FileOpen.Action().trigger();
    ASSERT_EQ((*ui)->Messages().size(), 1u);
    EXPECT_EQ((*ui)->Transcript().back().buttons(), forms::vbSaveDiscardCancel);
    EXPECT_TRUE(lockedAtTheQuestion);
    EXPECT_TRUE(LockFree(free));
    EXPECT_FALSE(QFile::exists(ProjectLockPath(free)));
    expectKept();

    // The real boxes, closed by a timer as a user closes them.
    ui.reset();
    {
        RealMessageBoxes boxes(RealMessageBoxes::Answer::Enter);
        boxes.AnswerFileDialogs(bridge);
        Main().FileOpen.Action().trigger();
        QApplication::processEvents();
        EXPECT_EQ(boxes.Texts(), QStringList{OpenHere(bridge)});
    }
    expectKept();
    ui.emplace();
}

}  // namespace
