// The lock file a program holds a file by: the kernel's lock on it decides, so a holder that is gone
// (exited, killed) holds nothing and whatever its file holds is taken over; a lock refused names its
// holder; a file that cannot be read, a folder in its place, a folder that cannot be written are told as
// what they are. Other holders are other processes (fork) or other opens in this one (a lock belongs to
// one open of the file).
#include "platform/fs/LockFile.h"
#include "tests/support/OrdinaryUser.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <sqlite3.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace stdfs = std::filesystem;
using Outcome = fs::LockFile::Outcome;

std::string Content(const stdfs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream all;
    all << in.rdbuf();
    return in ? all.str() : "<missing>";
}

void Write(const stdfs::path& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

// A process id that no process has now: a child that has ended and been waited for.
pid_t EndedProcess()
{
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(0);
    ::waitpid(child, nullptr, 0);
    return child;
}

class LockFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        folder = stdfs::path(dir.path().toStdString()) / "Site";
        stdfs::create_directories(folder);
        subject = folder / "Site.mdb";
        Write(subject, "database");
        lockPath = folder / "Site.mdb.lock";
    }

    // The lines this process writes into a lock it holds.
    std::string OwnLines() const
    {
        fs::LockHolder own;
        own.known = true;
        own.pid = ::getpid();
        own.program = ::program_invocation_short_name;
        own.host = fs::LockFile::HostName();
        own.inode = fs::LockFile::SubjectOf(subject).inode;
        own.subject = "Site.mdb";
        return fs::LockFile::Lines(own);
    }

    std::string LinesOf(long long pid, const std::string& host, std::uint64_t inode, const std::string& name = "Site.mdb") const
    {
        fs::LockHolder holder;
        holder.known = true;
        holder.pid = pid;
        holder.program = "BorvaneEditer";
        holder.host = host;
        holder.inode = inode;
        holder.subject = name;
        return fs::LockFile::Lines(holder);
    }

    QTemporaryDir dir;
    stdfs::path folder, subject, lockPath;
};

// A child process that takes the lock and holds it until it is killed or told to end (then it lets the
// lock go, or, told to crash, ends without a word, its file left behind).
class Holder {
public:
    Holder(const stdfs::path& lockPath, const stdfs::path& subject)
    {
        int toChild[2], fromChild[2];
        if (::pipe(toChild) != 0 || ::pipe(fromChild) != 0)
            return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(toChild[1]);
            ::close(fromChild[0]);
            fs::LockFile lock(lockPath, subject);
            const char taken = lock.Take() == Outcome::Held ? 'y' : 'n';
            (void)!::write(fromChild[1], &taken, 1);
            char order = 0;
            (void)!::read(toChild[0], &order, 1);
            if (order == 'c')
                ::_exit(0);  // as a crash ends it: nothing released
            lock.Release();
            ::_exit(0);
        }
        ::close(toChild[0]);
        ::close(fromChild[1]);
        orders_ = toChild[1];
        char taken = 0;
        taken_ = ::read(fromChild[0], &taken, 1) == 1 && taken == 'y';
        ::close(fromChild[0]);
    }
    ~Holder()
    {
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
        if (orders_ >= 0)
            ::close(orders_);
    }

    bool Taken() const { return taken_; }
    pid_t Pid() const { return pid_; }
    void Kill() { End(0); }
    void Close() { End('r'); }
    void Crash() { End('c'); }

private:
    void End(char order)
    {
        if (order)
            (void)!::write(orders_, &order, 1);
        else
            ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }

    pid_t pid_ = -1;
    int orders_ = -1;
    bool taken_ = false;
};

TEST_F(LockFileTest, HeldItNamesItsHolderAndReleasedItIsGone)
{
    fs::LockFile lock(lockPath, subject);
    EXPECT_FALSE(lock.Held());
    ASSERT_EQ(lock.Take(), Outcome::Held);
    EXPECT_TRUE(lock.Held());
    EXPECT_EQ(Content(lockPath), OwnLines());
    EXPECT_EQ(lock.Take(), Outcome::Held);  // again: still this object's
    lock.Release();
    EXPECT_FALSE(lock.Held());
    EXPECT_FALSE(stdfs::exists(lockPath));
}

