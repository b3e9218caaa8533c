#include "app/foundation/DbConnection.h"

#include "app/foundation/SystemPaths.h"
#include "app/foundation/UserMessages.h"
#include "app/foundation/modGlobal.h"
#include "platform/forms/Interaction.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <filesystem>
#include <vector>

QString ProjectConnectionString(const QString& dbPath)
{
    return QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=") + dbPath;
}

QString TemplateDatabasePath() { return ProgramFolder() + QStringLiteral("/Pelvorn.mdb"); }

namespace {

bool openInto(std::unique_ptr<db::Connection>& target, const QString& connectionString)
{
    // The connection being replaced is closed before the new one takes its place.
    if (target)
        target->Close();
    target.reset();
    try {
        auto conn = std::make_unique<db::Connection>();
        conn->Open(connectionString);
        target = std::move(conn);
        return true;
    } catch (const std::exception&) {
        forms::MsgBox(QStringLiteral("DB에 연결할수 없습니다.") + u'\n' + connectionString, forms::vbOKOnly);
        return false;
    }
}

const QString kCrLf = QStringLiteral("\r\n");

// The locks of projects this program holds (gProjectLock, one taken for a metadata write or for a
// project about to open): a second lock of a file held already would be refused by the program's own.
std::vector<std::weak_ptr<fs::LockFile>>& heldLocks()
{
    static std::vector<std::weak_ptr<fs::LockFile>> locks;
    return locks;
}

std::shared_ptr<fs::LockFile> heldLockOf(const std::filesystem::path& database, const std::filesystem::path& lockFile)
{
    std::vector<std::weak_ptr<fs::LockFile>>& locks = heldLocks();
    std::erase_if(locks, [](const std::weak_ptr<fs::LockFile>& lock) { return lock.expired(); });
    for (const std::weak_ptr<fs::LockFile>& weak : locks) {
        const std::shared_ptr<fs::LockFile> lock = weak.lock();
        if (!lock || !lock->Held())
            continue;
        // The file itself, by whatever name.
        if (lock->Holds(database))
            return lock;
        // The lock file there is this program's: a lock taken before its database was there (a new
        // project), or one whose database was put in its place by another file since. Nobody else can
        // hold that file by this name; the lock takes it.
        if (lock->OwnsLockFile(lockFile) && (!lock->HoldsSubject() || lock->AdoptSubject() == fs::LockFile::Outcome::Held))
            return lock;
    }
    return nullptr;
}

// The path the open project's database was opened by, and the lock that holds it: a route that reaches
// the project by that path again finds it moved when the path no longer names the file (CheckProjectPath).
struct OpenedProject {
    std::weak_ptr<fs::LockFile> lock;
    QString path;
};

OpenedProject& openedProject()
{
    static OpenedProject opened;
    return opened;
}

// The folders the open project was found moved from and to (CheckProjectPath), in order, and the lock of
// the project they belong to: a path given at an earlier place follows each move (ProjectPathNow).
struct ProjectMoves {
    std::weak_ptr<fs::LockFile> lock;
    std::vector<std::pair<QString, QString>> folders;
    QStringList databases;  // the paths the project's file was found moved from
};

ProjectMoves& projectMoves()
{
    static ProjectMoves moves;
    return moves;
}

std::filesystem::path localPath(const QString& path) { return QFile::encodeName(path).toStdString(); }

QString fromLocal(const std::filesystem::path& path) { return QFile::decodeName(QByteArray::fromStdString(path.string())); }

QString projectName(const QString& dbPath) { return QFileInfo(dbPath).completeBaseName(); }

// Tells why the lock of the project at dbPath was refused.
void tellRefused(fs::LockFile::Outcome outcome, const fs::LockFile& lock, const QString& dbPath)
{
    const QString name = projectName(dbPath);
    const QString lockPath = fromLocal(lock.Path());
    const auto otherComputer = [&] {
        return QStringLiteral("%1 프로젝트는 다른 컴퓨터(%2)의 프로그램에서 열려 있습니다. 그 컴퓨터에서 프로젝트를 닫은 뒤 다시 여십시오.")
                   .arg(name, QString::fromStdString(lock.Holder().host)) +
               kCrLf + dbPath;
    };
    switch (outcome) {
    case fs::LockFile::Outcome::Held:
    case fs::LockFile::Outcome::NoFolder: return;
    case fs::LockFile::Outcome::InUse: {
        const fs::LockHolder& holder = lock.Holder();
        if (holder.known && holder.host != fs::LockFile::HostName())
            Inform(otherComputer());
        else
            Inform(QStringLiteral("%1 프로젝트는 실행 중인 다른 프로그램에서 열려 있습니다. 그 프로그램에서 프로젝트를 닫은 뒤 다시 여십시오.").arg(name) +
                   kCrLf + dbPath);
        return;
    }
    case fs::LockFile::Outcome::HeldElsewhere:
        Inform(otherComputer() + kCrLf +
               QStringLiteral("그 컴퓨터에서 이 프로젝트를 연 프로그램이 없다면 이 잠금 파일을 지운 뒤 다시 여십시오.") + kCrLf + lockPath);
        return;
    case fs::LockFile::Outcome::FolderNotWritable:
        Inform(QStringLiteral("%1 프로젝트의 폴더에 쓸 수 없어 프로젝트를 열 수 없습니다. 폴더의 쓰기 권한을 확인하세요.").arg(name) + kCrLf +
               QFileInfo(lockPath).absolutePath());
        return;
    case fs::LockFile::Outcome::Unusable: break;
    }
    Inform(QStringLiteral("%1 프로젝트의 잠금 파일을 읽거나 지울 수 없습니다. 이 프로젝트를 연 프로그램이 실행 중이지 않다면 이 파일을 지운 뒤 다시 여십시오.").arg(name) +
           kCrLf + lockPath);
}

void tellNotWritable(const QString& dbPath)
{
    Inform(QStringLiteral("%1 프로젝트 파일에 쓸 수 없어 프로젝트를 열 수 없습니다. 파일의 쓰기 권한을 확인하세요.").arg(projectName(dbPath)) + kCrLf +
           dbPath);
}

std::function<void(const QString&, const QString&)>& moveFollower()
{
    static std::function<void(const QString&, const QString&)> follow;
    return follow;
}

// A path inside the folder `from` given inside `to` instead; any other path as it is.
QString movedPath(const QString& path, const QString& from, const QString& to)
{
    if (path == from)
        return to;
    return path.startsWith(from + u'/') ? to + path.mid(from.size()) : path;
}

// The project's connection closed last, kept (closed) until the next one is: a caller that still holds
// it (a save that asked ProjectConnection again after its file was found gone) finds every statement
// failing rather than the connection destroyed under it.
std::unique_ptr<db::Connection>& retiredConnection()
{
    static std::unique_ptr<db::Connection> retired;
    return retired;
}

void closeProjectDatabase()
{
    // The connection first: the lock's release closes a descriptor of the database, which would end
    // SQLite's own locks on it.
    if (gConn) {
        gConn->Close();
        retiredConnection() = std::move(gConn);
    }
    gConn.reset();
    gProjectLock.reset();
}

// Opens gDBPath into gConn as the open project, its lock held first.
bool openProject()
{
    if (!CheckProjectPath()) {
        closeProjectDatabase();
        return false;
    }
    std::shared_ptr<fs::LockFile> lock = TakeProjectLock(gDBPath);
    if (!lock) {
        // Another program has the project open: no connection at all, as after any failure.
        closeProjectDatabase();
        return false;
    }
    // A lock taken before its database was there (a new project) holds the file now.
    if (!lock->HoldsSubject() && !HoldMadeProject(lock, gDBPath)) {
        closeProjectDatabase();
        return false;
    }
    gProjectLock = std::move(lock);
    if (openInto(gConn, ProjectConnectionString(gDBPath))) {
        openedProject() = {gProjectLock, gDBPath};
        return true;
    }
    closeProjectDatabase();
    return false;
}

std::function<void()>& projectFollower()
{
    static std::function<void()> follow;
    return follow;
}

}  // namespace

