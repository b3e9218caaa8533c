/*
 * Holds one SQLite connection per object and takes each statement through prepare, bind, step and
 * finalize within a single call. A failed open leaves the handle null, so later reads end as
 * NotPrepared with the open's message kept.
 */
#include "monkey/SqliteReader.h"

#include <QFile>
#include <sqlite3.h>

namespace monkey {

SqliteReader::SqliteReader(const QString& file)
{
    if (sqlite3_open_v2(QFile::encodeName(file).constData(), &db_, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        // The message belongs to the handle, so it is copied before the close; a failed open
        // usually still yields a handle to release.
        error_ = db_ ? QString::fromUtf8(sqlite3_errmsg(db_)) : QStringLiteral("out of memory");
        sqlite3_close(db_);
        db_ = nullptr;
        return;
    }
    sqlite3_busy_timeout(db_, 2000);
}

SqliteReader::~SqliteReader() { sqlite3_close(db_); }

ReadEnd SqliteReader::Each(const QString& sql, const QStringList& args,
                        const std::function<void(const QStringList& columns, const std::vector<StoredValue>& values)>& row) const
{
    if (!db_)
        return ReadEnd::NotPrepared;
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db_, sql.toUtf8().constData(), -1, &statement, nullptr) != SQLITE_OK) {
        error_ = QString::fromUtf8(sqlite3_errmsg(db_));
        sqlite3_finalize(statement);
        return ReadEnd::NotPrepared;
    }
    for (int i = 0; i < args.size(); ++i) {
        const QByteArray arg = args[i].toUtf8();
        // Parameters count from 1, so args[0] fills the first; SQLITE_TRANSIENT makes SQLite copy
        // the bytes, as arg dies with each turn.
        sqlite3_bind_text(statement, i + 1, arg.constData(), static_cast<int>(arg.size()), SQLITE_TRANSIENT);
    }
    QStringList columns;
    for (int c = 0; c < sqlite3_column_count(statement); ++c)
        columns << QString::fromUtf8(sqlite3_column_name(statement, c));
    // One buffer serves every row: a callback that keeps values must copy them.
    std::vector<StoredValue> values(static_cast<std::size_t>(columns.size()));
    int step;
    while ((step = sqlite3_step(statement)) == SQLITE_ROW) {
        for (int c = 0; c < columns.size(); ++c) {
            StoredValue& value = values[static_cast<std::size_t>(c)];
            // Asked before the blob is read, since a conversion leaves the type undefined.
            const int type = sqlite3_column_type(statement, c);
            value.null = type == SQLITE_NULL;
            value.blob = type == SQLITE_BLOB;
            // (the blob first, then its size: a number is given as its text)
            const auto* bytes = static_cast<const char*>(sqlite3_column_blob(statement, c));
            value.bytes = value.null ? QByteArray() : QByteArray(bytes, sqlite3_column_bytes(statement, c));
        }
        row(columns, values);
    }
    // Any code but SQLITE_ROW ends the loop, so a lock outlasting the busy timeout lands here.
    if (step != SQLITE_DONE)
        error_ = QString::fromUtf8(sqlite3_errmsg(db_));
    sqlite3_finalize(statement);
    return step == SQLITE_DONE ? ReadEnd::Done : ReadEnd::Failed;
}

}  // namespace monkey
