// The wizard start dialog and the project archive, driven with recording sections on a project W/P.

#include "EditorFixture.h"

#include "app/metadata/KessikArchive.h"
#include "app/metadata/frmWizard.h"
#include "app/shell/MainInfo.h"
#include "app/shell/MetaWindow.h"
#include "platform/xml/ErrorQuote.h"
#include "tests/app/foundation/ProjectLockProbe.h"
#include "tests/app/foundation/TemplateCopy.h"
#include "tests/support/RealMessageBoxes.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QApplication>
#include <QMessageBox>
#include <QProcess>
#include <QScreen>
#include <QTimer>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>

namespace {

QByteArray Digest(const QString& path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

void WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(bytes);
}

QStringList ZipNames(const QString& archive)
{
    QProcess python;
    python.start("python3", {"-c",
                             "import sys, zipfile\n"
                             "for n in zipfile.ZipFile(sys.argv[1]).namelist(): sys.stdout.buffer.write((n + '\\n').encode('utf-8'))\n",
                             archive});
    EXPECT_TRUE(python.waitForFinished(20000));
    return QString::fromUtf8(python.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
}

class WizardArchiveTest : public EditorFixture {
protected:
    void SetUp() override
    {
        EditorFixture::SetUp();
        work = dir.filePath("W");
        project = work + "/P";
        ASSERT_TRUE(QDir().mkpath(project + "/Image"));
        dbPath = project + "/P.mdb";
        ASSERT_NO_FATAL_FAILURE(CopyTemplate(qgetenv("BORVANE_PROGRAM_DIR"), dbPath));
        ASSERT_TRUE(QFile::copy(qEnvironmentVariable("BORVANE_PROGRAM_DIR") + "/Sample.dtd", project + "/Sample.dtd"));
        gHoleNums = QStringList{"P0142BH001", "P0142BH002"};
    }
    void TearDown() override
    {
        gHoleNums.clear();
        EditorFixture::TearDown();
    }
    void OpenProject()
    {
        gDBPath = dbPath;
        ASSERT_TRUE(OpenConnection(true));
    }

    QString work, project, dbPath;
};

TEST_F(WizardArchiveTest, DialogHasItsTextsAndTheMainWindowShowsIt)
{
    frmWizard& wizard = forms::Instance<frmWizard>();
    EXPECT_EQ(wizard.Caption(), "마법사 시작");
    QStringList lines;
    for (const int i : {1, 0, 2, 3})
        lines << wizard.Label2[i].Caption();
    EXPECT_EQ(lines, QStringList({"마법사는 사용자가 보다 쉽고 빠르게 표준형식의 메타데이터", "를 작성할 수 있도록 도와줍니다.",
                                  "이 마법사를 사용하기 위해서는 등록하고자 하는 지반정보", "데이터를 먼저 입력해야 합니다."}));
    EXPECT_EQ(wizard.Command1.Caption(), "실 행");
    EXPECT_EQ(wizard.Command2.Caption(), "취 소");
    wizard.Hide();
    ShowWizardStart();
    EXPECT_TRUE(wizard.Visible());
    wizard.Command2.SetValue(true);
    EXPECT_FALSE(wizard.Visible());
}

TEST_F(WizardArchiveTest, WithoutAProjectTheWizardStartTellsSoAndStops)
{
    Editor();  // the template database is connected, but there is no project path
    Take();
    (*ui)->AnswerMsgBox(forms::vbOK);
    frmWizard& wizard = forms::Instance<frmWizard>();
    wizard.Show();
    wizard.Command1.SetValue(true);
    ASSERT_EQ((*ui)->Transcript().size(), 1u);
    EXPECT_EQ((*ui)->Transcript()[0].text, "지반정보파일이 생성되어 있지 않습니다.\r\n파일 생성 또는 열기를 하세요.");
    EXPECT_EQ((*ui)->Transcript()[0].title, "정보");
    EXPECT_EQ((*ui)->Transcript()[0].icon(), forms::vbInformation);
    EXPECT_FALSE(wizard.Visible());
    EXPECT_TRUE(Take().isEmpty());
}

TEST_F(WizardArchiveTest, WizardStartFillsANewDocumentWithTheFirstBoreholesCode)
{
    ASSERT_NO_FATAL_FAILURE(OpenProject());
    Editor();
    Take();
    (*ui)->AnswerMsgBox(forms::vbOK);
    forms::Instance<frmWizard>().Command1.SetValue(true);
    EXPECT_EQ((*ui)->Messages(), std::vector<QString>({"기본정보가 입력되었습니다. 상세정보를 입력해주세요."}));
    EXPECT_EQ(Editor().WizardCode, "P0142BH001");
    EXPECT_EQ(Editor().ProjectCode, "P0142");
    EXPECT_TRUE(Editor().Visible());
    EXPECT_TRUE(Take().contains("UctrlObjectInfo.Wizard"));

    // A project without boreholes works too (the first run's document, never saved, is let go).
    gHoleNums.clear();
    (*ui)->AnswerMsgBox(forms::vbNo).AnswerMsgBox(forms::vbOK);
    forms::Instance<frmWizard>().Command1.SetValue(true);
    EXPECT_EQ(Editor().WizardCode, "P0142");
}

TEST_F(WizardArchiveTest, AnExistingFileIsReopenedOnNoAndKeptOnYes)
{
    ASSERT_NO_FATAL_FAILURE(OpenProject());
    const QByteArray file = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                            "<!DOCTYPE MD_메타데이터 SYSTEM \"Sample.dtd\">\n"
                            "<MD_메타데이터><메타데이터파일식별자>P0142</메타데이터파일식별자></MD_메타데이터>\n";
    ASSERT_NO_FATAL_FAILURE(WriteFile(project + "/P.xml", file));
    Editor();
    Take();

    (*ui)->AnswerMsgBox(forms::vbNo);
    forms::Instance<frmWizard>().Command1.SetValue(true);
    ASSERT_EQ((*ui)->Transcript().size(), 1u);
    EXPECT_EQ((*ui)->Transcript()[0].text, "XML 파일이 생성되어있습니다.\r\n파일을 덮어쓰겠습니까?");
    EXPECT_EQ((*ui)->Transcript()[0].buttons(), forms::vbYesNo);
    EXPECT_EQ(RootChildren(), QStringList({"메타데이터파일식별자"}));
    EXPECT_EQ(Take(), RefreshCalls());
    EXPECT_EQ(gDBPath, dbPath);

    (*ui)->Clear();
    (*ui)->AnswerMsgBox(forms::vbYes).AnswerMsgBox(forms::vbOK);
    forms::Instance<frmWizard>().Command1.SetValue(true);
    EXPECT_TRUE(QFile::exists(project + "/P.xml"));  // until the new document is saved over it
    EXPECT_TRUE(Take().contains("UctrlRefSystem.Wizard"));

    // A file that does not load gives the open message (the new document, not saved, let go first).
    ASSERT_NO_FATAL_FAILURE(WriteFile(project + "/P.xml", "<MD_메타데이터>"));
    (*ui)->Clear();
    (*ui)->AnswerMsgBox(forms::vbNo).AnswerMsgBox(forms::vbNo).AnswerMsgBox(forms::vbOK);
    forms::Instance<frmWizard>().Command1.SetValue(true);
    ASSERT_EQ((*ui)->Transcript().size(), 3u);
    EXPECT_TRUE((*ui)->Transcript()[0].text.startsWith("[메타데이터 입력] 창에 저장하지 않은 입력이 있습니다."));
    EXPECT_EQ((*ui)->Transcript()[1].text, "XML 파일이 생성되어있습니다.\r\n파일을 덮어쓰겠습니까?");
    EXPECT_TRUE((*ui)->Transcript()[2].text.startsWith("문서를 읽어오는 중 오류가 발생했습니다.\r\n에러 코드: "));
    EXPECT_EQ((*ui)->Transcript()[2].title, "오류");
}

// Ends the test program with a message when a step is still running after its time: a box that lays
// out a huge text never comes back to the event loop, so no timer of the test could report it.
class Watchdog {
public:
    Watchdog(std::chrono::seconds limit, std::string what)
        : thread_([this, limit, what = std::move(what)] {
              std::unique_lock<std::mutex> lock(mutex_);
              if (!ended_.wait_for(lock, limit, [this] { return done_; })) {
                  std::fprintf(stderr, "%s: still running after %lld s\n", what.c_str(), static_cast<long long>(limit.count()));
                  std::fflush(stderr);
                  std::_Exit(1);
              }
          })
    {
    }
    ~Watchdog()
    {
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            done_ = true;
        }
        ended_.notify_all();
        thread_.join();
    }
    Watchdog(const Watchdog&) = delete;
    Watchdog& operator=(const Watchdog&) = delete;

private:
    std::mutex mutex_;
    std::condition_variable ended_;
    bool done_ = false;
    std::thread thread_;
};

// A file whose faulty line runs to thousands and to millions of characters, opened by File, Open (the
// real file dialog and box) and by the wizard start's reopen: the box quotes a short part of the line
// around the error, keeps its form and lies on the screen. The whole line once gave a box far taller
// than the screen, its OK button out of reach, and a line of millions kept it laying itself out for
// minutes.
TEST_F(WizardArchiveTest, ALongFaultyLineIsQuotedInPartByTheRealBox)
{
    ASSERT_NO_FATAL_FAILURE(OpenProject());
    Editor();
    for (const int words : {2000, 400000}) {   // 16 thousand and 3.2 M characters that a label could wrap
        SCOPED_TRACE(words);
        QByteArray line = "<메타데이터표준명>";
        for (int i = 0; i < words; ++i)
            line += "가나다 abc ";
        line += "</메타데이터표준명><미정의요소>x</미정의요소>\n";
        const QByteArray file = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                "<!DOCTYPE MD_메타데이터 SYSTEM \"Sample.dtd\">\n"
                                "<MD_메타데이터>\n" + line + "</MD_메타데이터>\n";
        ASSERT_NO_FATAL_FAILURE(WriteFile(project + "/P.xml", file));

        enum class Path { Menu, Wizard };
        for (const Path path : {Path::Menu, Path::Wizard}) {
            SCOPED_TRACE(path == Path::Menu ? "파일, 열기" : "마법사, 아니오");
            RealMessageBoxes boxes(RealMessageBoxes::Answer::ClickNo);  // the error box has OK alone: Escape
            boxes.AnswerFileDialogs(project + "/P.xml");
            // Where each box lies while it is open, and the screen it is on.
            std::vector<std::pair<QRect, QRect>> placed;
            QTimer look;
            look.setInterval(5);
            QObject::connect(&look, &QTimer::timeout, [&placed] {
                auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                if (box && box->isVisible() && box->screen() &&
                    (placed.empty() || placed.back().first != box->frameGeometry()))
                    placed.emplace_back(box->frameGeometry(), box->screen()->availableGeometry());
            });
            look.start();
            {
                Watchdog dog(std::chrono::seconds(60), "the parse-error box of a long line");
                if (path == Path::Menu)
                    Editor().FileOpen.Action().trigger();
                else
                    forms::Instance<frmWizard>().Command1.SetValue(true);
            }
            look.stop();
            ASSERT_EQ(boxes.Texts().size(), path == Path::Menu ? 1 : 2) << boxes.Texts().join("\n").left(2000).toStdString();
            ASSERT_FALSE(placed.empty()) << "the box was not seen open";
            EXPECT_TRUE(placed.back().second.contains(placed.back().first))
                << "box " << placed.back().first.width() << "x" << placed.back().first.height() << " on a screen of "
                << placed.back().second.width() << "x" << placed.back().second.height();
            const QStringList lines = boxes.Texts().back().split("\r\n");
            ASSERT_EQ(lines.size(), 7) << lines.join("\n").left(2000).toStdString();
            EXPECT_EQ(lines[0], "문서를 읽어오는 중 오류가 발생했습니다.");
            EXPECT_TRUE(lines[2].startsWith("원인: ") && lines[2].contains("미정의요소")) << lines[2].toStdString();
            const QString quoted = lines[3].mid(QStringLiteral("오류 문장: ").size());
            EXPECT_TRUE(lines[3].startsWith("오류 문장: …")) << lines[3].left(200).toStdString();
            EXPECT_LE(quoted.size(), xml::kQuotedLineChars + 2) << quoted.left(200).toStdString();
            EXPECT_TRUE(quoted.contains("<미정의요소>")) << quoted.left(200).toStdString();
            EXPECT_EQ(lines[4], QString::number(Editor().LoadError().line) + "줄, " +
                                    QString::number(Editor().LoadError().linepos) + ", 오류");
            EXPECT_EQ(Editor().LoadError().line, 4);
            EXPECT_EQ(lines[5], "파일: " + project + "/P.xml");
            EXPECT_EQ(lines[6], "메타데이터 문서형 정의(Sample.dtd)에 맞지 않습니다.");
            if (path == Path::Menu)
                EXPECT_EQ(boxes.FileDialogFilters(), std::vector<QStringList>{QStringList{"xml 파일 (*.xml)"}});
            EXPECT_TRUE(RootChildren().isEmpty());
        }
    }
}

TEST_F(WizardArchiveTest, ArchiveOnYesPacksTheProjectFolderAndReconnectsTheProject)
{
    ASSERT_NO_FATAL_FAILURE(WriteFile(project + "/Image/현장 사진.jpg", QByteArray("\xff\xd8\xff photo", 10)));
    ASSERT_NO_FATAL_FAILURE(OpenProject());
    // The open project's lock is in the folder.
    const QString lock = ProjectLockPath(dbPath);
    ASSERT_EQ(lock, project + "/P.mdb.lock");
    ASSERT_TRUE(QFile::exists(lock));
    const QByteArray templateBefore = Digest(TemplateDatabasePath());
    Editor();
    Take();
    // While the folder is packed the project stays this program's: no other holder could take its lock.
    bool lockHeldWhilePacked = false;
    (*ui)->AnswerMsgBox(forms::vbYes).AnswerMsgBox(forms::vbOK).Then([&](const ScriptedInteraction::Entry&) {
        lockHeldWhilePacked = !LockFree(dbPath);
    });
    Editor().Toolbar.ButtonClick.Raise(Editor().Toolbar.Buttons(4));
    EXPECT_TRUE(lockHeldWhilePacked);
    const std::vector<QString> messages = (*ui)->Messages();
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0], "파일 압축을 위하여 DB와의 연결을 종료합니다. 계속하시겠습니까?");
    EXPECT_EQ((*ui)->Transcript()[0].title, "알림");
    EXPECT_EQ(messages[1], "압축이 완료되었습니다. 지반정보를 웹으로 등록 하세요!");
    EXPECT_EQ((*ui)->Transcript()[1].title, "정보");

    // Everything but the lock, which would keep the project from opening where the archive is unpacked.
    EXPECT_EQ(ZipNames(work + "/P.zip"),
              QStringList({"P/", "P/Image/", "P/Image/현장 사진.jpg", "P/P.mdb", "P/P.xml", "P/Sample.dtd"}));
    QString reason;
    ASSERT_TRUE(ExtractArchive(work + "/P.zip", dir.filePath("out"), &reason)) << reason.toStdString();
    for (const QString name : {"P.mdb", "P.xml", "Sample.dtd", "Image/현장 사진.jpg"})
        EXPECT_EQ(Digest(dir.filePath("out/P/" + name)), Digest(project + "/" + name)) << name.toStdString();

    // The project is connected again, writable; the template is untouched.
    ASSERT_TRUE(IsDBConnected());
    EXPECT_EQ(gConn->FilePath(), dbPath);
    EXPECT_FALSE(gConn->ReadOnly());
    gConn->Execute("delete from geo_PROJECT_INFO");
    EXPECT_EQ(Digest(TemplateDatabasePath()), templateBefore);
    ASSERT_TRUE(gProjectLock);
    EXPECT_TRUE(gProjectLock->Held());
    EXPECT_EQ(gProjectLock->Path(), LocalPath(lock));
}

