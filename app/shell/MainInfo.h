#pragma once

#include "app/foundation/DataPages.h"
#include "app/foundation/ProjectHousekeeping.h"
#include "app/pagekit/PageHost.h"
#include "platform/dispatch/Dispatch.h"
#include "platform/forms/Forms.h"
#include "platform/fs/LockFile.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

class MainInfo;

// Receives the map control's events (signals with by-reference arguments) for the main window.
class MainInfoMapEvents : public QObject {
    Q_OBJECT
public:
    explicit MainInfoMapEvents(MainInfo& owner) : owner_(owner) {}
public slots:
    void GetCurrentPos(double& x, double& y);
    void GetInsertPos(double& xPos, double& yPos);

private:
    MainInfo& owner_;
};

// The main window: a child window of the frame with the project tree on the left, the map control on
// the right, a tool bar at the top and a status bar at the bottom. One instance for the whole session,
// reached with forms::Instance<MainInfo>(). The pages reach it through the access it installs for them
// (PageHost.h), which also holds its reference position (MidCurPosX, MidCurPosY).
class MainInfo : public forms::Form, public PageHost {
public:
    MainInfo();
    ~MainInfo() override;

    // Pictures of the tree (1 data present, 2 no data yet, 3 group, 4 test not selected) and of the
    // tool bar.
    forms::ImageList ImgList_treeview{QStringLiteral("ImgList_treeview")};
    forms::ImageList ImgList_tlb{QStringLiteral("ImgList_tlb")};

    // Menus, in the order of the menu bar.
    forms::Menu menuFile{*this, QStringLiteral("menuFile"), QStringLiteral("파일")};
    forms::Menu FileNew{menuFile, QStringLiteral("FileNew"), QStringLiteral("새 파일")};
    forms::Menu FileOpen{menuFile, QStringLiteral("FileOpen"), QStringLiteral("열기")};
    forms::Menu FileSave{menuFile, QStringLiteral("FileSave"), QStringLiteral("저장")};
    forms::Menu FileExit{menuFile, QStringLiteral("FileExit"), QStringLiteral("프로젝트 닫기")};
    forms::Menu Exit{menuFile, QStringLiteral("Exit"), QStringLiteral("종료")};
    forms::Menu menuInput{*this, QStringLiteral("menuInput"), QStringLiteral("입력")};
    forms::ControlArray<forms::Menu> child{QStringLiteral("child")};
    forms::Menu menuTool{*this, QStringLiteral("menuTool"), QStringLiteral("도구")};
    forms::Menu SichuJusangDo{menuTool, QStringLiteral("SichuJusangDo"), QStringLiteral("시추주상도")};
    forms::Menu Wizard{menuTool, QStringLiteral("Wizard"), QStringLiteral("마법사")};
    forms::Menu menuMap{*this, QStringLiteral("menuMap"), QStringLiteral("지도제어")};
    forms::Menu FullScreen{menuMap, QStringLiteral("FullScreen"), QStringLiteral("전체화면")};
    forms::Menu ZoomIn{menuMap, QStringLiteral("ZoomIn"), QStringLiteral("확대")};
    forms::Menu ZoomOut{menuMap, QStringLiteral("ZoomOut"), QStringLiteral("축소")};
    forms::Menu menuHelp{*this, QStringLiteral("menuHelp"), QStringLiteral("도움말")};
    forms::Menu ProgramInfo{menuHelp, QStringLiteral("ProgramInfo"), QStringLiteral("프로그램 정보")};
    forms::Menu UpgradeInfo{menuHelp, QStringLiteral("UpgradeInfo"), QStringLiteral("업그레이드")};

    forms::Toolbar Toolbar{*this, QStringLiteral("Toolbar")};
    forms::StatusBar StatusBar{*this, QStringLiteral("StatusBar")};
    forms::TreeView TreeView{*this, QStringLiteral("TreeView")};

    // The map control's dispatch interface; not set while no map control could be loaded.
    dispatch::Dispatch Vantor2DXGeo;
    // The map area: the map control, or an empty area when there is none.
    QWidget& MapArea() const { return *mapArea_; }
    // Puts a map control (any QObject widget with the control's members and events) in place of the
    // one loaded at creation; tests hand in a fake control this way. The window takes ownership.
    void SetMapControl(QWidget* control);

