#include "tests/app/foundation/FoundationFixture.h"
#include "tests/app/foundation/TemplateCopy.h"
#include "tests/support/ScriptedInteraction.h"

#include "app/foundation/DbConnection.h"
#include "app/foundation/SystemPaths.h"
#include "app/foundation/modGlobal.h"
#include "app/shell/MainInfo.h"
#include "app/shell/MainMDI.h"
#include "app/shell/MetaWindow.h"
#include "platform/settings/clsINIReader.h"

#include <QDir>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QTest>
#include <memory>

namespace {

// A program folder and a home folder in a temporary folder; the frame is made by each test.
class StartUpTest : public FoundationFixture {
protected:
    void SetUp() override
    {
        FoundationFixture::SetUp();
        savedHome = qgetenv("HOME");
        home = dir.filePath("home");
        QDir().mkpath(home);
        qputenv("HOME", home.toLocal8Bit());
        gIniReader.reset();
    }

    void TearDown() override
    {
        forms::UnloadAll();
        frame.reset();
        gIniReader.reset();
        gUseGraphImages = false;
        qputenv("HOME", savedHome);
        FoundationFixture::TearDown();
    }

    void WriteIni(const QByteArray& content)
    {
        QFile f(programDir + "/Server.ini");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
    }

    MainMDI& Frame()
    {
        if (!frame)
            frame = std::make_unique<MainMDI>();
        return *frame;
    }

    // The frame shown at 1000×700 and started with a Server.ini naming the web map server.
    void StartShown()
    {
        ASSERT_NO_FATAL_FAILURE(WriteIni("# 설정\nWebMapServer || http://127.0.0.1:8088/\n"));
        Frame().resize(1000, 700);
        Frame().show();
        ASSERT_TRUE(Frame().Start());
    }

    // The captions of the frame's menu bar as it shows now.
    QStringList MenuBarCaptions()
    {
        QStringList captions;
        for (QAction* a : Frame().menuBar()->actions())
            captions << a->text();
        return captions;
    }