// A run of 저장 후 압축 killed while the library wrote the archive leaves its temporary beside it
// ("P.zip.XXXXXX", as large as the archive): the next run removes it, and only it: the archive is made
// anew, a temporary that a writer still has open stays, and so do other names.
TEST_F(WizardArchiveTest, TheTemporaryOfAKilledArchiveGoesWithTheNextArchive)
{
    ASSERT_NO_FATAL_FAILURE(WriteFile(work + "/P.zip", "the archive before"));
    ASSERT_NO_FATAL_FAILURE(WriteFile(work + "/P.zip.Qm3xT0", QByteArray(1 << 20, 'z')));
    ASSERT_NO_FATAL_FAILURE(WriteFile(work + "/P.zip.w0rk1n", QByteArray(1024, 'z')));
    ASSERT_NO_FATAL_FAILURE(WriteFile(work + "/P.zip.keep", "not a temporary"));
    // A writer at work holds its temporary open.
    QProcess writer;
    writer.start("sh", {"-c", "exec 3<>\"$0\"; echo open; exec sleep 60", work + "/P.zip.w0rk1n"});
    ASSERT_TRUE(writer.waitForReadyRead(20000));
    ASSERT_NO_FATAL_FAILURE(OpenProject());
    Editor();
    (*ui)->AnswerMsgBox(forms::vbYes).AnswerMsgBox(forms::vbOK);
    Editor().CompressSetting();
    writer.kill();
    writer.waitForFinished();
    EXPECT_EQ((*ui)->Messages().back(), "압축이 완료되었습니다. 지반정보를 웹으로 등록 하세요!");
    EXPECT_EQ(QDir(work).entryList(QDir::Files, QDir::Name), QStringList({"P.zip", "P.zip.keep", "P.zip.w0rk1n"}));
    EXPECT_TRUE(ZipNames(work + "/P.zip").contains("P/P.mdb"));
}