QString ProjectLockPath(const QString& dbPath)
{
    const QFileInfo database(dbPath);
    QString path = database.canonicalFilePath();
    if (path.isEmpty()) {
        // A database still to be made: beside it in its folder, named as it will be.
        const QString folder = QFileInfo(database.absolutePath()).canonicalFilePath();
        path = (folder.isEmpty() ? database.absolutePath() : folder) + u'/' + database.fileName();
    }
    const QString suffix = QStringLiteral(".lock");
    const qsizetype slash = path.lastIndexOf(u'/');
    const QString fileName = path.mid(slash + 1);
    constexpr qsizetype kNameBytes = 255;
    if (QFile::encodeName(fileName + suffix).size() <= kNameBytes)
        return path + suffix;
    // "<start>~<checksum>.lock": the start of the name, whole characters, and the checksum (FNV-1a) of the
    // whole name, so that two long names that begin alike name two lock files.
    const QByteArray whole = QFile::encodeName(fileName);
    quint32 sum = 2166136261u;
    for (const char byte : whole)
        sum = (sum ^ static_cast<unsigned char>(byte)) * 16777619u;
    const QString tail = u'~' + QStringLiteral("%1").arg(sum, 8, 16, QLatin1Char('0')) + suffix;
    QString start = fileName;
    while (!start.isEmpty() && QFile::encodeName(start + tail).size() > kNameBytes)
        start.chop(start.size() >= 2 && start.at(start.size() - 1).isLowSurrogate() ? 2 : 1);
    return path.left(slash + 1) + start + tail;
}

