#include "platform/db/Connection.h"

#include "platform/db/JetFunctions.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QtGlobal>
#include <functional>
#include <iterator>
#include <string_view>
#include <sqlite3.h>

namespace db {

namespace {

// Finalizes a prepared statement whatever happens.
struct Statement {
    sqlite3_stmt* stmt = nullptr;
    ~Statement() { sqlite3_finalize(stmt); }
};

QString lastError(sqlite3* db) { return QString::fromUtf8(sqlite3_errmsg(db)); }

// The kind of failure a result code stands for.
ErrorKind kindOf(int rc)
{
    switch (rc & 0xff) {
    case SQLITE_CANTOPEN: return ErrorKind::CannotOpen;
    case SQLITE_NOTADB: return ErrorKind::NotADatabase;
    case SQLITE_CORRUPT: return ErrorKind::Corrupt;
    case SQLITE_PERM:
    case SQLITE_READONLY:
    case SQLITE_AUTH: return ErrorKind::NotAllowed;
    case SQLITE_BUSY:
    case SQLITE_LOCKED: return ErrorKind::Busy;
    case SQLITE_IOERR:
    case SQLITE_FULL:
    case SQLITE_NOMEM: return ErrorKind::ReadFailed;
    default: return ErrorKind::Other;
    }
}

// What the user is to know of a statement's failure that lies not in the statement but in the disk, the
// file or its rights, in the program's words: what happened and what to do. Empty for the others.
QString userTextOf(int rc)
{
    // SQLite tells a folder that cannot be written (no journal can be made beside the file) apart.
    if (rc == SQLITE_READONLY_DIRECTORY)
        return QStringLiteral("프로젝트 폴더에 쓸 수 없어 저장할 수 없습니다. 폴더의 쓰기 권한을 확인한 뒤 프로젝트를 다시 여십시오.");
    switch (rc & 0xff) {
    case SQLITE_FULL:
        return QStringLiteral("디스크에 빈 공간이 없어 저장할 수 없습니다. 디스크의 빈 공간을 늘린 뒤 다시 저장하세요.");
    case SQLITE_READONLY:
        return QStringLiteral("프로젝트 파일이 읽기 전용이어서 저장할 수 없습니다. 파일과 폴더의 쓰기 권한을 확인한 뒤 프로젝트를 다시 여십시오.");
    case SQLITE_IOERR:
        // (A file that may grow no further, RLIMIT_FSIZE, comes as this too.)
        return QStringLiteral("디스크에서 읽거나 쓰는 중에 오류가 발생했습니다. 디스크의 빈 공간과 상태(네트워크 드라이브라면 그 연결)를 확인한 뒤 다시 "
                              "저장하세요.");
    case SQLITE_CANTOPEN:
        // At a statement: the journal SQLite writes beside the database could not be made.
        return QStringLiteral("저장에 필요한 작업 파일을 프로젝트 폴더에 만들 수 없습니다. 폴더의 쓰기 권한과 빈 공간을 확인하세요.");
    default: return QString();
    }
}

// A statement's failure as an error: SQLite's message, after the program's words for a failure of the
// disk or the file (userTextOf) on a line before it, and its kind.
Error statementError(int rc, const QString& message)
{
    const QString user = userTextOf(rc);
    return Error(user.isEmpty() ? message : user + QStringLiteral("\r\n(") + message + u')', kindOf(rc));
}

// The connection's last failure as an error: its message and its kind.
Error sqliteError(sqlite3* db) { return statementError(sqlite3_extended_errcode(db), lastError(db)); }

const QString& closedText()
{
    static const QString text = QStringLiteral("Operation is not allowed when the object is closed.");
    return text;
}

// SQLite answers a failed allocation inside a column or name accessor with a null pointer, which
// would otherwise read as an empty text.
void throwIfOutOfMemory(sqlite3* db, const void* p)
{
    if (!p && sqlite3_errcode(db) == SQLITE_NOMEM)
        throw sqliteError(db);
}

void bind(sqlite3* db, sqlite3_stmt* stmt, int index, const Value& v)
{
    int rc;
    if (v.IsNull()) {
        rc = sqlite3_bind_null(stmt, index);
    } else if (v.IsText()) {
        const QByteArray utf8 = v.ToString().toUtf8();
        rc = sqlite3_bind_text64(stmt, index, utf8.constData(), static_cast<sqlite3_uint64>(utf8.size()),
                                 SQLITE_TRANSIENT, SQLITE_UTF8);
    } else if (v.IsWholeNumber()) {
        rc = sqlite3_bind_int64(stmt, index, v.ToInt64());
    } else {
        rc = sqlite3_bind_double(stmt, index, v.ToDouble());
    }
    if (rc != SQLITE_OK)
        throw sqliteError(db);
}

Value columnValue(sqlite3* db, sqlite3_stmt* stmt, int col)
{
    switch (sqlite3_column_type(stmt, col)) {
    case SQLITE_NULL: return Value();
    case SQLITE_INTEGER: return Value(static_cast<long long>(sqlite3_column_int64(stmt, col)));
    case SQLITE_FLOAT: return Value(sqlite3_column_double(stmt, col));
    default: {
        const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt, col));
        throwIfOutOfMemory(db, p);
        return Value(QString::fromUtf8(p ? p : "", sqlite3_column_bytes(stmt, col)));
    }
    }
}

}  // namespace

