// The general downloads into a file and into memory, shown in the progress dialog the map control
// installs.
#include "maplib/core/CDownLoadInternetFile.h"
#include "maplib/ui/CDownloadProgressDlg.h"
#include "tests/maplib/DiagnosticCapture.h"
#include "platform/inet/Http.h"

#include "tests/support/ScriptedInteraction.h"
#include "tests/support/TestHttpServer.h"

#include <QApplication>
#include <QLabel>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

namespace fs = std::filesystem;

// A file that can't be opened gives an empty string rather than an error, so comparing the result
// with a non-empty body also proves that the file exists.
std::string ReadAll(const fs::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// Each test gets its own folder tree and server: "served" holds what the server hands out, "temp"
// stands in for the system's temporary folder, and targets lie in the root. SetUp changes
// process-wide state (timeouts, progress views, TMPDIR), and TearDown has to put all of it back or
// later tests would inherit it.
class DownloadTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The low-speed limit, under 1000 bytes a second for 1 second, lets a stalled transfer
        // fail well before the 10 s total.
        inet::SetDefaultTimeouts({.connectMs = 2000, .totalMs = 10000, .lowSpeedBytes = 1000, .lowSpeedSeconds = 1});
        fs::create_directories(Served() / "maps");
        body.resize(50000);
        // 7 is odd, so the bytes run through all 256 values before repeating. Zeros, line ends and
        // bytes above 127 all occur, and a text-mode write or a stop at a zero byte would show.
        for (std::size_t i = 0; i < body.size(); ++i)
            body[i] = static_cast<char>(i * 7);
        std::ofstream(Served() / "maps" / "city.xmp", std::ios::binary) << body;
        fs::create_directories(Temp());
        // Clearing the views returns the ones in place. This must come before the dialog is
        // installed, or TearDown would restore the dialog instead of the earlier views.
        previousViews = SetDownloadProgressViews({});
        InstallDownloadProgressDialog();
        previousTemp = qgetenv("TMPDIR");
        qputenv("TMPDIR", QByteArray::fromStdString(Temp().string()));
    }
    void TearDown() override
    {
        // qgetenv gives a null array for an unset variable and an empty, non-null one for a
        // variable set to nothing; the two are restored differently.
        if (previousTemp.isNull())
            qunsetenv("TMPDIR");
        else
            qputenv("TMPDIR", previousTemp);
        inet::SetDefaultTimeouts({});
        SetDownloadProgressViews(previousViews);
    }
    fs::path Root() const { return folder.path().toStdString(); }
    fs::path Served() const { return Root() / "served"; }
    fs::path Temp() const { return Root() / "temp"; }
    std::string Url(const std::string& path) const { return server.BaseUrl() + path; }
    // The files of a folder other than the ones named.
    static int FilesIn(const fs::path& path) { return static_cast<int>(std::distance(fs::directory_iterator(path), fs::directory_iterator())); }

    // Declared before the server, whose initializer reads the folder's path; members are built in
    // this order and destroyed in reverse, so the server also goes before its folder is deleted.
    QTemporaryDir folder;
    QByteArray previousTemp;
    DownloadProgressViews previousViews;
    std::string body;
    TestHttpServer server{(fs::path(folder.path().toStdString()) / "served").string()};
};

TEST_F(DownloadTest, AnEmptyTargetIsTheTemporaryFolderAndTheUrlsName)
{
    auto script = ScriptedInteraction::Install();
    std::string target;
    EXPECT_EQ(CDownLoadInternetFile::DownLoadFile(Url("/maps/city.xmp"), &target, 0, 0), 1);
    // The path chosen is written back through the pointer: last segment of the URL, city.xmp,
    // under the folder TMPDIR names.
    EXPECT_EQ(target, (Temp() / "city.xmp").string());
    EXPECT_EQ(ReadAll(target), body);
    EXPECT_EQ(FilesIn(Temp()), 1);  // no temporary file left beside it
    EXPECT_EQ(server.Paths(), std::vector<std::string>{"/maps/city.xmp"});
    EXPECT_TRUE(script->Transcript().empty());
}

TEST_F(DownloadTest, AGivenTargetIsReplacedWhole)
{
    auto script = ScriptedInteraction::Install();
    std::string target = (Root() / "out.xmp").string();
    std::ofstream(target) << "old";
    EXPECT_EQ(CDownLoadInternetFile::DownLoadFile(Url("/maps/city.xmp"), &target, 1, 0), 1);
    EXPECT_EQ(target, (Root() / "out.xmp").string());
    // Equality with the body shows that the old three bytes were neither kept in front nor
    // appended to.
    EXPECT_EQ(ReadAll(target), body);
}