std::shared_ptr<fs::LockFile> TakeProjectLock(const QString& dbPath, LockPurpose purpose)
{
    const QString lockPath = ProjectLockPath(dbPath);
    const std::filesystem::path lockFile = localPath(lockPath);
    QString database = QFileInfo(dbPath).canonicalFilePath();
    if (database.isEmpty())
        database = dbPath;
    if (std::shared_ptr<fs::LockFile> held = heldLockOf(localPath(database), lockFile))
        return held;
    if (purpose == LockPurpose::OpenProject &&
        QFile::encodeName(QFileInfo(dbPath).fileName()).size() > kMaxWritableDatabaseNameBytes) {
        Inform(QStringLiteral("%1 프로젝트 파일의 이름이 너무 길어 프로젝트를 열 수 없습니다. 파일 이름은 %2바이트(한글 %3자)까지 쓸 수 있습니다. "
                              "파일 이름을 줄인 뒤 다시 여십시오.")
                       .arg(projectName(dbPath))
                       .arg(kMaxWritableDatabaseNameBytes)
                       .arg(kMaxWritableDatabaseNameBytes / 3) +
               kCrLf + dbPath);
        return nullptr;
    }
    auto lock = std::make_shared<fs::LockFile>(lockFile, localPath(database));
    const fs::LockFile::Outcome outcome = lock->Take();
    if (outcome != fs::LockFile::Outcome::Held && outcome != fs::LockFile::Outcome::NoFolder) {
        tellRefused(outcome, *lock, dbPath);
        return nullptr;
    }
    // No folder, no database: the route's own opening or making of it tells the user.
    if (purpose == LockPurpose::OpenProject && lock->Held() && !lock->SubjectWritable()) {
        lock->Release();  // before the box: nothing of this program's stays while the user reads it
        tellNotWritable(dbPath);
        return nullptr;
    }
    if (lock->Held())
        heldLocks().push_back(lock);
    return lock;
}

