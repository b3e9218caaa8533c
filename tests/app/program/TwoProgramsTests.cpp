// The program started twice on one project, as a user starts it: the build's BorvaneEditer, each a
// process of its own on the offscreen platform, with the test's home folder and the project named on the
// command line. Nobody sees their boxes there; each program writes them to its message transcript
// (BORVANE_MESSAGE_TRANSCRIPT), which the test reads.

#include "LinkedProgramFolder.h"
#include "ProgramWindows.h"
#include "SiteSnapshot.h"

#include "app/foundation/DbConnection.h"
#include "outside/webmapserver/WebMapServer.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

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

    // BorvaneEditer started on the site; its boxes go to the transcript named after it.
    QProcess& Start(const QString& name)
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("HOME", home);
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        environment.insert("BORVANE_PROGRAM_DIR", programDir);
        environment.insert("BORVANE_MESSAGE_TRANSCRIPT", Transcript(name));
        environment.insert("LANG", "C.UTF-8");
        auto& program = *programs.emplace_back(std::make_unique<QProcess>());
        program.setProcessEnvironment(environment);
        program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        program.start(built + "/BorvaneEditer", {project});
        EXPECT_TRUE(program.waitForStarted(30000)) << name.toStdString();
        return program;
    }

    QString Transcript(const QString& name) const { return dir.filePath(name + "-boxes.txt"); }

    // The boxes the program named has shown, one line each.
    QStringList Boxes(const QString& name) const
    {
        QFile file(Transcript(name));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts) : QStringList();
    }

    // The process id the project's lock names; 0 when there is no lock.
    qint64 LockHolder() const
    {
        qint64 pid = 0;
        QString host, program;
        const QLockFile lock(ProjectLockPath(project));
        return lock.getLockInfo(&pid, &host, &program) ? pid : 0;
    }

    // Runs the test's events (the map server answers) until `reached` holds; false when it does not
    // within a minute.
    static bool WaitUntil(const std::function<bool()>& reached)
    {
        const QDeadlineTimer deadline(60000);
        while (!reached()) {
            if (deadline.hasExpired())
                return false;
            QTest::qWait(50);
        }
        return true;
    }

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
    const QString refusal = "정보: Site 프로젝트는 프로그램의 다른 창에서 열려 있습니다. " + project;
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

}  // namespace