TEST_F(DownloadTest, TheSaveDialogChoosesThePath)
{
    auto script = ScriptedInteraction::Install();
    std::string target;
    script->AnswerSave("");
    EXPECT_EQ(CDownLoadInternetFile::DownLoadFile(Url("/maps/city.xmp"), &target, 0, 1), 0);
    // The save dialog is asked before the transfer: without a path the call returns 0 and the
    // server sees no request. The target stays empty for the second call.
    EXPECT_TRUE(server.Paths().empty());
    EXPECT_TRUE(target.empty());
    const fs::path chosen = Root() / "chosen.bin";
    script->AnswerSave(QString::fromStdString(chosen.string()));
    EXPECT_EQ(CDownLoadInternetFile::DownLoadFile(Url("/maps/city.xmp"), &target, 0, 1), 1);
    EXPECT_EQ(target, chosen.string());
    EXPECT_EQ(ReadAll(chosen), body);
}

TEST_F(DownloadTest, NotFoundTellsTheUserAndEmptiesTheTarget)
{
    auto script = ScriptedInteraction::Install();
    std::string target = (Root() / "kept.xmp").string();
    std::ofstream(target) << "old";
    // Queued ahead, because the message box opens inside DownLoadFile, before the call returns.
    script->AnswerMsgBox();
    EXPECT_EQ(CDownLoadInternetFile::DownLoadFile(Url("/maps/none.xmp"), &target, 0, 0), 0);
    EXPECT_TRUE(target.empty());
    // The URL asked for is named beside the message.
    EXPECT_EQ(script->Messages(), std::vector<QString>{QString::fromStdString("File Not Found(Url Missing).\n(" + Url("/maps/none.xmp") + ")")});
    // Only the caller's string is emptied; the file it named keeps its content.
    EXPECT_EQ(ReadAll(Root() / "kept.xmp"), "old");
    EXPECT_EQ(FilesIn(Root()), 3);  // served, temp, kept.xmp
}

TEST_F(DownloadTest, FailuresLeaveTheTargetAsItWas)
{
    auto script = ScriptedInteraction::Install();
    const std::string kept = (Root() / "kept.xmp").string();
    std::ofstream(kept) << "old";
    for (const auto mode : {TestHttpServer::Mode::WrongLength, TestHttpServer::Mode::Stall}) {
        server.SetMode(mode);
        // A fresh copy for each mode, so that a target changed by one pass can't alter what the
        // next one asks for.
        std::string target = kept;
        EXPECT_EQ(CDownLoadInternetFile::DownLoadFile(Url("/maps/city.xmp"), &target, 0, 0), 0);
        EXPECT_EQ(target, kept);
        EXPECT_EQ(ReadAll(kept), "old");
        // Folders count as entries too: served, temp and kept.xmp make 3, and a leftover temporary
        // file would make 4.
        EXPECT_EQ(FilesIn(Root()), 3);
    }
    std::string target = kept;
    // Nothing listens on this port, so the failure comes at the connection, before any HTTP
    // status.
    const std::string down = "http://127.0.0.1:" + std::to_string(TestHttpServer::ClosedPort()) + "/maps/city.xmp";
    EXPECT_EQ(CDownLoadInternetFile::DownLoadFile(down, &target, 0, 0), 0);
    EXPECT_EQ(target, kept);
    // Unlike a 404, these failures open no message box.
    EXPECT_TRUE(script->Transcript().empty());
}

TEST_F(DownloadTest, ANameThatIsNoFileIsRefusedBeforeAnyRequest)
{
    auto script = ScriptedInteraction::Install();
    // The first URL has no last segment; the other two would name the temporary folder itself and
    // its parent.
    for (const char* url : {"/maps/", "/maps/.", "/maps/.."}) {
        std::string target;
        EXPECT_EQ(CDownLoadInternetFile::DownLoadFile(Url(url), &target, 0, 0), 0) << url;
        EXPECT_TRUE(target.empty());
    }
    std::string target;
    // The last segment here would do as a file name, so the refusal can't come from the name check
    // above.
    EXPECT_EQ(CDownLoadInternetFile::DownLoadFile("file:///etc/passwd", &target, 0, 0), 0);
    EXPECT_TRUE(server.Paths().empty());
    EXPECT_EQ(FilesIn(Temp()), 0);
}

// The dialog's hidden cancel button, pressed while the transfer runs.
void PressCancelSoon()
{
    // The timer fires once, when events are next processed, so this is called just before
    // DownLoadFile, which pumps them while it waits. The test holds no pointer to the dialog and
    // finds it by type among the visible windows. If none is visible at that moment, nothing is
    // pressed.
    QTimer::singleShot(0, [] {
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* dialog = dynamic_cast<CDownloadProgressDlg*>(widget); dialog && dialog->isVisible())
                dialog->OnCancelDownload();
    });
}

