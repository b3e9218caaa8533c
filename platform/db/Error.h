#pragma once

#include <QString>
#include <stdexcept>

namespace db {

// A database error; what() is the description the error handlers log.
class Error : public std::runtime_error {
public:
    explicit Error(const QString& description) : std::runtime_error(description.toStdString()) {}
    QString Description() const { return QString::fromUtf8(what()); }
};

}  // namespace db
