// Whole files read and written in one step, in a temporary folder.
#include "maplib/io/WholeFile.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <filesystem>
#include <vector>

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
