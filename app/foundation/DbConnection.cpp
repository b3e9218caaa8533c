#include "app/foundation/DbConnection.h"

#include "app/foundation/SystemPaths.h"
#include "app/foundation/UserMessages.h"
#include "app/foundation/modGlobal.h"
#include "platform/forms/Interaction.h"

#include <QFile>
#include <QFileInfo>
#include <filesystem>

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

// Opens gDBPath into gConn as the open project, its lock held first.
bool openProject()
{
    gProjectLock = TakeProjectLock(gDBPath);
    if (!gProjectLock) {
        // Another program has the project open: no connection at all, as after any failure.
        if (gConn)
            gConn->Close();
        gConn.reset();
        return false;
    }
    if (openInto(gConn, ProjectConnectionString(gDBPath))) {
        // A database made after its lock was taken (a new project) is another file than the one named.
        gProjectLock->Refresh();
        return true;
    }
    gProjectLock.reset();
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
    const QString real = database.canonicalFilePath();
    if (!real.isEmpty())
        return real + QStringLiteral(".lock");
    // A database still to be made: beside it in its folder, named as it will be.
    const QString folder = QFileInfo(database.absolutePath()).canonicalFilePath();
    return (folder.isEmpty() ? database.absolutePath() : folder) + u'/' + database.fileName() + QStringLiteral(".lock");
}

std::shared_ptr<fs::LockFile> TakeProjectLock(const QString& dbPath)
{
    const QString lockPath = ProjectLockPath(dbPath);
    const std::filesystem::path lockFile(QFile::encodeName(lockPath).toStdString());
    if (gProjectLock && gProjectLock->Path() == lockFile)
        return gProjectLock;
    QString database = QFileInfo(dbPath).canonicalFilePath();
    if (database.isEmpty())
        database = dbPath;
    auto lock = std::make_shared<fs::LockFile>(lockFile, std::filesystem::path(QFile::encodeName(database).toStdString()));
    const QString name = QFileInfo(dbPath).completeBaseName();
    const QString crLf = QStringLiteral("\r\n");
    const auto otherComputer = [&] {
        return QStringLiteral("%1 프로젝트는 다른 컴퓨터(%2)의 프로그램에서 열려 있습니다. 그 컴퓨터에서 프로젝트를 닫은 뒤 다시 여십시오.")
                   .arg(name, QString::fromStdString(lock->Holder().host)) +
               crLf + dbPath;
    };
    switch (lock->Take()) {
    case fs::LockFile::Outcome::Held:
        return lock;
    case fs::LockFile::Outcome::NoFolder:
        // No folder, no database: the route's own opening or making of it tells the user.
        return lock;
    case fs::LockFile::Outcome::InUse: {
        const fs::LockHolder& holder = lock->Holder();
        if (holder.known && holder.host != fs::LockFile::HostName())
            Inform(otherComputer());
        else
            Inform(QStringLiteral("%1 프로젝트는 실행 중인 다른 프로그램에서 열려 있습니다. 그 프로그램에서 프로젝트를 닫은 뒤 다시 여십시오.").arg(name) +
                   crLf + dbPath);
        return nullptr;
    }
    case fs::LockFile::Outcome::HeldElsewhere:
        Inform(otherComputer() + crLf +
               QStringLiteral("그 컴퓨터에서 이 프로젝트를 연 프로그램이 없다면 이 잠금 파일을 지운 뒤 다시 여십시오.") + crLf + lockPath);
        return nullptr;
    case fs::LockFile::Outcome::FolderNotWritable:
        Inform(QStringLiteral("%1 프로젝트의 폴더에 쓸 수 없어 프로젝트를 열 수 없습니다. 폴더의 쓰기 권한을 확인하세요.").arg(name) + crLf +
               QFileInfo(lockPath).absolutePath());
        return nullptr;
    case fs::LockFile::Outcome::Unusable:
        break;
    }
    Inform(QStringLiteral("%1 프로젝트의 잠금 파일을 읽거나 지울 수 없습니다. 이 프로젝트를 연 프로그램이 실행 중이지 않다면 이 파일을 지운 뒤 다시 여십시오.").arg(name) +
           crLf + lockPath);
    return nullptr;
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
    gProjectLock.reset();
    return openInto(gConn, ProjectConnectionString(TemplateDatabasePath()) + QStringLiteral(";Mode=Read"));
}

bool ReconnectProject()
{
    const auto projectOpen = [] { return gConn && gConn->State() == db::adStateOpen && !gConn->ReadOnly(); };
    const bool wasOpen = projectOpen();
    const bool connected = ConnectDB(true);
    if (!wasOpen && projectOpen())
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
    gProjectLock.reset();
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
