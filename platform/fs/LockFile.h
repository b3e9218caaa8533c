// A program's hold on a file (a project's database) for as long as it runs. Two locks of the kernel make
// it, so both go with the program however the program ends (closed, crashed, killed, the computer
// switched off), and nothing left behind holds anything:
//   - the subject's own lock: an open-file-description write lock (fcntl F_OFD_SETLK) on one byte of
//     the subject file far past its end, taken through a descriptor of the file that stays open while
//     the lock is held. It belongs to the file (its device and inode), whatever name or path reaches
//     it: a hard link under another name, a folder renamed since, a link to a folder;
//   - the lock file "<path>" beside it: the kernel's flock(2) on it, which keeps the name while the
//     subject is not there yet (a new database made after its lock) and says who holds it, in lines:
//     the process id, the program's name, the computer's host name, and the identity of the subject
//     (its inode number and its file name).
//
// Take() first checks that the folder of the lock file can be written. It then opens "<path>" (made
// 0644 when missing; read-only when it is there and not writable), takes flock on it without waiting and
// checks that the path still names the file locked (one removed or replaced meanwhile is tried again, a
// few times). Then the subject, when it is there: opened for writing (for reading when this user may
// not write it, see SubjectWritable) and locked, and checked to be still the file its path names. Taken,
// it writes the holder's lines through the lock file held; a lock file that cannot be written (read-only,
// another user's) is replaced: a new file made beside it, locked, written and renamed over the path, the
// old one then closed. So an empty lock file, text or bytes that are no lock, a process that is gone, a
// copy of a folder (the copied files are other files, which nobody locks): all are taken over. What is
// not taken over:
//   - either kernel lock refused: a running program holds it (InUse; Holder() says what the lock file
//     says, when it was the lock file's lock that was refused; nothing is known of a holder of the subject
//     reached by another name);
//   - the locks obtained, but the lock file names another computer and the same subject (same inode and
//     file name: a network share keeps inode numbers, a copy does not): that computer's programs cannot
//     be seen from here, and the share may not carry locks (HeldElsewhere);
//   - a lock file that cannot be opened even read-only, is no regular file (a folder), or cannot be
//     replaced (Unusable); a folder that cannot be written (FolderNotWritable), checked first; a folder
//     that is not there (NoFolder).
// Where the file system takes neither lock (ENOLCK, EOPNOTSUPP) the lines decide: a living process of
// this computer holding this subject, or another computer's holding it, keep it; anything else is taken
// over.
//
// SQLite and this lock: SQLite's own locks on a database are POSIX record locks, which belong to the
// process and are all dropped when the process closes any descriptor of the file. The subject's lock is
// on a byte no SQLite lock covers and is of the other kind (it belongs to its own open of the file, so
// SQLite's closes do not drop it); but its descriptor's close, in Release(), drops SQLite's locks of this
// process on the file. So a lock is released only while no SQLite connection of the process is inside a
// transaction on it, and a program asks Holds() before it takes a second lock of a file it may have open
// (a refused Take() closes the descriptor it opened).
//
// Release() (and the destructor) removes the lock file while it is still the one held, then closes it
// and the subject. Plain C++, no Qt.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace fs {

// What a lock file says of its holder.
struct LockHolder {
    bool known = false;  // false: the file holds no holder's lines (empty, other text or bytes, unreadable)
    long long pid = 0;
    std::string program;
    std::string host;
    std::uint64_t inode = 0;  // the subject's identity
    std::string subject;
};

class LockFile {
public:
    enum class Outcome { Held, InUse, HeldElsewhere, Unusable, FolderNotWritable, NoFolder };

    // A lock at `path` for the file `subject`, not taken yet.
    LockFile(std::filesystem::path path, std::filesystem::path subject);
    ~LockFile();
    LockFile(const LockFile&) = delete;
    LockFile& operator=(const LockFile&) = delete;

    // Takes the lock (see above); Held when it is this object's now, or was already.
    Outcome Take();
    bool Held() const { return fd_ >= 0; }
    // True when the lock holds a subject file (it was there at Take() or was adopted since).
    bool HoldsSubject() const { return subjectFd_ >= 0; }
    // False when the subject was there but this user may not write it: it is held then by a read lock,
    // which keeps out every writer that takes this lock (InUse while one holds it) but not other readers.
    bool SubjectWritable() const { return subjectWritable_; }
    // True when `file` is the very file whose lock this is (the same device and inode), by whatever name
    // or path; false when the lock holds no subject or `file` is not there.
    bool Holds(const std::filesystem::path& file) const;
    // True when the lock file this lock holds is the file at `lockPath` (its own file, not one put there).
    bool OwnsLockFile(const std::filesystem::path& lockPath) const;
    // Where the subject held is now, as this process's descriptor of it finds it (a folder renamed since,
    // the file renamed); empty when it has no name any more (removed) or none can be found.
    std::filesystem::path SubjectNow() const;
    // The subject was made anew at the subject path after the lock was taken (a new database copied into
    // place): the file now there is locked as Take() locks it and the holder's lines are written again;
    // the file held before, if any, is let go. Held, or InUse when another holder has the new file, or
    // Unusable (Error() says why); the lock as it was otherwise.
    Outcome AdoptSubject();
    // Removes the file (when it is still the one held) and lets the lock go; nothing when not held.
    void Release();

    const std::filesystem::path& Path() const { return path_; }
    // After InUse or HeldElsewhere: what the holder's file said.
    const LockHolder& Holder() const { return holder_; }
    // After Unusable, FolderNotWritable or NoFolder: the errno of the step that failed.
    int Error() const { return error_; }

    // The lines of a holder, and their reading (unknown for anything else).
    static std::string Lines(const LockHolder& holder);
    static LockHolder Parse(std::string_view bytes);
    // This computer's host name.
    static std::string HostName();

    // The identity of the file a lock is for: its inode number (0: no such file) and file name.
    struct Subject {
        std::uint64_t inode = 0;
        std::string name;
        bool operator==(const Subject&) const = default;
    };
    static Subject SubjectOf(const std::filesystem::path& file);
    // What a holder's lines mean for the lock of `subject`: with the kernel's lock obtained (kernelLocked)
    // only another computer's holder of the same subject keeps it; without flock, a living process of
    // this computer holding the same subject keeps it too.
    enum class Verdict { TakeOver, InUse, HeldElsewhere };
    static Verdict Judge(const LockHolder& holder, const Subject& subject, bool kernelLocked);

    // The byte of the subject its lock covers: past any byte SQLite locks (at 1 GiB) or a database
    // reaches, so that no reading or locking of the database meets it, even where a file server makes
    // byte locks binding.
    static constexpr long long kSubjectByte = 1LL << 62;

private:
    enum class SubjectLock { Locked, Absent, NoKernelLocks, InUse, Failed };
    // Opens and locks the file at the subject path into subjectFd_ (closing nothing held before).
    SubjectLock LockSubject(int& fd, bool& writable);
    // Writes this program's lines into the file held; ReplaceWithOwnFile puts a file of its own, locked
    // and written, in place of the one held (which this program may lock but not write).
    bool WriteOwnLines();
    bool ReplaceWithOwnFile();
    Outcome Fail(Outcome outcome, int code);
    // Lets go of a lock file obtained during a Take() that is refused after all (the subject held by
    // another): removed when it holds nothing (made just now), then closed.
    void DropObtained(int fd);

    std::filesystem::path path_;
    std::filesystem::path subjectPath_;
    LockHolder holder_;
    int error_ = 0;
    int fd_ = -1;
    int subjectFd_ = -1;
    bool subjectWritable_ = true;
};

}  // namespace fs
