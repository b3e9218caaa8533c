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

// A database error; what() is the description the error handlers log, Kind() what kind of failure it is.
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
