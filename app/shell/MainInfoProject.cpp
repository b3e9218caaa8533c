// The main window's project lifecycle: new, open, close.
#include "app/shell/MainInfo.h"

#include "app/foundation/DataPages.h"
#include "app/foundation/DbConnection.h"
#include "app/foundation/ErrorLog.h"
#include "app/foundation/HoleNumbering.h"
#include "app/foundation/ProjectHousekeeping.h"
#include "app/foundation/SystemPaths.h"
#include "app/foundation/UserMessages.h"
#include "app/foundation/modGlobal.h"
#include "app/pagekit/ProjectTree.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <stdexcept>

namespace {

// A step of showing a project whose connection is open failed: the handler of the command closes the
// project again and tells the user what failed and why.
class ProjectNotOpened : public std::runtime_error {
public:
    explicit ProjectNotOpened(const QString& reason) : std::runtime_error(reason.toStdString()) {}
};

const QString kHoleNumbersFailed = QStringLiteral("시추공 번호를 만들 수 없습니다.");
const QString kTreeFailed = QStringLiteral("프로젝트 트리를 불러올 수 없습니다.");
const QString kMapFailed = QStringLiteral("지도에 시추공을 표시할 수 없습니다.");

[[noreturn]] void StepFailed(const QString& what, const QString& reason)
{
    throw ProjectNotOpened(reason.isEmpty() ? what : what + QStringLiteral("\r\n") + reason);
}

// Runs one step of showing an opened project; its failure names the step before the reason.
template <class Step>
void ShowingStep(const QString& what, Step&& step)
{
    try {
        step();
    } catch (const std::exception& e) {
        StepFailed(what, QString::fromUtf8(e.what()));
    }
}

const QString kFilter = QStringLiteral("*.mdb|*.mdb");
// Lengths in bytes (a Hangul syllable is three). The longest file name the file systems take, and of
// it the longest database name: the copy of the template is written beside its place first, under
// ".<name>.<six letters>~", nine bytes longer. The longest database path SQLite opens with its journal
// "<path>-journal" beside it (its paths hold 512 bytes with the terminating zero).
constexpr int kMaxFileNameBytes = 255;
constexpr int kMaxDatabaseNameBytes = kMaxFileNameBytes - 9;
constexpr int kMaxDatabasePathBytes = 511 - 8;

// The longest project name (without ".mdb") a project "<work>/<name>/<name>.mdb" can have.
int MaxProjectNameBytes(const QString& work)
{
    const int room = (kMaxDatabasePathBytes - static_cast<int>(QFile::encodeName(work).size()) - 6) / 2;
    return std::max(0, std::min(kMaxDatabaseNameBytes - 4, room));
}

// The file chosen in the new or open dialog; empty when the user cancelled it (no error: nothing happens).
QString AskPath(bool save, const QString& initDir)
{
    forms::FileDialogRequest request;
    request.title = save ? QStringLiteral("New Project") : QStringLiteral("Open Project");
    request.filter = kFilter;
    request.initDir = initDir;
    // The new project's name limit, told in the dialog: a name the dialog takes is a name the project takes.
    if (save)
        request.maxNameBytes = MaxProjectNameBytes(initDir);
    const forms::FileDialogResult result = save ? forms::ui().ShowSave(request) : forms::ui().ShowOpen(request);
    return result.cancelled ? QString() : result.fileName;
}

// Why a file cannot be opened as a project database, in Korean with the database's own words after it;
// empty when it can.
QString ProjectDatabaseProblem(const QString& path)
{
    bool opened = false;
    try {
        db::Connection probe;
        probe.Open(ProjectConnectionString(path));
        opened = true;
        probe.Execute(QStringLiteral("select count(*) from GEO_HEADER"));
        return QString();
    } catch (const std::exception& e) {
        // A database that opens but holds no borehole table is another program's.
        const auto* failure = dynamic_cast<const db::Error*>(&e);
        if (opened && (!failure || failure->Kind() == db::ErrorKind::Other))
            return QStringLiteral("이 프로그램의 프로젝트 파일이 아닙니다. 시추공 정보 표(GEO_HEADER)가 없습니다.\r\n(") +
                   QString::fromUtf8(e.what()) + u')';
        return DatabaseFailureText(e);
    }
}

// A project that could not be shown is not the project any more: nothing that connects "the project"
// again (the switch to the metadata window and back) may open it behind the user's back.
void ForgetProjectPaths()
{
    gDBPath.clear();
    gImagePath.clear();
}

void TellNotOpened(const QString& path, const QString& reason)
{
    TellFailure(QStringLiteral("프로젝트 파일을 열 수 없습니다."), path + QStringLiteral("\r\n") + reason);
}

// The project database to open, checked before anything changes: a file that is no project database
// is refused with a message (empty result), as is no path at all (without a message).
QString CheckedProjectPath(const QString& path)
{
    if (path.isEmpty())
        return QString();
    const QString problem = ProjectDatabaseProblem(path);
    if (!problem.isEmpty()) {
        TellNotOpened(path, problem);
        return QString();
    }
    return path;
}

// The project database to open: asked for in the open dialog, or gDBPath; checked as CheckedProjectPath
// checks it (a cancelled dialog gives the empty result, without a message).
QString ChosenProjectPath(bool showDialog, const QString& initDir)
{
    return CheckedProjectPath(showDialog ? AskPath(false, initDir) : gDBPath);
}

}  // namespace