// Another open of the file, in this process or in another, is refused while the lock is held, and told
// who holds it; the lock goes with its holder however the holder ends.
TEST_F(LockFileTest, AHolderKeepsOthersOutUntilItEndsHoweverItEnds)
{
    {
        fs::LockFile first(lockPath, subject);
        ASSERT_EQ(first.Take(), Outcome::Held);
        fs::LockFile second(lockPath, subject);
        EXPECT_EQ(second.Take(), Outcome::InUse);
        EXPECT_TRUE(second.Holder().known);
        EXPECT_EQ(second.Holder().pid, ::getpid());
        EXPECT_EQ(second.Holder().host, fs::LockFile::HostName());
        EXPECT_EQ(Content(lockPath), OwnLines());  // the refused taker wrote nothing
    }
    struct End {
        const char* how;
        std::function<void(Holder&)> run;
        bool fileLeft;
    };
    for (const End& end : std::vector<End>{{"closed", [](Holder& h) { h.Close(); }, false},
                                           {"ended without a word", [](Holder& h) { h.Crash(); }, true},
                                           {"killed", [](Holder& h) { h.Kill(); }, true}}) {
        SCOPED_TRACE(end.how);
        Holder child(lockPath, subject);
        ASSERT_TRUE(child.Taken());
        const pid_t pid = child.Pid();
        fs::LockFile mine(lockPath, subject);
        ASSERT_EQ(mine.Take(), Outcome::InUse);
        EXPECT_EQ(mine.Holder().pid, pid);
        EXPECT_EQ(mine.Holder().program, ::program_invocation_short_name);
        end.run(child);
        EXPECT_EQ(stdfs::exists(lockPath), end.fileLeft);
        ASSERT_EQ(mine.Take(), Outcome::Held);
        EXPECT_EQ(Content(lockPath), OwnLines());
    }
}