    // The tree width as designed (twips); the window keeps it.
    static constexpr int kTreeWidth = 3600;

    // --- Commands ---
    // Checks and saves every visible data page in load order; stops at the first failing check or save.
    // Without an open project it says "열려진 파일이 없습니다"; an error that escapes a page is told.
    // True when every visible page was checked and saved (none shown included).
    bool File_Save();
    // Before the open project changes or the program ends (프로젝트 닫기, 열기, 새 파일, 종료, closing the
    // frame or this window): the data pages' question over every loaded page, shown, hidden or set aside,
    // then the metadata editor's, carried out once both are answered (SettleAllUnsavedInput); false when
    // either stops the command.
    bool SettleBeforeProjectChange();
    // Menu "프로젝트 닫기" and toolbar button 1: closes the open project, or says "열려진 파일이 없습니다"
    // when none is open. Typed input is asked about first (SettleBeforeProjectChange).
    void FileExit_Click();
    // Menu "지도제어" and toolbar buttons 6 to 8: a zoom command of the map control; without a map
    // control the user is told that the map is not there yet.
    void MapCommand(MapDispId dispId);
    // The tree's single-click handling for the node selected now (EnableHole calls it).
    void TreeViewClick();
    // Marks the selected node red as the current borehole's; the node marked before loses its mark,
    // whichever borehole is current meanwhile.
    void MarkSelectedHoleNode();
    // The tree's double click: opens the data page behind the selected node (its Setting, then Show)
    // after hiding every data page; input not saved on any loaded page is settled first
    // (SettleUnsavedInput), and 취소 leaves the pages as they are, the tree showing the page on show again.
    void TreeView_DblClick();
    // Menu "입력": 1 shows this window and hides the metadata window; 2 the reverse, then reconnects
    // to the project database.
    void child_Click(int Index);
    void Toolbar_ButtonClick(forms::ToolbarButton& Button);

    // Placement of the map area, in twips.
    int MapLeft() const;
    int MapTop() const;
    int MapWidth() const;
    int MapHeight() const;

    // Feeds the boring-log control every borehole of the hole list and saves each log as a picture. A
    // control that cannot be loaded, or a picture that is not written, is logged and told to the user.
    void SaveJusangdo();

    // The boring-log control's dispatch interface; the control (the plug-in "Lithmere" of the program
    // folder) is loaded on first use and shown in a window of its own beside the main window.
    dispatch::Dispatch Lithmere;
    // Puts a boring-log control in place of the plug-in; tests hand in a recording control this way.
    void SetBoringLogControl(std::unique_ptr<QWidget> control);

    // --- Project lifecycle ---
    // File_New and File_Open first take the chosen project's lock (TakeProjectLock: a project another
    // program holds is refused, with nothing asked), then ask about input typed on the loaded pages and
    // about the metadata editor's (SettleBeforeProjectChange): 취소, or a save that fails, leaves
    // everything as it is, the new lock given back.
    // Asks for a new project path (save dialog) and creates, opens and shows the new project.
    void File_New();
    // With True asks for a project database and opens it; with False opens the project at gDBPath.
    // Once the connection is open, a step that fails (the hole numbering, the tree, the map) closes the
    // project again and tells the user which step failed and why, as File_New does for its steps.
    void File_Open(bool showDialog);
    // File_Open(True) on the project database at path, as if it had been chosen in the open dialog: the
    // project named on the command line.
    void File_OpenFile(const QString& path);
    // Closes the open project (connection, tree, data pages and session state, the hole list and
    // project code of the map, the map); nothing when none is open. A new or open that fails once the
    // connection is open ends here too, with a message: no project is left half open.
    void CloseProject();
    // With True asks for a project database path; then only connects to it.
    void File_MdiOpen(bool showDialog);