void MainInfo::CloseProject()
{
    if (!IsDBConnected())
        return;
    CloseProjectConnection();
    NoteProjectChange();
    ClearProjectTree();
    UnloadDataForms();
    holeList_.clear();
    projectCode_.clear();
    MapInvoke(kMapInitialize);
}

void MainInfo::File_New()
{
    // The new project's place is asked for and its lock taken before the question about typed input: a
    // project open in another program is refused with nothing asked and nothing let go. The open project
    // closes on the way: typed input is saved or let go first, or nothing happens (취소 gives the new
    // lock back, and the folder made for it).
    std::optional<NewProjectPlace> place;
    HandledErrLog(ErrLog::Form, QStringLiteral(" [Err]MainInfo -> File_New "), [&] { place = ChooseNewProject(); },
                  [](const QString& description) { TellFailure(QStringLiteral("프로젝트를 만들 수 없습니다."), description); });
    if (!place)
        return;
    if (!SettleBeforeProjectChange()) {
        place->lock.reset();
        if (place->madeFolder) {
            QDir().rmdir(place->project.Images());
            QDir().rmdir(place->project.folder);
        }
        return;
    }
    HandledErrLog(ErrLog::Form, QStringLiteral(" [Err]MainInfo -> File_New "), [&] { NewProject(*place); },
                  [this](const QString& description) {
                      // Never a half-made project: what was opened is closed again.
                      CloseProject();
                      TellFailure(QStringLiteral("프로젝트를 만들 수 없습니다."), description);
                      ForgetProjectPaths();
                  });
}

std::optional<MainInfo::NewProjectPlace> MainInfo::ChooseNewProject()
{
    const QString work = WorkFolder();
    const QString chosen = AskPath(true, work);
    if (chosen.isEmpty())
        return std::nullopt;  // cancelled
    // A name of a dot and more (".lead") would make a hidden folder; ".mdb" alone is no name at all.
    const QString fileName = chosen.mid(LastPathSeparator(chosen) + 1);
    if (fileName.startsWith(u'.') && fileName.compare(QStringLiteral(".mdb"), Qt::CaseInsensitive) != 0) {
        Inform(QStringLiteral("프로젝트 이름은 \".\"으로 시작할 수 없습니다."));
        return std::nullopt;
    }
    const std::optional<ProjectFolder> project = ProjectFolder::ForNewProject(chosen);
    if (!project) {
        Inform(QStringLiteral("프로젝트 파일 이름을 입력하세요."));
        return std::nullopt;
    }
    // The folder and the database file each take one file name.
    if (QFile::encodeName(project->databaseName).size() > kMaxDatabaseNameBytes ||
        QFile::encodeName(QFileInfo(project->folder).fileName()).size() > kMaxFileNameBytes ||
        QFile::encodeName(project->Database()).size() > kMaxDatabasePathBytes) {
        const int limit = MaxProjectNameBytes(work);
        Inform(QStringLiteral("프로젝트 이름이 너무 깁니다.\r\n이름은 %1바이트(한글 %2자)까지 쓸 수 있습니다.").arg(limit).arg(limit / 3));
        return std::nullopt;
    }
    // The project folder is made directly inside the work folder: the name is one plain folder name
    // ("../x" would leave the work folder, "a/b" would make folders nobody named).
    const QString name = NameInFolder(chosen, work);
    if (!IsPlainFolderName(name)) {
        Inform(QStringLiteral("프로젝트 이름으로 쓸 수 없습니다: ") + name + QStringLiteral("\r\n") +
                          QStringLiteral("프로젝트는 작업 폴더(") + work +
                          QStringLiteral(") 안에 만들어집니다. 폴더 이름 하나만 입력하세요.\r\n") +
                          QStringLiteral("(\"/\", \"\\\", \"..\", 제어 문자, 맨 앞의 \".\"은 쓸 수 없습니다.)"));
        return std::nullopt;
    }
    if (project->databaseName == QStringLiteral("Pelvorn.mdb")) {
        Inform(QStringLiteral("Pelvorn.mdb 파일 이름은 사용할수 없습니다."));
        return std::nullopt;
    }
    // The folder first, for the project's lock beside its database: a project open in another program
    // is neither written over nor opened, and the open project stays.
    NewProjectPlace place{*project, nullptr, !gFSO.FolderExists(project->folder)};
    if (!gFSO.FolderExists(project->Images()) && !CreateFolderPath(project->Images())) {
        TellFailure(QStringLiteral("프로젝트 폴더를 만들 수 없습니다."), project->Images());
        return std::nullopt;
    }
    place.lock = TakeProjectLock(project->Database());
    if (!place.lock)
        return std::nullopt;  // open in another program, or no lock can be taken there: the user was told
    return place;
}

