#include "app/shell/MainInfo.h"

#include "app/foundation/CountBoxes.h"
#include "app/foundation/DbConnection.h"
#include "app/foundation/ProjectHousekeeping.h"
#include "app/foundation/SystemPaths.h"
#include "app/foundation/UserMessages.h"
#include "app/foundation/modGlobal.h"
#include "app/foundation/DataPages.h"
#include "app/foundation/ErrorLog.h"
#include "app/foundation/HoleNumbering.h"
#include "app/foundation/NotBuilt.h"
#include "app/shell/BoringLogView.h"
#include "app/shell/MainMDI.h"
#include "platform/vb/VbDispatch.h"
#include "platform/forms/OwnerWindow.h"
#include "platform/forms/Waits.h"
#include "app/shell/MetaWindow.h"
#include "app/pagekit/ProjectTree.h"
#include "app/shell/ShellIcons.h"
#include "app/shell/frmProgramInfo.h"
#include "app/shell/frmTip.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QHideEvent>
#include <QShowEvent>
#include <QFrame>

#include <algorithm>

namespace {

// The frame reaches the main window through this registration.
const bool registeredWithTheFrame = [] {
    RegisterMainWindow({[]() -> forms::Form& { return forms::Instance<MainInfo>(); },
                        []() -> forms::Form* { return forms::IfLoaded<MainInfo>(); },
                        [](forms::Form& main) -> const QWidget& { return static_cast<MainInfo&>(main).StatusBar.Widget(); },
                        [](forms::Form& main, const QString& path) { static_cast<MainInfo&>(main).File_OpenFile(path); }});
    return true;
}();

// The pages reach the main window, and the frame that hosts it, through this registration.
MainInfo& mainOf(PageHost& host) { return static_cast<MainInfo&>(host); }
const bool registeredWithThePages = [] {
    RegisterPageHost({
        .instance = []() -> PageHost& { return forms::Instance<MainInfo>(); },
        .ifLoaded = []() -> PageHost* { return forms::IfLoaded<MainInfo>(); },
        .frame = []() -> QWidget* { return MainMDI::Frame(); },
        .window = [](PageHost& main) -> QWidget& { return mainOf(main).Outer(); },
        .treeView = [](PageHost& main) -> forms::TreeView& { return mainOf(main).TreeView; },
        .treeViewClick = [](PageHost& main) { mainOf(main).TreeViewClick(); },
        .markSelectedHoleNode = [](PageHost& main) { mainOf(main).MarkSelectedHoleNode(); },
        .mapInvoke = [](PageHost& main, MapDispId dispId, const QVariantList& args) { return mainOf(main).MapInvoke(dispId, args); },
        .removeHolesFromMap = [](PageHost& main, const QStringList& holeCodes) { mainOf(main).RemoveHolesFromMap(holeCodes); },
        .closeProject = [](PageHost& main) { mainOf(main).CloseProject(); },
    });
    return true;
}();

// 파일 → 저장 of `pages` (below).
bool SavePages(const QList<forms::Form*>& pages);

}  // namespace

void MainInfoMapEvents::GetCurrentPos(double& x, double& y)
{
    const double cx = x, cy = y;
    forms::RunHandler([] { return QStringLiteral("Vantor2DXGeo_GetCurrentPos"); },
                      [&] { owner_.Vantor2DXGeo_GetCurrentPos(cx, cy); });
}

void MainInfoMapEvents::GetInsertPos(double& xPos, double& yPos)
{
    const double cx = xPos, cy = yPos;
    forms::RunHandler([] { return QStringLiteral("Vantor2DXGeo_GetInsertPos"); },
                      [&] { owner_.Vantor2DXGeo_GetInsertPos(cx, cy); });
}

