// The program as its user meets it: the frame started as main() starts it, a project opened from the
// work folder, and then every menu item and tool bar button of the frame, the main window and the
// metadata editor, one after the other. Each one has to do something the user can see (a window
// shown, a file written, the project opened or closed) or tell the user in a message; none may let an
// error escape its handler.

#include "tests/app/program/ProgramFixture.h"
#include "tests/support/ScriptedInteraction.h"

#include "app/foundation/DbConnection.h"
#include "app/foundation/ErrorLog.h"
#include "app/foundation/NotBuilt.h"
#include "app/foundation/modGlobal.h"
#include "app/entry/frmTopo.h"
#include "app/metadata/Mainmeta.h"
#include "app/metadata/frmWizard.h"
#include "app/metadata/modControlMeta.h"
#include "app/shell/MainInfo.h"
#include "app/shell/MainMDI.h"
#include "app/pagekit/ProjectTree.h"
#include "app/shell/frmProgramInfo.h"
#include "app/shell/frmTip.h"
#include "outside/webmapserver/WebMapServer.h"
#include "platform/db/Connection.h"
#include "platform/forms/Event.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QTemporaryDir>
#include <algorithm>
#include <gtest/gtest.h>
#include <optional>
#include <ostream>

// Qt texts in test failures as text, not as bytes.
inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

namespace {

// One command as the user gives it: what is ready before it, the dialogs it will show (queued
// answers), the command itself and what the user sees afterwards.
struct Command {
    QString name;
    std::function<void()> before;               // state the command starts from (may be empty)
    std::function<void(ScriptedInteraction&)> answers;  // the dialogs it shows (may be empty)
    std::function<void()> trigger;
    QString message;                             // the start of a message that must be shown, or empty
    std::function<bool()> effect;                // what must be visible afterwards, or empty
};

class UserWalkthrough : public ProgramFixture {
protected:
    static bool MetaWindowShown()
    {
        const Mainmeta* meta = forms::IfLoaded<Mainmeta>();
        return meta && meta->Visible();
    }
    static Mainmeta& Meta() { return forms::Instance<Mainmeta>(); }

    void EnsureSiteOpen()
    {
        if (!SiteShown())
            OpenSite();
    }

    // The topography page opened from the tree with new geology typed in (not saved yet).
    void EditTopographyPage()
    {
        EnsureSiteOpen();
        ProjectTreeView().SetSelectedItem(ProjectTreeView().Nodes("Topology"));
        ProjectTreeView().DblClick.Raise();
        if (frmTopo* page = forms::IfLoaded<frmTopo>())
            page->txtGeology.SetText("편마암");
    }

    static QString StoredGeology(const QString& table)
    {
        return IsDBConnected() ? gConn->Execute("SELECT TGEO_GEOLOGY FROM " + table).Fields(0).ToString() : QString();
    }

    static std::function<void()> Item(forms::Menu& menu)
    {
        return [&menu] { menu.Action().trigger(); };
    }
    static std::function<void()> Button(forms::Toolbar& bar, int index)
    {
        return [&bar, index] { bar.ButtonClick.Raise(bar.Buttons(index)); };
    }

    static void WriteFile(const QString& path, const QByteArray& content)
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
    }

    static bool SiteShown() { return IsDBConnected() && ProjectTreeView().Nodes.Exists("CB001Hole"); }
    static bool NoProject() { return !IsDBConnected() && ProjectTreeView().Nodes.Count() == 0; }

