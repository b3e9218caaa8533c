/*
 * Builds a file's new content in a temporary file and renames that over the target, so the
 * target's name leads to the old content or the new, not a mix. Construction opens the descriptor,
 * writing or copying fills it, Sync forces it to the disk, and Commit closes and renames. Discard,
 * which the destructor also runs, removes whatever was not committed. These steps share the
 * descriptor, the C stream that may wrap it and a failure flag that, once set, makes further
 * writes, Sync and Commit refuse.
 */
#include "platform/fs/AtomicFile.h"

#include <array>
#include <cerrno>
#include <cstring>
#include <random>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace io {

namespace {

// O_EXCL fails with EEXIST when the name is held, even by a dangling link, so a descriptor
// returned here belongs to a file this call made.
int OpenExclusive(const std::filesystem::path& path)
{
    int fd;
    do {
        fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);  // less the umask
    } while (fd < 0 && errno == EINTR);
    return fd;
}

// Six letters no other writer (of this process or another) is likely to pick at the same moment;
// the exclusive open settles the rare clash.
std::string RandomTag()
{
    static std::mt19937_64 generator{std::random_device{}() ^ static_cast<std::uint64_t>(::getpid())};
    // 62 characters; sizeof also counts the closing null, hence the minus one below.
    static constexpr char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::string tag(6, 'a');
    for (char& c : tag)
        c = letters[generator() % (sizeof letters - 1)];
    return tag;
}

bool SyncFolder(const std::filesystem::path& target)
{
    // A bare name such as "a.txt" has no parent path; its folder is the current one.
    const std::filesystem::path folder = target.has_parent_path() ? target.parent_path() : ".";
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    // A file system that cannot sync a folder (EINVAL) has nothing to sync there.
    const bool synced = ::fsync(fd) == 0 || errno == EINVAL;
    ::close(fd);
    return synced;
}

}  // namespace

// Nothing is thrown for a failed open: fd_ stays -1, Error() holds the reason and each later step
// returns false. A temporary name passed in must lie on the target's file system, since rename
// cannot cross to another.
AtomicFile::AtomicFile(std::filesystem::path target, std::filesystem::path temporary)
    : target_(std::move(target)), temporary_(std::move(temporary))
{
    if (target_.empty() || !target_.has_filename()) {
        Fail("no file name", EINVAL);
        return;
    }
    if (!temporary_.empty()) {
        // A stale temporary file (or a link planted under its name) goes first; the new one is made
        // exclusively, so nothing outside is ever written through it.
        ::unlink(temporary_.c_str());
        fd_ = OpenExclusive(temporary_);
    } else {
        for (int attempt = 0; attempt < 100 && fd_ < 0; ++attempt) {
            temporary_ = target_;
            // For "/d/a.txt" this gives a name like "/d/.a.txt.k3Zq9B~", in the same folder, so
            // the rename stays within it.
            temporary_.replace_filename("." + target_.filename().string() + "." + RandomTag() + "~");
            fd_ = OpenExclusive(temporary_);
            // Only a name already taken is worth another tag; another error, such as a missing
            // folder, would just come back.
            if (fd_ < 0 && errno != EEXIST)
                break;
        }
    }
    if (fd_ < 0) {
        // Saved at once, because later calls may change errno.
        const int code = errno;
        temporary_.clear();  // nothing of ours there
        Fail("cannot create a file beside it", code);
        return;
    }
    // The replacement keeps the permissions of the file it replaces.
    struct stat info {};
    if (::stat(target_.c_str(), &info) == 0 && S_ISREG(info.st_mode))
        ::fchmod(fd_, info.st_mode & 07777);
}

AtomicFile::~AtomicFile() { Discard(); }

// The first failure keeps its message, as later ones are usually its consequences. Returns false
// so that callers can pass it straight on.
bool AtomicFile::Fail(const char* step, int code)
{
    failed_ = true;
    if (error_.empty())
        error_ = target_.string() + ": " + step + " (" + std::strerror(code) + ")";
    return false;
}

// Made on first use and handed out again after that. Closing the stream closes the descriptor too,
// so Commit and Discard close one or the other, not both.
std::FILE* AtomicFile::Stream()
{
    if (!stream_ && fd_ >= 0 && !failed_)
        stream_ = ::fdopen(fd_, "wb");
    return stream_;
}