MainInfo::MainInfo()
    : Form(QStringLiteral("MainInfo")),
      // The question every data page asks before it goes (SettleUnsavedInput): 저장 saves as 파일 → 저장.
      pagesLeaving_([](const QList<forms::Form*>& pages) { return SavePages(pages); })
{
    // No caption of its own: maximised in the frame, the frame's caption stays exactly as written.
    for (int i = 1; i <= 4; ++i)
        ImgList_treeview.Add(ShellIcons::TreePicture(i));
    TreeView.SetImageList(&ImgList_treeview);
    TreeView.Move(80, 600, kTreeWidth, 6000);
    TreeView.Click = [this] { TreeView_Click(); };
    TreeView.DblClick = [this] { TreeView_DblClick(); };

    FileNew.Click = [this] { File_New(); };
    FileOpen.Click = [this] { File_Open(true); };
    FileSave.Click = [this] { File_Save(); };
    FileExit.Click = [this] { FileExit_Click(); };
    Exit.Click = [this] {
        if (SettleBeforeProjectChange() && MainMDI::EndProgram())
            MainMDI::EndProgram()();
    };
    child.On(&forms::Menu::Click, [this](int Index) { child_Click(Index); });
    child.Load(1, menuInput, QStringLiteral("Borvane 현장결과 입력시스템"));
    child.Load(2, menuInput, QStringLiteral("Borvane 데이터 관리시스템"));
    SichuJusangDo.Click = [this] { SetSichuJusangDo(); };
    Wizard.Click = [this] { ShowWizard(); };
    FullScreen.Click = [this] { MapCommand(kMapOnZoomFit); };
    ZoomIn.Click = [this] { MapCommand(kMapOnZoomIn); };
    ZoomOut.Click = [this] { MapCommand(kMapOnZoomOut); };
    ProgramInfo.Click = [this] { ShowProgramInfo(); };
    UpgradeInfo.Click = [this] { ShowUpgradeInfo(); };

    static const char* const buttons[] = {"프로젝트 닫기", "새 프로젝트 생성", "프로젝트 열기", "프로젝트 저장", nullptr, "축소",
                                          "확대", "전체", nullptr, "시추주상도 보기", "메타데이터 생성마법사"};
    for (int i = 1; i <= 11; ++i)
        ImgList_tlb.Add(ShellIcons::ToolbarPicture(i));
    Toolbar.SetImageList(&ImgList_tlb);
    Toolbar.setIconSize(QSize(24, 24));
    for (int i = 1; i <= 11; ++i) {
        const char* text = buttons[i - 1];
        if (text)
            Toolbar.AddButton(QString(), QString::fromUtf8(text), forms::tbrDefault, i);
        else
            Toolbar.AddButton(QString(), QString(), forms::tbrSeparator);
    }
    Toolbar.ButtonClick = [this](forms::ToolbarButton& button) { Toolbar_ButtonClick(button); };

    StatusBar.SetStyle(forms::sbrSimple);

    // The map control is a plug-in of the program folder; without it the map area stays empty.
    dispatch::LoadedControl loaded = dispatch::LoadControl(ProgramFolder(), QStringLiteral("Vantor2DXGeo"), Client());
    if (loaded.widget) {
        SetMapControl(loaded.widget);
    } else {
        auto* empty = new QFrame(Client());
        empty->setObjectName(QStringLiteral("Vantor2DXGeo"));
        empty->setFrameShape(QFrame::StyledPanel);
        empty->setAutoFillBackground(true);
        mapArea_ = empty;
    }

    if (MainMDI* frame = MainMDI::Frame())
        frame->AddChild(*this);
}

MainInfo::~MainInfo()
{
    // The end of the window object: an open project is closed as on unloading.
    HandledErrLog(ErrLog::Form, QStringLiteral(" [Err]MainInfo -> Form_Terminate "), [] {
        if (IsDBConnected()) {
            CloseProjectConnection();
            UnloadDataForms();
        }
    });
}

void MainInfo::SetMapControl(QWidget* control)
{
    QRect place = mapArea_ ? mapArea_->geometry() : QRect();
    if (mapArea_ && mapArea_ != control)
        delete mapArea_.data();
    control->setParent(Client());
    if (!place.isNull())
        control->setGeometry(place);
    control->show();
    mapArea_ = control;
    Vantor2DXGeo = dispatch::Dispatch(control);
    dispatch::ConnectEvent(control, "GetCurrentPos(double&,double&)", &mapEvents_, "GetCurrentPos(double&,double&)");
    dispatch::ConnectEvent(control, "GetInsertPos(double&,double&)", &mapEvents_, "GetInsertPos(double&,double&)");
}

void MainInfo::Form_Load()
{
    SetWindowState(forms::vbMaximized);
    firstResize_ = true;
    const QString caption = FrameCaption(BORVANE_VERSION_MAJOR, BORVANE_VERSION_MINOR, BORVANE_VERSION_PATCH);
    if (MainMDI* frame = MainMDI::Frame())
        frame->setWindowTitle(caption);
}