    // A zoom command as the user gives it: the map control's pending picture is drawn first, so that
    // what the command asks of the web map server is its own.
    std::function<void()> Zoom(std::function<void()> trigger)
    {
        return [this, trigger] {
            DrawMap();
            asked = server.Targets().size();
            trigger();
        };
    }
    // The zoom was seen: the map control asked the server for a new picture.
    std::function<bool()> MapAsked()
    {
        return [this] {
            DrawMap();
            return server.Targets().size() > asked;
        };
    }
    // Runs each command on its own and checks what the user sees.
    void Walk(const std::vector<Command>& commands)
    {
        for (const Command& c : commands) {
            SCOPED_TRACE(c.name.toStdString());
            (*ui)->Clear();
            if (c.before)
                c.before();
            (*ui)->Clear();
            escaped.clear();
            const int endedBefore = ended;
            const QStringList loggedBefore = Logged();
            if (c.answers)
                c.answers(**ui);
            else if (!c.message.isEmpty())
                (*ui)->AnswerMsgBox();
            c.trigger();
            QApplication::processEvents();
            EXPECT_TRUE(escaped.isEmpty()) << escaped.join('\n').toStdString();
            EXPECT_TRUE((*ui)->AllAnswered()) << "a dialog the command should have shown did not come";
            const std::vector<QString> messages = (*ui)->Messages();
            QStringList shown;
            for (const ScriptedInteraction::Entry& e : (*ui)->Transcript())
                shown << QString::number(static_cast<int>(e.kind)) + ":" + e.text;
            SCOPED_TRACE("dialogs shown: " + shown.join(" | ").toStdString());
            if (!c.message.isEmpty()) {
                EXPECT_TRUE(std::any_of(messages.begin(), messages.end(),
                                        [&c](const QString& text) { return text.startsWith(c.message); }))
                    << "not told: " << c.message.toStdString();
            }
            if (c.effect) {
                EXPECT_TRUE(c.effect()) << "nothing to see";
            }
            EXPECT_TRUE(!messages.empty() || c.effect || ended > endedBefore) << "the command did nothing visible";
            // A failure is never only logged.
            const QStringList logged = Logged().mid(loggedBefore.size());
            EXPECT_TRUE(logged.isEmpty() || !messages.empty()) << logged.join('\n').toStdString();
        }
    }

    // The texts of the menu items of a menu bar, as "menu/item".
    static QStringList ItemNames(QMenuBar& bar)
    {
        QStringList names;
        for (QAction* menu : bar.actions())
            if (menu->menu())
                for (QAction* item : menu->menu()->actions())
                    names << menu->text() + "/" + item->text();
        return names;
    }

    std::size_t asked = 0;  // requests the server had before a zoom command
};

TEST_F(UserWalkthrough, TheProgramStartsWithTheMainWindowAndItsMenusInTheFrame)
{
    EXPECT_TRUE(frame->windowTitle().startsWith("Borvane 입력시스템 (ver ")) << frame->windowTitle().toStdString();
    QApplication::processEvents();
    // The main window's menus take the place of the frame's own.
    EXPECT_EQ(ItemNames(*frame->menuBar()),
              QStringList({"파일/새 파일", "파일/열기", "파일/저장", "파일/프로젝트 닫기", "파일/종료",
                           "입력/Borvane 현장결과 입력시스템", "입력/Borvane 데이터 관리시스템", "도구/시추주상도",
                           "도구/마법사", "지도제어/전체화면", "지도제어/확대", "지도제어/축소", "도움말/프로그램 정보",
                           "도움말/업그레이드"}));
    const QStringList mainItems = ItemNames(*frame->menuBar());

    // The metadata editor's menus come with it, and go with it.
    Main().child(2).Action().trigger();
    QApplication::processEvents();
    EXPECT_EQ(ItemNames(*frame->menuBar()),
              QStringList({"파일/새 파일", "파일/열기", "파일/저장", "파일/종료", "입력/Borvane 현장결과 입력시스템",
                           "입력/Borvane 데이터 관리시스템"}));
    Meta().child(1).Action().trigger();
    QApplication::processEvents();
    EXPECT_EQ(ItemNames(*frame->menuBar()), mainItems);
    EXPECT_TRUE(escaped.isEmpty()) << escaped.join('\n').toStdString();
}

