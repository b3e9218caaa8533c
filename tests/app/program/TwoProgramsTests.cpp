// The program started twice on one project, as a user starts it: the build's BorvaneEditer, each a
// process of its own on the offscreen platform, with the test's home folder and the project named on the
// command line. Nobody sees their boxes there; each program writes them to its message transcript
// (BORVANE_MESSAGE_TRANSCRIPT), which the test reads.

#include "LinkedProgramFolder.h"
#include "ProgramFixture.h"
#include "ProgramWindows.h"
#include "SiteSnapshot.h"

#include "app/foundation/DbConnection.h"
#include "app/foundation/SystemPaths.h"
#include "outside/webmapserver/WebMapServer.h"
#include "tests/app/foundation/ProjectLockProbe.h"
#include "tests/support/OrdinaryUser.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

// BorvaneEditer of the build started on a project, as a user starts it, on the offscreen platform with
// the given home and program folder; its boxes go to the transcript file. As an ordinary user (when the
// test is root: nobody, 65534), so that root's override of file permissions does not hide a folder the
// user cannot write.
void StartProgram(QProcess& program, const QString& built, const QString& programDir, const QString& home,
                  const QString& transcript, const QString& project, bool asOrdinaryUser = false)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("HOME", home);
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    environment.insert("BORVANE_PROGRAM_DIR", programDir);
    environment.insert("BORVANE_MESSAGE_TRANSCRIPT", transcript);
    environment.insert("LANG", "C.UTF-8");
    if (asOrdinaryUser) {
        environment.insert("XDG_RUNTIME_DIR", home + "/run");
        // The transcript is written by that user.
        QFile made(transcript);
        EXPECT_TRUE(made.open(QIODevice::Append));
        made.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther | QFile::WriteOther);
        if (::geteuid() == 0)
            program.setChildProcessModifier([] {
                if (::setgroups(0, nullptr) != 0 || ::setgid(AsOrdinaryUser::kNobody) != 0 || ::setuid(AsOrdinaryUser::kNobody) != 0)
                    ::_exit(126);
            });
    }
    program.setProcessEnvironment(environment);
    program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    program.start(built + "/BorvaneEditer", {project});
    EXPECT_TRUE(program.waitForStarted(30000)) << transcript.toStdString();
}

// The boxes a program started so has shown, one line each.
QStringList BoxesIn(const QString& transcript)
{
    QFile file(transcript);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts) : QStringList();
}

// Runs the test's events (the map server answers) until `reached` holds; false when it does not within
// a minute.
bool WaitUntil(const std::function<bool()>& reached)
{
    const QDeadlineTimer deadline(60000);
    while (!reached()) {
        if (deadline.hasExpired())
            return false;
        QTest::qWait(50);
    }
    return true;
}

class TwoProgramsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        built = qEnvironmentVariable("BORVANE_PROGRAM_DIR");
        ASSERT_TRUE(QFileInfo(built + "/BorvaneEditer").isExecutable()) << built.toStdString();
        programDir = dir.filePath("program");
        ASSERT_NE(server.Port(), 0);
        ASSERT_NO_FATAL_FAILURE(LinkProgramFolder(built, programDir, QByteArray::fromStdString(server.BaseUrl())));
        home = dir.filePath("home");
        ASSERT_TRUE(QDir().mkpath(home + "/ObrikWork"));
        project = MakeSiteProject(built + "/Pelvorn.mdb", home + "/ObrikWork");
        ASSERT_FALSE(project.isEmpty());
    }

    void TearDown() override
    {
        for (const auto& program : programs) {
            program->kill();
            program->waitForFinished(30000);
        }
    }

    // BorvaneEditer started on the site (or the project given); its boxes go to the transcript named
    // after it.
    QProcess& Start(const QString& name, const QString& on = {}, bool asOrdinaryUser = false)
    {
        auto& program = *programs.emplace_back(std::make_unique<QProcess>());
        StartProgram(program, built, programDir, home, Transcript(name), on.isEmpty() ? project : on, asOrdinaryUser);
        return program;
    }

    QString Transcript(const QString& name) const { return dir.filePath(name + "-boxes.txt"); }

    // The boxes the program named has shown, one line each.
    QStringList Boxes(const QString& name) const { return BoxesIn(Transcript(name)); }

    // The process id the project's lock names; 0 when there is no lock.
    qint64 LockHolder(const QString& of = {}) const { return LockFilePid(of.isEmpty() ? project : of); }

    // Every file of the project folder with the checksum of its bytes.
    QStringList Folder() const
    {
        QStringList files;
        const QDir folder = QFileInfo(project).dir();
        for (const QString& name : folder.entryList(QDir::Files | QDir::Hidden, QDir::Name))
            files << name + " " + sitesnapshot::Checksum(folder.filePath(name));
        return files;
    }

    QTemporaryDir dir;
    webmap::WebMapServerThread server;
    QString built, programDir, home, project;
    std::vector<std::unique_ptr<QProcess>> programs;
};

