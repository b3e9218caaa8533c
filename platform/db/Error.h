#pragma once

#include <QString>
#include <stdexcept>

namespace db {

// What kind of failure a database error is, as a caller tells it to the user.
enum class ErrorKind {
    Other,          // a statement that failed, or a failure of this layer's own (a closed connection, ...)
    FileNotFound,
    CannotOpen,     // the file is there but cannot be opened (its folder or rights)
    NotADatabase,   // a file of another kind, or a database file whose header is damaged
    Corrupt,        // a database file damaged within
    NotAllowed,     // no right to write, a read-only file
    Busy,           // in use by another program
    ReadFailed,     // the disk, a full disk or the memory failed
};

// A database error; what() is the description the error handlers log and the boxes show, Kind() what
// kind of failure it is. A statement (or commit) that failed on the disk or the file rather than on its
// SQL (the disk full, the file read-only, a read or write error, no journal could be made) says so first
// in the program's words, what happened and what to do, and SQLite's own text follows in brackets on a
// line of its own: "디스크에 빈 공간이 없어 저장할 수 없습니다. ...\r\n(database or disk is full)".
class Error : public std::runtime_error {
public:
    explicit Error(const QString& description, ErrorKind kind = ErrorKind::Other)
        : std::runtime_error(description.toStdString()), kind_(kind)
    {
    }
    QString Description() const { return QString::fromUtf8(what()); }
    ErrorKind Kind() const { return kind_; }

private:
    ErrorKind kind_;
};

}  // namespace db