TEST_F(UserWalkthrough, EveryCommandOfTheMainWindowWithoutAProject)
{
    MainInfo& main = Main();
    const auto button = [&main](int i) { return Button(main.Toolbar, i); };
    const auto item = Item;
    const QString noFile = "열려진 파일이 없습니다";
    const auto cancelSave = [](ScriptedInteraction& s) { s.AnswerSave(QString()); };
    const auto cancelOpen = [](ScriptedInteraction& s) { s.AnswerOpen(QString()); };
    const auto cancelled = [] { return NoProject(); };
    Walk({
        {"파일/새 파일, cancelled", {}, cancelSave, item(main.FileNew), {}, cancelled},
        {"파일/열기, cancelled", {}, cancelOpen, item(main.FileOpen), {}, cancelled},
        {"파일/저장", {}, {}, item(main.FileSave), noFile, cancelled},
        {"파일/프로젝트 닫기", {}, {}, item(main.FileExit), noFile, cancelled},
        {"toolbar 프로젝트 닫기", {}, {}, button(1), noFile, cancelled},
        {"toolbar 새 프로젝트 생성, cancelled", {}, cancelSave, button(2), {}, cancelled},
        {"toolbar 프로젝트 열기, cancelled", {}, cancelOpen, button(3), {}, cancelled},
        {"toolbar 프로젝트 저장", {}, {}, button(4), noFile, cancelled},
        {"도구/시추주상도", {}, {}, item(main.SichuJusangDo), "시추주상도를 그릴 수 없습니다.", {}},
        {"toolbar 시추주상도 보기", {}, {}, button(10), "시추주상도를 그릴 수 없습니다.", {}},
        {"도구/마법사", {}, {}, item(main.Wizard), {}, [] { return forms::IfLoaded<frmWizard>() != nullptr; }},
        {"지도제어/확대", {}, {}, Zoom(item(main.ZoomIn)), {}, MapAsked()},
        {"toolbar 전체", {}, {}, Zoom(button(8)), {}, MapAsked()},
    });
}

TEST_F(UserWalkthrough, EveryCommandOfTheMainWindowWithTheSiteOpen)
{
    MainInfo& main = Main();
    const auto button = [&main](int i) { return Button(main.Toolbar, i); };
    const auto item = Item;
    const auto openSite = [this] { EnsureSiteOpen(); };
    // The topography page shown from the tree, with new geology typed in: "저장" writes it.
    const auto topoPageEdited = [this] {
        EditTopographyPage();
        gConn->Execute("UPDATE GEO_TOPO_GEOLOGY SET TGEO_GEOLOGY = '화강암'");
    };
    const auto geologySaved = [] { return StoredGeology("GEO_TOPO_GEOLOGY") == "편마암"; };
    const auto windowShown = [](auto* form) { return form && form->Visible(); };
    // A new project gets a folder of its own, named as the file.
    const QString newProject = work + "/New/New.mdb";
    const auto newProjectShown = [newProject] {
        return QFile::exists(newProject) && gDBPath == newProject && ProjectTreeView().Nodes.Exists("Project");
    };
    const auto metaShown = [this, &main] { return MetaWindowShown() && !main.Visible(); };
    const auto mainShown = [this, &main] { return main.Visible() && !MetaWindowShown(); };
    const auto boringLogShown = [] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->windowTitle() == "시추주상도" && w->isVisible())
                return true;
        return false;
    };
    const auto selectHole = [openSite] {
        openSite();
        ProjectTreeView().SetSelectedItem(ProjectTreeView().Nodes("CB001Hole"));
        ProjectTreeView().Click.Raise();
    };
    const auto showMeta = [this, &main] { main.child(2).Action().trigger(); };
    const auto closeProject = [] { forms::Instance<MainInfo>().CloseProject(); };

    Walk({
        {"파일/새 파일", closeProject, [&](ScriptedInteraction& s) { s.AnswerSave(work + "/New.mdb"); }, item(main.FileNew), {},
         newProjectShown},
        {"파일/열기", closeProject, [&](ScriptedInteraction& s) { s.AnswerOpen(site); }, item(main.FileOpen), {},
         [] { return SiteShown(); }},
        {"파일/저장", topoPageEdited, {}, item(main.FileSave), {}, geologySaved},
        {"파일/프로젝트 닫기", openSite, {}, item(main.FileExit), {}, [] { return NoProject(); }},
        {"입력/Borvane 데이터 관리시스템", openSite, {}, item(main.child(2)), {}, metaShown},
        {"입력/Borvane 현장결과 입력시스템", showMeta, {}, item(main.child(1)), {}, mainShown},
        {"도구/시추주상도", selectHole, {}, item(main.SichuJusangDo), {}, boringLogShown},
        {"도구/마법사", openSite, {}, item(main.Wizard), {}, [&] { return windowShown(forms::IfLoaded<frmWizard>()); }},
        {"지도제어/전체화면", openSite, {}, Zoom(item(main.FullScreen)), {}, MapAsked()},
        {"지도제어/확대", openSite, {}, Zoom(item(main.ZoomIn)), {}, MapAsked()},
        {"지도제어/축소", openSite, {}, Zoom(item(main.ZoomOut)), {}, MapAsked()},
        {"도움말/프로그램 정보", {}, {}, item(main.ProgramInfo), {},
         [&] { return windowShown(forms::IfLoaded<frmProgramInfo>()); }},
        {"도움말/업그레이드", {}, {}, item(main.UpgradeInfo), {}, [&] { return windowShown(forms::IfLoaded<frmTip>()); }},
        {"파일/종료", {}, {}, item(main.Exit), {}, {}},

        {"toolbar 프로젝트 닫기", openSite, {}, button(1), {}, [] { return NoProject(); }},
        {"toolbar 새 프로젝트 생성", closeProject,
         [&](ScriptedInteraction& s) { s.AnswerSave(work + "/Other.mdb"); }, button(2), {},
         [&] { return QFile::exists(work + "/Other/Other.mdb") && ProjectTreeView().Nodes.Exists("Project"); }},
        {"toolbar 프로젝트 열기", closeProject, [&](ScriptedInteraction& s) { s.AnswerOpen(site); }, button(3), {},
         [] { return SiteShown(); }},
        {"toolbar 프로젝트 저장", topoPageEdited, {}, button(4), {}, geologySaved},
        {"toolbar 축소", openSite, {}, Zoom(button(6)), {}, MapAsked()},
        {"toolbar 확대", openSite, {}, Zoom(button(7)), {}, MapAsked()},
        {"toolbar 전체", openSite, {}, Zoom(button(8)), {}, MapAsked()},
        {"toolbar 시추주상도 보기", selectHole, {}, button(10), {}, boringLogShown},
        {"toolbar 메타데이터 생성마법사", openSite, {}, button(11), {},
         [&] { return windowShown(forms::IfLoaded<frmWizard>()); }},
    });
}

