#pragma once

#include "platform/db/Recordset.h"
#include "platform/db/Value.h"

#include <QString>
#include <memory>
#include <stdexcept>
#include <utility>
#include <vector>

struct sqlite3;

namespace db {

// A database error; what() is the description the error handlers log.
class Error : public std::runtime_error {
public:
    explicit Error(const QString& description);
    QString Description() const { return QString::fromUtf8(what()); }
};

// The state value of an open connection, as the callers test it.
inline constexpr int adStateClosed = 0;
inline constexpr int adStateOpen = 1;

// A connection to one project database file (SQLite under the program's .mdb names).
// Opened from a Jet-style connection string whose Data Source names the file, or from a bare path.
// A file that does not exist, or that is not a database, is an error: nothing is ever created.
// Values enter statements only as bound parameters ("?" placeholders), never spliced into the text.
class Connection {
public:
    Connection() = default;
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    void Open(const QString& connectionString);
    void Close();
    int State() const { return db_ ? adStateOpen : adStateClosed; }
    QString ConnectionString() const { return connectionString_; }
    QString FilePath() const { return filePath_; }

    // Runs one statement with its parameters bound in order and returns its rows (empty for
    // statements that change data). Throws db::Error on any failure.
    Recordset Execute(const QString& sql, const std::vector<Value>& params = {});
    template <typename... Args>
    Recordset Execute(const QString& sql, const Value& first, Args&&... rest)
    {
        return Execute(sql, std::vector<Value>{first, Value(std::forward<Args>(rest))...});
    }
    // Rows changed by the last data-changing statement.
    long RecordsAffected() const;

    // The column catalogue: one row per (TABLE_NAME, COLUMN_NAME) of every table, in table order.
    Recordset OpenSchemaColumns();

    // True while a Transaction on this connection is open.
    bool InTransaction() const;

    // The path a connection string names: its Data Source, or the whole text when it has none.
    static QString DataSourceOf(const QString& connectionString);

private:
    friend class Transaction;
    void Exec(const char* sql);
    sqlite3* db_ = nullptr;
    QString connectionString_;
    QString filePath_;
    int savepointDepth_ = 0;
};

// One unit of work: every statement run while it is alive commits together on Commit(), or is rolled
// back when it is destroyed without Commit() (an error thrown half way leaves the old rows). Nests:
// an inner transaction becomes a savepoint of the outer one.
class Transaction {
public:
    explicit Transaction(Connection& conn);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    void Commit();
    void Rollback();

private:
    Connection* conn_;
    QString name_;
    bool done_ = false;
};

}  // namespace db
