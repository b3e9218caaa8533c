#pragma once

#include <QMainWindow>
#include <QRect>
#include <QString>
#include <functional>

class QAction;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
namespace forms { class Form; }

// The frame window of the program: a multiple-document frame whose two child windows are the main
// window (MainInfo) and the metadata window (Mainmeta). Its load handler prepares the session and
// shows the main window. While a child window with a menu bar of its own is active, that menu takes
// the place of the frame's own menu bar, as frame windows do; the frame's bar shows otherwise.
class MainMDI : public QMainWindow {
public:
    MainMDI();
    ~MainMDI() override;

    // The frame of the running program, or nullptr when there is none.
    static MainMDI* Frame();

    // The start-up sequence: log switches, work folder, file-system object, graph pictures, settings
    // file "Server.ini" of the program folder, then the main window. Throws on the first failing step,
    // whose later steps (showing the main window among them) do not run.
    void MDIForm_Load();
    // Runs MDIForm_Load. A failure is shown in a message naming the file and the reason, logged
    // (" [Err]MainMDI -> MDIForm_Load " to "ErrMainInfo.txt" when gLogFormErrors is on) and gives false;
    // the caller then ends the program.
    bool Start();

    // Opens the project database at path in the main window as 파일 → 열기 opens the file chosen in its
    // dialog (the project named on the command line); a file that cannot be opened is told as there.
    void OpenProjectFile(const QString& path);

    // Menu "입력": 1 shows the main window and hides the metadata window, 2 the reverse.
    void child_Click(int Index);
    // Menu "종료": ends the program, once input typed on the data pages and in the metadata editor is
    // saved or let go as the user answers (SettleBeforeEnd; 취소, or a save that fails, keeps the program).
    void Exit_Click();

    // Hosts a form as a child window of the frame.
    void AddChild(forms::Form& form);
    QMdiArea& MdiArea() const { return *mdi_; }
    // The frame's client area on the screen (global pixels), inside which the pages and dialogs are
    // kept; empty while the frame is hidden or minimised.
    QRect PageArea() const;

    // Before the program ends (종료, closing the frame or a child window that ends it): input typed on
    // every loaded data page, shown, hidden or set aside for the metadata editor, then input in the
    // metadata editor's document, saved or let go as the user answers once both questions are answered
    // (SettleAllUnsavedInput); false when the user stays (취소 at either, or a save that fails).
    static bool SettleBeforeEnd();

    // How the program ends ("종료" and the end of the unload handler); tests replace it.
    static std::function<void()>& EndProgram();

    // The frame's own menus (shown while no child window with a menu is active).
    QAction* childItem(int index) const { return index == 1 ? child1_ : index == 2 ? child2_ : nullptr; }
    QAction* exitItem() const { return exit_; }

protected:
    // MDIForm_Unload: input typed on the data pages and in the metadata editor is saved or let go as the
    // user answers (SettleBeforeEnd; 취소, or a save that fails, keeps the frame open); the child windows are unloaded (the main window closes
    // the open project), then the program ends.
    void closeEvent(QCloseEvent* event) override;
    // The page area follows the frame: moved, sized, maximised or restored, the pages shown are fitted
    // to it again (PageAreaChanged).
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ShowMenusOf(QMdiSubWindow* active);
    // Fits the pages shown to the page area once the frame's layout has followed the change (the main
    // window's status bar moved with it): one fitting for a run of changes.
    void PageAreaChanged();

    QMdiArea* mdi_;
    QList<QMenu*> ownMenus_;
    QAction* exit_ = nullptr;
    QAction* child1_ = nullptr;
    QAction* child2_ = nullptr;
    bool fitQueued_ = false;
};

// The main window (MainInfo) as the frame reaches it. The main window installs it from its own file, so
// that the frame includes nothing of the main window (the metadata window is reached the same way,
// MetaWindow.h): `instance` creates and loads the window on first use, `ifLoaded` gives it only while it
// is loaded, `statusBar` is its status bar, which the page area keeps in sight, `openProject` its 열기 of
// a file named. (The data pages' question before the end is theirs: SettleUnsavedInput of DataPages.)
struct MainWindowAccess {
    std::function<forms::Form&()> instance;
    std::function<forms::Form*()> ifLoaded;
    std::function<const QWidget&(forms::Form&)> statusBar;
    std::function<void(forms::Form&, const QString&)> openProject;
};
// Installs the main window's access (replacing an earlier one).
void RegisterMainWindow(MainWindowAccess access);

// "Borvane 입력시스템 (ver major.minor)" or, with a revision, "(ver major.minor.revision)"; minor and
// revision as the number format "#" writes them (0 gives nothing).
QString FrameCaption(int major, int minor, int revision);
