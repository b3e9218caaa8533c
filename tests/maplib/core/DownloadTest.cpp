// The general downloads into a file and into memory, and their progress dialog.
#include "maplib/core/CDownLoadInternetFile.h"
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

std::string ReadAll(const fs::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

class DownloadTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        inet::SetDefaultTimeouts({.connectMs = 2000, .totalMs = 10000, .lowSpeedBytes = 1000, .lowSpeedSeconds = 1});
        fs::create_directories(Served() / "maps");
        body.resize(50000);
        for (std::size_t i = 0; i < body.size(); ++i)
            body[i] = static_cast<char>(i * 7);
        std::ofstream(Served() / "maps" / "city.xmp", std::ios::binary) << body;
        fs::create_directories(Temp());
        previousTemp = qgetenv("TMPDIR");
        qputenv("TMPDIR", QByteArray::fromStdString(Temp().string()));
    }
    void TearDown() override
    {
        if (previousTemp.isNull())
            qunsetenv("TMPDIR");
        else
            qputenv("TMPDIR", previousTemp);
        inet::SetDefaultTimeouts({});
    }
    fs::path Root() const { return folder.path().toStdString(); }
    fs::path Served() const { return Root() / "served"; }
    fs::path Temp() const { return Root() / "temp"; }
    std::string Url(const std::string& path) const { return server.BaseUrl() + path; }
    // The files of a folder other than the ones named.
    static int FilesIn(const fs::path& path) { return static_cast<int>(std::distance(fs::directory_iterator(path), fs::directory_iterator())); }

    QTemporaryDir folder;
    QByteArray previousTemp;
    std::string body;
    TestHttpServer server{(fs::path(folder.path().toStdString()) / "served").string()};
};

TEST_F(DownloadTest, AnEmptyTargetIsTheTemporaryFolderAndTheUrlsName)
{
    auto script = ScriptedInteraction::Install();
    std::string target;
    EXPECT_EQ(CDownLoadInternetFile::DownLoadFile(Url("/maps/city.xmp"), &target, 0, 0), 1);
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
    EXPECT_EQ(ReadAll(target), body);
}

TEST_F(DownloadTest, TheSaveDialogChoosesThePath)
{
    auto script = ScriptedInteraction::Install();
    std::string target;
    script->AnswerSave("");
    EXPECT_EQ(CDownLoadInternetFile::DownLoadFile(Url("/maps/city.xmp"), &target, 0, 1), 0);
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
    script->AnswerMsgBox();
    EXPECT_EQ(CDownLoadInternetFile::DownLoadFile(Url("/maps/none.xmp"), &target, 0, 0), 0);
    EXPECT_TRUE(target.empty());
    EXPECT_EQ(script->Messages(), std::vector<QString>{"File Not Found(Url Missing)."});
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
        std::string target = kept;
        EXPECT_EQ(CDownLoadInternetFile::DownLoadFile(Url("/maps/city.xmp"), &target, 0, 0), 0);
        EXPECT_EQ(target, kept);
        EXPECT_EQ(ReadAll(kept), "old");
        EXPECT_EQ(FilesIn(Root()), 3);
    }
    std::string target = kept;
    const std::string down = "http://127.0.0.1:" + std::to_string(TestHttpServer::ClosedPort()) + "/maps/city.xmp";
    EXPECT_EQ(CDownLoadInternetFile::DownLoadFile(down, &target, 0, 0), 0);
    EXPECT_EQ(target, kept);
    EXPECT_TRUE(script->Transcript().empty());
}

TEST_F(DownloadTest, ANameThatIsNoFileIsRefusedBeforeAnyRequest)
{
    auto script = ScriptedInteraction::Install();
    for (const char* url : {"/maps/", "/maps/.", "/maps/.."}) {
        std::string target;
        EXPECT_EQ(CDownLoadInternetFile::DownLoadFile(Url(url), &target, 0, 0), 0) << url;
        EXPECT_TRUE(target.empty());
    }
    std::string target;
    EXPECT_EQ(CDownLoadInternetFile::DownLoadFile("file:///etc/passwd", &target, 0, 0), 0);
    EXPECT_TRUE(server.Paths().empty());
    EXPECT_EQ(FilesIn(Temp()), 0);
}

