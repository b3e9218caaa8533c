// The program started twice on one project, as a user starts it: the build's BorvaneEditer, each a
// process of its own on the offscreen platform, with the test's home folder and the project named on the
// command line. Nobody sees their boxes there; each program writes them to its message transcript
// (BORVANE_MESSAGE_TRANSCRIPT), which the test reads. A program run as the ordinary user (nobody, when
// the tests run as root) runs from a program folder of the test's that every user can reach, whatever
// folder the build is in (a checkout in a folder other users cannot enter).

#include "LinkedProgramFolder.h"
#include "ProgramFixture.h"
#include "ProgramWindows.h"
#include "SiteSnapshot.h"

#include "app/entry/frmTopo.h"
#include "app/foundation/DbConnection.h"
#include "app/foundation/SystemPaths.h"
#include "platform/forms/TypedInput.h"
#include "outside/webmapserver/WebMapServer.h"
#include "tests/app/foundation/ProjectLockProbe.h"
#include "tests/support/OrdinaryUser.h"
#include "tests/support/UserKeys.h"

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

// The template of a temporary folder for the files of programs run as the ordinary user: in a folder that
// user can reach (AsOrdinaryUser::ReachableTemporaryRoot), else where the tests' temporary folders are
// (and the test says that it cannot run).
QString ReachableTemporaryFolder(const char* name)
{
    QString root = QString::fromStdString(AsOrdinaryUser::ReachableTemporaryRoot());
    if (root.isEmpty())
        root = QDir::tempPath();
    return root + "/" + name + "-XXXXXX";
}

// BorvaneEditer of the program folder started on a project, as a user starts it, on the offscreen
// platform with the given home; its boxes go to the transcript file. As an ordinary user (when the test
// is root: nobody, 65534), so that root's override of file permissions does not hide a folder the user
// cannot write.
void StartProgram(QProcess& program, const QString& programDir, const QString& home, const QString& transcript,
                  const QString& project, bool asOrdinaryUser = false)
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
    program.start(programDir + "/BorvaneEditer", {project});
    EXPECT_TRUE(program.waitForStarted(30000)) << transcript.toStdString();
}

QByteArray ReadBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(bytes);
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
        OPEN_WAY_FOR_ORDINARY_USER(LocalPath(dir.path()));
        built = qEnvironmentVariable("BORVANE_PROGRAM_DIR");
        ASSERT_TRUE(QFileInfo(built + "/BorvaneEditer").isExecutable()) << built.toStdString();
        programDir = dir.filePath("program");
        ASSERT_NE(server.Port(), 0);
        ASSERT_NO_FATAL_FAILURE(LinkProgramFolder(built, programDir, QByteArray::fromStdString(server.BaseUrl()), true));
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
        StartProgram(program, programDir, home, Transcript(name), on.isEmpty() ? project : on, asOrdinaryUser);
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

    QTemporaryDir dir{ReachableTemporaryFolder("TwoProgramsTest")};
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