bool HoldMadeProject(const std::shared_ptr<fs::LockFile>& lock, const QString& dbPath)
{
    if (!lock || !lock->Held())
        return true;  // no lock to be had there (no folder): the opening tells the user
    const fs::LockFile::Outcome outcome = lock->AdoptSubject();
    if (outcome == fs::LockFile::Outcome::Held) {
        if (lock->SubjectWritable())
            return true;
        tellNotWritable(dbPath);
        return false;
    }
    tellRefused(outcome, *lock, dbPath);
    return false;
}

bool CheckProjectPath()
{
    // Only the project's own path: a route that names another project takes that project's lock.
    const OpenedProject& opened = openedProject();
    if (!gProjectLock || !gProjectLock->HoldsSubject() || gDBPath.isEmpty() || opened.lock.lock() != gProjectLock ||
        opened.path != gDBPath || gProjectLock->Holds(localPath(gDBPath)))
        return true;
    const QString from = gDBPath;
    const QString name = projectName(from);
    const QString now = fromLocal(gProjectLock->SubjectNow());
    const QString notOpened = QFileInfo::exists(from)
                                  ? QStringLiteral(" 지금 예전 위치에 있는 파일은 이 프로그램에서 연 프로젝트가 아니므로 열지 않습니다.")
                                  : QString();
    if (now.isEmpty()) {
        // Nothing more goes into a file that has no name: the connection and the lock go.
        closeProjectDatabase();
        Inform(QStringLiteral("%1 프로젝트 파일이 이 프로그램에서 연 뒤에 옮겨지거나 지워져서 찾을 수 없습니다.").arg(name) + notOpened +
               QStringLiteral(" 프로젝트와의 연결을 닫았습니다. 프로젝트 파일을 찾아 다시 여십시오.") + kCrLf + from);
        return false;
    }
    Inform(QStringLiteral("%1 프로젝트 파일이 이 프로그램에서 연 뒤에 다른 곳으로 옮겨졌습니다. 옮겨진 곳의 프로젝트를 계속 씁니다.").arg(name) + notOpened +
           kCrLf + QStringLiteral("예전 위치: ") + from + kCrLf + QStringLiteral("지금 위치: ") + now);
    const QString fromFolder = QFileInfo(from).absolutePath();
    const QString toFolder = QFileInfo(now).absolutePath();
    gDBPath = now;
    openedProject().path = now;
    gImagePath = movedPath(gImagePath, fromFolder, toFolder);
    ProjectMoves& moves = projectMoves();
    if (moves.lock.lock() != gProjectLock)
        moves = {gProjectLock, {}};
    if (fromFolder != toFolder)
        moves.folders.emplace_back(fromFolder, toFolder);
    moves.databases << from;
    if (moveFollower())
        moveFollower()(from, now);
    return true;
}

void FollowProjectMoves(std::function<void(const QString& from, const QString& to)> follow) { moveFollower() = std::move(follow); }

QString ProjectPathNow(const QString& path)
{
    const ProjectMoves& moves = projectMoves();
    if (path.isEmpty() || !gProjectLock || moves.lock.lock() != gProjectLock)
        return path;
    QString now = path;
    for (const auto& [from, to] : moves.folders)
        now = movedPath(now, from, to);
    return now;
}

bool OpenConnection(bool)
{
    const bool opened = openProject();
    NoteProjectChange();
    return opened;
}

void NoteProjectChange()
{
    ++gProjectChanges;
    if (projectFollower())
        projectFollower()();
}

void FollowProjectChanges(std::function<void()> follow) { projectFollower() = std::move(follow); }

bool ConnectDB(bool project)
{
    if (project) {
        if (gDBPath.isEmpty())
            return false;
        return openProject();
    }
    closeProjectDatabase();
    return openInto(gConn, ProjectConnectionString(TemplateDatabasePath()) + QStringLiteral(";Mode=Read"));
}

bool ReconnectProject()
{
    const auto projectOpen = [] { return gConn && gConn->State() == db::adStateOpen && !gConn->ReadOnly(); };
    const bool wasOpen = projectOpen();
    const bool connected = ConnectDB(true);
    if (wasOpen != projectOpen())
        NoteProjectChange();
    return connected;
}