Connection::~Connection() { Close(); }

QString Connection::DataSourceOf(const QString& connectionString)
{
    static const QString key = QStringLiteral("data source=");
    const int at = connectionString.indexOf(key, 0, Qt::CaseInsensitive);
    if (at < 0)
        return connectionString.trimmed();
    int begin = at + key.size();
    QString rest = connectionString.mid(begin);
    if (rest.startsWith(u'"')) {
        const int close = rest.indexOf(u'"', 1);
        return close < 0 ? rest.mid(1) : rest.mid(1, close - 1);
    }
    // The value runs to the next "; Key=" pair, so that a path holding ";" stays whole.
    static const QRegularExpression nextKey(QStringLiteral(";\\s*[A-Za-z][A-Za-z ]*="));
    const QRegularExpressionMatch m = nextKey.match(rest);
    return (m.hasMatch() ? rest.left(m.capturedStart()) : rest).trimmed();
}

bool Connection::ReadOnlyModeOf(const QString& connectionString)
{
    static const QRegularExpression mode(QStringLiteral("(^|;)\\s*mode\\s*=\\s*read\\s*(;|$)"),
                                         QRegularExpression::CaseInsensitiveOption);
    return mode.match(connectionString).hasMatch();
}

void Connection::Open(const QString& connectionString)
{
    if (db_)
        throw Error(QStringLiteral("Operation is not allowed when the object is open."));
    const QString path = DataSourceOf(connectionString);
    const QFileInfo info(path);
    if (path.isEmpty() || !info.exists() || !info.isFile())
        throw Error(QStringLiteral("Could not find file '%1'.").arg(path), ErrorKind::FileNotFound);

    const bool readOnly = ReadOnlyModeOf(connectionString);
    sqlite3* handle = nullptr;
    const int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &handle,
                                   readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE, nullptr);
    if (rc != SQLITE_OK) {
        const QString why = handle ? lastError(handle) : QStringLiteral("out of memory");
        sqlite3_close(handle);
        throw Error(QStringLiteral("Could not open '%1': %2").arg(path, why), kindOf(rc));
    }
    sqlite3_extended_result_codes(handle, 1);
    sqlite3_busy_timeout(handle, 2000);
    // A file that is not a database fails here rather than on the first page's statement.
    char* message = nullptr;
    if (const int failed = sqlite3_exec(handle, "PRAGMA foreign_keys = ON; SELECT count(*) FROM sqlite_master;", nullptr,
                                        nullptr, &message);
        failed != SQLITE_OK) {
        const QString why = QString::fromUtf8(message ? message : "unknown error");
        sqlite3_free(message);
        sqlite3_close(handle);
        throw Error(QStringLiteral("Unrecognized database format '%1': %2").arg(path, why), kindOf(failed));
    }
    if (const int failed = RegisterJetFunctions(handle); failed != SQLITE_OK) {
        const QString why = lastError(handle);
        sqlite3_close(handle);
        throw Error(QStringLiteral("Could not open '%1': %2").arg(path, why), kindOf(failed));
    }
    db_ = handle;
    connectionString_ = connectionString;
    filePath_ = path;
    readOnly_ = readOnly;
    savepointDepth_ = 0;
    readDepth_ = 0;
    readOpen_ = false;
}

