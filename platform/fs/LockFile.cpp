#include "platform/fs/LockFile.h"

#include <cerrno>
#include <charconv>
#include <climits>
#include <vector>

#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs {

namespace {

// A path replaced or removed between its open and its lock is tried again, this many times.
constexpr int kAttempts = 10;
// A holder's lines are short; more is no lock's.
constexpr std::size_t kMaxLineBytes = 4096;

int OpenPath(const std::filesystem::path& path, int flags, bool noLink)
{
    // Never through a link planted under the lock's name, and never waiting on a FIFO.
    int fd;
    do {
        fd = ::open(path.c_str(), flags | O_CLOEXEC | O_NONBLOCK | (noLink ? O_NOFOLLOW : 0), 0644);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

void CloseFd(int fd)
{
    if (fd >= 0)
        ::close(fd);
}

// True when the path names the very file open at fd.
bool NamesFile(const std::filesystem::path& path, int fd)
{
    struct stat held {}, named {};
    return ::fstat(fd, &held) == 0 && ::lstat(path.c_str(), &named) == 0 && held.st_dev == named.st_dev &&
           held.st_ino == named.st_ino;
}

std::string ReadLines(int fd)
{
    std::string bytes(kMaxLineBytes + 1, '\0');
    ssize_t got;
    do {
        got = ::pread(fd, bytes.data(), bytes.size(), 0);
    } while (got < 0 && errno == EINTR);
    bytes.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
    return bytes;
}

bool WriteWhole(int fd, std::string_view bytes)
{
    if (::ftruncate(fd, 0) != 0)
        return false;
    off_t at = 0;
    while (!bytes.empty()) {
        const ssize_t put = ::pwrite(fd, bytes.data(), bytes.size(), at);
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0)
            return false;
        bytes.remove_prefix(static_cast<std::size_t>(put));
        at += put;
    }
    return true;
}

// 0 when the kernel's lock is this file's now, else the errno.
int LockKernel(int fd)
{
    int result;
    do {
        result = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (result != 0 && errno == EINTR);
    return result == 0 ? 0 : errno;
}

// A file system that takes no flock, or no record lock at that byte (some network and user-space file
// systems, a server that takes no 64-bit offsets).
bool NoKernelLocks(int code)
{
    return code == ENOLCK || code == EOPNOTSUPP || code == ENOSYS || code == EINVAL || code == EOVERFLOW;
}

// 0 when the lock of the subject's byte is this open file's now (a write lock, or a read lock on a file
// opened for reading), else the errno.
int LockRecord(int fd, bool write)
{
    struct flock lock {};
    lock.l_type = write ? F_WRLCK : F_RDLCK;
    lock.l_whence = SEEK_SET;
    lock.l_start = static_cast<off_t>(LockFile::kSubjectByte);
    lock.l_len = 1;
    int result;
    do {
        result = ::fcntl(fd, F_OFD_SETLK, &lock);
    } while (result != 0 && errno == EINTR);
    if (result == 0)
        return 0;
    return errno == EACCES ? EWOULDBLOCK : errno;  // a lock held elsewhere is either
}

// True when the path (followed through links) names the very file open at fd.
bool PathReaches(const std::filesystem::path& path, int fd)
{
    struct stat held {}, named {};
    return ::fstat(fd, &held) == 0 && ::stat(path.c_str(), &named) == 0 && held.st_dev == named.st_dev &&
           held.st_ino == named.st_ino;
}

bool ProcessAlive(long long pid)
{
    if (pid <= 0 || pid > INT_MAX)
        return false;
    return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

template <class Number>
bool ParseNumber(std::string_view text, Number& value)
{
    if (text.empty())
        return false;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size();
}

std::string ProgramName() { return ::program_invocation_short_name; }

}  // namespace

LockFile::LockFile(std::filesystem::path path, std::filesystem::path subject)
    : path_(std::move(path)), subjectPath_(std::move(subject))
{
}

LockFile::~LockFile() { Release(); }

LockFile::Subject LockFile::SubjectOf(const std::filesystem::path& file)
{
    Subject subject;
    subject.name = file.filename().string();
    struct stat info {};
    if (::stat(file.c_str(), &info) == 0)
        subject.inode = static_cast<std::uint64_t>(info.st_ino);
    return subject;
}

std::string LockFile::HostName()
{
    char name[256] = {};
    if (::gethostname(name, sizeof name - 1) != 0)
        return std::string();
    return name;
}

std::string LockFile::Lines(const LockHolder& holder)
{
    return std::to_string(holder.pid) + '\n' + holder.program + '\n' + holder.host + '\n' + std::to_string(holder.inode) +
           '\n' + holder.subject + '\n';
}

LockHolder LockFile::Parse(std::string_view bytes)
{
    LockHolder holder;
    if (bytes.size() > kMaxLineBytes || bytes.find('\0') != std::string_view::npos)
        return holder;
    std::vector<std::string_view> lines;
    while (!bytes.empty() && lines.size() < 6) {
        const std::size_t end = bytes.find('\n');
        if (end == std::string_view::npos)
            return holder;  // every line ends with its newline: a file cut short is no lock's
        lines.push_back(bytes.substr(0, end));
        bytes.remove_prefix(end + 1);
    }
    if (lines.size() != 5 || !bytes.empty())
        return holder;
    if (!ParseNumber(lines[0], holder.pid) || holder.pid <= 0 || lines[2].empty() || !ParseNumber(lines[3], holder.inode))
        return LockHolder{};
    holder.program = lines[1];
    holder.host = lines[2];
    holder.subject = lines[4];
    holder.known = true;
    return holder;
}

LockFile::Verdict LockFile::Judge(const LockHolder& holder, const Subject& subject, bool kernelLocked)
{
    // A lock of another file (a copy's, one a database put in its place left) holds nothing.
    const bool sameSubject = holder.known && subject.inode != 0 && holder.inode == subject.inode && holder.subject == subject.name;
    if (!sameSubject)
        return Verdict::TakeOver;
    if (holder.host != HostName())
        return Verdict::HeldElsewhere;
    if (!kernelLocked && ProcessAlive(holder.pid))
        return Verdict::InUse;
    return Verdict::TakeOver;
}

LockFile::Outcome LockFile::Fail(Outcome outcome, int code)
{
    error_ = code;
    return outcome;
}

bool LockFile::Holds(const std::filesystem::path& file) const
{
    return subjectFd_ >= 0 && PathReaches(file, subjectFd_);
}

bool LockFile::OwnsLockFile(const std::filesystem::path& lockPath) const { return fd_ >= 0 && NamesFile(lockPath, fd_); }

std::filesystem::path LockFile::SubjectNow() const
{
    if (subjectFd_ < 0)
        return {};
    // The kernel keeps the name of an open file as its folders and the file are renamed; a removed one
    // is marked " (deleted)".
    const std::string link = "/proc/self/fd/" + std::to_string(subjectFd_);
    std::string name(PATH_MAX + 1, '\0');
    const ssize_t got = ::readlink(link.c_str(), name.data(), name.size());
    if (got <= 0 || static_cast<std::size_t>(got) >= name.size())
        return {};
    name.resize(static_cast<std::size_t>(got));
    const std::filesystem::path now(name);
    return now.is_absolute() && PathReaches(now, subjectFd_) ? now : std::filesystem::path();
}

LockFile::SubjectLock LockFile::LockSubject(int& fd, bool& writable)
{
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        writable = true;
        fd = OpenPath(subjectPath_, O_RDWR, false);
        if (fd < 0 && (errno == EACCES || errno == EPERM || errno == EROFS)) {
            writable = false;
            fd = OpenPath(subjectPath_, O_RDONLY, false);
        }
        if (fd < 0) {
            const int code = errno;
            error_ = code;
            // No subject yet (a new database is made after its lock); one that cannot be opened at all is
            // the opening's to tell.
            return code == ENOENT || code == ENOTDIR ? SubjectLock::Absent : SubjectLock::Failed;
        }
        struct stat info {};
        if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
            CloseFd(fd);
            fd = -1;
            error_ = EINVAL;
            return SubjectLock::Failed;
        }
        const int refused = LockRecord(fd, writable);
        if (refused != 0) {
            CloseFd(fd);
            fd = -1;
            error_ = refused;
            if (NoKernelLocks(refused))
                return SubjectLock::NoKernelLocks;
            return refused == EWOULDBLOCK ? SubjectLock::InUse : SubjectLock::Failed;
        }
        if (PathReaches(subjectPath_, fd))
            return SubjectLock::Locked;
        CloseFd(fd);  // replaced between its open and its lock: the path's file now
        fd = -1;
    }
    error_ = EAGAIN;
    return SubjectLock::Failed;
}

void LockFile::DropObtained(int fd)
{
    struct stat info {};
    if (::fstat(fd, &info) == 0 && info.st_size == 0 && NamesFile(path_, fd))
        ::unlink(path_.c_str());
    CloseFd(fd);
}

LockFile::Outcome LockFile::Take()
{
    if (fd_ >= 0)
        return Outcome::Held;
    holder_ = LockHolder{};
    error_ = 0;
    // The folder first: where no file can be made, no database can be written either (SQLite puts its
    // journal beside it).
    const std::filesystem::path folder = path_.has_parent_path() ? path_.parent_path() : std::filesystem::path(".");
    if (::faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) != 0) {
        const int code = errno;
        return Fail(code == ENOENT || code == ENOTDIR ? Outcome::NoFolder : Outcome::FolderNotWritable, code);
    }
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        bool writable = true;
        int fd = OpenPath(path_, O_RDWR | O_CREAT, true);
        if (fd < 0 && errno == EACCES) {
            writable = false;
            fd = OpenPath(path_, O_RDONLY, true);
        }
        if (fd < 0) {
            const int code = errno;
            if (code == ENOENT)
                continue;  // removed between the two opens
            // EACCES: not even readable; EISDIR: a folder; ELOOP: a link.
            return Fail(code == EROFS ? Outcome::FolderNotWritable : Outcome::Unusable, code);
        }
        struct stat info {};
        if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
            CloseFd(fd);
            return Fail(Outcome::Unusable, EINVAL);
        }
        const int refused = LockKernel(fd);
        if (refused != 0 && !NoKernelLocks(refused)) {
            if (refused == EWOULDBLOCK)
                holder_ = Parse(ReadLines(fd));
            CloseFd(fd);
            return refused == EWOULDBLOCK ? Outcome::InUse : Fail(Outcome::Unusable, refused);
        }
        if (!NamesFile(path_, fd)) {
            CloseFd(fd);  // removed or replaced by its holder meanwhile: the path's file now
            continue;
        }
        const LockHolder found = Parse(ReadLines(fd));
        // The subject's own lock: a program that holds the file by another name (a hard link, a folder
        // renamed since) holds this lock whatever lock file it holds.
        int subjectFd = -1;
        bool subjectWritable = true;
        const SubjectLock subject = LockSubject(subjectFd, subjectWritable);
        if (subject == SubjectLock::InUse) {
            if (refused == 0)
                DropObtained(fd);
            else
                CloseFd(fd);  // without flock the file's lines are another's lock: left as they are
            error_ = 0;
            return Outcome::InUse;
        }
        const bool kernelLocked = refused == 0 || subject == SubjectLock::Locked;
        const Verdict verdict = Judge(found, SubjectOf(subjectPath_), kernelLocked);
        if (verdict != Verdict::TakeOver) {
            holder_ = found;
            CloseFd(subjectFd);
            CloseFd(fd);
            return verdict == Verdict::InUse ? Outcome::InUse : Outcome::HeldElsewhere;
        }
        error_ = 0;
        fd_ = fd;
        subjectFd_ = subjectFd;
        subjectWritable_ = subject != SubjectLock::Locked || subjectWritable;
        if (writable) {
            // Held by the kernel's locks already; lines that cannot be written (a full disk) only leave
            // another program's refusal less to say. Without any kernel lock the lines are the lock.
            if (WriteOwnLines() || kernelLocked)
                return Outcome::Held;
            error_ = errno;
        } else if (ReplaceWithOwnFile()) {
            return Outcome::Held;
        }
        const int code = error_ ? error_ : EIO;
        CloseFd(fd_);
        fd_ = -1;
        CloseFd(subjectFd_);
        subjectFd_ = -1;
        subjectWritable_ = true;
        return Fail(Outcome::Unusable, code);
    }
    return Fail(Outcome::Unusable, EAGAIN);
}