void MainInfo::NewProject(NewProjectPlace& place)
{
    const ProjectFolder& project = place.project;
    CloseProject();
    if (!CreateProject(project.Database()))
        return;  // refused or failed; CreateProject told the user
    // The lock taken for the new project's place holds the database made there (a new file, also when
    // it replaced one).
    if (!HoldMadeProject(place.lock, project.Database()))
        return;
    gDBPath = project.Database();
    gImagePath = project.Images();
    gProjectLock = std::move(place.lock);
    if (!OpenConnection(true))
        return;  // OpenConnection told the user; no project is open
    UnloadDataForms();
    // From here a failing step goes to File_New's handler, which closes the new project again.
    if (!InitProjectTree(project.databaseName))
        StepFailed(kTreeFailed, QString());  // InitProjectTree logged the reason
    if (forms::Form* page = DataPageForm(QStringLiteral("frmProject")))
        page->Show();
    ShowingStep(kMapFailed, [this] { RefreshMap(); });
}

void MainInfo::File_Open(bool showDialog)
{
    RunOpen([showDialog] { return ChosenProjectPath(showDialog, WorkFolder()); }, showDialog);
}

void MainInfo::File_OpenFile(const QString& path)
{
    RunOpen([path] { return CheckedProjectPath(path); }, true);
}

void MainInfo::RunOpen(const std::function<QString()>& choose, bool pictureFolderBeside)
{
    // The project to open is chosen and its lock taken before the question about typed input: a project
    // open in another program is refused with nothing asked and nothing let go. 취소 at the question gives
    // the new lock back; the open project and its lock stay as they were.
    QString path;
    std::shared_ptr<fs::LockFile> lock;
    HandledErrLog(ErrLog::Form, QStringLiteral(" [Err]MainInfo -> File_Open "),
                  [&] {
                      path = choose();
                      if (!path.isEmpty())
                          lock = TakeProjectLock(path);
                  },
                  [&path](const QString& description) { TellNotOpened(path, description); });
    if (!lock || !SettleBeforeProjectChange())
        return;
    HandledErrLog(ErrLog::Form, QStringLiteral(" [Err]MainInfo -> File_Open "),
                  [&] { OpenProject(path, std::move(lock), pictureFolderBeside); },
                  [this](const QString& description) {
                      CloseProject();
                      TellNotOpened(gDBPath, description);
                      ForgetProjectPaths();
                  });
}

void MainInfo::OpenProject(const QString& path, std::shared_ptr<fs::LockFile> lock, bool pictureFolderBeside)
{
    CloseProject();
    gDBPath = path;
    if (pictureFolderBeside)
        gImagePath = QFileInfo(path).path() + QStringLiteral("/Image");
    gProjectLock = std::move(lock);
    if (!OpenConnection(true))
        return;  // OpenConnection told the user; no project is open
    UnloadDataForms();

    // Schema completion: the two coordinate columns of the borehole header.
    const bool hasX = FieldExists(QStringLiteral("GEO_HEADER"), QStringLiteral("HOLE_OR_TM_X"));
    const bool hasY = FieldExists(QStringLiteral("GEO_HEADER"), QStringLiteral("HOLE_OR_TM_Y"));
    if (!hasX || !hasY) {
        db::Transaction work(*gConn);
        if (!hasX)
            gConn->Execute(QStringLiteral("ALTER TABLE GEO_HEADER ADD HOLE_OR_TM_X REAL"));
        if (!hasY)
            gConn->Execute(QStringLiteral("ALTER TABLE GEO_HEADER ADD HOLE_OR_TM_Y REAL"));
        work.Commit();
    }

    // From here a failing step goes to File_Open's handler, which closes the project again: an open
    // without its hole list, tree or map would show a project that is not there.
    QString failure;
    if (!CreateHoleNum(&failure))
        StepFailed(kHoleNumbersFailed, failure);
    ShowingStep(kTreeFailed, [] { LoadProjectTree(QStringLiteral("None")); });
    ShowingStep(kMapFailed, [this] { RefreshMap(); });
    if (!MoveProject(&failure))
        StepFailed(kMapFailed, failure);
    if (TreeView.Nodes.Exists(QStringLiteral("Project")))
        TreeView.SetSelectedItem(TreeView.Nodes(QStringLiteral("Project")));
}

void MainInfo::File_MdiOpen(bool showDialog)
{
    // A refused file and a failed connection have told the user already; anything else is logged.
    HandledErrLog(ErrLog::Form, QStringLiteral(" [Err]MainInfo -> File_MdiOpen "), [showDialog] {
        const QString path = ChosenProjectPath(showDialog, QString());
        if (path.isEmpty())
            return;
        std::shared_ptr<fs::LockFile> lock = TakeProjectLock(path);
        if (!lock)
            return;
        gDBPath = path;
        gProjectLock = std::move(lock);
        OpenConnection(true);
    });
}