TEST_F(TwoProgramsTest, TheSecondProgramRefusesTheProjectOpenInTheFirstAndChangesNothing)
{
    QProcess& first = Start("first");
    ASSERT_TRUE(WaitUntil([&] { return LockHolder() == first.processId(); })) << "the first program never held the project";
    const QStringList folderBefore = Folder();

    QProcess& second = Start("second");
    const QString refusal = "정보: Site 프로젝트는 실행 중인 다른 프로그램에서 열려 있습니다. 그 프로그램에서 프로젝트를 닫은 뒤 다시 여십시오. " + project;
    ASSERT_TRUE(WaitUntil([&] { return !Boxes("second").isEmpty(); })) << "the second program said nothing";
    EXPECT_EQ(Boxes("second"), QStringList{refusal});
    // Both still run (the second's box waits for its answer); the project is the first's, and nothing in
    // its folder changed: no write, no journal, no second lock.
    EXPECT_EQ(second.state(), QProcess::Running);
    EXPECT_EQ(first.state(), QProcess::Running);
    EXPECT_EQ(LockHolder(), first.processId());
    EXPECT_EQ(Folder(), folderBefore);
    EXPECT_EQ(Boxes("first"), QStringList());
}

// A program that ended without closing its project (killed, as a crash ends it) leaves its lock behind;
// the next program takes the project over.
TEST_F(TwoProgramsTest, TheLockOfAProgramThatCrashedDoesNotKeepTheNextOut)
{
    QProcess& first = Start("first");
    ASSERT_TRUE(WaitUntil([&] { return LockHolder() == first.processId(); }));
    const qint64 crashed = first.processId();
    first.kill();
    ASSERT_TRUE(first.waitForFinished(30000));
    ASSERT_EQ(LockHolder(), crashed);  // left behind

    QProcess& next = Start("next");
    ASSERT_TRUE(WaitUntil([&] { return LockHolder() == next.processId(); })) << "the next program never held the project";
    EXPECT_EQ(next.state(), QProcess::Running);
    EXPECT_EQ(Boxes("next"), QStringList());
}

// A copy of the project folder made while the first program has it open (cp -a) holds a copy of the
// lock, which no program holds: a second program opens the copy while the first keeps the original.
TEST_F(TwoProgramsTest, ACopyOfTheOpenProjectFolderOpensInASecondProgram)
{
    QProcess& first = Start("first");
    ASSERT_TRUE(WaitUntil([&] { return LockHolder() == first.processId(); }));
    const QString folder = QFileInfo(project).absolutePath();
    QProcess cp;
    cp.start("cp", {"-a", folder, folder + "Copy"});
    ASSERT_TRUE(cp.waitForFinished(30000));
    ASSERT_EQ(cp.exitCode(), 0);
    const QString copy = folder + "Copy/" + QFileInfo(project).fileName();
    ASSERT_EQ(LockHolder(copy), first.processId());  // the copied lock names the first program

    QProcess& second = Start("second", copy);
    ASSERT_TRUE(WaitUntil([&] { return LockHolder(copy) == second.processId(); })) << Boxes("second").join('\n').toStdString();
    EXPECT_EQ(Boxes("second"), QStringList());
    EXPECT_EQ(LockHolder(), first.processId());
    EXPECT_FALSE(LockFree(project));
    EXPECT_FALSE(LockFree(copy));
    EXPECT_EQ(first.state(), QProcess::Running);
    EXPECT_EQ(second.state(), QProcess::Running);
}