void MainInfo::LayoutTree()
{
    const int tb = Toolbar.Height();
    const int sb = StatusBar.Height();
    if (ScaleHeight() - tb - sb < 0)
        return;
    TreeView.Move(80, tb + 80, TreeView.Width(), ScaleHeight() - tb - sb - 80 - 500);
}

void MainInfo::LayoutMap()
{
    const int treeWidth = TreeView.Width();
    if (ScaleWidth() - treeWidth - 200 < 0 || !mapArea_)
        return;
    const int tb = Toolbar.Height();
    const int sb = StatusBar.Height();
    const int left = treeWidth + 160;
    const int top = tb + 80;
    const int width = ScaleWidth() - treeWidth - 240;
    const int height = ScaleHeight() - tb - sb - 500 - 104;
    mapArea_->setGeometry(forms::ToPixels(left), forms::ToPixels(top), std::max(0, forms::ToPixels(width)),
                          std::max(0, forms::ToPixels(height)));
}

void MainInfo::Form_Resize()
{
    LayoutTree();
    LayoutMap();
    if (!IsDBConnected() || firstResize_) {
        if (Vantor2DXGeo.IsSet()) {
            // The control takes its own pending events (its new size) before it fits the map. Not all
            // events: during the frame's first show Qt is walking the child lists, and a deferred
            // deletion handled here would change them under it (the program crashed at start-up).
            QCoreApplication::sendPostedEvents(mapArea_);
            MapInvoke(kMapOnZoomFit);
        }
    }
    firstResize_ = false;
}

void MainInfo::closeEvent(QCloseEvent* event)
{
    if (forms::HoldCloseWhileWaiting(Outer(), event))
        return;
    bool goOn = false;
    forms::RunHandler([] { return QStringLiteral("MainInfo_Form_QueryUnload"); },
                      [&] { goOn = SettleBeforeProjectChange(); });
    if (!goOn) {
        event->ignore();
        return;
    }
    Form::closeEvent(event);
}

void MainInfo::Form_Unload(int& Cancel)
{
    if (IsDBConnected()) {
        CloseProjectConnection();
        ClearProjectTree();
        UnloadDataForms();
    }
}

void MainInfo::hideEvent(QHideEvent* event)
{
    Form::hideEvent(event);
    // Not when the frame is minimised (the pages go with it), nor when the window is unloaded.
    if (!event->spontaneous() && IsLoaded())
        forms::RunHandler([] { return QStringLiteral("MainInfo_Hide"); }, [] { SetDataFormsAside(); });
}

void MainInfo::showEvent(QShowEvent* event)
{
    Form::showEvent(event);
    if (!event->spontaneous())
        forms::RunHandler([] { return QStringLiteral("MainInfo_Show"); }, [] { BringDataFormsBack(); });
}

int MainInfo::MapLeft() const { return forms::ToTwips(mapArea_->x()); }
int MainInfo::MapTop() const { return forms::ToTwips(mapArea_->y()); }
int MainInfo::MapWidth() const { return forms::ToTwips(mapArea_->width()); }
int MainInfo::MapHeight() const { return forms::ToTwips(mapArea_->height()); }

void MainInfo::Toolbar_ButtonClick(forms::ToolbarButton& Button)
{
    switch (Button.Index()) {
    case 1: FileExit_Click(); break;
    case 2: File_New(); break;
    case 3: File_Open(true); break;
    case 4: File_Save(); break;
    case 6: MapCommand(kMapOnZoomOut); break;
    case 7: MapCommand(kMapOnZoomIn); break;
    case 8: MapCommand(kMapOnZoomFit); break;
    case 10: SetSichuJusangDo(); break;
    case 11: ShowWizard(); break;
    default: break;
    }
}

void MainInfo::child_Click(int Index)
{
    if (Index == 1) {
        if (forms::Form* meta = MetaWindowIfLoaded())
            meta->Hide();
        Show();
    } else if (Index == 2) {
        Hide();
        MetaWindow().Show();
        ReconnectProject();
    }
}

bool MainInfo::ProjectOpen()
{
    // The metadata window connects the template database read-only while no project is open.
    return IsDBConnected() && !gConn->ReadOnly();
}