// The dialog's hidden cancel button, pressed while the transfer runs.
void PressCancelSoon()
{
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
    ASSERT_EQ(script->Transcript().size(), 1u);
    EXPECT_EQ(script->Transcript()[0].text, "취소하시겠습니까?");
    EXPECT_EQ(script->Transcript()[0].title, "다운로드");
    EXPECT_EQ(script->Transcript()[0].buttons(), forms::vbYesNo);
    EXPECT_EQ(target, kept);
    EXPECT_EQ(ReadAll(kept), "old");
    EXPECT_EQ(FilesIn(Root()), 3);

    script->AnswerMsgBox(forms::vbNo);
    PressCancelSoon();
    EXPECT_EQ(CDownLoadInternetFile::DownLoadFile(Url("/maps/city.xmp"), &target, 1, 0), 1);
    EXPECT_EQ(ReadAll(kept), body);
}

TEST_F(DownloadTest, IntoMemory)
{
    auto script = ScriptedInteraction::Install();
    std::vector<std::uint8_t> buffer(60000, 0);
    EXPECT_EQ(CDownLoadInternetFile::DownLoadFile(Url("/maps/city.xmp"), buffer.data(), 60000, 1), 50000);
    EXPECT_EQ(std::string(buffer.begin(), buffer.begin() + 50000), body);
    std::vector<std::uint8_t> small(40000, 0xAB);
    EXPECT_EQ(CDownLoadInternetFile::DownLoadFile(Url("/maps/city.xmp"), small.data(), 40000, 0), 0);
    EXPECT_EQ(small[0], 0xAB);
    EXPECT_TRUE(script->Transcript().empty());
    script->AnswerMsgBox();
    EXPECT_EQ(CDownLoadInternetFile::DownLoadFile(Url("/maps/none"), buffer.data(), 60000, 0), 0);
    EXPECT_EQ(script->Messages(), std::vector<QString>{"File Not Found(Url Missing)."});
}

QString TextOf(const CDownloadProgressDlg& dialog, int id) { return static_cast<QLabel*>(dialog.Control(id))->text(); }

TEST(DownloadProgressDlg, TemplateTexts)
{
    CDownloadProgressDlg dialog;
    dialog.Create();
    EXPECT_EQ(TextOf(dialog, CDownloadProgressDlg::IDC_FILENAME), "AAA.XIB");
    EXPECT_EQ(TextOf(dialog, CDownloadProgressDlg::IDC_ELAPSED), "00:00 ");
    EXPECT_EQ(TextOf(dialog, CDownloadProgressDlg::IDC_BYTES), "( 0 MB 중 0 MB 복사)");
    EXPECT_TRUE(dialog.Control(CDownloadProgressDlg::IDC_PROGRESS)->isVisible());
    EXPECT_TRUE(dialog.Control(CDownloadProgressDlg::IDC_FILENAME)->isVisible());
    for (const int hidden : {CDownloadProgressDlg::IDC_CANCEL_DOWNLOAD, CDownloadProgressDlg::IDC_ELAPSED, CDownloadProgressDlg::IDC_BYTES})
        EXPECT_FALSE(dialog.Control(hidden)->isVisible()) << hidden;
    EXPECT_EQ(dialog.m_bCancel, 0);
    dialog.DestroyWindow();
}

TEST(DownloadProgressDlg, BytesCopiedInMegabytes)
{
    CDownloadProgressDlg dialog;
    dialog.m_nTotal = 3 * 1048576;
    dialog.SetProgressText(3 * 1048576 / 2);
    EXPECT_EQ(TextOf(dialog, CDownloadProgressDlg::IDC_BYTES), "(3.0MB 중 1.5MB 복사)");
}

TEST(DownloadProgressDlg, ElapsedTimeTicks)
{
    CDownloadProgressDlg dialog;
    dialog.StartTimer(72);
    dialog.OnTimer(72);
    EXPECT_EQ(TextOf(dialog, CDownloadProgressDlg::IDC_ELAPSED), "00:01");
    dialog.OnTimer(5);  // another timer: no tick
    for (int tick = 1; tick < 75; ++tick)
        dialog.OnTimer(72);
    EXPECT_EQ(TextOf(dialog, CDownloadProgressDlg::IDC_ELAPSED), "01:15");
    dialog.StopTimer();
}

}  // namespace