// A program the holder starts does not keep the lock: the files are closed on exec. (Between its fork and
// its exec a child shares the holder's open files, and with them their locks: the test lets it reach its
// exec first, which closes the pipe's end it was given.)
TEST_F(LockFileTest, AProgramTheHolderStartsDoesNotHoldTheLock)
{
    auto lock = std::make_unique<fs::LockFile>(lockPath, subject);
    ASSERT_EQ(lock->Take(), Outcome::Held);
    int execed[2];
    ASSERT_EQ(::pipe2(execed, O_CLOEXEC), 0);
    const pid_t child = ::fork();
    if (child == 0) {
        ::execl("/bin/sleep", "sleep", "60", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(execed[1]);
    char none = 0;
    ASSERT_EQ(::read(execed[0], &none, 1), 0);  // the end of the pipe: the child has run its exec
    ::close(execed[0]);
    lock.reset();
    fs::LockFile next(lockPath, subject);
    EXPECT_EQ(next.Take(), Outcome::Held);
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
}

// Whatever a file that nobody holds says, it holds nothing, unless it names another computer's program
// holding this very file; a lock that is no file, or a file that cannot be read, is told as such.
TEST_F(LockFileTest, AFileNobodyHoldsIsTakenOverWhateverItHolds)
{
    const std::uint64_t inode = fs::LockFile::SubjectOf(subject).inode;
    struct Case {
        const char* what;
        std::function<void()> prepare;
        Outcome expected;
    };
    const std::vector<Case> cases{
        {"empty", [&] { Write(lockPath, ""); }, Outcome::Held},
        {"text", [&] { Write(lockPath, "locked by Kim, do not open\n"); }, Outcome::Held},
        {"bytes", [&] { Write(lockPath, std::string("\x7f" "ELF\0\x01\xff\xfe\n\n\n\n\n", 13)); }, Outcome::Held},
        {"pid -1", [&] { Write(lockPath, LinesOf(-1, fs::LockFile::HostName(), inode)); }, Outcome::Held},
        {"a program that ended", [&] { Write(lockPath, LinesOf(EndedProcess(), fs::LockFile::HostName(), inode)); }, Outcome::Held},
        {"this program, not holding it", [&] { Write(lockPath, OwnLines()); }, Outcome::Held},
        {"cut short", [&] { Write(lockPath, OwnLines().substr(0, 8)); }, Outcome::Held},
        {"another file's (a copy)", [&] { Write(lockPath, LinesOf(::getpid(), "survey-pc", inode + 1)); }, Outcome::Held},
        {"another name's", [&] { Write(lockPath, LinesOf(::getpid(), "survey-pc", inode, "Other.mdb")); }, Outcome::Held},
        {"another computer's, this file", [&] { Write(lockPath, LinesOf(4242, "survey-pc", inode)); }, Outcome::HeldElsewhere},
        {"a folder", [&] { stdfs::create_directory(lockPath); }, Outcome::Unusable},
        {"a link", [&] { stdfs::create_symlink(folder / "elsewhere", lockPath); }, Outcome::Unusable},
        {"a FIFO", [&] { ::mkfifo(lockPath.c_str(), 0644); }, Outcome::Unusable},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        stdfs::remove_all(lockPath);
        c.prepare();
        const std::string before = stdfs::is_regular_file(lockPath) ? Content(lockPath) : std::string();
        {
            fs::LockFile lock(lockPath, subject);
            ASSERT_EQ(lock.Take(), c.expected);
            if (c.expected == Outcome::Held) {
                EXPECT_EQ(Content(lockPath), OwnLines());
                continue;
            }
            EXPECT_FALSE(lock.Held());
            if (c.expected == Outcome::HeldElsewhere) {
                EXPECT_EQ(lock.Holder().host, "survey-pc");
            }
        }
        // Refused: left as it was.
        if (stdfs::is_regular_file(lockPath)) {
            EXPECT_EQ(Content(lockPath), before);
        }
        EXPECT_TRUE(stdfs::exists(stdfs::symlink_status(lockPath)));
    }
    EXPECT_FALSE(stdfs::exists(folder / "elsewhere"));
}

// As a user who is not root: a read-only file and another user's file naming a program that is gone
// are replaced by one of the taker's own; a file that cannot be read, and a folder that cannot be
// written, are told as such and left as they are.
TEST_F(LockFileTest, FilesTheUserCannotWriteAreReplacedAndOnesItCannotReadAreTold)
{
    OPEN_WAY_FOR_ORDINARY_USER(dir.path().toStdString());
    const std::string gone = LinesOf(EndedProcess(), fs::LockFile::HostName(), fs::LockFile::SubjectOf(subject).inode);
    struct Case {
        const char* what;
        bool foreign;  // a file of another user (root's)
        std::function<void()> prepare;
        Outcome expected;
    };
    const std::vector<Case> cases{
        {"read-only", false, [&] { Write(lockPath, gone); stdfs::permissions(lockPath, stdfs::perms::owner_read | stdfs::perms::group_read | stdfs::perms::others_read); }, Outcome::Held},
        {"another user's", true, [&] { Write(lockPath, gone); }, Outcome::Held},
        {"unreadable", false, [&] { Write(lockPath, gone); stdfs::permissions(lockPath, stdfs::perms::none); }, Outcome::Unusable},
        {"in a read-only folder", false, [&] { Write(lockPath, gone); stdfs::permissions(folder, stdfs::perms::owner_read | stdfs::perms::owner_exec | stdfs::perms::group_read | stdfs::perms::group_exec | stdfs::perms::others_read | stdfs::perms::others_exec); }, Outcome::FolderNotWritable},
        {"none, in a read-only folder", false, [&] { stdfs::permissions(folder, stdfs::perms::owner_read | stdfs::perms::owner_exec | stdfs::perms::group_read | stdfs::perms::group_exec | stdfs::perms::others_read | stdfs::perms::others_exec); }, Outcome::FolderNotWritable},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.foreign && ::geteuid() != 0)
            continue;  // no other user's file can be made
        stdfs::permissions(folder, stdfs::perms::owner_all | stdfs::perms::group_read | stdfs::perms::group_exec | stdfs::perms::others_read | stdfs::perms::others_exec);
        stdfs::remove_all(lockPath);
        c.prepare();
        ASSERT_TRUE(AsOrdinaryUser::GiveTo(folder));
        if (c.foreign) {
            ASSERT_EQ(::chown(lockPath.c_str(), 0, 0), 0);
        }
        const bool existed = stdfs::exists(lockPath);
        const std::string before = existed ? Content(lockPath) : std::string();
        {
            const AsOrdinaryUser user;
            ASSERT_TRUE(user.Ordinary());
            fs::LockFile lock(lockPath, subject);
            ASSERT_EQ(lock.Take(), c.expected);
            if (c.expected == Outcome::Held) {
                struct stat info {};
                ASSERT_EQ(::stat(lockPath.c_str(), &info), 0);
                EXPECT_EQ(info.st_uid, AsOrdinaryUser::User());
                EXPECT_EQ(info.st_mode & 0777, 0644u);
                EXPECT_EQ(Content(lockPath).substr(0, std::to_string(::getpid()).size() + 1), std::to_string(::getpid()) + "\n");
                // Held as any lock is: another taker is refused, and released the file goes.
                fs::LockFile other(lockPath, subject);
                EXPECT_EQ(other.Take(), Outcome::InUse);
                lock.Release();
                EXPECT_FALSE(stdfs::exists(lockPath));
            } else {
                EXPECT_EQ(stdfs::exists(lockPath), existed);
            }
        }
        if (c.expected != Outcome::Held && existed) {
            EXPECT_EQ(Content(lockPath), before);
        }
        // Nothing else left in the folder: no replacement half made.
        std::vector<std::string> names;
        for (const auto& entry : stdfs::directory_iterator(folder))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        const std::vector<std::string> left = existed && c.expected != Outcome::Held ? std::vector<std::string>{"Site.mdb", "Site.mdb.lock"}
                                                                                    : std::vector<std::string>{"Site.mdb"};
        EXPECT_EQ(names, left);
    }
    stdfs::permissions(folder, stdfs::perms::owner_all);
}

TEST_F(LockFileTest, AFolderThatIsNotThereIsToldApart)
{
    fs::LockFile lock(folder / "missing" / "New.mdb.lock", folder / "missing" / "New.mdb");
    EXPECT_EQ(lock.Take(), Outcome::NoFolder);
    EXPECT_EQ(lock.Error(), ENOENT);
    EXPECT_FALSE(lock.Held());
}

// Takers racing for one lock, each taking it, holding it a moment and letting it go, many times: never
// two hold it at once. A taker that locked a file its holder removed meanwhile (released between the
// taker's open and its lock) holds nothing and tries the path's file again.
TEST_F(LockFileTest, TakersRacingNeverHoldItTogether)
{
    const stdfs::path inside = folder / "inside";
    constexpr int kTakers = 4;
    constexpr int kRounds = 400;
    std::vector<pid_t> takers;
    for (int t = 0; t < kTakers; ++t) {
        const pid_t child = ::fork();
        if (child == 0) {
            int clashes = 0;
            for (int round = 0; round < kRounds; ++round) {
                fs::LockFile lock(lockPath, subject);
                if (lock.Take() != Outcome::Held)
                    continue;
                // The one holder makes the mark; a second holder at the same moment would find it there.
                const int mark = ::open(inside.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
                if (mark < 0) {
                    ++clashes;
                    continue;
                }
                ::close(mark);
                ::unlink(inside.c_str());
            }
            ::_exit(clashes == 0 ? 0 : 1);
        }
        takers.push_back(child);
    }
    for (const pid_t child : takers) {
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "two takers held the lock at once";
    }
    EXPECT_FALSE(stdfs::exists(lockPath));
}

// A subject made after its lock was taken (a new database) is held and named in the lines once adopted; a file
// put over the lock's path meanwhile is not removed by the release.
TEST_F(LockFileTest, TheLinesFollowTheSubjectAndTheReleaseRemovesOnlyItsOwnFile)
{
    const stdfs::path later = folder / "New.mdb";
    fs::LockFile lock(folder / "New.mdb.lock", later);
    ASSERT_EQ(lock.Take(), Outcome::Held);
    EXPECT_EQ(fs::LockFile::Parse(Content(folder / "New.mdb.lock")).inode, 0u);
    Write(later, "made now");
    EXPECT_EQ(lock.AdoptSubject(), Outcome::Held);
    EXPECT_TRUE(lock.Holds(later));
    const fs::LockHolder named = fs::LockFile::Parse(Content(folder / "New.mdb.lock"));
    EXPECT_TRUE(named.known);
    EXPECT_EQ(named.inode, fs::LockFile::SubjectOf(later).inode);
    EXPECT_EQ(named.subject, "New.mdb");

    Write(folder / "put-over", "someone else's\n");
    stdfs::rename(folder / "put-over", folder / "New.mdb.lock");
    lock.Release();
    EXPECT_EQ(Content(folder / "New.mdb.lock"), "someone else's\n");
}

// The lock is the file's, not its name's: while a holder has it, the file reached by any other name is
// refused, whether the holder's lock file is there or not: a hard link in another folder, the holder's
// folder renamed (its old name then reaching another file, which is free), the holder's lock file
// removed by hand. The refused taker leaves no lock file of its own behind.
TEST_F(LockFileTest, TheFileItselfIsHeldWhateverNameOrPathReachesIt)
{
    const stdfs::path other = dir.path().toStdString() + "/Other";
    stdfs::create_directories(other);
    const stdfs::path linked = other / "Other.mdb";
    ASSERT_EQ(::link(subject.c_str(), linked.c_str()), 0);
    Holder child(lockPath, subject);
    ASSERT_TRUE(child.Taken());
    {
        SCOPED_TRACE("a hard link under another name");
        fs::LockFile lock(other / "Other.mdb.lock", linked);
        EXPECT_EQ(lock.Take(), Outcome::InUse);
        EXPECT_FALSE(lock.Held());
        EXPECT_FALSE(stdfs::exists(other / "Other.mdb.lock"));
    }
    {
        SCOPED_TRACE("the holder's lock file removed");
        ASSERT_TRUE(stdfs::remove(lockPath));
        fs::LockFile lock(lockPath, subject);
        EXPECT_EQ(lock.Take(), Outcome::InUse);
        EXPECT_FALSE(stdfs::exists(lockPath));
    }
    {
        SCOPED_TRACE("the holder's folder renamed, another file at its old name");
        const stdfs::path renamed = folder.string() + "2";
        stdfs::rename(folder, renamed);
        stdfs::create_directories(folder);
        Write(subject, "another database");
        fs::LockFile moved(renamed / "Site.mdb.lock", renamed / "Site.mdb");
        EXPECT_EQ(moved.Take(), Outcome::InUse);
        fs::LockFile fresh(lockPath, subject);
        EXPECT_EQ(fresh.Take(), Outcome::Held);
        EXPECT_TRUE(fresh.Holds(subject));
        EXPECT_FALSE(fresh.Holds(renamed / "Site.mdb"));
        EXPECT_FALSE(fresh.Holds(linked));
    }
    child.Close();
    fs::LockFile lock(other / "Other.mdb.lock", linked);
    EXPECT_EQ(lock.Take(), Outcome::Held);
}

// A holder knows its file by whatever name: Holds() for each name of it and no other file, SubjectNow()
// where the file is now as its folders and itself are renamed, nothing once it is removed.
TEST_F(LockFileTest, AHolderFindsItsFileWhereverItWentUntilItIsRemoved)
{
    fs::LockFile lock(lockPath, subject);
    ASSERT_EQ(lock.Take(), Outcome::Held);
    EXPECT_TRUE(lock.HoldsSubject());
    EXPECT_TRUE(lock.SubjectWritable());
    EXPECT_TRUE(lock.Holds(subject));
    EXPECT_EQ(lock.SubjectNow(), stdfs::canonical(subject));
    const stdfs::path linked = folder / "Linked.mdb";
    ASSERT_EQ(::link(subject.c_str(), linked.c_str()), 0);
    EXPECT_TRUE(lock.Holds(linked));
    const stdfs::path renamed = folder.string() + "2";
    stdfs::rename(folder, renamed);
    EXPECT_FALSE(lock.Holds(subject));
    EXPECT_TRUE(lock.Holds(renamed / "Site.mdb"));
    EXPECT_EQ(lock.SubjectNow(), stdfs::canonical(renamed / "Site.mdb"));
    stdfs::rename(renamed / "Site.mdb", renamed / "Renamed.mdb");
    EXPECT_EQ(lock.SubjectNow(), stdfs::canonical(renamed / "Renamed.mdb"));
    stdfs::create_directories(folder);
    Write(subject, "another database");
    EXPECT_FALSE(lock.Holds(subject));
    stdfs::remove(renamed / "Renamed.mdb");
    EXPECT_TRUE(lock.Holds(renamed / "Linked.mdb"));  // the other name still reaches it
    EXPECT_EQ(lock.SubjectNow(), stdfs::path());       // its own name went
    EXPECT_FALSE(lock.Holds(folder / "missing.mdb"));
}

// SQLite and the lock side by side: the lock's byte is none SQLite locks, so a database held by this lock
// is read and written by SQLite here (in a transaction too) and read by SQLite in another process, while
// the other process's taker is refused; SQLite's own lock (a write in progress here) does not keep a taker
// out of a file nobody holds.
TEST_F(LockFileTest, SQLiteWorksOnAHeldFileAndItsLocksAreNotTheLocksOne)
{
    stdfs::remove(subject);
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(subject.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, "CREATE TABLE t(x); INSERT INTO t VALUES (1);", nullptr, nullptr, nullptr), SQLITE_OK);
    // In other processes: SQLite (its shell) reads the database, and a taker of the lock is refused (take:
    // InUse) or gets it (Held). 0 when both happen as expected.
    const auto other = [&](Outcome take) {
        int code = 0;
        const std::string read = "sqlite3 -readonly '" + subject.string() + "' 'SELECT count(*) FROM t' 2>&1";
        if (FILE* shell = ::popen(read.c_str(), "r")) {
            char line[64] = {};
            const bool got = std::fgets(line, sizeof line, shell) != nullptr;
            code |= ::pclose(shell) == 0 && got && std::atoi(line) >= 1 ? 0 : 1;
        } else {
            code |= 1;
        }
        const pid_t child = ::fork();
        if (child == 0) {
            fs::LockFile lock(lockPath, subject);
            ::_exit(lock.Take() == take ? 0 : 2);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        return code | (WIFEXITED(status) ? WEXITSTATUS(status) : 4);
    };
    {
        fs::LockFile lock(lockPath, subject);
        ASSERT_EQ(lock.Take(), Outcome::Held);
        ASSERT_EQ(sqlite3_exec(db, "BEGIN IMMEDIATE; INSERT INTO t VALUES (2); COMMIT;", nullptr, nullptr, nullptr), SQLITE_OK)
            << sqlite3_errmsg(db);
        EXPECT_EQ(other(Outcome::InUse), 0) << "1: SQLite could not read it; 2: the other taker was not refused";
        ASSERT_EQ(sqlite3_exec(db, "BEGIN IMMEDIATE; INSERT INTO t VALUES (3);", nullptr, nullptr, nullptr), SQLITE_OK);
        EXPECT_EQ(other(Outcome::InUse), 0);
        ASSERT_EQ(sqlite3_exec(db, "COMMIT;", nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    }
    // (The taker in another process: a taker here would close a descriptor of the file when it lets go,
    // which ends this process's SQLite locks.)
    ASSERT_EQ(sqlite3_exec(db, "BEGIN IMMEDIATE; INSERT INTO t VALUES (4);", nullptr, nullptr, nullptr), SQLITE_OK);
    EXPECT_EQ(other(Outcome::Held), 0) << "2: SQLite's write lock kept the taker out";
    EXPECT_EQ(sqlite3_exec(db, "COMMIT;", nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

// As a user who is not root: a file the user may read but not write is held by a read lock, which keeps
// out every taker that would write it (a program that opens the project) while it is held, and is kept
// out by such a holder; the lock files work as for any file.
TEST_F(LockFileTest, AFileTheUserCannotWriteIsHeldForReadingOnly)
{
    OPEN_WAY_FOR_ORDINARY_USER(dir.path().toStdString());
    ASSERT_TRUE(AsOrdinaryUser::GiveTo(folder));
    const AsOrdinaryUser user;
    ASSERT_TRUE(user.Ordinary());
    {
        fs::LockFile writer(lockPath, subject);
        ASSERT_EQ(writer.Take(), Outcome::Held);
        EXPECT_TRUE(writer.SubjectWritable());
        stdfs::permissions(subject, stdfs::perms::owner_read | stdfs::perms::group_read | stdfs::perms::others_read);
        const stdfs::path linked = folder / "Linked.mdb";
        ASSERT_EQ(::link(subject.c_str(), linked.c_str()), 0);
        fs::LockFile reader(folder / "Linked.mdb.lock", linked);
        EXPECT_EQ(reader.Take(), Outcome::InUse);
    }
    fs::LockFile reader(lockPath, subject);
    ASSERT_EQ(reader.Take(), Outcome::Held);
    EXPECT_FALSE(reader.SubjectWritable());
    EXPECT_TRUE(reader.Holds(subject));
    EXPECT_EQ(Content(lockPath), OwnLines());
    stdfs::permissions(subject, stdfs::perms::owner_read | stdfs::perms::owner_write);
    fs::LockFile writer(folder / "Linked.mdb.lock", folder / "Linked.mdb");
    EXPECT_EQ(writer.Take(), Outcome::InUse);
}

// Without the kernel's lock (a file system that takes none) the lines decide: a living program of this
// computer holding this file keeps it, as does another computer's; anything else is taken over.
TEST(LockFileJudge, WithoutKernelLocksTheLinesDecide)
{
    using Verdict = fs::LockFile::Verdict;
    const fs::LockFile::Subject site{1234, "Site.mdb"};
    const std::string here = fs::LockFile::HostName();
    const auto holder = [](long long pid, const std::string& host, std::uint64_t inode, const char* name) {
        return fs::LockFile::Parse(fs::LockFile::Lines({true, pid, "BorvaneEditer", host, inode, name}));
    };
    struct Case {
        const char* what;
        fs::LockHolder holder;
        bool kernelLocked;
        Verdict expected;
    };
    const std::vector<Case> cases{
        {"a living program here", holder(::getpid(), here, 1234, "Site.mdb"), false, Verdict::InUse},
        {"a living program here, the kernel's lock taken", holder(::getpid(), here, 1234, "Site.mdb"), true, Verdict::TakeOver},
        {"a program here that ended", holder(EndedProcess(), here, 1234, "Site.mdb"), false, Verdict::TakeOver},
        {"a living program here, a copy's", holder(::getpid(), here, 99, "Site.mdb"), false, Verdict::TakeOver},
        {"another computer", holder(7, "survey-pc", 1234, "Site.mdb"), false, Verdict::HeldElsewhere},
        {"another computer, the kernel's lock taken", holder(7, "survey-pc", 1234, "Site.mdb"), true, Verdict::HeldElsewhere},
        {"another computer, another file", holder(7, "survey-pc", 1234, "Other.mdb"), false, Verdict::TakeOver},
        {"no lines", fs::LockFile::Parse("garbage"), false, Verdict::TakeOver},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(fs::LockFile::Judge(c.holder, site, c.kernelLocked), c.expected);
    }
    EXPECT_EQ(fs::LockFile::Judge(holder(::getpid(), here, 0, "Site.mdb"), {0, "Site.mdb"}, false), Verdict::TakeOver);
}

TEST(LockFileLines, ReadBackAsWrittenAndNothingElseReads)
{
    const fs::LockHolder written{true, 4242, "BorvaneEditer", "survey-pc", 987654321, "현장 1.mdb"};
    const fs::LockHolder read = fs::LockFile::Parse(fs::LockFile::Lines(written));
    EXPECT_TRUE(read.known);
    EXPECT_EQ(read.pid, 4242);
    EXPECT_EQ(read.program, "BorvaneEditer");
    EXPECT_EQ(read.host, "survey-pc");
    EXPECT_EQ(read.inode, 987654321u);
    EXPECT_EQ(read.subject, "현장 1.mdb");
    for (const char* other : {"", "4242\n", "4242\nBorvaneEditer\nsurvey-pc\n1\nSite.mdb", "-1\np\nh\n1\ns\n", "0\np\nh\n1\ns\n",
                              "12x\np\nh\n1\ns\n", "1\np\n\n1\ns\n", "1\np\nh\nx\ns\n", "1\np\nh\n1\ns\nmore\n"})
        EXPECT_FALSE(fs::LockFile::Parse(other).known) << other;
}

}  // namespace
