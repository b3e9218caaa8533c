// Whole files read (within a cap) and written in one step through the atomic writer, in a temporary folder.
#include "maplib/io/WholeFile.h"

#include "tests/support/FileSizeLimit.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <sys/stat.h>

namespace {

TEST(WholeFile, WrittenBytesReadBackWhole)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string path = dir.filePath("picture.bin").toStdString();
    std::vector<std::uint8_t> bytes(70000);
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<std::uint8_t>(i * 7);
    bytes[5] = 0x1A;  // no text-mode ending on the way
    bytes[6] = '\r';
    ASSERT_TRUE(WriteWholeFile(path, bytes));
    EXPECT_FALSE(std::filesystem::exists(path + ".part"));
    EXPECT_EQ(ReadWholeFile(path), bytes);

    ASSERT_TRUE(WriteWholeFile(path, {}));
    const auto empty = ReadWholeFile(path);
    ASSERT_TRUE(empty.has_value());  // an empty file is read, as nothing
    EXPECT_TRUE(empty->empty());
}

TEST(WholeFile, WhatCannotBeReadGivesNothing)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    EXPECT_FALSE(ReadWholeFile(dir.filePath("missing.bin").toStdString()).has_value());
    EXPECT_FALSE(ReadWholeFile("").has_value());
    // A folder opens on this system but its reading fails.
    EXPECT_FALSE(ReadWholeFile(dir.path().toStdString()).has_value());
    // A target in a missing folder is not written, and leaves no temporary file.
    const std::string nowhere = dir.filePath("no/such/file.bin").toStdString();
    EXPECT_FALSE(WriteWholeFile(nowhere, std::vector<std::uint8_t>{1, 2, 3}));
    EXPECT_FALSE(std::filesystem::exists(nowhere + ".part"));
}

}  // namespace

namespace {

std::vector<std::string> Names(const std::filesystem::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

TEST(WholeFile, TheReaderRefusesAFileOverItsCap)
{
    QTemporaryDir dir;
    const std::string path = dir.filePath("data.bin").toStdString();
    ASSERT_TRUE(WriteWholeFile(path, std::vector<std::uint8_t>(1000, 7)));
    struct Case {
        std::uint64_t cap;
        bool read;
    };
    for (const Case c : {Case{999, false}, Case{1000, true}, Case{1001, true}, Case{0, false}}) {
        const auto bytes = ReadWholeFile(path, c.cap);
        EXPECT_EQ(bytes.has_value(), c.read) << c.cap;
        if (bytes)
            EXPECT_EQ(bytes->size(), 1000u);
    }
}

// A file the writer makes has the ordinary permissions (0666 less the umask), not a temporary
// file's 0600, whether it was new or replaced one.
TEST(AtomicFile, TheFileHonoursTheUmask)
{
    QTemporaryDir dir;
    const std::string path = dir.filePath("out.bin").toStdString();
    for (const mode_t mask : {mode_t{022}, mode_t{077}, mode_t{002}}) {
        const mode_t old = ::umask(mask);
        const bool written = io::WriteFileAtomically(path, std::string_view("abc"));
        ::umask(old);
        ASSERT_TRUE(written);
        struct stat info {};
        ASSERT_EQ(::stat(path.c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 0777, 0666 & ~mask) << std::oct << mask;
    }
}

// Every failure leaves the target as it was and no temporary file: a full disk, an abandoned write,
// a stream that could not be flushed; a stale temporary file from an earlier run is replaced.
TEST(AtomicFile, AFailureLeavesTheTargetAndNoTemporaryFile)
{
    QTemporaryDir dir;
    const std::filesystem::path folder = dir.path().toStdString();
    const std::filesystem::path target = folder / "map.bin";
    ASSERT_TRUE(io::WriteFileAtomically(target, std::string_view("old")));
    {
        FileSizeLimit full(100);
        ASSERT_TRUE(full.Active());
        io::AtomicFile file(target);
        ASSERT_TRUE(file.IsOpen());
        EXPECT_FALSE(file.Write(std::string(1000, 'x')));
        EXPECT_FALSE(file.Commit());
    }
    {
        io::AtomicFile file(target, folder / "map.TMP");
        ASSERT_TRUE(file.Write(std::string_view("half")));
    }  // abandoned
    {
        FileSizeLimit full(100);
        io::AtomicFile file(target);
        std::FILE* stream = file.Stream();
        ASSERT_NE(stream, nullptr);
        std::fputs(std::string(1000, 'y').c_str(), stream);  // buffered: the failure shows at the flush
        EXPECT_FALSE(file.Commit());
    }
    EXPECT_EQ(ReadWholeFile(target.string()), (std::vector<std::uint8_t>{'o', 'l', 'd'}));
    EXPECT_EQ(Names(folder), std::vector<std::string>{"map.bin"});

    std::ofstream(folder / "map.bin.part") << "stale";
    io::AtomicFile file(target);
    std::FILE* stream = file.Stream();
    ASSERT_NE(stream, nullptr);
    std::fputs("new", stream);
    EXPECT_TRUE(file.Commit());
    EXPECT_EQ(ReadWholeFile(target.string()), (std::vector<std::uint8_t>{'n', 'e', 'w'}));
    EXPECT_EQ(Names(folder), std::vector<std::string>{"map.bin"});
}

}  // namespace