void MainInfo::TellNoProject() { forms::MsgBox(kNoProjectMessage, forms::vbOKOnly); }

void MainInfo::FileExit_Click()
{
    if (!ProjectOpen()) {
        TellNoProject();
        return;
    }
    if (!SettleBeforeProjectChange())
        return;
    CloseProject();
}

void MainInfo::MapCommand(MapDispId dispId)
{
    // Without a map control the zoom commands have nothing to work on.
    if (!Vantor2DXGeo.IsSet()) {
        TellNotBuilt();
        return;
    }
    MapInvoke(dispId);
}

namespace {

const QString kFileSaveTag = QStringLiteral(" [Err]MainInfo -> File_Save ");

// The save 파일 → 저장 runs on one page: a count waiting in its box applied, its check, then its save (the first that fails has told why and
// gives false); the page's input is saved then, and the tree shows what was saved at once, the page's
// mark and its borehole's name (its marks are a view, so a failure there is only logged).
bool SavePage(forms::Form& form, DataPage& page)
{
    ApplyCountWaiting(form);
    if (!page.Check() || !page.Save()) {
        // A hidden page that refuses is shown, so that the user sees what it told about; a page set
        // aside for the metadata editor comes back with the main window.
        if (!form.Visible() && forms::Instance<MainInfo>().Visible())
            form.Show();
        return false;
    }
    page.Edits().ForgetTyped();
    HandledErrLog(ErrLog::Form, kFileSaveTag,
                  [&form, &page] { ShowSavedPage(ProjectTreeView(), form.Name(), page.PageHole()); });
    return true;
}

// Runs `pages` through SavePage in the order the program loaded them, under 파일 → 저장's handler: an
// error that escapes a page is logged and told. True when every page was saved.
bool SavePages(const QList<forms::Form*>& pages)
{
    bool saved = false;
    HandledErrLog(ErrLog::Form, kFileSaveTag, [&saved, &pages] {
        for (forms::Form* form : forms::Forms()) {
            auto* page = dynamic_cast<DataPage*>(form);
            // The first page that fails its check (or its save) ends the save.
            if (page && pages.contains(form) && !SavePage(*form, *page))
                return;
        }
        saved = true;
    }, [](const QString& description) {
        TellFailure(QStringLiteral("데이터를 저장할 수 없습니다."), description);
    });
    return saved;
}

}  // namespace

bool MainInfo::File_Save()
{
    if (!ProjectOpen()) {
        TellNoProject();
        return false;
    }
    QList<forms::Form*> shown;
    for (forms::Form* form : forms::Forms()) {
        const auto* page = dynamic_cast<const DataPage*>(form);
        if (page && page->HasPublicSave() && form->Visible() && DataPageNames().contains(form->Name()))
            shown << form;
    }
    const bool saved = SavePages(shown);
    // The menu or the tool bar took the keyboard to the main window for the command: the pages saved
    // that are on show take it back where they show their active cell or the field used last, so that
    // the user types on where the save found them (a cell a refusal named wins).
    for (forms::Form* form : shown)
        if (form->Visible())
            vb::NoteWindowShown(form->Outer().window());
    return saved;
}

bool MainInfo::SettleBeforeProjectChange() { return SettleAllUnsavedInput(); }

void MainInfo::TreeViewClick() { TreeView_Click(); }

void MainInfo::MarkSelectedHoleNode()
{
    forms::Node selected = TreeView.SelectedItem();
    if (!markedHoleNode_.isEmpty() && TreeView.Nodes.Exists(markedHoleNode_))
        TreeView.Nodes(markedHoleNode_).SetBackColor(forms::vbWhite);
    selected.SetBackColor(forms::vbRed);
    markedHoleNode_ = selected.Key();
}

