// The one atomic writer: a fresh temporary file beside the target, synced and renamed over it, the
// target's permissions kept; every failure leaves the target as it was, no temporary file, and says why.
#include "platform/fs/AtomicFile.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/FolderNames.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <sys/stat.h>

namespace {

namespace stdfs = std::filesystem;

std::string Content(const stdfs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream all;
    all << in.rdbuf();
    return in ? all.str() : "<missing>";
}

mode_t ModeOf(const stdfs::path& path)
{
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 ? info.st_mode & 07777 : 0;
}

class AtomicFileTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    QTemporaryDir dir;
    const stdfs::path folder{dir.path().toStdString()};
};

// A new file has the ordinary permissions (0666 less the umask), not a temporary file's 0600; a file
// that replaces one keeps that one's permissions, whatever the umask.
TEST_F(AtomicFileTest, PermissionsAreTheUmasksForANewFileAndKeptForAReplacedOne)
{
    const stdfs::path path = folder / "out.bin";
    for (const mode_t mask : {mode_t{022}, mode_t{077}, mode_t{002}}) {
        stdfs::remove(path);
        const mode_t old = ::umask(mask);
        const bool written = io::WriteFileAtomically(path, std::string_view("abc"));
        ::umask(old);
        ASSERT_TRUE(written);
        EXPECT_EQ(ModeOf(path), 0666 & ~mask) << std::oct << mask;
    }
    for (const mode_t kept : {mode_t{0640}, mode_t{0600}, mode_t{0755}}) {
        ASSERT_EQ(::chmod(path.c_str(), kept), 0);
        ASSERT_TRUE(io::WriteFileAtomically(path, std::string_view("new")));
        EXPECT_EQ(ModeOf(path), kept) << std::oct << kept;
        EXPECT_EQ(Content(path), "new");
    }
}

// Two writers of one target at the same time each have a temporary file of their own; the one that
// commits last wins, whole, and nothing else is left. A file beside the target under any name the
// writer might once have used is never touched.
TEST_F(AtomicFileTest, WritersOfOneTargetDoNotShareATemporaryFile)
{
    const stdfs::path target = folder / "map.bin";
    std::ofstream(folder / "map.bin.part") << "someone else's";
    io::AtomicFile first(target);
    io::AtomicFile second(target);
    ASSERT_TRUE(first.IsOpen());
    ASSERT_TRUE(second.IsOpen());
    EXPECT_NE(first.TemporaryPath(), second.TemporaryPath());
    EXPECT_EQ(first.TemporaryPath().parent_path(), folder);
    ASSERT_TRUE(first.Write(std::string(5000, 'a')));
    ASSERT_TRUE(second.Write(std::string_view("second")));
    EXPECT_TRUE(second.Commit());
    EXPECT_TRUE(first.Commit());
    EXPECT_EQ(Content(target), std::string(5000, 'a'));
    EXPECT_EQ(FolderNames(folder), (std::vector<std::string>{"map.bin", "map.bin.part"}));
    EXPECT_EQ(Content(folder / "map.bin.part"), "someone else's");
}

// Every failure leaves the target as it was, no temporary file, and a reason that names the target:
// a full disk (written directly or through a buffered stream), an abandoned write, a missing folder.
TEST_F(AtomicFileTest, AFailureLeavesTheTargetAndNoTemporaryFileAndSaysWhy)
{
    const stdfs::path target = folder / "map.bin";
    ASSERT_TRUE(io::WriteFileAtomically(target, std::string_view("old")));
    const std::string full = std::strerror(EFBIG);
    {
        FileSizeLimit limit(100);
        ASSERT_TRUE(limit.Active());
        io::AtomicFile file(target);
        ASSERT_TRUE(file.IsOpen());
        EXPECT_FALSE(file.Write(std::string(1000, 'x')));
        EXPECT_FALSE(file.Commit());
        EXPECT_NE(file.Error().find(target.string()), std::string::npos) << file.Error();
        EXPECT_NE(file.Error().find(full), std::string::npos) << file.Error();
    }
    {
        io::AtomicFile file(target, folder / "map.TMP");
        ASSERT_TRUE(file.Write(std::string_view("half")));
    }  // abandoned
    {
        FileSizeLimit limit(100);
        io::AtomicFile file(target);
        std::FILE* stream = file.Stream();
        ASSERT_NE(stream, nullptr);
        std::fputs(std::string(1000, 'y').c_str(), stream);  // buffered: the failure shows at the flush
        EXPECT_FALSE(file.Commit());
        EXPECT_NE(file.Error().find(full), std::string::npos) << file.Error();
    }
    std::string error;
    {
        FileSizeLimit limit(100);
        EXPECT_FALSE(io::WriteFileAtomically(target, std::string(1000, 'z'), &error));
    }
    EXPECT_NE(error.find(full), std::string::npos) << error;
    EXPECT_EQ(Content(target), "old");
    EXPECT_EQ(FolderNames(folder), std::vector<std::string>{"map.bin"});

    const stdfs::path nowhere = folder / "no" / "such.bin";
    EXPECT_FALSE(io::WriteFileAtomically(nowhere, std::string_view("x"), &error));
    EXPECT_NE(error.find(nowhere.string()), std::string::npos) << error;
    EXPECT_EQ(FolderNames(folder), std::vector<std::string>{"map.bin"});
}

// What was written and synced can be read back before it is put in place; until Commit the target is
// untouched.
TEST_F(AtomicFileTest, ASyncedFileReadsBackBeforeItTakesThePlace)
{
    const stdfs::path target = folder / "doc.xml";
    ASSERT_TRUE(io::WriteFileAtomically(target, std::string_view("<old/>")));
    io::AtomicFile file(target);
    std::FILE* stream = file.Stream();
    ASSERT_NE(stream, nullptr);
    std::fputs("<new/>", stream);
    ASSERT_TRUE(file.Sync());
    EXPECT_EQ(Content(file.TemporaryPath()), "<new/>");
    EXPECT_EQ(Content(target), "<old/>");
    ASSERT_TRUE(file.Commit());
    EXPECT_EQ(Content(target), "<new/>");
    EXPECT_EQ(FolderNames(folder), std::vector<std::string>{"doc.xml"});
}

// A copy replaces its target whole; a source that cannot be read, or a full disk, leaves the target.
TEST_F(AtomicFileTest, ACopyIsWholeOrNothing)
{
    const stdfs::path source = folder / "src.mdb";
    const stdfs::path target = folder / "tgt.mdb";
    std::ofstream(source, std::ios::binary) << std::string(200000, 's');
    std::ofstream(target, std::ios::binary) << "old";
    std::string error;
    {
        FileSizeLimit limit(50000);
        ASSERT_TRUE(limit.Active());
        EXPECT_FALSE(io::CopyFileAtomically(source, target, &error));
    }
    EXPECT_NE(error.find(std::strerror(EFBIG)), std::string::npos) << error;
    EXPECT_FALSE(io::CopyFileAtomically(folder / "missing", target, &error));
    EXPECT_NE(error.find("missing"), std::string::npos) << error;
    EXPECT_FALSE(io::CopyFileAtomically(folder, target, &error));  // a folder is no file to copy
    EXPECT_EQ(Content(target), "old");
    EXPECT_EQ(FolderNames(folder), (std::vector<std::string>{"src.mdb", "tgt.mdb"}));

    EXPECT_TRUE(io::CopyFileAtomically(source, target, &error)) << error;
    EXPECT_EQ(Content(target), std::string(200000, 's'));
    EXPECT_EQ(FolderNames(folder), (std::vector<std::string>{"src.mdb", "tgt.mdb"}));
}

}  // namespace