// The one database file reached by another name: a hard link in another folder (ln, as link-based backups
// and `cp -al` make), a folder copied as hard links. The lock is the file's, not the name's: the second
// program, as the first an ordinary user's, is refused with that name's project and the path it was given,
// leaves no lock behind, and the first keeps the project.
TEST_F(TwoProgramsTest, ADatabaseReachedByAHardLinkIsRefusedToTheSecondProgram)
{
    const QString work = home + "/ObrikWork";
    ASSERT_TRUE(AsOrdinaryUser::GiveTo(LocalPath(home)));
    QProcess& first = Start("first", {}, true);
    ASSERT_TRUE(WaitUntil([&] { return LockHolder() == first.processId(); })) << "the first program never held the project";
    struct Case {
        const char* what;
        QString database;
        std::function<void()> make;
    };
    const std::vector<Case> cases{
        {"ln under another name in another folder", work + "/Other/Other.mdb",
         [&] {
             ASSERT_TRUE(QDir().mkpath(work + "/Other"));
             ASSERT_EQ(::link(QFile::encodeName(project).constData(), QFile::encodeName(work + "/Other/Other.mdb").constData()), 0);
         }},
        {"cp -al of the folder", work + "/SiteLinks/Site.mdb",
         [&] {
             QProcess cp;
             cp.start("cp", {"-al", QFileInfo(project).absolutePath(), work + "/SiteLinks"});
             ASSERT_TRUE(cp.waitForFinished(30000));
             ASSERT_EQ(cp.exitCode(), 0);
         }},
    };
    int run = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NO_FATAL_FAILURE(c.make());
        const QString folder = QFileInfo(c.database).absolutePath();
        ASSERT_TRUE(AsOrdinaryUser::GiveTo(LocalPath(folder)));
        QStringList before = QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
        const QString name = QStringLiteral("second%1").arg(++run);
        QProcess& second = Start(name, c.database, true);
        ASSERT_TRUE(WaitUntil([&] { return !Boxes(name).isEmpty() || LockHolder(c.database) == second.processId(); }))
            << "the second program said nothing";
        EXPECT_EQ(Boxes(name), QStringList{"정보: " + QFileInfo(c.database).completeBaseName() +
                                           " 프로젝트는 실행 중인 다른 프로그램에서 열려 있습니다. 그 프로그램에서 프로젝트를 닫은 뒤 다시 여십시오. " +
                                           c.database});
        EXPECT_NE(LockHolder(c.database), second.processId());
        // Nothing made beside the other name: no lock of its own, no journal.
        EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name), before);
        EXPECT_EQ(LockHolder(), first.processId());
        EXPECT_EQ(first.state(), QProcess::Running);
        EXPECT_EQ(Boxes("first"), QStringList());
        second.kill();
        second.waitForFinished(30000);
    }
}

// A database whose name leaves no room for the journal SQLite writes beside it ("<name>-journal" takes 8
// bytes more of a file name's 255) is told to both programs as what it is, not as a lock file that is not
// there; a name that leaves room opens, and its lock keeps the second program out.
TEST_F(TwoProgramsTest, ADatabaseNameWithoutRoomForItsJournalIsToldAsSuchToBothPrograms)
{
    const QString folder = home + "/ObrikWork/Long";
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_TRUE(AsOrdinaryUser::GiveTo(LocalPath(home)));
    int run = 0;
    for (const int bytes : {247, 250, 251, 255}) {
        SCOPED_TRACE(bytes);
        const QString base(bytes - 4, u'L');
        const QString database = folder + "/" + base + ".mdb";
        ASSERT_TRUE(QFile::copy(project, database));
        ASSERT_TRUE(AsOrdinaryUser::GiveTo(LocalPath(database)));
        const QString first = QStringLiteral("first%1").arg(++run), second = QStringLiteral("second%1").arg(run);
        QProcess& one = Start(first, database, true);
        ASSERT_TRUE(WaitUntil([&] { return !Boxes(first).isEmpty() || LockHolder(database) == one.processId(); }))
            << "the first program said nothing";
        QProcess& two = Start(second, database, true);
        ASSERT_TRUE(WaitUntil([&] { return !Boxes(second).isEmpty() || LockHolder(database) == two.processId(); }))
            << "the second program said nothing";
        if (bytes <= kMaxWritableDatabaseNameBytes) {
            EXPECT_EQ(Boxes(first), QStringList());
            EXPECT_EQ(LockHolder(database), one.processId());
            EXPECT_EQ(Boxes(second), QStringList{"정보: " + base + " 프로젝트는 실행 중인 다른 프로그램에서 열려 있습니다. 그 프로그램에서 프로젝트를 닫은 뒤 다시 여십시오. " +
                                                 database});
        } else {
            const QString told = "정보: " + base + " 프로젝트 파일의 이름이 너무 길어 프로젝트를 열 수 없습니다. 파일 이름은 247바이트(한글 82자)까지 쓸 수 있습니다. "
                                                   "파일 이름을 줄인 뒤 다시 여십시오. " + database;
            EXPECT_EQ(Boxes(first), QStringList{told});
            EXPECT_EQ(Boxes(second), QStringList{told});
            EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{base + ".mdb"});
        }
        for (QProcess* program : {&one, &two}) {
            program->kill();
            program->waitForFinished(30000);
        }
        ASSERT_TRUE(QFile::remove(database));
        QFile::remove(ProjectLockPath(database));
    }
}