// A project folder its user cannot write takes no lock and no database write: neither program opens
// the project, each says that the folder cannot be written and names it, and the folder stays as it was.
TEST_F(TwoProgramsTest, AReadOnlyProjectFolderIsOpenedByNeitherProgram)
{
    ASSERT_TRUE(AsOrdinaryUser::OpenWayThrough(LocalPath(dir.path())));
    ASSERT_TRUE(AsOrdinaryUser::GiveTo(LocalPath(home)));
    const QString folder = QFileInfo(project).absolutePath();
    ASSERT_TRUE(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup |
                                                  QFile::ReadOther | QFile::ExeOther));
    const QStringList before = Folder();
    const QString refusal = "정보: Site 프로젝트의 폴더에 쓸 수 없어 프로젝트를 열 수 없습니다. 폴더의 쓰기 권한을 확인하세요. " +
                            QFileInfo(folder).canonicalFilePath();
    Start("first", {}, true);
    ASSERT_TRUE(WaitUntil([&] { return !Boxes("first").isEmpty(); })) << "the first program said nothing";
    Start("second", {}, true);
    ASSERT_TRUE(WaitUntil([&] { return !Boxes("second").isEmpty(); })) << "the second program said nothing";
    EXPECT_EQ(Boxes("first"), QStringList{refusal});
    EXPECT_EQ(Boxes("second"), QStringList{refusal});
    EXPECT_FALSE(QFile::exists(ProjectLockPath(project)));
    EXPECT_EQ(Folder(), before);
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// The project's metadata file is covered by its lock: while a program has the project open, the
// metadata editor of a second program (the test's own, driven as a user drives it) opens the project's
// "Site.xml" but does not save over it; the file stays as it was, and the user is told who has it.
class TwoProgramsMetadataTest : public ProgramFixture {
protected:
    void TearDown() override
    {
        if (first) {
            first->kill();
            first->waitForFinished(30000);
        }
        ProgramFixture::TearDown();
    }
    std::unique_ptr<QProcess> first;
    const QString built = qEnvironmentVariable("BORVANE_PROGRAM_DIR");  // the build's, before SetUp links its own
};

TEST_F(TwoProgramsMetadataTest, ASecondProgramDoesNotSaveOverTheMetadataFileOfAProjectTheFirstHasOpen)
{
    ASSERT_NO_FATAL_FAILURE(MakeSiteMetadata());
    const QString xml = MetaXmlPath(site);
    ASSERT_TRUE(QFile::exists(xml));
    Main().FileExit.Action().trigger();  // this program lets the project go
    ASSERT_TRUE(LockFree(site));

    first = std::make_unique<QProcess>();
    StartProgram(*first, built, programDir, dir.filePath("home"), dir.filePath("first-boxes.txt"), site);
    ASSERT_TRUE(WaitUntil([&] { return LockFilePid(site) == first->processId(); })) << "the first program never held the project";
    const QByteArray before = [&] {
        QFile file(xml);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();

    Mainmeta& editor = forms::Instance<Mainmeta>();
    editor.Show();
    (*ui)->Clear();
    (*ui)->AnswerOpen(xml);
    editor.FileOpen.Action().trigger();
    ASSERT_EQ(editor.MetaFilePath(), xml);
    GetElementByPath({{"메타데이터표준명", 0}}).SetText("second program");
    (*ui)->Clear();
    (*ui)->AnswerMsgBox();
    editor.FileSave.Action().trigger();
    EXPECT_EQ((*ui)->Messages(), std::vector<QString>{"Site 프로젝트는 실행 중인 다른 프로그램에서 열려 있습니다. 그 프로그램에서 프로젝트를 닫은 뒤 다시 여십시오.\r\n" + site});
    QFile file(xml);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), before);
    EXPECT_EQ(LockFilePid(site), first->processId());
    EXPECT_EQ(first->state(), QProcess::Running);
    EXPECT_EQ(BoxesIn(dir.filePath("first-boxes.txt")), QStringList());
}

}  // namespace