void MainInfo::TreeView_Click()
{
    HandledErrLog(ErrLog::Form, QStringLiteral(" [Err]MainInfo -> TreeView_Click "), [this] {
        // The previous current hole's node loses its mark; a current code without a node is passed over.
        // The current code may have moved on before the click (the page order's next borehole, a
        // double click): the node that carries the mark loses it too.
        const QString previous = HoleNumberOf(gHoleCode.trimmed()) + QStringLiteral("Hole");
        if (TreeView.Nodes.Exists(previous))
            TreeView.Nodes(previous).SetBackColor(forms::vbWhite);
        if (!markedHoleNode_.isEmpty() && TreeView.Nodes.Exists(markedHoleNode_))
            TreeView.Nodes(markedHoleNode_).SetBackColor(forms::vbWhite);
        markedHoleNode_.clear();
        const forms::Node selected = TreeView.SelectedItem();
        if (!selected)
            return;
        const QString key = selected.Key();
        if (key.size() <= 4 || !key.endsWith(QStringLiteral("Hole")))
            return;
        // The hole and its name become current together: a hole without a header row has no name yet.
        const QString code = (kProjectCode + key).left(10);
        db::Recordset rs = ProjectConnection().Execute(QStringLiteral("select * from geo_header where HOLE_CODE = ?"), code);
        if (rs.RecordCount() < 1) {
            SetCurrentHole(code, QString());
            return;
        }
        SetCurrentHole(code, rs.Fields(QStringLiteral("HOLE_NAME")).ToString());  // a Null name reads as empty
        MapInvoke(kMapSelectHole, {HoleNumberOf(gHoleCode)});
    });
}

namespace {

// The page a tree node opens, by the end of its key (compared exactly); `needsSelection` marks the
// test pages that open only when the test is selected for the hole (picture not 4).
struct NodeRule {
    const char* ending;
    const char* page;
    bool needsSelection;
};

const NodeRule kNodeRules[] = {
    {"Hole", "frmHole", false},
    {"Class", "frmSelectClass", false},
    {"Layer", "frmLayerInfo", false},
    {"Sample", "frmSampleInfo", false},
    {"Lab", "frmLabInfo", true},
    {"Meterial", "frmMeterial", false},
    {"Sandgrain", "frmClassification", true},
    {"Sandput", "frmCBR", true},
    {"Sandconsolidation", "frmConsolidation", true},
    {"Sandtriaxial", "frmTriaxialSand", true},
    {"Sanduniaxial", "frmUnConfinedComp", true},
    {"Rockuniaxial", "frmRockUniaxial", true},
    {"Rocktriaxial", "frmRockTriaxial", true},
    {"RockPointLoad", "frmLoadPoint", true},
    {"RockJointshear", "frmJointShear", true},
};

}  // namespace

void MainInfo::TreeView_DblClick()
{
    HandledErrLog(ErrLog::Form, QStringLiteral(" [Err]MainInfo -> TreeView_DblClick "), [this] {
        if (const forms::Node node = TreeView.SelectedItem(); !node || node.Key().size() < 5)
            return;  // nothing selected, or the group of all boreholes
        // Every data page goes off the screen: input not saved on them is settled first, and 취소 (or a
        // save that failed) leaves every page as it is.
        if (!SettleUnsavedInput(LoadedDataPages())) {
            ShowStayingPageInTree();
            return;
        }
        // The node as it is now: a save above may have marked a test as no longer selected.
        const forms::Node node = TreeView.SelectedItem();
        if (!node)
            return;
        const QString key = node.Key();
        QString pageName;
        bool forHole = true;
        if (key == QStringLiteral("Project") || key == QStringLiteral("Topology")) {
            pageName = key == QStringLiteral("Project") ? QStringLiteral("frmProject") : QStringLiteral("frmTopo");
            forHole = false;
        } else {
            for (const NodeRule& rule : kNodeRules) {
                if (key.endsWith(QString::fromLatin1(rule.ending))) {
                    if (!rule.needsSelection || node.Image() != 4)
                        pageName = QString::fromLatin1(rule.page);
                    break;
                }
            }
        }
        HideDataForms();
        forms::Form* form = pageName.isEmpty() ? nullptr : DataPageForm(pageName);
        if (!dynamic_cast<DataPage*>(form))
            return;  // no page behind the node: the current borehole stays
        if (forHole)
            SetCurrentHoleFromHeader((kProjectCode + key).left(10));
        if (LoadDataPage(*form))
            form->Show();
    });
}

void MainInfo::HighlightHoleNode(const QString& holeNumber)
{
    forms::Node selected = TreeView.SelectedItem();
    if (selected) {
        selected.SetBackColor(forms::vbWhite);
        selected.SetExpanded(false);
    }
    if (holeNumber.isEmpty())
        return;
    TreeView.SetSelectedItem(TreeView.Nodes(holeNumber + QStringLiteral("Hole")));
    TreeView_Click();
    MarkSelectedHoleNode();
}