void Connection::Close()
{
    if (!db_)
        return;
    FinalizeKept();
    if (!sqlite3_get_autocommit(db_))
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close_v2(db_);
    db_ = nullptr;
    savepointDepth_ = 0;
    rollbackPending_ = false;
    readDepth_ = 0;
    readOpen_ = false;
    ++session_;
}

// A statement lent out for one run: a kept one is reset and its values cleared when it comes back,
// whatever happened during the run (so that a failed run leaves it usable, and no finished statement
// holds the file); one that is not kept is finalized.
class Connection::Lease {
public:
    Lease() = default;
    Lease(sqlite3_stmt* stmt, KeptStatement* kept) : stmt_(stmt), kept_(kept)
    {
        if (kept_)
            kept_->running = true;
    }
    Lease(Lease&& other) noexcept : stmt_(std::exchange(other.stmt_, nullptr)), kept_(std::exchange(other.kept_, nullptr)) {}
    Lease& operator=(Lease&&) = delete;
    ~Lease()
    {
        if (!stmt_)
            return;
        if (kept_) {
            sqlite3_reset(stmt_);
            sqlite3_clear_bindings(stmt_);
            kept_->running = false;
        } else {
            sqlite3_finalize(stmt_);
        }
    }
    sqlite3_stmt* get() const { return stmt_; }
    KeptStatement* kept() const { return kept_; }

private:
    sqlite3_stmt* stmt_ = nullptr;
    KeptStatement* kept_ = nullptr;
};

std::size_t Connection::TextHash::operator()(const QString& text) const noexcept
{
    return std::hash<std::u16string_view>{}(
        std::u16string_view(reinterpret_cast<const char16_t*>(text.utf16()), static_cast<std::size_t>(text.size())));
}

Connection::Lease Connection::Prepared(const QString& text)
{
    const auto found = keptByText_.find(text);
    if (found != keptByText_.end() && !found->second->running) {
        kept_.splice(kept_.begin(), kept_, found->second);
        return Lease(kept_.front().stmt, &kept_.front());
    }
    Statement st;
    const char* tail = nullptr;
    const QByteArray utf8 = text.toUtf8();
    if (sqlite3_prepare_v2(db_, utf8.constData(), static_cast<int>(utf8.size()), &st.stmt, &tail) != SQLITE_OK)
        throw sqliteError(db_);
    if (!st.stmt)
        return {};  // an empty statement
    for (const char* t = tail; t && *t; ++t)
        if (!isspace(static_cast<unsigned char>(*t)) && *t != ';')
            throw Error(QStringLiteral("Only one statement can be run at a time."));
    if (found != keptByText_.end())
        return Lease(std::exchange(st.stmt, nullptr), nullptr);
    kept_.push_front(KeptStatement{text, st.stmt, false, {}, -1});
    try {
        keptByText_.emplace(text, kept_.begin());
    } catch (...) {
        kept_.pop_front();
        throw;
    }
    st.stmt = nullptr;
    // The least recently used statement that is not running goes when the limit is passed.
    if (kept_.size() > kKeptStatements) {
        for (auto it = std::prev(kept_.end()); it != kept_.begin(); --it) {
            if (it->running)
                continue;
            keptByText_.erase(it->text);
            sqlite3_finalize(it->stmt);
            kept_.erase(it);
            break;
        }
    }
    return Lease(kept_.front().stmt, &kept_.front());
}

void Connection::FinalizeKept() noexcept
{
    for (KeptStatement& kept : kept_)
        sqlite3_finalize(kept.stmt);
    kept_.clear();
    keptByText_.clear();
}

void Connection::JoinReadUnit(sqlite3_stmt* stmt)
{
    if (readDepth_ == 0 || savepointDepth_ > 0)
        return;
    if (!sqlite3_stmt_readonly(stmt)) {
        EndRead();
        return;
    }
    if (!readOpen_) {
        Exec("BEGIN");
        readOpen_ = true;
    }
}

