#include "maplib/io/WholeFile.h"
#include "maplib/io/ZeroedBytes.h"

#include "platform/fs/AtomicFile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace io {

int OpenRegularFile(const std::string& path, std::uint64_t maxBytes, WholeFileRefusal* why, std::uint64_t& size)
{
    const auto refuse = [&](const std::string& reason, bool tooLarge = false) {
        if (why)
            *why = {tooLarge, path + ": " + reason};
        return -1;
    };
    // Opened without waiting, so that a FIFO (which would block an ordinary open until someone writes
    // to it) is seen for what it is and refused like any other file that is no regular one.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0)
        return refuse(std::strerror(errno));
    const auto fail = [&](const std::string& reason, bool tooLarge = false) {
        ::close(fd);
        return refuse(reason, tooLarge);
    };
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_size < 0)
        return fail("no regular file");
    if (static_cast<std::uint64_t>(info.st_size) > maxBytes)
        return fail("larger than " + std::to_string(maxBytes) + " bytes", true);
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0)
        return fail(std::strerror(errno));
    size = static_cast<std::uint64_t>(info.st_size);
    return fd;
}

}  // namespace io

std::optional<std::vector<std::uint8_t>> ReadWholeFile(const std::string& path, std::uint64_t maxBytes, WholeFileRefusal* why)
{
    const auto refuse = [&](const std::string& reason, bool tooLarge = false) -> std::optional<std::vector<std::uint8_t>> {
        if (why)
            *why = {tooLarge, path + ": " + reason};
        return std::nullopt;
    };
    const auto tooLarge = [&] { return refuse("larger than " + std::to_string(maxBytes) + " bytes", true); };
    std::uint64_t size = 0;
    const int fd = io::OpenRegularFile(path, maxBytes, why, size);
    if (fd < 0)
        return std::nullopt;
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    std::vector<std::uint8_t> bytes = io::ZeroedBytes(static_cast<std::size_t>(size));
    std::size_t done = 0;
    for (;;) {
        // Reads past the size seen go through a small buffer first, so that the file of the size seen
        // (the usual case) is read with no reallocation of its buffer.
        const bool past = done == bytes.size();
        if (past && bytes.size() >= maxBytes)
            break;
        std::uint8_t more[65536];
        std::uint8_t* target = past ? more : bytes.data() + done;
        const std::size_t room = past ? static_cast<std::size_t>(std::min<std::uint64_t>(maxBytes - bytes.size(), sizeof more))
                                      : bytes.size() - done;
        const ssize_t n = ::read(fd, target, room);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return refuse(std::strerror(errno));
        if (n == 0)
            break;
        if (past)
            bytes.insert(bytes.end(), more, more + n);
        done += static_cast<std::size_t>(n);
    }
    if (done == bytes.size() && done >= maxBytes) {
        // At the cap: anything more makes the file too large.
        std::uint8_t extra = 0;
        ssize_t n;
        do {
            n = ::read(fd, &extra, 1);
        } while (n < 0 && errno == EINTR);
        if (n != 0)
            return tooLarge();
    }
    bytes.resize(done);
    return bytes;
}

bool WriteWholeFile(const std::string& path, std::span<const std::uint8_t> bytes)
{
    return !path.empty() && io::WriteFileAtomically(path, bytes);
}
