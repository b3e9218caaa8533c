// Whole small files read in one step, the way every file of the suite is read: regular files only (a
// folder, a FIFO or a device is refused at once, never waited on or read without end) and never more
// than a cap, checked before anything is read and again while reading, for a file that grows.
#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace fs {

// The cap for the program's own text files (settings, tips, code lists): far above any of them.
inline constexpr qint64 MaxTextFileBytes = qint64{16} << 20;

// Every byte of the file; nothing, with why filled ("no regular file", "larger than <cap> bytes", the
// system's text), when it cannot be opened, is no regular file, holds more than maxBytes bytes or a read
// fails part-way.
std::optional<QByteArray> ReadCappedFile(const QString& path, qint64 maxBytes = MaxTextFileBytes, QString* why = nullptr);

}  // namespace fs
