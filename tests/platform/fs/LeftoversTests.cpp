// The temporaries a writer killed mid-way left beside its file ("<name>.XXXXXX"): removed when they are
// provably left (this user's regular files that no process has open), and nothing else: not the file
// itself, not a temporary a writer still holds open, not another user's, not other names.
#include "platform/fs/Leftovers.h"
#include "tests/support/FolderNames.h"
#include "tests/support/OrdinaryUser.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace stdfs = std::filesystem;

void Write(const stdfs::path& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

TEST(LeftoverTemporaries, OnlyTheTemporariesNothingHoldsAreRemoved)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const stdfs::path folder = dir.path().toStdString();
    const stdfs::path target = folder / "P1.zip";
    Write(target, "the archive");
    for (const char* name : {"P1.zip.gz0jtt", "P1.zip.AB12cd", "P1.zip.held01", "P1.zip.other1", "P1.zip.short", "P1.zip.toolong",
                             "P1.zip.ab-12c", "P2.zip.abcdef", "xP1.zip.abcdef"})
        Write(folder / name, std::string(4096, 'z'));
    stdfs::create_directory(folder / "P1.zip.folder");
    stdfs::create_symlink(target, folder / "P1.zip.linked");
    // A writer still at work holds its temporary open (another process: the one that would write it).
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t writer = ::fork();
    if (writer == 0) {
        const int fd = ::open((folder / "P1.zip.held01").c_str(), O_RDWR);
        (void)!::write(ready[1], "r", 1);
        ::pause();
        ::_exit(fd >= 0 ? 0 : 1);
    }
    char got = 0;
    ASSERT_EQ(::read(ready[0], &got, 1), 1);
    ::close(ready[0]);
    ::close(ready[1]);
    // Another user's (when the test can make one).
    const bool foreign = ::geteuid() == 0;
    if (foreign) {
        ASSERT_EQ(::chown((folder / "P1.zip.other1").c_str(), AsOrdinaryUser::kNobody, AsOrdinaryUser::kNobody), 0);
    }

    const std::vector<stdfs::path> removed = fs::RemoveLeftoverTemporaries(target);
    ::kill(writer, SIGKILL);
    ::waitpid(writer, nullptr, 0);

    std::vector<stdfs::path> expected{folder / "P1.zip.AB12cd", folder / "P1.zip.gz0jtt"};
    if (!foreign)
        expected.push_back(folder / "P1.zip.other1");
    std::vector<stdfs::path> sorted = removed;
    std::sort(sorted.begin(), sorted.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(sorted, expected);
    std::vector<std::string> left{"P1.zip", "P1.zip.ab-12c", "P1.zip.folder", "P1.zip.held01", "P1.zip.linked", "P1.zip.short",
                                  "P1.zip.toolong", "P2.zip.abcdef", "xP1.zip.abcdef"};
    if (foreign)
        left.push_back("P1.zip.other1");
    std::sort(left.begin(), left.end());
    EXPECT_EQ(FolderNames(folder), left);
    std::ifstream archive(target);
    std::string text;
    std::getline(archive, text);
    EXPECT_EQ(text, "the archive");
}

TEST(LeftoverTemporaries, AFileOpenHereIsOpenAndOneClosedIsNot)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const stdfs::path file = dir.path().toStdString() + "/P.zip.abcdef";
    Write(file, "x");
    EXPECT_FALSE(fs::OpenInAnyProcess(file));
    const int fd = ::open(file.c_str(), O_RDONLY);
    ASSERT_GE(fd, 0);
    EXPECT_TRUE(fs::OpenInAnyProcess(file));
    ::close(fd);
    EXPECT_FALSE(fs::OpenInAnyProcess(file));
    EXPECT_FALSE(fs::OpenInAnyProcess(dir.path().toStdString() + "/missing"));
}

}  // namespace
