/*
 * Drives the main window through its menu actions, toolbar buttons, tree events and resizes, with
 * fakes in place of the map control, the data pages and the boring-log control. Tests start from
 * the same small project of two boreholes and then read the effects from four records: the calls
 * kept by the map fake, the journal shared by the pages, the transcript of scripted message boxes,
 * and the form-error log. These records accumulate, so a test clears the ones it compares after
 * its preparation and before the step it checks. A message box that is expected has to be given
 * its answer before the command runs.
 */
#include "tests/app/shell/FakeMapControl.h"
#include "tests/app/shell/FakePages.h"
#include "tests/app/shell/RecordingLogControl.h"
#include "tests/app/shell/ShellFixture.h"

#include "app/foundation/DbConnection.h"
#include "app/foundation/ErrorLog.h"
#include "app/foundation/HoleNumbering.h"
#include "app/foundation/NotBuilt.h"
#include "app/foundation/ProjectHousekeeping.h"
#include "app/shell/MetaWindow.h"
#include "app/shell/frmProgramInfo.h"
#include "app/shell/frmTip.h"
#include "platform/settings/Settings.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QTemporaryDir>

namespace {

// Fixture for the tests below. Base set-up runs first and base tear-down last, so the project, the
// tree and the fakes exist only inside the lifetime of the shell project.
class MainWindowTest : public ShellProject {
protected:
    void SetUp() override
    {
        ShellProject::SetUp();
        Project("현장", 2, 0);
        Header("P0142CB001", "A-1");
        // The null name is deliberate: the click test expects this hole to become current with an
        // empty name.
        Header("P0142CB002", nullptr);
        // The two holes differ on purpose. The double-click cases rely on it: CB001Lab opens a
        // page, while CB002Lab opens none.
        Selection("P0142CB001", 1, {0, 1, 0, 0, 0, 0, 0, 0, 0});
        Selection("P0142CB002", 0, {});
        LoadProjectTree("None");
        // Lets the tests use the form log in both directions: a line is expected after a failure,
        // and an empty log after a command that worked.
        gLogFormErrors = true;
        map = new FakeMapControl;
        // The fixture keeps a plain pointer for reading the calls and never deletes the control
        // itself.
        Main().SetMapControl(map);
        // Drops whatever attaching the control recorded, because tests compare the calls with
        // complete lists.
        map->calls.clear();
        Journal().clear();
    }

    void TearDown() override
    {
        // The fake pages go before the base fixture takes down the project they were used with.
        pages.reset();
        ShellProject::TearDown();
    }

    // One static list serves all fake pages, so it shows the order of calls between pages. Being
    // static it also outlives a test, which is why SetUp clears it.
    static QStringList& Journal() { return FakePageBase::Journal(); }

    static void Click(const QString& key)
    {
        // The event is raised without a node as argument, so the selection has to be set first; it
        // is the only thing that tells the handler which node was meant.
        Tree().SetSelectedItem(Node(key));
        Tree().Click.Raise();
    }
    static void DoubleClick(const QString& key)
    {
        Tree().SetSelectedItem(Node(key));
        Tree().DblClick.Raise();
    }

    static QStringList FormLog() { return ErrLogEntries(kFormLogFile); }

    // The message box of a failed boring-log command: `head` and then the reason, the program's title.
    static void ExpectFailureBox(const ScriptedInteraction::Entry& box, const QString& head, int icon)
    {
        EXPECT_TRUE(box.text.startsWith(head + "\r\n")) << box.text.toStdString();
        // The 2 stands for the line break after the head: with a head of 10 characters the text
        // must have at least 13, so a box that ends after the break fails.
        EXPECT_GT(box.text.size(), head.size() + 2) << "no reason follows";
        EXPECT_EQ(box.title, forms::AppTitle());
        EXPECT_EQ(box.icon(), icon);
    }

    using Commands = std::vector<std::pair<const char*, std::function<void()>>>;
    // Runs each command with one message box answered and checks that box.
    void EachTellsOnce(const Commands& commands, const std::function<void(const ScriptedInteraction::Entry&)>& check)
    {
        for (const auto& [name, command] : commands) {
            SCOPED_TRACE(name);
            (*ui)->Clear();
            (*ui)->AnswerMsgBox(forms::vbOK);
            command();
            // Stops before front() is used on an empty transcript. The assertion leaves only this
            // helper: the remaining commands are skipped, but the calling test goes on.
            ASSERT_EQ((*ui)->Transcript().size(), 1u);
            check((*ui)->Transcript().front());
        }
    }