    QString home;
    QByteArray savedHome;
    std::unique_ptr<MainMDI> frame;
};

TEST_F(StartUpTest, StartsTheFrameWithTheMainWindowMaximised)
{
    auto ui = ScriptedInteraction::Install();
    ASSERT_NO_FATAL_FAILURE(StartShown());

    EXPECT_TRUE(gLogFormErrors);
    EXPECT_TRUE(gLogModuleErrors);
    EXPECT_TRUE(gUseGraphImages);
    ASSERT_TRUE(gIniReader);
    EXPECT_EQ(gIniReader->getValue("webmapserver"), "http://127.0.0.1:8088/");
    EXPECT_EQ(gIniReader->INIFileName(), programDir + "/Server.ini");
    EXPECT_TRUE(QDir(home + "/ObrikWork").exists());
    EXPECT_FALSE(gConn);

    EXPECT_EQ(Frame().windowTitle(), "Borvane 입력시스템 (ver 6.4.8)");
    MainInfo* main = forms::IfLoaded<MainInfo>();
    ASSERT_NE(main, nullptr);
    EXPECT_TRUE(main->Visible());
    EXPECT_EQ(main->WindowState(), forms::vbMaximized);
    auto* sub = qobject_cast<QMdiSubWindow*>(&main->Outer());
    ASSERT_NE(sub, nullptr);
    EXPECT_EQ(sub->mdiArea(), &Frame().MdiArea());
    // The maximized window takes the area's size once the area has laid it out; the deadline only
    // guards a window that never does.
    QTRY_COMPARE_WITH_TIMEOUT(sub->size(), Frame().MdiArea().viewport()->size(), 10000);
    EXPECT_EQ(MetaWindowIfLoaded(), nullptr);
    // The active main window's menus take the place of the frame's.
    EXPECT_EQ(MenuBarCaptions(), QStringList({"파일", "입력", "도구", "지도제어", "도움말"}));
    EXPECT_FALSE(main->MenuBar().isVisible());
    EXPECT_TRUE(ui->Transcript().empty());

    // An existing work folder is kept as it is.
    QFile marker(home + "/ObrikWork/keep.txt");
    ASSERT_TRUE(marker.open(QIODevice::WriteOnly));
    marker.close();
    gIniReader.reset();
    Frame().MDIForm_Load();
    EXPECT_TRUE(QFile::exists(home + "/ObrikWork/keep.txt"));
}

// The restore button of the maximised main window gives it the frame's area, not the few pixels it was
// made with.
TEST_F(StartUpTest, TheMainWindowRestoredFromMaximisedShowsWhole)
{
    auto ui = ScriptedInteraction::Install();
    ASSERT_NO_FATAL_FAILURE(StartShown());
    MainInfo* main = forms::IfLoaded<MainInfo>();
    ASSERT_NE(main, nullptr);
    auto* sub = qobject_cast<QMdiSubWindow*>(&main->Outer());
    ASSERT_NE(sub, nullptr);
    QTRY_COMPARE_WITH_TIMEOUT(sub->size(), Frame().MdiArea().viewport()->size(), 10000);
    sub->showNormal();
    EXPECT_EQ(main->WindowState(), forms::vbNormal);
    const QSize area = Frame().MdiArea().viewport()->size();
    EXPECT_GE(sub->width(), sub->minimumSizeHint().width());
    EXPECT_GE(sub->height(), sub->minimumSizeHint().height());
    EXPECT_GE(sub->width(), area.width() / 2) << sub->width();
    EXPECT_GE(sub->height(), area.height() / 2) << sub->height();
    EXPECT_TRUE(QRect(QPoint(0, 0), area).contains(sub->geometry()));
    // Maximised again, it fills the area as before.
    sub->showMaximized();
    QTRY_COMPARE_WITH_TIMEOUT(sub->size(), Frame().MdiArea().viewport()->size(), 10000);
    EXPECT_TRUE(ui->Transcript().empty());
}

TEST_F(StartUpTest, ChildMenuSwitchesBetweenTheTwoWindows)
{
    auto ui = ScriptedInteraction::Install();
    ASSERT_NO_FATAL_FAILURE(WriteIni("a || 1\n"));
    ASSERT_NO_FATAL_FAILURE(CopyMetadataProgramFiles(savedProgramDir, programDir));
    Frame().show();
    ASSERT_TRUE(Frame().Start());
    MainInfo& main = forms::Instance<MainInfo>();
    EXPECT_EQ(Frame().childItem(1)->text(), "Borvane 현장결과 입력시스템");
    EXPECT_EQ(Frame().childItem(2)->text(), "Borvane 데이터 관리시스템");
    EXPECT_EQ(Frame().exitItem()->text(), "종료");

    Frame().childItem(2)->trigger();
    ASSERT_NE(MetaWindowIfLoaded(), nullptr);
    EXPECT_FALSE(main.Visible());
    EXPECT_TRUE(MetaWindow().Visible());
    // The frame's item connects nothing itself: the metadata window's load reads the template, read-only.
    ASSERT_TRUE(gConn);
    EXPECT_TRUE(gConn->ReadOnly());
    EXPECT_EQ(gConn->FilePath(), TemplateDatabasePath());
    EXPECT_EQ(MenuBarCaptions(), QStringList({"파일", "입력"}));  // the metadata window's menus

    Frame().child_Click(1);
    EXPECT_TRUE(main.Visible());
    EXPECT_FALSE(MetaWindow().Visible());
    EXPECT_EQ(MenuBarCaptions().size(), 5);
    Frame().child_Click(1);  // already shown: stays shown
    EXPECT_TRUE(main.Visible());
    Frame().child_Click(7);  // any other value does nothing
    EXPECT_TRUE(main.Visible());
}

TEST_F(StartUpTest, ExitEndsTheProgramThroughItsHook)
{
    int ended = 0;
    auto saved = MainMDI::EndProgram();
    MainMDI::EndProgram() = [&] { ++ended; };
    Frame().exitItem()->trigger();
    MainMDI::EndProgram() = saved;
    EXPECT_EQ(ended, 1);
}

// The program unloads the child windows before the frame goes; a frame destroyed first (a test's or an
// early end's teardown) takes its loaded children with it, in either window order, without a crash.
TEST_F(StartUpTest, DestroyingTheFrameWithItsChildWindowsLoadedIsSafe)
{
    for (const int shown : {1, 2}) {
        SCOPED_TRACE(shown);
        auto ui = ScriptedInteraction::Install();
        ASSERT_NO_FATAL_FAILURE(WriteIni("a || 1\n"));
        ASSERT_NO_FATAL_FAILURE(CopyMetadataProgramFiles(savedProgramDir, programDir));
        Frame().show();
        ASSERT_TRUE(Frame().Start());
        Frame().child_Click(2);   // loads the metadata window too
        Frame().child_Click(shown);
        ASSERT_NE(forms::IfLoaded<MainInfo>(), nullptr);
        ASSERT_NE(MetaWindowIfLoaded(), nullptr);

        frame.reset();
        QCoreApplication::processEvents();
        EXPECT_EQ(MainMDI::Frame(), nullptr);
        EXPECT_EQ(forms::IfLoaded<MainInfo>(), nullptr);
        EXPECT_EQ(MetaWindowIfLoaded(), nullptr);
        EXPECT_TRUE(forms::Forms().empty());
        EXPECT_FALSE(gConn);

        // A new frame starts afresh.
        Frame().show();
        ASSERT_TRUE(Frame().Start());
        ASSERT_NE(forms::IfLoaded<MainInfo>(), nullptr);
        forms::UnloadAll();
        frame.reset();
    }
}

TEST_F(StartUpTest, AChildFormOwnedElsewhereOutlivesTheFrame)
{
    forms::Form own(QStringLiteral("frmOwn"));
    Frame().AddChild(own);
    own.Show();
    ASSERT_NE(qobject_cast<QMdiSubWindow*>(&own.Outer()), nullptr);
    frame.reset();
    EXPECT_EQ(own.parentWidget(), nullptr);
    EXPECT_EQ(&own.Outer(), &own);
    EXPECT_TRUE(own.IsLoaded());
}

TEST_F(StartUpTest, AFailingStartShowsTheReasonAndNoWindow)
{
    struct Case {
        const char* what;
        QByteArray ini;  // empty: no file at all
        QString reason;
    };
    const std::vector<Case> cases{
        {"missing file", {}, "Server.ini"},
        {"key twice", "Server || a\nSERVER || b\n", "\"SERVER\" occurs twice"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(programDir + "/Server.ini");
        if (!c.ini.isEmpty()) {
            ASSERT_NO_FATAL_FAILURE(WriteIni(c.ini));
        }
        gIniReader.reset();
        auto ui = ScriptedInteraction::Install();
        ui->AnswerMsgBox(forms::vbOK);
        EXPECT_FALSE(Frame().Start());
        ASSERT_EQ(ui->Transcript().size(), 1u);
        const auto& box = ui->Transcript().front();
        EXPECT_TRUE(box.text.startsWith("프로그램을 시작할 수 없습니다.")) << box.text.toStdString();
        EXPECT_TRUE(box.text.contains(programDir + "/Server.ini")) << box.text.toStdString();
        EXPECT_TRUE(box.text.contains(c.reason)) << box.text.toStdString();
        EXPECT_EQ(box.title, "오류");
        EXPECT_EQ(box.icon(), forms::vbCritical);
        EXPECT_EQ(forms::IfLoaded<MainInfo>(), nullptr);
        EXPECT_FALSE(gIniReader);
    }
}

TEST(FrameCaption, VersionNumbersAsTheCaptionWritesThem)
{
    EXPECT_EQ(FrameCaption(6, 4, 8), "Borvane 입력시스템 (ver 6.4.8)");
    EXPECT_EQ(FrameCaption(6, 4, 0), "Borvane 입력시스템 (ver 6.4)");
    EXPECT_EQ(FrameCaption(6, 0, 0), "Borvane 입력시스템 (ver 6.)");
    EXPECT_EQ(FrameCaption(6, 0, 3), "Borvane 입력시스템 (ver 6..3)");
    EXPECT_EQ(FrameCaption(7, 12, 1), "Borvane 입력시스템 (ver 7.12.1)");
}

// A picture of the started frame, to look at how the windows and their Korean texts render:
//   BORVANE_SCREENSHOT_DIR=/tmp/shots build/tests/app_shell_tests --gtest_filter='StartUpTest.Screenshot*'
TEST_F(StartUpTest, ScreenshotOfTheStartedFrame)
{
    auto ui = ScriptedInteraction::Install();
    ASSERT_NO_FATAL_FAILURE(WriteIni("a || 1\n"));
    // In the order the program starts: the frame shows once the start-up has succeeded.
    Frame().resize(1100, 750);
    ASSERT_TRUE(Frame().Start());
    Frame().show();
    MainInfo& main = forms::Instance<MainInfo>();
    EXPECT_EQ(main.WindowState(), forms::vbMaximized);
    QTRY_COMPARE_WITH_TIMEOUT(main.Outer().size(), Frame().MdiArea().viewport()->size(), 10000);
    const QPixmap shot = Frame().grab();
    ASSERT_FALSE(shot.isNull());
    const QString folder = qEnvironmentVariable("BORVANE_SCREENSHOT_DIR");
    if (!folder.isEmpty()) {
        ASSERT_TRUE(QDir().mkpath(folder));
        EXPECT_TRUE(shot.save(folder + "/shell_frame.png"));
    }
}

}  // namespace
