#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

struct sqlite3;

// The one way the monkey's checks read a database file with SQLite itself, beside the program's own
// connection: opened read-only, waiting up to 2 s for a writer's lock, each row's values handed over as
// SQLite gives them.
namespace monkey {

// A value as SQLite gives it back: NULL apart from the empty text; a number as its text.
struct StoredValue {
    bool null = true;
    bool blob = false;
    QByteArray bytes;   // the text in UTF-8, or the blob's bytes
    QString Text() const { return QString::fromUtf8(bytes); }
};

// How a statement's reading ended: at its end, before it began (it could not be prepared: a table that
// cannot be read), or cut short by a step that failed.
enum class ReadEnd { Done, NotPrepared, Failed };

class SqliteReader {
public:
    explicit SqliteReader(const QString& file);
    ~SqliteReader();
    SqliteReader(const SqliteReader&) = delete;
    SqliteReader& operator=(const SqliteReader&) = delete;

    bool Open() const { return db_ != nullptr; }
    // What SQLite said of the last failure (the open's too).
    QString Error() const { return error_; }

    // Runs `sql` with `args` bound as texts and gives each row, in the order of its columns, to `row`
    // (with the columns' names). Where it did not read to the end, Error() tells why; the rows read until
    // then were given.
    ReadEnd Each(const QString& sql, const QStringList& args,
              const std::function<void(const QStringList& columns, const std::vector<StoredValue>& values)>& row) const;

private:
    sqlite3* db_ = nullptr;
    mutable QString error_;
};

}  // namespace monkey