    static QString LastFormLogLine()
    {
        const QStringList lines = FormLog();
        // An empty log gives an empty string, so a caller's startsWith check fails as an ordinary
        // expectation instead of reading past the end of the list.
        return lines.isEmpty() ? QString() : lines.back();
    }

    FakeMapControl* map = nullptr;
    // Built together with the fixture, hence before SetUp runs. It is optional so that TearDown
    // can destroy the fakes at a chosen moment rather than with the fixture object.
    std::optional<FakePages> pages{std::in_place};
};

TEST_F(MainWindowTest, MenusAndToolbarAsTheWindowShowsThem)
{
    MainInfo& main = Main();
    QStringList menus;
    // Flattens each menu to one line, title first and then its items in order, such as "지도제어:
    // 전체화면, 확대, 축소". A moved, added or renamed item therefore changes the comparison.
    for (QAction* a : main.MenuBar().actions()) {
        QStringList items;
        for (QAction* item : a->menu()->actions())
            items << item->text();
        menus << a->text() + ": " + items.join(", ");
    }
    EXPECT_EQ(menus, QStringList({"파일: 새 파일, 열기, 저장, 프로젝트 닫기, 종료",
                                  "입력: Borvane 현장결과 입력시스템, Borvane 데이터 관리시스템",
                                  "도구: 시추주상도, 마법사", "지도제어: 전체화면, 확대, 축소",
                                  "도움말: 프로그램 정보, 업그레이드"}));
    QStringList buttons;
    // Buttons count from 1, so the loop includes ButtonCount().
    for (int i = 1; i <= main.Toolbar.ButtonCount(); ++i) {
        const forms::ToolbarButton& b = main.Toolbar.Buttons(i);
        buttons << (b.Style() == forms::tbrSeparator ? QString("-") : b.Caption());
        if (b.Style() != forms::tbrSeparator) {
            // Picture numbers follow the position on the toolbar, separators included. Positions 5
            // and 9 are separators without a checked picture, yet they use up their numbers: the
            // button at 10 shows picture 10, not 8. Inserting a button shifts all pictures after
            // it, and the fixed indexes used in the other tests.
            EXPECT_EQ(b.Image(), i);
            EXPECT_FALSE(main.ImgList_tlb.Picture(i).isNull());
        }
    }
    EXPECT_EQ(buttons, QStringList({"프로젝트 닫기", "새 프로젝트 생성", "프로젝트 열기", "프로젝트 저장", "-", "축소", "확대",
                                    "전체", "-", "시추주상도 보기", "메타데이터 생성마법사"}));
    EXPECT_EQ(main.ImgList_treeview.Count(), 4);
}

TEST_F(MainWindowTest, MapCommandsFromMenusAndToolbar)
{
    MainInfo& main = Main();
    main.ZoomIn.Action().trigger();
    main.ZoomOut.Action().trigger();
    main.FullScreen.Action().trigger();
    // Positions 5 and 9 are separators and must do nothing: the expected list holds six calls,
    // three from the menu and three from buttons 6, 7 and 8.
    for (int i : {6, 7, 8, 5, 9})
        main.Toolbar.ButtonClick.Raise(main.Toolbar.Buttons(i));
    EXPECT_EQ(map->calls, QStringList({"OnZoomIn", "OnZoomOut", "OnZoomFit", "OnZoomOut", "OnZoomIn", "OnZoomFit"}));
    // This action closes the project and not the program: the window is still used afterwards,
    // with no connection and an empty tree.
    main.FileExit.Action().trigger();  // "프로젝트 닫기"
    EXPECT_FALSE(IsDBConnected());
    EXPECT_EQ(Tree().Nodes.Count(), 0);
}

TEST_F(MainWindowTest, BoringLogFromMenuAndToolbarFeedsTheControlAndShowsIt)
{
    MainInfo& main = Main();
    // Without the boring-log plug-in in the program folder the menu item and the button each tell the
    // user, and log the failure.
    EachTellsOnce({{"menu", [&] { main.SichuJusangDo.Action().trigger(); }},
                   {"toolbar", [&] { main.Toolbar.ButtonClick.Raise(main.Toolbar.Buttons(10)); }}},
                  [](const ScriptedInteraction::Entry& box) {
                      ExpectFailureBox(box, "시추주상도 프로그램을 불러올 수 없습니다.", forms::vbExclamation);
                      EXPECT_TRUE(LastFormLogLine().startsWith(" [Err]MainInfo -> SetSichuJusangDo "))
                          << LastFormLogLine().toStdString();
                  });
    ASSERT_EQ(FormLog().size(), 2);

    auto control = std::make_unique<RecordingLogControl>();
    // Taken before the move, which leaves the unique_ptr empty. The test can read the recorder
    // later only because the window keeps the control alive.
    RecordingLogControl* log = control.get();
    main.SetBoringLogControl(std::move(control));
    SetCurrentHoleFromHeader("P0142CB001");
    (*ui)->Clear();
    main.SichuJusangDo.Action().trigger();
    main.Toolbar.ButtonClick.Raise(main.Toolbar.Buttons(10));
    QStringList operations;
    // Keeps the first two words of each call, the operation number and its first argument; a call
    // "3 0 x" would become "3 0". Longer data is not compared here.
    for (const QString& call : log->calls)
        operations << call.section(' ', 0, 1);
    // The argument of operation 2 is copied from the first recorded call, so its value is not
    // checked, only that the second run passes the same one. If nothing was recorded, value(0)
    // gives an empty string and the comparison fails without a crash.
    const QStringList once = {"2 " + log->calls.value(0).section(' ', 1, 1), "3 0", "4 0", "5 0", "6 0", "7"};
    // Menu and button each feed the whole sequence again; the second command does not rely on what
    // the first one left in the control.
    EXPECT_EQ(operations, once + once);
    EXPECT_TRUE(log->isVisible());
    EXPECT_EQ(log->windowTitle(), "시추주상도");
    EXPECT_TRUE((*ui)->Transcript().empty());
    // Still the two lines from the failed attempts above, so the successful runs logged nothing.
    EXPECT_EQ(FormLog().size(), 2);
}

TEST_F(MainWindowTest, BoringLogThatCannotBeDrawnIsToldAndNotShown)
{
    // A control without the operations: the first call fails.
    auto control = std::make_unique<QWidget>();
    QWidget* bare = control.get();
    Main().SetBoringLogControl(std::move(control));
    SetCurrentHoleFromHeader("P0142CB001");
    (*ui)->AnswerMsgBox(forms::vbOK);
    Main().SichuJusangDo.Action().trigger();
    ASSERT_EQ((*ui)->Transcript().size(), 1u);
    // A control that is there but fails is reported as critical, whereas a control that cannot be
    // loaded gets the exclamation icon in the test before.
    ExpectFailureBox((*ui)->Transcript().front(), "시추주상도를 그릴 수 없습니다.", forms::vbCritical);
    EXPECT_FALSE(bare->isVisible());
    // Fatal on purpose, because the next line indexes the first entry.
    ASSERT_EQ(FormLog().size(), 1);
    EXPECT_TRUE(FormLog()[0].startsWith(" [Err]MainInfo -> SetSichuJusangDo "));
}

TEST_F(MainWindowTest, SaveJusangdoTellsWhichPictureWasNotWritten)
{
    // A hole code from a project received from elsewhere that climbs out of the project folder: with
    // a folder "P0142" in the project folder, "P0142/../../Escape.jpg" would land beside it.
    ASSERT_TRUE(QDir().mkpath(projectFolder + "/P0142"));
    const QString outside = QFileInfo(projectFolder).path() + "/Escape.jpg";
    struct Case {
        const char* name;
        QString badHole;      // a third header row
        int failOnSave;       // the save the control fails (-1: none)
        QStringList written;  // the pictures in the project folder afterwards
        QString reason;       // a part of the message's reason
    };
    // Both cases also show that pictures saved before the failure stay: one when the second save
    // fails, two when the third hole is refused. The failing save is counted from 0, so 1 is the
    // second.
    const std::vector<Case> cases{
        {"control fails the second save", "", 1, {"P0142CB001.jpg"}, projectFolder + "/P0142CB002.jpg"},
        {"code that leaves the folder", "P0142/../../Escape", -1, {"P0142CB001.jpg", "P0142CB002.jpg"},
         "'P0142/../../Escape' is not a hole code"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The added row stays in the project for later cases, so a case with a bad code has to
        // come after those that expect only the two regular holes.
        if (!c.badHole.isEmpty())
            Header(c.badHole, "X");
        // Removes the pictures of the previous case, which would otherwise count as written by
        // this one.
        for (const QString& name : QDir(projectFolder).entryList({"*.jpg"}, QDir::Files))
            QFile::remove(projectFolder + "/" + name);
        // Has to follow the extra header row: it puts the project on the map anew, and
        // SaveJusangdo has nothing to save without a hole list.
        ASSERT_TRUE(Main().MoveProject());
        // A new recorder for each case, so that the count of saves behind failOnSave starts again.
        auto control = std::make_unique<RecordingLogControl>();
        control->writeFiles = true;
        control->failOnSave = c.failOnSave;
        Main().SetBoringLogControl(std::move(control));
        (*ui)->Clear();
        (*ui)->AnswerMsgBox(forms::vbOK);
        Main().SaveJusangdo();

        ASSERT_EQ((*ui)->Transcript().size(), 1u);
        const ScriptedInteraction::Entry& box = (*ui)->Transcript().front();
        ExpectFailureBox(box, "시추주상도 그림을 저장할 수 없습니다.", forms::vbCritical);
        EXPECT_TRUE(box.text.contains(c.reason)) << box.text.toStdString();
        // QDir lists by name unless told otherwise, so the comparison does not depend on the order
        // in which the pictures were saved.
        EXPECT_EQ(QDir(projectFolder).entryList({"*.jpg"}, QDir::Files), c.written);
        EXPECT_FALSE(QFile::exists(outside));
        EXPECT_TRUE(LastFormLogLine().startsWith(" [Err]MainInfo -> SaveJusangdo ")) << LastFormLogLine().toStdString();
    }
}

TEST_F(MainWindowTest, SaveJusangdoBeforeAnyHoleListDoesNothing)
{
    // No project with boreholes was put on the map, and the program folder has no boring-log plug-in:
    // nothing is loaded, fed or logged, and the current borehole stays.
    ASSERT_TRUE(Main().HoleList().isEmpty());
    SetCurrentHoleFromHeader("P0142CB002");
    Main().SaveJusangdo();
    EXPECT_TRUE(FormLog().isEmpty()) << FormLog().join('\n').toStdString();
    EXPECT_EQ(gHoleCode, "P0142CB002");
}

TEST_F(MainWindowTest, HelpMenuOpensTheProgramInformation)
{
    Main().ProgramInfo.Action().trigger();
    // Looks for an instance that is already loaded; null means the menu item opened nothing.
    frmProgramInfo* info = forms::IfLoaded<frmProgramInfo>();
    ASSERT_NE(info, nullptr);
    EXPECT_TRUE(info->Visible());
    info->Hide();
}

TEST_F(MainWindowTest, HelpMenuOpensTheUpgradeInformation)
{
    QTemporaryDir settingsDir;
    // Points the settings at a temporary folder, so that the form works with neither the settings
    // of the user nor those of another test.
    settings::SetSettingsFolder(settingsDir.path());
    Main().UpgradeInfo.Action().trigger();
    frmTip* tip = forms::IfLoaded<frmTip>();
    ASSERT_NE(tip, nullptr);
    EXPECT_TRUE(tip->Visible());
    EXPECT_EQ(tip->Caption(), "업그레이드 정보");
    // Unloaded while the temporary folder still exists; the folder is deleted when the test
    // returns.
    forms::Unload<frmTip>();
}

TEST_F(MainWindowTest, FileSaveChecksAndSavesTheVisiblePagesInLoadOrder)
{
    // The load order differs from the order of showing below, and the journal must follow the
    // first. frmTopo is loaded but never shown, so it must not be asked at all.
    for (const char* name : {"frmLayerInfo", "frmTopo", "frmHole", "frmSelectClass", "frmCBR"})
        FakePages::Page(name);  // loaded in this order
    for (const char* name : {"frmHole", "frmLayerInfo", "frmSelectClass", "frmCBR"})
        FakePages::Page(name).Show();

    Main().File_Save();
    // frmSelectClass is visible too but has no entries: saving passes it over. Each page is
    // checked and saved before the next one is checked, so an earlier page is already saved when a
    // later one refuses.
    EXPECT_EQ(Journal(), QStringList({"frmLayerInfo.Check", "frmLayerInfo.Save", "frmHole.Check", "frmHole.Save",
                                      "frmCBR.Check", "frmCBR.Save"}));

    struct Case {
        const char* page;
        bool check, save;
        QStringList journal;
    };
    // A refused check stops before that page's own save, a failed save stops after it, and in both
    // cases no later page is asked. With frmHole refusing, frmLayerInfo has been saved and frmCBR
    // is untouched.
    const std::vector<Case> cases{
        {"frmLayerInfo", false, true, {"frmLayerInfo.Check"}},
        {"frmHole", false, true, {"frmLayerInfo.Check", "frmLayerInfo.Save", "frmHole.Check"}},
        {"frmLayerInfo", true, false, {"frmLayerInfo.Check", "frmLayerInfo.Save"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page);
        // Assigning the whole map, rather than adding to it, removes the refusal set by the
        // previous case.
        FakePageBase::Checks() = {{c.page, c.check}};
        FakePageBase::Saves() = {{c.page, c.save}};
        Journal().clear();
        Main().FileSave.Action().trigger();
        EXPECT_EQ(Journal(), c.journal);
    }

    // With no page visible the save button has nothing to ask, although the pages are still
    // loaded.
    HideDataForms();
    Journal().clear();
    Main().Toolbar.ButtonClick.Raise(Main().Toolbar.Buttons(4));
    EXPECT_TRUE(Journal().isEmpty());
}

TEST_F(MainWindowTest, FileSaveTellsAnErrorThatEscapesAPageAndStops)
{
    for (const char* name : {"frmTopo", "frmHole"})
        FakePages::Page(name).Show();
    FakePageBase::SaveErrors() = {"frmTopo"};
    (*ui)->AnswerMsgBox(forms::vbOK);
    Main().FileSave.Action().trigger();
    // frmHole is visible as well but does not appear: the error ends the whole run, not just the
    // page that raised it.
    EXPECT_EQ(Journal(), QStringList({"frmTopo.Check", "frmTopo.Save"}));
    ASSERT_EQ((*ui)->Transcript().size(), 1u);
    const ScriptedInteraction::Entry& box = (*ui)->Transcript().front();
    // The reason is known here, so the complete text is compared: the fixed sentence, a line
    // break, then the text of the error. The title also differs from the one ExpectFailureBox asks
    // for.
    EXPECT_EQ(box.text, "데이터를 저장할 수 없습니다.\r\ndisk I/O error");
    EXPECT_EQ(box.title, "오류");
    EXPECT_EQ(box.icon(), forms::vbCritical);
    EXPECT_TRUE(LastFormLogLine().startsWith(" [Err]MainInfo -> File_Save ")) << LastFormLogLine().toStdString();
}

TEST_F(MainWindowTest, SaveAndCloseWithoutAProjectSayNoFileIsOpen)
{
    FakePages::Page("frmTopo").Show();
    Main().CloseProject();
    // Cleared after closing, so that only what the four commands do is left to be checked.
    Journal().clear();
    map->calls.clear();
    EachTellsOnce({{"파일/저장", [] { Main().FileSave.Action().trigger(); }},
                   {"toolbar 프로젝트 저장", [] { Main().Toolbar.ButtonClick.Raise(Main().Toolbar.Buttons(4)); }},
                   {"파일/프로젝트 닫기", [] { Main().FileExit.Action().trigger(); }},
                   {"toolbar 프로젝트 닫기", [] { Main().Toolbar.ButtonClick.Raise(Main().Toolbar.Buttons(1)); }}},
                  [](const ScriptedInteraction::Entry& box) { EXPECT_EQ(box.text, "열려진 파일이 없습니다"); });
    EXPECT_TRUE(Journal().isEmpty());
    EXPECT_TRUE(map->calls.isEmpty());
}

TEST_F(MainWindowTest, ZoomCommandsWithoutAMapControlSayTheMapIsNotThere)
{
    // The main window as made without the map plug-in.
    forms::Unload<MainInfo>();
    // Makes a fresh window. The fixture's map pointer belongs to the one just unloaded, so this
    // test must not read its calls.
    MainInfo& main = Main();
    ASSERT_FALSE(main.Vantor2DXGeo.IsSet());
    EachTellsOnce({{"전체화면", [&] { main.FullScreen.Action().trigger(); }},
                   {"확대", [&] { main.ZoomIn.Action().trigger(); }},
                   {"축소", [&] { main.ZoomOut.Action().trigger(); }},
                   {"toolbar 축소", [&] { main.Toolbar.ButtonClick.Raise(main.Toolbar.Buttons(6)); }},
                   {"toolbar 확대", [&] { main.Toolbar.ButtonClick.Raise(main.Toolbar.Buttons(7)); }},
                   {"toolbar 전체", [&] { main.Toolbar.ButtonClick.Raise(main.Toolbar.Buttons(8)); }}},
                  [](const ScriptedInteraction::Entry& box) {
                      EXPECT_EQ(box.text, kNotBuiltMessage);
                      EXPECT_EQ(box.title, "정보");
                      EXPECT_EQ(box.icon(), forms::vbInformation);
                  });
    // A command without a map control is answered with information only and does not count as a
    // form error.
    EXPECT_TRUE(FormLog().isEmpty());
}

TEST_F(MainWindowTest, SingleClickChoosesTheCurrentBorehole)
{
    // The mark is painted by hand, so that the click below has something to take away from the
    // hole that was current before.
    Node("CB002Hole").SetBackColor(forms::vbRed);
    SetCurrentHoleFromHeader("P0142CB002");
    Click("CB001Hole");
    EXPECT_EQ(gHoleCode, "P0142CB001");
    EXPECT_EQ(gHoleName, "A-1");
    EXPECT_EQ(Node("CB002Hole").BackColor(), forms::vbWhite);
    // Three forms of one hole: the tree key is "CB001Hole", the current code "P0142CB001", and the
    // map is given "CB001", without the project's prefix.
    EXPECT_EQ(map->calls, QStringList({"SelectHole CB001"}));

    // A group node: only the previous hole loses its mark.
    Node("CB001Hole").SetBackColor(forms::vbRed);
    Click("Hole");
    EXPECT_EQ(gHoleCode, "P0142CB001");
    EXPECT_EQ(Node("CB001Hole").BackColor(), forms::vbWhite);

    // A Null hole name does not stop the click.
    Click("CB002Hole");
    EXPECT_EQ(gHoleCode, "P0142CB002");
    EXPECT_EQ(gHoleName, "");
    EXPECT_EQ(map->calls.back(), "SelectHole CB002");

    // A current code without a node is passed over.
    SetCurrentHoleFromHeader("Project");
    Click("CB001Hole");
    EXPECT_EQ(gHoleCode, "P0142CB001");

    // A hole without a header row: current with no name (never the name of the hole before); the
    // map selection stays.
    Exec("DELETE FROM GEO_HEADER WHERE HOLE_CODE = 'P0142CB002'");
    map->calls.clear();
    Click("CB002Hole");
    EXPECT_EQ(gHoleCode, "P0142CB002");
    EXPECT_EQ(gHoleName, "");
    EXPECT_TRUE(map->calls.isEmpty());
    EXPECT_TRUE(FormLog().isEmpty());
}

TEST_F(MainWindowTest, DoubleClickOpensThePageBehindTheNode)
{
    struct Case {
        QString key;
        QStringList journal;  // what the page was asked
        QString shown;        // the one visible page afterwards
        QString holeCode;     // gHoleCode afterwards
    };
    // Nodes below CB001 also make that hole current, while Project and Topology leave CB002 as it
    // was.
    const std::vector<Case> cases{
        {"Project", {"frmProject.Setting"}, "frmProject", "P0142CB002"},
        {"Topology", {"frmTopo.Setting"}, "frmTopo", "P0142CB002"},
        {"CB001Hole", {"frmHole.Setting"}, "frmHole", "P0142CB001"},
        {"CB001Class", {"frmSelectClass.Setting"}, "frmSelectClass", "P0142CB001"},
        {"CB001Layer", {"frmLayerInfo.Setting"}, "frmLayerInfo", "P0142CB001"},
        {"CB001Lab", {"frmLabInfo.Setting"}, "frmLabInfo", "P0142CB001"},
        {"CB001Sample", {"frmSampleInfo.Setting"}, "frmSampleInfo", "P0142CB001"},
        {"CB001Meterial", {"frmMeterial.Setting"}, "frmMeterial", "P0142CB001"},
        {"CB001Sandput", {"frmCBR.Setting"}, "frmCBR", "P0142CB001"},
        // Nodes that open nothing: every page is hidden and the current borehole stays.
        {"Hole", {}, "frmTopo", "P0142CB002"},  // the group of all boreholes: not even hidden
        {"projectName", {}, "", "P0142CB002"},
        {"CB001Sand", {}, "", "P0142CB002"},
        {"CB001Sandgrain", {}, "", "P0142CB002"},  // test not selected (picture 4)
        {"CB002Lab", {}, "", "P0142CB002"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key.toStdString());
        HideDataForms();
        // Every case starts with one visible page and CB002 as the current hole. This makes a page
        // left standing, as for "Hole", distinguishable from all pages hidden, and a changed hole
        // from an unchanged one.
        FakePages::Page("frmTopo").Show();
        SetCurrentHoleFromHeader("P0142CB002");
        Journal().clear();
        DoubleClick(c.key);
        // Leaving a visible page may check and save it first. Those entries are left out, so the
        // comparison covers only what the opened page was asked.
        QStringList asked;
        for (const QString& line : Journal())
            if (!line.endsWith(".Check") && !line.endsWith(".Save"))
                asked << line;
        EXPECT_EQ(asked, c.journal);
        EXPECT_EQ(FakePages::Visible(), c.shown.isEmpty() ? QStringList() : QStringList({c.shown}));
        EXPECT_EQ(gHoleCode, c.holeCode);
    }
    // The handler is public: the data pages reach it on the main window.
    HideDataForms();
    Tree().SetSelectedItem(Node("CB001Layer"));
    Main().TreeView_DblClick();
    EXPECT_EQ(FakePages::Visible(), QStringList({"frmLayerInfo"}));
    EXPECT_TRUE(FormLog().isEmpty());
}

TEST_F(MainWindowTest, LayoutFollowsTheClientSize)
{
    MainInfo& main = Main();
    main.Show();
    // Its load maximises it; a window the window manager keeps maximised is not sized by the program.
    main.SetWindowState(forms::vbNormal);
    main.Move(0, 0, 15000, 9000);
    // Sizes are read only after pending events have run, since the layout follows the resize.
    forms::DoEvents();
    // The expected values are computed from the client area the window really got, because frame
    // and menu take a part of the size asked for.
    const int cw = main.ScaleWidth(), ch = main.ScaleHeight();
    const int tb = main.Toolbar.Height(), sb = main.StatusBar.Height();
    const int tree = main.TreeView.Width();
    EXPECT_EQ(tree, forms::ToTwips(forms::ToPixels(MainInfo::kTreeWidth)));
    // Sends a length through whole pixels and back, as widget geometry does. At 15 twips to the
    // pixel, 80 twips are 5.33 pixels, and 5 pixels come back as 75, so a plain comparison with 80
    // would fail.
    auto twips = [](int t) { return forms::ToTwips(forms::ToPixels(t)); };
    EXPECT_EQ(main.TreeView.Left(), twips(80));
    EXPECT_EQ(main.TreeView.Top(), twips(tb + 80));
    // Leaves 80 above and 500 below. With a client height of 8000 and bars of 600 and 300, the
    // tree gets 6520; the map, computed with 104 in place of 80, gets 6496.
    EXPECT_EQ(main.TreeView.Height(), twips(ch - tb - sb - 80 - 500));
    EXPECT_EQ(main.MapLeft(), twips(tree + 160));
    EXPECT_EQ(main.MapTop(), twips(tb + 80));
    // The 240 is three gaps of 80: left of the tree, between tree and map, and right of the map.
    // With a client width of 10000 and a tree of 3000, the map starts at 3160, is 6760 wide and
    // ends at 9920.
    EXPECT_EQ(main.MapWidth(), twips(cw - tree - 240));
    EXPECT_EQ(main.MapHeight(), twips(ch - tb - sb - 500 - 104));

    // A project is open: a resize keeps the map view. Without one every resize fits the map.
    map->calls.clear();
    main.Move(0, 0, 14000, 8000);
    forms::DoEvents();
    EXPECT_TRUE(map->calls.isEmpty());
    // For the resize, an open project means a database connection, so dropping it is enough to get
    // the other behaviour.
    gConn.reset();
    main.Move(0, 0, 15000, 9000);
    forms::DoEvents();
    // Only the first call is compared, as one move may lead to several resizes. value(0) yields an
    // empty string if there was none.
    EXPECT_EQ(map->calls.value(0), "OnZoomFit");

    // Too small: the tree and the map keep their last place and size.
    const QRect treeBefore = main.TreeView.geometry();
    const int mapWidth = main.MapWidth();
    main.Move(0, 0, 3000, 300);
    forms::DoEvents();
    // Makes sure the window really became too narrow; otherwise the unchanged map width below
    // would prove nothing.
    ASSERT_LT(main.ScaleWidth() - main.TreeView.Width() - 200, 0);
    EXPECT_EQ(main.MapWidth(), mapWidth);
    // The height actually reached depends on the window system, so the tree is compared only when
    // the client area is lower than the two bars.
    if (main.ScaleHeight() - tb - sb < 0) {
        EXPECT_EQ(main.TreeView.geometry(), treeBefore);
    }
}

TEST_F(MainWindowTest, InputMenuSwitchesToTheMetadataWindowAndReconnects)
{
    // A fatal failure inside a helper leaves only the helper; the macro makes it end this test as
    // well.
    ASSERT_NO_FATAL_FAILURE(CopyMetadataProgramFiles(savedProgramDir, programDir));
    MainInfo& main = Main();
    main.Show();
    // Dropped beforehand, so that the connection found after the switch must have been opened by
    // it.
    gConn.reset();
    main.child(2).Action().trigger();
    EXPECT_FALSE(main.Visible());
    ASSERT_NE(MetaWindowIfLoaded(), nullptr);
    EXPECT_TRUE(MetaWindow().Visible());
    ASSERT_TRUE(IsDBConnected());
    EXPECT_EQ(gConn->FilePath(), gDBPath);
    main.child(1).Action().trigger();
    EXPECT_TRUE(main.Visible());
    EXPECT_FALSE(MetaWindow().Visible());
}

TEST_F(MainWindowTest, UnloadingTheWindowClosesTheProject)
{
    FakePages::Page("frmHole").Show();
    // Loaded without being shown: its instance is to survive the closing, while that of frmHole is
    // not.
    FakePages::Page("frmCBR");
    forms::Unload<MainInfo>();
    EXPECT_FALSE(IsDBConnected());
    EXPECT_EQ(LoadedDataPage("frmHole"), nullptr);
    EXPECT_NE(LoadedDataPage("frmCBR"), nullptr);  // laboratory pages keep their instances
    EXPECT_TRUE(gHoleNums.isEmpty());
    // This creates a new window, whose empty tree shows that nothing of the closed project is
    // carried over.
    EXPECT_EQ(forms::Instance<MainInfo>().TreeView.Nodes.Count(), 0);
}

}  // namespace

namespace {

// A picture of the main window with a loaded project tree:
//   BORVANE_SCREENSHOT_DIR=/tmp/shots build/tests/app_shell_tests --gtest_filter='MainWindowTest.Screenshot*'
TEST_F(MainWindowTest, ScreenshotWithAProjectTree)
{
    MainInfo& main = Main();
    main.Show();
    main.Move(0, 0, 13500, 9000);
    Node("CB001Hole").SetExpanded(true);
    EnableHole("P0142CB001");
    // Button 8 fits the map to the window, after the resize above has set its size.
    main.Toolbar.ButtonClick.Raise(main.Toolbar.Buttons(8));
    forms::DoEvents();
    const QPixmap shot = main.grab();
    ASSERT_FALSE(shot.isNull());
    const QString folder = qEnvironmentVariable("BORVANE_SCREENSHOT_DIR");
    // Without the variable no file is written, but the window is still drawn into a picture and
    // checked, so the test is useful in an ordinary run too.
    if (!folder.isEmpty()) {
        ASSERT_TRUE(QDir().mkpath(folder));
        EXPECT_TRUE(shot.save(folder + "/shell_main_window.png"));
    }
}

}  // namespace

