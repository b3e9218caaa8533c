#pragma once

#include "platform/db/Error.h"
#include "platform/db/Recordset.h"
#include "platform/db/Value.h"

#include <QByteArray>
#include <QString>
#include <list>
#include <memory>
#include <stdexcept>
#include <unordered_map>
#include <utility>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace db {

// The state value of an open connection, as the callers test it.
inline constexpr int adStateClosed = 0;
inline constexpr int adStateOpen = 1;

// A connection to one project database file (SQLite under the program's .mdb names).
// Opened from a Jet-style connection string whose Data Source names the file, or from a bare path;
// the string's "Mode=Read" opens the file read-only, so that every statement that writes fails.
// A file that does not exist, or that is not a database, is an error: nothing is ever created.
// Values enter statements only as bound parameters ("?" placeholders), never spliced into the text.
// Every statement text that ran is kept prepared (the most recently used ones, up to a limit), so that
// a statement run once per hole or per grid row is parsed once: reused, it is reset and bound anew,
// and what it returns is exactly what a fresh statement would return. The kept statements go on Close.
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
    // True while the connection is open read-only ("Mode=Read").
    bool ReadOnly() const { return db_ && readOnly_; }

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

    // How many statement texts are kept prepared at most, and how many are kept now.
    static constexpr std::size_t kKeptStatements = 64;
    std::size_t KeptStatements() const { return kept_.size(); }

    // The path a connection string names: its Data Source, or the whole text when it has none.
    static QString DataSourceOf(const QString& connectionString);
    // True when the connection string holds the pair "Mode=Read" (letter case and spaces ignored).
    static bool ReadOnlyModeOf(const QString& connectionString);

private:
    friend class Transaction;
    friend class ReadUnit;
    struct KeptStatement {
        QString text;
        sqlite3_stmt* stmt = nullptr;
        bool running = false;  // a statement is never run again from inside itself
        // The column names of its last run, and how many times SQLite had prepared it again by then
        // (the names change only when it does).
        QStringList columns;
        int reprepared = -1;
    };
    class Lease;
    // The prepared statement for a text: the kept one (moved to the front), or one prepared now and
    // kept; one running already is prepared anew and not kept. Null for a text without a statement.
    Lease Prepared(const QString& text);
    // The names of the columns of a statement that ran; a kept statement's names are read anew only
    // when SQLite prepared it again since its last run.
    QStringList ColumnsOf(sqlite3_stmt* stmt, KeptStatement* kept);
    void FinalizeKept() noexcept;
    // Inside a read unit and outside every Transaction: a reading statement runs in the read unit's
    // transaction, begun at its first read; a statement that writes first ends it, so that it writes
    // as it would without the read unit.
    void JoinReadUnit(sqlite3_stmt* stmt);
    // Ends the read unit's transaction when it is open; never throws (what cannot be ended is rolled
    // back before the connection runs anything else).
    void EndRead() noexcept;
    void Exec(const char* sql);
    // Runs before every statement and unit: first undoes a transaction whose rollback failed, then
    // throws when SQLite's transaction no longer matches the open units (the database rolled a unit's
    // transaction back after an error, or a transaction is open that no unit began).
    void CheckUnits();
    sqlite3* db_ = nullptr;
    QString connectionString_;
    QString filePath_;
    bool readOnly_ = false;
    int savepointDepth_ = 0;        // units open on this connection
    unsigned long savepointSerial_ = 0;  // names each inner unit's savepoint once
    unsigned long session_ = 0;     // counts closes, so that a unit outliving a Close touches nothing after
    bool rollbackPending_ = false;  // a unit's changes could not be undone yet: the transaction must go
    int readDepth_ = 0;             // read units open on this connection
    bool readOpen_ = false;         // the open transaction is the read units' own
    std::list<KeptStatement> kept_;  // most recently used first
    // Statement texts are hashed on every run: quickly, not as QHash hashes them.
    struct TextHash {
        std::size_t operator()(const QString& text) const noexcept;
    };
    std::unordered_map<QString, std::list<KeptStatement>::iterator, TextHash> keptByText_;
};

// A read unit: the statements run while it is alive read one state of the file, which is locked once
// for all of them (the unit's read transaction begins at its first statement and ends with the unit),
// instead of once per statement. Nests, with other read units and with Transaction: inside a
// Transaction it adds nothing; a Transaction begun inside it, or a statement that writes outside any
// Transaction, first ends its read transaction, and the reads after that begin a new one.
// While it holds the file, another connection can still read, but cannot commit a change until the
// unit ends (its commit waits out the busy timeout and fails; that unit is rolled back and says so).
// The destructor never throws.
class ReadUnit {
public:
    explicit ReadUnit(Connection& conn);
    ~ReadUnit();
    ReadUnit(const ReadUnit&) = delete;
    ReadUnit& operator=(const ReadUnit&) = delete;

private:
    Connection* conn_;
    unsigned long session_ = 0;
};

// One unit of work: every statement run while it is alive commits together on Commit(), or is rolled
// back when it is destroyed without Commit() (an error thrown half way leaves the old rows). Nests:
// an inner transaction becomes a savepoint of the outer one, and its rows reach the file only when
// the outermost one commits.
// Commit() returns only once the commit (or the inner unit's release) succeeded. When it fails (a
// reader holds the file past the busy timeout, a deferred constraint) the unit is rolled back, the
// connection is left as it was before the unit began, and the db::Error is thrown; committing again
// after that throws too. When the database itself rolled the transaction back after an error, every
// statement and commit of the units still open throws until they end. The destructor never throws.
class Transaction {
public:
    explicit Transaction(Connection& conn);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    void Commit();
    // Undoes the unit's changes; does nothing once it committed. Throws db::Error when the changes
    // could not be undone at once; they are then undone, with the whole transaction, before the
    // connection runs anything else (or by Close), and the units around this one fail.
    void Rollback();

private:
    enum class State { Open, Committed, RolledBack };
    bool Live() const;
    // Undoes the unit's changes; returns why they may still be there, or an empty text.
    QString Undo();
    // Undoes the unit after a failure, logging what could not be undone; never throws.
    void Abandon() noexcept;
    // Marks the unit ended and gives the connection back the depth it had before the unit began.
    void End(State state) noexcept;

    Connection* conn_;
    QString name_;  // the savepoint of an inner unit; empty for the unit that began the transaction
    int depth_ = 0;
    unsigned long session_ = 0;
    State state_ = State::Open;
};

}  // namespace db
