#include "app/shell/MainMDI.h"

#include "app/foundation/DataPages.h"
#include "app/foundation/ErrorLog.h"
#include "app/foundation/SystemPaths.h"
#include "app/foundation/UserMessages.h"
#include "app/foundation/modGlobal.h"
#include "app/shell/MetaWindow.h"
#include "platform/settings/clsINIReader.h"
#include "platform/forms/Form.h"
#include "platform/forms/OwnerWindow.h"
#include "platform/forms/Waits.h"
#include "platform/vb/VbRuntime.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>
#include <QScreen>
#include <QTimer>
#include <stdexcept>

namespace {

MainMDI* theFrame = nullptr;

forms::Form* FormOf(QMdiSubWindow* sub)
{
    return sub ? dynamic_cast<forms::Form*>(sub->widget()) : nullptr;
}

MainWindowAccess& mainWindowAccess()
{
    static MainWindowAccess access;
    return access;
}

// The main window, created and loaded on first use.
forms::Form& mainWindow()
{
    if (!mainWindowAccess().instance)
        throw std::runtime_error("The main window is not part of this program.");
    return mainWindowAccess().instance();
}

forms::Form* mainWindowIfLoaded()
{
    return mainWindowAccess().ifLoaded ? mainWindowAccess().ifLoaded() : nullptr;
}

// The frame's first size: its client area 1024 x 768 pixels where the screen's available area holds that
// with the window manager's frame (until the frame is made, the usual title bar and borders), else
// maximised, its normal size the whole available area.
void FitToScreen(QMainWindow& frame)
{
    const QSize wanted(1024, 768);
    frame.resize(wanted);
    const QScreen* screen = frame.screen() ? frame.screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    forms::PlaceWindow(frame, {.area = screen->availableGeometry(), .size = [wanted](QSize room) {
                                   return room.width() >= wanted.width() && room.height() >= wanted.height() ? wanted : room;
                               }});
    if (frame.size() != wanted)
        frame.setWindowState(frame.windowState() | Qt::WindowMaximized);
}

}  // namespace

void RegisterMainWindow(MainWindowAccess access) { mainWindowAccess() = std::move(access); }

QString FrameCaption(int major, int minor, int revision)
{
    QString caption = QStringLiteral("Borvane 입력시스템 (ver ") + QString::number(major) + u'.' + vb::Format(minor, QStringLiteral("#"));
    if (revision != 0)
        caption += u'.' + vb::Format(revision, QStringLiteral("#"));
    return caption + u')';
}

MainMDI::MainMDI()
{
    theFrame = this;
    // The program's windows of their own (data pages, calendar, colour composer, chart) stay above the
    // frame: a click on the tree or the map must not bury a page with unsaved entries.
    forms::SetOwnerWindow(this);
    setObjectName(QStringLiteral("MainMDI"));
    setWindowTitle(QStringLiteral("Borvane 입력시스템"));
    mdi_ = new QMdiArea(this);
    mdi_->setObjectName(QStringLiteral("MdiArea"));
    setCentralWidget(mdi_);
    FitToScreen(*this);

    menuBar()->setNativeMenuBar(false);
    QMenu* file = new QMenu(QStringLiteral("파일"), this);
    exit_ = file->addAction(QStringLiteral("종료"));
    exit_->setObjectName(QStringLiteral("Exit"));
    QMenu* input = new QMenu(QStringLiteral("입력"), this);
    child1_ = input->addAction(QStringLiteral("Borvane 현장결과 입력시스템"));
    child1_->setObjectName(QStringLiteral("child(1)"));
    child2_ = input->addAction(QStringLiteral("Borvane 데이터 관리시스템"));
    child2_->setObjectName(QStringLiteral("child(2)"));
    QMenu* help = new QMenu(QStringLiteral("도움말"), this);
    ownMenus_ = {file, input, help};
    for (QMenu* m : ownMenus_)
        menuBar()->addMenu(m);

    connect(exit_, &QAction::triggered, this, [this] { Exit_Click(); });
    connect(child1_, &QAction::triggered, this, [this] { child_Click(1); });
    connect(child2_, &QAction::triggered, this, [this] { child_Click(2); });
    connect(mdi_, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* sub) { ShowMenusOf(sub); });
    // The pages and dialogs of the program stay inside the frame's client area while it is shown.
    forms::SetWindowArea([this] { return PageArea(); });
    mdi_->installEventFilter(this);
}

bool MainMDI::event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Show:
    case QEvent::WindowStateChange: PageAreaChanged(); break;
    default: break;
    }
    return QMainWindow::event(event);
}

bool MainMDI::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == mdi_ && (event->type() == QEvent::Move || event->type() == QEvent::Resize))
        PageAreaChanged();
    return QMainWindow::eventFilter(watched, event);
}

void MainMDI::PageAreaChanged()
{
    if (fitQueued_)
        return;
    fitQueued_ = true;
    QTimer::singleShot(0, this, [this] {
        fitQueued_ = false;
        forms::KeepFormsInWindowArea();
    });
}

QRect MainMDI::PageArea() const
{
    if (!isVisible() || isMinimized())
        return {};
    QRect area(mdi_->mapToGlobal(QPoint(0, 0)), mdi_->size());
    // The main window's status bar along the bottom stays in sight.
    if (forms::Form* main = mainWindowIfLoaded(); main && main->Visible()) {
        const QWidget& bar = mainWindowAccess().statusBar(*main);
        const int top = bar.mapToGlobal(QPoint(0, 0)).y();
        if (bar.isVisible() && top > area.top() && top <= area.bottom())
            area.setBottom(top - 1);
    }
    return area;
}