// The project's metadata file is covered by its lock: while a program has the project open, the
// metadata editor of a second program (the test's own, driven as a user drives it) opens the project's
// "Site.xml" but does not save over it; the file stays as it was, and the user is told who has it.
class TwoProgramsMetadataTest : public ProgramFixture {
protected:
    TwoProgramsMetadataTest() { programForAnotherUser = true; }

    void SetUp() override
    {
        ProgramFixture::SetUp();
        if (HasFatalFailure())
            return;
        OPEN_WAY_FOR_ORDINARY_USER(LocalPath(dir.path()));
    }

    // The first program started on `project` as the ordinary user (the home folder given to that user),
    // holding it once this returns.
    void StartFirstAsOrdinaryUser(const QString& project)
    {
        ASSERT_TRUE(AsOrdinaryUser::GiveTo(LocalPath(dir.filePath("home"))));
        first = std::make_unique<QProcess>();
        StartProgram(*first, programDir, dir.filePath("home"), dir.filePath("first-boxes.txt"), project, true);
        ASSERT_TRUE(WaitUntil([&] { return LockFilePid(project) == first->processId(); }))
            << "the first program never held the project: " << BoxesIn(dir.filePath("first-boxes.txt")).join('\n').toStdString();
    }

    // Text typed into the 비고 of the page 지형지질정보 as a user types it: the page noted as holding typed
    // input.
    void TypeIntoTopologyPage(const QString& text)
    {
        forms::Form* form = OpenPageFromTree("Topology");
        ASSERT_NE(form, nullptr);
        auto& page = dynamic_cast<frmTopo&>(*form);
        page.txtRemark.SetFocus();
        TypeKeys(page.txtRemark, text);
        ASSERT_TRUE(page.txtRemark.Text().endsWith(text));
        ASSERT_TRUE(forms::InputTyped(page));
    }

    static forms::Form& TopologyPage()
    {
        forms::Form* page = DataPageForm("frmTopo");
        EXPECT_NE(page, nullptr);
        return *page;
    }

    static QString InUse(const QString& database)
    {
        return QFileInfo(database).completeBaseName() +
               " 프로젝트는 실행 중인 다른 프로그램에서 열려 있습니다. 그 프로그램에서 프로젝트를 닫은 뒤 다시 여십시오.\r\n" + database;
    }

    // The metadata editor shown with `xml` opened by its 파일 → 열기, the document then changed as a user
    // changes it.
    void OpenAndChangeInEditor(const QString& xml)
    {
        Mainmeta& editor = forms::Instance<Mainmeta>();
        editor.Show();
        (*ui)->Clear();
        (*ui)->AnswerOpen(xml);
        editor.FileOpen.Action().trigger();
        ASSERT_EQ(editor.MetaFilePath(), xml);
        GetElementByPath({{"메타데이터표준명", 0}}).SetText("second program");
    }

    // The 비고 of 지형지질정보 stored in the project at `database`.
    static QString StoredRemark(const QString& database)
    {
        db::Connection conn;
        conn.Open(ProjectConnectionString(database));
        return conn.Execute("SELECT TGEO_REMARK FROM GEO_TOPO_GEOLOGY").Fields(0).ToString();
    }

    void TearDown() override
    {
        if (first) {
            first->kill();
            first->waitForFinished(30000);
        }
        ProgramFixture::TearDown();
    }
    std::unique_ptr<QProcess> first;
};