    // --- Map ---
    // Clears the map and puts every borehole on it with its hole number as id, keeps the hole list
    // and moves the view to the boreholes' extent with a margin. A failure is logged and gives false,
    // with its description in `failure` when one is given.
    bool MoveProject(QString* failure = nullptr);
    // Asks the map for a picture file of the project, "<project code>.jpg" in the project folder; the
    // map control offers no such member, so the call fails and is logged. A project code that is not
    // of the project code form is refused (logged) before any path is made of it.
    void SaveProjectExtent();
    // The map's GetInsertPos: keeps the picked position in MidCurPosX and MidCurPosY (PageHost) and,
    // when the borehole page is loaded, runs its CoordinateChange and brings it to the top.
    void Vantor2DXGeo_GetInsertPos(double x, double y);
    // Takes the markers of boreholes removed from the project (hole codes) off the map and their
    // numbers out of the hole list. A marker carries the hole number (MoveProject, the borehole page)
    // or the whole code (RefreshMap, a picked position): both go, all in one call to the map control
    // (RemoveHoles). A map control that cannot remove the markers is logged; the removal of the
    // boreholes stands.
    void RemoveHolesFromMap(const QStringList& holeCodes);
    // Hole numbers of the last MoveProject that found boreholes, from index 1 (index 0 stays empty),
    // less the boreholes removed since; empty while none was made since the last project was closed.
    const QStringList& HoleList() const { return holeList_; }
    // PROJECT_CODE of the first borehole row of the last MoveProject that found boreholes.
    const QString& ProjectCode() const { return projectCode_; }
    // Calls a member of the map control by dispatch number; nothing while there is no map control.
    QVariant MapInvoke(MapDispId dispId, const QVariantList& args = {});
    // The status bar text.
    QString StatusText() const { return StatusBar.SimpleText(); }

protected:
    void Form_Load() override;
    void Form_Resize() override;
    void Form_Unload(int& Cancel) override;
    // The user closing the window asks about typed input first (SettleBeforeProjectChange).
    void closeEvent(QCloseEvent* event) override;
    // The data pages go off the screen with the window and come back with it (the metadata editor
    // takes its place in between).
    void hideEvent(QHideEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    friend class MainInfoMapEvents;
    void TreeView_Click();
    // A project database is open (not the template the metadata window reads).
    static bool ProjectOpen();
    static void TellNoProject();
    void HighlightHoleNode(const QString& holeNumber);
    // The page the user stays on (취소 at the question, or a save that failed) shown in the tree again: its
    // borehole's node selected, made current and marked, as the click that chose another one had changed
    // them; a page of no borehole gets its own node selected.
    void ShowStayingPageInTree();
    // The boring-log view and the small windows of the menus.
    void SetSichuJusangDo();
    // Loads the boring-log control when it is not there yet. When it cannot, logs the reason under
    // `tag`, tells the user and returns false.
    bool RequireBoringLogControl(const QString& tag);
    void ShowWizard();
    void ShowProgramInfo();
    void ShowUpgradeInfo();

    void LayoutTree();
    void LayoutMap();
    void Vantor2DXGeo_GetCurrentPos(double x, double y);
    // Clears the map and puts every borehole on it with its hole code as id.
    void RefreshMap();
    // The work of File_New: ChooseNewProject asks for the new project's place, checks it, makes its
    // folder and takes its lock (nothing when refused or cancelled, the user told); NewProject, inside
    // File_New's error handler, closes the open project and creates, opens and shows the new one.
    struct NewProjectPlace {
        ProjectFolder project;
        std::shared_ptr<fs::LockFile> lock;
        bool madeFolder = false;  // the project folder was made for it
    };
    std::optional<NewProjectPlace> ChooseNewProject();
    void NewProject(NewProjectPlace& place);
    // File_Open's lock, question and error handling around OpenProject, for the file `choose` gives
    // (checked, or empty for none).
    void RunOpen(const std::function<QString()>& choose, bool pictureFolderBeside);
    // Opens the checked project database at path, whose lock is given, its picture folder set beside it
    // when pictureFolderBeside is on (else gImagePath stays).
    void OpenProject(const QString& path, std::shared_ptr<fs::LockFile> lock, bool pictureFolderBeside);

    // The question of the data pages before they go, installed for the life of the main window.
    DataPageLeaving pagesLeaving_;
    QPointer<QWidget> mapArea_;
    std::unique_ptr<QWidget> boringLog_;
    MainInfoMapEvents mapEvents_{*this};
    bool firstResize_ = false;
    QStringList holeList_;
    QString projectCode_;
    // The key of the node marked red as the current borehole's (empty: none).
    QString markedHoleNode_;
};