void MainInfo::ShowStayingPageInTree()
{
    const QList<forms::Form*> pages = LoadedDataPages();
    const auto shown = std::find_if(pages.begin(), pages.end(), [](const forms::Form* page) { return page->Visible(); });
    if (shown == pages.end())
        return;
    const QString hole = PageHoleOf(**shown);
    if (!hole.isEmpty()) {
        const QString key = HoleNumberOf(hole) + QStringLiteral("Hole");
        if (!TreeView.Nodes.Exists(key))
            return;
        TreeView.SetSelectedItem(TreeView.Nodes(key));
        TreeView_Click();
        MarkSelectedHoleNode();
        return;
    }
    const QString name = (*shown)->Name();
    const QString key = name == QStringLiteral("frmProject") ? QStringLiteral("Project")
                        : name == QStringLiteral("frmTopo")  ? QStringLiteral("Topology")
                                                             : QString();
    if (!key.isEmpty() && TreeView.Nodes.Exists(key))
        TreeView.SetSelectedItem(TreeView.Nodes(key));
}

// --- The boring-log view and the small windows ---

namespace {

const QString kSetSichuJusangDoTag = QStringLiteral(" [Err]MainInfo -> SetSichuJusangDo ");
const QString kSaveJusangdoTag = QStringLiteral(" [Err]MainInfo -> SaveJusangdo ");

// A boring-log command that failed: what failed, then why.
void TellBoringLogFailure(const QString& what, const QString& reason, int icon)
{
    forms::MsgBox(what + QStringLiteral("\r\n") + reason, icon);
}

}  // namespace

void MainInfo::SetBoringLogControl(std::unique_ptr<QWidget> control)
{
    control->setParent(nullptr);
    control->setWindowTitle(QStringLiteral("시추주상도"));
    Lithmere = dispatch::Dispatch(control.get());
    boringLog_ = std::move(control);
}

bool MainInfo::RequireBoringLogControl(const QString& tag)
{
    if (boringLog_)
        return true;
    QString failure;
    const bool loaded = HandledErrLog(ErrLog::Form, tag, [this] {
        dispatch::LoadedControl plugin = dispatch::LoadControl(ProgramFolder(), QStringLiteral("Lithmere"), nullptr);
        if (!plugin.widget)
            throw dispatch::DispatchError(plugin.error);
        std::unique_ptr<QWidget> control(plugin.widget);
        control->resize(forms::ToPixels(9600), forms::ToPixels(12000));
        SetBoringLogControl(std::move(control));
    }, KeepDescription(&failure));
    if (!loaded)
        TellBoringLogFailure(QStringLiteral("시추주상도 프로그램을 불러올 수 없습니다."), failure, forms::vbExclamation);
    return loaded;
}

void MainInfo::SetSichuJusangDo()
{
    if (!RequireBoringLogControl(kSetSichuJusangDoTag))
        return;
    QString failure;
    if (!::SetSichuJusangDo(Lithmere, &failure)) {
        TellBoringLogFailure(QStringLiteral("시추주상도를 그릴 수 없습니다."), failure, forms::vbCritical);
        return;
    }
    // A window of the frame's, as the data pages: it stays above the frame, modeless.
    forms::ShowOwnedWindow(*boringLog_);
}

void MainInfo::SaveJusangdo()
{
    if (holeList_.isEmpty())  // no project with boreholes was put on the map: nothing to save
        return;
    if (!RequireBoringLogControl(kSaveJusangdoTag))
        return;
    // The pictures go beside the project's database where it is now (never into a folder put at its old
    // place).
    if (!CheckProjectPath())
        return;
    QString failure;
    if (!::SaveJusangdo(Lithmere, holeList_, &failure))
        TellBoringLogFailure(QStringLiteral("시추주상도 그림을 저장할 수 없습니다."), failure, forms::vbCritical);
}

void MainInfo::ShowWizard()
{
    // The metadata wizard's start dialog (frmWizard), shown modeless.
    ShowWizardStart();
}

void MainInfo::ShowProgramInfo()
{
    forms::Instance<frmProgramInfo>().Show();
}

void MainInfo::ShowUpgradeInfo()
{
    frmTip::Open();
}
