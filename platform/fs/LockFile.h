// A lock file that says one program holds a file (a project's database) for as long as it runs: the lock
// is the kernel's (flock(2) on the lock file), so it goes with the program however the program ends
// (closed, crashed, killed, the computer switched off), and a file left behind holds nothing. The file
// says who holds it, in lines: the process id, the program's name, the computer's host name, and the
// identity of the file the lock was taken for (its inode number and its file name).
//
// Take() opens "<path>" (made 0644 when missing; read-only when it is there and not writable), takes the
// kernel's lock on it without waiting and checks that the path still names the file locked (one removed
// or replaced meanwhile is tried again, a few times). Taken, it writes the holder's lines through the
// file held; a file that cannot be written (read-only, another user's) is replaced: a new file made
// beside it, locked, written and renamed over the path, the old one then closed. So an empty file, text
// or bytes that are no lock, a process that is gone, a copy of a folder (the copied file is another
// file, which nobody locks): all are taken over. What is not taken over:
//   - the kernel's lock refused: a running program holds it (InUse; Holder() says what its file says);
//   - the lock obtained, but the file names another computer and the same subject (same inode and file
//     name: a network share keeps inode numbers, a copy does not): that computer's programs cannot be
//     seen from here, and the share may not carry locks (HeldElsewhere);
//   - a path that cannot be opened even read-only, is no regular file (a folder), or cannot be replaced
//     (Unusable); a folder that cannot be written (FolderNotWritable), checked first; a folder that is
//     not there (NoFolder).
// Where the file system takes no flock (ENOLCK, EOPNOTSUPP) the file's lines decide: a living process of
// this computer holding this subject, or another computer's holding it, keep it; anything else is taken
// over.
//
// Release() (and the destructor) removes the file while it is still the one held, then closes it.
// Plain C++, no Qt.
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
    // Writes the holder's lines again when the subject's identity changed since (a subject made or
    // replaced after the lock was taken); false when they could not be written.
    bool Refresh();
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

private:
    // Writes this program's lines into the file held; ReplaceWithOwnFile puts a file of its own, locked
    // and written, in place of the one held (which this program may lock but not write).
    bool WriteOwnLines();
    bool ReplaceWithOwnFile();
    Outcome Fail(Outcome outcome, int code);

    std::filesystem::path path_;
    std::filesystem::path subjectPath_;
    Subject written_;
    LockHolder holder_;
    int error_ = 0;
    int fd_ = -1;
};

}  // namespace fs