LockFile::Outcome LockFile::AdoptSubject()
{
    if (fd_ < 0)
        return Fail(Outcome::Unusable, EBADF);
    if (subjectFd_ >= 0 && PathReaches(subjectPath_, subjectFd_))
        return Outcome::Held;  // the file held is the one there
    int fd = -1;
    bool writable = true;
    switch (LockSubject(fd, writable)) {
    case SubjectLock::Locked: break;
    case SubjectLock::InUse: return Outcome::InUse;
    case SubjectLock::Absent:
    case SubjectLock::NoKernelLocks:
        // Nothing to lock there, or no lock to be had: the lock file's lines stay the lock.
        CloseFd(subjectFd_);
        subjectFd_ = -1;
        subjectWritable_ = true;
        WriteOwnLines();
        return Outcome::Held;
    case SubjectLock::Failed: return Fail(Outcome::Unusable, error_ ? error_ : EIO);
    }
    // The file held before (the database the new one replaced) is no database of any program now.
    CloseFd(subjectFd_);
    subjectFd_ = fd;
    subjectWritable_ = writable;
    WriteOwnLines();
    return Outcome::Held;
}

bool LockFile::WriteOwnLines()
{
    const Subject subject = SubjectOf(subjectPath_);
    LockHolder own;
    own.known = true;
    own.pid = ::getpid();
    own.program = ProgramName();
    own.host = HostName();
    own.inode = subject.inode;
    own.subject = subject.name;
    return WriteWhole(fd_, Lines(own));
}

bool LockFile::ReplaceWithOwnFile()
{
    std::string temporary = (path_.parent_path() / ("." + path_.filename().string() + ".XXXXXX")).string();
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) {
        error_ = errno;
        return false;
    }
    const int held = fd_;
    fd_ = fd;
    const int refused = LockKernel(fd);
    const bool ready = ::fchmod(fd, 0644) == 0 && (refused == 0 || NoKernelLocks(refused)) && WriteOwnLines() &&
                       ::rename(temporary.c_str(), path_.c_str()) == 0;
    if (!ready) {
        error_ = errno ? errno : EIO;
        ::unlink(temporary.c_str());
        CloseFd(fd);
        fd_ = held;
        return false;
    }
    // The old file goes only now: until the new one stood in its place, its lock kept every other taker out.
    CloseFd(held);
    return true;
}

void LockFile::Release()
{
    if (fd_ < 0)
        return;
    // Removed before the lock goes, so that no taker finds the file unlocked under its name.
    if (NamesFile(path_, fd_))
        ::unlink(path_.c_str());
    CloseFd(fd_);
    fd_ = -1;
    CloseFd(subjectFd_);
    subjectFd_ = -1;
    subjectWritable_ = true;
}

}  // namespace fs