QString DatabaseFailureText(const std::exception& error)
{
    const auto* failure = dynamic_cast<const db::Error*>(&error);
    const char* korean = "데이터베이스를 열 수 없습니다.";
    switch (failure ? failure->Kind() : db::ErrorKind::Other) {
    case db::ErrorKind::FileNotFound: korean = "파일이 없습니다."; break;
    case db::ErrorKind::CannotOpen: korean = "파일을 열 수 없습니다. 파일의 위치와 읽기 권한을 확인하세요."; break;
    case db::ErrorKind::NotADatabase:
        korean = "데이터베이스 파일이 아닙니다. 다른 형식의 파일이거나 파일이 손상되었습니다.";
        break;
    case db::ErrorKind::Corrupt: korean = "데이터베이스 파일이 손상되었습니다."; break;
    case db::ErrorKind::NotAllowed: korean = "파일에 쓸 수 없습니다. 파일의 쓰기 권한을 확인하세요."; break;
    case db::ErrorKind::Busy: korean = "다른 프로그램이 파일을 사용하고 있습니다. 잠시 후 다시 여십시오."; break;
    case db::ErrorKind::ReadFailed: korean = "파일을 읽는 중에 오류가 발생했습니다."; break;
    case db::ErrorKind::Other: break;
    }
    return QString::fromUtf8(korean) + QStringLiteral("\r\n(") + QString::fromUtf8(error.what()) + u')';
}

void CloseConnection(std::unique_ptr<db::Connection>& conn)
{
    if (conn && conn->State() == db::adStateOpen) {
        conn->Close();
        conn.reset();
    }
}

void CloseProjectConnection()
{
    CloseConnection(gConn);
    closeProjectDatabase();
}

bool IsDBConnected() { return gConn != nullptr; }

bool FieldExists(const QString& tableName, const QString& columnName)
{
    try {
        db::Connection local;
        local.Open(gDBPath);
        db::Recordset rs = local.OpenSchemaColumns();
        for (rs.MoveFirst(); !rs.EOF_(); rs.MoveNext()) {
            if (rs.Fields(QStringLiteral("TABLE_NAME")).ToString() == tableName &&
                rs.Fields(QStringLiteral("COLUMN_NAME")).ToString() == columnName)
                return true;
        }
    } catch (const std::exception&) {
    }
    return false;
}

db::Connection& ProjectConnection()
{
    // Between two units of work the project is followed where its file is now: SQLite writes nothing more
    // into a file moved since it was opened (its journal would be made beside the old place), so the
    // connection opens the file again by its new path, the same object for whoever holds it.
    if (gConn && !gConn->InTransaction() && !gConn->ReadOnly()) {
        if (!CheckProjectPath())
            throw db::Error(QStringLiteral("The project's file is gone: its connection was closed"));
        const ProjectMoves& moves = projectMoves();
        if (gConn && gProjectLock && moves.lock.lock() == gProjectLock && gConn->FilePath() != gDBPath &&
            moves.databases.contains(gConn->FilePath()) && gDBPath == openedProject().path) {
            // A failure leaves it closed (every statement on it then fails) and the project this program's.
            gConn->Close();
            gConn->Open(ProjectConnectionString(gDBPath));
        }
    }
    if (!gConn)
        throw db::Error(QStringLiteral("No project database is connected"));
    return *gConn;
}

long CountRows(db::Connection& conn, const QString& fromWhere, const std::vector<db::Value>& params)
{
    const db::Recordset rs = conn.Execute(QStringLiteral("select count(*) as co from ") + fromWhere, params);
    return static_cast<long>(rs.Fields(QStringLiteral("co")).ToDouble());
}

QString TextOf(const db::Recordset& rs, const QString& column)
{
    const db::Value& value = rs.Fields(column);
    return value.IsNull() ? QString() : value.ToString();
}