void Connection::EndRead() noexcept
{
    if (!readOpen_)
        return;
    readOpen_ = false;
    if (!db_ || sqlite3_get_autocommit(db_))
        return;
    // The read transaction changed nothing: ending it cannot lose a change.
    if (sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK &&
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr) != SQLITE_OK && !sqlite3_get_autocommit(db_))
        rollbackPending_ = true;
}

Recordset Connection::Execute(const QString& sql, const std::vector<Value>& params)
{
    CheckUnits();
    const Lease lease = Prepared(sql);
    sqlite3_stmt* const stmt = lease.get();
    if (!stmt)
        return {};  // an empty statement
    const int expected = sqlite3_bind_parameter_count(stmt);
    if (expected != static_cast<int>(params.size()))
        throw Error(QStringLiteral("The statement takes %1 values but %2 were given.").arg(expected).arg(params.size()));
    for (std::size_t i = 0; i < params.size(); ++i)
        bind(db_, stmt, static_cast<int>(i) + 1, params[i]);
    JoinReadUnit(stmt);

    // The columns are read once the statement ran: a kept statement is prepared again by its first
    // step when the tables changed since it last ran ("select *" then names the columns as they are).
    int rc = sqlite3_step(stmt);
    QStringList columns = ColumnsOf(stmt, lease.kept());
    const int n = static_cast<int>(columns.size());
    std::vector<Value> cells;
    for (; rc != SQLITE_DONE; rc = sqlite3_step(stmt)) {
        if (rc != SQLITE_ROW)
            throw sqliteError(db_);
        for (int c = 0; c < n; ++c)
            cells.push_back(columnValue(db_, stmt, c));
    }
    return Recordset::FromCells(std::move(columns), std::move(cells));
}

QStringList Connection::ColumnsOf(sqlite3_stmt* stmt, KeptStatement* kept)
{
    // SQLite prepares a statement again by itself when the tables changed; only then can its names.
    const int reprepared = sqlite3_stmt_status(stmt, SQLITE_STMTSTATUS_REPREPARE, 0);
    if (kept && kept->reprepared == reprepared)
        return kept->columns;
    QStringList columns;
    const int n = sqlite3_column_count(stmt);
    for (int c = 0; c < n; ++c) {
        const char* name = sqlite3_column_name(stmt, c);
        throwIfOutOfMemory(db_, name);
        columns << QString::fromUtf8(name);
    }
    if (kept) {
        kept->columns = columns;
        kept->reprepared = reprepared;
    }
    return columns;
}

long Connection::RecordsAffected() const { return db_ ? static_cast<long>(sqlite3_changes(db_)) : 0; }

Recordset Connection::OpenSchemaColumns()
{
    return Execute(QStringLiteral(
        "SELECT m.name AS TABLE_NAME, p.name AS COLUMN_NAME FROM sqlite_master AS m "
        "JOIN pragma_table_info(m.name) AS p WHERE m.type IN ('table', 'view') AND m.name NOT LIKE 'sqlite_%' "
        "ORDER BY m.name, p.cid"));
}

bool Connection::InTransaction() const { return db_ && !sqlite3_get_autocommit(db_) && !readOpen_; }

void Connection::Exec(const char* sql)
{
    if (!db_)
        throw Error(closedText());
    char* message = nullptr;
    if (const int rc = sqlite3_exec(db_, sql, nullptr, nullptr, &message); rc != SQLITE_OK) {
        const QString why = message ? QString::fromUtf8(message) : lastError(db_);
        sqlite3_free(message);
        throw statementError(rc, why);
    }
}

void Connection::CheckUnits()
{
    if (!db_)
        throw Error(closedText());
    if (rollbackPending_) {
        if (!sqlite3_get_autocommit(db_)) {
            try {
                Exec("ROLLBACK");
            } catch (const Error& e) {
                throw Error(QStringLiteral("The changes of a unit that failed could not be undone yet: %1").arg(e.Description()));
            }
        }
        rollbackPending_ = false;
    }
    const bool open = !sqlite3_get_autocommit(db_);
    // A read transaction the database ended by itself is begun again by the next read.
    if (!open)
        readOpen_ = false;
    if (savepointDepth_ > 0 && !open)
        throw Error(QStringLiteral(
            "The transaction was rolled back after an earlier error; the changes of the open unit were not saved."));
    if (savepointDepth_ == 0 && open && !readOpen_)
        throw Error(QStringLiteral("A transaction that no unit began is open; close the database and open it again."));
}

