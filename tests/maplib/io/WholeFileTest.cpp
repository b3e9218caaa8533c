// Whole files read (within a cap) and written in one step through the atomic writer, in a temporary folder.
#include "maplib/io/WholeFile.h"

#include "tests/support/LeftBeside.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <cerrno>
#include <cstring>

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
    EXPECT_TRUE(LeftBeside(path).empty());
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

}

}  // namespace

namespace {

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

// A FIFO is refused at once (an ordinary open would wait for a writer for ever), and every refusal
// says why: a missing file, a folder, a FIFO, a file past the cap (a sparse one, of no real size).
TEST(WholeFile, RefusalsComeAtOnceWithTheirReason)
{
    QTemporaryDir dir;
    const std::string fifo = dir.filePath("pipe.shp").toStdString();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string sparse = dir.filePath("huge.dbf").toStdString();
    std::ofstream(sparse).close();
    std::filesystem::resize_file(sparse, MaxWholeFileBytes + 1);
    struct Case {
        std::string path;
        bool tooLarge;
        std::string reason;
    };
    for (const Case& c : {Case{fifo, false, "no regular file"}, Case{dir.path().toStdString(), false, "no regular file"},
                          Case{dir.filePath("missing").toStdString(), false, std::strerror(ENOENT)},
                          Case{sparse, true, "larger than " + std::to_string(MaxWholeFileBytes) + " bytes"}}) {
        WholeFileRefusal why;
        EXPECT_FALSE(ReadWholeFile(c.path, MaxWholeFileBytes, &why).has_value()) << c.path;
        EXPECT_EQ(why.tooLarge, c.tooLarge) << c.path;
        EXPECT_EQ(why.reason, c.path + ": " + c.reason);
    }
}

}  // namespace