TEST_F(UserWalkthrough, CommandsThatFailTellTheUserAndKeepWhatWasThere)
{
    MainInfo& main = Main();
    const auto item = Item;
    const QString notAProject = work + "/notes.mdb";
    ASSERT_NO_FATAL_FAILURE(WriteFile(notAProject, "not a database"));
    const QString badXml = work + "/bad.xml";
    ASSERT_NO_FATAL_FAILURE(WriteFile(badXml, "<MD_메타데이터><unclosed></MD_메타데이터>"));
    // The topography page shown with new geology typed in, and its table gone from the database.
    const auto topoTableGone = [this] {
        EditTopographyPage();
        gConn->Execute("ALTER TABLE GEO_TOPO_GEOLOGY RENAME TO GEO_TOPO_GONE");
    };
    const auto geologyKept = [] { return StoredGeology("GEO_TOPO_GONE") == "화강암"; };
    const auto showMeta = [this] { Main().child(2).Action().trigger(); };
    const auto documentKept = [] { return gMetaDoc && !gMetaDoc->Xml().contains("unclosed"); };
    const auto onlyOk = [](ScriptedInteraction& s) { s.AnswerMsgBox(); };

    Walk({
        {"파일/열기 of a file that is no project", {}, [&](ScriptedInteraction& s) { s.AnswerOpen(notAProject).AnswerMsgBox(); },
         item(main.FileOpen), "프로젝트 파일을 열 수 없습니다.", [] { return NoProject(); }},
        {"파일/새 파일 named as the template", {}, [&](ScriptedInteraction& s) { s.AnswerSave(work + "/Pelvorn.mdb").AnswerMsgBox(); },
         item(main.FileNew), "Pelvorn.mdb 파일 이름은 사용할수 없습니다.", [] { return NoProject(); }},
        {"파일/저장 with the page's table gone", topoTableGone, onlyOk, item(main.FileSave), {}, geologyKept},
        {"metadata 파일/열기 of a malformed file", showMeta, [&](ScriptedInteraction& s) { s.AnswerOpen(badXml).AnswerMsgBox(); },
         [] { forms::Instance<Mainmeta>().FileOpen.Action().trigger(); }, "문서를 읽어오는 중 오류가 발생했습니다.",
         documentKept},
    });
}

TEST_F(UserWalkthrough, MetadataSaveWithoutAProjectSaysNoFileIsOpen)
{
    Main().child(2).Action().trigger();
    Walk({
        {"metadata 파일/저장", {}, {}, [] { forms::Instance<Mainmeta>().FileSave.Action().trigger(); },
         "열려진 파일이 없습니다", {}},
        {"metadata toolbar 저장 후 압축", {}, {},
         [] { forms::Instance<Mainmeta>().Toolbar.ButtonClick.Raise(forms::Instance<Mainmeta>().Toolbar.Buttons(4)); },
         "열려진 파일이 없습니다", [this] { return QDir(work).entryList({"*.zip"}).isEmpty(); }},
    });
}