TEST_F(TwoProgramsMetadataTest, ASecondProgramDoesNotSaveOverTheMetadataFileOfAProjectTheFirstHasOpen)
{
    ASSERT_NO_FATAL_FAILURE(MakeSiteMetadata());
    const QString xml = MetaXmlPath(site);
    ASSERT_TRUE(QFile::exists(xml));
    Main().FileExit.Action().trigger();  // this program lets the project go
    ASSERT_TRUE(LockFree(site));

    first = std::make_unique<QProcess>();
    StartProgram(*first, programDir, dir.filePath("home"), dir.filePath("first-boxes.txt"), site);
    ASSERT_TRUE(WaitUntil([&] { return LockFilePid(site) == first->processId(); })) << "the first program never held the project";
    const QByteArray before = [&] {
        QFile file(xml);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();

    Mainmeta& editor = forms::Instance<Mainmeta>();
    ASSERT_NO_FATAL_FAILURE(OpenAndChangeInEditor(xml));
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

// A database named with its extension in capitals ("U.MDB") is the project of the metadata file beside it
// ("U.xml") as "U.mdb" would be: while the first program has it open, the second's editor does not save
// over that file.
TEST_F(TwoProgramsMetadataTest, AnExtensionInCapitalsNamesTheProjectOfTheMetadataFileBesideIt)
{
    ASSERT_NO_FATAL_FAILURE(MakeSiteMetadata());
    Main().FileExit.Action().trigger();
    const QString folder = work + "/U";
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString database = folder + "/U.MDB", xml = folder + "/U.xml";
    ASSERT_TRUE(QFile::copy(site, database));
    ASSERT_TRUE(QFile::copy(MetaXmlPath(site), xml));
    ASSERT_NO_FATAL_FAILURE(StartFirstAsOrdinaryUser(database));
    const QByteArray before = ReadBytes(xml);

    Mainmeta& editor = forms::Instance<Mainmeta>();
    ASSERT_NO_FATAL_FAILURE(OpenAndChangeInEditor(xml));
    (*ui)->Clear();
    (*ui)->AnswerMsgBox();
    editor.FileSave.Action().trigger();
    EXPECT_EQ((*ui)->Messages(), std::vector<QString>{InUse(database)});
    EXPECT_EQ(ReadBytes(xml), before);
    EXPECT_EQ(LockFilePid(database), first->processId());
    EXPECT_EQ(BoxesIn(dir.filePath("first-boxes.txt")), QStringList());
}

// 저장 후 압축 of a metadata file whose project another program has open: the refusal comes before the
// question about the input typed on this program's pages, so nothing is answered that the command then
// does not carry out; the page keeps its input, unsaved and still noted, and nothing is packed.
TEST_F(TwoProgramsMetadataTest, SaveAndPackOfAFileAnotherProgramHoldsIsRefusedBeforeTheQuestionAboutTypedInput)
{
    ASSERT_NO_FATAL_FAILURE(MakeSiteMetadata());
    Main().FileExit.Action().trigger();
    const QString xml = MetaXmlPath(site);
    const QString own = work + "/Own/Own.mdb";
    ASSERT_TRUE(QDir().mkpath(work + "/Own/Image"));
    ASSERT_TRUE(QFile::copy(site, own));
    ASSERT_NO_FATAL_FAILURE(StartFirstAsOrdinaryUser(site));
    (*ui)->AnswerOpen(own);
    Main().FileOpen.Action().trigger();
    ASSERT_EQ(gDBPath, own);
    const QString storedRemark = StoredRemark(own);
    ASSERT_NO_FATAL_FAILURE(TypeIntoTopologyPage("packed later"));
    const QByteArray before = ReadBytes(xml);

    Mainmeta& editor = forms::Instance<Mainmeta>();
    Main().child_Click(2);
    ASSERT_TRUE(editor.Visible());
    ASSERT_NO_FATAL_FAILURE(OpenAndChangeInEditor(xml));
    (*ui)->Clear();
    (*ui)->AnswerMsgBox();
    editor.Toolbar.ButtonClick.Raise(editor.Toolbar.Buttons(4));
    EXPECT_EQ((*ui)->Messages(), std::vector<QString>{InUse(site)});
    EXPECT_TRUE((*ui)->AllAnswered());
    EXPECT_EQ(ReadBytes(xml), before);
    EXPECT_EQ(StoredRemark(own), storedRemark);
    EXPECT_TRUE(forms::InputTyped(TopologyPage()));
    EXPECT_TRUE(dynamic_cast<frmTopo&>(TopologyPage()).txtRemark.Text().endsWith("packed later"));
    EXPECT_FALSE(QFile::exists(work + "/Own.zip"));
    EXPECT_FALSE(QFile::exists(work + "/Site.zip"));
    EXPECT_EQ(LockFilePid(site), first->processId());
}

// The open project's folder renamed (mv Site Site2) and a project put at its old place, opened by a second
// program: a switch of windows (입력 → 데이터 관리시스템 and back) does not open the database by the old
// path, now the other program's. This program tells the user and goes on with its own project where it is
// now: the input typed before is saved there, the metadata file written is the one beside it, the project
// opened again by its new path is this program's own; the other program's project is not touched.
TEST_F(TwoProgramsMetadataTest, AProjectFolderRenamedWhileOpenIsFollowedAndTheProjectAtItsOldPlaceIsLeftToItsProgram)
{
    ASSERT_NO_FATAL_FAILURE(MakeSiteMetadata());
    ASSERT_EQ(gDBPath, site);
    Mainmeta& editor = forms::Instance<Mainmeta>();
    editor.child_Click(1);
    ASSERT_TRUE(Main().Visible());
    ASSERT_NO_FATAL_FAILURE(TypeIntoTopologyPage("typed before the move"));

    const QString folder = QFileInfo(site).absolutePath();
    const QString movedFolder = work + "/Site2";
    ASSERT_TRUE(QDir().rename(folder, movedFolder));
    const QString moved = QFileInfo(movedFolder + "/Site.mdb").canonicalFilePath();
    ASSERT_EQ(MakeSite(), site);  // another project at the old place
    WriteFile(MetaXmlPath(site), "the other project's metadata\n");
    ASSERT_NO_FATAL_FAILURE(StartFirstAsOrdinaryUser(site));
    const auto otherFolder = [&] {
        QStringList files;
        for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name))
            files << name + " " + sitesnapshot::Checksum(folder + "/" + name);
        return files;
    };
    const QStringList otherBefore = otherFolder();
    const QString otherRemark = StoredRemark(site);

    (*ui)->Clear();
    (*ui)->AnswerMsgBox();
    Main().child_Click(2);
    editor.child_Click(1);
    EXPECT_EQ((*ui)->Messages(),
              std::vector<QString>{"Site 프로젝트 파일이 이 프로그램에서 연 뒤에 다른 곳으로 옮겨졌습니다. 옮겨진 곳의 프로젝트를 계속 씁니다. "
                                   "지금 예전 위치에 있는 파일은 이 프로그램에서 연 프로젝트가 아니므로 열지 않습니다.\r\n예전 위치: " +
                                   site + "\r\n지금 위치: " + moved});
    EXPECT_EQ(gDBPath, moved);
    ASSERT_TRUE(IsDBConnected());
    EXPECT_EQ(gConn->FilePath(), moved);
    EXPECT_EQ(gImagePath, movedFolder + "/Image");

    // The input typed before is saved into this program's project.
    (*ui)->Clear();
    EXPECT_TRUE(Main().File_Save());
    EXPECT_TRUE((*ui)->Messages().empty());
    EXPECT_TRUE(StoredRemark(moved).endsWith("typed before the move"));
    // The metadata file written is this project's, asked about nothing.
    Main().child_Click(2);
    GetElementByPath({{"메타데이터표준명", 0}}).SetText("after the move");
    (*ui)->Clear();
    editor.FileSave.Action().trigger();
    EXPECT_TRUE((*ui)->Messages().empty());
    EXPECT_TRUE(ReadBytes(movedFolder + "/Site.xml").contains("after the move"));
    editor.child_Click(1);
    // Opened again by its new path: this program's own project, not one open in another program.
    (*ui)->Clear();
    (*ui)->AnswerOpen(moved);
    Main().FileOpen.Action().trigger();
    EXPECT_TRUE((*ui)->Messages().empty());
    ASSERT_TRUE(IsDBConnected());
    EXPECT_EQ(gConn->FilePath(), moved);

    EXPECT_EQ(otherFolder(), otherBefore);
    EXPECT_EQ(StoredRemark(site), otherRemark);
    EXPECT_EQ(LockFilePid(site), first->processId());
    EXPECT_EQ(first->state(), QProcess::Running);
    EXPECT_EQ(BoxesIn(dir.filePath("first-boxes.txt")), QStringList());
}

}  // namespace
