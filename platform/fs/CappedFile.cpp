/*
 * Opens a path without blocking, checks type and size on the open descriptor, then reads it whole
 * in 64 KiB pieces, giving back the bytes or a reason.
 */
#include "platform/fs/CappedFile.h"

#include <QFile>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs {

std::optional<QByteArray> ReadCappedFile(const QString& path, qint64 maxBytes, QString* why)
{
    const auto refuse = [&](const QString& reason) -> std::optional<QByteArray> {
        if (why)
            *why = reason;
        return std::nullopt;
    };
    const QString overCap = QStringLiteral("larger than %1 bytes").arg(maxBytes);
    // Opened without waiting: an ordinary open of a FIFO blocks until someone writes to it.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0)
        return refuse(QString::fromLocal8Bit(std::strerror(errno)));
    QFile file;
    // From here the QFile owns the descriptor and closes it on each return below; only a failed
    // open leaves that to this function.
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return refuse(file.errorString());
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode))
        return refuse(QStringLiteral("no regular file"));
    if (info.st_size > maxBytes)
        return refuse(overCap);
    QByteArray bytes;
    bytes.reserve(static_cast<qsizetype>(info.st_size));
    char chunk[65536];
    for (;;) {
        const qint64 got = file.read(chunk, sizeof chunk);
        if (got < 0)
            return refuse(file.errorString());
        if (got == 0)
            return bytes;
        // Compared with the room left: under a cap of 100 with 80 read, a piece of 30 exceeds the
        // remaining 20. A file of exactly the cap passes.
        if (got > maxBytes - bytes.size())
            return refuse(overCap);
        bytes.append(chunk, static_cast<qsizetype>(got));
    }
}

}  // namespace fs
