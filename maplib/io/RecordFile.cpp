#include "maplib/io/RecordFile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

#include <unistd.h>

namespace io {

namespace {

// Reads larger than this go straight to the caller's buffer.
constexpr std::size_t WindowBytes = std::size_t{1} << 20;

// Reads up to count bytes at offset: the number read, fewer at the end of the file or on an error.
std::size_t ReadUpTo(int fd, std::uint64_t offset, std::uint8_t* target, std::size_t count)
{
    std::size_t done = 0;
    while (done < count) {
        const ssize_t n = ::pread(fd, target + done, count - done, static_cast<off_t>(offset + done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        done += static_cast<std::size_t>(n);
    }
    return done;
}

}  // namespace

struct RecordFile::File {
    int fd = -1;
    std::string path;
    std::uint64_t size = 0;
    std::vector<std::uint8_t> window;
    std::uint64_t windowAt = 0;  // the file offset of window[0]

    ~File()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

std::optional<RecordFile> RecordFile::Open(const std::string& path, std::uint64_t maxBytes, WholeFileRefusal* why)
{
    std::uint64_t size = 0;
    const int fd = OpenRegularFile(path, maxBytes, why, size);
    if (fd < 0)
        return std::nullopt;
    RecordFile file;
    file.file_ = std::make_shared<File>();
    file.file_->fd = fd;
    file.file_->path = path;
    file.file_->size = size;
    return file;
}

const std::string& RecordFile::Path() const
{
    static const std::string none;
    return file_ ? file_->path : none;
}

std::uint64_t RecordFile::Size() const { return file_ ? file_->size : 0; }

bool RecordFile::Holds(std::uint64_t offset, std::uint64_t count) const
{
    return file_ && offset <= file_->size && count <= file_->size - offset;
}

bool RecordFile::ReadAt(std::uint64_t offset, void* target, std::size_t count) const
{
    if (!Holds(offset, count))
        return false;
    if (count == 0)
        return true;
    auto* out = static_cast<std::uint8_t*>(target);
    File& file = *file_;
    if (count > WindowBytes / 2)
        return ReadUpTo(file.fd, offset, out, count) == count;
    const bool inside = offset >= file.windowAt && offset - file.windowAt + count <= file.window.size();
    if (!inside) {
        // A new window from offset on, as much of the file as it holds (less when the file shrank
        // since it was opened: enough when it still holds the bytes asked for).
        const auto length = static_cast<std::size_t>(std::min<std::uint64_t>(WindowBytes, file.size - offset));
        file.window.resize(length);
        file.window.resize(ReadUpTo(file.fd, offset, file.window.data(), length));
        file.windowAt = offset;
        if (file.window.size() < count)
            return false;
    }
    std::memcpy(out, file.window.data() + (offset - file.windowAt), count);
    return true;
}

}  // namespace io