TEST_F(WizardArchiveTest, ArchiveOnNoChangesNothing)
{
    ASSERT_NO_FATAL_FAILURE(OpenProject());
    Editor();
    const db::Connection* before = gConn.get();
    (*ui)->AnswerMsgBox(forms::vbNo);
    Editor().CompressSetting();
    EXPECT_EQ(gConn.get(), before);
    EXPECT_EQ(gConn->State(), db::adStateOpen);
    EXPECT_FALSE(QFile::exists(work + "/P.zip"));
}

TEST_F(WizardArchiveTest, AFailedArchiveIsToldAndLeavesNoZip)
{
    ASSERT_NO_FATAL_FAILURE(OpenProject());
    Editor();
    // The archive cannot be put in place: its name is taken by a folder.
    ASSERT_TRUE(QDir().mkpath(work + "/P.zip"));
    (*ui)->AnswerMsgBox(forms::vbYes).AnswerMsgBox(forms::vbOK);
    Editor().CompressSetting();
    const std::vector<QString> messages = (*ui)->Messages();
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_TRUE(messages[1].startsWith("압축 파일을 만들지 못했습니다.\r\n" + work + "/P.zip\r\n")) << messages[1].toStdString();
    EXPECT_EQ((*ui)->Transcript()[1].title, "오류");
    EXPECT_TRUE(QFileInfo(work + "/P.zip").isDir());
    EXPECT_EQ(QDir(work).entryList(QDir::Files).size(), 0);
    EXPECT_EQ(gConn->FilePath(), dbPath);
}

TEST_F(WizardArchiveTest, AFailedSaveMakesNoArchive)
{
    ASSERT_NO_FATAL_FAILURE(OpenProject());
    Editor();
    ASSERT_TRUE(QDir().mkpath(project + "/P.xml"));  // the metadata file cannot be written
    (*ui)->AnswerMsgBox(forms::vbOK);
    Editor().Toolbar.ButtonClick.Raise(Editor().Toolbar.Buttons(4));
    ASSERT_EQ((*ui)->Transcript().size(), 1u);
    EXPECT_TRUE((*ui)->Transcript()[0].text.startsWith("메타데이터 파일을 저장할 수 없습니다."));
    EXPECT_FALSE(QFile::exists(work + "/P.zip"));
}

}  // namespace
