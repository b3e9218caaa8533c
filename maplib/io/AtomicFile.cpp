/*
 * Carries a file's bytes through one descriptor, from exclusive creation to the rename. A negative
 * fd_ means nothing is open, because opening failed or because Commit or Discard has ended the
 * work, while failed_ latches the first write error. Write uses the descriptor directly until
 * Stream wraps it.
 */
#include "maplib/io/AtomicFile.h"

#include <cerrno>
#include <system_error>

#include <fcntl.h>
#include <unistd.h>

namespace io {

AtomicFile::AtomicFile(std::filesystem::path target, std::filesystem::path temporary)
    : target_(std::move(target)), temporary_(std::move(temporary))
{
    if (target_.empty() || !target_.has_filename())
        return;
    if (temporary_.empty()) {
        temporary_ = target_;
        temporary_ += ".part";
    }
    // A stale temporary file (or a link planted under its name) goes first; the new one is made
    // exclusively, so nothing outside is ever written through it.
    ::unlink(temporary_.c_str());
    do {
        fd_ = ::open(temporary_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    } while (fd_ < 0 && errno == EINTR);
}

AtomicFile::~AtomicFile() { Discard(); }

std::FILE* AtomicFile::Stream()
{
    // If fdopen fails, fd_ stays open and Write goes on using it directly.
    if (!stream_ && fd_ >= 0 && !failed_)
        stream_ = ::fdopen(fd_, "wb");
    return stream_;
}

bool AtomicFile::Write(const void* data, std::size_t size)
{
    if (fd_ < 0 || failed_)
        return false;
    if (stream_) {
        if (std::fwrite(data, 1, size, stream_) != size)
            failed_ = true;
        return !failed_;
    }
    const auto* bytes = static_cast<const char*>(data);
    // A write may take fewer bytes than asked: if 4 of 10 go in, the next pass offers the
    // remaining 6.
    while (size > 0) {
        const ssize_t n = ::write(fd_, bytes, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            failed_ = true;
            return false;
        }
        bytes += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

bool AtomicFile::Commit()
{
    if (fd_ < 0 || failed_) {
        Discard();
        return false;
    }
    // The stream's buffer must be emptied first, since fsync only covers bytes already handed to
    // the kernel.
    const bool flushed = !stream_ || (std::fflush(stream_) == 0 && !std::ferror(stream_));
    const bool synced = flushed && ::fsync(fd_) == 0;
    // Runs even when flushing failed, so the descriptor is released; fclose closes fd_ too.
    const bool closed = (stream_ ? std::fclose(stream_) : ::close(fd_)) == 0;
    // With fd_ reset, the destructor's Discard returns at once.
    stream_ = nullptr;
    fd_ = -1;
    if (!synced || !closed || ::rename(temporary_.c_str(), target_.c_str()) != 0) {
        ::unlink(temporary_.c_str());
        return false;
    }
    return true;
}

void AtomicFile::Discard()
{
    if (fd_ < 0)
        return;
    if (stream_)
        std::fclose(stream_);
    else
        ::close(fd_);
    stream_ = nullptr;
    fd_ = -1;
    ::unlink(temporary_.c_str());
}

bool WriteFileAtomically(const std::filesystem::path& target, std::span<const std::uint8_t> bytes)
{
    AtomicFile file(target);
    // When Write fails, Commit is skipped and the destructor discards the temporary file.
    return file.Write(bytes.data(), bytes.size()) && file.Commit();
}

bool WriteFileAtomically(const std::filesystem::path& target, std::string_view bytes)
{
    AtomicFile file(target);
    return file.Write(bytes.data(), bytes.size()) && file.Commit();
}

}  // namespace io