bool AtomicFile::Write(const void* data, std::size_t size)
{
    if (fd_ < 0 || failed_)
        return false;
    // New bytes make an earlier Sync out of date, so Commit has to sync again.
    synced_ = false;
    // Writing straight to the descriptor would overtake bytes still in the stream's buffer.
    if (stream_) {
        if (std::fwrite(data, 1, size, stream_) != size)
            return Fail("cannot write", errno ? errno : EIO);
        return true;
    }
    const auto* bytes = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t n = ::write(fd_, bytes, size);
        if (n < 0 && errno == EINTR)
            continue;
        // A write may take less than asked: 60 of 100 bytes moves the pointer on by 60 and leaves
        // 40 for the next round. Zero sets no errno, so it is reported as a full disk.
        if (n <= 0)
            return Fail("cannot write", n < 0 ? errno : ENOSPC);
        bytes += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

bool AtomicFile::CopyFrom(const std::filesystem::path& source)
{
    if (fd_ < 0 || failed_)
        return false;
    const int in = ::open(source.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0)
        return Fail(("cannot read " + source.string()).c_str(), errno);
    struct stat info {};
    if (::fstat(in, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(in);
        return Fail(("cannot read " + source.string()).c_str(), EINVAL);
    }
    std::array<char, 65536> buffer;
    bool ok = true;
    for (;;) {
        const ssize_t n = ::read(in, buffer.data(), buffer.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            ok = Fail(("cannot read " + source.string()).c_str(), errno);
            break;
        }
        // Reaching the end of the source is success; a failed Write has already recorded its
        // reason.
        if (n == 0 || !Write(buffer.data(), static_cast<std::size_t>(n))) {
            ok = n == 0;
            break;
        }
    }
    ::close(in);
    return ok;
}

bool AtomicFile::Sync()
{
    if (fd_ < 0 || failed_)
        return false;
    if (synced_)
        return true;
    // fsync covers only what the kernel has received, so the buffer is flushed first. ferror also
    // catches an earlier failed write that an encoder did not report.
    if (stream_ && (std::fflush(stream_) != 0 || std::ferror(stream_)))
        return Fail("cannot write", errno ? errno : EIO);
    if (::fsync(fd_) != 0)
        return Fail("cannot write", errno);
    synced_ = true;
    return true;
}

bool AtomicFile::Commit()
{
    if (!Sync()) {
        Discard();
        return false;
    }
    const bool closed = (stream_ ? std::fclose(stream_) : ::close(fd_)) == 0;
    const int closeError = errno;
    // Cleared before any return, so that the destructor's Discard neither closes again nor
    // unlinks.
    stream_ = nullptr;
    fd_ = -1;
    // After a failed close the rename is not tried, and the target keeps its old bytes.
    if (!closed || ::rename(temporary_.c_str(), target_.c_str()) != 0) {
        Fail(closed ? "cannot replace it" : "cannot write", closed ? errno : closeError);
        ::unlink(temporary_.c_str());
        return false;
    }
    // The target already holds the new bytes here; false means only that the rename may not
    // outlast a crash.
    if (!SyncFolder(target_))
        return Fail("replaced, but its folder cannot be synced", errno);
    return true;
}

void AtomicFile::Discard()
{
    // After a Commit, an earlier Discard or a failed open there is nothing to drop.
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

namespace {

// Callers join the steps with &&, so Commit is skipped after a failed write, and the local
// AtomicFile then removes its temporary file.
bool Report(const AtomicFile& file, bool done, std::string* error)
{
    if (!done && error)
        *error = file.Error();
    return done;
}

}  // namespace

bool WriteFileAtomically(const std::filesystem::path& target, std::span<const std::uint8_t> bytes, std::string* error)
{
    AtomicFile file(target);
    return Report(file, file.Write(bytes.data(), bytes.size()) && file.Commit(), error);
}

bool WriteFileAtomically(const std::filesystem::path& target, std::string_view bytes, std::string* error)
{
    AtomicFile file(target);
    return Report(file, file.Write(bytes.data(), bytes.size()) && file.Commit(), error);
}

bool CopyFileAtomically(const std::filesystem::path& source, const std::filesystem::path& target, std::string* error)
{
    AtomicFile file(target);
    return Report(file, file.CopyFrom(source) && file.Commit(), error);
}

}  // namespace io