MainMDI::~MainMDI()
{
    if (theFrame == this) {
        theFrame = nullptr;
        forms::SetWindowArea({});
    }
    // Child windows still loaded go now, while the frame is whole: Qt would delete them only after the
    // frame's own parts, and their closing would still reach the frame's menu handling. A form that
    // Instance made ends with its window (its destructor takes it out of the loaded forms); any other
    // form is handed back to its owner.
    forms::ReleaseOwnedForms(*this);
    disconnect(mdi_, nullptr, this, nullptr);
    for (QMdiSubWindow* sub : mdi_->subWindowList()) {
        disconnect(sub, nullptr, this, nullptr);
        if (forms::Form* form = FormOf(sub); form && forms::FindSingle(typeid(*form)) != form)
            sub->setWidget(nullptr);
        delete sub;
    }
}

MainMDI* MainMDI::Frame() { return theFrame; }

bool MainMDI::SettleBeforeEnd() { return SettleAllUnsavedInput(); }

std::function<void()>& MainMDI::EndProgram()
{
    static std::function<void()> end = [] { QCoreApplication::exit(0); };
    return end;
}

void MainMDI::MDIForm_Load()
{
    gLogModuleErrors = true;
    gLogFormErrors = true;
    const QString workFolder = WorkFolder();
    if (!gFSO.FolderExists(workFolder))
        CreateFolderPath(workFolder);  // a folder that cannot be made does not stop the start
    gUseGraphImages = true;
    if (!gIniReader) {
        auto reader = std::make_shared<clsINIReader>();
        reader->setINIFileName(ProgramFolder() + QStringLiteral("/Server.ini"));
        gIniReader = std::move(reader);  // held only once the whole file was read
    }
    mainWindow().Show();
}

bool MainMDI::Start()
{
    return HandledErrLog(ErrLog::Form, QStringLiteral(" [Err]MainMDI -> MDIForm_Load "), [this] { MDIForm_Load(); },
                         [](const QString& description) {
                             TellFailure(QStringLiteral("프로그램을 시작할 수 없습니다."), description);
                         });
}

void MainMDI::OpenProjectFile(const QString& path)
{
    forms::RunHandler([] { return QStringLiteral("MainMDI_OpenProjectFile"); },
                      [&path] { mainWindowAccess().openProject(mainWindow(), path); });
}

void MainMDI::child_Click(int Index)
{
    forms::RunHandler([] { return QStringLiteral("MainMDI_child_Click"); }, [Index] {
        if (Index == 1) {
            MetaWindow().Hide();
            mainWindow().Show();
        } else if (Index == 2) {
            mainWindow().Hide();
            MetaWindow().Show();
        }
    });
}

void MainMDI::Exit_Click()
{
    bool goOn = false;
    forms::RunHandler([] { return QStringLiteral("MainMDI_Exit_Click"); }, [&goOn] { goOn = SettleBeforeEnd(); });
    if (goOn && EndProgram())
        EndProgram()();
}

void MainMDI::AddChild(forms::Form& form)
{
    QMdiSubWindow* sub = mdi_->addSubWindow(&form);
    sub->setAttribute(Qt::WA_DeleteOnClose, false);
    sub->setWindowTitle(form.windowTitle());
    QPixmap none(16, 16);
    none.fill(Qt::transparent);
    sub->setWindowIcon(QIcon(none));
    sub->hide();
    connect(sub, &QObject::destroyed, this, [this] { ShowMenusOf(mdi_->activeSubWindow()); });
    // A child maximised as it was made never had a normal size (the few pixels it was made with): the
    // restore button would shrink it to a scrap. Restored so small, it takes the frame's area instead.
    connect(sub, &QMdiSubWindow::windowStateChanged, this, [this, sub](Qt::WindowStates was, Qt::WindowStates now) {
        if (!(was & Qt::WindowMaximized) || (now & (Qt::WindowMaximized | Qt::WindowMinimized)))
            return;
        const QSize area = mdi_->viewport()->size();
        const QSize least = sub->minimumSizeHint().expandedTo(area / 2);
        if (sub->width() < least.width() || sub->height() < least.height())
            sub->setGeometry(QRect(QPoint(0, 0), area));
    });
}

void MainMDI::ShowMenusOf(QMdiSubWindow* active)
{
    forms::Form* form = FormOf(active);
    QMenuBar* childBar = form ? form->findChild<QMenuBar*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
    const bool childMenus = childBar && !childBar->actions().isEmpty();
    menuBar()->clear();
    if (childMenus) {
        childBar->hide();
        for (QAction* a : childBar->actions())
            menuBar()->addAction(a);
    } else {
        for (QMenu* m : ownMenus_)
            menuBar()->addMenu(m);
    }
}

void MainMDI::closeEvent(QCloseEvent* event)
{
    if (forms::HoldCloseWhileWaiting(*this, event))
        return;
    // Typed input is settled first; every child window is unloaded then; a child that refuses keeps the
    // frame open.
    bool unloaded = true;
    forms::RunHandler([] { return QStringLiteral("MainMDI_MDIForm_Unload"); }, [&] {
        forms::Form* main = mainWindowIfLoaded();
        if (!SettleBeforeEnd() || (main && !forms::Unload(*main)) || !UnloadMetaWindow())
            unloaded = false;
    });
    if (!unloaded) {
        event->ignore();
        return;
    }
    event->accept();
    if (EndProgram())
        EndProgram()();
}