TEST_F(UserWalkthrough, EveryCommandOfTheFrameWhileNoChildWindowIsActive)
{
    // With every child window hidden the frame's own menus are there.
    Main().Hide();
    QApplication::processEvents();
    Walk({
        {"입력/Borvane 데이터 관리시스템", {}, {}, [this] { frame->childItem(2)->trigger(); }, {},
         [this] { return MetaWindowShown() && !Main().Visible(); }},
        {"입력/Borvane 현장결과 입력시스템", {}, {}, [this] { frame->childItem(1)->trigger(); }, {},
         [this] { return Main().Visible() && !MetaWindowShown(); }},
        {"파일/종료", {}, {}, [this] { frame->exitItem()->trigger(); }, {}, {}},
    });
    EXPECT_EQ(ended, 1);
}

TEST_F(UserWalkthrough, EveryCommandOfTheMetadataEditor)
{
    OpenSite();
    ASSERT_TRUE(SiteShown());
    Main().child(2).Action().trigger();
    (*ui)->Clear();
    Mainmeta& meta = Meta();
    ASSERT_TRUE(meta.Visible());
    const auto button = [&meta](int i) { return Button(meta.Toolbar, i); };
    const auto item = Item;
    const QString xmlPath = QFileInfo(site).path() + "/Site.xml";
    const QString archive = work + "/Site.zip";
    // A document changed away from the new one: "새 파일" brings the new one back.
    const auto changeDocument = [] { gMetaDoc->DocumentElement().SetAttribute("changed", "yes"); };
    const auto newDocument = [] { return gMetaDoc && !gMetaDoc->Xml().contains("changed=\"yes\""); };
    const auto removeXml = [xmlPath] { QFile::remove(xmlPath); };
    const auto xmlWritten = [xmlPath] { return QFileInfo(xmlPath).size() > 0; };
    const auto saveToOpen = [&meta, xmlPath] {
        // Makes the file the open command reads (anew: a save over a file the document did not come
        // from would ask first).
        QFile::remove(xmlPath);
        meta.FileSave_Click();
    };
    const auto showMain = [this] { Main().child(1).Action().trigger(); };
    const QString archived = "압축이 완료되었습니다. 지반정보를 웹으로 등록 하세요!";

    Walk({
        {"파일/새 파일", changeDocument, {}, item(meta.FileNew), {}, newDocument},
        {"파일/저장", removeXml, {}, item(meta.FileSave), {},
         xmlWritten},
        {"파일/열기", saveToOpen, [xmlPath](ScriptedInteraction& s) { s.AnswerOpen(xmlPath); },
         item(meta.FileOpen), {}, [&meta, xmlPath] { return meta.MetaFilePath() == xmlPath; }},
        {"입력/Borvane 현장결과 입력시스템", {}, {}, item(meta.child(1)), {},
         [this] { return Main().Visible() && !MetaWindowShown(); }},
        {"입력/Borvane 데이터 관리시스템", showMain, {}, item(meta.child(2)), {},
         [this] { return MetaWindowShown() && !Main().Visible(); }},
        {"검색", {}, {}, [&meta] { meta.cmdSearch.Click.Raise(); }, kNotBuiltMessage, {}},
        {"파일/종료", {}, {}, item(meta.Exit), {}, {}},

        {"toolbar 새 파일", changeDocument, {}, button(1), {}, newDocument},
        {"toolbar 열기", saveToOpen, [xmlPath](ScriptedInteraction& s) { s.AnswerOpen(xmlPath); },
         button(2), {}, [&meta, xmlPath] { return meta.MetaFilePath() == xmlPath; }},
        {"toolbar 저장", removeXml, {}, button(3), {}, xmlWritten},
        {"toolbar 저장 후 압축", removeXml,
         [](ScriptedInteraction& s) { s.AnswerMsgBox(forms::vbYes).AnswerMsgBox(); }, button(4),
         archived, [archive, xmlWritten] { return xmlWritten() && QFileInfo(archive).size() > 0 && IsDBConnected(); }},
    });
}

}  // namespace