TEST_F(DownloadTest, ACancelConfirmedLeavesTheTarget)
{
    auto script = ScriptedInteraction::Install();
    const std::string kept = (Root() / "kept.xmp").string();
    std::ofstream(kept) << "old";
    std::string target = kept;
    script->AnswerMsgBox(forms::vbYes);
    PressCancelSoon();
    EXPECT_EQ(CDownLoadInternetFile::DownLoadFile(Url("/maps/city.xmp"), &target, 1, 0), 0);
    // ASSERT, because the lines below index the first entry.
    ASSERT_EQ(script->Transcript().size(), 1u);
    EXPECT_EQ(script->Transcript()[0].text, "취소하시겠습니까?");
    EXPECT_EQ(script->Transcript()[0].title, "다운로드");
    EXPECT_EQ(script->Transcript()[0].buttons(), forms::vbYesNo);
    EXPECT_EQ(target, kept);
    EXPECT_EQ(ReadAll(kept), "old");
    EXPECT_EQ(FilesIn(Root()), 3);

    script->AnswerMsgBox(forms::vbNo);
    PressCancelSoon();
    // Answering No lets the same transfer run on to its end, so the call returns 1 and the file is
    // replaced.
    EXPECT_EQ(CDownLoadInternetFile::DownLoadFile(Url("/maps/city.xmp"), &target, 1, 0), 1);
    EXPECT_EQ(ReadAll(kept), body);
}

TEST_F(DownloadTest, IntoMemory)
{
    auto script = ScriptedInteraction::Install();
    std::vector<std::uint8_t> buffer(60000, 0);
    // The memory form returns the number of bytes received, 50000, not 1, and the buffer may be
    // larger than the answer.
    EXPECT_EQ(CDownLoadInternetFile::DownLoadFile(Url("/maps/city.xmp"), buffer.data(), 60000, 1), 50000);
    EXPECT_EQ(std::string(buffer.begin(), buffer.begin() + 50000), body);
    std::vector<std::uint8_t> small(40000, 0xAB);
    EXPECT_EQ(CDownLoadInternetFile::DownLoadFile(Url("/maps/city.xmp"), small.data(), 40000, 0), 0);
    // The body's first byte is 0, so a surviving 0xAB shows that the start of the refused answer
    // wasn't copied into the caller's buffer.
    EXPECT_EQ(small[0], 0xAB);
    EXPECT_TRUE(script->Transcript().empty());
    script->AnswerMsgBox();
    EXPECT_EQ(CDownLoadInternetFile::DownLoadFile(Url("/maps/none"), buffer.data(), 60000, 0), 0);
    EXPECT_EQ(script->Messages(), std::vector<QString>{QString::fromStdString("File Not Found(Url Missing).\n(" + Url("/maps/none") + ")")});
}

// Why a download failed reaches the host, about the URL asked for: a status other than 200 is shown
// (the message it always had) with its status in the log; a transfer past its cap is logged.
TEST_F(DownloadTest, AFailingDownloadsErrorReachesTheHost)
{
    std::vector<std::uint8_t> buffer(60000, 0);
    std::string target = (Root() / "none.xmp").string();
    {
        // The inner scope ends this capture before the next one starts, so each holds the records
        // of a single call.
        DiagnosticCapture told;
        EXPECT_EQ(CDownLoadInternetFile::DownLoadFile(Url("/maps/none.xmp"), &target, 0, 0), 0);
        ASSERT_EQ(told.records.size(), 2u);
        EXPECT_EQ(told.records[0].level, DiagnosticLevel::Reason);
        EXPECT_EQ(told.records[0].file, Url("/maps/none.xmp"));
        EXPECT_EQ(told.records[0].text, "the download failed: HTTP status 404");
        EXPECT_EQ(told.records[1].level, DiagnosticLevel::Message);
        EXPECT_EQ(told.records[1].file, Url("/maps/none.xmp"));
        EXPECT_EQ(told.records[1].text, "File Not Found(Url Missing).");
    }
    DiagnosticCapture told;
    // The size passed, 40000, is the cap, whatever the buffer really holds; the body of 50000
    // bytes exceeds it.
    EXPECT_EQ(CDownLoadInternetFile::DownLoadFile(Url("/maps/city.xmp"), buffer.data(), 40000, 0), 0);
    ASSERT_EQ(told.records.size(), 1u);
    EXPECT_EQ(told.records[0].level, DiagnosticLevel::Reason);
    EXPECT_EQ(told.records[0].file, Url("/maps/city.xmp"));
    // rfind with position 0 tests for a prefix only; the reason after it is left open.
    EXPECT_EQ(told.records[0].text.rfind("the download failed: ", 0), 0u) << told.records[0].text;
}

}  // namespace