// The unit that finds no transaction open begins one and commits it; a unit inside another is a
// savepoint with a name of its own, so that a name never stands for two savepoints at once.
Transaction::Transaction(Connection& conn) : conn_(&conn), depth_(conn.savepointDepth_), session_(conn.session_)
{
    conn.CheckUnits();
    if (depth_ == 0) {
        conn.EndRead();
        conn.CheckUnits();
        conn.Exec("BEGIN");
    } else {
        name_ = QStringLiteral("unit%1").arg(++conn.savepointSerial_);
        conn.Exec(QStringLiteral("SAVEPOINT %1").arg(name_).toUtf8().constData());
    }
    ++conn.savepointDepth_;
}

Transaction::~Transaction()
{
    if (state_ == State::Open)
        Abandon();
}

bool Transaction::Live() const { return conn_->db_ && conn_->session_ == session_; }

void Transaction::End(State state) noexcept
{
    state_ = state;
    if (Live() && conn_->savepointDepth_ > depth_)
        conn_->savepointDepth_ = depth_;
}

QString Transaction::Undo()
{
    // A closed connection rolled everything back; with no transaction open the database already did.
    if (!Live() || sqlite3_get_autocommit(conn_->db_))
        return {};
    // Until the undo succeeds the whole transaction is marked to go, whatever stops this one.
    const bool wholeTransaction = name_.isEmpty() || conn_->rollbackPending_;
    conn_->rollbackPending_ = true;
    QString why;
    if (!wholeTransaction) {
        try {
            conn_->Exec(QStringLiteral("ROLLBACK TO %1; RELEASE %1").arg(name_).toUtf8().constData());
            conn_->rollbackPending_ = false;
            return {};
        } catch (const Error& e) {
            why = e.Description();
        }
    }
    // The unit that began the transaction, or an inner one whose savepoint could not be rolled back:
    // the whole transaction goes, and the units around this one find it gone when they go on.
    try {
        conn_->Exec("ROLLBACK");
    } catch (const Error& e) {
        why = e.Description();
    }
    if (!sqlite3_get_autocommit(conn_->db_))
        return QStringLiteral("The changes could not be undone: %1").arg(why);
    conn_->rollbackPending_ = false;
    return {};
}

void Transaction::Abandon() noexcept
{
    try {
        const QString left = Undo();
        if (!left.isEmpty())
            qWarning("%s", qUtf8Printable(left));
    } catch (...) {
        qWarning("A unit of work could not be rolled back: out of memory.");
    }
    End(State::RolledBack);
}

void Transaction::Commit()
{
    if (state_ == State::Committed)
        return;
    if (state_ == State::RolledBack)
        throw Error(QStringLiteral("The unit was rolled back; its changes were not saved."));
    if (!Live()) {
        state_ = State::RolledBack;
        throw Error(QStringLiteral("The connection was closed before the unit committed; its changes were not saved."));
    }
    try {
        conn_->CheckUnits();
        const QByteArray sql = name_.isEmpty() ? QByteArray("COMMIT") : QStringLiteral("RELEASE %1").arg(name_).toUtf8();
        conn_->Exec(sql.constData());
    } catch (...) {
        Abandon();
        throw;
    }
    End(State::Committed);
}

void Transaction::Rollback()
{
    if (state_ != State::Open)
        return;
    QString left;
    try {
        left = Undo();
    } catch (...) {
        End(State::RolledBack);
        throw;
    }
    End(State::RolledBack);
    if (!left.isEmpty())
        throw Error(left);
}

ReadUnit::ReadUnit(Connection& conn) : conn_(&conn), session_(conn.session_)
{
    conn.CheckUnits();
    ++conn.readDepth_;
}

ReadUnit::~ReadUnit()
{
    if (!conn_->db_ || conn_->session_ != session_ || conn_->readDepth_ == 0)
        return;
    if (--conn_->readDepth_ == 0)
        conn_->EndRead();
}

}  // namespace db
